/*
 * Registers GxObject's fields, properties, methods and constants with the runtime reflection, then
 * implements a positioned box's per-step behaviour. In each step, preUpdate counts down the
 * flicker timer, records the last position and steers towards the current path node by setting
 * velocity. postUpdate then integrates velocity into position and moves touching into wasTouching,
 * so the separation code sees this step's movement as position minus last. Overlap tests work in
 * world or screen space, go through groups member by member and hand the question to a tilemap
 * reversed. Screen-space tests and path steering all overwrite the shared _point scratch.
 */
#include "engine/GxObject.h"

#include <cmath>

#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxTypedGroup.h"
#include "engine/GxU.h"
#include "platform/display/Graphics.h"
#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"

// Exposed under the name "engine.GxObject" with the four-double (x, y, width, height) constructor,
// so scripts can read and write every listed member by name.
RT_CLASS(GxObject, GxBasic, "engine.GxObject") {
    c.constructor<double, double, double, double>()
        .field("x", &GxObject::x)
        .field("y", &GxObject::y)
        .field("width", &GxObject::width)
        .field("height", &GxObject::height)
        .field("immovable", &GxObject::immovable)
        .field("velocity", &GxObject::velocity)
        .field("mass", &GxObject::mass)
        .field("elasticity", &GxObject::elasticity)
        .field("acceleration", &GxObject::acceleration)
        .field("drag", &GxObject::drag)
        .field("maxVelocity", &GxObject::maxVelocity)
        .field("angle", &GxObject::angle)
        .field("angularVelocity", &GxObject::angularVelocity)
        .field("angularAcceleration", &GxObject::angularAcceleration)
        .field("angularDrag", &GxObject::angularDrag)
        .field("maxAngular", &GxObject::maxAngular)
        .field("scrollFactor", &GxObject::scrollFactor)
        .field("_flicker", &GxObject::_flicker)
        .field("_flickerTimer", &GxObject::_flickerTimer)
        .field("health", &GxObject::health)
        .field("_point", &GxObject::_point)
        .field("_rect", &GxObject::_rect)
        .field("moves", &GxObject::moves)
        .field("touching", &GxObject::touching)
        .field("wasTouching", &GxObject::wasTouching)
        .field("allowCollisions", &GxObject::allowCollisions)
        .field("last", &GxObject::last)
        .field("path", &GxObject::path)
        .field("pathSpeed", &GxObject::pathSpeed)
        .field("pathAngle", &GxObject::pathAngle)
        .field("_pathNodeIndex", &GxObject::_pathNodeIndex)
        .field("_pathMode", &GxObject::_pathMode)
        .field("_pathInc", &GxObject::_pathInc)
        .field("_pathRotate", &GxObject::_pathRotate)
        .field("debugBoundingBoxColor", &GxObject::debugBoundingBoxColor)
        .field("_boundingBoxColorOverritten", &GxObject::_boundingBoxColorOverritten)
        .property("solid", &GxObject::get_solid, &GxObject::set_solid)
        .property("flickering", &GxObject::get_flickering)
        .method("hurt", &GxObject::hurt)
        .method("justTouched", &GxObject::justTouched)
        .method("isTouching", &GxObject::isTouching)
        .method("reset", &GxObject::reset)
        .method("getMidpoint", &GxObject::getMidpoint)
        .method("flicker", &GxObject::flicker)
        .method("followPath", &GxObject::followPath)
        .method("stopFollowingPath", &GxObject::stopFollowingPath)
        .method("updateMotion", &GxObject::updateMotion)
        .method("onBoundingBoxColorSet", &GxObject::onBoundingBoxColorSet)
        .staticField("LEFT", &GxObject::LEFT)
        .staticField("RIGHT", &GxObject::RIGHT)
        .staticField("UP", &GxObject::UP)
        .staticField("DOWN", &GxObject::DOWN)
        .staticField("NONE", &GxObject::NONE)
        .staticField("CEILING", &GxObject::CEILING)
        .staticField("FLOOR", &GxObject::FLOOR)
        .staticField("WALL", &GxObject::WALL)
        .staticField("ANY", &GxObject::ANY)
        .staticField("SEPARATE_BIAS", &GxObject::SEPARATE_BIAS)
        .staticField("PATH_FORWARD", &GxObject::PATH_FORWARD)
        .staticField("PATH_BACKWARD", &GxObject::PATH_BACKWARD)
        .staticField("PATH_LOOP_FORWARD", &GxObject::PATH_LOOP_FORWARD)
        .staticField("PATH_LOOP_BACKWARD", &GxObject::PATH_LOOP_BACKWARD)
        .staticField("PATH_YOYO", &GxObject::PATH_YOYO)
        .staticField("PATH_HORIZONTAL_ONLY", &GxObject::PATH_HORIZONTAL_ONLY)
        .staticField("PATH_VERTICAL_ONLY", &GxObject::PATH_VERTICAL_ONLY);
}

