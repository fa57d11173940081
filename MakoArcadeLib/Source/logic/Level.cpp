// Level: construction (reading the level table's plain values once), the per-tick update
// and the moving-field hooks. Filling the field is in LevelSpawning.cpp, goals and bonus
// targets in LevelGoals.cpp.
#include "logic/Level.h"

#include "core/Class.h"
#include "core/DataLists.h"
#include "core/DataRange.h"
#include "core/DataReport.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/TableOrder.h"
#include "field/Ball.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/LevelKeyCheck.h"
#include "logic/LevelKeys.h"
#include "logic/LevelPlace.h"
#include "lua/GlobalValues.h"
#include "lua/MakoLuaState.h"
#include "lua/ScriptValueReaders.h"
#include "sound/Sound.h"

#include <algorithm>

using LuaPlus::LuaObject;

namespace {

LuaObject NewPair(double x, double y)
{
    LuaObject pair = NewGlobalTable();
    pair.SetNumber(1, x);
    pair.SetNumber(2, y);
    return pair;
}

// The start as the level uses it: a copy of the start table with the keys of the
// resources it names (script function flattenObject, which writes only its copy, so the
// level's own tables are never written). A start that cannot inherit (a resource it names
// is no table resource) is reported as `<where>: <why>; it is left out` and is nil.
// Without the script function the table is used as it stands.
LuaObject FlattenStart(const LuaObject& start, const std::string& where)
{
    const LuaObject flatten = GetGlobalValue("flattenObject");
    if (!flatten.IsFunction())
        return start;
    try {
        const LuaObject flat = flatten.Call(start);
        if (flat.IsTable())
            return flat;
    } catch (const LuaPlus::LuaException& e) {
        DataReport::Report(std::string(), where + ": " + e.GetMessage() + "; it is left out");
        return LuaObject();
    }
    return start;
}

// The level's goals, each read with its range from the table of level keys (LevelKeys); a
// value outside is reported and brought to the nearest end.
using DataRange::Declare;
struct Goal
{
    int Level::*field;
    const char* global;
    int def;
    const DataRange::Declared& range;
};
const Goal kGoals[] = {
    {&Level::victoryBalls, "defaultVictoryBalls", 0, LevelKeys::Range("victoryBalls")},
    {&Level::victoryPaddles, "defaultVictoryPaddles", 0, LevelKeys::Range("victoryPaddles")},
    {&Level::victoryGoobers, "defaultVictoryGoobers", -1, LevelKeys::Range("victoryGoobers")},
    {&Level::victoryBricks, "defaultVictoryBricks", 0, LevelKeys::Range("victoryBricks")},
    {&Level::victoryPowerups, "defaultVictoryPowerups", -1, LevelKeys::Range("victoryPowerups")},
    {&Level::defeatBalls, "defaultDefeatBalls", 0, LevelKeys::Range("defeatBalls")},
    {&Level::defeatPaddles, "defaultDefeatPaddles", 0, LevelKeys::Range("defeatPaddles")},
    {&Level::minLiveBalls, "defaultMinLiveBalls", 0, LevelKeys::Range("minLiveBalls")},
    {&Level::liveBallDelay, "defaultLiveBallDelay", 6000, LevelKeys::Range("liveBallDelay")},
};

// A free ball start's pairs: its velocity, its variance and its position, each entry.
const DataRange::Declared* const kFreeStart[] = {
    &Declare("ballStart", "velocity", -Level::kFastestStart, Level::kFastestStart, true),
    &Declare("ballStart", "variance", 0.0, Level::kWidestVariance, true),
    &Declare("ballStart", "position", -Level::kFarthestPoint, Level::kFarthestPoint, true)};

// The bonus targets, read with their ranges from the table of level keys.
const DataRange::Declared& kTimeBonusAt = LevelKeys::Range("timeBonusAt");
const DataRange::Declared& kScoreFineTune = LevelKeys::Range("scoreBonusAtFineTune");
const DataRange::Declared& kBallUsedTarget = LevelKeys::Range("ballUsedTarget");
const DataRange::Declared& kLootCaughtTarget = LevelKeys::Range("lootCaughtTarget");

} // namespace

Level::Level(const std::string& name, const LuaPlus::LuaObject& table)
    : m_LevelName(name), m_Table(table)
{
    // What the reading finds wrong is reported once, naming this level.
    LevelPlace place(m_LevelName);
    // A level too large for the game is refused before anything of it is read or made.
    CheckFieldSize();
    LevelKeyCheck::Run(m_LevelName, m_Table);
    // The speeds first, so a default serve velocity uses this level's initial speed.
    ReadBallSpeeds();
    ReadStarts();
    ReadGoals();
    ReadPowerupLists();

    SetUpMotion();

    ReadTexts();
    ReadBonusTargets();
    ComputeScoreTarget();
}

