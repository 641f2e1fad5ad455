// The main window's answers to the display tasks: the firmware, memory and log erase prompts, what
// each shows and what each answer lets the task do.
#include "trelliq/app/default_user_task_delegate.h"

#include "testing/testsupport.h"
#include "trelliq/app/tests/shell_test_util.h"
#include "trelliq/common/user_task.h"
#include "trelliq/settings/user_settings.h"
#include "vork/gui/task_dialog.h"
#include "vork/gui/tests/dialog_answerer.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>

#include <algorithm>
#include <string>

namespace {

using vork::gui::wx::testing::DialogAnswerer;

// Holds the parent window for the tasks and the delegate under test. The prompts are modal, so a
// test can't act after calling one: a DialogAnswerer, set up beforehand, reads and ends the dialog
// while the prompt call is still running.
struct TaskPrompts : ::testing::Test
{
    void SetUp() override { frame = new wxFrame(nullptr, wxID_ANY, "tasks"); }
    void TearDown() override
    {
        // Destroy() puts off deleting a top-level window until events are handled, so the loop
        // runs briefly to let the frame go before the next test.
        frame->Destroy();
        qor::testing::pumpFor(10);
    }
    // Runs the prompt answering with the id; the dialog's texts on one line.
    template <typename Prompt> std::string answered(int id, Prompt prompt, int* result)
    {
        std::string text;
        // The callback runs inside prompt(), so the texts are gathered while the dialog still
        // exists; EndModal then makes the prompt return as if the button with that id had been
        // pressed.
        DialogAnswerer answerer("task-prompt", [&](wxDialog* dialog) {
            text = shelltest::dialogText(dialog);
            // A line break, as wrapped labels have, would split a phrase the tests search for;
            // spaces in their place keep it whole.
            std::replace(text.begin(), text.end(), '\n', ' ');
            dialog->EndModal(id);
        });
        *result = prompt();
        // One prompt call must show exactly one dialog; the texts and the result would not belong
        // together otherwise.
        EXPECT_EQ(answerer.count(), 1);
        return text;
    }
    bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    wxFrame* frame = nullptr;
    DefaultUserTaskDelegate delegate;
};

// The first eight characters are the name, padded with spaces that are cut off, and the rest is
// the version. "QOR300  1.23" gives QOR300 and 1.23, "ABCDEFGH10-5" gives ABCDEFGH and 10-5 with
// no space between. A version that is missing, half there or followed by more text is left out,
// but the update is still offered.
TEST_F(TaskPrompts, TheFirmwareOfferNamesTheFirmwareAndAReadableCurrentVersion)
{
    struct Case
    {
        const char* firmware;
        const char* name;
        const char* current; // "" when the version does not read as number, separator, number
    };
    const Case cases[] = {
        { "QOR300  1.23", "QOR300", "1.23" },
        { "ABCDEFGH10-5", "ABCDEFGH", "10-5" },
        { "ABCDEFGH9.0", "ABCDEFGH", "9.0" },
        { "QOR300  ", "QOR300", "" },
        { "QOR3", "QOR3", "" },
        { "QOR300  12", "QOR300", "" },
        { "QOR300  1.", "QOR300", "" },
        { "QOR300  .5", "QOR300", "" },
        { "QOR300  1.2x", "QOR300", "" },
        { "QOR300  1..2", "QOR300", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        UserTask task(frame, "Upload firmware", nullptr);
        int result = 0;
        const std::string text
            = answered(wxID_OK, [&] { return delegate.offerFirmwareUpdate(task, c.firmware, "2.10"); }, &result);
        EXPECT_EQ(result, UserTaskGoOn);
        EXPECT_TRUE(has(text, std::string("Update ") + c.name + " Firmware to 2.10")) << text;
        // Checks both ways: the line about the current version appears for a readable version and
        // is absent for the others.
        EXPECT_EQ(has(text, "From current version"), *c.current != 0) << text;
        if (*c.current)
            EXPECT_TRUE(has(text, std::string("From current version: ") + c.current)) << text;
    }
}

TEST_F(TaskPrompts, EachAnswerDecidesWhatTheTaskDoes)
{
    struct Case
    {
        const char* name;
        int answer;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing; the delegate and the task are therefore passed as arguments.
        int (*prompt)(DefaultUserTaskDelegate&, UserTask&);
        int result;
    };
    // The three prompts share one table. Only the offer has a third way out, wxID_IGNORE, which
    // goes on without the update; the required update and the size question either go on or stop.
    const auto offer = [](DefaultUserTaskDelegate& d, UserTask& t) { return d.offerFirmwareUpdate(t, "QOR300  1.0", "1.1"); };
    const auto confirm = [](DefaultUserTaskDelegate& d, UserTask& t) { return d.confirmFirmwareUpdate(t, "QOR300  1.0", "1.1"); };
    const auto size = [](DefaultUserTaskDelegate& d, UserTask& t) { return d.confirmSetupSize(t, 3 << 20, 1 << 20); };
    const Case cases[] = {
        { "offer, update", wxID_OK, offer, UserTaskGoOn },
        { "offer, continue without", wxID_IGNORE, offer, UserTaskGoOnWithoutUpdate },
        { "offer, cancel", wxID_CANCEL, offer, UserTaskStop },
        { "required update, go", wxID_OK, confirm, UserTaskGoOn },
        { "required update, cancel", wxID_CANCEL, confirm, UserTaskStop },
        { "too big, proceed", wxID_OK, size, UserTaskGoOn },
        { "too big, cancel", wxID_CANCEL, size, UserTaskStop },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserTask task(frame, "Upload setup", nullptr);
        int result = 0;
        answered(c.answer, [&] { return c.prompt(delegate, task); }, &result);
        EXPECT_EQ(result, c.result);
    }
}

TEST_F(TaskPrompts, TheTextsNameTheLegacyBootloaderAndTheMemoryNeeded)
{
    UserTask task(frame, "Upload setup", nullptr);
    int result = 0;
    // Eight characters of name and nothing after them: the version is empty, and that is what
    // brings up the legacy bootloader text. With 1.0 after the name the usual text comes instead.
    std::string text = answered(wxID_OK, [&] { return delegate.confirmFirmwareUpdate(task, "QOR300  ", "1.1"); }, &result);
    EXPECT_TRUE(has(text, "legacy bootloader")) << text;
    text = answered(wxID_OK, [&] { return delegate.confirmFirmwareUpdate(task, "QOR300  1.0", "1.1"); }, &result);
    EXPECT_FALSE(has(text, "legacy bootloader")) << text;
    EXPECT_TRUE(has(text, "A firmware update is required")) << text;
    // Each amount is shown in a binary unit that suits it, with two decimals: 3 << 20 is 3145728
    // bytes or 3.00 MiB, and 1536 / 1024 is 1.50 KiB.
    text = answered(wxID_OK, [&] { return delegate.confirmSetupSize(task, 3 << 20, 1536); }, &result);
    EXPECT_TRUE(has(text, "(3.00 MiB)")) << text;
    EXPECT_TRUE(has(text, "(1.50 KiB)")) << text;
}

TEST_F(TaskPrompts, TheLogEraseQuestionStopsAskingOnceTicked)
{
    UserSettings& settings = UserSettings::instance();
    // The settings are one object shared by the whole process, so the old value is kept and put
    // back at the end.
    const vork::Variant old = settings.getValue("ShowLogEraseMessages", true);
    settings.setValue("ShowLogEraseMessages", true);
    UserTask task(frame, "Erase log", nullptr);
    int result = 0;
    answered(wxID_CANCEL, [&] { return delegate.confirmLogErase(task); }, &result);
    EXPECT_EQ(result, UserTaskStop);
    // The default passed here is the opposite of the expected value, so a missing entry fails the
    // check too. The check after the tick does the same with true.
    EXPECT_TRUE(settings.getValue("ShowLogEraseMessages", false).toBool()) << "a cancel keeps asking";
    {
        // This answerer lives through both calls below, so its count shows whether the second one
        // opened a dialog.
        DialogAnswerer answerer("task-prompt", [&](wxDialog* dialog) {
            auto* box = dynamic_cast<vork::gui::wx::TaskDialog*>(dialog);
            ASSERT_NE(box, nullptr);
            ASSERT_NE(box->verificationBox(), nullptr);
            box->verificationBox()->SetValue(true);
            dialog->EndModal(wxID_OK);
        });
        EXPECT_EQ(delegate.confirmLogErase(task), UserTaskGoOn);
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_FALSE(settings.getValue("ShowLogEraseMessages", true).toBool());
        // With the setting off the delegate goes on at once; the unchanged count proves that no
        // dialog was answered.
        EXPECT_EQ(delegate.confirmLogErase(task), UserTaskGoOn);
        EXPECT_EQ(answerer.count(), 1) << "not asked again";
    }
    settings.setValue("ShowLogEraseMessages", old);
}

} // namespace

// The wait for a display ends by itself when the display comes, and stops the task only on Cancel
// without one: a display that arrives just after Cancel was pressed lets the task go on.
TEST_F(TaskPrompts, TheWaitForADisplayEndsWhenItComes)
{
    struct Case
    {
        const char* name;
        bool connects;
        bool cancels;
        int result;
    };
    const Case cases[] = {
        { "cancel", false, true, UserTaskStop },
        { "the display comes", true, false, UserTaskGoOn },
        { "the display comes just after Cancel", true, true, UserTaskGoOn },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A signal for each case, so no listener from an earlier case can answer.
        vork::Signal<> connected;
        UserTask task(frame, "Upload setup", nullptr);
        std::string text;
        // Both events happen within one callback, Cancel first. EndModal marks the dialog as
        // ended, but the prompt returns only after the callback is done, so in the last case the
        // display arrives in between and decides the result. In the second case the signal alone
        // has to end the dialog.
        DialogAnswerer answerer("display-wait", [&](wxDialog* dialog) {
            text = shelltest::dialogText(dialog);
            if (c.cancels)
                dialog->EndModal(wxID_CANCEL);
            if (c.connects)
                connected.emit();
        });
        EXPECT_EQ(delegate.awaitDisplayConnection(task, connected), c.result);
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_NE(text.find("Waiting for Display Connection..."), std::string::npos) << text;
        EXPECT_NE(text.find("A display must be connected to this PC before continuing."), std::string::npos) << text;
        // The prompt must have given up its connection by now, as a listener left behind would act
        // on a dialog that has been closed.
        connected.emit(); // after the prompt has gone: reaches nothing
    }
}
