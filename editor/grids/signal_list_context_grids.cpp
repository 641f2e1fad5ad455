#include "editor/grids/signal_list_context_grids.h"

#include "editor/data/attribute_ad.h"
#include "editor/grids/internal/grid_choices.h"
#include "editor/grids/internal/signal_tail.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/message_views.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/grids/vehicle_list_grids.h"
#include "editor/viewdata/vehicle_columns.h"

namespace editor {

namespace grid_internal {

// The signal's own columns as both lists show them, by position from Length [Bit] on: 0 Length,
// 1 Byte Order, 2 Value Type, 3 Initial Value, 4 Factor, 5 Offset, 6 Minimum, 7 Maximum, 8 Unit,
// 9 Value Table, 10 Comment.

std::string SignalTailText(VSgbViewSignal& s, unsigned k)
{
    switch (k) {
    case 0: return s.GetLengthText();
    case 1: return s.GetByteOrderText();
    case 2: return s.GetValueTypeName();
    case 3: return s.GetInitialValueText();
    case 4: return s.GetFactorText();
    case 5: return s.GetOffsetText();
    case 6: return s.GetMinimumText();
    case 7: return s.GetMaximumText();
    case 8: return s.GetUnitText();
    case 9: return s.GetValueTableText();
    default: return s.GetComment();
    }
}

VValidationResultSet SignalTailWrite(VSgbViewSignal& s, unsigned k, const std::string& t, VSgbDoneCommands* d)
{
    switch (k) {
    case 0: return s.SetLengthText(t, d);
    case 1: return s.SetByteOrderText(t, d);
    case 2: return s.SetValueTypeName(t, d);
    case 3: return s.SetInitialValueText(t, d);
    case 4: return s.SetFactorText(t, d);
    case 5: return s.SetOffsetText(t, d);
    case 6: return s.SetMinimumText(t, d);
    case 7: return s.SetMaximumText(t, d);
    case 8: return s.SetUnitText(t, d);
    case 9: return s.SetValueTableText(t, d);
    default: return s.SetComment(t, d);
    }
}

/// The signal's check of the column; the value table (no column of the signal's own) is refused
/// with 205 wherever the row is.
VValidationResultSet SignalTailCheck(VSgbViewSignal& s, unsigned k)
{
    if (k == kTailValueTable)
        return s.VSgbViewDataRoot::CheckModifiable(-1).Type() != 0 ? Refused205Result() : VValidationResultSet();
    return s.CheckModifiable(static_cast<int>(k == kTailComment ? 10 : k + 1));
}

/// Typed into: a packet signal only its comment; others all but the choice columns.
bool SignalTailTyped(VSgbViewSignal& s, unsigned k)
{
    if (s.GetData().IsPacketSignal())
        return k == kTailComment;
    return k != 1 && k != 2 && k != kTailValueTable;
}

bool SignalTailHasChoices(unsigned k) { return k == 1 || k == 2 || k == kTailValueTable; }

bool SignalTailChoices(VSgbViewSignal& s, unsigned k, VSgbTextList& list)
{
    switch (k) {
    case 1: return ByteOrderChoices(list);
    case 2: return SignalValueTypeChoices(s, list);
    case kTailValueTable: return ValueTableChoices(s, list);
    default: return false;
    }
}

} // namespace grid_internal

using namespace grid_internal;

namespace {

constexpr int kMessageSignalType = 9, kSignalType = 10;
constexpr unsigned kMessageListColumns = 15, kNetworkListColumns = 17;

/// 205 for the signal long-name column (read-only documents too), else the row check.
VValidationResultSet SignalAttributeCheck(VSgbViewDataRoot& grid, int column)
{
    const int own = grid.GetPropertyColumnCount(), extra = grid.GetPlugInColumnCount();
    if (grid.GetDatabase().IsSignalLongNameAttribute(grid.GetAttribute(static_cast<unsigned>(column - own - extra))))
        return Refused205Result();
    return grid.VSgbViewDataRoot::CheckModifiable(-1);
}

void MessageSignalListTitles(VSgbDatabaseDocument& document, VMessageAd& message, VSgbColumnTitles& titles)
{
    VSgbViewMessage(message, document, 30).GetAllColumnTitles(titles);
}

/// The raw identifier in the number format.
std::string MessageIdText(const VMessageAd& message)
{
    return FormatIdValue(static_cast<std::uint32_t>(message.GetCanId()), GetNumberFormat());
}

} // namespace

// --- VSgbGridMessageSignalForMessage ---

VSgbGridMessageSignalForMessage::VSgbGridMessageSignalForMessage(VMessageSignalAd& adapter, VSgbDatabaseDocument& document)
    : VSgbMessageSignalContext(adapter, document, 14, 30)
    , mViewSignal(adapter.GetSignalAd(), document, 30)
    , mViewMessageSignal(adapter, document, 14, 30)
{
    mPropertyColumnCount = static_cast<int>(kMessageListColumns);
}

void VSgbGridMessageSignalForMessage::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    MessageSignalListTitles(GetDocument(), mData.GetMessageAd(), titles);
}

