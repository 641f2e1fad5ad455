// The toolkit's boxes behind platform::ui: each button set shown with its buttons and answered in
// platform::ui ids, task dialogs with command links, the check box and Escape, and the installed
// handlers.
#include "vork/gui/ui_boxes.h"

#include "vork/base/appinfo.h"
#include "vork/gui/task_button.h"
#include "vork/gui/task_dialog.h"
#include "vork/widgets/panel.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/gui/tests/gui_test_app.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cctype>
#include <functional>
#include <set>

namespace {

namespace ui = platform::ui;
using vork::gui::wx::testing::DialogAnswerer;

// Boxes are shown modally and answered from inside: a DialogAnswerer gets the open dialog, notes
// what it shows and ends it by an id, a button event or a key. The show call then returns, and its
// answer is compared with platform::ui ids. The answerer has to exist before that call, or the
// modal loop would have nobody to end it. Its lambda runs during the call and writes to locals
// that are read afterwards. The helper here walks the window tree depth first and gathers the
// children of type T, without the starting window itself.
template <class T> void collect(wxWindow* parent, std::vector<T*>& out)
{
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* t = dynamic_cast<T*>(child))
            out.push_back(t);
        collect(child, out);
    }
}

// Gathers the labels of the visible buttons with their mnemonic marks removed, so "&Yes" is
// compared as "Yes". As a set it ignores the order of the buttons, which can differ between
// platforms.
std::set<wxString> buttonLabels(wxDialog* dialog)
{
    std::vector<wxButton*> buttons;
    collect(dialog, buttons);
    std::set<wxString> labels;
    for (wxButton* b : buttons)
        if (b->IsShown())
            labels.insert(wxStripMenuCodes(b->GetLabel()));
    return labels;
}

/// A screenshot name of a case name: letters and digits, other characters as '-'.
std::string slug(const char* name)
{
    std::string out;
    // The cast is needed because isalnum() is undefined for negative char values. Each other
    // character gives its own dash, so "yes no: yes" becomes "yes-no--yes".
    for (const char* c = name; *c; ++c)
        out += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '-';
    return out;
}

// Sets the program title that a box without a caption shows, and clears it after each test because
// it is global.
class UiBoxes : public ::testing::Test
{
protected:
    void SetUp() override { vork::appTitle = "Qor Trelliq Studio"; }
    void TearDown() override { vork::appTitle.clear(); }
};

// One message box to show: how it is asked for, how the dialog ends and what the caller must get
// back.
struct BoxCase
{
    const char* name;
    unsigned style;
    int toolkitAnswer; ///< what the dialog ends with
    std::set<wxString> buttons;
    // The platform::ui id expected from the call; it differs from the toolkit's answer where the
    // box has no such button.
    int answer;
};

TEST_F(UiBoxes, EveryButtonSetShowsItsButtonsAndAnswersInPlatformIds)
{
    // Closing a dialog ends it with wxID_CANCEL, and the answer depends on the buttons: a box with
    // only OK gives IDOK, one with Yes and No gives IDNO, and one with Cancel gives IDCANCEL. The
    // retry, abort and continue sets end with platform::ui ids directly.
    const BoxCase cases[] = {
        { "ok", ui::MB_OK | ui::MB_ICONERROR, wxID_OK, { "OK" }, ui::IDOK },
        { "ok closed", ui::MB_OK, wxID_CANCEL, { "OK" }, ui::IDOK },
        { "ok cancel", ui::MB_OKCANCEL, wxID_CANCEL, { "OK", "Cancel" }, ui::IDCANCEL },
        { "yes no: yes", ui::MB_YESNO | ui::MB_ICONQUESTION, wxID_YES, { "Yes", "No" }, ui::IDYES },
        { "yes no: closed", ui::MB_YESNO, wxID_CANCEL, { "Yes", "No" }, ui::IDNO },
        { "yes no cancel: no", ui::MB_YESNOCANCEL, wxID_NO, { "Yes", "No", "Cancel" }, ui::IDNO },
        { "retry cancel", ui::MB_RETRYCANCEL | ui::MB_ICONWARNING, ui::IDRETRY, { "Retry", "Cancel" }, ui::IDRETRY },
        { "abort retry ignore", ui::MB_ABORTRETRYIGNORE, ui::IDIGNORE, { "Abort", "Retry", "Ignore" }, ui::IDIGNORE },
        { "cancel try continue: closed", ui::MB_CANCELTRYCONTINUE, wxID_CANCEL, { "Cancel", "Try Again", "Continue" },
            ui::IDCANCEL },
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<wxString> shown;
        wxString title;
        wxString text;
        DialogAnswerer answerer("ui-box-" + slug(c.name), [&](wxDialog* d) {
            shown = buttonLabels(d);
            title = d->GetTitle();
            if (auto* box = dynamic_cast<wxMessageDialogBase*>(d))
                text = box->GetMessage();
            // Ending the dialog with the chosen id stands in for a press of the button, so that
            // the translation of ids is tested without the mouse.
            d->EndModal(c.toolkitAnswer);
        });
        ui::MessageBoxRequest request;
        request.text = "Something to say";
        request.style = c.style;
        EXPECT_EQ(vork::gui::wx::showUiMessageBox(request), c.answer);
        // Exactly one dialog may have come up; a second would mean that the request was shown
        // twice.
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_EQ(shown, c.buttons);
        // The request has no caption, so the title comes from the program title that the fixture
        // set.
        EXPECT_EQ(title, "Qor Trelliq Studio");
    }
}

