#pragma once
// One budget for what the game holds: every pixel buffer (pictures and every zoomed, turned,
// extracted, blurred or display copy, the hardware backend's textures, label images),
// every sound decoded whole, and the Lua heap of the state that runs data scripts. Each
// file's own bound (a picture's pixels, a sound's length) keeps one file small; the budget
// keeps their sum within the setting `memory_budget_mb` of the configuration
// (kDefaultMegabytes when it gives none).
//
// The budget is charged by the primitives that take the memory, never by their callers:
// the surface manager for every surface record, display copy and texture, the sounds for
// their samples, the data scripts' Lua allocator for the heap (Take, Give). A maker that
// knows the size before it allocates may ask first (Charge), so a refusal costs nothing.
//
// There is one refusal: BudgetExceeded, raised by Charge and Take when what data asks for
// would take what is held past the limit less the program's reserve, after the current
// resource manager let go of what it caches and nobody uses (the releaser). Its text names
// what asked ("the pack needs more than the budget of 768 MB for what the game holds: a
// picture of 2048 x 1024 pixels needs 8.0 MB"). It is a data error of the object being made,
// answered by the object boundary (core/ObjectBoundary), never a crash.
//
// What the program needs for itself (the screen and its layers, a text's image, the
// stand-ins of refused objects) is made inside a ProgramsOwn scope: it draws on a reserve
// set aside from the same total at the start (Reserve, kProgramReserveMegabytes for the
// game and the level check), so data never crowds it out, and it is never refused. Main
// thread only.
#include "core/Exception.h"

#include <functional>
#include <string>

// A charge refused because what the game holds would pass the budget.
MAKO_DECLARE_EXCEPTION(BudgetExceeded);

class MemoryBudget
{
public:
    static constexpr long long kDefaultMegabytes = 768;
    static constexpr long long kMegabyte = 1 << 20;
    // What the game sets aside from the limit at its start for what it makes itself.
    static constexpr long long kProgramReserveMegabytes = 48;

    // Raises BudgetExceeded naming what ("a picture of 64 x 64 pixels") when bytes would not
    // fit even after the releaser let go of what it could. Inside a ProgramsOwn scope room
    // is made and nothing is refused. Holds nothing: for a maker about to allocate.
    static void Charge(long long bytes, const std::string& what);
    // Charge, then hold the bytes (counted in GetCharged): for the primitive that keeps them.
    static void Take(long long bytes, const std::string& what);
    // Bytes taken given back by their owner.
    static void Give(long long bytes);
    // Whether bytes fit now without letting go of anything: for a copy that is only a
    // speed-up (a display copy), made when it fits and skipped otherwise.
    static bool Fits(long long bytes);

    // Within its lifetime, what is charged is the program's own: it draws on the reserve
    // and is never refused. Nests.
    class ProgramsOwn
    {
    public:
        ProgramsOwn();
        ~ProgramsOwn();
        ProgramsOwn(const ProgramsOwn&) = delete;
        ProgramsOwn& operator=(const ProgramsOwn&) = delete;
        static bool IsActive();
    };
    // Sets aside bytes of the limit for the program's own (at most a quarter of the limit
    // counts); 0 until set.
    static void Reserve(long long bytes);
    // What data may hold: the limit less the program's reserve.
    static long long GetDataLimit();

    // Bytes kept (positive) or freed (negative), counted without a charge: for an owner that
    // learns what it holds only after the fact (a sound's decoder). Prefer Take and Give.
    static void Hold(long long bytes);
    static long long GetHeld();
    // The most held since the start or the last ResetPeak (which sets it to what is held).
    static long long GetPeak();
    static void ResetPeak();
    // Every byte taken since the start: what the decodes and copies asked for in all.
    static long long GetCharged();
    // Bytes taken less bytes given back since the start, leaving out what the releaser let go
    // of: across a load, what the primitives it ran hold for what it made.
    static long long GetKept();

    static long long GetLimit();
    // The limit in bytes; values below a megabyte are taken as one.
    static void SetLimit(long long bytes);
    // The limit from the configuration's value (megabytes, a whole number from 1 to
    // 1048576); anything else keeps the default and is named in the log.
    static void SetLimitFromSetting(const std::string& key, double megabytes, bool given);

    // Lets go of what is cached and not in use until at least `needed` bytes are given back,
    // or nothing more can be. Installed by the resource manager while it is current; empty
    // for none.
    using Releaser = std::function<void(long long needed)>;
    static Releaser SetReleaser(Releaser releaser);

    // The refusal's text for bytes that do not fit: the size in megabytes, or in kilobytes
    // (bytes) when it is under a tenth of one.
    static std::string Refusal(long long bytes, const std::string& what);
};
