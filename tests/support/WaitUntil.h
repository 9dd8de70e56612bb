#pragma once
#include <chrono>
#include <thread>

namespace fixtures {

// Asks `done` again every `poll` until it says yes, or until `deadline` has passed (false then). Tests wait this way
// on what a program does; the deadline is there for a hang only, so a loaded machine only makes them slower.
template <class Done>
bool waitUntil(Done done, std::chrono::steady_clock::duration deadline, std::chrono::steady_clock::duration poll) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(poll);
    }
    return true;
}

}  // namespace fixtures
