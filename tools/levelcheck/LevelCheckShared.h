#pragma once
// What the level check's source files share: the game's globals and how a name is quoted in
// a report.
#include "lua/MakoLuaState.h"

#include <string>

namespace levelcheck {

inline LuaPlus::LuaObject Globals()
{
    return GetGlobalLuaState()->GetGlobals();
}

inline std::string Quoted(const std::string& name)
{
    return "\"" + name + "\"";
}

} // namespace levelcheck
