/*
 * Runs Lua script text and resource files on a LuaState and turns Lua failures into ScriptError
 * exceptions, logging each failed call. It owns the game's single global state, which is created
 * on first use with the heap budget allocator installed, and destroyed after that allocator is
 * removed. InitLuaState runs the embedded helper chunk on a state and then registers the native
 * functions. Call is the common protected call: DoResourceFile and LoadString compile first, then
 * go through it. A native exception raised inside a call is rethrown as itself instead of being
 * wrapped.
 */
#include "lua/MakoLuaState.h"

#include "core/Log.h"
#include "lua/LuaFunctionList.h"
#include "lua/LuaHeapBudget.h"
#include "lua/ScriptDebugHandoff.h"
#include "lua/ScriptSource.h"

#include <boost/format.hpp>

#include <algorithm>
#include <exception>

using LuaPlus::LuaException;
using LuaPlus::LuaObject;
using LuaPlus::LuaState;

namespace {

// Helper functions every script may rely on. OpenOutputFile records the previous output
// only once the new file is open, so a file that cannot be opened leaves no stale
// _lastFile behind to block every later OpenOutputFile.
const char kStartupChunk[] = R"lua(
function Serialize(o, file, on_open)
    if file == nil then file = "" end
    if on_open == nil then on_open = "" end
    Do_Serialize(o, file, on_open)
end

function OpenOutputFile(fileName)
    assert(_lastFile == nil)
    local previous = io.output()
    io.output(fileName)
    _lastFile = previous
end

function CloseOutputFile()
    assert(_lastFile ~= nil)
    io.output():close()
    io.output(_lastFile)
    _lastFile = nil
end

function SerializeToStringHelper(str)
    _serializeTmpStr = _serializeTmpStr .. str
end

Anim = {}
function Anim.Delay(milliseconds)
    assert(type(milliseconds) == "number")
    return { "delay", milliseconds }
end
)lua";

// How script text is named in the log: its first line, shortened.
std::string NameOfText(const std::string& text)
{
    // Example: for "return 1\nx" the newline is at 8, so the name is "script text "return 1..."".
    // With no newline, find gives npos and end becomes 40; the ellipsis is added only when text
    // was cut.
    const std::string::size_type kLongest = 40;
    std::string::size_type end = std::min(text.find('\n'), kLongest);
    std::string name = "script text \"" + text.substr(0, end);
    return name + (end < text.size() ? "...\"" : "\"");
}

// Calls the script global `name` with the given arguments; a script error becomes a
// ScriptError with the script's text (a native exception that caused it comes back as
// itself).
template <typename... Args>
void CallScriptGlobal(LuaState* state, const char* name, const Args&... args)
{
    try {
        state->GetGlobal(name).Call(args...);
    } catch (const LuaException& e) {
        // Callers of OpenOutputFile and CloseOutputFile therefore see only ScriptError for a
        // script-side failure, such as a failed assert on _lastFile.
        MAKO_THROW(ScriptError, e.GetMessage());
    }
}

} // namespace

namespace {
LuaState* gGlobalState = nullptr;
}

LuaState* GetGlobalLuaState()
{
    if (!gGlobalState) {
        // Created lazily; every later call returns this same state until DestroyGlobalLuaState.
        gGlobalState = LuaState::Create(true);
        // The state that runs data scripts: its heap is held against the game's budget.
        LuaHeapBudget::Install(gGlobalState->GetCState());
        // The seed is built from the local day, hour, minute and second digits, so runs started in
        // different seconds get different random sequences.
        gGlobalState->DoString("math.randomseed(os.date('%d%H%M%S'))");
    }
    return gGlobalState;
}

void DestroyGlobalLuaState()
{
    // The counting allocator is removed and its held bytes given back before the state is closed,
    // as LuaHeapBudget requires.
    if (gGlobalState)
        LuaHeapBudget::Uninstall(gGlobalState->GetCState());
    LuaState::Destroy(gGlobalState);
    gGlobalState = nullptr;
}

const std::string& GetLuaStartupChunk()
{
    // Built once on the first call; later calls return the same string.
    static const std::string chunk(kStartupChunk);
    return chunk;
}

