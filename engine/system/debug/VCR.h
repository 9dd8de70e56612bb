#pragma once
#include <memory>

#include "engine/system/debug/StageMouseHook.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/MouseEvent.h"
#include "platform/text/TextField.h"

// The overlay's record and playback toolbar: a row of image buttons (open, record, the engine logo, restart,
// pause/play, step) and the time recorded or replayed so far. It drives the facade's replay functions and holds the
// game loop (paused, stepRequested). The record button shows one of three images: idle, recording, replaying.
// While a recording runs only the record button responds. Alt held on release restarts only the current state
// instead of the whole game.
//
// Once on the stage it listens to the stage's pointer events and hit-tests by position; while it is not shown (the
// overlay is hidden) the pointer does nothing to it.
class VCR : public native::Sprite {
public:
    VCR();
    // A container takes children only once a shared pointer holds it: the toolbar is made through this.
    static std::shared_ptr<VCR> make();

    bool paused = false;
    bool stepRequested = false;

    native::BitmapPtr _open;
    native::BitmapPtr _recordOff;
    native::BitmapPtr _recordOn;
    native::BitmapPtr _stop;
    native::BitmapPtr _gx;
    native::BitmapPtr _restart;
    native::BitmapPtr _pause;
    native::BitmapPtr _play;
    native::BitmapPtr _step;

    bool _overOpen = false;
    bool _overRecord = false;
    bool _overRestart = false;
    bool _overPause = false;
    bool _overStep = false;

    bool _pressingOpen = false;
    bool _pressingRecord = false;
    bool _pressingRestart = false;
    bool _pressingPause = false;
    bool _pressingStep = false;

    native::TextFieldPtr _runtimeDisplay;
    int _runtime = 0;  // milliseconds recorded or replayed so far

    // Button alphas: dimmed while recording, else brighter under the pointer.
    virtual void updateGUI();
    virtual void unpress();
    // Which button the pointer is over; false when it is off the toolbar.
    virtual bool checkOver();
    virtual void onMouseUp(const native::MouseEventPtr& event);
    virtual void onMouseDown(const native::MouseEventPtr& event);
    virtual void onMouseMove(const native::MouseEventPtr& event);
    // The "enterFrame" listener: once on the stage, hooks the toolbar to the stage's pointer events.
    virtual void init(const native::EventPtr& event);
    // Pauses when running, then asks the game loop for one step.
    virtual void onStep();
    virtual void onPlay();
    virtual void onPause();
    virtual void onRestart(bool StandardMode = true);
    virtual void onStop();
    // Ends the recording; the text stays in memory with the game object and is not kept here.
    virtual void stopRecording();
    // Resumes the loop first when paused, then requests a recording.
    virtual void onRecord(bool StandardMode = true);
    // The open button has no action: replays are not read from files here.
    virtual void onOpen() {}
    // Adds the step's milliseconds to the time shown.
    virtual void updateRuntime(int MS);
    // The record button's three images: replaying, idle, recording.
    virtual void playing();
    virtual void stopped();
    virtual void recording();
    virtual void destroy();

private:
    void attach();
    void showRecordButton(const native::BitmapPtr& Shown);

    native::ListenerId _initListener = 0;
    StageMouseHook _stageHook;
};

using VCRPtr = std::shared_ptr<VCR>;
