// The field sweep: every written level played to its end with several seeds by the shared
// autoplay player, headless and without drawing, each game watched by FieldWatch (a ball
// past a wall's inner face, a level that stops moving on). Prints per level the games won
// and lost, the escapes and stalls, the balls put back out of a wall (all of them, and the
// deepest put-back in pixels), the passes a game took (least, median, most) and the longest
// stretch of play in any game that brought the level no nearer its end (against the stall
// limit: what the stall rule allows between two of its takings, StallRule::kPlayPasses and
// StallRule::kEndPasses, and kServeMargin), then every fault
// with its level, seed, pass, position and velocity, and the first put-backs. Exit status 1
// when any game escaped, stalled or was still being played at the pass limit.
//
//   fieldsweep [--seeds N | --seeds FIRST-LAST] [--levels Name,Name,...]
//              [--without key] [--limit passes]
//   fieldsweep --values all [--seeds N] [--limit passes]
//   fieldsweep --combinations DRAWN|all [--draw SEED] [--part K/N] [--seeds N] [--limit passes]
//   fieldsweep --bound all|K [--seeds N | --seeds FIRST-LAST] [--limit passes]
//   fieldsweep --fair precise|noise [--seeds ...] [--levels Name,...] [--part K/N] [--limit passes]
//   fieldsweep --copies all|K|drawn|drawnK [--seeds N] [--limit passes]
//
// --without clears that key of each level's table before its games (for instance
// "gravity"), and puts it back after. BB_TEST_ASSET_PACK names the asset pack.
//
// Each mode's rules are stated with its entry point: FieldSweepValues.h (--values),
// FieldSweepCombinations.h (--combinations), FieldSweepBound.h (--bound), FieldSweepFair.h
// (--fair), FieldSweepCopies.h (--copies); one game and what it is watched for:
// FieldSweepGame.h.
//
// Every mode also holds the game to a held ball lying wholly between the walls.
#include "FieldSweepBound.h"
#include "FieldSweepCombinations.h"
#include "FieldSweepCopies.h"
#include "FieldSweepFair.h"
#include "FieldSweepGame.h"
#include "FieldSweepValues.h"
#include "lua/MakoLuaState.h"
#include "support/engine/EngineSetup.h"
#include "support/engine/FieldWorld.h"
#include "support/engine/GameLevels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

using namespace fieldsweep;

