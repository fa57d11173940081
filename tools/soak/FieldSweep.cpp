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
//   fieldsweep --copies all|K [--seeds N] [--limit passes]
//
// --without clears that key of each level's table before its games (for instance
// "gravity"), and puts it back after. BB_TEST_ASSET_PACK names the asset pack.
//
// --values plays a small level once for every numeric key that drives play (each number
// key the level reader knows, LevelKeys, and the numbers inside the tables that move the
// field and serve its balls: wind, gravity, progressive, timeAttack, ball starts) at each
// of NaN, +-Inf, +-1e308, +-2^31 and 1e-310. Each game must end by itself (won or lost)
// within the pass limit, with no stretch of play without a step longer than the stall rule
// allows, keep its balls inside the field, hold its live heap within
// kMostGrowthKb of what it held at its start, and, for a value no range holds (NaN, an
// infinity, 1e308), the game must have named the key while it built the level (the level
// check hears the same words: it builds levels through the same controller). Each game must
// keep its bricks and balls inside by play alone: the stall rule breaks no brick for having
// left the field, and no ball is put back out of a wall but by a paddle's press. Printed per
// key: the games, the most live particles and the largest growth of the live heap.
//
// --combinations plays a small level with range edges together, not one key at a time:
// first the cases a search found (kCaseEdges), each alone; then the least ball speeds with
// each wind and pull, each bounce boost at its top with each ball size, each motion of the
// brick field (at its top fall rate or step) with each speed, then DRAWN triples of edges
// from three different groups, drawn with SEED (89 unless given; printed), each with an end
// of a declared range (DataRange::Table: every range a level, a ball start, a brick or a
// motion is read with) dealt from the shuffled table; "all" draws a triple for each end, so
// every end of every range the readers hold is played. A case may play a second game right
// after its first (AGAIN), which nothing of the first may reach. Every game must
// be won or lost within the pass limit, with no stretch of play without a step longer than
// the stall rule allows and no ball outside the field; a moving field at a ball speed (the
// motions with the speeds) must keep its bricks and balls inside by play alone, the stall
// rule breaking no brick for having left the field and no ball put back out of a wall but by
// a paddle's press. Printed per combination: the
// games won, lost, escaped and others, the most passes a game took, and the keys the game
// reported it narrowed. --part K/N plays every N-th combination from the K-th, so runs side by side
// share the work; a case found is replayed alone with its index i as --part i+1/1000.
//
// --bound plays the levels that could hold a game for ever (kBoundCases: a brick that must
// break and heals and grows back, a thousand bricks past the walls, the slowest balls in a
// well at the corner), or the K-th of them, with each seed: every game must be won or lost,
// and within the game's stated bound, measured by the watch's own whole-game count: no run
// of passes of play without the level ever coming nearer its end longer than
// StallRule::kMostPassesPerStep, and no more passes of play in all than StallRule::Bound of
// the level's first measure. Printed per game: its outcome, passes, passes of play against
// the bound, the longest run without a step against its limit, and the rule's takings.
//
// --fair plays the written levels (or those named) with each seed, by the player made
// precise (it aims every stroke it can: AutoPlayer::SetPrecise) or as it is (noise): no game
// may be left unended, and the stall rule may take no ball from a player who plays. Printed
// per level: won, lost, the balls the rule took, the longest stretch the rule counted toward
// setting the balls astray against StallRule::kStillPasses, and the longest run without a
// step against what play is granted before the rule acts (kPlayPasses + kStillPasses), each
// with its margin (the limit over the stretch). The rule's stretches are judged with the
// player's strokes in them (FairStretch): one the player struck in stays within kStillPasses
// by FairStretch::kFairMargin, and holds at most FairStretch::kMostUncounted strokes. --part K/N
// plays every N-th level from the K-th.
// --copies plays each field object that makes copies of pictures in play at the tops of its
// ranges (kCopyCases; K: the K-th alone) at the default budget: no crash, every game won or
// lost, the live heap within the budget and kCopySlackMb, each refusal named once.
//
// Every mode also holds the game to a held ball lying wholly between the walls.
#include "FairStretch.h"
#include "LiveMemory.h"
#include "autoplay/AutoPlayer.h"
#include "autoplay/FieldWatch.h"
#include "autoplay/GameOutcome.h"
#include "core/ClassManager.h"
#include "core/DataRange.h"
#include "core/DataReport.h"
#include "core/MemoryBudget.h"
#include "core/Random.h"
#include "core/RangedProperty.h"
#include "field/Ball.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/LevelKeys.h"
#include "logic/LevelManager.h"
#include "logic/StallRule.h"
#include "lua/MakoLuaState.h"
#include "physics/PhysicsGeom.h"
#include "scene/Actor.h"
#include "scene/ParticleManager.h"
#include "screens/Screen.h"
#include "support/engine/EngineSetup.h"
#include "support/engine/FieldWorld.h"
#include "support/engine/GameLevels.h"
#include "support/engine/PassHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

