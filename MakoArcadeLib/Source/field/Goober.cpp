/*
 * Goober is a movable field structure that wanders under a random walk, gravity and an x-only pull
 * toward the nearest live paddle, and wears down as it is hit until it is destroyed. UpdatePhysics
 * gives its body a mass, a place and a velocity and starts its lifetime sounds. Each Tick reads
 * the body's velocity back, caps it, adds the frame's acceleration and sets the rotation from the
 * geometry. AcceptsCollision decides what passes through it, while HandleCollision and
 * TakeDamageCallback raise its damage through SetDamage, which calls Destroy when the damage
 * reaches the strength. m_HitThisTick is cleared at the start of each Tick, so together these
 * paths apply at most one ball hit and one callback hit per tick.
 */
#include "field/Goober.h"

#include "core/Class.h"
#include "core/ClassManager.h"
#include "core/Exception.h"
#include "core/ObjectBoundary.h"
#include "core/ObjectDescription.h"
#include "core/Utility.h"
#include "display/Image.h"
#include "display/ImageEffects.h"
#include "field/Ball.h"
#include "field/Brick.h"
#include "field/Explosion.h"
#include "field/FieldBounds.h"
#include "field/FlashPicture.h"
#include "field/FlyingText.h"
#include "field/Paddle.h"
#include "field/Powerup.h"
#include "field/Wall.h"
#include "geometry/Color.h"
#include "geometry/RectAlignment.h"
#include "logic/ArcadeGameLogic.h"
#include "lua/MakoLuaState.h"
#include "physics/CollisionCategory.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsGeom.h"
#include "physics/PhysicsMass.h"
#include "scene/BufferedIdenticalParticleEmitter.h"
#include "sound/Sound.h"

#include <algorithm>
#include <cmath>
#include <memory>

MAKO_IMPLEMENT_CLASS(Goober, "Goober", "ArcadeStructure", &Goober::RegisterProperties,
                     &InstantiateObjectOfClass<Goober>);

namespace {

// Brick, Goober, Paddle, Shield, Wall and LaserBeam: no balls and no power-ups.
constexpr unsigned kGooberCollideBits = 474;
constexpr double kDegreesPerRadian = 57.29577951308232;
// The burst of pieces: one per 40 square pixels of the goober.
constexpr int kPixelsPerPiece = 40;

// The caller must pass a non-null structure; both collision handlers test for null before calling
// this.
const std::string& OtherClassName(const ArcadeStructure* other)
{
    return other->GetClass()->GetName();
}

// The geometry's centre, or without a geometry the centre of the box: x 100 and width 30 give 115.
Point<double> GeomPosition(const ArcadeStructure* structure)
{
    const PhysicsGeom* geom = structure->GetGeom();
    if (!geom)
        return Point<double>(structure->GetX() + structure->GetWidth() / 2.0,
                             structure->GetY() + structure->GetHeight() / 2.0);
    const auto p = geom->GetPosition();
    return Point<double>(p[0], p[1]);
}

} // namespace

Goober::Goober()
{
    // Starts as an empty table rather than nil, so CreatePowerups makes nothing until power-ups
    // are set.
    m_Powerups.AssignNewTable(GetGlobalLuaState());
    SetMovable(true);
    SetCollideBits(kGooberCollideBits);
    SetCategoryBits(COLLISION_GOOBER);
    SetBounciness(PhysicsGeom::BounceDont);
    m_PreventRotation = true;
    SetImmobileCollisions(false);
    UpdateGeometry();
}

Goober::~Goober()
{
    // A zero channel means no sound is playing on it.
    if (m_LifetimeChannel)
        Sound::StopChannel(m_LifetimeChannel);
    if (m_LifetimeChannel2)
        Sound::StopChannel(m_LifetimeChannel2);
}

// The label shown on the paddle after a theft; a kind not in the table gets "", which Steal still
// passes to ShowLabel.
std::string Goober::StolenMessage(const std::string& className)
{
    static const std::pair<const char*, const char*> kMessages[] = {
        {"BlingDiamond", "Stole Diamond!"},
        {"BlingRuby", "Stole Ruby!"},
        {"BlingEmerald", "Stole Emerald!"},
        {"BlingCoin", "Stole gold coin!"},
        {"GoldBrickPowerup", "Stole falling gold brick!"},
    };
    for (const auto& entry : kMessages)
        if (className == entry.first)
            return entry.second;
    return "";
}

