/*
 * Pixel-level collision tests and walls around a camera. pixelPerfectCheck puts both sprites'
 * frames on the camera's screen and maps them into a bitmap the size of their overlap. It reports
 * whether any cell is solid in both frames. pixelPerfectPointCheck reads one pixel of the target's
 * cached graphic, and createCameraWall builds four tile blocks around or inside a camera's view.
 */
#include "engine/plugin/brontavelix/GxCollision.h"

#include <cmath>
#include <cstdint>

#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxGroup.h"
#include "engine/GxRect.h"
#include "engine/GxSprite.h"
#include "engine/GxTileblock.h"
#include "engine/plugin/brontavelix/GxMath.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

RT_CLASS(GxCollision, void, "engine.plugin.brontavelix.GxCollision") {
    c.staticField("CAMERA_WALL_OUTSIDE", &GxCollision::CAMERA_WALL_OUTSIDE)
        .staticField("CAMERA_WALL_INSIDE", &GxCollision::CAMERA_WALL_INSIDE)
        .staticMethod("pixelPerfectCheck", &GxCollision::pixelPerfectCheck)
        .staticMethod("pixelPerfectPointCheck", &GxCollision::pixelPerfectPointCheck)
        .staticMethod("createCameraWall", &GxCollision::createCameraWall);
}

namespace {

// The marks written into the overlap map: CONTACT_SOLID or CONTACT_CLEAR from the contact pass,
// BOTH_SOLID where the target is solid over a CONTACT_SOLID cell.
constexpr int CONTACT_SOLID = static_cast<int>(0xFFFF0000u);
constexpr int CONTACT_CLEAR = static_cast<int>(0xFFFFFFFFu);
constexpr int BOTH_SOLID = static_cast<int>(0xFF00FFFFu);

// The top byte of a 32-bit colour: 0x80FF0000 gives 128.
int alphaOf(int argb) { return static_cast<int>((static_cast<std::uint32_t>(argb) >> 24) & 0xFF); }

// The sprite's frame box on the camera's screen.
native::Rectangle screenBox(const GxSprite& sprite, const GxCamera* camera) {
    const double scrollX = camera && camera->scroll ? camera->scroll->x : 0;
    const double scrollY = camera && camera->scroll ? camera->scroll->y : 0;
    // With x 100, scroll factor 1, scroll 30.7 and offset 5, the box starts at 100 - 30 - 5 = 65;
    // a scroll factor of 0 ignores the scroll.
    return native::Rectangle(sprite.x - std::trunc(sprite.scrollFactor->x * scrollX) - sprite.offset->x,
                             sprite.y - std::trunc(sprite.scrollFactor->y * scrollY) - sprite.offset->y,
                             sprite.frameWidth, sprite.frameHeight);
}

}  // namespace

bool GxCollision::pixelPerfectCheck(const std::shared_ptr<GxSprite>& Contact, const std::shared_ptr<GxSprite>& Target,
                                    int AlphaTolerance, std::shared_ptr<GxCamera> Camera) {
    if (!Contact || !Target) return false;
    if (!Camera) Camera = GxG::camera;
    const native::Rectangle a = screenBox(*Contact, Camera.get());
    const native::Rectangle b = screenBox(*Target, Camera.get());

    const std::shared_ptr<native::Rectangle> hit = a.intersection(b);
    if (!hit || hit->isEmpty()) return false;
    // Snapped to whole pixels: a hit at x 10.4 with width 5.2 becomes x 10 with width 6.
    hit->x = std::floor(hit->x);
    hit->y = std::floor(hit->y);
    hit->width = std::ceil(hit->width);
    hit->height = std::ceil(hit->height);
    if (hit->isEmpty()) return false;

    Contact->drawFrame();
    Target->drawFrame();
    const native::BitmapDataPtr contactPixels = Contact->framePixels;
    const native::BitmapDataPtr targetPixels = Target->framePixels;
    if (!contactPixels || !targetPixels) return false;

    auto overlap = std::make_shared<native::BitmapData>(rt::toInt(hit->width), rt::toInt(hit->height), false);

    // Marks where the contact is solid, then where the target is solid over it.
    const auto pass = [&](const native::BitmapData& frame, double offsetX, double offsetY, bool contact) {
        const int frameWidth = frame.get_width();
        const int frameHeight = frame.get_height();
        for (int i = 0; i <= frameWidth; ++i) {
            for (int j = 0; j <= frameHeight; ++j) {
                const int cellX = static_cast<int>(std::floor(i + offsetX));
                const int cellY = static_cast<int>(std::floor(j + offsetY));
                if (cellX < 0 || cellX > frameWidth || cellY < 0 || cellY > frameHeight) continue;
                const bool solid = alphaOf(frame.getPixel32(i, j)) >= AlphaTolerance;
                // The contact pass writes every cell it reaches. The target pass touches only
                // cells where the target is solid, turning a CONTACT_SOLID cell into BOTH_SOLID
                // and any other into 0.
                if (contact)
                    overlap->setPixel32(cellX, cellY, solid ? CONTACT_SOLID : CONTACT_CLEAR);
                else if (solid)
                    overlap->setPixel32(cellX, cellY, overlap->getPixel32(cellX, cellY) == CONTACT_SOLID ? BOTH_SOLID : 0);
            }
        }
    };
    // The offsets map frame pixels onto overlap cells. A contact box at x 12 with the hit at x 20
    // gives offset -8, so contact column 8 lands in cell 0 and the columns before it are skipped.
    pass(*contactPixels, a.x - hit->x, a.y - hit->y, true);
    pass(*targetPixels, b.x - hit->x, b.y - hit->y, false);

    debug = overlap;
    // Any cell equal to BOTH_SOLID gives a non-empty box, meaning the sprites share a solid pixel;
    // the last map stays in debug.
    const std::shared_ptr<native::Rectangle> both =
        overlap->getColorBoundsRect(static_cast<int>(0xFFFFFFFFu), BOTH_SOLID);
    return both && !both->isEmpty();
}

