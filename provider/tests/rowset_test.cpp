// Reading tables: column information, row handles as positions, fetching, GetData with its
// conversions and statuses, accessors, the interfaces of a rowset, and every corpus file read back as
// loaded.
#include "provider/command.h"
#include "provider/session.h"
#include "provider/table_rowset.h"

#include "provider_test_support.h"

#include "platform/com/activation.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

using namespace provider;
using namespace platform::oledb;
using platform::com::ComPtr;
using platform::com::E_INVALIDARG;
using platform::com::E_NOINTERFACE;
using platform::com::IUnknown;
using platform::com::S_FALSE;
using platform::com::S_OK;
using provider::testing::Cell;
using provider::testing::ProviderSession;
using provider::testing::RowBuffer;
namespace fs = std::filesystem;

namespace {

// Every test on this text relies on its counts: three nodes A, B and C, two messages, and no
// gateway signals. Node A alone has a comment, and M2 names a sender that is not in the BU_ list,
// which is how a null Sender arises. Adding a node or message shifts the row handles and ordinals
// expected below.
const std::string kDbc = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A B C\n\n"
                         "BO_ 1 M1: 8 A\n"
                         " SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" B\n"
                         " SG_ S2 : 8|8@1+ (1,0) [0|255] \"\" B\n\n"
                         "BO_ 2 M2: 8 Korvid__XXX\n"
                         " SG_ T1 : 0|8@1+ (1,0) [0|255] \"\" A\n\n"
                         "CM_ BU_ A \"first\";\n";

using ColumnShape = std::tuple<std::string, DBORDINAL, DBCOLUMNFLAGS, DBLENGTH, DBTYPE, int, int, DBKIND>;

// Asks for IColumnsInfo through IUnknown, so a command and a rowset can be passed alike and their
// results compared with ==. The checks are EXPECT and not ASSERT because the function returns a
// value, and a fatal assertion can only return from a void function.
std::vector<ColumnShape> shapes(IUnknown* object)
{
    ComPtr<IColumnsInfo> info;
    EXPECT_EQ(object->QueryInterface(IColumnsInfo::iid, info.putVoid()), S_OK);
    DBORDINAL count = 0;
    DBCOLUMNINFO* columns = nullptr;
    OLECHAR* names = nullptr;
    EXPECT_EQ(info->GetColumnInfo(&count, &columns, &names), S_OK);
    std::vector<ColumnShape> result;
    for (DBORDINAL i = 0; i < count; ++i) {
        const DBCOLUMNINFO& c = columns[i];
        // The name is turned into an owned string here, since pwszName points into the names block
        // that is freed below.
        result.emplace_back(platform::com::Utf8FromUtf16(c.pwszName), c.iOrdinal, c.dwFlags, c.ulColumnSize,
            c.wType, c.bPrecision, c.bScale, c.columnid.eKind);
    }
    // GetColumnInfo hands over two allocations, the column array and the block of name texts, and
    // the caller has to free both.
    platform::com::CoTaskMemFree(columns);
    platform::com::CoTaskMemFree(names);
    return result;
}

// The result is queried by the interface's own iid, so the template argument alone picks it. A
// refusal is recorded as a failure of the calling test but does not stop it.
template <class I> ComPtr<I> as(IUnknown* object)
{
    ComPtr<I> p;
    EXPECT_EQ(object->QueryInterface(I::iid, p.putVoid()), S_OK);
    return p;
}

// Fetches into a single local handle, so count may only be 1, 0 or -1; a larger one would write
// past the variable. The row is not released here, so it stays held and its handle stays usable by
// the caller until the test releases it.
HROW fetchOne(IRowset* rowset, DBROWOFFSET offset = 0, DBROWCOUNT count = 1, HRESULT* hr = nullptr)
{
    DBCOUNTITEM obtained = 0;
    HROW row = 0;
    // A non-null array pointer makes the rowset fill the caller's memory. With a null pointer it
    // would allocate the array, and the caller would have to free it.
    HROW* rows = &row;
    const HRESULT result = rowset->GetNextRows(0, offset, count, &obtained, &rows);
    if (hr)
        *hr = result;
    // 0 stands for no row, because handles start at 1. The result code goes out through hr, as 0
    // alone cannot tell the end of the rows from a refused fetch.
    return obtained ? row : 0;
}

} // namespace

// Both sides must describe a table identically: the command from its text alone, without being
// executed, and the rowset once it is open.
TEST(Reading, CommandAndRowsetShowTheSameColumns)
{
    ProviderSession s(provider::testing::WriteDbc(kDbc));
    ComPtr<ICommandText> command;
    ASSERT_EQ(
        s.session().CreateCommand(nullptr, ICommandText::iid, reinterpret_cast<IUnknown**>(command.put())),
        S_OK);
    struct Case
    {
        const char16_t* table;
        std::size_t columns;
    } cases[] = { { u"Sgb_Signal", 12 }, { u"Sgb_Gateway_Signal", 13 }, { u"Sgb_Message", 9 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::com::Utf8FromUtf16(c.table));
        // One command object serves all cases, so each new text has to replace the column
        // information of the table before it. The text is just the table name.
        command->SetCommandText(DBGUID_DBSQL, c.table);
        ComPtr<IRowset> rowset;
        ASSERT_EQ(s.openTable(c.table, rowset), S_OK);
        const auto fromRowset = shapes(rowset.get());
        EXPECT_EQ(fromRowset.size(), c.columns);
        EXPECT_EQ(shapes(command.get()), fromRowset);
        for (std::size_t i = 0; i < fromRowset.size(); ++i) {
            // Ordinals run from 1 without gaps, so no bookmark column with ordinal 0 is listed.
            // With 12 columns the last ordinal is 12.
            EXPECT_EQ(std::get<1>(fromRowset[i]), i + 1);
            EXPECT_EQ(std::get<7>(fromRowset[i]), DBKIND_NAME);
        }
    }
}

