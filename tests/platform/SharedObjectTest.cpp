/*
 * Tests named SharedObject records stored as "<name>.json" in a store folder. The areas covered
 * are round trips, damaged or oversized files set aside as ".damaged" copies, and left-over
 * temporary files. Also covered are name checks, failing writes, two processes writing one record,
 * and the default folder. The fixture points the store at a temporary folder and catches warnings
 * through Warnings::setSink. TearDown puts the previous sink back and sets the store folder to "".
 * Calling setStoreFolder again makes getLocal build new objects from the files, and the tests use
 * this as a fresh run.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Lib.h"
#include "platform/errors/Error.h"
#include "platform/net/SharedObject.h"
#include "platform/net/SharedObjectFlushStatus.h"
#include "platform/system/Warnings.h"
#include "runtime/Json.h"
#include "support/AudioFixtures.h"
#include "support/EnvironmentVariable.h"

namespace {

using native::SharedObject;

// Sorted, so comparisons do not depend on the order the directory lists its entries.
std::vector<std::string> filesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Caps the size of files this process writes, as a full disk would; writes past it fail with EFBIG.
class FileSizeLimit {
public:
    // Only the soft limit is lowered; the hard limit stays as saved so the destructor can raise
    // the soft one back.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG, where it would otherwise
        // end the process.
        _savedSignal = signal(SIGXFSZ, SIG_IGN);
        rlimit limit{bytes, _saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit and then the signal handler, so writes after the block's scope are
    // unlimited again.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_saved);
        signal(SIGXFSZ, _savedSignal);
    }

private:
    rlimit _saved{};
    sighandler_t _savedSignal;
};

// Whole file as raw bytes; a file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SharedObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        SharedObject::setStoreFolder(dir.path());
        _previousSink = native::Warnings::setSink([this](const std::string& m) { warnings.push_back(m); });
    }
    void TearDown() override {
        native::Warnings::setSink(_previousSink);
        SharedObject::setStoreFolder("");
    }

    fixtures::TempFolder dir;
    std::vector<std::string> warnings;

private:
    native::Warnings::Sink _previousSink;
};

TEST_F(SharedObjectTest, RoundTripThroughTheFile) {
    auto slot = SharedObject::getLocal("gx");
    // getLocal returns the same object for the same name until the store folder is set again.
    EXPECT_EQ(SharedObject::getLocal("gx"), slot);  // one object per name within a run
    EXPECT_EQ(slot->data->size(), 0u);
    slot->data->set("sound", rt::makeAnon({{"volume", 0.5}, {"mute", true}}));
    EXPECT_EQ(slot->flush(), native::SharedObjectFlushStatus::FLUSHED);
    // Compact JSON with keys in the order they were set, and no temporary file is left once the
    // flush is done.
    EXPECT_EQ(readFile(dir / "gx.json"), R"({"sound":{"volume":0.5,"mute":true}})");
    EXPECT_FALSE(std::filesystem::exists(dir / "gx.json.tmp"));

    SharedObject::setStoreFolder(dir.path());  // as a new run would
    auto again = SharedObject::getLocal("gx");
    EXPECT_NE(again, slot);
    auto sound = again->data->get("sound").asAnon();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->get("volume").asNumber(), 0.5);
    EXPECT_EQ(sound->get("mute").asBool(), true);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SharedObjectTest, DamagedFileIsSetAsideOnceAndTheSlotStartsEmpty) {
    // A cut-off document, a document that is an array rather than an object, and bytes that are
    // not JSON.
    for (const std::string bad : {"{\"sound\": {\"volume\": 0.", "[1, 2]", "\x01\x02 binary"}) {
        warnings.clear();
        fixtures::writeBytes(dir / "gx.json", std::vector<unsigned char>(bad.begin(), bad.end()));
        // A sound record beside the damaged one, to show that setting one file aside leaves the
        // others readable.
        fixtures::writeBytes(dir / "other.json", {'{', '"', 'a', '"', ':', '1', '}'});
        SharedObject::setStoreFolder(dir.path());

        auto slot = SharedObject::getLocal("gx");
        EXPECT_EQ(slot->data->size(), 0u) << bad;
        ASSERT_EQ(warnings.size(), 1u) << bad;
        // The warning names the damaged file's full path.
        EXPECT_NE(warnings[0].find(dir / "gx.json"), std::string::npos) << warnings[0];
        EXPECT_FALSE(std::filesystem::exists(dir / "gx.json"));
        EXPECT_EQ(readFile(dir / "gx.json.damaged"), bad);

        slot->data->set("n", 1);
        slot->flush();
        EXPECT_EQ(readFile(dir / "gx.json"), R"({"n":1})");
        EXPECT_EQ(SharedObject::getLocal("other")->data->get("a").asInt(), 1);  // the rest of the store is untouched
        // The later flush and the other record's reading add no warning.
        EXPECT_EQ(warnings.size(), 1u);
        // Frees the ".damaged" name so the next case sets its file aside under that name and not
        // under "-1".
        std::filesystem::remove(dir / "gx.json.damaged");
    }
}

TEST_F(SharedObjectTest, ASecondDamagedCopyDoesNotReplaceTheFirst) {
    fixtures::writeBytes(dir / "gx.json", {'x'});
    SharedObject::getLocal("gx");
    fixtures::writeBytes(dir / "gx.json", {'y'});
    SharedObject::setStoreFolder(dir.path());
    SharedObject::getLocal("gx");
    EXPECT_EQ(readFile(dir / "gx.json.damaged"), "x");
    // When ".damaged" is taken, the next copy gets "-1" and the first copy is kept.
    EXPECT_EQ(readFile(dir / "gx.json.damaged-1"), "y");
}

// An aside copy that cannot be made (here: every free name taken) must not leave the record unwritable for ever.
TEST_F(SharedObjectTest, ADamagedFileThatCannotBeSetAsideIsReplacedByTheNextFlush) {
    fixtures::writeBytes(dir / "gx.json", {'x'});
    fixtures::writeBytes(dir / "gx.json.damaged", {'0'});
    // ".damaged" and "-1" to "-999" are all taken, so no free name is left.
    for (int n = 1; n < 1000; ++n) fixtures::writeBytes(dir / ("gx.json.damaged-" + std::to_string(n)), {'0'});

    auto slot = SharedObject::getLocal("gx");
    EXPECT_EQ(slot->data->size(), 0u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot be set aside (too many damaged copies"), std::string::npos) << warnings[0];
    slot->data->set("n", 1);
    EXPECT_EQ(slot->flush(), native::SharedObjectFlushStatus::FLUSHED);
    EXPECT_EQ(readFile(dir / "gx.json"), R"({"n":1})");
    // The last numbered copy is not overwritten.
    EXPECT_EQ(readFile(dir / "gx.json.damaged-999"), "0");
}

TEST_F(SharedObjectTest, RecordsOverTheSizeLimitAreNeitherReadNorWritten) {
    // A file one byte over the limit, valid as it is: set aside unread, as a damaged one is.
    const std::string big = "{\"a\":\"" + std::string(SharedObject::MAX_FILE_BYTES - 7, 'x') + "\"}";
    ASSERT_EQ(big.size(), SharedObject::MAX_FILE_BYTES + 1);
    fixtures::writeBytes(dir / "gx.json", std::vector<unsigned char>(big.begin(), big.end()));
    auto slot = SharedObject::getLocal("gx");
    EXPECT_EQ(slot->data->size(), 0u);
    ASSERT_EQ(warnings.size(), 1u);
    // The warning gives the file's size in bytes.
    EXPECT_NE(warnings[0].find(std::to_string(big.size()) + " bytes"), std::string::npos) << warnings[0];
    EXPECT_EQ(std::filesystem::file_size(dir / "gx.json.damaged"), big.size());

    // Data whose text would be over it is not written: the file keeps what it had.
    slot->data->set("a", 1);
    slot->flush();
    // A string of MAX_FILE_BYTES x's makes text longer than the limit once quotes and the key are
    // added.
    slot->data->set("a", std::string(SharedObject::MAX_FILE_BYTES, 'x'));
    EXPECT_THROW(slot->flush(), native::Error);
    EXPECT_EQ(readFile(dir / "gx.json"), R"({"a":1})");
}

// Reading a FIFO would wait for a writer for ever, and a flush would replace what is there: both are left alone.
TEST_F(SharedObjectTest, ARecordPathThatIsNotARegularFileIsRefusedAndLeftAsItIs) {
    // Both the FIFO and the folder must make getLocal throw an Error that names the path, and both
    // must stay as they were.
    ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.json");
    for (const char* name : {"fifo", "folder"}) {
        try {
            SharedObject::getLocal(name);
            ADD_FAILURE() << name << " was opened";
        } catch (const native::Error& e) {
            EXPECT_NE(std::string(e.what()).find(dir / (std::string(name) + ".json")), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo.json"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.json"));
}

// A flush killed part way leaves its temporary file; the next opening of the record removes it, but not the file
// of a flush still under way (it holds its file locked), nor anything that is not this record's temporary file.
TEST_F(SharedObjectTest, TemporaryFilesOfKilledFlushesAreRemovedWhenTheRecordOpens) {
    // Only "gx.json.tmp-Dead01" should go. "Live01" is locked, "other" belongs to a different
    // record, "Dead0" has a shorter suffix, and ".damaged" is not a temporary file.
    for (const char* name :
         {"gx.json.tmp-Dead01", "gx.json.tmp-Live01", "other.json.tmp-Dead02", "gx.json.tmp-Dead0", "gx.json.damaged"})
        fixtures::writeBytes(dir / name, {'{'});
    const int live = ::open((dir / "gx.json.tmp-Live01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    // The exclusive flock stands for a flush under way in another process.
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    SharedObject::getLocal("gx");
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"gx.json.damaged", "gx.json.tmp-Dead0",
                                                             "gx.json.tmp-Live01", "other.json.tmp-Dead02"}));
    ::close(live);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SharedObjectTest, NamesThatCouldLeaveTheFolderAreRefused) {
    // Refused: empty names, path separators, absolute paths, a leading dot, "..", a run of dots,
    // spaces, tabs, non-ASCII bytes, backslashes, and 101 characters.
    for (const std::string& name : std::vector<std::string>{"", "../gx", "a/b", "/etc/passwd", ".hidden", "a..b", "..", "x y", "tab\t",
                                   "caf\xc3\xa9", "a\\b", std::string(101, 'a')})
        EXPECT_THROW(SharedObject::getLocal(name), native::Error) << name;
    // Accepted: letters, digits, '-', '.', '_', up to 100 characters. A flush of an empty record
    // still writes its file.
    for (const std::string& name : std::vector<std::string>{"gx", "save-1.slot_A", std::string(100, 'a')})
        EXPECT_NO_THROW(SharedObject::getLocal(name)->flush()) << name;
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) files.push_back(e.path().filename());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{std::string(100, 'a') + ".json", "gx.json", "save-1.slot_A.json"}));
}

TEST_F(SharedObjectTest, ClearEmptiesTheSameDataAndDeletesTheFile) {
    auto slot = SharedObject::getLocal("gx");
    rt::AnonPtr held = slot->data;
    held->set("a", 1);
    slot->flush();
    slot->clear();
    // clear empties the data object the caller holds rather than replacing it.
    EXPECT_EQ(slot->data, held);
    EXPECT_EQ(held->size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "gx.json"));
    slot->clear();  // nothing left to delete: still fine
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SharedObjectTest, AWriteThatFailsRaisesThePlatformErrorAndKeepsNothingHalfDone) {
    // A regular file in the store folder's path, so the folder cannot be made.
    fixtures::writeBytes(dir / "blocker", {'x'});  // a file where the store folder should be
    SharedObject::setStoreFolder(dir / "blocker/store");
    auto slot = SharedObject::getLocal("gx");
    slot->data->set("a", 1);
    EXPECT_THROW(slot->flush(), native::Error);

    // A full disk (a file-size limit makes the write fail part way): the old file stays whole, no temporary is left.
    SharedObject::setStoreFolder(dir.path());
    auto good = SharedObject::getLocal("gx");
    good->data->set("a", 1);
    good->flush();
    good->data->set("a", std::string(4096, 'x'));
    {
        // 64 bytes allows the old {"a":1} file but not the 4096-byte text, so the write fails part
        // way through.
        FileSizeLimit limit(64);
        EXPECT_THROW(good->flush(), native::Error);
    }
    EXPECT_EQ(readFile(dir / "gx.json"), R"({"a":1})");
    // No temporary file is left behind by either failure.
    EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"blocker", "gx.json"}));
}

TEST_F(SharedObjectTest, TwoCopiesFlushingTheSameRecordAtOnceNeverFail) {
    // Two processes (two running copies of the game) write the same record in a tight loop.
    constexpr int WRITES = 200;
    // Each writer flushes 200 times, and both end with i set to 199, so the final file holds 199
    // whichever of them wrote last.
    auto write = [](int who) {
        auto slot = SharedObject::getLocal("gx");
        for (int i = 0; i < WRITES; ++i) {
            slot->data->set("writer", who);
            slot->data->set("i", i);
            slot->flush();
        }
    };
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            write(2);
        } catch (...) {
            // _exit ends the child without running the test framework's exit handlers, and the
            // exit code tells the parent whether a flush threw.
            _exit(1);
        }
        _exit(0);
    }
    EXPECT_NO_THROW(write(1));
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other copy's flush failed";

    auto stored = rt::Json::parse(readFile(dir / "gx.json")).asAnon();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->get("i").asInt(), WRITES - 1);
    // Every temporary file of both writers has been renamed or removed.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"gx.json"});
}

TEST_F(SharedObjectTest, AFileNestedTooDeeplyIsDamagedNotACrash) {
    // 100000 nested arrays must be refused with a warning and set aside rather than parsed by deep
    // recursion.
    const std::string deep = "{\"sound\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    fixtures::writeBytes(dir / "gx.json", std::vector<unsigned char>(deep.begin(), deep.end()));
    auto slot = SharedObject::getLocal("gx");
    EXPECT_EQ(slot->data->size(), 0u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("nested deeper"), std::string::npos) << warnings[0];
    EXPECT_EQ(readFile(dir / "gx.json.damaged"), deep);
}

TEST_F(SharedObjectTest, TextThatIsNotUtf8IsStoredWithReplacementCharacters) {
    auto slot = SharedObject::getLocal("gx");
    slot->data->set("name", std::string("bad\xff\xfe"));
    EXPECT_EQ(slot->flush(), native::SharedObjectFlushStatus::FLUSHED);
    // Each of the bytes 0xFF and 0xFE becomes U+FFFD, written as EF BF BD.
    EXPECT_EQ(readFile(dir / "gx.json"), "{\"name\":\"bad\xEF\xBF\xBD\xEF\xBF\xBD\"}");
}

TEST_F(SharedObjectTest, ARefusedNameIsQuotedWithItsControlBytesEscaped) {
    try {
        // Six bytes, including a NUL, which the explicit length keeps. The message shows the
        // newline as \n, and NUL and DEL as \x00 and \x7f.
        SharedObject::getLocal(std::string("a\nb\0c\x7f", 6));
        ADD_FAILURE() << "the name was accepted";
    } catch (const native::Error& e) {
        EXPECT_EQ(std::string(e.what()), "SharedObject: invalid name \"a\\nb\\x00c\\x7f\"");
    }
}

TEST_F(SharedObjectTest, DefaultFolderIsTheUsersDataFolderForTheApplication) {
    SharedObject::setStoreFolder("");
    native::Lib::setPackage("Quilbo", "quilbo-test", "org.quilbo.test", "1.0");
    // With the store folder set to "", the default is XDG_DATA_HOME followed by the package's
    // second name.
    const fixtures::EnvironmentVariable data("XDG_DATA_HOME", dir.path());
    EXPECT_EQ(SharedObject::storeFolder(), dir / "quilbo-test");
    SharedObject::getLocal("gx")->flush();
    EXPECT_TRUE(std::filesystem::exists(dir / "quilbo-test/gx.json"));
}

}  // namespace
