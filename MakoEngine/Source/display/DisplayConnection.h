#pragma once
// The game's own connection to the X display, opened once before SDL video first starts and
// kept until the program ends. SDL opens and closes connections of its own as it starts and
// stops video (it checks that the display answers by opening one and closing it again, and the
// Direct3D path and the fall-back to SDL each start video anew); an X server started without
// -noreset resets the moment its last client leaves and refuses connections while it does, so
// without a connection held throughout, a game that is the server's only client would lose its
// display between two of SDL's steps. Holding one keeps the server from ever seeing the game
// leave.
//
// Only for SDL's X11 driver: nothing is opened when the caller chose another video driver or
// DISPLAY is not set. A display that does not answer is not held, and SDL decides what to do
// without one (its text display, or a failure the start tells in one sentence).
//
// Main thread only.
#include <string>

namespace DisplayConnection {

// Opens and holds the connection when the caller's video driver (videoDriver, "" for SDL's
// choice) may be X11 and DISPLAY names a display. A server that is resetting as it is asked
// is asked again for at most kRetryMs. True when a connection is held (now or before).
bool Hold(const std::string& videoDriver);
// Whether a connection is held.
bool IsHeld();
// Closes the held connection (the end of the program; tests).
void Release();

constexpr int kRetryMs = 2000;

} // namespace DisplayConnection
