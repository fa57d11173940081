// Brick: what strikers do to a brick, damage stages, destruction and the per-tick
// behaviour (flash, cooldowns, healing, regeneration, phasing).
#include "field/Brick.h"

#include "core/Class.h"
#include "core/DataReport.h"
#include "core/Exception.h"
#include "core/ObjectBoundary.h"
#include "core/ObjectDescription.h"
#include "core/Utility.h"
#include "display/Image.h"
#include "display/ImageEffects.h"
#include "field/Ball.h"
#include "field/Explosion.h"
#include "field/FlashPicture.h"
#include "field/FlyingText.h"
#include "field/Spark.h"
#include "logic/ArcadeGameLogic.h"
#include "lua/MakoLuaState.h"
#include "perf/PerformanceCounterManager.h"
#include "perf/ScopedPerformanceTimer.h"
#include "physics/PhysicsBody.h"
#include "scene/BufferedIdenticalParticleEmitter.h"
#include "scene/IdenticalParticleEmitter.h"
#include "scene/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

using LuaPlus::LuaObject;

namespace {

// Returns a reference to the partner's class name, which the contact code compares against fixed
// names such as "Explosion", "Spark", "Paddle" and "Goober" to pick how the partner acts on the
// brick.
const std::string& ClassNameOf(const ArcadeStructure* other)
{
    return other->GetClass()->GetName();
}

// One row of the material table: a material name and the sound names for an ordinary hit and for
// the final crash.
struct MaterialSounds
{
    const char* material;
    const char* hit;
    const char* crash;
};
// Hit and crash sounds by material; the others crack like stone.
const MaterialSounds kMaterials[] = {
    {"Brick", "Stone Crack.ogg", "Stone Shatter.ogg"},
    {"Ice", "hitIce.ogg", "crashIce.ogg"},
    {"Snow", "Stone Crack.ogg", "crashSnow.ogg"},
    {"Stone", "Stone Crack.ogg", "Stone Shatter.ogg"},
    {"Gold", "Stone Crack.ogg", "gold.ogg"},
    {"Wood", "hitWood.ogg", "crashWood.ogg"},
    {"Crate", "hitWood.ogg", "crashWood.ogg"},
    {"JungleWood", "hitWood.ogg", "crashWood.ogg"},
    {"OldWood", "hitWood.ogg", "crashWood.ogg"},
    {"Chain", "hitChain.ogg", "crashChain.ogg"},
    {"Leaf", "Stone Crack.ogg", "crashBush.ogg"},
    {"Jar", "Stone Crack.ogg", "crashJar.ogg"},
};

// Centre of an actor's bounding rectangle from its position and size; for example x 10 and width
// 30 give a centre x of 25. It is used for actors other than this brick, such as a destroyer or a
// group member.
Vector2D RectCentreOf(const Actor& actor)
{
    return Vector2D(actor.GetX() + actor.GetWidth() / 2.0, actor.GetY() + actor.GetHeight() / 2.0);
}

// Linear search of the material table; the first row whose name equals the material wins. An
// unknown or empty material gives nullptr, so each caller falls back to its own default.
const MaterialSounds* FindMaterial(const std::string& material)
{
    for (const MaterialSounds& m : kMaterials)
        if (material == m.material)
            return &m;
    return nullptr;
}

} // namespace

// ---- Sounds ---------------------------------------------------------------------------------

std::string Brick::HitSound(bool paddle) const
{
    // Only non-paddle hits on Steel or EvilPaddle clang. A paddle hit on those falls through, and
    // neither name is in the table, so it gets "Stone Crack.ogg".
    if (!paddle && (m_Material == "Steel" || m_Material == "EvilPaddle"))
        return "Metal Bounce.ogg";
    const MaterialSounds* m = FindMaterial(m_Material);
    return m ? m->hit : "Stone Crack.ogg";
}

