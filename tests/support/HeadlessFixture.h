#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/system/Warnings.h"

namespace platformtest {

// A headless stage for one test, torn down after it; platform warnings are collected instead of printed.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override {
        _oldSink = native::Warnings::setSink([this](const std::string& m) { warnings.push_back(m); });
        native::Headless::create(width, height, 60, background);
    }
    void TearDown() override {
        native::Lib::reset();
        native::Warnings::setSink(std::move(_oldSink));
    }

    // The frame after one more frame has run.
    std::shared_ptr<native::BitmapData> frameAfterOneFrame() {
        native::Headless::runFrames(1);
        return native::Headless::frameBuffer();
    }
    std::shared_ptr<native::Sprite> root() { return native::Lib::get_current(); }

    int width = 32;
    int height = 32;
    int background = 0xFFFFFF;
    std::vector<std::string> warnings;

private:
    native::Warnings::Sink _oldSink;
};

// Channel n (0 blue, 8 green, 16 red, 24 alpha) of a pixel.
inline int channel(int argb, int shift) { return (static_cast<std::uint32_t>(argb) >> shift) & 0xFF; }

// Expects a pixel's red, green and blue within one unit of the given values (alpha must be opaque).
inline void expectRgbNear(int argb, double r, double g, double b, const std::string& what) {
    EXPECT_EQ(channel(argb, 24), 255) << what;
    EXPECT_NEAR(channel(argb, 16), r, 1.0) << what;
    EXPECT_NEAR(channel(argb, 8), g, 1.0) << what;
    EXPECT_NEAR(channel(argb, 0), b, 1.0) << what;
}

}  // namespace platformtest
