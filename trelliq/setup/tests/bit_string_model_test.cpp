// Text sensors: reading and writing item values, the simple and advanced modes, prioritizing,
// the rows of the list model with their edits, removal and moves, and the copy into a text table.
#include "trelliq/setup/bit_string_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document_helpers.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "setupvocab/vocabulary.h"
#include "vork/gui/help.h"
#include "vork/value/bit_string_table.h"

namespace {

using setuptest::Document;

// One item to store under the sensor. fill() writes value in the 32-bit form and so keeps its low
// 32 bits, while the prioritizing test hands all 64 bits to BitStringItem::writeValue(). A
// priority of 0 stands for an item that has not been placed yet.
struct Entry
{
    std::uint64_t value;
    std::uint16_t priority;
    const char* text;
};

// Gives each test its own document with one TID_BIT_STRING node and no items under it. The
// constructor already writes through an undo scope, so tests compare steps() with a count taken
// beforehand instead of with fixed totals.
class TextSensor : public ::testing::Test
{
protected:
    TextSensor()
    {
        SetupUndoScope scope(setup(), vork::String("sensor"));
        sensor = setup().setupItem()->appendChild(TID_BIT_STRING);
    }

    // Inserting at -1 appends, so the items end up in the order of the list, and items() returns
    // them in that order. No mode is stored, which leaves the sensor's mode to be worked out from
    // its items until setMode() is called.
    void fill(std::initializer_list<Entry> entries)
    {
        SetupUndoScope scope(setup(), vork::String("fill"));
        for (const Entry& e : entries) {
            SetupItemPtr item = sensor->insertChild(TID_GROUP, -1);
            item->insertValueT<std::uint32_t>(VID_LONG_BITMASK, static_cast<std::uint32_t>(e.value));
            item->insertValueT<std::uint16_t>(VID_PRIORITY, e.priority);
            item->insertUtf16(VID_VARSTR, vork::String(e.text));
        }
    }
    // Stores the mode directly on the node, past the model: 1 is simple, 0 is advanced. A stored
    // mode wins over the one the items' order suggests.
    void setMode(std::uint8_t mode)
    {
        SetupUndoScope scope(setup(), vork::String("mode"));
        sensor->insertValueT<std::uint8_t>(VID_KEY_ID, mode);
    }
    /// "value/priority/text" per item in store order.
    std::string items()
    {
        std::string out;
        for (const SetupItemPtr& item : textSensorItems(sensor.get())) {
            const BitStringItem row(item);
            if (!out.empty())
                out += " ";
            out += std::to_string(row.value()) + "/" + std::to_string(row.priority()) + "/" + row.text().utf8_string();
        }
        return out;
    }
    int steps() { return doc.history.commandCount(); }
    // Reads the undo text of the newest command. The row is the command count itself, not the
    // count less one: after three commands row 3 is read. An empty history gives an empty string
    // without asking for a row.
    std::string lastUndo()
    {
        const int n = doc.history.commandCount();
        return n == 0 ? std::string() : vork::toUtf8(doc.history.text(vork::ModelIndex(n, 0), 5));
    }
    SetupModel& setup() { return *doc.setup; }

