/*
 * Makes new structures from script-described creation tables whenever a target structure sets off
 * a trigger: a hit, its destruction, its entering an area, or elapsed time. SetTarget hooks the
 * target's callbacks and Tick counts down the time triggers; each trigger that passes its chance
 * calls Trigger. Trigger creates at once, or with a creation delay it queues the firing for
 * OnTimer, which serves one firing per delay period. CreateNow chooses the creations and may kill
 * the target after the last one, while CreateObject builds, registers, places and launches each
 * object. End stops all timers and drops queued firings.
 */
#include "field/Factory.h"

#include "core/Class.h"
#include "core/ClassManager.h"
#include "core/Config.h"
#include "core/DataLists.h"
#include "core/Event.h"
#include "core/Exception.h"
#include "core/FramePeriod.h"
#include "core/Log.h"
#include "core/ObjectDescription.h"
#include "core/Random.h"
#include "core/TimerManager.h"
#include "core/Utility.h"
#include "field/ArcadeStructure.h"
#include "field/FieldBounds.h"
#include "field/Powerup.h"
#include "logic/ArcadeGameLogic.h"
#include "lua/MakoLuaState.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsGeom.h"
#include "scene/ActorGroup.h"
#include "scene/SceneHost.h"

#include <algorithm>
#include <cmath>
#include <memory>

using LuaPlus::LuaObject;

MAKO_IMPLEMENT_CLASS(Factory, "Factory", "Object", &Factory::RegisterProperties,
                     &InstantiateObjectOfClass<Factory>);

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// The objects factories made that are still alive: a group forgets an actor once it is
// killed or deleted. Shared by every factory; never destroyed, so that it outlives them.
ActorGroup& LiveObjects()
{
    static ActorGroup* group = new ActorGroup();
    return *group;
}

Vector2D GeomPositionOrOrigin(const ArcadeStructure* structure)
{
    // Falls back to the origin when there is no structure or no geometry, so a null hitter yields
    // (0, 0).
    const PhysicsGeom* geom = structure ? structure->GetGeom() : nullptr;
    if (!geom)
        return Vector2D();
    const auto p = geom->GetPosition();
    return Vector2D(p[0], p[1]);
}

Vector2D BodyVelocity(const ArcadeStructure* structure)
{
    const PhysicsBody* body =
        structure && structure->GetGeom() ? structure->GetPhysicsBody() : nullptr;
    // Zero when there is no geometry or no body.
    return body ? body->GetLinearVel() : Vector2D();
}

} // namespace

Factory::Factory() = default;

Factory::~Factory()
{
    // End runs first so that no re-arm or delay timer outlives the factory.
    End();
    if (m_Target) {
        // Each callback is removed only where SetTarget would have added it.
        if (!m_HitTriggers.empty())
            m_Target->RemoveHitCallback(&Factory::FactoryHitCallback, this);
        if (!m_DestroyTriggers.empty())
            m_Target->RemoveDestroyedCallback(&Factory::FactoryDestroyedCallback, this);
        if (!m_LocationTriggers.empty())
            m_Target->RemoveMovedCallback(&Factory::FactoryMovedCallback, this);
    }
}

void Factory::End()
{
    // Tick and EvaluateHit stop on this flag, and every timer is killed and the pending firings
    // dropped.
    m_Ended = true;
    TimerManager* timers = SceneHost::GetTimerManager();
    for (HitTrigger& trigger : m_HitTriggers) {
        if (timers && trigger.rearmTimer)
            timers->KillTimer(trigger.rearmTimer);
        trigger.rearmTimer = 0;
        trigger.lastHitter = nullptr;
    }
    if (timers && m_DelayTimer)
        timers->KillTimer(m_DelayTimer);
    m_DelayTimer = 0;
    m_Pending.clear();
}

int Factory::ObjectLimit()
{
    const Config* config = Config::GetCurrent();
    const int limit = config ? config->GetInteger("factoryObjectLimit") : 0;
    // A missing config or a non-positive setting falls back to kDefaultObjectLimit.
    return limit > 0 ? limit : kDefaultObjectLimit;
}

int Factory::LiveObjectCount()
{
    int count = 0;
    // Members the group still holds but that are already dead are not counted.
    for (const Actor* actor : LiveObjects().GetMembers())
        if (!actor->IsDead())
            ++count;
    return count;
}

