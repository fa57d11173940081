// Brick: the properties scripts, levels and resource tables set and read. Setters of
// appearance properties drop the image caches so the next draw composes the image again.
#include "field/Brick.h"

#include "core/Class.h"
#include "core/DataRange.h"
#include "core/DataReport.h"
#include "core/Exception.h"
#include "core/ObjectDescription.h"
#include "core/PropertyAccessor.h"
#include "core/RangedProperty.h"
#include "core/TableOrder.h"
#include "core/Utility.h"
#include "core/ValueTypeError.h"
#include "display/Image.h"
#include "field/Ball.h"
#include "field/Powerup.h"
#include "lua/MakoLuaState.h"
#include "lua/ScriptValueReaders.h"

#include <algorithm>
#include <limits>

using LuaPlus::LuaObject;

namespace {

using BrickSetter = void (*)(Brick& brick, const LuaObject& value);

PropertyAccessor* SetterOf(BrickSetter set, const char* name)
{
    return MakeFunctionAccessor(
        [set](Object& object, const LuaObject& value) {
            set(CastPropertyObject<Brick>(object), value);
        },
        name);
}

bool ToBool(const LuaObject& v)
{
    return ReadBooleanFromObject(v);
}

// The ranges of a brick's numbers that drive play: a hopper's launch angle (a turn either
// way), its spread about the angle (a half turn at most: beyond it every direction is as
// likely) and its wait before a release (a minute at most: a held ball comes back within a
// stretch of play the stall rule allows), and a blast's power (past kMostExplosivePower a
// blast passes the field's diagonal: its radius is 8 per unit).
const DataRange::Declared& kLaunchAngle = DataRange::Declare("Brick", "launchAngle", -360, 360);
const DataRange::Declared& kHopperSpread = DataRange::Declare("Brick", "ballHopperError", 0, 180);
const DataRange::Declared& kHopperDelay =
    DataRange::Declare("Brick", "releaseBallTimerLength", 0, 60);
const DataRange::Declared& kExplosivePower =
    DataRange::Declare("Brick", "explosivePower", 0, Brick::kMostExplosivePower);
const DataRange::Declared& kExplosivePowerOnly =
    DataRange::Declare("Brick", "explosivePowerOnly", 0, Brick::kMostExplosivePower);

// Strength: -1 and -2 are the two kinds that hits do not break. Every hit on a brick that must
// break is a step of play (the stall rule waits for none), so the top is what the slowest balls
// in a wind still break within a game's bound: 30, the most a written level asks; at 100 the
// least ball speeds in a wandering wind leave such a brick standing after 30,000 passes.
// Damage, the threshold its pictures count from and a hit motion's damage count in the same
// units; damage -1 is "all of its strength".
const DataRange::Declared& kStrength =
    DataRange::Declare("Brick", "strength", -2, Brick::kMostStrength);
const DataRange::Declared& kDamage =
    DataRange::Declare("Brick", "damage", -1, Brick::kMostStrength);
const DataRange::Declared& kDamageThreshold =
    DataRange::Declare("Brick", "damageThreshold", 0, Brick::kMostStrength);
const DataRange::Declared& kHitMotionDamage =
    DataRange::Declare("Brick", "hitMotionRequiresDamage", 0, Brick::kMostStrength);
// Points a break scores (either way, far from what a player's score holds), the group a break
// takes with it (-1: none), energy levels a touch gives (a ball holds at most kMostEnergy).
const DataRange::Declared& kScore = DataRange::Declare("Brick", "score", -1000000, 1000000);
const DataRange::Declared& kDestroyGroup = DataRange::Declare("Brick", "destroyGroup", -1, 10000);
const DataRange::Declared& kAddEnergy =
    DataRange::Declare("Brick", "addEnergy", -Ball::kMostEnergy, Ball::kMostEnergy);
// A hopper makes a slot for each ball it holds; its group releases at a count of held balls.
const DataRange::Declared& kHopperSize =
    DataRange::Declare("Brick", "ballHopperSize", 0, Brick::MAX_HOPPER_SLOTS);
const DataRange::Declared& kHopperSizeOnly =
    DataRange::Declare("Brick", "ballHopperSizeOnly", 0, Brick::MAX_HOPPER_SLOTS);
const DataRange::Declared& kShowHopperSize =
    DataRange::Declare("Brick", "showBallHopperSize", 0, Brick::MAX_HOPPER_SLOTS);
const DataRange::Declared& kHopperRequirement =
    DataRange::Declare("Brick", "ballHopperRequirement", 0, Brick::MAX_HOPPER_SLOTS);
// The icon shows a power of 0 to 5; a blast's own radius reaches no farther than the field's
// diagonal, as the most power does.
const DataRange::Declared& kShowExplosivePower =
    DataRange::Declare("Brick", "showExplosivePower", 0, 5);
const DataRange::Declared& kExplosiveRadius =
    DataRange::Declare("Brick", "explosiveRadius", 0, 8 * Brick::kMostExplosivePower);
// Waits in ticks of play (healing, coming back, a phase and the progress through it): a
// minute at most.
const DataRange::Declared& kHeals = DataRange::Declare("Brick", "heals", 0, Brick::kMostTicks);
const DataRange::Declared& kHealsOnly =
    DataRange::Declare("Brick", "healsOnly", 0, Brick::kMostTicks);
const DataRange::Declared& kRegenerates =
    DataRange::Declare("Brick", "regenerates", 0, Brick::kMostTicks);
const DataRange::Declared& kPhases =
    DataRange::Declare("Brick", "phases", 0, Brick::kMostTicks, true);
const DataRange::Declared& kStageProgress =
    DataRange::Declare("Brick", "stageProgress", 0, Brick::kMostTicks);
const DataRange::Declared& kPhaseProgress =
    DataRange::Declare("Brick", "phaseProgress", 0, Brick::kPhaseChange);
// The picture's variance of colour and brightness, in channel steps.
const DataRange::Declared& kColorVariance = DataRange::Declare("Brick", "colorVariance", 0, 255);
const DataRange::Declared& kBrightnessVariance =
    DataRange::Declare("Brick", "brightnessVariance", 0, 255);
// Loot a break drops besides its power-ups; a turn either way of the brick's picture and body.
const DataRange::Declared& kExtraLoot =
    DataRange::Declare("Brick", "extraLoot", 0, Brick::MAX_EXTRA_LOOT);
const DataRange::Declared& kRotation = DataRange::Declare("Brick", "rotation", -360, 360);

// A count from data held to its declared range: each unit of it makes or counts something, so
// a value outside is reported (naming the brick and the key, and the level's place when one
// is open) and the nearest end is used. What is no number raises, as for any int property.
int HeldCount(const Brick& brick, const DataRange::Declared& range, const LuaObject& value)
{
    return DataRange::ReadInt(DescribeObject(brick), range, ReadNumberFromObject(value),
                              std::clamp(0, int(range.low), int(range.high)));
}

// Keys whose setters depend on others of the same table: a shape before the size name and
// its scale, the material before an explicit strength, the strength scaling switch and the
// threshold before the strength, the strength before the damage.
void RankBrickProperties()
{
    RankPropertyKey("brickSize", 15.6);
    RankPropertyKey("texture", 20);
    RankPropertyKey("textureOnly", 20);
    RankPropertyKey("noScaleStrength", 21);
    RankPropertyKey("damageThreshold", 21);
    RankPropertyKey("strength", 22);
    RankPropertyKey("damage", 23);
}

// The properties RetrieveProperties copies into a table, after the structure's own.
const char* const kRetrievedNames[] = {"powerupIsLoot",
                                       "powerups",
                                       "glass",
                                       "blockPaddle",
                                       "noBlockBall",
                                       "lightningProof",
                                       "bombProof",
                                       "strength",
                                       "noScaleStrength",
                                       "damage",
                                       "score",
                                       "showScore",
                                       "showSteelEdges",
                                       "steelEdgesOnly",
                                       "showWeakEdges",
                                       "weakEdgesOnly",
                                       "showSpringEdges",
                                       "springEdgesOnly",
                                       "ballEaterOnly",
                                       "showBallEater",
                                       "ballHopperSizeOnly",
                                       "ballHopperRequirement",
                                       "showBallHopperSize",
                                       "showTrappedBall",
                                       "trappedBallOnly",
                                       "showPowerup",
                                       "showAnonymousPowerup",
                                       "explosivePowerOnly",
                                       "explosiveRadius",
                                       "showExplosivePower",
                                       "healsOnly",
                                       "showHeals",
                                       "regenerates",
                                       "reviveTraits",
                                       "addEnergy",
                                       "noFlash",
                                       "invisible",
                                       "phases",
                                       "phaseToInvisible",
                                       "energyEdges",
                                       "flashEdges",
                                       "scoreOnEdges",
                                       "flashPoly",
                                       "necessary",
                                       "explodeAsLightning",
                                       "groutEdges",
                                       "groutColor",
                                       "healsSilently",
                                       "stageProgress",
                                       "phaseProgress",
                                       "phaseStrong",
                                       "destroyGroup",
                                       "extraLoot",
                                       "ballHopperInPlace",
                                       "ballHopperError",
                                       "icons",
                                       "noRotateTexture",
                                       "hitMotionRequiresDamage",
                                       "damageThreshold"};

} // namespace

