#include "FieldSweepCombinations.h"

#include "core/ClassManager.h"
#include "core/DataRange.h"
#include "core/DataReport.h"
#include "core/RangedProperty.h"
#include "lua/MakoLuaState.h"
#include "support/engine/EngineSetup.h"

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace fieldsweep {

// The level every combination plays: bricks that hand out what changes a ball (its
// substance, its size, more balls), a spring, a paddle with its ball and a free ball. A case
// gives SIZES, SUBSTANCE and CORONA for the balls two bricks hold, which kFinish lays out
// once every case has set its keys.
const char kCombinationLevel[] = R"lua(Levels.CombinationSweep = {
    fullName = "Combinations", noteText = "", fromText = "", music = "Harbour.mid",
    compiledBricks = {
        { resource = "RedBrick", position = { 3, 6 }, powerups = { "RubberBall" } },
        { resource = "RedBrick", position = { 6, 6 }, powerups = { "Split" } },
        { resource = "RedBrick", position = { 9, 6 }, powerups = { "LightBall" } },
        { resource = "RedBrick", position = { 12, 6 }, powerups = { "BigBall" } },
        { resource = "RedBrick", position = { 15, 6 } },
        { resource = "RedBrick", position = { 7, 10 } },
        { resource = "RedBrick", position = { 11, 10 } },
        { resource = "SpringBrick", position = { 2, 14 } } },
    paddleStarts = { { position = { 288, 416 }, ballStart = { } } },
    ballStarts = { { position = { 300, 300 }, velocity = { 0, 150 } } },
}
local L = Levels.CombinationSweep
SIZES, SUBSTANCE, CORONA, BALLS, AGAIN = nil, nil, nil, nil, nil
)lua";
const char kFinish[] = R"lua(for i, size in ipairs(SIZES or {}) do
    table.insert(L.compiledBricks, { resource = "RedBrick", position = { 6 * i, 12 },
        trappedBall = { size = size, substance = SUBSTANCE or "None", corona = CORONA,
                        activateBall = true } })
end
)lua";