// ---- Physics -------------------------------------------------------------------------------

void Goober::UpdatePhysics(World* world)
{
    ArcadeStructure::UpdatePhysics(world);
    if (PhysicsBody* body = GetPhysicsBody()) {
        PhysicsMass mass;
        // A sphere of mass 10 whose radius is half the height less one, but never under 1: height
        // 20 gives 9, and height 2 gives 1.
        mass.SetSphere(10.0, std::max(GetHeight() / 2.0 - 1.0, 1.0));
        body->SetMass(mass);
        body->SetPosition(GetX() + GetWidth() / 2.0, GetY() + GetHeight() / 2.0);
        body->SetLinearVel(m_Velocity.x, m_Velocity.y);
    }
    // The channel test keeps a repeated UpdatePhysics from starting a second copy of a sound that
    // is already playing.
    if (!m_LifetimeSound.empty() && !m_LifetimeChannel)
        m_LifetimeChannel = PlaySound(m_LifetimeSound, m_LifetimeSoundLoop);
    if (!m_LifetimeSound2.empty() && !m_LifetimeChannel2)
        m_LifetimeChannel2 = PlaySound(m_LifetimeSound2, m_LifetimeSound2Loop);
}

void Goober::SyncFromPhysics()
{
    ArcadeActor::SyncFromPhysics();
    if (const PhysicsBody* body = GetPhysicsBody()) {
        const Vector2D v = body->GetLinearVel();
        // Stored so that Tick's speed cap works on the velocity the physics step produced.
        m_Velocity = Point<float>(float(v.x), float(v.y));
    }
}

// Returns a pull on x only, of size m_SeekPaddle toward the paddle: with seek 5, a paddle at x 300
// and the goober at 200, pull.x is 5. It returns zero when either seek value is zero, and a paddle
// 100000 px or more away is never chosen.
Point<double> Goober::HomingPull()
{
    Point<double> pull(0.0, 0.0);
    if (m_SeekPaddle == 0.0f || m_SeekDistance == 0.0f)
        return pull;
    ArcadeGameLogic* logic = gLogic;
    const Point<double> at = GeomPosition(this);
    const Paddle* nearest = nullptr;
    Point<double> target;
    double best = 100000.0;
    if (logic) {
        for (const Paddle* paddle : logic->GetPaddles()) {
            if (!paddle || paddle->IsDead())
                continue;
            const Point<double> p = GeomPosition(paddle);
            const double d = std::hypot(p.x - at.x, p.y - at.y);
            // Only a strictly nearer paddle replaces the choice: the first of equals wins.
            if (d < best) {
                best = d;
                nearest = paddle;
                target = p;
            }
        }
    }
    const bool found = nearest && (target.x != at.x || target.y != at.y);
    // A negative seek distance seeks at any range, but only when the paddle is not at the exact
    // same point. A positive distance seeks within that range; a paddle at the same point then
    // gives no pull but still blinks.
    const bool seek = (found && m_SeekDistance < 0.0f) || (nearest && best <= m_SeekDistance);
    if (seek) {
        const double dx = target.x - at.x;
        if (dx != 0.0)
            pull.x = dx > 0.0 ? m_SeekPaddle : -m_SeekPaddle;
        // While seeking, the frame toggles between 0 and 1 once every kBlinkTicks + 1 ticks. When
        // not seeking, frame 1 is held and the countdown is cleared, so the next seek toggles at
        // once.
        if (m_HomingBlink) {
            if (m_BlinkCountdown == 0) {
                SetFrame(GetFrame() == 0 ? 1 : 0);
                m_BlinkCountdown = kBlinkTicks;
            } else {
                --m_BlinkCountdown;
            }
        }
    } else if (m_HomingBlink) {
        SetFrame(1);
        m_BlinkCountdown = 0;
    }
    return pull;
}

