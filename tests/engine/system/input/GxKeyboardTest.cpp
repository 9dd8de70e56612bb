/*
 * Checks the keyboard table through the shared InputFixture. Key codes are injected as down, up or
 * tap events and frames() advances the game so they are applied. Each test then reads the per-key
 * boolean flags, the pressed/justPressed/justReleased queries by name, or the per-code slot and
 * its current state. Beyond the plain table, the tests cover how volume hot keys, debugger keys,
 * an editing watch window, a running replay and a focus loss take or alter a key event before it
 * reaches the table. Parameterized suites drive the volume and replay-cancel cases from tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InputFixture.h"

namespace {

using inputtest::InputFixture;

// Platform key codes used by the tests; the same values appear in the name table checked by
// KeyTableHasEveryNameWithItsPlatformCode.
constexpr int KEY_A = 65;
constexpr int KEY_X = 88;
constexpr int KEY_ZERO = 48;
constexpr int KEY_SLASH = 191;
constexpr int KEY_BACKSLASH = 220;
constexpr int KEY_BACKQUOTE = 192;

// Each name must map to the listed code. Names listed with 0 read the same as the undeclared
// NOSUCHKEY, and SLASH and NUMPADSLASH share 191.
TEST_F(InputFixture, KeyTableHasEveryNameWithItsPlatformCode) {
    const std::vector<std::pair<std::string, int>> table = {
        {"A", 65},         {"Z", 90},        {"ZERO", 48},     {"NINE", 57},      {"PAGEUP", 33},
        {"PAGEDOWN", 34},  {"HOME", 36},     {"END", 35},      {"INSERT", 45},    {"ESCAPE", 27},
        {"MINUS", 189},    {"PLUS", 187},    {"DELETE", 46},   {"BACKSPACE", 8},  {"LBRACKET", 219},
        {"RBRACKET", 221}, {"BACKSLASH", 220}, {"CAPSLOCK", 20}, {"SEMICOLON", 186}, {"QUOTE", 222},
        {"ENTER", 13},     {"SHIFT", 16},    {"COMMA", 188},   {"PERIOD", 190},   {"SLASH", 191},
        {"NUMPADSLASH", 191}, {"CONTROL", 17}, {"ALT", 18},    {"SPACE", 32},     {"UP", 38},
        {"DOWN", 40},      {"LEFT", 37},     {"RIGHT", 39},    {"TAB", 9},        {"F1", 0},
        {"NUMPADZERO", 0}, {"NUMPADPERIOD", 0}, {"NOSUCHKEY", 0}};
    // The name is streamed into the failure message, so a mismatch reports which entry failed.
    for (const auto& [name, code] : table) EXPECT_EQ(GxG::keys->getKeyCode(name), code) << name;
    EXPECT_EQ(GxG::keys->toString(), "Keyboard");
}

TEST_F(InputFixture, EveryKeyFlagIsReadAndWrittenByName) {
    // Wrapping the keyboard in rt::Dynamic lets the reflection calls list, read and write its
    // flags by string name.
    const rt::Dynamic keys(GxG::keys);
    const std::vector<std::string> names = rt::Reflect::fields(keys);
    for (const char* flag : {"ESCAPE", "F12", "NUMPADNINE", "NUMPADPLUS", "CAPSLOCK", "NUMPADSLASH", "RIGHT"})
        EXPECT_NE(std::find(names.begin(), names.end(), flag), names.end()) << flag;

    // A write by reflection must be seen by the member and by pressed(), and a member write must
    // be seen by reflection.
    rt::Reflect::setField(keys, "SPACE", true);
    EXPECT_TRUE(GxG::keys->SPACE);
    EXPECT_TRUE(GxG::keys->pressed("SPACE"));
    GxG::keys->W = true;
    EXPECT_EQ(rt::Reflect::field(keys, "W"), rt::Dynamic(true));

    // A name the keyboard does not declare is held by name and read the same way.
    rt::Reflect::setField(keys, "JUMP", true);
    EXPECT_TRUE(GxG::keys->pressed("JUMP"));
    // An unset name reads as not pressed rather than failing.
    EXPECT_FALSE(GxG::keys->pressed("NOSUCHFLAG"));
    EXPECT_FALSE(GxG::keys->pressed("_total"));  // not a flag
}

// Code 191 is shared by two names. A key-down sets only the NUMPADSLASH flag, so pressed("SLASH")
// follows that flag and stays false, while justPressed reports both names because it follows the
// shared code's state.
TEST_F(InputFixture, SlashCodeDrivesTheNumpadSlashEntry) {
    keyDown(KEY_SLASH);
    frames();
    EXPECT_TRUE(GxG::keys->NUMPADSLASH);
    EXPECT_FALSE(GxG::keys->SLASH);
    EXPECT_FALSE(GxG::keys->pressed("SLASH"));
    EXPECT_TRUE(GxG::keys->justPressed("SLASH"));
    EXPECT_TRUE(GxG::keys->justPressed("NUMPADSLASH"));
}

// A raw SDL key event injected through the native layer must take the same path to the table as
// the fixture's keyDown helper. The key-up in the next frame clears the flag and leaves
// justReleased set.
TEST_F(InputFixture, RealWindowKeysReachTheTable) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_w;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    native::SdlInput::inject(e);
    frames();
    EXPECT_TRUE(GxG::keys->W);
    EXPECT_TRUE(GxG::keys->justPressed("W"));
    e.type = SDL_KEYUP;
    native::SdlInput::inject(e);
    frames();
    EXPECT_FALSE(GxG::keys->W);
    EXPECT_TRUE(GxG::keys->justReleased("W"));
}

// One volume hot-key case: the code tapped, volume and mute before, and the volume expected
// afterwards.
struct VolumeCase {
    const char* name;
    int keyCode;
    double volumeBefore;
    bool muteBefore;
    double volumeAfter;
};

class VolumeKeys : public InputFixture, public ::testing::WithParamInterface<VolumeCase> {};

// A tap (down then up) of a volume key must change the volume once, clear mute, pass the new value
// to volumeHandler exactly once and show the sound tray. When the code has a table entry, the
// release is consumed by the hot key, so the entry stays held.
TEST_P(VolumeKeys, ReleaseChangesTheVolumeShowsTheTrayAndLeavesTheKeyHeld) {
    const VolumeCase& c = GetParam();
    GxG::volume = c.volumeBefore;
    GxG::mute = c.muteBefore;
    std::vector<double> handled;
    // The handler captures the local vector by reference, so it is set back to nullptr before the
    // test returns.
    GxG::volumeHandler = [&](double v) { handled.push_back(v); };
    const int slot = c.keyCode;
    // slot() can yield an empty result for codes without an entry, which the check below allows
    // for.
    const auto entryBefore = GxG::keys->slot(slot);

    tap(c.keyCode);
    frames();
    GxG::volumeHandler = nullptr;

    // A tolerance is used because 0.5 + 0.1 is not exactly 0.6 in floating point.
    EXPECT_NEAR(GxG::volume, c.volumeAfter, 1e-12);
    EXPECT_FALSE(GxG::mute);
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_NEAR(handled[0], c.volumeAfter, 1e-12);
    EXPECT_TRUE(game->_soundTray->visible);
    EXPECT_TRUE(game->_updateSoundTray);
    if (entryBefore) {  // the main-keyboard keys have entries: the release did not reach them
        EXPECT_GT(entryBefore->current, 0);
        EXPECT_TRUE(GxG::keys->pressed(entryBefore->name));
    }
}

// Each case name becomes the test suffix. With steps of 0.1, 0.5 goes to 0.6, full volume stays at
// 1.0, 0.05 minus 0.1 clamps to 0.0, and a muted 0.3 is raised to 0.4 with mute cleared.
INSTANTIATE_TEST_SUITE_P(Table, VolumeKeys,
                         ::testing::Values(VolumeCase{"PlusFromHalf", 187, 0.5, false, 0.6},
                                           VolumeCase{"PlusAtFull", 187, 1.0, false, 1.0},
                                           VolumeCase{"MinusClampsAtZero", 189, 0.05, false, 0.0},
                                           VolumeCase{"PlusClearsMute", 187, 0.3, true, 0.4},
                                           VolumeCase{"NumpadPlus", 107, 0.5, false, 0.6},
                                           VolumeCase{"NumpadMinusClearsMute", 109, 0.5, true, 0.4}),
                         [](const ::testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.name); });

// Each zero tap toggles mute. The handler gets 0 when muting and the kept volume 0.7 when
// unmuting, while GxG::volume itself stays 0.7. Four taps, the last on the numpad code, give 0,
// 0.7, 0, 0.7 and end unmuted.
TEST_F(InputFixture, ZeroKeyMutesAndUnmutesAlternately) {
    GxG::volume = 0.7;
    GxG::mute = false;
    std::vector<double> handled;
    GxG::volumeHandler = [&](double v) { handled.push_back(v); };
    for (int i = 0; i < 3; ++i) tap(KEY_ZERO);
    tap(96);  // numpad zero
    frames();
    GxG::volumeHandler = nullptr;
    EXPECT_EQ(handled, (std::vector<double>{0, 0.7, 0, 0.7}));
    EXPECT_FALSE(GxG::mute);
    EXPECT_DOUBLE_EQ(GxG::volume, 0.7);
    EXPECT_TRUE(GxG::keys->ZERO);  // kept held until the next reset
    // resetInput clears the held flag the hot key left behind.
    GxG::resetInput();
    EXPECT_FALSE(GxG::keys->ZERO);
}

// With useSoundHotKeys off, the plus code passes through as an ordinary key: volume and tray are
// untouched and the table records the release.
TEST_F(InputFixture, WithoutSoundHotKeysVolumeKeysAreOrdinaryKeys) {
    game->useSoundHotKeys = false;
    GxG::volume = 0.5;
    tap(187);
    frames();
    EXPECT_DOUBLE_EQ(GxG::volume, 0.5);
    EXPECT_FALSE(game->_soundTray->visible);
    EXPECT_TRUE(GxG::keys->justReleased("PLUS"));
}

// With no overlay, backslash and backquote open nothing and are released in the table like any
// other key.
TEST_F(InputFixture, DebuggerKeysWithoutAnOverlayAreOrdinaryKeys) {
    tap(KEY_BACKSLASH);
    tap(KEY_BACKQUOTE);
    frames();
    EXPECT_FALSE(game->_debuggerUp);
    EXPECT_FALSE(GxG::keys->BACKSLASH);
    EXPECT_TRUE(GxG::keys->justReleased("BACKSLASH"));
}

// With an overlay present, backslash shows it and backquote hides it. The toggling release is
// consumed, so the key stays held. The slot reads 2 in the frame of the press and 1 in the next,
// the just-pressed then held progression.
TEST_F(InputFixture, DebuggerKeysToggleAnExistingOverlayAndStayHeld) {
    game->overlay = true;
    tap(KEY_BACKSLASH);
    frames();
    EXPECT_TRUE(game->overlayVisible);
    EXPECT_TRUE(game->_debuggerUp);
    EXPECT_TRUE(GxG::keys->BACKSLASH);
    EXPECT_EQ(GxG::keys->slot(KEY_BACKSLASH)->current, 2);
    frames();
    EXPECT_EQ(GxG::keys->slot(KEY_BACKSLASH)->current, 1);

    tap(KEY_BACKQUOTE);
    frames();
    EXPECT_FALSE(game->overlayVisible);
    EXPECT_FALSE(game->_debuggerUp);
    EXPECT_TRUE(GxG::keys->BACKSLASH);  // until the next reset
}

// While the debugger's watch window is editing, key events are kept from the table and from
// record(). A key already held when editing began keeps its held state, because its key-up is
// withheld too.
TEST_F(InputFixture, KeysBelongToTheWatchWindowWhileItEdits) {
    game->_debuggerUp = true;
    game->watchEditing = true;
    keyDown(KEY_A);
    frames();
    EXPECT_FALSE(GxG::keys->A);
    EXPECT_FALSE(GxG::keys->record().has_value());

    // Held from before the edit: its release is not seen either.
    game->watchEditing = false;
    keyDown(KEY_A);
    frames();
    game->watchEditing = true;
    keyUp(KEY_A);
    frames();
    EXPECT_TRUE(GxG::keys->A);
    EXPECT_EQ(GxG::keys->slot(KEY_A)->current, 1);
}

// One replay-cancel case: the names that cancel, the code pressed, whether playback ends, and
// whether the key-down still reached the table.
struct CancelCase {
    const char* name;
    std::vector<std::string> cancelKeys;
    int keyCode;
    bool cancels;
    bool applied;  // the key reached the table
};

class ReplayCancelKeys : public InputFixture, public ::testing::WithParamInterface<CancelCase> {};

// Cancelling calls the replay callback once and clears it. applied is sampled in the afterEvents
// hook, so it shows whether the key-down reached the table in that frame.
TEST_P(ReplayCancelKeys, ListedKeysEndThePlaybackThroughTheCallback) {
    const CancelCase& c = GetParam();
    startEmptyReplay();
    game->_replayCancelKeys = c.cancelKeys;
    int called = 0;
    game->_replayCallback = [&] { ++called; };
    bool applied = false;
    afterEvents([&] { applied = GxG::keys->any(); });
    keyDown(c.keyCode);
    frames();
    EXPECT_EQ(called, c.cancels ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(game->_replayCallback), !c.cancels);
    EXPECT_EQ(applied, c.applied);
}

// Listed names and ANY cancel, and MOUSE matches no key. A debugger key does not cancel even with
// ANY and is the only case that reaches the table; every other key-down is kept from it while
// cancel keys are set.
INSTANTIATE_TEST_SUITE_P(Table, ReplayCancelKeys,
                         ::testing::Values(CancelCase{"Listed", {"Z", "X"}, KEY_X, true, false},
                                           CancelCase{"NotListed", {"Z", "X"}, KEY_A, false, false},
                                           CancelCase{"Any", {"ANY"}, KEY_A, true, false},
                                           CancelCase{"MouseIsNoKey", {"MOUSE"}, KEY_A, false, false},
                                           CancelCase{"DebuggerKeyGoesToTheTable", {"ANY"}, KEY_BACKSLASH, false, true}),
                         [](const ::testing::TestParamInfo<CancelCase>& info) { return std::string(info.param.name); });

// With no callback set, a cancel key stops the replay directly. Stopping resets every device, so
// both the cancel key and the earlier held A read released.
TEST_F(InputFixture, CancelKeyWithoutCallbackStopsTheReplay) {
    keyDown(KEY_A);  // held when the replay stops: stopping resets every device
    frames();
    game->_replaying = true;
    game->_replayCancelKeys = std::vector<std::string>{"X"};
    keyDown(KEY_X);
    frames();
    EXPECT_FALSE(game->_replaying);
    EXPECT_FALSE(GxG::keys->X);
    EXPECT_FALSE(GxG::keys->A);
}

// During a replay key-ups are dropped, so A, pressed before playback, still reads held after its
// key-up in the afterEvents sample.
TEST_F(InputFixture, KeyUpsAreIgnoredDuringAnyReplay) {
    keyDown(KEY_A);
    frames();
    startEmptyReplay();  // no cancel keys: key-downs still reach the table
    bool held = false;
    int current = 0;
    afterEvents([&] {
        held = GxG::keys->A;
        current = GxG::keys->slot(KEY_A)->current;
    });
    keyUp(KEY_A);
    frames();
    EXPECT_TRUE(held);
    EXPECT_GT(current, 0);
}

// A focus loss from the headless backend releases every key, so any() reads false.
TEST_F(InputFixture, LosingTheFocusReleasesEveryKey) {
    keyDown(KEY_A);
    frames();
    native::Headless::injectFocus(false);
    frames();
    EXPECT_FALSE(GxG::keys->A);
    EXPECT_FALSE(GxG::keys->any());
}

}  // namespace
