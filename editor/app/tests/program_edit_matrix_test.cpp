// Every edit a user makes reaches the file: each case edits one property of one object through its
// sheet or through its list cell in the running program, saves, and reads the saved file back. The
// file must differ from the original by exactly the lines the edit stands for, and the database a
// fresh process reads from it must differ from the original's by exactly the edited values.
#include "editor/app/tests/program_fixture.h"
#include "editor/app/tests/program_file_dump.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/app/editor_app.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/explorer/gui/internal/explorer_panes.h"
#include "editor/sheets/attribute_page.h"
#include "editor/sheets/value_description_page.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/sigsheet/signal_sheet.h"
#include "editor/tests/table_reader.h"
#include "editor/viewdata/view_data_root.h"
#include "mfc/grid_list_ctrl.h"
#include "vork/widgets/tests/gui_util.h"

#include "platform/com/types.h"
#include "platform/ui/ui.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/odcombo.h>
#include <wx/msgdlg.h>
#include <wx/propdlg.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace editor {
namespace {

namespace fs = std::filesystem;
using testing::ProgramTest;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

// Every object kind the editor edits, each with a comment and an attribute value: the network, two
// nodes, messages with plain and multiplexed signals, a value table, value descriptions of a signal
// and of an environment variable; no start-value definition.
constexpr char kPlain[] = "VERSION \"\"\n"
                          "NS_ :\n"
                          "\tNS_DESC_\n\tCM_\n\tBA_DEF_\n\tBA_\n\tVAL_\n\tCAT_DEF_\n\tCAT_\n\tFILTER\n\tBA_DEF_DEF_\n"
                          "\tEV_DATA_\n\tENVVAR_DATA_\n\tSGTYPE_\n\tSGTYPE_VAL_\n\tBA_DEF_SGTYPE_\n\tBA_SGTYPE_\n\tSIG_TYPE_REF_\n\tVAL_TABLE_\n\tSIG_GROUP_\n"
                          "\tSIG_VALTYPE_\n\tSIGTYPE_VALTYPE_\n\tBO_TX_BU_\n\tBA_DEF_REL_\n\tBA_REL_\n\tBA_DEF_DEF_REL_\n\tBU_SG_REL_\n\tBU_EV_REL_\n\tBU_BO_REL_\n\tSG_MUL_VAL_\n"
                          "BS_:\n"
                          "BU_: N1 N2\n"
                          "VAL_TABLE_ Onoff 0 \"off\" 1 \"on\" ;\n"
                          "BO_ 100 M1: 8 N1\n"
                          " SG_ Gear : 0|8@1+ (0.5,0) [0|127.5] \"rpm\" N2\n"
                          " SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" N2\n"
                          "BO_ 200 M2: 2 N1\n"
                          " SG_ Flag : 0|1@1+ (1,0) [0|1] \"\" N2\n"
                          "BO_ 300 M3: 4 N2\n"
                          " SG_ Mux M : 0|4@1+ (1,0) [0|15] \"\" N1\n"
                          " SG_ Low m0 : 8|8@1+ (1,0) [0|255] \"\" N1\n"
                          "EV_ Speed: 0 [0|250] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;\n"
                          "CM_ \"the network\";\n"
                          "CM_ BU_ N1 \"engine unit\";\n"
                          "CM_ BO_ 100 \"engine\";\n"
                          "CM_ SG_ 100 Gear \"the gear\";\n"
                          "CM_ EV_ Speed \"vehicle speed\";\n"
                          "BA_DEF_ \"DBName\" STRING ;\n"
                          "BA_DEF_ \"Owner\" STRING ;\n"
                          "BA_DEF_ BU_ \"Role\" STRING ;\n"
                          "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 10000;\n"
                          "BA_DEF_ SG_ \"SigLevel\" INT 0 9;\n"
                          "BA_DEF_ EV_ \"EvScale\" FLOAT 0 100;\n"
                          "BA_DEF_DEF_ \"DBName\" \"\";\n"
                          "BA_DEF_DEF_ \"Owner\" \"\";\n"
                          "BA_DEF_DEF_ \"Role\" \"\";\n"
                          "BA_DEF_DEF_ \"GenMsgCycleTime\" 0;\n"
                          "BA_DEF_DEF_ \"SigLevel\" 0;\n"
                          "BA_DEF_DEF_ \"EvScale\" 0;\n"
                          "BA_ \"DBName\" \"Drive\";\n"
                          "BA_ \"Owner\" \"team\";\n"
                          "BA_ \"Role\" BU_ N1 \"master\";\n"
                          "BA_ \"GenMsgCycleTime\" BO_ 100 10;\n"
                          "BA_ \"SigLevel\" SG_ 100 Gear 3;\n"
                          "BA_ \"EvScale\" EV_ Speed 1.5;\n"
                          "VAL_ 100 Temp 0 \"cold\" 1 \"warm\" ;\n"
                          "VAL_ Speed 0 \"stop\" ;\n";

// The same with the start-value definition.
std::string WithStartValue()
{
    // The definition goes in front of the first default line and its default right behind that
    // line. The anchor is searched anew for the second insertion, since the first one moved it. It
    // must be in kPlain: a position not found makes insert throw.
    std::string text = kPlain;
    const std::string anchor = "BA_DEF_DEF_ \"DBName\" \"\";\n";
    text.insert(text.find(anchor), "BA_DEF_ SG_ \"GenSigStartValue\" INT 0 1000;\n");
    text.insert(text.find(anchor) + anchor.size(), "BA_DEF_DEF_ \"GenSigStartValue\" 0;\n");
    return text;
}

// The same with the nodes' "Role" an enumeration.
std::string WithEnumRole()
{
    std::string text = kPlain;
    const auto replace = [&text](const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
    };
    // Definition, default and value change together, since an enumeration's value is written as an
    // index into its list: N1's 1 stands for "slave", where the plain file gives N1 "master". N2
    // has no value and reads the default "master".
    replace("BA_DEF_ BU_ \"Role\" STRING ;", "BA_DEF_ BU_ \"Role\" ENUM \"master\",\"slave\";");
    replace("BA_DEF_DEF_ \"Role\" \"\";", "BA_DEF_DEF_ \"Role\" \"master\";");
    replace("BA_ \"Role\" BU_ N1 \"master\";", "BA_ \"Role\" BU_ N1 1;");
    return text;
}

// The same with the nodes' address attribute, N1 at 37.
std::string WithAddress()
{
    std::string text = kPlain;
    const std::string anchor = "BA_DEF_DEF_ \"DBName\" \"\";\n";
    text.insert(text.find(anchor), "BA_DEF_ BU_ \"NmStationAddress\" INT 0 254;\n");
    text.insert(text.find(anchor) + anchor.size(), "BA_DEF_DEF_ \"NmStationAddress\" 254;\n");
    // The value is placed before the first value description. The blank after "VAL_ 100" belongs
    // to the text searched for, so the VAL_TABLE_ line does not match. N2 gets no value and so has
    // the default 254.
    text.insert(text.find("VAL_ 100 "), "BA_ \"NmStationAddress\" BU_ N1 37;\n");
    return text;
}

using testing::Difference;
using testing::Dump;
using testing::FreshDump;
using testing::Joined;
using testing::KeyOf;
using testing::Normal;

/// The line with each whole word `from` (between blanks, dots, "=" or the ends) made `to`.
std::string Renamed(const std::string& line, const std::string& from, const std::string& to)
{
    // A position past the end counts as a bound. The colon and the underscore count too, so that
    // names derived from an object follow its rename: with Speed made Rate, "valuetable VtEv_Speed
    // entries=0:stop;" becomes "valuetable VtEv_Rate entries=0:stop;", while a longer word such as
    // "Speedy" stays.
    const auto bound = [&](std::size_t at) { return at >= line.size() || std::string(" .=:_").find(line[at]) != std::string::npos; };
    std::string out;
    std::size_t at = 0;
    // Copies character by character and steps over a whole match, so replaced text is not searched
    // again. `from` must not be empty, since an empty match would not move the position on.
    while (at < line.size()) {
        if (line.compare(at, from.size(), from) == 0 && (at == 0 || bound(at - 1)) && bound(at + from.size())) {
            out += to;
            at += from.size();
        } else {
            out += line[at++];
        }
    }
    return out;
}

// Where the edit is made: in a field of the object's sheet or in its cell in the list.
enum class Way { Sheet, Cell };

// One edit and all it may change. Sheet and Cell fill the members by position as far as
// startValueDefined, so a new member belongs behind that one, with a default; the wrappers such as
// Refused and Renaming set the later ones.
struct MatrixCase
{
    const char* name;
    Way way;
    // The object's row: the tree item (a top-level branch, an item below it or "") and the row's text.
    const char* branch;
    // A path below the branch with "/" between its steps, as in "N1/Tx Messages"; empty when the
    // branch itself shows the list.
    const char* below;
    // The text of the list's first column, which is not the object's name in every list: the
    // attribute definitions are found by the kind of object they belong to, such as "Signal".
    const char* row;
    // Sheet: the page's title and the field's label (the attribute's name on an Attributes page, ""
    // for a page's only text). Cell: "" and the column's title.
    const char* page;
    const char* field;
    // The text typed or the entry chosen; for a check box "1" sets it and anything else clears it.
    // A line break is typed as Return in a sheet's text box.
    const char* typed;
    // The saved file: the lines it gains and loses.
    std::vector<std::string> added;
    // An edit that replaces a line stands in both lists, the new line in added and the old one
    // here. One that writes a value for the first time leaves this empty.
    std::vector<std::string> removed;
    // The values of the fresh read that are new ("key=value"); every other value stays as it was.
    std::vector<std::string> changed;
    // The file comes with the "GenSigStartValue" definition (WithStartValue); otherwise the save
    // has to add it.
    bool startValueDefined = false;
    bool enumRole = false; ///< the nodes' "Role" an enumeration (WithEnumRole)
    bool addressDefined = false; ///< the nodes' address attribute defined (WithAddress)
    /// An edit of the sheet other than typing into a field.
    std::function<void(wxDialog*)> edit = {};
    // A rename: the fresh read's values of the object under its old name are compared under the new.
    const char* renamedFrom = nullptr;
    const char* renamedTo = nullptr;
    // A property the file cannot keep: its field is disabled, its cell opens no editor, nothing changes.
    bool refused = false;

    // GoogleTest finds this function by the argument's type and prints the case by name; without
    // it the report would show the bytes of the structure.
    friend void PrintTo(const MatrixCase& c, std::ostream* out) { *out << c.name; }
};

// Strips what a label carries besides its text: the "&" that marks the access key, then colons and
// blanks at the end. "&Name:" becomes "Name", and so the cases can give plain names.
std::string Plain(const wxString& label)
{
    std::string text = label.utf8_string();
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    while (!text.empty() && (text.back() == ':' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Goes through the children depth first, each parent before its own children, and leaves out the
// window it starts from. The order matters where EditSheet takes the last shown text box of a
// page.
void CollectWindows(wxWindow* window, std::vector<wxWindow*>& found)
{
    for (wxWindow* child : window->GetChildren()) {
        found.push_back(child);
        CollectWindows(child, found);
    }
}

// The kinds of control that EditSheet can fill in. wxOwnerDrawnComboBox is not derived from
// wxComboBox and so is named on its own. A kind added here needs a way to be filled in there as
// well.
bool IsField(wxWindow* window)
{
    return dynamic_cast<wxTextCtrl*>(window) || dynamic_cast<wxChoice*>(window) || dynamic_cast<wxComboBox*>(window)
        || dynamic_cast<wxOwnerDrawnComboBox*>(window) || dynamic_cast<wxCheckBox*>(window);
}

/// The field a label names on the page: a check box of that label, or the shown field beside the
/// label (right of it, on its line), or below it; null when there is none.
wxWindow* FieldLabelled(wxWindow* page, const std::string& label)
{
    std::vector<wxWindow*> windows;
    CollectWindows(page, windows);
    // Check boxes come first because they carry the label themselves; there is no neighbour to
    // look for.
    for (wxWindow* w : windows)
        if (dynamic_cast<wxCheckBox*>(w) && w->IsShown() && Plain(w->GetLabel()) == label)
            return w;
    for (wxWindow* w : windows) {
        // What remains is a possible label. Fields and buttons are left out, so that a text box or
        // button showing the same words is not taken for one.
        if (!w->IsShown() || IsField(w) || dynamic_cast<wxButton*>(w) || Plain(w->GetLabel()) != label)
            continue;
        const wxRect at = w->GetScreenRect();
        wxWindow* best = nullptr;
        // Larger than any distance on a screen, so the first candidate is taken.
        int bestDistance = 1 << 30;
        for (wxWindow* field : windows) {
            if (!IsField(field) || !field->IsShown())
                continue;
            const wxRect place = field->GetScreenRect();
            // The label's middle is compared with the field's height, because a label is lower
            // than its field and their upper edges differ.
            const int middle = at.y + at.height / 2;
            int distance = -1;
            // Beside the label, the distance is the step to the right; below it, the vertical step
            // plus 1000, so a field on the same line wins. For a label at 10,100 of 60x16, a field
            // at 80,98 with height 22 counts 70 and one at 10,120 counts 1020. The 4 pixels allow
            // for uneven alignment; a field elsewhere keeps -1 and is no candidate.
            if (place.x >= at.x + at.width / 2 && middle >= place.y - 4 && middle <= place.y + place.height + 4)
                distance = place.x - at.x;
            else if (place.y >= at.y + at.height - 4 && std::abs(place.x - at.x) < 40)
                distance = 1000 + place.y - at.y;
            if (distance >= 0 && distance < bestDistance) {
                bestDistance = distance;
                best = field;
            }
        }
        // A label without a field near it is passed over, and the next one with the same text is
        // tried.
        if (best)
            return best;
    }
    return nullptr;
}

/// Types the text into the box as a user does: the box focused, its text selected, then typed.
void TypeInto(wxTextCtrl* box, const std::string& text)
{
    // The simulator sends its keys to whichever window has the focus, so nothing is typed until
    // the box has it. A failed assertion here leaves this function alone; callers that must stop
    // ask HasFatalFailure.
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(box));
    box->SetFocus();
    box->SelectAll();
    wxUIActionSimulator sim;
    // Typing an empty text would send no key and leave the old one standing, so the selected text
    // is deleted instead.
    if (text.empty()) {
        sim.Char(WXK_DELETE);
    } else {
        // a line break is the Return key, as a user types it in a box of several lines
        std::size_t from = 0;
        // "master\nslave" is typed as "master", Return, "slave". An empty line sends nothing but
        // its Return, and the text after the last break ends the loop.
        for (std::size_t at = text.find('\n'); ; at = text.find('\n', from)) {
            const std::string line = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
            if (!line.empty())
                sim.Text(line.c_str());
            if (at == std::string::npos)
                break;
            sim.Char(WXK_RETURN);
            from = at + 1;
        }
    }
    // The keys arrive as events after the calls return. Waiting for the full text keeps a
    // following click or key from overtaking them.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return box->GetValue().utf8_string() == text; }, 5000))
        << box->GetValue() << " instead of " << text;
}

/// Chooses the entry of that text in the choice and tells its handlers, as a click on it does.
void Choose(wxWindow* field, const std::string& text)
{
    if (auto* drawn = dynamic_cast<wxOwnerDrawnComboBox*>(field)) {
        const int index = drawn->FindString(wxString::FromUTF8(text));
        ASSERT_NE(index, wxNOT_FOUND) << text;
        drawn->SetSelection(index);
        // SetSelection changes the control without an event, so the handlers of the sheet would
        // not learn of the choice. The event carries the same index and text that a user's click
        // would give.
        wxCommandEvent event(wxEVT_COMBOBOX, drawn->GetId());
        event.SetEventObject(drawn);
        event.SetInt(index);
        event.SetString(drawn->GetString(index));
        drawn->GetEventHandler()->ProcessEvent(event);
        return;
    }
    // Any other kind of field ends in this assertion; the callers have sorted out text boxes,
    // combo boxes and check boxes before.
    auto* choice = dynamic_cast<wxChoice*>(field);
    ASSERT_NE(choice, nullptr);
    const int index = choice->FindString(wxString::FromUTF8(text));
    ASSERT_NE(index, wxNOT_FOUND) << text;
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(index);
    event.SetString(choice->GetString(index));
    choice->GetEventHandler()->ProcessEvent(event);
}

/// Types the value of the attribute named so into its cell of the Attributes page and takes it
/// with Return.
void TypeAttributeValue(VSgbUserAttributeListDialog& page, const std::string& attribute, const std::string& text)
{
    CGridListCtrlEx& grid = *page.Grid();
    // The attribute is found by name, so its place in the grid does not matter; -1 means that the
    // object has no such attribute.
    const int row = page.RowOf(attribute);
    ASSERT_GE(row, 0) << attribute;
    page.Select(row);
    grid.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(grid.viewport()));
    // Column 1 is the value. The cell is clicked twice, as a user begins an edit with a second
    // click on the current cell, and the box is expected after that.
    grid.HandleCellClick(row, 1);
    grid.HandleCellClick(row, 1);
    // A weak reference turns null when the window is destroyed. The last wait relies on that to
    // see that Return has ended the edit.
    wxWeakRef<wxWindow> box(grid.GetInPlaceEdit());
    ASSERT_TRUE(box) << "no edit box";
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == box.get(); }));
    grid.GetInPlaceEdit()->SelectAll();
    wxUIActionSimulator sim;
    sim.Text(text.c_str());
    // The box is fetched anew at each look, since it may be gone by then. Return must follow the
    // complete text, or a part of it would be taken as the value.
    ASSERT_TRUE(qor::testing::pumpUntil(
        [&] { return grid.GetInPlaceEdit() && grid.GetInPlaceEdit()->GetValue().utf8_string() == text; }));
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return !box; }));
}

