// Path shortening for labels.
#include "editor/compare/path_text.h"

#include <vector>

namespace editor {

// Works by estimate instead of measuring each candidate: the total starts at the width of the full
// text plus the marker, and each component dropped from the second on takes its own width and that
// of one separator off it, until the total fits or only the last component is left.
bool ShortenPathText(std::string& result, const std::string& text, int available, const VSgbTextWidth& width)
{
    if (width(text) < available) {
        result = text;
        return true;
    }
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == '/' || c == '\\') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    if (parts.empty()) {
        result = text;
        return false;
    }
    const std::string lead = !text.empty() && (text[0] == '/' || text[0] == '\\') ? "/" : "";
    const std::string marker = "/[..]";
    result = lead + parts.front() + marker;
    int running = width(text) + width(marker);
    std::size_t first = 1;
    // The bound on first protects the last component: for a/b/c only b can be dropped, giving
    // a/[..]/c.
    while (running > available && first + 1 < parts.size()) {
        running -= width("/") + width(parts[first]);
        ++first;
    }
    if (parts.size() == 1) {
        result = text;
        return false;
    }
    if (running > available) {
        result += "/" + parts.back();
        return false;
    }
    for (std::size_t i = first; i < parts.size(); ++i)
        result += "/" + parts[i];
    return true;
}

} // namespace editor
