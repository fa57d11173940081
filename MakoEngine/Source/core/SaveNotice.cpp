#include "core/SaveNotice.h"

#include "core/DataReport.h"
#include "core/Log.h"
#include "core/PlayerFileKeeper.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

const char* const SaveNotice::kKeptFileName = "Unsaved Play.txt";
const char* const SaveNotice::kKeptPrefix = "When the game last ended: ";

namespace {

// A notice to show: the text of this run's notice, or a line of the kept file.
struct Notice
{
    std::string line;
    bool kept;        // read from the kept file: the last run's
    std::string path; // the file whose save it tells of; "" for none
};

// The largest kept file read: a larger one is held (kept as it is, never written over).
const std::size_t kKeptMaxBytes = 256 * 1024;

// The kept file's last line when more notices were kept than it holds lines.
std::string MoreLine(int count)
{
    return "And " + std::to_string(count) + " more notices of play that was not saved.";
}

const char* const kAnotherCopy = "Another copy of the game saved it first; that copy's save was "
                                 "kept, and the changes made here to it are lost.";
const char* const kOutside = "The file was changed outside the game; the changed file was kept, "
                             "and the changes made here to it are lost.";

const PlayerFileKeeper::Wording kKeptWording = {
    "Warning: the notices of unsaved play \"%1%\" stay where they are (%2%): they are not "
    "written over.\n",
    "Warning: no notice of unsaved play is kept in this run (%1%).\n"};

struct Notices
{
    std::deque<Notice> pending;
    SaveNotice::Teller teller;
    std::string path;                // the kept file; "" until TakeKept
    std::vector<std::string> places; // path, then where it is kept when it cannot be there
    std::set<std::string> toldKept;  // lines of the kept file shown in this run
    int keptPending = 0;
    std::unique_ptr<PlayerFileKeeper> keeper;
    std::string holdEvery; // why no notice may be kept in this run; "" when they may
    // File -> the reasons it was told of in this run, since its last save.
    std::map<std::string, std::set<std::string>> told;
    bool leaving = false; // on the way out: every failure is told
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

// The count of a "more notices" line (kMoreFormat); 0 for any other line.
int MoreCountOf(const std::string& line)
{
    int count = 0;
    char rest[2];
    if (std::sscanf(line.c_str(), "And %d more notices of play that was not saved%1[.]", &count,
                    rest) == 2 &&
        count > 0 && line == MoreLine(count))
        return count;
    return 0;
}

// The file's lines that hold text, every one.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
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

// Reads the kept file at path through its keeper: false when it stands there but cannot be
// read (it is then held); present says whether a file stands there.
bool ReadKept(const std::string& path, std::vector<std::string>& lines, bool& present)
{
    std::string text, reason;
    lines.clear();
    present = false;
    // No place, or a file held (unreadable, or this copy may not save): not read.
    if (path.empty() || Keeper().IsHeld(path))
        return false;
    switch (Keeper().Read(path, kKeptMaxBytes, text, reason)) {
    case USERFILE_READ:
        lines = LinesOf(text);
        present = true;
        return true;
    case USERFILE_MISSING:
        return true;
    default:
        Keeper().Hold(path, reason);
        return false;
    }
}

// Adds a line to the kept file's, merging repeats; a "more notices" line adds to the count.
void AddOnce(std::vector<std::string>& lines, int& more, const std::string& line)
{
    if (const int count = MoreCountOf(line))
        more += count;
    else if (std::find(lines.begin(), lines.end(), line) == lines.end())
        lines.push_back(line);
}

// The kept file's text: the lines, at most kKeptMaxLines, the last saying how many more.
std::string KeptText(const std::vector<std::string>& lines, int more)
{
    const std::size_t max = static_cast<std::size_t>(SaveNotice::kKeptMaxLines);
    std::size_t whole = lines.size();
    if (whole + (more > 0 ? 1 : 0) > max)
        whole = max - 1;
    more += static_cast<int>(lines.size() - whole);
    std::string bytes;
    for (std::size_t i = 0; i < whole; ++i)
        bytes += lines[i] + "\n";
    if (more > 0)
        bytes += MoreLine(more) + "\n";
    return bytes;
}

// Said on standard error on the way out (no letter follows) and in the log.
void SayKeptFailure(bool leaving, const std::string& text)
{
    Log("Warning: %s\n", text.c_str());
    if (leaving) {
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    }
}

// Writes the kept file again as it stands now: what another start kept there that this run
// has not shown, and, on the way out (withUntold), every notice of this run's still untold;
// the file is removed when nothing is left. It is kept beside the cards, or, when it cannot be
// written there (a full disk), in the spare folder; the other place's file goes.
void RewriteKept(bool withUntold)
{
    Notices& notices = Current();
    if (notices.path.empty())
        return;
    // Untold notices of this run that cannot be kept are lost to the next start: said.
    bool untold = false;
    for (const Notice& notice : notices.pending)
        untold = untold || !notice.kept;
    const bool say = withUntold && untold && notices.holdEvery.empty();
    const std::string cannot = "The notices above of play that was not saved cannot be kept "
                               "for the next start in \"" +
                               notices.path + "\": ";
    const std::vector<std::string>& places = notices.places;
    const std::size_t count = places.size();
    std::vector<char> present(count, 0), readable(count, 0);
    std::vector<std::string> kept;
    int more = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<std::string> lines;
        bool there = false;
        readable[i] = ReadKept(places[i], lines, there);
        present[i] = there;
        for (const std::string& line : lines)
            if (notices.toldKept.count(line) == 0)
                AddOnce(kept, more, line);
    }
    if (withUntold)
        for (const Notice& notice : notices.pending)
            AddOnce(kept, more, notice.line);
    const SaveTurn::Patience patience = withUntold ? SaveTurn::WAIT : SaveTurn::NO_WAIT;
    const bool nothing = kept.empty() && more == 0;
    std::string why = "the file cannot be read, and stays as it is";
    std::size_t written = count;
    for (std::size_t i = 0; i < count && !nothing && written == count; ++i) {
        if (!readable[i])
            continue;
        const KeeperSave save = Keeper().Save(places[i], KeptText(kept, more), patience);
        if (save.IsSaved())
            written = i;
        else if (i == 0)
            why = SaveNotice::WhyNotSaved(save);
    }
    if (!nothing && written == count) {
        SayKeptFailure(say, cannot + why);
        return;
    }
    // The notices stand in one place only (or nowhere, when none is left).
    for (std::size_t i = 0; i < count; ++i)
        if (i != written && present[i] && readable[i] && !Keeper().Remove(places[i], patience))
            Log("Warning: \"%s\" could not be removed; its notices are shown again at the "
                "next start.\n",
                places[i].c_str());
}

// Queues a notice of this run: logged, and told unless the file was told of for the reason
// already (and not saved since); a notice of the file waiting to be shown gives way to it.
void Note(const std::string& path, const std::string& reason, const std::string& text)
{
    Notices& notices = Current();
    // One line: a card's name may hold a line end, and the kept file holds a notice a line.
    const std::string line = OneLineText(text);
    Log("Warning: %s\n", line.c_str());
    if (!path.empty()) {
        if (!notices.told[path].insert(reason).second && !notices.leaving)
            return;
        notices.pending.erase(std::remove_if(notices.pending.begin(), notices.pending.end(),
                                             [&](const Notice& notice) {
                                                 return !notice.kept && notice.path == path;
                                             }),
                              notices.pending.end());
    }
    for (const Notice& notice : notices.pending)
        if (!notice.kept && notice.line == line)
            return;
    notices.pending.push_back(Notice{line, false, path});
}

} // namespace

