/*
 * Sets up the arcade game on top of Application. The constructor fixes the product names, window
 * size, title and icon number. The overrides add default properties, command-line switches, a
 * source-folder resource scanner and the game's Lua scripts. InitGame makes the level manager,
 * reads every player's saved data, makes the screens, installs the save-notice teller and picks
 * the first screen, in that order; ShutdownGame saves and then releases. The icon number is only
 * recorded at construction and applied once the window exists. The file also orders game records
 * by score and offers ReloadLevels to scripts.
 */
#include "app/ArcadeApp.h"
#include "app/CommandLineOptions.h"
#include "app/SourceFolders.h"

#include "core/Config.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/ObjectBoundary.h"
#include "core/SaveNotice.h"
#include "display/Image.h"
#include "field/Ball.h"
#include "logic/LevelManager.h"
#include "lua/LuaFunctionList.h"
#include "lua/MakoLuaState.h"
#include "lua/ScriptValueReaders.h"
#include "players/GameDataIO.h"
#include "players/TopRecordsList.h"
#include "resources/ResourceManager.h"
#include "resources/WindowsDirectoryResourceScanner.h"
#include "scene/Actor.h"
#include "screens/ArcadeArtifactScreen.h"
#include "screens/ArcadeGameScreen.h"
#include "screens/ArcadeLabScreen.h"
#include "screens/ArcadeMapScreen.h"
#include "screens/ArcadeMenuScreen.h"
#include "screens/ArcadeSplashScreen.h"
#include "screens/ArcadeTestScreen.h"
#include "screens/GameStart.h"
#include "screens/GameTips.h"
#include "screens/MenuScreen.h"
#include "screens/OptionsDialog.h"
#include "screens/ScreenManager.h"
#include "sound/Sound.h"

#include <SDL.h>

#include <memory>

namespace {

// The program resources that can become the window's icon, by resource number.
struct IconResource
{
    int id;
    const char* name;
};
// One entry only. NewIconImage looks numbers up here, so a number that is not listed gives no icon
// and a logged reason.
const IconResource kIconResources[] = {{101, "AppIcon.png"}};

// The options page the menu screens open.
Dialog* NewOptionsDialog()
{
    // Installed as the menu screens' factory in the constructor, so each call makes a new dialog.
    return new OptionsDialog();
}

} // namespace

// Besides naming the product, this only records the icon number, because the window does not exist
// yet; OnWindowCreated applies the icon later.
ArcadeApp::ArcadeApp() : Application("bumperlux", "bumperlux", AppCodeFromString("BLUX"), 640, 480)
{
    SetIconFromResource(kIconResourceId);
    GetDisplay().SetWindowTitle("Bumperlux");
    m_SiteConfigFile = "site.cfg";
    MenuScreen::SetOptionsDialogFactory(&NewOptionsDialog);
}

ArcadeApp::~ArcadeApp()
{
    // The teller installed in InitGame captures this application, so it is cleared before the
    // object goes.
    SaveNotice::SetTeller(nullptr);
}

void ArcadeApp::SetDefaultProperties()
{
    // The base's defaults come first, then the game's three switches, all set to true. The
    // --skipletter, --skipdrop and --noprecache handlers below turn them back to false.
    Application::SetDefaultProperties();
    ApplyBoolProperty("enableBrickDropAnimation", true);
    ApplyBoolProperty("enableStartLevelDialog", true);
    ApplyBoolProperty("loadAllResources", true);
}

