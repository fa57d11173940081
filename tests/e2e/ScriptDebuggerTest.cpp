// The real program started with the script debugger: a client on loopback attaches, is
// sent the scripts the game loaded, runs code in the game and quits it; and thousands of
// clients that are no debugger neither slow the game down nor leave files open in it.
// Every game here listens on a port the system picks (--luadebugport 0) and logs it, so
// test runs side by side, or a game someone is debugging, never meet.
#include "core/SaveTurn.h"
#include "debugger/DebugHello.h"
#include "e2e/ProgramRun.h"
#include "support/ProcessClock.h"
#include "support/TempHome.h"
#include "support/engine/DebugTestClient.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace bbtest;

namespace {

// How long the test waits for the game in another process: a loaded machine meets it.
constexpr int kGameWaitMs = 30000;
const std::string kListening = "Lua debugger listening on 127.0.0.1 port ";
const std::string kListFile = "/tessarine/bumperlux/RemoteLuaDebuggingServerNetworkConnection.txt";

// The port the game's debugger listens on, read from the log of the current home; 0 when
// the game never said.
uint16_t ListeningPort(ProgramRun& run)
{
    if (!run.WaitForLogLine(kListening, kGameWaitMs))
        return 0;
    const std::string log = ReadFile(GameLogPath());
    return static_cast<uint16_t>(
        std::strtoul(log.c_str() + log.find(kListening) + kListening.size(), nullptr, 10));
}

// What a test says when its connection to the game fails: what was lost, and whether the
// game still runs (with what it wrote to standard error when it does not).
std::string Lost(const DebugTestClient& client, const ProgramRun& run)
{
    std::string text = "the debugging connection to the game failed: " + client.Failure();
    if (run.IsRunning())
        return text + "; the game still runs";
    return text + "; the game has ended. Its standard error:\n" + run.Errors();
}

// Attaches client to the game's debugger at port: the hello, the game's connection back,
// its name, and the first command, which must be "LuaServerConnect()".
void Attach(DebugTestClient& client, uint16_t port, const ProgramRun& run)
{
    ASSERT_TRUE(client.SendHello(
        port, DebugHello::Encode(DebugHello::MAGIC, client.GetPort(), "LuaDebugger")))
        << Lost(client, run);
    ASSERT_TRUE(client.AcceptConnectBack()) << Lost(client, run);
    std::string text;
    ASSERT_TRUE(client.Receive(text)) << Lost(client, run);
    EXPECT_EQ(text, "LuaDebugger");
    ASSERT_TRUE(client.Receive(text)) << Lost(client, run);
    ASSERT_EQ(text, "LuaServerConnect()");
}

} // namespace

TEST(ScriptDebugger, ClientAttachesToTheRunningGameAndDrivesIt)
{
    TempHome home;
    ProgramRun run({"--console", "--windowed", "--nosound", "--luadebugport", "0"});
    const uint16_t port = ListeningPort(run);
    ASSERT_NE(0, port) << run.Errors();
    ASSERT_TRUE(run.WaitForLogLine("Waiting for Lua Debugger.", kGameWaitMs)) << run.Errors();
    // Whoever started the game is told what the debugger allows.
    EXPECT_TRUE(run.WaitForErrorLine("Warning: the script debugger is on (--luadebug): any "
                                     "program that connects to 127.0.0.1 port " +
                                     std::to_string(port) + " can run any code as this user."))
        << run.Errors();

    DebugTestClient client(nullptr, kGameWaitMs);
    ASSERT_NO_FATAL_FAILURE(Attach(client, port, run));
    std::string text;
    const std::string list = home.ConfigHome() + kListFile;
    ASSERT_TRUE(run.WaitForLine(list, "127.0.0.1:", kGameWaitMs));
    EXPECT_EQ(ReadFile(list), "LuaDebugger\n127.0.0.1:" + std::to_string(client.GetPort()) + "\n");

    // The scripts the game ran before the client came are sent on request.
    ASSERT_TRUE(client.SendMessage("LuaClientConnect()")) << Lost(client, run);
    ASSERT_TRUE(client.Receive(text)) << Lost(client, run);
    EXPECT_EQ(text.compare(0, 15, "DebugSendFile(\""), 0) << text;

    ASSERT_TRUE(
        client.SendMessage("DebugDoBuffer('', \"io.stderr:write('from the debugger\\\\n')\")"));
    EXPECT_TRUE(run.WaitForErrorLine("from the debugger", kGameWaitMs));
    ASSERT_TRUE(client.SendMessage("DebugDoBuffer('', 'AppQuit()')")) << Lost(client, run);
    EXPECT_EQ(0, run.Wait()) << run.Errors();
}

