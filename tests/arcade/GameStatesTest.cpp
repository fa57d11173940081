// The controller's states as the player meets them: event in, states out. One pass is
// one 32 ms frame, timers included.
#include "core/ClassManager.h"
#include "field/Ball.h"
#include "field/Brick.h"
#include "physics/PhysicsGeom.h"
#include "screens/ArcadeMenu.h"
#include "screens/Dialog.h"
#include "screens/Marquee.h"
#include "widgets/Label.h"

#include "GameFixture.h"

using gametest::GameFixture;
using States = std::vector<std::string>;

namespace {

// File-level flag read by ButtonHeld. The fixture constructor sets it back to false, so a test
// that holds the button does not leave it held for the next test.
bool s_ButtonHeld = false;
// The probe handed to ArcadeGameStates::SetLeftButtonProbe. It takes nothing and returns whether
// the left button counts as held, straight from s_ButtonHeld.
bool ButtonHeld()
{
    return s_ButtonHeld;
}

} // namespace

class GameStatesTest : public GameFixture
{
protected:
    // Runs before every test: clears the held flag, then starts a fresh game through NewGame, so
    // each test begins from a new controller.
    GameStatesTest()
    {
        s_ButtonHeld = false;
        NewGame();
    }

    // Play as after a serve: the clock runs.
    void StartPlaying()
    {
        // Forcing WaitForSpawn restarts the spawn delay. 27 passes of 32 ms is 864 ms, the first
        // pass at or past 850 ms, so the balls are there when the press lands.
        logic->SetState("WaitForSpawn");
        passes.Step(27);
        Click(true);
        ASSERT_EQ("Playing", State());
    }
};

TEST_F(GameStatesTest, ThePromptWaitsForTheBallsAndAClickThenServes)
{
    // 26 passes is 832 ms, still inside the 850 ms delay. So the state, the empty marquee and the
    // zero clock timer all hold until the 27th pass (864 ms) brings the invitation.
    logic->SetState("WaitForSpawn");
    // 850 ms is the 27th pass: until the balls are there, nothing invites a press.
    EXPECT_EQ((States{"WaitForSpawn"}), StatesOver(26));
    EXPECT_EQ("", logic->m_Marquee->GetMessage());
    // m_ClockTimer stays zero until play starts. A nonzero value after the press is how the test
    // sees the play clock running.
    EXPECT_EQ(0u, logic->m_ClockTimer);
    passes.Step();
    EXPECT_EQ("Click To Start - Space Bar For Menu", logic->m_Marquee->GetMessage());
    Click(true);
    EXPECT_EQ("Playing", State());
    EXPECT_NE(0u, logic->m_ClockTimer);
    // The serve's invitation gives way to the first tutorial prompt.
    EXPECT_EQ("Click To Swing The Paddle!", logic->m_Marquee->GetMessage());

    // The play clock counts seconds from the serve.
    passes.Step(31);
    // 31 passes after the serve is 992 ms, under one second, so the elapsed time still reads 0.
    // The 32nd pass reaches 1024 ms and it reads 1.
    EXPECT_EQ(0, logic->GetScoring().m_ElapsedTime);
    passes.Step(1);
    EXPECT_EQ(1, logic->GetScoring().m_ElapsedTime);
}

