// Factory: the properties level and resource tables set and scripts read.
#include "field/Factory.h"

#include "core/Class.h"
#include "core/DataLists.h"
#include "core/DataReport.h"
#include "core/ObjectDescription.h"
#include "core/PropertyAccessor.h"
#include "core/RangedProperty.h"

using LuaPlus::LuaObject;

namespace {

// The trigger and creation lists: parsed by ApplyClassicProperty, kept as given in the
// factory's script table for reading back.
const char* const kListProperties[] = {"hitTriggers", "destroyTriggers", "locationTriggers",
                                       "timeTriggers", "creations"};

// The ranges of a factory's numbers. How many times it makes its creations (-1: without
// end), the one it makes next and the ticks it waits before it makes them (a minute at most).
const DataRange::Declared& kFactoryNumCreations =
    DataRange::Declare("Factory", "numCreations", -1, 1000);
const DataRange::Declared& kFactoryCurrentObject =
    DataRange::Declare("Factory", "currentObject", 0, 1000);
const DataRange::Declared& kFactoryCreationDelay =
    DataRange::Declare("Factory", "creationDelay", 0, 1875);
// Any trigger's chance and its count of firings (-1: without end); the edges a hit trigger
// answers (-1: all); a location trigger's point, its spread and its reach, px; a time
// trigger's period in seconds (0: every tick), an hour at most.
const DataRange::Declared& kFactoryChance = DataRange::Declare("Factory", "triggers.chance", 0, 1);
const DataRange::Declared& kFactoryRepetitions =
    DataRange::Declare("Factory", "triggers.repetitions", -1, 10000);
const DataRange::Declared& kFactoryEdges =
    DataRange::Declare("Factory", "hitTriggers.edges", -1, 65535);
const DataRange::Declared& kFactoryCenter =
    DataRange::Declare("Factory", "locationTriggers.center", -100000, 100000, true);
const DataRange::Declared& kFactoryLocationVariance =
    DataRange::Declare("Factory", "locationTriggers.locationVariance", 0, 100000, true);
const DataRange::Declared& kFactoryDistance =
    DataRange::Declare("Factory", "locationTriggers.distance", 0, 100000);
const DataRange::Declared& kFactoryDuration =
    DataRange::Declare("Factory", "timeTriggers.duration", 0, 3600);
// A creation: how many objects each firing makes, their spread of place (px) and of velocity
// (px/s), the turn of the trigger's velocity, the way along it and its cap (-1: none).
const DataRange::Declared& kFactoryNumberCreated =
    DataRange::Declare("Factory", "creations.numberCreated", 0, Factory::kMostAlive);
const DataRange::Declared& kFactoryPositionVariance =
    DataRange::Declare("Factory", "creations.positionVariance", 0, 640, true);
const DataRange::Declared& kFactoryVelocityVariance =
    DataRange::Declare("Factory", "creations.velocityVariance", 0, 2400, true);
const DataRange::Declared& kFactoryAngleOffset =
    DataRange::Declare("Factory", "creations.triggerAngleOffset", -360, 360);
const DataRange::Declared& kFactoryTranslate =
    DataRange::Declare("Factory", "creations.translateAlongVelocity", -640, 640);
const DataRange::Declared& kFactoryVelocityLimit =
    DataRange::Declare("Factory", "creations.triggerVelocityLimit", -1, 7200);

// A record's number, held to its range and reported under the record's place ("timeTriggers[1]
// .duration"); a wrong Lua type leaves the field's default, entry by entry and key by key.
struct RecordReader
{
    const LuaObject& entry;
    const std::string& subject;
    const std::string& where;

