#include "LevelCheck.h"

#include "FontSizes.h"
#include "app/ArcadeApp.h"
#include "core/Class.h"
#include "core/ClassManager.h"
#include "core/ClosestName.h"
#include "core/DataReport.h"
#include "core/Exception.h"
#include "core/MemoryBudget.h"
#include "core/ObjectBoundary.h"
#include "core/Random.h"
#include "core/StopSignal.h"
#include "core/TableOrder.h"
#include "core/WorkMeter.h"
#include "display/Font.h"
#include "display/Image.h"
#include "field/Ball.h"
#include "field/Brick.h"
#include "field/FieldBounds.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/GameProgress.h"
#include "logic/Level.h"
#include "logic/LevelKeyCheck.h"
#include "logic/LevelManager.h"
#include "logic/LevelPlace.h"
#include "lua/LuaHeapBudget.h"
#include "lua/MakoLuaState.h"
#include "resources/ResourceInfo.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceType.h"
#include "screens/ArcadeGameScreen.h"
#include "screens/ArcadeSplashScreen.h"
#include "screens/Screen.h"
#include "screens/ScreenManager.h"
#include "sound/Sound.h"

#include "CheckHost.h"
#include "LevelCheckShared.h"
#include "SongCheck.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>

using LuaPlus::LuaObject;
using LuaPlus::LuaTableIterator;

namespace levelcheck {

namespace {

// Counts the budget's peak afresh for the next level or the pack's pass. What earlier work left
// loaded and nothing uses is let go first when it fills half the budget; otherwise it stays, as
// the game keeps what it cached, and a level's most counts it too.
void StartBudgetCount()
{
    // A sound a level played plays on (the check's audio never drains): stopped, nothing
    // uses it.
    BASS_Stop();
    BASS_Start();
    // What the builds before left in the Lua heap is the check's garbage, not what the game
    // holds when it starts a level.
    lua_gc(GetGlobalLuaState()->GetCState(), LUA_GCCOLLECT, 0);
    ResourceManager* resources = GetResourceManager();
    if (resources && MemoryBudget::GetHeld() >= MemoryBudget::GetLimit() / 2)
        resources->ReleaseUnused(LLONG_MAX);
    MemoryBudget::ResetPeak();
}

std::string BudgetLine(const std::string& what, long long bytes, const char* how = " decoded")
{
    char line[400];
    std::snprintf(line, sizeof line, "%s %.1f MB%s, of the budget of %lld MB", what.c_str(),
                  static_cast<double>(bytes) / MemoryBudget::kMegabyte, how,
                  MemoryBudget::GetLimit() / MemoryBudget::kMegabyte);
    return line;
}

// How long a level may take from its loading to the waiting serve (passes of 32 ms).
const int kPassesToServe = 900;

} // namespace

std::string Problem::ToString() const
{
    std::ostringstream out;
    out << file << ": ";
    if (!level.empty())
        out << level << ": ";
    if (row > 0)
        out << "row " << row << ", column " << column << ": ";
    if (warning)
        out << "warning: ";
    out << text;
    return OneLineText(out.str());
}

const std::vector<std::string>& LevelMusicParts()
{
    static const std::vector<std::string> parts = {
        "GetReady", "Letter", "Play1", "Play2",  "Play3",     "Play4",         "Play5",   "Play6",
        "Play7",    "Play8",  "Play9", "Play10", "BeatLevel", "LevelComplete", "GameOver"};
    return parts;
}

std::vector<LevelSource> ReadPackLevels()
{
    std::vector<LevelSource> sources;
    for (const std::string& file : LevelManager::GetLevelFileNames()) {
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".lua") != 0)
            continue;
        LevelSource source(file, "");
        LevelManager::ReadLevelFile(file, source.text, source.error);
        sources.push_back(std::move(source));
    }
    std::sort(sources.begin(), sources.end(),
              [](const LevelSource& a, const LevelSource& b) { return a.file < b.file; });
    return sources;
}

