// The function table editor: cell texts and sorting of its rows, copy and paste as tab-separated
// text (also through the clipboard), typing into the new row, insert and delete, and the table it
// hands back.
#include "trelliq/channels/function_table_editor.h"

#include <gtest/gtest.h>

#include <wx/clipbrd.h>
#include <wx/uiaction.h>

#include "editor_fixture.h"
#include "platform/ui/scripted_ui.h"
#include "testing/layout_table.h"
#include "vork/grid/generic_model_editor.h"
#include "vork/grid/grid_axis.h"
#include "vork/grid/model_grid.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/model/back_inserter_proxy.h"
#include "vork/model/sort_proxy.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_edit.h"

namespace {

using editortest::Fixture;

// The input keeps the number type it is given, while the output is stored as a double whatever the
// caller writes.
FunctionTable::Entry entry(vork::Number input, double output)
{
    return FunctionTable::Entry { input, vork::Number::fromDouble(output) };
}

vork::Number s32(int v)
{
    return vork::Number::fromSigned(v, vork::Number::S32);
}

// Reads the rows through the model's display texts, in the model's own order, as in "(1, 9) (2,
// 10)". An empty model gives an empty string.
std::string rowsOf(FunctionTableEntryModel& model)
{
    std::string out;
    for (int r = 0; r < model.size(); ++r) {
        if (!out.empty())
            out += " ";
        out += "(" + model.text(model.index(r, 0), vork::RoleDisplay).utf8_string() + ", "
            + model.text(model.index(r, 1), vork::RoleDisplay).utf8_string() + ")";
    }
    return out;
}

// Reads a table's points directly instead of through the panel's model, as in "0:7.5 10:0".
// Comparing it with rowsOf shows where the order of the table handed back differs from the order
// of the rows.
std::string pointsOf(const FunctionTable& table)
{
    std::string out;
    for (const FunctionTable::Entry& e : table.points())
        out += (out.empty() ? "" : " ") + e.input.toString().utf8_string() + ":" + e.output.toString().utf8_string();
    return out;
}

// Hosts the panel in the base fixture's frame, which exists by the time the panel member is
// initialised because bases are built first. The count of change reports lets a test tell one
// report from several, or from none.
struct PanelFixture : Fixture
{
    FunctionTableEditorPanel* panel = new FunctionTableEditorPanel(frame);
    int changes = 0;

    PanelFixture()
    {
        host(panel);
        panel->changed.connect(panel, [this] { ++changes; });
    }
    // Loading replaces the panel's whole table, and the fresh FunctionTable leaves the signed
    // setting at its default. It does not count as a change: the signed test below loads first and
    // still expects a count of 1 after its first switch.
    void load(std::initializer_list<FunctionTable::Entry> entries, bool interpolate = true)
    {
        FunctionTable table;
        table.points().assign(entries.begin(), entries.end());
        table.setInterpolate(interpolate);
        panel->setTable(table);
    }
};

TEST(FunctionTableEntryTraits, CellTextsAndHeaders)
{
    const struct
    {
        const char* name;
        vork::Number number;
        const char* text;
    } cases[] = {
        { "whole double", vork::Number::fromDouble(3.0), "3" },
        { "fraction", vork::Number::fromDouble(0.125), "0.125" },
        { "negative signed 32-bit", s32(-5), "-5" },
        { "unsigned 16-bit", vork::Number::fromUnsigned(65535, vork::Number::U16), "65535" },
        { "ten decimals at most", vork::Number::fromDouble(1.0 / 3.0), "0.3333333333" },
    };
    FunctionTableEntryModel model;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(functionTableNumberText(c.number).utf8_string(), c.text);
        // The same number goes into both columns, so one entry checks the input cell by its
        // display text and the output cell by its alternative text.
        model.assign({ FunctionTable::Entry { c.number, c.number } });
        EXPECT_EQ(model.text(model.index(0, 0), vork::RoleDisplay).utf8_string(), c.text);
        EXPECT_EQ(model.text(model.index(0, 1), vork::RoleAltText).utf8_string(), c.text);
    }
    EXPECT_EQ(model.columnTitle(0), vork::String(L"Input"));
    EXPECT_EQ(model.columnTitle(1), vork::String(L"Output"));
    EXPECT_EQ(model.headerData(model.index(0, 0), vork::RoleAltText).toString(), vork::String(L"FunctionTableModel/Input"));
    EXPECT_EQ(model.headerData(model.index(0, 1), vork::RoleAltText).toString(), vork::String(L"FunctionTableModel/Output"));
    // A column past the two real ones is answered like the output column.
    EXPECT_EQ(model.headerData(model.index(0, 7), vork::RoleAltText).toString(), vork::String(L"FunctionTableModel/Output"));
    // The last assign left one row, so row 4 does not exist and its text is empty.
    EXPECT_EQ(model.text(model.index(4, 0), vork::RoleDisplay), vork::String());
    // Entries change only through the panel.
    EXPECT_FALSE(model.setData(model.index(0, 0), vork::RoleSourceValue, vork::Variant(2.0)));
}

