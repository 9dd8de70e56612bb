#pragma once
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace fixtures {

// Replays every file of one folder of the fuzzing corpus (damaged files found by hand and by the fuzzers, and a few
// good seeds) through its loader, each in a child process of its own, which must end within the time limit and
// under the memory budget whatever the file holds.
class CorpusReplay {
public:
    using Loader = void (*)(const std::uint8_t*, std::size_t);

#if defined(__SANITIZE_ADDRESS__)
    // The sanitisers slow the loaders down several times and add their own shadow memory.
    static constexpr auto TIME_LIMIT = std::chrono::seconds(10);
    static constexpr long MEMORY_BUDGET_KB = 1024 * 1024;
#else
    static constexpr auto TIME_LIMIT = std::chrono::seconds(1);
    static constexpr long MEMORY_BUDGET_KB = 256 * 1024;
#endif

    // Folder: a folder name under tests/fuzz/corpus.
    static void run(const std::string& folder, Loader loader) {
        const auto path = std::filesystem::path(QUILBO_SOURCE_DIR) / "tests/fuzz/corpus" / folder;
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(path)) {
            const auto bytes = readAll(entry.path());
            const std::string name = entry.path().filename().string();
            ++files;
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                loader(bytes.data(), bytes.size());
                _exit(0);
            }
            const auto deadline = std::chrono::steady_clock::now() + TIME_LIMIT;
            int status = 0;
            rusage usage{};
            pid_t done = 0;
            while ((done = wait4(child, &status, WNOHANG, &usage)) == 0 &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (done == 0) {
                kill(child, SIGKILL);
                wait4(child, &status, 0, &usage);
                ADD_FAILURE() << name << " did not end within the time limit";
                continue;
            }
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << name << " ended abnormally (status " << status << ")";
            EXPECT_LE(usage.ru_maxrss, MEMORY_BUDGET_KB) << name << " peaked at " << usage.ru_maxrss << " kB";
        }
        EXPECT_GT(files, 0);
    }

private:
    static std::vector<std::uint8_t> readAll(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

}  // namespace fixtures
