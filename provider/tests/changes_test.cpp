// Changing tables: insertion, update and deletion through IRowsetChange, their effect on the rowset's
// cache, on the session's list and on rowsets opened before and after, handles as positions, error
// records, accessor counts, and the faults built sound (several handles in one deletion, network
// rows by DB_ID, fills that fail or cut a text).
#include "provider/session.h"
#include "provider/table_rowset.h"

#include "provider_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace provider;
using namespace platform::oledb;
using platform::com::ComPtr;
using platform::com::IUnknown;
using platform::com::S_OK;
using provider::testing::Cell;
using provider::testing::ProviderSession;
using provider::testing::RowBuffer;
using provider::testing::TakeErrorRecords;

namespace {

// Expected values throughout count on this content: four nodes A to D with DB_ID 1 to 4, message 1
// with three signals, and message 2 with the fourth. The relation table therefore loads as (1,1),
// (1,2), (1,3), (2,4). Adding a node or signal here shifts row counts, handles and key lists in
// the tests.
const std::string kDbc = "VERSION \"\"\n\nNS_ :\n\nBS_:\n\nBU_: A B C D\n\n"
                         "BO_ 1 M1: 8 A\n"
                         " SG_ S1 : 0|8@1+ (1,0) [0|255] \"\" B\n"
                         " SG_ S2 : 8|8@1+ (1,0) [0|255] \"\" B\n"
                         " SG_ S3 : 16|8@1+ (1,0) [0|255] \"\" C\n\n"
                         "BO_ 2 M2: 8 B\n"
                         " SG_ T1 : 0|8@1+ (1,0) [0|255] \"\" A\n\n";

class Changes : public ::testing::Test
{
protected:
    // Each test starts from a newly written and loaded database, so IsModified() is false and
    // handles start at 1. Tests that loop over destructive cases replace s themselves for the same
    // reason.
    void SetUp() override { s = std::make_unique<ProviderSession>(provider::testing::WriteDbc(kDbc)); }

    // Both interfaces belong to one rowset object, so the returned pointer alone keeps it alive
    // after the local rowset pointer goes. Each call opens a new rowset with its own view of the
    // rows, which the tests use to compare rowsets opened at different times.
    ComPtr<IRowsetChange> openChange(const char16_t* table)
    {
        ComPtr<IRowset> rowset;
        EXPECT_EQ(s->openTable(table, rowset), S_OK);
        ComPtr<IRowsetChange> change;
        EXPECT_EQ(rowset.as(change), S_OK);
        return change;
    }
    // Opens a new rowset on each call, so the result reflects the session's list at that moment
    // and not the cache of a rowset already open. Use readAgain for the latter.
    std::vector<std::vector<Cell>> read(const char16_t* table)
    {
        ComPtr<IRowset> rowset;
        const HRESULT hr = s->openTable(table, rowset, false);
        EXPECT_TRUE(hr == S_OK || hr == DB_S_ERRORSOCCURRED) << std::hex << hr;
        return provider::testing::ReadRows(rowset.get());
    }
    // Reads the rows an open rowset holds itself. It moves that rowset's fetch position, so a test
    // in the middle of a scan must restart or skip again before fetching more.
    static std::vector<std::vector<Cell>> readAgain(IRowsetChange* change)
    {
        ComPtr<IRowset> rowset;
        EXPECT_EQ(change->QueryInterface(IRowset::iid, rowset.putVoid()), S_OK);
        // Without the restart a second read would go on from wherever the last fetch stopped and
        // return too few rows.
        rowset->RestartPosition(0);
        return provider::testing::ReadRows(rowset.get());
    }
    // Goes to the session's list directly, without a rowset, so a test can tell a change that
    // reached the list from one that stayed in a rowset's cache. Cells carry status and value, so
    // comparing them also checks the column status.
    template <class Row> std::vector<std::vector<Cell>> sessionRows()
    {
        std::vector<std::vector<Cell>> rows;
        for (const Row& row : s->session().Emulation().Table<Row>().Rows())
            rows.push_back(provider::testing::CellsOf(row));
        return rows;
    }
    // The names (column 2) of rows.
    static std::vector<std::string> names(const std::vector<std::vector<Cell>>& rows)
    {
        std::vector<std::string> result;
        for (const auto& r : rows)
            result.push_back(r[1].value);
        return result;
    }
    // There is no call that just reads the count, so this adds a reference, notes the count and
    // gives the reference back. With one reference held, AddRefAccessor reports 2 and the result
    // is 1. Tests expect 1 after a change, which shows that InsertRow and SetData leave no
    // reference behind, even when they fail.
    static DBREFCOUNT refCount(IRowsetChange* change, HACCESSOR accessor)
    {
        ComPtr<IAccessor> a;
        EXPECT_EQ(change->QueryInterface(IAccessor::iid, a.putVoid()), S_OK);
        DBREFCOUNT count = 0;
        a->AddRefAccessor(accessor, &count);
        a->ReleaseAccessor(accessor, nullptr);
        return count - 1;
    }
    // The accessor is created on the same rowset object that will use it, because an accessor
    // handle has meaning only for the object that made it.
    static HACCESSOR accessorFor(IRowsetChange* change, RowBuffer& buffer)
    {
        ComPtr<IAccessor> a;
        EXPECT_EQ(change->QueryInterface(IAccessor::iid, a.putVoid()), S_OK);
        return buffer.accessorOn(a.get());
    }
    // Fills the columns in table order: DB_ID, Name, Node_ID, Comment. Callers overwrite single
    // values or statuses afterwards. The dbId matters in updates: it is stored as the row's new
    // key, so pass the current one to leave the key alone.
    static RowBuffer nodeBuffer(std::int32_t dbId, const std::string& name)
    {
        RowBuffer buffer(provider::testing::OwnTypes(SigbaseTable(VSigbaseTableId::Node).columns));
        buffer.set<std::int32_t>(0, dbId);
        buffer.setText(1, name);
        buffer.set<std::uint32_t>(2, 0);
        buffer.setText(3, "");
        return buffer;
    }

