/*
 * Runs the engine's frame loop from the platform's ENTER_FRAME event: each frame adds the platform
 * milliseconds since the last one to a capped accumulator, runs one fixed step per whole _step it
 * holds, then draws once. A step first carries out the facade's requests (reset, recording or
 * replay start, state switch), reads the devices unless a replay plays, then updates sounds,
 * plug-ins, the state, tweens and cameras. Setup that needs a stage waits for ADDED_TO_STAGE,
 * where create adds the input container, overlay, sound tray, focus screen and listeners, and runs
 * the first reset and switch. Losing focus stops stepping and drawing until focus returns.
 */
#include "engine/GxGame.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "engine/Assets.h"
#include "engine/GxAssets.h"
#include "engine/GxCamera.h"
#include "engine/GxG.h"
#include "engine/GxSubState.h"
#include "engine/GxTimer.h"
#include "engine/plugin/TimerManager.h"
#include "engine/system/GxDebugger.h"
#include "engine/system/debug/Perf.h"
#include "engine/system/debug/VCR.h"
#include "engine/system/debug/Watch.h"

#include "engine/system/input/GxInputs.h"
#include "engine/system/input/GxMouse.h"
#include "engine/system/layer/Atlas.h"
#include "engine/system/layer/TileSheetData.h"
#include "engine/system/replay/GxReplay.h"
#include "engine/SoundTraySettings.h"
#include "engine/plugin/brontavelix/GxMouseControl.h"
#include "engine/plugin/pxText/PxBitmapFont.h"
#include "platform/Lib.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/system/TimerClock.h"
#include "platform/text/Font.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextFormatAlign.h"
#include "runtime/Exception.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

RT_CLASS(GxGame, native::Sprite, "engine.GxGame") {
    // Registers these fields and methods with the runtime's reflection by name; a renamed or
    // retyped member must be changed here too.
    c.field("_replayTimer", &GxGame::_replayTimer)
        .field("_recording", &GxGame::_recording)
        .field("_replaying", &GxGame::_replaying)
        .field("_debuggerUp", &GxGame::_debuggerUp)
        .field("_requestedReset", &GxGame::_requestedReset)
        .field("_recordingRequested", &GxGame::_recordingRequested)
        .field("_replayRequested", &GxGame::_replayRequested)
        .field("_requestedState", &GxGame::_requestedState)
        .field("_maxAccumulation", &GxGame::_maxAccumulation)
        .field("_flashFramerate", &GxGame::_flashFramerate)
        .field("_stepSeconds", &GxGame::_stepSeconds)
        .field("_step", &GxGame::_step)
        .field("_elapsedMS", &GxGame::_elapsedMS)
        .field("_lostFocus", &GxGame::_lostFocus)
        .field("_accumulator", &GxGame::_accumulator)
        .field("_total", &GxGame::_total)
        .field("_state", &GxGame::_state)
        .field("useSoundHotKeys", &GxGame::useSoundHotKeys)
        .staticField("_mark", &GxGame::_mark)
        .method("step", &GxGame::step)
        .method("update", &GxGame::update)
        .method("draw", &GxGame::draw)
        .method("switchState", &GxGame::switchState)
        .method("resetGame", &GxGame::resetGame)
        .method("showSoundTray", &GxGame::showSoundTray);
}

namespace {
constexpr const char* SUBSTATE_AS_STATE = "You can't set GxSubState class instance as the state for you game";
constexpr int FOCUS_LOST_FRAMERATE = 10;
}  // namespace

GxGame::GxGame(int GameSizeX, int GameSizeY, const rt::ClassInfo* InitialState, double Zoom, int GameFramerate,
               int FlashFramerate) {
    _lostFocus = false;
    _focus = std::make_shared<native::Sprite>();
    _focus->visible = false;
    _soundTray = std::make_shared<native::Sprite>();
    _inputContainer = std::make_shared<native::Sprite>();

    GxG::init(this, GameSizeX, GameSizeY, Zoom);
    // GxG::_game already points here after init, which is why the catch below clears it before
    // rethrowing.
    try {
        GxG::set_framerate(GameFramerate);
        GxG::set_flashFramerate(FlashFramerate);
    } catch (...) {
        GxG::_game = nullptr;  // no destructor runs for a game object that was never made
        throw;
    }

    // Starting one step full, the first frame steps as soon as any time has passed: with _step 16
    // and 5 ms elapsed, 21 > 16 gives one step.
    _accumulator = _step;
    _total = 0;
    _mark = 0;
    _state = nullptr;
    useSoundHotKeys = true;
    GxG::debug = true;
    _debuggerUp = false;

    _replay = std::make_shared<GxReplay>();
    _recording = _replaying = _recordingRequested = _replayRequested = false;
    _iState = InitialState;
    _requestedState = nullptr;
    _requestedReset = true;

    // Stage setup waits for create; the listener id is kept so create removes it and runs only
    // once.
    _addedToStageListener =
        addEventListener(native::Event::ADDED_TO_STAGE, [this](const native::EventPtr& e) { create(e); });
}

