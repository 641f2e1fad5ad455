// Row writes of the open database: inserting, assigning and deleting one adapter's row through its
// table's rowset, with what each kind keeps in step, and the dispatch of the polymorphic entry points.
#include "editor/data/database.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/db_info_ad.h"
#include "editor/database/internal/source_name.h"
#include "editor/database/internal/write_dispatch.h"
#include "editor/database/session.h"
#include "editor/dialogs/oledb_check.h"
#include "editor/globals/code_texts.h"
#include "editor/shell/assertion.h"

#include "platform/oledb/consumer.h"
#include "platform/oledb/rowset_interfaces.h"

#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace editor {

using platform::com::FAILED;
using platform::com::HRESULT;
using platform::com::SUCCEEDED;

namespace {

/// The object's name in a failed write: "message::signal" for a mapping, else the display text.
template <typename Ad> std::string WriteNameOf(const Ad& dataAd)
{
    // A mapping is named by its two ends, so message "Engine" with signal "Speed" gives
    // "Engine::Speed".
    if constexpr (std::is_same_v<Ad, VMessageSignalAd>)
        return dataAd.GetMessageAd().GetName() + "::" + dataAd.GetSignalAd().GetName();
    else
        return dataAd.GetDisplayText();
}

// The parameters go in a fixed order, object type text first and name second. The codes passed in
// here are 273 for an assignment, 274 for an insert and 275 for a delete; all lie at or above 120,
// the bound from which callers treat a result as a failure.
template <typename Ad> VValidationResult WriteFailureOf(int code, const Ad& dataAd)
{
    VValidationResult result(code);
    result.AddParam(GetObjectTypeText(dataAd.GetObjectType()));
    result.AddParam(WriteNameOf(dataAd));
    return result;
}

// The fold runs CheckStatusOf over the columns in the order of the record's Columns() tuple.
template <typename Record> void CheckRecordStatuses(const Record& record)
{
    std::apply([](const auto&... c) { (rows::CheckStatusOf(c), ...); }, record.Columns());
}

// Marks the key columns with DBSTATUS_S_IGNORE, so a following SetCurrentRecord leaves the stored
// key as it is. KeyColumns hands out const references, hence the cast.
template <typename Record> void IgnoreKeyColumns(Record& record)
{
    // The record is the caller's own copy: its key columns may change.
    std::apply([](const auto&... k) { ((const_cast<std::decay_t<decltype(k)>&>(k).status = DBSTATUS_S_IGNORE), ...); },
        rowsets::KeyColumns(record));
}

/// Positions lhs's rowset on lhs's row, writes rhs's record there and reads the row back into lhs.
template <typename Ad> HRESULT UpdateRowOf(Ad& lhs, const Ad& rhs, bool setPrimaryKeys)
{
    // An adapter without a rowset yields E_UNEXPECTED, which AssignRow turns into a 273 result.
    auto* rowset = lhs.GetRowset();
    if (!rowset)
        return platform::com::E_UNEXPECTED;
    HRESULT hr;
    // This type is not sought by key: its row is taken to be the first one of the rowset.
    if constexpr (std::is_same_v<Ad, VDbInfoAd>) {
        hr = rowset->MoveFirst();
        if (FAILED(hr)) {
            CheckOleDbResult(hr, rowset->GetRowsetInterface(), platform::oledb::IRowset::iid, 0);
            return hr;
        }
        setPrimaryKeys = true;
    } else {
        // The row is sought with lhs's own record, not rhs's, because rhs may already carry a
        // different key.
        hr = rowset->SeekRecord(lhs.GetRow());
        if (FAILED(hr))
            return hr;
    }
    // This has to be a copy: IgnoreKeyColumns changes column statuses, and rhs may be the live
    // object itself, as in the control unit renaming of AssignDataAd.
    auto record = rhs.GetRow();
    CheckRecordStatuses(record);
    if constexpr (!std::is_same_v<Ad, VDbInfoAd>)
        if (!setPrimaryKeys)
            IgnoreKeyColumns(record);
    // Error information left by an earlier call is dropped first, so that a report on the next
    // call does not show it.
    platform::oledb::consumer::ClearErrorInfo();
    hr = rowset->SetCurrentRecord(record);
    // True from CheckOleDbResult means failure. lhs has not been touched at this point, so a
    // refused write leaves the object with its old values.
    if (CheckOleDbResult(hr, rowset->GetChangeInterface(), platform::oledb::IRowsetChange::iid, 0))
        return hr;
    platform::oledb::consumer::ClearErrorInfo();
    // Reading the row back gives lhs what the table now holds rather than what was sent. That
    // matters when the key columns were ignored: lhs then keeps the stored key, not the one in
    // rhs.
    hr = rowset->ReadCurrent();
    if (CheckOleDbResult(hr, rowset->GetChangeInterface(), platform::oledb::IRowsetChange::iid, 0))
        return hr;
    // Only bound columns are copied; the other fields of lhs's row stay as they were.
    rowset->CopyBoundInto(lhs.GetRow());
    return hr;
}

/// Whether the mapping already has a base reception of the node: a second row with those keys.
bool ReceptionTaken(const VNodeRxSignalAd& reception)
{
    // Per-transmitter rows repeat the node, message and signal keys of their base, so they are
    // neither checked here nor counted as duplicates below.
    if (!reception.IsBaseObj())
        return false;
    // The reception may already be linked into its mapping's list, so it must not be compared with
    // itself.
    for (const VNodeRxSignalAd* own : reception.GetMessageSignalAd().GetRxSignals())
        if (own != &reception && own->IsBaseObj() && own->GetNodeKey() == reception.GetNodeKey()
            && own->GetMessageKey() == reception.GetMessageKey() && own->GetSignalKey() == reception.GetSignalKey())
            return true;
    return false;
}

} // namespace

