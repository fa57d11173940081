/*
 * Shows the four player slots as cards on a letter-paper dialog, with buttons beside them to clear
 * the selected player or change its name. The derived dialog decides which player is selected
 * through GetSelectedPlayer, MarkSelectedCard and ReturnToPreviousPlayer. Clearing keeps the
 * removed player's Lua table in a script global and opens the sign-in dialog at once. When that
 * sign-in stops, OnDialogStopped keeps the new player on Okay, or puts the cleared one back on
 * Cancel. The global is dropped once the sign-in is confirmed, the clear is taken back or the
 * chooser closes.
 */
#include "screens/CardViewDialog.h"

#include "core/AppHost.h"
#include "core/Class.h"
#include "core/ClassManager.h"
#include "core/Exception.h"
#include "lua/MakoLuaState.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "screens/EnterNameAndSkillDialog.h"
#include "screens/Screen.h"
#include "screens/ScreenManager.h"
#include "views/CardView.h"
#include "widgets/Button.h"
#include "widgets/ButtonCaption.h"
#include "widgets/ButtonTemplate.h"

#include <boost/format.hpp>

#include <algorithm>
#include <memory>

using LuaPlus::LuaObject;

MAKO_IMPLEMENT_CLASS(CardViewDialog, "CardViewDialog", "Dialog", nullptr, nullptr);

namespace {

// One card per slot, slots 1 to 4. BuildCards places exactly m_Cards[0] to m_Cards[3], so a
// different count needs a different layout.
const int kSlotCount = 4;
// The paper's border a button keeps clear of: its worn rim and the shadow at the right.
const int kPaperEdge = 12;
// Name of the script global that holds the cleared player's table until it is taken back or
// forgotten.
const char* const kLastCleared = "LastClearedPlayer";
// The name EnterNameAndSkillDialog gives itself; a stopped dialog with any other name is ignored.
const char* const kSignIn = "EnterNameAndSkillDialog";

// Every caller dereferences the manager, so a missing one stops at the assertion.
PlayerManager& Players()
{
    PlayerManager* manager = PlayerManager::GetInstance();
    MAKO_ASSERT(manager != nullptr);
    return *manager;
}

// Nil when nothing was cleared; RestoreAfterCancel acts only when this is a table.
LuaObject LastClearedPlayer()
{
    return GetGlobalLuaState()->GetGlobal(kLastCleared);
}

void ForgetLastClearedPlayer()
{
    GetGlobalLuaState()->GetGlobals().SetNil(kLastCleared);
}

// Integer halving: a 101 px wide actor centred on x 200 gets its left edge at 150.
void CentreOn(Actor* actor, int x, int y)
{
    actor->SetPosition(x - actor->GetWidth() / 2, y - actor->GetHeight() / 2);
}

} // namespace

// Cards come first because BuildButtons sizes its layout from m_Cards[0].
CardViewDialog::CardViewDialog(const std::string& cardClassName) : Dialog("bkgLetter.png", 0)
{
    ApplyStringProperty("name", "CardViewDialog");
    SetTitle("Choose Player", -1);
    BuildCards(cardClassName);
    BuildButtons();
}

CardViewDialog::~CardViewDialog() = default;

