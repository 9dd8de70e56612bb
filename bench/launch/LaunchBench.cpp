// Start-up and steady cost of the game, measured from outside: launches the quilbo executable (beside bench/, or
// the path given) on the current X display several times, and for each run prints "launch_to_first_frame_ms=X"
// (the time from the spawn until the screen shows a frame: most sampled pixels neither what the screen showed
// before nor black) and, after a few seconds of settling, "cpu_percent=P" (the program's user + system time over
// the next eight seconds, as a share of one core). The last line gives the medians.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int RUNS = 5;
constexpr int SAMPLE_STEP = 16;  // pixels between samples along the sampled rows
constexpr double TIMEOUT_S = 30;
constexpr double SETTLE_S = 3;
constexpr double CPU_WINDOW_S = 8;

// Pixels along a few rows of the root window.
std::vector<unsigned long> sampleScreen(Display* display) {
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    std::vector<unsigned long> pixels;
    for (int row = 1; row <= 3; ++row) {
        XImage* image = XGetImage(display, root, 0, attributes.height * row / 4, attributes.width, 1, AllPlanes,
                                  ZPixmap);
        if (!image) continue;
        for (int x = 0; x < attributes.width; x += SAMPLE_STEP) pixels.push_back(XGetPixel(image, x, 0) & 0xFFFFFF);
        XDestroyImage(image);
    }
    return pixels;
}

bool frameShown(const std::vector<unsigned long>& before, const std::vector<unsigned long>& now) {
    if (now.size() != before.size() || now.empty()) return false;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] != before[i] && now[i] != 0) ++changed;
    return changed * 2 > now.size();
}

// User + system time of a process so far, in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::vector<std::string> fields;
    std::size_t at = close + 2;
    while (at < stat.size()) {
        std::size_t end = stat.find(' ', at);
        if (end == std::string::npos) end = stat.size();
        fields.push_back(stat.substr(at, end - at));
        at = end + 1;
    }
    // Fields 14 and 15 of the line (utime, stime); the list starts at field 3.
    if (fields.size() < 13) return 0;
    return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path program;
    if (argc == 2) {
        program = argv[1];
    } else if (argc == 1) {
        program = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "quilbo";
    } else {
        std::fprintf(stderr, "usage: %s [program]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display: run under Xvfb, e.g. xvfb-run -s '-screen 0 1920x1080x24' %s\n", argv[0]);
        return 1;
    }
    std::vector<double> launches, loads;
    for (int run = 0; run < RUNS; ++run) {
        const std::vector<unsigned long> before = sampleScreen(display);
        std::string path = program.string();
        char* args[] = {path.data(), nullptr};
        pid_t pid = -1;
        const Clock::time_point start = Clock::now();
        if (posix_spawn(&pid, args[0], nullptr, nullptr, args, environ) != 0) {
            std::fprintf(stderr, "cannot start %s\n", args[0]);
            return 1;
        }
        double ms = -1;
        while (std::chrono::duration<double>(Clock::now() - start).count() < TIMEOUT_S) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                break;
            }
            if (frameShown(before, sampleScreen(display))) {
                ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (ms < 0) {
            std::fprintf(stderr, "no frame appeared\n");
            if (pid > 0) stop(pid);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(SETTLE_S));
        const double cpu0 = cpuSeconds(pid);
        const Clock::time_point t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(CPU_WINDOW_S));
        const double percent = 100 * (cpuSeconds(pid) - cpu0) / std::chrono::duration<double>(Clock::now() - t0).count();
        stop(pid);
        std::printf("launch_to_first_frame_ms=%.0f cpu_percent=%.0f\n", ms, percent);
        std::fflush(stdout);
        launches.push_back(ms);
        loads.push_back(percent);
        // The next run starts from the screen as it was.
        const Clock::time_point wait = Clock::now();
        while (sampleScreen(display) != before && Clock::now() - wait < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::printf("median launch_to_first_frame_ms=%.0f cpu_percent=%.0f\n", median(launches), median(loads));
    XCloseDisplay(display);
    return 0;
}
