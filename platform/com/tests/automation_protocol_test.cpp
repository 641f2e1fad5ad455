// Automation request and reply lines, and the variant conversions the calls rely on.
#include "platform/com/automation_protocol.h"

#include <gtest/gtest.h>

using namespace platform::com;

namespace {

// Decodes requests as a client would type them by hand, then checks that encoding and decoding
// settle on one form.
TEST(AutomationProtocol, DecodesEveryKindOfRequest)
{
    std::string error;
    auto create = decodeAutomationRequest(R"({"id":1,"kind":"create","class":"QorTrelliq.Application"})", &error);
    ASSERT_TRUE(create) << error;
    EXPECT_EQ(create->kind, AutomationRequest::Kind::Create);
    EXPECT_EQ(create->className, u"QorTrelliq.Application");

    auto call = decodeAutomationRequest(
        R"({"id":9,"kind":"method","obj":2,"member":"SaveSetupAs","args":[{"vt":"bstr","value":"a\u00e9\"\u20acb"},)"
        R"({"vt":"options","value":{"allowFileOverwrite":{"vt":"bool","value":true},"n":{"vt":"i4","value":-5}}}]})",
        &error);
    ASSERT_TRUE(call) << error;
    EXPECT_EQ(call->id, 9);
    EXPECT_EQ(call->object, 2);
    EXPECT_EQ(call->memberName, u"SaveSetupAs");
    ASSERT_EQ(call->args.size(), 2u);
    EXPECT_EQ(call->args[0].vt, VT_BSTR);
    EXPECT_EQ(call->args[0].text, u"a\u00e9\"\u20acb");
    EXPECT_TRUE(call->args[1].isOptions);
    // The size is asserted before the pairs are indexed; they are expected in the order sent.
    ASSERT_EQ(call->args[1].options.size(), 2u);
    EXPECT_EQ(call->args[1].options[0].first, u"allowFileOverwrite");
    EXPECT_TRUE(call->args[1].options[0].second.boolean);
    EXPECT_EQ(call->args[1].options[1].second.integer, -5);

    auto put = decodeAutomationRequest(R"({"id":3,"kind":"put","obj":2,"member":4,"args":[{"vt":"i4","value":1}]})", &error);
    ASSERT_TRUE(put) << error;
    // The numeric 4 in "member" sets memberById, where the string "SaveSetupAs" above filled
    // memberName.
    EXPECT_TRUE(put->memberById);
    EXPECT_EQ(put->memberId, 4);

    // what is encoded decodes to the same line again
    std::string line = encodeAutomationRequest(*call);
    ASSERT_EQ(line.back(), '\n');
    // The encoder ends its line with a newline, which is removed before decoding and added again
    // for the comparison.
    line.pop_back();
    auto again = decodeAutomationRequest(line, &error);
    ASSERT_TRUE(again) << error;
    // Compares two outputs of the encoder, not the handwritten line above, whose spelling of
    // characters need not match.
    EXPECT_EQ(encodeAutomationRequest(*again), line + "\n");
}

