#include "editor/grids/node_signal_list_grids.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/grids/internal/grid_choices.h"
#include "editor/grids/internal/signal_tail.h"
#include "editor/shell/settings.h"
#include "editor/userinfo/column_manager.h"
#include "editor/viewdata/column_sets.h"

#include <cstdint>

namespace editor {

using namespace grid_internal;

namespace {

constexpr int kBlockRxSig = 33, kBlockTxSig = 34, kBlockMappedRx = 7, kBlockMessageSignal = 9, kBlockSignal = 10;
constexpr unsigned kNodeSignalListColumns = 16, kNodeListFirstTail = 4, kNodeListMessageId = 15;
constexpr unsigned kNodeSigListColumns = 13, kNodeSigFirstTail = 2;

/// The node's list of every signal: its own column set (no plug-in columns, five attribute blocks).
void NodeSignalListTitles(VSgbDatabaseDocument& document, VSgbColumnTitles& titles)
{
    BuildNodeSignalListColumns(document, titles);
}

/// The owner value of a block: the row's own colour where the row has the object, else nobody's.
int OwnerIf(const void* owner, int columnOwner) { return owner ? columnOwner : ColumnOwnerOther; }

/// The node's link to the signal of the message signal as sender, or none.
std::unique_ptr<VSgbViewNodeTxSig> FindTxLinkView(VSgbDatabaseDocument& document, VNodeAd& node, VSignalAd& signal)
{
    VNodeTxSigAd* link = document.GetDatabase().FindNodeTxSig(node, signal);
    return link ? std::make_unique<VSgbViewNodeTxSig>(*link, document, 30) : nullptr;
}

std::unique_ptr<VSgbViewNodeRxSig> FindRxLinkView(VSgbDatabaseDocument& document, VNodeAd& node, VSignalAd& signal)
{
    VNodeRxSigAd* link = document.GetDatabase().FindNodeRxSig(node, signal);
    return link ? std::make_unique<VSgbViewNodeRxSig>(*link, document, 30) : nullptr;
}

VSgbNodeSignalRowSetup MessageRowSetup(VSgbDatabaseDocument& document, VMessageSignalAd& messageSignal, bool plugIns, bool fillOnly)
{
    return VSgbNodeSignalRowSetup { &document, &messageSignal.GetSignalAd(), &messageSignal, plugIns, fillOnly };
}

VSgbNodeSignalRowSetup LinkRowSetup(VSgbDatabaseDocument& document, VSignalAd& signal)
{
    return VSgbNodeSignalRowSetup { &document, &signal, nullptr, false, false };
}

} // namespace

// --- the 16 columns ---

template <typename View>
template <typename... ViewArgs>
VSgbGridNodeSignalRow<View>::VSgbGridNodeSignalRow(const VSgbNodeSignalRowSetup& setup, ViewArgs&&... viewArgs)
    : VSgbGridBlocks<VSgbGridDataRelation<View>>(std::forward<ViewArgs>(viewArgs)...)
    , mViewSignal(*setup.signal, *setup.document, 30)
    , mViewMessageSignal(setup.messageSignal
              ? std::make_unique<VSgbViewMessageSignal>(*setup.messageSignal, *setup.document, 14, 30)
              : nullptr)
    , mFillOnly(setup.fillOnly)
{
    this->mPropertyColumnCount = static_cast<int>(kNodeSignalListColumns);
    if (!setup.plugIns)
        this->mPlugInColumnCount = 0;
}

template <typename View> void VSgbGridNodeSignalRow<View>::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    ListTitles(titles);
}

template <typename View> void VSgbGridNodeSignalRow<View>::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    for (unsigned column = 0; column < kNodeSignalListColumns; ++column)
        texts.push_back(GetPropertyText(column));
}

