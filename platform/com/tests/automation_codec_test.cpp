// Request and reply lines in detail: \u escapes, object handles, options objects, member ids, the
// escapes and numbers written, and requests written by clients.
#include "platform/com/automation_protocol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace platform::com;

namespace {

// Builds a whole request around the fields under test: id 3, kind "method" and object 1 are fixed,
// and fields follows a comma, so it must hold at least one member and no closing brace. With
// "member":"Run" the line becomes {"id":3,"kind":"method","obj":1,"member":"Run"}.
std::optional<AutomationRequest> method(const std::string& fields, std::string& error)
{
    return decodeAutomationRequest(R"({"id":3,"kind":"method","obj":1,)" + fields + "}", &error);
}

TEST(AutomationCodec, UnicodeEscapesTakeFourHexDigitsOfEitherCase)
{
    // The refused rows sit on the edges of the digit ranges: in ASCII '/' and ':' enclose 0-9, '@'
    // comes just before 'A', '`' just before 'a', and g and G follow the last hex letters. A range
    // test that is off by one would accept one of them. In the row with three digits the closing
    // quote stands where the fourth digit belongs.
    const struct
    {
        // Raw literals keep the backslash, so the decoder and not the compiler resolves the
        // escape.
        const char* escaped;
        std::u16string name; // empty: refused
    } cases[] = {
        { R"(\u0030\u0039)", u"09" },
        { R"(\u0041x)", u"Ax" },
        { R"(\u00e9\u00C9)", u"\u00e9\u00c9" },
        { R"(\u20ac\u20AC)", u"\u20ac\u20ac" },
        { R"(\uabcd\uABCD)", u"\uabcd\uabcd" },
        { R"(\u0fFf)", u"\u0fff" },
        { R"(\uFEDC!)", u"\ufedc!" },
        { R"(\u123)", u"" },
        { R"(\u00g0)", u"" },
        { R"(\u00G0)", u"" },
        { R"(\u00/0)", u"" },
        { R"(\u00:0)", u"" },
        { R"(\u00@0)", u"" },
        { R"(\u00`0)", u"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escaped);
        std::string error;
        // The escape is placed inside the quotes of "member", so its decoded form can be read back
        // from memberName.
        const auto request = method(std::string(R"("member":")") + c.escaped + "\"", error);
        ASSERT_EQ(request.has_value(), !c.name.empty()) << error;
        if (request)
            EXPECT_EQ(request->memberName, c.name);
        else
            EXPECT_NE(error.find("escape"), std::string::npos) << error;
    }
}

// Handles and member ids have different ranges: an argument's handle may be 0 but not negative,
// while a member id may be any signed 32-bit number, 0 and negative ones included.
TEST(AutomationCodec, ObjectHandlesAndMemberIdsStayInRange)
{
    const struct
    {
        const char* name;
        std::string fields;
        bool accepted;
        std::int64_t handle;
        // The limits are tried from both sides: -2147483648 and 2147483647 are taken, one further
        // out is refused instead of wrapping round to a valid id.
        DISPID member;
    } cases[] = {
        { "handle 0 is none", R"("member":1,"args":[{"vt":"dispatch","handle":0}])", true, 0, 1 },
        { "handle 9", R"("member":1,"args":[{"vt":"dispatch","handle":9}])", true, 9, 1 },
        { "negative handle", R"("member":1,"args":[{"vt":"dispatch","handle":-1}])", false, 0, 0 },
        { "handle missing", R"("member":1,"args":[{"vt":"dispatch"}])", false, 0, 0 },
        { "lowest member id", R"("member":-2147483648,"args":[{"vt":"dispatch","handle":1}])", true, 1,
            INT32_MIN },
        { "highest member id", R"("member":2147483647,"args":[{"vt":"dispatch","handle":1}])", true, 1,
            INT32_MAX },
        { "member id below", R"("member":-2147483649,"args":[])", false, 0, 0 },
        { "member id above", R"("member":2147483648,"args":[])", false, 0, 0 },
        { "member id 0", R"("member":0,"args":[{"vt":"dispatch","handle":2}])", true, 2, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto request = method(c.fields, error);
        ASSERT_EQ(request.has_value(), c.accepted) << error;
        // A refused row has no request to look into, and its handle and member columns are only
        // fillers.
        if (!request)
            continue;
        // A number in "member" selects the call by id; a string would fill memberName instead.
        EXPECT_TRUE(request->memberById);
        EXPECT_EQ(request->memberId, c.member);
        // Accepted rows must carry exactly one argument, because the checks below index args[0].
        ASSERT_EQ(request->args.size(), 1u);
        EXPECT_EQ(request->args[0].vt, VT_DISPATCH);
        // Object handles and options objects both have the type VT_DISPATCH, so isOptions is the
        // only thing checked here that tells them apart.
        EXPECT_FALSE(request->args[0].isOptions);
        // A handle travels in the integer field of the value, the same field that holds i4
        // numbers.
        EXPECT_EQ(request->args[0].integer, c.handle);
    }
}

// An options argument becomes one WireValue with a list of name and value pairs. The second half
// pins the exact refusal texts, so a changed wording in the decoder must be changed here too.
TEST(AutomationCodec, OptionsHoldPlainValuesOnly)
{
    std::string error;
    const auto request = method(
        R"("member":"Open","args":[{"vt":"options","value":{"Path":{"vt":"bstr","value":"/a"},"Count":{"vt":"i4","value":3}}}])",
        error);
    ASSERT_TRUE(request) << error;
    ASSERT_EQ(request->args.size(), 1u);
    const WireValue& options = request->args[0];
    EXPECT_TRUE(options.isOptions);
    EXPECT_EQ(options.vt, VT_DISPATCH);
    ASSERT_EQ(options.options.size(), 2u);
    // The pairs keep the order in which they were sent: "Path" stays before "Count", although
    // sorting by name would swap them.
    EXPECT_EQ(options.options[0].first, u"Path");
    EXPECT_EQ(options.options[0].second.text, u"/a");
    EXPECT_EQ(options.options[1].first, u"Count");
    EXPECT_EQ(options.options[1].second.integer, 3);

    // Nested options and an object handle are refused with different texts. In the last row 40000
    // exceeds the i2 maximum of 32767, and the inner value's own message comes out unchanged
    // rather than a general one about options.
    const struct
    {
        const char* name;
        std::string args;
        const char* error;
    } refused[] = {
        { "options in options", R"({"vt":"options","value":{"a":{"vt":"options","value":{}}}})",
            "options must be one object of values" },
        { "an object in options", R"({"vt":"options","value":{"a":{"vt":"dispatch","handle":1}}})",
            "an option holds a plain value" },
        { "options of a list", R"({"vt":"options","value":[]})", "options must be one object of values" },
        { "options without a value", R"({"vt":"options"})", "options must be one object of values" },
        { "a bad value inside", R"({"vt":"options","value":{"a":{"vt":"i2","value":40000}}})",
            "bad integer value" },
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(method(R"("member":"Open","args":[)" + c.args + "]", error));
        EXPECT_EQ(error, c.error);
    }
}

// The counts lie on both sides of the limit: 8 is the last one accepted, 9 the first one refused,
// and 0 shows that an empty list is valid.
TEST(AutomationCodec, ACallTakesAtMostEightArguments)
{
    for (std::size_t count : { 0u, 1u, 7u, 8u, 9u, 12u }) {
        SCOPED_TRACE(count);
        std::string args;
        // The comma goes before every value but the first. A count of 2 gives
        // {"vt":"i4","value":0},{"vt":"i4","value":1}.
        for (std::size_t i = 0; i < count; ++i)
            args += std::string(i ? "," : "") + R"({"vt":"i4","value":)" + std::to_string(i) + "}";
        std::string error;
        const auto request = method(R"("member":"Run","args":[)" + args + "]", error);
        ASSERT_EQ(request.has_value(), count <= 8) << error;
        if (!request) {
            EXPECT_EQ(error, "\"args\" must be a list of at most 8 values");
            continue;
        }
        ASSERT_EQ(request->args.size(), count);
        // Each value equals its position, so a lost or reordered argument shows up as a mismatch.
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(request->args[i].integer, static_cast<std::int64_t>(i));
    }
}

// A class that is absent, empty or not a string gets the same refusal.
TEST(AutomationCodec, CreateNeedsAClassName)
{
    for (const char* line : { R"({"id":1,"kind":"create"})", R"({"id":1,"kind":"create","class":""})",
             R"({"id":1,"kind":"create","class":5})" }) {
        SCOPED_TRACE(line);
        std::string error;
        // Starts at 0 so that the 1 expected below can only come from the line. The id is
        // delivered even when the request is refused, which lets a caller address its error reply.
        std::int64_t id = 0;
        EXPECT_FALSE(decodeAutomationRequest(line, &error, &id));
        EXPECT_EQ(error, "create needs \"class\"");
        EXPECT_EQ(id, 1);
    }
    std::string error;
    const auto request = decodeAutomationRequest(R"({"id":2,"kind":"create","class":"Qor.App"})", &error);
    ASSERT_TRUE(request) << error;
    EXPECT_EQ(request->kind, AutomationRequest::Kind::Create);
    EXPECT_EQ(request->className, u"Qor.App");
}

// Pins the exact bytes of a reply line, including its member order and the newline at the end.
TEST(AutomationCodec, RepliesEscapeControlCharactersAndWriteShortestNumbers)
{
    const struct
    {
        std::u16string description;
        const char* written;
    } cases[] = {
        { u"a\x01z", R"("a\u0001z")" },
        { u"\x1f \x7f", "\"\\u001f \x7f\"" },
        { u"\x10\x0f\x0b", R"("\u0010\u000f\u000b")" },
        { u"tab\tline\nret\r", R"("tab\tline\nret\r")" },
        { u"\"q\" \\", R"("\"q\" \\")" },
        { u"\u00e9", "\"\xc3\xa9\"" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // A null result pointer leaves "result" out of the line altogether.
        EXPECT_EQ(encodeAutomationReply(5, 0, nullptr, c.description),
            std::string(R"({"id":5,"hr":0,"description":)") + c.written + "}\n");
    }
    // The expected text is the shortest one that reads back as the same double: 0.1 rather than
    // 0.10000000000000001, and 3 without a decimal point.
    const struct
    {
        double real;
        const char* written;
    } numbers[] = { { 2.5, "2.5" }, { -0.125, "-0.125" }, { 1e300, "1e+300" }, { 3, "3" }, { 0.1, "0.1" } };
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.written);
        WireValue v;
        v.vt = VT_R8;
        v.real = n.real;
        // The mirror case of the loop above: an empty description is left out while the result is
        // written. Negative ids and hr values appear as signed decimals.
        EXPECT_EQ(encodeAutomationReply(-6, -2147024809, &v, u""),
            std::string(R"({"id":-6,"hr":-2147024809,"result":{"vt":"r8","value":)") + n.written + "}}\n");
        const auto back = decodeAutomationReply(encodeAutomationReply(1, 0, &v, u""));
        ASSERT_TRUE(back);
        // Exact equality is intended here: shortest digits must lose nothing on the way out and
        // back.
        EXPECT_EQ(back->result.real, n.real);
    }
}

// Each kind writes only the fields it uses, so values set for other kinds must not reach the line.
TEST(AutomationCodec, RequestsAreWrittenForEachKind)
{
    AutomationRequest create;
    create.id = 1;
    create.kind = AutomationRequest::Kind::Create;
    create.className = u"Qor.App";
    create.object = 4; // not written for a create
    EXPECT_EQ(encodeAutomationRequest(create), "{\"id\":1,\"kind\":\"create\",\"class\":\"Qor.App\"}\n");

    AutomationRequest release;
    release.id = 2;
    release.kind = AutomationRequest::Kind::Release;
    release.object = 4;
    // A release needs only its object, so this name must not be written.
    release.memberName = u"Ignored";
    EXPECT_EQ(encodeAutomationRequest(release), "{\"id\":2,\"kind\":\"release\",\"obj\":4}\n");

    AutomationRequest call;
    call.id = 3;
    call.kind = AutomationRequest::Kind::Method;
    call.object = 4;
    // Selects memberId, which is written as a bare number; otherwise memberName is written as a
    // string, as in the get request below.
    call.memberById = true;
    call.memberId = -5;
    WireValue a, b, c;
    a.vt = VT_I4;
    a.integer = 7;
    b.vt = VT_BSTR;
    b.text = u"x";
    c.vt = VT_DISPATCH;
    // For a dispatch value the integer is written under "handle" instead of "value".
    c.integer = 2;
    call.args = { a, b, c };
    const std::string line = encodeAutomationRequest(call);
    EXPECT_EQ(line,
        "{\"id\":3,\"kind\":\"method\",\"obj\":4,\"member\":-5,\"args\":[{\"vt\":\"i4\",\"value\":7},"
        "{\"vt\":\"bstr\",\"value\":\"x\"},{\"vt\":\"dispatch\",\"handle\":2}]}\n");
    std::string error;
    // Cuts off the final newline, so the decoder gets just the JSON object.
    const auto back = decodeAutomationRequest(line.substr(0, line.size() - 1), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->memberId, -5);
    ASSERT_EQ(back->args.size(), 3u);
    EXPECT_EQ(back->args[2].integer, 2);

    AutomationRequest get;
    get.id = 4;
    get.kind = AutomationRequest::Kind::Get;
    get.object = 1;
    get.memberName = u"Name";
    // A get without arguments still writes an empty "args" list, unlike the release above, which
    // has none.
    EXPECT_EQ(encodeAutomationRequest(get), "{\"id\":4,\"kind\":\"get\",\"obj\":1,\"member\":\"Name\",\"args\":[]}\n");
}

// The two optional parts of a reply are treated differently when they are wrong: a description
// that is not a string is ignored, but a bad result refuses the whole reply.
TEST(AutomationCodec, ReplyDescriptionsAreTextsOnly)
{
    // The line end is a separate ordinary literal because a raw one would keep the backslashes.
    // Both \r and \n may follow the object.
    const auto text = decodeAutomationReply(R"({"id":1,"hr":0,"description":"gone"})" "\r\n");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->description, u"gone");
    EXPECT_FALSE(text->hasResult);
    const auto number = decodeAutomationReply(R"({"id":1,"hr":0,"description":5})");
    ASSERT_TRUE(number);
    EXPECT_TRUE(number->description.empty());
    // 99999 is beyond the i2 maximum of 32767.
    EXPECT_FALSE(decodeAutomationReply(R"({"id":1,"hr":0,"result":{"vt":"i2","value":99999}})"));
}

} // namespace