    // Declared before sensor, so it is destroyed after it: the node pointer is released while the
    // document still exists.
    Document doc;
    SetupItemPtr sensor;
};

// Builds the selection that removeRows() and moveRows() take, with column 0 standing for the whole
// row. Rows may be given unsorted and may include the trailing new row.
vork::ModelSelection rowsOf(std::initializer_list<int> rows)
{
    vork::ModelSelection selection;
    for (int r : rows)
        selection.add(vork::ModelIndex(r, 0));
    return selection;
}

TEST_F(TextSensor, ValueReadsTheWidestNonZeroForm)
{
    // A -1 means that the form is not written at all, which keeps "absent" apart from "stored as
    // zero". The mask columns are signed for that marker, and 64 bits wide because 0x100000000
    // does not fit in 32. Example: with 3, 9 and 0 the zero 64-bit form is passed over and the
    // 32-bit 9 is read.
    const struct
    {
        const char* name;
        int bitmask;
        long long longMask;
        long long wide;
        std::uint64_t read;
    } cases[] = {
        { "16 bits only", 3, -1, -1, 3 },
        { "zero long form falls back", 3, 0, -1, 3 },
        { "long form first", 3, 9, -1, 9 },
        { "widest form first", 3, 9, 0x100000000LL, 0x100000000ULL },
        { "zero widest form falls back", 3, 9, 0, 9 },
        { "nothing", -1, -1, -1, 0 },
    };
    // The items pile up under the one sensor, which does no harm because a case reads back just
    // the item it inserted. The read happens while the undo scope is still open, so written values
    // must be visible before the step closes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetupUndoScope scope(setup(), vork::String("case"));
        SetupItemPtr item = sensor->insertChild(TID_GROUP, -1);
        if (c.bitmask >= 0)
            item->insertValueT<std::uint16_t>(VID_BITMASK, static_cast<std::uint16_t>(c.bitmask));
        if (c.longMask >= 0)
            item->insertValueT<std::uint32_t>(VID_LONG_BITMASK, static_cast<std::uint32_t>(c.longMask));
        if (c.wide >= 0)
            item->insertValueT<std::uint64_t>(VID_BITMASK_64, static_cast<std::uint64_t>(c.wide));
        EXPECT_EQ(BitStringItem(item).value(), c.read);
    }
}

TEST_F(TextSensor, WritingAValueDropsTheOtherForms)
{
    // Declared outside the block so that the item outlives the scope. The scope has to close
    // before setValue() runs, or lastUndo() could not see the step of setValue() by itself.
    SetupItemPtr item;
    {
        SetupUndoScope scope(setup(), vork::String("old"));
        item = sensor->insertChild(TID_GROUP, -1);
        item->insertValueT<std::uint16_t>(VID_BITMASK, 3);
        // A stored zero beside the 16-bit 3: reading falls back to 3, and the write of 7 has to
        // replace this zero and remove the 16-bit form.
        item->insertValueT<std::uint32_t>(VID_LONG_BITMASK, 0);
    }
    setMode(0);
    BitStringItem row(item);
    EXPECT_EQ(row.value(), 3u);
    row.setValue(7);
    EXPECT_FALSE(item->hasValue(VID_BITMASK));
    EXPECT_EQ(row.value(), 7u);
    EXPECT_EQ(lastUndo(), "Set Text Sensor Item Value");
    // A 64-bit value would hide what is written, so it goes too; only the low 32 bits are kept.
    {
        SetupUndoScope scope(setup(), vork::String("wide"));
        // If this form stayed, value() would go on giving 0x500000000 after the next write. That
        // write passes 0x100000009, whose low 32 bits are 9.
        item->insertValueT<std::uint64_t>(VID_BITMASK_64, 0x500000000ULL);
    }
    row.setValue(0x100000009ULL);
    EXPECT_FALSE(item->hasValue(VID_BITMASK_64));
    EXPECT_EQ(row.value(), 9u);
    // Priorities are kept in 16 bits, so 0x10005 is stored as 5.
    row.setPriority(0x10005);
    EXPECT_EQ(row.priority(), 5u);
    EXPECT_EQ(lastUndo(), "Set Text Sensor Item Priority");
}

