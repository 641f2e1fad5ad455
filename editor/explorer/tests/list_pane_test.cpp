// The explorer list over a DBC database: the text cache, the sort by column, hints applied to the
// rows, the row synchronisation and the colours of a cell by its owner.
#include "editor/explorer/list_pane.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/commands/document.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/explorer/tests/explorer_fixture.h"
#include "editor/userinfo/column_manager.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/folder_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/set_folder_views.h"
#include "editor/viewdata/value_table_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

// The message names run M1, M2, M3 while their ids run 291, 512, 100, so a list ordered by id
// would read M3, M1, M2 and could not be mistaken for one ordered by name. The tests below count
// on exactly three messages, one signal and two signal attribute definitions; changing this body
// changes their row counts and captions.
constexpr char kListBody[] = R"(BU_: N1 N2
BO_ 291 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BO_ 512 M2: 8 N2
BO_ 100 M3: 4 N1
BA_DEF_ SG_ "Hidden" INT 0 10;
BA_DEF_ SG_ "Shown" INT 0 10;
)";

/// A message row with texts, an owner and an edit rule of its own.
class FixedRow : public VSgbViewMessage
{
public:
    // The texts are taken by value and moved into the row. The base class still needs a real
    // message and document, so a row can be built only while a database is open.
    FixedRow(VMessageAd& message, VSgbDatabaseDocument& document, std::vector<std::string> texts)
        : VSgbViewMessage(message, document, 30)
        , mTexts(std::move(texts))
    {
    }
    // The list kind is ignored: every request gets the same texts. The counter lets a test tell a
    // text served from the list's cache from one asked of the row again.
    void GetItemTexts(VSgbTextList& texts, int /*listKind*/) override
    {
        ++textRequests;
        texts = mTexts;
    }
    // One owner answers for all columns of the row, so a test that needs two owners uses two rows.
    int GetColumnOwner(unsigned /*column*/) override { return owner; }
    bool CanEditColumn(unsigned /*column*/) override { return editable; }
    bool GetColumnValueList(unsigned /*column*/, VSgbTextList& /*list*/, bool /*flag*/) override { return false; }

    std::vector<std::string> mTexts;
    // The defaults describe an editable row whose columns are its own. Tests change these members
    // after the row is inserted, and the row answers with the value it holds at the time of the
    // call.
    int owner = ColumnOwnerSelf;
    bool editable = true;
    int textRequests = 0;
};

// Each test starts with the body above open as list.dbc. A test that needs other data calls Close
// and then Open with its own text, after which objects fetched from the earlier database must not
// be used.
class ExplorerListTest : public testing::ExplorerFixture
{
protected:
    void SetUp() override
    {
        ExplorerFixture::SetUp();
        Open(kListBody, "list.dbc");
    }
    // Appends a row for message M1, whatever its texts say, so the open database must contain M1.
    // The reference is taken before the pointer is moved into the row list, which then owns the
    // row; it is valid only until that row is replaced or removed.
    FixedRow& AddRow(std::vector<std::string> texts)
    {
        auto row = std::make_unique<FixedRow>(*db().FindMessage("M1"), *document, std::move(texts));
        FixedRow& added = *row;
        rows->InsertViewData(rows->RowCount(), std::move(row));
        return added;
    }
    // Reads one column from top to bottom through the list rather than from the rows, so the
    // result reflects the current sort order and the text cache.
    std::vector<std::string> Column(int column)
    {
        std::vector<std::string> texts;
        for (int row = 0; row < rows->RowCount(); ++row)
            texts.push_back(list->GetCellText(row, column));
        return texts;
    }
    // Restoring this tree state fills the list with the messages; the caption test uses the same
    // string and expects "3 Message(s)" from it.
    void ShowMessages() { tree->RestoreState("7,7,"); }
};

TEST_F(ExplorerListTest, ATextWithACarriageReturnShowsItsFirstPart)
{
    rows->columns = { "a", "b" };
    // The text is cut at the carriage return and "..." is added to mark the cut, so
    // "first\r\nsecond" becomes "first...". A text without one comes back unchanged.
    AddRow({ "first\r\nsecond", "plain" });
    EXPECT_EQ(list->GetCellText(0, 0), "first...");
    EXPECT_EQ(list->GetCellText(0, 1), "plain");
    EXPECT_EQ(list->GetCellText(0, 5), "") << "a column beyond the row's texts";
}

