/*
 * Card chooser whose selected player is the manager's current player 1. Clicking a card makes its
 * player current and marks only that card by hiding its disabled overlay. An empty slot also gets
 * the sign-in dialog. The card selected before the click is kept, so a cancelled sign-in can go
 * back to it.
 */
#include "screens/ChooseActivePlayerDialog.h"

#include "core/Class.h"
#include "core/Exception.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "views/CardView.h"

#include <algorithm>

MAKO_IMPLEMENT_CLASS(ChooseActivePlayerDialog, "ChooseActivePlayerDialog", "CardViewDialog",
                     nullptr, &InstantiateObjectOfClass<ChooseActivePlayerDialog>);

ChooseActivePlayerDialog::ChooseActivePlayerDialog() : ChooseActivePlayerDialog("CardView") {}

ChooseActivePlayerDialog::ChooseActivePlayerDialog(const std::string& cardClassName)
    : CardViewDialog(cardClassName)
{
    ApplyStringProperty("name", "ChooseActivePlayerDialog");
    // The only lower button is Okay.
    CreateLowerButtons(DIALOGBUTTONS_OKAY);
}

Player* ChooseActivePlayerDialog::GetSelectedPlayer()
{
    PlayerManager* manager = PlayerManager::GetInstance();
    return manager ? manager->GetCurrentPlayer(1) : nullptr;
}

void ChooseActivePlayerDialog::MarkSelectedCard()
{
    Player* current = GetSelectedPlayer();
    for (CardView* card : m_Cards) {
        Player* player = card->GetPlayer();
        const bool selected = current && player && player->IsEqualTo(current);
        // Every other card gets its disabled overlay shown.
        card->GetDisabledOverlay()->SetVisible(!selected, true);
        if (selected)
            m_SelectedCard = card;
    }
}

bool ChooseActivePlayerDialog::OnCardClick(const Event& event)
{
    auto* card = dynamic_cast<CardView*>(static_cast<Object*>(EventData1(event)));
    // Clicks from cards that are not this dialog's are left to other receivers.
    if (!card || std::find(m_Cards.begin(), m_Cards.end(), card) == m_Cards.end())
        return false;
    Player* player = card->GetPlayer();
    if (!player)
        return true;
    // Saved before the change so that ReturnToPreviousPlayer can undo it.
    m_PreviousCard = m_SelectedCard;
    Player* current = GetSelectedPlayer();
    // The manager tells the application of the change; choosing the current player again
    // changes nothing. An empty slot is chosen for its sign-in only: the configuration
    // remembers it once a player is made there (CardViewDialog), never a card not made.
    if (!current || !player->IsEqualTo(current))
        PlayerManager::GetInstance()->SetCurrentPlayer(player, 1, !card->IsEmpty());
    MarkSelectedCard();
    if (card->IsEmpty())
        StartSignIn("");
    return true;
}

bool ChooseActivePlayerDialog::ReturnToPreviousPlayer()
{
    Player* current = GetSelectedPlayer();
    Player* previous = m_PreviousCard ? m_PreviousCard->GetPlayer() : nullptr;
    // No return when the current player is in slot 1 or has no slot, when nothing was selected
    // before, or when the earlier choice is the same player.
    if (!current || current->GetIndex() <= 1 || !previous || previous->IsEqualTo(current))
        return false;
    PlayerManager::GetInstance()->SetCurrentPlayer(previous, 1);
    MarkSelectedCard();
    RefreshCards();
    return true;
}
