// The explorer list's logic over a list of rows: the owner whose children it shows, the fill routines
// of every owner kind, the row synchronisation that keeps the rows of objects still listed in place,
// hints applied to the rows without a refill, the text cache the control asks, the sort by a clicked
// column and the colours of a cell by who owns it. Rows own their view data.
#pragma once

#include "editor/viewdata/explorer_list.h"
#include "editor/viewdata/view_data_root.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace editor {

class VDataAdRoot;
class VMessageSignalAd;
class VNetworkAd;
class VSgbColumnManager;
class VSgbDatabase;
class VVehicleNetworkAd;

/// What the list logic needs of a list control. Rows are inserted with texts asked on demand.
class VSgbListRows
{
public:
    virtual ~VSgbListRows() = default;
    virtual int RowCount() const = 0;
    virtual VSgbViewDataRoot* GetViewData(int row) const = 0;
    /// A row at the index (appended past the end) with the view's object image; the list owns the view.
    virtual void InsertViewData(int row, std::unique_ptr<VSgbViewDataRoot> view) = 0;
    /// Rows from the index on, in one go (a list control inserts them at once).
    virtual void InsertViewDataRange(int row, std::vector<std::unique_ptr<VSgbViewDataRoot>> views)
    {
        for (std::unique_ptr<VSgbViewDataRoot>& view : views)
            InsertViewData(row++, std::move(view));
    }
    /// The row's texts, status and object image again.
    virtual void UpdateItem(int row) = 0;
    /// Destroys the row's view, then removes the row.
    virtual void DeleteItem(int row) = 0;
    virtual void DeleteAllItemsAndColumns() = 0;
    /// The columns; with a manager only its shown ones, in its display order.
    virtual void InsertColumns(const VSgbColumnTitles& titles, const VSgbColumnManager* manager) = 0;
    virtual int ColumnCount() const = 0;
    virtual void SetRedraw(bool redraw) = 0;
    virtual void Invalidate() = 0;
    virtual void UpdateNow() = 0;
    virtual void SetHeaderDragDrop(bool allowed) = 0;
    /// Puts the rows in the order given by their old indexes.
    virtual void ReorderRows(const std::vector<int>& order) = 0;
    /// The widths of the columns in display order; empty for a list without widths.
    virtual std::vector<int> ColumnWidths() const { return {}; }
    /// The selected rows in list order.
    virtual std::vector<int> SelectedRows() const { return {}; }
    /// A number that changes whenever the rows, their view data or the selection change; 0 when the
    /// rows cannot tell (the selection is then read afresh each time).
    virtual std::uint64_t SelectionStamp() const { return 0; }
    /// The width of a display column: -1 the narrowest the content allows, -2 the optimal one.
    virtual void SetColumnWidthAt(int /*displayColumn*/, int /*width*/) { }
    /// The width the rows are shown in (without a vertical scroll bar); 0 when unknown.
    virtual int ClientWidth() const { return 0; }
    /// The width of a display column's title in the header's font.
    virtual int HeaderTextWidth(int /*displayColumn*/) const { return 0; }
};

/// A colour of a cell: the control's default, a system colour, or an RGB value (0xRRGGBB).
struct VSgbCellColour
{
    enum Kind { Default, Rgb, Window, WindowText, ButtonFace, Highlight, HighlightText, DarkShadow };
    Kind kind = Default;
    unsigned rgb = 0;
    bool operator==(const VSgbCellColour& other) const { return kind == other.kind && (kind != Rgb || rgb == other.rgb); }
};
struct VSgbCellStyle
{
    VSgbCellColour text;
    VSgbCellColour background;
    /// A frame in the dark shadow colour around the cell (the focus cell).
    bool frame = false;
};

/// The text colour of an unselected cell: red outside the column set; editable cells black (owner
/// 1), blue (2), red (0), grey 132 (3); other cells red (0) or grey.
VSgbCellColour OwnerTextColour(bool outsideSet, bool editable, int owner);

class VSgbExplList : public VSgbExplorerList
{
public:
    explicit VSgbExplList(VSgbListRows& rows);
    ~VSgbExplList() override;
    VSgbExplList(const VSgbExplList&) = delete;
    VSgbExplList& operator=(const VSgbExplList&) = delete;

