/*
 * Records each drawing call with its cut bounds, its clip and a hash, and at FinishFrame decides
 * how to put the frame on screen. CompareFrames pairs this frame's calls with equal calls of the
 * last frame through a hash table, and adds the boxes of unpaired and reordered calls to the dirty
 * region. GrowForWholeOnlyDraws then widens the region over line-like calls it only partly covers.
 * PlanRegion splits the calls into region pieces and weighs their cost against drawing everything;
 * DrawPlan or DrawWhole then executes on the screen renderer. Afterwards the frames are swapped,
 * so the next finish compares against the frame just drawn, and held pictures not drawn this frame
 * are released.
 */
#include "display/FrameRecorder.h"

#include "core/Exception.h"
#include "display/DisplayBackend.h"
#include "display/Image.h"
#include "display/SurfaceManager.h"
#include "geometry/Poly.h"
#include "geometry/Rect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

long long RectArea(const SDL_Rect& r)
{
    return static_cast<long long>(r.w) * r.h;
}

// A region presented as at most this many rectangles: enough for a dozen moving things
// apart.
const int kMaxRegionRects = 48;

// Folds a value into the running hash: the xor step spreads it over shifted copies of the hash,
// and the multiply scatters low bits upward. Equal hashes only filter; SameDraw still compares
// every field.
std::uint64_t Mix(std::uint64_t hash, std::uint64_t value)
{
    hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    return hash * 0x100000001B3ull;
}

// Packs a rectangle into 64 bits, 16 per field. x and y go through uint16 first, so a negative one
// keeps only its low bits instead of sign-extending over the other fields.
std::uint64_t RectBits(const SDL_Rect& r)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.x)) << 48) |
           (static_cast<std::uint64_t>(static_cast<std::uint16_t>(r.y)) << 32) |
           (static_cast<std::uint64_t>(r.w) << 16) | r.h;
}

// The box from (left, top) to (right, bottom) inclusive, one pixel wider on each side
// for the rounding of primitives. Coordinates far off the screen are pulled in first, so
// that the box fits the rectangle's 16-bit fields and still holds all it covers on screen.
SDL_Rect BoxAround(int left, int top, int right, int bottom)
{
    // Clamping before adding 3 keeps the width within 32003 even for the widest box. For example,
    // left -20000 and right 5 become -16000 and 5, giving x -16001 and width 16008.
    const auto near = [](int v) { return std::clamp(v, -16000, 16000); };
    left = near(left);
    top = near(top);
    right = near(right);
    bottom = near(bottom);
    return MakeRect(left - 1, top - 1, right - left + 3, bottom - top + 3);
}

// The box around a circle (or pie) of the radius centred at (x, y).
SDL_Rect CircleBox(int x, int y, int radius)
{
    // The radius is made non-negative and capped at 2^20, so x ± r cannot overflow before it is
    // clamped. For example, radius -5 at (10,10) gives 5..15 on each axis, which BoxAround turns
    // into (4,4,13,13).
    const long long r = std::min<long long>(std::llabs(static_cast<long long>(radius)), 1 << 20);
    const auto at = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, -16000, 16000));
    };
    return BoxAround(at(x - r), at(y - r), at(x + r), at(y + r));
}

