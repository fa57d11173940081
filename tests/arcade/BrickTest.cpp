// Bricks: the data model read back from tables, strength scaling, edge masks, damage
// stages, the image-name grammar and searches, composition of every brick resource the
// game ships, and the construction entry that keeps one bad brick from ending a level.
#include "FieldScene.h"

#include "core/Log.h"
#include "core/Random.h"
#include "display/Canvas.h"
#include "display/DisplayManager.h"
#include "display/Image.h"
#include "field/Brick.h"
#include "field/Powerup.h"
#include "lua/MakoLuaState.h"
#include "support/MessageOf.h"
#include "support/engine/FieldWorld.h"
#include "support/engine/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace fieldtest;
using LuaPlus::LuaObject;

namespace {

// Fixture for building bricks from Lua table expressions in the field and reading their properties
// back as Lua values.
class BrickTest : public FieldTest
{
protected:
    // One test below sets the global brickStrengthOverride once per row. Putting it back to 1.0
    // here keeps that scale from reaching bricks that later tests build through the same global
    // Lua state.
    ~BrickTest() override
    {
        GetGlobalLuaState()->GetGlobals().SetNumber("brickStrengthOverride", 1.0);
    }

    // A brick from a Lua table expression, placed in the field.
    Brick* Make(const std::string& table)
    {
        // The cast is null when the table builds a structure that is not a Brick. The expectation
        // then records the failing table, and nothing is placed in the field.
        Brick* brick = dynamic_cast<Brick*>(MakeStructure(table));
        EXPECT_NE(nullptr, brick) << table;
        return brick ? root->Place(brick) : nullptr;
    }
    // Returns whatever RetrieveProperty writes into a fresh LuaObject. For a write-only name the
    // read reports a message instead, which the property test checks through MessageOf.
    LuaObject Read(Brick* brick, const char* name)
    {
        LuaObject value;
        brick->RetrieveProperty(value, name);
        return value;
    }
};

} // namespace

// The defaults a brick gets from a table that only names its class. Collide bits 257 are 256 plus
// bit 1, the bit that clearing noBlockBall gives back in a later test.
TEST_F(BrickTest, ANewBrickIsAWhiteStrengthOneRectangleThatBallsAndBlastsHit)
{
    Brick* brick = Make("{class = 'Brick'}");
    EXPECT_EQ(32, brick->GetShapeWidth());
    EXPECT_EQ(16, brick->GetShapeHeight());
    EXPECT_EQ(Palette::White, brick->GetBrickColor());
    EXPECT_EQ(1, brick->GetStrength());
    EXPECT_EQ(0, brick->GetDamage());
    EXPECT_EQ(1, brick->GetScore());
    EXPECT_FALSE(brick->IsNecessary());
    EXPECT_EQ(2u, brick->GetCategoryBits());
    EXPECT_EQ(257u, brick->GetCollideBits());
    const LuaObject cracks = Read(brick, "crackVariant");
    ASSERT_TRUE(cracks.IsTable());
    EXPECT_STREQ("1", cracks[1].GetString());
    EXPECT_STREQ("2", cracks[2].GetString());
}

// A strength and a damage from data are held to what a brick can count: a strength to
// -2 (never revealed) .. kMostStrength, a damage to -1 (the whole strength) .. kMostStrength,
// each mend named; so strength less damage always fits an int.
TEST_F(BrickTest, AStrengthAndADamageFromDataAreHeldToWhatABrickCounts)
{
    bbtest::LogCapture log;
    // 2^31 is one past the largest int. The log line checked below shows the mend: 2147483648 is
    // outside -2 to 30, so 30 is used, and that is kMostStrength.
    Brick* strong = Make("{class = 'Brick', noScaleStrength = true, strength = 2^31}");
    EXPECT_EQ(Brick::kMostStrength, strong->GetStrength());
    Brick* low = Make("{class = 'Brick', noScaleStrength = true, strength = -2^31}");
    EXPECT_EQ(-2, low->GetStrength());
    Brick* hurt = Make("{class = 'Brick', noScaleStrength = true, strength = 5, damage = 0}");
    EXPECT_EQ(0, hurt->GetDamage());
    EXPECT_FALSE(hurt->IsDead());
    // A damage of 2^31 on a strength-5 brick is held to kMostStrength as well. Only the stored
    // value is checked here, not whether the brick dies.
    Brick* far = Make("{class = 'Brick', noScaleStrength = true, strength = 5, damage = 2^31}");
    EXPECT_EQ(Brick::kMostStrength, far->GetDamage());
    // This brick is kept only for its log line: -2147483648 is below the damage floor of -1, so -1
    // (the whole strength) is used.
    Make("{class = 'Brick', noScaleStrength = true, strength = 5, damage = -2^31}");
    EXPECT_NE(log.Text().find("\"strength\": 2147483648 is outside -2 to 30; 30 is used"),
              std::string::npos)
        << log.Text();
    EXPECT_NE(log.Text().find("\"damage\": -2147483648 is outside -1 to 30; -1 is used"),
              std::string::npos)
        << log.Text();
}

