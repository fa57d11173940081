// MotionLoop: the number of passes and the passes taken.
#include "scene/MotionLoop.h"

#include "core/PropertyAccessor.h"
#include "core/RangedProperty.h"

namespace {
// Rounds a loop runs (-1: without end) and has run.
const DataRange::Declared& kLoopRepetitions =
    DataRange::Declare("MotionLoop", "repetitions", -1.0, 10000.0);
const DataRange::Declared& kLoopTaken =
    DataRange::Declare("MotionLoop", "repetitionsTaken", 0.0, 10000.0);
} // namespace

void MotionLoop::RegisterProperties(Class& c)
{
    RegisterRangedProperty<PROPERTY_INT>(c, &MotionLoop::m_Repetitions, kLoopRepetitions);
    RegisterRangedProperty<PROPERTY_INT>(c, &MotionLoop::m_RepetitionsTaken, kLoopTaken);
}

void MotionLoop::RetrieveProperties(LuaPlus::LuaObject& table)
{
    AbstractMotion::RetrieveProperties(table);
    RetrieveKeys(table, {"repetitions", "repetitionsTaken"});
}