    std::unique_ptr<ProviderSession> s;
};

} // namespace

TEST_F(Changes, InsertWithoutAccessorAppendsAFreshRow)
{
    // Opened before the insertion only to show later that its row count does not change.
    auto earlier = openChange(u"Sgb_Node");
    auto change = openChange(u"Sgb_Node");
    EXPECT_FALSE(s->session().IsModified());
    // 99 is no valid handle here, so the check for 5 proves that InsertRow wrote it.
    HROW row = 99;
    // Without an accessor no column gets a value from the caller, so the call returns 13, the
    // value of DBSTATUS_S_DEFAULT, and not S_OK. The new row goes behind the four loaded ones and
    // its handle is its position, 5.
    EXPECT_EQ(change->InsertRow(0, 0, nullptr, &row), static_cast<HRESULT>(DBSTATUS_S_DEFAULT));
    EXPECT_EQ(row, 5u);
    // The handle pointer is optional; the row is inserted all the same.
    EXPECT_EQ(change->InsertRow(0, 0, nullptr, nullptr), static_cast<HRESULT>(DBSTATUS_S_DEFAULT));
    EXPECT_TRUE(s->session().IsModified());

    // Status 13 marks a column that still has its initial value: -1 for DB_ID, 0 for Node_ID and
    // "<invalid>" for both texts.
    const std::vector<Cell> fresh { { 13, "-1" }, { 13, "<invalid>" }, { 13, "0" }, { 13, "<invalid>" } };
    const auto own = readAgain(change.get());
    ASSERT_EQ(own.size(), 6u);
    EXPECT_EQ(own[4], fresh);
    EXPECT_EQ(own[5], fresh);
    EXPECT_EQ(readAgain(earlier.get()).size(), 4u); // opened before: its snapshot stays
    EXPECT_EQ(read(u"Sgb_Node").size(), 6u); // opened later: sees both
    EXPECT_EQ(sessionRows<VSigbaseTableRowNode>().back(), fresh);
}

TEST_F(Changes, InsertFromAccessorStoresTheValues)
{
    auto change = openChange(u"Sgb_Node");
    RowBuffer buffer = nodeBuffer(7, "Gate");
    buffer.setText(3, "line");
    const HACCESSOR accessor = accessorFor(change.get(), buffer);
    HROW row = 0;
    EXPECT_EQ(change->InsertRow(0, accessor, buffer.data.data(), &row), S_OK);
    EXPECT_EQ(row, 5u);
    // Columns filled from the buffer have status 0, DBSTATUS_S_OK, in contrast to the 13 of
    // untouched ones.
    EXPECT_EQ(sessionRows<VSigbaseTableRowNode>().back(),
        (std::vector<Cell> { { 0, "7" }, { 0, "Gate" }, { 0, "0" }, { 0, "line" } }));
    EXPECT_EQ(refCount(change.get(), accessor), 1u);

    // A column left alone keeps its initial value and makes the result 13.
    buffer.setStatus(3, DBSTATUS_S_IGNORE);
    EXPECT_EQ(
        change->InsertRow(0, accessor, buffer.data.data(), &row), static_cast<HRESULT>(DBSTATUS_S_DEFAULT));
    EXPECT_EQ(row, 6u);
    EXPECT_EQ(sessionRows<VSigbaseTableRowNode>().back()[3], (Cell { 13, "<invalid>" }));
    // Equal keys are not checked: two rows with DB_ID 7.
    EXPECT_EQ(sessionRows<VSigbaseTableRowNode>().size(), 6u);
}

TEST_F(Changes, InsertWhoseFillFailsOrCutsInsertsNothing)
{
    auto change = openChange(u"Sgb_Node");
    const auto before = sessionRows<VSigbaseTableRowNode>();
    // Names travel as wide text so that they can be longer than the column.
    RowBuffer cut({ { DBTYPE_I4, 4 }, { DBTYPE_WSTR, 600 }, { DBTYPE_UI4, 4 }, { DBTYPE_STR, 1025 } });
    cut.set<std::int32_t>(0, 9);
    cut.setWide(1, std::u16string(257, u'x'));
    cut.setText(3, "");
    // Only three of the four columns are bound. The error record names both numbers: 4 columns in
    // the table and 3 bindings in the accessor.
    RowBuffer short3({ { DBTYPE_I4, 4 }, { DBTYPE_STR, 257 }, { DBTYPE_UI4, 4 } });
    struct Case
    {
        const char* name;
        RowBuffer* buffer;
        std::uint32_t lookup;
        std::vector<std::string> params;
    } cases[] = {
        { "a cut name", &cut, 14, { "Name", "256", "1" } },
        { "three bindings", &short3, 27, { "4", "DB_ID, Name, Node_ID, Comment", "Sgb_Node", "3" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HACCESSOR accessor = accessorFor(change.get(), *c.buffer);
        // Drops records left by earlier calls, so that the single record expected below can only
        // come from this InsertRow.
        TakeErrorRecords();
        HROW row = 77;
        EXPECT_EQ(change->InsertRow(0, accessor, c.buffer->data.data(), &row), DB_E_ERRORSOCCURRED);
        // A failed insertion resets the handle to 0, which names no row, so the caller cannot go
        // on with the old 77.
        EXPECT_EQ(row, 0u);
        const auto records = TakeErrorRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].minor, c.lookup);
        EXPECT_EQ(records[0].params, c.params);
        EXPECT_EQ(refCount(change.get(), accessor), 1u);
    }
    // Nothing may be left half done: neither the session's list nor the rowset's own rows have
    // grown, and the session does not count as modified.
    EXPECT_EQ(sessionRows<VSigbaseTableRowNode>(), before);
    EXPECT_EQ(readAgain(change.get()).size(), 4u);
    EXPECT_FALSE(s->session().IsModified());
}

