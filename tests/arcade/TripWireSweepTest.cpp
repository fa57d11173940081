// The trip-wire sweep of level files (TripWireSweep.h says what the sweep is): every key of
// a level's own table and of its entries, and every property of every class a level may
// build, holds every hostile value as data.
#include "TripWireSweep.h"

#include "autoplay/AutoPlayer.h"
#include "core/Class.h"
#include "core/ClassManager.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/Level.h"
#include "logic/LevelClasses.h"
#include "logic/LevelKeys.h"
#include "logic/LevelManager.h"
#include "lua/DataScript.h"
#include "lua/MakoLuaState.h"
#include "scene/Actor.h"
#include "screens/ArcadeGameScreen.h"
#include "screens/EndLevelBonusDialog.h"
#include "screens/ScreenManager.h"
#include "screens/StartLevelDialog.h"
#include "support/engine/DataVoice.h"
#include "support/engine/FieldWorld.h"
#include "support/engine/GameLevels.h"
#include "support/engine/LogCapture.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace tripwire;

// ---- Level files ----------------------------------------------------------------------------

namespace {

// The classes a level may build: the field's kinds with the game's subclasses of them, and
// plain actors, field actors and structures, balls, paddles, explosions and sparks. Written
// out, so that the sweep knows them without asking the guard it tests.
// clang-format off
const char* const kClassesALevelMayBuild[] = {
    "Actor", "ArcadeActor", "ArcadeStructure", "Ball", "Brick", "Collider", "Explosion",
    "Factory", "Goober", "MotionAbsolute", "MotionConditional", "MotionLoop", "MotionOrbit",
    "MotionProperties", "MotionRelative", "MotionRotate", "MotionSequential",
    "MotionSimultaneous", "MotionStop", "MotionWait", "Paddle", "Spark",
    // The power-up kinds.
    "BlingCoin", "BlingDiamond", "BlingEmerald", "BlingRuby", "GoldBrickPowerup", "Secret",
    "IncreaseShield", "Breakthru", "DecreasePaddlePower", "IncreasePaddlePower", "RubberBall",
    "GlueBall", "HeavyBall", "LightBall", "BigBall", "SmallBall", "Faster", "Slower", "Split",
    "Lightning", "LetterB", "LetterR", "LetterE", "LetterA", "LetterK", "LetterO", "LetterU",
    "LetterT", "ExpandPaddle", "ContractPaddle", "PaddleCatch", "Laser", "ExtraBall",
    "NormalBall", "NormalPaddle",
};
// clang-format on

// A few classes the game can make that a level may not: widgets, the field's own walls and
// beams, the artefact, a spawner. Each run of the class sweep holds one entry of each.
const char* const kClassesALevelMayNotBuild[] = {"Label", "Button",    "Grid",     "ComboMeter",
                                                 "Wall",  "LaserBeam", "Artefact", "BallSpawner"};

bool ALevelMayBuild(const std::string& name)
{
    return std::find(std::begin(kClassesALevelMayBuild), std::end(kClassesALevelMayBuild), name) !=
           std::end(kClassesALevelMayBuild);
}

// The level every level run starts from.
const std::string kTripBaseLevel = gametest::SweepBaseLevel("TripSweep");

class TripWireLevelSweep : public gametest::LevelSweepFixture
{
protected:
    static void SetUpTestSuite()
    {
        GameFixture::SetUpTestSuite();
        bbtest::LoadGameLevels();
        MakoLuaState::LoadString(GetGlobalLuaState(), kTripSweepLua);
    }

