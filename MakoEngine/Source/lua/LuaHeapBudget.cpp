#include "lua/LuaHeapBudget.h"

#include "core/MemoryBudget.h"
#include "lua/ScriptLimiter.h"

#include <algorithm>
#include <string>

namespace LuaHeapBudget {

namespace {

struct Heap
{
    lua_State* state = nullptr;
    lua_Alloc inner = nullptr;
    void* innerData = nullptr;
    long long held = 0;
    // The program's own part (TakeAsProgramsOwn), which the budget does not hold.
    long long own = 0;
    // What the budget holds for the heap: held less the program's own part, never below 0.
    long long counted = 0;
};

Heap gHeap;
std::string gRefusal;
// Set while the state's allocator runs: the state may not be collected from there.
bool gAllocating = false;

// Holds in the budget what the heap holds beyond the program's own part.
void Recount(Heap& heap)
{
    const long long counted = std::max(heap.held - heap.own, 0LL);
    MemoryBudget::Hold(counted - heap.counted);
    heap.counted = counted;
}

void* Allocate(void* data, void* block, std::size_t oldSize, std::size_t newSize)
{
    auto* heap = static_cast<Heap*>(data);
    // Lua gives the old size of a new block as a type tag, not bytes held.
    const long long old = block ? static_cast<long long>(oldSize) : 0;
    const long long change = static_cast<long long>(newSize) - old;
    if (change > 0 && ScriptLimiter::Current() && !MemoryBudget::Fits(change)) {
        if (gRefusal.empty())
            gRefusal = MemoryBudget::Refusal(change, "the Lua heap of the data scripts");
        return nullptr;
    }
    gAllocating = true;
    void* result = heap->inner(heap->innerData, block, oldSize, newSize);
    gAllocating = false;
    if (result || newSize == 0) {
        heap->held += change;
        Recount(*heap);
    }
    return result;
}

} // namespace

void Install(lua_State* L)
{
    if (gHeap.state)
        return;
    gHeap.state = L;
    gHeap.inner = lua_getallocf(L, &gHeap.innerData);
    gHeap.held =
        static_cast<long long>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024 + lua_gc(L, LUA_GCCOUNTB, 0);
    Recount(gHeap);
    lua_setallocf(L, &Allocate, &gHeap);
}

void Uninstall(lua_State* L)
{
    if (gHeap.state != L)
        return;
    lua_setallocf(L, gHeap.inner, gHeap.innerData);
    MemoryBudget::Hold(-gHeap.counted);
    gHeap = Heap();
}

long long GetHeld()
{
    return gHeap.counted;
}

void TakeAsProgramsOwn()
{
    if (!gHeap.state || gAllocating)
        return;
    lua_gc(gHeap.state, LUA_GCCOLLECT, 0);
    gHeap.own = gHeap.held;
    Recount(gHeap);
}

long long CollectGarbage()
{
    if (!gHeap.state || gAllocating)
        return 0;
    const long long before = gHeap.counted;
    lua_gc(gHeap.state, LUA_GCCOLLECT, 0);
    return before - gHeap.counted;
}

std::string TakeRefusal()
{
    std::string refusal;
    refusal.swap(gRefusal);
    return refusal;
}

} // namespace LuaHeapBudget
