/*
 * Stages the whole game, from the menu through play, in one process for the fuzzers, without a
 * window or sound device. CardStage::Get builds a single StageApp on its first call when
 * BB_TEST_ASSET_PACK names a folder with a Levels subfolder; otherwise it returns null on every
 * call. StageApp sets up resources, scripts, config, timers, levels and screens once. Play then
 * loads a folder's player data and walks the screens that show it into a game, PlayLevel plays one
 * named level for a number of passes, and ScanFolder adds a folder's resources. Each run seeds
 * both random generators to 1 and ends on the empty "Elsewhere" screen with GameOptions cleared.
 */
#include "CardStage.h"

#include "FuzzHost.h"
#include "FuzzSeeds.h"

#include "app/ArcadeApp.h"
#include "core/Config.h"
#include "core/EventQueue.h"
#include "core/Exception.h"
#include "core/Random.h"
#include "core/TimerManager.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/Level.h"
#include "logic/LevelManager.h"
#include "lua/MakoLuaState.h"
#include "players/GameDataIO.h"
#include "players/GameRecordManager.h"
#include "players/PlayerManager.h"
#include "players/TopRecordsList.h"
#include "players/TopRecordsManager.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceScanner.h"
#include "resources/SDLImageLoader.h"
#include "resources/WindowsDirectoryResourceScanner.h"
#include "screens/ArcadeArtifactScreen.h"
#include "screens/ArcadeGameScreen.h"
#include "screens/ArcadeLabScreen.h"
#include "screens/ArcadeMapScreen.h"
#include "screens/ArcadeMenuScreen.h"
#include "screens/GameStart.h"
#include "screens/Screen.h"
#include "screens/ScreenManager.h"
#include "sound/BASSSoundLoader.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fuzz {

namespace {

// Passes the menu runs before the game starts, and the game after its start: enough for
// the menu to build the card and for the game to load the level and serve.
const int kMenuPasses = 5;
const int kGamePasses = 30;

std::string PackFolder()
{
    const char* pack = std::getenv("BB_TEST_ASSET_PACK");
    // The pack counts only when it has a Levels subfolder. An unset variable or any other folder
    // gives "", which makes Get return null.
    return pack && std::filesystem::is_directory(std::string(pack) + "/Levels") ? pack : "";
}

} // namespace

// The application with the game's screens and managers, made as the game's start-up makes
// them, without a window or sound device.
class CardStage::StageApp : public ArcadeApp
{
public:
    explicit StageApp(const std::string& pack)
    {
        // Only SDL's video subsystem is started here, and TTF is started only if it is not already
        // running.
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        if (!TTF_WasInit())
            TTF_Init();
        LuaPlus::LuaState* state = GetGlobalLuaState();
        m_LuaState = state;
        // The process's one configuration (the level entry's too), lent while this lives.
        m_Subsystems.m_Config.reset(&GlobalConfig());
        m_Subsystems.m_ResourceManager = std::make_unique<ResourceManager>(state);
        GetResourceManager()->AddLoader(new SDLImageLoader());
        GetResourceManager()->AddLoader(new BASSSoundLoader());
        const std::string source = SourceFolder();
        for (const std::string& folder : {source + "/MakoEngine/Source/scripts/", source + "/game/",
                                          source + "/MakoArcadeLib/Source/scripts/", pack})
            GetResourceManager()->AddScanner(new WindowsDirectoryResourceScanner(folder));
        GetResourceManager()->ScanAll();
        for (const char* script :
             {"Utility.lua", "bumperlux_Const.cfg", "PlayerDefaults.lua", "Player.lua",
              "PlayerManager.lua", "HighScoreManager.lua", "Resource.lua"})
            MakoLuaState::DoResourceFile(state, script);
        MakoLuaState::LoadString(state, "LoadConfig { music_volume = 0, sfx_volume = 0 }");
        for (const std::string& script : ArcadeApp::GetScriptNames())
            MakoLuaState::DoResourceFile(state, script);
        // The two properties are applied after the defaults, so SetDefaultProperties does not set
        // them back.
        SetDefaultProperties();
        ApplyBoolProperty("enableStartLevelDialog", false);
        ApplyBoolProperty("enableBrickDropAnimation", false);
        // The timer manager takes this application as its receiver.
        m_Subsystems.m_TimerManager = std::make_unique<TimerManager>(this);
        MakoLuaState::LoadString(state, "Players = CreatePlayersTable() "
                                        "DummyPlayers = CreateDummyPlayersTable()");
        m_LevelManager = std::make_unique<LevelManager>();
        LoadLevels(pack);
        m_Screens.InitScreenManager();
        GetScreenManager()->AddScreen(new ArcadeMenuScreen());
        GetScreenManager()->AddScreen(new ArcadeMapScreen());
        GetScreenManager()->AddScreen(new ArcadeLabScreen());
        GetScreenManager()->AddScreen(new ArcadeArtifactScreen());
        GetScreenManager()->AddScreen(new ArcadeGameScreen());
        // "Elsewhere" has no background and no logic. Every run starts from it and returns to it,
        // so no game screen is left current between runs.
        GetScreenManager()->AddScreen(new Screen("Elsewhere", "", nullptr));
        // SwitchTo also dispatches posted events, so the switch is handled right away.
        SwitchTo("Elsewhere");
    }
    ~StageApp() override
    {
        // Teardown order is screens first, then the actors they scheduled for deletion, then the
        // managers. The posted queue is emptied, and the lent config is released rather than
        // deleted.
        m_Screens.m_ScreenManager.reset();
        DeleteDeadActors();
        m_LevelManager.reset();
        m_Subsystems.m_TopRecordsManager.reset();
        m_Subsystems.m_PlayerManager.reset();
        m_Subsystems.m_GameRecordManager.reset();
        m_Subsystems.m_TimerManager.reset();
        GetPostedEventQueue().Clear();
        m_Subsystems.m_Config.release();
    }

