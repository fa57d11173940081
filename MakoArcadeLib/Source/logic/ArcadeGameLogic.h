#pragma once
// The game controller: runs one game on the game screen, from loading a level through
// serve and play to completion or the loss of every ball. The game screen makes one from
// the Lua table GameOptions each time it becomes current (or the game restarts), starts
// it and deletes it when it is left. While it lives it is the running controller, gLogic,
// through which play-field objects hand over what they make and report what happened.
//
// It owns the level being played, the play field (GetField: every play-field actor in the
// group of its kind, the physics world), the level's goals (GetGoals: the level-end check,
// the ball lock, the stall rule), the scoring (GetScoring: score, paddle power, the clock's
// seconds and the tally of a won level), the particle managers, the heads-up labels and
// every timer it or its states start: all of them end with the controller. The game runs as
// a machine of nineteen named states (logic/states/); states change only by name through
// SetState, and an enter may change the state again at once.
//
// Main thread only.
#include "logic/ArcadeKeyboardTranslator.h"
#include "logic/EarlyPress.h"
#include "logic/GameField.h"
#include "logic/GameGoals.h"
#include "logic/GameScoring.h"
#include "logic/LevelContainer.h"
#include "luaplus/LuaPlus.h"
#include "scene/ActorLink.h"
#include "screens/Logic.h"

#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class Actor;
class Ball;
class Brick;
class ComboMeter;
class Explosion;
class FlyingText;
class HitMeter;
class Label;
class LaserBeam;
class Marquee;
class Level;
class Paddle;
class ParticleEmitter;
class ParticleManager;
class Player;
class Powerup;
class PowerMeter;
class Screen;
class Shield;
class Spark;
class Wall;

class ArcadeGameLogic : public Logic, public LevelContainer
{
    MAKO_DECLARE_CLASS();

public:
    // The controller of one game on `screen`. Play-field objects become children of
    // `playLayer` (the game screen's root of the field); `options` is the GameOptions
    // table, applied to the controller as properties when the game starts. Builds the
    // nineteen states, the world and the heads-up display, then becomes gLogic: a
    // construction that throws leaves gLogic as it was. No state is current until StartGame.
    ArcadeGameLogic(Screen* screen, Actor* playLayer, const LuaPlus::LuaObject& options);
    // Kills every timer the controller or its states started, deletes the level, the
    // groups' members go with the play layer (the screen kills it); clears gLogic.
    ~ArcadeGameLogic() override;

    // Enters the state "Start", which loads the level the options name.
    void StartGame();
    // Nothing while the game is paused; otherwise the current state's tick, the particle
    // managers, and the score label when the score changed.
    // One pass of play, within the pass's boundary (see the source).
    void Tick() override;
    // Timer signals of timers the controller owns are noted (a finished timer is
    // forgotten), then the event goes to the current state and the object's handlers.
    bool OnEvent(const Event& event) override;

    // "player", "gameType", "ballsLeft", "episodeNumber", "levelNumber", "levelName".
    void ApplyClassicProperty(const std::string& name, const LuaPlus::LuaObject& value) override;
    static void RegisterProperties(Class& c);

    // The running controller's front particle manager, on which play-field objects build
    // their emitters; null while no controller runs.
    static ParticleManager* GetParticleManager();

    // Whether the controller is in the named state; false while it has no state yet.
    bool IsInState(const std::string& name) const
    {
        return GetCurrentState() && GetStateName() == name;
    }

    // ---- Timers ----------------------------------------------------------------------------
    // A frame-rate timer whose MAKO_TIMER comes to the controller (and so to its current
    // state): interval in ms, count signals or -1 for endless. The controller owns it: it
    // dies with the controller unless killed or finished before.
    std::uint32_t StartTimer(std::uint32_t intervalMs, std::int32_t count);
    // Kills a timer the controller owns and sets the id to 0; 0 is ignored.
    void KillTimer(std::uint32_t& timerId);
    // Forgets a timer that has given its last signal (the id is set to 0).
    void ForgetTimer(std::uint32_t& timerId);

