/*
 * Tests the debugger's log window through the GxG facade, on a headless game whose debugger owns
 * the log. Each test reads both the stored line list and the text field built from it. They cover
 * how values turn into text, warnings the engine already emits, the 200-line cap, scrolling to the
 * newest line, clearing, resizing, and logging with no game running.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/GxTypedGroup.h"
#include "engine/HeadlessGame.h"
#include "engine/system/GxDebugger.h"
#include "engine/system/debug/Log.h"
#include "runtime/Exception.h"

namespace {

class LogTest : public enginetest::HeadlessGame {
protected:
    // Reads the running game's own log, so these tests see exactly what the facade wrote.
    Log& log() { return *game->_debugger->log; }
};

TEST_F(LogTest, TheFacadeLogsTheTextFormsOfValues) {
    GxG::log("plain");
    GxG::log(rt::Dynamic());
    GxG::log(rt::Dynamic::array({1, 2.5, "a", rt::Dynamic()}));
    // An empty array becomes an empty line, which still adds its own line break to the text.
    GxG::log(rt::Dynamic::array({}));
    GxG::log(std::static_pointer_cast<rt::Object>(std::make_shared<Thing>()));
    EXPECT_EQ(log()._lines,
              (std::vector<std::string>{"plain", "ERROR: null object", "1, 2.5, a, null", "", "Thing"}));
    EXPECT_EQ(log()._text->get_text(), "plain\nERROR: null object\n1, 2.5, a, null\n\nThing\n");
}

TEST_F(LogTest, LinesTheEngineAlreadyLogsAppearInTheWindow) {
    std::make_shared<GxTypedGroup>()->add(nullptr);
    ASSERT_EQ(log()._lines.size(), 1u);
    EXPECT_EQ(log()._lines[0], "WARNING: Cannot add a `null` object to a GxGroup.");
}

TEST_F(LogTest, KeepsTheLast200Lines) {
    for (int i = 1; i <= 201; ++i) GxG::log("line " + std::to_string(i));
    std::string expected;
    for (int i = 2; i <= 201; ++i) expected += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(log()._lines.size(), 200u);
    EXPECT_EQ(log()._lines.front(), "line 2");
    EXPECT_EQ(log()._text->get_text(), expected);
    // Once the log is full, each new line drops the oldest one, from the list and from the text
    // alike.
    GxG::log("line 202");
    EXPECT_EQ(log()._lines.front(), "line 3");
    EXPECT_EQ(log()._text->get_text(), expected.substr(expected.find('\n') + 1) + "line 202\n");
}

TEST_F(LogTest, TheNewestLineStaysInView) {
    for (int i = 1; i <= 40; ++i) GxG::log("line " + std::to_string(i));
    auto& text = *log()._text;
    ASSERT_GT(text.get_maxScrollV(), 1);
    EXPECT_EQ(text.get_scrollV(), text.get_maxScrollV());
    // The last line with text (the field ends with an empty line after the final break) is shown.
    EXPECT_GE(text.get_bottomScrollV(), text.get_numLines() - 1);
    // The line count includes the empty line after the final break, so the newest logged line sits
    // at count minus two.
    EXPECT_EQ(text.getLineText(text.get_numLines() - 2), "line 40");
}

TEST_F(LogTest, ClearEmptiesTheWindowAndScrollsToTheTop) {
    for (int i = 0; i < 30; ++i) GxG::log("x");
    GxG::clearLog();
    EXPECT_TRUE(log()._lines.empty());
    EXPECT_EQ(log()._text->get_text(), "");
    EXPECT_EQ(log()._text->get_scrollV(), 1);
    GxG::log("again");
    EXPECT_EQ(log()._text->get_text(), "again\n");
}

TEST_F(LogTest, TheTextFollowsTheWindowSize) {
    log().resize(300, 200);
    EXPECT_EQ(log()._text->get_width(), 290);
    EXPECT_EQ(log()._text->get_height(), 185);
    EXPECT_EQ(log()._text->x, 2);
    EXPECT_EQ(log()._text->y, 15);
}

// There is no fixture here, so there is no game. Logging and clearing do nothing, but changing the
// layout throws.
TEST(LogWithoutDebugger, LoggingWithoutAGameDropsTheLine) {
    ASSERT_EQ(GxG::_game, nullptr);
    GxG::log("nowhere");
    GxG::clearLog();
    EXPECT_THROW(GxG::setDebuggerLayout(1), rt::Exception);
}

}  // namespace
