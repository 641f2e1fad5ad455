// Text with numbered placeholders "<VarArg1>", "<VarArg2>" ... filled in one pass over the template:
// a placeholder is looked for only in the template's own text, never inside a value filled in
// earlier, so a value that itself holds "<VarArg2>" stays as it is.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace editor {

class PlaceholderText
{
public:
    PlaceholderText() = default;
    explicit PlaceholderText(std::string templateText)
        : mText(std::move(templateText))
    {
    }

    /// "<VarArg" followed by the number in decimal and ">".
    static std::string Placeholder(unsigned number);

    /// Appends template text, in which later fills look for placeholders.
    void AppendTemplate(std::string_view text);
    /// Appends text that is never searched, as a filled value is.
    void AppendFilled(std::string_view text);
    /// Appends another text with its template and filled parts.
    void Append(const PlaceholderText& other);

    /// Replaces the first occurrence of the placeholder in the template's text by the value; false
    /// (text unchanged) when there is none.
    bool Fill(std::string_view placeholder, std::string_view value);
    /// Fill with Placeholder(number).
    bool Fill(unsigned number, std::string_view value) { return Fill(Placeholder(number), value); }

    const std::string& Text() const { return mText; }

private:
    std::string mText;
    std::vector<std::pair<std::size_t, std::size_t>> mFilled; ///< [begin, end) of filled values, in order
};

} // namespace editor
