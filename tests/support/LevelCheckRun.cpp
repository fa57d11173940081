#include "support/LevelCheckRun.h"

#include "support/TempHome.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace bbtest {

LevelCheckRun RunLevelCheck(const std::string& home, const std::string& pack,
                            const std::string& options)
{
    const std::string out = home + "/check.out";
    const std::string err = home + "/check.err";
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                                std::string(BB_BINARY_DIR) + "/levelcheck' --log '" + home +
                                "/check.log' " + options + " '" + pack + "' >'" + out + "' 2>'" +
                                err + "'";
    LevelCheckRun run;
    // Run through a shell of its own, so that the check's resident peak is that shell's
    // children's alone. A check that never ends is stopped after 300 s of its own processor
    // time, which a busy machine does not stretch as it does the clock.
    const std::string exec = "ulimit -t 300; exec env " + command;
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", exec.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int result = -1;
    struct rusage usage = {};
    if (child > 0 && wait4(child, &result, 0, &usage) == child)
        run.peakKb = usage.ru_maxrss;
    run.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
    run.report = ReadFile(out);
    run.errors = ReadFile(err);
    return run;
}

void KeepOnlyLevel(const std::string& pack, const std::string& file)
{
    for (const auto& entry : fs::directory_iterator(pack + "/Levels"))
        if (entry.path().filename() != file)
            fs::remove(entry.path());
}

} // namespace bbtest
