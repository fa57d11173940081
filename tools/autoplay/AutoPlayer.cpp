/*
 * Drives the autoplay player one pass at a time. PlayOnePass collects the balls, presses and
 * releases the left button to serve, then moves the pointer so each paddle heads for its nearest
 * ball, shifted by a drawn offset or replaced by an aim. WatchProgress keeps the best PlayProgress
 * and counts the passes since it last improved; that count decides both whether Aim consults
 * AimStroke or AimServe and how wide DrawOffset reaches. NewStroke runs when the first ball turns
 * upwards or, with side paddles, turns across; it draws a new offset and forgets the stroke aim.
 */
#include "AutoPlayer.h"

#include "core/Event.h"
#include "core/Random.h"
#include "field/Ball.h"
#include "field/Paddle.h"
#include "logic/ArcadeGameLogic.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace autoplay {

namespace {

int CentreX(const Actor* a)
{
    return a->GetX() + a->GetWidth() / 2;
}
int CentreY(const Actor* a)
{
    return a->GetY() + a->GetHeight() / 2;
}

// A left-button press or release as SDL delivers it, handed to the controller.
void Click(ArcadeGameLogic* logic, bool down)
{
    Event event{};
    event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    logic->OnEvent(event);
}

// A mouse motion as SDL delivers it, handed to the controller as the game screen does.
void Move(ArcadeGameLogic* logic, int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    Event event{};
    event.motion.type = SDL_MOUSEMOTION;
    event.motion.xrel = static_cast<Sint16>(dx);
    event.motion.yrel = static_cast<Sint16>(dy);
    logic->OnEvent(event);
}

} // namespace

void AutoPlayer::PlayOnePass(ArcadeGameLogic* logic, bool movePaddle)
{
    // With no current state the name is empty, so only a held ball or a pressed button can start
    // the serve logic below.
    const std::string state = logic->GetCurrentState() ? logic->GetStateName() : "";
    std::vector<Ball*> balls;
    bool held = false;
    for (Actor* actor : logic->GetField().GetBalls().GetMembers())
        if (Ball* ball = dynamic_cast<Ball*>(actor)) {
            balls.push_back(ball);
            held = held || ball->GetPaddle() != nullptr;
        }
    // The press comes after more than 30 waiting passes, or while a serve is still steering after
    // more than kLongestSteer. The release comes on the sixth held pass and restarts the wait. So
    // a steering serve presses at wait pass 151 at the latest and releases six passes later.
    if (state == "WaitForSpawn" || held || m_ButtonDown) {
        // A serve waits for the paddle to reach the place it is aimed from, a while at most.
        if (!m_ButtonDown && ++m_WaitTicks > 30 && (!m_Steering || m_WaitTicks > kLongestSteer)) {
            Click(logic, true);
            m_ButtonDown = true;
            m_PressTicks = 0;
        } else if (m_ButtonDown && ++m_PressTicks == 6) {
            Click(logic, false);
            m_ButtonDown = false;
            m_WaitTicks = 0;
        }
    }
    // Once no ball is held, the serve aim and the steering flag are dropped, so the next serve
    // chooses afresh.
    if (!held) {
        m_ServeAim.reset();
        m_Steering = false;
    }
    // Serving above runs even when movePaddle is false; moving needs at least one ball.
    if (!movePaddle || balls.empty())
        return;
    WatchProgress(logic);
    int dx = 0, dy = 0;
    for (Paddle* paddle : logic->GetPaddles()) {
        const bool vertical = paddle->IsVertical();
        Ball* target = Nearest(balls, paddle, vertical);
        if (!target)
            continue;
        // The default place to meet the ball is its centre along the paddle's axis plus the
        // stroke's offset; a found aim replaces it.
        int along = (vertical ? CentreY(target) : CentreX(target)) + m_Offset;
        if (const std::optional<StrokeAim> aim = Aim(logic, paddle, target))
            along = int(std::lround(aim->centre));
        const int centre = vertical ? paddle->GetY() + paddle->GetHeight() / 2
                                    : paddle->GetX() + paddle->GetWidth() / 2;
        // The pointer moves at most 48 pixels a pass: a target at 300 with the paddle centred at
        // 200 moves it 48.
        const int move = std::clamp(along - centre, -48, 48);
        // Steering is tracked only for the paddle holding the ball: it stays true while a serve
        // aim exists and the paddle still has distance to cover, which holds back the press above.
        if (target->GetPaddle() == paddle)
            m_Steering = m_ServeAim && move != 0;
        // One motion per axis: the first paddle that asks for a nonzero move on an axis sets it,
        // and later paddles on that axis are ignored.
        int& axis = vertical ? dy : dx;
        if (axis == 0)
            axis = move;
    }
    // Only the first ball is watched for turns. A half-pixel margin ignores jitter, and a new
    // stroke starts only when the ball passes from not rising to rising.
    const double y = CentreY(balls.front());
    if (y < m_LastY - 0.5 && !m_Rising)
        NewStroke(logic); // the ball turned upwards
    m_Rising = y < m_LastY - 0.5;
    m_LastY = y;
    // With side paddles, a ball that turns across the field was struck by one of them: a
    // new offset there too, or a ball met dead centre could cross between them for ever.
    const double x = CentreX(balls.front());
    // The heading across is +1, -1 or 0 when the ball moved less than half a pixel. m_Across keeps
    // the last nonzero heading, so a pass without horizontal motion is not taken for a turn.
    const int across = x > m_LastX + 0.5 ? 1 : x < m_LastX - 0.5 ? -1 : 0;
    if (SidePaddles(logic) && across != 0 && m_Across != 0 && across != m_Across)
        NewStroke(logic);
    if (across != 0)
        m_Across = across;
    m_LastX = x;
    Move(logic, dx, dy);
}

