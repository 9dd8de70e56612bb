/*
 * Builds the benchmark scene: a bunny bitmap drawn from filled rectangles, and a state that holds
 * BunnyState::count bunnies sharing it.
 */
#include "bench/bunnymark/BunnyState.h"

#include <random>

#include "bench/bunnymark/Bunny.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ClassInfo.h"

// BunnyGame looks this class up by the name "bench.BunnyState", so the two strings must match.
RT_CLASS(BunnyState, GxState, "bench.BunnyState") {}

native::BitmapDataPtr BunnyState::picture() {
    constexpr int white = static_cast<int>(0xFFF4F4F4u);
    constexpr int pink = static_cast<int>(0xFFF08CB4u);
    constexpr int dark = static_cast<int>(0xFF303030u);
    auto bitmap = std::make_shared<native::BitmapData>(32, 32, true, 0);
    bitmap->fillRect(native::Rectangle(8, 2, 5, 14), white);    // ears
    bitmap->fillRect(native::Rectangle(19, 2, 5, 14), white);
    bitmap->fillRect(native::Rectangle(9, 4, 3, 10), pink);
    bitmap->fillRect(native::Rectangle(20, 4, 3, 10), pink);
    // Each fill overwrites what lies beneath, so the body covers the ears' lower rows, and the
    // eyes and nose must come after it.
    bitmap->fillRect(native::Rectangle(6, 14, 20, 16), white);  // head and body
    bitmap->fillRect(native::Rectangle(11, 19, 2, 2), dark);    // eyes
    bitmap->fillRect(native::Rectangle(19, 19, 2, 2), dark);
    bitmap->fillRect(native::Rectangle(15, 23, 2, 2), pink);    // nose
    return bitmap;
}

void BunnyState::create() {
    std::mt19937 random(20261214u);
    // The ranges stop 32 short of the world's edges, so each bunny's graphic starts inside it: x
    // in [0, 1888), y in [0, 1048).
    std::uniform_real_distribution<double> across(0, Bunny::WORLD_WIDTH - 32);
    std::uniform_real_distribution<double> down(0, Bunny::WORLD_HEIGHT - 32);
    std::uniform_real_distribution<double> speed(-300, 300);
    const native::BitmapDataPtr graphic = picture();
    // Each bunny draws x, y and then two speeds from one generator, so its layout depends on this
    // order too.
    for (int i = 0; i < count; ++i)
        add(std::make_shared<Bunny>(across(random), down(random), speed(random), speed(random), graphic));
}
