/*
 * Keeps one process-wide trace log and sends each formatted line to whichever targets the bit mask
 * m_Targets selects: a file, stdout, stderr, a ring of screen lines, a callback or the debugger.
 * Log and LogVerbose format the caller's text into a fixed buffer. FormatLine then prefixes it
 * with the milliseconds since the log was built, and Write hands the result to each target. The
 * file target reopens the file for every line; after its first failure m_FileFailed makes every
 * later line skip it. The file name is stamped at construction with the local time to the second.
 */
#include "display/CDXLog.h"

#include "core/FileWriter.h"
#include "posix/MonotonicClock.h"
#include "core/Utility.h"

#include "win32/DebugOutput.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

// Built before main, as the wrapper expects its log to exist from the start.
[[maybe_unused]] CDXLog& gCDXLogAtStartup = CDXLog::Get();

// prefix (formatted with the milliseconds), the text and a line feed, cut to fit a line of
// CDXLog::kLineLength characters.
template <typename Ms> std::string FormatLine(const char* prefix, Ms milliseconds, const char* text)
{
    // The prefix with its number is cut to 31 characters by snprintf, so an over-long prefix
    // cannot overrun head.
    char head[32];
    std::snprintf(head, sizeof head, prefix, milliseconds);
    std::string line = std::string(head) + text;
    // Keeps at most kLineLength - 2 characters so the text, the line feed and a terminator fit a
    // kLineLength buffer; with a kLineLength of 80, a 100-character line keeps 78 characters plus
    // "\n".
    if (line.size() > std::size_t(CDXLog::kLineLength - 2))
        line.resize(CDXLog::kLineLength - 2);
    return line + "\n";
}

} // namespace

CDXLog& CDXLog::Get()
{
    // A function-local static, built on the first call; the startup reference above makes that
    // first call happen before main.
    static CDXLog log;
    return log;
}

// This tick is the zero point of every timestamp the log prints.
CDXLog::CDXLog() : m_StartTick(static_cast<std::uint64_t>(MonotonicClock::NowMs()))
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's tm instead of a shared one.
    localtime_r(&now, &local);
    m_FileName = MakeFileName(local);
}

std::string CDXLog::MakeFileName(const std::tm& t)
{
    char name[260];
    // tm_year counts from 1900 and tm_mon from zero, hence the +1900 and +1; every field is
    // zero-padded, so the name is "cdx", fourteen digits and ".log".
    std::snprintf(name, sizeof name, "cdx%.4d%.2d%.2d%.2d%.2d%.2d.log", t.tm_year + 1900,
                  t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return name;
}

std::uint32_t CDXLog::MillisecondsSinceStart() const
{
    // The unsigned difference is cut to 32 bits, so the printed value wraps after about 49.7 days.
    return static_cast<std::uint32_t>(MonotonicClock::NowMs() - m_StartTick);
}

void CDXLog::Write(const char* text)
{
    // The targets are tested one by one, so a single line can go to several of them.
    if (m_Targets & CDXLOG_FILE)
        AppendToFile(text);
    if (m_Targets & CDXLOG_STDOUT)
        std::fputs(text, stdout);
    if (m_Targets & CDXLOG_STDERR)
        std::fputs(text, stderr);
    if (m_Targets & CDXLOG_SCREEN)
        WriteScreen(text);
    // The callback target needs both its bit and a non-null callback.
    if ((m_Targets & CDXLOG_CALLBACK) && m_Callback)
        m_Callback(text);
    if (m_Targets & CDXLOG_DEBUGGER)
        OutputDebugStringA(text);
}

void CDXLog::AppendToFile(const char* text)
{
    if (m_FileFailed)
        return;
    // The path is resolved again on each write, as the file is opened and closed per line.
    const std::string path = GetDocumentsFilePath(m_FileName);
    // The trace is the game's own output: never appended through a link (core/FileWriter.h).
    std::FILE* file = FileWriter::AppendOutputStream(path, true, false);
    // errno is read at once, before any other call can overwrite it.
    int error = file ? 0 : errno;
    if (file) {
        if (std::fputs(text, file) < 0 || std::fflush(file) != 0)
            error = errno != 0 ? errno : EIO;
        if (std::fclose(file) != 0 && error == 0)
            error = errno != 0 ? errno : EIO;
    }
    if (error == 0)
        return;
    // Set before the warning so that only one warning is ever printed.
    m_FileFailed = true;
    std::fprintf(stderr,
                 "Warning: could not write the display trace \"%s\": %s. The trace is "
                 "no longer written to a file.\n",
                 path.c_str(), std::strerror(error));
    std::fflush(stderr);
}

void CDXLog::WriteScreen(const char* text)
{
    if (!m_Screen) {
        // Without a screen, the complaint goes to the file target instead of the ring.
        AppendToFile("No CDXScreen object supplied for GUIWIN output\n");
        return;
    }
    // The lines are kept; drawing them needs a device context, which this platform's
    // surfaces do not offer, so they are not drawn.
    std::snprintf(m_ScreenLines[m_NextScreenLine], kLineLength, "%s", text);
    // The index wraps, so once kScreenLines lines are stored, each new line overwrites the oldest.
    m_NextScreenLine = (m_NextScreenLine + 1) % kScreenLines;
}

void CDXLog::Log(const char* format, ...)
{
    char body[kLineLength];
    va_list args;
    va_start(args, format);
    // The body is cut to kLineLength - 1 characters before the prefix is added.
    std::vsnprintf(body, sizeof body, format, args);
    va_end(args);
    Write(FormatLine("CDX: %u: ", MillisecondsSinceStart(), body).c_str());
}

void CDXLog::LogVerbose(const char* format, ...)
{
    // Verbose lines pass only at level 2; every other level drops them.
    if (m_Level != 2)
        return;
    char body[kLineLength];
    va_list args;
    va_start(args, format);
    std::vsnprintf(body, sizeof body, format, args);
    va_end(args);
    // The milliseconds are cast to int here, so they print as a signed number.
    Write(FormatLine("CDX: %d: ", static_cast<int>(MillisecondsSinceStart()), body).c_str());
}
