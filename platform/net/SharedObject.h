#pragma once
#include <map>
#include <memory>
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace native {

// A small named record that persists across runs: one JSON file per name in the store folder, which is
// $XDG_DATA_HOME (else ~/.local/share) / <application file name>, or the folder a test sets.
//
// Names are limited to letters, digits, '_', '-' and '.', without a leading dot or "..", at most 100 characters,
// so no name can reach outside the folder; any other name is refused with native::Error. A file that is not a
// JSON object, or is larger than MAX_FILE_BYTES, is moved aside (renamed with a ".damaged" suffix), reported once,
// and the record starts empty, so a damaged file is never overwritten and never stops the program; one that cannot
// be moved aside is reported and replaced by the next flush. flush() writes a temporary file, syncs it and renames
// it over the old one, so a crash mid-write leaves the previous file whole; the temporary file such a crash leaves
// is removed when the record is next opened.
class SharedObject : public rt::Object {
public:
    // The largest record file read or written.
    static constexpr std::size_t MAX_FILE_BYTES = 1u << 20;

    // The record of that name, read from its file the first time it is asked for in a run; the same object after.
    // Throws native::Error for an invalid name, or a file that exists but cannot be read or is not a regular file (a
    // FIFO, a device, a folder: refused without waiting on it, and left as it is).
    static std::shared_ptr<SharedObject> getLocal(const std::string& name);

    // The stored values; any fields set on it are what the next flush writes.
    rt::AnonPtr data;

    // Writes the data now; returns SharedObjectFlushStatus::FLUSHED. There is no quota, so minDiskSpace is not
    // consulted. Throws native::Error when the file cannot be written, or its text would be over MAX_FILE_BYTES
    // (the old file is then left as it was).
    std::string flush(int minDiskSpace = 0);
    // Empties the data (the same object, so holders of `data` see it empty) and deletes the file.
    void clear();

    const std::string& get_name() const { return _name; }

    // The folder the files live in. Setting one (empty for the default) starts a new set of records: objects
    // handed out before keep writing where they did.
    static void setStoreFolder(const std::string& folder);
    static std::string storeFolder();
    // True when a folder was set (the default folder is used otherwise).
    static bool hasChosenStoreFolder() { return !_folder.empty(); }
    static bool isValidName(const std::string& name);

    SharedObject(std::string name, std::string path);

private:
    void _read();
    std::string _setAside(std::string& reason) const;
    // Removes temporary files of this record that no flush holds any more (a flush killed part way leaves one).
    void _removeLeftovers() const;

    std::string _name;
    std::string _path;

    inline static std::string _folder;
    inline static std::map<std::string, std::shared_ptr<SharedObject>> _open;
};

using SharedObjectPtr = std::shared_ptr<SharedObject>;

}  // namespace native
