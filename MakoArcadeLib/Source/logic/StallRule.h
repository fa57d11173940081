#pragma once
// The game's promise that every level ends: a ball may find a closed path that touches only
// walls and what cannot break (metal, the field's edges) and never comes down to the paddle,
// and then nothing the player does can reach it. The rule watches play pass by pass with the
// game's own measure (logic/PlayProgress): a level comes nearer its end when the bricks'
// strength left or the count of bricks that must break falls below its least, and play moves
// on when a ball rests on a paddle (the player waits to serve) or a new stretch starts (a ball
// lost or won). A stroke of the paddle alone is no step: a ball the paddle sends between the
// walls, the paddle and a pull or a wind, never reaching a brick, is turned loose too.
// After kStillPasses passes of play with none of these, play is let go of whatever holds it:
// every free ball is set astray (Ball::SetAstray): adrift, so a level's gravity and wind let
// go of it, and each of its bounces off anything but the paddle turns its flight a little, by
// up to kFirstTurn degrees, and more for every further kTurnStepPasses passes, up to
// kMostTurn; a hopper catches no astray ball. Every ball a hopper holds is launched out of it
// (never back into it: Brick::LetGoHeldBalls) and is astray too, and that hopper catches no
// ball again in its game: it plays on as a plain brick that hits damage, so a hopper that never
// releases holds play back once, not once for each point of its strength. A brick that must break
// but has left the field (wholly past the walls, where no ball can reach it) is counted
// as gone: it breaks where it stands. The turns are drawn from the game's random generator, so
// a seeded game plays the same. Once play moves on the balls are no longer astray, but a ball
// that was stays let go of the level's pulls (Ball::LetGoOfPulls): what held it back would
// hold it again, and the least speeds under a pull no bounce can climb would make the level
// a step per kStillPasses.
// If play still has not moved on after kEndPasses passes, the balls in play are lost, as
// balls that fell past the paddle: a new stretch starts, or the level is lost. When the rule
// ends a second stretch with no step toward the level's end since it ended the first, what
// holds the level back holds every ball alike: the level is lost, however many balls are
// left. So no stretch of play without a step lasts more than kEndPasses passes, a level that
// play brings no nearer its end is lost within two of the rule's ends (2 × kEndPasses passes
// and the serves between), and a game ends within that for each step it takes.
// Nothing else of the level's rules or physics changes.
//
// The controller runs it after each pass of play (Playing) and starts it afresh with each
// level; passes in any other state (a pause, a letter) neither count nor restart it.
#include "logic/PlayProgress.h"

class ArcadeGameLogic;

class StallRule
{
public:
    // About a minute of play that brings the level no nearer its end: far longer than a
    // ball takes from the paddle to a brick in any written level.
    static constexpr int kStillPasses = 2000;
    static constexpr double kFirstTurn = 5.0;
    static constexpr int kTurnStepPasses = 100;
    static constexpr double kMostTurn = 30.0;
    // Two minutes of play past kStillPasses with astray balls and no step: what still
    // holds play back is beyond what turning a ball can free.
    static constexpr int kEndPasses = 4000;

    // Forgets the stretch: the next pass of play starts a new one.
    void Reset();
    // After a pass of play: measures it, and sets the balls astray (or no longer astray).
    void Update(ArcadeGameLogic* logic);
    // Passes of play since the level last moved on.
    int GetStillPasses() const { return m_Still; }
    // The most degrees a bounce turns an astray ball now; 0 while play moves on.
    double GetTurn() const;
    // The bricks that must break which the rule broke for having left the field, over its
    // game (Reset keeps the count).
    int GetBricksGone() const { return m_BricksGone; }

private:
    // Whether a paddle holds a ball.
    static bool PaddleHolds(ArcadeGameLogic* logic);
    void SetBallsAstray(ArcadeGameLogic* logic, double turn);
    // The let-go of kStillPasses: held balls launched out, bricks past the field gone (the
    // count of those).
    static int LetGo(ArcadeGameLogic* logic);
    // The end of kEndPasses: the balls in play are lost, and with them the level when
    // `level` is set.
    static void LoseBalls(ArcadeGameLogic* logic, bool level);

    PlayProgress m_Best; // the stretch's balls left and its least strength and count left
    bool m_Started = false;
    int m_Still = 0;
    bool m_Astray = false; // whether balls were set astray since play last moved on
    // Whether the rule lost the balls and no step toward the level's end came since.
    bool m_LostWithoutStep = false;
    int m_BricksGone = 0;
};
