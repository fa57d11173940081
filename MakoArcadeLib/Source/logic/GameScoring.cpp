/*
 * Scores a finished level and keeps the paddle-power state during play. ComputeLevelBonuses turns
 * the level's targets into up to five bonuses of kBonusPoints each, a star apiece, and reads the
 * player's previous record for the level. SaveLevelRecord relies on m_PrevRecord from that call:
 * it writes the better values into the mode table's level record, counts best stars and saves all
 * player data. CountPaddleHit, PaddlePowerUp and PaddlePowerDown move m_Bonus between 0 and
 * kMaxPaddlePower, changing paddles, the hit meter, the marquee, the music part and its tempo.
 * AdvanceClock counts elapsed time and, while a limit runs, the time left.
 */
#include "logic/GameScoring.h"

#include "core/Log.h"
#include "field/Paddle.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/GameProgress.h"
#include "logic/Level.h"
#include "lua/MakoLuaState.h"
#include "players/GameDataIO.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "players/PlayerScript.h"
#include "screens/HitMeter.h"
#include "sound/DirectMusic.h"
#include "sound/Sound.h"

#include <boost/format.hpp>

#include <algorithm>
#include <string>

using LuaPlus::LuaObject;

namespace {

// The play's targets; all 0 without a level.
struct Targets
{
    int time = 0;  // seconds
    int score = 0; // points
    int balls = 0; // balls used
    int loot = 0;  // percent
    // The level's loot count, of which m_LootCaught is a share.
    int lootAmount = 0;
};

Targets ReadTargets(Level* level)
{
    Targets targets;
    // Without a level all targets are 0: the loot bonus is then always earned, and the time and
    // ball bonuses only at 0 seconds or 0 balls used.
    if (!level)
        return targets;
    targets.time = static_cast<int>(level->GetTimeBonusAt());
    targets.score = level->GetScoreBonusAt();
    targets.balls = level->GetBallUsedTarget();
    targets.loot = level->GetLootCaughtTarget();
    targets.lootAmount = level->GetLootAmount();
    return targets;
}

// The game's player, else the first current player; null when there is neither.
Player* RecordPlayer(Player* player)
{
    if (player)
        return player;
    PlayerManager* players = PlayerManager::GetInstance();
    // Null when no PlayerManager instance exists.
    return players ? players->GetCurrentPlayer(1) : nullptr;
}

// The record table's value as an integer, 0 when it is not a number.
int RecordInt(const LuaObject& record, const char* key)
{
    return GameProgress::IntField(record, key, 0);
}

// Earns one bonus: a star, its points in the total.
void Earn(int& bonus, int& stars, int& total)
{
    // The bonus is set to the full points, not added to, so each bonus is earned at most once per
    // call.
    bonus = GameScoring::kBonusPoints;
    ++stars;
    total += bonus;
}

} // namespace