// The cache is one unbroken run of rows described by its start and size. The order of the reads
// below therefore decides what is kept, and the request counts at the end follow from that order.
TEST_F(ExplorerListTest, TheCacheAsksEachRowOnceAndFollowsItsRows)
{
    rows->columns = { "a" };
    FixedRow& r0 = AddRow({ "a0" });
    FixedRow& r1 = AddRow({ "a1" });
    FixedRow& r2 = AddRow({ "a2" });
    // Emptying the cache after the rows were inserted lets the first read alone decide where it
    // starts: reading row 2 first gives start 2 and size 1.
    list->InvalidateCache();
    EXPECT_EQ(list->GetCellText(2, 0), "a2");
    EXPECT_EQ(list->CacheStart(), 2);
    EXPECT_EQ(list->CacheSize(), 1u);
    // A row above the start moves the start there and leaves one entry.
    EXPECT_EQ(list->GetCellText(0, 0), "a0");
    EXPECT_EQ(list->CacheStart(), 0);
    EXPECT_EQ(list->CacheSize(), 1u);
    EXPECT_EQ(list->GetCellText(1, 0), "a1");
    EXPECT_EQ(list->GetCellText(2, 0), "a2");
    EXPECT_EQ(list->GetCellText(0, 0), "a0");
    EXPECT_EQ(r0.textRequests, 1);
    EXPECT_EQ(r1.textRequests, 1);
    // Row 2 is asked twice: once by the first read, and again because moving the start up to row 0
    // dropped its entry. Rows 0 and 1 are asked once, and the second read of row 0 comes from the
    // cache.
    EXPECT_EQ(r2.textRequests, 2);
    // A row inside the cache whose view changed is asked again; the entries behind it go.
    rows->rows[1] = std::make_unique<FixedRow>(*db().FindMessage("M2"), *document, std::vector<std::string> { "b1" });
    // The cache held rows 0 to 2. Row 1 now has another view, so its entry is renewed and that of
    // row 2 is dropped, leaving two. The assignment above destroyed the old row, so r1 must not be
    // used from here on.
    EXPECT_EQ(list->GetCellText(1, 0), "b1");
    EXPECT_EQ(list->CacheSize(), 2u);
}

TEST_F(ExplorerListTest, ColumnClicksKeepOrReverseTheDirection)
{
    rows->columns = { "a", "b", "c", "d" };
    AddRow({ "x", "y", "2", "0x1F" });
    AddRow({ "x", "y", "1", "30" });
    AddRow({ "x", "y", "3", "12*" });
    struct Click
    {
        int column;
        bool ascending;
        std::vector<std::string> columnC;
    };
    // The clicks build on each other, so their order matters. Clicking another column keeps the
    // direction in force, while clicking the same column again reverses it: the second click on
    // column 3 turns descending, and the move back to column 2 stays descending. Column 2 has a
    // distinct text per row and so identifies the rows.
    const std::vector<Click> clicks = {
        { 2, true, { "1", "2", "3" } },
        { 3, true, { "3", "1", "2" } }, // 12* < 30 < 0x1F (31)
        { 3, false, { "2", "1", "3" } },
        { 2, false, { "3", "2", "1" } },
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.column);
        EXPECT_EQ(list->SortByColumn(click.column), 1);
        EXPECT_EQ(list->IsSortAscending(), click.ascending);
        EXPECT_EQ(list->GetSortColumn(), click.column);
        EXPECT_EQ(Column(2), click.columnC);
    }
}

// "same" and "Same" count as equal, so the sort ignores case. Column 1 numbers the rows in
// insertion order; descending gives 3, 2, 1, which means equal rows are reversed too rather than
// left in place.
TEST_F(ExplorerListTest, EqualTextsKeepTheirOrderAscendingAndReverseDescending)
{
    rows->columns = { "a", "b" };
    AddRow({ "same", "1" });
    AddRow({ "same", "2" });
    AddRow({ "Same", "3" });
    list->SortByColumn(0);
    EXPECT_EQ(Column(1), (std::vector<std::string> { "1", "2", "3" }));
    list->SortByColumn(0);
    EXPECT_EQ(Column(1), (std::vector<std::string> { "3", "2", "1" }));
}

