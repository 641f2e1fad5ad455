// The difference list: one comparison record at a time as a report list, one value column per
// compared side, with drill-down into sub-objects and back, the take-over of values, objects, links
// and hierarchies from the reference into the database, and the change-index exports. It is a
// window over a parent; the program puts it into its frame beside the information pane.
#pragma once

#include "editor/compare/diff_record.h"
#include "editor/gui/report_lists.h"
#include "editor/validate/validation_result.h"

#include "mfc/document.h"

#include <memory>
#include <string>
#include <vector>

class wxPanel;
class wxStaticText;

namespace editor {

class VSgbDatabaseDocument;
struct VSgbEditorSettings;

/// Which database is compared with which reference, where the shown record lies and how messages
/// are paired. Long names are shortened in the middle.
class VSgbDiffListViewDialog;

/// The list state a level gets back when it is shown again.
struct VSgbDiffListUserInfo
{
    int mScrollLine = 0;
    int mSelectedItem = -1;
    bool mAscending = true;
    int mSortColumn = -1;
};

class VSgbDiffListView : public CListCtrlEx
{
public:
    enum : int {
        ID_COMPARE = 32812,
        ID_COPY_ATTR_VALUE = 32813,
        ID_BACK = 32830,
        ID_COPY_OBJECT = 33517,
        ID_COPY_HIERARCHY = 33582,
        ID_EXPORT_CHANGE_INDEX = 33806,
        ID_SHOW_DIFF_ONLY = 34638,
        ID_UNDO = 57643,
    };
    /// The exports of the selected line.
    enum class ExportKind { None, Vehicle, Network, ControlUnit, Node, Message, Signal, ControlUnits, Nodes,
        Messages, Signals };

    /// A list of the comparison of database (data 0, whose updates it follows) with reference.
    VSgbDiffListView(wxWindow* parent, VSgbDatabaseDocument& database, VSgbDatabaseDocument& reference);
    ~VSgbDiffListView() noexcept override;

    void SetDatabaseName(const std::string& name) { mDatabaseName = name; }
    void SetReferenceName(const std::string& name) { mReferenceName = name; }
    const std::string& GetDatabaseName() const { return mDatabaseName; }
    const std::string& GetReferenceName() const { return mReferenceName; }
    /// The pane the view fills after each fill (may be null).
    void SetInfoPane(VSgbDiffListViewDialog* pane) { mInfoPane = pane; }
    /// Shows the comparison of the two whole databases as the first level, named by their paths.
    void ShowDatabases();
    /// Makes the record the new last level (later levels are dropped) and shows it; leave is the
    /// state the level left behind gets back.
    void ShowDiffData(std::unique_ptr<VSgbDiffDataRoot> record, const std::string& path,
        const VSgbDiffListUserInfo& leave = VSgbDiffListUserInfo());
    /// Rebuilds the list of the current level, comparing its record again when it is not up to date.
    void FillList();
    /// A change of the database: every level is compared again when next shown.
    void OnDocumentUpdate();

    // The commands; OnCommand runs one by its id when it is enabled, IsCommandEnabled tells.
    bool OnCommand(int id);
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const { return id == ID_SHOW_DIFF_ONLY && mShowDiffOnly; }
    void Compare();
    void Back();
    VValidationResultSet CopyAttributeValue();
    VValidationResultSet CopyObjectOrLink();
    VValidationResultSet CopyHierarchy();
    void ToggleShowDiffOnly();
    VValidationResultSet Undo();
    ExportKind GetSelectedExportKind() const;
    /// Asks the export dialog and writes the file; its result (281 when the file cannot be made).
    VValidationResultSet ExportChangeIndex();

    VSgbDiffDataRoot* CurrentRecord() const;
    /// The current record, which must have two sides (assertion otherwise).
    VSgbDiffDataRoot& GetCurrentPairRecord() const;
    /// The object of the first selected line's sub-object, or null.
    VDataAdRoot* GetSelectedLineSubObject() const;
    std::size_t GetLevelCount() const { return mDiffData.size(); }
    std::size_t GetLevelIndex() const { return mDiffDataIdx; }
    const std::string& GetDisplayPath() const;
    VSgbDiffContext& GetContext() { return mContext; }
    /// The record lines of the selected list rows, in list order.
    std::vector<std::size_t> SelectedLines() const;
    /// Selects every row (Ctrl+A).
    void SelectAll();
    bool IsShowDiffOnly() const { return mShowDiffOnly; }
    /// The settings the export dialog remembers its choices in (the editor's, unless replaced).
    void SetExportSettings(VSgbEditorSettings* settings) { mExportSettings = settings; }

    /// The widths every difference list starts with: "Comparison", "Type Of Object", "Object /Attribute
    /// Name" and each side's column.
    static std::vector<int>& ColumnWidths();

protected:
    void cellColours(vork::gui::wx::GridCellPaintContext& context, wxColour* background, wxColour* text) override;
    void onCellDoubleClick(vork::gui::wx::GridCellEvent& event) override;
    void onContextMenu(wxContextMenuEvent& event) override;
    void onViewportKeyDown(wxKeyEvent& event) override;

private:
    class DocumentWatch : public CView
    {
    public:
        explicit DocumentWatch(VSgbDiffListView& view)
            : mView(view)
        {
        }
        void OnUpdate(CView*, long, CObject*) override { mView.OnDocumentUpdate(); }

    private:
        VSgbDiffListView& mView;
    };

    void StoreColumnWidths();
    void SortList();
    bool IsPair() const;
    int FirstSelectedRow() const;
    VSgbDiffListUserInfo LeaveState() const;
    template <typename Fn>
    VValidationResultSet RunTakeOver(Fn&& perLine);

    VSgbDatabaseDocument& mDatabase;
    VSgbDatabaseDocument& mReference;
    VSgbDiffContext mContext;
    std::vector<std::unique_ptr<VSgbDiffDataRoot>> mDiffData;
    std::size_t mDiffDataIdx = static_cast<std::size_t>(-1);
    std::vector<std::string> mDispObjectType;
    std::vector<VSgbDiffListUserInfo> mListUserInfos;
    std::string mDatabaseName;
    std::string mReferenceName;
    bool mSortAscending = true;
    int mSortColumn = -1;
    bool mShowDiffOnly = false;
    VSgbDiffListViewDialog* mInfoPane = nullptr;
    VSgbEditorSettings* mExportSettings = nullptr;
    DocumentWatch mWatch { *this };
};

} // namespace editor