void GameScoring::ComputeLevelBonuses()
{
    Level* level = m_Logic.GetLevel();
    const Targets targets = ReadTargets(level);
    // Totals start again from m_Score on each call, so calling twice does not stack the bonuses.
    m_TotalScore = m_Score;
    m_StarCount = 0;
    m_FastTimeBonus = m_AllLootBonus = m_SecretBonus = m_OneBallBonus = m_BigScoreBonus = 0;

    // Time and balls are ceilings: 95 seconds against a target of 120 earns the bonus, 121 does
    // not.
    m_FastTimeEarned = m_ElapsedTime <= targets.time ? 1 : 0;
    if (m_FastTimeEarned)
        Earn(m_FastTimeBonus, m_StarCount, m_TotalScore);

    // An integer, truncated percent: 7 of 9 loot gives 77; a level with no loot gives 0.
    m_LootPercent = targets.lootAmount != 0 ? m_LootCaught * 100 / targets.lootAmount : 0;
    m_AllLootEarned = m_LootPercent >= targets.loot ? 1 : 0;
    if (m_AllLootEarned)
        Earn(m_AllLootBonus, m_StarCount, m_TotalScore);

    if (m_SecretFound != 0)
        Earn(m_SecretBonus, m_StarCount, m_TotalScore);

    m_OneBallEarned = m_BallsUsed <= targets.balls ? 1 : 0;
    if (m_OneBallEarned)
        Earn(m_OneBallBonus, m_StarCount, m_TotalScore);

    // The score target counts the four bonuses before it.
    m_BigScoreEarned = m_TotalScore >= targets.score ? 1 : 0;
    if (m_BigScoreEarned)
        Earn(m_BigScoreBonus, m_StarCount, m_TotalScore);

    // All zero unless the player's mode table holds a record for this level, so a first play
    // compares against 0.
    m_PrevRecord = RecordValues<int>();
    const LuaObject modeTable = GameProgress::ModeTable(RecordPlayer(m_Logic.m_Player));
    if (modeTable.IsTable() && level) {
        const LuaObject records = modeTable["LevelRecords"];
        const LuaObject record =
            records.IsTable() ? records[level->GetLevelName().c_str()] : LuaObject();
        if (record.IsTable()) {
            m_PrevRecord.score = RecordInt(record, "score");
            m_PrevRecord.secret = RecordInt(record, "secret");
            m_PrevRecord.fastTime = RecordInt(record, "fastTime");
            m_PrevRecord.gotBigScore = RecordInt(record, "gotBigScore");
            m_PrevRecord.noBallsLost = RecordInt(record, "noBallsLost");
            m_PrevRecord.allLoot = RecordInt(record, "allLoot");
        }
    }
    // Only the total score is compared here; SaveLevelRecord works it out again over all six
    // values.
    m_RecordChanged = m_TotalScore > m_PrevRecord.score;
}

namespace {

// The level's record in the game-mode table, made from the scripts' defaults (with the
// six star values at 0) when there is none yet.
LuaObject FindOrCreateRecord(LuaObject& modeTable, const std::string& levelName)
{
    LuaObject records = modeTable["LevelRecords"];
    if (!records.IsTable())
        records = modeTable.CreateTable("LevelRecords");
    LuaObject record = records[levelName.c_str()];
    if (record.IsTable())
        return record;
    LuaPlus::LuaState* state = modeTable.GetState();
    // The scripts' table when that global function exists, otherwise a new empty table.
    if (state->GetGlobal("CreateLevelRecordTable").IsFunction())
        record = PlayerScript::CallGlobal(state, "CreateLevelRecordTable");
    if (!record.IsTable())
        record.AssignNewTable(state);
    // Set to 0 even when the script's table gave them values, so a new record starts with no
    // stars.
    for (const char* key : {"score", "secret", "fastTime", "gotBigScore", "noBallsLost", "allLoot"})
        record.SetNumber(key, 0);
    // Stored under the level's name before returning, so the caller's writes land in the mode
    // table.
    records.SetObject(levelName.c_str(), record);
    return record;
}

// Replaces record[key] (0 when missing) by value when better says so.
template <typename Better>
void KeepBest(LuaObject& record, const char* key, int value, Better better)
{
    // A missing or non-number entry counts as 0.
    const int stored = GameProgress::IntField(record, key, 0);
    if (better(value, stored))
        record.SetNumber(key, value);
}

} // namespace

