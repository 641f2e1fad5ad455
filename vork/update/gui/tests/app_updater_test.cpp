// The application updater against a loopback feed server: the automatic-check setting, which
// outcome shows which toaster, the offer dialog's check box, a toaster replacing the one before,
// and the download started from a toaster's link.
#include "vork/update/gui/app_updater.h"

#include "testing/http_server.h"
#include "testing/testsupport.h"
#include "vork/base/appinfo.h"
#include "vork/gui/task_button.h"
#include "vork/gui/task_dialog.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/gui/tests/log_capture.h"
#include "vork/gui/toaster.h"
#include "vork/update/gui/progress_dialog.h"
#include "vork/update/gui/tests/update_test_app.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/frame.h>

#include <memory>

namespace {

using namespace vork;
using namespace vork::gui::wx;
using qor::testing::HttpRequest;
using qor::testing::HttpResponse;
using qor::testing::HttpServer;
using qor::testing::pumpUntil;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;
using vork::gui::wx::testing::LogCapture;
using vork::gui::wx::testing::saveScreenshot;

// SHA-256 of "abc" (FIPS 180-2, appendix B.1).
const char* const abcDigest = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

std::string feed(const std::string& version, const std::string& installer = "http://127.0.0.1:9/none")
{
    return "<?xml version=\"1.0\"?><update><name>Qor Trelliq</name><version>" + version
        + "</version><installer>" + installer + "</installer><sha256>" + abcDigest
        + "</sha256><whats_new><p>New</p></whats_new></update>";
}

HttpResponse text(std::string body)
{
    HttpResponse r;
    r.body = std::move(body);
    return r;
}

// The environment every updater test runs in: a main window as the toasters' owner, the running
// version 2.9.9.9 and checks switched on.
class AppUpdaterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vork::appVersion = "2.9.9.9";
        vork::appTitle = "Trelliq";
        frame = new wxFrame(nullptr, wxID_ANY, "Main", wxPoint(50, 50), wxSize(700, 500));
        frame->Show();
        wxTheApp->SetTopWindow(frame);
        wxGetApp().settings().setValue("updates/enabled", Variant(true));
    }
    void TearDown() override
    {
        updater.reset();
        wxTheApp->SetTopWindow(nullptr);
        frame->Destroy();
        qor::testing::pumpFor(50);
    }

    /// Waits for the current toaster to be shown by a check that has ended.
    SimpleToaster* waitForToaster()
    {
        pumpUntil([&] { return updater->currentToaster() && !updater->checker().isChecking(); }, 10000);
        return updater->currentToaster();
    }

    /// Every notice stands in the main window's bottom right corner, one pixel in from its last row
    /// and column.
    void expectInTheMainWindowsCorner(SimpleToaster* toaster)
    {
        const wxRect owner(frame->GetScreenPosition(), frame->GetSize());
        const wxSize size = toaster->frame()->GetSize();
        EXPECT_EQ(toaster->frame()->GetPosition(),
            wxPoint(owner.GetRight() - 1 - size.x, owner.GetBottom() - 1 - size.y));
    }

    wxFrame* frame = nullptr;
    std::unique_ptr<AppUpdater> updater = std::make_unique<AppUpdater>();
};

TEST_F(AppUpdaterTest, AutomaticCheckWhileDisabledMakesNoRequest)
{
    HttpServer server([](const HttpRequest&) { return text(feed("3.0.0.0")); });
    updater->setUpdatesEnabled(false);
    EXPECT_FALSE(updater->updatesEnabled());
    EXPECT_EQ(wxGetApp().settings().getValue("updates/enabled").toBool(), false);
    {
        LogCapture log;
        updater->checkAutomatic(String(server.url("/feed.xml").c_str()));
        EXPECT_EQ(log.matching("Check for updates is disabled"),
            std::vector<std::string> { "Info: Check for updates is disabled" });
        EXPECT_TRUE(log.matching("Checking for updates").empty());
    }
    EXPECT_FALSE(updater->checker().isChecking());
    qor::testing::pumpFor(200);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(updater->currentToaster(), nullptr);

    // an interactive check still asks; equal versions: up to date
    vork::appVersion = "3.0.0.0";
    updater->checkInteractive(String(server.url("/feed.xml").c_str()));
    SimpleToaster* toaster = waitForToaster();
    ASSERT_NE(toaster, nullptr);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(toaster->title(), String("No Updates Available"));
    EXPECT_EQ(toaster->message(), String("You are already up to date.\n\nTrelliq 3.0.0.0"));
    expectInTheMainWindowsCorner(toaster);
}

