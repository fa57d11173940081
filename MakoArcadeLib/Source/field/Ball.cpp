// Ball: state, speed and energy, size, paddle holding, count-down and split.
#include "field/Ball.h"

#include "core/AppHost.h"
#include "core/Class.h"
#include "core/DataRange.h"
#include "core/DataReport.h"
#include "core/Event.h"
#include "core/FramePeriod.h"
#include "core/Log.h"
#include "core/TimerManager.h"
#include "core/Utility.h"
#include "display/Image.h"
#include "field/Brick.h"
#include "field/FieldBounds.h"
#include "field/Paddle.h"
#include "logic/ArcadeGameLogic.h"
#include "lua/MakoLuaState.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsGeom.h"
#include "physics/PhysicsMass.h"
#include "physics/World.h"
#include "scene/BufferedIdenticalParticleEmitter.h"
#include "sound/Sound.h"
#include "widgets/Label.h"

#include <algorithm>
#include <cmath>

// Implements the arcade ball: its speed and energy bookkeeping, its size and image stepping, how a
// paddle holds and serves it, a three-beat count-down that ends by enabling its geometry,
// splitting into a copy, and keeping its centre inside the field. Level speed limits are read from
// a Lua level table, falling back to game globals, and each is held to a range declared once, in
// kLimitEntries order. Each tick, Tick measures the last move and adds per-tick speed. It then
// either pins the ball at its paddle's centre plus m_PaddleOffset, or eases the physics body's
// speed toward m_Speed and pushes the ball out of walls. Finally it steps the size and asks the
// world for enough sub-steps for the current speed. A sub-step hook registered in UpdatePhysics
// clamps the centre of every listed ball to the field between sub-steps, and reports unexpected
// put-backs to one optional static observer.
MAKO_IMPLEMENT_CLASS(Ball, "Ball", "ArcadeStructure", &Ball::RegisterProperties,
                     &InstantiateObjectOfClass<Ball>);

// The one shared set of limits: constructors seed m_Speed from its initialBallSpeed, and
// ClampSpeed and the energy methods read its other fields.
BallSpeedLimits gBallSpeed;

// Indexed by size index 0..6. Grow, Shrink, StepSize and SetSize keep every index in that range,
// so each lookup stays inside the seven entries.
const double BallRadii[7] = {4, 6, 8, 12, 16, 24, 32};

