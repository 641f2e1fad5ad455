/*
 * Builds the column titles, row texts, descriptions and attribute access for two kinds of virtual
 * signal row. One static column table feeds the titles, and GetPropertyTexts pushes its texts in
 * the same order and under the same kind limits, so the two must change together. Attribute
 * indexes run through the row's own attributes first and then through those of the embedded signal
 * view; OwnAttributeCount gives the point where they split. The node view takes its row texts from
 * a temporary message view, which keeps both rows alike. Several operations that do not apply to a
 * virtual signal end in AssertFailed.
 */
#include "editor/viewdata/virt_signal_views.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/column_sets.h"

namespace editor {

namespace {

// Source name the two concrete views hand to AssertFailed; it is a fixed text, not __FILE__, so
// renaming this file does not change what a failed check reports.
constexpr char kVirtSource[] = "ViewData\\SgbViewVirtMessageSignal";

const std::vector<VSgbFixedColumn>& VirtSignalColumns()
{
    // Each entry gives the title's resource number, the default width and the lowest list kind
    // that shows the column. That lowest kind never falls along the table, so the columns shown
    // are a leading run: 5 for kinds 0 to 9, 7 from 10, 13 from 20 and 14 from 30.
    static const std::vector<VSgbFixedColumn> columns = { { 33903, 250, 0 }, { 33902, 250, 0 }, { 33851, 100, 0 },
        { 33232, 50, 0 }, { 33197, 50, 0 }, { 33206, 100, 10 }, { 33203, 100, 10 }, { 33205, 50, 20 },
        { 33228, 50, 20 }, { 33229, 50, 20 }, { 33199, 50, 20 }, { 33198, 50, 20 }, { 33204, 100, 20 },
        { 33191, 150, 30 } };
    return columns;
}

/// The list gets nothing to show of a virtual signal.
int FillNoVirtRows(VSgbExplorerList& /*list*/, VSgbViewDataRoot& /*owner*/) { return 0; }

// Takes its labels from the same resource numbers as the matching columns, so description and
// titles read alike. All three parameters are strings: swapping two still compiles and only puts
// values behind the wrong labels.
std::string VirtDescriptionTail(const std::string& startBit, const std::string& valueType, const std::string& length)
{
    return ",     " + VResString(33232).str() + ": " + startBit + ",     " + VResString(33203).str() + ": " + valueType
        + ",     " + VResString(33197).str() + ": " + length;
}

} // namespace

void BuildVirtSignalColumns(VSgbColumnTitles& titles, std::vector<int> storedWidths, int listKind)
{
    // The defaults of all 14 columns go in, hidden ones included. They still line up because the
    // columns shown are a leading run of the table: at kind 10 the first 7 widths belong to the 7
    // columns shown. An entry with a lower kind placed after a higher one would shift the widths.
    if (storedWidths.empty())
        for (const VSgbFixedColumn& column : VirtSignalColumns())
            storedWidths.push_back(column.width);
    std::vector<VSgbFixedColumn> shown;
    for (const VSgbFixedColumn& column : VirtSignalColumns())
        if (listKind >= column.minListKind)
            shown.push_back(column);
    // Widths go by the position among the columns shown.
    AppendFixedColumns(shown, listKind, titles, storedWidths);
}

// The shared part.

template <typename Ad, int N>
VSgbViewVirtSignalBase<Ad, N>::VSgbViewVirtSignalBase(Ad& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataRelation<Ad, N>(adapter, document, listKind)
    , mSignalView(adapter.GetSignalAd(), document, 30)
{
    // The titles are built only to be counted. GetColumnOwner later uses the count as the index of
    // the first column after the fixed ones, so it holds for the list kind given here and not for
    // one passed to a later call.
    VSgbColumnTitles titles;
    BuildVirtSignalColumns(titles, {}, listKind);
    this->mPropertyColumnCount = static_cast<int>(titles.size());
}

template <typename Ad, int N> void VSgbViewVirtSignalBase<Ad, N>::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillNoVirtRows);
}

