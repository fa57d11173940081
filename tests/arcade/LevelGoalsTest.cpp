// A level's goals on a field the test fills: victory and defeat (with a locked ball), the
// live-ball check and its timer, the last-brick bonus, the power-ups handed out on serves
// and as the arcade bonus, and the bonus targets with the skill's adjustments.
#include "FieldScene.h"
#include "LevelTestSupport.h"

#include "core/Class.h"
#include "core/ClassManager.h"
#include "field/Brick.h"
#include "field/Powerup.h"
#include "support/MessageOf.h"
#include "support/engine/LogCapture.h"

#include <gtest/gtest.h>

using namespace fieldtest;
using leveltest::Globals;
using leveltest::MakeLevel;
using leveltest::ServeLogic;

namespace {

// Fixture that builds a 640×480 field with a ServeLogic bound to it, and offers helpers that put
// each test object both in the scene tree and in the field group the level's goal checks read.
class LevelGoalsTest : public ::testing::Test
{
protected:
    // Runs once before the suite's first test, so every test works on the same opened game
    // resources.
    static void SetUpTestSuite() { bbtest::OpenGameResources(); }

    // Points the root at the logic and hands the logic the root and its world, so the field and
    // the logic refer to each other before any actor is added.
    LevelGoalsTest()
    {
        root->logic = &logic;
        logic.SetField(root, &root->world);
        // Records the class name of each collected power-up in order, which the serve and bonus
        // tests compare against whole expected lists.
        logic.onCollect = [this](Powerup* p, Paddle*) {
            collected.push_back(p->GetClass()->GetName());
        };
    }
    // Detaches the harness from the root before deleting it, so the harness keeps no pointer to
    // the freed root.
    ~LevelGoalsTest() override
    {
        passes.SetRoot(nullptr);
        delete root;
    }

    // Marks the brick "necessary" and adds it to the field's brick group, because victory only
    // looks at required bricks that are still alive.
    Brick* AddRequiredBrick()
    {
        Brick* brick = new Brick("RedBrick");
        brick->ApplyBoolProperty("necessary", true);
        root->AddChild(brick, "");
        logic.GetField().GetBricks().Add(brick);
        return brick;
    }
    // Adds the ball to the field's ball group, which the victory, defeat and live-ball checks
    // count.
    Ball* AddBall()
    {
        Ball* ball = new Ball(300, 300, 0, 100, true);
        root->AddChild(ball, "");
        logic.GetField().GetBalls().Add(ball);
        return ball;
    }
    // Makes the object by class name through the class manager and files it in the field's
    // power-up group, where it counts as loot still falling.
    Powerup* AddPowerup(const char* className)
    {
        Object* made = ClassManager::GetInstance()->GetClass(className)->InstantiateDefault();
        Powerup* powerup = dynamic_cast<Powerup*>(made);
        root->AddChild(powerup, "");
        logic.GetField().GetPowerups().Add(powerup);
        return powerup;
    }
    // Adds the paddle to logic.paddles; defeat reports "Paddle Destroyed!" once that list is
    // empty.
    void AddPaddle()
    {
        Paddle* paddle = new Paddle();
        root->AddChild(paddle, "");
        logic.paddles.push_back(paddle);
    }

