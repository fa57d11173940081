/*
 * Shows the letter that opens a level and, while it is on screen, builds the bricks' images a few
 * per frame. Entering either hands straight over to "BrickDrop" (when the start-level letter is
 * disabled or there is no level or screen) or hides the HUD, opens the letter and plays the paper
 * sound. Tick walks the brick list by the count m_NextBrick and reveals the letter's final text
 * once the end is reached; only then does m_Done stop further ticks. Start or Quit on the letter
 * shows the HUD again and moves on.
 */
#include "logic/states/ShowStartLevelDialog.h"

#include "field/Brick.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/GameProgress.h"
#include "logic/Level.h"
#include "logic/states/StateSupport.h"
#include "screens/LetterDialog.h"
#include "screens/Screen.h"
#include "sound/Sound.h"

#include <algorithm>
#include <iterator>
#include <list>

namespace ArcadeGameStates {

namespace {

// Set by ShowWithoutApplication and handed to GameProgress::AppFlag together with the
// "enableStartLevelDialog" name.
bool s_ShowWithoutApplication = false;

} // namespace

void ShowStartLevelDialog::ShowWithoutApplication(bool show)
{
    s_ShowWithoutApplication = show;
}

void ShowStartLevelDialog::OnEnterState()
{
    ArcadeGameLogic* logic = m_Logic;
    // Reset on each entry so that a new level's bricks are built from the first one.
    m_NextBrick = 0;
    m_Done = false;
    m_Letter.Clear();
    // No message of an earlier level shows behind the letter.
    logic->ShowMessage("", 0);
    Level* level = logic->GetLevel();
    Screen* screen = logic->GetGameScreen();
    if (!GameProgress::AppFlag("enableStartLevelDialog", s_ShowWithoutApplication) || !level ||
        !screen) {
        logic->SetState("BrickDrop");
        return;
    }
    logic->PlayLevelMusic("Letter");
    // The letter stands in for the heads-up display until it is closed.
    logic->SetHudShown(false);
    StartLevelDialog* letter =
        new StartLevelDialog(LetterDialog::NameOf(logic->m_Player), level->GetNoteText(),
                             level->GetFromText(), level->GetFullName());
    m_Letter.Set(letter);
    screen->StartDialog(letter, false);
    Sound::PlaySound("Pickup_PaperNote4.ogg", false);
}

void ShowStartLevelDialog::Tick()
{
    if (m_Done)
        return;
    // The bricks stay put while the letter shows, so a count walks them in order.
    const std::list<Actor*>& bricks = m_Logic->GetField().GetBricks().GetMembers();
    auto it = bricks.begin();
    // std::min keeps the advance from passing end(); when the count equals the size, the loop ends
    // at once and finishes the letter.
    std::advance(it, std::min(m_NextBrick, bricks.size()));
    // At most kBricksPerFrame members are visited per tick; members that are not a Brick are
    // counted but get no image.
    for (int step = 0; step < kBricksPerFrame; ++step, ++it, ++m_NextBrick) {
        if (it == bricks.end()) {
            m_Done = true;
            if (StartLevelDialog* letter = m_Letter.Get())
                letter->RevealFinalText();
            return;
        }
        if (Brick* brick = dynamic_cast<Brick*>(*it))
            brick->BuildImage();
    }
}

bool ShowStartLevelDialog::OnDialogStopped(const Event& event)
{
    const std::string button = ClickedButtonName(event);
    // Other buttons leave the event unconsumed and the HUD hidden.
    if (button != "StartButton" && button != "QuitButton")
        return false;
    m_Logic->SetHudShown(true);
    if (button == "StartButton")
        m_Logic->SetState("BrickDrop");
    else
        m_Logic->QuitToScreen();
    return true;
}

} // namespace ArcadeGameStates