// Assigning announces the old rows as removed and the new ones as inserted, each range whole; rows
// are inserted where asked, or at an end.
TEST(FunctionTableEntryTraits, AssignAndInsertAnnounceTheirRows)
{
    FunctionTableEntryModel model;
    std::vector<std::string> heard;
    // The cast gives the null receiver a type, which connect needs to be called without an object
    // to tie the connection to.
    const auto* nobody = static_cast<const vork::GuardedObject*>(nullptr);
    model.rowsInserted.connect(nobody, [&](const vork::ModelIndex&, int first, int last) {
        heard.push_back("+" + std::to_string(first) + ".." + std::to_string(last));
    });
    model.rowsRemoved.connect(nobody, [&](const vork::ModelIndex&, int first, int last) {
        heard.push_back("-" + std::to_string(first) + ".." + std::to_string(last));
    });
    model.assign({ entry(s32(1), 9), entry(s32(2), 10), entry(s32(3), 2.5) });
    model.assign({ entry(s32(4), 1) });
    model.insert(9, entry(s32(5), 2));
    model.insert(-3, entry(s32(0), 3));
    model.assign({});
    // Filling an empty model announces no removal, and the final empty assign announces no
    // insertion. Position 9 in a model of one row is taken as its end and gives "+1..1"; position
    // -3 is taken as the front and gives "+0..0". The three rows then leave as "-0..2".
    EXPECT_EQ(heard, (std::vector<std::string> { "+0..2", "-0..2", "+0..0", "+1..1", "+0..0", "-0..2" }));
}

