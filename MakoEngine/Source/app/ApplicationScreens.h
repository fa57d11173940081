#pragma once
// The application's screens: the screen manager (the stack of screens the game switches
// between, and the dialogs shown over them), made at the end of engine start-up. Each
// pass ticks the shown screen and draws it under the read-outs; events the application
// itself did not consume are offered to it; notices that concern the screens (a new
// window, the quit's last screen change) name it.
//
// One per application, made with it. The screen manager is deleted by the application's
// destructor in the application's fixed, logged order (Destroy).
#include "core/Event.h"

#include <memory>

class Canvas;
class EventReceiver;
class Screen;
class ScreenManager;

class ApplicationScreens
{
public:
    ApplicationScreens();
    ~ApplicationScreens();
    ApplicationScreens(const ApplicationScreens&) = delete;
    ApplicationScreens& operator=(const ApplicationScreens&) = delete;

    void InitScreenManager();
    ScreenManager* GetScreenManager() const { return m_ScreenManager.get(); }
    Screen* GetCurrentScreen() const;

    // Ticks the shown screen, then tells a save another copy made first.
    void Tick();
    void Draw(Canvas& canvas);
    bool OfferEvent(const Event& event);
    // Whether the shown screen has a dialog up.
    bool IsDialogVisible() const;
    // Whether the shown screen answers Alt+Return itself.
    bool HandlesDisplayToggle() const;
    // Where MAKO_RESETWINDOW goes: the screen manager, or null (the application) before it
    // exists.
    EventReceiver* WindowNoticeTarget() const;

    // The application destructor's step, logged as it names it. Actors the screens
    // scheduled for deletion are the application's to delete after it.
    void Destroy();

    // Owned; a harness may install its own or let it go before the application does.
    std::unique_ptr<ScreenManager> m_ScreenManager;
};
