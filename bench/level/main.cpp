// Level benchmark: the real game's level screen at level 13, headless, at its fullest: 45 living enemies (each one
// killed is replaced), both bullet pools in flight (the player fires continuously at the nearest enemy through the
// mouse, and every free bullet of either pool is sent off each frame), gibs, the zooming background, scan lines and
// vignette. After a warm-up, 600 frames are timed one by one (clock, input, tweens, step, draw and composite).
// Prints "level=13 stage=WxH threads=N ms_per_frame=X p99_ms=Y" (X the median) for a 1920 x 1080 stage with the
// default render threads and for a 3840 x 2160 stage with 2, each followed by a line on what the frames held; with
// "WIDTHxHEIGHT THREADS" (0: the default), that one case. With QUILBO_BENCH_DUMP=<folder> set, each case's last frame
// is saved there as level-WxH.png, so that a change to the drawing can be checked to leave every pixel as it was.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/GxAssets.h"
#include "engine/GxEmitter.h"
#include "engine/GxG.h"
#include "engine/GxGroup.h"
#include "engine/GxPoint.h"
#include "game/BulletManager.h"
#include "game/Enemy.h"
#include "game/G.h"
#include "game/Main.h"
#include "game/PlayState.h"
#include "game/Player.h"
#include "game/WeaponManager.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/motion/TweenKit.h"
#include "platform/pixels/RenderThreads.h"
#include "platform/ui/Keyboard.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int LEVEL = 13;
constexpr int ENEMIES = 45;
constexpr int WARM_UP_FRAMES = 300;  // 5 s of game time: the pools fill up and background shapes are launched
constexpr int MEASURED_FRAMES = 600;
constexpr int PLAYER_WEAPON = 3;      // the machine gun
constexpr int ENEMY_WEAPON = 2;       // the glock

struct Load {
    double enemies = 0, enemyBullets = 0, playerBullets = 0, gibs = 0;
    int kills = 0;
};

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(std::ceil(p * values.size())) - 1);
    return values[at];
}

int inFlight(const GxTypedGroupPtr& pool) {
    int n = 0;
    for (const GxBasicPtr& bullet : pool->members) n += bullet && bullet->exists ? 1 : 0;
    return n;
}

std::vector<EnemyPtr> livingEnemies(const PlayState& level) {
    std::vector<EnemyPtr> enemies;
    for (const GxBasicPtr& member : level.enemyGroup->members)
        if (auto enemy = std::dynamic_pointer_cast<Enemy>(member); enemy && enemy->exists && enemy->alive)
            enemies.push_back(enemy);
    return enemies;
}

// Drives one level: it keeps the arena full and the player alive, aims and steers the player through input events
// and tops up the bullet pools, once before every frame.
class Script {
public:
    Script(std::shared_ptr<PlayState> level, std::shared_ptr<native::Stage> stage)
        : _level(std::move(level)), _stage(std::move(stage)) {}

    // Before the first frame: spawning has begun, the level's own spawns are done, the arena is full and the mouse
    // button is held.
    void start() {
        _level->startYo();
        _level->curEnemy = 0;
        fillArena();
        const GxPointPtr aim = aimPoint();
        native::Headless::inject(_stage, std::make_shared<native::MouseEvent>(native::MouseEvent::MOUSE_DOWN, true,
                                                                              false, aim->x * G::ratio,
                                                                              aim->y * G::ratio));
    }

    void beforeFrame(int frame) {
        fillArena();
        // The run must not end: no heart is lost for good and the level never runs out of enemies to kill.
        G::pv = 5;
        _level->maxEnemy = ENEMIES * 2;
        aimAndSteer(frame);
        topUpPools(frame);
    }

