/*
 * Keeps one account, for the whole program, of the bytes the game holds against a limit, in
 * file-scope counters that every static method shares. Charge checks a request against the data
 * limit, or against the full limit inside a ProgramsOwn scope, after asking the installed releaser
 * to free cached memory. Take charges, then records the bytes in the charged and kept totals and
 * holds them. Give and Hold move the held count, and Hold also raises the peak.
 */
#include "core/MemoryBudget.h"

#include "core/Log.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cmath>

namespace {

long long gLimit = MemoryBudget::kDefaultMegabytes * MemoryBudget::kMegabyte;
long long gHeld = 0;
long long gPeak = 0;
long long gCharged = 0;
// Only Take raises gCharged. gKept also falls on Give, except for frees made while the releaser
// runs.
long long gKept = 0;
long long gReserve = 0;
MemoryBudget::Releaser gReleaser;
// Set while the releaser runs: what it frees must not ask it again.
bool gReleasing = false;

double Megabytes(long long bytes)
{
    return static_cast<double>(bytes) / MemoryBudget::kMegabyte;
}

// A size as a reader takes it in: megabytes from a tenth of one, kilobytes below, and bytes
// below a tenth of a kilobyte, so no size that asks for something reads as nothing.
std::string SizeText(long long bytes)
{
    // The thresholds use integer division: a megabyte over ten is 104857 and 1024 over ten is 102.
    // So 50000 bytes reads "48.8 KB" and 100 bytes reads "100 bytes".
    if (bytes >= MemoryBudget::kMegabyte / 10)
        return boost::str(boost::format("%.1f MB") % Megabytes(bytes));
    if (bytes >= 1024 / 10)
        return boost::str(boost::format("%.1f KB") % (static_cast<double>(bytes) / 1024));
    return boost::str(boost::format("%1% bytes") % bytes);
}

} // namespace

std::string MemoryBudget::Refusal(long long bytes, const std::string& what)
{
    // The limit is shown in whole megabytes, rounded down by integer division.
    return boost::str(boost::format("the pack needs more than the budget of %1% MB for what the "
                                    "game holds decoded: %2% needs %3%") %
                      (gLimit / kMegabyte) % what % SizeText(bytes));
}

namespace {

// Nesting depth of ProgramsOwn scopes.
int gProgramsOwn = 0;

// Lets go of what is cached and unused until bytes more fit under limit, when they would not.
void MakeRoomUnder(long long bytes, long long limit)
{
    // Example: with 700 MB held, a request for 100 MB and a 768 MB limit, the releaser is asked
    // for 32 MB.
    if (gHeld + bytes <= limit || !gReleaser || gReleasing)
        return;
    gReleasing = true;
    // gReleasing is cleared even when the releaser throws; otherwise the releaser would never be
    // called again.
    try {
        gReleaser(gHeld + bytes - limit);
    } catch (...) {
        gReleasing = false;
        throw;
    }
    gReleasing = false;
}

} // namespace

void MemoryBudget::Reserve(long long bytes)
{
    gReserve = std::max(bytes, 0LL);
}

long long MemoryBudget::GetDataLimit()
{
    // A 768 MB limit with a 48 MB reserve gives 720 MB. A 100 MB limit caps the same reserve at 25
    // MB, giving 75 MB.
    return gLimit - std::min(gReserve, gLimit / 4);
}

void MemoryBudget::Charge(long long bytes, const std::string& what)
{
    bytes = std::max(bytes, 0LL);
    // Room is made under the full limit, but nothing is refused, even if the held bytes still
    // exceed it.
    if (gProgramsOwn > 0) {
        MakeRoomUnder(bytes, gLimit);
        return;
    }
    const long long limit = GetDataLimit();
    MakeRoomUnder(bytes, limit);
    // Checked again after the releaser ran, since it may have freed too little.
    if (gHeld + bytes > limit)
        MAKO_THROW(BudgetExceeded, Refusal(bytes, what));
}

void MemoryBudget::Take(long long bytes, const std::string& what)
{
    bytes = std::max(bytes, 0LL);
    Charge(bytes, what);
    gCharged += bytes;
    gKept += bytes;
    Hold(bytes);
}

void MemoryBudget::Give(long long bytes)
{
    // Frees made by the releaser's own run leave gKept unchanged, so GetKept leaves them out.
    if (!gReleasing)
        gKept -= std::max(bytes, 0LL);
    Hold(-std::max(bytes, 0LL));
}

bool MemoryBudget::Fits(long long bytes)
{
    return gHeld + std::max(bytes, 0LL) <= (gProgramsOwn > 0 ? gLimit : GetDataLimit());
}

MemoryBudget::ProgramsOwn::ProgramsOwn()
{
    ++gProgramsOwn;
}

MemoryBudget::ProgramsOwn::~ProgramsOwn()
{
    --gProgramsOwn;
}

bool MemoryBudget::ProgramsOwn::IsActive()
{
    return gProgramsOwn > 0;
}

void MemoryBudget::Hold(long long bytes)
{
    gHeld += bytes;
    gPeak = std::max(gPeak, gHeld);
}

long long MemoryBudget::GetHeld()
{
    return gHeld;
}

long long MemoryBudget::GetPeak()
{
    return gPeak;
}

void MemoryBudget::ResetPeak()
{
    gPeak = gHeld;
}

long long MemoryBudget::GetCharged()
{
    return gCharged;
}

long long MemoryBudget::GetKept()
{
    return gKept;
}

long long MemoryBudget::GetLimit()
{
    return gLimit;
}

void MemoryBudget::SetLimit(long long bytes)
{
    gLimit = std::max(bytes, kMegabyte);
}

void MemoryBudget::SetLimitFromSetting(const std::string& key, double megabytes, bool given)
{
    if (!given) {
        SetLimit(kDefaultMegabytes * kMegabyte);
        return;
    }
    // The negated test also rejects NaN.
    if (!(megabytes >= 1 && megabytes <= 1048576) || std::floor(megabytes) != megabytes) {
        Log("Warning: the configuration's %s is not a whole number of megabytes from 1 to "
            "1048576; the budget stays %lld MB\n",
            key.c_str(), kDefaultMegabytes);
        SetLimit(kDefaultMegabytes * kMegabyte);
        return;
    }
    SetLimit(static_cast<long long>(megabytes) * kMegabyte);
}

MemoryBudget::Releaser MemoryBudget::SetReleaser(Releaser releaser)
{
    // Returns the previous releaser, so a caller can put it back later.
    std::swap(releaser, gReleaser);
    return releaser;
}