namespace {

enum Outcome { WON, LOST, ESCAPED, STALLED, UNFINISHED };

// The passes a game may spend serving within a stretch the stall rule measures.
const int kServeMargin = 500;

// The put-backs listed after the totals, over all games.
const std::size_t kPutBackLinesShown = 30;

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
std::string LastResortUsed(const Game& game)
{
    if (game.bricksGone > 0)
        return "the stall rule broke " + std::to_string(game.bricksGone) +
               " brick(s) that had left the field";
    if (game.freePutBacks > 0)
        return std::to_string(game.freePutBacks) +
               " ball(s) put back out of a wall with no paddle pressing";
    return std::string();
}

// A ball held by a paddle lies wholly between the walls (Ball::InsideField promises it):
// walls let held balls through, so nothing else would keep it there. Describes the first
// held ball that reaches into a wall by more than its placing rounds; "" when none does.
std::string HeldBallPastWall(ArcadeGameLogic* logic)
{
    for (Actor* actor : logic->GetBalls().GetMembers()) {
        const Ball* ball = dynamic_cast<const Ball*>(actor);
        if (!ball || ball->IsDead() || !ball->GetPaddle() || !ball->GetGeom())
            continue;
        const Point<double> c = ball->GetGeom()->GetCenter();
        const Point<double> in = ball->InsideField(c.x, c.y);
        const double past = std::max(std::fabs(in.x - c.x), std::fabs(in.y - c.y));
        if (past > 0.5) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "escape: a ball held by a paddle at (%.2f, %.2f) reaches %.2f px "
                          "into a wall",
                          c.x, c.y, past);
            return text;
        }
    }
    return std::string();
}

// The field's root on the game screen: the controller ticks the play-field actors itself.
class FieldLayer : public Actor
{
public:
    void Tick() override {}
};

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
    int part = 1, parts = 1; // plays the combinations i with i % parts == part - 1
    int bound = -1;          // --bound: the case played, or kAllCases
    int fair = -1;           // --fair: 1 precise, 0 noise
    bool copies = false;
    int copyCase = 0;                  // the one copy case played, from 1; 0: all
    long mostGrowthKb = kMostGrowthKb; // a game whose live heap grows more is a fault
};

const int kAllCases = 1000;

class Sweep
{
public:
    explicit Sweep(const Options& options) : m_Options(options)
    {
        m_Passes.SetDrawing(false);
        m_Player.SetPrecise(options.fair == 1);
    }