// Friend of Brick: the registration needs the members.
struct BrickProperties
{
    // A member that reads back as stored and whose setter is set.
    template <int Id, typename M>
    static void Member(Class& c, M Brick::*member, const char* name, BrickSetter set)
    {
        c.RegisterPropertyGetter(MakeMemberAccessor<Id>(member, name));
        c.RegisterPropertySetter(SetterOf(set, name));
    }
    // A value kept in the script table: the setter runs, then the raw value is stored.
    static void Script(Class& c, const char* name, BrickSetter set)
    {
        c.RegisterPropertyGetter(MakeScriptAccessor(name));
        c.RegisterPropertySetter(SetterOf(set, name));
    }
    // An edge set ("left", {"top", "bottom"}, ...) the picture shows: setting it composes
    // the picture again.
    static void ShownEdges(Class& c, int Brick::*member, const char* name)
    {
        c.RegisterPropertyGetter(MakeMemberAccessor<PROPERTY_INT>(member, name));
        c.RegisterPropertySetter(MakeFunctionAccessor(
            [member](Object& o, const LuaObject& v) {
                Brick& b = CastPropertyObject<Brick>(o);
                b.*member = Brick::GetEdges(v);
                b.InvalidateImage(false);
            },
            name));
    }
    // A flag the picture shows: setting it composes the picture again, and with
    // `parameters` draws its variant parameters anew.
    static void ShownFlag(Class& c, bool Brick::*member, const char* name, bool parameters)
    {
        c.RegisterPropertyGetter(MakeMemberAccessor<PROPERTY_BOOL>(member, name));
        c.RegisterPropertySetter(MakeFunctionAccessor(
            [member, parameters](Object& o, const LuaObject& v) {
                Brick& b = CastPropertyObject<Brick>(o);
                b.*member = ToBool(v);
                b.InvalidateImage(parameters);
            },
            name));
    }
    // Set only: reading raises the class registry's property error.
    static void WriteOnly(Class& c, const char* name, BrickSetter set)
    {
        c.RegisterPropertyGetter(MakeLockedAccessor(name));
        c.RegisterPropertySetter(SetterOf(set, name));
    }