    void Number(const DataRange::Declared& range, double& out) const
    {
        const LuaObject value = entry[Key(range)];
        if (value.IsNumber())
            out = DataRange::Read(subject, where + "." + Key(range), value.GetNumber(), range.low,
                                  range.high, out);
    }
    void Int(const DataRange::Declared& range, int& out) const
    {
        const LuaObject value = entry[Key(range)];
        if (value.IsNumber())
            out = DataRange::ReadInt(subject, where + "." + Key(range), value.GetNumber(),
                                     int(range.low), int(range.high), out);
    }
    void Pair(const DataRange::Declared& range, Vector2D& out) const
    {
        const LuaObject value = entry[Key(range)];
        if (!value.IsTable())
            return;
        const Point<double> point(value, Key(range));
        const std::string key = where + "." + Key(range);
        out = Vector2D(DataRange::Read(subject, key + ".x", point.x, range.low, range.high, out.x),
                       DataRange::Read(subject, key + ".y", point.y, range.low, range.high, out.y));
    }
    // The key within the record: the declared key after its list's name.
    static const char* Key(const DataRange::Declared& range)
    {
        return range.key.c_str() + range.key.find('.') + 1;
    }
};

void ReadBool(const LuaObject& entry, const char* key, bool& out)
{
    const LuaObject value = entry[key];
    if (value.IsBoolean())
        out = value.GetBoolean();
}

void ReadNames(const LuaObject& entry, const char* key, Factory::NameSet& out)
{
    const LuaObject value = entry[key];
    if (!value.IsTable())
        return;
    for (LuaPlus::LuaTableIterator it(value); it; it.Next())
        if (it.GetValue().IsString())
            out.insert(it.GetValue().GetString());
}

// The records of a list of tables; an element that is not a table is reported (naming the
// factory and the list's key) and left out. parse returns false for a record it leaves out.
template <typename Record, typename Parse>
void ParseList(const Factory& factory, const char* name, const LuaObject& table,
               std::vector<Record>& out, Parse parse)
{
    out.clear();
    const std::string subject = DescribeObject(factory);
    for (const auto& [key, entry] : DataListTables(table, subject, name)) {
        Record record;
        if (parse(entry, record, subject, std::string(name) + "[" + DataKeyText(key) + "]"))
            out.push_back(record);
    }
}

// A trigger list: every table is a trigger, its keys read by read (a wrong Lua type leaves
// the key's default), its chance and repetitions here.
template <typename Record, typename Read>
void ParseTriggers(const Factory& factory, const char* name, const LuaObject& table,
                   std::vector<Record>& out, Read read)
{
    ParseList(factory, name, table, out,
              [&read](const LuaObject& e, Record& r, const std::string& subject,
                      const std::string& where) {
                  const RecordReader reader{e, subject, where};
                  reader.Number(kFactoryChance, r.chance);
                  reader.Int(kFactoryRepetitions, r.repetitions);
                  read(e, r, reader);
                  return true;
              });
}

} // namespace

void Factory::RegisterProperties(Class& c)
{
    for (const char* name : kListProperties) {
        c.RegisterPropertyGetter(MakeClassicAccessor(name));
        c.RegisterPropertySetter(MakeClassicAccessor(name));
    }
    RegisterMemberProperty<PROPERTY_BOOL>(c, &Factory::m_Simultaneous, "simultaneous");
    RegisterMemberProperty<PROPERTY_BOOL>(c, &Factory::m_Random, "random");
    RegisterRangedProperty<PROPERTY_INT>(c, &Factory::m_NumCreations, kFactoryNumCreations);
    RegisterRangedProperty<PROPERTY_INT>(c, &Factory::m_CurrentObject, kFactoryCurrentObject);
    RegisterMemberProperty<PROPERTY_BOOL>(c, &Factory::m_DestroyOnLastCreate,
                                          "destroyOnLastCreate");
    RegisterRangedProperty<PROPERTY_INT>(c, &Factory::m_CreationDelay, kFactoryCreationDelay);
    RegisterMemberProperty<PROPERTY_BOOL>(c, &Factory::m_MoveWithinWalls, "moveWithinWalls");
}

void Factory::ParseHitTriggers(const LuaObject& table)
{
    ParseTriggers(*this, "hitTriggers", table, m_HitTriggers,
                  [](const LuaObject& e, HitTrigger& t, const RecordReader& read) {
                      read.Int(kFactoryEdges, t.edges);
                      ReadNames(e, "hittableClasses", t.hittableClasses);
                  });
}

