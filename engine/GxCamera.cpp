/*
 * Implements the camera: a view that tracks a target, keeps its scroll in bounds, runs its flash,
 * fade and shake, and batches the quads drawn through it. update() runs followTarget, clampScroll
 * and updateEffects in that order, once per step. Objects ask getDrawStackItem for a batch and
 * append quads to it, render() draws the batches into the canvas, and clearDrawStack() returns
 * them to a pool that all cameras share. drawFX paints the effects onto the layer above the canvas
 * and adds the shake offset to the container's position. The width, height and zoom setters keep
 * the container, canvas and effects layer centred on the view.
 */
#include "engine/GxCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GxG.h"
#include "engine/GxObject.h"
#include "engine/GxSprite.h"
#include "engine/system/layer/Atlas.h"
#include "engine/system/layer/TileSheetData.h"
#include "platform/display/Tilesheet.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"

// Exposes the constructor, fields, properties, methods and constants to the runtime by name.
// Width, height, zoom, alpha, angle, colour and antialiasing are properties, so writes from script
// go through the setters.
RT_CLASS(GxCamera, GxBasic, "engine.GxCamera") {
    c.constructor<int, int, int, int, double>()
        .field("x", &GxCamera::x)
        .field("y", &GxCamera::y)
        .field("style", &GxCamera::style)
        .field("target", &GxCamera::target)
        .field("followLead", &GxCamera::followLead)
        .field("followLerp", &GxCamera::followLerp)
        .field("deadzone", &GxCamera::deadzone)
        .field("bounds", &GxCamera::bounds)
        .field("scroll", &GxCamera::scroll)
        .field("bgColor", &GxCamera::bgColor)
        .field("red", &GxCamera::red)
        .field("green", &GxCamera::green)
        .field("blue", &GxCamera::blue)
        .field("fog", &GxCamera::fog)
        .property("width", &GxCamera::get_width, &GxCamera::set_width)
        .property("height", &GxCamera::get_height, &GxCamera::set_height)
        .property("zoom", &GxCamera::get_zoom, &GxCamera::set_zoom)
        .property("alpha", &GxCamera::get_alpha, &GxCamera::set_alpha)
        .property("angle", &GxCamera::get_angle, &GxCamera::set_angle)
        .property("color", &GxCamera::get_color, &GxCamera::set_color)
        .property("antialiasing", &GxCamera::get_antialiasing, &GxCamera::set_antialiasing)
        .method("isColored", &GxCamera::isColored)
        .method("drawFX", &GxCamera::drawFX)
        .method("stopFX", &GxCamera::stopFX)
        .method("focusOn", &GxCamera::focusOn)
        .method("followAdjust", &GxCamera::followAdjust)
        .method("render", &GxCamera::render)
        .method("clearDrawStack", &GxCamera::clearDrawStack)
        .staticField("STYLE_LOCKON", &GxCamera::STYLE_LOCKON)
        .staticField("STYLE_PLATFORMER", &GxCamera::STYLE_PLATFORMER)
        .staticField("STYLE_TOPDOWN", &GxCamera::STYLE_TOPDOWN)
        .staticField("STYLE_TOPDOWN_TIGHT", &GxCamera::STYLE_TOPDOWN_TIGHT)
        .staticField("STYLE_SCREEN_BY_SCREEN", &GxCamera::STYLE_SCREEN_BY_SCREEN)
        .staticField("STYLE_NO_DEAD_ZONE", &GxCamera::STYLE_NO_DEAD_ZONE)
        .staticField("SHAKE_BOTH_AXES", &GxCamera::SHAKE_BOTH_AXES)
        .staticField("SHAKE_HORIZONTAL_ONLY", &GxCamera::SHAKE_HORIZONTAL_ONLY)
        .staticField("SHAKE_VERTICAL_ONLY", &GxCamera::SHAKE_VERTICAL_ONLY)
        .staticField("defaultZoom", &GxCamera::defaultZoom);
}

namespace {
// An effect asked to last no time at all ends on the next update.
double effectDuration(double Duration) { return Duration <= 0 ? std::numeric_limits<double>::denorm_min() : Duration; }

// The colour's top byte as an unsigned value.
int alphaByte(int Color) { return (Color >> 24) & 0xFF; }
}  // namespace

