// The pictures of the main toolbar's buttons: small vector drawings, one per command, sharp at
// every scale the toolkit asks for.
#pragma once

#include <string>

class wxBitmapBundle;

namespace editor {

/// The picture's SVG text for the command's button; empty for a command without one.
std::string ToolIconSvg(unsigned command);
/// The picture of the command's button, 16 by 16 at scale 1; an empty bundle for a command
/// without one.
wxBitmapBundle ToolIcon(unsigned command);

} // namespace editor
