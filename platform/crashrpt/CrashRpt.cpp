#include "crashrpt/CrashRpt.h"

#include "crashrpt/Attachment.h"
#include "crashrpt/ReportFolder.h"
#include "crashrpt/Reporter.h"
#include "posix/OwnFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace crashrpt {

namespace {

std::string TimeStamp(const char* format)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// Creates a new folder below parent named after the current time; "" on failure. Every
// folder made on the way is the user's alone, as the game's other folders are.
std::string NewReportFolder(const std::string& parent)
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char folder[ownfiles::kMaxPath];
    return crashrpt::MakeReportFolder(parent.c_str(), local, folder, sizeof folder) == 0
               ? std::string(folder)
               : std::string();
}

// Writes bytes to a new temporary file beside path, syncs it and gives it the name path
// where nothing stands, so that the report is there whole or not at all. Returns 0 or the
// errno value of the failure; the temporary file is then removed.
int WriteWhole(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + kPartSuffix;
    const int fd = ownfiles::OpenNewFile(temporary.c_str(), O_WRONLY, 0666);
    if (fd < 0)
        return errno;
    int error = ownfiles::WriteAll(fd, bytes.data(), bytes.size());
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0)
        error = ownfiles::PlaceNewFile(temporary.c_str(), path.c_str());
    if (error != 0)
        ::unlink(temporary.c_str());
    return error;
}

// The name the copy of path gets in the report folder: its own file name, prefixed with
// a number when an earlier file of the report already took that name.
std::string CopyName(const std::string& path, std::set<std::string>& taken)
{
    std::string name = fs::path(path).filename().string();
    if (name.empty())
        name = "attachment";
    std::string result = name;
    for (int n = 2; taken.count(result); ++n)
        result = std::to_string(n) + " - " + name;
    taken.insert(result);
    return result;
}

// Tells of each report cut short that pruning found: on standard error, and kept for
// UnfinishedReports.
void Tell(Reporter& reporter, const std::vector<CutShortReport>& found)
{
    for (const CutShortReport& report : found) {
        std::string sentence = "the last run ended in a crash; its report could not be finished";
        if (report.kept)
            sentence += "; what it wrote is kept in \"" + report.folder + "\"";
        std::fprintf(stderr, "%s: %s.\n", reporter.subject.c_str(), sentence.c_str());
        reporter.unfinished.push_back(sentence);
    }
    std::fflush(stderr);
}

} // namespace

Handle Install(FileCallback fileCallback, const std::string& recipient, const std::string& subject,
               NoMailerCallback noMailer, const std::string& reportFolder)
{
    Reporter* reporter = new Reporter();
    reporter->fileCallback = fileCallback;
    reporter->noMailer = noMailer;
    reporter->recipient = recipient;
    reporter->subject = subject;
    reporter->reportFolder = reportFolder;
    reporter->taken.insert(kReportFileName);
    // Room for the report a crash of this run may write.
    Tell(*reporter, PruneReports(reportFolder, kKeptReports - 1));
    InstallSignalHandlers(reporter);
    return reporter;
}

std::vector<std::string> UnfinishedReports(Handle handle)
{
    return handle ? handle->unfinished : std::vector<std::string>();
}

void Uninstall(Handle handle)
{
    if (handle)
        RemoveSignalHandlers(handle);
    delete handle;
}

void AddFile(Handle handle, const std::string& path, const std::string& description)
{
    if (!handle)
        return;
    for (const auto& file : handle->files) {
        if (file.first == path)
            return;
    }
    handle->files.emplace_back(path, description);
    handle->copyNames.push_back(CopyName(path, handle->taken));
}

std::string GenerateErrorReport(Handle handle, const std::string& errorText)
{
    if (!handle)
        return "";
    if (handle->fileCallback && !handle->fileCallback(handle))
        return "";
    const std::string folder = NewReportFolder(handle->reportFolder);
    const int lock = folder.empty() ? -1 : ClaimReportFolder(folder.c_str());
    if (lock < 0) {
        if (!folder.empty())
            ::rmdir(folder.c_str());
        std::fprintf(stderr, "The error report could not be saved in \"%s\".\n",
                     handle->reportFolder.c_str());
        return "";
    }
    std::ostringstream out;
    out << handle->subject << "\n";
    if (!handle->recipient.empty())
        out << "To: " << handle->recipient << "\n";
    out << "Date: " << TimeStamp("%Y-%m-%d %H:%M:%S") << "\n\n";
    out << (errorText.empty() ? "No error description was given." : errorText) << "\n\n";
    out << "Attached files:\n";
    const long long deadline = CopyDeadline();
    std::vector<char> block(16384);
    for (std::size_t i = 0; i < handle->files.size(); ++i) {
        const auto& file = handle->files[i];
        const std::string& name = handle->copyNames[i];
        out << "\t" << file.second << ": " << file.first;
        const fs::path copy = fs::path(folder) / name;
        const CopyOutcome outcome =
            CopyAttachment(file.first.c_str(), copy.c_str(), deadline, block.data(), block.size());
        if (outcome.kind == CopyOutcome::COPIED)
            out << " (copied as \"" << name << "\")\n";
        else if (outcome.kind == CopyOutcome::MISSING)
            out << " (not found)\n";
        else
            out << " (not copied: " << ReasonText(outcome) << ")\n";
    }
    const std::string reportPath = (fs::path(folder) / kReportFileName).string();
    if (int error = WriteWhole(reportPath, out.str())) {
        std::fprintf(stderr, "%s: the error report \"%s\" could not be written: %s.\n",
                     handle->subject.c_str(), reportPath.c_str(), std::strerror(error));
        std::fflush(stderr);
        std::error_code ec;
        fs::remove_all(folder, ec);
        ::close(lock);
        return "";
    }
    ReleaseReportFolder(lock);
    Tell(*handle, PruneReports(handle->reportFolder, kKeptReports - 1, folder));
    std::fprintf(stderr, "%s: the error report was saved in \"%s\".\n", handle->subject.c_str(),
                 folder.c_str());
    std::fflush(stderr);
    return folder;
}

} // namespace crashrpt
