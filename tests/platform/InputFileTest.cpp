/*
 * Tests InputFile::read against a regular file within and over its byte limit, an empty file, a
 * FIFO, a directory, a missing path and a path under a file. Each call must replace the output
 * rather than append to it, and must fill the error text exactly when the result is not READ.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/system/InputFile.h"
#include "support/AudioFixtures.h"
#include "support/TempFolder.h"

namespace {

using native::InputFile;
using Result = InputFile::Result;

// Whatever sits at the path, the answer comes at once: a FIFO with no writer would block an ordinary open for ever.
TEST(InputFile, ReadsOnlyRegularFilesWithinTheLimit) {
    fixtures::TempFolder dir;
    fixtures::writeBytes(dir / "ten", std::vector<unsigned char>(10, 'x'));
    fixtures::writeBytes(dir / "empty", {});
    // Asserted, so that a failed mkfifo stops the test instead of letting the FIFO row check a
    // missing path.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    std::filesystem::create_directory(dir / "folder");
    const struct {
        std::string path;
        // The limit is inclusive: ten bytes are read with a limit of 10, but with 9 the result is
        // TOO_LARGE.
        std::size_t limit;
        Result result;
        // The expected size of the output afterwards, 0 on every failure.
        std::size_t bytes;
    } cases[] = {
        {dir / "ten", 10, Result::READ, 10},
        {dir / "empty", 10, Result::READ, 0},
        {dir / "ten", 9, Result::TOO_LARGE, 0},
        {dir / "fifo", 10, Result::NOT_REGULAR, 0},
        {dir / "folder", 10, Result::NOT_REGULAR, 0},
        {dir / "missing", 10, Result::MISSING, 0},
        {dir / "ten/below", 10, Result::MISSING, 0},
    };
    for (const auto& c : cases) {
        // Starting from three old bytes shows the output is replaced: it ends with 10 or 0 bytes,
        // never 13 or 3.
        std::vector<unsigned char> bytes = {'o', 'l', 'd'};
        std::string error;
        EXPECT_EQ(InputFile::read(c.path, c.limit, bytes, error), c.result) << c.path;
        EXPECT_EQ(bytes.size(), c.bytes) << c.path;
        EXPECT_EQ(error.empty(), c.result == Result::READ) << c.path << ": " << error;
    }
    // The same through the text form.
    std::string text;
    std::string error;
    // The std::string overload takes the same limit and gives the same result codes.
    EXPECT_EQ(InputFile::read(dir / "ten", 10, text, error), Result::READ);
    EXPECT_EQ(text, std::string(10, 'x'));
}

}  // namespace
