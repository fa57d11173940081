#include "FieldSweepCopies.h"

#include "LiveMemory.h"
#include "core/DataReport.h"
#include "core/MemoryBudget.h"
#include "lua/MakoLuaState.h"
#include "support/engine/EngineSetup.h"

#include <map>
#include <string>
#include <vector>

namespace fieldsweep {

namespace {

// What a copy game's live heap may hold beyond the budget: what the game keeps outside it.
const long kCopySlackMb = 96;

// The level every copy case plays: a paddle with its ball and a free ball; a case adds bricks.
const char kCopyLevel[] = R"lua(Levels.CopySweep = {
    fullName = "Copies", noteText = "", fromText = "", music = "Harbour.mid",
    compiledBricks = { },
    paddleStarts = { { position = { 288, 416 }, ballStart = { } } },
    ballStarts = { { position = { 300, 300 }, velocity = { 0, 150 } } },
}
local L = Levels.CopySweep
local function Row(resource, row, first, last, keys)
    for c = first, last do
        local brick = { resource = resource, position = { c, row } }
        for k, v in pairs(keys or {}) do brick[k] = type(v) == "function" and v(c) or v end
        table.insert(L.compiledBricks, brick)
    end
end
)lua";

const Edge kCopyCases[] = {
    {"15 TNT bricks in a row at power 100", "Row('TNTBrick', 8, 3, 17, { explosivePower = 100 })"},
    {"15 TNT bricks in a row at radius 800",
     "Row('TNTBrick', 8, 3, 17, { explosivePower = 1, explosiveRadius = 800 })"},
    // Blasts that share no copy: each radius its own fireball, together more than the budget.
    {"15 TNT bricks in a row at radii 800 down to 660",
     "Row('TNTBrick', 8, 3, 17, { explosivePower = 1, explosiveRadius = function(c) return 830 "
     "- 10 * c end })"},
    {"45 TNT bricks at power 30",
     "for r = 4, 6 do Row('TNTBrick', r, 3, 17, { explosivePower = 30 }) end"},
    {"TNT chain at the top power and radius over 45 bricks",
     "Row('TNTBrick', 4, 3, 17, { explosivePower = 100, explosiveRadius = 800 }) "
     "for r = 6, 7 do Row('RedBrick', r, 3, 17) end"},
    {"20 bricks at polyScale 64 breaking",
     "for i = 0, 19 do table.insert(L.compiledBricks, { resource = 'RedBrick', polyScale = 64, "
     "position = { 1 + i % 5 * 4, 1 + math.floor(i / 5) * 3 } }) end"},
    {"bricks at polyScale 64 that blow up",
     "for i = 0, 9 do table.insert(L.compiledBricks, { resource = 'TNTBrick', polyScale = 64, "
     "explosivePower = 100, position = { 1 + i % 5 * 4, 1 + math.floor(i / 5) * 3 } }) end"},
    {"largest balls with each corona",
     "Row('RedBrick', 4, 3, 17) "
     "for i, corona in ipairs({ 'Breakthru', 'Lightning', 'Glue', 'None' }) do "
     "table.insert(L.compiledBricks, { resource = 'RedBrick', position = { 4 * i, 10 }, "
     "trappedBall = { size = 6, corona = corona, activateBall = true } }) end "
     "L.paddleStarts[1].ballStart = { ballProps = { size = 6, corona = 'Lightning' } }"},
    {"lightning bricks at the top power",
     "Row('LightningBrick', 6, 3, 17, { explosivePower = 100 })"},
    {"goobers that bomb at the top power and radius",
     "Row('RedBrick', 4, 3, 12) L.compiledBricks[1].factories = { { class = 'Factory', "
     "numCreations = 6, timeTriggers = { { duration = 8 } }, creations = { { numberCreated = 4, "
     "objectSpec = { class = 'Goober', resource = 'NormalGoober', explosivePower = 100, "
     "explosiveRadius = 800 } } } } }"},
};

// Played drawn, as the game screen draws each pass, so the copies drawing makes are made too
// (a brick's picture built as it is drawn, turned copies): bricks at the top polyScale turned
// alike (their flashes share one turned copy) and each its own way (each flash turned its own,
// some refused), flashing as they are hit and breaking into pieces.
const Edge kDrawnCopyCases[] = {
    {"drawn: 20 bricks at polyScale 64 turned alike breaking",
     "for i = 0, 19 do table.insert(L.compiledBricks, { resource = 'RedBrick', polyScale = 64, "
     "rotation = 30, position = { 1 + i % 5 * 4, 1 + math.floor(i / 5) * 3 } }) end"},
    {"drawn: 20 bricks at polyScale 64 each turned its own way breaking",
     "for i = 0, 19 do table.insert(L.compiledBricks, { resource = 'RedBrick', polyScale = 64, "
     "rotation = 10 + 3 * i, position = { 1 + i % 5 * 4, 1 + math.floor(i / 5) * 3 } }) end"},
};

