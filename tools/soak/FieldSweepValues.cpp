/*
 * Builds one small level, appends a single Lua statement that sets one of its numbers to an
 * out-of-range or extreme value, and plays it to its end with Sweep::Play. ValueCases gives each
 * case as a statement with V standing for the value, and SweepValues substitutes each of kValues
 * in turn, loads the level into the global Lua state and plays it under a DataReport listener that
 * gathers what the game said. Each game is judged by its outcome, by LastResortUsed and, for the
 * first kValuesNoRangeHolds values, by whether a report line names the key. Faults and the largest
 * particle and heap figures are printed at the end.
 */
#include "FieldSweepValues.h"

#include "LiveMemory.h"
#include "core/DataReport.h"
#include "logic/LevelKeys.h"
#include "lua/MakoLuaState.h"

#include <algorithm>
#include <string>
#include <vector>

namespace fieldsweep {

namespace {

// The level every value game plays: two bricks the player breaks in a few hundred passes, a
// paddle with its ball and a free ball. A case sets one value in it (the text's V).
const char kValueLevel[] = R"lua(Levels.ValueSweep = {
    fullName = "Values", noteText = "", fromText = "", music = "Harbour.mid",
    compiledBricks = { { resource = "RedBrick", position = { 8, 12 } },
                       { resource = "RedBrick", position = { 10, 12 } } },
    paddleStarts = { { position = { 288, 416 }, ballStart = { } } },
    ballStarts = { { position = { 300, 300 }, velocity = { 0, 150 } } },
}
local L = Levels.ValueSweep
)lua";

// The numbers a case gives: none of the first five is in any range a level may use.
const char* const kValues[] = {"0/0", "1/0", "-1/0", "1e308", "-1e308", "2^31", "-2^31", "1e-310"};
// Only kValues[0] to kValues[4] must be named in a report; the last three may lie inside some
// key's range.
const int kValuesNoRangeHolds = 5;

struct ValueCase
{
    std::string key; // as a report names it
    std::string lua; // the statement that sets it, V standing for the value
};

// Every numeric key of the level reader (so a key added to it is swept without a word
// here), then the numbers of the tables that move the field and serve its balls.
std::vector<ValueCase> ValueCases()
{
    // Several cases share a report name, for example two "strength" cases for a gravity with a
    // center and one with a direction.
    std::vector<ValueCase> cases;
    // Only keys read as numbers are swept, so a numeric key added to LevelKeys gets a case without
    // any change here.
    for (const LevelKeys::Key& key : LevelKeys::All())
        if (key.luaType == LUA_TNUMBER)
            cases.push_back({key.name, "L['" + key.name + "'] = V"});
    // Every other field of the wind table keeps a plain value, so a case varies only its one key.
    const std::string wind = "L.wind = { strength = 30, direction = { 1, 0 }, variance = 8, "
                             "normalization = 3, ";
    for (const char* key : {"strength", "variance", "normalization"})
        cases.push_back({key, wind + key + " = V }"});
    cases.push_back({"direction[1]", wind + "direction = { V, 1 } }"});
    cases.push_back({"strength", "L.gravity = { strength = V, center = { 320, 220 } }"});
    cases.push_back({"strength", "L.gravity = { strength = V, direction = { 0, 1 } }"});
    cases.push_back({"center[1]", "L.gravity = { strength = 60, center = { V, 220 } }"});
    cases.push_back({"direction[1]", "L.gravity = { strength = 60, direction = { V, 1 } }"});
    // The strength of 3000 keeps the gravity large while decreaseWith takes the value.
    cases.push_back({"decreaseWith", "L.gravity = { strength = 3000, center = { 320, 220 }, "
                                     "decreaseWith = V }"});
    const std::string slide = "L.progressive = { thresholdLines = 12, stopY = 120, stepSize = "
                              "16, rate = 2, ";
    for (const char* key : {"thresholdLines", "stopY", "stepSize", "rate", "endHeight"})
        cases.push_back({key, slide + key + " = V }"});
    const std::string fall = "L.timeAttack = { fallRate = 0.05, accel = 0.0001, "
                             "maxFallRate = 0.2, thresholdLines = 25, stopY = 300, ";
    for (const char* key : {"fallRate", "accel", "maxFallRate", "thresholdLines", "stopY"})
        cases.push_back({key, fall + key + " = V }"});
    // These set the level's free ball, which kValueLevel gives as its only entry in ballStarts.
    cases.push_back({"velocity[1]", "L.ballStarts[1].velocity = { V, 150 }"});
    cases.push_back({"velocity[2]", "L.ballStarts[1].velocity = { 0, V }"});
    cases.push_back({"variance[1]", "L.ballStarts[1].variance = { V, 0 }"});
    cases.push_back({"position[1]", "L.ballStarts[1].position = { V, 300 }"});
    // A third brick is added at index 3, beside the two bricks the level already has.
    cases.push_back({"launchAngle", "L.compiledBricks[3] = { resource = 'RedBrick', position = "
                                    "{ 4, 6 }, launchAngle = V }"});
    // A brick's shape: each size, and a corner of a polygon.
    const std::string shaped = "L.compiledBricks[3] = { resource = 'RedBrick', position = { 4, 6 "
                               "}, ";
    cases.push_back({"rectangle[1]", shaped + "rectangle = { V, 16 } }"});
    cases.push_back({"circle", shaped + "circle = V }"});
    cases.push_back({"polygon[3][1]", shaped + "polygon = { { 0, 0 }, { 32, 0 }, { V, 16 } } }"});
    return cases;
}

