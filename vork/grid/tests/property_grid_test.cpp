// The property grid and its panel over a property model of simple value properties.
#include "vork/grid/property_grid.h"
#include "vork/gui/rich_text_edit.h"
#include "vork/property/property.h"
#include "vork/property/property_model.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/xml/archive_xml.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/dc.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <sstream>

namespace vork::gui::wx::testing {
namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;

/// A text value that is default until set; records the font weight each time it draws its cell.
class ValueProperty : public Property
{
public:
    // From "width" come the label "Width" and the description "About width", which the tests
    // compare against.
    ValueProperty(const char* name, const char* value, bool isDefault)
        : name_(name)
        , label_(String(name).Capitalize())
        , description_(String("About ") + name)
        , value_(value)
        , default_(isDefault)
    {
    }
    const String& name() const override { return name_; }
    const String& label() const override { return label_; }
    const String& description() const override { return description_; }
    String valueText() const override { return value_; }
    // Changes the text only: isDefault() keeps giving what the constructor was told.
    void setValueText(const String& text) override { value_ = text; }
    Variant value() const override { return Variant(value_); }
    void setValue(const Variant& v) override { value_ = v.toString(); }
    // The editor starts with the current value, but nothing here carries typed text back into
    // value_. The tests therefore look at the editor's text and the closing action, not at the
    // property.
    wxWindow* createEditor(PropertyModel*, wxWindow* parent) override
    {
        return new wxTextCtrl(parent, wxID_ANY, value_);
    }
    bool isDefault() const override { return default_; }
    void detach() override { }
    void drawCell(IGridCellRenderer& renderer, GridCellPaintContext& context) override
    {
        // Read before the base class draws, so this is the font the caller had already put into
        // the DC for this cell.
        drawnWeights.push_back(context.dc.GetFont().GetNumericWeight());
        Property::drawCell(renderer, context);
    }
    std::vector<int> drawnWeights;

private:
    String name_;
    String label_;
    String description_;
    String value_;
    bool default_;
};

// A shown frame with the panel and a two-row model. Most tests need real focus, clicks or paints,
// so the constructor returns only after pumping events for the viewport to come on screen.
struct PanelFixture
{
    PanelFixture()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "properties", wxPoint(40, 40));
        panel = new PropertyGridPanel(frame);
        frame->SetClientSize(wxSize(360, 320));
        panel->SetSize(frame->GetClientSize());
        frame->Show();
        model.reset(new PropertyModel);
        plain = new ValueProperty("width", "12", true);
        set = new ValueProperty("height", "34", false);
        // The order of adding is the order of rows: "width" is row 0, "height" row 1.
        model->addProperty(plain);
        model->addProperty(set);
        model->notifyAllChanged();
        panel->grid()->setModel(model.get());
        panel->grid()->setDefaultRenderer(RCPtr<IGridCellRenderer>(new PropertyGridCellRenderer));
        // Simulated clicks go to whatever is on the screen at that point, so the viewport must be
        // there first.
        pumpUntil([&] { return panel->grid()->viewport()->IsShownOnScreen(); });
        pumpFor(50);
        panel->Layout();
    }
    ~PanelFixture() { frame->Destroy(); }
    /// Gives the grid the keys and clicks the name of the row, which opens the row's value editor.
    bool openEditorByClick(int row)
    {
        PropertyGrid* grid = panel->grid();
        // Without the focus, keys sent later would go to another window, so the caller gets false
        // instead of a misleading failure further on.
        if (!focusForTyping(grid->viewport()))
            return false;
        wxUIActionSimulator sim;
        const wxPoint p = cellCentre(row, 0);
        sim.MouseMove(p);
        // The pointer may arrive some time after the move was asked for, and the click happens
        // wherever it is then.
        pumpUntil([p] { return wxGetMousePosition() == p; });
        sim.MouseClick();
        return pumpUntil([&] { return grid->editor() != nullptr; });
    }
    // The cell's rectangle is in the viewport's client coordinates, while the simulator wants
    // screen ones. A cell at x 10 that is 160 wide gives 10 + 80 = 90 before the conversion.
    wxPoint cellCentre(int row, int column)
    {
        AbstractGrid* g = panel->grid();
        const wxRect r = g->clientCellRect(row, column);
        return g->viewport()->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
    }

    wxFrame* frame;
    PropertyGridPanel* panel;
    RefCountedGuardedPtr<PropertyModel> model;
    // Both properties are handed to the model by addProperty; the raw pointers are kept to look at
    // what was drawn, and the fixture does not delete them.
    ValueProperty* plain;
    ValueProperty* set;
};

