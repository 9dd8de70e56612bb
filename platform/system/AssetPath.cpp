/*
 * Finds the file behind a relative asset path by trying the test root, then the executable's
 * folder, and otherwise returning the path unchanged so the current folder is used. The root is
 * one process-wide string that setRoot writes and resolve reads.
 */
#include "platform/system/AssetPath.h"

#include <unistd.h>

#include <filesystem>

namespace native {

namespace {

// A function-local static, made on first use, so setRoot and resolve share one string without
// depending on the order in which static objects are set up.
std::string& rootFolder() {
    static std::string r;
    return r;
}

// The error_code overload makes a folder that cannot be examined count as absent rather than
// throw.
bool fileExists(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
}

}  // namespace

std::string AssetPath::resolve(const std::string& path) {
    std::filesystem::path p(path);
    // Example: "assets/a.png" with root "/tmp/t", where "/tmp/t/assets/a.png" exists, gives
    // "/tmp/t/assets/a.png".
    if (path.empty() || p.is_absolute()) return path;
    if (!rootFolder().empty() && fileExists(std::filesystem::path(rootFolder()) / p))
        return (std::filesystem::path(rootFolder()) / p).string();
    std::string exe = executableFolder();
    if (!exe.empty() && fileExists(std::filesystem::path(exe) / p)) return (std::filesystem::path(exe) / p).string();
    return path;
}

void AssetPath::setRoot(const std::string& folder) { rootFolder() = folder; }

const std::string& AssetPath::root() { return rootFolder(); }

std::string AssetPath::executableFolder() {
    std::error_code ec;
    // On Linux, /proc/self/exe is a link to the running binary; when it cannot be read, the empty
    // result skips this candidate in resolve.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    return exe.parent_path().string();
}

}  // namespace native
