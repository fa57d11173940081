/*
 * Starts the game as a forked child whose standard input is a pipe the test writes to and whose
 * output and error go to numbered files under HOME, then waits on what it writes or on its end
 * through inotify and a process file descriptor rather than fixed sleeps. HasEnded and WaitForEnd
 * only look at the child without reaping it, so Wait can still read its status. Wait reaps it,
 * records its processor time, run delay and peak memory, and sets the pid to -1, after which the
 * getters return those recorded values and Signal does nothing. The free functions build paths
 * under the temporary home and ask the game questions through its console.
 */
#include "e2e/ProgramRun.h"

#include "support/ProcessClock.h"
#include "support/ResidentMemory.h"
#include "support/TempHome.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace bbtest {

namespace {

// Numbers every run started by this test process, so runs sharing one HOME never overwrite each
// other's files: the third run writes run3.out and run3.err.
int gRunCount = 0;

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Clamped at zero once the deadline has passed, so callers test for 0 to see that time is up.
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

// True when the file holds text inside a line that is already complete: a line still
// being written never counts.
bool HoldsLine(const std::string& path, const std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    const std::string all = s.str();
    // Every occurrence is tried, and one counts only when a line feed follows it: a file holding
    // "ab" does not match "ab" until it holds "ab\n".
    for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) {
        if (all.find('\n', at + text.size()) != std::string::npos)
            return true;
    }
    return false;
}

// Watches the file's folder, or while that is missing the nearest folder above it that
// exists, for anything that could make the line appear.
void WatchTowards(int notify, const std::string& path)
{
    fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    // Climbs until it reaches a folder that exists; the root itself ends the climb and is watched
    // as it is.
    while (!folder.empty() && folder != folder.root_path() && !fs::is_directory(folder, ec))
        folder = folder.parent_path();
    // WaitForLine calls this on every pass, so the watch moves down towards the file's own folder
    // as the folders above it are created.
    if (!folder.empty())
        inotify_add_watch(notify, folder.c_str(),
                          IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
}

} // namespace

ProgramRun::ProgramRun(const std::vector<std::string>& args)
{
    Start(std::string(BB_BINARY_DIR) + "/bumperlux", {}, args, nullptr);
}

ProgramRun::ProgramRun(const std::string& program, const std::vector<std::string>& args)
{
    Start(program, {}, args, nullptr);
}

ProgramRun::ProgramRun(const std::vector<std::string>& args, const std::string& folder)
{
    Start(std::string(BB_BINARY_DIR) + "/bumperlux", {}, args, nullptr, folder);
}

ProgramRun::ProgramRun(const std::vector<std::string>& wrapper,
                       const std::vector<std::string>& args, const std::string& videoDriver)
{
    Start(std::string(BB_BINARY_DIR) + "/bumperlux", wrapper, args, videoDriver.c_str());
}