// Asks for one known and one unknown name in a single call, then for the known one alone, to tell
// partial success from full success.
TEST(Reading, ColumnIdsMapToOrdinals)
{
    ProviderSession s(provider::testing::WriteDbc(kDbc));
    ComPtr<IRowset> rowset;
    ASSERT_EQ(s.openTable(u"Sgb_Node", rowset), S_OK);
    auto info = as<IColumnsInfo>(rowset.get());
    // The DBIDs hold bare pointers into these strings, so both must live until the last
    // MapColumnIDs call. They are not const because pwszName points to writable characters.
    std::u16string comment = u"Comment", unknown = u"Nope";
    DBID ids[2];
    ids[0].eKind = DBKIND_NAME;
    ids[0].uName.pwszName = comment.data();
    ids[1].eKind = DBKIND_NAME;
    ids[1].uName.pwszName = unknown.data();
    DBORDINAL ordinals[2] = {};
    // One of two names is found, so the call succeeds with a warning. The found name still gets
    // its ordinal, and the other gets the invalid marker instead of keeping the 0 it started with.
    EXPECT_EQ(info->MapColumnIDs(2, ids, ordinals), DB_S_ERRORSOCCURRED);
    EXPECT_EQ(ordinals[0], 4u);
    EXPECT_EQ(ordinals[1], DB_INVALIDCOLUMN);
    // The count of 1 leaves out the unknown name, so the same array now maps without a warning.
    EXPECT_EQ(info->MapColumnIDs(1, ids, ordinals), S_OK);
}

// A handle is the row's position counted from 1. After a restart the three nodes must come back as
// 1, 2, 3 and not go on with 4, 5, 6.
TEST(Reading, HandlesArePositionsAgainAfterRestart)
{
    ProviderSession s(provider::testing::WriteDbc(kDbc));
    ComPtr<IRowset> rowset;
    ASSERT_EQ(s.openTable(u"Sgb_Node", rowset), S_OK);
    EXPECT_EQ(provider::testing::FetchHandles(rowset.get()), (std::vector<HROW> { 1, 2, 3 }));
    EXPECT_EQ(rowset->RestartPosition(0), S_OK);
    EXPECT_EQ(provider::testing::FetchHandles(rowset.get()), (std::vector<HROW> { 1, 2, 3 }));
}

// No gateway signal exists in the text, yet the table opens with S_OK. The end shows only at the
// first fetch, as a success code with no row obtained.
TEST(Reading, EmptyTableEndsAtOnce)
{
    ProviderSession s(provider::testing::WriteDbc(kDbc));
    ComPtr<IRowset> rowset;
    ASSERT_EQ(s.openTable(u"Sgb_Gateway_Signal", rowset), S_OK);
    HRESULT hr = S_OK;
    EXPECT_EQ(fetchOne(rowset.get(), 0, 1, &hr), 0u);
    EXPECT_EQ(hr, DB_S_ENDOFROWSET);
}

