// The application's display: the display manager and its modes, the main canvas, the
// window procedure fed by SDL's focus events, the pointer, the read-outs drawn over each
// frame, presenting it, and screenshots of it.
#include "app/ApplicationDisplay.h"
#include "app/Application.h"

#include "core/Config.h"
#include "core/Exception.h"
#include "core/FileWriter.h"
#include "core/Log.h"
#include "display/Canvas.h"
#include "display/DisplayConnection.h"
#include "display/DisplayManager.h"
#include "display/DisplayParams.h"
#include "display/DisplayUtils.h"
#include "display/DisplayWindow.h"
#include "display/PointerGrab.h"
#include "screens/D3DAvailableVidMemCounter.h"
#include "screens/FPSCounter.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Where the video-memory read-out sits: below the frame-rate read-out.
const int kVideoMemoryCounterY = 24;

} // namespace

ApplicationDisplay::ApplicationDisplay(Application& app) : m_App(app) {}

ApplicationDisplay::~ApplicationDisplay() = default;

void ApplicationDisplay::ApplyDisplayMode(bool fullScreen, int width, int height)
{
    m_MainCanvas.reset();
    bool shown = fullScreen;
    if (m_DisplayManager) {
        DisplayParams params(fullScreen, m_HWAccel, width, height,
                             m_App.RetrieveBoolProperty("enableVSync"));
        m_DisplayManager->SetFullRedraw(m_App.RetrieveBoolProperty("fullRedraw"));
        // Creates the window; may lower the acceleration, and keeps the previous display
        // when the one asked for cannot be shown.
        m_DisplayManager->ApplyDisplayParams(params);
        if (HWND window = m_DisplayManager->TakeNewWindow())
            m_App.SetWindowHandle(window);
        m_HWAccel = params.accel3d;
        shown = params.fullscreen;
        InitWindowProc();
        InitMainCanvas();
    }
    m_App.PostEvent(nullptr, MAKO_DISPLAYCHANGE);
    m_FullScreen = shown;
    // SDL places a new window on the screen itself: nothing to move back into view.
}

void ApplicationDisplay::InitMainCanvas()
{
    MAKO_ASSERT(m_MainCanvas == 0);
    m_MainCanvas = std::make_unique<Canvas>(m_DisplayManager->GetImageRenderer(), false);
}

void ApplicationDisplay::InitWindowProc()
{
    MAKO_ASSERT_MSG(m_hWnd != 0, "A window handle hasn't been set yet.");
}

void ApplicationDisplay::PrepareWindow()
{
    SDL_EnableUNICODE(1);
    SDL_SetModState(KMOD_NONE);
    SDL_WM_SetCaption(m_WindowTitle.empty() ? "Mako Engine Application" : m_WindowTitle.c_str(),
                      nullptr);
}

void ApplicationDisplay::RebuildDisplayIfRequested()
{
    bool target = m_FullScreen;
    bool rebuild = false;
    const bool toggled = m_DisplayToggleRequested;
    if (m_DisplayToggleRequested) {
        m_DisplayToggleRequested = false;
        target = !m_FullScreen;
        rebuild = true;
    }
    if (m_ActivationSeen) {
        m_ActivationSeen = false;
        if (m_DisplayManager && m_DisplayManager->GetBackend() &&
            !m_DisplayManager->IsCurrentDisplayValid())
            rebuild = true;
    }
    if (!m_WindowRecreationRequested && !rebuild)
        return;
    Log("Recreating window.\n");
    m_App.DoPauseApp(true);
    if (target)
        m_App.UseFullScreen(m_App.GetWidth(), m_App.GetHeight(), 32);
    else
        m_App.UseWindowedScreen(m_App.GetWidth(), m_App.GetHeight(), 32);
    m_WindowRecreationRequested = false;
    // Only the player's toggle is a setting: the mode a start (a command-line option, a
    // display that cannot show full screen) or a lost display shows is not stored.
    if (toggled && m_App.GetConfig())
        m_App.GetConfig()->SetBoolean("full_screen", m_FullScreen);
    m_App.DoPauseApp(false);
}

