#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include "engine/HeadlessGame.h"
#include "engine/system/GxDebugger.h"
#include "engine/system/GxList.h"
#include "engine/system/GxQuadTree.h"
#include "engine/system/debug/Perf.h"

namespace {

// A statistics window of its own, fed by hand; the virtual clock decides when it refreshes.
class PerfTest : public enginetest::HeadlessGame {
protected:
    void SetUp() override {
        HeadlessGame::SetUp();
        perf = GxWindow::make<Perf>("stats", 0, 0, false);
        perf->update();  // starts the refresh clock
        perf->_updateTimer = 0;
    }
    // Advances the clock by ms and asks for a refresh.
    void after(int ms) {
        native::Headless::setFramePeriod(ms);
        frames(1);
        perf->update();
    }
    // Two calls 501 ms apart in all: one refresh.
    void refresh() {
        after(300);
        after(201);
    }
    std::string text() const { return perf->_text->get_text(); }
    // The lines after the memory line.
    std::string figures() const {
        const std::string t = text();
        const std::size_t first = t.find('\n'), second = t.find('\n', first + 1);
        return t.substr(0, first) + "|" + t.substr(second + 1);
    }

    std::shared_ptr<Perf> perf;
};

TEST_F(PerfTest, IsAFixedWindowWithoutAHandle) {
    EXPECT_EQ(perf->_width, 90);
    EXPECT_EQ(perf->_height, 110);
    EXPECT_EQ(perf->_handle, nullptr);
    EXPECT_EQ(perf->_text->get_width(), 90);
}

TEST_F(PerfTest, RefreshesOnceMoreThan500MsHavePassedEachCallCountingAtMost500) {
    perf->flash(16);
    after(2000);  // a long pause counts as 500, which is not more than 500
    EXPECT_EQ(text(), "");
    after(1);
    EXPECT_NE(text(), "");
    EXPECT_EQ(perf->_updateTimer, 1);
    EXPECT_EQ(perf->_flashMarker, 0);

    perf->_text->set_text("");
    after(300);
    after(199);
    EXPECT_EQ(text(), "");
    after(1);
    EXPECT_NE(text(), "");
}

struct Samples {
    const char* name;
    int frames, frameMs;
    int updates, updateMs;
    int draws, drawMs;
    int steps, active;
    int visible, drawCalls;
    const char* expected;  // the lines without the memory line, which follows the first
};

class PerfFigures : public PerfTest, public ::testing::WithParamInterface<Samples> {};

TEST_P(PerfFigures, AveragesTheSamplesSinceTheLastRefresh) {
    const Samples& s = GetParam();
    for (int i = 0; i < s.frames; ++i) {
        perf->flash(s.frameMs);
        perf->visibleObjects(s.visible);
    }
    for (int i = 0; i < s.updates; ++i) perf->gxUpdate(s.updateMs);
    for (int i = 0; i < s.draws; ++i) {
        perf->gxDraw(s.drawMs);
        perf->drawCalls(s.drawCalls);
    }
    for (int i = 0; i < s.steps; ++i) perf->activeObjects(s.active);
    refresh();
    const std::string pools = "\nQuadTrees:" + std::to_string(GxQuadTree::_NUM_CACHED_QUAD_TREES) +
                              "\nLists:" + std::to_string(GxList::_NUM_CACHED_GX_LIST);
    EXPECT_EQ(figures(), s.expected + pools);
    const std::string t = text();
    const std::size_t memory = t.find('\n') + 1;
    EXPECT_TRUE(std::regex_match(t.substr(memory, t.find('\n', memory) - memory), std::regex(R"(\d+(\.\d\d?)?MB)")))
        << t;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PerfFigures,
    ::testing::Values(
        Samples{"Steady", 30, 16, 30, 1, 30, 2, 30, 40, 35, 3, "62/60fps|U:40 1ms\nD:35 2ms\nDrwTls:3"},
        // The update time is divided by the number of draws.
        Samples{"HalfTheDraws", 30, 16, 30, 1, 15, 2, 30, 40, 35, 3, "62/60fps|U:40 2ms\nD:35 2ms\nDrwTls:3"},
        // More samples than the buffers start with.
        Samples{"LongFrames", 100, 40, 100, 5, 100, 7, 100, 9, 8, 2, "25/60fps|U:9 5ms\nD:8 7ms\nDrwTls:2"},
        // A paused loop draws without steps; nothing at all reads 0 too.
        Samples{"NoSteps", 30, 16, 0, 0, 30, 2, 0, 0, 35, 3, "62/60fps|U:0 0ms\nD:35 2ms\nDrwTls:3"},
        Samples{"NoSamples", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "0/60fps|U:0 0ms\nD:0 0ms\nDrwTls:0"}),
    [](const ::testing::TestParamInfo<Samples>& info) { return std::string(info.param.name); });

TEST_F(PerfTest, ARefreshEmptiesTheBuffers) {
    for (int i = 0; i < 10; ++i) perf->flash(100);
    refresh();
    perf->flash(20);
    refresh();
    EXPECT_EQ(text().substr(0, text().find('\n')), "50/60fps");
}

// The game object feeds the overlay's own window while the overlay is up, and only then.
TEST_F(PerfTest, TheGameFeedsTheWindowWhileTheOverlayIsUp) {
    auto& shown = *game->_debugger->perf;
    native::Headless::setFramePeriod(17);
    frames(5);
    EXPECT_EQ(shown._flashMarker, 0);
    EXPECT_EQ(shown._objectMarker, 0);

    game->_debugger->visible = true;
    game->_debuggerUp = true;
    frames(10);  // 170 ms: no refresh yet
    EXPECT_EQ(shown._flashMarker, 10);
    EXPECT_EQ(shown._flash[0], 17);
    EXPECT_EQ(shown._visibleObjectMarker, 10);
    EXPECT_EQ(shown._objectMarker, 10);
    EXPECT_EQ(shown._gxUpdateMarker, 10);
    EXPECT_EQ(shown._gxDrawMarker, 10);
    EXPECT_EQ(shown._drawCallsMarker, 10);
}

}  // namespace
