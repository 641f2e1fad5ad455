// The password prompt of access lists: when no prompt is needed, the OK button and the typed text,
// a password of a group without the right, a remembered ticket opening a second file, and the shown
// or masked text.
#include "trelliq/logdata/gui/access_password_dialog.h"

#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/logdata/access_prompt.h"
#include "trelliq/logdata/stf_file.h"
#include "trelliq/logdata/tests/stf_test_items.h"
#include "vork/gui/icon_label.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/process/resource_index.h"
#include "vork/thread/app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <cstring>

namespace {

using namespace zdm;
using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using stf_test::child;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

/// The prompt's two icons from the program's embedded resources.
void registerIcons()
{
    // SetUp calls this before each test, but the static initialiser runs once per process, so the
    // icons are not added again.
    static const bool done = [] {
        for (const char* name : { "lock.png", "error.png" })
            for (int scale : { 100, 200 }) {
                vork::ResourceEntry entry;
                entry.type = "png";
                entry.name = name;
                entry.scale = scale;
                const vork::String resource(vork::gui::wx::iconResourceName(name, scale).c_str());
                // A resource that fails to load is skipped without failing the test.
                if (vork::loadRawResource(resource, entry.data, entry.size))
                    vork::gui::wx::theApp->resources().add(entry);
            }
        return true;
    }();
    (void)done;
}

// One group of a test's access list, as writeLogWithList stores it.
struct Group
{
    const char* name;
    std::string password; ///< empty: none
    // Names of the permissions to store as enabled; an empty list gives a group that grants
    // nothing.
    std::vector<const char*> rights;
};

/// A log whose access list has the groups; passwords get a fresh salt, so no ticket remembered by
/// another test matches them.
vork::String writeLogWithList(const std::filesystem::path& file, const std::vector<Group>& groups)
{
    return stf_test::writeLog(file, { { "A", 11, 10, std::vector<std::uint8_t>(200) } }, 2000, [&](StoreItem* log) {
        // The access list hangs under the log's parent, beside the log and not inside it.
        StoreItem* acl = child(CBX_getParent(log), TID_ACL);
        for (const Group& g : groups) {
            StoreItem* item = child(acl, TID_GROUP);
            CBX_setUtf8(item, VID_NAME, g.name);
            // A group without a password gets no password value at all, not the hash of an empty
            // text.
            if (!g.password.empty())
                CBX_setUtf8(item, VID_PASSWORD, hashPassword("0", newSalt(), g.password).c_str());
            for (const char* right : g.rights) {
                StoreItem* permission = child(item, TID_PERMISSION);
                CBX_setUtf8(permission, VID_NAME, right);
                // The enabled value is stored as a single byte, hence the length 1 in the call
                // below.
                const std::uint8_t on = 1;
                CBX_setValue(permission, VID_ENABLED, &on, 1);
            }
        }
    });
}

class AccessPasswordDialog : public ::testing::Test
{
protected:
    // The dialog's constructor looks up both icons, so they must be registered before a test
    // creates one.
    void SetUp() override { registerIcons(); }

    /// A protected log: "Everyone" without rights, "Viewer" ("view") may view, "Editor" ("edit") may
    /// only edit.
    std::unique_ptr<stf::File> openProtected(const char* name)
    {
        // On the heap, so the file keeps its address when returned; the dialog holds a plain
        // pointer to it, and the file must outlive the dialog.
        auto file = std::make_unique<stf::File>();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that has a result.
        EXPECT_TRUE(file->openInMemory(writeLogWithList(folder / name,
            { { "Everyone", "", {} }, { "Viewer", "view", { "view_log" } }, { "Editor", "edit", { "edit_setup" } } })));
        return file;
    }