void Goober::Tick()
{
    // Must come first, so that m_Velocity is the body's current velocity before it is capped and
    // written back.
    SyncFromPhysics();
    if (m_StealCooldown > 0)
        --m_StealCooldown;
    m_HitThisTick = false;

    // The frame's acceleration: random walk, gravity and homing. The x draw comes first.
    const double ax = RandomDouble(2.0 * m_RandomWalk) - m_RandomWalk;
    const double ay = RandomDouble(2.0 * m_RandomWalk) - m_RandomWalk;
    Point<double> push(ax + m_Gravity.x, ay + m_Gravity.y);
    const Point<double> pull = HomingPull();
    push.x += pull.x;
    push.y += pull.y;

    // Scales the velocity while keeping its direction: with a limit of 100, (120, 160) has speed
    // 200, so k is 0.5 and the result is (60, 80). A limit of zero or below turns the cap off.
    if (m_SpeedLimit > 0.0f) {
        const double speed = std::hypot(m_Velocity.x, m_Velocity.y);
        if (speed > m_SpeedLimit) {
            const double k = m_SpeedLimit / speed;
            m_Velocity = Point<float>(float(m_Velocity.x * k), float(m_Velocity.y * k));
        }
    }
    if (PhysicsBody* body = GetPhysicsBody()) {
        // The capped velocity is written before the acceleration is added, so the push acts on top
        // of the cap.
        body->SetLinearVel(m_Velocity.x, m_Velocity.y);
        body->AddAcceleration(push.x, push.y);
    }

    ArcadeStructure::Tick();

    if (Actor* flash = m_Flash.Get()) {
        // The test reads the countdown before it is decremented, so the flash survives kFlashTicks
        // ticks and is killed on the next. Clearing the link lets Flash make a new one.
        if (m_FlashCountdown-- <= 0) {
            flash->Kill();
            m_Flash.Clear();
        }
    }

    if (const PhysicsGeom* geom = GetGeom()) {
        const dReal* r = geom->GetRotation();
        // Rows of 4: for a body held to the plane, the cosine and the negated sine of its
        // turn.
        const double c = std::clamp(double(r[1 * 4 + 1] + r[1 * 4 + 2]), -1.0, 1.0);
        const double s = r[0 * 4 + 1] + r[0 * 4 + 2];
        double angle = std::acos(c);
        // acos alone gives only 0 to pi; the sine's sign picks the other half, so the whole turn
        // is recovered.
        if (s < 0.0)
            angle = 2.0 * 3.141592653589793 - angle;
        Actor::SetRotation(angle * kDegreesPerRadian, Center, false);
    }

    if (m_LifetimeChannel)
        PanChannel(m_LifetimeChannel);
    if (m_LifetimeChannel2)
        PanChannel(m_LifetimeChannel2);
}

// ---- Collisions ----------------------------------------------------------------------------

bool Goober::AcceptsCollision(CollisionOwner* otherOwner, double, double)
{
    // True lets the other pass through; anything that is not a structure is stopped.
    ArcadeStructure* other = dynamic_cast<ArcadeStructure*>(otherOwner);
    if (!other)
        return false;
    const std::string& name = OtherClassName(other);
    if (Ball* ball = dynamic_cast<Ball*>(other)) {
        if (m_NoBlockBall || ball->GetPaddle())
            return true;
        // An indestructible goober stops every ball, except one held by a paddle or when
        // m_NoBlockBall is set.
        if (m_Strength == -1)
            return false;
        if (ball->GetCorona() == "Breakthru")
            return true;
        // A ball that will destroy the goober is not stopped by it.
        return ball->GetHitStrength() > m_Strength - m_Damage;
    }
    if (name == "Collider" || name == "LaserBeam")
        return true;
    if (Brick* brick = dynamic_cast<Brick*>(other))
        return m_PassThruBricks || brick->IsGlass();
    if (name == "Shield")
        return m_PassThruShields;
    return false;
}

