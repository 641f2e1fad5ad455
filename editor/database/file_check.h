// What is wrong with a database file that cannot be read, told before (or after) the provider tries.
#pragma once

#include <string>

namespace editor {

/// The refusal of a path given as a database file, naming it: a missing file, a link to nothing, a
/// folder, a pipe, socket or device, a file that cannot be read, an empty file, or UTF-16 text.
/// Empty when the path is a regular file worth handing to the provider.
std::string DatabaseFileRefusal(const std::string& path);

/// After a read failed: a note on binary content (a zero byte, with its line), else empty.
std::string BinaryContentNote(const std::string& path);

} // namespace editor
