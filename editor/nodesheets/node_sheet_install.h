// Puts the sheets of nodes, control units, environment variables and node groups behind the views'
// EditProperties (the views know no windows).
#pragma once

namespace editor {

/// Installs the openers of these view classes and of the control unit and node relation rows;
/// RemoveNodeSheets takes them away again.
void InstallNodeSheets();
void RemoveNodeSheets();

} // namespace editor
