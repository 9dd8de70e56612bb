/*
 * Implements the push button: its reflection registration, the default button image cut into 80 by
 * 20 frames, and its per-step logic. preUpdate attaches stage listeners once. update calls
 * updateButton, which tests every mouse and touch pointer on every camera through
 * updateButtonStatus, returns the button to normal when no pointer is over it, places the label
 * and picks the frame. update then sets the label's alpha from that frame. Releases arrive
 * separately, through the stage listeners, in onMouseUp.
 */
#include "engine/GxTypedButton.h"

#include "engine/GxAssets.h"
#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxSound.h"
#include "engine/system/input/GxMouse.h"
#include "engine/system/input/GxTouch.h"
#include "engine/system/input/GxTouchManager.h"
#include "engine/system/input/StageListeners.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TouchEvent.h"
#include "runtime/ClassInfo.h"

RT_CLASS(GxTypedButton, GxSprite, "engine.GxTypedButton") {
    c.constructor<double, double>()
        .field("on", &GxTypedButton::on)
        .field("label", &GxTypedButton::label)
        .field("labelOffset", &GxTypedButton::labelOffset)
        .field("onUp", &GxTypedButton::onUp)
        .field("onDown", &GxTypedButton::onDown)
        .field("onOver", &GxTypedButton::onOver)
        .field("onOut", &GxTypedButton::onOut)
        .field("status", &GxTypedButton::status)
        .field("soundOver", &GxTypedButton::soundOver)
        .field("soundOut", &GxTypedButton::soundOut)
        .field("soundDown", &GxTypedButton::soundDown)
        .field("soundUp", &GxTypedButton::soundUp)
        .method("updateButton", &GxTypedButton::updateButton);
}

GxTypedButton::GxTypedButton(double X, double Y, const rt::Dynamic& /*Label*/, Callback OnClick)
    : GxSprite(X, Y), onUp(std::move(OnClick)) {
    applyGraphic(rt::Dynamic(GxAssets::imgDefaultButton), true, false, 80, 20, false, std::nullopt);
}

GxTypedButton::~GxTypedButton() = default;

std::shared_ptr<Atlas> GxTypedButton::set_atlas(const std::shared_ptr<Atlas>& Value) {
    GxBasic::set_atlas(Value);
    // The label takes the atlas only when the base setter accepted it, that is, when get_atlas now
    // returns Value.
    if (label && get_atlas() == Value) label->set_atlas(Value);
    return Value;
}

void GxTypedButton::preUpdate() {
    GxObject::preUpdate();
    // This runs every step until the stage exists, and _initialized keeps the listeners from being
    // added a second time.
    if (_initialized || !GxG::get_stage()) return;
    _listeners = std::make_unique<StageListeners>();
    // The stage may outlive the button: the listeners hold it weakly.
    const std::weak_ptr<GxTypedButton> self = std::static_pointer_cast<GxTypedButton>(shared_from_this());
    const auto release = [self](const native::EventPtr& event) {
        if (auto button = self.lock()) button->onMouseUp(event);
    };
    // One handler serves both events, so a mouse release and a touch end are handled alike by
    // onMouseUp.
    _listeners->listen(native::MouseEvent::MOUSE_UP, release);
    _listeners->listen(native::TouchEvent::TOUCH_END, release);
    _initialized = true;
}

void GxTypedButton::update() {
    updateButton();
    if (!label) return;
    // The frame was just chosen by updateButton. Frame 2 gets half alpha and moves the label down
    // one pixel. That nudge lasts only this step, because updateButton resets label->y from y each
    // step.
    switch (get_frame()) {
        case 1:
            label->set_alpha(1.0);
            break;
        case 2:
            label->set_alpha(0.5);
            label->y++;
            break;
        default:
            label->set_alpha(0.8);
            break;
    }
}

