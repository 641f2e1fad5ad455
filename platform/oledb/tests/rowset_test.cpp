// The provider rowset base over a small row cache: values read through accessors (numbers of their own
// type, texts cut to the buffer, conversions, null columns, length and status only), with the column
// statuses kept in the record or answered per column, and row handles as fetching hands them out.
#include "platform/oledb/provider/rowset_impl.h"

#include "platform/oledb/provider/internal/prefetch.h"

#include "platform/com/unknown.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

using namespace platform::com;
using namespace platform::oledb;

namespace {

// A cached row as plain memory: the columns point at fields by offset, and status keeps one entry
// per column. Everything starts at zero, which gives each column DBSTATUS_S_OK and the texts their
// terminators.
struct Record
{
    std::int32_t id = 0;
    std::int64_t big = 0;
    double real = 0;
    char name[8] = {};
    // One character more than the five of the Wide column, so a full wide text still has a zero
    // behind it; name is exactly as long as its column and has none.
    char16_t wide[6] = {};
    DBSTATUS status[5] = {};
};

// Each ordinal is one more than the index, without gaps, which the status lookup by ordinal - 1
// depends on. Text sizes are in characters: 8 for Name, 5 for Wide.
const ProviderColumn kColumns[] = {
    { u"Id", 1, 0, 4, DBTYPE_I4, 10, 0, offsetof(Record, id) },
    { u"Big", 2, 0, 8, DBTYPE_I8, 19, 0, offsetof(Record, big) },
    { u"Real", 3, 0, 8, DBTYPE_R8, 15, 0, offsetof(Record, real) },
    { u"Name", 4, 0, 8, DBTYPE_STR, 0, 0, offsetof(Record, name) },
    { u"Wide", 5, 0, 5, DBTYPE_WSTR, 0, 0, offsetof(Record, wide) },
};

// Copies the texts without their terminators and relies on the zeroed fields for them. The caller
// has to keep name within 8 bytes and wide within 6 characters.
Record record(std::int32_t id, std::int64_t big, double real, const char* name, const char16_t* wide)
{
    Record r;
    r.id = id;
    r.big = big;
    r.real = real;
    std::memcpy(r.name, name, std::strlen(name));
    std::memcpy(r.wide, wide, std::char_traits<char16_t>::length(wide) * sizeof(char16_t));
    return r;
}

// Three kinds the tests need: a fixed boolean that is not settable, two booleans that start as
// false, and a number that must not count as a flag.
PropertySetDefinition rowsetProperties()
{
    return { DBPROPSET_ROWSET, DBPROPFLAGS_ROWSET,
        { { DBPROP_IRowset, VT_BOOL, false, Variant::boolean(true), u"IRowset" },
            { DBPROP_CANFETCHBACKWARDS, VT_BOOL, true, Variant::boolean(false), u"Fetch Backwards" },
            { DBPROP_CANSCROLLBACKWARDS, VT_BOOL, true, Variant::boolean(false), u"Scroll Backwards" },
            { DBPROP_UPDATABILITY, VT_I4, true, Variant(std::int32_t(0)), u"Updatability" } } };
}

// Statuses either kept in the record (read by the base) or answered by GetDBStatus from the same place.
class TestRowset : public RowsetImpl
{
public:
    TestRowset(std::vector<Record> rows, bool statusInRecord)
        : RowsetImpl(rowsetProperties())
        , mRows(std::move(rows))
    {
        // Without the offset the base has to ask GetDBStatus. Both ways read the same array, so a
        // test can expect the same results from either.
        if (statusInRecord)
            SetStatusArrayOffset(offsetof(Record, status));
    }
    IUnknown* GetInterface(REFIID iid)
    {
        return interfaceOf<IAccessor, IObjectWithSite, IRowsetInfo, IColumnsInfo, IConvertType,
            IRowsetIdentity, IRowset>(this, iid);
    }
    HRESULT FinalConstruct() { return CreateConverter(); }

protected:
    std::span<const ProviderColumn> GetColumns() const override { return kColumns; }
    DBCOUNTITEM GetRowCount() const override { return mRows.size(); }
    // Positions count from 0, so handle 1 is position 0. Null marks a position past the end, and
    // the pointers stay valid because mRows is not changed after construction.
    const void* GetRowData(DBCOUNTITEM position) const override
    {
        return position < mRows.size() ? &mRows[position] : nullptr;
    }
    // Ordinals start at 1: Name, ordinal 4, has its status in entry 3.
    DBSTATUS GetDBStatus(const void* row, const ProviderColumn& column) const override
    {
        return static_cast<const Record*>(row)->status[column.ordinal - 1];
    }

private:
    std::vector<Record> mRows;
};

// A rowset held for the test's length.
struct Held
{
    Held(std::vector<Record> rows, bool statusInRecord)
    {
        // A constructor cannot use ASSERT, which returns from its function, so a failure here
        // leaves object null and the tests check object before using it.
        EXPECT_EQ(Object<TestRowset>::CreateHeld(nullptr, &object, std::move(rows), statusInRecord), S_OK);
    }
    ~Held()
    {
        if (object)
            object->InnerRelease();
    }
    // Each Held gives back one reference in its destructor, so a copy would release the same
    // reference twice.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    TestRowset* operator->() const { return object; }
    Object<TestRowset>* object = nullptr;
};

// Lays out one column as status at 0, length at 8 and value at 16, the offsets the tests read back
// from. With several columns in one accessor the caller must move them, or the parts overlap.
DBBINDING binding(DBORDINAL ordinal, DBTYPE type, DBLENGTH maxLength, DBPART parts)
{
    DBBINDING b;
    b.iOrdinal = ordinal;
    b.obStatus = 0;
    b.obLength = 8;
    b.obValue = 16;
    b.dwPart = parts;
    b.cbMaxLen = maxLength;
    b.wType = type;
    return b;
}

template <class T> std::vector<unsigned char> bytesOf(T v)
{
    std::vector<unsigned char> b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}
std::vector<unsigned char> textOf(const std::string& s)
{
    return std::vector<unsigned char>(s.begin(), s.end() + 1);
}
std::vector<unsigned char> wideOf(const std::u16string& s)
{
    // One character more than the size, for the terminator: "Oil" becomes (3 + 1) * 2 = 8 bytes.
    std::vector<unsigned char> b((s.size() + 1) * 2);
    std::memcpy(b.data(), s.c_str(), b.size());
    return b;
}

constexpr DBPART kAll = DBPART_VALUE | DBPART_LENGTH | DBPART_STATUS;
// Its eight bytes all differ, so a read that loses half of the number or swaps bytes cannot pass.
constexpr std::int64_t kBig = 0x0123456789ABCDEFll;

} // namespace