TEST(PropertyGrid, ClickOnANameOpensTheValueEditor)
{
    PanelFixture f;
    PropertyGrid* grid = f.panel->grid();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->cellText(1, 0), String("Height"));
    EXPECT_EQ(grid->cellText(1, 1), String("34"));
    wxUIActionSimulator sim;
    const wxPoint p = f.cellCentre(1, 0);
    sim.MouseMove(p);
    pumpUntil([p] { return wxGetMousePosition() == p; });
    sim.MouseClick();
    ASSERT_TRUE(pumpUntil([&] { return grid->editor() != nullptr; }));
    // The click was on column 0, yet the current cell is the value in column 1, where the editor
    // is.
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(static_cast<wxTextCtrl*>(grid->editor())->GetValue(), "34");
    saveScreenshot(f.frame, "property-grid-editing");
}

TEST(PropertyGrid, ExplicitValuesAreBold)
{
    PanelFixture f;
    // Showing the frame may have painted the cells already; only weights from the repaint asked
    // for below should count.
    f.plain->drawnWeights.clear();
    f.set->drawnWeights.clear();
    f.panel->grid()->invalidateAll();
    // A busy machine may draw the rows only with a later frame.
    ASSERT_TRUE(pumpUntil([&] {
        // Update() carries out a pending repaint at once, and is repeated on each poll until both
        // rows have been drawn.
        f.panel->grid()->viewport()->Update();
        return !f.plain->drawnWeights.empty() && !f.set->drawnWeights.empty();
    }));
    // 700 is the numeric weight of bold. The plain property is default and must stay lighter; the
    // other was created as not default.
    EXPECT_LT(f.plain->drawnWeights.back(), 700);
    EXPECT_EQ(f.set->drawnWeights.back(), 700);
}

TEST(PropertyGrid, FocusSelectsTheFirstRowAndTheDescriptionFollows)
{
    PanelFixture f;
    PropertyGrid* grid = f.panel->grid();
    // Starts from an empty selection, so that the row found selected afterwards can only come from
    // the focus.
    grid->clearSelection();
    EXPECT_TRUE(grid->selection().isEmpty());
    grid->SetFocusFromKbd();
    ASSERT_FALSE(grid->selection().isEmpty());
    EXPECT_EQ(grid->selection().at(0).row(), 0);
    // The pane shows the label, an empty line and the description; its tooltip has the description
    // alone.
    EXPECT_EQ(f.panel->descriptionPane()->GetValue(), "Width\n\nAbout width");
    EXPECT_EQ(f.panel->descriptionPane()->GetToolTipText(), "About width");
    grid->clearSelection();
    EXPECT_EQ(f.panel->descriptionPane()->GetValue(), "");
}

TEST(PropertyGrid, AModelDestroyedUnderAnOpenEditorIsNotCalled)
{
    PanelFixture f;
    PropertyGrid* grid = f.panel->grid();
    ASSERT_NE(grid->editCell(1, 1, true), nullptr);
    f.model.reset(); // the last reference: the grid does not own its model
    // Even a commit must only close the editor here, as there is no model left to take a value.
    grid->endEdit(CloseEditorAction::Commit);
    EXPECT_EQ(grid->editor(), nullptr);
}

