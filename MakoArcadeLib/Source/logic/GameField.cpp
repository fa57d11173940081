/*
 * Places, groups, ticks and counts the actors of one play field. Actors come in through Place
 * (world first, then group and play layer) or PlaceOnLayer, and ApplyGroupID also files them by
 * integer id in m_GroupsByID, which grows on demand. TickGroups runs the kind groups in a fixed
 * order each pass, and the typed views rebuild cached vectors on every call. End must run before
 * the field goes: it kills lightning and bricks, ends the factories of the arcade structures in
 * the other groups, and only then drops the world.
 */
#include "logic/GameField.h"

#include "core/DataReport.h"
#include "core/ObjectDescription.h"
#include "field/ArcadeStructure.h"
#include "field/Ball.h"
#include "field/Brick.h"
#include "field/Paddle.h"
#include "field/Shield.h"
#include "field/Wall.h"
#include "logic/Level.h"
#include "logic/LevelPlace.h"
#include "physics/World.h"
#include "scene/ArcadeEventHandler.h"

#include <cmath>

using LuaPlus::LuaObject;

namespace {

// Ticks a group's members when there are any.
void TickFieldGroup(ActorGroup& group)
{
    if (!group.IsEmpty())
        group.Tick();
}

} // namespace

GameField::GameField(Actor* playLayer, bool withWorld) : m_PlayLayer(playLayer)
{
    // Without a world, Place attaches nothing and GetWorld returns null.
    if (withWorld)
        m_World.reset(new World(World::EngineConfigReader()));
}

GameField::~GameField() = default;

void GameField::End()
{
    // Lightning forks and strikes on timers of its own, through the controller and this
    // world: it ends with them.
    m_Sparks.KillAll();
    // Nothing of a brick outlives its game: its timers and pending hopper launches end here
    // (Brick::Kill), not in the next game, on a brick whose world is gone; nor do the timers
    // and waiting firings of any factory of the field, each of which names the controller.
    m_Bricks.KillAll();
    // Bricks are killed above and so are not in this list; the actors here are not killed, only
    // their factories are ended, and the play layer deletes them later.
    for (ActorGroup* group : {&m_Goobers, &m_Powerups, &m_DropTargets, &m_ExtraActors, &m_Paddles,
                              &m_Shields, &m_Balls})
        for (Actor* actor : group->GetMembers())
            if (auto* structure = dynamic_cast<ArcadeStructure*>(actor))
                structure->EndFactories();
    // The world goes last, once the timers and factories that could reach it have ended.
    m_World.reset();
}

void GameField::ApplyGroupID(Actor* actor, const Level* level)
{
    LuaObject value;
    // The id is read through the generic property path, so it may come from any property source of
    // the actor.
    actor->RetrieveProperty(value, "groupID");
    if (!value.IsNumber())
        return;
    const double number = value.GetNumber();
    // A fractional id such as 2.5 is skipped silently, with no report.
    if (number != std::floor(number))
        return;
    // A group is made for every id up to the largest, so an id above MAX_GROUP_ID is
    // reported and the actor joins no group; so is one below 0.
    if (number < 0 || number > MAX_GROUP_ID) {
        // Held only while the report is made, so it is given in the level's place; null without a
        // level.
        std::unique_ptr<LevelPlace> place;
        if (level)
            place = std::make_unique<LevelPlace>(level->GetLevelName());
        // An id of 1200, for instance, gives a report ending "is more than 1000; it joins no
        // group".
        DataReport::Report(
            DescribeObject(*actor),
            "\"groupID\": " + value.ToString() +
                (number < 0 ? " is below 0" : " is more than " + std::to_string(MAX_GROUP_ID)) +
                "; it joins no group");
        return;
    }
    const int groupID = static_cast<int>(number);
    // Ids are indexes: id 3 on an empty vector makes groups 0 to 3, four in all, the lower ones
    // empty.
    while (m_GroupsByID.size() <= static_cast<std::size_t>(groupID))
        m_GroupsByID.emplace_back(new ActorGroup());
    m_GroupsByID[groupID]->Add(actor);
}

void GameField::Place(Actor* actor, ActorGroup& group)
{
    // Physics comes first, so the actor is attached before it joins its group and the layer.
    if (m_World)
        if (ArcadeActor* arcade = dynamic_cast<ArcadeActor*>(actor))
            arcade->UpdatePhysics(m_World.get());
    PlaceOnLayer(actor, group);
}