void VSgbGridMessageSignalForMessage::GetContextHeaders(VSgbColumnTitles& titles)
{
    MessageSignalListTitles(GetDocument(), mData.GetMessageAd(), titles);
    titles.resize(kMessageListColumns);
}

void VSgbGridMessageSignalForMessage::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    for (unsigned column = 0; column < kMessageListColumns; ++column)
        texts.push_back(GetPropertyText(column));
}

std::string VSgbGridMessageSignalForMessage::GetPropertyText(unsigned column)
{
    switch (column) {
    case 0: return mViewSignal.GetAdName();
    case 1: return mData.GetMessageAd().GetName();
    case 2: return mViewMessageSignal.GetMultiplexingText();
    case 3: return mViewMessageSignal.GetStartBitText();
    default:
        if (column >= kMessageListColumns)
            AssertFailed("0", Unit(), 239);
        return SignalTailText(mViewSignal, column - 4);
    }
}

bool VSgbGridMessageSignalForMessage::CanEditProperty(unsigned column)
{
    if (column >= kMessageListColumns)
        AssertFailed("0", Unit(), 239);
    const bool packet = mViewSignal.GetData().IsPacketSignal();
    if (column < 4)
        return packet ? column == 0 : column == 3;
    return SignalTailTyped(mViewSignal, column - 4);
}

bool VSgbGridMessageSignalForMessage::GetPropertyValueList(unsigned column, VSgbTextList& list, bool fill)
{
    if (column < 4 || column >= kMessageListColumns || !SignalTailHasChoices(column - 4))
        return false;
    return !fill || SignalTailChoices(mViewSignal, column - 4, list);
}

VValidationResultSet VSgbGridMessageSignalForMessage::SetAttrValueFixed(
    unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    if (attrIndex == 3)
        return mViewMessageSignal.SetStartBitText(text, doneCommands);
    if (attrIndex < 4 || attrIndex >= kMessageListColumns)
        AssertFailed("0", Unit(), 239);
    return SignalTailWrite(mViewSignal, attrIndex - 4, text, doneCommands);
}

VValidationResultSet VSgbGridMessageSignalForMessage::CheckModifiable(int column)
{
    if (column < 0)
        return VSgbViewDataRoot::CheckModifiable(column);
    const unsigned index = static_cast<unsigned>(column);
    if (index < 3)
        return Refused205Result();
    if (index == 3)
        return VSgbViewDataRoot::CheckModifiable(-1);
    if (index < kMessageListColumns)
        return SignalTailCheck(mViewSignal, index - 4);
    if (index < kMessageListColumns + static_cast<unsigned>(mPlugInColumnCount))
        return VSgbViewDataRoot::CheckModifiable(-1);
    return SignalAttributeCheck(*this, column);
}

std::array<VSgbAttributeRange, 2> VSgbGridMessageSignalForMessage::AttributeRanges()
{
    return { { { kMessageSignalType, &mViewMessageSignal }, { kSignalType, &mViewSignal } } };
}

// --- VSgbGridVirtMessageSignalForMessage ---

