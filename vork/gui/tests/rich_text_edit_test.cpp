// The rich text field: edits and commits, the commit that fails, focus and close, and the dark theme.
#include "vork/gui/rich_text_edit.h"

#include "testing/testsupport.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <stdexcept>

namespace {

using vork::String;
using vork::gui::wx::RichTextEdit;
using vork::gui::wx::SmartColour;
using vork::gui::wx::testing::focusForTyping;
using vork::gui::wx::testing::saveScreenshot;
using vork::gui::wx::testing::ThemeScope;

// A text change that the control reports as it reports typing (text events).
void userEdit(RichTextEdit* edit, const String& text)
{
    // SetValue() is the control's own call and sends text events. The class's setValue(),
    // different in one letter's case, sets the text as the program does and reports no edit.
    edit->SetValue(text);
}

// Hands the handler a focus event built here, so commits on focus loss can be tested without the
// window system really moving the focus.
void loseFocus(RichTextEdit* edit)
{
    wxFocusEvent event(wxEVT_KILL_FOCUS, edit->GetId());
    event.SetEventObject(edit);
    edit->onKillFocus(event);
}

// Keeps the texts of each signal in order of arrival, so a test can compare whole sequences and
// see a signal that came twice. The slots hold a pointer to this object.
struct Recorder
{
    explicit Recorder(RichTextEdit* edit)
    {
        edit->textEdited.connect(nullptr, [this](const String& t) { edited.push_back(t); });
        edit->textChanged.connect(nullptr, [this](const String& t) { changed.push_back(t); });
        edit->editingFinished.connect(nullptr, [this](const String& t) { finished.push_back(t); });
        edit->textCommitted.connect(nullptr, [this](const String& t) { committed.push_back(t); });
        edit->focusLost.connect(nullptr, [this] { ++lost; });
        edit->focusGained.connect(nullptr, [this] { ++gained; });
    }
    std::vector<String> edited, changed, finished, committed;
    int lost = 0;
    int gained = 0;
};

TEST(RichTextEdit, ProgramSetsAreNoEdits)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "rich text");
    auto* edit = new RichTextEdit(frame, "start");
    Recorder r(edit);
    edit->setValue("set by the program");
    EXPECT_EQ(edit->getValue(), String("set by the program"));
    EXPECT_TRUE(r.edited.empty());
    EXPECT_FALSE(edit->modified());
    // Losing the focus is reported even without an edit, but with nothing modified there is no
    // finished edit to report.
    loseFocus(edit);
    EXPECT_TRUE(r.finished.empty());
    EXPECT_EQ(r.lost, 1);
    frame->Destroy();
}

TEST(RichTextEdit, FocusLossCommitsOnceAfterAnEdit)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "rich text");
    auto* edit = new RichTextEdit(frame, String());
    Recorder r(edit);
    userEdit(edit, "typed");
    ASSERT_FALSE(r.edited.empty()); // the control may report a replacement in steps
    EXPECT_EQ(r.edited.back(), String("typed"));
    // For a user's edit both signals carry the same texts in the same order, intermediate steps
    // included.
    EXPECT_EQ(r.changed, r.edited);
    EXPECT_TRUE(edit->modified());
    loseFocus(edit);
    // The first loss committed the text and cleared the modified mark. The second finds nothing to
    // commit, so it adds to the lost count and to nothing else.
    loseFocus(edit);
    EXPECT_EQ(r.finished, std::vector<String> { "typed" });
    EXPECT_EQ(r.committed, std::vector<String> { "typed" });
    EXPECT_EQ(r.lost, 2);
    EXPECT_FALSE(edit->modified());
    // gaining the focus never commits
    userEdit(edit, "again");
    wxFocusEvent gain(wxEVT_SET_FOCUS, edit->GetId());
    edit->onSetFocus(gain);
    EXPECT_EQ(r.gained, 1);
    EXPECT_EQ(r.finished.size(), 1u);
    // The edit "again" is still pending, since gaining the focus left it alone. The transfer
    // commits it, which makes the second finished edit.
    EXPECT_TRUE(edit->TransferDataFromWindow()); // commits first
    EXPECT_EQ(r.finished.size(), 2u);
    frame->Destroy();
}

