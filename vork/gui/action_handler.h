// The action handler: one process-wide event handler that keeps the registered UI actions sorted by
// id, turns command and tool drop-down events of attached windows into action triggers, and brings
// menus, AUI toolbars and accelerator tables up to date in refreshes batched through the event queue.
#pragma once

#include <wx/accel.h>
#include <wx/event.h>

#include <map>
#include <vector>

class wxAuiToolBar;
class wxAuiToolBarEvent;
class wxMenu;
class wxWindow;

namespace vork::gui::wx {

class UiAction;
struct ActionEventArgs;

/// The handler's own refresh event (command events of id 0 posted to itself).
wxDECLARE_EVENT(EVT_ACTION_REFRESH, wxCommandEvent);

class ActionHandler : public wxEvtHandler
{
public:
    /// Made on first use (thread-safe); GUI thread only afterwards.
    static ActionHandler& instance();
    ~ActionHandler() override;

    /// Binds the window's menu and tool drop-down events on its first attachment (and refreshes at
    /// once); a window attached n times stays attached until detached n times.
    void attachWindow(wxEvtHandler* window);
    /// On the last detachment unbinds and forgets the menus and toolbars registered for it.
    void detachWindow(wxEvtHandler* window);

    /// Newest first among equal ids; ignored when registered. Changes show at the next refresh.
    void addAction(UiAction* action);
    void removeAction(UiAction* action);
    void addMenu(wxMenu* menu, wxWindow* owner);
    void removeMenu(wxMenu* menu);
    /// The toolbar is also attached as a window.
    void addAuiToolbar(wxAuiToolBar* toolbar, wxWindow* owner);
    void removeAuiToolbar(wxAuiToolBar* toolbar);

    /// The action of that id registered last, or null.
    UiAction* findAction(int id) const;
    /// Runs the context's action (handled is set first; the action may clear it); returns handled.
    bool trigger(ActionEventArgs& context);
    /// The menu items' callback: triggers the action of that id; false when there is none.
    bool triggerFromMenu(int id);

    /// Posts one refresh event unless a full refresh is already queued.
    void requestFullRefresh();
    /// Posts one refresh event unless one is queued.
    void requestStateRefresh();
    /// A full refresh now (a state refresh when no full one is pending).
    void refresh();
    /// Applies changed enabled states now, when a refresh is queued.
    void refreshStates();

    int currentId() const { return currentId_; }
    bool lastResult() const { return lastResult_; }
    /// Refresh events posted so far (for tests of the batching).
    int postedRefreshes() const { return posted_; }

private:
    ActionHandler();
    void onMenu(wxCommandEvent& event);
    void onToolDropDown(wxAuiToolBarEvent& event);
    void post();
    void bringUpToDate(UiAction& action);
    void applyEnabledState(UiAction& action);

    std::vector<wxEvtHandler*> windows_;
    std::vector<UiAction*> actions_;
    std::vector<wxMenu*> menus_;
    std::vector<wxAuiToolBar*> auiToolbars_;
    bool fullRefreshPending_ = true;
    bool refreshQueued_ = false;
    int currentId_ = -1;
    bool lastResult_ = false;
    std::map<wxWindow*, std::vector<wxAcceleratorEntry>> accelerators_;
    std::map<wxEvtHandler*, std::vector<wxEvtHandler*>> controlsByWindow_;
    int posted_ = 0;
};

/// Keeps a window from repainting while many of its parts change. Guards nest process-wide: only the
/// outermost one on a window freezes and thaws it; one without a window does nothing.
class WindowUpdateLock
{
public:
    explicit WindowUpdateLock(wxWindow* window);
    ~WindowUpdateLock();
    WindowUpdateLock(const WindowUpdateLock&) = delete;
    WindowUpdateLock& operator=(const WindowUpdateLock&) = delete;

    /// Live guards that raised the nesting count.
    static int nesting();

private:
    wxWindow* window_ = nullptr;
    bool counted_ = false;
    bool locked_ = false;
};

} // namespace vork::gui::wx
