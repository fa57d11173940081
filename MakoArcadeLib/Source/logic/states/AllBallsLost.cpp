/*
 * Runs the state play enters when its balls are lost. On entry it clears the marquee, explains a
 * loss taken by the stall rule, shows a caption, sets aside the active balls and starts a timer
 * that shatters the paddles. The field keeps ticking until the caption animation finishes; GoOn
 * then chooses GameOver or WaitForSpawn. On exit the set-aside balls explode, and the field's
 * leftovers and the per-ball scoring are cleared, including the speed level power-ups raised.
 */
#include "logic/states/AllBallsLost.h"

#include "field/Ball.h"
#include "field/Paddle.h"
#include "field/Shield.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/Level.h"
#include "logic/StallRule.h"
#include "logic/states/StateSupport.h"
#include "physics/PhysicsGeom.h"
#include "screens/AllBallsLostAnimation.h"

#include <vector>

namespace ArcadeGameStates {

void AllBallsLost::OnEnterState()
{
    ArcadeGameLogic* logic = m_Logic;
    // A prompt of the play that ended does not stay under the caption and the letters.
    logic->ShowMessage("", 0);
    // Balls the stall rule took: the marquee says why under the caption.
    GameGoals& goals = logic->GetGoals();
    // When the loss is named by the stall rule's caption, its text replaces the blank message. The
    // ended text is used when the rule ended the game, and the taken text otherwise.
    if (goals.m_LostReason == StallRule::kTakenCaption)
        logic->ShowMessage(
            goals.GetStallRule().EndedGame() ? StallRule::kEndedText : StallRule::kTakenText, 0);
    if (Level* level = logic->GetLevel())
        level->StartTimeAttackRewind();
    // The caption's handle is kept so OnAnimFinish can recognise its own animation.
    m_Caption.Set(ShowCaption(logic, new AllBallsLostAnimation(goals.m_LostReason, logic), 9));
    // The timer's id is checked in OnTimer and killed on exit.
    m_ShatterTimer = logic->StartTimer(750, 1);
    ActorGroup balls(logic->GetField().GetBalls());
    for (Actor* actor : balls.GetMembers()) {
        Ball* ball = dynamic_cast<Ball*>(actor);
        if (!ball)
            continue;
        // Active balls are deactivated and kept in m_SetAside, to be exploded on exit. Inactive
        // balls that have geometry get it disabled instead.
        if (ball->IsActive()) {
            ball->SetActive(false);
            m_SetAside.Add(ball);
        } else if (ball->GetGeom()) {
            ball->GetGeom()->Disable();
        }
    }
    logic->GetField().GetSparks().KillAll();
}

void AllBallsLost::Tick()
{
    // The field keeps ticking while the caption plays.
    m_Logic->TickField(ArcadeGameLogic::FIELD_TICK_LEVEL_FIRST);
}

bool AllBallsLost::OnTimer(const Event& event)
{
    const auto id = static_cast<std::uint32_t>(EventData1Int(event));
    // A timer id of 0 never matches.
    if (id != 0 && id == m_ShatterTimer) {
        // The timer is forgotten before the paddles shatter, and a copy of the paddle list is
        // walked.
        m_Logic->ForgetTimer(m_ShatterTimer);
        for (Paddle* paddle : std::vector<Paddle*>(m_Logic->GetPaddles()))
            paddle->Shatter();
        return true;
    }
    return false;
}

bool AllBallsLost::OnAnimFinish(const Event& event)
{
    // Only the finish of this state's own caption moves play on.
    if (!m_Caption || EventData1(event) != static_cast<void*>(m_Caption.Get()))
        return false;
    GoOn();
    return true;
}

void AllBallsLost::GoOn()
{
    ArcadeGameLogic* logic = m_Logic;
    // The game ends when no balls are left, or when the stall rule ended it, even with balls still
    // in reserve. Goobers and balls are killed first.
    if (logic->m_BallsLeft < 1 || logic->GetGoals().GetStallRule().EndedGame()) {
        logic->GetField().GetGoobers().KillAll();
        logic->GetField().GetBalls().KillAll();
        logic->SetState("GameOver");
        return;
    }
    // Otherwise one more ball counts as used, the earned flag is cleared and the next ball is
    // spawned.
    logic->GetScoring().m_OneBallEarned = 0;
    ++logic->GetScoring().m_BallsUsed;
    logic->SetState("WaitForSpawn");
}

bool AllBallsLost::OnMouseMotion(const Event& event)
{
    RelayPointerMotion(m_Logic, event);
    return false;
}

void AllBallsLost::OnExitState()
{
    ArcadeGameLogic* logic = m_Logic;
    // Killed here even if it already fired and was forgotten.
    logic->KillTimer(m_ShatterTimer);
    if (m_Caption)
        m_Caption->Kill();
    // A copy of the set-aside group is walked. Each ball in it explodes, and then the group is
    // killed.
    const ActorGroup setAside(m_SetAside);
    for (Actor* actor : setAside.GetMembers())
        if (Ball* ball = dynamic_cast<Ball*>(actor))
            ball->Explode(logic);
    m_SetAside.KillAll();
    GameField& field = logic->GetField();
    field.GetBallSpawnAnimations().KillAll();
    field.GetPowerups().KillAll();
    field.GetExplosions().KillAll();
    field.GetLaserBeams().KillAll();
    field.GetSparks().KillAll();
    GameScoring& scoring = logic->GetScoring();
    // Paddle hits, bonus and speed level restart for the next ball. The tempo returns to 1.0,
    // undoing any Faster or Slower steps.
    scoring.m_PaddleHits = 0;
    scoring.m_Bonus = 0;
    scoring.m_Speed = 0;
    SetMusicTempo(1.0f);
    logic->GetGoals().m_BallLocked = false;
    for (Shield* shield : std::vector<Shield*>(logic->GetShields()))
        shield->Clear();
}

} // namespace ArcadeGameStates
