/*
 * Ends play. It clears the prompt, removes balls and spawn animations, and shows the Game Over
 * caption with its music. A one-shot timer of 500 ms for the Levels game type, and 3000 ms
 * otherwise, then moves to LevelsGameTypeOver or ShowGameOverDialog. Leaving kills the timer and
 * the caption and clears the field.
 */
#include "logic/states/GameOver.h"

#include "logic/ArcadeGameLogic.h"
#include "logic/StallRule.h"
#include "logic/states/StateSupport.h"
#include "screens/GameOverAnimation.h"

namespace ArcadeGameStates {

void GameOver::OnEnterState()
{
    ArcadeGameLogic* logic = m_Logic;
    // Play has ended: its prompt does not stay under the caption and the letter.
    logic->ShowMessage("", 0);
    // When a stall ended the game, the stall rule's text replaces the prompt just cleared.
    if (logic->GetGoals().GetStallRule().EndedGame())
        logic->ShowMessage(StallRule::kEndedText, 0);
    logic->GetField().GetBalls().KillAll();
    logic->GetGoals().m_BallLocked = false;
    logic->GetField().GetBallSpawnAnimations().KillAll();
    SetMusicTempo(1.0f);
    m_Caption.Set(ShowCaption(logic, new GameOverAnimation("Game Over", logic), 9));
    logic->PlayLevelMusic("GameOver", false);
    m_Timer = logic->StartTimer(logic->m_GameType == "Levels" ? 500 : 3000, 1);
}

bool GameOver::OnAnimFinish(const Event&)
{
    // Every animation end is claimed here, whatever its source.
    return true;
}

bool GameOver::OnTimer(const Event& event)
{
    const auto id = static_cast<std::uint32_t>(EventData1Int(event));
    if (id == 0 || id != m_Timer)
        return false;
    m_Logic->ForgetTimer(m_Timer);
    if (m_Logic->m_GameType == "Levels")
        m_Logic->SetState("LevelsGameTypeOver");
    else
        m_Logic->SetState("ShowGameOverDialog");
    return true;
}

void GameOver::OnExitState()
{
    m_Logic->KillTimer(m_Timer);
    if (m_Caption)
        m_Caption->Kill();
    ClearFieldAfterPlay(m_Logic);
}

} // namespace ArcadeGameStates