    // balls: the balls the game starts with.
    Game Play(const std::string& level, unsigned seed, int balls = 9)
    {
        MakoSrand(seed);
        m_Player.Reset();
        LuaPlus::LuaObject options =
            bbtest::EvalLua("{gameType = 'Levels', levelName = '" + level +
                            "', ballsLeft = " + std::to_string(balls) + "}");
        bbtest::EvalLua("_G").SetObject("GameOptions", options);
        // A fresh screen and play layer for each game, as the game screen builds them.
        Screen* screen = new Screen("FieldSweepScreen", "", nullptr);
        FieldLayer* layer = new FieldLayer();
        screen->AddChild(layer, "PlayLayer");
        m_Passes.SetRoot(screen);
        ArcadeGameLogic* logic = new ArcadeGameLogic(screen, layer, options);
        screen->SetLogic(logic);
        logic->StartGame();
        // The game's promise: no stretch of play without a step outlasts the stall rule's
        // end (a little more, for the passes a ball rests on the paddle, which the rule
        // does not count and the watch does).
        autoplay::FieldWatch watch(level, seed,
                                   StallRule::kPlayPasses + StallRule::kEndPasses + kServeMargin);
        Game game;
        const long heapAtStart = soak::LiveHeapKb();
        for (; game.passes < m_Options.limit; ++game.passes) {
            if (const ParticleManager* particles = ArcadeGameLogic::GetParticleManager())
                game.mostParticles = std::max(game.mostParticles, particles->GetChildren().size());
            const long heapKb = soak::LiveHeapKb();
            game.peakKb = std::max(game.peakKb, heapKb);
            game.growthKb = std::max(game.growthKb, heapKb - heapAtStart);
            if (game.growthKb > m_Options.mostGrowthKb) {
                game.outcome = UNFINISHED;
                game.fault = level + " seed " + std::to_string(seed) + ": the live heap grew by " +
                             std::to_string(game.growthKb / 1024) + " MB at pass " +
                             std::to_string(game.passes);
                break;
            }
            if (const auto outcome = autoplay::OutcomeOf(logic);
                outcome != autoplay::GAME_IN_PLAY) {
                game.outcome = outcome == autoplay::GAME_WON ? WON : LOST;
                break;
            }
            m_Player.PlayOnePass(logic, true);
            m_Passes.Step();
            game.mostRuleStill =
                std::max(game.mostRuleStill, logic->GetStallRule().GetStillPasses());
            if (m_Options.fair >= 0)
                game.fair.Watch(logic);
            if (const std::string held = HeldBallPastWall(logic); !held.empty()) {
                game.outcome = ESCAPED;
                game.fault = level + " seed " + std::to_string(seed) + " pass " +
                             std::to_string(game.passes) + ": " + held;
                break;
            }
            if (watch.Check(logic, game.passes)) {
                game.outcome = watch.GetFault() == autoplay::FieldWatch::ESCAPE ? ESCAPED : STALLED;
                game.fault = watch.Describe();
                break;
            }
        }
        game.putBacks = watch.GetPutBacks();
        game.freePutBacks = watch.GetPutBacks() - watch.GetPressedPutBacks();
        game.bricksGone = logic->GetStallRule().GetBricksGone();
        game.takings = logic->GetStallRule().GetTakings();
        game.playPasses = watch.GetPlayPasses();
        game.longestWithoutStep = watch.GetLongestWithoutStep();
        game.bound = watch.HasStart() ? StallRule::Bound(watch.GetStart()) : 0;
        game.deepestPutBack = watch.GetDeepestPutBack();
        game.longestStill = watch.GetLongestStill();
        game.putBackLines = watch.PutBackLines();
        if (game.outcome == UNFINISHED && game.fault.empty())
            game.fault = level + " seed " + std::to_string(seed) + ": still " +
                         logic->GetStateName() + " after " + std::to_string(game.passes) +
                         " passes";
        screen->SetLogic(nullptr);
        m_Passes.Step();
        m_Passes.SetRoot(nullptr);
        delete screen;
        return game;
    }

private:
    const Options& m_Options;
    // The level manager the controller finds the levels through.
    LevelManager m_Levels;
    bbtest::PassHarness m_Passes{nullptr, 640, 480};
    autoplay::AutoPlayer m_Player;
};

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

// ---- The level-value sweep ---------------------------------------------------------------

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
    std::vector<ValueCase> cases;
    for (const LevelKeys::Key& key : LevelKeys::All())
        if (key.luaType == LUA_TNUMBER)
            cases.push_back({key.name, "L['" + key.name + "'] = V"});
    const std::string wind = "L.wind = { strength = 30, direction = { 1, 0 }, variance = 8, "
                             "normalization = 3, ";
    for (const char* key : {"strength", "variance", "normalization"})
        cases.push_back({key, wind + key + " = V }"});
    cases.push_back({"direction[1]", wind + "direction = { V, 1 } }"});
    cases.push_back({"strength", "L.gravity = { strength = V, center = { 320, 220 } }"});
    cases.push_back({"strength", "L.gravity = { strength = V, direction = { 0, 1 } }"});
    cases.push_back({"center[1]", "L.gravity = { strength = 60, center = { V, 220 } }"});
    cases.push_back({"direction[1]", "L.gravity = { strength = 60, direction = { V, 1 } }"});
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
    cases.push_back({"velocity[1]", "L.ballStarts[1].velocity = { V, 150 }"});
    cases.push_back({"velocity[2]", "L.ballStarts[1].velocity = { 0, V }"});
    cases.push_back({"variance[1]", "L.ballStarts[1].variance = { V, 0 }"});
    cases.push_back({"position[1]", "L.ballStarts[1].position = { V, 300 }"});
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
int SweepValues(FILE* report, const Options& options)
{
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
            set.replace(set.find('V'), 1, kValues[v]);
            for (std::size_t at; (at = set.find(" V ")) != std::string::npos;)
                set.replace(at + 1, 1, kValues[v]);
            const std::string name = set + " [" + kValues[v] + "]";
            MakoLuaState::LoadString(GetGlobalLuaState(), kValueLevel + set);
            std::vector<std::string> said;
            DataReport::Listener previous = DataReport::SetListener(
                [&said](const DataIssue& issue) { said.push_back(issue.ToString()); });
            const Game game = sweep.Play("ValueSweep", options.firstSeed);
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
            if (game.outcome != WON && game.outcome != LOST)
                faults.push_back(name + ": " + game.fault);
            else if (!LastResortUsed(game).empty())
                faults.push_back(name + ": " + LastResortUsed(game));
            const std::string quoted = "\"" + c.key + "\"";
            const bool named = std::any_of(said.begin(), said.end(), [&](const std::string& line) {
                return line.find(quoted) != std::string::npos ||
                       line.find("." + c.key + "\"") != std::string::npos;
            });
            if (v < kValuesNoRangeHolds && !named)
                faults.push_back(name + ": the game did not name \"" + c.key + "\"");
        }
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
    return faults.empty() ? 0 : 1;
}

