// Fast list lines, sorting and column layouts.
#include "editor/fastlist/fast_list.h"

#include "editor/shell/assertion.h"

#include <algorithm>
#include <cstdlib>

namespace editor {

namespace {

VListColour gListText{ 0, 0, 0 };
VListColour gListBackground{ 0xFF, 0xFF, 0xFF };

// The decimal number at pos (after optional blanks), or none.
bool readLayoutNumber(const std::string& text, std::size_t pos, long& value)
{
    if (pos >= text.size())
        return false;
    const char* start = text.c_str() + pos;
    char* end = nullptr;
    value = std::strtol(start, &end, 10);
    return end != start;
}

} // namespace

VListColour GetListTextColour() { return gListText; }
VListColour GetListBackgroundColour() { return gListBackground; }

void SetListColours(VListColour text, VListColour background)
{
    gListText = text;
    gListBackground = background;
}

VFastListControlInterface::~VFastListControlInterface() = default;

VFastListModel::VFastListModel(int initialSortColumn, bool markPrefix)
    : mSortColumn(initialSortColumn)
    , mMarkPrefix(markPrefix)
{
}

VFastListControlInterface& VFastListModel::Line(std::size_t item) const { return *mLines.at(item); }

std::string VFastListModel::CellText(long item, int column) const
{
    SgbAssert(item >= 0 && static_cast<std::size_t>(item) < mLines.size(),
        "iItemIndex >= 0 && (unsigned int) iItemIndex < mMessages.size()", __FILE__, __LINE__);
    const VFastListControlInterface& line = *mLines[static_cast<std::size_t>(item)];
    std::string text = line.Text(column);
    if (mMarkPrefix && column == 0) {
        const int state = line.CheckState();
        if (state == 1)
            text.insert(0, "O ");
        else if (state == 2)
            text.insert(0, "X ");
    }
    return text;
}

void VFastListModel::ClickColumn(int column)
{
    if (column == mSortColumn) {
        mAscending = !mAscending;
    } else {
        mSortColumn = column;
        mAscending = true;
    }
    Sort();
}

void VFastListModel::Sort()
{
    if (mSortColumn == kNoSortColumn)
        return;
    const int column = mSortColumn;
    const bool ascending = mAscending;
    std::stable_sort(mLines.begin(), mLines.end(),
        [column, ascending](const VFastListControlInterface* a, const VFastListControlInterface* b) {
            return a->Less(*b, column, ascending);
        });
}

void VFastListModel::Activate(const std::vector<long>& items)
{
    for (long item : items)
        if (item >= 0 && static_cast<std::size_t>(item) < mLines.size())
            mLines[static_cast<std::size_t>(item)]->Activate();
}

std::string SaveFastListLayout(
    const std::vector<std::string>& titles, const std::vector<int>& order, const std::vector<int>& widths)
{
    std::string text;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        text += titles[i];
        text += ';';
        text += std::to_string(i < order.size() ? order[i] : static_cast<int>(i));
        text += ';';
        text += std::to_string(i < widths.size() ? widths[i] : 0);
        text += '|';
    }
    return text;
}

void RestoreFastListLayout(const std::string& text, const std::vector<std::string>& titles, std::vector<int>& order,
    std::vector<int>& widths)
{
    const auto count = static_cast<long>(titles.size());
    order.resize(titles.size());
    widths.resize(titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (titles[i].empty())
            continue;
        const std::size_t at = text.find(titles[i]);
        if (at == std::string::npos)
            continue;
        const std::size_t first = text.find(';', at + titles[i].size());
        if (first == std::string::npos)
            continue;
        long value = 0;
        if (readLayoutNumber(text, first + 1, value) && value >= 0 && value < count)
            order[i] = static_cast<int>(value);
        const std::size_t second = text.find(';', first + 1);
        if (second != std::string::npos && readLayoutNumber(text, second + 1, value) && value > 0 && value < 500)
            widths[i] = static_cast<int>(value);
    }
}

} // namespace editor
