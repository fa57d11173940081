// Native values out of script values and back: Variant, the stack conversion, Store, and
// the readers used by property conversion.
#include "core/Exception.h"
#include "geometry/Point.h"
#include "lua/DataScript.h"
#include "lua/MakoLuaState.h"
#include "lua/ScriptValueReaders.h"
#include "lua/Variant.h"
#include "support/engine/LuaFixture.h"

#include <gtest/gtest.h>

#include <string>

using LuaPlus::LuaObject;

namespace {

// Returns the message of the Exception the call throws; if nothing is thrown it adds a non-fatal
// failure and returns an empty string, which the caller's comparison then also rejects.
template <typename Call> std::string FailureOf(Call call)
{
    try {
        call();
    } catch (const Exception& e) {
        return e.GetMessage();
    }
    ADD_FAILURE() << "no Exception thrown";
    return "";
}

} // namespace

class ValueAccessTest : public bbtest::LuaFixture
{
};

TEST(VariantTest, AccessorsCheckTheKindHeld)
{
    Variant nil;
    EXPECT_TRUE(nil.IsNil());
    EXPECT_EQ(Variant::V_NIL, nil.GetType());
    EXPECT_EQ(Variant::V_STRING, Variant("text").GetType()); // not taken as a bool
    Variant copy = Variant(std::string("blue"));
    copy = Variant(2.5);
    EXPECT_EQ(2.5, copy.ToDouble());
    EXPECT_TRUE(Variant(true).ToBool());

    // A failed kind check arrives as an Exception naming the expected kind, so a nil read as a
    // double throws instead of giving a default.
    EXPECT_EQ("Assertion failed: (m_Type == V_DOUBLE)", FailureOf([&] { nil.ToDouble(); }));
    EXPECT_EQ("Assertion failed: (m_Type == V_STRING)", FailureOf([&] { copy.ToString(); }));
    EXPECT_EQ("Assertion failed: (m_Type == V_BOOL)", FailureOf([&] { Variant("x").ToBool(); }));
}

TEST_F(ValueAccessTest, StackSlotsConvertByScriptType)
{
    Run("n, s, b = 75, 'a\\0b', false");
    lua_getglobal(L(), "n");
    lua_getglobal(L(), "s");
    lua_getglobal(L(), "b");
    lua_pushnil(L());
    // Negative indexes count from the top: after four pushes -4 is n and -1 is the nil; script
    // numbers come back as doubles, hence 75.0.
    EXPECT_EQ(Variant(75.0), MakoLuaState::GetVariant(State(), -4));
    // The text holds a zero byte, so the expected string is built with length 3; one built from
    // the bare literal would stop at the zero.
    EXPECT_EQ(Variant(std::string("a\0b", 3)), MakoLuaState::GetVariant(State(), -3));
    EXPECT_EQ(Variant(false), MakoLuaState::GetVariant(State(), -2));
    EXPECT_TRUE(MakoLuaState::GetVariant(State(), -1).IsNil());
    lua_newtable(L());
    EXPECT_EQ("Could not convert type table to a Variant.",
              FailureOf([&] { MakoLuaState::GetVariant(State(), -1); }));
    // Pops the five pushed values, leaving the stack empty.
    lua_settop(L(), 0);
}

TEST_F(ValueAccessTest, StoreKeepsNumbersAndTextsExactly)
{
    Run("t = {}");
    // 1e-7 and a text with quotes, a backslash and a newline must come back unchanged, so storing
    // may lose no digits or escapes.
    MakoLuaState::Store(State(), "t.small", Variant(1e-7));
    MakoLuaState::Store(State(), "t['name']", Variant("Ann \"Ace\" \\ \n"));
    MakoLuaState::Store(State(), "t.flag", Variant(true));
    EXPECT_EQ(1e-7, Global("t")["small"].GetNumber());
    EXPECT_EQ("Ann \"Ace\" \\ \n", Global("t")["name"].ToString());
    EXPECT_TRUE(Global("t")["flag"].GetBoolean());
    // A nil Variant clears the field.
    MakoLuaState::Store(State(), "t.flag", Variant());
    EXPECT_TRUE(Global("t")["flag"].IsNil());

    // A location that cannot be assigned fails and leaves the stack clean.
    EXPECT_THROW(MakoLuaState::Store(State(), "missing.x", Variant(1.0)), ScriptError);
    EXPECT_EQ(0, lua_gettop(L()));
}

