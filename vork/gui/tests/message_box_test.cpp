// Message boxes: the log line and answer of AppMessageBox, the detailed box, the file-exists task
// dialog and the automation overwrite rule.
#include "vork/gui/message_box.h"

#include "testing/testsupport.h"
#include "vork/base/appinfo.h"
#include "vork/gui/image_widget.h"
#include "vork/gui/rich_text_edit.h"
#include "vork/gui/task_button.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/gui/tests/gui_test_app.h"
#include "vork/gui/tests/log_capture.h"
#include "vork/widgets/panel.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/weakref.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace {

using namespace vork::gui::wx;
using vork::String;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;
using vork::gui::wx::testing::escapeOrEnd;
using vork::gui::wx::testing::LogCapture;

// Runs real modal dialogs and answers them from inside. A test first creates a DialogAnswerer with
// a callback, then calls the blocking function; the callback looks at the open dialog, records
// what it needs in local variables and ends it, and the test then compares the answer, the records
// and the log lines. The answerer must exist before the call, or nothing would end the modal loop.
// Controls are found by walking the window tree depth first, a child before its own children, so
// positions such as buttons[1] follow the order of creation.
template <class T> std::vector<T*> descendantsOf(wxWindow* parent)
{
    std::vector<T*> out;
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* t = dynamic_cast<T*>(child))
            out.push_back(t);
        for (T* t : descendantsOf<T>(child))
            out.push_back(t);
    }
    return out;
}

// The title is a global that boxes show as their own, so it is set before each test and cleared
// after it to leave nothing for other tests.
class MessageBoxes : public ::testing::Test
{
protected:
    void SetUp() override { vork::appTitle = "Qor Trelliq Studio"; }
    void TearDown() override { vork::appTitle.clear(); }
};

TEST_F(MessageBoxes, ErrorStyleLogsAndAnswersOk)
{
    LogCapture capture;
    // The counter belongs to the application and keeps its value between tests, so the growth is
    // checked and not the value.
    const int before = wxGetApp().beforeMessageBox;
    wxString title;
    // A pointer that is not null and is never followed: finding nullptr later proves that the
    // callback ran and saw a box without a parent.
    wxWindow* parent = reinterpret_cast<wxWindow*>(1);
    DialogAnswerer answerer("app-message-box", [&](wxDialog* d) {
        title = d->GetTitle();
        parent = d->GetParent();
        d->EndModal(wxID_OK); // the OK button
    });
    EXPECT_EQ(AppMessageBox("Disk full", 0x204), wxID_OK);
    EXPECT_EQ(capture.matching("AppMessageBox"),
        std::vector<std::string> { "Error: AppMessageBox: Error: Disk full" });
    EXPECT_EQ(title, wxString("Qor Trelliq Studio"));
    EXPECT_EQ(parent, nullptr); // no top window: unparented
    EXPECT_EQ(wxGetApp().beforeMessageBox, before + 1);
}

