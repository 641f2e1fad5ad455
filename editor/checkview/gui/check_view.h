// The consistency check's window: the check list of one document in an MDI child frame, refilled on
// every update of the document, with the row and column menus, the result detail dialog and the
// width commands.
#pragma once

#include "editor/checkview/check_list.h"
#include "editor/gui/editor_lists.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxMenu;
class wxPoint;
class wxCommandEvent;
class wxContextMenuEvent;
class wxKeyEvent;

namespace editor {

class CView;
class VSgbCheckResults;
class VSgbDatabaseDocument;

/// What "&Configure Display..." opens: the settings sheet on its consistency-check page; on OK the
/// program stores the options and updates every view. Empty: the command does nothing.
void SetCheckDisplaySettingsHandler(std::function<void(wxWindow* parent)> handler);

class VSgbValidationResultListView : public VSgbListCtrlEx, public VSgbCheckList
{
public:
    enum : unsigned {
        kEdit = 32775,
        kObjectStatus = 32841,
        kConfigureDisplay = 33805,
        kMinimumWidth = 33719,
        kOptimalWidth = 33720,
        kAllMinimumWidth = 33721,
        kAllOptimalWidth = 33722,
    };

    /// Follows the document's updates from now on; the first fill runs at once. The frame around it
    /// loses the document name in its title.
    VSgbValidationResultListView(wxWindow* parent, VSgbDatabaseDocument& document);
    /// The column widths go to the shared list.
    ~VSgbValidationResultListView() override;

    /// The check again and every row anew, under a wait cursor.
    void FillList();
    /// The current widths into the shared list.
    void SaveColumnWidths();
    /// The result detail dialog of the first selected row (a double click too, however many rows are
    /// selected).
    void ShowObjectStatus();
    /// Runs a command of the view; false for one it does not handle.
    bool OnCommand(unsigned id);
    bool IsCommandEnabled(unsigned id) const;
    /// The row menu at a point of the list, the column menu at a screen point.
    void ShowRowMenu(const wxPoint& point);
    void ShowColumnMenu(const wxPoint& screenPoint);
    /// The column under a screen point of the header or the rows, -1 for none.
    int ColumnAtScreenPoint(const wxPoint& screenPoint);
    int GetContextColumn() const { return mContextColumn; }
    VSgbCheckResults& Results() { return *mResults; }

    /// Shows a popup menu (tests look at it instead); the default pops it up at the point.
    std::function<void(wxMenu& menu, const wxPoint& point)> popupMenu;

    // VSgbCheckList
    int AddItem(int row, int column, const std::string& text, int image) override;
    bool SetItemData(int row, std::unique_ptr<VSgbViewDataRoot> data) override;
    bool SetItemStateImage(int row, int stateImage) override;
    int GetItemCount() const override { return CListCtrl::GetItemCount(); }
    void DeleteAllItemsAndColumns() override { VSgbListCtrlEx::DeleteAllItemsAndColumns(); }
    void InsertListColumns(const std::vector<std::string>& titles, const std::vector<int>& widths) override;
    std::vector<int> GetColumnWidths() const override;
    void SetTitle(const std::string& title) override;
    void RedrawNow() override;

protected:
    void onCellMouseDown(vork::gui::wx::GridCellEvent& event) override;
    void onCellDoubleClick(vork::gui::wx::GridCellEvent& event) override;
    void onContextMenu(wxContextMenuEvent& event) override;

private:
    void OnMenu(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void SizeColumn(int column, bool withTitle);
    void RunWidthCommand(unsigned id);

    VSgbDatabaseDocument& mDocument;
    std::unique_ptr<VSgbCheckResults> mResults;
    std::unique_ptr<CView> mUpdates;
    int mContextColumn = -1;
};

/// The view as the client of a frame of the document (the template's view maker).
wxWindow* CreateCheckViewWindow(wxWindow* parent, VSgbDatabaseDocument& document);

} // namespace editor
