#pragma once
#include <string>

#include "platform/display/StageAlign.h"
#include "platform/display/StageScaleMode.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace native {

class BitmapData;

// The one SDL window: the frame buffer goes up through one streaming texture and is shown scaled and placed
// according to the stage's scale mode and alignment.
class Window {
public:
    // Flags for open.
    static constexpr int FULLSCREEN = 1;
    static constexpr int RESIZABLE = 4;
    static constexpr int HARDWARE = 8;

    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    // Closing is explicit (Lib::create's end, Lib::reset). The one window lives until process exit, where the
    // display connection may already be gone - Xlib exits from its I/O error handler when the X server goes away -
    // and closing through it would block forever; the system reclaims the window then.
    ~Window() = default;

    // Opens the window; width x height of 0 x 0 takes the desktop's size. flags: FULLSCREEN, RESIZABLE,
    // HARDWARE. False, with a warning that says how to run without a display, when it cannot be opened.
    bool open(int width, int height, int flags, const std::string& title, const BitmapData* icon);
    void close();
    bool isOpen() const { return _window != nullptr; }

    // The drawing area in pixels.
    int pixelWidth() const;
    int pixelHeight() const;

    void present(const BitmapData& frame, StageScaleMode mode, StageAlign align);
    // A point in window coordinates (as SDL reports them) to stage pixels, using the last presented layout.
    void windowToStage(double wx, double wy, double& sx, double& sy) const;

private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _texture = nullptr;
    int _textureWidth = 0;
    int _textureHeight = 0;
    // Where the frame went last time, in drawing pixels, and drawing pixels per window unit.
    double _destX = 0, _destY = 0, _destW = 1, _destH = 1;
    int _frameW = 1, _frameH = 1;
    double _pixelScale = 1;
};

}  // namespace native
