/*
 * Implements the class record and its tree. Making a record registers it with the manager and
 * bumps the tree version; deleting one unlinks it from its parent and children and bumps the
 * version again. Accessors are kept in per-class maps and looked up on the class itself, or up
 * through its parents, falling back to the script accessor. IsA searches the subclass links
 * downward, while DerivesFrom follows parents upward. ClassKindSet caches DerivesFrom answers as
 * bitmasks and drops them whenever the tree version changes.
 */
#include "core/Class.h"

#include "core/ClassManager.h"
#include "core/Exception.h"
#include "core/Object.h"
#include "core/ObjectBoundary.h"
#include "lua/MakoLuaState.h"

#include <boost/format.hpp>

#include <algorithm>

using LuaPlus::LuaObject;

namespace {

std::string DuplicateAccessorMessage(const char* kindWord, const std::string& className,
                                     const std::string& propertyName)
{
    return boost::str(boost::format("An attempt was made to register two property %1% with "
                                    "the same name in the same class.\nclass = %2%\n"
                                    "property name = %3%") %
                      kindWord % className % propertyName);
}

// mapOf picks the getter or setter map. When searchParents is false the loop checks start alone;
// otherwise it walks start, its parent and so on. If no class holds the name, the script property
// accessor is returned.
const PropertyAccessor* FindAccessor(const Class* start, const std::string& name,
                                     bool searchParents,
                                     const Class::AccessorMap& (Class::*mapOf)() const)
{
    for (const Class* c = start; c; c = searchParents ? c->GetParent() : nullptr) {
        const Class::AccessorMap& accessors = (c->*mapOf)();
        auto found = accessors.find(name);
        if (found != accessors.end())
            return found->second.get();
    }
    return MakeScriptPropertyAccessor();
}

} // namespace

// This starts at 1 while ClassKindSet's count starts at 0, so a set's first Of always clears and
// restamps its cache.
std::uint64_t Class::s_TreeVersion = 1;

Class::Class(const std::string& name, const std::string& parentName,
             PropertyRegistrationFunction registration, InstantiatorFunction instantiator)
    : m_Name(name), m_ParentName(parentName), m_PropertyRegistrationFunction(registration),
      m_InstantiatorFunction(instantiator)
{
    ClassManager::GetInstance()->RegisterClass(this);
    ++s_TreeVersion;
}

Class::~Class()
{
    ++s_TreeVersion;
    if (m_Parent) {
        auto& siblings = m_Parent->m_SubClasses;
        // Erase-remove takes this record out of its parent's list of subclasses.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // The children are left parentless, so their later parent walks stop here rather than reaching
    // a deleted record.
    for (Class* subClass : m_SubClasses)
        subClass->m_Parent = nullptr;
    // The manager is touched only while it still exists and only for a record it has set up.
    if (m_ClassObject.IsSet() && ClassManager::Exists())
        ClassManager::GetInstance()->UnregisterClass(this);
}

void Class::RegisterPropertyGetter(PropertyAccessor* accessor)
{
    // The accessor is owned before the assertions, so one rejected as a duplicate is deleted as
    // the throw unwinds.
    std::unique_ptr<PropertyAccessor> owned(accessor);
    MAKO_ASSERT(accessor != nullptr);
    const std::string& propertyName = accessor->name;
    MAKO_ASSERT_MSG(m_PropertyGetters.find(propertyName) == m_PropertyGetters.end(),
                    DuplicateAccessorMessage("getters", m_Name, propertyName));
    m_PropertyGetters.emplace(propertyName, std::move(owned));
}

void Class::RegisterPropertySetter(PropertyAccessor* accessor)
{
    std::unique_ptr<PropertyAccessor> owned(accessor);
    MAKO_ASSERT(accessor != nullptr);
    const std::string& propertyName = accessor->name;
    MAKO_ASSERT_MSG(m_PropertySetters.find(propertyName) == m_PropertySetters.end(),
                    DuplicateAccessorMessage("setters", m_Name, propertyName));
    m_PropertySetters.emplace(propertyName, std::move(owned));
}

const PropertyAccessor* Class::FindGetter(const std::string& name, bool searchParents) const
{
    return FindAccessor(this, name, searchParents, &Class::GetPropertyGetters);
}

const PropertyAccessor* Class::FindSetter(const std::string& name, bool searchParents) const
{
    return FindAccessor(this, name, searchParents, &Class::GetPropertySetters);
}

void Class::AddSubClass(Class* subClass)
{
    MAKO_ASSERT(subClass != nullptr);
    // IsA searches downward, so this rejects a subclass whose name already appears anywhere below
    // this class.
    MAKO_ASSERT(IsA(subClass) == false);
    // Linking an ancestor below its own descendant would close a loop in the tree.
    MAKO_ASSERT_MSG(subClass->IsA(m_Name) == false,
                    boost::str(boost::format("The classes \"%1%\" and \"%2%\" are each other's "
                                             "ancestors.") %
                               m_Name % subClass->GetName()));
    m_SubClasses.push_back(subClass);
    ++s_TreeVersion;
}

// This is a depth-first search over descendants. If Actor is below Object, Object->IsA("Actor") is
// true but Actor->IsA("Object") is false.
bool Class::IsA(const std::string& className) const
{
    if (m_Name == className)
        return true;
    for (const Class* subClass : m_SubClasses)
        if (subClass->IsA(className))
            return true;
    return false;
}

bool Class::DerivesFrom(std::string_view className) const
{
    for (const Class* c = this; c; c = c->GetParent())
        if (std::string_view(c->m_Name) == className)
            return true;
    return false;
}

ClassKindSet::ClassKindSet(std::initializer_list<const char*> names)
    : m_Names(names.begin(), names.end())
{
    MAKO_ASSERT(m_Names.size() <= 32);
}

std::uint32_t ClassKindSet::Of(const Class* c) const
{
    if (!c)
        return 0;
    // Any change to the tree since the cache was filled invalidates every kept answer.
    if (m_KnownVersion != Class::GetTreeVersion()) {
        m_Known.clear();
        m_KnownVersion = Class::GetTreeVersion();
    }
    const auto known = m_Known.find(c);
    if (known != m_Known.end())
        return known->second;
    std::uint32_t kinds = 0;
    // Example: with names {"Actor", "Powerup"}, a class deriving only from Powerup gets kinds = 1
    // << 1 = 2.
    for (std::size_t i = 0; i < m_Names.size(); ++i)
        if (c->DerivesFrom(m_Names[i]))
            kinds |= std::uint32_t(1) << i;
    m_Known.emplace(c, kinds);
    return kinds;
}

Object* Class::Instantiate(const LuaObject& params) const
{
    // A class named by data may be one that is never made by name (Powerup, Motion).
    if (!m_InstantiatorFunction)
        MAKO_THROW(DataError, "Objects of the class \"" + m_Name + "\" cannot be made by name.");
    return m_InstantiatorFunction(params);
}

Object* Class::InstantiateDefault() const
{
    LuaObject params;
    params.AssignNewTable(GetGlobalLuaState());
    return Instantiate(params);
}

void Class::BuildDefaults()
{
    LuaObject defaults;
    defaults.AssignNewTable(GetGlobalLuaState());
    {
        // The unique_ptr deletes the default instance as soon as its properties are read, even
        // when RetrieveProperties throws.
        std::unique_ptr<Object> instance(InstantiateDefault());
        instance->RetrieveProperties(defaults);
    }
    // The instance's class name is not kept as a default.
    defaults.SetNil("class");
    m_ClassObject.SetObject("defaults", defaults);
}
