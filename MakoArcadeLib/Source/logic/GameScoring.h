#pragma once
// What one game's play earns and how it is counted: the level's score, the paddle power that
// runs of paddle hits raise (with the music's tempo), the play clock's seconds, and the tally
// of a won level (five bonuses, stars, and the player's record of the level). The game
// controller (logic/ArcadeGameLogic) holds one for its game; the states set the counters back
// as levels start and balls are lost, and the end-of-level letter reads the tally.
//
// Main thread only.
#include <cstdint>

class ArcadeGameLogic;

class GameScoring
{
public:
    explicit GameScoring(ArcadeGameLogic& logic) : m_Logic(logic) {}
    GameScoring(const GameScoring&) = delete;
    GameScoring& operator=(const GameScoring&) = delete;

    // Adds to the level's score; the controller's tick rewrites the score label.
    void AddScore(int points)
    {
        m_Score += points;
        m_ScoreChanged = true;
    }
    int GetScore() const { return m_Score; }

    // ---- Paddle power -----------------------------------------------------------------------
    // A ball struck the paddle: below the top paddle power, one hit more on the hit meter;
    // every m_HitCounterLimit-th counted hit raises the paddle power.
    void CountPaddleHit();
    // One paddle power level up (to kMaxPaddlePower) for every paddle that gains power,
    // announced on the marquee with "COMBO.ogg", a busier music part and a faster tempo;
    // the top level fills and holds the hit meter. fromHits: a run of hits earned it.
    void PaddlePowerUp(bool fromHits);
    // One level down (not below 0), with its message, sound, tempo and music part.
    void PaddlePowerDown();
    // The music tempo from the paddle power and the ball speed level (2 % a step each).
    void AdjustTempo();
    static float TempoFor(int power, int speed);
    // The play clock: seconds more played, and, while a limit runs (m_TimeLeft not 0),
    // seconds less of it, shown on the time label.
    void AdvanceClock(int seconds);

    // ---- The tally of a won level -----------------------------------------------------------
    // The five bonuses and m_TotalScore from the play's counters and the level's targets,
    // and the stored record read into m_PrevRecord. Run when a won level's letter opens.
    void ComputeLevelBonuses();
    // Writes this play into the player's record of the level (made when missing): better
    // values replace the stored ones, the best-of values and the reserve of balls always
    // follow; counts m_BestStarCount and saves every player card. After
    // ComputeLevelBonuses.
    void SaveLevelRecord();

    // The level's score, and whether the label must be rewritten.
    int m_Score = 0;
    bool m_ScoreChanged = false;
    // Paddle hits per rise of the paddle power (configuration "HitCounterLimit", at least 1).
    int m_HitCounterLimit = 10;
    // The paddle power level m_Bonus reaches at most this; there hits no longer count.
    static constexpr int kMaxPaddlePower = 16;
    // The paddle power level, the ball speed level (-10 to 10), hits toward the next rise.
    int m_Bonus = 0, m_Speed = 0;
    int m_PaddleHits = 0;
    // Seconds of a time limit left (0: none); seconds played in this level.
    int m_TimeLeft = 0;
    int m_ElapsedTime = 0;

    // The play's counters: loot caught, balls used, and what is earned so far.
    int m_TotalScore = 0;
    int m_LootCaught = 0;
    int m_BallsUsed = 1;
    int m_FastTimeEarned = 0, m_AllLootEarned = 0, m_SecretFound = 0, m_OneBallEarned = 1,
        m_BigScoreEarned = 0;
    // The five bonuses of this play: kBonusPoints each when earned, else 0.
    static constexpr int kBonusPoints = 1000;
    int m_FastTimeBonus = 0, m_AllLootBonus = 0, m_SecretBonus = 0, m_OneBallBonus = 0,
        m_BigScoreBonus = 0;
    // Loot caught as a whole percentage of the level's loot (0 for a level without loot).
    int m_LootPercent = 0;
    // Bonuses earned in this play (0 to 5), and counting earlier plays' records (0 to 5).
    int m_StarCount = 0;
    int m_BestStarCount = 0;
    // The values of a level record that earn stars, by their names in the card.
    template <typename T> struct RecordValues
    {
        T score{}, secret{}, gotBigScore{}, allLoot{}, fastTime{}, noBallsLost{};
    };
    // The level's record before this play (all 0 when there was none), and which of its
    // values this play improved.
    RecordValues<int> m_PrevRecord;
    RecordValues<bool> m_NewBest;
    // After ComputeLevelBonuses: the total beats the stored score; after SaveLevelRecord:
    // some value of the record improved.
    bool m_RecordChanged = false;

private:
    ArcadeGameLogic& m_Logic;
};
