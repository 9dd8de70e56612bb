#pragma once

namespace native {

// Whether the running CPU has AVX2, asked once at start-up in code built for the baseline CPU: code built for AVX2
// runs only behind this flag.
inline const bool cpuHasAvx2 = [] {
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}();

}  // namespace native
