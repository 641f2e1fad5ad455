/*
 * Builds the table of signals against nodes from the database and keeps its sort state. Rebuild
 * gathers the nodes of the chosen networks, derives the titles from them and then lets
 * FillSignalRows make the rows, so column k of titles, texts and objects belongs to mNodes[k - 1].
 * Sorting only reorders the finished rows. The rows hold plain pointers to database records, which
 * they do not own.
 */
#include "editor/matrix/com_matrix_model.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/controls/list_sort.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/view_data_root.h"
#include "editor/viewdata/view_factory.h"

#include <algorithm>
#include <set>

namespace editor {

namespace {

// Compares the identifiers by value, not the addresses of the records. Both identifiers are
// dereferenced unchecked, so both records must have one.
bool refersToSignal(const VMessageSignalAd& mapping, const VSignalAd& signal)
{
    return *mapping.GetSignalAd().GetDbID() == *signal.GetDbID();
}

// The rows as the number-aware list sort sees them: each row's texts, its record as the data.
class SortableMatrixRows : public VSortableRows
{
public:
    SortableMatrixRows(std::vector<VSgbComMatrixModel::Row>& rows, int columns)
        : mRows(rows)
        , mSnapshot(rows)
        , mColumns(columns)
    {
    }
    virtual ~SortableMatrixRows() = default;
    int ColumnCount() const override { return mColumns; }
    int RowCount() const override { return static_cast<int>(mRows.size()); }
    VListRowCopy ReadRow(int row) const override
    {
        VListRowCopy copy;
        copy.image = 0;
        // The original row index travels with the texts, so that WriteRow can find the complete
        // row again.
        copy.data = row;
        copy.texts = mSnapshot[static_cast<std::size_t>(row)].cellTexts;
        return copy;
    }
    void WriteRow(int row, const VListRowCopy& copy) override
    {
        // Copies the whole row, so the signal and the cell objects move with their texts. A copy
        // with data 5 written to row 0 brings the original row 5 there, even if mRows[5] has been
        // overwritten meanwhile.
        mRows[static_cast<std::size_t>(row)] = mSnapshot[static_cast<std::size_t>(copy.data)];
    }

private:
    std::vector<VSgbComMatrixModel::Row>& mRows;
    // A full copy taken before sorting. Reads come from here and writes go to mRows, so the order
    // of the writes does not matter.
    const std::vector<VSgbComMatrixModel::Row> mSnapshot;
    int mColumns;
};

} // namespace

VSgbComMatrixModel::VSgbComMatrixModel(VSgbDatabaseDocument& document)
    : mDocument(document)
{
}

std::string VSgbComMatrixModel::TxPrefix()
{
    return VResString(33317).str();
}

std::string VSgbComMatrixModel::BuildCaption() const
{
    std::string caption = VResString(33315).str() + ": ";
    // Only the counts are compared: with three networks in the database, any three entries in
    // mNetworks give the text for all networks.
    if (mNetworks.size() == mDocument.GetDatabase().GetNetworkList().size())
        return caption + VResString(33672).str();
    for (std::size_t i = 0; i < mNetworks.size(); ++i) {
        if (i != 0)
            caption += "; ";
        caption += mNetworks[i]->GetDisplayText();
    }
    return caption;
}

void VSgbComMatrixModel::Rebuild()
{
    VSgbDatabase& database = mDocument.GetDatabase();
    // Cleared once before the loop, since the nodes of every network and of its node groups gather
    // in this one list.
    mNodes.clear();
    for (VNetworkAd* network : mNetworks) {
        database.CollectNodesOfNetwork(*network, mNodes);
        std::vector<VNodeGroupAd*> groups;
        database.CollectNodeGroupsOfNetwork(*network, groups);
        for (VNodeGroupAd* group : groups)
            database.CollectNodesOfNodeGroup(*group, mNodes);
    }
    // Resets the titles to the heading of the signal column, which shifts node i to column i + 1.
    mTitles.assign(1, VResString(33316).str());
    for (VNodeAd* node : mNodes)
        mTitles.push_back(node->GetName());
    FillSignalRows();
}

void VSgbComMatrixModel::FillSignalRows()
{
    VSgbDatabase& database = mDocument.GetDatabase();
    mRows.clear();
    // The set only decides which signals appear. The order comes from the database's signal list
    // below, and a signal found in several networks still gets a single row.
    std::set<const VSignalAd*> shown;
    for (VNetworkAd* network : mNetworks) {
        std::vector<VMessageSignalAd*> sentAndReceived;
        std::vector<VMessageSignalAd*> sentOnly;
        std::set<VMessageSignalAd*> receivedOnly;
        std::vector<VNodeTxSigAd*> directSentAndReceived;
        std::vector<VNodeTxSigAd*> directSentOnly;
        std::set<VSignalAd*> directReceivedOnly;
        database.ClassifyNetworkSignals(*network, sentAndReceived, sentOnly, receivedOnly,
            directSentAndReceived, directSentOnly, directReceivedOnly);
        for (VMessageSignalAd* mapping : sentAndReceived)
            shown.insert(&mapping->GetSignalAd());
        for (VMessageSignalAd* mapping : sentOnly)
            shown.insert(&mapping->GetSignalAd());
        for (VMessageSignalAd* mapping : receivedOnly)
            shown.insert(&mapping->GetSignalAd());
    }
    const std::string multiple = VResString(33878).str();
    const std::string txPrefix = TxPrefix();
    const std::size_t columns = mNodes.size() + 1;
    mRows.reserve(database.GetSignalList().size());
    for (VSignalAd* signal : database.GetSignalList()) {
        if (!shown.count(signal))
            continue;
        Row row;
        row.signal = signal;
        row.cellObjects.assign(columns, nullptr);
        row.cellTexts.assign(columns, std::string());
        const VSgbViewPtr view = CreateViewFor(mDocument, *signal, 30);
        // The name from the view is preferred; the signal's own name serves when no view could be
        // created.
        row.cellTexts[0] = view ? view->GetName() : signal->GetName();
        for (std::size_t k = 1; k < columns; ++k) {
            VNodeAd& node = *mNodes[k - 1];
            for (VNodeRxSignalAd* reception : database.CollectNodeRxSignalsOfNode(node)) {
                VMessageSignalAd& mapping = reception->GetMessageSignalAd();
                if (!refersToSignal(mapping, *signal))
                    continue;
                // The first matching reception fills the cell. A second one replaces the text with
                // the marker for several messages and clears the object, after which further
                // matches could change nothing, hence the break.
                if (!row.cellObjects[k] && row.cellTexts[k].empty()) {
                    row.cellTexts[k] = mapping.GetMessageAd().GetDisplayText();
                    row.cellObjects[k] = &mapping;
                } else {
                    row.cellTexts[k] = multiple;
                    row.cellObjects[k] = nullptr;
                    break;
                }
            }
            std::vector<VMessageSignalAd*> sent;
            database.CollectTxMessageSignalsOfNode(node, sent);
            // Tracks transmissions only, so the first one overwrites whatever the reception loop
            // left in the cell. A node that receives the signal in message A and sends it in
            // message B shows the prefix and B, with B's relation as the object.
            bool found = false;
            for (VMessageSignalAd* mapping : sent) {
                if (!refersToSignal(*mapping, *signal))
                    continue;
                if (!found) {
                    row.cellTexts[k] = txPrefix + mapping->GetMessageAd().GetDisplayText();
                    row.cellObjects[k] = mapping;
                    found = true;
                } else {
                    row.cellTexts[k] = txPrefix + multiple;
                    row.cellObjects[k] = nullptr;
                    break;
                }
            }
        }
        mRows.push_back(std::move(row));
    }
}

void VSgbComMatrixModel::SortByText(int column)
{
    SortableMatrixRows rows(mRows, static_cast<int>(mTitles.size()));
    SortListByColumn(rows, column, mSortAscending);
}

// The direction is settled before the rows are sorted. From the initial state, a first call for
// column 2 sorts descending and a second one ascending; a following call for column 3 stays
// ascending.
void VSgbComMatrixModel::SortColumn(int column)
{
    if (column == mSortColumn)
        mSortAscending = !mSortAscending;
    else
        mSortColumn = column;
    if (column == 0) {
        // Sorting by name also drops the identifier mode, so the next node column is sorted by
        // text unless SetSortMode is called in between.
        mSortMode = 0;
        SortByText(0);
    } else if (mSortMode == 2) {
        SortByMessageId(column, mSortAscending);
    } else {
        if (mSortMode == 0)
            mSortMode = 1;
        SortByText(column);
    }
}

// Sorts pairs of row index and relation instead of the rows themselves, then builds the new row
// order in one pass. It leaves mSortColumn and mSortAscending alone; SortColumn maintains those.
bool VSgbComMatrixModel::SortByMessageId(int column, bool ascending)
{
    SgbAssert(column > 0, "nCol > 0", "View\\SgbComMatrix", 236);
    if (column >= static_cast<int>(mTitles.size()))
        return false;
    using Pair = std::pair<std::size_t, VMessageSignalAd*>;
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < mRows.size(); ++i)
        pairs.emplace_back(i, mRows[i].cellObjects[static_cast<std::size_t>(column)]);
    auto less = [](const Pair& lhs, const Pair& rhs) {
        // A missing relation ranks after every identifier, and two missing ones count as equal
        // because this test comes first; the sort needs that consistency. Cells with identifiers
        // 5, none, 3 become 3, 5, none, and descending none, 5, 3.
        if (!lhs.second)
            return false;
        if (!rhs.second)
            return true;
        return lhs.second->GetMessageAd().GetCanId() < rhs.second->GetMessageAd().GetCanId();
    };
    // Descending is the ascending order reversed, ties included (a negated ordering is no strict
    // weak order for the standard sort).
    std::stable_sort(pairs.begin(), pairs.end(), less);
    if (!ascending)
        std::reverse(pairs.begin(), pairs.end());
    // The indices refer to the old order, so mRows must stay unchanged until every row has been
    // copied.
    std::vector<Row> sorted;
    sorted.reserve(mRows.size());
    for (const Pair& pair : pairs)
        sorted.push_back(mRows[pair.first]);
    mRows = std::move(sorted);
    return true;
}

} // namespace editor