void ArcadeApp::AddCommandLineOptions(CommandLineOptions& options)
{
    Application::AddCommandLineOptions(options);
    // The first screen is read where it is chosen (SwitchToFirstScreen).
    options.Add({"--menuscreen", "", "first screen", "start on the main menu"});
    options.Add({"--mapscreen", "", "first screen", "start on the map"});
    options.Add({"--gamescreen", "", "first screen", "start playing the selected level"});
    options.Add({"--testscreen", "", "first screen", "start on the developer test screen"});
    // The four first-screen switches share one group, and the group carries this text for the case
    // where two of them are given together.
    options.SetGroupConflictText("first screen",
                                 "Two first screens were given on the command line.");
    // Builds a handler that turns one bool property off. The handler keeps the pointer it is
    // given, so it is only called with string literals, which live for the whole program.
    auto off = [this](const char* property) {
        return [this, property](const std::string&) { ApplyBoolProperty(property, false); };
    };
    options.Add(
        {"--skipletter", "", "", "no letter before a level", off("enableStartLevelDialog")});
    options.Add({"--skipdrop", "", "", "no brick drop when a level starts",
                 off("enableBrickDropAnimation")});
    options.Add(
        {"--noprecache", "", "", "no preloading on the splash screen", off("loadAllResources")});
    // Balls make their trail and motion-blur emitters but never start them.
    options.Add({"--lowFX", "", "", "no ball trails or blur",
                 [](const std::string&) { Ball::SetLowEffects(true); }});
}

void ArcadeApp::AddResourceScanners()
{
    // Unless the program's own resources are asked for, a scanner for the source folder under the
    // found root is added before the base adds its scanners.
    if (!RetrieveBoolProperty("useExeResources"))
        GetResourceManager()->AddScanner(new WindowsDirectoryResourceScanner(
            SourceFolders::FindRoot() + "MakoArcadeLib/Source/"));
    Application::AddResourceScanners();
}

const std::vector<std::string>& ArcadeApp::GetScriptNames()
{
    // Built once on the first call and kept for the program's life, so the returned reference
    // stays valid.
    static const std::vector<std::string> names = {"ArcadeColors.lua",
                                                   "Wall.lua",
                                                   "Ball.lua",
                                                   "ArcadeAnimations.lua",
                                                   "ArcadeDialogs.lua",
                                                   "ArcadeLabScreen.lua",
                                                   "ArcadeMapScreen.lua",
                                                   "ArcadeMenuScreen.lua",
                                                   "ArcadeGameLogic.lua",
                                                   "ArcadeArtifactScreen.lua",
                                                   "Artefact.lua",
                                                   "Brick.lua",
                                                   "ComboMeter.lua",
                                                   "DropTarget.lua",
                                                   "Explosion.lua",
                                                   "Fonts.lua",
                                                   "Goober.lua",
                                                   "HitMeter.lua",
                                                   "LaserBeam.lua",
                                                   "LevelCompiler.lua",
                                                   "Level.lua",
                                                   "MiscTemplates.lua",
                                                   "Paddle.lua",
                                                   "Particles.lua",
                                                   "PowerMeter.lua",
                                                   "Powerups.lua",
                                                   "ResourceBricks.lua",
                                                   "Shield.lua",
                                                   "Spawner.lua",
                                                   "StartupHelperFunctions.lua",
                                                   "TemporaryLevelResources.lua"};
    return names;
}

void ArcadeApp::LoadScripts()
{
    Application::LoadScripts();
    // The base's scripts run first, then each game script in list order into m_LuaState; a script
    // can use the globals of any script before it.
    for (const std::string& name : GetScriptNames())
        MakoLuaState::DoResourceFile(m_LuaState, name);
}

void ArcadeApp::InitGame()
{
    LogAtLevel(3, "ArcadeApp::InitGame *****************\n");
    Application::InitGame();

    LogAtLevel(3, "ArcadeApp::InitDirectMusic *****************\n");
    // Music is set up only when sound is active, and the enableMusic property is passed along.
    if (Sound::IsActive())
        Sound::InitDirectMusic(RetrieveBoolProperty("enableMusic"));

    // Its making runs the script function SetupLevel.
    m_LevelManager = std::make_unique<LevelManager>();

    // The cards are read once, before the screens are made, so that the screens and the
    // top-ten lists they show start from every card's players and records.
    LogAtLevel(3, "ArcadeApp::LoadAllPlayerData *****************\n");
    // Skipped when there is no GameDataIO instance.
    if (GameDataIO* io = GameDataIO::GetInstance())
        io->LoadAllPlayerData(false);

    LogAtLevel(3, "ArcadeApp::AddScreens *****************\n");
    AddScreens();
    // A save another copy made first is told in a letter on the shown screen.
    SaveNotice::SetTeller([this](const std::string& text) {
        // The current screen is read each time a notice comes, not at install time, so the letter
        // goes to whatever screen is shown at that moment.
        return ShowNoticeLetter(GetScreenManager()->GetCurrentScreen(), text);
    });

    // Comes last because a screen must be added before it can be switched to.
    SwitchToFirstScreen();
}

