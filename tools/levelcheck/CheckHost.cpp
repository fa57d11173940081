#include "CheckHost.h"

#include "core/EventQueue.h"
#include "display/Canvas.h"
#include "display/Image.h"
#include "display/SDLImageRenderer.h"
#include "display/SurfaceManager.h"
#include "scene/Actor.h"
#include "scene/SceneHost.h"

#include <SDL.h>

namespace levelcheck {

namespace {

// The game's screen with 3D acceleration on (its default) holds a texture of each picture it
// draws, made as the picture is first drawn. The check draws in software, and takes each
// drawn picture's texture as the game does (Image::TakeTextureToDraw): the surface manager
// charges it by its tiles, a refused one is named and the picture not drawn. The texture is a
// stand-in without pixels: the check counts what it would hold, nothing shows it.
class TexturingRenderer : public SDLImageRenderer
{
public:
    // Draws into the surface, which stays its caller's.
    explicit TexturingRenderer(SDL_Surface* surface) : SDLImageRenderer(surface, false) {}

    void DrawImage(Image* image, ShaderType shader, const SDL_Rect* dst, const SDL_Rect* src,
                   int alpha, double angle, std::uint32_t flags) override
    {
        if (image->TakeTextureToDraw())
            SDLImageRenderer::DrawImage(image, shader, dst, src, alpha, angle, flags);
    }
};

// The screen's pixels. The game draws into the display's own surface, which the budget
// does not count; the check's stands in for it and is not counted either, so that while a
// level is built the check holds what the game holds. Null when SDL fails (the screen's
// image then refuses it).
SDL_Surface* MakeScreenPixels()
{
    const SDL_PixelFormat* format = SurfaceManager::GetReferenceFormat();
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, CheckHost::kWidth, CheckHost::kHeight, 32,
                             format->Rmask, format->Gmask, format->Bmask, format->Amask);
    if (surface)
        SDL_SetAlpha(surface, SDL_SRCALPHA, 0);
    return surface;
}

// The screen's picture over the pixels, which stay the host's; the host keeps it.
Image* MakeScreen(SDL_Surface* pixels, ImageRenderer*& renderer)
{
    renderer = new TexturingRenderer(pixels);
    Image* screen = renderer->GetTargetSurface();
    renderer->ReleaseTarget();
    return screen;
}

} // namespace

bool CheckHost::s_TakesTextures = true;

CheckHost::CheckHost(Actor* root)
    : m_Root(root), m_Timers(static_cast<EventReceiver*>(this)), m_ScreenPixels(MakeScreenPixels()),
      m_Screen(MakeScreen(m_ScreenPixels.get(), m_Renderer)), m_Canvas(new Canvas(m_Renderer, true))
{
    SurfaceManager& surfaces = SurfaceManager::GetInstance();
    if (s_TakesTextures && !surfaces.HasTextureMaker())
        surfaces.SetTextureMaker([](SDL_Surface*) { return new SurfaceTexture(); });
}

CheckHost::~CheckHost()
{
    SceneHost::DeleteScheduledActors();
}

void CheckHost::ScheduleForDeletion(Object* object)
{
    if (Actor* actor = dynamic_cast<Actor*>(object))
        SceneHost::ScheduleForOwnDeletion(actor);
}

void CheckHost::GetMousePosition(int& x, int& y) const
{
    // No pointer: outside every widget.
    x = -1;
    y = -1;
}

bool CheckHost::SendEvent(EventReceiver* destination, std::uint8_t type, int code, void* data1,
                          void* data2)
{
    const Event event = MakeEvent(type, code, data1, data2);
    return destination ? destination->OnEvent(event) : OnEvent(event);
}

void CheckHost::DispatchPassEvents()
{
    EventQueue& queue = GetPostedEventQueue();
    Event event;
    while (queue.Take(event)) {
        if (event.type == MAKO_ROUTEDEVENT)
            EventQueue::DeliverRouted(event); // releases the wrapped event itself
        else
            EventQueue::ReleaseEventData(event);
    }
}

void CheckHost::Step(int passes)
{
    for (int i = 0; i < passes; ++i)
        RunPass();
}

void CheckHost::TickPass()
{
    if (m_Root && m_Root->CanTick())
        m_Root->Tick();
}

void CheckHost::DrawPass()
{
    if (!m_Root)
        return;
    SDL_FillRect(m_Canvas->GetTargetImage()->GetSDLSurface(), nullptr, 0);
    m_Root->Render(*m_Canvas);
}

void CheckHost::DeletePassObjects()
{
    SceneHost::DeleteScheduledActors();
}

} // namespace levelcheck
