#pragma once
// --bound plays the levels that could hold a game for ever (kBoundCases: a brick that must
// break and heals and grows back, a thousand bricks past the walls, the slowest balls in a
// well at the corner), or the K-th of them, with each seed: every game must be won or lost,
// and within the game's stated bound, measured by the watch's own whole-game count: no run
// of passes of play without the level ever coming nearer its end longer than
// StallRule::kMostPassesPerStep, and no more passes of play in all than StallRule::Bound of
// the level's first measure. Printed per game: its outcome, passes, passes of play against
// the bound, the longest run without a step against its limit, and the rule's takings.
#include "FieldSweepGame.h"

#include <cstdio>

namespace fieldsweep {

// Plays the bound's cases with every seed; returns the exit status (1 on any fault).
int SweepBound(FILE* report, const Options& options);

} // namespace fieldsweep