    VSgbListRows& Rows() const { return mRows; }

    /// Makes the view the owner and lists its children (the tree's selection).
    void ShowObject(VSgbViewDataRoot& owner);
    /// A document update: the owner refreshes the list.
    void OnUpdate(const VSgbUpdateHint* hint);
    /// The pane's caption: the explorer frame's status text.
    std::function<void(const std::string& caption)> onCaption;
    const std::string& GetCaption() const { return mCaption; }
    int GetRowCount() const { return mRowCount; }

    /// The column manager of the list kind shown, configured for the owner; null when the kind has none.
    VSgbColumnManager* GetColumnManager() const { return mColumnManager; }
    /// The column id a display column shows (the same without a manager; -1 past the shown ones).
    int ColumnIdOf(int displayColumn) const;
    /// Past the manager's columns (without one past the list's), or past the shown ones.
    bool IsColumnOutsideSet(int displayColumn) const;
    /// The text of a cell (display column) from the cache, filled by one row-text request per row.
    std::string GetCellText(int row, int column);
    /// Shows another text in a cell until its row is refreshed (an edit's finished text).
    void SetShownCellText(int row, int column, const std::string& text);
    int GetStatusIcon(int row);
    /// The style of a cell at the focus (focusCell), selected or plain.
    VSgbCellStyle GetCellStyle(int row, int column, bool selected, bool focusCell);

    /// A click on a column header: the column sorted last reverses the direction, another keeps it.
    int SortByColumn(int column);
    void ResetSort();
    /// Hands the current column widths to the owner, which keeps them with its list kind.
    void SaveColumnWidths();
    /// The display columns in their new order (a permutation of 0..shown-1, as the header shows them
    /// after a column drag) become the column manager's visible order, and the list shows them so.
    /// False, changing nothing, without a manager or for anything but a new permutation.
    bool SaveColumnOrder(const std::vector<int>& order);
    /// The optimal width of a display column; the last shown column of a managed list fits its
    /// content and title and is widened so that the columns fill the list.
    void SetOptimalColumnWidth(int displayColumn);
    bool IsSortAscending() const { return mSortAscending; }
    int GetSortColumn() const { return mSortColumn; }

    /// False (the caller refills) without a hint, for a hint that rebuilds the type or every list or
    /// that creates objects; else the rows of modified objects are refreshed, those of deleted ones go.
    bool ApplyHintIncrementally(const VSgbUpdateHint* hint, int rowObjectType);
    /// The row cache is empty from the next request on.
    void InvalidateCache() { mCacheStartIdx = INT_MAX; }
    int CacheStart() const { return mCacheStartIdx; }
    std::size_t CacheSize() const { return mCache.size(); }
    /// The rows whose texts the cache holds.
    std::size_t CachedRowCount() const
    {
        return static_cast<std::size_t>(
            std::count_if(mCache.begin(), mCache.end(), [](const CacheEntry& entry) { return !entry.texts.empty(); }));
    }

    /// Rows of objects still listed stay and are refreshed, the others of the kind go, new ones are
    /// inserted from the number of kept rows on. typed: only rows whose adapter is an Ad take part.
    template <typename Ad>
    void SynchronizeRows(const std::vector<Ad*>& objects, bool typed, bool byName,
        const std::function<std::unique_ptr<VSgbViewDataRoot>(Ad&)>& create);