// The checks run in a fixed order: glass overrides any material, then EvilPaddle, then the table.
// Only an unknown material looks at strength: 0, 1 or a negative strength gives "crashStone.ogg",
// and 2 or more gives "Stone Shatter.ogg".
std::string Brick::CrashSound() const
{
    if (m_Glass)
        return "Glass.ogg";
    if (m_Material == "EvilPaddle")
        return "Big Explosion.ogg";
    if (const MaterialSounds* m = FindMaterial(m_Material))
        return m->crash;
    return m_Strength < 2 ? "crashStone.ogg" : "Stone Shatter.ogg";
}

// Lets at most one hit sound through per kSoundCooldown ticks. Tick counts m_HitSoundCooldown back
// down. The spring and energy sounds in the ball hit only read this counter and never start it.
void Brick::PlayWithCooldown(const std::string& name)
{
    if (m_HitSoundCooldown != 0)
        return;
    PlaySound(name, false);
    m_HitSoundCooldown = kSoundCooldown;
}

// ---- Contacts -------------------------------------------------------------------------------

bool Brick::AcceptsCollision(CollisionOwner* otherOwner, double x, double y)
{
    // Partners that are not ArcadeStructures never collide with a brick.
    ArcadeStructure* other = dynamic_cast<ArcadeStructure*>(otherOwner);
    if (!other)
        return false;
    const std::string& name = ClassNameOf(other);
    // Balls are judged by AcceptsBall before the class-name list, so a ball is never let through
    // by the list alone.
    if (Ball* ball = dynamic_cast<Ball*>(other))
        return AcceptsBall(ball, x, y);
    // A partner passes if its class is one of these names or derives from one of them; any other
    // class is refused.
    static const char* const kPass[] = {"Brick",     "Goober",     "Wall",    "Paddle",
                                        "LaserBeam", "DropTarget", "Collider"};
    for (const char* pass : kPass)
        if (name == pass || other->GetClass()->DerivesFrom(pass))
            return true;
    return false;
}

// The brick blocks passage while it sits in the strong phase, and also at every tick of a change
// between phases in either direction, because m_PhaseProgress is nonzero then.
bool Brick::PhaseBlocks() const
{
    return m_PhaseStrong || m_PhaseProgress != 0;
}

bool Brick::IsNecessary() const
{
    // If both phase lengths are zero, Tick never calls PhaseTick, so a blocking phase never ends.
    // Such a brick does not count as necessary. Neither does a regenerating brick, nor one with
    // negative strength and no weak edges.
    const bool heldInPhase = PhaseBlocks() && m_PhaseStrongTicks == 0 && m_PhaseWeakTicks == 0;
    return m_Necessary && m_RegenerationCountdown == 0 && (m_Strength >= 0 || m_WeakEdges != 0) &&
           !heldInPhase;
}

