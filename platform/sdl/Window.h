#pragma once
#include <string>

#include "platform/display/StageAlign.h"
#include "platform/display/StageScaleMode.h"
#include "platform/pixels/PixelSurface.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace native {

class BitmapData;

// The one SDL window. Frames go into the window's own surface (shared-memory images on X11, no GPU context) and are
// shown with SDL_UpdateWindowSurface, scaled and placed according to the stage's scale mode and alignment. An
// unscaled frame that fits is drawn straight into that surface (frameTarget, presentTarget); others are copied or
// scaled into it (present). Only where the window has no such surface does the frame go up through a renderer's
// streaming texture.
class Window {
public:
    // Flags for open.
    static constexpr int FULLSCREEN = 1;
    static constexpr int RESIZABLE = 4;
    // Lets that fallback renderer be an accelerated one. The window surface is always tried first: under X11
    // setting up a GL renderer costs a few hundred milliseconds at start and a texture upload every frame.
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
    // Where a frame of width x height can be drawn in place: the part of the window's surface it covers, when it
    // lands there unscaled and whole and the surface lays pixels out as frames do. No pixels otherwise; then the
    // frame is drawn elsewhere and given to present.
    PixelSurface frameTarget(int width, int height, StageScaleMode mode, StageAlign align);
    // Shows the frame drawn into frameTarget's pixels, black around it.
    void presentTarget();
    // True when frames go to the window's own surface, false when through the fallback renderer.
    bool presentsToSurface() const { return _renderer == nullptr && _window != nullptr; }
    // A point in window coordinates (as SDL reports them) to stage pixels, using the last presented layout.
    void windowToStage(double wx, double wy, double& sx, double& sy) const;

private:
    // Works out where a frame of fw x fh lands in an ow x oh drawing area; sets _dest*, _frame*.
    void layOut(int fw, int fh, int ow, int oh, StageScaleMode mode, StageAlign align);
    void presentToSurface(const BitmapData& frame);
    // The drawing-area rectangle the last layOut gave the frame.
    SDL_Rect destination() const;
    // Black where the frame at `dest` does not cover the surface.
    static void fillBorders(SDL_Surface* out, const SDL_Rect& dest);
    void presentThroughRenderer(const BitmapData& frame);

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