// The order matters: set_width and set_height run before _canvas exists, so they only store the
// extent. set_zoom needs _flashSprite, and set_alpha needs _canvas.
GxCamera::GxCamera(int X, int Y, int Width, int Height, double Zoom) {
    _scrollTarget = std::make_shared<GxPoint>();
    x = X;
    y = Y;
    set_width(Width);
    set_height(Height);
    target = nullptr;
    deadzone = nullptr;
    scroll = std::make_shared<GxPoint>();
    _point = std::make_shared<GxPoint>();
    bounds = nullptr;
    bgColor = GxG::get_bgColor();

    _canvas = std::make_shared<native::Sprite>();
    // The canvas sits half a view up and left of the container, so the container's origin is the
    // view's centre; scaling and rotating the container then pivot about that centre.
    _canvas->x = -width * 0.5;
    _canvas->y = -height * 0.5;
    set_color(static_cast<int>(0xFFFFFFFFu));

    _flashSprite = std::make_shared<native::Sprite>();
    set_zoom(Zoom);
    // Example: x 0, width 320, zoom 2 puts the container at 320. The canvas, at -160 and scaled by
    // 2, then spans 0 to 640.
    _flashOffsetX = width * 0.5 * zoom;
    _flashOffsetY = height * 0.5 * zoom;
    placeContainer();
    _flashSprite->addChild(_canvas);
    _flashRect = std::make_shared<native::Rectangle>(0, 0, width, height);
    _flashPoint = std::make_shared<native::Point>();

    _fxFlashColor = 0;
    _fxFlashDuration = 0;
    _fxFlashComplete = nullptr;
    _fxFlashAlpha = 0;
    _fxFadeColor = 0;
    _fxFadeDuration = 0;
    _fxFadeComplete = nullptr;
    _fxFadeAlpha = 0;
    _fxShakeIntensity = 0;
    _fxShakeDuration = 0;
    _fxShakeComplete = nullptr;
    _fxShakeOffset = std::make_shared<GxPoint>();
    _fxShakeDirection = SHAKE_BOTH_AXES;

    _canvas->set_scrollRect(std::make_shared<native::Rectangle>(0, 0, width, height));
    _effectsLayer = std::make_shared<native::Sprite>();
    _effectsLayer->x = -width * 0.5;
    _effectsLayer->y = -height * 0.5;
    _flashSprite->addChild(_effectsLayer);

    red = green = blue = 1;
    fog = 0;
    // The draw stack always has a head batch, which is never pooled; _currentStackItem starts on
    // it and is the batch that getDrawStackItem compares against.
    _headOfDrawStack = std::make_shared<DrawStackItem>();
    _currentStackItem = _headOfDrawStack;
    _fxFadeIn = false;
    set_alpha(1);
    set_angle(0);
    set_antialiasing(false);
}

// The container is placed at the view's corner plus half its zoomed size. The shake offset is
// added on top of this by drawFX.
void GxCamera::placeContainer() {
    _flashSprite->x = x + _flashOffsetX;
    _flashSprite->y = y + _flashOffsetY;
}

int GxCamera::set_width(int Value) { return setExtent(Value, true); }

int GxCamera::set_height(int Value) { return setExtent(Value, false); }

// Zero or negative extents are ignored, but the argument is still returned. The clip, the zoomed
// half-size offset and the centring of both layers follow the new extent. The container itself is
// not moved here.
int GxCamera::setExtent(int Value, bool horizontal) {
    if (Value > 0) {
        (horizontal ? width : height) = Value;
        if (_canvas) {
            auto clip = _canvas->get_scrollRect();
            if (clip) {
                (horizontal ? clip->width : clip->height) = Value;
                _canvas->set_scrollRect(clip);
            }
            (horizontal ? _flashOffsetX : _flashOffsetY) = Value * 0.5 * zoom;
            (horizontal ? _canvas->x : _canvas->y) = -Value * 0.5;
            if (_effectsLayer) (horizontal ? _effectsLayer->x : _effectsLayer->y) = -Value * 0.5;
        }
    }
    return Value;
}

double GxCamera::set_zoom(double Value) {
    // A zoom of 0 falls back to defaultZoom, which GxG::init sets, so a camera built with the
    // default argument uses the game's zoom.
    zoom = Value == 0 ? defaultZoom : Value;
    setScale(zoom, zoom);
    return zoom;
}

