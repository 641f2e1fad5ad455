// Application base: the signal queue drained on the GUI thread, the event filter and the colour
// change hook.
#include "vork/thread/app.h"

#include "vork/base/appinfo.h"
#include "vork/base/format.h"
#include "vork/base/log.h"
#include "vork/process/process.h"
#include "vork/process/version_info.h"
#include "vork/sys/registry_key.h"
#include "vork/thread/delegate_server.h"

#include <wx/event.h>
#include <wx/window.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>

namespace vork::gui::wx {

App* theApp = nullptr;

namespace {

constexpr std::size_t kPoolGrowth = 64;

wxDEFINE_EVENT(EVT_VORK_SIGNAL_WINDOW, wxThreadEvent);

bool inColourChange = false;

std::atomic<bool> restartFlag { false };

// Software\<vendor>\<product>\version under the current user, opened or created; throws on failure.
std::unique_ptr<RegistryKey> openVersionKey()
{
    namespace reg = platform::registry;
    const std::uint32_t access = reg::KEY_READ | reg::KEY_CREATE_SUB_KEY | reg::KEY_SET_VALUE;
    auto key = std::make_unique<RegistryKey>(RegistryRoot { reg::HKEY_CURRENT_USER, access, String() });
    key->create(String("Software\\") + appVendor + "\\" + appProduct + "\\version", access);
    return key;
}

bool versionKeyNamed()
{
    return !appVendor.empty() && !appProduct.empty();
}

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
    if (restartFlag.load()) {
        std::vector<String> arguments;
        for (int i = 0; i < argc; ++i)
            arguments.push_back(String(argv[i]));
        try {
            startDetached(restartCommandLine(arguments));
        } catch (const std::exception& e) {
            // nothing is left to show it in: the log and standard error keep it
            const String text = FormatArgs(translate("Failed to restart the program: %1"))
                                    .arg(String::fromUtf8(e.what(), std::strlen(e.what())))
                                    .str();
            logging::write(logging::Level::Error, text);
            std::fprintf(stderr, "%s\n", toUtf8(text).c_str());
        }
    }
}

void App::loadVersions()
{
    try {
        auto info = VersionInfo::forProgram();
        if (info && info->isValid()) {
            const auto v = info->fileVersion();
            currentVersion_ = FormatArgs("%0.%1.%2.%3")
                                  .argNumber(v[0])
                                  .argNumber(v[1])
                                  .argNumber(v[2])
                                  .argNumber(v[3])
                                  .str();
        }
    } catch (...) {
        currentVersion_.clear();
    }
    storedVersion_.clear();
    if (!versionKeyNamed())
        return;
    try {
        bool found = false;
        RegistryValue value = openVersionKey()->queryValue("current", &found);
        storedVersion_ = found ? value.asString() : String();
    } catch (...) {
        storedVersion_.clear();
    }
}

void App::storeVersion()
{
    if (currentVersion_.empty() || currentVersion_ == storedVersion_ || !versionKeyNamed())
        return;
    try {
        openVersionKey()->setValue("current", RegistryValue(currentVersion_));
    } catch (...) {
        // a version that cannot be written is simply written next time
    }
}

void App::restart()
{
    wxWindow* top = GetTopWindow();
    if (top && top->Close(false))
        restartFlag.store(true);
}

bool App::restartRequested()
{
    return restartFlag.load();
}

String App::restartCommandLine(const std::vector<String>& arguments)
{
    String line;
    for (const String& argument : arguments) {
        if (!line.empty())
            line += L" ";
        line += L"\"";
        for (std::size_t i = 0; i < argument.length(); ++i) {
            if (argument[i] == L'"')
                line += L"\"\"";
            else
                line += String(1, argument[i]);
        }
        line += L"\"";
    }
    return line;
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
        wxWindow* object = dynamic_cast<wxWindow*>(event.GetEventObject());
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
