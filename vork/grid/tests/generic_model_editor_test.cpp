// The generic model editor's buttons, sorting and saved layout, and column widths kept by tag.
#include "vork/grid/generic_model_editor.h"

#include "vork/grid/grid_axis.h"

#include "vork/grid/header_view.h"
#include "vork/grid/model_grid.h"
#include "vork/grid/tagged_column_widths.h"
#include "vork/model/sort_proxy.h"
#include "vork/model/tests/test_models.h"
#include "vork/widgets/controls.h"

#include "testing/testsupport.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <memory>
#include <vector>

namespace {

using namespace vork::gui::wx;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;

// A list whose new items are appended, with text editors for its cells.
class GrowingModel : public modeltest::ListModel
{
public:
    // Ignores the selection and adds one row at the end, so a test can tell from the row count
    // alone whether the Add button reached the model.
    void insertNewItem(const vork::ModelSelection&) override { insertRows(size(), { { "new", 99 } }); }
};

class TextEditors : public ModelEditorFactory
{
public:
    // The field starts with the cell's text. A test that types over the cell can thus tell
    // replacing that text from adding to it.
    wxWindow* createEditor(wxWindow* parent, vork::Model* model, const vork::ModelIndex& index,
        const vork::EditorAlignment&, vork::ModelEditorHost*) override
    {
        return new wxTextCtrl(parent, wxID_ANY, model->text(index, vork::RoleDisplay));
    }
};

// Columns tagged by their field numbers.
struct Tagged
{
    // The field number under which a width is stored. A tag of -1 marks a column whose width is
    // not kept.
    int tag;
    const char* title;
};
class TaggedTraits : public vork::FieldTraits<modeltest::Row>
{
public:
    TaggedTraits() = default;
    explicit TaggedTraits(std::vector<Tagged> columns)
    {
        for (const Tagged& c : columns) {
            Field& f = addField(c.title);
            f.number = c.tag;
            // Every column shows the row's name; the tests of these columns look at widths and
            // tags, not at cell text.
            f.displayText = [](const modeltest::Row& r, const vork::ModelIndex&) { return r.name; };
        }
    }
};
class TaggedModel : public vork::DequeModel<modeltest::Row, TaggedTraits>
{
public:
    explicit TaggedModel(std::vector<Tagged> columns)
    {
        // The base class is built first with traits that have no fields. The columns are assigned
        // here, before the row is appended, so the row arrives in a model that already has them.
        traits() = TaggedTraits(std::move(columns));
        append({ "a", 1 });
    }
};

// Tags by column number, for any column asked about (as the alarm pages' grids answer).
class NumberedColumnsModel : public TaggedModel
{
public:
    NumberedColumnsModel()
        : TaggedModel({ { 0, "Zero" }, { 1, "One" } })
    {
    }
    vork::Variant headerData(const vork::ModelIndex& index, int role) const override
    {
        // There is no range check: asked about column 2 of this two-column model, it answers tag
        // 2. Code that looks past the last column therefore finds a matching stored width, which
        // is what the test of tags past the last column relies on.
        if (role == vork::RoleFieldNumber)
            return vork::Variant(std::int32_t(index.column()));
        return TaggedModel::headerData(index, role);
    }
};

// A shown window whose whole area is the editor's grid and buttons, over a model of three rows.
// The flags given to the constructor choose the buttons and the sorting, header and typing
// behaviour under test.
struct EditorFrame
{
    explicit EditorFrame(std::int32_t flags)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "editor", wxPoint(40, 40), wxSize(420, 300));
        auto* outer = new wxBoxSizer(wxVERTICAL);
        outer->Add(editor.createGrid(frame, flags), 1, wxEXPAND);
        frame->SetSizer(outer);
        // The rows are in order neither by name nor by key, so a sorted view differs from the
        // model's own order. Names and keys sort alike here; a test that must tell the two columns
        // apart changes the keys first.
        model->fill({ { "c", 3 }, { "a", 1 }, { "b", 2 } });
        editor.setModel(model.get());
        frame->Show();
        frame->Layout();
        pumpUntil([&] { return frame->IsShownOnScreen(); });
        pumpFor(30);
    }
    ~EditorFrame() { frame->Destroy(); }
    // Counts through the grid's own model, the rows as the user sees them. With sorting on, that
    // model gives the rows in another order than the member below.
    int rows() { return editor.grid()->model()->rowCount(vork::ModelIndex()); }
    /// The first column editable through editors, its first cell current with no editor open.
    void editFirstCellThrough(TextEditors& editors)
    {
        editor.grid()->setEditorFactory(&editors);
        // The factory alone is not enough: the field must carry the editable flag too before its
        // cells can be edited.
        model->traits().field(0)->flags = vork::ItemEditable;
        editor.grid()->moveToCell(0, 0);
        // Whatever the move did, no editor stays open, so an editor seen later in a test was
        // opened by the keys that test sends.
        editor.grid()->endEdit(vork::CloseEditorAction::Cancel);
    }

    wxFrame* frame = nullptr;
    vork::RefCountedGuardedPtr<GrowingModel> model { new GrowingModel };
    // Declared after the model and so destroyed before it: the editor still has a live model while
    // it goes down.
    GenericModelEditor editor;
};

