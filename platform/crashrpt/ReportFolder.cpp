#include "crashrpt/ReportFolder.h"

#include "crashrpt/Attachment.h"
#include "crashrpt/Reporter.h"
#include "posix/OwnFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace crashrpt {

namespace {

// Appends text to the path in folder (size bytes, length used), cut off where it does not fit.
void Append(char* folder, std::size_t size, std::size_t& length, const char* text)
{
    while (*text && length + 1 < size)
        folder[length++] = *text++;
    folder[length] = '\0';
}

// Appends value in decimal, padded with zeros to width digits.
void AppendNumber(char* folder, std::size_t size, std::size_t& length, unsigned long value,
                  int width)
{
    char text[kDecimalSize];
    Append(folder, size, length, Decimal(value, width, text));
}

// The number of the digits at text[0..count), or -1 when any is no digit.
int Digits(const std::string& text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool IsDate(int year, int month, int day)
{
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return !(month == 2 && day == 29 && !leap);
}

// Whether the folder open at fd holds the marker, a plain file with the marker's text.
bool HasMarker(int fd)
{
    const int marker = ::openat(fd, kMarkerName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (marker < 0)
        return false;
    struct stat status
    {
    };
    char text[256];
    ssize_t got = -1;
    if (::fstat(marker, &status) == 0 && S_ISREG(status.st_mode))
        got = ::read(marker, text, sizeof text);
    ::close(marker);
    return got == static_cast<ssize_t>(std::strlen(kMarkerText)) &&
           std::memcmp(text, kMarkerText, static_cast<std::size_t>(got)) == 0;
}

// How a folder below the report folder stands.
enum class Standing { NOT_OURS, BEING_WRITTEN, WHOLE, CUT_SHORT };

// The standing of the folder at path, opened at lock (which then holds its lock unless it is
// NOT_OURS or BEING_WRITTEN; -1 when it could not be opened).
Standing StandingOf(const fs::path& path, int& lock)
{
    lock = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (lock < 0)
        return Standing::NOT_OURS;
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? Standing::BEING_WRITTEN : Standing::NOT_OURS;
    if (!HasMarker(lock))
        return Standing::NOT_OURS;
    struct stat status
    {
    };
    const bool text = ::fstatat(lock, kReportFileName, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                      S_ISREG(status.st_mode);
    return text ? Standing::WHOLE : Standing::CUT_SHORT;
}

// Removes the report folder at path, which must hold plain files only: the marker last, so a
// removal cut short leaves a folder that is still known for the reporter's.
void RemoveReport(const fs::path& path)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->is_symlink(ec))
            return;
        if (it->path().filename() != kMarkerName)
            files.push_back(it->path());
    }
    if (ec)
        return;
    files.push_back(path / kMarkerName);
    for (const fs::path& file : files)
        fs::remove(file, ec);
    fs::remove(path, ec);
}

// Completes the report cut short at path, held under its lock open at lock: the pieces of copies
// go and the text written so far, marked, gets its name. Whether a text is kept: a folder whose
// text was never begun is removed. A text that cannot be completed (a disk that refuses) stays
// as it is, to be completed at a later start.
bool FinishReport(const fs::path& path, int lock)
{
    const std::string part = std::string(kReportFileName) + kPartSuffix;
    struct stat status
    {
    };
    if (::fstatat(lock, part.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode)) {
        RemoveReport(path);
        return false;
    }
    std::error_code ec;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name != part && it->is_regular_file(ec) && !it->is_symlink(ec) &&
            name.size() > std::strlen(kPartSuffix) &&
            name.compare(name.size() - std::strlen(kPartSuffix), std::string::npos, kPartSuffix) ==
                0)
            ::unlinkat(lock, name.c_str(), 0);
    }
    const int fd = ownfiles::OpenOwnFileToEnd(lock, part.c_str());
    if (fd < 0)
        return true;
    int error = ownfiles::WriteAll(fd, kCutShortText, std::strlen(kCutShortText));
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 &&
        ownfiles::PlaceNewFile((path / part).c_str(), (path / kReportFileName).c_str()) == 0)
        ::fsync(lock);
    return true;
}

} // namespace

const char* Decimal(unsigned long value, int width, char (&text)[kDecimalSize])
{
    char digits[kDecimalSize];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value && n < 20);
    while (n < width && n < 20)
        digits[n++] = '0';
    for (int i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    text[n] = '\0';
    return text;
}

