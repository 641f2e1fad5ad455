// Accessors made against a column map (flags, parts, types, ordinals, conversions, each binding's
// status), their reference counts and bindings, and the column map's answers: column information,
// ids mapped by name, and the lengths of the values in a record.
#include "platform/oledb/provider/accessors.h"

#include "platform/com/activation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace platform::com;
using namespace platform::oledb;

namespace {

// The last number of an entry is the value's offset in the record: Id takes bytes 0 to 3, Label 4
// to 15, Caption 16 to 27 and Key 28 to 43. Label's size of 12 is its whole field, while Caption's
// 5 counts characters, 10 bytes that leave room for a two-byte terminator.
const ProviderColumn kMap[] = {
    { u"Id", 1, 0x10, 4, DBTYPE_I4, 10, 0, 0 },
    { u"Label", 2, 0x20, 12, DBTYPE_STR, 0, 0, 4 },
    { u"Caption", 3, 0, 5, DBTYPE_WSTR, 0, 0, 16 },
    { u"Key", 4, 0, 16, DBTYPE_GUID, 0, 0, 28 },
};

ComPtr<IDataConvert> converter()
{
    // The tests use the real conversion library of the COM runtime, so the pairs accepted or
    // refused below are its answers. EXPECT is used because ASSERT cannot return from a function
    // that has a result.
    ComPtr<IDataConvert> convert;
    EXPECT_EQ(CoCreateInstance(CLSID_OLEDB_CONVERSIONLIBRARY, nullptr, CLSCTX_INPROC_SERVER,
                  IDataConvert::iid, convert.putVoid()),
        S_OK);
    return convert;
}

DBBINDING bindingOf(
    DBORDINAL ordinal, DBTYPE type, DBPART parts = DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS)
{
    // The offsets into the consumer's buffer keep their defaults, since these tests create and
    // inspect accessors but move no data through them.
    DBBINDING b;
    b.iOrdinal = ordinal;
    b.wType = type;
    b.dwPart = parts;
    b.cbMaxLen = 16;
    return b;
}

DBID nameId(DBKIND kind, const char16_t* name)
{
    DBID id;
    id.eKind = kind;
    // The id borrows the caller's text and does not own it. The cast only satisfies the field's
    // non-const type, so the text must not be written through it.
    id.uName.pwszName = const_cast<OLECHAR*>(name);
    return id;
}

} // namespace

// One binding at a time against the map: the status it gets, and whether an accessor is made.
TEST(ProviderAccessors, EachBindingIsCheckedAgainstTheColumns)
{
    // Column 4 bound as DBTYPE_I4 appears twice: refused when the value is asked for, accepted
    // when only the length is. The conversion check thus belongs to the value part, while the
    // binding's form and its ordinal are checked apart from it.
    struct Case
    {
        const char* name;
        DBBINDING binding;
        DBBINDSTATUS status;
    } cases[] = {
        { "number as itself", bindingOf(1, DBTYPE_I4), DBBINDSTATUS_OK },
        { "number as text", bindingOf(1, DBTYPE_STR), DBBINDSTATUS_OK },
        { "last column", bindingOf(4, DBTYPE_GUID), DBBINDSTATUS_OK },
        { "value only", bindingOf(2, DBTYPE_STR, DBPART_VALUE), DBBINDSTATUS_OK },
        { "status only", bindingOf(2, DBTYPE_STR, DBPART_STATUS), DBBINDSTATUS_OK },
        { "length only of a refused pair", bindingOf(4, DBTYPE_I4, DBPART_LENGTH), DBBINDSTATUS_OK },
        { "no part", bindingOf(1, DBTYPE_I4, 0), DBBINDSTATUS_BADBINDINFO },
        { "an unknown part", bindingOf(1, DBTYPE_I4, DBPART_VALUE | 0x8), DBBINDSTATUS_BADBINDINFO },
        { "by reference", bindingOf(2, DBTYPE_STR | DBTYPE_BYREF), DBBINDSTATUS_BADBINDINFO },
        { "an array", bindingOf(1, DBTYPE_I4 | DBTYPE_ARRAY), DBBINDSTATUS_BADBINDINFO },
        { "a vector", bindingOf(1, DBTYPE_I4 | DBTYPE_VECTOR), DBBINDSTATUS_BADBINDINFO },
        { "ordinal 0", bindingOf(0, DBTYPE_I4), DBBINDSTATUS_BADORDINAL },
        { "ordinal past the last", bindingOf(5, DBTYPE_I4), DBBINDSTATUS_BADORDINAL },
        { "a refused conversion", bindingOf(4, DBTYPE_I4), DBBINDSTATUS_UNSUPPORTEDCONVERSION },
    };
    const ComPtr<IDataConvert> convert = converter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new table for each case makes the first handle 1, so the lookup of handle 1 after a
        // refusal shows that nothing was stored.
        AccessorTable table;
        // The handle and status start with values that no case expects, so an output the call
        // leaves untouched fails the comparison.
        HACCESSOR accessor = 77;
        DBBINDSTATUS status = 99;
        const HRESULT hr
            = table.Create(DBACCESSOR_ROWDATA, 1, &c.binding, &accessor, &status, kMap, convert.get());
        EXPECT_EQ(status, c.status);
        if (c.status == DBBINDSTATUS_OK) {
            EXPECT_EQ(hr, S_OK);
            EXPECT_NE(accessor, DB_NULL_HACCESSOR);
            ASSERT_NE(table.Find(accessor), nullptr);
            EXPECT_EQ(table.Find(accessor)->bindings.size(), 1u);
        } else {
            EXPECT_EQ(hr, DB_E_ERRORSOCCURRED);
            EXPECT_EQ(accessor, DB_NULL_HACCESSOR);
            EXPECT_EQ(table.Find(1), nullptr);
        }
    }
}

