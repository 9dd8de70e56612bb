#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/TempFolder.h"

// The layers point downwards only: a source file may include headers of its own layer and of the layers below it.
// Inside the platform, the pixel code sits below the display list and includes nothing of it.
namespace {

namespace fs = std::filesystem;

// A folder of sources and the include prefixes its files may use.
struct Room {
    const char* folder;
    std::vector<std::string> allowed;
};

const std::vector<Room> kRooms = {
    {"runtime", {"runtime/"}},
    {"platform/pixels", {"platform/pixels/", "platform/geom/", "runtime/"}},
    {"platform", {"platform/", "runtime/"}},
    {"engine", {"engine/", "platform/", "runtime/"}},
    {"game", {"game/", "engine/", "platform/", "runtime/"}},
};

// The most specific room holding the file (platform/pixels before platform), or none.
const Room* roomOf(const std::string& relative) {
    const Room* best = nullptr;
    for (const Room& room : kRooms) {
        const std::string prefix = std::string(room.folder) + "/";
        if (relative.rfind(prefix, 0) == 0 && (!best || prefix.size() > std::string(best->folder).size() + 1))
            best = &room;
    }
    return best;
}

// Every project include ("folder/...") of the file that its room does not allow, as "file: include".
std::vector<std::string> strayIncludes(const fs::path& root, const fs::path& file) {
    static const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    static const std::vector<std::string> projectFolders = {"runtime/", "platform/", "engine/", "game/"};
    const std::string relative = fs::relative(file, root).generic_string();
    const Room* room = roomOf(relative);
    std::vector<std::string> stray;
    if (!room) return stray;
    std::ifstream in(file);
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (!std::regex_search(line, m, include)) continue;
        const std::string target = m[1];
        bool project = false, allowed = false;
        for (const auto& f : projectFolders) project = project || target.rfind(f, 0) == 0;
        for (const auto& a : room->allowed) allowed = allowed || target.rfind(a, 0) == 0;
        if (project && !allowed) stray.push_back(relative + ": " + target);
    }
    return stray;
}

TEST(LayeringTest, NoSourceIncludesAHeaderOfAHigherLayer) {
    const fs::path root = QUILBO_SOURCE_DIR;
    std::vector<std::string> stray;
    int files = 0;
    for (const char* top : {"runtime", "platform", "engine", "game"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            ++files;
            for (auto& s : strayIncludes(root, entry.path())) stray.push_back(std::move(s));
        }
    }
    EXPECT_GT(files, 100);  // the walk found the tree
    for (const auto& s : stray) ADD_FAILURE() << s;
}

TEST(LayeringTest, TheRuleCatchesAnUpwardInclude) {
    // A file written for the check: pixel code reaching the display list and the runtime reaching the engine.
    const fixtures::TempFolder folder;
    const fs::path root = folder.path();
    fs::create_directories(root / "platform/pixels");
    fs::create_directories(root / "runtime");
    std::ofstream(root / "platform/pixels/Bad.cpp") << "#include \"platform/pixels/Raster.h\"\n"
                                                       "#include \"platform/display/Stage.h\"\n";
    std::ofstream(root / "runtime/Bad.h") << "#include <vector>\n#include \"engine/GxG.h\"\n";
    EXPECT_EQ(strayIncludes(root, root / "platform/pixels/Bad.cpp"),
              std::vector<std::string>{"platform/pixels/Bad.cpp: platform/display/Stage.h"});
    EXPECT_EQ(strayIncludes(root, root / "runtime/Bad.h"), std::vector<std::string>{"runtime/Bad.h: engine/GxG.h"});
}

}  // namespace
