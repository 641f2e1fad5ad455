#include "editor/app/list_export_command.h"

#include "editor/document/sgb_document.h"
#include "editor/exports/list_texts.h"

#include "mfc/list_ctrl.h"

#include <wx/window.h>

#include <vector>

namespace editor {

namespace {

/// The texts of a report list as they are shown.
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
    std::string GetCellText(int row, int column) const override { return mList.GetItemText(row, column); }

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
