// The object commands of the explorer tree: what each command number does to the selected item's
// object, when it is enabled, and the item's context menu trimmed for the object and the database.
#pragma once

#include "editor/explorer/explorer_commands.h"

#include <optional>

namespace editor {

class VSgbExplTree;

class VSgbExplTreeCommands
{
public:
    explicit VSgbExplTreeCommands(VSgbExplTree& tree);

    bool Handles(unsigned command) const;
    /// The command's update: enabled or not; nothing for a command without an update rule.
    std::optional<bool> IsEnabled(unsigned command);
    void Execute(unsigned command);
    /// The selected object's context menu; nothing without a selection or a menu.
    std::optional<VSgbMenu> ContextMenu();

private:
    bool ProviderCanSave() const;
    bool IsEnvironmentVariables(VSgbViewDataRoot* selection) const;
    /// Edit of the selection; a transmitted signal learns its node from the item two levels up.
    void EditSelected();
    void DoNew();
    void DoDelete();
    void DoNewMultiplexedGroup();
    void DoPaste();
    void DoNewGroup(bool multiplexor);
    void DoPlugIn(unsigned command);

    VSgbExplTree& mTree;
};

/// The multiplexor groups of a message.
int CountMultiplexorGroups(VSgbDatabase& database, const VDataAdRoot& message);

} // namespace editor
