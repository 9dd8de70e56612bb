#pragma once
#include <functional>
#include <memory>

#include "engine/GxPoint.h"
#include "engine/GxSprite.h"
#include "platform/events/Event.h"
#include "runtime/Dynamic.h"

class GxSound;
class StageListeners;

// A sprite that behaves as a push button for the mouse and for touches. It shows one of three frames (0 normal,
// 1 highlighted, 2 pressed), calls its optional functions and plays its optional sounds when a pointer enters,
// leaves, presses and releases it, and carries an optional label that follows it. The release comes from the
// stage ("mouseUp" or "touchEnd" anywhere): onUp runs when the button was still pressed, that is when the
// pointer stayed over it up to the release.
class GxTypedButton : public GxSprite {
public:
    using Callback = std::function<void()>;
    using SoundPtr = std::shared_ptr<GxSound>;

    // Label is not read by this class (subclasses make their own); OnClick becomes onUp.
    explicit GxTypedButton(double X = 0, double Y = 0, const rt::Dynamic& Label = rt::Dynamic(),
                           Callback OnClick = nullptr);
    ~GxTypedButton() override;

    bool on = false;  // while set, the highlighted state shows the normal frame
    GxSpritePtr label;
    GxPointPtr labelOffset;  // added to the label's position
    Callback onUp;
    Callback onDown;
    Callback onOver;
    Callback onOut;
    int status = 0;  // 0 normal, 1 highlighted, 2 pressed
    SoundPtr soundOver;
    SoundPtr soundOut;
    SoundPtr soundDown;
    SoundPtr soundUp;
    bool _pressed = false;
    bool _initialized = false;  // the stage listeners are in place

    std::shared_ptr<Atlas> set_atlas(const std::shared_ptr<Atlas>& Value) override;
    void draw() override;
    void update() override;
    // Adds the stage listeners the first time the stage exists.
    void preUpdate() override;
    void destroy() override;

    // The stage's release: nothing unless the button exists, is visible, active and pressed.
    virtual void onMouseUp(const native::EventPtr& Event);
    // Each sound given (an asset id, a platform sound or a class) is loaded with its volume; the others stay.
    virtual void setSounds(const rt::Dynamic& SoundOver = rt::Dynamic(), double SoundOverVolume = 1.0,
                           const rt::Dynamic& SoundOut = rt::Dynamic(), double SoundOutVolume = 1.0,
                           const rt::Dynamic& SoundDown = rt::Dynamic(), double SoundDownVolume = 1.0,
                           const rt::Dynamic& SoundUp = rt::Dynamic(), double SoundUpVolume = 1.0);
    // One pointer at Point on the camera's screen: false when it is over the button (pressing or highlighting it).
    virtual bool updateButtonStatus(const GxPointPtr& Point, const std::shared_ptr<GxCamera>& Camera, bool JustPressed);
    // Every pointer on every camera, then the label's place and the frame.
    virtual void updateButton();

private:
    std::unique_ptr<StageListeners> _listeners;

    static void playFromStart(const SoundPtr& Sound);
};

using GxTypedButtonPtr = std::shared_ptr<GxTypedButton>;
