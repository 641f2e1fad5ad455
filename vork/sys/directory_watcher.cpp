// The watcher thread polls an eventfd (wake-ups) and one inotify descriptor per watched folder; each
// wake-up with changes posts one delegate that emits the folder's signal on the GUI thread.
#include "vork/sys/directory_watcher.h"

#include "vork/files/paths.h"
#include "vork/signals/message_delegate.h"
#include "vork/sys/internal/inotify_events.h"
#include "vork/thread/delegate_server.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <system_error>

namespace fs = std::filesystem;

namespace vork {

namespace {

// Opening or reading files is left out, so a listener that lists the folder does not trigger
// itself. The kernel also sends IN_IGNORED and IN_Q_OVERFLOW without being asked; `readEvents`
// handles both.
constexpr std::uint32_t changeMask = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE
    | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;

// The same folder spelt the same way: lexically normal, without a trailing separator.
std::string folderKey(const String& path)
{
    // "/a/./b/" becomes "/a/b/" and then "/a/b". The disk is not consulted, so a symbolic link and
    // its target have different keys. The size test below keeps the root "/" from becoming empty.
    std::string text = nativePath(path).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace

namespace sysdetail {

// Walks the variable-length records of one read. The result is false only when `visit` asks to
// stop; a record cut off at the end of the data is left unvisited and counts as a normal end.
bool forEachInotifyEvent(
    const char* data, std::size_t size, const std::function<bool(const inotify_event&)>& visit)
{
    std::size_t offset = 0;
    // The subtraction cannot wrap, because `offset` grows only by lengths already checked against
    // the rest. `len` is read only once a whole header is known to be there.
    while (size - offset >= sizeof(inotify_event)) {
        const auto* event = reinterpret_cast<const inotify_event*>(data + offset);
        const std::size_t length = sizeof(inotify_event) + event->len;
        if (length > size - offset)
            break;
        if (!visit(*event))
            return false;
        offset += length;
    }
    return true;
}

} // namespace sysdetail

// Does not raise the counter: `watch` has already counted this hold, and `release` gives it back.
WatchConnection::WatchConnection(Connection connection, std::shared_ptr<FolderChangedSignal> signal,
    std::shared_ptr<std::atomic<int>> holds)
    : connection_(connection)
    , signal_(std::move(signal))
    , holds_(std::move(holds))
{
}

WatchConnection::WatchConnection(WatchConnection&& other) noexcept
    : connection_(other.connection_)
    , signal_(std::move(other.signal_))
    , holds_(std::move(other.holds_))
{
    // The shared pointers are emptied by the move, but the connection was copied and has to be
    // cleared by hand. With its signal gone, the source's `release` does nothing.
    other.connection_ = Connection();
}

WatchConnection& WatchConnection::operator=(WatchConnection&& other) noexcept
{
    if (this != &other) {
        release();
        connection_ = other.connection_;
        other.connection_ = Connection();
        signal_ = std::move(other.signal_);
        holds_ = std::move(other.holds_);
    }
    return *this;
}

void WatchConnection::release()
{
    // An empty signal marks a connection that is empty, moved from or already released, so a
    // second call cannot lower the counter twice.
    if (!signal_)
        return;
    connection_.disconnect();
    connection_ = Connection();
    if (holds_)
        --*holds_;
    holds_.reset();
    signal_.reset(); // the signal may end here, on the releasing (GUI) thread
}

DirectoryWatcherThread::DirectoryWatcherThread()
{
    // Non-blocking, so that reading it with nothing pending returns at once and does not stall the
    // thread while it holds the mutex.
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
    waitArray_.push_back(wakeFd_);
}

DirectoryWatcherThread::~DirectoryWatcherThread()
{
    // Stopping comes before the lock because `run` needs the same mutex to finish. The loop below
    // matters when the thread never ran; otherwise `run` has already emptied the list. The wake
    // descriptor is closed last, since stopping writes to it.
    stop();
    std::lock_guard<std::mutex> lock(mutex_);
    for (Entry& e : entries_)
        ::close(e.fd);
    entries_.clear();
    ::close(wakeFd_);
}

// Watches the folders below `folder`, not `folder` itself, which the caller adds. Symbolic links
// are skipped, so a link back up the tree cannot cause a loop. A subfolder that cannot be watched
// is passed over without failing the rest.
void DirectoryWatcherThread::addTree(Entry& entry, const std::string& folder)
{
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_directory(ec) || it->is_symlink(ec))
            continue;
        std::string path = it->path().string();
        int wd = ::inotify_add_watch(entry.fd, path.c_str(), changeMask | IN_ONLYDIR | IN_DONT_FOLLOW);
        if (wd >= 0)
            entry.folders[wd] = path;
    }
}

WatchConnection DirectoryWatcherThread::watch(
    const String& path, Delegate delegate, const GuardedObject* guard)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string key = folderKey(path);
    auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    WatchConnection result;
    if (found == entries_.end()) {
        Entry entry;
        entry.path = path;
        entry.key = key;
        entry.fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (entry.fd >= 0) {
            // Unlike for subfolders, links are followed here, so a path that is itself a link to a
            // folder can be watched.
            entry.rootWatch = ::inotify_add_watch(entry.fd, key.c_str(), changeMask | IN_ONLYDIR);
            if (entry.rootWatch < 0) {
                ::close(entry.fd);
                // The failed entry does not reach the list, so `found` stays at the end and the
                // caller gets an empty connection.
                entry.fd = -1;
            }
        }
        if (entry.fd >= 0) {
            entry.folders[entry.rootWatch] = key;
            addTree(entry, key);
            entry.signal = std::make_shared<FolderChangedSignal>();
            entry.holds = std::make_shared<std::atomic<int>>(0);
            entries_.push_back(std::move(entry));
            found = std::prev(entries_.end());
        }
    }
    if (found != entries_.end()) {
        // The hold must be counted before `prune` runs below, which would otherwise erase the new
        // entry with its counter still at 0.
        ++*found->holds;
        Connection c = found->signal->connect(guard, std::move(delegate));
        result = WatchConnection(c, found->signal, found->holds);
    }
    prune();
    // The thread may be asleep on its old set of descriptors; waking it makes it rebuild the set
    // with the new folder.
    wake();
    return result;
}