GxGame::~GxGame() {
    // The stage listeners capture this, so they are removed here; a stage already gone is skipped
    // through the weak pointer.
    if (auto stage = _listenStage.lock())
        for (const auto& [type, id] : _stageListeners) stage->removeEventListener(type, id);
    // The overlay lives on the stage, which may outlive the game object.
    if (_debugger) {
        if (auto parent = _debugger->get_parent()) parent->removeChild(_debugger);
        _debugger->destroy();
    }
    if (GxG::_game == this) GxG::_game = nullptr;
}

void GxGame::listenOnStage(const char* type, native::EventListener listener) {
    auto stage = get_stage();
    _listenStage = stage;
    _stageListeners.emplace_back(type, stage->addEventListener(type, std::move(listener)));
}

GxStatePtr GxGame::makeInitialState() const {
    auto state = std::dynamic_pointer_cast<GxState>(rt::Type::createInstance(_iState));
    // The sub-state check comes first because a GxSubState also casts to GxState.
    if (std::dynamic_pointer_cast<GxSubState>(state)) throw rt::Exception(SUBSTATE_AS_STATE);
    if (!state) throw rt::Exception("The initial state's class does not make a GxState.");
    return state;
}

void GxGame::create(const native::EventPtr& /*event*/) {
    auto stage = get_stage();
    if (!stage) return;
    removeEventListener(native::Event::ADDED_TO_STAGE, _addedToStageListener);
    // The first frame's elapsed time counts from here rather than from zero.
    _total = native::TimerClock::platformNow();

    stage->scaleMode = native::StageScaleMode::NO_SCALE;
    stage->align = native::StageAlign::TOP_LEFT;
    stage->set_frameRate(_flashFramerate);

    // Added before the first switchState, so addCamera can place camera sprites under it.
    addChild(_inputContainer);
    GxInputs::init();

    // On mobile there is no overlay, sound tray, focus screen, or focus and exit listener.
    if (!GxG::mobile) {
        if (GxG::debug) {
            _debugger = GxDebugger::make(GxG::width * defaultZoom(), GxG::height * defaultZoom());
            stage->addChild(_debugger);
        }
        createSoundTray();
        listenOnStage(native::Event::DEACTIVATE, [this](const native::EventPtr& e) { onFocusLost(e); });
        listenOnStage(native::Event::ACTIVATE, [this](const native::EventPtr& e) { onFocus(e); });
        listenOnStage(native::Event::EXITING, [this](const native::EventPtr& e) { onExiting(e); });
        createFocusScreen();
    }

    // resetGame sets _requestedState and switchState makes it _state, so the first step finds
    // nothing to switch.
    if (_requestedReset) {
        resetGame();
        switchState();
        _requestedReset = false;
    }
    listenOnStage(native::Event::ENTER_FRAME, [this](const native::EventPtr& e) { onEnterFrame(e); });
}

void GxGame::onEnterFrame(const native::EventPtr& /*event*/) {
    _mark = native::Lib::getTimer();
    // Frames are timed by the platform's clock: the timer clock stands still between steps while a replay runs.
    const int now = native::TimerClock::platformNow();
    _elapsedMS = now - _total;
    _total = now;

    // The tray keeps sliding while unfocused; stepping and drawing do not.
    if (_updateSoundTray) updateSoundTray(_elapsedMS);
    if (_lostFocus) return;

    if (auto vcr = toolbar(); vcr && vcr->paused) {
        // Held by the toolbar: only its step button steps the game, and time does not pile up meanwhile.
        if (vcr->stepRequested) {
            vcr->stepRequested = false;
            step();
        }
    } else {
        _accumulator += _elapsedMS;
        // The cap bounds catch-up after a stall: with cap 100 and _step 16, a long gap runs six
        // steps and leaves 4 ms. Because the test is strict, an accumulator of exactly 16 waits
        // for the next frame.
        if (_accumulator > _maxAccumulation) _accumulator = _maxAccumulation;
        while (_accumulator > _step) {
            step();
            _accumulator -= _step;
        }
    }

    GxBasic::_VISIBLECOUNT = 0;
    draw();
    if (_debuggerUp && _debugger) {
        if (auto perf = _debugger->perf) {
            perf->flash(_elapsedMS);
            perf->visibleObjects(GxBasic::_VISIBLECOUNT);
            perf->update();
        }
        if (auto watch = _debugger->watch) watch->update();
    }
}

