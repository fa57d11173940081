// What play earns: power-up effects, paddle power with its music and tempo, prompts, and
// the heads-up labels with the play clock.
#include "GameApp.h"
#include "GameFixture.h"
#include "LevelTestSupport.h"

#include "core/ClassManager.h"
#include "field/Ball.h"
#include "field/FlyingText.h"
#include "field/Paddle.h"
#include "field/Powerup.h"
#include "field/PowerupKind.h"
#include "field/Shield.h"
#include "logic/PowerupEffect.h"
#include "physics/PhysicsBody.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "screens/ArcadeGameScreen.h"
#include "screens/Dialog.h"
#include "screens/GameStart.h"
#include "screens/HitMeter.h"
#include "screens/Marquee.h"
#include "screens/PowerMeter.h"
#include "sound/DirectMusic.h"
#include "sound/Sound.h"
#include "widgets/Label.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using gametest::GameFixture;

namespace {

// Evaluates the Lua table and asks the ClassManager to build it. If the result is not a T, it is
// deleted and null is returned, so the caller owns only a correctly typed object; for example,
// Instantiate<Powerup>("{class = 'Secret'}").
template <typename T> T* Instantiate(const std::string& table)
{
    Object* made = ClassManager::GetInstance()->InstantiateObject(bbtest::EvalLua(table));
    T* typed = dynamic_cast<T*>(made);
    if (!typed)
        delete made;
    return typed;
}

class ScoringTest : public GameFixture
{
protected:
    // Every test starts on a fresh game made by the fixture's NewGame with no arguments.
    ScoringTest() { NewGame(); }

    // A wrong kind fails the test without stopping it and returns null. The score is overridden
    // only for values >= 0, so the default -1 keeps the class's own score. The power-up is placed
    // at (300, 200) and then handed to the logic.
    Powerup* Drop(const std::string& kind, int score = -1)
    {
        Powerup* powerup = Instantiate<Powerup>("{class = '" + kind + "'}");
        EXPECT_NE(nullptr, powerup) << kind;
        if (!powerup)
            return nullptr;
        if (score >= 0)
            powerup->SetScore(score);
        powerup->SetPosition(300, 200);
        logic->AddPowerup(powerup);
        return powerup;
    }
    // The ball is added at (320, 240). The true flag gives the ball that the ball-effect tests
    // treat as in play; BallEffectsTouchOnlyBallsInPlay sets one made with false against it.
    Ball* ActiveBall(double vx, double vy)
    {
        Ball* ball = new Ball(320, 240, vx, vy, true);
        logic->AddBall(ball);
        return ball;
    }
    // Two paddles added this way both sit at (288, 440); the size tests below depend on the
    // paddle's starting size.
    Paddle* AddPaddle()
    {
        Paddle* paddle = new Paddle(false, false);
        paddle->SetPosition(288, 440);
        logic->AddPaddle(paddle);
        return paddle;
    }
    // Collects the label text of each FlyingText in the group's member order and skips other
    // actors, so texts.back() is the newest one.
    std::vector<std::string> FlyingTexts()
    {
        std::vector<std::string> texts;
        for (Actor* actor : logic->GetField().GetFlyingTexts().GetMembers())
            if (auto* text = dynamic_cast<FlyingText*>(actor))
                texts.push_back(text->GetLabel()->GetText());
        return texts;
    }
    // Relies on every member of the ball group being a Ball, because the cast is unchecked.
    std::vector<Ball*> Balls()
    {
        std::vector<Ball*> balls;
        for (Actor* actor : logic->GetField().GetBalls().GetMembers())
            balls.push_back(static_cast<Ball*>(actor));
        return balls;
    }
};

using Texts = std::vector<std::string>;

} // namespace

// ---- Power-up effects ---------------------------------------------------------------------------