// Writes the row only; entering the object in its list is left to the caller. Success is an empty
// result set. On failure the set starts with the 274 result, followed by what Validate finds, so
// validation costs nothing when the insert works.
template <typename Ad> VValidationResultSet VSgbDatabase::InsertDataAdImp(Ad& dataAd)
{
    if constexpr (std::is_same_v<Ad, VNodeRxSignalAd>) {
        // A duplicate key is refused as the table refuses a row it cannot take, and nothing is written.
        if (ReceptionTaken(dataAd)) {
            VValidationResultSet refused(WriteFailureOf(274, dataAd));
            refused.Append(dataAd.Validate(*this));
            TraceValidationResult(refused.ValidationResult(), "valResSet", kDatabaseSource, __LINE__);
            return refused;
        }
    }
    // Counted before the attempt and whatever its outcome, like the other row writes. The refusal
    // above returns earlier and so leaves both the counter and the modified mark alone.
    ++mRowWrites;
    dataAd.MarkModified(*this);
    auto* rowset = dataAd.GetRowset();
    CheckRecordStatuses(dataAd.GetRow());
    platform::oledb::consumer::ClearErrorInfo();
    // Without a rowset the insert counts as E_UNEXPECTED and takes the same failure path; the
    // check then gets a null interface because there is nothing to ask for one.
    const HRESULT hr = rowset ? rowset->InsertRecord(dataAd.GetRow()) : platform::com::E_UNEXPECTED;
    if (!CheckOleDbResult(hr, rowset ? rowset->GetChangeInterface() : nullptr,
            platform::oledb::IRowsetChange::iid, 0))
        return VValidationResultSet();
    VValidationResultSet valResSet(WriteFailureOf(274, dataAd));
    valResSet.Append(dataAd.Validate(*this));
    TraceValidationResult(valResSet.ValidationResult(), "valResSet", kDatabaseSource, __LINE__);
    return valResSet;
}

// The in-memory counterpart of an assignment with setPrimaryKeys false: it changes created's
// record and the links that depend on it, but writes no row, counts no write and marks nothing
// modified. Without a rowset there are no bindings to go by, and created stays unchanged.
template <typename Ad> void VSgbDatabase::TakeCreateValues(Ad& created, const Ad& values)
{
    auto* rowset = created.GetRowset();
    if (!rowset)
        return;
    // What the write-over of an assignment stores: the bound columns of values, the keys left as they are.
    const bool orderChanges = [&] {
        // Must be evaluated before the copy below, after which both objects would show the same
        // byte order.
        if constexpr (std::is_same_v<Ad, VSignalAd>)
            return created.GetByteOrder() != values.GetByteOrder();
        else
            return false;
    }();
    const auto record = values.GetRow();
    CheckRecordStatuses(record);
    auto& row = created.GetRow();
    // The keys are saved because the bound columns copied below can include key columns; they are
    // put back afterwards.
    const auto keys = KeyColumnsOf<Ad>(row);
    auto to = row.Columns();
    const auto from = record.Columns();
    constexpr std::size_t count = std::tuple_size_v<decltype(to)>;
    // A binding names its column by a run-time number, while a tuple needs a compile-time index.
    // The fold therefore tries each index: for column 2 of five, only the term with I == 2 assigns
    // and the other four do nothing. A number of count or more would match no term and copy
    // nothing.
    for (const VSgbBoundColumn& b : rowset->Bindings())
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            ((I == b.column ? void(std::get<I>(to) = std::get<I>(from)) : void()), ...);
        }(std::make_index_sequence<count>());
    const auto assign = [](const auto& target, const auto& source) {
        const_cast<std::remove_cvref_t<decltype(target)>&>(target) = source;
    };
    // Puts created's own keys back, pairing target and source columns by position; both tuples
    // come from the same record type, so they line up.
    std::apply(
        [&keys, &assign](const auto&... target) {
            std::apply([&](const auto&... source) { (assign(target, source), ...); }, rowsets::KeyColumns(keys));
        },
        rowsets::KeyColumns(row));
    if constexpr (std::is_same_v<Ad, VSignalAd>) {
        // The same bookkeeping as in AssignDataAd, so a created signal and an assigned one are
        // remembered alike.
        RememberAssignedSignal(&created, &values);
        if (orderChanges)
            LinkMultiplexExtensions();
    } else if constexpr (std::is_same_v<Ad, VValueTableAd>) {
        RememberAssignedValueTable(&created, &values);
    }
}

