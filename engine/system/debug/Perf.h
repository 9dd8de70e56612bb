#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/system/GxWindow.h"
#include "platform/text/TextField.h"

// The debugger's statistics window. The game object feeds it samples while the overlay is up; at most twice a
// second it turns the samples since its last refresh into seven lines: frame rate, memory, update cost, draw cost,
// drawing calls and the sizes of the quad-tree and list pools. A figure with no sample since the last refresh
// reads 0.
class Perf : public GxWindow {
public:
    Perf(const std::string& Title, double Width, double Height, bool Resizable = true,
         const std::shared_ptr<native::Rectangle>& Bounds = nullptr, std::optional<int> BGColor = std::nullopt,
         std::optional<int> TopColor = std::nullopt);

    native::TextFieldPtr _text;
    int _lastTime = 0;
    int _updateTimer = 0;
    std::vector<int> _gxUpdate;
    int _gxUpdateMarker = 0;
    std::vector<int> _gxDraw;
    int _gxDrawMarker = 0;
    int _visibleObjectMarker = 0;
    int _objectMarker = 0;
    int _flashMarker = 0;
    std::vector<int> _activeObject;
    std::vector<double> _flash;
    std::vector<int> _visibleObject;
    std::vector<int> _drawCalls;
    int _drawCallsMarker = 0;

    void destroy() override;
    virtual void drawCalls(int Count);
    virtual void visibleObjects(int Count);
    virtual void activeObjects(int Count);
    virtual void flash(int MS);
    virtual void gxDraw(int MS);
    virtual void gxUpdate(int MS);
    // Refreshes the text once more than 500 ms (each call counting at most 500) have passed since the last refresh.
    virtual void update();

protected:
    void attach() override;
};

using PerfPtr = std::shared_ptr<Perf>;
