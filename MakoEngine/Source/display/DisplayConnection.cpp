#include "display/DisplayConnection.h"

#include "core/Log.h"

#include <SDL.h>

#include <cstdlib>

// Last: it brings the window system's macros.
#include <X11/Xlib.h>

namespace DisplayConnection {

namespace {

Display* gHeld = nullptr;

// How long one wait between asks lasts.
constexpr int kAskIntervalMs = 25;

} // namespace

bool Hold(const std::string& videoDriver)
{
    if (gHeld)
        return true;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name || (!videoDriver.empty() && videoDriver != "x11"))
        return false;
    // A server resetting because its last client just left refuses a connection until it has
    // started again: ask again for a short while.
    for (int waited = 0;; waited += kAskIntervalMs) {
        gHeld = XOpenDisplay(nullptr);
        if (gHeld || waited >= kRetryMs)
            break;
        SDL_Delay(kAskIntervalMs);
    }
    if (!gHeld) {
        Log("The display \"%s\" does not answer: no connection to it is held.\n", name);
        return false;
    }
    Log("Holding a connection to the display \"%s\" for the whole run.\n", name);
    return true;
}

bool IsHeld()
{
    return gHeld != nullptr;
}

void Release()
{
    if (gHeld)
        XCloseDisplay(gHeld);
    gHeld = nullptr;
}

} // namespace DisplayConnection