void GameScoring::SaveLevelRecord()
{
    Level* level = m_Logic.GetLevel();
    // Reset before the early return, so a missing mode table or level reports no change and no
    // best stars.
    m_RecordChanged = false;
    m_NewBest = RecordValues<bool>();
    m_BestStarCount = 0;
    LuaObject modeTable = GameProgress::ModeTable(RecordPlayer(m_Logic.m_Player));
    if (!modeTable.IsTable() || !level)
        return;
    modeTable.SetNumber("ballsLeft", m_Logic.m_BallsLeft);
    LuaObject record = FindOrCreateRecord(modeTable, level->GetLevelName());
    const RecordValues<int>& prev = m_PrevRecord;
    const std::string& artefact = level->GetArtefactName();

    // Each of the six compares against m_PrevRecord, read by ComputeLevelBonuses, which must run
    // first.
    m_NewBest.score = m_TotalScore > prev.score;
    if (m_NewBest.score) {
        record.SetNumber("score", m_TotalScore);
        record.SetString("artifact", artefact.c_str());
    }
    // An "EMPTY" artefact leaves "latestArtifact" unchanged, while a new best score still stores
    // it as the record's "artifact".
    if (artefact != "EMPTY")
        modeTable.SetString("latestArtifact", artefact.c_str());

    m_NewBest.gotBigScore = m_BigScoreEarned > prev.gotBigScore;
    if (m_NewBest.gotBigScore)
        record.SetNumber("gotBigScore", m_BigScoreEarned);
    KeepBest(record, "best_FinalScore", m_TotalScore, [](int v, int s) { return v > s; });
    // A best star counts when earned now or before, so the count never falls below the previous
    // record's: loot earned last time but missed now still counts.
    m_BestStarCount += (m_BigScoreEarned || prev.gotBigScore) ? 1 : 0;

    m_NewBest.allLoot = m_AllLootEarned > prev.allLoot;
    if (m_NewBest.allLoot) {
        record.SetNumber("allLoot", m_AllLootEarned);
        record.SetNumber("loot", m_LootPercent);
    }
    KeepBest(record, "best_LootPercent", m_LootPercent, [](int v, int s) { return v > s; });
    m_BestStarCount += (m_AllLootEarned || prev.allLoot) ? 1 : 0;

    m_NewBest.fastTime = m_FastTimeEarned > prev.fastTime;
    if (m_NewBest.fastTime) {
        record.SetNumber("fastTime", m_FastTimeEarned);
        record.SetNumber("time", m_TimeLeft);
        record.SetNumber("timeTook", m_ElapsedTime);
    }
    // For time and balls lower is better and a stored 0 means none yet, so the first value is
    // always kept.
    KeepBest(record, "best_TimeTook", m_ElapsedTime, [](int v, int s) { return s == 0 || v < s; });
    m_BestStarCount += (m_FastTimeEarned || prev.fastTime) ? 1 : 0;

    m_NewBest.noBallsLost = m_OneBallEarned > prev.noBallsLost;
    if (m_NewBest.noBallsLost) {
        record.SetNumber("noBallsLost", m_OneBallEarned);
        record.SetNumber("ballsUsed", m_BallsUsed);
    }
    // Written on every save, new best or not.
    record.SetNumber("ballsLeft", m_Logic.m_BallsLeft);
    KeepBest(record, "best_BallsUsed", m_BallsUsed, [](int v, int s) { return s == 0 || v < s; });
    m_BestStarCount += (m_OneBallEarned || prev.noBallsLost) ? 1 : 0;

    m_NewBest.secret = m_SecretFound > prev.secret;
    if (m_NewBest.secret)
        record.SetNumber("secret", m_SecretFound);
    m_BestStarCount += (m_SecretFound || prev.secret) ? 1 : 0;

    m_RecordChanged = m_NewBest.score || m_NewBest.gotBigScore || m_NewBest.allLoot ||
                      m_NewBest.fastTime || m_NewBest.noBallsLost || m_NewBest.secret;
    // All player data is saved whenever the level record was reached, changed or not.
    if (GameDataIO* io = GameDataIO::GetInstance())
        io->SaveAllPlayerData();
}

// ---- Paddle power -----------------------------------------------------------------------------

namespace {

// How long a paddle-power message stays on the marquee.
const int kPowerMessageMs = 3000;

// The music part of a paddle power level (a level starts on "Play1").
std::string PowerMusicPart(int power)
{
    // Power 0 plays "Play1", 3 plays "Play4", and 12 is capped at "Play10".
    if (power <= 0)
        return "Play1";
    return "Play" + std::to_string(std::min(power, 9) + 1);
}

// A paddle whose "noLevelUp" is true gains and loses no power.
bool GainsPower(Paddle* paddle)
{
    LuaObject value;
    paddle->GetScriptField(value, "noLevelUp");
    return !(value.IsBoolean() && value.GetBoolean());
}

} // namespace

