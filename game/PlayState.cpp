/*
 * Builds and runs one level of the arena. create sets the level's refs, picks the palette, reads
 * the level's row of G::levelz, adds the layers and starts the hearts texts' motion and the 5.5 s
 * wait before spawning. Each update turns the platform clock into seconds for the level's timers,
 * recolours the gibs and runs tick, which launches background shapes and spawns enemies and
 * bonuses. Actors lower maxEnemy through set_maxEnemy; once it reaches 0, the music fades and
 * changeState follows 3 s later.
 */
#include "game/PlayState.h"

#include <algorithm>
#include <string>

#include "engine/GxBackdrop.h"
#include "engine/GxEmitter.h"
#include "engine/GxG.h"
#include "engine/GxPoint.h"
#include "engine/GxSound.h"
#include "engine/GxSprite.h"
#include "engine/GxText.h"
#include "engine/system/input/GxMouse.h"
#include "game/BackManager.h"
#include "game/Bonus.h"
#include "game/BulletManager.h"
#include "game/Embed.h"
#include "game/Enemy.h"
#include "game/G.h"
#include "game/MessState.h"
#include "game/Player.h"
#include "game/ScreenOverlays.h"
#include "game/WeaponManager.h"
#include "platform/Lib.h"
#include "platform/motion/TweenKit.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"
#include "runtime/Trace.h"

// Registers the level's fields and methods with the runtime under these names; a member added or
// renamed needs its entry here too.
RT_CLASS(PlayState, GxState, "game.PlayState") {
    c.staticField("ref", &PlayState::ref)
        .field("timer", &PlayState::timer)
        .field("delta", &PlayState::delta)
        .field("previousTimer", &PlayState::previousTimer)
        .field("timerBack", &PlayState::timerBack)
        .field("backManager", &PlayState::backManager)
        .field("player", &PlayState::player)
        .field("timerSpawn", &PlayState::timerSpawn)
        .field("hudUp", &PlayState::hudUp)
        .field("hudUp2", &PlayState::hudUp2)
        .field("enemyGroup", &PlayState::enemyGroup)
        .field("bonusGroup", &PlayState::bonusGroup)
        .field("scanline", &PlayState::scanline)
        .field("timerSpawn2", &PlayState::timerSpawn2)
        .field("maxEnemy", &PlayState::maxEnemy)
        .field("changing", &PlayState::changing)
        .field("curEnemy", &PlayState::curEnemy)
        .field("timerSpawnMax", &PlayState::timerSpawnMax)
        .field("timeBack", &PlayState::timeBack)
        .field("started", &PlayState::started)
        .field("emitter", &PlayState::emitter)
        .field("shad", &PlayState::shad)
        .field("curBonus", &PlayState::curBonus)
        .method("tweenText2bis", &PlayState::tweenText2bis)
        .method("tweenText1bis", &PlayState::tweenText1bis)
        .method("angleTweenText2bis", &PlayState::angleTweenText2bis)
        .method("angleTweenText1bis", &PlayState::angleTweenText1bis)
        .method("scaleTweenText2bis", &PlayState::scaleTweenText2bis)
        .method("scaleTweenText1bis", &PlayState::scaleTweenText1bis)
        .method("tweenText2", &PlayState::tweenText2)
        .method("tweenText1", &PlayState::tweenText1)
        .method("angleTweenText2", &PlayState::angleTweenText2)
        .method("angleTweenText1", &PlayState::angleTweenText1)
        .method("scaleTweenText2", &PlayState::scaleTweenText2)
        .method("scaleTweenText1", &PlayState::scaleTweenText1)
        .method("tick", &PlayState::tick)
        .method("killHud", &PlayState::killHud)
        .method("changeState", &PlayState::changeState)
        .method("setHudHeart", &PlayState::setHudHeart)
        .method("startYo", &PlayState::startYo)
        .method("startBis", &PlayState::startBis);
}

