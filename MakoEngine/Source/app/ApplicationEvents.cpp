// The application's side of event handling: the order an event travels (routed events,
// the frame-rate display, the application's own handlers, then the screens), focus, keys,
// the shortcut and debug keys, quit, configuration and timer events, screenshots and the
// script functions that switch the statistics displays.
#include "app/Application.h"

#include "core/Config.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/TimerManager.h"
#include "core/Utility.h"
#include "lua/LuaFunctionList.h"
#include "lua/MakoLuaState.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

// Handlers are tried in a fixed order and the first that returns true ends the event: routed
// events go straight to their receiver, then the overlays, then the application's own routing,
// then the screens.
bool Application::OnEvent(const Event& event)
{
    // While the application is paused, every SDL event type numbered from SDL_KEYDOWN to
    // SDL_JOYAXISMOTION is reported as handled, so no player input reaches the game.
    if (m_AppPaused && event.type >= SDL_KEYDOWN && event.type <= SDL_JOYAXISMOTION)
        return true;
    if (event.type == MAKO_ROUTEDEVENT) {
        EventReceiver* dest = static_cast<EventReceiver*>(event.user.data1);
        const Event* realEvent = static_cast<const Event*>(event.user.data2);
        if (dest == 0) {
            EventQueue::ReleaseEventData(event); // the wrapped event dies with the check
            MAKO_ASSERT(dest != 0);
        }
        MAKO_ASSERT(realEvent != 0);
        return EventQueue::DeliverRouted(event); // delivers, then releases the real event
    }
    // This step also turns SDL_ACTIVEEVENT into the window procedure's minimise and activation
    // flags, even when the frame-rate read-out then consumes nothing.
    if (m_Display.OfferToOverlays(event))
        return true;
    if (RouteEvent(event))
        return true;
    return m_Screens.OfferEvent(event);
}

bool Application::OnActiveEvent(const Event& event)
{
    LogAtLevel(3, "Application::OnActiveEvent, gain=%d, state=%d\n", event.active.gain,
               event.active.state);
    // Under X11 focus comes and goes with input focus rather than with iconifying, so
    // regaining either the application or the input focus resumes the game.
    bool regains =
        event.active.gain == 1 && (event.active.state & (SDL_APPACTIVE | SDL_APPINPUTFOCUS)) != 0;
    // Gaining either focus bit resumes the game. Losing only SDL_APPACTIVE (gain 0, state
    // SDL_APPACTIVE) takes neither branch, so iconifying alone does not pause. The event is never
    // consumed, so it still travels on.
    if (regains) {
        LogAtLevel(3, "Application::OnActiveEvent, FOCUS GAIN, calling DoPauseApp(false)\n");
        DoPauseApp(false);
        m_Display.NoteActivation();
    } else if ((event.active.state & SDL_APPINPUTFOCUS) && event.active.gain == 0) {
        LogAtLevel(3, "Application::OnActiveEvent, FOCUS LOST, calling DoPauseApp(true)\n");
        DoPauseApp(true);
    }
    return false;
}

bool Application::OnKeyDown(const Event& event)
{
    SDLKey key = event.key.keysym.sym;
    TimerManager* timers = GetTimerManager();
    // Only the first Alt press starts the timer, because m_ShortcutTimer is non-zero until the
    // timer fires or Alt is released. The configured ShortcutKeyTimeout is truncated to an int.
    if ((key == SDLK_LALT || key == SDLK_RALT) && m_ShortcutTimer == 0 && timers && GetConfig()) {
        int timeout = static_cast<int>(GetConfig()->Retrieve("ShortcutKeyTimeout").ToDouble());
        m_ShortcutTimer = timers->CreateTimer(this, timeout, 1, TIMER_REAL_TIME);
    }
    // Num Lock and Caps Lock are masked out so they do not break the exact match. Any other extra
    // modifier does break it: Left Alt with Shift held fails both tests.
    unsigned mods = event.key.keysym.mod & ~(KMOD_NUM | KMOD_CAPS);
    if (mods == KMOD_LALT || mods == KMOD_RALT) {
        if (key == SDLK_F4 || key == SDLK_RETURN) {
            // In full screen with no dialog shown, Alt+F4 and Alt+Return are left unhandled, so
            // they pass on to the routed handlers and the screens.
            if (m_Display.IsFullScreen() && !m_Screens.IsDialogVisible())
                return false;
            // A screen that switches the display itself gets Alt+Return instead of the
            // application.
            if (key == SDLK_RETURN && m_Screens.HandlesDisplayToggle())
                return false;
            if (key == SDLK_F4)
                Quit();
            else
                m_Display.RequestToggle();
            return true;
        }
    }
    if ((mods == KMOD_LCTRL || mods == KMOD_RCTRL) && HandleCtrlShortcut(key))
        return true;
    if (key == SDLK_F10) {
        Quit();
        return true;
    }
    return false;
}

