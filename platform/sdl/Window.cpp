/*
 * Manages the SDL window and its video subsystems, and on each frame places the frame and shows
 * it. layOut turns the scale mode and alignment into a destination rectangle. destination,
 * fillBorders and windowToStage read the fields it sets, so it runs before them each frame. Frames
 * are drawn in place (frameTarget then presentTarget), copied or blitted into the window surface,
 * or uploaded to a renderer texture. A renderer exists only when the window has no surface, and
 * once it exists present uses it and frameTarget gives no pixels.
 */
#include "platform/sdl/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/display/BitmapData.h"
#include "platform/system/Warnings.h"

namespace native {

bool Window::open(int width, int height, int flags, const std::string& title, const BitmapData* icon) {
    // Releases any earlier window, and its subsystem reference, before initialising again.
    close();
    const std::string advice = ". Without a display, run the program under a virtual X server, e.g. xvfb-run -a <program>.";
    // Subsystem init is reference counted; every failure path below quits what was initialised
    // here, and close does so otherwise.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Warnings::emit(std::string("Cannot open a window: ") + SDL_GetError() + advice);
        return false;
    }
    // When no display answers, SDL falls back to drivers that show nothing; unless asked for one, that is no window.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    // A driver chosen explicitly through SDL_VIDEODRIVER is kept even if it shows nothing.
    if (!SDL_getenv("SDL_VIDEODRIVER") && (name == "offscreen" || name == "dummy" || name == "evdev")) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        const char* display = SDL_getenv("DISPLAY");
        Warnings::emit(std::string("Cannot open a window: no display found (DISPLAY is ") +
                       (display ? std::string("\"") + display + "\"" : std::string("not set")) + ")" + advice);
        return false;
    }
    // A size of zero or less in either dimension takes display 0's desktop mode, or 640 x 480 if
    // that query fails.
    if (width <= 0 || height <= 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            width = mode.w;
            height = mode.h;
        } else {
            width = 640;
            height = 480;
        }
    }
    Uint32 windowFlags = SDL_WINDOW_SHOWN;
    // Desktop fullscreen keeps the desktop's current mode rather than switching modes.
    if (flags & FULLSCREEN) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (flags & RESIZABLE) windowFlags |= SDL_WINDOW_RESIZABLE;
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                               windowFlags);
    if (!_window) {
        Warnings::emit(std::string("Cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // The window's own surface, not a GL texture: no GL context to set up, and no upload each frame.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The accelerated renderer is tried only with HARDWARE; flags 0 then lets SDL take any
    // renderer.
    if (!SDL_GetWindowSurface(_window)) {
        if (flags & HARDWARE) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
        if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, 0);
        if (!_renderer) {
            Warnings::emit(std::string("Cannot draw into the window: ") + SDL_GetError());
            // Since _window is set, close also quits the subsystems initialised above.
            close();
            return false;
        }
    }
    if (icon && !icon->isDisposed()) {
        // Wraps the icon's ARGB words in place with a pitch of width * 4; the wrapper is freed as
        // soon as the icon is set.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(icon->_data()),
                                                            icon->get_width(), icon->get_height(), 32,
                                                            icon->get_width() * 4, SDL_PIXELFORMAT_ARGB8888);
        if (s) {
            SDL_SetWindowIcon(_window, s);
            SDL_FreeSurface(s);
        }
    }
    // Game pads are then reported as they are plugged in (and those present now); without them, input goes on.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    return true;
}

void Window::close() {
    if (_texture) SDL_DestroyTexture(_texture);
    if (_renderer) SDL_DestroyRenderer(_renderer);
    bool hadWindow = _window != nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _texture = nullptr;
    _renderer = nullptr;
    _window = nullptr;
    _textureWidth = _textureHeight = 0;
    // Quits only when a window existed, so the close at the start of open leaves the subsystem
    // counts alone.
    if (hadWindow) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_JOYSTICK);
}

int Window::pixelWidth() const {
    int w = 0, h = 0;
    // These are pixel sizes, which can differ from the window size on high-density displays.
    if (_renderer)
        SDL_GetRendererOutputSize(_renderer, &w, &h);
    else if (_window)
        SDL_GetWindowSizeInPixels(_window, &w, &h);
    return w;
}

int Window::pixelHeight() const {
    int w = 0, h = 0;
    if (_renderer)
        SDL_GetRendererOutputSize(_renderer, &w, &h);
    else if (_window)
        SDL_GetWindowSizeInPixels(_window, &w, &h);
    return h;
}