Level::~Level()
{
    StopWindSound();
    // The slide-down's loop sounds play only in levels that slide. A sound that cannot be
    // stopped any more (the game shutting down) is no reason to fail.
    if (m_Slides) {
        try {
            Sound::StopSound("SlideDown.ogg");
            Sound::StopSound("Mystical_EnergyColumnLoop1.ogg");
        } catch (const std::exception& e) {
            Log("Level \"%s\": the slide sounds could not be stopped: %s\n", m_LevelName.c_str(),
                e.what());
        }
    }
}

LuaObject Level::ReadKey(const char* key) const
{
    // The type is the table's, so the reader, the level check and the sweeps read one fact.
    const int luaType = LevelKeys::TypeOf(key);
    MAKO_ASSERT_MSG(luaType != LUA_TNONE,
                    std::string("the level reader reads an undeclared key: ") + key);
    LevelPlace place(m_LevelName);
    return ReadDataKey(m_Table, key, luaType);
}

int Level::ReadInt(const DataRange::Declared& range, int def) const
{
    return ReadInt(range.key.c_str(), def, int(range.low), int(range.high));
}

int Level::ReadInt(const char* key, int def, int low, int high) const
{
    const LuaObject value = ReadKey(key);
    if (!value.IsNumber())
        return std::clamp(def, low, high);
    LevelPlace place(m_LevelName);
    return DataRange::ReadInt(std::string(), key, value.GetNumber(), low, high, def);
}

double Level::ReadHeld(const LuaObject& table, const DataRange::Declared& range, double def)
{
    const std::size_t dot = range.key.rfind('.');
    const std::string where = range.key.substr(0, dot), key = range.key.substr(dot + 1);
    const LuaObject value = ReadDataKey(table, key.c_str(), LUA_TNUMBER, where);
    if (!value.IsNumber())
        return def;
    return DataRange::Read(std::string(), range, value.GetNumber(), def);
}

double Level::ReadNumber(const char* key, double def, double low, double high) const
{
    const LuaObject value = ReadKey(key);
    if (!value.IsNumber())
        return def;
    LevelPlace place(m_LevelName);
    return DataRange::Read(std::string(), key, value.GetNumber(), low, high, def);
}

void Level::ReadStarts()
{
    const LuaObject paddleStarts = ReadKey("paddleStarts");
    for (const auto& [key, table] : DataListTables(paddleStarts, std::string(), "paddleStarts")) {
        const std::string where = "paddleStarts[" + DataKeyText(key) + "]";
        LuaObject start = FlattenStart(table, where);
        if (!start.IsTable())
            continue;
        // A paddle start makes a paddle: one naming a class of another kind is left out.
        if (const Class* named = FindClassToMake(start); named && !named->DerivesFrom("Paddle")) {
            LevelPlace at(m_LevelName, 0, 0, where);
            DataReport::Report(std::string(), "a table of class \"" + named->GetName() +
                                                  "\" is not a paddle start; it is left out");
            continue;
        }
        const LuaObject ballStart = ReadDataKey(start, "ballStart", LUA_TTABLE, where);
        if (ballStart.IsTable()) {
            // The paddle start's copy holds the ball start's copy: the two are one serve.
            const LuaObject flatBall = FlattenStart(ballStart, where + ".ballStart");
            if (TableIdentity(start) != TableIdentity(table))
                start.SetObject("ballStart", flatBall);
            if (flatBall.IsTable())
                m_BallSpawns.push_back(flatBall);
        }
        m_PaddleStarts.push_back(start);
    }
    if (m_PaddleStarts.empty()) {
        LuaObject start = GetGlobalValue("defaultPaddleStart");
        if (!start.IsTable()) {
            // The game's own default when the level scripts define none.
            start = NewGlobalTable();
            start.SetObject("position", NewPair(288, 416));
            start.CreateTable("ballStart").SetString("paddleName", "defaultBallPaddleSpawn");
        }
        m_PaddleStarts.push_back(start);
        if (start["ballStart"].IsTable())
            m_BallSpawns.push_back(start["ballStart"]);
    }

    const LuaObject ballStarts = ReadKey("ballStarts");
    for (const auto& [key, table] : DataListTables(ballStarts, std::string(), "ballStarts")) {
        const std::string where = "ballStarts[" + DataKeyText(key) + "]";
        const LuaObject start = FlattenStart(table, where);
        if (!start.IsTable())
            continue;
        CheckFreeStart(start, where);
        m_BallSpawns.push_back(start);
    }

    if (m_BallSpawns.empty()) {
        const LuaObject position = ReadKey("ballStartPosition");
        if (position.IsTable()) {
            LuaObject start = NewGlobalTable();
            start.SetObject("position", position);
            const LuaObject velocity = ReadKey("ballStartVelocity");
            start.SetObject("velocity", velocity.IsTable()
                                            ? velocity
                                            : NewPair(0, gBallSpeed.initialBallSpeed));
            m_BallSpawns.push_back(start);
        }
    }
    if (m_BallSpawns.empty()) {
        LuaObject start = GetGlobalValue("defaultBallStart");
        if (!start.IsTable()) {
            start = NewGlobalTable();
            start.SetObject("position", NewPair(304, 200));
            start.SetObject("velocity", NewPair(0, 120));
        }
        m_BallSpawns.push_back(start);
    }
}

