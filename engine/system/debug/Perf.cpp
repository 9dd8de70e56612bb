/*
 * Implements the statistics window. Each feed method stores a sample at its own marker in a
 * growable buffer. When update is called, it averages the samples gathered since the last refresh
 * into the text, then rewinds the markers so the buffers are reused. Refresh timing uses the
 * platform's real clock, and each call adds at most 500 ms, so a long stall brings one refresh,
 * not a run of them.
 */
#include "engine/system/debug/Perf.h"

#include <algorithm>
#include <cmath>

#include "engine/GxG.h"
#include "engine/system/GxDebugger.h"
#include "engine/system/GxList.h"
#include "engine/system/GxQuadTree.h"
#include "platform/system/System.h"
#include "platform/system/TimerClock.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

RT_CLASS(Perf, GxWindow, "engine.system.debug.Perf") {
    c.field("_lastTime", &Perf::_lastTime)
        .field("_updateTimer", &Perf::_updateTimer)
        .field("_gxUpdateMarker", &Perf::_gxUpdateMarker)
        .field("_gxDrawMarker", &Perf::_gxDrawMarker)
        .field("_visibleObjectMarker", &Perf::_visibleObjectMarker)
        .field("_objectMarker", &Perf::_objectMarker)
        .field("_flashMarker", &Perf::_flashMarker)
        .field("_drawCallsMarker", &Perf::_drawCallsMarker)
        .method("drawCalls", &Perf::drawCalls)
        .method("visibleObjects", &Perf::visibleObjects)
        .method("activeObjects", &Perf::activeObjects)
        .method("flash", &Perf::flash)
        .method("gxDraw", &Perf::gxDraw)
        .method("gxUpdate", &Perf::gxUpdate)
        .method("update", &Perf::update);
}

namespace {
constexpr int BUFFER_SLOTS = 32;
constexpr int REFRESH_MS = 500;

// Stores a sample at the marker, growing the buffer when the marker has passed its end.
template <class T>
void store(std::vector<T>& buffer, int& marker, T value) {
    // Doubling keeps appends cheap: a 32-slot buffer with the marker at 32 grows to 64.
    if (marker >= static_cast<int>(buffer.size())) buffer.resize(std::max<std::size_t>(buffer.size() * 2, marker + 1));
    buffer[marker++] = value;
}

// The sum of the first `count` samples divided by `divisor`; 0 when there is nothing to divide by.
template <class T>
double mean(const std::vector<T>& buffer, int count, int divisor) {
    // A count of 0 samples divides by 0, which is why any figure with no samples reads 0.
    if (divisor <= 0) return 0;
    double sum = 0;
    // The count is also bounded by the buffer size.
    for (int i = 0; i < count && i < static_cast<int>(buffer.size()); ++i) sum += buffer[i];
    return sum / divisor;
}
}  // namespace

Perf::Perf(const std::string& Title, double Width, double Height, bool Resizable,
           const std::shared_ptr<native::Rectangle>& Bounds, std::optional<int> BGColor, std::optional<int> TopColor)
    : GxWindow(Title, Width, Height, Resizable, Bounds, BGColor, TopColor) {
    // The window is always 90 by 110, clamped like any other resize.
    resize(90, 110);
    _lastTime = 0;
    _updateTimer = 0;

    _text = std::make_shared<native::TextField>();
    _text->set_width(90);
    _text->x = 2;
    _text->y = 15;
    _text->multiline = true;
    _text->set_wordWrap(true);
    _text->selectable = true;
    _text->set_defaultTextFormat(GxDebugger::textFormat());

    // Every buffer but the draw-call one starts with 32 slots; that one starts empty and grows on
    // its first sample.
    _flash.assign(BUFFER_SLOTS, 0);
    _gxUpdate.assign(BUFFER_SLOTS, 0);
    _gxDraw.assign(BUFFER_SLOTS, 0);
    _activeObject.assign(BUFFER_SLOTS, 0);
    _visibleObject.assign(BUFFER_SLOTS, 0);
    _drawCalls.clear();
}

