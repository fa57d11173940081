// The controller's services to the play field: taking over what the level and the field's
// objects make (each into its id group, then the field's world, group and play layer), the
// level-end check and the ball lock (GameGoals), the preparation of each serve, and the
// field tick of the states.
#include "core/FramePeriod.h"
#include "core/Log.h"
#include "core/ObjectBoundary.h"
#include "field/ArcadeStructure.h"
#include "field/Ball.h"
#include "field/BallSpawnAnimation.h"
#include "field/Brick.h"
#include "field/Explosion.h"
#include "field/FlyingText.h"
#include "field/LaserBeam.h"
#include "field/Paddle.h"
#include "field/Powerup.h"
#include "field/Shield.h"
#include "field/Spark.h"
#include "field/Wall.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/Level.h"
#include "logic/LevelPlace.h"
#include "physics/World.h"
#include "scene/ArcadeEventHandler.h"
#include "scene/ParticleEmitter.h"
#include "screens/HitMeter.h"
#include "screens/Screen.h"

#include <memory>

using LuaPlus::LuaObject;

namespace {

// Returns a reference in every case: the class's own name, or a function-local static empty string
// when the actor has no class. The empty name matches none of the names AddActor tests, so a
// classless actor falls through to the extra actors.
const std::string& ActorClassName(const Actor* actor)
{
    static const std::string none;
    const Class* c = actor->GetClass();
    return c ? c->GetName() : none;
}

} // namespace

// ---- Adding actors --------------------------------------------------------------------------

void ArcadeGameLogic::ApplyGroupID(Actor* actor)
{
    m_Field.ApplyGroupID(actor, m_Level.get());
}

// Every Add method except AddEmitter comes through here. The group id is applied before Place, so
// the actor already carries it when the field files and lays it out.
void ArcadeGameLogic::TakeStructure(Actor* actor, ActorGroup& group)
{
    ApplyGroupID(actor);
    m_Field.Place(actor, group);
}

void ArcadeGameLogic::AddBrick(Brick* brick)
{
    TakeStructure(brick, m_Field.GetBricks());
}

void ArcadeGameLogic::AddShield(Shield* shield)
{
    TakeStructure(shield, m_Field.GetShieldGroup());
}

void ArcadeGameLogic::AddWall(Wall* wall)
{
    TakeStructure(wall, m_Field.GetWallGroup());
}

void ArcadeGameLogic::AddBall(Ball* ball)
{
    // The z-order is set before TakeStructure places the ball, so it is already in force when the
    // ball reaches the play layer.
    ball->SetZOrder(8);
    TakeStructure(ball, m_Field.GetBalls());
}

void ArcadeGameLogic::AddPaddle(Paddle* paddle)
{
    TakeStructure(paddle, m_Field.GetPaddleGroup());
}

void ArcadeGameLogic::AddPowerup(Powerup* powerup)
{
    TakeStructure(powerup, m_Field.GetPowerups());
}

void ArcadeGameLogic::AddGoober(Actor* goober)
{
    TakeStructure(goober, m_Field.GetGoobers());
}

void ArcadeGameLogic::AddDropTarget(Actor* target)
{
    TakeStructure(target, m_Field.GetDropTargets());
}

void ArcadeGameLogic::AddFlyingText(FlyingText* text)
{
    TakeStructure(text, m_Field.GetFlyingTexts());
}

void ArcadeGameLogic::AddExplosion(Explosion* explosion)
{
    TakeStructure(explosion, m_Field.GetExplosions());
}

void ArcadeGameLogic::AddSpark(Spark* spark)
{
    TakeStructure(spark, m_Field.GetSparks());
}

void ArcadeGameLogic::AddLaserBeam(LaserBeam* beam)
{
    TakeStructure(beam, m_Field.GetLaserBeams());
}

void ArcadeGameLogic::AddEmitter(ParticleEmitter* emitter)
{
    // Emitters get no group id and go through PlaceOnLayer instead of Place, so they join only the
    // layer and the emitters group.
    m_Field.PlaceOnLayer(emitter, m_Field.GetEmitters());
}