void GxTypedButton::updateButton() {
    // A button without its own camera list keeps the global one from then on.
    if (!cameras) cameras = GxG::cameras;
    bool offAll = true;
    if (cameras) {
        // A copy: a callback may change the camera list.
        const GxCameraList list = *cameras;
        for (const std::shared_ptr<GxCamera>& camera : list) {
            if (GxG::mouse) {
                GxG::mouse->getWorldPosition(camera, _point);
                // offAll stays true only when no pointer on any camera lies over the button; a
                // single hit keeps the current status.
                if (!updateButtonStatus(_point, camera, GxG::mouse->justPressed())) offAll = false;
            }
            if (!GxG::touchManager) continue;
            for (const GxTouchPtr& touch : std::vector<GxTouchPtr>(GxG::touchManager->touches)) {
                touch->getWorldPosition(camera, _point);
                if (!updateButtonStatus(_point, camera, touch->justPressed())) offAll = false;
            }
        }
    }
    // onOut and its sound fire only when leaving a highlighted or pressed state, so a button
    // already at 0 stays silent.
    if (offAll) {
        if (status != 0) {
            if (onOut) onOut();
            playFromStart(soundOut);
        }
        status = 0;
    }
    if (label) {
        label->x = x;
        label->y = y;
        if (labelOffset) {
            label->x += labelOffset->x;
            label->y += labelOffset->y;
        }
        label->scrollFactor = scrollFactor;
    }
    // With on set, a highlighted button shows frame 0 while status stays 1. Status 2 shows frame 2
    // whatever on holds.
    set_frame(status == 1 && on ? 0 : status);
}

bool GxTypedButton::updateButtonStatus(const GxPointPtr& Point, const std::shared_ptr<GxCamera>& Camera,
                                       bool JustPressed) {
    if (!overlapsPoint(Point, true, Camera)) return true;
    // The press is tested before the highlight. From status 0, a press sets 2 and so skips onOver.
    // A held press keeps 2 on later steps.
    if (JustPressed) {
        status = 2;
        if (onDown) onDown();
        playFromStart(soundDown);
    }
    if (status == 0) {
        status = 1;
        if (onOver) onOver();
        playFromStart(soundOver);
    }
    return false;
}

void GxTypedButton::onMouseUp(const native::EventPtr& /*Event*/) {
    if (!exists || !visible || !active || status != 2) return;
    if (onUp) onUp();
    playFromStart(soundUp);
    // Back at 0, the next updateButton highlights again, firing onOver, if the pointer is still
    // over the button.
    status = 0;
}

void GxTypedButton::draw() {
    GxSprite::draw();
    if (!label) return;
    label->cameras = cameras;
    label->draw();
}

void GxTypedButton::setSounds(const rt::Dynamic& SoundOver, double SoundOverVolume, const rt::Dynamic& SoundOut,
                              double SoundOutVolume, const rt::Dynamic& SoundDown, double SoundDownVolume,
                              const rt::Dynamic& SoundUp, double SoundUpVolume) {
    if (!SoundOver.isNull()) soundOver = GxG::loadSound(SoundOver, SoundOverVolume);
    if (!SoundOut.isNull()) soundOut = GxG::loadSound(SoundOut, SoundOutVolume);
    if (!SoundDown.isNull()) soundDown = GxG::loadSound(SoundDown, SoundDownVolume);
    if (!SoundUp.isNull()) soundUp = GxG::loadSound(SoundUp, SoundUpVolume);
}

void GxTypedButton::playFromStart(const SoundPtr& Sound) {
    if (Sound) Sound->play(true);
}

void GxTypedButton::destroy() {
    _listeners = nullptr;
    if (label) {
        label->destroy();
        label = nullptr;
    }
    onUp = onDown = onOver = onOut = nullptr;
    // Each sound that was set is destroyed along with the button.
    for (SoundPtr* sound : {&soundOver, &soundOut, &soundDown, &soundUp})
        if (*sound) (*sound)->destroy();
    GxSprite::destroy();
}
