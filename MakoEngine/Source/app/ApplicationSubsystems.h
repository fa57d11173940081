#pragma once
// The application's subsystems: the configuration, the resource manager, the console
// shell, the timers, SDL and SDL_ttf, the sound system (effects and music), and the player
// and score managers with the object that loads and saves the cards. Each is started at
// its step of engine start-up (the application keeps the order) and stopped at its step
// of the application's destructor, each step logged as the destructor names it; a
// subsystem never started is skipped, so the application may go at any point of its
// start.
//
// One per application, made with it. The managers are owned here; a harness may install
// its own before it runs passes, or let one go before the application does.
#include <memory>
#include <string>
#include <vector>

class Config;
class EventReceiver;
class GameDataIO;
class GameRecordManager;
class HighScoreManager;
class PlayerManager;
class ResourceManager;
class Shell;
class TimerManager;
class TopRecordsManager;

namespace LuaPlus {
class LuaState;
}

class ApplicationSubsystems
{
public:
    ApplicationSubsystems();
    ~ApplicationSubsystems();
    ApplicationSubsystems(const ApplicationSubsystems&) = delete;
    ApplicationSubsystems& operator=(const ApplicationSubsystems&) = delete;

    void InitConfig(LuaPlus::LuaState* state);
    // The console shell reading Lua lines from consoleFd (-1: none).
    void InitShell(LuaPlus::LuaState* state, int consoleFd);
    // The budget of what the game holds decoded, from the configuration's memory_budget_mb,
    // less what the program reserves for itself.
    void ApplyMemoryBudget();
    // SDL (without its timer thread) and SDL_ttf; either failing is an Exception.
    void InitSDL();
    // Timers made without a target signal `target`.
    void InitTimers(EventReceiver* target);
    void InitSound(bool enableSound);
    void PauseSound();
    void ResumeSound();
    // The record manager first (the others observe it), the high scores, the players, the
    // top-record lists, then the object that loads and saves the cards (in cardsFolder).
    // What the last run could not save or finish telling is taken up to be told.
    void InitPlayerManagers(LuaPlus::LuaState* state, const std::string& cardsFolder,
                            const std::string& supportFolder, const std::string& configFile);
    // Holds the configuration and every card for the reason given ("" holds nothing).
    void HoldSavesWhenRefused(const std::string& reason);
    // Whether there are cards to save, and their save (a card that cannot be written is
    // logged).
    bool HasPlayerData() const;
    void SavePlayerData();

    // The application destructor's steps, each logged as it names it.
    void DestroyGameDataIO();
    void DestroyResourceManager();
    // Stops SDL_ttf and SDL when InitSDL started them.
    void QuitSDL();
    void DestroyTimerManager();
    // Stops the sound system when InitSound started it.
    void QuitSound();
    void DestroyConfig();
    void DestroyShell();
    void DestroyPlayerManagers();

    std::unique_ptr<Config> m_Config;
    std::unique_ptr<ResourceManager> m_ResourceManager;
    std::unique_ptr<Shell> m_Shell;
    std::unique_ptr<TimerManager> m_TimerManager;
    std::unique_ptr<GameRecordManager> m_GameRecordManager;
    std::unique_ptr<HighScoreManager> m_HighScoreManager;
    std::unique_ptr<PlayerManager> m_PlayerManager;
    std::unique_ptr<TopRecordsManager> m_TopRecordsManager;
    std::unique_ptr<GameDataIO> m_GameDataIO;

private:
    // What InitSDL and InitSound started, and so what the destructor's steps stop: an
    // application made without them (a test's) leaves SDL, SDL_ttf and the sound system to
    // whoever started them.
    bool m_StartedSDL = false;
    bool m_StartedTTF = false;
    bool m_StartedSound = false;
};