void InitLuaState(LuaState* state)
{
    const std::string& chunk = GetLuaStartupChunk();
    try {
        // The '=' prefix makes Lua use "StartupChunk" verbatim as the source name in error
        // messages.
        state->DoBuffer(chunk.data(), chunk.size(), "=StartupChunk");
    } catch (const LuaException& e) {
        MAKO_THROW(ScriptError, e.GetMessage());
    }
    RegisterLuaFunctions(state);
}

void RegisterLuaFunctions(LuaState* state)
{
    RegisterLuaFunctions(state->GetCState());
}

void OpenOutputFile(const std::string& fileName, LuaState* state)
{
    CallScriptGlobal(state, "OpenOutputFile", fileName);
}

void CloseOutputFile(LuaState* state)
{
    CallScriptGlobal(state, "CloseOutputFile");
}

namespace MakoLuaState {

bool Call(lua_State* L, int nArgs, int nResults, const std::string& what,
          LuaPlus::CallFailure& failure)
{
    // On success returns true at once. On failure the description is logged; if the failure
    // recorded a native exception it is rethrown, so false means a script error whose details are
    // in failure.
    if (LuaPlus::ProtectedCall(L, nArgs, nResults, what.c_str(), failure))
        return true;
    Log("Lua error in %s\n", failure.Describe().c_str());
    if (failure.original)
        std::rethrow_exception(failure.original);
    return false;
}

void DoResourceFile(LuaState* state, const std::string& resourceName)
{
    LogAtLevel(2, "Loading script file: %s\n", resourceName.c_str());
    std::string script = ScriptSource::ReadOwn(resourceName);
    if (ScriptDebugHandoff::IsActive())
        ScriptDebugHandoff::SendFile(resourceName, script.data(), script.size());

    lua_State* L = state->GetCState();
    int top = lua_gettop(L);
    // The compile error is left on the stack; settop drops it before throwing so the caller's
    // stack is unchanged.
    if (luaL_loadbuffer(L, script.data(), script.size(), resourceName.c_str()) != 0) {
        std::string error = LuaPlus::GetErrorText(L);
        lua_settop(L, top);
        MAKO_THROW(ScriptError, boost::str(boost::format("Could not compile Lua resource file:\n"
                                                         "file = %1%\nerror = %2%") %
                                           resourceName % error));
    }

    LuaPlus::CallFailure failure;
    if (Call(L, 0, 0, "script resource " + resourceName, failure))
        return;
    // A script error whose value is not text gives only the file name.
    if (failure.hasText)
        MAKO_THROW(ScriptError, boost::str(boost::format("Could not execute Lua resource file\n"
                                                         "file = %1%\nerror = %2%") %
                                           resourceName % failure.text));
    MAKO_THROW(ScriptError, boost::str(boost::format("Could not execute Lua resource file\n"
                                                     "file = %1%") %
                                       resourceName));
}

void LoadString(LuaState* state, const std::string& text, int nArgs, int nResults)
{
    lua_State* L = state->GetCState();
    // Precondition: the nArgs arguments are already on top of the stack; on a compile error they
    // are popped along with the error value.
    if (luaL_loadbuffer(L, text.data(), text.size(), nullptr) != 0) {
        std::string error;
        bool hasText = lua_isstring(L, -1) != 0;
        if (hasText) {
            std::size_t length = 0;
            const char* data = lua_tolstring(L, -1, &length);
            error.assign(data, length);
        }
        lua_pop(L, 1 + nArgs); // the error value and the arguments that were never passed
        if (hasText)
            MAKO_THROW(ScriptError, boost::str(boost::format("Error in LoadString: %1%") % error));
        MAKO_THROW(ScriptError, "Unknown error in LoadString");
    }
    // Example with nArgs 2: the stack [a, b, chunk] becomes [chunk, a, b], the order a Lua call
    // needs.
    lua_insert(L, -(nArgs + 1)); // the chunk goes below its arguments

    LuaPlus::CallFailure failure;
    if (Call(L, nArgs, nResults, NameOfText(text), failure))
        return;
    if (failure.hasText)
        MAKO_THROW(ScriptError, boost::str(boost::format("Error in PCall: %1%") % failure.text));
    MAKO_THROW(ScriptError, "Unknown error in PCall");
}

} // namespace MakoLuaState