std::uint64_t HashOf(const RecordedDraw& d, const std::vector<Poly>& polygons)
{
    // The hash covers every field SameDraw compares, so it works there as a quick reject for calls
    // that differ.
    std::uint64_t h = Mix(d.kind, (static_cast<std::uint64_t>(d.filled) << 8) | d.shader);
    h = Mix(h, static_cast<std::uint64_t>(d.alpha) << 32 | d.flags);
    std::uint64_t angleBits = 0;
    // The angle's bit pattern is hashed, not its value, so 0.0 and -0.0 hash apart and the two
    // calls are treated as different.
    std::memcpy(&angleBits, &d.angle, sizeof angleBits);
    h = Mix(h, angleBits);
    h = Mix(h, RectBits(d.dst));
    h = Mix(h, RectBits(d.src));
    h = Mix(h, RectBits(d.clip));
    for (int g : d.geometry)
        h = Mix(h, static_cast<std::uint32_t>(g));
    h = Mix(h, static_cast<std::uint64_t>(d.color.r) << 24 | d.color.g << 16 | d.color.b << 8 |
                   d.color.a);
    // The surface record's address and its pixel version together stand for the picture's
    // contents.
    h = Mix(h, reinterpret_cast<std::uintptr_t>(d.node));
    h = Mix(h, d.pixelVersion);
    h = Mix(h, static_cast<std::uint64_t>(d.surfaceFlags) << 32 | d.surfaceAlpha);
    h = Mix(h, d.colorKey);
    // Only polygon calls have vertices, kept in the frame's polygons at d.polygon, which Record
    // sets before hashing.
    if (d.kind == RecordedDraw::POLYGON)
        for (const Point2f& v : polygons[d.polygon].GetVertices()) {
            std::uint32_t x = 0, y = 0;
            std::memcpy(&x, &v.x, sizeof x);
            std::memcpy(&y, &v.y, sizeof y);
            h = Mix(h, static_cast<std::uint64_t>(x) << 32 | y);
        }
    return h;
}

bool SameDraw(const RecordedDraw& a, const std::vector<Poly>& aPolygons, const RecordedDraw& b,
              const std::vector<Poly>& bPolygons)
{
    // A call without a surface record never pairs, so its box is always added to the region. Most
    // unequal pairs are rejected by the hash before the full comparison.
    if (a.alwaysChanged || b.alwaysChanged || a.hash != b.hash)
        return false;
    if (a.kind != b.kind || a.filled != b.filled || a.shader != b.shader || a.alpha != b.alpha ||
        a.flags != b.flags || a.angle != b.angle || !RectEquals(a.dst, b.dst) ||
        !RectEquals(a.src, b.src) || !RectEquals(a.clip, b.clip) || a.color != b.color ||
        a.node != b.node || a.pixelVersion != b.pixelVersion || a.surfaceFlags != b.surfaceFlags ||
        a.surfaceAlpha != b.surfaceAlpha || a.colorKey != b.colorKey ||
        std::memcmp(a.geometry, b.geometry, sizeof a.geometry) != 0)
        return false;
    // The polygon index is never compared, since it is a position in each frame's own vector; for
    // polygon calls the vertices are compared instead.
    if (a.kind != RecordedDraw::POLYGON)
        return true;
    const auto& va = aPolygons[a.polygon].GetVertices();
    const auto& vb = bPolygons[b.polygon].GetVertices();
    if (va.size() != vb.size())
        return false;
    // The vertices are compared with ==, so a NaN coordinate never equals itself and a polygon
    // holding one is redrawn every frame.
    for (std::size_t i = 0; i < va.size(); ++i)
        if (va[i].x != vb[i].x || va[i].y != vb[i].y)
            return false;
    return true;
}

// Positions (into `values`) of one longest strictly increasing run, in order.
std::vector<std::size_t> LongestIncreasing(const std::vector<std::size_t>& values)
{
    // tails[k] is the position whose value ends the lowest-ending increasing run of length k+1.
    // before[i] links each position to the one it extends, with values.size() meaning none. For
    // values [2,0,1,3], tails grows to positions [1,2,3].
    std::vector<std::size_t> tails; // positions ending the best run of each length
    std::vector<std::size_t> before(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        auto it = std::lower_bound(tails.begin(), tails.end(), values[i],
                                   [&](std::size_t pos, std::size_t v) { return values[pos] < v; });
        before[i] = it == tails.begin() ? values.size() : *(it - 1);
        if (it == tails.end())
            tails.push_back(i);
        else
            *it = i;
    }
    std::vector<std::size_t> run(tails.size());
    // Walks the links back from the end of the longest run, filling run from its last element to
    // its first. An empty input gives an empty run without reading before.
    std::size_t at = tails.empty() ? values.size() : tails.back();
    for (std::size_t k = run.size(); k-- > 0;) {
        run[k] = at;
        at = before[at];
    }
    return run;
}

} // namespace