void Brick::HandleCollision(ArcadeGameLogic* logic, ArcadeStructure* other, double x, double y,
                            double nx, double ny, double depth, bool solid)
{
    // Dead bricks, bricks waiting to regenerate and null partners are ignored completely; not even
    // OnHit runs for them.
    if (IsDead() || m_RegenerationCountdown != 0 || !other)
        return;
    // Both bodies take their positions from physics before the struck side is worked out from x
    // and y.
    SyncFromPhysics();
    other->SyncFromPhysics();
    const std::string& name = ClassNameOf(other);
    const int touched = WhichSides(x, y);
    // A brick can be damaged if its strength is not negative, or if the contact touches one of its
    // weak edges.
    const bool breakable = m_Strength >= 0 || Touches(m_WeakEdges, touched);
    if (Ball* ball = dynamic_cast<Ball*>(other)) {
        HandleBallHit(ball, logic, x, y, nx, ny, touched);
    } else if (name == "Explosion" || name == "Spark") {
        // Sparks are stopped by lightning proofing and explosions by bomb proofing.
        const bool proof = name == "Spark" ? m_LightningProof : m_BombProof;
        if (!proof && breakable && !PhaseBlocks() && !IsCatching()) {
            // Explosions and sparks tell the damage of their blow at the struck point.
            const int amount = std::max(other->GetStrikeDamage(x, y), 1);
            Flash();
            // The new damage is capped at the strength, so a blow that reaches it destroys the
            // brick in SetDamage. For example, strength 3, damage 1 and a blow of 5 give min(6, 3)
            // = 3, and the brick is destroyed. With strength 0 the cap is 0, and nothing breaks.
            SetDamage(std::min(m_Damage + amount, std::max(m_Strength, 0)), other, logic, x, y);
        }
    } else if (name == "LaserBeam") {
        // A laser does one point of damage, by chance on about 2% of its contacts, and that point
        // is capped like other damage.
        if (RandomDouble(1.0) < 0.02 && !m_BombProof && breakable && !PhaseBlocks())
            SetDamage(std::min(m_Damage + 1, std::max(m_Strength, 0)), other, logic, x, y);
    } else if (name == "Paddle") {
        HandlePaddleHit(other, logic, x, y, touched);
    } else if (name == "Goober") {
        // An energy brick pushes a goober along the contact normal by m_AddEnergy × 40. For
        // example, energy 2 and nx = 1 add 80 to the x speed.
        if (m_AddEnergy != 0 && (m_EnergyEdges == 0 || Touches(m_EnergyEdges, touched))) {
            Flash();
            PlaySound("bumperPinball.ogg", false);
            if (PhysicsBody* body = other->GetPhysicsBody()) {
                const Vector2D v = body->GetLinearVel();
                body->SetLinearVel(v.x + nx * m_AddEnergy * 40, v.y + ny * m_AddEnergy * 40);
            }
        }
    }
    // Runs after every partner class that got this far, balls included.
    OnHit(logic, other, x, y, nx, ny, depth, solid);
}

// m_PaddleHitThisTick lets only one paddle contact per tick count; Tick clears it.
void Brick::HandlePaddleHit(ArcadeStructure* paddle, ArcadeGameLogic* logic, double x, double y,
                            int touched)
{
    // The paddle breaks bricks only in play (not while a level is being laid out or ends).
    if (m_PaddleHitThisTick || (logic && !logic->IsInState("Playing")))
        return;
    m_PaddleHitThisTick = true;
    Flash();
    // Touching an invisible brick only reveals it, and no damage is done. A brick with strength -2
    // stays invisible.
    if (m_Invisible) {
        if (m_Strength != -2) {
            m_Invisible = false;
            m_ImageValid = false;
        }
        return;
    }
    const bool weak = Touches(m_WeakEdges, touched);
    // Every negative strength is indestructible by the paddle's own rule.
    if (!weak && m_Strength < 0)
        return;
    if (m_Strength > 1)
        PlaySound(HitSound(true), false);
    // A weak edge sets the damage to the full strength, with a floor of 0, so a brick with
    // positive strength breaks. Otherwise the damage goes up by one, capped at the strength. With
    // a negative strength on a weak edge, the damage becomes 0 and the brick does not break.
    SetDamage(weak ? std::max(m_Strength, 0) : std::min(m_Damage + 1, m_Strength), paddle, logic, x,
              y);
}

// The last parameter is unnamed and unused, and the base handler is always passed false.
void Brick::OnHit(ArcadeGameLogic* logic, ArcadeStructure* other, double x, double y, double nx,
                  double ny, double depth, bool)
{
    // The structure's own contact handling starts the hit motion and runs the callbacks;
    // below the damage the hit motion asks for, only the callbacks run.
    if (m_Damage >= m_HitMotionRequiresDamage) {
        ArcadeStructure::HandleCollision(logic, other, x, y, nx, ny, depth, false);
        return;
    }
    // The loop runs over a copy, so a callback that changes m_HitCallbacks does not disturb this
    // walk.
    const auto callbacks = m_HitCallbacks;
    for (const auto& entry : callbacks)
        entry.first(logic, other, x, y, nx, ny, depth, entry.second);
    CountSoftContact();
}

