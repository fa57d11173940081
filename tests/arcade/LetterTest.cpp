// The letters as the player meets them: the letter before a level (built while the bricks
// get their pictures, started with its button or the 's' key), the letter after a lost
// game, and the tip letters (seen once per player, forced, always shown, their senders
// and titles, the chains at the end of an episode and of the game).
#include "GameFixture.h"
#include "LevelTestSupport.h"

#include "core/EventQueue.h"
#include "field/Brick.h"
#include "logic/LevelManager.h"
#include "logic/states/ShowStartLevelDialog.h"
#include "lua/MakoLuaState.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "screens/EndOfPlayAnimation.h"
#include "screens/GameOverDialog.h"
#include "screens/GameTips.h"
#include "screens/StartLevelDialog.h"
#include "support/engine/GameLevels.h"
#include "support/engine/LogCapture.h"
#include "widgets/Button.h"
#include "widgets/Label.h"

#include <memory>

using gametest::GameFixture;
using States = std::vector<std::string>;

namespace {

// Fixture for the letters. It loads the levels and the player scripts once, builds four Lua
// players with the first named 'tess' and current, and lets the start letter show without an
// application.
class LetterTest : public GameFixture
{
protected:
    // Runs once for the whole suite. The levels and both player scripts load into the global Lua
    // state before any test, with the scripts run in the order listed.
    static void SetUpTestSuite()
    {
        GameFixture::SetUpTestSuite();
        bbtest::LoadGameLevels();
        for (const char* script : {"PlayerDefaults.lua", "Player.lua"})
            MakoLuaState::DoResourceFile(GetGlobalLuaState(), script);
    }

    LetterTest()
    {
        // With this flag off, starting a level skips the letter and goes straight to BrickDrop, as
        // BackLeavesTheGame shows.
        ArcadeGameStates::ShowStartLevelDialog::ShowWithoutApplication(true);
        // Builds the Players table in Lua and makes player 1 current. The PlayerManager reads that
        // state, so it has to be created after this call.
        bbtest::EvalLua("(function() Players = CreatePlayersTable() "
                        "for i = 1, 4 do Players[i] = CreatePlayer() end "
                        "Players[1].Name = 'tess' Players.current[1] = Players[1] "
                        "return 1 end)()");
        players = std::make_unique<PlayerManager>(GetGlobalLuaState());
    }
    // Ends the game, turns the letter flag back off so it does not carry into later fixtures, then
    // drops the player manager.
    ~LetterTest() override
    {
        EndGame();
        ArcadeGameStates::ShowStartLevelDialog::ShowWithoutApplication(false);
        players.reset();
    }

    // The current player is set before StartGame, so the letters greet that player, as in "Tess,".
    // The level defaults to "Welcome".
    ArcadeGameLogic* StartLevel(const std::string& type, const std::string& level = "Welcome")
    {
        NewGame("{gameType = '" + type + "', levelName = '" + level + "', ballsLeft = 3}");
        logic->m_Player = players->GetCurrentPlayer(1);
        logic->StartGame();
        return logic;
    }

    // The posted events, delivered as the running game would: those for the application
    // reach the current screen (and so its dialogs and the controller).
    void Deliver()
    {
        // Drains the queue until Take fails, so events posted while others are delivered are
        // handled too. Routed events go through DeliverRouted; the rest reach the screen and have
        // their data released.
        EventQueue& queue = GetPostedEventQueue();
        Event event;
        while (queue.Take(event)) {
            if (event.type == MAKO_ROUTEDEVENT) {
                EventQueue::DeliverRouted(event);
            } else {
                screen->OnEvent(event);
                EventQueue::ReleaseEventData(event);
            }
        }
    }
    // Delivers before each step and once more after the last, so events posted by the final pass
    // are handled before the test looks. Pass(0) still delivers once.
    void Pass(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            Deliver();
            passes.Step();
        }
        Deliver();
    }
    // A key pressed and released, offered to the screen as SDL gives it, in a pass of its
    // own (which allows one click).
    void Key(SDLKey key)
    {
        // The click latch is set first, allowing one click in this pass. The key goes down and up
        // in SDL's order, then the posted results are delivered.
        ButtonClickLatch() = true;
        for (std::uint8_t type : {std::uint8_t(SDL_KEYDOWN), std::uint8_t(SDL_KEYUP)}) {
            Event event{};
            event.key.type = type;
            event.key.keysym.sym = key;
            screen->OnEvent(event);
        }
        Deliver();
    }
    void ClickButton(const std::string& name)
    {
        // Looks only in the top dialog. The ASSERT returns from this helper when the button is
        // missing.
        Button* button = dynamic_cast<Button*>(TopDialog()->GetChild(name));
        ASSERT_NE(nullptr, button) << name;
        ButtonClickLatch() = true;
        button->ReportClick();
        Deliver();
    }