void GameScoring::CountPaddleHit()
{
    // At full power hits are neither shown nor counted. m_HitCounterLimit must not be 0: with 10,
    // hits 10, 20 and 30 each call PaddlePowerUp.
    if (m_Bonus < kMaxPaddlePower) {
        if (HitMeter* meter = m_Logic.m_HitMeter)
            meter->AddHit();
        ++m_PaddleHits;
    }
    if (m_PaddleHits % m_HitCounterLimit == 0)
        PaddlePowerUp(true);
}

void GameScoring::PaddlePowerUp(bool fromHits)
{
    if (m_Bonus >= kMaxPaddlePower)
        return;
    // Each level adds 0.5 to eligible paddles; PaddlePowerDown takes the same 0.5 back.
    ++m_Bonus;
    for (Paddle* paddle : m_Logic.GetPaddles())
        if (GainsPower(paddle))
            paddle->AddPower(0.5);
    HitMeter* meter = m_Logic.m_HitMeter;
    // Below full power the meter is reset only when hits caused the rise.
    if (m_Bonus < kMaxPaddlePower) {
        if (fromHits && meter)
            meter->Reset();
        m_Logic.ShowMessage(
            fromHits ? boost::str(boost::format("%d hits! Paddle Power Up!") % m_PaddleHits)
                     : std::string("Paddle Power Up!"),
            kPowerMessageMs);
        Sound::PlaySound("COMBO.ogg", false);
        AdjustTempo();
        m_Logic.PlayLevelMusic(PowerMusicPart(m_Bonus));
    } else {
        // Reaching full power fills the meter and holds it full; the music and tempo are not
        // changed here.
        if (meter) {
            meter->Fill();
            meter->SetHoldWhenFull(true);
        }
        m_Logic.ShowMessage("Paddle Power Maximized!", kPowerMessageMs);
    }
}

void GameScoring::PaddlePowerDown()
{
    // Leaving full power releases the hold, before the zero check so it is done even at power 0.
    if (m_Bonus == kMaxPaddlePower && m_Logic.m_HitMeter)
        m_Logic.m_HitMeter->SetHoldWhenFull(false);
    if (m_Bonus == 0)
        return;
    --m_Bonus;
    m_Logic.ShowMessage("Paddle Power Down!", kPowerMessageMs);
    Sound::PlaySound("caughtPowerDown.ogg", false);
    AdjustTempo();
    m_Logic.PlayLevelMusic(PowerMusicPart(m_Bonus));
    for (Paddle* paddle : m_Logic.GetPaddles())
        if (GainsPower(paddle))
            paddle->AddPower(-0.5);
}

float GameScoring::TempoFor(int power, int speed)
{
    // Power 3 and speed 5 give 1 + 0.10 + 0.06 = 1.16.
    const double bonusFactor = power > 0 ? power * 0.02 : 0.0;
    const double speedFactor = speed * 0.02;
    return static_cast<float>(1.0 + speedFactor + bonusFactor);
}

void GameScoring::AdjustTempo()
{
    // These factors are worked out again only for the log line; the tempo comes from TempoFor.
    const double bonusFactor = m_Bonus > 0 ? m_Bonus * 0.02 : 0.0;
    const double speedFactor = m_Speed * 0.02;
    const float tempo = TempoFor(m_Bonus, m_Speed);
    LogAtLevel(4,
               "AdjustTempo: m_Bonus=%d m_Speed=%d speedFactor=%f bonusFactor=%f "
               "increaseTempo=%f\n",
               m_Bonus, m_Speed, speedFactor, bonusFactor, static_cast<double>(tempo));
    // A tempo above 2.0 is not applied and the previous one stays: speed 45 and power 10 give 2.1,
    // which is skipped.
    if (tempo <= 2.0f)
        if (DirectMusic* music = Sound::GetDirectMusic())
            music->SetMasterTempo(tempo);
}

void GameScoring::AdvanceClock(int seconds)
{
    // While m_TimeLeft is 0 it is neither counted down nor shown; elapsed time grows on every
    // call.
    if (m_TimeLeft != 0) {
        m_TimeLeft -= seconds;
        m_Logic.ShowTime(m_TimeLeft);
    }
    m_ElapsedTime += seconds;
}
