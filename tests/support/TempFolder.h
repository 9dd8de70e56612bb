#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fixtures {

// A fresh folder under the temporary folder, removed with the object (also when the test fails: an assertion ends
// the test through the destructors). Its name is unique, so tests that run in parallel processes never write into
// each other's files. A forked child that exits leaves the folder to the process that made it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quilbo-test-XXXXXX").string();
        _path = mkdtemp(pattern.data()) ? pattern : "";
    }
    ~TempFolder() {
        if (::getpid() != _owner) return;
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return _path; }
    std::string operator/(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
    pid_t _owner = ::getpid();
};

}  // namespace fixtures
