// BSTR allocation and code-page conversions; VARIANT clear and copy; the integer ranges of a change of type.
#include "platform/com/variant.h"

#include "platform/com/dispatch.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace platform::com;

namespace {

// The middle character is itself a zero, so a length found by scanning for a terminator would be
// 1. The expected 3 can come only from the length stored with the allocation, and the view has to
// use it too.
TEST(Bstr, KeepsLengthAndEmbeddedZeros)
{
    const char16_t text[] = { u'a', 0, u'b' };
    BSTR b = SysAllocStringLen(text, 3);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringLen(b), 3u);
    // The allocation holds one more character than was asked for: a zero after the counted ones,
    // which makes index 3 readable while the length stays 3.
    EXPECT_EQ(b[3], 0);
    EXPECT_EQ(bstrView(b), std::u16string_view(text, 3));
    SysFreeString(b);
    // Null is a valid BSTR meaning empty text: its length is 0, its view is empty and freeing it
    // does nothing.
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(bstrView(nullptr), u"");
    // A null source gives null back, not an allocated empty string. SysAllocString is also called
    // with string objects in these tests, so the cast says that the pointer form is meant.
    EXPECT_EQ(SysAllocString(static_cast<const OLECHAR*>(nullptr)), nullptr);
    SysFreeString(nullptr);
}

// The byte literal is written in two pieces because a hex escape takes every hex digit after it:
// joined, \xDF and the letter e would be read as the single escape \xDFe.
TEST(Bstr, ConvertsThroughTheAnsiCodePage)
{
    // "Größe" in Windows-1252 bytes.
    const std::string ansi = "Gr\xF6\xDF"
                             "e";
    Bstr b = Bstr::attach(BstrFromAnsi(ansi));
    EXPECT_EQ(b.view(), u"Größe");
    EXPECT_EQ(AnsiFromUtf16(b.view()), ansi);
    // The euro sign has a place in Windows-1252, byte 0x80, which is unrelated to its code point
    // U+20AC. U+4E00 has no place there and becomes a question mark, so a round trip through this
    // code page can lose text.
    EXPECT_EQ(AnsiFromUtf16(u"\u20AC\u4E00"), "\x80?");
    // The narrow literals of this line and the next are compared as UTF-8 bytes, so both hold only
    // when the compiler's execution character set is UTF-8.
    EXPECT_EQ(b.utf8(), "Größe");
    EXPECT_EQ(Utf16FromUtf8("Größe"), u"Größe");
}

TEST(Variant, CopyDuplicatesTextAndClearFreesIt)
{
    // These are plain VARIANTs, so the string in each is released by an explicit VariantClear
    // below.
    VARIANT source;
    source.vt = VT_BSTR;
    source.bstrVal = SysAllocString(u"text");
    VARIANT copy;
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_EQ(copy.vt, VT_BSTR);
    // The pointers must differ, since each variant frees the string it holds. With a shared
    // pointer the two clears would free the same string twice.
    EXPECT_NE(copy.bstrVal, source.bstrVal);
    EXPECT_EQ(bstrView(copy.bstrVal), u"text");
    EXPECT_EQ(VariantClear(&copy), S_OK);
    // Clearing also resets the type, so the variant no longer claims a string that has been freed.
    EXPECT_EQ(copy.vt, VT_EMPTY);
    VariantClear(&source);
    // Null is reported as an error here, unlike SysFreeString, which accepts it silently.
    EXPECT_EQ(VariantClear(nullptr), E_INVALIDARG);

    Variant number(42);
    Variant other(number);
    EXPECT_EQ(other.v.vt, VT_I4);
    EXPECT_EQ(other.v.lVal, 42);
    // VARIANT_TRUE is -1, all sixteen bits set, and not 1, so the stored value is compared with
    // the constant and not merely tested for being non-zero.
    EXPECT_EQ(Variant::boolean(true).v.boolVal, VARIANT_TRUE);
    EXPECT_EQ(Variant::i2(-3).v.iVal, -3);
}

