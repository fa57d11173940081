// Paddle: what its contacts mean. A ball is caught, passes through the back, or is
// deflected by where it struck and sped up by the paddle's power, with sprays, prompts and
// sounds; bricks that block the paddle and the side walls stop it; a power-up it touches
// is collected.
#include "field/Paddle.h"

#include "core/Class.h"
#include "field/Ball.h"
#include "field/Powerup.h"
#include "logic/ArcadeGameLogic.h"
#include "lua/MakoLuaState.h"
#include "perf/ScopedPerformanceTimer.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsGeom.h"
#include "scene/ParticleEmitter.h"
#include "sound/Sound.h"

#include <algorithm>
#include <cmath>

namespace {

// Every deflection adds this much to the ball's speed (pixels per second).
constexpr double kDeflectionSpeedGain = 80.0;
// A hit during a swing is this much faster.
constexpr double kSwingSpeedFactor = 1.2;
// Contacts with the same ball closer than this many ticks count once.
constexpr int kDebounceTicks = 6;

// Whether the object's class is className or derives from it.
bool IsOfClass(const ArcadeStructure* other, const char* className)
{
    // Goes by the class hierarchy, so a subclass of any name passed here is treated like its base.
    return other->GetClass()->DerivesFrom(className);
}

// Whether a brick stands in the paddle's way (its "blockPaddle" property; a brick without
// one, or with a value that is not a boolean, does not).
bool BlocksPaddle(ArcadeStructure* brick)
{
    // A class with no getter for "blockPaddle" gets false at once, without the property ever being
    // read.
    if (!brick->GetClass()->FindGetter("blockPaddle", true))
        return false;
    LuaPlus::LuaObject value;
    brick->RetrieveProperty(value, "blockPaddle");
    // Only a real boolean true blocks; a value such as 1 or "true" does not.
    return value.IsBoolean() && value.GetBoolean();
}

} // namespace

// Walls, bricks, colliders, goobers and power-ups are always accepted. A ball is accepted when it
// touches the back side or is already passing through. Anything else, including an object that is
// not an ArcadeStructure, is refused.
bool Paddle::AcceptsCollision(CollisionOwner* other, double x, double y)
{
    const ArcadeStructure* structure = dynamic_cast<const ArcadeStructure*>(other);
    if (!structure)
        return false;
    for (const char* name : {"Wall", "Brick", "Collider", "Goober", "Powerup"})
        if (IsOfClass(structure, name))
            return true;
    if (IsOfClass(structure, "Ball")) {
        if (WhichSides(x, y) & BackSide())
            return true;
        // m_PaddlePass is set by HitBall once the ball has touched the back, so after that the
        // ball keeps passing through from any side.
        return static_cast<const Ball*>(structure)->m_PaddlePass;
    }
    return false;
}

void Paddle::HandleCollision(ArcadeGameLogic* logic, ArcadeStructure* other, double x, double y,
                             double nx, double ny, double depth, bool solid)
{
    // A dead paddle returns before the base handler too, so none of its contact handling runs.
    if (IsDead())
        return;
    if (IsOfClass(other, "Brick") || IsOfClass(other, "DropTarget")) {
        // A drop target always blocks the paddle; a plain brick blocks it only when BlocksPaddle
        // says so.
        if (IsOfClass(other, "DropTarget") || BlocksPaddle(other))
            HitBlock(other, x, y, nx, ny, depth);
    } else if (IsOfClass(other, "Wall")) {
        HitWall(other);
    } else if (IsOfClass(other, "Ball")) {
        ScopedPerformanceTimer timer("Ball paddle impact");
        HitBall(logic, static_cast<Ball*>(other), x, y, nx, ny, depth);
    } else if (IsOfClass(other, "Powerup")) {
        // A live power-up is caught: the controller applies it, the combo meter counts it,
        // and it is gone.
        ArcadeGameLogic* controller = logic ? logic : gLogic;
        // Falls back to the global logic when none is passed. A power-up that is already dead is
        // skipped, so it is not collected or counted twice.
        if (!other->IsDead() && controller) {
            controller->CollectPowerup(static_cast<Powerup*>(other), this);
            controller->OnPaddleCombo(other->GetClass()->GetName(), x, y);
            // The power-up is killed before the level-end check runs, so that check already sees
            // it gone.
            other->Kill();
            controller->CheckForLevelEnd(x, y);
        }
    }
    // Runs after the paddle's own handling for every kind of contact, including ones the branches
    // above ignored.
    ArcadeStructure::HandleCollision(logic, other, x, y, nx, ny, depth, solid);
}

