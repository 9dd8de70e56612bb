#include "platform/net/SharedObject.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/Lib.h"
#include "platform/errors/Error.h"
#include "platform/net/SharedObjectFlushStatus.h"
#include "platform/system/InputFile.h"
#include "platform/system/Warnings.h"
#include "runtime/ClassInfo.h"
#include "runtime/Json.h"

namespace native {
namespace {
constexpr std::size_t MAX_NAME = 100;

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

// A refused name as readable text: control and non-ASCII bytes escaped, long names cut, so a message never carries
// raw newlines or NULs.
std::string escapedName(const std::string& name) {
    constexpr std::size_t SHOWN = 120;
    static const char* const HEX = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < name.size() && i < SHOWN; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (name.size() > SHOWN) out += "...";
    return inQuotes(out);
}

std::string errorText(const std::string& what, const std::string& path, int error) {
    return "SharedObject: cannot " + what + " " + inQuotes(path) + ": " + std::strerror(error);
}

// The application's file name, which names its data folder: the package's, else the executable's.
std::string applicationName() {
    const std::string& file = Lib::package().file;
    if (SharedObject::isValidName(file)) return file;
    std::error_code ec;
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe", ec).filename().string();
    return !ec && SharedObject::isValidName(exe) ? exe : "quilbo";
}

// Whether the descriptor and the path are the same regular file.
bool sameFile(int fd, const std::string& path) {
    struct stat held {};
    struct stat found {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &found) == 0 && S_ISREG(held.st_mode) &&
           held.st_dev == found.st_dev && held.st_ino == found.st_ino;
}

// Writes the whole text to a new file with a unique name beside `target`, syncs it to disk and renames it over
// `target`. Returns 0, or the errno of the failing call (the new file is then removed and `target` left as it was).
// A name of its own per write lets two running copies flush the same record at once: each rename is atomic and the
// last one wins. The new file stays locked until it has been renamed, which tells it from one left by a save that
// was killed part way (SharedObject::_removeLeftovers).
int replaceWithSynced(const std::string& target, const std::string& text) {
    std::string name;
    int fd = -1;
    // A store opening the record at the moment the file is made may take it for a leftover before it is locked.
    for (int attempt = 0;; ++attempt) {
        name = target + ".tmp-XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return errno;
        if (::flock(fd, LOCK_EX) != 0) {
            const int error = errno;
            ::close(fd);
            ::unlink(name.c_str());
            return error;
        }
        if (sameFile(fd, name)) break;
        ::close(fd);  // taken for a leftover and removed: make another
        if (attempt == 3) return ENOENT;
    }
    const int lock = ::dup(fd);  // holds the lock once the written descriptor is closed
    auto fail = [&](int error) {
        if (fd >= 0) ::close(fd);
        if (lock >= 0) ::close(lock);
        ::unlink(name.c_str());
        return error;
    };
    if (lock < 0 || ::fchmod(fd, 0644) != 0) return fail(errno);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0 || std::rename(name.c_str(), target.c_str()) != 0) return fail(errno);
    ::close(lock);
    return 0;
}

// Makes a rename durable; a folder that cannot be synced still holds the renamed file, so failure is not an error.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
}  // namespace

bool SharedObject::isValidName(const std::string& name) {
    if (name.empty() || name.size() > MAX_NAME || name.front() == '.' || name.find("..") != std::string::npos)
        return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_' && c != '-' && c != '.') return false;
    return true;
}

void SharedObject::setStoreFolder(const std::string& folder) {
    _folder = folder;
    _open.clear();
}

std::string SharedObject::storeFolder() {
    if (!_folder.empty()) return _folder;
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::string(home) + "/.local/share";
    } else {
        throw Error("SharedObject: no data folder (neither XDG_DATA_HOME nor HOME is set)");
    }
    return base + "/" + applicationName();
}

std::shared_ptr<SharedObject> SharedObject::getLocal(const std::string& name) {
    if (!isValidName(name)) throw Error("SharedObject: invalid name " + escapedName(name));
    if (auto found = _open.find(name); found != _open.end()) return found->second;
    auto object = std::make_shared<SharedObject>(name, storeFolder() + "/" + name + ".json");
    object->_read();
    _open[name] = object;
    return object;
}

SharedObject::SharedObject(std::string name, std::string path)
    : data(std::make_shared<rt::Anon>()), _name(std::move(name)), _path(std::move(path)) {}

