#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "engine/GxObject.h"
#include "engine/system/GxDebugger.h"
#include "engine/system/debug/Log.h"
#include "engine/system/debug/VCR.h"
#include "engine/system/input/GxKeyboard.h"
#include "engine/system/input/GxMouse.h"
#include "engine/system/replay/GxReplay.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/events/KeyboardEvent.h"
#include "runtime/ClassInfo.h"

// A small game whose play depends on the keys, the pointer and the engine's random numbers: three objects pushed
// by A and D, drawn to the pointer while the button is held, and jittered randomly.
class ReplayedState : public GxState {
public:
    inline static std::function<void(ReplayedState&)> onUpdate;
    std::vector<std::shared_ptr<GxObject>> movers;

    void create() override {
        GxG::mouse->show();
        for (int i = 0; i < 3; ++i) {
            auto mover = std::make_shared<GxObject>(100.0 * i, 50.0 * i, 8, 8);
            movers.push_back(mover);
            add(mover);
        }
    }
    void update() override {
        for (const auto& mover : movers) {
            if (GxG::keys->A) mover->velocity->x -= 5;
            if (GxG::keys->D) mover->velocity->x += 5;
            if (GxG::keys->justPressed("W")) mover->velocity->y -= 40;
            if (GxG::mouse->pressed()) {
                mover->velocity->x += (GxG::mouse->x - mover->x) * 0.1;
                mover->velocity->y += (GxG::mouse->y - mover->y) * 0.1;
            }
            mover->velocity->y += (GxG::random() - 0.5) * 20;
        }
        GxState::update();
        if (onUpdate) onUpdate(*this);
    }
};
RT_CLASS(ReplayedState, GxState, "tests.ReplayedState") {}

namespace {

// A request field of the game object, read by name.
rt::Dynamic priv(const std::shared_ptr<GxGame>& game, const char* name) {
    return rt::Reflect::field(rt::Dynamic(game), name);
}

class GxGameReplayTest : public enginetest::HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        ReplayedState::onUpdate = nullptr;
        TracedState::onUpdate = [this](TracedState&) { onStep(); };
        frames(1);
    }
    void TearDown() override {
        ReplayedState::onUpdate = nullptr;
        HeadlessGame::TearDown();
    }

    // Called from inside every step of the running traced state.
    std::function<void()> eachStep = [] {};
    void onStep() { eachStep(); }

    void key(bool down, int code) {
        native::Headless::inject(stage, std::make_shared<native::KeyboardEvent>(
                                            down ? native::KeyboardEvent::KEY_DOWN : native::KeyboardEvent::KEY_UP,
                                            true, false, 0, code));
    }
    std::vector<std::string> logLines() { return game->_debugger->log->_lines; }
};

// Steps of a replay with frames at steps 3 and 5: input only there, all up elsewhere, and the replay ends in step 6.
TEST_F(GxGameReplayTest, PlaybackFeedsStoredStepsAndAllUpBetween) {
    std::vector<std::string> seen;
    eachStep = [&] {
        seen.push_back(std::string(GxG::keys->A ? "A" : "-") + (GxG::mouse->pressed() ? "B" : "-") +
                       (game->_replaying ? "" : " stopped"));
    };
    bool called = false;
    GxG::loadReplay("0.5\n3k65:1m10,20,1,0\n5k65:-1m\n", nullptr, std::nullopt, 0, [&] { called = true; });
    frames(7);
    EXPECT_EQ(seen, (std::vector<std::string>{"--", "--", "--", "AB", "--", "--", "-- stopped"}));
    EXPECT_TRUE(called);
    EXPECT_TRUE(game->_replay->finished);
    EXPECT_EQ(game->_debugger->vcr->_runtime, 7 * game->_step);
}