// ---- Balls ------------------------------------------------------------------------------------

void Paddle::HitBall(ArcadeGameLogic* logic, Ball* ball, double x, double y, double nx, double ny,
                     double depth)
{
    // Brings the paddle's own position up to date with its body before any offsets are worked out
    // from GetX and GetY.
    SyncFromPhysics();
    PhysicsBody* ballBody = ball->GetPhysicsBody();
    // Moves the ball out of the paddle along the reversed normal, to just touching.
    auto pushOut = [&] {
        if (!ballBody)
            return;
        Vector2D out(-nx, -ny);
        // For example, a depth of 3 moves the ball 2.99 against the normal, leaving a sliver of
        // overlap.
        out.SetLength(depth - 0.01);
        const Vector2D at = ballBody->GetPosition();
        ballBody->SetPosition(at.x + out.x, at.y + out.y);
        ball->SyncFromPhysics();
    };

    // A ball already held gets no deflection, count or sound; at most it is repositioned.
    if (ball->GetPaddle()) {
        // A held ball that is growing or shrinking is kept clear of the paddle's face.
        if (depth > 0.01 && ball->GetRadius() != ball->GetTargetRadius()) {
            pushOut();
            // Stores the new centre-to-centre offset so the held ball stays where it was pushed.
            // For example, ball centre x 110 and paddle centre x 100 give an x offset of 10.
            ball->SetPaddleOffset(
                Point<double>((ball->GetX() + ball->GetWidth() / 2) - (GetX() + GetWidth() / 2),
                              (ball->GetY() + ball->GetHeight() / 2) - (GetY() + GetHeight() / 2)));
        }
        return;
    }

    // Pull-back, charge and return states are not counted as stroking, so a catch can still happen
    // during them.
    const bool stroking = m_SwingState == ServeStroke || m_SwingState == ServeFollowThrough ||
                          m_SwingState == SwingStroke || m_SwingState == SwingFollowThrough ||
                          m_SwingState == WhackStroke || m_SwingState == WhackFollowThrough;
    // A catch needs all of these: catching enabled, no cooldown, no active stroke, and contact on
    // the face side.
    if (m_CatchEnabled && m_CatchCooldown == 0 && !stroking && (WhichSides(x, y) & FaceSide())) {
        ball->SyncFromPhysics();
        PlaySound("paddleCatch.ogg", false);
        if (depth > 0.01)
            pushOut();
        // Execution goes on after the catch. The ball is now held, so the hit below is neither
        // counted nor speed-capped, but it is still deflected.
        ball->AttachToPaddle(this, true);
    }

    // Recorded on every contact with a free ball. Once the back has been touched, all later
    // handling is skipped.
    ball->m_PaddlePassTouched = true;
    if (WhichSides(x, y) & BackSide())
        ball->m_PaddlePass = true;
    if (ball->m_PaddlePass)
        return;

    const int sinceLastHit = ball->m_TicksSincePaddleHit;
    // The timer is reset on every contact, even an ignored one. With contacts at ticks 0, 3 and 8,
    // only tick 0 acts: tick 3 is 3 ticks after 0, and tick 8 is 5 ticks after 3.
    ball->m_TicksSincePaddleHit = 0;
    if (sinceLastHit < kDebounceTicks)
        return;
    ball->m_StrokeOpen = true;

    const bool held = ball->GetPaddle() != nullptr;
    if (!held) {
        // A pending skip uses up exactly one hit without counting it.
        if (m_SkipNextHitCount)
            m_SkipNextHitCount = false;
        else if (logic)
            logic->CountPaddleHit();
    }

    // Direction comes first, from where the ball struck. The bounce effects and the power boost
    // below build on the resulting velocity.
    DeflectBall(ball, x, y);
    if (!held)
        ball->CapSpeedLevel(1);
    ball->ApplyBounceEffects(0.0, x, y, nx, ny);

    const double power = GetPower();
    if (power > 0 && ballBody) {
        // Rounds up, so a power of 2.3 raises the level by 3.
        ball->RaiseSpeedLevel(int(std::ceil(power)));
        Vector2D velocity = ballBody->GetLinearVel();
        // For example, a power of 2 adds 3 times gBallSpeed.speedPerEnergy to the speed.
        velocity.SetLength(velocity.Length() + power * gBallSpeed.speedPerEnergy * 1.5);
        ballBody->SetLinearVel(velocity.x, velocity.y);
    }
    // Truncates the power, so a power of 0.7 still speeds the ball up but produces no sprays or
    // prompts.
    if (int(power) > 0)
        WhackEffects(logic, power, x, y);

    const bool whacking = m_SwingState == WhackStroke || m_SwingState == WhackFollowThrough;
    PlaySound("hitBall.ogg", false);
    // A power of 6 gives volume 100 when whacking (120 capped) and 60 otherwise.
    Sound::SetVolume("whackBall.ogg", int(std::min(power * (whacking ? 20.0 : 10.0), 100.0)));
    PlaySound("whackBall.ogg", false);
    if (m_SweetSpotHit)
        PlaySound(whacking ? "paddleSweetSpot.ogg" : "paddleSweetSpotHit.ogg", false);
}