// Page Down and Page Up typed in an open value editor move the editor a row down or up (staying at the
// last row); every other key is typed into the editor. Without an editor the page keys open one.
TEST(PropertyGrid, PageKeysMoveTheEditorAndOtherKeysAreTyped)
{
    PanelFixture f;
    PropertyGrid* grid = f.panel->grid();
    ASSERT_TRUE(f.openEditorByClick(0));
    wxUIActionSimulator sim;
    ASSERT_EQ(grid->currentRow(), 0);
    // Gives "(none)" when no editor is open, so a poll made while one editor is replaced by the
    // next fails to match instead of using a null pointer.
    auto editorText = [&] {
        auto* edit = dynamic_cast<wxTextCtrl*>(grid->editor());
        return edit ? edit->GetValue() : wxString("(none)");
    };
    // Climbs from the focused window to its parents, because the focus may be in a child of the
    // editor. The loop also stops when there is no editor, so a null editor never counts as
    // focused.
    auto editorHasFocus = [&] {
        for (wxWindow* w = wxWindow::FindFocus(); w && grid->editor(); w = w->GetParent())
            if (w == grid->editor())
                return true;
        return false;
    };
    grid->editor()->SetFocus();
    ASSERT_TRUE(pumpUntil(editorHasFocus));

    // Only the presence of the x is checked, since where it lands depends on the caret and the
    // selection.
    sim.Char('x');
    ASSERT_TRUE(pumpUntil([&] { return editorText().Contains("x"); }));
    // Leaves time for a row change that would come late, so that the next check means something.
    pumpFor(30);
    EXPECT_EQ(grid->currentRow(), 0);

    // Each step starts where the one before ended: row 0, then 1, 1, 0, 0. A null text is not
    // compared; those steps end on row 0, whose editor had an x typed into it.
    const struct
    {
        const char* name;
        int key;
        int row;
        const char* text;
    } steps[] = {
        { "down", WXK_PAGEDOWN, 1, "34" },
        { "down at the last row", WXK_PAGEDOWN, 1, "34" },
        { "up", WXK_PAGEUP, 0, nullptr },
        { "up at the first row", WXK_PAGEUP, 0, nullptr },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(pumpUntil(editorHasFocus));
        sim.Char(s.key);
        // At the first and last row the awaited state holds already before the key is handled, so
        // without this pause the wait would succeed at once and prove nothing.
        pumpFor(30);
        ASSERT_TRUE(pumpUntil([&] { return grid->currentRow() == s.row && editorHasFocus(); }));
        EXPECT_EQ(grid->currentRow(), s.row);
        if (s.text) {
            EXPECT_EQ(editorText(), s.text);
        }
    }

    // The editor was on row 0, which stays current after the cancel. Page Down from the grid
    // itself therefore has to open row 1, the one with "34".
    grid->endEdit(CloseEditorAction::Cancel);
    ASSERT_EQ(grid->editor(), nullptr);
    ASSERT_TRUE(focusForTyping(grid->viewport()));
    sim.Char(WXK_PAGEDOWN);
    ASSERT_TRUE(pumpUntil([&] { return grid->currentRow() == 1 && editorHasFocus(); }));
    EXPECT_EQ(editorText(), "34");
}