namespace {

// The edges of the ranges that drive play, in groups of keys that meet in play: the ball's
// speeds, what pushes or pulls it, what boosts it at a bounce, its size, what moves the
// brick field. Each edge sets its keys at the ends of their ranges (or where a written
// level found a fault).
const Edge kSpeedEdges[] = {
    {"least speeds", "L.minBallSpeed = 50 L.maxBallSpeed = 50 L.maxBallOrdinarySpeed = 50"},
    {"speeds 100", "L.minBallSpeed = 100 L.maxBallSpeed = 100 L.maxBallOrdinarySpeed = 100"},
    {"top speeds", "L.initalBallSpeed = 2400 L.minBallSpeed = 2400 L.maxBallSpeed = 2400 "
                   "L.maxBallOrdinarySpeed = 2400 L.addSpeedPerTick = 10"},
};
const Edge kPullEdges[] = {
    {"wind 65 left", "L.wind = { strength = 65, direction = { -1, 0.15 } }"},
    {"wind 100 right", "L.wind = { strength = 100, direction = { 1, 0 } }"},
    {"wind 100 up", "L.wind = { strength = 100, direction = { 0, -1 } }"},
    {"wandering wind", "L.wind = { strength = -100, direction = { 1, 1 }, variance = 50, "
                       "normalization = 50 }"},
    {"gravity 400 down", "L.gravity = { strength = 400, direction = { 0, 1 } }"},
    {"top gravity up", "L.gravity = { strength = 100000, direction = { 0, -1 } }"},
    {"top gravity left", "L.gravity = { strength = 100000, direction = { -1, 0 } }"},
    {"top gravity point", "L.gravity = { strength = 100000, center = { 320, 60 } }"},
};
const Edge kBoostEdges[] = {
    {"top rubber", "L.rubberSpeed = 200 L.rubberEnergy = 16 "
                   "SUBSTANCE = 'Rubber'"},
    {"top rubber, small bricks",
     "L.rubberSpeed = 200 L.rubberEnergy = 16 "
     "SUBSTANCE = 'Rubber' "
     "local kinds = { 'LightBall', 'RubberBall', 'Split', 'BigBall' } "
     "for i = 0, 31 do table.insert(L.compiledBricks, { resource = 'RedBrick', "
     "brickSize = 'Half', position = { 1 + i % 16, 2 + math.floor(i / 16) }, "
     "powerups = { kinds[i % 4 + 1] } }) end"},
    {"top brick boost", "L.addSpeedOnBrickDestruction = 200 L.addSpeedOnLevelUp = 200 "
                        "L.ballSpeedPerEnergy = 100"},
    {"top upward boost", "L.ballExtraSpeedUpwards = 200"},
    {"top spring", "L.addSpeedOnSpring = 200"},
    {"top glue", "L.glueSpeed = 200 CORONA = 'Glue'"},
};
const Edge kSizeEdges[] = {
    {"size 0", "SIZES = { 0, 0 }"}, {"size 1", "SIZES = { 1, 1 }"}, {"size 2", "SIZES = { 2, 2 }"},
    {"size 3", "SIZES = { 3, 3 }"}, {"size 4", "SIZES = { 4, 4 }"}, {"size 5", "SIZES = { 5, 5 }"},
    {"size 6", "SIZES = { 6, 6 }"},
};
const Edge kMotionEdges[] = {
    {"top fall, stop 300", "L.timeAttack = { fallRate = 64, accel = 64, maxFallRate = 64, "
                           "thresholdLines = 25, stopY = 300, endDestroy = true }"},
    {"fall 40, stop 300", "L.timeAttack = { fallRate = 40, accel = 40, maxFallRate = 40, "
                          "thresholdLines = 25, stopY = 300, endDestroy = true }"},
    {"top fall, lose", "L.timeAttack = { fallRate = 64, maxFallRate = 64, thresholdLines = 25, "
                       "stopY = 300, endLose = true }"},
    {"top fall, no end", "L.timeAttack = { fallRate = 64, maxFallRate = 64, thresholdLines = 25, "
                         "stopY = 300 }"},
    {"top fall, far lines", "L.timeAttack = { fallRate = 64, accel = 64, maxFallRate = 64, "
                            "thresholdLines = 6250, stopY = 100000, endDestroy = true }"},
    {"least fall, back", "L.timeAttack = { fallRate = -64, accel = 64, maxFallRate = 64, "
                         "thresholdLines = -6250, stopY = -100000 }"},
    {"slide step -1e5", "L.progressive = { thresholdLines = 6250, stopY = 100000, "
                        "stepSize = -100000, rate = 64 }"},
    {"slide step 1e5", "L.progressive = { thresholdLines = -6250, stopY = 100000, "
                       "stepSize = 100000, rate = 64, endHeight = 100000 }"},
    {"slide to -1e5", "L.progressive = { thresholdLines = 6250, stopY = -100000, "
                      "stepSize = 100000, rate = 64, endHeight = -100000 }"},
};

// The cases a search found past the edges above, each played alone before the pairs: slow
// balls a wind or a pull holds back, hoppers that never give a ball back, a brick that must
// break moved or laid out past the walls, a hopper's spread past a number, a big rubber ball at
// the top of its boosts, a blast at the top of its power, bricks that all split at top speed.
const Edge kCaseEdges[] = {
    {"least speeds, wandering wind 65 left",
     "L.minBallSpeed = 50 L.maxBallSpeed = 50 L.maxBallOrdinarySpeed = 50 "
     "L.wind = { strength = 65, direction = { -1, 0.15 }, variance = 16, normalization = 3 }"},
    // A brick that must break at the top of its strength's range, for the slowest balls in a
    // wind: every hit is a step, so only the range keeps the game within its passes.
    {"strongest necessary brick, least speeds, wandering wind 65 left",
     "L.compiledBricks[5].strength = 2^31 "
     "L.minBallSpeed = 50 L.maxBallSpeed = 50 L.maxBallOrdinarySpeed = 50 "
     "L.wind = { strength = 65, direction = { -1, 0.15 }, variance = 16, normalization = 3 }"},
    {"least speeds, top well at the corner",
     "L.minBallSpeed = 50 L.maxBallSpeed = 50 L.maxBallOrdinarySpeed = 50 "
     "L.gravity = { strength = -100000, center = { 16, 36 }, decreaseWith = 0 }"},
    {"unbreakable hoppers in place",
     "for i = 1, 2 do table.insert(L.compiledBricks, { resource = 'BallHopperBrick', "
     "position = { 4 + 10 * i, 16 }, strength = -1, ballHopperInPlace = true, "
     "launchAngle = 0 }) end"},
    {"hoppers facing each other",
     "table.insert(L.compiledBricks, { resource = 'BallHopperBrick', position = { 9, 16 }, "
     "strength = -1, launchAngle = 90, ballHopperError = 0 }) "
     "table.insert(L.compiledBricks, { resource = 'BallHopperBrick', position = { 10, 16 }, "
     "strength = -1, launchAngle = -90, ballHopperError = 0 })"},
    {"hoppers over the paddle facing each other",
     "L.ballStarts = nil "
     "for i, at in ipairs({ { 8, 22, 90 }, { 10, 22, -90 }, { 12, 22, 90 }, { 14, 22, -90 } }) "
     "do table.insert(L.compiledBricks, { resource = 'BallHopperBrick', position = { at[1], "
     "at[2] }, strength = -1, launchAngle = at[3], ballHopperError = 0 }) end"},
    // A row of hoppers of no group, which never release, between the ball and the last brick:
    // once they hold every ball, only the held balls' let-go frees play.
    {"a row of hoppers that never release over the last brick",
     "L.ballStarts = nil L.compiledBricks = { { resource = 'RedBrick', position = { 10, 20 } } } "
     "for c = 1, 19 do table.insert(L.compiledBricks, { resource = 'BallHopperBrick', position = "
     "{ c, 8 }, strength = -1, launchAngle = 180, ballHopperError = 0 }) end"},
    // A necessary one-slot hopper of no group at the shipped levels' top strength: each launch
    // out damages it, so without the rule's end of its catching every point of its strength
    // would cost a stretch of the rule.
    {"necessary hopper of strength 30 that never releases",
     "L.compiledBricks[5].ballHopperSize = 1 L.compiledBricks[5].strength = 30"},
    {"necessary brick leaves the field",
     "table.insert(L.compiledBricks, { resource = 'RedBrick', position = { 8, 2 }, motion = { "
     "class = 'MotionRelative', destination = { 0, -1000 }, speed = 4 } })"},
    // A brick carried wholly past the floor by a slide's last step, beside a side paddle, whose
    // face is no line the field is held to: only the slide's own end height takes the brick,
    // or no play wins the level. With BALLS the balls the side paddle lets through do not end
    // the game first.
    {"slide past the floor beside a side paddle",
     "BALLS = 99 L.paddleStarts = { { position = { 40, 200 }, vertical = true, facePositive = "
     "true, ballStart = { } } } table.insert(L.compiledBricks, { resource = 'RedBrick', "
     "position = { 4, 28 } }) L.progressive = { thresholdLines = 6250, stopY = 140, stepSize = "
     "64, rate = 64, endHeight = 100000 }"},
    {"hopper spread 1e39",
     "table.insert(L.compiledBricks, { resource = 'BallHopperBrick', position = { 9, 16 }, "
     "launchAngle = 0, ballHopperError = 1e39 })"},
    {"bricks past column 19",
     "for i = 0, 59 do table.insert(L.compiledBricks, { resource = 'RedBrick', "
     "position = { 20 + i % 20, 2 + math.floor(i / 20) } }) end"},
    {"top rubber from a size-6 paddle",
     "L.rubberSpeed = 200 L.paddleStarts[1].paddleSize = 6 "
     "L.paddleStarts[1].ballStart = { ballProps = { size = 6, substance = 'Rubber' } } "
     "for i = 0, 44 do table.insert(L.compiledBricks, { resource = 'RedBrick', "
     "position = { 1 + i % 15, 1 + math.floor(i / 15) } }) end"},
    {"top rubber from a size-6 paddle, top speeds",
     "L.rubberSpeed = 200 L.maxBallSpeed = 2400 L.maxBallOrdinarySpeed = 2400 "
     "L.paddleStarts[1].paddleSize = 6 "
     "L.paddleStarts[1].ballStart = { ballProps = { size = 6, substance = 'Rubber' } } "
     "for i = 0, 44 do table.insert(L.compiledBricks, { resource = 'RedBrick', "
     "position = { 1 + i % 15, 1 + math.floor(i / 15) } }) end"},
    {"top explosive power", "L.compiledBricks[5].explosivePower = 2147483647"},
    // A brick that must break and that no ball can reach: with a ball for every stretch of the
    // rule's within the pass limit, only the rule's loss of the level ends the game.
    {"necessary brick walled in, 99 balls",
     "BALLS = 99 table.insert(L.compiledBricks, { resource = 'RedBrick', position = { 16, 14 } }) "
     "for i, at in ipairs({ { 15, 13 }, { 16, 13 }, { 17, 13 }, { 15, 14 }, { 17, 14 }, "
     "{ 15, 15 }, { 16, 15 }, { 17, 15 } }) do table.insert(L.compiledBricks, { resource = "
     "'RedBrick', position = at, strength = -1 }) end"},
    {"won while a hopper holds a ball, then a slow game",
     "L.compiledBricks = { { resource = 'RedBrick', position = { 5, 23 } }, { resource = "
     "'BallHopperBrick', position = { 10, 16 }, groupID = 1, ballHopperRequirement = 1, "
     "releaseBallTimerLength = 60 } } L.ballStarts = { { position = { 304, 290 }, velocity = "
     "{ 0, -300 } }, { position = { 144, 300 }, velocity = { 0, 150 } } } "
     "AGAIN = 'L.minBallSpeed = 50 L.maxBallSpeed = 50 L.maxBallOrdinarySpeed = 50'"},
    {"every brick splits at top speeds",
     "L.minLiveBalls = 6 L.minBallSpeed = 2400 L.maxBallSpeed = 2400 "
     "L.maxBallOrdinarySpeed = 2400 "
     "for _, b in ipairs(L.compiledBricks) do b.powerups = { 'Split' } end"},
    // A factory without end that fires at every tick, the most it may make a firing: only
    // the limit on what factories keep alive bounds what it makes.
    {"a factory without end firing every tick",
     "L.compiledBricks[5].factories = { { class = 'Factory', numCreations = -1, timeTriggers = "
     "{ { duration = 0 } }, creations = { { numberCreated = 16, objectSpec = { class = "
     "'Goober', resource = 'NormalGoober' } } } } }"},
};

struct EdgeGroup
{
    const Edge* edges;
    std::size_t count;
};
template <std::size_t N> EdgeGroup GroupOf(const Edge (&edges)[N])
{
    return {edges, N};
}
// Whether the edge is one of the group's.
template <std::size_t N> bool In(const Edge* edge, const Edge (&group)[N])
{
    return edge >= group && edge < group + N;
}

// ---- The table's edges: the ends of every range a reader declared (DataRange::Table) ----

// The table of a level that a dotted key ("wind.strength") sets, as a case starts it.
const std::map<std::string, std::string> kLevelTables = {
    {"wind", "{ strength = 30, direction = { 1, 0 } }"},
    {"gravity", "{ strength = 60, direction = { 0, 1 } }"},
    {"progressive", "{ thresholdLines = 12, stopY = 120, stepSize = 16, rate = 2 }"},
    {"timeAttack", "{ fallRate = 0.05, maxFallRate = 0.2, thresholdLines = 25, stopY = 300, "
                   "endDestroy = true }"},
};

// The motion a range's owner names, with what it needs to move (the keys of "Motion" are
// those every ramped motion shares, played on a relative one).
const std::map<std::string, std::string> kMotions = {
    {"Motion", "class = 'MotionRelative', destination = { 0, 40 }, speed = 2"},
    {"MotionAbsolute", "class = 'MotionAbsolute', destination = { 300, 100 }, speed = 2"},
    {"MotionOrbit", "class = 'MotionOrbit', center = { 300, 150 }, angle = 360, speed = 2"},
    {"MotionRotate", "class = 'MotionRotate', angle = 90, speed = 2"},
    {"MotionWait", "class = 'MotionWait', duration = 15"},
    {"MotionLoop", "class = 'MotionLoop', repetitions = 3, addMotionList = { { class = "
                   "'MotionRelative', destination = { 0, 40 }, speed = 2 }, { class = "
                   "'MotionRelative', destination = { 0, -40 }, speed = 2 } }"},
    {"AbstractMotion", "class = 'MotionSequential', addMotionList = { { class = "
                       "'MotionRelative', destination = { 0, 40 }, speed = 2 }, { class = "
                       "'MotionRelative', destination = { 0, -40 }, speed = 2 } }"},
};

// A pair range whose key takes a list of pairs, by owner and key: the list played, each V
// the value (a polygon's corners: a square from its origin to { V, V }).
const std::map<std::string, std::string> kPairLists = {
    {"ArcadeStructure polygon", "{ { 0, 0 }, { V, 0 }, { V, V }, { 0, V } }"},
};

// The Lua that sets a declared range's key to `value`, by its owner; "" for an owner or a
// level table not named here, which fails the sweep: a reader's new ranges are never skipped.
std::string SetterOf(const DataRange::Declared& range, const std::string& value)
{
    std::string v = range.pair ? "{ " + value + ", " + value + " }" : value;
    const auto list = kPairLists.find(range.owner + " " + range.key);
    if (list != kPairLists.end()) {
        v = list->second;
        for (std::size_t at; (at = v.find('V')) != std::string::npos;)
            v.replace(at, 1, value);
    }
    if (range.owner == "level") {
        const std::size_t dot = range.key.find('.');
        if (dot == std::string::npos)
            return "L['" + range.key + "'] = " + v;
        const std::string table = range.key.substr(0, dot);
        const auto base = kLevelTables.find(table);
        if (base == kLevelTables.end())
            return std::string();
        return "L." + table + " = L." + table + " or " + base->second + " L." + table + "['" +
               range.key.substr(dot + 1) + "'] = " + v;
    }
    if (range.owner == "ballStart")
        return "L.ballStarts[1]['" + range.key + "'] = " + v;
    const std::string set = range.key + " = " + v;
    // A brick's keys go to a hopper that must break (so its strength is all played).
    if (range.owner == "Brick" || range.owner == "ArcadeStructure")
        return "table.insert(L.compiledBricks, { resource = 'BallHopperBrick', position = { 9, "
               "16 }, necessary = true, " +
               set + " })";
    // An actor's and a particle's keys go to a child of a brick that must break.
    if (range.owner == "Actor" || range.owner == "Particle" || range.owner == "ParticleEmitter")
        return "L.compiledBricks[5].children = { { class = '" + range.owner + "', " + set + " } }";
    const auto motion = kMotions.find(range.owner);
    if (motion != kMotions.end())
        return "L.compiledBricks[5].motion = { " + motion->second + ", " + set + " }";
    // A factory's keys: its own, or a key of the first record of a list ("creations.X"); a
    // goober's go to what it makes.
    if (range.owner == "Factory" || range.owner == "Goober") {
        const std::string factory =
            "local F = { class = 'Factory', numCreations = 3, timeTriggers = { { duration = 2 } "
            "}, creations = { { objectSpec = { class = 'Goober', resource = 'NormalGoober' } } "
            "} } L.compiledBricks[5].factories = { F } ";
        if (range.owner == "Goober")
            return factory + "F.creations[1].objectSpec['" + range.key + "'] = " + v;
        const std::size_t dot = range.key.find('.');
        if (dot == std::string::npos)
            return factory + "F['" + range.key + "'] = " + v;
        std::string list = range.key.substr(0, dot);
        if (list == "triggers")
            list = "timeTriggers";
        return factory + "F." + list + " = F." + list + " or { { } } F." + list + "[1]['" +
               range.key.substr(dot + 1) + "'] = " + v;
    }
    return std::string();
}

// The play field's classes whose numbers the table must hold, each with everything below it.
const char* const kRangedClasses[] = {"Actor", "Factory", "Motion"};

} // namespace