void Paddle::DeflectBall(Ball* ball, double x, double y)
{
    PhysicsBody* body = ball->GetPhysicsBody();
    if (!body)
        return;
    // Where along the paddle it struck: -1 at the left (upper) end, 0 at the centre, 1 at
    // the right (lower) end.
    const Point<int> local = GlobalToLocal(int(x), int(y));
    const double w = GetWidth(), h = GetHeight();
    double u = m_Vertical ? (local.y + w / 2 - h / 2) / (w / 2) - 1 : local.x / (w / 2) - 1;
    // Strikes beyond the ends still count as -1 or 1.
    u = std::clamp(u, -1.0, 1.0);
    const Point<float> out =
        DeflectionVelocity(u, body->GetLinearVel().Length() + kDeflectionSpeedGain);
    double vx = out.x, vy = out.y;
    // Every state other than SwingIdle applies the factor, including pull-back and return, so 380
    // becomes 456.
    if (m_SwingState != SwingIdle) {
        vx *= kSwingSpeedFactor;
        vy *= kSwingSpeedFactor;
    }
    body->SetLinearVel(vx, vy);
}

Point<float> Paddle::DeflectionVelocity(double u, double speed) const
{
    // u times a third of pi, so the ball turns at most 60 degrees either way, at the ends.
    const float angle = float(u * 3.1415927 * (1.0 / 3.0));
    Point<float> out;
    float turn = angle;
    // The base velocity points along the face's outward axis. The turn is negated for two of the
    // four cases so that both faces send the ball the same way along the paddle for a given u.
    if (!m_Vertical && !m_FacePositive) {
        out = Point<float>(0.0f, float(-speed));
    } else if (!m_Vertical) {
        out = Point<float>(0.0f, float(speed));
        turn = -angle;
    } else if (!m_FacePositive) {
        out = Point<float>(float(-speed), 0.0f);
        turn = -angle;
    } else {
        out = Point<float>(float(speed), 0.0f);
    }
    out.Rotate(turn);
    return out;
}

