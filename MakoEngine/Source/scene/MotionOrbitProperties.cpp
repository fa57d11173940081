// MotionOrbit: the centre (a point or an object's name), the ramp, the angle, the progress
// and the endless mode.
#include "scene/MotionOrbit.h"

#include "core/PropertyAccessor.h"
#include "core/RangedProperty.h"

namespace {
// The centre, px each way (far past the field, never past a number), the degrees an orbit
// turns and has turned (ten turns either way).
const DataRange::Declared& kOrbitCenter =
    DataRange::Declare("MotionOrbit", "center", -100000.0, 100000.0, true);
const DataRange::Declared& kOrbitAngle =
    DataRange::Declare("MotionOrbit", "angle", -3600.0, 3600.0);
const DataRange::Declared& kOrbitProgress =
    DataRange::Declare("MotionOrbit", "progress", -3600.0, 3600.0);
} // namespace

void MotionOrbit::RegisterProperties(Class& c)
{
    RegisterRangedProperty<PROPERTY_POINT2F>(c, &MotionOrbit::m_Center, kOrbitCenter);
    RegisterMemberProperty<PROPERTY_STRING>(c, &MotionOrbit::m_CenterName, "centerName");
    RegisterRampProperties(c);
    RegisterRangedProperty<PROPERTY_FLOAT>(c, &MotionOrbit::m_Angle, kOrbitAngle);
    RegisterRangedProperty<PROPERTY_FLOAT>(c, &MotionOrbit::m_Progress, kOrbitProgress);
    RegisterMemberProperty<PROPERTY_BOOL>(c, &MotionOrbit::m_Infinite, "infinite");
}

void MotionOrbit::RetrieveProperties(LuaPlus::LuaObject& table)
{
    Motion::RetrieveProperties(table);
    RetrieveKeys(table, {"center", "centerName", "speed", "angle", "rampUpTicks", "rampDownTicks",
                         "progress", "infinite"});
}
