/*
 * Checks the JSON parser, the value type behind it, the writer and the token reader against fixed
 * texts. Text goes through parseJson into a JsonObject, whose members are JsonValue objects, and
 * toJson turns that object back into text. JsonReader takes the other way in: it stands on one
 * token at a time, and expect, accept and the skip calls move it on, so their order in a test has
 * to follow the text. The larger tests walk a table of named cases under SCOPED_TRACE, so that a
 * failure names its row.
 */
#include "vork/value/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace vork;

namespace {

// The object around the arrays adds a level of its own, so nested(2) gives {"a":[[]]}, which is
// three levels deep. A negative depth would turn into a huge string length.
std::string nested(int depth)
{
    return "{\"a\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

} // namespace

TEST(JsonParse, AcceptsAndRejects)
{
    struct Case
    {
        const char* name;
        // Held as std::string because some rows are built at run time, such as the nested ones.
        std::string text;
        bool ok;
    } cases[] = {
        { "empty object", "{}", true },
        { "blanks around", " \t\r\n{ } \n", true },
        { "array at top", "[1]", false },
        { "number at top", "5", false },
        { "empty text", "", false },
        { "unquoted keys, trailing comma", "{a:1, b_2 : \"x\",}", true },
        { "trailing comma in array", "{\"a\":[1,2,]}", false },
        { "empty array", "{\"a\":[]}", true },
        // every number the writers write reads back: an exponent needs no fraction before it
        { "exponent without fraction", "{\"a\":1e5}", true },
        { "signed exponent without fraction", "{\"a\":1e-07,\"b\":-1E+20}", true },
        { "exponent after zero", "{\"a\":0e0}", true },
        { "exponent after fraction", "{\"a\":1.5e10}", true },
        { "exponent without digits", "{\"a\":1e}", false },
        { "exponent sign without digits", "{\"a\":1e+}", false },
        { "exponent sign before a comma", "{\"a\":1e-,\"b\":1}", false },
        { "leading zero digits", "{\"a\":01}", false },
        { "minus alone", "{\"a\":-}", false },
        { "values starting with 1 and 9", "{\"a\":1,\"b\":9,\"c\":[9,1]}", true },
        { "value starting with a plus", "{\"a\":+1}", false },
        { "value starting with a point", "{\"a\":.5}", false },
        { "value starting with a letter", "{\"a\":x}", false },
        { "value starting with a colon", "{\"a\"::}", false },
        { "array element starting with a letter", "{\"a\":[1,x]}", false },
        { "comments", "{/* c */\"a\"//line\n:1 /**/}", true },
        { "stars inside a block comment", "{/** c **/\"a\":1 /***/ /* x * y */}", true },
        { "a star before the end of a block comment", "{/* c *", false },
        { "line comment to the end of the text", "{\"a\":1} // tail", true },
        { "line comment ended by a return", "{// c\r\"a\":1}", true },
        { "slash alone", "{\"a\":1/}", false },
        { "unterminated", "{\"a\":1", false },
        { "missing colon", "{\"a\" 1}", false },
        { "short literal", "{\"a\":tru}", false },
        { "literal with tail", "{\"a\":truex}", false },
        { "text after top value", "{} x", false },
        { "second top value", "{},{}", false },
        { "bad escape", "{\"a\":\"\\q\"}", false },
        { "control character outside strings", std::string("{\x01}"), false },
        { "control character inside strings", std::string("{\"a\":\"\x01\"}"), true },
        { "unbalanced close", "{\"a\":1}}", false },
        { "wrong close", "{\"a\":[1}}", false },
        { "64 levels", nested(63), true },
        { "65 levels", nested(64), false },
        { "key starting with digit", "{1a:1}", false },
        { "hex value", "{\"a\":0x1F}", true },
        { "hex digits at the ends of the letters", "{\"a\":0xaf,\"b\":0xAF,\"c\":\"\\u00af\\u00AF\"}", true },
        { "hex letter after f", "{\"a\":\"\\u00fg\"}", false },
        { "hex letter after F", "{\"a\":\"\\u00FG\"}", false },
        { "a blank in an escape", "{\"a\":\"\\u00 f\"}", false },
        { "an escape cut by the quote", "{\"a\":\"\\u00f\"}", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JsonObject target;
        // The target already holds a member, so a rejected text can be shown to leave it as it
        // was. This matters for texts that fail late: in {"a":1}} the object is complete before
        // the extra brace is met, and "a" still must not reach the target.
        target.append("keep", JsonValue(1.0));
        EXPECT_EQ(parseJson(target, c.text), c.ok);
        if (!c.ok) {
            // Checked for rejected texts only; what becomes of "keep" after a successful parse is
            // left open here.
            ASSERT_EQ(target.size(), 1u);
            EXPECT_NE(target.find("keep"), nullptr);
        }
    }
}

TEST(JsonParse, DepthLimitIsSixtyFourLevels)
{
    JsonObject target;
    // The object itself is one level: 63 arrays inside make 64.
    EXPECT_TRUE(parseJson(target, nested(63)));
    // Sixty-four arrays plus the object make 65 levels. Together with the call above this fixes
    // the limit from both sides, so a shift by one in either direction fails.
    EXPECT_FALSE(parseJson(target, nested(64)));
}

TEST(JsonParse, Values)
{
    JsonObject o;
    // One text carries a member for each form of value. The lookups below depend on it, so a
    // failed parse ends the test here.
    ASSERT_TRUE(parseJson(o,
        "{\"n\":-12.25, \"h\":0x1F, big:1.5e10, t:true, f:false, z:null, s:\"a\\\"\\\\\\/\\b\\f\\n\\r\\t\","
        "u:\"\\u00e9\", pair:\"\\ud83d\\ude00\", lone:\"\\ud800x\", raw:\"\xc3\xa9\", "
        "obj:{in:[1,\"two\"]}}"));
    // The numbers in this test have exact binary forms, so plain equality is enough.
    EXPECT_EQ(o["n"].number(), -12.25);
    EXPECT_EQ(o["h"].number(), 31);
    EXPECT_EQ(o["big"].number(), 1.5e10);
    EXPECT_TRUE(o["t"].boolValue());
    EXPECT_FALSE(o["f"].boolValue());
    EXPECT_EQ(o["z"].kind(), JsonValue::Null);
    EXPECT_EQ(o["s"].string(), "a\"\\/\b\f\n\r\t");
    // The escape names code point E9, which takes two bytes in UTF-8. The raw member further down
    // holds the same two bytes unescaped, and they pass through unchanged.
    EXPECT_EQ(o["u"].string(), "\xc3\xa9");
    // The two surrogates join into one code point: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, four
    // bytes in UTF-8. Encoding the halves separately would give six bytes.
    EXPECT_EQ(o["pair"].string(), "\xf0\x9f\x98\x80");
    // A high surrogate without its partner becomes the replacement character U+FFFD, and the x
    // behind it is not swallowed.
    EXPECT_EQ(o["lone"].string(), "\xef\xbf\xbdx");
    EXPECT_EQ(o["raw"].string(), "\xc3\xa9");
    const JsonArray& in = o["obj"].asObject()["in"].array();
    // Has to hold before the elements are indexed.
    ASSERT_EQ(in.size(), 2u);
    EXPECT_EQ(in[0].number(), 1);
    EXPECT_EQ(in[1].string(), "two");
}

TEST(JsonParse, NumbersAreReadWhole)
{
    // Expected values are the C conversion's results for the same texts, written out by hand.
    const std::string longFraction = "0." + std::string(60, '0') + "12e70"; // 12e8, over 63 characters
    struct Case
    {
        const char* name;
        std::string text;
        double value;
    } cases[] = {
        { "exponent without fraction", "1e-07", 1e-7 },
        { "plus sign in exponent", "1e+20", 1e20 },
        { "negative with exponent", "-2.5E-3", -2.5e-3 },
        { "long text keeps its exponent", longFraction, 1.2e9 },
        { "hexadecimal", "0x1F", 31 },
        { "negative hexadecimal", "-0x10", -16 },
        { "largest finite", "1.7976931348623157e308", 1.7976931348623157e308 },
        { "smallest subnormal", "4.9406564584124654e-324", 4.9406564584124654e-324 },
        { "beyond the range: infinity", "1.8e308", HUGE_VAL },
        { "below the range: negative infinity", "-1e999", -HUGE_VAL },
        { "below the smallest subnormal: zero", "1e-400", 0.0 },
        { "many digits before the point", std::string(400, '9'), HUGE_VAL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value no row expects, so the row whose result is zero also proves that the
        // function wrote it.
        double value = 7;
        ASSERT_TRUE(readJsonDouble(c.text, value));
        // Exact comparison is intended: the result must be the same double down to the last bit,
        // and it works for the infinities too.
        EXPECT_EQ(value, c.value);
        JsonObject o;
        // The same text goes through the full parser, which must agree with the direct conversion.
        ASSERT_TRUE(parseJson(o, "{\"v\":" + c.text + "}"));
        EXPECT_EQ(o["v"].number(), c.value);
    }
    for (const char* text : { "", "-", "1e", "1e+", "0x", "1.5x", "--1" }) {
        SCOPED_TRACE(text);
        double value = 7;
        EXPECT_FALSE(readJsonDouble(text, value));
        // A refused text still overwrites the output: 7 becomes 0. Callers cannot count on an
        // earlier value surviving a failure.
        EXPECT_EQ(value, 0.0);
    }
}

// The repeated key keeps the place of its first appearance and takes the value of its last: a=1,
// b=2, a=3 reads as a=3, b=2.
TEST(JsonParse, RepeatedKeyOverwritesFirstMember)
{
    JsonObject o;
    ASSERT_TRUE(parseJson(o, "{\"a\":1,\"b\":2,\"a\":3}"));
    ASSERT_EQ(o.size(), 2u);
    // Iteration runs in member order, which is how the place of "a" can be checked.
    auto it = o.begin();
    EXPECT_EQ(it->name, "a");
    EXPECT_EQ(it->value.number(), 3);
    EXPECT_EQ((++it)->name, "b");
}

TEST(JsonParse, ArrayElementsRecordWhereTheyStart)
{
    JsonObject o;
    const std::string text = "{\"a\":[10, \"x\", [1], {}]}";
    ASSERT_TRUE(parseJson(o, text));
    const JsonArray& a = o["a"].array();
    ASSERT_EQ(a.size(), 4u);
    // Offsets count from 0 at the opening brace, so 10 starts at 6, after the five characters of
    // {"a": and the bracket.
    EXPECT_EQ(a[0].sourceOffset, static_cast<int>(text.find("10")));
    // A string element starts at its opening quote, here offset 10, not at its first character.
    EXPECT_EQ(a[1].sourceOffset, static_cast<int>(text.find("\"x\"")));
    EXPECT_EQ(a[2].sourceOffset, static_cast<int>(text.find("[1]")));
    EXPECT_EQ(a[3].sourceOffset, static_cast<int>(text.find("{}")));
}

// asText is a display form, not JSON: strings come without quotes and containers give just the
// name of their kind. Whole numbers print without a point even when large, while 2.5 gets six
// decimals.
TEST(JsonValue, TextForms)
{
    struct Case
    {
        const char* name;
        JsonValue value;
        std::string text;
    } cases[] = {
        { "undefined", JsonValue(), "" },
        { "null", JsonValue(JsonValue::Null), "null" },
        { "true", JsonValue(true), "true" },
        { "whole number", JsonValue(2.0), "2" },
        { "negative whole", JsonValue(-7.0), "-7" },
        { "fraction", JsonValue(2.5), "2.500000" },
        { "large whole", JsonValue(1e20), "100000000000000000000" },
        { "string", JsonValue(std::string("abc")), "abc" },
        { "array", JsonValue(JsonValue::Array), "array" },
        { "object", JsonValue(JsonValue::Object), "object" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.asText(), c.text);
    }
}

TEST(JsonValue, KindsAndCopies)
{
    // A bare Kind is enough to build Null, Array or Object, but a number outside the kinds throws,
    // and so does Undefined; the empty value comes from the default constructor.
    EXPECT_THROW(JsonValue { static_cast<JsonValue::Kind>(9) }, JsnUnhandledType);
    EXPECT_THROW(JsonValue { JsonValue::Undefined }, JsnUnhandledType); // braces: not a declaration
    EXPECT_THROW(JsonValue(1.0).asObject(), JsnInvalidType);
    EXPECT_STREQ(JsnInvalidType().what(), "JsnInvalidType");

    JsonValue a(JsonValue::Object);
    // Looking up a missing name creates the member, and setArray turns it into an array and hands
    // that back for filling.
    a.asObject()["list"].setArray().emplace_back(std::string("x"));
    JsonValue b(a);
    // Emptying the list inside the copy must not reach the original, so the copy has to go down
    // through nested containers.
    b.asObject()["list"].array().clear();
    EXPECT_EQ(a.asObject()["list"].array().size(), 1u);
    // Self-assignment must keep the contents; releasing the old value before copying would destroy
    // the source.
    a = a;
    EXPECT_EQ(a.asObject()["list"].array().size(), 1u);
    JsonValue c(std::move(a));
    EXPECT_EQ(a.kind(), JsonValue::Undefined);
    EXPECT_EQ(c.asObject().size(), 1u);
    c.reset();
    EXPECT_EQ(c.kind(), JsonValue::Undefined);
}

TEST(JsonValue, MoveAssignmentTakesTheValueAndLeavesNothing)
{
    JsonValue a(JsonValue::Object);
    a.asObject()["n"] = JsonValue(2.0);
    // Holds a string first, so the move has to replace content of another kind.
    JsonValue b(std::string("old"));
    b = std::move(a);
    EXPECT_EQ(a.kind(), JsonValue::Undefined);
    ASSERT_EQ(b.kind(), JsonValue::Object);
    EXPECT_EQ(b.asObject().size(), 1u);
    JsonValue& self = b;
    // Source and target are one object here. Taking the value and then clearing the source would
    // leave b Undefined.
    b = std::move(self);
    ASSERT_EQ(b.kind(), JsonValue::Object) << "moving onto itself keeps the value";
    EXPECT_EQ(b.asObject().size(), 1u);
}

TEST(JsonWrite, CompactForms)
{
    JsonObject o;
    o.append("two", JsonValue(2.0));
    o.append("half", JsonValue(2.5));
    o.append("text", JsonValue(std::string("\t\x01/\xc3\xa9\"\\\x7f")));
    // append returns the stored value, so the array can be filled in place.
    o.append("flags", JsonValue(JsonValue::Array)).array().emplace_back(true);
    o["flags"].array().emplace_back(JsonValue::Null);
    // JSON has no form for a number that is not one, so it is written as null.
    o.append("nan", JsonValue(std::nan("")));
    o.append("tiny", JsonValue(1.5e-18));
    // Six decimals would round this to 0.123457, so the expected form uses an exponent and keeps
    // the digits.
    o.append("seven decimals", JsonValue(0.1234567));
    o.append("empty", JsonValue(JsonValue::Object));
    EXPECT_EQ(toJson(o),
        "{\"two\":2,\"half\":2.500000,\"text\":\"\\t\\u0001/\xc3\xa9\\\"\\\\\\u007f\","
        "\"flags\":[true,null],\"nan\":null,\"tiny\":1.5e-18,\"seven decimals\":1.234567e-01,\"empty\":{}}");

    JsonObject undefinedInside;
    undefinedInside.append("u", JsonValue());
    // An Undefined value has no JSON form, and the writer throws rather than dropping the member.
    EXPECT_THROW(toJson(undefinedInside), JsnUnhandledType);
}

TEST(JsonWrite, RoundTrip)
{
    JsonObject o;
    ASSERT_TRUE(
        parseJson(o, "{\"a\":[1,{\"b\":\"line\\nbreak\"}],\"c\":1.0e300,\"d\":-0.125,\"e\":\"\\u0000\"}"));
    // The first output is the reference, not the input, since writing may change the spelling:
    // -0.125 comes out with six decimals. From then on, parsing and writing must reproduce the
    // text exactly.
    const std::string text = toJson(o);
    JsonObject again;
    ASSERT_TRUE(parseJson(again, text));
    EXPECT_EQ(toJson(again), text);
    EXPECT_EQ(again["c"].number(), 1e300);
    // Built by count, because a plain literal would end at the zero byte and give an empty string.
    EXPECT_EQ(again["e"].string(), std::string(1, '\0'));
}

TEST(JsonReader, WalksAndSkips)
{
    JsonReader r("{\"x\":[1,[2,3],{\"a\":4}], \"y\":true, \"z\":{\"q\":[]}}");
    ASSERT_TRUE(r.expect(JsonToken::BeginObject));
    ASSERT_TRUE(r.accept(JsonToken::Key));
    // The key stays readable after the reader has moved past it to the value.
    EXPECT_EQ(r.lastKey(), "x");
    ASSERT_TRUE(r.expect(JsonToken::BeginArray));
    // Called with the opening bracket already consumed; it passes the nested array and object and
    // the closing bracket too, so the reader lands on the key "y".
    ASSERT_TRUE(r.skipArray());
    EXPECT_EQ(r.token(), JsonToken::Key);
    EXPECT_EQ(r.text(), "y");
    ASSERT_TRUE(r.accept(JsonToken::Key));
    EXPECT_EQ(r.token(), JsonToken::Value);
    // Describes the token the reader stands on, so it is asked before expect consumes it.
    EXPECT_EQ(r.scalar(), JsonScalar::True);
    ASSERT_TRUE(r.expect(JsonToken::Value));
    ASSERT_TRUE(r.accept(JsonToken::Key));
    // Skips a whole value from its first token, here the object with the empty array inside.
    ASSERT_TRUE(r.skipValue());
    ASSERT_TRUE(r.expect(JsonToken::EndObject));
    EXPECT_EQ(r.token(), JsonToken::None);
    EXPECT_EQ(r.status(), JsonOk);
}

TEST(JsonReader, MalformedTextReportsWhere)
{
    const std::string text = "{\n  \"a\": 1,\n  \"b\" 2\n}";
    JsonReader r(text);
    r.expect(JsonToken::BeginObject);
    r.expect(JsonToken::Key);
    r.expect(JsonToken::Value);
    // Still succeeds although the text breaks right after this key. It stands outside the try
    // block, so the error has to wait for the next expect.
    r.expect(JsonToken::Key);
    try {
        r.expect(JsonToken::Value);
        FAIL() << "no exception";
    } catch (const JsonParserException& e) {
        EXPECT_STREQ(e.what(), "expect: unexpected symbol");
        EXPECT_EQ(e.status(), JsonUnexpectedChar);
        // Lines and columns count from 0: the stray 2 sits on the third line behind six
        // characters.
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(e.column(), 6);
    }
}

TEST(JsonReader, UnexpectedTokenWithoutThrowing)
{
    JsonReader r("{\"a\":1}", false);
    EXPECT_TRUE(r.expect(JsonToken::BeginObject));
    // The text is well formed and just the demand is wrong, so the call fails and sets the message
    // while status stays JsonOk. Checking status alone would miss it.
    EXPECT_FALSE(r.expect(JsonToken::EndObject));
    EXPECT_EQ(r.errorMessage(), "expect: unexpected symbol");
    EXPECT_EQ(r.status(), JsonOk);

    JsonReader unterminated("[1, [2", false);
    EXPECT_TRUE(unterminated.expect(JsonToken::BeginArray));
    // The text ends inside the inner array, so the skip has to stop with an error instead of
    // waiting for brackets.
    EXPECT_FALSE(unterminated.skipArray());
    EXPECT_EQ(unterminated.errorMessage(), "expect: unexpected symbol");
}

TEST(JsonReader, SixtyFourNestedArrays)
{
    // No object surrounds these arrays, so 64 brackets are 64 levels, the same limit parseJson
    // keeps.
    const std::string sixtyFour = std::string(64, '[') + std::string(64, ']');
    const std::string sixtyFive = std::string(65, '[') + std::string(65, ']');
    JsonReader ok(sixtyFour, false);
    EXPECT_TRUE(ok.skipValue());
    EXPECT_EQ(ok.status(), JsonOk);
    JsonReader deep(sixtyFive, false);
    EXPECT_FALSE(deep.skipValue());
    EXPECT_EQ(deep.status(), JsonTooDeep);
}

TEST(JsonReader, NumberAtEndOfTextIsFlushed)
{
    JsonReader r("[12, 0x1f");
    r.expect(JsonToken::BeginArray);
    EXPECT_EQ(r.text(), "12");
    r.expect(JsonToken::Value);
    // Nothing follows the last digit to end the number, so the end of the text has to. text()
    // gives the characters as written, not the converted value.
    EXPECT_EQ(r.text(), "0x1f");
    EXPECT_EQ(r.scalar(), JsonScalar::Number);
}
