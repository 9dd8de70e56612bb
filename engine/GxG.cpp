/*
 * Holds the game-wide state and the entry points that other code reaches through GxG: the screen
 * size, time and seed, the cameras, sound volume, the debugger windows, replays and tweens. init
 * wires everything to one GxGame and reset clears caches and per-run values. Calls that need the
 * game go through game(), which throws when there is none. State changes, resets and replays are
 * handed to the game object through its request methods.
 */
#include "engine/GxG.h"

#include <cstdint>
#include <cstdlib>

#include "engine/GxCamera.h"
#include "engine/GxGame.h"
#include "engine/GxPath.h"
#include "engine/GxRect.h"
#include "engine/GxSubState.h"
#include "engine/plugin/DebugPathDisplay.h"
#include "engine/plugin/TimerManager.h"
#include "engine/system/GxDebugger.h"
#include "engine/system/debug/Log.h"
#include "engine/system/debug/VCR.h"
#include "engine/system/debug/Watch.h"
#include "engine/system/input/GxInputs.h"
#include "engine/system/layer/Atlas.h"
#include "engine/system/layer/TileSheetData.h"
#include "engine/system/replay/GxReplay.h"
#include "engine/plugin/pxText/PxBitmapFont.h"
#include "engine/tweens/misc/MultiVarTween.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ClassInfo.h"
#include "runtime/Exception.h"
#include "runtime/Numbers.h"
#include "runtime/Random.h"
#include "runtime/Reflect.h"

namespace {
// Every call that needs the game object throws here when init has not been given one.
GxGame& game() {
    if (!GxG::_game) throw rt::Exception("GxG has no game object: create a GxGame first.");
    return *GxG::_game;
}

// Tells the overlay's replay toolbar, when there is one, that nothing is recorded or replayed any more.
void toolbarStopped(const GxGame& g) {
    if (g._debugger && g._debugger->vcr) g._debugger->vcr->stopped();
}
}  // namespace

RT_CLASS(GxG, void, "engine.GxG") {
    c.staticField("width", &GxG::width)
        .staticField("height", &GxG::height)
        .staticField("elapsed", &GxG::elapsed)
        .staticField("timeScale", &GxG::timeScale)
        .staticField("globalSeed", &GxG::globalSeed)
        .staticField("worldDivisions", &GxG::worldDivisions)
        .staticField("paused", &GxG::paused)
        .staticField("debug", &GxG::debug)
        .staticField("mobile", &GxG::mobile)
        .staticField("visualDebug", &GxG::visualDebug)
        .staticField("volume", &GxG::volume)
        .staticField("mute", &GxG::mute)
        .staticField("level", &GxG::level)
        .staticField("score", &GxG::score)
        .staticField("save", &GxG::save)
        .staticMethod("random", &GxG::random)
        .staticMethod("resetGame", &GxG::resetGame)
        .staticMethod("resetState", &GxG::resetState)
        .staticMethod("getLibraryName", &GxG::getLibraryName);
}

// Caches are cleared before the new game is stored. setVolume runs before volumeHandler is
// cleared, so a handler left from before still receives 0.5. The plugin list is emptied and then
// refilled with the two built-in plugins.
void GxG::init(GxGame* Game, int Width, int Height, double Zoom) {
    clearBitmapCache();
    _game = Game;
    width = std::abs(Width);
    height = std::abs(Height);
    mute = false;
    setVolume(0.5);
    sounds = std::make_shared<GxTypedGroup>();
    volumeHandler = nullptr;
    if (!flashGfxSprite) {
        flashGfxSprite = std::make_shared<native::Sprite>();
        flashGfx = flashGfxSprite->get_graphics();
    }
    GxCamera::defaultZoom = Zoom;
    _cameraRect = std::make_shared<native::Rectangle>(0, 0, 0, 0);
    cameras = std::make_shared<GxCameraList>();
    useBufferLocking = false;
    plugins.clear();
    addPlugin(std::make_shared<DebugPathDisplay>());
    addPlugin(std::make_shared<TimerManager>());
    mobile = false;
    levels.clear();
    scores.clear();
    visualDebug = false;
}

void GxG::reset() {
    PxBitmapFont::clearStorage();
    Atlas::clearAtlasCache();
    TileSheetData::clear();
    clearBitmapCache();
    resetInput();
    destroySounds(true);
    levels.clear();
    scores.clear();
    timeScale = 1;
    elapsed = 0;
    level = 0;
    score = 0;
    paused = false;
    globalSeed = rt::Random::next();
    // The world bounds extend 10 pixels beyond the screen on every side. Example: 320 by 240 gives
    // (-10, -10, 340, 260).
    worldBounds = std::make_shared<GxRect>(-10, -10, width + 20, height + 20);
    worldDivisions = 6;
    if (auto display = GxPath::get_manager()) display->clear();
}