TEST(GenericModelEditor, TextButtonsBesideTheGrid)
{
    EditorFrame f(GenericModelEditor::AddButton | GenericModelEditor::RemoveButton);
    Button* add = f.editor.button(GenericModelEditor::Add);
    Button* remove = f.editor.button(GenericModelEditor::Remove);
    ASSERT_NE(add, nullptr);
    ASSERT_NE(remove, nullptr);
    // A button whose flag was not passed does not exist, and button() gives null for it; callers
    // must check before using the result.
    EXPECT_EQ(f.editor.button(GenericModelEditor::Up), nullptr);
    EXPECT_EQ(add->GetLabel(), "&Add");
    EXPECT_EQ(remove->GetLabel(), "&Remove");
    EXPECT_EQ(add->GetToolTipText(), "Add");
    // Add begins at or beyond the grid's right edge, and Remove stands below it. The - 1 turns the
    // strict comparison into "not left of the edge".
    EXPECT_GT(add->GetPosition().x, f.editor.grid()->GetPosition().x + f.editor.grid()->GetSize().x - 1);
    EXPECT_GT(remove->GetPosition().y, add->GetPosition().y);
    EXPECT_EQ(f.editor.button(GenericModelEditor::Help), nullptr);
}

// With icons every button is a picture button, and each button's enabled state follows its own
// permission: the editor's switch for all, add, remove and help, and the move buttons with the switch.
TEST(GenericModelEditor, IconButtonsFollowTheirPermissions)
{
    // The default icons are shared by all editors, so they must be set before EditorFrame creates
    // its buttons and cleared afterwards, or later tests would get picture buttons where they
    // expect text. As a local object it clears them even when an assertion leaves the test early.
    struct DefaultIcons
    {
        DefaultIcons()
        {
            wxBitmap bitmap(16, 16, 24);
            auto icon = [&] { return vork::gui::wx::Icon(std::make_shared<vork::gui::wx::IconSourceFixed>(bitmap)); };
            GenericModelEditor::setDefaultAddRemoveIcons(icon(), icon());
            GenericModelEditor::setDefaultMoveIcons(icon(), icon());
        }
        ~DefaultIcons()
        {
            GenericModelEditor::setDefaultAddRemoveIcons(vork::gui::wx::Icon(), vork::gui::wx::Icon());
            GenericModelEditor::setDefaultMoveIcons(vork::gui::wx::Icon(), vork::gui::wx::Icon());
        }
    } icons;
    EditorFrame f(GenericModelEditor::AddButton | GenericModelEditor::RemoveButton | GenericModelEditor::UpButton
        | GenericModelEditor::DownButton | GenericModelEditor::HelpButton);
    const GenericModelEditor::ButtonIndex order[]
        = { GenericModelEditor::Add, GenericModelEditor::Remove, GenericModelEditor::Up, GenericModelEditor::Down,
              GenericModelEditor::Help };
    for (GenericModelEditor::ButtonIndex b : order)
        ASSERT_NE(f.editor.button(b), nullptr) << b;
    EXPECT_EQ(f.editor.button(GenericModelEditor::Add)->GetLabel(), "");
    // None of the four icons set above is for Help, which shows a question mark instead.
    EXPECT_EQ(f.editor.button(GenericModelEditor::Help)->GetLabel(), "?");
    const struct
    {
        const char* name;
        bool enabled;
        bool add;
        bool remove;
        bool help;
        std::vector<bool> expected; // add, remove, up, down, help
    } cases[] = {
        { "all allowed", true, true, true, true, { true, true, true, true, true } },
        { "no add", true, false, true, true, { false, true, true, true, true } },
        { "no remove", true, true, false, true, { true, false, true, true, true } },
        { "no help", true, true, true, false, { true, true, true, true, false } },
        { "switched off", false, true, true, true, { false, false, false, false, false } },
        { "all allowed again", true, true, true, true, { true, true, true, true, true } },
    };
    // One window serves all cases, so each case sets all four permissions anew. The last case
    // repeats the first to show that switching the editor off leaves no button disabled for good.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f.editor.enabled = c.enabled;
        f.editor.addAllowed = c.add;
        f.editor.removeAllowed = c.remove;
        f.editor.helpAllowed = c.help;
        // The permissions are plain fields; the buttons take them up here, once all four hold the
        // values of this case.
        f.editor.updateButtons();
        std::vector<bool> got;
        for (GenericModelEditor::ButtonIndex b : order)
            got.push_back(f.editor.button(b)->IsEnabled());
        EXPECT_EQ(got, c.expected);
    }
}

