/*
 * Shows the end-level letter and runs its tally. OnEnterState computes the bonuses, saves the
 * record, shows stars earned earlier and starts a repeating tally timer. Each signal of that
 * timer, identified by the signals left in EventData2, makes Tally reveal one line with its sound
 * and bonus. Closing the letter by its Next, Replay or Quit button picks what follows; Replay and
 * Quit first put back the episode and level just completed. m_LastAward, m_SaveFailed and the
 * completed numbers carry what OnEnterState learns to the tally and the buttons.
 */
#include "logic/states/ShowEndLevelDialog.h"

#include "core/Log.h"
#include "core/Utility.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/GameProgress.h"
#include "logic/Level.h"
#include "logic/states/StateSupport.h"
#include "players/GameDataIO.h"
#include "screens/EndLevelBonusDialog.h"
#include "screens/LevelNotepad.h"
#include "screens/Screen.h"
#include "sound/Sound.h"

#include <boost/format.hpp>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ArcadeGameStates {

// d is the score's distance from the target. For example, 0 to 500 gives "Just Made It", 501 gives
// "Good!", -1 gives "So Close!", -1001 gives "Almost" and -3001 gives "Need More".
const char* ShowEndLevelDialog::ScoreMessage(int d)
{
    if (d > 5000)
        return "Amazing!!!";
    if (d > 2500)
        return "Wow!";
    if (d > 1500)
        return "Great Job!";
    if (d > 500)
        return "Good!";
    if (d >= 0)
        return "Just Made It";
    if (d >= -1000)
        return "So Close!";
    if (d >= -3000)
        return "Almost";
    return "Need More";
}

void ShowEndLevelDialog::OnEnterState()
{
    ArcadeGameLogic* logic = m_Logic;
    Level* level = logic->GetLevel();
    // Kept in m_Letter, which OnTimer and OnDialogStopped read to tell whether this letter is
    // still the open one.
    auto* letter = new EndLevelBonusDialog(level ? level->GetFullName() : std::string(), 0);
    m_Letter.Set(letter);
    FillTargets(letter);
    // The letter pauses the game, and with it every timer running now: the tally timer
    // must start after it, or it would wait for the letter to close.
    logic->GetGameScreen()->StartDialog(letter, true);
    SetMusicTempo(1.0f);
    logic->PlayLevelMusic("LevelComplete", true);

    GameScoring& scoring = logic->GetScoring();
    scoring.ComputeLevelBonuses();
    scoring.SaveLevelRecord();
    // The top score shown first is the record from before this play; signal 3 of the tally raises
    // it if it was beaten.
    letter->SetTopScore(scoring.m_PrevRecord.score, false);
    m_LastAward = ShowEarlierStars(letter);

    // Saved before AdvanceProgress runs, so Replay and Quit can put the completed level back
    // through RestoreCompletedLevel.
    m_CompletedEpisode = logic->m_EpisodeNumber.value_or(1);
    m_CompletedLevel = logic->m_LevelNumber.value_or(1);
    const std::string mode =
        logic->m_Player ? GameProgress::ModeName(logic->m_Player) : logic->m_GameType;
    if (mode == "Adventure") {
        logic->AdvanceProgress();
    } else if (mode == "Lab") {
        letter->SetButtonText("NextButton", "okay");
        letter->SetButtonText("QuitButton", "lab");
    }
    TellSaveFailure(letter);
    m_TallyTimer = logic->StartTimer(kTallyIntervalMs, kTallySignals);
}

void ShowEndLevelDialog::TellSaveFailure(EndLevelBonusDialog* letter)
{
    GameDataIO* io = GameDataIO::GetInstance();
    m_SaveFailed = io && !io->GetUnsavedCards().empty();
    if (m_SaveFailed)
        letter->ShowWarning("Your progress could not be saved:",
                            UnsavedCardsText(io->GetUnsavedCards()));
}

// For example, cards 1, 2 and 3 failing with "disk full", "read-only" and "read-only" give "card
// 1: disk full; cards 2, 3: read-only". If all cards share one reason, the text is that reason
// without card numbers. An empty map gives an empty string.
std::string ShowEndLevelDialog::UnsavedCardsText(const std::map<int, std::string>& unsaved)
{
    // Cards that failed for one reason share it: one reason alone ("No space left on
    // device"), several each after their cards ("card 1: ...; cards 2, 3: ...").
    std::vector<std::pair<std::string, std::vector<int>>> reasons;
    // std::map walks the cards in ascending number, so reasons appear in the order of their first
    // card and each card list is sorted.
    for (const auto& card : unsaved) {
        const std::string& why = card.second;
        auto same = std::find_if(reasons.begin(), reasons.end(),
                                 [&why](const auto& entry) { return entry.first == why; });
        if (same == reasons.end())
            reasons.push_back({why, {card.first}});
        else
            same->second.push_back(card.first);
    }
    if (reasons.size() == 1)
        return reasons.front().first;
    std::string text;
    for (const auto& [reason, slots] : reasons) {
        // A separator goes only between reasons, never before the first one.
        text += text.empty() ? "" : "; ";
        text += slots.size() == 1 ? "card " : "cards ";
        for (std::size_t i = 0; i < slots.size(); ++i)
            text += (i == 0 ? "" : ", ") + std::to_string(slots[i]);
        text += ": " + reason;
    }
    return text;
}

