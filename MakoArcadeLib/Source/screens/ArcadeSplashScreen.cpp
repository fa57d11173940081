/*
 * Runs the splash's pre-loading through two states. Loading starts a timer with the frame period;
 * each of its signals calls LoadStep, which first runs one level file per signal and then caches
 * up to five resources per signal, filling the gold bar over the black one. When LoadStep reports
 * the end, Loaded hides the bars and shows the start button. m_Progress and m_TotalProgress,
 * shared by BeginLoading, LoadStep and UpdateBar, measure the work in units. The loading timer is
 * killed when the start button shows, when Return skips to the menu and when the screen is
 * destroyed.
 */
#include "screens/ArcadeSplashScreen.h"

#include "core/AppHost.h"
#include "core/Config.h"
#include "core/Exception.h"
#include "core/FramePeriod.h"
#include "core/Log.h"
#include "core/State.h"
#include "core/TimerManager.h"
#include "core/Utility.h"
#include "field/Ball.h"
#include "logic/LevelManager.h"
#include "lua/LuaHeapBudget.h"
#include "lua/MakoLuaState.h"
#include "resources/ResourceManager.h"
#include "screens/ScreenManager.h"
#include "sound/DirectMusic.h"
#include "sound/Sound.h"

#include <SDL.h>

namespace {

// Sizes and margins are in pixels; a level file counts kUnitsPerLevelFile units against one per
// cached resource, and kUnitsPerPixel units make one pixel of bar.
const int kBarWidth = 250;
const int kBarHeight = 15;
const int kBarBottomMargin = 30;
const int kUnitsPerPixel = 6;
const int kUnitsPerLevelFile = 4;
const int kResourcesPerStep = 5;
const int kStartButtonFontSize = 28;
const int kStartButtonBottomMargin = 15;

void SwitchToScreenNamed(const std::string& name)
{
    if (ScreenManager* screens = ScreenManager::GetInstance())
        screens->SwitchToScreen(name);
}

TimerManager* SplashTimers()
{
    AppHost* host = GetAppHost();
    return host ? host->GetTimerManager() : nullptr;
}

} // namespace

namespace ArcadeSplashStates {

// Runs the level scripts, then caches resources, one step per timer signal.
class Loading : public State
{
public:
    explicit Loading(ArcadeSplashScreen* screen) : m_Screen(screen) {}
    const char* GetName() const override { return "Loading"; }
    void OnEnterState() override { m_Screen->BeginLoading(); }
    bool OnTimer(const Event& event) override
    {
        // Signals of other timers, and any signal while no loading timer exists, pass on
        // unconsumed.
        if (EventData1Int(event) != static_cast<std::intptr_t>(m_Screen->m_LoadingTimer) ||
            m_Screen->m_LoadingTimer == 0)
            return false;
        if (m_Screen->LoadStep())
            m_Screen->SetState("Loaded");
        return true;
    }
    bool OnKeyDown(const Event& event) override { return m_Screen->SkipToMenu(event); }

private:
    ArcadeSplashScreen* m_Screen;
};

// Offers the start button.
class Loaded : public State
{
public:
    explicit Loaded(ArcadeSplashScreen* screen) : m_Screen(screen) {}
    const char* GetName() const override { return "Loaded"; }
    void OnEnterState() override { m_Screen->ShowStart(); }

private:
    ArcadeSplashScreen* m_Screen;
};

} // namespace ArcadeSplashStates

ArcadeSplashScreen::ArcadeSplashScreen() : SplashScreen("SplashScreen", "bkgSplash.jpg")
{
    LogAtLevel(3, "ArcadeSplashScreen::ArcadeSplashScreen()\n");
    AddState(new ArcadeSplashStates::Loading(this));
    AddState(new ArcadeSplashStates::Loaded(this));
    // Both bars start at full width; BeginLoading resizes the black one to the whole job and
    // UpdateBar resizes the gold one to the progress.
    m_BlackBar = Actor::CreateColorRect(Palette::Black, 0, 0, kBarWidth, kBarHeight, 0, nullptr);
    AddChild(m_BlackBar, "");
    m_GoldBar = Actor::CreateColorRect(Palette::Gold, 0, 0, kBarWidth, kBarHeight, 0, nullptr);
    AddChild(m_GoldBar, "");
}

ArcadeSplashScreen::~ArcadeSplashScreen()
{
    KillLoadingTimer();
}

bool ArcadeSplashScreen::IsCurrent() const
{
    ScreenManager* screens = ScreenManager::GetInstance();
    return screens && screens->GetCurrentScreen() == this;
}

bool ArcadeSplashScreen::OnScreenChange(const Event& event)
{
    if (EventData1(event) == static_cast<Actor*>(this)) {
        AppHost* host = GetAppHost();
        Object* app = dynamic_cast<Object*>(host);
        // Pre-loading is the default; it is skipped only when the host is an Object whose
        // loadAllResources property is false.
        const bool preload = !app || app->RetrieveBoolProperty("loadAllResources");
        if (preload) {
            SetState("Loading");
        } else {
            // Without the pre-loading the level scripts still have to run before play.
            ClearLevels();
            for (const std::string& name : LevelManager::GetLevelFileNames())
                RunLevelFile(name);
            SetState("Loaded");
        }
    } else {
        // Entering Loaded also kills the loading timer, so another screen becoming current stops
        // the loading.
        SetState("Loaded");
    }
    return false;
}

bool ArcadeSplashScreen::OnButtonClick(const Event& event)
{
    const Object* button = static_cast<Object*>(EventData1(event));
    if (!button || button->GetName() != "StartButton")
        return false;
    SwitchToScreenNamed("MenuScreen");
    return true;
}