    // The first dialog that is not stopping, or nullptr when none is open.
    Dialog* TopDialog()
    {
        for (Dialog* dialog : screen->GetDialogs())
            if (!dialog->IsStopping())
                return dialog;
        return nullptr;
    }
    static std::string ButtonText(Dialog* dialog, const std::string& name)
    {
        Button* button = dynamic_cast<Button*>(dialog->GetChild(name));
        return button && button->GetLabel() ? button->GetLabel()->GetText() : "<none>";
    }
    static bool Shows(Dialog* dialog, const std::string& name)
    {
        Actor* child = dialog->GetChild(name);
        return child && child->IsVisible();
    }
    // The options table of player 1, where tips are marked as shown.
    LuaPlus::LuaObject Options() { return players->GetCurrentPlayer(1)->GetOptionsTable(); }

    LevelManager levels;
    std::unique_ptr<PlayerManager> players;
};

} // namespace

TEST_F(LetterTest, TheStartLetterOffersStartOnceEveryBrickHasItsPicture)
{
    StartLevel("Levels");
    ASSERT_EQ("ShowStartLevelDialog", State());
    auto* letter = dynamic_cast<StartLevelDialog*>(TopDialog());
    ASSERT_NE(nullptr, letter);
    EXPECT_EQ(logic->GetLevel()->GetFullName(), letter->GetTitle()->GetText());
    EXPECT_EQ("Tess,", letter->GetToLabel()->GetText());
    EXPECT_EQ("- " + logic->GetLevel()->GetFromText(), letter->GetFromLabel()->GetText());
    EXPECT_FALSE(logic->m_ScoreLabel->IsVisible());
    EXPECT_EQ(1, sounds.Count("Pickup_PaperNote4.ogg"));

    // Eight bricks a frame; the frame after the last brick reveals "start".
    const std::list<Actor*>& bricks = logic->GetField().GetBricks().GetMembers();
    ASSERT_GT(bricks.size(), 8u);
    // Eight bricks are built per frame. With 50 bricks, 50 / 8 + 1 = 7 frames: the first 6 show
    // "loading..." and the 7th reveals "start".
    const int frames = static_cast<int>(bricks.size()) / 8 + 1;
    for (int i = 0; i < frames - 1; ++i) {
        Pass();
        EXPECT_EQ("loading...", ButtonText(letter, "StartButton"));
    }
    // Return does nothing while the button still reads "loading...".
    Key(SDLK_RETURN); // not usable yet
    EXPECT_EQ("ShowStartLevelDialog", State());
    Pass();
    EXPECT_EQ("start", ButtonText(letter, "StartButton"));
    EXPECT_EQ(1, sounds.Count("Pickup_GemBells06.ogg"));
    // Once "start" shows, every brick has a valid image or is invisible.
    for (Actor* actor : bricks) {
        const Brick* brick = dynamic_cast<Brick*>(actor);
        EXPECT_TRUE(!brick || brick->IsImageValid() || brick->IsInvisible());
    }
    Pass(3);
    // The bells ring once when start appears and do not repeat over further passes.
    EXPECT_EQ(1, sounds.Count("Pickup_GemBells06.ogg"));

    // Return now starts the level: BrickDrop, the score shows again, and the letter is gone.
    Key(SDLK_RETURN);
    EXPECT_EQ("BrickDrop", State());
    EXPECT_TRUE(logic->m_ScoreLabel->IsVisible());
    EXPECT_EQ(nullptr, TopDialog());
}

