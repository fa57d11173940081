/*
 * Builds and dismantles a headless game application for tests, and drives it pass by pass. SetUp
 * opens the resources, settles sound and snapshots the Lua configuration and skill globals before
 * anything can change them. It then installs the tests' resource manager, timers, players, levels
 * and screens; TearDown undoes the same steps in roughly reverse order and writes the snapshots
 * back. Pass, SwitchTo and the input helpers all funnel through OnEvent and DispatchPosted, so
 * posted events reach the application as the main loop would deliver them.
 */
#include "GameApp.h"

#include "core/Config.h"
#include "core/EventQueue.h"
#include "core/TimerManager.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/LevelManager.h"
#include "lua/MakoLuaState.h"
#include "players/PlayerManager.h"
#include "resources/ResourceManager.h"
#include "screens/ArcadeArtifactScreen.h"
#include "screens/ArcadeGameScreen.h"
#include "screens/ArcadeLabScreen.h"
#include "screens/ArcadeMapScreen.h"
#include "screens/ArcadeMenuScreen.h"
#include "screens/Dialog.h"
#include "screens/GameStart.h"
#include "screens/ScreenManager.h"
#include "sound/DirectMusic.h"
#include "sound/Sound.h"
#include "support/engine/FieldWorld.h"
#include "support/engine/GameLevels.h"
#include "support/engine/PassHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace bbtest {

void RunLua(const std::string& text)
{
    MakoLuaState::LoadString(GetGlobalLuaState(), text);
}

// Builds the sorted key list in a scratch Lua global, reads it back from index 1 until the first
// non-string entry, then clears the global. The `or {}` turns a nil expression into an empty list,
// and only string keys are kept: {b = 1, a = 2, [1] = 3} gives "a", "b".
std::vector<std::string> TableKeys(const std::string& expression)
{
    RunLua("_keys = {} for k in pairs(" + expression +
           " or {}) do if type(k) == 'string' then _keys[#_keys + 1] = k end end "
           "table.sort(_keys)");
    std::vector<std::string> keys;
    LuaPlus::LuaObject list = GetGlobalLuaState()->GetGlobal("_keys");
    for (int i = 1; list[i].IsString(); ++i)
        keys.push_back(list[i].GetString());
    RunLua("_keys = nil");
    return keys;
}

std::string ConfigText(const std::string& key)
{
    // Any value under the key that is not a string, a missing key included, yields "".
    LuaPlus::LuaObject value = GetGlobalLuaState()->GetGlobal("ConstConfig")[key.c_str()];
    return value.IsString() ? value.GetString() : std::string();
}

namespace {

// The globals a player's skill writes (ApplyPlayerSkill): a game a test plays at another
// skill must not leave them to the next test of the process.
const char kSkillGlobals[] =
    "{'paddleInitialSizeOverride', 'defaultInitialBallSpeed', 'defaultMinBallSpeed', "
    "'defaultMaxBallOrdinarySpeed', 'defaultAddSpeedPerTick', 'defaultSpeedPerEnergy', "
    "'brickStrengthOverride', 'defaultAnvilStrength', 'defaultScoreBonusAtAdjustment', "
    "'defaultLootCaughtTargetAdjustment', 'defaultBallUsedTargetAdjustment', "
    "'defaultTimeBonusAtAdjustment'}";

// The user's configuration values (the process keeps one configuration for every test):
// kept at set-up, and put back through Config at tear-down, so that the music volume, the
// screen mode and the rest a test changed reach neither the next test nor the observers
// (the music's master volume) in another state than the configuration.
const char kKeepConfig[] =
    "GameApp_Config = {} for k, v in pairs(Config_Data) do GameApp_Config[k] = v end";
const char kRestoreConfig[] =
    "if GameApp_Config then "
    "for k in pairs(Config_Data) do if GameApp_Config[k] == nil then Config[k] = nil end end "
    "for k, v in pairs(GameApp_Config) do if rawget(Config_Data, k) ~= v then Config[k] = v end "
    "end GameApp_Config = nil end";

} // namespace

GameApp::GameApp()
{
    // A throwing constructor never reaches the destructor, so a failed SetUp is torn down here
    // before the exception continues.
    try {
        SetUp();
    } catch (...) {
        TearDown();
        throw;
    }
}

GameApp::~GameApp()
{
    TearDown();
}