TEST_F(AppUpdaterTest, AutomaticCheckWhenEnabledAsks)
{
    HttpServer server([](const HttpRequest&) { return text(feed("2.9.9.9")); });
    LogCapture log;
    updater->checkAutomatic(String(server.url("/feed.xml").c_str()));
    EXPECT_EQ(log.matching("Checking for updates (auto): ").size(), 1u);
    EXPECT_TRUE(pumpUntil([&] { return !updater->checker().isChecking() && server.requests().size() == 1; }));
    qor::testing::pumpFor(100);
    EXPECT_EQ(updater->currentToaster(), nullptr); // equal versions, automatic: nothing shown
}

TEST_F(AppUpdaterTest, NewerFeedOnAnAutomaticCheckShowsUpdateAvailable)
{
    // 2.10 is newer than 2.9.9.9: the numbers compare as integers, missing ones are 0
    HttpServer server([](const HttpRequest&) { return text(feed("2.10")); });
    updater->checkAutomatic(String(server.url("/feed.xml").c_str()));
    SimpleToaster* toaster = waitForToaster();
    ASSERT_NE(toaster, nullptr);
    // the frame starts see-through and the timer raises its opacity step by step
    const int firstAlpha = toaster->alpha();
    EXPECT_EQ(toaster->title(), String("Update Available"));
    EXPECT_EQ(toaster->message(), String("Trelliq version 2.10 available to download."));
    ASSERT_NE(toaster->link(), nullptr);
    EXPECT_EQ(toaster->link()->GetLabel(), wxString("Download & Install Update..."));
    EXPECT_EQ(toaster->maxAlpha(), 239);
    EXPECT_TRUE(toaster->shown());
    EXPECT_EQ(toaster->frame()->GetParent(), frame);
    // a gradual fade-in over 800 ms up to the translucent full opacity
    EXPECT_TRUE(toaster->fadingIn());
    const struct
    {
        long t;
        int alpha;
    } fade[] = { { 0, 0 }, { 400, 119 }, { 799, 238 }, { 800, 239 }, { 5000, 239 } };
    for (const auto& f : fade) {
        SCOPED_TRACE(f.t);
        EXPECT_EQ(toaster->alphaAt(f.t), f.alpha);
    }
    pumpUntil([&] { return !toaster->animating(); });
    EXPECT_LT(firstAlpha, 239);
    EXPECT_EQ(toaster->alpha(), 239);
    saveScreenshot(toaster->frame(), "update-toaster-available");
    expectInTheMainWindowsCorner(toaster);
}

TEST_F(AppUpdaterTest, FailedInteractiveCheckShowsTheErrorAndAutomaticOneOnlyLogs)
{
    HttpServer server([](const HttpRequest&) {
        HttpResponse r;
        r.status = 404;
        r.reason = "Not Found";
        return r;
    });
    {
        LogCapture log;
        updater->checkAutomatic(String(server.url("/feed.xml").c_str()));
        EXPECT_TRUE(pumpUntil([&] { return !log.matching("Update check fail: ").empty(); }, 10000));
        EXPECT_EQ(updater->currentToaster(), nullptr);
    }
    updater->checkInteractive(String(server.url("/feed.xml").c_str()));
    SimpleToaster* toaster = waitForToaster();
    ASSERT_NE(toaster, nullptr);
    EXPECT_EQ(toaster->title(), String("Update Check Error"));
    expectInTheMainWindowsCorner(toaster);
    EXPECT_TRUE(
        wxString(toaster->message()).StartsWith("An error occurred whilst checking for updates:\n\n"));
    EXPECT_TRUE(wxString(toaster->message()).Contains("12153")
        || wxString(toaster->message()).Length()
            > wxString("An error occurred whilst checking for updates:\n\n").Length());
}

