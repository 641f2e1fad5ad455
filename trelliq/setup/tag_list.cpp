// Tag name rule and tag list texts.
#include "trelliq/setup/tag_list.h"

#include <cwctype>

#include "vork/base/format.h"

// Checks tag names and works on tag lists held as one text with ";" between the tags. Searching
// and removing compare whole elements exactly, with case and blanks significant. None of these
// functions checks that the tags in a list are valid names.
bool isValidTagName(const vork::String& name)
{
    if (name.length() > 32)
        return false;
    for (std::size_t i = 0; i < name.length(); ++i) {
        const wchar_t c = name[i];
        if (!std::iswalnum(static_cast<wint_t>(c)) && c != L' ' && c != L'+' && c != L'-' && c != L'.'
            && c != L'_')
            return false;
    }
    return !name.trimmed().empty();
}

std::vector<vork::String> splitTagList(const vork::String& list)
{
    std::vector<vork::String> tags;
    std::size_t start = 0;
    while (start <= list.length()) {
        std::size_t end = list.findFirstOf(vork::String(";"), start);
        if (end == vork::String::npos)
            end = list.length();
        // Drops empty parts: "A;;B;" gives "A" and "B".
        if (end > start)
            tags.push_back(list.mid(start, end - start));
        start = end + 1;
    }
    return tags;
}

std::optional<std::pair<std::size_t, std::size_t>> findTagInList(const vork::String& list, const vork::String& tag)
{
    const std::wstring text(list.wc_str(), list.length());
    const std::wstring wanted(tag.wc_str(), tag.length());
    // A tag holding the separator is never one whole element.
    if (wanted.empty() || wanted.find(L';') != std::wstring::npos)
        return std::nullopt;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(wanted, from);
        if (at == std::wstring::npos)
            return std::nullopt;
        const std::size_t end = at + wanted.size();
        // A hit counts only between separators or the ends of the text. For "Race" in
        // "Racer;Race", the hit at 0 is followed by "r" and refused; the next, at 6, ends with the
        // text and gives 6 and 10.
        if ((at == 0 || text[at - 1] == L';') && (end == text.size() || text[end] == L';'))
            return std::make_pair(at, end);
        from = at + 1;
    }
}

bool removeTagFromList(vork::String& list, const vork::String& tag)
{
    const auto hit = findTagInList(list, tag);
    if (!hit)
        return false;
    std::wstring text(list.wc_str(), list.length());
    std::size_t end = hit->second;
    // One separator goes with the tag, so "A;B;C" without "B" is "A;C". A last element has none
    // after it, and the one before it stays; splitTagList ignores the empty part.
    if (end < text.size())
        ++end; // the ";" after it
    text.erase(hit->first, end - hit->first);
    list = vork::String(text);
    return true;
}

vork::String tagsTooltip(const vork::String& list)
{
    vork::String shown;
    if (list.empty()) {
        shown = vork::translate("none");
    } else {
        for (std::size_t i = 0; i < list.length(); ++i) {
            if (list[i] == L';')
                shown += L", ";
            else
                shown += vork::String(1, static_cast<wchar_t>(list[i]));
        }
    }
    return vork::FormatArgs(vork::translate("Tags: %0")).arg(shown).str();
}
