/*
 * Fills triangles into a 32-bit pixel target using fixed-point edge functions, perspective-correct
 * texture coordinates and a texture combining step per stage. DrawTriangle calls Setup to snap,
 * cull and orient the edges and to pick minification per stage. It then clips the bounding box to
 * the state's rectangle and asks RowSpan for the covered columns of each row. Each span is either
 * handed straight to a draw-wide PixelPipeline, or shaded pixel by pixel through Shade or
 * SampleStage, Sample, Texel and Address into the shared scratch row before the pipeline runs. The
 * reference-only switch is process-wide and is read only when a Rasterizer is constructed.
 */
#include "ddraw/Rasterizer.h"

#include <algorithm>
#include <cmath>

namespace ddrawx {

namespace {

// Scale from pixels to fixed-point subpixel units, as a double for the floating-point math in Snap
// and Setup.
constexpr double kSubpixel = 1 << Rasterizer::kSubpixelBits;
// Vertices are kept within this many pixels of the origin so edge products fit 64 bits.
constexpr double kGuardBand = 1 << 20;

// Read only by the constructor, so SetReferenceOnly affects rasterizers built afterwards, not ones
// already alive.
bool g_ReferenceOnly = false;

long FloorIndex(double x)
{
    // Clamping to ±1e9 keeps the floor within range even of a 32-bit long, so a huge coordinate
    // times a texture size cannot overflow the conversion.
    return long(std::floor(std::clamp(x, -1e9, 1e9)));
}

int Interpolate(const double w[3], int a, int b, int c)
{
    double value = w[0] * a + w[1] * b + w[2] * c;
    // Adds 0.5 before the floor to round to nearest, then clamps to a channel's 0..255.
    return std::clamp(int(std::floor(value + 0.5)), 0, 255);
}

} // namespace

// A reference rasterizer keeps the Reference pipeline and, in DrawTriangle, never takes the flat
// shortcut.
Rasterizer::Rasterizer(const RasterState& state, RasterScratch& scratch)
    : m_State(state), m_Scratch(scratch), m_Reference(g_ReferenceOnly),
      m_Pipeline(m_Reference ? PixelPipeline::Reference(state) : PixelPipeline::ForShaded(state))
{
}

void Rasterizer::SetReferenceOnly(bool on)
{
    g_ReferenceOnly = on;
}

bool Rasterizer::ReferenceOnly()
{
    return g_ReferenceOnly;
}

std::int64_t Rasterizer::Snap(double value)
{
    // A NaN or infinite coordinate snaps to the origin, not to the guard band's edge.
    if (!std::isfinite(value))
        value = 0.0;
    // Rounds half away from zero, as llround does, without its call: the scaled value is
    // within 2^28, so its whole part converts exactly and the part left is exact too.
    const double scaled = std::clamp(value, -kGuardBand, kGuardBand) * kSubpixel;
    const auto whole = static_cast<std::int64_t>(scaled);
    const double rest = scaled - static_cast<double>(whole);
    // Example at 256 subpixels: -0.003 scales to -0.768, truncates to 0, leaves -0.768, and rounds
    // to -1.
    return whole + (rest >= 0.5) - (rest <= -0.5);
}

std::int64_t Rasterizer::FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    // Turns truncating division into floor division: -7 / 2 gives q = -3 with a remainder, signs
    // differ, so the result is -4.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Maps texel index i into 0..n-1 for a texture n texels wide; n must be positive. Wrap: i = -1, n
// = 4 gives 3. Mirror: i = 5 gives 2, and i = -1 gives 0.
long Rasterizer::Address(long i, long n, DWORD mode, bool& border)
{
    switch (mode) {
    case D3DTADDRESS_WRAP:
        return ((i % n) + n) % n;
    case D3DTADDRESS_MIRROR: {
        long m = ((i % (2 * n)) + 2 * n) % (2 * n);
        return m < n ? m : 2 * n - 1 - m;
    }
    case D3DTADDRESS_BORDER:
        // A border texel still gets a clamped in-range index; callers check border before using
        // it.
        if (i < 0 || i >= n)
            border = true;
        return std::clamp(i, 0L, n - 1);
    default: // D3DTADDRESS_CLAMP
        return std::clamp(i, 0L, n - 1);
    }
}

bool Rasterizer::Setup(const RasterState& state, const RasterVertex& a, const RasterVertex& b,
                       const RasterVertex& c, TriangleSetup& t)
{
    t.v[0] = &a;
    t.v[1] = &b;
    t.v[2] = &c;
    for (int i = 0; i < 3; ++i) {
        t.X[i] = Snap(t.v[i]->x);
        t.Y[i] = Snap(t.v[i]->y);
    }
    // Twice the signed area; positive when the vertices run clockwise on the screen.
    const std::int64_t area =
        (t.X[1] - t.X[0]) * (t.Y[2] - t.Y[0]) - (t.Y[1] - t.Y[0]) * (t.X[2] - t.X[0]);
    if (area == 0)
        return false;
    if ((state.cull == D3DCULL_CW && area > 0) || (state.cull == D3DCULL_CCW && area < 0))
        return false;
    // Multiplying the edges by sign orients them so every inside point has nonnegative edge values
    // whichever way the vertices run.
    const std::int64_t sign = area > 0 ? 1 : -1;
    t.areaAbs = double(area * sign);
    for (int i = 0; i < 3; ++i) {
        // Edge i runs between the two other vertices, so its value at a pixel divided by areaAbs
        // is vertex i's barycentric weight. It equals 1 at vertex i and 0 on the edge.
        const int p = (i + 1) % 3, q = (i + 2) % 3;
        t.ex[i] = t.X[p];
        t.ey[i] = t.Y[p];
        t.dx[i] = (t.X[q] - t.X[p]) * sign;
        t.dy[i] = (t.Y[q] - t.Y[p]) * sign;
        // Top-left edges keep bias 0 and include pixels lying exactly on them. The others take -1,
        // so an integer edge value must be strictly positive. A pixel on an edge shared by two
        // triangles is then drawn once.
        const bool topLeft = (-t.dy[i] > 0) || (t.dy[i] == 0 && t.dx[i] > 0);
        t.bias[i] = topLeft ? 0 : -1;
    }
    // Magnification or minification per stage, from the texel rate across the triangle.
    for (int s = 0; s < state.stageCount; ++s) {
        const RasterStage& stage = state.stages[s];
        double dudx = 0, dudy = 0, dvdx = 0, dvdy = 0;
        for (int i = 0; i < 3; ++i) {
            // Each weight changes by -dy * kSubpixel / areaAbs per pixel in x and dx * kSubpixel /
            // areaAbs per pixel in y. Summing them with u * width gives texels per pixel, ignoring
            // rhw.
            const double gx = -double(t.dy[i]) * kSubpixel / t.areaAbs;
            const double gy = double(t.dx[i]) * kSubpixel / t.areaAbs;
            dudx += gx * t.v[i]->u[stage.texCoordSet] * stage.texture.width;
            dudy += gy * t.v[i]->u[stage.texCoordSet] * stage.texture.width;
            dvdx += gx * t.v[i]->v[stage.texCoordSet] * stage.texture.height;
            dvdy += gy * t.v[i]->v[stage.texCoordSet] * stage.texture.height;
        }
        const double rho = std::max(std::hypot(dudx, dvdx), std::hypot(dudy, dvdy));
        // Example: a 256-texel width spread over 128 pixels gives rho = 2, so the stage uses its
        // minFilter.
        t.minify[s] = rho > 1.0;
    }
    return true;
}

bool Rasterizer::RowSpan(const TriangleSetup& t, std::int64_t py, std::int64_t& lo,
                         std::int64_t& hi)
{
    // Edge i at column px is base - dy * 256 * px: solve base + bias - dy * 256 * px >= 0.
    const std::int64_t cy = py << kSubpixelBits;
    // lo and hi arrive as the bounding box columns and only narrow. The loop stops once the span
    // is empty.
    for (int i = 0; i < 3 && lo <= hi; ++i) {
        const std::int64_t base = t.dx[i] * (cy - t.ey[i]) + t.dy[i] * t.ex[i] + t.bias[i];
        if (t.dy[i] == 0) {
            if (base < 0)
                return false;
        } else if (t.dy[i] > 0) {
            // With dy > 0 the edge value falls as px grows, so this gives the last column: base
            // 1000 and dy 2 give floor(1000 / 512) = 1.
            hi = std::min(hi, FloorDiv(base, t.dy[i] * kSubpixelOne));
        } else {
            // With dy < 0 the value rises, so this gives the first column as the ceiling of -base
            // / (-dy * 256), written through FloorDiv.
            lo = std::max(lo, -FloorDiv(base, -t.dy[i] * kSubpixelOne));
        }
    }
    return lo <= hi;
}

void Rasterizer::DrawTriangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c)
{
    TriangleSetup t;
    if (!Setup(m_State, a, b, c, t))
        return;
    const std::int64_t minX = std::max<std::int64_t>(
        m_State.left, -FloorDiv(-std::min({t.X[0], t.X[1], t.X[2]}), kSubpixelOne));
    const std::int64_t maxX = std::min<std::int64_t>(
        m_State.right - 1, FloorDiv(std::max({t.X[0], t.X[1], t.X[2]}), kSubpixelOne));
    const std::int64_t minY = std::max<std::int64_t>(
        m_State.top, -FloorDiv(-std::min({t.Y[0], t.Y[1], t.Y[2]}), kSubpixelOne));
    const std::int64_t maxY = std::min<std::int64_t>(
        m_State.bottom - 1, FloorDiv(std::max({t.Y[0], t.Y[1], t.Y[2]}), kSubpixelOne));
    if (minX > maxX || minY > maxY)
        return;

    Shading shading;
    shading.factor = PixelPipeline::Unpack(m_State.textureFactor, true);
    for (int i = 0; i < 3; ++i) {
        const double rhw = t.v[i]->rhw;
        // A vertex with a non-finite or nonpositive rhw counts as 1, and StageCoordinates is
        // linear toward it.
        shading.rhw[i] = (std::isfinite(rhw) && rhw > 0) ? rhw : 1.0;
    }
    shading.flatDiffuse = SameColour(a.diffuse, b.diffuse) && SameColour(a.diffuse, c.diffuse);

    // Under one diffuse colour and at most one stage every pixel shades alike from its
    // texel alone: rows of sampled texels go through that draw-wide pipeline. Otherwise
    // each pixel is shaded here in full and the rows are only blended.
    const bool flat = shading.flatDiffuse && m_State.stageCount <= 1 && !m_Reference;
    const PixelPipeline pipeline = flat ? PixelPipeline::ForTexels(m_State, a.diffuse) : m_Pipeline;
    const bool keyed = m_State.keyed;
    const bool perPixel = !flat || pipeline.ReadsSource() || keyed;
    // The scratch row is reused across rows and draws. It is sized to the box width and indexed
    // from each span's lo.
    std::vector<std::uint32_t>& shaded = m_Scratch.row;
    shaded.resize(std::size_t(maxX - minX + 1));
    std::vector<std::uint8_t>& keep = m_Scratch.keep;
    if (keyed)
        keep.resize(shaded.size());
    const PixelBuffer& target = m_State.target;
    for (std::int64_t py = minY; py <= maxY; ++py) {
        std::int64_t lo = minX, hi = maxX;
        if (!RowSpan(t, py, lo, hi))
            continue;
        // pitch is counted in pixels, since it offsets a std::uint32_t pointer.
        std::uint32_t* dst = target.pixels + py * target.pitch + lo;
        if (!perPixel) {
            // No per-pixel work is needed here, so the pipeline runs over the span with no source
            // row.
            pipeline.Run(dst, nullptr, int(hi - lo + 1), 0u);
            continue;
        }
        const std::int64_t cy = py << kSubpixelBits, cx = lo << kSubpixelBits;
        std::int64_t e[3];
        // The edge values start at the span's first pixel without the bias, so weights at an edge
        // are exactly 0. Each step right subtracts dy * kSubpixelOne.
        for (int i = 0; i < 3; ++i)
            e[i] = t.dx[i] * (cy - t.ey[i]) - t.dy[i] * (cx - t.ex[i]);
        for (std::int64_t px = lo; px <= hi; ++px) {
            const double weights[3] = {e[0] / t.areaAbs, e[1] / t.areaAbs, e[2] / t.areaAbs};
            const Rgba colour =
                flat ? SampleStage(0, weights, t, shading) : Shade(weights, t, shading);
            shaded[std::size_t(px - lo)] = PixelPipeline::Pack(colour);
            if (keyed)
                keep[std::size_t(px - lo)] = !KeyedOut(weights, t, shading);
            for (int i = 0; i < 3; ++i)
                e[i] -= t.dy[i] * kSubpixelOne;
        }
        if (keyed)
            pipeline.RunWhere(dst, shaded.data(), keep.data(), int(hi - lo + 1), 0u);
        else
            pipeline.Run(dst, shaded.data(), int(hi - lo + 1), 0u);
    }
}

