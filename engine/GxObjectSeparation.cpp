// Separation of two overlapping objects, one axis at a time: the part of GxObject that the global collide runs
// as the processing callback of its quad-tree search.
#include <algorithm>
#include <cmath>

#include "engine/GxObject.h"
#include "engine/GxTilemap.h"

namespace {

double sign(double v) { return v > 0 ? 1 : -1; }

// New speeds along one axis for two movable objects that met: the momentum each hands the other, then each keeps
// its own share of the difference by its elasticity.
void exchangeVelocity(GxObject& Object1, double& V1, GxObject& Object2, double& V2) {
    const double va = V1;
    const double vb = V2;
    double na = std::sqrt(vb * vb * Object2.mass / Object1.mass) * sign(vb);
    double nb = std::sqrt(va * va * Object1.mass / Object2.mass) * sign(va);
    const double average = (na + nb) * 0.5;
    na -= average;
    nb -= average;
    V1 = average + na * Object1.elasticity;
    V2 = average + nb * Object2.elasticity;
}

}  // namespace

bool GxObject::separate(const GxObjectPtr& Object1, const GxObjectPtr& Object2) {
    const bool separatedX = separateX(Object1, Object2);
    const bool separatedY = separateY(Object1, Object2);
    return separatedX || separatedY;
}

bool GxObject::separateX(const GxObjectPtr& Object1, const GxObjectPtr& Object2) {
    return separateAlong(Object1, Object2, true);
}

bool GxObject::separateY(const GxObjectPtr& Object1, const GxObjectPtr& Object2) {
    return separateAlong(Object1, Object2, false);
}

bool GxObject::separateAlong(const GxObjectPtr& Object1, const GxObjectPtr& Object2, bool horizontal) {
    const bool immovable1 = Object1->immovable;
    const bool immovable2 = Object2->immovable;
    if (immovable1 && immovable2) return false;

    // A tilemap separates tile by tile: it calls the same axis's function with each tile that the other object
    // touches (arguments flipped when the tilemap came second).
    const auto sameAxis = horizontal ? &GxObject::separateX : &GxObject::separateY;
    if (GxTilemap* tilemap = Object1->asTilemap()) return tilemap->overlapsWithCallback(Object2, sameAxis);
    if (GxTilemap* tilemap = Object2->asTilemap()) return tilemap->overlapsWithCallback(Object1, sameAxis, true);

    // Position, extent and speed along the axis.
    double& position1 = horizontal ? Object1->x : Object1->y;
    double& position2 = horizontal ? Object2->x : Object2->y;
    const double& size1 = horizontal ? Object1->width : Object1->height;
    const double& size2 = horizontal ? Object2->width : Object2->height;
    double& speed1 = horizontal ? Object1->velocity->x : Object1->velocity->y;
    double& speed2 = horizontal ? Object2->velocity->x : Object2->velocity->y;

    // Neither moved relative to the other: nothing to undo on this axis.
    const double delta1 = position1 - (horizontal ? Object1->last->x : Object1->last->y);
    const double delta2 = position2 - (horizontal ? Object2->last->x : Object2->last->y);
    if (delta1 == delta2) return false;

    // The box over each object's path along the axis: horizontally at its previous height, vertically at its
    // current x (after any horizontal separation).
    auto pathBox = [horizontal](GxRect& box, const GxObject& o, double delta) {
        const double start = (horizontal ? o.x : o.y) - std::max(delta, 0.0);
        const double length = (horizontal ? o.width : o.height) + std::abs(delta);
        if (horizontal)
            box.make(start, o.last->y, length, o.height);
        else
            box.make(o.x, start, o.width, length);
    };
    pathBox(*_firstSeparateGxRect, *Object1, delta1);
    pathBox(*_secondSeparateGxRect, *Object2, delta2);
    if (!_firstSeparateGxRect->overlaps(_secondSeparateGxRect)) return false;

    // Deeper than both steps and the bias: a tunnelling or a start inside, left alone.
    const double maxOverlap = std::abs(delta1) + std::abs(delta2) + SEPARATE_BIAS;
    const int ahead = horizontal ? RIGHT : DOWN;
    const int behind = horizontal ? LEFT : UP;
    double overlap = 0;
    if (delta1 > delta2) {
        overlap = position1 + size1 - position2;
        if (overlap > maxOverlap || !(Object1->allowCollisions & ahead) || !(Object2->allowCollisions & behind))
            return false;
        Object1->touching |= ahead;
        Object2->touching |= behind;
    } else {
        overlap = position1 - size2 - position2;
        if (-overlap > maxOverlap || !(Object1->allowCollisions & behind) || !(Object2->allowCollisions & ahead))
            return false;
        Object1->touching |= behind;
        Object2->touching |= ahead;
    }
    if (overlap == 0) return false;

    const double velocity1 = speed1;
    const double velocity2 = speed2;
    if (!immovable1 && !immovable2) {
        overlap *= 0.5;
        position1 -= overlap;
        position2 += overlap;
        exchangeVelocity(*Object1, speed1, *Object2, speed2);
    } else if (!immovable1) {
        position1 -= overlap;
        speed1 = velocity2 - velocity1 * Object1->elasticity;
        // Standing on a moving platform: ride along with its horizontal step.
        if (!horizontal && Object2->active && Object2->moves && delta1 > delta2)
            Object1->x += Object2->x - Object2->last->x;
    } else {
        position2 += overlap;
        speed2 = velocity1 - velocity2 * Object2->elasticity;
        if (!horizontal && Object1->active && Object1->moves && delta1 < delta2)
            Object2->x += Object1->x - Object1->last->x;
    }
    return true;
}