// Exact class names pick the route for Ball, Brick, DropTarget and Goober. Power-ups are matched
// by derivation, so any subclass of Powerup lands in the power-ups. Because that test comes before
// the Goober test, a Goober class deriving from Powerup would go there too. Any other class joins
// the extra actors.
void ArcadeGameLogic::AddActor(Actor* actor)
{
    const std::string& name = ActorClassName(actor);
    // The class may be null, so it is checked before DerivesFrom is called.
    const Class* c = actor->GetClass();
    if (name == "Ball") {
        LuaObject spawn;
        // Only a boolean true selects the animation. A missing property, or a non-boolean such as
        // the number 1, adds the ball at once.
        actor->RetrieveProperty(spawn, "useBallSpawnAnimation");
        if (spawn.IsBoolean() && spawn.GetBoolean())
            SpawnBallAnimation(static_cast<Ball*>(actor));
        else
            AddBall(static_cast<Ball*>(actor));
    } else if (name == "Brick") {
        AddBrick(static_cast<Brick*>(actor));
    } else if (name == "DropTarget") {
        AddDropTarget(actor);
    } else if (c && c->DerivesFrom("Powerup")) {
        AddPowerup(static_cast<Powerup*>(actor));
    } else if (name == "Goober") {
        LogAtLevel(3, "Extra actor:  Goober added.\n");
        AddGoober(actor);
    } else {
        TakeStructure(actor, m_Field.GetExtraActors());
    }
}

void ArcadeGameLogic::SpawnBallAnimation(Ball* ball)
{
    // The ball is wrapped before anything else can throw, so it is deleted if building the
    // animation fails. Ownership passes to the animation through HoldBall, and the ball is not
    // placed on the field here.
    std::unique_ptr<Ball> held(ball);
    BallSpawnAnimation* animation = new BallSpawnAnimation("BallSpawnAnimation1");
    // The centre is truncated toward zero. For example, x 100 and width 15 give 107.5, which
    // becomes 107.
    const Point<int> centre(static_cast<int>(ball->GetX() + ball->GetWidth() / 2.0),
                            static_cast<int>(ball->GetY() + ball->GetHeight() / 2.0));
    animation->SetCenter(centre.x, centre.y);
    animation->HoldBall(std::move(held));
    // Registering with the animation lets this logic receive its events while the animation holds
    // the ball.
    HearFrom(animation);
    m_Field.PlaceOnLayer(animation, m_Field.GetBallSpawnAnimations());
}

// Pruning on each call keeps m_Heard from growing with links to actors that are gone.
void ArcadeGameLogic::HearFrom(Actor* actor)
{
    // The links of actors gone are dropped first, so the list holds only those standing.
    m_Heard.remove_if([](const ActorLink<Actor>& link) { return !link; });
    actor->AddEventReceiver(this);
    // The link is made empty in place and then pointed at the actor.
    m_Heard.emplace_back();
    m_Heard.back().Set(actor);
}

void ArcadeGameLogic::SetBackgroundImage(const std::string& imageName)
{
    Screen* screen = GetScreen();
    if (!screen)
        return;
    // With no screen or no background actor, nothing changes and nothing is re-flattened.
    if (Actor* background = screen->GetBackground()) {
        // A background the pack lacks (the plain one too) is named once, and the field is
        // played over none.
        if (!ObjectBoundary::Guard("The background \"" + imageName + "\"",
                                   "the field is shown without it",
                                   [&] { background->SetImageFromResource(imageName); }))
            background->SetImage(nullptr, imageName);
        // The layer is re-flattened on both paths, so it matches either the new image or the null
        // image set after a failed load.
        screen->ReFlattenBackgroundLayer();
    }
}

void ArcadeGameLogic::SetArtefact(Actor* artefact)
{
    m_Field.SetArtefact(artefact);
}

Actor* ArcadeGameLogic::FindActor(const std::string& name) const
{
    return m_Field.FindActor(name);
}

// The reference points into m_Field and stays valid only while this logic lives. The same holds
// for GetPaddles and GetWalls.
const std::vector<Shield*>& ArcadeGameLogic::GetShields() const MAKO_LIFETIMEBOUND
{
    return m_Field.GetShields();
}

const std::vector<Paddle*>& ArcadeGameLogic::GetPaddles() const MAKO_LIFETIMEBOUND
{
    return m_Field.GetPaddles();
}

const std::vector<Wall*>& ArcadeGameLogic::GetWalls() const MAKO_LIFETIMEBOUND
{
    return m_Field.GetWalls();
}