// Return or the keypad's Enter typed in an open value editor closes it as committed (the property's
// own editor has taken what was typed) and gives the keys back to the grid.
TEST(PropertyGrid, ReturnAndEnterCommitTheOpenEditor)
{
    const struct
    {
        const char* name;
        int key;
    } cases[] = { { "Return", WXK_RETURN }, { "keypad Enter", WXK_NUMPAD_ENTER } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each key gets a new panel, so neither the typed text nor the closing of one case reaches
        // the next.
        PanelFixture f;
        PropertyGrid* grid = f.panel->grid();
        // Keeps each closing in order; a second one for the same key would show as a second entry.
        std::vector<CloseEditorAction> closed;
        grid->editorClosing.connect(nullptr, [&](wxWindow*, CloseEditorAction a) { closed.push_back(a); });
        ASSERT_TRUE(f.openEditorByClick(1));
        wxUIActionSimulator sim;
        // a key that closed the editor would leave no editor to look at
        wxWeakRef<wxTextCtrl> edit = dynamic_cast<wxTextCtrl*>(grid->editor());
        ASSERT_TRUE(edit);
        edit->SetFocus();
        // The weak reference turns null if the editor is destroyed, so each poll tests it before
        // use.
        ASSERT_TRUE(pumpUntil([&] { return edit && wxWindow::FindFocus() == edit; }));
        // With all the text selected the 9 replaces "34"; otherwise the value would be something
        // like "349" and never equal "9".
        edit->SelectAll();
        sim.Char('9');
        ASSERT_TRUE(pumpUntil([&] { return edit && edit->GetValue() == "9"; })) << "the editor went while typing";
        sim.Char(c.key);
        ASSERT_TRUE(pumpUntil([&] { return grid->editor() == nullptr; })) << "the editor stays open";
        EXPECT_EQ(closed, (std::vector<CloseEditorAction> { CloseEditorAction::Commit })) << "closed as committed, once";
        // The focus may return only after further events, hence the wait instead of a direct
        // check.
        EXPECT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == grid->viewport(); }));
    }
}

// Tab into the grid opens the current row's value editor; Shift+Tab out of an open editor commits it.
// Tab in an open editor and Shift+Tab without one go on to the next window.
TEST(PropertyGrid, TabOpensTheEditorAndShiftTabCommitsIt)
{
    PanelFixture f;
    PropertyGrid* grid = f.panel->grid();
    grid->SetFocusFromKbd();
    ASSERT_FALSE(grid->selection().isEmpty());
    ASSERT_EQ(grid->selection().at(0).row(), 0);
    // Hands the navigation event straight to the grid's handler instead of simulating a Tab key.
    // ProcessEvent() returns when the handling is done, so the checks that follow need no pumping.
    auto navigate = [grid](bool forward) {
        wxNavigationKeyEvent event;
        event.SetFromTab(true);
        event.SetDirection(forward);
        event.SetEventObject(grid);
        grid->GetEventHandler()->ProcessEvent(event);
    };
    std::vector<CloseEditorAction> closed;
    grid->editorClosing.connect(nullptr, [&](wxWindow*, CloseEditorAction a) { closed.push_back(a); });
    // Backwards with no editor open must not open one; the forward call after it must.
    navigate(false);
    EXPECT_EQ(grid->editor(), nullptr);
    navigate(true);
    ASSERT_NE(grid->editor(), nullptr);
    auto* edit = dynamic_cast<wxTextCtrl*>(grid->editor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->GetValue(), "12");
    // ChangeValue() sets the text without sending a text event, so the edit is seen by nobody
    // until the editor is closed.
    edit->ChangeValue("77");
    navigate(true);
    // Compares the pointer, so an editor that was closed and opened again would normally be
    // noticed as well.
    EXPECT_EQ(grid->editor(), edit); // still open, nothing committed
    EXPECT_TRUE(closed.empty());
    navigate(false);
    EXPECT_EQ(grid->editor(), nullptr);
    EXPECT_EQ(closed, (std::vector<CloseEditorAction> { CloseEditorAction::Commit }));

    // a navigation that is not from Tab leaves the grid alone
    wxNavigationKeyEvent other;
    // Same direction as the call that opened an editor above; only the Tab flag differs, so the
    // flag alone decides.
    other.SetFromTab(false);
    other.SetDirection(true);
    other.SetEventObject(grid);
    grid->GetEventHandler()->ProcessEvent(other);
    EXPECT_EQ(grid->editor(), nullptr);
}

// Names and values are a pixel apart across and down; the name column starts 160 pixels wide.
TEST(PropertyGrid, CellsAreAPixelApart)
{
    PanelFixture f;
    PropertyGrid* grid = f.panel->grid();
    EXPECT_EQ(grid->columnAxis()->spacing(), 1);
    EXPECT_EQ(grid->rowAxis()->spacing(), 1);
    const wxRect name = grid->cellRect(0, 0);
    const wxRect value = grid->cellRect(0, 1);
    const wxRect below = grid->cellRect(1, 0);
    // GetRight() is the last pixel inside the rectangle. One 1 steps past it and the other is the
    // gap: a name cell at x 0 and 160 wide ends at 159, and the value starts at 161.
    EXPECT_EQ(value.x, name.GetRight() + 1 + 1);
    EXPECT_EQ(below.y, name.GetBottom() + 1 + 1);
}