TEST_F(BrickTest, PropertiesReadBackAsTheirSettersStoredThem)
{
    Brick* brick = Make(
        "{class = 'Brick', textureOnly = 'Stone', strength = 4, damageThreshold = 2, score = 25,"
        " necessary = true, steelEdges = {bottom = true, left = true, right = true},"
        " weakEdgesOnly = 65535, springEdges = 1, energyEdges = {top = true}, addEnergy = 3,"
        " groutEdges = 15, groutColor = 'Red', showAnonymousPowerup = true, showPowerup = true,"
        " powerups = 'Split', ballHopperSize = 2, ballHopperRequirement = 4,"
        " ballHopperError = 45, releaseBallTimerLength = 0.75, explosivePower = 7,"
        " explosiveRadius = 40, heals = 300, regenerates = 600, phases = {x = 30, y = 40},"
        " blockPaddle = true, noBlockBall = true, destroyGroup = 3, extraLoot = 2,"
        " icons = {'Icon.Key.png'}, flashEdges = {top = true}, scoreOnEdges = 4}");
    struct Expect
    {
        const char* name;
        double value;
    };
    // Side tables read back as masks: bottom, left and right give 14, and top alone gives 1. Each
    // show... value is checked on its own, because it can differ from its ...Only value, as 65535
    // against 0 and 7 against 5 do here.
    const Expect numbers[] = {{"strength", 4},
                              {"damageThreshold", 2},
                              {"score", 25},
                              {"steelEdgesOnly", 14},
                              {"showSteelEdges", 14},
                              {"weakEdgesOnly", 65535},
                              {"showWeakEdges", 0},
                              {"springEdgesOnly", 1},
                              {"showSpringEdges", 1},
                              {"energyEdges", 1},
                              {"addEnergy", 3},
                              {"groutEdges", 15},
                              {"ballHopperSizeOnly", 2},
                              {"showBallHopperSize", 2},
                              {"ballHopperRequirement", 4},
                              {"ballHopperError", 45},
                              {"releaseBallTimerLength", 0.75},
                              {"explosivePowerOnly", 7},
                              {"showExplosivePower", 5},
                              {"explosiveRadius", 40},
                              {"healsOnly", 300},
                              {"regenerates", 600},
                              {"destroyGroup", 3},
                              {"extraLoot", 2},
                              {"flashEdges", 1},
                              {"scoreOnEdges", 4}};
    // GetNumber returns a double, so fractional settings such as 0.75 are compared exactly, and
    // every miss names its property.
    for (const Expect& e : numbers)
        EXPECT_DOUBLE_EQ(e.value, Read(brick, e.name).GetNumber()) << e.name;
    for (const char* on : {"necessary", "showPowerup", "showHeals", "blockPaddle", "noBlockBall"})
        EXPECT_TRUE(Read(brick, on).GetBoolean()) << on;
    // The table sets showAnonymousPowerup to true, yet it reads back false once showPowerup is set
    // as well.
    EXPECT_FALSE(Read(brick, "showAnonymousPowerup").GetBoolean()) << "showPowerup clears it";
    EXPECT_STREQ("Split", Read(brick, "powerups")[1].GetString());
    EXPECT_EQ(30, Read(brick, "phases")["x"].GetNumber());
    EXPECT_STREQ("Icon.Key.png", Read(brick, "icons")[1].GetString());
    EXPECT_EQ(2u, brick->GetCategoryBits());
    EXPECT_EQ(256u | 16u, brick->GetCollideBits()) << "paddle bit on, ball bit off";
    // With a hopper size of 2 and nothing caught, the pair is (2, 0). The first member follows the
    // hopper size, and the second counts balls held.
    EXPECT_EQ(std::make_pair(2, 0), brick->CountTrappedBalls());

    // The whole table reads back without touching a write-only property.
    LuaObject all;
    // RetrieveProperties fills an existing table, so one is made in the global state first.
    all.AssignNewTable(GetGlobalLuaState());
    brick->RetrieveProperties(all);
    EXPECT_EQ(4, all["strength"].GetNumber());
    // Each of these names can be applied but not retrieved. Reading one alone must report a
    // message, while the whole-table read above must pass over them silently.
    for (const char* writeOnly : {"texture", "steelEdges", "brickSize", "heals", "trappedBall"})
        EXPECT_NE("", bbtest::MessageOf([&] { Read(brick, writeOnly); })) << writeOnly;

    // Clearing noBlockBall gives the ball bit back.
    brick->ApplyBoolProperty("noBlockBall", false);
    // Only bit 1 returns. The 256 and 16 bits set by the default and by blockPaddle stay as they
    // were.
    EXPECT_EQ(256u | 16u | 1u, brick->GetCollideBits());
}

