// ParticleEmitter: the properties scripts set and read, and how a property reaches the particles it
// makes.
#include "scene/ParticleEmitter.h"

#include "core/Class.h"
#include "core/PropertyAccessor.h"
#include "core/RangedProperty.h"
#include "lua/MakoLuaState.h"
#include "lua/ScriptValueReaders.h"

#include <string>

using LuaPlus::LuaObject;

namespace {

// Emissions an emitter makes (-1: until it is stopped), and the time between two, in ms: up
// to a minute.
const DataRange::Declared& kEmitCount =
    DataRange::Declare("ParticleEmitter", "emitCount", -1, 100000);
const DataRange::Declared& kInterval = DataRange::Declare("ParticleEmitter", "interval", 0, 60000);
// The wait before the first emission, ms.
const DataRange::Declared& kDelay = DataRange::Declare("ParticleEmitter", "delay", 0, 60000);

} // namespace

void ParticleEmitter::RegisterProperties(Class& c)
{
    RegisterRangedProperty<PROPERTY_INT>(c, &ParticleEmitter::m_EmitCount, kEmitCount);
    RegisterRangedProperty<PROPERTY_UINT32>(c, &ParticleEmitter::m_Interval, kInterval);
    c.RegisterPropertySetter(MakeClassicAccessor("delay"));
}

void ParticleEmitter::ApplyClassicProperty(const std::string& name, const LuaObject& value)
{
    if (name == "delay") {
        m_Delay = m_Countdown = static_cast<std::uint32_t>(DataRange::ReadInt(
            DescribeObject(*this), kDelay, ReadNumberFromObject(value), int(m_Delay)));
        return;
    }
    Actor::ApplyClassicProperty(name, value);
}

void ParticleEmitter::SetParticleProperty(const std::string& name, const LuaObject& value)
{
    LuaObject current;
    GetScriptField(current, "particleTemplate");
    LuaObject copy;
    copy.AssignNewTable(GetGlobalLuaState());
    if (current.IsTable())
        for (LuaPlus::LuaTableIterator it(current); it; it.Next())
            copy.SetObject(it.GetKey(), it.GetValue());
    copy.SetObject(name, value);
    ApplyProperty("particleTemplate", copy);
}