void Paddle::WhackEffects(ArcadeGameLogic* logic, double power, double x, double y)
{
    ScopedPerformanceTimer timer("Paddle Whack Effects");
    // Indexed by [vertical][facePositive]; each entry names two sprays.
    static const char* const kSprays[2][2][2] = {
        {{"WhackSprayUp1", "WhackSprayUp2"}, {"WhackSprayDown1", "WhackSprayDown2"}},
        {{"WhackSprayLeft1", "WhackSprayLeft2"}, {"WhackSprayRight1", "WhackSprayRight2"}}};
    LuaPlus::LuaState* state = GetGlobalLuaState();
    // White at low power, yellow from power 15.
    LuaPlus::LuaObject colour;
    colour.AssignNewTable(state);
    colour.SetInteger(1, 255);
    colour.SetInteger(2, 255);
    // The blue channel falls by 17 per unit of power; for example, a power of 5 leaves 170.
    colour.SetInteger(3, 255 - std::min(int(17 * power), 255));
    // Centres the emitter on the contact point before starting it.
    auto place = [&](ParticleEmitter* emitter) {
        emitter->SetPosition(int(x) - emitter->GetWidth() / 2, int(y) - emitter->GetHeight() / 2);
        if (logic)
            logic->AddEmitter(emitter);
        emitter->Start();
    };
    if (logic) {
        for (const char* spray : kSprays[m_Vertical][m_FacePositive]) {
            ParticleEmitter* emitter = MakeEmitter("PaddleWhackEmitter");
            // If an emitter cannot be made, the remaining spray is skipped as well.
            if (!emitter)
                break;
            // The spray's velocity comes from the Lua global with that name.
            emitter->SetParticleProperty("randomizedVelocity", state->GetGlobal(spray));
            emitter->SetParticleProperty("color", colour);
            place(emitter);
        }
    }

    const bool whacking = m_SwingState == WhackStroke || m_SwingState == WhackFollowThrough;
    const bool swinging = m_SwingState == SwingStroke || m_SwingState == SwingFollowThrough;
    if (!logic)
        return;
    // Without a sweet-spot hit, the only effect is a prompt, and only in the two stroke states.
    if (!m_SweetSpotHit) {
        if (m_SwingState == SwingStroke)
            logic->ShowPrompt("click", "check");
        else if (m_SwingState == WhackStroke)
            logic->ShowPrompt("smash", "check");
        return;
    }
    // The small burst is used only for a swing follow-through; every other sweet-spot state gets
    // the big one.
    if (ParticleEmitter* emitter = MakeEmitter(
            m_SwingState == SwingFollowThrough ? "SweetSpotEmitterSmall" : "SweetSpotEmitterBig"))
        place(emitter);
    if (whacking) {
        if (logic->ShowPrompt("smash", "check"))
            logic->ShowMessage("Power Smash!", 1000);
    } else if (swinging) {
        // The && short-circuits, so the "powerhit" prompt is asked for only when "click" returned
        // true.
        if (logic->ShowPrompt("click", "check") && logic->ShowPrompt("powerhit", "check"))
            logic->ShowMessage("Power Hit!", 1000);
    }
}

// ---- Bricks and walls ------------------------------------------------------------------------