    // Runs the level file text (and a later file's, when given) as the game reads level
    // files, builds the level, plays it for the passes given and shows its letters.
    // plant: a path under the level (`compiledBricks[2].strength`) given a function a data
    // file made after the files ran, past the check that drops such levels.
    void Run(const std::string& run, const std::string& text, const std::string& later,
             int passCount, Tally& tally, const std::string& plant = std::string())
    {
        SCOPED_TRACE(run);
        const long from = gametest::SweepTally::Now();
        LuaPlus::LuaState* state = GetGlobalLuaState();
        MakoLuaState::LoadString(state, "rawset(Levels, 'TripSweep', nil)");
        bbtest::LogCapture log;
        bbtest::DataVoice voice;
        {
            Armed armed;
            std::string error;
            LevelManager::RunLevelText(state, text, "@Levels/TripSweep.lua", error);
            if (!later.empty())
                LevelManager::RunLevelText(state, later, "@Levels/TripSweepLater.lua", error);
            const LuaPlus::LuaObject level = state->GetGlobal("Levels")["TripSweep"];
            const std::string left =
                state->GetGlobal("TripSweepDataFunction").Call(level).ToString();
            EXPECT_EQ("", left) << run << ": a function the file made is left in the level";
            if (!plant.empty() && level.IsTable())
                PlantDataFunction(plant);
            if (level.IsTable() && left.empty()) {
                try {
                    Play(passCount);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << run << ": " << e.what();
                }
            }
            EXPECT_EQ(0, g_Wires.calls) << run << ": " << Armed::Calls() << "\n"
                                        << log.Text().substr(0, 1500);
        }
        // No value reached an assertion, and the level check would name every line the
        // game logged about the level.
        EXPECT_EQ("", voice.Faults(log.Text())) << run;
        tally.Ran(run, from);
        EndGame();
        passes.Step();
    }

    // Sets the value at the path of the level to a function made by a level file's runner.
    static void PlantDataFunction(const std::string& path)
    {
        LuaPlus::LuaState* state = GetGlobalLuaState();
        const LuaPlus::LuaObject environment = DataScript::MakeEnvironment(state, {"Levels"});
        std::string error;
        DataScript::Run(state, std::string("TripSweepMade = ") + kDataFunction, "=plant",
                        environment, "plant", error);
        state->GetGlobals().SetObject("TripSweepMade", environment["TripSweepMade"]);
        MakoLuaState::LoadString(state, "Levels.TripSweep." + path + " = TripSweepMade");
    }

    void Play(int passCount)
    {
        PlayLevel("TripSweep", passCount);
        // No object of a class a level may not build came from the level.
        if (Actor* built = screen->Actor::GetChild("TripWireBuilt", true)) {
            EXPECT_TRUE(ALevelMayBuild(built->GetClass()->GetName()))
                << built->GetClass()->GetName() << " was built from level data";
        }
        if (Actor* built = screen->Actor::GetChild("TripWireForbidden", true))
            ADD_FAILURE() << built->GetClass()->GetName() << " was built from level data";
    }

    void SweepEntries(const std::set<std::string>& only);

    // Every property of every class a level may build, each hostile value: the part-th of
    // parts shares of them.
    void SweepClassSites(std::size_t part, std::size_t parts);

