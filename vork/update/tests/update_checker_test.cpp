// The update checker against a loopback feed server: one item per check, failures as item errors,
// and installer downloads with reuse, digest checks, cancellation and the in-progress rule.
#include "vork/update/update_checker.h"

#include "testing/http_server.h"
#include "testing/testsupport.h"
#include "vork/base/exception.h"
#include "vork/winhttp/winhttp.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

using namespace vork;
using qor::testing::HttpRequest;
using qor::testing::HttpResponse;
using qor::testing::HttpServer;
using qor::testing::pumpUntil;

namespace {

// The release notes hold markup of their own, which the checker must hand over as text, tags
// included, and not as parsed elements.
const char* const feedText
    = "<?xml version=\"1.0\"?><update><name>Qor Trelliq</name><version>2.3.0.1</version>"
      "<installer>INSTALLER</installer>"
      "<sha256>ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad</sha256>"
      "<whats_new><p>New</p></whats_new></update>";
// SHA-256 of "abc" (FIPS 180-2, appendix B.1).
const wchar_t* const abcDigest = L"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Finds a port where nobody listens. The zeroed address asks for port 0, so the system picks a
// free one; getsockname reads which, and closing the socket makes later connections to it fail.
std::uint16_t closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return ntohs(a.sin_port);
}

// Used for feeds and for installer bytes alike; the content type is that of a feed in both cases.
HttpResponse body(std::string text)
{
    HttpResponse r;
    r.body = std::move(text);
    r.headers.push_back({ "Content-Type", "application/xml; charset=utf-8" });
    return r;
}

HttpResponse notFound()
{
    HttpResponse r;
    r.status = 404;
    r.reason = "Not Found";
    r.body = "missing";
    return r;
}

// The text an item carries when the request itself failed. The codes passed in are WinHTTP's, for
// example 12029 for a failed connection and 12017 for a cancelled operation.
String requestError(std::uint32_t code)
{
    return String(L"Request error: ") + winErrorText(code);
}

// Collects the result of each check. The handler captures this, so the object must stay where it
// is for as long as events are pumped.
struct Checks
{
    std::vector<AppUpdateInfo> infos;
    explicit Checks(AppUpdateChecker& checker)
    {
        checker.checkCompleted().connect(static_cast<const GuardedObject*>(nullptr),
            [this](const AppUpdateInfo& info) { infos.push_back(info); });
    }
};

// Records what a download posts.
struct DownloadLog
{
    std::vector<String> statuses;
    std::vector<AppUpdateItem> items;
    std::vector<AppUpdateItem> completed;
    // May be called after downloadAndCheckUpdate has returned: the signals are posted and arrive
    // only when events are pumped, so the first status is not lost.
    void watch(AppUpdateProgress& progress)
    {
        progress.statusChanged().connect(
            static_cast<const GuardedObject*>(nullptr), [this](const String& s) { statuses.push_back(s); });
        progress.itemChanged().connect(static_cast<const GuardedObject*>(nullptr),
            [this](const AppUpdateItem& i) { items.push_back(i); });
    }
    // The item signal comes at the end of a download, whether it succeeded or failed, so one entry
    // is enough to stop waiting.
    bool ended() const { return !items.empty(); }
};

class UpdateChecker : public ::testing::Test
{
protected:
    // A proxy set in the environment would take the requests away from the loopback server, so it
    // is switched off for these tests.
    void SetUp() override
    {
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        ::unsetenv("http_proxy");
        folder = qor::testing::scratchFolder();
    }

    // The digest is that of "abc". A server that answers with these three bytes gives a good
    // download, and any other body fails the check.
    AppUpdateItem installerItem(const HttpServer& server, const std::string& path = "/setup.exe")
    {
        AppUpdateItem item;
        item.name = L"Qor Trelliq";
        item.version = L"2.3.0.1";
        item.installer = String(server.url(path).c_str());
        item.sha256 = abcDigest;
        item.file_path = String((folder / "Setup Qor Trelliq 2.3.0.1 Update.exe").c_str());
        return item;
    }

