/*
 * Draws one arc of lightning from a start point to a target structure's end point and spreads it
 * onward. The constructor puts a circular sensor Collider at the end point that gathers nearby
 * balls, bricks and goobers as candidates. It also draws a bolt image stretched and rotated
 * between the two points, and starts a fork timer and a life timer that fire once each. When the
 * fork timer fires, Fork sends child sparks to randomly chosen candidates, splitting the remaining
 * power, and pushes struck balls and goobers. StrikeTarget then damages the target. When the life
 * timer fires, the spark is killed. Each arc passes on one power less, so a chain ends once the
 * share reaches zero.
 */
#include "field/Spark.h"

#include "core/Class.h"
#include "core/Event.h"
#include "core/Exception.h"
#include "core/TimerManager.h"
#include "core/Utility.h"
#include "display/Image.h"
#include "display/ImageEffects.h"
#include "logic/ArcadeGameLogic.h"
#include "physics/CollisionCategory.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsGeom.h"
#include "scene/SceneHost.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

// A script that names "Spark" reaches the default constructor, which always throws.
MAKO_IMPLEMENT_CLASS(Spark, "Spark", "ArcadeStructure", nullptr, &InstantiateObjectOfClass<Spark>);

namespace {

constexpr unsigned kGatherCollideBits = COLLISION_BALL | COLLISION_BRICK | COLLISION_GOOBER;
// The bolt image is this much longer than the arc, so that chained arcs overlap.
constexpr double kBoltOverlap = 9.0;
// The bolt shows one of the first frames of its image, chosen at random.
constexpr int kBoltFrames = 4;

// The test compares exact class names, so only these three classes are damaged.
bool TakesSparkDamage(const std::string& className)
{
    return className == "Brick" || className == "DropTarget" || className == "Goober";
}

// The physics shape's centre is used when there is one; otherwise the centre of the actor's
// bounding box.
Vector2D CentreVectorOf(const ArcadeActor* actor)
{
    if (const PhysicsGeom* geom = actor->GetGeom()) {
        const Point<double> c = geom->GetCenter();
        return Vector2D(c.x, c.y);
    }
    return Vector2D(actor->GetX() + actor->GetWidth() / 2, actor->GetY() + actor->GetHeight() / 2);
}

} // namespace

Spark::Spark()
{
    MAKO_THROW(Exception, "A spark is made by the lightning between two objects; a script "
                          "table cannot make one.");
}

// The spark keeps one power for itself. For example, power 5 leaves 4 to be shared among its
// forks.
Spark::Spark(double startX, double startY, double endX, double endY, ArcadeStructure* target,
             int power, ArcadeGameLogic* logic, double gatherRadius, int minForks, int maxForks,
             int childMinForks, int childMaxForks)
    : m_PowerLeft(power - 1), m_MinForks(minForks), m_MaxForks(maxForks),
      m_ChildMinForks(childMinForks), m_ChildMaxForks(childMaxForks), m_GatherRadius(gatherRadius),
      m_StartX(startX), m_StartY(startY), m_EndX(endX), m_EndY(endY), m_Logic(logic)
{
    m_Target.Set(target);

    Collider* collider = new Collider();
    collider->SetPosition(endX, endY);
    // A sensor needs some size: a spark with no gathering radius still senses its target.
    collider->SetCircle(std::max(gatherRadius, 1.0));
    collider->SetLifetime(0);
    collider->SetCollideBits(kGatherCollideBits);
    // Both callbacks get this spark as their context. The destroyed callback is removed again in
    // Kill and in the destructor, so a collider that outlives the spark never calls into it.
    collider->SetCollisionCallback(&Spark::SparkCollisionProc, this);
    collider->AddDestroyedCallback(&Spark::OnColliderDestroyed, this);
    AddChild(collider, "");
    m_Collider.Set(collider);

    ShowBolt();

    // Without a timer manager, neither timer starts, so the spark never forks, strikes or ends by
    // itself.
    if (TimerManager* timers = SceneHost::GetTimerManager()) {
        m_ForkTimer = timers->CreateTimer(this, kForkDelayMs, 1, TIMER_LIMITED_TO_FRAMERATE);
        m_LifeTimer = timers->CreateTimer(this, kLifetimeMs, 1, TIMER_LIMITED_TO_FRAMERATE);
    }
}