    void Play(const std::string& folder)
    {
        // Both the engine's generator and Lua's are seeded to 1, so the same folder plays out the
        // same way on every run.
        MakoSrand(1);
        LuaPlus::LuaState* state = GetGlobalLuaState();
        MakoLuaState::LoadString(state, "math.randomseed(1) GameOptions = nil");
        // Paths.PlayerData points the player data at the given folder.
        state->GetGlobals().CreateTable("Paths").SetString("PlayerData", folder);
        // The managers are made for each run: the entry's own card world replaces them
        // while it lives.
        m_Subsystems.m_GameRecordManager = std::make_unique<GameRecordManager>(state);
        m_Subsystems.m_PlayerManager = std::make_unique<PlayerManager>(state);
        // The top-ten list the game keeps: every record of the card is ordered into it.
        m_Subsystems.m_TopRecordsManager = std::make_unique<TopRecordsManager>();
        // Games are ordered into this list by their score.
        m_Subsystems.m_TopRecordsManager->AddList(std::make_unique<TopGameRecordsList>(
            "Top Ten Scores", &TopGameRecordsList::ByGameScore));
        GameDataIO cards(folder);
        // Every player card in the folder is read before the menu is shown.
        cards.LoadAllPlayerData(true);
        SwitchTo("MenuScreen");
        Pass(kMenuPasses);
        auto* menu = static_cast<ArcadeMenuScreen*>(GetScreenManager()->GetScreen("MenuScreen"));
        const bool cardShown = menu->GetCard() != nullptr;
        // Every other screen that shows the card or its records.
        for (const char* screen : {"MapScreen", "LabScreen", "ArtifactScreen", "MenuScreen"}) {
            SwitchTo(screen);
            Pass(kMenuPasses);
        }
        CreateGameOptionsForCurrentPlayer();
        SwitchTo("GameScreen");
        Pass(kGamePasses);
        auto* game = static_cast<ArcadeGameScreen*>(GetScreenManager()->GetScreen("GameScreen"));
        // level is null when the game screen has no logic or its logic has no level.
        const Level* level = game->GetGameLogic() ? game->GetGameLogic()->GetLevel() : nullptr;
        // Setting BB_FUZZ_VERBOSE to any value prints whether the card appeared and which level
        // loaded; cardShown is used only here.
        if (std::getenv("BB_FUZZ_VERBOSE"))
            std::fprintf(stderr, "card stage: card %s, level %s\n",
                         cardShown ? "shown" : "not shown",
                         level ? level->GetLevelName().c_str() : "none");
        SwitchTo("Elsewhere");
        Pass(1);
        MakoLuaState::LoadString(state, "GameOptions = nil");
        // The managers made for this run are destroyed in reverse order of their creation.
        m_Subsystems.m_TopRecordsManager.reset();
        m_Subsystems.m_PlayerManager.reset();
        m_Subsystems.m_GameRecordManager.reset();
    }