    std::filesystem::path folder;
};

} // namespace

// ---- checks -----------------------------------------------------------------------------------

TEST_F(UpdateChecker, CheckDeliversTheFeedAsOneItem)
{
    HttpServer server([](const HttpRequest&) { return body(feedText); });
    // The flag is only handed through: it must come back unchanged, and the item must be the same
    // for both values.
    for (bool interactive : { false, true }) {
        SCOPED_TRACE(interactive);
        AppUpdateChecker checker;
        Checks checks(checker);
        const String address(server.url("/check/tq.xml").c_str());
        checker.check(address, interactive);
        ASSERT_TRUE(pumpUntil([&] { return !checks.infos.empty(); }, 30000));
        ASSERT_EQ(checks.infos.size(), 1u);
        const AppUpdateInfo& info = checks.infos[0];
        EXPECT_EQ(info.interactive, interactive);
        ASSERT_EQ(info.items.size(), 1u);
        const AppUpdateItem& item = info.items[0];
        EXPECT_EQ(item.url, address);
        EXPECT_TRUE(item.error.empty()) << item.error;
        EXPECT_EQ(item.name, String(L"Qor Trelliq"));
        EXPECT_EQ(item.version, String(L"2.3.0.1"));
        EXPECT_EQ(item.sha256, String(abcDigest));
        EXPECT_EQ(item.whats_new, String(L"<p>New</p>"));
        // The checker must be free again by the time its result has been delivered, so that a
        // receiver can start the next check.
        EXPECT_FALSE(checker.isChecking());
    }
    const auto seen = server.requests();
    ASSERT_FALSE(seen.empty());
    // The test server stores header names in lower case.
    EXPECT_EQ(seen[0].headers.at("accept"), "application/xml, text/*");
}

TEST_F(UpdateChecker, SecondCheckWhileOneRunsIsIgnored)
{
    HttpServer server([](const HttpRequest&) { return body(feedText); });
    AppUpdateChecker checker;
    Checks checks(checker);
    checker.check(String(server.url("/a.xml").c_str()), false);
    // No events are pumped between the two calls, so the first check is surely still running here.
    checker.check(String(server.url("/b.xml").c_str()), true);
    ASSERT_TRUE(pumpUntil([&] { return !checks.infos.empty(); }, 30000));
    ASSERT_TRUE(pumpUntil([&] { return !checker.isChecking(); }, 30000));
    // Leaves time for a second result that should not come. The counts below mean something only
    // after this wait.
    qor::testing::pumpFor(100);
    ASSERT_EQ(checks.infos.size(), 1u);
    // The second call asked for an interactive check. It must not change the flag of the one
    // already running.
    EXPECT_FALSE(checks.infos[0].interactive);
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].target, "/a.xml");
}

TEST_F(UpdateChecker, FailedChecksEndAsItemErrors)
{
    HttpServer server([](const HttpRequest& q) {
        // The name element is never closed, so the parser has to stop at a mismatched tag.
        if (q.target == "/broken.xml")
            return body("<update><name>x</update>");
        return notFound();
    });
    const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/feed.xml";
    const struct
    {
        const char* name;
        std::string address;
        String error; // empty: starts with "Parse failed"
    } cases[] = {
        { "unreachable host", refused, requestError(12029) },
        { "address that cannot be parsed", "no address at all", requestError(12005) },
        { "feed not found", server.url("/missing.xml"), requestError(12153) },
        { "malformed feed", server.url("/broken.xml"), String() },
    };
    AppUpdateChecker checker; // one checker: each failed check leaves it ready for the next
    Checks checks(checker);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the wait below would end at once on the result of the previous row.
        checks.infos.clear();
        const String address(c.address.c_str());
        checker.check(address, true);
        ASSERT_TRUE(pumpUntil([&] { return !checks.infos.empty(); }, 30000));
        ASSERT_EQ(checks.infos.at(0).items.size(), 1u);
        const AppUpdateItem& item = checks.infos[0].items[0];
        if (c.error.empty())
            EXPECT_TRUE(item.error.StartsWith(L"Parse failed at line: ")) << item.error;
        else
            EXPECT_EQ(item.error, c.error);
        // A failed item still says which address was asked, while the fields that a feed would
        // fill stay empty.
        EXPECT_EQ(item.url, address);
        EXPECT_TRUE(item.version.empty());
        EXPECT_TRUE(item.installer.empty());
        EXPECT_FALSE(checker.isChecking());
    }
    // A later check runs normally.
    HttpServer good([](const HttpRequest&) { return body(feedText); });
    checks.infos.clear();
    checker.check(String(good.url("/").c_str()), false);
    ASSERT_TRUE(pumpUntil([&] { return !checks.infos.empty(); }, 30000));
    EXPECT_TRUE(checks.infos[0].items.at(0).error.empty());
}