    // Allocated on the heap because the destructor must delete it after detaching the harness.
    FieldRoot* root = new FieldRoot();
    bbtest::PassHarness passes{root, 640, 480};
    ServeLogic logic;
    // Filled by onCollect and cleared by tests between serves.
    std::vector<std::string> collected;
};

TEST_F(LevelGoalsTest, TheDefaultLevelIsWonWhenNoRequiredBrickIsLeftWhateverElseRemains)
{
    auto level = MakeLevel("{}");
    AddPaddle();
    AddBall();
    Brick* brick = AddRequiredBrick();
    AddPowerup("BlingCoin");
    // The same Split power-up sits in both the power-up group and the goober group.
    logic.GetField().GetGoobers().Add(AddPowerup("Split")); // any actor counts as a goober here
    EXPECT_FALSE(level->IsVictory(&logic));
    brick->Kill();
    EXPECT_TRUE(level->IsVictory(&logic));

    // Goals the level sets: at most one goober, at least two balls.
    auto strict = MakeLevel("{ victoryGoobers = 0, victoryBalls = 2 }");
    // Fails because the goober is alive.
    EXPECT_FALSE(strict->IsVictory(&logic));
    logic.GetField().GetGoobers().KillAll();
    // Still fails because only one ball remains and the level asks for two.
    EXPECT_FALSE(strict->IsVictory(&logic));
    AddBall();
    EXPECT_TRUE(strict->IsVictory(&logic));
}

TEST_F(LevelGoalsTest, TheLastBallLostIsDefeatUnlessItIsLockedOrLootMustStillBeCaught)
{
    auto level = MakeLevel("{}");
    AddPaddle();
    AddPowerup("BlingCoin"); // loot still falling
    // No ball is in the field, so the default level is lost even though a coin is still falling.
    ASSERT_TRUE(level->IsDefeat(&logic));
    EXPECT_EQ(logic.GetGoals().m_LostReason, "Ball Lost");

    // A ball held in a brick comes back: no defeat, and no replacement is asked for.
    logic.GetGoals().m_LostReason.clear();
    // The locked flag stands for a ball that will come back, so the live-ball timer must stay at
    // 0.
    logic.GetGoals().m_BallLocked = true;
    EXPECT_FALSE(level->IsDefeat(&logic));
    EXPECT_FALSE(level->NeedsLiveBall(&logic, false));
    EXPECT_EQ(logic.GetGoals().m_LiveBallTimer, 0u);
    logic.GetGoals().m_BallLocked = false;

    // With no loot allowed to remain, falling loot keeps the level going.
    auto careful = MakeLevel("{ victoryPowerups = 0 }");
    // The same field is not lost under victoryPowerups = 0, because the coin could still be
    // caught.
    EXPECT_FALSE(careful->IsDefeat(&logic));

    // No paddle left.
    logic.paddles.clear();
    // A ball is added so that the missing paddle, not a lost ball, decides the reason.
    AddBall();
    ASSERT_TRUE(level->IsDefeat(&logic));
    EXPECT_EQ(logic.GetGoals().m_LostReason, "Paddle Destroyed!");
}

TEST_F(LevelGoalsTest, TooFewLiveBallsStartOneTimerUnlessForced)
{
    auto level = MakeLevel("{ minLiveBalls = 2, liveBallDelay = 500 }");
    AddBall();
    AddBall();
    // Two live balls meet minLiveBalls = 2.
    EXPECT_FALSE(level->NeedsLiveBall(&logic, false));
    logic.GetField().GetBalls().GetMembers().front()->Kill();
    // With forcing, the need is reported but no timer is started.
    EXPECT_TRUE(level->NeedsLiveBall(&logic, true));
    EXPECT_EQ(logic.GetGoals().m_LiveBallTimer, 0u);
    // Without forcing, the same need starts the timer.
    EXPECT_TRUE(level->NeedsLiveBall(&logic, false));
    const std::uint32_t timer = logic.GetGoals().m_LiveBallTimer;
    EXPECT_NE(timer, 0u);
    // A second call while the timer runs keeps the same timer instead of starting another.
    EXPECT_TRUE(level->NeedsLiveBall(&logic, false));
    EXPECT_EQ(logic.GetGoals().m_LiveBallTimer, timer);
}

TEST_F(LevelGoalsTest, TheLastBrickBonusFiresOnceThrowingItsPowerupsAndEndingTheBallGoals)
{
    Globals globals{{"defaultLastBrickBonus", "{}"}};
    auto level = MakeLevel(R"({ defeatBalls = 1, lastBrickBonus = {
        { powerupClass = "BlingDiamond" }, "not a table", { powerupClass = "BlingCoin" } } })");
    Brick* brick = AddRequiredBrick();
    Ball* ball = AddBall();
    // The clock timer is started so the test can see the bonus clear it.
    logic.m_ClockTimer = logic.StartTimer(1000, -1);
    // A required brick is alive, so nothing is thrown and the ball goals stay as the level set
    // them.
    level->CheckLastBrickBonus(&logic, 200, 100);
    EXPECT_TRUE(logic.powerups.empty());
    EXPECT_EQ(level->minLiveBalls, 2);

    brick->Kill();
    level->CheckLastBrickBonus(&logic, 200, 100);
    // "not a table" is skipped, and the two valid entries come out in list order at the given x of
    // 200.
    ASSERT_EQ(logic.powerups.size(), 2u);
    EXPECT_EQ(logic.powerups[0]->GetClass()->GetName(), "BlingDiamond");
    EXPECT_EQ(logic.powerups[1]->GetClass()->GetName(), "BlingCoin");
    EXPECT_EQ(logic.powerups[0]->GetX(), 200);
    EXPECT_TRUE(ball->IsDead());
    EXPECT_EQ(logic.m_ClockTimer, 0u);
    // The bonus turns off the ball goals (-1) and sets victoryBricks to 10000.
    EXPECT_EQ(level->victoryBalls, -1);
    EXPECT_EQ(level->defeatBalls, -1);
    EXPECT_EQ(level->minLiveBalls, -1);
    EXPECT_EQ(level->victoryBricks, 10000);
    // Without balls the level is neither lost nor short of a ball now.
    EXPECT_FALSE(level->NeedsLiveBall(&logic, false));

    // A second call after the bonus throws nothing more, so the bonus fires once.
    level->CheckLastBrickBonus(&logic, 200, 100);
    EXPECT_EQ(logic.powerups.size(), 2u);
}

