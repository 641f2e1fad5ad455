// Message results shown in the fast list.
#include "editor/busload/busload_list.h"

namespace editor {

// Presents message results as fast-list lines, delegating order, text and colour to the result
// code. FillBusloadList sorts pointers, not the results themselves, and hands the caller ownership
// of the lines. Each line points at its result, so the results vector must outlive the lines and
// must not reallocate. Less casts without a check, so a list may hold only lines of this class.
bool VBusloadResultLine::Less(const VFastListControlInterface& other, int column, bool ascending) const
{
    return BusloadResultLess(*mResult, *static_cast<const VBusloadResultLine&>(other).mResult, column, ascending);
}

VListColour VBusloadResultLine::TextColour() const
{
    const VBusloadColour c = mResult->GetTextColor();
    return { c.r, c.g, c.b };
}

std::vector<std::unique_ptr<VBusloadResultLine>> FillBusloadList(
    VFastListModel& model, const std::vector<VBusloadMessageResult>& results)
{
    std::vector<const VBusloadMessageResult*> sorted;
    for (const VBusloadMessageResult& result : results)
        sorted.push_back(&result);
    SortBusloadResults(sorted);
    std::vector<std::unique_ptr<VBusloadResultLine>> lines;
    // Old lines leave the model before new ones are added.
    model.ClearLines();
    for (const VBusloadMessageResult* result : sorted) {
        lines.push_back(std::make_unique<VBusloadResultLine>(*result));
        model.AddLine(*lines.back());
    }
    return lines;
}

std::vector<VFastListColumn> BusloadListColumns()
{
    std::vector<VFastListColumn> columns;
    for (int column = 0; column < GetBusloadColumnCount(); ++column)
        columns.push_back({ GetBusloadColumnTitle(column), GetBusloadColumnWidth(column) });
    return columns;
}

} // namespace editor
