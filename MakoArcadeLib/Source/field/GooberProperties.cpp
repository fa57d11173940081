// Goober: the properties resource tables set and scripts read.
#include "field/Goober.h"

#include "core/Class.h"
#include "core/PropertyAccessor.h"
#include "core/RangedProperty.h"
#include "core/Utility.h"
#include "field/Brick.h"
#include "lua/ScriptValueReaders.h"
#include "physics/CollisionCategory.h"

#include <vector>

using LuaPlus::LuaObject;

namespace {

// A goober's numbers as a brick's (strength, score, blast), its pushes as accelerations in
// pixels per second² up to the level's top gravity, its speeds up to the balls' top speed.
const DataRange::Declared& kStrength =
    DataRange::Declare("Goober", "strength", -1, Brick::kMostStrength);
// Scores may be negative as well as positive, within a million either way.
const DataRange::Declared& kScore = DataRange::Declare("Goober", "gooberScore", -1000000, 1000000);
const DataRange::Declared& kExplosiveRadius =
    DataRange::Declare("Goober", "explosiveRadius", 0, 8 * Brick::kMostExplosivePower);
const DataRange::Declared& kExplosivePower =
    DataRange::Declare("Goober", "explosivePower", 0, Brick::kMostExplosivePower);
// 0: no limit.
const DataRange::Declared& kSpeedLimit = DataRange::Declare("Goober", "speedLimit", 0, 2400);
const DataRange::Declared& kRandomWalk = DataRange::Declare("Goober", "randomWalk", 0, 100000);
// Negative: away from the paddle.
const DataRange::Declared& kSeekPaddle =
    DataRange::Declare("Goober", "seekPaddle", -100000, 100000);
// Negative: from anywhere.
const DataRange::Declared& kSeekDistance = DataRange::Declare("Goober", "seekDistance", -1, 100000);
const DataRange::Declared& kGravity =
    DataRange::Declare("Goober", "gravity", -100000, 100000, true);
const DataRange::Declared& kVelocity = DataRange::Declare("Goober", "velocity", -2400, 2400, true);

// The names that ApplyClassicProperty handles itself instead of passing them to ArcadeStructure;
// each one gets a classic accessor as both its getter and its setter.
const char* const kClassicGooberProperties[] = {"damage", "takeDamageOnCollision", "noBlockBall",
                                                "passThruBricks", "passThruShields"};

} // namespace

// Plain members are bound under the name given here. Ranged members take their names and limits
// from the declarations above, so kStrength binds m_Strength as "strength". Powerups is split: the
// getter reads m_Powerups directly, while the setter goes through SetPowerups.
void Goober::RegisterProperties(Class& c)
{
    RegisterMemberProperty<PROPERTY_BOOL>(c, &Goober::m_ShowScore, "showScore");
    RegisterMemberProperty<PROPERTY_BOOL>(c, &Goober::m_DestroyOnPaddle, "destroyOnPaddle");
    RegisterMemberProperty<PROPERTY_BOOL>(c, &Goober::m_DestroyOnShield, "destroyOnShield");
    RegisterMemberProperty<PROPERTY_BOOL>(c, &Goober::m_StealLoot, "stealLoot");
    RegisterMemberProperty<PROPERTY_BOOL>(c, &Goober::m_LifetimeSoundLoop, "lifetimeSoundLoop");
    RegisterMemberProperty<PROPERTY_BOOL>(c, &Goober::m_LifetimeSound2Loop, "lifetimeSound2Loop");
    RegisterMemberProperty<PROPERTY_BOOL>(c, &Goober::m_ExplosionDangerous, "explosionDangerous");
    RegisterMemberProperty<PROPERTY_BOOL>(c, &Goober::m_HomingBlink, "homingBlink");
    RegisterMemberProperty<PROPERTY_BOOL>(c, &Goober::m_DamageFrames, "damageFrames");
    RegisterRangedProperty<PROPERTY_INT>(c, &Goober::m_Strength, kStrength);
    RegisterRangedProperty<PROPERTY_INT>(c, &Goober::m_GooberScore, kScore);
    RegisterRangedProperty<PROPERTY_INT>(c, &Goober::m_ExplosiveRadius, kExplosiveRadius);
    RegisterRangedProperty<PROPERTY_INT>(c, &Goober::m_ExplosivePower, kExplosivePower);
    RegisterRangedProperty<PROPERTY_FLOAT>(c, &Goober::m_SpeedLimit, kSpeedLimit);
    RegisterRangedProperty<PROPERTY_FLOAT>(c, &Goober::m_RandomWalk, kRandomWalk);
    RegisterRangedProperty<PROPERTY_FLOAT>(c, &Goober::m_SeekPaddle, kSeekPaddle);
    RegisterRangedProperty<PROPERTY_FLOAT>(c, &Goober::m_SeekDistance, kSeekDistance);
    RegisterRangedProperty<PROPERTY_POINT2F>(c, &Goober::m_Gravity, kGravity);
    RegisterRangedProperty<PROPERTY_POINT2F>(c, &Goober::m_Velocity, kVelocity);
    RegisterMemberProperty<PROPERTY_STRING>(c, &Goober::m_DestructionSound, "destructionSound");
    RegisterMemberProperty<PROPERTY_STRING>(c, &Goober::m_ScoreSound, "scoreSound");
    RegisterMemberProperty<PROPERTY_STRING>(c, &Goober::m_LifetimeSound, "lifetimeSound");
    RegisterMemberProperty<PROPERTY_STRING>(c, &Goober::m_LifetimeSound2, "lifetimeSound2");
    c.RegisterPropertyGetter(
        MakeMemberAccessor<PROPERTY_LUAOBJECT>(&Goober::m_Powerups, "powerups"));
    c.RegisterPropertySetter(MakeFunctionAccessor(&Goober::SetPowerups, "powerups"));
    for (const char* name : kClassicGooberProperties) {
        c.RegisterPropertyGetter(MakeClassicAccessor(name));
        c.RegisterPropertySetter(MakeClassicAccessor(name));
    }
}

