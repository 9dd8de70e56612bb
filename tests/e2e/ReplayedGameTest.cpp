#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/WholeGameRun.h"
#include "engine/GxGame.h"
#include "engine/GxObject.h"
#include "engine/GxText.h"
#include "engine/system/replay/GxReplay.h"
#include "game/BulletManager.h"
#include "game/LogoState.h"
#include "game/MenuState.h"
#include "game/Player.h"
#include "runtime/Random.h"
#include "runtime/Trace.h"

namespace {

// What a replay must reproduce, taken after every step: the screen, the player, every enemy and bullet in flight,
// the score and the engine's random seed.
struct Snapshot {
    std::string state;
    std::vector<double> player;  // x, y
    int hearts = 0;
    int score = 0;
    double seed = 0;
    std::vector<double> enemies;  // x, y of each, in group order
    std::vector<double> bullets;  // x, y of each in flight, the player's then the enemies'
    bool operator==(const Snapshot&) const = default;

    std::string describe() const {
        std::ostringstream out;
        out.precision(17);
        out << state << " score " << score << " hearts " << hearts << " seed " << seed << " player";
        for (double v : player) out << ' ' << v;
        out << " enemies";
        for (double v : enemies) out << ' ' << v;
        out << " bullets";
        for (double v : bullets) out << ' ' << v;
        return out.str();
    }
};

void addPositions(const GxTypedGroupPtr& group, std::vector<double>& out) {
    if (!group) return;
    for (const GxBasicPtr& member : group->members) {
        auto object = std::dynamic_pointer_cast<GxObject>(member);
        if (!object || !object->exists) continue;
        out.push_back(object->x);
        out.push_back(object->y);
    }
}

Snapshot snapshot() {
    Snapshot s;
    s.state = rt::Type::getClassName(GxG::get_state()->classInfo());
    s.hearts = G::pv;
    s.score = G::score;
    s.seed = GxG::globalSeed;
    if (auto level = std::dynamic_pointer_cast<PlayState>(GxG::get_state())) {
        s.player = {level->player->x, level->player->y};
        addPositions(level->enemyGroup, s.enemies);
        if (G::bulletManager) {
            addPositions(G::bulletManager->bulletPlayer, s.bullets);
            addPositions(G::bulletManager->bulletEnemy, s.bullets);
        }
    }
    return s;
}

// The real game recorded from the toolbar's default (the whole game restarts), then played back from its text at
// several frame timings, one playback straight after the other: every step must come out the same.
class ReplayedGame : public fixtures::WholeGameRun {
protected:
    void SetUp() override {
        WholeGameRun::SetUp();
        native::Headless::setCompositing(false);  // nothing here reads pixels
    }
    GxGame& game() const { return *GxG::_game; }

    // One frame; when a step of the replay ran in it, the game as that step left it.
    std::optional<Snapshot> frameOfReplay() {
        const int before = game()._replay->frame;
        frame();
        if (game()._replay->frame == before) return std::nullopt;
        return snapshot();
    }

    // A player pressing random keys of W, A, S and D, moving the pointer at random and holding the button.
    void playAtRandom(std::mt19937& input) {
        const int keys[] = {'W', 'A', 'S', 'D'};  // the key codes of letters are their capitals
        const int roll = static_cast<int>(input() % 8);
        if (roll < 2) {
            const int k = static_cast<int>(input() % 4);
            _down[k] = !_down[k];
            key(_down[k] ? native::KeyboardEvent::KEY_DOWN : native::KeyboardEvent::KEY_UP, keys[k]);
        } else if (roll < 5) {
            pointAt(static_cast<double>(input() % 640), static_cast<double>(input() % 480));
        }
        if (!_firing) {
            _firing = true;
            mouse(native::MouseEvent::MOUSE_DOWN, 320, 240);
        }
    }