TEST_F(ScoringTest, ACaughtCoinPopsJinglesFliesItsValueAndCountsAsLoot)
{
    Paddle* paddle = AddPaddle();
    Powerup* coin = Drop("BlingCoin");
    // 100 is the coin class's own score, since Drop was given no override.
    ASSERT_EQ(100, coin->GetScore());
    // Cleared so the names that follow are only those of the catch.
    sounds.Clear();
    logic->CollectPowerup(coin, paddle);
    EXPECT_EQ((Texts{"pop2.ogg", "coins.ogg"}), sounds.Names());
    EXPECT_EQ(Texts{"100"}, FlyingTexts()); // a value text, no message
    EXPECT_EQ(1, logic->GetScoring().m_LootCaught);
    EXPECT_EQ(Texts{"BlingCoin"}, paddle->GetCaughtLoot());
    // The score label changes only on a pass, so the loot shows only after this step.
    passes.Step();
    EXPECT_EQ("Loot: 100", logic->m_ScoreLabel->GetText());

    // Handed out by the level: the same, but no paddle keeps it.
    logic->CollectPowerup(Drop("BlingCoin"), nullptr);
    // A level-granted coin still counts as loot, but it is not added to any paddle's list.
    EXPECT_EQ(2, logic->GetScoring().m_LootCaught);
    EXPECT_EQ(1u, paddle->GetCaughtLoot().size());

    // 100 + 100 + 12300 = 12500, and the label shows it with thousands grouped.
    logic->AddScore(12300);
    passes.Step();
    EXPECT_EQ("Loot: 12,500", logic->m_ScoreLabel->GetText());
}

TEST_F(ScoringTest, MessagesFlyOnlyForACatchAndASecretWithoutValueAddsNothing)
{
    Paddle* paddle = AddPaddle();
    // A score of 0 gives a secret that flies its message and counts as found, but adds no score.
    logic->CollectPowerup(Drop("Secret", 0), paddle);
    EXPECT_EQ(Texts{"Found Secret!"}, FlyingTexts());
    EXPECT_EQ(1, logic->GetScoring().m_SecretFound);
    EXPECT_EQ(0, logic->GetScoring().GetScore());

    logic->GetField().GetFlyingTexts().KillAll();
    logic->CollectPowerup(Drop("ExpandPaddle"), nullptr); // the level's gift: the first paddle
    EXPECT_TRUE(FlyingTexts().empty());
    // Then two catches of ContractPaddle take the size from 4 to 2, and only those two caught ones
    // fly "Shrink!".
    EXPECT_EQ(4, paddle->GetSizeIndex());
    logic->CollectPowerup(Drop("ContractPaddle"), paddle);
    logic->CollectPowerup(Drop("ContractPaddle"), paddle);
    EXPECT_EQ(2, paddle->GetSizeIndex());
    EXPECT_EQ((Texts{"Shrink!", "Shrink!"}), FlyingTexts());

    paddle->SetLaser(true);
    paddle->SetCatch(true);
    // The override holds for the life of size. NormalPaddle resets the size to it, 5 here, and
    // also clears laser and catch.
    leveltest::Globals size({{"paddleInitialSizeOverride", "5"}});
    logic->CollectPowerup(Drop("NormalPaddle"), paddle);
    EXPECT_FALSE(paddle->GetLaser());
    EXPECT_FALSE(paddle->GetCatch());
    EXPECT_EQ(5, paddle->GetSizeIndex());
    EXPECT_DOUBLE_EQ(PaddleSizes[5], paddle->GetTargetWidth());
}

TEST_F(ScoringTest, PaddleEffectsWithoutAnyPaddleOnlySoundAndNameThemselves)
{
    sounds.Clear();
    logic->CollectPowerup(Drop("NormalPaddle"), nullptr);
    logic->CollectPowerup(Drop("Laser"), nullptr);
    // NormalPaddle plays the pop and its own sound. Laser, with no paddle to fit, plays only the
    // pop.
    EXPECT_EQ((Texts{"pop2.ogg", "caughtNormal.ogg", "pop2.ogg"}), sounds.Names());
}