bool Rasterizer::KeyedOut(const double w[3], const TriangleSetup& t, const Shading& shading) const
{
    for (int s = 0; s < m_State.stageCount; ++s) {
        const RasterStage& stage = m_State.stages[s];
        if (!stage.keyed)
            continue;
        double u = 0, v = 0;
        StageCoordinates(s, w, t, shading, u, v);
        const PixelBuffer& tex = stage.texture;
        bool border = false;
        // The key test always takes the nearest texel, whatever the stage's filters.
        const long i = Address(FloorIndex(u * tex.width), tex.width, stage.addressU, border);
        const long j = Address(FloorIndex(v * tex.height), tex.height, stage.addressV, border);
        // Only the low 24 bits are compared, so the top byte never affects the match. A border
        // texel never matches, and the first match among keyed stages decides.
        if (!border && ((tex.pixels[j * tex.pitch + i] ^ stage.keyRgb) & 0xFFFFFFu) == 0)
            return true;
    }
    return false;
}

void Rasterizer::StageCoordinates(int s, const double w[3], const TriangleSetup& t,
                                  const Shading& shading, double& u, double& tv) const
{
    // Texture coordinates are interpolated through rhw (perspective-correct).
    const RasterVertex* const* v = t.v;
    double q[3];
    double qSum = 0;
    for (int i = 0; i < 3; ++i) {
        // Weighting by rhw makes interpolation perspective-correct. Weights 0.5 and 0.5 with rhw 1
        // and 3 and u 0 and 1 give q 0.5 and 1.5, so u = 0.75, not 0.5.
        q[i] = w[i] * shading.rhw[i];
        qSum += q[i];
    }
    // A nonpositive sum is replaced by 1 so the division below stays finite.
    if (qSum <= 0)
        qSum = 1;
    const int set = m_State.stages[s].texCoordSet;
    u = (q[0] * v[0]->u[set] + q[1] * v[1]->u[set] + q[2] * v[2]->u[set]) / qSum;
    tv = (q[0] * v[0]->v[set] + q[1] * v[1]->v[set] + q[2] * v[2]->v[set]) / qSum;
}