// Without a column map only the binding itself is checked; without a converter no value binding
// against a map is taken.
TEST(ProviderAccessors, WithoutAMapOrConverter)
{
    AccessorTable table;
    HACCESSOR accessor = 0;
    // Ordinal 9 lies beyond kMap's four columns and there is no converter, so this is accepted
    // only because an empty map switches off both the ordinal and the conversion check.
    const DBBINDING anyOrdinal = bindingOf(9, DBTYPE_GUID);
    EXPECT_EQ(table.Create(DBACCESSOR_ROWDATA, 1, &anyOrdinal, &accessor, nullptr, {}, nullptr), S_OK);
    const DBBINDING noPart = bindingOf(9, DBTYPE_GUID, 0);
    DBBINDSTATUS status = 99;
    EXPECT_EQ(
        table.Create(DBACCESSOR_ROWDATA, 1, &noPart, &accessor, &status, {}, nullptr), DB_E_ERRORSOCCURRED);
    EXPECT_EQ(status, DBBINDSTATUS_BADBINDINFO);
    const DBBINDING value = bindingOf(1, DBTYPE_I4);
    EXPECT_EQ(
        table.Create(DBACCESSOR_ROWDATA, 1, &value, &accessor, &status, kMap, nullptr), DB_E_ERRORSOCCURRED);
    EXPECT_EQ(status, DBBINDSTATUS_UNSUPPORTEDCONVERSION);
    // Column, type, map and missing converter are those of the binding refused just above; only
    // the part differs, since a length needs no conversion.
    const DBBINDING lengthOnly = bindingOf(1, DBTYPE_I4, DBPART_LENGTH);
    EXPECT_EQ(table.Create(DBACCESSOR_ROWDATA, 1, &lengthOnly, &accessor, &status, kMap, nullptr), S_OK);
    EXPECT_EQ(status, DBBINDSTATUS_OK);
}

// Several bindings: every one gets its status, one bad binding refuses the whole accessor.
TEST(ProviderAccessors, OneBadBindingRefusesTheAccessorAndEachGetsItsStatus)
{
    const ComPtr<IDataConvert> convert = converter();
    AccessorTable table;
    // In order: a good binding, an ordinal past the fourth column, a good one, and a GUID wanted
    // as a floating-point number. The statuses expected behind the second show that checking goes
    // on after the first failure.
    const DBBINDING bindings[] = { bindingOf(1, DBTYPE_I4), bindingOf(7, DBTYPE_I4), bindingOf(2, DBTYPE_STR),
        bindingOf(4, DBTYPE_R8) };
    DBBINDSTATUS statuses[4] = { 99, 99, 99, 99 };
    HACCESSOR accessor = 5;
    EXPECT_EQ(table.Create(DBACCESSOR_ROWDATA, 4, bindings, &accessor, statuses, kMap, convert.get()),
        DB_E_ERRORSOCCURRED);
    EXPECT_EQ(accessor, DB_NULL_HACCESSOR);
    EXPECT_EQ(statuses[0], DBBINDSTATUS_OK);
    EXPECT_EQ(statuses[1], DBBINDSTATUS_BADORDINAL);
    EXPECT_EQ(statuses[2], DBBINDSTATUS_OK);
    EXPECT_EQ(statuses[3], DBBINDSTATUS_UNSUPPORTEDCONVERSION);
    // The first three bindings still include ordinal 7, so the refusal must not depend on the
    // caller having passed a status array.
    EXPECT_EQ(table.Create(DBACCESSOR_ROWDATA, 3, bindings, &accessor, nullptr, kMap, convert.get()),
        DB_E_ERRORSOCCURRED)
        << "without statuses too";
    EXPECT_EQ(table.Create(DBACCESSOR_ROWDATA, 1, bindings, &accessor, nullptr, kMap, convert.get()), S_OK);
    EXPECT_EQ(accessor, 1u) << "the refused ones used no handle";
}

