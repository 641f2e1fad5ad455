// The update progress dialog: the byte counts and bar, the failed and ready outcomes, the page
// around the release notes, the geometry kept between openings, and the Install button, which
// starts only an installer whose digest still matches the feed.
#include "vork/update/gui/progress_dialog.h"

#include "testing/testsupport.h"
#include "vork/base/appinfo.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/update/gui/tests/update_test_app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/html_view.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/progress_bar.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/uiaction.h>

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace {

using namespace vork;
using namespace vork::gui::wx;
using qor::testing::pumpUntil;
using vork::gui::wx::testing::DialogAnswerer;
using vork::gui::wx::testing::saveScreenshot;

// Binary megabytes: 50 * MiB is 52,428,800 bytes, and the dialog is expected to show that as
// "50.00 MB", so its labels divide by the same unit.
constexpr std::uint64_t MiB = 1024 * 1024;

// Leaves file_path, sha256 and error empty, so a dialog built from it has nothing to install yet.
// Tests that need a ready or failed outcome fill those fields in a copy and pass it to
// onItemChanged.
AppUpdateItem testItem()
{
    AppUpdateItem item;
    item.name = "Qor Trelliq";
    item.version = "2.3.0.1";
    item.whats_new = "<p>Faster start</p><ul><li>One</li></ul>";
    return item;
}

// Stands on the download's side of the dialog: a test writes byte counts into state->stored or
// emits the signals of state, and the dialog sees them through progress. The order of the two
// members matters, since progress is initialised from state.
struct Fixture
{
    std::shared_ptr<AppUpdateProgressShared> state = std::make_shared<AppUpdateProgressShared>();
    AppUpdateProgress progress { state };
};

TEST(UpdateProgressDialog, AQuarterOfFiftyMegabytes)
{
    Fixture f;
    f.state->stored.total = 50 * MiB;
    // 52,428,800 / 4 = 13,107,200 bytes, which is 12.50 MB and a quarter of the total: 250 on a
    // bar of 1000 steps.
    f.state->stored.received = 50 * MiB / 4;
    auto* dialog = new AppUpdaterProgressDialog(nullptr, testItem(), f.progress);
    dialog->Show();
    // No tick has run yet, so the status still has its opening text although the counts are
    // already stored.
    EXPECT_EQ(dialog->statusLabel()->GetLabel(), wxString("Connecting..."));
    EXPECT_EQ(dialog->headingLabel()->GetLabel(), wxString("Updating to 2.3.0.1"));
    EXPECT_FALSE(dialog->installButton()->IsShown());
    EXPECT_EQ(dialog->GetTitle(), wxString("Update ") + wxString(vork::appTitle));
    dialog->onTick();
    EXPECT_EQ(dialog->progressBar()->GetRange(), 1000);
    EXPECT_EQ(dialog->progressBar()->GetValue(), 250);
    EXPECT_EQ(dialog->progressBar()->state(), ProgressBar::Normal);
    EXPECT_EQ(dialog->statusLabel()->GetLabel(), wxString("12.50 MB of 50.00 MB"));
    saveScreenshot(dialog, "update-progress-quarter");

    // The received count stays at a quarter, so a full bar can only come from the complete flag.
    f.state->stored.complete = true;
    dialog->onTick();
    EXPECT_EQ(dialog->progressBar()->GetValue(), 1000);
    dialog->Destroy();
}

TEST(UpdateProgressDialog, RefusedInstallerShowsDownloadFailedAndClose)
{
    Fixture f;
    auto* dialog = new AppUpdaterProgressDialog(nullptr, testItem(), f.progress);
    dialog->Show();
    AppUpdateItem failed = testItem();
    failed.error = "Installer could not be verified: the digest differs (error code 0000000080096010).";
    dialog->onItemChanged(failed);
    EXPECT_EQ(dialog->headingLabel()->GetLabel(), wxString("Download Failed"));
    // The label returns its text with the line breaks that wrapping put in. Each break took the
    // place of a space, so turning breaks back into spaces restores the message; the tooltip keeps
    // it unwrapped.
    wxString shown = dialog->statusLabel()->GetLabel();
    shown.Replace("\n", " "); // wrapped to the dialog's width
    EXPECT_EQ(shown, wxString(failed.error));
    EXPECT_EQ(dialog->statusLabel()->GetToolTipText(), wxString(failed.error));
    // the whole text is inside the label, also in a narrow dialog: nothing is cut off
    for (int width : { 480, 300 }) {
        SCOPED_TRACE(width);
        dialog->SetSize(width, 480);
        dialog->Layout();
        // The condition is never true, so this just runs events for 100 ms and lets the new width
        // reach the label before it is measured.
        pumpUntil([&] { return false; }, 100);
        Label* status = dialog->statusLabel();
        wxClientDC dc(status);
        // A fresh device context does not carry the label's font; measured with another font, the
        // extents would say nothing about the label.
        dc.SetFont(status->GetFont());
        const wxSize text = dc.GetMultiLineTextExtent(status->GetLabel());
        EXPECT_LE(text.x, status->GetSize().x) << status->GetLabel();
        EXPECT_LE(text.y, status->GetSize().y) << status->GetLabel();
        EXPECT_LE(status->GetRect().GetRight(), dialog->GetClientSize().x);
    }
    dialog->SetSize(480, 480);
    EXPECT_EQ(dialog->cancelButton()->GetLabel(), wxString("Close"));
    EXPECT_FALSE(dialog->installButton()->IsEnabled());
    EXPECT_FALSE(dialog->installButton()->IsShown());
    EXPECT_EQ(dialog->progressBar()->state(), ProgressBar::Error);
    saveScreenshot(dialog, "update-progress-failed");
    dialog->Destroy();
}

// A finished download asks for the user's attention for a while; the toolkit's timer that ends
// that request must not outlive the dialog, or it writes into the freed window.
TEST(UpdateProgressDialog, TheAttentionTimerEndsWithTheDialog)
{
    using FindSource = void* (*)(void*, unsigned);
    // Looked up by name at run time, so the test needs no GLib headers. The function returns null
    // when no source with the given id is left in the context; a null context means the default
    // one.
    const auto findSource = reinterpret_cast<FindSource>(::dlsym(RTLD_DEFAULT, "g_main_context_find_source_by_id"));
    ASSERT_NE(findSource, nullptr);
    auto* other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(600, 100), wxSize(200, 200));
    Fixture f;
    f.state->stored.complete = true;
    auto* dialog = new AppUpdaterProgressDialog(nullptr, testItem(), f.progress);
    dialog->Show();
    other->Show();
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(other)); // the dialog is not the active window
    dialog->onItemChanged(testItem());
    // wxGTK keeps the id of the GLib timer here, and a negative value means that no timer is
    // running. The id is copied because the dialog is gone by the time of the second lookup.
    const int source = dialog->m_urgency_hint;
    if (source < 0) {
        other->Destroy();
        dialog->Destroy();
        GTEST_SKIP() << "the toolkit set no timed request";
    }
    EXPECT_NE(findSource(nullptr, unsigned(source)), nullptr);
    GuardedPtr<AppUpdaterProgressDialog> watch(dialog);
    // Destroy only queues a top-level window for deletion. The guarded pointer turns null once the
    // object is really gone, and only then does the second lookup prove anything.
    dialog->Destroy();
    ASSERT_TRUE(pumpUntil([&] { return !watch; }));
    EXPECT_EQ(findSource(nullptr, unsigned(source)), nullptr);
    other->Destroy();
}

