// Error records and their descriptions: the message table, parameter substitution, the 511-character
// limit, the records on the thread's error object and the description through the registered lookup.
#include "provider/error_lookup.h"
#include "provider/error_records.h"
#include "provider/module.h"

#include "provider_test_support.h"

#include "platform/com/activation.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace provider;
using namespace platform::com;
using namespace platform::oledb;

namespace {

// Parameters in the record order: params[0] is the first.
struct Params
{
    std::vector<Variant> values;
    // These are plain struct copies of the variants in values, so a string entry still points at
    // the string its Variant holds. The values must therefore live as long as raw is in use.
    std::vector<VARIANT> raw;
    // Points into raw rather than owning anything: it is usable only while this object lives and
    // raw is not resized.
    DISPPARAMS dp;
    Params(std::initializer_list<Variant> list)
        : values(list)
    {
        for (auto& v : values)
            raw.push_back(v.v);
        // Taken after the loop, because push_back may move the array while it grows and would
        // leave an earlier pointer dangling.
        dp.rgvarg = raw.data();
        dp.cArgs = static_cast<UINT>(raw.size());
    }
};

// Asks a newly created lookup object for the description and hands it back as UTF-8, so that
// umlauts compare equal to the literals in the tests. It suits only calls that should return S_OK;
// a refused call has to be tested on the interface directly.
std::string describe(DWORD code, DISPPARAMS* params, LCID lcid)
{
    ComPtr<IErrorLookup> lookup;
    Object<VSigbaseErrorLookup>::CreateInstance(nullptr, IErrorLookup::iid, lookup.putVoid());
    Bstr source;
    Bstr text;
    // EXPECT and not ASSERT, since the fatal macros return without a value and cannot be used in a
    // function that returns a string.
    EXPECT_EQ(lookup->GetErrorDescription(E_FAIL, code, params, lcid, source.put(), text.put()), S_OK);
    return text.utf8();
}

// The language part of the locale picks the text: 0x0407 and 0x0807 differ in the sublanguage but
// share the primary language 0x07, so both give German. Locale 0 gives English. An unknown code is
// no failure: describe still expects S_OK, and a fallback sentence arrives in the chosen language.
// With one parameter, code 26 keeps its second placeholder, and a text without a placeholder
// ignores the parameter.
TEST(ErrorLookup, DescribesByLocale)
{
    Params foo { Variant(u"Foo") };
    struct Case
    {
        const char* name;
        DWORD code;
        LCID lcid;
        DISPPARAMS* params;
        const char* expected;
    } cases[] = {
        { "English", 15, 0x0409, &foo.dp, "Specified table 'Foo' does not exist." },
        { "German", 15, 0x0407, &foo.dp, "Die angegebene Tabelle 'Foo' ist nicht vorhanden." },
        { "Swiss German", 15, 0x0807, &foo.dp, "Die angegebene Tabelle 'Foo' ist nicht vorhanden." },
        { "neutral locale", 15, 0, &foo.dp, "Specified table 'Foo' does not exist." },
        { "unknown code", 99, 0x0409, nullptr, "Error info is not available, unknown error lookup ID!" },
        { "unknown code German", 28, 0x0407, nullptr, "Unbekannter Fehler, keine Beschreibung verfügbar." },
        { "no parameters", 0, 0x0409, nullptr, "Unknown error." },
        { "umlaut", 1, 0x0407, &foo.dp, "Unbekannter Fehler beim öffnen der Datenbasis 'Foo'." },
        { "double blank kept", 12, 0x0409, &foo.dp, "Database 'Foo' is locked for read  access." },
        { "trailing blank kept", 26, 0x0409, &foo.dp,
            "The CAN-ID has to be unique in a network file. CAN-ID 'Foo' is already used by message "
            "'<VarArg2>'. " },
        { "placeholder missing", 6, 0x0407, &foo.dp,
            "Das Suchhandle wird bereits von einer anderen Datenbasis verwendet." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(c.code, c.params, c.lcid), c.expected);
    }
}

TEST(ErrorLookup, PutsParametersInTheirPlaces)
{
    // The first value fills <VarArg1>, the second <VarArg2> and so on; integers are written in
    // decimal with their sign, so -3 appears as "-3".
    Params numbers { Variant(7), Variant(32), Variant(-3) };
    EXPECT_EQ(describe(14, &numbers.dp, 0x0409),
        "Not enough memory. Column 7 is limited to 32 characters and has been truncated for -3 characters.");
    EXPECT_EQ(describe(14, &numbers.dp, 0x0407),
        "Nicht geügend Speicher. Spalte 7 ist auf 32 Zeichen beschränkt. Es wurden -3 Zeichen "
        "abgeschnitten.");

    Params four { Variant(u"Name"), Variant(u"Sgb_Node"), Variant(u"DBTYPE_I4"), Variant(u"DBTYPE_STR") };
    EXPECT_EQ(describe(17, &four.dp, 0x0409),
        "Type error converting column 'Name' of Table 'Sgb_Node' from format type 'DBTYPE_I4' 'to type "
        "'DBTYPE_STR'.");

    // Six parameters are allowed; a parameter of another type leaves its placeholder.
    Params six { Variant(1), Variant(u"two"), Variant(3.5), Variant(4), Variant(5), Variant(6) };
    // The double 3.5 is not converted, so <VarArg3> stays, but it still uses up its position: the
    // 4 after it lands in the fourth place and does not move up. The values 5 and 6 do not show in
    // this text.
    EXPECT_EQ(describe(27, &six.dp, 0x0409),
        "The number of columns 1 (two) of table '<VarArg3>' differs from number of columns '4' in "
        "statement. ");
}

TEST(ErrorLookup, UsesOnlyTheCountedParameters)
{
    // The caller's array may hold more than it counts: entries past the count are not parameters.
    Params numbers { Variant(7), Variant(32), Variant(-3) };
    const struct
    {
        UINT count;
        const char* expected;
    } cases[] = {
        { 0, "Not enough memory. Column <VarArg1> is limited to <VarArg2> characters and has been truncated for "
             "<VarArg3> characters." },
        { 1, "Not enough memory. Column 7 is limited to <VarArg2> characters and has been truncated for "
             "<VarArg3> characters." },
        { 2, "Not enough memory. Column 7 is limited to 32 characters and has been truncated for <VarArg3> "
             "characters." },
        { 3, "Not enough memory. Column 7 is limited to 32 characters and has been truncated for -3 "
             "characters." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Only the count changes; the array behind it keeps its three entries, so a lookup that
        // read past cArgs would show 32 or -3 where a placeholder is expected.
        numbers.dp.cArgs = c.count;
        EXPECT_EQ(describe(14, &numbers.dp, 0x0409), c.expected);
        const auto direct = DescribeLookupCode(14, &numbers.dp, 0x0409);
        // Must be fatal, because the next line dereferences the optional.
        ASSERT_TRUE(direct.has_value());
        EXPECT_EQ(*direct, c.expected);
    }
}

// Code 14 is described with three parameters elsewhere, so here it is the count of seven that
// leads to S_FALSE and a null text.
TEST(ErrorLookup, SevenParametersGiveNoDescription)
{
    Params seven { Variant(1), Variant(2), Variant(3), Variant(4), Variant(5), Variant(6), Variant(7) };
    ComPtr<IErrorLookup> lookup;
    ASSERT_EQ(
        Object<VSigbaseErrorLookup>::CreateInstance(nullptr, IErrorLookup::iid, lookup.putVoid()), S_OK);
    Bstr source;
    Bstr text;
    EXPECT_EQ(lookup->GetErrorDescription(E_FAIL, 14, &seven.dp, 0x0409, source.put(), text.put()), S_FALSE);
    EXPECT_EQ(text.get(), nullptr);
    // The same seven parameters with a null source pointer give E_INVALIDARG and not S_FALSE, so
    // the pointer check takes precedence over the parameter count.
    EXPECT_EQ(lookup->GetErrorDescription(E_FAIL, 14, &seven.dp, 0x0409, nullptr, text.put()), E_INVALIDARG);

    // Starts as a non-null dummy, and the context as 9, so the checks below prove that GetHelpInfo
    // overwrites both. The dummy is never dereferenced.
    BSTR file = reinterpret_cast<BSTR>(1);
    DWORD context = 9;
    EXPECT_EQ(lookup->GetHelpInfo(E_FAIL, 14, 0x0409, &file, &context), S_OK);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(context, 0u);
    EXPECT_EQ(lookup->ReleaseErrors(3), S_OK);
}

TEST(ErrorLookup, CutsTextsAt511Characters)
{
    const std::u16string longName(600, u'x');
    Params param { Variant(std::u16string_view(longName)) };
    const std::string text = describe(15, &param.dp, 0x0409);
    ASSERT_EQ(text.size(), 511u);
    EXPECT_EQ(text.substr(0, 17), "Specified table '");
    // The 17 characters before the name leave 511 - 17 = 494 for it; the closing quote and the
    // rest of the sentence are cut off.
    EXPECT_EQ(text.substr(17), std::string(494, 'x'));

    // Around the limit: 34 characters of the text and the name.
    const struct
    {
        std::size_t name;
        std::size_t size;
        // True if nothing was cut. The fixed text has 17 characters on each side of the name, 34
        // in all: 477 + 34 = 511 just fits, while 478 + 34 = 512 loses the final full stop.
        bool whole;
    } bounds[] = { { 0, 34, true }, { 476, 510, true }, { 477, 511, true }, { 478, 511, false },
        { 479, 511, false } };
    for (const auto& b : bounds) {
        SCOPED_TRACE(b.name);
        const std::u16string name(b.name, u'n');
        Params one { Variant(std::u16string_view(name)) };
        const std::string full = "Specified table '" + std::string(b.name, 'n') + "' does not exist.";
        const std::string got = describe(15, &one.dp, 0x0409);
        EXPECT_EQ(got.size(), b.size);
        // For a text within the limit substr returns all of it, so one comparison serves both the
        // cut and the whole cases.
        EXPECT_EQ(got, full.substr(0, 511));
        EXPECT_EQ(got == full, b.whole);
    }

    // Substitution alone: the placeholder's first occurrence only; null arguments change nothing.
    std::string twice = "<VarArg1> and <VarArg1>";
    Variant a(u"A");
    // Zero means success; the null arguments below give a nonzero result and leave the string as
    // it was.
    EXPECT_EQ(ReplacePattern(twice, "<VarArg1>", a.get()), 0);
    EXPECT_EQ(twice, "A and <VarArg1>");
    EXPECT_NE(ReplacePattern(twice, nullptr, a.get()), 0);
    EXPECT_NE(ReplacePattern(twice, "<VarArg1>", nullptr), 0);
    EXPECT_EQ(twice, "A and <VarArg1>");
    // Texts in the ANSI code page: a character outside it becomes '?'.
    std::string euro = "<VarArg1>";
    Variant sign(u"\u20AC\u4E00");
    ReplacePattern(euro, "<VarArg1>", sign.get());
    // The euro sign is the single byte 0x80 in code page 1252, and U+4E00 has no place there.
    // ReplacePattern thus works on ANSI bytes, unlike describe, which returns UTF-8.
    EXPECT_EQ(euro, "\x80?");
}

TEST(ErrorRecords, CollectOnTheThreadsErrorObject)
{
    // Empties the thread's error object first, so records left by earlier tests are not counted
    // here.
    provider::testing::TakeErrorRecords();
    // S_OK adds no record, even with a code and a parameter given.
    AddProviderErrorRecord(__FILE__, __LINE__, "nothing", IID_NULL, S_OK, 15, { ErrorParameter("x") });
    EXPECT_TRUE(provider::testing::TakeErrorRecords().empty());

    AddProviderErrorRecord(
        __FILE__, __LINE__, "first", IDBInitialize::iid, E_FAIL, 15, { ErrorParameter("Foo") });
    // DB_S_STOPLIMITREACHED is a success code too, yet it is recorded: a success code as such does
    // not keep a record out.
    AddProviderErrorRecord(__FILE__, __LINE__, "second", IID_NULL, DB_S_STOPLIMITREACHED, 14,
        { ErrorParameter(7), ErrorParameter(32), ErrorParameter(-3) });
    // Taking also clears, as the last check shows. The records come in the order they were added,
    // and their parameters compare as text, the integer 7 as "7".
    const auto records = provider::testing::TakeErrorRecords();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].hr, E_FAIL);
    EXPECT_EQ(records[0].minor, 15u);
    EXPECT_EQ(records[0].clsid, CLSID_Sigbase);
    EXPECT_EQ(records[0].iid, IDBInitialize::iid);
    EXPECT_EQ(records[0].params, std::vector<std::string> { "Foo" });
    EXPECT_EQ(records[1].hr, DB_S_STOPLIMITREACHED);
    EXPECT_EQ(records[1].iid, IID_NULL);
    EXPECT_EQ(records[1].params, (std::vector<std::string> { "7", "32", "-3" }));
    EXPECT_TRUE(provider::testing::TakeErrorRecords().empty());
}

