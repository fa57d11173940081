#pragma once
// The application's display: the display manager (and the one it replaces), the main
// canvas over it, the window and its caption, the mode shown (full screen or a window,
// with or without hardware acceleration), the requests that rebuild it at the next pass
// (the player's full-screen switch, a change of acceleration, a display lost while the
// window was away), the window procedure fed by SDL's focus events, the pointer grab and
// cursor, the statistics read-outs drawn over each frame and the screenshot taken after
// it. Drawing only what changed is the display manager's; this object decides when the
// whole frame is drawn next (an exposed window).
//
// One per application, made with it. What it owns is deleted by the application's
// destructor in the application's fixed, logged order (the Destroy steps below).
#include "core/Event.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

class Application;
class Canvas;
class D3DAvailableVidMemCounter;
class DisplayManager;
class FPSCounter;

class ApplicationDisplay
{
public:
    explicit ApplicationDisplay(Application& app);
    ~ApplicationDisplay();
    ApplicationDisplay(const ApplicationDisplay&) = delete;
    ApplicationDisplay& operator=(const ApplicationDisplay&) = delete;

    // Makes the display manager at start-up (after remembering the video driver the caller
    // chose and holding the display connection), and checks that SDL video starts at all.
    void InitDisplayManager();
    // Shows the display in the mode asked for: the window is made anew (handed to the
    // application's SetWindowHandle), the acceleration may be lowered, the main canvas is
    // made over the new renderer, and MAKO_DISPLAYCHANGE is posted. A mode that cannot be
    // shown keeps the previous display; IsFullScreen tells the mode shown.
    void ApplyDisplayMode(bool fullScreen, int width, int height);
    // At a pass's display phase: rebuilds the display when the player switched modes, the
    // acceleration changed, or the display became invalid while the window was away; the
    // game is paused across the rebuild. Only the player's switch is stored as a setting.
    void RebuildDisplayIfRequested();
    void ToggleFullScreen();
    // Draws the read-outs over the frame, finishes it and saves a screenshot when asked.
    void FinishFrame();
    void PresentFrame();
    // Counts a shown frame that began at frameStart (SDL_GetTicks) for the frame-rate read-out.
    void CountFrame(std::uint32_t frameStart);
    // The window was exposed after being covered: the next frame is drawn whole.
    void DrawWholeNext();
    // The window procedure's share of SDL's focus events, then the frame-rate read-out;
    // true when the read-out consumed the event.
    bool OfferToOverlays(const Event& event);
    SDL_Surface* GetScreenshotSurface() const;
    // Saves the last drawn frame as a new BMP named after appName in folder, or logs why not.
    void SaveScreenshot(const std::string& folder, const std::string& appName);

    // The window, its handle (set by the display manager after every apply that made one)
    // and its caption (a window made after a change takes it).
    void SetWindowHandle(void* handle) { m_hWnd = handle; }
    void* GetWindowHandle() const { return m_hWnd; }
    // Installs the application's window procedure (needs the window handle).
    void InitWindowProc();
    // Sets the caption, the keyboard's text input and state for a window just made.
    void PrepareWindow();
    const std::string& GetWindowTitle() const { return m_WindowTitle; }
    void SetWindowTitle(const std::string& title) { m_WindowTitle = title; }

    // The mode shown and the requests for the next pass.
    bool IsFullScreen() const { return m_FullScreen; }
    bool IsMinimized() const { return m_Minimized; }
    // Records the mode shown without applying it (a harness with no window).
    void NoteFullScreenShown(bool fullScreen) { m_FullScreen = fullScreen; }
    bool IsHWAccelEnabled() const { return m_HWAccel; }
    // A change asks for the window to be made again at the next pass.
    void SetHWAccelEnabled(bool enabled);
    // The script property enableHWAccel reads this flag.
    bool* HWAccelFlag() { return &m_HWAccel; }
    void RequestToggle() { m_DisplayToggleRequested = true; }
    bool IsToggleRequested() const { return m_DisplayToggleRequested; }
    // Whether a switch was asked for; the request is withdrawn.
    bool TakeToggleRequest()
    {
        const bool asked = m_DisplayToggleRequested;
        m_DisplayToggleRequested = false;
        return asked;
    }
    // At start-up: no switch, rebuild or display check is pending.
    void ClearRequests();
    // The window was just made in the mode the configuration asks for: no rebuild is pending.
    void ClearRecreationRequest() { m_WindowRecreationRequested = false; }
    bool IsWindowRecreationRequested() const { return m_WindowRecreationRequested; }
    // The application regained focus: the next pass checks that the display is still valid.
    void NoteActivation() { m_ActivationSeen = true; }
    void RequestScreenshot() { m_ScreenshotRequested = true; }
    bool IsScreenshotRequested() const { return m_ScreenshotRequested; }