void Window::layOut(int fw, int fh, int ow, int oh, StageScaleMode mode, StageAlign align) {
    int winW = 1, winH = 1;
    SDL_GetWindowSize(_window, &winW, &winH);
    // Drawing pixels per window unit; e.g. 1600 pixels over 800 units gives 2.
    _pixelScale = winW > 0 ? static_cast<double>(ow) / winW : 1.0;
    double sx = 1, sy = 1;
    switch (mode) {
        case StageScaleMode::NO_SCALE: break;
        // E.g. an 800 x 600 frame in a 1600 x 900 area: EXACT_FIT gives 2 x 1.5, SHOW_ALL gives
        // 1.5 for both, NO_BORDER gives 2 for both.
        case StageScaleMode::EXACT_FIT: sx = double(ow) / fw; sy = double(oh) / fh; break;
        case StageScaleMode::SHOW_ALL: sx = sy = std::min(double(ow) / fw, double(oh) / fh); break;
        case StageScaleMode::NO_BORDER: sx = sy = std::max(double(ow) / fw, double(oh) / fh); break;
    }
    double dw = fw * sx, dh = fh * sy;
    // Negative when the frame is larger than the area: NO_BORDER above gives dh = 1200 and freeY =
    // -300, so centring sets _destY = -150 and crops evenly.
    double freeX = ow - dw, freeY = oh - dh;
    double ax = 0.5, ay = 0.5;
    switch (align) {
        case StageAlign::TOP_LEFT: ax = 0; ay = 0; break;
        case StageAlign::TOP: ay = 0; break;
        case StageAlign::TOP_RIGHT: ax = 1; ay = 0; break;
        case StageAlign::LEFT: ax = 0; break;
        case StageAlign::CENTER: break;
        case StageAlign::RIGHT: ax = 1; break;
        case StageAlign::BOTTOM_LEFT: ax = 0; ay = 1; break;
        case StageAlign::BOTTOM: ay = 1; break;
        case StageAlign::BOTTOM_RIGHT: ax = 1; ay = 1; break;
    }
    _destX = freeX * ax;
    _destY = freeY * ay;
    _destW = dw;
    _destH = dh;
    _frameW = fw;
    _frameH = fh;
}

void Window::present(const BitmapData& frame, StageScaleMode mode, StageAlign align) {
    if (!_window || frame.isDisposed()) return;
    layOut(frame.get_width(), frame.get_height(), pixelWidth(), pixelHeight(), mode, align);
    if (_renderer)
        presentThroughRenderer(frame);
    else
        presentToSurface(frame);
}

SDL_Rect Window::destination() const {
    // Position truncates toward zero, while size rounds to the nearest pixel.
    return SDL_Rect{static_cast<int>(_destX), static_cast<int>(_destY), static_cast<int>(_destW + 0.5),
                    static_cast<int>(_destH + 0.5)};
}

void Window::fillBorders(SDL_Surface* out, const SDL_Rect& dest) {
    const Uint32 black = SDL_MapRGB(out->format, 0, 0, 0);
    // The top and bottom strips span the full width, and the side strips cover only dest's rows;
    // strips of zero or negative size are skipped.
    const SDL_Rect borders[] = {{0, 0, out->w, dest.y},
                                {0, dest.y + dest.h, out->w, out->h - (dest.y + dest.h)},
                                {0, dest.y, dest.x, dest.h},
                                {dest.x + dest.w, dest.y, out->w - (dest.x + dest.w), dest.h}};
    for (const SDL_Rect& r : borders)
        if (r.w > 0 && r.h > 0) SDL_FillRect(out, &r, black);
}

