#pragma once
// --values plays a small level once for every numeric key that drives play (each number
// key the level reader knows, LevelKeys, and the numbers inside the tables that move the
// field and serve its balls: wind, gravity, progressive, timeAttack, ball starts) at each
// of NaN, +-Inf, +-1e308, +-2^31 and 1e-310. Each game must end by itself (won or lost)
// within the pass limit, with no stretch of play without a step longer than the stall rule
// allows, keep its balls inside the field, hold its live heap within
// kMostGrowthKb of what it held at its start, and, for a value no range holds (NaN, an
// infinity, 1e308), the game must have named the key while it built the level (the level
// check hears the same words: it builds levels through the same controller). Each game must
// keep its bricks and balls inside by play alone: the stall rule breaks no brick for having
// left the field, and no ball is put back out of a wall but by a paddle's press. Printed per
// key: the games, the most live particles and the largest growth of the live heap.
#include "FieldSweepGame.h"

#include <cstdio>

namespace fieldsweep {

// Plays every case at every value; returns the exit status (1 on any fault).
int SweepValues(FILE* report, const Options& options);

} // namespace fieldsweep