void GameField::PlaceOnLayer(Actor* actor, ActorGroup& group)
{
    group.Add(actor);
    // An actor already on the play layer is not added to it again.
    if (m_PlayLayer && actor->GetParent() != m_PlayLayer)
        m_PlayLayer->AddChild(actor, "");
}

void GameField::SetArtefact(Actor* artefact)
{
    // Setting the same artefact again does not kill it.
    if (m_Artefact && m_Artefact != artefact)
        m_Artefact->Kill();
    m_Artefact = artefact;
    // Null clears m_Artefact after the old one is killed.
    if (artefact && m_PlayLayer && artefact->GetParent() != m_PlayLayer)
        m_PlayLayer->AddChild(artefact, "");
}

Actor* GameField::FindActor(const std::string& name) const
{
    return m_PlayLayer ? m_PlayLayer->GetChild(name, true) : nullptr;
}

void GameField::SendToPaddles(std::uint8_t type, int dx, int dy)
{
    Event event = MakeEvent(type, 0, IntToEventData(dx), IntToEventData(dy));
    // Pointer moves are queued for each paddle; every other type goes through OnEvent at once.
    if (type == ARCADE_POINTERMOVE)
        m_Paddles.PostEvent(event);
    else
        m_Paddles.OnEvent(event);
}

void GameField::TickGroups(bool noSpawns, bool frozen)
{
    // The order below is the field's tick order; when frozen, bricks, extra actors, power-ups and
    // goobers wait while walls, paddles, balls, shields and the effect groups keep ticking.
    if (!noSpawns)
        TickFieldGroup(m_BallSpawnAnimations);
    TickFieldGroup(m_Walls);
    if (!frozen) {
        TickFieldGroup(m_Bricks);
        TickFieldGroup(m_ExtraActors);
    }
    TickFieldGroup(m_DropTargets);
    TickFieldGroup(m_Paddles);
    TickFieldGroup(m_Balls);
    TickFieldGroup(m_Shields);
    if (!frozen) {
        TickFieldGroup(m_Powerups);
        TickFieldGroup(m_Goobers);
    }
    TickFieldGroup(m_Explosions);
    TickFieldGroup(m_LaserBeams);
    TickFieldGroup(m_FlyingTexts);
    TickFieldGroup(m_Emitters);
    TickFieldGroup(m_Sparks);
}

// ---- Views of the groups --------------------------------------------------------------------

const std::vector<Shield*>& GameField::GetShields() const MAKO_LIFETIMEBOUND
{
    // The vector is a mutable member refilled on each call, so a returned reference reflects only
    // the last call of the same getter; members that are not Shield are left out.
    m_ShieldList.clear();
    for (Actor* actor : m_Shields.GetMembers())
        if (Shield* shield = dynamic_cast<Shield*>(actor))
            m_ShieldList.push_back(shield);
    return m_ShieldList;
}

const std::vector<Paddle*>& GameField::GetPaddles() const MAKO_LIFETIMEBOUND
{
    m_PaddleList.clear();
    for (Actor* actor : m_Paddles.GetMembers())
        if (Paddle* paddle = dynamic_cast<Paddle*>(actor))
            m_PaddleList.push_back(paddle);
    return m_PaddleList;
}

const std::vector<Wall*>& GameField::GetWalls() const MAKO_LIFETIMEBOUND
{
    m_WallList.clear();
    for (Actor* actor : m_Walls.GetMembers())
        if (Wall* wall = dynamic_cast<Wall*>(actor))
            m_WallList.push_back(wall);
    return m_WallList;
}

int GameField::CountBallsInPlay() const
{
    int count = 0;
    // A dead ball never counts; a live one counts when active or held on a paddle; every living
    // spawn animation counts once. Two active balls, one idle unheld ball and one spawn give 3.
    for (Actor* actor : m_Balls.GetMembers())
        if (Ball* ball = dynamic_cast<Ball*>(actor))
            if (!ball->IsDead() && (ball->IsActive() || ball->GetPaddle()))
                ++count;
    for (Actor* actor : m_BallSpawnAnimations.GetMembers())
        if (!actor->IsDead())
            ++count;
    return count;
}

int GameField::CountRequiredBricks() const
{
    int count = 0;
    // Bricks count only when IsNecessary says so, while drop targets count whenever they are
    // alive.
    for (Actor* actor : m_Bricks.GetMembers())
        if (Brick* brick = dynamic_cast<Brick*>(actor))
            if (!brick->IsDead() && brick->IsNecessary())
                ++count;
    for (Actor* actor : m_DropTargets.GetMembers())
        if (!actor->IsDead())
            ++count;
    return count;
}
