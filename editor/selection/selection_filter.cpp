#include "editor/selection/selection_filter.h"

#include <algorithm>
#include <numeric>

namespace editor {

namespace {

unsigned char foldSelectByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'A' && byte <= 'Z') ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

} // namespace

int CompareNamesNoCase(const std::string& lhs, const std::string& rhs)
{
    const std::size_t common = std::min(lhs.size(), rhs.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char a = foldSelectByte(lhs[i]);
        const unsigned char b = foldSelectByte(rhs[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (lhs.size() == rhs.size())
        return 0;
    return lhs.size() < rhs.size() ? -1 : 1;
}

std::vector<std::size_t> SortedNameOrder(const std::vector<std::string>& names)
{
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t { 0 });
    std::stable_sort(order.begin(), order.end(),
        [&names](std::size_t a, std::size_t b) { return CompareNamesNoCase(names[a], names[b]) < 0; });
    return order;
}

bool PassesSelectFilter(const std::vector<std::string>& texts, int column, const std::string& value)
{
    if (column < 0 || static_cast<std::size_t>(column) >= texts.size())
        return false;
    const std::string& text = texts[static_cast<std::size_t>(column)];
    if (text.size() < value.size())
        return false;
    for (std::size_t i = 0; i < value.size(); ++i)
        if (foldSelectByte(text[i]) != foldSelectByte(value[i]))
            return false;
    return true;
}

} // namespace editor
