// The trip-wire sweep of the files the game reads besides levels (TripWireSweep.h says what
// the sweep is): every key of a player card, of the configuration and of a metadata entry
// holds every hostile value as data.
#include "GameApp.h"
#include "TripWireSweep.h"

#include "core/Config.h"
#include "core/Utility.h"
#include "display/Image.h"
#include "lua/MakoLuaState.h"
#include "players/CardCheck.h"
#include "resources/ResourceManager.h"
#include "resources/SDLImageLoader.h"
#include "resources/WindowsDirectoryResourceScanner.h"
#include "scene/Actor.h"
#include "scene/SceneHost.h"
#include "screens/ArcadeArtifactScreen.h"
#include "screens/ArcadeLabScreen.h"
#include "screens/ArcadeMapScreen.h"
#include "screens/ArcadeMenuScreen.h"
#include "screens/PaperRules.h"
#include "screens/ScreenManager.h"
#include "sound/BASSSoundLoader.h"
#include "sound/DirectMusicLoader.h"
#include "sound/MusicSegment.h"
#include "sound/Sound.h"
#include "support/RequiredFiles.h"
#include "support/TempHome.h"
#include "support/engine/DataVoice.h"
#include "support/engine/LogCapture.h"
#include "widgets/ButtonCaption.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace tripwire;

// ---- Player cards and the configuration -----------------------------------------------------

namespace {

// A card in the saver's form, as a table the card file names c.
const char kCardTable[] =
    "local c = { Card_Version = 4, Game_Modes = { Adventure = { EpisodeSelected = 1, "
    "EpisodeUnlocked = 1, LevelRecords = { Welcome = { artifact = 'x', award = 0, balls = 3, "
    "loot = 40, score = 100, secret = 1, time = 30 } }, LevelSelected = 1, LevelUnlocked = 2, "
    "Rank = 'Novice', Top_Words = { { game_guid = 5, word = 'word', word_score = 9 } }, "
    "ballsLeft = 3, latestArtifact = 'x' }, Lab = { LevelRecords = { Bonus1 = { artifact = 'x', "
    "score = 5, secret = 1 } }, Rank = 'Novice' } }, Game_Records = {}, Game_Saves = { "
    "Adventure = { Board = {}, CurrentRound = 0 } }, Name = 'Tripper', Options = { "
    "['game.mode'] = 'Adventure', ['player.skill'] = 'casual' }, guid = 77 }\n";

class TripWireFileSweep : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { bbtest::OpenGameResources(); }

    bbtest::TempHome home;
};

} // namespace

