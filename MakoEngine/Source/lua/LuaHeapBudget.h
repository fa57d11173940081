#pragma once
// The Lua heap of the state that runs data scripts (level files, metadata, configuration,
// cards: the game's one global state) is held against the one budget of what the game holds
// (MemoryBudget), through the state's own allocator: every block it grows by is taken, every
// block it frees given back, whoever frees it and whenever (a level table the garbage
// collector takes long after its file ran gives its bytes back then).
//
// While a data script runs (a ScriptLimiter is live on the state), a growth that would take
// what is held past the budget's share for data is refused: the allocation fails, Lua raises
// its memory error, and the script's limiter names the file with the budget's sentence
// (RefusalOf). Outside a data script the heap is the program's own (its scripts, the values
// it keeps) and is never refused. Nothing is let go from inside the allocator: the resource
// manager's releaser may touch the state. Main thread only.
#include <lua.hpp>

#include <string>

namespace LuaHeapBudget {

// Puts the counting allocator in front of the state's own; the state's bytes so far are taken
// at once as the program's. Undo before the state is closed.
void Install(lua_State* L);
// Gives back what the state holds and puts its own allocator back.
void Uninstall(lua_State* L);

// Bytes of the counted state's heap the budget holds now: what it holds beyond the program's
// own part (0 with none installed).
long long GetHeld();

// What the heap holds now, its garbage collected, is the program's own: what the program made
// for itself before the data began (its scripts, screens, configuration, the player's cards,
// a start-up script), which differs from one run of the program to another and never comes
// from a pack. From here on the budget holds only what the heap grows by beyond it, so that
// what a pack may hold is the same wherever it runs (the game, the level check); the
// program's own part draws on the reserve set aside for what the program makes for itself.
// Called where the data begins: before the pack's level files run.
void TakeAsProgramsOwn();

// Collects the counted state's garbage, outside its allocator only: what the heap holds is
// then what is kept, wherever the incremental collector was. The bytes the budget got back.
long long CollectGarbage();

// The budget's text for the last growth refused, for the script's limiter to name the file
// with; "" when none was refused since the last call. Reading it clears it.
std::string TakeRefusal();

} // namespace LuaHeapBudget
