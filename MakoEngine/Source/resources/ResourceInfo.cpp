/*
 * Keeps an entry's loaded resource and its budget charge together: replacing or destroying the
 * resource gives the charge back.
 */
#include "resources/ResourceInfo.h"

#include "core/MemoryBudget.h"
#include "resources/FileReader.h"
#include "resources/Resource.h"

ResourceInfo::ResourceInfo(const std::string& name, std::unique_ptr<FileReader> reader)
    : m_Reader(std::move(reader)), m_Name(name)
{
}

ResourceInfo::~ResourceInfo()
{
    SetResource(nullptr);
    m_Reader.reset();
    m_Metadata.Reset();
}

void ResourceInfo::SetResource(Resource* resource)
{
    // Passing the resource already held keeps it and its charge, rather than destroying it.
    if (resource == m_Resource.get())
        return;
    MemoryBudget::Give(m_Charge);
    m_Charge = 0;
    m_Resource.reset(resource);
}

void ResourceInfo::HoldCharge(long long bytes)
{
    m_Charge += bytes;
}