/// The field's edit on the sheet's page of that title.
void EditSheet(wxDialog* dialog, const MatrixCase& c)
{
    auto* sheet = dynamic_cast<wxPropertySheetDialog*>(dialog);
    ASSERT_NE(sheet, nullptr);
    wxBookCtrlBase* book = sheet->GetBookCtrl();
    wxWindow* page = nullptr;
    std::string titles;
    // The loop runs on after a match, so the failure message can list all the titles the sheet
    // has.
    for (std::size_t i = 0; i < book->GetPageCount(); ++i) {
        titles += "[" + book->GetPageText(i).utf8_string() + "] ";
        if (Plain(book->GetPageText(i)) == c.page) {
            book->SetSelection(i);
            page = book->GetPage(i);
        }
    }
    ASSERT_NE(page, nullptr) << c.page << " among " << titles;
    wxTheApp->ProcessPendingEvents();
    // An edit of the case's own takes the place of the typing. It runs with its page already
    // selected and its events handled.
    if (c.edit) {
        c.edit(dialog);
        return;
    }
    if (std::string(c.page) == "Attributes") {
        VSgbUserAttributeListDialog* attributes = nullptr;
        // The book knows windows and the sheet knows page objects. The object whose window is the
        // selected page gives access to the attribute grid.
        if (auto* object = dynamic_cast<CPropertySheet*>(dialog))
            for (int i = 0; i < object->GetPageCount(); ++i)
                if (auto* found = dynamic_cast<VSgbUserAttributeListDialog*>(object->GetPage(i));
                    found && found->GetSafeWnd() == page)
                    attributes = found;
        ASSERT_NE(attributes, nullptr) << "no attributes page";
        TypeAttributeValue(*attributes, c.field, c.typed);
        return;
    }
    wxWindow* field = nullptr;
    // Without a label the last shown text box of the page is taken, which is the only one on a
    // page such as Comment.
    if (!*c.field) {
        std::vector<wxWindow*> windows;
        CollectWindows(page, windows);
        for (wxWindow* w : windows)
            if (dynamic_cast<wxTextCtrl*>(w) && w->IsShown())
                field = w;
    } else {
        field = FieldLabelled(page, c.field);
    }
    ASSERT_NE(field, nullptr) << "no field " << c.field << " on " << c.page;
    // A disabled field is all a refused case asks for. The caller still presses OK, and the
    // document must stay unmodified.
    if (c.refused) {
        EXPECT_FALSE(field->IsEnabled()) << c.field << " can be typed into";
        return;
    }
    ASSERT_TRUE(field->IsEnabled()) << c.field << " is disabled";
    if (auto* box = dynamic_cast<wxTextCtrl*>(field)) {
        TypeInto(box, c.typed);
    } else if (auto* combo = dynamic_cast<wxComboBox*>(field)) {
        combo->SetValue(wxString::FromUTF8(c.typed));
    } else if (auto* check = dynamic_cast<wxCheckBox*>(field)) {
        // SetValue on a check box sends no event, so the handler is told with one made here,
        // carrying the new state.
        check->SetValue(std::string(c.typed) == "1");
        wxCommandEvent event(wxEVT_CHECKBOX, check->GetId());
        event.SetEventObject(check);
        event.SetInt(check->GetValue());
        check->GetEventHandler()->ProcessEvent(event);
    } else {
        // Choices end up here: "CAN Extended" for message 200 is saved as 2147483848, which is 200
        // plus 2^31, the bit that marks an extended identifier in a DBC file. "Motorola" for Gear
        // moves the written start bit from 0 to 7, since that byte order counts from the highest
        // bit.
        Choose(field, c.typed);
    }
}

/// The program with one file open and the explorer's or a view's list of one kind of object.
class MatrixFixture : public ProgramTest
{
protected:
    void TearDown() override
    {
        // Answers what the program asks when it closes, for instance over a document a failed case
        // left modified: No where there is such a button, otherwise the dialog is cancelled. It
        // stays in place until the base class is done.
        DialogAnswerer closing("program_matrix_close", [](wxDialog* dialog) {
            if (!clickButton(dialog, platform::ui::IDNO))
                dialog->EndModal(wxID_CANCEL);
        });
        ProgramTest::TearDown();
    }

    /// The list of the objects: the explorer's below the tree item, or the view a View command
    /// ("@" and its number) opens.
    bool Open(const std::string& branch, const std::string& below)
    {
        // Starts from the explorer's list; a view command replaces it below. Every other helper
        // works on the list chosen here, so Open has to come first.
        mList = ExplorerList();
        if (branch[0] == '@') {
            // "@32861" sends command 32861. The view it opens is found by its list, not by its
            // window.
            Editor().OnCommand(static_cast<unsigned>(std::stoul(branch.substr(1))));
            return qor::testing::pumpUntil([&] {
                // Looks through all top-level windows for a shown list that is not the explorer's
                // and has rows. Until there is one, mList stays the explorer's list and the wait
                // goes on; when the time runs out, the result is false.
                std::vector<VSgbExplListView*> shown;
                for (wxWindow* top : wxTopLevelWindows)
                    CollectShownLists(top, shown);
                for (VSgbExplListView* list : shown)
                    if (list != ExplorerList() && list->GetItemCount() > 0)
                        mList = list;
                return mList != ExplorerList();
            });
        }
        if (!SelectTreeItem(branch))
            return false;
        if (below.empty())
            return true;
        // each step of the path one level further down
        VSgbExplTreeView* tree = ExplorerTree();
        // "N1/Tx Messages" gives the steps "N1" and "Tx Messages". Each is looked for among the
        // children of the item the step before has selected.
        std::istringstream path(below);
        for (std::string step; std::getline(path, step, '/');) {
            const wxTreeItemId top = tree->GetSelection();
            // The qualified call goes straight to wxTreeCtrl. The events are handled before the
            // children are read, so items added on expanding are there.
            tree->wxTreeCtrl::Expand(top);
            wxTheApp->ProcessPendingEvents();
            bool found = false;
            wxTreeItemIdValue cookie;
            // An item matches by its whole text or by the step followed by " (", so "M1" finds
            // "M1" and "M1 (...)" but not "M10".
            for (wxTreeItemId item = tree->GetFirstChild(top, cookie); item.IsOk() && !found;
                 item = tree->GetNextChild(top, cookie))
                if (const std::string shown = tree->GetItemText(item).utf8_string();
                    shown == step || shown.rfind(step + " (", 0) == 0) {
                    // The selection is both what the user would see and the starting point of the
                    // next step.
                    tree->SelectItem(item);
                    wxTheApp->ProcessPendingEvents();
                    found = true;
                }
            if (!found)
                return false;
        }
        return true;
    }

    static void CollectShownLists(wxWindow* window, std::vector<VSgbExplListView*>& found)
    {
        // Asks whether the list is visible with all its parents; a list on a hidden page or in a
        // hidden window would otherwise count.
        if (auto* list = dynamic_cast<VSgbExplListView*>(window); list && list->IsShownOnScreen())
            found.push_back(list);
        for (wxWindow* child : window->GetChildren())
            CollectShownLists(child, found);
    }

    std::string Titles()
    {
        // Serves the failure messages: a wrong column title in a case shows next to the titles the
        // list has.
        std::string titles;
        VSgbExplListView* list = mList;
        for (int column = 0; column < list->GetColumnCount(); ++column)
            titles += "[" + list->GetColumnTitle(column) + "] ";
        return titles;
    }

    /// The list row of the object of that name, -1 when the list lacks it.
    int RowNamed(const std::string& name)
    {
        VSgbExplListView* list = mList;
        // The first match counts. Among the attribute definitions the first column holds the kind
        // of object, so "Message" finds GenMsgCycleTime, the one definition the test file has for
        // messages.
        for (int r = 0; r < list->GetItemCount(); ++r)
            if (list->Logic().GetCellText(r, 0) == name)
                return r;
        return -1;
    }

    /// The list's column of that title, -1 when it has none.
    int ColumnTitled(const std::string& title)
    {
        for (int column = 0; column < mList->GetColumnCount(); ++column)
            if (mList->GetColumnTitle(column) == title)
                return column;
        return -1;
    }

    // The list that Open chose, null before it. The list belongs to its window, not to the
    // fixture.
    VSgbExplListView* mList = nullptr;
};

class EditMatrix : public MatrixFixture, public ::testing::WithParamInterface<MatrixCase>
{
protected:
    /// The list row of the case's object, -1 when the list lacks it.
    int RowOf(const MatrixCase& c) { return RowNamed(c.row); }

    /// Types the text into the cell's in-place editor as a user does and commits it with Return.
    void TypeIntoCell(const MatrixCase& c)
    {
        VSgbExplListView* list = mList;
        const int row = RowOf(c);
        int column = -1;
        for (int col = 0; col < list->GetColumnCount(); ++col)
            if (list->GetColumnTitle(col) == c.field)
                column = col;
        ASSERT_GE(row, 0) << c.row;
        ASSERT_GE(column, 0) << c.field << " among " << Titles();
        PaintEveryColumn();
        // The keys typed later go to the window with the focus, which must lie in the list for its
        // cell editor to get them.
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(list->viewport()));
        list->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // The cell of a property the file cannot keep must decline to open an editor; nothing is
        // typed then, and the caller checks that the document is unmodified.
        if (c.refused) {
            EXPECT_FALSE(list->StartCellEdit(row, column)) << "the cell opens an editor";
            return;
        }
        ASSERT_TRUE(list->StartCellEdit(row, column)) << "the cell opens no editor";
        wxTextCtrl* editor = nullptr;
        // The editor is a child of the list's viewport and is recognised as a shown text box
        // there; it may appear some events after the start.
        ASSERT_TRUE(qor::testing::pumpUntil(
            [&] {
                for (wxWindow* child : list->viewport()->GetChildren())
                    if (auto* e = dynamic_cast<wxTextCtrl*>(child); e && e->IsShown())
                        editor = e;
                return editor != nullptr;
            },
            5000));
        editor->SetFocus();
        editor->SelectAll();
        wxUIActionSimulator sim;
        // As in TypeInto, an empty text has to be made by deleting the selection.
        if (*c.typed)
            sim.Text(c.typed);
        else
            sim.Char(WXK_DELETE);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return editor->GetValue() == wxString::FromUTF8(c.typed); }, 5000))
            << editor->GetValue();
        sim.Char(WXK_RETURN);
        // The children are looked through again instead of asking the pointer, since ending the
        // edit may destroy the box.
        ASSERT_TRUE(qor::testing::pumpUntil(
            [&] {
                for (wxWindow* child : list->viewport()->GetChildren())
                    if (auto* e = dynamic_cast<wxTextCtrl*>(child); e && e->IsShown())
                        return false;
                return true;
            },
            5000));
        wxTheApp->ProcessPendingEvents();
    }
};

/// The saved file differs from the original by exactly the lines given, and the database a fresh
/// process reads from it differs from the original's by exactly the changed values (the values of
/// a renamed object compared under its new name).
void ExpectExactlyTheEdit(const std::string& original, const fs::path& dbc, const fs::path& untouched,
    const std::vector<std::string>& addedLines, const std::vector<std::string>& removedLines,
    const std::vector<std::string>& changed, const char* renamedFrom = nullptr, const char* renamedTo = nullptr)
{
    const std::string saved = qor::testing::readFile(dbc);
    // Gives the lines one text has and the other lacks. For a DLC changed from 2 to 4, "BO_ 200
    // M2: 4 N1" is gained and "BO_ 200 M2: 2 N1" is lost; a line the save merely rewrote in
    // another way would show up here and fail the case.
    const auto [added, removed] = Difference(original, saved);
    std::vector<std::string> wantAdded, wantRemoved;
    // The expected lines go through the same Normal as the file's and are sorted, so a case may
    // list them in any order and without the file's indentation.
    for (const std::string& line : addedLines)
        wantAdded.push_back(Normal(line));
    for (const std::string& line : removedLines)
        wantRemoved.push_back(Normal(line));
    std::sort(wantAdded.begin(), wantAdded.end());
    std::sort(wantRemoved.begin(), wantRemoved.end());
    EXPECT_EQ(added, wantAdded) << "gained:\n" << Joined(added) << "saved:\n" << saved;
    EXPECT_EQ(removed, wantRemoved) << "lost:\n" << Joined(removed) << "saved:\n" << saved;

    // What a fresh process reads: the new values, and the old values of their keys gone; nothing else.
    std::vector<std::string> before = FreshDump(untouched);
    // A rename changes the name in many keys at once. The old dump is rewritten with the new name,
    // so a rename case expects no changed values at all. Renaming disturbs the order, and
    // set_difference needs sorted input, hence the second sort.
    if (renamedFrom) {
        for (std::string& line : before)
            line = Renamed(line, renamedFrom, renamedTo);
        std::sort(before.begin(), before.end());
    }
    const std::vector<std::string> after = FreshDump(dbc);
    // Two empty dumps would be equal and let a rename case pass, so a failed read stops here.
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    std::vector<std::string> gained, lost;
    // Whole "key=value" lines are compared. A changed value therefore appears twice: its new line
    // among the gained and its old line among the lost.
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(gained));
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
    std::vector<std::string> want = changed;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(gained, want) << "read anew:\n" << Joined(gained);
    // An old line may vanish only where the same key has a new value: "message M2 dlc=2" may go
    // when "message M2 dlc=4" is expected. Any other lost line is a value the edit had no business
    // with.
    std::set<std::string> keys;
    for (const std::string& line : want)
        keys.insert(KeyOf(line));
    for (const std::string& line : lost)
        EXPECT_TRUE(keys.count(KeyOf(line))) << "read no more: " << line;
}

