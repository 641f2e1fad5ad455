// Typed values in request lines: each kind read with its own value, and refused with another kind's.
#include "platform/com/automation_protocol.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::com;

namespace {

TEST(WireValues, EachKindReadsItsOwnValueAndRefusesAnother)
{
    struct Case
    {
        const char* name;
        std::string value;
        bool accepted;
        // Compared only for accepted values; in the refused cases VT_EMPTY merely fills the field.
        VARTYPE vt;
    };
    // A whole number is accepted for r8, but a fraction is refused for i4, and neither texts nor
    // numbers are converted to another kind. The value 70000 does not fit in 16 bits, so i4 must
    // be read at its full width.
    const Case cases[] = {
        { "empty", R"({"vt":"empty"})", true, VT_EMPTY },
        { "null", R"({"vt":"null"})", true, VT_NULL },
        { "i2", R"({"vt":"i2","value":-7})", true, VT_I2 },
        { "i4", R"({"vt":"i4","value":70000})", true, VT_I4 },
        { "error", R"({"vt":"error","value":5})", true, VT_ERROR },
        { "r8", R"({"vt":"r8","value":2.5})", true, VT_R8 },
        { "r8 from a whole number", R"({"vt":"r8","value":3})", true, VT_R8 },
        { "bool", R"({"vt":"bool","value":true})", true, VT_BOOL },
        { "bstr", R"({"vt":"bstr","value":"x"})", true, VT_BSTR },
        { "r8 with a text", R"({"vt":"r8","value":"2.5"})", false, VT_EMPTY },
        { "r8 without a value", R"({"vt":"r8"})", false, VT_EMPTY },
        { "bool with a number", R"({"vt":"bool","value":1})", false, VT_EMPTY },
        { "bstr with a number", R"({"vt":"bstr","value":1})", false, VT_EMPTY },
        { "i4 with a fraction", R"({"vt":"i4","value":1.5})", false, VT_EMPTY },
        { "unknown kind", R"({"vt":"r4","value":1.5})", false, VT_EMPTY },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // Puts the value in as the only argument of an otherwise valid request, so a refusal can
        // come only from the value. For i2 the list reads "args":[{"vt":"i2","value":-7}].
        const auto request = decodeAutomationRequest(
            R"({"id":4,"kind":"method","obj":1,"member":"Run","args":[)" + c.value + "]}", &error);
        // Fatal on a mismatch, so the code below never dereferences a request that is not there.
        ASSERT_EQ(request.has_value(), c.accepted) << error;
        if (!c.accepted) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        ASSERT_EQ(request->args.size(), 1u);
        const WireValue& v = request->args[0];
        EXPECT_EQ(v.vt, c.vt);
        // Each kind has its own field in WireValue, and only the one that belongs to vt is
        // checked.
        switch (v.vt) {
        case VT_I2:
            EXPECT_EQ(v.integer, -7);
            break;
        case VT_I4:
            EXPECT_EQ(v.integer, 70000);
            break;
        case VT_ERROR:
            EXPECT_EQ(v.integer, 5);
            break;
        case VT_R8:
            // Serves both r8 cases. 2.5 and 3.0 are exact in binary, so comparing with == is
            // sound.
            EXPECT_TRUE(v.real == 2.5 || v.real == 3.0) << v.real;
            break;
        case VT_BOOL:
            EXPECT_TRUE(v.boolean);
            break;
        case VT_BSTR:
            EXPECT_EQ(v.text, u"x");
            break;
        // VT_EMPTY and VT_NULL carry no value, so the kind checked above is all there is to
        // compare.
        default:
            break;
        }
    }
}

} // namespace
