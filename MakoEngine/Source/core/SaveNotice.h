#pragma once
// What the player is told when a save of this copy is refused because another copy of the
// game saved that file first (core/PlayerFileKeeper keeps the newer file): whose card or
// which settings were not saved. Each notice is written to the log when it is made and shown
// in the game once, by the teller the game installs (a letter on the shown screen); the
// screen manager offers the oldest notice not shown yet to the teller after every pass, so a
// notice made while nothing can be shown (a dialog open, no screen yet) waits for its turn.
//
// A notice still untold when the game ends (a save refused at quit or at a stop signal, or
// one that waited behind a dialog) is said on standard error, one line each, and kept in a
// file beside the cards (kKeptFileName), written by a keeper of the player's files: the next
// start shows each kept notice as a letter, and removes the file once every one was shown.
//
// Main thread only.
#include <functional>
#include <string>

class SaveNotice
{
public:
    // Shows the text to the player; false when it cannot be shown now (it is offered again).
    using Teller = std::function<bool(const std::string& text)>;

    // Notes that what ("the card of \"ann\" (slot 2)", "the settings music_volume") was not
    // saved because another copy saved its file first; said in the log at once.
    static void Refused(const std::string& what);
    // The text the player is shown for what.
    static std::string TextFor(const std::string& what);
    // Installs the game's teller (null: none; the notices wait).
    static void SetTeller(Teller teller);
    // Offers the oldest notice not shown yet to the teller; it is dropped once shown.
    static void TellPending();
    // How many notices wait to be shown.
    static int CountPending();

    // Reads the notices the last run kept in the folder of the cards (ending in '/') and
    // queues each to be shown, before this run's own; the folder is where this run keeps its
    // untold notices. A kept file that cannot be read stays as it is and is never written.
    static void TakeKept(const std::string& cardsFolder);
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
};
