// The text tables of window trees: what each line says, and the comparison with a kept table.
#include "testing/layout_table.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <memory>

namespace {

using qor::testing::layoutTable;
using qor::testing::matchesLayoutTable;

// Builds a dialog with controls of several kinds at fixed places and checks the text layoutTable
// writes for it: the dialog's line first, then an indented line for each child. The tests compare
// parts of that text, make sure that changes to a control alter it, and hold it against a kept
// file with matchesLayoutTable. Tests that depend on rectangles first pump events until the OK
// button has its size.
struct Dialog
{
    Dialog()
    {
        window = new wxDialog(nullptr, wxID_ANY, "Settings", wxDefaultPosition, wxSize(300, 200));
        ok = new wxButton(window, wxID_OK, "OK", wxPoint(10, 150), wxSize(80, 30));
        note = new wxStaticText(window, wxID_ANY, "Name", wxPoint(10, 10), wxSize(60, 20));
        name = new wxTextCtrl(window, 1234, "Motor", wxPoint(80, 10), wxSize(120, 26));
        const wxString kinds[] = { "Signal", "Message" };
        kind = new wxChoice(window, wxID_ANY, wxPoint(80, 40), wxSize(120, 30), 2, kinds);
        kind->SetSelection(1);
        flag = new wxCheckBox(window, wxID_ANY, "Extended", wxPoint(10, 80), wxSize(100, 24));
        flag->Disable();
        list = new wxListCtrl(window, wxID_ANY, wxPoint(120, 80), wxSize(170, 60), wxLC_REPORT);
        list->InsertColumn(0, "Node", wxLIST_FORMAT_LEFT, 70);
        list->InsertColumn(1, "Size", wxLIST_FORMAT_RIGHT, 50);
        list->InsertItem(0, "ABS");
        list->SetItem(0, 1, "8");
        hidden = new wxPanel(window, wxID_ANY, wxPoint(0, 0), wxSize(5, 5));
        // Sits in a hidden panel, so that its label shows whether the table goes into hidden
        // windows.
        new wxButton(hidden, wxID_ANY, "Inside");
        hidden->Hide();
        window->Show();
    }
    // The dialog owns its controls and takes them along. A top-level window is not deleted at once
    // but when the event loop next gets to it.
    ~Dialog() { window->Destroy(); }