TEST(GenericModelEditor, AddOnlyEndsTheEditWithoutTheModelFlag)
{
    struct Case
    {
        const char* name;
        std::int32_t flags;
        int rowsAfter;
    } cases[] = {
        { "without 0x200", GenericModelEditor::AddButton, 3 },
        { "with 0x200", GenericModelEditor::AddButton | GenericModelEditor::AddToModel, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFrame f(c.flags);
        TextEditors editors;
        f.editor.grid()->setEditorFactory(&editors);
        f.model->traits().field(0)->flags = vork::ItemEditable;
        f.editor.grid()->moveToCell(0, 0);
        // An editor must be open before the click, otherwise finding none afterwards would prove
        // nothing.
        ASSERT_NE(f.editor.grid()->editCell(0, 0, true), nullptr);
        // SendClick() runs the button's handler before it returns, so the results can be checked
        // at once without pumping events.
        f.editor.button(GenericModelEditor::Add)->SendClick();
        EXPECT_EQ(f.editor.grid()->editor(), nullptr);
        EXPECT_EQ(f.rows(), c.rowsAfter);
        // The factory is declared after the window and dies before it, so the grid has to let go
        // of the pointer first.
        f.editor.grid()->setEditorFactory(nullptr);
    }
}

// Sorting without a header shows the rows in ascending order of the first column; sortByColumn1
// orders them by the second, ascending too.
TEST(GenericModelEditor, SortingWithoutAHeaderIsAscending)
{
    EditorFrame f(GenericModelEditor::Sorting);
    vork::Model* shown = f.editor.grid()->model();
    // Reads the rows afresh at each call through the grid's model, so the same lambda shows the
    // order before and after the sort column changes.
    auto names = [&] {
        std::vector<std::string> out;
        for (int r = 0; r < shown->rowCount(vork::ModelIndex()); ++r)
            out.push_back(shown->text(shown->index(r, 0, vork::ModelIndex()), vork::RoleDisplay).utf8_string());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string> { "a", "b", "c" }));
    // the model holds c, a, b: give them keys in another order
    f.model->setKeyQuietly(0, 1);
    f.model->setKeyQuietly(1, 3);
    f.model->setKeyQuietly(2, 2);
    // The keys are now 1 for c, 3 for a and 2 for b, so ascending keys read c, b, a. That differs
    // both from the order by name and from the model's own c, a, b, so neither can pass for it.
    f.editor.sortByColumn1();
    EXPECT_EQ(names(), (std::vector<std::string> { "c", "b", "a" }));
}

