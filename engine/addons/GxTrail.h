#pragma once
#include <memory>
#include <vector>

#include "engine/GxPoint.h"
#include "engine/GxSprite.h"
#include "engine/GxTypedGroup.h"
#include "runtime/Dynamic.h"

class GxTrail;
using GxTrailPtr = std::shared_ptr<GxTrail>;

// Fading copies of one sprite that follow it: every `delay` frames the sprite's position (and angle) is recorded,
// and the trail sprites take the most recent records, member 0 the newest.
class GxTrail : public GxTypedGroup {
public:
    GxTrail(const GxSpritePtr& Sprite, const rt::Dynamic& Image, int Length = 10, int Delay = 3, double Alpha = 0.4,
            double Diff = 0.05);

    GxSpritePtr sprite;  // the sprite followed
    int delay = 3;       // frames between two recordings
    bool xEnabled = true;
    bool yEnabled = true;
    bool rotationsEnabled = true;  // angles are recorded and copied too
    int counter = 0;
    int trailLength = 0;
    rt::Dynamic image;         // graphic of the trail sprites
    double transp = 0.4;       // alpha of the next trail sprite added
    double difference = 0.05;  // how much transp drops per trail sprite added
    std::vector<GxPointPtr> recentPositions;  // newest first
    std::vector<double> recentAngles;         // newest first

    // Records every `delay` frames and places the trail sprites, then updates them once more.
    void postUpdate() override;

    virtual void changeValuesEnabled(bool Angle, bool X = true, bool Y = true);
    virtual void changeGraphic(const rt::Dynamic& Image);
    // Removes the last trail sprite (one per call, whatever the argument); nothing on an empty trail.
    virtual void decreaseLength(int Amount = 1);
    virtual void increaseLength(int Amount);
    // Forgets the records and hides every trail sprite until the next recordings.
    virtual void resetTrail();
};
