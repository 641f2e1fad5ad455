// The action handler: action registry, dispatch of command and drop-down events, batched refreshes.
#include "vork/gui/action_handler.h"

#include "vork/gui/ui_action.h"

#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <algorithm>

namespace vork::gui::wx {

wxDEFINE_EVENT(EVT_ACTION_REFRESH, wxCommandEvent);

namespace {

int nestingCount = 0;

wxWindow* topWindow()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

} // namespace

ActionHandler& ActionHandler::instance()
{
    static ActionHandler handler;
    return handler;
}

ActionHandler::ActionHandler()
{
    Bind(EVT_ACTION_REFRESH, [this](wxCommandEvent&) { refresh(); });
}

ActionHandler::~ActionHandler() = default;

void ActionHandler::attachWindow(wxEvtHandler* window)
{
    if (!window)
        return;
    const bool first = std::find(windows_.begin(), windows_.end(), window) == windows_.end();
    windows_.push_back(window);
    if (!first)
        return;
    window->Bind(wxEVT_MENU, &ActionHandler::onMenu, this);
    window->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &ActionHandler::onToolDropDown, this);
    refresh();
}

void ActionHandler::detachWindow(wxEvtHandler* window)
{
    auto it = std::find(windows_.begin(), windows_.end(), window);
    if (it == windows_.end())
        return;
    windows_.erase(it);
    if (std::find(windows_.begin(), windows_.end(), window) != windows_.end())
        return;
    window->Unbind(wxEVT_MENU, &ActionHandler::onMenu, this);
    window->Unbind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, &ActionHandler::onToolDropDown, this);
    auto controls = controlsByWindow_.find(window);
    if (controls == controlsByWindow_.end())
        return;
    for (wxEvtHandler* control : controls->second) {
        std::erase(menus_, control);
        std::erase_if(
            auiToolbars_, [control](wxAuiToolBar* t) { return static_cast<wxEvtHandler*>(t) == control; });
    }
    controlsByWindow_.erase(controls);
}

void ActionHandler::addAction(UiAction* action)
{
    if (std::find(actions_.begin(), actions_.end(), action) != actions_.end())
        return;
    auto at = std::find_if(
        actions_.begin(), actions_.end(), [action](UiAction* a) { return a->id() >= action->id(); });
    actions_.insert(at, action);
    fullRefreshPending_ = true;
}

void ActionHandler::removeAction(UiAction* action)
{
    std::erase(actions_, action);
    fullRefreshPending_ = true;
}

void ActionHandler::addMenu(wxMenu* menu, wxWindow* owner)
{
    if (std::find(menus_.begin(), menus_.end(), menu) != menus_.end())
        return;
    controlsByWindow_[owner].push_back(menu);
    menus_.push_back(menu);
    fullRefreshPending_ = true;
}

void ActionHandler::removeMenu(wxMenu* menu)
{
    if (std::find(menus_.begin(), menus_.end(), menu) == menus_.end())
        return;
    std::erase(menus_, menu);
    for (auto& [window, controls] : controlsByWindow_)
        std::erase(controls, static_cast<wxEvtHandler*>(menu));
    fullRefreshPending_ = true;
}

void ActionHandler::addAuiToolbar(wxAuiToolBar* toolbar, wxWindow* owner)
{
    if (std::find(auiToolbars_.begin(), auiToolbars_.end(), toolbar) != auiToolbars_.end())
        return;
    attachWindow(toolbar);
    controlsByWindow_[owner].push_back(toolbar);
    auiToolbars_.push_back(toolbar);
    fullRefreshPending_ = true;
}

void ActionHandler::removeAuiToolbar(wxAuiToolBar* toolbar)
{
    if (std::find(auiToolbars_.begin(), auiToolbars_.end(), toolbar) == auiToolbars_.end())
        return;
    detachWindow(toolbar);
    std::erase(auiToolbars_, toolbar);
    for (auto& [window, controls] : controlsByWindow_)
        std::erase(controls, static_cast<wxEvtHandler*>(toolbar));
    fullRefreshPending_ = true;
}

UiAction* ActionHandler::findAction(int id) const
{
    auto at = std::lower_bound(
        actions_.begin(), actions_.end(), id, [](const UiAction* a, int value) { return a->id() < value; });
    return at != actions_.end() && (*at)->id() == id ? *at : nullptr;
}

bool ActionHandler::trigger(ActionEventArgs& context)
{
    if (context.action) {
        currentId_ = context.action->id();
        context.handled = true;
        context.action->trigger(context);
    }
    lastResult_ = context.handled;
    return context.handled;
}

bool ActionHandler::triggerFromMenu(int id)
{
    UiAction* action = findAction(id);
    if (!action)
        return false;
    ActionEventArgs context(action);
    return trigger(context);
}

