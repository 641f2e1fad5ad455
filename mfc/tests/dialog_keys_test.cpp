// The framework dialog's keys on a real window: Return by the focused control's kind, marked letters
// without Alt, F1, the default button, and the keyboard given back when the dialog ends.
#include "mfc/dialog_keys.h"
#include "mfc/windows.h"

#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/cshelp.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>
#include <utility>
#include <vector>

namespace editor {
namespace {

// A dialog with one control of each kind and the buttons &Yes, &No and OK; the presses are counted.
class KeysDialog : public CDialog
{
public:
    enum : int { kChoice = 101, kCheck, kRadio, kList, kShown, kField, kNo, kYes, kLabel, kAfterLabel, kReport, kModeCheck, kMoreButton };
    KeysDialog(wxWindow* parent)
        : CDialog(1, parent)
    {
        SetCaption("Keys");
    }
    std::vector<int> pressed;
    /// The check and radio buttons' events: (id, the state they tell).
    std::vector<std::pair<int, int>> states;
    int helps = 0;

protected:
    void OnOK() override { pressed.push_back(wxID_OK); }
    void CreateControls() override
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        auto* choice = new wxChoice(this, kChoice);
        choice->Append("one");
        choice->Append("two");
        choice->SetSelection(0);
        column->Add(choice);
        column->Add(new wxCheckBox(this, kCheck, "&Don't ask again"));
        column->Add(new wxRadioButton(this, kRadio, "&Radio", wxDefaultPosition, wxDefaultSize, wxRB_GROUP));
        auto* list = new wxListBox(this, kList);
        list->Append("row");
        list->SetSelection(0);
        column->Add(list);
        auto* report = new wxListCtrl(this, kReport, wxDefaultPosition, wxSize(120, 60), wxLC_REPORT);
        report->InsertColumn(0, "Name");
        report->InsertItem(0, "Zeta");
        // a current row, which the list itself would open on Return
        report->SetItemState(0, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
        column->Add(report);
        // two controls marked with the same letter
        column->Add(new wxCheckBox(this, kModeCheck, "&Mode"));
        column->Add(new wxButton(this, kMoreButton, "&More"));
        column->Add(new wxTextCtrl(this, kShown, "only shown", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY));
        column->Add(new wxStaticText(this, kLabel, "&Value:"));
        column->Add(new wxTextCtrl(this, kAfterLabel, ""));
        column->Add(new wxTextCtrl(this, kField, ""));
        column->Add(new wxButton(this, kYes, "&Yes"));
        column->Add(new wxButton(this, kNo, "&No"));
        column->Add(new wxButton(this, wxID_OK, "OK"));
        column->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
        SetSizerAndFit(column);
        Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { pressed.push_back(event.GetId()); });
        Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) { states.push_back({ event.GetId(), event.GetInt() }); });
        Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent& event) { states.push_back({ event.GetId(), event.GetInt() }); });
        Bind(wxEVT_HELP, [this](wxHelpEvent&) { ++helps; });
    }
};

class DialogKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "keys", wxPoint(30, 30), wxSize(300, 200));
        field = new wxTextCtrl(frame, wxID_ANY, "");
        frame->Show();
        ASSERT_TRUE(qor::testing::pumpUntil([this] { return frame->IsShownOnScreen(); }));
    }
    void TearDown() override
    {
        dialog.reset();
        frame->Destroy();
        qor::testing::pumpUntil([this] { return !wxTopLevelWindows.Find(frame); });
    }
    /// The dialog shown without its modal run, its control of that id focused for the keys.
    KeysDialog& Shown(int focused)
    {
        dialog = std::make_unique<KeysDialog>(frame);
        EXPECT_TRUE(dialog->CreateModeless());
        dialog->Show();
        qor::testing::pumpUntil([this] { return dialog->IsShownOnScreen(); });
        EXPECT_TRUE(vork::gui::wx::testing::focusForTyping(dialog->FindWindow(focused)));
        dialog->pressed.clear();
        return *dialog;
    }

    wxFrame* frame = nullptr;
    wxTextCtrl* field = nullptr;
    std::unique_ptr<KeysDialog> dialog;
};