void GxGame::step() {
    // Requests run in this order; when recording and replay are both asked for, recording starts
    // and the replay request waits for a later step.
    if (_requestedReset) {
        resetGame();
        _requestedReset = false;
    }

    if (_recordingRequested) {
        _recordingRequested = false;
        // Recording stores the global seed and restarts the timer clock at 0, which playback
        // repeats below by restoring the seed.
        _replay->create(GxG::globalSeed);
        native::TimerClock::drive(0);
        _recording = true;
        if (auto vcr = toolbar()) vcr->recording();
        GxG::log("GX: starting new gx gameplay record.");
    } else if (_replayRequested) {
        _replayRequested = false;
        _keepReplayLimits = false;
        _replay->rewind();
        GxG::globalSeed = _replay->seed;
        native::TimerClock::drive(0);
        if (auto vcr = toolbar()) vcr->playing();
        _replaying = true;
    }

    if (_state != _requestedState) switchState();

    GxBasic::_ACTIVECOUNT = 0;

    if (_replaying) {
        _replay->playNextFrame();
        // The timer counts milliseconds down by _step: 1000 ms with _step 16 fires on the 63rd
        // step (8 left after 62). If a callback was given, it runs instead of stopReplay and is
        // taken out so it runs once.
        if (_replayTimer > 0) {
            _replayTimer -= _step;
            if (_replayTimer <= 0) {
                if (_replayCallback) {
                    std::exchange(_replayCallback, nullptr)();
                } else {
                    GxG::stopReplay();
                }
            }
        }
        // _replaying is checked again because the timer branch may have stopped it; at the
        // replay's end the callback runs after stopReplay if it is still set.
        if (_replaying && _replay->finished) {
            GxG::stopReplay();
            if (_replayCallback) std::exchange(_replayCallback, nullptr)();
        }
        if (auto vcr = toolbar()) vcr->updateRuntime(_step);
    } else {
        GxInputs::updateInputs();
    }

    if (_recording) {
        _replay->recordFrame();
        if (auto vcr = toolbar()) vcr->updateRuntime(_step);
    }

    update();
    // Cleared after update, so each wheel movement is seen by one step only.
    if (GxG::mouse) GxG::mouse->wheel = 0;
    if (auto perf = upPerf()) perf->activeObjects(GxBasic::_ACTIVECOUNT);
    moveReplayClock();
}

void GxGame::moveReplayClock() {
    if (_recording || _replaying)
        native::TimerClock::advance(_step);
    else
        native::TimerClock::release();
}

void GxGame::update() {
    // Timed on the platform clock, since the timer clock stands still between replay steps.
    const int started = native::TimerClock::platformNow();
    if (_debuggerUp) _mark = native::Lib::getTimer();
    // Seconds per step scaled by timeScale: _stepSeconds 1/60 with timeScale 0.5 gives about
    // 0.0083.
    GxG::elapsed = GxG::timeScale * _stepSeconds;
    GxG::updateSounds();

    const std::vector<GxBasicPtr> plugins = GxG::plugins;
    for (const GxBasicPtr& plugin : plugins)
        if (plugin && plugin->exists && plugin->active) plugin->update();

    if (_state) _state->tryUpdate();

    const GxBasicPtr& tweener = GxG::tweener;
    if (tweener->active && tweener->get_hasTween()) tweener->updateTweens();

    // Cameras update after the state and tweens have moved things this step.
    GxG::updateCameras();
    if (auto perf = upPerf()) perf->gxUpdate(native::TimerClock::platformNow() - started);
}

