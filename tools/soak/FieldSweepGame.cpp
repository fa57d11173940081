#include "FieldSweepGame.h"

#include "LiveMemory.h"
#include "autoplay/FieldWatch.h"
#include "autoplay/GameOutcome.h"
#include "core/Random.h"
#include "field/Ball.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/StallRule.h"
#include "physics/PhysicsGeom.h"
#include "scene/Actor.h"
#include "scene/ParticleManager.h"
#include "screens/Screen.h"
#include "support/engine/EngineSetup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace fieldsweep {

const char* const kOutcomeNames[5] = {"won", "lost", "escaped", "stalled", "unfinished"};

namespace {

// The passes a game may spend serving within a stretch the stall rule measures.
const int kServeMargin = 500;

// A ball held by a paddle lies wholly between the walls (Ball::InsideField promises it):
// walls let held balls through, so nothing else would keep it there. Describes the first
// held ball that reaches into a wall by more than its placing rounds; "" when none does.
std::string HeldBallPastWall(ArcadeGameLogic* logic)
{
    for (Actor* actor : logic->GetField().GetBalls().GetMembers()) {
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

} // namespace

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

Sweep::Sweep(const Options& options) : m_Options(options)
{
    m_Passes.SetDrawing(options.drawing);
    m_Player.SetPrecise(options.fair == 1);
}

Game Sweep::Play(const std::string& level, unsigned seed, int balls)
{
    MakoSrand(seed);
    m_Player.Reset();
    LuaPlus::LuaObject options = bbtest::EvalLua("{gameType = 'Levels', levelName = '" + level +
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
        if (const auto outcome = autoplay::OutcomeOf(logic); outcome != autoplay::GAME_IN_PLAY) {
            game.outcome = outcome == autoplay::GAME_WON ? WON : LOST;
            break;
        }
        m_Player.PlayOnePass(logic, true);
        m_Passes.Step();
        game.mostRuleStill =
            std::max(game.mostRuleStill, logic->GetGoals().GetStallRule().GetStillPasses());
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
    game.bricksGone = logic->GetGoals().GetStallRule().GetBricksGone();
    game.takings = logic->GetGoals().GetStallRule().GetTakings();
    game.playPasses = watch.GetPlayPasses();
    game.longestWithoutStep = watch.GetLongestWithoutStep();
    game.bound = watch.HasStart() ? StallRule::Bound(watch.GetStart()) : 0;
    game.deepestPutBack = watch.GetDeepestPutBack();
    game.longestStill = watch.GetLongestStill();
    game.putBackLines = watch.PutBackLines();
    if (game.outcome == UNFINISHED && game.fault.empty())
        game.fault = level + " seed " + std::to_string(seed) + ": still " + logic->GetStateName() +
                     " after " + std::to_string(game.passes) + " passes";
    screen->SetLogic(nullptr);
    m_Passes.Step();
    m_Passes.SetRoot(nullptr);
    delete screen;
    return game;
}

} // namespace fieldsweep