// Outputs are ordered by their text and not by value: "10" comes before "2.5" and "2.5" before
// "9", since the first characters decide. By value the order would be 2.5, 9, 10.
TEST(FunctionTableEntryTraits, SortedAsTextAndFoundByInput)
{
    FunctionTableEntryModel model;
    model.assign({ entry(s32(1), 9), entry(s32(2), 10), entry(s32(3), 2.5) });
    vork::RefCountedGuardedPtr<vork::ModelProxySort> sorted(new vork::ModelProxySort);
    // The model plays two parts for the proxy: it supplies the rows and also decides how two of
    // them compare.
    sorted->setSortPolicy(&model);
    sorted->setSource(&model);
    sorted->setSort(1, vork::ModelSortMode(1));
    // The new order has to be brought up to date before rows are read through the proxy, here and
    // again after the mode changes.
    sorted->ensureSorted();
    auto outputAt = [&](int row) { return sorted->text(sorted->index(row, 1), vork::RoleDisplay).utf8_string(); };
    EXPECT_EQ(outputAt(0), "10");
    EXPECT_EQ(outputAt(1), "2.5");
    EXPECT_EQ(outputAt(2), "9");
    sorted->setSort(1, vork::ModelSortMode(2));
    sorted->ensureSorted();
    EXPECT_EQ(outputAt(0), "9");
    // The proxy is detached before the searches, which go to the model itself, and before the
    // local model goes out of scope.
    sorted->setSource(nullptr);

    EXPECT_EQ(model.find(L"2", vork::RoleDisplay, true).row(), 1);
    EXPECT_EQ(model.find(L"2", vork::RoleDisplay, true).column(), 0);
    // The text 2.5 is present, but only as the output of row 2.
    EXPECT_FALSE(model.find(L"2.5", vork::RoleDisplay, true).isValid()); // outputs are not searched
    // without regard to case: the same rows
    EXPECT_EQ(model.find(L"3", vork::RoleDisplay, false).row(), 2);
    EXPECT_FALSE(model.find(L"4", vork::RoleDisplay, false).isValid());
    EXPECT_FALSE(model.find(L"4", vork::RoleDisplay, true).isValid());

    // rows taken away by a shorter table are not found any more
    model.assign({ entry(s32(1), 9), entry(s32(2), 10) });
    // Both kinds of search found "3" in row 2 before the table was replaced, so an answer
    // remembered from then would show up here.
    EXPECT_FALSE(model.find(L"3", vork::RoleDisplay, true).isValid());
    EXPECT_FALSE(model.find(L"3", vork::RoleDisplay, false).isValid());
    EXPECT_EQ(model.find(L"2", vork::RoleDisplay, true).row(), 1);
}

TEST(FunctionTableEditorPanel, CopyGivesAHeaderAndOneLinePerEntry)
{
    PanelFixture f;
    f.load({ entry(s32(0), 0.5), entry(s32(100), 12.25) });
    // Every line ends with a newline, the last one included, and the fields are separated by a
    // tab.
    EXPECT_EQ(f.panel->copyText().utf8_string(), "Raw\tReal\n0\t0.5\n100\t12.25\n");
    f.panel->copy();
    // Pasting it back over other rows gives the same entries.
    f.load({ entry(s32(7), 1) });
    const int before = f.changes;
    f.panel->paste();
    EXPECT_EQ(rowsOf(f.panel->model()), "(0, 0.5) (100, 12.25)");
    // Replacing one row by two is reported as a single change, not one for each row.
    EXPECT_EQ(f.changes, before + 1);
    EXPECT_TRUE(f.panel->isModified());
}

// Gives an empty string when the clipboard cannot be opened or holds no Unicode text, so a caller
// can poll it until the expected text arrives. Close is called only after a successful Open.
std::string clipboardText()
{
    std::string text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data))
            text = vork::String(data.GetText()).utf8_string();
        wxTheClipboard->Close();
    }
    return text;
}

// The clipboard takes ownership of the data object, so it is not deleted here. A failing ASSERT
// leaves only this helper; the calling test goes on.
void putOnClipboard(const wchar_t* text)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(vork::String(text)));
    wxTheClipboard->Close();
}

TEST(FunctionTableEditorPanel, CopyAndPasteKeysInTheGridButNotInACellEditor)
{
    PanelFixture f;
    f.load({ entry(s32(0), 0.5), entry(s32(100), 12.25) });
    // Other text is put there first, so finding the table's text afterwards proves that the copy
    // key did it and not an earlier test.
    putOnClipboard(L"something else");
    wxWindow* viewport = f.panel->grid()->viewport();
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(viewport));
    wxUIActionSimulator sim;
    sim.Char('c', wxMOD_CONTROL);
    // Simulated keys arrive through the event loop, so the result is waited for instead of being
    // read straight after the key.
    EXPECT_TRUE(qor::testing::pumpUntil([] { return clipboardText() == "Raw\tReal\n0\t0.5\n100\t12.25\n"; }));

    // In an open cell editor the keys belong to its text: the table stays as it is.
    putOnClipboard(L"Raw\tReal\n5\t6\n");
    wxWindow* editor = f.panel->grid()->editCell(0, 1, true);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(editor));
    sim.Char('v', wxMOD_CONTROL);
    // The expected outcome is that nothing happens, which offers no condition to wait for; a fixed
    // time gives a wrong paste the chance to show.
    qor::testing::pumpFor(100);
    EXPECT_EQ(rowsOf(f.panel->model()), "(0, 0.5) (100, 12.25)");
    // Cancelling drops whatever the key put into the editor's text, so the rows are still the
    // loaded ones when the next paste is tried.
    f.panel->grid()->endEdit(vork::CloseEditorAction::Cancel);

    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(viewport));
    sim.Char('v', wxMOD_CONTROL);
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return rowsOf(f.panel->model()) == "(5, 6)"; }));
}

