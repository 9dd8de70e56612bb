/*
 * Builds the replay toolbar as a row of image bitmaps inside one sprite, and turns stage pointer
 * events into button actions by hit-testing positions rather than by giving each button its own
 * listener. make constructs it and then attach adds the children and sets the first alphas. init
 * waits each frame until the toolbar is on a stage, then hooks the stage's move, down and up
 * events through weak pointers. On each pointer event checkOver sets the over flags, onMouseDown
 * copies them into the pressing flags, onMouseUp fires a button only when both agree, and
 * updateGUI then restyles. Which image of the record and pause slots is visible decides what a
 * click on that slot does.
 */
#include "engine/system/debug/VCR.h"

#include "engine/GxAssets.h"
#include "engine/GxG.h"
#include "engine/GxU.h"
#include "engine/system/GxDebugger.h"
#include "engine/system/input/GxMouse.h"
#include "platform/display/Stage.h"
#include "platform/text/TextFormatAlign.h"
#include "platform/ui/Mouse.h"
#include "runtime/ClassInfo.h"

// Registers these members by name with the runtime's reflection, so they can be read and called by
// name.
RT_CLASS(VCR, native::Sprite, "engine.system.debug.VCR") {
    c.field("paused", &VCR::paused)
        .field("stepRequested", &VCR::stepRequested)
        .field("_runtime", &VCR::_runtime)
        .method("onStep", &VCR::onStep)
        .method("onPlay", &VCR::onPlay)
        .method("onPause", &VCR::onPause)
        .method("onStop", &VCR::onStop)
        .method("stopRecording", &VCR::stopRecording)
        .method("updateRuntime", &VCR::updateRuntime);
}

namespace {
// Horizontal gap between neighbouring buttons.
constexpr double SPACING = 7;
constexpr double BAR_HEIGHT = 15;  // the overlay's title bar
// Alpha of the other buttons while a recording runs; IDLE is the alpha of a button not under the
// pointer.
constexpr double DIMMED = 0.35;
constexpr double IDLE = 0.8;

native::BitmapPtr button(const std::string& id) {
    return std::make_shared<native::Bitmap>(GxAssets::getBitmapData(id));
}

double rightEdge(const native::Bitmap& b) { return b.x + b.get_width(); }

// Tests the x coordinate only, because checkOver has already limited y to the bar's height; both
// edges count as inside.
bool within(const native::Bitmap& b, double x) { return x >= b.x && x <= rightEdge(b); }

// Assigns only when the value differs, so an unchanged alpha is never written again.
void setAlpha(native::Bitmap& b, double alpha) {
    if (b.alpha != alpha) b.alpha = alpha;
}

// True only when a mouse object exists and asks for the system cursor; then play and pause leave
// the cursor alone.
bool keepsSystemCursor() { return GxG::mouse && GxG::mouse->useSystemCursor; }
}  // namespace

// Lays the buttons out left to right with SPACING between them; each alternate image shares its
// slot's x and starts hidden (the recording and replaying images over idle record, play over
// pause). Children are added later, in attach.
VCR::VCR() {
    _open = button(GxAssets::imgOpen);
    _recordOff = button(GxAssets::imgRecordOff);
    // Each slot starts at the previous image's right edge plus 7: an open image 20 wide puts the
    // record slot at x 27.
    _recordOff->x = rightEdge(*_open) + SPACING;
    _recordOn = button(GxAssets::imgRecordOn);
    _recordOn->x = _recordOff->x;
    _recordOn->visible = false;
    _stop = button(GxAssets::imgStop);
    _stop->x = _recordOff->x;
    _stop->visible = false;
    _gx = button(GxAssets::imgGx);
    // The logo is placed after the idle record image, so the record slot's width comes from that
    // image alone.
    _gx->x = rightEdge(*_recordOff) + SPACING;
    _restart = button(GxAssets::imgRestart);
    _restart->x = rightEdge(*_gx) + SPACING;
    _pause = button(GxAssets::imgPause);
    _pause->x = rightEdge(*_restart) + SPACING;
    _play = button(GxAssets::imgPlay);
    _play->x = _pause->x;
    _play->visible = false;
    _step = button(GxAssets::imgStep);
    _step->x = rightEdge(*_pause) + SPACING;

    _runtimeDisplay = std::make_shared<native::TextField>();
    // Raised 2 pixels against the button row and kept single-line and unselectable; it stays
    // hidden until the first updateRuntime.
    _runtimeDisplay->y = -2;
    _runtimeDisplay->set_height(16);
    _runtimeDisplay->multiline = false;
    _runtimeDisplay->set_wordWrap(false);
    _runtimeDisplay->selectable = false;
    auto format = GxDebugger::textFormat();
    format->align = native::TextFormatAlign::CENTER;
    _runtimeDisplay->set_defaultTextFormat(format);
    _runtimeDisplay->visible = false;

    _runtime = 0;
    stepRequested = false;

    // Held by the toolbar itself, so capturing `this` cannot outlive it.
    _initListener = addEventListener(native::Event::ENTER_FRAME, [this](const native::EventPtr& e) { init(e); });
}