void GxCamera::setScale(double X, double Y) {
    _flashSprite->scaleX = X;
    _flashSprite->scaleY = Y;
    _flashOffsetX = X * width * 0.5;
    _flashOffsetY = Y * height * 0.5;
}

// The same _point is returned on every call and is also reused by followTarget, so callers must
// copy the values before the next call.
GxPointPtr GxCamera::getScale() {
    _point->x = _flashSprite->scaleX;
    _point->y = _flashSprite->scaleY;
    return _point;
}

double GxCamera::set_angle(double Value) {
    angle = Value;
    _flashSprite->rotation = Value;
    return Value;
}

double GxCamera::set_alpha(double Value) {
    // The stored alpha is clamped to 0..1; the canvas receives the argument as given.
    alpha = std::clamp(Value, 0.0, 1.0);
    _canvas->alpha = Value;
    return Value;
}

int GxCamera::set_color(int Value) {
    color = Value;
    // Each channel is masked, so an ARGB colour's alpha byte does not reach the red multiplier.
    red = ((Value >> 16) & 0xFF) / 255.0;
    green = ((Value >> 8) & 0xFF) / 255.0;
    blue = (Value & 0xFF) / 255.0;
    return Value;
}

bool GxCamera::isColored() const { return color < 0xFFFFFF; }

bool GxCamera::set_antialiasing(bool Value) {
    antialiasing = Value;
    return Value;
}

// Builds the dead zone, in view coordinates, from the view size and the style. Clearing
// _lastTargetPosition means the lead is measured afresh from the next update, so a new target
// causes no jump.
void GxCamera::follow(const std::shared_ptr<GxObject>& Target, int Style, const GxPointPtr& Offset, double Lerp) {
    style = Style;
    target = Target;
    followLerp = Lerp;
    _lastTargetPosition = nullptr;

    const double w = width;
    const double h = height;
    const double offsetX = Offset ? Offset->x : 0;
    const double offsetY = Offset ? Offset->y : 0;
    switch (Style) {
        // The dead zone is the target's size, plus the offset, centred and raised by a quarter of
        // its height. With no target it collapses to a zero-size rectangle at the centre.
        case STYLE_LOCKON: {
            const double zw = target ? target->width + offsetX : 0;
            const double zh = target ? target->height + offsetY : 0;
            deadzone = std::make_shared<GxRect>((w - zw) * 0.5, (h - zh) * 0.5 - zh * 0.25, zw, zh);
            break;
        }
        // Example for a 320 by 240 view with no offset: zw is 40 and zh is 80, so the zone is
        // (140, 60, 40, 80), raised 20 above centre.
        case STYLE_PLATFORMER: {
            const double zw = offsetX + w / 8;
            const double zh = offsetY + h / 3;
            deadzone = std::make_shared<GxRect>((w - zw) * 0.5, (h - zh) * 0.5 - zh * 0.25, zw, zh);
            break;
        }
        case STYLE_TOPDOWN:
        // A centred square of a quarter (TOPDOWN) or an eighth (TIGHT) of the larger side.
        // Example: 320 by 240 gives 80 or 40, so the TOPDOWN zone is (120, 80, 80, 80).
        case STYLE_TOPDOWN_TIGHT: {
            const double s = std::max(w, h) / (Style == STYLE_TOPDOWN ? 4 : 8);
            deadzone = std::make_shared<GxRect>((w - s) * 0.5, (h - s) * 0.5, s, s);
            break;
        }
        case STYLE_SCREEN_BY_SCREEN:
            deadzone = std::make_shared<GxRect>(0, 0, w, h);
            break;
        // STYLE_NO_DEAD_ZONE and any unknown style leave no dead zone, so the camera centres on
        // the target's midpoint each update.
        default:
            deadzone = nullptr;
            break;
    }
}

// The lead values multiply the target's movement since the last update; followTarget uses them
// only for GxSprite targets.
void GxCamera::followAdjust(double LeadX, double LeadY) { followLead = std::make_shared<native::Point>(LeadX, LeadY); }

void GxCamera::focusOn(const GxPointPtr& Point) {
    scroll->x = Point->x - width * 0.5;
    scroll->y = Point->y - height * 0.5;
}

