// Tells listeners on the GUI thread when something changes below a folder. One background thread
// waits on one inotify instance per watched folder (covering its whole subtree) and posts each change
// to the GUI thread's delegate server, where the folder's signal is emitted with the folder path.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "vork/base/string.h"
#include "vork/signals/signal.h"
#include "vork/thread/thread.h"

namespace vork {

using FolderChangedSignal = Signal<const String&>;

/// A listener's hold on a watched folder; releasing it (or destroying it) disconnects the listener,
/// and the folder is no longer watched once its last hold is gone. Release on the GUI thread.
class WatchConnection
{
public:
    WatchConnection() = default;
    WatchConnection(Connection connection, std::shared_ptr<FolderChangedSignal> signal,
        std::shared_ptr<std::atomic<int>> holds);
    WatchConnection(WatchConnection&& other) noexcept;
    WatchConnection& operator=(WatchConnection&& other) noexcept;
    ~WatchConnection() { release(); }

    void release();
    /// False for the empty connection of a folder that could not be watched.
    explicit operator bool() const { return signal_ != nullptr; }

private:
    Connection connection_;
    std::shared_ptr<FolderChangedSignal> signal_;
    std::shared_ptr<std::atomic<int>> holds_;
};

class DirectoryWatcherThread : public Thread
{
public:
    using Delegate = std::function<void(const String& path)>;

    /// Throws std::system_error when the wake-up descriptor cannot be made.
    DirectoryWatcherThread();
    /// Stops the thread and closes every watch.
    ~DirectoryWatcherThread() override;

    /// Connects delegate to the folder's signal, watching the folder (and everything below it) when it
    /// is not watched yet. guard (may be null) ends the delegate's calls once it has died. Paths that
    /// name the same folder in the same words (a trailing "/" or "." steps aside) share one watch.
    /// An empty connection when the folder cannot be watched. Call on the GUI thread.
    WatchConnection watch(const String& path, Delegate delegate, const GuardedObject* guard);

    /// Watched folders still held (for diagnostics and tests).
    std::size_t watchCount() const;

protected:
    void run() override;
    void requestStop() override;

private:
    struct Entry
    {
        String path;
        std::string key;
        int fd = -1;
        int rootWatch = -1;
        std::unordered_map<int, std::string> folders; ///< watch descriptor -> native folder
        std::shared_ptr<FolderChangedSignal> signal;
        std::shared_ptr<std::atomic<int>> holds;
    };

    void wake();
    void prune();
    void rebuildWaitArray();
    /// Reads the entry's pending events; false when its folder can no longer be watched.
    bool readEvents(Entry& entry, bool& changed);
    static void addTree(Entry& entry, const std::string& folder);

    mutable std::mutex mutex_;
    int wakeFd_ = -1;
    std::list<Entry> entries_;
    std::vector<int> waitArray_; ///< the wake descriptor first, then each entry's
};

/// The holder of a lazily started watcher thread.
struct DirectoryWatcher
{
    std::unique_ptr<DirectoryWatcherThread> thread;

    DirectoryWatcher() = default;
    ~DirectoryWatcher() { stop(*this); }
    DirectoryWatcher(const DirectoryWatcher&) = delete;
    DirectoryWatcher& operator=(const DirectoryWatcher&) = delete;

    /// Starts the thread on first use, then DirectoryWatcherThread::watch.
    static WatchConnection watch(DirectoryWatcher& holder, const String& path,
        DirectoryWatcherThread::Delegate delegate, const GuardedObject* guard);
    static WatchConnection watch(DirectoryWatcher& holder, const std::wstring& path,
        DirectoryWatcherThread::Delegate delegate, const GuardedObject* guard);
    /// A member function of a guarded object, which is also the guard.
    template <class R>
    static WatchConnection watch(
        DirectoryWatcher& holder, const String& path, R* object, void (R::*member)(const String&))
    {
        return watch(
            holder, path, [object, member](const String& p) { (object->*member)(p); }, object);
    }
    /// Stops and deletes the thread, if any; errors while stopping are swallowed.
    static void stop(DirectoryWatcher& holder);
};

} // namespace vork
