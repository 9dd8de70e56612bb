#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/GxGame.h"
#include "engine/GxState.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"

// A state whose create runs the scene a test asks for.
class SceneState : public GxState {
public:
    inline static std::function<void(SceneState&)> build;
    void create() override;
};

// A game object on a headless stage, rendering through the real platform: start() builds the stage and the game
// (whose first state is a SceneState), frame() runs one 17 ms frame (one step and one draw) and keeps the
// composited picture for pixel checks.
struct CameraScene : ::testing::Test {
    std::shared_ptr<GxGame> game;
    std::shared_ptr<native::Stage> stage;
    native::BitmapDataPtr picture;

    void start(std::function<void(SceneState&)> build, int stageWidth = 160, int stageHeight = 120,
               double zoom = 1, int gameWidth = 0, int gameHeight = 0);
    void frame(int count = 1);
    std::uint32_t pixel(int x, int y) const { return static_cast<std::uint32_t>(picture->getPixel32(x, y)); }
    void TearDown() override;

    static constexpr std::uint32_t BLACK = 0xFF000000u;
    static constexpr std::uint32_t RED = 0xFFFF0000u;
    static constexpr std::uint32_t GREEN = 0xFF00FF00u;
    static constexpr std::uint32_t BLUE = 0xFF0000FFu;
    static constexpr std::uint32_t YELLOW = 0xFFFFFF00u;
    static constexpr std::uint32_t WHITE = 0xFFFFFFFFu;
};

// An 8 x 8 graphic in four 4 x 4 quadrants: red top left, green top right, blue bottom left, yellow bottom right.
native::BitmapDataPtr quadrants();

