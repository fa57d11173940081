// Ball: what a ball does when it touches something. Which contacts it lets pass, how its
// speed and energy react to each kind of object, the breaking of endless perpendicular
// bounce loops, the kick out of flat paths and the bounce effects of glue and substances.
#include "field/Ball.h"

#include "core/Class.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Utility.h"
#include "logic/ArcadeGameLogic.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsGeom.h"
#include "sound/Sound.h"

#include <cmath>
#include <cstdint>

namespace {

// A contact counts towards a bounce loop only when the ball's unit velocity and the contact normal
// have a dot product of at least 0.99999 in size, that is, within about a quarter of a degree of
// head-on.
const double kPerpendicular = 0.99999;
const double kDegreesToRadians = 3.14159265358979323846 / 180.0;

// The kinds of structure a ball tells apart in its contacts, as bits of KindsOf.
enum Kind : std::uint32_t {
    kBrick = 1u << 0,
    kDropTarget = 1u << 1,
    kGoober = 1u << 2,
    kPaddle = 1u << 3,
    kWall = 1u << 4,
    kBall = 1u << 5,
    kCollider = 1u << 6,
};

// The kinds the class derives from (every contact asks, so each class is worked out once).
std::uint32_t KindsOf(const Class* c)
{
    // A static local, so the set is built on the first call; the names are listed in the same
    // order as the Kind bits above.
    static const ClassKindSet kinds{"Brick", "DropTarget", "Goober",  "Paddle",
                                    "Wall",  "Ball",       "Collider"};
    return kinds.Of(c);
}

std::uint32_t KindsOf(const ArcadeStructure* other)
{
    // A null structure has no kinds, so every kind test on it fails.
    return other ? KindsOf(other->GetClass()) : 0;
}

// Scales the body's velocity to at most limit.
void CapVelocity(PhysicsBody* body, double limit)
{
    if (!body)
        return;
    const Vector2D v = body->GetLinearVel();
    const double length = std::sqrt(v.x * v.x + v.y * v.y);
    // The length test keeps the division away from zero. With m_Speed 165 the contact cap is
    // 3·165+50 = 545, so a velocity of 600 is scaled to 545 in the same direction.
    if (length > limit && length > 0.0)
        body->SetLinearVel(v.x * limit / length, v.y * limit / length);
}

// Scales the body's velocity to length (a zero velocity becomes length along +x).
void SetVelocityLength(PhysicsBody* body, double length)
{
    if (!body)
        return;
    const Vector2D v = body->GetLinearVel();
    const double now = std::sqrt(v.x * v.x + v.y * v.y);
    if (now == 0.0)
        body->SetLinearVel(length, 0.0);
    else
        body->SetLinearVel(v.x * length / now, v.y * length / now);
}

double VelocityLength(const PhysicsBody* body)
{
    if (!body)
        return 0.0;
    const Vector2D v = body->GetLinearVel();
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

bool Ball::AcceptsCollision(CollisionOwner* other, double x, double y)
{
    // Colliders and paddles are always accepted. Bricks, drop targets and goobers are accepted
    // only by an active or held ball. Other balls are accepted only while ball pass is on.
    // Everything else, walls included, is accepted only by an active ball with the Breakthru
    // corona or a hit strength of at least 2.
    const Object* object = other ? other->GetOwnerObject() : nullptr;
    const Class* c = object ? object->GetClass() : nullptr;
    if (!c)
        return false;
    const std::uint32_t kinds = KindsOf(c);
    if (kinds & (kCollider | kPaddle))
        return true;
    if (kinds & (kBrick | kDropTarget | kGoober))
        return m_Active || m_Paddle.Get() != nullptr;
    if (kinds & kBall)
        return m_BallPass;
    if (!m_Active)
        return false;
    return m_Corona == "Breakthru" || GetHitStrength() >= 2;
}

void Ball::HandleCollision(ArcadeGameLogic* logic, ArcadeStructure* other, double x, double y,
                           double nx, double ny, double depth, bool solid)
{
    // The base handling runs first. A held ball, or a contact without a structure, stops here, so
    // it never counts strikes, loops or speed changes.
    ArcadeStructure::HandleCollision(logic, other, x, y, nx, ny, depth, solid);
    if (m_Paddle.Get() || !other)
        return;
    m_TouchedThisTick = true;
    const std::uint32_t kinds = KindsOf(other);
    if (solid && !(kinds & kWall))
        m_PressedThisTick = true;
    if (kinds & (kBrick | kDropTarget | kGoober | kPaddle))
        m_TicksSinceStrike = 0;
    // Only the first breakable hit after a stroke tells the stall rule. Clearing the flag keeps
    // the hits that follow from counting as aimed play.
    if ((kinds & (kBrick | kDropTarget | kGoober)) && m_StrokeOpen) {
        m_StrokeOpen = false;
        if (logic)
            logic->GetGoals().GetStallRule().NotePlay();
    }
    if (solid)
        DetectLoop(other, nx, ny);
    PhysicsBody* body = GetPhysicsBody();
    // The cap runs before the deferral below reads the speed, so the "before" speed it measures is
    // never above 3·m_Speed+50.
    CapVelocity(body, 3.0 * m_Speed + 50.0);
    // Whatever the effects below add waits for the tick (DeferSpeedGain).
    struct Deferral
    {
        Ball& ball;
        double before;
        // The destructor runs on every way out of this method, including the early return for ball
        // pass. This way any speed that a branch's effects add is held back until the tick.
        ~Deferral() { ball.DeferSpeedGain(before); }
    } deferral{*this, VelocityLength(body)};

    // The upward bonus is added once on a paddle contact and taken back once on any other contact.
    // For example, with extraSpeedUpwards 20, m_Speed goes from 165 to 185 at the paddle and back
    // to 165 at the next brick.
    auto withdrawUpwardBonus = [this] {
        if (m_UpwardBonus) {
            m_Speed -= gBallSpeed.extraSpeedUpwards;
            m_UpwardBonus = false;
        }
    };
    if (kinds & kBrick) {
        KickOutOfFlatPath();
        withdrawUpwardBonus();
        if (solid) {
            ApplyBounceEffects(gBallSpeed.addSpeedOnBrickDestruction, x, y, nx, ny);
            LightningConnect(other, logic);
        }
    } else if (kinds & kDropTarget) {
        KickOutOfFlatPath();
        withdrawUpwardBonus();
        // A drop target, a wall, another ball or an unknown structure sheds one energy level; a
        // brick or a goober does not.
        ShedEnergy(1);
        if (solid) {
            ApplyBounceEffects(gBallSpeed.addSpeedOnBrickDestruction, x, y, nx, ny);
            LightningConnect(other, logic);
        }
    } else if (kinds & kWall) {
        KickOutOfFlatPath();
        withdrawUpwardBonus();
        ShedEnergy(1);
        if (solid)
            ApplyBounceEffects(0.0, x, y, nx, ny);
    } else if (kinds & kPaddle) {
        if (!m_Active)
            SetActive(true);
        if (!m_UpwardBonus) {
            m_Speed += gBallSpeed.extraSpeedUpwards;
            m_UpwardBonus = true;
        }
        if (m_Energy < 0)
            RaiseSpeedLevel(0);
        CapVelocity(body, 3.0 * m_Speed + 50.0);
    } else if (kinds & kGoober) {
        withdrawUpwardBonus();
        if (solid) {
            ApplyBounceEffects(gBallSpeed.addSpeedOnGooberDestruction, x, y, nx, ny);
            LightningConnect(other, logic);
        }
    } else if (kinds & kBall) {
        // Balls just split from one another only note that they touched and skip every effect.
        if (m_BallPass) {
            m_BallPassTouched = true;
            return;
        }
        withdrawUpwardBonus();
        if (solid) {
            // Setting the cooldown to 10 keeps this ball's next bounce sounds quiet until it is
            // back at 0.
            if (m_SoundCooldown == 0) {
                PlaySound("bounce2.ogg", false);
                m_SoundCooldown = 10;
            }
            ApplyBounceEffects(0.0, x, y, nx, ny);
            ShedEnergy(1);
        }
    } else {
        withdrawUpwardBonus();
        ShedEnergy(1);
        if (solid)
            ApplyBounceEffects(0.0, x, y, nx, ny);
    }
    // The turn comes after the effects and never on a paddle, so the player's stroke keeps its
    // aim.
    if (solid && m_Astray > 0.0 && !(kinds & kPaddle))
        TurnAstray();
}

void Ball::DeferSpeedGain(double before)
{
    PhysicsBody* body = GetPhysicsBody();
    const double now = VelocityLength(body);
    // The negated test also returns when either speed is NaN.
    if (!(now > before))
        return;
    // The largest speed any contact reached in this step is kept, not their sum. For example, with
    // a before speed of 300, contacts that reach 340 and then 320 leave 340 deferred.
    m_DeferredSpeed = std::max(m_DeferredSpeed, now);
    SetVelocityLength(body, before);
}

void Ball::ApplyDeferredSpeed()
{
    const double speed = m_DeferredSpeed;
    m_DeferredSpeed = 0.0;
    PhysicsBody* body = GetPhysicsBody();
    // This can only speed the ball up, never slow it, and a held ball is left alone.
    if (speed > VelocityLength(body) && !m_Paddle.Get())
        SetVelocityLength(body, speed);
}

void Ball::TurnAstray()
{
    PhysicsBody* body = GetPhysicsBody();
    if (!body)
        return;
    // Either way, at least a fifth of the most, so every bounce changes the path.
    const double most = m_Astray;
    // With a most of 30 degrees, the turn is at least 6 degrees; the sign is decided by one random
    // bit.
    const double size = most * (0.2 + RandomDouble(0.8));
    const double angle = (MakoRand() & 1) ? size : -size;
    const Vector2D v = body->GetLinearVel();
    const double a = angle * kDegreesToRadians;
    // This is a plain rotation, so the speed is kept and only the heading changes.
    body->SetLinearVel(v.x * std::cos(a) - v.y * std::sin(a),
                       v.x * std::sin(a) + v.y * std::cos(a));
    LogAtLevel(3, "Ball: astray.  Turning its flight by %f degrees.\n", angle);
}

void Ball::DetectLoop(ArcadeStructure* other, double nx, double ny)
{
    const std::uint32_t kinds = KindsOf(other);
    const bool brick = kinds & kBrick;
    // Only bricks and walls make up a loop. Any other contact starts the count again.
    if (!brick && !(kinds & kWall)) {
        m_LoopCount = 0;
        return;
    }
    // When there is no body or the ball is not moving, +x stands in for the heading.
    Vector2D v(1.0, 0.0);
    if (const PhysicsBody* body = GetPhysicsBody()) {
        const Vector2D bv = body->GetLinearVel();
        const double l = std::sqrt(bv.x * bv.x + bv.y * bv.y);
        if (l > 0.0)
            v = Vector2D(bv.x / l, bv.y / l);
    }
    const double d = nx * v.x + ny * v.y;
    if (d < kPerpendicular && d > -kPerpendicular) {
        m_LoopCount = 0;
        return;
    }
    // A brick that is moving breaks the loop by itself, so it is not counted.
    const bool moving = brick && ((other->GetMotion() && other->GetMotion()->IsRunning()) ||
                                  (other->GetHitMotion() && other->GetHitMotion()->IsRunning()));
    if (moving) {
        m_LoopCount = 0;
        return;
    }
    // The fourth perpendicular hit in a row deflects the ball. The escalation is never lowered
    // here, so the k-th deflection draws from [-2k, 2k) degrees; for k = 3 that is up to ±6.
    if (++m_LoopCount <= 3)
        return;
    const int k = ++m_LoopEscalation;
    m_LoopCount = 0;
    m_TicksSinceLoop = 0;
    const double angle = RandomDouble(4.0 * k) - 2.0 * k;
    if (PhysicsBody* body = GetPhysicsBody()) {
        const Vector2D bv = body->GetLinearVel();
        const double a = angle * kDegreesToRadians;
        body->SetLinearVel(bv.x * std::cos(a) - bv.y * std::sin(a),
                           bv.x * std::sin(a) + bv.y * std::cos(a));
    }
    LogAtLevel(3, "Ball: Loop detected.  Deflecting angle by %f degrees.\n", angle);
}

void Ball::KickOutOfFlatPath()
{
    PhysicsBody* body = GetPhysicsBody();
    if (!body)
        return;
    const Vector2D v = body->GetLinearVel();
    // The path counts as flat when |vx/vy| is above 5, within about 11.3° of the x axis. A purely
    // horizontal path is flat, but a ball at rest is not.
    const bool flat = v.y == 0.0 ? v.x != 0.0 : std::fabs(v.x / v.y) > 5.0;
    if (!flat)
        return;
    const double kick = RandomDouble(30.0);
    // Up to 30 px/s is added to vy, away from zero, in the direction it already has. A vy of 0
    // gets a negative kick.
    body->SetLinearVel(v.x, v.y > 0.0 ? v.y + kick : v.y - kick);
}

void Ball::ApplyBounceEffects(double addSpeed, double x, double y, double nx, double ny)
{
    PhysicsBody* body = GetPhysicsBody();
    // For example, glue with glueSpeed 8 turns 400 px/s into 0.7·400−24 = 256, with 25 px/s as the
    // floor. Each glued bounce uses one charge, and the corona drops to None when no charges are
    // left.
    if (m_Corona == "Glue") {
        addSpeed -= gBallSpeed.glueSpeed;
        SetVelocityLength(body,
                          std::max(0.7 * VelocityLength(body) - 3.0 * gBallSpeed.glueSpeed, 25.0));
        EmitGlueSplash(x, y, nx, ny);
        if (--m_GlueCharges <= 0) {
            m_GlueCharges = 0;
            SetCorona("None");
        }
    }
    const char* sound = nullptr;
    if (m_Substance == "Rubber") {
        // With the defaults, rubber adds 60 px/s to the velocity at once, raises the speed level
        // by 2, and adds 4 to the target speed.
        addSpeed += gBallSpeed.rubberSpeed;
        SetVelocityLength(body, VelocityLength(body) + 15.0 * gBallSpeed.rubberSpeed);
        RaiseSpeedLevel(int(gBallSpeed.rubberEnergy));
        sound = "rubber_bounce.ogg";
    } else if (m_Substance == "Air") {
        sound = "beachball_bounce.ogg";
    } else if (m_Substance == "Lead") {
        sound = "lead_bounce.ogg";
    }
    if (sound && m_SoundCooldown == 0) {
        PlaySound(sound, false);
        m_SoundCooldown = 10;
    }
    AddSpeed(addSpeed, false);
}

void Ball::SpringBounce(double nx, double ny)
{
    // With addSpeedOnSpring at 20, the push goes along the normal and the body gains 6·20 = 120
    // px/s. The deferral of the contact that calls it decides when that gain arrives.
    AddSpeedAlong(gBallSpeed.addSpeedOnSpring * nx, gBallSpeed.addSpeedOnSpring * ny, false);
    PhysicsBody* body = GetPhysicsBody();
    SetVelocityLength(body, VelocityLength(body) + 6.0 * gBallSpeed.addSpeedOnSpring);
}