void PlayState::create() {
    ref = std::static_pointer_cast<PlayState>(shared_from_this());
    Level::ref = ref;
    GxState::create();
    G::init();

    if (!G::started) {
        G::started = true;  // the run's first level keeps palette 0
    } else {
        // random() can return exactly 1, which would pick one past the last palette: clamped to the last.
        const int palettes = static_cast<int>(G::colorz->size());
        // With 4 palettes, a draw of 0.6 gives 2, and a draw of exactly 1 gives 4, which is
        // clamped to 3.
        G::idColor = std::min(rt::toInt(GxG::random() * palettes), palettes - 1);
    }

    // Level 1 reads row 0, with the enemy count in column 0 and the spawn interval in column 1.
    // Without a row, level 5 gets 5 × 4 + 13 = 33 enemies at max(3.5 − 3.0, 0.45) = 0.5 s, and
    // from level 6 on the interval stays at 0.45 s.
    const int row = G::level - 1;
    if (!G::cell(G::levelz, row, 0).isNull()) {
        maxEnemy = G::cell(G::levelz, row, 0).asInt();
        timerSpawnMax = G::cell(G::levelz, row, 1).asNumber();
    } else {
        maxEnemy = G::level * 4 + 13;
        timerSpawnMax = std::max(3.5 - G::level * 0.6, 0.45);
    }
    curEnemy = maxEnemy;
    // At level 2, a draw in [0, 1] times 0.6, plus 0.62 + 0.3, gives a shape every 0.92 to 1.52 s;
    // the random part stops growing at 4.1 from level 14.
    timeBack = GxG::random() * std::min(G::level * 0.3, 4.1) + 0.62 + G::level * 0.15;

    // Members are drawn in the order they are added, later ones over earlier: the shapes, player,
    // enemies, bonuses and bullets lie under the hearts texts and the gibs.
    backManager = std::make_shared<BackManager>();
    add(backManager);
    GxG::mouse->show();

    player = Player::create();
    player->x = G::width * 0.5;
    player->y = G::height * 0.5;
    add(player);

    enemyGroup = std::make_shared<GxGroup>();
    add(enemyGroup);
    bonusGroup = std::make_shared<GxGroup>();
    add(bonusGroup);

    WeaponManager::init();
    G::bulletManager = std::make_shared<BulletManager>();
    add(G::bulletManager);
    add(std::make_shared<GxGroup>());

    hudUp = std::make_shared<GxText>(0, 0, G::width);
    hudUp2 = std::make_shared<GxText>(0, 0, G::width);
    setHudHeart();
    hudUp->setFormat("assets/4b.TTF", 28, static_cast<int>(0xFF000000u), "center");
    hudUp2->setFormat("assets/4b.TTF", 28, static_cast<int>(0xFFFFFFFFu), "center");
    for (const auto& text : {hudUp, hudUp2}) {
        // The texts span the whole width from x 0 with their origin at its middle, so scaling and
        // the 5° tilt pivot on the screen's centre line.
        text->origin->x = G::width * 0.5;
        text->x = 0;
        text->y = 30;
        text->angle = 5;
    }
    add(hudUp2);  // the black front text is drawn over its white echo
    add(hudUp);

    // The front's chains start at once and the echo's start 0.13 s later through startBis, so the
    // two texts move out of step.
    _front = std::make_shared<Wobble>(hudUp);
    _echo = std::make_shared<Wobble>(hudUp2, hudUp);
    scaleTweenText1();
    angleTweenText1();
    tweenText1();
    auto self = weakSelf();
    motion::TweenKit::timer(0.13)->onComplete([self] {
        if (auto state = self.lock()) state->startBis();
    });

    scanline = ScreenOverlays::addScanlines(*this);
    GxG::mouse->show(Embed::CURSOR, 2);
    motion::TweenKit::timer(5.5)->onComplete([self] {
        if (auto state = self.lock()) state->startYo();
    });

    emitter = std::make_shared<GxEmitter>(0, 0, 16);
    emitter->setXSpeed(-200, 200);
    emitter->setYSpeed(-200, 200);
    emitter->makeParticles(Embed::GIBS, 16);
    add(emitter);
    G::emitGibs = emitter;

    GxG::destroySounds(true);
    GxG::playMusic("assets/pavlu.mp3", 1);
    if (GxG::music) GxG::music->survive = false;

    shad = ScreenOverlays::addVignette(*this);
}

void PlayState::update() {
    GxState::update();

    // The platform clock counts milliseconds, so the level's timers follow wall time, not the
    // engine's elapsed time; 16 ms between updates adds 0.016 to each timer.
    const int now = native::Lib::getTimer();
    delta = (now - previousTimer) / 1000.0;
    timerBack += delta;
    timerSpawn += delta;
    timerSpawn2 += delta;
    previousTimer = now;

    // Every gib takes one of the first three palette colours by frame: frame 7 uses entry 7 % 3 =
    // 1.
    const int gibColor = G::paletteColor(timer % 3);
    for (const GxBasicPtr& member : emitter->members)
        if (auto gib = std::dynamic_pointer_cast<GxSprite>(member)) gib->set_color(gibColor);

    tick();

    timer += 1;
    ScreenOverlays::drift(*scanline);

    // changing makes this run only once; changeState is left to a 3 s timer while the music fades
    // over 1.5 s.
    if (maxEnemy <= 0 && !changing) {
        changing = true;
        if (GxG::music) GxG::music->fadeOut(1.5);
        auto self = weakSelf();
        motion::TweenKit::timer(3)->onComplete([self] {
            if (auto state = self.lock()) state->changeState();
        });
    }
}

