/*
 * Registers the engine asset fields and the bitmap getter for reflection, sends every bitmap
 * request to the registry with caching on, and draws the logo by tracing each part's outline as
 * one filled polygon.
 */
#include "engine/GxAssets.h"

#include <vector>

#include "engine/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "runtime/ClassInfo.h"

RT_CLASS(GxAssets, void, "engine.GxAssets") {
    c.staticField("imgDefaultButton", &GxAssets::imgDefaultButton)
        .staticField("imgDefault", &GxAssets::imgDefault)
        .staticField("imgAuto", &GxAssets::imgAuto)
        .staticField("imgAutoAlt", &GxAssets::imgAutoAlt)
        .staticField("imgHandle", &GxAssets::imgHandle)
        .staticField("imgDefaultCursor", &GxAssets::imgDefaultCursor)
        .staticField("debuggerFont", &GxAssets::debuggerFont)
        .staticField("defaultFont", &GxAssets::defaultFont)
        .staticField("sndBeep", &GxAssets::sndBeep)
        .staticMethod("getBitmapData", &GxAssets::getBitmapData);
}

// Caching is always on, so every caller asking for one id gets the same bitmap object.
std::shared_ptr<native::BitmapData> GxAssets::getBitmapData(const std::string& id) {
    return Assets::getBitmapData(id, true);
}

namespace {
struct LogoPart {
    int color;
    std::vector<double> points;  // x, y pairs; the last closes the shape
};

// Each part is a fill colour for beginFill and a closed outline: one diamond in the middle and one
// piece in each corner of the 100 × 100 square.
const LogoPart LOGO[] = {
    {0x00B922, {50, 13, 51, 13, 87, 50, 87, 51, 51, 87, 50, 87, 13, 51, 13, 50, 50, 13}},
    {0xFFC132, {0, 0, 25, 0, 50, 13, 13, 50, 0, 25, 0, 0}},
    {0xF5274E, {100, 0, 75, 0, 51, 13, 87, 50, 100, 25, 100, 0}},
    {0x3641FF, {0, 100, 25, 100, 50, 87, 13, 51, 0, 75, 0, 100}},
    {0x04CDFB, {100, 100, 75, 100, 51, 87, 87, 51, 100, 75, 100, 100}},
};
}  // namespace

void GxAssets::drawLogo(const std::shared_ptr<native::Graphics>& graph) {
    if (!graph) return;
    for (const LogoPart& part : LOGO) {
        graph->beginFill(part.color, 1);
        graph->moveTo(part.points[0], part.points[1]);
        // The loop starts at index 2 because moveTo took the first pair; the i + 1 bound stops
        // before a trailing unpaired value instead of reading past the end.
        for (std::size_t i = 2; i + 1 < part.points.size(); i += 2) graph->lineTo(part.points[i], part.points[i + 1]);
        graph->endFill();
    }
}