void ProgramRun::Start(const std::string& program, const std::vector<std::string>& wrapper,
                       const std::vector<std::string>& args, const char* videoDriver,
                       const std::string& folder)
{
    // Falls back to /tmp when HOME is unset.
    std::string home = getenv("HOME") ? getenv("HOME") : "/tmp";
    ++gRunCount;
    m_OutPath = home + "/run" + std::to_string(gRunCount) + ".out";
    m_ErrPath = home + "/run" + std::to_string(gRunCount) + ".err";
    // Close-on-exec, so that a program started later does not hold this one's input open.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    m_Pid = fork();
    if (m_Pid < 0)
        throw std::runtime_error("fork failed");
    if (m_Pid == 0) {
        // The copy made by dup2 does not carry close-on-exec, so standard input survives the exec
        // while both ends of the original pipe close.
        dup2(pipeFds[0], STDIN_FILENO);
        int out = open(m_OutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(m_ErrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        close(out);
        close(err);
        // Exit code 126 means chdir failed and 127 means exec failed; Wait returns either as an
        // ordinary exit status.
        if (!folder.empty() && chdir(folder.c_str()) != 0)
            _exit(126);
        // The order is the wrapper's words, then the program, then its arguments, so with a
        // wrapper execvp looks up the wrapper's command on PATH and runs it.
        std::vector<char*> argv;
        for (const std::string& w : wrapper)
            argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // Null keeps a driver the caller already set, or else uses "dummy"; a non-empty driver
        // replaces it; an empty one removes the variable.
        if (!videoDriver)
            setenv("SDL_VIDEODRIVER", "dummy", 0); // a driver the caller chose stays
        else if (*videoDriver)
            setenv("SDL_VIDEODRIVER", videoDriver, 1);
        else
            unsetenv("SDL_VIDEODRIVER");
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // The parent drops the read end so that the child sees end of file once CloseInput closes the
    // write end.
    close(pipeFds[0]);
    m_Input = pipeFds[1];
    // Stays -1 where the kernel has no pidfd_open; WaitForEnd and the poll calls then fall back to
    // polling.
    m_PidFd = static_cast<int>(syscall(SYS_pidfd_open, m_Pid, 0));
}

ProgramRun::~ProgramRun()
{
    // Input is closed first; Wait(0) then reaps the child, killing it if it is still running.
    CloseInput();
    if (m_Pid > 0)
        Wait(0);
}

void ProgramRun::Send(const std::string& text)
{
    // Does nothing after CloseInput, because m_Input is then -1.
    if (m_Input >= 0 && write(m_Input, text.data(), text.size()) < 0)
        throw std::runtime_error("cannot write to the program");
}

void ProgramRun::CloseInput()
{
    if (m_Input >= 0)
        close(m_Input);
    m_Input = -1;
}

bool ProgramRun::HasEnded() const
{
    if (m_Pid <= 0)
        return true;
    siginfo_t info{};
    // WNOWAIT leaves the child unreaped. With WNOHANG and no change, si_pid stays 0, which is why
    // info is zero-initialised; a failing waitid, for example on a child already reaped, also
    // counts as ended.
    return waitid(P_PID, static_cast<id_t>(m_Pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
           info.si_pid != 0;
}

void ProgramRun::WaitForEnd(int timeoutMs) const
{
    if (m_PidFd >= 0) {
        pollfd end{m_PidFd, POLLIN, 0};
        // The result is ignored: Wait decides with wait4 whether the child actually ended.
        poll(&end, 1, timeoutMs);
        return;
    }
    // Without process file descriptors (kernels before 5.3): look now and then.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!HasEnded() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

int ProgramRun::Wait(int timeoutMs)
{
    if (m_Pid <= 0)
        return -1;
    WaitForEnd(timeoutMs);
    int status = 0;
    // Its run delay is read before it is reaped; its processor time as it is reaped.
    m_EndRunDelayMs = ProcessRunDelayMs(m_Pid);
    rusage usage{};
    // WNOHANG: a child still running after the wait is killed and reaped in a blocking call, and
    // Wait then returns -1.
    const bool ended = wait4(m_Pid, &status, WNOHANG, &usage) == m_Pid;
    if (!ended) {
        kill(m_Pid, SIGKILL);
        wait4(m_Pid, &status, 0, &usage);
    }
    // User and system time together in ms: utime 1 s 500000 µs plus stime 0 s 700000 µs gives 1000
    // + 1200 = 2200.
    m_EndProcessorMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000LL +
                       (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    // On Linux ru_maxrss is already in kB.
    m_EndPeakKb = usage.ru_maxrss;
    m_Pid = -1;
    if (m_PidFd >= 0)
        close(m_PidFd);
    m_PidFd = -1;
    // A child that was killed here or that died of a signal gives -1.
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

long long ProgramRun::ProcessorMs() const
{
    // Live figures while the child runs; once it has been reaped, the values Wait recorded.
    return m_Pid > 0 ? bbtest::ProcessorMs(m_Pid) : m_EndProcessorMs;
}

long long ProgramRun::PeakKb() const
{
    return m_Pid > 0 ? PeakResidentKb(m_Pid) : m_EndPeakKb;
}

long long ProgramRun::RunDelayMs() const
{
    return m_Pid > 0 ? ProcessRunDelayMs(m_Pid) : m_EndRunDelayMs;
}

void ProgramRun::Signal(int signalNumber)
{
    if (m_Pid > 0)
        kill(m_Pid, signalNumber);
}

int ProgramRun::CountOpenFiles() const
{
    if (m_Pid <= 0)
        return -1;
    std::error_code error;
    int count = 0;
    for (std::filesystem::directory_iterator it("/proc/" + std::to_string(m_Pid) + "/fd", error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error))
        ++count;
    // An error, such as the process folder having gone, gives -1.
    return error ? -1 : count;
}

bool ProgramRun::WaitForLine(const std::string& path, const std::string& text, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // When inotify cannot be had, notify stays negative and the loop polls every 10 ms instead.
    const int notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    bool found = false;
    for (;;) {
        if (notify >= 0)
            WatchTowards(notify, path);
        // Whether it had ended is read first: a line written just before the end still counts.
        const bool ended = HasEnded();
        found = HoldsLine(path, text);
        const int left = MillisecondsLeft(deadline);
        if (found || ended || left == 0)
            break;
        // poll skips entries with a negative descriptor, so a missing inotify or pidfd simply
        // leaves that source out of the wait.
        pollfd events[2] = {{notify, POLLIN, 0}, {m_PidFd, POLLIN, 0}};
        // Without change notices, look again every few milliseconds; with them, at least
        // every quarter second, so a notice the system could not give (a watch refused at
        // its limit on a busy machine) costs a moment, not the whole wait.
        poll(events, 2, std::min(left, notify >= 0 ? 250 : 10));
        // Reads until the non-blocking descriptor is empty, so that the next poll sleeps until new
        // events arrive.
        char drain[4096];
        while (notify >= 0 && read(notify, drain, sizeof drain) > 0) {
        }
    }
    if (notify >= 0)
        close(notify);
    return found;
}

bool ProgramRun::WaitForLogLine(const std::string& text, int timeoutMs)
{
    return WaitForLine(GameLogPath(), text, timeoutMs);
}

bool ProgramRun::WaitForErrorLine(const std::string& text, int timeoutMs)
{
    return WaitForLine(m_ErrPath, text, timeoutMs);
}

bool ProgramRun::WaitForOutputLine(const std::string& text, int timeoutMs)
{
    return WaitForLine(m_OutPath, text, timeoutMs);
}

namespace {

// Whether the process has a timer that signals SIGXCPU: a data file's limiter while it runs.
bool HasLimiterTimer(int pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/timers");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("signal: " + std::to_string(SIGXCPU) + "/", 0) == 0)
            return true;
    return false;
}

} // namespace

bool ProgramRun::WaitForDataFileRun(int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Read before the timer, so a run that is seen just before the exit still counts.
        const bool ended = HasEnded();
        if (HasLimiterTimer(m_Pid))
            return true;
        if (ended || MillisecondsLeft(deadline) == 0)
            return false;
        // The timer gives no notice: look again each millisecond (or at once when the
        // program ends).
        pollfd end{m_PidFd, POLLIN, 0};
        // With no pidfd this poll is simply a 1 ms sleep.
        poll(&end, 1, 1);
    }
}

std::string ProgramRun::Output() const
{
    return ReadFile(m_OutPath);
}

std::string ProgramRun::Errors() const
{
    return ReadFile(m_ErrPath);
}

std::string GameFolderCopy(const std::string& home)
{
    const std::string folder = home + "/game";
    fs::create_directories(folder);
    // Copies the game's Site and Assets folders recursively into <home>/game.
    fs::copy(std::string(BB_BINARY_DIR) + "/Site", folder + "/Site", fs::copy_options::recursive);
    fs::copy(std::string(BB_BINARY_DIR) + "/Assets", folder + "/Assets",
             fs::copy_options::recursive);
    return folder;
}

bool PackGameFolder(const std::string& folder)
{
    // Runs zip in a shell from inside Assets and writes bumperlux.fun one level up; -X leaves out
    // extra file attributes. The Assets folder is removed only when zip succeeds.
    const std::string zip = "cd '" + folder + "/Assets' && zip -qrX ../bumperlux.fun .";
    if (std::system(zip.c_str()) != 0)
        return false;
    fs::remove_all(folder + "/Assets");
    return true;
}

std::string GameLogPath()
{
    // XDG_DATA_HOME must be set, as TempHome does; getenv would otherwise return null.
    return std::string(getenv("XDG_DATA_HOME")) +
           "/bumperlux Documents/Technical Support Files/MakoEngine.log";
}

std::string GameConfigPath()
{
    return std::string(getenv("XDG_CONFIG_HOME")) + "/tessarine/bumperlux/bumperlux.cfg";
}

std::string CardPath(int slot)
{
    return std::string(getenv("XDG_DATA_HOME")) + "/bumperlux Documents/Player Cards/Player" +
           std::to_string(slot) + ".card";
}

std::string CrashReports()
{
    std::string all;
    std::error_code ec;
    // Looks at each entry of the log's folder for an "Error Report.txt" inside it; a missing
    // folder sets ec and yields "".
    for (fs::directory_iterator it(fs::path(GameLogPath()).parent_path(), ec), end;
         !ec && it != end; it.increment(ec)) {
        const fs::path report = it->path() / "Error Report.txt";
        if (fs::is_regular_file(report, ec))
            all += "== " + it->path().string() + "\n" + ReadFile(report.string());
    }
    return all;
}

std::string AskStateUntil(ProgramRun& run, const std::vector<std::string>& wanted)
{
    // Shared by all calls, so every ask carries a new mark such as "state #7: " and an older
    // answer still in standard error never matches it.
    static int count = 0;
    std::string answer;
    for (int i = 0; i < 300 && run.IsRunning(); ++i) {
        const std::string mark = "state #" + std::to_string(++count) + ": ";
        run.Send("io.stderr:write('" + mark +
                 "' .. Screens.current.name .. ' ' .. tostring(GetGameState()) .. '\\n')\n");
        if (!run.WaitForErrorLine(mark, 1000))
            continue;
        const std::string errors = run.Errors();
        // The mark is unique, so its first occurrence is this ask's answer; the answer runs from
        // the mark to the end of the line.
        const std::size_t at = errors.find(mark) + mark.size();
        answer = errors.substr(at, errors.find('\n', at) - at);
        for (const std::string& start : wanted)
            if (answer.compare(0, start.size(), start) == 0)
                return start;
    }
    return answer;
}

bool ReachScreen(ProgramRun& run, const std::string& line, const std::string& screen)
{
    static int count = 0;
    // The line is sent once; only the question about the screen is repeated.
    run.Send(line);
    for (int i = 0; i < 240 && run.IsRunning(); ++i) {
        const std::string mark = "screen #" + std::to_string(++count) + ": ";
        run.Send("io.stderr:write('" + mark + "' .. Screens.current.name .. '\\n')\n");
        if (run.WaitForErrorLine(mark + screen, 250))
            return true;
    }
    return false;
}

} // namespace bbtest