// ---- Running the files -----------------------------------------------------------------

LevelCheck::LevelCheck()
{
    m_Previous = DataReport::SetListener([this](const DataIssue& issue) { Hear(issue); });
}

LevelCheck::~LevelCheck()
{
    DataReport::SetListener(std::move(m_Previous));
}

void LevelCheck::Hear(const DataIssue& issue)
{
    if (m_Previous)
        m_Previous(issue);
    // A damaged file is said once: with a level that names it (ReportDamaged), else as the
    // game says it, once the levels are checked.
    if (!issue.resource.empty()) {
        m_HeardDamaged.emplace(issue.resource, issue.ToString());
        return;
    }
    // What concerns the pack's own files, or is said before any level file, is the pack's.
    const std::string file = m_File;
    if (issue.ofPack || m_File.empty())
        m_File = "pack";
    const LevelPlace* at = issue.ofPack ? nullptr : LevelPlace::Of(issue);
    if (at) {
        // The line names the entry or the cell of the level the problem is at; at the level's
        // own place, where neither names it, the object it belongs to (a power-up of a brick,
        // of the level's lists) as the game's log does.
        std::string text;
        if (!at->GetWhere().empty())
            text = at->GetWhere() + ": ";
        else if (at->GetRow() == 0 && !issue.subject.empty())
            text = issue.subject + ": ";
        Report(at->GetLevel(), text + issue.text, at->GetRow(), at->GetColumn(), issue.warning);
    } else
        Report("", issue.ToString(), 0, 0, issue.warning);
    m_File = file;
}

bool LevelCheck::Run(const std::vector<LevelSource>& sources, const FrameSink& frames)
{
    m_LevelFiles.clear();
    // The controller finds levels through the level manager, as in the game.
    std::unique_ptr<LevelManager> manager;
    if (!LevelManager::Exists())
        manager = std::make_unique<LevelManager>();
    // What the game made before its first level lives through the check, as through the
    // game's session: its screen manager (the overlay and its window buttons, whose pictures
    // the game holds while it runs, hidden or shown), then its screens.
    std::unique_ptr<ScreenManager> screenManager;
    if (!ScreenManager::GetInstance() && !StopSignal::IsRequested()) {
        m_File = "pack";
        // The window's icon, which the game loads as it makes its window and keeps cached.
        std::string unused;
        ArcadeApp::NewIconImage(ArcadeApp::kIconResourceId, unused);
        std::string why;
        if (!ObjectBoundary::Contain([&] { screenManager = std::make_unique<ScreenManager>(); },
                                     &why))
            Report("", "the game's screen manager cannot be made: " + why);
        m_File.clear();
    }
    std::vector<std::unique_ptr<Screen>> screens = MakeTheGamesScreens();
    // The screen manager the check made holds the screens, as the game's does: each level is
    // played on the game's own game screen, switched to as the game switches to it.
    if (screenManager) {
        for (std::unique_ptr<Screen>& screen : screens)
            screenManager->AddScreen(screen.release());
        screens.clear();
    }
    // The pack's data begins here, as on the game's splash: what the Lua heap holds before is
    // the program's own. The splash's song plays while it runs the level files and caches.
    LuaHeapBudget::TakeAsProgramsOwn();
    if (!StopSignal::IsRequested())
        ArcadeSplashScreen::PlayLoadingSong();
    LoadSources(sources);
    CacheAsTheSplash();
    // A file's levels one after the other: each built as the game builds it, in a session
    // and under a meter of its own, so the check passes what the game plays and names what
    // it refuses; then the check's own look at the tables of those the game did not leave
    // out for their work, in one session (a table its levels share is checked once, and
    // what is said about the file is capped).
    std::map<std::string, std::vector<std::string>> levelsOfFile;
    for (const auto& [name, file] : m_LevelFiles)
        levelsOfFile[file].push_back(name);
    for (const auto& [file, names] : levelsOfFile) {
        m_File = file;
        std::vector<std::string> built;
        for (const std::string& name : names) {
            if (StopSignal::IsRequested() || !HoldsTheLimit(name))
                continue;
            StartBudgetCount();
            const bool kept = BuildLevel(name, frames);
            m_BudgetLines.push_back(BudgetLine(
                "level \"" + ShortenedText(name) + "\" holds at most", MemoryBudget::GetPeak()));
            if (kept)
                built.push_back(name);
        }
        LevelKeyCheck::Session session;
        for (const std::string& name : built)
            if (!StopSignal::IsRequested())
                CheckTable(name);
    }
    ReportUnlisted();
    if (StopSignal::IsRequested()) {
        m_File = "levelcheck";
        Report("", std::string("stopped by ") + StopSignal::GetName() +
                       "; the levels after this point were not checked");
        return false;
    }
    CheckPackFiles();
    m_File = "pack";
    for (const auto& [resource, line] : m_HeardDamaged)
        if (!m_ReportedDamaged.count(resource))
            Report("", line, 0, 0, true);
    m_HeardDamaged.clear();
    CheckOrder();
    ReportUnlisted();
    m_File.clear();
    {
        // What the screens let go of on their way out is deleted while a host lives.
        CheckHost host;
        screens.clear();
        screenManager.reset();
    }
    return CountErrors() == 0;
}