TEST_F(LetterTest, TheSKeyStartsAtOnceWhileTheLevelIsStillLoading)
{
    StartLevel("Levels");
    Dialog* letter = TopDialog();
    ASSERT_NE(nullptr, letter);
    EXPECT_EQ("loading...", ButtonText(letter, "StartButton"));
    // 's' starts the level even mid-load, closing the letter and ringing the bells as the button
    // would.
    Key(SDLK_s);
    EXPECT_EQ("BrickDrop", State());
    EXPECT_EQ(nullptr, TopDialog());
    EXPECT_EQ(1, sounds.Count("Pickup_GemBells06.ogg"));
    // The bricks not yet built get their pictures when they first show.
    EXPECT_EQ((States{"BrickDrop"}), StatesOver(30));
}

TEST_F(LetterTest, BackLeavesTheGameAndNoLetterSkipsToTheBrickDrop)
{
    // The attempt to go to MapScreen shows only as the logged "no screen" line, which is what the
    // test reads.
    bbtest::LogCapture log;
    StartLevel("Adventure");
    Key(SDLK_b);
    EXPECT_NE(std::string::npos, log.Text().find("no screen \"MapScreen\""));

    // With the flag off, the Adventure start skips the letter and drops the bricks at once.
    ArcadeGameStates::ShowStartLevelDialog::ShowWithoutApplication(false);
    StartLevel("Adventure");
    EXPECT_EQ("BrickDrop", State());
    EXPECT_EQ(nullptr, TopDialog());
}

TEST_F(LetterTest, LosingTheLastBallEndsInTheGameOverLetterAndTryAgainReplaysTheLevel)
{
    bbtest::LogCapture log;
    StartLevel("Adventure");
    Key(SDLK_s);
    StepUntilState("WaitForSpawn");
    // 30 passes (960 ms) pass the 850 ms spawn delay, so the click serves.
    Pass(30);
    Click(true);
    Click(false);
    ASSERT_EQ("Playing", State());
    logic->SetBallsLeft(0);
    logic->GetField().GetBalls().KillAll(); // the ball went out
    logic->GetField().GetBallSpawnAnimations().KillAll();
    // The ball and any spawning ball are removed by hand. CheckForLevelEnd then sees none left
    // with no balls remaining.
    logic->CheckForLevelEnd(0, 0);
    ASSERT_EQ("AllBallsLost", State());
    EXPECT_EQ("Ball Lost", logic->GetGoals().m_LostReason);

    // The paddles shatter at 750 ms.
    Pass(23);
    // 23 passes is 736 ms, before the 750 ms shatter. The 24th pass (768 ms) removes the paddles
    // and plays the sound once.
    EXPECT_FALSE(logic->GetPaddles().empty());
    Pass();
    EXPECT_TRUE(logic->GetPaddles().empty());
    EXPECT_EQ(1, sounds.Count("Paddle Shatter.ogg"));

    // The caption, then "Game Over" and 3000 ms later the letter.
    StepUntilState("GameOver");
    ASSERT_EQ("GameOver", State());
    // 92 passes keep GameOver; the next pass opens the letter.
    EXPECT_EQ((States{"GameOver"}), StatesOver(92));
    Pass();
    ASSERT_EQ("ShowGameOverDialog", State());
    auto* letter = dynamic_cast<GameOverDialog*>(TopDialog());
    ASSERT_NE(nullptr, letter);
    EXPECT_FALSE(logic->m_ScoreLabel->IsVisible());
    EXPECT_EQ("Oh No!", letter->GetTitle()->GetText());
    EXPECT_EQ("Miriel", letter->GetFromLabel()->GetText());
    EXPECT_TRUE(letter->GetCharacterPicture()->IsVisible());
    EXPECT_EQ("map", ButtonText(letter, "MapButton"));
    EXPECT_EQ("try again", ButtonText(letter, "ReplayButton"));

    // Replay reloads the same level, with its bricks, and shows its start letter again.
    const std::string title = logic->GetLevel()->GetFullName();
    ClickButton("ReplayButton");
    EXPECT_EQ("ShowStartLevelDialog", State());
    EXPECT_EQ(title, logic->GetLevel()->GetFullName());
    EXPECT_FALSE(logic->GetField().GetBricks().IsEmpty());

    // This time "map" leaves.
    Key(SDLK_s);
    logic->SetState("GameOver");
    // 94 passes is 3008 ms, the first pass at or past the 3000 ms before the letter.
    Pass(94);
    ASSERT_EQ("ShowGameOverDialog", State());
    // No map request is logged until the map button is clicked.
    EXPECT_EQ(std::string::npos, log.Text().find("no screen \"MapScreen\""));
    ClickButton("MapButton");
    EXPECT_NE(std::string::npos, log.Text().find("no screen \"MapScreen\""));
}

