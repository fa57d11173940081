/*
 * Plays the level-complete caption and music while the field keeps ticking. When that caption's
 * animation ends, it moves to the artefact letter if the field holds an artefact, or else to the
 * end-level letter. Leaving kills the caption and clears the field.
 */
#include "logic/states/LevelCompleted.h"

#include "logic/ArcadeGameLogic.h"
#include "logic/states/StateSupport.h"
#include "screens/LevelCompleteAnimation.h"

namespace ArcadeGameStates {

void LevelCompleted::OnEnterState()
{
    ArcadeGameLogic* logic = m_Logic;
    logic->GetField().GetBalls().KillAll();
    // A prompt of the play that ended does not stay under the caption and the letters.
    logic->ShowMessage("", 0);
    logic->GetGoals().m_BallLocked = false;
    logic->GetField().GetBallSpawnAnimations().KillAll();
    m_Caption.Set(ShowCaption(logic, new LevelCompleteAnimation(logic), 0));
    logic->PlayLevelMusic("BeatLevel", false);
}

void LevelCompleted::Tick()
{
    m_Logic->TickField(0);
}

bool LevelCompleted::OnAnimFinish(const Event& event)
{
    // Only the end of this state's own caption counts; other animations finishing are passed on.
    if (!m_Caption || EventData1(event) != static_cast<void*>(m_Caption.Get()))
        return false;
    GoOn();
    return true;
}

void LevelCompleted::GoOn()
{
    m_Logic->SetState(m_Logic->GetField().GetArtefact() ? "ShowArtifactDialog"
                                                        : "ShowEndLevelDialog");
}

bool LevelCompleted::OnMouseMotion(const Event& event)
{
    RelayPointerMotion(m_Logic, event);
    return true;
}

void LevelCompleted::OnExitState()
{
    if (m_Caption)
        m_Caption->Kill();
    ClearFieldAfterPlay(m_Logic);
}

} // namespace ArcadeGameStates