// Row data must be among the flags and parameter data must not; the optimized flag may be added
// but does not suffice alone. Passing by reference has an error code of its own, so it has to be
// told apart from the other bad combinations.
TEST(ProviderAccessors, FlagsAndArguments)
{
    const DBBINDING b = bindingOf(1, DBTYPE_I4);
    struct Case
    {
        const char* name;
        DBACCESSORFLAGS flags;
        DBCOUNTITEM count;
        const DBBINDING* bindings;
        bool out;
        HRESULT hr;
    } cases[] = {
        { "row data", DBACCESSOR_ROWDATA, 1, &b, true, S_OK },
        { "optimized row data", DBACCESSOR_ROWDATA | DBACCESSOR_OPTIMIZED, 1, &b, true, S_OK },
        { "no binding", DBACCESSOR_ROWDATA, 0, nullptr, true, S_OK },
        { "no handle out", DBACCESSOR_ROWDATA, 1, &b, false, E_INVALIDARG },
        { "bindings missing", DBACCESSOR_ROWDATA, 1, nullptr, true, E_INVALIDARG },
        { "by reference", DBACCESSOR_ROWDATA | DBACCESSOR_PASSBYREF, 1, &b, true,
            DB_E_BYREFACCESSORNOTSUPPORTED },
        { "no flag", DBACCESSOR_INVALID, 1, &b, true, DB_E_BADACCESSORFLAGS },
        { "optimized only", DBACCESSOR_OPTIMIZED, 1, &b, true, DB_E_BADACCESSORFLAGS },
        { "parameters", DBACCESSOR_PARAMETERDATA, 1, &b, true, DB_E_BADACCESSORFLAGS },
        { "row data and parameters", DBACCESSOR_ROWDATA | DBACCESSOR_PARAMETERDATA, 1, &b, true,
            DB_E_BADACCESSORFLAGS },
    };
    const ComPtr<IDataConvert> convert = converter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccessorTable table;
        HACCESSOR accessor = 77;
        // When the case has no output, a null pointer is passed in place of the handle's address;
        // the checks on the handle below are then skipped.
        EXPECT_EQ(table.Create(c.flags, c.count, c.bindings, c.out ? &accessor : nullptr, nullptr, kMap,
                      convert.get()),
            c.hr);
        // The handle starts as 77, so a refused call has to reset it to null and not merely leave
        // it alone.
        if (c.out)
            EXPECT_EQ(accessor, c.hr == S_OK ? 1u : DB_NULL_HACCESSOR);
        if (c.hr == S_OK)
            EXPECT_EQ(table.Find(1)->flags, c.flags);
    }
}

