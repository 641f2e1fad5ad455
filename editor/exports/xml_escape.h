// Text for the editor's XML files: markup characters as entities, control characters as blanks, the
// text cut at a zero byte, and every byte above 127 (Windows-1252) as the reference of its Unicode
// character, so that the file holds ASCII only.
#pragma once

#include <string>
#include <string_view>

namespace editor {

std::string XmlEscape(std::string_view text);

} // namespace editor
