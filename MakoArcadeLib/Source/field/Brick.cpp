// Brick: state, construction, the construction entry of the level builder, and the data
// model operations (strength, sizes, hopper counts, colour variance).
#include "field/Brick.h"

#include "core/Class.h"
#include "core/DataReport.h"
#include "core/Exception.h"
#include "core/Log.h"
#include "core/ObjectBoundary.h"
#include "core/ObjectDescription.h"
#include "core/TableOrder.h"
#include "core/TimerManager.h"
#include "core/Utility.h"
#include "core/ValueTypeError.h"
#include "core/WorkMeter.h"
#include "display/Image.h"
#include "field/Ball.h"
#include "logic/PlayerSkill.h"
#include "lua/GlobalValues.h"
#include "lua/MakoLuaState.h"
#include "lua/ScriptValueReaders.h"
#include "physics/PhysicsGeom.h"
#include "scene/SceneHost.h"

#include <algorithm>

using LuaPlus::LuaObject;

// Registers Brick under the class name "Brick" with ArcadeStructure as its base,
// RegisterProperties for its properties and InstantiateObjectOfClass<Brick> as its factory.
MAKO_IMPLEMENT_CLASS(Brick, "Brick", "ArcadeStructure", &Brick::RegisterProperties,
                     &InstantiateObjectOfClass<Brick>);

namespace {

struct BrickSize
{
    const char* name;
    int width;
    int height;
};
// SetBrickSize scans these in order and matches names exactly, case included; every size keeps the
// 2:1 shape, and "Normal" (32 x 16) is the size the constructor gives.
const BrickSize kBrickSizes[] = {
    {"Half", 16, 8}, {"Normal", 32, 16}, {"Double", 64, 32}, {"Triple", 96, 48}};

// Wraps a C string as a Lua string value so it can go through ApplyProperty, which takes a
// LuaObject.
LuaObject ScriptString(const char* text)
{
    LuaObject value;
    value.AssignString(GetGlobalLuaState(), text);
    return value;
}

// The first key of a brick entry that fails when applied alone to a fresh brick; empty
// when none does by itself.
std::string FailingKey(const LuaObject& entry)
{
    // A non-table entry has no keys to test, so no key is named.
    if (!entry.IsTable())
        return std::string();
    // Keys are tried in the order GetOrderedKeys gives, and the first that fails is the one
    // returned.
    for (const LuaObject& key : GetOrderedKeys(entry)) {
        // Non-string keys and "class" are not tried as properties.
        if (!key.IsString() || std::string(key.GetString()) == "class")
            continue;
        // A table holding only this key, so only its own setter runs on the probe.
        LuaObject single = NewGlobalTable();
        single.SetObject(key.GetString(), entry[key]);
        // Each probe is a fresh default Brick, so a key that fails only together with another key
        // passes here, and the result can be empty.
        if (!ObjectBoundary::Contain([&] {
                Brick probe;
                probe.ApplyProperties(single);
            }))
            return key.GetString();
    }
    return std::string();
}

// A message on one line of the log: its line breaks become "; ", a break at its end goes.
std::string OneLine(std::string text)
{
    // Trailing breaks go first so they do not become a trailing "; ": "a\nb\n" becomes "a\nb",
    // then "a; b".
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    // The search restarts at the replacement, which holds no break, so each break is replaced
    // once.
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
        text.replace(at, 1, "; ");
    return text;
}

} // namespace

Brick::Brick()
{
    m_BrickColor = Palette::White;
    SetRectangle(32, 16, false);
    m_CategoryBits = 2;
    m_CollideBits = 257;
    // These defaults go through the property setters, so the derived state matches a brick built
    // from data; zero variances leave the colour unchanged.
    ApplyIntProperty("colorVariance", 0);
    ApplyIntProperty("brightnessVariance", 0);
    ApplyProperty("bevelVariant", ScriptString(""));
    LuaObject cracks = NewGlobalTable();
    cracks.SetString(1, "1");
    cracks.SetString(2, "2");
    ApplyProperty("crackVariant", cracks);
    ApplyBoolProperty("mustUncover", false);
    // An empty table: a default brick carries no power-ups.
    m_Powerups = NewGlobalTable();
    // Grout is fully transparent (alpha 0) until data sets it.
    m_GroutColor = Color::FromRGBA(0, 0, 0, 0);
}

