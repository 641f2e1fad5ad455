#include "vork/update/update_checker.h"

#include "vork/base/format.h"
#include "vork/crypto/file_digest.h"
#include "vork/files/paths.h"
#include "vork/thread/delegate_server.h"
#include "vork/update/installer_trust.h"
#include "vork/update/update_feed.h"
#include "vork/winhttp/winhttp.h"

#include <cstdio>
#include <stdexcept>

namespace vork {

class AppUpdateCheckerPrivate : public std::enable_shared_from_this<AppUpdateCheckerPrivate>
{
public:
    ~AppUpdateCheckerPrivate();

    void check(const String& address, bool interactive);
    void onCheckComplete(winhttp::Error code, winhttp::Request* request);
    AppUpdateProgress downloadAndCheckUpdate(const AppUpdateItem& item);
    void onDownloadComplete(winhttp::Error code, winhttp::Request* request);

    Signal<const AppUpdateInfo&> checkCompleted;
    Signal<const AppUpdateItem&> downloadCompleted;
    std::unique_ptr<winhttp::MemoryDownloadRequest> feedRequest;
    std::map<String, std::shared_ptr<AppUpdateProgressShared>> downloads;
    bool interactive = false;
    String feedAddress;
};

namespace {

constexpr std::uint32_t readBufferSize = 16384;
constexpr winhttp::Error ERROR_TRUST_FAILURE = 1790;

String requestErrorText(winhttp::Error code)
{
    return FormatArgs(translate("Request error: %0")).arg(winErrorText(code)).str();
}

template <class... Args, class... A> void postSignal(const Signal<Args...>& signal, A&&... args)
{
    MessageDelegateServer::instance().post(makeSignalDelegate(signal, std::forward<A>(args)...));
}

std::string lowerHex(const std::array<std::uint8_t, 32>& digest)
{
    std::string out;
    char pair[3];
    for (std::uint8_t b : digest) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        out += pair;
    }
    return out;
}

// Removes a download's table entry unless dismissed.
class EntryGuard
{
public:
    EntryGuard(std::map<String, std::shared_ptr<AppUpdateProgressShared>>& table, const String& key)
        : table_(table)
        , key_(key)
    {
    }
    ~EntryGuard()
    {
        if (armed_)
            table_.erase(key_);
    }
    void dismiss() { armed_ = false; }

private:
    std::map<String, std::shared_ptr<AppUpdateProgressShared>>& table_;
    String key_;
    bool armed_ = true;
};

} // namespace

AppUpdateAlreadyInProgressException::AppUpdateAlreadyInProgressException(const AppUpdateItem& item)
    : Exception(
        FormatArgs(translate("An update for version %0 is already in progress.")).arg(item.version).str())
    , item_(item)
{
}

// ---- progress ---------------------------------------------------------------------------------

AppUpdateProgressShared::AppUpdateProgressShared() = default;
AppUpdateProgressShared::~AppUpdateProgressShared() = default;

AppUpdateProgress::AppUpdateProgress(std::shared_ptr<AppUpdateProgressShared> state)
    : state_(std::move(state))
{
}

AppUpdateProgressState AppUpdateProgress::progress() const
{
    AppUpdateProgressState state = state_->stored;
    if (state_->request) {
        const winhttp::RequestCounters c = state_->request->counters();
        state.received = c.bytesReceived;
        state.total = c.contentLength;
        state.complete = c.completed;
    }
    return state;
}

void AppUpdateProgress::cancel()
{
    if (state_->request)
        state_->request->close();
}

// ---- checks -----------------------------------------------------------------------------------

AppUpdateCheckerPrivate::~AppUpdateCheckerPrivate() = default;

void AppUpdateCheckerPrivate::check(const String& address, bool interactiveCheck)
{
    if (feedRequest)
        return;
    feedAddress = address;
    interactive = interactiveCheck;
    feedRequest = std::make_unique<winhttp::MemoryDownloadRequest>();
    winhttp::Request* request = feedRequest.get();
    request->completed.connect(static_cast<const GuardedObject*>(nullptr),
        [this](winhttp::Error code, winhttp::Request* r) { onCheckComplete(code, r); });
    winhttp::RequestOptions options;
    options.acceptTypes = { L"application/xml", L"text/*" };
    options.readBufferSize = readBufferSize;
    winhttp::Error code = 0;
    try {
        const winhttp::Url url(address);
        code = request->connect(url);
        if (code == 0)
            code = request->open(*request->connection(), url, options);
        if (code == 0)
            code = request->start();
    } catch (const WinApiException& e) {
        code = e.code();
    }
    if (code != 0)
        onCheckComplete(code, request);
}