TEST(ErrorRecords, AreDescribedThroughTheRegisteredLookup)
{
    // The lookup class has to be reachable before a description is requested below, since the text
    // comes from that object and not from the record.
    ASSERT_EQ(ProviderRegisterServer("/opt/qor/libSigbasePrv.so"), S_OK);
    CoRegisterBuiltinClass(CLSID_SigbaseErrorLookup, &ProviderGetClassObject);

    AddProviderErrorRecord(__FILE__, __LINE__, "open", IID_NULL, DB_E_NOTABLE, 15, { ErrorParameter("Foo") });
    ComPtr<IErrorInfo> info;
    ASSERT_EQ(GetErrorInfo(0, info.put()), S_OK);
    ComPtr<IErrorRecords> records;
    ASSERT_EQ(info.as(records), S_OK);
    struct Case
    {
        LCID lcid;
        const char16_t* expected;
    } cases[] = {
        { 0x0409, u"Specified table 'Foo' does not exist." },
        { 0x0407, u"Die angegebene Tabelle 'Foo' ist nicht vorhanden." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lcid);
        ComPtr<IErrorInfo> record;
        // Record 0 is requested once per locale. Adding it took a code and parameters but no
        // locale, so the sentence is formed on request and one record can give both languages.
        ASSERT_EQ(records->GetErrorInfo(0, c.lcid, record.put()), S_OK);
        Bstr text;
        ASSERT_EQ(record->GetDescription(text.put()), S_OK);
        EXPECT_EQ(text.view(), c.expected);
        ASSERT_EQ(record->GetSource(text.put()), S_OK);
        EXPECT_EQ(text.view(), u"SigbasePrv.Sigbase.1");
    }
    // Undoes both registrations, so that tests running later in this process do not find them.
    CoRevokeBuiltinClass(CLSID_SigbaseErrorLookup);
    ProviderUnregisterServer("/opt/qor/libSigbasePrv.so");
}

} // namespace