VSgbGridVirtMessageSignalForMessage::VSgbGridVirtMessageSignalForMessage(
    VVirtMessageSignalAd& adapter, VSgbDatabaseDocument& document)
    : VSgbVirtMessageSignalContext(adapter, document, 30)
    , mViewSignal(adapter.GetSignalAd(), document, 30)
    , mViewVirtMessageSignal(adapter, document, 30)
{
    mPropertyColumnCount = static_cast<int>(kMessageListColumns);
}

void VSgbGridVirtMessageSignalForMessage::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    MessageSignalListTitles(GetDocument(), mData.GetMessageAd(), titles);
}

void VSgbGridVirtMessageSignalForMessage::GetContextHeaders(VSgbColumnTitles& titles)
{
    MessageSignalListTitles(GetDocument(), mData.GetMessageAd(), titles);
    titles.resize(kMessageListColumns);
}

void VSgbGridVirtMessageSignalForMessage::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    for (unsigned column = 0; column < kMessageListColumns; ++column)
        texts.push_back(GetPropertyText(column));
}

std::string VSgbGridVirtMessageSignalForMessage::GetPropertyText(unsigned column)
{
    switch (column) {
    case 0: return mViewSignal.GetName();
    case 1: return mViewVirtMessageSignal.GetMessageNameText();
    case 2: return mViewVirtMessageSignal.GetPacketSignalNameText();
    case 3: return mViewVirtMessageSignal.GetStartBitText();
    default:
        if (column >= kMessageListColumns)
            AssertFailed("0", Unit(), 876);
        return SignalTailText(mViewSignal, column - 4);
    }
}

bool VSgbGridVirtMessageSignalForMessage::GetPropertyValueList(unsigned column, VSgbTextList& list, bool /*fill*/)
{
    if (column < 4 || column >= kMessageListColumns)
        return false;
    return SignalTailChoices(mViewSignal, column - 4, list);
}

VValidationResultSet VSgbGridVirtMessageSignalForMessage::SetAttrValueFixed(
    unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    if (attrIndex == 3)
        return mViewVirtMessageSignal.SetStartBitText(text, doneCommands);
    if (attrIndex < 4 || attrIndex >= kMessageListColumns)
        AssertFailed("0", Unit(), 876);
    return SignalTailWrite(mViewSignal, attrIndex - 4, text, doneCommands);
}

VValidationResultSet VSgbGridVirtMessageSignalForMessage::CheckModifiable(int column)
{
    if (column < 0)
        return VSgbViewDataRoot::CheckModifiable(column);
    const int own = mPropertyColumnCount, extra = mPlugInColumnCount;
    if (column < own)
        return Refused205Result();
    const int relationCount = static_cast<int>(GetDatabase().CollectAttrDefsOfObjectType(kMessageSignalType).size());
    const int signalCount = static_cast<int>(GetDatabase().CollectAttrDefsOfObjectType(kSignalType).size());
    const int signalStart = own + extra + relationCount;
    if (column >= signalStart && column < signalStart + signalCount)
        return Refused205Result();
    return VSgbViewDataRoot::CheckModifiable(-1);
}

std::array<VSgbAttributeRange, 2> VSgbGridVirtMessageSignalForMessage::AttributeRanges()
{
    return { { { kMessageSignalType, &mViewVirtMessageSignal }, { kSignalType, &mViewSignal } } };
}

// --- the network's signal list ---

std::vector<const VNodeAd*> CollectNetworkTransmitters(const VMessageAd& message, const VNetworkAd& network, VSgbDatabase& database)
{
    std::vector<const VNodeAd*> senders;
    if (database.HasNodeTxMsgTable()) {
        std::vector<VNodeTxMsgAd*> relations;
        for (const VNodeTxMsgAd* relation : database.CollectNodeTxMsgsOfMessage(message, relations))
            senders.push_back(&relation->GetNodeAd());
    } else if (const auto* transmitter = dynamic_cast<const VNodeAd*>(message.GetTransmitterAd(database))) {
        senders.push_back(transmitter);
    }
    std::vector<const VNodeAd*> kept;
    for (const VNodeAd* node : senders)
        if (database.FindNetworkNode(*network.GetDbID(), *node->GetDbID()) || database.IsNodeInNetworkNodeGroup(network, *node))
            kept.push_back(node);
    return kept;
}