TEST_F(UiBoxes, EscapeAnswersCancelOnlyWhereTheBoxHasIt)
{
    struct Case
    {
        const char* name;
        unsigned style;
        int answer; ///< after Escape, or the box's own end when Escape leaves it open
    };
    // Without a Cancel button Escape leaves the box open, and it is then ended with a foreign id.
    // The answer is the default button: Abort at first, Retry once the second button is made the
    // default. Where Cancel exists it wins even over another default, which the second row shows
    // with its third button preset.
    const Case cases[] = {
        { "retry cancel", ui::MB_RETRYCANCEL, ui::IDCANCEL },
        { "cancel try continue", ui::MB_CANCELTRYCONTINUE | ui::MB_DEFBUTTON3, ui::IDCANCEL },
        { "abort retry ignore", ui::MB_ABORTRETRYIGNORE, ui::IDABORT },
        { "abort retry ignore, retry first", ui::MB_ABORTRETRYIGNORE | ui::MB_DEFBUTTON2, ui::IDRETRY },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 4711 is the id of no button in these boxes, so it cannot be mistaken for a real answer.
        DialogAnswerer answerer("ui-escape-" + slug(c.name),
            [](wxDialog* d) { vork::gui::wx::testing::escapeOrEnd(d, 4711); });
        ui::MessageBoxRequest request;
        request.text = "Something to say";
        request.style = c.style;
        EXPECT_EQ(vork::gui::wx::showUiMessageBox(request), c.answer);
        EXPECT_EQ(answerer.count(), 1);
    }
}

TEST_F(UiBoxes, CaptionTitlesTheBoxAndALiveOwnerOwnsIt)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "owner");
    frame->Show();
    wxWindow* parent = nullptr;
    wxString title;
    // The same answerer serves both boxes of this test, and the noted parent is overwritten by the
    // second one.
    DialogAnswerer answerer("ui-box-caption", [&](wxDialog* d) {
        parent = d->GetParent();
        title = d->GetTitle();
        d->EndModal(wxID_OK);
    });
    ui::MessageBoxRequest request;
    request.text = "Exported";
    request.caption = "Export Screen";
    request.owner = frame;
    // No style is set, which asks for a plain OK box.
    EXPECT_EQ(vork::gui::wx::showUiMessageBox(request), ui::IDOK);
    EXPECT_EQ(title, "Export Screen");
    EXPECT_EQ(parent, frame);
    // a pointer that is no window of the program is not trusted
    int notAWindow = 0;
    // The owner is passed as an untyped pointer, so the code has to find out whether it is a
    // window before using it as one. The address of an int must neither be used as the parent nor
    // keep the box from showing.
    request.owner = &notAWindow;
    EXPECT_EQ(vork::gui::wx::showUiMessageBox(request), ui::IDOK);
    EXPECT_NE(parent, static_cast<void*>(&notAWindow));
    frame->Destroy();
}

