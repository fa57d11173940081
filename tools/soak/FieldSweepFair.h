#pragma once
// --fair plays the written levels (or those named) with each seed, by the player made
// precise (it aims every stroke it can: AutoPlayer::SetPrecise) or as it is (noise): no game
// may be left unended, and the stall rule may take no ball from a player who plays. Printed
// per level: won, lost, the balls the rule took, the longest stretch the rule counted toward
// setting the balls astray against StallRule::kStillPasses, and the longest run without a
// step against what play is granted before the rule acts (kPlayPasses + kStillPasses), each
// with its margin (the limit over the stretch). The rule's stretches are judged with the
// player's strokes in them (FairStretch): one the player struck in stays within kStillPasses
// by FairStretch::kFairMargin, and holds at most FairStretch::kMostUncounted strokes. --part K/N
// plays every N-th level from the K-th.
#include "FieldSweepGame.h"

#include <cstdio>

namespace fieldsweep {

// Plays the levels with the player precise or as it is; returns the exit status (1 when a
// game was left unended or the rule took a ball).
int SweepFair(FILE* report, const Options& options);

} // namespace fieldsweep
