// Helpers of the LDF tests: texts registered in memory, a recording writer in place of a database,
// and whole conversions to DBC text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ldf_test {

/// A text registered with the library for the time of a test, and its LDF path.
class MemoryText
{
public:
    explicit MemoryText(std::string_view text);
    ~MemoryText();
    MemoryText(const MemoryText&) = delete;
    MemoryText& operator=(const MemoryText&) = delete;
    const std::string& path() const { return mPath; }

private:
    std::string mName;
    std::string mPath;
};

/// One error as the writer receives it.
struct Report
{
    std::string text;
    int line = 0;
    std::string token;
    int kind = 0;
};

/// ParseFile of text with a recording writer registered (as the database import does): the run's
/// errors and the reports; the run is ended afterwards.
struct Parsed
{
    int errors = 0;
    std::vector<Report> reports;
};
Parsed parseRecorded(std::string_view text);

/// ParseFile and, when it found no error, the conversion to DBC text (no file).
struct Conversion
{
    int parseErrors = 0;
    int printResult = -1;
    std::string dbc;
    std::string messages;
};
Conversion convert(std::string_view text);

/// A small valid LDF file (26 lines, listed in the test support source).
std::string baseLdf();
/// text with the single occurrence of from replaced by to.
std::string edited(std::string text, std::string_view from, std::string_view to);

} // namespace ldf_test