void ShowEndLevelDialog::FillTargets(EndLevelBonusDialog* letter)
{
    Level* level = m_Logic->GetLevel();
    if (!level)
        return;
    const LevelNotepad::TargetTexts texts = LevelNotepad::TargetTextsOf(*level);
    letter->SetLabelText("scoreNeededLabel", texts.score);
    letter->SetLabelText("ballLabel", texts.balls);
    letter->SetLabelText("timeLabel", texts.time);
    letter->SetLabelText("lootLabel", texts.loot);
}

// Each nonzero flag in the earlier record marks its star as earned before. Their count becomes
// m_LastAward, the baseline TallyAward compares the new star count with.
int ShowEndLevelDialog::ShowEarlierStars(EndLevelBonusDialog* letter)
{
    const auto& prev = m_Logic->GetScoring().m_PrevRecord;
    const std::pair<int, const char*> earlier[] = {{prev.secret, "Secret"},
                                                   {prev.gotBigScore, "Score"},
                                                   {prev.allLoot, "Loot"},
                                                   {prev.fastTime, "Time"},
                                                   {prev.noBallsLost, "Ball"}};
    int count = 0;
    for (const auto& [value, star] : earlier)
        if (value != 0) {
            letter->SetStar(star, EndLevelBonusDialog::STAR_EARNED_BEFORE, 0);
            ++count;
        }
    letter->SetLastAward(count);
    return count;
}

void ShowEndLevelDialog::OnExitState()
{
    m_Logic->KillTimer(m_TallyTimer);
}

bool ShowEndLevelDialog::OnTimer(const Event& event)
{
    const auto id = static_cast<std::uint32_t>(EventData1Int(event));
    if (id == 0 || id != m_TallyTimer)
        return false;
    const int signalsLeft = static_cast<int>(EventData2Int(event));
    if (signalsLeft == 0)
        m_Logic->ForgetTimer(m_TallyTimer);
    if (EndLevelBonusDialog* letter = m_Letter.Get())
        Tally(letter, signalsLeft);
    // Others may count the same signals.
    return false;
}

void ShowEndLevelDialog::Tally(EndLevelBonusDialog* letter, int signalsLeft)
{
    ArcadeGameLogic* logic = m_Logic;
    const GameScoring& tally = logic->GetScoring();
    // Signals count down. 9 shows the score. 8 to 4 show the ball, time, loot, secret and score
    // lines, each with its bonus. 3 shows a beaten top score, 2 the award, and 0 a new record.
    switch (signalsLeft) {
    case 9:
        letter->SetScore(tally.m_Score);
        Sound::PlaySound(tally.m_NewBest.score ? "laserShot1.ogg" : "attention1.ogg", false);
        break;
    case 8:
        letter->SetMessage("ballLabel",
                           boost::str(boost::format("You Used %1%") % tally.m_BallsUsed));
        TallyBonus(letter, tally.m_OneBallEarned, tally.m_OneBallBonus, "Ball");
        break;
    case 7:
        letter->SetMessage("timeLabel", "You Took " + FormatMinutesSeconds(tally.m_ElapsedTime));
        TallyBonus(letter, tally.m_FastTimeEarned, tally.m_FastTimeBonus, "Time");
        break;
    case 6:
        letter->SetMessage("lootLabel",
                           boost::str(boost::format("You Caught %1%%%") % tally.m_LootPercent));
        TallyBonus(letter, tally.m_AllLootEarned, tally.m_AllLootBonus, "Loot");
        break;
    case 5:
        TallyBonus(letter, tally.m_SecretFound, tally.m_SecretBonus, "Secret");
        letter->SetMessage("secretLabel", tally.m_SecretFound ? "Found It!" : "Keep Looking!");
        break;
    case 4: {
        // The verdict measures the play against the target, so it leaves out the score
        // bonus that reaching the target adds: a total exactly at the target "just made it".
        Level* level = logic->GetLevel();
        // Without a level the target is 0.
        const int target = level ? level->GetScoreBonusAt() : 0;
        const int scoreBonus = tally.m_BigScoreEarned ? tally.m_BigScoreBonus : 0;
        // For example, a total of 12000 with a 1000 score bonus and a target of 10000 gives 1000,
        // which is "Good!". A total of 10000 with that bonus and a target of 9000 gives 0, which
        // is "Just Made It".
        letter->SetMessage("scoreLabel", ScoreMessage(tally.m_TotalScore - scoreBonus - target));
        TallyBonus(letter, tally.m_BigScoreEarned, tally.m_BigScoreBonus, "Score");
        break;
    }
    case 3:
        if (tally.m_TotalScore > tally.m_PrevRecord.score) {
            letter->SetTopScore(tally.m_TotalScore, true);
            Sound::PlaySound("claps.ogg", false);
            Sound::PlaySound("laserShot2.ogg", false);
        }
        break;
    case 2:
        TallyAward(letter);
        break;
    case 0:
        // m_SaveFailed keeps "New Record!" from showing when progress could not be saved, since
        // the warning already tells the player so.
        if (tally.m_RecordChanged && !m_SaveFailed) {
            letter->ShowMessageLine("New Record!");
            Sound::PlaySound("magic1.ogg", false);
        }
        break;
    default: // 10 is the pause before the count, 1 the pause before the verdict
        break;
    }
}

