#include "editor/strings/string_table.h"

#include <optional>

namespace editor {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// The text of a quoted C literal starting at text[pos] == '"'; pos ends behind the closing quote.
std::optional<std::string> readQuoted(std::string_view line, std::size_t& pos)
{
    std::string text;
    for (++pos; pos < line.size(); ++pos) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            return text;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        if (++pos == line.size())
            return std::nullopt;
        switch (line[pos]) {
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        case '"':
            text += '"';
            break;
        case '\\':
            text += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

StringTable StringTable::Parse(std::string_view bytes, std::vector<std::string>* errors)
{
    StringTable table;
    std::size_t lineNumber = 0;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        ++lineNumber;

        std::size_t pos = 0;
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        if (pos == line.size() || line[pos] == '#')
            continue;
        auto fail = [&](const char* what) {
            if (errors)
                errors->push_back("line " + std::to_string(lineNumber) + ": " + what);
        };
        unsigned long id = 0;
        const std::size_t digits = pos;
        while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && id <= 0xFFFFFFFFul)
            id = id * 10 + static_cast<unsigned long>(line[pos++] - '0');
        if (pos == digits || id > 0xFFFFFFFFul) {
            fail("no text number");
            continue;
        }
        const std::size_t afterNumber = pos;
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        if (pos == afterNumber || pos == line.size() || line[pos] != '"') {
            fail("no quoted text after the number");
            continue;
        }
        std::optional<std::string> text = readQuoted(line, pos);
        if (!text) {
            fail("bad quoted text");
            continue;
        }
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        if (pos != line.size()) {
            fail("characters after the text");
            continue;
        }
        if (!table.mTexts.emplace(static_cast<unsigned>(id), std::move(*text)).second)
            fail("number given twice");
    }
    return table;
}

const std::string* StringTable::Find(unsigned id) const
{
    const auto it = mTexts.find(id);
    return it == mTexts.end() ? nullptr : &it->second;
}

} // namespace editor
