#include "logic/LevelKeys.h"

#include "core/Exception.h"
#include "field/Ball.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/Level.h"
#include "lua/MakoLuaState.h"
#include "luaplus/LuaPlus.h"

#include <cstddef>

namespace {

struct ReaderKey
{
    const char* name;
    int luaType;
    bool ranged = false; // a number held to low..high
    double low = 0;
    double high = 0;
};

// A count of the field's objects lies between -1 ("any number") and 10000, a count of balls
// in play up to the most a field holds, a delay between 0 and an hour: a goal neither
// overflows nor asks for more balls than a field can hold. The bonus targets: the time bonus
// within a day (minutes), a score target within a billion points either way, a count of
// balls used within the goals' counts, a share of the loot caught between 0 and 100 %; with
// any adjustment the skill makes (held alike), no target overflows an int.
constexpr double kRangeOfBalls = GameField::kMostBallsInPlay;
constexpr double kRangeOfCounts = Level::kMostCount;
constexpr double kRangeOfScores = Level::kMostScoreTarget;

// The keys the level reader (Level and its parts) reads through Level::ReadKey, and the
// content keys it reads directly.
const ReaderKey kReaderKeys[] = {
    {"fullName", LUA_TSTRING},
    {"noteText", LUA_TSTRING},
    {"fromText", LUA_TSTRING},
    {"music", LUA_TSTRING},
    {"backgroundName", LUA_TSTRING},
    {"compiledBricks", LUA_TTABLE},
    {"offsetPosition", LUA_TTABLE},
    {"levelActors", LUA_TTABLE},
    {"extraActors", LUA_TTABLE},
    {"customWalls", LUA_TTABLE},
    {"paddleStarts", LUA_TTABLE},
    {"ballStarts", LUA_TTABLE},
    {"ballStartPosition", LUA_TTABLE},
    {"ballStartVelocity", LUA_TTABLE},
    {"victoryBalls", LUA_TNUMBER, true, -1, kRangeOfBalls},
    {"victoryPaddles", LUA_TNUMBER, true, -1, kRangeOfCounts},
    {"victoryBricks", LUA_TNUMBER, true, -1, kRangeOfCounts},
    {"victoryGoobers", LUA_TNUMBER, true, -1, kRangeOfCounts},
    {"victoryPowerups", LUA_TNUMBER, true, -1, kRangeOfCounts},
    {"defeatBalls", LUA_TNUMBER, true, -1, kRangeOfCounts},
    {"defeatPaddles", LUA_TNUMBER, true, -1, kRangeOfCounts},
    {"minLiveBalls", LUA_TNUMBER, true, -1, kRangeOfBalls},
    {"liveBallDelay", LUA_TNUMBER, true, 0, 3600000},
    {"expensiveSpawns", LUA_TBOOLEAN},
    {"wind", LUA_TTABLE},
    {"gravity", LUA_TTABLE},
    {"timeAttack", LUA_TTABLE},
    {"progressive", LUA_TTABLE},
    {"timeBonusAt", LUA_TNUMBER, true, 0, 1440},
    {"scoreBonusAtFineTune", LUA_TNUMBER, true, -kRangeOfScores, kRangeOfScores},
    {"ballUsedTarget", LUA_TNUMBER, true, 0, kRangeOfCounts},
    {"lootCaughtTarget", LUA_TNUMBER, true, 0, 100},
    {"initialPowerups", LUA_TTABLE},
    {"lastBrickBonus", LUA_TTABLE},
    {"arcadeBonus", LUA_TTABLE},
    {"artefact", LUA_TTABLE},
};
constexpr std::size_t kReaderKeyCount = sizeof kReaderKeys / sizeof kReaderKeys[0];

// Each reader key's range in the table of ranges (null for a key without one), declared
// once, in the order of kReaderKeys.
const std::vector<const DataRange::Declared*>& ReaderRanges()
{
    static const std::vector<const DataRange::Declared*> ranges = [] {
        std::vector<const DataRange::Declared*> declared;
        for (const ReaderKey& key : kReaderKeys)
            declared.push_back(key.ranged ? &DataRange::Declare("level", key.name, key.low,
                                                                 key.high)
                                          : nullptr);
        return declared;
    }();
    return ranges;
}
// Declared with the program's other ranges, before anything reads the table of ranges.
[[maybe_unused]] const bool kRangesDeclared = !ReaderRanges().empty();

// The declared range of a level key read elsewhere (the ball speeds); null when none is.
const DataRange::Declared* DeclaredRange(const std::string& key)
{
    for (const DataRange::Declared& range : DataRange::Table())
        if (range.owner == "level" && range.key == key && !range.pair)
            return &range;
    return nullptr;
}

int ScriptType(const std::string& name)
{
    static const ReaderKey kTypes[] = {{"number", LUA_TNUMBER},
                                       {"string", LUA_TSTRING},
                                       {"boolean", LUA_TBOOLEAN},
                                       {"table", LUA_TTABLE}};
    for (const ReaderKey& type : kTypes)
        if (name == type.name)
            return type.luaType;
    return LUA_TNONE;
}

} // namespace

std::vector<LevelKeys::Key> LevelKeys::All()
{
    std::vector<Key> keys;
    for (std::size_t i = 0; i < kReaderKeyCount; ++i)
        keys.push_back({kReaderKeys[i].name, kReaderKeys[i].luaType, ReaderRanges()[i]});
    for (const char* key : BallSpeedLimits::LevelKeys())
        keys.push_back({key, LUA_TNUMBER, DeclaredRange(key)});
    const LuaPlus::LuaObject scripts = GetGlobalLuaState()->GetGlobal("LevelScriptKeys");
    if (scripts.IsTable())
        for (LuaPlus::LuaTableIterator it(scripts); it; it.Next())
            if (it.GetKey().IsString() && it.GetValue().IsString())
                keys.push_back({it.GetKey().GetString(), ScriptType(it.GetValue().GetString())});
    return keys;
}

int LevelKeys::TypeOf(const std::string& key)
{
    for (const ReaderKey& known : kReaderKeys)
        if (key == known.name)
            return known.luaType;
    return LUA_TNONE;
}

const DataRange::Declared& LevelKeys::Range(const char* key)
{
    for (std::size_t i = 0; i < kReaderKeyCount; ++i)
        if (std::string(key) == kReaderKeys[i].name && ReaderRanges()[i])
            return *ReaderRanges()[i];
    MAKO_THROW(Exception, std::string("the level reader asks for the range of a key that has "
                                      "none: ") +
                              key);
}
