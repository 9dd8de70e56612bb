#pragma once
#include <memory>

#include "engine/GxGroup.h"
#include "engine/GxState.h"
#include "game/Level.h"
#include "game/Wobble.h"

class BackManager;
class GxBackdrop;
class GxEmitter;
class GxSprite;
class GxText;
class Player;

// One level of the arena: built from the level table, it spawns the level's enemies one by one at random places
// (the first 5.5 s after it starts, then one per spawn interval or at once when the arena is clear), spawns up to
// two bonuses, shows the hearts, flashes the gibs in the palette's colours and launches background shapes. When
// every enemy is dead the music fades and the king's talk screen follows with the next level number. The level's
// timers count seconds of the platform clock, not engine time. The actors reach the running level through `ref`.
class PlayState : public GxState, public Level {
public:
    // The running level: set at the start of create, cleared when that level is destroyed.
    inline static std::shared_ptr<PlayState> ref;

    int timer = 0;              // frames updated so far
    double delta = 0;           // seconds between the last two updates
    int previousTimer = 0;      // platform clock (ms) at the last update
    double timerBack = 0;       // seconds since the last background shape
    std::shared_ptr<BackManager> backManager;
    std::shared_ptr<Player> player;
    double timerSpawn = 0;      // seconds since the last enemy spawn
    std::shared_ptr<GxText> hudUp;   // front hearts text
    std::shared_ptr<GxText> hudUp2;  // echo hearts text
    GxGroupPtr enemyGroup;
    GxGroupPtr bonusGroup;
    std::shared_ptr<GxBackdrop> scanline;
    double timerSpawn2 = 0;     // seconds since the last bonus spawn
    int maxEnemy = 0;           // enemies not yet killed; the level ends at 0
    bool changing = false;      // the level is ending
    int curEnemy = 0;           // enemies not yet spawned
    double timerSpawnMax = 0;   // spawn interval in seconds
    double timeBack = 0;        // background-shape interval in seconds
    bool started = false;       // spawning has begun
    std::shared_ptr<GxEmitter> emitter;  // the gibs
    std::shared_ptr<GxSprite> shad;      // vignette
    int curBonus = 0;           // bonuses spawned in this level

    void create() override;
    void update() override;
    // Also lets go of `ref` and Level::ref when they hold this level, which the engine may destroy at any switch
    // or reset.
    void destroy() override;

    // The hearts texts' motion: the echo's chains (…bis) and the front's.
    virtual void tweenText2bis();
    virtual void tweenText1bis();
    virtual void angleTweenText2bis();
    virtual void angleTweenText1bis();
    virtual void scaleTweenText2bis();
    virtual void scaleTweenText1bis();
    virtual void tweenText2();
    virtual void tweenText1();
    virtual void angleTweenText2();
    virtual void angleTweenText1();
    virtual void scaleTweenText2();
    virtual void scaleTweenText1();

    // Spawning and background shapes, once per update.
    virtual void tick();
    virtual void killHud(const GxBasicPtr& object);
    // Leaves the level for the talk screen with the next level number.
    virtual void changeState();
    // " <3" once per heart, on both hearts texts.
    void setHudHeart() override;
    // The level as its actors see it.
    bool get_started() const override { return started; }
    double get_delta() const override { return delta; }
    GxGroupPtr get_enemyGroup() const override { return enemyGroup; }
    GxSpritePtr get_player() const override;
    int get_maxEnemy() const override { return maxEnemy; }
    void set_maxEnemy(int value) override { maxEnemy = value; }

    // Spawning begins.
    virtual void startYo();
    // Starts the echo text's motion.
    virtual void startBis();

private:
    // Adds a new enemy of the kind to enemyGroup, placed at a random point (drawn after the enemy's own draws).
    void spawnEnemy(int kind);
    // Adds a new bonus to bonusGroup, placed at a random point (drawn after the bonus's own draws).
    void spawnBonus();
    std::weak_ptr<PlayState> weakSelf() { return std::static_pointer_cast<PlayState>(shared_from_this()); }

    WobblePtr _front;  // hudUp's motion
    WobblePtr _echo;   // hudUp2's motion, following hudUp's height
};
