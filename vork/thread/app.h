// The core application base: a wxApp with cross-thread delivery of argument-less signals to the
// GUI thread, event listeners, focus, activation and exit signals, and the theme number.
#pragma once

#include "vork/base/string.h"
#include "vork/process/resource_index.h"
#include "vork/signals/signal.h"
#include "vork/thread/mutex.h"

#include <wx/app.h>

#include <atomic>
#include <cstddef>
#include <list>
#include <memory>
#include <vector>

class wxWindow;

namespace vork {
class Settings;
}

namespace vork::gui::wx {

class App;
class Icon;

/// The one application object; set by its constructor and never reset.
extern App* theApp;

/// Process-wide signal emitted once when the system colours change.
Signal<>& systemColoursChanged();

class App : public wxApp
{
public:
    /// An event listener; fn returns -1 to take no decision, any other value is the filter's answer.
    struct ListenerEntry
    {
        void* object;
        int (*fn)(void* object, wxEvent& event);
        friend bool operator==(const ListenerEntry&, const ListenerEntry&) = default;
    };

    App();
    /// Entries still queued are dropped without being emitted.
    ~App() override;

    /// Any thread: queues a weak reference to signal and asks the GUI thread to emit it; a signal
    /// that has died by then is skipped. Returns non-zero when the request was posted.
    int postToMainThread(const std::shared_ptr<SignalImpl<>>& signal);

    /// Puts the listener at the front (after removing equal entries); the newest is asked first.
    void addListener(const ListenerEntry& entry);
    /// Removes every equal entry.
    void removeListener(const ListenerEntry& entry);

    Signal<>& exitSignal() noexcept { return exit_; }
    /// Emitted with (window that lost focus, window that gained focus); either may be null.
    Signal<wxWindow*, wxWindow*>& focusChangedSignal() noexcept { return focusChanged_; }
    /// Emitted with whether the application became active.
    Signal<bool>& activateSignal() noexcept { return activate_; }
    wxWindow* focusWindow() const noexcept { return focusWindow_; }
    wxWindow* previousFocusWindow() const noexcept { return previousFocusWindow_; }

    /// 0 default theme, 1 dark; any non-zero value counts as themed.
    int theme() const noexcept { return theme_; }
    void setTheme(int theme) noexcept { theme_ = theme; }
    /// The program's icon and text resources, filled at start-up; empty at construction.
    ResourceIndex& resources() noexcept { return resources_; }
    const String& storedVersion() const noexcept { return storedVersion_; }
    const String& currentVersion() const noexcept { return currentVersion_; }

    /// Called just before a message box is shown (e.g. to take a splash window away).
    virtual void onBeforeMessageBox() { }
    /// The application's settings store.
    virtual Settings& settings() = 0;
    /// A fresh temporary file path for prefix; throws when there is no temporary folder.
    virtual String makeTempFileName(const String& prefix) = 0;
    /// Called by the constructor: currentVersion from the program's version record, storedVersion
    /// from the value "current" of Software\<vendor>\<product>\version (current user); failures
    /// leave them empty.
    virtual void loadVersions();
    /// Called by the destructor: writes currentVersion there when it is set and differs from
    /// storedVersion. Failures are ignored.
    virtual void storeVersion();

    /// Asks the top window to close; when it does not veto, the program starts again once the
    /// application object is destroyed. A restart that cannot start is logged at level Error and
    /// written to standard error.
    void restart();
    /// The process-wide restart flag; once set it stays set.
    static bool restartRequested();
    /// Each argument between double quotes with its quotes doubled, separated by single spaces.
    static String restartCommandLine(const std::vector<String>& arguments);

    /// The icon for the current theme: in a non-default theme the "dark-" variant when there is one,
    /// else the plain icon tinted in the button-text colour unless its resource name starts with
    /// "__" (vork_gui, icon_lookup.h).
    static Icon findThemedIcon(const String& name);

    int FilterEvent(wxEvent& event) override;
    void HandleEvent(wxEvtHandler* handler, wxEventFunction func, wxEvent& event) const override;
    /// Rethrows, so exceptions leave the main loop.
    bool OnExceptionInMainLoop() override;
    /// Emits exitSignal, then the toolkit's OnExit. Derived OnExit must end by calling this.
    int OnExit() override;

    /// Spare queue nodes (the pool grows 64 at a time and never shrinks).
    std::size_t spareNodeCount() const;

private:
    class SignalWindow;
    using Node = std::weak_ptr<SignalImpl<>>;

    void drain();
    void refill();

    Signal<> exit_;
    Signal<wxWindow*, wxWindow*> focusChanged_;
    Signal<bool> activate_;
    wxWindow* focusWindow_ = nullptr;
    wxWindow* previousFocusWindow_ = nullptr;
    std::vector<ListenerEntry> listeners_;
    std::list<Node> spare_;
    std::list<Node> pending_;
    std::list<Node> drainList_;
    bool rethrowMainLoopExceptions_ = true;
    std::atomic<int> posted_ { 0 };
    mutable Mutex lock_;
    std::unique_ptr<SignalWindow> signalWindow_;
    String storedVersion_;
    String currentVersion_;
    int theme_ = 0;
    ResourceIndex resources_;
};

} // namespace vork::gui::wx