// Follows one fetch position through skips and backward reads, so the order of the calls matters:
// each expected handle depends on where the previous fetch left off.
TEST(Reading, OffsetsAndBackwardFetches)
{
    ProviderSession s(provider::testing::WriteDbc(kDbc));
    ComPtr<IRowset> rowset;
    ASSERT_EQ(s.openTable(u"Sgb_Node", rowset), S_OK);
    EXPECT_EQ(fetchOne(rowset.get(), 1), 2u); // skips row 1
    DBCOUNTITEM obtained = 0;
    HROW* rows = nullptr; // the rowset allocates
    // The position is just behind row 2. Going back three rows yields 2 and 1 and then meets the
    // start, so two handles arrive together with the end-of-rowset code.
    EXPECT_EQ(rowset->GetNextRows(0, 0, -3, &obtained, &rows), DB_S_ENDOFROWSET);
    ASSERT_EQ(obtained, 2u);
    // Handles come in the order they were fetched, so a backward fetch lists the higher position
    // first.
    EXPECT_EQ(rows[0], 2u);
    EXPECT_EQ(rows[1], 1u);
    rowset->ReleaseRows(obtained, rows, nullptr, nullptr, nullptr);
    // ReleaseRows gives up the rows only; the array that the rowset allocated is freed separately,
    // and after the release because that call still reads it.
    platform::com::CoTaskMemFree(rows);
    HRESULT hr = S_OK;
    // The backward fetch left the position before row 1, so an offset of -1 points outside the
    // table.
    EXPECT_EQ(fetchOne(rowset.get(), -1, 1, &hr), 0u); // before the first row
    EXPECT_EQ(hr, DB_S_ENDOFROWSET);
    // A count of 0 is a valid request: no row is obtained, and the result is S_OK and not the end
    // of the rowset.
    EXPECT_EQ(fetchOne(rowset.get(), 0, 0, &hr), 0u);
    EXPECT_EQ(hr, S_OK);

    // A rowset opened without backward fetching refuses it.
    ComPtr<IRowset> forward;
    // OpenRowset gets the table as a DBID that points into this string, so the string has to
    // outlive the call.
    std::u16string name = u"Sgb_Node";
    DBID table;
    table.eKind = DBKIND_NAME;
    table.uName.pwszName = name.data();
    DBPROP props[2];
    props[0].dwPropertyID = DBPROP_CANFETCHBACKWARDS;
    props[1].dwPropertyID = DBPROP_CANSCROLLBACKWARDS;
    // Both properties are switched off together, since each one governs a different argument of
    // GetNextRows, as the two fetches below show.
    for (DBPROP& p : props) {
        p.vValue.vt = platform::com::VT_BOOL;
        p.vValue.boolVal = platform::com::VARIANT_FALSE;
    }
    DBPROPSET set { props, 2, DBPROPSET_ROWSET };
    ASSERT_EQ(s.open->OpenRowset(nullptr, &table, nullptr, IRowset::iid, 1, &set,
                  reinterpret_cast<IUnknown**>(forward.put())),
        S_OK);
    // A negative count falls under the fetch-backwards property, even with an offset of 0.
    fetchOne(forward.get(), 0, -1, &hr);
    EXPECT_EQ(hr, DB_E_CANTFETCHBACKWARDS);
    // A negative offset falls under the scroll-backwards property, although the count is positive.
    // The two refusals have different codes, so a caller can tell which argument was wrong.
    fetchOne(forward.get(), -1, 1, &hr);
    EXPECT_EQ(hr, DB_E_CANTSCROLLBACKWARDS);
}

// Fetching a row counts as its first reference. The count then goes from 1 to 2 with AddRefRows
// and back to 0 with two releases, after which the handle is no longer valid.
TEST(Reading, RowHandlesAreCounted)
{
    ProviderSession s(provider::testing::WriteDbc(kDbc));
    ComPtr<IRowset> rowset;
    ASSERT_EQ(s.openTable(u"Sgb_Node", rowset), S_OK);
    const HROW first = fetchOne(rowset.get());
    // 7 was never handed out and the table has only three rows. It sits beside a valid handle so
    // that the call fails in part.
    const HROW rows[] = { first, 7 };
    DBREFCOUNT counts[2] = {};
    DBROWSTATUS statuses[2] = {};
    EXPECT_EQ(rowset->AddRefRows(2, rows, counts, statuses), DB_S_ERRORSOCCURRED);
    EXPECT_EQ(counts[0], 2u);
    EXPECT_EQ(statuses[0], DBROWSTATUS_S_OK);
    EXPECT_EQ(statuses[1], DBROWSTATUS_E_INVALID);
    auto identity = as<IRowsetIdentity>(rowset.get());
    EXPECT_EQ(identity->IsSameRow(first, first), S_OK);
    // Row 2 exists in the table but has not been fetched, so its number is not yet a handle.
    EXPECT_EQ(identity->IsSameRow(first, 2), DB_E_BADROWHANDLE);
    EXPECT_EQ(rowset->ReleaseRows(1, rows, nullptr, counts, statuses), S_OK);
    EXPECT_EQ(counts[0], 1u);
    EXPECT_EQ(rowset->ReleaseRows(1, rows, nullptr, counts, statuses), S_OK);
    EXPECT_EQ(counts[0], 0u);
    // The only row passed is refused, so the code is the error DB_E_ERRORSOCCURRED. AddRefRows
    // above, with one good row of two, gave the success code DB_S_ERRORSOCCURRED.
    EXPECT_EQ(rowset->ReleaseRows(1, rows, nullptr, counts, statuses), DB_E_ERRORSOCCURRED);
    EXPECT_EQ(statuses[0], DBROWSTATUS_E_INVALID);
}