bool Factory::RoomForObject()
{
    return LiveObjectCount() < ObjectLimit();
}

void Factory::SetTarget(ArcadeStructure* target)
{
    // Attaching again (the target entered another world) must not double the callbacks.
    if (m_Target) {
        m_Target->RemoveHitCallback(&Factory::FactoryHitCallback, this);
        m_Target->RemoveDestroyedCallback(&Factory::FactoryDestroyedCallback, this);
        m_Target->RemoveMovedCallback(&Factory::FactoryMovedCallback, this);
    }
    m_Target = target;
    if (!target)
        return;
    // Each location trigger starts with inside set from where the target is now, so a target that
    // begins within an area does not fire on its first move. The test finds the point q of the box
    // (centre ± variance) nearest the target. For example, centre (100, 100), variance (10, 0) and
    // target (115, 100) give q (110, 100), which is 5 away and counts as inside for a distance of
    // 5.
    const Vector2D p = TargetPosition();
    for (LocationTrigger& trigger : m_LocationTriggers) {
        const Vector2D low = trigger.center - trigger.locationVariance;
        const Vector2D high = trigger.center + trigger.locationVariance;
        const Vector2D q(std::clamp(p.x, low.x, high.x), std::clamp(p.y, low.y, high.y));
        trigger.inside = (q - p).Length() <= trigger.distance;
    }
    // Callbacks are hooked only for the kinds of trigger the factory has, so the triggers must be
    // loaded before SetTarget.
    if (!m_HitTriggers.empty())
        target->AddHitCallback(&Factory::FactoryHitCallback, this);
    if (!m_DestroyTriggers.empty())
        target->AddDestroyedCallback(&Factory::FactoryDestroyedCallback, this);
    if (!m_LocationTriggers.empty())
        target->AddMovedCallback(&Factory::FactoryMovedCallback, this);
}

Vector2D Factory::TargetPosition() const
{
    return GeomPositionOrOrigin(m_Target);
}

bool Factory::PassesChance(double chance)
{
    // Drawn from [0, 1), so that a chance of 1 always passes and 0 never does.
    const double r = double(MakoRand()) / double(MAKO_RAND_MAX + 1);
    return r < chance;
}

bool Factory::AcceptsClass(const NameSet& classes, const ArcadeStructure* object)
{
    // An empty set accepts anything. A null object passes only when the empty name is listed;
    // otherwise the class name or the behaviour alias must be listed.
    if (classes.empty())
        return true;
    if (!object)
        return classes.count("") != 0;
    if (classes.count(object->GetClass()->GetName()))
        return true;
    const char* alias = object->GetBehaviourAlias();
    return alias && classes.count(alias);
}

// ---- Triggers ------------------------------------------------------------------------------

void Factory::FactoryHitCallback(ArcadeGameLogic* logic, ArcadeStructure* other, double x, double y,
                                 double, double, double, void* self)
{
    MAKO_ASSERT(self);
    Factory* factory = static_cast<Factory*>(self);
    if (!factory->m_Target)
        return;
    // WhichSides turns the contact point into side bits, which each hit trigger masks with its
    // edges.
    factory->EvaluateHit(other, factory->m_Target->WhichSides(x, y), logic);
}

void Factory::FactoryDestroyedCallback(ArcadeGameLogic* logic, ArcadeStructure* other, double,
                                       double, double, double, double, void* self)
{
    MAKO_ASSERT(self);
    static_cast<Factory*>(self)->EvaluateDestroy(other, logic);
}

void Factory::FactoryMovedCallback(ArcadeStructure*, void* self)
{
    MAKO_ASSERT(self);
    // The moved callback carries no logic, so the global one is used.
    static_cast<Factory*>(self)->EvaluateLocation(gLogic);
}