TEST_F(TextSensor, ModeAndPrioritizing)
{
    // Priorities are handed out by descending value while the items keep their store order: for 8,
    // 2, 4 the value 8 gets 1, 4 gets 2 and 2 gets 3. Without a stored mode, a sensor counts as
    // simple when its values descend in priority order, so masks 1, 2, 4 with priorities 3, 2, 1
    // qualify. With equal priorities the store order counts: 8 before 2 is simple, 1 before 3 is
    // not.
    const struct
    {
        const char* name;
        std::vector<Entry> entries;
        int storedMode; // -1: none
        bool simple;
        bool needs;
        const char* prioritized;
    } cases[] = {
        { "no items", {}, -1, true, false, "" },
        { "descending values", { { 4, 1, "a" }, { 2, 2, "b" }, { 1, 3, "c" } }, -1, true, false, "4/1/a 2/2/b 1/3/c" },
        { "masks 1 2 4 by priorities 3 2 1", { { 1, 3, "a" }, { 2, 2, "b" }, { 4, 1, "c" } }, -1, true, false,
            "1/3/a 2/2/b 4/1/c" },
        { "values 8 2 4", { { 8, 1, "a" }, { 2, 2, "b" }, { 4, 3, "c" } }, -1, false, true, "8/1/a 2/3/b 4/2/c" },
        { "equal priorities", { { 8, 1, "a" }, { 2, 1, "b" } }, -1, true, true, "8/1/a 2/2/b" },
        { "unplaced items", { { 1, 0, "a" }, { 3, 0, "b" } }, -1, false, true, "1/2/a 3/1/b" },
        { "stored simple wins", { { 1, 1, "a" }, { 2, 2, "b" } }, 1, true, true, "1/2/a 2/1/b" },
        { "stored advanced wins", { { 4, 1, "a" }, { 2, 2, "b" } }, 0, false, false, "4/1/a 2/2/b" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // A new node replaces the old one so that neither items nor a stored mode carry over
            // from the previous case. The member has to be reassigned, because the helpers work on
            // it.
            SetupUndoScope scope(setup(), vork::String("fresh"));
            sensor->remove();
            sensor = setup().setupItem()->appendChild(TID_BIT_STRING);
        }
        {
            SetupUndoScope scope(setup(), vork::String("fill"));
            for (const Entry& e : c.entries) {
                SetupItemPtr item = sensor->insertChild(TID_GROUP, -1);
                BitStringItem::writeValue(*item, e.value);
                item->insertValueT<std::uint16_t>(VID_PRIORITY, e.priority);
                item->insertUtf16(VID_VARSTR, vork::String(e.text));
            }
        }
        if (c.storedMode >= 0)
            setMode(static_cast<std::uint8_t>(c.storedMode));
        EXPECT_EQ(isSimpleTextSensor(sensor.get()), c.simple);
        EXPECT_EQ(needsPrioritizing(sensor.get()), c.needs);
        // Taken after the case's own writes, so the difference is what prioritizeTextSensor()
        // added: one step when there was something to change, none otherwise.
        const int before = steps();
        prioritizeTextSensor(sensor.get());
        EXPECT_EQ(items(), c.prioritized);
        EXPECT_EQ(steps(), before + (c.needs ? 1 : 0));
        // Without a change the newest step is still one that prepared the case, so its text says
        // nothing about prioritizing.
        if (c.needs) {
            EXPECT_EQ(lastUndo(), "Prioritize Text Sensor");
        }
    }
}

// The row after the entries stands for the sensor itself: it reads as an empty entry even when the
// sensor carries values of the entries' kinds.
TEST_F(TextSensor, TheNewRowReadsEmptyWhateverTheSensorHolds)
{
    fill({ { 4, 1, "four" } });
    {
        SetupUndoScope scope(setup(), vork::String("own values"));
        // Row 1 would show these as 9, 3 and "own" if the new row read the node it stands on.
        sensor->insertValueT<std::uint32_t>(VID_LONG_BITMASK, 9);
        sensor->insertValueT<std::uint16_t>(VID_PRIORITY, 3);
        sensor->insertUtf16(VID_VARSTR, vork::String("own"));
    }
    BitStringModel model;
    model.traits().addAdvancedColumns();
    model.setItem(sensor);
    // One stored entry plus the trailing new row.
    ASSERT_EQ(model.rowCount(), 2);
    const BitStringItem entry = model.rowItem(0);
    EXPECT_EQ(entry.value(), 4u);
    EXPECT_EQ(entry.priority(), 1);
    const BitStringItem next = model.rowItem(1);
    ASSERT_TRUE(next.isPlaceholder());
    EXPECT_EQ(next.value(), 0u);
    EXPECT_EQ(next.priority(), 0);
    EXPECT_EQ(next.text(), vork::String());
}

