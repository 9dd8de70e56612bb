/*
 * Tests the headless runtime: stage creation and its frame buffer, and a virtual clock stepped per
 * frame. It also covers the order of work inside a frame, the input queue filled by inject, focus
 * events, exit handling, PNG capture, running with compositing off, resetting by create, and how a
 * store folder for SharedObject is chosen. HeadlessMode saves the sound and tween callbacks of
 * FrameServices before the base set-up and restores them after the base tear-down, since one test
 * replaces both. runFrames returns a count, and the exit tests use it to see how many frames ran
 * to the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/FrameServices.h"
#include "platform/display/Tilesheet.h"
#include "platform/geom/Rectangle.h"
#include "platform/net/SharedObject.h"
#include "support/HeadlessFixture.h"
#include "support/TempFolder.h"

namespace {

using native::Event;
using native::EventPtr;
using native::Headless;
using native::Lib;

class HeadlessMode : public platformtest::HeadlessTest {
protected:
    void SetUp() override {
        _sound = native::FrameServices::sound;
        _tweens = native::FrameServices::tweens;
        HeadlessTest::SetUp();
    }
    // The sound and tween modules set these slots once at start-up; give them back.
    void TearDown() override {
        native::FrameServices::sound = _sound;
        native::FrameServices::tweens = _tweens;
        HeadlessTest::TearDown();
    }

private:
    std::function<void(int)> _sound;
    std::function<void()> _tweens;
};

TEST_F(HeadlessMode, StageHasTheRequestedSizeAndTheRootClip) {
    // create rebuilds the stage with the given size, frame rate and background colour.
    Headless::create(320, 200, 30, 0x102030);
    auto stage = Lib::get_stage();
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->get_stageWidth(), 320);
    EXPECT_EQ(stage->get_stageHeight(), 200);
    EXPECT_DOUBLE_EQ(stage->get_frameRate(), 30);
    // The current root clip sits directly under the stage.
    EXPECT_EQ(Lib::get_current()->get_parent(), stage);
    EXPECT_TRUE(Lib::isHeadless());
    auto frame = Headless::frameBuffer();
    EXPECT_EQ(frame->get_width(), 320);
    // The corner pixel is the background colour made opaque.
    EXPECT_EQ(frame->getPixel32(319, 199), int(0xFF102030));
}

TEST_F(HeadlessMode, VirtualClockAdvancesByThePeriodAtTheStartOfEachFrame) {
    // The clock starts at zero and moves only when frames run.
    EXPECT_EQ(Lib::getTimer(), 0);
    std::vector<int> seen;
    Lib::get_stage()->addEventListener(Event::ENTER_FRAME, [&](const EventPtr&) { seen.push_back(Lib::getTimer()); });
    Headless::runFrames(2);
    Headless::setFramePeriod(5);
    Headless::runFrames(1);
    // Each frame adds the period before ENTER_FRAME: 17, 34, then a 5 ms frame brings 39.
    EXPECT_EQ(seen, (std::vector<int>{17, 34, 39}));
}

TEST_F(HeadlessMode, FrameStepsRunInTheDocumentedOrder) {
    std::string log;
    native::FrameServices::sound = [&](int ms) { log += "sound(" + std::to_string(ms) + ") "; };
    native::FrameServices::tweens = [&] { log += "tweens "; };
    Lib::get_stage()->addEventListener(Event::ENTER_FRAME, [&](const EventPtr&) { log += "enterFrame "; });
    Lib::get_stage()->addEventListener("key", [&](const EventPtr&) { log += "key "; });
    Headless::inject(Lib::get_stage(), std::make_shared<Event>("key"));
    Headless::inject([&] { log += "action "; });
    Headless::runFrames(1);
    // Within one frame the queued event and action run in posting order, then sound with the frame
    // period, then tweens, then ENTER_FRAME.
    EXPECT_EQ(log, "key action sound(17) tweens enterFrame ");
}

TEST_F(HeadlessMode, InjectedEventsWaitForTheNextFrameAndKeepTheirOrder) {
    std::string log;
    auto stage = Lib::get_stage();
    stage->addEventListener("a", [&](const EventPtr&) {
        log += "a";
        Headless::inject(stage, std::make_shared<Event>("c"));  // posted while dispatching: next frame
    });
    stage->addEventListener("b", [&](const EventPtr&) { log += "b"; });
    stage->addEventListener("c", [&](const EventPtr&) { log += "c"; });
    stage->addEventListener(Event::ENTER_FRAME, [&](const EventPtr&) { log += "|"; });
    Headless::inject(stage, std::make_shared<Event>("a"));
    Headless::inject(stage, std::make_shared<Event>("b"));
    EXPECT_EQ(log, "");
    Headless::runFrames(2);
    // a and b run in the first frame before its ENTER_FRAME, and c, posted while a was running,
    // waits for the second.
    EXPECT_EQ(log, "ab|c|");
}

TEST_F(HeadlessMode, FocusGivesActivateAndDeactivate) {
    std::string log;
    Lib::get_stage()->addEventListener(Event::DEACTIVATE, [&](const EventPtr&) { log += "-"; });
    Lib::get_stage()->addEventListener(Event::ACTIVATE, [&](const EventPtr&) { log += "+"; });
    // Focus changes are queued like other input and arrive in order at the next frame.
    Headless::injectFocus(false);
    Headless::injectFocus(true);
    Headless::runFrames(1);
    EXPECT_EQ(log, "-+");
}

TEST_F(HeadlessMode, ExitStopsTheFrames) {
    int frames = 0;
    Lib::get_stage()->addEventListener(Event::ENTER_FRAME, [&](const EventPtr&) {
        if (++frames == 2) Lib::exit();
    });
    EXPECT_EQ(Headless::runFrames(5), 1);  // the second frame ended early
    EXPECT_EQ(frames, 2);
    // After an exit no further frame runs.
    EXPECT_EQ(Headless::runFrames(1), 0);
}

// "exiting" comes once, after the frame that asked to exit, and only when the run ends by an exit: a stage that is
// merely left without frames hears nothing.
TEST_F(HeadlessMode, ExitingIsHeardOnceWhenTheRunEnds) {
    std::string log;
    Lib::get_stage()->addEventListener(Event::ENTER_FRAME, [&](const EventPtr&) { log += "f"; });
    auto listener = std::make_shared<native::Sprite>();
    // This Sprite is never put on the stage, yet it must still hear EXITING.
    listener->addEventListener(Event::EXITING, [&](const EventPtr&) { log += "x"; });
    Headless::runFrames(2);
    EXPECT_EQ(log, "ff");
    Headless::inject([] { Lib::exit(); });
    // The exit comes from the first frame's input, so that frame stops before ENTER_FRAME and no f
    // is added; the second call runs nothing and must not repeat EXITING.
    EXPECT_EQ(Headless::runFrames(3), 0);
    EXPECT_EQ(Headless::runFrames(3), 0);
    EXPECT_EQ(log, "ffx");
}

TEST_F(HeadlessMode, ExitDuringInputDropsTheRestOfTheQueue) {
    std::string log;
    Headless::inject([&] {
        log += "a";
        Lib::exit();
    });
    // b is queued behind a and must never run once a has exited.
    Headless::inject([&] { log += "b"; });
    EXPECT_EQ(Headless::runFrames(1), 0);
    EXPECT_EQ(log, "a");
}

TEST_F(HeadlessMode, CaptureOfASmallSceneAndItsPng) {
    Headless::create(40, 30, 60, 0x000000);
    auto back = std::make_shared<native::Sprite>();
    back->get_graphics()->beginFill(0x3366FF);
    back->get_graphics()->drawRect(0, 0, 20, 30);
    auto front = std::make_shared<native::Sprite>();
    front->get_graphics()->beginFill(0xFFFFFF, 0.5);
    front->get_graphics()->drawRect(10, 10, 20, 10);
    front->get_graphics()->lineStyle(1, 0xFF0000);
    front->get_graphics()->moveTo(0, 25);  // a one-pixel line along y = 25 fills row 25
    front->get_graphics()->lineTo(40, 25);
    Lib::get_current()->addChild(back);
    Lib::get_current()->addChild(front);
    Headless::runFrames(1);
    auto frame = Headless::frameBuffer();
    EXPECT_EQ(frame->getPixel32(5, 5), int(0xFF3366FF));
    EXPECT_EQ(frame->getPixel32(35, 5), int(0xFF000000));
    // Half-alpha white over blue averages each channel with 255.
    platformtest::expectRgbNear(frame->getPixel32(15, 15), (0x33 + 255) / 2.0, (0x66 + 255) / 2.0, 255, "over blue");
    // Over black, each channel is half of 255.
    platformtest::expectRgbNear(frame->getPixel32(25, 15), 127.5, 127.5, 127.5, "over black");
    // x 30 is just past the white rectangle's right edge at 10 + 20.
    EXPECT_EQ(frame->getPixel32(30, 15), int(0xFF000000));
    EXPECT_EQ(frame->getPixel32(39, 25), int(0xFFFF0000));
    EXPECT_EQ(frame->getPixel32(39, 24), int(0xFF000000));

    const fixtures::TempFolder folder;
    const std::string path = folder / "capture.png";
    ASSERT_TRUE(Headless::saveFrame(path));
    auto loaded = native::BitmapData::load(path);
    ASSERT_TRUE(loaded);
    // Loading the saved PNG must give back exactly the pixels read from the frame buffer.
    for (auto [x, y] : {std::pair{5, 5}, {15, 15}, {25, 15}, {39, 25}})
        EXPECT_EQ(loaded->getPixel32(x, y), frame->getPixel32(x, y)) << x << "," << y;
}

// Frames that do not composite still read back the stage as it stands when asked.
TEST_F(HeadlessMode, WithoutCompositingTheFrameIsComposedWhenRead) {
    Headless::create(8, 8, 60, 0x000000);
    // Frames now run without drawing, so reading frameBuffer must compose the scene at that
    // moment.
    Headless::setCompositing(false);
    auto square = std::make_shared<native::Sprite>();
    square->get_graphics()->beginFill(0x3366FF);
    square->get_graphics()->drawRect(0, 0, 4, 4);
    Lib::get_current()->addChild(square);
    Headless::runFrames(2);
    EXPECT_EQ(Headless::frameBuffer()->getPixel32(1, 1), int(0xFF3366FF));
    // Moving the square after the earlier read checks that a read shows the latest state, not an
    // older frame.
    square->x = 4;
    Headless::runFrames(1);
    EXPECT_EQ(Headless::frameBuffer()->getPixel32(1, 1), int(0xFF000000));
    EXPECT_EQ(Headless::frameBuffer()->getPixel32(5, 1), int(0xFF3366FF));
}

TEST_F(HeadlessMode, ResetLeavesNothingBehind) {
    int calls = 0;
    auto survivor = std::make_shared<native::Sprite>();
    survivor->addEventListener(Event::ENTER_FRAME, [&](const EventPtr&) { ++calls; });
    // A listener, a queued action and a custom period all exist before create is called.
    Headless::inject([&] { ++calls; });
    Headless::setFramePeriod(3);
    Headless::create(10, 10);
    Headless::runFrames(1);
    EXPECT_EQ(calls, 0);  // the old listener and the queued action are gone
    // create also brings back the default period, so one frame advances the clock by 17 again.
    EXPECT_EQ(Lib::getTimer(), 17);
    EXPECT_EQ(Lib::get_current()->get_numChildren(), 0);
}

}  // namespace

// Headless runs keep the local store in a folder of their own, never the user's; a folder the caller chose is kept.
TEST(HeadlessStore, UsesATemporaryFolderUnlessOneWasChosen) {
    // An empty name means no folder is chosen, so create must pick a temporary one.
    native::SharedObject::setStoreFolder("");
    native::Headless::create(8, 8);
    const std::string folder = native::SharedObject::storeFolder();
    // rfind at position 0 is a prefix test: the folder must start with the system temp path
    // followed by the store prefix.
    EXPECT_EQ(folder.rfind((std::filesystem::temp_directory_path() / "quilbo-store-").string(), 0), 0u) << folder;
    auto slot = native::SharedObject::getLocal("headless");
    slot->data->set("x", 1);
    // Flushing writes the slot, so the folder must now exist on disk.
    slot->flush();
    EXPECT_TRUE(std::filesystem::exists(folder));

    const fixtures::TempFolder chosenFolder;
    const std::string chosen = chosenFolder.path();
    native::SharedObject::setStoreFolder(chosen);
    native::Headless::create(8, 8);
    EXPECT_EQ(native::SharedObject::storeFolder(), chosen);
    // Clears the choice so that later runs get the temporary default again.
    native::SharedObject::setStoreFolder("");
}