template <typename Ad, int N> void VSgbViewVirtSignalBase<Ad, N>::UpdateListView(VSgbExplorerList& /*list*/, const VSgbUpdateHint* /*hint*/)
{
}

template <typename Ad, int N> void VSgbViewVirtSignalBase<Ad, N>::GetAllColumnTitles(VSgbColumnTitles& /*titles*/)
{
    AssertFailed("0", "Database\\SgbDocument", 1023);
}

template <typename Ad, int N>
void VSgbViewVirtSignalBase<Ad, N>::GetColumnTitles(VSgbColumnTitles& titles, int listKind)
{
    // Only the widths of the columns shown are collected, so a position in this list is also a
    // position among the fixed titles. The list is copied into BuildVirtSignalColumns and is
    // passed on unchanged to the calls that add further columns.
    std::vector<int> widths;
    for (const VSgbFixedColumn& column : VirtSignalColumns())
        if (listKind >= column.minListKind)
            widths.push_back(column.width);
    BuildVirtSignalColumns(titles, widths, listKind);
    const int ownType = this->mData.GetObjectType();
    AddPlugInColumns(this->GetDocument(), titles, widths, ownType);
    // The row's own attributes must come before the signal's (type 10), because the attribute
    // texts and the index split follow that order.
    AddAttrDefColumns(this->GetDatabase(), ownType, titles, titles.size(), widths, listKind);
    AddAttrDefColumns(this->GetDatabase(), 10, titles, titles.size(), widths, listKind);
}

template <typename Ad, int N> unsigned VSgbViewVirtSignalBase<Ad, N>::OwnAttributeCount()
{
    // The qualified call bypasses the override in this class, which would add the signal's texts
    // and make the count too large. The texts are gathered anew on each call, so the split follows
    // the current attributes.
    VSgbTextList own;
    VSgbViewDataRoot::GetAttributeValueTexts(own, 30);
    return static_cast<unsigned>(own.size());
}

template <typename Ad, int N>
void VSgbViewVirtSignalBase<Ad, N>::GetAttributeValueTexts(VSgbTextList& texts, int listKind)
{
    if (listKind <= 9)
        return;
    VSgbViewDataRoot::GetAttributeValueTexts(texts, listKind);
    mSignalView.GetAttributeValueTexts(texts, listKind);
}

template <typename Ad, int N> std::string VSgbViewVirtSignalBase<Ad, N>::GetAttributeValueText(unsigned attrIndex)
{
    const unsigned own = OwnAttributeCount();
    // Indexes from the own count on are shifted to start at 0 in the signal view: with 3 own
    // attributes, index 2 stays here and index 5 becomes the signal's index 2.
    return attrIndex < own ? VSgbViewDataRoot::GetAttributeValueText(attrIndex)
                           : mSignalView.GetAttributeValueText(attrIndex - own);
}

template <typename Ad, int N>
VValidationResultSet VSgbViewVirtSignalBase<Ad, N>::SetAttributeValueText(const VSgbKey& objectId, unsigned attrIndex,
    const std::string& text, const VSgbKey& optId1, const VSgbKey& optId2, VSgbDoneCommands* doneCommands)
{
    const unsigned own = OwnAttributeCount();
    if (attrIndex < own)
        return VSgbViewDataRoot::SetAttributeValueText(objectId, attrIndex, text, optId1, optId2, doneCommands);
    // A signal attribute is stored on the signal, not on the mapping row, so the object id and
    // both opt ids come from the signal's adapter. The keys passed in serve only the row's own
    // attributes.
    const VDataAdRoot& signal = mSignalView.GetData();
    return mSignalView.SetAttributeValueText(
        *signal.GetDbID(), attrIndex - own, text, *signal.GetOptID1(), *signal.GetOptID2(), doneCommands);
}

