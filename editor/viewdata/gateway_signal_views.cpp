/*
 * Presents a gateway route as one read-only row of seven texts: the source side first, then the
 * gateway, then the destination side. A row over a stored route takes its ends by fixed position
 * from the adapter's parts and asks the database which messages carry the signal at each end; a
 * vehicle row reads its texts from a record computed beforehand. Both show "-" for an end without
 * a message and choose another icon for it. The stored route's texts and icon are worked out anew
 * on each call.
 */
#include "editor/viewdata/gateway_signal_views.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/column_sets.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace editor {

namespace {

constexpr char kGatewaySource[] = "ViewData\\SgbViewGatewaySignal";
// The order here must match the order in which both GetPropertyTexts methods push their texts. The
// array size is also the column count of both views, so a new header needs a new text in each of
// them.
constexpr unsigned kGatewayHeaders[] = { 34002, 33885, 33886, 33889, 34003, 33887, 33888 };
constexpr unsigned kGatewayDialogHeaders[] = { 34017, 34018, 34019, 34020, 34021, 34022, 34023 };

// Yields null when the part is null or of another type, which the text getters turn into an empty
// string. The index itself is not checked here.
template <typename Ad> Ad* GatewayPart(const VGatewaySignalAd& adapter, std::size_t index)
{
    return dynamic_cast<Ad*>(adapter.GetParts()[index]);
}

std::string NameOr(const VDataAdRoot* adapter) { return adapter ? adapter->GetName() : std::string(); }
std::string DisplayNameOr(const VDataAdRoot* adapter) { return adapter ? adapter->GetDisplayName() : std::string(); }

// Compares by address and keeps the order of first appearance, so a signal found twice in one
// message still counts as one message.
void AddMessageOnce(std::vector<const VMessageAd*>& messages, const VMessageAd& message)
{
    if (std::find(messages.begin(), messages.end(), &message) == messages.end())
        messages.push_back(&message);
}

} // namespace

// The messages must already be free of duplicates, since the size alone decides. With {A} the text
// is "A"; with {A, B} it is the string 34008, and neither name is shown.
std::string GatewayMessageText(const std::vector<const VMessageAd*>& messages)
{
    if (messages.empty())
        return "-";
    if (messages.size() == 1)
        return messages.front()->GetName();
    return VResString(34008).str();
}

VSgbViewGatewaySignal::VSgbViewGatewaySignal(VGatewaySignalAd& adapter, VSgbDatabaseDocument& document, int listKind)
    : VSgbViewDataEntityBase(adapter, document, listKind)
{
    mPropertyColumnCount = static_cast<int>(std::size(kGatewayHeaders));
}

void VSgbViewGatewaySignal::FillListView(VSgbExplorerList& /*list*/, const VSgbUpdateHint* /*hint*/)
{
    AssertFailed("0", kGatewaySource, 100);
}

void VSgbViewGatewaySignal::UpdateListView(VSgbExplorerList& /*list*/, const VSgbUpdateHint* /*hint*/)
{
    AssertFailed("0", kGatewaySource, 110);
}

void VSgbViewGatewaySignal::GetAllColumnTitles(VSgbColumnTitles& /*titles*/)
{
    AssertFailed("0", kGatewaySource, 120);
}

// Starts from an empty width list, so each column gets the default of 250, whatever the list kind.
void VSgbViewGatewaySignal::GetColumnTitles(VSgbColumnTitles& titles, int /*listKind*/)
{
    std::vector<int> widths;
    FillColumnHeaders(titles, widths);
}

void VSgbViewGatewaySignal::FillColumnHeaders(VSgbColumnTitles& titles, std::vector<int>& storedWidths)
{
    // The defaults are written into the caller's vector. A list that is not empty but too short is
    // not filled up: with three stored widths, columns 0 to 2 use them and columns 3 to 6 get -1.
    if (storedWidths.empty())
        storedWidths.assign(std::size(kGatewayHeaders), 250);
    for (std::size_t i = 0; i < std::size(kGatewayHeaders); ++i)
        titles.push_back({ VResString(kGatewayHeaders[i]).str(), i < storedWidths.size() ? storedWidths[i] : -1 });
}

