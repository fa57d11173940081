// The crash signal handler: when the program dies of a fault or an abort, the installed
// reporter writes a report folder like GenerateErrorReport's, with the signal and a
// backtrace in place of an error text, then the signal takes its earlier course.
//
// The handler runs in a program that may be broken anywhere (the heap, the C library's
// locks), so it allocates nothing and calls only what may be called from a signal
// handler: everything it needs (folder, subject, attachment paths and copy names, the time
// zone offset) was settled before, and it writes with open, write, fsync and close (and
// locks its folder with flock). A crash signal on any other thread while the report is written
// waits for it (AwaitReport), so the report is whole whichever thread a second signal lands on,
// however little of a processor the program is given: it waits as long as the writer does its
// steps, and gives up only on a writer that hangs.
// backtrace() is readied at installation, so that it loads nothing when it runs.
#include "crashrpt/Attachment.h"
#include "crashrpt/ReportFolder.h"
#include "crashrpt/Reporter.h"
#include "posix/OwnFiles.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace crashrpt {

namespace {

struct CrashSignal
{
    int number;
    const char* text;
};

const CrashSignal kSignals[] = {
    {SIGSEGV, "SIGSEGV (invalid memory access)"},
    {SIGBUS, "SIGBUS (bus error)"},
    {SIGFPE, "SIGFPE (arithmetic error)"},
    {SIGILL, "SIGILL (illegal instruction)"},
    {SIGABRT, "SIGABRT (abort)"},
};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr int kMaxFrames = 64;

Reporter* gActive = nullptr;              // the reporter a crash signal reports to
struct sigaction gPrevious[kSignalCount]; // the handlers from before the first reporter
long gUtcOffset = 0;                      // seconds east of UTC at installation
bool gOwnStack = false;                   // whether gAltStack is this thread's signal stack
// The thread writing the report (its id), 0 before one began: only one report is ever written,
// by the thread that took the first crash signal.
std::atomic<pid_t> gWriter{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "taken in a signal handler");
volatile sig_atomic_t gWritten = 0;    // set once the report is written, or given up
alignas(16) char gAltStack[64 * 1024]; // for a crash by stack overflow
char gCopyBuffer[16 * 1024];

// A bounded text buffer for paths and lines; what does not fit is cut off.
class Text
{
public:
    Text& Add(const char* text)
    {
        while (*text && m_Length + 1 < sizeof m_Text)
            m_Text[m_Length++] = *text++;
        m_Text[m_Length] = '\0';
        return *this;
    }
    Text& Add(const std::string& text) { return Add(text.c_str()); }
    // A decimal number, padded with zeros to width digits.
    Text& Number(unsigned long value, int width = 1)
    {
        char text[kDecimalSize];
        return Add(Decimal(value, width, text));
    }
    Text& Hex(std::uintptr_t value)
    {
        char text[2 + 2 * sizeof value + 1] = "0x";
        int n = 2;
        bool started = false;
        for (int shift = static_cast<int>(8 * sizeof value) - 4; shift >= 0; shift -= 4) {
            const unsigned digit = (value >> shift) & 0xF;
            if (digit || started || shift == 0) {
                text[n++] = "0123456789abcdef"[digit];
                started = true;
            }
        }
        text[n] = '\0';
        return Add(text);
    }
    void Clear() { m_Length = 0, m_Text[0] = '\0'; }
    void Cut(std::size_t length)
    {
        if (length < m_Length)
            m_Length = length, m_Text[length] = '\0';
    }
    const char* Get() const { return m_Text; }
    std::size_t Length() const { return m_Length; }

private:
    char m_Text[4096] = "";
    std::size_t m_Length = 0;
};

Text gFolder, gPath, gLine;     // the handler's working texts (only one report is ever written)
int gLock = -1;                 // the descriptor holding the report folder's lock
char gMade[ownfiles::kMaxPath]; // the report folder's path as it was made

// Writes text whole to fd; 0, or the errno value of the refusal. A step of the report.
int Write(int fd, const Text& text)
{
    const int error = ownfiles::WriteAll(fd, text.Get(), text.Length());
    CountStep();
    return error;
}

// The civil date and time of a moment given in seconds since 1970 (proleptic Gregorian).
void CivilTime(long long seconds, std::tm& out)
{
    long long days = seconds / 86400, rest = seconds % 86400;
    if (rest < 0)
        rest += 86400, --days;
    out.tm_hour = static_cast<int>(rest / 3600);
    out.tm_min = static_cast<int>(rest / 60 % 60);
    out.tm_sec = static_cast<int>(rest % 60);
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long dayOfEra = days - era * 146097;
    const long long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long monthIndex = (5 * dayOfYear + 2) / 153;
    out.tm_mday = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    out.tm_mon = static_cast<int>(monthIndex < 10 ? monthIndex + 2 : monthIndex - 10);
    out.tm_year = static_cast<int>(yearOfEra + era * 400 + (out.tm_mon <= 1) - 1900);
}

// gPath: the file name in the report folder, with suffix.
const char* InFolder(const char* name, const char* suffix = "")
{
    gPath.Clear();
    gPath.Add(gFolder.Get()).Add("/").Add(name).Add(suffix);
    return gPath.Get();
}

// The report text down to "Backtrace:\n" in gLine.
void Heading(const Reporter& reporter, const CrashSignal& signal, const siginfo_t* info,
             const std::tm& now)
{
    gLine.Clear();
    gLine.Add(reporter.subject).Add("\n");
    if (!reporter.recipient.empty())
        gLine.Add("To: ").Add(reporter.recipient).Add("\n");
    gLine.Add("Date: ").Number(static_cast<unsigned long>(now.tm_year + 1900), 4);
    gLine.Add("-").Number(static_cast<unsigned long>(now.tm_mon + 1), 2);
    gLine.Add("-").Number(static_cast<unsigned long>(now.tm_mday), 2);
    gLine.Add(" ").Number(static_cast<unsigned long>(now.tm_hour), 2);
    gLine.Add(":").Number(static_cast<unsigned long>(now.tm_min), 2);
    gLine.Add(":").Number(static_cast<unsigned long>(now.tm_sec), 2).Add("\n\n");
    gLine.Add("The program was stopped by signal ").Number(signal.number).Add(", ");
    gLine.Add(signal.text);
    if (info && info->si_code > 0 && (signal.number == SIGSEGV || signal.number == SIGBUS))
        gLine.Add(", at address ").Hex(reinterpret_cast<std::uintptr_t>(info->si_addr));
    gLine.Add(".\n\nBacktrace:\n");
}

// Writes the list of attachments to fd, copying each within the report's one budget, so the
// program ends within seconds. 0, or the errno value of a refused write of the text.
int WriteAttachments(const Reporter& reporter, int fd, long long deadline)
{
    gLine.Clear();
    if (const int error = Write(fd, gLine.Add("\nAttached files:\n")))
        return error;
    for (std::size_t i = 0; i < reporter.files.size() && i < reporter.copyNames.size(); ++i) {
        const std::string& path = reporter.files[i].first;
        const CopyOutcome copy =
            CopyAttachment(path.c_str(), InFolder(reporter.copyNames[i].c_str()), deadline,
                           gCopyBuffer, sizeof gCopyBuffer);
        gLine.Clear();
        gLine.Add("\t").Add(reporter.files[i].second).Add(": ").Add(path);
        if (copy.kind == CopyOutcome::COPIED)
            gLine.Add(" (copied as \"").Add(reporter.copyNames[i]).Add("\")\n");
        else if (copy.kind == CopyOutcome::MISSING)
            gLine.Add(" (not found)\n");
        else
            gLine.Add(" (not copied: ").Add(ReasonText(copy)).Add(")\n");
        if (const int error = Write(fd, gLine))
            return error;
    }
    return 0;
}

// Removes the report folder and all it may hold, and says on standard error why no report
// was saved: a report is whole or not there.
void GiveUp(const Reporter& reporter, int error)
{
    if (gFolder.Length() > 0) {
        for (std::size_t i = 0; i < reporter.copyNames.size(); ++i)
            unlink(InFolder(reporter.copyNames[i].c_str()));
        unlink(InFolder(kReportFileName, kPartSuffix));
        unlink(InFolder(kReportFileName));
        unlink(InFolder(kMarkerName));
        rmdir(gFolder.Get());
    }
    if (gLock >= 0)
        close(gLock);
    CopyOutcome failed;
    failed.error = error;
    gLine.Clear();
    gLine.Add(reporter.subject).Add(": the error report could not be saved in \"");
    gLine.Add(gFolder.Length() > 0 ? gFolder.Get() : reporter.reportFolder.c_str());
    Write(STDERR_FILENO, gLine.Add("\": ").Add(ReasonText(failed)).Add(".\n"));
}

void WriteCrashReport(const Reporter& reporter, const CrashSignal& signal, const siginfo_t* info)
{
    // One budget for the whole report, its own opens included.
    const long long deadline = CopyDeadline();
    timespec clock{};
    clock_gettime(CLOCK_REALTIME, &clock);
    std::tm now{};
    CivilTime(static_cast<long long>(clock.tv_sec) + gUtcOffset, now);
    gFolder.Clear();
    if (const int error = MakeReportFolder(reporter.reportFolder.c_str(), now, gMade, sizeof gMade))
        return GiveUp(reporter, error);
    gFolder.Add(gMade);
    CountStep();
    gLock = ClaimReportFolder(gFolder.Get());
    CountStep();
    if (gLock < 0)
        return GiveUp(reporter, errno);
    // The text is written under a temporary name and given its own once it is whole.
    const int fd = ownfiles::OpenNewFile(InFolder(kReportFileName, kPartSuffix), O_WRONLY, 0644);
    CountStep();
    if (fd < 0)
        return GiveUp(reporter, errno);
    Heading(reporter, signal, info, now);
    int error = Write(fd, gLine);
    if (error == 0) {
        void* frames[kMaxFrames];
        const int count = backtrace(frames, kMaxFrames);
        for (int i = 0; i < count; ++i, CountStep()) // a line, a step
            backtrace_symbols_fd(frames + i, 1, fd);
        error = WriteAttachments(reporter, fd, deadline);
    }
    if (error == 0 && fsync(fd) != 0)
        error = errno;
    CountStep();
    if (close(fd) != 0 && error == 0)
        error = errno;
    CountStep();
    if (error == 0) {
        gLine.Clear();
        gLine.Add(gFolder.Get()).Add("/").Add(kReportFileName);
        error = ownfiles::PlaceNewFile(InFolder(kReportFileName, kPartSuffix), gLine.Get());
        CountStep();
    }
    if (error != 0)
        return GiveUp(reporter, error);
    ReleaseReportFolder(gLock);
    gLine.Clear();
    gLine.Add(reporter.subject).Add(": the error report was saved in \"").Add(gFolder.Get());
    Write(STDERR_FILENO, gLine.Add("\".\n"));
}

// How much of the writer's own time may pass without a step of the report before a thread
// waiting for it gives up: its own time is the time it runs and the time it waits on its own
// calls (a disk), not the time it waits for a processor or is held stopped, so a starved
// writer is waited for. Far more than one step takes (a block of a copy, a line, a sync).
constexpr long long kStallNs = 5000LL * 1000 * 1000;
// The most of one period of the waiting thread's sleep that counts as the writer's time waiting
// on its calls: a longer period means the waiting thread was held too (stopped, or without a
// processor), and so was the writer.
constexpr long long kPeriodNs = 20LL * 1000 * 1000;
// The most steps a report takes, the bound of its writer's work: its folder, its text's few
// lines and a line a frame of the backtrace, and for each attachment its line and its copy (at
// most kMaxAttachmentBytes, read in blocks of the copy buffer's size).
unsigned long StepBound(const Reporter& reporter)
{
    return kMaxFrames + 16 + reporter.files.size() * (StepsPerCopy(sizeof gCopyBuffer) + 1);
}

long long Nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// The writer's processor time and its time waiting for a processor, in ns, from its schedstat
// file open at fd; false when it cannot be read.
bool ReadSchedStat(int fd, long long& ran, long long& waited)
{
    char text[128];
    const ssize_t got = fd < 0 ? -1 : pread(fd, text, sizeof text - 1, 0);
    if (got <= 0)
        return false;
    long long values[2] = {0, 0};
    int field = 0;
    for (ssize_t i = 0; i < got && field < 2; ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            values[field] = values[field] * 10 + (text[i] - '0');
        else if (text[i] == ' ')
            ++field;
    }
    ran = values[0], waited = values[1];
    return field >= 1;
}

// Waits, in a thread that took a crash signal while another writes the report, until the report
// is written, or the writer went kStallNs of its own time without a step, or did more steps
// than a report takes. The writer's own mask holds further crash signals only in its thread: a
// signal sent to the process (kill) is given to any other thread whose mask lets it in (an audio
// thread), and were that thread to take the signal's default course, the process would end with
// the report half written. Without the system's account of the writer's time, the period of the
// waiting thread's sleep counts.
void AwaitReport(const Reporter& reporter)
{
    const pid_t writer = gWriter.load();
    char path[64] = "/proc/self/task/", number[kDecimalSize];
    std::size_t length = std::strlen(path);
    for (const char* part : {Decimal(static_cast<unsigned long>(writer), 1, number), "/schedstat"})
        for (; *part && length + 1 < sizeof path; ++part)
            path[length++] = *part;
    path[length] = '\0';
    const int stat = open(path, O_RDONLY | O_CLOEXEC);
    long long ran = 0, waited = 0, idle = 0, at = Nanoseconds(CLOCK_MONOTONIC);
    bool known = ReadSchedStat(stat, ran, waited);
    unsigned long steps = StepsDone();
    const unsigned long bound = StepsDone() + StepBound(reporter);
    const timespec period = {0, 5 * 1000 * 1000};
    while (!gWritten && writer != 0 && idle < kStallNs && steps <= bound) {
        nanosleep(&period, nullptr);
        const long long now = Nanoseconds(CLOCK_MONOTONIC);
        long long nowRan = ran, nowWaited = waited;
        known = known && ReadSchedStat(stat, nowRan, nowWaited);
        const long long blocked = now - at - (nowRan - ran) - (nowWaited - waited);
        idle += (nowRan - ran) + std::min(std::max(blocked, 0LL), kPeriodNs);
        if (StepsDone() != steps)
            steps = StepsDone(), idle = 0;
        ran = nowRan, waited = nowWaited, at = now;
    }
    if (stat >= 0)
        close(stat);
}

void OnCrashSignal(int number, siginfo_t* info, void*)
{
    int index = 0;
    while (index + 1 < kSignalCount && kSignals[index].number != number)
        ++index;
    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    pid_t writer = 0;
    if (gActive && gWriter.compare_exchange_strong(writer, self)) {
        WriteCrashReport(*gActive, kSignals[index], info);
        gWritten = 1;
    } else if (writer != self && gActive) {
        AwaitReport(*gActive);
    }
    // The earlier handler, the default action unless the program had another, takes over.
    sigaction(number, &gPrevious[index], nullptr);
    // A fault comes again when the faulting instruction runs again after the return; a
    // signal that was sent (raise, kill, abort) is sent again, to arrive after the return.
    if (!info || info->si_code <= 0 || number == SIGABRT)
        raise(number);
}

} // namespace