// Plays every case at every value; returns the exit status (1 on any fault).
} // namespace

int SweepValues(FILE* report, const Options& options)
{
    // The sweep keeps a reference to options, so options must outlive it.
    Sweep sweep(options);
    std::vector<std::string> faults;
    int games = 0;
    std::size_t mostParticles = 0;
    long mostGrowthKb = 0;
    std::string mostParticlesAt, mostGrowthAt;
    std::fprintf(report,
                 "fieldsweep: level values, %d passes a game at most, live heap from the %s\n",
                 options.limit, soak::LiveHeapSource());
    std::fprintf(report, "%-44s %5s %9s %9s\n", "case", "games", "particles", "growth kB");
    for (const ValueCase& c : ValueCases()) {
        std::size_t caseParticles = 0;
        long caseGrowth = 0;
        for (int v = 0; v < int(sizeof kValues / sizeof *kValues); ++v) {
            std::string set = c.lua;
            // The first V is replaced, then the loop replaces any further V that stands alone
            // between spaces.
            set.replace(set.find('V'), 1, kValues[v]);
            for (std::size_t at; (at = set.find(" V ")) != std::string::npos;)
                set.replace(at + 1, 1, kValues[v]);
            // Each game's name holds the whole statement and its value, for example "L.gravity = {
            // strength = 60, center = { 1e308, 220 } } [1e308]".
            const std::string name = set + " [" + kValues[v] + "]";
            // kValueLevel builds Levels.ValueSweep from a fresh table constructor and ends by
            // binding L, so the appended statement runs on that new table and no earlier case's
            // setting carries over.
            MakoLuaState::LoadString(GetGlobalLuaState(), kValueLevel + set);
            std::vector<std::string> said;
            // The listener is swapped in only for this game, so `said` holds only what this
            // level's build and play reported.
            DataReport::Listener previous = DataReport::SetListener(
                [&said](const DataIssue& issue) { said.push_back(issue.ToString()); });
            const Game game = sweep.Play("ValueSweep", options.firstSeed);
            // The previous listener is put back before the next case installs its own.
            DataReport::SetListener(std::move(previous));
            ++games;
            caseParticles = std::max(caseParticles, game.mostParticles);
            caseGrowth = std::max(caseGrowth, game.growthKb);
            if (game.mostParticles > mostParticles) {
                mostParticles = game.mostParticles;
                mostParticlesAt = name;
            }
            if (game.growthKb > mostGrowthKb) {
                mostGrowthKb = game.growthKb;
                mostGrowthAt = name;
            }
            // A game that is neither won nor lost is a fault by itself, and the last-resort check
            // is then skipped.
            if (game.outcome != WON && game.outcome != LOST)
                faults.push_back(name + ": " + game.fault);
            else if (!LastResortUsed(game).empty())
                faults.push_back(name + ": " + LastResortUsed(game));
            const std::string quoted = "\"" + c.key + "\"";
            // A key counts as named when a line quotes it alone or after a dot, as `"strength"` or
            // `.strength"` for a key inside a table.
            const bool named = std::any_of(said.begin(), said.end(), [&](const std::string& line) {
                return line.find(quoted) != std::string::npos ||
                       line.find("." + c.key + "\"") != std::string::npos;
            });
            if (v < kValuesNoRangeHolds && !named)
                faults.push_back(name + ": the game did not name \"" + c.key + "\"");
        }
        // Each row is keyed by the case's statement cut to 40 characters, and its games column is
        // always the count of kValues.
        std::fprintf(report, "%-44s %5zu %9zu %9ld\n", ShortenedText(c.lua, 40).c_str(),
                     sizeof kValues / sizeof *kValues, caseParticles, caseGrowth);
    }
    std::fprintf(report,
                 "\nfieldsweep: %d games, %zu fault(s); most live particles %zu (%s), "
                 "largest growth of the live heap %ld kB (%s)\n",
                 games, faults.size(), mostParticles, mostParticlesAt.c_str(), mostGrowthKb,
                 mostGrowthAt.c_str());
    for (const std::string& fault : faults)
        std::fprintf(report, "  %s\n", fault.c_str());
    // The exit status is 0 only when every game of every case passed each check.
    return faults.empty() ? 0 : 1;
}

} // namespace fieldsweep