TEST_F(TextSensor, EmptySensorShowsOneEmptyRowAndTypingAValueAppends)
{
    BitStringModel model;
    model.traits().addSimpleColumns();
    model.setItem(sensor);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_FALSE(model.isAdvanced());
    EXPECT_TRUE(model.rowItem(0).isPlaceholder());
    // The new row's cells are blank, not "0", although its value reads as 0. Once a row is a
    // stored entry its zeros are shown, as the priority check at the end of this test
    // demonstrates.
    for (int c = 0; c < model.columnCount(); ++c)
        EXPECT_EQ(model.text(model.index(0, c), vork::RoleDisplay), vork::String());
    EXPECT_EQ(model.columnTitle(0), vork::String(L"Value"));
    EXPECT_EQ(model.columnTitle(1), vork::String(L"Text"));
    EXPECT_NE(model.headerData(model.index(0, 0), vork::RoleAltText).toString(), vork::String(L"BitStringModel/Value"))
        << "the tip is the column's help text, never its id";
    // The new row is editable; rows beyond it have no flags.
    EXPECT_EQ(model.flags(model.index(0, 0)), 7u);
    // A column of -1 gets the same flags as a cell of that row; the row number decides whether
    // there are any flags.
    EXPECT_EQ(model.flags(vork::ModelIndex(0, -1)), 7u);
    EXPECT_EQ(model.flags(vork::ModelIndex(1, 0)), 0u);
    EXPECT_EQ(model.flags(vork::ModelIndex(-1, 0)), 0u);

    // Typing into the new row creates the item, sets its value and gives it priority 1, all as one
    // undo step that carries the text of the value edit. The model then has a second row, the next
    // new one, without a call to flushNodeEvents().
    const int before = steps();
    ASSERT_TRUE(model.setData(model.index(0, 0), vork::RoleSourceValue, vork::Variant(std::uint64_t(5))));
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(lastUndo(), "Set Text Sensor Item Value");
    EXPECT_EQ(items(), "5/1/");
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.text(model.index(0, 0), vork::RoleDisplay), vork::String(L"5"));

    // A text typed into the new row of the advanced columns keeps priority 0.
    setMode(0);
    BitStringModel advanced;
    advanced.traits().addAdvancedColumns();
    advanced.setItem(sensor);
    ASSERT_EQ(advanced.columnCount(), 3);
    // Row 0 is the stored 5, so row 1 is the new row, and column 2 is the text. The edit appends
    // an item with value 0 and priority 0, which makes three rows with the next new one.
    ASSERT_TRUE(advanced.setData(advanced.index(1, 2), vork::RoleSourceValue, vork::Variant(vork::String(L"high"))));
    EXPECT_EQ(lastUndo(), "Set Text Sensor Item Text");
    EXPECT_EQ(items(), "5/1/ 0/0/high");
    EXPECT_EQ(advanced.text(advanced.index(1, 1), vork::RoleDisplay), vork::String(L"0"));
    EXPECT_EQ(advanced.rowCount(), 3);
}

TEST_F(TextSensor, SwitchingModesWritesOnlyAChange)
{
    fill({ { 4, 1, "a" } });
    BitStringModel model;
    model.setItem(sensor);
    const int before = steps();
    model.setAdvanced(false); // simple by its order already, but not stored
    // The default of 9 is neither mode, so a value that was never written would be told apart from
    // a stored 0 or 1.
    EXPECT_EQ(sensor->getValueT<std::uint8_t>(VID_KEY_ID, 9), 1);
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(lastUndo(), "Change advanced channel text mode");
    // The same mode again adds no step, because it is stored by now. The first call did add one,
    // although the sensor already counted as simple.
    model.setAdvanced(false);
    EXPECT_EQ(steps(), before + 1);
    model.setAdvanced(true);
    EXPECT_EQ(sensor->getValueT<std::uint8_t>(VID_KEY_ID, 9), 0);
    EXPECT_TRUE(model.isAdvanced());
    EXPECT_EQ(steps(), before + 2);
}

