// Delegate server: a set of posted delegates under a mutex, and one toolkit event per delegate.
#include "vork/thread/delegate_server.h"

#include "vork/base/exception.h"

#include <atomic>

namespace vork {

namespace {

wxEventType delegateEventType()
{
    static const wxEventType type = wxNewEventType();
    return type;
}

// Carries the delegate and a companion word; the event never owns the delegate.
class MsgDelegateEvent : public wxEvent
{
public:
    MsgDelegateEvent(MessageDelegate* delegate, void* companion)
        : wxEvent(0, delegateEventType())
        , delegate_(delegate)
        , companion_(companion)
    {
    }
    wxEvent* Clone() const override { return new MsgDelegateEvent(delegate_, companion_); }
    MessageDelegate* delegate() const { return delegate_; }

private:
    MessageDelegate* delegate_;
    void* companion_;
};

std::atomic<detail::MainThreadSignalPoster> signalPoster { nullptr };

} // namespace

void detail::setMainThreadSignalPoster(MainThreadSignalPoster poster) noexcept
{
    signalPoster.store(poster);
}

MessageDelegateServer& MessageDelegateServer::instance()
{
    static MessageDelegateServer server;
    return server;
}

MessageDelegateServer::MessageDelegateServer() = default;

MessageDelegateServer::~MessageDelegateServer()
{
    std::lock_guard lock(mutex_);
    for (MessageDelegate* d : posted_)
        delete d;
    posted_.clear();
}

bool MessageDelegateServer::post(MessageDelegate* d)
{
    {
        std::lock_guard lock(mutex_);
        if (!posted_.insert(d).second)
            throw MessageDelegateServerCorruptedException("Message delegate server has been corrupted");
    }
    MsgDelegateEvent event(d, nullptr);
    AddPendingEvent(event);
    return true;
}

bool MessageDelegateServer::postSignal(const std::shared_ptr<SignalImpl<>>& signal)
{
    if (auto poster = signalPoster.load()) {
        poster(signal);
        return true;
    }
    // no application base: the same weak delivery through a delegate
    return post(makeMessageDelegate(SignalProxy<>(signal)));
}

std::size_t MessageDelegateServer::pendingCount() const
{
    std::lock_guard lock(mutex_);
    return posted_.size();
}

bool MessageDelegateServer::ProcessEvent(wxEvent& event)
{
    if (event.GetEventType() != delegateEventType())
        return wxEvtHandler::ProcessEvent(event);
    runDelegate(static_cast<MsgDelegateEvent&>(event).delegate());
    return true;
}

void MessageDelegateServer::runDelegate(MessageDelegate* d)
{
    {
        std::lock_guard lock(mutex_);
        if (posted_.erase(d) == 0)
            return; // already run or discarded
    }
    [d]() noexcept {
        d->invoke();
        delete d;
    }();
}

} // namespace vork
