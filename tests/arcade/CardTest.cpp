// The player card and the dialogs around it: what a card shows and how its rank follows
// the loot, its hover, press and click, the sign-in dialog, and the player chooser with
// its rename, clear and the taking back of a clear.
#include "GameApp.h"

#include "core/Config.h"
#include "core/State.h"
#include "display/Image.h"
#include "lua/MakoLuaState.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "screens/ChooseActivePlayerDialog.h"
#include "screens/EnterNameAndSkillDialog.h"
#include "screens/Screen.h"
#include "screens/ScreenManager.h"
#include "support/engine/FieldWorld.h"
#include "views/CardView.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RadioButton.h"
#include "widgets/RadioButtonGrid.h"
#include "widgets/TextBox.h"

#include <gtest/gtest.h>

#include <memory>

using namespace bbtest;

namespace {

// Counts what reaches it: card clicks sent to it and the broadcast player changes.
class CardListener : public Actor
{
public:
    // Adds one to clicks and returns true; OnPlayerChange below returns false. These counters are
    // only ever raised here, so the tests reset or compare them around each action.
    bool OnCardClick(const Event&) override
    {
        ++clicks;
        return true;
    }
    bool OnPlayerChange(const Event&) override
    {
        ++playerChanges;
        return false;
    }
    int clicks = 0;
    int playerChanges = 0;
};

// Each test gets a fresh GameApp switched to the "Elsewhere" screen, with a CardListener added as
// that screen's child. TearDown only resets the app: the listener, cards and dialogs are made with
// new and handed to the screen, and nothing in the fixture deletes them itself.
class CardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app = std::make_unique<GameApp>();
        // The switch must come before GetScreen so that the screen fetched is the one the app is
        // showing and passing events to.
        app->SwitchTo("Elsewhere");
        screen = app->Screens()->GetScreen("Elsewhere");
        listener = new CardListener();
        screen->AddChild(listener, "");
        manager = PlayerManager::GetInstance();
    }
    void TearDown() override { app.reset(); }

    // Wraps the expression in tostring and reads the result back through the global __result,
    // which each call overwrites. A nil reads as "nil" and a number as its decimal text, e.g. a
    // score of 123 reads "123", which is why tests compare against such strings.
    std::string Lua(const std::string& expression)
    {
        RunLua("__result = tostring(" + expression + ")");
        return GetGlobalLuaState()->GetGlobal("__result").GetString();
    }

    void Send(const Event& event)
    {
        // Pass runs after every event so whatever the event set in motion has been applied before
        // the next check reads it.
        app->OnEvent(event);
        app->Pass();
    }
    // The coordinates are narrowed to Uint16, so a negative value would wrap to a large one;
    // callers only pass on-screen points.
    void MoveTo(int x, int y)
    {
        Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<Uint16>(x);
        e.motion.y = static_cast<Uint16>(y);
        Send(e);
    }
    // The pressed or released state is derived from the event type, so SDL_MOUSEBUTTONDOWN sends
    // SDL_PRESSED and anything else SDL_RELEASED. ButtonClickLatch is set before every button
    // event; the Alt key test sets it the same way before its key release.
    void Button(std::uint8_t type, int x, int y)
    {
        Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<Uint16>(x);
        e.button.y = static_cast<Uint16>(y);
        ButtonClickLatch() = true;
        Send(e);
    }
    // Clicks at the centre of the actor's screen rectangle, e.g. x 100 and width 50 give 125. It
    // moves in first so the press lands on a hovered actor, then parks the pointer at the origin
    // so the next step does not start over it.
    void ClickOn(Actor* actor)
    {
        const SDL_Rect r = actor->GetScreenRect();
        const int x = r.x + r.w / 2, y = r.y + r.h / 2;
        MoveTo(x, y);
        Button(SDL_MOUSEBUTTONDOWN, x, y);
        Button(SDL_MOUSEBUTTONUP, x, y);
        MoveTo(0, 0);
    }
    // Only a key-down is sent, with sym and unicode both set to the same code, so the typed
    // character reaches text entry and key handling alike.
    void Type(std::uint16_t unicode)
    {
        Event e{};
        e.key.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = static_cast<SDLKey>(unicode);
        e.key.keysym.unicode = unicode;
        Send(e);
    }
    // The screen's topmost dialog of that name, or null.
    Dialog* Top(const std::string& name)
    {
        // Returns the first match in child order. Dialogs that are stopping or dead are skipped,
        // so a dialog that is closing already counts as gone and tests can check closure with
        // nullptr.
        for (Actor* child : screen->GetChildren())
            if (auto* dialog = dynamic_cast<Dialog*>(child))
                if (dialog->GetName() == name && !dialog->IsStopping() && !dialog->IsDead())
                    return dialog;
        return nullptr;
    }
    // A null actor or one that is not a Label gives "<no label>", so a missing or wrong child
    // fails the comparison instead of crashing the test.
    std::string Text(Actor* actor)
    {
        auto* label = dynamic_cast<Label*>(actor);
        return label ? label->GetText() : "<no label>";
    }

    // The listener is made an event receiver of the card so its card clicks reach
    // CardListener::OnCardClick; the Pass lets the new card take part before it is inspected.
    CardView* NewCardOnScreen(int player, int x, int y)
    {
        auto* card = new CardView(manager->GetPlayer(player));
        card->SetPosition(x, y);
        card->AddEventReceiver(listener);
        screen->AddChild(card, "");
        app->Pass();
        return card;
    }

    ChooseActivePlayerDialog* OpenChooser()
    {
        auto* dialog = new ChooseActivePlayerDialog();
        screen->StartDialog(dialog, true);
        app->Pass();
        return dialog;
    }

    std::unique_ptr<GameApp> app;
    Screen* screen = nullptr;
    CardListener* listener = nullptr;
    PlayerManager* manager = nullptr;
};

} // namespace