void CardViewDialog::BuildCards(const std::string& cardClassName)
{
    Class* cardClass = ClassManager::GetInstance()->GetClass(cardClassName);
    MAKO_ASSERT(cardClass != nullptr);
    // Slots are 1-based; the card of slot n ends up in m_Cards[n - 1], the order UpdateCardOfSlot
    // relies on.
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        std::unique_ptr<Object> object(cardClass->InstantiateDefault());
        auto* card = dynamic_cast<CardView*>(object.get());
        MAKO_ASSERT(card != nullptr);
        // Owned here until the dialog takes it: a stop asked for may end the loads below.
        card->SetPlayer(Players().GetPlayer(slot));
        card->AddEventReceiver(this);
        object.release();
        AddChild(card, "");
        m_Cards.push_back(card);
    }
    // Centre point and the half-steps between card centres: neighbours sit 32 px apart
    // side by side and 16 px apart one above the other.
    const int px = GetWidth() / 2 - 45;
    const int py = GetHeight() / 2 - 4;
    const int dx = m_Cards[0]->GetWidth() / 2 + 16;
    const int dy = m_Cards[0]->GetHeight() / 2 + 8;
    // With 120 x 160 cards on a 600 x 400 dialog: px 255, py 196, dx 76, dy 88, so the centres lie
    // at x 179 or 331 and y 108 or 284.
    CentreOn(m_Cards[0], px - dx, py - dy);
    CentreOn(m_Cards[1], px + dx, py - dy);
    CentreOn(m_Cards[2], px - dx, py + dy);
    CentreOn(m_Cards[3], px + dx, py + dy);
}

void CardViewDialog::BuildButtons()
{
    // These must stay the same as in BuildCards, or the buttons no longer line up with the card
    // rows.
    const int px = GetWidth() / 2 - 45;
    const int py = GetHeight() / 2 - 4;
    const int dx = m_Cards[0]->GetWidth() / 2 + 16;
    const int dy = m_Cards[0]->GetHeight() / 2 + 8;
    Button* clear = MakeButtonFromTemplate(ButtonTemplates::ClearPlayer, this);
    // Right of the cards, but never past the paper's edge (its rim and shadow).
    const int x =
        std::min(px + static_cast<int>(2.5 * dx), GetWidth() - kPaperEdge - clear->GetWidth() / 2);
    // With dx 76 the wanted x is 255 + 190 = 445; a 100 px wide button on a 600 px dialog is held
    // to 600 - 12 - 50 = 538, so 445 stands. The button sits level with the top card row.
    CentreOn(clear, x, py - dy);
    AddChild(clear, "");
    Button* rename = MakeButtonFromTemplate(ButtonTemplates::ChangeName, this);
    // Same column, half a card step lower than the clear button.
    CentreOn(rename, x, py - dy / 2);
    AddChild(rename, "");
    ShareCaptionSize(*this);
}

void CardViewDialog::RefreshCards()
{
    for (CardView* card : m_Cards)
        card->Refresh();
}

void CardViewDialog::UpdateCardOfSlot(int slot)
{
    // Slots outside 1 to the card count are ignored.
    if (slot >= 1 && slot <= static_cast<int>(m_Cards.size()))
        m_Cards[slot - 1]->SetPlayer(Players().GetPlayer(slot));
}

void CardViewDialog::PostPlayerChange()
{
    if (AppHost* host = GetAppHost()) {
        // Both events are posted without a target; the high scores shown depend on which player is
        // current.
        host->PostEvent(nullptr, MAKO_PLAYERCHANGE);
        host->PostEvent(nullptr, MAKO_HIGHSCORESUPDATED);
    }
}

void CardViewDialog::StartSignIn(const std::string& name)
{
    Screen* screen = ScreenManager::GetInstance()->GetCurrentScreen();
    MAKO_ASSERT(screen != nullptr);
    // The sign-in opens on the current screen with the name filled in. Its stop comes back here
    // through OnDialogStopped.
    screen->StartDialog(new EnterNameAndSkillDialog(name), true);
}

// ---- Buttons ------------------------------------------------------------------------------

bool CardViewDialog::OnButtonClick(const Event& event)
{
    // A sender that is not a button gives an empty name, which falls through to Dialog's handling.
    auto* button = dynamic_cast<Button*>(static_cast<Object*>(EventData1(event)));
    const std::string name = button ? button->GetName() : std::string();
    if (name == "ChangeNameButton") {
        Player* player = GetSelectedPlayer();
        LuaObject current = player ? player->GetTable()["Name"] : LuaObject();
        // The box starts with the player's "Name" field when it is a string, else empty.
        StartSignIn(current.IsString() ? current.GetString() : "");
        return true;
    }
    if (name == "ClearPlayerButton") {
        ClearSelectedPlayer();
        return true;
    }
    return Dialog::OnButtonClick(event);
}