void AppUpdateCheckerPrivate::onCheckComplete(winhttp::Error code, winhttp::Request* request)
{
    if (!feedRequest || request != feedRequest.get())
        return;
    AppUpdateInfo info;
    info.interactive = interactive;
    AppUpdateItem item;
    item.url = feedAddress;
    const auto guarded = [&item](auto&& step) {
        try {
            step();
        } catch (const Exception& e) {
            item.error = e.message();
        } catch (const std::exception& e) {
            item.error = String(e.what());
        } catch (...) {
            item.error = translate("Unexpected exception type");
        }
    };
    guarded([&] {
        if (code != 0)
            item.error = requestErrorText(code);
        else
            parseUpdateFeed(feedRequest->resultAsString(), item);
    });
    guarded([&] {
        std::unique_ptr<winhttp::MemoryDownloadRequest> finished = std::move(feedRequest);
        finished->close();
    });
    info.items.push_back(item);
    checkCompleted.emit(info);
}

// ---- downloads --------------------------------------------------------------------------------

AppUpdateProgress AppUpdateCheckerPrivate::downloadAndCheckUpdate(const AppUpdateItem& item)
{
    if (downloads.count(item.sha256))
        throw AppUpdateAlreadyInProgressException(item);
    if (item.file_path.empty())
        throw std::logic_error("downloadAndCheckUpdate: must set file_path");
    if (item.sha256.length() < 32)
        throw Exception(translate("Update did not have sha256 field set"));

    auto state = std::make_shared<AppUpdateProgressShared>();
    state->item = item;
    downloads[item.sha256] = state;
    EntryGuard entry(downloads, item.sha256);

    if (isRegularFile(item.file_path)) {
        const std::string digest = lowerHex(fileSha256(item.file_path));
        std::string expected = toNarrow(item.sha256);
        for (char& c : expected)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        if (digest == expected) {
            const auto size = static_cast<std::uint64_t>(fileSize(item.file_path));
            state->stored = { size, size, true, true };
            if (verifyInstallerTrust(TrustVerdict {}, state->item.error)) {
                postSignal(state->statusChanged, translate("File already downloaded."));
                postSignal(state->itemChanged, state->item);
                return AppUpdateProgress(state);
            }
        }
    }

    state->request = std::make_unique<winhttp::FileDownloadRequest>(item.file_path, FileOpenCreate);
    winhttp::Request* request = state->request.get();
    std::weak_ptr<AppUpdateCheckerPrivate> self = weak_from_this();
    request->completed.connect(
        static_cast<const GuardedObject*>(nullptr), [self](winhttp::Error code, winhttp::Request* r) {
            if (auto checker = self.lock())
                checker->onDownloadComplete(code, r);
        });
    winhttp::RequestOptions options;
    options.acceptTypes = { L"*" };
    options.readBufferSize = readBufferSize;
    const winhttp::Url url(item.installer);
    winhttp::Error code = request->connect(url);
    if (code == 0)
        code = request->open(*request->connection(), url, options);
    if (code != 0)
        throw WinApiException(translate("Failed to open HTTP request to download update."), code);
    postSignal(state->statusChanged, translate("Downloading update..."));
    entry.dismiss();
    code = request->start();
    if (code != 0)
        onDownloadComplete(code, request);
    return AppUpdateProgress(state);
}

void AppUpdateCheckerPrivate::onDownloadComplete(winhttp::Error code, winhttp::Request* request)
{
    auto it = downloads.begin();
    while (it != downloads.end() && it->second->request.get() != request)
        ++it;
    if (it == downloads.end())
        return;
    const std::shared_ptr<AppUpdateProgressShared> state = it->second; // lives to the end of this call
    AppUpdateItem& item = state->item;
    if (code == 0 && !verifyInstallerTrust(item.file_path, item.sha256, item.error))
        code = ERROR_TRUST_FAILURE;
    if (code == ERROR_TRUST_FAILURE)
        postSignal(state->statusChanged, translate("Installer could not be verified"));
    else if (code == 0)
        postSignal(state->statusChanged, translate("Download completed"));
    else
        item.error = requestErrorText(code);
    postSignal(downloadCompleted, item);
    postSignal(state->itemChanged, item);
    state->request->close();
    downloads.erase(it);
}

// ---- handle -----------------------------------------------------------------------------------

AppUpdateChecker::AppUpdateChecker()
    : d_(std::make_shared<AppUpdateCheckerPrivate>())
{
}

void AppUpdateChecker::check(const String& address, bool interactive)
{
    d_->check(address, interactive);
}

AppUpdateProgress AppUpdateChecker::downloadAndCheckUpdate(const AppUpdateItem& item)
{
    return d_->downloadAndCheckUpdate(item);
}

Signal<const AppUpdateInfo&>& AppUpdateChecker::checkCompleted()
{
    return d_->checkCompleted;
}

Signal<const AppUpdateItem&>& AppUpdateChecker::downloadCompleted()
{
    return d_->downloadCompleted;
}

bool AppUpdateChecker::isChecking() const
{
    return d_->feedRequest != nullptr;
}

bool AppUpdateChecker::isDownloading(const String& sha256) const
{
    return d_->downloads.count(sha256) != 0;
}

} // namespace vork