void VSgbViewGatewaySignal::FillDialogHeaders(std::vector<std::string>& headers)
{
    for (unsigned id : kGatewayDialogHeaders)
        headers.push_back(VResString(id).str());
}

VValidationResultSet VSgbViewGatewaySignal::Delete(VSgbDoneCommands* /*doneCommands*/)
{
    return VValidationResultSet();
}

int VSgbViewGatewaySignal::GetIconIndex(bool selected) const
{
    // Each call runs the message queries again. The source side is queried only if the destination
    // side has a message.
    const int icon = HasDstMessage() && HasSrcMessage() ? 14 : 12;
    return selected ? icon + 1 : icon;
}

VValidationResultSet VSgbViewGatewaySignal::CheckModifiable(int /*column*/)
{
    return VValidationResultSet();
}

void VSgbViewGatewaySignal::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    texts.push_back(GetSrcSignalText());
    texts.push_back(GetSrcMessageText());
    texts.push_back(GetSrcNetworkText());
    texts.push_back(GetGatewayText());
    texts.push_back(GetDstSignalText());
    texts.push_back(GetDstMessageText());
    texts.push_back(GetDstNetworkText());
}

std::string VSgbViewGatewaySignal::GetDstSignalText() const { return DisplayNameOr(GetDstSignal()); }
std::string VSgbViewGatewaySignal::GetDstNetworkText() const { return NameOr(GetDstNetwork()); }
std::string VSgbViewGatewaySignal::GetDstNodeText() const { return NameOr(GetDstNode()); }
std::string VSgbViewGatewaySignal::GetDstMessageText() const { return GatewayMessageText(DstMessages()); }
std::string VSgbViewGatewaySignal::GetGatewayText() const { return NameOr(GetGateway()); }
std::string VSgbViewGatewaySignal::GetSrcSignalText() const { return DisplayNameOr(GetSrcSignal()); }
std::string VSgbViewGatewaySignal::GetSrcNetworkText() const { return NameOr(GetSrcNetwork()); }
std::string VSgbViewGatewaySignal::GetSrcNodeText() const { return NameOr(GetSrcNode()); }
std::string VSgbViewGatewaySignal::GetSrcMessageText() const { return GatewayMessageText(SrcMessages()); }

// The index is the position of the part in the adapter: 0 to 2 for the destination side, 3 for the
// gateway, 4 to 6 for the source side. The type asked for must fit the position, or the getter
// returns null.
VSignalAd* VSgbViewGatewaySignal::GetDstSignal() const { return GatewayPart<VSignalAd>(mData, 0); }
VNetworkAd* VSgbViewGatewaySignal::GetDstNetwork() const { return GatewayPart<VNetworkAd>(mData, 1); }
VNodeAd* VSgbViewGatewaySignal::GetDstNode() const { return GatewayPart<VNodeAd>(mData, 2); }
VControlUnitAd* VSgbViewGatewaySignal::GetGateway() const { return GatewayPart<VControlUnitAd>(mData, 3); }
VSignalAd* VSgbViewGatewaySignal::GetSrcSignal() const { return GatewayPart<VSignalAd>(mData, 4); }
VNetworkAd* VSgbViewGatewaySignal::GetSrcNetwork() const { return GatewayPart<VNetworkAd>(mData, 5); }
VNodeAd* VSgbViewGatewaySignal::GetSrcNode() const { return GatewayPart<VNodeAd>(mData, 6); }

