// Sprite benchmark: N sprites sharing one 32 x 32 graphic bounce around a 1920 x 1080 world seen by one zoom-1
// camera, for N = 1,000, 5,000 and 20,000. Prints "sprites=N ms_per_frame=X frame_rate=R" per N, R being the
// stage rate in force while measuring. Headless by default; --window presents every frame in a real window at an
// uncapped rate, so the figure is the frame's own cost.
#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/bunnymark/Bunny.h"
#include "bench/bunnymark/BunnyGame.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/Stage.h"

namespace {
constexpr double UNCAPPED = 100000;
}  // namespace

int main(int argc, char** argv) {
    bool window = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0) {
            window = true;
        } else {
            std::fprintf(stderr, "usage: %s [--window]\n", argv[0]);
            return 2;
        }
    }

    std::shared_ptr<BunnyGame> game;
    auto onLoaded = [&game] {
        auto stage = native::Lib::get_stage();
        game = std::make_shared<BunnyGame>(std::vector<int>{1000, 5000, 20000}, UNCAPPED);
        stage->addChild(game);
        // The game object sets the stage's rate when it is added; frames must not wait for it.
        stage->set_frameRate(UNCAPPED);
    };

    if (window) {
        if (!native::Lib::create(onLoaded, Bunny::WORLD_WIDTH, Bunny::WORLD_HEIGHT, UNCAPPED, 0x000000, native::Lib::HARDWARE,
                                 "bunnymark"))
            return 1;
    } else {
        native::Headless::create(Bunny::WORLD_WIDTH, Bunny::WORLD_HEIGHT, 60, 0x000000, onLoaded);
        while (native::Headless::runFrames(1000) > 0 && !game->finished()) {
        }
    }
    return game && game->finished() ? 0 : 1;
}