TEST(FunctionTableEditorPanel, PastesThatDoNotReadChangeNothing)
{
    // A paste is taken whole or not at all: in the first case two good lines come before the
    // broken one, yet the old row stays. In the second, the only usable line is the sixth, after
    // five without digits. The third does read: the blank line and the header are passed over and
    // commas separate fields as tabs do.
    const struct
    {
        const char* name;
        const wchar_t* text;
        const char* rows;
        bool shown;
    } cases[] = {
        { "third data line with one field", L"Raw\tReal\n1\t2\n3\t4\n5\n", "(7, 1)", true },
        { "no digits in five lines", L"a\nb\nc\nd\ne\n1\t2", "(7, 1)", true },
        { "leading blanks and a header", L"  \n\tRaw Real\n1, 2\n3,4", "(1, 2) (3, 4)", false },
        { "empty", L"", "(7, 1)", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PanelFixture f;
        f.load({ entry(s32(7), 1) });
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(vork::String(c.text)));
        wxTheClipboard->Close();
        // The scripted interface must be in place before the paste, as it collects the message
        // shown. A new one for each case keeps the texts of one case out of the next.
        platform::ui::ScriptedUi ui;
        f.panel->paste();
        EXPECT_EQ(rowsOf(f.panel->model()), c.rows);
        if (c.shown)
            EXPECT_EQ(ui.texts(), std::vector<std::string> { "The clipboard does not appear to have compatible data" });
        else
            EXPECT_TRUE(ui.texts().empty());
    }
}

TEST(FunctionTableEditorPanel, TypingEditingAndTheTableHandedBack)
{
    PanelFixture f;
    f.load({ entry(s32(10), 1), entry(s32(20), 2) }, false);
    EXPECT_FALSE(f.panel->interpolateBox()->GetValue());
    // Two entries and the new row make three. The row index of the new row equals the number of
    // entries, so it moves from 2 to 3 once the first commit below has added an entry.
    EXPECT_EQ(f.panel->inserter().rowCount(), 3); // the new row after the entries
    // Into the new row's output: an entry with input 0.
    f.panel->commitCell(2, 1, L"7.5");
    EXPECT_EQ(rowsOf(f.panel->model()), "(10, 1) (20, 2) (0, 7.5)");
    // Into the new row's input: the parsed input with output 0.
    f.panel->commitCell(3, 0, L"15");
    EXPECT_EQ(rowsOf(f.panel->model()), "(10, 1) (20, 2) (0, 7.5) (15, 0)");
    // Texts that do not read: an empty input, an output of 0.
    f.panel->commitCell(0, 1, L"abc");
    f.panel->commitCell(1, 0, L"0x10");
    // The output "abc" became 0, and the input "0x10" was read as hexadecimal, giving 16. Neither
    // commit adds or removes a row.
    EXPECT_EQ(rowsOf(f.panel->model()), "(10, 0) (16, 2) (0, 7.5) (15, 0)");
    f.panel->setInterpolate(true);
    const vork::RCPtr<FunctionTable> table = f.panel->getTable();
    // The table handed back is ordered by input, unlike the panel's rows: 10, 16, 0, 15 becomes 0,
    // 10, 15, 16.
    EXPECT_EQ(pointsOf(*table), "0:7.5 10:0 15:0 16:2");
    EXPECT_TRUE(table->interpolate());
    EXPECT_EQ(table->maxInput().toDouble(), 16.0);
    // The largest output belongs to the entry with the smallest input, so it cannot be had by
    // looking at the last point alone.
    EXPECT_EQ(table->maxOutput().toDouble(), 7.5);
    // Handing the table back clears the modified state that the edits had set.
    EXPECT_FALSE(f.panel->isModified());
    // The rows keep their order; an unchanged panel hands back the same table.
    EXPECT_EQ(rowsOf(f.panel->model()), "(10, 0) (16, 2) (0, 7.5) (15, 0)");
    // This compares pointers, not contents: without an edit in between, a second call must not
    // build another table.
    EXPECT_EQ(f.panel->getTable().get(), table.get());
}