void ArcadeApp::AddScreens()
{
    // The unique_ptr gives up ownership here, so the screens outlive the temporary vector once the
    // screen manager has them.
    for (std::unique_ptr<Screen>& screen : MakeScreens())
        GetScreenManager()->AddScreen(screen.release());
}

std::vector<std::unique_ptr<Screen>> ArcadeApp::MakeScreens()
{
    std::vector<std::unique_ptr<Screen>> screens;
    LogAtLevel(3, "ArcadeApp::Add ArcadeSplashScreen *****************\n");
    // AddScreen receives the screens in this order, splash first.
    screens.push_back(std::make_unique<ArcadeSplashScreen>());
    LogAtLevel(3, "ArcadeApp::Add ArcadeMenuScreen *****************\n");
    screens.push_back(std::make_unique<ArcadeMenuScreen>());
    LogAtLevel(3, "ArcadeApp::Add ArcadeGameScreen *****************\n");
    screens.push_back(std::make_unique<ArcadeGameScreen>());
    screens.push_back(std::make_unique<ArcadeMapScreen>());
    screens.push_back(std::make_unique<ArcadeArtifactScreen>());
    screens.push_back(std::make_unique<ArcadeTestScreen>());
    screens.push_back(std::make_unique<ArcadeLabScreen>());
    return screens;
}

void ArcadeApp::SwitchToFirstScreen()
{
    // The switches are tested in this order, so if two are given the earlier one here wins. Every
    // branch except the splash loads the level scripts. The game screen loads them before its
    // options are made; the other branches load them after switching.
    if (HasCommandLineArg("--testscreen")) {
        GetScreenManager()->SwitchToScreen("TestScreen");
        LoadLevelScripts();
    } else if (HasCommandLineArg("--menuscreen")) {
        GetScreenManager()->SwitchToScreen("MenuScreen");
        LoadLevelScripts();
    } else if (HasCommandLineArg("--mapscreen")) {
        GetScreenManager()->SwitchToScreen("MapScreen");
        LoadLevelScripts();
    } else if (HasCommandLineArg("--gamescreen")) {
        LoadLevelScripts();
        // The first current player's selection of its current game mode, 3 balls.
        LuaPlus::LuaObject gameOptionsTable = CreateGameOptionsForCurrentPlayer();
        // The options must be a table; anything else reaches FailCheck before the game screen is
        // switched to.
        if (!gameOptionsTable.IsTable())
            FailCheck(__FILE__, __LINE__, "ArcadeApp::InitGame", "gameOptionsTable.IsTable()");
        GetScreenManager()->SwitchToScreen("GameScreen");
    } else {
        // On the splash path the level scripts are not loaded here.
        GetScreenManager()->SwitchToScreen("SplashScreen");
    }
}

void ArcadeApp::ShutdownGame()
{
    // Player data is saved while the level manager still exists; then the manager and the ball
    // images are released.
    SavePlayerData();
    m_LevelManager.reset();
    Ball::FreeBallImages();
}

void ArcadeApp::Draw()
{
    // Adds nothing to the base's drawing.
    Application::Draw();
}

void ArcadeApp::LoadLevelScripts()
{
    LuaPlus::LuaObject fromPackage;
    // Only a boolean true skips the load; a missing property or a value of any other type loads
    // the level files. The ClearLevels call is guarded in Lua, so it does nothing when the scripts
    // define no such function.
    RetrieveProperty(fromPackage, "loadLevelsFromFunFile");
    if (fromPackage.IsBoolean() && fromPackage.GetBoolean())
        return;
    // Levels assigned again must compile again: start from an empty table of levels.
    MakoLuaState::LoadString(m_LuaState, "if ClearLevels then ClearLevels() end");
    // A level file that does not compile or run is reported and skipped; the others load.
    for (const std::string& name : LevelManager::GetLevelFileNames())
        LevelManager::RunLevelFile(m_LuaState, name);
}

