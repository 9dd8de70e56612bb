/*
 * Reports the process's resident memory as resident pages from /proc/self/statm times the page
 * size, and registers it with the runtime as a static method.
 */
#include "platform/system/System.h"

#include <unistd.h>

#include <climits>
#include <fstream>

#include "runtime/ClassInfo.h"

namespace native {

int System::get_totalMemory() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    // The first field is skipped; the second is the resident page count. An unreadable file gives
    // 0.
    if (!(statm >> pages >> resident)) return 0;
    long long bytes = resident * sysconf(_SC_PAGESIZE);
    return bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes);
}

RT_CLASS(System, void, "native.system.System") { c.staticMethod("get_totalMemory", &System::get_totalMemory); }

}  // namespace native
