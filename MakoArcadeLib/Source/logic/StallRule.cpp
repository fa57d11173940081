#include "logic/StallRule.h"

#include "core/Log.h"
#include "field/Ball.h"
#include "field/Brick.h"
#include "field/FieldBounds.h"
#include "logic/ArcadeGameLogic.h"

#include <algorithm>
#include <vector>

const char* const StallRule::kAstrayText =
    "The balls cannot reach what is left to break: they are turned from their paths.";
const char* const StallRule::kTakenCaption = "Out of Reach";
const char* const StallRule::kTakenText =
    "The balls could not reach what is left to break, so they were taken.";
const char* const StallRule::kEndedText =
    "The balls could not reach what is left to break, so the level is over.";

void StallRule::Reset()
{
    const int bricksGone = m_BricksGone, takings = m_Takings;
    *this = StallRule();
    m_BricksGone = bricksGone;
    m_Takings = takings;
}

long long StallRule::MostSteps(const PlayProgress& start)
{
    return std::max(0LL, static_cast<long long>(start.strengthLeft)) +
           std::max(0, start.requiredLeft);
}

double StallRule::GetTurn() const
{
    if (m_Still < kStillPasses)
        return 0.0;
    const double steps = (m_Still - kStillPasses) / kTurnStepPasses;
    return std::min(kFirstTurn * (1.0 + steps), kMostTurn);
}

void StallRule::Update(ArcadeGameLogic* logic)
{
    m_JustTook = false;
    const PlayProgress now = PlayProgress::Measure(logic);
    if (!m_Started) {
        m_Started = true;
        m_Start = m_Best = now;
        m_Played = false;
        return;
    }
    // A step: nearer the end than the level has ever been.
    const bool step = now.NearerThan(m_Best);
    m_Best.strengthLeft = std::min(m_Best.strengthLeft, now.strengthLeft);
    m_Best.requiredLeft = std::min(m_Best.requiredLeft, now.requiredLeft);
    const bool held = PaddleHolds(logic);
    if (step) {
        m_SinceStep = 0;
        m_TakenWithoutStep = false;
    } else if (!held) {
        ++m_SinceStep;
    }
    const bool play = m_Played && m_SinceStep < kPlayPasses;
    m_Played = false;
    if (step || play) {
        m_Still = 0;
        if (m_Astray)
            SetBallsAstray(logic, 0.0);
        m_Astray = false;
        return;
    }
    // A player who waits to serve: the pass neither counts nor restarts the count.
    if (held) {
        if (m_Astray)
            SetBallsAstray(logic, GetTurn());
        return;
    }
    if (++m_Still < kStillPasses)
        return;
    if (m_Still == kStillPasses) {
        LogAtLevel(1,
                   "The level has come no nearer its end for %d passes of play; its balls "
                   "cannot reach what is left to break and are turned from their paths.\n",
                   m_Still);
        logic->ShowMessage(kAstrayText, 6000);
        m_BricksGone += LetGo(logic);
    }
    if (m_Still >= kEndPasses && logic->IsInState("Playing")) {
        const bool level = m_TakenWithoutStep;
        LogAtLevel(1,
                   "The level has come no nearer its end for %d passes of play (%d since its "
                   "last step); its balls could not reach what is left to break and are "
                   "taken%s.\n",
                   m_Still, m_SinceStep, level ? ", and the level with them" : "");
        TakeBalls(logic, level);
        m_Still = 0;
        m_Astray = false;
        m_TakenWithoutStep = true;
        return;
    }
    SetBallsAstray(logic, GetTurn());
    m_Astray = true;
}

int StallRule::LetGo(ArcadeGameLogic* logic)
{
    const FieldBounds field = FieldBounds::Current();
    // Bricks broken here leave the group (killed actors are deleted only later).
    std::vector<Brick*> bricks;
    for (Actor* actor : logic->GetField().GetBricks().GetMembers())
        if (Brick* brick = dynamic_cast<Brick*>(actor))
            bricks.push_back(brick);
    int broke = 0;
    for (Brick* brick : bricks) {
        if (brick->IsDead())
            continue;
        brick->LetGoHeldBalls(logic);
        // Wholly past the walls: a brick a motion only swings partly out comes back.
        const double left = brick->GetX(), top = brick->GetY();
        const double right = left + brick->GetWidth(), bottom = top + brick->GetHeight();
        const bool outside = right <= field.left || left >= field.right || bottom <= field.top ||
                             top >= field.bottom;
        if (!outside || !brick->IsNecessary())
            continue;
        const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
        brick->Destroy(nullptr, logic, cx, cy, false);
        brick->Kill();
        ++broke;
    }
    if (broke > 0 && logic->IsInState("Playing"))
        logic->CheckForLevelEnd(0.0, 0.0);
    return broke;
}

void StallRule::TakeBalls(ArcadeGameLogic* logic, bool level)
{
    ++m_Takings;
    m_JustTook = true;
    m_EndedGame = level || logic->GetBallsLeft() < 1;
    logic->GetField().GetBalls().KillAll();
    logic->GetField().GetBallSpawnAnimations().KillAll();
    if (level) {
        // However many balls are left, and whatever still falls: the caption and then the
        // end of the game (AllBallsLost ends it once EndedGame is set).
        logic->GetGoals().m_LostReason = kTakenCaption;
        logic->SetState("AllBallsLost");
        return;
    }
    // The goals decide, as for the player's last ball lost; they name the loss by the rule.
    m_Taking = true;
    logic->CheckForLevelEnd(0.0, 0.0);
    m_Taking = false;
}

bool StallRule::PaddleHolds(ArcadeGameLogic* logic)
{
    for (Actor* actor : logic->GetField().GetBalls().GetMembers())
        if (const Ball* ball = dynamic_cast<const Ball*>(actor);
            ball && !ball->IsDead() && ball->GetPaddle())
            return true;
    return false;
}

void StallRule::SetBallsAstray(ArcadeGameLogic* logic, double turn)
{
    for (Actor* actor : logic->GetField().GetBalls().GetMembers())
        if (Ball* ball = dynamic_cast<Ball*>(actor); ball && !ball->IsDead()) {
            // What held a ball back (a pull, a wind) would hold it again once it is no
            // longer turned: it stays let go of them.
            if (turn == 0.0 && ball->GetAstray() > 0.0)
                ball->LetGoOfPulls();
            ball->SetAstray(ball->GetPaddle() ? 0.0 : turn);
        }
}