    // ---- The field's services --------------------------------------------------------------
    // What play-field objects, the level and its motions call on the running controller.
    // The game's controller does the work in its field, goals and scoring; the play-field
    // tests' and benchmarks' controllers take it over.
    // The level-end check, the ball lock and release: GameGoals.
    virtual void CheckForLevelEnd(double x, double y);
    virtual void LockBall(Ball* ball, Brick* brick);
    virtual void UnlockBall(Ball* ball);
    // Before each serve: falling hazards go, the paddles are made anew, and the spawn
    // delay (850 ms) and the second (1850 ms) timer start; their ids go to the two fields.
    void PrepareServe(std::uint32_t& spawnDelayTimer, std::uint32_t& secondTimer);

    // Taking over what the field makes: each into its id group, the world, the group of its
    // kind and the play layer (GameField).
    void AddBrick(Brick* brick) override;
    void AddActor(Actor* actor) override;
    void AddShield(Shield* shield) override;
    void AddWall(Wall* wall) override;
    void SetBackgroundImage(const std::string& imageName) override;
    void SetArtefact(Actor* artefact) override;
    virtual void ApplyGroupID(Actor* actor);
    virtual void AddBall(Ball* ball);
    // The ball (owned) appears after its spawn circle ("BallSpawnAnimation1") has run; the
    // circle holds it until then and deletes it when it goes first.
    virtual void SpawnBallAnimation(Ball* ball);
    // Makes the controller a receiver of the actor's events (a spawn circle's, a caption's
    // end). An actor that outlives the controller on the play layer stops reporting to it
    // when the controller goes, also the events it has already queued.
    void HearFrom(Actor* actor);
    virtual void AddPaddle(Paddle* paddle);
    virtual void AddPowerup(Powerup* powerup);
    virtual void AddGoober(Actor* goober);
    virtual void AddDropTarget(Actor* target);
    virtual void AddFlyingText(FlyingText* text);
    virtual void AddExplosion(Explosion* explosion);
    virtual void AddSpark(Spark* spark);
    virtual void AddLaserBeam(LaserBeam* beam);
    // A started (or about to be started) emitter; it stays until it has finished.
    virtual void AddEmitter(ParticleEmitter* emitter);
    virtual Actor* FindActor(const std::string& name) const;

    // What play earns (ArcadeGameLogicPlay.cpp; the score and paddle power: GameScoring).
    virtual void AddScore(int points);
    // Applies a power-up that the paddle (or, with null, the level) collected: "pop2.ogg",
    // the loot count, then the effect of its kind (PowerupEffect) on balls, paddles,
    // shields, score, counters or meters, with its sound, value text and (caught by a
    // paddle) message. A dead power-up is ignored.
    virtual void CollectPowerup(Powerup* powerup, Paddle* paddle);
    // Every active ball splits in three (the new balls leave 30 degrees to either side);
    // every ball flashes.
    void SplitBalls();
    virtual void CountPaddleHit();
    // A ball struck a brick or a wall: the frames-since-last-hit count starts again.
    virtual void ResetHitCounter();
    // Shows the tutorial prompt text "prompt.<id>.<kind>" on the marquee unless the player
    // has completed it; kind "check" marks it completed in the player's options. False
    // only when it was completed before.
    virtual bool ShowPrompt(const std::string& id, const std::string& kind);
    // A message on the marquee for that many milliseconds (below 1: until replaced).
    virtual void ShowMessage(const std::string& text, int milliseconds);
    // The combo meter's reaction to the paddle catching something of that class at (x, y).
    virtual void OnPaddleCombo(const std::string& className, double x, double y);
    // The combo meter's reaction to a brick struck by an active ball (count 0) or
    // destroyed (count 1) at (x, y).
    virtual void OnBrickCombo(Brick* brick, int count, double x, double y);