    void count(Load& load) const {
        load.enemies += static_cast<double>(livingEnemies(*_level).size());
        load.enemyBullets += inFlight(G::bulletManager->bulletEnemy);
        load.playerBullets += inFlight(G::bulletManager->bulletPlayer);
        load.gibs += G::emitGibs->countLiving();
    }
    int spawned() const { return _spawned; }

private:
    // Replaces every killed enemy as the level spawns them (kind 2 below the level's threshold of 42, else kind 0),
    // and lets go of the tweens of the killed ones, which the level would otherwise keep animating until it ends.
    void fillArena() {
        std::vector<EnemyPtr> living = livingEnemies(*_level);
        for (const EnemyPtr& gone : _known)
            if (!gone->alive) {
                motion::TweenKit::stop(gone);
                motion::TweenKit::stop(gone->scale);
            }
        for (auto n = living.size(); n < ENEMIES; ++n) {
            const int kind = GxG::random() * 100 < 42 ? 2 : 0;
            EnemyPtr enemy = Enemy::create(kind);
            const double y = GxG::random() * G::height;
            enemy->placeAt(GxG::random() * G::width, y);
            _level->enemyGroup->add(enemy);
            living.push_back(enemy);
            ++_spawned;
        }
        _known = std::move(living);
    }

    GxPointPtr aimPoint() const {
        const auto& player = *_level->player;
        EnemyPtr nearest;
        double best = 0;
        for (const EnemyPtr& enemy : _known) {
            const double d = std::hypot(enemy->x - player.x, enemy->y - player.y);
            if (!nearest || d < best) nearest = enemy, best = d;
        }
        if (!nearest) return std::make_shared<GxPoint>(G::width * 0.5, G::height * 0.5);
        return std::make_shared<GxPoint>(nearest->x + nearest->width / 2, nearest->y + nearest->height / 2);
    }

    // The pointer on the nearest enemy; the player walks a square, one side a second, with the arrow keys.
    void aimAndSteer(int frame) {
        const GxPointPtr aim = aimPoint();
        const double sx = aim->x * G::ratio, sy = aim->y * G::ratio;
        native::Headless::inject([stage = _stage, sx, sy] { stage->setMousePosition(sx, sy); });
        native::Headless::inject(_stage, std::make_shared<native::MouseEvent>(native::MouseEvent::MOUSE_MOVE, true,
                                                                              false, sx, sy));
        if (frame % 60 != 0) return;
        static constexpr int sides[] = {native::Keyboard::RIGHT, native::Keyboard::DOWN, native::Keyboard::LEFT,
                                        native::Keyboard::UP};
        const int side = (frame / 60) % 4;
        if (frame > 0)
            native::Headless::inject(_stage, std::make_shared<native::KeyboardEvent>(native::KeyboardEvent::KEY_UP,
                                                                                     true, false, 0,
                                                                                     sides[(side + 3) % 4]));
        native::Headless::inject(
            _stage, std::make_shared<native::KeyboardEvent>(native::KeyboardEvent::KEY_DOWN, true, false, 0, sides[side]));
    }

    // Every free bullet goes off: the player's in a fan that turns a little each frame, the enemies' from enemies
    // in turn at the player.
    void topUpPools(int frame) {
        const auto& manager = G::bulletManager;
        const PlayerPtr& player = _level->player;
        static const rt::ClassInfo* gun = rt::Type::resolveClass("game.bullets.BulletGun");
        static const rt::ClassInfo* glock = rt::Type::resolveClass("game.bullets.BulletGlock");
        const int freePlayer = 40 - inFlight(manager->bulletPlayer);
        for (int i = 0; i < freePlayer; ++i) {
            const double a = (frame * 7 + i * 360.0 / 40) * std::numbers::pi / 180;
            manager->fireBulletType(player->x, player->y, gun,
                                    std::make_shared<GxPoint>(player->x + std::cos(a) * 100,
                                                              player->y + std::sin(a) * 100),
                                    PLAYER_WEAPON, player);
        }
        const int freeEnemy = 50 - inFlight(manager->bulletEnemy);
        for (int i = 0; i < freeEnemy && !_known.empty(); ++i) {
            const EnemyPtr& enemy = _known[(frame + i) % _known.size()];
            manager->fireBulletType(enemy->x, enemy->y, glock, std::make_shared<GxPoint>(player->x, player->y),
                                    ENEMY_WEAPON, enemy);
        }
    }

    std::shared_ptr<PlayState> _level;
    std::shared_ptr<native::Stage> _stage;
    std::vector<EnemyPtr> _known;
    int _spawned = 0;
};

