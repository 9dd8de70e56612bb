/*
 * Sets up and tears down the headless scene fixture: a platform stage of the chosen size at 60
 * frames per second, and a GxGame whose first state class is looked up by the registered name
 * tests.SceneState. The game creates that state from the class alone, so the test's scene reaches
 * it through the static build callback. TearDown also empties engine-wide state for the next test.
 */
#include "GxCameraScene.h"

#include "engine/GxG.h"
#include "engine/system/layer/Atlas.h"
#include "engine/system/layer/TileSheetData.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"

// Registers SceneState under the name that start() passes to rt::Type::resolveClass.
RT_CLASS(SceneState, GxState, "tests.SceneState") {}

void SceneState::create() {
    // With no build set, the state starts empty.
    if (build) build(*this);
}

void CameraScene::start(std::function<void(SceneState&)> build, int stageWidth, int stageHeight, double zoom,
                        int gameWidth, int gameHeight) {
    SceneState::build = std::move(build);
    native::Headless::create(stageWidth, stageHeight, 60);
    native::Headless::setFramePeriod(17);
    native::Headless::setAssetRoot(QUILBO_SOURCE_DIR);
    stage = native::Lib::get_stage();
    // A game width or height of 0 means the stage's own size.
    game = std::make_shared<GxGame>(gameWidth ? gameWidth : stageWidth, gameHeight ? gameHeight : stageHeight,
                                    rt::Type::resolveClass("tests.SceneState"), zoom, 60, 60);
    stage->addChild(game);
}

void CameraScene::frame(int count) {
    native::Headless::runFrames(count);
    picture = native::Headless::frameBuffer();
}

void CameraScene::TearDown() {
    // Cleared first so a later game cannot run this test's build, which may capture the finished
    // test's locals.
    SceneState::build = nullptr;
    if (stage && game) stage->removeChild(game);
    game.reset();
    // The facade outlives the game object: the next scene starts without this one's cameras and plug-ins.
    GxG::camera = nullptr;
    if (GxG::cameras) GxG::cameras->clear();
    GxG::plugins.clear();
    // Atlas and tile sheet caches and the platform library are reset too, so nothing cached
    // carries into the next test.
    Atlas::clearAtlasCache();
    TileSheetData::clear();
    native::Lib::reset();
}

native::BitmapDataPtr quadrants() {
    // Starts transparent, and the four fills then cover all 64 pixels.
    auto bitmap = std::make_shared<native::BitmapData>(8, 8, true, 0);
    bitmap->fillRect(native::Rectangle(0, 0, 4, 4), static_cast<int>(CameraScene::RED));
    bitmap->fillRect(native::Rectangle(4, 0, 4, 4), static_cast<int>(CameraScene::GREEN));
    bitmap->fillRect(native::Rectangle(0, 4, 4, 4), static_cast<int>(CameraScene::BLUE));
    bitmap->fillRect(native::Rectangle(4, 4, 4, 4), static_cast<int>(CameraScene::YELLOW));
    return bitmap;
}