    // ---- Heads-up display ------------------------------------------------------------------
    // "Loot: 12,500".
    void ShowScore(int score);
    // The count of balls left; a negative count leaves the label as it was.
    void ShowBallsLeft(int balls);
    // Minutes and seconds, "03:15".
    void ShowTime(int seconds);
    // Shows or hides the heads-up display as one: the loot, the balls left with their ball,
    // the clock and the hit meter, each label with its text layer. Showing it brings every
    // part back whole, whatever hid it and whatever changed meanwhile; the Show* calls change
    // what a part says, never whether it shows.
    void SetHudShown(bool shown);
    bool IsHudShown() const { return m_HudShown; }
    // A letter (a level's, the tally's, a find's, the game over's, a tip, a medal) stands in
    // for the heads-up display while it shows: the screen's showing one hides the display,
    // and its hiding the last one shows it again, whichever state opened it.
    void OnDialogShown(Dialog* dialog) override;
    void OnDialogHidden(Dialog* dialog) override;

    // ---- Music -----------------------------------------------------------------------------
    // Plays that part of the level's music (looped unless told otherwise).
    void PlayLevelMusic(const std::string& part, bool loop = true);
    // The music part now playing ("" when none).
    std::string CurrentMusicPart() const;

    // ---- Leaving and progress --------------------------------------------------------------
    // Switches to the screen the script property useScreenOnExit names, else to the map
    // ("Adventure") or the lab ("Lab"); other game types stay.
    void LeaveGameScreen();
    // Stops the play clock, then LeaveGameScreen.
    void QuitToScreen();
    // After a won level in the adventure: unlocks the next level or episode, moves the
    // selection on and saves every player card.
    void AdvanceProgress();
    // The level now current becomes the player's selection and GameOptions' numbers.
    void SaveSelection();
    // Fills the episode and level numbers from the level order (last occurrence wins);
    // a name that is not listed leaves them as they were.
    void FindLevelByName(const std::string& name);
    // The in-game menu and the quit dialog.
    bool OnDialogStopped(const Event& event) override;
    // Keys the current state left: first the keyboard translator's; then Alt+Return
    // (full screen) and Alt+F4 (quit) while no dialog shows; p, Escape, Space and F1 open
    // the in-game menu unless exactly one Ctrl key is held.
    bool OnKeyDown(const Event& event) override;
    bool OnKeyUp(const Event& event) override;
    const ArcadeKeyboardTranslator& GetKeyboard() const MAKO_LIFETIMEBOUND { return m_Keyboard; }

    // Deletes the previous level, keeps this one and lets it fill the field. Raises, with
    // nothing made, when the level holds more than Level::MAX_FIELD_OBJECTS.
    void SetLevel(Level* level);
    Level* GetLevel() const MAKO_LIFETIMEBOUND { return m_Level.get(); }
    GameField& GetField() MAKO_LIFETIMEBOUND { return m_Field; }
    const GameField& GetField() const MAKO_LIFETIMEBOUND { return m_Field; }
    GameGoals& GetGoals() MAKO_LIFETIMEBOUND { return m_Goals; }
    GameScoring& GetScoring() MAKO_LIFETIMEBOUND { return m_Scoring; }

    Screen* GetGameScreen() const { return GetScreen(); }
    // The level's shields, paddles and walls, in the order they were added.
    virtual const std::vector<Shield*>& GetShields() const MAKO_LIFETIMEBOUND;
    virtual const std::vector<Paddle*>& GetPaddles() const MAKO_LIFETIMEBOUND;
    virtual const std::vector<Wall*>& GetWalls() const MAKO_LIFETIMEBOUND;
    // The field tick of the states: the keyboard, the paddles' update, the world's step
    // and the groups' ticks (see ArcadeGameLogic.cpp for the variants' order).
    enum FieldTickFlags : unsigned {
        FIELD_TICK_LEVEL = 1,       // Level::Update before the step (playing)
        FIELD_TICK_LEVEL_FIRST = 2, // Level::Update before everything (all balls lost)
        FIELD_TICK_ARTEFACT = 4,    // the artefact's tick (waiting for the serve)
        FIELD_TICK_NO_SPAWNS = 8,   // the ball spawn circles do not tick
        FIELD_TICK_FROZEN = 16,     // bricks, extra actors, power-ups, goobers stand still
        FIELD_TICK_HIT_METER = 32,  // the hit meter ticks
    };
    void TickField(unsigned flags);

