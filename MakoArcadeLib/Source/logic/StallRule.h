#pragma once
// The game's promise that every level ends: a ball may find a closed path that touches only
// walls and what cannot break (metal, the field's edges) and never comes down to the paddle,
// and then nothing the player does can reach it. The rule watches play pass by pass with the
// game's own measure (logic/PlayProgress).
//
// Steps. A step is the level coming nearer its end than it has ever been since it started:
// the bricks' strength left or the count of bricks that must break falls below the least it
// has been over the whole level. What heals, grows back or is spawned raises the measure, and
// breaking it again only brings it back to where it was, which is no step. So a level takes
// at most MostSteps(start) steps: its strength left and its count of bricks that must break
// at its first pass of play, summed.
//
// Play. A player who is playing strikes the ball at the field: the first thing a ball meets
// after each stroke or serve of a paddle, when it is a brick of any kind (metal and bumpers
// too), a drop target or a goober, and every power-up a paddle catches, is play (NotePlay).
// Play holds the rule off as a step does, but only for kPlayPasses passes after the level's
// last step: past that, striking what does not break does not keep a level going.
//
// Passes of play are those in the Playing state while no paddle holds a ball: a ball resting
// on the paddle waits for the player to serve, and neither counts nor restarts a count.
// Passes in any other state (a pause, a caption, a letter) do not count either.
//
// After kStillPasses passes of play with neither a step nor play, play is let go of whatever
// holds it: every free ball is set astray (Ball::SetAstray): adrift, so a level's gravity and
// wind let go of it, and each of its bounces off anything but the paddle turns its flight a
// little, by up to kFirstTurn degrees, and more for every further kTurnStepPasses passes, up
// to kMostTurn; a hopper catches no astray ball. Every ball a hopper holds is launched out of
// it (never back into it: Brick::LetGoHeldBalls) and is astray too, and that hopper catches no
// ball again in its game: it plays on as a plain brick that hits damage, so a hopper that
// never releases holds play back once, not once for each point of its strength. A brick that
// must break but has left the field (wholly past the walls, where no ball can reach it) is
// counted as gone: it breaks where it stands. The turns are drawn from the game's random
// generator, so a seeded game plays the same. The marquee says why (kAstrayText). Once play
// moves on the balls are no longer astray, but a ball that was stays let go of the level's
// pulls (Ball::LetGoOfPulls): what held it back would hold it again.
//
// After kEndPasses passes of play with neither, the balls in play are taken: a ball from the
// reserve is served next, as after a ball that fell past the paddle, and the caption and the
// marquee say why (kTakenCaption, kTakenText). When the rule takes the balls a second time
// with no step since the first, what holds the level back holds every ball alike: the level
// is lost, however many balls are left, and the player is told so (kEndedText, and the
// letter's "stallNoteText").
//
// The bound. Between two steps (and after the level's first pass or last step) there are at
// most kPlayPasses + 2 × kEndPasses passes of play (kMostPassesPerStep): play counts for
// kPlayPasses at most, the first taking comes kEndPasses after the last play or step counted,
// and the second, which loses the level, kEndPasses after the first. So a level ends within
// (MostSteps(start) + 1) × kMostPassesPerStep passes of play (Bound). Every act of the rule
// is written to the log at the game's default level. Nothing else of the level's rules or
// physics changes.
//
// The controller runs it after each pass of play (Playing) and starts it afresh with each
// level.
#include "logic/PlayProgress.h"

class ArcadeGameLogic;

class StallRule
{
public:
    // About a minute of play with neither a step nor play.
    static constexpr int kStillPasses = 2000;
    static constexpr double kFirstTurn = 5.0;
    static constexpr int kTurnStepPasses = 100;
    static constexpr double kMostTurn = 30.0;
    // 4000 passes (128 s) of play with neither a step nor play, 64 s after the balls were
    // set astray: what still holds play back is beyond what turning a ball can free.
    static constexpr int kEndPasses = 4000;
    // The passes of play after the level's last step during which play holds the rule off
    // (about four minutes).
    static constexpr int kPlayPasses = 8000;
    // The most passes of play between two steps.
    static constexpr int kMostPassesPerStep = kPlayPasses + 2 * kEndPasses;

    // What the player is told when the rule acts.
    static const char* const kAstrayText;
    static const char* const kTakenCaption;
    static const char* const kTakenText;
    static const char* const kEndedText;

    // Starts the rule afresh for a new level (GetBricksGone and GetTakings count on).
    void Reset();
    // After a pass of play: measures it, and sets the balls astray (or no longer astray),
    // takes them or ends the level.
    void Update(ArcadeGameLogic* logic);
    // A hit a player aimed, or a power-up a paddle caught: play (see above).
    void NotePlay() { m_Played = true; }

    // Passes of play since the last step or play that held the rule off.
    int GetStillPasses() const { return m_Still; }
    // Passes of play since the level's last step.
    int GetPassesSinceStep() const { return m_SinceStep; }
    // The most degrees a bounce turns an astray ball now; 0 while play moves on.
    double GetTurn() const;
    // The bricks that must break which the rule broke for having left the field, over its
    // game.
    int GetBricksGone() const { return m_BricksGone; }
    // The times the rule took the balls in play, over its game.
    int GetTakings() const { return m_Takings; }
    // Whether the rule, not a ball lost by the player, ended this level's game: it lost the
    // level, or took the last balls.
    bool EndedGame() const { return m_EndedGame; }
    // Whether the rule is taking the balls just now (the level's goals name the loss by it).
    bool IsTaking() const { return m_Taking; }
    // Whether the rule took the balls since the last pass of play (the serve that follows
    // says why on the marquee).
    bool JustTook() const { return m_JustTook; }

    // The most steps a level can take from `start`, its measure at its first pass of play.
    static long long MostSteps(const PlayProgress& start);
    // The most passes of play a level that starts at `start` lasts.
    static long long Bound(const PlayProgress& start)
    {
        return (MostSteps(start) + 1) * kMostPassesPerStep;
    }
    // This level's start, once its first pass of play was measured.
    const PlayProgress& GetStart() const { return m_Start; }

private:
    // Whether a paddle holds a ball.
    static bool PaddleHolds(ArcadeGameLogic* logic);
    void SetBallsAstray(ArcadeGameLogic* logic, double turn);
    // The let-go of kStillPasses: held balls launched out, bricks past the field gone (the
    // count of those).
    static int LetGo(ArcadeGameLogic* logic);
    // The end of kEndPasses: the balls in play are taken, and with them the level when
    // `level` is set.
    void TakeBalls(ArcadeGameLogic* logic, bool level);

    PlayProgress m_Start; // the level's measure at its first pass of play
    PlayProgress m_Best;  // the least strength and count left over the whole level
    bool m_Started = false;
    bool m_Played = false; // play noted since the last pass
    int m_Still = 0;
    int m_SinceStep = 0;
    bool m_Astray = false; // whether balls were set astray since play last moved on
    // Whether the rule took the balls and no step toward the level's end came since.
    bool m_TakenWithoutStep = false;
    bool m_Taking = false;
    bool m_JustTook = false;
    bool m_EndedGame = false;
    int m_BricksGone = 0;
    int m_Takings = 0;
};
