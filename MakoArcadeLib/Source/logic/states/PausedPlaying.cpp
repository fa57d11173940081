/*
 * Holds play while paused. Entering disables the physics of free balls, powerups, goobers and most
 * bricks, and pauses the clock, ball-lock and live-ball timers; the field keeps ticking frozen. A
 * pause event with code 0, or regaining focus with no dialog open, starts a 2250 ms countdown on
 * the balls, and its end returns to Playing. Leaving re-enables powerups, goobers and bricks and
 * resumes the same timers.
 */
#include "logic/states/PausedPlaying.h"

#include "core/TimerManager.h"
#include "core/TimerRecord.h"
#include "field/Ball.h"
#include "field/Brick.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/states/StateSupport.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsGeom.h"
#include "scene/SceneHost.h"
#include "screens/Screen.h"

namespace ArcadeGameStates {

namespace {

PhysicsGeom* GeomOf(Actor* actor)
{
    ArcadeActor* arcade = dynamic_cast<ArcadeActor*>(actor);
    return arcade ? arcade->GetGeom() : nullptr;
}

void SetGroupEnabled(ActorGroup& group, bool enabled)
{
    // Actors that are not ArcadeActors, or that have no geometry, are passed over.
    for (Actor* actor : group.GetMembers())
        if (PhysicsGeom* geom = GeomOf(actor))
            enabled ? geom->Enable() : geom->Disable();
}

} // namespace

void PausedPlaying::PausePlayTimers(bool pause)
{
    TimerManager* timers = SceneHost::GetTimerManager();
    if (!timers)
        return;
    for (std::uint32_t id : {m_Logic->m_ClockTimer, m_Logic->GetGoals().m_BallLockTimer,
                             m_Logic->GetGoals().m_LiveBallTimer}) {
        // A zero id is a timer that is not running, so it is skipped rather than handed to the
        // timer manager.
        if (id == 0)
            continue;
        if (pause)
            timers->PauseTimer(id, TIMER_PAUSED_PLAY);
        else
            timers->ResumeTimer(id, TIMER_PAUSED_PLAY);
    }
}

void PausedPlaying::OnEnterState()
{
    ArcadeGameLogic* logic = m_Logic;
    // Drops any countdown id left from an earlier pause before a new countdown can start.
    logic->ForgetTimer(m_CountdownTimer);
    GameField& field = logic->GetField();
    for (Actor* actor : field.GetBalls().GetMembers()) {
        Ball* ball = dynamic_cast<Ball*>(actor);
        // Balls held on a paddle keep their geometry.
        if (ball && !ball->GetPaddle() && ball->GetGeom())
            ball->GetGeom()->Disable();
    }
    SetGroupEnabled(field.GetPowerups(), false);
    SetGroupEnabled(field.GetGoobers(), false);
    for (Actor* actor : field.GetBricks().GetMembers()) {
        Brick* brick = dynamic_cast<Brick*>(actor);
        PhysicsGeom* geom = brick ? brick->GetGeom() : nullptr;
        // Only bricks whose center y is above 10 are touched; the rest keep their state.
        if (!geom || geom->GetCenter().y <= 10.0)
            continue;
        // Bricks that block the paddle keep their geometry, so the paddle still collides with
        // them, but their bodies are stopped in place.
        if (!brick->BlocksPaddle())
            geom->Disable();
        else if (PhysicsBody* body = brick->GetPhysicsBody())
            body->SetLinearVel(0.0, 0.0);
    }
    PausePlayTimers(true);
}

void PausedPlaying::Tick()
{
    m_Logic->TickField(ArcadeGameLogic::FIELD_TICK_FROZEN | ArcadeGameLogic::FIELD_TICK_HIT_METER);
}

bool PausedPlaying::OnPauseGame(const Event& event)
{
    if (EventCode(event) != 0)
        return false;
    StartResumeCountdown();
    return true;
}

bool PausedPlaying::OnActiveEvent(const Event& event)
{
    if (event.active.gain != 1 || !(event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE)))
        return false;
    Screen* screen = m_Logic->GetGameScreen();
    if (screen && screen->IsDialogVisible())
        return false;
    StartResumeCountdown();
    return true;
}

void PausedPlaying::StartResumeCountdown()
{
    for (Actor* actor : m_Logic->GetField().GetBalls().GetMembers())
        if (Ball* ball = dynamic_cast<Ball*>(actor))
            ball->StartCountDown();
    m_Logic->KillTimer(m_CountdownTimer);
    // The old countdown is killed first, so a second resume request restarts the full 2250 ms
    // rather than running two timers.
    m_CountdownTimer = m_Logic->StartTimer(2250, 1);
}

bool PausedPlaying::OnTimer(const Event& event)
{
    const auto id = static_cast<std::uint32_t>(EventData1Int(event));
    if (id == 0 || id != m_CountdownTimer)
        return false;
    m_Logic->ForgetTimer(m_CountdownTimer);
    Resume();
    return true;
}

void PausedPlaying::Resume()
{
    ArcadeGameLogic* logic = m_Logic;
    logic->SetState("Playing");
    // Sent after the switch, so the paddles in Playing learn whether the left button is held at
    // this moment.
    SendLeftButton(logic, IsLeftButtonHeld());
}

bool PausedPlaying::OnMouseButtonDown(const Event&)
{
    m_Logic->GetField().SendToPaddles(ARCADE_BUTTONDOWN);
    return false;
}

bool PausedPlaying::OnMouseMotion(const Event& event)
{
    RelayPointerMotion(m_Logic, event);
    return true;
}

void PausedPlaying::OnExitState()
{
    ArcadeGameLogic* logic = m_Logic;
    logic->KillTimer(m_CountdownTimer);
    GameField& field = logic->GetField();
    SetGroupEnabled(field.GetPowerups(), true);
    SetGroupEnabled(field.GetGoobers(), true);
    for (Actor* actor : field.GetBricks().GetMembers()) {
        Brick* brick = dynamic_cast<Brick*>(actor);
        PhysicsGeom* geom = brick ? brick->GetGeom() : nullptr;
        if (geom && geom->GetCenter().y >= 10.0 && !brick->BlocksPaddle())
            geom->Enable();
    }
    PausePlayTimers(false);
}

} // namespace ArcadeGameStates