    // The pointer. GrabInput grabs (or releases) it and returns whether it was grabbed; a
    // grab the window system refuses now is retried every kGrabRetryPasses passes
    // (RetryPendingGrab, from the event phase) and counts as grabbed meanwhile. The main
    // loop never waits for it.
    bool GrabInput(bool grab);
    void RetryPendingGrab();
    bool IsGrabPending() const { return m_GrabPending; }
    static constexpr unsigned kGrabRetryPasses = 8;
    bool ShowCursor(bool show);
    bool IsInputGrabbed() const;
    bool IsCursorShown() const;
    void GetMousePosition(int& x, int& y) const;
    // Across the application pause: the grab released and the cursor shown, then both as
    // they were.
    void ReleasePointerForPause();
    void RestorePointerAfterPause();
    bool WasCursorShown() const { return m_WasCursorShown; }

    // The statistics read-outs drawn over each frame.
    void EnableFPSCounter(bool enable);
    void EnableVideoMemoryCounter(bool enable);
    bool IsFPSCounterEnabled() const { return m_FPSCounter != nullptr; }
    bool IsVideoMemoryCounterEnabled() const { return m_VideoMemoryCounter != nullptr; }

    DisplayManager* GetDisplayManager() const { return m_DisplayManager.get(); }
    Canvas* GetMainCanvas() const { return m_MainCanvas.get(); }

    // The application destructor's steps, each logged as it names it.
    void DestroyCounters();
    void DestroyCanvas();
    void DestroyManagers();

private:
    // The window procedure: minimised and activation flags, then the display manager's
    // part. Messages come from SDL's active events (OfferToOverlays).
    std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    void TranslateActiveEvent(const Event& event);
    // The main canvas over the display manager's screen renderer; there is none before.
    void InitMainCanvas();

    Application& m_App;
    std::unique_ptr<DisplayManager> m_DisplayManager;
    std::unique_ptr<DisplayManager> m_DisplayOld;
    std::unique_ptr<Canvas> m_MainCanvas;
    std::unique_ptr<FPSCounter> m_FPSCounter;
    std::unique_ptr<D3DAvailableVidMemCounter> m_VideoMemoryCounter;
    void* m_hWnd = nullptr;
    std::string m_WindowTitle;
    bool m_FullScreen = false;
    bool m_Minimized = false;
    bool m_HWAccel = false;
    bool m_DisplayToggleRequested = false;
    bool m_WindowRecreationRequested = false;
    bool m_ScreenshotRequested = false;
    bool m_ActivationSeen = false;
    bool m_GrabPending = false; // a grab asked for that the window system refused so far
    unsigned m_GrabRetryPasses = 0;
    bool m_SavedInputGrab = false;
    bool m_WasCursorShown = true;
};

// The path of the first screenshot name "<appName>_Screenshot-NNNN.bmp" (NNNN from 0000 to
// 9998; appName cut to 256 characters) in folder (ending with '/') that no file has yet;
// "" when all 9999 are taken.
std::string FindScreenshotFileName(const std::string& folder, const std::string& appName);

// Writes surface as a new BMP file at path, whole or not at all, as output of the game's own
// (core/FileWriter.h: nothing that stands at path is replaced or written through). Returns ""
// or the cause of the failure in words for the user ("No space left on device").
std::string SaveSurfaceAsBMP(SDL_Surface* surface, const std::string& path);