TEST_F(AppUpdaterTest, ASecondToasterReplacesTheFirst)
{
    vork::appVersion = "3.0.0.0";
    HttpServer server([](const HttpRequest&) { return text(feed("3.0.0.0")); });
    updater->checkInteractive(String(server.url("/feed.xml").c_str()));
    GuardedPtr<SimpleToaster> first = waitForToaster();
    ASSERT_TRUE(first);
    pumpUntil([&] { return !first->animating(); });

    updater->checkInteractive(String(server.url("/feed.xml").c_str()));
    pumpUntil([&] { return updater->currentToaster() != first.get() && updater->currentToaster(); }, 10000);
    GuardedPtr<SimpleToaster> second = updater->currentToaster();
    ASSERT_TRUE(second);
    EXPECT_NE(second.get(), first.get());
    // the first fades out and goes away; the second stays
    EXPECT_TRUE(pumpUntil([&] { return !first; }, 10000));
    EXPECT_TRUE(second);
    EXPECT_TRUE(second->shown());
    EXPECT_EQ(updater->currentToaster(), second.get());
}

TEST_F(AppUpdaterTest, OfferDialogStoresTheCheckBoxEvenOnCancel)
{
    HttpServer server([](const HttpRequest&) { return text(feed("2.10.0.0")); });
    std::vector<wxString> seen;
    DialogAnswerer answerer("update-offer", [&](wxDialog* d) {
        auto* task = dynamic_cast<TaskDialog*>(d);
        ASSERT_NE(task, nullptr);
        ASSERT_NE(task->verificationBox(), nullptr);
        EXPECT_TRUE(task->verificationBox()->GetValue());
        seen.push_back(task->verificationBox()->GetLabel());
        task->verificationBox()->SetValue(false);
        ASSERT_EQ(task->commandButtons().size(), 1u);
        // the running version's first three numbers under the offered one
        EXPECT_EQ(task->commandButtons()[0]->content().title, String("Update to version 2.10.0.0"));
        EXPECT_EQ(task->commandButtons()[0]->content().description, String("You are currently running version 2.9.9"));
        clickButton(d, wxID_CANCEL);
    });
    updater->checkInteractive(String(server.url("/feed.xml").c_str()));
    EXPECT_TRUE(pumpUntil([&] { return answerer.count() == 1 && !updater->checker().isChecking(); }, 10000));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], wxString("Check for updates automatically"));
    EXPECT_FALSE(updater->updatesEnabled());
    EXPECT_EQ(answerer.titles(), std::vector<std::string> { "Trelliq" });
    EXPECT_EQ(updater->currentToaster(), nullptr);
}

// Only the offer's update button downloads the installer into the progress dialog; Cancel fetches
// nothing and opens nothing.
TEST_F(AppUpdaterTest, OnlyTheOffersUpdateButtonStartsTheDownload)
{
    const struct
    {
        const char* name;
        int button;
        bool downloads;
    } cases[] = { { "cancel", wxID_CANCEL, false }, { "update", wxID_YES, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<HttpServer> server;
        server = std::make_unique<HttpServer>([&](const HttpRequest& request) {
            if (request.target == "/setup.exe")
                return text("abc");
            return text(feed("3.0.0.2", server->url("/setup.exe")));
        });
        bool clicked = false;
        DialogAnswerer answerer("update-offer-answer", [&](wxDialog* d) { clicked = clickButton(d, c.button); });
        updater->checkInteractive(String(server->url("/feed.xml").c_str()));
        ASSERT_TRUE(pumpUntil([&] { return answerer.count() == 1 && !updater->checker().isChecking(); }, 10000));
        EXPECT_TRUE(clicked);
        AppUpdaterProgressDialog* dialog = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<AppUpdaterProgressDialog*>(w))
                dialog = d;
        EXPECT_EQ(dialog != nullptr, c.downloads);
        if (dialog) {
            GuardedPtr<AppUpdaterProgressDialog> watch(dialog);
            EXPECT_TRUE(pumpUntil([&] { return watch && dialog->installButton()->IsShown(); }, 10000));
            dialog->Close();
            EXPECT_TRUE(pumpUntil([&] { return !watch; }));
        } else {
            qor::testing::pumpFor(200);
            for (const HttpRequest& request : server->requests())
                EXPECT_NE(request.target, "/setup.exe");
        }
        EXPECT_EQ(updater->currentToaster(), nullptr);
    }
}

