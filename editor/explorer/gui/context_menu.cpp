/*
 * Turns a menu held as data into a toolkit menu, recursing into submenus, then sets each command's
 * state from the caller's callbacks. Tracking builds, updates, lets the one process-wide observer
 * look, then pops the menu up and runs the choice after translating its id back.
 */
#include "editor/explorer/gui/internal/context_menu.h"

#include "mfc/menu_resource.h"
#include "vork/gui/dialog.h"

#include <wx/menu.h>
#include <wx/window.h>

namespace editor {

namespace {

std::function<void(wxWindow&, wxMenu&)>& ContextMenuObserver()
{
    static std::function<void(wxWindow&, wxMenu&)> observer;
    return observer;
}

} // namespace

wxMenu* BuildToolkitMenu(const VSgbMenu& menu)
{
    auto* built = new wxMenu;
    for (const VSgbMenuItem& item : menu.Items()) {
        if (item.separator)
            built->AppendSeparator();
        else if (item.submenu)
            built->AppendSubMenu(BuildToolkitMenu(*item.submenu), wxString::FromUTF8(item.text));
        else
            built->Append(ToToolkitId(static_cast<unsigned>(item.id)), wxString::FromUTF8(item.text));
    }
    return built;
}

void UpdateToolkitMenu(wxMenu& menu, const VSgbCommandState& state, const VSgbCommandRoute& routed)
{
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        if (wxMenu* sub = item->GetSubMenu()) {
            // Only the submenu's contents are updated; the entry that opens it keeps its state.
            UpdateToolkitMenu(*sub, state, routed);
            continue;
        }
        const unsigned command = FromToolkitId(item->GetId());
        const std::optional<bool> enabled = state(command);
        // A rule's answer wins, even false for a routed command. Without one, 0xF000 and above
        // stay enabled unrouted, while 0xEFFF needs a route.
        item->Enable(enabled.has_value() ? *enabled : (command >= 0xF000 || routed(command)));
    }
}

void TrackContextMenu(wxWindow& window, const VSgbMenu& menu, const wxPoint& point, const VSgbCommandState& state,
    const VSgbCommandRoute& routed, const std::function<void(unsigned command)>& run)
{
    // The menu dies on return, so an observer must not keep the reference.
    std::unique_ptr<wxMenu> built(BuildToolkitMenu(menu));
    UpdateToolkitMenu(*built, state, routed);
    if (ContextMenuObserver())
        ContextMenuObserver()(window, *built);
    const int chosen = vork::gui::wx::popupMenuSelection(window, *built, point);
    if (chosen != wxID_NONE)
        run(FromToolkitId(chosen));
}

void SetContextMenuObserver(std::function<void(wxWindow& window, wxMenu& menu)> observer)
{
    // Replaces the previous observer; an empty function turns observing off.
    ContextMenuObserver() = std::move(observer);
}

} // namespace editor
