// What play earns: score and paddle hits (counted in GameScoring), caught power-ups (their
// effects stand in PowerupEffect), the split of the balls, and the one-time tutorial prompts.
#include "core/Config.h"
#include "core/Log.h"
#include "field/Ball.h"
#include "field/Paddle.h"
#include "field/Powerup.h"
#include "logic/ArcadeGameLogic.h"
#include "logic/PowerupEffect.h"
#include "lua/MakoLuaState.h"
#include "lua/Variant.h"
#include "perf/ScopedPerformanceTimer.h"
#include "physics/PhysicsBody.h"
#include "players/Player.h"
#include "players/PlayerManager.h"
#include "scene/IdenticalParticleEmitter.h"
#include "scene/ParticleManager.h"
#include "screens/HitMeter.h"
#include "screens/Marquee.h"
#include "sound/DirectMusic.h"
#include "sound/Sound.h"

#include <boost/format.hpp>

#include <cmath>
#include <vector>

using LuaPlus::LuaObject;

namespace {

// A split ball's two new balls leave at this angle to either side of it.
const double kSplitAngle = 0.5235988;

// Gives the rectangle centre as doubles without rounding. For example, x 40 and width 10 give 45.
Point<double> ActorCentre(const Actor* actor)
{
    return Point<double>(actor->GetX() + actor->GetWidth() / 2.0,
                         actor->GetY() + actor->GetHeight() / 2.0);
}

// Turns v by angle with the standard rotation formula, keeping its length. For example, (1, 0)
// becomes (cos angle, sin angle).
Point<double> Rotated(const Vector2D& v, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return Point<double>(v.x * c - v.y * s, v.x * s + v.y * c);
}

// The current player's Options table (nil when no player is signed in).
LuaObject PlayerOptions()
{
    // With no manager or no current player the result is an empty LuaObject. That is not a table,
    // so ShowPrompt skips its shown check and never records one.
    PlayerManager* players = PlayerManager::GetInstance();
    Player* player = players ? players->GetCurrentPlayer(1) : nullptr;
    return player ? player->GetOptionsTable() : LuaObject();
}

} // namespace

void ArcadeGameLogic::AddScore(int points)
{
    m_Scoring.AddScore(points);
}

// ---- Power-ups --------------------------------------------------------------------------------

void ArcadeGameLogic::CollectPowerup(Powerup* powerup, Paddle* paddle)
{
    // The timer measures the whole call, up to its return.
    ScopedPerformanceTimer timer("PowerupCollected");
    // A null or dead power-up does nothing: no sound, no loot count and no effect.
    if (!powerup || powerup->IsDead())
        return;
    powerup->OnCollected(paddle, this);
    // Only a catch with a paddle counts as play for the stall rule.
    if (paddle)
        m_Goals.GetStallRule().NotePlay(); // a catch is play
    Sound::PlaySound("pop2.ogg", false);
    if (powerup->IsLoot()) {
        ++m_Scoring.m_LootCaught;
        if (paddle)
            paddle->AddCaughtLoot(powerup->GetKindName());
    }
    // A class with no registered effect gets nothing beyond OnCollected.
    if (const PowerupEffect* effect = PowerupEffect::Find(powerup->GetClass()))
        effect->Apply(*this, *powerup, paddle);
}

void ArcadeGameLogic::SplitBalls()
{
    std::vector<Ball*> made;
    // The loop walks a copy, and new balls are added only after it ends, so balls made in this
    // call are never split again in it.
    const ActorGroup balls(m_Field.GetBalls());
    int live = m_Field.CountBallsInPlay();
    for (Actor* actor : balls.GetMembers()) {
        Ball* ball = dynamic_cast<Ball*>(actor);
        if (!ball)
            continue;
        // The burst appears for every ball, including inactive ones and those skipped at the cap.
        if (m_ParticleManager) {
            auto* burst = new IdenticalParticleEmitter("BallSplitEmitter", m_ParticleManager);
            // The qualified call uses Actor's SetSize and bypasses any override in the emitter
            // class.
            burst->Actor::SetSize(0, 0);
            const Point<double> c = ActorCentre(ball);
            burst->SetPosition(static_cast<int>(std::lround(c.x)),
                               static_cast<int>(std::lround(c.y)));
            AddEmitter(burst);
            burst->Start();
        }
        // A split makes two balls while the field holds fewer than kMostBallsInPlay.
        if (!ball->IsActive() || live + 2 > GameField::kMostBallsInPlay)
            continue;
        live += 2;
        Ball* first = ball->Split();
        Ball* second = ball->Split();
        // Without a physics body the new balls keep the velocity Split gave them. Otherwise second
        // gets v turned by +kSplitAngle, and first gets that turned back by twice the angle, which
        // is v turned by −kSplitAngle. Both keep v's speed.
        if (PhysicsBody* body = ball->GetPhysicsBody()) {
            const Vector2D v = body->GetLinearVel();
            const Point<double> left = Rotated(v, kSplitAngle);
            const Point<double> right = Rotated(Vector2D(left.x, left.y), -2.0 * kSplitAngle);
            second->SetLaunchVelocity(left.x, left.y);
            first->SetLaunchVelocity(right.x, right.y);
        }
        for (Ball* b : {ball, first, second})
            b->SetBallPass(true);
        made.push_back(first);
        made.push_back(second);
    }
    for (Ball* ball : made)
        AddBall(ball);
}

void ArcadeGameLogic::CountPaddleHit()
{
    m_Scoring.CountPaddleHit();
}

// ---- Prompts ----------------------------------------------------------------------------------

bool ArcadeGameLogic::ShowPrompt(const std::string& id, const std::string& kind)
{
    // Returns false only when the player's options mark the prompt as already shown. It returns
    // true when nothing could be shown: no config, or no string text.
    LuaObject options = PlayerOptions();
    // For id "serve" the shown key is "prompt.serve.check.shown", and the text key below is
    // "prompt.serve.<kind>".
    const std::string shownKey = boost::str(boost::format("prompt.%1%.check.shown") % id);
    if (options.IsTable()) {
        const LuaObject shown = options[shownKey.c_str()];
        if (shown.IsBoolean() && shown.GetBoolean())
            return false;
    }
    Config* config = Config::GetCurrent();
    if (!config)
        return true;
    const Variant text = config->Retrieve(boost::str(boost::format("prompt.%1%.%2%") % id % kind));
    if (text.GetType() != Variant::V_STRING)
        return true;
    // Only the "check" kind is marked as shown and stays up for 5000. Other kinds show with
    // duration 0 each time they are asked for.
    if (kind == "check" && options.IsTable())
        options.SetBoolean(shownKey.c_str(), true);
    ShowMessage(text.ToString(), kind == "check" ? 5000 : 0);
    return true;
}
