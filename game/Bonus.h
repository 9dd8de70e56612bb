#pragma once
#include <memory>

#include "engine/GxPoint.h"
#include "engine/GxSprite.h"

class Bonus;
using BonusPtr = std::shared_ptr<Bonus>;

// A spinning pick-up gliding at 110 pixels per second to a random destination, then to a second one at least 260
// pixels away, after which it vanishes. Touched by the player first, it gives a heart or a shorter fire delay, with
// a sound and a popup label. Made through create, which starts its pulse.
class Bonus : public GxSprite {
    struct Key {
        explicit Key() = default;
    };

public:
    static BonusPtr create();
    explicit Bonus(Key);

    GxPointPtr ptDest;          // current destination
    int inc = 0;                // destinations reached
    bool changingDir = false;   // a destination was reached less than 0.4 s ago

    void update() override;
    virtual void placeAt(double X, double Y);
    // A destination at least 260 pixels from the bonus (the farthest screen corner when the screen has none).
    virtual void getPtDest();
    virtual void notChanging();

private:
    BonusPtr self() { return std::static_pointer_cast<Bonus>(shared_from_this()); }
    // A random point of the screen, the height drawn first.
    static GxPointPtr randomPoint();
    // The pick-up: a heart (sometimes, and always once the fire delay is at its shortest) or a faster fire rate.
    void pickUp();
};