// Once a box is answered the control that had the keyboard has it again (without it the next field
// clicked took no focus and never ended its edit); a control gone meanwhile is let be.
TEST_F(UiBoxes, TheControlThatHadTheKeyboardGetsItBackOnceTheBoxIsAnswered)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "fields", wxPoint(40, 40), wxSize(300, 120));
    auto* first = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(10, 10), wxSize(200, -1));
    auto* second = new wxTextCtrl(frame, wxID_ANY, "", wxPoint(10, 50), wxSize(200, -1));
    frame->Show();
    // A control can take the keyboard only once its frame is really on screen, so this is waited
    // for before the focus is set.
    ASSERT_TRUE(qor::testing::pumpUntil([frame] { return frame->IsShownOnScreen(); }));
    second->SetFocus();
    // The test means nothing unless the second field has the focus before the box opens, so it
    // stops here otherwise.
    ASSERT_TRUE(qor::testing::pumpUntil([second] { return wxWindow::FindFocus() == second; }));
    ui::MessageBoxRequest request;
    request.text = "\"abc\" is not a value for Start: it keeps its value.";
    request.style = ui::MB_OK | ui::MB_ICONERROR;
    {
        // Each box has its own answerer in its own block, so the first is gone before the second
        // takes over.
        DialogAnswerer answerer("ui-box-focus", [](wxDialog* d) { d->EndModal(wxID_OK); });
        EXPECT_EQ(vork::gui::wx::showUiMessageBox(request), ui::IDOK);
    }
    // The focus may come back only after the show call has returned, so the loop runs for a while
    // before it is checked.
    qor::testing::pumpFor(100);
    EXPECT_EQ(wxWindow::FindFocus(), second);
    EXPECT_NE(wxWindow::FindFocus(), first);
    {
        DialogAnswerer answerer("ui-box-focus-gone", [second](wxDialog* d) {
            // The field that had the keyboard is deleted while the box is open. A plain pointer
            // kept for giving the focus back would then point to freed memory.
            second->Destroy();
            d->EndModal(wxID_OK);
        });
        EXPECT_EQ(vork::gui::wx::showUiMessageBox(request), ui::IDOK);
    }
    // Pumping gives a late return of the focus the chance to run while the frame still exists.
    qor::testing::pumpFor(50);
    frame->Destroy();
}

