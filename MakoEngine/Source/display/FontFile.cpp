/*
 * Implements the font file resource. Its memory figures come from the shared byte buffer. Its
 * loader copies a pack entry's bytes into a new buffer and hands the FontFile it makes to the
 * entry.
 */
#include "display/FontFile.h"

#include "core/Exception.h"
#include "core/Utility.h"
#include "resources/FileReader.h"
#include "resources/ResourceInfo.h"

int FontFile::CalcMemoryUsage()
{
    return static_cast<int>(sizeof(Bytes) + m_Bytes->capacity());
}

long long FontFile::ReleasableBytes()
{
    // A use count above one means an open font still shares the buffer, so letting go of this
    // resource would free nothing.
    return m_Bytes.use_count() == 1 ? CalcMemoryUsage() : 0;
}

bool FontFile::Loader::CanLoad(const ResourceInfo& info)
{
    return EndsWith(info.Name(), ".ttf") || EndsWith(info.Name(), ".otf");
}

void FontFile::Loader::LoadResource(FileReader* reader, ResourceInfo& info)
{
    if (!reader)
        MAKO_THROW(ResourceLoadError, "it is no file of the pack");
    const void* data = nullptr;
    std::uint32_t size = 0;
    reader->Read(info.Name(), data, size);
    const auto* bytes = static_cast<const unsigned char*>(data);
    info.SetResource(new FontFile(std::make_shared<const Bytes>(bytes, bytes + size)));
}

FontFile::Loader& FontFile::GetLoader()
{
    static Loader loader;
    return loader;
}
