/*
 * An actor whose image is the picture of a Ball built from its script fields "ballProps" and
 * "activateBall", and which fills a translucent rectangle over its variance area before drawing
 * itself. The look is rebuilt on Initialize and again after every classic property is applied, so
 * a change of variance or of any base-class property refreshes the picture. The variance is kept
 * as a point and passes in and out of scripts as a two-entry table.
 */
#include "logic/BallSpawner.h"

#include "core/PropertyAccessor.h"
#include "display/Canvas.h"
#include "display/Image.h"
#include "display/ImageEffects.h"
#include "field/Ball.h"
#include "geometry/Colors.h"
#include "geometry/Rect.h"
#include "lua/ScriptValueReaders.h"

#include <memory>

using LuaPlus::LuaObject;

MAKO_IMPLEMENT_CLASS(BallSpawner, "BallSpawner", "Actor", &BallSpawner::RegisterProperties,
                     &InstantiateObjectOfClass<BallSpawner>);

BallSpawner::BallSpawner() = default;

void BallSpawner::Initialize()
{
    Actor::Initialize();
    RebuildLook();
}

void BallSpawner::RegisterProperties(Class& c)
{
    // "variance" goes through the classic accessors, so ApplyClassicProperty and
    // RetrieveClassicProperties below read and write it.
    c.RegisterPropertyGetter(MakeClassicAccessor("variance"));
    c.RegisterPropertySetter(MakeClassicAccessor("variance"));
    // Kept in the script table for the serve: whether the ball starts active, and the
    // properties it is given.
    for (const char* name : {"activateBall", "ballProps"}) {
        c.RegisterPropertyGetter(MakeScriptAccessor(name));
        c.RegisterPropertySetter(MakeScriptAccessor(name));
    }
}

void BallSpawner::ApplyClassicProperty(const std::string& name, const LuaObject& value)
{
    if (name == "variance") {
        // A non-table value leaves m_Variance as it was; entries 1 and 2 become x and y, so {20,
        // 10} gives (20, 10).
        if (value.IsTable())
            m_Variance =
                Point<double>(ReadNumberFromObject(value[1]), ReadNumberFromObject(value[2]));
    } else {
        Actor::ApplyClassicProperty(name, value);
    }
    // Runs for every classic property, including those passed on to Actor, so the picture follows
    // any change.
    RebuildLook();
}

void BallSpawner::RetrieveClassicProperties(LuaObject& table)
{
    Actor::RetrieveClassicProperties(table);
    // Written as a fresh two-entry table, the same shape ApplyClassicProperty reads back.
    LuaObject variance = table.CreateTable("variance");
    variance.SetNumber(1, m_Variance.x);
    variance.SetNumber(2, m_Variance.y);
}

void BallSpawner::RebuildLook()
{
    // The ball exists only to work out the look and is deleted when RebuildLook returns.
    std::unique_ptr<Ball> ball(new Ball(0.0, 0.0, 0.0, 0.0, false));
    const LuaObject props = GetScriptField("ballProps");
    // A field that is not a table, or not a boolean, is skipped and the ball keeps its defaults.
    if (props.IsTable())
        ball->ApplyProperties(props);
    const LuaObject activate = GetScriptField("activateBall");
    if (activate.IsBoolean())
        ball->ApplyProperty("activateBall", activate);
    // The picture the ball draws: its shared image at the scale of its size.
    if (Image* image = ball->GetBallImage())
        SetImage(
            ImageEffects::SharedZoom(image, ball->GetImageScale(), ball->GetImageScale(), true),
            "BallSpawner");
}

void BallSpawner::Draw(Canvas& canvas)
{
    // A zero variance draws no area.
    if (m_Variance.x != 0.0 || m_Variance.y != 0.0) {
        // The canvas stands at the spawner's corner; the area is centred on that corner.
        const int w = int(m_Variance.x), h = int(m_Variance.y);
        Color white = Colors::ByName("White");
        white.a = 64;
        canvas.FillRect(MakeRect(-w, -h, 2 * w, 2 * h), white);
    }
    // Drawn after the area, so the spawner's picture sits on top of it.
    Actor::Draw(canvas);
}
