// The real program over a copy of its pack with fonts or sounds that promise huge or endless
// work (a font whose units per em make every glyph 128 times its size, an hour of silence
// in 180 KB of Ogg Vorbis, a WAV whose rate makes a small file last a day): the game
// starts, plays a level that uses the files, names each once, holds less than 400 MB and
// quits with exit 0 without a crash report; a SIGTERM while the pack loads is answered
// within a second. A pack of which no font can be used, or whose archive cannot be mounted,
// ends the start in one sentence.
#include "e2e/ProgramRun.h"
#include "support/CostlyFiles.h"
#include "support/EndlessSong.h"
#include "support/HostilePictures.h"
#include "support/LevelCheckRun.h"
#include "support/ResidentMemory.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace bbtest;
namespace fs = std::filesystem;

namespace {

// The most resident memory the game may hold with any one such file in its pack.
const long long kMaxResidentBytes = 400ll << 20;
// How soon a stop signal is answered, in the game's processor time from the signal to its
// exit: the work its answer takes, which a busy machine does not stretch as it does the clock.
const int kAnswerMs = 1000;

struct StopAnswer
{
    int status;
    long long processorMs;
    long long wallMs; // printed only
};

// Sends the game SIGTERM and waits for its exit.
StopAnswer Stop(ProgramRun& run)
{
    const long long before = run.ProcessorMs();
    const auto signalled = std::chrono::steady_clock::now();
    run.Signal(SIGTERM);
    const int status = run.Wait(60000);
    return {status, run.ProcessorMs() - before,
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                  signalled)
                .count()};
}

struct CostlyPack
{
    const char* kind;
    // The files replaced (under the pack folder) and what each becomes, made from the
    // pack's own file of that name.
    std::vector<std::string> files;
    std::string (*make)(const std::string& original);
};

void PrintTo(const CostlyPack& pack, std::ostream* out)
{
    *out << pack.kind;
}

std::string PackFolder()
{
    return std::string(BB_BINARY_DIR) + "/Assets/";
}

// A copy of the program's folder with the files replaced; the folder's path.
std::string CostlyCopy(const TempHome& home, const CostlyPack& pack)
{
    const std::string folder = GameFolderCopy(home.Path());
    for (const std::string& file : pack.files)
        WriteFile(folder + "/Assets/" + file, pack.make(ReadFile(PackFolder() + file)));
    return folder;
}

std::unique_ptr<ProgramRun> StartIn(const std::string& folder, const char* more = nullptr)
{
    std::vector<std::string> args{"--keepcwd", "--console", "--nopkg", "--windowed"};
    if (more)
        args.push_back(more);
    return std::make_unique<ProgramRun>(args, folder);
}

// How the game names a file of the pack it refuses.
std::string Named(const std::string& file)
{
    return "Warning: the resource \"" + fs::path(file).filename().string() +
           "\" could not be loaded (";
}

const char* const kGreatWall = "GameOptions = { ballsLeft = 3, gameType = 'Adventure', "
                               "levelName = 'GreatWall' } SwitchToScreen('GameScreen')\n";

const std::vector<std::string> kLevelSounds = {"Sounds/Level/ballAppear.ogg",
                                               "Sounds/Level/paddleAppear.ogg"};

class CostlyFontsAndSounds : public ::testing::TestWithParam<CostlyPack>
{
};

} // namespace