void PlayState::destroy() {
    // Each ref is let go only while it still holds this level, so a level that has already
    // replaced it keeps its own.
    if (ref.get() == this) ref.reset();
    if (Level::ref.get() == static_cast<Level*>(this)) Level::ref.reset();
    GxState::destroy();
}

void PlayState::tick() {
    // timerBack restarts at 0 instead of keeping its overshoot, so shapes come at least timeBack
    // seconds apart.
    if (timeBack <= timerBack) {
        timerBack = 0;
        backManager->fire();
    }

    // The first enemy spawns as soon as spawning starts, because both counts begin equal. Each
    // later one waits for the interval unless every spawned enemy is dead: with 17 in all, one
    // spawned and killed leaves both counts at 16, so the next one spawns at once.
    if (started && curEnemy > 0 && (timerSpawn >= timerSpawnMax || curEnemy == maxEnemy)) {
        timerSpawn = 0;
        curEnemy -= 1;
        // Column 3 is checked before column 2. With 20 and 50 there, r = 10 gives kind 2, r = 30
        // gives kind 1 and r = 70 gives kind 0; a column that is not a number never matches.
        const int r = rt::toInt(GxG::random() * 100);
        // Levels beyond the table have no row: no thresholds (every spawn is kind 0) and a "null" trace.
        const int row = G::level - 1;
        const rt::Dynamic kind1 = G::cell(G::levelz, row, 2);
        const rt::Dynamic kind2 = G::cell(G::levelz, row, 3);
        RT_TRACE("G.lvz = " + kind1.toString());
        int kind = 0;
        if (kind2.isNumber() && r < kind2.asNumber())
            kind = 2;
        else if (kind1.isNumber() && r < kind1.asNumber())
            kind = 1;
        spawnEnemy(kind);
    }

    // A bonus comes every 19 s while enemies are left to spawn; curBonus counts the bonuses
    // spawned, and none spawns once it reaches 2.
    if (timerSpawn2 >= 19 && curEnemy > 0 && started && curBonus < 2) {
        timerSpawn2 = 0;
        spawnBonus();
    }
}

void PlayState::spawnEnemy(int kind) {
    const EnemyPtr enemy = Enemy::create(kind);
    const double y = GxG::random() * G::height;  // the height is drawn first
    const double x = GxG::random() * G::width;
    enemy->placeAt(x, y);
    enemyGroup->add(enemy);
}

void PlayState::spawnBonus() {
    const BonusPtr bonus = Bonus::create();
    bonusGroup->add(bonus);
    curBonus += 1;
    const double y = GxG::random() * G::height;  // the height is drawn first
    const double x = GxG::random() * G::width;
    bonus->placeAt(x, y);
}

GxSpritePtr PlayState::get_player() const { return player; }

void PlayState::killHud(const GxBasicPtr& object) {
    if (object) object->kill();
}

// Tweens are paused and sounds destroyed before the switch, and G::level is raised before the
// MessState is made.
void PlayState::changeState() {
    motion::TweenKit::pauseAll();
    GxG::destroySounds(true);
    G::level += 1;
    GxG::switchState(std::make_shared<MessState>());
}

// With G::pv = 3, both texts read " <3 <3 <3"; at 0 or below, they are empty.
void PlayState::setHudHeart() {
    std::string hearts;
    for (int i = 0; i < G::pv; ++i) hearts += " <3";
    hudUp->set_text(hearts);
    hudUp2->set_text(hearts);
}

void PlayState::startYo() { started = true; }

void PlayState::startBis() {
    scaleTweenText1bis();
    angleTweenText1bis();
    tweenText1bis();
}

// Each step forwards to one Wobble: the …bis names move the echo and the others move the front.
// The names ending in 1 start each chain in create and startBis.
void PlayState::tweenText2bis() { _echo->bobUp(); }
void PlayState::tweenText1bis() { _echo->bobDown(); }
void PlayState::angleTweenText2bis() { _echo->rockLeft(); }
void PlayState::angleTweenText1bis() { _echo->rockRight(); }
void PlayState::scaleTweenText2bis() { _echo->grow(); }
void PlayState::scaleTweenText1bis() { _echo->shrink(); }
void PlayState::tweenText2() { _front->bobUp(); }
void PlayState::tweenText1() { _front->bobDown(); }
void PlayState::angleTweenText2() { _front->rockLeft(); }
void PlayState::angleTweenText1() { _front->rockRight(); }
void PlayState::scaleTweenText2() { _front->grow(); }
void PlayState::scaleTweenText1() { _front->shrink(); }
