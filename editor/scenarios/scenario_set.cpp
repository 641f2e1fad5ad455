// Built-in and user scenarios applied to one message of a timing analysis.
#include "editor/scenarios/scenario_set.h"

#include "editor/scenarios/scenarios.h"
#include "editor/strings/res_string.h"

#include <algorithm>
#include <optional>

namespace editor {

std::string GetBuiltInScenarioName(int index)
{
    return index >= 0 && index < 4 ? VResString(36966 + static_cast<unsigned>(index)).str() : std::string();
}

std::vector<std::string> GetSelectedScenarioNames(const VSgbScenarioSet& set)
{
    std::vector<std::string> names;
    for (int bit = 0; bit < 4; ++bit)
        if (set.builtIns & (1u << bit))
            names.push_back(GetBuiltInScenarioName(bit));
    for (const VSgbScenarioManager* scenario : set.userScenarios)
        names.push_back(scenario->GetName());
    return names;
}

void ApplyScenarios(const VSgbScenarioSet& set, const VMessageAd* message, int& type, std::uint32_t& cycleTime,
    int& status)
{
    status = (type == 0 || type == 1 || type == 3) ? 2 : 3;
    if (type == 0 && set.Has(VSgbScenarioSet::kPeriodic))
        status = 0;
    if (type == 3 && set.Has(VSgbScenarioSet::kNetworkManagement))
        status = 0;
    if (type == 1) {
        const bool withDefault = set.Has(VSgbScenarioSet::kSporadicDefault);
        const bool minimalDelay = set.Has(VSgbScenarioSet::kSporadicMinimalDelay);
        if (withDefault && minimalDelay) {
            if (cycleTime == 0 || cycleTime > set.defCycleTime)
                cycleTime = set.defCycleTime;
            status = 0;
        } else if (withDefault) {
            cycleTime = set.defCycleTime;
            status = 0;
        } else if (minimalDelay && cycleTime != 0) {
            status = 0;
        }
    }
    if (set.userScenarios.empty())
        return;
    std::optional<int> offered;
    bool someUnlisted = false;
    for (const VSgbScenarioManager* scenario : set.userScenarios) {
        if (!message || !scenario->HasEntry(*message)) {
            someUnlisted = true;
            continue;
        }
        const int time = scenario->GetCycleTime(*message);
        if (time > 0)
            offered = offered ? std::min(*offered, time) : time;
    }
    if (offered) {
        cycleTime = static_cast<std::uint32_t>(*offered);
        type = 6;
        status = 0;
    } else if (someUnlisted && cycleTime != 0) {
        status = 0;
    }
}

} // namespace editor