void Factory::EvaluateHit(ArcadeStructure* hitter, int sides, ArcadeGameLogic* logic)
{
    if (m_Ended)
        return;
    for (HitTrigger& trigger : m_HitTriggers) {
        // A repetition count of 0 disables a trigger; a negative count keeps counting down and
        // never reaches 0.
        if (trigger.repetitions == 0 || !AcceptsClass(trigger.hittableClasses, hitter))
            continue;
        if ((trigger.edges & sides) == 0 || trigger.lastHitter == hitter)
            continue;
        // A ball resting against the target touches it every sub-step: the same object sets
        // the trigger off again only once the re-arm timer has cleared it.
        trigger.lastHitter = hitter;
        // Each trigger has one re-arm timer. A later hitter replaces lastHitter but does not
        // restart a timer already running.
        if (trigger.rearmTimer == 0)
            if (TimerManager* timers = SceneHost::GetTimerManager())
                trigger.rearmTimer =
                    timers->CreateTimer(this, kRearmMs, 1, TIMER_LIMITED_TO_FRAMERATE);
        if (PassesChance(trigger.chance))
            Trigger(GeomPositionOrOrigin(hitter), BodyVelocity(hitter), TargetPosition(), logic);
        // A repetition is used up even when the chance fails.
        --trigger.repetitions;
    }
}

void Factory::EvaluateDestroy(ArcadeStructure* destroyer, ArcadeGameLogic* logic)
{
    // Destruction while a level is built or torn down fires nothing.
    ArcadeGameLogic* running = logic ? logic : gLogic;
    // Falls back to the global logic when none is passed.
    if (!running || !(running->IsInState("Playing") || running->IsInState("WaitForSpawn")))
        return;
    for (DestroyTrigger& trigger : m_DestroyTriggers) {
        if (trigger.repetitions == 0 || !AcceptsClass(trigger.destroyableClasses, destroyer))
            continue;
        if (PassesChance(trigger.chance))
            Trigger(GeomPositionOrOrigin(destroyer), BodyVelocity(destroyer), TargetPosition(),
                    running);
        --trigger.repetitions;
    }
}

void Factory::EvaluateLocation(ArcadeGameLogic* logic)
{
    const Vector2D p = TargetPosition();
    for (LocationTrigger& trigger : m_LocationTriggers) {
        if (trigger.repetitions == 0)
            continue;
        const Vector2D low = trigger.center - trigger.locationVariance;
        const Vector2D high = trigger.center + trigger.locationVariance;
        const Vector2D q(std::clamp(p.x, low.x, high.x), std::clamp(p.y, low.y, high.y));
        // Leaving the area re-arms the trigger for the next entry.
        if ((q - p).Length() > trigger.distance) {
            trigger.inside = false;
        } else if (!trigger.inside) {
            // Fires on entering the area, once per entry.
            trigger.inside = true;
            if (PassesChance(trigger.chance))
                Trigger(Vector2D(), Vector2D(), p, logic);
            --trigger.repetitions;
        }
    }
}

void Factory::Tick()
{
    if (m_Ended)
        return;
    for (TimeTrigger& trigger : m_TimeTriggers) {
        if (trigger.repetitions != 0)
            trigger.remaining -= FRAME_PERIOD_SECONDS;
        if (trigger.remaining >= 0.0)
            continue;
        const PhysicsGeom* geom = m_Target ? m_Target->GetGeom() : nullptr;
        // Fires only while the target has an enabled geometry, but the repetition is spent either
        // way. With a remaining of -0.01 and a duration of 1, the next countdown starts at 0.99.
        if (PassesChance(trigger.chance) && geom && geom->IsEnabled())
            Trigger(Vector2D(), Vector2D(), TargetPosition(), gLogic);
        // The overshoot carries over.
        trigger.remaining = std::max(trigger.remaining + trigger.duration, 0.0);
        --trigger.repetitions;
    }
}

// ---- Firing --------------------------------------------------------------------------------

std::string Factory::AnimationName() const
{
    LuaObject value;
    GetScriptField(value, "factoryAnimation");
    // Any non-string script value means no animation.
    return value.IsString() ? value.GetString() : "";
}

void Factory::Trigger(const Vector2D& hitterPos, const Vector2D& hitterVel,
                      const Vector2D& targetPos, ArcadeGameLogic* logic)
{
    // No creations left stops every firing; a negative count means unlimited.
    if (m_NumCreations == 0)
        return;
    // An ended factory still makes a firing at once (its structure's destruction fires it as
    // the structure is killed), but queues none for later.
    if (m_Ended && m_CreationDelay > 0)
        return;
    // Firings past the objects it may keep alive would only be refused in their turn.
    if (m_CreationDelay > 0 && m_Pending.size() >= std::size_t(kMostAlive))
        return;
    const std::string animation = AnimationName();
    if (!animation.empty() && m_Target)
        m_Target->PlayAnimation(animation);
    if (m_CreationDelay <= 0) {
        CreateNow(hitterPos, hitterVel, targetPos, logic);
        return;
    }
    // Every firing waits its turn: one firing per delay period, in the order they came.
    m_Pending.push_back({hitterPos, hitterVel, logic});
    // A timer that is already running will serve this firing in its turn.
    if (m_DelayTimer == 0)
        StartDelay();
}