// Return presses the default button (OK) where the focused control has no use of its own for it,
// and leaves it to a field, which presses the default itself, and to a button, which presses itself.
TEST_F(DialogKeys, ReturnPressesTheDefaultButtonFromTheControlsThatHaveNoUseForIt)
{
    using D = KeysDialog;
    const struct
    {
        const char* name;
        int focused;
        std::vector<int> pressed;
    } cases[] = {
        { "a choice", D::kChoice, { wxID_OK } },
        { "a check box", D::kCheck, { wxID_OK } },
        { "a radio button", D::kRadio, { wxID_OK } },
        { "a list", D::kList, { wxID_OK } },
        { "a report list", D::kReport, { wxID_OK } },
        { "a text only shown", D::kShown, { wxID_OK } },
        { "a field", D::kField, { wxID_OK } },
        { "another button", D::kNo, { D::kNo } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeysDialog& keys = Shown(c.focused);
        const bool checked = dynamic_cast<wxCheckBox*>(keys.FindWindow(D::kCheck))->GetValue();
        wxUIActionSimulator().Char(WXK_RETURN);
        qor::testing::pumpUntil([&] { return !keys.pressed.empty(); }, 2000);
        qor::testing::pumpFor(50);
        EXPECT_EQ(keys.pressed, c.pressed);
        EXPECT_EQ(dynamic_cast<wxCheckBox*>(keys.FindWindow(D::kCheck))->GetValue(), checked) << "Return toggled the box";
        EXPECT_EQ(dynamic_cast<wxChoice*>(keys.FindWindow(D::kChoice))->GetSelection(), 0);
        dialog.reset();
    }
}

// A key that comes to the dialog while the toolkit still names a control of another window as the
// keyboard's (the dialog just given the keyboard by a window manager) is the dialog's: Return presses
// its default button, a marked letter its control.
TEST_F(DialogKeys, AKeyThatComesToTheDialogIsItsOwnWhateverFocusIsStillNamed)
{
    using D = KeysDialog;
    const struct
    {
        const char* name;
        int key;
        std::vector<int> pressed;
    } cases[] = {
        { "Return", WXK_RETURN, { wxID_OK } },
        { "a marked letter", 'N', { D::kNo } },
        { "F1", WXK_F1, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeysDialog& keys = Shown(D::kChoice);
        field->SetFocus();
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == field; }, 5000));
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = c.key;
        key.SetEventObject(keys.FindWindow(D::kChoice));
        const int helps = keys.helps;
        keys.ProcessWindowEvent(key);
        EXPECT_EQ(keys.pressed, c.pressed);
        EXPECT_EQ(keys.helps, helps + (c.key == WXK_F1 ? 1 : 0));
        // a key that came to the other window stays that window's
        keys.pressed.clear();
        wxKeyEvent other(wxEVT_CHAR_HOOK);
        other.m_keyCode = c.key;
        other.SetEventObject(field);
        keys.ProcessWindowEvent(other);
        EXPECT_TRUE(keys.pressed.empty());
        dialog.reset();
    }
}

// A marked letter typed where the focus takes no text presses what it marks; in a field it is text.
TEST_F(DialogKeys, AMarkedLetterPressesItsControlWhereTheFocusTakesNoText)
{
    using D = KeysDialog;
    const struct
    {
        const char* name;
        int focused;
        int key;
        std::vector<int> pressed;
        bool checked;
        int focusAfter;
    } cases[] = {
        { "y on No presses Yes", D::kNo, 'y', { D::kYes }, false, D::kNo },
        { "n on Yes presses No", D::kYes, 'n', { D::kNo }, false, D::kYes },
        { "d on a button ticks the box", D::kNo, 'd', {}, true, D::kCheck },
        { "v on a button goes to the field after its label", D::kNo, 'v', {}, false, D::kAfterLabel },
        { "a letter nothing marks", D::kNo, 'q', {}, false, D::kNo },
        { "y in a field is text", D::kField, 'y', {}, false, D::kField },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeysDialog& keys = Shown(c.focused);
        wxUIActionSimulator().Char(c.key);
        qor::testing::pumpFor(150);
        EXPECT_EQ(keys.pressed, c.pressed);
        EXPECT_EQ(dynamic_cast<wxCheckBox*>(keys.FindWindow(D::kCheck))->GetValue(), c.checked);
        EXPECT_EQ(wxWindow::FindFocus(), keys.FindWindow(c.focusAfter));
        if (c.focused == D::kField)
            EXPECT_EQ(dynamic_cast<wxTextCtrl*>(keys.FindWindow(D::kField))->GetValue(), "y");
        dialog.reset();
    }
}