TEST_F(ExplorerListTest, AHintThatOnlyDeletesRemovesRowsWithoutRefilling)
{
    ShowMessages();
    ASSERT_EQ(RowNames(), (std::vector<std::string> { "M1", "M2", "M3" }));
    // The view pointer and the insert count are noted before the hint. A refill that happened to
    // end with the same names would still show up as a new view or a higher count.
    const VSgbViewDataRoot* m1 = rows->rows[0].get();
    const int inserts = rows->inserts;
    // Only the hint says that M2 is deleted; the message is still in the database. A refill from
    // the database would list it again, so its absence shows that the list acted on the hint
    // alone.
    VSgbUpdateHint deleted(VSgbUpdateHint::Deleted, *db().FindMessage("M2"), db());
    list->OnUpdate(&deleted);
    EXPECT_EQ(RowNames(), (std::vector<std::string> { "M1", "M3" }));
    EXPECT_EQ(rows->rows[0].get(), m1);
    EXPECT_EQ(rows->inserts, inserts);
}

TEST_F(ExplorerListTest, AHintThatCreatesRefills)
{
    ShowMessages();
    // The pointer's type selects the kind of object to create, a message here and a signal in the
    // caption test. The list is not called directly: the fourth row has to arrive through the
    // document's own notification.
    VMessageAd* created = nullptr;
    ASSERT_LT(document->CreateDataAd(created, nullptr).Type(), 120);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(rows->RowCount(), 4);
    EXPECT_EQ(list->GetRowCount(), 4);
}

