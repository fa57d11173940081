/*
 * Implements the play-field actor base. It routes events inside a pass boundary and syncs
 * positions both ways between the actor's top-left corner and its geometry's centre. It also
 * filters contacts so only a Collider owner is accepted, and pans sounds from the actor's
 * horizontal centre.
 */
#include "field/ArcadeActor.h"

#include "core/Class.h"
#include "core/Utility.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsGeom.h"
#include "scene/PassBoundary.h"
#include "sound/Sound.h"

#include <algorithm>
#include <cmath>

MAKO_IMPLEMENT_CLASS(ArcadeActor, "ArcadeActor", "Actor", nullptr,
                     &InstantiateObjectOfClass<ArcadeActor>);

ArcadeActor::ArcadeActor() = default;

ArcadeActor::~ArcadeActor()
{
    delete m_Geom;
    m_Geom = nullptr;
}

bool ArcadeActor::RouteEvent(const Event& event)
{
    // An event the actor is sent (its timers among them) is its part in the pass.
    bool taken = false;
    // The play-field handler answers first, and Actor::RouteEvent is asked only when it declines;
    // both run inside PassBoundary::Run for this actor.
    PassBoundary::Run(this, [&] { taken = HandleArcadeEvent(event) || Actor::RouteEvent(event); });
    return taken;
}

void ArcadeActor::SyncFromPhysics()
{
    if (!m_Geom)
        return;
    const Point<double> c = m_Geom->GetCenter();
    const int width = GetWidth();
    const int height = GetHeight();
    // The placement is worked out again only when the centre or the size changed. Example: centre
    // x 100.6 with width 21 rounds to 101, minus 21/2 = 10, giving x = 91.
    if (c.x != m_Synced.cx || c.y != m_Synced.cy || width != m_Synced.width ||
        height != m_Synced.height) {
        // Counted wide, so a body flung far away is placed at the end of the int range.
        m_Synced = {c.x,
                    c.y,
                    width,
                    height,
                    ClampToInt(double(RoundToInt(float(c.x))) - width / 2),
                    ClampToInt(double(RoundToInt(float(c.y))) - height / 2)};
    }
    SetPosition(m_Synced.x, m_Synced.y);
}

void ArcadeActor::SyncToPhysics()
{
    // The halves use integer division: x 91 with width 21 gives centre 101. When a body is set, it
    // is moved instead of the geometry.
    const int cx = GetX() + GetWidth() / 2;
    const int cy = GetY() + GetHeight() / 2;
    if (m_Body)
        m_Body->SetPosition(cx, cy);
    else if (m_Geom)
        m_Geom->SetPosition(float(cx), float(cy));
}

bool ArcadeActor::AcceptsCollision(CollisionOwner* other, double x, double y)
{
    const Object* object = other ? other->GetOwnerObject() : nullptr;
    // Only the owner's class name counts; the contact point is not used, and a null other or owner
    // gives false.
    return object && object->GetClass()->GetName() == "Collider";
}

PhysicsBody* ArcadeActor::GetPhysicsBody() const
{
    return m_Geom ? m_Geom->GetBody() : nullptr;
}

void ArcadeActor::SetGeom(PhysicsGeom* geom)
{
    m_Geom = geom;
    SyncToPhysics();
}

int ArcadeActor::GetSoundPan() const
{
    const double centre = GetX() + GetWidth() / 2;
    // Example: centre 0 gives -100, 320 gives 0 and 640 gives 100; 700 gives 118.75, which is
    // truncated to 118 and clamped to 100.
    const double pan = std::trunc(centre * 0.3125 - 100.0);
    return int(std::clamp(pan, -100.0, 100.0));
}

void ArcadeActor::SetSoundPan(const std::string& name)
{
    const int pan = GetSoundPan();
    Sound::SetPan(name, pan);
    // The stored pan applies to later plays; a sound that is already playing is also panned on its
    // channel.
    if (Sound::IsPlaying(name))
        Sound::PanChannel(name, pan);
}

std::uint32_t ArcadeActor::PlaySound(const std::string& name, bool loop)
{
    SetSoundPan(name);
    return Sound::PlaySound(name, loop);
}

void ArcadeActor::PanChannel(std::uint32_t channel)
{
    Sound::SetChannelPan(channel, GetSoundPan());
}