TEST(PropertyGridPanel, SashStartsAt80AndRoundTrips)
{
    PanelFixture f;
    // The pane gets its height through layout, which may need some events; the sizes are printed
    // if it never reaches 80.
    ASSERT_TRUE(pumpUntil([&] { return f.panel->descriptionPane()->GetSize().y == 80; }))
        << f.panel->descriptionPane()->GetSize().y << " of " << f.panel->GetSize().y << ", sash "
        << f.panel->splitter()->sashFromEnd();
    // a cleared description keeps the pane's minimum, so the sash stays where it was put
    f.panel->grid()->clearSelection();
    f.panel->descriptionPane()->Clear();
    f.panel->splitter()->updateLayout();
    EXPECT_EQ(f.panel->descriptionPane()->GetSize().y, 80);
    EXPECT_EQ(f.panel->splitter()->sashFromEnd(), 80);
    // Differs from the starting 80, so a restored layout can be told from a fresh one.
    f.panel->splitter()->setSashFromEnd(120);
    ASSERT_TRUE(pumpUntil([&] { return f.panel->descriptionPane()->GetSize().y == 120; }));
    std::ostringstream out;
    {
        // The archive lives in its own block so that it is finished and destroyed before the
        // stream's text is taken.
        ArchiveXml archive(&out, ArchiveMode(0));
        archive.beginGroup(L"layout");
        f.panel->serializeLayout(archive);
        archive.endGroup();
    }
    const std::string saved = out.str();
    EXPECT_NE(saved.find("sash"), std::string::npos) << saved;
    // Moves the sash away from the saved 120; otherwise loading would pass without doing anything.
    f.panel->splitter()->setSashFromEnd(80);
    std::istringstream in(saved);
    {
        // The same serializeLayout() reads or writes depending on the archive's mode, and the
        // group name has to match the one used for saving.
        ArchiveXml archive(&in, ArchiveLoad);
        archive.beginGroup(L"layout");
        f.panel->serializeLayout(archive);
        archive.endGroup();
    }
    EXPECT_TRUE(pumpUntil([&] { return f.panel->descriptionPane()->GetSize().y == 120; }));

    // a layout with the sash at the end is one
    {
        // Zero is a valid position, unlike the negative one below. Only the move away from 120 is
        // checked, not where the sash ends up.
        std::istringstream closed("<layout><sash>0</sash></layout>");
        ArchiveXml archive(&closed, ArchiveLoad);
        archive.beginGroup(L"layout");
        f.panel->serializeLayout(archive);
        archive.endGroup();
    }
    EXPECT_NE(f.panel->splitter()->sashFromEnd(), 120) << "a sash at the end is taken";
    // Puts the sash back to a known place, against which each damaged layout is compared.
    f.panel->splitter()->setSashFromEnd(120);
    ASSERT_TRUE(pumpUntil([&] { return f.panel->descriptionPane()->GetSize().y == 120; }));

    // Not a number, negative, missing and empty: each must be ignored without an exception,
    // leaving the sash at 120. As nothing resets it between the rounds, a layout that moved it
    // would make the later rounds fail too.
    const char* damaged[] = { "<layout><sash>abc</sash></layout>", "<layout><sash>-7</sash></layout>",
        "<layout/>", "<layout><sash></sash></layout>" };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        std::istringstream bad(text);
        EXPECT_NO_THROW({
            ArchiveXml archive(&bad, ArchiveLoad);
            archive.beginGroup(L"layout");
            f.panel->serializeLayout(archive);
            archive.endGroup();
        });
        EXPECT_EQ(f.panel->splitter()->sashFromEnd(), 120);
    }
}

} // namespace
} // namespace vork::gui::wx::testing