TEST_F(GxGameReplayTest, PlaybackSetsTheSeedFromTheText) {
    double seedInFirstStep = 0;
    eachStep = [&] {
        if (seedInFirstStep == 0) seedInFirstStep = GxG::globalSeed;
    };
    GxG::loadReplay("0.25\n0k65:1m\n");
    frames(1);
    EXPECT_EQ(seedInFirstStep, 0.25);
}

TEST_F(GxGameReplayTest, KeyCodesNamingNoKeyAreSkippedOnPlayback) {
    std::vector<bool> a;
    eachStep = [&] { a.push_back(GxG::keys->A); };
    GxG::loadReplay("0.5\n0k300:1,-5:2,255:1,7:1,65:1m\n");
    frames(2);
    EXPECT_EQ(a, (std::vector<bool>{true, false}));
}

TEST_F(GxGameReplayTest, ARefusedTextChangesNothing) {
    game->_debugger->log->clear();
    auto state = game->_state;
    GxG::loadReplay("oops\n0k65:1m\n", nullptr, std::vector<std::string>{"ESCAPE"}, 2);
    EXPECT_FALSE(priv(game, "_requestedReset").asBool());
    EXPECT_FALSE(priv(game, "_replayRequested").asBool());
    EXPECT_EQ(priv(game, "_replayTimer").asInt(), 0);
    EXPECT_FALSE(game->_replayCancelKeys);
    frames(1);
    EXPECT_EQ(game->_state, state);
    EXPECT_FALSE(game->_replaying);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("refused"), std::string::npos);
}

TEST_F(GxGameReplayTest, ANumberOutsideTheIntRangeIsNamedInTheLog) {
    game->_debugger->log->clear();
    GxG::loadReplay("0.5\n1k65:1m\n99999999999k65:1m\n");
    EXPECT_FALSE(priv(game, "_replayRequested").asBool());
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_EQ(logLines()[0], "GX: replay refused: line 3: the step 99999999999 is outside the integer range.");
}

TEST_F(GxGameReplayTest, NonAscendingStepsAreDroppedWithALogLineAndPlaybackEnds) {
    game->_debugger->log->clear();
    GxG::loadReplay("0.5\n2k65:1m\n1k65:1m\n2k66:1m\n-3k65:1m\nxyz!\n");
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find(" 4 "), std::string::npos) << logLines()[0];
    frames(4);
    EXPECT_FALSE(game->_replaying);
}

// The time-out and cancel keys given to loadReplay belong to the playback it starts, although the reset it requests
// runs in the same step; a reset from anything else clears them.
TEST_F(GxGameReplayTest, LoadReplayKeepsItsTimeoutAndCancelKeysThroughItsReset) {
    GxG::loadReplay("0.5\n100k65:1m\n", nullptr, std::vector<std::string>{"ESCAPE"}, 0.1);
    frames(1);
    ASSERT_TRUE(game->_replaying);
    ASSERT_TRUE(game->_replayCancelKeys);
    EXPECT_EQ(*game->_replayCancelKeys, std::vector<std::string>{"ESCAPE"});
    EXPECT_EQ(priv(game, "_replayTimer").asInt(), 100 - game->_step);
    frames(6);  // 100 ms at 16 ms a step
    EXPECT_FALSE(game->_replaying);

    GxG::loadReplay("0.5\n100k65:1m\n", nullptr, std::vector<std::string>{"ESCAPE"}, 5);
    frames(1);
    GxG::resetGame();
    frames(1);
    EXPECT_FALSE(game->_replayCancelKeys);
    EXPECT_EQ(priv(game, "_replayTimer").asInt(), 0);
}

TEST_F(GxGameReplayTest, ReloadReplayPlaysAgainOnlyWhenFramesAreHeld) {
    GxG::reloadReplay();
    frames(1);
    EXPECT_FALSE(game->_replaying);
    GxG::loadReplay("0.5\n3k65:1m\n");
    frames(6);
    ASSERT_FALSE(game->_replaying);
    GxG::reloadReplay();
    frames(1);
    EXPECT_TRUE(game->_replaying);
    EXPECT_EQ(game->_replay->frame, 1);
}