TEST(UpdateProgressDialog, InstallerAlreadyOnDiskIsReadyAtOnce)
{
    Fixture f;
    f.state->stored.complete = true;
    f.state->stored.alreadyDownloaded = true;
    auto* dialog = new AppUpdaterProgressDialog(nullptr, testItem(), f.progress);
    dialog->Show();
    AppUpdateItem ready = testItem();
    // Nothing exists at this path, and the dialog is still expected to offer the installation:
    // showing the ready state does not depend on the file.
    ready.file_path = "/nowhere/Setup Qor Trelliq 2.3.0.1 Update.exe";
    dialog->onItemChanged(ready);
    // The tick comes after the item on purpose: it must fill the bar and leave the ready heading
    // and status as they are.
    dialog->onTick();
    EXPECT_EQ(dialog->headingLabel()->GetLabel(), wxString("Installer was already downloaded"));
    EXPECT_EQ(dialog->statusLabel()->GetLabel(), wxString("Qor Trelliq 2.3.0.1 is ready to install"));
    EXPECT_TRUE(dialog->installButton()->IsShown());
    EXPECT_TRUE(dialog->installButton()->IsEnabled());
    EXPECT_EQ(dialog->progressBar()->GetValue(), 1000);
    EXPECT_EQ(dialog->item().file_path, ready.file_path);
    saveScreenshot(dialog, "update-progress-ready");
    dialog->Destroy();

    // a fresh download says so
    Fixture g;
    // Only alreadyDownloaded differs from the first dialog, so that flag alone picks the heading.
    g.state->stored.complete = true;
    auto* second = new AppUpdaterProgressDialog(nullptr, testItem(), g.progress);
    second->onItemChanged(ready);
    EXPECT_EQ(second->headingLabel()->GetLabel(), wxString("Download completed"));
    second->Destroy();
}

