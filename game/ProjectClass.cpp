/*
 * Fits the logical screen to the stage and stores the fit in G before the engine's game object is
 * built. It also pauses tweens at every switch and starts a fresh run at every reset.
 */
#include "game/ProjectClass.h"

#include <algorithm>
#include <cmath>

#include "game/G.h"
#include "game/WeaponManager.h"
#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "platform/motion/TweenKit.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

RT_CLASS(ProjectClass, GxGame, "game.ProjectClass") {}

// A 1280 × 720 stage on a 640 × 480 base gives zoom = min(1.5, 2) = 1.5 and a logical size of
// ceil(853.3) = 854 by 480.
ProjectClass::Fit ProjectClass::fit(int stageWidth, int stageHeight, int baseWidth, int baseHeight) {
    const double zoom = std::min(static_cast<double>(stageHeight) / baseHeight,
                                 static_cast<double>(stageWidth) / baseWidth);
    return {zoom, rt::toInt(std::ceil(stageWidth / zoom)), rt::toInt(std::ceil(stageHeight / zoom))};
}

ProjectClass::Fit ProjectClass::fitStage() {
    auto stage = native::Lib::get_stage();
    if (!stage) throw rt::Exception("ProjectClass needs the stage: create the window first.");
    const Fit fitted = fit(stage->get_stageWidth(), stage->get_stageHeight(), G::width, G::height);
    G::ratio = fitted.zoom;
    G::width = fitted.width;
    G::height = fitted.height;
    return fitted;
}

// Delegating lets fitStage run and fill G before GxGame receives the fitted size.
ProjectClass::ProjectClass() : ProjectClass(fitStage()) {}

ProjectClass::ProjectClass(const Fit& fitted)
    : GxGame(fitted.width, fitted.height, rt::Type::resolveClass("game.LogoState"), fitted.zoom, 60, 60) {}

void ProjectClass::switchState() {
    motion::TweenKit::pauseAll();
    GxGame::switchState();
}

void ProjectClass::resetGame() {
    GxGame::resetGame();
    WeaponManager::init();
    G::init();
    G::reset();
}