void GxGame::draw() {
    const int started = native::TimerClock::platformNow();
    if (_debuggerUp) _mark = native::Lib::getTimer();
    TileSheetData::_DRAWCALLS = 0;
    // Draw order: lock clears and fills the cameras, the state draws, render, plug-ins draw, then
    // unlock adds camera effects over all of it.
    GxG::lockCameras();

    if (_state) _state->draw();

    GxG::renderCameras();
    if (auto perf = upPerf()) perf->drawCalls(TileSheetData::_DRAWCALLS);

    const std::vector<GxBasicPtr> plugins = GxG::plugins;
    for (const GxBasicPtr& plugin : plugins)
        if (plugin && plugin->exists && plugin->visible) plugin->draw();

    GxG::unlockCameras();
    if (auto perf = upPerf()) perf->gxDraw(native::TimerClock::platformNow() - started);
}

void GxGame::switchState() {
    // Caches, cameras, input, sounds, watch entries and timers are cleared before the old state
    // goes, so the new state starts with none of the old state's leftovers. With no requested
    // state, _state becomes null.
    PxBitmapFont::clearStorage();
    Atlas::clearAtlasCache();
    TileSheetData::clear();
    GxG::clearBitmapCache();
    GxG::resetCameras();
    GxG::resetInput();
    GxG::destroySounds();
    if (_debugger && _debugger->watch) _debugger->watch->removeAll();
    if (auto manager = GxTimer::get_manager()) manager->clear();
    GxMouseControl::onStateSwitch();

    if (_state) _state->destroy();
    _state = _requestedState;
    if (_state) _state->create();
}

void GxGame::resetGame() {
    // Only requests the initial state; the switch follows in the same step or in create.
    _requestedState = makeInitialState();
    // Limits set by requestReplay outlive this reset; any other reset clears them.
    if (!_keepReplayLimits) {
        _replayTimer = 0;
        _replayCancelKeys = std::nullopt;
    }
    GxG::reset();
}

void GxGame::onFocusLost(const native::EventPtr& /*event*/) {
    _focus->visible = true;
    _lostFocus = true;
    if (auto stage = get_stage()) stage->set_frameRate(FOCUS_LOST_FRAMERATE);
    GxG::pauseSounds();
    GxInputs::onFocusLost();
    if (_state) _state->onFocusLost();
}

void GxGame::onExiting(const native::EventPtr& /*event*/) {
    // The tray writes the setting once it has slid out of view; a program quitting before then would lose it.
    if (!_updateSoundTray) return;
    _updateSoundTray = false;
    SoundTraySettings::write();
}

void GxGame::onFocus(const native::EventPtr& /*event*/) {
    _focus->visible = false;
    _lostFocus = false;
    if (auto stage = get_stage()) stage->set_frameRate(_flashFramerate);
    GxG::resumeSounds();
    GxInputs::onFocus();
    if (_state) _state->onFocus();
}

void GxGame::createFocusScreen() {
    // Screen pixels are game size times the default zoom, e.g. 320x240 at zoom 2 gives 640x480.
    const int w = rt::toInt(GxG::width * defaultZoom());
    const int h = rt::toInt(GxG::height * defaultZoom());
    auto gfx = _focus->get_graphics();

    gfx->beginFill(0x000000, 0.5);
    gfx->moveTo(0, 0);
    gfx->lineTo(w, 0);
    gfx->lineTo(w, h);
    gfx->lineTo(0, h);
    gfx->lineTo(0, 0);
    gfx->endFill();

    const int hw = rt::toInt(w / 2.0);
    const int hh = rt::toInt(h / 2.0);
    // A play triangle centred on the screen, with s a third of the smaller half: 640x480 gives hw
    // 320, hh 240, s 80 and corners (240,160), (400,240), (240,320).
    const int s = rt::toInt(std::min(hw, hh) / 3.0);
    gfx->beginFill(0xFFFFFF, 0.65);
    gfx->moveTo(hw - s, hh - s);
    gfx->lineTo(hw + s, hh);
    gfx->lineTo(hw - s, hh + s);
    gfx->lineTo(hw - s, hh - s);
    gfx->endFill();

    auto logo = std::make_shared<native::Sprite>();
    GxAssets::drawLogo(logo->get_graphics());
    // At s 80 the scale would be 0.08, so the floor of 0.2 is used.
    const double scale = std::max(s / 1000.0, 0.2);
    logo->scaleX = logo->scaleY = scale;
    logo->x = logo->y = 5;
    logo->alpha = 0.35;
    _focus->addChild(logo);
    addChild(_focus);
}