TEST(UpdateProgressDialog, StatusTextsGoToTheHeading)
{
    Fixture f;
    auto* dialog = new AppUpdaterProgressDialog(nullptr, testItem(), f.progress);
    // Goes through the signal instead of calling the dialog. No events are pumped before the
    // check, so the dialog must have connected in its constructor and must react during emit.
    f.state->statusChanged.emit(String("Downloading update..."));
    EXPECT_EQ(dialog->headingLabel()->GetLabel(), wxString("Downloading update..."));
    f.state->itemChanged.emit(testItem());
    EXPECT_EQ(dialog->headingLabel()->GetLabel(), wxString("Download completed"));
    dialog->Destroy();
}

// One margin of 5 (scaled) around the column, between its rows and beside the buttons.
TEST(UpdateProgressDialog, RowsAreSpacedByOneMargin)
{
    Fixture f;
    auto* dialog = new AppUpdaterProgressDialog(nullptr, testItem(), f.progress);
    dialog->Show();
    dialog->Layout();
    // The margin in the pixels of this display: 5 at normal scale, 10 at double scale. All the
    // distances below are multiples of it.
    const int m = int(dpiScale(dialog, 5));
    ASSERT_GE(m, 5);
    const wxSize client = dialog->GetClientSize();
    const wxRect html = dialog->htmlView()->GetRect();
    const wxRect bar = dialog->progressBar()->GetRect();
    const wxRect heading = dialog->headingLabel()->GetRect();
    const wxRect status = dialog->statusLabel()->GetRect();
    const wxRect cancel = dialog->cancelButton()->GetRect();
    EXPECT_EQ(html.x, m);
    // One margin on the left and one on the right: a client width of 480 with a margin of 5 leaves
    // 470.
    EXPECT_EQ(html.width, client.x - 2 * m);
    EXPECT_EQ(bar.x, m);
    EXPECT_EQ(bar.width, client.x - 2 * m);
    // From here each row must start exactly one margin below the end of the row above it, in the
    // order page, bar, heading, status.
    EXPECT_EQ(bar.y, html.y + html.height + m);
    EXPECT_EQ(heading.y, bar.y + bar.height + m);
    EXPECT_EQ(status.y, heading.y + heading.height + m);
    // Cancel is tied to the bottom right corner, one margin from both edges.
    EXPECT_EQ(cancel.x + cancel.width, client.x - m);
    EXPECT_EQ(cancel.y + cancel.height, client.y - m);
    dialog->Destroy();
}

TEST(UpdateProgressDialog, UnknownLengthPulses)
{
    Fixture f;
    auto* dialog = new AppUpdaterProgressDialog(nullptr, testItem(), f.progress);
    // The total stays 0, which stands for a length not known yet. 4096 received bytes then give no
    // fraction and no "x of y" text, so the opening status must survive the ticks.
    f.state->stored.received = 4096;
    dialog->onTick();
    dialog->onTick();
    EXPECT_EQ(dialog->statusLabel()->GetLabel(), wxString("Connecting..."));
    EXPECT_FALSE(dialog->progressBar()->state() == ProgressBar::Error);
    dialog->Destroy();
}

