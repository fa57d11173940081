// The level table format in Lua: the brick-text compiler, the Levels table that compiles
// what is assigned to it, flattenObject and the script functions that start a game.
#include "support/engine/EngineSetup.h"
#include "support/engine/FieldWorld.h"

#include "core/ClassManager.h"
#include "lua/MakoLuaState.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

namespace {

// One line per compiled brick: "Resource@column,row key=value ...", keys sorted, lists
// joined with '+', tables of flags as {key=value,...}.
const char* const kDescribeBricks = R"(
function _DescribeValue(v)
    if type(v) ~= "table" then return tostring(v) end
    if #v > 0 then return table.concat(v, "+") end
    local parts = {}
    for k, x in pairs(v) do table.insert(parts, tostring(k) .. "=" .. tostring(x)) end
    table.sort(parts)
    return "{" .. table.concat(parts, ",") .. "}"
end
function _DescribeBricks(list)
    local out = {}
    for _, b in ipairs(list) do
        local keys = {}
        for k in pairs(b) do
            if k ~= "resource" and k ~= "position" then table.insert(keys, k) end
        end
        table.sort(keys)
        local parts = { b.resource .. "@" .. b.position[1] .. "," .. b.position[2] }
        for _, k in ipairs(keys) do table.insert(parts, k .. "=" .. _DescribeValue(b[k])) end
        table.insert(out, table.concat(parts, " "))
    end
    return table.concat(out, "; ")
end
)";

// A fixture over the global Lua state. Each test sees the game's resources and the two describe
// helpers, and TearDown empties Levels so no test sees levels another one assigned. The static
// helpers splice their text straight into Lua source, so callers must pass valid statements or a
// single expression.
class LevelScriptTest : public ::testing::Test
{
protected:
    // Resources open first, then the helpers are loaded again as globals, so each test has its own
    // _DescribeValue and _DescribeBricks.
    void SetUp() override
    {
        bbtest::OpenGameResources();
        MakoLuaState::LoadString(GetGlobalLuaState(), kDescribeBricks);
    }
    // ClearLevels leaves Levels empty. After it, Levels.B reads as nil in the compile test.
    void TearDown() override { Run("ClearLevels()"); }

    static void Run(const std::string& code)
    {
        MakoLuaState::LoadString(GetGlobalLuaState(), code);
    }
    // The value of a Lua expression as text ("nil" for nil).
    static std::string Text(const std::string& expression)
    {
        // Wrapping in tostring turns nil into "nil" and numbers and booleans into text, so every
        // check compares strings.
        return bbtest::EvalLua("tostring(" + expression + ")").GetString();
    }
    // The compiled form of brick rows given as Lua list items.
    static std::string Compile(const std::string& rows)
    {
        // 'T' is the level name BrickCompiler is given. For example, "'R,,G'" compiles and is
        // described as "RedBrick@1,1; GreenBrick@3,1".
        return Text("_DescribeBricks(BrickCompiler({" + rows + "}, 'T'))");
    }
    // The error the Lua statements raise, "" when they raise none.
    static std::string ErrorOf(const std::string& code)
    {
        // The code runs as the body of a function under pcall, inside a function called at once.
        // Its locals stay local, success returns '', and a failure returns the error value as
        // text.
        return Text("(function() local ok, e = pcall(function() " + code +
                    " end) if ok then return '' end return e end)()");
    }
};

} // namespace

