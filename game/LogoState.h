#pragma once
#include <memory>

#include "engine/GxState.h"

class GxBackdrop;
class GxSprite;
class GxText;

// The first screen: three pulsing brains laugh three times, two names take their place for three more beats, then
// the title menu follows (about seven seconds). The beat is the third brain's pulse. No input is read.
class LogoState : public GxState {
public:
    std::shared_ptr<GxSprite> brain1;
    std::shared_ptr<GxSprite> brain2;
    std::shared_ptr<GxSprite> brain3;
    std::shared_ptr<GxBackdrop> scanline;
    int timer = 0;  // beats so far
    std::shared_ptr<GxText> txt;
    std::shared_ptr<GxText> txt2;

    void create() override;
    void update() override;
    // One beat of the sequence.
    virtual void tickBrain();
};
