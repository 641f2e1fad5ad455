#include "vork/update/update_rules.h"

#include "vork/files/paths.h"
#include "vork/files/special_folders.h"

#include <array>
#include <climits>
#include <cwctype>

namespace vork {
namespace {

// Reads up to four dot-separated numbers as a "%d.%d.%d.%d" scan does; the rest stay 0. Numbers too
// large for 32 bits stop at the largest value.
std::array<long long, 4> versionNumbers(const String& text)
{
    std::array<long long, 4> numbers {};
    std::size_t at = 0;
    const std::size_t size = text.length();
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            if (at >= size || text[at] != L'.')
                break;
            ++at;
        }
        while (at < size && std::iswspace(static_cast<wint_t>(text[at])))
            ++at;
        bool negative = false;
        if (at < size && (text[at] == L'-' || text[at] == L'+'))
            negative = text[at++] == L'-';
        const std::size_t start = at;
        long long value = 0;
        while (at < size && text[at] >= L'0' && text[at] <= L'9') {
            value = std::min<long long>(value * 10 + (text[at] - L'0'), INT_MAX);
            ++at;
        }
        if (at == start)
            break;
        numbers[i] = negative ? -value : value;
    }
    return numbers;
}

bool isAsciiLetterOrDigit(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9');
}

} // namespace

bool isNewerVersion(const String& feedVersion, const String& appVersion)
{
    return versionNumbers(appVersion) < versionNumbers(feedVersion);
}

String fileNameText(const String& text)
{
    String out;
    for (std::size_t i = 0; i < text.length(); ++i) {
        const wchar_t c = text[i];
        if (isAsciiLetterOrDigit(c) || c == L'.')
            out += c;
        else if (c == L' ' && (i == 0 || text[i - 1] != L' '))
            out += c;
    }
    return out;
}

String installerFilePath(const AppUpdateItem& item)
{
    const String name
        = L"Setup " + fileNameText(item.name) + L" " + fileNameText(item.version) + L" Update.exe";
    return joinPath(downloadsFolder(), name);
}

} // namespace vork
