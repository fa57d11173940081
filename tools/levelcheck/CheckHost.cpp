#include "CheckHost.h"

#include "core/EventQueue.h"
#include "core/MemoryBudget.h"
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
    explicit TexturingRenderer(SDL_Surface* surface) : SDLImageRenderer(surface, true) {}

    void DrawImage(Image* image, ShaderType shader, const SDL_Rect* dst, const SDL_Rect* src,
                   int alpha, double angle, std::uint32_t flags) override
    {
        if (image->TakeTextureToDraw())
            SDLImageRenderer::DrawImage(image, shader, dst, src, alpha, angle, flags);
    }
};

// The screen's picture, the program's own (never refused); the host keeps it.
Image* MakeScreen(ImageRenderer*& renderer)
{
    MemoryBudget::ProgramsOwn own;
    renderer = new TexturingRenderer(
        SurfaceManager::CreateSurface(CheckHost::kWidth, CheckHost::kHeight, true));
    Image* screen = renderer->GetTargetSurface();
    renderer->ReleaseTarget();
    return screen;
}

} // namespace

CheckHost::CheckHost(Actor* root)
    : m_Root(root), m_Timers(static_cast<EventReceiver*>(this)), m_Screen(MakeScreen(m_Renderer)),
      m_Canvas(new Canvas(m_Renderer, true))
{
    SurfaceManager& surfaces = SurfaceManager::GetInstance();
    if (!surfaces.HasTextureMaker())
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