void ActionHandler::onMenu(wxCommandEvent& event)
{
    UiAction* action = findAction(event.GetId());
    if (!action) {
        event.Skip();
        return;
    }
    if (action->flags() & UiAction::DropDown)
        return; // drop-down actions run from their drop-down event
    currentId_ = event.GetId();
    ActionEventArgs context(action, &event);
    if (!trigger(context))
        event.Skip();
}

void ActionHandler::onToolDropDown(wxAuiToolBarEvent& event)
{
    if (UiAction* action = findAction(event.GetId())) {
        currentId_ = event.GetId();
        ActionEventArgs context(action, &event);
        context.mode = event.IsDropDownClicked() ? 2 : 0;
        if (trigger(context))
            return;
    }
    event.Skip();
}

void ActionHandler::post()
{
    ++posted_;
    QueueEvent(new wxCommandEvent(EVT_ACTION_REFRESH, 0));
}

void ActionHandler::requestFullRefresh()
{
    if (fullRefreshPending_ && refreshQueued_)
        return;
    fullRefreshPending_ = true;
    refreshQueued_ = true;
    post();
}

void ActionHandler::requestStateRefresh()
{
    if (refreshQueued_)
        return;
    refreshQueued_ = true;
    post();
}

void ActionHandler::applyEnabledState(UiAction& action)
{
    const bool enabled = action.isEnabled();
    for (wxMenu* menu : menus_)
        if (menu->FindItem(action.id()))
            menu->Enable(action.id(), enabled);
    for (wxAuiToolBar* toolbar : auiToolbars_) {
        if (toolbar->FindTool(action.id()))
            toolbar->EnableTool(action.id(), enabled);
        toolbar->Refresh();
    }
}

void ActionHandler::bringUpToDate(UiAction& action)
{
    const std::uint32_t flags = action.flags();
    if (flags & UiAction::AppearanceChanged) {
        action.clearChangedMarks();
        for (wxMenu* menu : menus_)
            if (wxMenuItem* item = menu->FindItem(action.id()))
                action.fillMenuItem(item);
        for (wxAuiToolBar* toolbar : auiToolbars_)
            if (wxAuiToolBarItem* tool = toolbar->FindTool(action.id()))
                fillAuiToolBarItem(action, tool, toolbar);
    } else if (flags & UiAction::StateChanged) {
        action.setChanged(false);
        applyEnabledState(action);
    }
}

void ActionHandler::refresh()
{
    if (!fullRefreshPending_) {
        refreshStates();
        return;
    }
    wxWindow* top = topWindow();
    wxMenuBar* bar = nullptr;
    if (auto* frame = dynamic_cast<wxFrame*>(top))
        bar = frame->GetMenuBar();
    const bool freezeBar = bar && !bar->IsFrozen();
    if (freezeBar)
        bar->Freeze();
    struct Thaw
    {
        wxMenuBar* bar;
        ~Thaw()
        {
            if (bar)
                bar->Thaw();
        }
    } thaw { freezeBar ? bar : nullptr };
    WindowUpdateLock lock(top);

    fullRefreshPending_ = false;
    refreshQueued_ = false;
    for (auto& [window, entries] : accelerators_)
        entries.clear();
    for (UiAction* action : actions_) {
        bringUpToDate(*action);
        const ActionAccelerator& a = action->accelerator();
        if (action->owner() && a.keyCode != 0)
            accelerators_[action->owner()].emplace_back(a.modifiers, a.keyCode, a.commandId, a.item);
    }
    std::erase_if(accelerators_, [](const auto& entry) { return entry.second.empty(); });
    for (auto& [window, entries] : accelerators_)
        window->SetAcceleratorTable(wxAcceleratorTable(int(entries.size()), entries.data()));
    for (wxAuiToolBar* toolbar : auiToolbars_)
        toolbar->Realize();
}

void ActionHandler::refreshStates()
{
    if (!refreshQueued_)
        return;
    WindowUpdateLock lock(topWindow());
    refreshQueued_ = false;
    for (UiAction* action : actions_)
        if (action->flags() & UiAction::StateChanged) {
            action->setChanged(false);
            applyEnabledState(*action);
        }
}

WindowUpdateLock::WindowUpdateLock(wxWindow* window)
    : window_(window)
{
    if (!window_)
        return;
    counted_ = true;
    if (nestingCount++ == 0) {
        window_->Freeze();
        locked_ = true;
    }
}

WindowUpdateLock::~WindowUpdateLock()
{
    if (!counted_)
        return;
    if (--nestingCount == 0 && locked_)
        window_->Thaw();
}

int WindowUpdateLock::nesting()
{
    return nestingCount;
}

} // namespace vork::gui::wx
