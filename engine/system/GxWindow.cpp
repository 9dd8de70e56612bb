/*
 * Builds a debugger window from stretched single-colour bitmaps and runs its pointer handling. The
 * constructor makes the parts and lays them out, then waits on enterFrame until the window is on a
 * stage before it hooks the stage's pointer events. Moves set the hover flags by hit-testing the
 * header and handle; a press on either starts a drag or a resize, later moves call reposition or
 * resize, and a release ends both. Sizes pass through updateSize and positions through bound.
 * After destroy, minSize is null, and updateSize and the press and move handlers return at once.
 */
#include "engine/system/GxWindow.h"

#include <algorithm>
#include <cmath>

#include "engine/GxAssets.h"
#include "engine/system/GxDebugger.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

RT_CLASS(GxWindow, native::Sprite, "engine.system.GxWindow") {
    c.field("_width", &GxWindow::_width)
        .field("_height", &GxWindow::_height)
        .field("_overHeader", &GxWindow::_overHeader)
        .field("_overHandle", &GxWindow::_overHandle)
        .field("_dragging", &GxWindow::_dragging)
        .field("_resizing", &GxWindow::_resizing)
        .field("_resizable", &GxWindow::_resizable)
        .method("updateGUI", &GxWindow::updateGUI)
        .method("updateSize", &GxWindow::updateSize)
        .method("bound", &GxWindow::bound)
        .method("reposition", &GxWindow::reposition)
        .method("resize", &GxWindow::resize)
        .method("destroy", &GxWindow::destroy);
}

namespace {
constexpr double HEADER_HEIGHT = 15;
// Close to the largest double, so without bounds maxSize never clamps.
constexpr double NO_LIMIT = 1.79e308;

// A transparent-capable bitmap filled with one colour; the window stretches these by scale instead
// of redrawing them.
native::BitmapPtr strip(int width, int height, int color) {
    return std::make_shared<native::Bitmap>(std::make_shared<native::BitmapData>(width, height, true, color));
}
}  // namespace

GxWindow::GxWindow(const std::string& Title, double Width, double Height, bool Resizable,
                   const std::shared_ptr<native::Rectangle>& Bounds, std::optional<int> BGColor,
                   std::optional<int> TopColor) {
    // Negative sizes are taken by their magnitude.
    _width = rt::toInt(std::abs(Width));
    _height = rt::toInt(std::abs(Height));
    _bounds = Bounds;
    minSize = std::make_shared<native::Point>(50, 30);
    // With bounds, the window can grow no larger than the bounds rectangle.
    maxSize = Bounds ? std::make_shared<native::Point>(Bounds->width, Bounds->height)
                     : std::make_shared<native::Point>(NO_LIMIT, NO_LIMIT);
    _drag = std::make_shared<native::Point>();
    _resizable = Resizable;

    // The opaque black shadow is two pixels tall; updateSize stretches it across the width and
    // puts it just under the window.
    _shadow = strip(1, 2, static_cast<int>(0xff000000u));
    _background = strip(1, 1, BGColor.value_or(BG_COLOR));
    // The background starts below the 15-pixel header, which matches HEADER_HEIGHT.
    _background->y = HEADER_HEIGHT;
    _header = strip(1, 15, TopColor.value_or(TOP_COLOR));

    _title = std::make_shared<native::TextField>();
    _title->x = 2;
    _title->set_height(16);
    _title->selectable = false;
    _title->multiline = false;
    _title->set_defaultTextFormat(GxDebugger::textFormat());
    _title->set_text(Title);

    // The handle exists only on a resizable window, so the code that uses it tests both.
    if (_resizable) _handle = std::make_shared<native::Bitmap>(GxAssets::getBitmapData(GxAssets::imgHandle));

    // A 0 by 0 window skips layout and keeps its one-pixel strips until resize is called; any
    // other size is clamped to minSize first.
    if (_width != 0 || _height != 0) updateSize();
    bound();

    // Held by the window itself, so capturing `this` cannot outlive it.
    _initListener = addEventListener(native::Event::ENTER_FRAME, [this](const native::EventPtr& e) { init(e); });
}

GxWindow::~GxWindow() { stopListening(); }

void GxWindow::attach() {
    addChild(_shadow);
    addChild(_background);
    addChild(_header);
    addChild(_title);
    if (_handle) addChild(_handle);
}

// Works whether or not init has run. Stage listeners are removed only while the stage still
// exists, and the ids are forgotten either way, so a second call does nothing.
void GxWindow::stopListening() {
    if (_initListener) removeEventListener(native::Event::ENTER_FRAME, _initListener);
    _initListener = 0;
    if (auto stage = _listenStage.lock())
        for (const auto& [type, id] : _stageListeners) stage->removeEventListener(type, id);
    _stageListeners.clear();
    _listenStage.reset();
}

void GxWindow::init(const native::EventPtr& /*event*/) {
    auto stage = get_stage();
    // Not on a stage yet: the listener stays and tries again on the next enterFrame.
    if (!stage) return;
    // Removing the enterFrame listener makes the hooking happen only once.
    removeEventListener(native::Event::ENTER_FRAME, _initListener);
    _initListener = 0;
    _listenStage = stage;
    // The stage listeners hold only a weak pointer, so they never keep the window alive, and after
    // the window is gone they do nothing. This needs the window to be owned by a shared pointer,
    // as make ensures.
    std::weak_ptr<GxWindow> weak = std::static_pointer_cast<GxWindow>(shared_from_this());
    auto hook = [&](const char* type, void (GxWindow::*handler)(const native::MouseEventPtr&)) {
        _stageListeners.emplace_back(type, stage->addEventListener(type, [weak, handler](const native::EventPtr& e) {
            auto mouse = std::dynamic_pointer_cast<native::MouseEvent>(e);
            // Events that are not mouse events are ignored.
            if (auto self = weak.lock(); self && mouse) ((*self).*handler)(mouse);
        }));
    };
    hook(native::MouseEvent::MOUSE_MOVE, &GxWindow::onMouseMove);
    hook(native::MouseEvent::MOUSE_DOWN, &GxWindow::onMouseDown);
    hook(native::MouseEvent::MOUSE_UP, &GxWindow::onMouseUp);
}

