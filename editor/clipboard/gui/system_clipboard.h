// The clipboard manager's system side: a Copy puts the snapshot on the toolkit's clipboard under the
// editor's registered format, a drag runs the program's drag over its windows with the snapshot as
// its data. Windows that take drops ask DragKeyState for the keys held and map drop effects.
#pragma once

#include <cstdint>
#include <vector>

class wxDataObject;

namespace editor {

/// Installs both sides into the program's clipboard manager.
void InstallSystemClipboard();
/// The snapshot of the editor's format on the system clipboard; empty when there is none.
std::vector<std::uint8_t> ReadEditorClipboard();
/// A data object carrying the snapshot under the editor's format (the caller owns it).
wxDataObject* MakeEditorDataObject(const std::vector<std::uint8_t>& snapshot);
/// The key-state bits of the keys held now (Shift, Control, Alt).
unsigned DragKeyState();
/// The toolkit's drag result for a drop effect (copy, move, link; anything else none).
int ToToolkitDragResult(int dropEffect);

} // namespace editor