TEST_F(TextSensor, RemovingAndMovingRows)
{
    fill({ { 1, 1, "a" }, { 2, 2, "b" }, { 3, 3, "c" } });
    setMode(0);
    BitStringModel model;
    model.setItem(sensor);
    const int before = steps();
    // The cases run in turn on the same sensor, so one case starts from the order the previous one
    // left; reordering them changes the expected results. "Two down" turns 1 2 3 into 3 1 2. The
    // last case then lifts row 2 over row 1, giving 3 2 1, and ignores the trailing row 3.
    // Priorities travel with their items. When the first selected row cannot move up, the rows
    // selected with it stay too.
    const struct
    {
        const char* name;
        std::vector<int> rows;
        int direction;
        bool moved;
        const char* after;
    } moves[] = {
        { "first row up", { 0, 1 }, -1, false, "1/1/a 2/2/b 3/3/c" },
        { "last item down", { 2 }, 1, false, "1/1/a 2/2/b 3/3/c" },
        { "only the trailing row", { 3 }, 1, false, "1/1/a 2/2/b 3/3/c" },
        { "nothing", {}, 1, false, "1/1/a 2/2/b 3/3/c" },
        { "two down", { 0, 1 }, 1, true, "3/3/c 1/1/a 2/2/b" },
        { "one up with the trailing row", { 2, 3 }, -1, true, "3/3/c 2/2/b 1/1/a" },
    };
    // Running total of the undo steps: a successful move adds exactly one, a refused move none.
    int expected = before;
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        vork::ModelSelection selection;
        for (int r : m.rows)
            selection.add(vork::ModelIndex(r, 0));
        EXPECT_EQ(model.moveRows(selection, m.direction), m.moved);
        expected += m.moved ? 1 : 0;
        EXPECT_EQ(steps(), expected);
        EXPECT_EQ(items(), m.after);
        if (m.moved) {
            EXPECT_EQ(lastUndo(), "Move text sensor items");
        }
    }
    // The trailing row is no stored item, so selecting it alone removes nothing and adds no step.
    EXPECT_FALSE(model.removeRows(rowsOf({ 3 })));
    EXPECT_EQ(steps(), expected);
    // Rows out of order, with the trailing row among them. From 3 2 1 the outer two items must go
    // and the middle one stay, so the removal of one row may not shift which item another row
    // number means.
    EXPECT_TRUE(model.removeRows(rowsOf({ 2, 0, 3 })));
    EXPECT_EQ(lastUndo(), "Erase text sensor items");
    EXPECT_EQ(items(), "2/2/b");
    EXPECT_EQ(model.rowCount(), 2);
}

TEST_F(TextSensor, TheModelFollowsTheSensorAndUndo)
{
    fill({ { 1, 1, "a" } });
    BitStringModel model;
    model.traits().addSimpleColumns();
    model.setItem(sensor);
    int resets = 0;
    // Connected after setItem(), so the counter covers just the changes made from here on.
    model.dataChanged.connect(&model, [&resets](const vork::ModelSelection&, const vork::Model*) { ++resets; });
    model.appendItem();
    EXPECT_EQ(lastUndo(), "Append to Text Sensor");
    // The node events are flushed before the rows are counted, here and again after the undo. Two
    // entries and the new row make three; the undo brings that back to two.
    setup().flushNodeEvents();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_GT(resets, 0);
    doc.history.undo();
    setup().flushNodeEvents();
    EXPECT_EQ(model.rowCount(), 2);
    // Without a sensor the model still has its one empty row, now with no item behind it. Removing
    // or moving that row must be refused instead of reaching for a node.
    model.setItem(nullptr);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_TRUE(model.rowItem(0).item() == nullptr);
    EXPECT_FALSE(model.removeRows(rowsOf({ 0 })));
    EXPECT_FALSE(model.moveRows(rowsOf({ 0 }), 1));
    EXPECT_FALSE(model.moveRows(rowsOf({ 0 }), -1));
}

