#include "FairStretch.h"

#include "field/Ball.h"
#include "field/FieldBounds.h"
#include "field/Paddle.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/StallRule.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsGeom.h"
#include "scene/Actor.h"

#include <algorithm>
#include <cmath>

namespace {

// A flight turned by more than this (the cosine of 25 degrees) in a pass met something: pulls
// and the speed's regulation turn a ball by far less in a pass.
constexpr double kTurned = 0.906;
// How near a wall's face or a paddle a turn is taken for theirs, beyond the ball's radius and
// its flight over a pass either way.
constexpr double kNear = 4.0;
constexpr double kPassSeconds = 0.032;

bool NearPaddle(ArcadeGameLogic* logic, double x, double y, double reach)
{
    for (const Paddle* paddle : logic->GetPaddles())
        if (paddle && x > paddle->GetX() - reach &&
            x < paddle->GetX() + paddle->GetWidth() + reach && y > paddle->GetY() - reach &&
            y < paddle->GetY() + paddle->GetHeight() + reach)
            return true;
    return false;
}

} // namespace

bool FairStretch::AimedHit(ArcadeGameLogic* logic, const Ball* ball, Flight& flight, bool& struck)
{
    const PhysicsBody* body = ball->GetPhysicsBody();
    const bool held = ball->GetPaddle() != nullptr;
    const int ticks = ball->m_TicksSincePaddleHit;
    // A paddle's hit sets the count to 0 (aged to 1 when the ball's tick follows it), and no
    // ball is hit again within a pass of a hit; a serve lets go of a held ball.
    const bool stroke = (!held && ticks <= 1 && ticks <= flight.ticks) || (flight.held && !held);
    bool hit = false;
    if (body && !held) {
        const Vector2D v = body->GetLinearVel();
        const double was = std::hypot(flight.vx, flight.vy), now = std::hypot(v.x, v.y);
        const bool turned =
            was > 0.0 && now > 0.0 && (flight.vx * v.x + flight.vy * v.y) / (was * now) < kTurned;
        if (turned && flight.open && !stroke && ball->GetGeom()) {
            const Point<double> c = ball->GetGeom()->GetCenter();
            const FieldBounds f = FieldBounds::Current();
            // The turn is seen up to a pass after the bounce.
            const double reach = ball->GetRadius() + (was + now) * kPassSeconds + kNear;
            const bool byWall = c.x < f.left + reach || c.x > f.right - reach ||
                                c.y < f.top + reach || c.y > f.bottom - reach;
            flight.open = byWall;
            hit = !byWall && !NearPaddle(logic, c.x, c.y, reach);
        }
        flight.vx = v.x;
        flight.vy = v.y;
    }
    if (stroke) {
        flight.open = true;
        struck = true;
    }
    flight.ticks = ticks;
    flight.held = held;
    return hit;
}

void FairStretch::Watch(ArcadeGameLogic* logic)
{
    int hits = 0;
    bool struck = false;
    std::map<const Ball*, Flight> flights;
    for (Actor* actor : logic->GetField().GetBalls().GetMembers()) {
        const Ball* ball = dynamic_cast<const Ball*>(actor);
        if (!ball || ball->IsDead())
            continue;
        Flight flight;
        if (const auto was = m_Flights.find(ball); was != m_Flights.end())
            flight = was->second;
        if (AimedHit(logic, ball, flight, struck))
            ++hits;
        flights.emplace(ball, flight);
    }
    m_Flights.swap(flights);

    const int still = logic->GetGoals().GetStallRule().GetStillPasses();
    if (still == 0) {
        m_Struck = false;
        m_Uncounted = 0;
    } else {
        m_Uncounted += hits;
    }
    m_Struck = m_Struck || struck;
    m_MostUncounted = std::max(m_MostUncounted, m_Uncounted);
    int& longest = m_Struck ? m_LongestStruck : m_LongestOutOfReach;
    longest = std::max(longest, still);
}

std::string FairStretch::Judge() const
{
    std::string why;
    if (m_LongestStruck * kFairMargin > StallRule::kEndPasses)
        why = "a stretch the player struck in lasted " + std::to_string(m_LongestStruck) +
              " passes, past " + std::to_string(int(StallRule::kEndPasses / kFairMargin));
    if (m_MostUncounted > kMostUncounted)
        why += (why.empty() ? "" : "; ") + std::to_string(m_MostUncounted) +
               " aimed hits within one stretch that the rule did not count as play";
    return why;
}
