#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/Exception.h"
#include "runtime/Json.h"

namespace {

std::string nestedArrays(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonLimits, NestingBeyondTheLimitIsMalformedNotAStackOverflow) {
    EXPECT_NO_THROW(rt::Json::parse(nestedArrays(rt::Json::MAX_DEPTH)));
    for (int depth : {rt::Json::MAX_DEPTH + 2, 100000}) {
        try {
            rt::Json::parse("{\"sound\":" + nestedArrays(depth) + "}");
            ADD_FAILURE() << depth << " levels were accepted";
        } catch (const rt::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("nested deeper"), std::string::npos) << e.what();
        }
    }
}

TEST(JsonLimits, TextLongerThanTheLimitIsRefusedUnread) {
    const std::string longest = "\"" + std::string(rt::Json::MAX_TEXT_BYTES - 2, 'x') + "\"";
    EXPECT_EQ(rt::Json::parse(longest).toString().size(), rt::Json::MAX_TEXT_BYTES - 2);
    try {
        rt::Json::parse(longest + " ");
        ADD_FAILURE() << "the text was parsed";
    } catch (const rt::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("too long"), std::string::npos) << e.what();
    }
}

// Objects are built with an index once they are wide, so a wide one costs no more per key than a narrow one; a
// repeated key keeps its first place and takes its last value either way.
TEST(JsonLimits, ARepeatedKeyKeepsItsPlaceAndTakesItsLastValue) {
    for (int width : {3, 100}) {
        std::string text = "{";
        for (int i = 0; i < width; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        text += "\"k1\":-1,\"k0\":-2}";
        const rt::AnonPtr o = rt::Json::parse(text).asAnon();
        ASSERT_NE(o, nullptr);
        ASSERT_EQ(o->size(), static_cast<std::size_t>(width)) << width;
        EXPECT_EQ(o->entries()[0].first, "k0");
        EXPECT_EQ(o->entries()[0].second.asInt(), -2) << width;
        EXPECT_EQ(o->entries()[1].second.asInt(), -1) << width;
        EXPECT_EQ(o->entries()[2].second.asInt(), 2) << width;
    }
}

// What parses can be written, and the writer refuses what is nested deeper, such as a value that holds itself,
// rather than overflow the stack.
TEST(JsonLimits, WritingStopsAtTheSameDepth) {
    const std::string deepest = nestedArrays(rt::Json::MAX_DEPTH + 1);
    EXPECT_EQ(rt::Json::stringify(rt::Json::parse(deepest)), deepest);
    auto loop = std::make_shared<rt::Anon>();
    loop->set("self", loop);
    EXPECT_THROW(rt::Json::stringify(rt::Dynamic(loop)), rt::Exception);
    loop->remove("self");  // lets it go
}

TEST(JsonLimits, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    const std::string text = rt::Json::stringify(rt::Dynamic(rt::makeAnon({{"name", std::string("a\xff" "b\xc3")}})));
    EXPECT_EQ(text, "{\"name\":\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\"}");
    EXPECT_EQ(rt::Json::parse(text).asAnon()->get("name").toString(), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

}  // namespace