std::vector<std::unique_ptr<Screen>> LevelCheck::MakeTheGamesScreens()
{
    std::vector<std::unique_ptr<Screen>> screens;
    if (StopSignal::IsRequested())
        return screens;
    // What the game says of a file its screens use is the pack's.
    m_File = "pack";
    std::string why;
    if (!ObjectBoundary::Contain([&] { screens = ArcadeApp::MakeScreens(); }, &why))
        Report("", "the game's screens cannot be made: " + why);
    else {
        // The first screen the game shows is drawn, and takes its textures as the game's
        // screen does.
        CheckHost host(screens.front().get());
        host.Draw();
    }
    m_File.clear();
    return screens;
}

void LevelCheck::CacheAsTheSplash()
{
    ResourceManager* resources = GetResourceManager();
    if (!resources || StopSignal::IsRequested())
        return;
    // What the game says of a file as it caches it is the pack's.
    m_File = "pack";
    resources->StartCaching();
    while (resources->CacheNext() && !StopSignal::IsRequested()) {
    }
    if (!StopSignal::IsRequested())
        ArcadeSplashScreen::EndLoading(true);
    m_File.clear();
    // What the data scripts keep once the level files ran, as the game holds it from the
    // splash on: the check's own work after this is the program's, not the pack's.
    lua_gc(GetGlobalLuaState()->GetCState(), LUA_GCCOLLECT, 0);
    m_DataScriptsHeap = LuaHeapBudget::GetHeld();
}

void LevelCheck::ReportUnlisted()
{
    for (const auto& [file, count] : m_Unlisted)
        m_Problems.push_back(
            {file, "", 0, 0, std::to_string(count) + " more problem(s) not listed", false});
    m_Unlisted.clear();
}

int LevelCheck::CountErrors() const
{
    return int(std::count_if(m_Problems.begin(), m_Problems.end(),
                             [](const Problem& p) { return !p.warning; }));
}

void LevelCheck::Report(const std::string& level, const std::string& text, int row, int column,
                        bool warning)
{
    // A slip met again (each build of the level reads it anew) is reported once. Its line is
    // one line (Problem::ToString folds it).
    Problem problem{m_File, ShortenedText(level, kLongestName), row,
                    column, ShortenedText(text, kLongestText),  warning};
    const std::string line = problem.ToString();
    if (!m_Reported.insert(line).second)
        return;
    // However a file is made, a few hundred lines say what is wrong with it, and however
    // many files there are, the report holds a few MiB.
    if (++m_LinesOfFile[m_File] > kLinesPerFile || m_ReportBytes + line.size() > kReportBytes) {
        ++m_Unlisted[m_File];
        return;
    }
    m_ReportBytes += line.size() + 1;
    m_Problems.push_back(std::move(problem));
}