// Loot sums every mode: 60,000 + 40,000 + 5,500 gives $105,500. Secrets sum the same way: one each
// in Quay, Crates and Lab1 gives 3 out of 61.
TEST_F(CardTest, TheCardShowsNameLootBallsSecretsStarsAndRank)
{
    RunLua("local p = Players[1] p.Name = 'ann' "
           "p.Game_Modes.Adventure = CreateGameModeTable() "
           "p.Game_Modes.Adventure.ballsLeft = 4 "
           "p.Game_Modes.Adventure.LevelRecords = { "
           "  Quay = { score = 60000, secret = 1, allLoot = 1 }, "
           "  Crates = { score = 40000, secret = 1 } } "
           "p.Game_Modes.Lab = CreateGameModeTable() "
           "p.Game_Modes.Lab.LevelRecords = { Lab1 = { score = 5500, secret = 1 } }");
    CardView* card = NewCardOnScreen(1, 100, 100);

    EXPECT_EQ("ann", Text(card->GetLabel(0)));
    EXPECT_EQ("$105,500", Text(card->GetChild("cardLootLabel", true)));
    EXPECT_EQ("4", Text(card->GetChild("cardBallsLabel", true)));
    EXPECT_EQ("3/61", Text(card->GetChild("cardSecretsLabel", true)));
    EXPECT_EQ("Complete: 3%", Text(card->GetLabel(4)));
    // The named stat labels are visible while the indexed labels 1 to 4 stay hidden, so the card
    // shows its figures only through the named children.
    for (const char* shown :
         {"cardLootLabel", "cardBallsLabel", "cardSecretsLabel", "cardStarsLabel"})
        EXPECT_TRUE(card->GetChild(shown, true)->IsVisible()) << shown;
    for (int hidden : {1, 2, 3, 4})
        EXPECT_FALSE(card->GetLabel(hidden)->IsVisible()) << hidden;
    // allLoot 1 and two secrets over two levels: 1.5 stars.
    const int expectedStars[5] = {0, 2, 1, 1, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(expectedStars[i],
                  card->GetChild("cardStar" + std::to_string(i + 1), true)->GetFrame())
            << i;
    // The rank counts the Adventure loot only: 100,000 makes a Student, shown, never written.
    EXPECT_EQ("the Student", Text(card->GetLabel(6)));
    // Rank still reads Novice in the player's table: the card computes the displayed rank but
    // leaves the stored one as it was.
    EXPECT_EQ("Novice", Lua("Players[1].Game_Modes.Adventure.Rank"));
    EXPECT_EQ(1, card->GetRankPlate()->GetFrame());
    EXPECT_EQ("ZappoPlayer", Text(card->GetLabel(8)));
    // The card is as big as its highlight, which lies over the background.
    EXPECT_EQ(card->GetHighlight()->GetWidth(), card->GetWidth());
    EXPECT_EQ(card->GetHighlight()->GetHeight(), card->GetHeight());
}

// Only table entries with fields count: Stray, Flag and the numbered string are passed over, so
// loot and secrets come from Quay alone.
TEST_F(CardTest, StrayValuesAmongADamagedCardsRecordsCountNothing)
{
    RunLua("local p = Players[1] p.Name = 'bo' "
           "p.Game_Modes.Adventure = CreateGameModeTable() "
           "p.Game_Modes.Adventure.LevelRecords = { "
           "  Quay = { score = 2500, secret = 1 }, Stray = 5, Flag = true, [3] = 'x' }");
    CardView* card = NewCardOnScreen(1, 100, 100);

    EXPECT_EQ("$2,500", Text(card->GetChild("cardLootLabel", true)));
    EXPECT_EQ("1/61", Text(card->GetChild("cardSecretsLabel", true)));
    // GetSumOfScores totals the named field across the mode's records and gives the same 1 as the
    // card's secrets label.
    EXPECT_EQ(1, manager->GetPlayer(1)->GetSumOfScores("Adventure", "LevelRecords", "secret"));
}

// Text with bars is shown literally, and the globals named inside it stay nil, which shows neither
// the name nor the rank was run as Lua.
TEST_F(CardTest, BarsInACardsTextsAreShownAndNeverRun)
{
    RunLua("local p = Players[1] p.Name = '|RanName = 1|' "
           "p.Game_Modes.Adventure = CreateGameModeTable() "
           "p.Game_Modes.Adventure.Rank = '|RanRank = 1|'");
    CardView* card = NewCardOnScreen(1, 100, 100);
    EXPECT_EQ("|RanName = 1|", Text(card->GetLabel(0)));
    EXPECT_EQ("nil", Lua("RanName"));
    EXPECT_EQ("nil", Lua("RanRank"));
}

// Each row replaces the records with a single level L worth the row's loot, then refreshes the
// card. Rows sit on and just below each boundary, e.g. 99,999 is still Novice and 100,000 is
// Student, and the final 99,999 after 5,000,000 checks that the rank falls back when the loot
// drops.
TEST_F(CardTest, TheRankFollowsTheLootAcrossTheConfiguredWinnings)
{
    RunLua("Players[1].Name = 'ann' Players[1].Game_Modes.Adventure = CreateGameModeTable()");
    CardView* card = NewCardOnScreen(1, 100, 100);
    const struct
    {
        int loot;
        const char* rank;
        int plate;
    } rows[] = {{0, "Novice", 0},       {49999, "Novice", 0},   {99999, "Novice", 0},
                {100000, "Student", 1}, {199999, "Student", 1}, {200000, "Whiz", 2},
                {300000, "Expert", 3},  {400000, "Pro", 4},     {500000, "Master", 5},
                {600000, "Champ", 6},   {799999, "Champ", 6},   {800000, "Legend", 7},
                {5000000, "Legend", 7}, {99999, "Novice", 0}};
    for (const auto& row : rows) {
        RunLua("Players[1].Game_Modes.Adventure.LevelRecords = { L = { score = " +
               std::to_string(row.loot) + " } }");
        card->Refresh();
        EXPECT_EQ(std::string("the ") + row.rank, Text(card->GetLabel(6))) << row.loot;
        // Shown, the rank is never written into the card.
        EXPECT_EQ("Novice", Lua("Players[1].Game_Modes.Adventure.Rank")) << row.loot;
        EXPECT_EQ(row.plate, card->GetRankPlate()->GetFrame()) << row.loot;
        // The static RankForLoot must agree with what the refreshed card shows for the same loot.
        EXPECT_EQ(row.rank, CardView::RankForLoot(row.loot));
    }
}

// The starting loot of 900,000 puts the plate on its top frame, 7, so the later return to 0 is a
// real change.
TEST_F(CardTest, AnEmptyCardClearsItsTextsAndShowsTheNovicePlate)
{
    RunLua("Players[1].Name = 'ann' Players[1].Game_Modes.Adventure = CreateGameModeTable() "
           "Players[1].Game_Modes.Adventure.LevelRecords = { L = { score = 900000 } }");
    CardView* card = NewCardOnScreen(1, 100, 100);
    EXPECT_EQ(7, card->GetRankPlate()->GetFrame());
    const std::string loot = Text(card->GetChild("cardLootLabel", true));

    // Slot 3 has no player data, so the card turns empty: labels 0 to 7 go blank while the loot
    // label keeps its earlier text.
    card->SetPlayer(manager->GetPlayer(3));
    EXPECT_TRUE(card->IsEmpty());
    for (int i = 0; i <= 7; ++i)
        EXPECT_EQ("", Text(card->GetLabel(i))) << i;
    EXPECT_EQ(loot, Text(card->GetChild("cardLootLabel", true)));
    EXPECT_EQ(0, card->GetRankPlate()->GetFrame());
    // Shown, the empty card gains nothing.
    EXPECT_EQ("nil", Lua("Players[3].Game_Modes.Adventure"));
}

TEST_F(CardTest, HoverLightsTheCardAPressSinksItAndAReleaseOnItClicks)
{
    RunLua("Players[1].Name = 'ann'");
    CardView* card = NewCardOnScreen(1, 100, 100);
    // sounds is read once, right after the press, to see exactly one click.ogg.
    SoundLog sounds;
    auto state = [&] { return std::string(card->GetCurrentState()->GetName()); };
    EXPECT_EQ("Active", state());
    EXPECT_FALSE(card->GetHighlight()->IsVisible());

    MoveTo(150, 150);
    EXPECT_EQ("Highlighted", state());
    EXPECT_TRUE(card->GetHighlight()->IsVisible());
    Button(SDL_MOUSEBUTTONDOWN, 150, 150);
    EXPECT_EQ("Pressed", state());
    // While pressed the card draws shifted by (2, 2); the release puts the offset back to (0, 0).
    EXPECT_EQ(Point<int>(2, 2), card->GetDrawOffset());
    EXPECT_EQ(1, sounds.Count("click.ogg"));
    Button(SDL_MOUSEBUTTONUP, 150, 150);
    EXPECT_EQ(1, listener->clicks);
    EXPECT_EQ("Highlighted", state());
    EXPECT_EQ(Point<int>(0, 0), card->GetDrawOffset());

    // Pressed, dragged out and released outside: no click, and the next entry only lights.
    Button(SDL_MOUSEBUTTONDOWN, 150, 150);
    MoveTo(20, 20);
    EXPECT_EQ("Active", state());
    EXPECT_FALSE(card->GetHighlight()->IsVisible());
    Button(SDL_MOUSEBUTTONUP, 20, 20);
    MoveTo(150, 150);
    EXPECT_EQ("Highlighted", state());
    EXPECT_EQ(1, listener->clicks);

    // Pressed, out and back in while held: pressed again, and the release clicks.
    Button(SDL_MOUSEBUTTONDOWN, 150, 150);
    MoveTo(20, 20);
    MoveTo(150, 150);
    EXPECT_EQ("Pressed", state());
    Button(SDL_MOUSEBUTTONUP, 150, 150);
    EXPECT_EQ(2, listener->clicks);

    // A disabled card neither lights up nor presses.
    MoveTo(20, 20);
    card->SetEnabled(false);
    MoveTo(150, 150);
    Button(SDL_MOUSEBUTTONDOWN, 150, 150);
    Button(SDL_MOUSEBUTTONUP, 150, 150);
    EXPECT_EQ("Active", state());
    EXPECT_EQ(2, listener->clicks);
}

// The card is placed 20 pixels up and left of the resting pointer, so the pointer lies over it.
// Hidden, it stays Active; shown again, it reaches Highlighted within two passes with no motion
// event sent.
TEST_F(CardTest, ACardShownUnderARestingPointerLightsUpWithoutMotion)
{
    int x = 0, y = 0;
    app->GetMousePosition(x, y);
    CardView* card = NewCardOnScreen(1, x - 20, y - 20);
    card->SetVisible(false, true);
    app->Pass(2);
    EXPECT_EQ(std::string("Active"), card->GetCurrentState()->GetName());
    card->SetVisible(true, true);
    app->Pass(2);
    EXPECT_EQ(std::string("Highlighted"), card->GetCurrentState()->GetName());
}

// The skill option is cleared first, so the casual value read afterwards was written by opening
// the dialog.
TEST_F(CardTest, SignInStartsOnCasualTakesNineCharactersAndSkillsKeepItOpen)
{
    RunLua("Players[1].Options['player.skill'] = nil");
    auto* dialog = new EnterNameAndSkillDialog("");
    screen->StartDialog(dialog, true);
    app->Pass();

    EXPECT_EQ("Please Sign In", dialog->GetTitle()->GetText());
    EXPECT_EQ("casual", Lua("Players[1].Options['player.skill']"));
    auto checked = [&](const char* name) {
        return dynamic_cast<RadioButton*>(dialog->GetSkillGrid()->GetChild(name, true))
            ->IsChecked();
    };
    EXPECT_TRUE(checked("casual"));
    EXPECT_FALSE(checked("kid"));
    EXPECT_EQ("Likes some fun and a bit of challenge", dialog->GetDescription()->GetText());

    for (char c : std::string("ann"))
        Type(static_cast<std::uint16_t>(c));
    EXPECT_EQ("ann", dialog->GetName());

    // A skill click writes the option at once, moves the check and description, and leaves the
    // dialog open.
    ClickOn(dialog->GetSkillGrid()->GetChild("gamer", true));
    EXPECT_EQ("gamer", Lua("Players[1].Options['player.skill']"));
    EXPECT_TRUE(checked("gamer"));
    EXPECT_FALSE(checked("casual"));
    EXPECT_EQ("Likes a real challenge", dialog->GetDescription()->GetText());
    EXPECT_EQ(dialog, Top("EnterNameAndSkillDialog"));

    // The buttons' shortcut letters are typed into the name; with Alt they act.
    for (char c : std::string("ckgo"))
        Type(static_cast<std::uint16_t>(c));
    EXPECT_EQ("annckgo", dialog->GetName());
    EXPECT_TRUE(checked("gamer"));
    Type('e');
    Type('x');
    EXPECT_EQ("annckgoex", dialog->GetName());
    Type('y');
    EXPECT_EQ("annckgoex", dialog->GetName());
    // The same K with left Alt, sent down and then up with the latch set, picks kid and adds
    // nothing to the name.
    Event altK{};
    altK.key.type = SDL_KEYDOWN;
    altK.key.state = SDL_PRESSED;
    altK.key.keysym.sym = SDLK_k;
    altK.key.keysym.mod = KMOD_LALT;
    Send(altK);
    ButtonClickLatch() = true;
    altK.key.type = SDL_KEYUP;
    altK.key.state = SDL_RELEASED;
    Send(altK);
    EXPECT_EQ("kid", Lua("Players[1].Options['player.skill']"));
    EXPECT_EQ("annckgoex", dialog->GetName());

    ClickOn(dialog->GetChild("OkayButton"));
    EXPECT_EQ(nullptr, Top("EnterNameAndSkillDialog"));
}

// The four cards sit in a two by two grid. Columns are card width plus 32 apart; rows are twice
// half the height plus 8, e.g. height 100 gives 2 × (50 + 8) = 116.
TEST_F(CardTest, TheChooserShowsFourSlotsAndAClickMakesThatPlayerCurrent)
{
    RunLua("Players[2].Name = 'bob'");
    ChooseActivePlayerDialog* dialog = OpenChooser();
    const auto& cards = dialog->GetCards();
    ASSERT_EQ(4u, cards.size());
    EXPECT_EQ("Choose Player", dialog->GetTitle()->GetText());
    EXPECT_EQ(cards[0]->GetWidth() + 32, cards[1]->GetX() - cards[0]->GetX());
    EXPECT_EQ(2 * (cards[0]->GetHeight() / 2 + 8), cards[2]->GetY() - cards[0]->GetY());
    EXPECT_EQ(cards[1]->GetX(), cards[3]->GetX());
    EXPECT_EQ(cards[2]->GetY(), cards[3]->GetY());
    EXPECT_NE(nullptr, dialog->GetChild("OkayButton"));
    // The current player's card is the bright one.
    EXPECT_EQ(cards[0], dialog->GetSelectedCard());
    EXPECT_FALSE(cards[0]->GetDisabledOverlay()->IsVisible());
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(cards[i]->GetDisabledOverlay()->IsVisible()) << i;

    // The counter is zeroed so only changes caused by the clicks below are counted; clicking the
    // card already selected broadcasts nothing more.
    listener->playerChanges = 0;
    ClickOn(cards[1]);
    EXPECT_EQ("bob", Lua("Players.current[1].Name"));
    EXPECT_EQ(cards[1], dialog->GetSelectedCard());
    EXPECT_TRUE(cards[0]->GetDisabledOverlay()->IsVisible());
    EXPECT_FALSE(cards[1]->GetDisabledOverlay()->IsVisible());
    EXPECT_EQ(1, listener->playerChanges);
    ClickOn(cards[1]);
    EXPECT_EQ(1, listener->playerChanges);
    // The configured guid is kept to show that clicking an empty slot does not change it.
    const std::string bob = Lua("Config.current_player_1_guid");

    // An empty slot opens the sign-in, and the configuration still names bob: no card is
    // made there yet. Cancelling goes back to bob.
    ClickOn(cards[2]);
    EXPECT_EQ(bob, Lua("Config.current_player_1_guid"));
    Dialog* signIn = Top("EnterNameAndSkillDialog");
    ASSERT_NE(nullptr, signIn);
    ClickOn(signIn->GetChild("CancelButton"));
    EXPECT_EQ("bob", Lua("Players.current[1].Name"));
    EXPECT_EQ("nil", Lua("Players[3].Name"));
    EXPECT_EQ(cards[1], dialog->GetSelectedCard());
    EXPECT_EQ(dialog, Top("ChooseActivePlayerDialog"));

    // Rename offers the current name.
    ClickOn(dialog->GetChild("ChangeNameButton"));
    auto* rename = dynamic_cast<EnterNameAndSkillDialog*>(Top("EnterNameAndSkillDialog"));
    ASSERT_NE(nullptr, rename);
    EXPECT_EQ("bob", rename->GetName());
    ClickOn(rename->GetChild("CancelButton"));
    EXPECT_EQ("bob", Lua("Players[2].Name"));

    ClickOn(dialog->GetChild("OkayButton"));
    EXPECT_EQ(nullptr, Top("ChooseActivePlayerDialog"));
}

// Clearing the current player empties its slot, keeps the old player in LastClearedPlayer and
// opens the sign-in by itself.
TEST_F(CardTest, CancellingTheSignInAfterAClearBringsThePlayerBackIntoItsSlot)
{
    RunLua("Players[2].Name = 'bob' Players[2].Game_Modes.Adventure = CreateGameModeTable() "
           "Players[2].Game_Modes.Adventure.LevelRecords = { L = { score = 123 } } "
           "Players.current[1] = Players[2]");
    const int guid = manager->GetPlayer(2)->GetGuid();
    ChooseActivePlayerDialog* dialog = OpenChooser();

    ClickOn(dialog->GetChild("ClearPlayerButton"));
    EXPECT_EQ("nil", Lua("Players[2].Name"));
    EXPECT_EQ("bob", Lua("LastClearedPlayer.Name"));
    EXPECT_TRUE(dialog->GetCards()[1]->IsEmpty());
    Dialog* signIn = Top("EnterNameAndSkillDialog");
    ASSERT_NE(nullptr, signIn);
    // Cancelling puts back the same player, with its guid and records, as the current player,
    // relabels its card and forgets LastClearedPlayer.
    ClickOn(signIn->GetChild("CancelButton"));

    EXPECT_EQ("bob", Lua("Players[2].Name"));
    EXPECT_EQ(guid, manager->GetPlayer(2)->GetGuid());
    EXPECT_EQ("123", Lua("Players[2].Game_Modes.Adventure.LevelRecords.L.score"));
    EXPECT_EQ("bob", Lua("Players.current[1].Name"));
    EXPECT_EQ("nil", Lua("LastClearedPlayer"));
    EXPECT_EQ("bob", Text(dialog->GetCards()[1]->GetLabel(0)));
    EXPECT_EQ(dialog, Top("ChooseActivePlayerDialog"));
}

TEST_F(CardTest, AConfirmedSignInAfterAClearForgetsTheClearedPlayer)
{
    RunLua("Players[2].Name = 'bob' Players.current[1] = Players[2]");
    ChooseActivePlayerDialog* dialog = OpenChooser();
    ClickOn(dialog->GetChild("ClearPlayerButton"));
    Dialog* signIn = Top("EnterNameAndSkillDialog");
    ASSERT_NE(nullptr, signIn);
    // The sign-in's owner names the new player when it closes with okay.
    RunLua("Players[2].Name = 'cy'");
    ClickOn(signIn->GetChild("OkayButton"));
    EXPECT_EQ("nil", Lua("LastClearedPlayer"));
    EXPECT_EQ(nullptr, Top("ChooseActivePlayerDialog"));
    EXPECT_EQ(Lua("Players[2].guid"), Lua("Config.current_player_1_guid"));

    // A later cancelled sign-in of an empty slot brings nobody back.
    dialog = OpenChooser();
    ClickOn(dialog->GetCards()[2]);
    signIn = Top("EnterNameAndSkillDialog");
    ASSERT_NE(nullptr, signIn);
    ClickOn(signIn->GetChild("CancelButton"));
    EXPECT_EQ("nil", Lua("Players[3].Name"));
    EXPECT_EQ("cy", Lua("Players[2].Name"));
    EXPECT_EQ("cy", Lua("Players.current[1].Name"));
}

TEST_F(CardTest, ClosingTheChooserAlsoForgetsAClearedPlayer)
{
    // LastClearedPlayer is set straight from Lua, not by a clear, yet closing the chooser with
    // okay still forgets it.
    RunLua("LastClearedPlayer = CreatePlayer({ Name = 'old' })");
    ChooseActivePlayerDialog* dialog = OpenChooser();
    ClickOn(dialog->GetChild("OkayButton"));
    EXPECT_EQ("nil", Lua("LastClearedPlayer"));
}

// A slot with no name that is cancelled out of its first sign-in is named after its slot number,
// here "Player 1", and its card shows that name.
TEST_F(CardTest, ACancelledFirstSignInNamesThePlayerAfterItsSlot)
{
    RunLua("Players[1].Name = nil");
    ChooseActivePlayerDialog* dialog = OpenChooser();
    ClickOn(dialog->GetChild("ChangeNameButton"));
    Dialog* signIn = Top("EnterNameAndSkillDialog");
    ASSERT_NE(nullptr, signIn);
    ClickOn(signIn->GetChild("CancelButton"));
    EXPECT_EQ("Player 1", Lua("Players[1].Name"));
    EXPECT_EQ("Player 1", Text(dialog->GetCards()[0]->GetLabel(0)));
}
