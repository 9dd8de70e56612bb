/*
 * Exercises GxSound on the headless platform, where a generated 100 ms WAV plays forward by a
 * fixed 10 ms virtual frame. Before each test the fixture resets the global volume, mute and
 * elapsed time. Its helpers load the tone with chosen looping and auto-destroy flags, and can
 * start it playing at once. Tests cover clamped and globally scaled volume, single and looped
 * plays across pause and resume, stop and kill, fades driven by GxG::elapsed, proximity volume and
 * pan, level meters, stream tags and release on destroy. FadeTween's clamping is also tested on
 * its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/FadeTween.h"
#include "engine/GxG.h"
#include "engine/GxObject.h"
#include "engine/GxSound.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/SoundTransform.h"
#include "platform/net/URLRequest.h"
#include "runtime/Trace.h"
#include "support/AudioFixtures.h"

namespace {

// Headless, so the mixer has no device and plays advance by the virtual frame time (10 ms a frame here).
class GxSoundTest : public ::testing::Test {
protected:
    // The device-free mixer is created before any sound loads. GxG::elapsed = 0.5 makes each
    // update move a fade on by half a second, so a 2-second fade moves a quarter of the way per
    // update.
    void SetUp() override {
        native::Headless::create(32, 32);
        native::Headless::setFramePeriod(10);
        // 100 ms of a constant half-scale level.
        fixtures::writeWav(tone, 44100, 1, 4410, [](int, int) { return 0.5; });
        GxG::volume = 1;
        GxG::mute = false;
        GxG::elapsed = 0.5;
    }
    // Stops every channel and puts the globals back, so no play or volume carries over into the
    // next test; Lib::reset runs last.
    void TearDown() override {
        native::SoundMixer::instance().stopAll();
        GxG::volume = 0;
        GxG::elapsed = 0;
        native::Lib::reset();
    }

    // Loads the tone as a Sound object and passes the looped and autoDestroy flags on to
    // loadEmbedded.
    std::shared_ptr<GxSound> loaded(bool looped = false, bool autoDestroy = false) {
        auto sound = std::make_shared<GxSound>();
        sound->loadEmbedded(std::make_shared<native::Sound>(std::make_shared<native::URLRequest>(tone)), looped,
                            autoDestroy);
        return sound;
    }
    std::shared_ptr<GxSound> playing(bool looped = false, bool autoDestroy = false) {
        auto sound = loaded(looped, autoDestroy);
        sound->play();
        return sound;
    }

    fixtures::TempFolder dir;
    // Declared after dir, because members are initialised in declaration order and the path is
    // built from the folder.
    std::string tone = dir / "tone.wav";
};

TEST_F(GxSoundTest, NewObjectIsEmptyAndSilent) {
    auto sound = std::make_shared<GxSound>();
    // A fresh object reports full volume, but with nothing loaded play does nothing. It is not
    // existing, active or visible, yet it is alive.
    EXPECT_EQ(sound->get_volume(), 1);
    EXPECT_FALSE(sound->get_playing());
    EXPECT_FALSE(sound->exists);
    EXPECT_FALSE(sound->active);
    EXPECT_FALSE(sound->visible);
    EXPECT_TRUE(sound->alive);
    sound->play();
    EXPECT_FALSE(sound->get_playing());
}

TEST_F(GxSoundTest, VolumeIsClampedAndScaledByTheGlobalSetting) {
    auto sound = loaded();
    struct Case {
        double set, stored;
    };
    // A value above 1 is stored as 1, a value below 0 as 0, and 0.5 is kept as given.
    for (Case c : {Case{1.5, 1}, Case{-0.2, 0}, Case{0.5, 0.5}}) {
        sound->set_volume(c.set);
        EXPECT_EQ(sound->get_volume(), c.stored);
    }
    GxG::volume = 0.5;
    sound->set_volume(0.5);
    // The transform's volume is the object's 0.5 times the global 0.5. With mute set,
    // updateTransform makes it 0.
    EXPECT_DOUBLE_EQ(sound->_transform->volume, 0.25);
    GxG::mute = true;
    sound->updateTransform();
    EXPECT_EQ(sound->_transform->volume, 0);
}

TEST_F(GxSoundTest, UnknownAssetIdLoadsButNeverPlays) {
    auto sound = std::make_shared<GxSound>();
    rt::TraceCapture capture;
    sound->loadEmbedded("no such id");
    // exists stays true after the failed lookup and turns false only when play finds nothing to
    // play.
    EXPECT_EQ(capture.lines().size(), 1u);  // the registry's message
    EXPECT_TRUE(sound->exists);
    sound->play();
    EXPECT_FALSE(sound->get_playing());
    EXPECT_FALSE(sound->exists);
}

TEST_F(GxSoundTest, PlayOnceThenStopOrReset) {
    auto kept = playing();
    auto recycled = playing(false, true);
    // Nine 10 ms frames bring the channel to about 90 ms of the 100 ms tone, and the tenth frame
    // reaches the end.
    native::Headless::runFrames(9);
    EXPECT_TRUE(kept->get_playing());
    EXPECT_NEAR(kept->_channel->get_position(), 90, 0.05);
    native::Headless::runFrames(1);  // 100 ms: the end
    EXPECT_FALSE(kept->get_playing());
    EXPECT_TRUE(kept->exists);
    // The kept sound still exists and its position is rewound to 0, while the auto-destroy one no
    // longer holds a sound object.
    EXPECT_EQ(kept->_position, 0);
    EXPECT_FALSE(recycled->exists);  // auto-destroy resets the object for reuse
    EXPECT_EQ(recycled->_sound, nullptr);
}

TEST_F(GxSoundTest, PlayRestartsOnlyWhenForced) {
    auto sound = playing();
    native::Headless::runFrames(4);
    auto channel = sound->_channel;
    sound->play();
    // A second play while the sound is playing reuses the channel; play(true) opens a new channel
    // that starts at 0.
    EXPECT_EQ(sound->_channel, channel);
    sound->play(true);
    EXPECT_NE(sound->_channel, channel);
    EXPECT_EQ(sound->_channel->get_position(), 0);
}

// A looped play goes to the platform as 9999 passes from 0. Resumed from a pause it plays once to the end, then
// starts over from 0 with 9999 passes again.
TEST_F(GxSoundTest, LoopingAcrossPauseAndResume) {
    auto sound = playing(true);
    // 35 frames make 350 ms, which puts the position inside the current 100 ms pass at 50 ms.
    native::Headless::runFrames(35);  // three and a half passes
    ASSERT_TRUE(sound->get_playing());
    EXPECT_NEAR(sound->_channel->get_position(), 50, 0.05);

    sound->pause();
    EXPECT_FALSE(sound->get_playing());
    EXPECT_TRUE(sound->_paused);
    // Pausing saves the channel position, so resume starts again from 50 ms instead of from 0.
    EXPECT_NEAR(sound->_position, 50, 0.05);
    native::Headless::runFrames(20);  // paused: time passes, nothing plays
    sound->resume();
    auto resumed = sound->_channel;
    // The channel opened by resume starts at the saved 50 ms.
    EXPECT_NEAR(resumed->get_position(), 50, 0.05);

    native::Headless::runFrames(5);  // the resumed pass ends; the sound starts over from 0
    ASSERT_TRUE(sound->get_playing());
    // Five more frames finish the resumed pass, and a new channel takes its place; two frames
    // later it stands at 20 ms.
    EXPECT_NE(sound->_channel, resumed);
    native::Headless::runFrames(2);
    EXPECT_NEAR(sound->_channel->get_position(), 20, 0.05);
    native::Headless::runFrames(200);  // many passes later, still the same play
    EXPECT_TRUE(sound->get_playing());
}

TEST_F(GxSoundTest, StopAndKillEndThePlay) {
    auto stopped = playing();
    // stop ends the play but the object still exists; kill also clears exists and alive.
    stopped->stop();
    EXPECT_FALSE(stopped->get_playing());
    EXPECT_TRUE(stopped->exists);
    auto killed = playing();
    killed->kill();
    EXPECT_FALSE(killed->get_playing());
    EXPECT_FALSE(killed->exists);
    EXPECT_FALSE(killed->alive);
}

TEST_F(GxSoundTest, FadeOutLowersLinearlyThenStops) {
    auto sound = playing();
    // With elapsed at 0.5 and a 2-second fade, each update adds 0.5 of progress and lowers the
    // adjust by 0.25 from 1. At a global volume of 1, the channel's transform volume equals the
    // adjust.
    sound->fadeOut(2);
    for (double expected : {0.75, 0.5, 0.25}) {
        sound->update();
        EXPECT_DOUBLE_EQ(sound->_volumeAdjust, expected);
        EXPECT_DOUBLE_EQ(sound->_channel->get_soundTransform()->volume, expected);
    }
    sound->update();  // progress reaches 2: the end value, then the stop
    EXPECT_EQ(sound->_volumeAdjust, 0);
    EXPECT_FALSE(sound->get_playing());
    EXPECT_TRUE(sound->exists);
    // Once finished, the fade is dropped.
    EXPECT_EQ(sound->_fade, nullptr);
}

TEST_F(GxSoundTest, FadeOutCanPauseOrReset) {
    auto paused = playing();
    // The second argument makes the end of the fade pause the sound instead of stopping it. A 0.5
    // s fade ends in one update at an elapsed time of 0.5.
    paused->fadeOut(0.5, true);
    paused->update();
    EXPECT_FALSE(paused->get_playing());
    EXPECT_TRUE(paused->_paused);
    auto recycled = playing(false, true);
    recycled->fadeOut(0.5);
    recycled->update();
    // Without the pause flag, the end of the fade resets an auto-destroy sound.
    EXPECT_FALSE(recycled->exists);
}

TEST_F(GxSoundTest, FadesFollowGameplayTimeAndFreezeWhilePaused) {
    auto sound = playing();
    sound->fadeOut(2);
    GxG::elapsed = 0.016;
    sound->update();
    // Progress follows GxG::elapsed, so 0.016 of a 2-second fade lowers the adjust by 0.008, to
    // 0.992.
    EXPECT_DOUBLE_EQ(sound->_volumeAdjust, 1 - 0.016 / 2);
    sound->pause();
    const double progress = sound->_fade->get_progress();
    sound->update();
    // While the sound is paused, update leaves the fade's progress unchanged.
    EXPECT_EQ(sound->_fade->get_progress(), progress);
}

TEST_F(GxSoundTest, FadeInStartsFromARunningFadeOut) {
    auto sound = playing();
    sound->fadeOut(2);
    sound->update();  // 0.75
    sound->fadeIn(1);
    // fadeIn leaves no completion action, so reaching the end value keeps the sound playing.
    EXPECT_EQ(sound->_onFadeComplete, nullptr);
    sound->update();  // from 0.75 towards 1, half way
    // The new fade runs from the current 0.75 towards 1 over 1 s, and one 0.5 s update lands half
    // way, at 0.875.
    EXPECT_DOUBLE_EQ(sound->_volumeAdjust, 0.875);
    sound->update();
    EXPECT_EQ(sound->_volumeAdjust, 1);
    EXPECT_TRUE(sound->get_playing());
    EXPECT_EQ(sound->_fade, nullptr);
}

TEST_F(GxSoundTest, FadesThatChangeNothing) {
    auto quiet = loaded();
    quiet->fadeOut(1);  // not playing
    EXPECT_EQ(quiet->_fade, nullptr);
    auto loud = playing();
    loud->fadeIn(1);  // playing without a fade
    EXPECT_EQ(loud->_fade, nullptr);
}

TEST_F(GxSoundTest, FadeInStartsASilentSound) {
    auto sound = loaded();
    sound->fadeIn(2);
    // fadeIn starts a stopped sound: 0.5 of progress over 2 s lifts the adjust from 0 to 0.25.
    EXPECT_TRUE(sound->get_playing());
    sound->update();
    EXPECT_DOUBLE_EQ(sound->_volumeAdjust, 0.25);
}

// A fade of no length finishes at its first update with its end value, never a division by zero.
TEST_F(GxSoundTest, ZeroLengthFadesCompleteAtOnce) {
    auto out = playing();
    out->fadeOut(0);
    out->update();
    EXPECT_EQ(out->_volumeAdjust, 0);
    EXPECT_FALSE(out->get_playing());

    auto in = loaded();
    in->fadeIn(0);
    in->update();
    EXPECT_EQ(in->_volumeAdjust, 1);
    EXPECT_EQ(in->_fade, nullptr);
    EXPECT_TRUE(in->get_playing());

    // Zero, negative and NaN lengths all give the end value 1 and a finished tween after any
    // progress.
    for (double length : {0.0, -1.0, std::nan("")}) {
        FadeTween fade(0.25, 1, length);
        fade.set_progress(fade.get_progress() + 0.016);
        EXPECT_EQ(fade.get_value(), 1) << length;
        EXPECT_TRUE(fade.get_finished()) << length;
    }
}

TEST(FadeTween, ProgressIsClampedAndValueIsLinear) {
    FadeTween fade(1, 0, 2);
    // set_progress returns the clamped value, so -1 becomes 0 and 3 becomes the length 2. The
    // value moves in a straight line from 1 to 0, so progress 0.5 of 2 gives 0.75.
    EXPECT_EQ(fade.set_progress(-1), 0);
    EXPECT_EQ(fade.get_value(), 1);
    EXPECT_EQ(fade.set_progress(0.5), 0.5);
    EXPECT_EQ(fade.get_value(), 0.75);
    EXPECT_FALSE(fade.get_finished());
    EXPECT_EQ(fade.set_progress(3), 2);
    EXPECT_EQ(fade.get_value(), 0);
    EXPECT_TRUE(fade.get_finished());
}

// One proximity row: the hearing radius, the target's position, and the expected volume factor and
// pan.
struct ProximityCase {
    double radius;
    double targetX, targetY;
    double factor;
    double pan;
};

// Joins the sound fixture with gtest parameters, so every row gets the headless setup.
class GxSoundProximity : public GxSoundTest, public ::testing::WithParamInterface<ProximityCase> {};

// The sound sits at (100, 100); the target's top-left corner is the listening point.
TEST_P(GxSoundProximity, VolumeAndPanFromDistance) {
    const ProximityCase& c = GetParam();
    auto sound = playing();
    // The target is a 10 by 10 object placed at the row's position.
    sound->proximity(100, 100, std::make_shared<GxObject>(c.targetX, c.targetY, 10, 10), c.radius);
    sound->update();
    EXPECT_NEAR(sound->_volumeAdjust, c.factor, 1e-12);
    EXPECT_NEAR(sound->_transform->pan, c.pan, 1e-12);
    EXPECT_NEAR(sound->_channel->get_soundTransform()->volume, c.factor, 1e-12);
}

// In these rows the factor falls in a straight line with distance, as 1 - d / radius. A point 50
// px away gives 0.5, and (130, 140) is also 50 px away (30, 40, 50); 100 px or more gives 0. The
// pan is the opposite sign of the horizontal offset over the radius: 50 px to the right gives
// -0.5, 30 px gives -0.3, and 200 px to the left gives 1.
INSTANTIATE_TEST_SUITE_P(
    Table, GxSoundProximity,
    ::testing::Values(ProximityCase{100, 100, 100, 1, 0}, ProximityCase{100, 150, 100, 0.5, -0.5},
                      ProximityCase{100, 130, 140, 0.5, -0.3}, ProximityCase{100, 100, 200, 0, 0},
                      ProximityCase{100, 100, 350, 0, 0}, ProximityCase{100, -100, 100, 0, 1},
                      // A radius of 0: heard only at the source point, panned fully to either side elsewhere.
                      ProximityCase{0, 100, 100, 1, 0}, ProximityCase{0, 101, 100, 0, -1},
                      ProximityCase{0, 99, 100, 0, 1}));

TEST_F(GxSoundTest, ProximityWithoutPanLeavesThePanCentred) {
    auto sound = playing();
    // Passing false as the last argument keeps the pan at 0, while the factor is still 1 - 50 /
    // 100 = 0.5.
    sound->proximity(0, 0, std::make_shared<GxObject>(50, 0), 100, false);
    sound->update();
    EXPECT_DOUBLE_EQ(sound->_volumeAdjust, 0.5);
    EXPECT_EQ(sound->_transform->pan, 0);
}

TEST_F(GxSoundTest, GlobalVolumeAndMuteReachEveryPlayingSound) {
    auto a = playing();
    auto b = playing();
    b->set_volume(0.5);
    GxG::volume = 0.4;
    a->update();
    b->update();
    // update hands each channel its scaled volume: 1 × 0.4 and 0.5 × 0.4. With mute set, both
    // become 0 and so does the amplitude meter.
    EXPECT_DOUBLE_EQ(a->_channel->get_soundTransform()->volume, 0.4);
    EXPECT_DOUBLE_EQ(b->_channel->get_soundTransform()->volume, 0.2);
    GxG::mute = true;
    a->update();
    b->update();
    EXPECT_EQ(a->_channel->get_soundTransform()->volume, 0);
    EXPECT_EQ(b->_channel->get_soundTransform()->volume, 0);
    EXPECT_EQ(a->amplitude, 0);
}

TEST_F(GxSoundTest, LevelMetersAreRelativeToTheOutputVolume) {
    GxG::volume = 0.5;
    auto sound = playing();
    sound->update();  // hands the transform to the channel
    // Two frames let the channel produce samples for the meters to read.
    native::Headless::runFrames(2);
    sound->update();
    // The tone's level is 0.5 and the output volume is 0.5, yet the meters read 0.5, not 0.25.
    EXPECT_NEAR(sound->amplitudeLeft, 0.5, 1e-3);
    EXPECT_NEAR(sound->amplitudeRight, 0.5, 1e-3);
    EXPECT_NEAR(sound->amplitude, 0.5, 1e-3);
}

TEST_F(GxSoundTest, StreamReadsSongNameAndArtist) {
    const std::string path = dir / "song.mp3";
    fixtures::writeSilentMp3(path, 40, "Tune", "Band");
    auto sound = std::make_shared<GxSound>();
    sound->loadStream(path);
    EXPECT_TRUE(sound->exists);
    // Before any frame has run, name is still unset; the tags appear after one frame.
    EXPECT_EQ(sound->name, std::nullopt);
    native::Headless::runFrames(1);
    EXPECT_EQ(sound->name, "Tune");
    EXPECT_EQ(sound->artist, "Band");
    sound->play();
    EXPECT_TRUE(sound->get_playing());
}

TEST_F(GxSoundTest, DestroyReleasesThePlatformObjects) {
    auto sound = playing();
    sound->destroy();
    EXPECT_EQ(sound->_channel, nullptr);
    EXPECT_EQ(sound->_sound, nullptr);
    EXPECT_EQ(sound->_transform, nullptr);
    EXPECT_FALSE(sound->exists);
    sound->set_volume(0.5);  // nothing to hand on, nothing breaks
    // Reloading brings it back.
    sound->loadEmbedded(std::make_shared<native::Sound>(std::make_shared<native::URLRequest>(tone)));
    sound->play();
    // After destroy, a new loadEmbedded makes the object playable again.
    EXPECT_TRUE(sound->get_playing());
}

}  // namespace
