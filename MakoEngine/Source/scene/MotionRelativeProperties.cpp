// MotionRelative: the offset, the ramp, the progress and the endless mode.
#include "scene/MotionRelative.h"

#include "core/DataRange.h"
#include "core/PropertyAccessor.h"
#include "core/RangedProperty.h"

namespace {
// The offset a relative motion moves by, px each way: far past the field, never past a
// number.
const DataRange::Declared& kDestination =
    DataRange::Declare("Motion", "destination", -100000.0, 100000.0, true);
// The way gone along the offset, px.
const DataRange::Declared& kRelativeProgress =
    DataRange::Declare("Motion", "progress", 0.0, 100000.0);
} // namespace

void MotionRelative::RegisterProperties(Class& c)
{
    c.RegisterPropertyGetter(
        MakeMemberAccessor<PROPERTY_POINT2F>(&MotionRelative::m_Destination, "destination"));
    // The offset is read as a point is (Cartesian or polar), then each coordinate is held
    // to its range as written, so no offset is past a number.
    c.RegisterPropertySetter(MakeFunctionAccessor(
        [](Object& object, const LuaPlus::LuaObject& value) {
            Point<double> read;
            read.SetPoint(value, "destination");
            const auto held = [](double coordinate, const char* axis) {
                return float(DataRange::Read(std::string(), kDestination.key + axis, coordinate,
                                             kDestination.low, kDestination.high, 0.0));
            };
            CastPropertyObject<MotionRelative>(object).m_Destination =
                Point<float>(held(read.x, ".x"), held(read.y, ".y"));
        },
        "destination"));
    RegisterRampProperties(c);
    RegisterRangedProperty<PROPERTY_FLOAT>(c, &MotionRelative::m_Progress, kRelativeProgress);
    RegisterMemberProperty<PROPERTY_BOOL>(c, &MotionRelative::m_Infinite, "infinite");
}

void MotionRelative::RetrieveProperties(LuaPlus::LuaObject& table)
{
    Motion::RetrieveProperties(table);
    RetrieveKeys(table,
                 {"destination", "speed", "rampUpTicks", "rampDownTicks", "progress", "infinite"});
}
