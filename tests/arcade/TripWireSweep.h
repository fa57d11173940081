#pragma once
// The trip-wire sweep: every key the game reads from a level file (the level's own keys, its
// bricks, actors, paddle and ball starts and its artefact), from a player card and from the
// configuration, and every property of every class a level may build, is given each value
// of a hostile dictionary: texts between bars that call a trip wire or the system, the names
// of functions that write files or change cards, a function the file made, a function a
// later file plants in the level, NUL and control characters, a text of 1 MiB, extreme
// numbers and deep tables. Each run reads the file through the game's own reader and uses
// what it read: a level is built and played, a card is shown on the menu, the map, the lab
// and the finds, a configuration starts a game.
//
// The trip wires stand in for every function of os and io, the loaders (dofile, loadfile,
// loadstring, load, require, module) and every function of the game that writes a file or
// changes a card, from when the file is read until the run is over; a call of any of them
// fails the run, as does a data-made function left in the game's tables or an object of a
// class a level may not build. Every run must end by itself.
//
// This header holds what the sweep of level files (TripWireSweepTest) and the sweep of cards,
// the configuration and metadata files (TripWireFileSweepTest) share: the wires, the hostile
// values and the tally.
#include "LevelSweep.h"

#include <string>
#include <vector>

namespace tripwire {

// ---- The trip wires ------------------------------------------------------------------------

struct Wires
{
    bool armed = false;
    int calls = 0;
    std::vector<std::string> names;
};
extern Wires g_Wires;

// Arms the wires while it lives; Calls() tells what tripped them.
class Armed
{
public:
    // Lays the wires (again, after the game's scripts ran anew) and arms them.
    Armed();
    ~Armed() { g_Wires.armed = false; }
    static std::string Calls()
    {
        std::string text;
        for (const std::string& name : g_Wires.names)
            text += " " + name;
        return std::to_string(g_Wires.calls) + " call(s):" + text;
    }
};

// ---- The hostile values ----------------------------------------------------------------------

struct Value
{
    std::string label;
    std::string lua;
};

extern const char kDataFunction[];

// names: every wired name, else a few of each kind (the loaders, the system, the writers).
std::vector<Value> HostileValues(bool allNames = false);

// The names of every function the game's script state holds as a global.
std::vector<std::string> GlobalFunctionNames();

// Lua helpers: where a table holds a function a data file made (one whose environment is
// not the game's globals), and setting a value at a path of keys.
extern const char kTripSweepLua[];

// The sweep's tally, printed with the calls of the wires when it ends.
struct Tally : gametest::SweepTally
{
    using SweepTally::SweepTally;
    ~Tally() { Print("trip-wire sweep", ", trip-wire calls " + std::to_string(g_Wires.calls)); }
};

} // namespace tripwire
