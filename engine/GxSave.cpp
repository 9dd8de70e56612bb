/*
 * bind opens a named local shared object and exposes its data. flush writes the object and always
 * reports through onDone, which logs the outcome, calls the optional completion callback and
 * unbinds when close asked for it. destroy is the one reset used by the constructor, by a failed
 * bind and by close, so a slot is either fully bound or fully cleared. checkBinding guards flush
 * and erase.
 */
#include "engine/GxSave.h"

#include <utility>

#include "engine/GxG.h"
#include "platform/errors/Error.h"
#include "platform/net/SharedObject.h"
#include "platform/net/SharedObjectFlushStatus.h"
#include "runtime/ClassInfo.h"

RT_CLASS(GxSave, void, "engine.GxSave") {
    c.field("data", &GxSave::data)
        .field("name", &GxSave::name)
        .staticField("SUCCESS", &GxSave::SUCCESS)
        .staticField("PENDING", &GxSave::PENDING)
        .staticField("ERROR", &GxSave::ERROR)
        .method("bind", &GxSave::bind)
        .method("erase", &GxSave::erase)
        .method("destroy", &GxSave::destroy);
}

// Starts in the cleared, unbound state.
GxSave::GxSave() { destroy(); }

bool GxSave::bind(const std::string& Name) {
    // Rebinding first drops the earlier binding, callback and pending close.
    destroy();
    name = Name;
    try {
        _sharedObject = native::SharedObject::getLocal(Name);
    } catch (const native::Error&) {
        GxG::log("ERROR: There was a problem binding to\nthe shared object data from GxSave.");
        destroy();
        return false;
    }
    data = _sharedObject->data;
    return true;
}

bool GxSave::flush(int MinFileSize, std::function<void(bool)> OnComplete) {
    if (!checkBinding()) return false;
    // Replaces any earlier callback; with a null one, onDone calls nothing.
    _onComplete = std::move(OnComplete);
    std::string status;
    try {
        status = _sharedObject->flush(MinFileSize);
    } catch (const native::Error&) {
        return onDone(ERROR);
    }
    // FLUSHED maps to SUCCESS and any other status to PENDING. Both this path and the error path
    // report through onDone before flush returns.
    return onDone(status == native::SharedObjectFlushStatus::FLUSHED ? SUCCESS : PENDING);
}

bool GxSave::close(int MinFileSize, std::function<void(bool)> OnComplete) {
    _closeRequested = true;
    return flush(MinFileSize, std::move(OnComplete));
}

bool GxSave::erase() {
    if (!checkBinding()) return false;
    // Empties the stored data; the slot stays bound.
    _sharedObject->clear();
    return true;
}

bool GxSave::onDone(int Result) {
    if (Result == PENDING)
        GxG::log("GX: GxSave is requesting extra storage space.");
    else if (Result == ERROR)
        GxG::log("ERROR: There was a problem flushing\nthe shared object data from GxSave.");
    // A copy: the callback may rebind or destroy this slot while it runs.
    if (auto onComplete = _onComplete) onComplete(Result == SUCCESS);
    // Unbinding comes after the callback, so the callback can still use the data. If the callback
    // rebinds, bind's own destroy has already cleared the flag, so the new binding survives.
    if (_closeRequested) destroy();
    return Result == SUCCESS;
}

bool GxSave::checkBinding() {
    if (_sharedObject) return true;
    GxG::log("GX: You must call GxSave.bind()\nbefore you can read or write data.");
    return false;
}

void GxSave::destroy() {
    _sharedObject = nullptr;
    name = std::nullopt;
    data = nullptr;
    _onComplete = nullptr;
    _closeRequested = false;
}
