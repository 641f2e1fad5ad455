// List-model templates and the standard item model: signals of appends and removals, the add row,
// selection edits, moves, item values by column, find and the sort policy.
#include "vork/model/standard_item_model.h"

#include "test_models.h"
#include "vork/model/model_proxy.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vork;
using modeltest::ListModel;
using modeltest::Row;
using modeltest::SignalRecorder;
using Lines = std::vector<std::string>;

namespace {

// Builds n rows whose one-letter names run from "a" and whose key equals the row number, so
// makeList(3) holds a/0, b/1 and c/2. A joined name string then shows which original row stands
// where.
RefCountedGuardedPtr<ListModel> makeList(int n)
{
    RefCountedGuardedPtr<ListModel> m(new ListModel);
    std::vector<Row> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({ String(std::string(1, char('a' + i)).c_str()), i });
    // Filling happens before a test attaches its SignalRecorder, so the recorded lines hold just
    // what the test itself causes.
    m->fill(rows);
    return m;
}

// Joins without a separator; since makeList gives one-letter names, "abnew" can be read back as
// the rows a, b and new.
std::string joined(const std::vector<std::string>& v)
{
    std::string out;
    for (const auto& s : v)
        out += s;
    return out;
}

} // namespace

TEST(ListModel, CellsThroughTraits)
{
    auto m = makeList(3);
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->columnCount(), 2);
    EXPECT_EQ(m->columnTitle(1), String("Key"));
    EXPECT_EQ(m->columnTitle(2), String());
    EXPECT_EQ(m->text(m->index(1, 0), RoleDisplay), String("b"));
    EXPECT_EQ(m->text(m->index(1, 1), RoleDisplay), String("1")); // role 13 as text
    EXPECT_EQ(m->text(m->index(1, 0), RoleAltText), String("b"));
    // Row 2 has key 2 but the answer is 1, so the field number follows the column and not the
    // row's value.
    EXPECT_EQ(m->data(m->index(2, 1), RoleFieldNumber).toInt(), 1);
    // Row 5 lies past the three rows: the cell answers with a Null value, while the header lookup
    // two lines on gives Invalid. The two empty types must not be mixed up.
    EXPECT_EQ(m->data(m->index(5, 0), RoleDisplay).type(), Variant::Type::Null);
    EXPECT_EQ(m->itemData(m->index(2, 0), RoleSortKey).toInt(), 2);
    EXPECT_EQ(m->headerData(m->index(0, 0), RoleDisplay).type(), Variant::Type::Invalid);
    EXPECT_EQ(m->rowTitle(0), String());
}

TEST(ListModel, SetDataAnnouncesTheCell)
{
    auto m = makeList(2);
    SignalRecorder rec(*m);
    EXPECT_TRUE(m->setData(m->index(1, 0), RoleDisplay, Variant("z")));
    // The key column refuses the value, and the recorder shows that a refused write sends no
    // signal: the only line is the one for cell (1,0).
    EXPECT_FALSE(m->setData(m->index(1, 1), RoleDisplay, Variant("z"))); // no setter
    EXPECT_EQ(rec.take(), (Lines { "changed(1,0)" }));
    EXPECT_EQ(joined(m->names()), "az");
}

// The row just past the end works as an add row, but only once an element factory is set. With two
// rows that is row 2; row 3 is refused even with the factory.
TEST(ListModel, AddRowAppendsThenWrites)
{
    auto m = makeList(2);
    SignalRecorder rec(*m);
    EXPECT_FALSE(m->setData(m->index(2, 0), RoleDisplay, Variant("new")));
    EXPECT_TRUE(rec.take().empty());
    // The key 99 marks a row made by the factory. The write replaces the empty name only, so
    // finding 99 in row 2 afterwards proves that the factory's element was appended and then
    // edited.
    m->setElementFactory([] { return Row { "", 99 }; });
    EXPECT_FALSE(m->setData(m->index(3, 0), RoleDisplay, Variant("far")));
    EXPECT_TRUE(m->setData(m->index(2, 0), RoleDisplay, Variant("new")));
    // The order matters to listeners: the row is announced before the cell in it, so whoever
    // handles changed(2,0) already knows of row 2.
    EXPECT_EQ(rec.take(), (Lines { "rowsInserted(root,2,2)", "changed(all)", "changed(2,0)" }));
    EXPECT_EQ(joined(m->names()), "abnew");
    EXPECT_EQ(m->at(2).key, 99);
}

