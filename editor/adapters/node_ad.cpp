#include "editor/adapters/node_ad.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/relation_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/checks.h"
#include "editor/profile/profile.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"

#include <map>

namespace editor {

namespace {

const char kNodeSource[] = "Data\\SigbaseDataAdNode";

} // namespace

int CheckNodeAddress(int address)
{
    return address < 0 ? 151 : 0;
}

int CheckNodeName(const std::string& text, bool limitLength)
{
    return CheckStrictIdentifierWithin(text, limitLength ? GetNodeNameLen() : -1);
}

const std::vector<VNodeRxSignalAd*>& VNodeAd::GetRxSignals() const
{
    GetDatabase()->MakePendingReceptions();
    return mRxSignals;
}

void VNodeAd::AddRxSignal(VNodeRxSignalAd* relation)
{
    GetDatabase()->MakePendingReceptions();
    mRxSignals.push_back(relation);
}

void VNodeAd::RemoveRxSignal(VNodeRxSignalAd* relation)
{
    GetDatabase()->MakePendingReceptions();
    mRxSignals.erase(std::remove(mRxSignals.begin(), mRxSignals.end(), relation), mRxSignals.end());
}

VNodeAd::VNodeAd(VSgbRowsetNode* rowset, VSgbDatabase& database)
    : Base(database, rowset)
{
    SetDefaultName(mRow.name, DBSTATUS_S_OK, 33179, mRow.dbId);
    mRow.nodeId = { 0, DBSTATUS_S_OK };
    CreateBranches();
}

VNodeAd::VNodeAd(const VNode& row, VSgbRowsetNode* rowset, VSgbDatabase& database)
    : Base(database, row, rowset)
{
    VSgbKey& counter = NewKeyCounter(6);
    if (counter.status != DBSTATUS_S_OK || row.dbId.status != DBSTATUS_S_OK || row.dbId.id > counter.id)
        counter = row.dbId;
    CreateBranches();
}

VNodeAd::VNodeAd(const VNodeAd& other)
    : Base(other)
{
    mBranches[0] = new VNodeRxMessagesAd(static_cast<const VNodeRxMessagesAd&>(*other.mBranches[0]));
    mBranches[1] = new VNodeTxMessagesAd(static_cast<const VNodeTxMessagesAd&>(*other.mBranches[1]));
    mBranches[2] = new VNodeTxSignalsAd(static_cast<const VNodeTxSignalsAd&>(*other.mBranches[2]));
    mBranches[3] = new VNodeRxSignalsAd(static_cast<const VNodeRxSignalsAd&>(*other.mBranches[3]));
    mBranches[4] = new VNodeTxSigsAd(static_cast<const VNodeTxSigsAd&>(*other.mBranches[4]));
    mBranches[5] = new VNodeRxSigsAd(static_cast<const VNodeRxSigsAd&>(*other.mBranches[5]));
    for (VDataAdRoot* branch : mBranches)
        branch->AddRef();
}

VNodeAd::~VNodeAd() noexcept(false)
{
    for (VDataAdRoot* branch : mBranches)
        if (branch)
            branch->Release();
}

void VNodeAd::CreateBranches()
{
    mBranches[0] = new VNodeRxMessagesAd(*this);
    mBranches[1] = new VNodeTxMessagesAd(*this);
    mBranches[2] = new VNodeTxSignalsAd(*this);
    mBranches[3] = new VNodeRxSignalsAd(*this);
    mBranches[4] = new VNodeTxSigsAd(*this);
    mBranches[5] = new VNodeRxSigsAd(*this);
    for (VDataAdRoot* branch : mBranches)
        branch->AddRef();
}

VNodeAd& VNodeAd::operator=(const VNodeAd& other)
{
    if (&other == this)
        return *this;
    mRow = other.mRow;
    SetAttributeList(const_cast<VNodeAd&>(other).GetAttributeList());
    SgbAssert(IsEqual(other), "*this == rhs", kNodeSource, 329);
    return *this;
}

bool VNodeAd::IsEqual(const VNodeAd& other) const
{
    if (&other == this)
        return true;
    return mRow.dbId == other.mRow.dbId && mRow.nodeId == other.mRow.nodeId && mRow.name == other.mRow.name
        && mRow.comment.value == other.mRow.comment.value
        && const_cast<VNodeAd&>(*this).GetAttributeList().IsEqual(
            const_cast<VNodeAd&>(other).GetAttributeList(), false, false, true);
}

VValidationResultSet VNodeAd::SetName(const std::string& name)
{
    int code = CheckIdentifier(name, true, false);
    if (code < 120 && GetSgbProfile().GetMaxNodeNameLen() <= 32)
        code = CheckNodeName(name, true);
    if (code < 120)
        mRow.name.Set(name, DBSTATUS_S_OK);
    return VValidationResultSet(VValidationResult(code));
}

VAttrDefAd* VNodeAd::AddressDef() const
{
    const std::string& name = GetSgbProfile().GetAttrNodeAddress();
    VAttrDefAd* def = GetDatabase()->FindAttrDef(name, 6, AttrValueType_Hex);
    return def ? def : GetDatabase()->FindAttrDef(name, 6, AttrValueType_Integer);
}

bool VNodeAd::AddressInAttribute() const
{
    // a database without a node address column of its own (a DBC file) keeps it in the attribute
    VSgbDatabase* db = GetDatabase();
    return IsAttributeMode() || (db && !db->KeepsNodeAddressColumn());
}

int VNodeAd::GetAddress() const
{
    VSgbDatabase* db = GetDatabase();
    SgbAssert(db != nullptr, "db != 0", kNodeSource, 352);
    if (AddressInAttribute()) {
        if (const VAttrDefAd* def = AddressDef()) {
            // A loaded list holds what an edited copy was given; the database has only stored values.
            if (AttributesLoaded())
                if (const VSgbAttribute* attr = const_cast<VNodeAd&>(*this).FindAttribute(*def))
                    return static_cast<int>(
                        attr->GetAttrValAd() ? attr->GetAttrValAd()->GetNumberValue() : def->GetNumberValue());
            if (const VAttrValAd* value = db->FindAttributeValue(mRow.dbId, *def->GetDbID(), NoKey(), NoKey()))
                return static_cast<int>(value->GetNumberValue());
            return static_cast<int>(def->GetNumberValue());
        }
    }
    return mRow.nodeId.status != DBSTATUS_S_OK ? 0 : mRow.nodeId.value;
}

VValidationResult VNodeAd::CheckAddress(int address) const
{
    const int code = CheckNodeAddress(address);
    if (code >= 120 || !AddressInAttribute())
        return VValidationResult(code);
    if (const VAttrDefAd* def = AddressDef()) {
        VValidationResult ranged = VAttrValAd::ValidateNumberValue(*def, address, def->GetName());
        if (ranged.Code() >= 120)
            return ranged;
    }
    return VValidationResult(code);
}

VValidationResultSet VNodeAd::SetAddress(int address)
{
    const VValidationResult checked = CheckAddress(address);
    if (checked.Code() >= 120)
        return VValidationResultSet(checked);
    const int code = checked.Code();
    VAttrDefAd* def = nullptr;
    if (AddressInAttribute()) {
        SgbAssert(GetDatabase() != nullptr, "db != 0", kNodeSource, 409);
        def = AddressDef();
    }
    if (!def) {
        mRow.nodeId.Set(address, DBSTATUS_S_OK);
        return VValidationResultSet(VValidationResult(code));
    }
    VSgbDatabase& db = *GetDatabase();
    VSgbAttribute* attr = FindAttribute(*def);
    SgbAssert(attr != nullptr, "attr != NULL", kNodeSource, 465);
    if (!attr)
        return VValidationResultSet(VValidationResult(code));
    if (VAttrValAd* value = attr->GetAttrValAd()) {
        // The value may be shared with the stored node: change a copy.
        auto* copy = new VAttrValAd(*value);
        copy->SetNumberValue(address);
        attr->SetAttrValAd(copy);
    } else if (address != static_cast<int>(def->GetNumberValue())) {
        VAttrValAd* created = db.CreateAttributeValue(*this, *def);
        // A database that keeps no new values itself: the value lives in this node's list until the
        // document's assignment stores it.
        if (!created)
            created = new VAttrValAd(*this, *def, def->GetNumberValue(), def->GetDefaultString(), nullptr, db);
        created->SetNumberValue(address);
        attr->SetAttrValAd(created);
    }
    return VValidationResultSet(VValidationResult(code));
}

void VNodeAd::GetColumnTexts(std::vector<std::string>& texts, int level) const
{
    texts.push_back(GetName());
    texts.push_back(FormatIdValueStd(GetAddress(), GetNumberFormat()));
    if (level >= 30)
        texts.push_back(GetComment());
}

VValidationResultSet VNodeAd::Validate(VSgbDatabase& database)
{
    VValidationResultSet result;
    ValidateChecked(result, database, {});
    return result;
}

void VNodeAd::ValidateChecked(VValidationResultSet& out, VSgbDatabase& database, const std::set<int>& skipped)
{
    VValidationResultSet result;
    result.Add(VValidationResult(CheckColumnStatus(mRow.dbId.status)));
    result.Add(VValidationResult(CheckColumnStatus(mRow.name.status)));
    result.Add(VValidationResult(CheckColumnStatus(mRow.nodeId.status)));
    result.Add(VValidationResult(CheckColumnStatus(mRow.comment.status)));
    result.Add(VValidationResult(CheckNodeName(GetName(), true)));
    if (!skipped.count(47) && !IsNodeInControlUnit(database, *this))
        result.Add(VValidationResult(47));
    if (!skipped.count(46) && !IsNodeInNetwork(database, *this))
        result.Add(VValidationResult(46));
    result.Append(GetAttributeList().Validate(database));
    CheckRxSignalTimeouts(result);
    CheckMultiplexorReception(result);
    if (IsJ1939Database(database))
        CheckJ1939Address(result, database);
    if (result.Type() >= 244)
        TraceValidationResult(result.Type(), "valRes", kNodeSource, 282);
    out = result;
}

void VNodeAd::CheckJ1939Address(VValidationResultSet& result, VSgbDatabase& database) const
{
    const int address = GetAddress();
    bool invalid = false;
    for (VNetworkAd* network : CollectNodeNetworks(database, *this)) {
        if (network->GetProtocol() != 9)
            continue;
        bool metSelf = false;
        bool duplicate = false;
        for (VNodeAd* node : CollectNetworkNodes(database, *network)) {
            if (node == this) {
                metSelf = true;
                if (address < 0 || address > 253)
                    invalid = true;
            } else if (node->GetAddress() == address) {
                duplicate = true;
            }
            if (metSelf && duplicate)
                break;
        }
        if (metSelf && duplicate) {
            result.Add(VValidationResult(113));
            break;
        }
    }
    if (invalid)
        result.Add(VValidationResult(112));
}

void VNodeAd::CheckRxSignalTimeouts(VValidationResultSet& result) const
{
    VSgbDatabase& db = *GetDatabase();
    VAttrDefAd* timeDef = db.FindAttrDef("GenSigTimeoutTime", 7, -1);
    if (!timeDef)
        return;
    VAttrDefAd* msgDef = db.FindAttrDef("GenSigTimeoutMsg", 7, -1);
    const double defaultTimeout = timeDef->GetNumberValue();

    struct Timeout
    {
        long long value;
        bool inconsistent;
    };
    std::map<long long, const VMessageAd*> messages;
    std::map<long long, Timeout> timeouts;
    for (VNodeRxSignalAd* relation : CollectNodeRxSignalsOfNode(db, *this)) {
        const VMessageAd& message = relation->GetMessageSignalAd().GetMessageAd();
        messages[message.GetCanId()] = &message;
        double t = defaultTimeout;
        if (VSgbAttribute* attr = relation->FindAttribute(*timeDef); attr && attr->GetAttrValAd())
            t = attr->GetAttrValAd()->GetNumberValue();
        if (t == 0)
            continue;
        long long target = message.GetCanId();
        if (msgDef)
            if (VSgbAttribute* attr = relation->FindAttribute(*msgDef); attr && attr->GetAttrValAd()) {
                const double named = attr->GetAttrValAd()->GetNumberValue();
                if (named != 0)
                    target = static_cast<long long>(named);
            }
        auto it = timeouts.find(target);
        if (it == timeouts.end()) {
            timeouts[target] = { static_cast<long long>(t), false };
        } else if (static_cast<double>(it->second.value) != t) {
            it->second.inconsistent = true;
            if (t < static_cast<double>(it->second.value))
                it->second.value = static_cast<long long>(t);
        }
    }
    for (const auto& [target, timeout] : timeouts) {
        if (!timeout.inconsistent)
            continue;
        VValidationResult entry(105);
        const auto named = messages.find(target);
        if (named != messages.end())
            entry.AddParam(named->second->GetName());
        else
            entry.AddParam(std::to_string(target));
        entry.AddParam(std::to_string(timeout.value));
        result.Add(entry);
    }
}

void VNodeAd::CheckMultiplexorReception(VValidationResultSet& result) const
{
    VSgbDatabase& db = *GetDatabase();
    db.LinkMultiplexExt();
    std::map<const VMessageSignalAd*, const VNodeRxSignalAd*> multiplexors;
    std::set<const VMessageSignalAd*> received;
    for (VNodeRxSignalAd* relation : CollectNodeRxSignalsOfNode(db, *this)) {
        const VMessageSignalAd& signal = relation->GetMessageSignalAd();
        if (signal.IsMultiplexedSignal())
            if (const VMessageSignalAd* multiplexor = signal.GetMultiplexor())
                multiplexors[multiplexor] = relation;
        if (signal.IsMultiplexor())
            received.insert(&signal);
    }
    for (const auto& [multiplexor, relation] : multiplexors) {
        if (received.count(multiplexor))
            continue;
        VValidationResult entry(104);
        entry.AddParam(multiplexor->GetName());
        entry.AddParam(GetName());
        entry.AddParam(relation->GetName());
        result.Add(entry);
    }
}

void VNodeAd::MarkModified(VSgbDatabase& database)
{
    for (VNetworkNodeAd* link : database.GetNetworkNodeAds())
        if (link->IsSecond(*this))
            link->GetNetworkAd().MarkModified(database);
    for (VControlUnitNodeAd* link : database.GetControlUnitNodeAds())
        if (link->IsSecond(*this))
            link->GetControlUnitAd().MarkModified(database);
}

} // namespace editor