void Goober::HandleCollision(ArcadeGameLogic* logic, ArcadeStructure* other, double x, double y,
                             double nx, double ny, double depth, bool solid)
{
    if (IsDead() || !other)
        return;
    ArcadeStructure::HandleCollision(logic, other, x, y, nx, ny, depth, solid);
    // The base handling may already have killed the goober.
    if (IsDead())
        return;
    const std::string& name = OtherClassName(other);
    if (Ball* ball = dynamic_cast<Ball*>(other)) {
        if (m_NoBlockBall || ball->GetPaddle() || !ball->IsActive())
            return;
        Flash();
        PlaySound("lead_bounce.ogg", false);
        if (m_Strength == -1) {
            // An indestructible goober takes no damage and only drains 2 from the ball.
            ball->ShedEnergy(2);
        } else if (!m_HitThisTick) {
            const int remaining = m_Strength - m_Damage;
            m_HitThisTick = true;
            // The ball sheds only what the goober had left: with strength 5, damage 3 and a hit of
            // 4, the ball sheds 2 and the damage reaches 5, which destroys the goober.
            const int amount = std::min(remaining, ball->GetHitStrength());
            ball->ShedEnergy(amount);
            SetDamage(m_Damage + amount, other, logic, x, y);
        }
    } else if (name == "Explosion" || name == "Spark") {
        // The sum is capped at the strength, because SetDamage destroys the goober only on exact
        // equality.
        if (m_Strength != -1)
            SetDamage(std::min(m_Strength, m_Damage + other->GetStrikeDamage(x, y)), other, logic,
                      x, y);
    } else if (Paddle* paddle = dynamic_cast<Paddle*>(other)) {
        if (m_StealLoot && m_StealCooldown == 0)
            Steal(paddle, logic);
        if (m_DestroyOnPaddle)
            Destroy(other, logic, x, y);
    } else if (name == "LaserBeam") {
        if (m_Strength != -1)
            SetDamage(std::min(m_Strength, m_Damage + 1), other, logic, x, y);
    } else if (name == "Shield") {
        if (m_DestroyOnShield)
            Destroy(other, logic, x, y);
        else if (m_Strength != -1)
            SetDamage(m_Damage + 1, other, logic, x, y);
    }
    // Checked whatever the earlier branches did: any wall contact asks the controller, or gLogic
    // without one, whether the level has ended.
    if (Wall* wall = dynamic_cast<Wall*>(other)) {
        // A dangerous wall (the lava) swallows the goober: no score, no burst.
        if (wall->IsDangerous() && !IsDead())
            Kill();
        if (ArcadeGameLogic* running = logic ? logic : gLogic)
            running->CheckForLevelEnd(x, y);
    }
}

void Goober::Steal(Paddle* paddle, ArcadeGameLogic* logic)
{
    // The cooldown is set even when nothing is taken, so a paddle with no loot is not tried again
    // on every tick.
    m_StealCooldown = kStealCooldown;
    const std::string stolen = paddle->TakeRandomPhrase();
    if (stolen.empty())
        return;
    // A kind its data cannot make is named by CreateOfKind; what it took costs nothing.
    const std::unique_ptr<Powerup> loot(Powerup::CreateOfKind(stolen));
    // The loot object is made only to read its score and is freed when this scope ends.
    const int lost = loot ? -loot->GetScore() : 0;
    ArcadeGameLogic* running = logic ? logic : gLogic;
    if (running) {
        // The negative amount floats up from the paddle's centre.
        running->AddFlyingText(new FlyingText(FormatWithThousandsSeparators(lost), kTheftTextTicks,
                                              paddle->GetX() + paddle->GetWidth() / 2.0,
                                              paddle->GetY() + paddle->GetHeight() / 2.0, 2.0,
                                              -20.0));
        // The player pays for the loot even below zero: the score may become negative, and
        // the records that keep it accept negative scores.
        running->AddScore(lost);
    }
    paddle->ShowLabel(StolenMessage(stolen), kStolenLabelMs);
}

void Goober::TakeDamageCallback(ArcadeGameLogic* logic, ArcadeStructure* other, double, double,
                                double, double, double, void* self)
{
    // self is the goober given as context when the callback was registered.
    MAKO_ASSERT(self);
    Goober* goober = static_cast<Goober*>(self);
    if (goober->IsDead() || goober->m_HitThisTick || !other)
        return;
    if (!goober->BehaviourMatches(TAKE_DAMAGE_ON_COLLISION, *other))
        return;
    goober->Flash();
    // A goober with strength 0 or -1, or one already at full damage, only flashes. Otherwise it
    // gains one damage, placed at the other object's position.
    if (goober->m_Strength >= 1 && goober->m_Damage < goober->m_Strength) {
        const Point<double> at = GeomPosition(other);
        goober->m_HitThisTick = true;
        goober->SetDamage(goober->m_Damage + 1, other, logic, at.x, at.y);
    }
}