// Writes one row and keeps only the list's index in step. Anything that depends on the row is
// handled by AssignDataAd, which is why the undo steps there call this function directly.
template <typename Ad> VValidationResult VSgbDatabase::AssignRow(Ad& lhs, const Ad& rhs, bool setPrimaryKeys)
{
    ++mRowWrites; // the row (and its keys) may change: the lookup groups are made again
    lhs.MarkModified(*this);
    // Taken by value: UpdateRowOf overwrites lhs's row, and the old key is needed afterwards to
    // find the stale index entry. If the key goes from 7 to 9, Reindex gets the object, now
    // holding 9, together with the old 7.
    const VSgbKey oldKey = *lhs.GetDbID();
    const HRESULT hr = UpdateRowOf(lhs, rhs, setPrimaryKeys);
    if (SUCCEEDED(hr)) {
        // A row with a new key is found under it from now on.
        if constexpr (requires { lhs.GetRow().dbId; })
            if (oldKey.id != lhs.GetDbID()->id)
                DataAdList(lhs).Reindex(lhs, oldKey.id);
        return VValidationResult();
    }
    // The failure names lhs, the object being changed, and not the source of the values.
    VValidationResult valRes = WriteFailureOf(273, lhs);
    TraceValidationResult(valRes, "valRes", kDatabaseSource, __LINE__);
    return valRes;
}

// Adds the definition to, or removes it from, the objects of one type. It touches memory only and
// writes no rows.
void VSgbDatabase::MoveAttributes(VAttrDefAd& definition, int objectType, bool add)
{
    // With -1 there is no object type to visit.
    if (objectType == -1)
        return;
    // An attribute is added with a null value, which means the object shows the definition's
    // default. The list is sorted again after either change.
    auto apply = [&](VDataAdRoot& object) {
        if (add)
            object.AddAttribute(VSgbAttribute(&definition, nullptr));
        else
            object.RemoveAttribute(definition);
        object.SortAttributes();
    };
    std::vector<VDataAdRoot*> objects;
    for (VDataAdRoot* object : CollectObjectsOfType(objectType, objects))
        apply(*object);
    // Virtual objects are held in lists of their own, so for types 9 and 7 these are walked in
    // addition to the collected objects.
    if (objectType == 9)
        for (VVirtMessageSignalAd* virt : *mVirtMessageSignals)
            apply(*virt);
    if (objectType == 7)
        for (VVirtNodeRxSignalAd* virt : *mVirtNodeRxSignals) {
            SgbAssert(virt != nullptr, "pVirtNodeRxSig", kDatabaseSource, __LINE__);
            apply(*virt);
        }
}

