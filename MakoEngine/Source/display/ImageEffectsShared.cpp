// The shared zoomed and turned copies of ImageEffects (see ImageEffects.h): one copy for
// each picture's pixels at one size, handed out as references.
#include "display/ImageEffects.h"

#include "core/MemoryBudget.h"
#include "display/Image.h"
#include "display/SurfaceManager.h"

#include <SDL_rotozoom.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

namespace {

// What a copy is made from and how: the source's pixels as they are now (their version names
// them, never reused), its first frame's place, its frames and look, and the copy's kind and
// arguments. Two askers with equal keys would make equal copies.
struct CopyKey
{
    std::uint64_t pixels;
    int frameX, frameY, frameW, frameH, frames, gap;
    std::uint32_t flags;
    std::uint8_t alpha;
    int kind; // 0: zoomed, 1: turned
    double a, b;
    int frame;
    bool smooth;

    auto Tied() const
    {
        return std::tie(pixels, frameX, frameY, frameW, frameH, frames, gap, flags, alpha, kind, a,
                        b, frame, smooth);
    }
    bool operator<(const CopyKey& other) const { return Tied() < other.Tied(); }
};

struct Kept
{
    std::unique_ptr<Image> copy;
};

// The copies made, by key. Reachable for the program's life and never destroyed at its exit:
// the controller lets them go while the surfaces can still be freed.
std::map<CopyKey, Kept>& Copies()
{
    static auto* copies = new std::map<CopyKey, Kept>;
    return *copies;
}

// Whether nobody holds a reference to the copy.
bool Unused(Image& copy)
{
    return copy.GetDependents().empty() && copy.ReleasableBytes() > 0;
}

long long BytesOf(Image& copy)
{
    return copy.CalcMemoryUsage(true);
}

// Lets go of every copy nobody uses; the bytes given back.
long long LetGoUnused()
{
    std::map<CopyKey, Kept>& copies = Copies();
    long long given = 0;
    for (auto it = copies.begin(); it != copies.end();)
        if (Unused(*it->second.copy)) {
            given += BytesOf(*it->second.copy);
            it = copies.erase(it);
        } else {
            ++it;
        }
    return given;
}

CopyKey KeyOf(Image* image, int kind, double a, double b, int frame, bool smooth)
{
    const SDL_Rect r = image->GetFrameRect(0);
    return CopyKey{image->GetSurfaceNode()->pixelVersion,
                   r.x,
                   r.y,
                   r.w,
                   r.h,
                   image->GetNumFrames(),
                   image->GetFrameGap(),
                   image->GetFlags() & IMAGE_INHERITED_FLAGS,
                   image->GetAlpha(),
                   kind,
                   a,
                   b,
                   frame,
                   smooth};
}

// The bytes a copy of the kind is about to take, to make room for before it is charged.
long long ExpectedBytes(Image* image, int kind, double a, double b)
{
    const Point<int> size = image->GetSize();
    int w = 0, h = 0;
    if (kind == 0)
        zoomSurfaceSize(size.x, size.y, a, b, &w, &h);
    else
        rotozoomSurfaceSize(size.x, size.y, a, 1.0, &w, &h);
    return 4ll * std::max(w, 0) * std::max(h, 0);
}

template <typename Make>
Image* Shared(Image* image, int kind, double a, double b, int frame, bool smooth, const Make& make)
{
    // A picture outside the surface manager has no version to name its pixels by: its own copy.
    if (!image->GetSurfaceNode())
        return make();
    const CopyKey key = KeyOf(image, kind, a, b, frame, smooth);
    std::map<CopyKey, Kept>& copies = Copies();
    auto found = copies.find(key);
    if (found == copies.end()) {
        // The copies nobody uses are the first to go when the new one would not fit.
        const long long expected =
            std::isfinite(a) && std::isfinite(b) ? ExpectedBytes(image, kind, a, b) : 0;
        if (!copies.empty() && !MemoryBudget::Fits(expected))
            LetGoUnused();
        std::unique_ptr<Image> copy(make());
        found = copies.emplace(key, Kept{std::move(copy)}).first;
    }
    return Image::CreateReference(found->second.copy.get());
}

} // namespace

namespace ImageEffects {

Image* SharedZoom(Image* image, double factorX, double factorY, bool smooth)
{
    return Shared(image, 0, factorX, factorY, -1, smooth,
                  [&] { return ZoomImageXY(image, factorX, factorY, smooth); });
}

Image* SharedTurn(Image* image, double degrees, int frame, bool smooth)
{
    return Shared(image, 1, degrees, 0.0, frame, smooth,
                  [&] { return RotateImage(image, degrees, frame, smooth); });
}

long long ReleaseUnusedSharedCopies()
{
    return Copies().empty() ? 0 : LetGoUnused();
}

int CountSharedCopies()
{
    return int(Copies().size());
}

} // namespace ImageEffects