std::string SaveNotice::TextFor(const std::string& what)
{
    return "Not saved: " + what + ". " + kAnotherCopy;
}

void SaveNotice::Refused(const std::string& what)
{
    Note("", kAnotherCopy, TextFor(what));
}

void SaveNotice::NotSaved(const std::string& path, const std::string& what, const std::string& why)
{
    Note(path, why, "Not saved: " + what + ". " + why);
}

void SaveNotice::Saved(const std::string& path)
{
    Notices& notices = Current();
    notices.told.erase(path);
    notices.pending.erase(
        std::remove_if(notices.pending.begin(), notices.pending.end(),
                       [&](const Notice& notice) { return !notice.kept && notice.path == path; }),
        notices.pending.end());
}

void SaveNotice::Tell(const std::string& text)
{
    Note("", "", text);
}

void SaveNotice::WayOut(bool leaving)
{
    Current().leaving = leaving;
}

std::string SaveNotice::WhyNotSaved(const KeeperSave& save)
{
    const std::string detail = save.reason.empty() ? "" : " (" + save.reason + ")";
    switch (save.outcome) {
    case KEEPER_SAVED:
    case KEEPER_UNCHANGED:
        return std::string();
    case KEEPER_REFUSED:
    case KEEPER_HELD:
        if (save.reason == kFileChangedSinceRead)
            return kAnotherCopy;
        if (save.reason == kFileChangedOutside)
            return kOutside;
        if (save.outcome == KEEPER_HELD)
            return "Its file is kept as it is and is not written over" + detail + ".";
        return kAnotherCopy;
    case KEEPER_NO_TURN:
        return "The save's turn could not be had" + detail + "; the file stays as it was.";
    case KEEPER_FAILED:
        break;
    }
    switch (save.error) {
    case ENOSPC:
    case EDQUOT:
        return "The disk is full" + detail + "; the file stays as it was.";
    case EROFS:
    case EACCES:
    case EPERM:
        return "The folder cannot be written" + detail + "; the file stays as it was.";
    case EFBIG:
        return "The file would be too large" + detail + "; the file stays as it was.";
    default:
        return "It could not be written" + detail + "; the file stays as it was.";
    }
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

void SaveNotice::TakeKept(const std::string& cardsFolder,
                          const std::vector<std::string>& spareFolders)
{
    Notices& notices = Current();
    notices.path = cardsFolder + kKeptFileName;
    notices.places = {notices.path};
    for (const std::string& folder : spareFolders)
        if (!folder.empty() && folder != cardsFolder &&
            std::find(notices.places.begin(), notices.places.end(), folder + kKeptFileName) ==
                notices.places.end())
            notices.places.push_back(folder + kKeptFileName);
    std::vector<std::string> lines;
    for (const std::string& path : notices.places) {
        std::vector<std::string> read;
        bool present = false;
        ReadKept(path, read, present);
        for (const std::string& line : read)
            if (std::find(lines.begin(), lines.end(), line) == lines.end())
                lines.push_back(line);
    }
    // The last run's notices come before any of this run's.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line)
        notices.pending.push_front(Notice{*line, true, ""});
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
