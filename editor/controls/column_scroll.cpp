/*
 * Scrolls columns sideways by hiding and showing whole columns, while the first column is left
 * alone. Hiding moves a width to savedWidth and sets it to 0; showing moves it back. Stepping
 * right hides the leftmost shown column, stepping left brings back the rightmost hidden one.
 */
#include "editor/controls/column_scroll.h"

namespace editor {

int VColumnScroller::ShownWidth(const std::vector<VScrollColumn>& columns)
{
    int width = 0;
    for (const VScrollColumn& column : columns)
        if (!column.hidden)
            width += column.width;
    return width;
}

int VColumnScroller::HiddenWidth(const std::vector<VScrollColumn>& columns)
{
    int width = 0;
    for (const VScrollColumn& column : columns)
        if (column.hidden)
            width += column.savedWidth;
    return width;
}

bool VColumnScroller::Overflows(const std::vector<VScrollColumn>& columns, int clientWidth)
{
    // Hidden widths count too, so scrolling does not change the answer: 100, 80 and 60 need 240
    // even with the 80 hidden.
    return ShownWidth(columns) + HiddenWidth(columns) > clientWidth;
}

bool VColumnScroller::RightActive(const std::vector<VScrollColumn>& columns, int clientWidth)
{
    return clientWidth < ShownWidth(columns);
}

bool VColumnScroller::LeftActive(const std::vector<VScrollColumn>& columns)
{
    return columns.size() > 1 && columns[1].hidden;
}

bool VColumnScroller::StepRight(std::vector<VScrollColumn>& columns)
{
    if (columns.size() < 2)
        return false;
    for (std::size_t i = 1; i < columns.size(); ++i) {
        VScrollColumn& column = columns[i];
        if (!column.hidden) {
            column.savedWidth = column.width;
            column.hidden = true;
            column.width = 0;
            return true;
        }
    }
    return false;
}

bool VColumnScroller::StepLeft(std::vector<VScrollColumn>& columns)
{
    // Runs from the last index down to 1; an empty list fails the test at once.
    for (std::size_t i = columns.size(); i-- > 1;) {
        VScrollColumn& column = columns[i];
        if (column.hidden) {
            column.hidden = false;
            column.width = column.savedWidth;
            return true;
        }
    }
    return false;
}

bool VColumnScroller::ShowOneThatFits(std::vector<VScrollColumn>& columns, int clientWidth)
{
    const int free = clientWidth - ShownWidth(columns);
    for (std::size_t i = columns.size(); i-- > 1;) {
        VScrollColumn& column = columns[i];
        // Strictly less: with 100 free, a column of 99 is shown and one of 100 is not.
        if (column.hidden && column.savedWidth < free) {
            column.hidden = false;
            column.width = column.savedWidth;
            return true;
        }
    }
    return false;
}

} // namespace editor