// Returns whether the key is consumed. Ctrl+3, 7, 8 and 9 act but return false, so the key still
// reaches later handlers.
bool Application::HandleCtrlShortcut(SDLKey key)
{
    switch (key) {
    case SDLK_0:
        Log("WM_USER: wParam=0x%08x, lParam=0x%08x\n", 0u, 0u);
        return true;
    case SDLK_1:
        MakoLuaState::LoadString(m_LuaState, "ShowFPS()");
        return true;
    case SDLK_2:
        MakoLuaState::LoadString(m_LuaState, "CapFramerate()");
        return true;
    case SDLK_3: {
        LuaPlus::LuaObject report = m_LuaState->GetGlobal("LogResourceUsage");
        if (report.IsFunction())
            report.Call();
        return false;
    }
    case SDLK_4:
        MakoLuaState::LoadString(m_LuaState, "ShowVideoMemoryUsage()");
        return true;
    case SDLK_5:
        // The log level stays within 0 to 4: Ctrl+5 does nothing at 0, and Ctrl+6 does nothing at
        // 4.
        if (GetLogLevel() > 0) {
            Log("Decrementing Log Level from %d to %d\n", GetLogLevel(), GetLogLevel() - 1);
            SetLogLevel(GetLogLevel() - 1);
        }
        return true;
    case SDLK_6:
        if (GetLogLevel() < 4) {
            Log("Incrementing Log Level from %d to %d\n", GetLogLevel(), GetLogLevel() + 1);
            SetLogLevel(GetLogLevel() + 1);
        }
        return true;
    case SDLK_7:
        // The message names the new state, so it prints OFF while acceleration is currently on.
        Log("Manually setting HW acceleration to: %s\n", IsHWAccelEnabled() ? "OFF" : "ON");
        SetHWAccelEnabled(!IsHWAccelEnabled());
        return false;
    case SDLK_8:
        m_LogTickInfo = !m_LogTickInfo;
        Log("Tick logging set to: %s\n", m_LogTickInfo ? "TRUE" : "FALSE");
        return false;
    case SDLK_9:
        if (HasCommandLineArg("--debug"))
            m_FrameStepping = !m_FrameStepping;
        return false;
    case SDLK_BACKQUOTE:
        return true;
    case SDLK_p:
        // The screenshot is taken at the end of the current frame, after the read-outs are drawn.
        m_Display.RequestScreenshot();
        return true;
    default:
        return false;
    }
}

bool Application::OnKeyUp(const Event& event)
{
    SDLKey key = event.key.keysym.sym;
    if (key == SDLK_LALT || key == SDLK_RALT)
        DisarmShortcutKeys();
    return false;
}

void Application::DisarmShortcutKeys()
{
    // Killing the pending timer and clearing the armed flag means the next Alt press starts a
    // fresh timeout.
    if (m_ShortcutTimer && GetTimerManager())
        GetTimerManager()->KillTimer(m_ShortcutTimer);
    m_ShortcutTimer = 0;
    m_Flags &= ~APPFLAG_SHORTCUTS_ARMED;
}

bool Application::OnTimer(const Event& event)
{
    // Only the shortcut timer arms the shortcuts, but every timer event is reported as handled.
    if (m_ShortcutTimer != 0 && EventData1Int(event) == m_ShortcutTimer) {
        if (GetTimerManager())
            GetTimerManager()->KillTimer(m_ShortcutTimer);
        m_ShortcutTimer = 0;
        m_Flags |= APPFLAG_SHORTCUTS_ARMED;
    }
    return true;
}

bool Application::OnQuit()
{
    Quit();
    return true;
}

bool Application::OnConfigUpdate(const Event& event)
{
    // What the save comes to is told to the player by the keeper of the configuration.
    WriteConfig();
    return true;
}

void Application::SetHWAccelEnabled(bool enabled)
{
    // A manual change overrides the configuration: the override property is set, and the new value
    // is stored as use_3d_acceleration.
    m_Display.SetHWAccelEnabled(enabled);
    ApplyBoolProperty("overrideHWAccelInConfig", true);
    if (GetConfig())
        GetConfig()->SetBoolean("use_3d_acceleration", enabled);
}

void Application::NotifyDisplayChange()
{
    Event event = MakeEvent(MAKO_DISPLAYCHANGE);
    // The event is delivered synchronously through the same order as input, unlike
    // ApplyDisplayMode, which posts it.
    OnEvent(event);
}

// WriteConfig(): true when the settings are saved (or needed no saving), else false and why.
MAKO_LUA_FUNCTION(WriteConfig)
{
    // An empty reason means success. The script gets true, or false plus the reason as a second
    // value.
    const std::string failure = GetApp() ? GetApp()->WriteConfig() : "there is no application";
    lua_pushboolean(L, failure.empty());
    if (failure.empty())
        return 1;
    lua_pushlstring(L, failure.data(), failure.size());
    return 2;
}

MAKO_LUA_FUNCTION(EnableUnicode)
{
    // The number on top of the stack goes straight to SDL, so passing -1 queries the current
    // setting without changing it. The previous setting is returned.
    int previous = SDL_EnableUNICODE(static_cast<int>(lua_tonumber(L, -1)));
    lua_pushnumber(L, previous);
    return 1;
}

MAKO_LUA_FUNCTION(ShowFPS)
{
    Application* app = GetApp();
    if (app) {
        // An explicit boolean sets the read-out on or off, while no argument or a non-boolean one
        // toggles it. For example, ShowFPS(true) turns it on and ShowFPS() flips it.
        bool on = lua_gettop(L) > 0 && lua_isboolean(L, -1)
                      ? lua_toboolean(L, -1) != 0
                      : !app->GetDisplay().IsFPSCounterEnabled();
        app->EnableFPSCounter(on);
    }
    return 0;
}

MAKO_LUA_FUNCTION(ShowVideoMemoryUsage)
{
    Application* app = GetApp();
    if (app) {
        bool on = lua_gettop(L) > 0 && lua_isboolean(L, -1)
                      ? lua_toboolean(L, -1) != 0
                      : !app->GetDisplay().IsVideoMemoryCounterEnabled();
        app->EnableVideoMemoryCounter(on);
    }
    return 0;
}