// ---- The combination sweep ---------------------------------------------------------------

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

struct Edge
{
    const char* name;
    const char* lua;
};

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

// ---- The game's bound ---------------------------------------------------------------------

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

const char* const kOutcomeNames[] = {"won", "lost", "escaped", "stalled", "unfinished"};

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

// Plays the levels with the player precise or as it is; returns the exit status (1 when a
// game was left unended or the rule took a ball).
int SweepFair(FILE* report, const Options& options)
{
    Sweep sweep(options);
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
    int totals[3] = {}, takings = 0, still = 0, noStep = 0, reach = 0, uncounted = 0;
    std::string stillAt, noStepAt, reachAt;
    for (std::size_t i = 0; i < options.levels.size(); ++i) {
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

// ---- The copy sweep ---------------------------------------------------------------------

// What a copy game's live heap may hold beyond the budget: what the game keeps outside it.
const long kCopySlackMb = 96;

// The level every copy case plays: a paddle with its ball and a free ball; a case adds bricks.
const char kCopyLevel[] = R"lua(Levels.CopySweep = {
    fullName = "Copies", noteText = "", fromText = "", music = "Harbour.mid",
    compiledBricks = { },
    paddleStarts = { { position = { 288, 416 }, ballStart = { } } },
    ballStarts = { { position = { 300, 300 }, velocity = { 0, 150 } } },
}
local L = Levels.CopySweep
local function Row(resource, row, first, last, keys)
    for c = first, last do
        local brick = { resource = resource, position = { c, row } }
        for k, v in pairs(keys or {}) do brick[k] = type(v) == "function" and v(c) or v end
        table.insert(L.compiledBricks, brick)
    end
end
)lua";

