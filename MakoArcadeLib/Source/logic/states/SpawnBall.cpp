#include "logic/states/SpawnBall.h"

#include "field/Ball.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/states/StateSupport.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsGeom.h"

namespace ArcadeGameStates {

// Puts the game into "Playing", zeroes the paddle-hit count and wakes every ball that waits for
// its serve, scaling its speed to 1.
void SpawnBall::OnEnterState()
{
    ArcadeGameLogic* logic = m_Logic;
    logic->SetState("Playing");
    logic->GetScoring().m_PaddleHits = 0;
    ActorGroup balls(logic->GetField().GetBalls());
    for (Actor* actor : balls.GetMembers()) {
        Ball* ball = dynamic_cast<Ball*>(actor);
        PhysicsGeom* geom = ball ? ball->GetGeom() : nullptr;
        // Only balls with a disabled geometry whose centre y exceeds 10 are woken. A zero velocity
        // is left as it is, having no direction to scale; (3, 4) becomes (0.6, 0.8).
        if (!geom || geom->IsEnabled() || geom->GetCenter().y <= 10.0)
            continue;
        geom->Enable();
        if (PhysicsBody* body = ball->GetPhysicsBody()) {
            Vector2D velocity = body->GetLinearVel();
            if (velocity.Length() > 0.0) {
                velocity.SetLength(1.0);
                body->SetLinearVel(velocity.x, velocity.y);
            }
        }
    }
}

} // namespace ArcadeGameStates