// One row is read through several accessors, each with its own buffer. A binding whose iOrdinal is
// not set here reads the column at its own place, so the first two bindings give DB_ID and Name.
TEST(Reading, GetDataConvertsAndReportsEachColumn)
{
    ProviderSession s(provider::testing::WriteDbc(kDbc));
    ComPtr<IRowset> rowset;
    ASSERT_EQ(s.openTable(u"Sgb_Message", rowset), S_OK);
    // DB_ID as I4, Name cut into 3 bytes, Sender (null for M2), Node-free DLC as text.
    RowBuffer buffer({ { DBTYPE_I4, 4 }, { DBTYPE_STR, 3 }, { DBTYPE_I4, 4 }, { DBTYPE_WSTR, 16 } });
    buffer.bindings[2].iOrdinal = 8; // Sender
    buffer.bindings[3].iOrdinal = 5; // DLC
    auto accessor = as<IAccessor>(rowset.get());
    const HACCESSOR handle = buffer.accessorOn(accessor.get());
    // Both rows are held at the same time, so M1 can be read again after M2 further down.
    const HROW m1 = fetchOne(rowset.get());
    const HROW m2 = fetchOne(rowset.get());

    ASSERT_EQ(rowset->GetData(m1, handle, buffer.data.data()), S_OK);
    EXPECT_EQ(buffer.text(0), "1");
    // The name needs exactly the 3 bytes bound: two characters and the terminator. That is why its
    // status is OK and not TRUNCATED.
    EXPECT_EQ(buffer.text(1), "M1");
    EXPECT_EQ(buffer.status(1), DBSTATUS_S_OK);
    EXPECT_EQ(buffer.text(2), "1"); // node A
    EXPECT_EQ(buffer.text(3), "8");
    // Lengths count bytes without the terminator: the one character 8 takes 2 bytes in UTF-16.
    EXPECT_EQ(buffer.length(3), 2u);

    // M2 has no sender: its Sender column is null.
    ASSERT_EQ(rowset->GetData(m2, handle, buffer.data.data()), S_OK);
    // A null is told by the status alone. The call as a whole still returns S_OK, and the length
    // is set to 0 so that nothing from M1 remains there.
    EXPECT_EQ(buffer.status(2), DBSTATUS_S_ISNULL);
    EXPECT_EQ(buffer.length(2), 0u);

    // A name longer than the buffer: cut, TRUNCATED, the whole length, still S_OK.
    RowBuffer small({ { DBTYPE_STR, 2 } });
    // Two bytes leave room for one character and the terminator, so M1 arrives as M.
    small.bindings[0].iOrdinal = 2;
    const HACCESSOR smallHandle = small.accessorOn(accessor.get());
    ASSERT_EQ(rowset->GetData(m1, smallHandle, small.data.data()), S_OK);
    EXPECT_EQ(small.text(0), "M");
    EXPECT_EQ(small.status(0), DBSTATUS_S_TRUNCATED);
    // The length is that of the full name, not of the part copied, so a caller can see from it how
    // large a buffer is needed.
    EXPECT_EQ(small.length(0), 2u);

    // Length and status without the value.
    RowBuffer lengthOnly({ { DBTYPE_STR, 257, DBPART_LENGTH | DBPART_STATUS } });
    lengthOnly.bindings[0].iOrdinal = 2;
    const HACCESSOR lengthHandle = lengthOnly.accessorOn(accessor.get());
    ASSERT_EQ(rowset->GetData(m1, lengthHandle, lengthOnly.data.data()), S_OK);
    // Without the value part nothing can be cut, so the status is OK and the length is still
    // worked out from the column.
    EXPECT_EQ(lengthOnly.length(0), 2u);
    EXPECT_EQ(lengthOnly.status(0), DBSTATUS_S_OK);
}

// Accessors read in turn, and one made after another was released, each give their own parts: own
// numbers, texts cut or whole, nulls, converted values, values without status or length, and a
// binding whose column does not exist.
TEST(Reading, AccessorsReadInTurnEachGiveTheirOwnParts)
{
    ProviderSession s(provider::testing::WriteDbc(kDbc));
    ComPtr<IRowset> rowset;
    ASSERT_EQ(s.openTable(u"Sgb_Message", rowset), S_OK);
    auto accessor = as<IAccessor>(rowset.get());
    const HROW m1 = fetchOne(rowset.get());
    const HROW m2 = fetchOne(rowset.get());

    // The name gets 257 bytes here and only 2 in the other accessor. The same column is thus whole
    // in one buffer and cut in the other, and a mix-up of the two would show.
    RowBuffer own({ { DBTYPE_I4, 4 }, { DBTYPE_STR, 257 }, { DBTYPE_I4, 4 } });
    own.bindings[2].iOrdinal = 8; // Sender
    const HACCESSOR ownHandle = own.accessorOn(accessor.get());
    // The last binding asks for the value only, so GetData must leave the length and status places
    // of that binding alone.
    RowBuffer other({ { DBTYPE_STR, 2 }, { DBTYPE_WSTR, 16 }, { DBTYPE_I4, 4, DBPART_VALUE } });
    other.bindings[0].iOrdinal = 2; // Name, cut
    other.bindings[1].iOrdinal = 5; // DLC as text
    other.bindings[2].iOrdinal = 1;
    const HACCESSOR otherHandle = other.accessorOn(accessor.get());

    // Two rounds are needed so that each accessor is also read after the other one was used. In a
    // single round the first accessor would never follow the second.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(rowset->GetData(m1, ownHandle, own.data.data()), S_OK);
        EXPECT_EQ(std::vector<std::string>({ own.text(0), own.text(1), own.text(2) }),
            std::vector<std::string>({ "1", "M1", "1" }));
        // A fixed-size type reports its own size, 4 for an I4, and a text reports its bytes, 2 for
        // M1.
        EXPECT_EQ(std::vector<DBLENGTH>({ own.length(0), own.length(1), own.length(2) }),
            std::vector<DBLENGTH>({ 4, 2, 4 }));
        // The same buffer is filled again, so the Sender left from M1 must be replaced by a null
        // status and a length of 0.
        ASSERT_EQ(rowset->GetData(m2, ownHandle, own.data.data()), S_OK);
        EXPECT_EQ(own.text(1), "M2");
        EXPECT_EQ(own.status(2), DBSTATUS_S_ISNULL);
        EXPECT_EQ(own.length(2), 0u);

        // Plants a value that the read must not touch. It is set anew in each round, before the
        // call that is checked.
        other.setStatus(2, 77);
        ASSERT_EQ(rowset->GetData(m2, otherHandle, other.data.data()), S_OK);
        EXPECT_EQ(other.text(0), "M");
        EXPECT_EQ(other.status(0), DBSTATUS_S_TRUNCATED);
        EXPECT_EQ(other.length(0), 2u);
        EXPECT_EQ(other.text(1), "8");
        EXPECT_EQ(other.status(1), DBSTATUS_S_OK);
        // Read as a plain number and not through text(), and it is the DB_ID of M2.
        EXPECT_EQ(other.get<std::int32_t>(2), 2);
        EXPECT_EQ(other.status(2), 77u); // no status part: left as it was
    }

    // A new accessor made right after a release (its record may take the released one's place),
    // with other bindings, is read by its own.
    RowBuffer next({ { DBTYPE_I4, 4 }, { DBTYPE_STR, 257 } });
    next.bindings[0].iOrdinal = 5; // DLC
    next.bindings[1].iOrdinal = 9; // Comment
    accessor->ReleaseAccessor(ownHandle, nullptr);
    const HACCESSOR nextHandle = next.accessorOn(accessor.get());
    ASSERT_EQ(rowset->GetData(m1, nextHandle, next.data.data()), S_OK);
    EXPECT_EQ(next.text(0), "8");
    // M1 has no CM_ line, and its Comment reads as an empty text of length 0.
    EXPECT_EQ(next.text(1), "");
    EXPECT_EQ(next.length(1), 0u);
    // A released handle stays invalid even though another accessor has been made since. It must
    // not lead to the new accessor's bindings.
    EXPECT_EQ(rowset->GetData(m1, ownHandle, own.data.data()), DB_E_BADACCESSORHANDLE);
}