// Unhooks the collider's destroyed callback, because the collider may still exist after the spark
// has gone.
Spark::~Spark()
{
    if (TimerManager* timers = SceneHost::GetTimerManager()) {
        timers->KillTimer(m_ForkTimer);
        timers->KillTimer(m_LifeTimer);
    }
    if (Collider* collider = m_Collider.Get())
        collider->RemoveDestroyedCallback(&Spark::OnColliderDestroyed, this);
}

void Spark::ShowBolt()
{
    // The loaded image is deleted at the end of this call; the bolt draws the zoomed shared copy.
    std::unique_ptr<Image> source(NewImageFromResource(kImageName));
    const int frames = std::max(source->GetNumFrames(), 1);
    const double length = std::hypot(m_EndX - m_StartX, m_EndY - m_StartY);
    // Stretched along the bolt only, so a long arc is as thin as a short one.
    const double stretch = (length + kBoltOverlap) / std::max(source->GetFrameSize().x, 1);
    SetImage(ImageEffects::SharedZoom(source.get(), stretch, 1.0, true), kImageName);
    // RandomInt(n) is used elsewhere as an index below n, so the frame is one of the first
    // min(frames, 4).
    SetFrame(RandomInt(std::min(frames, kBoltFrames)));
    // A zero-length arc has no direction to draw, so it is hidden.
    if (m_StartX == m_EndX && m_StartY == m_EndY)
        SetVisible(false, false);
    const double midX = (m_StartX + m_EndX) / 2.0;
    const double midY = (m_StartY + m_EndY) / 2.0;
    SetPosition(int(midX) - GetWidth() / 2, int(midY) - GetHeight() / 2);
    // atan2 takes dx then dy, giving the angle from the y axis. Adding π/2 and multiplying by
    // 180/π gives degrees. For example, dx = 0 and dy = 10 give 0 + π/2, which is 90 degrees.
    const double degrees =
        (std::atan2(m_EndX - m_StartX, m_EndY - m_StartY) + 1.5707963267948966) * 57.29577951308232;
    Actor::SetRotation(degrees, Center, false);
}

bool Spark::AlreadyTouched(const Object* object) const
{
    return m_HitObjects.count(object) != 0;
}

// Repeated calls do nothing. The callback is unhooked before the collider is killed, so its
// destruction does not call back into this spark.
void Spark::Kill()
{
    if (IsDead())
        return;
    if (Collider* collider = m_Collider.Get()) {
        collider->RemoveDestroyedCallback(&Spark::OnColliderDestroyed, this);
        collider->Kill();
    }
    m_Collider.Clear();
    if (TimerManager* timers = SceneHost::GetTimerManager()) {
        timers->KillTimer(m_ForkTimer);
        timers->KillTimer(m_LifeTimer);
    }
    // The ids are zeroed so that OnTimer no longer matches them.
    m_ForkTimer = 0;
    m_LifeTimer = 0;
    ArcadeStructure::Kill();
}

// The sensor enters the physics world lazily, on the first physics update after construction, and
// only once.
void Spark::UpdatePhysics(World* world)
{
    Collider* collider = m_Collider.Get();
    if (collider && !collider->IsAdded())
        collider->CreateInWorld(world);
}

bool Spark::OnTimer(const Event& event)
{
    const std::uint32_t id = static_cast<std::uint32_t>(EventData1Int(event));
    // The id 0 check comes first, because a fired timer's field is 0 and would otherwise match an
    // id of 0.
    if (id == 0 || (id != m_ForkTimer && id != m_LifeTimer))
        return Actor::OnTimer(event);
    if (IsDead())
        return true;
    // Both timers fire once, so each id is cleared as it fires; a later event with that id goes to
    // the base handler.
    if (id == m_LifeTimer) {
        m_LifeTimer = 0;
        Kill();
    } else {
        m_ForkTimer = 0;
        // Forking uses the candidates the sensor gathered during the fork delay.
        Fork();
        StrikeTarget();
    }
    return true;
}

