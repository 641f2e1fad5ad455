// Opening a tool's database so that a failure says which file and why in one box: the notes the
// database layers show while a file opens are held back and told with the failure.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tools {

class dbcom;

/// Opens file on db (dbcom::open_connection). Empty when it opened; the notes shown meanwhile are then
/// shown after it as they came. Otherwise "Failed to open File <file>" followed, after a blank line,
/// by why: what is wrong with the path itself (missing, a link to nothing, a folder, empty, UTF-16
/// text), else the reasons the reader gave, else a note on binary content. A path the first check
/// refuses is not handed to the provider at all. An empty name gives the first line alone.
/// Throws what open_connection throws.
std::string openDatabase(dbcom& db, const std::string& file);

/// Ends the database opened from file with dbcom::closedb(withCommit). Empty when that worked. When
/// the commit fails: "Failed to write File <file>", after a blank line what stands in the way of a
/// save there (platform::files::saveRefusalText), the notes the provider showed meanwhile and the
/// error's number and description, and that the file keeps what it held (a DBC file
/// is replaced only by a whole save). Other errors are thrown as closedb throws them.
std::string closeDatabase(dbcom& db, const std::string& file, bool withCommit);

/// "Failed to open File <file>" with the reasons after it, each line of them shortened to
/// kLongestReasonLine bytes by cutting out of its middle (the quoted text, never its end), and bytes
/// in it that are no UTF-8 named by their numbers ("(byte 0x8B is no UTF-8 text)") unless the line
/// names them already.
std::string openFailureText(const std::string& file, const std::vector<std::string>& reasons);

inline constexpr std::size_t kLongestReasonLine = 240;

} // namespace tools