void LevelCheck::ReportUnlessSaid(const std::string& level, const std::string& text,
                                  const std::string& said, const std::string& addition, int row,
                                  int column)
{
    const std::string shown = ShortenedText(level, kLongestName);
    for (Problem& problem : m_Problems)
        if (problem.file == m_File && problem.level == shown && problem.row == row &&
            problem.column == column && problem.text.find(said) != std::string::npos) {
            if (problem.text.find(addition) == std::string::npos)
                problem.text = ShortenedText(problem.text + addition, kLongestText);
            return;
        }
    Report(level, text + addition, row, column);
}

void LevelCheck::LoadSources(const std::vector<LevelSource>& sources)
{
    MakoLuaState::LoadString(GetGlobalLuaState(), "ClearLevels()");
    for (const LevelSource& source : sources)
        if (!StopSignal::IsRequested())
            RunSource(source);
}

void LevelCheck::RunSource(const LevelSource& source)
{
    m_File = source.file;
    if (!source.error.empty()) {
        Report("", "the file could not be read: " + source.error);
        return;
    }
    DataReport::Cap cap;
    std::set<std::string> before;
    for (LuaTableIterator it(Globals()["Levels"]); it; it.Next())
        if (it.GetKey().IsString())
            before.insert(it.GetKey().GetString());

    // The game runs a level file through this one runner: one that never ends, or reaches
    // for what a level file may not have, is named here.
    std::string error;
    try {
        LevelManager::RunLevelText(GetGlobalLuaState(), source.text, "@" + source.file, error);
    } catch (const Exception& e) {
        error = e.GetMessage();
    }

    for (LuaTableIterator it(Globals()["Levels"]); it; it.Next()) {
        // A level is found by its name: one under a key of another type is never played.
        if (it.GetKey().Type() != LUA_TSTRING) {
            Report("", "Levels[" + DataKeyText(it.GetKey()) +
                           "]: a level is named by a string; the entry is not checked");
            continue;
        }
        const std::string name = it.GetKey().GetString();
        if (before.count(name))
            continue;
        m_LevelFiles[name] = source.file;
    }
    // A level this file dropped, its own or an earlier file's, is no longer there to check.
    const LuaObject levels = Globals()["Levels"];
    for (auto it = m_LevelFiles.begin(); it != m_LevelFiles.end();)
        it = levels[it->first.c_str()].IsNil() ? m_LevelFiles.erase(it) : std::next(it);
    if (error.empty())
        return;

    ReportRunError(error);
}

namespace {

// Reads a whole number at `at` of text into value and moves past it; false when there is
// none there.
bool ReadNumber(const std::string& text, std::size_t& at, int& value)
{
    const std::size_t start = at;
    long long number = 0;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 9)
        number = number * 10 + (text[at++] - '0');
    value = int(number);
    return at > start;
}

// Moves past `word` at `at` of text; false (at unchanged) when the text does not go on so.
bool Skip(const std::string& text, std::size_t& at, const char* word)
{
    const std::size_t length = std::strlen(word);
    if (text.compare(at, length, word) != 0)
        return false;
    at += length;
    return true;
}

} // namespace