ArcadeGameLogic* Spark::Logic() const
{
    // A spark made with no logic uses whichever controller is running.
    return m_Logic ? m_Logic : gLogic;
}

void Spark::Fork()
{
    // Both ends of the range can come up.
    const int forks = m_MinForks + RandomInt(std::max(m_MaxForks - m_MinForks + 1, 0));
    // A snapshot, so changes to the group while forking do not affect the loop.
    const std::vector<Actor*> candidates(m_Candidates.GetMembers().begin(),
                                         m_Candidates.GetMembers().end());
    const int n = int(candidates.size());
    const int k = std::min(n, forks);
    if (k <= 0)
        return;
    // Integer division discards the remainder. For example, 4 power over 3 forks gives 1 each.
    // With a share of 0, no child sparks are made, but the push still happens.
    const int share = m_PowerLeft / k;
    ArcadeGameLogic* logic = Logic();
    std::vector<bool> chosen(candidates.size(), false);
    for (int i = 0; i < k; ++i) {
        // Redraws until an unused slot comes up; this ends because k is never more than n.
        int slot = RandomInt(n);
        while (chosen[slot])
            slot = RandomInt(n);
        chosen[slot] = true;
        // Every candidate was added by SparkCollisionProc as an ArcadeStructure.
        ArcadeStructure* candidate = static_cast<ArcadeStructure*>(candidates[slot]);
        // A dead candidate still uses up its slot, so fewer than k forks can result.
        if (candidate->IsDead())
            continue;
        if (share != 0 && logic) {
            const Vector2D to = CentreVectorOf(candidate);
            // Children pass the child fork range on as both their own range and their children's.
            logic->AddSpark(new Spark(m_EndX, m_EndY, to.x, to.y, candidate, share, m_Logic,
                                      m_GatherRadius, m_ChildMinForks, m_ChildMaxForks,
                                      m_ChildMinForks, m_ChildMaxForks));
        }
        const std::string& className = candidate->GetClass()->GetName();
        if (className == "Ball" || className == "Goober") {
            // The push points from this arc's end back toward its start.
            Vector2D push(m_StartX - m_EndX, m_StartY - m_EndY);
            PhysicsBody* body = candidate->GetPhysicsBody();
            // A zero-length push has no direction to scale.
            if (body && push.Length() > 0.0) {
                push.SetLength(kForkPush);
                body->AddAcceleration(push.x, push.y);
            }
        }
    }
}

void Spark::StrikeTarget()
{
    ArcadeStructure* target = m_Target.Get();
    // The target link may be empty by now, or the target may be of a class that takes no spark
    // damage.
    if (!target || !TakesSparkDamage(target->GetClass()->GetName()))
        return;
    // The struck structure reads the damage through GetStrikeDamage.
    target->TakeContact(Logic(), this, (m_StartX + m_EndX) / 2.0, (m_StartY + m_EndY) / 2.0, 0.0,
                        0.0, 0.0, true);
}

void Spark::SparkCollisionProc(ArcadeGameLogic*, Collider*, ArcadeStructure* other, double, double,
                               void* context)
{
    Spark* self = static_cast<Spark*>(context);
    MAKO_ASSERT(self);
    // m_HitObjects is never cleared, so an object that leaves the sensor and re-enters it is
    // gathered only once. The target itself is never gathered, so no fork arcs back to it.
    if (other->IsDead() || self->AlreadyTouched(other) || other == self->m_Target.Get())
        return;
    self->m_HitObjects.insert(other);
    self->m_Candidates.Add(other);
}

void Spark::OnColliderDestroyed(ArcadeGameLogic*, ArcadeStructure*, double, double, double, double,
                                double, void* context)
{
    // Clearing the link keeps Kill and the destructor from touching a collider that has been
    // destroyed.
    static_cast<Spark*>(context)->m_Collider.Clear();
}
