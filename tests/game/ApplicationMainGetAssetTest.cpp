/*
 * Tests ApplicationMain::getAsset on a 32 × 32 headless stage, with assets read from the source
 * tree. The empty id gives the music sound, with forceMusic set, and "Beep" gives a plain sound.
 * Paths give bitmaps, fonts and text that match what Assets returns directly. An unknown id gives
 * null and writes no trace line. The method can also be called by name through reflection.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Assets.h"
#include "game/ApplicationMain.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/media/Sound.h"
#include "platform/text/Font.h"
#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"

namespace {

class GetAsset : public ::testing::Test {
protected:
    void SetUp() override {
        native::Headless::create(32, 32);
        // Lets the relative asset paths resolve against the source folder.
        native::Headless::setAssetRoot(QUILBO_SOURCE_DIR);
    }
    // Undoes the headless setup so each test starts fresh.
    void TearDown() override { native::Lib::reset(); }
};

TEST_F(GetAsset, EachKindThroughItsGetter) {
    auto music = ApplicationMain::getAsset("").as<native::Sound>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->get_url(), "assets/babyloopbeat.wav");
    EXPECT_TRUE(music->forceMusic());

    auto beep = ApplicationMain::getAsset("Beep").as<native::Sound>();
    ASSERT_NE(beep, nullptr);
    EXPECT_FALSE(beep->forceMusic());

    auto image = ApplicationMain::getAsset("assets/bonus.png").as<native::BitmapData>();
    ASSERT_NE(image, nullptr);
    // Compared as pointers: the same bitmap instance that Assets holds.
    EXPECT_EQ(image, Assets::getBitmapData("assets/bonus.png"));

    EXPECT_NE(ApplicationMain::getAsset("assets/4b.TTF").as<native::Font>(), nullptr);
    const rt::Dynamic text = ApplicationMain::getAsset("assets/VexaGx.svg");
    ASSERT_TRUE(text.isString());
    EXPECT_EQ(*text.stringPtr(), *Assets::getText("assets/VexaGx.svg"));
}

TEST_F(GetAsset, UnknownIdIsNullWithoutAMessage) {
    // Collects any trace lines written while it lives.
    rt::TraceCapture capture;
    EXPECT_TRUE(ApplicationMain::getAsset("nope").isNull());
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(GetAsset, ReachedByName) {
    const rt::ClassInfo* cls = rt::Type::resolveClass("game.ApplicationMain");
    auto result = rt::Reflect::callMethod(rt::Dynamic(cls), "getAsset", {rt::Dynamic("Pew1")});
    ASSERT_NE(result.as<native::Sound>(), nullptr);
    EXPECT_EQ(result.as<native::Sound>()->get_url(), "assets/pew1.wav");
}

}  // namespace