void GxGame::createSoundTray() {
    _soundTray->visible = false;
    _soundTray->scaleX = _soundTray->scaleY = 2;

    const int width = 80, height = 30;
    auto background = std::make_shared<native::Bitmap>(
        std::make_shared<native::BitmapData>(width, height, true, static_cast<int>(0x7F000000u)));
    _soundTray->addChild(background);
    // The tray is 80 px wide scaled by 2, so it is centred: game width 320 at zoom 1 gives x = 160
    // - 80 = 80.
    _soundTray->x = GxG::width / 2.0 * defaultZoom() - (width / 2.0) * _soundTray->scaleX;

    auto label = std::make_shared<native::TextField>();
    label->set_width(width);
    label->set_height(height);
    label->multiline = true;
    label->set_wordWrap(true);
    label->selectable = false;
    std::optional<std::string> fontName;
    if (auto font = Assets::getFont(GxAssets::defaultFont)) fontName = font->fontName;
    auto format = std::make_shared<native::TextFormat>(fontName, 8, 0xFFFFFF);
    format->align = native::TextFormatAlign::CENTER;
    label->set_defaultTextFormat(format);
    label->set_text("VOLUME");
    label->y = 16;
    _soundTray->addChild(label);

    _soundTrayBars.clear();
    // Ten bars 4 px wide at x 10 + 6i; bar i is i+1 px tall with its top at 14 - i, so all bottoms
    // line up at y 15.
    for (int i = 0; i < 10; ++i) {
        auto bar = std::make_shared<native::Bitmap>(
            std::make_shared<native::BitmapData>(4, i + 1, false, static_cast<int>(0xFFFFFFFFu)));
        bar->x = 10 + 6 * i;
        bar->y = 14 - i;
        _soundTray->addChild(bar);
        _soundTrayBars.push_back(bar);
    }

    // Hidden just above the top edge; showSoundTray drops it to 0 and updateSoundTray slides it
    // back.
    _soundTray->y = -_soundTray->get_height();
    _soundTray->visible = false;
    addChild(_soundTray);

    SoundTraySettings::read();
}

double GxGame::defaultZoom() { return GxCamera::defaultZoom; }

std::shared_ptr<VCR> GxGame::toolbar() const { return _debugger ? _debugger->vcr : nullptr; }

bool GxGame::debuggerWatchEditing() const { return _debugger && _debugger->watch && _debugger->watch->editing; }

void GxGame::submitDebuggerWatchEdit() {
    if (_debugger && _debugger->watch) _debugger->watch->submit();
}

bool GxGame::debuggerHasMouse() const { return _debugger && _debugger->hasMouse; }

bool GxGame::toggleDebugger() {
    if (!_debugger) return false;
    _debugger->visible = !_debugger->visible;
    _debuggerUp = _debugger->visible;
    return true;
}

std::shared_ptr<Perf> GxGame::upPerf() const { return _debuggerUp && _debugger ? _debugger->perf : nullptr; }

int GxGame::litBars() { return GxG::mute ? 0 : rt::toInt(std::floor(GxG::volume * 10 + 0.5)); }

// Each call restarts the one-second hold; bars below the lit count show at full alpha, the rest at
// half.
void GxGame::showSoundTray(bool Silent) {
    if (!Silent) GxG::play(GxAssets::sndBeep);
    _soundTrayTimer = 1;
    _soundTray->y = 0;
    _soundTray->visible = true;
    _updateSoundTray = true;
    const int lit = litBars();
    for (int i = 0; i < static_cast<int>(_soundTrayBars.size()); ++i) _soundTrayBars[i]->alpha = i < lit ? 1 : 0.5;
}

void GxGame::updateSoundTray(double MS) {
    // MS is milliseconds: the hold counts down in seconds, then the tray rises twice the game
    // height per second, e.g. 15.84 px for 33 ms at height 240.
    if (_soundTrayTimer > 0) {
        _soundTrayTimer -= MS / 1000;
        return;
    }
    const double hidden = -_soundTray->get_height();
    if (_soundTray->y <= hidden) return;
    _soundTray->y -= MS / 1000 * GxG::height * 2;
    if (_soundTray->y <= hidden) {
        _soundTray->visible = false;
        _updateSoundTray = false;
        SoundTraySettings::write();
    }
}

void GxGame::requestReplay(const std::optional<std::vector<std::string>>& CancelKeys, int TimerMS,
                           std::function<void()> Callback) {
    // The replay starts on the next step; a reset requested along with it runs first in that step
    // and, with _keepReplayLimits set, leaves TimerMS and CancelKeys in place.
    _replayCancelKeys = CancelKeys;
    _replayTimer = TimerMS;
    _replayCallback = std::move(Callback);
    _replayRequested = true;
    _keepReplayLimits = true;
}
