#include "logic/states/Start.h"

#include "logic/ArcadeGameLogic.h"
#include "logic/states/StateSupport.h"

namespace ArcadeGameStates {

// Starts a game: applies the options table, resets the scoring flags (one ball used, one-ball
// bonus still earned), refreshes the balls-left, score and time displays and moves to
// "LoadingLevel".
void Start::OnEnterState()
{
    ArcadeGameLogic* logic = m_Logic;
    logic->ApplyProperties(logic->m_OptionsTable);
    GameScoring& scoring = logic->GetScoring();
    scoring.m_FastTimeEarned = 0;
    scoring.m_AllLootEarned = 0;
    scoring.m_SecretFound = 0;
    scoring.m_OneBallEarned = 1;
    scoring.m_BallsUsed = 1;
    scoring.m_BigScoreEarned = 0;
    logic->m_EpisodeFinished = false;
    logic->ShowBallsLeft(logic->m_BallsLeft);
    logic->ShowScore(0);
    logic->ShowTime(0);
    // Only unset numbers default to 1, so a chosen or replayed episode and level survive.
    if (!logic->m_EpisodeNumber)
        logic->m_EpisodeNumber = 1;
    if (!logic->m_LevelNumber)
        logic->m_LevelNumber = 1;
    logic->SetState("LoadingLevel");
}

} // namespace ArcadeGameStates
