/*
 * Keeps the running count of actors that a pass boundary has ended.
 */
#include "scene/PassBoundary.h"

namespace {

int gEnded = 0;

} // namespace

namespace PassBoundary {

int CountEnded()
{
    return gEnded;
}

void NoteEnded()
{
    ++gEnded;
}

} // namespace PassBoundary