    static void Register(Class& c);

private:
    // The texture, its variants and variances, the grout.
    static void RegisterTexture(Class& c);
    // What the picture shows of the brick's traits: edges, marks, flashes, size and shape.
    static void RegisterMarks(Class& c);
    static void RegisterStrength(Class& c);
    // Materials, the edges that act on balls, and what the brick blocks.
    static void RegisterMaterials(Class& c);
    // Eating, holding and trapping balls.
    static void RegisterBallTraits(Class& c);
    // Explosives, healing, phases and the power-ups the brick holds.
    static void RegisterTraits(Class& c);
};

void BrickProperties::Register(Class& c)
{
    // Kept in the script table for the brick's own code: the traits a brick takes when it
    // comes back, the group it counts in.
    for (const char* name : {"reviveTraits", "groupID"}) {
        c.RegisterPropertyGetter(MakeScriptAccessor(name));
        c.RegisterPropertySetter(MakeScriptAccessor(name));
    }
    // The hopper's launch angle in degrees, kept in the script table too: a number is held
    // to a turn either way (what is no number is reported and 0 is used), so a launch
    // always has a direction.
    Script(c, "launchAngle", [](Brick& b, const LuaObject& v) {
        if (!v.IsNumber()) {
            b.SetScriptField("launchAngle", v);
            return;
        }
        LuaObject held;
        held.AssignNumber(GetGlobalLuaState(),
                          DataRange::Read(DescribeObject(b), kLaunchAngle, v.GetNumber(), 0.0));
        b.SetScriptField("launchAngle", held);
    });
    RegisterTexture(c);
    RegisterMarks(c);
    RegisterStrength(c);
    RegisterMaterials(c);
    RegisterBallTraits(c);
    RegisterTraits(c);
    RankBrickProperties();
}