template <typename View> std::string VSgbGridNodeSignalRow<View>::GetPropertyText(unsigned column)
{
    if (column == 0)
        return mViewSignal.GetAdName();
    if (column >= kNodeListFirstTail && column < kNodeListMessageId)
        return SignalTailText(mViewSignal, column - kNodeListFirstTail);
    if (column > kNodeListMessageId)
        AssertFailed("0", this->BlockUnit(), 420);
    return MessageColumnText(column);
}

template <typename View> std::string VSgbGridNodeSignalRow<View>::MessageColumnText(unsigned column)
{
    if (!mViewMessageSignal)
        return std::string();
    switch (column) {
    case 1: return mViewMessageSignal->GetData().GetMessageAd().GetName();
    case 2: return mViewMessageSignal->GetMultiplexingText();
    case 3: return mViewMessageSignal->GetStartBitText();
    default:
        return FormatIdValue(static_cast<std::uint32_t>(mViewMessageSignal->GetData().GetMessageAd().GetCanId()), GetNumberFormat());
    }
}

template <typename View> void VSgbGridNodeSignalRow<View>::GetPlugInColumnTexts(VSgbTextList& texts, int listKind)
{
    if (this->mPlugInColumnCount > 0)
        VSgbGridBlocks<VSgbGridDataRelation<View>>::GetPlugInColumnTexts(texts, listKind);
}

template <typename View> bool VSgbGridNodeSignalRow<View>::CanEditProperty(unsigned column)
{
    if (column >= kNodeSignalListColumns)
        return false;
    if (mViewSignal.GetData().IsPacketSignal())
        return column == 0 || column == kNodeListFirstTail + kTailComment;
    if (column == 3)
        return IsMessageRow();
    return column >= kNodeListFirstTail && column < kNodeListMessageId && SignalTailTyped(mViewSignal, column - kNodeListFirstTail);
}

template <typename View>
bool VSgbGridNodeSignalRow<View>::GetPropertyValueList(unsigned column, VSgbTextList& list, bool fill)
{
    if (column < kNodeListFirstTail || column >= kNodeListMessageId || !SignalTailHasChoices(column - kNodeListFirstTail))
        return false;
    if (mFillOnly && !fill)
        return true;
    return SignalTailChoices(mViewSignal, column - kNodeListFirstTail, list);
}

template <typename View>
VValidationResultSet VSgbGridNodeSignalRow<View>::SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    if (attrIndex == 3 && mViewMessageSignal)
        return mViewMessageSignal->SetStartBitText(text, doneCommands);
    if (attrIndex < kNodeListFirstTail || attrIndex >= kNodeListMessageId)
        AssertFailed("0", this->BlockUnit(), 560);
    return SignalTailWrite(mViewSignal, attrIndex - kNodeListFirstTail, text, doneCommands);
}

template <typename View> VValidationResultSet VSgbGridNodeSignalRow<View>::CheckModifiable(int column)
{
    VSgbViewDataRoot& self = *this;
    if (column < 0)
        return self.VSgbViewDataRoot::CheckModifiable(column);
    const unsigned index = static_cast<unsigned>(column);
    if (index < 3)
        return Refused205Result();
    if (index == 3)
        return IsMessageRow() ? self.VSgbViewDataRoot::CheckModifiable(-1) : Refused205Result();
    if (index < kNodeListMessageId)
        return SignalTailCheck(mViewSignal, index - kNodeListFirstTail);
    if (index == kNodeListMessageId)
        return IsMessageRow() ? Refused205Result() : self.VSgbViewDataRoot::CheckModifiable(-1);
    if (IsMessageRow() && this->GetDatabase().IsSignalLongNameAttribute(this->AttributeOfColumn(column)))
        return Refused205Result();
    return self.VSgbViewDataRoot::CheckModifiable(-1);
}

template <typename View> int VSgbGridNodeSignalRow<View>::OwnColumnOwner(unsigned column)
{
    if (column == 0 || (column < kNodeListFirstTail && IsMessageRow()))
        return ColumnOwnerSelf;
    return column < kNodeListFirstTail ? ColumnOwnerOther : ColumnOwnerMember;
}

