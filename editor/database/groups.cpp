// Reading the group, group-member and version tables, the virtual entries of packet signals, the
// consistency check of node receptions per transmitter, and value-table entries.
#include "editor/data/database.h"
#include "editor/database/internal/source_name.h"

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
#include "editor/data/data_ad_list.h"
#include "editor/database/consistency.h"
#include "editor/database/internal/version_rowset.h"
#include "editor/database/seek_row.h"
#include "editor/database/session.h"
#include "editor/dialogs/oledb_check.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"
#include "editor/utilities/filename_util.h"

#include "platform/files/atomic_save.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <sstream>

namespace editor {

using namespace platform::oledb;
using platform::com::HRESULT;

namespace {

// The source name that the assertions on base objects and sub-objects of node receptions report.
constexpr const char* kSource3 = "Database\\SgbDatabase3";

// Reports a group row whose key leads to no object, then fails an assertion. It must not return,
// because the callers dereference the missing object right after. The line is passed in so that
// the report points to the check that failed and not to this helper.
[[noreturn]] void BrokenGroupKey(const std::string& table, const std::string& referenced, DB_ID id, int line)
{
    VResString text(33253);
    // The arguments fill the text in this order: the table with the bad key, the table it refers
    // to, the key, the source name and the line.
    text.Arg(table).Arg(referenced).Arg(std::to_string(id)).Arg(kDatabaseSource).Arg(std::to_string(line));
    platform::ui::messageBox(text.str(), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
    AssertFailed("0", kDatabaseSource, line);
}

bool HasType(const VIntColumn& column, int type)
{
    // The status is tested as well, so a null column does not pass even if its value happens to
    // equal the type.
    return column.status == DBSTATUS_S_OK && column.value == type;
}

std::function<bool(std::string&)>& LogFileChooser()
{
    // A local static is built at first use, so it is ready whenever the setter is called. It is
    // returned by reference because SetConsistencyLogFileChooser assigns through it.
    static std::function<bool(std::string&)> chooser;
    return chooser;
}

} // namespace

// The version-information table.

HRESULT VVersionInfoRowsetOverTable::MoveFirst()
{
    // Nothing is read yet: the real move waits for the next ReadNext. A rowset that is not open is
    // reported here with E_FAIL.
    mBeforeFirst = true;
    return mRowset.GetRowset() ? platform::com::S_OK : platform::com::E_FAIL;
}

HRESULT VVersionInfoRowsetOverTable::ReadNext(VVersionInfoRow& row)
{
    // The first call after MoveFirst lands on the first record and later calls advance by one, so
    // a plain loop over ReadNext sees the first record too.
    const HRESULT hr = mBeforeFirst ? mRowset.MoveFirst() : mRowset.MoveNext();
    mBeforeFirst = false;
    // The row is written on S_OK alone; at the end of the table or on an error the caller's row
    // keeps its former content.
    if (hr == platform::com::S_OK)
        row = ToVersionInfoRow(mRowset.Current());
    return hr;
}

namespace {

VVersioninfo ToRecord(const VVersionInfoRow& row)
{
    VVersioninfo record;
    record.objectType = { row.objectType, row.objectTypeStatus };
    record.objectId = { row.objectId, row.objectIdStatus };
    // VVersionInfoRow carries no status for the version and the modification value, so both are
    // written as valid. The statuses of the two object columns are passed through.
    record.version = { row.version, DBSTATUS_S_OK };
    record.modified = { row.modified, DBSTATUS_S_OK };
    return record;
}

} // namespace

HRESULT VVersionInfoRowsetOverTable::SetCurrentRow(const VVersionInfoRow& row)
{
    // Works through the same rowset that ReadNext moves, so a ReadNext has to reach the wanted
    // record first.
    return mRowset.SetCurrentRecord(ToRecord(row));
}

HRESULT VVersionInfoRowsetOverTable::InsertRow(const VVersionInfoRow& row)
{
    return mRowset.InsertRecord(ToRecord(row));
}

VVersionInfoRow ToVersionInfoRow(const VVersioninfo& record)
{
    // The reverse of ToRecord, except that the statuses of version and modified are dropped: a
    // null there comes back as a valid value if the row is written again.
    VVersionInfoRow row;
    row.objectType = record.objectType.value;
    row.objectTypeStatus = record.objectType.status;
    row.objectId = record.objectId.id;
    row.objectIdStatus = record.objectId.status;
    row.version = record.version.value;
    row.modified = record.modified.value;
    return row;
}

VSgbVersionInfoRowset* VSgbDatabase::GetVersionInfoRowset() const
{
    // Callers must expect null for a database without this table. The object stays owned by the
    // database.
    if (!mTablePresent[23])
        return nullptr;
    return mVersionInfoRowset.get();
}

// Reading the group tables.

void VSgbDatabase::RetrieveControlUnitGroupControlUnit(VSgbRowsetGroupObject& rowset)
{
    // The pattern of the group readers: check the type of the current row, look up both ends by
    // key, and add a relation adapter to its list. Both ends must be loaded before the group rows,
    // since a key that is not found ends in BrokenGroupKey.
    const VGroupObject& row = rowset.Current();
    SgbAssert(HasType(row.objectType, 4), "rowset->m_Object_Type == VEnumAttrDefObjectType::ControlUnit",
        kDatabaseSource, __LINE__);
    VControlUnitGroupAd* parent = FindControlUnitGroupByKey(row.parentDbId);
    VControlUnitAd* object = FindControlUnitByKey(row.objectDbId);
    // The report names the table where the key was sought: the group table for the parent group,
    // the control-unit table for the member.
    if (!parent)
        BrokenGroupKey(rowset.GetTableName(), mSigbaseSession->GetRowsetGroup().GetTableName(),
            row.parentDbId.id, __LINE__);
    if (!object)
        BrokenGroupKey(rowset.GetTableName(), mSigbaseSession->GetRowsetControlUnit().GetTableName(),
            row.objectDbId.id, __LINE__);
    // The adapter gets references to both ends, which is why the two null checks have to come
    // first.
    mControlUnitGroupControlUnits->AddDataAd(
        *new VControlUnitGroupControlUnitAd(row, *parent, *object, &rowset, *this));
}

void VSgbDatabase::RetrieveMessageSignalGroup(VSgbRowsetGroupObject& rowset)
{
    // Here the parent is a message and the object a signal group, so a bad parent key is reported
    // against the message table and a bad object key against the group table.
    const VGroupObject& row = rowset.Current();
    SgbAssert(HasType(row.objectType, 17), "rowset->m_Object_Type == VEnumAttrDefObjectType::SignalGroup",
        kDatabaseSource, __LINE__);
    VMessageAd* parent = FindMessageByKey(row.parentDbId);
    VSignalGroupAd* object = FindSignalGroupByKey(row.objectDbId);
    if (!parent)
        BrokenGroupKey(rowset.GetTableName(), mSigbaseSession->GetRowsetMessage().GetTableName(),
            row.parentDbId.id, __LINE__);
    if (!object)
        BrokenGroupKey(rowset.GetTableName(), mSigbaseSession->GetRowsetGroup().GetTableName(),
            row.objectDbId.id, __LINE__);
    mMessageSignalGroups->AddDataAd(*new VMessageSignalGroupAd(row, *parent, *object, &rowset, *this));
}

void VSgbDatabase::RetrieveNetworkNodeGroup(VSgbRowsetGroupObject& rowset)
{
    // Ties a node group to its network; the group is the object of the row, not its parent.
    const VGroupObject& row = rowset.Current();
    SgbAssert(HasType(row.objectType, 14), "rowset->m_Object_Type == VEnumAttrDefObjectType::NodeGroup",
        kDatabaseSource, __LINE__);
    VNetworkAd* parent = FindNetworkByKey(row.parentDbId);
    VNodeGroupAd* object = FindNodeGroupByKey(row.objectDbId);
    if (!parent)
        BrokenGroupKey(rowset.GetTableName(), mSigbaseSession->GetRowsetNetwork().GetTableName(),
            row.parentDbId.id, __LINE__);
    if (!object)
        BrokenGroupKey(rowset.GetTableName(), mSigbaseSession->GetRowsetGroup().GetTableName(),
            row.objectDbId.id, __LINE__);
    mNetworkNodeGroups->AddDataAd(*new VNetworkNodeGroupAd(row, *parent, *object, &rowset, *this));
}

void VSgbDatabase::RetrieveNodeGroupNode(VSgbRowsetGroupObject& rowset)
{
    // The counterpart of the network row: the node group is now the parent and a node is its
    // member.
    const VGroupObject& row = rowset.Current();
    SgbAssert(HasType(row.objectType, 6), "rowset->m_Object_Type == VEnumAttrDefObjectType::Node", kDatabaseSource,
        __LINE__);
    VNodeGroupAd* parent = FindNodeGroupByKey(row.parentDbId);
    VNodeAd* object = FindNodeByKey(row.objectDbId);
    if (!parent)
        BrokenGroupKey(rowset.GetTableName(), mSigbaseSession->GetRowsetGroup().GetTableName(),
            row.parentDbId.id, __LINE__);
    if (!object)
        BrokenGroupKey(rowset.GetTableName(), mSigbaseSession->GetRowsetNode().GetTableName(),
            row.objectDbId.id, __LINE__);
    mNodeGroupNodes->AddDataAd(*new VNodeGroupNodeAd(row, *parent, *object, &rowset, *this));
}

void VSgbDatabase::RetrieveSignalGroupSignal(VSgbRowsetGroupObject& rowset)
{
    const VGroupObject& row = rowset.Current();
    SgbAssert(HasType(row.objectType, 9), "rowset->m_Object_Type == VEnumAttrDefObjectType::MessageSignal",
        kDatabaseSource, __LINE__);
    VSignalGroupAd* parent = FindSignalGroupByKey(row.parentDbId);
    // A message signal has no single key; it is found by message and signal together, which is why
    // this row uses a second object key.
    VMessageSignalAd* object = FindItem(row.objectDbId, row.objectDbId2);
    if (!parent)
        BrokenGroupKey(rowset.GetTableName(), mSigbaseSession->GetRowsetGroup().GetTableName(),
            row.parentDbId.id, __LINE__);
    if (!object) {
        // Taken once so that the message box and the assertion report the same line. The separate
        // text is needed because BrokenGroupKey has room for one key and this report names two.
        const int line = __LINE__;
        VResString text(33254);
        text.Arg(rowset.GetTableName())
            .Arg(mSigbaseSession->GetRowsetMessageSignal().GetTableName())
            .Arg(std::to_string(row.objectDbId.id))
            .Arg(std::to_string(row.objectDbId2.id))
            .Arg(kDatabaseSource)
            .Arg(std::to_string(line));
        platform::ui::messageBox(text.str(), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
        AssertFailed("0", kDatabaseSource, line);
    }
    mSignalGroupSignals->AddDataAd(*new VSignalGroupSignalAd(row, *parent, *object, &rowset, *this));
}

void VSgbDatabase::RetrieveSignalGroupSignalGroup(VSgbRowsetGroupObject& rowset)
{
    // Signal groups can contain signal groups, so both keys are looked up in the same way and both
    // reports name the group table.
    const VGroupObject& row = rowset.Current();
    SgbAssert(HasType(row.objectType, 17), "rowset->m_Object_Type == VEnumAttrDefObjectType::SignalGroup",
        kDatabaseSource, __LINE__);
    VSignalGroupAd* parent = FindSignalGroupByKey(row.parentDbId);
    VSignalGroupAd* object = FindSignalGroupByKey(row.objectDbId);
    if (!parent)
        BrokenGroupKey(rowset.GetTableName(), mSigbaseSession->GetRowsetGroup().GetTableName(),
            row.parentDbId.id, __LINE__);
    if (!object)
        BrokenGroupKey(rowset.GetTableName(), mSigbaseSession->GetRowsetGroup().GetTableName(),
            row.objectDbId.id, __LINE__);
    mSignalGroupSignalGroups->AddDataAd(
        *new VSignalGroupSignalGroupAd(row, *parent, *object, &rowset, *this));
}

void VSgbDatabase::RetrieveSignalSubsignal(VSgbRowsetGroupObject& rowset)
{
    // The only group reader here that also checks the parent type: both ends are signals, and both
    // keys are sought among the signals.
    const VGroupObject& row = rowset.Current();
    SgbAssert(HasType(row.parentType, 10), "rowset->m_Parent_Type == VEnumAttrDefObjectType::Signal", kDatabaseSource,
        __LINE__);
    SgbAssert(HasType(row.objectType, 10), "rowset->m_Object_Type == VEnumAttrDefObjectType::Signal", kDatabaseSource,
        __LINE__);
    VSignalAd* parent = FindSignalByKey(row.parentDbId);
    VSignalAd* object = FindSignalByKey(row.objectDbId);
    if (!parent)
        BrokenGroupKey(rowset.GetTableName(), mSigbaseSession->GetRowsetSignal().GetTableName(),
            row.parentDbId.id, __LINE__);
    if (!object)
        BrokenGroupKey(rowset.GetTableName(), mSigbaseSession->GetRowsetSignal().GetTableName(),
            row.objectDbId.id, __LINE__);
    mSignalSubsignals->AddDataAd(*new VSignalSubsignalAd(row, *parent, *object, &rowset, *this));
}

void VSgbDatabase::RetrieveVehicleControlUnitGroup(VSgbRowsetGroupObject& rowset)
{
    // Ties a control-unit group to a vehicle, with the group as the object of the row.
    const VGroupObject& row = rowset.Current();
    SgbAssert(HasType(row.objectType, 29),
        "rowset->m_Object_Type == VEnumAttrDefObjectType::ControlUnitGroup", kDatabaseSource, __LINE__);
    VVehicleAd* parent = FindVehicleByKey(row.parentDbId);
    VControlUnitGroupAd* object = FindControlUnitGroupByKey(row.objectDbId);
    if (!parent)
        BrokenGroupKey(rowset.GetTableName(), mSigbaseSession->GetRowsetVehicle().GetTableName(),
            row.parentDbId.id, __LINE__);
    if (!object)
        BrokenGroupKey(rowset.GetTableName(), mSigbaseSession->GetRowsetGroup().GetTableName(),
            row.objectDbId.id, __LINE__);
    mVehicleControlUnitGroups->AddDataAd(
        *new VVehicleControlUnitGroupAd(row, *parent, *object, &rowset, *this));
}

// Virtual entries of packet signals.

VVirtMessageSignalAd* VSgbDatabase::MakeVirtMessageSignal(
    const VSignalSubsignalAd& subsignal, VMessageAd& message)
{
    // Creates the virtual entry together with its proxy. The caller still has to put the returned
    // entry into mVirtMessageSignals; the proxy is already registered here.
    auto* virtualSignal = new VVirtMessageSignalAd(subsignal, message);
    // The proxy stands for the virtual entry where a message signal is expected.
    auto* proxy = new VMessageSignalAdSubst(
        message, subsignal.GetSignalAd(), &mSigbaseSession->GetRowsetMessageSignal(), *this, *virtualSignal);
    // The start bit is copied at this moment, so the proxy begins with the position that the
    // virtual entry gives.
    proxy->SetStoredStartBitUnchecked(virtualSignal->GetStartBit());
    // This reference belongs to the proxy map and is given back in RemoveVirtMessageSignals.
    proxy->AddRef();
    mMessageSignalProxies.emplace(virtualSignal, proxy);
    return virtualSignal;
}

void VSgbDatabase::BuildVirtMessageSignals()
{
    // Makes one virtual entry per link and per message that carries the packet signal: three links
    // of a packet signal mapped into two messages give six. Existing entries are not looked for,
    // so this is meant for an empty list; CreateVirtualMessageSignalsOf is the one that adds just
    // what is missing.
    const std::vector<VSignalSubsignalAd*> links(mSignalSubsignals->begin(), mSignalSubsignals->end());
    for (VSignalSubsignalAd* link : links) {
        SgbAssert(link != nullptr, "pSigSubsig", kDatabaseSource, __LINE__);
        std::vector<VMessageSignalAd*> mappings;
        // Finds the messages through the packet signal, since the subsignal itself need not be
        // mapped anywhere.
        CollectReferencing(link->GetPacketSignalAd(), mappings);
        for (VMessageSignalAd* ms : mappings) {
            SgbAssert(ms != nullptr, "pMsgSig", kDatabaseSource, __LINE__);
            VVirtMessageSignalAd* virt = MakeVirtMessageSignal(*link, ms->GetMessageAd());
            SgbAssert(virt != nullptr, "pVirtMsgSig", kDatabaseSource, __LINE__);
            mVirtMessageSignals->AddDataAd(*virt);
        }
    }
}

void VSgbDatabase::BuildVirtNodeRxSignals()
{
    // Receptions of packet signals only: without virtual message signals there is nothing to find.
    if (mVirtMessageSignals->empty())
        return;
    // BuildVirtMessageSignals must have run before, because the virtual receptions are derived
    // from its entries.
    const std::vector<VNodeRxSignalAd*> receptions(mNodeRxSignals->begin(), mNodeRxSignals->end());
    for (VNodeRxSignalAd* rx : receptions) {
        SgbAssert(rx != nullptr, "pNodeRxSig", kDatabaseSource, __LINE__);
        // An ordinary signal has no virtual entries to receive.
        if (!rx->GetMessageSignalAd().GetSignalAd().IsPacketSignal())
            continue;
        std::vector<VVirtMessageSignalAd*> virtuals;
        for (VVirtMessageSignalAd* virt : CollectVirtMessageSignalsOf(rx->GetMessageSignalAd(), virtuals)) {
            SgbAssert(virt != nullptr, "pVirtMsgSig", kDatabaseSource, __LINE__);
            // A node that receives a packet signal with three virtual entries gets three virtual
            // receptions.
            auto* received = new VVirtNodeRxSignalAd(*virt, rx->GetNodeAd());
            mVirtNodeRxSignals->AddDataAd(*received);
        }
    }
}

void VSgbDatabase::RemoveVirtMessageSignals(const std::vector<VVirtMessageSignalAd*>& list)
{
    for (VVirtMessageSignalAd* virt : list) {
        const auto found = mMessageSignalProxies.find(virt);
        if (found != mMessageSignalProxies.end()) {
            // The map entry goes before the proxy is released, so the map does not hold a pointer
            // to a proxy that may be gone. An entry without a proxy is simply skipped.
            VDataAdRoot* proxy = found->second;
            mMessageSignalProxies.erase(found);
            proxy->Release();
        }
        // Held by the caller's list until this call ends.
        virt->AddRef();
        mVirtMessageSignals->RemoveDataAd(*virt);
        // The entry may cease to exist here, so the pointers left in the caller's list must not be
        // used after the call.
        virt->Release();
    }
}

void VSgbDatabase::CreateVirtualMessageSignals(VMessageAd& message, VSignalAd& signal)
{
    // If the signal is not mapped into the message there is nothing to derive, and the call has no
    // effect.
    if (VMessageSignalAd* ms = FindItem(*message.GetDbID(), *signal.GetDbID()))
        CreateVirtualMessageSignalsOf(*ms);
}

void VSgbDatabase::CreateVirtualMessageSignalsOf(VMessageSignalAd& messageSignal)
{
    if (!messageSignal.GetSignalAd().IsPacketSignal())
        return;
    // The entries already there are collected first so that a repeated call adds no duplicates.
    // With links a, b and c and an entry for a, new entries are made for b and c.
    std::vector<VVirtMessageSignalAd*> present;
    CollectVirtMessageSignalsOf(messageSignal, present);
    std::vector<VSignalSubsignalAd*> links;
    for (VSignalSubsignalAd* link : CollectMembersOf(messageSignal.GetSignalAd(), links)) {
        // An entry and a link belong together when they name the same object key, here the
        // subsignal within the packet signal.
        const bool has = std::any_of(present.begin(), present.end(),
            [link](const VVirtMessageSignalAd* v) { return v->GetObjectKey() == link->GetObjectKey(); });
        if (!has)
            mVirtMessageSignals->AddDataAd(*MakeVirtMessageSignal(*link, messageSignal.GetMessageAd()));
    }
}

void VSgbDatabase::DeleteVirtualMessageSignals(VMessageAd& message, VSignalAd& signal)
{
    // Must run while the mapping still exists, because the virtual entries are found through it.
    if (VMessageSignalAd* ms = FindItem(*message.GetDbID(), *signal.GetDbID()))
        DeleteVirtualMessageSignalsOf(*ms);
}

void VSgbDatabase::DeleteVirtualMessageSignalsOf(VMessageSignalAd& messageSignal)
{
    if (!messageSignal.GetSignalAd().IsPacketSignal())
        return;
    std::vector<VVirtMessageSignalAd*> virtuals;
    // Handles the virtual message signals and their proxies; virtual receptions have their own
    // removal in DeleteVirtualNodeRxSignals.
    RemoveVirtMessageSignals(CollectVirtMessageSignalsOf(messageSignal, virtuals));
}

void VSgbDatabase::CreateVirtualNodeRxSignals(VNodeAd& node, VMessageSignalAd& messageSignal)
{
    if (!messageSignal.GetSignalAd().IsPacketSignal())
        return;
    // The virtual message signals must exist before this call, otherwise the loop finds nothing.
    // Existing receptions are not checked, so a second call for the same node and mapping would
    // add them again.
    std::vector<VVirtMessageSignalAd*> virtuals;
    for (VVirtMessageSignalAd* virt : CollectVirtMessageSignalsOf(messageSignal, virtuals)) {
        auto* received = new VVirtNodeRxSignalAd(*virt, node);
        SgbAssert(received != nullptr, "pVirtNodeRxSig", kDatabaseSource, __LINE__);
        mVirtNodeRxSignals->AddDataAd(*received);
    }
}

void VSgbDatabase::DeleteVirtualNodeRxSignals(VNodeAd& node, VMessageSignalAd& messageSignal)
{
    if (!messageSignal.GetSignalAd().IsPacketSignal())
        return;
    // Collected first and removed afterwards, because removing from the list while the loop walks
    // over it could invalidate the iteration.
    std::vector<VVirtNodeRxSignalAd*> gone;
    for (VVirtNodeRxSignalAd* virt : *mVirtNodeRxSignals) {
        SgbAssert(virt != nullptr, "pVirtNodeRxSig", kDatabaseSource, __LINE__);
        // Node, message and packet signal must all agree. The parent key is the packet signal, so
        // the receptions of all its subsignals in this message are found at once.
        if (*virt->GetDbID() == *node.GetDbID() && *virt->GetOptID1() == *messageSignal.GetDbID()
            && virt->GetParentKey() == *messageSignal.GetOptID1())
            gone.push_back(virt);
    }
    for (VVirtNodeRxSignalAd* virt : gone)
        mVirtNodeRxSignals->Remove(*virt);
}

// The consistency check of node receptions per transmitter.

bool VSgbDatabase::HasReservedTxNodeKey(const VNodeRxSignalAd& relation)
{
    // Two reserved ids take the place of a real transmitter key and tell whether a base object has
    // sub-objects with transmitters. The comparison includes the status, so a null key is not
    // taken for either of them.
    const VSgbKey& key = relation.GetTxNodeDbID();
    return key == VSgbKey { VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes, DBSTATUS_S_OK }
    || key == VSgbKey { VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithTxNodes, DBSTATUS_S_OK };
}

bool VSgbDatabase::IsBaseWithTxNodes(const VNodeRxSignalAd& relation) const
{
    // Tables without the transmitter column have no such distinction, so the answer is false
    // before the key is looked at.
    if (!NodeRxSignalTableHasTxNode())
        return false;
    // The question makes sense for base objects alone; a sub-object names a real transmitter.
    SgbAssert(relation.IsBaseObj(), "obj.IsBaseObj()", kSource3, __LINE__);
    return relation.GetTxNodeDbID()
        == VSgbKey { VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithTxNodes, DBSTATUS_S_OK };
}

void SetConsistencyLogFileChooser(std::function<bool(std::string&)> chooser)
{
    // Replaces any earlier chooser; an empty function brings the file dialog back.
    LogFileChooser() = std::move(chooser);
}

bool ChooseConsistencyLogFile(std::string& path)
{
    // An installed chooser takes over completely: neither the dialog nor the default extension
    // below applies to its path.
    if (LogFileChooser())
        return LogFileChooser()(path);
    std::string chosen = "ConstistencyCheck";
    unsigned flags = OFN_PATHMUSTEXIST;
    const std::vector<std::pair<std::string, std::string>> filters
        = { { "Log files (*.log)", "*.log" }, { "Text files (*.txt)", "*.txt" } };
    if (!AskFileName(chosen, {}, filters, 2, flags, false))
        return false;
    // The default extension.
    if (std::filesystem::path(chosen).extension().empty())
        chosen += ".log";
    // Assigned at the very end, so a cancelled dialog leaves the caller's path untouched.
    path = chosen;
    return true;
}

std::string FormatConsistencyStamp(const std::tm& time)
{
    std::ostringstream out;
    // The classic locale gives English day names whatever locale the program runs in.
    out.imbue(std::locale::classic());
    out << std::put_time(&time, "%A, %d.%m.%Y: %H:%M:%S");
    std::string text = out.str();
    // A stamp of 128 bytes or more is dropped entirely, not cut short.
    if (text.size() >= 128)
        text.clear();
    return text;
}

void VSgbDatabase::CheckNodeRxSignalConsistency()
{
    // Without the transmitter column there are no sub-objects to compare. With it, the rule is
    // that a base object carries the reserved "with transmitters" key exactly when a sub-object
    // for the same node, message and signal exists.
    if (!NodeRxSignalTableHasTxNode())
        return;
    int errors = 0;
    std::ostringstream log;
    auto finding = [&log, &errors](const VNodeRxSignalAd& rx, const char* text) {
        log << "Node: " << rx.GetNodeKey().id << " Msg: " << rx.GetMessageKey().id
            << " Signal: " << rx.GetSignalKey().id << " TxNode: " << rx.GetTxNodeDbID().id << text << "\n";
        ++errors;
    };
    auto sameKeys = [](const VNodeRxSignalAd& a, const VNodeRxSignalAd& b) {
        // The transmitter key is left out on purpose, since it is what sets a base object and its
        // sub-objects apart.
        return a.GetNodeKey() == b.GetNodeKey() && a.GetMessageKey() == b.GetMessageKey()
            && a.GetSignalKey() == b.GetSignalKey();
    };
    bool aborted = false;
    for (VNodeRxSignalAd* base : *mNodeRxSignals) {
        // Tested before the next object, so up to 51 findings are logged: the 51st is still
        // written and the following object ends the check.
        if (errors > 50) {
            log << "More than " << 50 << " errors detected: consistency check aborted."
                << "\n";
            aborted = true;
            break;
        }
        SgbAssert(base->IsBaseObj(), "pObj->IsBaseObj()", kSource3, __LINE__);
        // One matching sub-object is enough. The search runs over the whole list for each base
        // object, so the time grows with the product of both list sizes.
        const bool hasSub = std::any_of(mNodeRxSignalSubObjList->begin(), mNodeRxSignalSubObjList->end(),
            [&](const VNodeRxSignalAd* sub) { return sameKeys(*sub, *base); });
        const VSgbKey withTx { VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithTxNodes, DBSTATUS_S_OK };
        // Two of the four combinations are findings: the key announces sub-objects but none
        // exists, or sub-objects exist without the key. If key and sub-objects agree, nothing is
        // logged.
        if (base->GetTxNodeDbID() == withTx && !hasSub)
            finding(*base, " : sub-object (= object with TxNode) doesn't exist.");
        else if (!(base->GetTxNodeDbID() == withTx) && hasSub)
            finding(*base, " : sub-object (= object with TxNode) mustn't exist.");
    }
    // The second pass looks the other way, for sub-objects without a base object, which the first
    // pass cannot see. It goes on with the same error count, so the limit holds for both passes
    // together.
    if (!aborted)
        for (VNodeRxSignalAd* sub : *mNodeRxSignalSubObjList) {
            if (errors > 50) {
                log << "More than " << 50 << " errors detected: consistency check aborted. \n";
                break;
            }
            SgbAssert(!sub->IsBaseObj(), "!pObj->IsBaseObj()", kSource3, __LINE__);
            // Only the presence of a base object is tested here; one with the wrong key was
            // already a finding in the first pass.
            const bool hasBase = std::any_of(mNodeRxSignals->begin(), mNodeRxSignals->end(),
                [&](const VNodeRxSignalAd* base) { return sameKeys(*base, *sub); });
            if (!hasBase)
                finding(*sub, " : Base-object with TxNode = -2 doesn't exist.");
        }
    // A consistent table ends the check without any message to the user.
    if (errors == 0)
        return;
    if (platform::ui::messageBox(
            "Please contact the Korvid support: \nDuring consistency check of table "
            "Sgb_Node_RxSignal error's were detected.\nWould you log the errors in a file?",
            {}, platform::ui::MB_YESNO)
        != platform::ui::IDYES)
        return;
    std::string path;
    // Cancelling the file choice drops the collected log, just as answering no does.
    if (!ChooseConsistencyLogFile(path))
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // A true result is taken as a failed save, hence the error message in this branch. The stamp
    // forms the first line of the file, ahead of the findings.
    if (platform::files::trySaveFileAtomically(path, FormatConsistencyStamp(local) + "\n" + log.str()))
        platform::ui::messageBox("Error: The log-file couldn't be opened!", {}, platform::ui::MB_OK);
}

// Value-table entries.

VVTEntryAd* VSgbDatabase::CreateVTEntry(
    VNodeAd& txNode, VMessageSignalAd& messageSignal, VValueDescriptionAd& description, VNodeAd& rxNode)
{
    // Stays null if CreateDataAdImp sets no entry, so callers should test the result.
    VVTEntryAd* entry = nullptr;
    CreateDataAdImp(txNode, messageSignal, description, rxNode, entry);
    return entry;
}

bool VSgbDatabase::DeleteVTEntry(VVTEntryAd& entry)
{
    // The entry stays while its row does: a later save would write it again.
    return DeleteDataAd(entry).Code() < 120;
}

} // namespace editor