TEST_P(EditMatrix, TheSavedFileChangesByExactlyTheEdit)
{
    const MatrixCase& c = GetParam();
    // The first flag set decides the file, so a case can have one of the variants but not two
    // together.
    const std::string original = c.addressDefined ? WithAddress()
        : c.enumRole                              ? WithEnumRole()
        : c.startValueDefined                     ? WithStartValue()
                                                  : std::string(kPlain);
    // The files bear the case's name, so cases in the same scratch folder do not overwrite each
    // other. The untouched copy is read by a fresh process later, for comparison with the saved
    // file.
    const fs::path dbc = qor::testing::scratchFolder() / (std::string(c.name) + ".dbc");
    const fs::path untouched = qor::testing::scratchFolder() / (std::string(c.name) + "-original.dbc");
    qor::testing::writeFile(dbc, original);
    qor::testing::writeFile(untouched, original);
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(Open(c.branch, c.below)) << c.branch << " / " << c.below;
    // Collects the titles of dialogs the edit should not bring up; an edit that needs a question
    // answered fails.
    std::vector<std::string> boxes;
    if (c.way == Way::Sheet) {
        const int row = RowOf(c);
        ASSERT_GE(row, 0) << c.row;
        VSgbViewDataRoot* data = mList->GetViewData(row);
        ASSERT_NE(data, nullptr);
        bool edited = false;
        DialogAnswerer answerer(std::string("program_matrix_") + c.name, [&](wxDialog* dialog) {
            if (!edited && dynamic_cast<wxPropertySheetDialog*>(dialog)) {
                // Set before the edit, because a box that opens during it comes to the same
                // callback and must take the other branch.
                edited = true;
                EditSheet(dialog, c);
                vork::gui::wx::testing::saveScreenshot(dialog, std::string("program_matrix_") + c.name);
                clickButton(dialog, wxID_OK);
                // A sheet that declines OK is still modal. It is noted and cancelled, otherwise
                // EditProperties would not return and the test would hang.
                if (dialog->IsModal()) {
                    boxes.push_back("the sheet kept open");
                    dialog->EndModal(wxID_CANCEL);
                }
                return;
            }
            boxes.push_back(dialog->GetTitle().utf8_string());
            if (!clickButton(dialog, platform::ui::IDOK))
                dialog->EndModal(wxID_CANCEL);
        });
        data->EditProperties();
        wxTheApp->ProcessPendingEvents();
        ASSERT_TRUE(edited) << "no sheet";
    } else {
        DialogAnswerer answerer(std::string("program_matrix_") + c.name, [&](wxDialog* dialog) {
            boxes.push_back(dialog->GetTitle().utf8_string());
            // A question gets Yes and a plain box OK, so that the edit can go on to its end. The
            // title already noted still fails the case.
            if (!clickButton(dialog, platform::ui::IDYES) && !clickButton(dialog, platform::ui::IDOK))
                dialog->EndModal(wxID_CANCEL);
        });
        TypeIntoCell(c);
    }
    // The assertions in EditSheet and TypeIntoCell leave those functions only, so the test has to
    // stop itself before it saves a half-made edit.
    if (HasFatalFailure())
        return;
    // The part after the macro is evaluated only when the check fails, and then the vector has a
    // first entry.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    if (c.refused) {
        EXPECT_FALSE(document->IsModified());
        return;
    }
    // Asked before saving: an edit that went nowhere would otherwise show up as a missing line in
    // the file, with a less telling message.
    ASSERT_TRUE(document->IsModified()) << "the edit changed nothing";
    Editor().OnCommand(57603); // Save
    ASSERT_FALSE(document->IsModified());
    ExpectExactlyTheEdit(original, dbc, untouched, c.added, c.removed, c.changed, c.renamedFrom, c.renamedTo);
}

// Typing into a field of the sheet, or into the list cell under the column of that title.
MatrixCase Sheet(const char* name, const char* branch, const char* below, const char* row, const char* page,
    const char* field, const char* typed, std::vector<std::string> added, std::vector<std::string> removed,
    std::vector<std::string> changed, bool startValueDefined = false)
{
    // The values stand in the order of the struct's members. The members behind startValueDefined
    // keep their defaults until a wrapper sets them.
    return { name, Way::Sheet, branch, below, row, page, field, typed, std::move(added), std::move(removed),
        std::move(changed), startValueDefined };
}

MatrixCase Cell(const char* name, const char* branch, const char* below, const char* row, const char* title,
    const char* typed, std::vector<std::string> added, std::vector<std::string> removed,
    std::vector<std::string> changed, bool startValueDefined = false)
{
    // The page stays empty and the title takes the field's place, since TypeIntoCell looks for the
    // column by that member.
    return { name, Way::Cell, branch, below, row, "", title, typed, std::move(added), std::move(removed),
        std::move(changed), startValueDefined };
}

/// Adds a pair on the signal's Value Descriptions page with the button and types its description.
std::function<void(wxDialog*)> AddValueDescription(const std::string& description)
{
    // The description is copied into the function, because the case keeps it and runs it long
    // after this call has returned.
    return [description](wxDialog* dialog) {
        auto* sheet = dynamic_cast<VSgbSignalSheet*>(dialog);
        ASSERT_NE(sheet, nullptr);
        VSgbValueDescriptionDialog& page = sheet->DescriptionsPage();
        ASSERT_NE(page.AddButton(), nullptr);
        ASSERT_TRUE(page.AddButton()->IsShown()) << "no Add button";
        ASSERT_TRUE(page.AddButton()->IsEnabled());
        // The button's handler is called with an event made here, which needs neither the mouse
        // nor the focus; that the button is shown and enabled is asserted above.
        wxCommandEvent click(wxEVT_BUTTON, page.AddButton()->GetId());
        click.SetEventObject(page.AddButton());
        page.AddButton()->GetEventHandler()->ProcessEvent(click);
        // Flag starts without descriptions, so the new pair must be the only one. It gets the
        // value 0, which the saved line `VAL_ 200 Flag 0 "raised" ;` shows.
        ASSERT_EQ(page.List()->GetItemCount(), 1);
        ASSERT_TRUE(page.CommitCell(0, 1, description));
    };
}

MatrixCase Refused(MatrixCase c)
{
    // Takes the case by value and returns the changed copy, as the wrappers below do, so that they
    // can be put around one another in the table.
    c.refused = true;
    return c;
}

MatrixCase EnumRole(MatrixCase c)
{
    // Selects the file in which "Role" is an enumeration, the one kind of definition with a "Value
    // Range" to edit.
    c.enumRole = true;
    return c;
}

MatrixCase AddressDefined(MatrixCase c)
{
    // Selects the file with the address definition. There "0x26" typed for N1 is saved as 38 in
    // the attribute, and the fresh read shows it both as the address and as the attribute's value.
    c.addressDefined = true;
    return c;
}

MatrixCase Renaming(MatrixCase c, const char* from, const char* to)
{
    // The names are those in the dump, which need not be the case's row: the definition on the row
    // "Environmental Variable" is renamed from "EvScale" to "EvGain".
    c.renamedFrom = from;
    c.renamedTo = to;
    return c;
}

/// Types the description of the page's first pair.
std::function<void(wxDialog*)> EditValueDescription(const std::string& description)
{
    return [description](wxDialog* dialog) {
        auto* sheet = dynamic_cast<VSgbSignalSheet*>(dialog);
        ASSERT_NE(sheet, nullptr);
        VSgbValueDescriptionDialog& page = sheet->DescriptionsPage();
        // Relies on a signal that has a pair already. Temp does, and its first, 0 "cold", becomes
        // 0 "freezing" while 1 "warm" stays.
        ASSERT_GE(page.List()->GetItemCount(), 1);
        ASSERT_TRUE(page.CommitCell(0, 1, description));
    };
}

/// Removes the page's first pair with the Remove button.
std::function<void(wxDialog*)> RemoveValueDescription()
{
    return [](wxDialog* dialog) {
        auto* sheet = dynamic_cast<VSgbSignalSheet*>(dialog);
        ASSERT_NE(sheet, nullptr);
        VSgbValueDescriptionDialog& page = sheet->DescriptionsPage();
        // Temp has two pairs. With the first removed, 1 "warm" must remain, and the saved line
        // keeps that pair alone.
        ASSERT_GE(page.List()->GetItemCount(), 2);
        // The button works on the selection, and the events are handled first, so its enabled
        // state has caught up.
        page.List()->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        wxTheApp->ProcessPendingEvents();
        ASSERT_TRUE(page.RemoveButton() && page.RemoveButton()->IsEnabled());
        wxCommandEvent click(wxEVT_BUTTON, page.RemoveButton()->GetId());
        click.SetEventObject(page.RemoveButton());
        page.RemoveButton()->GetEventHandler()->ProcessEvent(click);
        ASSERT_EQ(page.List()->GetItemCount(), 1);
    };
}

MatrixCase WithEdit(MatrixCase c, std::function<void(wxDialog*)> edit)
{
    // The case keeps its page, which EditSheet selects before it runs the edit; field and typed
    // text are then not used.
    c.edit = std::move(edit);
    return c;
}