namespace {

// Category and collide bits for a free or serving ball. AttachToPaddle and UpdatePhysics set both
// to 0 for a held, inactive ball, so nothing hits it while it rides the paddle.
const unsigned kBallCategory = 1;
const unsigned kBallCollideMask = 219;
// Contacts of balls are hard, whatever the substance: a constraint-force-mixing softness
// (0.00001 for solid balls, 0.3 for air was tried) lets heavy or fast balls sink into what
// they hit and stop dead there, since the give grows with the ball's mass and shrinks with
// the sub-step.
const double kBallSoftness = 0.0;
// Used for Air balls by SetSubstance. It equals kBallSoftness, so changing substance does not
// change contact softness.
const double kAirSoftness = 0.0;
// A ball moves at most this share of its radius per sub-step of the world.
const double kTravelPerSubStep = 0.5;
// Headroom for speed a ball gains from contacts during a step.
const double kSpeedHeadroom = 1.25;
// Milliseconds between count-down beats. The timer fires three times, taking m_CountDown from 3 to
// 0.
const int kCountDownMs = 750;
// Consecutive touching ticks after which an inactive ball explodes and is killed at the end of
// Tick.
const int kStuckTicks = 30;
// m_LoopEscalation is reset only when m_TicksSinceLoop reaches exactly this count.
const int kLoopResetTicks = 900;

// A vector of length `length` along v, or along +x for a zero v.
Point<double> WithLength(const Point<double>& v, double length)
{
    // For example, v = (3, 4) and length 10 give l = 5 and the result (6, 8).
    const double l = std::sqrt(v.x * v.x + v.y * v.y);
    if (l == 0.0)
        return Point<double>(length, 0.0);
    return Point<double>(v.x * length / l, v.y * length / l);
}

double Length(const Point<double>& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The centre of an actor's geometry, else of its rectangle.
Point<double> CentreOf(const ArcadeActor* actor)
{
    // The geometry's centre is a double, while the rectangle path builds a centre from the actor's
    // position and half its size.
    if (const PhysicsGeom* geom = actor->GetGeom())
        return geom->GetCenter();
    return Point<double>(actor->GetX() + actor->GetWidth() / 2,
                         actor->GetY() + actor->GetHeight() / 2);
}

TimerManager* Timers()
{
    // Null when there is no host. Every caller checks the result before creating or killing
    // timers.
    AppHost* host = GetAppHost();
    return host ? host->GetTimerManager() : nullptr;
}

// The fastest a ball may be asked to go, pixels per second: twice the game's own top
// speed. A level's speed limits are held below it, and so is every change of speed a level
// sets (per energy level, per brick, per tick ...), so no sum of them takes a ball across
// the field in a pass.
constexpr double kFastest = Ball::kFastestSpeed / 3.0;
// The slowest a level's speeds may be: a ball held below it would hang in the field.
constexpr double kSlowest = 50.0;
// The bound on every one-off speed change a level may set (per brick, per goober, per level-up,
// per spring, upward extra): ±200.
constexpr double kMostChange = 200.0;

// One configurable limit: the field it writes, the key in a level table, the fallback key among
// the globals, and the allowed range.
struct LimitEntry
{
    double BallSpeedLimits::*limit;
    const char* key;
    const char* global;
    double low, high;
};
// LimitRanges and ReadFrom index this table in parallel with the declared ranges, so reordering
// entries here keeps them matched.
const LimitEntry kLimitEntries[] = {
    {&BallSpeedLimits::initialBallSpeed, "initalBallSpeed", "defaultInitialBallSpeed", 0, kFastest},
    {&BallSpeedLimits::minBallSpeed, "minBallSpeed", "defaultMinBallSpeed", kSlowest, kFastest},
    {&BallSpeedLimits::maxBallSpeed, "maxBallSpeed", "defaultMaxBallSpeed", kSlowest, kFastest},
    {&BallSpeedLimits::maxBallOrdinarySpeed, "maxBallOrdinarySpeed", "defaultMaxBallOrdinarySpeed",
     kSlowest, kFastest},
    {&BallSpeedLimits::addSpeedOnBrickDestruction, "addSpeedOnBrickDestruction",
     "defaultAddSpeedOnBrickDestruction", -kMostChange, kMostChange},
    {&BallSpeedLimits::addSpeedOnGooberDestruction, "addSpeedOnGooberDestruction",
     "defaultAddSpeedOnGooberDestruction", -kMostChange, kMostChange},
    {&BallSpeedLimits::addSpeedOnLevelUp, "addSpeedOnLevelUp", "defaultAddSpeedOnLevelUp",
     -kMostChange, kMostChange},
    {&BallSpeedLimits::addSpeedPerTick, "addSpeedPerTick", "defaultAddSpeedPerTick", -10, 10},
    {&BallSpeedLimits::addSpeedOnSpring, "addSpeedOnSpring", "defaultAddSpeedOnSpring",
     -kMostChange, kMostChange},
    {&BallSpeedLimits::speedPerEnergy, "ballSpeedPerEnergy", "defaultSpeedPerEnergy", 0, 100},
    {&BallSpeedLimits::extraSpeedUpwards, "ballExtraSpeedUpwards", "defaultExtraSpeedUpwards",
     -kMostChange, kMostChange},
    {&BallSpeedLimits::rubberSpeed, "rubberSpeed", "defaultRubberSpeed", 0, kMostChange},
    {&BallSpeedLimits::rubberEnergy, "rubberEnergy", "defaultRubberEnergy", 0, 16},
    {&BallSpeedLimits::glueSpeed, "glueSpeed", "defaultGlueSpeed", 0, kMostChange},
};

// Each limit's range, declared in the table of ranges (the same order as kLimitEntries).
const std::vector<const DataRange::Declared*>& LimitRanges()
{
    // Built once, on first use. Each range is declared under "level" with the entry's own key and
    // bounds.
    static const std::vector<const DataRange::Declared*> ranges = [] {
        std::vector<const DataRange::Declared*> declared;
        for (const LimitEntry& e : kLimitEntries)
            declared.push_back(&DataRange::Declare("level", e.key, e.low, e.high));
        return declared;
    }();
    return ranges;
}
// Calling LimitRanges during static initialisation declares every range before any level is read.
[[maybe_unused]] const bool kLimitsDeclared = !LimitRanges().empty();

} // namespace

// Reads each limit in table order. A number in the level table wins. Otherwise the global fallback
// key is read, with the subject "The game's defaults". If neither key holds a number, the field
// keeps its current value.
void BallSpeedLimits::ReadFrom(const LuaPlus::LuaObject& levelTable)
{
    const LuaPlus::LuaObject globals = GetGlobalLuaState()->GetGlobals();
    for (std::size_t i = 0; i < LimitRanges().size(); ++i) {
        const LimitEntry& e = kLimitEntries[i];
        const DataRange::Declared& range = *LimitRanges()[i];
        LuaPlus::LuaObject value = ReadDataKey(levelTable, e.key, LUA_TNUMBER);
        std::string subject;
        if (value.IsNil()) {
            subject = "The game's defaults";
            value = ReadDataKey(globals, e.global, LUA_TNUMBER, subject);
        }
        if (value.IsNumber())
            this->*e.limit =
                DataRange::Read(subject, subject.empty() ? e.key : e.global, value.GetNumber(),
                                range.low, range.high, this->*e.limit);
    }
}

// The level-table keys, in kLimitEntries order.
std::vector<const char*> BallSpeedLimits::LevelKeys()
{
    std::vector<const char*> keys;
    for (const LimitEntry& e : kLimitEntries)
        keys.push_back(e.key);
    return keys;
}

// ---- Construction ---------------------------------------------------------------------------

Ball::Ball() : m_Speed(gBallSpeed.initialBallSpeed)
{
    // The default ball sits wherever InitBall leaves it, with radius 8 and no paddle.
    InitBall();
}

Ball::Ball(double x, double y, double vx, double vy, bool active)
    : m_Speed(gBallSpeed.initialBallSpeed)
{
    // InitBall must run first: InsideField reads GetRadius, which depends on the circle InitBall
    // sets.
    InitBall();
    // A ball is made inside the field, wherever it was asked for.
    const Point<double> at = InsideField(x, y);
    m_Position = at;
    m_Velocity = Point<double>(vx, vy);
    PlaceCentre(at.x, at.y);
    // Copies the geometry's centre and the body's velocity, where they exist, back into m_Position
    // and m_Velocity.
    SyncFromPhysics();
    SetActive(active);
}

Ball::Ball(Paddle* paddle) : m_Speed(gBallSpeed.initialBallSpeed)
{
    InitBall();
    // Attached as inactive, so the served ball's collision bits are 0 until ReleaseFromPaddle
    // restores them. PlaceOnPaddle then seats it against the paddle's face.
    AttachToPaddle(paddle, true);
    PlaceOnPaddle();
    if (paddle)
        paddle->SetSkipNextHitCount(true);
}

Ball::~Ball()
{
    // The destructor stops the lightning loop, kills any count-down timer and labels, and drops
    // the ball from its paddle's held list, in that order.
    if (m_LightningChannel) {
        // A channel that cannot be stopped any more is no reason to stop the game.
        try {
            Sound::StopChannel(m_LightningChannel);
        } catch (const std::exception& e) {
            Log("Ball: the lightning sound could not be stopped: %s\n", e.what());
        }
    }
    if (m_CountDownTimer)
        if (TimerManager* timers = Timers())
            timers->KillTimer(m_CountDownTimer);
    KillCountDownLabels();
    if (Paddle* paddle = m_Paddle.Get())
        paddle->RemoveHeldBall(this);
}

void Ball::InitBall()
{
    // A fresh ball is free and collidable, with a radius-8 circle, which matches BallRadii[2].
    SetMovable(true);
    SetCollideBits(kBallCollideMask);
    SetCategoryBits(kBallCategory);
    SetSoftness(kBallSoftness);
    SetCircle(8.0);
    SetZOrder(8);
    CreateEmitters();
    RefreshImage();
}

void Ball::PlaceCentre(double x, double y)
{
    // The rectangle takes the rounded centre less half its size, while the geometry keeps the
    // exact centre. For example, x = 100.6 with width 16 gives left 101 - 8 = 93.
    SetPosition(int(std::lround(x)) - GetWidth() / 2, int(std::lround(y)) - GetHeight() / 2);
    if (m_Geom)
        m_Geom->SetPosition(x, y);
}

// ---- Speed and energy -----------------------------------------------------------------------

double Ball::ClampSpeed(double speed) const
{
    // The floor is applied before the cap, so if minBallSpeed exceeds the cap the cap wins. The
    // cap is maxBallOrdinarySpeed below energy 1 and maxBallSpeed from energy 1 up.
    if (speed <= gBallSpeed.minBallSpeed)
        speed = gBallSpeed.minBallSpeed;
    const double top = m_Energy < 1 ? gBallSpeed.maxBallOrdinarySpeed : gBallSpeed.maxBallSpeed;
    return std::min(speed, top);
}

void Ball::AddSpeed(double amount, bool counted)
{
    // A zero amount returns early, leaving m_Speed and m_EnergySpeed untouched.
    if (amount == 0.0)
        return;
    const double old = m_Speed;
    // m_EnergySpeed grows by the change that survives clamping, not by the amount asked for. For
    // example, m_Speed 390, cap 400 and amount 30 give m_Speed 400 and add 10.
    m_Speed = ClampSpeed(m_Speed + amount);
    if (counted)
        m_EnergySpeed += m_Speed - old;
}

void Ball::AddSpeedAlong(double vx, double vy, bool counted)
{
    const double old = m_Speed;
    // The target speed grows by the length of (vx, vy) whatever its direction, while the body's
    // and the stored velocities get the vector itself added.
    m_Speed = ClampSpeed(m_Speed + std::sqrt(vx * vx + vy * vy));
    if (PhysicsBody* body = GetPhysicsBody()) {
        const Vector2D v = body->GetLinearVel();
        body->SetLinearVel(v.x + vx, v.y + vy);
    }
    m_Velocity = Point<double>(m_Velocity.x + vx, m_Velocity.y + vy);
    if (counted)
        m_EnergySpeed += m_Speed - old;
}

void Ball::RaiseSpeedLevelBy(int n, const Point<double>* direction)
{
    // A Breakthru ball takes no energy from here: n = 0 raises nothing.
    if (m_Corona == "Breakthru")
        n = 0;
    // Whatever raises it (a brick's addEnergy from data), no ball holds more than the most
    // energy levels, so no sum of them overflows.
    n = std::clamp(n, -kMostEnergy, kMostEnergy);
    const int old = m_Energy;
    // Sets energy to n when n is higher; it does not add n. For example, old -2 and n 3 give
    // raised 3 and below 2. The two levels below zero add uncounted half speed, and the three
    // levels from 0 to 3 add 3 × speedPerEnergy counted. If n ≤ old, everything is zero and
    // nothing changes.
    const int raised = std::max(n, old);
    const int below = old < 0 ? std::min(raised - old, -old) : 0;
    m_Energy = raised;
    const double uncounted = 0.5 * gBallSpeed.speedPerEnergy * below;
    const double counted = (raised - old - below) * gBallSpeed.speedPerEnergy;
    if (!direction) {
        AddSpeed(uncounted, false);
        AddSpeed(counted, true);
        return;
    }
    // A zero direction becomes +x through WithLength.
    const Point<double> unit = WithLength(*direction, 1.0);
    if (uncounted != 0.0)
        AddSpeedAlong(unit.x * uncounted, unit.y * uncounted, false);
    if (counted != 0.0)
        AddSpeedAlong(unit.x * counted, unit.y * counted, true);
}

void Ball::RaiseSpeedLevel(int n)
{
    RaiseSpeedLevelBy(n, nullptr);
}

void Ball::RaiseSpeedLevelAlong(int n, double dx, double dy)
{
    const Point<double> direction(dx, dy);
    RaiseSpeedLevelBy(n, &direction);
}

void Ball::LowerSpeedLevel(int n)
{
    // Lowering ends any overdrive build-up that Tick adds for energy above 4.
    n = std::clamp(n, -2 * kMostEnergy, 2 * kMostEnergy);
    m_Overdrive = 0;
    const int old = m_Energy;
    m_Energy = old - n;
    // Splits the drop into levels taken from positive energy (above) and levels pushed below zero
    // (below).
    const int above = old > 0 ? std::min(n, old) : 0;
    const int below = n - above;
    // Levels below zero cost half speed each, uncounted. The counted part then brings
    // m_EnergySpeed to the speed the remaining positive energy deserves. For example, old 3, n 5
    // and speedPerEnergy 20 give energy -2, above 3 and below 2: -20 uncounted, then m_EnergySpeed
    // is set back toward 0.
    AddSpeed(-0.5 * gBallSpeed.speedPerEnergy * below, false);
    AddSpeed(std::max(m_Energy * gBallSpeed.speedPerEnergy, 0.0) - m_EnergySpeed, true);
    // The body slows at once by the same nominal loss, 20 + 60 = 80 in that example, keeping its
    // direction.
    const double loss = 0.5 * gBallSpeed.speedPerEnergy * below + above * gBallSpeed.speedPerEnergy;
    if (loss == 0.0)
        return;
    if (PhysicsBody* body = GetPhysicsBody()) {
        const Vector2D v = body->GetLinearVel();
        const Point<double> now(v.x, v.y);
        const Point<double> slower = WithLength(now, Length(now) - loss);
        body->SetLinearVel(slower.x, slower.y);
    }
}

void Ball::CapSpeedLevel(int n)
{
    // Negative energy is left alone. Positive energy drops by n but stops at zero, so energy 3
    // with n 5 becomes 0. m_Speed is not changed here.
    if (m_Energy < 0)
        return;
    m_Energy -= std::min(m_Energy, n);
}

void Ball::ShedEnergy(int n)
{
    // A Breakthru ball first sheds all its positive energy.
    if (m_Corona == "Breakthru" && m_Energy >= 0)
        LowerSpeedLevel(m_Energy);
    const int old = m_Energy;
    int target = old - n;
    // Energy is never shed so far that base strength plus energy falls below 1, so the hit
    // strength stays at least 1.
    if (m_BaseStrength + target < 1)
        target = 1 - m_BaseStrength;
    LowerSpeedLevel(m_Energy - target);
    // rest counts the levels the floor kept from being shed. For example, base 1, energy 2 and n 4
    // give target 0 and rest 2. Each such level slows the body by half of speedPerEnergy, but
    // never below m_Speed, and only while it is at or above m_Speed.
    const int rest = n + target - old;
    if (rest <= 0)
        return;
    if (PhysicsBody* body = GetPhysicsBody()) {
        const Vector2D v = body->GetLinearVel();
        const Point<double> now(v.x, v.y);
        const double length = Length(now);
        if (length >= m_Speed) {
            const double slowed =
                std::max(length - 0.5 * gBallSpeed.speedPerEnergy * rest, m_Speed);
            const Point<double> result = WithLength(now, slowed);
            body->SetLinearVel(result.x, result.y);
        }
    }
}

int Ball::GetHitStrength() const
{
    const int strength = m_BaseStrength + m_Energy;
    // An Air ball of strength 1 hits with strength 1 on about 35% of calls and 0 otherwise.
    if (m_Substance == "Air" && strength == 1)
        return RandomDouble(1.0) < 0.35 ? 1 : 0;
    return strength;
}

void Ball::UpdateDensity()
{
    // Density follows the target radius, not the current one, so it jumps at once while the radius
    // steps. For example, a Lead ball with target 16 has density 2 × 2 = 4.
    m_Density = m_TargetRadius / 8.0;
    if (m_Substance == "Lead")
        m_Density *= 2.0;
    else if (m_Substance == "Air")
        m_Density /= 4.0;
    ApplyMass();
}

void Ball::UpdateBaseStrength()
{
    // Integer division makes t zero for indexes 0 to 2. For example, a dense Lead ball at index 5
    // scores 1 + 2 + 2 = 5. Any result below 1 is raised to 1.
    int strength = m_Density < 1.0 ? 0 : 1;
    const int t = (m_SizeIndex - 1) / 2;
    strength += t;
    if (m_Substance == "Lead")
        strength += m_SizeIndex <= 2 ? 1 : t;
    m_BaseStrength = std::max(strength, 1);
}

void Ball::ApplyMass()
{
    // A ball without a body is skipped; UpdatePhysics applies the mass again once the body exists.
    if (PhysicsBody* body = GetPhysicsBody()) {
        PhysicsMass mass;
        mass.SetSphere(m_Density, GetRadius());
        body->SetMass(mass);
    }
}

// ---- Appearance and kind --------------------------------------------------------------------

void Ball::SetSubstance(const std::string& name, bool playSound)
{
    // The start sound plays only on an actual change when asked; Split copies the substance
    // silently.
    if (name != m_Substance && playSound) {
        if (name == "Rubber")
            PlaySound("rubber_start.ogg", false);
        else if (name == "Lead")
            PlaySound("lead_start.ogg", false);
        else if (name == "Air")
            PlaySound("beachball_start.ogg", false);
    }
    m_Substance = name;
    SetSoftness(name == "Air" ? kAirSoftness : kBallSoftness);
    // Density is set before base strength because UpdateBaseStrength reads m_Density.
    UpdateDensity();
    UpdateBaseStrength();
    RefreshImage();
}

void Ball::SetCorona(const std::string& name)
{
    if (name != m_Corona && name == "Breakthru")
        PlaySound("Breakthru.ogg", false);
    if (name == "Lightning") {
        // Each Lightning call stacks strength up to 3, and the loop's volume is 10 per level.
        m_LightningStrength = std::min(m_LightningStrength + 1, 3);
        // The loop restarts when there is no channel or its frequency reads 0.
        if (!m_LightningChannel || Sound::GetChannelFrequency(m_LightningChannel) == 0) {
            PlaySound("LightningStart.ogg", false);
            m_LightningChannel = PlaySound("LightningLoop.ogg", true);
        }
        if (m_LightningChannel)
            Sound::SetChannelVolume(m_LightningChannel, 10 * m_LightningStrength);
    } else {
        // Any other corona stops the loop, clears the strength and resets the animation frame.
        if (m_LightningChannel)
            Sound::StopChannel(m_LightningChannel);
        m_LightningChannel = 0;
        m_LightningStrength = 0;
        SetFrame(0);
    }
    m_Corona = name;
    if (name == "Glue")
        m_GlueCharges = 20;
    UpdateBaseStrength();
    RefreshImage();
}

void Ball::SetActive(bool active)
{
    m_Active = active;
    RefreshImage();
}

void Ball::SetRadiusNow(double radius)
{
    // The centre is taken before resizing, so the ball grows or shrinks about its centre.
    Point<double> centre = CentreOf(this);
    m_Radius = radius;
    m_ShapeWidth = m_ShapeHeight = 2.0 * radius;
    // The geometry radius is set 0.01 below the drawn radius.
    if (m_Geom)
        m_Geom->SetRadiusGradually(radius - 0.01);
    RescaleImage();
    // A held ball grown against a wall moves out of it (the walls let held balls through).
    if (Paddle* paddle = m_Paddle.Get()) {
        centre = InsideField(centre.x, centre.y);
        const Point<double> c = CentreOf(paddle);
        m_PaddleOffset = Point<double>(centre.x - c.x, centre.y - c.y);
        m_Position = centre;
        if (m_Geom)
            m_Geom->SetPosition(centre.x, centre.y);
    }
    SetPosition(int(std::lround(centre.x)) - GetWidth() / 2,
                int(std::lround(centre.y)) - GetHeight() / 2);
    ApplyMass();
}

void Ball::SetSize(double radius, double targetRadius, int sizeIndex)
{
    // An out-of-range index is logged and clamped, so the BallRadii lookups stay in bounds.
    if (sizeIndex < 0 || sizeIndex > 6) {
        Log("Ball: size index %d is outside 0..6; using %d.\n", sizeIndex,
            std::clamp(sizeIndex, 0, 6));
        sizeIndex = std::clamp(sizeIndex, 0, 6);
    }
    m_TargetRadius = targetRadius;
    m_ImageRadius = targetRadius;
    m_SizeIndex = m_ImageIndex = sizeIndex;
    // The current radius may differ from targetRadius, and StepSize closes the gap by 0.25 per
    // tick. The image and its index jump to the target at once.
    SetRadiusNow(radius);
    UpdateDensity();
    UpdateBaseStrength();
    RefreshImage();
}

void Ball::Grow()
{
    m_SizeIndex = std::min(m_SizeIndex + 1, 6);
    m_TargetRadius = BallRadii[m_SizeIndex];
    // The image moves one size ahead only when it matches the current radius. While a size change
    // is under way, StepSize advances the image instead.
    if (m_ImageRadius == GetRadius() && m_TargetRadius > m_ImageRadius && m_ImageIndex < 6) {
        m_ImageRadius = BallRadii[++m_ImageIndex];
        RefreshImage();
    }
    UpdateBaseStrength();
    UpdateDensity();
}

void Ball::Shrink()
{
    m_SizeIndex = std::max(m_SizeIndex - 1, 0);
    m_TargetRadius = BallRadii[m_SizeIndex];
    if (m_ImageRadius == GetRadius() && m_TargetRadius < m_ImageRadius && m_ImageIndex > 0) {
        m_ImageRadius = BallRadii[--m_ImageIndex];
        RefreshImage();
    }
    UpdateBaseStrength();
    UpdateDensity();
}

void Ball::StepSize()
{
    const double radius = GetRadius();
    // For example, growing from 8 to 12 takes 16 ticks at 0.25 each. The image index steps up once
    // the radius reaches the drawn image radius.
    if (radius < m_TargetRadius) {
        SetRadiusNow(std::min(radius + 0.25, m_TargetRadius));
        if (m_ImageRadius >= GetRadius() && m_ImageRadius < m_TargetRadius && m_ImageIndex < 6) {
            m_ImageRadius = BallRadii[++m_ImageIndex];
            RefreshImage();
        }
    } else if (radius > m_TargetRadius) {
        SetRadiusNow(std::max(radius - 0.25, m_TargetRadius));
        if (m_ImageRadius <= GetRadius() && m_ImageRadius > m_TargetRadius && m_ImageIndex > 0) {
            m_ImageRadius = BallRadii[--m_ImageIndex];
            RefreshImage();
        }
        if (Paddle* paddle = m_Paddle.Get()) {
            // For a held ball, the offset on the paddle's facing axis moves 0.25 toward zero, and
            // PlaceOnPaddle then re-seats the smaller ball against the paddle's face.
            double& along = paddle->IsVertical() ? m_PaddleOffset.x : m_PaddleOffset.y;
            along = along > 0 ? std::max(along - 0.25, 0.0) : std::min(along + 0.25, 0.0);
            PlaceOnPaddle();
        }
    }
}

// ---- Held by a paddle -----------------------------------------------------------------------

void Ball::AttachToPaddle(Paddle* paddle, bool inactive)
{
    // A held ball carries no motion. The direction it is served in comes from whatever velocity is
    // set before ReleaseFromPaddle.
    m_Velocity = Point<double>();
    if (PhysicsBody* body = GetPhysicsBody())
        body->SetLinearVel(0.0, 0.0);
    // The paddle is given the ball before m_Paddle points at it.
    if (paddle)
        paddle->AddHeldBall(this);
    m_Paddle.Set(paddle);
    if (paddle) {
        const Point<double> ball = CentreOf(this);
        const Point<double> centre = CentreOf(paddle);
        // The offset is taken from the current centres, so the ball keeps its place relative to
        // the paddle until PlaceOnPaddle or SetRadiusNow changes it.
        m_PaddleOffset = Point<double>(ball.x - centre.x, ball.y - centre.y);
    }
    m_Active = !inactive;
    // Clearing both bit sets takes an inactive held ball out of every collision.
    if (!m_Active) {
        SetCategoryBits(0);
        SetCollideBits(0);
    }
    RefreshImage();
}

void Ball::PlaceOnPaddle()
{
    Paddle* paddle = m_Paddle.Get();
    if (!paddle)
        return;
    const Point<double> c = CentreOf(paddle);
    // Half the paddle's height is used as the reach on both orientations. For example, for a
    // horizontal paddle at centre (200, 580), height 16 and radius 8, facing negative, the ball
    // sits at (200, 564).
    const double h2 = paddle->GetHeight() / 2.0;
    const double r = GetRadius();
    const double reach = h2 + r;
    Point<double> centre;
    if (!paddle->IsVertical())
        centre = Point<double>(c.x, paddle->FacesPositive() ? c.y + reach : c.y - reach);
    else
        centre = Point<double>(paddle->FacesPositive() ? c.x + reach : c.x - reach, c.y);
    centre = InsideField(centre.x, centre.y);
    m_Position = centre;
    PlaceCentre(centre.x, centre.y);
    m_PaddleOffset = Point<double>(centre.x - c.x, centre.y - c.y);
}

void Ball::ReleaseFromPaddle()
{
    Paddle* paddle = m_Paddle.Get();
    if (paddle) {
        paddle->RemoveHeldBall(this);
        // SetCatchCooldown(6) is set on the paddle as it lets the ball go.
        paddle->SetCatchCooldown(6);
        const Point<double> c = CentreOf(paddle);
        Point<double> at(c.x + m_PaddleOffset.x, c.y + m_PaddleOffset.y);
        // The ball is nudged 0.01 toward the paddle's centre line on the facing axis, for either
        // facing.
        const double shift = paddle->FacesPositive() ? -0.01 : 0.01;
        if (paddle->IsVertical())
            at.x += shift;
        else
            at.y += shift;
        at = InsideField(at.x, at.y);
        m_Position = at;
        if (m_Geom)
            m_Geom->SetPosition(at.x, at.y);
        PlaceCentre(at.x, at.y);
    }
    // The body's velocity is preferred. A zero direction serves the ball along +x, so
    // SetLaunchVelocity(0, -1) followed by a release at m_Speed 300 gives (0, -300).
    Point<double> direction = m_Velocity;
    if (const PhysicsBody* body = GetPhysicsBody()) {
        const Vector2D v = body->GetLinearVel();
        direction = Point<double>(v.x, v.y);
    }
    m_Velocity = WithLength(direction, m_Speed);
    if (PhysicsBody* body = GetPhysicsBody())
        body->SetLinearVel(m_Velocity.x, m_Velocity.y);
    m_Paddle.Clear();
    m_TicksSinceStrike = 0; // a serve is a stroke of the paddle
    m_StrokeOpen = true;
    // Collision bits are restored here, undoing the zeroing that AttachToPaddle and UpdatePhysics
    // apply to held balls.
    SetCategoryBits(kBallCategory);
    SetCollideBits(kBallCollideMask);
    SetActive(true);
}

Point<double> Ball::InsideField(double x, double y) const
{
    const FieldBounds field = FieldBounds::Current();
    const double r = GetRadius();
    // A field narrower than the ball, or a place that is no number, keeps the centre in
    // the field's middle.
    auto keep = [r](double v, double low, double high) {
        // For example, in a field 0..640 wide with r = 8, x = -5 becomes 8. A field 10 wide gives
        // low + r = 8 > high - r = 2, so the middle, 5, is used.
        return low + r > high - r || std::isnan(v) ? (low + high) / 2
                                                   : std::clamp(v, low + r, high - r);
    };
    return Point<double>(keep(x, field.left, field.right), keep(y, field.top, field.bottom));
}

namespace {
Ball::PutBackObserver* s_PutBackObserver = nullptr;
} // namespace

Ball::PutBackObserver* Ball::SetPutBackObserver(PutBackObserver* observer)
{
    // Returns the observer it replaces, so a caller can put the old one back. There is one
    // observer for all balls.
    PutBackObserver* replaced = s_PutBackObserver;
    s_PutBackObserver = observer;
    return replaced;
}

void Ball::KeepOutOfWalls()
{
    PhysicsBody* body = GetPhysicsBody();
    // A ball with a disabled geometry (such as during a count-down) is left where it is.
    if (!body || !m_Geom || !m_Geom->IsEnabled() || IsDead())
        return;
    const Vector2D c = body->GetPosition();
    const Point<double> in = InsideField(c.x, c.y);
    const double sink = GetRadius() / 2;
    // Each axis is corrected only when the centre sits more than half a radius past the inset
    // line. With r = 8 and the left edge at 0, a centre at 3 (5 deep) is moved and one at 5 (3
    // deep) is not.
    const bool deepX = std::fabs(in.x - c.x) > sink, deepY = std::fabs(in.y - c.y) > sink;
    if (!deepX && !deepY)
        return;
    // The observer gets the deeper axis's depth and whether a paddle pass was touched or a paddle
    // hit came within the last tick.
    if (s_PutBackObserver)
        s_PutBackObserver->OnPutBack(*this, c.x, c.y,
                                     std::max(std::fabs(in.x - c.x), std::fabs(in.y - c.y)),
                                     m_PaddlePassTouched || m_TicksSincePaddleHit <= 1);
    Vector2D v = body->GetLinearVel();
    Vector2D at = c;
    if (deepX) {
        at.x = in.x;
        // The velocity on a corrected axis keeps its size but is turned to point back into the
        // field.
        v.x = in.x > c.x ? std::fabs(v.x) : -std::fabs(v.x);
    }
    if (deepY) {
        at.y = in.y;
        v.y = in.y > c.y ? std::fabs(v.y) : -std::fabs(v.y);
    }
    body->SetPosition(at.x, at.y);
    body->SetLinearVel(v.x, v.y);
    SyncFromPhysics();
}

namespace {
std::vector<Ball*> s_LivingBalls;

// Whether another free ball of the ball's world touches it: only the push of a heap may carry
// a centre past a wall's face within a sub-step.
bool Heaped(const Ball& ball, const Vector2D& c)
{
    // Only free, living balls of the same world count. Two balls are heaped when their centres are
    // within the sum of their radii plus 1 pixel.
    for (const Ball* other : s_LivingBalls) {
        const PhysicsBody* body = other->GetPhysicsBody();
        if (other == &ball || !body || other->GetWorld() != ball.GetWorld() || other->IsDead() ||
            other->GetPaddle())
            continue;
        const Vector2D o = body->GetPosition();
        if (std::hypot(o.x - c.x, o.y - c.y) <= ball.GetRadius() + other->GetRadius() + 1.0)
            return true;
    }
    return false;
}
} // namespace

Ball::Listed::Listed(Ball* listed) : ball(listed)
{
    // Each Listed adds its ball to the list the sub-step hook walks, and removes it when
    // destroyed.
    s_LivingBalls.push_back(ball);
}

Ball::Listed::~Listed()
{
    s_LivingBalls.erase(std::find(s_LivingBalls.begin(), s_LivingBalls.end(), ball));
}

// The hook's user data is ignored. The field is read once and applied to every listed ball in this
// world.
void Ball::HoldCentresInsideField(World& world, void*, bool integrated)
{
    const FieldBounds field = FieldBounds::Current();
    for (Ball* ball : s_LivingBalls)
        if (ball->GetWorld() == &world)
            ball->HoldCentreInside(field, integrated);
}

void Ball::HoldCentreInside(const FieldBounds& field, bool integrated)
{
    // Held, dead or geometry-disabled balls are skipped.
    PhysicsBody* body = GetPhysicsBody();
    if (!body || !m_Geom || !m_Geom->IsEnabled() || IsDead() || m_Paddle.Get())
        return;
    const Vector2D c = body->GetPosition();
    // A place that is no number, or a field turned inside out, is the tick's to mend.
    auto hold = [](double v, double low, double high) {
        // Unlike InsideField, this clamps the centre to the field edges themselves, without a
        // radius inset, so it acts only once a centre has passed a wall's face. NaN or an inverted
        // field is left for Tick to handle.
        return low <= high && !std::isnan(v) ? std::clamp(v, low, high) : v;
    };
    const double x = hold(c.x, field.left, field.right), y = hold(c.y, field.top, field.bottom);
    if (x == c.x && y == c.y)
        return;
    // Only a push may carry a centre past the face within a sub-step (a heap of balls, or a
    // body the ball met in this pass): a ball held there with nothing pressing it, or before
    // any integration, is a fault the observer hears of, as from KeepOutOfWalls.
    if (s_PutBackObserver && (!integrated || (!m_PressedThisTick && !Heaped(*this, c)))) {
        const Point<double> in = InsideField(c.x, c.y);
        s_PutBackObserver->OnPutBack(*this, c.x, c.y,
                                     std::max(std::fabs(in.x - c.x), std::fabs(in.y - c.y)),
                                     m_PaddlePassTouched || m_TicksSincePaddleHit <= 1);
    }
    Vector2D v = body->GetLinearVel();
    // Outward velocity components are zeroed, not reflected. For example, a centre at x -2 moving
    // at vx -50 is set to x 0 with vx 0.
    if ((x - c.x) * v.x < 0)
        v.x = 0;
    if ((y - c.y) * v.y < 0)
        v.y = 0;
    body->SetPosition(x, y);
    body->SetLinearVel(v.x, v.y);
}

// ---- Count-down -----------------------------------------------------------------------------

void Ball::KillCountDownLabels()
{
    // A copy is walked because Remove changes the group during the loop.
    const std::list<Actor*> labels = m_CountDownLabels.GetMembers();
    for (Actor* label : labels) {
        m_CountDownLabels.Remove(label);
        label->Kill();
    }
}

void Ball::PlaceCountDownLabel()
{
    for (Actor* label : m_CountDownLabels.GetMembers()) {
        const Point<double> c = CentreOf(this);
        // Each label is centred over the ball, with its bottom at the ball's top.
        const int top = int(std::lround(c.y - GetRadius()));
        label->SetPosition(int(std::lround(c.x)) - label->GetWidth() / 2, top - label->GetHeight());
    }
}

void Ball::StartCountDown()
{
    TimerManager* timers = Timers();
    // A new count-down replaces any running one: the old timer and labels go first.
    if (m_CountDownTimer && timers)
        timers->KillTimer(m_CountDownTimer);
    m_CountDownTimer = 0;
    KillCountDownLabels();
    // The timer repeats three times, 750 ms apart. Without a timer manager, the count stays at 3
    // and never runs down.
    if (timers)
        m_CountDownTimer = timers->CreateTimer(this, kCountDownMs, 3, TIMER_LIMITED_TO_FRAMERATE);
    m_CountDown = 3;
    // The label is shown by the controller (or, without one, by the ball's parent).
    if (gLogic || GetParent()) {
        Label* label = Label::CreateFromResource("CountDownFont", std::to_string(m_CountDown));
        label->SetZOrder(5);
        m_CountDownLabels.Add(label);
        PlaceCountDownLabel();
        if (gLogic)
            gLogic->AddActor(label);
        else
            GetParent()->AddChild(label, "");
    }
    PlaySound("Beep01.ogg", false);
}

bool Ball::OnTimer(const Event& event)
{
    // Other timers' events are returned as unhandled.
    if (m_CountDownTimer == 0 || std::uint32_t(EventData1Int(event)) != m_CountDownTimer)
        return false;
    --m_CountDown;
    if (m_CountDown <= 0) {
        KillCountDownLabels();
        // At zero the geometry is enabled, and the body's velocity is cut to length 1 in its
        // current direction. RegulateSpeed then adds 5 per tick, so reaching m_Speed 300 takes
        // about 60 ticks.
        if (m_Geom)
            m_Geom->Enable();
        if (PhysicsBody* body = GetPhysicsBody()) {
            const Vector2D v = body->GetLinearVel();
            const Point<double> unit = WithLength(Point<double>(v.x, v.y), 1.0);
            body->SetLinearVel(unit.x, unit.y);
        }
        m_CountDownTimer = 0;
        return true;
    }
    // Beats 2 and 1 each have their own beep; StartCountDown plays the first one.
    if (m_CountDown == 2)
        PlaySound("Beep03.ogg", false);
    else if (m_CountDown == 1)
        PlaySound("Beep24.ogg", false);
    for (Actor* label : m_CountDownLabels.GetMembers())
        static_cast<Label*>(label)->SetText(std::to_string(m_CountDown), true);
    PlaceCountDownLabel();
    return true;
}

// ---- Split and break-up ---------------------------------------------------------------------

Ball* Ball::Split()
{
    Ball* ball;
    if (Paddle* paddle = m_Paddle.Get()) {
        // A held ball's copy is held on the same paddle. A free ball's copy starts at the same
        // centre, with the same velocity and active flag.
        ball = new Ball(paddle);
    } else {
        const Point<double> c = CentreOf(this);
        Point<double> v = m_Velocity;
        if (const PhysicsBody* body = GetPhysicsBody()) {
            const Vector2D bv = body->GetLinearVel();
            v = Point<double>(bv.x, bv.y);
        }
        ball = new Ball(c.x, c.y, v.x, v.y, m_Active);
    }
    // The copy starts at initialBallSpeed, so only the difference is added, uncounted and clamped
    // by the copy.
    ball->AddSpeed(m_Speed - gBallSpeed.initialBallSpeed, false);
    ball->SetSubstance(m_Substance, false);
    if (m_Corona != "None") {
        // Lightning stacks per call: the copy gets this ball's strength.
        for (int i = 0; i < std::max(1, m_LightningStrength); ++i)
            ball->SetCorona(m_Corona);
        ball->m_GlueCharges = m_GlueCharges;
    }
    ball->SetSize(GetRadius(), m_TargetRadius, m_SizeIndex);
    // The image fields are copied after SetSize so a copy made mid-change shows the same image.
    ball->m_ImageRadius = m_ImageRadius;
    ball->m_ImageIndex = m_ImageIndex;
    ball->RefreshImage();
    // Energy and counted speed are copied as values, so no speed is added for them.
    ball->m_Energy = m_Energy;
    ball->m_EnergySpeed = m_EnergySpeed;
    // The copy is returned without being added to any world or controller here.
    return ball;
}

// ---- Actor and structure --------------------------------------------------------------------

void Ball::Tick()
{
    // 1. Movement of the last tick, and the motion blur it asks for.
    if (m_Geom) {
        const Point<double> c = m_Geom->GetCenter();
        // The move is the geometry's centre less m_Position, which was recorded at the last sync.
        m_MoveDelta = Point<double>(c.x - m_Position.x, c.y - m_Position.y);
    }
    m_BlurIndex = 0;
    UpdateBlurCount();

    Paddle* paddle = m_Paddle.Get();
    // 2. Free, active balls gather speed.
    if (m_Active && !paddle) {
        AddSpeed(gBallSpeed.addSpeedPerTick, false);
        if (m_Energy > 4) {
            // Above energy 4, the overdrive grows by 1 every tick and is added as counted speed
            // (+1, then +2, then +3 …) until LowerSpeedLevel resets it.
            m_Overdrive += 1;
            AddSpeed(m_Overdrive, true);
        }
    }
    // 3. Follow the paddle, or steer the body's speed towards the target speed.
    if (paddle) {
        // The paddle is synced first so its centre is current before the ball follows it.
        paddle->SyncFromPhysics();
        PhysicsBody* body = GetPhysicsBody();
        if (body)
            body->SetLinearVel(0.0, 0.0);
        const Point<double> c = CentreOf(paddle);
        const Point<double> at = InsideField(c.x + m_PaddleOffset.x, c.y + m_PaddleOffset.y);
        if (m_Geom)
            m_Geom->SetPosition(at.x, at.y);
        else
            PlaceCentre(at.x, at.y);
        SyncFromPhysics();
    } else {
        // On a free ball, deferred speed is applied before regulation, and walls are checked last.
        ApplyDeferredSpeed();
        RegulateSpeed();
        KeepOutOfWalls();
    }
    // 4. The count-down label rides above the ball.
    PlaceCountDownLabel();
    // 5. Gradual size change.
    StepSize();
    // 6. Lightning animation.
    if (m_Corona == "Lightning" && m_Image && m_Image->GetNumFrames() > 1)
        SetFrame((GetFrame() + 1) % m_Image->GetNumFrames());
    // 7.
    SyncFromPhysics();
    // The ball is synced before the base tick, and sub-steps are requested for the velocity that
    // results.
    ArcadeStructure::Tick();
    RequestSubSteps();
    // 8. Bookkeeping.
    m_PaddlePass = m_PaddlePass && m_PaddlePassTouched;
    m_PaddlePassTouched = false;
    ++m_TicksSincePaddleHit;
    // Time on a paddle is not time adrift.
    m_TicksSinceStrike = m_Paddle.Get() ? 0 : m_TicksSinceStrike + 1;
    m_BallPass = m_BallPass && m_BallPassTouched;
    m_BallPassTouched = false;
    // The equality is tested right after the increment, so the reset happens once, at exactly 900
    // ticks.
    if (++m_TicksSinceLoop == kLoopResetTicks)
        m_LoopEscalation = 0;
    if (m_SoundCooldown > 0)
        --m_SoundCooldown;
    // 9. An inactive ball stuck against something for too long breaks up.
    if (m_TouchedThisTick) {
        // m_TouchTicks counts consecutive touching ticks, and any tick without a touch restarts it
        // from zero.
        ++m_TouchTicks;
        m_TouchedThisTick = false;
        m_PressedThisTick = false;
    } else {
        m_TouchTicks = 0;
    }
    if (m_TouchTicks >= kStuckTicks && !m_Active && !IsDead()) {
        Explode(gLogic);
        Kill();
    }
}

void Ball::RequestSubSteps()
{
    World* world = GetWorld();
    const PhysicsBody* body = GetPhysicsBody();
    if (!world || !body || GetRadius() <= 0.0)
        return;
    // For example, with speed 600 px/s and a frame period of 1/60 s: 600 × 1.25 / 60 = 12.5. Each
    // sub-step allows 0.5 × 8 = 4, so ceil(3.125) = 4 sub-steps.
    const double speed = body->GetLinearVel().Length();
    const double travel = speed * kSpeedHeadroom * FRAME_PERIOD_SECONDS;
    world->RequestSubSteps(ClampToInt(std::ceil(travel / (kTravelPerSubStep * GetRadius()))));
}

void Ball::RegulateSpeed()
{
    PhysicsBody* body = GetPhysicsBody();
    if (!body || !m_Geom || !m_Geom->IsEnabled())
        return;
    const Vector2D velocity = body->GetLinearVel();
    const Point<double> now(velocity.x, velocity.y);
    double v = Length(now);
    // The speed moves 5 per tick toward m_Speed. A ball far above m_Speed also loses 25 more and
    // is capped at 3 × m_Speed + 50. For example, with m_Speed 200, v 600 goes to 595 and then to
    // 570.
    if (v <= m_Speed)
        v = std::min(v + 5.0, m_Speed);
    else
        v = std::max(v - 5.0, m_Speed);
    if (v > 2.0 * m_Speed + 50.0)
        v = std::min(v - 25.0, 3.0 * m_Speed + 50.0);
    // The direction is kept, and a zero velocity becomes +x.
    const Point<double> result = WithLength(now, v);
    body->SetLinearVel(result.x, result.y);
}

void Ball::UpdatePhysics(World* world)
{
    ArcadeStructure::UpdatePhysics(world);
    if (world)
        world->AddSubStepHook(&Ball::HoldCentresInsideField, nullptr);
    // Collision bits follow the held and active state, as AttachToPaddle and ReleaseFromPaddle set
    // them.
    if (!m_Paddle.Get() || m_Active) {
        SetCategoryBits(kBallCategory);
        SetCollideBits(kBallCollideMask);
    } else {
        SetCategoryBits(0);
        SetCollideBits(0);
    }
    ApplyMass();
    if (m_Geom) {
        // The recorded centre, unless the actor was moved elsewhere since it was recorded.
        const int cx = GetX() + GetWidth() / 2, cy = GetY() + GetHeight() / 2;
        // The geometry is moved to m_Position only when the rounded centre still matches the
        // rectangle.
        if (int(std::lround(m_Position.x)) == cx && int(std::lround(m_Position.y)) == cy)
            m_Geom->SetPosition(m_Position.x, m_Position.y);
        m_Geom->SetBounciness(PhysicsGeom::BounceAlways);
    }
    SetBounciness(PhysicsGeom::BounceAlways);
    if (PhysicsBody* body = GetPhysicsBody()) {
        // The body gets kFastestSpeed as its top speed and the stored velocity, so a velocity set
        // before the body existed takes effect now.
        body->SetTopSpeed(kFastestSpeed);
        body->SetLinearVel(m_Velocity.x, m_Velocity.y);
    }
    SyncFromPhysics();
    StartEmitters();
    RequestSubSteps();
}

void Ball::SetLaunchVelocity(double vx, double vy)
{
    // Stored as well, so UpdatePhysics applies it if the body does not exist yet.
    m_Velocity = Point<double>(vx, vy);
    if (PhysicsBody* body = GetPhysicsBody())
        body->SetLinearVel(vx, vy);
}

void Ball::SyncFromPhysics()
{
    ArcadeStructure::SyncFromPhysics();
    // m_Position and m_Velocity mirror the geometry and the body. They serve as the fallback where
    // a body or geometry is absent.
    if (m_Geom)
        m_Position = m_Geom->GetCenter();
    if (const PhysicsBody* body = GetPhysicsBody()) {
        const Vector2D v = body->GetLinearVel();
        m_Velocity = Point<double>(v.x, v.y);
    }
}

void Ball::Explode(ArcadeGameLogic* logic)
{
    // The explosion goes to the given controller, else to gLogic; with neither it does nothing.
    ArcadeGameLogic* controller = logic ? logic : gLogic;
    if (!controller)
        return;
    Point<double> velocity = m_Velocity;
    if (const PhysicsBody* body = GetPhysicsBody()) {
        const Vector2D v = body->GetLinearVel();
        velocity = Point<double>(v.x, v.y);
    }
    // One particle per 40 square pixels, with at least 10. For example, a 32 × 32 ball gives 1024
    // / 40 = 25.
    const int count = std::max(10, GetWidth() * GetHeight() / 40);
    BufferedIdenticalParticleEmitter* emitter = Brick::CreateExplosionEmitter(
        "BrickExplosionEmitter1", this, GetScaledImage(), velocity.x, velocity.y, count);
    if (!emitter)
        return;
    controller->AddEmitter(emitter);
    emitter->Start();
}
