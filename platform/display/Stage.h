#pragma once
#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/StageAlign.h"
#include "platform/display/StageScaleMode.h"

namespace native {

// The root of the display list: the window's drawing area. Made by Lib::create or Headless::create.
class Stage : public DisplayObjectContainer {
public:
    Stage(int width, int height, int color = 0xFFFFFF, double frameRate = 60);

    StageScaleMode scaleMode = StageScaleMode::NO_SCALE;
    StageAlign align = StageAlign::TOP_LEFT;
    // Background colour (0xRRGGBB) filled under the display list each frame.
    int color;
    // The object that receives keyboard input (text fields), or null.
    std::shared_ptr<DisplayObject> focus;

    // Frames per second; "enterFrame" follows it. Values that are not positive numbers are ignored.
    double get_frameRate() const { return _frameRate; }
    double set_frameRate(double value);
    int get_stageWidth() const { return _width; }
    int get_stageHeight() const { return _height; }

    // The pointer position in stage pixels, kept by the input module.
    double _mouseX = 0;
    double _mouseY = 0;
    void setMousePosition(double stageX, double stageY) { _mouseX = stageX; _mouseY = stageY; }

    // The topmost object under a stage point that may receive mouse events (mouseEnabled, and every ancestor's
    // mouseChildren allowing it); the stage itself when there is none.
    std::shared_ptr<DisplayObject> mouseTarget(double stageX, double stageY);

    // The drawing size changed (window resized); sends "resize" when it differs.
    void _setSize(int width, int height);
    // The size asked for at creation, kept for the scaling modes.
    int _requestedWidth;
    int _requestedHeight;

private:
    int _width;
    int _height;
    double _frameRate;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace native