TEST_F(ScoringTest, BallEffectsTouchOnlyBallsInPlay)
{
    // The resting ball is made with false and is left alone by every ball effect; its size stays
    // at 2 throughout.
    Ball* active = ActiveBall(0, -200);
    Ball* resting = new Ball(100, 100, 0, 0, false);
    logic->AddBall(resting);
    logic->CollectPowerup(Drop("Breakthru"), nullptr);
    EXPECT_EQ("Breakthru", active->GetCorona());
    EXPECT_EQ("None", resting->GetCorona());

    logic->CollectPowerup(Drop("HeavyBall"), nullptr);
    EXPECT_EQ("Lead", active->GetSubstance());
    EXPECT_EQ(3, active->GetSizeIndex());
    // The second HeavyBall is a no-op because the ball is already "Lead", so its size stays 3.
    logic->CollectPowerup(Drop("HeavyBall"), nullptr); // already lead: no growth
    EXPECT_EQ(3, active->GetSizeIndex());

    logic->CollectPowerup(Drop("NormalBall"), nullptr);
    EXPECT_EQ(2, active->GetSizeIndex());
    EXPECT_EQ("None", active->GetSubstance());
    EXPECT_EQ("None", active->GetCorona());
    EXPECT_EQ(2, resting->GetSizeIndex());
}

TEST_F(ScoringTest, FasterAndSlowerStepTheSpeedLevelWithinTenOnlyWithABallInPlay)
{
    logic->CollectPowerup(Drop("Faster"), nullptr);
    // With no ball in play Faster changes nothing, so the speed stays 0.
    EXPECT_EQ(0, logic->GetScoring().m_Speed); // no ball in play
    ActiveBall(0, -200);
    // Eleven Faster catches reach 10 and stop there. Twenty-one Slower catches from 10 would reach
    // -11, but stop at -10.
    for (int i = 0; i < 11; ++i)
        logic->CollectPowerup(Drop("Faster"), nullptr);
    EXPECT_EQ(10, logic->GetScoring().m_Speed);
    for (int i = 0; i < 21; ++i)
        logic->CollectPowerup(Drop("Slower"), nullptr);
    EXPECT_EQ(-10, logic->GetScoring().m_Speed);
}

TEST_F(ScoringTest, ASplitTurnsEachBallInPlayIntoThreeThirtyDegreesApart)
{
    ActiveBall(0, -200);
    ActiveBall(150, 0);
    logic->CollectPowerup(Drop("Split"), nullptr);
    const std::vector<Ball*> balls = Balls();
    ASSERT_EQ(6u, balls.size());
    auto angleOf = [](Ball* ball) {
        const Vector2D v = ball->GetPhysicsBody()->GetLinearVel();
        return std::atan2(v.y, v.x) * 180.0 / M_PI;
    };
    // Each parent, then its two new balls at -30 and +30 degrees.
    EXPECT_NEAR(-90.0, angleOf(balls[0]), 0.01);
    // The two parents keep their places; each parent's two new balls are added after them. Here
    // -90 ± 30 gives -120 and -60, and 0 ± 30 gives -30 and 30.
    EXPECT_NEAR(0.0, angleOf(balls[1]), 0.01);
    EXPECT_NEAR(-120.0, angleOf(balls[2]), 0.01);
    EXPECT_NEAR(-60.0, angleOf(balls[3]), 0.01);
    EXPECT_NEAR(-30.0, angleOf(balls[4]), 0.01);
    EXPECT_NEAR(30.0, angleOf(balls[5]), 0.01);
}

TEST_F(ScoringTest, EveryLetterLightsItsOwnTileAndAllEightEarnTheArcadeBonus)
{
    PowerMeter* meter = logic->m_PowerMeter.get();
    ASSERT_NE(nullptr, meter);
    // All letters but the last are lit one at a time, each checked as it lights. Collecting the
    // last one pays the bonus and leaves the word unlit again.
    const int last = PowerMeter::kLetters - 1;
    for (int i = 0; i < last; ++i) {
        const char letter = PowerMeter::IdxToChar(i);
        logic->CollectPowerup(Drop(std::string("Letter") + letter), nullptr);
        EXPECT_TRUE(meter->IsLit(letter)) << letter;
    }
    EXPECT_FALSE(meter->IsLit(PowerMeter::IdxToChar(last)));
    logic->CollectPowerup(Drop(std::string("Letter") + PowerMeter::IdxToChar(last)), nullptr);
    EXPECT_FALSE(meter->AllLettersLit()); // the full word was paid out and starts again
    EXPECT_EQ("ARCADE bonus awarded!", logic->m_Marquee->GetMessage());
}