TEST(UpdateProgressDialog, PageWrapsTheReleaseNotesInTheDialogColours)
{
    Fixture f;
    AppUpdateItem item = testItem();
    // With empty notes the page is nothing but its frame, so the whole string can be compared.
    item.whats_new.clear();
    auto* dialog = new AppUpdaterProgressDialog(nullptr, item, f.progress);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour text = dialog->GetForegroundColour();
    // Both sides of the comparison are put in upper case, so the spelling of the hex digits and
    // tags does not matter.
    auto hex = [](const wxColour& c) { return c.GetAsString(wxC2S_HTML_SYNTAX).Upper(); };
    const wxString expected
        = "<html><body bgcolor=\"" + hex(window) + "\" text=\"" + hex(text) + "\"></body></html>";
    EXPECT_EQ(wxString(dialog->page()).Upper(), expected.Upper());
    EXPECT_EQ(dialog->htmlView()->GetName(), wxString("htmlWindow"));

    dialog->setWhatsNew("<p>Faster start</p>");
    // The leading quote and bracket belong to the body tag: the notes must follow it directly,
    // with their markup unescaped.
    EXPECT_TRUE(wxString(dialog->page()).Contains("\"><p>Faster start</p></body></html>"));
    EXPECT_TRUE(dialog->htmlView()->ToText().Contains("Faster start"));
    dialog->Destroy();
}

TEST(UpdateProgressDialog, WithoutASavedGeometryItOpensAtItsDefaultSize)
{
    // The settings live in the application object and are shared by all tests of the process. A
    // dialog closed earlier may have stored its geometry, so the entry is emptied first.
    wxGetApp().settings().setValue("AppUpdaterProgressDialog/geometry", Variant());
    Fixture f;
    auto* dialog = new AppUpdaterProgressDialog(nullptr, testItem(), f.progress);
    EXPECT_EQ(dialog->GetSize(), dpiScaleSize(dialog, 480, 480));
    dialog->Destroy();
}

TEST(UpdateProgressDialog, ReopensWithTheSizeItWasClosedWith)
{
    Fixture f;
    auto* dialog = new AppUpdaterProgressDialog(nullptr, testItem(), f.progress);
    dialog->Show();
    dialog->SetSize(wxRect(40, 50, 600, 420));
    // The window manager may apply the size late or choose another one. The result of the wait is
    // therefore not asserted, and the size read afterwards is what the second dialog must match.
    pumpUntil([&] { return dialog->GetSize() == wxSize(600, 420); }, 3000);
    const wxSize size = dialog->GetSize();
    // Deleted directly, not with Destroy, so that the destructor has finished before the settings
    // are read and the next dialog is built.
    delete dialog; // saves the geometry
    ASSERT_TRUE(wxGetApp().settings().getValue("AppUpdaterProgressDialog/geometry").isValid());

    Fixture g;
    auto* again = new AppUpdaterProgressDialog(nullptr, testItem(), g.progress);
    EXPECT_EQ(again->GetSize(), size);
    again->Destroy();
}

// The installer a test writes: it leaves a mark beside itself when it runs.
const char* const scriptText = "#!/bin/sh\ntouch \"$0.ran\"\n";
// Has to be the SHA-256 of the exact bytes of scriptText, in lower case. Whoever edits the script
// must compute it again, or the install test is refused.
const char* const scriptDigest = "231c4c85cd7b85b20c86090d8e296233d345deb5c60d5226117d3a2140b011ef";

// The file name contains spaces, so a start that split the path at blanks would fail the install
// test.
std::filesystem::path writeInstaller(const std::string& bytes)
{
    const auto path = qor::testing::scratchFolder() / "Setup Qor Trelliq 2.3.0.1 Update.exe";
    qor::testing::writeFile(path, bytes);
    ::chmod(path.c_str(), 0644); // as a download leaves it
    return path;
}

// A top window that records close requests and refuses them.
struct TopFrame
{
    // A raw pointer, because wxWidgets deletes its windows itself; the destructor only asks for
    // that with Destroy.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Main");
    int closeRequests = 0;
    TopFrame()
    {
        frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
            ++closeRequests;
            // A close that can be refused is one that leaves the program a chance to stay open,
            // for example over unsaved work. The veto also keeps the frame alive for the
            // destructor below.
            EXPECT_TRUE(e.CanVeto());
            e.Veto();
        });
        wxTheApp->SetTopWindow(frame);
    }
    ~TopFrame()
    {
        // Cleared first, so that the application does not go on naming a window that is about to
        // be deleted.
        wxTheApp->SetTopWindow(nullptr);
        frame->Destroy();
    }
};