// Handles count from 1; each reference needs its release, the last removes the accessor; the
// bindings come back as a copy with the flags.
TEST(ProviderAccessors, ReferenceCountsAndBindings)
{
    const ComPtr<IDataConvert> convert = converter();
    AccessorTable table;
    // The second binding asks for the value alone, which makes its parts differ from the first
    // one's and lets the copy be checked for mixed-up or defaulted entries.
    const DBBINDING two[] = { bindingOf(1, DBTYPE_I4), bindingOf(2, DBTYPE_WSTR, DBPART_VALUE) };
    HACCESSOR first = 0, second = 0;
    ASSERT_EQ(table.Create(DBACCESSOR_ROWDATA, 2, two, &first, nullptr, kMap, convert.get()), S_OK);
    ASSERT_EQ(table.Create(DBACCESSOR_ROWDATA | DBACCESSOR_OPTIMIZED, 0, nullptr, &second, nullptr, kMap,
                  convert.get()),
        S_OK);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);

    DBREFCOUNT count = 0;
    // The count starts at 1 with the creation: two AddRef calls raise it to 3, the second without
    // reporting it, and two releases bring it back to 2 and then 1, where the accessor must still
    // be found.
    EXPECT_EQ(table.AddRef(first, &count), S_OK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(table.AddRef(first, nullptr), S_OK);
    EXPECT_EQ(table.Release(first, &count), S_OK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(table.Release(first, &count), S_OK);
    EXPECT_EQ(count, 1u);
    ASSERT_NE(table.Find(first), nullptr);

    DBACCESSORFLAGS flags = 0;
    DBCOUNTITEM n = 0;
    DBBINDING* copy = nullptr;
    ASSERT_EQ(table.GetBindings(first, &flags, &n, &copy), S_OK);
    EXPECT_EQ(flags, DBACCESSOR_ROWDATA);
    ASSERT_EQ(n, 2u);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy[1].iOrdinal, 2u);
    EXPECT_EQ(copy[1].wType, DBTYPE_WSTR);
    EXPECT_EQ(copy[1].dwPart, DBPART_VALUE);
    CoTaskMemFree(copy);
    // A pointer that is not null shows that an accessor without bindings sets it to null. It is
    // never a real block, so it must not be freed.
    copy = reinterpret_cast<DBBINDING*>(1);
    ASSERT_EQ(table.GetBindings(second, &flags, &n, &copy), S_OK);
    EXPECT_EQ(flags, DBACCESSOR_ROWDATA | DBACCESSOR_OPTIMIZED);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(table.GetBindings(first, nullptr, &n, &copy), E_INVALIDARG);
    EXPECT_EQ(n, 0u);
    // The flags still hold the second accessor's value from the successful call, so
    // DBACCESSOR_INVALID afterwards is the work of this failing one.
    EXPECT_EQ(table.GetBindings(9, &flags, &n, &copy), DB_E_BADACCESSORHANDLE);
    EXPECT_EQ(flags, DBACCESSOR_INVALID);

    // This third release gives back the reference from the creation, so the accessor goes away and
    // its handle is refused from here on, for releasing as well as for adding references.
    EXPECT_EQ(table.Release(first, &count), S_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(table.Find(first), nullptr);
    EXPECT_EQ(table.Release(first, &count), DB_E_BADACCESSORHANDLE);
    EXPECT_EQ(table.AddRef(first, &count), DB_E_BADACCESSORHANDLE);
    ASSERT_NE(table.Find(second), nullptr) << "the other stays";

    // A copy keeps the handles and goes on counting after them.
    AccessorTable other;
    // Only handle 2 is left in the source table, yet the next one made in the copy is 3: the
    // counter is copied too and is not derived from the number of entries. Otherwise a new
    // accessor could take a handle that is in use.
    other.CopyFrom(table);
    ASSERT_NE(other.Find(second), nullptr);
    HACCESSOR third = 0;
    ASSERT_EQ(other.Create(DBACCESSOR_ROWDATA, 0, nullptr, &third, nullptr, kMap, convert.get()), S_OK);
    EXPECT_EQ(third, 3u);
}

TEST(ProviderColumns, ColumnInformationOfTheMap)
{
    DBORDINAL count = 9;
    DBCOLUMNINFO* info = nullptr;
    OLECHAR* names = nullptr;
    ASSERT_EQ(GetColumnInfoOf(kMap, &count, &info, &names), S_OK);
    ASSERT_EQ(count, 4u);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(names, nullptr);
    const std::u16string expectedNames[] = { u"Id", u"Label", u"Caption", u"Key" };
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::u16string(info[i].pwszName), expectedNames[i]);
        EXPECT_EQ(info[i].columnid.eKind, DBKIND_NAME);
        // The id's name and the column's name are the same pointer, so the name block must stay
        // allocated as long as either is read.
        EXPECT_EQ(info[i].columnid.uName.pwszName, info[i].pwszName);
        EXPECT_EQ(info[i].iOrdinal, kMap[i].ordinal);
        EXPECT_EQ(info[i].dwFlags, kMap[i].flags);
        EXPECT_EQ(info[i].ulColumnSize, kMap[i].size);
        EXPECT_EQ(info[i].wType, kMap[i].type);
        EXPECT_EQ(info[i].bPrecision, kMap[i].precision);
    }
    EXPECT_EQ(info[0].pwszName, names) << "the names in one block, in order";
    // Each name is followed by its terminator: 3 units for Id, 6 for Label and 8 for Caption, so
    // Key starts at unit 17.
    EXPECT_EQ(info[3].pwszName, names + 3 + 6 + 8);
    // Two blocks make up the whole result; the individual names point into the second and are not
    // freed separately.
    CoTaskMemFree(info);
    CoTaskMemFree(names);

    EXPECT_EQ(GetColumnInfoOf({}, &count, &info, &names), S_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(GetColumnInfoOf(kMap, &count, nullptr, &names), E_INVALIDARG);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(names, nullptr);
}

