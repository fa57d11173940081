/*
 * Sets off a blast that shows a zoomed fireball, starts particles and a sound, and adds a circular
 * sensor Collider as a child at the blast centre. Each object the sensor touches is struck once:
 * bricks, drop targets and goobers take contact damage that falls off with distance, and a paddle
 * close enough is shattered when the blast may hurt it. The sensor and the explosion end together:
 * the collider's destroyed callback kills the explosion, and killing the explosion kills the
 * collider. Each side unhooks the other first, so neither re-enters.
 */
#include "field/Explosion.h"

#include "core/Class.h"
#include "core/Exception.h"
#include "core/ObjectBoundary.h"
#include "display/Image.h"
#include "display/ImageEffects.h"
#include "field/Paddle.h"
#include "logic/ArcadeGameLogic.h"
#include "physics/CollisionCategory.h"
#include "physics/PhysicsGeom.h"
#include "scene/IdenticalParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <memory>

MAKO_IMPLEMENT_CLASS(Explosion, "Explosion", "ArcadeStructure", nullptr,
                     &InstantiateObjectOfClass<Explosion>);

namespace {

// What the sensor reaches: balls (pushed), bricks and drop targets, goobers; and the paddle
// when the blast may hurt it.
constexpr unsigned kBlastCollideBits = COLLISION_BALL | COLLISION_BRICK | COLLISION_GOOBER;
constexpr double kSensorSoftness = 0.6;

// Matches exact class names, so a class under any other name takes no blast damage here.
bool TakesBlastDamage(const std::string& className)
{
    return className == "Brick" || className == "DropTarget" || className == "Goober";
}

} // namespace

Explosion::Explosion() = default;

Explosion::Explosion(double x, double y, double radius, int lifetime, int minDamage, int maxDamage,
                     bool hurtsPaddle)
    : m_BlastRadius(radius), m_Lifetime(lifetime), m_MinDamage(minDamage),
      m_MaxDamage(maxDamage == -1 ? minDamage : maxDamage), m_HurtsPaddle(hurtsPaddle)
{
    GoOff(x, y);
}

Explosion::~Explosion()
{
    // Unhooks the callback so a collider that outlives the explosion never calls back into it.
    if (Collider* collider = m_Collider.Get())
        collider->RemoveDestroyedCallback(&Explosion::OnColliderDestroyed, this);
}

Explosion* Explosion::FromPower(double x, double y, int power, int explosiveRadius,
                                bool hurtsPaddle)
{
    // With no explicit radius the blast grows with power: power 2 gives 8·2+16 = 32. The lifetime
    // is explosiveRadius/32 + 4 ticks, so 4 for a radius of 0 and 6 for 64. Damage runs from
    // power/2+1 to power+1, which is 2 to 3 for power 2.
    const double radius = explosiveRadius != 0 ? explosiveRadius : 8.0 * power + 16.0;
    return new Explosion(x, y, radius, explosiveRadius / 32 + 4, power / 2 + 1, power + 1,
                         hurtsPaddle);
}

void Explosion::Initialize()
{
    ArcadeStructure::Initialize();
    // An explosion made through the class registry has no collider yet, so it goes off at the
    // centre of its own bounds. One that is dead or has already gone off is left alone.
    if (!m_Collider && !IsDead())
        GoOff(GetX() + GetWidth() / 2, GetY() + GetHeight() / 2);
}

void Explosion::GoOff(double x, double y)
{
    m_CentreX = x;
    m_CentreY = y;
    // The fireball is sized first so that StartParticles takes the emitter's position and size
    // from it.
    ShowFireball(x, y);
    Collider* collider = new Collider();
    collider->SetPosition(x, y);
    // Keeps the sensor circle at least 1 in radius.
    collider->SetCircle(std::max(m_BlastRadius, 1.0));
    collider->SetLifetime(m_Lifetime);
    collider->SetCollideBits(kBlastCollideBits | (m_HurtsPaddle ? COLLISION_PADDLE : 0u));
    collider->SetCollisionCallback(&Explosion::ExplosionCollisionProc, this);
    collider->AddDestroyedCallback(&Explosion::OnColliderDestroyed, this);
    collider->SetImmobileCollisions(true);
    collider->SetSoftness(kSensorSoftness);
    // Ball is listed as a solid class, which the collider's AcceptsCollision checks against the
    // owner object's class name.
    collider->AddSolidClass("Ball");
    // A child, so that it ticks with the explosion and goes with it.
    AddChild(collider, "");
    m_Collider.Set(collider);

    StartParticles();
    PlaySound(kSoundName, false);
}