// The constructor cannot add children, so attach runs here once the shared pointer owns the
// toolbar.
std::shared_ptr<VCR> VCR::make() {
    auto vcr = std::make_shared<VCR>();
    vcr->attach();
    return vcr;
}

void VCR::attach() {
    for (const native::BitmapPtr& b : {_open, _recordOff, _recordOn, _stop, _gx, _restart, _pause, _play, _step})
        addChild(b);
    // The time display sits right of the buttons, as wide as their row.
    const double row = get_width();
    // The width is read before the text field joins, so it measures the buttons alone: a row 150
    // wide puts the field at x 150 and makes it 150 wide.
    _runtimeDisplay->x = row;
    _runtimeDisplay->set_width(row);
    addChild(_runtimeDisplay);
    // Sets the first over flags and alphas before any pointer event arrives; off a stage checkOver
    // leaves every over flag false, so each button starts at IDLE.
    unpress();
    checkOver();
    updateGUI();
}

// Runs on every frame until the toolbar has a stage, then unhooks itself and clears the id so
// destroy does not remove it again.
void VCR::init(const native::EventPtr& /*event*/) {
    auto stage = get_stage();
    if (!stage) return;
    removeEventListener(native::Event::ENTER_FRAME, _initListener);
    _initListener = 0;
    // The stage handlers hold only a weak pointer, so the stage does not keep the toolbar alive
    // and events after it is gone do nothing; shared_from_this needs the shared ownership that
    // make provides.
    std::weak_ptr<VCR> weak = std::static_pointer_cast<VCR>(shared_from_this());
    // Wraps a member handler in a closure that locks the weak pointer on each event.
    auto call = [weak](void (VCR::*handler)(const native::MouseEventPtr&)) {
        return [weak, handler](const native::MouseEventPtr& e) {
            if (auto self = weak.lock()) ((*self).*handler)(e);
        };
    };
    _stageHook.listen(stage, call(&VCR::onMouseMove), call(&VCR::onMouseDown), call(&VCR::onMouseUp));
}

bool VCR::checkOver() {
    // All over flags are cleared first, so every early return leaves none set.
    _overOpen = _overRecord = _overRestart = _overPause = _overStep = false;
    if (!_open || !get_stage()) return false;  // destroyed, or no pointer to test
    const double mx = get_mouseX();
    const double my = get_mouseY();
    if (mx < 0 || mx > get_width() || my < 0 || my > BAR_HEIGHT) return false;

    // The idle image's span stands for all three record images, since they share its x.
    _overRecord = within(*_recordOff, mx);
    // While recording only the record button responds.
    if (_recordOn->visible || _overRecord) return true;

    // At most one flag is set. The logo has no flag, so a pointer over it returns true with
    // nothing over.
    if (within(*_open, mx))
        _overOpen = true;
    else if (within(*_restart, mx))
        _overRestart = true;
    else if (within(*_pause, mx))
        _overPause = true;
    else if (within(*_step, mx))
        _overStep = true;
    return true;
}

void VCR::unpress() {
    _pressingOpen = _pressingRecord = _pressingRestart = _pressingPause = _pressingStep = false;
}

void VCR::updateGUI() {
    if (!_open) return;
    // While recording, the recording image is fully opaque and open, restart, pause and step are
    // dimmed; play, stop, idle record and the logo keep whatever alpha they had.
    if (_recordOn->visible) {
        for (native::Bitmap* b : {_open.get(), _restart.get(), _pause.get(), _step.get()}) setAlpha(*b, DIMMED);
        setAlpha(*_recordOn, 1);
        return;
    }
    auto lit = [](bool over) { return over ? 1.0 : IDLE; };
    setAlpha(*_open, lit(_overOpen));
    // The three record images share the record flag, as pause and play share theirs, so a hidden
    // image already has the right alpha when it is swapped in.
    for (native::Bitmap* b : {_recordOff.get(), _recordOn.get(), _stop.get()}) setAlpha(*b, lit(_overRecord));
    setAlpha(*_restart, lit(_overRestart));
    for (native::Bitmap* b : {_pause.get(), _play.get()}) setAlpha(*b, lit(_overPause));
    setAlpha(*_step, lit(_overStep));
}