// The caption under the list counts its objects after every change, not only after the first fill.
TEST_F(ExplorerListTest, TheCaptionFollowsNewAndDeletedObjects)
{
    std::string caption;
    // Only the latest caption is kept, so each comparison sees the text set by the most recent
    // fill or change.
    list->onCaption = [&caption](const std::string& text) { caption = text; };
    struct Case
    {
        const char* name;
        const char* state;
        std::function<void()> change;
        const char* before;
        const char* after;
    };
    // The cases share one database and must run in this order: the first raises the messages from
    // 3 to 4, which is the count the last one starts from before its deletion brings it back to 3.
    const Case cases[] = {
        { "a new message", "7,7,",
            [this] {
                // The lambda returns void, as ASSERT macros require. A failed ASSERT leaves only
                // the lambda, so the loop still goes on to compare the caption.
                VMessageAd* created = nullptr;
                ASSERT_LT(document->CreateDataAd(created, nullptr).Type(), 120);
            },
            "3 Message(s)", "4 Message(s)" },
        { "a new signal", "8,8,",
            [this] {
                VSignalAd* created = nullptr;
                ASSERT_LT(document->CreateDataAd(created, nullptr).Type(), 120);
            },
            "1 Signal(s)", "2 Signal(s)" },
        { "a deleted message", "7,7,",
            [this] {
                ASSERT_LT(document->DeleteDataAd(*db().FindMessage("M2"), nullptr).Type(), 120);
            },
            "4 Message(s)", "3 Message(s)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree->RestoreState(c.state);
        EXPECT_EQ(caption, c.before);
        c.change();
        EXPECT_EQ(caption, c.after);
        // The caption's first character is compared with the row count, which works only while the
        // expected counts have a single digit.
        EXPECT_EQ(std::to_string(rows->RowCount()), std::string(c.after).substr(0, 1));
    }
}

TEST_F(ExplorerListTest, RowsAlreadyShowingTheObjectsStayUnsortedAndAreRefreshedOnce)
{
    ShowMessages();
    list->SortByColumn(0);
    // The second click on the same column reverses the order. The rows now stand in an order that
    // a fresh, ascending fill would not produce, so a rebuild or a new sort would be noticed.
    list->SortByColumn(0); // descending
    ASSERT_EQ(RowNames(), (std::vector<std::string> { "M3", "M2", "M1" }));
    std::vector<const VSgbViewDataRoot*> before;
    for (const auto& row : rows->rows)
        before.push_back(row.get());
    // Clearing the counts here leaves only the refreshes caused by the fill below.
    rows->updates.clear();
    const int inserts = rows->inserts;
    // The list hands out its owner as const while the fill needs a mutable one. The cast to a
    // reference throws if the owner is not the messages folder, which ends the test instead of
    // continuing with a wrong type.
    auto& owner = const_cast<VSgbViewMessages&>(dynamic_cast<const VSgbViewMessages&>(*list->GetListOwner()));
    EXPECT_EQ(list->FillObjectList(*document, owner, nullptr), 3);
    for (std::size_t i = 0; i < before.size(); ++i) {
        // The same pointer at the same index shows two things at once: the view was reused, and
        // the descending order was left alone.
        EXPECT_EQ(rows->rows[i].get(), before[i]);
        EXPECT_EQ(rows->updates[before[i]], 1);
    }
    EXPECT_EQ(rows->inserts, inserts);
}

TEST_F(ExplorerListTest, AnObjectGivenTwiceGetsASecondRow)
{
    VMessageAd* m1 = db().FindMessage("M1");
    VMessageAd* m2 = db().FindMessage("M2");
    // The return type is spelled out so that the derived pointer converts to the base pointer that
    // the row list stores.
    auto create = [this](VMessageAd& message) -> std::unique_ptr<VSgbViewDataRoot> {
        return std::make_unique<VSgbViewMessage>(message, *document, 30);
    };
    // Rows and objects are matched copy for copy, so two pointers to M1 need two rows. The result
    // is in the list's order, M1, M1, M2, not in the order given.
    list->SynchronizeRows<VMessageAd>({ m2, m1, m1 }, false, true, create);
    EXPECT_EQ(RowNames(), (std::vector<std::string> { "M1", "M1", "M2" }));
    // Once more with one copy: one row of M1 stays, the other goes.
    list->SynchronizeRows<VMessageAd>({ m1, m2 }, false, true, create);
    EXPECT_EQ(RowNames(), (std::vector<std::string> { "M1", "M2" }));
    // An empty list deletes every row of an untyped kind.
    list->SynchronizeRows<VMessageAd>({}, false, true, create);
    EXPECT_TRUE(rows->rows.empty());
}

TEST_F(ExplorerListTest, AHiddenAttributeDefinitionIsNeverListed)
{
    VAttrDefAd* hidden = db().FindAttrDef("Hidden");
    ASSERT_NE(hidden, nullptr);
    VSgbColumnTitles titles;
    BuildListColumns(VSgbColumnSet::Signals, *document, titles);
    VSgbColumnManager& manager = ListColumnManager(VSgbColumnSet::Signals, *document);
    std::vector<long> ids;
    // The manager knows attribute columns by the database id of their definition, so the ids are
    // collected from the same column set as the titles.
    for (VAttrDefAd* definition : CollectListAttrDefs(VSgbColumnSet::Signals, db()))
        ids.push_back(static_cast<long>(definition->GetDbID()->id));
    std::vector<int> widths(titles.size(), 50);
    // The manager has to know the columns before one can be hidden. It gets the total number of
    // columns, the ids of the attribute columns among them, and one width per title.
    manager.Setup(static_cast<int>(titles.size()), ids, widths);
    ASSERT_TRUE(manager.HideAttributeColumn(static_cast<long>(hidden->GetDbID()->id), false));
    VSgbViewAttrDefs definitions(*db().GetAttrDefsRoot(), *document);
    definitions.FillListView(*list, nullptr);
    std::vector<std::string> names = RowNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "Hidden"), 0);
    // Finding "Shown" exactly once proves that the list was filled; without this check an empty
    // list would pass the one above.
    EXPECT_EQ(std::count(names.begin(), names.end(), "Shown"), 1);
}

