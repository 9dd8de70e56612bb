/*
 * Builds the debug overlay: a translucent title bar naming the library and build kind, the log,
 * watch and stats windows, the VCR toolbar and the visibility buttons. make constructs the overlay
 * and then attaches these parts as children. setLayout stores one of six arrangements, which
 * resetLayout applies to the three windows from the stored screen size. Mouse over shows the
 * system cursor; mouse out hides it unless the game uses it or the VCR is paused. destroy detaches
 * and destroys every part and removes both listeners, after which layout calls do nothing.
 */
#include "engine/system/GxDebugger.h"

#include "engine/Assets.h"
#include "engine/GxAssets.h"
#include "engine/GxG.h"
#include "engine/system/debug/Log.h"
#include "engine/system/debug/Perf.h"
#include "engine/system/debug/VCR.h"
#include "engine/system/debug/Vis.h"
#include "engine/system/debug/Watch.h"
#include "engine/system/input/GxMouse.h"
#include "platform/display/Stage.h"
#include "platform/text/Font.h"
#include "platform/text/TextField.h"
#include "platform/ui/Mouse.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

RT_CLASS(GxDebugger, native::Sprite, "engine.system.GxDebugger") {
    c.field("hasMouse", &GxDebugger::hasMouse)
        .field("_layout", &GxDebugger::_layout)
        .field("_gutter", &GxDebugger::_gutter)
        .method("resetLayout", &GxDebugger::resetLayout)
        .method("setLayout", &GxDebugger::setLayout)
        .method("destroy", &GxDebugger::destroy);
}

namespace {
constexpr double TITLE_HEIGHT = 15;
}  // namespace

native::TextFormatPtr GxDebugger::textFormat(int Color) {
    // The platform reads a font file once; the registered name is what a format refers to.
    std::optional<std::string> fontName;
    // With no debugger font asset the format carries no font name.
    if (auto font = Assets::getFont(GxAssets::debuggerFont)) fontName = font->fontName;
    return std::make_shared<native::TextFormat>(fontName, 12, Color);
}

bool GxDebugger::isShown(const native::DisplayObject& Part) {
    // A part counts as shown only while it is on the stage and it and every ancestor are visible.
    if (!Part.get_stage()) return false;
    for (const native::DisplayObject* object = &Part; object; object = object->get_parent().get())
        if (!object->visible) return false;
    return true;
}

GxDebugger::GxDebugger(double Width, double Height) {
    // The overlay starts hidden and without the mouse.
    visible = false;
    hasMouse = false;
    _screen = std::make_shared<native::Point>(Width, Height);

    _titleBar = std::make_shared<native::Sprite>();
    // Black at alpha 127/255 gives a half-transparent bar across the full width.
    _titleBar->get_graphics()->beginFill(0x000000, 127.0 / 255.0);
    _titleBar->get_graphics()->drawRect(0, 0, rt::toInt(Width), TITLE_HEIGHT);
    _titleBar->get_graphics()->endFill();

    _titleText = std::make_shared<native::TextField>();
    _titleText->x = 2;
    _titleText->set_width(160);
    _titleText->set_height(16);
    _titleText->selectable = false;
    _titleText->multiline = false;
    _titleText->set_defaultTextFormat(textFormat());
    _titleText->set_text(GxG::getLibraryName() + (GxG::debug ? " [debug]" : " [release]"));

    _gutter = 8;
    // Windows are kept below the title bar, inside the gutters. Example: with a gutter of 8 on a
    // 640 by 480 screen the bounds are (8, 19, 624, 453).
    auto bounds = std::make_shared<native::Rectangle>(_gutter, TITLE_HEIGHT + _gutter * 0.5, Width - _gutter * 2,
                                                      Height - TITLE_HEIGHT - _gutter * 1.5);
    log = GxWindow::make<Log>("log", 0, 0, true, bounds);
    watch = GxWindow::make<Watch>("watch", 0, 0, true, bounds);
    perf = GxWindow::make<Perf>("stats", 0, 0, false, bounds);

    // The toolbar's width includes its hidden time display, as wide as its buttons: this centres the buttons.
    vcr = VCR::make();
    // Example: a 120-wide toolbar on a 640-wide screen is placed at x 290.
    vcr->x = (Width - vcr->get_width() * 0.5) * 0.5;
    vcr->y = 2;
    vis = Vis::make();
    // The visibility buttons sit 4 pixels from the right edge.
    vis->x = Width - vis->get_width() - 4;
    vis->y = 2;

    // Layout 0 takes the default arrangement.
    setLayout(0);

    // Held by the overlay itself, so capturing `this` cannot outlive it.
    _overListener = addEventListener(native::MouseEvent::MOUSE_OVER, [this](const native::EventPtr& e) {
        if (auto mouse = std::dynamic_pointer_cast<native::MouseEvent>(e)) onMouseOver(mouse);
    });
    _outListener = addEventListener(native::MouseEvent::MOUSE_OUT, [this](const native::EventPtr& e) {
        if (auto mouse = std::dynamic_pointer_cast<native::MouseEvent>(e)) onMouseOut(mouse);
    });
}

