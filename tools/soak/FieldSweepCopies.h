#pragma once
// --copies plays each field object that makes copies of pictures in play at the tops of its
// ranges (kCopyCases; K: the K-th alone) at the default budget: no crash, every game won or
// lost, the live heap within the budget and kCopySlackMb, each refusal named once.
#include "FieldSweepGame.h"

#include <cstdio>

namespace fieldsweep {

// Plays every copy case; returns the exit status (1 on any fault).
int SweepCopies(FILE* report, Options options);

} // namespace fieldsweep
