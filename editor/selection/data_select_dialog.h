// "Choose Objects": the user picks one or several of the objects a caller offers. The list shows the
// caller's columns, filters by the beginning of one column's text and sorts by a clicked column; OK
// hands back copies of the chosen objects, which the dialog owns.
#pragma once

#include "editor/gui/resize_window.h"

#include <memory>
#include <string>
#include <vector>

class wxButton;
class wxChoice;
class wxTextCtrl;

namespace editor {

class VSgbListCtrlEx;
class VSgbViewDataRoot;

class VSgbDataSelectDialog : public VResizingDialog
{
public:
    enum : int { kTemplateId = 112, kFilterColumn = 1067, kFilterValue = 1081, kFilterButton = 1090, kList = 1083 };

    /// None of the three is owned; the objects are sorted in place by name. A missing one fails the
    /// editor's assertion.
    VSgbDataSelectDialog(wxWindow* parent, std::vector<VSgbViewDataRoot*>* views,
        const std::vector<std::string>* titles, const std::vector<int>* widths);
    ~VSgbDataSelectDialog() override;

    /// One row at most; call before the dialog runs.
    void SetSingleSelection() { mMultipleSelection = false; }
    bool IsMultipleSelection() const { return mMultipleSelection; }
    /// Copies of the chosen objects after OK, in list order; they live as long as the dialog.
    const std::vector<std::unique_ptr<VSgbViewDataRoot>>& GetSelectedViews() const { return mSelected; }

    VSgbListCtrlEx* List() const { return mList; }
    wxChoice* FilterColumnChoice() const { return mColumnChoice; }
    wxTextCtrl* FilterValueEdit() const { return mValueEdit; }
    wxButton* FilterButton() const { return mFilterButton; }
    const std::string& GetFilterValue() const { return mFilterValue; }

    /// The "&Filter" button: the rows become the objects whose text in the chosen column begins with
    /// the value, in name order.
    virtual void ApplyFilter();
    /// Selects every row whose text in the chosen column begins with the value and shows the first.
    void FindMatches();
    /// A click on a row: its first column goes into the value field.
    void OnRowClicked(int row);
    void OnOK() override;

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnDestroy() override;
    /// One row per object, in the given order.
    virtual void FillList(const std::vector<VSgbViewDataRoot*>& views);
    /// The object's text in the first column.
    virtual std::string FirstColumnText(VSgbViewDataRoot& view) const;
    /// The object's texts of the chooser's column set, the first replaced by FirstColumnText.
    std::vector<std::string> RowTexts(VSgbViewDataRoot& view) const;

private:
    int ChosenColumn() const;
    /// Rows point at the caller's objects: they are forgotten, never deleted, with the rows.
    void ForgetRowObjects();
    void DeleteSelectedCopies();

    std::vector<VSgbViewDataRoot*>* mViews;
    const std::vector<std::string>* mTitles;
    const std::vector<int>* mWidths;
    std::string mFilterValue;
    bool mMultipleSelection = true;
    std::vector<std::unique_ptr<VSgbViewDataRoot>> mSelected;
    wxChoice* mColumnChoice = nullptr;
    wxTextCtrl* mValueEdit = nullptr;
    wxButton* mFilterButton = nullptr;
    VSgbListCtrlEx* mList = nullptr;
};

/// The chooser for signals placed in messages: such an object is listed under its signal's name.
class VSgbMessageSignalSelectDialog : public VSgbDataSelectDialog
{
public:
    using VSgbDataSelectDialog::VSgbDataSelectDialog;

protected:
    std::string FirstColumnText(VSgbViewDataRoot& view) const override;
};

} // namespace editor

namespace editor {

/// The chooser's column titles and widths for objects of the sample's kind (list kind 10).
void GetSelectDialogColumns(VSgbViewDataRoot& sample, std::vector<std::string>& titles, std::vector<int>& widths);

} // namespace editor