TEST_F(Changes, InsertWithARefusedValueOrUnknownAccessor)
{
    auto change = openChange(u"Sgb_Node");
    // A double for DB_ID: the accessor takes it, the column does not.
    RowBuffer buffer({ { DBTYPE_R8, 8 }, { DBTYPE_STR, 257 }, { DBTYPE_UI4, 4 }, { DBTYPE_STR, 1025 } });
    // The value itself would fit an integer; it is the type of the binding that is refused.
    buffer.set(0, 1.0);
    const HACCESSOR accessor = accessorFor(change.get(), buffer);
    TakeErrorRecords();
    HROW row = 77;
    EXPECT_EQ(change->InsertRow(0, accessor, buffer.data.data(), &row), DB_E_UNSUPPORTEDCONVERSION);
    EXPECT_EQ(row, 0u);
    const auto records = TakeErrorRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].minor, 17u);
    // The last two parameters are the type codes: 5 is DBTYPE_R8 as bound, 3 is DBTYPE_I4 as the
    // column wants it.
    EXPECT_EQ(records[0].params, (std::vector<std::string> { "DB_ID", "Sgb_Node", "5", "3" }));
    EXPECT_EQ(refCount(change.get(), accessor), 1u);

    // No accessor has this handle. The call fails before a row is added, as the two counts below
    // confirm.
    EXPECT_EQ(change->InsertRow(0, accessor + 50, buffer.data.data(), &row), DB_E_BADACCESSORHANDLE);
    EXPECT_EQ(readAgain(change.get()).size(), 4u);
    EXPECT_EQ(s->session().Emulation().Table<VSigbaseTableRowNode>().Count(), 4u);
}

TEST_F(Changes, UpdateRefusesHandlesOutsideTheRows)
{
    auto change = openChange(u"Sgb_Node");
    RowBuffer buffer = nodeBuffer(1, "X");
    const HACCESSOR accessor = accessorFor(change.get(), buffer);
    // The two edges of the valid range: 0 lies before the first row, and 5 is one past the last of
    // the four.
    for (HROW h : { HROW(0), HROW(5) }) {
        SCOPED_TRACE(h);
        TakeErrorRecords();
        EXPECT_EQ(change->SetData(h, accessor, buffer.data.data()), DB_E_ERRORSOCCURRED);
        const auto records = TakeErrorRecords();
        ASSERT_EQ(records.size(), 1u);
        // The record carries the success code DB_S_ERRORSOCCURRED although SetData itself returns
        // DB_E_ERRORSOCCURRED. The two differ on purpose in these checks; do not align them.
        EXPECT_EQ(records[0].hr, DB_S_ERRORSOCCURRED);
        EXPECT_EQ(records[0].minor, 20u);
        EXPECT_EQ(records[0].iid, IRowsetChange::iid);
        EXPECT_EQ(records[0].params, std::vector<std::string> { std::to_string(h) });
    }
    EXPECT_FALSE(s->session().IsModified());
    EXPECT_EQ(names(read(u"Sgb_Node")), (std::vector<std::string> { "A", "B", "C", "D" }));
}

TEST_F(Changes, UpdateReplacesTheSessionEntryOfTheOldKey)
{
    auto earlier = openChange(u"Sgb_Node");
    auto change = openChange(u"Sgb_Node");
    // DB_ID stays 2, so only the name changes and the session entry is found under the same key.
    RowBuffer buffer = nodeBuffer(2, "Bee");
    const HACCESSOR accessor = accessorFor(change.get(), buffer);
    // Handle 2 was never fetched: positions are enough.
    EXPECT_EQ(change->SetData(2, accessor, buffer.data.data()), S_OK);
    EXPECT_TRUE(s->session().IsModified());
    EXPECT_EQ(names(readAgain(change.get())), (std::vector<std::string> { "A", "Bee", "C", "D" }));
    EXPECT_EQ(names(readAgain(earlier.get())), (std::vector<std::string> { "A", "B", "C", "D" }));
    EXPECT_EQ(names(read(u"Sgb_Node")), (std::vector<std::string> { "A", "Bee", "C", "D" }));
    EXPECT_EQ(refCount(change.get(), accessor), 1u);

    // A new DB_ID is stored as given; rows that refer to the old one keep it.
    auto messages = openChange(u"Sgb_Message");
    RowBuffer message(provider::testing::OwnTypes(SigbaseTable(VSigbaseTableId::Message).columns));
    // Every binding is set to be ignored first and only DB_ID is switched back on, so the update
    // must keep the other columns. That is why the name is still "M1" below.
    for (std::size_t i = 0; i < 9; ++i)
        message.setStatus(i, DBSTATUS_S_IGNORE);
    message.setStatus(0, DBSTATUS_S_OK);
    message.set<std::int32_t>(0, 9);
    const HACCESSOR messageAccessor = accessorFor(messages.get(), message);
    // The entry is looked up by the key the row had before the update, 1, and then takes the new
    // key 9. A lookup by the new key would find nothing.
    EXPECT_EQ(messages->SetData(1, messageAccessor, message.data.data()), S_OK);
    const auto sessionMessages = sessionRows<VSigbaseTableRowMessage>();
    EXPECT_EQ(sessionMessages[0][0].value, "9");
    EXPECT_EQ(sessionMessages[0][1].value, "M1");
    // The relation row still names message 1: a changed key is not passed on to other tables.
    EXPECT_EQ(sessionRows<VSigbaseTableRowMessageSignal>()[0][0].value, "1");
}