TEST_F(ScoringTest, ShieldsRiseAndPowerUpsOfPaddlePowerMoveTheLevel)
{
    Shield* shield = new Shield("Bottom");
    logic->AddShield(shield);
    // The shield rises by one from whatever level it was built with.
    const int before = shield->GetLevel();
    logic->CollectPowerup(Drop("IncreaseShield"), nullptr);
    EXPECT_EQ(before + 1, shield->GetLevel());

    logic->CollectPowerup(Drop("IncreasePaddlePower"), nullptr);
    // The bonus level goes from 0 to 1. The two power-downs then take it back to 0 rather than
    // below, and caughtPowerDown is heard only once across them.
    EXPECT_EQ(1, logic->GetScoring().m_Bonus);
    EXPECT_EQ("Paddle Power Up!", logic->m_Marquee->GetMessage());
    logic->CollectPowerup(Drop("DecreasePaddlePower"), nullptr);
    logic->CollectPowerup(Drop("DecreasePaddlePower"), nullptr);
    EXPECT_EQ(0, logic->GetScoring().m_Bonus);
    EXPECT_EQ(1, sounds.Count("caughtPowerDown.ogg"));
}

// Each registered kind finds its own row (no earlier row takes it), and each row names a
// registered kind once: a kind added without an effect, or a row left behind, fails here.
TEST_F(ScoringTest, EveryKindHasItsOwnEffectRowAndEveryRowIsAKind)
{
    // Find must return the row whose kind equals the class name itself; an earlier row that also
    // matched would fail the STREQ.
    for (const PowerupKind::Traits& kind : PowerupKind::GetKinds()) {
        std::unique_ptr<Powerup> made(
            Instantiate<Powerup>(std::string("{class = '") + kind.name + "'}"));
        ASSERT_NE(nullptr, made) << kind.name;
        const PowerupEffect* effect = PowerupEffect::Find(made->GetClass());
        ASSERT_NE(nullptr, effect) << kind.name << " has no effect";
        EXPECT_STREQ(kind.name, effect->kind);
    }
    std::vector<std::string> rows;
    for (const PowerupEffect& effect : PowerupEffect::GetAll()) {
        EXPECT_NE(nullptr, PowerupKind::FindKind(effect.kind)) << effect.kind;
        rows.push_back(effect.kind);
    }
    // Sorting brings equal names together, so adjacent_find returning end means no kind has two
    // rows; equal counts then mean the rows and the kinds match one to one.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows.end(), std::adjacent_find(rows.begin(), rows.end()));
    EXPECT_EQ(PowerupKind::GetKinds().size(), rows.size());
    EXPECT_EQ(nullptr, PowerupEffect::Find(nullptr));
}