void CardViewDialog::ClearSelectedPlayer()
{
    Player* player = GetSelectedPlayer();
    // An index below 1 is not a slot, so nothing is cleared.
    if (!player || player->GetIndex() < 1)
        return;
    const int slot = player->GetIndex();
    LuaObject old = Players().ClearPlayer(slot);
    // Kept so that a cancelled sign-in can put this table back into the same slot.
    GetGlobalLuaState()->GetGlobals().SetObject(kLastCleared, old);
    UpdateCardOfSlot(slot);
    PostPlayerChange();
    // The sign-in starts empty; cancelling it is what RestoreAfterCancel answers.
    StartSignIn("");
}

// ---- Dialogs starting and stopping --------------------------------------------------------

bool CardViewDialog::OnDialogStarted(const Event& event)
{
    // Only this dialog's own start marks a card; returning false leaves the event to other
    // receivers.
    if (static_cast<Object*>(EventData1(event)) == static_cast<Object*>(this))
        MarkSelectedCard();
    return false;
}

bool CardViewDialog::OnDialogStopped(const Event& event)
{
    auto* dialog = dynamic_cast<Dialog*>(static_cast<Object*>(EventData1(event)));
    if (!dialog)
        return false;
    if (dialog == this) {
        // A clear can no longer be taken back once the chooser is closed.
        ForgetLastClearedPlayer();
        return false;
    }
    if (dialog->GetName() != kSignIn)
        return false;
    Button* clicked = dialog->GetClickedButton();
    const std::string button = clicked ? clicked->GetName() : std::string();
    // Okay: the slot's new player is made current player 1, and the clear can no longer be undone.
    if (button == "OkayButton") {
        // The new player stays, and is remembered as the current one: the cleared one is
        // gone for good.
        if (Player* chosen = GetSelectedPlayer())
            Players().SetCurrentPlayer(chosen, 1);
        ForgetLastClearedPlayer();
        RefreshCards();
        PostPlayerChange();
        if (auto* screen = dynamic_cast<Screen*>(GetParent()))
            if (!IsStopping())
                screen->StopDialog(this);
        return false;
    }
    Player* selected = GetSelectedPlayer();
    // Cancel matters only while the selected slot is still empty; a cancelled rename of a named
    // player changes nothing.
    if (button == "CancelButton" && selected && selected->IsEmpty()) {
        // False means nothing more is needed here, for example when ReturnToPreviousPlayer already
        // marked and refreshed the cards.
        if (!RestoreAfterCancel())
            return false;
        MarkSelectedCard();
        RefreshCards();
        PostPlayerChange();
    }
    return false;
}

bool CardViewDialog::RestoreAfterCancel()
{
    Player* selected = GetSelectedPlayer();
    // The caller has already checked that a player is selected.
    const int slot = selected->GetIndex();
    LuaObject cleared = LastClearedPlayer();
    if (cleared.IsTable()) {
        // The clear is taken back: the old card returns to the slot it was cleared from.
        MAKO_ASSERT_MSG(cleared.IsNil() == false, "clearedPlayerTable.IsNil() == false");
        Player restored(cleared);
        Players().SetIndex(&restored, slot);
        UpdateCardOfSlot(slot);
        ForgetLastClearedPlayer();
        return true;
    }
    // The derived dialog went back to the card chosen before; it has refreshed itself, so the
    // caller does nothing more.
    if (ReturnToPreviousPlayer())
        return false;
    // As a last resort the slot keeps a default name, for example "Player 3" for slot 3.
    if (slot >= 1) {
        selected->GetTable().SetString("Name", (boost::format("Player %1%") % slot).str().c_str());
    }
    return true;
}