// The brick compiler's errors name the level, the row and the cell column:
//   Level "<name>", row <r>, column <c> (character <n>): <what>
//   Level "<name>", row <r>: <what>
//   Level "<name>": <what>
// and Lua's name the chunk and the line ("<chunk>:<line>: <what>"), each on one line (an
// error of several lines is given whole, its line ends folded). Read left to right in one
// pass, so an error text of any length costs its length.
void LevelCheck::ReportRunError(const std::string& error)
{
    std::size_t at = 0;
    if (Skip(error, at, "Level \"")) {
        const std::size_t close = error.find('"', at);
        if (close != std::string::npos && error.find('\n', close) == std::string::npos) {
            const std::string level = error.substr(at, close - at);
            at = close + 1;
            int row = 0, column = 0, character = 0;
            std::size_t next = at;
            if (Skip(error, next, ", row ") && ReadNumber(error, next, row)) {
                std::size_t cell = next;
                if (Skip(error, cell, ", column ") && ReadNumber(error, cell, column) &&
                    Skip(error, cell, " (character ") && ReadNumber(error, cell, character) &&
                    Skip(error, cell, "): ")) {
                    Report(level, "brick text: " + error.substr(cell), row, column);
                    return;
                }
                if (Skip(error, next, ": ")) {
                    Report(level,
                           "brick text, row " + std::to_string(row) + ": " + error.substr(next));
                    return;
                }
            }
            if (Skip(error, at, ": ")) {
                Report(level, "brick text: " + error.substr(at));
                return;
            }
        }
    }
    // "<chunk>:<line>: <what>" where the chunk is the file itself: a line of another chunk
    // (the brick compiler's, a script's) is no line of the file, and is given as Lua says it.
    std::size_t next = 0;
    int line = 0;
    if (Skip(error, next, (m_File + ":").c_str()) && ReadNumber(error, next, line) &&
        Skip(error, next, ": ") && error.find('\n', next) == std::string::npos) {
        Report("", "line " + std::to_string(line) + ": Lua error: " + error.substr(next));
        return;
    }
    Report("", "Lua error: " + error);
}

void LevelCheck::ReportDamaged(const std::string& level, const std::string& what,
                               const std::string& resource)
{
    ResourceManager* resources = GetResourceManager();
    if (!resources || !resources->FindInfo(resource, true))
        return;
    try {
        resources->Acquire(resource);
    } catch (const ResourceLoadError&) {
        // Recorded as damaged by the load; reported below.
    }
    const auto damaged = resources->GetDamaged().find(resource);
    if (damaged == resources->GetDamaged().end())
        return;
    // Said here, with the level: what the game said of the file is not said again.
    m_ReportedDamaged.insert(resource);
    Report(level, what + " " + Quoted(resource) + " cannot be loaded: " + damaged->second);
}

void LevelCheck::CheckPackFiles()
{
    ResourceManager* resources = GetResourceManager();
    if (!resources)
        return;
    // Every file a loader accepts, as the splash screen caches them, and what levels load
    // only when they start (the on-demand backgrounds), every sound decoded as the game
    // decodes it; every font file at every size the game's fonts use, as the screens' texts
    // open and draw them (FontSizes). What the game says of each is heard (Hear) as the pack's.
    m_File = "pack";
    StartBudgetCount();
    resources->ReleaseUnused(LLONG_MAX);
    // What the levels left loaded and in use counts as held already; every other file is
    // charged once.
    // The data scripts' Lua heap is held too, but is no picture or sound: it has its own line.
    const long long charged =
        MemoryBudget::GetCharged() - (MemoryBudget::GetHeld() - LuaHeapBudget::GetHeld());
    // The pass decodes each file beside what the game's screens and the levels hold, which
    // the game never does: it loads only what it uses, and lets go of what it does not. So
    // that the pass names no refusal the game would not make, the budget gives it room for any
    // one file the whole budget could hold; the pack's total counts every file. What the pass
    // checked, and what earlier work left that nothing uses, is let go of as it goes, so the
    // check holds what the game's screens hold and one file at a time.
    struct WiderLimit
    {
        const long long limit = MemoryBudget::GetLimit();
        WiderLimit() { MemoryBudget::SetLimit(limit + MemoryBudget::GetHeld()); }
        ~WiderLimit() { MemoryBudget::SetLimit(limit); }
    };
    {
        const WiderLimit wider;
        resources->StartCaching(true);
        while (resources->CacheNext() && !StopSignal::IsRequested())
            resources->ReleaseUnused(LLONG_MAX);
    }
    // Every file decoded once: what the pack would hold were all of it loaded at once.
    const long long pack = MemoryBudget::GetCharged() - charged;
    m_BudgetLines.push_back(BudgetLine("the pack's pictures and sounds take", pack));
    m_BudgetLines.push_back(BudgetLine("the data scripts' Lua heap takes", m_DataScriptsHeap,
                                       " once the level files ran"));
    if (pack > MemoryBudget::GetLimit())
        Report("",
               BudgetLine("the pack's pictures and sounds take", pack) +
                   ": the game lets go of what it does not use and loads it again when asked",
               0, 0, true);
    const std::string unusable = OpenFontsAtUsedSizes();
    if (!unusable.empty())
        Report("", "the game cannot start: " + unusable);
    CheckSongs();
}