TEST_F(Changes, UpdateWhoseFillFailsChangesNothing)
{
    auto change = openChange(u"Sgb_Node");
    const auto before = readAgain(change.get());
    // Wide name cut to the column; then a negative Node_ID after a new name.
    RowBuffer cut({ { DBTYPE_I4, 4 }, { DBTYPE_WSTR, 600 }, { DBTYPE_UI4, 4 }, { DBTYPE_STR, 1025 } });
    cut.set<std::int32_t>(0, 2);
    cut.setWide(1, std::u16string(300, u'x'));
    cut.setText(3, "");
    // Node_ID is bound as signed so that -1 can be passed to the unsigned column. The name before
    // it is valid and different, so a fill that wrote straight into the stored row would leave
    // "Changed" behind when -1 is refused.
    RowBuffer refused({ { DBTYPE_I4, 4 }, { DBTYPE_STR, 257 }, { DBTYPE_I4, 4 }, { DBTYPE_STR, 1025 } });
    refused.set<std::int32_t>(0, 2);
    refused.setText(1, "Changed");
    refused.set<std::int32_t>(2, -1);
    refused.setText(3, "");
    struct Case
    {
        const char* name;
        RowBuffer* buffer;
        HRESULT hr;
        std::uint32_t lookup;
    } cases[] = { { "a cut text", &cut, DB_E_ERRORSOCCURRED, 14 },
        { "a refused value after a changed column", &refused, DB_E_UNSUPPORTEDCONVERSION, 19 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HACCESSOR accessor = accessorFor(change.get(), *c.buffer);
        TakeErrorRecords();
        EXPECT_EQ(change->SetData(2, accessor, c.buffer->data.data()), c.hr);
        const auto records = TakeErrorRecords();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].minor, c.lookup);
        // Checks the rowset's own row, while the next line checks the session's list through a new
        // rowset. A failed fill must leave both as they were, statuses included.
        EXPECT_EQ(readAgain(change.get()), before);
        EXPECT_EQ(read(u"Sgb_Node"), before);
        EXPECT_EQ(refCount(change.get(), accessor), 1u);
    }
    EXPECT_FALSE(s->session().IsModified());
    // A later update of the same handle finds its entry: the key never changed.
    RowBuffer good = nodeBuffer(2, "Fine");
    EXPECT_EQ(change->SetData(2, accessorFor(change.get(), good), good.data.data()), S_OK);
}

TEST_F(Changes, UpdateWithoutAccessorOrWithoutEntry)
{
    auto change = openChange(u"Sgb_Node");
    // With accessor 0 no value is copied and the data pointer may be null, yet the call counts as
    // an update and sets the modified flag.
    EXPECT_EQ(change->SetData(1, 0, nullptr), S_OK); // loaded rows are all OK
    EXPECT_TRUE(s->session().IsModified());

    // Another rowset deletes the entry; the update then finds none.
    auto other = openChange(u"Sgb_Node");
    const HROW first = 1;
    // This removes the session entry with DB_ID 1. The rowset in change was opened earlier, so it
    // still has that row at handle 1.
    ASSERT_EQ(other->DeleteRows(0, 1, &first, nullptr), S_OK);
    RowBuffer buffer = nodeBuffer(1, "Gone");
    // The rowset's row is filled before the session entry is searched, so this error does not mean
    // that nothing happened: the new values stay in the cache. The deleted entry is not brought
    // back, as the last check shows.
    EXPECT_EQ(change->SetData(1, accessorFor(change.get(), buffer), buffer.data.data()), DB_E_NOTFOUND);
    EXPECT_EQ(names(readAgain(change.get()))[0], "Gone"); // the cache holds the new values
    EXPECT_EQ(names(read(u"Sgb_Node")), (std::vector<std::string> { "B", "C", "D" }));
}