// Nothing is done when the value does not change, so StartSoftPeriod runs only when the flag
// really switches from on to off.
void Goober::SetNoBlockBall(bool on)
{
    if (on == m_NoBlockBall)
        return;
    m_NoBlockBall = on;
    if (on) {
        // With the ball bit cleared from the collide mask, balls pass through the goober.
        SetCollideBits(GetCollideBits() & ~unsigned(COLLISION_BALL));
    } else {
        // Balls it overlaps now push it out gently instead of knocking it away.
        StartSoftPeriod();
        SetCollideBits(GetCollideBits() | COLLISION_BALL);
    }
}

void Goober::ApplyClassicProperty(const std::string& name, const LuaObject& value)
{
    if (name == "damage") {
        // Damage is applied at the goober's centre with no source objects. For x=100 and width 30
        // that is x=115.
        SetDamage(ClampToInt(ReadNumberFromObject(value)), nullptr, nullptr,
                  GetX() + GetWidth() / 2.0, GetY() + GetHeight() / 2.0);
    } else if (name == "takeDamageOnCollision") {
        // The new list starts with the behaviour names already set. Each string value of a given
        // table is added after them. Non-string entries are skipped, and a value that is not a
        // table adds nothing.
        std::vector<std::string> names(GetBehaviourSet(TAKE_DAMAGE_ON_COLLISION).begin(),
                                       GetBehaviourSet(TAKE_DAMAGE_ON_COLLISION).end());
        if (value.IsTable())
            for (LuaPlus::LuaTableIterator it(value); it; it.Next())
                if (it.GetValue().IsString())
                    names.emplace_back(it.GetValue().GetString());
        m_Behaviour[TAKE_DAMAGE_ON_COLLISION] =
            MakeBehaviourList(TAKE_DAMAGE_ON_COLLISION, std::move(names));
        // The callback is removed before it is added, so setting the property again does not
        // register it twice.
        RemoveHitCallback(&Goober::TakeDamageCallback, this);
        AddHitCallback(&Goober::TakeDamageCallback, this);
        // The raw value is kept so that RetrieveClassicProperties can hand it back exactly as it
        // was given.
        SetScriptField(name, value);
    } else if (name == "noBlockBall") {
        SetNoBlockBall(ReadBooleanFromObject(value));
    } else if (name == "passThruBricks") {
        // The flag and the collide mask change together: true clears the brick bit and false sets
        // it again.
        m_PassThruBricks = ReadBooleanFromObject(value);
        SetCollideBits(m_PassThruBricks ? GetCollideBits() & ~unsigned(COLLISION_BRICK)
                                        : GetCollideBits() | COLLISION_BRICK);
    } else if (name == "passThruShields") {
        // Shields follow the same rule as bricks, using the shield bit.
        m_PassThruShields = ReadBooleanFromObject(value);
        SetCollideBits(m_PassThruShields ? GetCollideBits() & ~unsigned(COLLISION_SHIELD)
                                         : GetCollideBits() | COLLISION_SHIELD);
    } else {
        // Any name not handled here falls back to the base class.
        ArcadeStructure::ApplyClassicProperty(name, value);
    }
}

// The base class fills the table first, so these keys overwrite any of the same name that it
// wrote.
void Goober::RetrieveClassicProperties(LuaObject& table)
{
    ArcadeStructure::RetrieveClassicProperties(table);
    table.SetNumber("damage", m_Damage);
    table.SetBoolean("noBlockBall", m_NoBlockBall);
    table.SetBoolean("passThruBricks", m_PassThruBricks);
    table.SetBoolean("passThruShields", m_PassThruShields);
    LuaObject takeDamage;
    // The stored script value is returned, not the merged behaviour list built when the property
    // was set.
    GetScriptField(takeDamage, "takeDamageOnCollision");
    table.SetObject("takeDamageOnCollision", takeDamage);
}

void Goober::RetrieveProperties(LuaObject& table)
{
    ArcadeStructure::RetrieveProperties(table);
    // Registered and classic names are mixed in this list, and each one is read through
    // RetrieveProperty by name. Properties left out of it, such as gooberScore or explosivePower,
    // are not copied into the table.
    const char* const names[] = {
        "velocity",       "damage",          "strength",         "showScore",  "speedLimit",
        "randomWalk",     "gravity",         "destructionSound", "scoreSound", "lifetimeSound",
        "lifetimeSound2", "destroyOnPaddle", "noBlockBall",      "stealLoot",  "seekPaddle",
        "seekDistance",   "passThruBricks",  "passThruShields",  "powerups"};
    for (const char* name : names) {
        LuaObject value;
        RetrieveProperty(value, name);
        table.SetObject(name, value);
    }
}