namespace {

// What catching each kind must sound and say, written here from the game's rules rather
// than read from the table under test: the sounds the power-up plays after the pop (in
// order), the message a catching paddle flies, and whether the sounds wait for a paddle.
struct ExpectedCatch
{
    // The kind's class name, passed to Drop.
    const char* kind;
    // The text a catching paddle flies last, or null for kinds that fly only their value or
    // nothing.
    const char* message;
    // Sounds expected after pop2.ogg, at the end of what is heard and in this order.
    std::vector<std::string> sounds;
    // When true, as for PaddleCatch, a level-granted catch plays none of these sounds.
    bool soundsOnlyWhenCaught;
};

const std::vector<ExpectedCatch>& ExpectedCatches()
{
    // Built once on first use and shared by CatchSounds and the test below.
    static const std::vector<ExpectedCatch> rows = {
        {"IncreaseShield", "Shield!", {}, false},
        {"Breakthru", "Breakthru Ball!", {}, false},
        {"ExtraBall", "Extra Ball!", {"score8.ogg"}, false},
        {"BlingCoin", nullptr, {"coins.ogg"}, false},
        {"GoldBrickPowerup", nullptr, {"collectGold.ogg"}, false},
        {"Secret", "Found Secret!", {"Pickup_Secret03.ogg"}, false},
        {"BlingDiamond", nullptr, {"magic2.ogg"}, false},
        {"BlingEmerald", nullptr, {"magic1.ogg"}, false},
        {"BlingRuby", nullptr, {"magic1.ogg"}, false},
        {"LetterB", "B!", {}, false},
        {"LetterR", "R!", {}, false},
        {"LetterE", "E!", {}, false},
        {"LetterA", "A!", {}, false},
        {"LetterK", "K!", {}, false},
        {"LetterO", "O!", {}, false},
        {"LetterU", "U!", {}, false},
        {"LetterT", "T!", {}, false},
        {"GlueBall", "Glue Ball!", {}, false},
        {"Lightning", "Lightning Ball!", {}, false},
        {"RubberBall", "Rubber Ball!", {}, false},
        {"HeavyBall", "Lead Ball!", {}, false},
        {"LightBall", "Beach Ball!", {}, false},
        {"BigBall", "Bigger Ball!", {"caughtBig.ogg"}, false},
        {"SmallBall", "Smaller Ball!", {"caughtSmall.ogg"}, false},
        {"NormalBall", "Normal Ball!", {"caughtNormal.ogg"}, false},
        {"Faster", "Faster!", {"caughtFaster.ogg"}, false},
        {"Slower", "Slower!", {"caughtSlower.ogg"}, false},
        {"Split", "Splitter!", {"caughtSplit.ogg"}, false},
        {"ExpandPaddle", "Expand!", {"caughtExpand.ogg"}, false},
        {"ContractPaddle", "Shrink!", {"caughtShrink.ogg"}, false},
        {"NormalPaddle", "Normal Paddle!", {"caughtNormal.ogg"}, false},
        {"PaddleCatch", "Ball Catcher!", {"paddleCatch.ogg", "Spring.ogg"}, true},
        {"IncreasePaddlePower", "Power Up!", {}, false},
        {"DecreasePaddlePower", "Power Down!", {}, false},
        {"Laser", "Laser!", {}, false},
    };
    return rows;
}

// Every sound some kind plays when caught: a kind that should be silent plays none of them.
std::vector<std::string> CatchSounds()
{
    // Joins every row's sounds, duplicates included (magic1.ogg appears twice); only membership is
    // checked.
    std::vector<std::string> all;
    for (const ExpectedCatch& row : ExpectedCatches())
        all.insert(all.end(), row.sounds.begin(), row.sounds.end());
    return all;
}

} // namespace

