// Application: the properties scripts set and read (the start-up parameters).
#include "app/Application.h"

#include "core/Class.h"
#include "core/PropertyAccessor.h"

#include <unistd.h>

// Used as the setter of "enableHWAccel", so a script's assignment passes through SetHWAccelEnabled
// instead of writing the flag directly.
void Application::SetHWAccelFromLua(const LuaPlus::LuaObject& value)
{
    SetHWAccelEnabled(value.GetBoolean());
}

void Application::RegisterProperties(Class& c)
{
    c.RegisterPropertyGetter(MakeMemberAccessor(
        PROPERTY_BOOL,
        [](Object& object) -> void* {
            // The getter hands back the display's own flag as a PROPERTY_BOOL pointer, so reads
            // always show the current state.
            return CastPropertyObject<Application>(object).GetDisplay().HWAccelFlag();
        },
        "enableHWAccel"));
    c.RegisterPropertySetter(
        MakeFunctionAccessor(&Application::SetHWAccelFromLua, "enableHWAccel"));
    RegisterMemberProperty<PROPERTY_BOOL>(c, &Application::m_LogTickInfo, "logTickInfo");
    // The value for "cwd" is filled in by RetrieveClassicProperties below.
    c.RegisterPropertyGetter(MakeClassicAccessor("cwd"));
    c.RegisterPropertySetter(MakeLockedAccessor("cwd"));
}

void Application::RetrieveClassicProperties(LuaPlus::LuaObject& table)
{
    Object::RetrieveClassicProperties(table);
    char cwd[512];
    // If getcwd fails, for example when the path does not fit 512 bytes, the table gets no "cwd"
    // entry.
    if (getcwd(cwd, sizeof cwd))
        table.SetString("cwd", cwd);
}
