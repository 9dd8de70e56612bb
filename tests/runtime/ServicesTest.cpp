/*
 * Checks the runtime's services other than reflection. These cover captured trace lines, the text
 * forms, equality and calls of Dynamic, and JSON and XML parsing with their error cases. They also
 * cover the XML size limit and the seeded random sequence.
 */
#include <gtest/gtest.h>

#include "runtime/Dynamic.h"
#include "runtime/Exception.h"
#include "runtime/Json.h"
#include "runtime/Random.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"

namespace {

TEST(Trace, LineIsFileNameLineAndText) {
    rt::TraceCapture capture;
    RT_TRACE("hello");
    // The line just above is the RT_TRACE call, so these two lines must stay adjacent.
    int line = __LINE__ - 1;
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.lines()[0], "ServicesTest.cpp:" + std::to_string(line) + ": hello");
}

TEST(Dynamic, TextFormsAndEquality) {
    rt::Dynamic missing(std::optional<std::string>{});
    EXPECT_EQ("a" + missing.toString(), "anull");
    // A whole-number float prints without a decimal part.
    EXPECT_EQ(rt::Dynamic(2.0).toString(), "2");
    EXPECT_EQ(rt::Dynamic::array({1, "x", 0.5}).toString(), "[1,x,0.5]");
    rt::Dynamic o(rt::makeAnon({{"b", 1}, {"a", true}}));
    // Anonymous objects keep insertion order, b before a.
    EXPECT_EQ(o.toString(), "{ b : 1, a : true }");
    // Int 1 and Float 1.0 compare equal by value.
    EXPECT_EQ(rt::Dynamic(1), rt::Dynamic(1.0));
    EXPECT_NE(rt::Dynamic::array(), rt::Dynamic::array());  // arrays compare by identity
    rt::Dynamic f([](const rt::Args& a) -> rt::Dynamic { return a.at(0).asInt() + 1; });
    EXPECT_EQ(f.call({41}).asInt(), 42);
    // Calling a value that holds no function throws.
    EXPECT_THROW(rt::Dynamic(3).call(), rt::Exception);
}

TEST(Json, RoundTripKeepsOrderAndKinds) {
    rt::Dynamic v = rt::Json::parse(R"({"sound":{"volume":0.5,"mute":false},"n":3,"big":5000000000,"l":[1,"a",null]})");
    auto root = v.asAnon();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->keys(), (std::vector<std::string>{"sound", "n", "big", "l"}));
    EXPECT_EQ(root->get("n").kind(), rt::Dynamic::Kind::Int);
    // 3 stays Int, but 5000000000 parses as Float, and stringify writes it back as 5000000000.0,
    // so a reparse keeps the kind.
    EXPECT_EQ(root->get("big").kind(), rt::Dynamic::Kind::Float);
    EXPECT_EQ(root->get("sound").asAnon()->get("volume").asNumber(), 0.5);
    EXPECT_EQ(rt::Json::stringify(v), R"({"sound":{"volume":0.5,"mute":false},"n":3,"big":5000000000.0,"l":[1,"a",null]})");
}

TEST(Json, MalformedTextIsAnError) {
    // The cases are empty text, an unclosed object, a missing value, an unclosed array, a cut-off
    // literal and a trailing brace.
    for (const char* bad : {"", "{", "{\"a\":}", "[1,2", "nul", "{\"a\":1}}"})
        EXPECT_THROW(rt::Json::parse(bad), rt::Exception) << bad;
}

TEST(Xml, ElementsNamesAndAttributes) {
    rt::XmlNode doc = rt::Xml::parse(R"(<font><info face="x"/><chars count="2"><char id="65"/><char id="66"/></chars></font>)");
    rt::XmlNode font = doc.firstElement();
    EXPECT_EQ(font.name(), "font");
    auto chars = font.elementsNamed("chars");
    ASSERT_EQ(chars.size(), 1u);
    auto list = chars[0].elements();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].attribute("id"), "66");
    EXPECT_EQ(list[1].attribute("missing"), std::nullopt);
}

TEST(Xml, MalformedTextIsAnError) {
    for (const char* bad : {"<a>", "<a></b>", "<a x=1/>", "<<"}) EXPECT_THROW(rt::Xml::parse(bad), rt::Exception) << bad;
}

TEST(Xml, TextLongerThanTheLimitIsAnError) {
    // The "<a>" and "</a>" tags take 7 bytes, so the text is exactly MAX_TEXT_BYTES long and
    // parses; one more byte throws.
    std::string text = "<a>" + std::string(rt::Xml::MAX_TEXT_BYTES - 7, 'x') + "</a>";
    EXPECT_EQ(rt::Xml::parse(text).firstElement().name(), "a");
    text += ' ';
    EXPECT_THROW(rt::Xml::parse(text), rt::Exception);
}

TEST(Random, SeedingRepeatsTheSequence) {
    rt::Random::seed(7);
    double a = rt::Random::next();
    int b = rt::Random::below(10);
    rt::Random::seed(7);
    EXPECT_EQ(rt::Random::next(), a);
    EXPECT_EQ(rt::Random::below(10), b);
    EXPECT_GE(a, 0.0);
    EXPECT_LT(a, 1.0);
    // below(0) gives 0 rather than failing.
    EXPECT_EQ(rt::Random::below(0), 0);
}

}  // namespace