namespace {

// Whether a ball is on the field (waiting on its paddle, waiting in the circle it appears
// in until the player serves it, or served) or play has begun.
bool CameToServe(ArcadeGameLogic* logic)
{
    if (logic->GetCurrentState() && logic->GetStateName() == "Playing")
        return true;
    for (Actor* actor : logic->GetField().GetBalls().GetMembers())
        if (dynamic_cast<Ball*>(actor))
            return true;
    return !logic->GetField().GetBallSpawnAnimations().GetMembers().empty();
}

// The words the game's meter ends a level's build with when it ran out ("level "X" needs
// more than 1000000 steps of work").
std::string SpentWords()
{
    return "needs more than " + std::to_string(WorkMeter::kDefaultUnits) + " steps of work";
}

// Whether a ball stands on the field or is on its way there (a serve's appearing ball).
bool HasBall(ArcadeGameLogic* logic)
{
    for (Actor* actor : logic->GetField().GetBalls().GetMembers())
        if (dynamic_cast<Ball*>(actor) && !actor->IsDead())
            return true;
    for (Actor* actor : logic->GetField().GetBallSpawnAnimations().GetMembers())
        if (!actor->IsDead())
            return true;
    return false;
}

} // namespace

bool LevelCheck::BuildLevel(const std::string& name, const FrameSink& frames)
{
    LuaObject options;
    options.AssignNewTable(GetGlobalLuaState());
    options.SetString("gameType", "Levels");
    options.SetString("levelName", name.c_str());
    options.SetInteger("ballsLeft", 3);
    Globals().SetObject("GameOptions", options);

    // The same frame every run: the field's random choices start from one seed.
    MakoSrand(7);
    // The level is played where the game plays it: on the game's screen, switched to as the
    // game switches (which lets go of the textures drawn before), the controller made by the
    // screen, the level's background in place of the screen's own.
    ScreenManager* manager = ScreenManager::GetInstance();
    auto* screen =
        manager ? dynamic_cast<ArcadeGameScreen*>(manager->GetScreen("GameScreen")) : nullptr;
    if (!screen) {
        Report(name, "not built: the game has no game screen to play it on");
        return true;
    }
    std::string failure;
    // Whether the game's meter of the build ran out: the game leaves the level out for its
    // work, and the check looks no further.
    bool spent = false;
    CheckHost host(screen);
    try {
        manager->SwitchToScreen(screen);
        host.Step(); // the switch delivered: the screen begins the game
        ArcadeGameLogic* logic = screen->GetGameLogic();
        if (!logic)
            throw std::runtime_error("the game screen made no controller");
        int passes = 0;
        while (logic->GetLevel() && !CameToServe(logic) && passes < kPassesToServe &&
               !StopSignal::IsRequested()) {
            host.Step();
            ++passes;
        }
        if (!logic->GetLevel()) {
            const LuaObject reason = logic->GetScriptField("levelFailure");
            spent = reason.IsString() &&
                    std::string(reason.GetString()).find(SpentWords()) != std::string::npos;
            failure = reason.IsString() ? "the build throws: " + std::string(reason.GetString())
                                        : "the controller could not load the level";
        } else if (!CameToServe(logic)) {
            failure = "the level did not come to the serve in " + std::to_string(passes) +
                      " passes (state " +
                      (logic->GetCurrentState() ? logic->GetStateName() : "none") + ")";
        } else {
            host.Step(); // the frame with the waiting ball drawn
            // The game serves on a paddle in play when a start names none: a level that
            // still comes to play without a ball cannot be played.
            if (!HasBall(logic))
                Report(name, "no ball is served: the level would play without a ball");
            // The game's own rule of victory, asked before anything is played.
            if (logic->GetLevel()->IsVictory(logic))
                Report(name, "no required brick and no other goal: the level is won at once", 0, 0,
                       true);
            if (frames)
                frames(name, host.GetCanvas());
        }
    } catch (const Exception& e) {
        // Whatever the game's build raises is the level's problem here, the program's own
        // mistakes too: the game would hand those to its crash reporter, and the check names
        // the level that brings them.
        failure = "the build throws: " + e.GetMessage();
    } catch (const std::exception& e) {
        failure = std::string("the build throws: ") + e.what();
    }
    // The game screen left as the game leaves it: it ends its game, and what it kills on its
    // way out is deleted while the host lives.
    host.SetRoot(nullptr);
    try {
        manager->SwitchToScreen(nullptr);
        host.Step();
    } catch (const std::exception& e) {
        failure += std::string(failure.empty() ? "" : "; ") + "ending the game throws: " + e.what();
    }
    if (!failure.empty())
        Report(name, failure);
    return !spent;
}

