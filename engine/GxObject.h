#pragma once
#include <memory>

#include "engine/GxBasic.h"
#include "engine/GxPath.h"
#include "engine/GxPoint.h"
#include "engine/GxRect.h"

class GxCamera;
class GxObject;
class GxTilemap;
using GxObjectPtr = std::shared_ptr<GxObject>;

// A GxBasic with a place in the world: an axis-aligned box with velocity, acceleration, drag and a speed cap per
// axis, angular motion, mass and elasticity for collisions, health, a scroll factor, collision direction flags, a
// flicker timer and path following. The last position is taken in preUpdate and motion applied in postUpdate, so
// x - last.x is the movement of the last completed step. Objects are always held by std::shared_ptr.
class GxObject : public GxBasic {
public:
    // Direction bits, shared with tile properties, particles and a sprite's facing.
    static constexpr int LEFT = 0x0001;
    static constexpr int RIGHT = 0x0010;
    static constexpr int UP = 0x0100;
    static constexpr int DOWN = 0x1000;
    static constexpr int NONE = 0;
    static constexpr int CEILING = UP;
    static constexpr int FLOOR = DOWN;
    static constexpr int WALL = LEFT | RIGHT;
    static constexpr int ANY = LEFT | RIGHT | UP | DOWN;
    static constexpr double SEPARATE_BIAS = 4.0;

    // Path modes; the two axis flags may be added to any of them.
    static constexpr int PATH_FORWARD = 0;
    static constexpr int PATH_BACKWARD = 1;
    static constexpr int PATH_LOOP_FORWARD = 0x10;
    static constexpr int PATH_LOOP_BACKWARD = 0x100;
    static constexpr int PATH_YOYO = 0x1000;
    static constexpr int PATH_HORIZONTAL_ONLY = 0x10000;
    static constexpr int PATH_VERTICAL_ONLY = 0x100000;

    // Scratch rectangles of separation, made once and shared by every separation.
    inline static const GxRectPtr _firstSeparateGxRect = std::make_shared<GxRect>();
    inline static const GxRectPtr _secondSeparateGxRect = std::make_shared<GxRect>();

    explicit GxObject(double X = 0, double Y = 0, double Width = 0, double Height = 0);

    double x;
    double y;
    double width;
    double height;
    bool immovable = false;
    GxPointPtr velocity = std::make_shared<GxPoint>();
    double mass = 1;
    double elasticity = 0;
    GxPointPtr acceleration = std::make_shared<GxPoint>();
    GxPointPtr drag = std::make_shared<GxPoint>();
    GxPointPtr maxVelocity = std::make_shared<GxPoint>(10000, 10000);  // 0 on an axis: no cap
    double angle = 0;
    double angularVelocity = 0;
    double angularAcceleration = 0;
    double angularDrag = 0;
    double maxAngular = 10000;  // 0: no cap
    GxPointPtr scrollFactor = std::make_shared<GxPoint>(1, 1);
    bool _flicker = false;
    double _flickerTimer = 0;  // seconds left; negative flickers until flicker(0)
    double health = 1;
    GxPointPtr _point = std::make_shared<GxPoint>();
    GxRectPtr _rect = std::make_shared<GxRect>();
    bool moves = true;
    int touching = NONE;
    int wasTouching = NONE;
    int allowCollisions = ANY;
    GxPointPtr last;
    GxPathPtr path;
    double pathSpeed = 0;  // 0 stops path motion
    double pathAngle = 0;
    int _pathNodeIndex = 0;
    int _pathMode = 0;
    int _pathInc = 0;
    bool _pathRotate = false;
    int debugBoundingBoxColor = 0;
    bool _boundingBoxColorOverritten = false;

    void drawDebug(const std::shared_ptr<GxCamera>& Camera = nullptr) override;
    void draw() override;
    void postUpdate() override;
    void preUpdate() override;
    void destroy() override;

    virtual void hurt(double Damage);
    virtual bool justTouched(int Direction);
    virtual bool isTouching(int Direction);
    virtual void reset(double X, double Y);
    virtual GxPointPtr getMidpoint(GxPointPtr Point = nullptr);
    virtual bool set_solid(bool Solid);
    virtual bool get_solid();
    virtual bool get_flickering();
    virtual void flicker(double Duration = 1);
    virtual GxPointPtr getScreenXY(GxPointPtr Point = nullptr, std::shared_ptr<GxCamera> Camera = nullptr);
    virtual bool onScreenObject(std::shared_ptr<GxCamera> Camera = nullptr);
    virtual bool onScreen(std::shared_ptr<GxCamera> Camera = nullptr);
    virtual bool overlapsPoint(const GxPointPtr& Point, bool ScreenSpace = false,
                               std::shared_ptr<GxCamera> Camera = nullptr);
    virtual bool overlapsAt(double X, double Y, const GxBasicPtr& ObjectOrGroup, bool ScreenSpace = false,
                            std::shared_ptr<GxCamera> Camera = nullptr);
    virtual bool overlaps(const GxBasicPtr& ObjectOrGroup, bool ScreenSpace = false,
                          std::shared_ptr<GxCamera> Camera = nullptr);
    virtual void updatePathMotion();
    virtual GxPointPtr advancePath(bool Snap = true);
    virtual void stopFollowingPath(bool DestroyPath = false);
    virtual void followPath(const GxPathPtr& Path, double Speed = 100, int Mode = PATH_FORWARD,
                            bool AutoRotate = false);
    virtual void updateMotion();
    virtual void onBoundingBoxColorSet(int Color);
    // The tilemap this object is, for the overlap and separation code that treats a tilemap cell by cell; null for
    // every other object.
    virtual GxTilemap* asTilemap() { return nullptr; }

    // Separation (GxObjectSeparation.cpp): pushes two objects that met in their last motion step apart, records
    // the contact in `touching` and exchanges velocity; true when they were separated. separate runs both axes.
    static bool separate(const GxObjectPtr& Object1, const GxObjectPtr& Object2);
    static bool separateX(const GxObjectPtr& Object1, const GxObjectPtr& Object2);
    static bool separateY(const GxObjectPtr& Object1, const GxObjectPtr& Object2);

protected:
    GxObjectPtr selfObject() { return std::static_pointer_cast<GxObject>(shared_from_this()); }

private:
    // The node at index, or null outside the list (or when there is no path or list).
    GxPointPtr nodeAt(int index) const;
    // The screen position of the box's top-left corner as the camera sees it, into _point.
    void screenPositionOf(double X, double Y, const std::shared_ptr<GxCamera>& Camera);
    // separateX (horizontal) or separateY.
    static bool separateAlong(const GxObjectPtr& Object1, const GxObjectPtr& Object2, bool horizontal);
};
