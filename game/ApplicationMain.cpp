/*
 * Starts the program and serves assets by id. main gives the platform the package details and asks
 * it to create the window, passing onWindowLoaded as the callback. The callback sets the stage to
 * top-left alignment without scaling and then starts the class registered as game.Main. It uses
 * that class's static main when there is one; otherwise it makes an instance and adds it to the
 * root. getAsset looks the id up in the asset registry's kind table and returns the asset from the
 * getter for that kind.
 */
#include "game/ApplicationMain.h"

#include <algorithm>

#include "engine/Assets.h"
#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/media/Sound.h"
#include "platform/text/Font.h"
#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"

RT_CLASS(ApplicationMain, void, "game.ApplicationMain") {
    c.staticMethod("main", &ApplicationMain::main).staticMethod("getAsset", &ApplicationMain::getAsset);
}

bool ApplicationMain::main() {
    native::Lib::setPackage("Velbor", "QUILBO", "com.velbor.quilbo", "0.0.1");
    // create's bool result becomes main's result; the window flags are combined with bitwise OR.
    return native::Lib::create(&ApplicationMain::onWindowLoaded, 0, 0, 60.0, 0xFFFFFF,
                               native::Lib::FULLSCREEN | native::Lib::RESIZABLE | native::Lib::HARDWARE, "QUILBO",
                               nullptr);
}

void ApplicationMain::onWindowLoaded() {
    auto root = native::Lib::get_current();
    auto stage = root->get_stage();
    stage->align = native::StageAlign::TOP_LEFT;
    stage->scaleMode = native::StageScaleMode::NO_SCALE;

    // The document class is started through its static "main" when it has one, else made and added to the root.
    const rt::ClassInfo* document = rt::Type::resolveClass("game.Main");
    // The class value's static fields are listed, and the presence of "main" among them picks the
    // start path.
    const std::vector<std::string> statics = rt::Reflect::fields(rt::Dynamic(document));
    if (std::find(statics.begin(), statics.end(), "main") != statics.end()) {
        rt::Reflect::callMethod(rt::Dynamic(document), "main");
        return;
    }
    // When the instance is not a DisplayObject, the cast gives null and nothing is added to the
    // root.
    auto instance = std::dynamic_pointer_cast<native::DisplayObject>(rt::Type::createInstance(document));
    if (instance) root->addChild(instance);
}

rt::Dynamic ApplicationMain::getAsset(const std::string& inName) {
    // initialize runs on every call, before the lookup, so the table is ready even when this
    // reflected call is the first use of the registry.
    Assets::initialize();
    auto found = Assets::resourceTypes.find(inName);
    if (found == Assets::resourceTypes.end()) return rt::Dynamic();
    const std::string& kind = found->second;
    if (kind == "sound" || kind == "music") return Assets::getSound(inName);
    if (kind == "image") return Assets::getBitmapData(inName);
    if (kind == "font") return Assets::getFont(inName);
    if (kind == "text") return Assets::getText(inName);
    // A kind other than the five handled gives null, as an unknown id does.
    return rt::Dynamic();
}
