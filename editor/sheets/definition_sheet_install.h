// Puts the attribute-definition and value-table sheets behind their views' EditProperties (the views
// know no windows).
#pragma once

namespace editor {

/// Installs the openers of both view classes; RemoveDefinitionSheets takes them away again.
void InstallDefinitionSheets();
void RemoveDefinitionSheets();

} // namespace editor