std::shared_ptr<GxDebugger> GxDebugger::make(double Width, double Height) {
    auto overlay = std::make_shared<GxDebugger>(Width, Height);
    // The constructor adds no children; building through make is what puts the parts on the
    // overlay.
    overlay->attach();
    return overlay;
}

void GxDebugger::attach() {
    addChild(_titleBar);
    addChild(_titleText);
    addChild(log);
    addChild(watch);
    addChild(perf);
    addChild(vcr);
    addChild(vis);
}

void GxDebugger::setLayout(int Layout) {
    _layout = Layout;
    resetLayout();
}

void GxDebugger::resetLayout() {
    if (!_screen || !log || !watch || !perf) return;  // destroyed
    const double W = _screen->x;
    const double H = _screen->y;
    const double g = _gutter;
    // Codes other than 1 to 5 fall to the standard arrangement.
    switch (_layout) {
        case 1:  // GxG::DEBUGGER_MICRO
            log->resize(W * 0.25, 68);
            log->reposition(0, H);
            watch->resize(W * 0.25, 68);
            watch->reposition(W, H);
            perf->reposition(W, 0);
            break;
        case 2:  // GxG::DEBUGGER_BIG
            // Two windows and three gutters fill the width: on a 640 by 480 screen each window is
            // 308 wide and, here, 240 high.
            log->resize((W - g * 3) * 0.5, H * 0.5);
            log->reposition(0, H);
            watch->resize((W - g * 3) * 0.5, H * 0.5);
            watch->reposition(W, H);
            perf->reposition(W, 0);
            break;
        case 3:  // GxG::DEBUGGER_TOP
            log->resize((W - g * 3) * 0.5, H * 0.25);
            log->reposition(0, 0);
            watch->resize((W - g * 3) * 0.5, H * 0.25);
            watch->reposition(W, 0);
            perf->reposition(W, H);
            break;
        case 4:  // GxG::DEBUGGER_LEFT
            // Two stacked windows share the height left below the title bar: on a 480-high screen
            // each is (480 - 15 - 20) / 2 = 222.5 high.
            log->resize(W / 3, (H - TITLE_HEIGHT - g * 2.5) * 0.5);
            log->reposition(0, 0);
            watch->resize(W / 3, (H - TITLE_HEIGHT - g * 2.5) * 0.5);
            watch->reposition(0, H);
            perf->reposition(W, 0);
            break;
        case 5:  // GxG::DEBUGGER_RIGHT
            log->resize(W / 3, (H - TITLE_HEIGHT - g * 2.5) * 0.5);
            log->reposition(W, 0);
            watch->resize(W / 3, (H - TITLE_HEIGHT - g * 2.5) * 0.5);
            watch->reposition(W, H);
            perf->reposition(0, 0);
            break;
        default:  // GxG::DEBUGGER_STANDARD and unknown codes
            log->resize((W - g * 3) * 0.5, H * 0.25);
            log->reposition(0, H);
            watch->resize((W - g * 3) * 0.5, H * 0.25);
            watch->reposition(W, H);
            perf->reposition(W, 0);
            break;
    }
}

bool GxDebugger::keepsSystemCursor() const {
    // The system cursor stays visible while the game uses it or while the VCR is paused.
    return (GxG::mouse && GxG::mouse->useSystemCursor) || (vcr && vcr->paused);
}

void GxDebugger::onMouseOver(const native::MouseEventPtr& /*event*/) {
    hasMouse = true;
    native::Mouse::show();
}

void GxDebugger::onMouseOut(const native::MouseEventPtr& /*event*/) {
    hasMouse = false;
    if (!keepsSystemCursor()) native::Mouse::hide();
}

void GxDebugger::destroy() {
    _screen = nullptr;
    auto drop = [this](auto& window) {
        if (!window) return;
        // A part is removed only if it is still this overlay's child, then destroyed and nulled,
        // so a second destroy finds nothing to do.
        if (window->get_parent().get() == this) removeChild(window);
        window->destroy();
        window = nullptr;
    };
    drop(log);
    drop(watch);
    drop(perf);
    drop(vcr);
    drop(vis);
    if (_overListener) removeEventListener(native::MouseEvent::MOUSE_OVER, _overListener);
    if (_outListener) removeEventListener(native::MouseEvent::MOUSE_OUT, _outListener);
    // Zeroed ids keep a repeated destroy from removing the listeners twice.
    _overListener = _outListener = 0;
}
