/*
 * Cuts filter text at a separator and uses the pieces in two ways: parseFileFilter keeps empty
 * pieces so descriptions and patterns stay in step, while defaultExtension drops them as it looks
 * for a usable extension.
 */
#include "vork/files/file_filter.h"

namespace vork {
namespace {

// With keepEmpty, "a||b" gives "a", "" and "b", and empty text gives one empty part; without it,
// empty text gives no parts.
std::vector<String> split(const String& text, wchar_t separator, bool keepEmpty)
{
    std::vector<String> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        const String part = text.mid(start, end == String::npos ? String::npos : end - start);
        if (keepEmpty || !part.empty())
            parts.push_back(part);
        if (end == String::npos)
            break;
        start = end + 1;
    }
    return parts;
}

} // namespace

std::vector<FileFilterPair> parseFileFilter(const String& filter)
{
    const std::vector<String> parts = split(filter, L'|', true);
    std::vector<FileFilterPair> pairs;
    for (std::size_t i = 0; i < parts.size(); i += 2)
        pairs.emplace_back(parts[i], i + 1 < parts.size() ? parts[i + 1] : String());
    return pairs;
}

String defaultExtension(const FileFilterPair& pair)
{
    for (const String& pattern : split(pair.second, L';', false)) {
        const std::size_t dot = pattern.find(L'.');
        if (dot == String::npos)
            continue;
        // "*.tar.gz" gives "tar.gz", while "*.*" leaves "*" and the search moves on to the next
        // pattern.
        const String extension = pattern.mid(dot + 1);
        if (extension.find(L'*') == String::npos)
            return extension;
    }
    return String();
}

} // namespace vork
