// Particle: the properties scripts set and read.
#include "scene/Particle.h"

#include "core/Class.h"
#include "core/PropertyAccessor.h"
#include "core/RangedProperty.h"
#include "lua/ScriptValueReaders.h"

#include <string>

using LuaPlus::LuaObject;

namespace {

// A particle's opacity, drawn held to a colour's 0 to 255: above 255 it stays opaque for a
// part of its fade, below 0 hidden for a part of it; its steps are per second. It lives up to
// a minute (-1: until its emitter ends it) and flies within the screen and well around it.
const DataRange::Declared& kAlpha = DataRange::Declare("Particle", "alpha", -255, 510);
const DataRange::Declared& kAlphaStep =
    DataRange::Declare("Particle", "alphaStep", -100000, 100000);
const DataRange::Declared& kLifetime = DataRange::Declare("Particle", "lifetime", -1, 60000);
const DataRange::Declared& kPosition =
    DataRange::Declare("Particle", "position", -10000, 10000, true);
const DataRange::Declared& kRotationStep =
    DataRange::Declare("Particle", "rotationStep", -100000, 100000);
const DataRange::Declared& kVelocity =
    DataRange::Declare("Particle", "velocity", -100000, 100000, true);
const DataRange::Declared& kAcceleration =
    DataRange::Declare("Particle", "acceleration", -100000, 100000, true);

} // namespace

void Particle::RegisterProperties(Class& c)
{
    RegisterRangedProperty<PROPERTY_FLOAT>(c, &Particle::m_ParticleAlpha, kAlpha);
    RegisterRangedProperty<PROPERTY_FLOAT>(c, &Particle::m_AlphaStep, kAlphaStep);
    RegisterRangedProperty<PROPERTY_INT>(c, &Particle::m_Lifetime, kLifetime);
    RegisterRangedProperty<PROPERTY_POINT2F>(c, &Particle::m_Position, kPosition);
    RegisterRangedProperty<PROPERTY_FLOAT>(c, &Particle::m_RotationStep, kRotationStep);
    RegisterRangedProperty<PROPERTY_POINT2F>(c, &Particle::m_Velocity, kVelocity);
    RegisterRangedProperty<PROPERTY_POINT2F>(c, &Particle::m_Acceleration, kAcceleration);
    c.RegisterPropertyGetter(MakeClassicAccessor("destAlpha"));
    c.RegisterPropertySetter(MakeClassicAccessor("destAlpha"));
}

void Particle::ApplyClassicProperty(const std::string& name, const LuaObject& value)
{
    if (name == "destAlpha") {
        SetDestAlpha(static_cast<float>(ReadNumberFromObject(value)));
        return;
    }
    Actor::ApplyClassicProperty(name, value);
}