// Example: camera x 100 and zoom 2 map game x 300 to view x 100. The scroll is not applied here;
// worldPointOf adds it.
GxPointPtr GxCamera::viewPointOf(const GxPoint& GamePoint, GxPointPtr Point) const {
    if (!Point) Point = std::make_shared<GxPoint>();
    Point->x = (GamePoint.x - x) / zoom;
    Point->y = (GamePoint.y - y) / zoom;
    return Point;
}

GxPointPtr GxCamera::worldPointOf(const GxPoint& ViewPoint, GxPointPtr Point) const {
    if (!Point) Point = std::make_shared<GxPoint>();
    Point->x = ViewPoint.x + scroll->x;
    Point->y = ViewPoint.y + scroll->y;
    return Point;
}

// UpdateWorld also overwrites the shared world bounds. The update() call then clamps the scroll at
// once, unless the game is paused.
void GxCamera::setBounds(double X, double Y, double Width, double Height, bool UpdateWorld) {
    if (!bounds) bounds = std::make_shared<GxRect>();
    bounds->make(X, Y, Width, Height);
    if (UpdateWorld) {
        if (!GxG::worldBounds) GxG::worldBounds = std::make_shared<GxRect>();
        GxG::worldBounds->make(X, Y, Width, Height);
    }
    update();
}

// The bounds are copied only when the source has them. The target is always taken, even a null
// one, and the dead zone only when there is a target and the source has one. Zoom, size and
// effects are left untouched.
GxCameraPtr GxCamera::copyFrom(const GxCameraPtr& Camera) {
    if (Camera->bounds) {
        if (!bounds) bounds = std::make_shared<GxRect>();
        bounds->copyFrom(Camera->bounds);
    }
    target = Camera->target;
    if (target && Camera->deadzone) {
        if (!deadzone) deadzone = std::make_shared<GxRect>();
        deadzone->copyFrom(Camera->deadzone);
    }
    return std::static_pointer_cast<GxCamera>(shared_from_this());
}

void GxCamera::update() {
    // A destroyed camera has a null scroll, so update() does nothing after destroy().
    if (GxG::paused || !scroll) return;
    const double elapsed = GxG::elapsed;
    if (target) followTarget(elapsed);
    clampScroll();
    updateEffects(elapsed);
}

// Moves the scroll towards the target: straight onto it without a deadzone, else by the style's rule.
void GxCamera::followTarget(double elapsed) {
    if (!deadzone) {
        focusOn(target->getMidpoint(_point));
    } else {
        // Screen by screen: once the target's x or y leaves the current scroll, the scroll target
        // moves by one whole view width or height, one screen per update.
        if (style == STYLE_SCREEN_BY_SCREEN) {
            if (target->x > scroll->x + width)
                _scrollTarget->x += width;
            else if (target->x < scroll->x)
                _scrollTarget->x -= width;
            if (target->y > scroll->y + height)
                _scrollTarget->y += height;
            else if (target->y < scroll->y)
                _scrollTarget->y -= height;
        } else {
            // Each edge pushes the scroll target just far enough to bring the target back inside
            // the dead zone. Example: zone x 140, width 40, target x 500, width 16 and scroll
            // target 400 give a left edge of 360, so the scroll target becomes 360 and the right
            // edge (336) changes nothing.
            double edge = target->x - deadzone->x;
            if (edge < _scrollTarget->x) _scrollTarget->x = edge;
            edge = target->x + target->width - deadzone->x - deadzone->width;
            if (edge > _scrollTarget->x) _scrollTarget->x = edge;
            edge = target->y - deadzone->y;
            if (edge < _scrollTarget->y) _scrollTarget->y = edge;
            edge = target->y + target->height - deadzone->y - deadzone->height;
            if (edge > _scrollTarget->y) _scrollTarget->y = edge;
        }

        // The first update after follow() only records the position, so the lead starts with zero
        // movement.
        if (followLead && dynamic_cast<GxSprite*>(target.get())) {
            if (!_lastTargetPosition) _lastTargetPosition = std::make_shared<GxPoint>(target->x, target->y);
            _scrollTarget->x += (target->x - _lastTargetPosition->x) * followLead->x;
            _scrollTarget->y += (target->y - _lastTargetPosition->y) * followLead->y;
            _lastTargetPosition->x = target->x;
            _lastTargetPosition->y = target->y;
        }

        // A lerp of 0 snaps straight to the scroll target. Otherwise each update closes 1 / (1 +
        // lerp) of the gap; for example, a lerp of 3 closes a quarter.
        if (followLerp == 0) {
            scroll->x = _scrollTarget->x;
            scroll->y = _scrollTarget->y;
        } else if (elapsed > 0) {
            // The step is 1 / (1 + lerp) of the gap; with no time passing (a time scale of 0) it stays put
            // instead of dividing 0 by 0.
            const double step = elapsed / (elapsed + elapsed * followLerp);
            scroll->x += (_scrollTarget->x - scroll->x) * step;
            scroll->y += (_scrollTarget->y - scroll->y) * step;
        }
    }
}

