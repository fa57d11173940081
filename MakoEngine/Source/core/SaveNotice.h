#pragma once
// What the player is told when play or a setting could not be saved, whatever the reason (the
// disk is full, the folder cannot be written, another copy of the game saved the file first,
// the file was changed outside the game, the save's turn could not be had, the file is held),
// and any other notice of the game's own that the player must not miss. Every save of the
// player's files returns its outcome to one place, the keeper of the player's files
// (core/PlayerFileKeeper), which reports it here; no caller chooses whether to tell.
//
// Each notice is written to the log when it is made and shown in the game once, by the teller
// the game installs (a letter on the shown screen); the screen manager offers the oldest notice
// not shown yet to the teller after every pass, so a notice made while nothing can be shown (a
// dialog open, no screen yet) waits for its turn. A file whose save failed is told once for
// one reason until a save of it succeeds (a pending notice of the file is then withdrawn); on
// the way out (WayOut) every save that fails is told again, since what it lost is newer.
//
// A notice still untold when the game ends (a save that failed at quit or at a stop signal, or
// one that waited behind a dialog) is said on standard error, one line each, and kept in a file
// beside the cards (kKeptFileName), written by a keeper of the player's files: the next start
// shows each kept notice as a letter, and removes the file once every one was shown. Kept
// notices are never dropped: repeats are merged, and past kKeptMaxLines the file says how many
// more there were. When the kept file itself cannot be written, that is said on standard error.
//
// Main thread only.
#include <functional>
#include <string>
#include <vector>

struct KeeperSave;

class SaveNotice
{
public:
    // Shows the text to the player; false when it cannot be shown now (it is offered again).
    using Teller = std::function<bool(const std::string& text)>;

    // Notes that what ("the card of \"ann\" (slot 2)", "the settings music_volume") was not
    // saved because another copy saved its file first; said in the log at once.
    static void Refused(const std::string& what);
    // The text the player is shown for what refused so.
    static std::string TextFor(const std::string& what);

    // Notes that what, the file at path, was not saved, why being the sentence for the player
    // (WhyNotSaved): "Not saved: <what>. <why>". Said in the log at once; told unless the file
    // was told for the same reason already in this run (and not saved since).
    static void NotSaved(const std::string& path, const std::string& what, const std::string& why);
    // Notes that the file at path was saved (or needed no saving): its untold notices of this
    // run are withdrawn, and a later failure is told again.
    static void Saved(const std::string& path);
    // The sentence that tells the player why a save came to nothing, from its outcome: "The
    // disk is full.", "The folder cannot be written.", "Another copy of the game saved it
    // first; ...", "The file was changed outside the game; ...", "The save's turn could not be
    // had ...", "The file is kept as it is ...". "" for a save that saved.
    static std::string WhyNotSaved(const KeeperSave& save);
    // Notes a notice of the game's own, text being one whole sentence or more for the player;
    // told, said and kept as every other notice.
    static void Tell(const std::string& text);
    // The game is on its way out: every later failure is told (on standard error), whatever
    // was told in play. Start of a run: false.
    static void WayOut(bool leaving = true);

    // Installs the game's teller (null: none; the notices wait).
    static void SetTeller(Teller teller);
    // Offers the oldest notice not shown yet to the teller; it is dropped once shown.
    static void TellPending();
    // How many notices wait to be shown.
    static int CountPending();

    // Reads the notices the last run kept in the folder of the cards (ending in '/') and in
    // the spare folders (each ending in '/') and queues each to be shown, before this run's
    // own; the cards' folder is where this run keeps its untold notices, the first spare one
    // that takes them where it keeps them when they cannot be written there (a full disk, a
    // turn another program holds). A kept file that cannot be read stays as it is and is
    // never written.
    static void TakeKept(const std::string& cardsFolder,
                         const std::vector<std::string>& spareFolders = {});
    // This copy may not save (reason): the kept file is neither written nor removed.
    static void HoldKept(const std::string& reason);
    // The way out: says every untold notice of this run on standard error, and keeps every
    // untold notice (this run's and the last run's) in the file for the next start, or removes
    // the file when none is left.
    static void KeepUntold();

    // The file beside the cards that keeps untold notices, one a line.
    static const char* const kKeptFileName;
    // What a kept notice's letter starts with.
    static const char* const kKeptPrefix;
    // How many lines the kept file holds at most: the last one then says how many more
    // notices there were ("And 24 more notices of play that was not saved.").
    static const int kKeptMaxLines = 64;
};