void ShowEndLevelDialog::TallyBonus(EndLevelBonusDialog* letter, int earned, int bonus,
                                    const char* star)
{
    // A missed bonus only plays a sound; the star and the score stay as they are.
    if (!earned) {
        Sound::PlaySound("attention3.ogg", false);
        return;
    }
    Sound::PlaySound("laserShot3.ogg", false);
    Sound::PlaySound("Heal.ogg", false);
    letter->SetStar(star, earned, bonus);
    // The bonus joins the score and the letter's running score is refreshed, so each earned line
    // raises the shown total.
    m_Logic->AddScore(bonus);
    letter->SetScore(m_Logic->GetScoring().m_Score);
}

void ShowEndLevelDialog::TallyAward(EndLevelBonusDialog* letter)
{
    const int count = m_Logic->GetScoring().m_BestStarCount;
    letter->SetAward(count);
    // A star count no higher than before is no new award, so only the quiet sounds play.
    if (count <= m_LastAward) {
        Sound::PlaySound("Heal.ogg", false);
        Sound::PlaySound("attention1.ogg", false);
        return;
    }
    static const char* const kFanfare[] = {nullptr, "Pickup_GemBells03.ogg",
                                           "Pickup_GemBells15.ogg", "Pickup_GemBells16.ogg",
                                           "laserShot2.ogg"};
    // Reaching kAwardStars gets the full fanfare; below that, kFanfare picks a sound by count.
    // Because count exceeds m_LastAward, which is never below zero, the null first entry is never
    // played.
    if (count >= EndLevelBonusDialog::kAwardStars) {
        for (const char* sound : {"claps.ogg", "laserShot2.ogg", "magic2.ogg", "Heal.ogg"})
            Sound::PlaySound(sound, false);
        return;
    }
    Sound::PlaySound(kFanfare[count], false);
    Sound::PlaySound("Heal.ogg", false);
}

void ShowEndLevelDialog::GoOn()
{
    ArcadeGameLogic* logic = m_Logic;
    const std::string& type = logic->m_GameType;
    // Tried in order: the Levels game type, Lab (level 10 finishes its world, other levels leave
    // the screen), a finished game, a finished episode, and otherwise the next level.
    if (type == "Levels")
        logic->SetState("LevelsGameTypeCompleted");
    else if (type == "Lab" && logic->m_LevelNumber.value_or(0) != 10)
        logic->LeaveGameScreen();
    else if (type == "Lab")
        logic->SetState("ShowFinishedWorldDialog");
    else if (logic->m_GameFinished)
        logic->SetState("ShowGameWonDialog");
    else if (logic->m_EpisodeFinished)
        logic->SetState("ShowFinishedWorldDialog");
    else
        logic->SetState("AdvanceLevel");
}

void ShowEndLevelDialog::RestoreCompletedLevel()
{
    ArcadeGameLogic* logic = m_Logic;
    logic->m_EpisodeNumber = m_CompletedEpisode;
    logic->m_LevelNumber = m_CompletedLevel;
    LuaPlus::LuaObject modeTable = GameProgress::ModeTable(logic->m_Player);
    if (modeTable.IsTable()) {
        modeTable.SetInteger("LevelSelected", m_CompletedLevel);
        modeTable.SetInteger("EpisodeSelected", m_CompletedEpisode);
    }
}

bool ShowEndLevelDialog::OnDialogStopped(const Event& event)
{
    ArcadeGameLogic* logic = m_Logic;
    // Another dialog over the letter (the options) closing leaves the tally running.
    EndLevelBonusDialog* letter = m_Letter.Get();
    if (letter && EventData1(event) != static_cast<Object*>(letter))
        return false;
    // The tally stops as soon as the letter closes, even for a button not handled below, which
    // returns false and leaves the state unchanged.
    logic->KillTimer(m_TallyTimer);
    m_Letter.Clear();
    const std::string button = ClickedButtonName(event);
    if (button != "NextButton" && button != "ReplayButton" && button != "QuitButton")
        return false;
    if (button == "NextButton") {
        GoOn();
    } else if (button == "ReplayButton") {
        LogAtLevel(4, "ShowEndLevelDialog: e:%d l:%d le:%d ll:%d \n",
                   logic->m_EpisodeNumber.value_or(0), logic->m_LevelNumber.value_or(0),
                   m_CompletedEpisode, m_CompletedLevel);
        // Back to the completed level, which is saved as the selection and restarted from Start.
        RestoreCompletedLevel();
        logic->SaveSelection();
        logic->SetState("Start");
    } else {
        // The completed level is restored so the selection points at it before the game screen is
        // left.
        RestoreCompletedLevel();
        logic->QuitToScreen();
    }
    return true;
}

} // namespace ArcadeGameStates