namespace {

// A camera's scroll; none when there is no camera at all (or it was destroyed).
double scrollXOf(const GxCameraPtr& Camera) { return Camera && Camera->scroll ? Camera->scroll->x : 0; }
double scrollYOf(const GxCameraPtr& Camera) { return Camera && Camera->scroll ? Camera->scroll->y : 0; }

// A tilemap answers overlap questions tile by tile through its own overlaps and overlapsAt.
bool isTilemap(const GxBasicPtr& object) {
    // Groups and other non-positioned members fail the cast and count as not being tilemaps.
    auto* positioned = dynamic_cast<GxObject*>(object.get());
    return positioned && positioned->asTilemap();
}

}  // namespace

// last starts at the spawn position, so before the first preUpdate the separation code sees a zero
// step.
GxObject::GxObject(double X, double Y, double Width, double Height)
    : x(X), y(Y), width(Width), height(Height), last(std::make_shared<GxPoint>(X, Y)) {}

// Reaching exactly zero also kills: with health 1, hurt(1) leaves 0 and calls kill. A negative
// Damage raises health.
void GxObject::hurt(double Damage) {
    health -= Damage;
    if (health <= 0) kill();
}

// Direction may combine bits. For example, justTouched(WALL) is true when some wall side touches
// now and no wall side touched in the previous step.
bool GxObject::justTouched(int Direction) { return (touching & Direction) > 0 && (wasTouching & Direction) <= 0; }

bool GxObject::isTouching(int Direction) { return (touching & Direction) > 0; }

// Setting last to the new position gives a zero step, so the separation code does not treat the
// jump as motion. Acceleration, drag and the path settings are kept.
void GxObject::reset(double X, double Y) {
    revive();
    touching = NONE;
    wasTouching = NONE;
    x = X;
    y = Y;
    last->x = X;
    last->y = Y;
    velocity->x = 0;
    velocity->y = 0;
}

// Fills the given point, or a new one, so callers can reuse storage.
GxPointPtr GxObject::getMidpoint(GxPointPtr Point) {
    if (!Point) Point = std::make_shared<GxPoint>();
    Point->x = x + width * 0.5;
    Point->y = y + height * 0.5;
    return Point;
}

// Partial masks such as FLOOR-only are lost: true sets all four bits and false clears them all.
// Returns its argument.
bool GxObject::set_solid(bool Solid) {
    allowCollisions = Solid ? ANY : NONE;
    return Solid;
}

// Any single bit counts, so an object with only CEILING set reads as solid.
bool GxObject::get_solid() { return (allowCollisions & ANY) > NONE; }

// A negative timer also reads as flickering.
bool GxObject::get_flickering() { return _flickerTimer != 0; }

// A positive Duration counts down in preUpdate. A negative one is never counted down, and 0 stops
// the flicker at once.
void GxObject::flicker(double Duration) {
    _flickerTimer = Duration;
    if (_flickerTimer == 0) _flicker = false;
}

// Worked number: X 100, camera scroll.x 40 and scrollFactor.x 0.5 give 100 - 20 = 80.
void GxObject::screenPositionOf(double X, double Y, const std::shared_ptr<GxCamera>& Camera) {
    _point->x = X - scrollXOf(Camera) * scrollFactor->x;
    _point->y = Y - scrollYOf(Camera) * scrollFactor->y;
}

// Falls back to GxG::camera. With no camera at all the scroll is 0, so the result is the world
// position.
GxPointPtr GxObject::getScreenXY(GxPointPtr Point, std::shared_ptr<GxCamera> Camera) {
    if (!Camera) Camera = GxG::camera;
    if (!Point) Point = std::make_shared<GxPoint>();
    Point->x = x - scrollXOf(Camera) * scrollFactor->x;
    Point->y = y - scrollYOf(Camera) * scrollFactor->y;
    return Point;
}

