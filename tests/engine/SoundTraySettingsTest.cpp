/*
 * Checks that the sound setting (GxG::volume and GxG::mute) is stored under "sound" in slot "gx"
 * of a temporary store folder, and is taken back on a later run. The fixture points the
 * shared-object store at its own folder, sets 0.5 and unmuted before each test, and puts the
 * globals back afterwards. A table of stored JSON texts checks which values read() takes and when
 * it rewrites the slot. Two tests run a headless GxGame to follow the tray from being shown to the
 * setting being written, either when the tray slides out of view or when the program quits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "TestObjects.h"
#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "engine/SoundTraySettings.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "platform/media/SoundMixer.h"
#include "platform/net/SharedObject.h"
#include "runtime/Json.h"
#include "runtime/Reflect.h"
#include "support/AudioFixtures.h"

namespace {

// The setting in slot "gx" of a store folder of the test's own; each "run" opens the store afresh.
class SoundTraySettingsTest : public ::testing::Test {
protected:
    // The table's cases fall back to these values, so a value that is not taken reads back as 0.5
    // or false.
    void SetUp() override {
        newRun();
        GxG::volume = 0.5;
        GxG::mute = false;
    }
    // The globals are static, so a later test would otherwise start from whatever this test left
    // behind.
    void TearDown() override {
        native::SharedObject::setStoreFolder("");
        GxG::volume = 0;
        GxG::mute = false;
    }

    // Setting the folder again over the same files is how a test models a new program run, as the
    // fixture comment says.
    void newRun() { native::SharedObject::setStoreFolder(store.path()); }
    // Writes raw text, so a case can place damaged JSON that the settings code itself would never
    // produce.
    void writeFile(const std::string& json) { std::ofstream(store / "gx.json") << json; }
    // A missing or empty file returns an empty Dynamic before any parsing is attempted, so a test
    // can check the "nothing written" case without a parse error.
    rt::Dynamic storedSound() const {
        std::ifstream in(store / "gx.json");
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().empty()) return rt::Dynamic();
        return rt::Json::parse(text.str()).asAnon()->get("sound");
    }

    // Owned by the fixture; newRun and the file helpers all resolve paths through it.
    fixtures::TempFolder store;
};

TEST_F(SoundTraySettingsTest, WrittenOnAFreshStoreAndReadBackNextRun) {
    GxG::volume = 0.3;
    GxG::mute = true;
    SoundTraySettings::write();
    auto sound = storedSound().asAnon();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->get("volume").asNumber(), 0.3);
    EXPECT_EQ(sound->get("mute"), rt::Dynamic(true));

    // Putting the globals back to 0.5 and unmuted before read() shows that 0.3 and muted can only
    // have come from the file.
    newRun();
    GxG::volume = 0.5;
    GxG::mute = false;
    SoundTraySettings::read();
    EXPECT_EQ(GxG::volume, 0.3);
    EXPECT_TRUE(GxG::mute);
}

// name becomes the test-name suffix; volume and mute are the globals expected after read() when
// starting from 0.5 and false.
struct StoredCase {
    std::string name;
    std::string json;
    double volume;
    bool mute;
    bool rewritten;  // the slot is rewritten with the setting in use
};

class SoundTraySettingsRead : public SoundTraySettingsTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(SoundTraySettingsRead, TakesOnlySoundValues) {
    const StoredCase& c = GetParam();
    writeFile(c.json);
    SoundTraySettings::read();
    EXPECT_EQ(GxG::volume, c.volume);
    EXPECT_EQ(GxG::mute, c.mute);
    auto sound = storedSound();
    // A rewritten slot must hold the values now in use. Otherwise the file must be byte-for-byte
    // the text that was planted, which shows read() left it alone.
    if (c.rewritten) {
        ASSERT_NE(sound.asAnon(), nullptr);
        EXPECT_EQ(sound.asAnon()->get("volume").asNumber(), c.volume);
        EXPECT_EQ(sound.asAnon()->get("mute"), rt::Dynamic(c.mute));
    } else {
        std::ifstream in(store / "gx.json");
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), c.json);
    }
}

// Missing or null values keep what is in use, and no rewrite happens; a volume of 7 is read as 1.
// Values of the wrong type are not taken. For example, numberMute takes volume 0.2 but leaves mute
// false instead of reading 1 as true, and then rewrites the slot.
INSTANTIATE_TEST_SUITE_P(
    Table, SoundTraySettingsRead,
    ::testing::Values(
        StoredCase{"both", R"({"sound":{"volume":0.8,"mute":true}})", 0.8, true, false},
        StoredCase{"noSound", R"({"other":1})", 0.5, false, false},
        StoredCase{"noVolume", R"({"sound":{"mute":true}})", 0.5, true, false},
        StoredCase{"nullVolume", R"({"sound":{"volume":null,"mute":false}})", 0.5, false, false},
        StoredCase{"clampedVolume", R"({"sound":{"volume":7,"mute":false}})", 1, false, false},
        // Damaged or hand-edited values are not taken; the slot is rewritten with what is in use.
        StoredCase{"textVolume", R"({"sound":{"volume":"loud","mute":true}})", 0.5, true, true},
        StoredCase{"objectVolume", R"({"sound":{"volume":{},"mute":false}})", 0.5, false, true},
        StoredCase{"numberMute", R"({"sound":{"volume":0.2,"mute":1}})", 0.2, false, true},
        StoredCase{"textMute", R"({"sound":{"volume":0.2,"mute":"yes"}})", 0.2, false, true},
        StoredCase{"soundNotObject", R"({"sound":"on"})", 0.5, false, true},
        StoredCase{"soundArray", R"({"sound":[1,2]})", 0.5, false, true},
        StoredCase{"soundNull", R"({"sound":null})", 0.5, false, true}),
    [](const auto& info) { return info.param.name; });

// A non-object "sound" entry (5) becomes an object holding 0.7, and the unrelated top-level "keep"
// entry survives the write.
TEST_F(SoundTraySettingsTest, WriteReplacesASoundEntryThatIsNotAnObject) {
    writeFile(R"({"sound":5,"keep":"me"})");
    GxG::volume = 0.7;
    SoundTraySettings::write();
    auto sound = storedSound().asAnon();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->get("volume").asNumber(), 0.7);
    std::ifstream in(store / "gx.json");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("\"keep\":\"me\""), std::string::npos);
}

// The whole road: a game shows the tray, it slides away and writes the setting; the next run's game reads it when
// it makes its tray.
TEST_F(SoundTraySettingsTest, VolumeSurvivesARestartOfTheGame) {
    // Run 0 starts from SetUp's 0.5, then changes the setting and lets the tray close. Run 1
    // builds a new game over the same folder and expects 0.8 and muted.
    for (int run = 0; run < 2; ++run) {
        newRun();
        native::Headless::create(64, 64, 60);
        native::Headless::setFramePeriod(17);
        auto stage = native::Lib::get_stage();
        auto game = std::make_shared<GxGame>(64, 64, rt::Type::resolveClass("tests.CountingState"), 1, 60, 60);
        stage->addChild(game);
        if (run == 0) {
            EXPECT_EQ(GxG::volume, 0.5);
            GxG::setVolume(0.8);
            GxG::mute = true;
            game->showSoundTray(true);
            native::Headless::runFrames(120);  // one second shown, then it slides out of view
            EXPECT_FALSE(game->_updateSoundTray);
        } else {
            EXPECT_EQ(GxG::volume, 0.8);
            EXPECT_TRUE(GxG::mute);
        }
        // Each run tears down the game, its sounds and the platform, so the next Headless::create
        // starts from scratch.
        stage->removeChild(game);
        game.reset();
        native::SoundMixer::instance().stopAll();
        native::Lib::reset();
    }
}

// The tray writes the setting once it has slid out of view. A program that quits before (a volume key, then Escape
// on the title menu) writes it as it quits; with nothing pending, quitting writes nothing.
TEST_F(SoundTraySettingsTest, AChangeTheTrayHasNotWrittenIsWrittenWhenTheProgramQuits) {
    // Deleting the file first makes each existence check reflect only the current pass.
    for (bool changed : {true, false}) {
        std::filesystem::remove(store / "gx.json");
        newRun();
        native::Headless::create(64, 64, 60);
        native::Headless::setFramePeriod(17);
        auto game = std::make_shared<GxGame>(64, 64, rt::Type::resolveClass("tests.CountingState"), 1, 60, 60);
        native::Lib::get_stage()->addChild(game);
        if (changed) {
            GxG::setVolume(0.3);
            game->showSoundTray(true);
        }
        // After 10 frames the tray is still showing, so the setting must not have been written
        // yet.
        EXPECT_EQ(native::Headless::runFrames(10), 10);  // still shown
        EXPECT_FALSE(std::filesystem::exists(store / "gx.json"));
        native::Lib::exit();
        // Once exit has been requested, no further frame runs, so any write seen next must have
        // happened during the quit.
        EXPECT_EQ(native::Headless::runFrames(1), 0);
        if (changed) {
            auto sound = storedSound().asAnon();
            ASSERT_NE(sound, nullptr);
            EXPECT_EQ(sound->get("volume").asNumber(), 0.3);
        } else {
            EXPECT_FALSE(std::filesystem::exists(store / "gx.json"));
        }
        native::Lib::get_stage()->removeChild(game);
        game.reset();
        native::SoundMixer::instance().stopAll();
        native::Lib::reset();
    }
}

}  // namespace
