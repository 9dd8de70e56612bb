// Linked into every test program and fuzz target. At start-up it makes one folder of the process's own under the
// system's temporary folder and points TMPDIR at it, so everything the process and the programs it starts put in
// "the temporary folder" (fixtures' folders, the headless store, loader scratch files, screen dumps, the game's
// logs) lands inside it. The folder is removed at exit. A process can also end without exiting (a sanitiser's
// abort, a fuzzer's crash exit, a kill on a test timeout): a small child process waits for that and removes the
// folder then, so no run leaves anything behind.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TempFolder.h"

namespace {

class ProcessTempFolder {
public:
    ProcessTempFolder() {
        if (_folder.path().empty()) return;  // the process then works in the system's folder itself
        _cleaner = startCleaner();
        ::setenv("TMPDIR", _folder.path().c_str(), 1);
    }
    ~ProcessTempFolder() {
        // A forked child that exits leaves the cleaner to its parent (the folder too: see TempFolder).
        if (_cleaner > 0 && ::getpid() == _owner) {
            ::kill(_cleaner, SIGKILL);
            ::waitpid(_cleaner, nullptr, 0);
        }
    }
    ProcessTempFolder(const ProcessTempFolder&) = delete;
    ProcessTempFolder& operator=(const ProcessTempFolder&) = delete;

private:
    // The cleaner blocks on a pipe whose write end only this process (and children it forks without exec) holds:
    // when they have ended, however they ended, the read returns and the cleaner becomes "rm -rf" on the folder.
    // Between fork and exec it makes only async-signal-safe calls, since the parent may have other threads.
    pid_t startCleaner() const {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
        const char* argv[] = {"rm", "-rf", "--", _folder.path().c_str(), nullptr};
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[1]);
            // Off the test's output, which CTest reads until every holder has closed it.
            const int null = ::open("/dev/null", O_RDWR);
            for (int fd : {0, 1, 2}) ::dup2(null, fd);
            char byte;
            while (::read(fds[0], &byte, 1) < 0 && errno == EINTR) {
            }
            ::execv("/bin/rm", const_cast<char* const*>(argv));
            ::_exit(127);
        }
        ::close(fds[0]);
        if (pid < 0) ::close(fds[1]);
        return pid;  // the write end stays open for the life of the process
    }

    const fixtures::TempFolder _folder;  // removed at exit, after the cleaner has been stopped
    const pid_t _owner = ::getpid();
    pid_t _cleaner = -1;
};

const ProcessTempFolder processTempFolder;

}  // namespace
