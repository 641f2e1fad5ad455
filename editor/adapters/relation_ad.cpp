/*
 * Ties control units, networks, nodes, messages, message signals and environment variables
 * together through rows that hold the keys of the objects, and answers questions over the lists of
 * these rows. A relation keeps counted references to its objects and hands a modification on to
 * its owner, the first object. What a node transmits is read from the message itself or, in
 * attribute mode, asked of the plug-ins first, with fallbacks for cycle time and type. The check
 * of a transmitted message uses the collecting functions at the end to walk from the sender
 * through its networks to the receiving nodes.
 */
#include "editor/adapters/relation_ad.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/query_objects.h"
#include "editor/adapters/signal_ad.h"
#include "editor/utilities/j1939_id.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/globals/code_texts.h"
#include "editor/profile/profile.h"
#include "editor/shell/output.h"
#include "editor/shell/settings.h"
#include "editor/strings/message_format.h"
#include "editor/strings/res_string.h"

#include <algorithm>
#include <ostream>

namespace editor {

// Control units.

VControlUnitAd::VControlUnitAd(VSgbRowsetControlUnit* rowset, VSgbDatabase& database)
    : Base(database, rowset)
{
    SetDefaultName(mRow.name, DBSTATUS_S_OK, 33178, mRow.dbId);
}

VControlUnitAd::VControlUnitAd(const VControlUnit& row, VSgbRowsetControlUnit* rowset, VSgbDatabase& database)
    : Base(database, row, rowset)
{
    // The key counter of kind 4 must not stay behind a key that is already in use, or a new
    // control unit could get the same one. With the counter at 7, a row with key 12 raises it to
    // 12 and a row with key 5 leaves it alone. A counter without a good status takes the row's key
    // whatever its value.
    VSgbKey& counter = NewKeyCounter(4);
    if (counter.status != DBSTATUS_S_OK || row.dbId.status != DBSTATUS_S_OK || row.dbId.id > counter.id)
        counter = row.dbId;
}

VControlUnitAd::VControlUnitAd(const VControlUnitAd& other)
    : Base(other)
    , VSgbVersionInfoMixin()
{
}

VControlUnitAd& VControlUnitAd::operator=(const VControlUnitAd& other)
{
    if (&other == this)
        return *this;
    // The whole row is taken over, key included, so the target becomes the same control unit as
    // the source. The two-key relations differ: their assignment leaves the keys alone and copies
    // only the attribute list.
    mRow = other.mRow;
    SetAttributeList(const_cast<VControlUnitAd&>(other).GetAttributeList());
    // Holds only if the attribute list compares equal after the copy, since the row members
    // compared by IsEqual were just copied.
    SgbAssert(IsEqual(other), "*this == rhs", "Data\\SigbaseDataAd", 2000);
    return *this;
}

bool VControlUnitAd::IsEqual(const VControlUnitAd& other) const
{
    if (&other == this)
        return true;
    // The cheap row columns come first, so the attribute lists are compared only when key, name
    // and comment agree. Version information takes no part in equality.
    return mRow.dbId == other.mRow.dbId && mRow.name == other.mRow.name && mRow.comment == other.mRow.comment
        && const_cast<VControlUnitAd&>(*this).GetAttributeList().IsEqual(
            const_cast<VControlUnitAd&>(other).GetAttributeList(), false, false, true);
}

void VControlUnitAd::LabelVersion(VSgbDatabase&)
{
    LabelVersionInfo(4, mRow.dbId);
}

void VControlUnitAd::MarkModified(VSgbDatabase& database)
{
    MarkVersionModified(4, mRow.dbId);
    // A control unit has no owner of its own, so the change goes to the vehicles that use it. The
    // loop does not stop at the first link, because one unit can be tied to several vehicles.
    for (VVehicleControlUnitAd* link : database.GetVehicleControlUnitAds())
        if (link->IsOfControlUnit(*this))
            link->GetVehicleAd().MarkModified(database);
}

VValidationResultSet VControlUnitAd::Validate(VSgbDatabase& database)
{
    VValidationResultSet result;
    // The empty set means that no check is skipped, so finding 49 can appear here.
    ValidateChecked(result, database, {});
    return result;
}

void VControlUnitAd::ValidateChecked(
    VValidationResultSet& out, VSgbDatabase& database, const std::set<int>& skipped)
{
    VValidationResultSet result;
    result.Add(VValidationResult(CheckColumnStatus(mRow.dbId.status)));
    result.Add(VValidationResult(CheckColumnStatus(mRow.name.status)));
    result.Add(VValidationResult(CheckColumnStatus(mRow.comment.status)));
    result.Add(VValidationResult(CheckIdentifier(GetName(), true, false)));
    // Finding 49 reports a control unit that no vehicle relation refers to. It is left out when
    // the provider can save or when the caller lists 49 among the skipped checks.
    if (!database.ProviderCanSave() && !skipped.count(49)) {
        bool inVehicle = false;
        for (VVehicleControlUnitAd* link : database.GetVehicleControlUnitAds())
            inVehicle = inVehicle || link->IsOfControlUnit(*this);
        if (!inVehicle)
            result.Add(VValidationResult(49));
    }
    result.Append(GetAttributeList().Validate(database));
    if (result.Type() >= 244)
        TraceValidationResult(result.Type(), "valRes", "Data\\SigbaseDataAd", 2050);
    // The caller's set is replaced, not extended, so findings it held before the call are gone.
    out = result;
}

bool VControlUnitAd::WriteVersionReport(
    std::ostream& out, VSgbDatabase&, bool countPending, bool, const std::string& prefix) const
{
    // With countPending, a modified unit is reported under the number after its current one:
    // version 3 with a pending change prints 4, without a change 3. The stored version is not
    // touched.
    const int version = GetVersion() + (countPending && VSgbVersionInfoMixin::IsModified() ? 1 : 0);
    out << prefix << GetName() << ", " << VResString(33420).str() << version << "\r\n";
    return true;
}

// Two-key relations.

VNetworkNodeAd::VNetworkNodeAd(
    VSgbRowsetNetworkNode* rowset, VNetworkAd& network, VNodeAd& node, VSgbDatabase& database)
    : VTwoKeyRelAd(rowset, network, node, database)
{
}

VNetworkNodeAd::VNetworkNodeAd(const VNetworkNode& row, VNetworkAd& network, VNodeAd& node,
    VSgbRowsetNetworkNode* rowset, VSgbDatabase& database)
    : VTwoKeyRelAd(row, network, node, rowset, database)
{
}

VNetworkAd& VNetworkNodeAd::GetNetworkAd() const
{
    // The cast needs no check because both constructors accept only a VNetworkAd as first object.
    // The same holds for the other typed getters of the two-key relations. The reference is valid
    // as long as the relation lives, which holds a count on the object.
    return static_cast<VNetworkAd&>(*mFirst);
}

VNodeAd& VNetworkNodeAd::GetNodeAd() const
{
    return static_cast<VNodeAd&>(*mSecond);
}

void VNetworkNodeAd::GetColumnTexts(std::vector<std::string>& texts, int level) const
{
    texts.push_back(GetNodeAd().GetName());
    texts.push_back(GetNetworkAd().GetName());
    // The address follows the number format chosen by the user, so this text is meant for display
    // and its form can change between calls.
    texts.push_back(FormatIdValueStd(GetNodeAd().GetAddress(), GetNumberFormat()));
    if (level >= 30)
        texts.push_back(GetNodeAd().GetComment());
}

VControlUnitNodeAd::VControlUnitNodeAd(
    VSgbRowsetControlUnitNode* rowset, VControlUnitAd& unit, VNodeAd& node, VSgbDatabase& database)
    : VTwoKeyRelAd(rowset, unit, node, database)
{
}

VControlUnitNodeAd::VControlUnitNodeAd(const VControlUnitNode& row, VControlUnitAd& unit, VNodeAd& node,
    VSgbRowsetControlUnitNode* rowset, VSgbDatabase& database)
    : VTwoKeyRelAd(row, unit, node, rowset, database)
{
}

VControlUnitAd& VControlUnitNodeAd::GetControlUnitAd() const
{
    return static_cast<VControlUnitAd&>(*mFirst);
}

VNodeAd& VControlUnitNodeAd::GetNodeAd() const
{
    return static_cast<VNodeAd&>(*mSecond);
}

VControlUnitEnvVarAd::VControlUnitEnvVarAd(
    VSgbRowsetControlUnitEnvVar* rowset, VControlUnitAd& unit, VEnvVarAd& variable, VSgbDatabase& database)
    : VTwoKeyRelAd(rowset, unit, static_cast<VDataAdRoot&>(variable), database)
{
}

VControlUnitEnvVarAd::VControlUnitEnvVarAd(const VControlUnitEnvVar& row, VControlUnitAd& unit,
    VEnvVarAd& variable, VSgbRowsetControlUnitEnvVar* rowset, VSgbDatabase& database)
    : VTwoKeyRelAd(row, unit, static_cast<VDataAdRoot&>(variable), rowset, database)
{
}

VControlUnitAd& VControlUnitEnvVarAd::GetControlUnitAd() const
{
    return static_cast<VControlUnitAd&>(*mFirst);
}

VEnvVarAd& VControlUnitEnvVarAd::GetEnvVarAd() const
{
    return static_cast<VEnvVarAd&>(*mSecond);
}

// Node-transmits-message relations.

VNodeTxMsgAd::VNodeTxMsgAd(
    VSgbRowsetNodeTxMessage* rowset, VNodeAd& node, VMessageAd& message, VSgbDatabase& database)
    : VTwoKeyRelAd(rowset, node, message, database)
{
}

VNodeTxMsgAd::VNodeTxMsgAd(const VNodeTxMsg& row, VNodeAd& node, VMessageAd& message,
    VSgbRowsetNodeTxMessage* rowset, VSgbDatabase& database)
    : VTwoKeyRelAd(row, node, message, rowset, database)
{
}

VNodeAd& VNodeTxMsgAd::GetNodeAd() const
{
    return static_cast<VNodeAd&>(*mFirst);
}

VMessageAd& VNodeTxMsgAd::GetMessageAd() const
{
    return static_cast<VMessageAd&>(*mSecond);
}

std::string VNodeTxMsgAd::GetQualifiedName() const
{
    return GetMessageAd().GetQualifiedName();
}

int J1939Destination(std::int32_t canId)
{
    // Taken as unsigned so that an identifier with bit 31 set, which is negative as a signed
    // number, shifts in zeros. Example: 0x18EA2100 has the format byte 0xEA, below 0xF0, so it is
    // PDU1 and the destination is 0x21, that is 33. 0x18FEF100 has 0xFE, so it is PDU2 and gives
    // 255, because there bits 8 to 15 extend the group number and name no receiver.
    const auto id = static_cast<std::uint32_t>(canId);
    if (IsPdu2Format((id >> 16) & 0xFFu))
        return 255;
    return static_cast<int>((id >> 8) & 0xFFu);
}

VValidationResultSet VNodeTxMsgAd::Validate(VSgbDatabase& database)
{
    VValidationResultSet result;
    result.Add(VValidationResult(CheckColumnStatus(mRow.first.status)));
    result.Add(VValidationResult(CheckColumnStatus(mRow.second.status)));
    const VMessageAd& message = GetMessageAd();
    // Both conditions are needed: one J1939 network makes the whole database count as J1939,
    // although it may also hold messages of other identifier formats, to which the address rules
    // do not apply.
    if (IsJ1939Database(database) && message.GetIdFormat() == 9) {
        const auto id = static_cast<std::uint32_t>(message.GetCanId());
        VNodeAd& sender = GetNodeAd();
        const int lowByte = static_cast<int>(id & 0xFFu);
        // The low byte of a J1939 identifier is the source address and must be the sender's own.
        // 254, the null address, is accepted for any sender. For a sender at address 0, 0x18EA2100
        // passes and 0x18EA2105 gives 107.
        if (lowByte != sender.GetAddress() && lowByte != 254)
            result.Add(VValidationResult(107));
        const int destination = J1939Destination(message.GetCanId());
        std::vector<const VNodeAd*> receivers;
        bool found = false;
        for (VNetworkAd* network : CollectNodeNetworks(database, sender)) {
            for (VNodeAd* node : CollectNetworkNodes(database, *network)) {
                bool receives = false;
                // A node counts as a receiver as soon as one of its receive relations belongs to
                // an equal message, however many signals of it the node takes.
                for (VNodeRxSignalAd* rx : CollectNodeRxSignalsOfNode(database, *node))
                    receives = receives || rx->GetMessageSignalAd().GetMessageAd().IsEqual(message);
                if (!receives)
                    continue;
                // The same node can turn up repeatedly, through two networks shared with the
                // sender or through one network listed twice. Without this test it would count as
                // several receivers and cause a false 110.
                if (std::find(receivers.begin(), receivers.end(), node) == receivers.end())
                    receivers.push_back(node);
                // With a specific destination, a second receiver already settles the outcome as
                // 110, so the search can stop and found no longer matters. The break leaves only
                // the node loop; later networks can add receivers but not change the outcome.
                if (receivers.size() > 1 && destination != 255)
                    break;
                if (node->GetAddress() == destination)
                    found = true;
            }
        }
        // Destination 254 addresses nobody, so any receiver is a finding. 255 is global and allows
        // any number of receivers. Another address needs exactly one receiver, and it must sit at
        // that address: for destination 33, no receiver gives 108, two give 110, and a single one
        // at address 48 gives 109.
        if (destination == 254) {
            if (!receivers.empty())
                result.Add(VValidationResult(111));
        } else if (destination != 255) {
            if (receivers.empty())
                result.Add(VValidationResult(108));
            else if (receivers.size() > 1)
                result.Add(VValidationResult(110));
            else if (!found)
                result.Add(VValidationResult(109));
        }
    }
    if (result.Type() >= 244)
        TraceValidationResult(result.Type(), "valRes", "Data\\SigbaseDataAd", 760);
    return result;
}

double VNodeTxMsgAd::RelationAttributeNumber(const VAttrDefAd& definition) const
{
    // The value is looked up under node key, definition key and message key, in this order. When
    // none is stored the definition's default applies, so the callers get a number in either case.
    if (const VAttrValAd* value
        = GetDatabase()->FindAttributeValue(mRow.first, *definition.GetDbID(), mRow.second, NoKey()))
        return value->GetNumberValue();
    return definition.GetNumberValue();
}

int VNodeTxMsgAd::GetCycleTime() const
{
    VSgbDatabase* db = GetDatabase();
    SgbAssert(db != nullptr, "db != 0", "Data\\SigbaseDataAd", 800);
    if (!IsAttributeMode())
        return GetMessageAd().GetCycleTime();
    const long asked = AskPlugIns(
        ISigbaseNodeTxMessageCycleTime::iid, kEventNodeTxMessageCycleTime, const_cast<VNodeTxMsgAd&>(*this));
    // Zero is a valid answer of a plug-in; only a negative value such as the initial -1 means that
    // nobody answered.
    if (asked >= 0)
        return static_cast<int>(asked);
    // The message's cycle time is used only when the definition itself is missing. If the
    // definition exists but this relation has no value, its default wins over the message. The
    // conversion to int drops a fraction, so 99.9 becomes 99.
    const VAttrDefAd* def = db->FindAttrDef(GetSgbProfile().GetAttrMsgCycleTime(), 35, -1);
    if (!def)
        return GetMessageAd().GetCycleTime();
    return static_cast<int>(RelationAttributeNumber(*def));
}

int VNodeTxMsgAd::GetTxType(int* source) const
{
    VSgbDatabase* db = GetDatabase();
    SgbAssert(db != nullptr, "db != 0", "Data\\SigbaseDataAd", 830);
    if (!IsAttributeMode())
        return GetMessageAd().GetTxType(source);
    // Set before the question is asked, because the answer may be returned directly. The later
    // branches replace it: 2 for the attribute, or what the message reports when the definition is
    // missing.
    if (source)
        *source = 1;
    const long asked = AskPlugIns(
        ISigbaseNodeTxMessageTxType::iid, kEventNodeTxMessageTxType, const_cast<VNodeTxMsgAd&>(*this));
    // 255 is the initial value of the query object, so a plug-in cannot give it as a type: it
    // reads as no answer.
    if (asked != 255)
        return static_cast<int>(asked);
    const VAttrDefAd* def = db->FindAttrDef(GetSgbProfile().GetAttrMsgSendType(), 35, AttrValueType_Enum);
    if (!def)
        return GetMessageAd().GetTxType(source);
    if (source)
        *source = 2;
    return static_cast<int>(static_cast<unsigned>(RelationAttributeNumber(*def)));
}

std::string VNodeTxMsgAd::GetTxMethodText() const
{
    VSgbDatabase* db = GetDatabase();
    SgbAssert(db != nullptr, "db != 0", "Data\\SigbaseDataAd", 860);
    if (!IsAttributeMode())
        return GetMessageAd().GetTxMethodText();
    // There is no attribute or message to fall back on here. An empty text means that no plug-in
    // answered, and GetTransmissionText relies on that to go on with the type.
    return AskPlugInsText(
        ISigbaseNodeTxMsgTxMethod::iid, kEventNodeTxMessageTxMethod, const_cast<VNodeTxMsgAd&>(*this));
}

std::string VNodeTxMsgAd::GetCycleTimeText() const
{
    // Outside attribute mode a missing cycle time has to stay distinct from a cycle time of 0,
    // which is shown as "0".
    if (!IsAttributeMode() && !GetMessageAd().HasCycleTime())
        return std::string();
    return std::to_string(GetCycleTime());
}

std::string VNodeTxMsgAd::GetKeptTransmissionText() const
{
    return IsAttributeMode() ? GetTransmissionText() : GetMessageAd().GetKeptTransmissionText();
}

std::string VNodeTxMsgAd::GetTransmissionText() const
{
    if (!IsAttributeMode())
        return GetMessageAd().GetTransmissionText();
    // A method text from a plug-in takes precedence over the type, which is not even determined
    // then.
    std::string method = GetTxMethodText();
    if (!method.empty())
        return method;
    int source = 0;
    const int type = GetTxType(&source);
    // The number alone does not say which text table it belongs to, so the source decides: a type
    // from the row and one from a plug-in are named by different functions, and one from the
    // attribute is an index into the definition's own value list.
    if (source == 0)
        return GetSendTypeText(type);
    if (source == 1)
        return GetTxTypeText(type);
    const VAttrDefAd* def = GetDatabase()->FindAttrDef(GetSgbProfile().GetAttrMsgSendType(), 35, -1);
    // This lookup does not ask for an enumeration as GetTxType does, so the kind is tested before
    // the value list is used. The index must lie inside the list: with three values, 0 to 2 give
    // their texts, while 3 or a negative type falls through to the text of type 0.
    if (def && def->GetValueType() == AttrValueType_Enum && type >= 0
        && static_cast<std::size_t>(type) < def->GetEnumValueList().size())
        return def->GetEnumValue(static_cast<unsigned>(type));
    return GetTxTypeText(0);
}

// Mapped receive signals.

VNodeRxSignalAd::VNodeRxSignalAd(
    VSgbRowsetNodeRxSignal* rowset, VNodeAd& node, VMessageSignalAd& messageSignal, VSgbDatabase& database)
    : Base(database, rowset)
    , mNode(&node)
    , mMessageSignal(&messageSignal)
{
    rows::CopyColumn(mRow.node, *node.GetDbID());
    // A message signal is identified by two keys: its DbID is the message key and its first
    // optional key the signal key.
    rows::CopyColumn(mRow.message, *messageSignal.GetDbID());
    rows::CopyColumn(mRow.signal, *messageSignal.GetOptID1());
    // A new relation starts as a base object without sub-objects. SetTxNode or SetBaseObjKind
    // changes the kind later.
    mRow.txNode = { cDBIDBaseNodeRxSignalWithoutTxNodes, DBSTATUS_S_OK };
    mNode->AddRef();
    mMessageSignal->AddRef();
}

VNodeRxSignalAd::VNodeRxSignalAd(const VNodeRxSignal& row, VNodeAd& node, VMessageSignalAd& messageSignal,
    VSgbRowsetNodeRxSignal* rowset, VSgbDatabase& database)
    : Base(database, row, rowset)
    , mNode(&node)
    , mMessageSignal(&messageSignal)
{
    // The keys come from the row as given and are not compared with the two objects, so the caller
    // must pass the objects that belong to it.
    mNode->AddRef();
    mMessageSignal->AddRef();
}

VNodeRxSignalAd::VNodeRxSignalAd(const VNodeRxSignalAd& other)
    : Base(other)
    , mNode(other.mNode)
    , mMessageSignal(other.mMessageSignal)
{
    // The copy needs its own counts because its destructor releases both objects. It does not
    // inherit the place in the message signal's chain: mNextOfMapping is not in the initializer
    // list and therefore starts as null.
    mNode->AddRef();
    mMessageSignal->AddRef();
}

VNodeRxSignalAd::~VNodeRxSignalAd() noexcept(false)
{
    // A relation that goes leaves its message signal's list of receptions.
    mMessageSignal->RemoveRxSignal(this);
    // The counts are given back last, since the call above still uses the message signal and this
    // relation may hold the final reference to it.
    mNode->Release();
    mMessageSignal->Release();
}

std::string VNodeRxSignalAd::GetName() const
{
    return mMessageSignal->GetName();
}

std::string VNodeRxSignalAd::GetOwnerName() const
{
    return mNode->GetName();
}

std::string VNodeRxSignalAd::GetQualifiedName() const
{
    return mMessageSignal->GetQualifiedName();
}

std::string VNodeRxSignalAd::GetDisplayName() const
{
    return mMessageSignal->GetDisplayName();
}

VValidationResultSet VNodeRxSignalAd::Validate(VSgbDatabase&)
{
    VValidationResultSet result;
    // The transmitter key is checked for base objects too; their markers -1 and -2 are stored with
    // a good status for this reason to pass.
    for (const VSgbKey* key : { &mRow.node, &mRow.message, &mRow.signal, &mRow.txNode })
        result.Add(VValidationResult(CheckColumnStatus(key->status)));
    if (result.Type() >= 244)
        TraceValidationResult(result.Type(), "valRes", "Data\\SigbaseDataAd", 900);
    return result;
}

void VNodeRxSignalAd::MarkModified(VSgbDatabase& database)
{
    mNode->MarkModified(database);
}

VNodeRxSignalAd& VNodeRxSignalAd::operator=(const VNodeRxSignalAd& other)
{
    if (&other == this)
        return *this;
    // A base object and a sub-object may not be assigned to each other, because the transmitter
    // key alone tells them apart and copying it would change the kind of row.
    SgbAssert((IsBaseObj() && other.IsBaseObj()) || (!IsBaseObj() && !other.IsBaseObj()),
        "(this->IsBaseObj() && rhs.IsBaseObj()) || ( !(this->IsBaseObj()) && !(rhs.IsBaseObj()))",
        "Data\\SigbaseDataAd", 940);
    if (IsBaseObj()) {
        SetAttributeList(const_cast<VNodeRxSignalAd&>(other).GetAttributeList());
        // Among base objects the key is only a marker, so this can turn -1 into -2 or back, which
        // says whether sub-objects exist.
        rows::CopyColumn(mRow.txNode, other.mRow.txNode);
    }
    // Node, message and signal keys are never copied, so they must have matched before the call. A
    // sub-object copies nothing at all and must already be equal in full.
    SgbAssert(IsEqual(other), "*this == rhs", "Data\\SigbaseDataAd", 950);
    return *this;
}

bool VNodeRxSignalAd::IsEqual(const VNodeRxSignalAd& other) const
{
    if (&other == this)
        return true;
    return mRow.node == other.mRow.node && mRow.message == other.mRow.message
        && mRow.signal == other.mRow.signal && mRow.txNode == other.mRow.txNode
        && const_cast<VNodeRxSignalAd&>(*this).GetAttributeList().IsEqual(
            const_cast<VNodeRxSignalAd&>(other).GetAttributeList(), false, false, true);
}

VNodeAd& VNodeRxSignalAd::GetNodeAd() const
{
    return *mNode;
}

VMessageSignalAd& VNodeRxSignalAd::GetMessageSignalAd() const
{
    return *mMessageSignal;
}

VDataAdRoot* VNodeRxSignalAd::GetSecondAd() const
{
    return mMessageSignal;
}

void VNodeRxSignalAd::SetTxNode(const VNodeAd& node)
{
    // Storing a real node key makes the relation a sub-object, because IsBaseObj looks at nothing
    // but this id. SetBaseObjKind is the way back and overwrites the transmitter.
    rows::CopyColumn(mRow.txNode, *node.GetDbID());
}

void VNodeRxSignalAd::SetBaseObjKind(bool withSubObjects)
{
    mRow.txNode = { withSubObjects ? cDBIDBaseNodeRxSignalWithTxNodes : cDBIDBaseNodeRxSignalWithoutTxNodes,
        DBSTATUS_S_OK };
}

bool VNodeRxSignalAd::IsPacketSignal() const
{
    return mMessageSignal->GetSignalAd().IsPacketSignal();
}

bool VNodeRxSignalAd::IsOfMessageSignal(const VMessageSignalAd& messageSignal) const
{
    return mRow.message == *messageSignal.GetDbID() && mRow.signal == *messageSignal.GetOptID1();
}

VNodeRxSignalAdWithTxNode::VNodeRxSignalAdWithTxNode(const VNodeRxSignalAd& source)
    : VNodeRxSignalAd(source)
{
    // A base object has no transmitter to look up, since -1 and -2 are markers and not node keys.
    // The pointer then stays null until SetTxNodeAd is called.
    if (!HasTxNode() || mRow.txNode.status != DBSTATUS_S_OK)
        return;
    for (VNodeAd* node : GetDatabase()->GetNodeAds())
        if (node->GetDbID()->id == mRow.txNode.id) {
            // The first node with the id ends the search. If its own key has no good status, the
            // pointer stays null and the search does not go on.
            if (node->GetDbID()->status == DBSTATUS_S_OK)
                m_pTxNode = node;
            break;
        }
}

VNodeAd& VNodeRxSignalAdWithTxNode::GetTxNodeAd() const
{
    // The constructor may have found no node, so this needs a successful lookup or an earlier
    // SetTxNodeAd. The pointer holds no count, so the node must outlive this object.
    SgbAssert(m_pTxNode != nullptr, "m_pTxNode", "Data\\SigbaseDataAd", 1000);
    return *m_pTxNode;
}

void VNodeRxSignalAdWithTxNode::SetTxNodeAd(VNodeAd* node)
{
    SgbAssert(node != nullptr, "pNode", "Data\\SigbaseDataAd", 1010);
    // Only the pointer changes; the transmitter key in the row keeps its value, so GetTxNodeDbID
    // can still name another node.
    m_pTxNode = node;
}

std::back_insert_iterator<std::list<VNodeRxSignalAd*>> CollectNodeRxSignalsOfTxMessage(
    std::list<VNodeRxSignalAd*>::const_iterator first, std::list<VNodeRxSignalAd*>::const_iterator last,
    std::list<VNodeRxSignalAd*>& destination, DB_ID txNode, DBSTATUS txNodeStatus, DB_ID message,
    DBSTATUS messageStatus)
{
    auto out = std::back_inserter(destination);
    // Status and id are compared together. A transmitter of -1 with a good status selects the base
    // objects without sub-objects, while a node key selects that node's sub-objects.
    const VSgbKey tx { txNode, txNodeStatus };
    const VSgbKey msg { message, messageStatus };
    for (; first != last; ++first) {
        VNodeRxSignalAd* relation = *first;
        if (relation && relation->GetTxNodeDbID() == tx && relation->GetMessageKey() == msg)
            *out++ = relation;
    }
    return out;
}

// Queries.

bool IsNodeInControlUnit(const VSgbDatabase& database, const VDataAdRoot& node)
{
    for (VControlUnitNodeAd* link : database.GetControlUnitNodeAds())
        if (link->GetNodeKey() == *node.GetDbID())
            return true;
    return false;
}

bool IsNodeInNetwork(const VSgbDatabase& database, const VDataAdRoot& node)
{
    for (VNetworkNodeAd* link : database.GetNetworkNodeAds())
        if (link->GetNodeKey() == *node.GetDbID())
            return true;
    return false;
}

std::vector<VNetworkAd*> CollectNodeNetworks(const VSgbDatabase& database, const VDataAdRoot& node)
{
    std::vector<VNetworkAd*> out;
    for (VNetworkNodeAd* link : database.GetNetworkNodeAds())
        if (link->IsSecond(node))
            out.push_back(&link->GetNetworkAd());
    // A node can also belong to a network through a node group that is tied to it. Nothing removes
    // duplicates: a node linked directly and through a group of the same network yields that
    // network twice, which callers must allow for.
    for (VNodeGroupNodeAd* member : database.GetNodeGroupNodeAds()) {
        if (!member->IsObject(node))
            continue;
        for (VNetworkNodeGroupAd* link : database.GetNetworkNodeGroupAds())
            if (link->IsObject(member->GetNodeGroupAd()))
                out.push_back(&link->GetNetworkAd());
    }
    return out;
}

std::vector<VNodeAd*> CollectNetworkNodes(const VSgbDatabase& database, const VDataAdRoot& network)
{
    std::vector<VNodeAd*> out;
    // Only direct network-node relations are followed here, unlike in CollectNodeNetworks, which
    // also goes through node groups.
    for (VNetworkNodeAd* link : database.GetNetworkNodeAds())
        if (link->IsFirst(network))
            out.push_back(&link->GetNodeAd());
    return out;
}

std::vector<VNodeRxSignalAd*> CollectNodeRxSignalsOfNode(const VSgbDatabase&, const VNodeAd& node)
{
    std::vector<VNodeRxSignalAd*> out;
    // Base objects and sub-objects both pass, as the transmitter key is not looked at, so one
    // message signal can appear several times in the result.
    for (VNodeRxSignalAd* relation : node.GetRxSignals())
        if (relation->GetNodeKey() == *node.GetDbID())
            out.push_back(relation);
    return out;
}

bool IsJ1939Database(const VSgbDatabase& database)
{
    for (VNetworkAd* network : database.GetNetworkAds()) {
        SgbAssert(network != nullptr, "*iter", "Views\\SgbExplorerView", 100);
        // One such network is enough, whatever protocols the others have. A database without
        // networks gives false.
        if (network->GetProtocol() == 9)
            return true;
    }
    return false;
}

} // namespace editor
