// MotionRotate: the ramp, the angle, the progress and the endless mode.
#include "scene/MotionRotate.h"

#include "core/PropertyAccessor.h"
#include "core/RangedProperty.h"

namespace {
// The degrees a turn goes and has gone: ten turns either way.
const DataRange::Declared& kRotateAngle =
    DataRange::Declare("MotionRotate", "angle", -3600.0, 3600.0);
const DataRange::Declared& kRotateProgress =
    DataRange::Declare("MotionRotate", "progress", -3600.0, 3600.0);
} // namespace

void MotionRotate::RegisterProperties(Class& c)
{
    RegisterRampProperties(c);
    RegisterRangedProperty<PROPERTY_FLOAT>(c, &MotionRotate::m_Angle, kRotateAngle);
    RegisterRangedProperty<PROPERTY_FLOAT>(c, &MotionRotate::m_Progress, kRotateProgress);
    RegisterMemberProperty<PROPERTY_BOOL>(c, &MotionRotate::m_Infinite, "infinite");
}

void MotionRotate::RetrieveProperties(LuaPlus::LuaObject& table)
{
    Motion::RetrieveProperties(table);
    RetrieveKeys(table, {"speed", "angle", "rampUpTicks", "rampDownTicks", "progress", "infinite"});
}
