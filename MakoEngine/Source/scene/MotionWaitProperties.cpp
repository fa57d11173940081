// MotionWait: the duration and the ticks waited.
#include "scene/MotionWait.h"

#include "core/PropertyAccessor.h"
#include "core/RangedProperty.h"

namespace {
// Ticks a wait lasts and has lasted: a minute at most.
const DataRange::Declared& kWaitDuration =
    DataRange::Declare("MotionWait", "duration", 0.0, 1875.0);
const DataRange::Declared& kWaitProgress =
    DataRange::Declare("MotionWait", "progress", 0.0, 1875.0);
} // namespace

void MotionWait::RegisterProperties(Class& c)
{
    RegisterRangedProperty<PROPERTY_FLOAT>(c, &MotionWait::m_Duration, kWaitDuration);
    RegisterRangedProperty<PROPERTY_FLOAT>(c, &MotionWait::m_Progress, kWaitProgress);
}

void MotionWait::RetrieveProperties(LuaPlus::LuaObject& table)
{
    Motion::RetrieveProperties(table);
    RetrieveKeys(table, {"duration", "progress"});
}
