#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "fuzz/LoaderTargets.h"

// Replays every file of the fuzzing corpus (damaged files found by hand and by the fuzzers, and a few good seeds)
// through its loader, each in a child process of its own, which must end within the time limit and under the
// memory budget whatever the file holds.
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitisers slow the loaders down several times and add their own shadow memory.
constexpr auto TIME_LIMIT = std::chrono::seconds(10);
constexpr long MEMORY_BUDGET_KB = 1024 * 1024;
#else
constexpr auto TIME_LIMIT = std::chrono::seconds(1);
constexpr long MEMORY_BUDGET_KB = 256 * 1024;
#endif

using Loader = void (*)(const std::uint8_t*, std::size_t);

struct Corpus {
    const char* folder;
    Loader loader;
};

const Corpus CORPORA[] = {
    {"image", loaders::image}, {"sound", loaders::sound}, {"font", loaders::font},
    {"store", loaders::store}, {"xml", loaders::xml},     {"json", loaders::json},
};

std::vector<std::uint8_t> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LoaderCorpus : public ::testing::TestWithParam<Corpus> {};

TEST_P(LoaderCorpus, EveryFileEndsInTimeAndWithinTheMemoryBudget) {
    const auto folder = std::filesystem::path(QUILBO_SOURCE_DIR) / "tests/fuzz/corpus" / GetParam().folder;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto bytes = readAll(entry.path());
        const std::string name = entry.path().filename().string();
        ++files;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            GetParam().loader(bytes.data(), bytes.size());
            _exit(0);
        }
        const auto deadline = std::chrono::steady_clock::now() + TIME_LIMIT;
        int status = 0;
        rusage usage{};
        pid_t done = 0;
        while ((done = wait4(child, &status, WNOHANG, &usage)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (done == 0) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            ADD_FAILURE() << name << " did not end within the time limit";
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name << " ended abnormally (status " << status
                                                                   << ")";
        EXPECT_LE(usage.ru_maxrss, MEMORY_BUDGET_KB) << name << " peaked at " << usage.ru_maxrss << " kB";
    }
    EXPECT_GT(files, 0);
}

INSTANTIATE_TEST_SUITE_P(Loaders, LoaderCorpus, ::testing::ValuesIn(CORPORA),
                         [](const auto& info) { return std::string(info.param.folder); });

}  // namespace