// Keeps the view inside the bounds, then rounds the scroll down to hundredths.
void GxCamera::clampScroll() {
    // The right and bottom limits subtract the view size, so the whole view stays inside the
    // bounds. If the bounds are smaller than the view, the later checks win and the view aligns to
    // the right or bottom edge.
    if (bounds) {
        if (scroll->x < bounds->get_left()) scroll->x = bounds->get_left();
        if (scroll->x > bounds->get_right() - width) scroll->x = bounds->get_right() - width;
        if (scroll->y < bounds->get_top()) scroll->y = bounds->get_top();
        if (scroll->y > bounds->get_bottom() - height) scroll->y = bounds->get_bottom() - height;
    }

    // Flooring, not truncating: 12.345 becomes 12.34 and -0.001 becomes -0.01.
    scroll->x = std::floor(scroll->x * 100) / 100;
    scroll->y = std::floor(scroll->y * 100) / 100;
}

// Advances the flash, the fade and the shake.
void GxCamera::updateEffects(double elapsed) {
    if (_fxFlashAlpha > 0) {
        // The flash fades linearly from 1. Example: a duration of 0.5 and 1/60 s per update gives
        // 30 updates. The callback runs once, on the update that takes the alpha to 0 or below.
        _fxFlashAlpha -= elapsed / _fxFlashDuration;
        if (_fxFlashAlpha <= 0 && _fxFlashComplete) _fxFlashComplete();
    }

    // Only a fade that is in progress advances. A finished fade-out stays at 1 and keeps covering
    // the view, and because its alpha is above 0, later fades without Force are refused until
    // stopFX.
    if (_fxFadeAlpha > 0 && _fxFadeAlpha < 1) {
        if (_fxFadeIn) {
            _fxFadeAlpha -= elapsed / _fxFadeDuration;
            if (_fxFadeAlpha <= 0) {
                _fxFadeAlpha = 0;
                if (_fxFadeComplete) _fxFadeComplete();
            }
        } else {
            _fxFadeAlpha += elapsed / _fxFadeDuration;
            if (_fxFadeAlpha >= 1) {
                _fxFadeAlpha = 1;
                if (_fxFadeComplete) _fxFadeComplete();
            }
        }
    }

    if (_fxShakeDuration > 0) {
        // The shake counts down real seconds. When it ends, the offset is zeroed before the
        // callback runs.
        _fxShakeDuration -= elapsed;
        if (_fxShakeDuration <= 0) {
            _fxShakeOffset->make(0, 0);
            if (_fxShakeComplete) _fxShakeComplete();
        } else {
            // Each offset is uniform in [-I·size, I·size) times the zoom. Example: intensity 0.05,
            // width 320 and zoom 2 give up to ±32 pixels.
            if (_fxShakeDirection == SHAKE_BOTH_AXES || _fxShakeDirection == SHAKE_HORIZONTAL_ONLY)
                _fxShakeOffset->x =
                    (GxG::random() * _fxShakeIntensity * width * 2 - _fxShakeIntensity * width) * zoom;
            if (_fxShakeDirection == SHAKE_BOTH_AXES || _fxShakeDirection == SHAKE_VERTICAL_ONLY)
                _fxShakeOffset->y =
                    (GxG::random() * _fxShakeIntensity * height * 2 - _fxShakeIntensity * height) * zoom;
        }
        // A callback may have destroyed the camera.
        if (target && _flashSprite) placeContainer();
    }
}

void GxCamera::flash(int Color, double Duration, std::function<void()> OnComplete, bool Force) {
    if (!Force && _fxFlashAlpha > 0) return;
    _fxFlashColor = Color;
    // A duration of 0 or less becomes the smallest positive double, so elapsed / duration is huge
    // and the flash ends on the next update.
    _fxFlashDuration = effectDuration(Duration);
    _fxFlashComplete = std::move(OnComplete);
    _fxFlashAlpha = 1;
}