TEST(RichTextEdit, CommitWithoutReceiversOnlyClearsTheMark)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "rich text");
    auto* edit = new RichTextEdit(frame, String());
    userEdit(edit, "typed");
    // With no slot connected nobody can refuse the text, so the commit counts as done and the mark
    // goes.
    edit->commit();
    EXPECT_FALSE(edit->modified());
    frame->Destroy();
}

TEST(RichTextEdit, FailedCommitKeepsTheEdit)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "rich text");
    auto* edit = new RichTextEdit(frame, String());
    int attempts = 0;
    std::vector<String> saved;
    edit->textCommitted.connect(nullptr, [&](const String& t) {
        // The first commit fails as a busy store would, and the second gets past this line and
        // saves. The exception passes through commit() to the caller.
        if (++attempts == 1)
            throw std::runtime_error("the store is busy");
        saved.push_back(t);
    });
    userEdit(edit, "notes");
    EXPECT_THROW(edit->commit(), std::runtime_error);
    EXPECT_TRUE(edit->modified()); // the text is not lost
    // The edit is still marked as modified, so the same text is offered again without any new
    // typing. This time the slot returns normally and the mark is cleared.
    edit->commit();
    EXPECT_EQ(saved, std::vector<String> { "notes" });
    EXPECT_FALSE(edit->modified());
    frame->Destroy();
}

TEST(RichTextEdit, SlotThatDestroysTheControl)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "rich text");
    auto* edit = new RichTextEdit(frame, String());
    int lost = 0;
    edit->focusLost.connect(nullptr, [&] { ++lost; });
    // The control is deleted while its own signal is being sent. The focus handler commits before
    // it reports the loss, so it must notice the deletion and stop there.
    edit->textCommitted.connect(nullptr, [&](const String&) { delete edit; });
    vork::GuardedPtr<RichTextEdit> watch(edit);
    userEdit(edit, "bye");
    loseFocus(edit);
    EXPECT_FALSE(watch);
    // The loss is not reported: by the time its turn came, the control no longer existed.
    EXPECT_EQ(lost, 0);
    frame->Destroy();
}

TEST(RichTextEdit, CloseCommitsAndDestroysLater)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "rich text");
    auto* edit = new RichTextEdit(frame, String());
    Recorder r(edit);
    vork::GuardedPtr<RichTextEdit> watch(edit);
    userEdit(edit, "closing");
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, edit->GetId());
    // Closing commits the pending text at once but leaves the deletion to a request that runs
    // later from the event loop. The control is therefore still alive on return and gone after
    // some pumping.
    edit->onClose(close);
    EXPECT_EQ(r.committed, std::vector<String> { "closing" });
    EXPECT_TRUE(watch); // not inside its own handler
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return !watch; }));

    // destroyed by other means first: the posted request does nothing
    auto* second = new RichTextEdit(frame, String());
    wxCloseEvent again(wxEVT_CLOSE_WINDOW, second->GetId());
    second->onClose(again);
    delete second;
    // Gives the request posted by the close time to run after its control was deleted.
    qor::testing::pumpFor(50);
    frame->Destroy();
}

TEST(RichTextEdit, TypingReportsEdits)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "rich text typing", wxPoint(60, 60), wxSize(300, 200));
    auto* edit = new RichTextEdit(frame, String());
    auto* other = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(0, 160));
    // The control is 150 pixels high and the other field starts at 160, so the two do not overlap.
    edit->SetSize(300, 150);
    Recorder r(edit);
    // The simulator sends real key presses to whatever has the focus, so the typing is pointless
    // unless this succeeded.
    ASSERT_TRUE(focusForTyping(edit));
    wxUIActionSimulator sim;
    sim.Text("ab");
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return edit->getValue() == "ab"; }));
    EXPECT_FALSE(r.edited.empty());
    EXPECT_EQ(r.edited.back(), String("ab"));
    saveScreenshot(frame, "rich-text-edit");
    // A real change of focus this time: the window system's own event has to lead to the commit.
    other->SetFocus();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return r.lost > 0; }));
    EXPECT_EQ(r.finished, std::vector<String> { "ab" });
    frame->Destroy();
}