// The same property can change more through the cell than through the sheet, so both have cases. A
// new factor or offset in a cell moves the range with it: offset -5 makes Gear's [0|127.5] into
// [-5|122.5], from 0 * 0.5 - 5 and 255 * 0.5 - 5, and a length of 6 bits gives 63 * 0.5 = 31.5.
// The sheet's fields are edited one by one and leave the range as it was.
const MatrixCase kCases[] = {
    // The initial value lives in the start-value attribute as a raw value: 30 / 0.5. Without its
    // definition the save adds one, and every signal has the attribute's default from then on.
    Sheet("signal_initial_value_sheet_defined", "Signals", "", "Gear", "Definition", "Init. Value", "30",
        { "BA_ \"GenSigStartValue\" SG_ 100 Gear 60;" }, {},
        { "signal Gear initial=30", "signal Gear attribute GenSigStartValue=60" }, true),
    Sheet("signal_initial_value_sheet_undefined", "Signals", "", "Gear", "Definition", "Init. Value", "30",
        { "BA_DEF_ SG_ \"GenSigStartValue\" FLOAT 0 0;", "BA_DEF_DEF_ \"GenSigStartValue\" 0;",
            "BA_ \"GenSigStartValue\" SG_ 100 Gear 60;" },
        {},
        { "definition GenSigStartValue comment=", "definition GenSigStartValue default=0",
            "definition GenSigStartValue enums=", "definition GenSigStartValue maximum=0",
            "definition GenSigStartValue minimum=0", "definition GenSigStartValue object=10",
            "definition GenSigStartValue type=1", "signal Gear initial=30", "signal Gear attribute GenSigStartValue=60",
            "signal Flag attribute GenSigStartValue=0", "signal Low attribute GenSigStartValue=0",
            "signal Mux attribute GenSigStartValue=0", "signal Temp attribute GenSigStartValue=0" }),
    Cell("signal_initial_value_cell_defined", "Signals", "", "Temp", "Initial Value", "7",
        { "BA_ \"GenSigStartValue\" SG_ 100 Temp 7;" }, {},
        { "signal Temp initial=7", "signal Temp attribute GenSigStartValue=7" }, true),
    Cell("signal_initial_value_cell_undefined", "Signals", "", "Temp", "Initial Value", "-7",
        { "BA_DEF_ SG_ \"GenSigStartValue\" FLOAT 0 0;", "BA_DEF_DEF_ \"GenSigStartValue\" 0;",
            "BA_ \"GenSigStartValue\" SG_ 100 Temp -7;" },
        {},
        { "definition GenSigStartValue comment=", "definition GenSigStartValue default=0",
            "definition GenSigStartValue enums=", "definition GenSigStartValue maximum=0",
            "definition GenSigStartValue minimum=0", "definition GenSigStartValue object=10",
            "definition GenSigStartValue type=1", "signal Temp initial=-7", "signal Temp attribute GenSigStartValue=-7",
            "signal Flag attribute GenSigStartValue=0", "signal Gear attribute GenSigStartValue=0",
            "signal Low attribute GenSigStartValue=0", "signal Mux attribute GenSigStartValue=0" }),
    Sheet("signal_factor_sheet", "Signals", "", "Temp", "Definition", "Factor", "2",
        { "SG_ Temp : 8|8@1- (2,0) [-50|100] \"degC\" N2" }, { "SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" N2" },
        { "signal Temp factor=2" }),
    // The range follows the new factor: an 8-bit signed raw range times 2.
    Cell("signal_factor_cell", "Signals", "", "Temp", "Factor", "2",
        { "SG_ Temp : 8|8@1- (2,0) [-256|254] \"degC\" N2" }, { "SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" N2" },
        { "signal Temp factor=2", "signal Temp minimum=-256", "signal Temp maximum=254" }),
    Sheet("signal_unit_sheet", "Signals", "", "Temp", "Definition", "Unit", "K",
        { "SG_ Temp : 8|8@1- (1,0) [-50|100] \"K\" N2" }, { "SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" N2" },
        { "signal Temp unit=K" }),
    Cell("signal_unit_cell", "Signals", "", "Gear", "Unit", "km/h",
        { "SG_ Gear : 0|8@1+ (0.5,0) [0|127.5] \"km/h\" N2" }, { "SG_ Gear : 0|8@1+ (0.5,0) [0|127.5] \"rpm\" N2" },
        { "signal Gear unit=km/h" }),
    // A signal without a value table gets one of its own from its sheet.
    WithEdit(Sheet("value_description_added_sheet", "Signals", "", "Flag", "Value Descriptions", "", "",
                 { "VAL_ 200 Flag 0 \"raised\" ;" }, {},
                 { "signal Flag valuetable=VtSig_Flag", "valuetable VtSig_Flag comment=",
                     "valuetable VtSig_Flag entries=0:raised;" }),
        AddValueDescription("raised")),
    Sheet("message_dlc_sheet", "Messages", "", "M2", "Definition", "DLC", "4", { "BO_ 200 M2: 4 N1" },
        { "BO_ 200 M2: 2 N1" }, { "message M2 dlc=4" }),
    Cell("message_dlc_cell", "Messages", "", "M2", "DLC [Byte]", "4", { "BO_ 200 M2: 4 N1" }, { "BO_ 200 M2: 2 N1" },
        { "message M2 dlc=4" }),
    Cell("message_comment_cell", "Messages", "", "M1", "Comment", "gearbox", { "CM_ BO_ 100 \"gearbox\";" },
        { "CM_ BO_ 100 \"engine\";" }, { "message M1 comment=gearbox" }),

    // The network: its name is the database's name attribute.
    Renaming(Sheet("network_name_sheet", "Networks", "", "Drive", "Definition", "Name", "Body", { "BA_ \"DBName\" \"Body\";" }, { "BA_ \"DBName\" \"Drive\";" }, {}), "Drive", "Body"),
    Renaming(Cell("network_name_cell", "Networks", "", "Drive", "Name", "Body", { "BA_ \"DBName\" \"Body\";" }, { "BA_ \"DBName\" \"Drive\";" }, {}), "Drive", "Body"),
    Sheet("network_comment_sheet", "Networks", "", "Drive", "Comment", "", "busy bus", { "CM_ \"busy bus\";" }, { "CM_ \"the network\";" }, { "network Drive comment=busy bus" }),
    Cell("network_comment_cell", "Networks", "", "Drive", "Comment", "busy bus", { "CM_ \"busy bus\";" }, { "CM_ \"the network\";" }, { "network Drive comment=busy bus" }),
    Sheet("network_attribute_sheet", "Networks", "", "Drive", "Attributes", "Owner", "lab", { "BA_ \"Owner\" \"lab\";" }, { "BA_ \"Owner\" \"team\";" }, { "network Drive attribute Owner=lab" }),
    Cell("network_attribute_cell", "Networks", "", "Drive", "Owner", "lab", { "BA_ \"Owner\" \"lab\";" }, { "BA_ \"Owner\" \"team\";" }, { "network Drive attribute Owner=lab" }),
    // Nodes, in the nodes' list, in the network's and in the control unit's.
    Renaming(Sheet("node_name_sheet", "Network nodes", "", "N2", "Definition", "Name", "Brake", { "BO_ 300 M3: 4 Brake", "BU_: N1 Brake", "SG_ Flag : 0|1@1+ (1,0) [0|1] \"\" Brake", "SG_ Gear : 0|8@1+ (0.5,0) [0|127.5] \"rpm\" Brake", "SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" Brake" }, { "BO_ 300 M3: 4 N2", "BU_: N1 N2", "SG_ Flag : 0|1@1+ (1,0) [0|1] \"\" N2", "SG_ Gear : 0|8@1+ (0.5,0) [0|127.5] \"rpm\" N2", "SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" N2" }, {}), "N2", "Brake"),
    Renaming(Cell("node_name_cell", "Network nodes", "", "N2", "Name", "Brake", { "BO_ 300 M3: 4 Brake", "BU_: N1 Brake", "SG_ Flag : 0|1@1+ (1,0) [0|1] \"\" Brake", "SG_ Gear : 0|8@1+ (0.5,0) [0|127.5] \"rpm\" Brake", "SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" Brake" }, { "BO_ 300 M3: 4 N2", "BU_: N1 N2", "SG_ Flag : 0|1@1+ (1,0) [0|1] \"\" N2", "SG_ Gear : 0|8@1+ (0.5,0) [0|127.5] \"rpm\" N2", "SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" N2" }, {}), "N2", "Brake"),
    Sheet("node_comment_sheet", "Network nodes", "", "N1", "Comment", "", "motor unit", { "CM_ BU_ N1 \"motor unit\";" }, { "CM_ BU_ N1 \"engine unit\";" }, { "ecu N1 comment=motor unit", "node N1 comment=motor unit" }),
    Cell("node_comment_cell", "Network nodes", "", "N1", "Comment", "motor unit", { "CM_ BU_ N1 \"motor unit\";" }, { "CM_ BU_ N1 \"engine unit\";" }, { "ecu N1 comment=motor unit", "node N1 comment=motor unit" }),
    Cell("network_node_comment_cell", "Networks", "Drive", "N1", "Comment", "motor unit", { "CM_ BU_ N1 \"motor unit\";" }, { "CM_ BU_ N1 \"engine unit\";" }, { "ecu N1 comment=motor unit", "node N1 comment=motor unit" }),
    // Without an address attribute a DBC file keeps no node address.
    Refused(Sheet("node_address_sheet", "Network nodes", "", "N2", "Definition", "Address", "5", {}, {}, {})),
    Refused(Cell("node_address_cell", "Network nodes", "", "N2", "Address", "5", {}, {}, {})),
    Refused(Cell("network_node_address_cell", "Networks", "Drive", "N2", "Address", "5", {}, {}, {})),
    Refused(Cell("ecu_node_address_cell", "ECUs", "N2", "N2", "Address", "6", {}, {}, {})),
    // With its address attribute a DBC file keeps the node address there.
    AddressDefined(Sheet("node_address_attribute_sheet", "Network nodes", "", "N1", "Definition", "Address", "0x26", { "BA_ \"NmStationAddress\" BU_ N1 38;" }, { "BA_ \"NmStationAddress\" BU_ N1 37;" }, { "node N1 address=38", "node N1 attribute NmStationAddress=38" })),
    AddressDefined(Cell("node_address_attribute_cell", "Network nodes", "", "N1", "Address", "0x26", { "BA_ \"NmStationAddress\" BU_ N1 38;" }, { "BA_ \"NmStationAddress\" BU_ N1 37;" }, { "node N1 address=38", "node N1 attribute NmStationAddress=38" })),
    AddressDefined(Cell("network_node_address_attribute_cell", "Networks", "Drive", "N2", "Address", "0x10", { "BA_ \"NmStationAddress\" BU_ N2 16;" }, {}, { "node N2 address=16", "node N2 attribute NmStationAddress=16" })),
    Sheet("node_attribute_sheet", "Network nodes", "", "N2", "Attributes", "Role", "slave", { "BA_ \"Role\" BU_ N2 \"slave\";" }, {}, { "node N2 attribute Role=slave" }),
    Cell("node_attribute_cell", "Network nodes", "", "N2", "Role", "slave", { "BA_ \"Role\" BU_ N2 \"slave\";" }, {}, { "node N2 attribute Role=slave" }),
    Cell("network_node_attribute_cell", "Networks", "Drive", "N1", "Role", "backup", { "BA_ \"Role\" BU_ N1 \"backup\";" }, { "BA_ \"Role\" BU_ N1 \"master\";" }, { "node N1 attribute Role=backup" }),
    // Messages.
    Renaming(Sheet("message_name_sheet", "Messages", "", "M2", "Definition", "Name", "Doors", { "BO_ 200 Doors: 2 N1" }, { "BO_ 200 M2: 2 N1" }, {}), "M2", "Doors"),
    Renaming(Cell("message_name_cell", "Messages", "", "M2", "Name", "Doors", { "BO_ 200 Doors: 2 N1" }, { "BO_ 200 M2: 2 N1" }, {}), "M2", "Doors"),
    Sheet("message_id_sheet", "Messages", "", "M2", "Definition", "ID", "0xC9", { "BO_ 201 M2: 2 N1" }, { "BO_ 200 M2: 2 N1" }, { "message M2 id=201" }),
    Cell("message_id_cell", "Messages", "", "M2", "ID", "0xC9", { "BO_ 201 M2: 2 N1" }, { "BO_ 200 M2: 2 N1" }, { "message M2 id=201" }),
    Sheet("message_format_sheet", "Messages", "", "M2", "Definition", "Type", "CAN Extended", { "BO_ 2147483848 M2: 2 N1" }, { "BO_ 200 M2: 2 N1" }, { "message M2 format=1" }),
    Sheet("message_comment_sheet", "Messages", "", "M1", "Comment", "", "gearbox", { "CM_ BO_ 100 \"gearbox\";" }, { "CM_ BO_ 100 \"engine\";" }, { "message M1 comment=gearbox" }),
    Sheet("message_attribute_sheet", "Messages", "", "M1", "Attributes", "GenMsgCycleTime", "50", { "BA_ \"GenMsgCycleTime\" BO_ 100 50;" }, { "BA_ \"GenMsgCycleTime\" BO_ 100 10;" }, { "message M1 attribute GenMsgCycleTime=50" }),
    Cell("message_attribute_cell", "Messages", "", "M1", "GenMsgCycleTime", "50", { "BA_ \"GenMsgCycleTime\" BO_ 100 50;" }, { "BA_ \"GenMsgCycleTime\" BO_ 100 10;" }, { "message M1 attribute GenMsgCycleTime=50" }),
    Cell("node_tx_message_dlc_cell", "Network nodes", "N1/Tx Messages", "M2", "DLC [Byte]", "3", { "BO_ 200 M2: 3 N1" }, { "BO_ 200 M2: 2 N1" }, { "message M2 dlc=3" }),
    // Signals.
    Renaming(Sheet("signal_name_sheet", "Signals", "", "Flag", "Definition", "Name", "Bit", { "SG_ Bit : 0|1@1+ (1,0) [0|1] \"\" N2" }, { "SG_ Flag : 0|1@1+ (1,0) [0|1] \"\" N2" }, {}), "Flag", "Bit"),
    Renaming(Cell("signal_name_cell", "Signals", "", "Flag", "Name", "Bit", { "SG_ Bit : 0|1@1+ (1,0) [0|1] \"\" N2" }, { "SG_ Flag : 0|1@1+ (1,0) [0|1] \"\" N2" }, {}), "Flag", "Bit"),
    Sheet("signal_length_sheet", "Signals", "", "Gear", "Definition", "Length [Bit]", "10", { "SG_ Gear : 0|10@1+ (0.5,0) [0|127.5] \"rpm\" N2" }, { "SG_ Gear : 0|8@1+ (0.5,0) [0|127.5] \"rpm\" N2" }, { "signal Gear length=10" }),
    // shorter: a longer Gear would lie over Temp, which asks first
    Cell("signal_length_cell", "Signals", "", "Gear", "Length [Bit]", "6", { "SG_ Gear : 0|6@1+ (0.5,0) [0|31.5] \"rpm\" N2" }, { "SG_ Gear : 0|8@1+ (0.5,0) [0|127.5] \"rpm\" N2" }, { "signal Gear length=6", "signal Gear maximum=31.5" }),
    Sheet("signal_byte_order_sheet", "Signals", "", "Gear", "Definition", "Byte Order", "Motorola", { "SG_ Gear : 7|8@0+ (0.5,0) [0|127.5] \"rpm\" N2" }, { "SG_ Gear : 0|8@1+ (0.5,0) [0|127.5] \"rpm\" N2" }, { "signal Gear byteorder=1" }),
    Sheet("signal_value_type_sheet", "Signals", "", "Gear", "Definition", "Value Type", "Signed", { "SG_ Gear : 0|8@1- (0.5,0) [0|127.5] \"rpm\" N2" }, { "SG_ Gear : 0|8@1+ (0.5,0) [0|127.5] \"rpm\" N2" }, { "signal Gear valuetype=0" }),
    Sheet("signal_offset_sheet", "Signals", "", "Gear", "Definition", "Offset", "-5", { "SG_ Gear : 0|8@1+ (0.5,-5) [0|127.5] \"rpm\" N2" }, { "SG_ Gear : 0|8@1+ (0.5,0) [0|127.5] \"rpm\" N2" }, { "signal Gear offset=-5" }),
    Cell("signal_offset_cell", "Signals", "", "Gear", "Offset", "-5", { "SG_ Gear : 0|8@1+ (0.5,-5) [-5|122.5] \"rpm\" N2" }, { "SG_ Gear : 0|8@1+ (0.5,0) [0|127.5] \"rpm\" N2" }, { "signal Gear maximum=122.5", "signal Gear minimum=-5", "signal Gear offset=-5" }),
    Sheet("signal_minimum_sheet", "Signals", "", "Temp", "Definition", "Minimum", "-40", { "SG_ Temp : 8|8@1- (1,0) [-40|100] \"degC\" N2" }, { "SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" N2" }, { "signal Temp minimum=-40" }),
    Cell("signal_minimum_cell", "Signals", "", "Temp", "Minimum", "-40", { "SG_ Temp : 8|8@1- (1,0) [-40|100] \"degC\" N2" }, { "SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" N2" }, { "signal Temp minimum=-40" }),
    Sheet("signal_maximum_sheet", "Signals", "", "Temp", "Definition", "Maximum", "90", { "SG_ Temp : 8|8@1- (1,0) [-50|90] \"degC\" N2" }, { "SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" N2" }, { "signal Temp maximum=90" }),
    Cell("signal_maximum_cell", "Signals", "", "Temp", "Maximum", "90", { "SG_ Temp : 8|8@1- (1,0) [-50|90] \"degC\" N2" }, { "SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" N2" }, { "signal Temp maximum=90" }),
    Sheet("signal_value_table_sheet", "Signals", "", "Flag", "Definition", "Value Table", "Onoff", { "VAL_ 200 Flag 0 \"off\" 1 \"on\" ;" }, {}, { "signal Flag valuetable=VtSig_Flag", "valuetable VtSig_Flag comment=", "valuetable VtSig_Flag entries=0:off;1:on;" }),
    Sheet("signal_comment_sheet", "Signals", "", "Gear", "Comment", "", "gear step", { "CM_ SG_ 100 Gear \"gear step\";" }, { "CM_ SG_ 100 Gear \"the gear\";" }, { "signal Gear comment=gear step" }),
    Cell("signal_comment_cell", "Signals", "", "Gear", "Comment", "gear step", { "CM_ SG_ 100 Gear \"gear step\";" }, { "CM_ SG_ 100 Gear \"the gear\";" }, { "signal Gear comment=gear step" }),
    Sheet("signal_attribute_sheet", "Signals", "", "Gear", "Attributes", "SigLevel", "5", { "BA_ \"SigLevel\" SG_ 100 Gear 5;" }, { "BA_ \"SigLevel\" SG_ 100 Gear 3;" }, { "signal Gear attribute SigLevel=5" }),
    Cell("signal_attribute_cell", "Signals", "", "Gear", "SigLevel", "5", { "BA_ \"SigLevel\" SG_ 100 Gear 5;" }, { "BA_ \"SigLevel\" SG_ 100 Gear 3;" }, { "signal Gear attribute SigLevel=5" }),
    // A signal placed in a message.
    Sheet("placement_startbit_sheet", "Messages", "M1", "Temp", "Definition", "Startbit [Bit]", "16", { "SG_ Temp : 16|8@1- (1,0) [-50|100] \"degC\" N2" }, { "SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" N2" }, { "placement M1.Temp startbit=16" }),
    Cell("placement_startbit_cell", "Messages", "M1", "Temp", "Startbit", "16", { "SG_ Temp : 16|8@1- (1,0) [-50|100] \"degC\" N2" }, { "SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" N2" }, { "placement M1.Temp startbit=16" }),
    Cell("placement_factor_cell", "Messages", "M1", "Temp", "Factor", "2", { "SG_ Temp : 8|8@1- (2,0) [-256|254] \"degC\" N2" }, { "SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" N2" }, { "signal Temp factor=2", "signal Temp maximum=254", "signal Temp minimum=-256" }),
    Cell("placement_attribute_cell", "Messages", "M1", "Gear", "SigLevel", "4", { "BA_ \"SigLevel\" SG_ 100 Gear 4;" }, { "BA_ \"SigLevel\" SG_ 100 Gear 3;" }, { "signal Gear attribute SigLevel=4" }),
    // Value descriptions.
    WithEdit(Sheet("value_description_edited_sheet", "Signals", "", "Temp", "Value Descriptions", "", "", { "VAL_ 100 Temp 0 \"freezing\" 1 \"warm\" ;" }, { "VAL_ 100 Temp 0 \"cold\" 1 \"warm\" ;" }, { "valuetable VtSig_Temp entries=0:freezing;1:warm;" }),
        EditValueDescription("freezing")),
    WithEdit(Sheet("value_description_removed_sheet", "Signals", "", "Temp", "Value Descriptions", "", "", { "VAL_ 100 Temp 1 \"warm\" ;" }, { "VAL_ 100 Temp 0 \"cold\" 1 \"warm\" ;" }, { "valuetable VtSig_Temp entries=1:warm;" }),
        RemoveValueDescription()),
    // Environment variables.
    Renaming(Sheet("envvar_name_sheet", "Environment variables", "", "Speed", "Definition", "Name", "Rate", { "BA_ \"EvScale\" EV_ Rate 1.5;", "CM_ EV_ Rate \"vehicle speed\";", "EV_ Rate: 0 [0|250] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;", "VAL_ Rate 0 \"stop\" ;" }, { "BA_ \"EvScale\" EV_ Speed 1.5;", "CM_ EV_ Speed \"vehicle speed\";", "EV_ Speed: 0 [0|250] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;", "VAL_ Speed 0 \"stop\" ;" }, {}), "Speed", "Rate"),
    Renaming(Cell("envvar_name_cell", "Environment variables", "", "Speed", "Name", "Rate", { "BA_ \"EvScale\" EV_ Rate 1.5;", "CM_ EV_ Rate \"vehicle speed\";", "EV_ Rate: 0 [0|250] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;", "VAL_ Rate 0 \"stop\" ;" }, { "BA_ \"EvScale\" EV_ Speed 1.5;", "CM_ EV_ Speed \"vehicle speed\";", "EV_ Speed: 0 [0|250] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;", "VAL_ Speed 0 \"stop\" ;" }, {}), "Speed", "Rate"),
    Sheet("envvar_type_sheet", "Environment variables", "", "Speed", "Definition", "Value Type", "Float", { "EV_ Speed: 1 [0|250] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;" }, { "EV_ Speed: 0 [0|250] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;" }, { "envvar Speed type=1" }),
    Sheet("envvar_access_sheet", "Environment variables", "", "Speed", "Definition", "Access", "ReadWrite", { "EV_ Speed: 0 [0|250] \"kmh\" 10 1 DUMMY_NODE_KORVID3 N1;" }, { "EV_ Speed: 0 [0|250] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;" }, { "envvar Speed access=3" }),
    Sheet("envvar_unit_sheet", "Environment variables", "", "Speed", "Definition", "Unit", "mph", { "EV_ Speed: 0 [0|250] \"mph\" 10 1 DUMMY_NODE_KORVID0 N1;" }, { "EV_ Speed: 0 [0|250] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;" }, { "envvar Speed unit=mph" }),
    Cell("envvar_unit_cell", "Environment variables", "", "Speed", "Unit", "mph", { "EV_ Speed: 0 [0|250] \"mph\" 10 1 DUMMY_NODE_KORVID0 N1;" }, { "EV_ Speed: 0 [0|250] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;" }, { "envvar Speed unit=mph" }),
    Sheet("envvar_value_table_sheet", "Environment variables", "", "Speed", "Definition", "Value Table", "Onoff", { "VAL_ Speed 0 \"off\" 1 \"on\" ;" }, { "VAL_ Speed 0 \"stop\" ;" }, { "valuetable VtEv_Speed entries=0:off;1:on;" }),
    Sheet("envvar_initial_sheet", "Environment variables", "", "Speed", "Definition", "Initial Value", "7", { "EV_ Speed: 0 [0|250] \"kmh\" 7 1 DUMMY_NODE_KORVID0 N1;" }, { "EV_ Speed: 0 [0|250] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;" }, { "envvar Speed initial=7" }),
    Cell("envvar_initial_cell", "Environment variables", "", "Speed", "Initial Value", "7", { "EV_ Speed: 0 [0|250] \"kmh\" 7 1 DUMMY_NODE_KORVID0 N1;" }, { "EV_ Speed: 0 [0|250] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;" }, { "envvar Speed initial=7" }),
    Sheet("envvar_minimum_sheet", "Environment variables", "", "Speed", "Definition", "Minimum", "5", { "EV_ Speed: 0 [5|250] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;" }, { "EV_ Speed: 0 [0|250] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;" }, { "envvar Speed minimum=5" }),
    Cell("envvar_minimum_cell", "Environment variables", "", "Speed", "Minimum", "5", { "EV_ Speed: 0 [5|250] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;" }, { "EV_ Speed: 0 [0|250] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;" }, { "envvar Speed minimum=5" }),
    Sheet("envvar_maximum_sheet", "Environment variables", "", "Speed", "Definition", "Maximum", "0xC8", { "EV_ Speed: 0 [0|200] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;" }, { "EV_ Speed: 0 [0|250] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;" }, { "envvar Speed maximum=200" }),
    Cell("envvar_maximum_cell", "Environment variables", "", "Speed", "Maximum", "0xC8", { "EV_ Speed: 0 [0|200] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;" }, { "EV_ Speed: 0 [0|250] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;" }, { "envvar Speed maximum=200" }),
    Sheet("envvar_comment_sheet", "Environment variables", "", "Speed", "Comment", "", "road speed", { "CM_ EV_ Speed \"road speed\";" }, { "CM_ EV_ Speed \"vehicle speed\";" }, { "envvar Speed comment=road speed" }),
    Cell("envvar_comment_cell", "Environment variables", "", "Speed", "Comment", "road speed", { "CM_ EV_ Speed \"road speed\";" }, { "CM_ EV_ Speed \"vehicle speed\";" }, { "envvar Speed comment=road speed" }),
    Sheet("envvar_attribute_sheet", "Environment variables", "", "Speed", "Attributes", "EvScale", "2.5", { "BA_ \"EvScale\" EV_ Speed 2.5;" }, { "BA_ \"EvScale\" EV_ Speed 1.5;" }, { "envvar Speed attribute EvScale=2.5" }),
    Cell("envvar_attribute_cell", "Environment variables", "", "Speed", "EvScale", "2.5", { "BA_ \"EvScale\" EV_ Speed 2.5;" }, { "BA_ \"EvScale\" EV_ Speed 1.5;" }, { "envvar Speed attribute EvScale=2.5" }),
    Cell("ecu_envvar_unit_cell", "ECUs", "N1/Environmental variables", "Speed", "Unit", "mph", { "EV_ Speed: 0 [0|250] \"mph\" 10 1 DUMMY_NODE_KORVID0 N1;" }, { "EV_ Speed: 0 [0|250] \"kmh\" 10 1 DUMMY_NODE_KORVID0 N1;" }, { "envvar Speed unit=mph" }),
    // Value tables (View > Value Tables).
    Renaming(Sheet("value_table_name_sheet", "@32861", "", "Onoff", "Definition", "Name", "Switch", { "VAL_TABLE_ Switch 0 \"off\" 1 \"on\" ;" }, { "VAL_TABLE_ Onoff 0 \"off\" 1 \"on\" ;" }, {}), "Onoff", "Switch"),
    Renaming(Cell("value_table_name_cell", "@32861", "", "Onoff", "Name", "Switch", { "VAL_TABLE_ Switch 0 \"off\" 1 \"on\" ;" }, { "VAL_TABLE_ Onoff 0 \"off\" 1 \"on\" ;" }, {}), "Onoff", "Switch"),
    // Attribute definitions (View > Attribute Definitions).
    Renaming(Sheet("definition_name_sheet", "@32826", "", "Environmental Variable", "Definition", "Name", "EvGain", { "BA_ \"EvGain\" EV_ Speed 1.5;", "BA_DEF_ EV_ \"EvGain\" FLOAT 0 100;", "BA_DEF_DEF_ \"EvGain\" 0;" }, { "BA_ \"EvScale\" EV_ Speed 1.5;", "BA_DEF_ EV_ \"EvScale\" FLOAT 0 100;", "BA_DEF_DEF_ \"EvScale\" 0;" }, {}), "EvScale", "EvGain"),
    Renaming(Cell("definition_name_cell", "@32826", "", "Environmental Variable", "Name", "EvGain", { "BA_ \"EvGain\" EV_ Speed 1.5;", "BA_DEF_ EV_ \"EvGain\" FLOAT 0 100;", "BA_DEF_DEF_ \"EvGain\" 0;" }, { "BA_ \"EvScale\" EV_ Speed 1.5;", "BA_DEF_ EV_ \"EvScale\" FLOAT 0 100;", "BA_DEF_DEF_ \"EvScale\" 0;" }, {}), "EvScale", "EvGain"),
    Sheet("definition_minimum_sheet", "@32826", "", "Signal", "Definition", "Minimum", "-2", { "BA_DEF_ SG_ \"SigLevel\" INT -2 9;" }, { "BA_DEF_ SG_ \"SigLevel\" INT 0 9;" }, { "definition SigLevel minimum=-2" }),
    Cell("definition_minimum_cell", "@32826", "", "Signal", "Minimum", "-2", { "BA_DEF_ SG_ \"SigLevel\" INT -2 9;" }, { "BA_DEF_ SG_ \"SigLevel\" INT 0 9;" }, { "definition SigLevel minimum=-2" }),
    Sheet("definition_maximum_sheet", "@32826", "", "Message", "Definition", "Maximum", "60000", { "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 60000;" }, { "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 10000;" }, { "definition GenMsgCycleTime maximum=60000" }),
    Cell("definition_maximum_cell", "@32826", "", "Message", "Maximum", "60000", { "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 60000;" }, { "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 10000;" }, { "definition GenMsgCycleTime maximum=60000" }),
    Sheet("definition_default_sheet", "@32826", "", "Message", "Definition", "Default", "100", { "BA_DEF_DEF_ \"GenMsgCycleTime\" 100;" }, { "BA_DEF_DEF_ \"GenMsgCycleTime\" 0;" }, { "definition GenMsgCycleTime default=100", "message M2 attribute GenMsgCycleTime=100", "message M3 attribute GenMsgCycleTime=100" }),
    Cell("definition_default_cell", "@32826", "", "Message", "Default", "100", { "BA_DEF_DEF_ \"GenMsgCycleTime\" 100;" }, { "BA_DEF_DEF_ \"GenMsgCycleTime\" 0;" }, { "definition GenMsgCycleTime default=100", "message M2 attribute GenMsgCycleTime=100", "message M3 attribute GenMsgCycleTime=100" }),
    EnumRole(Sheet("definition_values_sheet", "@32826", "", "Node", "Definition", "Value Range", "master\nslave\nspare", { "BA_DEF_ BU_ \"Role\" ENUM \"master\",\"slave\",\"spare\";" }, { "BA_DEF_ BU_ \"Role\" ENUM \"master\",\"slave\";" }, { "definition Role enums=master,slave,spare" })),
    EnumRole(Sheet("definition_enum_default_sheet", "@32826", "", "Node", "Definition", "Default", "slave", { "BA_DEF_DEF_ \"Role\" \"slave\";" }, { "BA_DEF_DEF_ \"Role\" \"master\";" }, { "definition Role default=slave", "node N2 attribute Role=slave" })),
};

// The names become part of the test names, so each must be unique and hold letters, digits and
// underscores. The second argument turns a case into its name in place of a running number.
INSTANTIATE_TEST_SUITE_P(Edits, EditMatrix, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<MatrixCase>& info) { return std::string(info.param.name); });

// Built on EditMatrix for its list helpers but used with TEST_F, so there is no parameter here and
// GetParam must not be called. The rows to look at are handed in as cases.
class EditMatrixUnchanged : public EditMatrix
{
protected:
    /// Opens the sheet of the list's row, runs look on it, then presses OK; false without a sheet.
    /// Any other dialog (a question, a second sheet) is cancelled and its title kept in boxes.
    bool OkOnTheSheetOf(const MatrixCase& row, const std::function<void(wxDialog*)>& look,
        std::vector<std::string>& boxes)
    {
        const int at = RowOf(row);
        // A row the list lacks gives no data, and the result is then false without a dialog.
        VSgbViewDataRoot* data = at >= 0 ? mList->GetViewData(at) : nullptr;
        if (!data)
            return false;
        bool shown = false;
        DialogAnswerer answerer("program_matrix_unchanged", [&](wxDialog* dialog) {
            // Once the first sheet is shown, a second sheet counts as a dialog that should not
            // come, like a question.
            if (shown || !dynamic_cast<wxPropertySheetDialog*>(dialog)) {
                boxes.push_back(dialog->GetTitle().utf8_string());
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            shown = true;
            look(dialog);
            clickButton(dialog, wxID_OK);
            // The same precaution as in the edit test: a sheet that declines OK is noted and
            // cancelled, so that the call below returns.
            if (dialog->IsModal()) {
                boxes.push_back("the sheet kept open");
                dialog->EndModal(wxID_CANCEL);
            }
        });
        data->EditProperties();
        wxTheApp->ProcessPendingEvents();
        return shown;
    }
};

// OK on a message's sheet that nothing changed leaves the document unmodified: the file keeps no
// cycle time column (GenMsgCycleTime is an attribute), so the sheet's field shows what the attribute
// gives (M1's own 10, M2's inherited default 0 marked "0*") and is closed as the list's cell is;
// nothing is written, the saved file is the original byte for byte and reads the same.
TEST_F(EditMatrixUnchanged, OkOnAnUnchangedMessageSheetKeepsTheFileByteForByte)
{
    const std::string original = kPlain;
    const fs::path dbc = qor::testing::scratchFolder() / "message_sheet_unchanged.dbc";
    const fs::path untouched = qor::testing::scratchFolder() / "message_sheet_unchanged-original.dbc";
    qor::testing::writeFile(dbc, original);
    qor::testing::writeFile(untouched, original);
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(Open("Messages", ""));
    struct Case
    {
        const char* row;
        const char* typed; ///< null: nothing typed
        const char* shown;
    };
    // M1 has a cycle time of its own, 10. M2 has none and shows the definition's default 0, with a
    // star for an inherited value.
    for (const Case& c : { Case { "M1", nullptr, "10" }, Case { "M2", nullptr, "0*" } }) {
        SCOPED_TRACE(std::string(c.row) + (c.typed ? " typed" : ""));
        // Serves to carry the row's name to OkOnTheSheetOf, which reads nothing else from the
        // case.
        const MatrixCase row = Sheet("unchanged", "Messages", "", c.row, "Definition", "Cycle Time", "", {}, {}, {});
        std::vector<std::string> boxes;
        const bool shown = OkOnTheSheetOf(row, [&](wxDialog* dialog) {
            // The label is looked for in the whole sheet, not on one page. The pointer is checked
            // with EXPECT and an if, so that the sheet is still closed with OK when the field is
            // missing.
            auto* field = dynamic_cast<wxTextCtrl*>(FieldLabelled(dialog, "Cycle Time"));
            EXPECT_NE(field, nullptr);
            vork::gui::wx::testing::saveScreenshot(dialog, std::string("program_matrix_message_sheet_") + c.row);
            if (field) {
                EXPECT_EQ(field->GetValue().utf8_string(), c.shown);
                EXPECT_FALSE(field->IsEnabled());
                if (c.typed)
                    TypeInto(field, c.typed);
            }
        }, boxes);
        EXPECT_TRUE(shown) << "no sheet";
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        // Checked after each sheet, so the trace names the row whose OK changed something.
        EXPECT_FALSE(document->IsModified());
    }
    Editor().OnCommand(57603); // Save
    // Compared as raw text, not through Difference, so a changed blank, line end or order of lines
    // also fails.
    EXPECT_EQ(qor::testing::readFile(dbc), original);
    EXPECT_EQ(FreshDump(dbc), FreshDump(untouched));
}

// OK on any object's sheet that nothing changed leaves the document unmodified, and a save keeps
// the file byte for byte: each list's first kind of row, and every kind of attribute definition.
TEST_F(EditMatrixUnchanged, OkOnEveryUnchangedSheetLeavesTheDocumentUnmodified)
{
    const std::string original = kPlain;
    const fs::path dbc = qor::testing::scratchFolder() / "sheets_unchanged.dbc";
    qor::testing::writeFile(dbc, original);
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    struct Case
    {
        const char* branch;
        const char* below;
        const char* row;
    };
    // Rows are found by the first column, so "Network" stands for the first of the two definitions
    // the network has, and M3 and Mux bring in the multiplexed message and its switch.
    const Case cases[] = {
        { "Messages", "", "M1" },
        { "Messages", "", "M3" },
        { "Signals", "", "Gear" },
        { "Signals", "", "Mux" },
        { "Environment variables", "", "Speed" },
        { "@32861", "", "Onoff" },
        { "@32826", "", "Network" },
        { "@32826", "", "Node" },
        { "@32826", "", "Message" },
        { "@32826", "", "Signal" },
        { "@32826", "", "Environmental Variable" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.branch) + " " + c.row);
        ASSERT_TRUE(Open(c.branch, c.below));
        const MatrixCase row = Sheet("unchanged", c.branch, c.below, c.row, "", "", "", {}, {}, {});
        std::vector<std::string> boxes;
        EXPECT_TRUE(OkOnTheSheetOf(row, [](wxDialog*) {}, boxes)) << "no sheet";
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        EXPECT_FALSE(document->IsModified());
        // A sheet that did modify the document has been reported by now. Taking the flag back
        // keeps the following sheets from being reported for it.
        document->SetModifiedFlag(false);
    }
    Editor().OnCommand(57603); // Save
    EXPECT_EQ(qor::testing::readFile(dbc), original);
}


// ---- Gestures: every kind of in-place editor of the lists, started and ended every way a user does
// it with the mouse and the keys, then saved with Ctrl+S and read back by a fresh process.

enum class Start { SlowSecondClick, F2 };
// Ways to end an edit. All but Escape must keep the typed value.
enum class End { Return, Tab, ShiftTab, ClickOnAnotherRow, AnotherTreeItem, Escape };

// A cell for one kind of in-place editor, with the edit made in it and the lines and values it
// should change. These are checked by the same function as the edit matrix.
struct EditorKind
{
    const char* name;
    const char* branch;
    const char* row;
    const char* column;
    /// The text typed, or the entry chosen in a choice list.
    const char* value;
    // The editor expected: a choice list when true, a text box when false. The test also checks
    // that the editor is of that kind.
    bool choice;
    const char* otherBranch; ///< the tree item that shows another list
    std::vector<std::string> added;
    std::vector<std::string> removed;
    std::vector<std::string> changed;
    /// What the cell shows afterwards when that is not the value itself.
    const char* shown = nullptr;
};

// Each row is valid for the plain file. In the identifier's cell "C9" is read as 12 * 16 + 9 =
// 201, which is what the file then holds, and the cell shows "0xC9" afterwards.
const EditorKind kEditorKinds[] = {
    { "text", "Messages", "M1", "Comment", "gearbox", false, "Signals", { "CM_ BO_ 100 \"gearbox\";" },
        { "CM_ BO_ 100 \"engine\";" }, { "message M1 comment=gearbox" } },
    { "integer", "Messages", "M2", "DLC [Byte]", "4", false, "Signals", { "BO_ 200 M2: 4 N1" }, { "BO_ 200 M2: 2 N1" },
        { "message M2 dlc=4" } },
    // the identifiers show in hexadecimal: the digits alone are read so
    { "hexadecimal", "Messages", "M2", "ID", "C9", false, "Signals", { "BO_ 201 M2: 2 N1" }, { "BO_ 200 M2: 2 N1" },
        { "message M2 id=201" }, "0xC9" },
    { "float", "Signals", "Temp", "Minimum", "-40.5", false, "Messages",
        { "SG_ Temp : 8|8@1- (1,0) [-40.5|100] \"degC\" N2" }, { "SG_ Temp : 8|8@1- (1,0) [-50|100] \"degC\" N2" },
        { "signal Temp minimum=-40.5" } },
    { "choice", "Signals", "Gear", "Byte Order", "Motorola", true, "Messages",
        { "SG_ Gear : 7|8@0+ (0.5,0) [0|127.5] \"rpm\" N2" }, { "SG_ Gear : 0|8@1+ (0.5,0) [0|127.5] \"rpm\" N2" },
        { "signal Gear byteorder=1" } },
    { "attribute", "Messages", "M1", "GenMsgCycleTime", "50", false, "Signals",
        { "BA_ \"GenMsgCycleTime\" BO_ 100 50;" }, { "BA_ \"GenMsgCycleTime\" BO_ 100 10;" },
        { "message M1 attribute GenMsgCycleTime=50" } },
};

struct GestureCase
{
    // Points into kEditorKinds, which lives as long as the program, so copying a case is enough to
    // keep it valid.
    const EditorKind* kind;
    Start start;
    End end;
    std::string name;

    friend void PrintTo(const GestureCase& c, std::ostream* out) { *out << c.name; }
};

// Combines every kind of editor with both ways to start and all six ways to end: 6 * 2 * 6 = 72
// cases, with names such as "text_f2_return". A new kind adds twelve.
std::vector<GestureCase> GestureCases()
{
    const std::pair<Start, const char*> starts[] = { { Start::SlowSecondClick, "slow_second_click" }, { Start::F2, "f2" } };
    const std::pair<End, const char*> ends[] = { { End::Return, "return" }, { End::Tab, "tab" },
        { End::ShiftTab, "shift_tab" }, { End::ClickOnAnotherRow, "click_on_another_row" },
        { End::AnotherTreeItem, "another_tree_item" }, { End::Escape, "escape" } };
    std::vector<GestureCase> cases;
    for (const EditorKind& kind : kEditorKinds)
        for (const auto& [start, startName] : starts)
            for (const auto& [end, endName] : ends)
                cases.push_back({ &kind, start, end, std::string(kind.name) + "_" + startName + "_" + endName });
    return cases;
}

/// The in-place editors the list's window holds and shows.
int ShownEditors(VSgbExplListView& list)
{
    int shown = 0;
    // Counts what is visible in the window itself, independent of what the list says about its
    // editor, so a box left behind after an edit is found too.
    for (wxWindow* child : list.viewport()->GetChildren())
        if ((dynamic_cast<wxTextCtrl*>(child) || dynamic_cast<wxChoice*>(child)) && child->IsShown())
            ++shown;
    return shown;
}

class GestureFixture : public MatrixFixture
{
protected:
    wxPoint CellCentre(int row, int column)
    {
        // The cell's rectangle is in the viewport's coordinates, while the simulator works in
        // screen coordinates; the conversion belongs to the viewport, not to the list around it.
        const wxRect cell = mList->clientCellRect(row, column);
        return mList->viewport()->ClientToScreen(wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
    }
    void ClickAt(const wxPoint& screen)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(screen);
        // The pause lets the window take in the move before the button goes down; the one after
        // the click lets its handlers run.
        qor::testing::pumpFor(60);
        sim.MouseClick();
        qor::testing::pumpFor(60);
    }
    void DoubleClickAt(const wxPoint& screen)
    {
        wxUIActionSimulator sim;
        sim.MouseMove(screen);
        qor::testing::pumpFor(60);
        sim.MouseDblClick();
        qor::testing::pumpFor(60);
    }
    static int DoubleClickTime()
    {
        // The metric is -1 on a system that does not tell it. Half a second is assumed then, so
        // that the waits built on this stay long enough.
        const int time = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC);
        return time > 0 ? time : 500;
    }
    /// The screen point of a top-level tree item whose text begins with the text.
    wxPoint TreeItemCentre(const std::string& text)
    {
        VSgbExplTreeView* tree = ExplorerTree();
        wxTreeItemIdValue cookie;
        // Looks at the items directly below the root and compares the beginning of the text, so a
        // count or other addition behind the name does no harm.
        for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
             item = tree->GetNextChild(tree->GetRootItem(), cookie))
            if (tree->GetItemText(item).utf8_string().rfind(text, 0) == 0) {
                wxRect rect;
                // The rectangle covers the text alone and is missing for an item out of view. The
                // point lies at most 20 pixels from its left edge: 15 for a width of 30, 20 for a
                // width of 120, so a long text cut off by a narrow pane is still hit.
                if (tree->GetBoundingRect(item, rect, true))
                    return tree->ClientToScreen(wxPoint(rect.x + std::min(rect.width / 2, 20), rect.y + rect.height / 2));
            }
        ADD_FAILURE() << "no tree item " << text;
        return wxPoint();
    }
    /// One click on the cell: its row selected and its column the current one.
    bool MakeCurrent(int row, int column)
    {
        ClickAt(CellCentre(row, column));
        // The list must have exactly this row selected and this column current, since F2 and a
        // second click both work on the current cell.
        return qor::testing::pumpUntil([&] {
            return mList->GetItemState(row, LVIS_SELECTED) && mList->GetSelectedCount() == 1 && mList->GetCurColumn() == column;
        }, 3000);
    }
    wxWindow* OpenEditor() const
    {
        // The list holds text boxes and choice lists separately; null means that neither is open.
        if (wxTextCtrl* box = mList->GetCellEditor())
            return box;
        return mList->GetCellChoice();
    }
};

class GestureMatrix : public GestureFixture, public ::testing::WithParamInterface<GestureCase>
{
};

TEST_P(GestureMatrix, AnEditIsKeptWhicheverWayItEnds)
{
    const GestureCase& c = GetParam();
    const EditorKind& kind = *c.kind;
    const std::string original = kPlain;
    const fs::path dbc = qor::testing::scratchFolder() / (c.name + ".dbc");
    const fs::path untouched = qor::testing::scratchFolder() / (c.name + "-original.dbc");
    qor::testing::writeFile(dbc, original);
    qor::testing::writeFile(untouched, original);
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    std::vector<std::string> boxes;
    // No dialog belongs to these edits. One that comes is noted and cancelled, and the checks on
    // the list of titles then fail.
    DialogAnswerer answerer("program_gesture_" + c.name, [&](wxDialog* dialog) {
        boxes.push_back(dialog->GetTitle().utf8_string());
        dialog->EndModal(wxID_CANCEL);
    });
    ASSERT_TRUE(Open(kind.branch, ""));
    PaintEveryColumn();
    const int row = RowNamed(kind.row);
    const int column = ColumnTitled(kind.column);
    ASSERT_GE(row, 0) << kind.row;
    ASSERT_GE(column, 0) << kind.column << " among " << Titles();
    // Kept for two checks: a choice list has to start at this value, and Escape has to leave it in
    // the cell.
    const std::string before = mList->Logic().GetCellText(row, column);
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(mList->viewport()));
    ASSERT_TRUE(MakeCurrent(row, column)) << "one click does not make the cell current";
    // One click selects. Opening an editor at once would make it impossible to select a row
    // without editing it.
    EXPECT_EQ(OpenEditor(), nullptr) << "one click opened an editor";

    wxUIActionSimulator sim;
    if (c.start == Start::SlowSecondClick) {
        // Waits beyond the double-click time, 500 + 250 ms where the system gives 500, so that the
        // next click counts as a second single click and not as a double click, which opens the
        // sheet.
        qor::testing::pumpFor(DoubleClickTime() + 250);
        ClickAt(CellCentre(row, column));
    } else {
        sim.Char(WXK_F2);
    }
    // After a second click the list may wait out the double-click time before it opens the editor,
    // so that time is added to the limit.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return OpenEditor() != nullptr; }, DoubleClickTime() + 3000))
        << "no editor opened";
    wxWindow* editor = OpenEditor();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == editor; }, 3000)) << "the editor has no focus";
    EXPECT_EQ(dynamic_cast<wxChoice*>(editor) != nullptr, kind.choice) << "the editor's kind";
    if (auto* list = dynamic_cast<wxChoice*>(editor)) {
        EXPECT_EQ(list->GetStringSelection().utf8_string(), before) << "the choice list starts at the cell's value";
        // Steps down with the key until the wanted entry is selected. Ten steps end the loop when
        // the list lacks the entry, and the check below then names what was selected instead.
        for (int step = 0; step < 10 && list->GetStringSelection().utf8_string() != kind.value; ++step) {
            sim.Char(WXK_DOWN);
            qor::testing::pumpFor(80);
        }
        ASSERT_EQ(list->GetStringSelection().utf8_string(), kind.value);
    } else {
        auto* box = dynamic_cast<wxTextCtrl*>(editor);
        ASSERT_NE(box, nullptr);
        // Selected text is replaced by the first character typed, so the old value does not stay
        // in front of the new one.
        box->SelectAll();
        sim.Text(kind.value);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return box->GetValue().utf8_string() == kind.value; }, 5000))
            << box->GetValue();
    }

    // One picture for each kind of editor is enough, taken with the text typed and the edit not
    // yet ended.
    if (c.start == Start::F2 && c.end == End::Return)
        vork::gui::wx::testing::saveScreenshot(wxGetTopLevelParent(mList), "program_gesture_" + std::string(kind.name) + "_editor");
    switch (c.end) {
    case End::Return: sim.Char(WXK_RETURN); break;
    case End::Tab: sim.Char(WXK_TAB); break;
    case End::ShiftTab: sim.Char(WXK_TAB, wxMOD_SHIFT); break;
    // The next row, or the first when the edited one is the last, so a list of at least two rows
    // has another row to click.
    case End::ClickOnAnotherRow: ClickAt(CellCentre((row + 1) % mList->GetItemCount(), 0)); break;
    case End::AnotherTreeItem: ClickAt(TreeItemCentre(kind.otherBranch)); break;
    case End::Escape: sim.Char(WXK_ESCAPE); break;
    }
    // Both the list's own account and the visible controls must show the edit ended. The
    // explorer's list is the one meant in either case, also after another tree item filled it with
    // other rows.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return OpenEditor() == nullptr && ShownEditors(*ExplorerList()) == 0; }, 5000))
        << "the editor stays open";
    // Gives a box that comes a little after the editor closed the time to appear, before the list
    // of boxes is checked.
    qor::testing::pumpFor(100);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // Escape is the one end that drops the text: the cell shows its former value and there is
    // nothing to save.
    if (c.end == End::Escape) {
        EXPECT_FALSE(document->IsModified()) << "Escape kept the edit";
        EXPECT_EQ(mList->Logic().GetCellText(row, column), before);
        return;
    }
    ASSERT_TRUE(document->IsModified()) << "the edit was lost";
    // After a click on another tree item the same row and column belong to a different list, so
    // the cell can be compared in the other cases only.
    if (c.end != End::AnotherTreeItem) {
        // The value comes back in the form the list displays, which differs from the typed text
        // for the identifier alone.
        EXPECT_EQ(mList->Logic().GetCellText(row, column), kind.shown ? kind.shown : kind.value) << "the cell shows the value";
    }
    // saved as a user saves
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(ExplorerList()->viewport()));
    // The shortcut goes to the window with the focus, so it is sent with the list focused, after
    // the editor has closed.
    sim.Char('s', wxMOD_CONTROL);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return !document->IsModified(); }, 5000)) << "Ctrl+S saved nothing";
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    ExpectExactlyTheEdit(original, dbc, untouched, kind.added, kind.removed, kind.changed);
}

// The cases are made by a function and bring their names along, so the names need no conversion
// here.
INSTANTIATE_TEST_SUITE_P(Gestures, GestureMatrix, ::testing::ValuesIn(GestureCases()),
    [](const ::testing::TestParamInfo<GestureCase>& info) { return info.param.name; });


/// What a box says: its title, message and static texts.
std::string BoxText(wxDialog* dialog)
{
    std::string text = dialog->GetTitle().utf8_string() + "\n";
    // A message dialog may be drawn by the system and then has no static texts of its own, so its
    // message is asked of the object. A text that is found both ways appears twice, which does not
    // matter for a search.
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        text += box->GetMessage().utf8_string() + "\n" + box->GetExtendedMessage().utf8_string() + "\n";
    std::vector<wxWindow*> windows;
    CollectWindows(dialog, windows);
    for (wxWindow* w : windows)
        if (auto* label = dynamic_cast<wxStaticText*>(w))
            text += label->GetLabel().utf8_string() + "\n";
    return text;
}

// A text typed into one numeric cell and the words with which it must be refused.
struct RefusedCase
{
    const char* name;
    const char* branch;
    const char* below;
    const char* row;
    const char* column;
    const char* typed;
    /// What the refusal says the cell takes.
    const char* takes;

    friend void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }
};

// Takes the mouse and editor helpers of the gesture tests, since it ends an edit with a click as
// well.
class RefusedValues : public GestureFixture, public ::testing::WithParamInterface<RefusedCase>
{
};

// A text a numeric cell cannot take is refused with a box that says what the cell takes, whichever
// way the edit ends: Return keeps the editor open for a correction (Escape then closes it), a click
// on another row closes it; the cell keeps its old value, the document stays unmodified, and a save
// keeps the file byte for byte.
TEST_P(RefusedValues, ARefusalSaysWhatTheCellTakesAndKeepsTheOldValue)
{
    const RefusedCase& c = GetParam();
    const std::string original = kPlain;
    const fs::path dbc = qor::testing::scratchFolder() / (std::string(c.name) + ".dbc");
    qor::testing::writeFile(dbc, original);
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    std::vector<std::string> boxes;
    DialogAnswerer answerer(std::string("program_refused_") + c.name, [&](wxDialog* dialog) {
        boxes.push_back(BoxText(dialog));
        if (boxes.size() == 1)
            vork::gui::wx::testing::saveScreenshot(dialog, std::string("program_refused_") + c.name);
        // The answer comes after the text is recorded. A refusal that stays open would hold up the
        // keys that follow.
        if (!clickButton(dialog, platform::ui::IDOK))
            dialog->EndModal(wxID_OK);
    });
    ASSERT_TRUE(Open(c.branch, c.below));
    PaintEveryColumn();
    const int row = RowNamed(c.row);
    const int column = ColumnTitled(c.column);
    ASSERT_GE(row, 0) << c.row;
    ASSERT_GE(column, 0) << c.column << " among " << Titles();
    const std::string before = mList->Logic().GetCellText(row, column);
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(mList->viewport()));
    // Return first, then the click. Both rounds run in the same program on the same cell, so the
    // second also shows that the first left the cell editable.
    for (const bool byReturn : { true, false }) {
        SCOPED_TRACE(byReturn ? "ended with Return" : "ended with a click on another row");
        // Each round counts its own boxes; without this the wait for the refusal would end at once
        // in the second round.
        boxes.clear();
        ASSERT_TRUE(MakeCurrent(row, column));
        wxUIActionSimulator sim;
        sim.Char(WXK_F2);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return mList->GetCellEditor() != nullptr; }, 3000)) << "no editor";
        // Kept to check after Return that the same editor is still open, not a new one in its
        // place.
        wxTextCtrl* box = mList->GetCellEditor();
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == box; }, 3000));
        box->SelectAll();
        sim.Text(c.typed);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return box->GetValue().utf8_string() == c.typed; }, 5000));
        if (byReturn)
            sim.Char(WXK_RETURN);
        else
            ClickAt(CellCentre((row + 1) % mList->GetItemCount(), 0));
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return !boxes.empty(); }, 5000)) << "no refusal";
        // A second box would come shortly after the first. The pause lets it arrive, so that the
        // count of one means something.
        qor::testing::pumpFor(150);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes.front().find(c.takes), std::string::npos) << boxes.front();
        if (byReturn) {
            // The editor must still be there with the rejected text and the focus, so that the
            // user can correct it instead of typing it again.
            ASSERT_EQ(mList->GetCellEditor(), box) << "the editor closed";
            EXPECT_TRUE(qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == box; }, 3000)) << "the editor has no focus";
            EXPECT_EQ(box->GetValue().utf8_string(), c.typed);
            sim.Char(WXK_ESCAPE);
        }
        EXPECT_TRUE(qor::testing::pumpUntil([&] { return mList->GetCellEditor() == nullptr && ShownEditors(*mList) == 0; }, 3000));
        // The row is looked up by name again rather than taken from before, since the click or the
        // closing may have refreshed the list.
        EXPECT_EQ(mList->Logic().GetCellText(RowNamed(c.row), column), before);
        EXPECT_FALSE(document->IsModified());
    }
    Editor().OnCommand(57603); // Save
    // The save is sent although nothing is modified: the file on the disk must still be what was
    // written at the start.
    EXPECT_EQ(qor::testing::readFile(dbc), original);
}

