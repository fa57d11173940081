/*
 * Plays each selected level with each seed through one Sweep, whose player is precise or noisy as
 * the options say. For each level it tallies outcomes and the longest stretches reported by the
 * stall rule's fairness watch and the field watch, printing that level's row as soon as it ends.
 * Sweep-wide maxima remember the first game that reached them. Faults are gathered from every game
 * and printed after the summary.
 */
#include "FieldSweepFair.h"

#include "logic/StallRule.h"

#include <algorithm>
#include <string>
#include <vector>

namespace fieldsweep {

// Plays the levels with the player precise or as it is; returns the exit status (1 when a
// game was left unended or the rule took a ball).
int SweepFair(FILE* report, const Options& options)
{
    Sweep sweep(options);
    // astray is what the rule counts toward setting balls astray; granted adds the passes play
    // gets before the rule acts, the bound for a run without a step.
    const int astray = StallRule::kStillPasses;
    const int granted = StallRule::kPlayPasses + StallRule::kStillPasses;
    std::fprintf(report,
                 "fieldsweep: %zu levels, seeds %u-%u, played %s; the rule sets balls astray "
                 "after %d passes without a step or play, or %d without a step\n",
                 options.levels.size(), options.firstSeed, options.lastSeed,
                 options.fair == 1 ? "precisely" : "with noise", astray, granted);
    std::fprintf(report, "%-16s %3s %4s %7s %7s %6s %6s %5s %7s %6s\n", "level", "won", "lost",
                 "unended", "takings", "struck", "reach", "hits", "nostep", "passes");
    std::vector<std::string> faults;
    // Index 0 counts wins, 1 losses, 2 every other outcome.
    int totals[3] = {}, takings = 0, still = 0, noStep = 0, reach = 0, uncounted = 0;
    std::string stillAt, noStepAt, reachAt;
    for (std::size_t i = 0; i < options.levels.size(); ++i) {
        // Levels are dealt round-robin: with --part 2/3, parts is 3 and part is 2, so indices 1,
        // 4, 7 and on are played here.
        if (int(i % options.parts) != options.part - 1)
            continue;
        const std::string& level = options.levels[i];
        int counts[3] = {}, levelTakings = 0, levelStill = 0, levelNoStep = 0, most = 0,
            levelReach = 0, levelUncounted = 0;
        for (unsigned seed = options.firstSeed; seed <= options.lastSeed; ++seed) {
            const Game game = sweep.Play(level, seed);
            const int kind = game.outcome == WON ? 0 : game.outcome == LOST ? 1 : 2;
            ++counts[kind];
            ++totals[kind];
            levelTakings += game.takings;
            levelStill = std::max(levelStill, game.fair.GetLongestStruck());
            levelReach = std::max(levelReach, game.fair.GetLongestOutOfReach());
            levelUncounted = std::max(levelUncounted, game.fair.GetMostUncounted());
            levelNoStep = std::max(levelNoStep, game.longestWithoutStep);
            most = std::max(most, game.passes);
            const std::string at = level + " seed " + std::to_string(seed);
            // Strict greater-than keeps the first game to reach a maximum as its location; a
            // maximum of 0 leaves the location empty.
            if (game.fair.GetLongestStruck() > still) {
                still = game.fair.GetLongestStruck();
                stillAt = at;
            }
            if (game.fair.GetLongestOutOfReach() > reach) {
                reach = game.fair.GetLongestOutOfReach();
                reachAt = at;
            }
            uncounted = std::max(uncounted, game.fair.GetMostUncounted());
            if (game.longestWithoutStep > noStep) {
                noStep = game.longestWithoutStep;
                noStepAt = at;
            }
            if (kind == 2)
                faults.push_back(game.fault);
            // A game fails here when it ends neither won nor lost, when FairStretch judges a
            // stretch unfair, or when the rule took its balls even once.
            if (const std::string why = game.fair.Judge(); !why.empty())
                faults.push_back(at + ": " + why);
            if (game.takings > 0)
                faults.push_back(at + ": the stall rule took the balls " +
                                 std::to_string(game.takings) + " time(s)");
        }
        takings += levelTakings;
        std::fprintf(report, "%-16s %3d %4d %7d %7d %6d %6d %5d %7d %6d\n", level.c_str(),
                     counts[0], counts[1], counts[2], levelTakings, levelStill, levelReach,
                     levelUncounted, levelNoStep, most);
    }
    // Each margin is a limit over the longest stretch: a limit of 600 over a stretch of 300 prints
    // 2.00, and no stretch prints 0.00 instead of dividing by zero.
    std::fprintf(report,
                 "\nfieldsweep: %d won, %d lost, %d unended; the rule took the balls %d "
                 "time(s); the longest stretch the player struck in %d passes (%s), margin %.2f to "
                 "astray, %.2f to a taking (at least %.2f); at most %d aimed hit(s) a stretch "
                 "the rule did not count (at most %d); the longest stretch out of the player's "
                 "reach %d passes (%s); the longest run without a step %d passes (%s), margin "
                 "%.2f\n",
                 totals[0], totals[1], totals[2], takings, still, stillAt.c_str(),
                 still > 0 ? double(astray) / still : 0.0,
                 still > 0 ? double(StallRule::kEndPasses) / still : 0.0, FairStretch::kFairMargin,
                 uncounted, FairStretch::kMostUncounted, reach, reachAt.c_str(), noStep,
                 noStepAt.c_str(), noStep > 0 ? double(granted) / noStep : 0.0);
    for (const std::string& fault : faults)
        std::fprintf(report, "  %s\n", fault.c_str());
    return faults.empty() ? 0 : 1;
}

} // namespace fieldsweep