// ---- downloads --------------------------------------------------------------------------------

TEST_F(UpdateChecker, FreshDownloadIsVerifiedAndCompleted)
{
    HttpServer server([](const HttpRequest&) { return body("abc"); });
    AppUpdateChecker checker;
    std::vector<AppUpdateItem> completed;
    checker.downloadCompleted().connect(
        static_cast<const GuardedObject*>(nullptr), [&](const AppUpdateItem& i) { completed.push_back(i); });
    const AppUpdateItem item = installerItem(server);
    AppUpdateProgress progress = checker.downloadAndCheckUpdate(item);
    DownloadLog log;
    log.watch(progress);
    // Downloads are known by their digest, and the entry exists as soon as the call has returned.
    EXPECT_TRUE(checker.isDownloading(item.sha256));
    // Waits for both the signal of the progress object and that of the checker, so the test does
    // not depend on which comes first.
    ASSERT_TRUE(pumpUntil([&] { return log.ended() && !completed.empty(); }, 30000));
    EXPECT_EQ(log.statuses, (std::vector<String> { L"Downloading update...", L"Download completed" }));
    EXPECT_TRUE(log.items.at(0).error.empty()) << log.items[0].error;
    EXPECT_EQ(completed.at(0).file_path, item.file_path);
    EXPECT_EQ(qor::testing::readFile(item.file_path.ToStdString()), "abc");
    const AppUpdateProgressState state = progress.progress();
    EXPECT_TRUE(state.complete);
    EXPECT_FALSE(state.alreadyDownloaded);
    // The three bytes of "abc"; total holds the announced length and received what came in.
    EXPECT_EQ(state.received, 3u);
    EXPECT_EQ(state.total, 3u);
    EXPECT_FALSE(checker.isDownloading(item.sha256));
    // Installers are asked for with another Accept header than feeds.
    EXPECT_EQ(server.requests().at(0).headers.at("accept"), "*");
}

