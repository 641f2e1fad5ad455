/*
 * Sorts a list in three phases: every row is copied out, the copies are sorted stably, and they
 * are written back. The chosen column reaches the comparison through a file-level variable,
 * because the comparison is handed just two rows. Each comparison tries to read both cell texts as
 * numbers and falls back to a caseless text comparison when either does not read.
 */
#include "editor/controls/list_sort.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace editor {

namespace {

// The column of the sort under way, read by the comparison.
int gSortColumn = 0;

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A decimal floating-point number at the start of text: sign, digits, fraction and exponent, at
// least one digit before the exponent. Returns the characters read, 0 for none.
std::size_t readDecimal(const std::string& text, std::size_t pos, double& value)
{
    std::size_t i = pos;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    // A lone sign or "." has no digit and ends here, so the caller treats it as text.
    if (digits == 0)
        return 0;
    // The exponent counts only with a digit behind it. For "3e" the length stays 1, the caller
    // finds "e" left over and takes the whole as text.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j]))
                ++j;
            i = j;
        }
    }
    value = std::strtod(text.substr(pos, i - pos).c_str(), nullptr);
    return i - pos;
}

std::optional<double> readSortNumber(const std::string& text)
{
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n' || text[pos] == '\r'))
        ++pos;
    if (pos == text.size())
        return 0.0;
    double value = 0;
    std::size_t end = pos;
    // Without a digit after the prefix the decimal branch runs: "0x" reads as "0" with "x" left
    // over, so it is text.
    if (text.size() > pos + 2 && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')
        && isHexDigit(text[pos + 2])) {
        std::uint32_t bits = 0;
        end = pos + 2;
        while (end < text.size() && isHexDigit(text[end])) {
            const char c = text[end++];
            const unsigned digit = isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
            // Each digit moves the earlier ones up four bits: "0x1F" gives 1, then 16 + 15 = 31.
            // Past eight digits the highest ones drop out.
            bits = bits << 4 | digit;
        }
        value = static_cast<std::int32_t>(bits);
    } else {
        const std::size_t length = readDecimal(text, pos, value);
        if (length == 0)
            return std::nullopt;
        end = pos + length;
    }
    const std::string rest = text.substr(end);
    if (rest.empty() || rest == "*")
        return value;
    return std::nullopt;
}

int compareNoCase(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        // The range test must come before the bit is set: '@' | 0x20 is '`', so folding every byte
        // would make those two equal.
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<unsigned char>(ca | 0x20);
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<unsigned char>(cb | 0x20);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

const std::string& sortText(const VListRowCopy& row)
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    const std::size_t column = static_cast<std::size_t>(gSortColumn);
    return column < row.texts.size() ? row.texts[column] : none;
}

} // namespace

int CompareTextOrNumber(const std::string& a, const std::string& b)
{
    const std::optional<double> na = readSortNumber(a);
    const std::optional<double> nb = readSortNumber(b);
    if (!na || !nb)
        return compareNoCase(a, b);
    if (*na < *nb)
        return -1;
    return *na > *nb ? 1 : 0;
}

int SortListByColumn(VSortableRows& list, int column, bool ascending)
{
    const int columns = list.ColumnCount();
    if (column < 0 || column >= columns)
        return 0;
    const int rows = list.RowCount();
    std::vector<VListRowCopy> copies;
    copies.reserve(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        copies.push_back(list.ReadRow(row));
        // Pads or cuts each copy to the column count, so the sort column exists in every row.
        copies.back().texts.resize(static_cast<std::size_t>(columns));
    }
    gSortColumn = column;
    std::stable_sort(copies.begin(), copies.end(), [](const VListRowCopy& a, const VListRowCopy& b) {
        return CompareTextOrNumber(sortText(a), sortText(b)) < 0;
    });
    // Descending writes the ascending result bottom up: of four rows, copy 0 goes to row 3. Rows
    // that compare equal therefore come out reversed.
    for (int i = 0; i < rows; ++i)
        list.WriteRow(ascending ? i : rows - 1 - i, copies[static_cast<std::size_t>(i)]);
    return 1;
}

} // namespace editor
