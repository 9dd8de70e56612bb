#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/GxAssets.h"
#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "engine/GxSound.h"
#include "game/G.h"
#include "game/Main.h"
#include "game/MenuState.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/motion/TweenKit.h"
#include "platform/net/SharedObject.h"
#include "runtime/Json.h"
#include "support/WholeGameRun.h"

namespace {

// The whole program headless: Escape released anywhere but the menu returns to the menu with every sound gone;
// released on the menu it ends the program at once.
class Escape : public fixtures::WholeGameRun {
protected:
    void release(int keyCode) {
        stage->dispatchEvent(
            std::make_shared<native::KeyboardEvent>(native::KeyboardEvent::KEY_UP, true, false, 0, keyCode));
    }
};

TEST_F(Escape, OutsideTheMenuStopsTheSoundsAndShowsTheMenu) {
    ASSERT_EQ(native::Headless::runFrames(2), 2);
    GxG::playMusic("assets/pavlu.mp3");
    ASSERT_NE(GxG::music, nullptr);
    release(27);
    EXPECT_EQ(GxG::music, nullptr);
    EXPECT_EQ(native::Headless::runFrames(2), 2);
    EXPECT_NE(std::dynamic_pointer_cast<MenuState>(GxG::get_state()), nullptr);
}

TEST_F(Escape, OnTheMenuEndsTheProgram) {
    ASSERT_EQ(native::Headless::runFrames(2), 2);
    G::isMenu = true;
    release(65);  // any other key does nothing
    EXPECT_EQ(native::Headless::runFrames(1), 1);
    release(27);
    EXPECT_EQ(native::Headless::runFrames(5), 0);
}

// Escape on the menu while the sound tray still shows a volume just changed: the program ends at once, and the new
// volume is in the save slot for the next run.
TEST_F(Escape, OnTheMenuRightAfterAVolumeKeyKeepsTheNewVolume) {
    const std::string slot = native::SharedObject::storeFolder() + "/gx.json";
    std::filesystem::remove(slot);
    ASSERT_EQ(native::Headless::runFrames(2), 2);
    G::isMenu = true;
    const double before = GxG::volume;
    release(189);  // minus
    EXPECT_EQ(native::Headless::runFrames(1), 1);
    ASSERT_NE(GxG::volume, before);
    release(27);
    EXPECT_EQ(native::Headless::runFrames(5), 0);
    std::ifstream in(slot);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const rt::AnonPtr stored = text.empty() ? nullptr : rt::Json::parse(text).asAnon();
    ASSERT_NE(stored, nullptr) << "nothing saved";
    const rt::AnonPtr sound = stored->get("sound").asAnon();
    ASSERT_NE(sound, nullptr) << text;
    EXPECT_EQ(sound->get("volume").asNumber(), GxG::volume);
}

}  // namespace
