/*
 * Reads Linux accounting files under /proc: processor time from a process's stat file, and run
 * delay (time spent waiting on a run queue) from schedstat files. UnloadedSpan stores the
 * monotonic wall clock and one run-delay reading when it is made. Ms takes the elapsed wall time
 * and subtracts how much the delay grew, so a span measured on a loaded machine comes near its
 * idle length. The delay source is fixed at construction: the calling thread, a process by pid, or
 * any callable.
 */
#include "support/ProcessClock.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

namespace bbtest {

namespace {

long long WallMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole milliseconds: 2 s and 5,400,000 ns give 2005.
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// The second figure of a schedstat file: nanoseconds waited on a run queue.
long long RunDelayOf(const std::string& path)
{
    std::ifstream file(path);
    long long running = 0, waiting = 0;
    return file >> running >> waiting ? waiting / 1000000 : 0;
}

} // namespace

long long ProcessorMs(int pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold spaces or ')', so fields are found after the last ')'; end
    // + 2 skips it and the space after it.
    const std::size_t end = stat.rfind(')');
    if (end == std::string::npos)
        return -1;
    // After the name: state is field 3; utime, stime, cutime, cstime are fields 14 to 17.
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    long long ticks = 0;
    for (int number = 3; number <= 17 && fields >> field; ++number)
        if (number >= 14)
            ticks += std::stoll(field);
    return fields ? ticks * 1000 / ::sysconf(_SC_CLK_TCK) : -1;
}

long long ThreadRunDelayMs(int tid)
{
    return RunDelayOf(tid == 0 ? std::string("/proc/thread-self/schedstat")
                               : "/proc/self/task/" + std::to_string(tid) + "/schedstat");
}

long long ProcessRunDelayMs(int pid)
{
    return RunDelayOf("/proc/" + std::to_string(pid) + "/schedstat");
}

UnloadedSpan::UnloadedSpan() : UnloadedSpan([] { return ThreadRunDelayMs(); }) {}

UnloadedSpan::UnloadedSpan(int pid) : UnloadedSpan([pid] { return ProcessRunDelayMs(pid); }) {}

UnloadedSpan::UnloadedSpan(std::function<long long()> runDelay)
    : m_RunDelay(std::move(runDelay)), m_StartMs(WallMs()), m_StartDelayMs(m_RunDelay())
{
}

long long UnloadedSpan::Ms(long long runDelayNow) const
{
    const long long delay = runDelayNow >= 0 ? runDelayNow : m_RunDelay();
    return WallMs() - m_StartMs - (delay - m_StartDelayMs);
}

} // namespace bbtest
