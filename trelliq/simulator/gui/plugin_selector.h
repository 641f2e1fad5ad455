// SimPluginSelector: the drop-down list of display plug-ins of the simulator tab, with the newest
// variant chosen by default and the choice kept across refills while its file is found again.
#pragma once

#include "trelliq/simulator/plugin_locator.h"
#include "vork/widgets/combo_box.h"

#include <optional>

class SimPluginSelector : public vork::gui::wx::ComboBox
{
public:
    /// Fills the list from the locator of the program's folder (or the given one).
    explicit SimPluginSelector(wxWindow* parent, const vork::String& programFolder = vork::String());
    ~SimPluginSelector() override;

    void fill();
    /// The selected plug-in; none when nothing is selected.
    std::optional<SimPluginInfo> selectedPlugin() const;
    const SimPluginLocator& locator() const { return locator_; }

private:
    SimPluginLocator locator_;
};