void FrameRecorder::Frame::Clear()
{
    draws.clear();
    polygons.clear();
}

FrameRecorder::FrameRecorder(ImageRenderer* screen, int width, int height, DisplayBackend* display)
    : m_Screen(screen), m_Display(display), m_Width(width), m_Height(height),
      m_Region(width, height, kMaxRegionRects), m_Clip(MakeRect(0, 0, width, height))
{
    MAKO_ASSERT(screen != 0);
    // Starts from the display's current loss count, so losses that happened before the recorder
    // existed do not count. The first frame is already drawn whole because m_WholeNext starts
    // true.
    m_SeenLosses = display ? display->GetDisplayLosses() : 0;
}

FrameRecorder::~FrameRecorder() = default;

void FrameRecorder::SetFullRedraw(bool fullRedraw)
{
    // Both recorded frames and the held pictures are dropped and the next frame is drawn whole,
    // since the screen no longer matches what m_Previous holds.
    if (fullRedraw == m_FullRedraw)
        return;
    m_FullRedraw = fullRedraw;
    m_WholeNext = true;
    m_Current.Clear();
    m_Previous.Clear();
    m_Held.clear();
}

void FrameRecorder::SetClipRect(const SDL_Rect* rect)
{
    // The clip is kept cut to the screen, and a null rect means the whole screen. Only under full
    // redraw does the screen renderer get it at once; otherwise each recorded call carries it.
    m_Clip = rect ? IntersectRects(*rect, MakeRect(0, 0, m_Width, m_Height))
                  : MakeRect(0, 0, m_Width, m_Height);
    if (m_FullRedraw)
        m_Screen->SetClipRect(rect);
}

void FrameRecorder::Record(RecordedDraw& draw, const Poly* poly)
{
    m_FrameOpen = true;
    // Under full redraw the call is drawn at once and not kept, so FinishFrame has nothing to
    // compare.
    if (m_FullRedraw) {
        Execute(draw, poly);
        return;
    }
    draw.clip = m_Clip;
    // Cutting the bounds to the clip here means every later region test uses only pixels the call
    // can actually touch.
    draw.bounds = IntersectRects(draw.bounds, m_Clip);
    if (draw.bounds.w == 0 || draw.bounds.h == 0)
        return; // touches no pixel of the screen
    if (poly) {
        // The polygon is copied into the frame because the caller's Poly need not live until
        // FinishFrame. The index must be set before hashing, which reads the vertices through it.
        draw.polygon = m_Current.polygons.size();
        m_Current.polygons.push_back(*poly);
    }
    draw.hash = HashOf(draw, m_Current.polygons);
    m_Current.draws.push_back(draw);
    // m_Whole adds up every kept call over its whole box: the work of drawing the frame whole.
    ++m_Whole.calls;
    m_Whole.pixels += RectArea(draw.bounds);
}

void FrameRecorder::DrawCircle(int x, int y, int radius, const Color& color, bool filled)
{
    RecordedDraw d;
    d.kind = RecordedDraw::CIRCLE;
    d.filled = filled;
    d.color = color;
    d.geometry[0] = x;
    d.geometry[1] = y;
    d.geometry[2] = radius;
    d.bounds = CircleBox(x, y, radius);
    Record(d, nullptr);
}

