#include "platform/net/SharedObject.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Lib.h"
#include "platform/errors/Error.h"
#include "platform/net/SharedObjectFlushStatus.h"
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

// Writes the whole text to a new file with a unique name beside `target` and syncs it to disk. Returns the file's
// name, or "" with errno kept from the failing call (the partial file is then removed). A name of its own per write
// lets two running copies flush the same record at once: each rename is atomic and the last one wins.
std::string writeSyncedBeside(const std::string& target, const std::string& text) {
    std::string name = target + ".tmp-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return "";
    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(name.c_str());
        errno = error;
        return std::string();
    };
    if (::fchmod(fd, 0644) != 0) return fail(errno);
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail(n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(name.c_str());
        errno = error;
        return "";
    }
    return name;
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
    std::error_code ec;
    if (!std::filesystem::exists(_path, ec) && !ec) return;  // a new record
    std::ifstream in(_path, std::ios::binary);
    if (!in) throw Error(errorText("read", _path, errno));
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    try {
        if (auto stored = rt::Json::parse(text.str()).asAnon())
            data = std::move(stored);
        else
            problem = "not a JSON object";
    } catch (const rt::Exception& e) {
        problem = e.what();
    }
    if (problem.empty()) return;
    const std::string aside = _setAside();
    Warnings::emit("SharedObject: " + inQuotes(_path) + " is damaged (" + problem + "); moved to " + inQuotes(aside) +
                   " and starting empty");
}

// Renames a damaged file to a free "<file>.damaged[-N]" name, so the next flush cannot overwrite it.
std::string SharedObject::_setAside() const {
    for (int n = 0; n < 1000; ++n) {
        const std::string aside = _path + ".damaged" + (n ? "-" + std::to_string(n) : "");
        std::error_code ec;
        if (std::filesystem::exists(aside, ec) || ec) continue;
        if (std::rename(_path.c_str(), aside.c_str()) != 0) throw Error(errorText("set aside", _path, errno));
        return aside;
    }
    throw Error("SharedObject: cannot set aside " + inQuotes(_path) + ": too many damaged copies beside it");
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
    const std::string temporary = writeSyncedBeside(_path, text);
    if (temporary.empty()) throw Error(errorText("write", _path, errno));
    if (std::rename(temporary.c_str(), _path.c_str()) != 0) {
        const int error = errno;
        std::remove(temporary.c_str());
        throw Error(errorText("write", _path, error));
    }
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
