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
    const bool immovable1 = Object1->immovable;
    const bool immovable2 = Object2->immovable;
    if (immovable1 && immovable2) return false;

    // A tilemap separates tile by tile: it calls this function with each tile that the other object touches
    // (arguments flipped when the tilemap came second).
    if (GxTilemap* tilemap = Object1->asTilemap()) return tilemap->overlapsWithCallback(Object2, &GxObject::separateX);
    if (GxTilemap* tilemap = Object2->asTilemap())
        return tilemap->overlapsWithCallback(Object1, &GxObject::separateX, true);

    // Neither moved relative to the other: nothing to undo on this axis.
    const double delta1 = Object1->x - Object1->last->x;
    const double delta2 = Object2->x - Object2->last->x;
    if (delta1 == delta2) return false;

    // The boxes over each object's horizontal path, at its previous height.
    const double deltaAbs1 = std::abs(delta1);
    const double deltaAbs2 = std::abs(delta2);
    _firstSeparateGxRect->make(Object1->x - std::max(delta1, 0.0), Object1->last->y, Object1->width + deltaAbs1,
                               Object1->height);
    _secondSeparateGxRect->make(Object2->x - std::max(delta2, 0.0), Object2->last->y, Object2->width + deltaAbs2,
                                Object2->height);
    if (!_firstSeparateGxRect->overlaps(_secondSeparateGxRect)) return false;

    // Deeper than both steps and the bias: a tunnelling or a start inside, left alone.
    const double maxOverlap = deltaAbs1 + deltaAbs2 + SEPARATE_BIAS;
    double overlap = 0;
    if (delta1 > delta2) {
        overlap = Object1->x + Object1->width - Object2->x;
        if (overlap > maxOverlap || !(Object1->allowCollisions & RIGHT) || !(Object2->allowCollisions & LEFT))
            return false;
        Object1->touching |= RIGHT;
        Object2->touching |= LEFT;
    } else {
        overlap = Object1->x - Object2->width - Object2->x;
        if (-overlap > maxOverlap || !(Object1->allowCollisions & LEFT) || !(Object2->allowCollisions & RIGHT))
            return false;
        Object1->touching |= LEFT;
        Object2->touching |= RIGHT;
    }
    if (overlap == 0) return false;

    const double velocity1 = Object1->velocity->x;
    const double velocity2 = Object2->velocity->x;
    if (!immovable1 && !immovable2) {
        overlap *= 0.5;
        Object1->x -= overlap;
        Object2->x += overlap;
        exchangeVelocity(*Object1, Object1->velocity->x, *Object2, Object2->velocity->x);
    } else if (!immovable1) {
        Object1->x -= overlap;
        Object1->velocity->x = velocity2 - velocity1 * Object1->elasticity;
    } else {
        Object2->x += overlap;
        Object2->velocity->x = velocity1 - velocity2 * Object2->elasticity;
    }
    return true;
}

bool GxObject::separateY(const GxObjectPtr& Object1, const GxObjectPtr& Object2) {
    const bool immovable1 = Object1->immovable;
    const bool immovable2 = Object2->immovable;
    if (immovable1 && immovable2) return false;

    if (GxTilemap* tilemap = Object1->asTilemap()) return tilemap->overlapsWithCallback(Object2, &GxObject::separateY);
    if (GxTilemap* tilemap = Object2->asTilemap())
        return tilemap->overlapsWithCallback(Object1, &GxObject::separateY, true);

    const double delta1 = Object1->y - Object1->last->y;
    const double delta2 = Object2->y - Object2->last->y;
    if (delta1 == delta2) return false;

    // The boxes over each object's vertical path, at its current x (after any horizontal separation).
    const double deltaAbs1 = std::abs(delta1);
    const double deltaAbs2 = std::abs(delta2);
    _firstSeparateGxRect->make(Object1->x, Object1->y - std::max(delta1, 0.0), Object1->width,
                               Object1->height + deltaAbs1);
    _secondSeparateGxRect->make(Object2->x, Object2->y - std::max(delta2, 0.0), Object2->width,
                                Object2->height + deltaAbs2);
    if (!_firstSeparateGxRect->overlaps(_secondSeparateGxRect)) return false;

    const double maxOverlap = deltaAbs1 + deltaAbs2 + SEPARATE_BIAS;
    double overlap = 0;
    if (delta1 > delta2) {
        overlap = Object1->y + Object1->height - Object2->y;
        if (overlap > maxOverlap || !(Object1->allowCollisions & DOWN) || !(Object2->allowCollisions & UP))
            return false;
        Object1->touching |= DOWN;
        Object2->touching |= UP;
    } else {
        overlap = Object1->y - Object2->height - Object2->y;
        if (-overlap > maxOverlap || !(Object1->allowCollisions & UP) || !(Object2->allowCollisions & DOWN))
            return false;
        Object1->touching |= UP;
        Object2->touching |= DOWN;
    }
    if (overlap == 0) return false;

    const double velocity1 = Object1->velocity->y;
    const double velocity2 = Object2->velocity->y;
    if (!immovable1 && !immovable2) {
        overlap *= 0.5;
        Object1->y -= overlap;
        Object2->y += overlap;
        exchangeVelocity(*Object1, Object1->velocity->y, *Object2, Object2->velocity->y);
    } else if (!immovable1) {
        Object1->y -= overlap;
        Object1->velocity->y = velocity2 - velocity1 * Object1->elasticity;
        // Standing on a moving platform: ride along with its horizontal step.
        if (Object2->active && Object2->moves && delta1 > delta2) Object1->x += Object2->x - Object2->last->x;
    } else {
        Object2->y += overlap;
        Object2->velocity->y = velocity1 - velocity2 * Object2->elasticity;
        if (Object1->active && Object1->moves && delta1 < delta2) Object2->x += Object1->x - Object1->last->x;
    }
    return true;
}