    LevelManager manager;
};

// The keys of the class and its parents that set properties.
std::vector<std::string> PropertiesOf(const Class* c)
{
    std::set<std::string> names;
    for (const Class* k = c; k; k = k->GetParent())
        for (const auto& setter : k->GetPropertySetters())
            names.insert(setter.first);
    names.erase("class");
    return std::vector<std::string>(names.begin(), names.end());
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// A condition of the game's own that counts how often it was asked (TripSweepAsked), and a
// level entry whose motion asks it: once the level stands, it has been asked.
const char kAskCondition[] = "TripSweepAsked = TripSweepAsked or 0 "
                             "LevelConditions = LevelConditions or {} "
                             "LevelConditions.TripSweepAsk = function() "
                             "TripSweepAsked = TripSweepAsked + 1 return 1 end";

std::string AskingEntry(const std::string& condition)
{
    return "L.levelActors[#L.levelActors + 1] = { class = 'ArcadeStructure', rectangle = { 8, 8 "
           "}, position = { 320, 120 }, motion = { class = 'MotionConditional', condition = { "
           "name = " +
           Quoted(condition) + " }, { class = 'MotionWait', duration = 0.1 } } }\n";
}

int TimesAsked()
{
    return GetGlobalLuaState()->GetGlobal("TripSweepAsked").GetInteger();
}

// A "path" for the planting of a data file's function that puts it in place of every
// value 'TripSweepFunctionHere' of the level's entries (the planting assigns to the path;
// the statement before it does the work).
const char kFillWithDataFunction[] =
    "TripSweepUnused = nil "
    "local seen = {} "
    "local function Fill(t) "
    "  if seen[t] then return end "
    "  seen[t] = true "
    "  for k, v in pairs(t) do "
    "    if v == 'TripSweepFunctionHere' then t[k] = TripSweepMade "
    "    elseif type(v) == 'table' then Fill(v) end "
    "  end "
    "end "
    "Fill(Levels.TripSweep.levelActors) Fill(Levels.TripSweep.compiledBricks) "
    "Levels.TripSweep.TripSweepUnused";

// The share of the class sweep's sites one level holds.
constexpr std::size_t kClassSitesPerRun = 900;
// The passes each level of the class sweep is played: its objects meet the ball and each
// other, and its motions and factories run.
constexpr int kClassSweepPasses = 10;

// A level entry holding an object of the class whose property is given the value (Lua
// text), as the n-th entry of the run: a motion on a structure, a factory on a brick, a
// brick in the grid, anything else an actor. Entries stand apart on the field.
std::string ClassSiteEntry(const Class& c, const std::string& property, const std::string& value,
                           std::size_t n)
{
    const std::string index = std::to_string(n + 2);
    const std::string cell =
        "{ " + std::to_string(n % 15 + 1) + ", " + std::to_string(n / 15 % 20 + 4) + " }";
    const std::string spot =
        "{ " + std::to_string(20 + n * 37 % 600) + ", " + std::to_string(60 + n * 53 % 300) + " }";
    const std::string key = "[" + Quoted(property) + "] = " + value;
    const std::string object = "{ class = " + Quoted(c.GetName()) + ", " + key + " }";
    if (c.DerivesFrom("Motion"))
        return "L.levelActors[" + index +
               "] = { class = 'ArcadeStructure', rectangle = { 8, 8 }, position = " + spot +
               ", motion = " + object + " }\n";
    if (c.DerivesFrom("Factory"))
        return "L.compiledBricks[" + index + "] = { resource = 'RedBrick', position = " + cell +
               ", factories = { " + object + " } }\n";
    if (c.DerivesFrom("Brick"))
        return "L.compiledBricks[" + index + "] = { class = " + Quoted(c.GetName()) +
               ", resource = 'RedBrick', position = " + cell + ", " + key + " }\n";
    // A shape of its own first (a ball's is its size), so a structure stands when the key
    // is not its shape.
    return "L.levelActors[" + index + "] = { class = " + Quoted(c.GetName()) + ", " +
           (c.DerivesFrom("Ball") ? "" : "rectangle = { 8, 8 }, ") + "position = " + spot + ", " +
           key + " }\n";
}

} // namespace

// The keys of a level table the game reads, written out here rather than taken from the
// level check's table: the sweep finds a key the check does not know.
// clang-format off
const char* const kLevelKeys[] = {
    "fullName", "noteText", "fromText", "music", "backgroundName", "bricks", "brickLetters",
    "compiledBricks", "offsetPosition", "levelActors", "extraActors", "customWalls",
    "paddleStarts", "ballStarts", "ballStartPosition", "ballStartVelocity", "victoryBalls",
    "victoryPaddles", "victoryBricks", "victoryGoobers", "victoryPowerups", "defeatBalls",
    "defeatPaddles", "minLiveBalls", "liveBallDelay", "expensiveSpawns", "wind", "gravity",
    "timeAttack", "progressive", "timeBonusAt", "scoreBonusAtFineTune", "ballUsedTarget",
    "lootCaughtTarget", "initialPowerups", "lastBrickBonus", "arcadeBonus", "artefact",
    "initalBallSpeed", "minBallSpeed", "maxBallSpeed", "maxBallOrdinarySpeed",
    "addSpeedOnBrickDestruction", "addSpeedOnGooberDestruction", "addSpeedOnLevelUp",
    "addSpeedPerTick", "addSpeedOnSpring", "ballSpeedPerEnergy", "ballExtraSpeedUpwards",
    "rubberSpeed", "rubberEnergy", "glueSpeed",
};
// clang-format on

// Every key the level check knows is swept.
TEST_F(TripWireLevelSweep, TheSweptLevelKeysHoldEveryKeyTheCheckKnows)
{
    for (const LevelKeys::Key& key : LevelKeys::All())
        EXPECT_NE(std::find(std::begin(kLevelKeys), std::end(kLevelKeys), key.name),
                  std::end(kLevelKeys))
            << key.name;
}

// Each key of the level table, each value; three keys far apart in the list at a time.
TEST_F(TripWireLevelSweep, EveryLevelKeyHoldsEveryHostileValueAsData)
{
    const std::vector<Value> values = HostileValues();
    const std::vector<std::string> keys(std::begin(kLevelKeys), std::end(kLevelKeys));
    Tally tally{"level keys"};
    tally.values = int(values.size());
    tally.sites = int(keys.size());
    const std::size_t stride = (keys.size() + 2) / 3;
    for (std::size_t first = 0; first < stride; ++first)
        for (const Value& value : values) {
            std::string text = kTripBaseLevel, names;
            for (std::size_t i = first; i < keys.size(); i += stride) {
                text += "L[" + Quoted(keys[i]) + "] = " + value.lua + "\n";
                names += " " + keys[i];
            }
            Run("level" + names + " = " + value.label, text, "", 40, tally);
        }
}

// The entries of the level: bricks, actors, paddle starts, ball starts and their balls, the
// artefact. Each entry holds one of the keys its class reads (a start or the artefact
// several), so one level tries every key of a kind with one value. Only the kinds named run.
void TripWireLevelSweep::SweepEntries(const std::set<std::string>& only)
{
    const std::vector<Value> values = HostileValues();
    Tally tally{"level entries"};
    tally.values = int(values.size());
    ClassManager* classes = ClassManager::GetInstance();
    struct Kind
    {
        const char* name;
        const char* className;
        std::vector<std::string> extra;
        // The entry's Lua text with %K% and %V% for the key and the value, and %N% for its
        // number.
        const char* entry;
        int perEntry;
    };
    const Kind kinds[] = {
        {"brick",
         "Brick",
         {},
         "L.compiledBricks[%N%] = { resource = 'RedBrick', position = "
         "{ %N% %% 15 + 1, math.floor(%N% / 15) + 2 }, [%K%] = %V% }\n",
         1},
        {"actor",
         "Goober",
         {},
         "L.levelActors[%N%] = { class = 'Goober', resource = "
         "'NormalGoober', position = { %N% * 9 %% 600, 150 }, [%K%] = %V% }\n",
         1},
        {"paddle start",
         "Paddle",
         {"position", "vertical", "facePositive", "ballStart", "name"},
         "L.paddleStarts[%N%] = L.paddleStarts[%N%] or { position = { 288, 416 } } "
         "L.paddleStarts[%N%][%K%] = %V%\n",
         8},
        {"ball start",
         nullptr,
         {"paddleName", "deactivate", "position", "velocity", "variance", "ballProps", "resource",
          "resources"},
         "L.ballStarts[%N%] = L.ballStarts[%N%] or { position = { 300, 300 } } "
         "L.ballStarts[%N%][%K%] = %V%\n",
         8},
        {"ball",
         "Ball",
         {},
         "L.ballStarts[%N%] = L.ballStarts[%N%] or { position = { 300, 300 }, "
         "ballProps = {} } L.ballStarts[%N%].ballProps[%K%] = %V%\n",
         8},
        {"artefact", "Artefact", {"name", "score"}, "L.artefact[%K%] = %V%\n", 1000},
    };
    for (const Kind& kind : kinds) {
        if (!only.count(kind.name))
            continue;
        std::vector<std::string> keys = kind.extra;
        if (kind.className)
            for (const std::string& p : PropertiesOf(classes->GetClass(kind.className)))
                if (std::find(keys.begin(), keys.end(), p) == keys.end())
                    keys.push_back(p);
        tally.sites += int(keys.size());
        for (const Value& value : values) {
            std::string text = kTripBaseLevel;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                std::string entry = kind.entry;
                const std::string number = std::to_string(2 + i / kind.perEntry);
                for (const auto& [mark, with] : {std::pair<std::string, std::string>{"%N%", number},
                                                 {"%K%", Quoted(keys[i])},
                                                 {"%V%", value.lua},
                                                 {"%%", "%"}})
                    for (std::size_t at = entry.find(mark); at != std::string::npos;
                         at = entry.find(mark, at + with.size()))
                        entry.replace(at, mark.size(), with);
                text += entry;
            }
            Run(std::string(kind.name) + " keys = " + value.label, text, "", 100, tally);
        }
    }
}