TEST(GenericModelEditor, SortedListCannotBeReorderedAndItsSortIsSaved)
{
    const std::int32_t flags = GenericModelEditor::UpButton | GenericModelEditor::DownButton
        | GenericModelEditor::Header | GenericModelEditor::Sorting;
    std::string layout;
    {
        EditorFrame f(flags);
        Button* up = f.editor.button(GenericModelEditor::Up);
        EXPECT_TRUE(up->IsEnabled());
        // While a sort is on, the keys decide the order shown, and moving a row by hand would have
        // no meaning; both move buttons go off until the indicator is back to none.
        f.editor.header()->setSortIndicator(1, VorkWxHeaderSortDown);
        f.editor.updateButtons();
        EXPECT_FALSE(up->IsEnabled());
        EXPECT_FALSE(f.editor.button(GenericModelEditor::Down)->IsEnabled());
        layout = vork::toUtf8(f.editor.saveLayout());
        // The layout names the sort column by its number and writes the direction as a mode, 2 for
        // the downward arrow set above.
        EXPECT_NE(layout.find("sortcol=\"1\""), std::string::npos) << layout;
        EXPECT_NE(layout.find("sortmode=\"2\""), std::string::npos) << layout;
        f.editor.header()->setSortIndicator(1, VorkWxHeaderSortNone);
        f.editor.updateButtons();
        EXPECT_TRUE(up->IsEnabled());
    }
    EditorFrame restored(flags);
    // Restoring brings back more than the arrow: the proxy sorts by column 1, and the move buttons
    // are disabled without a call to updateButtons() from here.
    restored.editor.restoreLayout(vork::String::FromUTF8(layout));
    EXPECT_EQ(restored.editor.header()->GetSortArrow(1), VorkWxHeaderSortDown);
    EXPECT_FALSE(restored.editor.button(GenericModelEditor::Up)->IsEnabled());
    EXPECT_EQ(restored.editor.sortProxy()->sortColumn(), 1);

    // A layout without a sort column leaves the list unsorted; an empty or broken text changes nothing.
    std::string unsorted;
    {
        EditorFrame plain(flags);
        unsorted = vork::toUtf8(plain.editor.saveLayout());
    }
    EXPECT_EQ(unsorted.find("sortcol"), std::string::npos) << unsorted;
    // A readable layout that names no sort column is an instruction to clear the sort, here the
    // one restored above.
    restored.editor.restoreLayout(vork::String::FromUTF8(unsorted));
    EXPECT_EQ(restored.editor.header()->GetSortArrow(0), VorkWxHeaderSortNone);
    EXPECT_EQ(restored.editor.header()->GetSortArrow(1), VorkWxHeaderSortNone);
    // An upward arrow on column 1 is unlike both the unsorted state and the downward arrow of the
    // first layout, so any change made by the unreadable texts would show.
    restored.editor.header()->setSortIndicator(1, VorkWxHeaderSortUp);
    restored.editor.restoreLayout("");
    restored.editor.restoreLayout("<not closed");
    EXPECT_EQ(restored.editor.header()->GetSortArrow(1), VorkWxHeaderSortUp);
}