// ---- Appearance --------------------------------------------------------------------------

void BrickProperties::RegisterTexture(Class& c)
{
    using B = Brick;
    WriteOnly(c, "texture",
              [](B& b, const LuaObject& v) { b.SetTexture(ReadStringFromObject(v), true); });
    Script(c, "textureOnly", [](B& b, const LuaObject& v) {
        b.SetTexture(ReadStringFromObject(v), false);
        b.SetScriptField("textureOnly", v);
    });
    Script(c, "variant",
           [](B& b, const LuaObject& v) { b.SetVariantMember(b.m_Variant, "variant", v, true); });
    Script(c, "shapeVariant", [](B& b, const LuaObject& v) {
        b.SetVariantMember(b.m_ShapeVariant, "shapeVariant", v, true);
    });
    Script(c, "crackVariant", [](B& b, const LuaObject& v) {
        b.SetVariantMember(b.m_CrackVariant, "crackVariant", v, false);
    });
    Script(c, "bevelVariant", [](B& b, const LuaObject& v) {
        b.SetVariantMember(b.m_BevelVariant, "bevelVariant", v, true);
    });
    Script(c, "colorVariance", [](B& b, const LuaObject& v) {
        b.m_PendingColorVariance = HeldCount(b, kColorVariance, v);
        b.InvalidateImage(true);
        b.SetScriptField("colorVariance", v);
    });
    Script(c, "brightnessVariance", [](B& b, const LuaObject& v) {
        b.m_PendingBrightnessVariance = HeldCount(b, kBrightnessVariance, v);
        b.InvalidateImage(true);
        b.SetScriptField("brightnessVariance", v);
    });
    Script(c, "icons", [](B& b, const LuaObject& v) {
        b.InvalidateImage(false);
        b.SetScriptField("icons", v);
    });
    ShownFlag(c, &B::m_NoRotateTexture, "noRotateTexture", true);
    ShownEdges(c, &B::m_GroutEdges, "groutEdges");
    Member<PROPERTY_COLOR>(c, &B::m_GroutColor, "groutColor", [](B& b, const LuaObject& v) {
        b.m_GroutColor = Color(v);
        b.InvalidateImage(false);
    });
}

void BrickProperties::RegisterMarks(Class& c)
{
    using B = Brick;
    ShownEdges(c, &B::m_ShowSteelEdges, "showSteelEdges");
    ShownEdges(c, &B::m_ShowSpringEdges, "showSpringEdges");
    ShownEdges(c, &B::m_ShowWeakEdges, "showWeakEdges");
    ShownFlag(c, &B::m_ShowBallEater, "showBallEater", false);
    Member<PROPERTY_INT>(c, &B::m_ShowBallHopperSize, "showBallHopperSize",
                         [](B& b, const LuaObject& v) {
                             b.SetShowBallHopperSize(HeldCount(b, kShowHopperSize, v));
                         });
    ShownFlag(c, &B::m_ShowTrappedBall, "showTrappedBall", false);
    Member<PROPERTY_BOOL>(c, &B::m_ShowPowerup, "showPowerup", [](B& b, const LuaObject& v) {
        b.m_ShowPowerup = ToBool(v);
        if (b.m_ShowPowerup)
            b.m_ShowAnonymousPowerup = false;
        b.InvalidateImage(false);
    });
    ShownFlag(c, &B::m_ShowAnonymousPowerup, "showAnonymousPowerup", false);
    Member<PROPERTY_INT>(c, &B::m_ShowExplosivePower, "showExplosivePower",
                         [](B& b, const LuaObject& v) {
                             b.SetShowExplosivePower(HeldCount(b, kShowExplosivePower, v));
                         });
    ShownFlag(c, &B::m_ShowHeals, "showHeals", false);
    RegisterMemberProperty<PROPERTY_BOOL>(c, &B::m_ShowScore, "showScore");
    Member<PROPERTY_BOOL>(c, &B::m_Invisible, "invisible", [](B& b, const LuaObject& v) {
        b.m_Invisible = ToBool(v);
        b.m_ImageValid = false;
    });
    RegisterMemberProperty<PROPERTY_BOOL>(c, &B::m_NoFlash, "noFlash");
    Member<PROPERTY_INT>(c, &B::m_FlashEdges, "flashEdges",
                         [](B& b, const LuaObject& v) { b.m_FlashEdges = Brick::GetEdges(v); });
    RegisterMemberProperty<PROPERTY_POLY>(c, &B::m_FlashPoly, "flashPoly");
    WriteOnly(c, "brickSize",
              [](B& b, const LuaObject& v) { b.SetBrickSize(ReadStringFromObject(v)); });
    WriteOnly(c, "polyScale",
              [](B& b, const LuaObject& v) { b.SetPolyScale(ArcadeStructure::ReadPolyScale(v)); });
}

