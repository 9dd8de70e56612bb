// Tween cost: 10,000 objects of a group, each moved by two running MultiVarTweens (an eased looping one on x and a
// linear ping-pong one on y), over 600 steps of the group update that runs them. Five runs; prints the median as
// "tweens=20000 us_per_step=X", and the same group update without tweens for comparison.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/GxG.h"
#include "engine/GxGroup.h"
#include "engine/GxObject.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/misc/MultiVarTween.h"
#include "engine/tweens/util/Ease.h"
#include "runtime/Dynamic.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int OBJECTS = 10000, STEPS = 600, RUNS = 5;

// Microseconds per step of the group update over freshly made objects.
double run(bool withTweens) {
    auto group = std::make_shared<GxGroup>();
    for (int i = 0; i < OBJECTS; ++i) {
        auto o = std::make_shared<GxObject>(i % 640, i % 480, 8, 8);
        group->add(o);
        if (!withTweens) continue;
        // Durations spread over 0.5 .. 1.5 s so that loops and turns fall on different steps.
        const double duration = 0.5 + (i % 100) / 100.0;
        GxG::tween(o, rt::makeAnon({{"x", 600}}), duration, GxTween::LOOPING, nullptr, &Ease::quadInOut);
        GxG::tween(o, rt::makeAnon({{"y", 400}}), duration * 1.5, GxTween::PINGPONG);
    }
    const auto begin = Clock::now();
    for (int step = 0; step < STEPS; ++step) group->update();
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - begin).count() / STEPS;
    group->destroy();
    return us;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main() {
    GxG::elapsed = 1.0 / 60;
    GxG::timeScale = 1;
    std::vector<double> tweened, plain;
    for (int i = 0; i < RUNS; ++i) {
        tweened.push_back(run(true));
        plain.push_back(run(false));
    }
    std::printf("tweens=%d us_per_step=%.1f\n", OBJECTS * 2, median(tweened));
    std::printf("objects_without_tweens=%d us_per_step=%.1f\n", OBJECTS, median(plain));
    return 0;
}
