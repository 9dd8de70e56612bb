#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace native {

// Reads a whole file that comes from outside. The file is opened without blocking and looked at through the open
// descriptor before a byte is read: only a regular file of at most maxBytes is read, so a FIFO, a device or a folder
// put where a file was expected can neither hang the program nor feed it without end, and a file larger than its
// reader accepts costs nothing.
class InputFile {
public:
    enum class Result {
        READ,         // the bytes hold the whole file
        MISSING,      // there is no file at the path
        NOT_REGULAR,  // a FIFO, a device, a folder, ...
        TOO_LARGE,    // more than maxBytes
        FAILED,       // it cannot be opened or read
    };

    // Anything but READ leaves the reason in `error` (a short phrase, without the path) and the bytes empty.
    static Result read(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& bytes,
                       std::string& error);
    static Result read(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& error);
};

}  // namespace native