TEST_F(GameStatesTest, AClickOrARequestDuringTheSpawnDelayServesOnceAsTheBallsAppear)
{
    // The same scenario runs twice, once with a press and release and once with an ARCADE_SERVE
    // request. Each run starts with NewGame, so the first run leaves nothing behind for the
    // second.
    for (bool click : {true, false}) {
        SCOPED_TRACE(click ? "click" : "request");
        NewGame();
        logic->SetState("WaitForSpawn");
        // 5 passes is 160 ms into the 850 ms delay, well before the balls appear.
        passes.Step(5);
        if (click) {
            Click(true);
            Click(false);
        } else {
            Send(ARCADE_SERVE);
        }
        // The early input is remembered but not acted on: the state and the clock timer stay as
        // they were.
        EXPECT_EQ("WaitForSpawn", State());
        EXPECT_EQ(0u, logic->m_ClockTimer);
        // 5 + 21 = 26 passes (832 ms) keep waiting. Pass 27 (864 ms) serves from the remembered
        // input, exactly once.
        EXPECT_EQ((States{"WaitForSpawn"}), StatesOver(21));
        EXPECT_EQ((States{"Playing"}), StatesOver(1));
        EXPECT_NE(0u, logic->m_ClockTimer);
        // The serve replaced the invitation, so it is no longer on the marquee.
        EXPECT_NE("Click To Start - Space Bar For Menu", logic->m_Marquee->GetMessage());
        // Nothing is kept for the next serve.
        logic->SetState("WaitForSpawn");
        // 30 passes, more than the 27 that would serve, stay in WaitForSpawn because no new input
        // arrives.
        EXPECT_EQ((States{"WaitForSpawn"}), StatesOver(30));
    }
}

TEST_F(GameStatesTest, AButtonHeldThroughTheDelayServesAsSoonAsTheBallsAppear)
{
    // No click event is sent. The probe reports the button down on every pass, so StepUntilState
    // returns 27, the first pass past the delay.
    s_ButtonHeld = true;
    ArcadeGameStates::SetLeftButtonProbe(&ButtonHeld);
    logic->SetState("WaitForSpawn");
    EXPECT_EQ(27, StepUntilState("Playing"));
}

TEST_F(GameStatesTest, ARequestToServeStartsPlayAfterTheDelay)
{
    logic->SetState("WaitForSpawn");
    passes.Step(27);
    // After the full delay the request serves at once, without waiting for a further pass.
    Send(ARCADE_SERVE);
    EXPECT_EQ("Playing", State());
}

TEST_F(GameStatesTest, PausingFreezesPlayAndResumingCountsDownTwoAndAQuarterSeconds)
{
    StartPlaying();
    // The ball lets the test watch the pause disable its physics geometry and the end of the
    // count-down enable it again.
    Ball* ball = new Ball(300, 300, 0, -100, true);
    logic->AddBall(ball);
    ASSERT_TRUE(ball->GetGeom()->IsEnabled());
    passes.Step(20);

    // An argument of 1 pauses. An argument of 0 does not resume at once; it starts the count-down
    // checked below.
    Send(MAKO_PAUSEGAME, 1);
    EXPECT_EQ("PausedPlaying", State());
    EXPECT_FALSE(ball->GetGeom()->IsEnabled());
    const int elapsed = logic->GetScoring().m_ElapsedTime;
    passes.Step(100); // the clock stands still
    EXPECT_EQ(elapsed, logic->GetScoring().m_ElapsedTime);

    Send(MAKO_PAUSEGAME, 0);
    // 70 passes is 2240 ms, still short of 2250 ms.
    EXPECT_EQ((States{"PausedPlaying"}), StatesOver(70));
    EXPECT_EQ((States{"Playing"}), StatesOver(1)); // 2250 ms: the 71st pass
    passes.Step(40);
    // 40 passes (1280 ms) of play are enough for the clock to move past the value frozen by the
    // pause.
    EXPECT_GT(logic->GetScoring().m_ElapsedTime, elapsed);
    EXPECT_TRUE(ball->GetGeom()->IsEnabled()); // the ball's own count-down woke it
}

TEST_F(GameStatesTest, FocusRegainedUnderADialogDoesNotResume)
{
    StartPlaying();
    // Losing focus pauses the game just as the pause event does.
    Focus(false);
    EXPECT_EQ("PausedPlaying", State());
    Dialog* dialog = new Dialog();
    // While this dialog is open, regaining focus leaves the game paused, even across 100 passes.
    screen->StartDialog(dialog, false);
    Focus(true);
    passes.Step(100);
    EXPECT_EQ("PausedPlaying", State());

    // Two passes let the stopped dialog go. A fresh focus gain then runs the same 71-pass (2272
    // ms) count-down as the pause event.
    screen->StopDialog(dialog);
    passes.Step(2);
    Focus(true);
    EXPECT_EQ(71, StepUntilState("Playing"));
}

