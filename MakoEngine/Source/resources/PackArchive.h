#pragma once
// Looks at a pack archive (a zip file) before PhysFS mounts it. PhysFS reads an archive's
// whole central directory at the mount and keeps an entry for every name and for every
// folder each name passes through, with no bound of its own: a directory of a million
// entries, or of names a few thousand folders deep, takes gigabytes and minutes there. This
// reader follows the records PhysFS follows (the end-of-central-directory record, the zip64
// locator and record when present, then as many central directory entries as the record
// counts, from where it says they start) and holds what they list to the bounds below. They
// are well above what the game's own pack holds (661 entries, names of at most 52 bytes and
// 21 KB in all, 2 folders deep); within them the mount holds at most 10000 files and folders
// of at most 1 KB names each. The reader keeps no name, only a number for each path: each
// entry's header is read, its name counted and the rest skipped, a few kilobytes at a time, so
// what even a refused archive costs is bounded by the bounds, not by its size. The stop signal
// is looked at as it reads.
#include <cstdint>
#include <string>

namespace PackArchive {

// The most entries (files and folders) an archive may list, and the most files and folders
// its names make together (a folder a name passes through counts once, listed or not).
constexpr std::uint64_t kMostEntries = 10000;
// The longest name of one entry, in bytes (the folders it lies in included).
constexpr std::uint32_t kLongestName = 1024;
// The most bytes all names may take together.
constexpr std::uint64_t kMostNameBytes = std::uint64_t(1) << 20;
// The deepest an entry may lie: the folders named before its own name. The folder scan
// follows the same depth (PhysFSManager::MAX_FOLDER_DEPTH), so every entry of an archive
// that passes is scanned.
constexpr int kDeepestFolder = 32;

// What an archive that passes lists.
struct Directory
{
    std::uint64_t entries = 0;
    std::uint64_t nameBytes = 0;
    int deepest = 0;
};

// Reads the archive at path. Returns "" when PhysFS may mount it (a folder always), with what it
// lists in *directory (when given); otherwise what is wrong with it as the end of a sentence ("it
// is cut short: ...", "its directory lists 600000 entries, more than the 10000 a pack may hold"),
// naming the entry at fault without the file. A missing file is "it does not exist". A stop asked
// for while it reads raises Exception.
std::string FindProblem(const std::string& path, Directory* directory = nullptr);

} // namespace PackArchive