void InstallSignalHandlers(Reporter* reporter)
{
    if (!gActive) {
        void* frame = nullptr;
        backtrace(&frame, 1); // loads what backtrace needs now, not in the handler
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        gUtcOffset = local.tm_gmtoff;
        // A signal stack of our own only where the thread has none (sanitizers make one).
        stack_t current{};
        if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
            stack_t own{};
            own.ss_sp = gAltStack;
            own.ss_size = sizeof gAltStack;
            gOwnStack = sigaltstack(&own, nullptr) == 0;
        }
        struct sigaction action
        {
        };
        action.sa_sigaction = &OnCrashSignal;
        // A second crash signal waits until the report is written: it is whole or not there.
        // The mask holds it in the writing thread; AwaitReport holds it in any other.
        sigemptyset(&action.sa_mask);
        for (int i = 0; i < kSignalCount; ++i)
            sigaddset(&action.sa_mask, kSignals[i].number);
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        for (int i = 0; i < kSignalCount; ++i)
            sigaction(kSignals[i].number, &action, &gPrevious[i]);
        gWriter = 0;
        gWritten = 0;
    }
    gActive = reporter;
}

void RemoveSignalHandlers(Reporter* reporter)
{
    if (reporter != gActive)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i].number, &gPrevious[i], nullptr);
    if (gOwnStack) {
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        gOwnStack = false;
    }
    gActive = nullptr;
}

} // namespace crashrpt
