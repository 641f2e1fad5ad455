// Application base: the signal queue drained on the GUI thread, the event filter and the colour
// change hook.
#include "vork/thread/app.h"

#include "vork/thread/delegate_server.h"

#include <wx/event.h>
#include <wx/window.h>

namespace vork::gui::wx {

App* theApp = nullptr;

namespace {

constexpr std::size_t kPoolGrowth = 64;

wxDEFINE_EVENT(EVT_VORK_SIGNAL_WINDOW, wxThreadEvent);

bool inColourChange = false;

int postThroughApp(const std::shared_ptr<SignalImpl<>>& signal)
{
    return theApp ? theApp->postToMainThread(signal) : 0;
}

} // namespace

Signal<>& systemColoursChanged()
{
    static Signal<> signal;
    return signal;
}

// The hidden receiver of delivery requests; it lives on the GUI thread.
class App::SignalWindow : public wxEvtHandler
{
public:
    explicit SignalWindow(App& app)
        : app_(app)
    {
        Bind(EVT_VORK_SIGNAL_WINDOW, [this](wxThreadEvent&) {
            if (theApp)
                app_.drain();
        });
    }
    void post() { wxQueueEvent(this, new wxThreadEvent(EVT_VORK_SIGNAL_WINDOW)); }

private:
    App& app_;
};

App::App()
{
    refill();
    signalWindow_ = std::make_unique<SignalWindow>(*this);
    theApp = this;
    detail::setMainThreadSignalPoster(&postThroughApp);
    loadVersions();
}

App::~App()
{
    detail::setMainThreadSignalPoster(nullptr);
    {
        MutexLocker lock(lock_);
        spare_.splice(spare_.end(), drainList_);
    }
    signalWindow_.reset();
    try {
        storeVersion();
    } catch (...) {
        // version bookkeeping never stops the exit
    }
}

void App::refill()
{
    spare_.resize(spare_.size() + kPoolGrowth);
}

std::size_t App::spareNodeCount() const
{
    MutexLocker lock(lock_);
    return spare_.size();
}

int App::postToMainThread(const std::shared_ptr<SignalImpl<>>& signal)
{
    bool requestOutstanding;
    {
        MutexLocker lock(lock_);
        if (spare_.empty())
            refill();
        pending_.splice(pending_.end(), spare_, spare_.begin());
        pending_.back() = signal;
        requestOutstanding = posted_.exchange(1) != 0;
    }
    // one delivery request covers every entry queued before its drain takes the list
    if (!requestOutstanding)
        signalWindow_->post();
    return 1;
}

void App::drain()
{
    if (posted_.load() == 0)
        return;
    {
        MutexLocker lock(lock_);
        posted_.store(0);
        drainList_.splice(drainList_.end(), pending_);
    }
    while (!drainList_.empty()) {
        std::list<Node> one;
        one.splice(one.end(), drainList_, drainList_.begin());
        Node weak = one.front();
        {
            MutexLocker lock(lock_);
            spare_.splice(spare_.end(), one);
        }
        if (auto signal = weak.lock())
            signal->emit();
    }
}

void App::addListener(const ListenerEntry& entry)
{
    removeListener(entry);
    listeners_.insert(listeners_.begin(), entry);
}

void App::removeListener(const ListenerEntry& entry)
{
    std::erase(listeners_, entry);
}

int App::FilterEvent(wxEvent& event)
{
    // by index: a listener may add or remove listeners
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        const ListenerEntry entry = listeners_[i];
        const int answer = entry.fn(entry.object, event);
        if (answer != -1)
            return answer;
    }
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SET_FOCUS || type == wxEVT_KILL_FOCUS) {
        wxWindow* object = wxDynamicCast(event.GetEventObject(), wxWindow);
        wxWindow* other = static_cast<wxFocusEvent&>(event).GetWindow();
        wxWindow* focus = type == wxEVT_SET_FOCUS ? object : other;
        wxWindow* previous = type == wxEVT_SET_FOCUS ? other : object;
        if (focus != focusWindow_ || previous != previousFocusWindow_) {
            focusWindow_ = focus;
            previousFocusWindow_ = previous;
            focusChanged_.emit(previousFocusWindow_, focusWindow_);
        }
    } else if (type == wxEVT_ACTIVATE_APP) {
        activate_.emit(static_cast<wxActivateEvent&>(event).GetActive());
    }
    return -1;
}

void App::HandleEvent(wxEvtHandler* handler, wxEventFunction func, wxEvent& event) const
{
    if (event.GetEventType() == wxEVT_SYS_COLOUR_CHANGED && handler == GetTopWindow() && !inColourChange) {
        inColourChange = true;
        try {
            systemColoursChanged().emit();
        } catch (...) {
            inColourChange = false;
            throw;
        }
        inColourChange = false;
    }
    wxApp::HandleEvent(handler, func, event);
}

bool App::OnExceptionInMainLoop()
{
    if (rethrowMainLoopExceptions_)
        throw;
    return wxApp::OnExceptionInMainLoop();
}

int App::OnExit()
{
    exit_.emit();
    return wxApp::OnExit();
}

} // namespace vork::gui::wx
