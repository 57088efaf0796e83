// Lenient reading of another program's JSON: a field of another kind reads as
// absent, and the rest of the document stays usable.

#include <gtest/gtest.h>

#include "Support/JsonFields.h"

namespace fields = velorin::json::fields;

namespace {

// An accessor gives a value only when the field has exactly its kind; any other kind gives nullopt
// or nullptr, with no conversion. integer() takes whole numbers within signed 64 bits. number()
// also reads integers, as doubles. numbers() also needs the asked length. processId() refuses -3
// and 4294967296.
TEST(JsonFields, eachFieldReadsOnlyAsItsOwnKind) {
    const auto j = fields::parse(R"({"s":"a","i":7,"big":18446744073709551615,"f":1.5,"b":true,"n":null,
        "o":{"x":1},"a":[1,2.5],"pid":42,"negative":-3,"huge":4294967296})");
    ASSERT_TRUE(j);
    EXPECT_EQ(fields::text(*j, "s"), "a");
    EXPECT_EQ(fields::text(*j, "i"), std::nullopt);
    EXPECT_EQ(fields::text(*j, "missing"), std::nullopt);
    EXPECT_EQ(fields::integer(*j, "i"), 7);
    EXPECT_EQ(fields::integer(*j, "f"), std::nullopt) << "a fractional number is no integer";
    EXPECT_EQ(fields::integer(*j, "b"), std::nullopt) << "a boolean is no integer";
    EXPECT_EQ(fields::integer(*j, "big"), std::nullopt) << "beyond 64 signed bits";
    EXPECT_EQ(fields::number(*j, "f"), 1.5);
    EXPECT_EQ(fields::number(*j, "i"), 7.0);
    EXPECT_EQ(fields::number(*j, "s"), std::nullopt);
    EXPECT_EQ(fields::flag(*j, "b"), true);
    EXPECT_EQ(fields::flag(*j, "n"), std::nullopt);
    EXPECT_NE(fields::object(*j, "o"), nullptr);
    EXPECT_EQ(fields::object(*j, "a"), nullptr);
    EXPECT_NE(fields::array(*j, "a"), nullptr);
    EXPECT_EQ(fields::array(*j, "o"), nullptr);
    EXPECT_EQ(fields::numbers(*j, "a", 2), (std::vector<double>{1, 2.5}));
    EXPECT_EQ(fields::numbers(*j, "a", 3), std::nullopt) << "the wrong length";
    EXPECT_EQ(fields::processId(*j, "pid"), 42);
    EXPECT_EQ(fields::processId(*j, "negative"), std::nullopt);
    EXPECT_EQ(fields::processId(*j, "huge"), std::nullopt);
    // Fields of what is not an object are absent too.
    EXPECT_EQ(fields::text(*fields::parse("[1]"), "s"), std::nullopt);
}

// Empty text, plain words, a cut-off object and a trailing comma each give nullopt rather than
// throwing.
TEST(JsonFields, textThatIsNotJsonIsNoDocument) {
    for (const char* text : {"", "not json", R"({"a":)", "[1,]"}) EXPECT_EQ(fields::parse(text), std::nullopt) << text;
}

}  // namespace
