// The add-channel dialog: cancel takes everything back, OK keeps one step, its own Undo stops at the
// creation, and the kinds it refuses.
#include "trelliq/alarms/add_channel_dialog.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include "alarm_fixture.h"
#include "alarm_gui_fixture.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/alarms/alarm_editor.h"
#include "trelliq/alarms/alarm_editor_page_alarm.h"
#include "trelliq/alarms/alarm_editor_page_warning.h"
#include "trelliq/channels/channel_selection_dialog.h"
#include "trelliq/setup/sensor_items.h"
#include "setupvocab/vocabulary.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using alarmtest::AlarmDocument;
using vork::gui::wx::testing::DialogAnswerer;
using vork::gui::wx::testing::clickButton;

// Looks in the setup's own items, not at the channel the dialog returned, so a test can tell
// whether the channel is really in the setup. Null when no output has the name.
SetupItemPtr channelItemNamed(Setup& setup, const char* name)
{
    return setup.setupItem()->findShallowUtf8(TID_OUTPUT, VID_NAME, name);
}

// A fresh document and a visible host window for each test. The answerer must exist before
// AddChannelDialog::run is called, because its callback works on the dialog while run is still
// going.
struct DialogFixture
{
    DialogFixture()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "host", wxPoint(20, 20), wxSize(400, 300));
        frame->Show();
    }
    ~DialogFixture()
    {
        // Destroy only schedules the deletion of a frame. Pumping events lets it happen while doc,
        // a member destroyed after this body, is still alive.
        frame->Destroy();
        qor::testing::pumpFor(20);
    }
    AlarmDocument doc;
    wxFrame* frame = nullptr;
};

// OK and Cancel share the dialog's width below the editor.
TEST(AddChannelDialog, OkAndCancelAreOfOneWidth)
{
    DialogFixture f;
    wxSize ok, cancel;
    int width = 0;
    // The sizes are copied out here because the dialog exists only during the run; the checks
    // follow once it has closed.
    DialogAnswerer answer("add_channel_dialog_buttons", [&](wxDialog* d) {
        ok = d->FindWindow(wxID_OK)->GetSize();
        cancel = d->FindWindow(wxID_CANCEL)->GetSize();
        width = d->GetClientSize().x;
        clickButton(d, wxID_CANCEL);
    });
    AddChannelDialog::run(f.frame, f.doc.shared(), 8);
    ASSERT_EQ(answer.count(), 1);
    // The tolerance is a tenth of Cancel's width: with Cancel at 150, OK may be from 135 to 165.
    EXPECT_NEAR(ok.x, cancel.x, cancel.x / 10); // OK keeps the gap between them
    // Equal widths alone would also pass for two small buttons in a corner, so together they must
    // fill more than half of the dialog.
    EXPECT_GT(ok.x + cancel.x, width / 2);
}