TEST_P(CostlyFontsAndSounds, TheGamePlaysNamesEachFileOnceAndAnswersAStop)
{
    const CostlyPack& pack = GetParam();
    TempHome home;
    const std::string folder = CostlyCopy(home, pack);
    {
        std::unique_ptr<ProgramRun> run = StartIn(folder);
        // The splash loads the pack first.
        ASSERT_TRUE(run->WaitForLogLine("Loading done", 60000))
            << ReadFile(GameLogPath()) << CrashReports();
        ASSERT_TRUE(ReachScreen(*run, kGreatWall, "GameScreen"))
            << run->Errors().substr(0, 4000) << ReadFile(GameLogPath()).substr(0, 20000)
            << CrashReports();
        // The level plays until it has used each file: the game names it as it meets it.
        for (const std::string& file : pack.files)
            EXPECT_TRUE(run->WaitForLogLine(Named(file), 60000)) << file;
        const long long peak = PeakResidentKb(run->GetPid()) * 1024;
        std::printf("%s: peak resident memory %.0f MB\n", pack.kind, peak / 1048576.0);
        EXPECT_LT(peak, kMaxResidentBytes);
        run->Send("AppQuit()\n");
        EXPECT_EQ(0, run->Wait(60000)) << run->Errors() << CrashReports();
        EXPECT_EQ("", CrashReports());
        const std::string log = ReadFile(GameLogPath());
        for (const std::string& file : pack.files) {
            const std::string name = fs::path(file).filename().string();
            const std::string named =
                "Warning: the resource \"" + name + "\" could not be loaded (";
            EXPECT_NE(std::string::npos, log.find(named)) << log.substr(0, 8000);
            EXPECT_EQ(log.find(named), log.rfind(named)) << "named once";
        }
    }
    // A stop while the splash loads the pack, where every sound is decoded and every font
    // opened: the loading answers it. The log of the first run goes, so that only the
    // second run's lines are waited for.
    fs::remove(GameLogPath());
    std::unique_ptr<ProgramRun> run = StartIn(folder);
    ASSERT_TRUE(run->WaitForLogLine("Application::UseWindowedScreen FINISHED.", 60000))
        << ReadFile(GameLogPath());
    const StopAnswer answer = Stop(*run);
    EXPECT_EQ(0, answer.status) << run->Errors() << CrashReports();
    std::printf("%s: SIGTERM answered in %lld ms of processor time (%lld ms of the clock)\n",
                pack.kind, answer.processorMs, answer.wallMs);
    EXPECT_LE(answer.processorMs, kAnswerMs);
    EXPECT_EQ("", CrashReports());
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, CostlyFontsAndSounds,
    ::testing::Values(
        CostlyPack{
            "FontOutOfProportion",
            {"Fonts/DejaVuSans-Bold.ttf"},
            [](const std::string& font) {
                return PatchFont(font, {"unitsPerEm=16", FontField::Field, "head", 18, 2, 16});
            }},
        CostlyPack{"HourOfSilenceOgg", kLevelSounds,
                   [](const std::string&) {
                       return SilentOgg({48000, 2, 3600});
                   }},
        CostlyPack{"DayLongWav", kLevelSounds,
                   [](const std::string&) {
                       return LyingWav({1, 2, 16, 400000});
                   }}),
    [](const ::testing::TestParamInfo<CostlyPack>& info) { return std::string(info.param.kind); });

// Every font of the pack made unusable at a size the game opens (empty; out of proportion
// at every size, or from 28 points up): the start ends in one sentence naming a font, exit 1
// and no crash report; the level check says that sentence as a problem, run to its end.
using UnusableFonts = CostlyFontsAndSounds;

TEST_P(UnusableFonts, TheGameAndTheCheckSayItInOneSentence)
{
    TempHome home;
    std::vector<std::string> fonts;
    for (const auto& entry : fs::directory_iterator(PackFolder() + "Fonts"))
        if (entry.path().extension() == ".ttf")
            fonts.push_back("Fonts/" + entry.path().filename().string());
    ASSERT_FALSE(fonts.empty());
    const std::string folder = CostlyCopy(home, {"EveryFont", fonts, GetParam().make});
    std::unique_ptr<ProgramRun> run = StartIn(folder);
    EXPECT_EQ(1, run->Wait(60000)) << run->Errors();
    const std::string errors = run->Errors();
    const std::string sentence = "No font file of the pack can be used (";
    EXPECT_NE(std::string::npos, errors.find(sentence)) << errors;
    EXPECT_NE(std::string::npos, errors.find("so the game cannot show its texts.\n")) << errors;
    EXPECT_EQ(std::string::npos, errors.find("Assertion")) << errors;
    EXPECT_EQ("", CrashReports());
    const LevelCheckRun check = RunLevelCheck(home.Path(), folder + "/Assets");
    EXPECT_EQ(1, check.status) << check.report << check.errors;
    EXPECT_NE(std::string::npos, check.report.find(sentence)) << check.report;
    EXPECT_NE(std::string::npos, check.report.find(" problem(s), ")) << check.errors;
}

template <std::uint16_t kUnits> std::string UnitsPerEm(const std::string& font)
{
    return PatchFont(font, {"unitsPerEm", FontField::Field, "head", 18, 2, kUnits});
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, UnusableFonts,
    ::testing::Values(CostlyPack{"Empty", {}, [](const std::string&) { return std::string(); }},
                      CostlyPack{"UnitsPerEm16", {}, UnitsPerEm<16>},
                      CostlyPack{"UnitsPerEm512", {}, UnitsPerEm<512>},
                      CostlyPack{"UnitsPerEm560", {}, UnitsPerEm<560>}),
    [](const ::testing::TestParamInfo<CostlyPack>& info) { return std::string(info.param.kind); });

