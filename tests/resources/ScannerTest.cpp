/*
 * Exercises the resource scanners end to end: folders on disk, zip packages and folders mounted
 * through PhysicsFS, and resources registered as the program's own, each feeding entries into the
 * fixture's manager through AddScanner and ScanAll. Tests build their sources with WriteFile and
 * ZipFolder, then check which file a name resolves to, what metadata it carries, and what the log
 * and thrown messages say. The readers behind the entries are driven directly too: the
 * memory-mapped one, whose open views are counted, and the package reader, which refuses special
 * and oversized files. Image loading through SDLImageLoader and script running through
 * MakoLuaState carry the path from scan to use.
 */
#include "ResourceTestSupport.h"

#include "core/Exception.h"
#include "core/PackUnusable.h"
#include "lua/MakoLuaState.h"
#include "lua/ScriptSource.h"
#include "resources/ImageFactory.h"
#include "resources/PhysFSFileReader.h"
#include "resources/PhysFSResourceScanner.h"
#include "resources/ResourceMemory.h"
#include "resources/SDLImageLoader.h"
#include "resources/SurfaceResource.h"
#include "resources/WindowsApplicationResourceScanner.h"
#include "resources/WindowsDirectoryResourceScanner.h"
#include "resources/WindowsMappedFileReader.h"
#include "win32/FileMapping.h"
#include "win32/ProgramResources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

using namespace bbtest;
using LuaPlus::LuaObject;

namespace {

// Fixture that makes SurfaceResource the image factory for its lifetime, so acquired images can be
// downcast to SurfaceResource; it adds helpers for an entry's bytes and a number from its
// metadata.
class ScannerTest : public ResourceFixture
{
protected:
    // The factory is swapped in the constructor and the old one kept, so the destructor can put
    // back whatever factory was installed before.
    ScannerTest() : m_PreviousFactory(SetImageFactory(&SurfaceResource::Create)) {}
    ~ScannerTest() override { SetImageFactory(m_PreviousFactory); }

    // The bytes an entry's reader gives.
    std::string Bytes(const std::string& name)
    {
        // The name is looked up and the entry's own reader is asked for the data, whichever
        // scanner made the entry.
        ResourceInfo* info = Manager().FindInfo(name);
        const void* data = nullptr;
        uint32_t size = 0;
        info->GetReader()->Read(info->Name(), data, size);
        // Building the string from pointer and size keeps embedded zero bytes and needs no
        // terminator in the reader's buffer.
        return std::string(static_cast<const char*>(data), size);
    }

    int MetadataNumber(const std::string& name, const char* key)
    {
        const LuaObject& metadata = Manager().FindInfo(name)->GetMetadata();
        // Metadata that is not a table, as on an entry no Metadata call named, gives -1.
        return metadata.IsTable() ? metadata.GetByName(key).GetInteger() : -1;
    }

private:
    ImageFactory m_PreviousFactory;
};

} // namespace