TEST(FunctionTableEditorPanel, ContextMenuInsertAndDelete)
{
    PanelFixture f;
    f.load({ entry(s32(1), 1), entry(s32(2), 2) });
    // With two entries, row 2 is the new row: inserting is offered there, but there is nothing to
    // delete.
    const auto below = f.panel->contextItems(2);
    ASSERT_EQ(below.size(), 4u);
    EXPECT_EQ(below[0].text.utf8_string(), "Insert");
    EXPECT_TRUE(below[0].enabled);
    EXPECT_EQ(below[1].text.utf8_string(), "Delete");
    EXPECT_FALSE(below[1].enabled);
    EXPECT_EQ(below[2].text.utf8_string(), "Copy (excel friendly)\tCtrl+C");
    EXPECT_EQ(below[3].text.utf8_string(), "Paste\tCtrl+V");
    // Delete only on an entry: the first and last ones, not the new row or no row at all.
    for (const auto& [row, enabled] : { std::pair { 0, true }, { 1, true }, { -1, false }, { 3, false } }) {
        SCOPED_TRACE(row);
        EXPECT_EQ(f.panel->contextItems(row)[1].enabled, enabled);
    }
    f.panel->runCommand(FunctionTableEditorPanel::InsertCommand, 2);
    // Inserting on the new row appends an entry of zeros; inserting on row 0 below puts one in
    // front of it.
    EXPECT_EQ(rowsOf(f.panel->model()), "(1, 1) (2, 2) (0, 0)");
    f.panel->runCommand(FunctionTableEditorPanel::InsertCommand, 0);
    EXPECT_EQ(rowsOf(f.panel->model()), "(0, 0) (1, 1) (2, 2) (0, 0)");
    f.panel->runCommand(FunctionTableEditorPanel::DeleteCommand, 1);
    EXPECT_EQ(rowsOf(f.panel->model()), "(0, 0) (2, 2) (0, 0)");
    f.panel->runCommand(FunctionTableEditorPanel::DeleteCommand, 3);
    // With three entries, row 3 is the new row, so the delete command had nothing to act on.
    EXPECT_EQ(f.panel->model().size(), 3);
    // The grid's Add and Remove buttons go the same way.
    f.panel->grid()->setSelection(vork::ModelSelection(vork::ModelIndex(0, 0)));
    // Remove acts on the selection, here row 0, which holds the zero entry that was inserted in
    // front.
    f.panel->editor().onRemove();
    EXPECT_EQ(rowsOf(f.panel->model()), "(2, 2) (0, 0)");
    vork::gui::wx::testing::saveScreenshot(f.frame, "function_table_editor");
}

