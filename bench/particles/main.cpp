// Particle benchmark: ten emitters each keep 1,000 spinning 8 x 8 particles alive in a 1920 x 1080 world, headless.
// Prints "particles=10000 ms_per_frame=X" with the update and draw shares of the frame.
#include <memory>

#include "bench/particles/ParticleGame.h"
#include "bench/particles/ParticleState.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/display/Stage.h"

int main() {
    std::shared_ptr<ParticleGame> game;
    auto onLoaded = [&game] {
        auto stage = native::Lib::get_stage();
        game = std::make_shared<ParticleGame>();
        stage->addChild(game);
        // The game object sets the stage's rate when it is added; frames must not wait for it.
        stage->set_frameRate(100000);
    };
    native::Headless::create(ParticleState::WORLD_WIDTH, ParticleState::WORLD_HEIGHT, 60, 0x000000, onLoaded);
    while (native::Headless::runFrames(1000) > 0 && !game->finished()) {
    }
    return game && game->finished() ? 0 : 1;
}