// removeAt announces just the removed row, while removeRow follows it with changed(all). Row
// numbers out of range leave no line. After two removals one row is left, so the first clear
// reports rows 0 to 0; the second finds nothing to remove and still sends changed(all).
TEST(ListModel, ClearAndRemoveSignals)
{
    auto m = makeList(3);
    SignalRecorder rec(*m);
    m->removeAt(1);
    m->removeAt(7);
    EXPECT_TRUE(m->removeRow(0));
    EXPECT_FALSE(m->removeRow(4));
    m->clear();
    m->clear();
    EXPECT_EQ(rec.take(),
        (Lines { "rowsRemoved(root,1,1)", "rowsRemoved(root,0,0)", "changed(all)", "rowsRemoved(root,0,0)",
            "changed(all)", "changed(all)" }));
}

// Rows go from the highest number down, whatever the order of selection. Taking row 1 first would
// shift d from row 3 to row 2, and removing row 3 next would then take e instead.
TEST(ListModel, RemoveSelectionFromTheBottomUp)
{
    auto m = makeList(7);
    SignalRecorder rec(*m);
    ModelSelection s;
    for (int r : { 5, 1, 3 })
        s.add(ModelIndex(r, 0));
    // An entry for a whole column and one past the last row name no row to remove. They are passed
    // over and do not make the call fail.
    s.add(ModelIndex(-1, 1));
    s.add(ModelIndex(40, 0));
    EXPECT_TRUE(m->removeSelection(s));
    EXPECT_EQ(rec.take(),
        (Lines {
            "rowsRemoved(root,5,5)", "rowsRemoved(root,3,3)", "rowsRemoved(root,1,1)", "changed(all)" }));
    EXPECT_EQ(joined(m->names()), "aceg");
    // An empty selection counts as success and leaves the list as it is; the next call then takes
    // a, which turns aceg into ceg.
    EXPECT_TRUE(m->removeSelection(ModelSelection()));
    EXPECT_TRUE(m->removeSelection(ModelSelection(ModelIndex(0, 0))));
    EXPECT_EQ(joined(m->names()), "ceg");
}

