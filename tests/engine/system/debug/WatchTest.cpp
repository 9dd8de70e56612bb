/*
 * Exercises the debugger's watch window, which lists one row per watched object and member. Each
 * row has a name field under the _names container and a value field under _values. Rows are added
 * and removed through GxG::watch and GxG::unwatch, laid out 15 apart, and their values are
 * refreshed each frame only while the overlay is up. Clicking a value turns it into an input
 * field, and text and keys arrive as injected SDL events. Return or submit writes the parsed text
 * back through the runtime's reflection, while Escape restores the old value. Gauge is a small
 * reflected class with one member of each converted kind.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/HeadlessGame.h"
#include "engine/system/GxDebugger.h"
#include "engine/system/debug/Log.h"
#include "engine/system/debug/Watch.h"
#include "platform/display/Stage.h"
#include "platform/text/TextFieldType.h"
#include "runtime/ClassInfo.h"

namespace {

// Members of every kind the watch window converts typed text into, and a property whose setter clamps.
class Gauge : public rt::Object {
public:
    double level = 1.5;
    int count = 7;
    bool on = true;
    std::string label = "start";
    int get_capped() const { return _capped; }
    // Clamps to 0..10 and returns the stored value, so typing 50 reads back 10.
    int set_capped(int v) { return _capped = std::clamp(v, 0, 10); }

private:
    int _capped = 3;
};

}  // namespace

// Registers the four fields and the property under "tests.debug.Gauge", the full class name that
// the name column shortens.
RT_CLASS(Gauge, void, "tests.debug.Gauge") {
    c.field("level", &Gauge::level)
        .field("count", &Gauge::count)
        .field("on", &Gauge::on)
        .field("label", &Gauge::label)
        .property("capped", &Gauge::get_capped, &Gauge::set_capped);
}

namespace {

class WatchTest : public enginetest::HeadlessGame {
protected:
    Watch& watch() { return *game->_debugger->watch; }
    WatchEntry& row(int i) { return *watch()._watching.at(i); }
    void show() {
        game->_debugger->visible = true;
        game->_debuggerUp = true;
    }
    // A click on a row's value, typed text and one key released, each as the window system sends it.
    void clickValue(int i) {
        // The point (5, 5) inside the value field is mapped to stage coordinates, so the click
        // lands on that row wherever the window is placed.
        auto point = row(i).valueDisplay->localToGlobal(native::Point(5, 5));
        moveTo(static_cast<int>(point->x), static_cast<int>(point->y));
        button(true, static_cast<int>(point->x), static_cast<int>(point->y));
        button(false, static_cast<int>(point->x), static_cast<int>(point->y));
        frames(1);
    }
    static void type(const std::string& text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // Copies at most one byte less than the buffer, so the zero left by e{} ends the text;
        // longer text is cut short.
        std::strncpy(e.text.text, text.c_str(), sizeof(e.text.text) - 1);
        native::SdlInput::inject(e);
    }
    static void key(bool down, SDL_Keycode sym, SDL_Scancode code) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = code;
        native::SdlInput::inject(e);
    }
    // End, then one Backspace per character: the field is empty, whatever the click did to the caret.
    void eraseAll(int i) {
        key(true, SDLK_END, SDL_SCANCODE_END);
        // The length is read before any key is sent, because all Backspaces are queued ahead of
        // the one frame that applies them.
        for (int k = row(i).valueDisplay->get_length(); k > 0; --k) key(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
        frames(1);
        ASSERT_EQ(row(i).valueDisplay->get_text(), "");
    }
    void press(SDL_Keycode sym, SDL_Scancode code) {
        key(true, sym, code);
        key(false, sym, code);
        frames(1);
    }

    // A fresh Gauge per test, so edits made by one test never show in another.
    std::shared_ptr<Gauge> gauge = std::make_shared<Gauge>();
};

// Watching the same object and member again keeps one row and ignores the new label, so three
// calls give two rows. The second row sits at y 15.
TEST_F(WatchTest, ARowPerObjectAndMember) {
    GxG::watch(gauge, "level");
    GxG::watch(gauge, "level", std::string("again"));
    GxG::watch(gauge, "count", std::string("pos"));
    ASSERT_EQ(watch()._watching.size(), 2u);
    EXPECT_EQ(row(1).nameDisplay->get_text(), "pos");
    EXPECT_EQ(row(1).valueDisplay->y, 15);
    EXPECT_EQ(row(0).nameDisplay->get_parent(), watch()._names);
    EXPECT_EQ(row(0).valueDisplay->get_parent(), watch()._values);
}

struct NameCase {
    double windowWidth;
    const char* shown;
};

class WatchNames : public WatchTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(WatchNames, TheNameColumnShortensTheClassNameToFit) {
    watch().resize(GetParam().windowWidth, 100);
    GxG::watch(gauge, "level");
    watch().updateSize();
    EXPECT_EQ(row(0).nameDisplay->get_text(), GetParam().shown);
}

// At width 200 only the member fits, at 300 the short class name is added, and at 500 the full
// registered name is shown.
INSTANTIATE_TEST_SUITE_P(Table, WatchNames,
                         ::testing::Values(NameCase{200, "level"}, NameCase{300, "Gauge.level"},
                                           NameCase{500, "tests.debug.Gauge.level"}));

// Each removal moves the last row into the gap. [level, B, C, count] loses level and becomes
// [count, B, C], then loses count and becomes [C, B], and the rows are laid out again from y 0.
TEST_F(WatchTest, RemovingAnObjectMovesTheLastRowIntoItsPlace) {
    auto b = std::make_shared<Gauge>(), c = std::make_shared<Gauge>();
    GxG::watch(gauge, "level");
    GxG::watch(b, "level", std::string("B"));
    GxG::watch(c, "level", std::string("C"));
    GxG::watch(gauge, "count");
    GxG::unwatch(gauge);
    ASSERT_EQ(watch()._watching.size(), 2u);
    EXPECT_EQ(row(0).custom, "C");
    EXPECT_EQ(row(1).custom, "B");
    EXPECT_EQ(row(0).nameDisplay->y, 0);
    EXPECT_EQ(row(1).valueDisplay->y, 15);
    EXPECT_EQ(watch()._names->get_numChildren(), 2);

    GxG::unwatch(b, std::string("count"));  // no such row
    EXPECT_EQ(watch()._watching.size(), 2u);
    GxG::unwatch(b, std::string("level"));
    EXPECT_EQ(watch()._watching.size(), 1u);
}

// The window's height follows its rows only when updateSize runs; watching three members leaves it
// at 30 until then.
TEST_F(WatchTest, TheWindowGrowsToHoldItsRows) {
    watch().resize(200, 30);
    for (const char* member : {"level", "count", "on"}) GxG::watch(gauge, member);
    EXPECT_EQ(watch()._height, 30);  // catches up at the next sizing
    watch().updateSize();
    EXPECT_EQ(watch()._height, 62);
    EXPECT_EQ(watch()._values->x, 102);
    EXPECT_EQ(row(2).valueDisplay->get_width(), 90);
}

TEST_F(WatchTest, ValuesAreRefreshedEveryFrameWhileTheOverlayIsUp) {
    GxG::watch(gauge, "level");
    // A member the class lacks and a null object still get rows, which show "null" once refreshed.
    GxG::watch(gauge, "missing");
    GxG::watch(nullptr, "level");
    frames(1);
    EXPECT_EQ(row(0).valueDisplay->get_text(), "");  // the overlay is hidden: nothing refreshes
    show();
    gauge->level = 2.25;
    frames(1);
    EXPECT_EQ(row(0).valueDisplay->get_text(), "2.25");
    EXPECT_EQ(row(1).valueDisplay->get_text(), "null");
    EXPECT_EQ(row(2).valueDisplay->get_text(), "null");
}

struct EditCase {
    const char* member;
    const char* typed;
    const char* shownAfter;
};

class WatchEdits : public WatchTest, public ::testing::WithParamInterface<EditCase> {};

// Each case clicks the value, clears it, types text and presses Return. It then checks that the
// member read back through reflection and the shown text agree.
TEST_P(WatchEdits, TypedTextIsWrittenBackThroughTheRuntime) {
    const EditCase& c = GetParam();
    show();
    GxG::watch(gauge, c.member);
    frames(1);
    clickValue(0);
    ASSERT_TRUE(row(0).editing);
    EXPECT_TRUE(watch().editing);
    EXPECT_EQ(row(0).valueDisplay->get_type(), native::TextFieldType::INPUT);
    EXPECT_TRUE(row(0).valueDisplay->get_background());
    EXPECT_EQ(row(0).valueDisplay->get_defaultTextFormat()->color, 0x000000);

    eraseAll(0);
    type(c.typed);
    frames(1);
    press(SDLK_RETURN, SDL_SCANCODE_RETURN);
    EXPECT_FALSE(row(0).editing);
    EXPECT_EQ(row(0).valueDisplay->get_type(), native::TextFieldType::DYNAMIC);
    EXPECT_FALSE(row(0).valueDisplay->get_background());
    EXPECT_EQ(rt::Reflect::field(rt::Dynamic(gauge), c.member).toString(), c.shownAfter);
    EXPECT_EQ(row(0).valueDisplay->get_text(), c.shownAfter);
    EXPECT_FALSE(watch().editing);
}

// Numbers keep their leading numeric part ("12.5abc" gives 12.5, " -42x" gives -42), and text with
// none gives 0. For the bool, both "0" and "true" read back false. The property goes through its
// clamping setter.
INSTANTIATE_TEST_SUITE_P(Table, WatchEdits,
                         ::testing::Values(EditCase{"level", "12.5abc", "12.5"}, EditCase{"level", "abc", "0"},
                                           EditCase{"count", " -42x", "-42"}, EditCase{"on", "0", "false"},
                                           EditCase{"on", "true", "false"}, EditCase{"label", "hello", "hello"},
                                           EditCase{"capped", "50", "10"}));

// There is no eraseAll here, so "99" is added to the shown "7", yet Escape still puts back 7 and
// leaves the member untouched.
TEST_F(WatchTest, EscapeRestoresTheOldValue) {
    show();
    GxG::watch(gauge, "count");
    frames(1);
    clickValue(0);
    type("99");
    frames(1);
    press(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(row(0).editing);
    EXPECT_EQ(gauge->count, 7);
    EXPECT_EQ(row(0).valueDisplay->get_text(), "7");
}

// submit writes the edited row without any key press and ends edit mode.
TEST_F(WatchTest, SubmitWritesEveryEditedRow) {
    show();
    GxG::watch(gauge, "label");
    frames(1);
    clickValue(0);
    eraseAll(0);
    type("typed");
    frames(1);
    watch().submit();
    EXPECT_EQ(gauge->label, "typed");
    EXPECT_FALSE(watch().editing);
}

// Writing to a member the class lacks ends editing and logs exactly one line starting "ERROR: ".
TEST_F(WatchTest, AMemberThatCannotBeWrittenIsReportedInTheLog) {
    show();
    GxG::watch(gauge, "missing");
    frames(1);
    clickValue(0);
    type("1");
    frames(1);
    press(SDLK_RETURN, SDL_SCANCODE_RETURN);
    EXPECT_FALSE(row(0).editing);
    const auto& lines = game->_debugger->log->_lines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("ERROR: ", 0), 0u);
}

// Switching state unwatches everything and removes every name and value field from both
// containers.
TEST_F(WatchTest, AStateSwitchRemovesEveryWatch) {
    GxG::watch(gauge, "level");
    GxG::watch(gauge, "count");
    GxG::switchState(std::make_shared<OtherTracedState>());
    frames(1);
    EXPECT_TRUE(watch()._watching.empty());
    EXPECT_EQ(watch()._names->get_numChildren(), 0);
    EXPECT_EQ(watch()._values->get_numChildren(), 0);
}

}  // namespace
