#include "core/SaveNotice.h"

#include "core/DataReport.h"
#include "core/Log.h"
#include "core/PlayerFileKeeper.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <set>
#include <vector>

const char* const SaveNotice::kKeptFileName = "Unsaved Play.txt";
const char* const SaveNotice::kKeptPrefix = "When the game last ended: ";

namespace {

// A notice to show: the text of this run's refusal, or a line of the kept file.
struct Notice
{
    std::string line;
    bool kept; // read from the kept file: the last run's
};

// The kept file's bounds: what more a file holds is neither read nor shown.
const std::size_t kKeptMaxBytes = 64 * 1024;
const std::size_t kKeptMaxLines = 16;

const PlayerFileKeeper::Wording kKeptWording = {
    "Warning: the notices of unsaved play \"%1%\" stay where they are (%2%): they are not "
    "written over.\n",
    "Warning: no notice of unsaved play is kept in this run (%1%).\n"};

struct Notices
{
    std::deque<Notice> pending;
    SaveNotice::Teller teller;
    std::string path;               // the kept file; "" until TakeKept
    std::set<std::string> toldKept; // lines of the kept file shown in this run
    int keptPending = 0;
    std::unique_ptr<PlayerFileKeeper> keeper;
    std::string holdEvery; // why no notice may be kept in this run; "" when they may
};

Notices& Current()
{
    static Notices notices;
    return notices;
}

PlayerFileKeeper& Keeper()
{
    Notices& notices = Current();
    if (!notices.keeper) {
        notices.keeper = std::make_unique<PlayerFileKeeper>(kKeptWording);
        if (!notices.holdEvery.empty())
            notices.keeper->HoldEvery(notices.holdEvery);
    }
    return *notices.keeper;
}

// The file's lines that hold text, at most kKeptMaxLines.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size() && lines.size() < kKeptMaxLines) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Reads the kept file through its keeper: false when it stands there but cannot be read
// (it is then held); present says whether a file stands there.
bool ReadKept(std::vector<std::string>& lines, bool& present)
{
    Notices& notices = Current();
    std::string text, reason;
    switch (Keeper().Read(notices.path, kKeptMaxBytes, text, reason)) {
    case USERFILE_READ:
        lines = LinesOf(text);
        present = true;
        return true;
    case USERFILE_MISSING:
        lines.clear();
        present = false;
        return true;
    default:
        Keeper().Hold(notices.path, reason);
        return false;
    }
}

void AddOnce(std::vector<std::string>& lines, const std::string& line)
{
    if (std::find(lines.begin(), lines.end(), line) == lines.end())
        lines.push_back(line);
}

// Writes the kept file again as it stands now: what another start kept there that this run
// has not shown, and, on the way out (withUntold), every notice of this run's still untold;
// the file is removed when nothing is left.
void RewriteKept(bool withUntold)
{
    Notices& notices = Current();
    if (notices.path.empty() || Keeper().IsHeld(notices.path))
        return;
    std::vector<std::string> lines;
    bool present = false;
    if (!ReadKept(lines, present))
        return;
    std::vector<std::string> kept;
    for (const std::string& line : lines)
        if (notices.toldKept.count(line) == 0)
            AddOnce(kept, line);
    if (withUntold)
        for (const Notice& notice : notices.pending)
            if (kept.size() < kKeptMaxLines)
                AddOnce(kept, notice.line);
    const SaveTurn::Patience patience = withUntold ? SaveTurn::WAIT : SaveTurn::NO_WAIT;
    if (kept.empty()) {
        if (present && !Keeper().Remove(notices.path, patience))
            Log("Warning: \"%s\" could not be removed; its notices are shown again at the "
                "next start.\n",
                notices.path.c_str());
        return;
    }
    std::string bytes;
    for (const std::string& line : kept)
        bytes += line + "\n";
    const KeeperSave save = Keeper().Save(notices.path, bytes, patience);
    if (!save.IsSaved())
        Log("Warning: the notices of unsaved play could not be kept in \"%s\": %s.\n",
            notices.path.c_str(), save.reason.c_str());
}

} // namespace

std::string SaveNotice::TextFor(const std::string& what)
{
    return "Not saved: " + what +
           ". Another copy of the game saved it first; that copy's save was kept, and the "
           "changes made here to it are lost.";
}

void SaveNotice::Refused(const std::string& what)
{
    // One line: a card's name may hold a line end, and the kept file holds a notice a line.
    const std::string text = OneLineText(TextFor(what));
    Log("Warning: %s\n", text.c_str());
    Current().pending.push_back(Notice{text, false});
}

void SaveNotice::SetTeller(Teller teller)
{
    Current().teller = std::move(teller);
}

void SaveNotice::TellPending()
{
    Notices& notices = Current();
    if (notices.pending.empty() || !notices.teller)
        return;
    const Notice notice = notices.pending.front();
    if (!notices.teller(notice.kept ? kKeptPrefix + notice.line : notice.line))
        return;
    notices.pending.pop_front();
    if (!notice.kept)
        return;
    notices.toldKept.insert(notice.line);
    // Every kept notice was shown: the file goes.
    if (--notices.keptPending == 0)
        RewriteKept(false);
}

int SaveNotice::CountPending()
{
    return static_cast<int>(Current().pending.size());
}

void SaveNotice::TakeKept(const std::string& cardsFolder)
{
    Notices& notices = Current();
    notices.path = cardsFolder + kKeptFileName;
    std::vector<std::string> lines;
    bool present = false;
    if (!ReadKept(lines, present))
        return;
    // The last run's notices come before any of this run's.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        notices.pending.push_front(Notice{*line, true});
    notices.keptPending += static_cast<int>(lines.size());
    if (!lines.empty())
        Log("%d notice(s) of play the last run could not save, kept in \"%s\", are shown.\n",
            static_cast<int>(lines.size()), notices.path.c_str());
}

void SaveNotice::HoldKept(const std::string& reason)
{
    Current().holdEvery = reason;
    Keeper().HoldEvery(reason);
}

void SaveNotice::KeepUntold()
{
    bool said = false;
    for (const Notice& notice : Current().pending)
        if (!notice.kept) {
            std::fprintf(stderr, "%s\n", notice.line.c_str());
            said = true;
        }
    if (said)
        std::fflush(stderr);
    RewriteKept(true);
}