namespace {

// The put-backs listed after the totals, over all games.
const std::size_t kPutBackLinesShown = 30;

// Sets or clears the key of the level's table; gives what it held before.
void ClearLevelKey(const std::string& level, const std::string& key, bool restore)
{
    const std::string table = "Levels['" + level + "']";
    MakoLuaState::LoadString(GetGlobalLuaState(),
                             restore ? table + "['" + key +
                                           "'] = __FieldSweepSaved __FieldSweepSaved = nil"
                                     : "__FieldSweepSaved = " + table + "['" + key + "'] " + table +
                                           "['" + key + "'] = nil");
}

std::string Summary(const std::string& level, const std::vector<Game>& games)
{
    int counts[5] = {};
    int putBacks = 0;
    double deepest = 0.0;
    int still = 0;
    std::vector<int> passes;
    for (const Game& game : games) {
        ++counts[game.outcome];
        passes.push_back(game.passes);
        putBacks += game.putBacks;
        deepest = std::max(deepest, game.deepestPutBack);
        still = std::max(still, game.longestStill);
    }
    std::sort(passes.begin(), passes.end());
    char line[200];
    std::snprintf(line, sizeof line, "%-16s %3d %4d %7d %6d %10d %8d %7.1f  %6d %6d %6d  %5d",
                  level.c_str(), counts[WON], counts[LOST], counts[ESCAPED], counts[STALLED],
                  counts[UNFINISHED], putBacks, deepest, passes.front(), passes[passes.size() / 2],
                  passes.back(), still);
    return line;
}

// The games of each outcome, then every fault found.
void PrintTotals(FILE* report, const int (&totals)[5], const std::vector<std::string>& faults)
{
    std::fprintf(report,
                 "\nfieldsweep: %d games: %d won, %d lost, %d escaped, %d stalled, %d "
                 "unfinished\n",
                 totals[WON] + totals[LOST] + totals[ESCAPED] + totals[STALLED] +
                     totals[UNFINISHED],
                 totals[WON], totals[LOST], totals[ESCAPED], totals[STALLED], totals[UNFINISHED]);
    for (const std::string& fault : faults)
        std::fprintf(report, "  %s\n", fault.c_str());
}

bool ParseArguments(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "--seeds") {
            const std::size_t dash = value.find('-');
            options.firstSeed = dash == std::string::npos ? 1 : std::stoul(value.substr(0, dash));
            options.lastSeed =
                std::stoul(dash == std::string::npos ? value : value.substr(dash + 1));
        } else if (key == "--levels") {
            std::stringstream list(value);
            for (std::string name; std::getline(list, name, ',');)
                if (!name.empty())
                    options.levels.push_back(name);
        } else if (key == "--without") {
            options.without = value;
        } else if (key == "--values") {
            options.values = value == "all";
            if (!options.values)
                return false;
        } else if (key == "--combinations") {
            options.drawn = value == "all" ? int(TableEdges().size()) : std::stoi(value);
            options.combinations = options.drawn >= 0;
            if (!options.combinations)
                return false;
        } else if (key == "--copies") {
            options.copies = true;
            options.copiesDrawn = value.compare(0, 5, "drawn") == 0;
            const std::string which = options.copiesDrawn ? value.substr(5) : value;
            if (which != "all" && !which.empty())
                options.copyCase = std::stoi(which);
        } else if (key == "--part") {
            const std::size_t slash = value.find('/');
            if (slash == std::string::npos)
                return false;
            options.part = std::stoi(value.substr(0, slash));
            options.parts = std::stoi(value.substr(slash + 1));
            if (options.parts < 1 || options.part < 1 || options.part > options.parts)
                return false;
        } else if (key == "--bound") {
            options.bound = value == "all" ? kAllCases : std::stoi(value);
            if (options.bound < 1)
                return false;
        } else if (key == "--fair") {
            if (value != "precise" && value != "noise")
                return false;
            options.fair = value == "precise" ? 1 : 0;
        } else if (key == "--draw") {
            options.drawSeed = std::stoul(value);
        } else if (key == "--limit") {
            options.limit = std::atoi(value.c_str());
        } else {
            return false;
        }
    }
    return argc % 2 == 1 && options.firstSeed <= options.lastSeed && options.limit > 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    try {
        if (!ParseArguments(argc, argv, options))
            throw std::invalid_argument("arguments");
    } catch (const std::exception&) {
        std::fprintf(
            stderr, "usage: fieldsweep [--seeds N | --seeds FIRST-LAST] "
                    "[--levels Name,...] [--without key] [--limit passes]\n"
                    "       fieldsweep --values all [--seeds N] [--limit passes]\n"
                    "       fieldsweep --combinations DRAWN [--draw SEED] [--part K/N] [--seeds N] "
                    "[--limit passes]\n"
                    "       fieldsweep --bound all|K [--seeds ...] [--limit passes]\n"
                    "       fieldsweep --fair precise|noise [--seeds ...] [--levels Name,...] "
                    "[--part K/N] [--limit passes]\n"
                    "       fieldsweep --copies all|K|drawn|drawnK [--seeds N] [--limit passes]\n");
        return 2;
    }
    if (!std::getenv("BB_TEST_ASSET_PACK")) {
        std::fprintf(stderr, "fieldsweep: set BB_TEST_ASSET_PACK to an asset pack folder\n");
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The game's log goes to fieldsweep-app.log; the sweep's table to standard output.
    FILE* report = fdopen(dup(1), "w");
    if (!report || !std::freopen("fieldsweep-app.log", "w", stdout)) {
        std::fprintf(stderr, "fieldsweep: cannot write fieldsweep-app.log\n");
        return 2;
    }
    std::setvbuf(report, nullptr, _IOLBF, 0);
    bbtest::OpenGameResources();
    if (options.values) {
        bbtest::LoadGameLevels();
        return SweepValues(report, options);
    }
    if (options.combinations) {
        bbtest::LoadGameLevels();
        return SweepCombinations(report, options);
    }
    if (options.bound > 0) {
        bbtest::LoadGameLevels();
        return SweepBound(report, options);
    }
    if (options.copies) {
        bbtest::LoadGameLevels();
        return SweepCopies(report, options);
    }
    if (options.levels.empty())
        for (const std::string& file : bbtest::LoadGameLevels())
            options.levels.push_back(file.substr(0, file.rfind('.')));
    else
        bbtest::LoadGameLevels();

    if (options.fair >= 0)
        return SweepFair(report, options);
    Sweep sweep(options);
    std::fprintf(report, "fieldsweep: %zu levels, seeds %u-%u%s\n", options.levels.size(),
                 options.firstSeed, options.lastSeed,
                 options.without.empty() ? "" : (", without " + options.without).c_str());
    std::fprintf(report, "%-16s %3s %4s %7s %6s %10s %8s %7s  %6s %6s %6s  %5s\n", "level", "won",
                 "lost", "escaped", "stalls", "unfinished", "putbacks", "deepest", "min", "median",
                 "max", "still");
    std::vector<std::string> faults, putBackLines;
    int totals[5] = {};
    for (const std::string& level : options.levels) {
        if (!options.without.empty())
            ClearLevelKey(level, options.without, false);
        std::vector<Game> games;
        for (unsigned seed = options.firstSeed; seed <= options.lastSeed; ++seed) {
            games.push_back(sweep.Play(level, seed));
            ++totals[games.back().outcome];
            if (!games.back().fault.empty())
                faults.push_back(games.back().fault);
            for (const std::string& line : games.back().putBackLines)
                if (putBackLines.size() < kPutBackLinesShown)
                    putBackLines.push_back(line);
        }
        if (!options.without.empty())
            ClearLevelKey(level, options.without, true);
        std::fprintf(report, "%s\n", Summary(level, games).c_str());
    }
    PrintTotals(report, totals, faults);
    if (!putBackLines.empty())
        std::fprintf(report, "the first put-backs:\n");
    for (const std::string& line : putBackLines)
        std::fprintf(report, "  %s\n", line.c_str());
    return totals[ESCAPED] + totals[STALLED] + totals[UNFINISHED] > 0 ? 1 : 0;
}