// Whole numbers and real numbers have their own message. Texts that merely begin as a number are
// among the cases: "4x", "8th" and "12abc" must not be taken as 4, 8 and 12, and "1e" lacks its
// exponent.
INSTANTIATE_TEST_SUITE_P(Cells, RefusedValues,
    ::testing::Values(RefusedCase { "dlc_letters", "Messages", "", "M2", "DLC [Byte]", "eight", "Please enter an integer value!" },
        RefusedCase { "dlc_number_and_letters", "Messages", "", "M2", "DLC [Byte]", "4x", "Please enter an integer value!" },
        RefusedCase { "id_letters", "Messages", "", "M2", "ID", "xyz", "Please enter an integer value!" },
        RefusedCase { "signal_length", "Signals", "", "Gear", "Length [Bit]", "ten", "Please enter an integer value!" },
        RefusedCase { "signal_factor", "Signals", "", "Gear", "Factor", "12abc", "Please enter a valid data value!" },
        RefusedCase { "signal_offset", "Signals", "", "Gear", "Offset", "left", "Please enter a valid data value!" },
        RefusedCase { "signal_minimum", "Signals", "", "Temp", "Minimum", "low", "Please enter a valid data value!" },
        RefusedCase { "signal_maximum", "Signals", "", "Temp", "Maximum", "1e", "Please enter a valid data value!" },
        RefusedCase { "signal_initial_value", "Signals", "", "Temp", "Initial Value", "warm", "Please enter a valid data value!" },
        RefusedCase { "placement_startbit", "Messages", "M1", "Temp", "Startbit", "8th", "Please enter an integer value!" },
        RefusedCase { "envvar_minimum", "Environment variables", "", "Speed", "Minimum", "zero", "Please enter an integer value!" },
        RefusedCase { "attribute_integer", "Messages", "", "M1", "GenMsgCycleTime", "often", "Please enter an integer value!" },
        RefusedCase { "attribute_float", "Environment variables", "", "Speed", "EvScale", "big", "Please enter a valid data value!" }),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// ---- the number fields of the sheets: letters, a number too large, a negative one where none is
// allowed and an empty field are refused when OK is pressed, with a box that says what the field
// takes; the sheet stays open on the field, and nothing changes.

struct NumberFieldCase
{
    // Part of the test's name, of the scratch file's name and of the pictures' names, so it has to
    // be unique and fit for a file name.
    const char* name;
    const char* branch;
    const char* below;
    const char* row;
    const char* page;
    // Tells fields of one sheet apart without their labels. The same number can belong to
    // different fields on different sheets, so it goes together with branch and page.
    int field; ///< the field's control id
    const char* typed;
    const char* takes; ///< what the box says

    friend void PrintTo(const NumberFieldCase& c, std::ostream* out) { *out << c.name; }
};

class NumberFields : public MatrixFixture, public ::testing::WithParamInterface<NumberFieldCase>
{
};

TEST_P(NumberFields, ABadNumberIsRefusedAndTheOldValueKept)
{
    const NumberFieldCase& c = GetParam();
    const std::string original = kPlain;
    const fs::path dbc = qor::testing::scratchFolder() / (std::string(c.name) + ".dbc");
    qor::testing::writeFile(dbc, original);
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(Open(c.branch, c.below)) << c.branch << " / " << c.below;
    const int row = RowNamed(c.row);
    ASSERT_GE(row, 0) << c.row;
    VSgbViewDataRoot* data = mList->GetViewData(row);
    ASSERT_NE(data, nullptr);
    // Set inside the callback and checked after the sheet has gone, because a failed assertion in
    // the callback would leave the callback only.
    bool shown = false, stayedOpen = false, focusOnField = false;
    std::string before;
    std::vector<std::string> boxes;
    DialogAnswerer answerer(std::string("program_number_field_") + c.name, [&](wxDialog* dialog) {
        // The refusal opens while OK is being handled, so it arrives here nested, with `shown`
        // already set. It is recorded and closed, and the click on OK then returns.
        if (shown || !dynamic_cast<wxPropertySheetDialog*>(dialog)) {
            boxes.push_back(BoxText(dialog));
            if (!clickButton(dialog, platform::ui::IDOK))
                dialog->EndModal(wxID_OK);
            return;
        }
        shown = true;
        // Lets the code after OK find out whether the dialog still exists before it asks whether
        // it is open.
        wxWeakRef<wxDialog> weak(dialog);
        auto* book = static_cast<wxPropertySheetDialog*>(dialog)->GetBookCtrl();
        for (std::size_t i = 0; i < book->GetPageCount(); ++i)
            if (Plain(book->GetPageText(i)) == c.page)
                book->SetSelection(i);
        wxTheApp->ProcessPendingEvents();
        auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(c.field));
        // A field on a page that is not shown, or one that is disabled, cannot take keys. The
        // sheet is then closed here, since EditProperties waits for it.
        if (!field || !field->IsShown() || !field->IsEnabled()) {
            ADD_FAILURE() << "no field " << c.field << " to type into";
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        before = field->GetValue().utf8_string();
        TypeInto(field, c.typed);
        // The assertions in TypeInto do not end this callback. Without the check OK would be
        // pressed over a half-typed value, and without EndModal the sheet would stay open.
        if (HasFatalFailure()) {
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        clickButton(dialog, wxID_OK);
        // Ends when the sheet has closed or a box has come, whichever is first; the pause after it
        // lets a second box appear and the focus return.
        qor::testing::pumpUntil([&] { return !weak || !weak->IsModal() || !boxes.empty(); }, 3000);
        qor::testing::pumpFor(200);
        if (weak && weak->IsModal()) {
            stayedOpen = true;
            // Losing the focus would leave the user to find the refused field, so the sheet has to
            // put it back; that may take some events after the box closes.
            focusOnField = qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == field; }, 2000);
            vork::gui::wx::testing::saveScreenshot(dialog, std::string("program_number_field_") + c.name);
            // The sheet has been looked at and is ended without taking the value, which lets
            // EditProperties return.
            weak->EndModal(wxID_CANCEL);
        }
    });
    data->EditProperties();
    wxTheApp->ProcessPendingEvents();
    ASSERT_TRUE(shown) << "no sheet";
    // Checked apart from the box: a sheet that warns and closes all the same fails here, one that
    // stays without a word fails at the count of boxes.
    EXPECT_TRUE(stayedOpen) << "OK closed the sheet over a field showing " << c.typed;
    EXPECT_TRUE(focusOnField) << "the refused field lost the focus";
    ASSERT_EQ(boxes.size(), 1u) << "no box, or more than one";
    EXPECT_NE(boxes.front().find(c.takes), std::string::npos) << boxes.front();
    EXPECT_FALSE(document->IsModified()) << "the refused value changed the document";
    Editor().OnCommand(57603); // Save
    EXPECT_EQ(qor::testing::readFile(dbc), original);
}

