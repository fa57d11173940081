/*
 * Carries out the game controller's level-end check and its ball lock and release.
 * CheckForLevelEnd uncovers the artefact once no must-uncover brick stands, lets the level give a
 * last-brick bonus, then asks for victory, defeat or neither. On victory it breaks the remaining
 * bricks with m_ClearingField set, so the checks those breaks ask for return at once. LockBall
 * takes a swallowed ball off the field and starts release timers on bricks whose id group holds
 * enough trapped balls, and UnlockBall puts the ball back on the field.
 */
#include "logic/GameGoals.h"

#include "field/Ball.h"
#include "field/Brick.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/Level.h"
#include "lua/MakoLuaState.h"
#include "physics/PhysicsGeom.h"
#include "screens/Artefact.h"
#include "sound/Sound.h"

#include <algorithm>

using LuaPlus::LuaObject;

namespace {

// A missing or non-boolean "mustUncover" counts as false.
bool MustUncover(Brick* brick)
{
    LuaObject value;
    brick->RetrieveProperty(value, "mustUncover");
    return value.IsBoolean() && value.GetBoolean();
}

// Where the structure is: its geometry's position, or its rectangle's centre.
Point<double> StructureCentre(const ArcadeActor* actor)
{
    // The geometry's centre is preferred; an actor without one falls back to its rectangle's
    // centre.
    if (const PhysicsGeom* geom = actor->GetGeom())
        return geom->GetCenter();
    return Point<double>(actor->GetX() + actor->GetWidth() / 2.0,
                         actor->GetY() + actor->GetHeight() / 2.0);
}

} // namespace

void GameGoals::CheckForLevelEnd(double x, double y)
{
    Level* level = m_Logic.GetLevel();
    // The m_ClearingField test makes the checks asked for by the Destroy calls below return at
    // once.
    if (!m_Logic.IsInState("Playing") || !level || m_ClearingField)
        return;
    GameField& field = m_Logic.GetField();
    ActorGroup& bricks = field.GetBricks();

    // The artefact shows once no brick that must be cleared to uncover it stands.
    auto* artefact = dynamic_cast<Artefact*>(field.GetArtefact());
    // Dead or regenerating bricks do not keep the artefact covered.
    if (artefact && artefact->IsCovered()) {
        bool covered = false;
        for (Actor* actor : bricks.GetMembers()) {
            Brick* brick = dynamic_cast<Brick*>(actor);
            if (brick && MustUncover(brick) && !brick->IsDead() && !brick->IsRegenerating()) {
                covered = true;
                break;
            }
        }
        if (!covered) {
            artefact->SetCovered(false, &m_Logic);
            // A copy, since killing a brick may take it out of bricks during the walk.
            ActorGroup standing(bricks);
            for (Actor* actor : standing.GetMembers())
                if (Brick* brick = dynamic_cast<Brick*>(actor); brick && MustUncover(brick))
                    brick->Kill();
        }
    }

    level->CheckLastBrickBonus(&m_Logic, x, y);

    if (level->IsVictory(&m_Logic)) {
        // Bricks the goals do not require break where they stand, so their loot still falls.
        m_ClearingField = true;
        try {
            // Each pass destroys the front brick at its centre, then kills and removes it, so the
            // loop ends even for a member that is not a Brick.
            while (!bricks.IsEmpty()) {
                Actor* first = bricks.GetMembers().front();
                if (Brick* brick = dynamic_cast<Brick*>(first)) {
                    const Point<double> centre = StructureCentre(brick);
                    brick->Destroy(nullptr, &m_Logic, centre.x, centre.y, false);
                }
                first->Kill();
                bricks.Remove(first);
            }
        } catch (...) {
            m_ClearingField = false;
            throw;
        }
        m_ClearingField = false;
        // With these targets at -1 and every ball killed, victory is asked again; if it no longer
        // holds, a sound plays and the state stays.
        level->victoryPaddles = level->victoryBalls = -1;
        level->defeatPaddles = level->defeatBalls = -1;
        field.GetBalls().KillAll();
        if (!level->IsVictory(&m_Logic)) {
            Sound::PlaySound("Pickup_GemBells03.ogg", false);
            return;
        }
        field.GetGoobers().KillAll();
        bricks.KillAll();
        field.GetDropTargets().KillAll();
        field.GetPowerups().KillAll();
        m_Logic.SetState("LevelCompleted");
    } else if (level->IsDefeat(&m_Logic)) {
        m_Logic.SetState("AllBallsLost");
    } else {
        // Neither won nor lost: play goes on, with the live-ball and progressive checks of the
        // level.
        level->NeedsLiveBall(&m_Logic, false);
        level->CheckProgressive(&m_Logic);
    }
}

