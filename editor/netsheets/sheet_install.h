// Puts the sheets of networks, vehicles, signal-group placements and virtual signals behind the views'
// EditProperties (the views know no windows).
#pragma once

namespace editor {

/// Installs the openers of these view classes; RemoveNetworkSheets takes them away again.
void InstallNetworkSheets();
void RemoveNetworkSheets();

} // namespace editor
