/*
 * Tests Lib's URL opening, its timer under a headless and a driven clock, System::get_totalMemory,
 * and ObjectHash keyed by object identity. getURL must refuse anything but a web address with one
 * warning. An accepted address goes to urlOpener as one argument without a shell. urlOpener is
 * static state, so the fixture restores it after each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/system/ObjectHash.h"
#include "platform/system/System.h"
#include "platform/system/TimerClock.h"
#include "support/HeadlessFixture.h"
#include "support/TempFolder.h"
#include "support/WaitUntil.h"

namespace {

using native::Headless;
using native::Lib;

class LibTest : public platformtest::HeadlessTest {
protected:
    void TearDown() override {
        // Tests replace the opener, and restoring it here keeps one test's opener from reaching
        // the next.
        Lib::urlOpener = "xdg-open";
        HeadlessTest::TearDown();
    }
};

TEST_F(LibTest, GetUrlRefusesAnythingButWebAddresses) {
    // An opener that cannot start, so that an address wrongly accepted still launches nothing.
    Lib::urlOpener = "/nonexistent/opener";
    // Other schemes, a scheme with no host, a space, a newline, a leading dash an opener could
    // read as an option, and the empty string.
    for (const char* url : {"ftp://example.com/", "file:///etc/passwd", "javascript:alert(1)", "http://",
                            "https://example.com/a b", "https://example.com/\n", "-http://example.com", ""}) {
        warnings.clear();
        EXPECT_FALSE(Lib::getURL(url)) << url;
        // Each refusal gives exactly one warning.
        EXPECT_EQ(warnings.size(), 1u) << url;
    }
}

TEST_F(LibTest, GetUrlReportsAnOpenerThatCannotStart) {
    Lib::urlOpener = "/nonexistent/opener";
    EXPECT_FALSE(Lib::getURL("https://example.com/"));
    ASSERT_EQ(warnings.size(), 1u);
    // The warning names the opener that failed to start.
    EXPECT_NE(warnings[0].find("/nonexistent/opener"), std::string::npos) << warnings[0];
}

TEST_F(LibTest, GetUrlPassesTheAddressAsOneArgumentWithoutAShell) {
    const fixtures::TempFolder folder;
    const std::filesystem::path dir = folder.path();
    auto script = dir / "opener";
    auto out = dir / "args";
    auto marker = dir / "marker";
    // The script writes its argument count and first argument to a temporary file and then renames
    // it, so that the test never reads a half-written file.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > " << out.string() << ".tmp && mv "
                          << out.string() << ".tmp " << out.string() << "\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    Lib::urlOpener = script.string();
    // Both $(...) and backticks would run touch and create the marker if a shell ever read the
    // address.
    std::string url = "https://example.com/?q=$(touch%20" + marker.string() + ");`touch " + marker.string() + "`";
    // Spaces are removed because getURL refuses an address that contains one.
    url.erase(std::remove(url.begin(), url.end(), ' '), url.end());
    ASSERT_TRUE(Lib::getURL(url));
    // The opener runs detached; wait for what it wrote (the deadline is for a hang only).
    fixtures::waitUntil([&] { return std::filesystem::exists(out); }, std::chrono::minutes(1),
                        std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    // A count of 1 shows the whole address arrived as a single argument.
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(LibTest, OutsideHeadlessModeTheTimerFollowsRealTimeAndNeverDecreases) {
    Lib::reset();
    int last = Lib::getTimer();
    EXPECT_GE(last, 0);
    for (int i = 0; i < 1000; ++i) {
        int now = Lib::getTimer();
        ASSERT_GE(now, last);
        last = now;
    }
}

// Driven, the timer stands still between advances whatever the frames do; released, it follows the platform's
// clock again from where it stood, without a jump either way.
TEST_F(LibTest, ADrivenTimerMovesOnlyWhenAdvancedAndContinuesWhenReleased) {
    // Frames of 10 ms, so 50 frames put the timer at 500.
    Headless::setFramePeriod(10);
    Headless::runFrames(50);
    ASSERT_EQ(Lib::getTimer(), 500);
    // Driving from 0 pins the timer there; the three frames that follow leave it unmoved.
    native::TimerClock::drive(0);
    Headless::runFrames(3);
    EXPECT_EQ(Lib::getTimer(), 0);
    native::TimerClock::advance(16);
    native::TimerClock::advance(16);
    Headless::runFrames(1);
    EXPECT_EQ(Lib::getTimer(), 32);
    // The platform clock kept running under the driven timer: 500 + 3 × 10 + 1 × 10 = 540.
    EXPECT_EQ(native::TimerClock::platformNow(), 540);
    native::TimerClock::release();
    EXPECT_EQ(Lib::getTimer(), 32);
    Headless::runFrames(2);
    // After release, two 10 ms frames move the timer from 32 to 52.
    EXPECT_EQ(Lib::getTimer(), 52);
    Lib::reset();
    EXPECT_FALSE(native::TimerClock::driven());
}

TEST(System, TotalMemoryIsTheResidentSize) {
    int before = native::System::get_totalMemory();
    EXPECT_GT(before, 1 << 20);
    // 32 MiB filled with ones, so its pages are touched; the check asks for only 16 MiB of growth,
    // leaving margin.
    std::vector<char> block(32 << 20, 1);  // touched, so resident
    EXPECT_GT(native::System::get_totalMemory(), before + (16 << 20));
    EXPECT_EQ(block[12345], 1);
}

// Two Keys may hold the same n and still be different objects.
struct Key : rt::Object {
    int n;
    explicit Key(int n) : n(n) {}
};

// Entries are keyed by object identity: a and b both hold 1 yet stay separate, and setting a again
// replaces its value, leaving three entries. After b is removed, a second remove returns false and
// get gives 0.
TEST(ObjectHash, KeysByIdentity) {
    native::ObjectHash<Key, int> map;
    auto a = std::make_shared<Key>(1), b = std::make_shared<Key>(1), c = std::make_shared<Key>(3);
    map.set(a, 10);
    map.set(b, 20);
    map.set(c, 30);
    map.set(a, 11);
    EXPECT_EQ(map.size(), 3u);
    EXPECT_EQ(map.get(a), 11);
    EXPECT_EQ(map.get(b), 20);
    EXPECT_TRUE(map.remove(b));
    EXPECT_FALSE(map.remove(b));
    EXPECT_FALSE(map.exists(b));
    EXPECT_EQ(map.get(b), 0);
    EXPECT_EQ(map.values(), (std::vector<int>{11, 30}));
    EXPECT_EQ(map.get(c), 30);
}

}  // namespace