// The game as the program starts it, on a headless stage of the size; then straight into the level.
std::shared_ptr<PlayState> startLevel(int width, int height) {
    G::width = 640;  // the base size the game fits to the stage
    G::height = 480;
    native::Headless::create(width, height, 60);
    native::Headless::setFramePeriod(17);
    native::Headless::setAssetRoot(QUILBO_SOURCE_DIR);
    Main::main();
    native::Headless::runFrames(1);
    // As the title menu leaves a run, and the talk screen before the level.
    G::init();
    G::reset();
    WeaponManager::init();
    G::timerFire = 19;
    G::level = LEVEL;
    G::started = true;
    GxG::globalSeed = 0.5;
    GxG::switchState(std::make_shared<PlayState>());
    native::Headless::runFrames(1);
    return std::dynamic_pointer_cast<PlayState>(GxG::get_state());
}

void stopGame() {
    PlayState::ref.reset();
    Level::ref.reset();
    G::emitGibs.reset();
    G::bulletManager.reset();
    motion::TweenKit::reset();
    GxG::destroySounds(true);
    native::Lib::reset();
    GxAssets::defaultFont = "assets/data/smallfont.ttf";
}

bool measure(int width, int height, int threads) {
    native::RenderThreads::setCount(threads);
    std::shared_ptr<PlayState> level = startLevel(width, height);
    if (!level) {
        std::fprintf(stderr, "the level did not start\n");
        return false;
    }
    Script script(level, native::Lib::get_stage());
    script.start();
    std::vector<double> ms;
    Load load;
    int spawnedBefore = 0;
    for (int frame = 0; frame < WARM_UP_FRAMES + MEASURED_FRAMES; ++frame) {
        if (frame == WARM_UP_FRAMES) spawnedBefore = script.spawned();
        script.beforeFrame(frame);
        const Clock::time_point start = Clock::now();
        native::Headless::runFrames(1);
        const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (GxG::get_state() != level) {
            std::fprintf(stderr, "the level ended after %d frames\n", frame);
            stopGame();
            return false;
        }
        if (frame < WARM_UP_FRAMES) continue;
        ms.push_back(took);
        script.count(load);
    }
    if (const char* folder = std::getenv("QUILBO_BENCH_DUMP"); folder && *folder) {
        const std::string path =
            std::string(folder) + "/level-" + std::to_string(width) + "x" + std::to_string(height) + ".png";
        if (!native::Headless::saveFrame(path)) std::fprintf(stderr, "could not save %s\n", path.c_str());
    }
    std::printf("level=%d stage=%dx%d threads=%d ms_per_frame=%.2f p99_ms=%.2f\n", LEVEL, width, height,
                native::RenderThreads::count(), percentile(ms, 0.5), percentile(ms, 0.99));
    const double n = MEASURED_FRAMES;
    std::printf("  per frame: enemies=%.1f enemy_bullets=%.1f/50 player_bullets=%.1f/40 gibs=%.1f; "
                "kills_per_s=%.1f; game size %dx%d at zoom %.2f\n",
                load.enemies / n, load.enemyBullets / n, load.playerBullets / n, load.gibs / n,
                (script.spawned() - spawnedBefore) / (n * native::Headless::framePeriod() / 1000), G::width, G::height,
                G::ratio);
    std::fflush(stdout);
    stopGame();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The game's trace lines (one per shot) go nowhere: standard output carries the figures.
    rt::Trace::setSink([](const std::string&) {});
    int width = 0, height = 0, threads = 0;
    if (argc == 3 && std::sscanf(argv[1], "%dx%d", &width, &height) == 2 && std::sscanf(argv[2], "%d", &threads) == 1 &&
        width > 0 && height > 0 && threads >= 0)
        return measure(width, height, threads) ? 0 : 1;
    if (argc != 1) {
        std::fprintf(stderr, "usage: %s [WIDTHxHEIGHT THREADS]  (0 threads: the default)\n", argv[0]);
        return 2;
    }
    const bool ok = measure(1920, 1080, 0) && measure(3840, 2160, 2);
    return ok ? 0 : 1;
}
