/*
 * Runs live play. Each Tick advances the field with level logic and the hit meter, updates the
 * stall rule and applies a pending developer clear. OnTimer serves the ball-lock, live-ball and
 * clock timers, which PausedPlaying pauses. Losing focus, or a pause event with code 1, hands over
 * to PausedPlaying. Mouse buttons go to the paddles, and finished ball-spawn animations hand their
 * balls to the logic. Ctrl+Alt keys give developer shortcuts.
 */
#include "logic/states/Playing.h"

#include "field/Ball.h"
#include "field/BallSpawnAnimation.h"
#include "field/Brick.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/Level.h"
#include "logic/states/StateSupport.h"

#include <memory>

namespace ArcadeGameStates {

void Playing::OnEnterState()
{
    ArcadeGameLogic* logic = m_Logic;
    m_ClearLevel = false;
    // Checking at once lets a level that is already over leave this state before any prompt shows.
    logic->CheckForLevelEnd(0.0, 0.0);
    if (!logic->IsInState("Playing"))
        return;
    // Prompts are tried in order: click first. Then, for episode 1 from level 3 and for every
    // later episode, the powerup prompt, with the smash prompt only when the powerup prompt is not
    // shown. For example, episode 1 level 2 gets no second prompt, but episode 2 level 1 does.
    if (logic->ShowPrompt("click", "show"))
        return;
    const int episode = logic->m_EpisodeNumber.value_or(1);
    const int level = logic->m_LevelNumber.value_or(1);
    if ((episode == 1 && level >= 3) || episode > 1)
        if (!logic->ShowPrompt("powerup", "show"))
            logic->ShowPrompt("smash", "show");
}

void Playing::Tick()
{
    ArcadeGameLogic* logic = m_Logic;
    logic->TickField(ArcadeGameLogic::FIELD_TICK_LEVEL | ArcadeGameLogic::FIELD_TICK_HIT_METER);
    // TickField can end the level and change state, so the stall rule is only updated while play
    // is still on.
    if (logic->IsInState("Playing"))
        logic->GetGoals().GetStallRule().Update(logic);
    if (m_ClearLevel && logic->IsInState("Playing")) {
        // Reset first, so one key press clears the level once.
        m_ClearLevel = false;
        logic->GetField().GetBricks().KillAll();
        logic->GetField().GetDropTargets().KillAll();
        logic->CheckForLevelEnd(200.0, 200.0);
    }
}

bool Playing::OnTimer(const Event& event)
{
    ArcadeGameLogic* logic = m_Logic;
    const auto id = static_cast<std::uint32_t>(EventData1Int(event));
    if (id == 0)
        return false;
    Level* level = logic->GetLevel();
    GameGoals& goals = logic->GetGoals();
    if (id == goals.m_BallLockTimer) {
        logic->ForgetTimer(goals.m_BallLockTimer);
        if (goals.m_BallLocked && level) {
            // Replacement balls while the level asks for them; a level that still wants one
            // after a forced look is not served more.
            while (level->NeedsLiveBall(logic, true)) {
                if (level->NeedsLiveBall(logic, false))
                    break;
                level->SpawnBall(logic, 1, true);
            }
        }
        goals.m_BallLocked = false;
        return true;
    }
    if (id == goals.m_LiveBallTimer) {
        if (level && level->NeedsLiveBall(logic, false)) {
            level->SpawnBall(logic, 1, false);
            logic->CheckForLevelEnd(0.0, 0.0);
        }
        logic->ForgetTimer(goals.m_LiveBallTimer);
        return true;
    }
    if (id == logic->m_ClockTimer) {
        logic->GetScoring().AdvanceClock(1);
        return true;
    }
    return false;
}

bool Playing::OnMouseButtonDown(const Event&)
{
    m_Logic->GetField().SendToPaddles(ARCADE_BUTTONDOWN);
    return false;
}

bool Playing::OnMouseButtonUp(const Event&)
{
    // The first button release swaps the GetReady music for the first play part.
    if (m_Logic->CurrentMusicPart() == "GetReady")
        m_Logic->PlayLevelMusic("Play1");
    m_Logic->GetField().SendToPaddles(ARCADE_BUTTONUP);
    return false;
}

bool Playing::OnMouseMotion(const Event& event)
{
    RelayPointerMotion(m_Logic, event);
    return true;
}

bool Playing::OnActiveEvent(const Event& event)
{
    if (event.active.gain == 0 && (event.active.state & (SDL_APPINPUTFOCUS | SDL_APPACTIVE))) {
        m_Logic->SetState("PausedPlaying");
        return true;
    }
    return false;
}

bool Playing::OnPauseGame(const Event& event)
{
    if (EventCode(event) == 1)
        m_Logic->SetState("PausedPlaying");
    return false;
}

bool Playing::OnAnimFinish(const Event& event)
{
    Actor* actor = dynamic_cast<Actor*>(static_cast<Object*>(EventData1(event)));
    BallSpawnAnimation* animation = dynamic_cast<BallSpawnAnimation*>(actor);
    if (!animation)
        return false;
    // The ball passes from the animation to AddBall through the unique_ptr; the animation is
    // killed whether or not it held a ball.
    if (std::unique_ptr<Ball> ball = animation->TakeBall())
        m_Logic->AddBall(ball.release());
    animation->Kill();
    return false;
}

bool Playing::OnKeyDown(const Event& event)
{
    // NumLock and CapsLock are masked out so they do not block the shortcuts. Any other modifier
    // does block them, and Ctrl and Alt must be on the same side.
    const unsigned mods = event.key.keysym.mod & ~(KMOD_NUM | KMOD_CAPS);
    if (mods == (KMOD_LCTRL | KMOD_LALT) || mods == (KMOD_RCTRL | KMOD_RALT))
        DeveloperKey(event.key.keysym.sym);
    return false;
}

void Playing::DeveloperKey(int key)
{
    ArcadeGameLogic* logic = m_Logic;
    if (key == SDLK_b) {
        logic->SetBallsLeft(logic->m_BallsLeft + 1);
    } else if (key == SDLK_d) {
        Brick* lowest = nullptr;
        double lowestY = 0.0;
        for (Actor* actor : logic->GetField().GetBricks().GetMembers()) {
            Brick* brick = dynamic_cast<Brick*>(actor);
            if (!brick || brick->IsDead() || brick->IsRegenerating())
                continue;
            const double y = brick->GetY() + brick->GetHeight() / 2.0;
            // The strict comparison keeps the first brick found when two share the lowest center.
            if (!lowest || y > lowestY) {
                lowest = brick;
                lowestY = y;
            }
        }
        if (lowest) {
            lowest->Destroy(lowest, logic, lowest->GetX() + lowest->GetWidth() / 2.0, lowestY,
                            true);
            lowest->Kill();
        }
    } else if (key == SDLK_q) {
        logic->SetState("GameOver");
    } else if (key == SDLK_x) {
        // Deferred to Tick, which kills the bricks and drop targets and then checks for the level
        // end.
        m_ClearLevel = true;
    }
}

} // namespace ArcadeGameStates