int MakeReportFolder(const char* parent, const std::tm& now, char* folder, std::size_t size)
{
    ownfiles::MakeFolders(parent);
    if (const int error = CheckReportParent(parent))
        return error;
    std::size_t length = 0;
    Append(folder, size, length, parent);
    if (length > 0 && folder[length - 1] != '/')
        Append(folder, size, length, "/");
    Append(folder, size, length, "Error Report ");
    AppendNumber(folder, size, length, static_cast<unsigned long>(now.tm_year + 1900), 4);
    const int parts[] = {now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec};
    const char* before[] = {"-", "-", " ", "-", "-"};
    for (int i = 0; i < 5; ++i) {
        Append(folder, size, length, before[i]);
        AppendNumber(folder, size, length, static_cast<unsigned long>(parts[i]), 2);
    }
    const std::size_t base = length;
    for (unsigned long n = 1; n < 1000; ++n) {
        length = base;
        folder[length] = '\0';
        if (n > 1) {
            Append(folder, size, length, " (");
            AppendNumber(folder, size, length, n, 1);
            Append(folder, size, length, ")");
        }
        if (length + 1 >= size)
            return ENAMETOOLONG;
        const int error = ownfiles::MakeNewFolder(folder);
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

int ClaimReportFolder(const char* folder)
{
    const int lock = ::open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (lock < 0)
        return -1;
    // flock is a plain system call, safe in a signal handler as open and write are.
    int error = ::flock(lock, LOCK_EX) == 0 ? 0 : errno;
    int marker = -1;
    if (error == 0) {
        char path[ownfiles::kMaxPath];
        std::size_t length = 0;
        Append(path, sizeof path, length, folder);
        Append(path, sizeof path, length, "/");
        Append(path, sizeof path, length, kMarkerName);
        marker = ownfiles::OpenNewFile(path, O_WRONLY, 0600);
        error =
            marker < 0 ? errno : ownfiles::WriteAll(marker, kMarkerText, std::strlen(kMarkerText));
    }
    if (error == 0 && ::fsync(marker) != 0)
        error = errno;
    if (marker >= 0 && ::close(marker) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::close(lock);
        errno = error;
        return -1;
    }
    return lock;
}

void ReleaseReportFolder(int lock)
{
    ::fsync(lock);
    ::close(lock);
}

bool ReportTime(const std::string& name, std::string& stamp, int& number)
{
    static const std::string prefix = "Error Report ";
    const std::size_t length = prefix.size() + 19; // "2026-03-01 14-05-09"
    if (name.size() < length || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    stamp = name.substr(prefix.size(), 19);
    static const char kShape[] = "dddd-dd-dd dd-dd-dd";
    for (std::size_t i = 0; i < stamp.size(); ++i)
        if ((kShape[i] == 'd') != (stamp[i] >= '0' && stamp[i] <= '9') ||
            (kShape[i] != 'd' && stamp[i] != kShape[i]))
            return false;
    if (!IsDate(Digits(stamp, 0, 4), Digits(stamp, 5, 2), Digits(stamp, 8, 2)) ||
        Digits(stamp, 11, 2) > 23 || Digits(stamp, 14, 2) > 59 || Digits(stamp, 17, 2) > 60)
        return false;
    number = 1;
    if (name.size() == length)
        return true;
    // " (N)", N from 2 on, without leading zeros, and nothing after it.
    const std::size_t digits = name.size() - length - 3;
    if (name.size() < length + 4 || name.compare(length, 2, " (") != 0 || name.back() != ')' ||
        digits > 3 || name[length + 2] == '0')
        return false;
    number = Digits(name, length + 2, digits);
    return number >= 2;
}

std::vector<CutShortReport> PruneReports(const std::string& parent, int keep,
                                         const std::string& made)
{
    std::vector<CutShortReport> cutShort;
    if (CheckReportParent(parent.c_str()) != 0)
        return cutShort;
    std::vector<std::tuple<std::string, int, fs::path>> whole;
    std::error_code ec;
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        std::string stamp;
        int number = 0;
        if (it->path() == made) {
            --keep;
            continue;
        }
        if (!it->is_directory(ec) || it->is_symlink(ec) ||
            !ReportTime(it->path().filename().string(), stamp, number))
            continue;
        int lock = -1;
        const Standing standing = StandingOf(it->path(), lock);
        if (standing == Standing::CUT_SHORT) // under its lock: no writer starts on it meanwhile
            cutShort.push_back({it->path().string(), FinishReport(it->path(), lock)});
        else if (standing == Standing::WHOLE)
            whole.emplace_back(stamp, number, it->path());
        if (lock >= 0)
            ::close(lock);
    }
    std::sort(whole.begin(), whole.end());
    for (std::size_t i = 0; i + static_cast<std::size_t>(std::max(keep, 0)) < whole.size(); ++i) {
        int lock = -1;
        if (StandingOf(std::get<2>(whole[i]), lock) == Standing::WHOLE)
            RemoveReport(std::get<2>(whole[i]));
        if (lock >= 0)
            ::close(lock);
    }
    return cutShort;
}

} // namespace crashrpt