// Wraps AssignRow with what each type needs around its row write. Results below 120 count as
// success. Where several rows are written, a failure undoes the earlier ones in reverse order and
// returns the failure that stopped the work.
template <typename Ad> VValidationResult VSgbDatabase::AssignDataAd(Ad& lhs, const Ad& rhs, bool setPrimaryKeys)
{
    if constexpr (std::is_same_v<Ad, VAttrDefAd>) {
        // Read before the write, since lhs holds the new type afterwards.
        const int before = lhs.GetAttrObjectType();
        VValidationResult result = AssignRow(lhs, rhs, setPrimaryKeys);
        lhs.RefreshEnumValueList();
        const int after = lhs.GetAttrObjectType();
        // Attributes move only if the row was written and the type differs. For a change from 9 to
        // 7, the definition first leaves the objects of type 9 and is then added, without a value,
        // to those of type 7.
        if (result.Code() < 120 && before != after) {
            MoveAttributes(lhs, before, false);
            MoveAttributes(lhs, after, true);
        }
        return result;
    } else if constexpr (std::is_same_v<Ad, VMessageAd>) {
        // The virtual message signals are taken away before the message changes and made again
        // from its resulting state. This also happens when the write fails, so the message gets
        // them back from its unchanged row.
        RemoveVirtMessageSignalsOfMessage(lhs);
        VValidationResult result = AssignRow(lhs, rhs, setPrimaryKeys);
        AddVirtMessageSignalsOfMessage(lhs);
        return result;
    } else if constexpr (std::is_same_v<Ad, VNodeAd>) {
        // A full copy of the old node, needed to write its row back if a control unit refuses the
        // new name.
        const VNodeAd before(lhs);
        VValidationResult result = AssignRow(lhs, rhs, setPrimaryKeys);
        if (result.Code() >= 120) {
            TraceValidationResult(result, "result", kDatabaseSource, __LINE__);
            return result;
        }
        // When the provider cannot save, the control units keep their names and the node's result
        // stands alone.
        if (!ProviderCanSave())
            return result;
        // The control units carry the node's name; one that cannot be written puts everything back.
        std::vector<std::pair<VControlUnitAd*, VControlUnit>> renamed;
        for (VControlUnitNodeAd* relation : CollectRelationsReferring(lhs)) {
            VControlUnitAd& unit = relation->GetControlUnitAd();
            // The old row is copied before SetName alters the live unit; it serves both the reset
            // in memory and the undo in the table.
            const VControlUnit old = unit.GetRow();
            unit.SetName(rhs.GetName());
            // The unit is both target and source, as its new name is already set in memory.
            VValidationResult written = AssignRow(unit, unit, setPrimaryKeys);
            if (written.Code() < 120) {
                renamed.emplace_back(&unit, old);
                continue;
            }
            // The failed write did not reset the name set above, so the unit gets its old row back
            // by hand. The failure is then built anew with the same code, so that it is worded
            // from the restored unit.
            unit.SetRow(old);
            written = WriteFailureOf(written.Code(), unit);
            // Say three units are renamed and the third is refused: the third was just reset in
            // memory, then the second and the first are written back, and the node's row comes
            // last. Passing true writes whole records, keys included.
            for (auto it = renamed.rbegin(); it != renamed.rend(); ++it) {
                VControlUnitAd restore(*it->first);
                restore.SetRow(it->second);
                AssignRow(*it->first, restore, true);
            }
            AssignRow(lhs, before, true);
            TraceValidationResult(written, "result", kDatabaseSource, __LINE__);
            return written;
        }
        return result;
    } else if constexpr (std::is_same_v<Ad, VSignalAd>) {
        // Compared before the write, because lhs takes over rhs's byte order in it.
        const bool orderChanges = lhs.GetByteOrder() != rhs.GetByteOrder();
        RememberAssignedSignal(&lhs, &rhs);
        // With the byte order unchanged the stored start bits stay valid as they are, so the
        // signal's own row is all there is to write.
        if (!orderChanges)
            return AssignRow(lhs, rhs, setPrimaryKeys);
        // Keeps the old byte order and bit size for the start bit conversion, and the old row for
        // the undo.
        const VSignalAd before(lhs);
        VValidationResult result = AssignRow(lhs, rhs, setPrimaryKeys);
        if (result.Code() >= 120)
            return result;
        // The mappings' stored start bits follow the byte order, after the signal's own row: the
        // signal keeps its bits where the other order can hold them.
        LinkMultiplexExtensions();
        std::vector<VMessageSignalAd*> mappings;
        // Gathers the mappings that refer to this signal; each stores a start bit of its own and
        // gets its own row write.
        CollectReferencing(lhs, mappings);
        std::vector<std::pair<VMessageSignalAd*, VMessageSignal>> moved;
        for (VMessageSignalAd* ms : mappings) {
            // The new start bit goes into a copy, so the live mapping changes only once its row
            // has been written.
            VMessageSignalAd copy(*ms);
            // The conversion needs the state before and after: stored offset, order and size come
            // from the old signal, the last size from lhs, which already has its new row.
            copy.SetStoredStartBitUnchecked(StartBitForOtherByteOrder(
                ms->GetRow().offset.value, before.GetByteOrder(), before.GetBitsize(), lhs.GetBitsize()));
            const VMessageSignal old = ms->GetRow();
            VValidationResult written = AssignDataAd(*ms, copy, true);
            if (written.Code() < 120) {
                moved.emplace_back(ms, old);
                continue;
            }
            // If the third mapping is refused, the second and the first get their old rows back,
            // and then the signal itself.
            for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
                VMessageSignalAd restore(*it->first);
                restore.GetRow() = it->second;
                AssignRow(*it->first, restore, true);
            }
            AssignRow(lhs, before, true);
            return written;
        }
        return result;
    } else if constexpr (std::is_same_v<Ad, VValueTableAd>) {
        RememberAssignedValueTable(&lhs, &rhs);
        return AssignRow(lhs, rhs, setPrimaryKeys);
    } else {
        return AssignRow(lhs, rhs, setPrimaryKeys);
    }
}

