/*
 * Builds the engine's picture objects over 32-bit SDL surfaces. Each image either holds a
 * reference-counted surface record from the SurfaceManager or, under IMAGE_DIRECT_SURFACE, a raw
 * surface it never frees. References made from a loaded image share its record and link to it
 * through m_Source and m_Dependents; the destructor unlinks both sides. Construction always runs
 * the private default constructor, then one Init step, then the alpha step; metadata, when given,
 * can change frames, colour key and blending in between. Pixel passes lock the surface, are timed
 * while blit logging is on, and then tell the surface manager the pixels changed.
 */
#include "display/Image.h"

#include "core/Exception.h"
#include "core/MemoryBudget.h"
#include "core/ObjectBoundary.h"
#include "display/Canvas.h"
#include "display/SDLImageRenderer.h"
#include "display/SoftwareBlend.h"
#include "display/SurfaceHandle.h"
#include "display/SurfaceManager.h"
#include "geometry/Colors.h"
#include "geometry/Poly.h"
#include "perf/BlitPerformanceManager.h"
#include "resources/ImageFactory.h"
#include "resources/ResourceManager.h"
#include "resources/ResourceType.h"

#include <boost/format.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

using LuaPlus::LuaObject;

namespace {

// Raised by the default constructor and lowered by the destructor, so every Image ever built is
// counted once whichever constructor made it.
int gLiveImages = 0;

// Locks a surface for the lifetime of the guard.
class PixelLock
{
public:
    explicit PixelLock(SDL_Surface* surface) : m_Surface(surface)
    {
        // SDL_LockSurface is needed before touching pixels of surfaces that require locking; the
        // throw leaves nothing to unlock because the destructor of a guard that failed to
        // construct does not run.
        if (SDL_LockSurface(surface) != 0)
            MAKO_THROW(ImageException, std::string("SDL_LockSurface failed: ") + SDL_GetError());
    }
    ~PixelLock() { SDL_UnlockSurface(m_Surface); }

private:
    SDL_Surface* m_Surface;
};

// The value of the first pixel of a surface, whatever its depth.
Uint32 FirstPixel(SDL_Surface* surface)
{
    // An empty surface has no first pixel to read, so 0 is returned without locking.
    if (surface->w == 0 || surface->h == 0)
        return 0;
    PixelLock lock(surface);
    const Uint8* p = static_cast<const Uint8*>(surface->pixels);
    switch (surface->format->BytesPerPixel) {
    case 1:
        return *p;
    case 2:
        return *reinterpret_cast<const Uint16*>(p);
    case 3:
        // Three-byte pixels are packed without alignment, so the value is assembled byte by byte
        // in the platform's byte order.
        return SDL_BYTEORDER == SDL_BIG_ENDIAN ? (p[0] << 16 | p[1] << 8 | p[2])
                                               : (p[0] | p[1] << 8 | p[2] << 16);
    default:
        return *reinterpret_cast<const Uint32*>(p);
    }
}

// The metadata table as the checks below read it: entries that know whether they are
// integers.
struct MetadataEntry
{
    LuaObject value;
    bool IsNil() const { return value.IsNil(); }
    bool IsInteger() const
    {
        if (!value.IsNumber())
            return false;
        const double d = value.GetNumber();
        // Only whole numbers that fit an int count, so ToInteger below cannot truncate: 3.0
        // passes, 3.5 and 3e10 do not.
        return std::floor(d) == d && d >= -2147483648.0 && d <= 2147483647.0;
    }
    int ToInteger() const { return value.GetInteger(); }
    bool IsTrue() const { return value.IsBoolean() && value.GetBoolean(); }
};

struct MetadataView
{
    // Holds a reference only, so a view must not outlive the table it reads.
    const LuaObject& table;
    MetadataEntry operator[](const char* key) const { return MetadataEntry{table[key]}; }
};

// Runs a pixel pass; while blit logging is on, records its time under its category.
template <typename Pass>
void TimedPass(void (BlitPerformanceManager::*record)(int, int, double), int w, int h, Pass pass)
{
    // With logging off the pass runs untimed; with it on but no current manager, the time is
    // measured and then dropped.
    if (!BlitPerformanceManager::IsBlitLoggingEnabled()) {
        pass();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    pass();
    const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - start;
    if (BlitPerformanceManager* manager = BlitPerformanceManager::GetCurrent())
        (manager->*record)(w, h, ms.count());
}

// The image loader's way of making an image resource from a decoded surface. The loader
// frees the surface itself when this throws, so the image is given a reference of its own
// (which it frees however its construction ends); once the image stands, the loader's
// reference passes to the resource and is given back, leaving the image's.
Resource* MakeImageResource(SDL_Surface* surface, int flags, const LuaObject& metadata,
                            const std::string& name)
{
    // Share gives the image its own reference, so a constructor throw frees only that one and
    // leaves the loader's intact.
    auto image =
        std::make_unique<Image>(SurfaceHandle::Share(surface), static_cast<std::uint32_t>(flags),
                                metadata.IsNil() ? nullptr : &metadata, name);
    // Built only after the image stands, so it takes the loader's reference only on success and
    // gives it back as it goes out of scope at return.
    SurfaceHandle loaderReference(surface);
    return image.release();
}

// The loader passes its flags straight through as an int, so the two enums must agree bit for bit
// on these flags.
static_assert(IMAGE_FLAG_OPAQUE == IMAGE_OPAQUE && IMAGE_FLAG_STAND_IN == IMAGE_STAND_IN,
              "the loader's flags are the image's");
// Registered during static initialization of this file, before any image can be loaded through the
// factory.
const ImageFactoryRegistrar gImageFactoryRegistrar(&MakeImageResource);

} // namespace

Image::Image()
{
    ++gLiveImages;
}

// Every constructor delegates to the default one first, so a constructor that fails
// later runs the destructor, which gives back the surface record.
Image::Image(int frameWidth, int height, int numFrames, std::uint32_t flags) : Image()
{
    // Flags are set first because InitFromSize reads IMAGE_SRCALPHA to choose the surface format,
    // and the alpha step runs last because it needs the surface.
    m_Flags = flags;
    InitFromSize(frameWidth, height, numFrames);
    ApplyAlphaStep();
}

Image::Image(int frameWidth, int height, int numFrames, std::uint32_t flags, const Color& color)
    : Image()
{
    m_Flags = flags;
    InitFromSize(frameWidth, height, numFrames);
    // Filled through the renderer before the alpha step, while the fresh surface still has its
    // creation alpha settings.
    Fill(color, nullptr);
    ApplyAlphaStep();
}

Image::Image(SDL_Surface* surface, std::uint32_t flags, const LuaObject* metadata,
             const std::string& name)
    : Image()
{
    m_Name = name;
    m_Flags = flags;
    InitFromSurface(surface, metadata);
    // Metadata without numFrames leaves no frame list, so the image gets one frame covering the
    // whole surface.
    if (!m_FrameRects)
        BuildFrameRects(GetSize().x, GetSize().y, 1, 0);
}

Image::Image(SurfaceHandle surface, std::uint32_t flags, const LuaObject* metadata,
             const std::string& name)
    : Image(surface.release(), flags & ~IMAGE_DIRECT_SURFACE, metadata, name)
{
}

Image::Image(SDL_Surface* surface, std::uint32_t flags, int frameWidth, int height, int numFrames,
             const LuaObject* metadata)
    : Image()
{
    m_Flags = flags;
    InitFromSurface(surface, metadata);
    // Runs after InitFromSurface, so this explicit gapless layout replaces any frames the metadata
    // built.
    BuildFrameRects(frameWidth, height, numFrames, 0);
}

Image::Image(Resource* resource) : Image()
{
    // clang-format off
    MAKO_ASSERT(dynamic_cast<Image *>(resource) != 0);
    // clang-format on
    InitAsReference(dynamic_cast<Image*>(resource));
}

Image::Image(const std::string& resourceName) : Image()
{
    ResourceManager* manager = GetResourceManager();
    MAKO_ASSERT(manager != 0);
    // The static_cast relies on resources acquired as RESOURCE_IMAGE being Images.
    InitAsReference(static_cast<Image*>(manager->AcquireOfKind(resourceName, RESOURCE_IMAGE)));
}

Image::Image(const Image& other) : Image()
{
    InitAsReference(const_cast<Image*>(&other));
}

Image::~Image()
{
    // References and their source forget each other, whichever goes first.
    if (m_Source) {
        auto& list = m_Source->m_Dependents;
        // Erase-remove drops every entry for this image from the source's list.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    for (Image* dependent : m_Dependents)
        dependent->m_Source = nullptr;
    // Runs last so the record's count drops after all links are gone.
    ReleaseSurface();
    --gLiveImages;
}

int Image::GetLiveCount()
{
    return gLiveImages;
}

Image* Image::CreateReference(Image* image)
{
    return new Image(*image);
}

std::unique_ptr<Image> Image::HoldSurfaceRecord(SurfaceNode* node, bool standIn)
{
    MAKO_ASSERT(node != 0);
    std::unique_ptr<Image> image(new Image());
    image->m_SurfaceNode = node;
    // The count is raised before returning, so the record outlives whatever image created it until
    // this holder is destroyed.
    ++node->refCount;
    // IMAGE_REFERENCE makes CalcMemoryUsage count this holder as 0 unless shared bytes are asked
    // for.
    image->m_Flags = IMAGE_REFERENCE | (standIn ? std::uint32_t(IMAGE_STAND_IN) : 0u);
    return image;
}

std::list<Image*>::iterator Image::PushImageReference(std::list<Image*>& images, Image* image)
{
    // Pushed at the front so the new element's position is simply begin().
    images.push_front(CreateReference(image));
    return images.begin();
}

void Image::InitFromSize(int frameWidth, int height, int numFrames)
{
    // Charged by the surface manager as it is made and kept (refused: BudgetExceeded).
    SurfaceHandle surface(SurfaceManager::CreateSurface(frameWidth * numFrames, height,
                                                        (m_Flags & IMAGE_SRCALPHA) != 0));
    if (!surface)
        MAKO_THROW(ImageException,
                   boost::str(boost::format("SDL_CreateRGBSurface failed: %1%") % SDL_GetError()));
    // The handle moves into the new record, which now owns the surface; a later throw frees it
    // through ReleaseSurface in the destructor.
    m_SurfaceNode = SurfaceManager::GetInstance().CreateNode(std::move(surface));
    BuildFrameRects(frameWidth, height, numFrames, 0);
}

void Image::InitFromSurface(SDL_Surface* surface, const LuaObject* metadata)
{
    // A surface held directly stays its owner's; any other is the image's from here, so a
    // failure below frees it (with the record, once there is one).
    SurfaceHandle taken((m_Flags & IMAGE_DIRECT_SURFACE) ? nullptr : surface);
    if (!surface)
        MAKO_THROW(ImageException, "The image was given no surface.");
    if (m_Flags & IMAGE_DIRECT_SURFACE)
        m_Surface = surface;
    else
        m_SurfaceNode = SurfaceManager::GetInstance().CreateNode(std::move(taken));
    if (metadata) {
        // The table is copied first because ExtractRelevantMetadata reads m_Metadata, not the
        // argument.
        SetMetadata(metadata);
        ExtractRelevantMetadata();
    }
    // Runs after the metadata so that its OPAQUE or COMBINEDALPHA choice decides the SDL alpha
    // settings.
    ApplyAlphaStep();
}

void Image::InitAsReference(Image* source)
{
    m_Source = source;
    m_Name = source->m_Name;
    source->m_Dependents.push_back(this);
    // A source holding its surface directly has no record to share: the reference holds
    // the same surface directly too (and never frees it).
    if (source->m_Flags & IMAGE_DIRECT_SURFACE) {
        m_Surface = source->m_Surface;
        m_Flags = (source->m_Flags & IMAGE_INHERITED_FLAGS) | IMAGE_DIRECT_SURFACE;
    } else {
        m_SurfaceNode = source->m_SurfaceNode;
        // Each reference adds one to the shared record's count, which ReleaseSurface takes back.
        ++m_SurfaceNode->refCount;
        m_Flags = 0;
    }
    m_Flags |= (source->m_Flags & IMAGE_INHERITED_FLAGS) | IMAGE_OWNS_METADATA | IMAGE_REFERENCE;
    // Alpha is set again on the shared surface from the inherited flags, so the reference draws
    // with the same blending as its source.
    if (!IsOpaque())
        SetAlphaProperties(SDL_SRCALPHA, 255);
    else
        SetOpaque();
    if (source->m_Metadata)
        m_Metadata.reset(new LuaObject(*source->m_Metadata));
    if (source->m_FrameRects) {
        m_FrameRects.reset(new std::vector<SDL_Rect>(*source->m_FrameRects));
        m_FrameWidth = source->m_FrameWidth;
        m_FrameHeight = source->m_FrameHeight;
        m_FrameGap = source->m_FrameGap;
    } else {
        // A source without a frame list gives a single whole-image frame, keeping the source's
        // gap.
        BuildFrameRects(GetSize().x, GetSize().y, 1, source->m_FrameGap);
    }
}

void Image::ApplyAlphaStep()
{
    if (m_Flags & IMAGE_HWSURFACE) {
        // The image is refused, so the surface's pixel format is left as it was: a surface
        // held directly stays its owner's, unchanged.
        m_Flags = (m_Flags & ~(IMAGE_COMBINEDALPHA | IMAGE_OPAQUE)) | IMAGE_HWSURFACE;
        MAKO_THROW(ImageException, "Image::GetHWSurface() is no longer supported.");
    }
    if (m_Flags & IMAGE_OPAQUE) {
        SetOpaque();
    } else {
        // Per-surface alpha of 255 with SDL_SRCALPHA, so the pixels' own alpha drives SDL
        // blending.
        SetAlphaProperties(SDL_SRCALPHA, 255);
        m_Flags &= ~IMAGE_OPAQUE;
    }
}

void Image::ReleaseSurface()
{
    if (m_SurfaceNode) {
        // The last holder deletes the record through the manager; others only drop their count.
        if (--m_SurfaceNode->refCount <= 0)
            SurfaceManager::GetInstance().DeleteNode(m_SurfaceNode);
        m_SurfaceNode = nullptr;
    }
    // A directly held surface is forgotten, never freed: it stays its owner's.
    m_Surface = nullptr;
}

SDL_Surface* Image::GetSDLSurface() const
{
    if (m_Flags & IMAGE_DIRECT_SURFACE)
        return m_Surface;
    return m_SurfaceNode ? m_SurfaceNode->GetSDLSurface() : nullptr;
}

Point<int> Image::GetSize() const
{
    SDL_Surface* surface = GetSDLSurface();
    return surface ? Point<int>(surface->w, surface->h) : Point<int>(0, 0);
}

int Image::GetNumFrames() const
{
    return m_FrameRects ? static_cast<int>(m_FrameRects->size()) : 1;
}

SDL_Rect Image::GetFrameRect(int frame) const
{
    if (!m_FrameRects)
        return MakeRect(0, 0, GetSize().x, GetSize().y);
    // Valid frames run from 0 to the list size minus one.
    MAKO_ASSERT(frame < (int)m_FrameRects->size());
    MAKO_ASSERT(frame >= 0);
    return (*m_FrameRects)[frame];
}

void Image::AddFrameRect(const SDL_Rect& rect)
{
    if (!m_FrameRects) {
        m_FrameRects.reset(new std::vector<SDL_Rect>());
        m_FrameWidth = rect.w;
        m_FrameHeight = rect.h;
    } else if (rect.w != m_FrameWidth || rect.h != m_FrameHeight) {
        m_FrameWidth = 0;
        m_FrameHeight = 0;
    }
    m_FrameRects->push_back(rect);
}

void Image::BuildFrameRects(int frameWidth, int frameHeight, int numFrames, int gapY)
{
    MAKO_ASSERT(numFrames > 0);
    ClearFrameRects();
    m_FrameGap = gapY;
    const int surfaceWidth = GetSize().x;
    int x = 0;
    int y = 0;
    for (int i = 0; i < numFrames; ++i) {
        // Wraps when the frame would end past the right edge: on a 100-wide sheet with 40-wide
        // frames, x = 0 and 40 fit, and x = 80 moves to the next row at y = frameHeight + gapY.
        if (surfaceWidth - frameWidth < x) {
            x = 0;
            y += frameHeight + gapY;
        }
        AddFrameRect(MakeRect(x, y, frameWidth, frameHeight));
        x += frameWidth;
    }
}

void Image::ClearFrameRects()
{
    m_FrameRects.reset();
    // With no list, the shared frame size falls back to the whole surface.
    m_FrameWidth = GetSize().x;
    m_FrameHeight = GetSize().y;
}

LuaObject Image::GetMetadata() const
{
    return m_Metadata ? *m_Metadata : LuaObject();
}

void Image::SetMetadata(const LuaObject* metadata)
{
    // The table is copied, so the caller's object may go away; null removes the metadata.
    if (metadata)
        m_Metadata.reset(new LuaObject(*metadata));
    else
        m_Metadata.reset();
}

void Image::SetAlphaProperties(std::uint32_t flag, std::uint8_t alpha)
{
    if (SDL_SetAlpha(GetSDLSurface(), flag, alpha) != 0)
        MAKO_THROW(
            ImageException,
            boost::str(boost::format("SetAlpha failed:\nflag = %1%\nalpha = %2%\nerror = %3%") %
                       flag % static_cast<int>(alpha) % SDL_GetError()));
}

void Image::SetColorKey(std::uint32_t flag, std::uint32_t key)
{
    if (SDL_SetColorKey(GetSDLSurface(), flag, key) != 0)
        MAKO_THROW(
            ImageException,
            boost::str(boost::format("SetColorKey failed:\nflag = %1%\nkey = %2%\nerror = %3%") %
                       flag % key % SDL_GetError()));
}

void Image::SetColorKeyFromFirstPixel()
{
    // The first pixel's raw value is the key, whatever the surface depth.
    SetColorKey(SDL_SRCCOLORKEY, FirstPixel(GetSDLSurface()));
}

void Image::SetOpaque()
{
    SetAlphaProperties(0, 0);
    // Clearing COMBINEDALPHA makes DrawOnto choose SHADERTYPE_COPY for this image.
    m_Flags = (m_Flags & ~(IMAGE_HWSURFACE | IMAGE_COMBINEDALPHA)) | IMAGE_OPAQUE;
}

long long Image::ReleasableBytes()
{
    // Bytes are releasable only when this image is the sole holder of a managed record and no
    // reference made from it lives.
    if ((m_Flags & IMAGE_DIRECT_SURFACE) || !m_SurfaceNode || m_SurfaceNode->refCount != 1 ||
        !m_Dependents.empty())
        return 0;
    const SDL_Surface* surface = m_SurfaceNode->GetSDLSurface();
    // pitch times height includes any row padding, the true size of the pixel buffer.
    return surface ? static_cast<long long>(surface->pitch) * surface->h : 0;
}

int Image::CalcMemoryUsage(bool countShared)
{
    if ((m_Flags & IMAGE_REFERENCE) && !countShared)
        return 0;
    SDL_Surface* surface = GetSDLSurface();
    if (!surface)
        return 0;
    // Width times height times bytes per pixel, ignoring row padding: 64 x 64 at 4 bytes gives
    // 16384.
    int bytes = surface->format->BytesPerPixel * surface->h * surface->w;
    if ((m_Flags & IMAGE_DIRECT_SURFACE) && (surface->flags & SDL_HWSURFACE))
        bytes *= 2;
    return bytes;
}

void Image::Fill(const Color& color, const SDL_Rect* rect)
{
    SDLImageRenderer renderer(this);
    renderer.DrawRect(rect, color, true);
}

void Image::Draw(const SDL_Rect* srcRect, Image* target, const SDL_Rect* dstRect,
                 ShaderType shader) const
{
    SDLImageRenderer renderer(target);
    renderer.DrawImage(const_cast<Image*>(this), shader, dstRect, srcRect, 255, 0.0, 0);
}

void Image::DrawOnto(const SDL_Rect* srcRect, Image* target, const SDL_Rect* dstRect)
{
    ShaderType shader = SHADERTYPE_BLENDPIXELALPHA;
    // IMAGE_OPAQUE wins over IMAGE_COMBINEDALPHA when both are set; with neither, the pixels'
    // alpha blends.
    if (m_Flags & IMAGE_OPAQUE)
        shader = SHADERTYPE_COPY;
    else if (m_Flags & IMAGE_COMBINEDALPHA)
        shader = SHADERTYPE_BLENDCOMBINEDALPHA;
    Draw(srcRect, target, dstRect, shader);
}

void Image::CopyOnto(const SDL_Rect* srcRect, Image* target, const SDL_Rect* dstRect)
{
    Draw(srcRect, target, dstRect, SHADERTYPE_COPY);
}

void Image::CompositeOnto(const SDL_Rect* srcRect, Image* target, const SDL_Rect* dstRect)
{
    SDL_Surface* src = RequirePixelSurface();
    SDL_Surface* dst = target->RequirePixelSurface();
    SDL_Rect s, d;
    // Clips both rectangles to the two surfaces; false means no overlap, and nothing is drawn or
    // marked changed.
    if (!SoftwareBlend::ClipBlitRects(src->w, src->h, srcRect, dst->w, dst->h, dstRect, s, d))
        return;
    TimedPass(&BlitPerformanceManager::AddCompositingBlit, s.w, s.h,
              [&] { SoftwareBlend::Composite(src, &s, dst, &d); });
    // Marks the target's pixels changed without deleting its hardware copy, as the header contract
    // leaves that to callers.
    if (SurfaceNode* node = target->GetSurfaceNode())
        SurfaceManager::GetInstance().Node_PixelsChanged(node, false);
}

void Image::CompositeFrameOnto(Image* target, int x, int y, int frame)
{
    const Point<int> targetSize = target->GetSize();
    // The destination runs to the target's far edges: at (30, 10) on a 100 x 80 target it is 70 x
    // 70, and clipping trims the source to fit.
    const SDL_Rect dst = MakeRect(x, y, targetSize.x - x, targetSize.y - y);
    const SDL_Rect src = frame < 0 ? MakeRect(0, 0, GetSize().x, GetSize().y) : GetFrameRect(frame);
    CompositeOnto(&src, target, &dst);
}

SDL_Surface* Image::RequirePixelSurface() const
{
    SDL_Surface* surface = GetSDLSurface();
    MAKO_ASSERT(surface != 0);
    // The pixel passes read each pixel as one 32-bit word, so only 4-byte surfaces are accepted.
    MAKO_ASSERT(surface->format->BytesPerPixel == 4);
    return surface;
}

void Image::DropHWSurface()
{
    if (m_SurfaceNode)
        SurfaceManager::GetInstance().Node_PixelsChanged(m_SurfaceNode, true);
}

void Image::Fade(std::uint8_t maxAlpha)
{
    SDL_Surface* surface = RequirePixelSurface();
    TimedPass(&BlitPerformanceManager::AddFadeBlit, surface->w, surface->h, [&] {
        PixelLock lock(surface);
        // The limit sits in the alpha byte so whole pixels can be compared: maxAlpha 128 gives
        // 0x80000000, turning 0xFF112233 into 0x80112233 and leaving 0x40112233 as it was; 0 makes
        // every pixel fully transparent.
        const std::uint32_t limit = static_cast<std::uint32_t>(maxAlpha) << 24;
        for (int y = 0; y < surface->h; ++y) {
            std::uint32_t* row = SoftwareBlend::PixelRow(surface, y);
            for (int x = 0; x < surface->w; ++x)
                if ((row[x] & 0xFF000000u) > limit)
                    row[x] = (row[x] & 0x00FFFFFFu) | limit;
        }
    });
    DropHWSurface();
}

void Image::Clip(Image* mask)
{
    SDL_Surface* surface = RequirePixelSurface();
    SDL_Surface* maskSurface = mask->RequirePixelSurface();
    TimedPass(&BlitPerformanceManager::AddClipBlit, surface->w, surface->h, [&] {
        PixelLock lock(surface);
        PixelLock maskLock(maskSurface);
        for (int y = 0; y < surface->h; ++y) {
            std::uint32_t* row = SoftwareBlend::PixelRow(surface, y);
            const std::uint32_t* maskRow =
                y < maskSurface->h ? SoftwareBlend::PixelRow(maskSurface, y) : nullptr;
            for (int x = 0; x < surface->w; ++x) {
                if (!maskRow || x >= maskSurface->w) {
                    row[x] = 0;
                    continue;
                }
                // Alphas are compared in place in the top byte: a mask alpha of 0x80 caps an image
                // pixel of alpha 0xFF at 0x80, and lower image alphas stay.
                const std::uint32_t maskAlpha = maskRow[x] & 0xFF000000u;
                if (maskAlpha == 0)
                    row[x] = 0;
                else if ((row[x] & 0xFF000000u) > maskAlpha)
                    row[x] = (row[x] & 0x00FFFFFFu) | maskAlpha;
            }
        }
    });
    DropHWSurface();
}

void Image::ClipToCircle(const Point<int>& /*point*/, float radius)
{
    // Fractions are cut: radius 10.7 gives a 21 x 21 mask and a circle of radius 10 centred at
    // (10, 10).
    const int r2 = static_cast<int>(2 * radius);
    const int r = static_cast<int>(radius);
    Canvas canvas(r2, r2, 10);
    Image* mask = canvas.GetTargetImage();
    // The mask starts fully transparent so only the white disc lets pixels through in Clip.
    mask->Fade(0);
    canvas.FillCircle(r, r, r, Colors::ByName("White"));
    Clip(mask);
}

void Image::ClipToPoly(const Poly& poly)
{
    // Starting at 0, the mask always reaches from the origin to the largest vertex coordinates.
    float maxX = 0;
    float maxY = 0;
    for (const Point2f& v : poly.GetVertices()) {
        maxX = std::max(maxX, v.x);
        maxY = std::max(maxY, v.y);
    }
    Canvas canvas(static_cast<int>(maxX), static_cast<int>(maxY), 10);
    Image* mask = canvas.GetTargetImage();
    mask->Fade(0);
    canvas.FillPolygon(poly, Colors::ByName("White"));
    Clip(mask);
}

Image* Image::Clone() const
{
    const Point<int> size = GetSize();
    // Bit 1 is IMAGE_OWNS_METADATA; the clone gets a single whole-surface frame until the frame
    // rebuild below.
    auto clone = std::make_unique<Image>(size.x, size.y, 1, (m_Flags & IMAGE_INHERITED_FLAGS) | 1);
    if (m_Metadata)
        clone->m_Metadata.reset(new LuaObject(*m_Metadata));
    SDL_Surface* source = GetSDLSurface();
    const Uint32 keyFlag = source->flags & SDL_SRCCOLORKEY;
    const Uint32 key = source->format->colorkey;
    // The copy must include the key-coloured pixels, so the key is off while copying
    // and goes onto the clone afterwards.
    if (keyFlag)
        SDL_SetColorKey(source, 0, 0);
    // CopyOnto uses SHADERTYPE_COPY, so pixels and their alpha go over unchanged.
    const_cast<Image*>(this)->CopyOnto(nullptr, clone.get(), nullptr);
    if (keyFlag) {
        SDL_SetColorKey(source, keyFlag, key);
        clone->SetColorKey(SDL_SRCCOLORKEY, key);
    }
    clone->m_Alpha = m_Alpha;
    // Rebuilt from the source's shared frame size and count rather than copied rectangle by
    // rectangle.
    clone->BuildFrameRects(m_FrameWidth, m_FrameHeight, GetNumFrames(), m_FrameGap);
    return clone.release();
}

Image* Image::ExtractFrame(int frame) const
{
    const SDL_Rect rect = GetFrameRect(frame);
    // The frame's own size: the shared frame size is 0 when frames differ in size.
    auto result = std::make_unique<Image>(rect.w, rect.h, 1, 0);
    // Copies rather than blends, so the frame's alpha goes over unchanged onto the blank 0-flag
    // image.
    Draw(&rect, result.get(), nullptr, SHADERTYPE_COPY);
    return result.release();
}

void Image::RefreshHWSurface(bool deleteFirst)
{
    if (!m_SurfaceNode)
        return;
    SurfaceManager& manager = SurfaceManager::GetInstance();
    // Callers refresh because the pixels changed: the display copy goes in any case.
    manager.Node_PixelsChanged(m_SurfaceNode, deleteFirst);
    // Rebuilds the D3D surface from the SDL pixels.
    manager.Node_RefreshSurfaceType(m_SurfaceNode, SURFACETYPE_D3D, SURFACETYPE_SDL);
}

bool Image::TakeTextureToDraw()
{
    if (m_Flags & IMAGE_STAND_IN)
        return false;
    SurfaceManager& manager = SurfaceManager::GetInstance();
    // True without work when there is no managed record, no texture maker, or the texture already
    // exists.
    if (!m_SurfaceNode || !manager.HasTextureMaker() || m_SurfaceNode->GetD3DSurface())
        return true;
    // How a refusal names the picture: by its file, else by its size.
    const auto named = [this] {
        if (!GetName().empty())
            return "The picture \"" + GetName() + "\"";
        const Point<int> size = GetSize();
        return "A picture of " + std::to_string(size.x) + " x " + std::to_string(size.y) +
               " pixels";
    };
    // The refresh runs under the guard; per the contract in the header, a budget refusal is
    // reported under the name built here instead of propagating.
    ObjectBoundary::Guard(named, "it is not drawn", [this, &manager] {
        manager.Node_RefreshSurfaceType(m_SurfaceNode, SURFACETYPE_D3D, SURFACETYPE_SDL);
    });
    // The answer is read back from the record: false when the refusal left no D3D surface.
    return m_SurfaceNode->GetD3DSurface() != nullptr;
}

void Image::ExtractRelevantMetadata()
{
    MAKO_ASSERT(m_Metadata != 0);
    // Metadata that is not a table has no entries to apply.
    if (!m_Metadata->IsTable())
        return;
    const MetadataView metadata{*m_Metadata};
    if (metadata["colorKey"].IsTrue()) {
        SetColorKeyFromFirstPixel();
        // A keyed picture is made opaque so SDL keys it instead of blending by alpha.
        SetOpaque();
    }
    if (metadata["numFrames"].IsInteger()) {
        MAKO_ASSERT_MSG(metadata["width"].IsInteger(),
                        "image metadata has numFrames, but not width " + DescribeForMetadata());
        MAKO_ASSERT_MSG(metadata["height"].IsInteger(),
                        "image metadata has numFrames, but not height " + DescribeForMetadata());
        const int numFrames = metadata["numFrames"].ToInteger();
        const int width = metadata["width"].ToInteger();
        const int height = metadata["height"].ToInteger();
        // gap_y is optional and defaults to 0.
        const int gapY = metadata["gap_y"].IsInteger() ? metadata["gap_y"].ToInteger() : 0;
        // Checked before laying out, so an impossible layout fails with the image named instead of
        // building frames off the sheet.
        CheckFrameMetadata(numFrames, width, height, gapY);
        BuildFrameRects(width, height, numFrames, gapY);
    } else {
        // clang-format off
        MAKO_ASSERT_MSG(metadata["width"].IsNil() || (metadata["width"].IsInteger() && metadata["width"].ToInteger() == this->GetSize().x), "image metadata width is not the picture's width " + DescribeForMetadata());
        // Without numFrames, width and height may only restate the picture's size.
        MAKO_ASSERT_MSG(metadata["height"].IsNil() || (metadata["height"].IsInteger() && metadata["height"].ToInteger() == this->GetSize().y), "image metadata height is not the picture's height " + DescribeForMetadata());
        // clang-format on
    }
    // Only colorKey = true keys the picture; any other value (or none) clears the key.
    if (metadata["colorKey"].IsTrue())
        SetColorKeyFromFirstPixel();
    else
        SetColorKey(0, 0);
    // combinedAlpha takes precedence; noAlpha only applies when combinedAlpha is not true.
    if (metadata["combinedAlpha"].IsTrue())
        m_Flags = (m_Flags & ~IMAGE_OPAQUE) | IMAGE_COMBINEDALPHA;
    else if (metadata["noAlpha"].IsTrue())
        SetOpaque();
}

std::string Image::DescribeForMetadata() const
{
    const Point<int> size = GetSize();
    if (m_Name.empty())
        return boost::str(boost::format("(unnamed image of %1% x %2%)") % size.x % size.y);
    return boost::str(boost::format("(image \"%1%\" of %2% x %3%)") % m_Name % size.x % size.y);
}

void Image::CheckFrameMetadata(int numFrames, int width, int height, int gapY) const
{
    MAKO_ASSERT_MSG(numFrames > 0,
                    boost::str(boost::format("image metadata has numFrames = %1% ") % numFrames) +
                        DescribeForMetadata());
    MAKO_ASSERT_MSG(
        width > 0 && height > 0,
        boost::str(boost::format("image metadata has frames of %1% x %2% ") % width % height) +
            DescribeForMetadata());
    MAKO_ASSERT_MSG(gapY >= 0, boost::str(boost::format("image metadata has gap_y = %1% ") % gapY) +
                                   DescribeForMetadata());
    MAKO_ASSERT_MSG(width <= GetSize().x && height <= GetSize().y,
                    boost::str(boost::format("image metadata has frames of %1% x %2%, larger "
                                             "than the picture ") %
                               width % height) +
                        DescribeForMetadata());
    // The frames the layout can place: whole frames across each row, and rows of
    // height + gapY while a row still starts inside the sheet (the last row may be cut
    // short at the bottom; drawing clips it).
    const long long columns = GetSize().x / width;
    // The sum is done in long long so a huge gap cannot overflow. A 100 x 70 sheet with 30 x 30
    // frames and gap 5 has 3 columns and (69 / 35) + 1 = 2 rows, the second starting at y = 35, so
    // at most 6 frames.
    const long long rows = (GetSize().y - 1) / (static_cast<long long>(height) + gapY) + 1;
    const long long capacity = columns * rows;
    MAKO_ASSERT_MSG(numFrames <= capacity,
                    boost::str(boost::format("image metadata has numFrames = %1%, but frames of "
                                             "%2% x %3% with gap_y = %4% fit only %5% times ") %
                               numFrames % width % height % gapY % capacity) +
                        DescribeForMetadata());
}