TEST_F(LevelScriptTest, BrickTextPutsEachBrickInItsCellWithItsTraits)
{
    // Commas step cells, strings step rows, spaces and empty rows are nothing.
    EXPECT_EQ("RedBrick@1,1; GreenBrick@3,1", Compile("'R,,G'"));
    // The empty first string still counts as a row, so B lands on row 2. Spaces are skipped, so '
    // B ,Y' puts B in column 1 and Y in column 2, and the commas before L move it to column 19.
    EXPECT_EQ("BlueBrick@1,2; YellowBrick@2,2; GoldBrick@1,3; GlassBrick@19,3",
              Compile("'', ' B ,Y', 'g,,,,,,,,,,,,,,,,,,L'"));
    // A leading comma leaves column 1 empty, and a trailing comma adds no brick.
    EXPECT_EQ("OrangeBrick@2,1; PurpleBrick@1,2", Compile("',O,', 'P'"));

    // Power-ups and loot collect in order under the key bricks read, by real class names.
    EXPECT_EQ("RedBrick@1,1 powerups=IncreaseShield+BlingCoin", Compile("'Rs$'"));
    // Each mark after the brick adds one entry, in the order written.
    EXPECT_EQ("StoneBrick@1,1 powerups=IncreasePaddlePower+DecreasePaddlePower+Breakthru+"
              "BlingDiamond+BlingEmerald+BlingRuby",
              Compile("'S+-b*@&'"));
    // 'L' after a brick names a letter power-up.
    EXPECT_EQ("OrangeBrick@1,1 powerups=LetterB+BlingCoin+LetterT", Compile("'OLB$LT'"));

    // Traits: the last edge mark wins and makes the brick necessary; sizes and strengths.
    EXPECT_EQ("BrickBrick@1,1 necessary=true weakEdges={right=true}", Compile("'KV<'"));
    // A brick takes several traits at once, and the comma ends its traits before M starts the next
    // cell.
    EXPECT_EQ("GlassBrick@1,1 brickSize=Double invisible=true showPowerup=true strength=3; "
              "MetalBrick@2,1 brickSize=Triple strength=10",
              Compile("'L2wPi,M3mS'"));
    // 'A' marks the bottom edge weak and '>' the left.
    EXPECT_EQ("RedBrick@1,1 necessary=true weakEdges={bottom=true}; "
              "RedBrick@2,1 necessary=true weakEdges={left=true}",
              Compile("'RA,R>'"));

    // Bricks never share a trait table: changing one leaves the other as compiled.
    EXPECT_EQ("true", Text("(function() local b = BrickCompiler({'RV,RV'}, 'T') "
                           "b[1].weakEdges.top = false return b[2].weakEdges.top end)()"));
}

// Every name the brick text can produce must resolve to something real. Brick names must be
// Resources entries of class Brick, and power-up and letter names must be registered classes.
TEST_F(LevelScriptTest, EveryNameTheBrickTextEmitsExists)
{
    LuaPlus::LuaObject bricks = bbtest::EvalLua("BrickTextBricks");
    int count = 0;
    for (LuaPlus::LuaTableIterator it(bricks); it; it.Next(), ++count) {
        const std::string name = it.GetValue().GetString();
        EXPECT_EQ("Brick", Text("Resources['" + name + "'] and Resources['" + name + "'].class"))
            << name;
    }
    // The count pins the table's size, so adding a brick letter means raising it here.
    EXPECT_EQ(11, count);

    ClassManager* classes = ClassManager::GetInstance();
    std::vector<std::string> kinds;
    for (LuaPlus::LuaTableIterator it(bbtest::EvalLua("BrickTextPowerups")); it; it.Next())
        kinds.push_back(it.GetValue().GetString());
    for (LuaPlus::LuaTableIterator it(bbtest::EvalLua("BrickTextLetters")); it; it.Next())
        kinds.push_back("Letter" + std::string(it.GetKey().GetString()));
    // Power-ups and letters together, a fixed 17, with Secret required among them.
    EXPECT_EQ(17u, kinds.size());
    EXPECT_NE(kinds.end(), std::find(kinds.begin(), kinds.end(), "Secret"));
    for (const std::string& kind : kinds)
        EXPECT_NE(nullptr, classes->GetClass(kind, true)) << kind;
}