// Deletes the row only; the object stays in its list and keeps its links. A missing rowset, a
// failed seek and a refused delete all end in the same 275 result.
template <typename Ad> VValidationResult VSgbDatabase::RemoveDataAdImp(Ad& dataAd)
{
    ++mRowWrites;
    dataAd.MarkModified(*this);
    auto* rowset = dataAd.GetRowset();
    HRESULT hr = rowset ? rowset->SeekRecord(dataAd.GetRow()) : platform::com::E_UNEXPECTED;
    if (SUCCEEDED(hr)) {
        platform::oledb::consumer::ClearErrorInfo();
        // Past the last row nothing is current: the provider refuses the delete.
        hr = rowset->DeleteCurrent();
        CheckOleDbResult(hr, rowset->GetChangeInterface(), platform::oledb::IRowsetChange::iid, 0);
    }
    if (SUCCEEDED(hr))
        return VValidationResult();
    VValidationResult valRes = WriteFailureOf(275, dataAd);
    TraceValidationResult(valRes, "valRes", kDatabaseSource, __LINE__);
    return valRes;
}

// The order matters: row first, links second, list last. A refused delete returns before anything
// in memory is unlinked, and afterDelete still finds the object in its list.
template <typename Ad>
VValidationResult VSgbDatabase::EraseWith(Ad& dataAd, const std::function<void()>& afterDelete)
{
    VValidationResult result = RemoveDataAdImp(dataAd);
    if (result.Code() >= 120) {
        TraceValidationResult(result, "RemoveDataAdImp( dataAd )", kDatabaseSource, __LINE__);
        return result;
    }
    // An empty function is allowed and skipped, which is how EraseDataAdImp uses it.
    if (afterDelete)
        afterDelete();
    // Comes last because the list gives up its reference here, which may end the object's life if
    // the caller holds none.
    DataAdList(dataAd).RemoveDataAd(dataAd);
    return VValidationResult();
}

// Removes the row and the list entry without unlinking the object from others; DeleteDataAd is the
// variant that unlinks.
template <typename Ad> VValidationResult VSgbDatabase::EraseDataAdImp(Ad& dataAd)
{
    return EraseWith(dataAd, {});
}

// Runs after the row is gone and before the list lets go of the object, so references to its
// neighbours can still be followed. Types without a branch here need no unlinking.
template <typename Ad> void VSgbDatabase::UnlinkDeleted(Ad& dataAd)
{
    if constexpr (std::is_same_v<Ad, VAttrDefAd>) {
        ClearChangeFlags();
        // The definition's attribute has to leave the objects of its type, or they would keep
        // pointing to a deleted definition.
        MoveAttributes(dataAd, dataAd.GetAttrObjectType(), false);
    } else if constexpr (std::is_same_v<Ad, VAttrValAd>) {
        VAttrDefAd& definition = dataAd.GetAttrDefAd();
        definition.RemoveValue(dataAd);
        // The object shows the default again (a created value was set into its attribute).
        const VAttrVal& row = dataAd.GetRow();
        VDataAdRoot* owner
            = FindObject(definition.GetAttrObjectType(), row.objectId, row.optObjectId1, row.optObjectId2);
        // Objects whose attributes are not loaded have nothing to reset. The value is cleared only
        // if the attribute still points to this very object, so a different value set there
        // survives.
        if (owner && owner->AttributesLoaded())
            if (VSgbAttribute* attribute = owner->FindAttribute(definition))
                if (attribute->GetAttrValAd() == &dataAd)
                    attribute->SetAttrValAd(nullptr);
    } else if constexpr (std::is_same_v<Ad, VMessageSignalAd>) {
        // A mapping is listed at both ends, so it has to leave the message and the signal alike.
        dataAd.GetMessageAd().RemoveMessageSignal(&dataAd);
        dataAd.GetSignalAd().RemoveMessageSignal(&dataAd);
        UnlinkMultiplexExtensions();
        if (dataAd.GetSignalAd().IsPacketSignal())
            RemoveVirtMessageSignals(dataAd);
    } else if constexpr (std::is_same_v<Ad, VMultiplexExtAd>) {
        UnlinkMultiplexExtensions();
    } else if constexpr (std::is_same_v<Ad, VNodeRxSignalAd>) {
        // Only base receptions are taken out of the node's and the mapping's lists;
        // per-transmitter rows are kept in mNodeRxSignalSubObjList instead.
        if (dataAd.IsBaseObj()) {
            dataAd.GetNodeAd().RemoveRxSignal(&dataAd);
            dataAd.GetMessageSignalAd().RemoveRxSignal(&dataAd);
        }
    }
}