TEST_F(LevelGoalsTest, ServesHandOutPowerupsPerBallPerLevelAndPerSpawn)
{
    auto level = MakeLevel(R"({
        paddleStarts = { { position = { 288, 416 }, ballStart = { paddleName = "P" } } },
        initialPowerups = { perBall = { { powerupClass = "BlingCoin" } },
                            perLevel = { { powerupClass = "IncreaseShield" } },
                            perSpawn = { { powerupClass = "Lightning" } } } })");
    level->SpawnPaddles(&logic);
    level->SpawnBall(&logic, -1, true);
    EXPECT_EQ(collected, (std::vector<std::string>{"BlingCoin", "IncreaseShield", "Lightning"}));
    collected.clear();
    // A later serve with 1 hands out only the per-ball list; perLevel is not repeated.
    level->SpawnBall(&logic, 1, true);
    EXPECT_EQ(collected, (std::vector<std::string>{"BlingCoin"}));
    collected.clear();
    level->SpawnPaddles(&logic);
    // A new SpawnPaddles brings perSpawn back, but perLevel is still given only once.
    level->SpawnBall(&logic, 1, true);
    EXPECT_EQ(collected, (std::vector<std::string>{"BlingCoin", "Lightning"}));
}

// Every list of power-up entries (the three serve lists, the last-brick bonus, the arcade
// bonus) keeps the entries that name a kind; any other element is named with the level
// and its key path and left out, and the serve goes on.
TEST_F(LevelGoalsTest, PowerupEntriesOfTheWrongKindAreNamedAndLeftOutOfEveryList)
{
    // Capture starts before the level is built, so messages written while loading or while serving
    // are both seen.
    bbtest::LogCapture log;
    auto level = MakeLevel(R"({
        paddleStarts = { { position = { 288, 416 }, ballStart = { paddleName = "P" } } },
        initialPowerups = { perBall = { "x", { powerupClass = "BlingCoin" }, 5 },
                            perLevel = { true, {}, { powerupClass = "Label" } },
                            perSpawn = { 5, { powerupClass = "Lightning" } } },
        lastBrickBonus = { { powerupClass = "Powerup" }, { powerupClass = "BlingDiamond" },
                           { powerupClass = 7 } },
        arcadeBonus = { { powerupClass = "Player" }, { powerupClass = "Split" }, false } })");
    level->SpawnPaddles(&logic);
    level->SpawnBall(&logic, -1, true);
    level->AwardArcadeBonus(&logic);
    // perLevel has no valid entry, so only one kind comes from each of the other three lists.
    EXPECT_EQ(collected, (std::vector<std::string>{"BlingCoin", "Lightning", "Split"}));
    level->CheckLastBrickBonus(&logic, 200, 100);
    // No required brick was added, so the bonus fires and only BlingDiamond of its three entries
    // is made.
    ASSERT_EQ(logic.powerups.size(), 1u);
    EXPECT_EQ(logic.powerups[0]->GetClass()->GetName(), "BlingDiamond");
    // Indices are 1-based as in the level's table, and each message must appear after the "Level
    // \"Test\": " prefix.
    for (const char* line :
         {"initialPowerups.perBall[1]: the string \"x\" is not a table; it is left out",
          "initialPowerups.perBall[3]: the number 5 is not a table",
          "initialPowerups.perLevel[1]: the boolean true is not a table",
          "initialPowerups.perLevel[2].powerupClass: nil is not a kind of power-up; the entry "
          "is left out",
          "initialPowerups.perLevel[3].powerupClass: the string \"Label\" is not a kind",
          "initialPowerups.perSpawn[1]: the number 5 is not a table",
          "lastBrickBonus[1].powerupClass: the string \"Powerup\" is not a kind",
          "lastBrickBonus[3].powerupClass: the number 7 is not a kind",
          "arcadeBonus[1].powerupClass: the string \"Player\" is not a kind",
          "arcadeBonus[3]: the boolean false is not a table"})
        EXPECT_NE(log.Text().find(std::string("Level \"Test\": ") + line), std::string::npos)
            << line << "\n"
            << log.Text();
}