// The three kinds that carry a name are matched by the name alone, as nameId sets no GUID. Case
// and full length count, so \"label\" and \"Lab\" find nothing, and an id without a name gets
// DB_INVALIDCOLUMN.
TEST(ProviderColumns, IdsAreMappedByExactName)
{
    const DBID ids[] = { nameId(DBKIND_NAME, u"Label"), nameId(DBKIND_GUID_NAME, u"Key"),
        nameId(DBKIND_PGUID_NAME, u"Id"), nameId(DBKIND_NAME, u"label"), nameId(DBKIND_NAME, u"Lab"),
        nameId(DBKIND_PROPID, nullptr), nameId(DBKIND_NAME, nullptr), nameId(DBKIND_NAME, u"Caption") };
    const DBORDINAL expected[]
        = { 2, 4, 1, DB_INVALIDCOLUMN, DB_INVALIDCOLUMN, DB_INVALIDCOLUMN, DB_INVALIDCOLUMN, 3 };
    DBORDINAL ordinals[8] = {};
    EXPECT_EQ(MapColumnIDsOf(kMap, 8, ids, ordinals), DB_S_ERRORSOCCURRED);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(ordinals[i], expected[i]) << i;

    // Each case takes a slice of the ids above. Starting at 2 for two ids gives Id and \"label\",
    // a partial success; starting at 3 for four gives only unknown ones, an error. A request for
    // no ids counts as success, not as none found.
    struct Case
    {
        const char* name;
        DBORDINAL from, count;
        HRESULT hr;
    } cases[] = {
        { "all found", 0, 3, S_OK },
        { "one found, one not", 2, 2, DB_S_ERRORSOCCURRED },
        { "none found", 3, 4, DB_E_ERRORSOCCURRED },
        { "the last alone", 7, 1, S_OK },
        { "none asked for", 0, 0, S_OK },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MapColumnIDsOf(kMap, c.count, ids + c.from, ordinals), c.hr);
    }
    EXPECT_EQ(MapColumnIDsOf(kMap, 1, nullptr, ordinals), E_INVALIDARG);
    EXPECT_EQ(MapColumnIDsOf(kMap, 1, ids, nullptr), E_INVALIDARG);
}

// Texts are measured up to their terminator, a text that fills its field up to the column's size;
// other columns are their size.
TEST(ProviderColumns, ValueLengths)
{
    // Lengths are in bytes and exclude the terminator, so two wide characters make 4. The number
    // contains zero bytes and still counts 4, because only texts are searched for an end. The full
    // field has a 13th byte, standing for the next column's data, which must not be counted: the
    // answer stays 12.
    struct Case
    {
        const char* name;
        std::size_t column;
        std::vector<unsigned char> field;
        DBLENGTH length;
    } cases[] = {
        { "number", 0, { 1, 2, 0, 0 }, 4 },
        { "guid", 3, std::vector<unsigned char>(16, 0), 16 },
        { "empty text", 1, std::vector<unsigned char>(12, 0), 0 },
        { "short text", 1, { 'a', 'b', 'c', 0, 'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x' }, 3 },
        { "text one short of its field", 1, { 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 0 },
            11 },
        { "text filling its field", 1, { 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm' },
            12 },
        { "empty wide text", 2, std::vector<unsigned char>(12, 0), 0 },
        { "short wide text", 2, { 'a', 0, 'b', 0, 0, 0, 'x', 0, 'x', 0, 'x', 0 }, 4 },
        { "wide text of the column's size", 2, { 'a', 0, 'b', 0, 'c', 0, 'd', 0, 'e', 0, 0, 0 }, 10 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer is to the field itself, not to the start of a record, so the column's offset
        // plays no part here.
        EXPECT_EQ(ColumnValueLength(kMap[c.column], c.field.data()), c.length);
    }
}