// ---- The episode order -----------------------------------------------------------------

std::vector<std::string> LevelCheck::GetLevelsInOrder() const
{
    std::vector<std::string> names;
    std::set<std::string> placed;
    const LuaObject order = Globals()["Config"]["LevelOrder"];
    for (int e = 1; order.IsTable() && order[e].IsTable(); ++e)
        for (int i = 1; order[e][i].IsString(); ++i) {
            const std::string name = order[e][i].GetString();
            if (m_LevelFiles.count(name) && placed.insert(name).second)
                names.push_back(name);
        }
    for (const auto& entry : m_LevelFiles)
        if (placed.insert(entry.first).second)
            names.push_back(entry.first);
    return names;
}

void LevelCheck::CheckOrder()
{
    const LuaObject order = Globals()["Config"]["LevelOrder"];
    std::set<std::string> listed;
    m_File = "LevelOrder";
    if (!order.IsTable()) {
        Report("", "Config.LevelOrder is not a table");
        return;
    }
    for (int e = 1; e <= 13; ++e) {
        const LuaObject episode = order[e];
        for (int i = 1; episode.IsTable() && episode[i].IsString(); ++i) {
            const std::string name = episode[i].GetString();
            if (name == "Blank")
                continue;
            listed.insert(name);
            // The map's episodes (the lab's experiments have a screen of their own).
            if (i > GameProgress::kMostLevelsShown && e <= GameProgress::EpisodeCount())
                Report(name, "episode " + std::to_string(e) + ", level " + std::to_string(i) +
                                 ": the map lists at most " +
                                 std::to_string(GameProgress::kMostLevelsShown) +
                                 " levels of an episode");
            if (!m_LevelFiles.count(name))
                Report(name, "episode " + std::to_string(e) + ", level " + std::to_string(i) +
                                 " names a level that no file defines");
        }
    }
    for (const auto& [name, file] : m_LevelFiles) {
        if (listed.count(name))
            continue;
        m_File = file;
        Report(name, "LevelOrder does not list the level", 0, 0, true);
    }
}

} // namespace levelcheck