// The defaults are set first, then the resource overrides them.
Brick::Brick(const std::string& resourceName) : Brick()
{
    AcquireAndApplyResource(resourceName);
}

Brick::~Brick()
{
    delete m_TrappedBall;
    DeletePowerupObjects();
    // Held balls are off the field while they sit in a slot: the hopper owns them.
    for (std::size_t i = 0; i < m_HopperSlots.size(); ++i)
        DeleteHeldBall(SlotBall(i));
    // The slots are cleared only after their balls are deleted, because SlotBall reads through the
    // slot links.
    m_HopperSlots.clear();
    // An id of 0 means no timer; when there is no timer manager, nothing is killed.
    if (m_ReleaseTimer)
        if (TimerManager* timers = SceneHost::GetTimerManager())
            timers->KillTimer(m_ReleaseTimer);
}

Brick* Brick::CreateFromEntry(const LuaObject& entry, const std::string& entryName)
{
    // The unique_ptr frees the partly built brick if ApplyProperties or Initialize throws.
    std::unique_ptr<Brick> brick(new Brick());
    try {
        brick->ApplyProperties(entry);
        brick->Initialize();
        return brick.release();
    } catch (const std::exception& e) {
        // Only data errors become placeholders; any other exception propagates to the caller.
        if (!ObjectBoundary::IsDataError(e))
            throw;
        // The entry is re-applied key by key to name the culprit; when only a combination of keys
        // fails, or Initialize does, the report names the key "".
        const std::string key = FailingKey(entry);
        std::string value;
        // The value is quoted only when it converts to a string, and it is shortened first.
        if (!key.empty() && entry[key.c_str()].IsConvertibleToString())
            value = ShortenedText(entry[key.c_str()].ToString());
        DataReport::Report(std::string(), "brick entry \"" + entryName + "\", key \"" + key +
                                              "\" (value \"" + value +
                                              "\") cannot be applied; a placeholder brick takes "
                                              "its place: " +
                                              e.what());
    }
    // The placeholder keeps the entry's place so the level's layout stays whole.
    std::unique_ptr<Brick> placeholder(new Brick());
    placeholder->m_Material = "Placeholder";
    placeholder->m_ShowsPlaceholder = true;
    placeholder->SetImageFromResource("InvalidImagePlaceholder.png");
    placeholder->SetRectangle(32, 16, false);
    // Marking the image valid makes BuildImage return at once, so the placeholder picture is never
    // replaced by a composed one.
    placeholder->m_ImageValid = true;
    if (entry.IsTable() && !entry["position"].IsNil()) {
        // The position is applied under the boundary, so a bad position still yields the
        // placeholder at its default place, with a second report.
        if (!ObjectBoundary::Contain(
                [&] { placeholder->ApplyProperty("position", entry["position"]); }))
            DataReport::Report(std::string(),
                               "brick entry \"" + entryName + "\": its position is unusable too");
    }
    return placeholder.release();
}

// ---- Data model ------------------------------------------------------------------------

int Brick::GetEdges(const LuaObject& value)
{
    // Example: {top = true, left = true} gives 1 | 8 = 9; a side whose value is not the boolean
    // true is ignored, and a number is returned unchecked.
    if (value.IsNil())
        return 0;
    if (value.IsNumber())
        return value.GetInteger();
    if (!value.IsTable())
        MAKO_THROW_VALUE_TYPE("a number or a table of sides", value);
    static const std::pair<const char*, int> kSides[] = {{"top", BRICK_EDGE_TOP},
                                                         {"right", BRICK_EDGE_RIGHT},
                                                         {"bottom", BRICK_EDGE_BOTTOM},
                                                         {"left", BRICK_EDGE_LEFT}};
    int mask = 0;
    for (const auto& side : kSides) {
        const LuaObject flag = value[side.first];
        if (flag.IsBoolean() && flag.GetBoolean())
            mask |= side.second;
    }
    return mask;
}

