/*
 * Drives GxG's camera, plug-in and overlap functions inside a scene from the CameraScene fixture.
 * Its start runs a setup callback that adds objects, frame advances whole frames and pixel reads
 * rendered output. Cameras are listed in GxG::cameras with IDs matching their list positions, and
 * their container sprites sit in the game's children below the input container. Plug-ins are kept
 * one per class and are updated and drawn with each frame. The overlap tests share a pair of boxes
 * in which one has stepped into an immovable other.
 */
#include <gtest/gtest.h>

#include "GxCameraScene.h"
#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxGroup.h"
#include "engine/GxObject.h"
#include "engine/GxRect.h"
#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"

namespace {

using FacadeCameras = CameraScene;
using FacadePlugins = CameraScene;
using FacadeOverlap = CameraScene;

TEST_F(FacadeCameras, BackgroundColourFillsEveryCamera) {
    start([](SceneState&) {});
    EXPECT_EQ(GxG::get_bgColor(), static_cast<int>(0xFF000000u));
    GxG::set_bgColor(static_cast<int>(0xFF2040C0u));
    EXPECT_EQ(GxG::get_bgColor(), static_cast<int>(0xFF2040C0u));
    // The new colour shows only once a frame is drawn.
    frame();
    EXPECT_EQ(pixel(100, 100), 0xFF2040C0u);
}

TEST_F(FacadeCameras, CamerasKeepTheirIdsAndSitBelowTheInputContainer) {
    start([](SceneState&) {});
    ASSERT_EQ(GxG::cameras->size(), 1u);
    const GxCameraPtr main = GxG::camera;
    EXPECT_EQ(main->ID, 0);
    EXPECT_EQ(main->get_width(), 160);
    // A camera's container sits below the input container among the game's children.
    EXPECT_LT(game->getChildIndex(main->getContainerSprite()), game->getChildIndex(game->_inputContainer));

    auto second = GxG::addCamera(std::make_shared<GxCamera>(0, 0, 80, 60));
    auto third = GxG::addCamera(std::make_shared<GxCamera>(80, 0, 80, 60));
    EXPECT_EQ(third->ID, 2);
    // The newest camera's container goes directly below the input container.
    EXPECT_EQ(game->getChildIndex(third->getContainerSprite()) + 1, game->getChildIndex(game->_inputContainer));

    // Removing renumbers the cameras after it, so the third moves from ID 2 to 1, and the removed
    // camera's container leaves the game.
    GxG::removeCamera(second);
    EXPECT_EQ(GxG::cameras->size(), 2u);
    EXPECT_EQ(main->ID, 0);
    EXPECT_EQ(third->ID, 1);
    EXPECT_FALSE(second->exists);  // destroyed
    EXPECT_EQ(game->getChildIndex(second->getContainerSprite()), -1);

    // Not on the game object: logged, nothing removed, but destroyed as asked.
    auto stray = std::make_shared<GxCamera>(0, 0, 10, 10);
    GxG::removeCamera(stray);
    EXPECT_EQ(GxG::cameras->size(), 2u);
    EXPECT_FALSE(stray->exists);

    // Each effect reaches every listed camera, checked here on the last one and the first.
    GxG::flash(0x00FF00, 2);
    EXPECT_EQ(third->_fxFlashColor, 0x00FF00);
    GxG::shake(0.1, 1, nullptr, true, GxCamera::SHAKE_VERTICAL_ONLY);
    EXPECT_EQ(main->_fxShakeDirection, GxCamera::SHAKE_VERTICAL_ONLY);
    GxG::fade();
    EXPECT_EQ(third->_fxFadeColor, static_cast<int>(0xFF000000u));

    // Reset destroys every camera, removes their containers and installs a new main camera with ID
    // 0.
    GxG::resetCameras();
    ASSERT_EQ(GxG::cameras->size(), 1u);
    EXPECT_NE(GxG::camera, main);
    EXPECT_EQ(GxG::camera->ID, 0);
    EXPECT_FALSE(main->exists);
    EXPECT_EQ(game->getChildIndex(third->getContainerSprite()), -1);
}

TEST_F(FacadeCameras, CamerasWithoutATargetReturnToTheirPlaceEachStep) {
    start([](SceneState&) {});
    const GxCameraPtr camera = GxG::camera;
    camera->x = 7;
    camera->visible = false;
    GxG::updateCameras();
    // Updating copies the camera's place and visibility to its container sprite, here offset by 80
    // in x.
    EXPECT_EQ(camera->getContainerSprite()->x, 7 + 80);
    EXPECT_FALSE(camera->getContainerSprite()->visible);
}

// A plug-in class of its own, told apart from others by its class name.
class CountingPlugin : public GxBasic {
public:
    // Count how often the engine updated and drew the plug-in.
    int updates = 0;
    int draws = 0;
    void update() override { ++updates; }
    void draw() override { ++draws; }
};

}  // namespace

// Registration gives the class the name that getPlugin and removePluginType look up.
RT_CLASS(CountingPlugin, GxBasic, "tests.CountingPlugin") {}