// Visible when any part of the box lies inside the camera's width by height. For example, x -10
// with width 20 gives -10 + 20 = 10 > 0, so the box is on screen. _point is overwritten.
bool GxObject::onScreenObject(std::shared_ptr<GxCamera> Camera) {
    if (!Camera) Camera = GxG::camera;
    // Without any camera nothing is on screen.
    if (!Camera) return false;
    getScreenXY(_point, Camera);
    return _point->x + width > 0 && _point->x < Camera->get_width() && _point->y + height > 0 &&
           _point->y < Camera->get_height();
}

// The qualified call skips virtual dispatch, so a subclass's onScreenObject override is not used
// here.
bool GxObject::onScreen(std::shared_ptr<GxCamera> Camera) { return GxObject::onScreenObject(std::move(Camera)); }

// All comparisons are strict, so boxes that only share an edge do not overlap: x 0 with width 10
// against x 10 gives 10 > 10, which is false.
bool GxObject::overlaps(const GxBasicPtr& ObjectOrGroup, bool ScreenSpace, std::shared_ptr<GxCamera> Camera) {
    if (auto group = std::dynamic_pointer_cast<GxTypedGroup>(ObjectOrGroup)) {
        bool results = false;
        for (int i = 0; i < group->length; i++) {
            GxBasicPtr member = group->memberAt<GxBasic>(i);
            // Every member is tested even after a hit, and nested groups recurse. Dead or null
            // members are skipped.
            if (member && member->exists && overlaps(member, ScreenSpace, Camera)) results = true;
        }
        return results;
    }
    // The tilemap is asked the reverse question about this object, because it answers cell by
    // cell.
    if (isTilemap(ObjectOrGroup))
        return std::static_pointer_cast<GxObject>(ObjectOrGroup)->overlaps(selfObject(), ScreenSpace, Camera);

    // Anything else that is not positioned has no box to overlap.
    auto object = std::dynamic_pointer_cast<GxObject>(ObjectOrGroup);
    if (!object) return false;
    if (!ScreenSpace)
        return x < object->x + object->width && x + width > object->x && y < object->y + object->height &&
               y + height > object->y;

    // Each box is shifted by the camera scroll times its own scroll factor. The other object's
    // position goes into a new point and this one's into _point.
    if (!Camera) Camera = GxG::camera;
    const GxPointPtr objectScreen = object->getScreenXY(nullptr, Camera);
    getScreenXY(_point, Camera);
    return objectScreen->x + object->width > _point->x && _point->x + width > objectScreen->x &&
           objectScreen->y + object->height > _point->y && _point->y + height > objectScreen->y;
}

// Answers as if this box's top-left corner stood at (X, Y). x and y are left unchanged.
bool GxObject::overlapsAt(double X, double Y, const GxBasicPtr& ObjectOrGroup, bool ScreenSpace,
                          std::shared_ptr<GxCamera> Camera) {
    if (auto group = std::dynamic_pointer_cast<GxTypedGroup>(ObjectOrGroup)) {
        bool results = false;
        for (int i = 0; i < group->length; i++) {
            GxBasicPtr member = group->memberAt<GxBasic>(i);
            if (member && member->exists && overlapsAt(X, Y, member, ScreenSpace, Camera)) results = true;
        }
        return results;
    }
    if (isTilemap(ObjectOrGroup)) {
        // The tilemap is moved by the opposite offset instead of this object.
        auto tilemap = std::static_pointer_cast<GxObject>(ObjectOrGroup);
        // Worked number: with x 10 and X 30 this box moves +20, so a tilemap at x 100 is tested at
        // 80.
        return tilemap->overlapsAt(tilemap->x - (X - x), tilemap->y - (Y - y), selfObject(), ScreenSpace, Camera);
    }

    auto object = std::dynamic_pointer_cast<GxObject>(ObjectOrGroup);
    if (!object) return false;
    if (!ScreenSpace)
        return X < object->x + object->width && X + width > object->x && Y < object->y + object->height &&
               Y + height > object->y;

    if (!Camera) Camera = GxG::camera;
    // Puts the hypothetical position's screen coordinates into _point.
    screenPositionOf(X, Y, Camera);
    const GxPointPtr objectScreen = object->getScreenXY(nullptr, Camera);
    return object->width + objectScreen->x > _point->x && width + _point->x > objectScreen->x &&
           object->height + objectScreen->y > _point->y && height + _point->y > objectScreen->y;
}

