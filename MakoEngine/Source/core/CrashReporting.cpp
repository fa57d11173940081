/*
 * Keeps one process-wide record of the reporter (its handle, the attachment list and the
 * unfinished reports found at install), reached only through TheCrashReporting.
 * InstallCrashReporter creates the handle and hands it every file already listed;
 * AddCrashReportFile appends to the list and forwards the file at once when a handle exists, so
 * files added before or after installing both reach the reporter. CrashReportCallback attaches the
 * list again when a report is written. Exception::Report logs the error, then either hands it to
 * the reporter or shows it in a message box.
 */
#include "core/CrashReporting.h"

#include "core/Exception.h"
#include "core/Log.h"
#include "win32/MessageBox.h"

#include <boost/format.hpp>
#include <strings.h>

#include <cstdio>

namespace {

struct CrashReporting
{
    crashrpt::Handle handle = nullptr;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> unfinished; // found when the reporter was installed
};

CrashReporting& TheCrashReporting()
{
    // The object is never destroyed, so code that runs while static objects are being torn down at
    // exit still finds the handle and the list.
    static CrashReporting* state = new CrashReporting(); // lives until the process ends
    return *state;
}

bool IsDisabledByCommandLine(int argc, char** argv)
{
    // Starts at 1 to skip the program path; null entries are passed over, and strcasecmp makes
    // "--DISABLECRASHRPT" match too.
    for (int i = 1; i < argc; ++i) {
        if (argv[i] && strcasecmp(argv[i], "--disableCrashRpt") == 0)
            return true;
    }
    return false;
}

// The message as one line: its line breaks become spaces, and a very long one is cut.
std::string OneLine(const std::string& message)
{
    const std::size_t kLongest = 500;
    std::string line;
    // Tabs and line breaks become spaces, and a space is kept only after a non-space, so leading
    // spaces and runs of spaces vanish: "a\n\n b  " becomes "a b " here and "a b" after the trim
    // below.
    for (char c : message) {
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
        if (c != ' ' || (!line.empty() && line.back() != ' '))
            line += c;
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    // The result is at most 500 characters plus "...".
    if (line.size() > kLongest)
        line = line.substr(0, kLongest) + "...";
    return line.empty() ? "an error with no message" : line;
}

} // namespace

const char* const CRASH_REPORT_NO_MAILER_TEXT =
    "We were unable to automatically detect an application that could be\n"
    "used to send e-mail.  If you would still like to help us diagnose\n"
    "the cause of the error, we can save the error report to a location\n"
    "of your choosing.  This report can then be e-mailed to us manually.\n"
    "\n"
    "To save the report, press OK.  Otherwise, press Cancel to exit.\n";

void InstallCrashReporter(int argc, char** argv, const std::string& productName,
                          const std::string& reportFolder)
{
    CrashReporting& state = TheCrashReporting();
    // An early return when disabled leaves the handle null, so IsCrashReportingEnabled stays false
    // and Exception::Report falls back to the message box.
    if (state.handle || IsDisabledByCommandLine(argc, argv))
        return;
    std::string subject = boost::str(boost::format("Crash Report for %1%") % productName);
    state.handle = crashrpt::Install(&CrashReportCallback, "", subject, &CrashReportNoMailerPrompt,
                                     reportFolder);
    // Read once, at install; GetUnfinishedCrashReports returns this copy and never refreshes it.
    state.unfinished = crashrpt::UnfinishedReports(state.handle);
    // A crash report cannot run the file callback, so the reporter holds the files as well.
    for (const auto& file : state.files)
        crashrpt::AddFile(state.handle, file.first, file.second);
}

void UninstallCrashReporter()
{
    // The handle is cleared and the list emptied, so a later install attaches only files added
    // after this call.
    crashrpt::Uninstall(TheCrashReporting().handle);
    TheCrashReporting().handle = nullptr;
    TheCrashReporting().files.clear();
}

void AddCrashReportFile(const std::string& path, const std::string& description)
{
    TheCrashReporting().files.emplace_back(path, description);
    if (TheCrashReporting().handle)
        crashrpt::AddFile(TheCrashReporting().handle, path, description);
}

const std::vector<std::pair<std::string, std::string>>& GetCrashReportFiles()
{
    return TheCrashReporting().files;
}

const std::vector<std::string>& GetUnfinishedCrashReports()
{
    return TheCrashReporting().unfinished;
}

bool IsCrashReportingEnabled()
{
    return TheCrashReporting().handle != nullptr;
}

bool CrashReportCallback(crashrpt::Handle handle)
{
    // Uses the handle the reporter passes in and attaches every listed file in order.
    for (const auto& file : TheCrashReporting().files)
        crashrpt::AddFile(handle, file.first, file.second);
    return true;
}

bool CrashReportNoMailerPrompt()
{
    // Logged first, so the question is in the log whatever the box returns; only OK gives true.
    Log("%s", CRASH_REPORT_NO_MAILER_TEXT);
    return MessageBoxA(nullptr, CRASH_REPORT_NO_MAILER_TEXT, "Notice",
                       MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
}

void Exception::Report() const
{
    std::string text = ToString();
    Log("%s\n", text.c_str());
    // With the reporter installed, no box is shown: one line goes to standard error, then the full
    // text goes into the report, and the function returns.
    if (IsCrashReportingEnabled()) {
        // The report stands in for a message box the user would have read: the reason is
        // said on standard error too, in one line, before the line naming the report.
        std::fprintf(stderr, "Error: %s\n", OneLine(GetMessage()).c_str());
        crashrpt::GenerateErrorReport(TheCrashReporting().handle, text);
        return;
    }
    MessageBoxA(nullptr, text.c_str(), nullptr, MB_ICONHAND);
}
