// MotionAbsolute: the destination, the ramp and the ignored axes.
#include "scene/MotionAbsolute.h"

#include "core/PropertyAccessor.h"
#include "core/RangedProperty.h"

namespace {
// The point a motion goes to, px each way: far past the field, never past a number.
const DataRange::Declared& kAbsoluteDestination =
    DataRange::Declare("MotionAbsolute", "destination", -100000.0, 100000.0, true);
} // namespace

void MotionAbsolute::RegisterProperties(Class& c)
{
    RegisterRangedProperty<PROPERTY_POINT2F>(c, &MotionAbsolute::m_Destination,
                                             kAbsoluteDestination);
    RegisterRampProperties(c);
    RegisterMemberProperty<PROPERTY_BOOL>(c, &MotionAbsolute::m_IgnoreHorizontal,
                                          "ignoreHorizontal");
    RegisterMemberProperty<PROPERTY_BOOL>(c, &MotionAbsolute::m_IgnoreVertical, "ignoreVertical");
}

void MotionAbsolute::RetrieveProperties(LuaPlus::LuaObject& table)
{
    Motion::RetrieveProperties(table);
    RetrieveKeys(table, {"destination", "speed", "rampUpTicks", "rampDownTicks", "ignoreHorizontal",
                         "ignoreVertical"});
}
