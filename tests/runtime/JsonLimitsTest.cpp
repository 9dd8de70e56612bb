#include <gtest/gtest.h>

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

TEST(JsonLimits, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    const std::string text = rt::Json::stringify(rt::Dynamic(rt::makeAnon({{"name", std::string("a\xff" "b\xc3")}})));
    EXPECT_EQ(text, "{\"name\":\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\"}");
    EXPECT_EQ(rt::Json::parse(text).asAnon()->get("name").toString(), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
}

}  // namespace