// The entry model removes through its panel: a row, or the first row of a selection; nothing
// without an owner, for a row past the entries or for an empty selection.
TEST(FunctionTableEditorPanel, TheEntryModelRemovesThroughThePanel)
{
    PanelFixture f;
    f.load({ entry(s32(1), 1), entry(s32(2), 2), entry(s32(3), 3) });
    FunctionTableEntryModel& model = f.panel->model();
    const int before = f.changes;
    EXPECT_FALSE(model.removeSelection(vork::ModelSelection()));
    // Three entries take rows 0 to 2, so row 3 is the first one past them.
    EXPECT_FALSE(model.removeRow(3));
    EXPECT_EQ(f.changes, before);
    EXPECT_TRUE(model.removeRow(0));
    EXPECT_EQ(rowsOf(model), "(2, 2) (3, 3)");
    // Row 1 goes into the selection first and row 0 second. The entry removed is (3, 3) in row 1,
    // so the first row means the one added first and not the one with the lowest index.
    vork::ModelSelection both(vork::ModelIndex(1, 0));
    both.add(vork::ModelIndex(0, 0));
    EXPECT_TRUE(model.removeSelection(both));
    EXPECT_EQ(rowsOf(model), "(2, 2)");
    // Two successful removals make two reports; the refused ones above made none.
    EXPECT_EQ(f.changes, before + 2);

    FunctionTableEntryModel alone;
    alone.assign({ entry(s32(1), 1) });
    // This model was not made by a panel, so a valid row is refused too and the entry stays.
    EXPECT_FALSE(alone.removeRow(0));
    EXPECT_FALSE(alone.removeSelection(vork::ModelSelection(vork::ModelIndex(0, 0))));
    EXPECT_EQ(alone.size(), 1);
}

// Signed is switched by its box or by the panel; either way the box shows it, the panel reports a
// change and the table handed back carries it.
TEST(FunctionTableEditorPanel, SignedFollowsTheBoxAndThePanel)
{
    PanelFixture f;
    f.load({ entry(s32(1), 1) });
    ASSERT_FALSE(f.panel->getTable()->isSigned());
    EXPECT_FALSE(f.panel->signedBox()->GetValue());
    f.panel->setSigned(true);
    EXPECT_TRUE(f.panel->signedBox()->GetValue());
    EXPECT_EQ(f.changes, 1);
    EXPECT_TRUE(f.panel->isModified());
    EXPECT_TRUE(f.panel->getTable()->isSigned());
    f.panel->signedBox()->SetValue(false);
    // The test emits the signal itself after setting the value, standing in for the user's click,
    // so that the panel hears of the switch.
    f.panel->signedBox()->toggled.emit(false);
    EXPECT_FALSE(f.panel->signedBox()->GetValue());
    EXPECT_EQ(f.changes, 2);
    EXPECT_FALSE(f.panel->getTable()->isSigned());
    FunctionTable table;
    table.setSigned(true);
    f.panel->setTable(table);
    // Loading a table sets the box as well: the panel was unsigned just before, so the tick can
    // only come from the table.
    EXPECT_TRUE(f.panel->signedBox()->GetValue());
    EXPECT_TRUE(f.panel->getTable()->isSigned());
}

// Later edits, and loading another table, must not reach a table that a caller already holds. The
// panel may hand out the same object while nothing changes, but has to part from it on the first
// change.
TEST(FunctionTableEditorPanel, ATableHandedOutStaysAsItWas)
{
    PanelFixture f;
    f.load({ entry(s32(1), 1) });
    const vork::RCPtr<FunctionTable> out = f.panel->getTable();
    const bool interpolated = out->interpolate();
    // The setting is flipped from what the table says, so this is a real change whatever the
    // loaded value was.
    f.panel->setInterpolate(!interpolated);
    f.panel->setSigned(true);
    EXPECT_EQ(out->interpolate(), interpolated);
    EXPECT_FALSE(out->isSigned());
    EXPECT_EQ(f.panel->getTable()->interpolate(), !interpolated);
    EXPECT_TRUE(f.panel->getTable()->isSigned());

    const vork::RCPtr<FunctionTable> second = f.panel->getTable();
    // The other table also has one point, so the point counts alone would not tell the two apart;
    // the signed setting does.
    FunctionTable other;
    other.points().push_back(entry(s32(7), 70));
    f.panel->setTable(other);
    ASSERT_EQ(second->points().size(), 1u);
    EXPECT_TRUE(second->isSigned());
    EXPECT_EQ(f.panel->getTable()->points().size(), 1u);
    EXPECT_FALSE(f.panel->getTable()->isSigned());
}

