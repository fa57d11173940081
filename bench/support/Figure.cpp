/*
 * Turns benchmark timings into the figures the summaries print and judge. It reads the quick and
 * pass-count settings from the environment, folds repeated block timings into one figure, and
 * formats figures, verdicts and ratios, printing "not measured" wherever a figure is missing.
 */
#include "support/Figure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace benchfigure {

namespace {

const char* const kNotMeasured = "not measured";

std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

bool IsQuick()
{
    const char* quick = std::getenv("BB_BENCH_QUICK");
    return quick && *quick && std::string(quick) != "0";
}

Figure LeastByBlock(const std::vector<std::vector<double>>& repetitions)
{
    // least holds, for each block index, the smallest figure over all repetitions, and a longer
    // repetition adds blocks: {{3,5},{2,6,4}} gives least {2,5,4} and a mean of 11/3, about 3.667.
    std::vector<double> least;
    for (const std::vector<double>& blocks : repetitions)
        for (std::size_t block = 0; block < blocks.size(); ++block)
            if (block >= least.size())
                least.push_back(blocks[block]);
            else
                least[block] = std::min(least[block], blocks[block]);
    if (least.empty())
        return std::nullopt;
    double sum = 0;
    for (const double figure : least)
        sum += figure;
    return sum / double(least.size());
}

int Passes(int passes)
{
    if (IsQuick())
        return 1;
    const char* chosen = std::getenv("BB_BENCH_PASSES");
    // atoi gives 0 for text that is not a number, so 0, a negative count or an unset variable
    // falls back to `passes`.
    const int count = chosen ? std::atoi(chosen) : 0;
    return count > 0 ? count : passes;
}

std::string Ms(const Figure& ms, int decimals)
{
    return ms ? Fixed(*ms, decimals) + " ms" : kNotMeasured;
}

const char* Verdict(const Figure& ms, double target)
{
    if (!ms)
        return kNotMeasured;
    return *ms <= target ? "met" : "missed";
}

Figure Ratio(const Figure& a, const Figure& b)
{
    if (!a || !b || *b <= 0.0)
        return std::nullopt;
    return *a / *b;
}

std::string Times(const Figure& ratio)
{
    return ratio ? Fixed(*ratio, 2) : kNotMeasured;
}

} // namespace benchfigure