void AutoPlayer::WatchProgress(ArcadeGameLogic* logic)
{
    const PlayProgress now = PlayProgress::Measure(logic);
    // The first measure is always taken as the best.
    if (!m_Measured || now.NewStretchAfter(m_Best) || now.NearerThan(m_Best)) {
        m_Measured = true;
        m_Best = now;
        m_SinceProgress = 0;
    } else {
        ++m_SinceProgress;
    }
}

std::optional<StrokeAim> AutoPlayer::Aim(ArcadeGameLogic* logic, Paddle* paddle, Ball* ball)
{
    // An ordinary player aims only after kRestlessPasses passes without progress; a precise one
    // always does.
    if (!m_Precise && m_SinceProgress < kRestlessPasses)
        return std::nullopt;
    const bool serve = ball->GetPaddle() == paddle;
    // Serves remember the paddle's place and strokes remember u, matching the key Pick compares.
    // Passing the last aim back makes Pick prefer the nearest run, so the paddle does not jump
    // between equally good places from pass to pass.
    std::optional<double>& last = serve ? m_ServeAim : m_StrokeAim;
    const std::optional<StrokeAim> aim =
        serve ? AimServe(logic, paddle, ball, last) : AimStroke(logic, paddle, ball, last);
    if (aim)
        last = serve ? aim->centre : aim->u;
    return aim;
}

void AutoPlayer::NewStroke(ArcadeGameLogic* logic)
{
    m_Offset = DrawOffset(logic);
    m_StrokeAim.reset();
}

int AutoPlayer::DrawOffset(ArcadeGameLogic* logic) const
{
    // The reach is 16 while play moves on. Once restless it is the largest half-length minus 2
    // over all paddles: a 64-pixel paddle gives 30, so 61 offsets from -30 to 30.
    int reach = 16;
    if (m_SinceProgress >= kRestlessPasses)
        for (Paddle* paddle : logic->GetPaddles())
            reach = std::max(
                reach, (paddle->IsVertical() ? paddle->GetHeight() : paddle->GetWidth()) / 2 - 2);
    return MakoRand() % (2 * reach + 1) - reach;
}

bool AutoPlayer::SidePaddles(ArcadeGameLogic* logic)
{
    for (Paddle* paddle : logic->GetPaddles())
        if (paddle->IsVertical())
            return true;
    return false;
}

// The ball nearest to the paddle's line among those in play.
Ball* AutoPlayer::Nearest(const std::vector<Ball*>& balls, Paddle* paddle, bool vertical)
{
    // Distance is measured across the paddle's line (horizontal for a side paddle). Ties keep the
    // earlier ball, and no balls gives null.
    Ball* best = nullptr;
    double bestDistance = 1e9;
    const double line = vertical ? paddle->GetX() + paddle->GetWidth() / 2.0
                                 : paddle->GetY() + paddle->GetHeight() / 2.0;
    for (Ball* ball : balls) {
        const double distance = std::fabs((vertical ? CentreX(ball) : CentreY(ball)) - line);
        if (distance < bestDistance) {
            best = ball;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace autoplay
