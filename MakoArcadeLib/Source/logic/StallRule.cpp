#include "logic/StallRule.h"

#include "core/Log.h"
#include "field/Ball.h"
#include "field/Brick.h"
#include "field/FieldBounds.h"
#include "logic/ArcadeGameLogic.h"

#include <algorithm>
#include <vector>

void StallRule::Reset()
{
    m_Started = false;
    m_Still = 0;
    m_Astray = false;
    m_LostWithoutStep = false;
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
    const PlayProgress now = PlayProgress::Measure(logic);
    // A step: the stretch's bricks, not a new stretch or a served ball, came nearer the end.
    if (m_Started && !now.NewStretchAfter(m_Best) && now.NearerThan(m_Best))
        m_LostWithoutStep = false;
    if (!m_Started || now.NewStretchAfter(m_Best) || now.NearerThan(m_Best) || PaddleHolds(logic)) {
        // Play moved on: the least strength and count become the stretch's best (they only
        // fall within a stretch, so a brick that grows back is no step).
        if (!m_Started || now.NewStretchAfter(m_Best))
            m_Best = now;
        m_Best.strengthLeft = std::min(m_Best.strengthLeft, now.strengthLeft);
        m_Best.requiredLeft = std::min(m_Best.requiredLeft, now.requiredLeft);
        m_Started = true;
        m_Still = 0;
        if (m_Astray)
            SetBallsAstray(logic, 0.0);
        m_Astray = false;
        return;
    }
    if (++m_Still < kStillPasses)
        return;
    if (m_Still == kStillPasses) {
        LogAtLevel(2,
                   "The level has come no nearer its end for %d passes; its balls are "
                   "turned from their paths.\n",
                   m_Still);
        m_BricksGone += LetGo(logic);
    }
    if (m_Still >= kEndPasses && logic->IsInState("Playing")) {
        const bool level = m_LostWithoutStep;
        LogAtLevel(2, "The level has come no nearer its end for %d passes; its balls are lost%s.\n",
                   m_Still, level ? ", and the level with them" : "");
        LoseBalls(logic, level);
        // A new stretch, whatever the goals made of the loss.
        m_Started = false;
        m_Still = 0;
        m_Astray = false;
        m_LostWithoutStep = true;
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
    for (Actor* actor : logic->GetBricks().GetMembers())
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

void StallRule::LoseBalls(ArcadeGameLogic* logic, bool level)
{
    if (level)
        logic->SetBallsLeft(0);
    logic->GetBalls().KillAll();
    logic->GetBallSpawnAnimations().KillAll();
    logic->CheckForLevelEnd(0.0, 0.0);
}

bool StallRule::PaddleHolds(ArcadeGameLogic* logic)
{
    for (Actor* actor : logic->GetBalls().GetMembers())
        if (const Ball* ball = dynamic_cast<const Ball*>(actor);
            ball && !ball->IsDead() && ball->GetPaddle())
            return true;
    return false;
}

void StallRule::SetBallsAstray(ArcadeGameLogic* logic, double turn)
{
    for (Actor* actor : logic->GetBalls().GetMembers())
        if (Ball* ball = dynamic_cast<Ball*>(actor); ball && !ball->IsDead()) {
            // What held a ball back (a pull, a wind) would hold it again once it is no
            // longer turned: it stays let go of them.
            if (turn == 0.0 && ball->GetAstray() > 0.0)
                ball->LetGoOfPulls();
            ball->SetAstray(ball->GetPaddle() ? 0.0 : turn);
        }
}