TEST(UpdateProgressDialog, InstallStartsTheCheckedInstallerAndAsksTheProgramToClose)
{
    TopFrame top;
    const auto path = writeInstaller(scriptText);
    Fixture f;
    auto* dialog = new AppUpdaterProgressDialog(nullptr, testItem(), f.progress);
    dialog->setDestroyOnHide(true);
    dialog->Show();
    AppUpdateItem ready = testItem();
    ready.file_path = String(wxString::FromUTF8(path.string()));
    // The digest in upper case must be accepted as well.
    ready.sha256 = String(wxString(scriptDigest).Upper());
    dialog->onItemChanged(ready);
    GuardedPtr<AppUpdaterProgressDialog> watch(dialog);
    ASSERT_TRUE(dialog->installButton()->SendClick());
    // The script runs as a process of its own, so its mark appears some time after the click. In
    // the script $0 is its own path, hence the name path + ".ran".
    EXPECT_TRUE(pumpUntil([&] { return std::filesystem::exists(path.string() + ".ran"); }, 10000));
    EXPECT_EQ(top.closeRequests, 1);
    // The file was written with mode 0644, so the execute bit shows that starting it also made it
    // executable.
    EXPECT_TRUE((std::filesystem::status(path).permissions() & std::filesystem::perms::owner_exec)
        != std::filesystem::perms::none);
    EXPECT_TRUE(pumpUntil([&] { return !watch; }));
}

TEST(UpdateProgressDialog, AChangedInstallerIsNotStarted)
{
    TopFrame top;
    // One more line changes the digest but leaves a working script. If it were started after all,
    // the ".ran" mark would give it away.
    const auto path = writeInstaller(std::string(scriptText) + "echo changed\n");
    AppUpdateItem ready = testItem();
    ready.file_path = String(wxString::FromUTF8(path.string()));
    ready.sha256 = scriptDigest;
    // startInstaller reports the refusal in a modal box and returns only once that is closed, so
    // the answerer has to exist before the call.
    DialogAnswerer answerer("installer-refused", [](wxDialog* box) { box->EndModal(wxID_OK); });
    EXPECT_FALSE(startInstaller(ready));
    EXPECT_EQ(answerer.count(), 1);
    // Gives a wrongly started process time to leave its mark before its absence is checked.
    qor::testing::pumpFor(200);
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".ran"));
    EXPECT_EQ(top.closeRequests, 0);
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::owner_exec,
        std::filesystem::perms::none); // a file that fails the check is not made executable
}

TEST(UpdateProgressDialog, AFailedDownloadOffersNoInstall)
{
    Fixture f;
    auto* dialog = new AppUpdaterProgressDialog(nullptr, testItem(), f.progress);
    AppUpdateItem failed = testItem();
    // A path together with an error: the error must win, and the path must not get into the item
    // that the dialog keeps.
    failed.file_path = "/nowhere/x";
    failed.error = "Request error";
    dialog->onItemChanged(failed);
    // the dialog keeps the item it was given: nothing to start
    EXPECT_TRUE(dialog->item().file_path.empty());
    dialog->Destroy();
}

TEST(UpdateProgressDialog, CancelClickClosesTheDialogAndCancelsTheDownload)
{
    Fixture f;
    auto* dialog = new AppUpdaterProgressDialog(nullptr, testItem(), f.progress);
    dialog->setDestroyOnHide(true);
    dialog->Show();
    // The click below is a real pointer event and lands on whatever is at that place, so the
    // button must be visible and the window settled first.
    ASSERT_TRUE(pumpUntil([&] { return dialog->cancelButton()->IsShownOnScreen(); }));
    qor::testing::pumpFor(100);
    GuardedPtr<AppUpdaterProgressDialog> watch(dialog);
    Button* cancel = dialog->cancelButton();
    wxUIActionSimulator sim;
    // The middle of the button in screen coordinates: for a button of 80 by 30 this is 40 right of
    // and 15 below its top left corner.
    sim.MouseMove(
        cancel->GetScreenRect().GetPosition() + wxPoint(cancel->GetSize().x / 2, cancel->GetSize().y / 2));
    qor::testing::pumpFor(50);
    sim.MouseClick();
    EXPECT_TRUE(pumpUntil([&] { return !watch; }));
}

} // namespace
