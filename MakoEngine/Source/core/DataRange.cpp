/*
 * Holds numbers read from data to ranges and words the change. Hold clamps a value and replaces a
 * NaN with the fallback, itself clamped; HoldInt then truncates. Read and ReadInt add a DataReport
 * line built by Describe whenever the value changed. Declare collects ranges in a function-local
 * deque, so registrations from other files' static initialisers find the table already built, and
 * the references it returns stay valid as more are added.
 */
#include "core/DataRange.h"

#include "core/DataReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace DataRange {

double Hold(double value, double low, double high, double fallback, bool& changed)
{
    // std::clamp needs low not above high; 150 in 0..100 gives 100, and a NaN with fallback 200
    // also gives 100.
    const double held =
        std::isnan(value) ? std::clamp(fallback, low, high) : std::clamp(value, low, high);
    // A NaN is never equal to what replaces it; -0.0 and 0.0 are the same number.
    changed = std::isnan(value) || held != value;
    return held;
}

int HoldInt(double value, int low, int high, int fallback, bool& changed)
{
    // Within low..high the conversion is defined; a fraction is cut toward zero.
    return static_cast<int>(
        std::trunc(Hold(value, double(low), double(high), double(fallback), changed)));
}

std::string Text(double value)
{
    if (std::isnan(value))
        return "nan"; // 0/0 is a NaN with its sign bit set; "-nan" says nothing more
    char text[64];
    // %.15g prints 0.1 as "0.1", 1e308 as "1e+308", 2147483648 in full and an infinity as "inf".
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

std::string Describe(const std::string& key, double value, double low, double high, double held)
{
    if (std::isnan(value))
        return "\"" + key + "\": nan is no number; " + Text(held) + " is used";
    // For key "speed", 150 in 0..100 reads "\"speed\": 150 is outside 0 to 100; 100 is used".
    return "\"" + key + "\": " + Text(value) + " is outside " + Text(low) + " to " + Text(high) +
           "; " + Text(held) + " is used";
}

double Read(const std::string& subject, const std::string& key, double value, double low,
            double high, double fallback)
{
    bool changed = false;
    const double held = Hold(value, low, high, fallback, changed);
    if (changed)
        DataReport::Report(subject, Describe(key, value, low, high, held));
    return held;
}

int ReadInt(const std::string& subject, const std::string& key, double value, int low, int high,
            int fallback)
{
    bool changed = false;
    const int held = HoldInt(value, low, high, fallback, changed);
    if (changed)
        DataReport::Report(subject, Describe(key, value, low, high, held));
    return held;
}

namespace {
std::deque<Declared>& TableOfRanges()
{
    // Built on first use rather than at namespace scope, so its construction never depends on the
    // order in which files are initialised.
    static std::deque<Declared> table;
    return table;
}
} // namespace

const Declared& Declare(const char* owner, const char* key, double low, double high, bool pair)
{
    TableOfRanges().push_back({owner, key, low, high, pair});
    return TableOfRanges().back();
}

const std::deque<Declared>& Table()
{
    return TableOfRanges();
}

double Read(const std::string& subject, const Declared& range, double value, double fallback)
{
    return Read(subject, range.key, value, range.low, range.high, fallback);
}

int ReadInt(const std::string& subject, const Declared& range, double value, int fallback)
{
    // The declared bounds are converted to int here, dropping any fraction.
    return ReadInt(subject, range.key, value, int(range.low), int(range.high), fallback);
}

} // namespace DataRange
