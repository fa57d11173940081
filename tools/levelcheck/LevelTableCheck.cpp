// The level check's look at one level's table after the game built it: its keys (the game's
// own table of them), the resources it names, its bricks against the field, the paddle's line
// and each other, and its actors.
#include "LevelCheck.h"
#include "LevelCheckShared.h"

#include "core/Class.h"
#include "core/ClassManager.h"
#include "core/ClosestName.h"
#include "core/DataReport.h"
#include "core/ObjectBoundary.h"
#include "core/StopSignal.h"
#include "core/TableOrder.h"
#include "core/WorkMeter.h"
#include "field/Brick.h"
#include "field/FieldBounds.h"
#include "logic/Level.h"
#include "logic/LevelKeyCheck.h"
#include "logic/LevelPlace.h"
#include "lua/MakoLuaState.h"
#include "resources/ResourceInfo.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceType.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using LuaPlus::LuaObject;
using LuaPlus::LuaTableIterator;

namespace levelcheck {

namespace {

// The play field on the 640 x 480 screen: its top and its width inside the side walls.
const int kFieldY = FieldBounds{}.top;
const int kFieldWidth = FieldBounds{}.right - FieldBounds{}.left;
// Where the paddle stands when a level names no paddle start of its own (screen y).
const int kDefaultPaddleLine = 416;

std::string Join(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

// The names of the table resources (what a brick or an actor can be made from).
std::vector<std::string> ResourceNames()
{
    std::vector<std::string> names;
    ResourceManager* resources = GetResourceManager();
    if (!resources || !resources->GetContents().IsTable())
        return names;
    for (LuaTableIterator it(resources->GetContents()); it; it.Next()) {
        if (!it.GetKey().IsString())
            continue;
        const ResourceInfo* info = resources->FindInfo(it.GetKey().GetString(), true);
        if (info && info->GetType() == RESOURCE_TABLE)
            names.push_back(it.GetKey().GetString());
    }
    return names;
}

std::vector<std::string> ClassNames()
{
    std::vector<std::string> names;
    for (const Class* c : ClassManager::GetInstance()->GetAllClasses())
        names.push_back(c->GetName());
    return names;
}

} // namespace

// Where a brick stands in the field, with its cell in the brick text.
struct BrickBox
{
    int column, row;
    int x, y, w, h;
    bool Overlaps(const BrickBox& o) const
    {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

// ---- One level -------------------------------------------------------------------------

bool LevelCheck::HoldsTheLimit(const std::string& name)
{
    // A level the game refuses is not built: making its objects could take minutes.
    const int objects = Level::CountFieldObjects(Globals()["Levels"][name.c_str()]);
    if (objects <= Level::MAX_FIELD_OBJECTS)
        return true;
    Report(name, std::to_string(objects) + " bricks and objects: more than the " +
                     std::to_string(Level::MAX_FIELD_OBJECTS) +
                     " a level may hold (compiledBricks, levelActors and extraActors "
                     "together); the game refuses the level");
    return false;
}

void LevelCheck::CheckTable(const std::string& name)
{
    // The check's own look at the table is bounded like any walk over a file's values, by a
    // meter of its own: the game's build, before it, was measured by the game's meter alone.
    WorkMeter meter("the check of level \"" + name + "\"");
    try {
        LevelKeyCheck::Run(name, Globals()["Levels"][name.c_str()]);
        CheckResources(name);
        CheckBricks(name);
        CheckActors(name, "levelActors");
        CheckActors(name, "extraActors");
    } catch (const WorkSpent&) {
        // Not the game's verdict: the build gave that.
        if (!StopSignal::IsRequested())
            Report(name, meter.Describe() + "; the check looks no further at its table", 0, 0,
                   true);
    }
}

void LevelCheck::CheckResources(const std::string& name)
{
    // A song, background or artefact picture the pack does not have (or has as another kind)
    // is said by the game's build, which plays without it; the check adds what the game
    // would find only later: a song without the parts a level plays, an artefact without its
    // entry, a file that cannot be loaded.
    const LuaObject level = Globals()["Levels"][name.c_str()];
    const LuaObject music = level["music"];
    if (music.IsString() && *music.GetString() &&
        IsKnownResourceOfKind(music.GetString(), RESOURCE_MUSIC)) {
        // The parts as the music layer reads them: a measure range of two numbers each.
        const ResourceInfo* info = GetResourceManager()->FindInfo(music.GetString(), true);
        const LuaObject& metadata = info->GetMetadata();
        const LuaObject parts = metadata.IsTable() ? metadata["parts"] : LuaObject();
        std::vector<std::string> missing;
        for (const std::string& part : LevelMusicParts()) {
            const LuaObject range = parts.IsTable() ? parts[part.c_str()] : LuaObject();
            if (!(range.IsTable() && range[1].IsNumber() && range[2].IsNumber()))
                missing.push_back(part);
        }
        if (!missing.empty())
            Report(name, "music " + Quoted(music.GetString()) + " has no part " + Join(missing));
        ReportDamaged(name, "music", music.GetString());
    }
    const LuaObject background = level["backgroundName"];
    if (background.IsString() && IsKnownResourceOfKind(background.GetString(), RESOURCE_IMAGE))
        ReportDamaged(name, "background", background.GetString());

    const LuaObject artefact = level["artefact"];
    if (artefact.IsTable() && artefact["name"].IsString()) {
        const std::string picture = artefact["name"].GetString();
        if (picture != "none") {
            if (IsKnownResourceOfKind(picture, RESOURCE_IMAGE))
                ReportDamaged(name, "artefact picture", picture);
            const LuaObject artifacts = Globals()["Artifacts"];
            if (!artifacts.IsTable() || !artifacts[picture.c_str()].IsTable())
                Report(name, "artefact " + Quoted(picture) + " has no entry in Artifacts");
        }
    }
}

int LevelCheck::PaddleLine(const std::string& name, const LuaObject& level)
{
    int line = -1;
    // What is data's is the object boundary's to say, here as in the game: the meter's end
    // and the program's own mistakes pass on.
    std::string why;
    if (!ObjectBoundary::Contain(
            [&] {
                std::unique_ptr<Level> built(new Level(name, level));
                for (const LuaObject& start : built->GetPaddleStarts()) {
                    if (start["vertical"].IsBoolean() && start["vertical"].GetBoolean())
                        continue;
                    const LuaObject position = start["position"];
                    if (position.IsTable() && position[2].IsNumber()) {
                        const int y = position[2].GetInteger();
                        line = line < 0 ? y : std::min(line, y);
                    }
                }
            },
            &why))
        Report(name, "the level table cannot be read: " + why);
    return line < 0 ? kDefaultPaddleLine : line;
}

bool LevelCheck::CheckBrickNames(const std::string& name, const LuaObject& entry, int row,
                                 int column)
{
    const std::string resource = entry["resource"].IsString() ? entry["resource"].GetString() : "";
    // What the game's build said of the name (a placeholder, a power-up left out) is the one
    // report; the check adds the closest name the game knows.
    if (resource.empty() || !Globals()["Resources"][resource.c_str()].IsTable()) {
        ReportUnlessSaid(name, "unknown brick resource " + Quoted(resource), Quoted(resource),
                         DidYouMean(resource, ResourceNames()), row, column);
        return false;
    }
    ClassManager* classes = ClassManager::GetInstance();
    const LuaObject powerups = entry["powerups"];
    LuaPlus::ForEachListElement(powerups, [&](int, const LuaObject& value) {
        if (value.IsNil())
            return false;
        const std::string powerup = DataKeyText(value);
        if (!classes->GetClass(powerup, true))
            ReportUnlessSaid(name, "unknown power-up class " + Quoted(powerup), Quoted(powerup),
                             DidYouMean(powerup, ClassNames()), row, column);
        return true;
    });
    const LuaObject single = entry["powerupClass"];
    if (single.IsString() && !classes->GetClass(single.GetString(), true))
        ReportUnlessSaid(name, "unknown power-up class " + Quoted(single.GetString()),
                         Quoted(single.GetString()), DidYouMean(single.GetString(), ClassNames()),
                         row, column);
    return true;
}

void LevelCheck::CheckBricks(const std::string& name)
{
    const LuaObject level = Globals()["Levels"][name.c_str()];
    const LuaObject bricks = level["compiledBricks"];
    // Bricks that are not a list are said by the game's build, which refuses the level.
    if (!bricks.IsTable())
        return;
    // Cells are read as the game reads them (Level::ReadCell): what it mends, it says.
    double offset[2] = {0, 0};
    {
        LevelPlace place(name);
        Level::ReadCell(level["offsetPosition"], "offsetPosition", offset[0], offset[1]);
    }
    const int ox = int(offset[0]), oy = int(offset[1]);
    const LuaObject cellWidth = Globals()["BrickWidth"];
    const LuaObject cellHeight = Globals()["BrickHeight"];
    const int cw = cellWidth.IsNumber() ? cellWidth.GetInteger() : 32;
    const int ch = cellHeight.IsNumber() ? cellHeight.GetInteger() : 16;

    const int paddleLine = PaddleLine(name, level);

    std::vector<BrickBox> boxes;
    LuaPlus::ForEachListElement(bricks, [&](int i, const LuaObject& entry) {
        if (!entry.IsTable() || StopSignal::IsRequested())
            return false;
        CheckBrick(name, i, entry, ox, oy, cw, ch, paddleLine, boxes);
        return true;
    });
}

void LevelCheck::CheckBrick(const std::string& name, int i, const LuaObject& entry, int ox, int oy,
                            int cw, int ch, int paddleLine, std::vector<BrickBox>& boxes)
{
    const std::string where = "compiledBricks[" + std::to_string(i) + "]";
    double cell[2];
    bool kept = true;
    {
        LevelPlace place(name, 0, 0, where);
        kept = Level::ReadBrickCell(entry, cell[0], cell[1]);
    }
    const int column = int(cell[0]), row = int(cell[1]);
    if (!CheckBrickNames(name, entry, row, column))
        return;
    const std::string resource = entry["resource"].GetString();

    std::unique_ptr<Brick> brick;
    std::string why;
    if (!ObjectBoundary::Contain(
            [&] {
                // Inside the brick's place a value of the wrong type is reported as the game
                // reports it, and the brick is made as the game makes it, with the default.
                LevelPlace place(name, row, column);
                brick.reset(Brick::CreateFromEntry(
                    kept ? entry : Level::EntryAtCell(entry, cell[0], cell[1]),
                    name + "." + where));
            },
            &why)) {
        Report(name, "the brick cannot be made: " + why, row, column);
        return;
    }
    if (brick->ShowsPlaceholder())
        ReportUnlessSaid(name, Quoted(resource) + " cannot be made and shows the placeholder",
                         "placeholder", "", row, column);
    const BrickBox box{column,
                       row,
                       (column + ox - 1) * cw,
                       (row + oy - 1) * ch,
                       brick->GetWidth(),
                       brick->GetHeight()};
    // A brick outside the field is said by the game's build, once for the level with how
    // many there are (Level::SpawnBricks).
    const bool outside = box.x < 0 || box.y < 0 || box.x + box.w > kFieldWidth;
    if (!outside && kFieldY + box.y + box.h > paddleLine)
        Report(name,
               "the brick reaches below the paddle's line (y " + std::to_string(paddleLine) + ")",
               row, column);
    for (const BrickBox& other : boxes)
        if (box.Overlaps(other))
            Report(name,
                   other.row == row && other.column == column
                       ? std::string("the brick overlaps another brick of the same cell")
                       : "the brick overlaps the brick at row " + std::to_string(other.row) +
                             ", column " + std::to_string(other.column),
                   row, column);
    boxes.push_back(box);
}

void LevelCheck::CheckActors(const std::string& name, const char* key)
{
    const LuaObject actors = Globals()["Levels"][name.c_str()][key];
    if (!actors.IsTable())
        return;
    ClassManager* classes = ClassManager::GetInstance();
    const LuaObject resources = Globals()["Resources"];
    // Every entry, also past a gap the class screen left where it removed one.
    for (const LuaObject& index : GetOrderedKeys(actors)) {
        if (!index.IsNumber())
            continue;
        const std::string what = std::string(key) + "[" + index.ToString() + "]";
        const LuaObject entry = actors[index];
        if (!entry.IsTable()) {
            Report(name, what + " is a " + entry.TypeName() + ", not an object table");
            continue;
        }
        const LuaObject className = entry["class"];
        if (className.IsString() && !classes->GetClass(className.GetString(), true)) {
            // In the words the game's build reports it with, so the two are one line.
            Report(name, what + ": unknown class " + Quoted(ShortenedText(className.GetString())) +
                             "; it is left out" + DidYouMean(className.GetString(), ClassNames()));
            continue;
        }
        const LuaObject resource = entry["resource"];
        if (resource.IsString() && !resources[resource.GetString()].IsTable()) {
            Report(name, what + ": unknown resource " + Quoted(resource.GetString()) +
                             DidYouMean(resource.GetString(), ResourceNames()));
            continue;
        }
        std::string why;
        bool named = true;
        if (!ObjectBoundary::Contain([&] { named = FindClassInResourceTree(entry) != nullptr; },
                                     &why))
            Report(name, what + ": " + why);
        else if (!named)
            Report(name, what + " names no class");
    }
}

} // namespace levelcheck