// Each key of a card, each value: the card is read, the menu, the map, the lab and the finds
// are shown and a game is played a little.
TEST_F(TripWireFileSweep, EveryKeyOfACardHoldsEveryHostileValueAsData)
{
    std::vector<std::string> sites = {"Name",
                                      "guid",
                                      "Card_Version",
                                      "Options",
                                      "Options['game.mode']",
                                      "Options['player.skill']",
                                      "Options['Welcome.shown']",
                                      "Game_Modes",
                                      "Game_Records",
                                      "Game_Saves",
                                      "Game_Saves.Adventure.Board",
                                      "Game_Saves.Adventure.CurrentRound",
                                      "Game_Modes.Adventure",
                                      "Game_Modes.Adventure.LevelRecords",
                                      "Game_Modes.Adventure.LevelRecords.Welcome",
                                      "Game_Modes.Adventure.Top_Words[1]",
                                      "Game_Modes.Lab.Rank",
                                      "Game_Modes.Lab.LevelRecords.Bonus1.score"};
    for (const char* key : {"artifact", "award", "balls", "loot", "score", "secret", "time"})
        sites.push_back(std::string("Game_Modes.Adventure.LevelRecords.Welcome.") + key);
    for (const char* key : {"word", "game_guid", "word_score"})
        sites.push_back(std::string("Game_Modes.Adventure.Top_Words[1].") + key);
    const CardCheck::ModeShape& shape = CardCheck::GetModeShape();
    std::set<std::string> modeKeys = {
        "EpisodeSelected", "EpisodeUnlocked", "LevelSelected", "LevelUnlocked", "Rank",
        "ballsLeft",       "latestArtifact"};
    for (const auto& counter : shape.counters)
        modeKeys.insert(counter.key);
    for (const char* key : shape.names)
        modeKeys.insert(key);
    for (const char* key : shape.lists)
        modeKeys.insert(key);
    for (const std::string& key : modeKeys)
        sites.push_back("Game_Modes.Adventure['" + key + "']");

    const std::vector<Value> values = HostileValues();
    Tally tally{"cards"};
    tally.values = int(values.size());
    tally.sites = int(sites.size());
    const std::string folder = home.Path() + "/cards/";
    // Thirteen keys far apart in the list at a time.
    const std::size_t stride = (sites.size() + 12) / 13;
    for (std::size_t first = 0; first < stride; ++first)
        for (const Value& value : values) {
            std::string run = "card", assignments;
            for (std::size_t i = first; i < sites.size(); i += stride) {
                run += " " + sites[i];
                assignments += "c." + sites[i] + " = " + value.lua + "\n";
            }
            run += " = " + value.label;
            SCOPED_TRACE(run);
            const long from = gametest::SweepTally::Now();
            bbtest::LogCapture log;
            bbtest::DataVoice voice;
            {
                bbtest::GameApp app;
                bbtest::WriteFile(folder + "Player1.card",
                                  kCardTable + assignments + "Player(c)\n");
                Armed armed;
                try {
                    bbtest::RunLua("Paths = Paths or {} Paths.PlayerData = '" + folder +
                                   "' LoadGameData()");
                    app.DispatchPosted();
                    app.Screens()->AddScreen(new Screen("SplashScreen", "", nullptr));
                    app.Screens()->AddScreen(new ArcadeMapScreen());
                    app.Screens()->AddScreen(new ArcadeLabScreen());
                    app.Screens()->AddScreen(new ArcadeArtifactScreen());
                    app.Screens()->AddScreen(new ArcadeMenuScreen());
                    for (const char* name :
                         {"MenuScreen", "MapScreen", "LabScreen", "ArtifactScreen"}) {
                        app.SwitchTo(name);
                        app.Pass(2);
                    }
                    app.StartGame();
                    app.Pass(20);
                } catch (const std::exception& e) {
                    ADD_FAILURE() << run << ": " << e.what();
                }
                EXPECT_EQ(0, g_Wires.calls) << run << ": " << Armed::Calls() << "\n"
                                            << log.Text().substr(0, 1500);
            }
            EXPECT_EQ("", voice.Faults(log.Text())) << run;
            tally.Ran(run, from);
        }
}

namespace {

// The settings the game holds to a range hold a finite number written there within it once
// the file is read (the log level a whole number), and one written outside it is named once.
void ExpectSettingsHeld(const std::string& written, const std::string& logText)
{
    lua_State* L = luaL_newstate();
    const bool number =
        luaL_dostring(L, ("return " + written).c_str()) == 0 && lua_type(L, -1) == LUA_TNUMBER;
    const double n = number ? lua_tonumber(L, -1) : 0;
    lua_close(L);
    for (const auto& [key, high, whole] :
         {std::make_tuple("log_level", 4.0, true), std::make_tuple("music_volume", 100.0, false),
          std::make_tuple("sfx_volume", 100.0, false)}) {
        if (!number || !std::isfinite(n))
            continue;
        const LuaPlus::LuaObject held = Config::GetCurrent()->GetObject(key);
        const double h = held.IsNumber() ? held.GetNumber() : -1;
        EXPECT_TRUE(h >= 0 && h <= high && (!whole || h == std::trunc(h))) << key << " " << h;
        const std::string named = std::string("Configuration key \"") + key + "\" of ";
        const std::size_t at = logText.find(named);
        const bool outside = !(n >= 0 && n <= high) || (whole && n != std::trunc(n));
        EXPECT_EQ(outside, at != std::string::npos) << key;
        EXPECT_EQ(std::string::npos, logText.find(named, at == std::string::npos ? 0 : at + 1));
    }
}

} // namespace

