// The cost of a frame of the game's own screens at 1920 x 1080, headless on the virtual clock: the logo (frames
// 30-149) and the title menu (its first 120 frames after a 30-frame settle), each frame stepped, drawn and
// composited as in the window. Prints "screen=NAME ms_per_frame=X" per screen, the median of five passes: what the
// game costs while it waits for the player (the window adds the present).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/GxG.h"
#include "engine/GxState.h"
#include "game/G.h"
#include "game/Main.h"
#include "game/MenuState.h"
#include "platform/Headless.h"
#include "platform/Lib.h"
#include "platform/motion/TweenKit.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int SETTLE_FRAMES = 30;
constexpr int MEASURED_FRAMES = 120;
constexpr int PASSES = 5;
constexpr int MAX_LOGO_FRAMES = 2000;

double msPerFrame(int frames) {
    const Clock::time_point start = Clock::now();
    native::Headless::runFrames(frames);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    const std::filesystem::path root = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path();
    std::vector<double> logo, menu;
    for (int pass = 0; pass < PASSES; ++pass) {
        native::Headless::create(1920, 1080, 60);
        native::Headless::setFramePeriod(17);
        native::Headless::setAssetRoot(root.string());
        Main::main();
        native::Headless::runFrames(SETTLE_FRAMES);
        logo.push_back(msPerFrame(MEASURED_FRAMES));
        int waited = 0;
        while (!std::dynamic_pointer_cast<MenuState>(GxG::get_state()) && waited++ < MAX_LOGO_FRAMES)
            native::Headless::runFrames(1);
        if (waited >= MAX_LOGO_FRAMES) {
            std::fprintf(stderr, "the menu never came\n");
            return 1;
        }
        native::Headless::runFrames(SETTLE_FRAMES);
        menu.push_back(msPerFrame(MEASURED_FRAMES));
        motion::TweenKit::reset();
        GxG::destroySounds(true);
        native::Lib::reset();
        G::reset();
    }
    std::printf("screen=logo ms_per_frame=%.2f\nscreen=menu ms_per_frame=%.2f\n", median(logo), median(menu));
    return 0;
}