void SharedObject::_read() {
    _removeLeftovers();
    std::string text, problem;
    switch (InputFile::read(_path, MAX_FILE_BYTES, text, problem)) {
        case InputFile::Result::MISSING: return;  // a new record
        case InputFile::Result::NOT_REGULAR:
            // Left alone: a save would replace it, and reading it could block or never end.
            throw Error("SharedObject: cannot use " + inQuotes(_path) + ": " + problem);
        case InputFile::Result::FAILED: throw Error("SharedObject: cannot read " + inQuotes(_path) + ": " + problem);
        case InputFile::Result::TOO_LARGE: break;
        case InputFile::Result::READ:
            try {
                if (auto stored = rt::Json::parse(text).asAnon()) {
                    data = std::move(stored);
                    return;
                }
                problem = "not a JSON object";
            } catch (const rt::Exception& e) {
                problem = e.what();
            }
            break;
    }
    std::string reason;
    const std::string aside = _setAside(reason);
    if (aside.empty())
        Warnings::emit("SharedObject: " + inQuotes(_path) + " is damaged (" + problem + ") and cannot be set aside (" +
                       reason + "); starting empty, and the next flush replaces it");
    else
        Warnings::emit("SharedObject: " + inQuotes(_path) + " is damaged (" + problem + "); moved to " +
                       inQuotes(aside) + " and starting empty");
}

// Renames a damaged file to a free "<file>.damaged[-N]" name, so the next flush cannot overwrite it. The new name,
// or "" with the reason.
std::string SharedObject::_setAside(std::string& reason) const {
    for (int n = 0; n < 1000; ++n) {
        const std::string aside = _path + ".damaged" + (n ? "-" + std::to_string(n) : "");
        std::error_code ec;
        if (std::filesystem::exists(aside, ec) || ec) continue;
        if (std::rename(_path.c_str(), aside.c_str()) != 0) {
            reason = std::strerror(errno);
            return "";
        }
        return aside;
    }
    reason = "too many damaged copies beside it";
    return "";
}

void SharedObject::_removeLeftovers() const {
    const std::filesystem::path path(_path);
    const std::string prefix = path.filename().string() + ".tmp-";
    constexpr std::size_t UNIQUE = 6;  // the characters mkostemp puts in
    std::error_code ec;
    for (std::filesystem::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + UNIQUE || name.compare(0, prefix.size(), prefix) != 0) continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, it->path())) ::unlink(it->path().c_str());
        ::close(fd);
    }
}

std::string SharedObject::flush(int /*minDiskSpace*/) {
    const std::filesystem::path path(_path);
    const std::string folder = path.parent_path().string();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw Error("SharedObject: cannot create " + inQuotes(folder) + ": " + ec.message());
    std::string text;
    try {
        text = rt::Json::stringify(data ? rt::Dynamic(data) : rt::Dynamic::anon());
    } catch (const std::exception& e) {
        throw Error("SharedObject: cannot write " + inQuotes(_path) + ": " + e.what());
    }
    if (text.size() > MAX_FILE_BYTES)
        throw Error("SharedObject: cannot write " + inQuotes(_path) + ": " + std::to_string(text.size()) +
                    " bytes, more than the " + std::to_string(MAX_FILE_BYTES) + " a record may hold");
    if (const int error = replaceWithSynced(_path, text)) throw Error(errorText("write", _path, error));
    syncFolder(folder);
    return SharedObjectFlushStatus::FLUSHED;
}

void SharedObject::clear() {
    if (!data) data = std::make_shared<rt::Anon>();
    for (const std::string& key : data->keys()) data->remove(key);
    if (std::remove(_path.c_str()) != 0 && errno != ENOENT) Warnings::emit(errorText("delete", _path, errno));
}

RT_CLASS(SharedObject, void, "native.net.SharedObject") {
    c.field("data", &SharedObject::data)
        .property("name", &SharedObject::get_name)
        .method("flush", &SharedObject::flush)
        .method("clear", &SharedObject::clear)
        .staticMethod("getLocal", &SharedObject::getLocal);
}

RT_CLASS(SharedObjectFlushStatus, void, "native.net.SharedObjectFlushStatus") {
    c.staticField("FLUSHED", &SharedObjectFlushStatus::FLUSHED).staticField("PENDING", &SharedObjectFlushStatus::PENDING);
}

}  // namespace native