// An archive past what a pack may list, cut short or missing: one sentence naming it, exit 1,
// no crash report, the start's own peak and processor time; the level check says the same.
namespace {

// An archive of empty stored entries of these names (with a zip64 end past 65535 of them).
std::string ZipOfNames(const std::vector<std::string>& names)
{
    std::string local, central, end;
    auto put = [](std::string& to, unsigned long long value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            to += char(i < 8 ? value >> (8 * i) & 0xFF : 0);
    };
    for (const std::string& name : names) {
        put(central, 0x02014b50, 4), put(central, 0x031e, 2), put(central, 10, 2);
        put(central, 0, 20), put(central, name.size(), 2), put(central, 0, 12);
        put(central, local.size(), 4), central += name;
        put(local, 0x04034b50, 4), put(local, 10, 2), put(local, 0, 20);
        put(local, name.size(), 2), put(local, 0, 2), local += name;
    }
    const unsigned long long count = names.size() > 0xFFFF ? 0xFFFF : names.size();
    if (count < names.size()) {
        put(end, 0x06064b50, 4), put(end, 44, 8), put(end, 45, 2), put(end, 45, 2);
        put(end, 0, 8), put(end, names.size(), 8), put(end, names.size(), 8);
        put(end, central.size(), 8), put(end, local.size(), 8), put(end, 0x07064b50, 4);
        put(end, 0, 4), put(end, local.size() + central.size(), 8), put(end, 1, 4);
    }
    put(end, 0x06054b50, 4), put(end, 0, 4), put(end, count, 2), put(end, count, 2);
    put(end, central.size(), 4), put(end, local.size(), 4), put(end, 0, 2);
    return local + central + end;
}

struct UnusableArchive
{
    const char* kind;
    void (*make)(const std::string& archive); // changes the game's archive
    const char* says;                         // what is wrong, as the sentence says it
};

void PrintTo(const UnusableArchive& archive, std::ostream* out)
{
    *out << archive.kind;
}

// What the game, refused at its start, may hold and spend (under the sanitizers).
const long long kRefusalPeakKb = 400 * 1024;
const long long kRefusalMs = 4000;

class UnusableArchives : public ::testing::TestWithParam<UnusableArchive>
{
};

} // namespace

TEST_P(UnusableArchives, TheGameAndTheCheckSayItInOneSentence)
{
    TempHome home;
    const std::string folder = GameFolderCopy(home.Path());
    ASSERT_TRUE(PackGameFolder(folder));
    GetParam().make(folder + "/bumperlux.fun");
    ProgramRun run({"--keepcwd", "--console"}, folder);
    const std::string sentence = "Could not mount the resource package \"bumperlux.fun\": ";
    // The game is ended where an unbounded mount would take more.
    while (!run.WaitForErrorLine(sentence, 100) && run.IsRunning())
        if (run.PeakKb() > kRefusalPeakKb || run.ProcessorMs() > kRefusalMs)
            run.Signal(SIGKILL);
    EXPECT_EQ(1, run.Wait(60000)) << run.Errors();
    std::printf("%s: peak resident %lld MB, %lld ms of processor time\n", GetParam().kind,
                run.PeakKb() / 1024, run.ProcessorMs());
    EXPECT_LE(run.PeakKb(), kRefusalPeakKb);
    EXPECT_LE(run.ProcessorMs(), kRefusalMs);
    EXPECT_EQ("", CrashReports());
    const std::string errors = run.Errors();
    const std::size_t at = errors.find(sentence), from = at + sentence.size();
    ASSERT_NE(std::string::npos, at) << errors;
    EXPECT_EQ(at, errors.rfind(sentence)) << errors;
    const std::string what = errors.substr(from, errors.find('\n', at) - from);
    EXPECT_EQ(0u, what.find(GetParam().says)) << what;
    EXPECT_EQ('.', what.back()) << what;
    const LevelCheckRun check = RunLevelCheck(home.Path(), folder + "/bumperlux.fun");
    EXPECT_GT(check.status, 0) << check.errors;
    EXPECT_NE(std::string::npos, check.errors.find("/bumperlux.fun\": " + what + "\n"))
        << check.errors;
}