void Factory::StartDelay()
{
    if (TimerManager* timers = SceneHost::GetTimerManager())
        m_DelayTimer = timers->CreateTimer(this, std::uint32_t(m_CreationDelay) * FRAME_PERIOD_MS,
                                           1, TIMER_LIMITED_TO_FRAMERATE);
}

bool Factory::OnTimer(const Event& event)
{
    const std::uint32_t id = static_cast<std::uint32_t>(EventData1Int(event));
    // Id 0, and any id the factory does not own, goes to the base handler.
    if (id == 0)
        return Object::OnTimer(event);
    for (HitTrigger& trigger : m_HitTriggers) {
        if (trigger.rearmTimer == id) {
            // Clearing lastHitter lets the same object set the trigger off again.
            trigger.rearmTimer = 0;
            trigger.lastHitter = nullptr;
            return true;
        }
    }
    if (id != m_DelayTimer)
        return Object::OnTimer(event);
    m_DelayTimer = 0;
    if (!m_Pending.empty()) {
        const PendingFiring firing = m_Pending.front();
        m_Pending.pop_front();
        // A queued firing uses the target's position at this moment, not where the target was when
        // the firing was queued.
        CreateNow(firing.hitterPos, firing.hitterVel, TargetPosition(), firing.logic);
    }
    // The next delay starts only after this firing, so firings are spaced by the full delay.
    if (!m_Pending.empty())
        StartDelay();
    return false;
}

void Factory::CreateNow(const Vector2D& hitterPos, const Vector2D& hitterVel,
                        const Vector2D& targetPos, ArcadeGameLogic* logic)
{
    // An unlimited factory counts down through negative values and never reaches 0.
    --m_NumCreations;
    const int count = int(m_Creations.size());
    // A simultaneous factory makes every creation in each firing; otherwise it makes one, chosen
    // at random or in turn.
    if (m_Simultaneous) {
        for (int i = 0; i < count; ++i)
            CreateObject(i, hitterPos, hitterVel, targetPos, logic);
    } else if (count > 0) {
        // An empty list gives nothing to choose from: such a firing creates nothing.
        int index;
        if (m_Random) {
            index = RandomInt(count);
        } else {
            // The clamp keeps the turn in range if the list has shrunk. With 3 creations and
            // m_CurrentObject at 2, the firing makes creation 2 and the next one starts at 0.
            index = std::clamp(m_CurrentObject, 0, count - 1);
            m_CurrentObject = (index + 1) % count;
        }
        CreateObject(index, hitterPos, hitterVel, targetPos, logic);
    }
    if (m_NumCreations == 0 && m_DestroyOnLastCreate && m_Target) {
        // The position is taken before the target is killed and is passed to the level-end check.
        const Vector2D at = TargetPosition();
        m_Target->Kill();
        if (ArcadeGameLogic* running = logic ? logic : gLogic)
            running->CheckForLevelEnd(at.x, at.y);
    }
}

void Factory::CreateObject(int index, const Vector2D&, const Vector2D& hitterVel, const Vector2D&,
                           ArcadeGameLogic* logic)
{
    // Nothing is made without a logic to add it to, or with an index out of range.
    if (!logic || index < 0 || index >= int(m_Creations.size()))
        return;
    const Creation& creation = m_Creations[index];
    for (int n = 0; n < creation.numberCreated; ++n) {
        // There are two caps: at most kMostAlive living objects per factory, and ObjectLimit
        // across all factories. The global refusal is logged only once per factory.
        if (int(m_Made.GetMembers().size()) >= kMostAlive)
            return;
        if (!RoomForObject()) {
            if (!m_LimitLogged)
                Log("Factory: %d objects made by factories are alive; no more are made.",
                    ObjectLimit());
            m_LimitLogged = true;
            return;
        }
        // Checked again as it is made: the table is data and may have changed since.
        std::unique_ptr<ArcadeStructure> made = MakeDataObject<ArcadeStructure>(
            creation.objectTable, "ArcadeStructure", DescribeObject(*this),
            "creations[" + std::to_string(index + 1) + "].objectSpec");
        if (!made)
            return;
        ArcadeStructure* struc = made.release();
        logic->AddActor(struc);
        // Registered in both groups so that both the global cap and the per-factory cap count it.
        LiveObjects().Add(struc);
        m_Made.Add(struc);

        // Placement, launch and wall clamping all need geometry.
        if (struc->GetGeom()) {
            PlaceCreated(creation, struc);
            if (PhysicsBody* body = struc->GetPhysicsBody())
                LaunchCreated(creation, struc, body, hitterVel);
            if (m_MoveWithinWalls)
                KeepWithinWalls(struc);
        }
        // A power-up announces itself; anything else eases out of what it overlaps.
        if (Powerup* powerup = dynamic_cast<Powerup*>(struc))
            powerup->OnSpawn(true);
        else
            struc->StartSoftPeriod();
    }
}

