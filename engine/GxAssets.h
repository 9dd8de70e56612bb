#pragma once
#include <memory>
#include <string>

namespace native {
class BitmapData;
class Graphics;
}  // namespace native

// The engine's own built-in assets under "assets/data/" (each path is also a registered asset id), the engine's
// one way to a bitmap by id, and the engine logo drawn as vector shapes.
class GxAssets {
public:
    GxAssets() = delete;

    inline static const std::string imgDefaultButton = "assets/data/button.png";
    inline static const std::string imgLogo = "assets/data/logo.png";
    inline static const std::string imgDefault = "assets/data/default.png";
    inline static const std::string imgAuto = "assets/data/autotiles.png";
    inline static const std::string imgAutoAlt = "assets/data/autotiles_alt.png";
    inline static const std::string imgLogoCorners = "assets/data/logo_corners.png";
    inline static const std::string imgLogoLight = "assets/data/logo_light.png";
    inline static const std::string imgHandle = "assets/data/handle.png";
    inline static const std::string imgDefaultCursor = "assets/data/cursor.png";
    inline static const std::string imgBounds = "assets/data/vis/bounds.png";
    inline static const std::string imgOpen = "assets/data/vcr/open.png";
    inline static const std::string imgRecordOff = "assets/data/vcr/record_off.png";
    inline static const std::string imgRecordOn = "assets/data/vcr/record_on.png";
    inline static const std::string imgStop = "assets/data/vcr/stop.png";
    inline static const std::string imgGx = "assets/data/vcr/gx.png";
    inline static const std::string imgRestart = "assets/data/vcr/restart.png";
    inline static const std::string imgPause = "assets/data/vcr/pause.png";
    inline static const std::string imgPlay = "assets/data/vcr/play.png";
    inline static const std::string imgStep = "assets/data/vcr/step.png";
    inline static const std::string imgBase = "assets/data/base.png";
    inline static const std::string imgStick = "assets/data/stick.png";
    inline static const std::string imgButtonA = "assets/data/button_a.png";
    inline static const std::string imgButtonB = "assets/data/button_b.png";
    inline static const std::string imgButtonC = "assets/data/button_c.png";
    inline static const std::string imgButtonX = "assets/data/button_x.png";
    inline static const std::string imgButtonY = "assets/data/button_y.png";
    inline static const std::string imgButtonUp = "assets/data/button_up.png";
    inline static const std::string imgButtonDown = "assets/data/button_down.png";
    inline static const std::string imgButtonLeft = "assets/data/button_left.png";
    inline static const std::string imgButtonRight = "assets/data/button_right.png";
    inline static const std::string debuggerFont = "assets/data/courier.ttf";
    // The font of text sprites and the sound tray; the game replaces it before making any text.
    inline static std::string defaultFont = "assets/data/smallfont.ttf";
    // An asset id, not a path.
    inline static const std::string sndBeep = "Beep";

    // The registry's cached bitmap for the id (nothing, traced, for an id it does not hold).
    static std::shared_ptr<native::BitmapData> getBitmapData(const std::string& id);
    // Five filled polygons in a 100 x 100 unit square; the caller positions and scales the graphics.
    static void drawLogo(const std::shared_ptr<native::Graphics>& graph);
    // Sounds are opened on demand on this platform: nothing to do.
    static void cacheSounds() {}
};
