/*
 * Runs the logo screen. Three brain sprites and two hidden name texts all pulse with the same
 * endless one-second scale tween, drawn under scanline and vignette overlays. Only the third
 * brain's tween reports its repeats. Each repeat calls tickBrain, which counts beats and plays a
 * sound. At beat 4 the brains give way to the texts, and at beat 7 the menu takes over. update
 * only drifts the scanlines after the base state's own update.
 */
#include "game/LogoState.h"

#include "engine/GxBackdrop.h"
#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxPoint.h"
#include "engine/GxSprite.h"
#include "engine/GxText.h"
#include "game/Embed.h"
#include "game/G.h"
#include "game/MenuState.h"
#include "game/ScreenOverlays.h"
#include "platform/motion/LinearEaseNone.h"
#include "platform/motion/TweenKit.h"
#include "runtime/ClassInfo.h"

// Registers the fields and tickBrain with the runtime's class info under these names.
RT_CLASS(LogoState, GxState, "game.LogoState") {
    c.field("brain1", &LogoState::brain1)
        .field("brain2", &LogoState::brain2)
        .field("brain3", &LogoState::brain3)
        .field("scanline", &LogoState::scanline)
        .field("timer", &LogoState::timer)
        .field("txt", &LogoState::txt)
        .field("txt2", &LogoState::txt2)
        .method("tickBrain", &LogoState::tickBrain);
}

namespace {

// Pulses the scale between 1 and 0.89, one way per second, for ever.
motion::ITweenHandlePtr pulse(const GxPointPtr& scale) {
    // With repeat and reverse the tween ping-pongs without end. The returned handle lets a caller
    // hook its repeats, as create does for the third brain.
    return motion::TweenKit::tween(scale, 1, rt::makeAnon({{"x", 0.89}, {"y", 0.89}}))
        ->repeat()
        ->reverse()
        ->ease(std::make_shared<motion::LinearEaseNone>());
}

}  // namespace

void LogoState::create() {
    GxState::create();
    GxG::set_bgColor(static_cast<int>(0xFFFF2D2Du));
    GxG::camera->set_antialiasing(true);

    brain1 = std::make_shared<GxSprite>(0, 0, Embed::BRAIN);
    brain2 = std::make_shared<GxSprite>(0, 0, Embed::BRAIN);
    brain3 = std::make_shared<GxSprite>(0, 0, Embed::BRAIN);
    // With a width of 640 the brains stand at 190, 320 and 450, 130 apart.
    const double xs[] = {G::width * 0.5 - 130, G::width * 0.5, G::width * 0.5 + 130};
    int i = 0;
    for (const auto& brain : {brain1, brain2, brain3}) {
        brain->offset->make(brain->width * 0.5, brain->height * 0.5);
        brain->y = G::height * 0.5 - 20;
        brain->x = xs[i++];
        brain->set_antialiasing(true);
        add(brain);
    }
    pulse(brain1->scale);
    pulse(brain2->scale);
    // The tween holds only a weak pointer, so it does not keep a discarded state alive. Once the
    // state is gone, lock fails and the beat does nothing.
    std::weak_ptr<LogoState> self = std::static_pointer_cast<LogoState>(shared_from_this());
    // All the pulses start in the same frame and share one duration, so the beat taken from this
    // one stays in step with the others.
    pulse(brain3->scale)->onRepeat([self] {
        if (auto state = self.lock()) state->tickBrain();
    });

    // Both texts span the full width and are centred on it: the first sits 40 px above the brains'
    // y, the second 20 px below.
    txt = std::make_shared<GxText>(0, brain3->y - 40, G::width, "TAVEN ROSKIL", 48);
    txt->set_alignment("center");
    txt->set_color(static_cast<int>(0xFFFFFF61u));
    add(txt);
    // The texts are added and pulsed now but stay hidden until beat 4, so they are already in step
    // when they appear.
    txt->visible = false;
    txt2 = std::make_shared<GxText>(0, brain3->y + 20, G::width, "MIRO DALVEN", 48);
    txt2->set_alignment("center");
    txt2->set_color(static_cast<int>(0xFF951582u));
    add(txt2);
    txt2->visible = false;
    pulse(txt->scale);
    pulse(txt2->scale);

    // The scanline backdrop is kept so update can drift it. The vignette is not kept because
    // nothing changes it afterwards.
    scanline = ScreenOverlays::addScanlines(*this);

    ScreenOverlays::addVignette(*this);
}

void LogoState::update() {
    GxState::update();
    ScreenOverlays::drift(*scanline);
}

void LogoState::tickBrain() {
    // The count goes up before the switch, so the first repeat is beat 1.
    timer += 1;
    switch (timer) {
        case 1:
        case 2:
        case 3:
            GxG::play("Laugh", 1);
            break;
        case 4:
            brain1->visible = brain2->visible = brain3->visible = false;
            txt->visible = txt2->visible = true;
            GxG::play("Toy", 1);
            break;
        case 5:
        case 6:
            GxG::play("Toy", 1);
            break;
        case 7:
            // The tweens are paused before the switch so the endless pulses stop driving this
            // state's sprites. Any repeat that still arrives lands in the default case.
            motion::TweenKit::pauseAll();
            GxG::switchState(std::make_shared<MenuState>());
            break;
        default:
            break;
    }
}
