#pragma once
#include <memory>
#include <string>

// An input device of the engine. All devices sit in GxInputs::inputs, through which the frame loop and the facade
// update, reset and inform them as a group; a device's text identifies it in that list.
class IGxInput {
public:
    virtual ~IGxInput() = default;

    virtual void destroy() = 0;
    virtual void onFocusLost() = 0;
    virtual void onFocus() = 0;
    // Ages the device's state codes once per live step.
    virtual void update() = 0;
    virtual void reset() = 0;
    virtual std::string toString() const = 0;
};

using IGxInputPtr = std::shared_ptr<IGxInput>;