namespace {

// Surfaces whose pixels are 32-bit words laid out as our frames' (the top byte of RGB888 is ignored).
bool frameLayout(const SDL_Surface* out) {
    const Uint32 format = out->format->format;
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

}  // namespace

PixelSurface Window::frameTarget(int width, int height, StageScaleMode mode, StageAlign align) {
    // Gives no pixels while the renderer is in use, for a zero or negative size, or without a
    // window.
    if (!_window || _renderer || width <= 0 || height <= 0) return {};
    layOut(width, height, pixelWidth(), pixelHeight(), mode, align);
    // Remade by SDL after a resize; otherwise the same surface each frame.
    SDL_Surface* out = SDL_GetWindowSurface(_window);
    // The surface must be writable without locking, and its pitch must be whole pixels so that the
    // stride is an integer.
    if (!out || !frameLayout(out) || SDL_MUSTLOCK(out) || out->pitch % 4 != 0) return {};
    const SDL_Rect dest = destination();
    // Accepted only when the frame lands unscaled and wholly inside; e.g. NO_SCALE with a frame
    // wider than the window gives a negative x and falls back.
    if (dest.w != width || dest.h != height || dest.x < 0 || dest.y < 0 || dest.x + width > out->w ||
        dest.y + height > out->h)
        return {};
    const int stride = out->pitch / 4;
    // Points at dest's top-left pixel; the caller writes rows stride words apart.
    std::uint32_t* pixels = static_cast<std::uint32_t*>(out->pixels) + static_cast<std::ptrdiff_t>(dest.y) * stride +
                            dest.x;
    return PixelSurface{pixels, width, height, stride, true};
}

void Window::presentTarget() {
    SDL_Surface* out = _window ? SDL_GetWindowSurface(_window) : nullptr;
    if (!out) return;
    // The frame pixels are already in the surface, so only the borders from the last layOut are
    // filled.
    fillBorders(out, destination());
    SDL_UpdateWindowSurface(_window);
}

void Window::presentToSurface(const BitmapData& frame) {
    SDL_Surface* out = SDL_GetWindowSurface(_window);
    if (!out) return;
    const int fw = frame.get_width(), fh = frame.get_height();
    const SDL_Rect dest = destination();
    fillBorders(out, dest);
    // An unscaled copy is clipped to the surface, since dest can start at a negative position or
    // run past the surface edges.
    if (frameLayout(out) && dest.w == fw && dest.h == fh) {
        // Unscaled into a surface of our own pixel layout: row copies of the visible part.
        const int x0 = std::max(0, dest.x), x1 = std::min(out->w, dest.x + fw);
        const int y0 = std::max(0, dest.y), y1 = std::min(out->h, dest.y + fh);
        // SDL_LockSurface returns 0 on success.
        if (x1 > x0 && !SDL_LockSurface(out)) {
            for (int y = y0; y < y1; ++y)
                std::memcpy(static_cast<Uint8*>(out->pixels) + static_cast<std::size_t>(y) * out->pitch + x0 * 4,
                            frame._data() + static_cast<std::size_t>(y - dest.y) * fw + (x0 - dest.x),
                            static_cast<std::size_t>(x1 - x0) * 4);
            SDL_UnlockSurface(out);
        }
    } else {
        // Wraps the frame without copying; blend mode none copies the pixels instead of weighting
        // them by their alpha.
        SDL_Surface* in = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(frame._data()), fw, fh, 32,
                                                             fw * 4, SDL_PIXELFORMAT_ARGB8888);
        if (!in) return;
        SDL_SetSurfaceBlendMode(in, SDL_BLENDMODE_NONE);
        SDL_Rect at = dest;
        // A plain blit when the size matches (clipped by SDL), a scaled blit otherwise.
        if (dest.w == fw && dest.h == fh)
            SDL_BlitSurface(in, nullptr, out, &at);
        else
            SDL_BlitScaled(in, nullptr, out, &at);
        SDL_FreeSurface(in);
    }
    SDL_UpdateWindowSurface(_window);
}

void Window::presentThroughRenderer(const BitmapData& frame) {
    int fw = frame.get_width(), fh = frame.get_height();
    // The streaming texture is reused until the frame size changes.
    if (!_texture || fw != _textureWidth || fh != _textureHeight) {
        if (_texture) SDL_DestroyTexture(_texture);
        _texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, fw, fh);
        if (!_texture) return;
        _textureWidth = fw;
        _textureHeight = fh;
    }
    SDL_UpdateTexture(_texture, nullptr, frame._data(), fw * 4);
    const SDL_Rect dest = destination();
    // Clears to black so the area outside dest shows as borders.
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    SDL_RenderClear(_renderer);
    SDL_RenderCopy(_renderer, _texture, nullptr, &dest);
    SDL_RenderPresent(_renderer);
}

void Window::windowToStage(double wx, double wy, double& sx, double& sy) const {
    // Reverses layOut: window units to drawing pixels, minus the offset, scaled to frame pixels;
    // e.g. scale 1, _destX 100, _destW 1600 for an 800 frame maps wx 900 to 400.
    sx = (wx * _pixelScale - _destX) * _frameW / (_destW > 0 ? _destW : 1);
    sy = (wy * _pixelScale - _destY) * _frameH / (_destH > 0 ? _destH : 1);
}

}  // namespace native