void ApplicationDisplay::ToggleFullScreen()
{
    if (m_FullScreen)
        m_App.UseWindowedScreen(m_App.GetWidth(), m_App.GetHeight(), 32);
    else
        m_App.UseFullScreen(m_App.GetWidth(), m_App.GetHeight(), 32);
}

void ApplicationDisplay::SetHWAccelEnabled(bool enabled)
{
    if (enabled != m_HWAccel)
        m_WindowRecreationRequested = true;
    m_HWAccel = enabled;
}

void ApplicationDisplay::ClearRequests()
{
    m_ActivationSeen = false;
    m_DisplayToggleRequested = false;
    m_WindowRecreationRequested = false;
}

std::intptr_t ApplicationDisplay::WindowProc(unsigned message, std::uintptr_t wParam,
                                             std::intptr_t lParam)
{
    HWND window = static_cast<HWND>(m_hWnd);
    switch (message) {
    case WM_SIZE:
        m_Minimized = wParam == SIZE_MINIMIZED;
        break;
    case WM_ACTIVATEAPP:
        m_ActivationSeen = true;
        break;
    case WM_NCLBUTTONDBLCLK:
        m_DisplayToggleRequested = true;
        return 0;
    case WM_SYSCOMMAND:
        if (wParam == SC_MAXIMIZE) {
            if (m_FullScreen)
                ShowWindow(window, SW_MAXIMIZE);
            else
                m_DisplayToggleRequested = true;
        }
        break;
    case WM_USER:
        Log("WM_USER: wParam=0x%08x, lParam=0x%08x\n", static_cast<unsigned>(wParam),
            static_cast<unsigned>(lParam));
        break;
    default:
        break;
    }
    if (!m_DisplayManager)
        return DefWindowProcA(window, message, wParam, lParam);
    return m_DisplayManager->HandleWindowsMessage(window, message, wParam, lParam);
}

void ApplicationDisplay::TranslateActiveEvent(const Event& event)
{
    // Iconifying is the window's minimise, the input focus its activation.
    if (event.active.state & SDL_APPACTIVE) {
        WindowProc(WM_SIZE, event.active.gain ? SIZE_RESTORED : SIZE_MINIMIZED, 0);
        if (event.active.gain)
            WindowProc(WM_ACTIVATEAPP, 1, 0);
    }
    if (event.active.state & SDL_APPINPUTFOCUS) {
        WindowProc(WM_ACTIVATE, event.active.gain ? WA_ACTIVE : WA_INACTIVE, 0);
        if (event.active.gain)
            WindowProc(WM_ACTIVATEAPP, 1, 0);
    }
}

void ApplicationDisplay::FinishFrame()
{
    if (m_MainCanvas) {
        if (m_FPSCounter)
            m_FPSCounter->Render(*m_MainCanvas);
        if (m_VideoMemoryCounter)
            m_VideoMemoryCounter->Render(*m_MainCanvas);
    }
    if (m_DisplayManager)
        m_DisplayManager->FinishFrame();
    if (m_ScreenshotRequested) {
        m_App.SaveScreenshot();
        m_ScreenshotRequested = false;
    }
}

void ApplicationDisplay::PresentFrame()
{
    if (m_DisplayManager && m_DisplayManager->GetBackend())
        m_DisplayManager->Flip();
}

void ApplicationDisplay::CountFrame(std::uint32_t frameStart)
{
    if (m_FPSCounter) {
        // The frame began when the pass did.
        m_FPSCounter->StartAt(frameStart);
        m_FPSCounter->CountFrame();
    }
}

void ApplicationDisplay::DrawWholeNext()
{
    if (m_DisplayManager)
        m_DisplayManager->DrawWholeNext();
}

bool ApplicationDisplay::OfferToOverlays(const Event& event)
{
    if (event.type == SDL_ACTIVEEVENT && m_hWnd)
        TranslateActiveEvent(event);
    return m_FPSCounter && m_FPSCounter->OnEvent(event);
}

SDL_Surface* ApplicationDisplay::GetScreenshotSurface() const
{
    return m_DisplayManager ? m_DisplayManager->GetScreenshotSurface() : nullptr;
}

