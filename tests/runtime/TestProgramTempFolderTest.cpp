#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ChildProcess.h"
#include "support/EnvironmentVariable.h"
#include "support/TempFolder.h"
#include "support/WaitUntil.h"

// Every test program works in a temporary folder of its own, which goes away when the program ends, however it
// ends: nothing a run writes is left behind.
namespace {

namespace fs = std::filesystem;

constexpr const char* KILLED_RUN = "QUILBO_TEMP_FOLDER_KILLED_RUN";

TEST(TestProgramTempFolder, IsTheProgramsOwnAndGoesAwayWhenTheProgramIsKilled) {
    if (std::getenv(KILLED_RUN)) {
        // The program started below: it writes into its folder, says where that is, and is killed.
        std::ofstream(fs::temp_directory_path() / "left-behind") << "a file";
        std::cout << fs::temp_directory_path().string() << std::endl;
        ::raise(SIGKILL);
    }
    const fs::path own = fs::temp_directory_path();
    EXPECT_EQ(own.filename().string().rfind("quilbo-test-", 0), 0u) << own;

    const fixtures::TempFolder out;
    const pid_t run = [&] {
        const fixtures::EnvironmentVariable killed(KILLED_RUN, "1");
        return testsupport::spawn(
            {"/proc/self/exe",
             "--gtest_filter=TestProgramTempFolder.IsTheProgramsOwnAndGoesAwayWhenTheProgramIsKilled"},
            out / "stdout");
    }();
    ASSERT_GT(run, 0);
    int status = 0;
    ::waitpid(run, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    std::ifstream said(out / "stdout");
    std::string folder, line;
    while (std::getline(said, line))
        if (line.rfind(own.string(), 0) == 0) folder = line;  // gtest's own lines come before
    ASSERT_FALSE(folder.empty()) << "the killed program did not say where its folder was";
    EXPECT_NE(folder, own.string());
    // Its folder is removed by a process that waits for it to end; the deadline is for a hang only.
    fixtures::waitUntil([&] { return !fs::exists(folder); }, std::chrono::minutes(1), std::chrono::milliseconds(10));
    EXPECT_FALSE(fs::exists(folder)) << folder << " was left behind";
}

}  // namespace
