#pragma once
// The clocks a check of how long something takes reads, so that a busy machine does not fail
// it: processor time measures the work a process did (a stop answered, a picture decoded);
// a span of the wall clock less the time the thread waited for a processor (the kernel's run
// delay) measures a rule about the wall clock itself (a wait for another copy, a budget of
// sleeps) with the machine's load taken out. Not every check of the tests reads them: the wall
// clock alone is also read as the bound of a few rules (a crashed child gone within 5 s in
// tests/platform/crashrpt/CrashSweepTest.cpp, the console answering within 2 s while a song
// plays in tests/e2e/HostileSongTest.cpp, SIGTERM answered within a second in
// tests/e2e/HostilePictureTest.cpp), as the limit of a wait that only catches a hang
// (tests/e2e/ProgramRun.cpp, tests/e2e/XvfbServer.cpp, the key presses of
// tests/e2e/DisplaySmokeTest.cpp), and to print how long a sweep took.
#include <functional>

namespace bbtest {

// Milliseconds of processor time the process pid has used, its threads and the children it
// has waited for included; -1 when the system does not say (the process is gone).
long long ProcessorMs(int pid);
// Milliseconds the thread tid (of this process, 0: the calling thread) or the main thread of
// the process pid has waited for a processor while it could run; 0 where the system keeps
// no such count, which leaves a span its wall clock.
long long ThreadRunDelayMs(int tid = 0);
long long ProcessRunDelayMs(int pid);

// A span of the wall clock from its making, less what the run delay read by runDelay grew by
// in it: how long it would have lasted on an idle machine.
class UnloadedSpan
{
public:
    // The calling thread's span.
    UnloadedSpan();
    // The main thread of process pid.
    explicit UnloadedSpan(int pid);
    explicit UnloadedSpan(std::function<long long()> runDelay);

    // Milliseconds so far; runDelayNow, when not negative, is the run delay at the span's end
    // (a process's, read as it ended).
    long long Ms(long long runDelayNow = -1) const;

private:
    std::function<long long()> m_RunDelay;
    long long m_StartMs;
    long long m_StartDelayMs;
};

} // namespace bbtest
