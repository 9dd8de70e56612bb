#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/GxSave.h"
#include "platform/net/SharedObject.h"
#include "runtime/Json.h"
#include "support/AudioFixtures.h"

namespace {

// Slots in a store folder of their own; setting the folder again starts a new run's set of records.
class GxSaveTest : public ::testing::Test {
protected:
    void SetUp() override { newRun(); }
    void TearDown() override { native::SharedObject::setStoreFolder(""); }

    void newRun() { native::SharedObject::setStoreFolder(store.path()); }
    std::string file(const std::string& name) const { return store / (name + ".json"); }
    std::string stored(const std::string& name) const {
        std::ifstream in(file(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fixtures::TempFolder store;
};

TEST_F(GxSaveTest, UnboundSlotWritesNothing) {
    GxSave save;
    int calls = 0;
    EXPECT_FALSE(save.flush(0, [&](bool) { ++calls; }));
    EXPECT_FALSE(save.erase());
    EXPECT_FALSE(save.close());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(save.data, nullptr);
    EXPECT_TRUE(save._closeRequested);  // a close asked of an unbound slot stays asked
    EXPECT_TRUE(std::filesystem::is_empty(store.path()));
}

TEST_F(GxSaveTest, CloseWritesAndUnbinds) {
    GxSave save;
    ASSERT_TRUE(save.bind("gx"));
    EXPECT_EQ(save.name, "gx");
    ASSERT_NE(save.data, nullptr);
    save.data->set("score", 12);
    EXPECT_TRUE(save.close());
    EXPECT_EQ(save.data, nullptr);
    EXPECT_EQ(save._sharedObject, nullptr);
    EXPECT_EQ(save.name, std::nullopt);
    EXPECT_FALSE(save._closeRequested);

    newRun();
    GxSave again;
    ASSERT_TRUE(again.bind("gx"));
    EXPECT_EQ(again.data->get("score").asInt(), 12);
}

TEST_F(GxSaveTest, FlushReportsToItsCallbackOnce) {
    GxSave save;
    ASSERT_TRUE(save.bind("slot"));
    std::vector<bool> outcomes;
    EXPECT_TRUE(save.flush(0, [&](bool ok) { outcomes.push_back(ok); }));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_NE(save.data, nullptr);  // a flush keeps the slot bound
    EXPECT_EQ(stored("slot"), "{}");
}

// A write the store cannot make (its folder is gone and a file stands in its place) reports the error to the
// callback; the slot stays bound.
TEST_F(GxSaveTest, FailedWriteReportsError) {
    const std::string folder = store / "sub";
    native::SharedObject::setStoreFolder(folder);
    GxSave save;
    ASSERT_TRUE(save.bind("gx"));
    std::ofstream(folder) << "in the way";
    std::vector<bool> outcomes;
    EXPECT_FALSE(save.flush(0, [&](bool ok) { outcomes.push_back(ok); }));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_NE(save._sharedObject, nullptr);
    EXPECT_FALSE(save.close());
    EXPECT_EQ(save._sharedObject, nullptr);  // a requested close unbinds whatever the outcome
}

TEST_F(GxSaveTest, EraseEmptiesTheSlot) {
    GxSave save;
    ASSERT_TRUE(save.bind("gx"));
    save.data->set("sound", rt::makeAnon({{"volume", 0.2}}));
    ASSERT_TRUE(save.flush());
    EXPECT_TRUE(save.erase());
    EXPECT_EQ(save.data->size(), 0u);
    EXPECT_FALSE(std::filesystem::exists(file("gx")));
}

TEST_F(GxSaveTest, BindingARefusedNameFails) {
    GxSave save;
    ASSERT_TRUE(save.bind("gx"));
    EXPECT_FALSE(save.bind("../outside"));
    EXPECT_EQ(save.data, nullptr);
    EXPECT_EQ(save.name, std::nullopt);
    EXPECT_EQ(save._sharedObject, nullptr);
}

TEST_F(GxSaveTest, RebindingSwitchesSlots) {
    GxSave save;
    ASSERT_TRUE(save.bind("one"));
    save.data->set("a", 1);
    ASSERT_TRUE(save.bind("two"));
    EXPECT_EQ(save.name, "two");
    EXPECT_FALSE(save.data->has("a"));
}

}  // namespace
