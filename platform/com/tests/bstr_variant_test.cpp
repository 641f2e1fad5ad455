// BSTR allocation and code-page conversions; VARIANT clear and copy.
#include "platform/com/variant.h"

#include <gtest/gtest.h>

using namespace platform::com;

namespace {

TEST(Bstr, KeepsLengthAndEmbeddedZeros)
{
    const char16_t text[] = { u'a', 0, u'b' };
    BSTR b = SysAllocStringLen(text, 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringLen(b), 3u);
    EXPECT_EQ(b[3], 0);
    EXPECT_EQ(bstrView(b), std::u16string_view(text, 3));
    SysFreeString(b);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(bstrView(nullptr), u"");
    EXPECT_EQ(SysAllocString(static_cast<const OLECHAR*>(nullptr)), nullptr);
    SysFreeString(nullptr);
}

TEST(Bstr, ConvertsThroughTheAnsiCodePage)
{
    // "Größe" in Windows-1252 bytes.
    const std::string ansi = "Gr\xF6\xDF"
                             "e";
    Bstr b = Bstr::attach(BstrFromAnsi(ansi));
    EXPECT_EQ(b.view(), u"Größe");
    EXPECT_EQ(AnsiFromUtf16(b.view()), ansi);
    EXPECT_EQ(AnsiFromUtf16(u"\u20AC\u4E00"), "\x80?");
    EXPECT_EQ(b.utf8(), "Größe");
    EXPECT_EQ(Utf16FromUtf8("Größe"), u"Größe");
}

TEST(Variant, CopyDuplicatesTextAndClearFreesIt)
{
    VARIANT source;
    source.vt = VT_BSTR;
    source.bstrVal = SysAllocString(u"text");
    VARIANT copy;
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_EQ(copy.vt, VT_BSTR);
    EXPECT_NE(copy.bstrVal, source.bstrVal);
    EXPECT_EQ(bstrView(copy.bstrVal), u"text");
    EXPECT_EQ(VariantClear(&copy), S_OK);
    EXPECT_EQ(copy.vt, VT_EMPTY);
    VariantClear(&source);
    EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);

    Variant number(42);
    Variant other(number);
    EXPECT_EQ(other.v.vt, VT_I4);
    EXPECT_EQ(other.v.lVal, 42);
    EXPECT_EQ(Variant::boolean(true).v.boolVal, VARIANT_TRUE);
    EXPECT_EQ(Variant::i2(-3).v.iVal, -3);
}

} // namespace
