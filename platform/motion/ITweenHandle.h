#pragma once
#include <functional>
#include <memory>

#include "platform/motion/IEasing.h"
#include "runtime/Object.h"

namespace motion {

// What TweenKit::tween and TweenKit::timer hand back. Every operation returns the handle, for chaining.
class ITweenHandle : public rt::Object {
public:
    using Callback = std::function<void()>;

    // Called once, with no arguments, when the tween ends by itself (never when it is stopped or paused).
    virtual std::shared_ptr<ITweenHandle> onComplete(Callback handler) = 0;
    // Called at the end of every pass that another pass follows: once per one-way pass of a repeating tween.
    virtual std::shared_ptr<ITweenHandle> onRepeat(Callback handler) = 0;
    virtual std::shared_ptr<ITweenHandle> ease(std::shared_ptr<IEasing> easing) = 0;
    // Further passes after the first; a negative count (the default) repeats forever.
    virtual std::shared_ptr<ITweenHandle> repeat(int times = -1) = 0;
    // Every other pass runs back from the end values to the start values, so repeats pulse back and forth.
    virtual std::shared_ptr<ITweenHandle> reverse(bool value = true) = 0;
};

using ITweenHandlePtr = std::shared_ptr<ITweenHandle>;

}  // namespace motion
