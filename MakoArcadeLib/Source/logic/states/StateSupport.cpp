/*
 * Gathers helpers the game states share: reading and synthesising left-button input, relaying
 * pointer motion to the paddles, shifting the droppable field content, naming the button that
 * closed a dialog, setting the music tempo, calling the Lua ApplyPlayerSkill hook, clearing play
 * leftovers and showing an end-of-play caption. The only shared state is s_ButtonProbe, which,
 * once set, replaces SDL's mouse state in IsLeftButtonHeld.
 */
#include "logic/states/StateSupport.h"

#include "screens/EndOfPlayAnimation.h"

#include "field/ArcadeActor.h"
#include "logic/ArcadeGameLogic.h"
#include "lua/MakoLuaState.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsGeom.h"
#include "screens/Dialog.h"
#include "sound/DirectMusic.h"
#include "sound/Sound.h"
#include "widgets/Button.h"

#include <SDL.h>

namespace ArcadeGameStates {

namespace {

// Null means IsLeftButtonHeld reads SDL; SetLeftButtonProbe installs or removes a replacement.
bool (*s_ButtonProbe)() = nullptr;

// Visits the artefact first, then every member of the bricks, goobers, extra actors and balls, in
// that order.
template <typename Fn> void ForEachDropActor(ArcadeGameLogic* logic, Fn fn)
{
    GameField& field = logic->GetField();
    if (Actor* artefact = field.GetArtefact())
        fn(artefact);
    for (ActorGroup* group :
         {&field.GetBricks(), &field.GetGoobers(), &field.GetExtraActors(), &field.GetBalls()})
        for (Actor* actor : group->GetMembers())
            fn(actor);
}

} // namespace

bool IsLeftButtonHeld()
{
    if (s_ButtonProbe)
        return s_ButtonProbe();
    return (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON(1)) != 0;
}

void SetLeftButtonProbe(bool (*probe)())
{
    s_ButtonProbe = probe;
}

void SendLeftButton(ArcadeGameLogic* logic, bool pressed)
{
    // The zeroed event carries no coordinates; only type, button and state are set before it
    // enters the logic's event handling.
    Event event{};
    event.button.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    logic->OnEvent(event);
}

void RelayPointerMotion(ArcadeGameLogic* logic, const Event& event)
{
    if (event.type != SDL_MOUSEMOTION)
        return;
    // Motion with no relative change is dropped.
    if (event.motion.xrel != 0 || event.motion.yrel != 0)
        logic->GetField().SendToPaddles(ARCADE_POINTERMOVE, event.motion.xrel, event.motion.yrel);
}

void MoveDropContent(ArcadeGameLogic* logic, int dy)
{
    ForEachDropActor(logic, [dy](Actor* actor) {
        ArcadeActor* arcade = dynamic_cast<ArcadeActor*>(actor);
        PhysicsGeom* geom = arcade ? arcade->GetGeom() : nullptr;
        if (!geom) {
            // Actors without geometry simply shift; y 100 with dy 5 ends at 105.
            actor->SetPosition(actor->GetX(), actor->GetY() + dy);
            return;
        }
        // The geometry leads (the actor shows where it is), so it moves by exactly dy.
        const Point<double> centre = geom->GetCenter();
        // The body moves before the geometry, and SyncFromPhysics then brings the actor to the new
        // centre.
        if (PhysicsBody* body = geom->GetBody())
            body->SetPosition(centre.x, centre.y + dy);
        geom->SetPosition(centre.x, centre.y + dy);
        arcade->SyncFromPhysics();
    });
}

std::string ClickedButtonName(const Event& event)
{
    // The event's first datum is taken as the dialog; anything that is not a Dialog, or a dialog
    // with no clicked button, yields an empty name.
    const Dialog* dialog = dynamic_cast<const Dialog*>(static_cast<Object*>(EventData1(event)));
    const Button* button = dialog ? dialog->GetClickedButton() : nullptr;
    return button ? button->GetName() : std::string();
}

void SetMusicTempo(float tempo)
{
    if (DirectMusic* music = Sound::GetDirectMusic())
        music->SetMasterTempo(tempo);
}

void ApplyPlayerSkill()
{
    lua_State* L = GetGlobalLuaState()->GetCState();
    lua_getglobal(L, "ApplyPlayerSkill");
    // A missing or non-function global is popped so the Lua stack stays balanced, and the skill is
    // left as it was.
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    LuaPlus::CallFailure failure;
    if (!MakoLuaState::Call(L, 0, 0, "ApplyPlayerSkill", failure))
        return; // logged by the call; the level loads with the skill it had
}

void ClearFieldAfterPlay(ArcadeGameLogic* logic)
{
    GameField& field = logic->GetField();
    // Bricks, goobers, balls and the artefact stay; only paddles, flying texts, extra actors,
    // explosions and sparks go.
    field.GetPaddleGroup().KillAll();
    field.GetFlyingTexts().KillAll();
    field.GetExtraActors().KillAll();
    field.GetExplosions().KillAll();
    field.GetSparks().KillAll();
}

EndOfPlayAnimation* ShowCaption(ArcadeGameLogic* logic, EndOfPlayAnimation* animation, int zorder)
{
    // With no play layer the caption is neither sized nor attached, but it is still heard from and
    // started.
    if (Actor* layer = logic->GetField().GetPlayLayer()) {
        animation->SetSize(layer->GetWidth(), layer->GetHeight());
        animation->SetZOrder(zorder);
        layer->AddChild(animation, "");
    }
    // The caption's constructor made the controller its receiver.
    logic->HearFrom(animation);
    animation->Start();
    return animation;
}

} // namespace ArcadeGameStates