TEST(GenericModelEditor, UpAndDownMoveTheRowOnePlaceAndTheCursorWithIt)
{
    // Each case starts from c, a, b. Moving the first row down swaps it with the second, giving a,
    // c, b with row 1 current. A move past either end leaves the order and the current row as they
    // were.
    struct Case
    {
        const char* name;
        int row;
        GenericModelEditor::ButtonIndex button;
        const char* order;
        int currentAfter;
    } cases[] = {
        { "first down", 0, GenericModelEditor::Down, "a c b", 1 },
        { "middle down", 1, GenericModelEditor::Down, "c b a", 2 },
        { "last down is refused", 2, GenericModelEditor::Down, "c a b", 2 },
        { "middle up", 1, GenericModelEditor::Up, "a c b", 0 },
        { "last up", 2, GenericModelEditor::Up, "c b a", 1 },
        { "first up is refused", 0, GenericModelEditor::Up, "c a b", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, since a move changes the model and the next case counts on
        // the starting order.
        EditorFrame f(GenericModelEditor::UpButton | GenericModelEditor::DownButton);
        f.editor.grid()->moveToCell(c.row, 0);
        f.editor.button(c.button)->SendClick();
        std::string order;
        for (int r = 0; r < f.rows(); ++r)
            order += (r ? " " : "") + vork::toUtf8(f.editor.grid()->model()->text(vork::ModelIndex(r, 0), vork::RoleDisplay));
        EXPECT_EQ(order, c.order);
        const vork::ModelSelection& selected = f.editor.grid()->currentSelection();
        ASSERT_EQ(selected.size(), 1u);
        EXPECT_EQ(selected.at(0).row(), c.currentAfter) << "the selection follows the moved row";
    }
}

TEST(GenericModelEditor, TypingFindsARowOrEditsTheCell)
{
    struct Case
    {
        const char* name;
        std::int32_t flags;
        bool edits;
        int currentAfter;
    } cases[] = {
        { "neither", 0, false, 0 },
        { "keyboard find", GenericModelEditor::KeyboardFind, false, 2 },
        { "0x800 edits instead", GenericModelEditor::KeyboardFind | GenericModelEditor::GridStyleFind, true, 0 },
        { "0x800 alone", GenericModelEditor::GridStyleFind, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFrame f(c.flags);
        TextEditors editors;
        f.editFirstCellThrough(editors);
        // The simulator types into whichever window has the keyboard focus, so the grid's viewport
        // must have it first.
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(f.editor.grid()->viewport()));
        ASSERT_EQ(f.editor.grid()->editor(), nullptr);
        wxUIActionSimulator sim;
        sim.Char('b');
        // A case that expects a reaction waits until it is seen. The case that expects none has
        // nothing to wait for, so it lets events run for a while to give a wrong reaction time to
        // appear.
        if (c.edits)
            pumpUntil([&] { return f.editor.grid()->editor() != nullptr; });
        else if (c.currentAfter != 0)
            pumpUntil([&] {
                const vork::ModelSelection& now = f.editor.grid()->selection();
                return !now.isEmpty() && now.at(0).row() == c.currentAfter;
            });
        else
            pumpFor(80);
        EXPECT_EQ(f.editor.grid()->editor() != nullptr, c.edits);
        const vork::ModelSelection& chosen = f.editor.grid()->selection();
        // An empty selection counts as row 0, so 0 in the table means that typing led to no other
        // row. Finding "b" leads to row 2, where the model holds it.
        EXPECT_EQ(chosen.isEmpty() ? 0 : chosen.at(0).row(), c.currentAfter);
        f.editor.grid()->endEdit(vork::CloseEditorAction::Cancel);
        f.editor.grid()->setEditorFactory(nullptr);
    }
}

// Keys that type no character open no editor over the grid: Shift pressed for a capital letter
// opened it before its letter came, and the letter and the keys behind it went astray ("Third" was
// kept as "hirD", "Boost" as "ost"); a character key opens it.
TEST(GenericModelEditor, OnlyAKeyThatTypesACharacterOpensTheEditorOverTheGrid)
{
    EditorFrame f(GenericModelEditor::GridStyleFind);
    TextEditors editors;
    f.editFirstCellThrough(editors);
    struct Key
    {
        const char* name;
        int code;
        int modifiers;
        // The character the key event carries, or 0 for a key that has none; 0 is sent on as
        // WXK_NONE.
        wxChar typed;
        bool opens;
    };
    const Key keys[] = {
        { "Shift", WXK_SHIFT, wxMOD_SHIFT, 0, false },
        { "Control", WXK_CONTROL, wxMOD_CONTROL, 0, false },
        { "Alt", WXK_ALT, wxMOD_ALT, 0, false },
        { "Caps Lock", WXK_CAPITAL, wxMOD_NONE, 0, false },
        { "F5", WXK_F5, wxMOD_NONE, 0, false },
        { "Ctrl+T", 'T', wxMOD_CONTROL, 'T', false },
        { "Shift+T", 'T', wxMOD_SHIFT, 'T', true },
        { "t", 'T', wxMOD_NONE, 't', true },
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.name);
        // The event is built by hand and processed directly, so each key comes alone with exactly
        // these modifiers and its effect can be checked on return. Ctrl+T carries the character
        // 'T' and still must open nothing: the modifier counts as well as the character.
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = k.code;
        down.m_uniChar = k.typed ? k.typed : WXK_NONE;
        down.m_shiftDown = (k.modifiers & wxMOD_SHIFT) != 0;
        down.m_controlDown = (k.modifiers & wxMOD_CONTROL) != 0;
        down.m_altDown = (k.modifiers & wxMOD_ALT) != 0;
        down.SetEventObject(f.editor.grid()->viewport());
        f.editor.grid()->viewport()->GetEventHandler()->ProcessEvent(down);
        EXPECT_EQ(f.editor.grid()->editor() != nullptr, k.opens);
        // Closes what this key may have opened, so that the next key again meets a grid without an
        // editor.
        f.editor.grid()->endEdit(vork::CloseEditorAction::Cancel);
    }
    f.editor.grid()->setEditorFactory(nullptr);
}