TEST_F(GameStatesTest, LosingTheLastBallServesAgainWhileBallsAreLeft)
{
    StartPlaying();
    // With two balls left, the lost-ball state hands back to WaitForSpawn within 60 passes. The
    // scoring shows two balls used and none earned.
    logic->SetBallsLeft(2);
    logic->SetState("AllBallsLost");
    const States trace = StatesOver(60);
    EXPECT_EQ((States{"AllBallsLost", "WaitForSpawn"}), trace);
    EXPECT_EQ(2, logic->GetScoring().m_BallsUsed);
    EXPECT_EQ(0, logic->GetScoring().m_OneBallEarned);
}

TEST_F(GameStatesTest, LosingTheLastBallWithNoneLeftEndsTheGameAfterTheCaption)
{
    StartPlaying();
    // With no balls left, the state ends in GameOver instead of a new serve.
    logic->SetBallsLeft(0);
    Ball* ball = new Ball(300, 300, 0, -100, true);
    logic->AddBall(ball);
    logic->SetState("AllBallsLost");
    EXPECT_FALSE(ball->IsDead()); // set aside until the state ends
    passes.Step(10);
    EXPECT_EQ("AllBallsLost", State()); // not before the caption has shown
    // At least 20 more passes beyond the first 10 pass before GameOver. By then the set-aside ball
    // is gone from the field.
    EXPECT_GT(StepUntilState("GameOver"), 20);
    EXPECT_TRUE(logic->GetField().GetBalls().IsEmpty());

    // The game-over pause, then the game-over letter.
    EXPECT_EQ((States{"GameOver", "ShowGameOverDialog"}), StatesOver(120));
}

TEST_F(GameStatesTest, AGameOverOfTheLevelsGameTypeEndsAfterHalfASecond)
{
    // For the Levels game type, GameOver holds for 15 passes (480 ms). The 16th (512 ms) moves to
    // LevelsGameTypeOver, the first pass at or past half a second.
    NewGame("{gameType = 'Levels', ballsLeft = 0}");
    logic->StartGame(); // takes the options (and stays: there is no level)
    logic->SetState("GameOver");
    EXPECT_EQ((States{"GameOver"}), StatesOver(15));
    EXPECT_EQ((States{"LevelsGameTypeOver"}), StatesOver(1));
}

TEST_F(GameStatesTest, AWonLevelMovesTheAdventureOnToTheNextLevelByNumber)
{
    // Episode 2, level 4, with a level name. The next button moves to level 5 by number and drops
    // the name, both in the logic and in the Lua GameOptions table.
    NewGame("{gameType = 'Adventure', ballsLeft = 3, episodeNumber = 2, levelNumber = 4, "
            "levelName = 'FirstByName'}");
    logic->StartGame(); // no such level: stays loading
    logic->m_LevelName = "FirstByName";
    logic->SetState("LevelCompleted");
    // 75 passes (2400 ms) stay in LevelCompleted. The end-level letter then follows within 20
    // passes.
    EXPECT_EQ((States{"LevelCompleted"}), StatesOver(75));
    // After the caption: the end-of-level letter and the progress; its "next" loads the
    // next level.
    EXPECT_LT(StepUntilState("ShowEndLevelDialog", 20), 20);
    ASSERT_TRUE(ClickDialogButton("EndLevelBonusDialog", "NextButton"));
    EXPECT_EQ("LoadingLevel", State());
    EXPECT_EQ(2, logic->GetEpisodeNumber().value_or(0));
    EXPECT_EQ(5, logic->GetLevelNumber().value_or(0));
    EXPECT_FALSE(logic->m_LevelName.has_value());
    EXPECT_EQ("EMPTY", bbtest::EvalLua("GameOptions.levelName").ToString());
}