void Paddle::HitBlock(ArcadeStructure* block, double x, double y, double nx, double ny,
                      double depth)
{
    SyncFromPhysics();
    PhysicsBody* body = GetPhysicsBody();
    if (!body)
        return;
    // s is the swing axis (y for a horizontal paddle, x for a vertical one), t the slide
    // axis; a vertical paddle follows the horizontal rule mirrored on x.
    const Vector2D centre = body->GetPosition();
    // The thickness spans the swing axis and the length spans the slide axis.
    const double thickness = m_Vertical ? m_ShapeWidth : m_ShapeHeight;
    const double length = m_Vertical ? m_ShapeHeight : m_ShapeWidth;
    const double centreS = m_Vertical ? centre.x : centre.y;
    const double lo = centreS - thickness / 2, hi = centreS + thickness / 2;
    const double slideAt = m_Vertical ? y : x;
    const double swingAt = m_Vertical ? x : y;
    // The block's extent along the swing axis, measured at the contact's slide coordinate.
    const double blockMin = m_Vertical ? block->GetMinXAtY(slideAt) : block->GetMinYAtX(slideAt);
    const double blockMax = m_Vertical ? block->GetMaxXAtY(slideAt) : block->GetMaxYAtX(slideAt);
    Vector2D velocity = body->GetLinearVel();
    // These refer into velocity, so the clamps below reach the body when it is written back.
    double& vs = m_Vertical ? velocity.x : velocity.y;
    double& vt = m_Vertical ? velocity.y : velocity.x;

    auto moveAlongSwing = [&](double by) {
        const Vector2D at = body->GetPosition();
        if (m_Vertical)
            body->SetPosition(at.x + by, at.y);
        else
            body->SetPosition(at.x, at.y + by);
        SyncFromPhysics();
    };
    // Zeroes the swing speed and drops power to base, then writes that zero speed to the body's
    // swing axis.
    auto stopStroke = [&] {
        m_SwingSpeed = 0;
        m_Power = m_BasePower;
        ApplySwingVelocity();
    };

    // Only axis-aligned normals are tested for a swing-axis hit; diagonal normals go straight to
    // the slide handling.
    if (nx == 0 || ny == 0) {
        if (!m_FacePositive) {
            // For example, with hi 510, blockMin 512 and vs positive, the gap of 2 is under 3: the
            // paddle keeps its swing velocity and backs off by the depth.
            if (std::fabs(blockMin - hi) < 3.0 && vs > 0) {
                ApplySwingVelocity();
                moveAlongSwing(-depth);
                return;
            }
            // A block met within 6 on the other side, while moving toward it, ends the stroke and
            // backs the paddle off by a little more than the depth.
            if (std::fabs(blockMax - lo) < 6.0 && vs < 0) {
                stopStroke();
                moveAlongSwing(depth + 0.01);
                return;
            }
        } else {
            if (std::fabs(blockMax - lo) < 3.0 && vs < 0) {
                ApplySwingVelocity();
                moveAlongSwing(depth);
                return;
            }
            if (std::fabs(blockMin - hi) < 6.0 && vs > 0) {
                stopStroke();
                moveAlongSwing(-depth - 0.01);
                return;
            }
        }
    }

    // The block stops the slide: the paddle is put beside it.
    const double blockCentre =
        m_Vertical ? block->GetY() + block->GetHeight() / 2 : block->GetX() + block->GetWidth() / 2;
    const double paddleCentre = m_Vertical ? m_CentreY : m_CentreX;
    double start;
    // A block on the low side puts the paddle's start at the block's far edge and stops any slide
    // toward it. A block on the high side puts the paddle's end at the block's near edge.
    if (blockCentre < paddleCentre) {
        start = int(m_Vertical ? block->GetMaxYAtX(swingAt) : block->GetMaxXAtY(swingAt));
        vt = std::max(vt, 0.0);
    } else if (blockCentre > paddleCentre) {
        start = (m_Vertical ? block->GetMinYAtX(swingAt) : block->GetMinXAtY(swingAt)) - length;
        vt = std::min(vt, 0.0);
    } else {
        // When the centres coincide, neither the position nor the velocity changes.
        return;
    }
    body->SetLinearVel(velocity.x, velocity.y);
    const Vector2D at = body->GetPosition();
    // Integer halves: a start of 200 and a length of 81 give a centre of 240.
    const double slideCentre = int(start) + int(length) / 2;
    if (m_Vertical)
        body->SetPosition(at.x, slideCentre);
    else
        body->SetPosition(slideCentre, at.y);
    SyncFromPhysics();
}

void Paddle::HitWall(ArcadeStructure* wall)
{
    PhysicsBody* body = GetPhysicsBody();
    if (!body)
        return;
    const std::string& name = wall->GetName();
    Vector2D velocity = body->GetLinearVel();
    const Vector2D at = body->GetPosition();
    // Half the paddle's length, used to turn an end position into a body centre.
    const double half = (m_Vertical ? m_ShapeHeight : m_ShapeWidth) / 2;
    if (!m_Vertical) {
        if (name == "LeftWall" || name == "LeftWallDangerous") {
            // Puts the body centre half a length past the wall's right edge, so the paddle's end
            // just meets the wall. The velocity clamp stops it from pressing further in.
            body->SetPosition(wall->GetX() + wall->GetWidth() + int(half), at.y);
            velocity.x = std::max(velocity.x, 0.0);
        } else if (name == "RightWall" || name == "RightWallDangerous") {
            // With the wall at x 800, a width of 100 and a half of 50, the centre goes to 750.
            body->SetPosition(wall->GetX() - GetWidth() + int(half), at.y);
            velocity.x = std::min(velocity.x, 0.0);
        } else {
            // Names are matched exactly; any other wall leaves the paddle unchanged.
            return;
        }
    } else {
        if (name == "TopWall" || name == "TopWallDangerous") {
            body->SetPosition(at.x, wall->GetY() + wall->GetHeight() + int(half));
            velocity.y = std::max(velocity.y, 0.0);
        } else if (name == "BottomWall" || name == "BottomWallDangerous") {
            // Uses twice the half length in place of GetHeight; int truncation can make these
            // differ by one.
            body->SetPosition(at.x, wall->GetY() - int(2 * half) + int(half));
            velocity.y = std::min(velocity.y, 0.0);
        } else {
            return;
        }
    }
    body->SetLinearVel(velocity.x, velocity.y);
    SyncFromPhysics();
}