TEST_F(ScannerTest, DirectoryScanNamesFilesBareSkipsMarkedFoldersAndAppliesMetadata)
{
    LogCapture log(Dir("log.txt"));
    // a.png exists both at the site's top and in Images, so the winning folder shows in its bytes
    // and full path.
    WriteFile(Dir("site/a.png"), "top");
    WriteFile(Dir("site/Images/a.png"), "deeper");
    WriteFile(Dir("site/Images/Ball.png"), "ball");
    // Two Metadata calls in one file each add their table's entries; the numFrames values 4 and 2
    // are read back below.
    WriteFile(Dir("site/Images/image.cfg"), "Metadata { ['Ball.png'] = { numFrames = 4 } }\n"
                                            "Metadata { ['a.png'] = { numFrames = 2 } }\n");
    WriteFile(Dir("site/Hidden/secret.png"), "x");
    WriteFile(Dir("site/Hidden/Inner/deep.png"), "x");
    // The marker alone hides the Hidden folder and also Inner below it, as the checks on
    // secret.png and deep.png show.
    WriteFile(Dir("site/Hidden/DO_NOT_SCAN"), "");

    Manager().AddScanner(new WindowsDirectoryResourceScanner(Dir("site")));
    Manager().ScanAll();

    // The file of the folder scanned later wins, silently; metadata files are no entries.
    EXPECT_EQ("deeper", Bytes("a.png"));
    // A folder entry is named by the file's full path on disk, unlike package entries, whose names
    // are relative.
    EXPECT_EQ(Dir("site/Images/a.png"), Manager().FindInfo("a.png")->Name());
    EXPECT_EQ("ball", Bytes("Ball.png"));
    EXPECT_EQ(4, MetadataNumber("Ball.png", "numFrames"));
    EXPECT_EQ(2, MetadataNumber("a.png", "numFrames"));
    // Passing true lets FindInfo return null for a missing name, which these checks rely on.
    EXPECT_EQ(nullptr, Manager().FindInfo("image.cfg", true));
    EXPECT_EQ(nullptr, Manager().FindInfo("secret.png", true));
    EXPECT_EQ(nullptr, Manager().FindInfo("deep.png", true));
    EXPECT_EQ(0, log.Count("WARNING"));
    // The scanner got the folder without a slash, yet the log names it with one: the root is kept
    // with a trailing separator.
    EXPECT_EQ(1, log.Count("Adding resource scanner: Windows directory resource scanner for \"" +
                           Dir("site/") + "\"\n"));
    // Running the metadata files leaves no Pending_Metadata global behind in the Lua state.
    EXPECT_TRUE(State()->GetGlobal("Pending_Metadata").IsNil());
}

TEST_F(ScannerTest, TwoMetadataFilesInOneOfTheProgramsFoldersAreItsOwnMistake)
{
    // (Metadata files that fail are swept in MetadataFaultSweepTest.)
    ResourceInfoMap output = MakeResourceInfoMap();
    std::string twice = Dir("twice/");
    WriteFile(twice + "image.cfg", "");
    WriteFile(twice + "sound.cfg", "");
    // The scanner runs on a local map, outside the manager, so the assertion surfaces from Scan
    // itself.
    WindowsDirectoryResourceScanner doubled(twice);
    // Both image.cfg and sound.cfg count as metadata files in a folder; the second found is
    // reported along with the path of the first.
    EXPECT_EQ("Assertion failed: (metadataResInfo == 0)\nMessage: Metadata in the directory \"" +
                  twice + "\" with the file name \"sound.cfg\" was already found in the file \"" +
                  twice + "image.cfg\"",
              BB_EXCEPTION_MESSAGE(doubled.Scan(output), Exception));
}

TEST_F(ScannerTest, MissingFoldersFailUnlessOptional)
{
    LogCapture log(Dir("log.txt"));
    ResourceInfoMap output = MakeResourceInfoMap();
    // Given with a trailing backslash and marked optional by true; the log shows the path with a
    // forward slash, and Scan adds nothing instead of throwing.
    WindowsDirectoryResourceScanner optional(Dir("NoSite") + "\\", true);
    optional.Scan(output);
    EXPECT_TRUE(output.empty());
    EXPECT_EQ(
        1, log.Count("Skipping resource folder \"" + Dir("NoSite/") + "\": it does not exist.\n"));

    // A required folder that is missing, or a file in its place, is reported by its
    // listing, naming it and the working folder.
    char cwd[4096];
    ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
    WriteFile(Dir("Plain"), "not a folder");
    struct Case
    {
        const char* root;
        const char* error;
    } cases[] = {{"NoSource", "2: No such file or directory"}, {"Plain", "20: Not a directory"}};
    for (const Case& c : cases) {
        WindowsDirectoryResourceScanner required(Dir(c.root));
        EXPECT_EQ("Could not scan directory for metadata:\ndir=" + Dir(c.root) +
                      "/\nerror=" + c.error + "\ncurrentWorkingDirectory=" + cwd,
                  BB_EXCEPTION_MESSAGE(required.Scan(output), Exception));
    }
    EXPECT_TRUE(output.empty());
}