// Typed fast over the grid, as a user types a number: the first key opens the current cell's editor
// and every key lands in its text field, in order (a first key replayed through the toolkit came
// after the keys typed behind it: "40" became "04" or "4").
TEST(GenericModelEditor, TypingOverTheGridPutsEveryKeyIntoTheEditorInOrder)
{
    EditorFrame f(GenericModelEditor::GridStyleFind);
    TextEditors editors;
    f.editFirstCellThrough(editors);
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(f.editor.grid()->viewport()));
    wxUIActionSimulator sim;
    sim.Text("40x7");
    wxTextCtrl* field = nullptr;
    pumpUntil([&] {
        // The cast gives null as long as no editor is open, so the wait covers both the opening of
        // the field and the arrival of all four characters.
        field = dynamic_cast<wxTextCtrl*>(f.editor.grid()->editor());
        return field && field->GetValue().length() >= 4;
    });
    // Lets a late or doubled key still come in; it would change the text compared below.
    pumpFor(80);
    ASSERT_NE(field, nullptr) << "no editor opened";
    EXPECT_EQ(field->GetValue().utf8_string(), "40x7") << "every typed key, over the cell's text";
    // a character that still reaches the grid goes to the open editor; command keys do not
    struct Key
    {
        int modifiers;
        wxChar c;
    };
    for (const Key k : { Key { wxMOD_ALT, 'q' }, Key { wxMOD_META, 'q' }, Key { wxMOD_RAW_CONTROL, 'q' },
             Key { wxMOD_NONE, 0x08 }, Key { wxMOD_SHIFT, 'Z' } }) {
        wxKeyEvent typed(wxEVT_CHAR);
        typed.m_uniChar = k.c;
        typed.m_keyCode = k.c;
        typed.m_altDown = (k.modifiers & wxMOD_ALT) != 0;
        typed.m_metaDown = (k.modifiers & wxMOD_META) != 0;
        typed.m_controlDown = (k.modifiers & wxMOD_RAW_CONTROL) != 0; // Control itself on this system
        typed.m_shiftDown = (k.modifiers & wxMOD_SHIFT) != 0;
        typed.SetEventObject(f.editor.grid()->viewport());
        f.editor.grid()->viewport()->GetEventHandler()->ProcessEvent(typed);
    }
    // Of the five events only Shift+Z adds to the text. Those with Alt, Meta or Control and the
    // control code 0x08 leave it alone: the last neither adds a character nor deletes the 7.
    EXPECT_EQ(field->GetValue().utf8_string(), "40x7Z");
    f.editor.grid()->endEdit(vork::CloseEditorAction::Cancel);
    f.editor.grid()->setEditorFactory(nullptr);
}