std::string GetNetworkTransmittersText(const VMessageAd& message, const VNetworkAd& network, VSgbDatabase& database)
{
    const std::vector<const VNodeAd*> kept = CollectNetworkTransmitters(message, network, database);
    if (kept.empty())
        return "-";
    if (kept.size() == 1)
        return kept.front()->GetName();
    return VResString(33853).str();
}

VSgbGridMessageSignalForNetworkSignals::VSgbGridMessageSignalForNetworkSignals(
    VMessageSignalAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridMessageSignalForNetworkSignals(adapter, document, kNetworkListColumns)
{
}

VSgbGridMessageSignalForNetworkSignals::VSgbGridMessageSignalForNetworkSignals(
    VMessageSignalAd& adapter, VSgbDatabaseDocument& document, unsigned columns)
    : VSgbMessageSignalContext(adapter, document, 14, 30)
    , mViewSignal(adapter.GetSignalAd(), document, 30)
    , mViewMessageSignal(adapter, document, 14, 30)
{
    mPropertyColumnCount = static_cast<int>(columns);
}

void VSgbGridMessageSignalForNetworkSignals::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    ListTitles(titles);
}

void VSgbGridMessageSignalForNetworkSignals::ListTitles(VSgbColumnTitles& titles)
{
    BuildListColumns(VSgbColumnSet::NetworkTxSignals, GetDocument(), titles);
}

void VSgbGridMessageSignalForNetworkSignals::GetContextHeaders(VSgbColumnTitles& titles)
{
    VSgbColumnTitles all;
    ListTitles(all);
    all.resize(static_cast<std::size_t>(mPropertyColumnCount));
    titles.insert(titles.end(), all.begin(), all.end());
}

void VSgbGridMessageSignalForNetworkSignals::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    for (unsigned column = 0; column < OwnCount(); ++column)
        texts.push_back(GetPropertyText(column));
}

std::string VSgbGridMessageSignalForNetworkSignals::GetPropertyText(unsigned column)
{
    if (column >= OwnCount())
        AssertFailed("0", Unit(), 293);
    switch (column) {
    case 0: return mViewSignal.GetAdName();
    case 1: return mData.GetMessageAd().GetName();
    case 2: return mViewMessageSignal.GetMultiplexingText();
    case 3: return mViewMessageSignal.GetStartBitText();
    case 4: return GetTransmitterText();
    case 16: return MessageIdText(mData.GetMessageAd());
    default:
        if (column >= OwnCount())
            AssertFailed("0", Unit(), 293);
        return SignalTailText(mViewSignal, column - 5);
    }
}

bool VSgbGridMessageSignalForNetworkSignals::CanEditProperty(unsigned column)
{
    if (column >= OwnCount())
        AssertFailed("0", Unit(), 293);
    const bool packet = mViewSignal.GetData().IsPacketSignal();
    if (column < 5)
        return packet ? column == 0 : column == 3;
    if (column == 16)
        return false;
    return SignalTailTyped(mViewSignal, column - 5);
}

bool VSgbGridMessageSignalForNetworkSignals::GetPropertyValueList(unsigned column, VSgbTextList& list, bool /*fill*/)
{
    if (column < 5 || column >= 16)
        return false;
    return SignalTailChoices(mViewSignal, column - 5, list);
}

VValidationResultSet VSgbGridMessageSignalForNetworkSignals::SetAttrValueFixed(
    unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    if (attrIndex == 3)
        return mViewMessageSignal.SetStartBitText(text, doneCommands);
    if (attrIndex < 5 || attrIndex >= 16)
        AssertFailed("0", Unit(), 293);
    return SignalTailWrite(mViewSignal, attrIndex - 5, text, doneCommands);
}

