// Late binding by DISPID table: kinds, argument counts and conversions, the put's named argument and
// failures as exceptions with the object's error text.
#include "platform/com/dispatch_table.h"

#include <gtest/gtest.h>

using namespace platform::com;

namespace {

struct Counter
{
    std::int32_t value = 0;
    std::u16string lastText;
    std::u16string error = u"it failed";
};

// Each entry gives id, name, kind and parameter types, then the most and the fewest arguments:
// Echo, with 2 and 1, takes one or two. Id 1 stands here twice and is told apart by its kind.
// Entries without parameters hold VT_EMPTY as a filler with counts of 0. The handlers capture
// nothing; their state comes in through the first parameter.
constexpr DispatchEntry<Counter> kCounterTable[] = {
    { 1, u"Value", DISPATCH_PROPERTYGET, { VT_EMPTY }, 0, 0,
        [](Counter& c, VARIANT*, VARIANT* r) {
            r->vt = VT_I4;
            r->lVal = c.value;
            return S_OK;
        } },
    { 1, u"Value", DISPATCH_PROPERTYPUT, { VT_I4 }, 1, 1,
        [](Counter& c, VARIANT* a, VARIANT*) {
            // The argument has already been changed to the declared VT_I4, so lVal can be read
            // without a look at its type.
            c.value = a[0].lVal;
            return S_OK;
        } },
    { 2, u"Echo", DISPATCH_METHOD, { VT_BSTR, VT_VARIANT }, 2, 1,
        [](Counter& c, VARIANT* a, VARIANT* r) {
            c.lastText = std::u16string(bstrView(a[0].bstrVal));
            // An optional argument that was left out arrives as VT_ERROR with this code, so the
            // second slot can be read even when the caller passed one argument.
            const bool missing = a[1].vt == VT_ERROR && a[1].scode == DISP_E_PARAMNOTFOUND;
            r->vt = VT_BSTR;
            r->bstrVal = SysAllocString(missing ? c.lastText : c.lastText + u"+");
            return S_OK;
        } },
    { 3, u"Fail", DISPATCH_METHOD, { VT_EMPTY }, 0, 0, [](Counter&, VARIANT*, VARIANT*) { return E_FAIL; } },
    { 4, u"Open", DISPATCH_METHOD, { VT_TEXT_ONLY }, 1, 1,
        [](Counter& c, VARIANT* a, VARIANT*) {
            c.lastText = std::u16string(bstrView(a[0].bstrVal));
            // Passing text by reference succeeds only if the reference was resolved before the
            // handler ran, since a VT_BYREF type would end in E_UNEXPECTED.
            return a[0].vt == VT_BSTR ? S_OK : E_UNEXPECTED;
        } },
};

// The view points into the counter's own string, so it holds only while that string is unchanged.
std::u16string_view counterError(Counter& c)
{
    return c.error;
}

// Takes the arguments in reading order and builds the call a late-binding client would make. The
// by-value vector keeps the variants alive until the call returns.
HRESULT invoke(Counter& c, DISPID id, std::uint16_t flags, std::vector<Variant> args, VARIANT* result,
    EXCEPINFO* exception = nullptr, bool named = false)
{
    std::vector<VARIANT> raw;
    // DISPPARAMS holds the last argument first: (u"a", 1) is stored as 1, u"a". The copies are
    // shallow and borrow the strings from args, so they must not be cleared here.
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        raw.push_back(it->v);
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params;
    params.rgvarg = raw.empty() ? nullptr : raw.data();
    params.cArgs = static_cast<UINT>(raw.size());
    // A property put marks its new value as a named argument with the id DISPID_PROPERTYPUT. Only
    // the address is stored, so the variable has to live through the call.
    if (named) {
        params.rgdispidNamedArgs = &put;
        params.cNamedArgs = 1;
    }
    UINT argumentError = 0;
    return invokeByTable<Counter>(c, kCounterTable, id, IID_NULL, flags, &params, result, exception, &argumentError,
        counterError);
}

TEST(DispatchTable, NamesMapToIdsWithoutRegardToCase)
{
    std::u16string name = u"eCHO";
    OLECHAR* names[] = { name.data() };
    DISPID id = 0;
    EXPECT_EQ(idsOfNamesByTable<Counter>(kCounterTable, names, 1, &id), S_OK);
    EXPECT_EQ(id, 2);
    std::u16string unknown = u"Nope";
    names[0] = unknown.data();
    EXPECT_EQ(idsOfNamesByTable<Counter>(kCounterTable, names, 1, &id), DISP_E_UNKNOWNNAME);
    // The failed lookup overwrites the 2 left by the first one with -1, the id for an unknown
    // name.
    EXPECT_EQ(id, -1);
}

TEST(DispatchTable, InvokesByKindWithConvertedArguments)
{
    Counter c;
    Variant result;
    EXPECT_EQ(invoke(c, 1, DISPATCH_PROPERTYPUT, { Variant(u"12") }, nullptr, nullptr, true), S_OK);
    EXPECT_EQ(c.value, 12);
    EXPECT_EQ(invoke(c, 1, DISPATCH_PROPERTYGET, {}, result.get()), S_OK);
    EXPECT_EQ(result.v.lVal, 12);
    // The number arrives as the text "42", and with the second argument missing no plus is added;
    // the next call passes both and gets one.
    EXPECT_EQ(invoke(c, 2, DISPATCH_METHOD, { Variant(42) }, result.get()), S_OK);
    EXPECT_EQ(bstrView(result.v.bstrVal), u"42");
    EXPECT_EQ(invoke(c, 2, DISPATCH_METHOD, { Variant(u"a"), Variant(1) }, result.get()), S_OK);
    EXPECT_EQ(bstrView(result.v.bstrVal), u"a+");
}

TEST(DispatchTable, RefusesCallsThatDoNotFit)
{
    struct Case
    {
        const char* name;
        DISPID id;
        std::uint16_t flags;
        std::vector<Variant> args;
        bool named;
        HRESULT hr;
    };
    // Id 3 exists, but only as a method, so a get is refused like an unknown id. The last row has
    // the right count and the named argument and fails only when "ten" is to become a number.
    const Case cases[] = {
        { "unknown id", 9, DISPATCH_METHOD, {}, false, DISP_E_MEMBERNOTFOUND },
        { "get of a method only", 3, DISPATCH_PROPERTYGET, {}, false, DISP_E_MEMBERNOTFOUND },
        { "put without the named argument", 1, DISPATCH_PROPERTYPUT, { Variant(1) }, false, DISP_E_PARAMNOTOPTIONAL },
        { "named argument on a method", 2, DISPATCH_METHOD, { Variant(u"x") }, true, DISP_E_NONAMEDARGS },
        { "too few", 2, DISPATCH_METHOD, {}, false, DISP_E_BADPARAMCOUNT },
        { "too many", 2, DISPATCH_METHOD, { Variant(1), Variant(2), Variant(3) }, false, DISP_E_BADPARAMCOUNT },
        { "no conversion", 1, DISPATCH_PROPERTYPUT, { Variant(u"ten") }, true, DISP_E_TYPEMISMATCH },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Counter c;
        Variant result;
        const HRESULT hr = invoke(c, k.id, k.flags, k.args, result.get(), nullptr, k.named);
        EXPECT_EQ(hr, k.hr);
        // A put that got through would have stored 1 here, so the 0 shows that its handler did not
        // run.
        EXPECT_EQ(c.value, 0);
    }
}

TEST(DispatchTable, AFailureIsAnExceptionWithTheErrorText)
{
    Counter c;
    EXCEPINFO exception;
    Variant result;
    // The caller sees DISP_E_EXCEPTION instead of the handler's E_FAIL, which moves into the
    // exception's scode.
    EXPECT_EQ(invoke(c, 3, DISPATCH_METHOD, {}, result.get(), &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, E_FAIL);
    EXPECT_EQ(bstrView(exception.bstrDescription), u"it failed");
    // The description belongs to the caller, who frees it.
    SysFreeString(exception.bstrDescription);
    c.error.clear();
    // Starts from a fresh record, so the pointer just freed cannot be mistaken for a new
    // description. An empty error text then leaves null.
    exception = EXCEPINFO {};
    EXPECT_EQ(invoke(c, 3, DISPATCH_METHOD, {}, result.get(), &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(exception.bstrDescription, nullptr);
}

// A text-only parameter (a file's path) takes text as it is given, also through a variant
// reference, and refuses a number, a truth value or nothing where a plain text parameter would take
// the number's text.
TEST(DispatchTable, ATextOnlyParameterTakesNoOtherKindOfValue)
{
    Counter c;
    Variant text(u"/data/car.dbc");
    Variant byReference;
    byReference.v.vt = VT_VARIANT | VT_BYREF;
    // Only the address is stored, so the text variant has to outlive this one.
    byReference.v.pvarVal = &text.v;
    Variant five;
    five.v.vt = VT_I4;
    five.v.lVal = 5;
    Variant yes;
    yes.v.vt = VT_BOOL;
    yes.v.boolVal = VARIANT_TRUE;
    const struct
    {
        const char* name;
        // A reference, so the temporary in the last row lives as long as the table, because it is
        // bound in a braced initializer.
        const Variant& given;
        HRESULT hr;
    } cases[] = {
        { "text", text, S_OK },
        { "text by reference", byReference, S_OK },
        { "a number", five, DISP_E_TYPEMISMATCH },
        { "a truth value", yes, DISP_E_TYPEMISMATCH },
        { "nothing", Variant(), DISP_E_TYPEMISMATCH },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        c.lastText.clear();
        Variant result;
        // The call is built by hand because the invoke helper keeps the argument index to itself,
        // and this test checks it.
        std::vector<VARIANT> raw { row.given.v };
        DISPPARAMS params;
        params.rgvarg = raw.data();
        params.cArgs = 1;
        // Starts at a value no call with one argument could report, so a 0 afterwards shows that
        // the index was written.
        UINT argumentError = 99;
        EXPECT_EQ(invokeByTable<Counter>(c, kCounterTable, 4, IID_NULL, DISPATCH_METHOD, &params, result.get(), nullptr,
                      &argumentError, counterError),
            row.hr);
        EXPECT_EQ(c.lastText, row.hr == S_OK ? u"/data/car.dbc" : u"");
        if (row.hr != S_OK)
            EXPECT_EQ(argumentError, 0u);
    }
    // a plain text parameter still takes the number's text
    Variant result;
    EXPECT_EQ(invoke(c, 2, DISPATCH_METHOD, { five }, result.get()), S_OK);
    EXPECT_EQ(c.lastText, u"5");
}

} // namespace