// ---- Strength, damage, score -------------------------------------------------------------

void BrickProperties::RegisterStrength(Class& c)
{
    using B = Brick;
    Member<PROPERTY_INT>(c, &B::m_Strength, "strength", [](B& b, const LuaObject& v) {
        b.SetStrength(HeldCount(b, kStrength, v));
    });
    RegisterMemberProperty<PROPERTY_BOOL>(c, &B::m_NoScaleStrength, "noScaleStrength");
    Member<PROPERTY_INT>(c, &B::m_Damage, "damage", [](B& b, const LuaObject& v) {
        int damage = HeldCount(b, kDamage, v);
        if (damage == -1)
            damage = b.m_Strength == -1 ? 0 : b.m_Strength;
        const Vector2D centre = b.GetCentre();
        b.SetDamage(damage, nullptr, nullptr, centre.x, centre.y);
    });
    RegisterRangedProperty<PROPERTY_INT>(c, &B::m_DamageThreshold, kDamageThreshold);
    RegisterRangedProperty<PROPERTY_INT>(c, &B::m_HitMotionRequiresDamage, kHitMotionDamage);
    RegisterRangedProperty<PROPERTY_INT>(c, &B::m_Score, kScore);
    Member<PROPERTY_INT>(c, &B::m_ScoreOnEdges, "scoreOnEdges",
                         [](B& b, const LuaObject& v) { b.m_ScoreOnEdges = Brick::GetEdges(v); });
    RegisterMemberProperty<PROPERTY_BOOL>(c, &B::m_Necessary, "necessary");
    RegisterRangedProperty<PROPERTY_INT>(c, &B::m_DestroyGroup, kDestroyGroup);
    Script(c, "takeDamageOnCollision",
           [](B& b, const LuaObject& v) { b.SetTakeDamageOnCollision(v); });
}

// ---- Materials, edges and blocking --------------------------------------------------------

void BrickProperties::RegisterMaterials(Class& c)
{
    using B = Brick;
    RegisterMemberProperty<PROPERTY_BOOL>(c, &B::m_Glass, "glass");
    RegisterMemberProperty<PROPERTY_BOOL>(c, &B::m_Bush, "bush");
    RegisterMemberProperty<PROPERTY_BOOL>(c, &B::m_Key, "key");
    struct EdgePair
    {
        const char* both;
        const char* only;
        int B::*member;
        int B::*shown;
    };
    static const EdgePair kEdgePairs[] = {
        {"steelEdges", "steelEdgesOnly", &B::m_SteelEdges, &B::m_ShowSteelEdges},
        {"springEdges", "springEdgesOnly", &B::m_SpringEdges, &B::m_ShowSpringEdges},
        {"weakEdges", "weakEdgesOnly", &B::m_WeakEdges, &B::m_ShowWeakEdges}};
    for (const EdgePair& pair : kEdgePairs) {
        const EdgePair* p = &pair;
        c.RegisterPropertyGetter(MakeLockedAccessor(p->both));
        c.RegisterPropertySetter(MakeFunctionAccessor(
            [p](Object& o, const LuaObject& v) {
                B& b = CastPropertyObject<B>(o);
                b.*(p->member) = b.*(p->shown) = Brick::GetEdges(v);
                b.InvalidateImage(false);
            },
            p->both));
        ShownEdges(c, p->member, p->only);
    }
    ShownEdges(c, &B::m_EnergyEdges, "energyEdges");
    RegisterRangedProperty<PROPERTY_INT>(c, &B::m_AddEnergy, kAddEnergy);
    Member<PROPERTY_BOOL>(c, &B::m_BlockPaddle, "blockPaddle",
                          [](B& b, const LuaObject& v) { b.SetBlockPaddle(ToBool(v)); });
    Member<PROPERTY_BOOL>(c, &B::m_NoBlockBall, "noBlockBall",
                          [](B& b, const LuaObject& v) { b.SetNoBlockBall(ToBool(v)); });
    RegisterMemberProperty<PROPERTY_BOOL>(c, &B::m_LightningProof, "lightningProof");
    RegisterMemberProperty<PROPERTY_BOOL>(c, &B::m_BombProof, "bombProof");
}