void ArcadeGameLogic::SetLevel(Level* level)
{
    // The previous level is released here, before anything is spawned. The stall rule is reset
    // even when the new level is null, which leaves the field with no level and nothing spawned.
    m_Level.reset(level);
    m_Goals.GetStallRule().Reset();
    if (!level)
        return;
    // One place for the whole build, so a problem shared by many entries (a global of the
    // wrong type) is reported once for the level, not once for each brick.
    LevelPlace place(level->GetLevelName());
    // m_Level already holds the new level, so ApplyGroupID uses it for any actor handed back
    // through the Add methods during these calls. The artefact is set up after all actors have
    // been spawned.
    level->AddBackground(this);
    level->SpawnBricks(this);
    level->SpawnExtraActors(this);
    level->SpawnLevelActors(this);
    level->SetupArtefact(this);
}

// ---- Level end, ball lock and serve ---------------------------------------------------------

void ArcadeGameLogic::CheckForLevelEnd(double x, double y)
{
    m_Goals.CheckForLevelEnd(x, y);
}

// The brick is dropped, and GameGoals works from the ball alone.
void ArcadeGameLogic::LockBall(Ball* ball, Brick*)
{
    m_Goals.LockBall(ball);
}

void ArcadeGameLogic::UnlockBall(Ball* ball)
{
    m_Goals.UnlockBall(ball);
}

void ArcadeGameLogic::PrepareServe(std::uint32_t& spawnDelayTimer, std::uint32_t& secondTimer)
{
    // The loop walks a copy, so goobers that leave the group when killed do not disturb it. Only
    // those named Bomb, SmartBomb or Anvil are killed, and the rest stay for the next serve.
    ActorGroup goobers(m_Field.GetGoobers());
    for (Actor* goober : goobers.GetMembers()) {
        const std::string& name = goober->GetName();
        if (name == "Bomb" || name == "SmartBomb" || name == "Anvil")
            goober->Kill();
    }
    // The empty message with duration 0 clears whatever was showing before the stall text may
    // replace it.
    ShowMessage("", 0);
    // After balls the stall rule took, the player reads why while the next ball comes.
    if (m_Goals.GetStallRule().JustTook())
        ShowMessage(StallRule::kTakenText, 5000);
    ShowTime(m_Scoring.m_TimeLeft);
    m_Field.GetPaddleGroup().KillAll();
    // Paddles are always killed, but they are respawned only when a level is set. Without a level
    // the serve has none.
    if (m_Level)
        m_Level->SpawnPaddles(this);
    // Both timer ids go back through the references. The second timer starts 1000 later than the
    // first, at 1850 against 850.
    spawnDelayTimer = StartTimer(850, 1);
    secondTimer = StartTimer(1850, 1);
}

// ---- The field tick -------------------------------------------------------------------------

void ArcadeGameLogic::TickField(unsigned flags)
{
    // A state can pass FIELD_TICK_LEVEL_FIRST to update the level before the keyboard and paddle
    // updates, or FIELD_TICK_LEVEL to update it after them. With both flags the level updates
    // twice in one tick.
    if ((flags & FIELD_TICK_LEVEL_FIRST) && m_Level)
        m_Level->Update(this);
    m_Keyboard.Update(this);
    m_Field.SendToPaddles(ARCADE_PADDLEUPDATE);
    if ((flags & FIELD_TICK_LEVEL) && m_Level)
        m_Level->Update(this);
    Actor* artefact = m_Field.GetArtefact();
    if ((flags & FIELD_TICK_ARTEFACT) && artefact && artefact->CanTick())
        artefact->Tick();
    // The world steps by a fixed frame period with ArcadeStructure::OnWorldContact as the contact
    // handler. It runs before the groups tick, so they see this step's contacts.
    if (World* world = m_Field.GetWorld())
        world->Step(FRAME_PERIOD_SECONDS, &ArcadeStructure::OnWorldContact, this);
    // The two bit tests become booleans for the no-spawn and frozen modes.
    m_Field.TickGroups((flags & FIELD_TICK_NO_SPAWNS) != 0, (flags & FIELD_TICK_FROZEN) != 0);
    if ((flags & FIELD_TICK_HIT_METER) && m_HitMeter && m_HitMeter->CanTick())
        m_HitMeter->Tick();
}