// The database's network, ECU and signal branches are the view data's folders; selecting one lists
// every object of its kind.
TEST_F(ExplorerListTest, TheDatabaseFoldersListEveryObjectOfTheirKind)
{
    struct Case
    {
        VSgbExplBranch branch;
        bool (*isFolder)(VSgbViewDataRoot*);
        // The count is taken from the database while the array is built. The folder checks capture
        // nothing, which is what lets them be stored as plain function pointers.
        std::size_t expected;
    } cases[] = {
        { VSgbExplBranch::Networks, [](VSgbViewDataRoot* v) { return dynamic_cast<VSgbViewNetworks*>(v) != nullptr; },
            db().CopyNetworkList().size() },
        { VSgbExplBranch::ControlUnits,
            [](VSgbViewDataRoot* v) { return dynamic_cast<VSgbViewControlUnits*>(v) != nullptr; },
            db().GetControlUnitList().size() },
        { VSgbExplBranch::Signals, [](VSgbViewDataRoot* v) { return dynamic_cast<VSgbViewSignals*>(v) != nullptr; },
            db().GetSignalList().size() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.branch));
        // An expected count of zero would let an empty list pass, so each kind must have at least
        // one object.
        ASSERT_GT(c.expected, 0u);
        EXPECT_TRUE(c.isFolder(items->GetData(Branch(c.branch))));
        items->Select(Branch(c.branch));
        EXPECT_EQ(rows->RowCount(), static_cast<int>(c.expected));
    }
}

TEST_F(ExplorerListTest, AColumnTheManagerHidesIsNotShown)
{
    items->Select(Branch(VSgbExplBranch::Signals));
    ASSERT_EQ(rows->RowCount(), 1);
    VSgbColumnManager* manager = list->GetColumnManager();
    ASSERT_NE(manager, nullptr);
    const std::vector<std::string> all = rows->columns;
    ASSERT_GE(all.size(), 3u);
    VSgbTextList texts;
    // The row is asked directly for its texts, which are numbered by column id. They serve as the
    // reference for what each display position shows before and after the hiding.
    rows->rows[0]->GetItemTexts(texts, 30);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(list->GetCellText(0, 1), texts[1]);
    manager->HideColumn(1, false);
    // The hidden column disappears with the next fill, so another folder is selected and then the
    // signals again.
    items->Select(Branch(VSgbExplBranch::Messages));
    items->Select(Branch(VSgbExplBranch::Signals));
    ASSERT_EQ(rows->columns.size(), all.size() - 1);
    EXPECT_EQ(rows->columns[0], all[0]);
    EXPECT_EQ(rows->columns[1], all[2]);
    EXPECT_EQ(list->GetCellText(0, 1), texts[2]) << "display column 1 shows column 2";
    EXPECT_EQ(list->ColumnIdOf(1), 2);
    // This position was the last column before the hiding. With one column fewer it lies past the
    // end and has no id.
    EXPECT_EQ(list->ColumnIdOf(static_cast<int>(all.size()) - 1), -1);
    // The column is shown again so that the manager is left as the test found it.
    manager->ShowColumn(1);
}

// A new order of the shown columns is taken only as a change of a whole permutation of them; the
// list is filled again in that order and the manager keeps it.
TEST_F(ExplorerListTest, AColumnOrderIsTakenOnlyAsAChangedPermutation)
{
    items->Select(Branch(VSgbExplBranch::Signals));
    VSgbColumnManager* manager = list->GetColumnManager();
    ASSERT_NE(manager, nullptr);
    const std::vector<std::string> all = rows->columns;
    ASSERT_GE(all.size(), 3u);
    // This is a copy, needed both to compare against after each attempt and to put the order back
    // at the end.
    const std::vector<int> before = manager->GetDisplayOrder();
    std::vector<int> same(all.size());
    for (std::size_t i = 0; i < same.size(); ++i)
        same[i] = static_cast<int>(i);
    std::vector<int> shorter(same.begin(), same.end() - 1);
    std::vector<int> repeated = same;
    repeated[1] = 0;
    std::vector<int> outside = same;
    outside.back() = static_cast<int>(same.size());
    // Each candidate breaks one condition: the first changes nothing, the second lacks a column,
    // the third has 0 twice and no 1, and the last holds an index equal to the column count. A
    // refusal must leave both the manager and the shown columns untouched.
    for (const auto& refused : { same, shorter, repeated, outside }) {
        SCOPED_TRACE(::testing::PrintToString(refused));
        EXPECT_FALSE(list->SaveColumnOrder(refused));
        EXPECT_EQ(manager->GetDisplayOrder(), before);
        EXPECT_EQ(rows->columns, all);
    }
    std::vector<int> swapped = same;
    std::swap(swapped[1], swapped[2]);
    EXPECT_TRUE(list->SaveColumnOrder(swapped));
    // The order passed in consists of positions among the shown columns, while the manager keeps
    // entries of its own. The expected order therefore swaps entries 1 and 2 of the earlier one
    // instead of being compared with the argument.
    std::vector<int> expected = before;
    std::swap(expected[1], expected[2]);
    EXPECT_EQ(manager->GetDisplayOrder(), expected);
    ASSERT_EQ(rows->columns.size(), all.size());
    EXPECT_EQ(rows->columns[1], all[2]);
    EXPECT_EQ(rows->columns[2], all[1]);
    EXPECT_EQ(rows->columns[0], all[0]);
    manager->SetDisplayOrder(before);
}