// Caught by a paddle, every kind plays the pop, then its sounds last and in order, and flies
// its message last; granted by the level it flies no message, and the catcher's sounds stay
// silent. The game knows no kind this list leaves out.
TEST_F(ScoringTest, EveryKindSoundsAndNamesItselfAsTheGameRulesSay)
{
    // One paddle and one ball in play, so both paddle and ball effects have something to act on in
    // the caught case.
    Paddle* paddle = AddPaddle();
    ActiveBall(0, -200);
    const std::vector<std::string> catchSounds = CatchSounds();
    for (const ExpectedCatch& want : ExpectedCatches()) {
        // Each kind is tried twice: caught by the paddle, and granted with a null catcher.
        for (Paddle* catcher : {paddle, static_cast<Paddle*>(nullptr)}) {
            const std::string kind = want.kind + std::string(catcher ? " caught" : " granted");
            // Texts and sounds are cleared before each drop, so only this catch is checked.
            logic->GetField().GetFlyingTexts().KillAll();
            sounds.Clear();
            logic->CollectPowerup(Drop(want.kind), catcher);
            const Texts heard = sounds.Names();
            ASSERT_FALSE(heard.empty()) << kind;
            EXPECT_EQ("pop2.ogg", heard.front()) << kind;
            // For example, PaddleCatch granted gives false, so the else branch checks that neither
            // paddleCatch.ogg nor Spring.ogg was played.
            const bool sounded = catcher || !want.soundsOnlyWhenCaught;
            if (sounded && !want.sounds.empty()) {
                // Room is needed for the pop plus every expected sound before the tail is
                // compared.
                ASSERT_GE(heard.size(), want.sounds.size() + 1) << kind;
                EXPECT_EQ(want.sounds, Texts(heard.end() - want.sounds.size(), heard.end()))
                    << kind;
            } else {
                // Starts after the first sound, the pop, and checks that no sound from any row was
                // played.
                for (const std::string& sound : catchSounds)
                    EXPECT_EQ(0, std::count(heard.begin() + 1, heard.end(), sound))
                        << kind << " played " << sound;
            }
            const Texts texts = FlyingTexts();
            if (want.message && catcher) {
                ASSERT_FALSE(texts.empty()) << kind;
                EXPECT_EQ(want.message, texts.back()) << kind;
            }
            // No other kind's message may appear, and a kind's own message may not appear when
            // granted.
            for (const ExpectedCatch& other : ExpectedCatches())
                if (other.message && !(catcher && other.kind == want.kind)) {
                    EXPECT_EQ(0, std::count(texts.begin(), texts.end(), other.message))
                        << kind << " flew " << other.message;
                }
        }
    }
    // The reverse check: every effect row must have a row in ExpectedCatches.
    for (const PowerupEffect& effect : PowerupEffect::GetAll())
        EXPECT_TRUE(std::any_of(
            ExpectedCatches().begin(), ExpectedCatches().end(),
            [&](const ExpectedCatch& want) { return std::string(want.kind) == effect.kind; }))
            << effect.kind << " has no expectation";
}

TEST_F(ScoringTest, ADeadPowerupIsIgnored)
{
    Powerup* coin = Drop("BlingCoin");
    // Killed before it is collected, so the collect call plays no sound and counts no loot.
    coin->Kill();
    sounds.Clear();
    logic->CollectPowerup(coin, nullptr);
    EXPECT_TRUE(sounds.Names().empty());
    EXPECT_EQ(0, logic->GetScoring().m_LootCaught);
}

// ---- Paddle power and tempo ---------------------------------------------------------------------

TEST_F(ScoringTest, TempoFollowsPaddlePowerAndBallSpeed)
{
    struct Row
    {
        int power, speed;
        float tempo;
    };
    // Every row fits 1 + 0.02 × (power + speed). For example, (16, 10) gives 1 + 0.52 = 1.52, and
    // (3, -2) gives the same 1.02 as (1, 0).
    for (const Row& row : {Row{0, 0, 1.0f}, Row{1, 0, 1.02f}, Row{3, -2, 1.02f}, Row{16, 10, 1.52f},
                           Row{0, -10, 0.8f}})
        EXPECT_NEAR(row.tempo, GameScoring::TempoFor(row.power, row.speed), 1e-6)
            << row.power << " " << row.speed;
}