TEST_F(ScannerTest, MappedReaderMapsOnceUntilClosedAndNamesFilesItCannotRead)
{
    WriteFile(Dir("data.bin"), "0123456789");
    WriteFile(Dir("empty.bin"), "");
    // Views may already be open elsewhere, so counts are checked against this baseline rather than
    // zero.
    int before = GetMappedViewCount();
    {
        WindowsMappedFileReader reader;
        const void* first = nullptr;
        const void* second = nullptr;
        uint32_t size = 0;
        reader.Read(Dir("data.bin"), first, size);
        reader.Read(Dir("data.bin"), second, size);
        // The second read of the same path returns the same address and opens no new view.
        EXPECT_EQ(first, second);
        EXPECT_EQ(10u, size);
        EXPECT_EQ(0, std::memcmp(first, "0123456789", 10));
        EXPECT_EQ(before + 1, GetMappedViewCount());
        // Close drops the cached view, so the next read maps the file again.
        reader.Close();
        EXPECT_EQ(before, GetMappedViewCount());
        reader.Read(Dir("data.bin"), first, size);
        EXPECT_EQ(before + 1, GetMappedViewCount());

        WindowsMappedFileReader empty;
        // A zero-length file still yields a non-null pointer with size 0.
        empty.Read(Dir("empty.bin"), first, size);
        EXPECT_EQ(0u, size);
        EXPECT_NE(nullptr, first);
    }
    // Destroying both readers at the end of the block releases their views.
    EXPECT_EQ(before, GetMappedViewCount());

    WindowsMappedFileReader reader;
    const void* data = nullptr;
    uint32_t size = 0;
    EXPECT_EQ("Could not open file: \"" + Dir("none.bin") + "\", 2: No such file or directory",
              BB_EXCEPTION_MESSAGE(reader.Read(Dir("none.bin"), data, size), ResourceLoadError));
    // Dir() is the folder itself: opening it succeeds, but mapping it fails with errno 19.
    EXPECT_EQ("File mapping failed:\nfile=" + Dir() + "\nmapping error:19: No such device",
              BB_EXCEPTION_MESSAGE(reader.Read(Dir(), data, size), ResourceLoadError));
    // An empty path is rejected by an assertion before any file call.
    EXPECT_EQ("Assertion failed: (location.empty() == false)",
              BB_EXCEPTION_MESSAGE(reader.Read("", data, size), Exception));
}

