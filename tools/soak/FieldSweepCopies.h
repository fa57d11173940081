#pragma once
// --copies plays each field object that makes copies of pictures in play at the tops of its
// ranges (kCopyCases; K: the K-th alone) at the default budget: no crash, every game won or
// lost, the live heap within the budget and kCopySlackMb, each refusal named once, and no
// brick, paddle or ball left out of play for it. --copies drawn[K] plays the cases played
// drawn (kDrawnCopyCases), where drawing makes copies too.
#include "FieldSweepGame.h"

#include <cstdio>

namespace fieldsweep {

// Plays every copy case; returns the exit status (1 on any fault).
int SweepCopies(FILE* report, Options options);

} // namespace fieldsweep
