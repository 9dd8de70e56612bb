#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GxState.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"
#include "runtime/ClassInfo.h"

class GxReplay;
class GxDebugger;
class Perf;
class VCR;

// The engine's root display object and owner of the frame loop. It turns the platform's per-frame event into
// fixed-length update steps and one draw per frame, carries out state switches and game resets at the start of a
// step, drives replay recording and playback, and shows the sound tray and the focus screen.
//
// The program makes one (through a subclass) and adds it to the stage; GxG::_game points at it. That pointer does
// not own the game object (the constructor sets it, before any shared_ptr to the object exists); the destructor
// clears it.
class GxGame : public native::Sprite {
public:
    GxGame(int GameSizeX, int GameSizeY, const rt::ClassInfo* InitialState, double Zoom = 1, int GameFramerate = 60,
           int FlashFramerate = 30);
    ~GxGame() override;

    std::function<void()> _replayCallback;  // run (once) by whoever ends the replay; set by requestReplay
    std::optional<std::vector<std::string>> _replayCancelKeys;  // read by the input devices; set by requestReplay
    bool _recording = false;
    bool _replaying = false;
    std::shared_ptr<GxReplay> _replay;
    bool _debuggerUp = false;
    std::shared_ptr<GxDebugger> _debugger;
    std::vector<native::BitmapPtr> _soundTrayBars;
    bool _updateSoundTray = false;
    double _soundTrayTimer = 0;
    native::SpritePtr _soundTray;
    native::SpritePtr _focus;
    int _maxAccumulation = 0;
    int _flashFramerate = 0;
    double _stepSeconds = 0;
    int _step = 0;
    int _elapsedMS = 0;
    bool _lostFocus = false;
    int _accumulator = 0;
    int _total = 0;
    const rt::ClassInfo* _iState = nullptr;
    native::SpritePtr _inputContainer;
    GxStatePtr _state;
    bool useSoundHotKeys = true;

    // Lib::getTimer at the start of the current frame (the replay clock while a replay records or plays).
    inline static int _mark = 0;

    std::shared_ptr<GxDebugger> get_debugger() const { return getDebugger(); }

    virtual std::shared_ptr<GxDebugger> getDebugger() const { return _debugger; }
    virtual void createFocusScreen();
    virtual void createSoundTray();
    virtual void create(const native::EventPtr& event);
    virtual void draw();
    virtual void update();
    virtual void updateSoundTray(double MS);
    virtual void step();
    virtual void switchState();
    virtual void resetGame();
    virtual void onEnterFrame(const native::EventPtr& event);
    virtual void onFocusLost(const native::EventPtr& event);
    virtual void onFocus(const native::EventPtr& event);
    // The platform's "exiting" handler: a volume or mute change the tray has not written yet is written now.
    virtual void onExiting(const native::EventPtr& event);
    virtual void showSoundTray(bool Silent = false);

    // Requests the facade makes; the next step carries them out.
    void requestState(const GxStatePtr& State) { _requestedState = State; }
    void requestReset() { _requestedReset = true; }
    void requestRecording() { _recordingRequested = true; }
    // Plays the loaded replay again from the next step, with the limits it has.
    void requestReplayAgain() { _replayRequested = true; }
    // Plays the loaded replay from the next reset; it ends on one of CancelKeys (none: any key), after TimerMS
    // milliseconds (0: at its end) or when it runs out, then calls Callback.
    void requestReplay(const std::optional<std::vector<std::string>>& CancelKeys, int TimerMS,
                       std::function<void()> Callback);

    // The debugger overlay as the input devices see it; without an overlay they answer as if there were none.
    // Whether the overlay's watch window is editing a value.
    virtual bool debuggerWatchEditing() const;
    // Makes the watch window submit the value being edited.
    virtual void submitDebuggerWatchEdit();
    // Whether the overlay has the pointer.
    virtual bool debuggerHasMouse() const;
    // Shows or hides the overlay and sets _debuggerUp to its visibility; false when there is no overlay.
    virtual bool toggleDebugger();

private:
    RT_CLASS_FRIEND(GxGame, native::Sprite);

    // Requests waiting for the next step.
    bool _requestedReset = true;
    GxStatePtr _requestedState;
    bool _recordingRequested = false;
    bool _replayRequested = false;
    int _replayTimer = 0;
    // Set by requestReplay: the reset requested with it keeps the time-out and cancel keys just set, which belong
    // to the playback it starts; cleared when that playback starts.
    bool _keepReplayLimits = false;

    // A new instance of the initial state's class; a sub-state class is refused.
    GxStatePtr makeInitialState() const;
    // The bars lit for the current volume: floor(volume * 10 + 0.5), none while muted.
    static int litBars();
    void listenOnStage(const char* type, native::EventListener listener);
    // The default camera zoom (GxG::init sets it from the zoom given at construction).
    static double defaultZoom();
    // The statistics window while the overlay is up, else null.
    std::shared_ptr<Perf> upPerf() const;
    // The overlay's replay toolbar, or null.
    std::shared_ptr<VCR> toolbar() const;
    // While a replay records or plays, the timer clock (Lib::getTimer, and so the tween kit) counts this game's
    // steps from 0 at the step it began, so both runs see the same times; otherwise it follows the platform's clock.
    void moveReplayClock();

    // Stage listeners, removed when the game object goes away (the stage may outlive it).
    native::ListenerId _addedToStageListener = 0;
    std::weak_ptr<native::Stage> _listenStage;
    std::vector<std::pair<std::string, native::ListenerId>> _stageListeners;
};