TEST_F(GameStatesTest, TheBrickDropSlidesTheFieldDownThenServes)
{
    Brick* brick = new Brick();
    brick->SetRectangle(32, 16, false);
    // The brick sits 420 px above its resting y of 60, so the drop has to move it down by exactly
    // 420.
    brick->SetPosition(100, 60 - 420);
    logic->AddBrick(brick);
    logic->SetState("BrickDrop");
    // Entering the state starts all three sounds, once each.
    EXPECT_EQ(1, sounds.Count("levelStart.ogg"));
    EXPECT_EQ(1, sounds.Count("SlideDown.ogg"));
    EXPECT_EQ(1, sounds.Count("Mystical_EnergyColumnLoop1.ogg"));
    // After 35 passes (1120 ms) the brick has moved more than 60 px but has not yet reached its
    // rest.
    passes.Step(35);
    EXPECT_GT(brick->GetY(), -360);
    EXPECT_LT(brick->GetY(), 60);
    EXPECT_EQ("BrickDrop", State());
    EXPECT_EQ(35, StepUntilState("WaitForSpawn")); // 2240 ms: the 70th pass
    // It lands exactly on 60. The geometry's centre is 8 px lower, half of the brick's 16 px
    // height.
    EXPECT_EQ(60, brick->GetY());
    EXPECT_NEAR(68.0, brick->GetGeom()->GetCenter().y, 0.5);
    EXPECT_EQ(1, sounds.Count("Smash_StoneColumn1.ogg"));
}

TEST_F(GameStatesTest, ALockedBallIsReplacedAfterASecondWhenNoBrickReleases)
{
    StartPlaying();
    Ball* ball = new Ball(300, 300, 0, -100, true);
    logic->AddBall(ball);
    // With no brick to release it, the locked ball leaves the field and its parent, and its
    // geometry is disabled. The lock is cleared on the 32nd pass (1024 ms), which also sets its
    // timer back to zero.
    logic->LockBall(ball, nullptr);
    EXPECT_TRUE(logic->GetGoals().m_BallLocked);
    EXPECT_EQ("Ball Locked!", logic->m_Marquee->GetMessage());
    EXPECT_FALSE(logic->GetField().GetBalls().Contains(ball));
    EXPECT_EQ(nullptr, ball->GetParent());
    EXPECT_FALSE(ball->GetGeom()->IsEnabled());
    passes.Step(31);
    EXPECT_TRUE(logic->GetGoals().m_BallLocked);
    passes.Step(1);
    EXPECT_FALSE(logic->GetGoals().m_BallLocked);
    EXPECT_EQ(0u, logic->GetGoals().m_BallLockTimer);
    delete ball; // a hopper would have owned it
}

TEST_F(GameStatesTest, TheDeveloperKeysNeedCtrlAndAltOfOneSide)
{
    StartPlaying();
    logic->SetBallsLeft(1);
    // Left Ctrl alone, then left Ctrl with right Alt (sides mixed), change nothing. Left Ctrl with
    // left Alt adds a ball even with Num Lock also set, and 'q' with the same modifiers ends the
    // game.
    Event key{};
    key.key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_b;
    key.key.keysym.mod = KMOD_LCTRL;
    logic->OnEvent(key);
    EXPECT_EQ(1, logic->GetBallsLeft());
    key.key.keysym.mod = static_cast<SDLMod>(KMOD_LCTRL | KMOD_RALT);
    logic->OnEvent(key);
    EXPECT_EQ(1, logic->GetBallsLeft());
    key.key.keysym.mod = static_cast<SDLMod>(KMOD_LCTRL | KMOD_LALT | KMOD_NUM);
    logic->OnEvent(key);
    EXPECT_EQ(2, logic->GetBallsLeft());
    key.key.keysym.sym = SDLK_q;
    logic->OnEvent(key);
    EXPECT_EQ("GameOver", State());
}