void Factory::ParseDestroyTriggers(const LuaObject& table)
{
    ParseTriggers(*this, "destroyTriggers", table, m_DestroyTriggers,
                  [](const LuaObject& e, DestroyTrigger& t, const RecordReader&) {
                      ReadNames(e, "destroyableClasses", t.destroyableClasses);
                  });
}

void Factory::ParseLocationTriggers(const LuaObject& table)
{
    ParseTriggers(*this, "locationTriggers", table, m_LocationTriggers,
                  [](const LuaObject&, LocationTrigger& t, const RecordReader& read) {
                      read.Pair(kFactoryCenter, t.center);
                      read.Pair(kFactoryLocationVariance, t.locationVariance);
                      read.Number(kFactoryDistance, t.distance);
                  });
}

void Factory::ParseTimeTriggers(const LuaObject& table)
{
    ParseTriggers(*this, "timeTriggers", table, m_TimeTriggers,
                  [](const LuaObject&, TimeTrigger& t, const RecordReader& read) {
                      read.Number(kFactoryDuration, t.duration);
                      t.remaining = t.duration;
                  });
}

void Factory::ParseCreations(const LuaObject& table)
{
    ParseList(
        *this, "creations", table, m_Creations,
        [](const LuaObject& e, Creation& s, const std::string& subject, const std::string& where) {
            // What a creation makes stands on the field: a structure, checked before any is
            // made; a creation of anything else is left out.
            s.objectTable = e["objectSpec"];
            if (!IsDataTableOfKind(s.objectTable, "ArcadeStructure", subject,
                                   where + ".objectSpec"))
                return false;
            const RecordReader read{e, subject, where};
            read.Int(kFactoryNumberCreated, s.numberCreated);
            read.Pair(kFactoryPositionVariance, s.positionVariance);
            read.Pair(kFactoryVelocityVariance, s.velocityVariance);
            ReadBool(e, "useTriggerVelocity", s.useTriggerVelocity);
            ReadBool(e, "useFactoryPosition", s.useFactoryPosition);
            read.Number(kFactoryAngleOffset, s.triggerAngleOffset);
            read.Number(kFactoryTranslate, s.translateAlongVelocity);
            read.Number(kFactoryVelocityLimit, s.triggerVelocityLimit);
            return true;
        });
}

void Factory::ApplyClassicProperty(const std::string& name, const LuaObject& value)
{
    if (name == "hitTriggers")
        ParseHitTriggers(value);
    else if (name == "destroyTriggers")
        ParseDestroyTriggers(value);
    else if (name == "locationTriggers")
        ParseLocationTriggers(value);
    else if (name == "timeTriggers")
        ParseTimeTriggers(value);
    else if (name == "creations")
        ParseCreations(value);
    else {
        Object::ApplyClassicProperty(name, value);
        return;
    }
    SetScriptField(name, value);
}

void Factory::RetrieveClassicProperties(LuaObject& table)
{
    Object::RetrieveClassicProperties(table);
    for (const char* name : kListProperties) {
        LuaObject value;
        GetScriptField(value, name);
        table.SetObject(name, value);
    }
}

void Factory::RetrieveProperties(LuaObject& table)
{
    Object::RetrieveProperties(table);
    // The animation is read back under the key the factory plays it from.
    const char* const names[] = {"simultaneous",       "random",           "numCreations",
                                 "currentObject",      "hitTriggers",      "destroyTriggers",
                                 "locationTriggers",   "timeTriggers",     "creations",
                                 "creationDelay",      "factoryAnimation", "moveWithinWalls",
                                 "destroyOnLastCreate"};
    for (const char* name : names) {
        LuaObject value;
        if (name == std::string("factoryAnimation"))
            GetScriptField(value, name);
        else
            RetrieveProperty(value, name);
        table.SetObject(name, value);
    }
}