// A static callback whose context is the brick itself. It damages the brick only when the
// partner's class name, or else its behaviour alias, is in the brick's take-damage set. With no
// set, nothing happens.
void Brick::TakeDamageOnCollisionHit(ArcadeGameLogic* logic, ArcadeStructure* other, double x,
                                     double y, double, double, double, void* context)
{
    Brick* self = static_cast<Brick*>(context);
    if (!other || self->IsDead())
        return;
    const NameSet* from = self->m_TakeDamageFrom ? &self->m_TakeDamageFrom->set : nullptr;
    bool match = from && from->count(ClassNameOf(other)) != 0;
    if (from && !match)
        if (const char* alias = other->GetBehaviourAlias())
            match = from->count(alias) != 0;
    if (!match)
        return;
    self->Flash();
    // Only bricks with positive strength that are not yet broken take one point; reaching the
    // strength destroys them through SetDamage.
    if (self->m_Strength > 0 && self->m_Damage < self->m_Strength)
        self->SetDamage(self->m_Damage + 1, other, logic, x, y);
}

void Brick::DestroyedBy(ArcadeStructure* cause, ArcadeGameLogic* logic, double x, double y)
{
    // Destruction through this path always awards the score.
    Destroy(cause, logic, x, y, true);
}

void Brick::DamagedBy(ArcadeStructure* cause, ArcadeGameLogic* logic, double x, double y)
{
    // A brick that cannot take damage is left alone.
    if (m_Strength > 0 && m_Damage < m_Strength) {
        Flash();
        SetDamage(m_Damage + 1, cause, logic, x, y);
    }
}

// ---- Damage and destruction -------------------------------------------------------------------

void Brick::ShowDamageFrame()
{
    Image* image = GetImage();
    if (!image)
        return;
    // Frames the image does not have leave the current frame shown.
    const int frame = StageForDamage(m_Damage);
    if (frame < image->GetNumFrames())
        SetFrame(frame);
}

// The damage is stored as given, and callers cap it. Destruction needs an exact match with a
// positive strength, so damage above the strength does not destroy.
void Brick::SetDamage(int damage, ArcadeStructure* destroyer, ArcadeGameLogic* logic, double x,
                      double y)
{
    m_Damage = damage;
    ShowDamageFrame();
    // A heal countdown starts only if none is running, so repeated hits do not push the next heal
    // back.
    if (damage != 0 && m_Heals != 0 && m_HealCountdown == 0)
        m_HealCountdown = m_Heals;
    if (damage == m_Strength && m_Strength > 0)
        Destroy(destroyer, logic, x, y, true);
}