template class VSgbGridNodeSignalRow<VSgbViewMessageSignalTx>;
template class VSgbGridNodeSignalRow<VSgbViewNodeRxSignal>;
template class VSgbGridNodeSignalRow<VSgbViewNodeRxSig>;
template class VSgbGridNodeSignalRow<VSgbViewNodeTxSig>;
template class VSgbGridNodeSignalRow<VSgbViewVirtNodeRxSignal>;
template class VSgbGridNodeSignalRow<VSgbViewMessageSignal>;

// --- the node's list of every signal ---

VSgbGridMessageSignalTxForNode::VSgbGridMessageSignalTxForNode(VMessageSignalAd& adapter, VSgbDatabaseDocument& document, VNodeAd& node)
    : VSgbGridNodeSignalRow(MessageRowSetup(document, adapter, false, true), adapter, document, &node)
    , mViewNodeTxSig(FindTxLinkView(document, node, adapter.GetSignalAd()))
{
}

VSgbGridMessageSignalTxForNode::~VSgbGridMessageSignalTxForNode() = default;

void VSgbGridMessageSignalTxForNode::ListTitles(VSgbColumnTitles& titles) { NodeSignalListTitles(GetDocument(), titles); }

std::vector<VSgbAttributeBlock> VSgbGridMessageSignalTxForNode::AttributeBlocks()
{
    return { { kBlockRxSig, nullptr, ColumnOwnerOther },
        { kBlockTxSig, mViewNodeTxSig.get(), OwnerIf(mViewNodeTxSig.get(), ColumnOwnerSelf) },
        { kBlockMappedRx, nullptr, ColumnOwnerOther }, { kBlockMessageSignal, mViewMessageSignal.get(), ColumnOwnerSelf },
        { kBlockSignal, &mViewSignal, ColumnOwnerMember } };
}

