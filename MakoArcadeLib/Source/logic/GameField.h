#pragma once
// The play field of one game: the play layer its actors are children of, the physics world
// they are attached to, the actor group of each kind, the groups by `groupID`, and the
// level's artefact. The game controller (logic/ArcadeGameLogic) holds one and takes over
// what the level and the field's objects make through it; the states, the level's goals and
// motions, and the tools that watch play read the field here.
//
// The groups do not own their actors (the play layer does); the world is the field's. A
// field made without a play layer or a world (the play-field tests' and benchmarks'
// controllers) places nothing and attaches nothing.
//
// Main thread only.
#include "core/Lifetime.h"
#include "scene/ActorGroup.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Actor;
class Level;
class Paddle;
class Shield;
class Wall;
class World;

class GameField
{
public:
    // The field on `playLayer` (null: nothing is placed); with a world when `withWorld`.
    GameField(Actor* playLayer, bool withWorld);
    ~GameField();
    GameField(const GameField&) = delete;
    GameField& operator=(const GameField&) = delete;

    // Files the actor under its integer "groupID" (0 to MAX_GROUP_ID), growing the id
    // groups as needed; nothing for a missing or non-integer id; an id out of that range is
    // reported (in the level's place, when there is a level) and the actor joins no group.
    void ApplyGroupID(Actor* actor, const Level* level);
    // Attaches the actor to the world (when it is an arcade actor), adds it to `group` and
    // makes it a child of the play layer; its group id is the caller's.
    void Place(Actor* actor, ActorGroup& group);
    // Adds the actor to `group` and makes it a child of the play layer, without the world.
    void PlaceOnLayer(Actor* actor, ActorGroup& group);
    // Kills the previous artefact (when another), keeps this one and puts it on the play
    // layer; null leaves the field without one.
    void SetArtefact(Actor* artefact);
    // The actor of that name below the play layer (whole tree); null when there is none.
    Actor* FindActor(const std::string& name) const;
    // Sends the play-field event to the paddles at once (the first that consumes it ends
    // the walk); ARCADE_POINTERMOVE is queued for each paddle instead.
    void SendToPaddles(std::uint8_t type, int dx = 0, int dy = 0);
    // The groups' ticks of one pass, in the field's order; spawn circles unless noSpawns,
    // bricks, extra actors, power-ups and goobers unless frozen.
    void TickGroups(bool noSpawns, bool frozen);
    // What the field ends with its game: lightning, bricks (their timers and hopper launches)
    // and every factory of the field's structures, then the world. The play layer deletes
    // the actors later; none keeps a geometry in the world that goes.
    void End();

    Actor* GetPlayLayer() const { return m_PlayLayer; }
    World* GetWorld() const MAKO_LIFETIMEBOUND { return m_World.get(); }
    Actor* GetArtefact() const { return m_Artefact; }
    ActorGroup& GetBalls() MAKO_LIFETIMEBOUND { return m_Balls; }
    ActorGroup& GetBallSpawnAnimations() MAKO_LIFETIMEBOUND { return m_BallSpawnAnimations; }
    ActorGroup& GetBricks() MAKO_LIFETIMEBOUND { return m_Bricks; }
    ActorGroup& GetDropTargets() MAKO_LIFETIMEBOUND { return m_DropTargets; }
    ActorGroup& GetGoobers() MAKO_LIFETIMEBOUND { return m_Goobers; }
    ActorGroup& GetPaddleGroup() MAKO_LIFETIMEBOUND { return m_Paddles; }
    ActorGroup& GetPowerups() MAKO_LIFETIMEBOUND { return m_Powerups; }
    ActorGroup& GetShieldGroup() MAKO_LIFETIMEBOUND { return m_Shields; }
    ActorGroup& GetWallGroup() MAKO_LIFETIMEBOUND { return m_Walls; }
    ActorGroup& GetExtraActors() MAKO_LIFETIMEBOUND { return m_ExtraActors; }
    ActorGroup& GetExplosions() MAKO_LIFETIMEBOUND { return m_Explosions; }
    ActorGroup& GetLaserBeams() MAKO_LIFETIMEBOUND { return m_LaserBeams; }
    ActorGroup& GetSparks() MAKO_LIFETIMEBOUND { return m_Sparks; }
    ActorGroup& GetEmitters() MAKO_LIFETIMEBOUND { return m_Emitters; }
    ActorGroup& GetFlyingTexts() MAKO_LIFETIMEBOUND { return m_FlyingTexts; }
    // The largest group id an actor may give (`groupID`): the groups are kept by id, one
    // for every id up to the largest given.
    static constexpr int MAX_GROUP_ID = 1000;
    const std::vector<std::unique_ptr<ActorGroup>>& GetGroupsByID() const MAKO_LIFETIMEBOUND
    {
        return m_GroupsByID;
    }

    // The shields, paddles and walls, in the order they were added (views rebuilt per call).
    const std::vector<Shield*>& GetShields() const MAKO_LIFETIMEBOUND;
    const std::vector<Paddle*>& GetPaddles() const MAKO_LIFETIMEBOUND;
    const std::vector<Wall*>& GetWalls() const MAKO_LIFETIMEBOUND;
    // Balls in play: active or held on a paddle, plus those still in their spawn circle.
    int CountBallsInPlay() const;
    // The most balls a split leaves in play: each ball is a body the world steps and a
    // path the player follows, and past a few dozen the field is only balls.
    static constexpr int kMostBallsInPlay = 64;
    // Bricks and drop targets that the level still requires.
    int CountRequiredBricks() const;

private:
    Actor* m_PlayLayer = nullptr;
    std::unique_ptr<World> m_World;
    Actor* m_Artefact = nullptr;
    ActorGroup m_Balls, m_BallSpawnAnimations, m_Bricks, m_DropTargets, m_Explosions, m_LaserBeams,
        m_FlyingTexts, m_Goobers, m_Paddles, m_Emitters, m_Powerups, m_Shields, m_Sparks, m_Walls,
        m_ExtraActors;
    std::vector<std::unique_ptr<ActorGroup>> m_GroupsByID;
    mutable std::vector<Shield*> m_ShieldList;
    mutable std::vector<Paddle*> m_PaddleList;
    mutable std::vector<Wall*> m_WallList;
};