void Brick::Destroy(ArcadeStructure* destroyer, ArcadeGameLogic* logic, double x, double y,
                    bool awardScore)
{
    ScopedPerformanceTimer timer("Brick Destruction");
    // Without a passed or global logic the brick is not destroyed at all.
    if (!logic)
        logic = gLogic;
    if (!logic)
        return;
    PerformanceCounterManager::AddToIntCounter("Bricks Destroyed", 1);
    // m_Destroying blocks a second Destroy of this brick while the first is still running, for
    // example one reached again through its own group or explosion.
    if (m_RegenerationCountdown != 0 || m_Destroying || IsDead())
        return;
    m_Destroying = true;
    const Vector2D centre = GetCentre();
    Vector2D impulse(0, 0);
    double effect = 0;
    if (destroyer) {
        logic->OnBrickCombo(this, 1, x, y);
        // Only PushFrom can set effect, and only for explosions, where it comes from
        // RandomDouble(4.0). Draws below 1, and every non-explosion destroyer, get the crash sound
        // and chunks.
        impulse = PushFrom(*destroyer, centre, effect);
    }
    if (awardScore)
        logic->AddScore(m_Score);
    if (m_ShowScore)
        logic->AddFlyingText(
            new FlyingText(FormatWithThousandsSeparators(m_Score), 50, GetX(), GetY(), 2, -20));
    {
        ScopedPerformanceTimer sound("Brick Destruction Sound");
        if (effect < 1)
            PlayCrashSounds();
    }
    // Powerups are released when there is a destroyer, or when the powerup counts as loot.
    if (destroyer || m_PowerupIsLoot) {
        ScopedPerformanceTimer powerups("Powerups");
        ReleasePowerups(destroyer, logic, x, y, impulse);
    }
    ReleaseTrappedBall(destroyer, logic);
    // Launch(logic, 0) is called once for each hopper slot.
    for (std::size_t i = 0; i < m_HopperSlots.size(); ++i)
        Launch(logic, 0);
    // Only destruction with a destroyer sets off the explosive, so group or heal paths without one
    // do not chain.
    if (m_ExplosivePower > 0 && destroyer)
        GoOff(logic, centre);
    if (m_DestroyGroup >= 0) {
        // Groups are walked by the controller once it keeps them; the brick's own mark
        // prevents a second walk of the same group meanwhile.
        const int group = m_DestroyGroup;
        m_DestroyGroup = -1;
        DestroyGroupMembers(group, destroyer, logic);
        m_DestroyGroup = group;
    }
    if (effect < 1)
        BreakIntoChunks(logic, impulse);
    m_Destroying = false;
    // A brick with m_Regenerates of 1 or more is revived instead of killed.
    if (m_Regenerates < 1)
        Kill();
    else
        Revive(logic, destroyer, centre);
    // The destroyed callbacks run after the kill or revive, over a copy of the list, with a zero
    // normal and zero depth.
    const auto callbacks = m_DestroyedCallbacks;
    for (const auto& entry : callbacks)
        entry.first(logic, destroyer, x, y, 0, 0, 0, entry.second);
}

// A ball pushes the chunks with its own velocity, and a paddle with a fixed (0, -350). Any other
// destroyer pushes from its rectangle's centre toward the brick's centre with length 200. For an
// explosion the length is |radius − distance| + 200, so radius 100 at distance 40 gives 260. If
// the two centres coincide, the push is zero.
Vector2D Brick::PushFrom(ArcadeStructure& destroyer, const Vector2D& centre, double& effect)
{
    const std::string& name = ClassNameOf(&destroyer);
    if (name == "Ball" || destroyer.GetClass()->DerivesFrom("Ball")) {
        PhysicsBody* body = destroyer.GetPhysicsBody();
        return body ? body->GetLinearVel() : Vector2D(0, 0);
    }
    if (name == "Paddle")
        return Vector2D(0, -350);
    const Vector2D from = RectCentreOf(destroyer);
    Vector2D d(centre.x - from.x, centre.y - from.y);
    const double length = std::sqrt(d.x * d.x + d.y * d.y);
    const double size = name == "Explosion" ? std::fabs(destroyer.GetRadius() - length) + 200 : 200;
    Vector2D impulse(0, 0);
    if (length > 0)
        impulse = Vector2D(d.x / length * size, d.y / length * size);
    if (name == "Explosion")
        effect = RandomDouble(4.0);
    return impulse;
}

void Brick::PlayCrashSounds()
{
    // m_CrashSoundCooldown, counted down in Tick, keeps several destructions close together from
    // stacking crash sounds.
    if (m_CrashSoundCooldown != 0)
        return;
    PlaySound(CrashSound(), false);
    if (m_Material == "EvilPaddle")
        PlaySound("Smash_StoneColumn1.ogg", false);
    if (m_Key) {
        PlaySound("Pickup_GemBells03.ogg", false);
        PlaySound("Heal.ogg", false);
    }
    m_CrashSoundCooldown = kSoundCooldown;
}

