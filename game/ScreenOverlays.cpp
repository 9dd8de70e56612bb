/*
 * Builds the two overlays each screen lays over its own content and moves the scan lines; the
 * screen keeps the returned objects and calls drift on each update.
 */
#include "game/ScreenOverlays.h"

#include "engine/GxBackdrop.h"
#include "engine/GxPoint.h"
#include "engine/GxSprite.h"
#include "engine/GxState.h"
#include "game/Embed.h"
#include "game/G.h"

std::shared_ptr<GxBackdrop> ScreenOverlays::addScanlines(GxState& screen) {
    auto scanlines = std::make_shared<GxBackdrop>(Embed::SCANLINE);
    screen.add(scanlines);
    return scanlines;
}

std::shared_ptr<GxSprite> ScreenOverlays::addVignette(GxState& screen) {
    auto vignette = std::make_shared<GxSprite>(0, 0, Embed::SHADOW);
    vignette->setOriginToCorner();
    vignette->x = vignette->y = 0;
    // Stretches the image to the game's size: for example, a 400-pixel-wide image in an
    // 800-pixel-wide game gets an x scale of 2.
    vignette->scale->make(G::width / vignette->width, G::height / vignette->height);
    screen.add(vignette);
    return vignette;
}

void ScreenOverlays::drift(GxBackdrop& scanlines) { scanlines.y += 0.5; }
