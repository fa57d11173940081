#pragma once
// A number property of a scripted class read through a range of the one table of ranges
// (core/DataRange): the setter reads the value as a number (what is no number raises, as a
// member property does), holds it to the declared range as written and reports a change
// naming the object and the key; the getter reads the member back. The play field's classes
// (actors with the bricks, goobers and particles below them, factories, motions) register
// every number they read this way or read it through
// DataRange with a declared range in a setter of their own, never as a plain member property:
// the field sweep fails on a number member property of theirs that no range holds
// (NumbersWithoutRange), so a new key cannot drive play without a declared range.
#include "core/Class.h"
#include "core/DataRange.h"
#include "core/ObjectDescription.h"
#include "core/PropertyAccessor.h"
#include "geometry/Point.h"
#include "lua/ScriptValueReaders.h"

#include <string>
#include <type_traits>
#include <vector>

// Registers `member` of class C under the range's key, read and set, held to the range:
//   RegisterRangedProperty<PROPERTY_INT>(c, &Factory::m_CreationDelay, kCreationDelay);
// A pair range holds a point's two coordinates each ("key.x", "key.y").
template <int Id, typename C, typename M>
void RegisterRangedProperty(Class& c, M C::*member, const DataRange::Declared& range)
{
    const std::string name = range.key;
    c.RegisterPropertyGetter(MakeMemberAccessor<Id>(member, name));
    c.RegisterPropertySetter(MakeFunctionAccessor(
        [member, &range](Object& object, const LuaPlus::LuaObject& value) {
            C& target = CastPropertyObject<C>(object);
            if constexpr (std::is_same_v<M, Point<float>>) {
                Point<double> read;
                read.SetPoint(value, range.key.c_str());
                const auto held = [&](double coordinate, const char* axis, float current) {
                    return float(DataRange::Read(DescribeObject(object), range.key + axis,
                                                 coordinate, range.low, range.high, current));
                };
                target.*member = Point<float>(held(read.x, ".x", (target.*member).x),
                                              held(read.y, ".y", (target.*member).y));
            } else if constexpr (std::is_integral_v<M>) {
                target.*member =
                    M(DataRange::ReadInt(DescribeObject(object), range, ReadNumberFromObject(value),
                                         int(target.*member)));
            } else {
                // A NaN keeps the member as it is.
                target.*member =
                    M(DataRange::Read(DescribeObject(object), range, ReadNumberFromObject(value),
                                      double(target.*member)));
            }
        },
        name));
}

// Names "Class.key" of every number member property of `root` and the classes below it that is
// set straight into its member, with no range between (what RegisterRangedProperty and a
// setter through DataRange prevent). Empty when every number they read is held.
std::vector<std::string> NumbersWithoutRange(const Class& root);