// Whether the report says that a brick, a paddle or a ball, which play needs, was ended: a
// refusal in play leaves an effect out, never one of them.
bool EndsWhatPlayNeeds(const DataIssue& issue)
{
    if (issue.text.find("it is left out of play") == std::string::npos)
        return false;
    for (const char* needed : {"Brick", "Paddle", "Ball"})
        if (issue.subject.find(needed) != std::string::npos)
            return true;
    return false;
}

} // namespace

// Plays every copy case; returns the exit status (1 on any fault).
int SweepCopies(FILE* report, Options options)
{
    const long budgetKb = long(MemoryBudget::GetLimit() / 1024);
    options.mostGrowthKb = budgetKb + kCopySlackMb * 1024;
    options.drawing = options.copiesDrawn;
    Sweep sweep(options);
    const Edge* const cases = options.copiesDrawn ? kDrawnCopyCases : kCopyCases;
    const std::size_t count = options.copiesDrawn ? sizeof kDrawnCopyCases / sizeof *kDrawnCopyCases
                                                  : sizeof kCopyCases / sizeof *kCopyCases;
    std::vector<std::string> faults;
    std::fprintf(report,
                 "fieldsweep: copies in play at the budget of %ld MB (live heap from the %s, at "
                 "most %ld MB more), %d passes a game at most\n",
                 budgetKb / 1024, soak::LiveHeapSource(), kCopySlackMb, options.limit);
    std::fprintf(report, "%-56s %-8s %6s %9s %9s %8s\n", "case", "outcome", "passes", "heap MB",
                 "budget MB", "refusals");
    for (std::size_t i = 0; i < count; ++i)
        for (unsigned seed = options.firstSeed; seed <= options.lastSeed; ++seed) {
            const Edge& c = cases[i];
            if (options.copyCase != 0 && int(i) != options.copyCase - 1)
                continue;
            MakoLuaState::LoadString(GetGlobalLuaState(), kCopyLevel + std::string(c.lua));
            std::map<std::string, int> refusals;
            std::vector<std::string> ended;
            DataReport::Listener previous =
                DataReport::SetListener([&refusals, &ended](const DataIssue& issue) {
                    const std::string line = issue.ToString();
                    if (line.find("needs more than the budget") != std::string::npos)
                        ++refusals[line];
                    if (EndsWhatPlayNeeds(issue))
                        ended.push_back(line);
                });
            MemoryBudget::ResetPeak();
            const Game game = sweep.Play("CopySweep", seed);
            DataReport::SetListener(std::move(previous));
            const long budgetPeakKb = long(MemoryBudget::GetPeak() / 1024);
            const std::string name = std::string(c.name) + " seed " + std::to_string(seed);
            if (game.outcome != WON && game.outcome != LOST)
                faults.push_back(name + ": " + game.fault);
            if (game.peakKb > options.mostGrowthKb || budgetPeakKb > budgetKb)
                faults.push_back(name + ": held " + std::to_string(game.peakKb / 1024) + " MB");
            for (const std::string& line : ended)
                faults.push_back(name + ": play lost what it needs: " + line);
            for (const auto& [line, times] : refusals)
                if (times > 1)
                    faults.push_back(name + ": named more than once: " + line);
            std::fprintf(report, "%-56s %-8s %6d %9ld %9ld %8zu\n", name.c_str(),
                         game.outcome == WON    ? "won"
                         : game.outcome == LOST ? "lost"
                                                : "fault",
                         game.passes, game.peakKb / 1024, budgetPeakKb / 1024, refusals.size());
            for (const auto& refusal : refusals)
                std::fprintf(report, "    %s\n", refusal.first.c_str());
        }
    std::fprintf(report, "\nfieldsweep: %zu copy cases, %zu fault(s)\n", count, faults.size());
    for (const std::string& fault : faults)
        std::fprintf(report, "  %s\n", fault.c_str());
    return faults.empty() ? 0 : 1;
}

} // namespace fieldsweep