    // started and served become true on any pass that shows them and then stay true, while stuck
    // and state describe only the last pass. Zero passes return the defaults of LevelPlay.
    CardStage::LevelPlay PlayLevel(const std::string& name, int passes)
    {
        MakoSrand(1);
        LuaPlus::LuaState* state = GetGlobalLuaState();
        MakoLuaState::LoadString(state, "math.randomseed(1)");
        LuaPlus::LuaObject options = state->GetGlobals().CreateTable("GameOptions");
        options.SetString("gameType", "Levels");
        options.SetString("levelName", name);
        options.SetInteger("ballsLeft", 3);
        SwitchTo("GameScreen");
        auto* game = static_cast<ArcadeGameScreen*>(GetScreenManager()->GetScreen("GameScreen"));
        CardStage::LevelPlay play;
        for (int i = 0; i < passes; ++i) {
            // A left click on passes 10, 35, 60 and every 25th pass after that.
            if (i % 25 == 10)
                ClickLeft();
            Pass(1);
            ArcadeGameLogic* logic = game->GetGameLogic();
            const Level* level = logic ? logic->GetLevel() : nullptr;
            // The loaded level's name must equal the requested one, so any other level that loads
            // does not count.
            if (level && level->GetLevelName() == name)
                play.started = true;
            if (logic && logic->GetField().CountBallsInPlay() > 0)
                play.served = true;
            // A level with nothing left to break is over at once, served or not; one still
            // playing or waiting for its serve after all the passes stays on the field.
            play.stuck =
                logic && (logic->IsInState("Playing") || logic->IsInState("WaitForSpawn") ||
                          logic->IsInState("SpawnBall"));
            play.state = logic && logic->GetCurrentState() ? logic->GetStateName() : "";
        }
        SwitchTo("Elsewhere");
        Pass(1);
        MakoLuaState::LoadString(state, "GameOptions = nil");
        return play;
    }

    void ScanFolder(const std::string& folder)
    {
        WindowsDirectoryResourceScanner scanner(folder);
        ResourceInfoMap found = MakeResourceInfoMap();
        scanner.Scan(found);
        // Entries are added in sorted name order, whatever order the directory lists them in.
        // release hands each entry's pointer to AddInfo.
        std::vector<std::string> names;
        for (const auto& entry : found)
            names.push_back(entry.first);
        std::sort(names.begin(), names.end());
        for (const std::string& name : names)
            GetResourceManager()->AddInfo(name, found[name].release());
    }

private:
    // The left button pressed and released, as the main loop hands SDL's events on.
    void ClickLeft()
    {
        // Sent to the application's OnEvent directly, down then up, with no position set.
        for (std::uint8_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            OnEvent(event);
        }
    }

    // The pack's level files, run in name order as the splash screen runs them.
    void LoadLevels(const std::string& pack)
    {
        std::vector<std::string> names;
        // Only .lua files directly in Levels are used, run in file-name order after ClearLevels.
        for (const auto& entry : std::filesystem::directory_iterator(pack + "/Levels"))
            if (entry.path().extension() == ".lua")
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        LuaPlus::LuaState* state = GetGlobalLuaState();
        MakoLuaState::LoadString(state, "ClearLevels()");
        for (const std::string& name : names)
            MakoLuaState::DoResourceFile(state, name);
    }

    void SwitchTo(const std::string& screen)
    {
        GetScreenManager()->SwitchToScreen(screen);
        DispatchPosted();
    }

    // Every posted event goes to the application, as the main loop's event phase does.
    void DispatchPosted()
    {
        EventQueue& queue = GetPostedEventQueue();
        Event event;
        while (queue.Take(event)) {
            OnEvent(event);
            // Every event except a routed one has its data freed after OnEvent.
            if (event.type != MAKO_ROUTEDEVENT)
                EventQueue::ReleaseEventData(event);
        }
    }

    // One main-loop pass each, without drawing or sleeping.
    void Pass(int passes)
    {
        for (int i = 0; i < passes; ++i) {
            // A requested pause becomes a paused game at the start of the next pass: the requested
            // bit is cleared and the paused bit is set.
            if (m_Flags & APPFLAG_GAME_PAUSE_REQUESTED)
                m_Flags = (m_Flags & ~APPFLAG_GAME_PAUSE_REQUESTED) | APPFLAG_GAME_PAUSED;
            DispatchPosted();
            GetTimerManager()->Update();
            Tick();
            DeleteDeadActors();
        }
    }
};

CardStage::CardStage() = default;
CardStage::~CardStage() = default;

// tried makes the setup run only once: a missing pack gives null on every call, and the stage,
// once made, is never deleted. PrepareEngineOnce runs before StageApp is built, which needs the
// global Lua state and config.
CardStage* CardStage::Get()
{
    static bool tried = false;
    static CardStage* stage = nullptr;
    if (tried)
        return stage;
    tried = true;
    const std::string pack = PackFolder();
    if (pack.empty())
        return nullptr;
    PrepareEngineOnce();
    stage = new CardStage();
    stage->m_App = std::make_unique<StageApp>(pack);
    return stage;
}

void CardStage::Play(const std::string& folder)
{
    m_App->Play(folder);
}

CardStage::LevelPlay CardStage::PlayLevel(const std::string& name, int passes)
{
    return m_App->PlayLevel(name, passes);
}

void CardStage::ScanFolder(const std::string& folder)
{
    m_App->ScanFolder(folder);
}

std::string CardStage::Pack()
{
    // Pack repeats the check on every call, so its answer can differ from what Get saw.
    return PackFolder();
}

} // namespace fuzz
