// The update checker: fetches the update feed and reports one AppUpdateItem per check, and downloads
// the installer an item names, reusing a file already on disk whose digest matches the feed. All
// operations run on the GUI thread except AppUpdateProgress::progress; results arrive as signals.
#pragma once

#include "vork/base/exception.h"
#include "vork/signals/signal.h"
#include "vork/update/update_item.h"

#include <cstdint>
#include <map>
#include <memory>

namespace vork {

namespace winhttp {
class Request;
class FileDownloadRequest;
class MemoryDownloadRequest;
} // namespace winhttp

/// A second download of an installer that is still downloading.
class AppUpdateAlreadyInProgressException : public Exception
{
public:
    /// Message "An update for version %0 is already in progress." with the item's version.
    explicit AppUpdateAlreadyInProgressException(const AppUpdateItem& item);
    const AppUpdateItem& item() const { return item_; }

private:
    AppUpdateItem item_;
};

struct AppUpdateProgressState
{
    std::uint64_t received = 0;
    std::uint64_t total = 0;
    bool complete = false;
    bool alreadyDownloaded = false;
};

/// The state of one download, shared by the checker (while it runs) and the progress handles.
class AppUpdateProgressShared
{
public:
    AppUpdateProgressShared();
    /// Cancels a transfer still running.
    ~AppUpdateProgressShared();

    /// Posted when the download ended or was found complete.
    Signal<const AppUpdateItem&> itemChanged;
    /// Posted short status texts.
    Signal<const String&> statusChanged;
    /// The transfer; none when the file was already there.
    std::unique_ptr<winhttp::FileDownloadRequest> request;
    AppUpdateItem item;
    AppUpdateProgressState stored;
};

/// A caller's handle on one download.
class AppUpdateProgress
{
public:
    explicit AppUpdateProgress(std::shared_ptr<AppUpdateProgressShared> state);

    /// The stored progress, or the transfer's counters while there is a transfer. Any thread.
    AppUpdateProgressState progress() const;
    /// Closes the transfer: it ends with the cancellation code.
    void cancel();
    Signal<const AppUpdateItem&>& itemChanged() { return state_->itemChanged; }
    Signal<const String&>& statusChanged() { return state_->statusChanged; }
    const AppUpdateItem& item() const { return state_->item; }

private:
    std::shared_ptr<AppUpdateProgressShared> state_;
};

class AppUpdateCheckerPrivate;

/// The public handle; copies share one checker.
class AppUpdateChecker
{
public:
    AppUpdateChecker();

    /// Starts a check of the feed at `address`; ignored (no signal) while a check runs.
    void check(const String& address, bool interactive);
    /// Starts the download of item.installer into item.file_path. Throws
    /// AppUpdateAlreadyInProgressException, std::logic_error "downloadAndCheckUpdate: must set
    /// file_path", vork::Exception "Update did not have sha256 field set", the file's and the
    /// digest's errors, the address's vork::WinApiException, or vork::WinApiException "Failed to open
    /// HTTP request to download update." with the code.
    AppUpdateProgress downloadAndCheckUpdate(const AppUpdateItem& item);

    /// Emitted with one item per check.
    Signal<const AppUpdateInfo&>& checkCompleted();
    /// Posted with the item when a download ended.
    Signal<const AppUpdateItem&>& downloadCompleted();
    /// Whether a check is running.
    bool isChecking() const;
    /// Whether a download of this digest is running.
    bool isDownloading(const String& sha256) const;

private:
    std::shared_ptr<AppUpdateCheckerPrivate> d_;
};

} // namespace vork