std::vector<const VMessageAd*> VSgbViewGatewaySignal::DstMessages() const
{
    std::vector<const VMessageAd*> messages;
    VNodeAd* node = GetDstNode();
    VSignalAd* signal = GetDstSignal();
    // A route may lack its node or signal; the empty list then gives the text "-" and icon 12 or
    // 13.
    if (!node || !signal)
        return messages;
    std::vector<VMessageSignalAd*> sent;
    GetDatabase().CollectTxMessageSignalsOfNodeForSignal(*node, *signal, sent);
    for (const VMessageSignalAd* messageSignal : sent)
        AddMessageOnce(messages, messageSignal->GetMessageAd());
    return messages;
}

std::vector<const VMessageAd*> VSgbViewGatewaySignal::SrcMessages() const
{
    std::vector<const VMessageAd*> messages;
    VNodeAd* node = GetSrcNode();
    VSignalAd* signal = GetSrcSignal();
    if (!node || !signal)
        return messages;
    // This side looks at what the node receives, not at what it sends, so the message is reached
    // through the message signal of each received row.
    std::vector<VNodeRxSignalAd*> received;
    GetDatabase().CollectNodeRxSignalsOfNodeForSignal(*node, *signal, received);
    for (const VNodeRxSignalAd* row : received)
        AddMessageOnce(messages, row->GetMessageSignalAd().GetMessageAd());
    return messages;
}

bool VSgbViewGatewaySignal::HasDstMessage() const { return !DstMessages().empty(); }
bool VSgbViewGatewaySignal::HasSrcMessage() const { return !SrcMessages().empty(); }

// The list kind passed in is ignored; the view is created with kind 30.
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VGatewaySignalAd& adapter, int /*listKind*/)
{
    return std::make_unique<VSgbViewGatewaySignal>(adapter, document, 30);
}

// A routed signal of a vehicle.

VSgbViewVehicleGatewaySignal::VSgbViewVehicleGatewaySignal(const VSgbVehicleGatewaySignalRecord& record,
    VSgbDatabaseDocument& document, int listKind)
    : VSgbViewSignal(*record.mSignalAd, document, listKind)
    , mRecord(record)
{
    // The row shows the gateway columns instead of a signal's own, so the count is set again after
    // the base constructor.
    mPropertyColumnCount = static_cast<int>(std::size(kGatewayHeaders));
}

// Overridden so that deleting the route row never reaches the delete of the underlying signal
// view.
VValidationResultSet VSgbViewVehicleGatewaySignal::Delete(VSgbDoneCommands* /*doneCommands*/)
{
    return VValidationResultSet();
}

int VSgbViewVehicleGatewaySignal::GetIconIndex(bool selected) const
{
    // A missing message must be spelled "-" in the record, because an empty text would count as a
    // message here.
    const int icon = mRecord.texts[5] != "-" && mRecord.texts[2] != "-" ? 14 : 12;
    return selected ? icon + 1 : icon;
}

VValidationResultSet VSgbViewVehicleGatewaySignal::CheckModifiable(int /*column*/)
{
    return VValidationResultSet();
}

void VSgbViewVehicleGatewaySignal::GetPropertyTexts(VSgbTextList& texts, int /*listKind*/)
{
    // The record holds one signal for the whole route, so the same name fills both the source and
    // the destination column.
    const std::string signal = GetData().GetDisplayName();
    texts.push_back(signal);
    texts.push_back(mRecord.texts[2]);
    texts.push_back(mRecord.texts[0]);
    texts.push_back(mRecord.texts[3]);
    texts.push_back(signal);
    texts.push_back(mRecord.texts[5]);
    texts.push_back(NameOr(mRecord.destinationNetwork));
}

void VSgbViewVehicleGatewaySignal::SetRecord(const VSgbVehicleGatewaySignalRecord& record)
{
    // The base view keeps the signal it was constructed with and only the record is replaced, so a
    // record of another signal would mix two routes in one row. The null test comes first because
    // the id is read through the pointer.
    SgbAssert(record.mSignalAd && *GetData().GetDbID() == *record.mSignalAd->GetDbID(),
        "GetData().GetDbID() == gatSigAd.mSignalAd->GetDbID()", kGatewaySource, 300);
    mRecord = record;
}

} // namespace editor