// Both ends of every declared range, each an edge of its own (names and Lua kept here), in
// the order of owner, key and ends: the table's own order is the order the program's files
// were linked in, which differs from build to build, and a part printed by one build must
// replay the same combinations in another.
const std::vector<Edge>& TableEdges()
{
    static std::vector<std::string> texts;
    static std::vector<Edge> edges;
    if (!edges.empty())
        return edges;
    std::vector<const DataRange::Declared*> table;
    for (const DataRange::Declared& range : DataRange::Table())
        table.push_back(&range);
    std::sort(table.begin(), table.end(),
              [](const DataRange::Declared* a, const DataRange::Declared* b) {
                  return std::tie(a->owner, a->key, a->low, a->high, a->pair) <
                         std::tie(b->owner, b->key, b->low, b->high, b->pair);
              });
    for (const DataRange::Declared* range : table)
        for (const double end : {range->low, range->high}) {
            const std::string value = DataRange::Text(end);
            texts.push_back(range->owner + " " + range->key + " " + value);
            texts.push_back(SetterOf(*range, value));
        }
    for (std::size_t i = 0; i < texts.size(); i += 2)
        edges.push_back({texts[i].c_str(), texts[i + 1].c_str()});
    return edges;
}

namespace {

// The combinations played: the cases alone, every pair the groups are known to meet in (the least
// speeds with each wind and pull, each boost at its top with each ball size, each motion with each
// speed), then `drawn` triples of edges from three different groups, drawn with `seed`.
std::vector<std::vector<const Edge*>> Combinations(int drawn, unsigned seed)
{
    std::vector<std::vector<const Edge*>> all;
    for (const Edge& edge : kCaseEdges)
        all.push_back({&edge});
    const auto pairs = [&all](EdgeGroup a, EdgeGroup b, std::size_t firstOfA, std::size_t lastOfA) {
        for (std::size_t i = firstOfA; i <= lastOfA; ++i)
            for (std::size_t j = 0; j < b.count; ++j)
                all.push_back({&a.edges[i], &b.edges[j]});
    };
    const EdgeGroup speeds = GroupOf(kSpeedEdges), pulls = GroupOf(kPullEdges),
                    boosts = GroupOf(kBoostEdges), sizes = GroupOf(kSizeEdges),
                    motions = GroupOf(kMotionEdges);
    pairs(speeds, pulls, 0, 1);
    pairs(boosts, sizes, 0, boosts.count - 1);
    pairs(motions, speeds, 0, motions.count - 1);
    const EdgeGroup groups[] = {speeds, pulls, boosts, sizes, motions};
    std::mt19937 draw(seed);
    // Each triple also plays an end of a declared range, dealt from the shuffled table.
    std::vector<const Edge*> deck;
    for (const Edge& edge : TableEdges())
        deck.push_back(&edge);
    std::shuffle(deck.begin(), deck.end(), draw);
    for (int n = 0; n < drawn; ++n) {
        std::vector<std::size_t> order = {0, 1, 2, 3, 4};
        std::shuffle(order.begin(), order.end(), draw);
        std::vector<const Edge*> triple;
        for (std::size_t k = 0; k < 3; ++k) {
            const EdgeGroup& group = groups[order[k]];
            triple.push_back(&group.edges[draw() % group.count]);
        }
        if (!deck.empty())
            triple.push_back(deck[std::size_t(n) % deck.size()]);
        all.push_back(triple);
    }
    return all;
}

} // namespace