template <typename Ad, int N> bool VSgbViewVirtSignalBase<Ad, N>::CanEditAttribute(unsigned attrIndex)
{
    // The range check comes first, so the root is asked only about indexes that belong to the row
    // itself.
    return attrIndex < OwnAttributeCount() && VSgbViewDataRoot::CanEditAttribute(attrIndex);
}

template <typename Ad, int N>
bool VSgbViewVirtSignalBase<Ad, N>::GetAttributeEnumTexts(unsigned attrIndex, VSgbTextList& list)
{
    const unsigned own = OwnAttributeCount();
    return attrIndex < own ? VSgbViewDataRoot::GetAttributeEnumTexts(attrIndex, list)
                           : mSignalView.GetAttributeEnumTexts(attrIndex - own, list);
}

// The member bodies live in this source file, so other files can link only against the pairs
// instantiated here. A further adapter type needs its own line, placed after the definitions
// above.
template class VSgbViewVirtSignalBase<VVirtMessageSignalAd, 56>;
template class VSgbViewVirtSignalBase<VVirtNodeRxSignalAd, 22>;

// Mapped into a message.

VSgbViewVirtMessageSignal::VSgbViewVirtMessageSignal(VVirtMessageSignalAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewVirtSignalBase(adapter, document, listKind)
{
}

std::string VSgbViewVirtMessageSignal::GetName() const
{
    // The name is the signal's display name, while GetDescription uses the plain name through
    // GetSignalNameText.
    return mData.GetSignalAd().GetDisplayName();
}

std::string VSgbViewVirtMessageSignal::GetDescription() const
{
    return VResString(33239).str() + ": " + GetSignalNameText() + VResString(33240, GetMessageNameText()).str()
        + VirtDescriptionTail(GetStartBitText(), GetValueTypeText(), GetLengthText());
}

std::string VSgbViewVirtMessageSignal::GetComment() const
{
    return mData.GetSignalAd().GetComment();
}

int VSgbViewVirtMessageSignal::GetColumnOwner(unsigned column)
{
    // Columns 0 to 3 (signal name, message, packet signal, start bit) count as the row's own and
    // the other fixed ones as the member's. Later columns are renumbered from 0 and compared with
    // the own attribute count: with 14 fixed columns and 2 own attributes, column 15 is the row's
    // and column 16 the member's.
    const unsigned fixed = static_cast<unsigned>(mPropertyColumnCount);
    if (column < fixed)
        return column < 4 ? ColumnOwnerSelf : ColumnOwnerMember;
    return column - fixed < OwnAttributeCount() ? ColumnOwnerSelf : ColumnOwnerMember;
}

bool VSgbViewVirtMessageSignal::CanCompare(VSgbViewDataRoot& /*other*/)
{
    // No return statement follows because AssertFailed does not come back; the other asserting
    // methods rely on this too.
    AssertFailed("0", kVirtSource, 596);
}

VValidationResultSet VSgbViewVirtMessageSignal::CheckModifiable(int column)
{
    // An objection of the root wins over the column rule, so even column 2 is refused when the
    // root reports a non-zero type.
    VValidationResultSet root = VSgbViewDataRoot::CheckModifiable(column);
    if (root.Type() != 0)
        return root;
    return column == 2 ? VValidationResultSet() : VValidationResultSet(VValidationResult(205));
}

bool VSgbViewVirtMessageSignal::FindInDatabase(VSgbDatabaseDocument& /*target*/, VDataAdRoot*& /*found*/)
{
    AssertFailed("0", kVirtSource, 360);
}

VValidationResultSet VSgbViewVirtMessageSignal::CopyToDocument(VSgbDatabaseDocument& /*target*/, VSgbComposedCommand& /*command*/, VSgbTakeOverState& /*state*/)
{
    AssertFailed("0", kVirtSource, 565);
}

void VSgbViewVirtMessageSignal::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    // The order and the limits mirror VirtSignalColumns: 5 texts, 7 above kind 9, 13 above 19 and
    // 14 above 29. A text added, dropped or moved here without the same change in the table puts
    // later values under the wrong titles.
    texts.push_back(GetName());
    texts.push_back(GetMessageNameText());
    texts.push_back(GetPacketSignalNameText());
    texts.push_back(GetStartBitText());
    texts.push_back(GetLengthText());
    if (listKind > 9) {
        texts.push_back(mSignalView.GetByteOrderText());
        texts.push_back(GetValueTypeText());
    }
    if (listKind > 19) {
        texts.push_back(mSignalView.GetInitialValueText());
        texts.push_back(mSignalView.GetFactorText());
        texts.push_back(mSignalView.GetOffsetText());
        texts.push_back(mSignalView.GetMinimumText());
        texts.push_back(mSignalView.GetMaximumText());
        texts.push_back(mSignalView.GetUnitText());
    }
    if (listKind > 29)
        texts.push_back(GetComment());
}

