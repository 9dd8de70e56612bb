#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/GxAssets.h"
#include "engine/GxG.h"
#include "engine/GxGroup.h"
#include "engine/GxState.h"
#include "game/G.h"
#include "game/LogoState.h"
#include "game/Main.h"
#include "game/MenuState.h"
#include "game/MessState.h"
#include "game/PlayState.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "platform/events/MouseEvent.h"
#include "platform/motion/TweenKit.h"
#include "platform/system/Warnings.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace {

// The whole program headless on the virtual clock, played by script through the platform's input events: the
// screens it passes through are recorded, with every trace line and platform warning.
class WholeGame : public ::testing::Test {
protected:
    void SetUp() override {
        native::Headless::create(640, 480, 60);
        native::Headless::setFramePeriod(17);
        native::Headless::setAssetRoot(QUILBO_SOURCE_DIR);
        _oldWarnings = native::Warnings::setSink([this](const std::string& m) { warnings.push_back(m); });
        Main::main();
        stage = native::Lib::get_stage();
    }
    void TearDown() override {
        native::Warnings::setSink(_oldWarnings);
        PlayState::ref.reset();
        G::emitGibs.reset();
        G::isMenu = false;
        motion::TweenKit::reset();
        GxG::destroySounds(true);
        native::Lib::reset();
        GxAssets::defaultFont = "assets/data/smallfont.ttf";
        G::reset();
        G::level = 0;
        G::timerFire = 0;
        G::width = 640;
        G::height = 480;
    }

    // One frame; a screen not seen in the frame before is appended to `screens`.
    void frame() {
        native::Headless::runFrames(1);
        const std::shared_ptr<GxState> state = GxG::get_state();
        if (state && state != _last) {
            _last = state;
            screens.push_back(rt::Type::getClassName(state->classInfo()));
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    template <class State>
    std::shared_ptr<State> current() const {
        return std::dynamic_pointer_cast<State>(GxG::get_state());
    }
    void click(double x, double y) {
        native::Headless::inject(stage, std::make_shared<native::MouseEvent>(native::MouseEvent::MOUSE_DOWN, true,
                                                                             false, x, y));
        native::Headless::inject(stage,
                                 std::make_shared<native::MouseEvent>(native::MouseEvent::MOUSE_UP, true, false, x, y));
    }
    // Clicks through the talk screen, one click a second as a reader would, until the level starts.
    void readTheKing() {
        for (int i = 0; i < 40 && current<MessState>(); ++i) {
            frames(60);
            click(320, 300);
        }
        frames(2);
    }

    std::shared_ptr<native::Stage> stage;
    std::vector<std::string> screens;
    std::vector<std::string> warnings;

private:
    native::Warnings::Sink _oldWarnings;
    std::shared_ptr<GxState> _last;
};

TEST_F(WholeGame, FromTheLogoThroughTheMenuAndTheKingIntoTheFirstLevel) {
    rt::TraceCapture traces;
    frames(1);
    ASSERT_NE(current<LogoState>(), nullptr);
    click(320, 240);  // the logo reads no input
    frames(static_cast<int>(7.1 * 1000 / 17) + 1);
    ASSERT_NE(current<MenuState>(), nullptr);
    frames(60);
    click(320, 240);
    frames(2);
    ASSERT_NE(current<MessState>(), nullptr);
    EXPECT_EQ(current<MessState>()->index, 0);  // the introduction
    readTheKing();
    auto level = current<PlayState>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(G::level, 1);
    EXPECT_TRUE(G::started);
    frames(static_cast<int>(8.0 * 1000 / 17));  // spawning starts after 5.5 s
    EXPECT_GT(level->enemyGroup->countLiving(), 0);

    const std::vector<std::string> expected = {"game.LogoState", "game.MenuState", "game.MessState",
                                               "game.PlayState"};
    EXPECT_EQ(screens, expected);
    for (const std::string& line : traces.lines()) {
        EXPECT_EQ(line.find("rror"), std::string::npos) << line;
        EXPECT_EQ(line.find("arning"), std::string::npos) << line;
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

}  // namespace
