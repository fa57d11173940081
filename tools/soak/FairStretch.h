#pragma once
// What the stall rule makes of a player who plays, watched pass by pass for the field sweep's
// fair games (fieldsweep --fair) by the balls alone. A stretch is a run of the rule's count of
// passes with neither a step nor play (StallRule::GetStillPasses), from one restart of that
// count to the next. A stroke is a paddle striking a free ball, or a serve; an aimed hit is
// the first turn of a ball's flight after a stroke, when the ball lies clear of the walls and
// the paddles there (it met a brick, a target or a goober: what the player aimed at).
//
// Each aimed hit is play, so the rule restarts its count on the pass it comes: one that does
// not is a hit the rule failed to count. Kept over a game: the most such hits within one
// stretch (at most kMostUncounted), the longest stretch in which the player struck a ball
// (which must stay within the rule's taking, StallRule::kEndPasses, by kFairMargin), and the
// longest in which no ball came to a paddle (out of the player's reach: the rule is there to
// turn such a ball loose).
#include <map>
#include <string>

class ArcadeGameLogic;
class Ball;

class FairStretch
{
public:
    // The stated margin: kEndPasses over the longest stretch the player struck in.
    static constexpr double kFairMargin = 1.5;
    // The watch reads hits from turns alone and may take a later turn of a flight for its first
    // hit (a stroke's first hit on a brick beside a wall, then a turn in the open): two a stretch.
    static constexpr int kMostUncounted = 2;

    // After each pass.
    void Watch(ArcadeGameLogic* logic);

    int GetLongestStruck() const { return m_LongestStruck; }
    int GetLongestOutOfReach() const { return m_LongestOutOfReach; }
    int GetMostUncounted() const { return m_MostUncounted; }
    // "" when the game kept within what a player is granted, else what went past it.
    std::string Judge() const;

private:
    struct Flight
    {
        double vx = 0.0, vy = 0.0; // the velocity at the last pass
        int ticks = 1000;          // ticks since a paddle hit at the last pass
        bool held = false;
        bool open = false; // struck, and not yet turned
    };
    // Whether the ball's stroke met what the player aimed at on this pass.
    bool AimedHit(ArcadeGameLogic* logic, const Ball* ball, Flight& flight, bool& struck);

    std::map<const Ball*, Flight> m_Flights;
    bool m_Struck = false; // a stroke in the current stretch
    int m_Uncounted = 0;   // aimed hits in the current stretch the rule did not count
    int m_LongestStruck = 0, m_LongestOutOfReach = 0, m_MostUncounted = 0;
};
