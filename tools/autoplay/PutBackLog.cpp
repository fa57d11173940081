/*
 * Collects put-backs ball by ball as Ball's put-back observer. OnPutBack adds each one to the
 * record keyed by the ball's address: a count, how many a paddle pressed, and the worst one. Take
 * hands a ball's record over and erases it.
 */
#include "PutBackLog.h"

#include "field/FieldBounds.h"
#include "field/Paddle.h"
#include "logic/ArcadeGameLogic.h"

namespace autoplay {

PutBackLog& PutBackLog::Installed()
{
    // One log serves the whole process; every call installs it again as the observer.
    static PutBackLog log;
    Ball::SetPutBackObserver(&log);
    return log;
}

void PutBackLog::OnPutBack(const Ball& ball, double x, double y, double depth, bool paddleTouched)
{
    const FieldBounds field = FieldBounds::Current();
    PutBack putBack;
    putBack.x = x;
    putBack.y = y;
    putBack.depth = depth;
    putBack.pastFace = x < field.left || x > field.right || y < field.top || y > field.bottom;
    // A paddle that touched the ball in this pass, or lies within a pixel of its edge, is
    // pressing it (a paddle that closes the gap beside a wall squeezes the ball into it).
    putBack.pressed = paddleTouched;
    // The centre counts as pressed when it lies inside a paddle's rectangle grown by the ball's
    // radius plus one pixel. Without gLogic only paddleTouched counts.
    const double reach = ball.GetRadius() + 1.0;
    if (gLogic)
        for (const Paddle* paddle : gLogic->GetPaddles())
            putBack.pressed =
                putBack.pressed ||
                (paddle && !paddle->IsDead() && x > paddle->GetX() - reach &&
                 x < paddle->GetX() + paddle->GetWidth() + reach && y > paddle->GetY() - reach &&
                 y < paddle->GetY() + paddle->GetHeight() + reach);
    Record& record = m_Records[&ball];
    // The rank is 3 for an escape (escaping implies past the face), 1 for past the face but
    // pressed, and 0 otherwise. Equal ranks keep the deeper put-back, and a ball's first put-back
    // is always kept.
    auto rank = [](const PutBack& p) { return (p.Escaping() ? 2 : 0) + (p.pastFace ? 1 : 0); };
    const bool worse = record.count == 0 || rank(putBack) > rank(record.worst) ||
                       (rank(putBack) == rank(record.worst) && putBack.depth > record.worst.depth);
    if (worse)
        record.worst = putBack;
    ++record.count;
    record.pressed += putBack.pressed ? 1 : 0;
}

int PutBackLog::Take(const Ball* ball, PutBack& worst, int& pressed)
{
    const auto found = m_Records.find(ball);
    if (found == m_Records.end()) {
        // A ball with no record yields zeroed outputs and a count of 0.
        worst = PutBack();
        pressed = 0;
        return 0;
    }
    const int count = found->second.count;
    pressed = found->second.pressed;
    worst = found->second.worst;
    m_Records.erase(found);
    return count;
}

} // namespace autoplay
