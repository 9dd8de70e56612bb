#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/system/GxWindow.h"
#include "platform/text/TextField.h"

// The debugger's log window: the lines logged through GxG::log, the last MAX_LOG_LINES of them, newest in view.
class Log : public GxWindow {
public:
    static constexpr int MAX_LOG_LINES = 200;

    Log(const std::string& Title, double Width, double Height, bool Resizable = true,
        const std::shared_ptr<native::Rectangle>& Bounds = nullptr, std::optional<int> BGColor = std::nullopt,
        std::optional<int> TopColor = std::nullopt);

    native::TextFieldPtr _text;
    std::vector<std::string> _lines;  // oldest first

    void updateSize() override;
    void destroy() override;
    virtual void clear();
    // Appends one line; past MAX_LOG_LINES the oldest goes and the whole text is rebuilt.
    virtual void add(const std::string& Text);

protected:
    void attach() override;
};

using LogPtr = std::shared_ptr<Log>;
