// The detail view of a validation result: one row per entry with its status image, kind and short
// explanation, sortable by either column, and the long explanation of the selected entry below.
#pragma once

#include "editor/dialogs/object_status.h"
#include "editor/gui/resize_window.h"

#include <memory>
#include <vector>

class wxBitmap;
class wxTextCtrl;

namespace editor {

class CListCtrlEx;

/// The application's status images for list rows (state image n is entry n-1); empty: none.
void SetStatusImages(std::vector<wxBitmap> images);
const std::vector<wxBitmap>& GetStatusImages();

class VSgbObjectStatusInfoDialog : public VResizingDialog
{
public:
    enum : int { kTemplateId = 195, kStatusList = 1147, kExplanation = 1148 };

    VSgbObjectStatusInfoDialog(const ObjectStatusInfo& info, wxWindow* parent);
    ~VSgbObjectStatusInfoDialog() override;

    /// A header click: the column of the last sort inverts the direction, another keeps it.
    void SortByColumn(int column);
    CListCtrlEx* GetStatusList() const { return mList; }
    /// How many row copies the dialog holds.
    std::size_t GetRowCopyCount() const { return mRowCopies.size(); }

protected:
    void CreateControls() override;
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    void OnItemChanged(int row);

    ObjectStatusInfo mInfo;
    std::vector<std::unique_ptr<ObjectStatusRow>> mRowCopies;
    CListCtrlEx* mList = nullptr;
    wxTextCtrl* mExplanation = nullptr;
    bool mAscending = true;
    int mSortColumn = -1;
};

/// Makes ShowObjectStatusDialog show this dialog.
void InstallObjectStatusDialog();

} // namespace editor