// Squeezed into the smallest room it asks for, the panel keeps its grid 120 pixels high above the
// two boxes.
TEST(FunctionTableEditorPanel, LayoutTableAtItsSmallest)
{
    PanelFixture f;
    f.load({ entry(s32(0), 0.5), entry(s32(100), 12.25) });
    // The best size is applied to the client area, so the frame's borders and title take nothing
    // from the panel.
    f.frame->SetClientSize(f.panel->GetBestSize());
    f.frame->Layout();
    EXPECT_EQ(f.panel->grid()->GetSize().y, 120);
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*f.panel, QOR_TEST_DATA "/layouts/function_table_editor_smallest.txt"));
}

TEST(FunctionTableEditorPanel, CellEditorStartsWithTheNumber)
{
    PanelFixture f;
    f.load({ entry(s32(-5), 0.125) });
    struct Host : vork::ModelEditorHost
    {
        void endEdit(vork::CloseEditorAction) override { ++ended; }
        int ended = 0;
    } host;
    wxWindow* editor = f.panel->createEditor(f.panel->grid(), &f.panel->model(), vork::ModelIndex(0, 1), {}, &host);
    auto* edit = dynamic_cast<vork::gui::wx::TextEdit*>(editor);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->getValue().utf8_string(), "0.125");
    // The table has one entry, so row 1 is the new row and its editor starts empty instead of with
    // a number.
    wxWindow* fresh = f.panel->createEditor(f.panel->grid(), &f.panel->model(), vork::ModelIndex(1, 0), {}, &host);
    auto* empty = dynamic_cast<vork::gui::wx::TextEdit*>(fresh);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getValue().utf8_string(), "");
    edit->textCommitted.emit(L"2");
    // One commit does two things: it asks the host once to end the edit, and it stores 2 as the
    // output while the input stays -5.
    EXPECT_EQ(host.ended, 1);
    EXPECT_EQ(rowsOf(f.panel->model()), "(-5, 2)");
    // The test created these editors itself, so it also destroys them, while the local host they
    // were given still exists.
    edit->Destroy();
    empty->Destroy();
}

// Neither column goes below 48 pixels at the window's scale: squeezing one hands its room to the
// other, and widening one stops where the other is left with that width.
TEST(FunctionTableEditorPanel, NeitherColumnGoesBelowItsLeastWidth)
{
    PanelFixture f;
    f.load({ entry(s32(0), 0.5) });
    f.frame->SetClientSize(wxSize(400, 300));
    f.frame->Layout();
    vork::gui::wx::AbstractModelGrid* g = f.panel->grid();
    vork::gui::GridAxis* columns = g->columnAxis();
    ASSERT_EQ(columns->count(), 2);
    // The sum is taken once, before any resizing, and every case must keep it: what one column
    // loses, the other gains.
    const float total = columns->size(0) + columns->size(1);
    const auto least = static_cast<float>(vork::gui::wx::dpiScale(f.panel, 48));
    // Room for more than three least widths keeps the two limits well apart, so a case that stops
    // at the wrong one cannot pass by chance.
    ASSERT_GT(total, 3 * least);
    const struct
    {
        const char* name;
        float asked;
        float first;
    } cases[] = {
        { "squeezed to almost nothing", 5.0f, least },
        { "one pixel short of the least", least - 1.0f, least },
        { "exactly the least", least, least },
        { "widened past the room", total, total - least },
        { "leaving the other one pixel short", total - least + 1.0f, total - least },
    };
    // The cases run one after another on the same grid, each starting from the widths the last one
    // left. With a least width of 48 and a total of 380, asking for 5 or 47 gives 48 and 332, and
    // asking for 380 or 333 gives 332 and 48.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g->setColumnSize(0, c.asked);
        EXPECT_NEAR(columns->size(0), c.first, 0.01f);
        EXPECT_NEAR(columns->size(1), total - c.first, 0.01f);
    }
}

} // namespace