// Row handles are checked against what was fetched and against the rows that exist now, and
// accessor handles against those that were made.
TEST(Reading, GetDataRefusesBadHandles)
{
    ProviderSession s(provider::testing::WriteDbc(kDbc));
    ComPtr<IRowset> rowset;
    ASSERT_EQ(s.openTable(u"Sgb_Node", rowset), S_OK);
    // The bindings follow the column list of the Node table, so each column is read in its own
    // type and binding 1 is the Name.
    RowBuffer buffer(provider::testing::OwnTypes(SigbaseTable(VSigbaseTableId::Node).columns));
    auto accessor = as<IAccessor>(rowset.get());
    const HACCESSOR handle = buffer.accessorOn(accessor.get());
    EXPECT_EQ(rowset->GetData(0, handle, buffer.data.data()), DB_E_BADROWHANDLE);
    EXPECT_EQ(rowset->GetData(2, handle, buffer.data.data()), DB_E_BADROWHANDLE); // not fetched
    const HROW first = fetchOne(rowset.get());
    EXPECT_EQ(rowset->GetData(first, handle + 100, buffer.data.data()), DB_E_BADACCESSORHANDLE);
    const HROW second = fetchOne(rowset.get());
    // All three rows have to be fetched before the deletion, as otherwise the later refusal could
    // also mean a row that was never fetched.
    const HROW third = fetchOne(rowset.get());
    EXPECT_EQ(third, 3u);
    // After a deletion the third handle points beyond the rows.
    auto change = as<IRowsetChange>(rowset.get());
    // A handle is a position and does not follow its row. Deleting A from A, B, C leaves B, C, so
    // handle 3 has no row any more and handle 2 now reads C instead of B.
    ASSERT_EQ(change->DeleteRows(0, 1, &first, nullptr), S_OK);
    EXPECT_EQ(rowset->GetData(third, handle, buffer.data.data()), DB_E_BADROWHANDLE);
    ASSERT_EQ(rowset->GetData(second, handle, buffer.data.data()), S_OK);
    EXPECT_EQ(buffer.text(1), "C"); // the row that followed B
}