Rgba Rasterizer::SampleStage(int s, const double w[3], const TriangleSetup& t,
                             const Shading& shading) const
{
    double u = 0, v = 0;
    StageCoordinates(s, w, t, shading, u, v);
    return Sample(m_State.stages[s], u, v, t.minify[s]);
}

Rgba Rasterizer::Shade(const double w[3], const TriangleSetup& t, const Shading& shading) const
{
    const RasterVertex* const* v = t.v;
    // Weights sum to one, so a colour shared by all vertices interpolates to itself.
    const Rgba diffuse =
        shading.flatDiffuse
            ? v[0]->diffuse
            : Rgba{Interpolate(w, v[0]->diffuse.r, v[1]->diffuse.r, v[2]->diffuse.r),
                   Interpolate(w, v[0]->diffuse.g, v[1]->diffuse.g, v[2]->diffuse.g),
                   Interpolate(w, v[0]->diffuse.b, v[1]->diffuse.b, v[2]->diffuse.b),
                   Interpolate(w, v[0]->diffuse.a, v[1]->diffuse.a, v[2]->diffuse.a)};
    Rgba current = diffuse;
    // Stages chain: each combines the previous stage's result with the interpolated diffuse, its
    // own sample and the texture factor.
    for (int s = 0; s < m_State.stageCount; ++s)
        current = PixelPipeline::CombineStage(m_State.stages[s], current, diffuse,
                                              SampleStage(s, w, t, shading), shading.factor);
    return current;
}