TEST_F(ScoringTest, TenPaddleHitsRaiseThePowerAndTheSixteenthRaiseMaximisesItSilently)
{
    Paddle* paddle = AddPaddle();
    // noLevelUp set on this paddle keeps its base power fixed while the first paddle gains 0.5 per
    // power-up.
    Paddle* steady = AddPaddle();
    steady->SetScriptField("noLevelUp", bbtest::EvalLua("true"));
    const double power = paddle->GetBasePower();
    sounds.Clear();
    for (int i = 0; i < 10; ++i)
        logic->CountPaddleHit();
    EXPECT_EQ(1, logic->GetScoring().m_Bonus);
    EXPECT_EQ("10 hits! Paddle Power Up!", logic->m_Marquee->GetMessage());
    EXPECT_EQ(1, sounds.Count("COMBO.ogg"));
    // The meter empties when ten hits raise the power.
    EXPECT_EQ(0, logic->m_HitMeter->GetCount());
    EXPECT_DOUBLE_EQ(power + 0.5, paddle->GetBasePower());
    EXPECT_DOUBLE_EQ(power, steady->GetBasePower());
    for (int i = 0; i < 10; ++i)
        logic->CountPaddleHit();
    EXPECT_EQ("20 hits! Paddle Power Up!", logic->m_Marquee->GetMessage());

    // Thirteen more raises take the bonus from 2 to 15. The one after that reaches
    // kMaxPaddlePower, so the maximum is 16; it plays no further COMBO.ogg and fills the hit
    // meter.
    for (int i = 0; i < 13; ++i)
        logic->GetScoring().PaddlePowerUp(false);
    EXPECT_EQ(15, logic->GetScoring().m_Bonus);
    const int combos = sounds.Count("COMBO.ogg");
    logic->GetScoring().PaddlePowerUp(false);
    EXPECT_EQ(GameScoring::kMaxPaddlePower, logic->GetScoring().m_Bonus);
    EXPECT_EQ("Paddle Power Maximized!", logic->m_Marquee->GetMessage());
    EXPECT_EQ(combos, sounds.Count("COMBO.ogg"));
    EXPECT_EQ(HitMeter::kIcons, logic->m_HitMeter->GetCount());

    // At the top, hits no longer count; a power-down releases the full meter's hold.
    const int hits = logic->GetScoring().m_PaddleHits;
    logic->CountPaddleHit();
    EXPECT_EQ(hits, logic->GetScoring().m_PaddleHits);
    logic->GetScoring().PaddlePowerDown();
    // A power-down from the top leaves 15.
    EXPECT_EQ(15, logic->GetScoring().m_Bonus);
    EXPECT_FALSE(logic->m_HitMeter->IsHoldingWhenFull());
    EXPECT_EQ("Paddle Power Down!", logic->m_Marquee->GetMessage());
}

// ---- Heads-up labels ----------------------------------------------------------------------------

TEST_F(ScoringTest, TheClockReadsMinutesAndSecondsAndCountsDownOnlyWhileALimitRuns)
{
    // Minutes are not capped at 59, so 3661 reads 61:01, and negative times read 00:00.
    for (const auto& [seconds, text] : std::vector<std::pair<int, std::string>>{
             {0, "00:00"}, {125, "02:05"}, {195, "03:15"}, {3661, "61:01"}, {-5, "00:00"}}) {
        logic->ShowTime(seconds);
        EXPECT_EQ(text, logic->m_TimeLabel->GetText()) << seconds;
    }
    // A time left of 0 means no limit: AdvanceClock only adds to the elapsed time and leaves the
    // label as ShowTime set it.
    logic->GetScoring().m_TimeLeft = 0;
    logic->ShowTime(42);
    logic->GetScoring().AdvanceClock(1);
    EXPECT_EQ("00:42", logic->m_TimeLabel->GetText()); // no limit: only counted
    EXPECT_EQ(1, logic->GetScoring().m_ElapsedTime);
    // With a limit, the label counts down from the time left: 10 - 1 reads 00:09.
    logic->GetScoring().m_TimeLeft = 10;
    logic->GetScoring().AdvanceClock(1);
    EXPECT_EQ("00:09", logic->m_TimeLabel->GetText());
    EXPECT_EQ(2, logic->GetScoring().m_ElapsedTime);

    logic->ShowBallsLeft(4);
    EXPECT_EQ("4", logic->m_BallsLabel->GetText());
    // A negative count is ignored and the label keeps "4".
    logic->ShowBallsLeft(-1);
    EXPECT_EQ("4", logic->m_BallsLabel->GetText());
}

// ---- A whole game: the labels of a new player, prompts, music, keys ----------------------------

namespace {

class ScoringGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A whole application. Music is started only when it is not already active, and StartGame
        // brings the game to the serve.
        app = std::make_unique<bbtest::GameApp>();
        if (!Sound::IsMusicActive())
            Sound::InitDirectMusic(true);
        app->StartGame();
    }
    // The app is destroyed after every test, so each test starts a new game.
    void TearDown() override { app.reset(); }

    void Serve() { app->ClickLeft(); }
    // Returns "(none)" for a missing label, so a failed check shows that instead of crashing on a
    // null pointer.
    static std::string Text(Label* label) { return label ? label->GetText() : "(none)"; }

    std::unique_ptr<bbtest::GameApp> app;
};

} // namespace