// texture brings a material's rules along with its look: MetalBrick gives strength -1, and Glass
// makes the brick glass. textureOnly changes the look alone.
TEST_F(BrickTest, MaterialRulesComeWithTextureButNotWithTextureOnly)
{
    EXPECT_EQ(-1, Make("{class = 'Brick', resources = {'MetalBrick'}}")->GetStrength());
    Brick* steel = Make("{class = 'Brick', strength = 3, texture = 'Steel'}");
    EXPECT_EQ(3, steel->GetStrength()) << "an explicit strength beside the material wins";
    Brick* steelLook = Make("{class = 'Brick', textureOnly = 'Steel'}");
    EXPECT_EQ(1, steelLook->GetStrength());
    Brick* glass = Make("{class = 'Brick', texture = 'Glass'}");
    EXPECT_TRUE(glass->IsGlass());
    EXPECT_STREQ("Glass", Read(glass, "textureOnly").GetString());
    EXPECT_FALSE(Make("{class = 'Brick', textureOnly = 'Glass'}")->IsGlass());
    EXPECT_EQ(Palette::Stone, Make("{class = 'Brick', texture = 'Stone'}")->GetBrickColor());
}

// Results here drop the fraction: 1.5 x 3 = 4.5 gives 4, and 0.5 x 5 = 2.5 gives 2. A strength of
// 1, a strength of -1, or noScaleStrength leaves the value unscaled.
TEST_F(BrickTest, StrengthsAboveOneScaleWithTheSkillOverride)
{
    struct Row
    {
        double scale;
        int strength;
        bool noScale;
        int expected;
    };
    const Row rows[] = {{1.5, 3, false, 4}, {1.5, 1, false, 1},    {1.5, 3, true, 3},
                        {0.5, 5, false, 2}, {1.25, -1, false, -1}, {0.5, 2, false, 1}};
    for (const Row& r : rows) {
        // Each row sets a new scale before building its brick. The destructor puts the scale back
        // afterwards.
        GetGlobalLuaState()->GetGlobals().SetNumber("brickStrengthOverride", r.scale);
        Brick* brick = Make(
            "{class = 'Brick', noScaleStrength = " + std::string(r.noScale ? "true" : "false") +
            ", strength = " + std::to_string(r.strength) + "}");
        EXPECT_EQ(r.expected, brick->GetStrength()) << r.scale << " x " << r.strength;
    }
}