template <typename Ad> VValidationResult VSgbDatabase::DeleteDataAd(Ad& dataAd)
{
    // Held here: the list's release may be the last one.
    dataAd.AddRef();
    VValidationResult result = EraseWith(dataAd, [this, &dataAd] { UnlinkDeleted(dataAd); });
    // dataAd must not be used after this line, as this may have been the last reference.
    dataAd.Release();
    return result;
}

// Deletes the row of one transmitter. relation only supplies the node, message and signal keys, so
// it can be the base object or one of its per-transmitter rows; txNode completes the match.
VValidationResult VSgbDatabase::DeletePerTransmitterRxSignal(VNodeRxSignalAd& relation, VNodeAd& txNode)
{
    VNodeRxSignalAd* sub = nullptr;
    for (VNodeRxSignalAd* candidate : *mNodeRxSignalSubObjList)
        if (candidate->GetNodeKey() == relation.GetNodeKey() && candidate->GetMessageKey() == relation.GetMessageKey()
            && candidate->GetSignalKey() == relation.GetSignalKey() && candidate->GetTxNodeDbID() == *txNode.GetDbID()) {
            sub = candidate;
            break;
        }
    // With no such row nothing is written, and the caller gets the unspecified runtime error.
    if (!sub)
        return VValidationResult(VValidationResult::RuntimeError_Unspecified);
    // Keeps the row's object alive past its removal from the list, because its keys are still
    // needed to find the base.
    sub->AddRef();
    VValidationResult result = RemoveDataAdImp(*sub);
    if (result.Code() < 120) {
        // Has to come before the remaining rows are collected, or the deleted one would still
        // count.
        mNodeRxSignalSubObjList->RemoveDataAd(*sub);
        // The base object keeps its marker while other transmitters remain.
        VNodeRxSignalAd* base = FindBaseNodeRxSignal(*sub);
        std::vector<VNodeRxSignalAd*> others;
        // With two transmitters, deleting the first leaves one sub-object and the base as it is.
        // Deleting the second leaves none, so the base's marker changes from "with" to "without"
        // transmitter nodes.
        if (base && CollectSubObjects(*base, others).empty()
            && base->GetTxNodeDbID().id == VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithTxNodes) {
            VNodeRxSignalAd marked(*base);
            marked.GetRow().txNode = { VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes, DBSTATUS_S_OK };
            // The marker is a column of the base's own row, so it goes through AssignRow, whose
            // result replaces that of the delete.
            result = AssignRow(*base, marked, true);
        }
    }
    sub->Release();
    return result;
}

// The polymorphic entry points the commands call.

VValidationResult VSgbDatabase::AssignDataAdImp(VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys)
{
    // A virtual message signal has no row of its own: there is nothing to write, and its attribute
    // values are assigned by commands of their own.
    if (dynamic_cast<VVirtMessageSignalAd*>(&lhs))
        return VValidationResult();
    // This error stands unless the dispatch recognises lhs as a writable type and a branch below
    // replaces it.
    VValidationResult result(VValidationResult::RuntimeError_Unspecified);
    const bool handled = writes::DispatchWritable(lhs, [&](auto& typed) {
        using Ad = std::decay_t<decltype(typed)>;
        const auto* source = dynamic_cast<const Ad*>(&rhs);
        // Both arguments must be of the same adapter type, since the source is dereferenced right
        // after.
        SgbAssert(source != nullptr, "typeid(lhs) == typeid(rhs)", kDatabaseSource, __LINE__);
        // These two types have row writes only and no object assignment, so the request is
        // answered with an error.
        if constexpr (std::is_same_v<Ad, VControlUnitGroupControlUnitAd> || std::is_same_v<Ad, VVehicleControlUnitGroupAd>)
            result = VValidationResult(VValidationResult::RuntimeError_Unspecified);
        else
            result = AssignDataAd(typed, *source, setPrimaryKeys);
    });
    if (!handled)
        TraceValidationResult(result, "AssignDataAdImp", kDatabaseSource, __LINE__);
    return result;
}

VValidationResultSet VSgbDatabase::AssignAttrDefImp(VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys)
{
    // The single result is wrapped for callers that expect a set.
    return VValidationResultSet(AssignDataAdImp(lhs, rhs, setPrimaryKeys));
}