bool GxCollision::pixelPerfectPointCheck(int PointX, int PointY, const std::shared_ptr<GxSprite>& Target,
                                         int AlphaTolerance) {
    if (!Target) return false;
    // A point outside the target's box fails before any pixel is read.
    if (!GxMath::pointInCoordinates(PointX, PointY, rt::toInt(std::floor(Target->x)), rt::toInt(std::floor(Target->y)),
                                    rt::toInt(Target->width), rt::toInt(Target->height)))
        return false;
    const native::BitmapDataPtr pixels = Target->get_pixels();
    if (!pixels) return false;

    // The frame layout of the cached graphic: frame i at column i x (frameWidth + 1), wrapping onto spaced rows.
    const int bitmapWidth = pixels->get_width();
    // With frameWidth 15 and frame 5, frameX is 80. On a 64-wide bitmap that wraps to column 16 of
    // the second frame row, at frameY = frameHeight + 1.
    int frameX = Target->get_frame() * (Target->frameWidth + 1);
    int frameY = 0;
    if (bitmapWidth > 0 && frameX >= bitmapWidth) {
        frameY = (frameX / bitmapWidth) * (Target->frameHeight + 1);
        frameX %= bitmapWidth;
    }
    const int column = rt::toInt(PointX - Target->x);
    const int row = rt::toInt(PointY - Target->y);
    // A mirrored frame is read from its last column back.
    const bool mirrored = Target->get_flipped() != 0 && Target->get_facing() == GxSprite::LEFT;
    // With frameWidth 16, column 3 of a mirrored frame reads pixel frameX + 12.
    const int readX = mirrored ? frameX + Target->frameWidth - 1 - column : frameX + column;
    return alphaOf(pixels->getPixel32(readX, frameY + row)) >= AlphaTolerance;
}

std::shared_ptr<GxGroup> GxCollision::createCameraWall(const std::shared_ptr<GxCamera>& Camera, int Placement,
                                                       int Thickness, bool AdjustWorldBounds) {
    auto walls = std::make_shared<GxGroup>(4);
    // A null camera yields a group with no walls.
    if (!Camera) return walls;
    const double x = Camera->x;
    const double y = Camera->y;
    const double w = Camera->get_width();
    const double h = Camera->get_height();
    const double t = Thickness;
    const auto block = [](double bx, double by, double bw, double bh) {
        return std::make_shared<GxTileblock>(rt::toInt(std::floor(bx)), rt::toInt(std::floor(by)), rt::toInt(bw),
                                             rt::toInt(bh));
    };

    GxTileblockPtr left, right, top, bottom;
    if (Placement == CAMERA_WALL_OUTSIDE) {
        // For a camera at (0, 0), 320 by 240, with thickness 10: left at (-10, 10) and right at
        // (320, 10), each 10 by 220; top at (-10, -10) and bottom at (-10, 240), each 340 by 10.
        left = block(x - t, y + t, t, h - 2 * t);
        right = block(x + w, y + t, t, h - 2 * t);
        top = block(x - t, y - t, w + 2 * t, t);
        bottom = block(x - t, y + h, w + 2 * t, t);
        // The world bounds become the camera box grown by the thickness on every side, here (-10,
        // -10, 340, 260).
        if (AdjustWorldBounds) GxG::worldBounds = std::make_shared<GxRect>(x - t, y - t, w + 2 * t, h + 2 * t);
    } else if (Placement == CAMERA_WALL_INSIDE) {
        // The same camera inside: top at (0, 0) and bottom at (0, 230), each 320 by 10; left at
        // (0, 10) and right at (310, 10), each 10 by 220.
        left = block(x, y + t, t, h - 2 * t);
        right = block(x + w - t, y + t, t, h - 2 * t);
        top = block(x, y, w, t);
        bottom = block(x, y + h - t, w, t);
        if (AdjustWorldBounds) GxG::worldBounds = std::make_shared<GxRect>(x, y, w, h);
    }
    walls->add(left);
    walls->add(right);
    walls->add(top);
    walls->add(bottom);
    return walls;
}