TEST_F(Changes, DeleteMovesLaterRowsDown)
{
    auto change = openChange(u"Sgb_Node");
    const HROW first = 1;
    // 99 is a value the call must overwrite; it shows that a status is reported for successful
    // handles too.
    DBROWSTATUS status = 99;
    EXPECT_EQ(change->DeleteRows(0, 1, &first, &status), S_OK);
    EXPECT_EQ(status, DBROWSTATUS_S_OK);
    EXPECT_TRUE(s->session().IsModified());
    EXPECT_EQ(names(readAgain(change.get())), (std::vector<std::string> { "B", "C", "D" }));
    EXPECT_EQ(names(sessionRows<VSigbaseTableRowNode>()), (std::vector<std::string> { "B", "C", "D" }));
    // Deleting row 1 again and again empties the table.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(change->DeleteRows(0, 1, &first, nullptr), S_OK);
    // Handle 1 stayed valid for all four deletions because the next row took its place each time:
    // A, B, C, then D.
    EXPECT_TRUE(readAgain(change.get()).empty());
    EXPECT_EQ(s->session().Emulation().Table<VSigbaseTableRowNode>().Count(), 0u);
}

// A scan that deletes rows goes on with the row that followed: the rows after a deleted one move
// down under the fetch position with them.
TEST_F(Changes, AScanThatDeletesSkipsNoRow)
{
    struct Case
    {
        const char* name;
        // After A and B are fetched, the position stands behind two rows. Deleting handle 1 or 2
        // leaves three rows and moves the position back to one, so C and D come next as handles 2
        // and 3. Deleting handle 4 leaves the position at two, and only C follows, as handle 3.
        HROW deleted;
        std::vector<HROW> rest; // the handles fetched after the deletion
    } cases[] = {
        { "the current row", 2, { 2, 3 } }, // C and D at their new positions
        { "a row before it", 1, { 2, 3 } },
        { "a row after it", 4, { 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case deletes a row, so each needs a newly loaded database; otherwise the handles of
        // the next case would mean other rows.
        s = std::make_unique<ProviderSession>(provider::testing::WriteDbc(kDbc));
        auto change = openChange(u"Sgb_Node");
        ComPtr<IRowset> rowset;
        ASSERT_EQ(change->QueryInterface(IRowset::iid, rowset.putVoid()), S_OK);
        HROW handles[2] = {};
        // A non-null row pointer makes GetNextRows write into the caller's array instead of
        // allocating one.
        HROW* out = handles;
        DBCOUNTITEM obtained = 0;
        ASSERT_EQ(rowset->GetNextRows(0, 0, 2, &obtained, &out), S_OK); // A and B
        ASSERT_EQ(obtained, 2u);
        ASSERT_EQ(change->DeleteRows(0, 1, &c.deleted, nullptr), S_OK);
        HROW rest[4] = {};
        out = rest;
        // Four rows are requested although at most two remain, so the call reports the end of the
        // rowset and obtained tells how many handles were really written.
        EXPECT_EQ(rowset->GetNextRows(0, 0, 4, &obtained, &out), DB_S_ENDOFROWSET);
        EXPECT_EQ(std::vector<HROW>(rest, rest + obtained), c.rest);
    }
}

// The counts of held handles move with their rows when rows before them go; once nothing is held,
// a deletion leaves no handle held.
TEST_F(Changes, HeldHandlesMoveWithTheirRows)
{
    auto change = openChange(u"Sgb_Node");
    ComPtr<IRowset> rowset;
    ASSERT_EQ(change->QueryInterface(IRowset::iid, rowset.putVoid()), S_OK);
    HROW handles[3] = {};
    HROW* out = handles;
    DBCOUNTITEM obtained = 0;
    ASSERT_EQ(rowset->GetNextRows(0, 0, 3, &obtained, &out), S_OK); // A, B and C
    const HROW firstAndThird[] = { 1, 3 };
    ASSERT_EQ(rowset->ReleaseRows(2, firstAndThird, nullptr, nullptr, nullptr), S_OK); // B stays held
    // Reads a row's reference count by adding a reference and giving it back: a row held once
    // reports 2 and yields 1. When AddRefRows does not return S_OK, the row counts as not held and
    // there is nothing to release.
    const auto held = [&](HROW h) {
        DBREFCOUNT count = 0;
        if (rowset->AddRefRows(1, &h, &count, nullptr) != S_OK)
            return DBREFCOUNT(0);
        rowset->ReleaseRows(1, &h, nullptr, nullptr, nullptr);
        return count - 1;
    };
    const HROW first = 1;
    ASSERT_EQ(change->DeleteRows(0, 1, &first, nullptr), S_OK); // A goes: B is row 1 now
    EXPECT_EQ(held(1), 1u);
    // B was held under handle 2 before the deletion. A count left there would now wrongly belong
    // to C.
    EXPECT_EQ(held(2), 0u);
    EXPECT_EQ(held(3), 0u);
    // B must be released by its new handle, 1, since the old one names C now.
    ASSERT_EQ(rowset->ReleaseRows(1, &first, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(held(1), 0u);
    ASSERT_EQ(change->DeleteRows(0, 1, &first, nullptr), S_OK); // B goes, nothing held
    // Two rows are left, so handle 3 lies beyond the table; it must not show a count left from the
    // first fetch either.
    for (HROW h : { 1, 2, 3 })
        EXPECT_EQ(held(h), 0u) << h;
    EXPECT_EQ(names(readAgain(change.get())), (std::vector<std::string> { "C", "D" }));
    // Reset before the next fetch so that the result goes to handles[0] again.
    out = handles;
    ASSERT_EQ(rowset->RestartPosition(0), S_OK);
    // Skips C and fetches D. The checks below show that only the fetched row becomes held, not the
    // one skipped.
    ASSERT_EQ(rowset->GetNextRows(0, 1, 1, &obtained, &out), S_OK); // D
    EXPECT_EQ(handles[0], 2u);
    EXPECT_EQ(held(2), 1u);
    EXPECT_EQ(held(1), 0u);
}

TEST_F(Changes, DeleteReportsEachInvalidHandle)
{
    auto change = openChange(u"Sgb_Node");
    struct Case
    {
        const char* name;
        std::vector<HROW> handles;
        HRESULT hr;
        std::vector<DBROWSTATUS> statuses;
        std::vector<std::string> recordParams;
        std::vector<std::string> left;
        // The cases share one rowset and one session, so left and modified build on the case
        // before. For example, handle 2 in the last case is C, because A is already gone.
        // Reordering the cases changes the expected values.
        bool modified;
    } cases[] = {
        { "only invalid", { 0, 99 }, DB_S_ERRORSOCCURRED, { 12, 12 }, { "0", "99" }, { "A", "B", "C", "D" },
            false },
        { "1 and 99", { 1, 99 }, DB_S_ERRORSOCCURRED, { 0, 12 }, { "99" }, { "B", "C", "D" }, true },
        { "the same handle twice", { 2, 2 }, DB_S_ERRORSOCCURRED, { 0, 12 }, { "2" }, { "B", "D" }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TakeErrorRecords();
        std::vector<DBROWSTATUS> statuses(c.handles.size(), 77);
        // Valid handles are deleted even when others in the same call are refused. The result is
        // DB_S_ERRORSOCCURRED also when no handle was valid, so callers have to look at the
        // statuses: 0 for a deleted row, 12 for a refused handle.
        EXPECT_EQ(change->DeleteRows(0, c.handles.size(), c.handles.data(), statuses.data()), c.hr);
        EXPECT_EQ(statuses, c.statuses);
        std::vector<std::string> params;
        // One record per refused handle, in the order of the call, with the handle as first
        // parameter. For { 2, 2 } the second 2 is refused and does not delete the row that moved
        // into its place.
        for (const auto& r : TakeErrorRecords()) {
            EXPECT_EQ(r.minor, 20u);
            EXPECT_EQ(r.hr, DB_S_ERRORSOCCURRED);
            params.push_back(r.params.at(0));
        }
        EXPECT_EQ(params, c.recordParams);
        EXPECT_EQ(names(readAgain(change.get())), c.left);
        EXPECT_EQ(names(sessionRows<VSigbaseTableRowNode>()), c.left);
        EXPECT_EQ(s->session().IsModified(), c.modified);
    }
    // An empty deletion succeeds, and the handle array may then be null.
    EXPECT_EQ(change->DeleteRows(0, 0, nullptr, nullptr), S_OK);
}

TEST_F(Changes, OneDeletionResolvesAllItsHandlesFirst)
{
    struct Case
    {
        const char* name;
        std::vector<HROW> handles;
    } cases[] = { { "2 then 3", { 2, 3 } }, { "3 then 2", { 3, 2 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s = std::make_unique<ProviderSession>(provider::testing::WriteDbc(kDbc));
        auto change = openChange(u"Sgb_Node");
        // Handles mean the positions before the call. If they were resolved one after the other,
        // deleting 2 would move D to position 3, and { 2, 3 } would take B and D and leave A and
        // C. Both orders must leave A and D.
        EXPECT_EQ(change->DeleteRows(0, c.handles.size(), c.handles.data(), nullptr), S_OK);
        EXPECT_EQ(names(readAgain(change.get())), (std::vector<std::string> { "A", "D" }));
        EXPECT_EQ(names(sessionRows<VSigbaseTableRowNode>()), (std::vector<std::string> { "A", "D" }));
    }
}

TEST_F(Changes, RelationRowsLeaveTheListByTheirKey)
{
    auto change = openChange(u"Sgb_Message_Signal");
    const HROW second = 2; // message 1, signal 2
    ASSERT_EQ(change->DeleteRows(0, 1, &second, nullptr), S_OK);
    std::vector<std::pair<std::string, std::string>> keys;
    for (const auto& r : sessionRows<VSigbaseTableRowMessageSignal>())
        keys.emplace_back(r[0].value, r[1].value);
    // Message 1 has three rows, so its number alone does not identify one. Message and signal
    // together do, and only (1,2) is gone.
    EXPECT_EQ(keys,
        (std::vector<std::pair<std::string, std::string>> { { "1", "1" }, { "1", "3" }, { "2", "4" } }));
}

TEST_F(Changes, NetworkRowsActOnTheEntryOfTheirDbId)
{
    auto change = openChange(u"Sgb_Network");
    const auto original = sessionRows<VSigbaseTableRowNetwork>();
    ASSERT_EQ(original.size(), 1u);
    RowBuffer buffer(provider::testing::OwnTypes(SigbaseTable(VSigbaseTableId::Network).columns));
    // A DB_ID different from that of the loaded network, so the tests below can tell the two
    // entries apart.
    buffer.set<std::int32_t>(0, 77);
    buffer.setText(1, "Second");
    buffer.setText(2, "");
    buffer.set<std::int32_t>(3, 0);
    buffer.set<std::int32_t>(4, 500000);
    const HACCESSOR accessor = accessorFor(change.get(), buffer);
    HROW second = 0;
    ASSERT_EQ(change->InsertRow(0, accessor, buffer.data.data(), &second), S_OK);
    ASSERT_EQ(second, 2u);

    // Updating the second row changes the entry with DB_ID 77, not the first.
    buffer.setText(1, "Renamed");
    EXPECT_EQ(change->SetData(second, accessor, buffer.data.data()), S_OK);
    auto rows = sessionRows<VSigbaseTableRowNetwork>();
    ASSERT_EQ(rows.size(), 2u);
    // Comparing the whole row, not just its name, shows that the update did not touch any column
    // of the loaded network.
    EXPECT_EQ(rows[0], original[0]);
    EXPECT_EQ(rows[1][1].value, "Renamed");

    // Deleting it removes that entry; the database's network stays.
    EXPECT_EQ(change->DeleteRows(0, 1, &second, nullptr), S_OK);
    rows = sessionRows<VSigbaseTableRowNetwork>();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], original[0]);
}

TEST_F(Changes, RowsetsKeepTheirRowsWhateverChangesTheSessionList)
{
    auto first = openChange(u"Sgb_Node");
    auto second = openChange(u"Sgb_Node");
    // A change made in the session's list itself (as a save makes) reaches neither open rowset.
    std::strcpy(s->session().Emulation().Table<VSigbaseTableRowNode>().Rows().front().mName, "Z");
    const std::vector<std::string> loaded { "A", "B", "C", "D" };
    EXPECT_EQ(names(readAgain(first.get())), loaded);
    EXPECT_EQ(names(readAgain(second.get())), loaded);
    EXPECT_EQ(names(read(u"Sgb_Node")), (std::vector<std::string> { "Z", "B", "C", "D" }));

    // A deletion through one rowset leaves the other alone.
    const HROW last = 4;
    // The entry to remove is found by its key, DB_ID 4, so the "Z" written into the first entry is
    // still there afterwards.
    EXPECT_EQ(second->DeleteRows(0, 1, &last, nullptr), S_OK);
    EXPECT_EQ(names(readAgain(second.get())), (std::vector<std::string> { "A", "B", "C" }));
    EXPECT_EQ(names(readAgain(first.get())), loaded);
    EXPECT_EQ(names(sessionRows<VSigbaseTableRowNode>()), (std::vector<std::string> { "Z", "B", "C" }));

    // An insertion through the first reaches neither the second nor a rowset opened before it.
    auto third = openChange(u"Sgb_Node");
    EXPECT_EQ(first->InsertRow(0, 0, nullptr, nullptr), static_cast<HRESULT>(DBSTATUS_S_DEFAULT));
    EXPECT_EQ(readAgain(first.get()).size(), 5u);
    EXPECT_EQ(names(readAgain(third.get())), (std::vector<std::string> { "Z", "B", "C" }));
    EXPECT_EQ(names(readAgain(second.get())), (std::vector<std::string> { "A", "B", "C" }));
    // The session had three rows after the deletion and gets the inserted one, although its own
    // list and the first rowset's five rows no longer match.
    EXPECT_EQ(sessionRows<VSigbaseTableRowNode>().size(), 4u);

    // Emptying the tables (as Abort does) leaves every open rowset with its rows.
    s->session().Emulation().ClearTables();
    EXPECT_EQ(names(readAgain(third.get())), (std::vector<std::string> { "Z", "B", "C" }));
    EXPECT_EQ(readAgain(first.get()).size(), 5u);
}

// A rowset that changes and inserts rows while it shares packed rows keeps only those rows of its
// own; the session's rows stay packed (a second rowset keeps what it read), and a deletion then takes
// every row into the rowset in order, changed and inserted rows included.
TEST_F(Changes, ChangedAndInsertedRowsLeaveTheSharedRowsPacked)
{
    auto earlier = openChange(u"Sgb_Node");
    auto change = openChange(u"Sgb_Node");
    // Asks the session for its shared rows anew on each call, so the check after the updates sees
    // the current state and not one remembered from the start.
    const auto packed = [this] { return s->session().Emulation().Table<VSigbaseTableRowNode>().Share()->IsPacked(); };
    ASSERT_TRUE(packed());
    RowBuffer bee = nodeBuffer(2, "Bee");
    EXPECT_EQ(change->SetData(2, accessorFor(change.get(), bee), bee.data.data()), S_OK);
    RowBuffer gate = nodeBuffer(7, "Gate");
    HROW inserted = 0;
    EXPECT_EQ(change->InsertRow(0, accessorFor(change.get(), gate), gate.data.data(), &inserted), S_OK);
    EXPECT_EQ(inserted, 5u);
    RowBuffer gates = nodeBuffer(7, "Gates");
    // Handle 5 is the row just inserted, which is not one of the shared rows. Updating it must
    // change that row and its session entry with DB_ID 7, not add another.
    EXPECT_EQ(change->SetData(5, accessorFor(change.get(), gates), gates.data.data()), S_OK);
    RowBuffer cee = nodeBuffer(3, "Cee");
    EXPECT_EQ(change->SetData(3, accessorFor(change.get(), cee), cee.data.data()), S_OK);
    EXPECT_TRUE(packed());
    EXPECT_EQ(names(readAgain(change.get())), (std::vector<std::string> { "A", "Bee", "Cee", "D", "Gates" }));
    EXPECT_EQ(names(readAgain(earlier.get())), (std::vector<std::string> { "A", "B", "C", "D" }));
    EXPECT_EQ(names(read(u"Sgb_Node")), (std::vector<std::string> { "A", "Bee", "Cee", "D", "Gates" }));

    const HROW first = 1;
    EXPECT_EQ(change->DeleteRows(0, 1, &first, nullptr), S_OK);
    EXPECT_EQ(names(readAgain(change.get())), (std::vector<std::string> { "Bee", "Cee", "D", "Gates" }));
    RowBuffer dee = nodeBuffer(4, "Dee");
    // After the deletion handle 3 is D, whose DB_ID is 4; before it, the same handle was C. This
    // checks that updates still find the right row and session entry once the rowset has taken
    // over all rows.
    EXPECT_EQ(change->SetData(3, accessorFor(change.get(), dee), dee.data.data()), S_OK);
    EXPECT_EQ(names(readAgain(change.get())), (std::vector<std::string> { "Bee", "Cee", "Dee", "Gates" }));
    EXPECT_EQ(names(sessionRows<VSigbaseTableRowNode>()), (std::vector<std::string> { "Bee", "Cee", "Dee", "Gates" }));
    EXPECT_EQ(names(readAgain(earlier.get())), (std::vector<std::string> { "A", "B", "C", "D" }));
}

// Rows inserted while the rowset shares the session's rows are read back as they were last written,
// one at a time or all together, whichever row was read before; a deletion then keeps every one of
// them in order behind the shared rows.
TEST_F(Changes, InsertedRowsReadBackAsLastWrittenAndSurviveADeletion)
{
    auto change = openChange(u"Sgb_Node");
    ComPtr<IRowset> rowset;
    ASSERT_EQ(change->QueryInterface(IRowset::iid, rowset.putVoid()), S_OK);
    // Serves as the target of GetData in nameAt; its initial values do not matter because each
    // read overwrites them.
    RowBuffer reader = nodeBuffer(0, "");
    const HACCESSOR readAccessor = accessorFor(change.get(), reader);
    // The row at the handle's position, fetched alone.
    const auto nameAt = [&](HROW row) {
        EXPECT_EQ(rowset->RestartPosition(0), S_OK);
        DBCOUNTITEM obtained = 0;
        HROW fetched[1];
        HROW* out = fetched;
        EXPECT_EQ(rowset->GetNextRows(0, static_cast<DBROWOFFSET>(row - 1), 1, &obtained, &out), S_OK) << row;
        if (obtained != 1)
            return std::string("<none>");
        EXPECT_EQ(rowset->GetData(fetched[0], readAccessor, reader.data.data()), S_OK) << row;
        rowset->ReleaseRows(1, fetched, nullptr, nullptr, nullptr);
        return reader.text(1);
    };
    std::vector<std::string> expected { "A", "B", "C", "D" };
    // Names of every length up to the column's, so that the packed rows span several chunks.
    for (int i = 0; i < 400; ++i) {
        const std::string name = "N" + std::to_string(i) + std::string(static_cast<std::size_t>(i % 200), 'x');
        RowBuffer row = nodeBuffer(100 + i, name);
        HROW inserted = 0;
        ASSERT_EQ(change->InsertRow(0, accessorFor(change.get(), row), row.data.data(), &inserted), S_OK);
        // The name is appended to expected only afterwards, so its size is still the number of
        // rows before this insertion.
        ASSERT_EQ(inserted, expected.size() + 1);
        expected.push_back(name);
        EXPECT_EQ(nameAt(inserted), name);
    }
    struct Write
    {
        HROW row;
        HROW readBefore; ///< a row read just before the write (0: none)
        const char* name;
    };
    // The writes cover a row that was just read, a row written after another one was read, the
    // last row, a second write to the same row, and finally a row from the shared part.
    const Write writes[] = { { 5, 5, "First" }, { 6, 9, "Second" }, { 404, 404, "Last" }, { 5, 0, "FirstAgain" },
        { 7, 6, "Third" }, { 2, 2, "SharedB" } };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.name);
        if (w.readBefore)
            nameAt(w.readBefore);
        // Keeps the DB_ID each row already has: handle 5 was inserted with 100, so handle 404 gets
        // 499, while shared rows use their handle. The key stays the same and every write finds
        // its session entry.
        RowBuffer row = nodeBuffer(w.row >= 5 ? static_cast<std::int32_t>(100 + w.row - 5) : static_cast<std::int32_t>(w.row), w.name);
        ASSERT_EQ(change->SetData(w.row, accessorFor(change.get(), row), row.data.data()), S_OK);
        expected[w.row - 1] = w.name;
        EXPECT_EQ(nameAt(w.row), w.name);
    }
    EXPECT_EQ(names(readAgain(change.get())), expected);
    EXPECT_EQ(names(read(u"Sgb_Node")), expected);

    const HROW third = 3;
    // C is a shared row in front of all inserted ones, so each inserted row moves down by one:
    // "FirstAgain" from 5 to 4 and "Last" from 404 to 403.
    EXPECT_EQ(change->DeleteRows(0, 1, &third, nullptr), S_OK);
    expected.erase(expected.begin() + 2);
    EXPECT_EQ(names(readAgain(change.get())), expected);
    EXPECT_EQ(nameAt(4), "FirstAgain");
    EXPECT_EQ(nameAt(403), "Last");
    // The session's list must have the same order as the rowset, not just the same rows.
    EXPECT_EQ(names(sessionRows<VSigbaseTableRowNode>()), expected);
}