void GxCamera::fade(int Color, double Duration, bool FadeIn, std::function<void()> OnComplete, bool Force) {
    // Without Force, a fade that is running or has finished covering the view keeps its place.
    if (!Force && _fxFadeAlpha > 0) return;
    _fxFadeColor = Color;
    _fxFadeDuration = effectDuration(Duration);
    _fxFadeIn = FadeIn;
    _fxFadeComplete = std::move(OnComplete);
    // Starting just inside (0, 1) puts the fade into the range that updateEffects advances. A
    // fade-in counts down from nearly opaque, and a fade-out counts up from nearly clear.
    _fxFadeAlpha = FadeIn ? 0.999999 : std::numeric_limits<double>::denorm_min();
}

void GxCamera::shake(double Intensity, double Duration, std::function<void()> OnComplete, bool Force,
                     int Direction) {
    // Without Force, a shake is refused only while the offset is non-zero. A shake that has been
    // set up but not yet updated has a zero offset, so it can still be replaced.
    if (!Force && (_fxShakeOffset->x != 0 || _fxShakeOffset->y != 0)) return;
    _fxShakeIntensity = Intensity;
    // Unlike flash and fade, the duration is not guarded: 0 or less means updateEffects never runs
    // this shake, and its callback never fires.
    _fxShakeDuration = Duration;
    _fxShakeComplete = std::move(OnComplete);
    _fxShakeDirection = Direction;
    _fxShakeOffset->make(0, 0);
}

// Effects stop without their callbacks running.
void GxCamera::stopFX() {
    _fxFlashAlpha = 0;
    _fxFadeAlpha = 0;
    _fxShakeDuration = 0;
    if (_flashSprite) placeContainer();
}

void GxCamera::fill(int Color, bool /*BlendAlpha*/, double FxAlpha, const native::GraphicsPtr& graphics) {
    // With no graphics given and no canvas left (after destroy), nothing is drawn.
    const native::GraphicsPtr into = graphics ? graphics : (_canvas ? _canvas->get_graphics() : nullptr);
    if (!into) return;
    // The tint scales each channel of the colour. Example: red 0.5 turns a red channel of 0x80
    // into 0x40.
    if (red != 1 || green != 1 || blue != 1) {
        const int r = rt::toInt(((Color >> 16) & 0xFF) * red);
        const int g = rt::toInt(((Color >> 8) & 0xFF) * green);
        const int b = rt::toInt((Color & 0xFF) * blue);
        Color = (r << 16) | (g << 8) | b;
    }
    into->beginFill(Color & 0xFFFFFF, FxAlpha);
    into->drawRect(0, 0, width, height);
    into->endFill();
}

void GxCamera::drawFX() {
    if (!_effectsLayer) return;
    const native::GraphicsPtr graphics = _effectsLayer->get_graphics();
    if (_fxFlashAlpha > 0) {
        // A colour with a zero top byte counts as fully opaque. Example: 0x80FF0000 at a flash
        // alpha of 1 fills at 128/255, about 0.5.
        const int a = alphaByte(_fxFlashColor) == 0 ? 255 : alphaByte(_fxFlashColor);
        fill(_fxFlashColor & 0xFFFFFF, true, a * _fxFlashAlpha / 255, graphics);
    }
    if (_fxFadeAlpha > 0) {
        const int a = alphaByte(_fxFadeColor) == 0 ? 255 : alphaByte(_fxFadeColor);
        fill(_fxFadeColor & 0xFFFFFF, true, a * _fxFadeAlpha / 255, graphics);
    }
    // The offset is added to the container each time drawFX runs; placeContainer is what puts it
    // back in place.
    if (_fxShakeOffset->x != 0 || _fxShakeOffset->y != 0) {
        _flashSprite->x += _fxShakeOffset->x;
        _flashSprite->y += _fxShakeOffset->y;
    }
    // Fog is a white wash over the view, with fog itself as its alpha.
    if (fog > 0) {
        graphics->beginFill(0xFFFFFF, fog);
        graphics->drawRect(0, 0, width, height);
        graphics->endFill();
    }
}

