#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace native {
class SharedObject;
}

// A named save slot over the platform's local store: bind opens the slot by name and exposes its data object;
// flush writes it, erase empties it, close writes it and lets go. Each write outcome is one of three result codes,
// and failures are logged through GxG::log.
class GxSave : public rt::Object {
public:
    static constexpr int SUCCESS = 0;  // the data was written
    static constexpr int PENDING = 1;  // the store did not confirm the write
    static constexpr int ERROR = 2;    // the store raised an error while writing

    GxSave();

    // The slot's data, shared with the store: fields set on it are what the next write stores. Null while unbound.
    rt::AnonPtr data;
    std::optional<std::string> name;
    std::shared_ptr<native::SharedObject> _sharedObject;  // set exactly while bound
    std::function<void(bool)> _onComplete;
    bool _closeRequested = false;

    virtual bool checkBinding();
    virtual bool onDone(int Result);
    virtual bool erase();
    virtual bool flush(int MinFileSize = 0, std::function<void(bool)> OnComplete = nullptr);
    // Writes, then unbinds once the write has been reported.
    virtual bool close(int MinFileSize = 0, std::function<void(bool)> OnComplete = nullptr);
    virtual bool bind(const std::string& Name);
    virtual void destroy();
};

using GxSavePtr = std::shared_ptr<GxSave>;
