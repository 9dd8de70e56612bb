#pragma once
#include <functional>
#include <memory>

#include "engine/GxBasic.h"
#include "engine/GxPoint.h"
#include "engine/GxRect.h"
#include "engine/system/layer/DrawStackItem.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

class Atlas;
class GxObject;
class GxCamera;
using GxCameraPtr = std::shared_ptr<GxCamera>;

// A rectangular view of the world placed in the game window. Each step it follows its target inside a dead zone,
// keeps its scroll inside optional bounds and runs its flash, fade and shake; each frame it collects the quads that
// objects draw through it into draw batches and renders them, one tile-drawing call per batch, into its canvas,
// then paints its effects on a layer above.
//
// Display structure: the container (_flashSprite, a child of the game object) is scaled by the zoom and rotated by
// the angle about the view's centre; it holds the canvas (clipped to the view, carrying the camera's alpha) and,
// above it, the effects layer.
class GxCamera : public GxBasic {
public:
    static constexpr int STYLE_LOCKON = 0;
    static constexpr int STYLE_PLATFORMER = 1;
    static constexpr int STYLE_TOPDOWN = 2;
    static constexpr int STYLE_TOPDOWN_TIGHT = 3;
    static constexpr int STYLE_SCREEN_BY_SCREEN = 4;
    static constexpr int STYLE_NO_DEAD_ZONE = 5;

    static constexpr int SHAKE_BOTH_AXES = 0;
    static constexpr int SHAKE_HORIZONTAL_ONLY = 1;
    static constexpr int SHAKE_VERTICAL_ONLY = 2;

    // The zoom used when 0 is given; set by GxG::init.
    inline static double defaultZoom = 1;
    // Spare draw batches shared by all cameras, linked through `next`.
    inline static DrawStackItemPtr _storageHead;

    GxCamera(int X, int Y, int Width, int Height, double Zoom = 0);

    double x;
    double y;
    int style = STYLE_LOCKON;
    std::shared_ptr<GxObject> target;
    native::PointPtr followLead;
    double followLerp = 0;
    GxRectPtr deadzone;  // in view coordinates
    GxRectPtr bounds;    // in world coordinates
    GxPointPtr scroll;
    int bgColor = 0;
    GxPointPtr _point;
    native::SpritePtr _flashSprite;
    double _flashOffsetX = 0;
    double _flashOffsetY = 0;
    native::RectanglePtr _flashRect;
    native::PointPtr _flashPoint;
    int _fxFlashColor = 0;
    double _fxFlashDuration = 0;
    std::function<void()> _fxFlashComplete;
    double _fxFlashAlpha = 0;
    int _fxFadeColor = 0;
    GxPointPtr _lastTargetPosition;
    GxPointPtr _scrollTarget;
    double _fxFadeDuration = 0;
    std::function<void()> _fxFadeComplete;
    double _fxFadeAlpha = 0;
    double _fxShakeIntensity = 0;
    double _fxShakeDuration = 0;
    std::function<void()> _fxShakeComplete;
    GxPointPtr _fxShakeOffset;
    int _fxShakeDirection = SHAKE_BOTH_AXES;
    native::SpritePtr _canvas;
    native::SpritePtr _effectsLayer;
    double red = 1;
    double green = 1;
    double blue = 1;
    DrawStackItemPtr _currentStackItem;
    DrawStackItemPtr _headOfDrawStack;
    bool _fxFadeIn = false;
    double fog = 0;

    void update() override;
    // Also marks the camera as no longer existing, so objects that still list it skip it.
    void destroy() override;

    virtual int set_height(int Value);
    virtual int set_width(int Value);
    // The colour as a signed 32-bit value below 0xFFFFFF: a camera whose colour was never set (0xFFFFFFFF, -1)
    // counts as coloured.
    virtual bool isColored() const;
    virtual void drawFX();
    // One rectangle over the view in the colour's low 24 bits, tinted by the camera's multipliers; into the
    // canvas's graphics unless others are given. BlendAlpha has no effect.
    virtual void fill(int Color, bool BlendAlpha = true, double FxAlpha = 1,
                      const native::GraphicsPtr& graphics = nullptr);
    virtual native::SpritePtr getContainerSprite() const { return _flashSprite; }
    virtual void setScale(double X, double Y);
    virtual GxPointPtr getScale();
    virtual bool set_antialiasing(bool Value);
    virtual int set_color(int Value);
    virtual double set_angle(double Value);
    virtual double set_alpha(double Value);
    virtual double set_zoom(double Value);
    virtual GxCameraPtr copyFrom(const GxCameraPtr& Camera);
    virtual void stopFX();
    virtual void shake(double Intensity = 0.05, double Duration = 0.5, std::function<void()> OnComplete = nullptr,
                       bool Force = true, int Direction = SHAKE_BOTH_AXES);
    virtual void fade(int Color = static_cast<int>(0xFF000000u), double Duration = 1, bool FadeIn = false,
                      std::function<void()> OnComplete = nullptr, bool Force = false);
    virtual void flash(int Color = static_cast<int>(0xFFFFFFFFu), double Duration = 1,
                       std::function<void()> OnComplete = nullptr, bool Force = false);
    virtual void setBounds(double X = 0, double Y = 0, double Width = 0, double Height = 0, bool UpdateWorld = false);
    virtual void focusOn(const GxPointPtr& Point);
    // Where a point of the game's own surface (where pointers are read) lies on this camera's view: unzoomed, before
    // the scroll. Written into Point, or into a new one when it is null.
    GxPointPtr viewPointOf(const GxPoint& GamePoint, GxPointPtr Point = nullptr) const;
    // A point of the view in the world: moved by the scroll. Written into Point, or into a new one.
    GxPointPtr worldPointOf(const GxPoint& ViewPoint, GxPointPtr Point = nullptr) const;
    virtual void followAdjust(double LeadX = 0, double LeadY = 0);
    virtual void follow(const std::shared_ptr<GxObject>& Target, int Style = STYLE_LOCKON,
                        const GxPointPtr& Offset = nullptr, double Lerp = 0);
    // One tile-drawing call per batch that holds quads.
    virtual void render();
    // Every batch but the head back to the pool; the head reset and current again.
    virtual void clearDrawStack();
    // The batch to append a quad to: the current one when it has not been handed out this frame or its key
    // (atlas, colour flag, blend) matches; otherwise a new one (from the pool) linked after it. Only the last batch
    // is compared, so quads are drawn in the order they were added. The reference stays valid until the next call.
    virtual const DrawStackItemPtr& getDrawStackItem(const std::shared_ptr<Atlas>& ObjAtlas, bool ObjColored,
                                                     int ObjBlending);

    double get_zoom() const { return zoom; }
    double get_alpha() const { return alpha; }
    double get_angle() const { return angle; }
    int get_color() const { return color; }
    bool get_antialiasing() const { return antialiasing; }
    int get_width() const { return width; }
    int get_height() const { return height; }

protected:
    // Storage behind properties: written only through their setters, which move and scale the display structure.
    int width = 0;
    int height = 0;
    double zoom = 0;
    double alpha = 1;
    double angle = 0;
    int color = -1;
    bool antialiasing = false;

private:
    // The three steps of update(), in this order.
    void followTarget(double elapsed);
    void clampScroll();
    void updateEffects(double elapsed);
    void placeContainer();
    // set_width (horizontal) or set_height: the view's extent, its clip and the centring of its layers.
    int setExtent(int Value, bool horizontal);
};