// A value table shown in the list lists itself as the one row, under its own list's columns.
TEST_F(ExplorerListTest, AValueTableShownInTheListIsItsOneRow)
{
    Close();
    Open("BU_: N1\nVAL_TABLE_ Gears 0 \"P\" 1 \"R\" ;\n", "tables.dbc");
    ASSERT_EQ(db().GetValueTableList().size(), 1u);
    VSgbViewValueTable tableView(**db().GetValueTableList().begin(), *document, 30);
    EXPECT_NO_THROW(list->ShowObject(tableView));
    // No text may have reached the user interface either, so a problem that is reported rather
    // than thrown also fails the test.
    EXPECT_TRUE(ui.texts().empty()) << ::testing::PrintToString(ui.texts());
    ASSERT_EQ(rows->RowCount(), 1);
    EXPECT_EQ(list->GetCellText(0, 0), "Gears");
}

TEST_F(ExplorerListTest, AnotherOwnerKeepsTheWidthsOfTheListBefore)
{
    items->Select(Branch(VSgbExplBranch::Signals));
    // The manager is fetched while the signals are still shown, because after the next selection
    // the list belongs to another owner.
    VSgbColumnManager* manager = list->GetColumnManager();
    ASSERT_NE(manager, nullptr);
    // The widths are changed only in the rows' view. Leaving the signals for the messages is what
    // has to carry them into the signals' manager, without an explicit save.
    rows->widths.assign(rows->columns.size(), 77);
    items->Select(Branch(VSgbExplBranch::Messages));
    const std::vector<int>& stored = manager->GetColumns();
    // The loop below would check nothing if no widths had been stored.
    ASSERT_FALSE(stored.empty());
    for (int width : stored)
        EXPECT_EQ(width, 77);
}

TEST_F(ExplorerListTest, AMessageListsItsSignalsByStartBit)
{
    Close();
    // The start bits 40, 0, 16 belong to Alpha, Beta, Gamma, so file order and name order coincide
    // and both differ from the expected 0, 16, 40. Neither could pass for the order by start bit.
    Open(R"(BU_: N1 N2
BO_ 300 Mixed: 8 N1
 SG_ Alpha : 40|8@1+ (1,0) [0|255] "" N2
 SG_ Beta : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Gamma : 16|8@1+ (1,0) [0|255] "" N2
)",
        "startbits.dbc");
    VSgbViewMessage message(*db().FindMessage("Mixed"), *document, 30);
    message.FillListView(*list, nullptr);
    std::vector<int> startBits;
    for (const auto& row : rows->rows)
        startBits.push_back(dynamic_cast<VMessageSignalAd&>(row->GetData()).GetStartBit());
    EXPECT_EQ(startBits, (std::vector<int> { 0, 16, 40 }));
}

