/*
 * Measures how near a level is to its end, from the game logic's current state. Measure reads the
 * state name, the balls in reserve, the count of bricks that must break and the strength left in
 * live bricks. Two measures are then compared: NewStretchAfter checks whether the state or the
 * ball count changed, and NearerThan checks whether either brick figure fell below a best.
 * Remaining lists the live bricks that must break, then the live drop targets, as text.
 */
#include "logic/PlayProgress.h"

#include "field/Brick.h"
#include "logic/ArcadeGameLogic.h"

#include <algorithm>

namespace {

// Builds the class name (or "Actor"), then the actor's name if it has one, then its position, and
// for a brick its strength.
std::string Describe(const Actor* actor)
{
    std::string text = actor->GetClass() ? actor->GetClass()->GetName() : std::string("Actor");
    if (!actor->GetName().empty())
        text += " " + actor->GetName();
    text += " at (" + std::to_string(actor->GetX()) + ", " + std::to_string(actor->GetY()) + ")";
    if (const Brick* brick = dynamic_cast<const Brick*>(actor))
        text += " strength " + std::to_string(brick->GetStrength());
    return text;
}

} // namespace

PlayProgress PlayProgress::Measure(ArcadeGameLogic* logic)
{
    PlayProgress progress;
    // With no current state the name is empty, so two stateless measures match on state.
    progress.state = logic->GetCurrentState() ? logic->GetStateName() : std::string();
    progress.ballsLeft = logic->GetBallsLeft();
    progress.requiredLeft = logic->GetField().CountRequiredBricks();
    for (Actor* actor : logic->GetField().GetBricks().GetMembers())
        if (const Brick* brick = dynamic_cast<const Brick*>(actor);
            brick && !brick->IsDead() && brick->GetStrength() > 0)
            progress.strengthLeft += std::max(0, brick->GetStrength() - brick->GetDamage());
    return progress;
}

bool PlayProgress::NewStretchAfter(const PlayProgress& last) const
{
    return state != last.state || ballsLeft != last.ballsLeft;
}

bool PlayProgress::NearerThan(const PlayProgress& best) const
{
    // A fall in either figure is enough. Strength 10 against a best of 12 counts as nearer even
    // when the required count is 4 against 3.
    return strengthLeft < best.strengthLeft || requiredLeft < best.requiredLeft;
}

std::string PlayProgress::Remaining(ArcadeGameLogic* logic, int most)
{
    std::string text;
    int listed = 0, more = 0;
    // Once `most` actors are listed, the rest are only counted. A `most` of 0 lists none and
    // counts all of them.
    auto note = [&](const Actor* actor) {
        if (listed == most) {
            ++more;
            return;
        }
        // The separator goes only before the second actor and those after it.
        text += (listed++ ? "; " : "") + Describe(actor);
    };
    for (Actor* actor : logic->GetField().GetBricks().GetMembers())
        if (const Brick* brick = dynamic_cast<const Brick*>(actor);
            brick && !brick->IsDead() && brick->IsNecessary())
            note(brick);
    // Drop targets follow the bricks and are listed whether or not they are necessary.
    for (Actor* actor : logic->GetField().GetDropTargets().GetMembers())
        if (!actor->IsDead())
            note(actor);
    if (more > 0)
        text += "; " + std::to_string(more) + " more";
    return text;
}