// Side bits as these rows show them: top is 1, bottom is 4, and left with right is 10. A side set
// to false adds nothing, and plain numbers, even 65535, pass through unchanged.
TEST_F(BrickTest, EdgeMasksComeFromNumbersOrSideTables)
{
    struct Row
    {
        const char* lua;
        int mask;
    };
    const Row rows[] = {{"nil", 0},
                        {"15", 15},
                        {"65535", 65535},
                        {"{top = true}", 1},
                        {"{right = true, left = true}", 10},
                        {"{bottom = true, left = true, right = true}", 14},
                        {"{top = false, bottom = true}", 4},
                        {"{}", 0}};
    for (const Row& r : rows)
        EXPECT_EQ(r.mask, Brick::GetEdges(bbtest::EvalLua(r.lua))) << r.lua;
    // A string is neither a number nor a side table, so GetEdges reports a message instead of
    // returning a mask.
    EXPECT_NE("", bbtest::MessageOf([] { Brick::GetEdges(bbtest::EvalLua("'top'")); }));
}

// With strength 10 and four stages, damage maps to frames like this: 0 gives frame 0, 1-3 give 1,
// 4-6 give 2, and 7-9 give 3. Only damage equal to the strength kills.
TEST_F(BrickTest, DamageStagesFollowTheThresholdAndTheLastPointBreaks)
{
    // Crates are whole blocks with four damage frames of their own.
    Brick* crate = Make("{class = 'Brick', resources = {'CrateBrick'}, strength = 10}");
    passes.Step();
    ASSERT_TRUE(crate->IsImageValid());
    ASSERT_FALSE(crate->ShowsPlaceholder());
    ASSERT_EQ(4, crate->GetDamageStages());
    const int frames[] = {0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
    for (int d = 0; d < 10; ++d) {
        crate->ApplyIntProperty("damage", d);
        EXPECT_EQ(frames[d], crate->GetFrame()) << "damage " << d;
        EXPECT_FALSE(crate->IsDead());
    }
    crate->ApplyIntProperty("damage", 10);
    EXPECT_TRUE(crate->IsDead());
    EXPECT_EQ(5, logic.score) << "a broken crate scores";

    // A higher threshold keeps the first point invisible; a threshold at the strength (no
    // span to divide) shows the last stage.
    Brick* smash =
        Make("{class = 'Brick', resources = {'CrateBrick', 'RequireSmash'}, strength = 10}");
    passes.Step();
    // Under RequireSmash the first point of damage still shows frame 0, and the second moves the
    // crate to frame 1.
    smash->ApplyIntProperty("damage", 1);
    EXPECT_EQ(0, smash->GetFrame());
    smash->ApplyIntProperty("damage", 2);
    EXPECT_EQ(1, smash->GetFrame());
    Brick* flat =
        Make("{class = 'Brick', resources = {'CrateBrick'}, strength = 3, damageThreshold = 3}");
    passes.Step();
    // Threshold 3 on strength 3 leaves no span to divide. Damage 3 gives stage 3, and anything
    // below it gives stage 0.
    EXPECT_EQ(3, flat->StageForDamage(3));
    EXPECT_EQ(0, flat->StageForDamage(2));

    // "Full" damage breaks an ordinary brick and leaves an indestructible one whole.
    Brick* full = Make("{class = 'Brick', strength = 4}");
    // A damage of -1 stands for the whole strength. It kills a strength-4 brick, but a steel brick
    // keeps damage 0 and lives.
    full->ApplyIntProperty("damage", -1);
    EXPECT_TRUE(full->IsDead());
    Brick* steel = Make("{class = 'Brick', texture = 'Steel'}");
    steel->ApplyIntProperty("damage", -1);
    EXPECT_FALSE(steel->IsDead());
    EXPECT_EQ(0, steel->GetDamage());
}

TEST_F(BrickTest, ResourceNamesFollowTheGrammar)
{
    Brick* brick =
        Make("{class = 'Brick', textureOnly = 'Wood', variant = '2', bevelVariant = 'Sharp',"
             " brickSize = 'Double'}");
    // Names join their parts with dots. The variant '2' appears as .2, and sizes come from the
    // argument, here 64 for a Double brick.
    EXPECT_EQ("Texture.Wood.2.png", brick->TextureName());
    EXPECT_EQ("Shape.Rectangle.64.Outline.png", brick->OutlineName(64));
    EXPECT_EQ("Shape.Rectangle.64.Bevel.0.Sharp.png", brick->BevelName(64, 0, true));
    EXPECT_EQ("Shape.Rectangle.64.Block.Wood.2.png", brick->BlockName(64));
    // An empty texture reads as Transparent in the search and in the load alike.
    Brick* plain = Make("{class = 'Brick'}");
    // A brick with no texture names Transparent in both the block search and the texture load, so
    // the two never disagree.
    EXPECT_EQ("Shape.Rectangle.32.Block.Transparent.png", plain->BlockName(32));
    EXPECT_EQ("Texture.Transparent.png", plain->TextureName());
    // A variant table picks one entry; reading back gives the table.
    Brick* colour = Make("{class = 'Brick', resources = {'RedBrick'}}");
    // RedBrick holds a variant table. GetVariant returns the one entry picked, with its leading
    // dot, while reading the property returns the whole table.
    const std::string v = colour->GetVariant();
    EXPECT_TRUE(v == ".1" || v == ".2" || v == ".6") << v;
    EXPECT_TRUE(Read(colour, "variant").IsTable());
}

TEST_F(BrickTest, SearchesPickTheNearestResolutionAndRotation)
{
    const std::vector<int> resolutions = {16, 24, 32, 48, 64, 96, 128};
    struct Size
    {
        int size;
        int expected;
    };
    // Ties go to the smaller entry: 40 sits 8 from both 32 and 48 and gives 32, and 56 gives 48.
    // Sizes beyond either end take the end entries, and an empty list gives -1.
    for (const Size s : {Size{100, 96}, Size{40, 32}, Size{200, 128}, Size{1, 16}, Size{56, 48}})
        EXPECT_EQ(s.expected, Brick::NearestEntry(resolutions, s.size, false)) << s.size;
    EXPECT_EQ(-1, Brick::NearestEntry({}, 10, false));

    // Angles wrap around: 350 is nearer 0 than 315.
    const std::vector<int> rotations = {0, 45, 90, 135, 180, 225, 270, 315};
    struct Angle
    {
        int angle;
        int expected;
    };
    // With wrap on, the distance runs across 360. 338 is 22 from 360 and 23 from 315, so it gives
    // 0, while 337 gives 315.
    for (const Angle a : {Angle{350, 0}, Angle{22, 0}, Angle{23, 45}, Angle{270, 270},
                          Angle{200, 180}, Angle{337, 315}, Angle{338, 0}})
        EXPECT_EQ(a.expected, Brick::NearestEntry(rotations, a.angle, true)) << a.angle;

    // On bricks: rotations of any number of turns, and sizes between resolutions.
    struct Placed
    {
        const char* table;
        int resolution;
        int rotation;
    };
    // -90 turns into 270, and 710 lies 10 short of 720, so it gives 0. 22.7 gives 0 though 23
    // gives 45 above. A preferred resolution of 65 is not in the list, so the brick falls back to
    // 32 for its 32-wide shape.
    const Placed placed[] = {
        {"{class = 'Brick', textureOnly = 'Stone', rotation = -90}", 32, 270},
        {"{class = 'Brick', textureOnly = 'Stone', rotation = 710}", 32, 0},
        {"{class = 'Brick', textureOnly = 'Stone', rotation = 22.7}", 32, 0},
        {"{class = 'Brick', textureOnly = 'Stone', rectangle = {100, 20}}", 96, 0},
        {"{class = 'Brick', textureOnly = 'Stone', rectangle = {40, 20}}", 32, 0},
        {"{class = 'Brick', textureOnly = 'Stone', preferredResolution = 64}", 64, 0},
        {"{class = 'Brick', textureOnly = 'Stone', preferredResolution = 65}", 32, 0},
    };
    for (const Placed& p : placed) {
        Brick* brick = Make(p.table);
        brick->PickBaseImageParameters();
        EXPECT_EQ(p.resolution, brick->GetResolution()) << p.table;
        EXPECT_EQ(p.resolution, brick->GetBevelResolution()) << p.table;
        EXPECT_EQ(p.rotation, brick->GetBevelRotation()) << p.table;
    }
    // A bevel variant without images is dropped; NoBevel leaves the brick unbevelled.
    Brick* sharp = Make("{class = 'Brick', textureOnly = 'Stone', bevelVariant = 'Pointy'}");
    sharp->PickBaseImageParameters();
    EXPECT_TRUE(sharp->IsBevelled());
    EXPECT_EQ("", sharp->GetBevelVariant());
    Brick* whole = Make("{class = 'Brick', resources = {'CrateBrick'}}");
    whole->PickBaseImageParameters();
    EXPECT_FALSE(whole->IsBevelled());
}

// The names of every brick resource the game ships: the brick script run again against a
// table that only records the names it declares.
static std::vector<std::string> ShippedBrickNames()
{
    // Resources is swapped for a proxy whose reads go to the real table and whose writes are only
    // recorded when they are Brick tables. Nothing the script assigns is stored, so the real
    // resources stay as they were, and the real table is put back afterwards.
    const std::string script = BB_SOURCE_DIR "/MakoArcadeLib/Source/scripts/ResourceBricks.lua";
    GetGlobalLuaState()->DoString(
        ("local real = Resources\n"
         "BrickNames = {}\n"
         "Resources = setmetatable({}, {__index = function(_, k) return real[k] end,\n"
         "  __newindex = function(_, k, v)\n"
         "    if type(v) == 'table' and v.class == 'Brick' then table.insert(BrickNames, k) end\n"
         "  end})\n"
         "dofile('" +
         script +
         "')\n"
         "Resources = real\n")
            .c_str());
    const LuaObject declared = GetGlobalLuaState()->GetGlobal("BrickNames");
    std::vector<std::string> names;
    // Names come out in declaration order. The loop stops at the first index holding no string.
    for (int i = 1; declared[i].IsString(); ++i)
        names.push_back(declared[i].GetString());
    return names;
}

// Every shipped brick is built, laid out in rows 100 apart that wrap after x 540, composed in one
// pass, and then drawn by both backends.
TEST_F(BrickTest, EveryShippedBrickComposesItsImageWithoutThePlaceholder)
{
    const std::vector<std::string> names = ShippedBrickNames();
    ASSERT_GT(names.size(), 30u);
    int x = 0, y = 20;
    std::vector<std::pair<std::string, Brick*>> bricks;
    for (const std::string& name : names) {
        Brick* brick = nullptr;
        // A resource whose constructor throws is recorded as a failure with its name and left out,
        // so the other bricks are still checked.
        try {
            brick = new Brick(name);
        } catch (const std::exception& e) {
            ADD_FAILURE() << name << ": " << e.what();
            continue;
        }
        // Invisibility is switched off so that hidden bricks compose images and show up in the
        // screenshot.
        brick->ApplyBoolProperty("invisible", false);
        brick->SetPosition(x, y);
        root->Place(brick);
        bricks.emplace_back(name, brick);
        x += 100;
        if (x > 540) {
            x = 0;
            y += 50;
        }
    }
    passes.Step();
    for (const auto& [name, brick] : bricks) {
        // A brick of strength below -1 is never revealed and composes no image, so it is skipped
        // here and again in the pixel check.
        if (brick->GetStrength() < -1)
            continue;
        EXPECT_TRUE(brick->IsImageValid()) << name;
        EXPECT_FALSE(brick->ShowsPlaceholder()) << name;
        ASSERT_NE(nullptr, brick->GetImage());
        // The image holds one frame per damage stage, and each frame is the width of the brick's
        // shape.
        EXPECT_EQ(int(brick->GetShapeWidth()), brick->GetImage()->GetFrameSize().x);
        EXPECT_EQ(brick->GetDamageStages(), brick->GetImage()->GetNumFrames());
    }

    // Both display backends show every brick: the pixel at each brick's centre is lit.
    for (bool accel3d : {false, true}) {
        DisplayManager manager;
        DisplayParams params(false, accel3d, 640, 480, false);
        manager.ApplyDisplayParams(params);
        ASSERT_EQ(accel3d, params.accel3d);
        {
            Canvas canvas(manager.GetImageRenderer(), false);
            root->Render(canvas);
        }
        manager.Flip();
        SDL_Surface* shot = manager.GetScreenshotSurface();
        ASSERT_NE(nullptr, shot);
        SDL_LockSurface(shot);
        for (const auto& [name, brick] : bricks) {
            if (brick->IsInvisible() || brick->GetStrength() < -1)
                continue;
            const int x = brick->GetX() + brick->GetWidth() / 2;
            const int y = brick->GetY() + brick->GetHeight() / 2;
            ASSERT_LT(y, shot->h) << name << " lies off the screen";
            const auto* row = static_cast<const std::uint8_t*>(shot->pixels) + y * shot->pitch;
            // Pixels are read as 32-bit words, and the top byte is masked off. Only the colour
            // bytes decide whether the centre is lit.
            const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
            EXPECT_NE(0u, pixel) << name << (accel3d ? " (hardware)" : " (software)");
        }
        SDL_UnlockSurface(shot);
    }
}

TEST_F(BrickTest, AnUnbuildableImageShowsThePlaceholderOnceAndSaysWhy)
{
    bbtest::LogCapture capture;
    // No texture, no bevel and no block for a circle: nothing to compose.
    Brick* brick =
        Make("{class = 'Brick', circle = 8, textureOnly = 'Snow', bevelVariant = 'NoBevel'}");
    // Two passes: the first tries to compose the image and falls back to the placeholder, and the
    // second must keep the placeholder without logging it again.
    passes.Step(2);
    EXPECT_TRUE(brick->ShowsPlaceholder());
    EXPECT_TRUE(brick->IsImageValid());
    const std::string log = capture.Text();
    // One line of its own, naming the brick.
    const std::size_t said = log.find("shows the placeholder\n");
    ASSERT_NE(std::string::npos, said) << log;
    // rfind gives the newline before the match, and adding 1 lands on the start of that log line,
    // or on offset 0 when there is no earlier newline. That line must begin with "Brick".
    EXPECT_EQ(0u, log.compare(log.rfind('\n', said - 1) + 1, 5, "Brick")) << log;
    // The first and last occurrences are the same position, so the placeholder line was written
    // exactly once.
    EXPECT_EQ(log.find("shows the placeholder"), log.rfind("shows the placeholder"))
        << "later draws keep the placeholder without retrying";
}

// A value the brick can mend (a size it does not have, a count below 0) is named and
// mended; a value it cannot take at all makes the entry a placeholder, named with the
// entry and key. Neither reaches an assertion.
TEST_F(BrickTest, ABadBrickEntryIsMendedOrBecomesAPlaceholderAndNamesTheEntryAndKey)
{
    bbtest::LogCapture capture;
    const struct
    {
        const char* entry;
        bool placeholder;
    } bad[] = {
        {"{resources = {'StoneBrick'}, brickSize = 'Huge', position = {64, 48}}", false},
        {"{ballHopperSize = -1}", false},
        {"{steelEdges = 'bottom'}", true},
        {"{textureOnly = 'Chartreuse'}", true},
        {"{explosivePower = -2}", false},
    };
    int i = 0;
    for (const auto& c : bad) {
        // Pre-increment numbers the entries from 1, so the first entry is Level1.brick1, and i ==
        // 1 below picks it.
        const std::string name = "Level1.brick" + std::to_string(++i);
        // These bricks are never placed in the field, so unique_ptr owns and deletes each one.
        std::unique_ptr<Brick> brick(Brick::CreateFromEntry(bbtest::EvalLua(c.entry), name));
        ASSERT_NE(nullptr, brick) << c.entry;
        EXPECT_EQ(c.placeholder, brick->ShowsPlaceholder()) << c.entry;
        if (i == 1) {
            // The bad size is mended to the default 32 width, and the given position is still
            // applied.
            EXPECT_EQ(64, brick->GetX());
            EXPECT_EQ(32, brick->GetWidth());
        }
    }
    std::unique_ptr<Brick> good(
        Brick::CreateFromEntry(bbtest::EvalLua("{resources = {'StoneBrick'}}"), "Level1.good"));
    EXPECT_FALSE(good->ShowsPlaceholder());
    EXPECT_EQ(2, good->GetStrength());
    const std::string log = capture.Text();
    for (const char* piece :
         {"\"brickSize\": \"Huge\" is no brick size", "\"ballHopperSize\": -1 is outside 0 to 100",
          "Level1.brick3", "steelEdges", "Level1.brick4", "Chartreuse",
          "\"explosivePower\": -2 is outside 0 to 100; 0 is used"})
        EXPECT_NE(std::string::npos, log.find(piece)) << piece << "\n" << log;
    // Every bad value above is handled by a mend or by a placeholder, never by an assertion.
    EXPECT_EQ(std::string::npos, log.find("Assertion failed")) << log;
}

TEST_F(BrickTest, SpringsAndThePhaseMarkingAreChildrenRebuiltWithTheImage)
{
    Brick* brick = Make("{class = 'Brick', textureOnly = 'Stone', springEdges = 15,"
                        " phases = {x = 20, y = 20}}");
    passes.Step();
    std::vector<Actor*> springs;
    // Only live children are counted. Children replaced by a rebuild may linger until a later pass
    // deletes them.
    for (Actor* child : brick->GetChildren())
        if (child->GetName() == "springEdge" && !child->IsDead())
            springs.push_back(child);
    ASSERT_EQ(4u, springs.size());
    // Right, left, top, bottom: each sits outside the 32 x 16 outline.
    EXPECT_EQ(32, springs[0]->GetX());
    EXPECT_EQ(-springs[1]->GetWidth(), springs[1]->GetX());
    EXPECT_EQ(-springs[2]->GetHeight(), springs[2]->GetY());
    EXPECT_EQ(16, springs[3]->GetY());
    ASSERT_NE(nullptr, brick->GetChild("phaseEdges", false));

    // A rebuild replaces them rather than adding more.
    brick->ApplyIntProperty("groutEdges", 15);
    passes.Step();
    int count = 0, markings = 0;
    for (Actor* child : brick->GetChildren()) {
        count += child->GetName() == "springEdge" && !child->IsDead();
        markings += child->GetName() == "phaseEdges" && !child->IsDead();
    }
    EXPECT_EQ(4, count);
    EXPECT_EQ(1, markings);
}

TEST_F(BrickTest, IconsFillARowThatFitsTheBrick)
{
    // A 32 x 16 brick holds two icons: the key and one hopper picture; more are left out.
    auto picture = [&](const std::string& traits) {
        Brick* brick = Make("{class = 'Brick', textureOnly = 'Stone', icons = {'Icon.Key.png'}" +
                            traits + "}");
        // Reseeding here makes every picture use the same texture window, so any difference in
        // pixels comes from the icons alone.
        MakoSrand(5); // the same window of the texture for each
        brick->CreateBrickImage();
        std::vector<std::uint32_t> pixels;
        SDL_Surface* s = brick->GetImage()->GetSDLSurface();
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                pixels.push_back(reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch)[x]);
        SDL_UnlockSurface(s);
        return pixels;
    };
    const auto four = picture(", ballHopperSize = 3");
    const auto two = picture(", ballHopperSize = 1");
    const auto one = picture("");
    // Hopper size 3 and hopper size 1 give identical pixels, because after the key and one hopper
    // picture the row is full.
    EXPECT_EQ(two, four) << "the row ends when the brick is full";
    EXPECT_NE(one, two);
}

TEST_F(BrickTest, EveryShippedBrickThatALevelMustClearCanBeClearedByABall)
{
    // A required brick that no ball can break would leave its level unwinnable: it must
    // have strength to lose or a weak edge, and must not eat the balls sent at it.
    for (const std::string& name : ShippedBrickNames()) {
        Brick* brick = root->Place(new Brick(name));
        // Only bricks a level needs cleared are checked, since other bricks can be left standing.
        if (!Read(brick, "necessary").GetBoolean())
            continue;
        EXPECT_FALSE(Read(brick, "ballEaterOnly").GetBoolean()) << name;
        // A weak edge is enough for a ball to break a brick that has no strength to lose.
        EXPECT_TRUE(brick->GetStrength() > 0 || Read(brick, "weakEdgesOnly").GetInteger() != 0)
            << name << " strength " << brick->GetStrength();
    }
    // The two named resources pin both sides of the check: a ball eater is not needed for the
    // level, and a TNT brick is.
    EXPECT_FALSE(Read(root->Place(new Brick("BallEaterBrick")), "necessary").GetBoolean());
    EXPECT_TRUE(Read(root->Place(new Brick("TNTBrick")), "necessary").GetBoolean());
}
