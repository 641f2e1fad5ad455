// The scenarios a timing analysis runs with: four built-in ones and a selection of the database's own,
// and how they decide whether and how often a message is sent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace editor {

class VMessageAd;
class VSgbScenarioManager;

struct VSgbScenarioSet
{
    enum BuiltIn : unsigned {
        kPeriodic = 1u << 0, ///< "<Periodic Messages>"
        kNetworkManagement = 1u << 1, ///< "<OSEK Network Management>"
        kSporadicDefault = 1u << 2, ///< "<Sporadic Messages with Default>"
        kSporadicMinimalDelay = 1u << 3, ///< "<Sporadic Messages with Minimal Delay>"
    };
    unsigned builtIns = 0;
    std::uint32_t nmCycleTime = 0; ///< ms
    std::uint32_t defCycleTime = 0; ///< ms
    std::vector<const VSgbScenarioManager*> userScenarios; ///< not owned

    bool Has(BuiltIn scenario) const { return (builtIns & scenario) != 0; }
};

/// The name of built-in scenario 0..3 (the bit's position).
std::string GetBuiltInScenarioName(int index);
/// The names of the set built-in scenarios in bit order, then the user scenarios.
std::vector<std::string> GetSelectedScenarioNames(const VSgbScenarioSet& set);

/// Decides a message's status (0 accepted, 2 option off, 3 type always excluded) and may set its cycle
/// time (ms) and type (6 when a user scenario gives the time). message may be null: no user scenario
/// lists it then.
void ApplyScenarios(const VSgbScenarioSet& set, const VMessageAd* message, int& type, std::uint32_t& cycleTime,
    int& status);

} // namespace editor
