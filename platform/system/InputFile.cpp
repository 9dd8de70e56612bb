#include "platform/system/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace native {
namespace {

template <typename Bytes>
InputFile::Result readInto(const std::string& path, std::size_t maxBytes, Bytes& bytes, std::string& error) {
    bytes.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        // A path through something that is not a folder cannot lead to a file either.
        return errno == ENOENT || errno == ENOTDIR ? InputFile::Result::MISSING : InputFile::Result::FAILED;
    }
    struct stat info {};
    InputFile::Result result = InputFile::Result::READ;
    if (::fstat(fd, &info) != 0) {
        error = std::strerror(errno);
        result = InputFile::Result::FAILED;
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "a folder, not a file" : "not a regular file";
        result = InputFile::Result::NOT_REGULAR;
    } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        error = std::to_string(info.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " read";
        result = InputFile::Result::TOO_LARGE;
    } else {
        // The size seen when it was opened; a file that shrinks meanwhile gives what it still holds.
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = std::strerror(errno);
                result = InputFile::Result::FAILED;
                break;
            }
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(result == InputFile::Result::READ ? done : 0);
    }
    ::close(fd);
    if (result != InputFile::Result::READ) bytes.clear();
    return result;
}

}  // namespace

InputFile::Result InputFile::read(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& bytes,
                                  std::string& error) {
    return readInto(path, maxBytes, bytes, error);
}

InputFile::Result InputFile::read(const std::string& path, std::size_t maxBytes, std::string& bytes,
                                  std::string& error) {
    return readInto(path, maxBytes, bytes, error);
}

}  // namespace native