TEST(RichTextEdit, EditingKeysBeforeWindowAccelerators)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "rich text keys", wxPoint(60, 60), wxSize(300, 200));
    auto* edit = new RichTextEdit(frame, "hello");
    edit->SetSize(300, 150);
    wxAcceleratorEntry entries[3];
    // Plain A and Delete are editing keys that the window also claims as commands, while Ctrl+Q
    // means nothing to the text. The field must win the first two and leave the third to the
    // window.
    entries[0].Set(wxACCEL_NORMAL, 'A', 1101);
    entries[1].Set(wxACCEL_NORMAL, WXK_DELETE, 1102);
    entries[2].Set(wxACCEL_CTRL, 'Q', 1103);
    frame->SetAcceleratorTable(wxAcceleratorTable(3, entries));
    std::vector<int> commands;
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent& e) { commands.push_back(e.GetId()); });
    ASSERT_TRUE(focusForTyping(edit));
    // The caret goes to the end so that the typed letter gives "helloa". Home and Delete then take
    // the first letter away, leaving "elloa".
    edit->SetInsertionPointEnd();
    wxUIActionSimulator sim;
    sim.Char('a');
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return edit->getValue() == "helloa"; }));
    sim.Char(WXK_HOME);
    sim.Char(WXK_DELETE);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return edit->getValue() == "elloa"; }));
    sim.Char('q', wxMOD_CONTROL); // not an editing key: the window's command
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return !commands.empty(); }));
    // Exactly one command arrived. Had the accelerators come first, 1101 or 1102 would stand here
    // too.
    EXPECT_EQ(commands, std::vector<int> { 1103 });
    EXPECT_TRUE(frame->GetAcceleratorTable()->IsOk());
    frame->Destroy();
}

TEST(RichTextEdit, DarkThemeAndHeight)
{
    // The theme is switched before the frame and the control are made, and it stays dark until the
    // test ends.
    ThemeScope dark(1);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "rich text dark");
    auto* edit = new RichTextEdit(frame, "dark", wxRE_MULTILINE | wxBORDER_THEME);
    const wxColour text = SmartColour(wxSYS_COLOUR_WINDOWTEXT).colour();
    EXPECT_EQ(edit->GetBackgroundColour(), SmartColour(wxSYS_COLOUR_WINDOW).colour());
    EXPECT_EQ(edit->GetDefaultStyleEx().GetTextColour(), text);
    // The control was asked for a theme border and must have replaced it with a simple one.
    EXPECT_EQ(edit->GetWindowStyleFlag() & wxBORDER_MASK, long(wxBORDER_SIMPLE));
    edit->Clear();
    EXPECT_EQ(edit->GetDefaultStyleEx().GetTextColour(), text); // newly typed text keeps the colour
    wxScreenDC dc;
    dc.SetFont(edit->GetFont());
    EXPECT_EQ(edit->GetMinSize().y, 6 * dc.GetCharHeight());
    // A height of 1 is far below six lines, so a Clear() that also set the minimum again would
    // show at once.
    edit->SetMinSize(wxSize(1, 1)); // as a splitter sets its panes
    edit->Clear();
    EXPECT_EQ(edit->GetMinSize(), wxSize(1, 1)); // clearing recolours only
    frame->Destroy();
}

TEST(RichTextEdit, MinimumIsSixLinesHighAndLeavesTheWidthToTheControl)
{
    struct Row
    {
        const char* name;
        int parentPoints; // 0: the default font
    };
    const Row rows[] = { { "default font", 0 }, { "large font", 20 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "rich text minimum");
        if (row.parentPoints > 0) {
            wxFont font = frame->GetFont();
            // The font is set on the parent before the control is created, so the control takes it
            // over and its six lines grow with it.
            font.SetPointSize(row.parentPoints);
            frame->SetFont(font);
        }
        auto* edit = new RichTextEdit(frame, "six lines", wxRE_MULTILINE);
        wxScreenDC dc;
        dc.SetFont(edit->GetFont());
        // The minimum fixes the height alone. The width stays at wxDefaultCoord, which tells a
        // sizer to use the control's best width instead.
        EXPECT_EQ(edit->GetMinSize(), wxSize(wxDefaultCoord, 6 * dc.GetCharHeight()));
        // The effective minimum fills the open width from the best size and keeps the height that
        // was set.
        const wxSize effective = edit->GetEffectiveMinSize();
        EXPECT_EQ(effective.x, edit->GetBestSize().x);
        EXPECT_GT(effective.x, 0);
        EXPECT_EQ(effective.y, 6 * dc.GetCharHeight());
        frame->Destroy();
    }
}

} // namespace