// CreateAccessor judges the bindings at once, before any row is read, so mistakes show up here and
// not in GetData.
TEST(Reading, AccessorsAreCheckedWhenMade)
{
    ProviderSession s(provider::testing::WriteDbc(kDbc));
    ComPtr<IRowset> rowset;
    ASSERT_EQ(s.openTable(u"Sgb_Signal", rowset), S_OK);
    auto accessor = as<IAccessor>(rowset.get());
    RowBuffer buffer({ { DBTYPE_I4, 4 }, { DBTYPE_I4, 4 }, { DBTYPE_GUID, 16 }, { DBTYPE_I4, 4 } });
    // Each of the four bindings gets one mistake of its own: ordinal 0, an ordinal behind the 12
    // columns of this table, a GUID for a number column, and no part asked for.
    buffer.bindings[0].iOrdinal = 0;
    buffer.bindings[1].iOrdinal = 13;
    buffer.bindings[2].iOrdinal = 1;
    buffer.bindings[3].iOrdinal = 1;
    buffer.bindings[3].dwPart = 0;
    // A value other than 0 shows that a failed call really clears the handle.
    HACCESSOR handle = 99;
    DBBINDSTATUS statuses[4] = {};
    EXPECT_EQ(accessor->CreateAccessor(DBACCESSOR_ROWDATA, 4, buffer.bindings.data(), 0, &handle, statuses),
        DB_E_ERRORSOCCURRED);
    EXPECT_EQ(handle, 0u);
    // Every binding gets its own status. The check does not stop at the first bad one, so a caller
    // learns all the mistakes from one call.
    EXPECT_EQ(std::vector<DBBINDSTATUS>(statuses, statuses + 4),
        (std::vector<DBBINDSTATUS> { DBBINDSTATUS_BADORDINAL, DBBINDSTATUS_BADORDINAL,
            DBBINDSTATUS_UNSUPPORTEDCONVERSION, DBBINDSTATUS_BADBINDINFO }));
    // The single binding passed has the bad ordinal 0, yet the answer is about the flags, so the
    // flags are judged before the bindings. Passing null for the statuses is allowed.
    EXPECT_EQ(
        accessor->CreateAccessor(DBACCESSOR_PARAMETERDATA, 1, buffer.bindings.data(), 0, &handle, nullptr),
        DB_E_BADACCESSORFLAGS);
    EXPECT_EQ(accessor->CreateAccessor(
                  DBACCESSOR_ROWDATA | DBACCESSOR_PASSBYREF, 1, buffer.bindings.data(), 0, &handle, nullptr),
        DB_E_BYREFACCESSORNOTSUPPORTED);

    // A good one: its bindings come back as a copy; counts go up and down.
    RowBuffer good({ { DBTYPE_WSTR, 40 } });
    const HACCESSOR goodHandle = good.accessorOn(accessor.get());
    DBACCESSORFLAGS flags = 0;
    DBCOUNTITEM count = 0;
    DBBINDING* bindings = nullptr;
    ASSERT_EQ(accessor->GetBindings(goodHandle, &flags, &count, &bindings), S_OK);
    EXPECT_EQ(flags, DBACCESSOR_ROWDATA);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(bindings[0].wType, DBTYPE_WSTR);
    // The caller owns the returned array. Freeing it does not disturb the accessor, which is used
    // again below.
    platform::com::CoTaskMemFree(bindings);
    EXPECT_EQ(accessor->GetBindings(goodHandle, nullptr, &count, &bindings), E_INVALIDARG);
    EXPECT_EQ(accessor->GetBindings(goodHandle + 1, &flags, &count, &bindings), DB_E_BADACCESSORHANDLE);
    DBREFCOUNT refs = 0;
    // Creation is the first reference, so this is the second. It takes two releases to reach 0,
    // and a third one finds no accessor.
    EXPECT_EQ(accessor->AddRefAccessor(goodHandle, &refs), S_OK);
    EXPECT_EQ(refs, 2u);
    EXPECT_EQ(accessor->ReleaseAccessor(goodHandle, &refs), S_OK);
    EXPECT_EQ(accessor->ReleaseAccessor(goodHandle, &refs), S_OK);
    EXPECT_EQ(refs, 0u);
    EXPECT_EQ(accessor->ReleaseAccessor(goodHandle, &refs), DB_E_BADACCESSORHANDLE);
}