// Control ids of the sheets' fields, used to find them with FindWindow. They are unique within a
// sheet only: the minimum of an environment variable and that of an attribute definition are both
// 1104, their maxima both 1106.
constexpr int kMessageId = 1005, kMessageDlc = 1011, kSignalLength = 1032, kSignalFactor = 1037,
              kSignalMinimum = 1038, kEnvVarMinimum = 1104, kDefinitionMinimum = 1104, kDefinitionDefault = 1136,
              kSignalOffset = 1039, kSignalMaximum = 1040, kSignalInitial = 1035, kStartBit = 1045, kEnvVarMaximum = 1106,
              kEnvVarInitial = 1160, kDefinitionMaximum = 1106;

// The large numbers would look valid if cut to 32 bits: 4294967298 is 2^32 + 2, which leaves M2's
// DLC of 2, and 4294967304 is 2^32 + 8, which leaves Gear's length and Temp's start bit of 8.
// 4294967296 leaves 0. "1e999" and "1e400" lie beyond the range of a double. A negative DLC or
// length is a number, so it is refused with a text about the property itself.
const NumberFieldCase kNumberFieldCases[] = {
    { "message_id_letters", "Messages", "", "M2", "Definition", kMessageId, "xyz", "Please enter an integer value!" },
    { "message_id_too_large", "Messages", "", "M2", "Definition", kMessageId, "0x100000000", "Please enter an integer value!" },
    { "message_id_negative", "Messages", "", "M2", "Definition", kMessageId, "-5", "Please enter an integer value!" },
    { "message_id_empty", "Messages", "", "M2", "Definition", kMessageId, "", "Please enter an integer value!" },
    { "message_dlc_letters", "Messages", "", "M2", "Definition", kMessageDlc, "eight", "Please enter an integer." },
    { "message_dlc_too_large", "Messages", "", "M2", "Definition", kMessageDlc, "4294967298", "Please enter an integer." },
    { "message_dlc_negative", "Messages", "", "M2", "Definition", kMessageDlc, "-1", "Invalid DLC" },
    { "message_dlc_empty", "Messages", "", "M2", "Definition", kMessageDlc, "", "Please enter an integer." },
    { "signal_length_letters", "Signals", "", "Gear", "Definition", kSignalLength, "ten", "Please enter an integer." },
    { "signal_length_too_large", "Signals", "", "Gear", "Definition", kSignalLength, "4294967304", "Please enter an integer." },
    { "signal_length_negative", "Signals", "", "Gear", "Definition", kSignalLength, "-3", "length" },
    { "signal_length_empty", "Signals", "", "Gear", "Definition", kSignalLength, "", "Please enter an integer." },
    { "signal_factor_letters", "Signals", "", "Gear", "Definition", kSignalFactor, "big", "Please enter a number." },
    { "signal_factor_too_large", "Signals", "", "Gear", "Definition", kSignalFactor, "1e999", "Please enter a number." },
    { "signal_factor_empty", "Signals", "", "Gear", "Definition", kSignalFactor, "", "Please enter a number." },
    { "signal_minimum_letters", "Signals", "", "Temp", "Definition", kSignalMinimum, "low", "Please enter a number." },
    { "signal_minimum_empty", "Signals", "", "Temp", "Definition", kSignalMinimum, "", "Please enter a number." },
    { "envvar_minimum_letters", "Environment variables", "", "Speed", "Definition", kEnvVarMinimum, "zero", "Please enter an integer value!" },
    { "envvar_minimum_too_large", "Environment variables", "", "Speed", "Definition", kEnvVarMinimum, "99999999999", "Please enter an integer value!" },
    { "envvar_minimum_empty", "Environment variables", "", "Speed", "Definition", kEnvVarMinimum, "", "Please enter an integer value!" },
    { "definition_minimum_letters", "@32826", "", "Signal", "Definition", kDefinitionMinimum, "few", "Please enter an integer value!" },
    { "definition_minimum_too_large", "@32826", "", "Signal", "Definition", kDefinitionMinimum, "99999999999", "Please enter an integer value!" },
    { "definition_minimum_empty", "@32826", "", "Signal", "Definition", kDefinitionMinimum, "", "Please enter an integer value!" },
    { "signal_offset_letters", "Signals", "", "Gear", "Definition", kSignalOffset, "left", "Please enter a number." },
    { "signal_offset_too_large", "Signals", "", "Gear", "Definition", kSignalOffset, "1e400", "Please enter a number." },
    { "signal_maximum_empty", "Signals", "", "Temp", "Definition", kSignalMaximum, "", "Please enter a number." },
    { "signal_maximum_letters", "Signals", "", "Temp", "Definition", kSignalMaximum, "1e", "Please enter a number." },
    { "signal_initial_letters", "Signals", "", "Temp", "Definition", kSignalInitial, "warm", "Please enter a number." },
    { "signal_initial_empty", "Signals", "", "Temp", "Definition", kSignalInitial, "", "Please enter a number." },
    { "placement_startbit_letters", "Messages", "M1", "Temp", "Definition", kStartBit, "8th", "Please enter an integer." },
    { "placement_startbit_too_large", "Messages", "M1", "Temp", "Definition", kStartBit, "4294967304", "Please enter an integer." },
    { "placement_startbit_empty", "Messages", "M1", "Temp", "Definition", kStartBit, "", "Please enter an integer." },
    { "envvar_maximum_letters", "Environment variables", "", "Speed", "Definition", kEnvVarMaximum, "top", "Please enter an integer value!" },
    { "envvar_initial_too_large", "Environment variables", "", "Speed", "Definition", kEnvVarInitial, "4294967296", "Please enter an integer value!" },
    { "envvar_initial_empty", "Environment variables", "", "Speed", "Definition", kEnvVarInitial, "", "Please enter an integer value!" },
    { "definition_maximum_letters", "@32826", "", "Signal", "Definition", kDefinitionMaximum, "many", "Please enter an integer value!" },
    { "definition_default_letters", "@32826", "", "Message", "Definition", kDefinitionDefault, "often", "Please enter an integer value!" },
    { "definition_default_too_large", "@32826", "", "Message", "Definition", kDefinitionDefault, "4294967296", "Please enter an integer value!" },
    { "definition_default_empty", "@32826", "", "Message", "Definition", kDefinitionDefault, "", "Please enter an integer value!" },
};