TEST_F(LetterTest, TheLabCallsTheMapButtonLabAndTheLevelsTypeEndsWithoutALetter)
{
    // With the player's game.mode set to Lab, the letter's map button reads "lab".
    Options().SetString("game.mode", "Lab");
    StartLevel("Lab");
    Key(SDLK_s);
    logic->SetState("GameOver");
    Pass(94);
    ASSERT_NE(nullptr, TopDialog());
    EXPECT_EQ("lab", ButtonText(TopDialog(), "MapButton"));
    ClickButton("MapButton");

    // For the Levels type, GameOver lasts 15 passes, then LevelsGameTypeOver follows with no
    // letter.
    StartLevel("Levels");
    Key(SDLK_s);
    logic->SetState("GameOver");
    EXPECT_EQ((States{"GameOver"}), StatesOver(15));
    EXPECT_EQ((States{"LevelsGameTypeOver"}), StatesOver(1));
    EXPECT_EQ(nullptr, TopDialog());
}

TEST_F(LetterTest, ATipShowsOncePerPlayerUnlessForcedOrAlwaysShown)
{
    NewGame();
    // The last argument is false, so the tip shows only if not seen before. Only its Okay button
    // is visible.
    EXPECT_TRUE(ShowGameTip(screen, "gametip.lab", "Tinkerwit's Lab", false));
    Dialog* tip = TopDialog();
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ("gametip.lab", tip->GetName());
    EXPECT_EQ("Tinkerwit's Lab", tip->GetTitle()->GetText());
    EXPECT_TRUE(Shows(tip, "OkayButton"));
    EXPECT_FALSE(Shows(tip, "StartButton"));
    EXPECT_FALSE(Shows(tip, "QuitButton"));
    EXPECT_EQ(1, sounds.Count("Pickup_PaperNote4.ogg"));
    // Shown, the tip is seen for the run; the card is marked once the player closes it.
    EXPECT_TRUE(Options()["gametip.lab.shown"].IsNil());
    // Escape closes the tip, and only then is gametip.lab.shown set in the options.
    Key(SDLK_ESCAPE);
    EXPECT_EQ(nullptr, TopDialog());
    EXPECT_TRUE(Options()["gametip.lab.shown"].GetBoolean());

    // Once marked, the unforced call shows nothing and returns false. The forced call shows the
    // tip again, and 'o' closes it.
    EXPECT_FALSE(ShowGameTip(screen, "gametip.lab", "Tinkerwit's Lab", false));
    EXPECT_EQ(nullptr, TopDialog());
    EXPECT_TRUE(ShowGameTip(screen, "gametip.lab", "Tinkerwit's Lab", true));
    Key(SDLK_o);
    EXPECT_EQ(nullptr, TopDialog());

    // With alwaysShowTips set, the unforced map tip shows twice and is never marked. That gives
    // four note sounds in all: two for the lab tip and two for the map tip.
    leveltest::Constants always{{"alwaysShowTips", "true"}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(ShowGameTip(screen, "gametip.map", "", false));
        Key(SDLK_ESCAPE);
    }
    EXPECT_TRUE(Options()["gametip.map.shown"].IsNil());
    EXPECT_EQ(4, sounds.Count("Pickup_PaperNote4.ogg"));

    // A tip with no text is not shown, and nothing breaks.
    EXPECT_FALSE(ShowGameTip(screen, "gametip.nowhere", "", true));
    EXPECT_EQ(nullptr, TopDialog());
}

