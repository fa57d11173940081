#pragma once
// A benchmark's figure as the summaries print it. A figure is missing when its benchmark
// did not run (a filter left it out, its backend could not start, it ran no passes): a
// missing figure prints as "not measured" and is held to no target, so a summary never
// calls a target met that nothing measured.
#include <optional>
#include <string>
#include <vector>

namespace benchfigure {

using Figure = std::optional<double>;

// The passes a benchmark of a fixed count runs: `passes`; 1 when the environment sets
// BB_BENCH_QUICK (the check that runs every benchmark alone, as briefly as it can); the
// count BB_BENCH_PASSES gives, when it gives one (fewer for a profiler).
int Passes(int passes);

// Whether the environment sets BB_BENCH_QUICK.
bool IsQuick();

// The figure of a benchmark timed in blocks, over its repetitions (each the blocks' figures,
// in order, of the same work): the mean over the blocks of each block's least figure; missing
// when there is none.
Figure LeastByBlock(const std::vector<std::vector<double>>& repetitions);

// "1.234 ms" (with the given number of decimals), or "not measured".
std::string Ms(const Figure& ms, int decimals = 3);

// "met" when the figure is at most the target, "missed" above it, "not measured" without it.
const char* Verdict(const Figure& ms, double target);

// a / b when both were measured and b is above 0; missing otherwise.
Figure Ratio(const Figure& a, const Figure& b);

// "1.23" (two decimals), or "not measured".
std::string Times(const Figure& ratio);

} // namespace benchfigure