// ---- Damage and destruction ----------------------------------------------------------------

void Goober::SetDamage(int damage, ArcadeStructure* other, ArcadeGameLogic* logic, double x,
                       double y)
{
    m_Damage = damage;
    if (m_DamageFrames) {
        const Image* image = GetImage();
        const int n = image ? image->GetNumFrames() : 0;
        int frame = 0;
        // Frames 1 to n-1 are spread over damage 1 to strength-1, and frame 0 is used otherwise.
        // With 4 frames and strength 5, damage 1, 2, 3 and 4 give frames 1, 1, 2 and 3.
        if (n > 1 && damage >= 1 && damage < m_Strength)
            frame =
                m_Strength > 1 ? std::min(n - 1, (n - 1) * (damage - 1) / (m_Strength - 1) + 1) : 0;
        SetFrame(frame);
    }
    if (m_Damage == m_Strength && !IsDead())
        Destroy(other, logic, x, y);
}

void Goober::Destroy(ArcadeStructure* other, ArcadeGameLogic* logic, double, double)
{
    // A dead goober never scores or releases its power-ups a second time.
    if (IsDead())
        return;
    ArcadeGameLogic* running = logic ? logic : gLogic;
    const Point<double> at = GeomPosition(this);
    // Released while the goober is still alive and in place.
    ReleasePowerups(other, running);

    int score = m_GooberScore;
    if (dynamic_cast<Paddle*>(other)) {
        LuaPlus::LuaObject half;
        RetrieveProperty(half, "halfPaddle");
        // When a paddle destroys it and "halfPaddle" is true, the score is halved with integer
        // division: 151 gives 75.
        if (half.IsBoolean() && half.GetBoolean())
            score /= 2;
    }
    if (m_ShowScore && running) {
        FlyingText* text = new FlyingText(FormatWithThousandsSeparators(score), kScoreTextTicks,
                                          at.x, at.y, 2.0, -20.0);
        if (!m_ScoreSound.empty())
            PlaySound(m_ScoreSound, false);
        running->AddFlyingText(text);
    }
    if (m_ExplosivePower != 0 && running)
        running->AddExplosion(Explosion::FromPower(at.x, at.y, m_ExplosivePower, m_ExplosiveRadius,
                                                   m_ExplosionDangerous));
    // A 40 by 20 goober makes 800 / 40 = 20 pieces.
    const int pieces = (GetWidth() * GetHeight()) / kPixelsPerPiece;
    if (BufferedIdenticalParticleEmitter* burst = Brick::CreateExplosionEmitter(
            "BrickExplosionEmitter1", this, nullptr, 0.0, 0.0, pieces)) {
        if (running)
            running->AddEmitter(burst);
        burst->Start();
    }
    // Killed before the score is added; the burst is started even when there is no controller to
    // hold it.
    Kill();
    if (running)
        running->AddScore(score);
    if (!m_DestructionSound.empty())
        PlaySound(m_DestructionSound, false);
}

