#pragma once
// The one table of the keys of a level table that the game reads, each with the Lua type it
// must have and, for a number, the range the reader holds it to: the level reader's own keys
// (Level::ReadKey refuses any other, so the list cannot fall behind the reader), the ball
// speed keys (BallSpeedLimits, which holds their ranges), and the keys the level scripts
// read (the script table LevelScriptKeys). The reader takes its types and ranges from here,
// the level check and the game's log on loading a level take the known keys and their types,
// and the field sweep the numbers and their ranges (each range is in the table of ranges
// too, owner "level").
//
// Main thread only.
#include "core/DataRange.h"

#include <string>
#include <vector>

class LevelKeys
{
public:
    struct Key
    {
        std::string name;
        int luaType; // LUA_TNUMBER, LUA_TSTRING, LUA_TBOOLEAN or LUA_TTABLE
        // The range a number is held to; null for a key of another type or a number the
        // reader reads inside a table of its own (wind, gravity, the field's motions).
        const DataRange::Declared* range = nullptr;
    };

    // Every known key, the reader's first, then the ball speeds, then the scripts'.
    static std::vector<Key> All();
    // The type the level reader reads the key as; LUA_TNONE for a key it does not read.
    static int TypeOf(const std::string& key);
    // The range of one of the reader's number keys; asking for a key without one is the
    // program's own mistake (it throws).
    static const DataRange::Declared& Range(const char* key);
};