TEST_F(ScannerTest, PackageScanAppliesMetadataSkipsMarkedFoldersAndWarnsOnDuplicates)
{
    LogCapture log(Dir("log.txt"));
    WriteFile(Dir("pkg/Images/Ball.png"), OpaquePng());
    WriteFile(Dir("pkg/Images/metadata.cfg"),
              "Metadata { ['Ball.png'] = { numFrames = 2, width = 2, height = 3 } }");
    // In a package only metadata.cfg is a metadata file, so image.cfg here becomes an ordinary
    // entry, as checked below.
    WriteFile(Dir("pkg/Images/image.cfg"), "-- an ordinary file here");
    // Sub/Ball.png clashes by bare name with Images/Ball.png, which yields the one duplicate
    // warning.
    WriteFile(Dir("pkg/Images/Sub/Ball.png"), "sub");
    WriteFile(Dir("pkg/Sounds/Sub/Bell.ogg"), "bell");
    WriteFile(Dir("pkg/Skip/DO_NOT_SCAN"), "");
    WriteFile(Dir("pkg/Skip/skipped.png"), "x");
    ZipFolder(Dir("pkg"), Dir("game.fun"));

    Manager().AddLoader(new SDLImageLoader);
    Manager().AddScanner(new PhysFSResourceScanner(Dir("game.fun")));
    Manager().ScanAll();

    // The folder's own file replaces its subfolder's, with the warning.
    EXPECT_EQ("Images/Ball.png", Manager().FindInfo("Ball.png")->Name());
    EXPECT_EQ(1, log.Count("WARNING: Duplicate file entry found by PhysicsFS resource scanner, "
                           "\"Ball.png\"\n"));
    EXPECT_EQ(2, MetadataNumber("Ball.png", "numFrames"));
    EXPECT_NE(nullptr, Manager().FindInfo("image.cfg", true));
    EXPECT_NE(nullptr, Manager().FindInfo("Sub", true)); // folders are entries too
    // Two folders named alike are no duplicate: their files are what a name picks.
    EXPECT_EQ(0, log.Count("WARNING: Duplicate file entry found by PhysicsFS resource scanner, "
                           "\"Sub\"\n"));
    EXPECT_NE(nullptr, Manager().FindInfo("Bell.ogg", true));
    EXPECT_EQ(nullptr, Manager().FindInfo("skipped.png", true));
    EXPECT_EQ(nullptr, Manager().FindInfo("metadata.cfg", true));

    ResourceInfo* info = nullptr;
    // Acquire fills info with the loaded entry, whose type and acquire count are checked next.
    auto* image = dynamic_cast<SurfaceResource*>(Manager().Acquire("Ball.png", &info));
    ASSERT_NE(nullptr, image);
    // The surface is 4 wide while the metadata says width 2 and numFrames 2; height 3 matches the
    // metadata directly.
    EXPECT_EQ(4, image->GetSurface()->w);
    EXPECT_EQ(3, image->GetSurface()->h);
    EXPECT_EQ(IMAGE_FLAG_OPAQUE, image->GetFlags());
    EXPECT_EQ(2, image->GetMetadata().GetByName("numFrames").GetInteger());
    EXPECT_EQ(RESOURCE_IMAGE, info->GetType());
    EXPECT_EQ(1, info->GetAcquireCount());

    // A marker at the root of the search path stops the whole scan.
    WriteFile(Dir("marked/DO_NOT_SCAN"), "");
    WriteFile(Dir("marked/New.png"), "x");
    Manager().AddScanner(new PhysFSResourceScanner(Dir("marked")));
    int warnings = log.Count("WARNING");
    Manager().ScanAll();
    EXPECT_EQ(nullptr, Manager().FindInfo("New.png", true));
    // The unchanged count shows the duplicate Ball.png was not met again on this pass.
    EXPECT_EQ(warnings, log.Count("WARNING"));
}

TEST_F(ScannerTest, PackagesThatCannotBeMountedAreNamedAtOnce)
{
    // What no archive of the game holds is the install's fault, said in one sentence.
    WriteFile(Dir("broken.fun"), "this is no zip archive");
    // The constructor itself throws PackUnusable, before the scanner reaches any manager.
    EXPECT_EQ("Could not mount the resource package \"" + Dir("broken.fun") +
                  "\": it is damaged or cut short: no zip end-of-directory record closes it.",
              BB_EXCEPTION_MESSAGE(PhysFSResourceScanner(Dir("broken.fun")), PackUnusable));
    EXPECT_EQ("Could not mount the resource package \"" + Dir("missing.fun") +
                  "\": it does not exist.",
              BB_EXCEPTION_MESSAGE(PhysFSResourceScanner(Dir("missing.fun")), PackUnusable));

    // The failed scanners left nothing behind: a good package still mounts and scans.
    WriteFile(Dir("good/x.png"), "x");
    // A plain folder given to the PhysFS scanner mounts like a package.
    Manager().AddScanner(new PhysFSResourceScanner(Dir("good")));
    Manager().ScanAll();
    EXPECT_NE(nullptr, Manager().FindInfo("x.png", true));
}