void Goober::ReleasePowerups(ArcadeStructure* other, ArcadeGameLogic* logic)
{
    // Ours until each is handed to the controller: one that raises on its way takes the
    // others with it rather than leaving them to nobody.
    std::vector<std::unique_ptr<Powerup>> powerups;
    for (Powerup* powerup : CreatePowerups())
        powerups.emplace_back(powerup);
    // Without a controller, the vector frees every power-up on return.
    if (!logic)
        return;
    const Point<double> at = GeomPosition(this);
    const Ball* ball = dynamic_cast<const Ball*>(other);
    const FieldBounds field = FieldBounds::Current();
    const int x2 = field.left, x3 = field.right, y2 = field.top, y3 = field.bottom;
    for (std::unique_ptr<Powerup>& owned : powerups) {
        // Released one at a time: only the power-up handed over leaves the vector, so if
        // AddPowerup raises, the rest are still freed.
        Powerup* powerup = owned.release();
        logic->AddPowerup(powerup);
        PhysicsGeom* geom = powerup->GetGeom();
        PhysicsBody* body = powerup->GetPhysicsBody();
        if (geom)
            geom->SetPosition(at.x, at.y);
        if (body) {
            // Thrown along with the ball that broke the goober, else tossed at random.
            Vector2D v;
            if (ball && ball->GetPhysicsBody())
                v = ball->GetPhysicsBody()->GetLinearVel();
            else
                v = Vector2D(RandomDouble(4) - 2, RandomDouble(4) - 2);
            body->SetLinearVel(v.x, v.y);
        }
        powerup->SyncFromPhysics();
        int x = powerup->GetX(), y = powerup->GetY();
        // The left and top edges are applied first, so a power-up wider than the field ends up
        // flush with the right edge.
        x = std::max(x, x2);
        if (x + powerup->GetWidth() > x3)
            x = x3 - powerup->GetWidth();
        y = std::max(y, y2);
        if (y + powerup->GetHeight() > y3)
            y = y3 - powerup->GetHeight();
        powerup->SetPosition(x, y);
        powerup->SyncToPhysics();
        powerup->OnSpawn(true);
        if (body) {
            Vector2D v = body->GetLinearVel();
            // A second random push comes after OnSpawn; the capped speed keeps its direction.
            v = Vector2D(v.x + RandomDouble(200) - 100, v.y + RandomDouble(100));
            if (v.Length() > Powerup::kMaxReleaseSpeed)
                v.SetLength(Powerup::kMaxReleaseSpeed);
            body->SetLinearVel(v.x, v.y);
        }
    }
}

std::vector<Powerup*> Goober::CreatePowerups() const
{
    std::vector<Powerup*> powerups;
    // Anything other than a table yields no power-ups.
    if (!m_Powerups.IsTable())
        return powerups;
    // Ours until every one is made: one that raises takes none of the others with it.
    std::vector<std::unique_ptr<Powerup>> made;
    for (LuaPlus::LuaTableIterator it(m_Powerups); it; it.Next()) {
        if (!it.GetValue().IsString())
            continue;
        // A kind its data cannot make is named by CreateOfKind and left out.
        if (Powerup* powerup = Powerup::CreateOfKind(it.GetValue().GetString()))
            made.emplace_back(powerup);
    }
    // Ownership passes to the caller only after every entry has been made.
    for (std::unique_ptr<Powerup>& powerup : made)
        powerups.push_back(powerup.release());
    return powerups;
}

void Goober::SetPowerups(const LuaPlus::LuaObject& value)
{
    // Nil, and a string whose first character is the terminator, both leave an empty table, as the
    // constructor does.
    if (value.IsNil()) {
        m_Powerups.AssignNewTable(GetGlobalLuaState());
    } else if (value.IsString() && value.GetString()[0] == '\0') {
        // An empty name is no power-up at all.
        m_Powerups.AssignNewTable(GetGlobalLuaState());
    } else {
        m_Powerups = Powerup::KindsOnly(value);
    }
}

void Goober::Flash()
{
    // Only one flash exists at a time; Tick clears the link when the flash ends.
    if (m_Flash)
        return;
    // Held at 1 or more so the zoom factors are never zero.
    const int w = std::max(1, GetWidth());
    const int h = std::max(1, GetHeight());
    // The flash is an effect of the hit: a picture the budget refuses leaves it out, named once.
    Image* scaled = nullptr;
    if (!ObjectBoundary::Guard(
            [this] { return "The flash of " + DescribeObject(*this); }, "it is left out",
            [&] {
                std::unique_ptr<Image> source(NewFlashPicture(GetShape(), GetPolygon(), w, h));
                const Point<int> size = source->GetFrameSize();
                // The scale fits the picture to the goober: a 10 by 10 picture on a 30 by 20
                // goober is zoomed by 3 and 2.
                scaled = ImageEffects::SharedZoom(source.get(), double(w) / std::max(size.x, 1),
                                                  double(h) / std::max(size.y, 1), true);
            }))
        return;
    Actor* flash = new Actor();
    flash->SetImage(scaled, "flash");
    flash->SetAlpha(64);
    AddChild(flash, "flash");
    // The flash is placed at the child's origin and counted down by Tick.
    flash->SetPosition(0, 0);
    m_Flash.Set(flash);
    m_FlashCountdown = kFlashTicks;
}