native::Point GxWindow::pointerIn(const native::DisplayObject& object, const native::MouseEvent& event) {
    return *object.globalToLocal(native::Point(event.stageX, event.stageY));
}

void GxWindow::updateGUI() {
    if (!_title) return;
    const double alpha = (_overHeader || _overHandle) ? 1 : 0.65;
    // The alpha is assigned only when it changes.
    if (_title->alpha != alpha) _title->alpha = alpha;
}

void GxWindow::updateSize() {
    if (!minSize) return;  // destroyed
    // Example: a width of 20 with minSize.x 50 becomes 50; with bounds 300 wide, a width of 400
    // becomes 300.
    _width = rt::toInt(std::min(std::max<double>(_width, minSize->x), maxSize->x));
    _height = rt::toInt(std::min(std::max<double>(_height, minSize->y), maxSize->y));
    // The header and background bitmaps are one pixel wide, so their scaleX equals the width in
    // pixels. The background's scaleY is the body height under the header.
    _header->scaleX = _width;
    _background->scaleX = _width;
    _background->scaleY = _height - HEADER_HEIGHT;
    _shadow->scaleX = _width;
    _shadow->y = _height;
    // Leaves the title two pixels of margin on each side.
    _title->set_width(_width - 4);
    if (_resizable && _handle) {
        // Anchors the handle to the bottom-right corner at the new size.
        _handle->x = _width - _handle->get_width();
        _handle->y = _height - _handle->get_height();
    }
}

void GxWindow::bound() {
    if (!_bounds) return;
    // Example: bounds from 0 to 300 and a width of 100 take x 250 to min(200, 250) = 200 and x -10
    // to 0.
    x = std::min(_bounds->get_right() - _width, std::max(x, _bounds->get_left()));
    y = std::min(_bounds->get_bottom() - _height, std::max(y, _bounds->get_top()));
}

void GxWindow::reposition(double X, double Y) {
    x = X;
    y = Y;
    bound();
}

void GxWindow::resize(double Width, double Height) {
    _width = rt::toInt(std::abs(Width));
    _height = rt::toInt(std::abs(Height));
    updateSize();
}

void GxWindow::onMouseDown(const native::MouseEventPtr& event) {
    // Ignored after destroy, or while the window or an ancestor is hidden.
    if (!minSize || !GxDebugger::isShown(*this)) return;
    const native::Point pointer = pointerIn(*this, *event);
    if (_overHeader) {
        _dragging = true;
        // Keeps the grab point inside the window so that it stays under the pointer while
        // dragging.
        _drag->setTo(pointer.x, pointer.y);
    } else if (_overHandle) {
        _resizing = true;
        // Stores the pointer's distance from the bottom-right corner. Example: width 200, pressed
        // at x 195, so _drag.x is 5; a move to x 245 resizes to 250.
        _drag->setTo(_width - pointer.x, _height - pointer.y);
    }
}

void GxWindow::onMouseMove(const native::MouseEventPtr& event) {
    if (!minSize || !GxDebugger::isShown(*this)) return;
    const native::Point pointer = pointerIn(*this, *event);
    if (_dragging) {
        // The hover flag is held during the drag, so the title stays opaque even when the pointer
        // runs ahead of the bar.
        _overHeader = true;
        auto parent = get_parent();
        // x and y are in the parent's space, so the pointer is converted there; with no parent,
        // stage coordinates are used.
        const native::Point inParent = parent ? pointerIn(*parent, *event) : native::Point(event->stageX, event->stageY);
        reposition(inParent.x - _drag->x, inParent.y - _drag->y);
    } else if (_resizing) {
        _overHandle = true;
        resize(pointer.x + _drag->x, pointer.y + _drag->y);
    } else if (pointer.x >= 0 && pointer.x <= _width && pointer.y >= 0 && pointer.y <= _height) {
        // Uses the header's own measured size, which spans the window's width after updateSize.
        _overHeader = pointer.x <= _header->get_width() && pointer.y <= _header->get_height();
        if (_resizable && _handle)
            _overHandle = pointer.x >= _width - _handle->get_width() && pointer.y >= _height - _handle->get_height();
    } else {
        // A pointer outside the window clears both hover flags.
        _overHeader = _overHandle = false;
    }
    updateGUI();
}

// A release always ends a drag or a resize, shown or not: a drag left running while the overlay was hidden would
// otherwise follow the pointer with no button held once it is shown again.
void GxWindow::onMouseUp(const native::MouseEventPtr& /*event*/) {
    _dragging = false;
    _resizing = false;
}

void GxWindow::destroy() {
    stopListening();
    // A null minSize marks the window as destroyed for updateSize and the pointer handlers.
    minSize = nullptr;
    maxSize = nullptr;
    _bounds = nullptr;
    _drag = nullptr;
    // Only parts that are still children of this window are removed; _handle may be null.
    for (native::DisplayObjectPtr part :
         {native::DisplayObjectPtr(_shadow), native::DisplayObjectPtr(_background), native::DisplayObjectPtr(_header),
          native::DisplayObjectPtr(_title), native::DisplayObjectPtr(_handle)})
        if (part && part->get_parent().get() == this) removeChild(part);
    _shadow = _background = _header = _handle = nullptr;
    _title = nullptr;
}