// Point must not be null, because it is read without a check. Points exactly on an edge count as
// outside.
bool GxObject::overlapsPoint(const GxPointPtr& Point, bool ScreenSpace, std::shared_ptr<GxCamera> Camera) {
    if (!ScreenSpace) return Point->x > x && Point->x < x + width && Point->y > y && Point->y < y + height;

    if (!Camera) Camera = GxG::camera;
    // The point moves with the camera's scroll alone, without this object's scroll factor.
    const double px = Point->x - scrollXOf(Camera);
    const double py = Point->y - scrollYOf(Camera);
    getScreenXY(_point, Camera);
    return px > _point->x && px < _point->x + width && py > _point->y && py < _point->y + height;
}

// The order matters. last is taken after the base update and before postUpdate moves the object,
// so position minus last is exactly this step's motion.
void GxObject::preUpdate() {
    GxBasic::preUpdate();
    if (_flickerTimer > 0) {
        // A timer that reaches or passes zero is clamped to 0, so get_flickering turns false.
        _flickerTimer -= GxG::elapsed;
        if (_flickerTimer <= 0) {
            _flickerTimer = 0;
            _flicker = false;
        }
    }
    last->x = x;
    last->y = y;
    // The nodeAt check means updatePathMotion can read the current node without a null test.
    if (path && pathSpeed != 0 && nodeAt(_pathNodeIndex)) updatePathMotion();
}

// touching is cleared once it has been copied, so the next collide sets contacts afresh and
// justTouched compares two consecutive steps.
void GxObject::postUpdate() {
    // The motion of this class, whatever a subclass makes of updateMotion.
    if (moves) GxObject::updateMotion();
    wasTouching = touching;
    touching = NONE;
}

// Worked example: with v 0, elapsed 0.1 and computeVelocity returning 10, delta is 5, the step is
// 5 * 0.1 = 0.5 and v ends at 10. The angle is handled the same way.
void GxObject::updateMotion() {
    // Each axis advances with the mean of its old and new velocity.
    const double elapsed = GxG::elapsed;

    double delta = (GxU::computeVelocity(angularVelocity, angularAcceleration, angularDrag, maxAngular) -
                    angularVelocity) * 0.5;
    angularVelocity += delta;
    angle += angularVelocity * elapsed;
    angularVelocity += delta;

    delta = (GxU::computeVelocity(velocity->x, acceleration->x, drag->x, maxVelocity->x) - velocity->x) * 0.5;
    velocity->x += delta;
    double step = velocity->x * elapsed;
    velocity->x += delta;
    x += step;

    delta = (GxU::computeVelocity(velocity->y, acceleration->y, drag->y, maxVelocity->y) - velocity->y) * 0.5;
    velocity->y += delta;
    step = velocity->y * elapsed;
    velocity->y += delta;
    y += step;
}

// cameras falls back to GxG::cameras and keeps that list from then on. Nothing is drawn here apart
// from debug boxes. The object is counted once for each live, visible camera that shows its box.
void GxObject::draw() {
    if (!cameras) cameras = GxG::cameras;
    if (!cameras) return;
    for (std::size_t i = 0; i < cameras->size(); i++) {
        const GxCameraPtr camera = (*cameras)[i];
        if (camera && onScreenObject(camera) && camera->visible && camera->exists) {
            GxBasic::_VISIBLECOUNT++;
            if (GxG::visualDebug && !ignoreDrawDebug) drawDebug(camera);
        }
    }
}