void FrameRecorder::DrawImage(Image* image, ShaderType shader, const SDL_Rect* dst,
                              const SDL_Rect* src, int alpha, double angle, std::uint32_t flags)
{
    SDL_Surface* surface = image ? image->GetSDLSurface() : nullptr;
    if (!surface)
        return; // no pixels: nothing to draw
    RecordedDraw d;
    d.kind = RecordedDraw::IMAGE;
    d.shader = shader;
    d.alpha = alpha;
    d.angle = angle;
    d.flags = flags;
    // A missing src means the whole surface; a missing dst places the picture at the origin at
    // src's size.
    d.src = src ? *src : MakeRect(0, 0, surface->w, surface->h);
    d.dst = dst ? *dst : MakeRect(0, 0, d.src.w, d.src.h);
    d.surfaceFlags = surface->flags & (SDL_SRCALPHA | SDL_SRCCOLORKEY);
    d.surfaceAlpha = surface->format->alpha;
    d.colorKey = surface->format->colorkey;
    d.node = image->GetSurfaceNode();
    d.pixelVersion = d.node ? d.node->pixelVersion : 0;
    d.alwaysChanged = !d.node;
    // When drawing by region, a surface record's picture is drawn through an image the recorder
    // holds, so the caller may delete its own image before FinishFrame. Under full redraw the call
    // runs at once, so the caller's image is enough.
    d.image = d.node && !m_FullRedraw ? HoldPicture(d.node, image->IsStandIn()) : image;
    // The software renderer copies the source's size, the hardware one scales to dst's.
    d.bounds = MakeRect(d.dst.x, d.dst.y, std::max(d.dst.w, d.src.w), std::max(d.dst.h, d.src.h));
    Record(d, nullptr);
}