TEST_F(ValueAccessTest, ReadersTakeTheirKindOrAFunctionGivingIt)
{
    Run("v = { n = 7.9, f = function() return 'made' end, b = true, bad = {},"
        " nb = function() return 3 end }");
    LuaObject v = Global("v");
    // 7.9 gives 7 as an integer and stays 7.9 as a number; a function field is called and its
    // result is read instead.
    EXPECT_EQ(7, ReadIntegerFromObject(v["n"]));
    EXPECT_DOUBLE_EQ(7.9, ReadNumberFromObject(v["n"]));
    EXPECT_EQ("made", ReadStringFromObject(v["f"]));
    EXPECT_TRUE(ReadBooleanFromObject(v["b"]));
    EXPECT_EQ(3, ReadIntegerFromObject(v["nb"]));

    int marker = 0;
    LuaObject pointer;
    // The pointer reader hands back the address held as light user data.
    pointer.AssignLightUserData(State(), &marker);
    EXPECT_EQ(&marker, ReadPointerFromObject(pointer));

    EXPECT_EQ("Object is not a boolean, but rather a table.",
              FailureOf([&] { ReadBooleanFromObject(v["bad"]); }));
    EXPECT_EQ("Object is not a boolean, but rather a number.",
              FailureOf([&] { ReadBooleanFromObject(v["nb"]); }));
    EXPECT_EQ("Object is not a number, but rather a table.",
              FailureOf([&] { ReadIntegerFromObject(v["bad"]); }));
    // Only part of these messages is matched, so they may carry more text around the sentence.
    EXPECT_NE(std::string::npos, FailureOf([&] {
                                     ReadStringFromObject(v["n"]);
                                 }).find("Object is not a string, but rather a number."));
    EXPECT_NE(std::string::npos, FailureOf([&] {
                                     ReadNumberFromObject(v["missing"]);
                                 }).find("Object is not a number, but rather a nil."));
}

TEST_F(ValueAccessTest, AFunctionADataFileMadeIsNeverCalledByAReader)
{
    // A data file leaves functions in a table the game reads later, outside its limiter.
    Run("Left = {}");
    // Functions the data file stores into Left, table.insert included, must be refused by every
    // reader, also when reached through Point's SetPoint for both Point kinds.
    LuaObject environment = DataScript::MakeEnvironment(State(), {"Left"});
    std::string error;
    ASSERT_EQ(0, DataScript::Run(State(),
                                 "Left.n = function() Left.called = true return 3 end\n"
                                 "Left.point = { r = Left.n, theta = 0, x = Left.n, y = 1 }\n"
                                 "Left.insert = table.insert",
                                 "=left", environment, "test file", error))
        << error;
    const LuaObject left = Global("Left");
    const std::string refused = "Object is not a number, but rather a function a data file made.";
    EXPECT_EQ(refused, FailureOf([&] { ReadIntegerFromObject(left["n"]); }));
    EXPECT_EQ(refused, FailureOf([&] { ReadNumberFromObject(left["insert"]); }));
    Point<int> cartesian;
    EXPECT_NE(std::string::npos,
              FailureOf([&] { cartesian.SetPoint(left["point"]); }).find("a data file made"));
    Point<float> polar;
    EXPECT_NE(std::string::npos,
              FailureOf([&] { polar.SetPoint(left["point"]); }).find("a data file made"));
    // Left.called staying nil shows that no refusal ran Left.n.
    EXPECT_TRUE(left["called"].IsNil());
}
