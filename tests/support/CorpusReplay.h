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
#include <sstream>
#include <string>
#include <vector>

#include "support/WaitUntil.h"

namespace fixtures {

// Replays every file of one folder of the fuzzing corpus (damaged files found by hand and by the fuzzers, and a few
// good seeds) through its loader, each in a child process of its own, which must end within the processor time
// limit and under the memory budget whatever the file holds. The limit is on the processor time the child uses, so
// a loaded machine, which only stretches the wall time, does not fail it; a child that waits without working is
// stopped at a deadline only a hang reaches.
class CorpusReplay {
public:
    using Loader = void (*)(const std::uint8_t*, std::size_t);
    using Seconds = std::chrono::duration<double>;

#if defined(__SANITIZE_ADDRESS__)
    // The sanitisers slow the loaders down several times and add their own shadow memory.
    static constexpr Seconds TIME_LIMIT{10};
    static constexpr long MEMORY_BUDGET_KB = 1024 * 1024;
#else
    static constexpr Seconds TIME_LIMIT{1};
    static constexpr long MEMORY_BUDGET_KB = 256 * 1024;
#endif
    static constexpr auto HANG = std::chrono::minutes(2);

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
            int status = 0;
            rusage usage{};
            pid_t done = 0;
            waitUntil(
                [&] { return (done = wait4(child, &status, WNOHANG, &usage)) != 0 || runningTime(child) > TIME_LIMIT; },
                HANG, std::chrono::milliseconds(5));
            if (done == 0) {
                const Seconds used = runningTime(child);
                kill(child, SIGKILL);
                wait4(child, &status, 0, &usage);
                ADD_FAILURE() << name << " did not end within the time limit (" << used.count()
                              << " s of processor time)";
                continue;
            }
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << name << " ended abnormally (status " << status << ")";
            const Seconds used = seconds(usage.ru_utime) + seconds(usage.ru_stime);
            EXPECT_LE(used.count(), TIME_LIMIT.count()) << name << " took " << used.count() << " s of processor time";
            EXPECT_LE(usage.ru_maxrss, MEMORY_BUDGET_KB) << name << " peaked at " << usage.ru_maxrss << " kB";
        }
        EXPECT_GT(files, 0);
    }

private:
    static Seconds seconds(const timeval& t) { return Seconds(double(t.tv_sec) + double(t.tv_usec) / 1e6); }

    // The processor time a running child has used so far, from /proc (in clock ticks); zero once it is gone.
    static Seconds runningTime(pid_t child) {
        std::ifstream in("/proc/" + std::to_string(child) + "/stat");
        const std::string stat{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // After the name in parentheses: the state (field 3), ... user time (14) and system time (15).
        std::istringstream fields(stat.substr(stat.rfind(')') + 1));
        std::string field;
        double ticks = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i)
            if (i >= 14) ticks += std::stod(field);
        return Seconds(ticks / double(sysconf(_SC_CLK_TCK)));
    }

    static std::vector<std::uint8_t> readAll(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

}  // namespace fixtures