    // VSgbExplorerList
    const VSgbViewDataRoot* GetListOwner() const override { return mListOwner.get(); }
    VSgbViewDataRoot* ListOwner() const { return mListOwner.get(); }
    void SetListOwner(std::unique_ptr<VSgbViewDataRoot> owner) override;
    void DeleteAllItemsAndColumns() override;
    void SetRedraw(bool redraw) override { mRows.SetRedraw(redraw); }
    void PrepareRefill() override;
    void Invalidate() override { mRows.Invalidate(); }
    bool ShowsCaption() const override { return mShowsCaption; }
    bool SetListCaption(const std::string& caption) override;
    void SetWindowTitle(const std::string& title) override;
    const std::string& GetWindowTitle() const { return mTitle; }
    /// The title a view gives the list's window (OpenView).
    std::function<void(const std::string& title)> onTitle;
    void SetShowsCaption(bool shows) { mShowsCaption = shows; }

    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetwork& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetworkNode& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewControlUnit& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewControlUnitEnvVar& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewControlUnitNode& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewSignal& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewSignalSubsignal& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewMessage& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNode& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewMessageSignal& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodes& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewMessages& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewAttrDefs& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeTxMessages& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeTxMsg& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewAttrDef& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewValueTables& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewValueTable& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewValueDescription& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewEnvVar& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewEnvVars& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeGroup& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeGroups& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeGroupNode& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetworkNodeGroup& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewSignalGroup& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewMessageSignalGroup& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewSignalGroupSignalGroup& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicles& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicle& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleControlUnit& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleNetwork& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleControlUnits& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleNetworks& owner, const VSgbUpdateHint* hint) override;
    /// A vehicle's gateway ECU links; its gateway signals followed by the routes its gateways could
    /// take; what the network of a vehicle/network link sends, and its signals sent and received.
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleGateways& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleGatewaySignals& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleNetworkTxMessages& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewVehicleNetworkSignals& owner, const VSgbUpdateHint* hint) override;
    // The folders of the database and under a node or a network.
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetworks& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewControlUnits& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewControlUnitEnvVars& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewSignals& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeRxMessages& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeRxSignals& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeTxSignals& owner, const VSgbUpdateHint* hint) override;
    /// The node's direct signal links.
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeRxSigs& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNodeTxSigs& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetworkTxMessages& owner, const VSgbUpdateHint* hint) override;
    int FillObjectList(VSgbDatabaseDocument& document, VSgbViewNetworkTxSignals& owner, const VSgbUpdateHint* hint) override;

private:
    using MessageSignalCollector = std::function<void(VSgbDatabase&, std::vector<VMessageSignalAd*>&)>;
    struct NetworkSignalRows;
    struct VehicleNetworkSignalRows;
    /// The signals of a network in the six kinds of rows (sent and received, sent, received; mapped,
    /// then unmapped) that Kinds creates, with the context each row is given.
    template <typename Kinds>
    int ListClassifiedSignals(VSgbDatabaseDocument& document, VSgbViewDataRoot& owner, VNetworkAd& network, VDataAdRoot* context);
    /// The message signals the collector gathers, as rows of the owner's list.
    int ListMessageSignalsOf(
        VSgbDatabaseDocument& document, VSgbViewDataRoot& owner, const VSgbUpdateHint* hint, const MessageSignalCollector& collect);

    struct CacheEntry
    {
        VSgbViewDataRoot* rowViewData = nullptr;
        std::vector<std::string> texts;
        bool statusIconIsCalc = false;
        int statusIcon = 0;
    };
    CacheEntry& CacheEntryOf(int row);
    /// Steps 3 and 4 of every fill: the owner's columns, then the column headers.
    void InstallColumns(VSgbViewDataRoot& owner);
    int ListNodeRows(VSgbDatabaseDocument& document, VDataAdRoot& node, const VSgbUpdateHint* hint, VSgbViewDataRoot& owner);
    /// vehicleNetwork: the vehicle's link to the network whose list it is, or none for the network's own.
    int ListNetworkRows(VSgbDatabaseDocument& document, VDataAdRoot& network, const VSgbUpdateHint* hint, bool always,
        VSgbViewDataRoot& owner, VVehicleNetworkAd* vehicleNetwork = nullptr);
    int Finish(int count);

    VSgbListRows& mRows;
    std::unique_ptr<VSgbViewDataRoot> mListOwner;
    bool mSortAscending = true;
    int mSortColumn = -1;
    bool mShowsCaption = true;
    std::string mCaption;
    std::string mTitle;
    int mRowCount = 0;
    VSgbColumnManager* mColumnManager = nullptr;
    std::vector<int> mDisplayColumns;
    std::vector<std::string> mColumnNames;
    std::vector<CacheEntry> mCache;
    int mCacheStartIdx = INT_MAX;
};

} // namespace editor