void Brick::GoOff(ArcadeGameLogic* logic, const Vector2D& centre)
{
    // The brick makes a regular explosion, or, with m_ExplodeAsLightning, a spark at its centre.
    // The spark's gather radius falls back to 4 × power when no radius is set, so power 5 gives
    // 20.
    const int power = m_ExplosivePower;
    if (!m_ExplodeAsLightning) {
        logic->AddExplosion(
            Explosion::FromPower(centre.x, centre.y, power, m_ExplosiveRadius, false));
        return;
    }
    PlaySound("LightningConnect.ogg", false);
    const double gather = m_ExplosiveRadius != 0 ? m_ExplosiveRadius : 4.0 * power;
    logic->AddSpark(
        new Spark(centre.x, centre.y, centre.x, centre.y, this, power, logic, gather, 2, 4, 1, 2));
}

// The frame is (strength − 1) × stages / strength in integer maths, capped at the last frame. For
// example, strength 4 and 3 stages give frame 2.
void Brick::BreakIntoChunks(ArcadeGameLogic* logic, const Vector2D& impulse)
{
    // The chunks show the brick nearly broken; they share the image's pixels.
    if (m_Strength >= 1 && GetImage())
        SetFrame(std::min(GetImage()->GetNumFrames() - 1,
                          (m_Strength - 1) * m_DamageStages / m_Strength));
    if (GetImage()) {
        // One chunk per 40 units of shape area, and at least one; a 40 × 20 brick gives 20 chunks.
        const int count = std::max(1, int(GetShapeWidth()) * int(GetShapeHeight()) / 40);
        if (BufferedIdenticalParticleEmitter* chunks = CreateExplosionEmitter(
                "BrickExplosionEmitter1", this, nullptr, impulse.x, impulse.y, count)) {
            logic->AddEmitter(chunks);
            chunks->Start();
        }
    }
    StartEmitter("BrickExplosionEmitter2");
}

void Brick::Revive(ArcadeGameLogic* logic, ArcadeStructure* destroyer, const Vector2D& centre)
{
    // Any "reviveTraits" table is copied into a fresh table, and those properties are applied
    // before the brick waits to regenerate.
    LuaObject traits;
    GetScriptField(traits, "reviveTraits");
    if (traits.IsTable()) {
        LuaObject copy;
        copy.AssignNewTable(GetGlobalLuaState());
        for (LuaPlus::LuaTableIterator it(traits); it; it.Next())
            copy.SetObject(it.GetKey(), it.GetValue());
        ApplyProperties(copy);
    }
    if (destroyer)
        logic->CheckForLevelEnd(centre.x, centre.y);
    // The countdown starts at m_Regenerates, and Tick lowers it by one each tick.
    m_RegenerationCountdown = m_Regenerates;
    m_Damage = 0;
    if (m_Regenerates == 0) {
        Kill();
        return;
    }
    // The collide bits are saved and both bit sets cleared, so nothing hits the brick while it
    // waits. Tick restores the saved collide bits and sets category 2 when the countdown ends.
    m_SavedCollideBits = m_CollideBits;
    SetCategoryBits(0);
    SetCollideBits(0);
    m_ImageValid = false;
}

void Brick::DestroyGroupMembers(int group, ArcadeStructure* destroyer, ArcadeGameLogic* logic)
{
    // The group is the bricks beside this one whose groupID is the group (killed actors
    // are deleted later, so the pointers stay good during the walk).
    Actor* parent = GetParent();
    if (!parent)
        return;
    // Matching bricks are collected first and destroyed afterwards, each at its own rectangle's
    // centre.
    std::vector<Brick*> members;
    for (Actor* child : parent->GetChildren()) {
        Brick* brick = dynamic_cast<Brick*>(child);
        if (!brick || brick == this || brick->IsDead())
            continue;
        LuaObject id;
        brick->GetScriptField(id, "groupID");
        if (id.IsNumber() && id.GetInteger() == group)
            members.push_back(brick);
    }
    for (Brick* brick : members) {
        // A member's group mark is cleared only if it names this same group, so its Destroy does
        // not walk the group again. A member marked with another group still walks that group. The
        // mark is restored afterwards.
        const int own = brick->m_DestroyGroup;
        if (own == group)
            brick->m_DestroyGroup = -1;
        const Vector2D c = RectCentreOf(*brick);
        brick->Destroy(destroyer, logic, c.x, c.y, true);
        brick->m_DestroyGroup = own;
    }
}

