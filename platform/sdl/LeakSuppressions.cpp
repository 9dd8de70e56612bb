// In sanitiser builds: the desktop-bus library that SDL's video start-up uses keeps a read buffer until process end
// (SDL 2 never shuts that library down), which the leak checker would report for every program that opens a window.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