TEST_F(ScannerTest, ADamagedPackageEntryIsNamedWithItsPackage)
{
    std::string text;
    // 2000 lines of a few repeating forms compress well, so the entry is stored deflated, as
    // asserted below.
    for (int i = 0; i < 2000; ++i)
        text += "LoadConfig { level = " + std::to_string(i % 7) + " }\n";
    WriteFile(Dir("pkg/Scripts/Big.lua"), text);
    ZipFolder(Dir("pkg"), Dir("damaged.fun"));

    // The first byte of the compressed data becomes a block type that does not exist.
    std::string zip = ReadFile(Dir("damaged.fun"));
    // A zip local file header is 30 bytes, followed directly by the file name, so the name's
    // position minus 30 is the header; the next line checks its signature.
    std::size_t header = zip.find("Scripts/Big.lua") - 30; // its local header comes first
    ASSERT_EQ(header, zip.find("PK\x03\x04", header));
    // Reads a little-endian 16-bit field, the form zip headers use.
    auto word = [&](std::size_t at) {
        return static_cast<unsigned char>(zip[at]) | static_cast<unsigned char>(zip[at + 1]) << 8;
    };
    // Offset 8 holds the compression method, where 8 means deflate.
    ASSERT_EQ(8, word(header + 8)); // deflated
    // Data follows the 30-byte header, the name (length at offset 26) and the extra field (length
    // at offset 28).
    std::size_t data = header + 30 + word(header + 26) + word(header + 28);
    // In 0xFF the lowest bit marks the final block and the next two bits give type 3, which
    // deflate reserves.
    zip[data] = '\xFF';
    WriteFile(Dir("damaged.fun"), zip);

    Manager().AddScanner(new PhysFSResourceScanner(Dir("damaged.fun")));
    // Scanning still lists the entry; the damage shows only when it is read below.
    Manager().ScanAll();
    ResourceInfo* info = Manager().FindInfo("Big.lua", true);
    ASSERT_NE(nullptr, info);
    PhysFSFileReader reader;
    const void* bytes = nullptr;
    uint32_t size = 0;
    std::string message =
        BB_EXCEPTION_MESSAGE(reader.Read(info->Name(), bytes, size), ResourceLoadError);
    // Only the message's start is fixed: entry path and package path, with the decompressor's text
    // after the colon left open.
    EXPECT_EQ(0u, message.find("Could not read \"Scripts/Big.lua\" from \"" + Dir("damaged.fun") +
                               "\": "))
        << message;
}

TEST_F(ScannerTest, ThePackReaderReadsOnlyRegularFilesOfBoundedSize)
{
    // A folder pack: a FIFO and an over-size file among the levels, beside a good one.
    WriteFile(Dir("pack/Levels/Good.lua"), "Levels.Good = {}\n");
    const std::string fifo = Dir("pack/Levels/Zfifo.lua");
    // The named pipe sits among the levels, so the scan lists it like a file.
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    // A writer holds the FIFO open, so that a reader that opens it is not stuck there.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(3, ::write(writer, "x=1", 3));
    WriteFile(Dir("pack/Levels/Huge.lua"), "");
    // 64 shifted left by 20 is 64 MiB, 67108864 bytes; one more puts the file just past the limit
    // named below without writing its content.
    ASSERT_EQ(0, ::truncate(Dir("pack/Levels/Huge.lua").c_str(), (off_t(64) << 20) + 1));
    Manager().AddScanner(new PhysFSResourceScanner(Dir("pack")));
    Manager().ScanAll();

    EXPECT_EQ("Levels.Good = {}\n", Bytes("Good.lua"));
    PhysFSFileReader reader;
    const void* bytes = nullptr;
    uint32_t size = 0;
    EXPECT_EQ(
        "Could not read \"Levels/Zfifo.lua\" from \"" + Dir("pack") +
            "\": it is not a regular file",
        BB_EXCEPTION_MESSAGE(reader.Read("Levels/Zfifo.lua", bytes, size), ResourceLoadError));
    EXPECT_EQ("Could not read \"Levels/Huge.lua\" from \"" + Dir("pack") +
                  "\": it is larger than the 64 MiB a file of a pack may hold",
              BB_EXCEPTION_MESSAGE(reader.Read("Levels/Huge.lua", bytes, size), ResourceLoadError));
    ::close(writer);
}

