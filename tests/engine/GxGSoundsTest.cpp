/*
 * Tests the static sound functions of GxG on a headless platform. They cover music that reuses one
 * object, one-shot effects that are recycled inside the GxG::sounds group, loading without
 * auto-play, streaming, per-step fades, destruction that spares survivors, and pausing and
 * resuming on focus loss. The GxGSounds fixture writes a 100 ms tone and a 1 s tone into a
 * temporary folder and installs a fresh group and volume before each test. After each test it
 * force-destroys every sound, clears the paused list and stops the mixer, so no channel carries
 * over into the next test. GxGSoundsInGame adds a running GxGame on the stage, so state switches
 * and stage focus events drive the same functions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestObjects.h"
#include "engine/GxG.h"
#include "engine/GxGame.h"
#include "engine/GxSound.h"
#include "engine/GxTypedGroup.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundMixer.h"
#include "platform/net/SharedObject.h"
#include "platform/net/URLRequest.h"
#include "runtime/Reflect.h"
#include "support/AudioFixtures.h"

namespace {

// The facade's sounds on a headless platform (no sound device; plays advance by the 10 ms virtual frame).
class GxGSounds : public ::testing::Test {
protected:
    // Each virtual frame advances playing channels by 10 ms, so runFrames(3) puts a channel at 30
    // ms; the expected positions below rest on this period.
    void SetUp() override {
        native::Headless::create(32, 32);
        native::Headless::setFramePeriod(10);
        // 4410 samples at 44100 Hz mono last 100 ms, so ten frames play this tone to its end,
        // while the 1 s long tone outlasts the few frames any test runs.
        fixtures::writeWav(tone, 44100, 1, 4410, [](int, int) { return 0.5; });       // 100 ms
        fixtures::writeWav(longTone, 44100, 1, 44100, [](int, int) { return 0.5; });  // 1 s
        // elapsed is set to 0.5 s so that one updateSounds call advances a 1 s fade exactly
        // halfway.
        GxG::sounds = std::make_shared<GxTypedGroup>();
        GxG::volume = 1;
        GxG::elapsed = 0.5;
    }
    void TearDown() override {
        // Passing true also destroys music and sounds marked survive, so nothing keeps playing
        // into the next test.
        GxG::destroySounds(true);
        GxG::sounds = nullptr;
        GxG::_pausedSounds.clear();
        GxG::volume = 0;
        GxG::elapsed = 0;
        native::SoundMixer::instance().stopAll();
        native::Lib::reset();
    }

    // Wraps a file path in an unloaded platform Sound, the source the play functions take.
    std::shared_ptr<native::Sound> sound(const std::string& path) {
        return std::make_shared<native::Sound>(std::make_shared<native::URLRequest>(path));
    }

    // The folder is declared before the two paths, so it is built first and the paths can be
    // formed from it.
    fixtures::TempFolder dir;
    std::string tone = dir / "tone.wav";
    std::string longTone = dir / "long.wav";
};

// A second playMusic keeps the same GxG::music object. It starts the new track on a fresh channel
// at position 0 and resets the volume to 1, because no volume is passed. The old channel falls
// silent, so its peak reads 0 once frames run.
TEST_F(GxGSounds, PlayMusicTwiceReusesTheObjectForTheNewTrack) {
    GxG::playMusic(sound(longTone), 0.5);
    auto music = GxG::music;
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->get_playing());
    EXPECT_TRUE(music->survive);
    EXPECT_TRUE(music->_looped);
    EXPECT_EQ(music->get_volume(), 0.5);
    auto firstChannel = music->_channel;
    native::Headless::runFrames(3);

    GxG::playMusic(sound(tone));
    EXPECT_EQ(GxG::music, music);
    EXPECT_NE(music->_channel, firstChannel);
    EXPECT_EQ(music->_channel->get_position(), 0);
    EXPECT_EQ(music->get_volume(), 1);
    EXPECT_TRUE(music->survive);
    native::Headless::runFrames(3);
    EXPECT_EQ(firstChannel->get_leftPeak(), 0);  // the first track was stopped
}

// With no source given, loadSound returns null and adds nothing to the group.
TEST_F(GxGSounds, LoadSoundNeedsASource) {
    EXPECT_EQ(GxG::loadSound(), nullptr);
    EXPECT_EQ(GxG::sounds->length, 0);
}

// play marks effects autoDestroy, so the 100 ms first effect no longer exists after ten 10 ms
// frames. The next play then reuses that dead member instead of adding one, and the group stays at
// 2.
TEST_F(GxGSounds, FinishedEffectsAreRecycled) {
    auto first = GxG::play(sound(tone), 0.5);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->get_playing());
    EXPECT_EQ(first->get_volume(), 0.5);
    EXPECT_TRUE(first->autoDestroy);
    auto second = GxG::play(sound(tone));
    EXPECT_NE(second, first);  // the first still plays
    native::Headless::runFrames(10);
    EXPECT_FALSE(first->exists);
    auto third = GxG::play(sound(tone));
    EXPECT_EQ(third, first);
    EXPECT_EQ(GxG::sounds->length, 2);
}

// Passing true as the third argument loops the effect. Without auto-play it exists but is not
// playing and is not auto-destroyed.
TEST_F(GxGSounds, LoadSoundWithoutAutoPlayWaits) {
    auto effect = GxG::loadSound(sound(tone), 0.3, true);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->exists);
    EXPECT_FALSE(effect->get_playing());
    EXPECT_TRUE(effect->_looped);
    EXPECT_FALSE(effect->autoDestroy);
}

// stream takes a path rather than a Sound and starts playing at once; the Sound it builds keeps
// that path as its URL.
TEST_F(GxGSounds, StreamPlaysAFile) {
    auto streamed = GxG::stream(tone);
    ASSERT_NE(streamed, nullptr);
    EXPECT_TRUE(streamed->get_playing());
    EXPECT_EQ(streamed->_sound->get_url(), tone);
}

// With elapsed at 0.5 s, one updateSounds call moves both the music fade and the effect fade
// halfway, so each volume adjustment reaches 0.5.
TEST_F(GxGSounds, UpdateRunsMusicAndEffects) {
    GxG::playMusic(sound(longTone));
    auto effect = GxG::play(sound(longTone));
    GxG::music->fadeOut(1);
    effect->fadeOut(1);
    GxG::updateSounds();
    EXPECT_DOUBLE_EQ(GxG::music->_volumeAdjust, 0.5);
    EXPECT_DOUBLE_EQ(effect->_volumeAdjust, 0.5);
}

// A plain destroySounds spares GxG::music and any sound marked survive. The destroyed effect stays
// at members[0] without a channel, so play can recycle it. Passing true destroys everything and
// clears GxG::music.
TEST_F(GxGSounds, DestroyingSparesSurvivorsUnlessForced) {
    GxG::playMusic(sound(longTone));
    auto music = GxG::music;
    auto effect = GxG::play(sound(longTone));
    auto kept = GxG::play(sound(longTone));
    kept->survive = true;

    GxG::destroySounds();
    EXPECT_EQ(GxG::music, music);
    EXPECT_TRUE(music->get_playing());
    EXPECT_FALSE(effect->exists);
    EXPECT_EQ(effect->_channel, nullptr);
    EXPECT_TRUE(kept->get_playing());
    EXPECT_EQ(GxG::sounds->members[0], effect);  // destroyed in place, ready for recycling

    GxG::destroySounds(true);
    EXPECT_EQ(GxG::music, nullptr);
    EXPECT_FALSE(music->exists);
    EXPECT_FALSE(kept->exists);
}

// Three frames put both channels at 30 ms. The ten frames that run while paused must not move
// them, so after resuming both are still within 0.05 ms of 30.
TEST_F(GxGSounds, FocusPausesAndResumesWhatPlayed) {
    GxG::playMusic(sound(longTone));
    auto effect = GxG::play(sound(longTone));
    native::Headless::runFrames(3);
    GxG::pauseSounds();
    EXPECT_FALSE(GxG::music->get_playing());
    EXPECT_FALSE(effect->get_playing());
    native::Headless::runFrames(10);
    GxG::resumeSounds();
    ASSERT_TRUE(GxG::music->get_playing());
    ASSERT_TRUE(effect->get_playing());
    EXPECT_NEAR(GxG::music->_channel->get_position(), 30, 0.05);
    EXPECT_NEAR(effect->_channel->get_position(), 30, 0.05);
}

// Regaining focus continues only what losing it paused: music the game stopped (before or during the pause) stays
// stopped, and an effect the game paused itself stays paused.
TEST_F(GxGSounds, ResumeLeavesTheGamesOwnStopsAndPauses) {
    // pausedByGame is paused before the focus pause begins. Music and stoppedByGame are stopped
    // while that pause is in effect. Only resumed was still playing when pauseSounds ran.
    GxG::playMusic(sound(longTone));
    auto pausedByGame = GxG::play(sound(longTone));
    auto stoppedByGame = GxG::play(sound(longTone));
    auto resumed = GxG::play(sound(longTone));
    native::Headless::runFrames(3);
    pausedByGame->pause();

    GxG::pauseSounds();
    GxG::music->stop();
    stoppedByGame->stop();
    GxG::resumeSounds();

    EXPECT_FALSE(GxG::music->get_playing());
    EXPECT_FALSE(pausedByGame->get_playing());
    EXPECT_TRUE(pausedByGame->_paused);
    EXPECT_FALSE(stoppedByGame->get_playing());
    EXPECT_TRUE(resumed->get_playing());

    // Music stopped before the focus went is not restarted either.
    GxG::pauseSounds();
    GxG::resumeSounds();
    EXPECT_FALSE(GxG::music->get_playing());
}

// The same through the game object: a state switch and the window's focus events.
class GxGSoundsInGame : public GxGSounds {
protected:
    // Builds a 32 by 32 game whose first state is resolved by class name and puts it on the stage,
    // so frames and focus events reach it. Saved data is pointed at a temporary store. The volume
    // is set to 1 after the game exists, so every test starts at full volume.
    void SetUp() override {
        GxGSounds::SetUp();
        native::SharedObject::setStoreFolder(store.path());
        stage = native::Lib::get_stage();
        game = std::make_shared<GxGame>(32, 32, rt::Type::resolveClass("tests.CountingState"), 1, 60, 60);
        stage->addChild(game);
        GxG::volume = 1;
    }
    // Undoes SetUp in reverse order: the game leaves the stage and is released before the store
    // folder and the base fixture are reset.
    void TearDown() override {
        stage->removeChild(game);
        game.reset();
        native::SharedObject::setStoreFolder("");
        GxGSounds::TearDown();
    }
    // Sends a bare event of the given type through the stage, the way focus changes arrive.
    void dispatch(const char* type) { stage->dispatchEvent(std::make_shared<native::Event>(type)); }

    fixtures::TempFolder store;
    std::shared_ptr<native::Stage> stage;
    std::shared_ptr<GxGame> game;
};

// playMusic marks music survive, so the state switch leaves it playing while the ordinary effect
// is destroyed.
TEST_F(GxGSoundsInGame, MusicSurvivesAStateSwitchAndEffectsDoNot) {
    GxG::playMusic(sound(longTone));
    auto effect = GxG::play(sound(longTone));
    GxG::switchState(std::make_shared<CountingState>());
    native::Headless::runFrames(2);
    EXPECT_TRUE(GxG::music->get_playing());
    EXPECT_FALSE(effect->exists);
}

// The stage's DEACTIVATE and ACTIVATE events reach the sound functions through the game, pausing
// and then resuming the music.
TEST_F(GxGSoundsInGame, FocusEventsPauseAndResume) {
    GxG::playMusic(sound(longTone));
    dispatch(native::Event::DEACTIVATE);
    EXPECT_FALSE(GxG::music->get_playing());
    dispatch(native::Event::ACTIVATE);
    EXPECT_TRUE(GxG::music->get_playing());
}

// A game step is 16 ms, so one step of a 32 ms fade-out gives 16/32 = 0.5. This shows the game
// feeds its own step time to the sound update, not the 0.5 s set in SetUp.
TEST_F(GxGSoundsInGame, StepsUpdateSounds) {
    GxG::playMusic(sound(longTone));
    GxG::music->fadeOut(0.032);
    native::Headless::runFrames(1);  // the first frame runs one 16 ms step
    EXPECT_DOUBLE_EQ(GxG::music->_volumeAdjust, 0.5);
}

}  // namespace
