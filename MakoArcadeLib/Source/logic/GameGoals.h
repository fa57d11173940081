#pragma once
// When play in a level ends: the level-end check after anything that may end it (victory and
// defeat are the level's own rules, logic/LevelGoals), a brick swallowing a ball and letting
// it go, and the stall rule that lets play go which never brings the level nearer its end.
// The game controller (logic/ArcadeGameLogic) holds one for its game; the check, the lock
// and the release are its services to the field and forward here.
//
// Main thread only.
#include "core/Lifetime.h"
#include "logic/StallRule.h"

#include <cstdint>
#include <string>

class ArcadeGameLogic;
class Ball;

class GameGoals
{
public:
    explicit GameGoals(ArcadeGameLogic& logic) : m_Logic(logic) {}
    GameGoals(const GameGoals&) = delete;
    GameGoals& operator=(const GameGoals&) = delete;

    // Something that may end the level happened at (x, y) (a brick's centre, or (0, 0)).
    // Does nothing unless the controller is in "Playing"; otherwise uncovers the artefact,
    // asks the level's goals and switches to "LevelCompleted" or "AllBallsLost" when play
    // ends. While a won level breaks its remaining bricks, the checks they ask for wait for
    // the one that runs.
    void CheckForLevelEnd(double x, double y);
    // A brick swallowed the ball: it leaves the field until released; bricks whose group
    // holds enough balls start releasing them; m_BallLockTimer serves replacements after the
    // longest release delay and a second.
    void LockBall(Ball* ball);
    // A brick lets a held ball go: it joins the field again.
    void UnlockBall(Ball* ball);

    // The rule that turns balls from paths that never bring the level nearer its end; the
    // state Playing runs it after each pass, a new level starts it afresh.
    StallRule& GetStallRule() MAKO_LIFETIMEBOUND { return m_StallRule; }

    // Caption of the ball-lost animation, written by the level's defeat rule.
    std::string m_LostReason;
    // A ball is held in a brick; the timer started then; the speed of the ball held last.
    bool m_BallLocked = false;
    std::uint32_t m_BallLockTimer = 0;
    double m_LockedBallSpeed = 0.0;
    // The timer the level starts when too few balls are live (Level::NeedsLiveBall).
    std::uint32_t m_LiveBallTimer = 0;

private:
    ArcadeGameLogic& m_Logic;
    StallRule m_StallRule;
    // Set while a won level breaks its remaining bricks.
    bool m_ClearingField = false;
};