TEST_F(LevelScriptTest, BadBrickTextNamesTheLevelRowColumnAndCharacter)
{
    // Column counts cells and character counts positions in the row's text. In 'R,,x' the x is
    // character 4 but column 3.
    const std::string where = "Level \"Bad\"";
    // Each message goes on to say what may stand there.
    const std::string brick = ": a brick starts with one of B G K L M O P R S Y g (a level adds "
                              "letters of its own in brickLetters); a comma moves to the next cell";
    const std::string after = ": after a brick come the power-ups $ & * + - ? @ b s, the traits "
                              "2 3 < > A P S V i m w, L and a letter, or a comma to the next cell";
    const std::string letter = ": after L comes one of A B E K O R T U";
    EXPECT_EQ(where + ", row 2, column 3 (character 4): Unknown character 'x' while searching "
                      "for brick" + brick,
              ErrorOf("BrickCompiler({'R,G', 'R,,x'}, 'Bad')"));
    EXPECT_EQ(where + ", row 1, column 1 (character 2): Unknown character 'q' while searching "
                      "for powerup" + after,
              ErrorOf("BrickCompiler({'Rq'}, 'Bad')"));
    // A cell holds one brick.
    EXPECT_EQ(where + ", row 1, column 1 (character 2): Unknown character 'G' while searching "
                      "for powerup" + after,
              ErrorOf("BrickCompiler({'RG'}, 'Bad')"));
    EXPECT_EQ(where + ", row 1, column 2 (character 5): Unknown character 'Z' while searching "
                      "for letter" + letter,
              ErrorOf("BrickCompiler({'R,RLZ'}, 'Bad')"));
    // When a row ends inside a token, the error reports "(end of row)" at the character one past
    // the last.
    EXPECT_EQ(where + ", row 1, column 1 (character 3): Unknown character (end of row) while "
                      "searching for letter" + letter,
              ErrorOf("BrickCompiler({'RL'}, 'Bad')"));
    EXPECT_EQ(where + ", row 2: a brick row must be a string, not a number",
              ErrorOf("BrickCompiler({'R', 5}, 'Bad')"));
    EXPECT_EQ(where + ": bricks must be a list of strings, not a string",
              ErrorOf("BrickCompiler('R', 'Bad')"));
    // A level's own letters may add bricks but not redefine a built-in letter.
    EXPECT_EQ(where + ": brickLetters cannot change the brick letter 'R'",
              ErrorOf("BrickCompiler({'R'}, 'Bad', { R = 'WoodBrick' })"));

    // Through the Levels table the level's own name is given.
    EXPECT_EQ("Level \"Oops\", row 1, column 2 (character 3): Unknown character '#' while "
              "searching for brick" + brick,
              ErrorOf("Levels.Oops = { bricks = { 'R,#' } }"));
    // rawget checks the raw table, so the refused level left no entry behind.
    EXPECT_EQ("nil", Text("rawget(Levels, 'Oops')"));
}

// Assigning to Levels compiles the bricks text into compiledBricks unless compiledBricks is
// already given.
TEST_F(LevelScriptTest, LevelsCompilesWhatIsAssignedUnlessItBringsItsOwnBricks)
{
    Run("Levels.A = { bricks = { 'R' } }");
    EXPECT_EQ("RedBrick@1,1", Text("_DescribeBricks(Levels.A.compiledBricks)"));

    Run("_own = { { resource = 'BlueBrick', position = { 4, 4 } } } "
        "Levels.B = { bricks = { 'R' }, compiledBricks = _own }");
    // rawequal shows the table given is kept as it is, not replaced by a compiled one.
    EXPECT_EQ("true", Text("rawequal(Levels.B.compiledBricks, _own)"));
    EXPECT_EQ("BlueBrick@4,4", Text("_DescribeBricks(Levels.B.compiledBricks)"));

    // A level without bricks gets no compiledBricks at all.
    Run("Levels.C = { fullName = 'No bricks' }");
    EXPECT_EQ("nil", Text("Levels.C.compiledBricks"));

    // A level's own letters.
    Run("Levels.D = { brickLetters = { W = 'WoodBrick' }, bricks = { 'W$,R' } }");
    EXPECT_EQ("WoodBrick@1,1 powerups=BlingCoin; RedBrick@2,1",
              Text("_DescribeBricks(Levels.D.compiledBricks)"));

    // Only the message's wording is searched for, so any text around it does not matter.
    const std::string refused = ErrorOf("Levels.E = 5");
    EXPECT_NE(std::string::npos, refused.find("Levels.E must be a table, not a number")) << refused;
    EXPECT_EQ("nil", Text("rawget(Levels, 'E')"));

    // Read again after the table is emptied, a level compiles afresh.
    Run("ClearLevels() Levels.A = { bricks = { 'G' } }");
    EXPECT_EQ("GreenBrick@1,1", Text("_DescribeBricks(Levels.A.compiledBricks)"));
    EXPECT_EQ("nil", Text("Levels.B"));
}