// A press only records which button was under the pointer; nothing acts until the release.
void VCR::onMouseDown(const native::MouseEventPtr& /*event*/) {
    if (!_open || !GxDebugger::isShown(*this)) return;
    unpress();
    _pressingOpen = _overOpen;
    _pressingRecord = _overRecord;
    _pressingRestart = _overRestart;
    _pressingPause = _overPause;
    _pressingStep = _overStep;
}

void VCR::onMouseUp(const native::MouseEventPtr& event) {
    if (!_open) return;
    // A press made before the overlay was hidden must not act on a release after it is shown again.
    if (!GxDebugger::isShown(*this)) {
        unpress();
        return;
    }
    // Alt held makes the record and restart actions non-standard; the other buttons ignore it.
    const bool standardMode = !event->altKey;
    // A button acts only if it was under the pointer at both press and release, so dragging from
    // one button to another does nothing.
    if (_overOpen && _pressingOpen) {
        onOpen();
    } else if (_overRecord && _pressingRecord) {
        // The visible record image selects the action: stop the replay, end the recording, or
        // start one.
        if (_stop->visible)
            onStop();
        else if (_recordOn->visible)
            stopRecording();
        else
            onRecord(standardMode);
    } else if (_overRestart && _pressingRestart) {
        onRestart(standardMode);
    } else if (_overPause && _pressingPause) {
        // Play visible means paused, so the click resumes; otherwise it pauses.
        if (_play->visible)
            onPlay();
        else
            onPause();
    } else if (_overStep && _pressingStep) {
        onStep();
    }
    // Clears the press and re-tests the pointer, since the action may have swapped which images
    // are shown.
    unpress();
    checkOver();
    updateGUI();
}

void VCR::onMouseMove(const native::MouseEventPtr& /*event*/) {
    if (!_open || !GxDebugger::isShown(*this)) return;
    // Leaving the toolbar cancels the press, so moving back and releasing over the same button
    // still does nothing.
    if (!checkOver()) unpress();
    updateGUI();
}

void VCR::onRecord(bool StandardMode) {
    if (_play && _play->visible) onPlay();
    GxG::recordReplay(StandardMode);
}

void VCR::stopRecording() { GxG::stopRecording(); }

void VCR::onRestart(bool StandardMode) { GxG::reloadReplay(StandardMode); }

void VCR::onStop() { GxG::stopReplay(); }

// Hides the cursor while the game runs, and onPause shows it again, unless the system cursor is
// kept.
void VCR::onPlay() {
    if (!keepsSystemCursor()) native::Mouse::hide();
    paused = false;
    if (_play) _play->visible = false;
    if (_pause) _pause->visible = true;
}

void VCR::onPause() {
    if (!keepsSystemCursor()) native::Mouse::show();
    paused = true;
    if (_pause) _pause->visible = false;
    if (_play) _play->visible = true;
}

void VCR::onStep() {
    // Pausing first keeps the loop stopped; stepRequested is only set here, and nothing in this
    // class clears it.
    if (!paused) onPause();
    stepRequested = true;
}

void VCR::showRecordButton(const native::BitmapPtr& Shown) {
    if (!_open) return;
    // Exactly one of the three images ends up visible, chosen by pointer identity; then the alphas
    // are refreshed.
    for (const native::BitmapPtr& b : {_recordOff, _recordOn, _stop}) b->visible = b == Shown;
    updateGUI();
}

void VCR::recording() { showRecordButton(_recordOn); }

void VCR::playing() { showRecordButton(_stop); }

void VCR::stopped() { showRecordButton(_recordOff); }

// Milliseconds are added up and divided down to whole seconds for formatting, dropping the rest:
// 61500 ms is passed as 61. The display becomes visible on the first call.
void VCR::updateRuntime(int MS) {
    _runtime += MS;
    _runtimeDisplay->set_text(GxU::formatTime(_runtime / 1000, true));
    _runtimeDisplay->visible = true;
}

// Releases the stage hook, removes a still pending frame listener, and detaches and nulls each
// button; the null _open then makes every pointer handler, checkOver and updateGUI return at once.
void VCR::destroy() {
    _stageHook.release();
    if (_initListener) removeEventListener(native::Event::ENTER_FRAME, _initListener);
    _initListener = 0;
    for (native::BitmapPtr* b : {&_open, &_recordOff, &_recordOn, &_stop, &_gx, &_restart, &_pause, &_play, &_step}) {
        if (*b && (*b)->get_parent().get() == this) removeChild(*b);
        *b = nullptr;
    }
}
