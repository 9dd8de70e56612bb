/*
 * Checks sound loading and playback against a headless mixer whose time moves only when frames are
 * run, so positions and completion counts follow exactly from the frame period. The fixture sets
 * 25 ms frames, writes a 100 ms constant-level WAV and routes warnings into a vector. After each
 * test it stops every channel and restores the previous warning sink. Tests load files through a
 * URL request, play them with a start time, loop count and transform, and run a counted number of
 * frames. They then compare positions, channel peaks, completion and ID3 event counts, and
 * warnings, and they also check transform gains directly against a table.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/Headless.h"
#include "platform/events/Event.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/SoundTransform.h"
#include "platform/net/URLRequest.h"
#include "platform/system/Warnings.h"
#include "support/AudioFixtures.h"

namespace {

using native::Sound;
using native::SoundChannel;
using native::SoundTransform;

// Headless, so the mixer has no device and advances by the virtual frame time.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 32x32 headless stage; from here on each runFrames step advances the mixer by the
        // period set on the next line, in ms.
        native::Headless::create(32, 32);
        native::Headless::setFramePeriod(25);
        _previousSink = native::Warnings::setSink([this](const std::string& m) { warnings.push_back(m); });
        // 100 ms of a constant half-scale level: 4410 frames at the mixer's own rate.
        fixtures::writeWav(tone, 44100, 1, 4410, [](int, int) { return 0.5; });
    }
    void TearDown() override {
        // Some tests start plays of 1000 or 9999 loops; stopping them keeps them from holding
        // voices or sending events after the test ends.
        native::SoundMixer::instance().stopAll();
        // Restores whatever sink was installed before SetUp, so the lambda capturing this fixture
        // is not called once the fixture is gone.
        native::Warnings::setSink(_previousSink);
    }

    static std::shared_ptr<Sound> load(const std::string& path, bool music = false) {
        return std::make_shared<Sound>(std::make_shared<native::URLRequest>(path), music);
    }
    // The counter is captured by reference, so it must stay alive for as long as the channel can
    // still complete.
    static void countCompletions(const std::shared_ptr<SoundChannel>& channel, int& count) {
        channel->addEventListener(native::Event::SOUND_COMPLETE, [&count](const native::EventPtr&) { ++count; });
    }

    fixtures::TempFolder dir;
    // Members are built in declaration order, so dir exists before this path inside it is formed.
    std::string tone = dir / "tone.wav";
    std::vector<std::string> warnings;

private:
    native::Warnings::Sink _previousSink;
};

TEST_F(SoundTest, PassesPositionAndCompletionFollowTheVirtualClock) {
    auto sound = load(tone);
    EXPECT_NEAR(sound->get_length(), 100.0, 1e-9);
    auto channel = sound->play(0, 3);
    ASSERT_NE(channel, nullptr);
    int completed = 0;
    countCompletions(channel, completed);

    native::Headless::runFrames(5);  // 125 ms: 25 ms into the second pass
    EXPECT_NEAR(channel->get_position(), 25.0, 0.05);
    native::Headless::runFrames(6);  // 275 ms: still in the third pass
    EXPECT_NEAR(channel->get_position(), 75.0, 0.05);
    EXPECT_EQ(completed, 0);
    native::Headless::runFrames(1);  // 300 ms: exactly three passes
    EXPECT_EQ(completed, 1);
    // After the last pass the position stays at the sound's length instead of wrapping to 0, and
    // the ten further frames send no second completion.
    EXPECT_NEAR(channel->get_position(), 100.0, 1e-9);
    native::Headless::runFrames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SoundTest, EveryPassStartsAtTheStartTime) {
    struct Case {
        double startMs;
        int loops;
        int framesToComplete;  // of 5 ms each
    };
    native::Headless::setFramePeriod(5);
    auto sound = load(tone);
    // Loops of 0 and 1 both mean one pass, and every pass runs from startMs to the end. At 5 ms a
    // frame, 100 ms takes 20 frames. Start 50 with 3 loops is 3 × 50 = 150 ms, or 30 frames. Start
    // 90 with 5 loops is 5 × 10 = 50 ms, or 10 frames.
    for (const Case& c : {Case{0, 0, 20}, Case{0, 1, 20}, Case{0, 2, 40}, Case{50, 0, 10}, Case{50, 3, 30},
                          Case{90, 5, 10}}) {
        auto channel = sound->play(c.startMs, c.loops);
        ASSERT_NE(channel, nullptr);
        int completed = 0;
        countCompletions(channel, completed);
        // Stopping one frame short shows the completion is not early; the next frame shows it is
        // not late.
        native::Headless::runFrames(c.framesToComplete - 1);
        EXPECT_EQ(completed, 0) << c.startMs << " ms, " << c.loops << " loops";
        native::Headless::runFrames(1);
        EXPECT_EQ(completed, 1) << c.startMs << " ms, " << c.loops << " loops";
    }
}

TEST_F(SoundTest, PanAndVolumeSetTheChannelPeaks) {
    auto sound = load(tone);
    // Volume 0.8, pan 0.5: the right gain is 0.8 and the left is 0.8 × (1 − 0.5) = 0.4, so on the
    // 0.5 tone the peaks are 0.2 and 0.4.
    auto channel = sound->play(0, 0, std::make_shared<SoundTransform>(0.8, 0.5));
    native::Headless::runFrames(1);
    EXPECT_NEAR(channel->get_leftPeak(), 0.5 * 0.8 * 0.5, 1e-3);
    EXPECT_NEAR(channel->get_rightPeak(), 0.5 * 0.8, 1e-3);

    // A new transform applies from the next mixed block.
    channel->set_soundTransform(std::make_shared<SoundTransform>(1, -1));
    // Pan −1 at full volume sends the whole 0.5 signal left and nothing right.
    native::Headless::runFrames(1);
    EXPECT_NEAR(channel->get_leftPeak(), 0.5, 1e-3);
    EXPECT_NEAR(channel->get_rightPeak(), 0.0, 1e-9);
    // The stored transform reports the pan it was given.
    EXPECT_EQ(channel->get_soundTransform()->pan, -1);
}

TEST_F(SoundTest, AllChannelsBusyGivesNoChannelAndStopFreesOne) {
    auto sound = load(tone);
    std::vector<std::shared_ptr<SoundChannel>> channels;
    // Each play asks for 1000 loops so that no voice frees itself while the test runs.
    for (int i = 0; i < native::SoundMixer::VOICES; ++i) {
        channels.push_back(sound->play(0, 1000));
        ASSERT_NE(channels.back(), nullptr) << i;
    }
    // With every voice taken, play returns null instead of taking over a running channel.
    EXPECT_EQ(sound->play(), nullptr);

    int completed = 0;
    countCompletions(channels[3], completed);
    // Two 25 ms frames put channel 3 at 50 ms when it is stopped.
    native::Headless::runFrames(2);
    channels[3]->stop();
    EXPECT_NEAR(channels[3]->get_position(), 50.0, 0.05);
    native::Headless::runFrames(1);
    EXPECT_NEAR(channels[3]->get_position(), 50.0, 0.05);  // stopped where it was
    EXPECT_EQ(completed, 0);  // a stop sends no "soundComplete"
    // The stopped channel's voice can be taken again by a new play.
    EXPECT_NE(sound->play(), nullptr);
}

TEST_F(SoundTest, AnUnreferencedChannelPlaysToItsEnd) {
    auto sound = load(tone);
    // Only a weak reference is kept here, so whatever keeps the channel alive is held on the
    // mixer's side.
    std::weak_ptr<SoundChannel> weak = sound->play();
    native::Headless::runFrames(3);
    // At 75 ms the channel is still playing and still held.
    EXPECT_FALSE(weak.expired());
    native::Headless::runFrames(1);
    EXPECT_TRUE(weak.expired());  // released once its completion was sent
}

TEST_F(SoundTest, OtherRatesAndChannelCountsAreConverted) {
    const std::string path = dir / "stereo22k.wav";
    // 2205 stereo frames at 22050 Hz are 100 ms; the left level is 0.25 and the right is −0.75,
    // whose peak is reported as its magnitude 0.75.
    fixtures::writeWav(path, 22050, 2, 2205, [](int, int c) { return c == 0 ? 0.25 : -0.75; });
    auto sound = load(path);
    EXPECT_NEAR(sound->get_length(), 100.0, 0.1);
    auto channel = sound->play();
    native::Headless::runFrames(2);  // away from the resampler's ringing at the onset
    // The peaks show each channel stays on its own side after conversion to the mixer's rate.
    EXPECT_NEAR(channel->get_leftPeak(), 0.25, 0.01);
    EXPECT_NEAR(channel->get_rightPeak(), 0.75, 0.01);
}

TEST_F(SoundTest, Mp3TagsArriveAsId3EventInTheNextFrame) {
    struct Case {
        int rate;
        int mp3Frames;
        bool music;
    };
    // 20 frames of 1152 samples at 44100 Hz, or of 576 at 22050 Hz: 522.45 ms either way.
    for (const Case& c : {Case{44100, 20, false}, Case{44100, 20, true}, Case{22050, 20, false}, Case{22050, 20, true}}) {
        const std::string name = std::to_string(c.rate) + (c.music ? " music" : " effect");
        const std::string path = dir / "song.mp3";
        fixtures::writeSilentMp3(path, c.mp3Frames, "Baby Loop", "Quilbo Band", c.rate);
        auto sound = load(path, c.music);
        int id3Events = 0;
        sound->addEventListener(native::Event::ID3, [&](const native::EventPtr&) { ++id3Events; });
        EXPECT_EQ(id3Events, 0);
        // The ID3 event is sent neither during load nor during addEventListener, but on the first
        // frame run afterwards, so a listener added right after loading still receives it.
        native::Headless::runFrames(1);
        EXPECT_EQ(id3Events, 1) << name;
        EXPECT_EQ(sound->get_id3()->songName, "Baby Loop");
        EXPECT_EQ(sound->get_id3()->artist, "Quilbo Band");
        // Both rates give 23040 samples at 44.1 per ms (11520 at 22.05 give the same), about
        // 522.45 ms.
        EXPECT_NEAR(sound->get_length(), 23040 / 44.1, 0.05) << name;

        // Two passes make 1044.9 ms: 41 frames of 25 ms reach 1025, short of the end, and the 42nd
        // reaches 1050, past it.
        auto channel = sound->play(0, 2);
        ASSERT_NE(channel, nullptr);
        int completed = 0;
        countCompletions(channel, completed);
        native::Headless::runFrames(41);  // 1025 ms of 1044.9
        EXPECT_EQ(completed, 0) << name;
        native::Headless::runFrames(1);
        EXPECT_EQ(completed, 1) << name;
        native::Headless::runFrames(5);
        // Playing and completing do not resend the tags.
        EXPECT_EQ(id3Events, 1) << name;
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SoundTest, AnMp3WithoutTagsSendsNoId3) {
    const std::string path = dir / "plain.mp3";
    // Written with no song name or artist, so the file carries no tags.
    fixtures::writeSilentMp3(path, 10);
    auto sound = load(path);
    int id3Events = 0;
    sound->addEventListener(native::Event::ID3, [&](const native::EventPtr&) { ++id3Events; });
    native::Headless::runFrames(2);
    EXPECT_EQ(id3Events, 0);
    // A missing tag stays nullopt rather than becoming an empty string.
    EXPECT_EQ(sound->get_id3()->songName, std::nullopt);
}

TEST_F(SoundTest, BadFilesGiveOneWarningAndSilentPlaysThatEnd) {
    fixtures::writeBytes(dir / "broken.wav", {'R', 'I', 'F', 'F', 8, 0, 0, 0, 'W', 'A', 'V', 'E', 'j', 'u', 'n', 'k'});
    fixtures::writeBytes(dir / "text.mp3", std::vector<unsigned char>(300, 'x'));
    fixtures::writeBytes(dir / "empty.mp3", {});
    // 444 bytes declaring 2^31-1 frames a second of eight 32-bit channels.
    std::filesystem::copy_file(std::filesystem::path(QUILBO_SOURCE_DIR) / "tests/fuzz/corpus/sound/huge-rate.wav",
                               dir / "huge-rate.wav");
    // A chunk other than the samples that declares more than the file holds; a FIFO, which would block an open.
    fixtures::writeBytes(dir / "long-chunk.wav", {'R', 'I', 'F', 'F', 20, 0, 0, 0,    'W', 'A', 'V', 'E',
                                                  'L', 'I', 'S', 'T', 0,  0, 0, 0x7F, 'j', 'u', 'n', 'k'});
    // mkfifo returns 0 on success; without the pipe the loop below cannot check it.
    ASSERT_EQ(::mkfifo((dir / "fifo.wav").c_str(), 0644), 0);
    // missing.wav is never written, so its load fails at the open.
    for (const std::string name :
         {"missing.wav", "broken.wav", "text.mp3", "empty.mp3", "huge-rate.wav", "long-chunk.wav", "fifo.wav"}) {
        warnings.clear();
        const std::string path = dir / name;
        // Only text.mp3 is loaded as music, so the music flag also meets a bad file.
        auto sound = load(path, name == "text.mp3");
        // Each bad file gives exactly one warning, and that warning names the full path.
        ASSERT_EQ(warnings.size(), 1u) << name;
        EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];
        EXPECT_EQ(sound->get_length(), 0);
        // Even 9999 loops of a zero-length sound end on the first frame, with one completion,
        // silent peaks and no further warning.
        auto channel = sound->play(0, 9999);
        ASSERT_NE(channel, nullptr) << name;
        int completed = 0;
        countCompletions(channel, completed);
        native::Headless::runFrames(1);
        EXPECT_EQ(completed, 1) << name;
        EXPECT_EQ(channel->get_leftPeak(), 0);
        EXPECT_EQ(warnings.size(), 1u) << name;
    }
}

// A recording cut off: its data chunk declares about 4 GB but the file holds 100 ms. What the file holds plays,
// after one warning, and nothing is reserved for what it only claims.
TEST_F(SoundTest, ADataChunkRunningPastTheEndPlaysWhatTheFileHolds) {
    std::ifstream in(tone, std::ios::binary);
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The WAV writer puts the "data" tag at bytes 36 to 39; the assert confirms this before the
    // size at 40 to 43 is overwritten little-endian.
    ASSERT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    const unsigned char claimed[] = {0xAE, 0xF5, 0xFF, 0xFF};  // 4294964654 bytes
    std::copy(std::begin(claimed), std::end(claimed), bytes.begin() + 40);
    const std::string path = dir / "cut.wav";
    fixtures::writeBytes(path, bytes);

    // Loading reads only the bytes that exist: 4410 frames of 2 bytes are the 8820 that the
    // warning must quote.
    auto sound = load(path);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("8820"), std::string::npos) << warnings[0];  // the bytes the file holds
    EXPECT_NEAR(sound->get_length(), 100.0, 0.1);
    auto channel = sound->play();
    native::Headless::runFrames(2);
    // The samples before the cut play at the written 0.5 level.
    EXPECT_NEAR(channel->get_leftPeak(), 0.5, 0.01);
}

TEST_F(SoundTest, OnlyLocalAddressesLoad) {
    auto local = load("file://" + tone);
    EXPECT_NEAR(local->get_length(), 100.0, 1e-9);
    // A network address is refused at load with one warning and yields an empty sound.
    auto remote = load("http://example.com/x.wav");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("only local files"), std::string::npos);
    EXPECT_EQ(remote->get_length(), 0);
}

TEST(SoundTransform, BalanceLawGains) {
    struct Case {
        double volume, pan, left, right;
    };
    // Pan is clamped to −1..1, and the side away from the pan gets volume × (1 − |pan|). Volume
    // 0.5 with pan −0.25 gives left 0.5 and right 0.375, and pan 3 acts as 1. A negative or NaN
    // volume silences both sides, and a NaN pan acts as centre.
    for (const Case& c : {Case{1, 0, 1, 1}, Case{1, 0.5, 0.5, 1}, Case{0.8, -1, 0.8, 0}, Case{0.5, -0.25, 0.5, 0.375},
                          Case{1, 3, 0, 1}, Case{-1, 0, 0, 0}, Case{NAN, 0, 0, 0}, Case{1, NAN, 1, 1}}) {
        // The constructor takes volume first, then pan.
        SoundTransform t(c.volume, c.pan);
        EXPECT_DOUBLE_EQ(t.leftGain(), c.left) << c.volume << " " << c.pan;
        EXPECT_DOUBLE_EQ(t.rightGain(), c.right) << c.volume << " " << c.pan;
    }
}

}  // namespace
