#pragma once
#include <string>

namespace native {

// Finds the file behind a relative asset path ("assets/..."): under the root set for tests when there is one,
// then beside the executable, then in the current folder. Absolute paths are used as they are.
class AssetPath {
public:
    // The first candidate that exists; the path as given when none does (so the error names it).
    static std::string resolve(const std::string& path);
    static void setRoot(const std::string& folder);
    static const std::string& root();
    static void reset() { setRoot(""); }
    // The folder holding the running executable (empty when unknown).
    static std::string executableFolder();
};

}  // namespace native