// While a replay records or plays, the timer the game reads counts the steps from 0 at the step it began, however
// the frames fall in real time; afterwards it follows the platform's clock again from where it stood.
TEST_F(GxGameReplayTest, TheTimerCountsStepsWhileAReplayRecordsOrPlays) {
    std::vector<int> times;
    ReplayedState::onUpdate = [&](ReplayedState&) { times.push_back(native::Lib::getTimer()); };
    GxG::switchState(std::make_shared<ReplayedState>());
    frames(30);
    times.clear();
    GxG::recordReplay(false);
    for (int i = 0; i < 20; ++i) {
        key(i % 2 == 0, 65);  // input in every step, so playback runs to the last one
        frames(1);
    }
    ASSERT_TRUE(GxG::stopRecording());
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i) expected.push_back(i * game->_step);
    EXPECT_EQ(times, expected);

    for (int period : {10, 40, 17}) {
        times.clear();
        native::Headless::setFramePeriod(period);
        GxG::reloadReplay(false);
        for (int i = 0; i < 100 && (times.empty() || game->_replaying); ++i) frames(1);
        ASSERT_FALSE(game->_replaying) << period;
        times.pop_back();  // the step in which the playback ended, after its last frame
        EXPECT_EQ(times, expected) << period;
    }
    const int stood = native::Lib::getTimer();
    EXPECT_EQ(stood, 20 * game->_step);
    frames(3);
    EXPECT_EQ(native::Lib::getTimer(), stood + 3 * 17);
}

struct Sample {
    std::vector<double> positions;
    double seed;
    bool operator==(const Sample&) const = default;
};

// A recorded session of 300 steps with random input replays from its text with the same positions and seed at
// every step.
TEST_F(GxGameReplayTest, ARecordedSessionReplaysBitExactlyFromItsText) {
    std::vector<Sample>* trace = nullptr;
    ReplayedState::onUpdate = [&](ReplayedState& s) {
        Sample sample{{}, GxG::globalSeed};
        for (const auto& m : s.movers) {
            sample.positions.push_back(m->x);
            sample.positions.push_back(m->y);
        }
        if (trace) trace->push_back(sample);
    };
    GxG::switchState(std::make_shared<ReplayedState>());
    frames(1);

    std::vector<Sample> recorded;
    trace = &recorded;
    GxG::recordReplay(false);
    moveTo(320, 240);  // the first stored step places the pointer
    std::mt19937 input(42);
    const int codes[] = {65, 68, 87};
    bool down[3] = {false, false, false};
    bool button = false;
    for (int step = 0; step < 300; ++step) {
        const int roll = static_cast<int>(input() % 10);
        if (roll < 3) {
            const int k = static_cast<int>(input() % 3);
            down[k] = !down[k];
            key(down[k], codes[k]);
        } else if (roll < 6) {
            moveTo(static_cast<int>(input() % 640), static_cast<int>(input() % 480));
        } else if (roll == 6) {
            button = !button;
            HeadlessGame::button(button, static_cast<int>(input() % 640), static_cast<int>(input() % 480));
        }
        if (step == 299 && !down[0]) key(true, 65);  // the last step holds input, so playback runs to it
        frames(1);
    }
    ASSERT_EQ(recorded.size(), 300u);
    const std::optional<std::string> text = GxG::stopRecording();
    ASSERT_TRUE(text);

    std::vector<Sample> replayed;
    trace = &replayed;
    GxG::loadReplay(*text, std::make_shared<ReplayedState>());
    frames(300);
    EXPECT_TRUE(game->_replaying);
    ASSERT_EQ(replayed.size(), 300u);
    for (std::size_t i = 0; i < recorded.size(); ++i) ASSERT_EQ(replayed[i], recorded[i]) << "step " << i;
    frames(1);
    EXPECT_FALSE(game->_replaying);
}

}  // namespace