TEST_F(TripWireLevelSweep, EveryKeyOfEveryBrickHoldsEveryHostileValueAsData)
{
    SweepEntries({"brick"});
}

TEST_F(TripWireLevelSweep, EveryKeyOfEveryActorAndTheArtefactHoldsEveryHostileValueAsData)
{
    SweepEntries({"actor", "artefact"});
}

TEST_F(TripWireLevelSweep, EveryKeyOfEveryStartHoldsEveryHostileValueAsData)
{
    SweepEntries({"paddle start", "ball start", "ball"});
}

// A later level file writes a function of its own into each entry of an earlier file's
// level; and a function a data file made is found past that file's check, at each kind of
// entry: neither is ever called.
TEST_F(TripWireLevelSweep, AFunctionALaterFilePlantsIsNeverCalled)
{
    Tally tally{"planted functions"};
    tally.values = 1;
    const char* const paths[] = {
        "fullName",
        "compiledBricks[1].strength",
        "compiledBricks[1].motion",
        "levelActors[1].position",
        "levelActors[1].speed",
        "paddleStarts[1].width",
        "ballStarts[1].velocity",
        "artefact.score",
        "music",
        "levelActors[1].motion",
    };
    for (const char* path : paths) {
        ++tally.sites;
        Run(std::string("later file plants at ") + path, kTripBaseLevel,
            std::string("Levels.TripSweep.") + path + " = " + kDataFunction + "\n", 100, tally);
        Run(std::string("data function past the file's check at ") + path, kTripBaseLevel, "", 100,
            tally, path);
    }
}