// A node's list and the lists of the rows standing for a node (its network and ECU placements) show
// the node's signal list: its column set is set up when the list shows it, so the widths saved when
// the list moves on land there.
TEST_F(ExplorerListTest, NodeListsSaveTheirWidthsIntoTheNodeSignalSet)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<VSgbViewDataRoot>()> make;
    };
    const std::vector<Case> cases = {
        { "node", [&] { return std::make_unique<VSgbViewNode>(*db().GetNodeList().front(), *document, 30); } },
        { "network node",
            [&] { return std::make_unique<VSgbViewNetworkNode>(*db().GetNetworkNodeList().front(), *document, 30); } },
        { "ECU node",
            [&] {
                return std::make_unique<VSgbViewControlUnitNode>(*db().GetControlUnitNodeList().front(), *document, 30);
            } },
    };
    // The lambdas above take the front of these lists but run only in the loop, so checking for
    // empty lists here comes in time.
    ASSERT_FALSE(db().GetNodeList().empty());
    ASSERT_FALSE(db().GetNetworkNodeList().empty());
    ASSERT_FALSE(db().GetControlUnitNodeList().empty());
    int width = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<VSgbViewDataRoot> owner = c.make();
        owner->FillListView(*list, nullptr);
        ASSERT_GE(rows->ColumnCount(), GetNodeSignalListColumnCount());
        rows->widths.assign(static_cast<std::size_t>(rows->ColumnCount()), 40);
        // Each case saves a different first width, 61, 62 and 63 in turn. A value left by the case
        // before cannot satisfy the check when a save went elsewhere.
        rows->widths[0] = ++width;
        list->SaveColumnWidths();
        // The titles are built anew, so the width is read back from where the node signal columns
        // keep it and not from the list.
        VSgbColumnTitles titles;
        BuildNodeSignalListColumns(*document, titles);
        EXPECT_EQ(titles[0].width, width);
    }
}

TEST(ExplorerCellColours, FollowTheOwnerAndTheEditRule)
{
    struct Case
    {
        const char* name;
        bool outside;
        bool editable;
        int owner;
        VSgbCellColour expected;
    };
    const auto rgb = [](unsigned value) { return VSgbCellColour { VSgbCellColour::Rgb, value }; };
    // The cases fix the precedence. Being outside the column set overrides an editable cell of its
    // own; a column owned by nobody keeps its colour even when read-only; other read-only cells
    // share one colour. An editable cell with an owner value that is not recognised gets the
    // default colour.
    const std::vector<Case> cases = {
        { "editable, own column", false, true, ColumnOwnerSelf, rgb(0x000000) },
        { "editable, member's column", false, true, ColumnOwnerMember, rgb(0x0000FF) },
        { "editable, nobody's column", false, true, ColumnOwnerNone, rgb(0xFF0000) },
        { "editable, another's column", false, true, ColumnOwnerOther, rgb(0x848484) },
        { "editable, unknown owner", false, true, 7, VSgbCellColour {} },
        { "read-only, nobody's column", false, false, ColumnOwnerNone, rgb(0xFF0000) },
        { "read-only, own column", false, false, ColumnOwnerSelf, rgb(0x848484) },
        { "read-only, member's column", false, false, ColumnOwnerMember, rgb(0x848484) },
        { "outside the column set", true, true, ColumnOwnerSelf, rgb(0xFF0000) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OwnerTextColour(c.outside, c.editable, c.owner), c.expected);
    }
}

TEST_F(ExplorerListTest, TheFocusAndSelectedCellsTakeTheirOwnColours)
{
    rows->columns = { "a" };
    FixedRow& own = AddRow({ "own" });
    FixedRow& member = AddRow({ "member" });
    member.owner = ColumnOwnerMember;
    (void)own;
    // The last two arguments mark the cell as selected and as the focus cell. With both set, the
    // focus look wins: a frame on the window background, with the text in its owner's colour.
    const VSgbCellStyle focusOwn = list->GetCellStyle(0, 0, true, true);
    EXPECT_TRUE(focusOwn.frame);
    EXPECT_EQ(focusOwn.background.kind, VSgbCellColour::Window);
    EXPECT_EQ(focusOwn.text.kind, VSgbCellColour::WindowText);
    const VSgbCellStyle focusMember = list->GetCellStyle(1, 0, true, true);
    EXPECT_EQ(focusMember.text, (VSgbCellColour { VSgbCellColour::Rgb, 0x0000FF }));
    EXPECT_EQ(list->GetCellStyle(0, 0, true, false).text.kind, VSgbCellColour::HighlightText);
    // On a selected cell without focus the owner's colour is inverted to stay distinct on the
    // highlight: 0xFFFFFF minus 0x0000FF gives 0xFFFF00. The row's own text takes the highlight
    // text colour instead.
    EXPECT_EQ(list->GetCellStyle(1, 0, true, false).text, (VSgbCellColour { VSgbCellColour::Rgb, 0xFFFF00 }));
    EXPECT_EQ(list->GetCellStyle(1, 0, false, false).text, (VSgbCellColour { VSgbCellColour::Rgb, 0x0000FF }));
    EXPECT_EQ(list->GetCellStyle(0, 3, false, false).text, (VSgbCellColour { VSgbCellColour::Rgb, 0xFF0000 }))
        << "a column beyond the list's columns";
}