namespace {

TEST_F(FacadePlugins, AreOnePerClassAndRunEveryFrame) {
    start([](SceneState&) {});
    // Emptied so only this test's plug-ins are counted.
    GxG::plugins.clear();
    auto plugin = std::make_shared<CountingPlugin>();
    EXPECT_EQ(GxG::addPlugin(plugin), plugin);
    auto another = std::make_shared<CountingPlugin>();
    EXPECT_EQ(GxG::addPlugin(another), another);  // same class: returned, not added
    EXPECT_EQ(GxG::plugins.size(), 1u);
    const rt::ClassInfo* pluginClass = rt::Type::resolveClass("tests.CountingPlugin");
    EXPECT_EQ(GxG::getPlugin(pluginClass), plugin);

    // Two frames update and draw the plug-in twice.
    frame(2);
    EXPECT_EQ(plugin->updates, 2);
    EXPECT_EQ(plugin->draws, 2);
    plugin->visible = false;
    // drawPlugins skips an invisible plug-in, while updatePlugins still runs it.
    GxG::drawPlugins();
    GxG::updatePlugins();
    EXPECT_EQ(plugin->draws, 2);
    EXPECT_EQ(plugin->updates, 3);

    EXPECT_EQ(GxG::removePlugin(another), another);  // not listed: nothing removed
    EXPECT_EQ(GxG::plugins.size(), 1u);
    // Removing by class succeeds once, then reports nothing left to remove.
    EXPECT_TRUE(GxG::removePluginType(pluginClass));
    EXPECT_FALSE(GxG::removePluginType(pluginClass));
    EXPECT_EQ(GxG::getPlugin(pluginClass), nullptr);
}


// Two 10 x 10 boxes; the first moved 5 to the right in the last step, into the second.
struct Pair {
    // The mover starts at x 5 and the constructor moves it to 10, so it spans 10..20 against the
    // wall's 15..25: 5 pixels of overlap, with the earlier position clear of the wall.
    GxObjectPtr mover = std::make_shared<GxObject>(5, 10, 10, 10);
    GxObjectPtr wall = std::make_shared<GxObject>(15, 10, 10, 10);
    Pair() {
        mover->x = 10;
        wall->immovable = true;
    }
};

TEST_F(FacadeOverlap, OverlapReportsEachOverlappingPair) {
    Pair pair;
    // Far from both boxes, so it overlaps nothing.
    auto far = std::make_shared<GxObject>(100, 100, 10, 10);
    start([&](SceneState& s) {
        s.add(pair.mover);
        s.add(pair.wall);
        s.add(far);
    });
    int notified = 0;
    // Called once for each overlapping pair found.
    auto count = [&](const GxObjectPtr&, const GxObjectPtr&) { ++notified; };
    EXPECT_TRUE(GxG::overlap(pair.mover, pair.wall, count));
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(GxG::overlap(pair.mover, far, count));
    EXPECT_EQ(notified, 1);
    // No first object: the whole state against itself.
    EXPECT_TRUE(GxG::overlap());
    // A refusing process callback: overlapping, but nothing counts.
    EXPECT_FALSE(GxG::overlap(pair.mover, pair.wall, nullptr,
                              [](const GxObjectPtr&, const GxObjectPtr&) { return false; }));
    EXPECT_EQ(pair.mover->x, 10);  // overlap alone moves nothing
}

TEST_F(FacadeOverlap, AGroupGivenTwiceIsTestedAgainstItself) {
    Pair pair;
    auto group = std::make_shared<GxGroup>();
    start([&](SceneState& s) {
        group->add(pair.mover);
        group->add(pair.wall);
        s.add(group);
    });
    int notified = 0;
    // Passing one group as both arguments tests its members against each other, so the single pair
    // is reported once.
    EXPECT_TRUE(GxG::overlap(group, group, [&](const GxObjectPtr&, const GxObjectPtr&) { ++notified; }));
    EXPECT_EQ(notified, 1);
}

TEST_F(FacadeOverlap, ObjectsOutsideTheWorldAreNotFound) {
    Pair pair;
    start([&](SceneState& s) {
        s.add(pair.mover);
        s.add(pair.wall);
    });
    // Both boxes lie outside the new world bounds, so no pair is found.
    GxG::worldBounds = std::make_shared<GxRect>(100, 100, 50, 50);
    EXPECT_FALSE(GxG::overlap(pair.mover, pair.wall));
}

TEST_F(FacadeOverlap, CollidePushesOverlappingPairsApart) {
    Pair pair;
    start([&](SceneState& s) {
        s.add(pair.mover);
        s.add(pair.wall);
    });
    std::vector<std::pair<GxObjectPtr, GxObjectPtr>> separated;
    EXPECT_TRUE(GxG::collide(pair.mover, pair.wall,
                             [&](const GxObjectPtr& a, const GxObjectPtr& b) { separated.emplace_back(a, b); }));
    ASSERT_EQ(separated.size(), 1u);
    EXPECT_EQ(separated[0].first, pair.mover);
    // The wall does not move: the mover goes back by the overlap and touches it on its right.
    EXPECT_EQ(pair.mover->x, 5);
    EXPECT_EQ(pair.wall->x, 15);
    // The separation also records contact on the mover's right side.
    EXPECT_TRUE(pair.mover->isTouching(GxObject::RIGHT));
}

}  // namespace
