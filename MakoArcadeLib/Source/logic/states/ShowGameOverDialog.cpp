/*
 * Runs the game-over state. On entry it clears the marquee, resets the music tempo, remembers the
 * episode and level being played and opens a game-over letter on the game screen. The letter's
 * buttons then lead back to the map, to a replay of the remembered level, or out to another
 * screen. Leaving the state kills the field's goobers, bricks, drop targets, powerups and flying
 * texts.
 */
#include "logic/states/ShowGameOverDialog.h"

#include "core/Config.h"
#include "core/Log.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/GameProgress.h"
#include "logic/StallRule.h"
#include "logic/states/StateSupport.h"
#include "screens/GameOverDialog.h"
#include "screens/Screen.h"
#include "sound/DirectMusic.h"
#include "sound/Sound.h"

namespace ArcadeGameStates {

namespace {

// The configuration's text of that key; empty when it has none.
std::string ConfigText(const char* key)
{
    Config* config = Config::GetCurrent();
    // With no current configuration the lookup is skipped, and a value that is not a string also
    // yields the empty text.
    LuaPlus::LuaObject value = config ? config->GetObject(key) : LuaPlus::LuaObject();
    return value.IsString() ? value.GetString() : std::string();
}

} // namespace

void ShowGameOverDialog::OnEnterState()
{
    ArcadeGameLogic* logic = m_Logic;
    // Nothing said during play stays on the marquee under the letter.
    logic->ShowMessage("", 0);
    SetMusicTempo(1.0f);
    // Stored here so that Replay can put back the level that was lost; an unset number counts as
    // 1.
    m_Episode = logic->m_EpisodeNumber.value_or(1);
    m_Level = logic->m_LevelNumber.value_or(1);
    Screen* screen = logic->GetGameScreen();
    // Without a game screen no letter opens and the losing music does not start either.
    if (!screen)
        return;
    // A game the stall rule ended says so; the player's own loss keeps its note.
    std::string note = ConfigText("gameOverNoteText");
    if (logic->GetGoals().GetStallRule().EndedGame() && !ConfigText("stallNoteText").empty())
        note = ConfigText("stallNoteText");
    GameOverDialog* letter =
        new GameOverDialog(LetterDialog::NameOf(logic->m_Player), note,
                           ConfigText("gameOverFromText"), ConfigText("gameOverTitleText"));
    // In Lab mode the map button's text reads "lab" instead.
    if (GameProgress::ModeName(logic->m_Player) == "Lab")
        letter->SetButtonText("MapButton", "lab");
    screen->StartDialog(letter, true);
    if (DirectMusic* music = Sound::GetDirectMusic())
        music->PlayMidi("Theme.mid", "Lost", true);
}

void ShowGameOverDialog::OnExitState()
{
    GameField& field = m_Logic->GetField();
    field.GetGoobers().KillAll();
    field.GetBricks().KillAll();
    field.GetDropTargets().KillAll();
    field.GetPowerups().KillAll();
    field.GetFlyingTexts().KillAll();
}

bool ShowGameOverDialog::OnDialogStopped(const Event& event)
{
    ArcadeGameLogic* logic = m_Logic;
    const std::string button = ClickedButtonName(event);
    if (button == "MapButton") {
        logic->LeaveGameScreen();
        return true;
    }
    if (button == "ReplayButton") {
        LogAtLevel(4, "ShowEndLevelDialog: e:%d l:%d le:%d ll:%d \n",
                   logic->m_EpisodeNumber.value_or(0), logic->m_LevelNumber.value_or(0), m_Episode,
                   m_Level);
        // The remembered numbers are written back before Start runs, because Start only fills in
        // episode and level when they are unset, so it keeps these.
        logic->m_EpisodeNumber = m_Episode;
        logic->m_LevelNumber = m_Level;
        logic->SaveSelection();
        logic->SetState("Start");
        return true;
    }
    if (button == "QuitButton") {
        logic->QuitToScreen();
        return true;
    }
    // Any other button, or none, leaves the event unconsumed.
    return false;
}

} // namespace ArcadeGameStates