TEST_F(TextSensor, CopyIntoATextTable)
{
    // In priority order the values are 4, 2, 1, so the sensor counts as simple although no mode is
    // stored. The table's items keep the store order with the priority as their code, while its
    // sorted list starts with 4, the entry of priority 1.
    fill({ { 1, 3, "one" }, { 2, 2, "two" }, { 4, 1, "four" } });
    vork::BitStringTable table;
    fillBitStringTable(sensor.get(), table);
    ASSERT_EQ(table.items.size(), 3u);
    EXPECT_EQ(table.items[0].text.utf8_string(), "one");
    EXPECT_EQ(table.items[0].code, 3);
    ASSERT_EQ(table.sorted.size(), 3u);
    EXPECT_EQ(table.sorted[0].value, 4u);
    EXPECT_TRUE(table.exact);
    // Storing advanced mode alone, with the same items, turns the exact flag off. The table is
    // used again on purpose: a new fill replaces the old contents, and a null sensor leaves the
    // table empty.
    setMode(0);
    fillBitStringTable(sensor.get(), table);
    EXPECT_FALSE(table.exact);
    fillBitStringTable(nullptr, table);
    EXPECT_TRUE(table.items.empty());
}

// Each column names its field; a column past the last has the number -1.
// The Value column shows a 32-bit value with its top bit set as the negative number it stands for
// (a signal's -128 was shown as 4294967168) and reads a typed value with or without its sign; the
// Mask column keeps the bits' unsigned number.
TEST(TextSensorColumns, AValueIsShownAndReadWithItsSign)
{
    // The sign applies to values that fit in 32 bits: 0xFFFFFF80 is 4294967296 - 128 and shows as
    // -128. From 0x100000000 on the number is shown unsigned.
    const struct
    {
        std::uint64_t stored;
        const char* shown;
    } shown[] = {
        { 0, "0" }, { 5, "5" }, { 0x7FFFFFFF, "2147483647" }, { 0x80000000, "-2147483648" }, { 0xFFFFFF80, "-128" },
        { 0xFFFFFFFF, "-1" }, { 0x100000000ULL, "4294967296" },
    };
    for (const auto& c : shown) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(vork::toUtf8(valueColumnText(c.stored)), c.shown);
    }
    // Accepted numbers run from -2147483648 to 4294967295, so -128 and 4294967168 both store
    // 0xFFFFFF80. Blanks around the number are allowed; an empty text, a lone sign, trailing
    // letters and fractions are refused.
    const struct
    {
        const char* typed;
        bool read;
        std::uint64_t stored;
    } typed[] = {
        { "-128", true, 0xFFFFFF80 }, { "4294967168", true, 0xFFFFFF80 }, { "-1", true, 0xFFFFFFFF }, { "0", true, 0 },
        { " 12 ", true, 12 }, { "-2147483648", true, 0x80000000 }, { "4294967295", true, 0xFFFFFFFF },
        { "-2147483649", false, 7 }, { "4294967296", false, 7 }, { "", false, 7 }, { "-", false, 7 }, { "1x", false, 7 },
        { "abc", false, 7 }, { "1.5", false, 7 },
    };
    for (const auto& c : typed) {
        SCOPED_TRACE(c.typed);
        // A refused text must leave the caller's value alone, which is why the failing cases
        // expect this 7 back.
        std::uint64_t value = 7;
        EXPECT_EQ(readValueColumnText(vork::String(c.typed), value), c.read);
        EXPECT_EQ(value, c.stored);
    }
}

TEST_F(TextSensor, TheValueColumnShowsANegativeEntryWithItsSignAndTheMaskColumnItsBits)
{
    {
        SetupUndoScope scope(setup(), vork::String("negative"));
        SetupItemPtr item = sensor->insertChild(TID_GROUP, -1);
        item->insertValueT<std::uint32_t>(VID_LONG_BITMASK, 0xFFFFFF80u);
        item->insertValueT<std::uint16_t>(VID_PRIORITY, 1);
    }
    // Both models show the same item of the same sensor, so the difference comes from the column
    // set alone: column 0 is Value in the simple set and Mask in the advanced one.
    BitStringModel simple;
    simple.traits().addSimpleColumns();
    simple.setItem(sensor);
    BitStringModel advanced;
    advanced.traits().addAdvancedColumns();
    advanced.setItem(sensor);
    EXPECT_EQ(vork::toUtf8(simple.text(simple.index(0, 0), vork::RoleDisplay)), "-128");
    EXPECT_EQ(vork::toUtf8(advanced.text(advanced.index(0, 0), vork::RoleDisplay)), "4294967168");
}

