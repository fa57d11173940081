#include "FieldSweepBound.h"

#include "FieldSweepCombinations.h"
#include "logic/StallRule.h"
#include "lua/MakoLuaState.h"
#include "support/engine/EngineSetup.h"

#include <algorithm>
#include <string>
#include <vector>

namespace fieldsweep {

namespace {

// Levels, on the combination level, that could hold a game for ever if the end of a game were
// judged stretch by stretch: a brick that must break but heals faster than any ball can
// damage it and grows back once broken, a thousand bricks that must break laid out past the
// walls (the most a level may hold, and all of them), the slowest balls pulled into a corner.
const Edge kBoundCases[] = {
    {"a necessary brick that heals and regrows",
     "L.compiledBricks = { } for i = 0, 29 do table.insert(L.compiledBricks, { resource = "
     "'RedBrick', position = { 2 + i % 15, 4 + math.floor(i / 15) * 2 } }) end "
     "table.insert(L.compiledBricks, { resource = 'RedBrick', position = { 10, 10 }, "
     "necessary = true, strength = 30, heals = 1, regenerates = 1 })"},
    {"1,000 bricks past column 19",
     "L.compiledBricks = { } for i = 0, 999 do table.insert(L.compiledBricks, { resource = "
     "'RedBrick', position = { 20 + i % 40, 2 + math.floor(i / 40) } }) end"},
    {"least speeds, top well at the corner",
     "L.minBallSpeed = 50 L.maxBallSpeed = 50 L.maxBallOrdinarySpeed = 50 "
     "L.gravity = { strength = -100000, center = { 16, 36 }, decreaseWith = 0 }"},
};

// Whether the game kept the stated bound; the fault when it did not.
std::string BoundKept(const Game& game)
{
    if (game.outcome != WON && game.outcome != LOST)
        return game.fault;
    if (game.longestWithoutStep > StallRule::kMostPassesPerStep)
        return std::to_string(game.longestWithoutStep) +
               " passes of play without a step, over the " +
               std::to_string(StallRule::kMostPassesPerStep) + " the rule allows";
    if (game.playPasses > game.bound)
        return std::to_string(game.playPasses) + " passes of play, over the bound " +
               std::to_string(game.bound);
    return std::string();
}

} // namespace

// Plays the bound's cases with every seed; returns the exit status (1 on any fault).
int SweepBound(FILE* report, const Options& options)
{
    Sweep sweep(options);
    std::fprintf(report,
                 "fieldsweep: the game's bound, seeds %u-%u, %d passes a game at most; a step "
                 "at most every %d passes of play, a game at most (steps + 1) x %d\n",
                 options.firstSeed, options.lastSeed, options.limit, StallRule::kMostPassesPerStep,
                 StallRule::kMostPassesPerStep);
    std::fprintf(report, "%-42s %4s %-10s %6s %6s %10s %6s %7s\n", "case", "seed", "outcome",
                 "passes", "play", "bound", "step", "takings");
    std::vector<std::string> faults;
    int longest = 0;
    for (int i = 0; i < int(sizeof kBoundCases / sizeof *kBoundCases); ++i) {
        if (options.bound != kAllCases && options.bound != i + 1)
            continue;
        for (unsigned seed = options.firstSeed; seed <= options.lastSeed; ++seed) {
            MakoLuaState::LoadString(GetGlobalLuaState(), kCombinationLevel +
                                                              std::string(kBoundCases[i].lua) +
                                                              "\n" + kFinish);
            const Game game = sweep.Play("CombinationSweep", seed);
            longest = std::max(longest, game.passes);
            std::fprintf(report, "%-42s %4u %-10s %6d %6d %10lld %6d %7d\n", kBoundCases[i].name,
                         seed, kOutcomeNames[game.outcome], game.passes, game.playPasses,
                         game.bound, game.longestWithoutStep, game.takings);
            if (const std::string fault = BoundKept(game); !fault.empty())
                faults.push_back(std::string(kBoundCases[i].name) + " seed " +
                                 std::to_string(seed) + ": " + fault);
        }
    }
    std::fprintf(report, "\nfieldsweep: the longest game %d passes, %zu fault(s)\n", longest,
                 faults.size());
    for (const std::string& fault : faults)
        std::fprintf(report, "  %s\n", fault.c_str());
    return faults.empty() ? 0 : 1;
}

} // namespace fieldsweep
