// The fast list on screen: a virtual report list that asks its model for each cell when it paints.
#pragma once

#include "editor/fastlist/fast_list.h"

#include <wx/listctrl.h>

#include <string>
#include <vector>

namespace editor {

class VFastListCtrl : public wxListCtrl
{
public:
    /// Columns get their title's width plus 15 pixels, then the table's width. activation: activating
    /// items activates their lines.
    VFastListCtrl(wxWindow* parent, wxWindowID id, VFastListModel& model, const std::vector<VFastListColumn>& columns,
        bool activation);

    VFastListModel& Model() { return mModel; }
    /// Tells the list how many lines the model has and repaints it.
    void UpdateItemCount();
    /// "title;order;width|" per column.
    std::string SaveLayout() const;
    /// Takes the orders and widths of a saved layout (widths 1 to 499 only).
    void RestoreLayout(const std::string& text);
    /// The column order entries (kept and saved; the GTK list shows columns in table order).
    const std::vector<int>& ColumnOrder() const { return mOrder; }
    /// What a click on the column's title does.
    void ClickColumn(int column);

protected:
    wxString OnGetItemText(long item, long column) const override;
    wxListItemAttr* OnGetItemAttr(long item) const override;

private:
    void OnColumnClick(wxListEvent& event);
    void OnActivated(wxListEvent& event);

    VFastListModel& mModel;
    std::vector<std::string> mTitles;
    std::vector<int> mOrder;
    bool mActivation;
    mutable wxListItemAttr mAttr;
};

} // namespace editor
