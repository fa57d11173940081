#pragma once
// Adds a folder or an archive (the game's package file) to the PhysFS search path and
// finds every file in the merged search path (see PhysFSManager). Files are named by their
// bare file names; a folder's own file replaces one of the same name from its subfolders,
// with a warning. Only files named exactly "metadata.cfg" are metadata files here.
#include "resources/ResourceScanner.h"

#include <string>

class PhysFSResourceScanner : public ResourceScanner
{
public:
    // Mounts path in front of the paths mounted before. An archive is read first and mounted
    // only within the bounds of resources/PackArchive. A path that cannot be mounted (missing,
    // damaged, past those bounds) is the install's fault, not the program's: PackUnusable,
    // one sentence naming the path and what is wrong ("Could not mount the resource package
    // "<path>": <what>."). A stop asked for while the archive is read raises Exception.
    explicit PhysFSResourceScanner(const std::string& path);
    ~PhysFSResourceScanner() override;

    void Scan(ResourceInfoMap& outputList) override;
    // "PhysicsFS resource scanner: \"<path>\""
    std::string GetDescription() override;

private:
    std::string m_Path;
};