// The box is drawn at this camera's screen position. It is computed into locals, so _point is left
// untouched.
void GxObject::drawDebug(const std::shared_ptr<GxCamera>& Camera) {
    const GxCameraPtr camera = Camera ? Camera : GxG::camera;
    const double boxX = x - scrollXOf(camera) * scrollFactor->x;
    const double boxY = y - scrollYOf(camera) * scrollFactor->y;

    // The colour is fixed at the first debug draw and kept from then on.
    if (!_boundingBoxColorOverritten) {
        // Blue means no collisions, green an immovable collider and red a movable one.
        if (allowCollisions == NONE)
            onBoundingBoxColorSet(GxG::BLUE);
        else
            onBoundingBoxColorSet(immovable ? GxG::GREEN : GxG::RED);
    }

    // The colour is fixed even when there is no layer to draw on.
    if (!camera || !camera->_effectsLayer) return;
    const native::GraphicsPtr gfx = camera->_effectsLayer->get_graphics();
    // Not scaled by the zoom: the effects layer is inside the camera's zoomed container.
    gfx->lineStyle(1, debugBoundingBoxColor, 0.5);
    gfx->drawRect(boxX, boxY, width, height);
}

// Any call, including one from a script, locks the colour against drawDebug's automatic choice.
void GxObject::onBoundingBoxColorSet(int Color) {
    debugBoundingBoxColor = Color;
    _boundingBoxColorOverritten = true;
}

GxPointPtr GxObject::nodeAt(int index) const {
    if (!path || !path->nodes || index < 0 || index >= static_cast<int>(path->nodes->size())) return nullptr;
    return (*path->nodes)[static_cast<std::size_t>(index)];
}

// Mode is compared with ==, so a backward mode with an axis flag added, such as PATH_BACKWARD |
// PATH_HORIZONTAL_ONLY, starts at node 0 going forward.
void GxObject::followPath(const GxPathPtr& Path, double Speed, int Mode, bool AutoRotate) {
    // A missing path counts as one without nodes.
    if (!Path || !Path->nodes || Path->nodes->empty()) {
        GxG::log(std::string("WARNING: Paths need at least one node in them to be followed."));
        return;
    }
    path = Path;
    // The sign of Speed is dropped. Direction comes only from Mode.
    pathSpeed = std::fabs(Speed);
    _pathMode = Mode;
    _pathRotate = AutoRotate;
    if (_pathMode == PATH_BACKWARD || _pathMode == PATH_LOOP_BACKWARD) {
        _pathNodeIndex = static_cast<int>(path->nodes->size()) - 1;
        _pathInc = -1;
    } else {
        _pathNodeIndex = 0;
        _pathInc = 1;
    }
}

// Velocity is zeroed as well, so the object stops where it is. The path is kept unless DestroyPath
// is set, so followPath can restart it.
void GxObject::stopFollowingPath(bool DestroyPath) {
    pathSpeed = 0;
    velocity->x = 0;
    velocity->y = 0;
    if (DestroyPath && path) {
        path->destroy();
        path = nullptr;
    }
}

// Snap centres the box on the node just reached, then steps the index and applies the mode's end
// rule. Returns the new node, or null.
GxPointPtr GxObject::advancePath(bool Snap) {
    if (Snap) {
        if (const GxPointPtr oldNode = nodeAt(_pathNodeIndex)) {
            // Worked number: a node at x 100 with width 20 puts x at 90. An axis is snapped unless
            // the other axis's only-flag is set.
            if ((_pathMode & PATH_VERTICAL_ONLY) == 0) x = oldNode->x - width * 0.5;
            if ((_pathMode & PATH_HORIZONTAL_ONLY) == 0) y = oldNode->y - height * 0.5;
        }
    }

    _pathNodeIndex += _pathInc;
    const int count = path && path->nodes ? static_cast<int>(path->nodes->size()) : 0;

    // Bits are tested in this order and the first match wins. PATH_FORWARD (0) matches none of
    // them and falls to the last branch.
    if ((_pathMode & PATH_BACKWARD) > 0) {
        if (_pathNodeIndex < 0) {
            _pathNodeIndex = 0;
            stopFollowingPath(false);
        } else if (_pathNodeIndex >= count) {
            // A backward mode with an axis flag starts at the first node going forward: it ends at the last.
            _pathNodeIndex = count - 1;
            stopFollowingPath(false);
        }
    } else if ((_pathMode & PATH_LOOP_FORWARD) > 0) {
        // Wraps to the first node and never stops on its own.
        if (_pathNodeIndex >= count) _pathNodeIndex = 0;
    } else if ((_pathMode & PATH_LOOP_BACKWARD) > 0) {
        if (_pathNodeIndex < 0) {
            _pathNodeIndex = count - 1;
            // Guards an empty list, where count - 1 would be -1.
            if (_pathNodeIndex < 0) _pathNodeIndex = 0;
        } else if (_pathNodeIndex >= count) {
            // As for PATH_BACKWARD: started forward because of an axis flag, it ends at the last node.
            _pathNodeIndex = count - 1;
            stopFollowingPath(false);
        }
    } else if ((_pathMode & PATH_YOYO) > 0) {
        if (_pathInc > 0) {
            if (_pathNodeIndex >= count) {
                // Worked number: with 5 nodes, going past index 4 turns back at index 3. With a
                // single node the index is clamped to 0.
                _pathNodeIndex = count - 2;
                if (_pathNodeIndex < 0) _pathNodeIndex = 0;
                _pathInc = -_pathInc;
            }
        } else if (_pathNodeIndex < 0) {
            // Going below 0 turns forward again at node 1, or at node 0 when there is only one
            // node.
            _pathNodeIndex = 1;
            if (count <= 1) _pathNodeIndex = count - 1;
            if (_pathNodeIndex < 0) _pathNodeIndex = 0;
            _pathInc = -_pathInc;
        }
    } else if (_pathNodeIndex >= count) {
        _pathNodeIndex = count - 1;
        stopFollowingPath(false);
    }

    // Any stopFollowingPath above has set pathSpeed to 0, which updatePathMotion checks next.
    return nodeAt(_pathNodeIndex);
}