TEST_F(MessageBoxes, LevelFollowsTheIcon)
{
    struct Case
    {
        const char* name;
        int style;
        std::string line;
    };
    // With both icons given the error wins. A question and a box without an icon are logged alike,
    // as Info and "Message".
    const Case cases[] = {
        { "error-and-warning", wxOK | wxICON_ERROR | wxICON_WARNING, "Error: AppMessageBox: Error: text" },
        { "warning", wxOK | wxICON_WARNING, "Warning: AppMessageBox: Warning: text" },
        { "question", wxYES_NO | wxICON_QUESTION, "Info: AppMessageBox: Message: text" },
        { "plain", wxOK, "Info: AppMessageBox: Message: text" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row, so that the lines of earlier rows do not match.
        LogCapture capture;
        DialogAnswerer answerer(
            std::string("app-message-box-") + c.name, [](wxDialog* d) { d->EndModal(wxID_OK); });
        AppMessageBox("text", c.style);
        EXPECT_EQ(capture.matching("AppMessageBox"), std::vector<std::string> { c.line });
    }
}

TEST_F(MessageBoxes, ParentIsTheTopWindow)
{
    auto* top = new wxFrame(nullptr, wxID_ANY, "top");
    top->Show();
    wxGetApp().SetTopWindow(top);
    wxWindow* parent = nullptr;
    bool topEnabled = false;
    DialogAnswerer answerer("app-message-box-parented", [&](wxDialog* d) {
        parent = d->GetParent();
        topEnabled = top->IsEnabled(); // the parent is the window the disabler skips
        d->EndModal(wxID_NO);
    });
    EXPECT_EQ(AppMessageBox("Overwrite?", wxYES_NO | wxICON_QUESTION), wxID_NO);
    EXPECT_EQ(parent, top);
    EXPECT_TRUE(topEnabled);
    // Taken back before the frame goes, so that later boxes do not get a parent that is being
    // destroyed.
    wxGetApp().SetTopWindow(nullptr);
    top->Destroy();
}

TEST_F(MessageBoxes, DetailedBox)
{
    LogCapture capture;
    // Start values that the checks below do not accept, so a callback that never ran makes the
    // test fail.
    int richEdits = -1;
    bool readOnly = false;
    String shown;
    int images = -1;
    // Held by pointer so that reset() can end it before the answerer of the second box is made.
    auto answerer = std::make_unique<DialogAnswerer>("detailed-message-box", [&](wxDialog* d) {
        auto edits = descendantsOf<RichTextEdit>(d);
        richEdits = int(edits.size());
        if (!edits.empty()) {
            readOnly = !edits[0]->IsEditable();
            shown = edits[0]->getValue();
        }
        images = int(descendantsOf<ImageWidget>(d).size());
        clickButton(d, 5301);
    });
    const std::vector<TaskDialogButton> buttons { { wxID_OK, String(), 1 },
        { 5301, "Copy details", 0, 0x200 } };
    EXPECT_EQ(AppDetailedErrorBox("Import failed", "line 3: bad signal\nline 9: bad frame", buttons), 5301);
    EXPECT_EQ(richEdits, 1);
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(shown, String("line 3: bad signal\nline 9: bad frame"));
    // The call passes no icon, so this image is the error box's own.
    EXPECT_EQ(images, 1);
    // The error form logs under the name of the general one, at level Info, and leaves the details
    // out of the line.
    EXPECT_EQ(capture.matching("AppDetailedMessageBox"),
        std::vector<std::string> { "Info: AppDetailedMessageBox: Import failed" });
    answerer.reset();

    // no details: no details area; an empty label shows the stock label
    wxString okLabel;
    DialogAnswerer plain("detailed-message-box-plain", [&](wxDialog* d) {
        richEdits = int(descendantsOf<RichTextEdit>(d).size());
        // The label is read while the box is open, since the control does not outlast it.
        if (wxWindow* ok = d->FindWindow(wxID_OK))
            okLabel = ok->GetLabel();
        clickButton(d, wxID_OK);
    });
    EXPECT_EQ(AppDetailedMessageBox("Done", String(), Icon(), { { wxID_OK, String(), 1 } }), wxID_OK);
    EXPECT_EQ(richEdits, 0);
    // The "&" of the stock label marks its mnemonic and is part of what GetLabel returns.
    EXPECT_EQ(okLabel, wxString("&OK"));
}

// Copies of what a prompt showed, kept because its controls are gone once show() has returned.
struct PromptSeen
{
    std::vector<int> commandIds;
    std::vector<String> titles;
    std::vector<String> notes;
    bool checkBox = false;
    wxString cancelLabel;
    wxString heading;
};

// Must be called while the dialog is open. The ids, titles and notes are filled in one pass, so
// the same index in the three lists means the same link. The cancel label stays empty when there
// is no such button.
PromptSeen inspect(wxDialog* d)
{
    PromptSeen seen;
    for (TaskButton* b : descendantsOf<TaskButton>(d)) {
        seen.commandIds.push_back(b->GetId());
        seen.titles.push_back(b->content().title);
        seen.notes.push_back(b->content().description);
    }
    seen.checkBox = !descendantsOf<wxCheckBox>(d).empty();
    if (wxWindow* cancel = d->FindWindow(wxID_CANCEL))
        seen.cancelLabel = cancel->GetLabel();
    return seen;
}

TEST_F(MessageBoxes, FileExistsPrompt)
{
    const auto folder = qor::testing::scratchFolder();
    qor::testing::writeFile(folder / "gauges.xml", "x");
    FileExistsPrompt prompt(vork::String((folder / "gauges.xml").string()));
    // The number goes before the extension and the folder stays the same.
    EXPECT_EQ(prompt.copyPath, vork::String((folder / "gauges (1).xml").string()));
    EXPECT_EQ(prompt.heading, String("The destination file already exists"));
    EXPECT_EQ(prompt.text, String("gauges.xml"));
    EXPECT_EQ(prompt.title, String("Qor Trelliq Studio"));
    EXPECT_TRUE(prompt.allowSkip);

    PromptSeen seen;
    DialogAnswerer answerer("file-exists", [&](wxDialog* d) {
        seen = inspect(d);
        auto buttons = descendantsOf<TaskButton>(d);
        // Without a second link the prompt is cancelled, so the test fails on the answer instead
        // of waiting forever in the modal loop.
        if (buttons.size() > 1)
            buttons[1]->SendClick(); // Keep both files
        else
            clickButton(d, wxID_CANCEL);
    });
    EXPECT_EQ(prompt.show(nullptr), wxID_COPY);
    // The order matters: the callback picks its link by position, and 1 is the one that answers
    // wxID_COPY.
    EXPECT_EQ(seen.commandIds, (std::vector<int> { wxID_REPLACE, wxID_COPY, wxID_IGNORE }));
    EXPECT_EQ(seen.titles,
        (std::vector<String> { "Replace the file in the destination", "Keep both files", "Skip this file" }));
    EXPECT_EQ(seen.notes,
        (std::vector<String> { "The existing file will be overwritten.",
            "The copied file will be called \"gauges (1).xml\".", "" }));
    EXPECT_FALSE(seen.checkBox); // no result pointer, no check box
    EXPECT_EQ(seen.cancelLabel, wxString("Cancel"));
}

// Each command link ends the prompt with its own answer.
TEST_F(MessageBoxes, FileExistsPromptAnswerOfEachLink)
{
    const struct
    {
        const char* name;
        std::size_t link;
        int answer;
    } cases[] = {
        { "replace", 0, wxID_REPLACE },
        { "keep both", 1, wxID_COPY },
        { "skip", 2, wxID_IGNORE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This test writes no file at the path: the prompt can be built and shown from the name
        // alone.
        FileExistsPrompt prompt("/tmp/none/target.txt");
        int clicks = 0;
        DialogAnswerer answerer(std::string("file-exists-") + c.name, [&](wxDialog* d) {
            auto buttons = descendantsOf<TaskButton>(d);
            if (buttons.size() > c.link) {
                buttons[c.link]->SendClick();
                ++clicks;
            }
            // A link that worked has already ended the modal state. If it is still on, Cancel ends
            // the prompt with an answer that no row expects.
            if (d->IsModal())
                clickButton(d, wxID_CANCEL);
        });
        EXPECT_EQ(prompt.show(nullptr), c.answer);
        // Shows that the answer came from the link and not from the Cancel above.
        EXPECT_EQ(clicks, 1);
    }
}

TEST_F(MessageBoxes, FileExistsPromptWithApplyToAllAndNoSkip)
{
    FileExistsPrompt prompt("/tmp/none/target.txt");
    // Changed after construction and still respected, so the links are chosen when the prompt is
    // shown.
    prompt.allowSkip = false;
    PromptSeen seen;
    bool applyToAll = false;
    {
        // The inner block ends this answerer before the one for the Cancel run is made.
        DialogAnswerer answerer("file-exists-apply-to-all", [&](wxDialog* d) {
            seen = inspect(d);
            for (wxCheckBox* box : descendantsOf<wxCheckBox>(d)) {
                EXPECT_EQ(box->GetLabel(), wxString("Apply to all conflicts"));
                box->SetValue(true);
            }
            auto buttons = descendantsOf<TaskButton>(d);
            if (!buttons.empty())
                buttons[0]->SendClick(); // Replace
            else
                clickButton(d, wxID_CANCEL);
        });
        // Passing the pointer is what brings the check box, and the box's state comes back through
        // it.
        EXPECT_EQ(prompt.show(nullptr, &applyToAll), wxID_REPLACE);
        EXPECT_TRUE(applyToAll);
        EXPECT_EQ(seen.commandIds, (std::vector<int> { wxID_REPLACE, wxID_COPY }));
        EXPECT_TRUE(seen.checkBox);
    }
    DialogAnswerer cancel("file-exists-cancel", [](wxDialog* d) { clickButton(d, wxID_CANCEL); });
    // Set to true first, so that finding false afterwards proves that show() wrote to it when
    // cancelled.
    applyToAll = true;
    EXPECT_EQ(prompt.show(nullptr, &applyToAll), wxID_CANCEL);
    EXPECT_FALSE(applyToAll);
}

// Raises the calling thread's automation call depth while it lives.
struct AutomationCall
{
    // The accessors return references to the stored values, so they are changed in place. The
    // error text and its flag are reset as well, so a message left by an earlier call cannot
    // influence this one.
    AutomationCall()
    {
        ++automationCallDepth();
        automationErrorText().clear();
        automationErrorSet() = false;
    }
    // Takes back one level instead of setting zero, so that nested objects would count correctly.
    ~AutomationCall() { --automationCallDepth(); }
};

// Every box and dialog of the library answers Escape and its close box the negative way: Cancel
// where there is one, else No; a box without either stays open under Escape.
TEST_F(MessageBoxes, EscapeAndTheCloseBoxNeverConfirm)
{
    // An answer that no button in the rows gives. It marks a box that the key or the close box did
    // not end and that the test had to end itself.
    constexpr int stayedOpen = 9999;
    const auto folder = qor::testing::scratchFolder();
    qor::testing::writeFile(folder / "project.tq", "x");
    const String existing((folder / "project.tq").string());
    struct Row
    {
        const char* name;
        std::function<int()> show;
        int onEscape;
        int onClose;
    };
    const Row rows[] = {
        { "ok", [] { return AppMessageBox("Saved.", wxOK | wxICON_INFORMATION); }, wxID_OK, wxID_OK },
        { "ok-cancel", [] { return AppMessageBox("Go on?", wxOK | wxCANCEL); }, wxID_CANCEL, wxID_CANCEL },
        { "yes-no", [] { return AppMessageBox("\"a.qorvx7\" already exists.  Overwrite?", wxYES_NO | wxICON_QUESTION); },
            wxID_NO, wxID_NO },
        { "yes-no-no-default", [] { return AppMessageBox("Delete?", wxYES_NO | wxNO_DEFAULT); }, wxID_NO, wxID_NO },
        { "yes-no-cancel", [] { return AppMessageBox("Save?", wxYES_NO | wxCANCEL); }, wxID_CANCEL, wxID_CANCEL },
        { "automation-overwrite",
            [&existing] {
                // Needed for the box to appear at all: outside an automation call the function
                // agrees without asking.
                AutomationCall call;
                // The yes or no comes back as a bool and is turned into ids, so that the row fits
                // the common form.
                return confirmAutomationOverwrite(existing, allowFileOverwrite) ? wxID_YES : wxID_NO;
            },
            wxID_NO, wxID_NO },
        { "detailed-ok", [] { return AppDetailedMessageBox("Done", "all", Icon(), { { wxID_OK, String(), 1 } }); },
            wxID_OK, wxID_OK },
        { "detailed-yes-no",
            [] {
                return AppDetailedMessageBox("Replace?", String(), Icon(), { { wxID_YES, String(), 1 }, { wxID_NO, String() } });
            },
            wxID_NO, wxID_NO },
        { "detailed-ok-cancel",
            [] {
                return AppDetailedErrorBox("Retry?", "details", { { wxID_OK, String(), 1 }, { wxID_CANCEL, String() } });
            },
            wxID_CANCEL, wxID_CANCEL },
        { "detailed-yes-no-cancel",
            [] {
                return AppDetailedMessageBox("Keep?", String(), Icon(),
                    { { wxID_YES, String(), 1 }, { wxID_NO, String() }, { wxID_CANCEL, String() } });
            },
            wxID_CANCEL, wxID_CANCEL },
        { "detailed-retry-ignore",
            [] {
                // Neither button is a negative answer, so Escape has nothing to choose and the box
                // stays, while its close box still answers wxID_CANCEL.
                return AppDetailedMessageBox("Busy", String(), Icon(), { { wxID_RETRY, "Retry", 1 }, { wxID_IGNORE, "Ignore" } });
            },
            stayedOpen, wxID_CANCEL },
        { "task-links-yes-no",
            [] {
                TaskDialogConfig config;
                config.heading = "Save Changes?";
                // The choices here are command links and not common buttons; No must be found
                // among them too.
                config.commandButtons = { { wxID_YES, "Save As...", 1 }, { wxID_NO, "Discard" } };
                TaskDialog dialog(nullptr, config);
                return dialog.ShowModal();
            },
            wxID_NO, wxID_NO },
        { "file-exists", [&existing] { return FileExistsPrompt(existing).show(nullptr); }, wxID_CANCEL, wxID_CANCEL },
        { "ask-text",
            [] {
                String text = "name";
                return CustomDialog::askText("Rename", text, Icon(), { { wxID_OK, String(), 1, 0, Icon() }, { wxID_CANCEL, String(), 0, 0, Icon() } });
            },
            wxID_CANCEL, wxID_CANCEL },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            // Lives in its own block, so that it is gone before the answerer for the close box is
            // made and the row is shown a second time.
            DialogAnswerer escape(std::string("escape-") + row.name, [](wxDialog* d) { escapeOrEnd(d, stayedOpen); });
            EXPECT_EQ(row.show(), row.onEscape) << "Escape";
            // Exactly one box was met, so the answer cannot come from a second one.
            EXPECT_EQ(escape.count(), 1);
        }
        DialogAnswerer close(std::string("close-") + row.name, [](wxDialog* d) {
            // The dialog may be destroyed while events are processed, so it is watched through a
            // weak reference that turns null then.
            wxWeakRef<wxDialog> weak(d);
            d->Close();
            // Gives the close request up to a second. A box that is still modal after that is
            // ended with the marker, so that the row fails instead of hanging.
            if (!qor::testing::pumpUntil([&weak] { return !weak || !weak->IsModal(); }, 1000) && weak)
                weak->EndModal(stayedOpen);
        });
        EXPECT_EQ(row.show(), row.onClose) << "close box";
    }
}

// A task dialog opens with the keyboard on its named default, a command's or a common button's, and
// on its first command when it names none (whichever control a window manager's activation would
// pick otherwise): Return takes that one.
TEST_F(MessageBoxes, ATaskDialogOpensWithTheKeyboardOnItsDefaultOrItsFirstCommand)
{
    // A default of -1 names no button, and a command flag of 1 marks Save As... as the default.
    // Each row expects a different control, so a dialog that always focused the same one would
    // fail.
    const struct
    {
        const char* name;
        int defaultButton;
        int commandFlags; // the Save As... command's
        int focused;
    } cases[] = {
        { "none named", -1, 0, wxID_SAVE },
        { "a command by its flags", -1, 1, wxID_YES },
        { "a command by id", wxID_NO, 0, wxID_NO },
        { "the Cancel button", wxID_CANCEL, 0, wxID_CANCEL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskDialogConfig config;
        config.heading = "Save Changes?";
        // Save comes first and has no flags, so it gets the focus only through the rule for the
        // first command.
        config.commandButtons = { { wxID_SAVE, "Save" }, { wxID_YES, "Save As...", c.commandFlags }, { wxID_NO, "Discard" } };
        config.commonButtons = { { wxID_CANCEL, "Cancel", 0, 0x900 } };
        config.defaultButton = c.defaultButton;
        // 0 stands for no focus in the dialog and matches none of the expected ids.
        int focused = 0;
        DialogAnswerer answerer(std::string("task-focus-") + c.name, [&](wxDialog* d) {
            // The focus may arrive some time after the dialog shows, so events are processed until
            // it does. The outcome needs no check here: without a focus the value stays 0 and the
            // comparison fails.
            qor::testing::pumpUntil([&] { return wxWindow::FindFocus() != nullptr; }, 3000);
            const wxWindow* focus = wxWindow::FindFocus();
            // A focus in another top-level window does not count and is recorded as 0 as well.
            focused = focus && wxGetTopLevelParent(const_cast<wxWindow*>(focus)) == d ? focus->GetId() : 0;
            d->EndModal(wxID_CANCEL);
        });
        TaskDialog dialog(nullptr, config);
        dialog.ShowModal();
        EXPECT_EQ(focused, c.focused);
    }
}

// A command ends the task dialog with its id, but one flagged as not ending it (2) leaves it running.
TEST_F(MessageBoxes, ATaskCommandEndsTheDialogUnlessItIsFlaggedToStay)
{
    const struct
    {
        const char* name;
        int flags;
        int result;
    } cases[] = { { "ending", 0, 5301 }, { "staying", 2, wxID_CANCEL } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskDialogConfig config;
        config.heading = "Zeta";
        config.commandButtons = { { 5301, "Qwil", c.flags } };
        config.commonButtons = { { wxID_CANCEL, "Cancel", 0, 0x900 } };
        bool stayed = false;
        DialogAnswerer answerer(std::string("task-command-") + c.name, [&](wxDialog* d) {
            clickButton(d, 5301);
            // Read right after the click, because ending a dialog clears its modal state at once.
            stayed = d->IsModal();
            // A dialog that stays has to be ended here, which is where the wxID_CANCEL expected
            // for that row comes from.
            if (stayed)
                d->EndModal(wxID_CANCEL);
        });
        TaskDialog dialog(nullptr, config);
        EXPECT_EQ(dialog.ShowModal(), c.result);
        EXPECT_EQ(stayed, c.flags == 2);
    }
}

TEST_F(MessageBoxes, AutomationOverwrite)
{
    const auto folder = qor::testing::scratchFolder();
    qor::testing::writeFile(folder / "project.tq", "x");
    const String existing((folder / "project.tq").string());
    // Named but never written, for the case where there is nothing to overwrite.
    const String missing((folder / "other.tq").string());

    int asked = 0;
    // Read by the callback at the time of each box, so changing it later changes the next answer.
    int answer = wxID_YES;
    DialogAnswerer answerer("automation-overwrite", [&](wxDialog* d) {
        ++asked;
        d->EndModal(answer);
    });

    // With a call depth of 0 the options are not applied: even 0, which refuses below, lets the
    // overwrite pass without a box.
    EXPECT_TRUE(confirmAutomationOverwrite(existing, 0)); // outside an automation call
    EXPECT_EQ(asked, 0);
    {
        AutomationCall call;
        // The same options that refuse an existing file have no effect on one that is not there.
        EXPECT_TRUE(confirmAutomationOverwrite(missing, 0));
        // Refused without a box; the reason and the path are left in the error text for the
        // caller.
        EXPECT_FALSE(confirmAutomationOverwrite(existing, 0));
        EXPECT_EQ(automationErrorText(),
            String("File already exists and overwrites are not allowed by the file options "
                   "(OverwriteAllow == false).\n")
                + existing);
        // Options 3 allow the overwrite silently, which the unchanged count shows; options 1 allow
        // it only after asking.
        EXPECT_TRUE(confirmAutomationOverwrite(existing, 3));
        EXPECT_EQ(asked, 0);
        EXPECT_TRUE(confirmAutomationOverwrite(existing, 1));
        EXPECT_EQ(asked, 1);
        answer = wxID_NO;
        EXPECT_FALSE(confirmAutomationOverwrite(existing, 1));
        EXPECT_EQ(asked, 2);
        // The text of the first refusal was still there and has been replaced, since the error
        // flag was not set.
        EXPECT_EQ(automationErrorText(), String("User did not allow file overwrite."));
        automationErrorText() = "earlier error";
        // With the flag set the text counts as a reported error, and a further refusal must not
        // replace it.
        automationErrorSet() = true;
        EXPECT_FALSE(confirmAutomationOverwrite(existing, 1));
        EXPECT_EQ(automationErrorText(), String("earlier error"));
        // the depth belongs to this thread
        int otherDepth = -1;
        // The new thread reads a depth of its own, 0, while this thread is at 1. It is joined
        // before the value is compared, so the write is complete.
        std::thread([&] { otherDepth = automationCallDepth(); }).join();
        EXPECT_EQ(otherDepth, 0);
    }
    // Leaving the block ended the automation call and brought the depth back.
    EXPECT_EQ(automationCallDepth(), 0);
}

/// The task dialog's label showing a text with "end" in it, with the text as its heading or as its
/// body text.
struct TaskTexts
{
    // Owns the dialog and with it the label, so the label pointer is good only as long as this
    // object lives.
    std::unique_ptr<TaskDialog> dialog;
    Label* label = nullptr;
    // The dialog is built but never shown: the text is already laid out by the constructor. Just
    // the direct children are searched, and the label stays null when none contains "end", so
    // callers check it first.
    TaskTexts(const std::string& text, bool heading)
    {
        TaskDialogConfig config;
        (heading ? config.heading : config.text) = String(text.c_str());
        dialog = std::make_unique<TaskDialog>(nullptr, config);
        for (wxWindow* child : dialog->GetChildren())
            if (auto* l = dynamic_cast<Label*>(child); l && l->GetLabel().utf8_string().find("end") != std::string::npos)
                label = l;
    }
};

/// Two words whose one-line width in the window's font is exactly `width`, or empty when none of
/// the tried spellings measures that.
std::string twoWordsOfWidth(wxWindow* window, int width)
{
    // The m's bring the width close to the goal in big steps, a few middle letters shift the
    // remainder, and the i's fill it in small steps. If no mix fits, the next middle letter is
    // tried.
    for (char other : std::string("eartsfl"))
        for (int wide = 0; wide < 40; ++wide)
            for (int middle = 0; middle < 6; ++middle)
                for (int narrow = 0; narrow < 40; ++narrow) {
                    // Two m's, one e and three i's give "mmeiii end". The only space is the one
                    // before "end", so a line can break in one place.
                    const std::string text = std::string(std::size_t(wide), 'm')
                        + std::string(std::size_t(middle), other) + std::string(std::size_t(narrow), 'i') + " end";
                    // The whole text is measured at once instead of adding up letter widths, so
                    // spacing between letters is included.
                    const int w = window->GetTextExtent(wxString::FromUTF8(text)).x;
                    if (w == width)
                        return text;
                    // One more i would only make it wider, so this leaves the innermost loop and
                    // goes on with the next number of middle letters.
                    if (w > width)
                        break;
                }
    return std::string();
}

// The common button named as the default is the dialog's default, whatever its own flags say; the
// others keep theirs.
TEST_F(MessageBoxes, TheNamedDefaultCommonButtonIsTheDefault)
{
    for (int chosen : { wxID_OK, wxID_CANCEL, wxID_HELP }) {
        SCOPED_TRACE(chosen);
        TaskDialogConfig config;
        config.heading = "Apply the changes?";
        config.defaultButton = chosen;
        // None of the buttons is flagged as the default, so the choice can come only from
        // defaultButton. Help has a flag of its own and must still become the default when named.
        config.commonButtons = { { wxID_OK, String() }, { wxID_CANCEL, String() }, { wxID_HELP, String(), 2 } };
        TaskDialog dialog(nullptr, config);
        wxWindow* button = dialog.FindWindow(chosen);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(dialog.GetDefaultItem(), button);
    }
}

// The heading and the text of a task dialog wrap at 400 pixels: a line one pixel narrower stays
// whole, a line that wide breaks before its last word.
TEST_F(MessageBoxes, TaskDialogTextsWrapAt400Pixels)
{
    // Heading and text are measured separately, because a width found for one label's font need
    // not hold for the other's.
    for (bool heading : { false, true }) {
        SCOPED_TRACE(heading ? "heading" : "text");
        std::string narrower, exact;
        {
            // Exists to lend its label's font for the measuring and is gone at the end of the
            // block.
            TaskTexts probe("probe end", heading);
            ASSERT_NE(probe.label, nullptr);
            narrower = twoWordsOfWidth(probe.label, 399);
            exact = twoWordsOfWidth(probe.label, 400);
        }
        // An empty text means that no spelling had the exact width; the test stops there, since
        // another width would not check the limit.
        ASSERT_FALSE(narrower.empty());
        ASSERT_FALSE(exact.empty());
        const struct
        {
            const char* name;
            std::string text;
            bool wraps;
        } cases[] = { { "399 wide", narrower, false }, { "400 wide", exact, true } };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            TaskTexts shown(c.text, heading);
            ASSERT_NE(shown.label, nullptr);
            // The label keeps the wrapped text itself, so a break shows as a newline in place of
            // the space: "mmeiii end" would become "mmeiii\nend".
            std::string expected = c.text;
            if (c.wraps)
                expected.replace(expected.find(' '), 1, "\n");
            EXPECT_EQ(shown.label->GetLabel().utf8_string(), expected);
        }
    }
}

} // namespace
