// The application's subsystems: starting and stopping the configuration, resources,
// shell, timers, SDL, sound, and the player and score managers.
#include "app/ApplicationSubsystems.h"

#include "core/AtomicFile.h"
#include "core/Config.h"
#include "core/CrashReporting.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/MemoryBudget.h"
#include "core/SaveNotice.h"
#include "core/Shell.h"
#include "core/TimerManager.h"
#include "players/GameDataIO.h"
#include "players/GameRecordManager.h"
#include "players/HighScoreManager.h"
#include "players/PlayerManager.h"
#include "players/TopRecordsList.h"
#include "players/TopRecordsManager.h"
#include "resources/ResourceManager.h"
#include "sound/Sound.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cctype>

namespace {

// Logs one step of the shut-down, then deletes what the member owns.
template <typename T> void LoggedDelete(std::unique_ptr<T>& member, const char* line)
{
    LogAtLevel(3, "%s", line);
    member.reset();
}

} // namespace

ApplicationSubsystems::ApplicationSubsystems() = default;

ApplicationSubsystems::~ApplicationSubsystems() = default;

void ApplicationSubsystems::InitConfig(LuaPlus::LuaState* state)
{
    m_Config = std::make_unique<Config>(state);
}

void ApplicationSubsystems::InitShell(LuaPlus::LuaState* state, int consoleFd)
{
    m_Shell = std::make_unique<Shell>(state, consoleFd);
}

void ApplicationSubsystems::ApplyMemoryBudget()
{
    // What the game holds decoded stays within the configuration's budget.
    const LuaPlus::LuaObject budget = m_Config->GetObject("memory_budget_mb");
    MemoryBudget::SetLimitFromSetting("memory_budget_mb",
                                      budget.IsNumber() ? budget.GetNumber() : 0, !budget.IsNil());
    // What the game makes for itself (the screen's layers, texts) is set aside from it.
    MemoryBudget::Reserve(MemoryBudget::kProgramReserveMegabytes * MemoryBudget::kMegabyte);
    Log("The budget for what the game holds decoded: %lld MB\n",
        MemoryBudget::GetLimit() / MemoryBudget::kMegabyte);
}

void ApplicationSubsystems::InitSDL()
{
    // No SDL timer subsystem: its thread wakes every millisecond for callbacks the engine
    // never sets; SDL_GetTicks and SDL_Delay work without it.
    if (SDL_Init(SDL_INIT_NOPARACHUTE) != 0)
        MAKO_THROW(Exception, "Couldn't initialize SDL");
    m_StartedSDL = true;
    if (TTF_Init() == -1)
        MAKO_THROW(Exception, "Couldn't initialize SDL_ttf");
    m_StartedTTF = true;
}

void ApplicationSubsystems::InitTimers(EventReceiver* target)
{
    m_TimerManager = std::make_unique<TimerManager>(target);
}

void ApplicationSubsystems::InitSound(bool enableSound)
{
    m_StartedSound = true;
    Sound::Init(enableSound);
}

void ApplicationSubsystems::PauseSound()
{
    Sound::PauseApp();
}

void ApplicationSubsystems::ResumeSound()
{
    Sound::ResumeApp();
}

void ApplicationSubsystems::InitPlayerManagers(LuaPlus::LuaState* state,
                                               const std::string& cardsFolder,
                                               const std::string& supportFolder,
                                               const std::string& configFile)
{
    m_GameRecordManager = std::make_unique<GameRecordManager>(state);
    m_HighScoreManager = std::make_unique<HighScoreManager>(state);
    m_PlayerManager = std::make_unique<PlayerManager>(state);
    m_TopRecordsManager = std::make_unique<TopRecordsManager>();
    m_TopRecordsManager->AddList(
        std::make_unique<TopGameRecordsList>("Top Ten Scores", &TopGameRecordsList::ByGameScore));
    m_GameDataIO = std::make_unique<GameDataIO>(cardsFolder);
    // What the last run could not save and could not tell is shown first. Its notices are
    // kept beside the cards, or beside the configuration or the support files when they
    // cannot be written there (the cards' disk full, their turn held by another program).
    std::vector<std::string> spare = {supportFolder};
    if (!configFile.empty())
        spare.insert(spare.begin(), FolderOf(configFile) + "/");
    SaveNotice::TakeKept(cardsFolder, spare);
    // A report the last run's crash could not finish is told as a letter too.
    for (std::string report : GetUnfinishedCrashReports()) {
        report[0] = char(std::toupper(static_cast<unsigned char>(report[0])));
        SaveNotice::Tell(report + ".");
    }
}

void ApplicationSubsystems::HoldSavesWhenRefused(const std::string& reason)
{
    if (reason.empty())
        return;
    if (m_Config)
        m_Config->HoldEveryFile(reason);
    if (m_GameDataIO)
        m_GameDataIO->HoldEveryFile(reason);
    SaveNotice::HoldKept(reason);
}

bool ApplicationSubsystems::HasPlayerData() const
{
    return m_GameDataIO && m_PlayerManager;
}

void ApplicationSubsystems::SavePlayerData()
{
    if (HasPlayerData())
        m_GameDataIO->SaveAllPlayerData();
}

void ApplicationSubsystems::DestroyGameDataIO()
{
    LoggedDelete(m_GameDataIO, "~Application - SAFE_DELETE(m_GameDataIO)\n");
}

void ApplicationSubsystems::DestroyResourceManager()
{
    LoggedDelete(m_ResourceManager, "~Application - SAFE_DELETE(m_ResourceManager)\n");
}

void ApplicationSubsystems::QuitSDL()
{
    // The steps are logged whether or not they stop anything.
    LogAtLevel(3, "~Application - TTF_Quit\n");
    if (m_StartedTTF && TTF_WasInit())
        TTF_Quit();
    LogAtLevel(3, "~Application - SDL_Quit\n");
    if (m_StartedSDL)
        SDL_Quit();
}

void ApplicationSubsystems::DestroyTimerManager()
{
    LoggedDelete(m_TimerManager, "~Application - SAFE_DELETE(m_TimerManager)\n");
}

void ApplicationSubsystems::QuitSound()
{
    LogAtLevel(3, "~Application - Sound::Quit()\n");
    if (m_StartedSound)
        Sound::Quit();
}

void ApplicationSubsystems::DestroyConfig()
{
    LoggedDelete(m_Config, "~Application - SAFE_DELETE(m_Config)\n");
}

void ApplicationSubsystems::DestroyShell()
{
    LoggedDelete(m_Shell, "~Application - SAFE_DELETE(m_Shell)\n");
}

void ApplicationSubsystems::DestroyPlayerManagers()
{
    LoggedDelete(m_HighScoreManager, "~Application - SAFE_DELETE(m_HighScoreManager)\n");
    LoggedDelete(m_GameRecordManager, "~Application - SAFE_DELETE(m_GameRecordManager)\n");
    LoggedDelete(m_PlayerManager, "~Application - SAFE_DELETE(m_PlayerManager)\n");
    LoggedDelete(m_TopRecordsManager, "~Application - SAFE_DELETE(m_TopRecordsManager)\n");
}
