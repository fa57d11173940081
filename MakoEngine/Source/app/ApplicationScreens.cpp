// The application's screens: the screen manager, ticking and drawing the shown screen,
// and offering it the events the application itself did not consume.
#include "app/ApplicationScreens.h"

#include "core/Log.h"
#include "core/SaveNotice.h"
#include "screens/Screen.h"
#include "screens/ScreenManager.h"

ApplicationScreens::ApplicationScreens() = default;

ApplicationScreens::~ApplicationScreens() = default;

void ApplicationScreens::InitScreenManager()
{
    m_ScreenManager = std::make_unique<ScreenManager>();
}

Screen* ApplicationScreens::GetCurrentScreen() const
{
    return m_ScreenManager ? m_ScreenManager->GetCurrentScreen() : nullptr;
}

void ApplicationScreens::Tick()
{
    if (m_ScreenManager)
        m_ScreenManager->TickCurrentScreen();
    // A save another copy made first is told once the game can show it.
    SaveNotice::TellPending();
}

void ApplicationScreens::Draw(Canvas& canvas)
{
    if (m_ScreenManager)
        m_ScreenManager->Draw(canvas);
}

bool ApplicationScreens::OfferEvent(const Event& event)
{
    return m_ScreenManager && m_ScreenManager->OnEvent(event);
}

bool ApplicationScreens::IsDialogVisible() const
{
    Screen* current = GetCurrentScreen();
    return current && current->IsDialogVisible();
}

bool ApplicationScreens::HandlesDisplayToggle() const
{
    Screen* current = GetCurrentScreen();
    return current && current->HandlesDisplayToggle();
}

EventReceiver* ApplicationScreens::WindowNoticeTarget() const
{
    return m_ScreenManager.get();
}

void ApplicationScreens::Destroy()
{
    LogAtLevel(3, "~Application - SAFE_DELETE(m_ScreenManager)\n");
    m_ScreenManager.reset();
}
