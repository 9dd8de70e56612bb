#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/events/EventDispatcher.h"

namespace native {
class Stage;
}

// The listeners an input device adds to the platform stage, removed again when the device goes away (the stage
// outlives the devices in tests and at shutdown).
class StageListeners {
public:
    StageListeners() = default;
    StageListeners(const StageListeners&) = delete;
    StageListeners& operator=(const StageListeners&) = delete;
    ~StageListeners();

    // Listens on the root clip's stage; nothing when there is no stage yet.
    void listen(const std::string& type, native::EventListener listener);

private:
    std::weak_ptr<native::Stage> _stage;
    std::vector<std::pair<std::string, native::ListenerId>> _ids;
};