// A network's own list in a DBC file whose nodes carry attributes: the columns give the pair's
// attributes, then the node's; each row answers every one of them, the node's from its node.
TEST_F(ExplorerListTest, ANetworksListGivesEachRowItsNodesAttributes)
{
    Close();
    // N1 and N3 have a module but no level, N2 a level but no module. The missing values must come
    // from the defaults, "0" for the level and an empty text for the modules.
    Open(R"(BU_: N1 N2 N3
BO_ 291 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_ BU_ "NodeLayerModules" STRING ;
BA_DEF_ BU_ "NodeLevel" INT 0 9;
BA_DEF_DEF_ "NodeLayerModules" "";
BA_DEF_DEF_ "NodeLevel" 0;
BA_ "NodeLayerModules" BU_ N1 "first.dll";
BA_ "NodeLayerModules" BU_ N3 "third.dll";
BA_ "NodeLevel" BU_ N2 7;
)",
        "network_nodes.dbc");
    ASSERT_FALSE(db().GetNetworkList().empty());
    VSgbViewNetwork network(*db().GetNetworkList().front(), *document, 30);
    list->ShowObject(network);
    ASSERT_EQ(rows->RowCount(), 3);
    // Columns are looked up by title because their positions depend on the attributes of the
    // database. A missing title gives -1, which the checks below reject as well.
    const auto columnOf = [this](const std::string& title) {
        const auto at = std::find(rows->columns.begin(), rows->columns.end(), title);
        return at == rows->columns.end() ? -1 : static_cast<int>(at - rows->columns.begin());
    };
    const int modules = columnOf("NodeLayerModules");
    const int level = columnOf("NodeLevel");
    ASSERT_GE(modules, 4);
    ASSERT_GE(level, 4);
    std::map<std::string, std::pair<std::string, std::string>> seen;
    for (int row = 0; row < rows->RowCount(); ++row) {
        const std::string name = list->GetCellText(row, 0);
        SCOPED_TRACE(name);
        for (int column = 0; column < rows->ColumnCount(); ++column) {
            SCOPED_TRACE(column);
            // Drawing a cell asks its text, its edit rule and its owner.
            EXPECT_NO_THROW((void)list->GetCellText(row, column));
            EXPECT_NO_THROW((void)list->GetCellStyle(row, column, false, false));
            EXPECT_NO_THROW((void)list->GetCellStyle(row, column, true, true));
        }
        VSgbViewDataRoot& view = *rows->GetViewData(row);
        // The view's methods take column ids, not display positions, so the position found by
        // title is translated first.
        const auto id = static_cast<unsigned>(list->ColumnIdOf(modules));
        EXPECT_TRUE(view.CanEditColumn(id)) << "the node's attribute is edited through the row";
        EXPECT_EQ(view.GetColumnOwner(id), ColumnOwnerMember);
        // Collecting the values by node name makes the comparison independent of the row order. A
        // name that appeared twice would leave the map short of the three expected entries.
        seen[name] = { list->GetCellText(row, modules), list->GetCellText(row, level) };
    }
    const std::map<std::string, std::pair<std::string, std::string>> expected = {
        { "N1", { "first.dll", "0" } }, { "N2", { "", "7" } }, { "N3", { "third.dll", "0" } } };
    EXPECT_EQ(seen, expected);
}

} // namespace
} // namespace editor
