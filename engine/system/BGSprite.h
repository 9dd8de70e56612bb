#pragma once
#include <memory>

#include "engine/GxSprite.h"

class BGSprite;
using BGSpritePtr = std::shared_ptr<BGSprite>;

// A sub-state's background: a one-pixel sprite (transparent at first) stretched over the whole of every camera it
// draws to, whatever the camera's scroll.
class BGSprite : public GxSprite {
public:
    // A background with its one-pixel graphic, unique under a "bg_graphic_" key. (The graphic is made after
    // construction: making it hands out a reference to the sprite.)
    static BGSpritePtr make();

    BGSprite();

    void draw() override;
};
