// What an edit in the running editor left in the saved file: the file's lines compared with the
// original's, and the values of every object as another run of the program reads them from the file.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace editor {

class VSgbDatabase;

namespace testing {

/// A line with its runs of blanks made one, and without blanks at its ends.
std::string Normal(const std::string& line);
/// The lines, each indented on a line of its own.
std::string Joined(const std::vector<std::string>& lines);
/// The lines of b that a lacks, and the lines of a that b lacks (each Normal, sorted).
std::pair<std::vector<std::string>, std::vector<std::string>> Difference(const std::string& a, const std::string& b);
/// Every value of every object of the database, one "kind name property=value" line each, sorted.
std::vector<std::string> Dump(VSgbDatabase& database);
/// The dump of the database another run of this test program reads from the file; empty (and a
/// test failure) when that run fails.
std::vector<std::string> FreshDump(const std::filesystem::path& file);
/// The key of a dump line: its text before "=".
std::string KeyOf(const std::string& line);

} // namespace testing
} // namespace editor