const Edge kCopyCases[] = {
    {"15 TNT bricks in a row at power 100", "Row('TNTBrick', 8, 3, 17, { explosivePower = 100 })"},
    {"15 TNT bricks in a row at radius 800",
     "Row('TNTBrick', 8, 3, 17, { explosivePower = 1, explosiveRadius = 800 })"},
    // Blasts that share no copy: each radius its own fireball, together more than the budget.
    {"15 TNT bricks in a row at radii 800 down to 660",
     "Row('TNTBrick', 8, 3, 17, { explosivePower = 1, explosiveRadius = function(c) return 830 "
     "- 10 * c end })"},
    {"45 TNT bricks at power 30",
     "for r = 4, 6 do Row('TNTBrick', r, 3, 17, { explosivePower = 30 }) end"},
    {"TNT chain at the top power and radius over 45 bricks",
     "Row('TNTBrick', 4, 3, 17, { explosivePower = 100, explosiveRadius = 800 }) "
     "for r = 6, 7 do Row('RedBrick', r, 3, 17) end"},
    {"20 bricks at polyScale 64 breaking",
     "for i = 0, 19 do table.insert(L.compiledBricks, { resource = 'RedBrick', polyScale = 64, "
     "position = { 1 + i % 5 * 4, 1 + math.floor(i / 5) * 3 } }) end"},
    {"bricks at polyScale 64 that blow up",
     "for i = 0, 9 do table.insert(L.compiledBricks, { resource = 'TNTBrick', polyScale = 64, "
     "explosivePower = 100, position = { 1 + i % 5 * 4, 1 + math.floor(i / 5) * 3 } }) end"},
    {"largest balls with each corona",
     "Row('RedBrick', 4, 3, 17) "
     "for i, corona in ipairs({ 'Breakthru', 'Lightning', 'Glue', 'None' }) do "
     "table.insert(L.compiledBricks, { resource = 'RedBrick', position = { 4 * i, 10 }, "
     "trappedBall = { size = 6, corona = corona, activateBall = true } }) end "
     "L.paddleStarts[1].ballStart = { ballProps = { size = 6, corona = 'Lightning' } }"},
    {"lightning bricks at the top power",
     "Row('LightningBrick', 6, 3, 17, { explosivePower = 100 })"},
    {"goobers that bomb at the top power and radius",
     "Row('RedBrick', 4, 3, 12) L.compiledBricks[1].factories = { { class = 'Factory', "
     "numCreations = 6, timeTriggers = { { duration = 8 } }, creations = { { numberCreated = 4, "
     "objectSpec = { class = 'Goober', resource = 'NormalGoober', explosivePower = 100, "
     "explosiveRadius = 800 } } } } }"},
};

// Plays every copy case; returns the exit status (1 on any fault).
int SweepCopies(FILE* report, Options options)
{
    const long budgetKb = long(MemoryBudget::GetLimit() / 1024);
    options.mostGrowthKb = budgetKb + kCopySlackMb * 1024;
    Sweep sweep(options);
    std::vector<std::string> faults;
    std::fprintf(report,
                 "fieldsweep: copies in play at the budget of %ld MB (live heap from the %s, at "
                 "most %ld MB more), %d passes a game at most\n",
                 budgetKb / 1024, soak::LiveHeapSource(), kCopySlackMb, options.limit);
    std::fprintf(report, "%-56s %-8s %6s %9s %9s %8s\n", "case", "outcome", "passes", "heap MB",
                 "budget MB", "refusals");
    for (const Edge& c : kCopyCases)
        for (unsigned seed = options.firstSeed; seed <= options.lastSeed; ++seed) {
            if (options.copyCase != 0 && &c != &kCopyCases[options.copyCase - 1])
                continue;
            MakoLuaState::LoadString(GetGlobalLuaState(), kCopyLevel + std::string(c.lua));
            std::map<std::string, int> refusals;
            DataReport::Listener previous =
                DataReport::SetListener([&refusals](const DataIssue& issue) {
                    const std::string line = issue.ToString();
                    if (line.find("needs more than the budget") != std::string::npos)
                        ++refusals[line];
                });
            MemoryBudget::ResetPeak();
            const Game game = sweep.Play("CopySweep", seed);
            DataReport::SetListener(std::move(previous));
            const long budgetPeakKb = long(MemoryBudget::GetPeak() / 1024);
            const std::string name = std::string(c.name) + " seed " + std::to_string(seed);
            if (game.outcome != WON && game.outcome != LOST)
                faults.push_back(name + ": " + game.fault);
            if (game.peakKb > options.mostGrowthKb || budgetPeakKb > budgetKb)
                faults.push_back(name + ": held " + std::to_string(game.peakKb / 1024) + " MB");
            for (const auto& [line, times] : refusals)
                if (times > 1)
                    faults.push_back(name + ": named more than once: " + line);
            std::fprintf(report, "%-56s %-8s %6d %9ld %9ld %8zu\n", name.c_str(),
                         game.outcome == WON    ? "won"
                         : game.outcome == LOST ? "lost"
                                                : "fault",
                         game.passes, game.peakKb / 1024, budgetPeakKb / 1024, refusals.size());
        }
    std::fprintf(report, "\nfieldsweep: %zu copy cases, %zu fault(s)\n",
                 sizeof kCopyCases / sizeof *kCopyCases, faults.size());
    for (const std::string& fault : faults)
        std::fprintf(report, "  %s\n", fault.c_str());
    return faults.empty() ? 0 : 1;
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
            if (value != "all")
                options.copyCase = std::stoi(value);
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
                    "       fieldsweep --copies all|K [--seeds N] [--limit passes]\n");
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
