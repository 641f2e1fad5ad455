#include "vork/base/text_replace.h"

#include "vork/base/format.h"

#include <vector>

namespace vork {

namespace {

wchar_t upperAscii(wchar_t c)
{
    return c >= L'a' && c <= L'z' ? wchar_t(c - L'a' + L'A') : c;
}

String upperAscii(const String& text)
{
    String out = text;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = upperAscii(out[i]);
    return out;
}

} // namespace

void collapseSpaces(String& text)
{
    String out;
    out.reserve(text.size());
    bool blank = false;
    for (const wxUniChar c : text) {
        if (c == L' ') {
            if (!blank)
                out += L' ';
            blank = true;
        } else {
            out += c;
            blank = false;
        }
    }
    text = out;
}

void removeAllNoCase(String& text, const String& pattern)
{
    if (pattern.empty())
        return;
    const String upperPattern = upperAscii(pattern);
    String upper = upperAscii(text);
    std::size_t at = 0;
    while ((at = upper.find(upperPattern, at)) != String::npos) {
        upper.erase(at, upperPattern.size());
        text.erase(at, upperPattern.size());
    }
}

void replaceAll(String& text, const String& searched, const String& replacement)
{
    if (searched.empty())
        return;
    std::size_t at = text.find(searched);
    if (at == String::npos)
        return;
    String out;
    out.reserve(text.size() + replacement.size());
    std::size_t from = 0;
    while (at != String::npos) {
        out.append(text, from, at - from);
        out += replacement;
        from = at + searched.size();
        at = text.find(searched, from);
    }
    out.append(text, from, String::npos);
    text = out;
}

String formatString3(const String& format, const String& a1, const String& a2, const String& a3)
{
    return formatPlaceholders(format, std::vector<String> { a1, a2, a3 });
}

String formatString4(
    const String& format, const String& a1, const String& a2, const String& a3, const String& a4)
{
    return formatPlaceholders(format, std::vector<String> { a1, a2, a3, a4 });
}

} // namespace vork