// Three names of the longest a zip holds, each a path through 32766 folders.
void DeepNames(const std::string& archive)
{
    std::vector<std::string> names;
    for (const char* top : {"a", "b", "c"})
        for (names.emplace_back(top); names.back().size() < 0xFFFF - 1;)
            names.back() += "/d";
    WriteFile(archive, ZipOfNames(names));
}

void ManyEntries(const std::string& archive)
{
    std::vector<std::string> names;
    for (int i = 0; i < 100000; ++i)
        names.push_back("e/" + std::to_string(i));
    WriteFile(archive, ZipOfNames(names));
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, UnusableArchives,
    ::testing::Values(
        UnusableArchive{"NamesDeepInFolders", DeepNames,
                        "its entry 1 has a name of 65535 bytes, more than the "},
        UnusableArchive{"ManyEntries", ManyEntries, "its directory lists 100000 entries, more "},
        UnusableArchive{"CutShort",
                        [](const std::string& archive) {
                            WriteFile(archive, ReadFile(archive).substr(0, 1 << 20));
                        },
                        "it is damaged or cut short: "},
        UnusableArchive{"Missing", [](const std::string& archive) { fs::remove(archive); },
                        "it does not exist"}),
    [](const ::testing::TestParamInfo<UnusableArchive>& info) {
        return std::string(info.param.kind);
    });