// An object of a class outside the power-up family, counting how often one is made.
class CountedObject : public Object
{
    // Registers the class with the class manager so it can be made by name.
    MAKO_DECLARE_CLASS();

public:
    CountedObject() { ++s_Made; }
    // Static and shared by all tests, hence reset at the start of the test that reads it.
    static int s_Made;
};
int CountedObject::s_Made = 0;
// Registered as "PowerupListCounted" under "Object", so the name resolves in the class manager but
// lies outside the power-up family.
MAKO_IMPLEMENT_CLASS(CountedObject, "PowerupListCounted", "Object", nullptr,
                     &InstantiateObjectOfClass<CountedObject>);

// A power-up name is checked before anything is made of it: a name of any other class
// (also Powerup itself, which is never made by name) makes nothing, wherever it is given.
TEST_F(LevelGoalsTest, APowerupNameMakesNothingButAPowerupKind)
{
    // Reset because the counter survives between tests.
    CountedObject::s_Made = 0;
    // The game defaults also name the counted class, so the fallback lists are checked as well as
    // the level's own.
    Globals globals{{"defaultLastBrickBonus", R"({ { powerupClass = "PowerupListCounted" } })"},
                    {"defaultArcadeBonus", R"({ { powerupClass = "PowerupListCounted" } })"}};
    auto level = MakeLevel(R"({
        paddleStarts = { { position = { 288, 416 }, ballStart = { paddleName = "P" } } },
        initialPowerups = { perBall = { { powerupClass = "PowerupListCounted" } },
                            perLevel = { { powerupClass = "PowerupListCounted" } },
                            perSpawn = { { powerupClass = "PowerupListCounted" } } } })");
    level->SpawnPaddles(&logic);
    level->SpawnBall(&logic, -1, true);
    level->AwardArcadeBonus(&logic);
    // With its only required brick dead, the last-brick bonus runs, using the default list.
    AddRequiredBrick()->Kill();
    level->CheckLastBrickBonus(&logic, 200, 100);
    EXPECT_TRUE(collected.empty());
    EXPECT_TRUE(logic.powerups.empty());
    // MessageOf returns the message CreateOfKind raises for each name that is not a power-up kind.
    for (const char* name : {"PowerupListCounted", "Powerup", "Label"})
        EXPECT_EQ(std::string("\"") + name + "\" is not a kind of power-up",
                  bbtest::MessageOf([&] { delete Powerup::CreateOfKind(name); }));
    // Zero proves every path checked the name before making anything.
    EXPECT_EQ(0, CountedObject::s_Made);
}

TEST_F(LevelGoalsTest, TheArcadeBonusIsTheLevelsListElseTheGamesCollectedInOrder)
{
    Globals globals{{"defaultArcadeBonus", R"({
        { powerupClass = "BlingDiamond" }, { powerupClass = "BlingDiamond" },
        { powerupClass = "BlingDiamond" }, { powerupClass = "IncreaseShield" },
        { powerupClass = "IncreaseShield" }, { powerupClass = "Lightning" } })"}};
    // A level without arcadeBonus uses the game's default list, duplicates and order kept.
    MakeLevel("{}")->AwardArcadeBonus(&logic);
    EXPECT_EQ(collected,
              (std::vector<std::string>{"BlingDiamond", "BlingDiamond", "BlingDiamond",
                                        "IncreaseShield", "IncreaseShield", "Lightning"}));
    collected.clear();
    bbtest::LogCapture log;
    // The level's own list replaces the default entirely; 5 and "Gold" are skipped, and both
    // Splits are kept.
    MakeLevel(R"({ arcadeBonus = { { powerupClass = "Split" }, 5, { powerupClass = "Gold" },
                                   { powerupClass = "Split" } } })")
        ->AwardArcadeBonus(&logic);
    EXPECT_EQ(collected, (std::vector<std::string>{"Split", "Split"}));
    EXPECT_NE(log.Text().find("arcadeBonus[3].powerupClass: the string \"Gold\" is not a kind "
                              "of power-up"),
              std::string::npos)
        << log.Text();
}