void GxObject::updatePathMotion() {
    _point->x = x + width * 0.5;
    _point->y = y + height * 0.5;
    GxPointPtr node = nodeAt(_pathNodeIndex);
    const double dx = node->x - _point->x;
    const double dy = node->y - _point->y;
    const bool horizontalOnly = (_pathMode & PATH_HORIZONTAL_ONLY) > 0;
    const bool verticalOnly = (_pathMode & PATH_VERTICAL_ONLY) > 0;

    const double reach = pathSpeed * GxG::elapsed;
    bool arrived;
    if (horizontalOnly)
        arrived = std::fabs(dx) < reach;
    else if (verticalOnly)
        arrived = std::fabs(dy) < reach;
    else
        arrived = std::sqrt(dx * dx + dy * dy) < reach;
    if (arrived) node = advancePath(true);

    // Zero speed here means advancePath has just ended the path.
    if (pathSpeed == 0) return;
    if (!node) {
        // No node to steer towards (an empty slot in the list): the path ends here.
        stopFollowingPath(false);
        return;
    }

    // The snap may have moved the box.
    _point->x = x + width * 0.5;
    _point->y = y + height * 0.5;
    // Exactly equal centres, or horizontal-only mode, give pure horizontal motion. pathAngle is 90
    // going right and -90 going left.
    if (horizontalOnly || _point->y == node->y) {
        velocity->x = _point->x < node->x ? pathSpeed : -pathSpeed;
        pathAngle = velocity->x < 0 ? -90 : 90;
        // In horizontal-only mode velocity.y is left alone, so other vertical motion carries on.
        if (!horizontalOnly) velocity->y = 0;
    } else if (verticalOnly || _point->x == node->x) {
        velocity->y = _point->y < node->y ? pathSpeed : -pathSpeed;
        // 0 means moving up and 180 means moving down.
        pathAngle = velocity->y < 0 ? 0 : 180;
        if (!verticalOnly) velocity->x = 0;
    } else {
        pathAngle = GxU::getAngle(_point, node);
        // In the general case velocity is filled by rotating the point (0, pathSpeed) about the
        // origin by pathAngle.
        GxU::rotatePoint(0, pathSpeed, 0, 0, pathAngle, velocity);
    }

    // The angle is overwritten with pathAngle every step and angular motion is cleared, so the
    // object keeps facing along the path.
    if (_pathRotate) {
        angularVelocity = 0;
        angularAcceleration = 0;
        angle = pathAngle;
    }
}

// Shared members are dropped, so no method that reads velocity, _point, last or the other cleared
// members may run afterwards. The path is destroyed as well.
void GxObject::destroy() {
    velocity = nullptr;
    acceleration = nullptr;
    drag = nullptr;
    maxVelocity = nullptr;
    scrollFactor = nullptr;
    _point = nullptr;
    _rect = nullptr;
    last = nullptr;
    cameras = nullptr;
    if (path) {
        path->destroy();
        path = nullptr;
    }
    GxBasic::destroy();
}
