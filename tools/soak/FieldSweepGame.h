#pragma once
// One game of the field sweep: a level played to its end by the shared autoplay player,
// headless and without drawing, watched by FieldWatch (a ball past a wall's inner face, a
// level that stops moving on, a held ball reaching into a wall), with the figures every mode
// of the sweep judges. The sweep's options and the setting a case makes live here too: every
// mode reads them.
#include "FairStretch.h"
#include "autoplay/AutoPlayer.h"
#include "logic/LevelManager.h"
#include "support/engine/PassHarness.h"

#include <cstddef>
#include <string>
#include <vector>

namespace fieldsweep {

enum Outcome { WON, LOST, ESCAPED, STALLED, UNFINISHED };

// Each outcome as the reports print it.
extern const char* const kOutcomeNames[5];

// The most a game's live heap may grow over what it held at its start, in kB: the whole
// game stays within a few hundred MB, where the shipped pack peaks near 80.
const long kMostGrowthKb = 200 * 1024;

struct Game
{
    Outcome outcome = UNFINISHED;
    std::size_t mostParticles = 0; // the most live particles after any pass
    long growthKb = 0;             // the largest growth of the live heap over the game's start
    long peakKb = 0;               // the most live heap after any pass
    int passes = 0;
    std::string fault;
    int putBacks = 0;
    double deepestPutBack = 0.0;
    int longestStill = 0;
    std::vector<std::string> putBackLines;
    int bricksGone = 0;   // the bricks the stall rule broke for having left the field
    int freePutBacks = 0; // the balls put back out of a wall that no paddle pressed
    // The game's bound, by the watch's own whole-game count (see --bound).
    int playPasses = 0;
    int longestWithoutStep = 0;
    long long bound = 0;
    int takings = 0;       // the times the stall rule took the balls
    int mostRuleStill = 0; // the longest stretch the rule counted toward setting balls astray
    FairStretch fair;      // the rule's stretches and the player's strokes in them (--fair)
};

// A game whose field no brick motion moves out and whose walls nothing presses a ball into
// keeps its bricks and balls inside by play alone: the stall rule breaks no brick for having
// left the field (it may still turn balls loose), and no ball is put back out of a wall but
// one a paddle pressed. Describes the first last resort the game needed; "" when none.
std::string LastResortUsed(const Game& game);

struct Options
{
    unsigned firstSeed = 1, lastSeed = 8;
    std::vector<std::string> levels; // empty: every written level
    std::string without;
    int limit = 30000;
    bool values = false;
    bool combinations = false;
    int drawn = 0;           // triples drawn beside the fixed pairs
    unsigned drawSeed = 89;  // the seed they are drawn with
    int part = 1, parts = 1; // plays the combinations (or --fair levels) i with i % parts == part - 1
    int bound = -1;          // --bound: the case played, or kAllCases
    int fair = -1;           // --fair: 1 precise, 0 noise
    bool copies = false;
    int copyCase = 0;                  // the one copy case played, from 1; 0: all
    bool copiesDrawn = false;          // --copies drawn: the cases played drawn
    bool drawing = false;              // each pass drawn, as the game screen draws it
    long mostGrowthKb = kMostGrowthKb; // a game whose live heap grows more is a fault
};

const int kAllCases = 1000;

// A setting of a case: its name as the reports print it and the Lua that sets its keys on
// the level a mode plays (L).
struct Edge
{
    const char* name;
    const char* lua;
};

// Plays games one after another on a fresh screen and play layer each.
class Sweep
{
public:
    explicit Sweep(const Options& options);

    // Plays the level (already in the global Lua state's Levels) with the seed to its end or
    // the pass limit. balls: the balls the game starts with.
    Game Play(const std::string& level, unsigned seed, int balls = 9);

private:
    const Options& m_Options;
    // The level manager the controller finds the levels through.
    LevelManager m_Levels;
    bbtest::PassHarness m_Passes{nullptr, 640, 480};
    autoplay::AutoPlayer m_Player;
};

} // namespace fieldsweep