    // ---- Game state --------------------------------------------------------------------------
    Player* GetPlayer() const { return m_Player; }
    const std::string& GetGameType() const MAKO_LIFETIMEBOUND { return m_GameType; }
    int GetBallsLeft() const { return m_BallsLeft; }
    // Stores the reserve and shows it (a negative count is stored but not shown).
    void SetBallsLeft(int balls);
    std::optional<int> GetEpisodeNumber() const { return m_EpisodeNumber; }
    std::optional<int> GetLevelNumber() const { return m_LevelNumber; }

    // The game's own fields, public data read and written by its states (logic/states/) and
    // its level (logic/Level); the scripted properties are the first six after the options.
    LuaPlus::LuaObject m_OptionsTable;
    Player* m_Player = nullptr;
    std::string m_GameType;
    int m_BallsLeft = 0;
    std::optional<int> m_EpisodeNumber;
    std::optional<int> m_LevelNumber;
    std::optional<std::string> m_LevelName;
    std::uint32_t m_ClockTimer = 0;
    // A press heard in the brick drop or the spawn delay, served when the balls appear.
    EarlyPress m_EarlyPress;
    bool m_EpisodeFinished = false, m_GameFinished = false;
    // Heads-up labels and meters (children of the play layer; null until built).
    Label* m_LevelLabel = nullptr;
    Label* m_EpisodeLabel = nullptr;
    Label* m_ScoreLabel = nullptr;
    Label* m_BallsLabel = nullptr;
    Label* m_TimeLabel = nullptr;
    Marquee* m_Marquee = nullptr;
    HitMeter* m_HitMeter = nullptr;
    ComboMeter* m_ComboMeter = nullptr;
    // The letter tiles' meter (its tiles are children of the play layer).
    std::unique_ptr<PowerMeter> m_PowerMeter;

protected:
    // A controller with no screen, play layer, states, world or level: for controllers
    // that take over the field's services themselves and keep their own field (the
    // play-field tests and benchmarks). It is gLogic while it lives.
    ArcadeGameLogic();

    // The front particle manager (layer 5 of the play layer); m_ParticlesBack is layer 1.
    ParticleManager* m_ParticleManager = nullptr;
    ParticleManager* m_ParticlesBack = nullptr;

private:
    // "Play of level \"Name\"": what the pass's boundary names.
    std::string DescribePlay() const;
    // The heads-up display's parts (children of the play layer) and whether it shows.
    std::vector<Actor*> m_HudParts;
    bool m_HudShown = true;
    // The actors the controller hears from (HearFrom), while they stand.
    std::list<ActorLink<Actor>> m_Heard;

    void CreateStates();
    // The heads-up labels, marquee and particle managers on the play layer.
    void CreateHud();
    // The marquee, the hit meter, the combo meter and the letter tiles.
    void CreateMeters();
    // The dark, half-clear strips under the heads-up rows (below the labels, above the
    // walls), so that their texts keep their contrast over any picture.
    void CreateHudStrips();
    static constexpr std::uint8_t kHudStripAlpha = 160;
    // ApplyGroupID, then the field places it in the world, the group and the play layer.
    void TakeStructure(Actor* actor, ActorGroup& group);

    std::unique_ptr<Level> m_Level;
    std::set<std::uint32_t> m_OwnedTimers;
    ArcadeKeyboardTranslator m_Keyboard;
    GameField m_Field;
    GameGoals m_Goals;
    GameScoring m_Scoring;

    // Holds gLogic for its controller: Take, a constructor's last step, makes the whole
    // controller gLogic; the hold's end clears gLogic while it is still its controller. As
    // a member it ends with every construction that throws, a derived class's too, so
    // gLogic never outlives what it points to.
    struct RunningHold
    {
        ArcadeGameLogic* held = nullptr;
        ~RunningHold();
        void Take(ArcadeGameLogic* logic);
    };
    RunningHold m_Running;
};

// The running controller; null while no game runs.
extern ArcadeGameLogic* gLogic;