// Each binding of the first row, read through an accessor of its own, in both ways of keeping statuses.
TEST(ProviderRowset, GetDataByBinding)
{
    struct Case
    {
        const char* name;
        DBORDINAL ordinal;
        DBTYPE type;
        // Room in bytes, terminator included; 0 for fixed-size types, whose size follows from the
        // type.
        DBLENGTH maxLength;
        DBPART parts;
        DBSTATUS status;
        // Bytes of the full converted value without terminator, also when it was cut: "Oil" into 3
        // bytes gives "Oi" but still length 3, so the caller learns how much room it needs.
        DBLENGTH length;
        std::vector<unsigned char> value; // at the start of the value part; nothing when not bound
    } cases[] = {
        { "four-byte number as it is", 1, DBTYPE_I4, 0, kAll, DBSTATUS_S_OK, 4, bytesOf<std::int32_t>(-42) },
        { "eight-byte number as it is", 2, DBTYPE_I8, 0, kAll, DBSTATUS_S_OK, 8, bytesOf(kBig) },
        { "real as it is", 3, DBTYPE_R8, 0, kAll, DBSTATUS_S_OK, 8, bytesOf(2.5) },
        { "number as text", 1, DBTYPE_STR, 16, kAll, DBSTATUS_S_OK, 3, textOf("-42") },
        { "number widened", 1, DBTYPE_I8, 0, kAll, DBSTATUS_S_OK, 8, bytesOf<std::int64_t>(-42) },
        { "text as bytes", 4, DBTYPE_STR, 16, kAll, DBSTATUS_S_OK, 3, textOf("Oil") },
        { "text into just its room", 4, DBTYPE_STR, 4, kAll, DBSTATUS_S_OK, 3, textOf("Oil") },
        { "text cut to the buffer", 4, DBTYPE_STR, 3, kAll, DBSTATUS_S_TRUNCATED, 3, textOf("Oi") },
        { "text widened", 4, DBTYPE_WSTR, 16, kAll, DBSTATUS_S_OK, 6, wideOf(u"Oil") },
        { "wide text as it is", 5, DBTYPE_WSTR, 32, kAll, DBSTATUS_S_OK, 8, wideOf(u"Gear") },
        { "wide text narrowed", 5, DBTYPE_STR, 16, kAll, DBSTATUS_S_OK, 4, textOf("Gear") },
        { "length and status of a number as text", 1, DBTYPE_STR, 16, DBPART_LENGTH | DBPART_STATUS,
            DBSTATUS_S_OK, 3, {} },
        { "length and status of a text", 4, DBTYPE_STR, 16, DBPART_LENGTH | DBPART_STATUS, DBSTATUS_S_OK, 3,
            {} },
        { "length and status of a wide text", 5, DBTYPE_WSTR, 32, DBPART_LENGTH | DBPART_STATUS,
            DBSTATUS_S_OK, 8, {} },
        { "length and status of a number", 2, DBTYPE_I8, 0, DBPART_LENGTH | DBPART_STATUS, DBSTATUS_S_OK, 8,
            {} },
    };
    for (const bool statusInRecord : { true, false }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (statusInRecord ? ", statuses in the record" : ""));
            // A new rowset per case, so that each fetch starts at the first row and no handle or
            // accessor carries over.
            Held rowset({ record(-42, kBig, 2.5, "Oil", u"Gear") }, statusInRecord);
            ASSERT_TRUE(rowset.object);
            const DBBINDING b = binding(c.ordinal, c.type, c.maxLength, c.parts);
            HACCESSOR accessor = 0;
            DBBINDSTATUS bindStatus = 99;
            ASSERT_EQ(rowset->CreateAccessor(DBACCESSOR_ROWDATA, 1, &b, 0, &accessor, &bindStatus), S_OK);
            EXPECT_EQ(bindStatus, DBBINDSTATUS_OK);
            DBCOUNTITEM obtained = 0;
            HROW row = 0;
            // Pointing rows at a local variable makes GetNextRows fill that instead of allocating
            // an array.
            HROW* rows = &row;
            ASSERT_EQ(rowset->GetNextRows(0, 0, 1, &obtained, &rows), S_OK);
            ASSERT_EQ(obtained, 1u);
            // The filler 0xCC makes bytes that GetData did not write recognisable; 64 bytes leave
            // 48 for the value after its offset of 16.
            std::vector<unsigned char> buffer(64, 0xCC);
            // A cut text is still S_OK here; the truncation shows only in the column's status.
            EXPECT_EQ(rowset->GetData(row, accessor, buffer.data()), S_OK);
            DBSTATUS status;
            DBLENGTH length;
            std::memcpy(&status, buffer.data(), sizeof status);
            std::memcpy(&length, buffer.data() + 8, sizeof length);
            EXPECT_EQ(status, c.status);
            EXPECT_EQ(length, c.length);
            // Only as many bytes as expected are compared. When no value is bound, all 48 bytes
            // must still be filler, although length and status are filled in.
            if (c.parts & DBPART_VALUE)
                EXPECT_EQ(
                    std::vector<unsigned char>(buffer.begin() + 16, buffer.begin() + 16 + c.value.size()),
                    c.value);
            else
                EXPECT_EQ(std::vector<unsigned char>(buffer.begin() + 16, buffer.end()),
                    std::vector<unsigned char>(48, 0xCC))
                    << "no value written";
            EXPECT_EQ(rowset->ReleaseRows(1, &row, nullptr, nullptr, nullptr), S_OK);
        }
    }
}