void GameApp::SetUp()
{
    // Sound is settled and the configuration kept before any step below can change them.
    OpenGameResources();
    SettleSound();
    RunLua(kKeepConfig);
    RunLua(std::string("GameApp_SkillGlobals = {} for _, k in ipairs(") + kSkillGlobals +
           ") do GameApp_SkillGlobals[k] = _G[k] end");
    // Events left by an earlier application or test would otherwise be delivered by this one's
    // first pass.
    GetPostedEventQueue().Clear();
    // The unique_ptr is pointed at the shared test resources; TearDown calls release rather than
    // reset so they are never deleted.
    m_Subsystems.m_ResourceManager.reset(&TestResources());
    SetDefaultProperties();
    m_Subsystems.m_TimerManager = std::make_unique<TimerManager>(this);
    for (const char* script : {"PlayerDefaults.lua", "Player.lua"})
        MakoLuaState::DoResourceFile(GetGlobalLuaState(), script);
    // The Players table must exist before the PlayerManager below is constructed over the global
    // state.
    RunLua("Players = CreatePlayersTable() DummyPlayers = CreateDummyPlayersTable() "
           "for i = 1, 4 do Players[i] = CreatePlayer() end "
           "Players[1].Name = 'tester' Players.current[1] = Players[1] GameOptions = nil");
    m_Subsystems.m_PlayerManager = std::make_unique<PlayerManager>(GetGlobalLuaState());
    m_LevelManager = std::make_unique<LevelManager>();
    LoadGameLevels();
    m_Screens.InitScreenManager();
    GetScreenManager()->AddScreen(new ArcadeGameScreen());
    GetScreenManager()->AddScreen(new Screen("Elsewhere", "", nullptr));
}

void GameApp::TearDown()
{
    // The screens (and a running game) go first, while the players still exist.
    m_Screens.m_ScreenManager.reset();
    // Frees actors killed while the screens were destroyed, before the level and player managers
    // go.
    DeleteDeadActors();
    m_LevelManager.reset();
    m_Subsystems.m_PlayerManager.reset();
    m_Subsystems.m_TimerManager.reset();
    // Gives up the pointer without deleting it, matching the reset at set-up.
    m_Subsystems.m_ResourceManager.release();
    GetPostedEventQueue().Clear();
    RunLua("GameOptions = nil");
    RunLua(std::string("if GameApp_SkillGlobals then for _, k in ipairs(") + kSkillGlobals +
           ") do _G[k] = GameApp_SkillGlobals[k] end GameApp_SkillGlobals = nil end");
    RunLua(kRestoreConfig);
    // Clears again, dropping anything posted while the configuration and skill globals were
    // written back.
    GetPostedEventQueue().Clear();
}

void GameApp::SettleSound()
{
    // The sound system outlives every application, and tests of other fixtures pause it,
    // set its volumes or lower the music (a game left with its menu open): each game
    // application starts it unpaused at the configured volumes.
    if (Sound::IsAppPaused())
        Sound::ResumeApp();
    if (Sound::IsGamePaused())
        Sound::Resume();
    // Without a current configuration the volumes are left as they are.
    if (Config* config = Config::GetCurrent()) {
        Sound::SetMusicVolume(static_cast<unsigned>(config->GetNumber("music_volume")));
        Sound::SetSFXVolume(static_cast<unsigned>(config->GetNumber("sfx_volume")));
    }
    if (DirectMusic* music = Sound::GetDirectMusic())
        music->SetMasterVolume(Sound::MusicMasterVolume(Sound::GetMusicVolume()));
}

void GameApp::DispatchPosted()
{
    EventQueue& queue = GetPostedEventQueue();
    Event event;
    // Loops until the queue is empty, so events posted during delivery are delivered in the same
    // call.
    while (queue.Take(event)) {
        if (event.type == MAKO_ROUTEDEVENT) {
            OnEvent(event); // delivers and releases the wrapped event
        } else {
            OnEvent(event);
            // Non-routed events are released here after delivery; routed ones are released by
            // OnEvent itself.
            EventQueue::ReleaseEventData(event);
        }
    }
}

void GameApp::Pass(int passes)
{
    for (int i = 0; i < passes; ++i) {
        // A pending pause request becomes a pause at the start of the pass, before events and the
        // tick see the flags.
        if (m_Flags & APPFLAG_GAME_PAUSE_REQUESTED)
            m_Flags = (m_Flags & ~APPFLAG_GAME_PAUSE_REQUESTED) | APPFLAG_GAME_PAUSED;
        DispatchPosted();
        GetTimerManager()->Update();
        Tick();
        DeleteDeadActors();
    }
}

void GameApp::SwitchTo(const std::string& screen)
{
    GetScreenManager()->SwitchToScreen(screen);
    // Delivers the notices the switch posted, so the new screen is current on return.
    DispatchPosted();
}