void Brick::StartEmitter(const char* resource)
{
    // Without a particle manager or a global logic no effect is started.
    ParticleManager* manager = ArcadeGameLogic::GetParticleManager();
    ArcadeGameLogic* logic = gLogic;
    if (!manager || !logic)
        return;
    IdenticalParticleEmitter* emitter = nullptr;
    try {
        emitter = new IdenticalParticleEmitter(resource, manager);
    } catch (const std::exception& e) {
        // A missing effect never stops play; the name may come from data.
        if (!ObjectBoundary::IsDataError(e))
            throw;
        DataReport::Report(DescribeObject(*this), "no emitter \"" + ShortenedText(resource) +
                                                      "\" (" + e.what() +
                                                      "); the brick shows no effect");
        return;
    }
    const Vector2D centre = GetCentre();
    // The emitter is placed so that its centre sits on the brick's centre.
    emitter->SetPosition(int(centre.x) - emitter->GetWidth() / 2,
                         int(centre.y) - emitter->GetHeight() / 2);
    logic->AddEmitter(emitter);
    emitter->Start();
}

// ---- Flash
// ----------------------------------------------------------------------------------------

void Brick::Flash()
{
    // Only one flash exists at a time, and m_NoFlash turns flashing off entirely.
    if (m_FlashActor.Get() || m_NoFlash)
        return;
    const int w = std::max(1, int(GetShapeWidth()));
    const int h = std::max(1, int(GetShapeHeight()));
    // A flash polygon of the brick's own, if it has vertices, replaces the shape's polygon as a
    // triangle mesh.
    const bool ownOutline = m_FlashPoly.GetNumVertices() != 0;
    // The flash is an effect of the hit: a picture the budget refuses leaves it out, named
    // once, and the hit goes on. Bricks of one size flashing together draw one copy of it.
    Image* scaled = nullptr;
    if (!ObjectBoundary::Guard(
            [this] { return "The flash of " + DescribeObject(*this); }, "it is left out",
            [&] {
                std::unique_ptr<Image> picture(
                    NewFlashPicture(ownOutline ? STRUCTURE_SHAPE_TRIMESH : GetShape(),
                                    ownOutline ? m_FlashPoly : GetPolygon(), w, h));
                const Point<int> size = picture->GetFrameSize();
                // The picture is scaled to exactly w × h whatever size NewFlashPicture drew it at.
                scaled = ImageEffects::SharedZoom(picture.get(), double(w) / size.x,
                                                  double(h) / size.y, true);
            }))
        return;
    Actor* flash = new Actor();
    flash->SetImage(scaled, "");
    // The flash child is turned by the opposite of the brick's rotation.
    if (m_Rotation != 0)
        flash->SetRotation(-m_Rotation, Center, true);
    AddChild(flash, "flash");
    m_FlashActor.Set(flash);
    // Tick removes the flash once this countdown has fallen below 1.
    m_FlashCountdown = kFlashTicks;
}

// ---- Tick
// -------------------------------------------------------------------------------------------

