/*
 * Drives one level of the arcade game without the program's main loop. LevelGame is the event
 * receiver of its own timers and owns a screen with one root layer, and Load builds the game logic
 * from Lua options. Serve steps passes until a ball waits to be served, clicks to serve, adds
 * balls, and then checks through PlayMistake that the expected balls and paddles are in play. Each
 * pass dispatches SDL and posted events, advances the timers by one frame period, ticks the
 * screen, draws when given a canvas, and deletes scheduled actors. End detaches the logic and
 * clears the layer, and Load and the destructor both call it first.
 */
#include "support/LevelGame.h"

#include "core/Event.h"
#include "core/EventQueue.h"
#include "core/FramePeriod.h"
#include "field/Ball.h"
#include "field/Paddle.h"
#include "logic/ArcadeGameLogic.h"
#include "lua/MakoLuaState.h"
#include "scene/Actor.h"
#include "scene/SceneHost.h"
#include "screens/RootActor.h"
#include "screens/Screen.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace benchgame {

namespace {

// The most passes the way into play may take (a minute of play): the brick drop and the
// serve's delay take about a hundred.
const int kPassLimit = 1875;

} // namespace

LevelGame::LevelGame(std::string level)
    : m_Level(std::move(level)), m_Timers(static_cast<EventReceiver*>(this))
{
    m_Screen.reset(new Screen("GameScreen", "bkgGame.jpg", nullptr));
    m_Layer = new RootActor();
    // Every game actor later goes under this layer, which End clears.
    m_Screen->AddChild(m_Layer, "RootActor");
}

LevelGame::~LevelGame()
{
    // End runs before the screen is released, so the logic is detached and the layer cleared while
    // the screen still exists. The last call frees whatever releasing the screen scheduled for
    // deletion.
    End();
    m_Screen.reset();
    SceneHost::DeleteScheduledActors();
}

void LevelGame::Load()
{
    // Loading again ends the previous game first, so the screen only ever has one logic attached
    // to it.
    End();
    LuaPlus::LuaObject options;
    options.AssignNewTable(GetGlobalLuaState());
    options.SetString("gameType", "Levels");
    options.SetString("levelName", m_Level.c_str());
    options.SetInteger("ballsLeft", 9);
    // The options are set as the Lua global GameOptions and are also passed to the logic.
    GetGlobalLuaState()->GetGlobals().SetObject("GameOptions", options);
    m_Logic = new ArcadeGameLogic(m_Screen.get(), m_Layer, options);
    m_Screen->SetLogic(m_Logic);
    m_Logic->StartGame();
}

std::string LevelGame::Serve(int balls, Canvas* canvas, const std::function<void()>& present)
{
    // pass draws and presents only when it has a canvas, and present runs after the draw.
    auto pass = [&] {
        Pass(canvas);
        if (canvas && present)
            present();
    };
    if (!m_Logic)
        return "no game was loaded";
    // The level's letter shows only in the program; here the controller goes on from the
    // loading to the brick drop and the serve, whose ball appears after its delay.
    int passes = 0;
    // Stops at the pass cap, or once the logic waits to spawn with at least one ball in play.
    while (passes < kPassLimit &&
           !(m_Logic->IsInState("WaitForSpawn") && m_Logic->GetField().CountBallsInPlay() > 0)) {
        pass();
        ++passes;
    }
    if (!m_Logic->IsInState("WaitForSpawn"))
        return "the serve did not come within " + std::to_string(kPassLimit) + " passes (state \"" +
               GetStateName() + "\")";
    // The paddle count at the serve is recorded so that PlayMistake can later tell whether any
    // paddle died.
    m_Paddles = m_Logic->GetPaddles().size();
    // A press followed by a release at the window's centre is the click that serves.
    Button(true);
    Button(false);
    if (!m_Logic->IsInState("Playing"))
        return "the click did not serve (state \"" + GetStateName() + "\")";
    // More balls as the play field gains them (a split, a hopper): each enters play through
    // the controller, upwards from the middle of the field.
    for (int i = m_Logic->GetField().CountBallsInPlay(); i < balls; ++i) {
        // Ball i starts at x = 120 + 40i, y = 300, with speed 260 at an angle of 0.4 + 0.23i
        // radians, and the negative y term sends it upward. For example, i = 1 gives angle 0.63
        // and x = 160. The loop starts from the balls already in play, so one live ball and balls
        // = 3 add balls 1 and 2.
        const double angle = 0.4 + 0.23 * i;
        m_Logic->AddBall(
            new Ball(120 + 40 * i, 300, 260 * std::cos(angle), -260 * std::sin(angle), true));
    }
    // One more pass lets the added balls enter the field before the check.
    pass();
    return PlayMistake(balls);
}