TEST(TaggedColumnWidths, WidthsFollowTheirTagsAcrossColumnOrders)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "tags", wxPoint(40, 40), wxSize(400, 200));
    // The widths differ from column to column, which takes the variable axis; a uniform one would
    // give all columns the same width.
    auto* grid = new ModelGrid(frame, new vork::gui::GridAxisVariableResize, new vork::gui::GridAxisFixed, 0);
    grid->SetSize(frame->GetClientSize());
    frame->Show();
    vork::RefCountedGuardedPtr<TaggedModel> first(new TaggedModel({ { 3, "Three" }, { 7, "Seven" }, { -1, "None" } }));
    grid->setModel(first.get());
    grid->setColumnSize(0, 40);
    grid->setColumnSize(1, 90);
    TaggedColumnWidths widths;
    widths.capture(grid);
    // Two of three: the column tagged -1 is left out of the capture.
    EXPECT_EQ(widths.widths.size(), 2u);
    const vork::String xml = widths.saveToXml(grid);
    EXPECT_NE(vork::toUtf8(xml).find("3:40,7:90"), std::string::npos) << vork::toUtf8(xml);

    vork::RefCountedGuardedPtr<TaggedModel> swapped(new TaggedModel({ { 7, "Seven" }, { 5, "Five" }, { 3, "Three" } }));
    grid->setModel(swapped.get());
    // Widths unlike the stored ones, so that each change made by loading shows. The stored
    // 3:40,7:90 then gives column 0 (tag 7) 90 and column 2 (tag 3) 40, although both tags have
    // changed places.
    grid->setColumnSize(0, 20);
    grid->setColumnSize(1, 33);
    grid->setColumnSize(2, 20);
    TaggedColumnWidths loaded;
    loaded.loadFromXml(grid, xml);
    EXPECT_FLOAT_EQ(grid->columnAxis()->size(0), 90);
    EXPECT_FLOAT_EQ(grid->columnAxis()->size(1), 33); // no stored width for tag 5
    EXPECT_FLOAT_EQ(grid->columnAxis()->size(2), 40);

    // An empty list of widths, or a text that does not parse, changes no width.
    TaggedColumnWidths empty;
    empty.loadFromXml(grid, "<tagged_cols total=\"200\" w=\"\"/>");
    empty.loadFromXml(grid, "<tagged_cols");
    EXPECT_FLOAT_EQ(grid->columnAxis()->size(0), 90);
    EXPECT_FLOAT_EQ(grid->columnAxis()->size(1), 33);
    // Nothing is written before a capture.
    EXPECT_EQ(vork::toUtf8(TaggedColumnWidths().saveToXml(grid)).find("w="), std::string::npos);
    frame->Destroy();
}

} // namespace
// A layout saved while the grid had a third column, read into a grid of two columns whose model also
// answers a tag past its last column: only the grid's own columns take widths. Columns of a uniform
// axis share one width, the one of the last column.
TEST(TaggedColumnWidths, WidthsOfTagsPastTheLastColumnAreNotApplied)
{
    struct Case
    {
        const char* name;
        bool uniform;
        const char* stored;
        float first, second;
    };
    // On a uniform axis each width set replaces the one before: 30 for column 0, then 50 for
    // column 1, leaves both at 50. The 90 stored for tag 2 would show as 90 in both columns if it
    // were applied as well.
    const Case cases[] = {
        { "uniform, all three stored", true, "0:30,1:50,2:90", 50, 50 },
        { "uniform, only the third stored", true, "2:90", 20, 20 },
        { "variable, all three stored", false, "0:30,1:50,2:90", 30, 50 },
        { "variable, only the third stored", false, "2:90", 20, 20 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "tags", wxPoint(40, 40), wxSize(400, 200));
        // The two new expressions have different pointer types; the cast to the base gives the
        // conditional one common type.
        vork::gui::GridAxis* columns = c.uniform
            ? static_cast<vork::gui::GridAxis*>(new vork::gui::GridAxisFixed)
            : new vork::gui::GridAxisVariableResize;
        auto* grid = new ModelGrid(frame, columns, new vork::gui::GridAxisFixed, 0);
        grid->SetSize(frame->GetClientSize());
        frame->Show();
        vork::RefCountedGuardedPtr<NumberedColumnsModel> model(new NumberedColumnsModel);
        grid->setModel(model.get());
        // With exactly two columns, tag 2 lies just past the last one, which the cases depend on.
        ASSERT_EQ(grid->columnAxis()->count(), 2);
        // A width of 20 occurs in none of the stored lists, so a column still at 20 was not
        // touched by the load.
        grid->setColumnSize(0, 20);
        grid->setColumnSize(1, 20);
        TaggedColumnWidths widths;
        widths.loadFromXml(grid, vork::String("<tagged_cols total=\"200\" w=\"") + c.stored + "\"/>");
        EXPECT_FLOAT_EQ(grid->columnAxis()->size(0), c.first);
        EXPECT_FLOAT_EQ(grid->columnAxis()->size(1), c.second);
        frame->Destroy();
    }
}