TEST_F(UpdateChecker, FileOnDiskWithMatchingDigestIsReused)
{
    HttpServer server([](const HttpRequest&) { return body("abc"); });
    AppUpdateChecker checker;
    AppUpdateItem item = installerItem(server);
    // The digest of the feed may be in upper case; the file on disk must still be recognised.
    item.sha256 = String(abcDigest).Upper();
    qor::testing::writeFile(item.file_path.ToStdString(), "abc");
    AppUpdateProgress progress = checker.downloadAndCheckUpdate(item);
    // A reused file is settled within the call. No download is entered, and the state is complete
    // before any event has run.
    EXPECT_FALSE(checker.isDownloading(item.sha256));
    const AppUpdateProgressState state = progress.progress();
    EXPECT_TRUE(state.complete);
    EXPECT_TRUE(state.alreadyDownloaded);
    EXPECT_EQ(state.received, 3u);
    EXPECT_EQ(state.total, 3u);
    // Connected after the call returned: the posted texts still arrive.
    DownloadLog log;
    log.watch(progress);
    ASSERT_TRUE(pumpUntil([&] { return log.ended(); }, 30000));
    // The only status text: neither the start nor the end of a download is announced.
    EXPECT_EQ(log.statuses, (std::vector<String> { L"File already downloaded." }));
    EXPECT_TRUE(log.items[0].error.empty());
    // The server was never asked, so the file really came from the disk.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UpdateChecker, FileOnDiskWithOtherDigestIsOverwritten)
{
    HttpServer server([](const HttpRequest&) { return body("abc"); });
    AppUpdateChecker checker;
    const AppUpdateItem item = installerItem(server);
    // Longer than the three new bytes, so a file that was overwritten but not cut to length would
    // show leftovers at its end.
    qor::testing::writeFile(item.file_path.ToStdString(), "an older, longer installer");
    AppUpdateProgress progress = checker.downloadAndCheckUpdate(item);
    DownloadLog log;
    log.watch(progress);
    ASSERT_TRUE(pumpUntil([&] { return log.ended(); }, 30000));
    EXPECT_FALSE(progress.progress().alreadyDownloaded);
    EXPECT_EQ(qor::testing::readFile(item.file_path.ToStdString()), "abc");
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(UpdateChecker, FailedDownloads)
{
    HttpServer server([](const HttpRequest& q) {
        if (q.target == "/missing.exe")
            return notFound();
        return body("not the installer the feed describes");
    });
    // Only a finished transfer reaches the digest check and posts a second status. A failed
    // request ends with the item alone, and its reason is in the error field.
    const struct
    {
        const char* name;
        std::string path;
        std::vector<String> statuses;
        String error;
    } cases[] = {
        { "digest differs", "/setup.exe", { L"Downloading update...", L"Installer could not be verified" },
            L"Trust verification on the installer file failed with error code 0000000080096010." },
        { "installer not found", "/missing.exe", { L"Downloading update..." }, requestError(12153) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppUpdateChecker checker;
        AppUpdateProgress progress = checker.downloadAndCheckUpdate(installerItem(server, c.path));
        DownloadLog log;
        log.watch(progress);
        ASSERT_TRUE(pumpUntil([&] { return log.ended(); }, 30000));
        // Compared as a whole, so a status too many fails as well as a missing one.
        EXPECT_EQ(log.statuses, c.statuses);
        EXPECT_EQ(log.items.at(0).error, c.error);
    }
}

TEST_F(UpdateChecker, SecondDownloadOfTheSameInstallerWhileOneRuns)
{
    HttpServer server([](const HttpRequest&) {
        HttpResponse r = body("abc");
        // The server stops after one of the three bytes until release() is called, which keeps the
        // first download running while the second is tried.
        r.holdAfter = 1;
        return r;
    });
    AppUpdateChecker checker;
    const AppUpdateItem item = installerItem(server);
    AppUpdateProgress first = checker.downloadAndCheckUpdate(item);
    try {
        checker.downloadAndCheckUpdate(item);
        ADD_FAILURE() << "no exception";
    } catch (const AppUpdateAlreadyInProgressException& e) {
        EXPECT_EQ(e.message(), String(L"An update for version 2.3.0.1 is already in progress."));
        // The exception carries the refused item, so a caller can tell which update is meant.
        EXPECT_EQ(e.item().sha256, item.sha256);
    }
    DownloadLog log;
    log.watch(first);
    // Released only after the log is connected, so the end of the first download is sure to be
    // recorded.
    server.release();
    ASSERT_TRUE(pumpUntil([&] { return log.ended(); }, 30000));
    // After the first ended, the same installer may be fetched again (the file is reused now).
    AppUpdateProgress again = checker.downloadAndCheckUpdate(item);
    EXPECT_TRUE(again.progress().alreadyDownloaded);
}

TEST_F(UpdateChecker, CancelEndsTheDownloadWithTheCancellationCode)
{
    HttpServer server([](const HttpRequest&) {
        HttpResponse r = body(std::string(100000, 'x'));
        // The transfer stops at 1,000 of 100,000 bytes and is never released, so nothing but the
        // cancellation can end it.
        r.holdAfter = 1000;
        return r;
    });
    AppUpdateChecker checker;
    AppUpdateProgress progress = checker.downloadAndCheckUpdate(installerItem(server));
    DownloadLog log;
    log.watch(progress);
    // Waits until the first bytes are in. The cancellation then hits a running transfer and not
    // one that has yet to connect.
    ASSERT_TRUE(pumpUntil([&] { return progress.progress().received >= 1000; }, 30000));
    EXPECT_EQ(progress.progress().total, 100000u);
    EXPECT_FALSE(progress.progress().complete);
    progress.cancel();
    ASSERT_TRUE(pumpUntil([&] { return log.ended(); }, 30000));
    // The cancellation is reported as an error of the request, not as a digest that differs,
    // although the file is incomplete.
    EXPECT_EQ(log.items[0].error, requestError(12017));
    EXPECT_FALSE(checker.isDownloading(String(abcDigest)));
}

TEST_F(UpdateChecker, RefusedDownloadRequests)
{
    HttpServer server([](const HttpRequest&) { return body("abc"); });
    AppUpdateChecker checker;
    // A missing path is a mistake of the calling code and gives a std::logic_error. A digest of
    // the wrong length comes from the feed and gives an Exception with a message for the user.
    AppUpdateItem noPath = installerItem(server);
    noPath.file_path.clear();
    try {
        checker.downloadAndCheckUpdate(noPath);
        ADD_FAILURE();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "downloadAndCheckUpdate: must set file_path");
    }
    AppUpdateItem shortDigest = installerItem(server);
    shortDigest.sha256 = L"0123456789abcdef0123456789abcde"; // 31 digits
    try {
        checker.downloadAndCheckUpdate(shortDigest);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), String(L"Update did not have sha256 field set"));
    }
    EXPECT_FALSE(checker.isDownloading(shortDigest.sha256));
    AppUpdateItem badAddress = installerItem(server);
    badAddress.installer = L"ftp://example.org/setup.exe";
    // An address that is neither http nor https is refused during the call, not later through the
    // progress object.
    EXPECT_THROW(checker.downloadAndCheckUpdate(badAddress), WinApiException);
    EXPECT_FALSE(checker.isDownloading(badAddress.sha256)); // the entry went with the exception
    AppUpdateItem badFolder = installerItem(server);
    // The folder does not exist, so the target file cannot be created, and the call itself must
    // throw.
    badFolder.file_path = String((folder / "no such folder" / "setup.exe").c_str());
    EXPECT_THROW(checker.downloadAndCheckUpdate(badFolder), Exception);
    // An entry left behind would make every later try for this digest fail as already in progress.
    EXPECT_FALSE(checker.isDownloading(badFolder.sha256));
}

TEST_F(UpdateChecker, DownloadOutlivingItsCheckerEndsQuietly)
{
    HttpServer server([](const HttpRequest&) {
        HttpResponse r = body("abc");
        // Holds the response back, so the download is still open when the block below ends and
        // destroys the checker.
        r.holdAfter = 1;
        return r;
    });
    // The progress handle and the counter are declared outside the block because both are used
    // after the checker is gone.
    std::unique_ptr<AppUpdateProgress> progress;
    int completed = 0;
    {
        AppUpdateChecker checker;
        checker.downloadCompleted().connect(
            static_cast<const GuardedObject*>(nullptr), [&](const AppUpdateItem&) { ++completed; });
        progress = std::make_unique<AppUpdateProgress>(checker.downloadAndCheckUpdate(installerItem(server)));
    }
    server.release();
    // The download must run to its end without the checker, and the state behind the handle must
    // still be updated.
    ASSERT_TRUE(pumpUntil([&] { return progress->progress().complete; }, 30000));
    qor::testing::pumpFor(100);
    // The signal belonged to the destroyed checker, so its handler must not have run, even after
    // the extra 100 ms of events.
    EXPECT_EQ(completed, 0);
    progress.reset();
}