// The pack as a whole at its bounds, each file within its own: every picture at the most
// pixels a picture may have, every sound at the longest a sound decoded whole may last, a
// level of bricks at the largest scale, turned copies of one large picture in both display
// paths, level files that each keep a large table. Under the budget players get for what the
// game holds, the start and a level stay within the budget and a slack, each refusal is
// named once as the pack's size, nothing reaches the crash reporter, a SIGTERM in the level
// is answered within a second of processor time; the level check names the pack's total and
// the level's (for the rows that replace every file, in shares of the files, each a process
// of its own).
namespace {

constexpr long long kBudgetMb = 768;
// What the game holds besides its budget under the sanitizers (its code, libraries, heap and
// the allocator's own, near 300 MB with nothing decoded): five twelfths of the budget, less
// than what any one charge of a row comes to when it is not taken. Without them (the build
// players get, near 80 MB with nothing decoded), a twelfth.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif
constexpr long long kSlackMb = kSanitized ? kBudgetMb * 5 / 12 : kBudgetMb / 12;

struct WholePack
{
    const char* kind;
    const char* levelFile; // the level played and checked, in the pack's Levels
    void (*make)(const std::string& assets);
    const char* config = ""; // more lines of the configuration
    int checkShares = 1;     // the level check's processes: kCheckShares where every file changes
    const char* checkSays = ""; // what the level check says of the files the row makes
    // What neither says: the game held the row's pack files it loaded, and so must the check.
    const char* neitherSays = nullptr;
    // The level check names what the game named as refused or skipped, both over one pack:
    // the played level's file alone, or every level file (the check then builds them all, the
    // played one with what the game holds when it plays it).
    bool checkNamesAsTheGame = false;
    bool checkEveryLevel = false;
    const char* checkOptions = ""; // what the row's configuration says, told the check
    // The peak is taken once the level was drawn for some passes after its serve (what
    // drawing takes: the textures of the hardware path), not as the ball waits.
    bool drawn = false;
};

// The share of the files a row replaces: all of them for the game; for the level check, which
// decodes every file of the pack, one of kCheckShares (the files' places in name order), so
// that each share runs in a process of its own within what two busy cores give it.
constexpr int kCheckShares = 3;
int gShare = 0;
int gShares = 1;

// A level of `count` actors showing the picture turned by 90 degrees, each its own copy.
void TurnedActors(const std::string& assets, const std::string& picture, int count)
{
    std::string actors;
    for (int i = 0; i < count; ++i)
        actors += "{ class = 'Actor', image = '" + picture + "', rotation = 90, position = { " +
                  std::to_string(40 + i % 20 * 24) + ", " + std::to_string(80 + i / 20 * 8) +
                  " } }, ";
    WriteFile(assets + "/Levels/Turned.lua",
              "Levels.Turned = { compiledBricks = { { resource = 'RedBrick', position = { 1, 1 "
              "} } }, levelActors = { " +
                  actors + "} }\n");
}

void TurnedLargePicture(const std::string& assets)
{
    WriteFile(assets + "/Images/HugeTurned.png", EncodePng(2048, 2048));
    TurnedActors(assets, "HugeTurned.png", 50);
}

// Fewer turned copies than the budget holds, each drawn unchanged: the software display path
// makes its display copy of each while the budget has room for it.
void TurnedLargePictureWithRoom(const std::string& assets)
{
    WriteFile(assets + "/Images/HugeTurned.png", EncodePng(2048, 2048));
    TurnedActors(assets, "HugeTurned.png", 36);
}

// A level of 40 actors each showing a picture of its own at the most pixels: drawn, each
// picture takes a texture of the hardware path as large as itself.
void DistinctLargePictures(const std::string& assets)
{
    const std::string png = EncodePng(2048, 2048);
    std::string actors;
    for (int i = 0; i < 40; ++i) {
        const std::string picture = "Huge" + std::to_string(i) + ".png";
        WriteFile(assets + "/Images/" + picture, png);
        actors += "{ class = 'Actor', image = '" + picture + "', position = { " +
                  std::to_string(40 + i % 20 * 24) + ", " + std::to_string(80 + i / 20 * 8) +
                  " } }, ";
    }
    WriteFile(assets + "/Levels/Drawn.lua",
              "Levels.Drawn = { compiledBricks = { { resource = 'RedBrick', position = { 1, 1 } "
              "} }, levelActors = { " +
                  actors + "} }\n");
}

// Level files that each keep 40 distinct strings of a mebibyte: 1.2 GB of Lua heap in all.
void LevelFilesKeepingLargeTables(const std::string& assets)
{
    for (int file = 0; file < 30; ++file) {
        const std::string name = "Heap" + std::to_string(file);
        // Each string ends in the file's name and its index: none is shared.
        WriteFile(assets + "/Levels/" + name + ".lua",
                  "local keep = {}\nLevels." + name + " = { compiledBricks = {}, keep = keep }\n" +
                      "local s = ('x'):rep(1048560)\nfor i = 1, 40 do keep[i] = s .. '" + name +
                      "' .. i end\n");
    }
}

// A Standard MIDI File of format 0 holding `events` notes and their ends, one a tick apart at
// 96 ticks a quarter note, in three bytes each: 999,000 events in 3 MB.
std::string DenseSong(int events)
{
    std::string track = {'\x00', '\x90', '\x3C', '\x40'};
    for (int i = 1; i < events; ++i)
        track += {'\x01', char(0x30 + i / 2 % 24), char(i % 2 ? 0 : 0x40)};
    track += {'\x01', '\xFF', '\x2F', '\x00'};
    return bbtest::SongOfOneTrack(track, 96);
}

// A font file padded with zeros to the size given, which its tables never reach.
std::string PaddedFont(const std::string& font, std::size_t size)
{
    return font + std::string(size > font.size() ? size - font.size() : 0, '\0');
}

void ReplaceEach(const std::string& assets, const std::vector<std::string>& endings,
                 const std::string& bytes)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(assets))
        for (const std::string& ending : endings)
            if (entry.is_regular_file() && entry.path().extension() == ending)
                files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    for (std::size_t place = 0; place < files.size(); ++place)
        if (int(place % gShares) == gShare)
            WriteFile(files[place], bytes);
}

// `count` songs of the most events a song may hold in the pack's music folder (15 MB of events
// each once read), the shipped songs among them: the check's share of them.
void SongsAtTheMostEvents(const std::string& assets, int count)
{
    const std::string song = DenseSong(999000);
    ReplaceEach(assets, {".mid"}, song);
    for (int i = 0; i < count; ++i)
        if (i % gShares == gShare)
            WriteFile(assets + "/Music/Dense" + std::to_string(i) + ".mid", song);
}

// 2.3 GB of events were they all read at once.
void ManySongsAtTheMostEvents(const std::string& assets)
{
    SongsAtTheMostEvents(assets, 150);
}

// Every font file at the most bytes the pack may hold in one (under 64 MiB), read by every
// screen's texts, beside songs that fill what the budget leaves and are let go as it needs.
void FontsAtTheLargest(const std::string& assets)
{
    for (const auto& entry : fs::directory_iterator(assets + "/Fonts"))
        if (entry.path().extension() == ".ttf" && gShare == 0)
            WriteFile(entry.path().string(),
                      PaddedFont(ReadFile(entry.path().string()), 63u << 20));
    SongsAtTheMostEvents(assets, 60);
}

