#include <cstdio>

int main() {
    std::puts("QUILBO: the engine is being built; nothing is playable yet.");
    return 0;
}