std::size_t DirectoryWatcherThread::watchCount() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

void DirectoryWatcherThread::wake()
{
    // An eventfd adds up what is written, so several wake-ups before the thread reads it merge
    // into one.
    std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
}

void DirectoryWatcherThread::requestStop()
{
    wake();
}

// Releasing a connection only lowers the counter; the entry goes when this runs next, from `watch`
// or from the thread. A descriptor of -1 was closed before and must not be closed again. The
// caller holds the mutex.
void DirectoryWatcherThread::prune()
{
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->fd < 0 || it->holds->load() <= 0) {
            if (it->fd >= 0)
                ::close(it->fd);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void DirectoryWatcherThread::rebuildWaitArray()
{
    waitArray_.assign(1, wakeFd_);
    for (const Entry& e : entries_)
        waitArray_.push_back(e.fd);
}

bool DirectoryWatcherThread::readEvents(Entry& entry, bool& changed)
{
    alignas(inotify_event) char buffer[16384];
    for (;;) {
        ssize_t n = ::read(entry.fd, buffer, sizeof buffer);
        // EAGAIN means the queue is drained, the usual way out of this loop. An error other than
        // these two gives up the folder.
        if (n < 0)
            return errno == EAGAIN || errno == EINTR;
        if (n == 0)
            return false;
        const bool alive = sysdetail::forEachInotifyEvent(buffer, static_cast<std::size_t>(n),
            [&](const inotify_event& event) {
                // Tested first, because an overflow record belongs to no watch. Events were lost,
                // so the folder counts as changed.
                if (event.mask & IN_Q_OVERFLOW) {
                    changed = true;
                    return true;
                }
                if (event.mask & IN_IGNORED) {
                    if (event.wd == entry.rootWatch)
                        return false; // the folder itself is gone
                    entry.folders.erase(event.wd);
                    return true;
                }
                changed = true;
                if ((event.mask & IN_ISDIR) && (event.mask & (IN_CREATE | IN_MOVED_TO)) && event.len) {
                    auto folder = entry.folders.find(event.wd);
                    if (folder != entry.folders.end()) {
                        std::string sub = folder->second + "/" + event.name;
                        // If the folder only moved within the tree, inotify returns the descriptor
                        // it already has, and the new path replaces the old one.
                        int wd = ::inotify_add_watch(
                            entry.fd, sub.c_str(), changeMask | IN_ONLYDIR | IN_DONT_FOLLOW);
                        if (wd >= 0)
                            entry.folders[wd] = sub;
                        // The new folder may already contain subfolders, moved in with it or
                        // created before its watch existed, so its tree is scanned as well.
                        addTree(entry, sub);
                    }
                }
                // Only the loss of the root ends the entry; the same events on a subfolder are
                // ordinary changes.
                return !(event.wd == entry.rootWatch && (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF)));
            });
        if (!alive)
            return false;
    }
}

