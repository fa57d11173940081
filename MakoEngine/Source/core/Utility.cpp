/*
 * Small helpers used across the engine: keyboard modifier tests, file and folder checks, error
 * text, number and time formatting, random numbers, clamped rounding, wide-to-UTF-8 conversion and
 * debug output. The random helpers all draw from MakoRand, so they share its sequence and seeding.
 * CreateDirectories reports failure by throwing; the other helpers report it through their return
 * value.
 */
#include "core/Utility.h"

#include "core/Exception.h"
#include "core/Random.h"
#include "win32/DebugOutput.h"
#include "posix/OwnFiles.h"

#include <boost/format.hpp>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

const unsigned int KMOD_NUMLOCK = 0x1000;
const unsigned int KMOD_CAPSLOCK = 0x2000;
const unsigned int KMOD_LCTRL_BIT = 0x0040;
const unsigned int KMOD_RCTRL_BIT = 0x0080;
const unsigned int KMOD_LALT_BIT = 0x0100;
const unsigned int KMOD_RALT_BIT = 0x0200;

// Drops the num lock and caps lock bits, so the "only" tests below still match while either lock
// is on.
unsigned int Significant(unsigned int modifiers)
{
    return modifiers & ~(KMOD_NUMLOCK | KMOD_CAPSLOCK);
}

// Appends the UTF-8 form of c to out; false for a value that is no character.
bool AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        if (c >= 0xD800 && c <= 0xDFFF)
            return false;
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        return false;
    }
    return true;
}

} // namespace

bool IsOnlyAltDown(unsigned int modifiers)
{
    unsigned int m = Significant(modifiers);
    return m == KMOD_LALT_BIT || m == KMOD_RALT_BIT;
}

bool IsOnlyCtrlDown(unsigned int modifiers)
{
    unsigned int m = Significant(modifiers);
    return m == KMOD_LCTRL_BIT || m == KMOD_RCTRL_BIT;
}

bool IsOnlyCtrlAltDown(unsigned int modifiers)
{
    unsigned int m = Significant(modifiers);
    // Both keys must come from the same side: left Ctrl with right Alt does not count.
    return m == (KMOD_LCTRL_BIT | KMOD_LALT_BIT) || m == (KMOD_RCTRL_BIT | KMOD_RALT_BIT);
}

bool FileExists(const std::string& path, int flags)
{
    struct stat info;
    // A path that stat cannot read counts as no directory; the access checks below then decide.
    bool isDirectory = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    if (flags & EXISTS_DIRECTORY) {
        if (!isDirectory)
            return false;
        return !(flags & EXISTS_WRITABLE) || access(path.c_str(), W_OK) == 0;
    }
    if (isDirectory)
        return false;
    // Asked of the system, not by opening: opening a FIFO would wait for a writer.
    if (access(path.c_str(), R_OK) != 0)
        return false;
    return !(flags & EXISTS_WRITABLE) || access(path.c_str(), W_OK) == 0;
}

bool CreateDirectories(const std::string& path)
{
    Log("CreateDirectories, dirName = \"%s\"\n", path.c_str());
    // Stays false when every folder already existed, so the result tells whether anything was
    // made.
    bool created = false;
    char failed[ownfiles::kMaxPath] = "";
    // Only this user may reach into the folders the game makes (ownfiles::kFolderMode).
    const int error = ownfiles::MakeFolders(
        path.c_str(),
        [](const char* folder, void* made) {
            Log("Created directory: %s\n", folder);
            *static_cast<bool*>(made) = true;
        },
        &created, failed);
    if (error != 0) {
        MAKO_THROW(Exception,
                   boost::str(boost::format("Could not create directory:\ndirectory = %1%\n"
                                            "error = %2%") %
                              (failed[0] ? failed : path.c_str()) % FormatSystemError(error)));
    }
    return created;
}

std::string EscapeNewlines(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // An empty suffix is found at text.size(), so every text ends with it.
    std::string::size_type at = text.rfind(suffix);
    return at != std::string::npos && at + suffix.size() == text.size();
}

std::string FormatSystemError(int code)
{
    std::string message = std::strerror(code);
    // The result reads "code: message", with the message cut to 255 characters.
    if (message.size() > 255)
        message.resize(255);
    return std::to_string(code) + ": " + message;
}

