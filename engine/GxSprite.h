#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GxObject.h"
#include "platform/display/BitmapData.h"
#include "platform/pixels/BlendMode.h"
#include "platform/filters/BitmapFilter.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ClassFriend.h"
#include "runtime/Dynamic.h"

class GxAnim;
class GxSprite;
using GxSpritePtr = std::shared_ptr<GxSprite>;

// A positioned object that shows one frame of a graphic: a bitmap from the global bitmap cache, cut into equal
// frames (a graphic loaded for a frame size is a cached copy with a transparent pixel after every frame column and
// row). It is never put on the platform's display list: its bitmap lives in a texture atlas, and every draw appends
// one textured quad per camera to that camera's draw batches, placed by position, origin, offset, scale, angle and
// facing, and tinted by colour and alpha.
//
// A graphic is an asset id (text), a graphic class or a bitmap, passed as a dynamic value.
class GxSprite : public GxObject {
public:
    explicit GxSprite(double X = 0, double Y = 0, const rt::Dynamic& SimpleGraphic = rt::Dynamic());

    GxPointPtr origin;   // pivot of rotation and scale, from the frame's top-left corner
    GxPointPtr offset;   // subtracted from the position to place the graphic
    GxPointPtr scale;
    int _blendInt = 0;  // the batch's blend value: additive for ADD, else 0
    int _calculatedPixelsIndex = -1;
    int _calculatedPixelsFacing = RIGHT;
    bool finished = false;
    bool paused = true;
    int frameWidth = 0;
    int frameHeight = 0;
    int frames = 0;
    native::BitmapDataPtr framePixels;  // the shown frame as a bitmap of its own, built by calcFrame(true)
    bool dirty = false;                 // the shown frame, facing or tint changed: the next draw runs calcFrame
    std::map<std::string, std::shared_ptr<GxAnim>> _animations;
    std::shared_ptr<GxAnim> _curAnim;
    int _curFrame = 0;
    double _frameTimer = 0;
    // Called with the playing animation's name (none when no animation plays), its frame and the frame index.
    std::function<void(const std::optional<std::string>&, int, int)> _callback;
    native::PointPtr _flashPoint;
    native::RectanglePtr _flashRect;   // one frame
    native::RectanglePtr _flashRect2;  // the whole bitmap
    native::PointPtr _flashPointZero;
    native::ColorTransformPtr _colorTransform;
    bool _useColorTransform = false;
    native::MatrixPtr _matrix;
    std::vector<native::BitmapFilterPtr> filters;
    int _frameID = 0;  // tile id of the shown frame in the atlas's tile sheet
    double _red = 1;
    double _green = 1;
    double _blue = 1;
    double _halfWidth = 0;
    double _halfHeight = 0;
    double _additionalAngle = 0;
    bool antialiasing = false;
    double bakedRotation = 0;  // degrees between pre-rotated frames; 0: none

    void updateFrameData() override;
    void draw() override;
    void postUpdate() override;
    void destroy() override;
    bool onScreen(std::shared_ptr<GxCamera> Camera = nullptr) override;
    bool overlapsPoint(const GxPointPtr& Point, bool ScreenSpace = false,
                       std::shared_ptr<GxCamera> Camera = nullptr) override;

    virtual std::optional<native::BlendMode> set_blend(std::optional<native::BlendMode> Value);
    virtual std::optional<native::BlendMode> get_blend() const { return _blend; }
    // Drawn without rotation or scale: no angle (or a baked rotation) and a scale of exactly (1, 1).
    virtual bool simpleRenderSprite();
    virtual bool set_antialiasing(bool Value);
    // Copies the shown frame into framePixels when asked (and when the frame or facing changed since the last
    // copy), then runs the animation callback and the filters.
    virtual void calcFrame(bool UpdatePixels = false);
    virtual bool onScreenSprite(std::shared_ptr<GxCamera> Camera = nullptr);
    virtual int set_frame(int Frame);
    virtual int get_frame() const { return _curIndex; }
    virtual int set_color(int Color);
    virtual int get_color() const { return _color; }
    virtual double set_alpha(double Alpha);
    virtual int set_facing(int Direction);
    virtual native::BitmapDataPtr set_pixels(const native::BitmapDataPtr& Pixels);
    virtual native::BitmapDataPtr get_pixels() const { return _pixels; }
    virtual void centerOffsets(bool MovePosition = false);
    virtual void setOriginToCorner();
    virtual void drawFrame(bool Force = false);
    // ---- Animation (bodies in GxSpriteAnimation.cpp) ----
    // Stores a new animation under Name, replacing one of the same name (a playing record keeps playing).
    virtual void addAnimation(const std::string& Name, const std::vector<int>& Frames, double FrameRate = 30,
                              bool Looped = true);
    virtual void addAnimationCallback(
        std::function<void(const std::optional<std::string>&, int, int)> AnimationCallback);
    // Restarts the animation unless it is already playing (and, when it does not loop, not finished) or Force;
    // an unknown name logs a warning and keeps the current record.
    virtual void play(const std::string& Name, bool Force = false);
    virtual std::shared_ptr<GxAnim> getAnimation(const std::string& Name);
    // The playing animation's name; none when there is none or it has finished (a looping one after its first lap).
    virtual std::optional<std::string> get_curAnim();
    virtual std::string set_curAnim(const std::string& AnimName);
    virtual void randomFrame();
    // Advances the playing animation (or picks the baked-rotation frame) by the step's elapsed time.
    virtual void updateAnimation();