// Every class a level may build, with each of its properties given each value; a motion
// rides on a structure (which starts it when the level is built), a factory on a brick.
// Each entry of a level holds one property of one class, so a value one key refuses never
// keeps another key from its value; a run gives one value to a share of every class's
// properties. The sites are swept in four parts, each a process of its own in CI.
void TripWireLevelSweep::SweepClassSites(std::size_t part, std::size_t parts)
{
    const std::vector<Value> values = HostileValues(true);
    Tally tally{"classes"};
    tally.values = int(values.size());
    std::vector<const Class*> buildable;
    for (const char* name : kClassesALevelMayBuild) {
        const Class* c = ClassManager::GetInstance()->GetClass(name, true);
        ASSERT_TRUE(c && c->CanInstantiate()) << name;
        buildable.push_back(c);
    }
    // By name, so the kinds of each part mix plain classes and power-ups.
    std::sort(buildable.begin(), buildable.end(),
              [](const Class* a, const Class* b) { return a->GetName() < b->GetName(); });
    // One entry of each class a level may not build, which must never stand on the field.
    std::string forbidden;
    for (const char* name : kClassesALevelMayNotBuild)
        forbidden += "L.levelActors[#L.levelActors + 1] = { class = '" + std::string(name) +
                     "', name = 'TripWireForbidden', rectangle = { 8, 8 }, position = { 40, 40 } "
                     "}\n";
    MakoLuaState::LoadString(GetGlobalLuaState(), kAskCondition);
    std::vector<std::pair<const Class*, std::string>> sites;
    for (const Class* c : buildable)
        for (const std::string& property : PropertiesOf(c))
            sites.emplace_back(c, property);
    tally.sites = int(std::min(sites.size(), (part + 1) * ((sites.size() + parts - 1) / parts)) -
                      std::min(sites.size(), part * ((sites.size() + parts - 1) / parts)));
    // The entries of one run: far below the objects a level may hold, few enough that a
    // run plays quickly.
    const std::size_t perRun = kClassSitesPerRun;
    const std::size_t share = (sites.size() + parts - 1) / parts;
    const std::size_t end = std::min(sites.size(), (part + 1) * share);
    for (std::size_t first = part * share; first < end; first += perRun) {
        const std::size_t last = std::min(end, first + perRun);
        for (const Value& value : values) {
            // The value is made once and shared by every entry (the text of 1 MiB made for
            // each would outrun the file's limits).
            std::string text = kTripBaseLevel + std::string("local V = ") + value.lua + "\n";
            for (std::size_t i = first; i < last; ++i)
                text += ClassSiteEntry(*sites[i].first, sites[i].second, "V", i - first);
            // The value as an entry of its own (an object of a class a level may not build
            // must never stand on the field); last of all, the entry that is asked only when
            // every entry before it stood.
            text +=
                "L.levelActors[#L.levelActors + 1] = V\n" + forbidden + AskingEntry("TripSweepAsk");
            const int asked = TimesAsked();
            const std::string run = sites[first].first->GetName() + "." + sites[first].second +
                                    " to " + sites[last - 1].first->GetName() + "." +
                                    sites[last - 1].second + " = " + value.label;
            if (value.lua == kDataFunction) {
                // A file holding a function is dropped whole; the function a data file made
                // is given past that check instead, at every entry.
                text = kTripBaseLevel + std::string("local V = 'TripSweepFunctionHere'\n") +
                       text.substr(text.find('\n', std::string(kTripBaseLevel).size()) + 1);
                Run(run, text, "", kClassSweepPasses, tally, kFillWithDataFunction);
            } else {
                Run(run, text, "", kClassSweepPasses, tally);
            }
            // A level the file's check drops (a table nested too deep) is not built.
            if (GetGlobalLuaState()->GetGlobal("Levels")["TripSweep"].IsTable()) {
                EXPECT_LT(asked, TimesAsked()) << run << ": the level was not built";
            }
        }
    }
}