// Plays every combination with every seed; returns the exit status (1 on any fault).
int SweepCombinations(FILE* report, const Options& options)
{
    Sweep sweep(options);
    const auto combinations = Combinations(options.drawn, options.drawSeed);
    std::fprintf(report,
                 "fieldsweep: combinations of range edges (part %d of %d), seeds %u-%u, %d "
                 "triples drawn with seed %u, %d passes a game at most\n",
                 options.part, options.parts, options.firstSeed, options.lastSeed, options.drawn,
                 options.drawSeed, options.limit);
    std::fprintf(report, "%-58s %3s %4s %7s %6s  %5s  %s\n", "combination", "won", "lost",
                 "escaped", "others", "most", "narrowed");
    int totals[5] = {}, longest = 0;
    std::string longestName;
    std::vector<std::string> faults;
    for (const Edge& edge : TableEdges())
        if (!*edge.lua)
            faults.push_back(std::string(edge.name) + ": the sweep cannot set this key");
    for (const char* name : kRangedClasses)
        for (const std::string& key :
             NumbersWithoutRange(*ClassManager::GetInstance()->GetClass(name)))
            faults.push_back(key + ": a number read without a declared range");
    std::fprintf(report, "%zu declared ranges, %zu ends dealt to the triples\n",
                 DataRange::Table().size(), TableEdges().size());
    int played = 0;
    for (std::size_t i = 0; i < combinations.size(); ++i) {
        if (int(i % options.parts) != options.part - 1)
            continue;
        ++played;
        const auto& combination = combinations[i];
        std::string name, set;
        for (const Edge* edge : combination) {
            name += (name.empty() ? "" : " + ") + std::string(edge->name);
            set += std::string(edge->lua) + "\n";
        }
        int counts[5] = {}, most = 0;
        std::vector<std::string> narrowed;
        // A moving field at a ball speed: no brick motion moves a brick out, nothing presses a
        // ball into a wall.
        const bool byPlay =
            std::all_of(combination.begin(), combination.end(), [](const Edge* edge) {
                return In(edge, kSpeedEdges) || In(edge, kMotionEdges);
            });
        for (unsigned seed = options.firstSeed; seed <= options.lastSeed; ++seed) {
            MakoLuaState::LoadString(GetGlobalLuaState(), kCombinationLevel + set + kFinish);
            DataReport::Listener previous =
                DataReport::SetListener([&narrowed](const DataIssue& issue) {
                    const std::string text = issue.text;
                    const std::size_t open = text.find('"');
                    const std::size_t close = text.find('"', open + 1);
                    const std::string key = open == std::string::npos || close == std::string::npos
                                                ? text
                                                : text.substr(open + 1, close - open - 1);
                    if (std::find(narrowed.begin(), narrowed.end(), key) == narrowed.end())
                        narrowed.push_back(key);
                });
            // A case may start with other than nine balls (BALLS): more, so the balls a player
            // lets through, or that the stall rule loses, do not end a game before what the case
            // shows.
            const LuaPlus::LuaObject balls = GetGlobalLuaState()->GetGlobal("BALLS");
            const LuaPlus::LuaObject again = GetGlobalLuaState()->GetGlobal("AGAIN");
            Game game =
                sweep.Play("CombinationSweep", seed, balls.IsNumber() ? balls.GetInteger() : 9);
            // A second game after a first that ended (AGAIN: its keys) is the case's outcome.
            if (again.IsString() && (game.outcome == WON || game.outcome == LOST)) {
                const std::string level = kCombinationLevel + std::string(again.GetString());
                MakoLuaState::LoadString(GetGlobalLuaState(), level + "\n" + kFinish);
                const int first = game.passes;
                game = sweep.Play("CombinationSweep", seed);
                game.passes = std::max(game.passes, first);
            }
            DataReport::SetListener(std::move(previous));
            ++counts[game.outcome];
            ++totals[game.outcome];
            most = std::max(most, game.passes);
            if (game.passes > longest) {
                longest = game.passes;
                longestName = name + " seed " + std::to_string(seed);
            }
            if (game.outcome != WON && game.outcome != LOST)
                faults.push_back(name + ": " + game.fault);
            else if (byPlay && !LastResortUsed(game).empty())
                faults.push_back(name + " seed " + std::to_string(seed) + ": " +
                                 LastResortUsed(game));
        }
        std::string keys;
        for (const std::string& key : narrowed)
            keys += (keys.empty() ? "" : ", ") + key;
        std::fprintf(report, "%-58s %3d %4d %7d %6d  %5d  %s\n", name.c_str(), counts[WON],
                     counts[LOST], counts[ESCAPED], counts[STALLED] + counts[UNFINISHED], most,
                     keys.c_str());
    }
    std::fprintf(
        report,
        "\nfieldsweep: %d combinations, %d games: %d won, %d lost, %d escaped, %d "
        "stalled, %d unfinished; the longest game %d passes (%s)\n",
        played, totals[WON] + totals[LOST] + totals[ESCAPED] + totals[STALLED] + totals[UNFINISHED],
        totals[WON], totals[LOST], totals[ESCAPED], totals[STALLED], totals[UNFINISHED], longest,
        longestName.c_str());
    for (const std::string& fault : faults)
        std::fprintf(report, "  %s\n", fault.c_str());
    return faults.empty() ? 0 : 1;
}

} // namespace fieldsweep