Screen* GameApp::ShowWithoutItsTip(Screen* added, const std::string& name)
{
    GetScreenManager()->AddScreen(added);
    SwitchTo(name);
    Screen* screen = GetScreenManager()->GetScreen(name);
    // Stops the dialogs the screen opened on showing, such as its tip, before the single pass.
    for (Dialog* dialog : screen->GetDialogs())
        screen->StopDialog(dialog);
    Pass();
    return screen;
}

ArcadeGameScreen* GameApp::GameScreen() const
{
    return static_cast<ArcadeGameScreen*>(GetScreenManager()->GetScreen("GameScreen"));
}

Player* GameApp::CurrentPlayer() const
{
    return m_Subsystems.m_PlayerManager->GetCurrentPlayer(1);
}

void GameApp::StartGame()
{
    CreateGameOptionsForCurrentPlayer();
    // Both the brick drop and the level letter are turned off, so after 30 passes the game is at
    // its serve.
    ApplyBoolProperty("enableBrickDropAnimation", false);
    ApplyBoolProperty("enableStartLevelDialog", false);
    SwitchTo("GameScreen");
    Pass(30);
}

void GameApp::OpenLevel()
{
    CreateGameOptionsForCurrentPlayer();
    ApplyBoolProperty("enableBrickDropAnimation", true);
    ApplyBoolProperty("enableStartLevelDialog", false);
    SwitchTo("GameScreen");
}

void GameApp::OpenLetter()
{
    CreateGameOptionsForCurrentPlayer();
    ApplyBoolProperty("enableBrickDropAnimation", true);
    ApplyBoolProperty("enableStartLevelDialog", true);
    SwitchTo("GameScreen");
}

void GameApp::LoadCard(const std::string& folder, const std::string& card)
{
    std::filesystem::create_directories(folder);
    // The card is written as folder + "Player1.card", so the folder must end with a path
    // separator.
    std::ofstream(folder + "Player1.card", std::ios::binary) << card;
    RunLua("Paths = Paths or {} Paths.PlayerData = '" + folder + "' LoadGameData()");
    // Delivers what the loader posted before the card screens are added.
    DispatchPosted();
    Screens()->AddScreen(new Screen("SplashScreen", "", nullptr));
    Screens()->AddScreen(new ArcadeMapScreen());
    Screens()->AddScreen(new ArcadeLabScreen());
    Screens()->AddScreen(new ArcadeArtifactScreen());
    Screens()->AddScreen(new ArcadeMenuScreen());
}

Screen* GameApp::Show(const std::string& name)
{
    SwitchTo(name);
    Screen* screen = Screens()->GetScreen(name);
    EXPECT_EQ(screen, Screens()->GetCurrentScreen()) << name;
    // Walks its own copy of the dialog list while stopping each dialog.
    const auto dialogs = screen->GetDialogs();
    for (Dialog* dialog : dialogs)
        screen->StopDialog(dialog);
    Pass(3);
    return screen;
}

bool GameApp::WinToTally(int score, int secret)
{
    ArcadeGameLogic* logic = GameScreen()->GetGameLogic();
    if (!logic)
        return false;
    logic->GetScoring().m_Score = score;
    logic->GetScoring().m_SecretFound = secret;
    logic->SetState("LevelCompleted");
    // At most 300 passes. Each pass answers an open artifact dialog with its okay button, since
    // that dialog would hold the state before the end-level dialog.
    for (int n = 0; n < 300 && !logic->IsInState("ShowEndLevelDialog"); ++n) {
        Pass();
        if (auto* letter =
                dynamic_cast<Dialog*>(GameScreen()->Actor::GetChild("ArtifactDialog", false)))
            letter->OnEvent(MakeEvent(MAKO_BUTTONCLICK, 0,
                                      static_cast<Object*>(letter->GetChild("OkayButton"))));
    }
    // False also when the end-level dialog never showed within the limit.
    return logic->IsInState("ShowEndLevelDialog");
}

void GameApp::ClickLeft()
{
    // A full click is a press followed by a release. Both go straight to OnEvent, and nothing
    // posted is dispatched.
    for (std::uint8_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        OnEvent(event);
    }
}

void GameApp::SetFullScreen(bool on)
{
    GetDisplay().NoteFullScreenShown(on);
    GetScreenManager()->UpdateWindowButtons();
}

void GameApp::SendKey(int key, int mods)
{
    Event event{};
    event.key.type = SDL_KEYDOWN;
    event.key.keysym.sym = static_cast<SDLKey>(key);
    event.key.keysym.mod = static_cast<SDLMod>(mods);
    OnEvent(event);
    // Delivers the events the key handling posted, such as menu commands.
    DispatchPosted();
}

} // namespace bbtest
