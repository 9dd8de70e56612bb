#pragma once
#include <memory>
#include <vector>

#include "engine/GxSprite.h"
#include "engine/GxTypedGroup.h"
#include "runtime/Dynamic.h"

// The level's zooming background: twelve copies of one shape, tinted in the palette's colours in turn, launched one
// after another from the screen centre; each grows from almost nothing to four times its size in 2 s while turning,
// drawn over the shapes launched before it.
class BackManager : public GxTypedGroup {
public:
    // Sets the engine's background colour to the palette's colour 2 and makes the twelve hidden shapes.
    BackManager();

    int current = 0;                // shapes launched so far
    std::vector<GxSpritePtr> tab;   // the shapes, in creation order
    rt::ArrayPtr colorz;            // the palette in use (a row of G::colorz)
    int size = 0;                   // number of shapes
    int angleDiff = 0;              // degrees a launched shape turns while it grows

    // Hides the shape launched two before launch n, covered by then.
    virtual void killBack(int n);
    // Launches the next shape over the others.
    virtual void fire();
};