void Brick::SetStrength(int strength)
{
    const int old = m_Strength;
    m_Strength = strength;
    // When the strength rises from below 2 to a positive value, the base image is dropped as well
    // as the finished one.
    if (old < 2 && strength > 0)
        InvalidateImage(true);
    // Only strengths above 1 are scaled: with strength 4 and a scale of 1.5 the brick gets 6; 1,
    // 0, -1 and -2 stay as given.
    if (strength > 1 && !m_NoScaleStrength) {
        m_Strength = ClampToInt(m_Strength * GetBrickStrengthScale());
    }
    // The current damage is applied again against the new strength, with no destroyer and no
    // logic.
    const Vector2D centre = GetCentre();
    SetDamage(m_Damage, nullptr, nullptr, centre.x, centre.y);
}

int Brick::StageForDamage(int damage) const
{
    const int stages = m_DamageStages;
    if (stages <= 1 || damage < m_DamageThreshold)
        return 0;
    // A strength at or below the threshold leaves no span to divide: the last stage.
    if (m_Strength <= m_DamageThreshold)
        return stages - 1;
    // Integer division: with 4 stages, threshold 1 and strength 7, damage 4 gives 3 x 3 / 6 + 1 =
    // 2; damage 7 gives 4, held to 3.
    const int stage =
        (damage - m_DamageThreshold) * (stages - 1) / (m_Strength - m_DamageThreshold) + 1;
    return std::min(stages - 1, stage);
}

void Brick::SetBrickSize(const std::string& name)
{
    for (const BrickSize& size : kBrickSizes) {
        if (name == size.name) {
            // A size change drops the base image too, since the picture is composed for the size.
            InvalidateImage(true);
            SetRectangle(size.width, size.height, false);
            UpdateGeometry();
            return;
        }
    }
    // An unknown name changes nothing; it is only reported.
    DataReport::Report(DescribeObject(*this),
                       "\"brickSize\": \"" + ShortenedText(name) +
                           "\" is no brick size (Half, Normal, Double, Triple); the brick keeps "
                           "its size");
}

void Brick::SetBallHopperSize(int count)
{
    // The shown count follows the real count; SetBallHopperSizeOnly lets the two differ.
    SetBallHopperSizeOnly(count);
    SetShowBallHopperSize(count);
}

void Brick::SetBallHopperSizeOnly(int count)
{
    const int value = count;
    MAKO_ASSERT(value >= 0);
    // Balls held in slots that go away go with them.
    while (m_HopperSlots.size() > std::size_t(count)) {
        DeleteHeldBall(SlotBall(m_HopperSlots.size() - 1));
        m_HopperSlots.pop_back();
    }
    while (m_HopperSlots.size() < std::size_t(count))
        m_HopperSlots.emplace_back(new ActorLink<Ball>());
    m_BallHopperSize = count;
}

void Brick::SetShowBallHopperSize(int count)
{
    const int value = count;
    MAKO_ASSERT(value >= 0);
    m_ShowBallHopperSize = count;
    InvalidateImage(false);
}

void Brick::SetExplosivePower(int power)
{
    const int value = power;
    MAKO_ASSERT(value >= 0);
    m_ExplosivePower = power;
    // The shown power is capped at 5, the range SetShowExplosivePower asserts: power 8 shows 5.
    SetShowExplosivePower(std::min(power, 5));
}

void Brick::SetShowExplosivePower(int power)
{
    const int value = power;
    MAKO_ASSERT(value >= 0 && value <= 5);
    m_ShowExplosivePower = power;
    InvalidateImage(false);
}

std::pair<int, int> Brick::CountTrappedBalls() const
{
    const int occupied = int(std::count_if(
        m_HopperSlots.begin(), m_HopperSlots.end(),
        [](const std::unique_ptr<ActorLink<Ball>>& slot) { return slot->Get() != nullptr; }));
    // Example: 3 slots with one holding a ball give {3, 1}.
    return {int(m_HopperSlots.size()), occupied};
}