// Compares a changeable and a read-only rowset on the same table. QueryInterface, the rowset
// properties, the site and the creator must agree with the way each rowset was opened.
TEST(Reading, RowsetAnswersItsInterfaces)
{
    ProviderSession s(provider::testing::WriteDbc(kDbc));
    ComPtr<IRowset> changeable;
    ComPtr<IRowset> readOnly;
    ASSERT_EQ(s.openTable(u"Sgb_Node", changeable, true), S_OK);
    ASSERT_EQ(s.openTable(u"Sgb_Node", readOnly, false), S_OK);
    // One row per interface with the expected answer of each rowset. Only IRowsetChange differs
    // between the two, and IRowsetLocate is refused by both.
    struct Case
    {
        const char* name;
        platform::com::IID iid;
        HRESULT changeable;
        HRESULT readOnly;
    } cases[] = {
        { "IAccessor", IAccessor::iid, S_OK, S_OK },
        { "IObjectWithSite", IObjectWithSite::iid, S_OK, S_OK },
        { "IRowsetInfo", IRowsetInfo::iid, S_OK, S_OK },
        { "IColumnsInfo", IColumnsInfo::iid, S_OK, S_OK },
        { "IConvertType", IConvertType::iid, S_OK, S_OK },
        { "IRowsetIdentity", IRowsetIdentity::iid, S_OK, S_OK },
        { "IRowset", IRowset::iid, S_OK, S_OK },
        { "ISupportErrorInfo", platform::com::ISupportErrorInfo::iid, S_OK, S_OK },
        { "IRowsetChange", IRowsetChange::iid, S_OK, E_NOINTERFACE },
        { "IRowsetLocate", IRowsetLocate::iid, E_NOINTERFACE, E_NOINTERFACE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ComPtr<IUnknown> p;
        EXPECT_EQ(changeable->QueryInterface(c.iid, p.putVoid()), c.changeable);
        EXPECT_EQ(readOnly->QueryInterface(c.iid, p.putVoid()), c.readOnly);
    }
    auto support = as<platform::com::ISupportErrorInfo>(changeable.get());
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IRowset::iid), S_OK);
    // This answer concerns error information only. The rowset does give out IRowsetChange, as the
    // table above shows, but does not announce error objects for it.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IRowsetChange::iid), S_FALSE);

    // The rowset properties tell the same.
    auto readFlag = [](IRowset* rowset) {
        // Asks for a single property, so exactly one set with one property is read back. The flag
        // is copied out before the sets are freed, and VARIANT_TRUE is -1, hence the comparison
        // with 0.
        auto info = as<IRowsetInfo>(rowset);
        DBPROPID id = DBPROP_IRowsetChange;
        DBPROPIDSET request { &id, 1, DBPROPSET_ROWSET };
        ULONG count = 0;
        DBPROPSET* sets = nullptr;
        EXPECT_EQ(info->GetProperties(1, &request, &count, &sets), S_OK);
        const bool on = sets[0].rgProperties[0].vValue.boolVal != 0;
        FreePropertySets(count, sets);
        return on;
    };
    EXPECT_TRUE(readFlag(changeable.get()));
    EXPECT_FALSE(readFlag(readOnly.get()));

    // The site is the session, and so is the object that made the rowset.
    auto site = as<IObjectWithSite>(changeable.get());
    ComPtr<IOpenRowset> session;
    EXPECT_EQ(site->GetSite(IOpenRowset::iid, session.putVoid()), S_OK);
    // Both pointers are IOpenRowset, so plain pointer equality is enough to show that the rowset
    // leads back to the session it came from.
    EXPECT_EQ(session.get(), s.open.get());
    ComPtr<IOpenRowset> creator;
    EXPECT_EQ(as<IRowsetInfo>(changeable.get())
                  ->GetCreator(IOpenRowset::iid, reinterpret_cast<IUnknown**>(creator.put())),
        S_OK);
    EXPECT_EQ(creator.get(), s.open.get());
    auto convert = as<IConvertType>(changeable.get());
    EXPECT_EQ(convert->CanConvert(DBTYPE_STR, DBTYPE_WSTR, DBCONVERTFLAGS_COLUMN), S_OK);
    // A conversion that is not supported is an answer and not an error, hence S_FALSE. Only a
    // misused flag, as in the next check, gives an error code.
    EXPECT_EQ(convert->CanConvert(DBTYPE_GUID, DBTYPE_I4, DBCONVERTFLAGS_COLUMN), S_FALSE);
    // Parameters belong to commands, so the flag is refused on a rowset even for I4 to I4, which
    // needs no conversion.
    EXPECT_EQ(convert->CanConvert(DBTYPE_I4, DBTYPE_I4, DBCONVERTFLAGS_PARAMETER), DB_E_BADCONVERTFLAG);
}

// Each call breaks one argument and leaves the others valid, so each code can be tied to its
// cause.
TEST(Reading, OpenArgumentsAreChecked)
{
    ProviderSession s(provider::testing::WriteDbc(kDbc));
    std::u16string name = u"Sgb_Node";
    DBID table;
    table.eKind = DBKIND_NAME;
    table.uName.pwszName = name.data();
    IUnknown* rowset = nullptr;
    EXPECT_EQ(s.open->OpenRowset(nullptr, &table, nullptr, platform::com::IID_NULL, 0, nullptr, &rowset),
        E_NOINTERFACE);
    // The session itself serves as the outer object here. Any outer object together with an
    // interface other than IUnknown must be refused.
    EXPECT_EQ(s.open->OpenRowset(s.open.get(), &table, nullptr, IRowset::iid, 0, nullptr, &rowset),
        DB_E_NOAGGREGATION);
    EXPECT_EQ(s.open->OpenRowset(nullptr, &table, nullptr, IRowset::iid, 0, nullptr, nullptr), E_INVALIDARG);
    // A required property the rowset cannot take fails the open; an optional one only warns.
    DBPROP prop;
    // IAccessor is mandatory on every rowset, so asking for it to be FALSE is a request that can
    // never be met.
    prop.dwPropertyID = DBPROP_IAccessor;
    prop.vValue.vt = platform::com::VT_BOOL;
    prop.vValue.boolVal = platform::com::VARIANT_FALSE;
    DBPROPSET set { &prop, 1, DBPROPSET_ROWSET };
    EXPECT_EQ(
        s.open->OpenRowset(nullptr, &table, nullptr, IRowset::iid, 1, &set, &rowset), DB_E_ERRORSOCCURRED);
    // A failed open must not leave a rowset behind, as the caller would not know to release it.
    EXPECT_EQ(rowset, nullptr);
    // The same property and set are used again, and only the option changes. The rowset is now
    // made, and the reason for the warning is written back into the caller's own DBPROP.
    prop.dwOptions = DBPROPOPTIONS_OPTIONAL;
    EXPECT_EQ(
        s.open->OpenRowset(nullptr, &table, nullptr, IRowset::iid, 1, &set, &rowset), DB_S_ERRORSOCCURRED);
    ASSERT_NE(rowset, nullptr);
    EXPECT_EQ(prop.dwStatus, DBPROPSTATUS_NOTSETTABLE);
    // This is a bare pointer and not a ComPtr, so the reference has to be given back by hand.
    rowset->Release();
}