    // Plays the text back with frames of the lengths `period` gives, comparing every step with the recording.
    void playBack(const std::string& text, const std::vector<Snapshot>& recorded, const std::function<int()>& period,
                  const std::string& name) {
        GxG::loadReplay(text);
        std::size_t steps = 0;
        for (int i = 0; i < 10 * static_cast<int>(recorded.size()) && (steps == 0 || game()._replaying); ++i) {
            native::Headless::setFramePeriod(period());
            const std::optional<Snapshot> now = frameOfReplay();
            if (!now) continue;
            ASSERT_LT(steps, recorded.size()) << name;
            ASSERT_EQ(now->describe(), recorded[steps].describe()) << name << ": step " << steps;
            ++steps;
        }
        EXPECT_FALSE(game()._replaying) << name;
        EXPECT_EQ(steps, recorded.size()) << name;
        native::Headless::setFramePeriod(17);
    }

private:
    bool _down[4] = {false, false, false, false};
    bool _firing = false;
};

TEST_F(ReplayedGame, ARecordedGamePlaysBackTheSameAtAnyFrameTiming) {
    rt::TraceCapture traces;  // the level traces every spawn and shot
    frame();
    GxG::switchState(std::make_shared<PlayState>());
    frames(120);
    ASSERT_NE(current<PlayState>(), nullptr);

    // Recording from the level: the whole game restarts, and is played through to the first level again. The
    // reset draws the recording's seed from the runtime's source, seeded here so that the run is the same each time.
    std::vector<Snapshot> recorded;
    rt::Random::seed(2026);
    GxG::recordReplay(true);
    const std::optional<Snapshot> first = frameOfReplay();
    ASSERT_TRUE(first);
    ASSERT_TRUE(game()._recording);
    ASSERT_NE(current<LogoState>(), nullptr);
    recorded.push_back(*first);
    const auto record = [&] {
        if (std::optional<Snapshot> s = frameOfReplay()) recorded.push_back(*s);
    };
    while (!current<MenuState>()) record();
    for (int i = 0; i < 60; ++i) record();
    click(320, 240);
    while (!current<PlayState>() && recorded.size() < 3000) {  // a click finishes the king's line or starts the next
        for (int i = 0; i < 20; ++i) record();
        click(320, 300);
    }
    ASSERT_NE(current<PlayState>(), nullptr);
    std::mt19937 input(2026);
    for (int step = 0; step < 1200; ++step) {
        playAtRandom(input);
        record();
    }
    EXPECT_GT(G::score, 0) << "the recording should see enemies killed";
    const std::optional<std::string> text = GxG::stopRecording();
    ASSERT_TRUE(text);
    mouse(native::MouseEvent::MOUSE_UP, 320, 240);
    frames(2);

    std::mt19937 timing(7);
    const std::pair<const char*, std::function<int()>> runs[] = {
        {"17 ms frames", [] { return 17; }},
        {"10 ms frames", [] { return 10; }},
        {"5 to 40 ms frames", [&] { return 5 + static_cast<int>(timing() % 36); }},
    };
    for (const auto& [name, period] : runs) {
        playBack(*text, recorded, period, name);
        if (HasFatalFailure()) return;
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// Every reset or switch the engine makes on its own ends the old level's tweens with it: nothing of that level moves
// afterwards, nothing warns, and the level is no longer the one the actors see.
TEST_F(ReplayedGame, EngineResetsAndReplaysLeaveNothingOfTheOldLevelRunning) {
    const std::string text = "0.5\n30k65:1m\n";
    const std::pair<const char*, std::function<void()>> requests[] = {
        {"resetGame", [] { GxG::resetGame(); }},
        {"recordReplay", [] { GxG::recordReplay(true); }},
        {"recordReplay of the state", [] { GxG::recordReplay(false); }},
        {"loadReplay", [&] { GxG::loadReplay(text); }},
        {"loadReplay with a state", [&] { GxG::loadReplay(text, std::make_shared<PlayState>()); }},
        {"reloadReplay", [] { GxG::reloadReplay(true); }},
    };
    frame();
    for (const auto& [name, request] : requests) {
        GxG::switchState(std::make_shared<PlayState>());
        frames(400);  // the hearts wobble, enemies have come
        const std::shared_ptr<PlayState> old = current<PlayState>();
        ASSERT_NE(old, nullptr) << name;
        request();
        frames(2);
        ASSERT_NE(GxG::get_state(), old) << name;
        EXPECT_NE(PlayState::ref, old) << name;
        EXPECT_NE(Level::ref, old) << name;
        const double x = old->hudUp->x, y = old->hudUp->y, angle = old->hudUp->angle;
        frames(60);
        EXPECT_EQ(old->hudUp->x, x) << name;
        EXPECT_EQ(old->hudUp->y, y) << name;
        EXPECT_EQ(old->hudUp->angle, angle) << name;
        if (GxG::stopRecording()) frame();
        GxG::stopReplay();
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