void ArcadeSplashScreen::BeginLoading()
{
    Log("Loading data...\n");
    m_LevelFiles = LevelManager::GetLevelFileNames();
    m_NextFile = 0;
    // The pack's data begins here: what the Lua heap holds before is the program's own.
    LuaHeapBudget::TakeAsProgramsOwn();
    ClearLevels();

    ResourceManager* resources = GetResourceManager();
    // With no resource manager nothing counts for caching; 120 resources and 10 level files give
    // 120 + 4 × 10 + 1 = 161 units.
    const int toCache = resources ? resources->StartCaching() : 0;
    m_ToCache = toCache;
    m_LoadingStart = SDL_GetTicks();
    m_TotalProgress = toCache + kUnitsPerLevelFile * static_cast<int>(m_LevelFiles.size()) + 1;

    // A timer left from an earlier loading is killed first, so that only one drives LoadStep.
    KillLoadingTimer();
    if (TimerManager* timers = SplashTimers())
        m_LoadingTimer = timers->CreateTimer(this, FRAME_PERIOD_MS, -1, TIMER_LIMITED_TO_FRAMERATE);
    m_Progress = 0;

    // The black bar spans the whole job: 161 units make it 161 / 6 = 26 pixels wide.
    m_BlackBar->SetSize(m_TotalProgress / kUnitsPerPixel, kBarHeight);
    // Centred horizontally, with its bottom 30 pixels above the screen's bottom; on an 800×600
    // screen at the origin, x = 400 − 13 = 387 and y = 600 − 30 − 15 = 555.
    const int x = GetX() + GetWidth() / 2 - m_BlackBar->GetWidth() / 2;
    const int y = GetY() + GetHeight() - kBarBottomMargin - kBarHeight;
    m_BlackBar->SetPosition(x, y);
    m_GoldBar->SetPosition(x, y);
    m_BlackBar->SetVisible(true, false);
    m_GoldBar->SetVisible(true, false);
    UpdateBar();

    PlayLoadingSong();
}

void ArcadeSplashScreen::PlayLoadingSong()
{
    if (DirectMusic* music = Sound::GetDirectMusic())
        music->PlayMidiLooped("Theme.mid", "Splash");
}

void ArcadeSplashScreen::EndLoading(bool shown)
{
    Ball::CreateBallImages();
    if (shown)
        Sound::PlaySound(kLoadedSound);
}

bool ArcadeSplashScreen::LoadStep()
{
    // The last unit belongs to the finishing signal: with 161 units, a step entered at 160 ends
    // the loading and raises progress to 161, so the gold bar reaches the black bar's width.
    if (m_Progress >= m_TotalProgress - 1) {
        EndLoading(IsCurrent());
        Log("Loading done: %d resources cached in %u ms\n", m_ToCache,
            static_cast<unsigned>(SDL_GetTicks() - m_LoadingStart));
        ++m_Progress;
        UpdateBar();
        KillLoadingTimer();
        return true;
    }
    // Level files come first, one per signal at four units each; caching starts once they have all
    // run.
    if (m_NextFile >= m_LevelFiles.size()) {
        ResourceManager* resources = GetResourceManager();
        for (int i = 0; i < kResourcesPerStep; ++i) {
            if (!resources || !resources->CacheNext()) {
                // Nothing is left to cache: the next signal finishes.
                m_Progress = m_TotalProgress - 1;
                break;
            }
            ++m_Progress;
        }
    } else {
        RunLevelFile(m_LevelFiles[m_NextFile++]);
        m_Progress += kUnitsPerLevelFile;
    }
    UpdateBar();
    return false;
}

bool ArcadeSplashScreen::SkipToMenu(const Event& event)
{
    // Return does nothing until every level file has run.
    if (m_NextFile < m_LevelFiles.size())
        return false;
    // Return pressed with only Alt held is left to other handlers.
    if (event.key.keysym.sym != SDLK_RETURN || IsOnlyAltDown(event.key.keysym.mod))
        return false;
    KillLoadingTimer();
    SwitchToScreenNamed("MenuScreen");
    return true;
}

void ArcadeSplashScreen::ClearLevels()
{
    // Levels assigned again must compile again: start from an empty table of levels.
    MakoLuaState::LoadString(GetGlobalLuaState(), "if ClearLevels then ClearLevels() end");
}

void ArcadeSplashScreen::RunLevelFile(const std::string& name)
{
    // A level that cannot be built is reported and skipped; the others load.
    LevelManager::RunLevelFile(GetGlobalLuaState(), name);
}

void ArcadeSplashScreen::ShowStart()
{
    KillLoadingTimer();
    // The button is created once; later entries to Loaded only place it again.
    if (!GetChild("StartButton", false)) {
        Config* config = Config::GetCurrent();
        CreateStartButton(config ? config->GetString("ButtonFont") : std::string(),
                          kStartButtonFontSize, 250, 395);
    }
    if (Actor* start = GetChild("StartButton", false))
        start->SetPosition(GetX() + GetWidth() / 2 - start->GetWidth() / 2,
                           GetY() + GetHeight() - kStartButtonBottomMargin - start->GetHeight());
    m_BlackBar->SetVisible(false, false);
    m_GoldBar->SetVisible(false, false);
}

void ArcadeSplashScreen::KillLoadingTimer()
{
    if (m_LoadingTimer == 0)
        return;
    // The id is cleared even without a timer manager, so the next call returns early.
    if (TimerManager* timers = SplashTimers())
        timers->KillTimer(m_LoadingTimer);
    m_LoadingTimer = 0;
}

void ArcadeSplashScreen::UpdateBar()
{
    // Integer division drops partial pixels: progress 11 draws 1 pixel.
    m_GoldBar->SetSize(m_Progress / kUnitsPerPixel, kBarHeight);
}