// Traced: a=1 comes only from _FlatBase. b=2 comes from _FlatMid over the base. c=3 comes from
// _FlatOther, listed later, over _FlatMid's 2. d=4 is the table's own.
TEST_F(LevelScriptTest, FlattenObjectInheritsWhatTheTableDoesNotSetItself)
{
    Run("Resources._FlatBase = { class = 'Paddle', a = 1, b = 1 } "
        "Resources._FlatMid = { resource = '_FlatBase', b = 2, c = 2 } "
        "Resources._FlatOther = { c = 3, d = 3 } "
        "_flat = flattenObject({ resource = '_FlatMid', resources = { '_FlatOther' }, d = 4 })");
    // Later resources override earlier ones, a resource's own keys those it builds on, and
    // the table's own keys win over all; names and classes are not copied.
    EXPECT_EQ("1 2 3 4", Text("_flat.a .. ' ' .. _flat.b .. ' ' .. _flat.c .. ' ' .. _flat.d"));
    // The result keeps its own resource name '_FlatMid', and the resources list gains no second
    // entry.
    EXPECT_EQ("_FlatMid nil nil",
              Text("_flat.resource .. ' ' .. tostring(_flat.resources[2]) .. ' ' .. "
                   "tostring(_flat.class)"));

    // The shared starts of the levels.
    Run("_flat = flattenObject({ resource = 'LeftPaddleStart', position = { 50, 100 } })");
    // LeftPaddleStart is one of the game's resources, so the real level starts are flattened here.
    EXPECT_EQ("true true 50", Text("tostring(_flat.vertical) .. ' ' .. "
                                   "tostring(_flat.facePositive) .. ' ' .. _flat.position[1]"));
    // A table naming no resource flattens without gaining one.
    EXPECT_EQ("nil", Text("flattenObject({ x = 1 }).resource"));

    EXPECT_EQ("flattenObject: there is no table resource named \"_NoSuch\"",
              ErrorOf("flattenObject({ resource = '_NoSuch' })"));
    // The resource names itself, so flattening it would never end; an error is expected instead.
    Run("Resources._FlatLoop = { resource = '_FlatLoop' }");
    EXPECT_EQ("flattenObject: the resource \"_FlatLoop\" names itself through its resources",
              ErrorOf("flattenObject({ resource = '_FlatLoop' })"));
    // Clears the global this test created.
    Run("_flat = nil");
}

// Players is swapped for one player in mode Lab and restored at the end. EpisodeSelected 2.7 comes
// back as episode 2.
TEST_F(LevelScriptTest, SwitchToGameStartsTheNamedOrTheSavedLevel)
{
    Run("_players = Players "
        "Players = { current = { { Options = { ['game.mode'] = 'Lab' }, "
        "  Game_Modes = { Lab = { EpisodeSelected = 2.7, LevelSelected = 3 } } } } }");
    EXPECT_EQ("2 3", Text("table.concat({ GetSavedEpisodeAndLevel() }, ' ')"));
    Run("Players.current[1].Options['game.mode'] = 'Adventure'");
    // Adventure has no entry under Game_Modes, so the saved place falls back to episode 1, level
    // 1.
    EXPECT_EQ("1 1", Text("table.concat({ GetSavedEpisodeAndLevel() }, ' ')"));
    // The stubs record each reload and screen switch in _calls, and the originals are kept for the
    // restore below.
    Run("Players.current[1].Options['game.mode'] = 'Lab' _calls = {} "
        "_reload, _switch = ReloadLevels, SwitchToScreen "
        "ReloadLevels = function() table.insert(_calls, 'reload') end "
        "SwitchToScreen = function(name) table.insert(_calls, name) end "
        "_old = { levelName = 'Welcome', episodeNumber = 4 } GameOptions = _old");

    // A named switch builds a new GameOptions rather than editing _old. The old episodeNumber is
    // dropped, ballsLeft is 3, and gameType is taken from the player's mode.
    Run("SwitchToGame('Crates')");
    EXPECT_EQ("false Crates 3 nil Lab",
              Text("tostring(rawequal(GameOptions, _old)) .. ' ' .. GameOptions.levelName .. ' ' "
                   ".. GameOptions.ballsLeft .. ' ' .. tostring(GameOptions.episodeNumber) .. ' ' "
                   ".. GameOptions.gameType"));
    // With no name, the level comes from the saved episode and level of the player's mode: 2 and 3
    // here.
    Run("SwitchToGame()");
    EXPECT_EQ("nil 2 3", Text("tostring(GameOptions.levelName) .. ' ' .. "
                              "GameOptions.episodeNumber .. ' ' .. GameOptions.levelNumber"));
    // Each switch reloads the levels before going to GameScreen.
    EXPECT_EQ("reload GameScreen reload GameScreen", Text("table.concat(_calls, ' ')"));

    // Restores every global the test replaced or created, so later tests see the real functions.
    Run("Players = _players ReloadLevels, SwitchToScreen = _reload, _switch "
        "GameOptions = nil _players, _reload, _switch, _old, _calls = nil");
}