TEST_F(LetterTest, TipsAreSignedByTheirCharacterAndTitledByTheConfiguration)
{
    NewGame();
    // The title passed in is replaced by the configured title for help.finds.
    ASSERT_TRUE(ShowGameTip(screen, "help.finds", "About The Menu", true));
    auto* tip = dynamic_cast<StartLevelDialog*>(TopDialog());
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ("About The Artifact Finds", tip->GetTitle()->GetText());
    EXPECT_EQ("- Miriel", tip->GetFromLabel()->GetText());
    EXPECT_EQ("Tess,", tip->GetToLabel()->GetText());
    EXPECT_TRUE(tip->GetCharacterPicture()->IsVisible());
    // The greeting sits on the note and the signature under it.
    const Label* note = tip->GetNoteLabel();
    // The note starts right under the greeting, and the signature starts right under the note.
    EXPECT_EQ(note->GetY(), tip->GetToLabel()->GetY() + tip->GetToLabel()->GetHeight());
    EXPECT_EQ(note->GetY() + note->GetHeight(), tip->GetFromLabel()->GetY());
    Key(SDLK_ESCAPE);

    ASSERT_TRUE(ShowGameTip(screen, "finished.Lab", "Congrats!", false));
    // A different tip carries a different signer.
    EXPECT_EQ("- Tinkerwit", dynamic_cast<LetterDialog*>(TopDialog())->GetFromLabel()->GetText());
    Key(SDLK_ESCAPE);
}

TEST_F(LetterTest, LettersWithoutSenderOrRecipientKeepTheirLines)
{
    NewGame();
    // Arguments go in this order: recipient, note, sender, title.
    std::unique_ptr<StartLevelDialog> start(new StartLevelDialog("", "A note.", "", "Title"));
    // Nobody to greet: no lone comma above the note, for a blank name either.
    EXPECT_EQ("", start->GetToLabel()->GetText());
    // A name of only spaces gives no greeting at all.
    EXPECT_EQ("", LetterDialog::Greeting("  "));
    // The start letter keeps "- " with no sender, while the game-over letter shows nothing.
    // Neither shows a character picture.
    EXPECT_EQ("- ", start->GetFromLabel()->GetText());
    EXPECT_FALSE(start->GetCharacterPicture()->IsVisible());
    // Start is disabled when the letter is built.
    EXPECT_FALSE(dynamic_cast<Button*>(start->GetChild("StartButton"))->IsEnabled());

    // A tab indents a paragraph as spaces, which every font draws.
    std::unique_ptr<GameOverDialog> over(new GameOverDialog("ann", "\tA note.", "", "Title"));
    // The tab becomes four spaces, and "ann" is greeted as "Ann,".
    EXPECT_EQ("    A note.", over->GetNoteLabel()->GetText());
    EXPECT_EQ("Ann,", over->GetToLabel()->GetText());
    EXPECT_EQ("", over->GetFromLabel()->GetText());
    EXPECT_FALSE(over->GetCharacterPicture()->IsVisible());

    // A level's own sender has no picture in the game: it signs alone.
    std::unique_ptr<StartLevelDialog> level(
        new StartLevelDialog("ann", "A note.", "The Harbour Master", "Title"));
    EXPECT_FALSE(level->GetCharacterPicture()->IsVisible());
}