// ---- Traits --------------------------------------------------------------------------------

void BrickProperties::RegisterBallTraits(Class& c)
{
    using B = Brick;
    WriteOnly(c, "ballEater", [](B& b, const LuaObject& v) {
        b.m_BallEater = b.m_ShowBallEater = ToBool(v);
        b.InvalidateImage(false);
    });
    ShownFlag(c, &B::m_BallEater, "ballEaterOnly", false);
    WriteOnly(c, "ballHopperSize",
              [](B& b, const LuaObject& v) { b.SetBallHopperSize(HeldCount(b, kHopperSize, v)); });
    Member<PROPERTY_INT>(c, &B::m_BallHopperSize, "ballHopperSizeOnly",
                         [](B& b, const LuaObject& v) {
                             b.SetBallHopperSizeOnly(HeldCount(b, kHopperSizeOnly, v));
                             b.InvalidateImage(false);
                         });
    RegisterRangedProperty<PROPERTY_INT>(c, &B::m_BallHopperRequirement, kHopperRequirement);
    RegisterMemberProperty<PROPERTY_BOOL>(c, &B::m_BallHopperInPlace, "ballHopperInPlace");
    // The spread of a launch about its angle, a half turn at most (beyond it every
    // direction is as likely), and the wait before a release, a minute at most: a held ball
    // comes back within a stretch of play the stall rule allows.
    Member<PROPERTY_FLOAT>(
        c, &B::m_BallHopperError, "ballHopperError", [](B& b, const LuaObject& v) {
            b.m_BallHopperError = float(
                DataRange::Read(DescribeObject(b), kHopperSpread, ReadNumberFromObject(v), 10.0));
        });
    Member<PROPERTY_FLOAT>(
        c, &B::m_ReleaseBallTimerLength, "releaseBallTimerLength", [](B& b, const LuaObject& v) {
            b.m_ReleaseBallTimerLength = float(
                DataRange::Read(DescribeObject(b), kHopperDelay, ReadNumberFromObject(v), 1.0));
        });
    WriteOnly(c, "trappedBall", [](B& b, const LuaObject& v) {
        b.SetTrappedBall(v);
        b.m_ShowTrappedBall = !v.IsNil();
        b.InvalidateImage(false);
    });
    Script(c, "trappedBallOnly", [](B& b, const LuaObject& v) {
        b.SetTrappedBall(v);
        b.SetScriptField("trappedBallOnly", v);
    });
}