void Brick::ApplyColorVariance()
{
    auto shift = [](std::uint8_t& channel, int by) {
        // Each shift is clamped to 0..255: a channel of 250 shifted by +10 becomes 255; alpha is
        // never touched.
        channel = std::uint8_t(std::clamp(int(channel) + by, 0, 255));
    };
    if (m_PendingColorVariance) {
        const int c = m_PendingColorVariance;
        // Colour variance draws each channel separately; brightness variance below draws once and
        // moves all three channels alike.
        const int red = RandomInt(2 * c) - c;
        const int blue = RandomInt(2 * c) - c;
        const int green = RandomInt(2 * c) - c;
        shift(m_BrickColor.r, red);
        shift(m_BrickColor.b, blue);
        shift(m_BrickColor.g, green);
        // Each pending variance is zeroed once used, so a second call changes nothing.
        m_PendingColorVariance = 0;
    }
    if (m_PendingBrightnessVariance) {
        const int b = m_PendingBrightnessVariance;
        const int by = RandomInt(2 * b) - b;
        shift(m_BrickColor.r, by);
        shift(m_BrickColor.g, by);
        shift(m_BrickColor.b, by);
        m_PendingBrightnessVariance = 0;
    }
}

void Brick::InvalidateImage(bool base, bool parameters)
{
    m_ImageValid = false;
    // The finished image is always dropped; the base image only when base is true.
    m_FinishedImage.reset();
    if (base)
        m_BaseImage.reset();
    if (parameters)
        m_ImageParametersPicked = false;
}

// ---- Actor and structure -----------------------------------------------------------------

void Brick::Kill()
{
    // A second Kill does nothing.
    if (IsDead())
        return;
    // The geometry is disabled so the dying brick takes no further contacts.
    if (m_Geom)
        m_Geom->Disable();
    // A pending release ends with the brick: what it holds goes with it; so do its
    // factories' waiting firings.
    if (m_ReleaseTimer)
        if (TimerManager* timers = SceneHost::GetTimerManager())
            timers->KillTimer(m_ReleaseTimer);
    // The id is zeroed so the destructor does not kill the timer again.
    m_ReleaseTimer = 0;
    EndFactories();
    // The destroyed callbacks belong to Destroy, not to Kill.
    Actor::Kill();
}

void Brick::UpdateGeometry()
{
    ArcadeStructure::UpdateGeometry();
}

void Brick::SetRotation(double degrees)
{
    ArcadeStructure::SetRotation(degrees);
}

void Brick::BuildImage()
{
    if (m_ImageValid)
        return;
    // An image that cannot be made from the brick's data (parameters out of range, a picture
    // missing, copies the budget refuses) is the brick's error: it shows the placeholder,
    // said once. The boundary decides what is data's; only the wording is the brick's.
    std::string missing;
    std::string problem;
    const bool made = ObjectBoundary::Contain(
        [this, &missing] {
            try {
                CreateBrickImage();
            } catch (const ResourceNotFoundException& e) {
                missing = e.GetResourceName();
                throw;
            }
        },
        &problem);
    if (made)
        return;
    // A missing picture is named; any other failure is quoted on one line.
    problem = missing.empty() ? "its image cannot be made (" + OneLine(problem) + ")"
                              : "its image \"" + ShortenedText(missing) + "\" is missing";
    ObjectBoundary::ReportOnce(DescribeObject(*this), problem + "; it shows the placeholder");
    SetImageFromResource("InvalidImagePlaceholder.png");
    m_ShowsPlaceholder = true;
    // Marking the image valid stops the failed composition from being retried on every draw.
    m_ImageValid = true;
}

void Brick::Draw(Canvas& canvas)
{
    // A brick whose bottom edge lies above the top of the field is skipped before any image is
    // built.
    if (GetY() + GetHeight() < 0)
        return;
    BuildImage();
    // An invisible brick still builds its image but does not draw it.
    if (!m_Invisible)
        ArcadeStructure::Draw(canvas);
}