TEST_F(LetterTest, AFinishedEpisodeShowsItsLetterOnceAndLeavesWhenClosed)
{
    bbtest::LogCapture log;
    NewGame();
    logic->m_Player = players->GetCurrentPlayer(1);
    logic->m_GameType = "Adventure";
    // With the episode number at 2, the letter shown is finished.CapeHorn, with applause once.
    logic->m_EpisodeNumber = 2; // the progress moved on past the first episode
    logic->SetState("ShowFinishedWorldDialog");
    Dialog* letter = TopDialog();
    ASSERT_NE(nullptr, letter);
    EXPECT_EQ("finished.CapeHorn", letter->GetName());
    EXPECT_EQ("Congrats!", letter->GetTitle()->GetText());
    EXPECT_EQ(1, sounds.Count("claps.ogg"));
    // The map request is logged only after the letter is closed.
    EXPECT_EQ(std::string::npos, log.Text().find("no screen \"MapScreen\""));
    Key(SDLK_ESCAPE);
    EXPECT_NE(std::string::npos, log.Text().find("no screen \"MapScreen\""));

    // Read before: the game screen is left at once.
    bbtest::LogCapture again;
    // The letter is now marked shown, so no dialog opens and the map request comes at once.
    logic->SetState("ShowFinishedWorldDialog");
    EXPECT_EQ(nullptr, TopDialog());
    EXPECT_NE(std::string::npos, again.Text().find("no screen \"MapScreen\""));
}

TEST_F(LetterTest, TheFiveGameWonLettersFollowOneAnotherAndLeaveForTheLab)
{
    bbtest::LogCapture log;
    NewGame();
    logic->m_Player = players->GetCurrentPlayer(1);
    logic->SetState("ShowGameWonDialog");
    // Each letter is closed with 'o', and the next one opens. useScreenOnExit stays unset until
    // the last is closed, then names LabScreen.
    const std::vector<std::pair<std::string, std::string>> chain = {
        {"finished.Game1", "How???"},
        {"finished.Game2", "Congrats!"},
        {"finished.Game3", "Amazing!"},
        {"finished.Game4", "Thank you!"},
        {"finished.Game5", "Bonus Levels!"}};
    for (const auto& [tip, title] : chain) {
        Dialog* letter = TopDialog();
        ASSERT_NE(nullptr, letter) << tip;
        EXPECT_EQ(tip, letter->GetName());
        EXPECT_EQ(title, letter->GetTitle()->GetText());
        EXPECT_TRUE(logic->GetScriptField("useScreenOnExit").IsNil());
        Key(SDLK_o);
    }
    EXPECT_EQ(nullptr, TopDialog());
    // Five applause sounds, one per letter, and four attention sounds.
    EXPECT_EQ(5, sounds.Count("claps.ogg"));
    EXPECT_EQ(4, sounds.Count("attention5.ogg"));
    EXPECT_EQ("LabScreen", std::string(logic->GetScriptField("useScreenOnExit").GetString()));
    EXPECT_NE(std::string::npos, log.Text().find("no screen \"LabScreen\""));
}

TEST_F(LetterTest, GameWonLettersReadBeforeArePassedOver)
{
    bbtest::LogCapture log;
    NewGame();
    logic->m_Player = players->GetCurrentPlayer(1);
    // Marking Game3 as read in advance drops it from the chain; the other four still come in
    // order.
    Options().SetBoolean("finished.Game3.shown", true);
    logic->SetState("ShowGameWonDialog");
    for (const char* tip :
         {"finished.Game1", "finished.Game2", "finished.Game4", "finished.Game5"}) {
        ASSERT_NE(nullptr, TopDialog()) << tip;
        EXPECT_EQ(tip, TopDialog()->GetName());
        Key(SDLK_ESCAPE);
    }
    EXPECT_NE(std::string::npos, log.Text().find("no screen \"LabScreen\""));

    // All read: the game screen is left at once, for the map.
    bbtest::LogCapture again;
    // All five are now marked read, so the Adventure game shows no letter and requests the map
    // screen at once.
    NewGame();
    logic->m_Player = players->GetCurrentPlayer(1);
    logic->m_GameType = "Adventure";
    logic->SetState("ShowGameWonDialog");
    EXPECT_EQ(nullptr, TopDialog());
    EXPECT_NE(std::string::npos, again.Text().find("no screen \"MapScreen\""));
}