// The selected rows move together or not at all. Moving rows 1 and 3 up lets b pass a and d pass
// c, which gives badce; with rows 0 and 3, row 0 is already at the top, so d stays put too.
TEST(ListModel, MoveSelectionOnePlace)
{
    struct Case
    {
        const char* name;
        std::vector<int> rows;
        int direction;
        bool ok;
        const char* result;
    };
    const Case cases[] = {
        { "down", { 1, 2 }, 1, true, "adbce" },
        { "up", { 1, 3 }, -1, true, "badce" },
        { "down at the end", { 2, 4 }, 0, false, "abcde" },
        { "up at the top", { 0, 3 }, -1, false, "abcde" },
        { "past the end", { 9 }, -1, false, "abcde" },
        { "empty", {}, 1, false, "abcde" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = makeList(5);
        SignalRecorder rec(*m);
        ModelSelection s;
        for (int r : c.rows)
            s.add(ModelIndex(r, 0));
        EXPECT_EQ(m->moveSelection(s, c.direction), c.ok);
        EXPECT_EQ(joined(m->names()), c.result);
        // A successful move sends a single changed(all) however many rows moved, and a refused one
        // sends nothing.
        EXPECT_EQ(rec.take(), c.ok ? Lines { "changed(all)" } : Lines {});
    }
}

// The target is a position counted before the rows are taken out, and the answer is the first row
// of the moved block afterwards: the target less the selected rows above it. For rows 0 and 5 to
// target 8 that is 8 - 2 = 6, and a and f land behind h. For rows 2 and 6 to target 4 only row 2
// lies above, so the answer is 3.
TEST(ListModel, MoveRowsToTarget)
{
    struct Case
    {
        const char* name;
        std::vector<int> rows;
        int target;
        int answer;
        const char* result;
    };
    const Case cases[] = {
        { "up", { 7, 8 }, 2, 2, "abhicdefgj" },
        { "down", { 1, 2 }, 6, 4, "adefbcghij" },
        { "scattered down", { 0, 5 }, 8, 6, "bcdeghafij" },
        { "around the target", { 2, 6 }, 4, 3, "abdcgefhij" },
        { "to the end", { 0 }, 10, 9, "bcdefghija" },
        { "empty", {}, 3, -1, "abcdefghij" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = makeList(10);
        ModelSelection s;
        for (int r : c.rows)
            s.add(ModelIndex(r, 0));
        EXPECT_EQ(m->moveRowsTo(s, c.target), c.answer);
        EXPECT_EQ(joined(m->names()), c.result);
    }
}

TEST(StandardItemModel, ValuesByRowAndColumn)
{
    RefCountedGuardedPtr<StandardItemModel> m(new StandardItemModel);
    EXPECT_EQ(m->columnCount(), 1);
    m->setColumnTitles({ "One", "Two" });
    RCPtr<StandardModelItem> plain(new StandardModelItem(String("plain")));
    // This item gets its flags from the constructor and its cell values from column records: w0 is
    // added first and serves column 0, w1 serves column 1.
    RCPtr<StandardModelItem> wide(new StandardModelItem(ItemSelectable));
    wide->addColumnItem(RCPtr<StandardModelItem>(new StandardModelItem(String("w0"))));
    RCPtr<StandardModelItem> second(new StandardModelItem(String("w1")));
    second->setColumnSpan(0);
    wide->addColumnItem(second);
    wide->setRowSpan(2);
    m->appendItem(plain);
    m->appendItem(wide);

    EXPECT_EQ(m->text(ModelIndex(0, 0), RoleDisplay), String("plain"));
    // An item without column records answers for column 0 only, so column 1 of the plain row is
    // Null although the model has two titled columns.
    EXPECT_EQ(m->data(ModelIndex(0, 1), RoleDisplay).type(), Variant::Type::Null);
    EXPECT_EQ(m->text(ModelIndex(1, 1), RoleDisplay), String("w1"));
    EXPECT_EQ(m->data(ModelIndex(1, 2), RoleDisplay).type(), Variant::Type::Null);
    // For row -1 data gives Invalid, but a row past the end gives Null, and itemData gives Null
    // for row -1 as well.
    EXPECT_EQ(m->data(ModelIndex(-1, 0), RoleDisplay).type(), Variant::Type::Invalid);
    EXPECT_EQ(m->data(ModelIndex(2, 0), RoleDisplay).type(), Variant::Type::Null);
    EXPECT_EQ(m->itemData(ModelIndex(-1, 0), RoleDisplay).type(), Variant::Type::Null);
    EXPECT_EQ(m->flags(ModelIndex(1, 0)), ItemSelectable);
    EXPECT_EQ(m->flags(ModelIndex(2, 0)), 0u);
    EXPECT_EQ(m->columnSpan(ModelIndex(1, 1)), 0);
    // A span of 0 is a real answer taken from the record of column 1; a column without a record
    // falls back to 1.
    EXPECT_EQ(m->columnSpan(ModelIndex(1, 5)), 1);
    EXPECT_EQ(m->rowSpan(ModelIndex(1, 0)), 2);
    EXPECT_EQ(m->columnTitle(1), String("Two"));
    EXPECT_EQ(m->columnTitle(2), String());

    SignalRecorder rec(*m);
    EXPECT_TRUE(m->setData(ModelIndex(1, 0), RoleAltText, Variant("tip")));
    // Writing does not create missing column records: column 3 of the wide row and column 1 of the
    // plain row are both refused, and neither shows up in the recorded signals.
    EXPECT_FALSE(m->setData(ModelIndex(1, 3), RoleAltText, Variant("tip")));
    EXPECT_FALSE(m->setData(ModelIndex(0, 1), RoleDisplay, Variant("x")));
    EXPECT_EQ(rec.take(), (Lines { "changed(1,0)" }));
    EXPECT_EQ(m->text(ModelIndex(1, 0), RoleAltText), String("tip"));
}

// Column titles: each column answers its own, a column outside the titles the empty text; no
// titles leave one untitled column.
TEST(StandardItemModel, ColumnTitlesByColumn)
{
    RefCountedGuardedPtr<StandardItemModel> m(new StandardItemModel);
    const struct
    {
        std::vector<String> titles;
        int count;
        std::vector<const char*> answers; // columns -1, 0, 1, ...
    } cases[] = {
        { {}, 1, { "", "", "" } },
        { { "A" }, 1, { "", "A", "" } },
        { { "A", "B", "C" }, 3, { "", "A", "B", "C", "" } },
        { {}, 1, { "", "", "" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.titles.size());
        // One model runs through the cases in turn, so the last one checks that empty titles
        // replace the three set before and bring the count back to 1.
        m->setColumnTitles(c.titles);
        EXPECT_EQ(m->columnCount(), c.count);
        // The answers start at column -1, hence the shift by one: answers[0] belongs to column -1,
        // and the last entry to the column just past the titles.
        for (int column = -1; column + 1 < static_cast<int>(c.answers.size()); ++column) {
            SCOPED_TRACE(column);
            EXPECT_EQ(m->columnTitle(column), String(c.answers[static_cast<std::size_t>(column + 1)]));
        }
    }
}

TEST(StandardItemModel, FindInColumnZero)
{
    RefCountedGuardedPtr<StandardItemModel> m(new StandardItemModel);
    for (const char* t : { "Apple", "apple", "Pear" })
        m->appendItem(RCPtr<StandardModelItem>(new StandardModelItem(String(t))));
    EXPECT_EQ(m->find("apple", RoleDisplay, true), ModelIndex(1, 0));
    // Ignoring case, both of the first two rows match and the upper one wins; the case-sensitive
    // search above had to skip row 0 to reach row 1.
    EXPECT_EQ(m->find("APPLE", RoleDisplay, false), ModelIndex(0, 0));
    EXPECT_TRUE(m->find("APPLE", RoleDisplay, true).isRoot());
}

// Each place in the map holds a source row. Ignoring case the order is alpha, Bravo, Charlie,
// delta, hence 2, 1, 3, 0; comparing plain character codes would put the capitals first and give
// 1, 3, 2, 0.
TEST(StandardItemModel, SortPolicyByTextIgnoringCase)
{
    RefCountedGuardedPtr<StandardItemModel> m(new StandardItemModel);
    for (const char* t : { "delta", "Bravo", "alpha", "Charlie" })
        m->appendItem(RCPtr<StandardModelItem>(new StandardModelItem(String(t))));
    ModelRowMap map { 0, 1, 2, 3 };
    m->sort(m.get(), map, 0, ModelSortMode::Ascending);
    EXPECT_EQ(map, (ModelRowMap { 2, 1, 3, 0 }));
    m->sort(m.get(), map, 0, ModelSortMode::Descending);
    EXPECT_EQ(map, (ModelRowMap { 0, 3, 1, 2 }));
    // Unsorted leaves the map as it was handed in, here still descending; it does not restore 0,
    // 1, 2, 3.
    m->sort(m.get(), map, 0, ModelSortMode::Unsorted);
    EXPECT_EQ(map, (ModelRowMap { 0, 3, 1, 2 }));
}

namespace {

/// Shows a list's rows with columns of its own: the name upper-cased, then the key doubled.
class ShoutTraits : public FieldTraits<Row>
{
public:
    ShoutTraits()
    {
        addField("Loud").displayText = [](const Row& r, const ModelIndex&) { return r.name.Upper(); };
        // The reference is needed: the getter and setter must be stored in the field the traits
        // keep, not in a copy of it.
        auto& twice = addField("Twice");
        twice.getters[RoleSourceValue] = [](const Row& r, const ModelIndex&) { return Variant(r.key * 2); };
        // Undoes the doubling of the getter. The division drops a remainder, so writing 7 stores 3
        // and reads back as 6.
        twice.setters[RoleSourceValue] = [](Row& r, const ModelIndex&, const Variant& v) {
            r.key = v.toInt() / 2;
            return true;
        };
    }
};

using ShoutProxy = ModelAddTraits<ModelProxyGet<ListModel>, ShoutTraits>;

} // namespace

TEST(ListProxy, OwnColumnsOverTheSourceElements)
{
    auto list = makeList(2);
    RefCountedGuardedPtr<ShoutProxy> proxy(new ShoutProxy);
    EXPECT_EQ(proxy->item(ModelIndex(0, 0)), nullptr);
    proxy->setSource(list.get());
    EXPECT_EQ(proxy->source(), list.get());
    EXPECT_EQ(proxy->columnCount(), 2);
    EXPECT_EQ(proxy->columnTitle(1), String("Twice"));
    EXPECT_EQ(proxy->text(ModelIndex(1, 0), RoleDisplay), String("B"));
    // "Twice" defines no display text, so the shown text comes from its source value: key 1
    // doubled.
    EXPECT_EQ(proxy->text(ModelIndex(1, 1), RoleDisplay), String("2"));
    SignalRecorder rec(*proxy);
    // The proxy keeps no rows of its own. The setter halves 10 and writes 5 straight into the
    // list's row, as the next line reads from the list.
    EXPECT_TRUE(proxy->setData(ModelIndex(1, 1), RoleSourceValue, Variant(10)));
    EXPECT_EQ(list->at(1).key, 5);
    EXPECT_EQ(rec.take(), (Lines { "changed(1,1)" }));
    list->removeAt(0);
    EXPECT_EQ(rec.take(), (Lines { "rowsRemoved(root,0,0)" }));
    // The proxy does not keep its source alive. Once the test lets go of the list, source() is
    // null, reads give empty text and writes are refused.
    list.reset();
    EXPECT_EQ(proxy->source(), nullptr);
    EXPECT_EQ(proxy->text(ModelIndex(0, 0), RoleDisplay), String());
    EXPECT_FALSE(proxy->setData(ModelIndex(0, 1), RoleSourceValue, Variant(4)));
}

TEST(ListProxy, AValueNoColumnTakesGoesToTheBaseModel)
{
    auto list = makeList(2);
    RefCountedGuardedPtr<ShoutProxy> proxy(new ShoutProxy);
    proxy->setSource(list.get());
    SignalRecorder rec(*proxy);
    // "Loud" has no setter: the proxy's own handling hands the value to the source's first column
    EXPECT_TRUE(proxy->setData(ModelIndex(1, 0), RoleDisplay, Variant("z")));
    EXPECT_EQ(list->at(1).name, String("z"));
    const Lines seen = rec.take();
    // Looks for the line anywhere in the record, so the test does not depend on how many signals
    // the detour through the source sends.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "changed(1,0)"), seen.end());
    // neither the traits nor the source take a role nobody sets
    EXPECT_FALSE(proxy->setData(ModelIndex(1, 0), RoleSortKey, Variant(3)));
    // "Twice" takes only RoleSourceValue, so a display value is refused and the key keeps the 1
    // that makeList gave it.
    EXPECT_FALSE(proxy->setData(ModelIndex(1, 1), RoleDisplay, Variant(3)));
    EXPECT_EQ(list->at(1).key, 1);
}

TEST(StandardItemModel, ColumnSpansOfColumnRecordsAndOutsideThem)
{
    StandardModelItem item;
    // The records answer for columns 0, 1 and 2 in the order they are added; a column outside
    // them, -1 included, gets 1 and not the item's own 7.
    for (int span : { 2, 0, 3 }) {
        RCPtr<StandardModelItem> column(new StandardModelItem(String("c")));
        column->setColumnSpan(span);
        item.addColumnItem(column);
    }
    item.setColumnSpan(7); // the item's own span counts only without column records
    const struct
    {
        int column;
        int span;
    } cases[] = { { 0, 2 }, { 1, 0 }, { 2, 3 }, { 3, 1 }, { 4, 1 }, { -1, 1 }, { 1000, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(item.columnSpanAt(c.column), c.span);
    }
    StandardModelItem bare;
    bare.setColumnSpan(7);
    EXPECT_EQ(bare.columnSpanAt(3), 7);
}