VValidationResultSet VSgbGridMessageSignalForNetworkSignals::CheckModifiable(int column)
{
    if (column < 0)
        return VSgbViewDataRoot::CheckModifiable(column);
    const unsigned index = static_cast<unsigned>(column);
    if (index == 3)
        return VSgbViewDataRoot::CheckModifiable(-1);
    if (index < OwnCount())
        return index < 5 || index == 16 ? Refused205Result() : SignalTailCheck(mViewSignal, index - 5);
    if (index < OwnCount() + static_cast<unsigned>(mPlugInColumnCount))
        return VSgbViewDataRoot::CheckModifiable(-1);
    return SignalAttributeCheck(*this, column);
}

std::array<VSgbAttributeRange, 2> VSgbGridMessageSignalForNetworkSignals::AttributeRanges()
{
    return { { { kMessageSignalType, &mViewMessageSignal }, { kSignalType, &mViewSignal } } };
}

std::string VSgbGridMSTxForNetworkSignals::GetTransmitterText()
{
    const auto* network = dynamic_cast<const VNetworkAd*>(mContext);
    if (!network)
        return "-";
    return GetNetworkTransmittersText(GetData().GetMessageAd(), *network, GetDatabase());
}

VSgbGridSignalForNetworkSignals::VSgbGridSignalForNetworkSignals(VSignalAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridSignalForNetworkSignals(adapter, document, kNetworkListColumns)
{
}

VSgbGridSignalForNetworkSignals::VSgbGridSignalForNetworkSignals(VSignalAd& adapter, VSgbDatabaseDocument& document, unsigned columns)
    : VSgbSignalContext(adapter, document, 30)
    , mViewSignal(adapter, document, 30)
{
    mPropertyColumnCount = static_cast<int>(columns);
    // The headers show the message signals' plug-in columns, not the signals'.
    mPlugInColumnCount = static_cast<int>(PlugInColumnNames(document, kMessageSignalType).size());
}

void VSgbGridSignalForNetworkSignals::GetPlugInColumnTexts(VSgbTextList& texts, int /*listKind*/)
{
    texts.insert(texts.end(), static_cast<std::size_t>(mPlugInColumnCount), "-");
}

std::string VSgbGridSignalForNetworkSignals::GetColumnText(unsigned column)
{
    const unsigned own = OwnCount();
    if (column >= own && column < own + static_cast<unsigned>(mPlugInColumnCount))
        return "-";
    return VSgbSignalContext::GetColumnText(column);
}

void VSgbGridSignalForNetworkSignals::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    ListTitles(titles);
}

void VSgbGridSignalForNetworkSignals::ListTitles(VSgbColumnTitles& titles)
{
    BuildListColumns(VSgbColumnSet::NetworkTxSignals, GetDocument(), titles);
}

void VSgbGridSignalForNetworkSignals::GetContextHeaders(VSgbColumnTitles& titles)
{
    VSgbColumnTitles all;
    ListTitles(all);
    all.resize(static_cast<std::size_t>(mPropertyColumnCount));
    titles.insert(titles.end(), all.begin(), all.end());
}

void VSgbGridSignalForNetworkSignals::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    for (unsigned column = 0; column < OwnCount(); ++column)
        texts.push_back(GetPropertyText(column));
}

std::string VSgbGridSignalForNetworkSignals::GetPropertyText(unsigned column)
{
    if (column >= OwnCount())
        AssertFailed("0", Unit(), 693);
    switch (column) {
    case 0: return mViewSignal.GetAdName();
    case 1:
    case 2:
    case 3:
    case 16: return "-";
    case 4: return GetTransmitterText();
    default:
        if (column >= OwnCount())
            AssertFailed("0", Unit(), 693);
        return SignalTailText(mViewSignal, column - 5);
    }
}

bool VSgbGridSignalForNetworkSignals::CanEditProperty(unsigned column)
{
    if (column >= OwnCount())
        AssertFailed("0", Unit(), 693);
    const bool packet = mViewSignal.GetData().IsPacketSignal();
    if (column < 5)
        return packet ? column == 0 : column == 3;
    if (column == 16)
        return false;
    return SignalTailTyped(mViewSignal, column - 5);
}