void Brick::Tick()
{
    // Rotation is tracked in 15-degree steps, and a bevelled image is redrawn when the step
    // changes; for example 14° is step 0 and 16° is step 1.
    const int stepBefore = int(m_Rotation) / 15;
    // Clearing m_LastBall means HandleBallHit ignores only repeat contacts of the same ball within
    // one tick.
    m_LastBall = nullptr;
    ArcadeStructure::Tick();
    if (IsDead())
        return;
    if (IsBevelled() && int(m_Rotation) / 15 != stepBefore)
        InvalidateImage(true, true);
    m_PaddleHitThisTick = false;
    if (m_FlashActor.Get()) {
        if (m_FlashCountdown < 1) {
            m_FlashActor.Get()->Kill();
            m_FlashActor.Clear();
        }
        // The countdown keeps falling after the actor is removed; that does no harm, because the
        // flash actor is already cleared.
        --m_FlashCountdown;
    }
    if (m_HitSoundCooldown > 0)
        --m_HitSoundCooldown;
    if (m_CrashSoundCooldown > 0)
        --m_CrashSoundCooldown;
    // Heals one point when the countdown runs out. SetDamage starts the countdown again while
    // damage remains, so damage 2 with m_Heals of 30 drops to 1 after 30 ticks and to 0 after 60.
    if (m_HealCountdown > 0 && --m_HealCountdown == 0) {
        const Vector2D c = GetCentre();
        SetDamage(std::max(0, m_Damage - 1), nullptr, nullptr, c.x, c.y);
        if (!m_HealsSilently) {
            PlaySound("Heal2.ogg", false);
            StartEmitter("HealEmitter");
        }
    }
    if (m_RegenerationCountdown > 0) {
        SetDrawMode(DRAWMODE_DEFAULT);
        // Alpha is 0.5 × (1 − countdown / regenerates) × 255, so the brick fades in from 0 toward
        // half opacity; with 10 regeneration ticks and 5 left it is about 63. It returns to 255
        // when the countdown ends.
        SetAlpha(std::uint8_t(
            (1 - (double(m_RegenerationCountdown) / std::max(1, m_Regenerates) * 0.5 + 0.5)) *
            255));
        if (--m_RegenerationCountdown == 0) {
            SetDrawMode(DRAWMODE_HAS_IMAGE);
            SetAlpha(255);
            m_Damage = 0;
            SetCategoryBits(2);
            SetCollideBits(m_SavedCollideBits);
            StartSoftPeriod();
            if (!m_HealsSilently) {
                PlaySound("pop3.ogg", false);
                StartEmitter("ReviveEmitter");
            }
            m_ImageValid = false;
        }
    }
    // PhaseTick runs only when at least one phase length is nonzero.
    if (m_PhaseStrongTicks || m_PhaseWeakTicks)
        PhaseTick();
    SyncFromPhysics();
}

void Brick::PhaseTick()
{
    // While the brick holds a phase, ticks are counted up to that phase's length. After that, a
    // change lasting kPhaseChange ticks runs, and then the phase flips. With m_PhaseToInvisible,
    // balls pass from the start of the change out of the weak phase until the brick is back in the
    // weak phase.
    if (m_PhaseProgress == 0) {
        ++m_StageProgress;
        const int length = m_PhaseStrong ? m_PhaseStrongTicks : m_PhaseWeakTicks;
        if (m_StageProgress > length) {
            m_PhaseProgress = 1;
            m_StageProgress = 0;
            if (!m_PhaseStrong && m_PhaseToInvisible)
                SetNoBlockBall(true);
        }
    } else if (++m_PhaseProgress > kPhaseChange) {
        m_PhaseProgress = 0;
        m_PhaseStrong = !m_PhaseStrong;
        if (!m_PhaseStrong && m_PhaseToInvisible)
            SetNoBlockBall(false);
    }
    // v runs from 0 to 1 during a change. With m_PhaseToInvisible, the brick fades 255→0 leaving
    // the weak phase and 0→255 leaving the strong one. Otherwise the "phaseEdges" marking is fully
    // shown in the strong phase and hidden in the weak one.
    const double v = m_PhaseProgress / double(kPhaseChange);
    if (m_PhaseToInvisible) {
        SetDrawMode(DRAWMODE_DEFAULT);
        SetAlpha(std::uint8_t(255 * (m_PhaseStrong ? v : 1 - v)));
    } else if (Actor* marking = GetChild("phaseEdges", false)) {
        marking->SetDrawMode(DRAWMODE_DEFAULT);
        marking->SetAlpha(std::uint8_t(255 * (m_PhaseStrong ? 1 - v : v)));
    }
}