TEST_F(AppUpdaterTest, LinkOfAToasterWhoseUpdaterIsGoneDoesNothing)
{
    HttpServer server([](const HttpRequest&) { return text(feed("3.0.0.0")); });
    updater->checkAutomatic(String(server.url("/feed.xml").c_str()));
    GuardedPtr<SimpleToaster> toaster = waitForToaster();
    ASSERT_TRUE(toaster);
    updater.reset();
    if (toaster)
        toaster->linkClicked.emit();
    qor::testing::pumpFor(100);
    for (wxWindow* w : wxTopLevelWindows)
        EXPECT_EQ(dynamic_cast<AppUpdaterProgressDialog*>(w), nullptr);
    EXPECT_TRUE(pumpUntil([&] { return !toaster; }, 10000)); // the updater's end closed it
}

TEST_F(AppUpdaterTest, LinkStartsTheDownloadAndOpensTheProgressDialog)
{
    std::unique_ptr<HttpServer> server;
    server = std::make_unique<HttpServer>([&](const HttpRequest& request) {
        if (request.target == "/setup.exe")
            return text("abc");
        return text(feed("3.0.0.0", server->url("/setup.exe")));
    });
    updater->checkAutomatic(String(server->url("/feed.xml").c_str()));
    SimpleToaster* toaster = waitForToaster();
    ASSERT_NE(toaster, nullptr);
    toaster->linkClicked.emit();
    AppUpdaterProgressDialog* dialog = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<AppUpdaterProgressDialog*>(w))
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    GuardedPtr<AppUpdaterProgressDialog> watch(dialog);
    EXPECT_TRUE(wxString(dialog->item().file_path).EndsWith("/Setup Qor Trelliq 3.0.0.0 Update.exe"));
    EXPECT_TRUE(pumpUntil([&] { return watch && dialog->installButton()->IsShown(); }, 10000));
    EXPECT_EQ(dialog->statusLabel()->GetLabel(), wxString("Qor Trelliq 3.0.0.0 is ready to install"));
    saveScreenshot(dialog, "update-progress-downloaded");

    // a second start of the same version while the dialog's download is known: the checker refuses
    // only while it runs, so this one finds the file on disk
    dialog->Close();
    EXPECT_TRUE(pumpUntil([&] { return !watch; }));
}

TEST_F(AppUpdaterTest, ClosingTheDialogCancelsTheTransferAndAllowsANewOne)
{
    std::unique_ptr<HttpServer> server;
    server = std::make_unique<HttpServer>([&](const HttpRequest&) {
        HttpResponse r = text("abc");
        r.holdAfter = 1; // the transfer stops after one byte until released
        return r;
    });
    AppUpdateItem item;
    item.name = "Qor Trelliq";
    item.version = "3.0.0.1";
    item.installer = String(server->url("/setup.exe").c_str());
    item.sha256 = abcDigest;
    updater->startDownload(item);
    AppUpdaterProgressDialog* dialog = nullptr;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<AppUpdaterProgressDialog*>(w))
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    GuardedPtr<AppUpdaterProgressDialog> watch(dialog);
    ASSERT_TRUE(pumpUntil([&] { return server->heldCount() == 1; }, 10000));
    EXPECT_TRUE(updater->checker().isDownloading(abcDigest));
    dialog->Close();
    EXPECT_TRUE(pumpUntil([&] { return !watch; }));
    EXPECT_TRUE(pumpUntil([&] { return !updater->checker().isDownloading(abcDigest); }, 10000));
    server->release();

    // the same version can be downloaded again
    EXPECT_NO_THROW(updater->startDownload(item));
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* d = dynamic_cast<AppUpdaterProgressDialog*>(w))
            d->Destroy();
    qor::testing::pumpFor(50);
}

} // namespace
