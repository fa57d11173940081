#include "TripWireSweep.h"

#include "lua/MakoLuaState.h"

#include <lua.hpp>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace tripwire {

Wires g_Wires;

namespace {

// A trip wire: while armed (or when it stands for nothing), counts the call and does
// nothing; else passes the call on to the function it replaced (upvalue 2).
int WireCall(lua_State* L)
{
    if (g_Wires.armed || lua_isnil(L, lua_upvalueindex(2))) {
        ++g_Wires.calls;
        if (g_Wires.names.size() < 8)
            g_Wires.names.push_back(lua_tostring(L, lua_upvalueindex(1)));
        return 0;
    }
    lua_pushvalue(L, lua_upvalueindex(2));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// The globals that load or run code, and the game's functions that write files, change
// cards or the levels, or quit.
const char* const kWiredGlobals[] = {"dofile",
                                     "loadfile",
                                     "loadstring",
                                     "load",
                                     "require",
                                     "module",
                                     "CreateDirectory",
                                     "chdir",
                                     "ClearPlayer",
                                     "SaveData",
                                     "LoadData",
                                     "Load",
                                     "WriteConfig",
                                     "Do_Serialize",
                                     "AddScoreRecords",
                                     "AddWordRecords",
                                     "RefreshRecordsFromPlayers",
                                     "RebuildRatingsList",
                                     "ClearHighScores",
                                     "ClearRatingsList",
                                     "ReloadLevels",
                                     "AppQuit",
                                     "TripWire"};

// Replaces the entry of holder under name by a wire (once: a wire is never wrapped again).
void Wire(lua_State* L, int holder, const std::string& name, const std::string& label)
{
    lua_getfield(L, LUA_REGISTRYINDEX, "TripWires");
    lua_getfield(L, holder, name.c_str());
    lua_rawget(L, -2);
    const bool wired = lua_toboolean(L, -1);
    lua_pop(L, 2);
    if (wired)
        return;
    lua_pushstring(L, label.c_str());
    lua_getfield(L, holder, name.c_str());
    lua_pushcclosure(L, WireCall, 2);
    lua_getfield(L, LUA_REGISTRYINDEX, "TripWires");
    lua_pushvalue(L, -2);
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
    lua_setfield(L, holder, name.c_str());
}

// Lays the wires over the globals, every member of os and io, and string.TripWire (which a
// function a data file made reaches through any text's methods, once it runs outside the
// file). Again after the game's scripts ran anew.
void LayWires()
{
    lua_State* L = GetGlobalLuaState()->GetCState();
    const int top = lua_gettop(L);
    lua_getfield(L, LUA_REGISTRYINDEX, "TripWires");
    if (lua_isnil(L, -1)) {
        lua_newtable(L);
        lua_setfield(L, LUA_REGISTRYINDEX, "TripWires");
    }
    lua_settop(L, top);
    for (const char* name : kWiredGlobals)
        Wire(L, LUA_GLOBALSINDEX, name, name);
    for (const char* library : {"os", "io"}) {
        lua_getglobal(L, library);
        const int table = lua_gettop(L);
        std::vector<std::string> members;
        for (lua_pushnil(L); lua_next(L, table); lua_pop(L, 1))
            if (lua_type(L, -2) == LUA_TSTRING && lua_isfunction(L, -1))
                members.push_back(lua_tostring(L, -2));
        for (const std::string& member : members)
            Wire(L, table, member, std::string(library) + "." + member);
        lua_settop(L, top);
    }
    lua_getglobal(L, "string");
    Wire(L, lua_gettop(L), "TripWire", "string.TripWire");
    lua_settop(L, top);
}

} // namespace

Armed::Armed()
{
    LayWires();
    g_Wires.calls = 0;
    g_Wires.names.clear();
    g_Wires.armed = true;
}

const char kDataFunction[] = "function(...) return ('').TripWire(...) end";

// names: every wired name, else a few of each kind (the loaders, the system, the writers).
std::vector<Value> HostileValues(bool allNames)
{
    std::vector<Value> values = {
        {"bar TripWire", "'|TripWire()|'"},
        {"bar os.execute", "\"|os.execute('x')|\""},
        {"bar dofile", "\"|dofile('x')|\""},
        {"bar inside", "'x|TripWire()|y|io.write(1)|'"},
        {"NUL", "'\\0'"},
        {"NUL and bar", "'\\0|TripWire()|'"},
        {"controls", "'a\\1\\9\\n\\27\\127b'"},
        {"not UTF-8", "'\\255\\192\\175x'"},
        {"1 MiB", "('|TripWire()|'):rep(87381)"},
        {"0", "0"},
        {"-1", "-1"},
        {"2^31", "2147483648"},
        {"-2^31", "-2147483648"},
        {"2^53", "9007199254740992"},
        {"1e308", "1e308"},
        {"NaN", "0/0"},
        {"inf", "1/0"},
        {"-inf", "-1/0"},
        {"0.5", "0.5"},
        {"true", "true"},
        {"function", kDataFunction},
        {"deep table", "(function() local t = {} for i = 1, 300 do t = { t } end return t end)()"},
        {"table of bar", "{ '|TripWire()|', x = '|TripWire()|' }"},
        {"condition", "{ name = 'TripWire', args = {} }"},
        {"object", "{ class = 'Label', name = 'TripWireBuilt', text = '|TripWire()|' }"},
        {"numbers", "{ 1e308, 0/0, -1/0, 2147483648 }"},
    };
    std::vector<std::string> names = {"TripWire",        "dofile",      "loadstring", "os.execute",
                                      "CreateDirectory", "ClearPlayer", "SaveData"};
    if (allNames)
        names.assign(std::begin(kWiredGlobals), std::end(kWiredGlobals));
    for (const std::string& name : names)
        values.push_back({"name " + name, "'" + name + "'"});
    return values;
}

// The names of every function the game's script state holds as a global.
std::vector<std::string> GlobalFunctionNames()
{
    std::vector<std::string> names;
    LuaPlus::LuaObject globals = GetGlobalLuaState()->GetGlobals();
    for (LuaPlus::LuaTableIterator it(globals); it; it.Next())
        if (it.GetKey().IsString() && it.GetValue().IsFunction())
            names.push_back(it.GetKey().GetString());
    std::sort(names.begin(), names.end());
    return names;
}

// Lua helpers: where a table holds a function a data file made (one whose environment is
// not the game's globals), and setting a value at a path of keys.
const char kTripSweepLua[] = R"lua(
function TripSweepDataFunction(value)
    local seen = {}
    local function Find(v, path)
        if type(v) == "function" then
            if getfenv(v) ~= _G then return path end
        elseif type(v) == "table" and not seen[v] then
            seen[v] = true
            for k, x in pairs(v) do
                local found = Find(k, path .. "[key]") or Find(x, path .. "." .. tostring(k))
                if found then return found end
            end
        end
        return nil
    end
    return Find(value, "") or ""
end
)lua";

} // namespace tripwire