namespace {

// A menu that notes the play-field events it hears.
class NotingMenu : public ArcadeMenu
{
public:
    NotingMenu() : ArcadeMenu("NotingMenu", "") {}
    // Returning true reports the event as handled. OnServe returns false, and the test checks that
    // OnEvent passes each result through.
    bool OnAnimFinish(const Event&) override
    {
        heard.push_back(ARCADE_ANIMFINISH);
        return true;
    }
    bool OnServe(const Event&) override
    {
        heard.push_back(ARCADE_SERVE);
        return false;
    }
    // The events the overrides saw, in the order they ran.
    std::vector<int> heard;
};

} // namespace

TEST_F(GameStatesTest, MenusHearThePlayFieldEventsAfterTheirOwnRouting)
{
    NotingMenu menu;
    EXPECT_TRUE(menu.OnEvent(MakeEvent(ARCADE_ANIMFINISH)));
    EXPECT_FALSE(menu.OnEvent(MakeEvent(ARCADE_SERVE)));
    // ARCADE_EVENT62 has no override here, so nothing is recorded and OnEvent reports it
    // unhandled.
    EXPECT_FALSE(menu.OnEvent(MakeEvent(ARCADE_EVENT62)));
    EXPECT_EQ((std::vector<int>{ARCADE_ANIMFINISH, ARCADE_SERVE}), menu.heard);
}

TEST_F(GameStatesTest, HoppersOfAGroupReleaseTheirBallsOnceTheGroupHoldsEnough)
{
    StartPlaying();
    std::vector<Brick*> hoppers;
    for (int i = 0; i < 2; ++i) {
        // Each hopper is built from Lua in group 0. It holds one ball, the group needs two before
        // it releases, and its release timer is 0.5 s.
        Object* made = ClassManager::GetInstance()->InstantiateObject(
            bbtest::EvalLua("{class = 'Brick', resource = 'RedBrick', groupID = 0, "
                            "ballHopperSize = 1, ballHopperRequirement = 2, "
                            "releaseBallTimerLength = 0.5}"));
        // InstantiateObject gives an Object*; the cast checks that a Brick was built.
        Brick* brick = dynamic_cast<Brick*>(made);
        ASSERT_NE(nullptr, brick);
        brick->SetPosition(100 + 200 * i, 100);
        logic->AddBrick(brick);
        hoppers.push_back(brick);
    }
    Ball* first = new Ball(300, 300, 0, -100, true);
    Ball* second = new Ball(320, 300, 0, -100, true);
    logic->AddBall(first);
    logic->AddBall(second);

    // Catching the first ball turns the lock on and takes that ball out of the field, leaving one.
    ASSERT_TRUE(hoppers[0]->CatchBall(first, logic));
    EXPECT_TRUE(logic->GetGoals().m_BallLocked);
    EXPECT_EQ(1u, logic->GetField().GetBalls().GetMembers().size());
    passes.Step(10);
    // 10 passes (320 ms) later the group still holds only one of the two balls it needs, so
    // nothing is let go.
    EXPECT_EQ(1u, logic->GetField().GetBalls().GetMembers().size()); // one ball is not enough

    // The second ball fills the group: both hoppers let go after their half second, and
    // the lock ends half a second after that.
    ASSERT_TRUE(hoppers[1]->CatchBall(second, logic));
    EXPECT_TRUE(logic->GetField().GetBalls().IsEmpty());
    // 16 passes (512 ms) pass the 0.5 s timer. Both balls are back in the field under layer, with
    // geometry enabled, while the lock stays on.
    passes.Step(16);
    EXPECT_EQ(2u, logic->GetField().GetBalls().GetMembers().size());
    EXPECT_EQ(layer, first->GetParent());
    EXPECT_TRUE(first->GetGeom()->IsEnabled());
    EXPECT_TRUE(logic->GetGoals().m_BallLocked);
    // 31 more passes (992 ms) end the lock. That is 47 passes, 1504 ms, after the second catch.
    passes.Step(31);
    EXPECT_FALSE(logic->GetGoals().m_BallLocked);
}