// The start never waits for another copy's turn to save: with the folder's turn held by a live
// copy of the game (this process, with a copy's record) and a connection list the start would
// tidy (an entry of another machine), the game answers its console well within the time a wait
// for the turn takes, and the list stays as it was. With the turn free and no list, the start
// makes none (no clients, no file).
TEST(ScriptDebugger, TheStartNeverWaitsForAnotherCopysTurnToSave)
{
    TempHome home;
    const std::string list = home.ConfigHome() + kListFile;
    const std::string folder = list.substr(0, list.rfind('/'));
    std::filesystem::create_directories(folder);
    const std::string listed = "Far\n10.0.0.1:5001\nClient\n127.0.0.1:1\n";
    WriteFile(list, listed);
    const std::string lock = folder + "/" + SaveTurn::kLockName;
    const int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, ::flock(fd, LOCK_EX | LOCK_NB));
    // The record a copy of the game leaves: its process id and start time.
    std::string stat = ReadFile("/proc/self/stat");
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field, start;
    for (int i = 1; i <= 20 && fields >> field; ++i)
        start = field;
    const std::string record = std::string(SaveTurn::kRecordTag) + " pid " +
                               std::to_string(::getpid()) + " start " + start + "\n";
    ASSERT_EQ(static_cast<ssize_t>(record.size()), ::pwrite(fd, record.data(), record.size(), 0));
    {
        ProgramRun run({"--console", "--windowed", "--nosound", "--luadebugport", "0"});
        // A wait for the turn would last the whole budget of the wall clock; the debugger's
        // start, and its answer once listening, take a fraction of it, less the time the game
        // waited for a processor.
        ASSERT_TRUE(run.WaitForLogLine("Starting the Lua debugger.", kGameWaitMs)) << run.Errors();
        const UnloadedSpan starting(run.GetPid());
        ASSERT_NE(0, ListeningPort(run)) << run.Errors();
        EXPECT_LT(starting.Ms(), SaveTurn::kPassBudgetMs / 2);
        const UnloadedSpan listening(run.GetPid());
        run.Send("io.stderr:write('answered\\n')\n");
        ASSERT_TRUE(run.WaitForErrorLine("answered", kGameWaitMs)) << run.Errors();
        EXPECT_LT(listening.Ms(), SaveTurn::kPassBudgetMs / 2);
        EXPECT_EQ(std::string::npos, ReadFile(GameLogPath()).find("waits for its turn"))
            << ReadFile(GameLogPath());
        EXPECT_EQ(listed, ReadFile(list));
        run.Send("AppQuit()\n");
        EXPECT_EQ(0, run.Wait()) << run.Errors();
    }
    ::close(fd);
    std::filesystem::remove(list);
    // The first game's log goes, so that the port read is the second game's, not a line the
    // first left in the file the second is about to write anew.
    std::filesystem::remove(GameLogPath());
    ProgramRun run({"--console", "--windowed", "--nosound", "--luadebugport", "0"});
    ASSERT_NE(0, ListeningPort(run)) << run.Errors();
    run.Send("AppQuit()\n");
    EXPECT_EQ(0, run.Wait()) << run.Errors();
    EXPECT_FALSE(std::filesystem::exists(list));
}

TEST(ScriptDebugger, AGameToldToUseAPortInUseSaysSoAndTheOtherGameKeepsIt)
{
    TempHome firstHome;
    ProgramRun first({"--console", "--windowed", "--nosound", "--luadebugport", "0"});
    const uint16_t port = ListeningPort(first);
    ASSERT_NE(0, port) << first.Errors();

    // A second game in a home of its own is told the first one's port.
    TempHome secondHome;
    ProgramRun second(
        {"--console", "--windowed", "--nosound", "--luadebugport", std::to_string(port)});
    ASSERT_TRUE(second.WaitForLogLine("Warning: the script debugger could not listen on "
                                      "127.0.0.1 port " +
                                          std::to_string(port),
                                      kGameWaitMs))
        << second.Errors();
    ASSERT_TRUE(second.WaitForLogLine("Waiting for Lua Debugger.", kGameWaitMs)) << second.Errors();

    // A client at that port reaches the first game only.
    DebugTestClient client(nullptr, kGameWaitMs);
    ASSERT_NO_FATAL_FAILURE(Attach(client, port, first));
    ASSERT_TRUE(
        client.SendMessage("DebugDoBuffer('', \"io.stderr:write('first game\\\\n') AppQuit()\")"))
        << Lost(client, first);
    EXPECT_TRUE(first.WaitForErrorLine("first game", kGameWaitMs)) << first.Errors();
    EXPECT_EQ(0, first.Wait()) << first.Errors();
    second.Send("AppQuit()\n");
    EXPECT_EQ(0, second.Wait()) << second.Errors();
    // The game that does not listen says so on standard error, and warns of no port.
    EXPECT_NE(std::string::npos,
              second.Errors().find("Warning: the script debugger could not listen on 127.0.0.1 "
                                   "port " +
                                   std::to_string(port)))
        << second.Errors();
    EXPECT_EQ(std::string::npos, second.Errors().find("can run any code")) << second.Errors();
    EXPECT_EQ(std::string::npos, second.Errors().find("first game"));
}