void FrameRecorder::DrawLine(int x1, int y1, int x2, int y2, const Color& color)
{
    RecordedDraw d;
    d.kind = RecordedDraw::LINE;
    d.wholeOnly = true;
    d.color = color;
    d.geometry[0] = x1;
    d.geometry[1] = y1;
    d.geometry[2] = x2;
    d.geometry[3] = y2;
    // For example, a line from (10,5) to (3,8) gives BoxAround(3,5,10,8), which is (2,4,10,6).
    d.bounds = BoxAround(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
    Record(d, nullptr);
}

void FrameRecorder::DrawPie(int x, int y, int radius, int start, int end, const Color& color)
{
    RecordedDraw d;
    d.kind = RecordedDraw::PIE;
    d.wholeOnly = true; // its sides are lines
    d.color = color;
    d.geometry[0] = x;
    d.geometry[1] = y;
    d.geometry[2] = radius;
    d.geometry[3] = start;
    d.geometry[4] = end;
    d.bounds = CircleBox(x, y, radius);
    Record(d, nullptr);
}

void FrameRecorder::DrawPolygon(const Poly& poly, const Color& color, bool filled)
{
    const auto& vertices = poly.GetVertices();
    if (vertices.empty())
        return;
    RecordedDraw d;
    d.kind = RecordedDraw::POLYGON;
    d.wholeOnly = !filled;
    d.filled = filled;
    d.color = color;
    // Vertices are drawn truncated towards zero; a vertex that is not a finite number
    // could land anywhere, so the box then covers everything.
    float left = 16000.0f, right = -16000.0f, top = 16000.0f, bottom = -16000.0f;
    for (const Point2f& v : vertices) {
        const bool finite = std::isfinite(v.x) && std::isfinite(v.y);
        // The starting values are inverted so the first vertex sets them. A non-finite vertex pins
        // its side to the far limit, and later finite vertices cannot pull it back in, because min
        // with -16000 stays -16000.
        left = finite ? std::min(left, v.x) : -16000.0f;
        right = finite ? std::max(right, v.x) : 16000.0f;
        top = finite ? std::min(top, v.y) : -16000.0f;
        bottom = finite ? std::max(bottom, v.y) : 16000.0f;
    }
    // Clamping before the cast keeps the float-to-int conversion in range even for huge finite
    // coordinates.
    auto clampCoord = [](float v) { return static_cast<int>(std::clamp(v, -16000.0f, 16000.0f)); };
    d.bounds = BoxAround(clampCoord(std::floor(left)), clampCoord(std::floor(top)),
                         clampCoord(std::ceil(right)), clampCoord(std::ceil(bottom)));
    Record(d, &poly);
}

void FrameRecorder::DrawRect(const SDL_Rect* rect, const Color& color, bool filled)
{
    RecordedDraw d;
    d.kind = RecordedDraw::RECT;
    d.filled = filled;
    d.wholeOnly = !filled; // an outline is four lines
    d.color = color;
    d.dst = rect ? *rect : MakeRect(0, 0, m_Width, m_Height);
    // For example, an outline of (10,10,4,4) goes through BoxAround(10,10,14,14) and gets the box
    // (9,9,7,7), which includes x+w and y+h.
    d.bounds = filled ? d.dst : BoxAround(d.dst.x, d.dst.y, d.dst.x + d.dst.w, d.dst.y + d.dst.h);
    Record(d, nullptr);
}

Image* FrameRecorder::HoldPicture(SurfaceNode* node, bool standIn)
{
    // operator[] creates the entry on first use, so the image is made once per surface record and
    // reused while it is held.
    HeldPicture& held = m_Held[node];
    if (!held.image)
        held.image = Image::HoldSurfaceRecord(node, standIn);
    held.lastFrame = m_FrameNumber;
    return held.image.get();
}

void FrameRecorder::ReleaseUnusedPictures()
{
    for (auto it = m_Held.begin(); it != m_Held.end();)
        it = it->second.lastFrame < m_FrameNumber ? m_Held.erase(it) : std::next(it);
}

bool FrameRecorder::RegionIsSmall() const
{
    // When the region is forced, comparing never stops early.
    return m_RegionAlways || !m_Region.HoldsShare(kWholeSixteenths);
}

bool FrameRecorder::CompareFrames()
{
    const std::vector<RecordedDraw>& now = m_Current.draws;
    const std::vector<RecordedDraw>& before = m_Previous.draws;
    // Last frame's calls by hash: an open-addressed table of positions + 1 (0: empty),
    // filled in order, so equal hashes are met in the order of their calls.
    std::size_t slots = 16;
    // The table size is a power of two, at least 16 and at least twice the number of calls, so the
    // mask replaces a modulo and the table is at most half full. For example, 20 calls give 64
    // slots.
    while (slots < before.size() * 2)
        slots *= 2;
    m_PreviousByHash.assign(slots, 0);
    const std::size_t mask = slots - 1;
    for (std::size_t j = 0; j < before.size(); ++j) {
        std::size_t at = before[j].hash & mask;
        while (m_PreviousByHash[at] != 0)
            at = (at + 1) & mask;
        m_PreviousByHash[at] = j + 1;
    }
    // One flag per last-frame call, so each is paired at most once and duplicate calls pair one to
    // one, in order.
    m_PreviousMatched.assign(before.size(), 0);

    // Each call of this frame is paired with the first unpaired equal call of the last.
    std::vector<std::size_t>& order = m_MatchedOrder; // last frame's positions, in order
    order.clear();
    std::vector<std::size_t>& matchedNow = m_MatchedNow; // their positions in this frame
    matchedNow.clear();
    for (std::size_t i = 0; i < now.size(); ++i) {
        const RecordedDraw& d = now[i];
        bool paired = false;
        // Probing walks the same chain that insertion filled, so candidates arrive in last frame's
        // call order and the first unpaired equal one wins. The chain ends at an empty slot.
        for (std::size_t at = d.hash & mask; m_PreviousByHash[at] != 0; at = (at + 1) & mask) {
            const std::size_t j = m_PreviousByHash[at] - 1;
            if (before[j].hash == d.hash && !m_PreviousMatched[j] &&
                SameDraw(d, m_Current.polygons, before[j], m_Previous.polygons)) {
                m_PreviousMatched[j] = 1;
                order.push_back(j);
                matchedNow.push_back(i);
                paired = true;
                break;
            }
        }
        if (!paired) {
            m_Region.Add(d.bounds); // new, moved or changed
            // Returning false abandons the comparison with the region only partly filled;
            // FinishFrame then draws the frame whole.
            if (!RegionIsSmall())
                return false;
        }
    }
    // Last-frame calls left unpaired were drawn last frame and are not drawn now, so their old
    // boxes must be painted again.
    for (std::size_t j = 0; j < before.size(); ++j)
        if (!m_PreviousMatched[j])
            m_Region.Add(before[j].bounds); // gone
    if (!RegionIsSmall())
        return false;
    // Paired calls that changed places among the others change the pixels they share.
    const std::vector<std::size_t> kept = LongestIncreasing(order);
    std::size_t k = 0;
    for (std::size_t p = 0; p < order.size(); ++p) {
        if (k < kept.size() && kept[k] == p) {
            ++k;
            continue;
        }
        m_Region.Add(now[matchedNow[p]].bounds);
    }
    return RegionIsSmall();
}

void FrameRecorder::GrowForWholeOnlyDraws()
{
    // Repeats until nothing grows, because adding one line's box can make the region touch another
    // line.
    bool grown = true;
    while (grown) {
        grown = false;
        for (const RecordedDraw& d : m_Current.draws) {
            // A whole-only call partly in the region is added whole; one entirely inside or
            // entirely outside needs nothing.
            if (!d.wholeOnly || !m_Region.Touches(d.bounds) || m_Region.Contains(d.bounds))
                continue;
            m_Region.Add(d.bounds);
            grown = true;
        }
    }
}

void FrameRecorder::Execute(const RecordedDraw& d, const Poly* poly)
{
    switch (d.kind) {
    case RecordedDraw::IMAGE:
        m_Screen->DrawImage(d.image, d.shader, &d.dst, &d.src, d.alpha, d.angle, d.flags);
        break;
    case RecordedDraw::CIRCLE:
        m_Screen->DrawCircle(d.geometry[0], d.geometry[1], d.geometry[2], d.color, d.filled);
        break;
    case RecordedDraw::LINE:
        m_Screen->DrawLine(d.geometry[0], d.geometry[1], d.geometry[2], d.geometry[3], d.color);
        break;
    case RecordedDraw::PIE:
        m_Screen->DrawPie(d.geometry[0], d.geometry[1], d.geometry[2], d.geometry[3], d.geometry[4],
                          d.color);
        break;
    case RecordedDraw::POLYGON:
        m_Screen->DrawPolygon(*poly, d.color, d.filled);
        break;
    case RecordedDraw::RECT:
        m_Screen->DrawRect(&d.dst, d.color, d.filled);
        break;
    }
}

bool FrameRecorder::PlanRegion()
{
    // Call by call, in order, into each piece of the region under it: every pixel of the
    // region gets the calls that reach it, in order, once each.
    m_Plan.clear();
    const ImageRenderer::DrawCosts costs = m_Screen->GetDrawCosts();
    m_Whole.presented = static_cast<long long>(m_Width) * m_Height;
    // The limit is the cost of drawing every recorded call unclipped and presenting the whole
    // screen.
    const long long limit = m_Whole.Cost(costs, false);
    DrawWork& work = m_LastRegion;
    work = DrawWork{};
    work.presented = m_Region.GetArea();
    const std::vector<RecordedDraw>& draws = m_Current.draws;
    for (std::size_t i = 0; i < draws.size(); ++i) {
        const RecordedDraw& d = draws[i];
        if (!m_Region.Touches(d.bounds))
            continue;
        // Pieces fills m_Pieces with the region's rectangles under the call's box. Each becomes
        // one clipped call, cut further by the call's own clip.
        m_Region.Pieces(d.bounds, m_Pieces);
        for (const SDL_Rect& piece : m_Pieces) {
            const SDL_Rect clip = IntersectRects(piece, d.clip);
            if (clip.w == 0 || clip.h == 0)
                continue;
            m_Plan.push_back(PlannedDraw{i, clip});
            ++work.calls;
            work.pixels += RectArea(IntersectRects(clip, d.bounds));
        }
        // Checked after each call, so planning stops as soon as the region already costs more;
        // m_LastRegion then holds only the work planned so far.
        if (!m_RegionAlways && work.Cost(costs, true) > limit)
            return false;
    }
    return true;
}

void FrameRecorder::DrawPlan()
{
    SDL_Rect clip{};
    bool clipSet = false;
    for (const PlannedDraw& planned : m_Plan) {
        const RecordedDraw& d = m_Current.draws[planned.call];
        // The clip is set only when it changes, saving renderer calls when consecutive planned
        // draws share a piece.
        if (!clipSet || !RectEquals(planned.clip, clip)) {
            clip = planned.clip;
            clipSet = true;
            m_Screen->SetClipRect(&clip);
        }
        // Only polygon calls need their vertices, which come from the frame's own copy.
        Execute(d, d.kind == RecordedDraw::POLYGON ? &m_Current.polygons[d.polygon] : nullptr);
    }
    m_LastDrawCount = static_cast<int>(m_Plan.size());
    // Resetting the clip to none keeps later drawing on the screen renderer from staying clipped.
    m_Screen->SetClipRect(nullptr);
}

void FrameRecorder::DrawWhole()
{
    SDL_Rect clip{};
    bool clipSet = false;
    for (const RecordedDraw& d : m_Current.draws) {
        if (!clipSet || !RectEquals(d.clip, clip)) {
            clip = d.clip;
            clipSet = true;
            m_Screen->SetClipRect(&clip);
        }
        Execute(d, d.kind == RecordedDraw::POLYGON ? &m_Current.polygons[d.polygon] : nullptr);
    }
    m_LastDrawCount = static_cast<int>(m_Current.draws.size());
    m_Screen->SetClipRect(nullptr);
}

bool FrameRecorder::DisplayWasLost()
{
    if (!m_Display || m_Display->GetDisplayLosses() == m_SeenLosses)
        return false;
    // Remembering the count means each loss is reported once; without a display, nothing is ever
    // reported lost.
    m_SeenLosses = m_Display->GetDisplayLosses();
    return true;
}

const DirtyRegion& FrameRecorder::FinishFrame() MAKO_LIFETIMEBOUND
{
    // Each finish starts from an empty region, so the region returned covers only this frame.
    m_Region.Clear();
    m_ChoseWhole = false;
    m_LastRegion = DrawWork{};
    // Under full redraw the calls were already drawn as they came, so only the whole screen is
    // reported; nothing is compared or swapped.
    if (m_FullRedraw) {
        m_Region.AddWholeScreen();
        m_FrameOpen = false;
        return m_Region;
    }
    if (m_Display)
        m_Display->PrepareFrame();
    bool whole = DisplayWasLost() || m_WholeNext;
    m_WholeNext = false;
    // During a run of frames chosen whole by cost, comparing is skipped and the frame still counts
    // as drawn whole by choice. A frame drawn whole for a lost display or m_WholeNext leaves the
    // run counter as it was.
    if (!whole && !m_RegionAlways && m_WholeRunLeft > 0) {
        --m_WholeRunLeft;
        whole = m_ChoseWhole = true;
    } else if (!whole) {
        // Growing follows only a comparison that finished, and PlanRegion runs only when the
        // region is small, because || short-circuits.
        const bool small = CompareFrames();
        if (small)
            GrowForWholeOnlyDraws();
        m_ChoseWhole = !small || !PlanRegion();
        whole = m_ChoseWhole;
        // For example, a frame weighed and drawn whole sets 3, so the next three frames are drawn
        // whole uncompared and the fifth is weighed again.
        m_WholeRunLeft = m_ChoseWhole ? kWholeRun : 0;
    }
    if (whole) {
        m_Region.AddWholeScreen();
        DrawWhole();
    } else {
        DrawPlan();
    }
    // Lost while the region was drawn: what the display holds outside it is not the last
    // frame any more. (A display is lost before the frame's first pixel, when it begins
    // drawing, so drawing the frame whole over it blends nothing twice.)
    if (DisplayWasLost() && !m_Region.CoversWholeScreen()) {
        m_Region.AddWholeScreen();
        DrawWhole();
    }
    // The swap keeps the frame just drawn as the next comparison's base and reuses the old frame's
    // buffers for the next frame.
    std::swap(m_Previous, m_Current);
    m_Current.Clear();
    // presented is set here because PlanRegion sets it only on frames it planned.
    m_Whole.presented = static_cast<long long>(m_Width) * m_Height;
    m_LastWhole = m_Whole;
    m_Whole = DrawWork{};
    ReleaseUnusedPictures();
    // The counter is raised after the release, so pictures stamped this frame survive into the
    // next frame.
    ++m_FrameNumber;
    m_FrameOpen = false;
    return m_Region;
}
