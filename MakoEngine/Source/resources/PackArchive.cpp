#include "resources/PackArchive.h"

#include "core/Exception.h"
#include "core/StopSignal.h"
#include "resources/PhysFSManager.h"

#include <boost/format.hpp>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>
#include <vector>

static_assert(PackArchive::kDeepestFolder == PhysFSManager::MAX_FOLDER_DEPTH,
              "an archive holds no entry the folder scan would not reach");

namespace PackArchive {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kEntrySignature = 0x02014b50;
constexpr std::uint32_t kEndSize = 22;
constexpr std::uint32_t kLocatorSize = 20;
constexpr std::uint32_t kZip64EndSize = 56;
constexpr std::uint32_t kEntrySize = 46;
// The end record lies within its size and the longest comment of the end of the file.
constexpr std::uint32_t kEndSearch = kEndSize + 0xFFFF;
// Entries between looks at the stop signal.
constexpr std::uint64_t kEntriesPerLook = 256;

// What is wrong, as the end of a sentence.
struct Refusal
{
    std::string what;
};

[[noreturn]] void Refuse(const boost::format& what)
{
    throw Refusal{boost::str(what)};
}

[[noreturn]] void Damaged(const std::string& what)
{
    throw Refusal{"it is damaged or cut short: " + what};
}

std::uint16_t Word(const unsigned char* at)
{
    return std::uint16_t(at[0] | at[1] << 8);
}

std::uint32_t Long(const unsigned char* at)
{
    return std::uint32_t(Word(at)) | std::uint32_t(Word(at + 2)) << 16;
}

std::uint64_t Quad(const unsigned char* at)
{
    return std::uint64_t(Long(at)) | std::uint64_t(Long(at + 4)) << 32;
}

// The archive's bytes, read a window at a time.
class Bytes
{
public:
    Bytes(int fd, std::uint64_t size) : m_Fd(fd), m_Size(size) {}

    std::uint64_t Size() const { return m_Size; }

    // The length bytes at offset, valid until the next call; null past the end of the file.
    const unsigned char* At(std::uint64_t offset, std::size_t length)
    {
        if (offset > m_Size || length > m_Size - offset)
            return nullptr;
        if (offset < m_Start || offset + length > m_Start + m_Buffer.size()) {
            const std::size_t want =
                std::size_t(std::min<std::uint64_t>(std::max(length, kWindow), m_Size - offset));
            m_Buffer.resize(want);
            std::size_t got = 0;
            while (got < want) {
                const ssize_t n =
                    ::pread(m_Fd, m_Buffer.data() + got, want - got, off_t(offset + got));
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0)
                    Refuse(boost::format("it cannot be read (%1%)") % std::strerror(errno));
                if (n == 0)
                    Damaged("it ended while it was read");
                got += std::size_t(n);
            }
            m_Start = offset;
        }
        return m_Buffer.data() + (offset - m_Start);
    }

private:
    static constexpr std::size_t kWindow = 4096;
    int m_Fd;
    std::uint64_t m_Size;
    std::uint64_t m_Start = 0;
    std::vector<unsigned char> m_Buffer;
};

// Where the central directory starts and how many entries it holds, as PhysFS reads them.
struct End
{
    std::uint64_t entries = 0;
    std::uint64_t directory = 0;
};

// The end record nearest the end of the file whose comment reaches the end exactly.
std::uint64_t FindEnd(Bytes& bytes)
{
    if (bytes.Size() < kEndSize)
        Damaged("it is too short for a zip archive");
    const std::uint64_t from = bytes.Size() > kEndSearch ? bytes.Size() - kEndSearch : 0;
    const std::size_t length = std::size_t(bytes.Size() - from);
    const unsigned char* tail = bytes.At(from, length);
    for (std::size_t at = length - kEndSize + 1; at-- > 0;)
        if (Long(tail + at) == kEndSignature && at + kEndSize + Word(tail + at + 20) == length)
            return from + at;
    Damaged("no zip end-of-directory record closes it");
}

// The zip64 record the locator before the end record points to, where PhysFS looks for it:
// at the offset the locator gives, or right before the locator.
End ReadZip64End(Bytes& bytes, std::uint64_t locator)
{
    const unsigned char* at = bytes.At(locator, kLocatorSize);
    if (Long(at + 4) != 0 || Long(at + 16) != 1)
        Damaged("it spans several disks");
    const std::uint64_t given = Quad(at + 8);
    std::uint64_t record = given;
    const unsigned char* found = bytes.At(record, 4);
    if (!found || Long(found) != kZip64EndSignature) {
        record = locator >= kZip64EndSize ? locator - kZip64EndSize : bytes.Size();
        found = bytes.At(record, 4);
        if (!found || Long(found) != kZip64EndSignature || record < given)
            Damaged("its zip64 end-of-directory record is missing");
    }
    at = bytes.At(record, kZip64EndSize);
    if (!at || Long(at + 16) != 0 || Long(at + 20) != 0)
        Damaged("it spans several disks");
    if (Quad(at + 24) != Quad(at + 32))
        Damaged("its zip64 end-of-directory record counts its entries twice, differently");
    // Bytes before the archive (a program it was appended to) move every offset.
    return {Quad(at + 32), Quad(at + 48) + (record - given)};
}

