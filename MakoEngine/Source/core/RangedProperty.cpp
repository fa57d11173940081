/*
 * Walks a class and every class below it, depth first, and gathers "Class.key" for each number
 * property whose setter writes its member directly, so that a sweep can fail on any number that no
 * range holds.
 */
#include "core/RangedProperty.h"

namespace {

bool IsNumberType(int typeId)
{
    switch (typeId) {
    case PROPERTY_DOUBLE:
    case PROPERTY_FLOAT:
    case PROPERTY_INT:
    case PROPERTY_POINT2F:
    case PROPERTY_POINT2I:
    case PROPERTY_UCHAR:
    case PROPERTY_UINT32:
        return true;
    default:
        return false;
    }
}

void Collect(const Class& c, std::vector<std::string>& out)
{
    // Only setters count here, and only those of the member kind with a number type; getters are
    // never looked at.
    for (const auto& [name, accessor] : c.GetPropertySetters())
        if (accessor->kind == ACCESSOR_MEMBER && IsNumberType(accessor->typeId))
            out.push_back(c.GetName() + "." + name);
    for (const Class* sub : c.GetSubClasses())
        Collect(*sub, out);
}

} // namespace

std::vector<std::string> NumbersWithoutRange(const Class& root)
{
    std::vector<std::string> out;
    Collect(root, out);
    return out;
}