void Explosion::ShowFireball(double x, double y)
{
    // Every blast of one radius draws the one copy of the fireball at that size. The fireball
    // is only drawn: a copy the budget refuses (or a picture the pack lacks) leaves the blast
    // without it, named once, and the blast goes off all the same, never taking the brick or
    // goober that set it off out of play.
    ObjectBoundary::Guard("The fireball of a blast", "the blast goes off without it", [&] {
        std::unique_ptr<Image> source(NewImageFromResource(kImageName));
        const int frameWidth = std::max(source->GetFrameSize().x, 1);
        // Zooms the frame so its width spans the blast diameter: radius 32 over a 64-pixel frame
        // gives zoom 1. The floor of 1 keeps a zero-width frame from dividing by zero.
        const double zoom = 2.0 * m_BlastRadius / frameWidth;
        SetImage(ImageEffects::SharedZoom(source.get(), zoom, zoom, true), kImageName);
    });
    // Sets the top-left corner so the structure's bounds are centred on the blast point.
    SetPosition(int(x) - GetWidth() / 2, int(y) - GetHeight() / 2);
}

void Explosion::StartParticles()
{
    ParticleManager* manager = ArcadeGameLogic::GetParticleManager();
    // Without a particle manager or game logic the blast has no particles.
    if (!manager || !gLogic)
        return;
    ParticleEmitter* emitter = new IdenticalParticleEmitter(kEmitterName, manager);
    emitter->SetPosition(GetX(), GetY());
    emitter->SetSize(GetWidth(), GetHeight());
    gLogic->AddEmitter(emitter);
    emitter->Start();
}

bool Explosion::AlreadyHit(const Object* object) const
{
    return m_HitObjects.count(object) != 0;
}

int Explosion::GetStrikeDamage(double x, double y) const
{
    // The centre is taken from the sensor's geometry when it has one, and from the stored blast
    // point otherwise.
    double cx = m_CentreX, cy = m_CentreY;
    if (const Collider* collider = m_Collider.Get())
        if (const PhysicsGeom* geom = collider->GetGeom()) {
            const Point<double> c = geom->GetCenter();
            cx = c.x;
            cy = c.y;
        }
    const double distance = std::hypot(x - cx, y - cy);
    const double falloff = m_BlastRadius > 0 ? (m_BlastRadius - distance) / m_BlastRadius : 0.0;
    // Damage falls linearly from max at the centre to min at the radius and is then clamped into
    // that range. With radius 32 and damage 2 to 3, a strike 16 away gives int(0.5·1 + 2) = 2, and
    // one at the centre gives 3.
    int damage = int(falloff * std::abs(m_MaxDamage - m_MinDamage) + m_MinDamage);
    damage = std::max(damage, m_MinDamage);
    return std::min(damage, m_MaxDamage);
}

void Explosion::Tick()
{
    if (Collider* collider = m_Collider.Get()) {
        Image* image = GetImage();
        const int frames = image ? image->GetNumFrames() : 0;
        if (frames > 1) {
            // The sensor's last tick lies one past its lifetime: the fireball stays on its
            // last frame then.
            const int frame = (frames - 1) * collider->GetTicks() / std::max(m_Lifetime, 1);
            SetFrame(std::min(frame, frames - 1));
        }
    }
    ArcadeStructure::Tick();
}

void Explosion::Kill()
{
    if (IsDead())
        return;
    if (Collider* collider = m_Collider.Get()) {
        // Unhooking first keeps the collider's destruction from calling back into this Kill, and
        // the IsDead check stops a second call.
        collider->RemoveDestroyedCallback(&Explosion::OnColliderDestroyed, this);
        collider->Kill();
    }
    m_Collider.Clear();
    ArcadeStructure::Kill();
}

void Explosion::UpdatePhysics(World* world)
{
    Collider* collider = m_Collider.Get();
    // Replaces the base update: only the sensor enters the world, and only once.
    if (collider && !collider->IsAdded())
        collider->CreateInWorld(world);
}

void Explosion::ExplosionCollisionProc(ArcadeGameLogic* logic, Collider* collider,
                                       ArcadeStructure* other, double x, double y, void* context)
{
    Explosion* self = static_cast<Explosion*>(context);
    MAKO_ASSERT(self);
    // Each object is struck at most once per blast, however many contacts the sensor reports.
    if (self->AlreadyHit(other))
        return;
    self->m_HitObjects.insert(other);
    self->Strike(logic ? logic : gLogic, other, x, y);
}

void Explosion::Strike(ArcadeGameLogic* logic, ArcadeStructure* other, double x, double y)
{
    const std::string& className = other->GetClass()->GetName();
    if (TakesBlastDamage(className)) {
        // The struck structure reads the damage through GetStrikeDamage.
        other->TakeContact(logic, this, x, y, 0.0, 0.0, 0.0, true);
    } else if (className == "Paddle" && m_HurtsPaddle) {
        // The paddle is shattered only within half the blast radius of the stored blast point, not
        // of the sensor's geometry.
        if (std::hypot(x - m_CentreX, y - m_CentreY) > m_BlastRadius * 0.5)
            return;
        if (Paddle* paddle = dynamic_cast<Paddle*>(other))
            paddle->Shatter();
        if (logic)
            logic->CheckForLevelEnd(x, y);
    }
}

void Explosion::OnColliderDestroyed(ArcadeGameLogic*, ArcadeStructure*, double, double, double,
                                    double, double, void* context)
{
    Explosion* self = static_cast<Explosion*>(context);
    // Clears the collider first, so Kill neither unhooks nor kills the collider that is already
    // being destroyed.
    self->m_Collider.Clear();
    self->Kill();
}
