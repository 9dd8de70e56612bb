/*
 * Checks how the game fits its 640 x 480 design onto the stage and how the document class starts
 * it. ProjectClass::fit is tested as a pure function over a table of stage sizes. The startup test
 * then builds a headless stage, runs Main::main, and reads back the sizes, frame timing and first
 * state it leaves in the G and GxG globals, putting the shared globals back at the end.
 */
#include <gtest/gtest.h>
#include <string>

#include "engine/GxAssets.h"
#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "game/G.h"
#include "game/LogoState.h"
#include "game/Main.h"
#include "game/ProjectClass.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"

namespace {

struct FitCase {
    int stageWidth;
    int stageHeight;
    double zoom;
    int width;
    int height;
};

class ProjectClassFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ProjectClassFit, CoversTheStageOnThe640By480Base) {
    const FitCase& c = GetParam();
    const ProjectClass::Fit fit = ProjectClass::fit(c.stageWidth, c.stageHeight, 640, 480);
    EXPECT_DOUBLE_EQ(fit.zoom, c.zoom);
    EXPECT_EQ(fit.width, c.width);
    EXPECT_EQ(fit.height, c.height);
}

// The zoom is the smaller of the two stage-to-base ratios, and the base grows along the other
// axis: 1920x1080 gives min(3, 2.25) = 2.25 and a width of 1920 / 2.25 = 853.3, expected as 854;
// 1280x1024 gives min(2, 2.13) = 2 and a height of 1024 / 2 = 512.
INSTANTIATE_TEST_SUITE_P(Table, ProjectClassFit,
                         ::testing::Values(FitCase{1920, 1080, 2.25, 854, 480}, FitCase{1280, 1024, 2, 640, 512},
                                           FitCase{640, 480, 1, 640, 480}, FitCase{800, 600, 1.25, 640, 480}),
                         [](const ::testing::TestParamInfo<FitCase>& info) {
                             return std::to_string(info.param.stageWidth) + "x" + std::to_string(info.param.stageHeight);
                         });

// The document class on a headless 1920x1080 stage: Main on the root clip, the game object under it, sized to the
// stage and running the logo screen.
TEST(Startup, MainStartsTheGameSizedToTheStage) {
    native::Headless::create(1920, 1080, 60);
    native::Headless::setFramePeriod(17);
    G::width = 640;
    G::height = 480;
    Main::main();

    EXPECT_EQ(GxAssets::defaultFont, "assets/4b.TTF");
    EXPECT_DOUBLE_EQ(G::ratio, 2.25);
    EXPECT_EQ(G::width, 854);
    EXPECT_EQ(G::height, 480);
    ASSERT_NE(GxG::_game, nullptr);
    EXPECT_EQ(GxG::width, 854);
    EXPECT_EQ(GxG::height, 480);
    EXPECT_EQ(GxG::_game->_step, 16);
    EXPECT_EQ(GxG::_game->_maxAccumulation, 32);
    EXPECT_NE(std::dynamic_pointer_cast<LogoState>(GxG::get_state()), nullptr);
    auto stage = native::Lib::get_stage();
    EXPECT_EQ(stage->scaleMode, native::StageScaleMode::NO_SCALE);
    EXPECT_EQ(stage->align, native::StageAlign::TOP_LEFT);

    // Keys other than Escape do nothing; the frame loop runs one step per 17 ms frame.
    stage->dispatchEvent(std::make_shared<native::KeyboardEvent>(native::KeyboardEvent::KEY_UP, true, false, 0, 65));
    EXPECT_EQ(native::Headless::runFrames(3), 3);
    EXPECT_EQ(GxG::_game->_accumulator, 16);

    // Puts back the platform, the default font and the base size this test changed, so later tests
    // start from the values they expect.
    native::Lib::reset();
    GxAssets::defaultFont = "assets/data/smallfont.ttf";
    G::width = 640;
    G::height = 480;
}

}  // namespace
