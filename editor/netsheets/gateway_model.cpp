/*
 * Builds the gateway list from the routes the database collects and then keeps a chain of
 * dependent choices consistent: the gateway sets the networks, a network its nodes, a node its
 * signals, and each step resets what hangs below it. Working entries are reference-counted copies,
 * so defining or removing one leaves the database rows alone until Commit compares both sides by
 * contents and issues the commands. Which destinations count as used is recomputed by RefreshUsed
 * from the working entries, the derived rows and the current destination network. Remembered
 * choices and column widths sit in function-local statics that all models share.
 */
#include "editor/netsheets/gateway_model.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/commands/command.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/database/gateways.h"
#include "editor/document/sgb_document.h"
#include "editor/shell/assertion.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace editor {

namespace {

constexpr char kGatewaySource[] = "Dialogs\\SgbGatewaySignalDialog";

// Holds database keys instead of pointers, so an entry can outlive the objects it names; byKey
// turns a key back into an object or null. A key of 0 records that nothing was chosen.
struct RememberedChoice
{
    DB_ID gateway = 0;
    DB_ID source = 0;
    DB_ID destination = 0;
};

// Keyed by the vehicle's database key. Looking up a vehicle with operator[] adds an entry of zeros
// the first time, and references into a std::map stay valid when other vehicles are added.
std::map<DB_ID, RememberedChoice>& rememberedChoices()
{
    static std::map<DB_ID, RememberedChoice> choices;
    return choices;
}

std::string lowerName(const VDataAdRoot& object)
{
    std::string name = object.GetName();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes. The conversion goes byte by byte.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// Null items are dropped as well as repeats, so the lists built from routes hold each object once,
// and sortByName can dereference every element.
template <typename T> void addDistinct(std::vector<T*>& list, T* item)
{
    if (item && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

template <typename T> void sortByName(std::vector<T*>& list)
{
    // Names that differ only in case compare equal; the stable sort keeps those in the order in
    // which the routes or the database delivered them.
    std::stable_sort(list.begin(), list.end(), [](const T* a, const T* b) { return lowerName(*a) < lowerName(*b); });
}

template <typename T> T* byKey(const std::vector<T*>& list, DB_ID key)
{
    for (T* item : list)
        if (item->GetDbID()->id == key)
            return item;
    return nullptr;
}

// A list with a single entry overrides the caller's choice, even a null one. That is how
// SelectRxNode(nullptr) and SelectTxNode(nullptr) still end up with a node when the network offers
// just one.
template <typename T> T* onlyOne(const std::vector<T*>& list, T* current)
{
    return list.size() == 1 ? list.front() : current;
}

const VSignalAd* signalOf(const VDataAdRoot* relationSecond) { return dynamic_cast<const VSignalAd*>(relationSecond); }

// Replaces the whole list when it is too short, not just the missing tail: a stored { 200 }
// against two defaults becomes { 115, 80 }. A list that is long enough keeps its values.
void fillDefault(std::vector<int>& widths, std::initializer_list<int> defaults)
{
    if (widths.size() < defaults.size())
        widths.assign(defaults);
}

} // namespace

VGatewayDialogWidths& GatewayDialogWidths()
{
    static VGatewayDialogWidths widths;
    return widths;
}

void ForgetGatewayChoices() { rememberedChoices().clear(); }

// Without any gateway the constructor stops early, leaving the choices null and the lists empty;
// callers test HasGateway first. A given control unit both narrows the routes and fixes the
// gateway choice.
VGatewaySignalModel::VGatewaySignalModel(
    VSgbDatabaseDocument& document, VVehicleAd& vehicle, VControlUnitAd* controlUnit, bool editable)
    : mDocument(&document)
    , mVehicle(&vehicle)
    , mEditable(editable)
    , mGatewayChoosable(controlUnit == nullptr)
    , mDerived(std::make_unique<std::vector<VSgbGatewaySignalRow>>())
{
    VGatewayDialogWidths& widths = GatewayDialogWidths();
    fillDefault(widths.source, { 115, 80 });
    fillDefault(widths.destination, { 115, 80 });
    fillDefault(widths.gatewaySignals, { 95, 75, 75, 55, 95, 75, 75 });

    VSgbDatabase& database = document.GetDatabase();
    database.CollectGatewayRoutes(vehicle, mRoutes, controlUnit);
    for (const VSgbGatewayRoute& route : mRoutes)
        addDistinct(mGateways, route.controlUnit);
    sortByName(mGateways);
    if (mGateways.empty())
        return;
    VSgbGatewaySignalCandidates(vehicle, database).BuildRows(*mDerived);
    std::vector<VGatewaySignalAd*> stored;
    database.CollectGatewaySignalsOfVehicle(vehicle, stored);
    for (VGatewaySignalAd* signal : stored) {
        // The list works on a copy and holds one reference to it, which Remove or the destructor
        // gives back. Commit therefore cannot match entries to stored rows by address.
        auto* copy = new VGatewaySignalAd(*signal);
        copy->AddRef();
        mWorking.push_back(copy);
    }
    const RememberedChoice& remembered = rememberedChoices()[vehicle.GetDbID()->id];
    VControlUnitAd* gateway = byKey(mGateways, remembered.gateway);
    // Comes last because selecting a gateway runs down to RefreshUsed, which reads the working
    // list and the derived rows. If the remembered gateway is no longer among the candidates, the
    // first by name is taken.
    SelectGateway(gateway ? gateway : mGateways.front());
}

VGatewaySignalModel::~VGatewaySignalModel()
{
    for (VGatewaySignalAd* entry : mWorking)
        entry->Release();
}

// Rebuilds both network lists from the routes of this unit, then picks a source and a different
// destination. Remembered networks win as long as the unit still offers them.
void VGatewaySignalModel::SelectGateway(VControlUnitAd* unit)
{
    if (!unit)
        return;
    mGateway = unit;
    mSourceNetworks.clear();
    mDestNetworks.clear();
    for (const VSgbGatewayRoute& route : mRoutes) {
        if (route.controlUnit != unit)
            continue;
        addDistinct(mSourceNetworks, route.firstNetwork);
        addDistinct(mDestNetworks, route.secondNetwork);
    }
    sortByName(mSourceNetworks);
    sortByName(mDestNetworks);
    SgbAssert(mSourceNetworks.size() >= 2, "sourceNetworks.size() >= 2", kGatewaySource, 300);
    SgbAssert(mDestNetworks.size() >= 2, "destNetworks.size() >= 2", kGatewaySource, 301);
    const RememberedChoice& remembered = rememberedChoices()[mVehicle->GetDbID()->id];
    VNetworkAd* source = byKey(mSourceNetworks, remembered.source);
    if (!source)
        source = mSourceNetworks.front();
    VNetworkAd* destination = byKey(mDestNetworks, remembered.destination);
    // A destination equal to the source is rejected. With source networks A and B and B as the
    // source, index 1 gives B again, so the front entry A is used; with A as the source, B is
    // used. Index 1 relies on the two entries asserted above.
    if (!destination || destination == source) {
        destination = mSourceNetworks[1];
        if (destination == source)
            destination = mSourceNetworks.front();
        SgbAssert(std::find(mDestNetworks.begin(), mDestNetworks.end(), destination) != mDestNetworks.end(),
            "destNetworks contains the second source network", kGatewaySource, 310);
    }
    // Both members are set before either call below. Otherwise the first call could compare its
    // network with a choice left from the previous gateway and move the other side away from the
    // pair just picked.
    mSourceNetwork = source;
    mDestNetwork = destination;
    SelectSourceNetwork(source);
    SelectDestNetwork(destination);
}

void VGatewaySignalModel::SelectSourceNetwork(VNetworkAd* network)
{
    if (!network)
        return;
    mSourceNetwork = network;
    // The swap calls SelectDestNetwork, which in turn checks the source. The recursion ends there,
    // because the candidate passed on differs from the source network already stored above.
    if (mDestNetwork == network) {
        VNetworkAd* other = nullptr;
        for (VNetworkAd* candidate : mDestNetworks)
            if (candidate != network) {
                other = candidate;
                break;
            }
        if (other)
            SelectDestNetwork(other);
        else
            mDestNetwork = nullptr;
    }
    mRxNodes.clear();
    // Nodes are limited to routes that leave this network through the current gateway, so mGateway
    // has to be set before a network is selected.
    for (const VSgbGatewayRoute& route : mRoutes)
        if (route.controlUnit == mGateway && route.firstNetwork == network)
            addDistinct(mRxNodes, route.firstNode);
    sortByName(mRxNodes);
    SelectRxNode(nullptr);
}

// Mirror image of SelectSourceNetwork: the source gives way when it would equal the new
// destination, and the Tx nodes come from the second side of the routes.
void VGatewaySignalModel::SelectDestNetwork(VNetworkAd* network)
{
    if (!network)
        return;
    mDestNetwork = network;
    if (mSourceNetwork == network) {
        VNetworkAd* other = nullptr;
        for (VNetworkAd* candidate : mSourceNetworks)
            if (candidate != network) {
                other = candidate;
                break;
            }
        if (other)
            SelectSourceNetwork(other);
        else
            mSourceNetwork = nullptr;
    }
    mTxNodes.clear();
    for (const VSgbGatewayRoute& route : mRoutes)
        if (route.controlUnit == mGateway && route.secondNetwork == network)
            addDistinct(mTxNodes, route.secondNode);
    sortByName(mTxNodes);
    SelectTxNode(nullptr);
}

// With several nodes and a null argument no node is chosen and the signal list stays empty. A lone
// source signal is preselected, so the user need not click it.
void VGatewaySignalModel::SelectRxNode(VNodeAd* node)
{
    mRxNode = onlyOne(mRxNodes, node);
    mSourceSignals.clear();
    if (mRxNode)
        mSourceSignals = mDocument->GetDatabase().CollectNodeRxSigsMatching(*mRxNode);
    sortByName(mSourceSignals);
    mSourceSelection.clear();
    if (mSourceSignals.size() == 1)
        mSourceSelection.push_back(mSourceSignals.front());
}

void VGatewaySignalModel::SelectTxNode(VNodeAd* node)
{
    mTxNode = onlyOne(mTxNodes, node);
    mDestSignals.clear();
    if (mTxNode)
        mDestSignals = mDocument->GetDatabase().CollectNodeTxSigsMatching(*mTxNode);
    sortByName(mDestSignals);
    mDestSelection.clear();
    // Recomputes usage for the current mDestNetwork, which SelectDestNetwork stores before it
    // comes here, and may preselect a lone free destination.
    RefreshUsed();
}

// The order matters: mUsed is rebuilt first, since IsDestinationUsed reads it both when the
// selection is pruned and when free destinations are counted. With three destinations of which two
// are used, an empty selection becomes the third one.
void VGatewaySignalModel::RefreshUsed()
{
    mUsed.clear();
    // Part 0 is the destination signal and part 1 the destination network, the order in which
    // Define fills the parts. The gateway is not compared, so an entry made through another
    // gateway also blocks the signal on this network.
    for (const VGatewaySignalAd* entry : mWorking)
        if (entry->GetParts()[1] == mDestNetwork)
            mUsed.push_back(signalOf(entry->GetParts()[0]));
    for (const VSgbGatewaySignalRow& row : *mDerived)
        if (row.sendingNetwork == mDestNetwork)
            mUsed.push_back(row.signal);
    std::erase_if(mDestSelection, [this](const VNodeTxSigAd* d) { return IsDestinationUsed(*d); });
    std::vector<VNodeTxSigAd*> free;
    for (VNodeTxSigAd* destination : mDestSignals)
        if (!IsDestinationUsed(*destination))
            free.push_back(destination);
    if (mDestSelection.empty() && free.size() == 1)
        mDestSelection.push_back(free.front());
}

bool VGatewaySignalModel::IsDestinationUsed(const VNodeTxSigAd& destination) const
{
    const VSignalAd* signal = signalOf(destination.GetSecondAd());
    return std::find(mUsed.begin(), mUsed.end(), signal) != mUsed.end();
}

// Entries that the current source list does not contain are silently ignored; the others keep the
// caller's order.
void VGatewaySignalModel::SetSourceSelection(const std::vector<VNodeRxSigAd*>& selection)
{
    mSourceSelection.clear();
    for (VNodeRxSigAd* source : selection)
        if (std::find(mSourceSignals.begin(), mSourceSignals.end(), source) != mSourceSignals.end())
            mSourceSelection.push_back(source);
}

void VGatewaySignalModel::SetDestSelection(const std::vector<VNodeTxSigAd*>& selection)
{
    mDestSelection.clear();
    for (VNodeTxSigAd* destination : selection)
        if (std::find(mDestSignals.begin(), mDestSignals.end(), destination) != mDestSignals.end()
            && !IsDestinationUsed(*destination))
            mDestSelection.push_back(destination);
}

bool VGatewaySignalModel::CanDefine() const
{
    return mEditable && !mSourceSelection.empty() && !mDestSelection.empty();
}

// Expects exactly one selected source and at least one destination. The new entries go to the
// working list only.
void VGatewaySignalModel::Define()
{
    SgbAssert(mSourceSelection.size() == 1, "sourceSignals.size() == 1", kGatewaySource, 700);
    SgbAssert(!mDestSelection.empty(), "destSignals.size() >= 1", kGatewaySource, 701);
    VDataAdRoot* sourceSignal = mSourceSelection.front()->GetSecondAd();
    for (VNodeTxSigAd* destination : mDestSelection) {
        const VGatewaySignalAd::Parts parts
            = { destination->GetSecondAd(), mDestNetwork, mTxNode, mGateway, sourceSignal, mSourceNetwork, mRxNode };
        VGatewaySignalAd* made = nullptr;
        const VValidationResultSet result = mDocument->GetDatabase().CreateDataAdImp(parts, made, true);
        if (result.Type() != 0 || !made) {
            // Nothing has taken a reference yet at this point, so a refused object is deleted
            // directly; deleting null is harmless when none was made.
            delete made;
            continue;
        }
        made->AddRef();
        mWorking.push_back(made);
    }
    // The destinations just defined are now used. Clearing the selection before the refresh lets
    // it preselect a single remaining free destination.
    mDestSelection.clear();
    RefreshUsed();
}

bool VGatewaySignalModel::CanRemove(const std::vector<const VGatewaySignalAd*>& rows) const
{
    if (!mEditable)
        return false;
    return std::any_of(rows.begin(), rows.end(),
        [this](const VGatewaySignalAd* row) { return std::find(mWorking.begin(), mWorking.end(), row) != mWorking.end(); });
}

bool VGatewaySignalModel::Remove(const std::vector<const VGatewaySignalAd*>& rows)
{
    for (const VGatewaySignalAd* row : rows) {
        auto found = std::find(mWorking.begin(), mWorking.end(), row);
        if (found == mWorking.end()) {
            TraceCommandResult(33151, 0, "entry in the working list", kGatewaySource, 800);
            return false;
        }
        // The pointer is saved because erase invalidates the iterator; the list's reference is
        // given back only once the list no longer holds the entry.
        VGatewaySignalAd* entry = *found;
        mWorking.erase(found);
        entry->Release();
    }
    RefreshUsed();
    return true;
}

// Both difference lists are complete before the first command runs, so rows created here cannot be
// mistaken for stored ones. With A and B stored and B and C in the working list, C is created and
// A is deleted, while B is not touched.
VValidationResultSet VGatewaySignalModel::Commit()
{
    VSgbDeferredUpdates deferred(*mDocument);
    std::vector<VGatewaySignalAd*> stored;
    mDocument->GetDatabase().CollectGatewaySignalsOfVehicle(*mVehicle, stored);
    auto sameRow = [](const VGatewaySignalAd& a, const VGatewaySignalAd& b) { return a.IsEqualContents(b); };
    std::vector<VGatewaySignalAd*> toDelete;
    for (VGatewaySignalAd* row : stored)
        if (std::none_of(mWorking.begin(), mWorking.end(), [&](const VGatewaySignalAd* w) { return sameRow(*row, *w); }))
            toDelete.push_back(row);
    std::vector<VGatewaySignalAd*> toCreate;
    for (VGatewaySignalAd* entry : mWorking)
        if (std::none_of(stored.begin(), stored.end(), [&](const VGatewaySignalAd* s) { return sameRow(*entry, *s); }))
            toCreate.push_back(entry);
    auto* done = new VSgbDoneCommands(TheCommandManager());
    done->RegisterWithManager();
    VValidationResultSet result;
    // A failing command does not end the loop: its result is appended and the remaining creates
    // and deletes still run.
    for (VGatewaySignalAd* entry : toCreate) {
        const VGatewaySignalAd::Parts& p = entry->GetParts();
        VGatewaySignalAd* created = nullptr;
        // The casts rely on the fixed order of the parts: destination signal, network and Tx node,
        // then the gateway, then source signal, network and Rx node.
        result.Append(mDocument->CreateDataAd(*static_cast<VSignalAd*>(p[0]), *static_cast<VNetworkAd*>(p[1]),
            *static_cast<VNodeAd*>(p[2]), *static_cast<VControlUnitAd*>(p[3]), *static_cast<VSignalAd*>(p[4]),
            *static_cast<VNetworkAd*>(p[5]), *static_cast<VNodeAd*>(p[6]), created, done));
    }
    for (VGatewaySignalAd* row : toDelete)
        result.Append(mDocument->DeleteDataAd(*row, done));
    return result;
}

void VGatewaySignalModel::RememberState() const
{
    RememberedChoice& remembered = rememberedChoices()[mVehicle->GetDbID()->id];
    remembered.gateway = mGateway ? mGateway->GetDbID()->id : 0;
    remembered.source = mSourceNetwork ? mSourceNetwork->GetDbID()->id : 0;
    remembered.destination = mDestNetwork ? mDestNetwork->GetDbID()->id : 0;
}

} // namespace editor