// Every key of the configuration holds each value at once: the file is read and a game
// started.
TEST_F(TripWireFileSweep, EveryKeyOfTheConfigurationHoldsEveryHostileValueAsData)
{
    const std::vector<std::string> sites = {
        "CollisionIterations", "dictionary.active", "dictionary.name", "dictionary.user.active",
        "full_screen",         "GlobalCFM",         "GlobalERP",       "log_level",
        "music_volume",        "sfx_volume",        "startscreen",     "use_3d_acceleration"};
    const std::vector<Value> values = HostileValues();
    Tally tally{"configuration"};
    tally.values = int(values.size());
    tally.sites = int(sites.size());
    const std::string path = home.Path() + "/bumperlux.cfg";
    for (const Value& value : values) {
        const std::string run = "configuration every key = " + value.label;
        SCOPED_TRACE(run);
        const long from = gametest::SweepTally::Now();
        bbtest::LogCapture log;
        bbtest::DataVoice voice;
        {
            bbtest::GameApp app;
            std::string text = "local t = {}\n";
            for (const std::string& site : sites)
                text += "t['" + site + "'] = " + value.lua + "\n";
            bbtest::WriteFile(path, text + "LoadConfig(t)\n");
            Armed armed;
            try {
                Config::GetCurrent()->ReadFile(path);
                app.StartGame();
                app.Pass(30);
                ExpectSettingsHeld(value.lua, log.Text());
            } catch (const std::exception& e) {
                ADD_FAILURE() << run << ": " << e.what();
            }
            EXPECT_EQ(0, g_Wires.calls) << run << ": " << Armed::Calls() << "\n"
                                        << log.Text().substr(0, 1500);
        }
        EXPECT_EQ("", voice.Faults(log.Text())) << run;
        tally.Ran(run, from);
    }
}

// ---- Metadata files -------------------------------------------------------------------------

namespace {

// The keys the game reads from a metadata entry, with the entry each sits in: a picture cut
// into frames, with animations, a caption's insets and paper rules; a song with its parts; a
// sound. A path below a key gives the value to one element of it.
const std::pair<const char*, const char*> kMetadataSites[] = {{"png", "numFrames"},
                                                              {"png", "width"},
                                                              {"png", "height"},
                                                              {"png", "gap_y"},
                                                              {"png", "colorKey"},
                                                              {"png", "combinedAlpha"},
                                                              {"png", "noAlpha"},
                                                              {"png", "captionInset"},
                                                              {"png", "captionInset[1]"},
                                                              {"png", "rules"},
                                                              {"png", "rules.top"},
                                                              {"png", "rules.pitch"},
                                                              {"png", "rules.last"},
                                                              {"png", "Animations"},
                                                              {"png", "Animations.spin"},
                                                              {"png", "Animations.spin[1]"},
                                                              {"png", "Animations.spin[2][2]"},
                                                              {"mid", "parts"},
                                                              {"mid", "parts.Main"},
                                                              {"mid", "parts.Main[1]"},
                                                              {"ogg", "maxSamples"},
                                                              {"ogg", "stream"},
                                                              {"ogg", "volume"},
                                                              {"ogg", "pan"}};

// Each kind's entry as the pack writes it.
const char* MetadataEntry(const std::string& kind)
{
    if (kind == "png")
        return "{ numFrames = 8, width = 32, height = 32, gap_y = 0, captionInset = { 2, 3 }, "
               "rules = { top = 1, pitch = 4, last = 20 }, "
               "Animations = { spin = { 0, { 'delay', 40 }, 1, 2, 3 } } }";
    if (kind == "mid")
        return "{ parts = { GetReady = { 1, 2 }, Main = { 3, 4 } } }";
    return "{ maxSamples = 4, volume = 80, pan = 0 }";
}

// The file of a site: a copy of the pack's file of its kind, one for each key.
std::string MetadataFile(const std::string& kind, const std::string& key)
{
    std::string name = key;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return "Sweep." + name + "." + kind;
}

class TripWireMetadataSweep : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { bbtest::OpenGameResources(); }

    // Reads the folder through a resource manager of its own and uses every file: each
    // picture is cut into its frames, its caption insets, paper rules and animations are
    // read; each song gives its parts; each sound is played. What fails is returned.
    static std::string Exercise(const std::string& folder, const std::vector<std::string>& names)
    {
        ResourceManager manager(GetGlobalLuaState());
        manager.AddLoader(new SDLImageLoader());
        manager.AddLoader(new DirectMusicLoader());
        manager.AddLoader(new BASSSoundLoader());
        manager.AddScanner(new WindowsDirectoryResourceScanner(folder + "/"));
        try {
            manager.ScanAll();
            for (const std::string& name : names) {
                if (EndsWith(name, ".png")) {
                    Image image(name);
                    for (int frame = 0; frame < image.GetNumFrames(); ++frame)
                        delete image.ExtractFrame(frame);
                    Actor actor;
                    actor.SetImageFromResource(name);
                    CaptionInsets(actor);
                    PaperRules::Rules rules;
                    PaperRules::Read(&image, rules);
                    // Every animation the mended metadata still holds plays a while.
                    const LuaPlus::LuaObject metadata = image.GetMetadata();
                    if (metadata.IsTable() && metadata["Animations"].IsTable())
                        for (LuaPlus::LuaTableIterator it(metadata["Animations"]); it; it.Next()) {
                            if (!it.GetKey().IsString())
                                continue;
                            actor.LoopAnimation(it.GetKey().GetString());
                            for (int pass = 0; pass < 10; ++pass)
                                actor.Tick();
                        }
                    actor.SetAnimation(nullptr);
                    SceneHost::DeleteScheduledActors();
                } else if (EndsWith(name, ".mid")) {
                    if (MusicSegment* song = MusicSegment::GetSegment(name)) {
                        int first = 0, count = 0;
                        for (const char* part : {"GetReady", "Main", "Letter"})
                            song->GetPartRange(part, first, count);
                    }
                } else if (Sound::GetSound(name)) {
                    Sound::PlaySound(name, false);
                }
            }
        } catch (const std::exception& e) {
            return e.what();
        }
        return std::string();
    }

