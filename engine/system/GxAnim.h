#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/Object.h"

class GxAnim;
using GxAnimPtr = std::shared_ptr<GxAnim>;

// One named frame animation of a sprite: the frame indices of the sprite's graphic in play order, the seconds each
// frame shows and whether it starts again after the last frame.
class GxAnim : public rt::Object {
public:
    GxAnim() = default;
    // A frame rate of 0 or less gives a delay of 0: such an animation is finished as soon as it is played.
    GxAnim(const std::string& Name, const std::vector<int>& Frames, double FrameRate = 0, bool Looped = true);

    std::string name;
    double delay = 0;  // seconds per frame
    std::vector<int> frames;
    bool looped = true;

    // Drops the frame list (the name stays); an animation still referenced then shows frame index 0.
    virtual void destroy();
};
