#include "editor/app/list_export_command.h"

#include "editor/adapters/signal_ad.h"
#include "editor/document/sgb_document.h"
#include "editor/exports/exact_number.h"
#include "editor/exports/list_texts.h"
#include "editor/gui/editor_lists.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/signal_views.h"

#include "mfc/list_ctrl.h"

#include <wx/window.h>

#include <optional>
#include <vector>

namespace editor {

namespace {

/// The signal a row of an object list shows (itself or placed in a message); none for another row.
const VSignalAd* SignalOfRow(const CListCtrl& list, int row)
{
    const auto* objects = dynamic_cast<const VSgbListCtrlEx*>(&list);
    VSgbViewDataRoot* view = objects ? objects->GetViewData(row) : nullptr;
    if (auto* signal = dynamic_cast<VSgbViewSignal*>(view))
        return &signal->GetData();
    if (auto* placed = dynamic_cast<VSgbViewMessageSignal*>(view))
        return &placed->GetSignalView().GetData();
    return nullptr;
}

/// A signal's number under the column title as the database holds it (the list rounds the factor);
/// none for another column, a packet signal and a BCD range.
std::optional<std::string> ExactSignalNumber(const VSignalAd& signal, const std::string& title)
{
    if (signal.IsPacketSignal())
        return std::nullopt;
    const bool bcd = signal.GetValueType() == 6;
    if (title == VResString(33228).str())
        return ExactNumberText(signal.GetFactor());
    if (title == VResString(33229).str())
        return ExactNumberText(signal.GetOffset());
    if (title == VResString(33199).str() && !bcd)
        return ExactNumberText(signal.GetMinimum());
    if (title == VResString(33198).str() && !bcd)
        return ExactNumberText(signal.GetMaximum());
    return std::nullopt;
}

/// The texts of a report list as they are shown, a signal's numbers as the database holds them.
class ReportListTexts : public VSgbListTexts
{
public:
    explicit ReportListTexts(const CListCtrl& list)
        : mList(list)
    {
    }
    int GetHeaderCount() const override { return mList.GetColumnCount(); }
    std::string GetHeaderText(int column) const override { return mList.GetColumnTitle(column); }
    int GetRowCount() const override { return mList.GetItemCount(); }
    std::string GetCellText(int row, int column) const override
    {
        if (const VSignalAd* signal = SignalOfRow(mList, row))
            if (std::optional<std::string> exact = ExactSignalNumber(*signal, GetHeaderText(column)))
                return *exact;
        return mList.GetItemText(row, column);
    }

private:
    const CListCtrl& mList;
};

} // namespace

CListCtrl* FindReportList(wxWindow& window)
{
    if (auto* list = dynamic_cast<CListCtrl*>(&window))
        return list;
    for (wxWindow* child : window.GetChildren())
        if (CListCtrl* list = FindReportList(*child))
            return list;
    return nullptr;
}

bool ExportFrameListToCsv(wxWindow& frame, VSgbDatabaseDocument& document)
{
    CListCtrl* list = FindReportList(frame);
    if (!list)
        return false;
    std::vector<int> columns;
    for (int position = 0; position < list->GetColumnCount(); ++position)
        columns.push_back(list->ColumnAtPosition(position));
    return document.ExportListToCsv(ReportListTexts(*list), columns);
}

} // namespace editor