// A refusal gives no request but always a reason, and the id as far as it could be learned.
TEST(AutomationProtocol, RefusesBadRequestsWithAReason)
{
    struct Case
    {
        const char* name;
        std::string line;
        // The id the decoder must report. It is 0 when the line does not parse as a JSON object or
        // has no id, and the request's own id once the line parses and only its content is wrong.
        std::int64_t id;
    };
    // The rows "trailing text" and "unterminated" contain id 1 yet expect 0: the whole line has to
    // parse before its id counts. 4294967296 is 2 to the power of 32, which would become 0 if it
    // were cut to 32 bits. The last row has 100 balanced brackets, so no bracket is missing.
    const Case cases[] = {
        { "not JSON", "hello", 0 },
        { "no object", "[1,2]", 0 },
        { "no id", R"({"kind":"get","obj":1,"member":"x"})", 0 },
        { "unknown kind", R"({"id":4,"kind":"delete","obj":1})", 4 },
        { "create without class", R"({"id":5,"kind":"create"})", 5 },
        { "no handle", R"({"id":6,"kind":"get","member":"Version"})", 6 },
        { "zero handle", R"({"id":6,"kind":"release","obj":0})", 6 },
        { "no member", R"({"id":7,"kind":"get","obj":1})", 7 },
        { "args not a list", R"({"id":8,"kind":"method","obj":1,"member":"x","args":{}})", 8 },
        { "untyped argument", R"({"id":8,"kind":"method","obj":1,"member":"x","args":[5]})", 8 },
        { "i4 out of range", R"({"id":8,"kind":"method","obj":1,"member":"x","args":[{"vt":"i4","value":4294967296}]})", 8 },
        { "i2 fraction", R"({"id":8,"kind":"method","obj":1,"member":"x","args":[{"vt":"i2","value":1.5}]})", 8 },
        { "unknown type", R"({"id":8,"kind":"method","obj":1,"member":"x","args":[{"vt":"date","value":1}]})", 8 },
        { "nested options", R"({"id":8,"kind":"method","obj":1,"member":"x","args":[{"vt":"options","value":{"a":{"vt":"options","value":{}}}}]})", 8 },
        { "put without value", R"({"id":9,"kind":"put","obj":1,"member":"Visible","args":[]})", 9 },
        { "trailing text", R"({"id":1,"kind":"release","obj":1} x)", 0 },
        { "unterminated", R"({"id":1,"kind":"release","obj":1)", 0 },
        { "control character", "{\"id\":1,\"kind\":\"get\",\"obj\":1,\"member\":\"a\tb\"}", 0 },
        { "too deep", std::string(100, '[') + std::string(100, ']'), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Starts at -1, a value no row expects, so a 0 afterwards proves that the decoder wrote
        // it.
        std::int64_t id = -1;
        EXPECT_FALSE(decodeAutomationRequest(c.line, &error, &id));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(id, c.id);
    }
}

// Sends replies through the encoder and back through the decoder, so it checks that the two agree
// rather than what the line looks like.
TEST(AutomationProtocol, RepliesCarryTypedResultsAndTheDescription)
{
    WireValue text;
    text.vt = VT_BSTR;
    // The newline must be escaped on the way out, since a bare one would end the reply line early,
    // and the quotes would end the string.
    text.text = u"line\nwith \"quotes\"";
    // A failing hr does not suppress the result: code, value and description all travel together.
    const std::string line = encodeAutomationReply(12, E_FAIL, &text, u"Selected file does not exist");
    auto reply = decodeAutomationReply(line);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->id, 12);
    EXPECT_EQ(reply->hr, E_FAIL);
    ASSERT_TRUE(reply->hasResult);
    EXPECT_EQ(reply->result.text, text.text);
    EXPECT_EQ(reply->description, u"Selected file does not exist");

    WireValue object;
    object.vt = VT_DISPATCH;
    object.integer = 3;
    // An empty description comes back as an empty text, and the object's handle comes back in
    // integer.
    reply = decodeAutomationReply(encodeAutomationReply(1, S_OK, &object, {}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->result.vt, VT_DISPATCH);
    EXPECT_EQ(reply->result.integer, 3);
    EXPECT_TRUE(reply->description.empty());
}

// Each row converts one value with VariantChangeType and compares the result code, the new type
// and the field that belongs to this type.
TEST(VariantConversion, ChangesBetweenTheTypesTheCallsUse)
{
    struct Case
    {
        const char* name;
        Variant from;
        VARTYPE to;
        HRESULT hr;
        std::int32_t number; // I4 and BOOL results
        std::u16string text; // BSTR results
    };
    // VARIANT_TRUE is -1, which is why true becomes -1 as an i4. Text to bool ignores case and
    // surrounding spaces and also takes numbers, where "2" counts as true. 2.5 becomes 2 because
    // halves round to the even neighbour. 1e12 is above 2147483647 and overflows instead of
    // wrapping.
    const Case cases[] = {
        { "true text to bool", Variant(u"True"), VT_BOOL, S_OK, VARIANT_TRUE, {} },
        { "false text to bool", Variant(u" false "), VT_BOOL, S_OK, VARIANT_FALSE, {} },
        { "number text to bool", Variant(u"2"), VT_BOOL, S_OK, VARIANT_TRUE, {} },
        { "zero to bool", Variant(0), VT_BOOL, S_OK, VARIANT_FALSE, {} },
        { "word to bool", Variant(u"maybe"), VT_BOOL, DISP_E_TYPEMISMATCH, 0, {} },
        { "bool to i4", Variant::boolean(true), VT_I4, S_OK, -1, {} },
        { "text to i4", Variant(u"-42"), VT_I4, S_OK, -42, {} },
        { "real to i4 rounds", Variant(2.5), VT_I4, S_OK, 2, {} },
        { "too large for i4", Variant(1e12), VT_I4, DISP_E_OVERFLOW, 0, {} },
        { "i4 to text", Variant(5), VT_BSTR, S_OK, 0, u"5" },
        { "bool to text", Variant::boolean(false), VT_BSTR, S_OK, 0, u"False" },
        { "empty to text", Variant(), VT_BSTR, S_OK, 0, u"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new target for each row, so nothing is left over from the row before.
        Variant out;
        EXPECT_EQ(VariantChangeType(out.get(), c.from.get(), 0, c.to), c.hr);
        if (FAILED(c.hr)) {
            // A failed conversion must leave the target empty, with no half-written value.
            EXPECT_EQ(out.v.vt, VT_EMPTY);
            continue;
        }
        // The type is asserted first because it decides which member of the union may be read
        // below.
        ASSERT_EQ(out.v.vt, c.to);
        if (c.to == VT_I4)
            EXPECT_EQ(out.v.lVal, c.number);
        else if (c.to == VT_BOOL)
            EXPECT_EQ(out.v.boolVal, c.number);
        else
            EXPECT_EQ(bstrView(out.v.bstrVal), c.text);
    }
}

// A VT_BYREF variant only points at its value, so the conversion has to follow the pointer to find
// the real type.
TEST(VariantConversion, ReadsThroughReferences)
{
    VARIANT inner {};
    inner.vt = VT_I4;
    inner.lVal = 7;
    VARIANT ref {};
    ref.vt = VT_VARIANT | VT_BYREF;
    // ref borrows inner and does not own it; inner has to outlive each conversion that goes
    // through ref.
    ref.pvarVal = &inner;
    Variant out;
    // The i4 7 is reached through the reference and becomes the real 7.0.
    ASSERT_EQ(VariantChangeType(out.get(), &ref, 0, VT_R8), S_OK);
    EXPECT_EQ(out.v.dblVal, 7.0);
    // A reference to nothing must give a type mismatch, not a read through the null pointer.
    ref.pvarVal = nullptr;
    EXPECT_EQ(VariantChangeType(out.get(), &ref, 0, VT_R8), DISP_E_TYPEMISMATCH);
}

} // namespace