void Factory::PlaceCreated(const Creation& creation, ArcadeStructure* struc) const
{
    PhysicsGeom* geom = struc->GetGeom();
    if (creation.useFactoryPosition) {
        // The object's "position" is an offset from the target's centre.
        const Vector2D own = GeomPositionOrOrigin(struc);
        const Vector2D target = TargetPosition();
        const int halfW = int(std::uint16_t(struc->GetWidth())) / 2;
        const int halfH = int(std::uint16_t(struc->GetHeight())) / 2;
        // The half width and half height are subtracted as well, so the object sits about the
        // target's centre.
        geom->SetPosition(own.x + target.x - halfW, own.y + target.y - halfH);
    }
    // A random spread set by positionVariance on each axis is added next, whether or not the
    // factory position was used.
    const double ry = RandomDouble(2 * creation.positionVariance.y) - creation.positionVariance.y;
    const double rx = RandomDouble(2 * creation.positionVariance.x) - creation.positionVariance.x;
    const Vector2D at = GeomPositionOrOrigin(struc);
    geom->SetPosition(at.x + rx, at.y + ry);
}

void Factory::LaunchCreated(const Creation& creation, ArcadeStructure* struc, PhysicsBody* body,
                            const Vector2D& hitterVel)
{
    if (creation.useTriggerVelocity) {
        Vector2D v = hitterVel;
        // A positive limit caps the hitter's speed while keeping its direction.
        if (creation.triggerVelocityLimit > 0 && v.Length() > creation.triggerVelocityLimit)
            v.SetLength(creation.triggerVelocityLimit);
        const double a = creation.triggerAngleOffset * kRadiansPerDegree;
        // Rotates the velocity by the angle offset in degrees: (10, 0) turned by 90 gives (0, 10).
        v = Vector2D(v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a));
        body->SetLinearVel(v.x, v.y);
    }
    // The velocity spread is added to whatever velocity the body has, whether it came from the
    // trigger or not.
    const double ry = RandomDouble(2 * creation.velocityVariance.y) - creation.velocityVariance.y;
    const double rx = RandomDouble(2 * creation.velocityVariance.x) - creation.velocityVariance.x;
    const Vector2D v = body->GetLinearVel();
    body->SetLinearVel(v.x + rx, v.y + ry);
    if (creation.translateAlongVelocity != 0.0) {
        Vector2D direction = body->GetLinearVel();
        // Moves the object translateAlongVelocity along the unit direction of its final velocity.
        direction.SetLength(1.0);
        const Vector2D at = GeomPositionOrOrigin(struc);
        struc->GetGeom()->SetPosition(at.x + creation.translateAlongVelocity * direction.x,
                                      at.y + creation.translateAlongVelocity * direction.y);
    }
    // Copies the geometry's position into the structure's own coordinates.
    struc->SyncFromPhysics();
}

void Factory::KeepWithinWalls(ArcadeStructure* struc)
{
    // Reads from physics first so that GetX and GetY match the geometry that was just placed.
    struc->SyncFromPhysics();
    const FieldBounds field = FieldBounds::Current();
    int x = struc->GetX(), y = struc->GetY();
    if (x < field.left)
        x = field.left;
    if (x + struc->GetWidth() > field.right)
        x = field.right - struc->GetWidth();
    if (y < field.top)
        y = field.top;
    if (y + struc->GetHeight() > field.bottom)
        y = field.bottom - struc->GetHeight();
    struc->SetPosition(x, y);
    // Pushes the clamped position back into physics.
    struc->SyncToPhysics();
}