// Returns "" when the game is Playing with exactly `balls` balls and every paddle counted at the
// serve is still whole; otherwise it returns one line saying what differs. A zero m_Paddles,
// meaning no serve has been recorded, always counts as a mistake.
std::string LevelGame::PlayMistake(int balls) const
{
    if (!m_Logic)
        return "no game was loaded";
    if (!m_Logic->IsInState("Playing"))
        return "the game is in the state \"" + GetStateName() + "\", not \"Playing\"";
    const int live = m_Logic->GetField().CountBallsInPlay();
    if (live != balls)
        return std::to_string(live) + " balls are in play, not " + std::to_string(balls);
    const std::vector<Paddle*> paddles = m_Logic->GetPaddles();
    std::size_t whole = 0;
    for (const Paddle* paddle : paddles)
        whole += paddle->IsDead() ? 0 : 1;
    if (m_Paddles == 0 || whole != m_Paddles)
        return std::to_string(whole) + " of the serve's " + std::to_string(m_Paddles) +
               " paddles are whole";
    return "";
}

void LevelGame::End()
{
    if (m_Logic) {
        m_Screen->SetLogic(nullptr);
        m_Logic = nullptr;
        m_Layer->DestroyChildren();
    }
    m_Paddles = 0;
    SceneHost::DeleteScheduledActors();
}

void LevelGame::DispatchEvents()
{
    EventQueue& queue = GetPostedEventQueue();
    Event event;
    for (;;) {
        // SDL's queue is polled only while video is initialised, and it is drained before each
        // posted event, so an SDL event that arrives mid-drain is handled before the next posted
        // one.
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_PollEvent(&event)) {
            m_Screen->OnEvent(event);
            continue;
        }
        if (!queue.Take(event))
            break;
        // A routed event goes to its own target rather than to the screen. Any other posted event
        // goes to the screen and then has its data freed.
        if (event.type == MAKO_ROUTEDEVENT) {
            EventQueue::DeliverRouted(event); // releases the wrapped event itself
        } else {
            m_Screen->OnEvent(event);
            EventQueue::ReleaseEventData(event);
        }
    }
}

void LevelGame::UpdateTimers()
{
    // Timers measured in real time follow the passes, 32 ms each.
    m_Timers.SetFrameTime(m_Timers.GetFrameTime() + FRAME_PERIOD_MS);
    m_Timers.Update();
}

void LevelGame::Tick()
{
    if (m_Screen->CanTick())
        m_Screen->Tick();
}

void LevelGame::Draw(Canvas& canvas)
{
    m_Screen->Render(canvas);
}

void LevelGame::DeleteDead()
{
    SceneHost::DeleteScheduledActors();
}

// Events come first, so a click is seen by this pass's tick. Timers come before the tick, and
// deletion comes last, after the tick and the draw.
void LevelGame::Pass(Canvas* canvas)
{
    DispatchEvents();
    UpdateTimers();
    Tick();
    if (canvas)
        Draw(*canvas);
    DeleteDead();
}

std::string LevelGame::Busiest(const std::vector<std::string>& levels)
{
    // Picks the level whose Lua table Levels[name] holds the most entries across compiledBricks,
    // levelActors and extraActors. Names without a table are skipped, and "" is returned when no
    // name has one. Because busiest starts empty, the first table is chosen even at count 0, and a
    // tie keeps the earlier name.
    std::string busiest;
    std::size_t most = 0;
    for (const std::string& name : levels) {
        LuaPlus::LuaObject table = GetGlobalLuaState()->GetGlobals()["Levels"][name.c_str()];
        if (!table.IsTable())
            continue;
        std::size_t count = 0;
        for (const char* key : {"compiledBricks", "levelActors", "extraActors"})
            if (table[key].IsTable())
                count += std::size_t(table[key].GetCount());
        if (busiest.empty() || count > most) {
            most = count;
            busiest = name;
        }
    }
    return busiest;
}

std::string LevelGame::GetStateName() const
{
    // Returns "" when there is no logic or the logic has no current state.
    return m_Logic && m_Logic->GetCurrentState() ? m_Logic->GetStateName() : "";
}

void LevelGame::ScheduleForDeletion(Object* object)
{
    // Only actors are scheduled, through the scene host. Any other object passed here is left
    // alone.
    if (Actor* actor = dynamic_cast<Actor*>(object))
        SceneHost::ScheduleForOwnDeletion(actor);
}

void LevelGame::GetMousePosition(int& x, int& y) const
{
    // -1, -1 is what callers get when video is not initialised.
    x = -1;
    y = -1;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_GetMouseState(&x, &y);
}

bool LevelGame::SendEvent(EventReceiver* destination, std::uint8_t type, int code, void* data1,
                          void* data2)
{
    const Event event = MakeEvent(type, code, data1, data2);
    // A null destination sends the event to this object itself, and the receiver's result is
    // returned.
    return destination ? destination->OnEvent(event) : OnEvent(event);
}

void LevelGame::Button(bool down)
{
    Event event{};
    event.button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // The click goes straight to the screen, not through the posted queue, at the centre of the
    // windowless host's size.
    event.button.x = WindowlessHost::kWidth / 2;
    event.button.y = WindowlessHost::kHeight / 2;
    m_Screen->OnEvent(event);
}

} // namespace benchgame