// ---- Window icon --------------------------------------------------------------------------

void ArcadeApp::SetIconFromResource(int resourceId)
{
    // Only records the number for ApplyWindowIcon; 0 means no icon is applied.
    m_IconResourceId = resourceId;
}

void ArcadeApp::OnWindowCreated()
{
    Application::OnWindowCreated();
    // The icon is applied after the base has done its own window setup.
    ApplyWindowIcon();
}

std::unique_ptr<Image> ArcadeApp::NewIconImage(int resourceId, std::string& reason)
{
    const char* name = nullptr;
    // If several entries match, the last one wins; if none matches, name stays null.
    for (const IconResource& icon : kIconResources)
        if (icon.id == resourceId)
            name = icon.name;
    std::unique_ptr<Image> image;
    // There are three outcomes: an unknown number, a resource the resource manager cannot find, or
    // the image made inside ObjectBoundary::Contain, which is given reason to fill. Each failure
    // leaves image null.
    if (!name)
        reason = "the program has no icon resource of that number";
    else if (!::GetResourceManager() || !::GetResourceManager()->FindInfo(name, true))
        reason = std::string("the resource \"") + name + "\" is missing";
    else
        ObjectBoundary::Contain([&] { image.reset(Actor::NewImageFromResource(name)); }, &reason);
    return image;
}

void ArcadeApp::ApplyWindowIcon()
{
    // Returns quietly, with nothing logged, before a number is chosen, before SDL's video part is
    // initialised, or when there is no resource manager.
    if (m_IconResourceId == 0 || !SDL_WasInit(SDL_INIT_VIDEO) || !GetResourceManager())
        return;
    std::string reason;
    if (std::unique_ptr<Image> image = NewIconImage(m_IconResourceId, reason)) {
        // The image's surface is handed to SDL with a null mask.
        SDL_WM_SetIcon(image->GetSDLSurface(), nullptr);
        return;
    }
    // A window without its icon is only worth a warning.
    Log("WARNING: Coult not load application's icon; iconResourceNumber = %d; reason = %s\n",
        m_IconResourceId, reason.c_str());
}

// ---- Scores and scripts -------------------------------------------------------------------

namespace {

// A record's score as the arcade orders it: a number, or what a function the game's scripts
// kept there gives; a record without either (or whose function fails) has none.
bool ArcadeScore(const LuaPlus::LuaObject& record, double* score)
{
    // A record that is not a table gets an empty object here, which is not a function, so it falls
    // through to the plain score reader.
    const LuaPlus::LuaObject value = record.IsTable() ? record["gameScore"] : LuaPlus::LuaObject();
    if (!value.IsFunction())
        return TopGameRecordsList::GameScore(record, score);
    // A function's result is read as an integer inside the guard; a call that fails leaves the
    // record counted as having no score.
    return ObjectBoundary::Guard("A game record", "it counts as having no score",
                                 [&] { *score = ReadIntegerFromObject(value); });
}

} // namespace

// TopGameRecordsList::ByScore does the ordering; ArcadeScore only supplies how each record's score
// is read.
bool CompareGameScores(const LuaPlus::LuaObject& a, const LuaPlus::LuaObject& b)
{
    // A record without a score counts as none and comes after every scored one.
    return TopGameRecordsList::ByScore(a, b, &ArcadeScore);
}

// ReloadLevels(): runs the level scripts again.
MAKO_LUA_FUNCTION(ReloadLevels)
{
    (void)L;
    // Returns no values to Lua. When the running application is not an ArcadeApp, nothing is
    // reloaded.
    if (ArcadeApp* app = dynamic_cast<ArcadeApp*>(GetApp()))
        app->LoadLevelScripts();
    return 0;
}