VValidationResult VSgbDatabase::DeleteDataAdImp(VDataAdRoot& object)
{
    VValidationResult result(VValidationResult::RuntimeError_Unspecified);
    const bool handled = writes::DispatchWritable(object, [&](auto& typed) {
        using Ad = std::decay_t<decltype(typed)>;
        if constexpr (std::is_same_v<Ad, VControlUnitGroupControlUnitAd> || std::is_same_v<Ad, VVehicleControlUnitGroupAd>
            || std::is_same_v<Ad, VDbInfoAd>) {
            result = VValidationResult(VValidationResult::RuntimeError_Unspecified);
        } else if constexpr (std::is_same_v<Ad, VNodeRxSignalAd>) {
            // A per-transmitter row lives in a list of its own: it goes the way of its transmitter.
            VNodeAd* txNode = typed.IsBaseObj() ? nullptr : FindNodeByKey(typed.GetTxNodeDbID());
            // txNode is null for a base object and also when the transmitter's key finds no node;
            // both take the general delete.
            result = txNode ? DeletePerTransmitterRxSignal(typed, *txNode) : DeleteDataAd(typed);
        } else {
            result = DeleteDataAd(typed);
        }
    });
    if (!handled)
        TraceValidationResult(result, "DeleteDataAdImp", kDatabaseSource, __LINE__);
    return result;
}

VValidationResult VSgbDatabase::DeleteDataAdImp(VNodeRxSignalAd& relation, VNodeAd* txNode)
{
    // Without a transmitter the relation itself is deleted. With one, it merely identifies which
    // per-transmitter row to look for.
    if (!txNode)
        return DeleteDataAdImp(static_cast<VDataAdRoot&>(relation));
    return DeletePerTransmitterRxSignal(relation, *txNode);
}

// Finds the database's own object with the same key columns as copy, by a linear walk of that
// type's list. The result is null if no key matches or the type is not a writable one. The cast
// only satisfies the dispatcher; copy is not changed here.
VDataAdRoot* VSgbDatabase::FindLiveObject(const VDataAdRoot& copy) const
{
    VDataAdRoot* found = nullptr;
    writes::DispatchWritable(const_cast<VDataAdRoot&>(copy), [&](auto& typed) {
        using Ad = std::decay_t<decltype(typed)>;
        for (Ad* candidate : DataAdList(typed)) {
            bool same;
            // This type is not compared by key, so the first object in its list is the match.
            if constexpr (std::is_same_v<Ad, VDbInfoAd>)
                same = true;
            else
                same = rowsets::KeyColumns(candidate->GetRow()) == rowsets::KeyColumns(typed.GetRow());
            // The return leaves the lambda, not the function; it stops the walk at the first
            // match.
            if (same) {
                found = candidate;
                return;
            }
        }
    });
    return found;
}

// Returns a record with only the key columns filled and the rest as default construction leaves
// them. For VDbInfo, which is not handled by key, it is the default record.
template <typename Ad, typename Row> Row VSgbDatabase::KeyColumnsOf(const Row& row)
{
    Row keys;
    if constexpr (!std::is_same_v<Row, VDbInfo>) {
        // The comparison's columns are const references: keys is this function's own record.
        const auto assign = [](const auto& to, const auto& from) {
            const_cast<std::remove_cvref_t<decltype(to)>&>(to) = from;
        };
        std::apply(
            [&row, &assign](const auto&... to) {
                std::apply([&](const auto&... from) { (assign(to, from), ...); }, rowsets::KeyColumns(row));
            },
            rowsets::KeyColumns(keys));
    }
    return keys;
}

template <typename Ad, typename Row> bool VSgbDatabase::SameKeyColumns(const Row& a, const Row& b)
{
    // The create commands find an entity by its DB_ID alone: that must be all its key columns are.
    if constexpr (requires { a.dbId; })
        static_assert(std::is_same_v<decltype(rowsets::KeyColumns(a)), std::tuple<const VSgbKey&>>);
    // Any two VDbInfo records count as the same row, in line with FindLiveObject.
    if constexpr (std::is_same_v<Row, VDbInfo>)
        return true;
    else
        return rowsets::KeyColumns(a) == rowsets::KeyColumns(b);
}

// The first two arguments are ignored; the answer is whatever ownList returns, null included.
VDataAdRoot* VSgbDatabase::FindLiveRow(int, const std::function<bool(const VDataAdRoot&)>&,
    const std::function<VDataAdRoot*()>& ownList) const
{
    return ownList();
}

