/*
 * Keeps a sensor geometry that is placed at a stored point as it enters the physics world, hands
 * each collision to one callback with a context pointer, and dies after a set number of ticks.
 * SetPosition and SetCollisionCallback must come before CreateInWorld, which asserts that both are
 * ready.
 */
#include "field/Collider.h"

#include "core/Class.h"
#include "core/Exception.h"
#include "perf/ScopedPerformanceTimer.h"
#include "physics/PhysicsGeom.h"

MAKO_IMPLEMENT_CLASS(Collider, "Collider", "ArcadeStructure", nullptr,
                     &InstantiateObjectOfClass<Collider>);

Collider::Collider()
{
    m_CategoryBits = 0;
    m_CollideBits = 0;
    m_Movable = true;
}

Collider::~Collider()
{
    if (m_DestroyProc)
        m_DestroyProc(this);
}

void Collider::SetPosition(double x, double y)
{
    // The stored point is read only by CreateInWorld, so it cannot move a collider that is already
    // added.
    MAKO_ASSERT(m_Added == false);
    m_PlaceX = x;
    m_PlaceY = y;
}

void Collider::SetCollisionCallback(CollisionProc proc, void* context)
{
    m_CollisionProc = proc;
    m_Context = context;
}

void Collider::CreateInWorld(World* world)
{
    MAKO_ASSERT(m_Added == false);
    MAKO_ASSERT(m_CollisionProc);
    ArcadeStructure::UpdatePhysics(world);
    UpdateGeometry();
    // The geometry is placed after UpdateGeometry builds it, and SyncFromPhysics then copies that
    // position back into the structure.
    m_Geom->SetPosition(m_PlaceX, m_PlaceY);
    SyncFromPhysics();
    m_Added = true;
}

bool Collider::AcceptsCollision(CollisionOwner* other, double x, double y)
{
    const Object* object = other ? other->GetOwnerObject() : nullptr;
    // Refuses only when the other's owner object has a class named in the solid classes; a null
    // other or a null owner is accepted.
    return !(object && m_SolidClasses.count(object->GetClass()->GetName()));
}

void Collider::HandleCollision(ArcadeGameLogic* logic, ArcadeStructure* other, double x, double y,
                               double nx, double ny, double depth, bool solid)
{
    ScopedPerformanceTimer timer("colliderCallback");
    m_CollisionProc(logic, this, other, x, y, m_Context);
}

void Collider::Tick()
{
    // The count is compared before it is incremented, and the collide bits are cleared before
    // Kill.
    if (m_Ticks++ > m_Lifetime) {
        SetCollideBits(0);
        Kill();
    }
}