// A letter that marks several controls presses none: each press takes the focus to the next of them,
// round to the first again.
TEST_F(DialogKeys, ALetterMarkingSeveralControlsGoesFromOneToTheNext)
{
    using D = KeysDialog;
    KeysDialog& keys = Shown(D::kNo);
    const auto* mode = dynamic_cast<wxCheckBox*>(keys.FindWindow(D::kModeCheck));
    for (const int expected : { D::kModeCheck, D::kMoreButton, D::kModeCheck }) {
        SCOPED_TRACE(expected);
        wxUIActionSimulator().Char('m');
        EXPECT_TRUE(qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == keys.FindWindow(expected); }, 2000));
    }
    EXPECT_TRUE(keys.pressed.empty());
    EXPECT_FALSE(mode->GetValue()) << "the box was ticked";
}

// A box or radio button its letter presses tells its new state as a click does: ticked 1, cleared 0,
// the radio button chosen 1.
TEST_F(DialogKeys, AMarkedBoxOrRadioButtonTellsItsNewState)
{
    using D = KeysDialog;
    KeysDialog& keys = Shown(D::kNo);
    for (const int key : { 'd', 'd', 'r' }) {
        const std::size_t before = keys.states.size();
        wxUIActionSimulator().Char(key);
        EXPECT_TRUE(qor::testing::pumpUntil([&] { return keys.states.size() > before; }, 2000)) << char(key);
    }
    const std::vector<std::pair<int, int>> expected { { D::kCheck, 1 }, { D::kCheck, 0 }, { D::kRadio, 1 } };
    EXPECT_EQ(keys.states, expected);
    EXPECT_TRUE(dynamic_cast<wxRadioButton*>(keys.FindWindow(D::kRadio))->GetValue());
}

TEST_F(DialogKeys, F1AsksForTheDialogsHelp)
{
    KeysDialog& keys = Shown(KeysDialog::kField);
    // a control with help of its own is not asked: the dialog's page is the dialog's
    int fieldHelps = 0;
    keys.FindWindow(KeysDialog::kField)->Bind(wxEVT_HELP, [&](wxHelpEvent&) { ++fieldHelps; });
    wxUIActionSimulator().Char(WXK_F1);
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return keys.helps == 1; }, 2000));
    EXPECT_EQ(fieldHelps, 0);
    EXPECT_TRUE(keys.pressed.empty());
}

// The default button: the dialog's default item while usable, else OK while usable, else none.
TEST_F(DialogKeys, TheDefaultButtonIsTheDefaultItemElseOk)
{
    KeysDialog& keys = Shown(KeysDialog::kField);
    auto* no = dynamic_cast<wxButton*>(keys.FindWindow(KeysDialog::kNo));
    wxWindow* ok = keys.FindWindow(wxID_OK);
    EXPECT_EQ(DefaultButtonOf(keys), ok) << "OK became the default of a dialog without one";
    no->SetDefault();
    EXPECT_EQ(DefaultButtonOf(keys), no);
    no->Disable();
    EXPECT_EQ(DefaultButtonOf(keys), ok);
    ok->Disable();
    EXPECT_EQ(DefaultButtonOf(keys), nullptr);
}

TEST(MarkedLetter, TheLetterAfterTheOneAmpersand)
{
    const struct
    {
        const char* label;
        char letter;
    } cases[] = {
        { "&Yes", 'Y' }, { "E&xport", 'X' }, { "Save && close", '\0' }, { "A&&B &c", 'C' }, { "end&", '\0' },
        { "", '\0' }, { "No mark", '\0' }, { "&1 /a.dbc", '1' },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(MarkedLetter(c.label), c.letter);
    }
    EXPECT_EQ(MarkedLetter(nullptr), '\0') << "no label";
}

// The keyboard that was in a window gone by the dialog's end (a file chooser asked just before) goes
// to the window the dialog belongs to, into the control that had it last there.
TEST_F(DialogKeys, TheKeyboardGoesBackToTheOwnerWhenItsWindowHasGone)
{
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(field));
    auto* chooser = new wxFrame(frame, wxID_ANY, "chooser", wxPoint(60, 60), wxSize(200, 100));
    auto* typed = new wxTextCtrl(chooser, wxID_ANY, "");
    chooser->Show();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return chooser->IsShownOnScreen(); }));
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(typed));
    KeysDialog keys(frame);
    vork::gui::wx::testing::DialogAnswerer answerer("dialog_keys_owner", [&](wxDialog* shown) {
        chooser->Destroy();
        qor::testing::pumpUntil([&] { return !wxTopLevelWindows.Find(chooser); }, 3000);
        shown->EndModal(wxID_CANCEL);
    });
    keys.DoModal();
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == field; }, 3000))
        << "the keyboard went nowhere";
}

} // namespace
} // namespace editor