    wxDialog* window;
    wxButton* ok;
    wxStaticText* note;
    wxTextCtrl* name;
    wxChoice* kind;
    wxCheckBox* flag;
    wxListCtrl* list;
    wxPanel* hidden;
};

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(LayoutTable, EachControlHasItsRectangleFlagsAndWords)
{
    Dialog d;
    // Sizes may settle only once events are handled; a table taken earlier could show another
    // rectangle.
    qor::testing::pumpUntil([&] { return d.ok->GetSize() == wxSize(80, 30); });
    const std::string table = layoutTable(*d.window);
    struct Case
    {
        const char* line;
    };
    // A newline at both ends pins the whole line, so one word more or less fails; the entries
    // without a leading newline check only a line's end. 5100 is the value of wxID_OK, while
    // controls made with wxID_ANY show no number. Selections count from zero: "Message" is 1.
    const Case cases[] = {
        { "\n  wxButton #5100 10,150 80x30 label=\"OK\"\n" },
        { "\n  wxStaticText 10,10 60x20 label=\"Name\"\n" },
        { "\n  wxTextCtrl #1234 80,10 120x26 value=\"Motor\"\n" },
        { "items=[\"Signal\",\"Message\"] selection=1\n" },
        { "\n  wxCheckBox 10,80 100x24 disabled label=\"Extended\" state=0\n" },
        { "column=\"Node\"/70 column=\"Size\"/50/right rows=1 [\"ABS\"|\"8\"]\n" },
        { "\n  wxPanel 0,0 5x5 hidden\n" },
    };
    for (const Case& c : cases)
        EXPECT_TRUE(contains(table, c.line)) << c.line << " not in\n" << table;
    // The client size depends on the platform's window frame, so the comparison stops before it.
    EXPECT_TRUE(table.starts_with("wxDialog 300x200 client ")) << table;
    EXPECT_TRUE(contains(table.substr(0, table.find('\n')), "title=\"Settings\"")) << table;
    // a hidden window's children are not seen
    EXPECT_FALSE(contains(table, "Inside")) << table;
}

TEST(LayoutTable, AListOfSeveralSelectedItemsNamesThemAll)
{
    Dialog d;
    const wxString nodes[] = { "ABS", "ESP", "TCU" };
    auto* several = new wxListBox(d.window, wxID_ANY, wxPoint(200, 10), wxSize(90, 60), 3, nodes, wxLB_EXTENDED);
    several->SetSelection(0);
    // An extended list keeps item 0 selected when item 2 is added, hence selected=[0,2]; the
    // single-choice list below writes selection=1 instead.
    several->SetSelection(2);
    auto* one = new wxListBox(d.window, wxID_ANY, wxPoint(200, 80), wxSize(90, 60), 3, nodes, wxLB_SINGLE);
    one->SetSelection(1);
    const std::string table = layoutTable(*d.window);
    EXPECT_TRUE(contains(table, "items=[\"ABS\",\"ESP\",\"TCU\"] selected=[0,2]\n")) << table;
    EXPECT_TRUE(contains(table, "items=[\"ABS\",\"ESP\",\"TCU\"] selection=1\n")) << table;
}

TEST(LayoutTable, ChangesOfPlaceSizeStateAndWordsShow)
{
    Dialog d;
    qor::testing::pumpUntil([&] { return d.ok->GetSize() == wxSize(80, 30); });
    const std::string before = layoutTable(*d.window);
    // Each step changes one thing and stays in force for the steps after it.
    const std::function<void()> changes[] = {
        [&] { d.ok->Move(11, 150); },
        [&] { d.ok->SetSize(81, 30); },
        [&] { d.note->SetLabel("Names"); },
        [&] { d.name->ChangeValue("Motors"); },
        [&] { d.kind->SetSelection(0); },
        [&] { d.flag->Enable(); },
        [&] { d.list->SetColumnWidth(1, 51); },
        [&] { d.list->SetItem(0, 1, "7"); },
        [&] { d.note->Hide(); },
        [&] { d.ok->SetToolTip("Keeps the settings"); },
        [&] { d.note->SetForegroundColour(*wxRED); },
    };
    std::string last = before;
    for (size_t i = 0; i < std::size(changes); ++i) {
        changes[i]();
        qor::testing::pumpFor(30);
        const std::string now = layoutTable(*d.window);
        // Compared with the table just before, not with the first one: after the button has moved
        // to 11, every later table would differ from the first anyway.
        EXPECT_NE(now, last) << "change " << i << " not in the table";
        last = now;
    }
}

TEST(LayoutTable, AKeptTableMatchesAndADifferentOneNamesTheLine)
{
    Dialog d;
    qor::testing::pumpUntil([&] { return d.ok->GetSize() == wxSize(80, 30); });
    const auto folder = qor::testing::scratchFolder();
    const auto kept = folder / "settings_dialog.txt";

    // no table yet: a failure that writes the window's table for reading through
    const auto missing = matchesLayoutTable(*d.window, kept, 200);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(contains(missing.message(), "no table")) << missing.message();
    // The written table takes the kept file's name, in the layouts folder of the build.
    const auto written = std::filesystem::path(QOR_BINARY_DIR) / "layouts" / "settings_dialog.txt";
    ASSERT_TRUE(std::filesystem::exists(written));
    EXPECT_EQ(qor::testing::readFile(written), layoutTable(*d.window));

    qor::testing::writeFile(kept, layoutTable(*d.window));
    EXPECT_TRUE(matchesLayoutTable(*d.window, kept, 200));

    d.note->SetLabel("Title");
    const auto differs = matchesLayoutTable(*d.window, kept, 200);
    EXPECT_FALSE(differs);
    EXPECT_TRUE(contains(differs.message(), "line 3 kept:   " "  wxStaticText 10,10 60x20 label=\"Name\""))
        << differs.message();
    EXPECT_TRUE(contains(differs.message(), "label=\"Title\"")) << differs.message();
}

TEST(LayoutTable, AWindowSizedLateIsWaitedFor)
{
    Dialog d;
    qor::testing::pumpUntil([&] { return d.ok->GetSize() == wxSize(80, 30); });
    const auto kept = qor::testing::scratchFolder() / "late.txt";
    d.ok->SetSize(90, 30);
    qor::testing::pumpFor(20);
    // The kept table has the button 90 wide. It is set back to 80 next, so the first comparison
    // cannot match.
    qor::testing::writeFile(kept, layoutTable(*d.window));
    d.ok->SetSize(80, 30);
    // Declared after the dialog and so destroyed before it; its handler uses the dialog's button.
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { d.ok->SetSize(90, 30); });
    timer.StartOnce(200);
    // The timer fires after 200 ms and only while events are handled, so the wait has to pump them
    // and compare again. The limit of 3000 leaves ample room.
    EXPECT_TRUE(matchesLayoutTable(*d.window, kept, 3000));
}

TEST(LayoutTable, AModulesDescriberWritesItsControlAsAWhole)
{
    Dialog d;
    qor::testing::pumpUntil([&] { return d.ok->GetSize() == wxSize(80, 30); });
    // Shown, because a hidden panel's children are left out anyway and the missing "Inside" would
    // prove nothing.
    d.hidden->Show();
    // Static, so the describer can read it without a capture and after this test has ended:
    // nothing here takes the describer out again.
    static const wxWindow* known = nullptr;
    known = d.hidden;
    qor::testing::addLayoutDescriber([](const wxWindow& window) -> std::optional<std::string> {
        if (&window != known)
            return std::nullopt;
        // Follows the rectangle directly, so it brings its own leading space. A described window's
        // children are not listed.
        return std::string(" gauge face");
    });
    const std::string table = layoutTable(*d.window);
    // From here on the describer answers nullopt for every window.
    known = nullptr;
    EXPECT_TRUE(contains(table, "\n  wxPanel 0,0 5x5 gauge face\n")) << table;
    EXPECT_FALSE(contains(table, "Inside")) << table;
    EXPECT_TRUE(contains(table, "label=\"OK\"")) << table;
}

} // namespace
