// The delete and copy/move questions in real windows: the check box and the choice take effect at the
// click, whatever closes the dialog, and the document's delete asks through the installed dialog.
#include "editor/dialogs/confirm_dialogs.h"

#include "editor/dialogs/confirm_questions.h"

#include "editor/database/tests/database_fixture.h"
#include "editor/document/sgb_document.h"
#include "editor/settings/accessors.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"

#include "platform/registry/registry.h"
#include "testing/layout_table.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// What a click on the control does: its new state and the notification.
void click(wxCheckBox* box)
{
    // In wxWidgets SetValue changes the state without sending an event, so the notification is
    // built by hand below. Without it the dialog's handler would not run and nothing would be
    // stored.
    box->SetValue(!box->GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    // A handler that asks the event for its checked state reads this integer, so it is taken after
    // the toggle and carries the new state.
    event.SetInt(box->GetValue() ? 1 : 0);
    // The event is processed synchronously: handlers have finished when click returns, so a test
    // may check the stored setting on the next line.
    box->ProcessWindowEvent(event);
}

// Selecting a radio button takes the same two steps as the check box, but the new state is fixed:
// a click on a radio button can turn it on, not off. The integer is therefore a constant 1.
void click(wxRadioButton* radio)
{
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
    event.SetEventObject(radio);
    event.SetInt(1);
    radio->ProcessWindowEvent(event);
}

class ConfirmDialogsTest : public testing::DatabaseFixture
{
protected:
    // The question handlers are installed through free functions and would outlive the test that
    // set them. They are removed before the base fixture is taken down, so a later test starts
    // without a dialog or a lambda whose captures are gone.
    void TearDown() override
    {
        SetDeleteConfirmHandler(nullptr);
        SetCopyMoveConfirmHandler(nullptr);
        DatabaseFixture::TearDown();
    }
};

// Each row opens the dialog, perhaps ticks the box, and presses one button. In the row "tick, then
// No" the answer is IDCANCEL and the question is still switched off afterwards, so the tick does
// not depend on a confirming button.
TEST_F(ConfirmDialogsTest, TheDeleteCheckBoxSwitchesTheQuestionOffWhateverTheAnswer)
{
    const struct
    {
        const char* name;
        bool tick;
        int button;
        int answer;
        bool suppressed;
    } cases[] = {
        { "tick, then No", true, wxID_CANCEL, IDCANCEL, true },
        { "tick, then Yes", true, wxID_OK, IDOK, true },
        { "Yes alone", false, wxID_OK, IDOK, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A tick in one row is stored beyond the dialog. Without this reset the second row would
        // start already suppressed, and its toggle would prove nothing.
        SetDeleteConfirmSuppressed(false);
        VSgbDelConfirmDialog dialog("Value table 'Gear' is being used.");
        // DoModal blocks until the dialog is closed, so the checks and clicks are handed over
        // beforehand and run while the dialog is open. The lambda has to press a button at its
        // end, or the modal loop would not return.
        DialogAnswerer answerer("delete-confirm", [&](wxDialog* shown) {
            EXPECT_EQ(shown->GetTitle(), "Sigbase++");
            auto* message = dynamic_cast<wxStaticText*>(shown->FindWindow(VSgbDelConfirmDialog::kMessage));
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->GetLabel(), "Value table 'Gear' is being used.");
            if (c.tick)
                click(dialog.SuppressBox());
            EXPECT_EQ(IsDeleteConfirmSuppressed(), c.tick); // at the click already
            clickButton(shown, c.button);
        });
        // The button is pressed by its wxID value, while DoModal reports the platform's IDOK or
        // IDCANCEL. The table keeps the two in separate columns for that reason.
        EXPECT_EQ(dialog.DoModal(), c.answer);
        EXPECT_EQ(IsDeleteConfirmSuppressed(), c.suppressed);
        // The settings field runs against its name: true means the question is asked. After a tick
        // IsDeleteConfirmSuppressed() is true and the field is false.
        EXPECT_EQ(GetEditorAppSettings().Settings().noConfirmForObjectsDeletion, !c.suppressed);
    }
}

TEST_F(ConfirmDialogsTest, EscapeAnswersCancelInBothDialogs)
{
    // One answerer serves both dialogs. The value passed along is IDOK, which differs from the
    // expected IDCANCEL, so a dialog that ended with it would fail the checks below.
    DialogAnswerer answerer("confirm-escape", [](wxDialog* shown) { escapeOrEnd(shown, IDOK); });
    EXPECT_EQ(VSgbDelConfirmDialog("Delete?").DoModal(), IDCANCEL);
    EXPECT_EQ(VSgbCopyMoveConfirmDialog("Copy or move?", nullptr).DoModal(), IDCANCEL);
}

// Choice and suppression are both read back after Cancel. Third row: the choice starts as copy,
// Move is clicked and the box ticked, then Cancel. IsCopyChosen() is false and the question is
// suppressed, although the dialog answered IDCANCEL.
TEST_F(ConfirmDialogsTest, TheCopyMoveChoiceIsStoredAtTheClickAlsoOnCancel)
{
    const struct
    {
        const char* name;
        bool startWithMove;
        bool clickCopy;
        bool tick;
        bool copyChosen;
    } cases[] = {
        { "move stays move", true, false, false, false },
        { "copy clicked, then Cancel", true, true, false, true },
        { "starts as copy, move clicked", false, false, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The setter takes true for move, while IsCopyChosen() further down reports true for copy.
        // It has to run before the dialog is constructed, because the action is compared with the
        // stored choice before anything is clicked.
        SetCopyMoveChoice(c.startWithMove);
        SetCopyMoveConfirmSuppressed(false);
        VSgbCopyMoveConfirmDialog dialog("The signal 'A' is transmitted on message 'M1' at the moment.", nullptr);
        EXPECT_EQ(dialog.GetAction(), c.startWithMove ? VSgbCopyMoveConfirmDialog::ActionMove
                                                       : VSgbCopyMoveConfirmDialog::ActionCopy);
        DialogAnswerer answerer("copy-move-confirm", [&](wxDialog* shown) {
            EXPECT_EQ(dialog.MoveButton()->GetValue(), c.startWithMove);
            // The first row clicks neither button and so shows that opening and cancelling leaves
            // the stored choice alone. The Move click is reached just in the row that starts as
            // copy.
            if (c.clickCopy)
                click(dialog.CopyButton());
            else if (!c.startWithMove)
                click(dialog.MoveButton());
            if (c.tick)
                click(dialog.SuppressBox());
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(IsCopyChosen(), c.copyChosen);
        EXPECT_EQ(IsCopyMoveConfirmSuppressed(), c.tick);
    }
}

// Both dialogs are compared with a stored layout table while they are shown. The settings are
// fixed first, so that the state of the check box and radio buttons does not depend on what an
// earlier test stored.
TEST_F(ConfirmDialogsTest, LayoutTables)
{
    SetDeleteConfirmSuppressed(false);
    SetCopyMoveConfirmSuppressed(false);
    SetCopyMoveChoice(true);
    {
        DialogAnswerer answerer("delete-confirm-layout", [&](wxDialog* shown) {
            EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/delete_confirm_dialog.txt"));
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(VSgbDelConfirmDialog("Value table 'Gear' is being used. Delete it anyway?").DoModal(), IDCANCEL);
        // The layout comparison lives inside the lambda. This count proves that the lambda ran;
        // without it a dialog that was not shown could let the comparison drop out unnoticed.
        EXPECT_EQ(answerer.count(), 1);
    }
    {
        DialogAnswerer answerer("copy-move-confirm-layout", [&](wxDialog* shown) {
            EXPECT_TRUE(
                qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/copy_move_confirm_dialog.txt"));
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(VSgbCopyMoveConfirmDialog("The signal 'A' is transmitted on message 'M1' at the moment.", nullptr)
                      .DoModal(),
            IDCANCEL);
        EXPECT_EQ(answerer.count(), 1);
    }
}

// A database with one signal whose VAL_ line gives texts for the raw values 0 and 1. The VAL_ line
// names message 100 and the signal, but no table, so the test below finds the value table through
// the signal that uses it.
constexpr char kUsedTable[] = R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ Lever : 0|8@1+ (1,0) [0|255] "" N1
VAL_ 100 Lever 0 "park" 1 "drive" ;
)";

// The whole path is exercised: the document's delete finds the table in use, calls the installed
// handler, and the handler shows the real dialog. Cancel must leave the number of value tables as
// it was.
TEST_F(ConfirmDialogsTest, TheDocumentsDeleteAsksThroughTheInstalledDialog)
{
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kUsedTable, "used.dbc");
    VSgbDatabaseDocument document;
    ASSERT_TRUE(document.OnOpenDocument(path));
    VValueTableAd* table = document.GetDatabase().FindValueTableOfObject(*document.GetDatabase().GetSignalList().front());
    ASSERT_NE(table, nullptr);
    // Taken before the delete, since the final check compares against it and not against a fixed
    // number.
    const std::size_t tables = document.GetDatabase().GetValueTableList().size();
    SetDeleteConfirmSuppressed(false);
    // From here the document's question opens a window. The fixture's TearDown removes the
    // handlers again.
    InstallConfirmDialogs();
    std::string asked;
    DialogAnswerer answerer("delete-confirm-document", [&](wxDialog* shown) {
        auto* message = dynamic_cast<wxStaticText*>(shown->FindWindow(VSgbDelConfirmDialog::kMessage));
        ASSERT_NE(message, nullptr);
        // The text is copied out because the label belongs to a dialog that is gone once the
        // delete returns.
        asked = message->GetLabel().utf8_string();
        clickButton(shown, wxID_CANCEL);
    });
    // 3 is the result type expected of an operation whose question was cancelled; the drop test
    // below relies on the same value.
    EXPECT_EQ(document.DeleteDataAd(*table).Type(), 3);
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_NE(asked.find(table->GetName()), std::string::npos) << asked;
    EXPECT_EQ(document.GetDatabase().GetValueTableList().size(), tables);
}

// N1 sends both messages, and S1 is mapped on M1 alone. Dropping S1 on M4 therefore raises the
// question about a signal that is already transmitted.
constexpr char kTwoMessagesOfOneNode[] = R"(BU_: N1 N2
BO_ 291 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
BO_ 300 M4: 8 N1
)";

// The two flags tell the outcomes apart by where S1 is mapped afterwards. Copy leaves it on M1 and
// M4, move on M4 alone, cancel on M1 alone. The last row shows no dialog and must end like a move.
TEST_F(ConfirmDialogsTest, ADroppedTransmittedSignalAsksThroughTheInstalledDialog)
{
    const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kTwoMessagesOfOneNode, "drop.dbc");
    enum Answer { Copy, Move, Cancel, NotAsked };
    const struct
    {
        const char* name;
        Answer answer;
        bool sourceKept;
        bool targetMaps;
    } cases[] = {
        { "copy", Copy, true, true },
        { "move", Move, false, true },
        { "cancel", Cancel, true, false },
        { "off-stored-move", NotAsked, false, true },
    };
    InstallConfirmDialogs();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened anew for each row, because a copy or move changes the mappings that the next row
        // starts from.
        VSgbDatabaseDocument document;
        ASSERT_TRUE(document.OnOpenDocument(path));
        VSgbDatabase& db = document.GetDatabase();
        // True stores move. In the last row the question is switched off, so this stored choice
        // alone decides and the drop moves the signal.
        SetCopyMoveChoice(c.answer != Copy);
        SetCopyMoveConfirmSuppressed(c.answer == NotAsked);
        std::string asked;
        DialogAnswerer answerer(std::string("copy-move-drop-") + c.name, [&](wxDialog* shown) {
            auto* dialog = dynamic_cast<VSgbCopyMoveConfirmDialog*>(shown);
            // The cast checks that the window shown is the copy/move dialog and gives access to
            // its two buttons.
            ASSERT_NE(dialog, nullptr);
            auto* message = dynamic_cast<wxStaticText*>(shown->FindWindow(VSgbCopyMoveConfirmDialog::kMessage));
            ASSERT_NE(message, nullptr);
            asked = message->GetLabel().utf8_string();
            // the stored choice is the other one: the click decides
            click(c.answer == Copy ? dialog->CopyButton() : dialog->MoveButton());
            clickButton(shown, c.answer == Cancel ? wxID_CANCEL : wxID_OK);
        });
        VMessageSignalAd* source = db.FindItem(*db.FindMessage("M1")->GetDbID(), *db.FindSignal("S1")->GetDbID());
        ASSERT_NE(source, nullptr);
        VSgbViewMessageSignal dragged(*source, document, 14, 30);
        VSgbViewMessage target(*db.FindMessage("M4"), document, 30);
        const VValidationResultSet result
            = static_cast<VSgbViewDataRoot&>(dragged).Drop(static_cast<VSgbViewDataRoot&>(target), nullptr);
        // A row without a question expects 0, which also guards against a dialog that appears
        // although the question is suppressed.
        EXPECT_EQ(answerer.count(), c.answer == NotAsked ? 0 : 1);
        if (c.answer != NotAsked)
            EXPECT_EQ(asked, "The signal 'S1' is transmitted on message 'M1' at the moment.");
        // Just the cancelled row expects type 3, and it is also the one row in which M4 does not
        // get the signal, so one flag serves both checks.
        EXPECT_EQ(result.Type() == 3, !c.targetMaps);
        // The mapping is looked up again by its ids instead of through source, because a move
        // takes that mapping off M1.
        EXPECT_EQ(db.FindItem(*db.FindMessage("M1")->GetDbID(), *db.FindSignal("S1")->GetDbID()) != nullptr, c.sourceKept);
        EXPECT_EQ(db.FindItem(*db.FindMessage("M4")->GetDbID(), *db.FindSignal("S1")->GetDbID()) != nullptr, c.targetMaps);
    }
}

// The stored question keys as every reader takes them: 1 (and a missing key, its default) asks,
// 0 does not, whether the helper, the dialogs' own check or the operation itself reads it.
TEST_F(ConfirmDialogsTest, EachReaderOfAStoredQuestionKeyAsksAsTheKeySays)
{
    namespace reg = platform::registry;
    // The files are written once. The rows that run an operation open their own document from
    // them, so a delete or a move in one row does not reach the next.
    const std::string dropPath = testing::WriteDbc(std::string(testing::kHeader) + kTwoMessagesOfOneNode, "keys_drop.dbc");
    const std::string deletePath = testing::WriteDbc(std::string(testing::kHeader) + kUsedTable, "keys_delete.dbc");
    // Helper calls the GetConfirm functions, DialogCheck asks the suppression functions, and
    // Operation drops or deletes for real and counts the questions.
    enum Reader { Helper, DialogCheck, Operation };
    const struct
    {
        const char* key;
        int stored; // -1: no key
        Reader reader;
        bool asked;
    } cases[] = {
        { "NoConfirmForCopyMoveObjects", 1, Helper, true },
        { "NoConfirmForCopyMoveObjects", 1, DialogCheck, true },
        { "NoConfirmForCopyMoveObjects", 1, Operation, true },
        { "NoConfirmForCopyMoveObjects", 0, Helper, false },
        { "NoConfirmForCopyMoveObjects", 0, DialogCheck, false },
        { "NoConfirmForCopyMoveObjects", 0, Operation, false },
        { "NoConfirmForCopyMoveObjects", -1, Helper, true },
        { "NoConfirmForCopyMoveObjects", -1, Operation, true },
        { "NoConfirmForObjectsDeletion", 1, Helper, true },
        { "NoConfirmForObjectsDeletion", 1, DialogCheck, true },
        { "NoConfirmForObjectsDeletion", 1, Operation, true },
        { "NoConfirmForObjectsDeletion", 0, Helper, false },
        { "NoConfirmForObjectsDeletion", 0, DialogCheck, false },
        { "NoConfirmForObjectsDeletion", 0, Operation, false },
        { "NoConfirmForObjectsDeletion", -1, DialogCheck, true },
        { "NoConfirmForObjectsDeletion", -1, Operation, true },
    };
    for (const auto& c : cases) {
        const bool copyMove = std::string(c.key) == "NoConfirmForCopyMoveObjects";
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored) + " reader " + std::to_string(c.reader));
        // Removing the whole tree is what makes the rows with -1 true cases of a missing key; a
        // value written by the row before would otherwise still be read.
        reg::deleteTree(reg::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++");
        if (c.stored >= 0)
            ASSERT_TRUE(WriteAppProfileInt("GuiBehaviour", c.key, c.stored));
        // The program's start: a fresh set of settings read from the profile.
        VSgbAppSettings loaded;
        loaded.LoadSettings();
        SetEditorAppSettings(&loaded);
        int questions = 0;
        // Counting handlers stand in for the dialogs, so no window opens. Answering true lets the
        // operation go on to its end after the question.
        SetCopyMoveConfirmHandler([&](const std::string&) {
            ++questions;
            return true;
        });
        SetDeleteConfirmHandler([&](const std::string&) {
            ++questions;
            return true;
        });
        bool asked = false;
        if (c.reader == Helper) {
            asked = copyMove ? GetConfirmCopyMove() : GetConfirmDeletion();
        } else if (c.reader == DialogCheck) {
            // The suppression functions have the opposite sense of the helpers, hence the
            // negation: stored 1 gives not suppressed, which counts as asked.
            asked = copyMove ? !IsCopyMoveConfirmSuppressed() : !IsDeleteConfirmSuppressed();
        } else if (copyMove) {
            VSgbDatabaseDocument document;
            ASSERT_TRUE(document.OnOpenDocument(dropPath));
            VSgbDatabase& db = document.GetDatabase();
            VMessageSignalAd* source = db.FindItem(*db.FindMessage("M1")->GetDbID(), *db.FindSignal("S1")->GetDbID());
            ASSERT_NE(source, nullptr);
            VSgbViewMessageSignal dragged(*source, document, 14, 30);
            VSgbViewMessage target(*db.FindMessage("M4"), document, 30);
            EXPECT_LT(static_cast<VSgbViewDataRoot&>(dragged).Drop(static_cast<VSgbViewDataRoot&>(target), nullptr).Type(), 120);
            asked = questions == 1;
        } else {
            VSgbDatabaseDocument document;
            ASSERT_TRUE(document.OnOpenDocument(deletePath));
            VValueTableAd* table = document.GetDatabase().FindValueTableOfObject(*document.GetDatabase().GetSignalList().front());
            ASSERT_NE(table, nullptr);
            EXPECT_LT(document.DeleteDataAd(*table).Type(), 120);
            asked = questions == 1;
        }
        // loaded is local to this pass of the loop, so the settings have to point elsewhere before
        // it is destroyed.
        SetEditorAppSettings(&app);
        EXPECT_EQ(asked, c.asked);
        // Two questions would make the comparison with 1 false and look like no question in the
        // rows with stored 0. This bound catches that.
        EXPECT_LE(questions, 1);
    }
    // The last row's key would otherwise still be there for tests that run later and read the
    // profile.
    reg::deleteTree(reg::HKEY_CURRENT_USER, L"Software\\Korvid\\Sigbase++");
}

} // namespace
} // namespace editor
