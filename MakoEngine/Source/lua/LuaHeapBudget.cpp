#include "lua/LuaHeapBudget.h"

#include "core/MemoryBudget.h"
#include "lua/ScriptLimiter.h"

#include <string>

namespace LuaHeapBudget {

namespace {

struct Heap
{
    lua_State* state = nullptr;
    lua_Alloc inner = nullptr;
    void* innerData = nullptr;
    long long held = 0;
};

Heap gHeap;
std::string gRefusal;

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
    void* result = heap->inner(heap->innerData, block, oldSize, newSize);
    if (result || newSize == 0) {
        heap->held += change;
        MemoryBudget::Hold(change);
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
    MemoryBudget::Hold(gHeap.held);
    lua_setallocf(L, &Allocate, &gHeap);
}

void Uninstall(lua_State* L)
{
    if (gHeap.state != L)
        return;
    lua_setallocf(L, gHeap.inner, gHeap.innerData);
    MemoryBudget::Hold(-gHeap.held);
    gHeap = Heap();
}

long long GetHeld()
{
    return gHeap.held;
}

std::string TakeRefusal()
{
    std::string refusal;
    refusal.swap(gRefusal);
    return refusal;
}

} // namespace LuaHeapBudget