namespace {

// Every table of a database read through the provider equals the rows its session loaded: read from
// the rows as loaded (packed), and again once the table has been unpacked into its list.
void expectReadsBackAsLoaded(const std::string& path)
{
    // The session and the expected rows come from the same load, so the test compares what passes
    // through the provider with what the session holds, not with the text of the file.
    ProviderSession s(path);
    VSigbasePpEmulation& loaded = s.session().Emulation();
    // The argument is a null pointer that is never read; it only carries the row type. A failed
    // ASSERT leaves this lambda alone, so the remaining tables are still compared.
    auto check = [&]<class Row>(Row*) {
        const auto* name = SigbaseTable(Row::kTable).name;
        SCOPED_TRACE(platform::com::Utf8FromUtf16(name));
        // Has to hold before the first read. If the table were already unpacked, both reads would
        // go through the list and the packed path would go unchecked.
        ASSERT_TRUE(loaded.Table<Row>().Share()->IsPacked());
        ComPtr<IRowset> packed;
        // The warning is accepted at this point because a table may hold rows with column errors.
        // Whether it was justified is checked below, once the rows are known.
        const HRESULT hr = s.openTable(name, packed);
        ASSERT_TRUE(hr == S_OK || hr == DB_S_ERRORSOCCURRED) << std::hex << hr;
        const auto fromPacked = provider::testing::ReadRows(packed.get());
        std::vector<std::vector<Cell>> expected;
        bool errors = false;
        // Walking Rows() comes after the packed read and before the second open. Moving it up
        // would spoil the first comparison.
        for (const Row& row : loaded.Table<Row>().Rows()) {
            expected.push_back(provider::testing::CellsOf(row));
            errors = errors || row.GetColStatusSummary() != 0;
        }
        // Ties the result of the open to the data: a warning exactly when at least one row has a
        // column status other than 0.
        EXPECT_EQ(hr, errors ? DB_S_ERRORSOCCURRED : S_OK);
        ComPtr<IRowset> unpacked;
        ASSERT_EQ(s.openTable(name, unpacked), hr);
        const auto fromList = provider::testing::ReadRows(unpacked.get());
        for (const auto* got : { &fromPacked, &fromList }) {
            // Fatal, because the loop below indexes expected by the size of the table that was
            // read.
            ASSERT_EQ(got->size(), expected.size());
            for (std::size_t i = 0; i < got->size(); ++i)
                ASSERT_EQ((*got)[i], expected[i])
                    << "row " << i << (got == &fromList ? " (list)" : " (packed)");
        }
    };
    // A new row type needs a line of its own here, as nothing else brings its table into the
    // comparison.
    check(static_cast<VSigbaseTableRowNetwork*>(nullptr));
    check(static_cast<VSigbaseTableRowControlUnit*>(nullptr));
    check(static_cast<VSigbaseTableRowEnvVar*>(nullptr));
    check(static_cast<VSigbaseTableRowNode*>(nullptr));
    check(static_cast<VSigbaseTableRowMessage*>(nullptr));
    check(static_cast<VSigbaseTableRowSignal*>(nullptr));
    check(static_cast<VSigbaseTableRowMessageSignal*>(nullptr));
    check(static_cast<VSigbaseTableRowNetworkNode*>(nullptr));
    check(static_cast<VSigbaseTableRowControlUnitNode*>(nullptr));
    check(static_cast<VSigbaseTableRowControlUnitEnvVar*>(nullptr));
    check(static_cast<VSigbaseTableRowNodeRxSignal*>(nullptr));
    check(static_cast<VSigbaseTableRowAttrDef*>(nullptr));
    check(static_cast<VSigbaseTableRowAttrValue*>(nullptr));
    check(static_cast<VSigbaseTableRowGroup*>(nullptr));
    check(static_cast<VSigbaseTableRowGroupObject*>(nullptr));
    check(static_cast<VSigbaseTableRowObjectValueTable*>(nullptr));
    check(static_cast<VSigbaseTableRowValueDescription*>(nullptr));
    check(static_cast<VSigbaseTableRowValueTable*>(nullptr));
    check(static_cast<VSigbaseTableRowNodeTxMessage*>(nullptr));
    check(static_cast<VSigbaseTableRowAttrRelValue*>(nullptr));
    check(static_cast<VSigbaseTableRowGatewaySignal*>(nullptr));
    check(static_cast<VSigbaseTableRowMultiplexExt*>(nullptr));
}

} // namespace

TEST(Reading, FeatureFileReadsBackAsLoaded)
{
    expectReadsBackAsLoaded((fs::path(QOR_TEST_DATA) / "features.dbc").string());
}

TEST(Reading, EveryCorpusFileReadsBackAsLoaded)
{
    int files = 0;
    // Goes down into subfolders, so a file added anywhere below the folder takes part without a
    // change to the test.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(QOR_SHARED_TESTDATA) / "dbc")) {
        if (entry.path().extension() != ".dbc")
            continue;
        SCOPED_TRACE(entry.path().string());
        auto probe = provider::testing::OpenedDbc::open(entry.path().string());
        if (probe->openResult() != 0)
            continue; // the library refuses it; nothing to compare
        // The probe is closed before the provider opens the same file, so the two are never open
        // together.
        probe.reset();
        expectReadsBackAsLoaded(entry.path().string());
        ++files;
    }
    // Only files that the library accepted and that were compared are counted. Without this bound
    // the test would also pass if the folder were empty or every file were refused.
    EXPECT_GT(files, 10);
}