// Waits for a log line while the game's resident memory stays under the bound; false at the
// deadline (timeoutMs of the game's processor time, which a busy machine does not stretch; ten
// times as long by the clock for a game that waits on nothing), when the game ends, or (the
// game then killed) when it passes the bound.
bool WaitHolding(ProgramRun& run, const std::string& line, long long mostKb, int timeoutMs)
{
    const long long from = run.ProcessorMs();
    for (long long waited = 0; run.ProcessorMs() - from < timeoutMs && waited < 10ll * timeoutMs;
         waited += 200) {
        if (run.WaitForLogLine(line, 200))
            return true;
        if (!run.IsRunning() || PeakResidentKb(run.GetPid()) > mostKb) {
            run.Signal(SIGKILL);
            return false;
        }
    }
    return false;
}

// What a line that names a refusal says (the game's log and the check's report put it in
// other words): the level file skipped or the actor left out, and what needed the memory;
// "" for a line that names none.
std::string Refused(const std::string& line)
{
    const std::string budget = "the pack needs more than the budget of ";
    const std::size_t at = line.find(budget), needs = line.find(" needs ", at);
    if (at == std::string::npos || needs == std::string::npos)
        return "";
    const std::size_t from = line.find(": ", at) + 2;
    std::string what = line.substr(from, line.find_first_of(";)", needs) - from);
    const std::size_t actor = line.find("levelActors["), skipped = line.find("level file \"");
    if (actor != std::string::npos)
        what += " by " + line.substr(actor, line.find(']', actor) + 1 - actor);
    else if (skipped != std::string::npos)
        what += " by " + line.substr(skipped + 12, line.find('"', skipped + 12) - skipped - 12);
    else if (line.find(": Lua error: ") != std::string::npos)
        what += " by " + line.substr(0, line.find(':'));
    return what;
}

std::multiset<std::string> RefusalsIn(const std::string& text)
{
    std::multiset<std::string> refused;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!Refused(line).empty())
            refused.insert(Refused(line));
    return refused;
}

class CostlyWholePack : public ::testing::TestWithParam<WholePack>
{
};

} // namespace

