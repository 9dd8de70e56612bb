// What one loader of outside files costs on one file: `bench_loaders KIND FILE [RUNS]` runs the loader's entry point
// (the same one the fuzz targets and the corpus test use) RUNS times (5 by default), each in a child process of its
// own, and prints the median wall time and the median and largest peak resident memory of the children. The
// messages the loader gives on the first run are shown on standard error, so a refusal can be told from a load.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/system/replay/GxReplay.h"
#include "runtime/Trace.h"
#include "fuzz/EngineLoaderTargets.h"
#include "fuzz/LoaderTargets.h"

namespace {

using loaders::Kind;

// A replay text loaded as GxG::loadReplay loads it; the fuzz entry point also writes the text back.
void replayLoadOnly(const std::uint8_t* data, std::size_t size) {
    GxReplay().load(std::string(reinterpret_cast<const char*>(data), size));
}

// Every entry point the fuzz targets and the corpus tests share, and a replay load alone.
const std::vector<Kind> KINDS = [] {
    std::vector<Kind> all(std::begin(loaders::PLATFORM_KINDS), std::end(loaders::PLATFORM_KINDS));
    all.insert(all.end(), std::begin(loaders::ENGINE_KINDS), std::end(loaders::ENGINE_KINDS));
    all.push_back({"replay-load", replayLoadOnly});
    return all;
}();

struct Run {
    double ms = 0;
    long peakKb = 0;
    int status = 0;
};

// The file is mapped in the child, so the parent stays small (a forked child starts with its parent's resident
// pages) and only the pages the loader touches count towards the child's peak.
Run runOnce(const Kind& kind, const char* path, bool showMessages) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("bench_loaders: fork");
        std::exit(1);
    }
    if (child == 0) {
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0) _exit(3);
        const auto size = static_cast<std::size_t>(info.st_size);
        void* bytes = size ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
        if (bytes == MAP_FAILED) _exit(3);
        if (showMessages) {
            const auto show = [](const std::string& m) { std::fprintf(stderr, "  message: %s\n", m.c_str()); };
            native::Warnings::setSink(show);
            rt::Trace::setSink(show);
        }
        kind.load(static_cast<const std::uint8_t*>(bytes), size);
        std::filesystem::remove_all(loaders::scratchFolder());
        _exit(0);
    }
    Run run;
    rusage usage{};
    while (wait4(child, &run.status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    run.peakKb = usage.ru_maxrss;
    return run;
}

template <typename T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int usage() {
    std::fprintf(stderr, "usage: bench_loaders KIND FILE [RUNS]\nkinds:");
    for (const Kind& k : KINDS) std::fprintf(stderr, " %s", k.name);
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) return usage();
    const Kind* kind = nullptr;
    for (const Kind& k : KINDS)
        if (std::strcmp(k.name, argv[1]) == 0) kind = &k;
    const int runs = argc == 4 ? std::atoi(argv[3]) : 5;
    if (!kind || runs < 1) return usage();
    if (!std::ifstream(argv[2])) {
        std::fprintf(stderr, "bench_loaders: cannot read %s\n", argv[2]);
        return 1;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // the figures after the first run's messages, also through a pipe
    // The entry points keep the loaders quiet, once per process; the sink set after that is what children inherit.
    loaders::silenceWarnings();
    loaders::silenceTrace();
    native::Warnings::setSink([](const std::string&) {});

    std::vector<double> ms;
    std::vector<long> peaks;
    int abnormal = 0;
    for (int i = 0; i < runs; ++i) {
        const Run run = runOnce(*kind, argv[2], i == 0);
        ms.push_back(run.ms);
        peaks.push_back(run.peakKb);
        if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
            ++abnormal;
            if (WIFSIGNALED(run.status))
                std::fprintf(stderr, "  run %d ended by signal %d\n", i + 1, WTERMSIG(run.status));
            else
                std::fprintf(stderr, "  run %d exited with status %d\n", i + 1, WEXITSTATUS(run.status));
        }
    }
    std::printf("%s %s: %d runs, median %.1f ms, peak memory median %.1f MB (largest %.1f MB)", kind->name, argv[2],
                runs, median(ms), median(peaks) / 1024.0, *std::max_element(peaks.begin(), peaks.end()) / 1024.0);
    if (abnormal) std::printf(", %d ended abnormally", abnormal);
    std::printf("\n");
    return abnormal ? 1 : 0;
}