// The cases of all sheets run under one prefix; each starts the program anew on a file of its own.
INSTANTIATE_TEST_SUITE_P(Sheets, NumberFields, ::testing::ValuesIn(kNumberFieldCases),
    [](const ::testing::TestParamInfo<NumberFieldCase>& info) { return std::string(info.param.name); });

// ---- a DLC cut below the placed signals: M1's signals fill its first two bytes. With the automatic
// DLC adjustment on, the run's adjustment question comes: Yes makes the DLC what the signals need;
// No (or the adjustment off) refuses the cut with a box that names the need, and the DLC stays.

enum class CutWay { Cell, Sheet };

// One way to shorten M1's DLC, the setting and answer that go with it, and the outcome. With the
// adjustment off no question comes, so `yes` has no effect there.
struct DlcCutCase
{
    const char* name;
    CutWay way;
    bool adaption; ///< the automatic DLC adjustment on
    bool yes; ///< the adjustment question answered Yes
    // The DLC the signals need, not the one typed: 1 is typed in every case and "2" is saved.
    const char* savedDlc; ///< the DLC saved, null when the cut is refused

    friend void PrintTo(const DlcCutCase& c, std::ostream* out) { *out << c.name; }
};

class DlcCut : public GestureFixture, public ::testing::WithParamInterface<DlcCutCase>
{
protected:
    void TearDown() override
    {
        // Answering No turns the setting off, and one case starts with it off. It goes back to
        // true, so that later tests in the same process find it on.
        GetEditorAppSettings().Settings().automaticDlcAdaption = true;
        GestureFixture::TearDown();
    }
};