TEST_F(LevelGoalsTest, TargetsRoundTheLevelActorsWorthAndFollowTheSkillInForce)
{
    // Every adjustment is nil, so the first checks see unadjusted targets.
    Globals globals{{"defaultPlusBonus", "4000"},
                    {"defaultScoreBonusAtFineTune", "0"},
                    {"defaultTimeBonusAt", "3"},
                    {"defaultBallUsedTarget", "1"},
                    {"defaultLootCaughtTarget", "100"},
                    {"defaultTimeBonusAtAdjustment", "nil"},
                    {"defaultScoreBonusAtAdjustment", "nil"},
                    {"defaultBallUsedTargetAdjustment", "nil"},
                    {"defaultLootCaughtTargetAdjustment", "nil"}};
    struct Case
    {
        const char* table;
        int scoreTarget;
    };
    // Each expected score is defaultPlusBonus 4000 plus the level's part: 2000, 600, 250 + 1000
    // for the artefact, and 0.
    const Case cases[] = {
        // 2,000 of loot and 900 of brick score: 2,450 rounds down to 2,000.
        {R"({ levelActors = { { class = "Brick", extraLoot = 5, score = 600 },
                              { class = "Brick", extraLoot = 3, score = 300 } } })",
         6000},
        // Below 1,000 the estimate is rounded to hundreds: 500 + 150.
        {R"({ levelActors = { { class = "Brick", extraLoot = 2, score = 300 } } })", 4600},
        {R"({ scoreBonusAtFineTune = 250, artefact = { name = "none", score = 1000 } })", 5250},
        // Extra actors and compiled bricks are not counted.
        {R"({ extraActors = { { class = "Brick", extraLoot = 8 } } })", 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(MakeLevel(c.table)->GetScoreBonusAt(), c.scoreTarget);
    }

    auto level = MakeLevel(cases[0].table);
    // defaultTimeBonusAt of 3 reads back as 180.
    EXPECT_EQ(level->GetTimeBonusAt(), 180);
    EXPECT_EQ(level->GetBallUsedTarget(), 1);
    EXPECT_EQ(level->GetLootCaughtTarget(), 100);
    // The kid's skill chosen after the level was built.
    Globals kid{{"defaultTimeBonusAtAdjustment", "1.0"},
                {"defaultScoreBonusAtAdjustment", "-2000"},
                {"defaultBallUsedTargetAdjustment", "2"},
                {"defaultLootCaughtTargetAdjustment", "-10.7"}};
    // The adjustments are read at each call, not at build: 240 where it was 180, 6000 - 2000, 1 +
    // 2, and 100 with -10.7 gives 90.
    EXPECT_EQ(level->GetTimeBonusAt(), 240);
    EXPECT_EQ(level->GetScoreBonusAt(), 4000);
    EXPECT_EQ(level->GetBallUsedTarget(), 3);
    EXPECT_EQ(level->GetLootCaughtTarget(), 90);
    // Targets at the ends of an int are held to their ranges, and no adjustment overflows.
    const struct
    {
        const char* table;
        int balls, loot, score;
    } edges[] = {
        {"{ ballUsedTarget = 2^31 - 1, lootCaughtTarget = -2^31, scoreBonusAtFineTune = 2^31 - 1 }",
         10002, -10, 1000002000},
        {"{ ballUsedTarget = -2^31, lootCaughtTarget = 2^31 - 1, scoreBonusAtFineTune = -2^31 }", 2,
         90, -999998000},
    };
    for (const auto& edge : edges) {
        SCOPED_TRACE(edge.table);
        auto held = MakeLevel(edge.table);
        EXPECT_EQ(held->GetBallUsedTarget(), edge.balls);
        EXPECT_EQ(held->GetLootCaughtTarget(), edge.loot);
        EXPECT_EQ(held->GetScoreBonusAt(), edge.score);
    }
}

} // namespace