void Perf::attach() {
    GxWindow::attach();
    addChild(_text);
}

void Perf::flash(int MS) { store(_flash, _flashMarker, static_cast<double>(MS)); }
void Perf::gxUpdate(int MS) { store(_gxUpdate, _gxUpdateMarker, MS); }
void Perf::gxDraw(int MS) { store(_gxDraw, _gxDrawMarker, MS); }
void Perf::activeObjects(int Count) { store(_activeObject, _objectMarker, Count); }
void Perf::visibleObjects(int Count) { store(_visibleObject, _visibleObjectMarker, Count); }
void Perf::drawCalls(int Count) { store(_drawCalls, _drawCallsMarker, Count); }

void Perf::update() {
    if (!_text) return;  // destroyed
    const int time = native::TimerClock::platformNow();  // real time, also while a replay drives the timer clock
    // Example: last 1000, now 1300 adds 300; a stall to 5000 adds only 500. _lastTime starts at 0,
    // so the first call adds at most 500.
    _updateTimer += std::min(time - _lastTime, REFRESH_MS);
    _lastTime = time;
    // Exactly 500 ms still waits; the refresh needs more.
    if (_updateTimer <= REFRESH_MS) return;

    const double frameMs = mean(_flash, _flashMarker, _flashMarker);
    // fps is 1000 divided by the mean frame time: 16.7 ms gives about 60.
    const int fps = frameMs > 0 ? rt::toInt(1 / (frameMs / 1000)) : 0;
    std::string output = std::to_string(fps) + "/" + std::to_string(GxG::get_flashFramerate()) + "fps\n";

    const double bytes = native::System::get_totalMemory();
    // Rounds to two decimals by scaling by 100, adding 0.5 and flooring: 2.345 becomes 235, shown
    // as 2.35.
    const int hundredths = rt::toInt(std::floor(bytes * 9.54e-7 * 100 + 0.5));
    output += rt::numberToString(hundredths / 100.0) + "MB\n";

    // The update time is divided by the number of draws since the last refresh, not of updates.
    const int active = rt::toInt(mean(_activeObject, _objectMarker, _objectMarker));
    const int updateMs = rt::toInt(mean(_gxUpdate, _gxUpdateMarker, _gxDrawMarker));
    output += "U:" + std::to_string(active) + " " + std::to_string(updateMs) + "ms\n";

    const int visible = rt::toInt(mean(_visibleObject, _visibleObjectMarker, _visibleObjectMarker));
    const int drawMs = rt::toInt(mean(_gxDraw, _gxDrawMarker, _gxDrawMarker));
    output += "D:" + std::to_string(visible) + " " + std::to_string(drawMs) + "ms";

    output += "\nDrwTls:" + std::to_string(rt::toInt(mean(_drawCalls, _drawCallsMarker, _drawCallsMarker)));
    _drawCallsMarker = 0;

    // The pool sizes are read from static counters at refresh time, not sampled.
    output += "\nQuadTrees:" + std::to_string(GxQuadTree::_NUM_CACHED_QUAD_TREES);
    output += "\nLists:" + std::to_string(GxList::_NUM_CACHED_GX_LIST);

    _text->set_text(output);
    // Rewinding the markers discards the used samples but keeps the buffer capacity.
    _gxUpdateMarker = _gxDrawMarker = _flashMarker = _objectMarker = _visibleObjectMarker = 0;
    // Subtracting instead of zeroing carries any overshoot: a timer at 620 becomes 120.
    _updateTimer -= REFRESH_MS;
}

void Perf::destroy() {
    if (_text) removeChild(_text);
    // A null text makes update return at once. Samples fed after destroy still regrow the cleared
    // buffers from their markers.
    _text = nullptr;
    _flash.clear();
    _gxUpdate.clear();
    _gxDraw.clear();
    _activeObject.clear();
    _visibleObject.clear();
    _drawCalls.clear();
    GxWindow::destroy();
}