    const std::filesystem::path folder = qor::testing::scratchFolder();
};

// Covers the four ways to hold a right without typing: no object, no list, a group open to
// everyone, and a ticket remembered earlier.
TEST_F(AccessPasswordDialog, NoPromptWhenTheRightIsHeld)
{
    stf::File open; // no access list
    ASSERT_TRUE(open.openInMemory(stf_test::writeLog(folder / "open.stf", { { "A", 11, 10, { 1, 2 } } })));
    stf::File everyone;
    ASSERT_TRUE(everyone.openInMemory(
        writeLogWithList(folder / "everyone.stf", { { "Everyone", "", { "view_log" } }, { "Viewer", "v", { "view_log" } } })));
    auto remembered = openProtected("remembered.stf");
    // This stands in for an earlier accepted prompt; the password "view" belongs to the group that
    // has "view_log".
    SetupAcl::rememberTicket(remembered->createTicket("view"));

    struct Case
    {
        const char* name;
        SetupAclInterface* access;
    };
    const Case cases[] = { { "no access control", nullptr }, { "no access list", &open },
        { "everyone holds it", &everyone }, { "remembered ticket", remembered.get() } };
    // Should a prompt appear after all, it is cancelled, so the test fails on its checks and does
    // not hang in ShowModal.
    DialogAnswerer answerer("access_unexpected", [](wxDialog* dialog) { dialog->EndModal(wxID_CANCEL); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(requestAccess(c.access, "view_log", vork::String()));
    }
    EXPECT_EQ(answerer.count(), 0);
}

TEST_F(AccessPasswordDialog, OkFollowsTheTextAndShowPasswordUnmasks)
{
    auto file = openProtected("typing.stf");
    // Shown without ShowModal, so the test keeps control and can type, click and look between
    // steps. Such a window lives on the heap and is released with Destroy.
    auto* dialog = new SetupAclPasswordDialog(nullptr, file.get(), "view_log", vork::String());
    dialog->Show();
    pumpFor(100);
    vork::gui::wx::testing::saveScreenshot(dialog, "access_password_dialog");
    EXPECT_EQ(dialog->GetTitle(), "Password Required");
    EXPECT_EQ(dialog->messageLabel()->label()->GetLabel(), "A password is required to access this file.");
    EXPECT_FALSE(dialog->errorLabel()->IsShown());
    EXPECT_FALSE(dialog->okButton()->IsEnabled());
    EXPECT_TRUE(dialog->passwordField()->HasFlag(wxTE_PASSWORD));

    // Simulated keys go to whichever window has the focus, so nothing may be typed before the
    // field has it.
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(dialog->passwordField()));
    wxUIActionSimulator sim;
    sim.Char('x');
    // Simulated input arrives through the event loop, so each step waits for its effect before
    // checking the rest.
    ASSERT_TRUE(pumpUntil([&] { return dialog->passwordField()->GetValue() == "x"; }));
    EXPECT_TRUE(dialog->okButton()->IsEnabled());
    // Deleting the only character checks the way back: OK must be disabled again, not just enabled
    // once.
    sim.Char(WXK_BACK);
    ASSERT_TRUE(pumpUntil([&] { return dialog->passwordField()->GetValue().empty(); }));
    EXPECT_FALSE(dialog->okButton()->IsEnabled());

    sim.Text("secret");
    ASSERT_TRUE(pumpUntil([&] { return dialog->passwordField()->GetValue() == "secret"; }));
    // Gives the field time to repaint before its picture is taken.
    pumpFor(50);
    const wxImage masked = vork::gui::wx::testing::grabScreen(dialog->passwordField()->GetScreenRect());
    // Aims 8 pixels in from the left edge at half the height, to hit the box and not the middle of
    // its text.
    const wxPoint box = dialog->showPasswordBox()->GetScreenRect().GetPosition()
        + wxPoint(8, dialog->showPasswordBox()->GetSize().y / 2);
    sim.MouseMove(box);
    pumpFor(50);
    sim.MouseClick();
    ASSERT_TRUE(pumpUntil([&] { return dialog->showPasswordBox()->GetValue(); }));
    pumpFor(100);
    EXPECT_FALSE(dialog->passwordField()->HasFlag(wxTE_PASSWORD));
    const wxImage plain = vork::gui::wx::testing::grabScreen(dialog->passwordField()->GetScreenRect());
    vork::gui::wx::testing::saveScreenshot(dialog, "access_password_dialog_shown");
    ASSERT_TRUE(masked.IsOk() && plain.IsOk());
    // wxImage holds three bytes per pixel, so a field of 100 by 20 pixels compares 6000 bytes. The
    // flag alone would not show that the text on screen changed.
    EXPECT_NE(0, std::memcmp(masked.GetData(), plain.GetData(), std::size_t(masked.GetWidth()) * masked.GetHeight() * 3));

    // The pointer has not moved since the first click, so this one clears the same box.
    sim.MouseClick();
    ASSERT_TRUE(pumpUntil([&] { return !dialog->showPasswordBox()->GetValue(); }));
    pumpFor(100);
    EXPECT_TRUE(dialog->passwordField()->HasFlag(wxTE_PASSWORD));
    const wxImage maskedAgain = vork::gui::wx::testing::grabScreen(dialog->passwordField()->GetScreenRect());
    // The focus has moved to the box, so compare with the plain text rather than the first picture.
    EXPECT_NE(0, std::memcmp(plain.GetData(), maskedAgain.GetData(), std::size_t(plain.GetWidth()) * plain.GetHeight() * 3));
    // Switching the mask off and on must not lose what was typed.
    EXPECT_EQ(dialog->passwordField()->GetValue(), "secret");
    dialog->Destroy();
    // Destroy only schedules the deletion; pumping lets it happen while the file the dialog points
    // to still exists.
    pumpFor(20);
}

// A correct password is not enough: the group it belongs to must hold the requested right. Both a
// password of the wrong group and one of no group are tried in the same dialog.
TEST_F(AccessPasswordDialog, PasswordOfAGroupWithoutTheRightIsRefused)
{
    auto file = openProtected("refused.stf");
    bool errorShown = false;
    bool stayedOpen = false;
    DialogAnswerer answerer("access_refused", [&](wxDialog* shown) {
        auto* dialog = static_cast<SetupAclPasswordDialog*>(shown);
        dialog->passwordField()->setValue("edit"); // right password, group without "view_log"
        clickButton(dialog, wxID_OK);
        // The state is noted here, while the dialog is still modal, and checked once requestAccess
        // has returned.
        errorShown = dialog->errorLabel()->IsShown();
        stayedOpen = dialog->IsModal();
        vork::gui::wx::testing::saveScreenshot(dialog, "access_password_dialog_invalid");
        dialog->passwordField()->setValue("wrong");
        clickButton(dialog, wxID_OK);
        // Without this the dialog would stay open after the two refusals and requestAccess would
        // not return.
        clickButton(dialog, wxID_CANCEL);
    });
    EXPECT_FALSE(requestAccess(file.get(), "view_log", "A password is required to open refused.stf"));
    // One dialog served both tries; a refusal does not open a second one.
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_TRUE(errorShown);
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(file->canAccess("view_log")); // nothing remembered
}

TEST_F(AccessPasswordDialog, TheErrorLineLeavesNoWideGapBeforeShowPassword)
{
    // The gap between the error and the box is at most the error's own width, so the dialog is
    // not widened by empty space.
    auto file = openProtected("gap.stf");
    auto* dialog = new SetupAclPasswordDialog(nullptr, file.get(), "view_log", vork::String());
    dialog->Show();
    dialog->passwordField()->setValue("wrong");
    clickButton(dialog, wxID_OK);
    ASSERT_TRUE(pumpUntil([&] { return dialog->errorLabel()->IsShown(); }));
    const wxRect error = dialog->errorLabel()->GetRect();
    const wxRect box = dialog->showPasswordBox()->GetRect();
    // A label squeezed below its best size would cut off its text, so a small gap must not be
    // bought that way.
    EXPECT_GE(error.width, dialog->errorLabel()->GetBestSize().x) << "the whole error text shows";
    // GetRight is the last pixel inside the rectangle, hence the 1. With a label at x 10 and 100
    // wide it is 109, so the box may start at 210 at the latest, a gap of 100 pixels.
    EXPECT_LE(box.x - error.GetRight(), error.width + 1);
    EXPECT_EQ(box.GetRight(), dialog->passwordField()->GetRect().GetRight()) << "ends under the field";
    dialog->Destroy();
    pumpFor(20);
}

TEST_F(AccessPasswordDialog, CancelAfterAPasswordWithoutTheRightGrantsNothing)
{
    // The last ticket made belongs to a group, but not one with the right: Cancel refuses.
    auto file = openProtected("cancelled.stf");
    // Cancel follows directly on the refused "edit", with no wrong password in between to replace
    // its ticket. This is the case for which requestAccess must look at the dialog's result too.
    DialogAnswerer answerer("access_cancelled", [](wxDialog* shown) {
        auto* dialog = static_cast<SetupAclPasswordDialog*>(shown);
        dialog->passwordField()->setValue("edit");
        clickButton(dialog, wxID_OK);
        clickButton(dialog, wxID_CANCEL);
    });
    EXPECT_FALSE(requestAccess(file.get(), "view_log", vork::String()));
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_FALSE(file->canAccess("view_log"));
}

TEST_F(AccessPasswordDialog, AcceptedPasswordOpensTheNextFileWithoutPrompt)
{
    auto first = openProtected("first.stf");
    // The same list in a second file: the same group and password hash.
    std::filesystem::copy_file(folder / "first.stf", folder / "second.stf");
    // A separate file object, so access can reach it only through the remembered ticket.
    stf::File second;
    ASSERT_TRUE(second.openInMemory(vork::fromNativePath(folder / "second.stf")));
    // Checked before the prompt, so the later success must come from the password accepted for the
    // first file.
    ASSERT_FALSE(second.canAccess("view_log"));

    DialogAnswerer answerer("access_accepted", [](wxDialog* shown) {
        auto* dialog = static_cast<SetupAclPasswordDialog*>(shown);
        dialog->passwordField()->setValue("view");
        clickButton(dialog, wxID_OK);
    });
    EXPECT_TRUE(requestAccess(first.get(), "view_log", vork::String()));
    EXPECT_EQ(answerer.count(), 1);
    EXPECT_TRUE(requestAccess(&second, "view_log", vork::String()));
    // Still 1: the second request was granted without showing a dialog.
    EXPECT_EQ(answerer.count(), 1);
}

// Runs the readers' request object directly, first with a prompt that throws and then with the
// real one.
TEST_F(AccessPasswordDialog, ReaderRequestAsksThroughTheInstalledPrompt)
{
    auto file = openProtected("request.stf");
    std::mutex mutex;
    std::condition_variable condition;
    SetupAclInterface* access = file.get();
    std::string message;
    setAccessPrompt([&](SetupAclInterface*, const std::string&, const vork::String& text) {
        message = vork::toUtf8(text);
        throw std::runtime_error("prompt failed");
        // Not reached, but it gives the lambda its bool result; with the throw alone the result
        // type would be void.
        return true;
    });
    AccessPromptRequest failing { vork::fromNativePath(folder / "request.stf"), access, "view_log", mutex, condition };
    failing.run();
    // A throwing prompt must still finish the request, and it counts as a refusal.
    EXPECT_TRUE(failing.done);
    EXPECT_FALSE(failing.answer);
    // The text names the file without its folder.
    EXPECT_EQ(message, "A password is required to open request.stf");

    // Also replaces the lambda above, which refers to this test's local message.
    installAccessPrompt();
    DialogAnswerer answerer("access_request", [](wxDialog* shown) {
        auto* dialog = static_cast<SetupAclPasswordDialog*>(shown);
        EXPECT_EQ(dialog->messageLabel()->label()->GetLabel(), "A password is required to open request.stf");
        dialog->passwordField()->setValue("view");
        clickButton(dialog, wxID_OK);
    });
    AccessPromptRequest request { vork::fromNativePath(folder / "request.stf"), access, "view_log", mutex, condition };
    request.run();
    EXPECT_TRUE(request.done);
    EXPECT_TRUE(request.answer);
    // The installed prompt is shared state that outlasts the test, so it is taken out again.
    setAccessPrompt(nullptr);
}

// every control's place, size and words as the prompt opens, and with the error line after a refusal
TEST_F(AccessPasswordDialog, LayoutTable)
{
    auto file = openProtected("layout.stf");
    DialogAnswerer answerer("access_layout", [](wxDialog* shown) {
        auto* dialog = static_cast<SetupAclPasswordDialog*>(shown);
        // Compared before anything is typed, since the refusal below brings in the error line,
        // which has a table of its own.
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/access_password_dialog.txt"));
        dialog->passwordField()->setValue("wrong");
        clickButton(dialog, wxID_OK);
        EXPECT_TRUE(
            qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/access_password_dialog_refused.txt"));
        clickButton(dialog, wxID_CANCEL);
    });
    // The message is fixed text without the scratch folder, so the words in the tables stay the
    // same from run to run.
    EXPECT_FALSE(requestAccess(file.get(), "view_log", "A password is required to open layout.stf"));
    EXPECT_EQ(answerer.count(), 1);
}

} // namespace