TEST_P(CostlyWholePack, TheGameHoldsItsBudgetAndNamesEachRefusalOnce)
{
    const WholePack& pack = GetParam();
    TempHome home;
    const std::string folder = GameFolderCopy(home.Path());
    // A row compared over the played level gives the game and the check one pack: its level
    // file alone, whose Lua heap both hold.
    if (pack.checkNamesAsTheGame && !pack.checkEveryLevel)
        KeepOnlyLevel(folder + "/Assets", pack.levelFile);
    pack.make(folder + "/Assets");
    WriteFile(GameConfigPath(), "LoadConfig {\n    memory_budget_mb = " +
                                    std::to_string(kBudgetMb) + ",\n" + pack.config + "}\n");
    // The sanitizer's quarantine keeps freed memory resident; held small, the resident size
    // is the game's. Its leak check at the exit would scan that memory within the second a
    // stop is given.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string saved = sanitizer ? sanitizer : "";
    setenv("ASAN_OPTIONS", (saved + ":quarantine_size_mb=8:detect_leaks=0").c_str(), 1);
    // No letter waits for a click: the level is built and dropped in, and waits for its serve.
    std::unique_ptr<ProgramRun> run = StartIn(folder, "--skipletter");
    setenv("ASAN_OPTIONS", saved.c_str(), 1);
    const long long mostKb = (kBudgetMb + kSlackMb) * 1024;
    ASSERT_TRUE(WaitHolding(*run, "Loading done", mostKb, 120000)) << CrashReports();
    const std::string level = fs::path(pack.levelFile).stem().string();
    run->Send("GameOptions = { ballsLeft = 3, gameType = 'Adventure', levelName = '" + level +
              "' } SwitchToScreen('GameScreen')\n");
    const std::vector<std::string> serve = {"GameScreen WaitForSpawn", "GameScreen SpawnBall",
                                            "GameScreen Playing"};
    const std::string state = AskStateUntil(*run, serve);
    ASSERT_NE(serve.end(), std::find(serve.begin(), serve.end(), state)) << state << CrashReports();
    // The check builds a level up to its ball waiting for the serve, and so does the game here.
    ASSERT_TRUE(WaitHolding(*run, "The ball waits for its serve", mostKb, 60000)) << CrashReports();
    for (int pass = 0; pass < (pack.drawn ? 20 : 0); ++pass)
        AskStateUntil(*run, {"GameScreen"});
    const long long peakKb = PeakResidentKb(run->GetPid());
    // In play the loop answers the stop at its next pass; what follows (the quit-time saves,
    // letting go of the budget's worth of pictures, sounds and Lua heap under the sanitizers)
    // grows with what the row holds, and is bounded only by the exit itself.
    const long long before = run->ProcessorMs();
    run->Signal(SIGTERM);
    EXPECT_TRUE(run->WaitForLogLine("SIGTERM received: the game ends.", 60000));
    const long long answeredMs = run->ProcessorMs() - before;
    EXPECT_EQ(0, run->Wait(120000)) << run->Errors() << CrashReports();
    EXPECT_LE(answeredMs, kAnswerMs);
    EXPECT_LT(peakKb, mostKb);
    EXPECT_EQ("", CrashReports());

    // Each refusal is a line of its own, said once, as the pack's size.
    std::set<std::string> refusals;
    std::istringstream log(ReadFile(GameLogPath()));
    for (std::string line; std::getline(log, line);) {
        if (line.find("needs more than the budget of " + std::to_string(kBudgetMb) + " MB") !=
            std::string::npos) {
            EXPECT_TRUE(refusals.insert(line).second) << line;
            EXPECT_EQ(std::string::npos, line.find("needs 0.0 MB")) << line;
            // Only a file the row made is skipped, for what it keeps: never a shipped level
            // for what earlier files left behind.
            if (line.find("was skipped") != std::string::npos) {
                EXPECT_NE(std::string::npos, line.find("level file \"Heap")) << line;
            }
        }
    }
    if (pack.neitherSays) {
        EXPECT_EQ(std::string::npos, ReadFile(GameLogPath()).find(pack.neitherSays));
    }
    EXPECT_EQ(std::string::npos, ReadFile(GameLogPath()).find("Out of memory"));

    std::printf("%s: peak resident %lld MB, %zu refusal(s) named, SIGTERM answered in %lld ms of "
                "processor time\n",
                pack.kind, peakKb / 1024, refusals.size(), answeredMs);
    if (pack.checkNamesAsTheGame) {
        const std::string gameLog = ReadFile(GameLogPath());
        const std::multiset<std::string> named = RefusalsIn(gameLog);
        const LevelCheckRun check =
            RunLevelCheck(home.Path(), folder + "/Assets",
                          "--budget " + std::to_string(kBudgetMb) + pack.checkOptions);
        const std::multiset<std::string> checked = RefusalsIn(check.report);
        EXPECT_NE(-1, check.status) << check.errors;

        std::vector<std::string> gameOnly, checkOnly;
        std::set_difference(named.begin(), named.end(), checked.begin(), checked.end(),
                            std::back_inserter(gameOnly));
        std::set_difference(checked.begin(), checked.end(), named.begin(), named.end(),
                            std::back_inserter(checkOnly));
        // What the game's log, then the check's report, say of each thing one side alone named.
        std::vector<std::string> oneSided = gameOnly;
        oneSided.insert(oneSided.end(), checkOnly.begin(), checkOnly.end());
        std::string said;
        for (const std::string* text : {&gameLog, &check.report})
            for (const std::string& one : oneSided) {
                std::istringstream lines(*text);
                for (std::string line; std::getline(lines, line);)
                    if (line.find(one.substr(one.rfind(" by ") + 4)) != std::string::npos)
                        said += "\n  " + line;
            }
        // Both hold the same things at every refusal (the program's own Lua heap is set
        // against neither), so each names exactly what the other does, to the byte's edge.
        std::printf("%s: %zu refusal(s) named by one side alone\n", pack.kind, oneSided.size());
        EXPECT_TRUE(oneSided.empty()) << "named by the game alone, then by the check alone; "
                                         "what each said of them:"
                                      << said;
    }
}