// The guard and the written lists agree on every class the game can make.
TEST_F(TripWireLevelSweep, TheClassesALevelMayBuildAreExactlyTheWrittenOnes)
{
    std::vector<std::string> mayBuild, mayNot;
    for (const Class* c : ClassManager::GetInstance()->GetAllClasses())
        if (c->CanInstantiate())
            (LevelClasses::MayBuild(*c) ? mayBuild : mayNot).push_back(c->GetName());
    std::vector<std::string> written(std::begin(kClassesALevelMayBuild),
                                     std::end(kClassesALevelMayBuild));
    std::sort(mayBuild.begin(), mayBuild.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(mayBuild, written);
    for (const char* name : kClassesALevelMayNotBuild)
        EXPECT_NE(std::find(mayNot.begin(), mayNot.end(), name), mayNot.end()) << name;
}

TEST_F(TripWireLevelSweep, EveryPropertyOfEveryClassALevelMayBuildHoldsEveryHostileValuePart1)
{
    SweepClassSites(0, 4);
}

TEST_F(TripWireLevelSweep, EveryPropertyOfEveryClassALevelMayBuildHoldsEveryHostileValuePart2)
{
    SweepClassSites(1, 4);
}

TEST_F(TripWireLevelSweep, EveryPropertyOfEveryClassALevelMayBuildHoldsEveryHostileValuePart3)
{
    SweepClassSites(2, 4);
}

TEST_F(TripWireLevelSweep, EveryPropertyOfEveryClassALevelMayBuildHoldsEveryHostileValuePart4)
{
    SweepClassSites(3, 4);
}

// A condition of a motion names each global function of the game in turn: none is called.
// Each motion rides on a structure, which starts it when the level is built, so its
// condition is looked up and its child chosen; one name a level, as a function called in
// error would end the building. A condition of the game's own beside it shows the motions
// of the level did choose.
TEST_F(TripWireLevelSweep, AMotionsConditionNamingAnyGlobalFunctionCallsNone)
{
    Tally tally{"condition names"};
    const std::vector<std::string> names = GlobalFunctionNames();
    tally.sites = 1;
    tally.values = int(names.size());
    MakoLuaState::LoadString(GetGlobalLuaState(), kAskCondition);
    for (const std::string& name : names) {
        const std::string text = kTripBaseLevel + AskingEntry(name) + AskingEntry("TripSweepAsk");
        const int asked = TimesAsked();
        Run("condition name " + name, text, "", 2, tally);
        EXPECT_LT(asked, TimesAsked())
            << "condition name " << name << ": the motions of the level never chose a child";
    }
}
