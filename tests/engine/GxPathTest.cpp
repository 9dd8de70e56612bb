/*
 * Checks a path's node list (clamped insertion and removal, copying or keeping added points, head
 * and tail, sharing a given list) and the debug plugin that tracks paths and draws them. A path
 * joins the display when it is made and leaves it on destroy or when it is released. While visual
 * debugging is on, the display draws each registered path into each camera of GxG::cameras. A
 * fixture installs a fresh display, two cameras with IDs 0 and 1, and visual debugging, then
 * restores the camera list. Scene tests run through the engine facade and read pixels back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GxCameraScene.h"
#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxPath.h"
#include "engine/plugin/DebugPathDisplay.h"

namespace {

// Builds through add, so each node is a new point at the given coordinates.
std::shared_ptr<GxPath> pathOf(std::initializer_list<std::pair<double, double>> points) {
    auto path = std::make_shared<GxPath>();
    for (const auto& [x, y] : points) path->add(x, y);
    return path;
}

// Copies the coordinates out so whole paths compare in a single EXPECT_EQ.
std::vector<std::pair<double, double>> coordinates(const GxPath& path) {
    std::vector<std::pair<double, double>> out;
    for (const GxPointPtr& node : *path.nodes) out.emplace_back(node->x, node->y);
    return out;
}

using Coordinates = std::vector<std::pair<double, double>>;

TEST(GxPath, NodesAreInsertedAtClampedIndexes) {
    struct Case {
        const char* name;
        int index;
        Coordinates expected;
    };
    // Insertion clamps the index: a negative one leaves the path as it was, 0 puts the node first,
    // and anything past the end appends it.
    for (const Case& c : {Case{"negative: unchanged", -1, {{0, 0}, {1, 1}, {2, 2}}},
                          Case{"front", 0, {{9, 9}, {0, 0}, {1, 1}, {2, 2}}},
                          Case{"middle", 2, {{0, 0}, {1, 1}, {9, 9}, {2, 2}}},
                          Case{"beyond the end: appended", 100, {{0, 0}, {1, 1}, {2, 2}, {9, 9}}}}) {
        SCOPED_TRACE(c.name);
        auto path = pathOf({{0, 0}, {1, 1}, {2, 2}});
        path->addAt(9, 9, c.index);
        EXPECT_EQ(coordinates(*path), c.expected);
    }
}

TEST(GxPath, AddPointCopiesUnlessAskedToKeepTheReference) {
    auto path = std::make_shared<GxPath>();
    auto node = std::make_shared<GxPoint>(3, 4);
    // Without the flag a copy is stored, with it the point itself; index 0 puts it first and -1
    // adds nothing, so the order ends as reference, copy, reference, and changing node later
    // leaves the copy at 3.
    path->addPoint(node);
    path->addPoint(node, true);
    path->addPointAt(node, 0, true);
    path->addPointAt(node, -1, true);
    ASSERT_EQ(path->nodes->size(), 3u);
    EXPECT_EQ((*path->nodes)[0], node);
    EXPECT_NE((*path->nodes)[1], node);
    EXPECT_EQ((*path->nodes)[2], node);
    node->x = 7;
    EXPECT_EQ((*path->nodes)[1]->x, 3);
}

TEST(GxPath, RemovesByIdentityAndByClampedIndex) {
    auto path = pathOf({{0, 0}, {1, 1}, {2, 2}});
    const GxPointPtr second = (*path->nodes)[1];
    // remove matches by identity, so an equal point that is a different object is not found and
    // nothing changes.
    EXPECT_EQ(path->remove(std::make_shared<GxPoint>(1, 1)), nullptr);  // same place, another object
    EXPECT_EQ(path->nodes->size(), 3u);
    EXPECT_EQ(path->remove(second), second);
    EXPECT_EQ(coordinates(*path), (Coordinates{{0, 0}, {2, 2}}));

    path->add(5, 5);
    const GxPointPtr last = path->tail();
    // removeAt clamps too: past the end removes the last node, -1 counts from the end, and an
    // empty path gives null.
    EXPECT_EQ(path->removeAt(10), last);  // beyond the end: the last node
    EXPECT_EQ(coordinates(*path), (Coordinates{{0, 0}, {2, 2}}));
    EXPECT_EQ(path->removeAt(-1)->x, 2);  // counted from the end
    EXPECT_EQ(path->removeAt(0)->x, 0);
    EXPECT_EQ(path->removeAt(0), nullptr);
}

TEST(GxPath, HeadAndTail) {
    auto path = std::make_shared<GxPath>();
    EXPECT_EQ(path->head(), nullptr);
    EXPECT_EQ(path->tail(), nullptr);
    path->add(1, 2);
    EXPECT_EQ(path->head(), path->tail());
    path->add(3, 4);
    EXPECT_EQ(path->head()->x, 1);
    EXPECT_EQ(path->tail()->x, 3);
}

TEST(GxPath, KeepsUsingTheArrayItWasGiven) {
    auto nodes = std::make_shared<GxPath::NodeList>();
    // The path keeps the list it was given, so a node pushed onto that list later becomes the
    // path's head.
    auto path = std::make_shared<GxPath>(nodes);
    nodes->push_back(std::make_shared<GxPoint>(5, 6));
    EXPECT_EQ(path->head()->x, 5);
}

// A path that records its debug draws into a shared trace.
class TracedPath : public GxPath {
public:
    // Records name@camera ID, or -1 for a null camera, instead of drawing, so the display's call
    // order can be compared as strings.
    TracedPath(std::string Name, std::vector<std::string>* Trace) : name(std::move(Name)), trace(Trace) {}
    void drawDebug(const std::shared_ptr<GxCamera>& Camera) override {
        trace->push_back(name + "@" + std::to_string(Camera ? Camera->ID : -1));
    }
    std::string name;
    std::vector<std::string>* trace;
};

class PathDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing the plugins first makes this display the manager that new paths join.
        GxG::plugins.clear();
        display = std::make_shared<DebugPathDisplay>();
        GxG::addPlugin(display);
        savedCameras = GxG::cameras;
        GxG::cameras = std::make_shared<GxCameraList>();
        for (int id = 0; id < 2; ++id) {
            auto camera = std::make_shared<GxCamera>(0, 0, 10, 10, 1);
            camera->ID = id;
            GxG::cameras->push_back(camera);
        }
        GxG::visualDebug = true;
    }
    void TearDown() override {
        GxG::visualDebug = false;
        GxG::plugins.clear();
        GxG::cameras = savedCameras;
    }

    std::shared_ptr<DebugPathDisplay> display;
    GxCameraListPtr savedCameras;
    std::vector<std::string> trace;
};

TEST_F(PathDisplay, PathsJoinWhenMadeAndLeaveWhenDestroyed) {
    EXPECT_EQ(GxPath::get_manager(), display);
    auto a = std::make_shared<GxPath>();
    auto b = std::make_shared<GxPath>();
    // Paths are appended in creation order as raw pointers; destroy removes the entry and nulls
    // the nodes, and a second call finds nothing left to remove.
    EXPECT_EQ(display->_paths, (std::vector<GxPath*>{a.get(), b.get()}));
    a->destroy();
    a->destroy();  // a second destroy is harmless
    EXPECT_EQ(display->_paths, (std::vector<GxPath*>{b.get()}));
    EXPECT_EQ(a->nodes, nullptr);
    // A path that goes away without destroy leaves no entry behind.
    b.reset();
    EXPECT_TRUE(display->_paths.empty());
}

TEST_F(PathDisplay, DrawsEveryPathIntoEveryCameraLastRegisteredFirst) {
    auto a = std::make_shared<TracedPath>("a", &trace);
    auto b = std::make_shared<TracedPath>("b", &trace);
    auto c = std::make_shared<TracedPath>("c", &trace);
    display->draw();
    // Cameras form the outer loop and paths the inner one, newest first: c, b, a for camera 0,
    // then again for camera 1.
    EXPECT_EQ(trace, (std::vector<std::string>{"c@0", "b@0", "a@0", "c@1", "b@1", "a@1"}));
    // The facade's own list object, so cameras added later are drawn too.
    EXPECT_EQ(display->cameras, GxG::cameras);

    trace.clear();
    // ignoreDrawDebug skips b's draw but keeps it registered, and removing camera 1 from the
    // shared list takes effect at the next draw; with visualDebug off nothing is drawn.
    b->ignoreDrawDebug = true;
    GxG::cameras->pop_back();
    display->draw();
    EXPECT_EQ(trace, (std::vector<std::string>{"c@0", "a@0"}));
    EXPECT_EQ(display->_paths.size(), 3u);

    trace.clear();
    GxG::visualDebug = false;
    display->draw();
    EXPECT_TRUE(trace.empty());
}

TEST_F(PathDisplay, RemoveTakesOnlyTheFirstEntryAndClearDestroysThePaths) {
    auto a = std::make_shared<TracedPath>("a", &trace);
    auto b = std::make_shared<TracedPath>("b", &trace);
    display->add(a.get());
    display->add(b.get());
    // Adding again makes duplicate entries; remove drops only the first a, and clear destroys
    // every path still listed, nulling their node lists.
    ASSERT_EQ(display->_paths, (std::vector<GxPath*>{a.get(), b.get(), a.get(), b.get()}));
    display->remove(a.get());
    EXPECT_EQ(display->_paths, (std::vector<GxPath*>{b.get(), a.get(), b.get()}));

    a->add(1, 1);
    display->clear();
    EXPECT_TRUE(display->_paths.empty());
    EXPECT_EQ(a->nodes, nullptr);
    EXPECT_EQ(b->nodes, nullptr);
}

TEST_F(CameraScene, TheFacadeMakesThePathDisplayFirstAndItsResetEmptiesIt) {
    start([](SceneState&) {});
    ASSERT_FALSE(GxG::plugins.empty());
    // The facade's first plugin is the path display, created inactive; GxG::reset empties it and
    // destroys the paths it held.
    const auto display = std::dynamic_pointer_cast<DebugPathDisplay>(GxG::plugins.front());
    ASSERT_NE(display, nullptr);
    EXPECT_FALSE(display->active);

    auto path = std::make_shared<GxPath>();
    path->add(1, 1);
    EXPECT_EQ(display->_paths.size(), 1u);
    GxG::reset();
    EXPECT_TRUE(display->_paths.empty());
    EXPECT_EQ(path->nodes, nullptr);
}

TEST_F(CameraScene, APathIsDrawnInVisualDebugOnly) {
    std::shared_ptr<GxPath> path;
    start([&](SceneState&) {
        path = std::make_shared<GxPath>();
        path->add(20, 20);
        path->add(60, 20);
        path->add(60, 60);
    });
    frame();
    // Without visual debugging the first node's spot shows only the black background.
    EXPECT_EQ(pixel(18, 21), BLACK);
    GxG::visualDebug = true;
    frame();
    GxG::visualDebug = false;
    // The first node's square is green, the last one red, half transparent over the black background (the pixels
    // read lie inside the squares, away from the lines).
    const auto channels = [](std::uint32_t argb) {
        // Splits a 0xAARRGGBB value into red, green and blue, so index 1 is green and index 0 red.
        return std::vector<int>{static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                                static_cast<int>(argb & 0xFF)};
    };
    const std::vector<int> first = channels(pixel(18, 21));
    const std::vector<int> last = channels(pixel(61, 58));
    EXPECT_GT(first[1], 100);
    EXPECT_LT(first[0], 20);
    EXPECT_GT(last[0], 100);
    EXPECT_LT(last[1], 20);
}

}  // namespace