void DirectoryWatcherThread::run()
{
    setCurrentThreadName("DirectoryWatcher");
    while (isRunning()) {
        // The descriptors are copied so that `poll` can wait without the mutex, leaving `watch`
        // free to take it.
        std::vector<pollfd> fds;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (int fd : waitArray_)
                fds.push_back({ fd, POLLIN, 0 });
        }
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (!isRunning())
            break;
        std::lock_guard<std::mutex> lock(mutex_);
        bool rebuild = false;
        if (fds[0].revents) {
            std::uint64_t count;
            [[maybe_unused]] ssize_t n = ::read(wakeFd_, &count, sizeof count);
            rebuild = true;
        }
        for (std::size_t k = 1; k < fds.size(); ++k) {
            if (!fds[k].revents)
                continue;
            // The list may have changed since the copy was made, so the entry is looked up by
            // descriptor, and one that has gone is skipped.
            auto entry = std::find_if(
                entries_.begin(), entries_.end(), [&](const Entry& e) { return e.fd == fds[k].fd; });
            if (entry == entries_.end())
                continue;
            bool changed = false;
            bool alive = readEvents(*entry, changed);
            // All events drained in this round lead to one post. It comes before the check for a
            // lost folder, so listeners also hear of the change that ended the watch.
            if (changed)
                MessageDelegateServer::instance().post(makeSignalDelegate(*entry->signal, entry->path));
            if (!alive) {
                ::close(entry->fd);
                entry->fd = -1;
                rebuild = true;
            }
        }
        if (rebuild) {
            prune();
            rebuildWaitArray();
        }
    }
    // Listeners' connections share ownership of their signal and counter, so they can still be
    // released after the entries are gone.
    std::lock_guard<std::mutex> lock(mutex_);
    for (Entry& e : entries_)
        if (e.fd >= 0)
            ::close(e.fd);
    entries_.clear();
    waitArray_.assign(1, wakeFd_);
}

WatchConnection DirectoryWatcher::watch(DirectoryWatcher& holder, const String& path,
    DirectoryWatcherThread::Delegate delegate, const GuardedObject* guard)
{
    if (!holder.thread) {
        holder.thread = std::make_unique<DirectoryWatcherThread>();
        holder.thread->start();
    }
    return holder.thread->watch(path, std::move(delegate), guard);
}

WatchConnection DirectoryWatcher::watch(DirectoryWatcher& holder, const std::wstring& path,
    DirectoryWatcherThread::Delegate delegate, const GuardedObject* guard)
{
    return watch(holder, String(path), std::move(delegate), guard);
}

void DirectoryWatcher::stop(DirectoryWatcher& holder)
{
    if (!holder.thread)
        return;
    // This also runs from the holder's destructor, where an escaping exception would end the
    // program. The thread object is deleted whether or not stopping threw.
    try {
        holder.thread->stop();
    } catch (...) {
    }
    holder.thread.reset();
}

} // namespace vork