bool VSgbGridSignalForNetworkSignals::GetPropertyValueList(unsigned column, VSgbTextList& list, bool /*fill*/)
{
    if (column < 5 || column >= 16)
        return false;
    return SignalTailChoices(mViewSignal, column - 5, list);
}

VValidationResultSet VSgbGridSignalForNetworkSignals::SetAttrValueFixed(
    unsigned attrIndex, const std::string& text, VSgbDoneCommands* doneCommands)
{
    if (attrIndex < 5 || attrIndex >= 16)
        AssertFailed("0", Unit(), 693);
    return SignalTailWrite(mViewSignal, attrIndex - 5, text, doneCommands);
}

VValidationResultSet VSgbGridSignalForNetworkSignals::CheckModifiable(int column)
{
    if (column < 0)
        return VSgbViewDataRoot::CheckModifiable(column);
    const unsigned index = static_cast<unsigned>(column);
    if (index < 5)
        return Refused205Result();
    if (index < 16)
        return SignalTailCheck(mViewSignal, index - 5);
    // Message ID (where the list has it) and the attribute columns.
    return VSgbViewDataRoot::CheckModifiable(-1);
}

std::array<VSgbAttributeRange, 2> VSgbGridSignalForNetworkSignals::AttributeRanges()
{
    return { { { kMessageSignalType, nullptr }, { kSignalType, &mViewSignal } } };
}

std::string VSgbGridSignalTxForNetworkSignals::GetTransmitterText()
{
    const auto* relation = dynamic_cast<const VNodeTxSigAd*>(mRowObject);
    if (!relation || !relation->GetFirstAd())
        return "-";
    return relation->GetFirstAd()->GetName();
}

// --- a vehicle network's signal list ---

VSgbGridMessageSignalForVNSignals::VSgbGridMessageSignalForVNSignals(VMessageSignalAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridMessageSignalForNetworkSignals(adapter, document, 16)
{
}

void VSgbGridMessageSignalForVNSignals::ListTitles(VSgbColumnTitles& titles)
{
    BuildVehicleListColumns(VSgbVehicleList::NetworkSignals, GetDocument(), titles);
}

VSgbGridSignalForVNSignals::VSgbGridSignalForVNSignals(VSignalAd& adapter, VSgbDatabaseDocument& document)
    : VSgbGridSignalForNetworkSignals(adapter, document, 16)
{
}

void VSgbGridSignalForVNSignals::ListTitles(VSgbColumnTitles& titles)
{
    BuildVehicleListColumns(VSgbVehicleList::NetworkSignals, GetDocument(), titles);
}

std::string VehicleTransmitterText(const std::vector<const VNodeAd*>& nodes, const VDataAdRoot* vehicleNetwork, VSgbDatabase& database)
{
    if (nodes.empty())
        return "-";
    if (nodes.size() > 1)
        return VResString(34008).str();
    const auto* relation = dynamic_cast<const VVehicleNetworkAd*>(vehicleNetwork);
    const std::string units = relation ? VehicleControlUnitsText(database, *nodes.front(), relation->GetVehicleAd()) : "-";
    return units + " - " + nodes.front()->GetName();
}

std::string VSgbGridMSTxForVNSignals::GetTransmitterText()
{
    const auto* relation = dynamic_cast<const VVehicleNetworkAd*>(mContext);
    if (!relation)
        return "-";
    return VehicleTransmitterText(
        CollectNetworkTransmitters(GetData().GetMessageAd(), relation->GetNetworkAd(), GetDatabase()), mContext, GetDatabase());
}

std::string VSgbGridSignalTxForVNSignals::GetTransmitterText()
{
    std::vector<const VNodeAd*> nodes;
    if (const auto* relation = dynamic_cast<const VNodeTxSigAd*>(mRowObject))
        if (const auto* node = dynamic_cast<const VNodeAd*>(relation->GetFirstAd()))
            nodes.push_back(node);
    return VehicleTransmitterText(nodes, mContext, GetDatabase());
}

} // namespace editor