TEST_F(ScoringGameTest, ANewCasualPlayerOnWelcomeSeesItsLabelsAndTheClockRunsOnceServed)
{
    ASSERT_NE(nullptr, gLogic);
    ASSERT_EQ("WaitForSpawn", gLogic->GetStateName());
    EXPECT_EQ("Cape Horn", Text(gLogic->m_EpisodeLabel));
    EXPECT_EQ("4", Text(gLogic->m_BallsLabel));
    EXPECT_EQ("03:15", Text(gLogic->m_TimeLabel));
    EXPECT_EQ("Loot: 0", Text(gLogic->m_ScoreLabel));
    EXPECT_EQ("Click To Start - Space Bar For Menu", gLogic->m_Marquee->GetMessage());
    // 64 passes without a serve leave the clock at 03:15.
    app->Pass(64);
    EXPECT_EQ("03:15", Text(gLogic->m_TimeLabel)); // not served: the clock stands

    Serve();
    app->Pass(1);
    ASSERT_EQ("Playing", gLogic->GetStateName());
    app->Pass(31);
    // The first tick shows 32 passes after the serve (1 + 31) and the second after 64, so a second
    // here takes about 32 passes.
    EXPECT_EQ("03:14", Text(gLogic->m_TimeLabel));
    app->Pass(32);
    EXPECT_EQ("03:13", Text(gLogic->m_TimeLabel));
}

TEST_F(ScoringGameTest, PaddlePowerSwitchesTheMusicPartAndTempo)
{
    ASSERT_NE(nullptr, gLogic);
    DirectMusic* music = Sound::GetDirectMusic();
    ASSERT_TRUE(Sound::IsMusicActive());
    Serve();
    app->Pass(2);
    for (int i = 0; i < 10; ++i)
        gLogic->CountPaddleHit();
    // Ten hits give bonus 1 at speed 0, so the tempo is 1.02.
    EXPECT_EQ("Play2", music->GetLastPartName());
    EXPECT_NEAR(1.02f, music->GetMasterTempo(), 1e-6);
    for (int i = 0; i < 9; ++i)
        gLogic->GetScoring().PaddlePowerUp(false);
    EXPECT_EQ("Play10", music->GetLastPartName());
    gLogic->GetScoring().PaddlePowerDown();
    gLogic->GetScoring().PaddlePowerDown();
    EXPECT_EQ("Play9", music->GetLastPartName());
    // Nine raises take the bonus to 10 and two drops take it to 8, so the tempo is 1 + 0.02 × 8 =
    // 1.16.
    EXPECT_NEAR(1.16f, music->GetMasterTempo(), 1e-6);
}

TEST_F(ScoringGameTest, APromptShowsUntilThePlayerHasSeenItsPraise)
{
    ASSERT_NE(nullptr, gLogic);
    LuaPlus::LuaObject options = app->CurrentPlayer()->GetOptionsTable();
    // The prompt texts are defined only for this scope, as Lua string literals.
    leveltest::Constants texts(
        {{"prompt.test.show", "'Try it!'"}, {"prompt.test.check", "'Well done!'"}});
    EXPECT_TRUE(gLogic->ShowPrompt("test", "show"));
    EXPECT_EQ("Try it!", gLogic->m_Marquee->GetMessage());
    EXPECT_TRUE(gLogic->ShowPrompt("test", "check"));
    EXPECT_EQ("Well done!", gLogic->m_Marquee->GetMessage());
    // Showing the "check" (praise) prompt records it in the player's options. After that, the
    // "show" prompt returns false and does not appear again.
    EXPECT_TRUE(options["prompt.test.check.shown"].GetBoolean());
    EXPECT_FALSE(gLogic->ShowPrompt("test", "show"));
    // A prompt without text shows nothing but may still be shown.
    EXPECT_TRUE(gLogic->ShowPrompt("nothing", "show"));
    // The textless prompt returns true but leaves the marquee unchanged.
    EXPECT_EQ("Well done!", gLogic->m_Marquee->GetMessage());
}
