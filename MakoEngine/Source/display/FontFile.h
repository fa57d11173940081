#pragma once
// The bytes of one font file of the pack, read once: a resource of the resource manager (so
// the budget of what the game holds counts them where it counts every resource) that the open
// fonts read their glyphs from (FontCache), shared, without a copy of their own. Only fonts
// look font files up (Font), through their own loader (FontFile::Loader). Main thread only.
#include "core/Lifetime.h"
#include "resources/Resource.h"
#include "resources/ResourceLoader.h"

#include <memory>
#include <vector>

class FontFile : public Resource
{
public:
    using Bytes = std::vector<unsigned char>;

    explicit FontFile(std::shared_ptr<const Bytes> bytes) : m_Bytes(std::move(bytes)) {}

    // The file's bytes; an open font holds them as long as it is open, also after the resource
    // manager let go of this resource.
    const std::shared_ptr<const Bytes>& GetBytes() const MAKO_LIFETIMEBOUND { return m_Bytes; }

    // The file's bytes.
    int CalcMemoryUsage() override;
    // The file's bytes while no open font reads them, else 0.
    long long ReleasableBytes() override;

    // Reads a font file entry's bytes into a FontFile. The entry's kind stays
    // RESOURCE_UNKNOWN: no data names a font file where a picture, a sound or a song is wanted.
    class Loader : public ResourceLoader
    {
    public:
        bool CanLoad(const ResourceInfo& info) override;
        void LoadResource(FileReader* reader, ResourceInfo& info) override;
        std::string GetDescription() override { return "Font file loader"; }
    };
    // The one loader fonts acquire their files with (ResourceManager::AcquireWith).
    static Loader& GetLoader();

private:
    std::shared_ptr<const Bytes> m_Bytes;
};
