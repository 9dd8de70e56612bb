#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/MouseEvent.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/text/TextField.h"

// Base of the debugger overlay's windows: a panel with a title bar that drags it, a background, a drop shadow and,
// when resizable, a handle in the bottom-right corner that resizes it, kept inside a bounds rectangle.
//
// Once on the stage the window listens to the stage's pointer events and hit-tests by position; while the window
// is not shown (it or an ancestor, such as the hidden overlay, is invisible) a press or a move does nothing.
class GxWindow : public native::Sprite {
public:
    static constexpr int BG_COLOR = 0x7f7f7f7f;
    static constexpr int TOP_COLOR = 0x7f000000;

    GxWindow(const std::string& Title, double Width, double Height, bool Resizable = true,
             const std::shared_ptr<native::Rectangle>& Bounds = nullptr, std::optional<int> BGColor = std::nullopt,
             std::optional<int> TopColor = std::nullopt);
    ~GxWindow() override;

    // A container takes children only once a shared pointer holds it: windows are made through this, which adds
    // their parts after construction.
    template <class W, class... A>
    static std::shared_ptr<W> make(A&&... args) {
        auto window = std::make_shared<W>(std::forward<A>(args)...);
        static_cast<GxWindow&>(*window).attach();
        return window;
    }

    std::shared_ptr<native::Point> minSize;
    std::shared_ptr<native::Point> maxSize;
    int _width = 0;
    int _height = 0;
    std::shared_ptr<native::Rectangle> _bounds;
    native::BitmapPtr _background;
    native::BitmapPtr _header;
    native::BitmapPtr _shadow;
    native::TextFieldPtr _title;
    native::BitmapPtr _handle;
    bool _overHeader = false;
    bool _overHandle = false;
    std::shared_ptr<native::Point> _drag;
    bool _dragging = false;
    bool _resizing = false;
    bool _resizable = false;

    // The title is opaque while the pointer is over the title bar or the handle, 0.65 otherwise.
    virtual void updateGUI();
    // Clamps the size to minSize..maxSize and lays out the parts for it.
    virtual void updateSize();
    // Keeps the window inside the bounds; a window that does not fit ends on the right or bottom edge.
    virtual void bound();
    virtual void onMouseUp(const native::MouseEventPtr& event);
    virtual void onMouseDown(const native::MouseEventPtr& event);
    virtual void onMouseMove(const native::MouseEventPtr& event);
    // The window's "enterFrame" listener: once on the stage, it hooks the window to the stage's pointer events.
    virtual void init(const native::EventPtr& event);
    virtual void reposition(double X, double Y);
    virtual void resize(double Width, double Height);
    virtual void destroy();

protected:
    // Adds the parts as children, later ones on top; subclasses add theirs after the window's.
    virtual void attach();
    // The pointer of a stage event in the given object's space.
    static native::Point pointerIn(const native::DisplayObject& object, const native::MouseEvent& event);

private:
    void stopListening();

    native::ListenerId _initListener = 0;
    std::weak_ptr<native::Stage> _listenStage;
    std::vector<std::pair<std::string, native::ListenerId>> _stageListeners;
};

using GxWindowPtr = std::shared_ptr<GxWindow>;