// The pack's files are data: one that takes the name of a script of the program, and any
// other, never runs with the full library, while the level runner still reads the pack's
// level files by name.
TEST_F(ScannerTest, APackFileNeverRunsAsOneOfTheProgramsScripts)
{
    WriteFile(Dir("program/Game.lua"), "RanScript = 'program'\n");
    WriteFile(Dir("program/Kept.lua"), "RanKept = true\n");
    // Scanned after the program's folder, this Game.lua replaces the program's under the same
    // name.
    WriteFile(Dir("pack/Levels/Game.lua"), "RanScript = 'pack'\n");
    WriteFile(Dir("pack/Levels/Extra.lua"), "RanExtra = true\n");
    Manager().AddScanner(new WindowsDirectoryResourceScanner(Dir("program")));
    Manager().AddScanner(new PhysFSResourceScanner(Dir("pack")));
    Manager().ScanAll();

    // Kept.lua has only the program's file behind it, so it runs.
    MakoLuaState::DoResourceFile(State(), "Kept.lua");
    EXPECT_TRUE(State()->GetGlobal("RanKept").GetBoolean());
    for (const char* name : {"Game.lua", "Extra.lua"})
        EXPECT_EQ(std::string("The script resource \"") + name +
                      "\" is not one of the program's own files; it is not run.",
                  BB_EXCEPTION_MESSAGE(MakoLuaState::DoResourceFile(State(), name), ScriptError));
    // RanScript is nil, so neither the pack's Game.lua nor the program's copy it replaced ran.
    EXPECT_TRUE(State()->GetGlobal("RanScript").IsNil());
    EXPECT_TRUE(State()->GetGlobal("RanExtra").IsNil());
    // ScriptSource::Read still gives the pack file's text, the path by which level files are read.
    EXPECT_EQ("RanExtra = true\n", ScriptSource::Read("Extra.lua"));
    // A name nobody holds is still reported as missing.
    EXPECT_NE("", BB_EXCEPTION_MESSAGE(MakoLuaState::DoResourceFile(State(), "None.lua"),
                                       ResourceNotFoundException));
}

TEST_F(ScannerTest, ImagesLoadFromFoldersWithMetadataAndAlpha)
{
    WriteFile(Dir("art/Glow.png"), AlphaPng());
    WriteFile(Dir("art/Solid.png"), OpaquePng());
    WriteFile(Dir("art/Shout.PNG"), OpaquePng());
    WriteFile(Dir("art/Bad.png"), "not an image");
    // Only Glow.png gets metadata, so Solid.png's metadata below is nil.
    WriteFile(Dir("art/image.cfg"), "Metadata { ['Glow.png'] = { width = 5, colorKey = true } }");
    Manager().AddLoader(new SDLImageLoader);
    Manager().AddScanner(new WindowsDirectoryResourceScanner(Dir("art")));
    Manager().ScanAll();

    auto* glow = dynamic_cast<SurfaceResource*>(Manager().Acquire("Glow.png"));
    ASSERT_NE(nullptr, glow);
    // Width 5 comes from the metadata; the height 2 is not set by it.
    EXPECT_EQ(5, glow->GetSurface()->w);
    EXPECT_EQ(2, glow->GetSurface()->h);
    EXPECT_EQ(0, glow->GetFlags());
    EXPECT_EQ(5, glow->GetMetadata().GetByName("width").GetInteger());
    auto* solid = dynamic_cast<SurfaceResource*>(Manager().Acquire("Solid.png"));
    ASSERT_NE(nullptr, solid);
    EXPECT_EQ(IMAGE_FLAG_OPAQUE, solid->GetFlags());
    EXPECT_TRUE(solid->GetMetadata().IsNil());
    // SysmemImageBytes counts image memory in use, nonzero once images are loaded.
    EXPECT_GT(SysmemImageBytes, 0);

    // Only exact lower-case extensions on a real name are images.
    EXPECT_EQ(nullptr, Manager().Acquire("Shout.PNG"));
    // A picture that cannot be decoded is named in the log and an empty one stands in.
    {
        LogCapture log(Dir("bad.log"));
        EXPECT_NE(nullptr, Manager().Acquire("Bad.png"));
        EXPECT_EQ(1, log.Count("Warning: the resource \"Bad.png\" could not be loaded (Could not "
                               "load image: / file=" +
                               Dir("art/Bad.png") + " / error="))
            << log.Text();
    }

    SDLImageLoader loader;
    // A name that is only the extension is no image name, while .bmp and .jpg names are.
    EXPECT_FALSE(loader.CanLoad(ResourceInfo(".png", nullptr)));
    EXPECT_TRUE(loader.CanLoad(ResourceInfo("a.bmp", nullptr)));
    EXPECT_TRUE(loader.CanLoad(ResourceInfo("a.jpg", nullptr)));
    ResourceInfo orphan("x.png", nullptr);
    // With no entry data the loader fails at SDL_RWFromMem and names the file; SDL's own text
    // after error= is left open.
    EXPECT_EQ(0u, BB_EXCEPTION_MESSAGE(loader.LoadResource(nullptr, orphan), ResourceLoadError)
                      .find("SDL_RWFromMem failed:\nfile=x.png\nerror="));

    // Releasing the manager gives every image's memory back.
    DestroyManager();
    // After DestroyManager the image memory counter is back to zero.
    EXPECT_EQ(0, SysmemImageBytes);
}