void GameGoals::LockBall(Ball* ball)
{
    GameField& field = m_Logic.GetField();
    Actor* playLayer = field.GetPlayLayer();
    m_BallLocked = true;
    m_Logic.ShowMessage("Ball Locked!", 2000);
    // The ball is only taken off the layer and the group, not deleted, so UnlockBall can add it
    // back.
    if (playLayer && ball->GetParent() == playLayer)
        playLayer->RemoveChild(ball);
    field.GetBalls().Remove(ball);
    if (PhysicsGeom* geom = ball->GetGeom(); geom && geom->IsEnabled())
        geom->Disable();
    // The speed is read after the speed-level call, and the bricks release their balls at that
    // speed.
    ball->RaiseSpeedLevel(0);
    m_LockedBallSpeed = ball->GetSpeed();

    double longestDelay = 0.0;
    const auto& groupsByID = field.GetGroupsByID();
    for (std::size_t i = 0; i < groupsByID.size(); ++i) {
        // A copy: members killed while releasing drop out of it.
        ActorGroup group(*groupsByID[i]);
        int held = 0;
        for (Actor* actor : group.GetMembers())
            if (Brick* brick = dynamic_cast<Brick*>(actor))
                held += brick->CountTrappedBalls().second;
        const ActorGroup walk(group);
        for (Actor* actor : walk.GetMembers()) {
            // Skips members the releases so far have taken out of the group.
            if (!group.Contains(actor))
                continue;
            Brick* brick = dynamic_cast<Brick*>(actor);
            // A brick releases only when its group holds at least its hopper requirement and it
            // has a trapped ball; with a requirement of 3 and 2 held, nothing is released.
            if (!brick || brick->GetBallHopperRequirement() > held ||
                brick->CountTrappedBalls().second <= 0)
                continue;
            LuaObject delay;
            brick->RetrieveProperty(delay, "releaseBallTimerLength");
            if (delay.IsNumber())
                longestDelay = std::max(longestDelay, delay.GetNumber());
            brick->StartReleaseTimer(&m_Logic, m_LockedBallSpeed);
            const Point<double> centre = StructureCentre(brick);
            // A release may end the level, so the check runs at each releasing brick's centre.
            m_Logic.CheckForLevelEnd(centre.x, centre.y);
        }
    }
    // Any earlier lock timer is killed first; the new one fires once, after the longest delay plus
    // one second: delays of 2 and 3.5 give 4500 ms, none gives 1000 ms.
    m_Logic.KillTimer(m_BallLockTimer);
    m_BallLockTimer =
        m_Logic.StartTimer(static_cast<std::uint32_t>((longestDelay + 1.0) * 1000.0), 1);
}

void GameGoals::UnlockBall(Ball* ball)
{
    GameField& field = m_Logic.GetField();
    field.GetBalls().Add(ball);
    Actor* playLayer = field.GetPlayLayer();
    if (playLayer && ball->GetParent() != playLayer)
        playLayer->AddChild(ball, "");
    // A ball whose geometry is already enabled is left as it is.
    if (PhysicsGeom* geom = ball->GetGeom(); geom && !geom->IsEnabled())
        geom->Enable();
}
