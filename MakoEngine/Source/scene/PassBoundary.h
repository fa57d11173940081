#pragma once
// The boundary of a pass of play around one actor's part in it: its tick as a member of a
// group (ActorGroup), an event it is sent, its share of a contact. The actor is the unit: a
// data error its part raises (core/ObjectBoundary: a refusal of the budget, a picture or table
// that fails in play) ends it there. It is killed, so it leaves its groups, the world and the
// scene, and the problem is named once through DataReport as "<actor>: <error>; it is left out
// of play"; the rest of the pass, the screen and the game go on. What the actor was making
// when it failed (a blast, a bolt, a flying text) is never made. The program's own mistakes and
// the end of a work meter pass on, as at every object boundary. Main thread only.
#include "core/ObjectBoundary.h"
#include "core/ObjectDescription.h"
#include "scene/Actor.h"

namespace PassBoundary {

// How many actors a boundary ended since the start: a controller that counts before and after
// a pass asks then whether play is over.
int CountEnded();
void NoteEnded();

// Runs part for actor; true when it ran through. A data error it raises ends the actor (above)
// and false is returned; every other error passes on.
template <typename Part> bool Run(Actor* actor, const Part& part)
{
    if (ObjectBoundary::Guard([actor] { return DescribeObject(*actor); }, "it is left out of play",
                              part))
        return true;
    NoteEnded();
    ObjectBoundary::Contain([actor] {
        if (!actor->IsDead())
            actor->Kill();
    });
    return false;
}

} // namespace PassBoundary