TEST_F(ScannerTest, ScannersRunInOrderAndLaterSourcesReplaceEarlierOnes)
{
    LogCapture log(Dir("log.txt"));
    // Site, then the program's own files, then the package.
    WriteFile(Dir("Site/Logo.png"), "site logo");
    WriteFile(Dir("Site/Setup.lua"), "site setup");
    WriteFile(Dir("Site/Only.txt"), "site only");
    WriteFile(Dir("Assets/Logo.png"), "package logo");
    WriteFile(Dir("Assets/Song.mid"), "package song");
    static const unsigned char kSetup[] = "program setup";
    // Holds Setup.lua and SETUP.LUA, each ended by a zero byte; minus one drops the literal's own
    // terminator, leaving 20 bytes, and Bytes below finds the SETUP.LUA data under Setup.lua.
    static const unsigned char kTable[] = "Setup.lua\0SETUP.LUA\0";
    // 13 is the length of "program setup" without its terminator.
    static const ProgramResourceEntry kProgram[] = {
        {"MAKO_RESOURCE", "SETUP.LUA", kSetup, 13},
        {"MAKO_RESOURCE", "RESOURCE_TABLE", kTable, sizeof(kTable) - 1},
    };
    RegisterProgramResources(kProgram, 2);
    // The guard unregisters kProgram when the body ends, also when an ASSERT returns early.
    struct Unregister
    {
        ~Unregister() { UnregisterProgramResources(kProgram); }
    } unregister;

    Manager().AddScanner(new WindowsDirectoryResourceScanner(Dir("Site"), true));
    Manager().AddScanner(new WindowsApplicationResourceScanner);
    Manager().AddScanner(new PhysFSResourceScanner(Dir("Assets")));
    Manager().ScanAll();

    // The package, scanned last, wins Logo.png; Setup.lua comes from the program, which replaced
    // the site's copy; Only.txt and Song.mid each had one source.
    EXPECT_EQ("package logo", Bytes("Logo.png"));
    EXPECT_EQ("program setup", Bytes("Setup.lua"));
    EXPECT_EQ("site only", Bytes("Only.txt"));
    EXPECT_EQ("package song", Bytes("Song.mid"));
    EXPECT_EQ(1, log.Count("WARNING: Resource being replaced: name = Logo.png\n"));
    EXPECT_EQ(1, log.Count("WARNING: Resource being replaced: name = Setup.lua\n"));
    // Exactly two replacements, one for each name held by more than one source.
    EXPECT_EQ(2, log.Count("WARNING: Resource being replaced"));

    // A path mounted later goes in front of the earlier ones, and one pass scans the merged
    // search path once, whatever the number of PhysFS scanners.
    Manager().AddScanner(new PhysFSResourceScanner(Dir("Site")));
    Manager().ScanAll();
    // The site, mounted after the package, sits in front of it in the merged search path, so its
    // Logo.png is found.
    EXPECT_EQ("site logo", Bytes("Logo.png"));
    EXPECT_EQ("Logo.png", Manager().FindInfo("Logo.png")->Name());
    // Song.mid is reported replaced once, as the merged path is scanned again on this pass.
    EXPECT_EQ(1, log.Count("WARNING: Resource being replaced: name = Song.mid\n"));
}