namespace {

using Clock = std::chrono::steady_clock;

// Round trips of a DebugOutput command a second: the game answers each in the pass that
// reads it, so this is the game's rate of passes. Nothing when the connection failed.
std::optional<double> PassRate(DebugTestClient& client, int seconds)
{
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    const auto start = Clock::now();
    int trips = 0;
    std::string text;
    while (Clock::now() < end) {
        // Other messages (scripts the game loads) may come in between.
        const std::string ping = "ping " + std::to_string(trips);
        if (!client.SendMessage("DebugOutput('', '" + ping + "')"))
            return std::nullopt;
        do {
            if (!client.Receive(text))
                return std::nullopt;
        } while (text.find("\"" + ping + "\"") == std::string::npos);
        ++trips;
    }
    return trips / std::chrono::duration<double>(Clock::now() - start).count();
}

// Says hello to the game at port under names it has no handler for, five at a time, each
// batch waiting until the game has closed them; then opens and closes connections that
// say nothing. Counts the hellos the game closed; ends early once stop is set.
void Hammer(uint16_t port, int hellos, int silentCycles, const std::atomic<bool>& stop,
            int& refused)
{
    const NetAddress game(127, 0, 0, 1, port);
    for (int sent = 0; sent < hellos && !stop; sent += 5) {
        std::vector<std::unique_ptr<NetSocket>> batch;
        for (int i = 0; i < 5; ++i) {
            batch.push_back(std::make_unique<NetSocket>());
            const std::string hello =
                DebugHello::Encode(DebugHello::MAGIC, 9, "Stranger" + std::to_string(sent + i));
            if (batch.back()->ConnectWithin(game, kGameWaitMs))
                batch.back()->WriteAll(hello.data(), hello.size());
        }
        for (auto& socket : batch) {
            std::string ignored;
            const auto deadline = Clock::now() + std::chrono::milliseconds(kGameWaitMs);
            while (!stop && socket->ReadAvailable(ignored) && Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            refused += socket->IsValid() ? 0 : 1;
        }
    }
    for (int i = 0; i < silentCycles && !stop; i += 5) {
        for (int j = 0; j < 5; ++j) {
            NetSocket socket;
            socket.ConnectWithin(game, kGameWaitMs);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(35));
    }
}

} // namespace

TEST(ScriptDebugger, ThousandsOfStrangersLeaveTheGameAtFullSpeedWithNoFilesOpen)
{
    TempHome home;
    ProgramRun run({"--menuscreen", "--console", "--windowed", "--nosound", "--luadebugport", "0"});
    const uint16_t port = ListeningPort(run);
    ASSERT_NE(0, port) << run.Errors();
    ASSERT_TRUE(run.WaitForLogLine("Waiting for Lua Debugger.", kGameWaitMs)) << run.Errors();
    DebugTestClient client(nullptr, kGameWaitMs);
    ASSERT_NO_FATAL_FAILURE(Attach(client, port, run));

    const std::optional<double> before = PassRate(client, 2);
    ASSERT_TRUE(before) << Lost(client, run);
    const int openBefore = run.CountOpenFiles();
    int refused = 0;
    std::atomic<bool> done(false), stop(false);
    std::thread hammer([&] {
        Hammer(port, 2000, 1000, stop, refused);
        done = true;
    });
    // Measured in windows of two seconds for as long as the strangers come; the loop ends
    // as soon as the connection to the game fails.
    std::vector<double> during;
    std::optional<double> rate = before;
    while (!done && (rate = PassRate(client, 2)))
        during.push_back(*rate);
    stop = true;
    hammer.join();
    ASSERT_TRUE(rate) << Lost(client, run);
    EXPECT_EQ(2000, refused);
    std::string rates;
    double slowest = *before;
    for (double r : during) {
        rates += " " + std::to_string(r).substr(0, 4);
        slowest = std::min(slowest, r);
    }
    std::printf("passes a second: %.1f before;%s while 2000 hellos and 1000 connections came\n",
                *before, rates.c_str());
    // Full speed is 31.25 passes a second, and the strangers may take nothing of it: the game
    // answers each in the pass that reads it, never waiting on one. How near a shared, loaded
    // machine lets the game come to full speed is measured first, in this run, and every
    // window while the strangers come is held to it: at least half of it. A game that waited
    // on each stranger even for one pass's time (32 ms) would fall to a quarter while the
    // hellos come; a handshake may wait up to its 3 s limit.
    EXPECT_GE(slowest, *before / 2) << "passes a second before: " << *before << "; while the "
                                    << "strangers came:" << rates;
    EXPECT_LE(*before, 31.25 * 1.1) << "the pace of passes is faster than full speed";

    // The silent connections are closed when their time runs out.
    int openAfter = -1;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kGameWaitMs);
    while (openAfter != openBefore && run.IsRunning() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        openAfter = run.CountOpenFiles();
    }
    EXPECT_EQ(openBefore, openAfter);
    EXPECT_EQ(ReadFile(home.ConfigHome() + kListFile),
              "LuaDebugger\n127.0.0.1:" + std::to_string(client.GetPort()) + "\n");
    ASSERT_TRUE(client.SendMessage("DebugDoBuffer('', 'AppQuit()')")) << Lost(client, run);
    EXPECT_EQ(0, run.Wait()) << run.Errors();
}