// Stored pieces whose tag or width does not read as a tag and a width of 0 or more are passed over;
// the others give their columns the width.
TEST(TaggedColumnWidths, UnreadablePiecesAreSkipped)
{
    struct Case
    {
        const char* stored;
        float zero, three;
    };
    // A bad piece does not end the reading: in the last case x is no tag and is passed over, 3
    // gets its 44, and the negative width leaves tag 0 at 20. Text that reads as a number but is
    // not finite, nan or inf, is refused as well.
    const Case cases[] = {
        { "0:12", 12, 20 },
        { "3:44", 20, 44 },
        { "0:12,3:44", 12, 44 },
        { "x:50", 20, 20 },
        { ":50", 20, 20 },
        { "3:abc", 20, 20 },
        { "3:", 20, 20 },
        { "3:-5", 20, 20 },
        { "3:nan", 20, 20 },
        { "3:inf", 20, 20 },
        { "3 44", 20, 20 },
        { "x:50,3:44,0:-1", 20, 44 },
    };
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "tags", wxPoint(40, 40), wxSize(400, 200));
    auto* grid = new ModelGrid(frame, new vork::gui::GridAxisVariableResize, new vork::gui::GridAxisFixed, 0);
    grid->SetSize(frame->GetClientSize());
    frame->Show();
    vork::RefCountedGuardedPtr<TaggedModel> model(new TaggedModel({ { 0, "Zero" }, { 3, "Three" } }));
    grid->setModel(model.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // All cases share one grid, so both widths go back to 20 first; otherwise the 12 from the
        // first case would still be there in the second.
        grid->setColumnSize(0, 20);
        grid->setColumnSize(1, 20);
        TaggedColumnWidths widths;
        widths.loadFromXml(grid, vork::String("<tagged_cols total=\"200\" w=\"") + c.stored + "\"/>");
        EXPECT_FLOAT_EQ(grid->columnAxis()->size(0), c.zero);
        EXPECT_FLOAT_EQ(grid->columnAxis()->size(1), c.three);
    }
    frame->Destroy();
}