void GxG::switchState(const std::shared_ptr<GxState>& State) {
    // A null state would leave the game object with no state to create: refused, nothing changes.
    if (!State) throw rt::Exception("GxG.switchState: cannot switch to a null state.");
    game().requestState(State);
}

void GxG::resetState() {
    GxGame& g = game();
    if (!g._state) throw rt::Exception("GxG.resetState: there is no running state to reset.");
    // The running state's class is looked up by its runtime name and a fresh instance is created
    // by reflection, so the state class must be registered and constructible without arguments.
    const rt::ClassInfo* cls = rt::Type::resolveClass(g._state->classInfo()->name());
    auto state = std::dynamic_pointer_cast<GxState>(rt::Type::createInstance(cls));
    g.requestState(state);
    if (std::dynamic_pointer_cast<GxSubState>(state))
        throw rt::Exception("You can't set GxSubState class instance as the state for you game");
}

void GxG::resetGame() { game().requestReset(); }

void GxG::resetInput() {
    GxInputs::resetInputs();
}

int GxG::get_framerate() {
    // Integer division: a step of 16 ms reports 62. A step of 0 reports 0.
    const int step = game()._step;
    return step ? 1000 / step : 0;
}

int GxG::set_framerate(int Framerate) {
    // A rate of 0 has no step length; rates above 1000 would give a step of 0 ms, which the loop could never use
    // up: the step is at least 1 ms.
    if (Framerate == 0) throw rt::Exception("GxG.framerate: the update rate must not be 0.");
    GxGame& g = game();
    // Negative rates use their magnitude. Example: 50 gives a 20 ms step, 0.02 s. The accumulation
    // limit is never allowed below one step.
    g._step = std::max(1, std::abs(rt::toInt(1000.0 / Framerate)));
    g._stepSeconds = g._step / 1000.0;
    if (g._maxAccumulation < g._step) g._maxAccumulation = g._step;
    return Framerate;
}

int GxG::get_flashFramerate() {
    auto stage = get_stage();
    return stage ? rt::toInt(stage->get_frameRate()) : 0;
}

int GxG::set_flashFramerate(int Framerate) {
    GxGame& g = game();
    g._flashFramerate = std::abs(Framerate);
    if (auto stage = g.get_stage()) stage->set_frameRate(g._flashFramerate);
    // The accumulation limit is about two display frames less 1 ms. Example: 40 fps gives 50 - 1 =
    // 49, and it is raised to the step when that is larger.
    g._maxAccumulation = rt::toInt(2000.0 / g._flashFramerate) - 1;
    if (g._maxAccumulation < g._step) g._maxAccumulation = g._step;
    return Framerate;
}

std::shared_ptr<GxState> GxG::get_state() { return _game ? _game->_state : nullptr; }

std::shared_ptr<native::Stage> GxG::get_stage() { return _game ? _game->get_stage() : nullptr; }

// Without a main camera the background is reported as BLACK.
int GxG::get_bgColor() { return camera ? camera->bgColor : BLACK; }

int GxG::set_bgColor(int Color) {
    if (cameras)
        for (const std::shared_ptr<GxCamera>& each : *cameras)
            if (each) each->bgColor = Color;
    return Color;
}

double GxG::random() {
    // The seed, scaled to an integer, is multiplied with 32-bit wraparound. The remainder keeps
    // the sign of the product, and a non-positive result is lifted by 1, so results lie in (0, 1]
    // and reach 1 only when the remainder is 0.
    const int n = rt::toInt(globalSeed * 2147483647.0);
    const int m = static_cast<int>(static_cast<std::uint32_t>(n) * 69621u);  // wrapping 32-bit product
    const int r = m % 2147483647;                                             // sign of m
    double seed = static_cast<double>(r) / 2147483647.0;
    if (seed <= 0) seed += 1;
    globalSeed = seed;
    return seed;
}

// Clamping to n - 1 covers a random value of exactly 1. Example: n 4 and 1.0 give 4, clamped to 3.
int GxG::randomIndex(int n) { return std::min(rt::toInt(random() * n), n - 1); }

std::string GxG::logText(const rt::Dynamic& Data) {
    if (Data.isNull()) return "ERROR: null object";
    if (auto items = Data.asArray()) {
        std::string text;
        // Array elements are joined with ", ". Example: [1, 2, 3] gives "1, 2, 3".
        for (std::size_t i = 0; i < items->size(); ++i) text += (i ? ", " : "") + (*items)[i].toString();
        return text;
    }
    return Data.toString();
}

void GxG::log(const rt::Dynamic& Data) {
    // Without a debugger or its log window the call does nothing, whereas the layout calls below
    // throw.
    if (!_game || !_game->_debugger) return;
    if (auto window = _game->_debugger->log) window->add(logText(Data));
}

void GxG::clearLog() {
    if (!_game || !_game->_debugger) return;
    if (auto window = _game->_debugger->log) window->clear();
}

