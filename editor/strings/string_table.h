// A string table: texts by number, parsed from the compiled-in table file of a program or a language
// module (one text per line: the number, blanks, and the text in double quotes with C escapes).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace editor {

class StringTable
{
public:
    /// Parses table bytes. A line that is not a comment ("#"), blank or a well-formed entry is skipped
    /// and described in errors (when given); of two entries with one number the first counts.
    static StringTable Parse(std::string_view bytes, std::vector<std::string>* errors = nullptr);

    /// The text of a number, or null when the table has none.
    const std::string* Find(unsigned id) const;
    std::size_t Size() const { return mTexts.size(); }

private:
    std::unordered_map<unsigned, std::string> mTexts;
};

} // namespace editor
