#pragma once
// --combinations plays a small level with range edges together, not one key at a time:
// first the cases a search found (kCaseEdges), each alone; then the least ball speeds with
// each wind and pull, each bounce boost at its top with each ball size, each motion of the
// brick field (at its top fall rate or step) with each speed, then DRAWN triples of edges
// from three different groups, drawn with SEED (89 unless given; printed), each with an end
// of a declared range (DataRange::Table: every range a level, a ball start, a brick or a
// motion is read with) dealt from the shuffled table; "all" draws a triple for each end, so
// every end of every range the readers hold is played. A case may play a second game right
// after its first (AGAIN), which nothing of the first may reach. Every game must
// be won or lost within the pass limit, with no stretch of play without a step longer than
// the stall rule allows and no ball outside the field; a moving field at a ball speed (the
// motions with the speeds) must keep its bricks and balls inside by play alone, the stall
// rule breaking no brick for having left the field and no ball put back out of a wall but by
// a paddle's press. Printed per combination: the
// games won, lost, escaped and others, the most passes a game took, and the keys the game
// reported it narrowed. --part K/N plays every N-th combination from the K-th, so runs side by side
// share the work; a case found is replayed alone with its index i as --part i+1/1000.
#include "FieldSweepGame.h"

#include <cstdio>

namespace fieldsweep {

// The level every combination plays (Levels.CombinationSweep, L in a case's Lua), and what
// lays out its trapped balls once a case has set its keys; the bound's cases play on it too.
extern const char kCombinationLevel[];
extern const char kFinish[];

// Both ends of every range a reader declared, each an edge of its own, in the order of
// owner, key and ends (the same in every build).
const std::vector<Edge>& TableEdges();

// Plays every combination with every seed; returns the exit status (1 on any fault).
int SweepCombinations(FILE* report, const Options& options);

} // namespace fieldsweep