Rgba Rasterizer::Texel(const RasterStage& stage, long i, long j) const
{
    const PixelBuffer& tex = stage.texture;
    bool border = false;
    i = Address(i, tex.width, stage.addressU, border);
    j = Address(j, tex.height, stage.addressV, border);
    if (border)
        return PixelPipeline::Unpack(stage.borderColor, true);
    return PixelPipeline::Unpack(tex.pixels[j * tex.pitch + i], tex.hasAlpha);
}

Rgba Rasterizer::Sample(const RasterStage& stage, double u, double v, bool minify) const
{
    const PixelBuffer& tex = stage.texture;
    const DWORD filter = minify ? stage.minFilter : stage.magFilter;
    // Any filter other than D3DTFG_LINEAR samples the single texel under (u, v).
    if (filter != D3DTFG_LINEAR)
        return Texel(stage, FloorIndex(u * tex.width), FloorIndex(v * tex.height));
    // Subtracting 0.5 puts texel centres at whole numbers, so i and j name the upper-left of the
    // four texels around the point.
    const double fu = u * tex.width - 0.5, fv = v * tex.height - 0.5;
    const long i = FloorIndex(fu), j = FloorIndex(fv);
    const int wx = std::clamp(int((fu - std::floor(fu)) * 256 + 0.5), 0, 256);
    const int wy = std::clamp(int((fv - std::floor(fv)) * 256 + 0.5), 0, 256);
    const Rgba t00 = Texel(stage, i, j), t10 = Texel(stage, i + 1, j);
    const Rgba t01 = Texel(stage, i, j + 1), t11 = Texel(stage, i + 1, j + 1);
    auto mix = [&](int a00, int a10, int a01, int a11) {
        const int top = a00 * (256 - wx) + a10 * wx;
        const int bottom = a01 * (256 - wx) + a11 * wx;
        // Weights are in 1/256 steps, so the sum is scaled by 65536 and rounded. A 0 and a 255
        // with wx = 128 and wy = 0 give (32640 * 256 + 32768) >> 16 = 128.
        return (top * (256 - wy) + bottom * wy + 32768) >> 16;
    };
    return Rgba{mix(t00.r, t10.r, t01.r, t11.r), mix(t00.g, t10.g, t01.g, t11.g),
                mix(t00.b, t10.b, t01.b, t11.b), mix(t00.a, t10.a, t01.a, t11.a)};
}

} // namespace ddrawx