void Level::CheckFreeStart(const LuaObject& start, const std::string& where) const
{
    LevelPlace place(m_LevelName);
    // A position far off the field is only said here: the ball is made inside the field.
    for (const DataRange::Declared* range : kFreeStart) {
        const LuaObject pair = start[range->key.c_str()];
        if (!pair.IsTable())
            continue;
        for (int i = 1; i <= 2; ++i) {
            const LuaObject value = pair[i];
            if (value.IsNumber())
                DataRange::Read(std::string(),
                                where + "." + range->key + "[" + std::to_string(i) + "]",
                                value.GetNumber(), range->low, range->high, 0.0);
        }
    }
}

void Level::ReadGoals()
{
    LevelPlace place(m_LevelName);
    for (const Goal& goal : kGoals)
        this->*goal.field = ReadInt(goal.range, ReadGlobalInt(goal.global, goal.def));

    const LuaObject expensiveDefault = GetGlobalValue("defaultExpensiveSpawns");
    expensiveSpawns = expensiveDefault.IsBoolean() && expensiveDefault.GetBoolean();
    const LuaObject expensive = ReadKey("expensiveSpawns");
    if (expensive.IsBoolean())
        expensiveSpawns = expensive.GetBoolean();

    // -1 means "any number": a count the field never reaches.
    for (int* goal : {&victoryGoobers, &victoryBricks, &victoryPowerups})
        if (*goal == -1)
            *goal = 10000;
    minLiveBalls = std::max(minLiveBalls, defeatBalls + 1);
}

void Level::ReadBallSpeeds()
{
    // Every level starts from the game's own limits, so nothing of the previous level
    // stays where neither the globals nor this level give a value.
    gBallSpeed = BallSpeedLimits();
    gBallSpeed.ReadFrom(m_Table);
}

void Level::ReadTexts()
{
    const auto text = [this](const char* key) {
        const LuaObject value = ReadKey(key);
        return value.IsString() ? std::string(value.GetString()) : std::string();
    };
    m_NoteText = text("noteText");
    m_FromText = text("fromText");
    m_FullName = text("fullName");
    m_Music = text("music");
    m_ArtefactName = "EMPTY";
}

int Level::GlobalInt(const char* name, int def, int most)
{
    const double value = ReadGlobalNumber(name, def);
    return DataRange::ReadInt("The game's defaults", name, value, -most, most, def);
}

void Level::ReadBonusTargets()
{
    m_TimeBonusAt = float(ReadNumber("timeBonusAt", ReadGlobalNumber("defaultTimeBonusAt", 3),
                                     kTimeBonusAt.low, kTimeBonusAt.high));
    // Each target held to its range (kBallUsedTarget and the others), a value outside
    // reported and brought to the nearest end.
    m_ScoreBonusAtFineTune =
        ReadInt(kScoreFineTune, GlobalInt("defaultScoreBonusAtFineTune", 0, kMostScoreTarget));
    m_PlusBonus = GlobalInt("defaultPlusBonus", 4000, kMostScoreTarget);
    m_BallUsedTarget = ReadInt(kBallUsedTarget, GlobalInt("defaultBallUsedTarget", 1, kMostCount));
    m_LootCaughtTarget = ReadInt(kLootCaughtTarget, GlobalInt("defaultLootCaughtTarget", 100, 100));
    m_TimeBonusAtAdjustment = float(ReadGlobalNumber("defaultTimeBonusAtAdjustment", 0));
    m_ScoreBonusAtAdjustment = GlobalInt("defaultScoreBonusAtAdjustment", 0, kMostScoreTarget);
    m_BallUsedTargetAdjustment = GlobalInt("defaultBallUsedTargetAdjustment", 0, kMostCount);
    m_LootCaughtTargetAdjustment = GlobalInt("defaultLootCaughtTargetAdjustment", 0, 100);
}