    // ---- Pixel editing, filters and the pixel test (bodies in GxSpritePixels.cpp) ----
    // Each change of the graphic refreshes its atlas copy; every sprite sharing the cached graphic sees it.
    virtual void fill(int Color);
    virtual void drawLine(double StartX, double StartY, double EndX, double EndY, int Color, int Thickness = 1);
    virtual void stamp(const GxSpritePtr& Brush, int X = 0, int Y = 0);
    // The positions (column, row) of the replaced pixels when FetchPositions, else none.
    virtual std::optional<std::vector<GxPointPtr>> replaceColor(int Color, int NewColor, bool FetchPositions = false);
    // Resizes the graphic to Width x Height around its centre, on a bitmap of this sprite's own.
    virtual void setClipping(int Width, int Height);
    virtual void addFilter(const native::BitmapFilterPtr& Filter, const GxPointPtr& SizeIncrease = nullptr,
                           bool ApplyToPixels = false);
    virtual void removeFilter(const native::BitmapFilterPtr& Filter);
    virtual void removeAllFilters();
    // Whether the point hits a pixel of the shown frame whose alpha is at least Mask.
    virtual bool pixelsOverlapPoint(const GxPointPtr& Point, int Mask = 0xFF,
                                    std::shared_ptr<GxCamera> Camera = nullptr);
    virtual bool isColored() const { return _color < 0xFFFFFF; }
    virtual void resetHelpers();
    virtual GxSpritePtr makeGraphic(int Width, int Height, int Color = static_cast<int>(0xFFFFFFFFu),
                                    bool Unique = false, const std::optional<std::string>& Key = std::nullopt);
    // The graphic drawn at Rotations angles into one sheet; null, with nothing loaded, for a bitmap without a Key
    // (no cache key can be formed) or a value that is no graphic.
    virtual GxSpritePtr loadRotatedGraphic(const rt::Dynamic& Graphic, int Rotations = 16, int Frame = -1,
                                           bool AntiAliasing = false, bool EnlargeFrames = false,
                                           const std::optional<std::string>& Key = std::nullopt);
    // Throws for a value that is no graphic (not an asset id, a class or a bitmap).
    virtual GxSpritePtr loadGraphic(const rt::Dynamic& Graphic, bool Animated = false, bool Reverse = false,
                                    int Width = 0, int Height = 0, bool Unique = false,
                                    const std::optional<std::string>& Key = std::nullopt);
    virtual int get_flipped() const { return _flipped; }

    bool get_simpleRender() { return simpleRenderSprite(); }
    double get_alpha() const { return alpha; }
    int get_facing() const { return facing; }

protected:
    // Storage behind properties: written only through their setters (set_facing marks the frame dirty, set_alpha
    // clamps, set_color retints).
    native::BitmapDataPtr _pixels;
    int facing = RIGHT;  // LEFT mirrors the frame when _flipped is not 0
    int _flipped = 0;    // half the bitmap's width when the graphic was loaded with Reverse
    std::optional<native::BlendMode> _blend;
    int _curIndex = 0;
    int _color = 0xFFFFFF;
    double alpha = 1;

    GxSpritePtr selfSprite() { return std::static_pointer_cast<GxSprite>(shared_from_this()); }
    // loadGraphic's work, which constructors (this one and subclasses') do before the sprite is owned by a
    // shared_ptr.
    void applyGraphic(const rt::Dynamic& Graphic, bool Animated, bool Reverse, int Width, int Height, bool Unique,
                      const std::optional<std::string>& Key);
    // The tile id of frame Index: 0 outside the frame list or before there is one.
    int frameIdOf(int Index) const;

private:
    RT_CLASS_FRIEND(GxSprite, GxObject);

    // The name of _curAnim for the animation callback, none without one (GxSpriteAnimation.cpp).
    std::optional<std::string> playingAnimationName() const;
    // Destroys every stored animation (GxSpriteAnimation.cpp).
    void destroyAnimations();
    // The cached bitmap of a graphic; throws for a value that is no graphic.
    native::BitmapDataPtr fetchGraphic(const rt::Dynamic& Graphic, bool Unique, const std::optional<std::string>& Key,
                                       int FrameWidth = 0, int FrameHeight = 0);
};