std::string VSgbViewVirtMessageSignal::GetPacketSignalNameText() const { return mData.GetPacketSignalAd().GetName(); }
std::string VSgbViewVirtMessageSignal::GetSignalNameText() const { return mData.GetSignalAd().GetName(); }
std::string VSgbViewVirtMessageSignal::GetMessageNameText() const { return mData.GetMessageAd().GetName(); }
std::string VSgbViewVirtMessageSignal::GetStartBitText() const { return std::to_string(mData.GetStartBit()); }
std::string VSgbViewVirtMessageSignal::GetLengthText() const { return std::to_string(mData.GetSignalAd().GetBitsize()); }
std::string VSgbViewVirtMessageSignal::GetValueTypeText() const
{
    return mSignalView.GetValueTypeName();
}

VValidationResultSet VSgbViewVirtMessageSignal::SetStartBitText(const std::string& /*text*/, VSgbDoneCommands* /*doneCommands*/)
{
    AssertFailed("0", kVirtSource, 328);
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVirtMessageSignalAd& adapter, int /*listKind*/)
{
    // The list kind asked for is ignored: the view is built for 30, so its fixed column count
    // covers the whole table.
    return std::make_unique<VSgbViewVirtMessageSignal>(adapter, document, 30);
}

// Received by a node.

VSgbViewVirtNodeRxSignal::VSgbViewVirtNodeRxSignal(VVirtNodeRxSignalAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewVirtSignalBase(adapter, document, listKind)
{
}

std::string VSgbViewVirtNodeRxSignal::GetDescription() const
{
    // The start bit comes from the received message signal, whereas name, value type and length
    // come from the embedded signal view. The bracketed part names the node where the message view
    // names the message.
    const VVirtMessageSignalAd& received = mData.GetVirtMessageSignalAd();
    const VSgbViewSignal& signalView = mSignalView;
    return VResString(33540).str() + ": " + signalView.GetName() + VResString(33240, mData.GetNodeAd().GetName()).str()
        + VirtDescriptionTail(std::to_string(received.GetStartBit()), signalView.GetValueTypeName(), signalView.GetLengthText());
}

std::string VSgbViewVirtNodeRxSignal::GetMemberName() const
{
    return mData.GetNodeAd().GetName();
}

VValidationResultSet VSgbViewVirtNodeRxSignal::Delete(VSgbDoneCommands* /*doneCommands*/)
{
    AssertFailed("0", kVirtSource, 1418);
}

void VSgbViewVirtNodeRxSignal::GetPropertyTexts(VSgbTextList& texts, int listKind)
{
    // The temporary view lives only for this call. Its kind of 30 does not widen the row, since
    // the texts follow the listKind passed on.
    VSgbViewVirtMessageSignal received(mData.GetVirtMessageSignalAd(), GetDocument(), 30);
    received.GetPropertyTexts(texts, listKind);
}

VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VVirtNodeRxSignalAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewVirtNodeRxSignal>(adapter, document, 30);
}

} // namespace editor
