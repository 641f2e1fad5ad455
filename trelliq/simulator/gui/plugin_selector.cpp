// The plug-in drop-down list.
#include "trelliq/simulator/gui/plugin_selector.h"

// Rebuilds the list from a fresh scan and ties each visible item to its plug-in by an index stored
// as item data, which holds only until the next fill().
SimPluginSelector::SimPluginSelector(wxWindow* parent, const vork::String& programFolder)
    : vork::gui::wx::ComboBox(parent, wxCB_READONLY)
    , locator_(programFolder)
{
    fill();
}

SimPluginSelector::~SimPluginSelector() = default;

void SimPluginSelector::fill()
{
    // Read before Clear() and the rescan, which discard the selection and the indices behind it.
    const std::optional<SimPluginInfo> previous = selectedPlugin();
    Clear();
    locator_.clear();
    locator_.refresh();
    const std::optional<SimPluginInfo> newest = locator_.newest();
    int select = -1;
    int defaultItem = -1;
    const auto& plugins = locator_.plugins();
    for (std::size_t i = 0; i < plugins.size(); ++i) {
        if (SimPluginLocator::isHidden(plugins[i]))
            continue;
        // Hidden plug-ins get no item, so an item's position can differ from the index it carries.
        const int item = appendItem(plugins[i].label(), static_cast<std::intptr_t>(i));
        if (previous && !previous->path.empty() && previous->path == plugins[i].path)
            select = item;
        if (newest && newest->path == plugins[i].path && defaultItem < 0)
            defaultItem = item;
    }
    // The earlier choice wins over the newest; with neither listed, -1 leaves nothing selected.
    setSelection(select >= 0 ? select : defaultItem);
}

std::optional<SimPluginInfo> SimPluginSelector::selectedPlugin() const
{
    const int selection = GetSelection();
    if (selection < 0)
        return std::nullopt;
    const auto index = static_cast<std::size_t>(clientObject(selection));
    if (index >= locator_.plugins().size())
        return std::nullopt;
    return locator_.plugins()[index];
}
