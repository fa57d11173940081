#pragma once
// The game's application: the product's names, code and screen size, its start-up
// properties and command-line switches, its resource folders and scripts, and the game's
// own start (the first screen) and end.
#include "app/Application.h"
#include "luaplus/LuaPlus.h"

#include <memory>
#include <string>
#include <vector>

class Image;
class LevelManager;
class Screen;

class ArcadeApp : public Application
{
public:
    ArcadeApp();
    ~ArcadeApp() override;

    void InitGame() override;
    void ShutdownGame() override;
    void SetDefaultProperties() override;
    void AddCommandLineOptions(CommandLineOptions& options) override;
    void AddResourceScanners() override;
    void LoadScripts() override;
    void Draw() override;
    // The window's caption as the base sets it, then the program's icon.
    void OnWindowCreated() override;

    // Runs every script of the package folder "Levels" (names ending in ".lua", in
    // listing order: LevelManager::GetLevelFileNames) into an emptied Levels table, unless the
    // property loadLevelsFromFunFile is true. A file that fails is logged and skipped.
    void LoadLevelScripts();

    // The game's own scripts, in the order they are run (later ones rely on globals of
    // earlier ones).
    static const std::vector<std::string>& GetScriptNames();

    // The game's screens, made as its start makes them (the splash first), each holding its
    // pictures from now on: the game keeps them all for its session, so they are part of what
    // it holds while a level plays (the level check holds them for that).
    static std::vector<std::unique_ptr<Screen>> MakeScreens();
    // The game's own icon resource, which its window shows.
    static constexpr int kIconResourceId = 101;
    // The picture of the icon resource of that number, as the window is made; null, with
    // reason set, when it cannot be had. The resource manager keeps the picture cached after
    // the image goes, as it keeps every picture it loaded.
    static std::unique_ptr<Image> NewIconImage(int resourceId, std::string& reason);

protected:
    // Chooses the program resource that becomes the window's icon. The icon is taken when
    // the window is made (the resources are known only after start-up has scanned them);
    // an icon that cannot be had is logged as a warning and the window keeps SDL's own.
    void SetIconFromResource(int resourceId);
    void ApplyWindowIcon();

private:
    // The first screen: the switch given on the command line, else the splash screen.
    void SwitchToFirstScreen();
    void AddScreens();

    int m_IconResourceId = 0;

protected:
    // Lives from InitGame (after the music) to ShutdownGame.
    std::unique_ptr<LevelManager> m_LevelManager;
};

// Orders game records by score: true when a's gameScore (read as an integer from the
// record's table) is greater than b's. A record without a score counts as none and comes
// after every scored one; never raises.
bool CompareGameScores(const LuaPlus::LuaObject& a, const LuaPlus::LuaObject& b);
