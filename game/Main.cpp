/*
 * Starts the program. main adds a Main to the root clip. Once Main reaches the stage, init drops
 * its one-shot listener, sets the stage to top-left and no scaling, adds the game object, and
 * listens for key releases on the stage. Escape quits when the title menu is shown; anywhere else
 * it cleans up and goes back to the menu.
 */
#include "game/Main.h"

#include "engine/GxAssets.h"
#include "engine/GxG.h"
#include "game/G.h"
#include "game/MenuState.h"
#include "game/ProjectClass.h"
#include "platform/Lib.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/ui/Keyboard.h"
#include "runtime/ClassInfo.h"

RT_CLASS(Main, native::Sprite, "game.Main") {
    c.staticMethod("main", &Main::main).method("initialize", &Main::initialize);
}

void Main::main() { native::Lib::get_current()->addChild(std::make_shared<Main>()); }

Main::Main() {
    GxAssets::defaultFont = "assets/4b.TTF";
    // A new Main has no stage yet: adding it to the root clip fires "addedToStage", which runs init.
    _addedToStageListener =
        addEventListener(native::Event::ADDED_TO_STAGE, [this](const native::EventPtr& e) { init(e); });
}

void Main::init(const native::EventPtr& /*event*/) {
    // Removing the listener means that adding Main to a stage again cannot run init a second time.
    if (_addedToStageListener) {
        removeEventListener(native::Event::ADDED_TO_STAGE, _addedToStageListener);
        _addedToStageListener = 0;
    }
    initialize();
    addChild(std::make_shared<ProjectClass>());
    auto stage = get_stage();
    // The stage is held weakly so Main does not keep it alive. The destructor removes the listener
    // only if the stage still exists.
    _keyStage = stage;
    _keyUpListener =
        stage->addEventListener(native::KeyboardEvent::KEY_UP, [this](const native::EventPtr& e) { onKeyUP(e); });
}

Main::~Main() {
    if (auto stage = _keyStage.lock()) stage->removeEventListener(native::KeyboardEvent::KEY_UP, _keyUpListener);
}

void Main::initialize() {
    auto stage = get_stage();
    stage->align = native::StageAlign::TOP_LEFT;
    stage->scaleMode = native::StageScaleMode::NO_SCALE;
}

void Main::onKeyUP(const native::EventPtr& event) {
    auto key = std::dynamic_pointer_cast<native::KeyboardEvent>(event);
    // Events that are not keyboard events, and keys other than Escape, are ignored.
    if (!key || key->keyCode != native::Keyboard::ESCAPE) return;
    if (G::isMenu) {
        // quitGame's cleanup runs first, then the program is ended at once.
        G::quitGame();
        native::Lib::exit();
        return;
    }
    // Every sound and tween is stopped before the switch so nothing from the left screen carries
    // on into the menu.
    G::clean();
    GxG::switchState(std::make_shared<MenuState>());
}
