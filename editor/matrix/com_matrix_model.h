// The communication matrix apart from its window: one row per signal that a node of the shown networks
// sends or receives, one column per node of those networks (a node reached twice gets two), and in
// each cell the message that carries the signal to or from that node. Sorting by the cells' texts or
// by the identifiers of their messages.
#pragma once

#include <string>
#include <vector>

namespace editor {

class VMessageSignalAd;
class VNetworkAd;
class VNodeAd;
class VSgbDatabase;
class VSgbDatabaseDocument;
class VSignalAd;

class VSgbComMatrixModel
{
public:
    /// One row: the signal, per column the relation shown (none for an empty cell or several
    /// messages; element 0 unused) and the texts (element 0 the signal's name).
    struct Row
    {
        VSignalAd* signal = nullptr;
        std::vector<VMessageSignalAd*> cellObjects;
        std::vector<std::string> cellTexts;
    };

    explicit VSgbComMatrixModel(VSgbDatabaseDocument& document);

    void SetNetworks(const std::vector<VNetworkAd*>& networks) { mNetworks = networks; }
    const std::vector<VNetworkAd*>& Networks() const { return mNetworks; }

    /// Columns and rows anew from the database; rows in database order. The sort state stays.
    void Rebuild();
    /// "Communication Matrix: " and "All networks" or the shown networks joined by "; ".
    std::string BuildCaption() const;

    /// "Signals/Node", then the node names.
    const std::vector<std::string>& ColumnTitles() const { return mTitles; }
    const std::vector<VNodeAd*>& Nodes() const { return mNodes; }
    const std::vector<Row>& Rows() const { return mRows; }

    /// A header click: the same column again reverses the direction, a new one keeps it. Column 0
    /// sorts by name (mode 0); others by text (mode 1) or, in mode 2, by message identifier.
    void SortColumn(int column);
    /// Rows with one message in the column first by identifier, the others after in their order
    /// (descending: exactly the reverse). False, changing nothing, for a column outside the header.
    bool SortByMessageId(int column, bool ascending);

    int SortMode() const { return mSortMode; }
    void SetSortMode(int mode) { mSortMode = mode; }
    bool SortAscending() const { return mSortAscending; }
    int SortColumnIndex() const { return mSortColumn; }

    /// The prefix of transmitter cells.
    static std::string TxPrefix();

private:
    void FillSignalRows();
    void SortByText(int column);

    VSgbDatabaseDocument& mDocument;
    std::vector<VNetworkAd*> mNetworks;
    std::vector<VNodeAd*> mNodes;
    std::vector<std::string> mTitles;
    std::vector<Row> mRows;
    bool mSortAscending = false;
    int mSortColumn = -1;
    int mSortMode = 0;
};

} // namespace editor