// A number changed to a 16- or 32-bit integer is rounded, then kept only within that type's range.
TEST(Variant, ChangeToAnIntegerKeepsItsTypesRange)
{
    struct Case
    {
        const char* name;
        double from;
        VARTYPE to;
        HRESULT hr;
        std::int32_t value;
    };
    // The rows stand on both sides of each limit. Rounding comes before the range check: 32767.4
    // becomes 32767 and fits, while 32768 is refused. A double holds every 32-bit integer exactly,
    // so 2147483648.0 really is one above the largest and not a rounded neighbour. The 0 in the
    // refused rows is a filler that is not compared.
    const Case cases[] = {
        { "i2 largest", 32767, VT_I2, S_OK, 32767 },
        { "i2 rounds down to its largest", 32767.4, VT_I2, S_OK, 32767 },
        { "i2 one above", 32768, VT_I2, DISP_E_OVERFLOW, 0 },
        { "i2 far above", 40000, VT_I2, DISP_E_OVERFLOW, 0 },
        { "i2 smallest", -32768, VT_I2, S_OK, -32768 },
        { "i2 one below", -32769, VT_I2, DISP_E_OVERFLOW, 0 },
        { "i4 above the i2 range", 40000, VT_I4, S_OK, 40000 },
        { "i4 below the i2 range", -40000, VT_I4, S_OK, -40000 },
        { "i4 largest", 2147483647.0, VT_I4, S_OK, 2147483647 },
        { "i4 one above", 2147483648.0, VT_I4, DISP_E_OVERFLOW, 0 },
        { "i4 smallest", -2147483648.0, VT_I4, S_OK, INT32_MIN },
        { "i4 one below", -2147483649.0, VT_I4, DISP_E_OVERFLOW, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VARIANT source {};
        source.vt = VT_R8;
        source.dblVal = c.from;
        Variant out;
        EXPECT_EQ(VariantChangeType(out.get(), &source, 0, c.to), c.hr);
        if (FAILED(c.hr)) {
            // A refused change leaves no partial value: the destination is still VT_EMPTY
            // afterwards, and the value check is skipped because there is nothing to read.
            EXPECT_EQ(out.v.vt, VT_EMPTY);
            continue;
        }
        // This has to stop the test on a mismatch, because the next line picks the union member by
        // the type asked for. With another type it would read bits that belong to a different
        // member.
        ASSERT_EQ(out.v.vt, c.to);
        EXPECT_EQ(c.to == VT_I2 ? out.v.iVal : out.v.lVal, c.value);
    }
}

// Text becomes a number when all of it, blanks at the ends aside, is one; anything else is refused.
TEST(Variant, ChangeFromTextTakesOnlyWholeNumbers)
{
    const struct
    {
        const char* name;
        Variant from;
        VARTYPE to;
        HRESULT hr;
        double value;
    } cases[] = {
        { "digits", Variant(u"42"), VT_I4, S_OK, 42 },
        { "blanks and a plus", Variant(u"  +4.25 "), VT_R8, S_OK, 4.25 },
        { "rounded to an integer", Variant(u"-7.6"), VT_I2, S_OK, -8 },
        { "exponent", Variant(u"1E3"), VT_I2, S_OK, 1000 },
        { "beyond i2", Variant(u"40000"), VT_I2, DISP_E_OVERFLOW, 0 },
        { "a word", Variant(u"abc"), VT_I4, DISP_E_TYPEMISMATCH, 0 },
        { "a number and more", Variant(u"4x"), VT_R8, DISP_E_TYPEMISMATCH, 0 },
        { "nothing", Variant(u""), VT_I4, DISP_E_TYPEMISMATCH, 0 },
        { "blanks only", Variant(u"   "), VT_I2, DISP_E_TYPEMISMATCH, 0 },
        { "infinity", Variant(u"inf"), VT_R8, DISP_E_TYPEMISMATCH, 0 },
        { "not ASCII", Variant(u"\u00B94"), VT_I4, DISP_E_TYPEMISMATCH, 0 },
        { "true as a number", Variant::boolean(true), VT_I4, S_OK, -1 },
        { "words for booleans", Variant(u" TRUE "), VT_BOOL, S_OK, -1 },
        { "spelled false", Variant(u"#False#"), VT_BOOL, S_OK, 0 },
        { "spelled true", Variant(u"#tRUE#"), VT_BOOL, S_OK, -1 },
        { "a number as a boolean", Variant(u"2"), VT_BOOL, S_OK, -1 },
        { "zero as a boolean", Variant(u"0"), VT_BOOL, S_OK, 0 },
        { "other words are no boolean", Variant(u"yes"), VT_BOOL, DISP_E_TYPEMISMATCH, 0 },
    };
    // The row type has no name, so it is bound with auto. The reference avoids copying the Variant
    // in each row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Variant out;
        EXPECT_EQ(VariantChangeType(out.get(), &c.from.v, 0, c.to), c.hr);
        if (FAILED(c.hr)) {
            EXPECT_EQ(out.v.vt, VT_EMPTY);
            continue;
        }
        ASSERT_EQ(out.v.vt, c.to);
        // The result lies in a different union member for each target type, so all are widened to
        // double for one comparison; 16- and 32-bit integers survive that exactly. A boolean is
        // mapped to -1 or 0 to match the value column.
        const double got = c.to == VT_I2 ? out.v.iVal
            : c.to == VT_I4              ? out.v.lVal
            : c.to == VT_BOOL            ? (out.v.boolVal ? -1 : 0)
                                         : out.v.dblVal;
        EXPECT_EQ(got, c.value);
    }
}