VSgbGridNodeRxMessageSignalForNode::VSgbGridNodeRxMessageSignalForNode(VNodeRxSignalAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridNodeSignalRow(MessageRowSetup(document, adapter.GetMessageSignalAd(), false, false), adapter, document, 30)
    , mViewNodeRxSig(FindRxLinkView(document, adapter.GetNodeAd(), adapter.GetMessageSignalAd().GetSignalAd()))
{
}

VSgbGridNodeRxMessageSignalForNode::~VSgbGridNodeRxMessageSignalForNode() = default;

void VSgbGridNodeRxMessageSignalForNode::ListTitles(VSgbColumnTitles& titles) { NodeSignalListTitles(GetDocument(), titles); }

std::vector<VSgbAttributeBlock> VSgbGridNodeRxMessageSignalForNode::AttributeBlocks()
{
    return { { kBlockRxSig, mViewNodeRxSig.get(), ColumnOwnerMember }, { kBlockTxSig, nullptr, ColumnOwnerOther },
        { kBlockMappedRx, this, ColumnOwnerSelf }, { kBlockMessageSignal, mViewMessageSignal.get(), ColumnOwnerMember },
        { kBlockSignal, &mViewSignal, ColumnOwnerMember } };
}

VSgbGridNodeRxSigForNode::VSgbGridNodeRxSigForNode(VNodeRxSigAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridNodeSignalRow(LinkRowSetup(document, RelationMember(adapter)), adapter, document, 30)
{
}

void VSgbGridNodeRxSigForNode::ListTitles(VSgbColumnTitles& titles) { NodeSignalListTitles(GetDocument(), titles); }

std::vector<VSgbAttributeBlock> VSgbGridNodeRxSigForNode::AttributeBlocks()
{
    return { { kBlockRxSig, this, ColumnOwnerSelf }, { kBlockTxSig, nullptr, ColumnOwnerOther },
        { kBlockMappedRx, nullptr, ColumnOwnerOther }, { kBlockMessageSignal, nullptr, ColumnOwnerOther },
        { kBlockSignal, &mViewSignal, ColumnOwnerMember } };
}

VSgbGridNodeTxSigForNode::VSgbGridNodeTxSigForNode(VNodeTxSigAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridNodeSignalRow(LinkRowSetup(document, RelationMember(adapter)), adapter, document, 30)
{
}

void VSgbGridNodeTxSigForNode::ListTitles(VSgbColumnTitles& titles) { NodeSignalListTitles(GetDocument(), titles); }

std::vector<VSgbAttributeBlock> VSgbGridNodeTxSigForNode::AttributeBlocks()
{
    return { { kBlockRxSig, nullptr, ColumnOwnerOther }, { kBlockTxSig, this, ColumnOwnerSelf },
        { kBlockMappedRx, nullptr, ColumnOwnerOther }, { kBlockMessageSignal, nullptr, ColumnOwnerOther },
        { kBlockSignal, &mViewSignal, ColumnOwnerMember } };
}

// --- the node's received and sent signals ---

VSgbGridNodeRxMessageSignalForNodeRxMessageSignals::VSgbGridNodeRxMessageSignalForNodeRxMessageSignals(
    VNodeRxSignalAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridNodeSignalRow(MessageRowSetup(document, adapter.GetMessageSignalAd(), true, false), adapter, document, 30)
    , mViewNodeRxSig(FindRxLinkView(document, adapter.GetNodeAd(), adapter.GetMessageSignalAd().GetSignalAd()))
{
}

VSgbGridNodeRxMessageSignalForNodeRxMessageSignals::~VSgbGridNodeRxMessageSignalForNodeRxMessageSignals() = default;

void VSgbGridNodeRxMessageSignalForNodeRxMessageSignals::ListTitles(VSgbColumnTitles& titles)
{
    BuildListColumns(VSgbColumnSet::NodeRxSignals, GetDocument(), titles);
}

std::vector<VSgbAttributeBlock> VSgbGridNodeRxMessageSignalForNodeRxMessageSignals::AttributeBlocks()
{
    return { { kBlockRxSig, mViewNodeRxSig.get(), ColumnOwnerMember }, { kBlockMappedRx, this, ColumnOwnerSelf },
        { kBlockMessageSignal, mViewMessageSignal.get(), ColumnOwnerMember }, { kBlockSignal, &mViewSignal, ColumnOwnerMember } };
}

VSgbGridVirtNodeRxMessageSignalForNodeRxMessageSignals::VSgbGridVirtNodeRxMessageSignalForNodeRxMessageSignals(
    VVirtNodeRxSignalAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridNodeSignalRow(LinkRowSetup(document, adapter.GetSignalAd()), adapter, document, 30)
    , mViewVirtMessageSignal(adapter.GetVirtMessageSignalAd(), document, 30)
{
    // The row's plug-in columns are those of its type (the list's: 7).
    mPlugInColumnCount = static_cast<int>(PlugInColumnNames(document, adapter.GetObjectType()).size());
}

void VSgbGridVirtNodeRxMessageSignalForNodeRxMessageSignals::GetColumnTitles(VSgbColumnTitles& /*titles*/, int /*listKind*/)
{
    AssertFailed("0", BlockUnit(), 610);
}

void VSgbGridVirtNodeRxMessageSignalForNodeRxMessageSignals::ListTitles(VSgbColumnTitles& /*titles*/)
{
    AssertFailed("0", BlockUnit(), 610);
}

std::string VSgbGridVirtNodeRxMessageSignalForNodeRxMessageSignals::MessageColumnText(unsigned column)
{
    switch (column) {
    case 1: return mViewVirtMessageSignal.GetMessageNameText();
    case 2: return mViewVirtMessageSignal.GetPacketSignalNameText();
    case 3: return mViewVirtMessageSignal.GetStartBitText();
    default: return std::string();
    }
}

VValidationResultSet VSgbGridVirtNodeRxMessageSignalForNodeRxMessageSignals::SetAttrValueFixed(
    unsigned /*attrIndex*/, const std::string& /*text*/, VSgbDoneCommands* /*doneCommands*/)
{
    AssertFailed("0", BlockUnit(), 640);
}

VValidationResultSet VSgbGridVirtNodeRxMessageSignalForNodeRxMessageSignals::CheckModifiable(int column)
{
    if (column < 0)
        return VSgbViewDataRoot::CheckModifiable(column);
    if (column < static_cast<int>(kNodeListMessageId))
        return Refused205Result();
    const int index = AttributeIndexOf(column);
    if (index >= 0) {
        const int type = BlockOf(static_cast<unsigned>(index)).objectType;
        if (type == kBlockSignal || type == kBlockRxSig)
            return Refused205Result();
    }
    return VSgbViewDataRoot::CheckModifiable(-1);
}

bool VSgbGridVirtNodeRxMessageSignalForNodeRxMessageSignals::CanEditAttribute(unsigned attrIndex)
{
    return BlockOf(attrIndex).objectType != kBlockSignal && VSgbGridNodeSignalRow::CanEditAttribute(attrIndex);
}

bool VSgbGridVirtNodeRxMessageSignalForNodeRxMessageSignals::GetAttributeEnumTexts(unsigned attrIndex, VSgbTextList& list)
{
    return BlockOf(attrIndex).objectType != kBlockSignal && VSgbGridNodeSignalRow::GetAttributeEnumTexts(attrIndex, list);
}

std::vector<VSgbAttributeBlock> VSgbGridVirtNodeRxMessageSignalForNodeRxMessageSignals::AttributeBlocks()
{
    return { { kBlockRxSig, nullptr, ColumnOwnerMember }, { kBlockMappedRx, this, ColumnOwnerSelf },
        { kBlockMessageSignal, &mViewVirtMessageSignal, ColumnOwnerMember }, { kBlockSignal, &mViewSignal, ColumnOwnerMember } };
}

VSgbGridMessageSignalTxForNodeTxSignals::VSgbGridMessageSignalTxForNodeTxSignals(
    VMessageSignalAd& adapter, VSgbDatabaseDocument& document, VNodeAd& node)
    : VSgbGridNodeSignalRow(MessageRowSetup(document, adapter, true, true), adapter, document, &node)
    , mViewNodeTxSig(FindTxLinkView(document, node, adapter.GetSignalAd()))
{
}

VSgbGridMessageSignalTxForNodeTxSignals::~VSgbGridMessageSignalTxForNodeTxSignals() = default;

void VSgbGridMessageSignalTxForNodeTxSignals::ListTitles(VSgbColumnTitles& titles)
{
    BuildListColumns(VSgbColumnSet::NodeTxSignals, GetDocument(), titles);
}

std::vector<VSgbAttributeBlock> VSgbGridMessageSignalTxForNodeTxSignals::AttributeBlocks()
{
    return { { kBlockTxSig, mViewNodeTxSig.get(), ColumnOwnerSelf },
        { kBlockMessageSignal, mViewMessageSignal.get(), ColumnOwnerSelf }, { kBlockSignal, &mViewSignal, ColumnOwnerMember } };
}

// --- the node's direct links ---

template <typename View>
template <typename Ad>
VSgbGridNodeSigForNodeSigs<View>::VSgbGridNodeSigForNodeSigs(Ad& adapter, VSgbDatabaseDocument& document)
    : VSgbGridBlocks<VSgbGridDataRelation<View>>(adapter, document, 30)
    , mViewSignal(RelationMember(adapter), document, 30)
    , mViewNodeSig(adapter, document, 30)
{
    this->mPropertyColumnCount = static_cast<int>(kNodeSigListColumns);
}

template <typename View> const char* VSgbGridNodeSigForNodeSigs<View>::BlockUnit() const
{
    return View::kImage == VSgbViewNodeRxSig::kImage ? "ViewData\\SgbGridsForNodeRxSigs" : "ViewData\\SgbGridsForNodeTxSigs";
}

template <typename View> void VSgbGridNodeSigForNodeSigs<View>::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    const bool rx = this->GetData().GetObjectType() == kBlockRxSig;
    BuildListColumns(rx ? VSgbColumnSet::NodeRxSigs : VSgbColumnSet::NodeTxSigs, this->GetDocument(), titles);
}

template <typename View> void VSgbGridNodeSigForNodeSigs<View>::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    for (unsigned column = 0; column < kNodeSigListColumns; ++column)
        texts.push_back(GetPropertyText(column));
}

template <typename View> std::string VSgbGridNodeSigForNodeSigs<View>::GetPropertyText(unsigned column)
{
    switch (column) {
    case 0: return mViewSignal.GetAdName();
    case 1: return mViewNodeSig.GetNodeAd().GetDisplayName();
    default:
        if (column >= kNodeSigListColumns)
            AssertFailed("0", BlockUnit(), 180);
        return SignalTailText(mViewSignal, column - kNodeSigFirstTail);
    }
}

template <typename View> bool VSgbGridNodeSigForNodeSigs<View>::CanEditProperty(unsigned column)
{
    if (column >= kNodeSigListColumns)
        return false;
    if (mViewSignal.GetData().IsPacketSignal())
        return column == 0 || column == kNodeSigFirstTail + kTailComment;
    return column >= kNodeSigFirstTail && SignalTailTyped(mViewSignal, column - kNodeSigFirstTail);
}

template <typename View>
bool VSgbGridNodeSigForNodeSigs<View>::GetPropertyValueList(unsigned column, VSgbTextList& list, bool /*fill*/)
{
    if (column < kNodeSigFirstTail || column >= kNodeSigListColumns || !SignalTailHasChoices(column - kNodeSigFirstTail))
        return false;
    return SignalTailChoices(mViewSignal, column - kNodeSigFirstTail, list);
}

template <typename View>
VValidationResultSet VSgbGridNodeSigForNodeSigs<View>::SetAttrValueFixed(unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    if (attrIndex < kNodeSigFirstTail || attrIndex >= kNodeSigListColumns)
        AssertFailed("0", BlockUnit(), 240);
    return SignalTailWrite(mViewSignal, attrIndex - kNodeSigFirstTail, text, doneCommands);
}

template <typename View> VValidationResultSet VSgbGridNodeSigForNodeSigs<View>::CheckModifiable(int column)
{
    VSgbViewDataRoot& self = *this;
    if (column < 0)
        return self.VSgbViewDataRoot::CheckModifiable(column);
    if (column < static_cast<int>(kNodeSigFirstTail))
        return Refused205Result();
    if (column < static_cast<int>(kNodeSigListColumns))
        return SignalTailCheck(mViewSignal, static_cast<unsigned>(column) - kNodeSigFirstTail);
    if (this->GetDatabase().IsSignalLongNameAttribute(this->AttributeOfColumn(column)))
        return Refused205Result();
    return self.VSgbViewDataRoot::CheckModifiable(-1);
}

template <typename View> std::vector<VSgbAttributeBlock> VSgbGridNodeSigForNodeSigs<View>::AttributeBlocks()
{
    return { { this->GetData().GetObjectType(), &mViewNodeSig, ColumnOwnerSelf }, { kBlockSignal, &mViewSignal, ColumnOwnerMember } };
}

template class VSgbGridNodeSigForNodeSigs<VSgbViewNodeRxSig>;
template class VSgbGridNodeSigForNodeSigs<VSgbViewNodeTxSig>;

VSgbGridNodeRxSigForNodeRxSigs::VSgbGridNodeRxSigForNodeRxSigs(VNodeRxSigAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridNodeSigForNodeSigs(adapter, document)
{
}

VSgbGridNodeTxSigForNodeTxSigs::VSgbGridNodeTxSigForNodeTxSigs(VNodeTxSigAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridNodeSigForNodeSigs(adapter, document)
{
}

} // namespace editor
