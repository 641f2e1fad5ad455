// The local automation server: outside scripts reach the class objects this process registered
// (CoRegisterClassObject) over a Unix socket that only its owner can open. A worker thread accepts
// connections, checks each peer's user id before reading from it and decodes the request lines; every
// call runs through the dispatcher on the thread the program chooses (its GUI thread), where calls may
// nest. Each connection keeps its own table of object handles; a release or a disconnect releases them.
#pragma once

#include "platform/com/guid.h"

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace platform::pipe {
class PipeServer;
}

namespace platform::com {

class AutomationServer
{
public:
    /// Runs a call later on the program's call thread and returns at once; called from the worker.
    using Dispatcher = std::function<void(std::function<void()>)>;
    /// ProgIDs the server resolves itself when the registry does not know them.
    using KnownClasses = std::vector<std::pair<std::u16string, GUID>>;

    /// Listens at socketPath (a stale socket there is replaced). Throws std::system_error when the
    /// socket cannot be made, std::errc::address_in_use when a live server holds it.
    AutomationServer(const std::filesystem::path& socketPath, Dispatcher dispatcher, KnownClasses classes = {});
    /// Stops the worker and closes every connection; call it on the call thread, which releases what
    /// the connections hold.
    ~AutomationServer();
    AutomationServer(const AutomationServer&) = delete;
    AutomationServer& operator=(const AutomationServer&) = delete;

    const std::filesystem::path& socketPath() const;
    std::size_t connectionCount() const { return connections_.load(); }
    /// Connections served at once (platform::pipe::connectionBound() when the server started); a
    /// client beyond it gets one busy reply (id 0) and is closed.
    std::size_t connectionLimit() const { return limit_; }

    /// "<XDG_RUNTIME_DIR>/<program>/automation.sock" (the runtime folder as platform::pipe finds it),
    /// creating the program's folder with mode 0700. Throws std::system_error when the folder cannot
    /// be made or is someone else's or open to others.
    static std::filesystem::path socketPathFor(std::string_view program);

    /// Whether a peer with that user id may call: only the process's own user.
    static bool peerAllowed(uid_t peer);
    /// Replaces how the user id of a connected peer is read (SO_PEERCRED; -1 when unknown), for tests.
    static void setPeerUidReader(std::function<long(int fd)> reader);

private:
    struct Connection;
    void run();
    void wake();
    void serve(std::shared_ptr<Connection> connection);
    void acceptWaiting(std::chrono::steady_clock::time_point& resumeAccepts);

    Dispatcher dispatcher_;
    std::shared_ptr<const KnownClasses> classes_;
    std::size_t limit_ = 0;
    std::unique_ptr<pipe::PipeServer> server_;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::atomic<bool> stop_ { false };
    std::atomic<std::size_t> connections_ { 0 };
    std::vector<std::shared_ptr<Connection>> live_;
    std::thread worker_;
};

} // namespace platform::com
