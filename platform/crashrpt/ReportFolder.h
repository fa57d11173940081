#pragma once
// What makes a folder below the report folder one of the reporter's reports, for both writers
// of a report (the report an error asks for, the crash signal handler) and for the pruning.
//
// A report folder is named after its moment, "Error Report 2026-03-01 14-05-09" (" (2)" and on
// when that name is taken). Its writer locks it (flock, which the system lets go when the
// process ends, killed or not) before anything is in it, writes the marker (kMarkerName,
// holding kMarkerText) as its first file and names the report text last, syncs what it wrote
// and then the folder, and lets the lock go. So a folder whose name is such a moment and which
// holds the marker is the reporter's; unlocked, it is finished: a whole report when the text
// stands in it, else one cut short (the writer was killed, or the program ended first).
//
// Pruning completes a report cut short, and says so: the pieces of copies go, and the text
// written so far is kept, marked as cut short, under its name; one cut short before its text
// was begun is removed. It removes only the reporter's folders, and counts only whole reports:
// a folder of the user's, whatever its name, and one another copy of the program is writing
// stay as they are.
#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

namespace crashrpt {

// The marker every report folder holds from its start, and its text.
constexpr const char* kMarkerName = ".error-report";
constexpr const char* kMarkerText = "An error report of the program's; it removes the oldest.\n";

// value in decimal, padded with zeros to width digits (at most 20), written into text: for
// code that may not allocate (the signal handler). Answers text.
constexpr int kDecimalSize = 24;
const char* Decimal(unsigned long value, int width, char (&text)[kDecimalSize]);

// Makes every folder on the way to parent, then a new report folder in it named after now (a
// civil time) and copies its path into folder (size bytes). 0, or the errno value of the
// failure. Async-signal-safe.
int MakeReportFolder(const char* parent, const std::tm& now, char* folder, std::size_t size);

// Locks the new report folder at folder and writes the marker in it: the descriptor that holds
// the lock, for ReleaseReportFolder, or -1 with errno set. Async-signal-safe.
int ClaimReportFolder(const char* folder);

// Syncs the folder held by lock, whose files are written, synced and named, and lets the lock
// go. A folder the file system will not sync is no failure of the report, which is written.
// Async-signal-safe.
void ReleaseReportFolder(int lock);

// The moment a report folder is named after ("2026-03-01 14-05-09", a date and a time of day
// that exist) and its number among those of that moment (1 for none); false for any other name.
bool ReportTime(const std::string& name, std::string& stamp, int& number);

// The line appended to the text of a report cut short when it is completed.
constexpr const char* kCutShortText =
    "\n\nThe report was cut short here: the program ended before it was finished.\n";

// A report a crash cut short, found by PruneReports: its folder, and whether what it wrote is
// kept there (false: nothing of its text was written, and the folder is gone).
struct CutShortReport
{
    std::string folder;
    bool kept;
};

// Completes the reporter's finished folders below parent that are no whole report, then removes
// the oldest whole reports beyond the newest keep; made, when given, is the report just made,
// which counts as one of those kept (a report just completed does not). Links and anything else
// are left as they are. Answers the reports cut short it found.
std::vector<CutShortReport> PruneReports(const std::string& parent, int keep,
                                         const std::string& made = "");

} // namespace crashrpt