TEST(TextSensorColumns, FieldNumbersOfTheColumns)
{
    using T = BitStringModelTraits;
    // Both lists are longer than their column sets, so the loop also asks for columns past the
    // last one. The numbers come from the traits, and no sensor has to be set.
    const struct
    {
        bool advanced;
        std::vector<std::int32_t> numbers;
    } cases[] = {
        { false, { T::ValueField, T::TextField, -1, -1 } },
        { true, { T::MaskField, T::PriorityField, T::TextField, -1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.advanced ? "advanced" : "simple");
        BitStringModel model;
        if (c.advanced)
            model.traits().addAdvancedColumns();
        else
            model.traits().addSimpleColumns();
        for (int column = 0; column < static_cast<int>(c.numbers.size()); ++column) {
            SCOPED_TRACE(column);
            EXPECT_EQ(model.traits().fieldNumberOf(column), c.numbers[static_cast<std::size_t>(column)]);
        }
    }
}

// The text column is sized for nineteen characters, every number column for nine.
TEST(TextSensorColumns, TheTextColumnIsSizedWiderThanTheNumbers)
{
    using T = BitStringModelTraits;
    // The width sample is a run of the letter A, as long as the number of characters the column
    // should hold. The field number -1 gets the nine of the number columns.
    const struct
    {
        std::int32_t field;
        std::size_t characters;
    } cases[] = { { T::TextField, 19 }, { T::ValueField, 9 }, { T::MaskField, 9 }, { T::PriorityField, 9 }, { -1, 9 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(std::wstring(T::widthSampleOf(c.field)), std::wstring(c.characters, L'A'));
    }
}

TEST(TextSensorColumns, HeaderTipsComeFromTheColumnsHelp)
{
    // The registry is shared and not owned by the test, so the four entries it relies on are set
    // first, whatever they held before. The priority tip is emptied to show that a column without
    // help text gives an empty tip, not its id.
    auto& help = vork::gui::wx::helpRegistry();
    for (const char* id : { "BitStringModel/Text", "BitStringModel/Value", "BitStringModel/Mask" })
        help.entryFor(id).tip = vork::String((std::string(id) + " tip").c_str());
    help.entryFor("BitStringModel/Priority").tip = vork::String();
    const struct
    {
        bool advanced;
        std::vector<const char*> tips; // "" for no tip
    } cases[] = {
        { false, { "BitStringModel/Value tip", "BitStringModel/Text tip" } },
        { true, { "BitStringModel/Mask tip", "", "BitStringModel/Text tip" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.advanced ? "advanced" : "simple");
        BitStringModel model;
        if (c.advanced)
            model.traits().addAdvancedColumns();
        else
            model.traits().addSimpleColumns();
        ASSERT_EQ(model.columnCount(), static_cast<int>(c.tips.size()));
        for (int column = 0; column < model.columnCount(); ++column) {
            SCOPED_TRACE(column);
            const vork::Variant tip = model.headerData(vork::ModelIndex(0, column), vork::RoleAltText);
            if (*c.tips[column] == '\0')
                EXPECT_TRUE(tip.toString().empty()) << vork::toUtf8(tip.toString());
            else
                EXPECT_EQ(vork::toUtf8(tip.toString()), c.tips[column]);
            // Asking for the tip must not cost the header its other answers: the field number is
            // still delivered for the same column, including the one without a tip.
            EXPECT_NE(model.headerData(vork::ModelIndex(0, column), vork::RoleFieldNumber).type(),
                vork::Variant::Type::Null)
                << "the field number as before";
        }
    }
}

} // namespace
