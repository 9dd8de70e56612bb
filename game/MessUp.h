#pragma once
#include <memory>
#include <string>

#include "engine/GxSprite.h"

class MessUp;
using MessUpPtr = std::shared_ptr<MessUp>;

// A popup label over the place of a pick-up or a kill: it tilts, grows and rises for 0.8 s as a member of the
// level's enemy group (drawn with the enemies), then is removed. Made through create, which adds it to the group.
class MessUp : public GxSprite {
    struct Key {
        explicit Key() = default;
    };

public:
    // "fireup", "lifeup" or "dead" (one of two pictures); any other name shows nothing.
    static MessUpPtr create(double X, double Y, const std::string& name);
    explicit MessUp(Key);

    // Off the level's enemy group, and killed.
    virtual void remove();

private:
    MessUpPtr self() { return std::static_pointer_cast<MessUp>(shared_from_this()); }
    // The picture and tint of the name, centred on (X, Y); needs the label owned by a shared_ptr.
    void build(double X, double Y, const std::string& name);
    // Joins the level's group and starts the motion.
    void start();
};