const DrawStackItemPtr& GxCamera::getDrawStackItem(const std::shared_ptr<Atlas>& ObjAtlas, bool ObjColored,
                                                   int ObjBlending) {
    DrawStackItem& current = *_currentStackItem;
    if (!current.initialized) {
        current.atlas = ObjAtlas;
        current.colored = ObjColored;
        current.blending = ObjBlending;
    } else if (current.atlas != ObjAtlas || current.colored != ObjColored || current.blending != ObjBlending) {
        DrawStackItemPtr item;
        if (_storageHead) {
            // A pooled batch is taken from the shared list, and the pool's head moves on to its
            // successor.
            item = std::move(_storageHead);
            _storageHead = std::move(item->next);
        } else {
            item = std::make_shared<DrawStackItem>();
        }
        item->atlas = ObjAtlas;
        item->colored = ObjColored;
        item->blending = ObjBlending;
        // Linking the new batch after the current one and making it current is what makes the next
        // call compare against it.
        current.next = item;
        _currentStackItem = std::move(item);
    }
    _currentStackItem->initialized = true;
    return _currentStackItem;
}

void GxCamera::clearDrawStack() {
    if (!_headOfDrawStack) return;
    // Moving the head's next detaches the chain first. Each batch is then reset and pushed onto
    // the pool's front, so the pool is rebuilt in reverse order.
    DrawStackItemPtr item = std::move(_headOfDrawStack->next);
    while (item) {
        DrawStackItemPtr next = std::move(item->next);
        item->reset();
        item->next = std::move(_storageHead);
        _storageHead = std::move(item);
        item = std::move(next);
    }
    _headOfDrawStack->reset();
    _headOfDrawStack->next = nullptr;
    _currentStackItem = _headOfDrawStack;
}

void GxCamera::render() {
    if (!_canvas) return;
    const bool cameraColored = isColored();
    const native::GraphicsPtr graphics = _canvas->get_graphics();
    // Batches are visited from the head in the order they were created, one draw call each.
    for (DrawStackItem* item = _headOfDrawStack.get(); item; item = item->next.get()) {
        if (item->position <= 0) continue;
        // Only this frame's records are drawn; the storage is kept for the next frame.
        if (item->drawData.size() > static_cast<std::size_t>(item->position))
            item->drawData.resize(static_cast<std::size_t>(item->position));
        // The flag word is built up from the base flags, RGB when the batch or the camera is
        // coloured, and the batch's blend value.
        int flags = native::Tilesheet::TILE_TRANS_2x2 | native::Tilesheet::TILE_ALPHA;
        if (item->colored || cameraColored) flags |= native::Tilesheet::TILE_RGB;
        flags |= item->blending;
        // An atlas destroyed by a state switch has no tile sheet left to draw from.
        const Atlas* atlas = item->atlas.get();
        if (!atlas || !atlas->_tileSheetData || !atlas->_tileSheetData->tileSheet) continue;
        atlas->_tileSheetData->tileSheet->drawTiles(graphics, item->drawData, antialiasing, flags);
        // The shared draw-call counter counts only batches that were actually drawn.
        ++TileSheetData::_DRAWCALLS;
    }
}

// Callbacks and helper objects are released first. The layers are taken off the container, the
// canvas loses all its children, and the batches go back to the shared pool before the head is
// disposed.
void GxCamera::destroy() {
    target = nullptr;
    scroll = nullptr;
    deadzone = nullptr;
    bounds = nullptr;
    _flashRect = nullptr;
    _flashPoint = nullptr;
    _fxFlashComplete = nullptr;
    _fxFadeComplete = nullptr;
    _fxShakeComplete = nullptr;
    _fxShakeOffset = nullptr;
    if (_flashSprite) {
        if (_effectsLayer) _flashSprite->removeChild(_effectsLayer);
        if (_canvas) _flashSprite->removeChild(_canvas);
    }
    if (_canvas)
        while (_canvas->get_numChildren() > 0) _canvas->removeChildAt(0);
    _effectsLayer = nullptr;
    _canvas = nullptr;
    if (_headOfDrawStack) {
        clearDrawStack();
        _headOfDrawStack->dispose();
    }
    _headOfDrawStack = nullptr;
    _currentStackItem = nullptr;
    _flashSprite = nullptr;
    exists = false;
    GxBasic::destroy();
}