TEST_P(DlcCut, ACutBelowTheSignalsIsAskedAndAdjustedOrRefused)
{
    const DlcCutCase& c = GetParam();
    const std::string original = kPlain;
    const fs::path dbc = qor::testing::scratchFolder() / (std::string(c.name) + ".dbc");
    const fs::path untouched = qor::testing::scratchFolder() / (std::string(c.name) + "-original.dbc");
    qor::testing::writeFile(dbc, original);
    qor::testing::writeFile(untouched, original);
    ASSERT_TRUE(Start({ dbc.string() }));
    // Set with the program running and before the edit, so the edit finds the setting of the case.
    GetEditorAppSettings().Settings().automaticDlcAdaption = c.adaption;
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(Open("Messages", ""));
    PaintEveryColumn();
    const int row = RowNamed("M1");
    const int column = ColumnTitled("DLC [Byte]");
    ASSERT_GE(row, 0);
    ASSERT_GE(column, 0) << Titles();
    // Three lists keep the order of events apart from their kind: a question answered No is
    // followed by a refusal, and anything that is neither must not come.
    std::vector<std::string> questions, refusals, others;
    bool sheetShown = false, sheetStayed = false;
    DialogAnswerer answerer(std::string("program_dlc_cut_") + c.name, [&](wxDialog* dialog) {
        if (c.way == CutWay::Sheet && !sheetShown && dynamic_cast<wxPropertySheetDialog*>(dialog)) {
            sheetShown = true;
            wxWeakRef<wxDialog> weak(dialog);
            auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(1011));
            if (!field) {
                ADD_FAILURE() << "no DLC field";
                dialog->EndModal(wxID_CANCEL);
                return;
            }
            // Gear takes bits 0 to 7 and Temp bits 8 to 15, which makes two bytes; a DLC of 1 cuts
            // Temp off.
            TypeInto(field, "1");
            clickButton(dialog, wxID_OK);
            // An accepted value closes the sheet and ends the wait early. For a refused one the
            // time runs out, and the sheet found open after it is the expected result.
            qor::testing::pumpUntil([&] { return !weak || !weak->IsModal(); }, 3000);
            if (weak && weak->IsModal()) {
                sheetStayed = true;
                vork::gui::wx::testing::saveScreenshot(dialog, std::string("program_dlc_cut_") + c.name);
                weak->EndModal(wxID_CANCEL);
            }
            return;
        }
        const std::string text = BoxText(dialog);
        // The boxes are told apart by a part of their text, so a change in the wording of the
        // program has to be followed here; unknown wording ends in `others` and fails.
        if (text.find("automatic adjustment of the DLC") != std::string::npos) {
            questions.push_back(text);
            clickButton(dialog, c.yes ? platform::ui::IDYES : platform::ui::IDNO);
            return;
        }
        if (text.find("DLC below the signals") != std::string::npos)
            refusals.push_back(text);
        else
            others.push_back(text);
        // Both the refusal and an unexpected box are closed in the same way, so that the edit can
        // finish and the counts below be checked.
        if (!clickButton(dialog, platform::ui::IDOK))
            dialog->EndModal(wxID_OK);
    });
    if (c.way == CutWay::Sheet) {
        VSgbViewDataRoot* data = mList->GetViewData(row);
        ASSERT_NE(data, nullptr);
        data->EditProperties();
        wxTheApp->ProcessPendingEvents();
        ASSERT_TRUE(sheetShown);
        // The sheet has to stay open exactly when the cut is refused, and the case marks that with
        // a null DLC.
        EXPECT_EQ(sheetStayed, c.savedDlc == nullptr) << "the sheet's OK";
    } else {
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(mList->viewport()));
        ASSERT_TRUE(MakeCurrent(row, column));
        wxUIActionSimulator sim;
        sim.Char(WXK_F2);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return mList->GetCellEditor() != nullptr; }, 3000)) << "no editor";
        wxTextCtrl* box = mList->GetCellEditor();
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == box; }, 3000));
        box->SelectAll();
        sim.Text("1");
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return box->GetValue() == "1"; }, 3000));
        sim.Char(WXK_RETURN);
        // Any outcome ends the wait, an unexpected box included, so a wrong result is reported by
        // the checks below and not as a timeout.
        ASSERT_TRUE(qor::testing::pumpUntil(
            [&] { return !questions.empty() || !refusals.empty() || !others.empty() || document->IsModified(); }, 3000));
        qor::testing::pumpFor(200);
        // A refused value keeps the cell's editor open, as the refusal tests show. Escape closes
        // it, so that the save meets no open edit.
        if (mList->GetCellEditor())
            sim.Char(WXK_ESCAPE);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return mList->GetCellEditor() == nullptr; }, 3000));
    }
    // The question comes once when the adjustment is on, whatever the answer, and not at all when
    // it is off.
    EXPECT_EQ(questions.size(), c.adaption ? 1u : 0u) << "the adjustment question";
    EXPECT_EQ(refusals.size(), c.savedDlc ? 0u : 1u) << "the refusal";
    if (!refusals.empty()) {
        // The box names the size the signals need, so the user knows which value would be taken.
        EXPECT_NE(refusals.front().find("need 2 bytes"), std::string::npos) << refusals.front();
    }
    EXPECT_TRUE(others.empty()) << others.front();
    // Yes leaves the adjustment on. No switches it off, and a case that began with it off keeps it
    // off.
    EXPECT_EQ(GetAutomaticDlcAdaption(), c.adaption && c.yes);
    if (!c.savedDlc) {
        EXPECT_FALSE(document->IsModified()) << "the refused cut changed the document";
        Editor().OnCommand(57603);
        EXPECT_EQ(qor::testing::readFile(dbc), original);
        return;
    }
    ASSERT_TRUE(document->IsModified());
    Editor().OnCommand(57603);
    // The only line that differs is M1's own. With 1 typed and Yes answered it reads "BO_ 100 M1:
    // 2 N1", and the fresh read gives "message M1 dlc=2".
    ExpectExactlyTheEdit(original, dbc, untouched, { std::string("BO_ 100 M1: ") + c.savedDlc + " N1" },
        { "BO_ 100 M1: 8 N1" }, { std::string("message M1 dlc=") + c.savedDlc });
}

// The three combinations of setting and answer, each through the cell and through the sheet, so
// both ways have to follow the same rule.
const DlcCutCase kDlcCutCases[] = {
    { "cell_adjusted", CutWay::Cell, true, true, "2" },
    { "cell_question_no", CutWay::Cell, true, false, nullptr },
    { "cell_adjustment_off", CutWay::Cell, false, false, nullptr },
    { "sheet_adjusted", CutWay::Sheet, true, true, "2" },
    { "sheet_question_no", CutWay::Sheet, true, false, nullptr },
    { "sheet_adjustment_off", CutWay::Sheet, false, false, nullptr },
};

// The prefix may repeat the one used for another fixture, since the fixture's name is part of the
// test's name too.
INSTANTIATE_TEST_SUITE_P(Ways, DlcCut, ::testing::ValuesIn(kDlcCutCases),
    [](const ::testing::TestParamInfo<DlcCutCase>& info) { return std::string(info.param.name); });

// The gestures that open a sheet and those that begin a cell edit: a double click opens the row's
// sheet (selected or not) and leaves no edit box behind it or after it; Return opens the selected
// row's sheet; a click below the last row takes the selection away and opens nothing.
TEST_F(GestureFixture, ADoubleClickAndReturnOpenTheSheetAndAClickBelowTheRowsSelectsNothing)
{
    const fs::path dbc = qor::testing::scratchFolder() / "gestures.dbc";
    qor::testing::writeFile(dbc, kPlain);
    ASSERT_TRUE(Start({ dbc.string() }));
    ASSERT_TRUE(Open("Messages", ""));
    PaintEveryColumn();
    const int row = RowNamed("M2");
    const int column = ColumnTitled("Comment");
    ASSERT_GE(row, 0);
    ASSERT_GE(column, 0);
    struct Seen
    {
        std::string title;
        // Editors found while the sheet was open. One editor can count twice, as a visible control
        // and as the list's current one, but the check asks for zero alone.
        int editors = 0;
    };
    std::vector<Seen> sheets;
    DialogAnswerer answerer("program_gestures", [&](wxDialog* dialog) {
        // Stays in the sheet beyond the double-click time. An edit that the first click of the
        // pair had set off with a delay would open behind the sheet in that time.
        qor::testing::pumpFor(DoubleClickTime() + 300);
        sheets.push_back({ dialog->GetTitle().utf8_string(), ShownEditors(*mList) + (OpenEditor() ? 1 : 0) });
        dialog->EndModal(wxID_CANCEL);
    });
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(mList->viewport()));
    enum class Gesture { DoubleClickOnSelected, DoubleClickOnUnselected, Return, ClickBelowTheRows };
    const std::pair<Gesture, const char*> gestures[] = { { Gesture::DoubleClickOnSelected, "double click on the selected row" },
        { Gesture::DoubleClickOnUnselected, "double click on an unselected row" }, { Gesture::Return, "Return" },
        { Gesture::ClickBelowTheRows, "two clicks below the last row" } };
    for (const auto& [gesture, name] : gestures) {
        SCOPED_TRACE(name);
        sheets.clear();
        // another row first: a click on the current cell of the focused row would begin its edit
        ASSERT_TRUE(MakeCurrent((row + 1) % mList->GetItemCount(), column));
        // For the double click on an unselected row the selection stays on the other row, so the
        // first click of the pair is also the one that selects.
        if (gesture != Gesture::DoubleClickOnUnselected) {
            ASSERT_TRUE(MakeCurrent(row, column));
        }
        // Keeps the click that made the cell current from joining with the next one into a double
        // click.
        qor::testing::pumpFor(DoubleClickTime() + 250);
        ASSERT_EQ(OpenEditor(), nullptr);
        wxUIActionSimulator sim;
        // One row's height below the last row: with that row at y 60 and 20 high, its bottom is 79
        // and the point lies at 99. The list must leave that much room in its window.
        const wxRect last = mList->clientCellRect(mList->GetItemCount() - 1, column);
        const wxPoint below = mList->viewport()->ClientToScreen(wxPoint(last.x + last.width / 2, last.GetBottom() + last.height));
        switch (gesture) {
        case Gesture::DoubleClickOnSelected:
        case Gesture::DoubleClickOnUnselected: DoubleClickAt(CellCentre(row, column)); break;
        case Gesture::Return: sim.Char(WXK_RETURN); break;
        case Gesture::ClickBelowTheRows:
            // Two clicks with a pause would begin an edit on a cell. In the empty part they must
            // not, and the selection must be gone after them.
            ClickAt(below);
            qor::testing::pumpFor(DoubleClickTime() + 250);
            ClickAt(below);
            break;
        }
        // Waits as long again after the gesture, so that an editor opening late, once the sheet
        // has closed, is seen as well.
        qor::testing::pumpFor(DoubleClickTime() + 500);
        EXPECT_EQ(OpenEditor(), nullptr) << "an edit box is open";
        EXPECT_EQ(ShownEditors(*mList), 0);
        if (gesture == Gesture::ClickBelowTheRows) {
            EXPECT_TRUE(sheets.empty()) << sheets.front().title;
            EXPECT_EQ(mList->GetSelectedCount(), 0);
            // The checks below expect a sheet, which the clicks below the rows must not open.
            continue;
        }
        ASSERT_EQ(sheets.size(), 1u) << "no sheet, or more than one";
        // The title has to name M2, the row the gesture was made on, and not the row selected
        // before it.
        EXPECT_NE(sheets.front().title.find("M2"), std::string::npos) << sheets.front().title;
        EXPECT_EQ(sheets.front().editors, 0) << "an edit box is open behind the sheet";
    }
}

// The node address a J1939 file keeps in "NmStationAddress": the node list's cell and the node's
// sheet show the attribute's 37 (0x25), as the J1939 plug-in reads it, and a typed address is stored
// there.
TEST_F(GestureFixture, TheNodeAddressIsTheAddressAttributes)
{
    std::string text = kPlain;
    const std::string anchor = "BA_DEF_DEF_ \"DBName\" \"\";\n";
    // Adds the protocol's name next to the address: the definitions go before the first default,
    // their defaults behind it, and the values before the first value description. The anchor is
    // searched for at each insertion because the text has grown.
    text.insert(text.find(anchor), "BA_DEF_ \"ProtocolType\" STRING ;\nBA_DEF_ BU_ \"NmStationAddress\" INT 0 254;\n");
    text.insert(text.find(anchor) + anchor.size(), "BA_DEF_DEF_ \"ProtocolType\" \"\";\nBA_DEF_DEF_ \"NmStationAddress\" 254;\n");
    text.insert(text.find("VAL_ 100 "), "BA_ \"ProtocolType\" \"J1939\";\nBA_ \"NmStationAddress\" BU_ N1 37;\n");
    const fs::path dbc = qor::testing::scratchFolder() / "j1939_address.dbc";
    qor::testing::writeFile(dbc, text);
    ASSERT_TRUE(Start({ dbc.string() }));
    VSgbDatabaseDocument* document = Editor().GetFirstDocument();
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(Open("Network nodes", ""));
    const int column = ColumnTitled("Address");
    ASSERT_GE(column, 0) << Titles();
    ASSERT_GE(RowNamed("N1"), 0);
    // 37 is 2 * 16 + 5, shown as 0x25. N2 has no value of its own, so the definition's default 254
    // appears as 0xFE.
    EXPECT_EQ(mList->Logic().GetCellText(RowNamed("N1"), column), "0x25");
    EXPECT_EQ(mList->Logic().GetCellText(RowNamed("N2"), column), "0xFE") << "the definition's default";
    std::string shown;
    DialogAnswerer answerer("program_node_address", [&](wxDialog* dialog) {
        // A missing field leaves the text empty, and the comparison after the sheet reports it.
        if (auto* field = dynamic_cast<wxTextCtrl*>(FieldLabelled(dialog, "Address")))
            shown = field->GetValue().utf8_string();
        vork::gui::wx::testing::saveScreenshot(dialog, "program_node_address_sheet");
        dialog->EndModal(wxID_CANCEL);
    });
    // The row is looked up by name at each use, so the check does not depend on the order in which
    // the list shows the nodes.
    VSgbViewDataRoot* data = mList->GetViewData(RowNamed("N1"));
    ASSERT_NE(data, nullptr);
    data->EditProperties();
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(shown, "0x25");
    // Reading the address from the attribute and showing it must not count as an edit.
    EXPECT_FALSE(document->IsModified());
}

} // namespace
} // namespace editor
