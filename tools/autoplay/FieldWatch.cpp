/*
 * Checks each pass of a game for escapes and stalls. Check first updates WatchSteps' statistics
 * over the passes of play, then runs CheckPutBacks, CheckBalls and CheckProgress in that order,
 * stopping at the first that reports a fault. Once m_Fault is set, every later Check returns true
 * at once and changes nothing. Put-backs come from the process's single PutBackLog, which the
 * constructor empties. m_Best and m_LastChange drive stall detection, while m_Least and
 * m_WithoutStep feed only the reported statistics.
 */
#include "FieldWatch.h"

#include "PutBackLog.h"

#include "field/Ball.h"
#include "field/FieldBounds.h"
#include "field/Wall.h"
#include "logic/ArcadeGameLogic.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsGeom.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace autoplay {

namespace {

// The text goes into a 160-character buffer, and snprintf cuts anything longer. All four arguments
// are doubles, so the format may use only floating conversions; an unused fourth argument defaults
// to 0.
std::string Format(const char* format, double a, double b, double c, double d = 0.0)
{
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

Vector2D VelocityOf(const Ball* ball)
{
    const PhysicsBody* body = ball->GetPhysicsBody();
    // A ball without a physics body is reported as not moving.
    return body ? body->GetLinearVel() : Vector2D();
}

// The wall whose rectangle holds the point, or null.
const Wall* WallAt(ArcadeGameLogic* logic, double x, double y)
{
    // The bounds are strict, so a point exactly on a wall's edge is not inside it; dead walls and
    // null entries are skipped.
    for (const Wall* wall : logic->GetWalls())
        if (wall && !wall->IsDead() && x > wall->GetX() && x < wall->GetX() + wall->GetWidth() &&
            y > wall->GetY() && y < wall->GetY() + wall->GetHeight())
            return wall;
    return nullptr;
}

} // namespace

FieldWatch::FieldWatch(std::string level, unsigned seed, int stallPasses)
    : m_Level(std::move(level)), m_Seed(seed), m_StallPasses(stallPasses)
{
    // A new game: put-backs of balls of an earlier one are no longer this watch's.
    PutBackLog::Installed().Clear();
}

bool FieldWatch::Check(ArcadeGameLogic* logic, int pass)
{
    if (m_Fault != NONE)
        return true;
    // Without a game there is nothing to check, and no fault is recorded.
    if (!logic)
        return false;
    WatchSteps(logic);
    // Put-backs first: the balls they moved no longer show where they were.
    return CheckPutBacks(logic, pass) || CheckBalls(logic, pass) || CheckProgress(logic, pass);
}

bool FieldWatch::CheckPutBacks(ArcadeGameLogic* logic, int pass)
{
    PutBackLog& log = PutBackLog::Installed();
    for (Actor* actor : logic->GetField().GetBalls().GetMembers()) {
        Ball* ball = dynamic_cast<Ball*>(actor);
        PutBack worst;
        int pressed = 0;
        // Take removes the ball's records, so each put-back is counted once; actors that are not
        // balls count zero.
        const int count = ball ? log.Take(ball, worst, pressed) : 0;
        if (count == 0)
            continue;
        m_PutBacks += count;
        m_PressedPutBacks += pressed;
        m_DeepestPutBack = std::max(m_DeepestPutBack, worst.depth);
        const std::string line =
            Where(pass) + ": put back " +
            Format("%.1f px from (%.2f, %.2f)", worst.depth, worst.x, worst.y) +
            (worst.pressed ? ", pressed by a paddle" : "");
        // Only the first kPutBackLines lines are kept, but the counts keep growing.
        if (static_cast<int>(m_PutBackLines.size()) < kPutBackLines)
            m_PutBackLines.push_back(line);
        // An escape is recorded only while there is no fault yet. Other balls still add to the
        // counts in this pass, but m_PutBackEscapes rises at most once per watch.
        if (!worst.Escaping() || m_Fault != NONE)
            continue;
        ++m_PutBackEscapes;
        const Vector2D v = VelocityOf(ball);
        m_Fault = ESCAPE;
        m_Text = Where(pass) + ": escape: a ball at " +
                 Format("(%.2f, %.2f) moving (%.1f, %.1f)", worst.x, worst.y, v.x, v.y) +
                 " outside the field, put back " + Format("%.1f px", worst.depth, 0, 0) +
                 " at the wall's face";
    }
    // What is left belongs to balls gone from the field since their put-backs.
    log.Clear();
    return m_Fault != NONE;
}

std::string FieldWatch::Where(int pass) const
{
    return m_Level + " seed " + std::to_string(m_Seed) + " pass " + std::to_string(pass);
}

bool FieldWatch::CheckBalls(ArcadeGameLogic* logic, int pass)
{
    const FieldBounds field = FieldBounds::Current();
    for (Actor* actor : logic->GetField().GetBalls().GetMembers()) {
        const Ball* ball = dynamic_cast<const Ball*>(actor);
        const PhysicsGeom* geom = ball ? ball->GetGeom() : nullptr;
        // Actors that are not balls, disabled geometries and dead balls are skipped. Held balls
        // are still checked, and the first offending ball ends the check.
        if (!geom || !geom->IsEnabled() || ball->IsDead())
            continue;
        const Point<double> c = geom->GetCenter();
        const bool outside =
            c.x < field.left || c.x > field.right || c.y < field.top || c.y > field.bottom;
        const Wall* wall = WallAt(logic, c.x, c.y);
        if (!outside && !wall)
            continue;
        const Vector2D v = VelocityOf(ball);
        m_Fault = ESCAPE;
        m_Text = Where(pass) + ": escape: a ball at " +
                 Format("(%.2f, %.2f) moving (%.1f, %.1f)", c.x, c.y, v.x, v.y) +
                 (wall ? " inside " + wall->GetName() : std::string(" outside the field")) +
                 (ball->GetPaddle() ? ", held by a paddle" : "");
        return true;
    }
    return false;
}

void FieldWatch::WatchSteps(ArcadeGameLogic* logic)
{
    // Statistics cover only the Playing state.
    if (!logic->GetCurrentState() || logic->GetStateName() != "Playing")
        return;
    const PlayProgress now = PlayProgress::Measure(logic);
    // The first measure of play becomes both the start and the least; that pass is not counted.
    if (!m_HasStart) {
        m_HasStart = true;
        m_Start = m_Least = now;
        return;
    }
    // A step is progress below the least ever seen, whatever grew back since. The least only
    // falls.
    const bool step =
        now.strengthLeft < m_Least.strengthLeft || now.requiredLeft < m_Least.requiredLeft;
    m_Least.strengthLeft = std::min(m_Least.strengthLeft, now.strengthLeft);
    m_Least.requiredLeft = std::min(m_Least.requiredLeft, now.requiredLeft);
    // A step resets the run even on a pass with a held ball. Such passes are not counted as play
    // and do not lengthen the run.
    if (step)
        m_WithoutStep = 0;
    for (Actor* actor : logic->GetField().GetBalls().GetMembers())
        if (const Ball* ball = dynamic_cast<const Ball*>(actor);
            ball && !ball->IsDead() && ball->GetPaddle())
            return;
    ++m_PlayPasses;
    if (!step)
        m_LongestWithoutStep = std::max(m_LongestWithoutStep, ++m_WithoutStep);
}

bool FieldWatch::CheckProgress(ArcadeGameLogic* logic, int pass)
{
    // A paused game is not being played: the count stops where it stands.
    if (logic->GetCurrentState() && logic->GetStateName() == "PausedPlaying") {
        // While paused, m_LastChange advances with each pass, so with pass rising by one per
        // check, pass minus m_LastChange stays where it stood: the pause neither adds to nor
        // restarts the stall count.
        ++m_LastChange;
        // A pause alone becomes a stall on its m_StallPasses-th pass in a row (the 5000th by
        // default).
        if (++m_Paused < m_StallPasses)
            return false;
        return Stalled(logic, pass, "paused for " + std::to_string(m_Paused) + " passes");
    }
    // Leaving the pause restarts the pause count.
    m_Paused = 0;
    // A new state or a ball lost or won starts the least strength afresh (the bricks of a
    // level still being laid out, for one, have less strength than the level will have).
    const PlayProgress now = PlayProgress::Measure(logic);
    // The first measure, or any progress, restarts the still stretch at this pass.
    if (!m_Started || now.NewStretchAfter(m_Best) || now.NearerThan(m_Best)) {
        m_Started = true;
        m_Best = now;
        m_LastChange = pass;
        return false;
    }
    // The longest stretch is kept even while it stays below the stall limit.
    m_LongestStill = std::max(m_LongestStill, pass - m_LastChange);
    // By default, a last change at pass 1000 becomes a stall at pass 6000.
    if (pass - m_LastChange < m_StallPasses)
        return false;
    return Stalled(logic, pass,
                   "no nearer its end since pass " + std::to_string(m_LastChange) + " (state " +
                       now.state + ", bricks' strength left " + std::to_string(now.strengthLeft) +
                       ", least " + std::to_string(m_Best.strengthLeft) +
                       "; left to break: " + PlayProgress::Remaining(logic) + ")");
}

bool FieldWatch::Stalled(ArcadeGameLogic* logic, int pass, const std::string& why)
{
    m_Fault = STALL;
    m_Text = Where(pass) + ": stall: " + why;
    // Every ball with a geometry is listed, held or dead ones included.
    for (Actor* actor : logic->GetField().GetBalls().GetMembers())
        if (const Ball* ball = dynamic_cast<const Ball*>(actor); ball && ball->GetGeom()) {
            const Point<double> c = ball->GetGeom()->GetCenter();
            const Vector2D v = VelocityOf(ball);
            m_Text += Format("; a ball at (%.2f, %.2f) moving (%.1f, %.1f)", c.x, c.y, v.x, v.y);
        }
    return true;
}

} // namespace autoplay