// The level check over the row's pack, in kCheckShares processes, each with its share of the
// files at the bound.
static void CheckShare(const WholePack& pack, int share)
{
    if (share >= pack.checkShares)
        return; // a pack of a few files is checked whole, by the first share
    TempHome home;
    const std::string folder = GameFolderCopy(home.Path());
    if (!pack.checkEveryLevel)
        KeepOnlyLevel(folder + "/Assets", pack.levelFile);
    gShare = share;
    gShares = pack.checkShares;
    pack.make(folder + "/Assets");
    gShare = 0;
    gShares = 1;
    const std::string level = fs::path(pack.levelFile).stem().string();
    const LevelCheckRun check =
        RunLevelCheck(home.Path(), folder + "/Assets",
                      "--budget " + std::to_string(kBudgetMb) + pack.checkOptions);
    EXPECT_NE(-1, check.status) << check.errors;
    // The check holds what it checks within the budget it reports against.
    std::printf("%s share %d: the check's peak resident %lld MB\n", pack.kind, share + 1,
                check.peakKb / 1024);
    EXPECT_LT(check.peakKb, (kBudgetMb + kSlackMb) * 1024);
    for (const std::string& named :
         {"budget: level \"" + level + "\" holds at most",
          std::string("budget: the pack's pictures and sounds take"),
          std::string("budget: the data scripts' Lua heap takes"), std::string(pack.checkSays)})
        EXPECT_NE(std::string::npos, check.report.find(named)) << check.report.substr(0, 4000);
    if (pack.neitherSays) {
        EXPECT_EQ(std::string::npos, check.report.find(pack.neitherSays)) << check.report;
    }
    std::istringstream lines(check.report);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("budget: ", 0) == 0)
            std::printf("%s share %d: %s\n", pack.kind, share + 1, line.c_str());
}

TEST_P(CostlyWholePack, TheCheckNamesThePacksTotalAndTheLevelsShare1)
{
    CheckShare(GetParam(), 0);
}

TEST_P(CostlyWholePack, TheCheckNamesThePacksTotalAndTheLevelsShare2)
{
    CheckShare(GetParam(), 1);
}

TEST_P(CostlyWholePack, TheCheckNamesThePacksTotalAndTheLevelsShare3)
{
    CheckShare(GetParam(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    AtTheBounds, CostlyWholePack,
    ::testing::Values(
        WholePack{"EveryPictureAtTheMostPixels", "GreatWall.lua",
                  [](const std::string& assets) {
                      ReplaceEach(assets, {".png", ".jpg", ".bmp"}, EncodePng(2048, 2048));
                  },
                  "", kCheckShares, "the game lets go of what it does not use", nullptr, true},
        WholePack{"EverySoundAtTheLongest", "GreatWall.lua",
                  [](const std::string& assets) {
                      ReplaceEach(assets, {".ogg", ".wav"}, SilentOgg({48000, 2, 179}));
                  },
                  "", kCheckShares, "", nullptr, true},
        WholePack{"BricksAtTheLargestScale", "Scaled.lua",
                  [](const std::string& assets) {
                      std::string bricks;
                      for (int i = 0; i < 20; ++i)
                          bricks += "{ resource = 'RedBrick', polyScale = 64, position = { " +
                                    std::to_string(1 + i % 5 * 4) + ", " +
                                    std::to_string(1 + i / 5 * 3) + " } }, ";
                      WriteFile(assets + "/Levels/Scaled.lua",
                                "Levels.Scaled = { compiledBricks = { " + bricks + "} }\n");
                  },
                  "", 1, "", nullptr, true},
        WholePack{"TurnedCopiesOfOneLargePicture", "Turned.lua", TurnedLargePicture, "", 1, "",
                  "could not be loaded", true, true},
        WholePack{"DistinctLargePicturesDrawn", "Drawn.lua", DistinctLargePictures, "", 1, "",
                  nullptr, false, false, "", true},
        // The game names none of these: the check's shares each hold their third and say so.
        WholePack{"EverySongAtTheMostEvents", "GreatWall.lua", ManySongsAtTheMostEvents, "",
                  kCheckShares},
        WholePack{"EveryFontAtTheLargest", "GreatWall.lua", FontsAtTheLargest, "", kCheckShares},
        WholePack{"TurnedCopiesWithoutAcceleration", "Turned.lua", TurnedLargePictureWithRoom,
                  "    use_3d_acceleration = false,\n", 1, "", nullptr, true, false, " --no-3d"},
        WholePack{"LevelFilesKeepingLargeTables", "GreatWall.lua", LevelFilesKeepingLargeTables, "",
                  1, "the Lua heap of the data scripts needs", nullptr, true, true}),
    [](const ::testing::TestParamInfo<WholePack>& info) { return std::string(info.param.kind); });