End ReadEnd(Bytes& bytes)
{
    const std::uint64_t end = FindEnd(bytes);
    if (end >= kLocatorSize) {
        const unsigned char* locator = bytes.At(end - kLocatorSize, 4);
        if (Long(locator) == kZip64LocatorSignature)
            return ReadZip64End(bytes, end - kLocatorSize);
    }
    const unsigned char* at = bytes.At(end, kEndSize);
    if (Word(at + 4) != 0 || Word(at + 6) != 0)
        Damaged("it spans several disks");
    if (Word(at + 8) != Word(at + 10))
        Damaged("its end-of-directory record counts its entries twice, differently");
    const std::uint64_t size = Long(at + 12), offset = Long(at + 16);
    if (offset + size > end)
        Damaged("its directory would end after its end record");
    return {Word(at + 10), offset + (end - (offset + size))};
}

// A name as a sentence may quote it: its first 60 bytes.
std::string Quoted(const unsigned char* name, std::size_t length)
{
    const std::size_t shown = std::min<std::size_t>(length, 60);
    return "\"" + std::string(reinterpret_cast<const char*>(name), shown) +
           (shown < length ? "...\"" : "\"");
}

// The folders an entry's name lies in: its separators ('\' too, which PhysFS reads as one in
// an archive made on DOS), a folder entry's closing '/' left out.
int Depth(const unsigned char* name, std::size_t length)
{
    if (length > 0 && name[length - 1] == '/')
        --length;
    return int(
        std::count_if(name, name + length, [](unsigned char c) { return c == '/' || c == '\\'; }));
}

// Counts the files and folders of a directory as PhysFS's mount makes them: each entry, and
// each folder its name passes through, once however many names pass through it.
class Paths
{
public:
    // Adds the entry's name and the folders it passes through; false past kMostEntries.
    bool Add(const unsigned char* name, std::size_t length)
    {
        std::uint64_t hash = 14695981039346656037ull; // FNV-1a over the path so far
        for (std::size_t i = 0; i < length; ++i) {
            if ((name[i] == '/' || name[i] == '\\') && i > 0)
                m_Seen.insert(hash);
            hash = (hash ^ name[i]) * 1099511628211ull;
        }
        if (name[length - 1] != '/')
            m_Seen.insert(hash);
        return m_Seen.size() <= kMostEntries;
    }

private:
    std::unordered_set<std::uint64_t> m_Seen;
};

void ReadDirectory(Bytes& bytes, const End& end, Directory& directory)
{
    if (end.entries > kMostEntries)
        Refuse(boost::format("its directory lists %1% entries, more than the %2% a pack may hold") %
               end.entries % kMostEntries);
    Paths paths;
    std::uint64_t offset = end.directory;
    for (std::uint64_t entry = 0; entry < end.entries; ++entry) {
        if (entry % kEntriesPerLook == 0 && StopSignal::IsRequested())
            MAKO_THROW(Exception, "The reading of the archive's directory was stopped.");
        const unsigned char* at = bytes.At(offset, kEntrySize);
        if (!at)
            Damaged(boost::str(boost::format("its directory ends after %1% of its %2% entries") %
                               entry % end.entries));
        if (Long(at) != kEntrySignature)
            Damaged(boost::str(boost::format("its directory's entry %1% is no directory entry") %
                               (entry + 1)));
        const std::uint32_t length = Word(at + 28);
        const std::uint64_t rest = std::uint64_t(Word(at + 30)) + Word(at + 32);
        if (length == 0)
            Damaged(boost::str(boost::format("its entry %1% has no name") % (entry + 1)));
        if (length > kLongestName)
            Refuse(boost::format("its entry %1% has a name of %2% bytes, more than the %3% a "
                                 "name may have") %
                   (entry + 1) % length % kLongestName);
        directory.nameBytes += length;
        if (directory.nameBytes > kMostNameBytes)
            Refuse(boost::format("its names take more than the %1% bytes all names of a pack "
                                 "may take") %
                   kMostNameBytes);
        const unsigned char* name = bytes.At(offset + kEntrySize, length);
        if (!name)
            Damaged(boost::str(boost::format("its directory ends in its entry %1%") % (entry + 1)));
        const int depth = Depth(name, length);
        if (depth > kDeepestFolder)
            Refuse(boost::format("its entry %1% lies %2% folders deep, more than the %3% a "
                                 "pack may nest") %
                   Quoted(name, length) % depth % kDeepestFolder);
        if (!paths.Add(name, length))
            Refuse(boost::format("its entries and the folders they lie in come to more than the "
                                 "%1% files and folders a pack may hold") %
                   kMostEntries);
        directory.deepest = std::max(directory.deepest, depth);
        offset += kEntrySize + length + rest;
    }
    directory.entries = end.entries;
}

} // namespace

std::string FindProblem(const std::string& path, Directory* outDirectory)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT
                   ? "it does not exist"
                   : boost::str(boost::format("it cannot be opened (%1%)") % std::strerror(errno));
    struct FdCloser
    {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat status;
    if (::fstat(fd, &status) != 0)
        return boost::str(boost::format("it cannot be read (%1%)") % std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        return ""; // a folder pack: PhysFS lists it as the scan goes
    if (!S_ISREG(status.st_mode))
        return "it is neither a folder nor a regular file";
    try {
        Bytes bytes(fd, std::uint64_t(status.st_size));
        Directory directory;
        ReadDirectory(bytes, ReadEnd(bytes), directory);
        if (outDirectory)
            *outDirectory = directory;
        return "";
    } catch (const Refusal& refusal) {
        return refusal.what;
    }
}

} // namespace PackArchive
