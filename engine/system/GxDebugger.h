#pragma once
#include <memory>

#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/MouseEvent.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "platform/text/TextFormat.h"

class Log;
class Watch;
class Perf;
class VCR;
class Vis;
namespace native {
class TextField;
}  // namespace native

// The debugger overlay: a display object on the stage above the game with a title bar naming the engine, the log,
// watch and statistics windows, arranged in one of six layouts (GxG::DEBUGGER_*). The game object makes it hidden;
// back-quote or backslash shows and hides it.
class GxDebugger : public native::Sprite {
public:
    GxDebugger(double Width, double Height);
    // A container takes children only once a shared pointer holds it: the overlay is made through this.
    static std::shared_ptr<GxDebugger> make(double Width, double Height);

    std::shared_ptr<Perf> perf;
    std::shared_ptr<Log> log;
    std::shared_ptr<Watch> watch;
    std::shared_ptr<VCR> vcr;
    std::shared_ptr<Vis> vis;
    bool hasMouse = false;  // the pointer is over the overlay
    int _layout = 0;
    std::shared_ptr<native::Point> _screen;  // the overlay's size
    int _gutter = 8;

    // Sizes and places the windows for the current layout; an unknown code is laid out as the standard one.
    virtual void resetLayout();
    virtual void setLayout(int Layout);
    virtual void onMouseOut(const native::MouseEventPtr& event);
    virtual void onMouseOver(const native::MouseEventPtr& event);
    virtual void destroy();

    // The format of every text of the overlay: the debugger font at size 12, white unless another colour is given.
    static native::TextFormatPtr textFormat(int Color = 0xffffff);
    // Whether a part of the overlay is on the stage and drawn: it and all its ancestors are visible. The parts hit-
    // test the stage's pointer events by position, so a hidden overlay must not act on them.
    static bool isShown(const native::DisplayObject& Part);

private:
    void attach();
    // Whether the system cursor stays shown when the pointer leaves the overlay.
    bool keepsSystemCursor() const;

    native::SpritePtr _titleBar;
    std::shared_ptr<native::TextField> _titleText;
    native::ListenerId _overListener = 0;
    native::ListenerId _outListener = 0;
};

using GxDebuggerPtr = std::shared_ptr<GxDebugger>;