// What the dialog shows for a new channel of each kind: the editor's page for it above OK and Cancel.
TEST(AddChannelDialog, LayoutTable)
{
    const struct
    {
        int kind;
        const char* table;
    } cases[] = {
        { AddChannelDialog::alarmKind, QOR_TEST_DATA "/layouts/add_channel_dialog_alarm.txt" },
        { AddChannelDialog::warningTextKind, QOR_TEST_DATA "/layouts/add_channel_dialog_warning_text.txt" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        alarmtest::forgetGridLayouts();
        DialogFixture f;
        DialogAnswerer answer("add_channel_dialog_layout", [&](wxDialog* d) {
            // A mismatch is recorded without leaving the callback, so Cancel is still clicked and
            // the dialog closes.
            EXPECT_TRUE(qor::testing::matchesLayoutTable(*d, c.table));
            clickButton(d, wxID_CANCEL);
        });
        AddChannelDialog::run(f.frame, f.doc.shared(), c.kind);
        // The table is compared only inside the callback; without this count a dialog that never
        // opened would pass.
        EXPECT_EQ(answer.count(), 1);
    }
}

TEST(AddChannelDialog, CancelTakesTheChannelBack)
{
    DialogFixture f;
    const int before = f.doc.steps();
    // The command count is compared as well as the step count, so a cancelled creation must leave
    // neither a step nor a leftover command.
    const int commands = f.doc.history().commandCount();
    DialogAnswerer answer("add_channel_dialog", [](wxDialog* d) { clickButton(d, wxID_CANCEL); });
    vork::GuardedPtr<Channel> added = AddChannelDialog::run(f.frame, f.doc.shared(), 8);
    EXPECT_EQ(answer.count(), 1);
    EXPECT_EQ(answer.titles(), (std::vector<std::string> { "Add Channel" }));
    EXPECT_FALSE(added.get());
    EXPECT_FALSE(channelItemNamed(f.doc.setup(), "Alarm 1"));
    EXPECT_EQ(f.doc.steps(), before);
    EXPECT_EQ(f.doc.history().commandCount(), commands);
    // The creation must not wait as a redo either, or the user could bring back a channel they had
    // cancelled.
    EXPECT_FALSE(f.doc.history().canRedo());
}

TEST(AddChannelDialog, OkLeavesOneStepNamedAfterTheChannel)
{
    DialogFixture f;
    const int before = f.doc.steps();
    DialogAnswerer answer("add_channel_dialog_ok", [](wxDialog* d) { clickButton(d, wxID_OK); });
    vork::GuardedPtr<Channel> added = AddChannelDialog::run(f.frame, f.doc.shared(), 8);
    ASSERT_TRUE(added.get());
    EXPECT_EQ(vork::toUtf8(added->getName()), "Alarm 1");
    EXPECT_TRUE(added->getFlags() & ChannelAlarm);
    // The creation and whatever was done in the dialog count as one step after OK, and that step
    // carries the name of the new channel.
    EXPECT_EQ(f.doc.steps(), before + 1);
    EXPECT_EQ(f.doc.lastStep(), "Add Channel Alarm 1");
}

// Kind 9 makes a warning text channel, edited on the message page.
TEST(AddChannelDialog, AWarningTextChannelGetsTheMessagePage)
{
    DialogFixture f;
    const int before = f.doc.steps();
    bool messagePage = false;
    DialogAnswerer answer("add_channel_dialog_warning", [&](wxDialog* d) {
        // With a dialog of another type the flag stays false and OK is still clicked, so the test
        // fails at the check below and the dialog does not stay open.
        auto* dialog = dynamic_cast<AddChannelDialog*>(d);
        AlarmEditor* editor = dialog ? dialog->editor() : nullptr;
        // The page is cast to the base type so that both sides compare as pointers to the same
        // class.
        messagePage = editor && editor->currentPage() == static_cast<AlarmEditorPage*>(editor->warningPage());
        clickButton(d, wxID_OK);
    });
    vork::GuardedPtr<Channel> added = AddChannelDialog::run(f.frame, f.doc.shared(), 9);
    ASSERT_TRUE(added.get());
    EXPECT_TRUE(messagePage);
    EXPECT_EQ(vork::toUtf8(added->getName()), "Warning Text 1");
    EXPECT_TRUE(added->getFlags() & ChannelText);
    EXPECT_EQ(f.doc.steps(), before + 1);
    EXPECT_EQ(f.doc.lastStep(), "Add Channel Warning Text 1");
}

// Steps are counted one by one while the dialog is open. The creation is the first, and the
// dialog's undo must not go past it.
TEST(AddChannelDialog, ItsUndoStopsAtTheCreation)
{
    DialogFixture f;
    const int before = f.doc.steps();
    DialogAnswerer answer("add_channel_dialog_undo", [&](wxDialog* d) {
        auto* dialog = dynamic_cast<AddChannelDialog*>(d);
        ASSERT_TRUE(dialog);
        AlarmEditorPageAlarm* page = dialog->editor()->alarmPage();
        page->onAddCondition();
        page->onAddCondition();
        page->onPreDelayChanged(2.0);
        // One creation, two conditions and one delay make four steps.
        EXPECT_EQ(f.doc.steps(), before + 4);
        // Four undos meet only three edits. The fourth would reach the creation and has to do
        // nothing, which leaves one step and a living channel.
        for (int i = 0; i < 4; ++i)
            dialog->undo();
        EXPECT_EQ(f.doc.steps(), before + 1);
        EXPECT_TRUE(dialog->channel().get());
        // Only the first added condition comes back, giving two steps.
        dialog->redo();
        EXPECT_EQ(f.doc.steps(), before + 2);
        clickButton(d, wxID_OK);
    });
    vork::GuardedPtr<Channel> added = AddChannelDialog::run(f.frame, f.doc.shared(), 8);
    ASSERT_TRUE(added.get());
    // One added condition is in force and the sensor has two groups, so the channel already had
    // one when it was created. With both additions kept there would be three.
    EXPECT_EQ(added->getSensor()->childCount(TID_GROUP), 2);
}

// Ctrl+Z and Ctrl+Y in the dialog are its own Undo and Redo.
TEST(AddChannelDialog, CtrlZAndCtrlYAreItsUndoAndRedo)
{
    DialogFixture f;
    const int before = f.doc.steps();
    DialogAnswerer answer("add_channel_dialog_keys", [&](wxDialog* d) {
        auto* dialog = dynamic_cast<AddChannelDialog*>(d);
        ASSERT_TRUE(dialog);
        // Asks the dialog's accelerator table which command a key with Ctrl gives, so no real key
        // press or keyboard focus is needed.
        const auto commandOf = [&](int key) {
            wxKeyEvent press(wxEVT_KEY_DOWN);
            press.m_keyCode = key;
            press.m_controlDown = true;
            return d->GetAcceleratorTable()->GetCommand(press);
        };
        // Sends the command found in the table to the dialog as a menu event. A missing key
        // binding and a missing handler would therefore both show up.
        const auto press = [&](int key) {
            wxCommandEvent menu(wxEVT_MENU, commandOf(key));
            d->GetEventHandler()->ProcessEvent(menu);
        };
        EXPECT_EQ(commandOf('Z'), wxID_UNDO);
        EXPECT_EQ(commandOf('Y'), wxID_REDO);
        dialog->editor()->alarmPage()->onAddCondition();
        EXPECT_EQ(f.doc.steps(), before + 2);
        press('Z');
        EXPECT_EQ(f.doc.steps(), before + 1);
        press('Y');
        EXPECT_EQ(f.doc.steps(), before + 2);
        clickButton(d, wxID_OK);
    });
    vork::GuardedPtr<Channel> added = AddChannelDialog::run(f.frame, f.doc.shared(), 8);
    ASSERT_TRUE(added.get());
    EXPECT_EQ(answer.count(), 1);
    // The group the channel starts with and the one that was undone and then redone.
    EXPECT_EQ(added->getSensor()->childCount(TID_GROUP), 2);
}

// Over a setup without an undo handler the dialog's Undo and Redo, by call or by key, do nothing.
TEST(AddChannelDialog, UndoAndRedoWithoutAnUndoHandlerDoNothing)
{
    const struct
    {
        const char* name;
        bool byKey;
        bool redo;
    } cases[] = {
        { "undo", false, false },
        { "redo", false, true },
        { "Ctrl+Z", true, false },
        { "Ctrl+Y", true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DialogFixture f;
        // Taken away before the dialog opens, so creating the channel and adding the condition
        // also run without undo.
        f.doc.setup().setUndoHandler(nullptr);
        DialogAnswerer answer("add_channel_dialog_no_undo", [&](wxDialog* d) {
            auto* dialog = dynamic_cast<AddChannelDialog*>(d);
            ASSERT_TRUE(dialog);
            dialog->editor()->alarmPage()->onAddCondition();
            if (c.byKey) {
                // The command is sent directly, without the accelerator table; which key gives
                // which command is tested above.
                wxCommandEvent menu(wxEVT_MENU, c.redo ? wxID_REDO : wxID_UNDO);
                d->GetEventHandler()->ProcessEvent(menu);
            } else if (c.redo) {
                dialog->redo();
            } else {
                dialog->undo();
            }
            // An undo that did something here could take the channel itself away, so the channel
            // is checked before OK.
            EXPECT_TRUE(dialog->channel().get());
            clickButton(d, wxID_OK);
        });
        vork::GuardedPtr<Channel> added = AddChannelDialog::run(f.frame, f.doc.shared(), 8);
        EXPECT_EQ(answer.count(), 1);
        ASSERT_TRUE(added.get());
        EXPECT_EQ(added->getSensor()->childCount(TID_GROUP), 2) << "the added condition stays";
    }
}

// The creation, the added condition and the retrigger time are three steps inside the dialog and a
// single one after OK, so one undo must take back all of them.
TEST(AddChannelDialog, OneUndoAfterOkRemovesTheChannelAndItsEdits)
{
    DialogFixture f;
    const int before = f.doc.steps();
    DialogAnswerer answer("add_channel_dialog_edits", [](wxDialog* d) {
        auto* dialog = dynamic_cast<AddChannelDialog*>(d);
        dialog->editor()->alarmPage()->onAddCondition();
        dialog->editor()->alarmPage()->onRetriggerChanged(1.5);
        clickButton(d, wxID_OK);
    });
    vork::GuardedPtr<Channel> added = AddChannelDialog::run(f.frame, f.doc.shared(), 8);
    ASSERT_TRUE(added.get());
    EXPECT_EQ(f.doc.steps(), before + 1);
    f.doc.history().undo();
    EXPECT_FALSE(channelItemNamed(f.doc.setup(), "Alarm 1"));
    EXPECT_EQ(f.doc.steps(), before);
}

// When the channel is gone from the setup before OK (its creation undone behind the dialog), OK
// gives no channel and folds no step.
TEST(AddChannelDialog, OkAfterTheChannelIsGoneGivesNone)
{
    DialogFixture f;
    const int before = f.doc.steps();
    DialogAnswerer answer("add_channel_dialog_gone", [&](wxDialog* d) {
        auto* dialog = dynamic_cast<AddChannelDialog*>(d);
        ASSERT_TRUE(dialog);
        // Goes straight to the document's history, since the dialog's own undo stops before the
        // creation.
        f.doc.history().undo();
        EXPECT_FALSE(dialog->channel().get());
        clickButton(d, wxID_OK);
    });
    vork::GuardedPtr<Channel> added = AddChannelDialog::run(f.frame, f.doc.shared(), 8);
    EXPECT_EQ(answer.count(), 1);
    // OK was clicked, yet the result is null because it has no channel left to hand over.
    EXPECT_FALSE(added.get());
    EXPECT_FALSE(channelItemNamed(f.doc.setup(), "Alarm 1"));
    // The undo brought the count back to where it began, and OK must not add an empty step.
    EXPECT_EQ(f.doc.steps(), before);
}

TEST(AddChannelDialog, OtherKindsAreRefusedBeforeAnythingIsMade)
{
    DialogFixture f;
    const int before = f.doc.history().commandCount();
    // The accepted kinds are 8 and 9. These are 0, a smaller kind and the one just above the
    // range.
    for (int kind : { 4, 0, 10 }) {
        SCOPED_TRACE(kind);
        try {
            // No answerer is set up, because the exception has to come before any dialog is shown.
            AddChannelDialog::run(f.frame, f.doc.shared(), kind);
            FAIL() << "accepted";
        } catch (const vork::Exception& e) {
            EXPECT_STREQ(e.what(), "Channel type not supported");
        }
    }
    // The command count is unchanged after all three refusals, so none of them created a channel
    // and then took it back.
    EXPECT_EQ(f.doc.history().commandCount(), before);
}

TEST(AddChannelDialog, TheSelectionDialogOfAlarmsAddsThroughIt)
{
    DialogFixture f;
    installAddChannelRunner();
    // Declared after the fixture, so it is destroyed before the frame that is its parent.
    ChannelSelectionDialog selection(f.frame, vork::RefCountedGuardedPtr<ChannelFilterModel>(&f.doc.setup().channelFilterModel(0x1000)), 0);
    ASSERT_TRUE(selection.canAddChannels());
    // Answers the dialog that addChannel opens. The selection dialog itself is never run here,
    // only called.
    DialogAnswerer answer("add_channel_from_selection", [](wxDialog* d) { clickButton(d, wxID_OK); });
    selection.addChannel();
    // The channel made in the inner dialog must become the selection's choice without being picked
    // by hand.
    vork::GuardedPtr<Channel> chosen = selection.chosenChannel();
    ASSERT_TRUE(chosen.get());
    EXPECT_EQ(vork::toUtf8(chosen->getName()), "Alarm 1");
}

} // namespace