void BrickProperties::RegisterTraits(Class& c)
{
    using B = Brick;
    // A power below 0 means nothing, and one past kMostExplosivePower blasts no more than
    // the whole field (its radius, 8 per unit, passes the field's diagonal): it is
    // reported and the nearest end is used.
    WriteOnly(c, "explosivePower", [](B& b, const LuaObject& v) {
        b.SetExplosivePower(HeldCount(b, kExplosivePower, v));
    });
    Member<PROPERTY_INT>(c, &B::m_ExplosivePower, "explosivePowerOnly",
                         [](B& b, const LuaObject& v) {
                             b.m_ExplosivePower = HeldCount(b, kExplosivePowerOnly, v);
                         });
    RegisterRangedProperty<PROPERTY_INT>(c, &B::m_ExplosiveRadius, kExplosiveRadius);
    ShownFlag(c, &B::m_ExplodeAsLightning, "explodeAsLightning", false);
    WriteOnly(c, "heals",
              [](B& b, const LuaObject& v) { b.SetHeals(HeldCount(b, kHeals, v), true); });
    Member<PROPERTY_INT>(c, &B::m_Heals, "healsOnly", [](B& b, const LuaObject& v) {
        b.SetHeals(HeldCount(b, kHealsOnly, v), false);
    });
    RegisterMemberProperty<PROPERTY_BOOL>(c, &B::m_HealsSilently, "healsSilently");
    RegisterRangedProperty<PROPERTY_INT>(c, &B::m_Regenerates, kRegenerates);
    Script(c, "phases", [](B& b, const LuaObject& v) { b.SetPhases(v); });
    Member<PROPERTY_BOOL>(c, &B::m_PhaseStrong, "phaseStrong", [](B& b, const LuaObject& v) {
        b.m_PhaseStrong = ToBool(v);
        b.UpdatePhaseInvisibility();
    });
    Member<PROPERTY_INT>(c, &B::m_PhaseProgress, "phaseProgress", [](B& b, const LuaObject& v) {
        b.m_PhaseProgress = HeldCount(b, kPhaseProgress, v);
        b.UpdatePhaseInvisibility();
    });
    Member<PROPERTY_INT>(c, &B::m_StageProgress, "stageProgress", [](B& b, const LuaObject& v) {
        b.m_StageProgress = HeldCount(b, kStageProgress, v);
        b.UpdatePhaseInvisibility();
    });
    Member<PROPERTY_BOOL>(c, &B::m_PhaseToInvisible, "phaseToInvisible",
                          [](B& b, const LuaObject& v) {
                              b.m_PhaseToInvisible = ToBool(v);
                              b.UpdatePhaseInvisibility();
                          });
    Member<PROPERTY_LUAOBJECT>(c, &B::m_Powerups, "powerups",
                               [](B& b, const LuaObject& v) { b.SetPowerups(v); });
    RegisterMemberProperty<PROPERTY_BOOL>(c, &B::m_PowerupIsLoot, "powerupIsLoot");
    Member<PROPERTY_INT>(c, &B::m_ExtraLoot, "extraLoot", [](B& b, const LuaObject& v) {
        b.m_ExtraLoot = HeldCount(b, kExtraLoot, v);
    });
}

void Brick::RegisterProperties(Class& c)
{
    BrickProperties::Register(c);
    c.BuildDefaults();
}

// ---- Setters -------------------------------------------------------------------------------

void Brick::SetTexture(const std::string& name, bool materialRules)
{
    LuaObject colour;
    colour.AssignString(GetGlobalLuaState(), name.c_str());
    m_BrickColor.SetColor(colour);
    m_Material = name;
    InvalidateImage(true, true);
    if (materialRules) {
        m_Glass = name == "Glass";
        if (name == "Steel")
            SetStrength(-1);
        SetScriptField("textureOnly", colour);
    }
}

void Brick::SetVariantMember(std::string& member, const char* property, const LuaObject& v,
                             bool parameters)
{
    auto held = [](const std::string& s) { return s.empty() ? std::string() : "." + s; };
    if (v.IsString()) {
        member = held(v.GetString());
    } else if (v.IsTable()) {
        int n = 0;
        while (!v[n + 1].IsNil())
            ++n;
        if (n > 0)
            member = held(ReadStringFromObject(v[RandomInt(n) + 1]));
    }
    SetScriptField(property, v);
    InvalidateImage(true, parameters);
}

void Brick::SetPowerups(const LuaObject& value)
{
    // Any value: what names no kind is reported and left out.
    m_Powerups = Powerup::KindsOnly(value);
    DeletePowerupObjects();
    InvalidateImage(false);
}