// Columns stored as null read as null with length 0 whatever they are bound as; the others of the
// same accessor keep their values, and a row of nothing but nulls is still read whole.
TEST(ProviderRowset, NullColumnsReadAsNullBesideTheOthers)
{
    for (const bool statusInRecord : { true, false }) {
        SCOPED_TRACE(statusInRecord ? "statuses in the record" : "statuses by column");
        Record first = record(7, 8, 9.5, "Fuel", u"Top");
        // Entries 0 and 3 belong to Id and Name. Their fields keep real data, 7 and "Fuel", so the
        // test shows that the status decides and not the field's content.
        first.status[0] = DBSTATUS_S_ISNULL;
        first.status[3] = DBSTATUS_S_ISNULL;
        Record second = record(1, 2, 3, "Air", u"Low");
        for (DBSTATUS& s : second.status)
            s = DBSTATUS_S_ISNULL;
        Held rowset({ first, second }, statusInRecord);
        ASSERT_TRUE(rowset.object);
        // Id as I4 and as text, Name as text, Big as I8: one accessor, each part at its own place.
        const struct
        {
            // Id is bound twice, so a null has to be reported for both, once in the column's own
            // type and once as a conversion.
            DBORDINAL ordinal;
            DBTYPE type;
        } bound[] = { { 1, DBTYPE_I4 }, { 1, DBTYPE_STR }, { 4, DBTYPE_STR }, { 2, DBTYPE_I8 } };
        std::vector<DBBINDING> bindings;
        for (std::size_t i = 0; i < std::size(bound); ++i) {
            DBBINDING b = binding(bound[i].ordinal, bound[i].type, 16, kAll);
            // 40 bytes per binding: status in the first 8, length in the next 8 and up to 16 of
            // value. Binding 3 has its value at 3 * 40 + 16 = 136, and four bindings fill the
            // buffer of 160.
            b.obStatus = 40 * i;
            b.obLength = 40 * i + 8;
            b.obValue = 40 * i + 16;
            bindings.push_back(b);
        }
        HACCESSOR accessor = 0;
        ASSERT_EQ(rowset->CreateAccessor(
                      DBACCESSOR_ROWDATA, bindings.size(), bindings.data(), 0, &accessor, nullptr),
            S_OK);
        DBCOUNTITEM obtained = 0;
        HROW handles[2] = {};
        HROW* rows = handles;
        ASSERT_EQ(rowset->GetNextRows(0, 0, 2, &obtained, &rows), S_OK);
        ASSERT_EQ(obtained, 2u);
        // Reading again through the same handle and accessor must give the same answer, so GetData
        // may not use up or alter anything on the way.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "first read" : "read again");
            std::vector<unsigned char> buffer(160, 0xCC);
            EXPECT_EQ(rowset->GetData(handles[0], accessor, buffer.data()), S_OK);
            const auto status = [&](std::size_t i) {
                DBSTATUS s;
                std::memcpy(&s, buffer.data() + 40 * i, sizeof s);
                return s;
            };
            const auto length = [&](std::size_t i) {
                DBLENGTH l;
                std::memcpy(&l, buffer.data() + 40 * i + 8, sizeof l);
                return l;
            };
            // Indices 0 to 2 are Id as number, Id as text and Name; Big at index 3 is the one that
            // is not null.
            for (std::size_t i : { 0, 1, 2 }) {
                EXPECT_EQ(status(i), DBSTATUS_S_ISNULL) << i;
                EXPECT_EQ(length(i), 0u) << i;
            }
            EXPECT_EQ(status(3), DBSTATUS_S_OK);
            EXPECT_EQ(length(3), 8u);
            std::int64_t big = 0;
            std::memcpy(&big, buffer.data() + 3 * 40 + 16, sizeof big);
            EXPECT_EQ(big, 8);

            std::vector<unsigned char> nulls(160, 0xCC);
            // In the second row all statuses are null, and GetData still returns S_OK: null is a
            // column's result and not an error.
            EXPECT_EQ(rowset->GetData(handles[1], accessor, nulls.data()), S_OK);
            for (std::size_t i = 0; i < 4; ++i) {
                DBSTATUS s;
                std::memcpy(&s, nulls.data() + 40 * i, sizeof s);
                EXPECT_EQ(s, DBSTATUS_S_ISNULL) << i;
            }
        }
    }
}