// Changed to text: a boolean gives True or False, nothing gives the empty text, a number its digits.
TEST(Variant, ChangeToTextNamesBooleansAndNumbers)
{
    // An empty variant is not refused here: it changes to a VT_BSTR with no characters. A source
    // that already is text comes through unchanged.
    const struct
    {
        const char* name;
        Variant from;
        const char16_t* text;
    } cases[] = {
        { "true", Variant::boolean(true), u"True" },
        { "false", Variant::boolean(false), u"False" },
        { "empty", Variant(), u"" },
        { "i4", Variant(42), u"42" },
        { "negative i4", Variant(-7), u"-7" },
        { "zero", Variant(0), u"0" },
        { "i2", Variant::i2(-3), u"-3" },
        { "text stays", Variant(u"abc"), u"abc" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Variant out;
        ASSERT_EQ(VariantChangeType(out.get(), &c.from.v, 0, VT_BSTR), S_OK);
        ASSERT_EQ(out.v.vt, VT_BSTR);
        // This view is built from the bare pointer and runs to the terminator, so the row for an
        // empty variant needs a real, allocated string and not a null one.
        EXPECT_EQ(std::u16string_view(out.v.bstrVal), c.text);
    }
}

// Numbers as booleans: any value but zero is true.
TEST(Variant, ChangeFromANumberToABooleanIsTrueUnlessZero)
{
    // The fraction 0.25 guards against going through an integer first, which would round it to 0
    // and make it false. The result must be exactly VARIANT_TRUE, so the number 1 becomes -1 and
    // is not carried over as it is.
    const struct
    {
        const char* name;
        Variant from;
        VARIANT_BOOL value;
    } cases[] = {
        { "zero", Variant(0), VARIANT_FALSE },
        { "one", Variant(1), VARIANT_TRUE },
        { "minus one", Variant(-1), VARIANT_TRUE },
        { "a fraction", Variant(0.25), VARIANT_TRUE },
        { "zero as a real", Variant(0.0), VARIANT_FALSE },
        { "i2 zero", Variant::i2(0), VARIANT_FALSE },
        { "i2", Variant::i2(-300), VARIANT_TRUE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Variant out;
        ASSERT_EQ(VariantChangeType(out.get(), &c.from.v, 0, VT_BOOL), S_OK);
        ASSERT_EQ(out.v.vt, VT_BOOL);
        EXPECT_EQ(out.v.boolVal, c.value);
    }
}

// Whole numbers below 10^15 are written as integers, everything else in the shortest form.
TEST(Variant, ChangeOfARealToTextWritesTheShortestForm)
{
    // The limit is tested from both sides and for both signs: 999999999999999 is written with all
    // its fifteen digits, one more gives 1e+15. The 0.1 row asks for the fewest digits that
    // identify the value, not the longer expansion of the stored double.
    const struct
    {
        double value;
        const char16_t* text;
    } cases[] = {
        { 2.5, u"2.5" },
        { -0.125, u"-0.125" },
        { 0.1, u"0.1" },
        { 3.0, u"3" },
        { -42.0, u"-42" },
        { 999999999999999.0, u"999999999999999" },
        { -999999999999999.0, u"-999999999999999" },
        { 1e15, u"1e+15" },
        { -1e15, u"-1e+15" },
        { 1e300, u"1e+300" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const Variant from(c.value);
        Variant out;
        ASSERT_EQ(VariantChangeType(out.get(), &from.v, 0, VT_BSTR), S_OK);
        ASSERT_EQ(out.v.vt, VT_BSTR);
        EXPECT_EQ(std::u16string_view(out.v.bstrVal), c.text);
    }
}

// An object that may answer for IDispatch, counting its references.
class Counted final : public IDispatch
{
public:
    explicit Counted(bool dispatch)
        : dispatch_(dispatch)
    {
    }
    // The first reference belongs to the test itself. The object lives on the stack, so Release
    // only counts and deletes nothing.
    long count = 1;
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        // IUnknown is answered in either case, IDispatch only when the constructor was told so. A
        // successful answer counts one reference for the caller, a refused one leaves the count
        // and a null pointer.
        if (iid == IID_IUnknown || (dispatch_ && iid == IDispatch::iid)) {
            *out = static_cast<IDispatch*>(this);
            ++count;
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++count); }
    ULONG Release() override { return static_cast<ULONG>(--count); }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, OLECHAR**, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, std::uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

private:
    bool dispatch_;
};

// Objects change between IUnknown and IDispatch (when the object has it); nothing else becomes one.
TEST(Variant, ChangeBetweenObjectKinds)
{
    // The two rows without an object expect S_OK: a null pointer of one kind changes to a null
    // pointer of the other, as there is no object to ask for the interface.
    const struct
    {
        const char* name;
        VARTYPE from;
        bool hasObject;
        bool dispatch;
        VARTYPE to;
        HRESULT hr;
    } cases[] = {
        { "dispatch to unknown", VT_DISPATCH, true, true, VT_UNKNOWN, S_OK },
        { "unknown to dispatch", VT_UNKNOWN, true, true, VT_DISPATCH, S_OK },
        { "unknown without dispatch", VT_UNKNOWN, true, false, VT_DISPATCH, DISP_E_TYPEMISMATCH },
        { "no object to dispatch", VT_UNKNOWN, false, false, VT_DISPATCH, S_OK },
        { "no object to unknown", VT_DISPATCH, false, false, VT_UNKNOWN, S_OK },
        { "a number to unknown", VT_I4, false, false, VT_UNKNOWN, DISP_E_TYPEMISMATCH },
        { "a text to dispatch", VT_BSTR, false, false, VT_DISPATCH, DISP_E_TYPEMISMATCH },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the variant, so it is destroyed after it and the variant's last Release
        // still reaches a living object.
        Counted object(c.dispatch);
        Variant from;
        // The type is set by hand, so the matching union member must be filled below before the
        // variant is cleared, which goes by this type.
        from.v.vt = c.from;
        if (c.from == VT_I4)
            from.v.lVal = 1;
        else if (c.from == VT_BSTR)
            from.v.bstrVal = SysAllocString(u"x");
        else if (c.hasObject) {
            // With this the count is 2: one for the test and one that the variant gives back when
            // it is destroyed.
            object.AddRef();
            from.v.punkVal = &object; // the variant's own reference
        }
        {
            // The inner block ends the result's life before the last count check: a successful
            // change raises the count from 2 to 3, and leaving the block brings it back to 2.
            Variant out;
            EXPECT_EQ(VariantChangeType(out.get(), &from.v, 0, c.to), c.hr);
            if (FAILED(c.hr)) {
                EXPECT_EQ(out.v.vt, VT_EMPTY);
                EXPECT_EQ(object.count, c.hasObject ? 2 : 1) << "no reference taken";
                continue;
            }
            ASSERT_EQ(out.v.vt, c.to);
            // Reading punkVal serves both kinds, because the object has a single chain of bases
            // from IDispatch to IUnknown and so one address for both.
            EXPECT_EQ(out.v.punkVal, c.hasObject ? static_cast<IUnknown*>(&object) : nullptr);
            EXPECT_EQ(object.count, c.hasObject ? 3 : 1) << "the result holds a reference of its own";
        }
        EXPECT_EQ(object.count, c.hasObject ? 2 : 1);
    }
}

} // namespace