void GxG::watch(const rt::ObjectPtr& AnyObject, const std::string& VariableName,
                const std::optional<std::string>& DisplayName) {
    if (!_game || !_game->_debugger) return;
    if (auto window = _game->_debugger->watch) window->add(AnyObject, VariableName, DisplayName);
}

void GxG::unwatch(const rt::ObjectPtr& AnyObject, const std::optional<std::string>& VariableName) {
    if (!_game || !_game->_debugger) return;
    if (auto window = _game->_debugger->watch) window->remove(AnyObject, VariableName);
}

void GxG::setDebuggerLayout(int Layout) {
    if (!_game || !_game->_debugger) throw rt::Exception("GxG.setDebuggerLayout: there is no debugger.");
    _game->_debugger->setLayout(Layout);
}

void GxG::resetDebuggerLayout() {
    if (!_game || !_game->_debugger) throw rt::Exception("GxG.resetDebuggerLayout: there is no debugger.");
    _game->_debugger->resetLayout();
}

std::string GxG::getLibraryName() { return LIBRARY_NAME + " v" + LIBRARY_MAJOR_VERSION + "." + LIBRARY_MINOR_VERSION; }

void GxG::recordReplay(bool StandardMode) {
    GxGame& g = game();
    // Standard mode resets the whole game; otherwise only the current state restarts. Either way,
    // recording is requested afterwards.
    if (StandardMode)
        g.requestReset();
    else
        resetState();
    g.requestRecording();
}

void GxG::loadReplay(const std::string& Data, const std::shared_ptr<GxState>& State,
                     const std::optional<std::vector<std::string>>& CancelKeys, double Timeout,
                     std::function<void()> Callback) {
    GxGame& g = game();
    // The state or reset request is made only after the data loads.
    if (!g._replay->load(Data)) return;  // refused (and logged): nothing changes
    if (State)
        g.requestState(State);
    else
        g.requestReset();
    // The timeout is in seconds and is passed on in milliseconds. Example: 2.5 becomes 2500.
    g.requestReplay(CancelKeys, rt::toInt(Timeout * 1000), std::move(Callback));
}

void GxG::reloadReplay(bool StandardMode) {
    GxGame& g = game();
    if (StandardMode)
        g.requestReset();
    else
        resetState();
    // The replay runs again only when there are recorded frames.
    if (g._replay->frameCount > 0) g.requestReplayAgain();
}

std::optional<std::string> GxG::stopRecording() {
    GxGame& g = game();
    g._recording = false;
    toolbarStopped(g);
    // Recording stops and the toolbar is told before the recorded data is saved and returned.
    return g._replay->save();
}

void GxG::stopReplay() {
    GxGame& g = game();
    g._replaying = false;
    toolbarStopped(g);
    // The inputs are reset once the replay stops.
    resetInput();
}

double GxG::setVolume(double Volume) {
    // The stored volume is clamped, and a muted game reports 0 to the handler. The argument is
    // returned as given, so 1.5 stores 1 but returns 1.5.
    volume = std::clamp(Volume, 0.0, 1.0);
    if (volumeHandler) volumeHandler(mute ? 0 : volume);
    return Volume;
}

std::shared_ptr<MultiVarTween> GxG::tween(const rt::Dynamic& Object, const rt::Dynamic& Values, double Duration,
                                          const rt::Dynamic& Options) {
    int type = GxTween::ONESHOT;
    rt::Dynamic complete, ease, owner;
    if (!Options.isNull()) {
        // Each option is read only when its field exists. Missing fields keep ONESHOT and empty
        // callbacks.
        if (rt::Reflect::hasField(Options, "type")) type = rt::Reflect::field(Options, "type").asInt();
        if (rt::Reflect::hasField(Options, "complete")) complete = rt::Reflect::field(Options, "complete");
        if (rt::Reflect::hasField(Options, "ease")) ease = rt::Reflect::field(Options, "ease");
        if (rt::Reflect::hasField(Options, "tweener")) owner = rt::Reflect::field(Options, "tweener");
    }
    return tween(Object, Values, Duration, type, rt::fromDynamic<GxTween::Complete>(complete),
                 rt::fromDynamic<GxTween::Easing>(ease), owner.as<GxBasic>());
}

std::shared_ptr<MultiVarTween> GxG::tween(const rt::Dynamic& Object, const rt::Dynamic& Values, double Duration,
                                          int Type, std::function<void()> Complete,
                                          std::function<double(double)> Ease, const GxBasicPtr& Tweener) {
    // The tween belongs to the given tweener, else to the tweened object when it is a GxBasic,
    // else to the global tweener.
    GxBasicPtr owner = Tweener ? Tweener : Object.as<GxBasic>();
    if (!owner) owner = tweener;
    auto t = std::make_shared<MultiVarTween>(std::move(Complete), Type);
    t->tween(Object, Values, Duration, std::move(Ease));
    owner->addTween(t, true);
    return t;
}