// Row handles are the rows' positions + 1 as fetching hands them out; a handle not held, an unknown
// accessor and a missing buffer are refused, and the fetch position follows what was handed out.
TEST(ProviderRowset, FetchingHandsOutHandlesAndGetDataChecksThem)
{
    // The ids equal the handles expected, 1 to 3, so idOf shows directly whether a handle leads to
    // its own row.
    Held rowset({ record(1, 0, 0, "A", u"a"), record(2, 0, 0, "B", u"b"), record(3, 0, 0, "C", u"c") }, true);
    ASSERT_TRUE(rowset.object);
    const DBBINDING b = binding(1, DBTYPE_I4, 0, kAll);
    HACCESSOR accessor = 0;
    ASSERT_EQ(rowset->CreateAccessor(DBACCESSOR_ROWDATA, 1, &b, 0, &accessor, nullptr), S_OK);
    const auto idOf = [&](HROW row) {
        std::vector<unsigned char> buffer(32, 0);
        EXPECT_EQ(rowset->GetData(row, accessor, buffer.data()), S_OK);
        std::int32_t id = 0;
        std::memcpy(&id, buffer.data() + 16, sizeof id);
        return id;
    };

    DBCOUNTITEM obtained = 0;
    HROW handles[4] = {};
    HROW* rows = handles;
    std::vector<unsigned char> buffer(32, 0);
    // Handle 1 would name the first row, but a handle counts only while it is held from a fetch.
    EXPECT_EQ(rowset->GetData(1, accessor, buffer.data()), DB_E_BADROWHANDLE) << "nothing fetched yet";
    ASSERT_EQ(rowset->GetNextRows(0, 0, 2, &obtained, &rows), S_OK);
    ASSERT_EQ(obtained, 2u);
    EXPECT_EQ(handles[0], 1u);
    EXPECT_EQ(handles[1], 2u);
    EXPECT_EQ(idOf(handles[0]), 1);
    EXPECT_EQ(idOf(handles[1]), 2);
    EXPECT_EQ(rowset->GetData(3, accessor, buffer.data()), DB_E_BADROWHANDLE) << "not fetched";
    EXPECT_EQ(rowset->GetData(DB_NULL_HROW, accessor, buffer.data()), DB_E_BADROWHANDLE);
    EXPECT_EQ(rowset->GetData(handles[0], accessor + 1, buffer.data()), DB_E_BADACCESSORHANDLE);
    EXPECT_EQ(rowset->GetData(handles[0], accessor, nullptr), E_INVALIDARG);
    EXPECT_EQ(rowset->IsSameRow(handles[0], handles[0]), S_OK);
    EXPECT_EQ(rowset->IsSameRow(handles[0], handles[1]), S_FALSE);
    // Both handles are checked, not just compared: row 3 exists but has not been fetched.
    EXPECT_EQ(rowset->IsSameRow(handles[0], 3), DB_E_BADROWHANDLE);

    // Asking for two more gives the one that is left and says so.
    HROW* more = handles + 2;
    // more points at the third place of handles, which keeps the first two handles usable for the
    // checks below.
    ASSERT_EQ(rowset->GetNextRows(0, 0, 2, &obtained, &more), DB_S_ENDOFROWSET);
    ASSERT_EQ(obtained, 1u);
    EXPECT_EQ(handles[2], 3u);
    EXPECT_EQ(idOf(handles[2]), 3);
    // At the end, with nothing obtained, the call still succeeds with a warning; callers have to
    // look at the count.
    EXPECT_EQ(rowset->GetNextRows(0, 0, 1, &obtained, &more), DB_S_ENDOFROWSET);
    EXPECT_EQ(obtained, 0u);

    // A handle held twice needs two releases; once released it is refused.
    DBREFCOUNT count = 0;
    DBROWSTATUS rowStatus = 99;
    EXPECT_EQ(rowset->AddRefRows(1, &handles[1], &count, &rowStatus), S_OK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(rowStatus, DBROWSTATUS_S_OK);
    EXPECT_EQ(rowset->ReleaseRows(1, &handles[1], nullptr, &count, nullptr), S_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(idOf(handles[1]), 2);
    EXPECT_EQ(rowset->ReleaseRows(1, &handles[1], nullptr, &count, nullptr), S_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(rowset->GetData(handles[1], accessor, buffer.data()), DB_E_BADROWHANDLE);
    // handles[0] is still held and handles[1] has just been released to 0, so the batch is half
    // good: a warning, with the status of each row telling which failed. With the bad handle alone
    // there is no success and the call is an error.
    const HROW mixed[2] = { handles[0], handles[1] };
    DBROWSTATUS statuses[2] = { 99, 99 };
    EXPECT_EQ(rowset->ReleaseRows(2, mixed, nullptr, nullptr, statuses), DB_S_ERRORSOCCURRED);
    EXPECT_EQ(statuses[0], DBROWSTATUS_S_OK);
    EXPECT_EQ(statuses[1], DBROWSTATUS_E_INVALID);
    EXPECT_EQ(rowset->ReleaseRows(1, &handles[1], nullptr, nullptr, nullptr), DB_E_ERRORSOCCURRED);

    // After a restart the first row comes again, under its own handle.
    EXPECT_EQ(rowset->RestartPosition(0), S_OK);
    ASSERT_EQ(rowset->GetNextRows(0, 0, 1, &obtained, &rows), S_OK);
    EXPECT_EQ(handles[0], 1u);
    EXPECT_EQ(idOf(handles[0]), 1);
}

// Texts that fill their columns: a text of the column's size has no terminator in its field and is
// read whole, or cut to a smaller buffer; the same for a wide text of the column's size.
TEST(ProviderRowset, TextsThatFillTheirColumns)
{
    struct Case
    {
        const char* name;
        DBORDINAL ordinal;
        DBTYPE type;
        // The sizes sit at the edge: "Pressure" needs 9 bytes as text and 18 as wide text, so 8
        // bytes force a cut to seven characters; "Gears" needs 12 as wide text, and 10 leave room
        // for four.
        DBLENGTH maxLength;
        DBSTATUS status;
        DBLENGTH length;
        std::vector<unsigned char> value;
    } cases[] = {
        { "text whole", 4, DBTYPE_STR, 9, DBSTATUS_S_OK, 8, textOf("Pressure") },
        { "text cut by one", 4, DBTYPE_STR, 8, DBSTATUS_S_TRUNCATED, 8, textOf("Pressur") },
        { "text widened", 4, DBTYPE_WSTR, 18, DBSTATUS_S_OK, 16, wideOf(u"Pressure") },
        { "wide text whole", 5, DBTYPE_WSTR, 12, DBSTATUS_S_OK, 10, wideOf(u"Gears") },
        { "wide text cut", 5, DBTYPE_WSTR, 10, DBSTATUS_S_TRUNCATED, 10, wideOf(u"Gear") },
        { "wide text narrowed", 5, DBTYPE_STR, 6, DBSTATUS_S_OK, 5, textOf("Gears") },
    };
    for (const bool statusInRecord : { true, false }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (statusInRecord ? ", statuses in the record" : ""));
            // Seven characters come from record and the eighth is set directly, so the column's
            // whole field is text and the reader has to stop at the column's size.
            Record full = record(1, 2, 3, "Pressur", u"Gears");
            full.name[7] = 'e'; // all 8 bytes, no terminator
            Held rowset({ full }, statusInRecord);
            ASSERT_TRUE(rowset.object);
            const DBBINDING b = binding(c.ordinal, c.type, c.maxLength, kAll);
            HACCESSOR accessor = 0;
            ASSERT_EQ(rowset->CreateAccessor(DBACCESSOR_ROWDATA, 1, &b, 0, &accessor, nullptr), S_OK);
            DBCOUNTITEM obtained = 0;
            HROW row = 0;
            HROW* rows = &row;
            ASSERT_EQ(rowset->GetNextRows(0, 0, 1, &obtained, &rows), S_OK);
            std::vector<unsigned char> buffer(64, 0xCC);
            EXPECT_EQ(rowset->GetData(row, accessor, buffer.data()), S_OK);
            DBSTATUS status;
            DBLENGTH length;
            std::memcpy(&status, buffer.data(), sizeof status);
            std::memcpy(&length, buffer.data() + 8, sizeof length);
            EXPECT_EQ(status, c.status);
            EXPECT_EQ(length, c.length);
            EXPECT_EQ(std::vector<unsigned char>(buffer.begin() + 16, buffer.begin() + 16 + c.value.size()),
                c.value);
        }
    }
}

// With no array of its own the caller gets task memory for the rows fetched, and none at all when no
// row is left in that direction.
TEST(ProviderRowset, FetchingWithoutAnArrayAllocatesOnlyForRows)
{
    const std::vector<Record> two { record(1, 0, 0, "A", u"a"), record(2, 0, 0, "B", u"b") };
    const struct
    {
        const char* name;
        std::vector<Record> rows;
        DBROWCOUNT skipFirst; // rows fetched (and released) before
        DBROWCOUNT count;
        HRESULT hr;
        // Handles follow the rows and not the order of fetching, so going backwards from the end
        // gives 2 and then 1.
        std::vector<HROW> handles;
    } cases[] = {
        { "both rows", two, 0, 2, S_OK, { 1, 2 } },
        { "more than there are", two, 0, 5, DB_S_ENDOFROWSET, { 1, 2 } },
        { "at the end", two, 2, 1, DB_S_ENDOFROWSET, {} },
        { "an empty rowset", {}, 0, 1, DB_S_ENDOFROWSET, {} },
        { "backwards from the start", two, 0, -1, DB_S_ENDOFROWSET, {} },
        { "backwards from the end", two, 2, -2, S_OK, { 2, 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Held rowset(c.rows, true);
        ASSERT_TRUE(rowset.object);
        // Fetching backwards is off by default and would be refused, so each case turns it on
        // first; forward cases are not affected.
        DBPROP prop;
        prop.dwPropertyID = DBPROP_CANFETCHBACKWARDS;
        prop.vValue.vt = VT_BOOL;
        prop.vValue.boolVal = VARIANT_TRUE;
        DBPROPSET set { &prop, 1, DBPROPSET_ROWSET };
        ASSERT_EQ(rowset->SetRowsetProperties(1, &set), S_OK);
        DBCOUNTITEM obtained = 0;
        if (c.skipFirst > 0) {
            HROW first[2] = {};
            HROW* rows = first;
            ASSERT_EQ(rowset->GetNextRows(0, 0, c.skipFirst, &obtained, &rows), S_OK);
            ASSERT_EQ(rowset->ReleaseRows(obtained, first, nullptr, nullptr, nullptr), S_OK);
        }
        HROW* rows = nullptr;
        // The start value 99 shows that obtained is written even when no row is left.
        obtained = 99;
        EXPECT_EQ(rowset->GetNextRows(0, 0, c.count, &obtained, &rows), c.hr);
        ASSERT_EQ(obtained, c.handles.size());
        if (c.handles.empty()) {
            EXPECT_EQ(rows, nullptr);
        } else {
            ASSERT_NE(rows, nullptr);
            EXPECT_EQ(std::vector<HROW>(rows, rows + obtained), c.handles);
            EXPECT_EQ(rowset->ReleaseRows(obtained, rows, nullptr, nullptr, nullptr), S_OK);
        }
        // Two separate duties: the row handles are released above, and the array that held them is
        // freed here. CoTaskMemFree does nothing for null, so the empty cases pass through it as
        // well.
        CoTaskMemFree(rows);
    }
}

// Setting rowset properties: a failed required one fails the whole request, failed optional ones
// only warn, whatever else succeeded beside them.
TEST(ProviderRowset, SettingPropertiesFailsOnlyForARequiredOne)
{
    struct Prop
    {
        DBPROPID id;
        DBPROPOPTIONS options;
        VARTYPE type;
        DBPROPSTATUS status;
    };
    constexpr DBPROPOPTIONS req = DBPROPOPTIONS_REQUIRED, opt = DBPROPOPTIONS_OPTIONAL;
    constexpr DBPROPID unknown = 0x7777;
    const struct
    {
        const char* name;
        std::vector<Prop> props;
        HRESULT hr;
    } cases[] = {
        { "all set", { { DBPROP_CANFETCHBACKWARDS, req, VT_BOOL, DBPROPSTATUS_OK },
                         { DBPROP_CANSCROLLBACKWARDS, opt, VT_BOOL, DBPROPSTATUS_OK } },
            S_OK },
        { "an optional one not settable beside a required one set",
            { { DBPROP_CANFETCHBACKWARDS, req, VT_BOOL, DBPROPSTATUS_OK },
                { DBPROP_IRowset, opt, VT_BOOL, DBPROPSTATUS_NOTSETTABLE } },
            DB_S_ERRORSOCCURRED },
        { "an optional one unknown beside required ones set",
            { { unknown, opt, VT_BOOL, DBPROPSTATUS_NOTSUPPORTED },
                { DBPROP_CANFETCHBACKWARDS, req, VT_BOOL, DBPROPSTATUS_OK },
                { DBPROP_CANSCROLLBACKWARDS, req, VT_BOOL, DBPROPSTATUS_OK } },
            DB_S_ERRORSOCCURRED },
        { "only optional ones, all failing",
            { { DBPROP_IRowset, opt, VT_BOOL, DBPROPSTATUS_NOTSETTABLE },
                { DBPROP_CANFETCHBACKWARDS, opt, VT_I4, DBPROPSTATUS_BADVALUE } },
            DB_S_ERRORSOCCURRED },
        { "a required one not settable", { { DBPROP_IRowset, req, VT_BOOL, DBPROPSTATUS_NOTSETTABLE } },
            DB_E_ERRORSOCCURRED },
        { "a required one with a bad value beside an optional one set",
            { { DBPROP_CANSCROLLBACKWARDS, opt, VT_BOOL, DBPROPSTATUS_OK },
                { DBPROP_CANFETCHBACKWARDS, req, VT_I4, DBPROPSTATUS_BADVALUE } },
            DB_E_ERRORSOCCURRED },
        { "a required one unknown after a required one set",
            { { DBPROP_CANFETCHBACKWARDS, req, VT_BOOL, DBPROPSTATUS_OK },
                { unknown, req, VT_BOOL, DBPROPSTATUS_NOTSUPPORTED } },
            DB_E_ERRORSOCCURRED },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Held rowset({}, true);
        ASSERT_TRUE(rowset.object);
        std::vector<DBPROP> props(c.props.size());
        for (std::size_t i = 0; i < props.size(); ++i) {
            props[i].dwPropertyID = c.props[i].id;
            props[i].dwOptions = c.props[i].options;
            props[i].vValue.vt = c.props[i].type;
            // VT_BOOL keeps its value in boolVal and needs VARIANT_TRUE; VT_I4 uses lVal. The
            // second kind is the wrong type for these booleans and leads to BADVALUE.
            if (c.props[i].type == VT_BOOL)
                props[i].vValue.boolVal = VARIANT_TRUE;
            else
                props[i].vValue.lVal = 1;
        }
        DBPROPSET set { props.data(), static_cast<ULONG>(props.size()), DBPROPSET_ROWSET };
        // PropertyStore::SetProperties reports an error when its only property fails, even an
        // optional one; here a request where only optional ones fail gives a warning, so a client
        // can ask for extras without losing the request.
        EXPECT_EQ(rowset->SetRowsetProperties(1, &set), c.hr);
        for (std::size_t i = 0; i < props.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(props[i].dwStatus, c.props[i].status);
            // Checked only where the request as a whole did not fail; the expectation leaves open
            // what a failed request does to the properties that were good.
            if (c.hr != DB_E_ERRORSOCCURRED && c.props[i].status == DBPROPSTATUS_OK)
                EXPECT_TRUE(rowset->RowsetFlag(c.props[i].id));
        }
    }
}

// Fetching and scrolling backwards need their rowset properties: refused while they are false (the
// default), allowed once they are set; a property that is no boolean is no flag.
TEST(ProviderRowset, BackwardsNeedsItsProperties)
{
    const std::vector<Record> three { record(1, 0, 0, "A", u"a"), record(2, 0, 0, "B", u"b"),
        record(3, 0, 0, "C", u"c") };
    struct Case
    {
        const char* name;
        bool fetch, scroll;
        // Moves from the current position before rows are read. After all three rows the position
        // is 3; offset -2 leads to 1, from where a forward fetch gives handle 2, and offset -4
        // would lie before the first row.
        DBROWOFFSET offset;
        // The sign is the direction: from position 2 a count of -1 gives the row before it, handle
        // 2; -4 from the end finds only three rows and warns.
        DBROWCOUNT count;
        HRESULT hr;
        std::vector<HROW> handles;
    } cases[] = {
        { "forward, nothing set", false, false, 0, 1, DB_S_ENDOFROWSET, {} },
        { "fetch backwards, not set", false, true, 0, -2, DB_E_CANTFETCHBACKWARDS, {} },
        { "fetch backwards", true, false, 0, -2, S_OK, { 3, 2 } },
        { "fetch backwards past the first", true, false, 0, -4, DB_S_ENDOFROWSET, { 3, 2, 1 } },
        { "scroll backwards, not set", true, false, -2, 1, DB_E_CANTSCROLLBACKWARDS, {} },
        { "scroll backwards", false, true, -2, 1, S_OK, { 2 } },
        { "scroll and fetch backwards", true, true, -1, -1, S_OK, { 2 } },
        { "scroll before the first", true, true, -4, 1, DB_S_ENDOFROWSET, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Held rowset(three, true);
        ASSERT_TRUE(rowset.object);
        EXPECT_FALSE(rowset->RowsetFlag(DBPROP_CANFETCHBACKWARDS));
        EXPECT_FALSE(rowset->RowsetFlag(DBPROP_CANSCROLLBACKWARDS));
        // Both are written each time, false as well as true, so that a property set to false is
        // tested as off too.
        DBPROP props[2];
        props[0].dwPropertyID = DBPROP_CANFETCHBACKWARDS;
        props[0].vValue.vt = VT_BOOL;
        props[0].vValue.boolVal = c.fetch ? VARIANT_TRUE : VARIANT_FALSE;
        props[1].dwPropertyID = DBPROP_CANSCROLLBACKWARDS;
        props[1].vValue.vt = VT_BOOL;
        props[1].vValue.boolVal = c.scroll ? VARIANT_TRUE : VARIANT_FALSE;
        DBPROPSET set { props, 2, DBPROPSET_ROWSET };
        ASSERT_EQ(rowset->SetRowsetProperties(1, &set), S_OK);
        EXPECT_EQ(rowset->RowsetFlag(DBPROP_CANFETCHBACKWARDS), c.fetch);
        EXPECT_EQ(rowset->RowsetFlag(DBPROP_CANSCROLLBACKWARDS), c.scroll);
        EXPECT_FALSE(rowset->RowsetFlag(DBPROP_UPDATABILITY)) << "a number";

        // All three first, given back, so that the next fetch starts after the last row.
        DBCOUNTITEM obtained = 0;
        HROW first[3] = {};
        HROW* rows = first;
        ASSERT_EQ(rowset->GetNextRows(0, 0, 3, &obtained, &rows), S_OK);
        ASSERT_EQ(rowset->ReleaseRows(3, first, nullptr, nullptr, nullptr), S_OK);
        // Four places, since one case asks for four rows though only three exist.
        HROW got[4] = {};
        rows = got;
        // obtained still holds 3 from the first fetch, so the comparison also shows that refused
        // calls set it to 0.
        EXPECT_EQ(rowset->GetNextRows(0, c.offset, c.count, &obtained, &rows), c.hr);
        EXPECT_EQ(std::vector<HROW>(got, got + obtained), c.handles);
    }
}

// The look-ahead touches each 64-byte line of the fields an accessor reads, and nothing outside the
// column map.
TEST(ProviderRowset, LookAheadCoversTheLinesOfTheBoundFields)
{
    // Fields of 4 bytes: A and B lie in the first 64 bytes, C and D in the second, E in the fourth
    // (192 to 255).
    const ProviderColumn columns[] = {
        { u"A", 1, 0, 4, DBTYPE_I4, 10, 0, 0 },
        { u"B", 2, 0, 4, DBTYPE_I4, 10, 0, 8 },
        { u"C", 3, 0, 4, DBTYPE_I4, 10, 0, 64 },
        { u"D", 4, 0, 4, DBTYPE_I4, 10, 0, 100 },
        { u"E", 5, 0, 4, DBTYPE_I4, 10, 0, 200 },
    };
    const struct
    {
        const char* name;
        std::vector<DBORDINAL> ordinals;
        // Offset 0 is there in each case. Each further line adds the lowest bound field on it: D
        // at 100 and C at 64 share a line, so only 64 is kept; E gives 200, its own offset and not
        // the line's start at 192.
        std::vector<std::size_t> offsets;
    } cases[] = {
        { "no bindings: the first line", {}, { 0 } },
        { "the first column", { 1 }, { 0 } },
        { "the last column", { 5 }, { 0, 200 } },
        { "a middle column", { 3 }, { 0, 64 } },
        { "two fields on one line", { 4, 3 }, { 0, 64 } },
        { "every column in any order", { 5, 2, 4, 1, 3 }, { 0, 64, 200 } },
        { "ordinals outside the map are skipped", { 0, 6, 1000 }, { 0 } },
        { "the same column twice", { 5, 5 }, { 0, 200 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<DBBINDING> bindings;
        for (DBORDINAL ordinal : c.ordinals)
            bindings.push_back(binding(ordinal, DBTYPE_I4, 0, DBPART_VALUE));
        // The comparison includes the order, so the result must be ascending and free of repeats
        // however the bindings are listed.
        EXPECT_EQ(platform::oledb::detail::prefetchOffsets(bindings, columns), c.offsets);
    }
}