TEST_F(UiBoxes, TaskDialogShowsCommandLinksWithNotesAndTheCheckBox)
{
    ui::TaskDialogRequest request;
    request.title = "Duplicate";
    // The newline in a button's text divides the title of the command link from the note under it.
    // The button called "Cancel" does not become a link, which is why two links are expected from
    // three buttons.
    request.heading = "The item already exists";
    request.text = "Signal A";
    request.buttons = { { 5039, "Replace the item\nThe existing item will be deleted." }, { 5117, "Skip this item" },
        { 5101, "Cancel" } };
    request.defaultButton = 5101;
    request.verificationText = "Apply to all";

    struct Case
    {
        const char* name;
        int press; ///< 0: Escape
        bool check;
        int button;
    };
    // The default is the cancel button 5101, and Escape answers with its id although that is not
    // the usual IDCANCEL.
    const Case cases[] = { { "replace, for all", 5039, true, 5039 }, { "skip", 5117, false, 5117 },
        { "escape", 0, false, 5101 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<vork::gui::wx::TaskButton*> links;
        wxString heading;
        DialogAnswerer answerer("ui-task-" + slug(c.name), [&](wxDialog* d) {
            links.clear();
            collect(d, links);
            auto* dialog = dynamic_cast<vork::gui::wx::TaskDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            ASSERT_NE(dialog->verificationBox(), nullptr);
            EXPECT_EQ(dialog->verificationBox()->GetLabel(), "Apply to all");
            // The box is ticked before the dialog ends, since its state is read into the result
            // when the dialog closes.
            dialog->verificationBox()->SetValue(c.check);
            EXPECT_EQ(d->GetTitle(), "Duplicate");
            if (c.press == 0) {
                vork::gui::wx::testing::escapeOrEnd(d, 4711);
                return;
            }
            // A button event is sent to the button itself and climbs to the dialog from there, as
            // a real click would. The event object is set so that handlers can tell which button
            // it came from.
            wxCommandEvent click(wxEVT_BUTTON, c.press);
            click.SetEventObject(d->FindWindow(c.press));
            d->FindWindow(c.press)->GetEventHandler()->ProcessEvent(click);
        });
        const ui::TaskDialogResult result = vork::gui::wx::showUiTaskDialog(request);
        EXPECT_EQ(result.button, c.button);
        // The state of the check box is reported apart from the button that was chosen.
        EXPECT_EQ(result.verified, c.check);
        ASSERT_EQ(links.size(), 2u);
        EXPECT_EQ(vork::toUtf8(links[0]->content().title), "Replace the item");
        EXPECT_EQ(vork::toUtf8(links[0]->content().description), "The existing item will be deleted.");
        EXPECT_EQ(vork::toUtf8(links[1]->content().title), "Skip this item");
    }
}

// The request's default button is the dialog's: a command link takes the focus, a common button
// becomes the default item; without one the first button is the default.
TEST_F(UiBoxes, TaskDialogDefaultButtonComesFromTheRequest)
{
    // A link shows that it is the default by having the focus, and a common button by being the
    // dialog's default item. Each row checks the one that applies and sets the other to wxID_ANY.
    const struct
    {
        const char* name;
        int requested;
        int focus; ///< wxID_ANY: not checked
        int defaultItem; ///< wxID_ANY: not checked
    } cases[] = {
        { "the second link", 5117, 5117, wxID_ANY },
        { "the first link", 5039, 5039, wxID_ANY },
        { "none asked: the first link", 0, 5039, wxID_ANY },
        { "cancel", ui::IDCANCEL, wxID_ANY, ui::IDCANCEL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start as wxID_NONE, so a dialog with no focus or no default item fails the check
        // instead of passing by chance.
        int focusId = wxID_NONE;
        int defaultId = wxID_NONE;
        DialogAnswerer answerer("ui-task-default-" + slug(c.name), [&](wxDialog* d) {
            if (wxWindow* focus = wxWindow::FindFocus())
                focusId = focus->GetId();
            if (wxWindow* item = d->GetDefaultItem())
                defaultId = item->GetId();
            vork::gui::wx::testing::escapeOrEnd(d, 4711);
        });
        ui::TaskDialogRequest request;
        request.title = "Duplicate";
        request.text = "Signal A";
        request.buttons = { { 5039, "Replace the item" }, { 5117, "Skip this item" }, { ui::IDCANCEL, "Cancel" } };
        // An id of 0 asks for no particular button, and the first link is then expected to have
        // the focus.
        request.defaultButton = c.requested;
        // Escape ends the dialog with Cancel in each case: the default button does not change what
        // Escape answers.
        EXPECT_EQ(vork::gui::wx::showUiTaskDialog(request).button, ui::IDCANCEL);
        EXPECT_EQ(answerer.count(), 1);
        if (c.focus != wxID_ANY)
            EXPECT_EQ(focusId, c.focus);
        if (c.defaultItem != wxID_ANY)
            EXPECT_EQ(defaultId, c.defaultItem);
    }
}

// A dialog that ends with an id that is none of the request's buttons answers as cancelled.
TEST_F(UiBoxes, TaskDialogEndedByAnotherIdAnswersWithTheCancelButton)
{
    // The foreign id is turned into the request's own cancel button if it has one: 5101, known by
    // its text and not by its number. Otherwise the answer is IDCANCEL, even if no such button was
    // shown.
    const struct
    {
        const char* name;
        std::vector<ui::TaskDialogButton> buttons;
        int button;
    } cases[] = {
        { "a cancel button of its own", { { 5039, "Replace the item" }, { 5101, "Cancel" } }, 5101 },
        { "links only", { { 5039, "Replace the item" }, { 5117, "Skip this item" } }, ui::IDCANCEL },
        { "no buttons", {}, ui::IDCANCEL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DialogAnswerer answerer("ui-task-other-" + slug(c.name), [](wxDialog* d) { d->EndModal(4711); });
        ui::TaskDialogRequest request;
        request.title = "Duplicate";
        request.text = "Signal A";
        request.buttons = c.buttons;
        EXPECT_EQ(vork::gui::wx::showUiTaskDialog(request).button, c.button);
        EXPECT_EQ(answerer.count(), 1);
    }
}

// The text stands 5 pixels under the heading, the heading in 12-point type.
TEST_F(UiBoxes, TaskDialogTextSitsUnderTheHeading)
{
    vork::gui::wx::TaskDialogConfig config;
    config.heading = "The item already exists";
    config.text = "Signal A";
    // The dialog is built but never shown, so it has to be laid out by hand before its positions
    // mean anything.
    auto* dialog = new vork::gui::wx::TaskDialog(nullptr, config);
    dialog->Layout();
    // The search calls itself, which a lambda can do only through a named std::function captured
    // by reference. It goes down before moving on to the next sibling and returns null if nothing
    // matches.
    std::function<wxWindow*(wxWindow*, const wxString&)> find = [&](wxWindow* w, const wxString& label) -> wxWindow* {
        for (wxWindow* child : w->GetChildren()) {
            if (dynamic_cast<vork::gui::wx::Label*>(child) && child->GetLabel() == label)
                return child;
            if (wxWindow* inner = find(child, label))
                return inner;
        }
        return nullptr;
    };
    wxWindow* heading = find(dialog, "The item already exists");
    wxWindow* text = find(dialog, "Signal A");
    ASSERT_NE(heading, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(heading->GetFont().GetPointSize(), 12);
    // GetBottom() is the last row inside the rectangle, so 1 leads to the first row below it and 5
    // is the gap. A heading at y 20 with height 18 has its bottom at 37, and the text starts at
    // 43.
    EXPECT_EQ(text->GetScreenPosition().y, heading->GetScreenRect().GetBottom() + 1 + 5);
    EXPECT_EQ(text->GetScreenPosition().x, heading->GetScreenPosition().x);
    // The dialog was never run modally, so the test has to destroy it itself.
    dialog->Destroy();
}

TEST_F(UiBoxes, ATaskDialogWithoutButtonsHasOkAndAnswersIt)
{
    struct Case
    {
        const char* name;
        bool pressOk; ///< else Escape
        int button;
    };
    // The OK button is added because the request names none. Escape still counts as cancelling and
    // not as pressing the only button.
    const Case cases[] = { { "ok", true, ui::IDOK }, { "escape", false, ui::IDCANCEL } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<wxString> shown;
        DialogAnswerer answerer("ui-task-ok-" + slug(c.name), [&](wxDialog* d) {
            shown = buttonLabels(d);
            if (!c.pressOk) {
                vork::gui::wx::testing::escapeOrEnd(d, 4711);
                return;
            }
            // The button is found by the platform::ui id, so this also checks that the dialog
            // gives its OK button that id.
            wxWindow* ok = d->FindWindow(ui::IDOK);
            ASSERT_NE(ok, nullptr);
            wxCommandEvent click(wxEVT_BUTTON, ui::IDOK);
            click.SetEventObject(ok);
            ok->GetEventHandler()->ProcessEvent(click);
        });
        ui::TaskDialogRequest request;
        request.title = "Done";
        request.text = "The import is finished.";
        EXPECT_EQ(vork::gui::wx::showUiTaskDialog(request).button, c.button);
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_EQ(shown, std::set<wxString> { "OK" });
    }
}

TEST_F(UiBoxes, InstalledHandlersShowWhatLibraryCodeAsks)
{
    // After this, code that knows only platform::ui gets real dialogs from its calls.
    vork::gui::wx::installUiBoxes();
    int shown = 0;
    DialogAnswerer answerer("ui-installed", [&](wxDialog* d) {
        ++shown;
        // The toolkit's id for Yes must arrive at the caller as IDYES.
        d->EndModal(wxID_YES);
    });
    EXPECT_EQ(ui::messageBox("Create it?", {}, ui::MB_YESNO | ui::MB_ICONQUESTION), ui::IDYES);
    EXPECT_EQ(shown, 1);
    // The handlers are global, so empty ones are put back; otherwise later calls would go on
    // opening dialogs.
    ui::setMessageBoxHandler({});
    ui::setTaskDialogHandler({});
    EXPECT_EQ(ui::messageBox("Create it?", {}, ui::MB_YESNO), ui::IDYES); // headless: the default button
    // The count is still 1, so the second question was answered without a dialog.
    EXPECT_EQ(shown, 1);
}

// The default-button bits pick the box's default button, which has the focus, among its own; a bit
// past the box's buttons leaves the first one the default.
TEST_F(UiBoxes, DefaultButtonBitsPickTheDefaultButton)
{
    // With two buttons the third-button bit points past the end, so the first button is the
    // default again. With three buttons the same bit picks Cancel.
    const struct
    {
        const char* name;
        unsigned style;
        int button;
    } cases[] = {
        { "ok cancel, first", ui::MB_OKCANCEL, wxID_OK },
        { "ok cancel, second", ui::MB_OKCANCEL | ui::MB_DEFBUTTON2, wxID_CANCEL },
        { "ok cancel, third", ui::MB_OKCANCEL | ui::MB_DEFBUTTON3, wxID_OK },
        { "yes no, first", ui::MB_YESNO | ui::MB_DEFBUTTON1, wxID_YES },
        { "yes no, second", ui::MB_YESNO | ui::MB_DEFBUTTON2, wxID_NO },
        { "yes no, third", ui::MB_YESNO | ui::MB_DEFBUTTON3, wxID_YES },
        { "yes no cancel, first", ui::MB_YESNOCANCEL, wxID_YES },
        { "yes no cancel, second", ui::MB_YESNOCANCEL | ui::MB_DEFBUTTON2, wxID_NO },
        { "yes no cancel, third", ui::MB_YESNOCANCEL | ui::MB_DEFBUTTON3, wxID_CANCEL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int defaultId = wxID_NONE;
        int focusId = wxID_NONE;
        DialogAnswerer answerer("ui-box-default-" + slug(c.name), [&](wxDialog* d) {
            // The default item and the focus are noted apart, because Return and the space bar
            // depend on different ones and both must agree.
            if (wxWindow* item = d->GetDefaultItem())
                defaultId = item->GetId();
            if (wxWindow* focus = wxWindow::FindFocus())
                focusId = focus->GetId();
            // The answer does not matter here, so the box is simply ended and the result of the
            // call is not used.
            d->EndModal(wxID_CANCEL);
        });
        ui::MessageBoxRequest request;
        request.text = "Which one?";
        request.style = c.style;
        vork::gui::wx::showUiMessageBox(request);
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_EQ(defaultId, c.button);
        EXPECT_EQ(focusId, c.button);
    }
}

// Return answers with the default button.
TEST_F(UiBoxes, ReturnAnswersWithTheDefaultButton)
{
    // The answer must follow the default-button bits: the same Yes, No and Cancel box gives IDNO
    // or IDCANCEL depending on them alone.
    const struct
    {
        const char* name;
        unsigned style;
        int answer;
    } cases[] = {
        { "ok cancel, first", ui::MB_OKCANCEL, ui::IDOK },
        { "ok cancel, second", ui::MB_OKCANCEL | ui::MB_DEFBUTTON2, ui::IDCANCEL },
        { "yes no cancel, second", ui::MB_YESNOCANCEL | ui::MB_DEFBUTTON2, ui::IDNO },
        { "yes no cancel, third", ui::MB_YESNOCANCEL | ui::MB_DEFBUTTON3, ui::IDCANCEL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DialogAnswerer answerer("ui-box-return-" + slug(c.name), [](wxDialog* d) {
            // A simulated key goes to the active window, so the box is brought to the front before
            // Return is sent.
            d->Raise();
            // Nothing ends the dialog directly here, so the call returns only if Return really
            // presses a button.
            wxUIActionSimulator().Char(WXK_RETURN);
        });
        ui::MessageBoxRequest request;
        request.text = "Go on?";
        request.style = c.style;
        EXPECT_EQ(vork::gui::wx::showUiMessageBox(request), c.answer);
        EXPECT_EQ(answerer.count(), 1);
    }
}

} // namespace