bool ApplicationDisplay::GrabInput(bool grab)
{
    bool previous = IsInputGrabbed();
    if (!m_App.RetrieveBoolProperty("allowGrabInputStateChange") || !SDL_WasInit(SDL_INIT_VIDEO))
        return previous;
    m_GrabPending = false;
    if (grab && !PointerGrab::TryGrab()) {
        // Another program holds the pointer, or the window cannot be seen: the grab is
        // asked for again in later passes (RetryPendingGrab) instead of waiting here.
        LogAtLevel(3, "Application::GrabInput: the pointer cannot be grabbed yet.\n");
        m_GrabPending = true;
        return previous;
    }
    SDL_WM_GrabInput(grab ? SDL_GRAB_ON : SDL_GRAB_OFF);
    return previous;
}

void ApplicationDisplay::RetryPendingGrab()
{
    if (m_GrabPending && ++m_GrabRetryPasses % kGrabRetryPasses == 0)
        GrabInput(true);
}

bool ApplicationDisplay::IsInputGrabbed() const
{
    return m_GrabPending ||
           (SDL_WasInit(SDL_INIT_VIDEO) && SDL_WM_GrabInput(SDL_GRAB_QUERY) == SDL_GRAB_ON);
}

bool ApplicationDisplay::ShowCursor(bool show)
{
    bool previous = IsCursorShown();
    LogAtLevel(3, "Application::ShowCursor(%s) called, GetCursor returned=%08x, m_W.C.S.=%s\n",
               show ? "true" : "false", previous ? 1u : 0u, m_WasCursorShown ? "true" : "false");
    if (m_App.RetrieveBoolProperty("allowShowCursorStateChange") && SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    LogAtLevel(3, "Application::ShowCursor(%s) finished, GetCursor returned=%08x\n",
               show ? "true" : "false", IsCursorShown() ? 1u : 0u);
    return previous;
}

bool ApplicationDisplay::IsCursorShown() const
{
    return !SDL_WasInit(SDL_INIT_VIDEO) || SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

void ApplicationDisplay::GetMousePosition(int& x, int& y) const
{
    x = y = 0;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_GetMouseState(&x, &y);
}

void ApplicationDisplay::ReleasePointerForPause()
{
    m_SavedInputGrab = m_App.GrabInput(false);
    m_WasCursorShown = m_App.ShowCursor(true);
}

void ApplicationDisplay::RestorePointerAfterPause()
{
    m_App.ShowCursor(m_WasCursorShown);
    m_App.GrabInput(m_SavedInputGrab);
}

void ApplicationDisplay::EnableFPSCounter(bool enable)
{
    if (enable) {
        if (!m_FPSCounter)
            m_FPSCounter = std::make_unique<FPSCounter>();
        Log("FPS counter enabled\n");
    } else {
        m_FPSCounter.reset();
        Log("FPS counter disabled\n");
    }
}

void ApplicationDisplay::EnableVideoMemoryCounter(bool enable)
{
    if (enable) {
        if (!m_VideoMemoryCounter) {
            m_VideoMemoryCounter = std::make_unique<D3DAvailableVidMemCounter>();
            m_VideoMemoryCounter->SetPosition(0, kVideoMemoryCounterY);
        }
        Log("Video memory counter enabled\n");
    } else {
        m_VideoMemoryCounter.reset();
        Log("Video memory counter disabled\n");
    }
}

void ApplicationDisplay::DestroyCounters()
{
    LogAtLevel(3, "~Application - SAFE_DELETE(m_VideoMemoryCounter)\n");
    m_VideoMemoryCounter.reset();
    LogAtLevel(3, "~Application - SAFE_DELETE(m_FPSCounter)\n");
    m_FPSCounter.reset();
}

void ApplicationDisplay::DestroyCanvas()
{
    LogAtLevel(3, "~Application - SAFE_DELETE(m_MainCanvas)\n");
    m_MainCanvas.reset();
}

void ApplicationDisplay::DestroyManagers()
{
    LogAtLevel(3, "~Application - SAFE_DELETE(m_DisplayOld)\n");
    m_DisplayOld.reset();
    LogAtLevel(3, "~Application - SAFE_DELETE(m_DisplayManager)\n");
    m_DisplayManager.reset();
}

void ApplicationDisplay::InitDisplayManager()
{
    // The backends start video with the driver the caller chose: remember it before the
    // check below replaces it.
    RememberCallerVideoDriver();
    // A connection to the display held from here to the end: SDL's own opening and closing
    // of connections never leaves the display server without the game as a client.
    DisplayConnection::Hold(CallerVideoDriver());
    m_DisplayManager = std::make_unique<DisplayManager>();
    // SDL video must start at all: checked with the driver that needs no display. These
    // are checks of the start-up sequence itself, reported as raised there.
    const char* const step = "Application::InitEngine";
    if (setenv("SDL_VIDEODRIVER", "dummy", 1) != 0)
        Application::FailCheck(__FILE__, __LINE__, step,
                               "SDL_putenv(\"SDL_VIDEODRIVER=dummy\") == 0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        Application::FailCheck(__FILE__, __LINE__, step, "SDL_InitSubSystem(0x00000020) == 0");
    if (CurrentSDLVideoDriverName() != "dummy")
        Application::FailCheck(__FILE__, __LINE__, step,
                               "strcmp(SDL_VideoDriverName(buf, bufSize), \"dummy\") == 0");
}

std::string FindScreenshotFileName(const std::string& folder, const std::string& appName)
{
    char name[320];
    for (int n = 0; n <= 9998; ++n) {
        std::snprintf(name, sizeof name, "%.256s_Screenshot-%04d.bmp", appName.c_str(), n);
        std::string path = folder + name;
        // Whatever stands at the name (a FIFO, a dangling link) is never opened or replaced.
        struct stat info;
        if (::lstat(path.c_str(), &info) == 0 || errno != ENOENT)
            continue;
        return path;
    }
    return std::string();
}

void ApplicationDisplay::SaveScreenshot(const std::string& folder, const std::string& appName)
{
    SDL_Surface* surface = GetScreenshotSurface();
    if (!surface) {
        Log("WARNING: Could not save screenshot: %s\n", "no picture has been drawn");
        return;
    }
    std::string path = FindScreenshotFileName(folder, appName);
    if (path.empty()) {
        Log("WARNING: Could not save screenshot: %s\n", "all 9999 screenshot names are taken");
        return;
    }
    Log("Saving screenshot to \"%s\"\n", path.c_str());
    std::string cause = SaveSurfaceAsBMP(surface, path);
    if (!cause.empty())
        Log("WARNING: Could not save the screenshot \"%s\": %s\n", path.c_str(), cause.c_str());
}

std::string SaveSurfaceAsBMP(SDL_Surface* surface, const std::string& path)
{
    // The picture is made in memory first (a BMP is never larger than a header, a full
    // palette and four bytes a pixel with row padding), so only a whole file reaches disk.
    const std::size_t capacity =
        54 + 1024 +
        static_cast<std::size_t>(surface->h) * (static_cast<std::size_t>(surface->w) * 4 + 4);
    if (capacity > static_cast<std::size_t>(INT_MAX))
        return "the picture is too large";
    std::string bytes(capacity, '\0');
    SDL_RWops* memory = SDL_RWFromMem(&bytes[0], static_cast<int>(capacity));
    if (!memory)
        return SDL_GetError();
    if (SDL_SaveBMP_RW(surface, memory, 0) != 0) {
        SDL_RWclose(memory);
        return SDL_GetError();
    }
    int size = SDL_RWtell(memory); // the encoder ends at the end of the file it wrote
    SDL_RWclose(memory);
    if (size <= 0)
        return "the picture could not be encoded";
    bytes.resize(static_cast<std::size_t>(size));
    // A screenshot is a new file of the game's own: never written through a link nor over
    // anything that stands at its name.
    const FileWriter::Result written = FileWriter::WriteOutput(path, bytes, FileWriter::NEW_ONLY);
    return written.Ok() ? std::string() : written.reason;
}