    bbtest::TempHome home;
};

} // namespace

// Every key of a metadata entry, each value, one file per key so that no key's mend hides
// another's; and each whole entry given each value. The file is read through the game's
// scanner and loaders and every file used. A file that holds a function it made is refused
// and named; any other failure must name the metadata file.
TEST_F(TripWireMetadataSweep, EveryKeyOfAMetadataEntryHoldsEveryHostileValueAsData)
{
    const std::string pack = bbtest::AssetPackFolder();
    BB_REQUIRE_FILE(pack + "/Images/Powerups/Bling.Coin.png", "the pack's pictures");
    const std::string folder = home.Path() + "/meta";
    std::filesystem::create_directories(folder);
    const std::pair<const char*, std::string> sources[] = {
        {"png", pack + "/Images/Powerups/Bling.Coin.png"},
        {"mid", pack + "/Test/TestSong.mid"},
        {"ogg", pack + "/Sounds/Balls/Beep03.ogg"}};
    std::vector<std::string> names;
    std::string base = "local m = {}\n";
    for (const auto& [kind, key] : kMetadataSites) {
        names.push_back(MetadataFile(kind, key));
        base += "m['" + names.back() + "'] = " + MetadataEntry(kind) + "\n";
    }
    for (const auto& [kind, source] : sources) {
        names.push_back(std::string("Sweep.") + kind);
        base += "m['" + names.back() + "'] = " + MetadataEntry(kind) + "\n";
    }
    for (const std::string& name : names)
        for (const auto& [kind, source] : sources)
            if (EndsWith(name, kind))
                std::filesystem::copy_file(source, folder + "/" + name);

    const std::vector<Value> values = HostileValues();
    Tally tally{"metadata entries"};
    tally.values = int(values.size());
    tally.sites = int(std::size(kMetadataSites)) + int(std::size(sources));
    for (const Value& value : values)
        for (const bool whole : {false, true}) {
            const std::string run = std::string("metadata ") +
                                    (whole ? "whole entries" : "every key") + " = " + value.label;
            SCOPED_TRACE(run);
            const long from = gametest::SweepTally::Now();
            std::string text = base;
            if (whole)
                for (const auto& [kind, source] : sources)
                    text += std::string("m['Sweep.") + kind + "'] = " + value.lua + "\n";
            else
                for (const auto& [kind, key] : kMetadataSites)
                    text +=
                        "m['" + MetadataFile(kind, key) + "']." + key + " = " + value.lua + "\n";
            bbtest::WriteFile(folder + "/metadata.cfg", text + "Metadata(m)\n");
            bbtest::LogCapture log;
            bbtest::DataVoice voice;
            std::string failure;
            {
                Armed armed;
                failure = Exercise(folder, names);
                EXPECT_EQ(0, g_Wires.calls) << run << ": " << Armed::Calls() << "\n"
                                            << log.Text().substr(0, 1500);
            }
            // A file holding a function it made is refused, named, and its folder read without
            // it; the scan goes on.
            if (value.lua == kDataFunction) {
                EXPECT_NE(std::string::npos, log.Text().find("holds a function it made, at"))
                    << run << ": the file is not refused: " << log.Text().substr(0, 1500);
            }
            if (!failure.empty()) {
                EXPECT_NE(std::string::npos, failure.find("metadata.cfg"))
                    << run << ": the failure names no file: " << failure;
            }
            EXPECT_EQ("", voice.Faults(log.Text())) << run;
            tally.Ran(run, from);
        }
}