void Brick::SetPhases(const LuaObject& value)
{
    m_PhaseStrongTicks = m_PhaseWeakTicks = 0;
    if (value.IsTable()) {
        const LuaObject x = value["x"].IsNil() ? value[1] : value["x"];
        const LuaObject y = value["y"].IsNil() ? value[2] : value["y"];
        const auto ticks = [this](const LuaObject& n, const char* which) {
            return n.IsNumber()
                       ? DataRange::ReadInt(DescribeObject(*this), kPhases.key + which,
                                            n.GetNumber(), int(kPhases.low), int(kPhases.high), 0)
                       : 0;
        };
        m_PhaseStrongTicks = ticks(x, "[1]");
        m_PhaseWeakTicks = ticks(y, "[2]");
    } else if (!value.IsNil()) {
        MAKO_THROW_VALUE_TYPE("a table of two tick counts", value);
    }
    SetScriptField("phases", value);
    m_ImageValid = false;
    m_BaseImage.reset();
}

void Brick::SetHeals(int ticks, bool show)
{
    m_Heals = ticks;
    if (show)
        m_ShowHeals = ticks > 0;
    if (ticks == 0)
        m_HealCountdown = 0;
    else if (m_Damage != 0 && m_HealCountdown == 0)
        m_HealCountdown = ticks;
    InvalidateImage(false);
}

void Brick::SetPolyScale(double factor)
{
    InvalidateImage(true);
    if (m_FlashPoly.GetNumVertices()) {
        std::vector<Point2f> scaled;
        for (const Point2f& v : m_FlashPoly.GetVertices())
            scaled.emplace_back(float(v.x * factor), float(v.y * factor));
        m_FlashPoly.SetVertices(scaled);
        m_FlashPoly.BuildEdges();
    }
    LuaObject value;
    value.AssignNumber(GetGlobalLuaState(), factor);
    ArcadeStructure::ApplyClassicProperty("polyScale", value);
}

void Brick::SetTakeDamageOnCollision(const LuaObject& value)
{
    // Shared with the other bricks made from the same table.
    m_TakeDamageFrom = ReadBehaviourList(TAKE_DAMAGE_ON_COLLISION, value);
    RemoveHitCallback(&Brick::TakeDamageOnCollisionHit, this);
    AddHitCallback(&Brick::TakeDamageOnCollisionHit, this);
    SetScriptField("takeDamageOnCollision", value);
}

void Brick::SetBlockPaddle(bool block)
{
    m_BlockPaddle = block;
    SetCollideBits(block ? (m_CollideBits | 16u) : (m_CollideBits & ~16u));
}

void Brick::SetNoBlockBall(bool noBlock)
{
    const bool was = m_NoBlockBall;
    m_NoBlockBall = noBlock;
    if (noBlock) {
        SetCollideBits(m_CollideBits & ~1u);
    } else {
        SetCollideBits(m_CollideBits | 1u);
        if (was)
            StartSoftPeriod();
    }
}

void Brick::UpdatePhaseInvisibility()
{
    if (!m_PhaseToInvisible)
        return;
    const double v = m_PhaseProgress / double(kPhaseChange);
    SetAlpha(std::uint8_t(255 * (m_PhaseStrong ? v : 1 - v)));
    SetDrawMode(DRAWMODE_DEFAULT);
    SetNoBlockBall(m_PhaseStrong || m_PhaseProgress != 0);
}

// ---- Reading back ----------------------------------------------------------------------------

void Brick::ApplyClassicProperty(const std::string& name, const LuaObject& value)
{
    if (name == "rotation") {
        SetRotation(
            DataRange::Read(DescribeObject(*this), kRotation, ReadNumberFromObject(value), 0.0));
        return;
    }
    ArcadeStructure::ApplyClassicProperty(name, value);
    // The body follows a brick put elsewhere, and the trapped ball sits at its centre.
    if (name == "position" && m_Geom)
        SyncToPhysics();
    if (name == "position" && m_TrappedBall) {
        const Vector2D c = GetCentre();
        m_TrappedBall->SetPosition(int(c.x - m_TrappedBall->GetWidth() / 2.0),
                                   int(c.y - m_TrappedBall->GetHeight() / 2.0));
    }
}

void Brick::RetrieveClassicProperties(LuaObject& table)
{
    ArcadeStructure::RetrieveClassicProperties(table);
}

void Brick::RetrieveProperties(LuaObject& table)
{
    ArcadeStructure::RetrieveProperties(table);
    for (const char* name : kRetrievedNames) {
        LuaObject value;
        RetrieveProperty(value, name);
        table.SetObject(name, value);
    }
}
