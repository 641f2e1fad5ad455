// The update hint and the objects it grows to.
#include "editor/commands/document.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/message_signal_subst_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/shell/assertion.h"

#include <vector>

namespace editor {

namespace {

constexpr char kHintSource[] = "Database\\SgbUpdateHint";

// Drops the one reference that Insert took for each element. The contents are swapped into a local
// set first, so the member is already empty while Release runs, and code reached from there finds
// no pointer to an object that is going away.
void ReleaseHintSet(VSgbUpdateHint::AdapterSet& set)
{
    VSgbUpdateHint::AdapterSet held;
    held.swap(set);
    for (VDataAdRoot* object : held)
        object->Release();
}

// AddObject relies on this check: its last branch takes whatever is neither Modified nor Created
// as Deleted.
void CheckHintAction(int action)
{
    SgbAssert(action == VSgbUpdateHint::Modified || action == VSgbUpdateHint::Created
            || action == VSgbUpdateHint::Deleted,
        "0", kHintSource, 40);
}

} // namespace

// The whole growth happens here, once, so the hint is a snapshot: a mapping made or deleted
// afterwards does not change its sets.
VSgbUpdateHint::VSgbUpdateHint(int action, VDataAdRoot& object, VSgbDatabase& database)
    : mKind(action)
    , mObject(&object)
    , mDatabase(&database)
{
    AddRelatedObjects(action, object, database);
}

// The sets start out empty and are filled through Merge, so the copy takes references of its own.
// Copying the pointers alone would make two destructors release the same reference.
VSgbUpdateHint::VSgbUpdateHint(const VSgbUpdateHint& other)
    : mKind(other.mKind)
    , mObject(other.mObject)
    , mDatabase(other.mDatabase)
{
    Merge(other);
    // Must come after Merge, which sets the flag to true. Without this line a copy of a hint of
    // one change would claim to be merged.
    mMerged = other.mMerged;
}

// Destructors are noexcept by default; noexcept(false) lets an exception raised while objects are
// released reach the caller instead of ending the program.
VSgbUpdateHint::~VSgbUpdateHint() noexcept(false)
{
    ReleaseHintSet(mCreatedObjects);
    ReleaseHintSet(mModifiedObjects);
    ReleaseHintSet(mDeletedObjects);
}

// Takes a reference only when the object is new to this set, which matches the single Release per
// element later. An object that sits in two sets holds two references, one for each.
void VSgbUpdateHint::Insert(AdapterSet& set, VDataAdRoot& object)
{
    if (set.insert(&object).second)
        object.AddRef();
}

// Forms the union of the three sets and of the rebuild types. The action, object and database stay
// those of this hint, so after a merge they describe just one of the changes; mMerged tells
// readers so. Duplicates add neither entries nor references.
void VSgbUpdateHint::Merge(const VSgbUpdateHint& other)
{
    mMerged = true;
    for (VDataAdRoot* object : other.mModifiedObjects)
        Insert(mModifiedObjects, *object);
    for (VDataAdRoot* object : other.mCreatedObjects)
        Insert(mCreatedObjects, *object);
    for (VDataAdRoot* object : other.mDeletedObjects)
        Insert(mDeletedObjects, *object);
    mRebuildTypes.insert(other.mRebuildTypes.begin(), other.mRebuildTypes.end());
}

void VSgbUpdateHint::AddObject(int action, VDataAdRoot& object)
{
    CheckHintAction(action);
    if (action == Modified)
        AddModified(object);
    else if (action == Created)
        AddCreated(object);
    else
        AddDeleted(object);
}

namespace {

// The adapters of a list that the test picks, in list order.
template <typename Ad, typename Test> std::vector<Ad*> PickFromHintList(VSgbDataAdList<Ad>& list, Test test)
{
    // The result holds borrowed pointers in a vector of its own; picking takes no reference.
    std::vector<Ad*> picked;
    for (Ad* candidate : list)
        if (test(*candidate))
            picked.push_back(candidate);
    return picked;
}

// Adds the mappings as modified whatever the hint's action is: when one signal of a message is
// made or deleted, its neighbours still exist and merely need to be shown again.
void AddMessageSignalsOfMessage(VSgbUpdateHint& hint, VSgbDatabase&, const VMessageAd& message)
{
    // The message lists its mappings as the database lists and deletes them (no walk of every
    // mapping while many are made in a row).
    for (VMessageSignalAd* mapping : message.GetMessageSignals())
        hint.AddModified(*mapping);
}

} // namespace

// Puts the object into the set of its action, then branches on its type number to add what depends
// on it. Attribute values, value tables and value table links call this method again with Modified
// for the object they belong to, so that object grows as if it had changed itself. A modified
// Weight of signal A, for example, reaches A, then A's mappings, the other mappings in those
// messages and A's receptions. A type without a case reaches only itself.
void VSgbUpdateHint::AddRelatedObjects(int action, VDataAdRoot& object, VSgbDatabase& database)
{
    AddObject(action, object);
    switch (object.GetObjectType()) {
    case 1: // vehicle/network: its network
    case 3: // network/node: its node
    case 5: // control unit/node: its node
    case 13: // vehicle/control unit: its control unit
    case 33: // node/received signal, node/transmitted signal: the signal
    case 34:
    case 35: // node/transmitted message: the message
        // The class decides which end of the relation is taken, not the number. That end is marked
        // as modified even when the relation itself was made or deleted.
        if (auto* vehicleNetwork = dynamic_cast<VVehicleNetworkAd*>(&object))
            AddModified(vehicleNetwork->GetNetworkAd());
        else if (auto* networkNode = dynamic_cast<VNetworkNodeAd*>(&object))
            AddModified(networkNode->GetNodeAd());
        else if (auto* unitNode = dynamic_cast<VControlUnitNodeAd*>(&object))
            AddModified(unitNode->GetNodeAd());
        else if (auto* vehicleUnit = dynamic_cast<VVehicleControlUnitAd*>(&object))
            AddModified(vehicleUnit->GetControlUnitAd());
        else if (auto* rxSig = dynamic_cast<VNodeRxSigAd*>(&object))
            AddModified(*rxSig->GetSecondAd());
        else if (auto* txSig = dynamic_cast<VNodeTxSigAd*>(&object))
            AddModified(*txSig->GetSecondAd());
        else if (auto* txMsg = dynamic_cast<VNodeTxMsgAd*>(&object))
            AddModified(txMsg->GetMessageAd());
        break;
    case 2:
        AddModifiedList(database.CollectVehicleNetworksOfNetwork(object));
        break;
    // A control unit takes the relations that refer to it: those to vehicles, to control unit
    // groups, to whatever CollectRelationsOf finds, and to its environment variables. They go in
    // as modified for every action.
    case 4: {
        AddModifiedList(PickFromHintList(database.GetVehicleControlUnitList(),
            [&](const VVehicleControlUnitAd& r) { return r.IsOfControlUnit(object); }));
        std::vector<VControlUnitGroupControlUnitAd*> members;
        AddModifiedList(database.CollectControlUnitGroupRelsOfControlUnit(object, members));
        AddModifiedList(database.CollectRelationsOf(object));
        // Compares addresses, so a link counts only if it refers to this very adapter, not to one
        // with an equal name.
        AddModifiedList(PickFromHintList(database.GetControlUnitEnvVarList(),
            [&](const VControlUnitEnvVarAd& r) { return &r.GetControlUnitAd() == &object; }));
        break;
    }
    case 6:
        AddModifiedList(database.CollectRelationsReferring(object));
        AddModifiedList(PickFromHintList(
            database.GetNetworkNodeList(), [&](const VNetworkNodeAd& r) { return &r.GetNodeAd() == &object; }));
        AddModifiedList(database.CollectNodeGroupRelsOfNode(object));
        break;
    case 7:
        if (auto* relation = dynamic_cast<VNodeRxSignalAd*>(&object)) {
            VMessageSignalAd& messageSignal = relation->GetMessageSignalAd();
            AddModified(messageSignal.GetMessageAd());
            // Only a made or deleted reception of a packet signal asks for the rebuild; a changed
            // one stops at its message.
            if (action != Modified && messageSignal.GetSignalAd().IsPacketSignal())
                AddRebuildType(-1);
        } else {
            // Two classes share type 7. A virtual reception is accepted here but adds nothing
            // beyond itself.
            SgbAssert(dynamic_cast<VVirtNodeRxSignalAd*>(&object) != nullptr, "0", kHintSource, 120);
        }
        break;
    case 8:
        if (auto* message = dynamic_cast<VMessageAd*>(&object)) {
            AddMessageSignalsOfMessage(*this, database, *message);
            // The subsignals shown in the message, then the rows that stand for them.
            std::vector<VVirtMessageSignalAd*> virtuals;
            // Has to run before the proxies are collected, since they are looked up from this
            // vector. Unlike the real mappings above, virtual mappings and proxies take the
            // message's own action, so deleting the message lists them as deleted.
            database.CollectVirtMessageSignalsOfMessage(*message, virtuals);
            for (VVirtMessageSignalAd* virtualSignal : virtuals)
                AddObject(action, *virtualSignal);
            std::vector<VDataAdRoot*> proxies;
            for (VDataAdRoot* proxy : database.CollectMessageSignalProxies(virtuals, proxies))
                AddObject(action, *proxy);
        }
        break;
    // Three classes share type 9. A real mapping is finished inside its branch and leaves by the
    // break; a substitute is replaced by the virtual mapping it stands for, so the code after the
    // branches deals with virtual mappings only.
    case 9: {
        VVirtMessageSignalAd* virtualSignal = dynamic_cast<VVirtMessageSignalAd*>(&object);
        if (auto* substitute = dynamic_cast<VMessageSignalAdSubst*>(&object)) {
            virtualSignal = substitute->GetVirtMessageSignalAd();
            SgbAssert(virtualSignal != nullptr, "0", kHintSource, 125);
        } else if (auto* messageSignal = dynamic_cast<VMessageSignalAd*>(&object)) {
            AddMessageSignalsOfMessage(*this, database, messageSignal->GetMessageAd());
            // Here the rebuild is asked for with every action, Modified included, unlike for a
            // reception of a packet signal.
            if (messageSignal->GetSignalAd().IsPacketSignal())
                AddRebuildType(-1);
            break;
        }
        SgbAssert(virtualSignal != nullptr, "0", kHintSource, 130);
        // A virtual mapping tells the message itself, whereas a real one tells the message's
        // mappings.
        AddModified(virtualSignal->GetMessageAd());
        AddModified(*virtualSignal);
        break;
    }
    case 10: {
        // A signal of this database lists its mappings and they their receptions, as the database
        // lists them; the sets take no order, so those links stand for walks of the whole lists.
        auto* signal = dynamic_cast<VSignalAd*>(&object);
        // The signal's own links may be used only if it belongs to this database. For a signal of
        // another one they would bring in foreign mappings; the walk by address over this
        // database's list finds none instead.
        const bool linked = signal && signal->GetDatabase() == &database;
        const std::vector<VMessageSignalAd*> messageSignals = linked
            ? std::vector<VMessageSignalAd*>(signal->GetMessageSignals())
            : PickFromHintList(database.GetMessageSignalList(),
                  [&](const VMessageSignalAd& ms) { return &ms.GetSignalAd() == &object; });
        for (VMessageSignalAd* messageSignal : messageSignals)
            AddObject(action, *messageSignal);
        // Each mapping also goes in as modified, so with Created or Deleted it ends up in two
        // sets. If M1 maps A and B and A is created, A's mapping is in the created and the
        // modified set, B's only in the modified one.
        for (VMessageSignalAd* messageSignal : messageSignals) {
            AddModified(*messageSignal);
            AddMessageSignalsOfMessage(*this, database, messageSignal->GetMessageAd());
        }
        if (linked) {
            for (VMessageSignalAd* messageSignal : messageSignals)
                for (VNodeRxSignalAd* relation : messageSignal->GetRxSignals())
                    AddObject(action, *relation);
        } else {
            for (VNodeRxSignalAd* relation : PickFromHintList(database.GetNodeRxSignalList(),
                     [&](const VNodeRxSignalAd& r) { return &r.GetMessageSignalAd().GetSignalAd() == &object; }))
                AddObject(action, *relation);
        }
        // These relations refer to the signal directly, while the receptions above are reached
        // through a mapping, so they need a walk of their own.
        for (VNodeRxSigAd* relation : PickFromHintList(
                 database.GetNodeRxSigList(), [&](const VNodeRxSigAd& r) { return r.GetSecondAd() == &object; }))
            AddObject(action, *relation);
        // The signal's attribute values share its fate: with Deleted they are listed as deleted
        // too.
        for (VAttrValAd* value : PickFromHintList(
                 database.GetAttrValList(), [&](const VAttrValAd& v) { return v.GetObjectAd() == &object; }))
            AddObject(action, *value);
        // A subsignal's rows in its packet signals' messages show the signal's name and layout.
        if (action == Modified)
            AddModifiedList(PickFromHintList(database.GetVirtMessageSignalList(),
                [&](const VVirtMessageSignalAd& v) { return &v.GetSignalAd() == &object; }));
        break;
    }
    case 11: {
        CheckHintAction(action);
        // The values are searched only for Modified, so a made or deleted definition counts as
        // unused even if values of it exist. Changing a signal attribute of which only A has a
        // value gives used = true and reaches every signal; deleting it gives the rebuild types -1
        // and 10.
        const bool used = action == Modified
            && !PickFromHintList(database.GetAttrValList(), [&](const VAttrValAd& v) {
                   return &v.GetAttrDefAd() == &object;
               }).empty();
        auto* definition = dynamic_cast<VAttrDefAd*>(&object);
        const int type = definition ? definition->GetAttrObjectType() : -1;
        if (used) {
            std::vector<VDataAdRoot*> objects;
            AddModifiedList(database.CollectObjectsOfType(type, objects));
        } else {
            AddRebuildType(-1);
            AddRebuildType(type);
        }
        break;
    }
    case 12:
        CheckHintAction(action);
        if (auto* value = dynamic_cast<VAttrValAd*>(&object)) {
            if (action == Modified) {
                // A value without an owner adds nothing further. A substitute owner is swapped for
                // its virtual mapping before the growth goes on.
                if (VDataAdRoot* owner = value->GetObjectAd()) {
                    if (auto* substitute = dynamic_cast<VMessageSignalAdSubst*>(owner); substitute && substitute->GetVirtMessageSignalAd())
                        owner = substitute->GetVirtMessageSignalAd();
                    AddModified(*owner);
                    AddRelatedObjects(Modified, *owner, database);
                }
            } else {
                // A made or deleted value does not add its owner; it names the type of the objects
                // its definition applies to, so a deleted value of a signal gives -1 and 10.
                AddRebuildType(-1);
                AddRebuildType(value->GetAttrDefAd().GetAttrObjectType());
            }
        }
        break;
    case 17:
        AddRebuildType(17);
        break;
    case 20:
        AddModifiedList(PickFromHintList(database.GetControlUnitEnvVarList(),
            [&](const VControlUnitEnvVarAd& r) { return &r.GetEnvVarAd() == &object; }));
        break;
    case 22:
        // Each link names its user by type and key, and a key that finds no object is skipped.
        // Signals are grown in this walk and variables in the next; the links themselves are not
        // added here.
        for (VObjectValueTableAd* link : PickFromHintList(database.GetObjectValueTableList(),
                 [&](const VObjectValueTableAd& l) { return l.IsOfValueTable(object); })) {
            if (link->GetLinkedObjectType() == 10)
                if (VDataAdRoot* signal = database.FindObjectByKey(10, *link->GetObjectKey()))
                    AddRelatedObjects(Modified, *signal, database);
        }
        for (VObjectValueTableAd* link : PickFromHintList(database.GetObjectValueTableList(),
                 [&](const VObjectValueTableAd& l) { return l.IsOfValueTable(object); })) {
            if (link->GetLinkedObjectType() == 20)
                if (VDataAdRoot* variable = database.FindObjectByKey(20, *link->GetObjectKey()))
                    AddRelatedObjects(Modified, *variable, database);
        }
        break;
    case 24:
        // Does for a single link what the value table does for all of its links. A linked type
        // other than 10 or 20 reaches nothing more.
        if (auto* link = dynamic_cast<VObjectValueTableAd*>(&object)) {
            if (link->GetLinkedObjectType() == 10)
                if (VDataAdRoot* signal = database.FindObjectByKey(10, *link->GetObjectKey()))
                    AddRelatedObjects(Modified, *signal, database);
            if (link->GetLinkedObjectType() == 20)
                if (VDataAdRoot* variable = database.FindObjectByKey(20, *link->GetObjectKey()))
                    AddRelatedObjects(Modified, *variable, database);
        }
        break;
    case 39:
        // Only the subsignal is told, as modified for every action, and without growing on to its
        // mappings or message.
        if (auto* subsignal = dynamic_cast<VSignalSubsignalAd*>(&object))
            AddModified(subsignal->GetSignalAd());
        break;
    default:
        break;
    }
}

} // namespace editor