// One instance of each write per table adapter.
#define EDITOR_ROW_OF(Ad) std::remove_cvref_t<decltype(std::declval<const Ad&>().GetRow())>
// The templates are defined in this source file, so other translation units can link only to the
// instances made here. A new adapter type therefore needs a line in the list below.
#define EDITOR_ROW_WRITES(Ad)                                                                                \
    template EDITOR_ROW_OF(Ad) VSgbDatabase::KeyColumnsOf<Ad>(const EDITOR_ROW_OF(Ad)&);                      \
    template bool VSgbDatabase::SameKeyColumns<Ad>(const EDITOR_ROW_OF(Ad)&, const EDITOR_ROW_OF(Ad)&);         \
    template VValidationResultSet VSgbDatabase::InsertDataAdImp<Ad>(Ad&);                                    \
    template VValidationResult VSgbDatabase::AssignRow<Ad>(Ad&, const Ad&, bool);                            \
    template VValidationResult VSgbDatabase::RemoveDataAdImp<Ad>(Ad&);                                       \
    template VValidationResult VSgbDatabase::EraseDataAdImp<Ad>(Ad&);
// Adds assignment, create values and linked delete to the row writes, for types that are handled
// as whole objects.
#define EDITOR_OBJECT_WRITES(Ad)                                                                             \
    EDITOR_ROW_WRITES(Ad)                                                                                    \
    template VValidationResult VSgbDatabase::AssignDataAd<Ad>(Ad&, const Ad&, bool);                         \
    template void VSgbDatabase::TakeCreateValues<Ad>(Ad&, const Ad&);                                        \
    template VValidationResult VSgbDatabase::DeleteDataAd<Ad>(Ad&);
EDITOR_OBJECT_WRITES(VAttrDefAd)
EDITOR_OBJECT_WRITES(VAttrValAd)
EDITOR_OBJECT_WRITES(VControlUnitAd)
EDITOR_OBJECT_WRITES(VControlUnitEnvVarAd)
EDITOR_OBJECT_WRITES(VControlUnitGroupAd)
EDITOR_OBJECT_WRITES(VControlUnitNodeAd)
EDITOR_OBJECT_WRITES(VEnvVarAd)
EDITOR_OBJECT_WRITES(VGatewaySignalAd)
EDITOR_OBJECT_WRITES(VMessageAd)
EDITOR_OBJECT_WRITES(VMessageSignalAd)
EDITOR_OBJECT_WRITES(VMessageSignalGroupAd)
EDITOR_OBJECT_WRITES(VMultiplexExtAd)
EDITOR_OBJECT_WRITES(VNetworkAd)
EDITOR_OBJECT_WRITES(VNetworkNodeAd)
EDITOR_OBJECT_WRITES(VNetworkNodeGroupAd)
EDITOR_OBJECT_WRITES(VNodeAd)
EDITOR_OBJECT_WRITES(VNodeGroupAd)
EDITOR_OBJECT_WRITES(VNodeGroupNodeAd)
EDITOR_OBJECT_WRITES(VNodeRxSigAd)
EDITOR_OBJECT_WRITES(VNodeRxSignalAd)
EDITOR_OBJECT_WRITES(VNodeTxMsgAd)
EDITOR_OBJECT_WRITES(VNodeTxSigAd)
EDITOR_OBJECT_WRITES(VObjectValueTableAd)
EDITOR_OBJECT_WRITES(VSignalAd)
EDITOR_OBJECT_WRITES(VSignalGroupAd)
EDITOR_OBJECT_WRITES(VSignalGroupSignalAd)
EDITOR_OBJECT_WRITES(VSignalGroupSignalGroupAd)
EDITOR_OBJECT_WRITES(VSignalSubsignalAd)
EDITOR_OBJECT_WRITES(VVTEntryAd)
EDITOR_OBJECT_WRITES(VValueDescriptionAd)
EDITOR_OBJECT_WRITES(VValueTableAd)
EDITOR_OBJECT_WRITES(VVehicleAd)
EDITOR_OBJECT_WRITES(VVehicleControlUnitAd)
EDITOR_OBJECT_WRITES(VVehicleNetworkAd)
EDITOR_ROW_WRITES(VControlUnitGroupControlUnitAd)
EDITOR_ROW_WRITES(VVehicleControlUnitGroupAd)
template VValidationResult VSgbDatabase::AssignRow<VDbInfoAd>(VDbInfoAd&, const VDbInfoAd&, bool);
// VDbInfoAd gets the two assignments only; no insert or delete is instantiated for it, and
// DeleteDataAdImp answers it with an error.
template VValidationResult VSgbDatabase::AssignDataAd<VDbInfoAd>(VDbInfoAd&, const VDbInfoAd&, bool);
#undef EDITOR_OBJECT_WRITES
#undef EDITOR_ROW_WRITES
#undef EDITOR_ROW_OF

} // namespace editor
