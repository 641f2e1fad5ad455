// The process-wide server that runs message delegates once on the GUI thread, through the
// toolkit's pending-event queue.
#pragma once

#include "vork/signals/message_delegate.h"
#include "vork/signals/signal.h"

#include <wx/event.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <set>

namespace vork {

class MessageDelegateServer : public wxEvtHandler
{
public:
    /// The one server, created on first use (thread-safe); destroyed at process exit.
    static MessageDelegateServer& instance();

    /// Takes ownership of d and queues it; it is invoked and deleted on a later pass of the GUI
    /// event loop (also when posted from the GUI thread). Any thread. Returns true. Posting a
    /// delegate that is already queued throws MessageDelegateServerCorruptedException
    /// ("Message delegate server has been corrupted") and queues nothing.
    bool post(MessageDelegate* d);
    /// Emits signal on the GUI thread later, unless it has died by then (through the application
    /// base's postToMainThread when an application is running). Returns true.
    bool postSignal(const std::shared_ptr<SignalImpl<>>& signal);

    /// Delegates posted and not yet run.
    std::size_t pendingCount() const;

    /// Runs delegate events; other events go to the base handler.
    bool ProcessEvent(wxEvent& event) override;

    /// Deletes every delegate still queued without invoking it.
    ~MessageDelegateServer() override;

protected:
    /// Use instance(); a separate server is for tests only.
    MessageDelegateServer();

private:
    void runDelegate(MessageDelegate* d);

    mutable std::mutex mutex_;
    std::set<MessageDelegate*> posted_;
};

namespace detail {
/// Where postSignal hands its signals; set by the application base while it exists.
using MainThreadSignalPoster = int (*)(const std::shared_ptr<SignalImpl<>>& signal);
void setMainThreadSignalPoster(MainThreadSignalPoster poster) noexcept;
} // namespace detail

} // namespace vork