std::string GetLastErrorText()
{
    return FormatSystemError(errno);
}

std::string FormatErrnoText(int errnum)
{
    return std::strerror(errnum);
}

std::string GetErrnoText()
{
    return FormatErrnoText(errno);
}

std::string FormatMinutesSeconds(int seconds)
{
    char text[32];
    // Example: 125 seconds gives "02:05"; minutes are not wrapped at an hour, so 3725 gives
    // "62:05".
    std::snprintf(text, sizeof text, "%2.2d:%2.2d", seconds / 60, seconds % 60);
    return text;
}

std::string GroupThousands(int value)
{
    // Widened before negating, so INT_MIN has a positive magnitude.
    long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    std::string digits = std::to_string(magnitude);
    std::string grouped = value < 0 ? "-" : "";
    for (std::string::size_type i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits from it to the end:
        // 1234567 gets commas before the 2 and the 5, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string FormatWithThousandsSeparators(int value)
{
    return "$" + GroupThousands(value);
}

void ReverseString(char* text)
{
    if (!text)
        return;
    size_t length = std::strlen(text);
    for (size_t i = 0; i < length / 2; ++i)
        std::swap(text[i], text[length - 1 - i]);
}

int RandomInt(int n)
{
    // Zero gives zero instead of dividing by zero.
    return n == 0 ? 0 : MakoRand() % n;
}

double RandomDouble(double max)
{
    return MakoRand() / static_cast<double>(MAKO_RAND_MAX) * max;
}

float RandomFloatInRange(float a, float b)
{
    float lower = a < b ? a : b;
    float upper = a < b ? b : a;
    // Dividing by MAKO_RAND_MAX + 1 keeps the value in [lower, upper); equal bounds give lower.
    float value = lower + static_cast<float>(MakoRand() / (MAKO_RAND_MAX + 1.0) *
                                             (static_cast<double>(upper) - lower));
    // Rounding to float must not reach the excluded upper end.
    if (value >= upper && upper > lower)
        value = std::nextafter(upper, lower);
    return value;
}

int RoundToInt(float x)
{
    // Halves round up: 2.5 gives 3, and -2.5 gives -2.
    return ClampToInt(std::floor(static_cast<double>(x) + 0.5));
}

int ClampToInt(double x)
{
    // NaN gives 0, and values out of range saturate at the int limits instead of overflowing.
    if (std::isnan(x))
        return 0;
    if (x >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (x <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

int32_t ConvertWideToAnsi(char* buffer, const wchar_t* wide, int length)
{
    if (!buffer || !wide || length < 1)
        return MAKO_E_INVALIDARG;
    std::string text;
    // Example: length 4 and "aéb": "a" takes 1 byte and "é" 2, so fitting is 3; "b" makes 4, which
    // leaves no room for the terminator, so 3 bytes are copied and the result is MAKO_E_FAIL.
    size_t fitting = 0; // bytes of the whole characters that fit with a terminator
    bool valid = true;
    for (const wchar_t* c = wide; *c; ++c) {
        // A surrogate or a value above 0x10FFFF ends the text there; what came before is still
        // copied.
        if (!AppendUtf8(text, static_cast<uint32_t>(*c))) {
            valid = false;
            break;
        }
        if (text.size() < static_cast<size_t>(length))
            fitting = text.size();
    }
    size_t written = text.size() < static_cast<size_t>(length) ? text.size() : fitting;
    std::memcpy(buffer, text.data(), written);
    buffer[written] = '\0';
    buffer[length - 1] = '\0';
    // Success only when every character was valid and all of them fit.
    return valid && written == text.size() ? MAKO_S_OK : MAKO_E_FAIL;
}

void DebugTrace(const char* format, ...)
{
    char text[800];
    va_list args;
    va_start(args, format);
    text[0] = '\0';
    // vsnprintf returns the length the whole text needs, so a value of at least 800 means it was
    // cut short.
    int needed = format ? std::vsnprintf(text, sizeof text, format, args) : 0;
    va_end(args);
    if (needed >= static_cast<int>(sizeof text)) {
        // Cut text still ends in a newline, so the next trace starts on a line of its own.
        text[798] = '\n';
        text[799] = '\0';
    }
    OutputDebugStringA(text);
}
