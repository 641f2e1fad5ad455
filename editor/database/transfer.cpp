// Transferring objects from another open database into this one: per kind, the source objects the
// filters accept become new adapters of this database over its own table with the source's row (keys
// included), inserted, listed and given the source's attribute values; relations find their ends here
// by the keys of the source's ends. The whole transfer runs the kinds in an order in which every
// relation's ends come first.
#include "editor/data/database.h"
#include "editor/database/attribute_value_index.h"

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
#include "editor/database/gateways.h"
#include "editor/database/internal/list_created.h"
#include "editor/database/internal/source_name.h"
#include "editor/database/internal/version_rowset.h"
#include "editor/database/session.h"
#include "editor/filters/filter.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"

#include "platform/ui/ui.h"
#include "editor/shell/wait_cursor.h"

#include <array>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace editor {

namespace {

/// The source adapters of the list that the test accepts, in list order.
template <typename Ad, typename Test> std::vector<const Ad*> SelectForTransfer(const VSgbDataAdList<Ad>& list, Test&& test)
{
    // The vector borrows the source's adapters and takes no reference, so it is valid only while
    // the source keeps them listed. Fixing the choice up front means that a test which looks into
    // this database, as the one in TransferNodeTxMsgs does, is answered for every candidate before
    // the first new object is made.
    std::vector<const Ad*> selection;
    for (const Ad* candidate : list)
        if (test(*candidate))
            selection.push_back(candidate);
    return selection;
}

/// An end of a transferred relation that this database lacks: a broken invariant.
template <typename T> T& TransferEnd(T* end, int line)
{
    // The caller hands in its own __LINE__, so the report points at the lookup that failed and not
    // at this helper. The reference returned lets the callers build a relation from both ends
    // without testing each pointer themselves.
    SgbAssert(end != nullptr, "pEnd", kDatabaseSource, line);
    return *end;
}

/// An end that this database lacks, with the foreign-key message naming the tables first.
template <typename T> T& TransferEndWithMessage(T* end, const std::string& table, const std::string& referenced, DB_ID id, int line)
{
    // An end that was found costs nothing here: text is built only for a missing one. The
    // arguments fill the message in the order relation table, referenced table, key, source file,
    // line, so their order has to agree with the resource text.
    if (!end) {
        VResString text(33253);
        text.Arg(table).Arg(referenced).Arg(std::to_string(id)).Arg(kDatabaseSource).Arg(std::to_string(line));
        platform::ui::messageBox(text.str(), {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
        AssertFailed("0", kDatabaseSource, line);
    }
    return *end;
}

/// Destroys an adapter that was never listed.
void DiscardUnlisted(VDataAdRoot& adapter)
{
    // An adapter fresh from new is held by no list, so a reference is taken first and giving it
    // back ends the object. After this call the caller must not touch the adapter again.
    adapter.AddRef();
    adapter.Release();
}

} // namespace

// The common path of nearly every kind: make builds the adapter from the source's, the row is
// inserted, the adapter is listed, after does the kind's extra work, and the attribute values come
// last. The order matters, because a row that is refused must reach neither a list nor the two
// later steps. The steps are templates, so each kind supplies its own adapter and rowset types.
template <typename Ad, typename Rowset, typename Make, typename After>
VValidationResultSet VSgbDatabase::TransferSelected(VSgbDatabase& source, const std::vector<const Ad*>& selection,
    Rowset& rowset, int missingCode, int attrObjectType, Make&& make, After&& after)
{
    VValidationResultSet valResSet;
    // Asked before the table is looked at, so a table that this database lacks is reported only
    // when the source really has something to put into it.
    if (selection.empty())
        return valResSet;
    // The caller chooses how much a missing table matters. With an error or warning code the kind
    // is reported; with Info_Ok, as for the node groups, the kind is passed over and the result
    // still counts as good.
    if (!rowset.GetRowset())
        return VValidationResultSet(VValidationResult(missingCode));
    for (const Ad* from : selection) {
        Ad* made = make(*from, &rowset);
        VValidationResultSet inserted = InsertDataAdImp(*made);
        // Any result other than Info_Ok ends the kind, a mere warning included. With five objects
        // selected and the third refused, the first two stay inserted and listed, the third is
        // destroyed, and the fourth and fifth are not tried.
        if (inserted.Type() != VValidationResult::Info_Ok) {
            // Nothing else holds the refused adapter at this point, so it has to be destroyed
            // before the return.
            DiscardUnlisted(*made);
            valResSet.Append(inserted);
            TraceValidationResult(valResSet.ValidationResult(), "valResSet", kDatabaseSource, __LINE__);
            return valResSet;
        }
        // Listing waits until the row is in the table, so the lists of this database hold no
        // transferred object whose insertion was refused.
        ListCreated(*made);
        after(*from, *made);
        // Zero is a real object type, the one the vehicles pass, so the test is for negative
        // numbers: kinds without attribute values pass -1. The values are looked up in the source
        // under the keys of the source's object and given to the new one.
        if (attrObjectType >= 0)
            valResSet.Append(CopyAttrValues(
                source, attrObjectType, *from->GetDbID(), *from->GetOptID1(), *from->GetOptID2(), *made));
    }
    TraceValidationResult(valResSet.ValidationResult(), "valResSet", kDatabaseSource, __LINE__);
    return valResSet;
}

namespace {

/// No extra step after an object joined its list.
struct NothingAfterTransfer
{
    // Accepts any adapter type, so TransferSelected can call its last step for every kind without
    // asking whether there is one.
    template <typename Ad> void operator()(const Ad&, Ad&) const { }
};

} // namespace

// Objects of their own.

VValidationResultSet VSgbDatabase::TransferAttrDefs(VSgbDatabase& source, const VSgbFilter& filter)
{
    // Passes -1, since a definition is not itself given attribute values here. TransferFrom runs
    // this kind first, before any kind that copies values.
    return TransferSelected(source,
        SelectForTransfer(source.GetAttrDefList(), [&filter](const VAttrDefAd& d) { return filter(d); }),
        mSigbaseSession->GetRowsetAttrDef(), VValidationResult::UserError_TableAttrDefNotExists, -1,
        [this](const VAttrDefAd& from, VSgbRowsetAttrDef* rowset) {
            // The row is copied because one field changes: the column index starts at 0 with a
            // valid status instead of the source's number. The source's definition keeps its own
            // index.
            VAttrDef row = from.GetRow();
            row.columnIndex = { 0, DBSTATUS_S_OK };
            return new VAttrDefAd(row, rowset, *this);
        },
        NothingAfterTransfer());
}

// Writes the whole method for a kind that asks one filter, has no ends to find and needs no extra
// step. List is called on the source and Rowset on this database's session, and the generic lambda
// takes the rowset type from there. For TransferNodes this gives: filter source.GetNodeList(),
// insert through GetRowsetNode(), copy attribute values under type 6.
#define EDITOR_TRANSFER_ENTITY(Name, Ad, List, Rowset, code, type)                                            \
    VValidationResultSet VSgbDatabase::Name(VSgbDatabase& source, const VSgbFilter& filter)                  \
    {                                                                                                        \
        return TransferSelected(source,                                                                      \
            SelectForTransfer(source.List(), [&filter](const Ad& o) { return filter(o); }),                 \
            mSigbaseSession->Rowset(), code, type,                                                           \
            [this](const Ad& from, auto* rowset) { return new Ad(from.GetRow(), rowset, *this); },           \
            NothingAfterTransfer());                                                                         \
    }
// The last argument is the object type under which the attribute values are found. The same
// numbers are used elsewhere in the transfer: TransferObjectValueTables recognises links of
// environment variables by the 20 given here, and links of signals by the 10 that TransferSignals
// passes.
EDITOR_TRANSFER_ENTITY(TransferEnvVars, VEnvVarAd, GetEnvVarList, GetRowsetEnvVar,
    VValidationResult::UserError_TableEnvVarNotExists, 20)
EDITOR_TRANSFER_ENTITY(TransferValueTables, VValueTableAd, GetValueTableList, GetRowsetValueTable,
    VValidationResult::UserError_TableValueTableNotExists, 22)
EDITOR_TRANSFER_ENTITY(TransferNodes, VNodeAd, GetNodeList, GetRowsetNode,
    VValidationResult::UserError_TableNodeNotExists, 6)
#undef EDITOR_TRANSFER_ENTITY

VValidationResultSet VSgbDatabase::TransferSignals(
    VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter)
{
    // Emptied before the first signal is made, so that counterparts from an earlier transfer,
    // perhaps from another source, do not stay beside those of this one.
    mSignalCounterparts = {};
    // Both filters must accept a signal. The extra step runs once per inserted signal and hands
    // RememberAssignedSignal the new signal first and the source's second, the reverse of the
    // order in which the step receives them.
    return TransferSelected(source,
        SelectForTransfer(source.GetSignalList(),
            [&](const VSignalAd& s) { return filter(s) && secondFilter(s); }),
        mSigbaseSession->GetRowsetSignal(), VValidationResult::UserError_TableSignalNotExists, 10,
        [this](const VSignalAd& from, VSgbRowsetSignal* rowset) { return new VSignalAd(from.GetRow(), rowset, *this); },
        [this](const VSignalAd& from, VSignalAd& made) { RememberAssignedSignal(&made, &from); });
}

VValidationResultSet VSgbDatabase::TransferMessages(VSgbDatabase& source, const VSgbFilter& filter)
{
    // Asking the same filter twice accepts exactly what asking it once would, so this overload
    // selects by the one filter alone.
    return TransferMessages(source, filter, filter);
}

VValidationResultSet VSgbDatabase::TransferMessages(
    VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter)
{
    // The filters are asked with true as second argument, just as TransferFrom asks the first one
    // for CheckMessages. The two calls have to stay alike, or messages would come over that were
    // not checked beforehand.
    const auto selection = SelectForTransfer(source.GetMessageList(),
        [&](const VMessageAd& m) { return filter(m, true) && secondFilter(m, true); });
    // Asserted only when there is a message to store. TransferSelected tests the table again and
    // then returns the error code, so the assertion adds a report and does not replace the result.
    if (!selection.empty())
        SgbAssert(mSigbaseSession->GetRowsetMessage().GetRowset() != nullptr, "messageSet", kDatabaseSource, __LINE__);
    return TransferSelected(source, selection, mSigbaseSession->GetRowsetMessage(),
        VValidationResult::UserError_TableMessageNotExists, 8,
        [this, &source](const VMessageAd& from, VSgbRowsetMessage* rowset) {
            // The new message starts with the source's row, sender key included. That key may name
            // a node the filter left out, which is why the nodes have to be transferred before the
            // messages: the lookup below would otherwise find none of them.
            auto* made = new VMessageAd(from.GetRow(), rowset, *this);
            // A transmitter left behind gives way to the first transmitting node that came along.
            if (!FindNodeByKey(from.GetRow().sender)) {
                // Cleared before the search, so a message for which no transmitting node is found
                // ends up without one instead of naming a node that is not here. All this happens
                // before TransferSelected inserts the row.
                made->SetTransmitter(nullptr);
                for (const VNodeTxMsgAd* relation : source.GetNodeTxMsgList())
                    if (relation->GetRow().second.id == from.GetDbID()->id)
                        if (VNodeAd* node = FindNodeByKey(relation->GetRow().first)) {
                            // The source's list order decides. If the sender is node 7, the
                            // message's relations name nodes 7, 9 and 12, and only 9 and 12 came
                            // along, then 7 is not found, 9 is set and the loop ends before 12.
                            made->SetTransmitter(node);
                            break;
                        }
            }
            return made;
        },
        NothingAfterTransfer());
}

namespace {

/// Binds a transferred object that keeps version information to the table and copies the source's.
template <typename Ad> void CopyVersionInfoOf(const Ad& from, Ad& made, VSgbDatabase& target, VSgbVersionInfoRowset* rowset, int objectType)
{
    // Does nothing when this database has no version table or when the caller has no rowset for
    // it, so the callers may pass mVersionInfoRowset.get() without testing it for null.
    if (!target.HasVersionInfoTable() || !rowset)
        return;
    // The object is tied to this database's table before the copying starts. CopyFrom is given the
    // key of the new object, not of the source's, together with the object type that the caller
    // also uses for the attribute values.
    made.SetRowset(rowset);
    made.CopyFrom(from, objectType, made.GetDbID()->id, made.GetDbID()->status);
}

} // namespace

VValidationResultSet VSgbDatabase::TransferNetworks(VSgbDatabase& source, const VSgbFilter& filter)
{
    // The version information is copied in the extra step, so it follows only for a network whose
    // row was accepted, and before that network's attribute values.
    return TransferSelected(source,
        SelectForTransfer(source.GetNetworkList(), [&filter](const VNetworkAd& n) { return filter(n); }),
        mSigbaseSession->GetRowsetNetwork(), VValidationResult::UserError_TableNetworkNotExists, 2,
        [this](const VNetworkAd& from, VSgbRowsetNetwork* rowset) { return new VNetworkAd(from.GetRow(), rowset, *this); },
        [this](const VNetworkAd& from, VNetworkAd& made) {
            CopyVersionInfoOf(from, made, *this, mVersionInfoRowset.get(), 2);
        });
}

VValidationResultSet VSgbDatabase::TransferVehicles(VSgbDatabase& source, const VSgbFilter& filter)
{
    // Works like the networks, with object type 0 for both the version information and the
    // attribute values. Zero passes the test for a type in TransferSelected, so the vehicles'
    // values do come along.
    return TransferSelected(source,
        SelectForTransfer(source.GetVehicleList(), [&filter](const VVehicleAd& v) { return filter(v); }),
        mSigbaseSession->GetRowsetVehicle(), VValidationResult::UserError_TableVehicleNotExists, 0,
        [this](const VVehicleAd& from, VSgbRowsetVehicle* rowset) { return new VVehicleAd(from.GetRow(), rowset, *this); },
        [this](const VVehicleAd& from, VVehicleAd& made) {
            CopyVersionInfoOf(from, made, *this, mVersionInfoRowset.get(), 0);
        });
}

VValidationResultSet VSgbDatabase::TransferControlUnits(
    VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter)
{
    // Control units answer to both filters, unlike networks and vehicles, and bring their version
    // information under type 4. A unit that either filter refuses is not made here, so relations
    // naming it must be refused by the filters too.
    return TransferSelected(source,
        SelectForTransfer(source.GetControlUnitList(),
            [&](const VControlUnitAd& u) { return filter(u) && secondFilter(u); }),
        mSigbaseSession->GetRowsetControlUnit(), VValidationResult::UserError_TableControlUnitNotExists, 4,
        [this](const VControlUnitAd& from, VSgbRowsetControlUnit* rowset) {
            return new VControlUnitAd(from.GetRow(), rowset, *this);
        },
        [this](const VControlUnitAd& from, VControlUnitAd& made) {
            CopyVersionInfoOf(from, made, *this, mVersionInfoRowset.get(), 4);
        });
}

// Relations between two objects.

VValidationResultSet VSgbDatabase::TransferMessageSignals(
    VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter)
{
    // Only the relation itself is shown to the filters; whether its ends came along is not asked.
    // The filters must therefore agree with one another across kinds: accepting a message signal
    // whose message they refused ends in the assertion of TransferEnd.
    return TransferSelected(source,
        SelectForTransfer(source.GetMessageSignalList(),
            [&](const VMessageSignalAd& m) { return filter(m) && secondFilter(m); }),
        mSigbaseSession->GetRowsetMessageSignal(), VValidationResult::UserError_TableMessageSignalNotExists, 9,
        [this](const VMessageSignalAd& from, VSgbRowsetMessageSignal* rowset) {
            // The row goes over unchanged. Because transferred objects keep the source's keys, the
            // keys in the row find the right ends in this database without any translation.
            const VMessageSignal& row = from.GetRow();
            VMessageAd& message = TransferEnd(FindMessageByKey(row.message), __LINE__);
            VSignalAd& signal = TransferEnd(FindSignalByKey(row.signal), __LINE__);
            return new VMessageSignalAd(row, message, signal, rowset, *this);
        },
        NothingAfterTransfer());
}

VValidationResultSet VSgbDatabase::TransferNodeRxSignals(
    VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter)
{
    // One test for two lists: the base receptions here and the receptions per transmitter further
    // down must be chosen by the same rule.
    auto accepted = [&](const VNodeRxSignalAd& r) { return filter(r) && secondFilter(r); };
    // A file may name a receiver of a signal twice: the reception is one, and comes over once.
    std::vector<const VNodeRxSignalAd*> bases;
    // A reception is identified by node, message and signal. Each key counts with its status, so
    // two keys with equal numbers but different status are different receptions.
    std::set<std::array<std::pair<DB_ID, DBSTATUS>, 3>> taken;
    for (const VNodeRxSignalAd* candidate : SelectForTransfer(source.GetNodeRxSignalList(), accepted)) {
        const auto key = [](const VSgbKey& k) { return std::make_pair(k.id, k.status); };
        // The insertion succeeds only for a key not seen before, so the first mention wins, along
        // with the rest of its row. If node 3 is listed twice for signal 8 in message 5, the
        // second mention finds the key taken and is dropped.
        if (taken.insert({ key(candidate->GetNodeKey()), key(candidate->GetMessageKey()), key(candidate->GetSignalKey()) })
                .second)
            bases.push_back(candidate);
    }
    // Without base receptions there is nothing for the later steps to hang on to, so the
    // receptions per transmitter and the marking of the base objects are skipped as well.
    if (bases.empty())
        return VValidationResultSet();
    VValidationResultSet valResSet = TransferSelected(source, bases, mSigbaseSession->GetRowsetNodeRxSignal(),
        VValidationResult::UserError_TableNodeRxSignalNotExists, 7,
        [this](const VNodeRxSignalAd& from, VSgbRowsetNodeRxSignal* rowset) {
            const VNodeRxSignal& row = from.GetRow();
            VNodeAd& node = TransferEnd(FindNodeByKey(row.node), __LINE__);
            // The second end is the message signal, found by message and signal together, so
            // TransferMessageSignals has to run before this method.
            VMessageSignalAd& ms = TransferEnd(FindItem(row.message, row.signal), __LINE__);
            return new VNodeRxSignalAd(row, node, ms, rowset, *this);
        },
        NothingAfterTransfer());
    // The same limit at which TransferFrom gives up after its check of the messages. Lower results
    // let the method go on to the receptions per transmitter.
    if (valResSet.Type() >= 120)
        return valResSet;

    // Receptions per transmitter: those whose transmitter did not come along are passed over.
    for (const VNodeRxSignalAd* from : SelectForTransfer(source.GetNodeRxSignalSubObjList(), accepted)) {
        const VNodeRxSignal& row = from->GetRow();
        // The receiving node and the message signal are required here, as for the base objects;
        // only the transmitter looked up below may be missing.
        VNodeAd& node = TransferEnd(FindNodeByKey(row.node), __LINE__);
        VMessageSignalAd& ms = TransferEnd(FindItem(row.message, row.signal), __LINE__);
        VNodeAd* txNode = FindNodeByKey(row.txNode);
        if (!txNode)
            continue;
        VNodeRxSignalAd* made = nullptr;
        // The object is created from its three ends and not from the source's row. A result that
        // is not good is added to the set and the loop goes on with the next reception.
        valResSet.Add(CreateDataAdImp(node, ms, *txNode, made));
    }

    // A base object marked for transmitters none of which is here any more is marked without them.
    const std::vector<VNodeRxSignalAd*> bases2(mNodeRxSignals->begin(), mNodeRxSignals->end());
    // Walks a copy of the list, so an assignment inside the loop cannot upset the iteration. It
    // takes in every base object of this database, not just those made above.
    for (VNodeRxSignalAd* base : bases2) {
        // Leaves alone the objects that are already marked as having no transmitters, and those
        // whose transmitter key has no valid status.
        if (base->GetTxNodeDbID().id != VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithTxNodes
            || base->GetTxNodeDbID().status != DBSTATUS_S_OK)
            continue;
        // Looks for one reception per transmitter with the same node, message and signal. Suppose
        // node 3 received signal 8 in message 5 from nodes 7 and 9 and neither came along: the
        // loop above made nothing, the search finds nothing, and the base object is marked anew.
        bool hasSubObject = false;
        for (const VNodeRxSignalAd* sub : *mNodeRxSignalSubObjList)
            if (sub->GetNodeKey() == base->GetNodeKey() && sub->GetMessageKey() == base->GetMessageKey()
                && sub->GetSignalKey() == base->GetSignalKey()) {
                hasSubObject = true;
                break;
            }
        if (hasSubObject)
            continue;
        SgbAssert(base->IsBaseObj(), "pBaseObj->IsBaseObj()", kDatabaseSource, __LINE__);
        // The change is made on a copy, which AssignDataAdImp then carries over to the listed
        // object. Changing the object directly would leave that call no difference between old and
        // new state to work with.
        VNodeRxSignalAd changed(*base);
        changed.SetBaseObjKind(false);
        AssignDataAdImp(*base, changed, true);
        // Confirms that the assignment really reached the listed object and did not stop at the
        // copy.
        SgbAssert(base->GetTxNodeDbID().id == VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes,
            "pBaseObj->GetTxNodeDbID() == cDBIDBaseNodeRxSignalWithoutTxNodes", kDatabaseSource, __LINE__);
    }
    return valResSet;
}

// The parameter lists of the kinds that ask one filter, or both.
#define EDITOR_FILTER_ONE const VSgbFilter& filter
// The name keeps the two parameters together as one macro argument. Written out in a call, the
// comma between them would split the argument in two and shift all that follow.
#define EDITOR_FILTER_BOTH const VSgbFilter& filter, const VSgbFilter& secondFilter

// Writes the method for a relation whose row names its ends as first and second. TEST is pasted
// into a lambda, so it must use the names r, filter and secondFilter. Inside the expansion
// __LINE__ is the line of the macro call, so a missing first end and a missing second end report
// the same line; the call tells the kind, not the end.
#define EDITOR_TRANSFER_PAIR(Name, PARAMS, TEST, Ad, List, Rowset, code, type, FindFirst, FindSecond)          \
    VValidationResultSet VSgbDatabase::Name(VSgbDatabase& source, PARAMS)                                   \
    {                                                                                                        \
        return TransferSelected(source, SelectForTransfer(source.List(), [&](const Ad& r) { return TEST; }), \
            mSigbaseSession->Rowset(), code, type,                                                           \
            [this](const Ad& from, auto* rowset) {                                                           \
                const auto& row = from.GetRow();                                                             \
                auto& first = TransferEnd(FindFirst(row.first), __LINE__);                                   \
                auto& second = TransferEnd(FindSecond(row.second), __LINE__);                                \
                return new Ad(row, first, second, rowset, *this);                                            \
            },                                                                                               \
            NothingAfterTransfer());                                                                         \
    }
// The two lookups must stand in the order of the row's keys. A vehicle's network has the vehicle
// as first and the network as second, so FindVehicleByKey comes before FindNetworkByKey; swapped,
// each key would be sought among the wrong objects.
EDITOR_TRANSFER_PAIR(TransferNetworkNodes, EDITOR_FILTER_ONE, filter(r), VNetworkNodeAd, GetNetworkNodeList,
    GetRowsetNetworkNode, VValidationResult::UserError_TableNetworkNodeNotExists, 3, FindNetworkByKey, FindNodeByKey)
EDITOR_TRANSFER_PAIR(TransferVehicleNetworks, EDITOR_FILTER_ONE, filter(r), VVehicleNetworkAd, GetVehicleNetworkList,
    GetRowsetVehicleNetwork, VValidationResult::UserError_TableVehicleNetworkNotExists, 1, FindVehicleByKey,
    FindNetworkByKey)
EDITOR_TRANSFER_PAIR(TransferControlUnitEnvVars, EDITOR_FILTER_BOTH, filter(r) && secondFilter(r),
    VControlUnitEnvVarAd, GetControlUnitEnvVarList, GetRowsetControlUnitEnvVar,
    VValidationResult::UserError_TableControlUnitEnvVarNotExists, 21, FindControlUnitByKey, FindEnvVarByKey)
EDITOR_TRANSFER_PAIR(TransferControlUnitNodes, EDITOR_FILTER_BOTH, filter(r) && secondFilter(r), VControlUnitNodeAd,
    GetControlUnitNodeList, GetRowsetControlUnitNode, VValidationResult::UserError_TableControlUnitNodeNotExists, 5,
    FindControlUnitByKey, FindNodeByKey)
#undef EDITOR_TRANSFER_PAIR

VValidationResultSet VSgbDatabase::TransferVehicleControlUnits(VSgbDatabase& source, const VSgbFilter& filter)
{
    // Taken by reference because the session owns the rowset, and TransferSelected passes its
    // address on to every new adapter.
    auto& rowset = mSigbaseSession->GetRowsetVehicleControlUnit();
    return TransferSelected(source,
        SelectForTransfer(source.GetVehicleControlUnitList(),
            [&filter](const VVehicleControlUnitAd& r) { return filter(r); }),
        rowset, VValidationResult::UserError_TableVehicleControlUnitNotExists, 13,
        [this](const VVehicleControlUnitAd& from, VSgbRowsetVehicleControlUnit* table) {
            const VVehicleControlUnit& row = from.GetRow();
            // A missing end is told to the user before the assertion is raised. The first table
            // name is that of the relation, the second that of the table the key refers to, and
            // the number is the key sought there: row.first.id for the vehicle, row.second.id for
            // the control unit.
            VVehicleAd& vehicle = TransferEndWithMessage(FindVehicleByKey(row.first), table->GetTableName(),
                mSigbaseSession->GetRowsetVehicle().GetTableName(), row.first.id, __LINE__);
            VControlUnitAd& unit = TransferEndWithMessage(FindControlUnitByKey(row.second), table->GetTableName(),
                mSigbaseSession->GetRowsetControlUnit().GetTableName(), row.second.id, __LINE__);
            return new VVehicleControlUnitAd(row, vehicle, unit, table, *this);
        },
        NothingAfterTransfer());
}

// Groups and the rows of the group-object table.

#define EDITOR_TRANSFER_GROUP(Name, PARAMS, TEST, Ad, List, code)                                          \
    VValidationResultSet VSgbDatabase::Name(VSgbDatabase& source, PARAMS)                                   \
    {                                                                                                        \
        return TransferSelected(source, SelectForTransfer(source.List(), [&](const Ad& g) { return TEST; }), \
            mSigbaseSession->GetRowsetGroup(), code, -1,                                                     \
            [this](const Ad& from, VSgbRowsetGroup* rowset) { return new Ad(from.GetRow(), rowset, *this); }, \
            NothingAfterTransfer());                                                                         \
    }
// The three group kinds go into one and the same table but are read from separate lists, so each
// comes over as its own adapter type. They have no attribute values. Without the table, the
// control unit groups report an error code, whereas node and signal groups pass Info_Ok and are
// skipped without complaint. The test is written with g, the name of the lambda's parameter.
EDITOR_TRANSFER_GROUP(TransferControlUnitGroups, EDITOR_FILTER_BOTH, filter(g) && secondFilter(g),
    VControlUnitGroupAd, GetControlUnitGroupList, VValidationResult::UserError_TableControlUnitNotExists)
EDITOR_TRANSFER_GROUP(
    TransferNodeGroups, EDITOR_FILTER_ONE, filter(g), VNodeGroupAd, GetNodeGroupList, VValidationResult::Info_Ok)
EDITOR_TRANSFER_GROUP(
    TransferSignalGroups, EDITOR_FILTER_ONE, filter(g), VSignalGroupAd, GetSignalGroupList, VValidationResult::Info_Ok)
#undef EDITOR_TRANSFER_GROUP

#define EDITOR_TRANSFER_MEMBER(Name, PARAMS, TEST, Ad, List, code, FindParent, FindObject)                  \
    VValidationResultSet VSgbDatabase::Name(VSgbDatabase& source, PARAMS)                                   \
    {                                                                                                        \
        return TransferSelected(source, SelectForTransfer(source.List(), [&](const Ad& r) { return TEST; }), \
            mSigbaseSession->GetRowsetGroupObject(), code, -1,                                               \
            [this](const Ad& from, VSgbRowsetGroupObject* rowset) {                                          \
                const VGroupObject& row = from.GetRow();                                                     \
                auto& parent = TransferEnd(FindParent(row.parentDbId), __LINE__);                            \
                auto& object = TransferEnd(FindObject, __LINE__);                                            \
                return new Ad(row, parent, object, rowset, *this);                                           \
            },                                                                                               \
            NothingAfterTransfer());                                                                         \
    }
EDITOR_TRANSFER_MEMBER(TransferVehicleControlUnitGroups, EDITOR_FILTER_BOTH, filter(r) && secondFilter(r),
    VVehicleControlUnitGroupAd, GetVehicleControlUnitGroupList,
    VValidationResult::Warning_TableVehicleControlUnitGroupNotExists, FindVehicleByKey,
    FindControlUnitGroupByKey(row.objectDbId))
EDITOR_TRANSFER_MEMBER(TransferControlUnitGroupControlUnits, EDITOR_FILTER_BOTH, filter(r) && secondFilter(r),
    VControlUnitGroupControlUnitAd, GetControlUnitGroupControlUnitList,
    VValidationResult::Warning_TableControlUnitGroupControlUnitNotExists, FindControlUnitGroupByKey,
    FindControlUnitByKey(row.objectDbId))
EDITOR_TRANSFER_MEMBER(TransferNetworkNodeGroups, EDITOR_FILTER_ONE, filter(r), VNetworkNodeGroupAd,
    GetNetworkNodeGroupList, VValidationResult::Info_Ok, FindNetworkByKey, FindNodeGroupByKey(row.objectDbId))
EDITOR_TRANSFER_MEMBER(TransferNodeGroupNodes, EDITOR_FILTER_ONE, filter(r), VNodeGroupNodeAd, GetNodeGroupNodeList,
    VValidationResult::Info_Ok, FindNodeGroupByKey, FindNodeByKey(row.objectDbId))
// The groups of a message that stayed behind stay with it.
EDITOR_TRANSFER_MEMBER(TransferMessageSignalGroups, EDITOR_FILTER_ONE,
    filter(r) && FindMessageByKey(r.GetRow().parentDbId) != nullptr, VMessageSignalGroupAd,
    GetMessageSignalGroupList, VValidationResult::Info_Ok, FindMessageByKey, FindSignalGroupByKey(row.objectDbId))
EDITOR_TRANSFER_MEMBER(TransferSignalGroupSignalGroups, EDITOR_FILTER_ONE, filter(r), VSignalGroupSignalGroupAd,
    GetSignalGroupSignalGroupList, VValidationResult::Info_Ok, FindSignalGroupByKey,
    FindSignalGroupByKey(row.objectDbId))
EDITOR_TRANSFER_MEMBER(TransferSignalGroupSignals, EDITOR_FILTER_BOTH, filter(r) && secondFilter(r),
    VSignalGroupSignalAd, GetSignalGroupSignalList, VValidationResult::Info_Ok, FindSignalGroupByKey,
    FindItem(row.objectDbId, row.objectDbId2))
EDITOR_TRANSFER_MEMBER(TransferSignalSubsignals, EDITOR_FILTER_BOTH, filter(r) && secondFilter(r), VSignalSubsignalAd,
    GetSignalSubsignalList, VValidationResult::Info_Ok, FindSignalByKey, FindSignalByKey(row.objectDbId))
#undef EDITOR_TRANSFER_MEMBER
#undef EDITOR_FILTER_ONE
#undef EDITOR_FILTER_BOTH

// Value tables' contents and links.

VValidationResultSet VSgbDatabase::TransferValueDescriptions(VSgbDatabase& source, const VSgbFilter& filter)
{
    VValidationResultSet valResSet;
    // Selection and table test follow the order in TransferSelected, so a missing table matters
    // only if there are descriptions. The loop is separate because it treats a refused row
    // differently.
    const auto selection = SelectForTransfer(
        source.GetValueDescriptionList(), [&filter](const VValueDescriptionAd& d) { return filter(d); });
    if (selection.empty())
        return valResSet;
    auto& rowset = mSigbaseSession->GetRowsetValueDescription();
    if (!rowset.GetRowset())
        return VValidationResultSet(VValidationResult(VValidationResult::UserError_TableValueDescriptionNotExists));
    // A refused row is recorded and the others go on.
    for (const VValueDescriptionAd* from : selection) {
        // The descriptions are made from their rows alone, without looking up the value table they
        // belong to. TransferFrom still runs the value tables first, and TransferVTEntries later
        // looks for a description within its table.
        auto* made = new VValueDescriptionAd(from->GetRow(), &rowset, *this);
        const VValidationResultSet inserted = InsertDataAdImp(*made);
        // Appended before the test, so the result of a refused row reaches the caller even though
        // the loop then leaves that row behind.
        valResSet.Append(inserted);
        if (inserted.Type() != VValidationResult::Info_Ok) {
            // With three descriptions of which the second is refused, the first and third are
            // listed and the second is destroyed here. TransferSelected would have stopped at the
            // second.
            DiscardUnlisted(*made);
            continue;
        }
        ListCreated(*made);
    }
    TraceValidationResult(valResSet.ValidationResult(), "valResSet", kDatabaseSource, __LINE__);
    return valResSet;
}

VValidationResultSet VSgbDatabase::TransferObjectValueTables(
    VSgbDatabase& source, const VSgbFilter& filter, bool withSignals, bool withEnvVars)
{
    // The links carry no looked-up ends: the adapter is built from the row alone. Signals,
    // environment variables and value tables are nevertheless transferred earlier in TransferFrom.
    return TransferSelected(source,
        SelectForTransfer(source.GetObjectValueTableList(),
            [&](const VObjectValueTableAd& link) {
                if (!filter(link))
                    return false;
                // The filter's consent is not enough; the kind of object linked must be wanted as
                // well. A link of type 10 is dropped when withSignals is false, and a link of any
                // type other than 10 and 20 is dropped whatever the flags say. TransferFrom asks
                // for both kinds.
                const int type = link.GetRow().objectType.value;
                return (type == 10 && withSignals) || (type == 20 && withEnvVars);
            }),
        mSigbaseSession->GetRowsetObjectValueTable(), VValidationResult::UserError_TableObjectValueTableNotExists, -1,
        [this](const VObjectValueTableAd& from, VSgbRowsetObjectValueTable* rowset) {
            return new VObjectValueTableAd(from.GetRow(), rowset, *this);
        },
        NothingAfterTransfer());
}

VValidationResultSet VSgbDatabase::TransferVTEntries(
    VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& /*secondFilter*/)
{
    // Only the first filter chooses the entries; the second is accepted as a parameter but not
    // asked.
    return TransferSelected(source,
        SelectForTransfer(source.GetVTEntryList(), [&filter](const VVTEntryAd& e) { return filter(e); }),
        mSigbaseSession->GetRowsetVTEntry(), VValidationResult::Warning_TableVTEntryNotExists, -1,
        [this](const VVTEntryAd& from, VSgbRowsetVTEntry* rowset) {
            const VVTEntry& row = from.GetRow();
            VNodeAd& node = TransferEnd(FindNodeByKey(row.node), __LINE__);
            VMessageSignalAd& ms = TransferEnd(FindItem(row.message, row.signal), __LINE__);
            // A description is found by its value within one table, so the table has to be found
            // first. An entry for value 4 asks that table alone for the description of 4, not the
            // tables that may also have one for 4.
            VValueTableAd& table = TransferEnd(FindValueTable(row.valueTable), __LINE__);
            VValueDescriptionAd& description = TransferEnd(FindValueDescription(table, row.value.value), __LINE__);
            // The receiving node is an end of its own beside the node of the entry, and it too
            // must have come along. With it an entry depends on nodes, message signals, value
            // tables and value descriptions, which is why TransferFrom runs the entries so late.
            VNodeAd& rxNode = TransferEnd(FindNodeByKey(row.rxNode), __LINE__);
            return new VVTEntryAd(row, node, ms, description, rxNode, rowset, *this);
        },
        NothingAfterTransfer());
}

VValidationResultSet VSgbDatabase::TransferMultiplexExts(
    VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter)
{
    return TransferSelected(source,
        SelectForTransfer(source.GetMultiplexExtList(),
            [&](const VMultiplexExtAd& x) { return filter(x) && secondFilter(x); }),
        mSigbaseSession->GetRowsetMultiplexExt(), VValidationResult::Warning_TableMultiplexExtNotExists, -1,
        [this](const VMultiplexExtAd& from, VSgbRowsetMultiplexExt* rowset) {
            const VMultiplexExt& row = from.GetRow();
            // Both ends are message signals of one message, so row.message serves in both lookups.
            // For message 5 with signal 8 switched by signal 2, the ends are FindItem(5, 8) and
            // FindItem(5, 2).
            VMessageSignalAd& multiplexed = TransferEnd(FindItem(row.message, row.signal), __LINE__);
            VMessageSignalAd& multiplexor = TransferEnd(FindItem(row.message, row.multiplexorSignal), __LINE__);
            return new VMultiplexExtAd(row, multiplexed, multiplexor, rowset, *this);
        },
        NothingAfterTransfer());
}

// Node/signal relations, and their values carried over to message signals when they have no table.

template <typename Ad, typename Rowset>
VValidationResultSet VSgbDatabase::TransferNodeSigs(VSgbDatabase& source, const VSgbDataAdList<Ad>& list,
    const VSgbFilter& filter, const VSgbFilter& secondFilter, Rowset& rowset, int objectType)
{
    // Two ways lead on from the selection. If this database has the table, the relations come over
    // as objects with their attribute values; if not, no relation is made and the values are
    // handed to the message signals over which the relation runs.
    const auto selection = SelectForTransfer(list, [&](const Ad& r) { return filter(r) && secondFilter(r); });
    if (selection.empty())
        return VValidationResultSet();
    // Because the table was just tested, the Info_Ok passed as the code for a missing table does
    // not come into play. Both ends are required on this path.
    if (rowset.GetRowset())
        return TransferSelected(source, selection, rowset, VValidationResult::Info_Ok, objectType,
            [this](const Ad& from, Rowset* table) {
                const VNodeSig& row = from.GetRow();
                VNodeAd& node = TransferEnd(FindNodeByKey(row.first), __LINE__);
                VSignalAd& signal = TransferEnd(FindSignalByKey(row.second), __LINE__);
                return new Ad(row, node, signal, table, *this);
            },
            NothingAfterTransfer());
    VValidationResultSet valResSet;
    // Without a table the only thing left to do is to write attribute values, so a provider that
    // cannot save ends the method with an empty result.
    if (!ProviderCanSave())
        return valResSet;
    // 33 is the type TransferNodeRxSigs passes. Any other number takes the sending path below, so
    // the type and the adapter type Ad must be given in matching pairs.
    const bool receive = objectType == 33;
    for (const Ad* relation : selection) {
        const VNodeSig& row = relation->GetRow();
        // On this path an end that is missing here merely drops the relation, where the path with
        // a table would assert.
        if (!FindNodeByKey(row.first) || !FindSignalByKey(row.second))
            continue;
        VSignalAd* sourceSignal = source.FindSignalByKey(row.second);
        VNodeAd* sourceNode = source.FindNodeByKey(row.first);
        if (!sourceSignal || !sourceNode)
            continue;
        // A node and signal relation says nothing about messages, so its values go to each message
        // that carries the signal and links it to the node. If node 3 receives signal 8 in
        // messages 5 and 6 but not in 7, the message signals of 5 and 6 get the values and that of
        // 7 does not.
        for (VMessageSignalAd* carrier : sourceSignal->GetMessageSignals()) {
            const VSgbKey& messageKey = *carrier->GetMessageAd().GetDbID();
            VMessageSignalAd* sourceMs = source.FindItem(messageKey, row.second);
            SgbAssert(sourceMs != nullptr, "pSrcMessageSignal", kDatabaseSource, __LINE__);
            bool linked = false;
            if (receive) {
                // For receiving, the link is a reception of exactly this message signal by the
                // relation's node.
                for (const VNodeRxSignalAd* reception : source.GetNodeRxSignalList())
                    if (reception->GetNodeKey() == row.first && reception->IsOfMessageSignal(*sourceMs)) {
                        linked = true;
                        break;
                    }
            } else {
                // For sending, the link is looked up per message: a node that transmits the
                // message sends all of its signals, so the signal itself plays no part in the
                // comparison.
                for (const VNodeTxMsgAd* sending : source.GetNodeTxMsgList())
                    if (sending->GetRow().first == row.first && sending->GetRow().second == messageKey) {
                        linked = true;
                        break;
                    }
            }
            // Null stands for two cases that are treated alike: the node has no part in this
            // message, or the message signal did not come along.
            VMessageSignalAd* targetMs = linked ? FindItem(messageKey, row.second) : nullptr;
            if (!targetMs)
                continue;
            // The two copying methods take different relation types, so the choice is made at
            // compile time: each instantiation contains just the call that fits its Ad.
            if constexpr (std::is_same_v<Ad, VNodeRxSigAd>)
                valResSet.Append(CopyAttrValuesOfNodeRxSig(source, *relation, *targetMs));
            else
                valResSet.Append(CopyAttrValuesOfNodeTxSig(source, *relation, *targetMs));
        }
    }
    return valResSet;
}

VValidationResultSet VSgbDatabase::TransferNodeRxSigs(
    VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter)
{
    // The 33 is used twice: as object type of the attribute values when the table exists, and as
    // the sign for receiving when it does not.
    return TransferNodeSigs(
        source, source.GetNodeRxSigList(), filter, secondFilter, mSigbaseSession->GetRowsetNodeRxSig(), 33);
}

VValidationResultSet VSgbDatabase::TransferNodeTxSigs(
    VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter)
{
    // The 34 makes the shared method look for the node among the transmitters of a message instead
    // of among the receivers of its signals.
    return TransferNodeSigs(
        source, source.GetNodeTxSigList(), filter, secondFilter, mSigbaseSession->GetRowsetNodeTxSig(), 34);
}

VValidationResultSet VSgbDatabase::TransferNodeTxMsgs(VSgbDatabase& source, const VSgbFilter& filter)
{
    auto& rowset = mSigbaseSession->GetRowsetNodeTxMsg();
    // Relations are derived only when the source has no table for them and this database has one.
    // In the other cases the source's list is used; if this database has no table,
    // TransferSelected then returns Info_Ok without storing anything.
    if (source.HasNodeTxMsgTable() || !rowset.GetRowset())
        return TransferSelected(source,
            SelectForTransfer(source.GetNodeTxMsgList(),
                [&](const VNodeTxMsgAd& r) { return filter(r) && FindMessageByKey(r.GetRow().second) != nullptr; }),
            rowset, VValidationResult::Info_Ok, 35,
            [this](const VNodeTxMsgAd& from, VSgbRowsetNodeTxMessage* table) {
                const VNodeTxMsg& row = from.GetRow();
                VNodeAd& node = TransferEnd(FindNodeByKey(row.first), __LINE__);
                VMessageAd& message = TransferEnd(FindMessageByKey(row.second), __LINE__);
                return new VNodeTxMsgAd(row, node, message, table, *this);
            },
            NothingAfterTransfer());
    // The source keeps its transmitters in the messages only: the relations are derived from them.
    VValidationResultSet valResSet;
    // The sender is read from the source's message, not from the one made here, so a replacement
    // transmitter chosen in TransferMessages is not turned into a relation by this loop.
    for (const VMessageAd* message : source.GetMessageList()) {
        VNodeAd* sourceNode = source.FindNodeByKey(message->GetRow().sender);
        // A sender key that names no node of the source is passed over. Message and node are each
        // put to the filter, the message with the same second argument as in TransferMessages.
        if (!sourceNode || !filter(*message, true) || !filter(*sourceNode))
            continue;
        // Both ends are sought by the source's keys. Message 5 with sender 7 becomes the relation
        // of node 7 and message 5, provided both are here; if the second filter left message 5
        // behind, nothing is made.
        VNodeAd* node = FindNodeByKey(*sourceNode->GetDbID());
        VMessageAd* made = FindMessageByKey(*message->GetDbID());
        if (!node || !made)
            continue;
        VNodeTxMsgAd* relation = nullptr;
        valResSet.Append(CreateDataAdImp(*node, *made, relation));
    }
    return valResSet;
}

// Gateway signals: the source's rows, then those derived from the second filter's vehicles.

VValidationResultSet VSgbDatabase::TransferGatewaySignals(
    VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter)
{
    VValidationResultSet valResSet;
    const auto selection
        = SelectForTransfer(source.GetGatewaySignalList(), [&filter](const VGatewaySignalAd& g) { return filter(g); });
    auto& rowset = mSigbaseSession->GetRowsetGatewaySignal();
    // A missing table yields a warning, and only if the source has rows that the filter accepts.
    // With no such rows the method goes on to the test of the table before the second part.
    if (!selection.empty() && !rowset.GetRowset())
        return VValidationResultSet(VValidationResult(VValidationResult::Warning_TableGatewaySignalNotExists));
    for (const VGatewaySignalAd* from : selection) {
        const VGatewaySignal& row = from->GetRow();
        const std::string& table = rowset.GetTableName();
        auto& s = *mSigbaseSession;
        // The order of the seven parts is fixed: signal, network and node on the destination side,
        // then the gateway control unit, then signal, network and node on the source side. Each is
        // required, and a missing one is reported with the table it was sought in.
        const VGatewaySignalAd::Parts parts {
            &TransferEndWithMessage(FindSignalByKey(row.destSignal), table, s.GetRowsetSignal().GetTableName(),
                row.destSignal.id, __LINE__),
            &TransferEndWithMessage(FindNetworkByKey(row.destNetwork), table, s.GetRowsetNetwork().GetTableName(),
                row.destNetwork.id, __LINE__),
            &TransferEndWithMessage(FindNodeByKey(row.destTxNode), table, s.GetRowsetNode().GetTableName(),
                row.destTxNode.id, __LINE__),
            &TransferEndWithMessage(FindControlUnitByKey(row.gatewayEcu), table,
                s.GetRowsetControlUnit().GetTableName(), row.gatewayEcu.id, __LINE__),
            &TransferEndWithMessage(FindSignalByKey(row.srcSignal), table, s.GetRowsetSignal().GetTableName(),
                row.srcSignal.id, __LINE__),
            &TransferEndWithMessage(FindNetworkByKey(row.srcNetwork), table, s.GetRowsetNetwork().GetTableName(),
                row.srcNetwork.id, __LINE__),
            &TransferEndWithMessage(FindNodeByKey(row.srcRxNode), table, s.GetRowsetNode().GetTableName(),
                row.srcRxNode.id, __LINE__),
        };
        VGatewaySignalAd* made = nullptr;
        // The object is created from its parts and not from the source's row. Its result is
        // appended and the loop continues, so one refused gateway signal does not hold up the
        // others.
        valResSet.Append(CreateDataAdImp(parts, made));
    }
    // The derived routes need a table to go into and a provider that can save. Otherwise the
    // outcome of the first part is final.
    if (!ProviderCanSave() || !rowset.GetRowset())
        return valResSet;
    for (const VVehicleAd* vehicle :
        SelectForTransfer(source.GetVehicleList(), [&secondFilter](const VVehicleAd& v) { return secondFilter(v); })) {
        // The candidates are worked out in the source, so the objects they name belong to the
        // source and have to be found again here by key.
        const VSgbGatewaySignalCandidates candidates(*vehicle, source);
        for (const VSgbGatewaySignalCandidate& c : candidates.GetCandidates()) {
            // The route's objects here, by the keys of the source's; a route this database cannot hold
            // in full is passed over.
            VSignalAd* signal = FindSignalByKey(*c.signal->GetDbID());
            // Filled in the same order as above: the sending network and node stand on the
            // destination side, the receiving ones on the source side. One signal serves both
            // sides, because a derived route passes it on unchanged.
            const VGatewaySignalAd::Parts parts { signal, FindNetworkByKey(*c.sendingNetwork->GetDbID()),
                FindNodeByKey(*c.sendingNode->GetDbID()), FindControlUnitByKey(*c.controlUnit->GetDbID()), signal,
                FindNetworkByKey(*c.receivingNetwork->GetDbID()), FindNodeByKey(*c.receivingNode->GetDbID()) };
            // A part missing here means that the route reaches beyond what was transferred. For
            // the rows of the first part that is an assertion; for a derived route it is an
            // ordinary case, so the pointers are tested instead of passed through
            // TransferEndWithMessage.
            bool complete = true;
            for (VDataAdRoot* part : parts)
                complete = complete && part != nullptr;
            if (!complete)
                continue;
            VGatewaySignalAd* made = nullptr;
            valResSet.Append(CreateDataAdImp(parts, made));
        }
    }
    TraceValidationResult(valResSet.ValidationResult(), "valResSet", kDatabaseSource, __LINE__);
    return valResSet;
}

// Objects without rows: only their attribute values come along.

VValidationResultSet VSgbDatabase::TransferVirtMessageSignalAttributes(
    VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter)
{
    VValidationResultSet valResSet;
    for (const VVirtMessageSignalAd* from : SelectForTransfer(source.GetVirtMessageSignalList(),
             [&](const VVirtMessageSignalAd& v) { return filter(v) && secondFilter(v); })) {
        // Nothing is inserted or listed. The local copy has the keys of the source's object, which
        // serve to attach the values here, and it ends with the loop pass. Type 9 is the one used
        // for real message signals; these have two keys, so NoKey() fills the third place.
        VVirtMessageSignalAd standIn(*from);
        valResSet.Append(CopyAttrValues(source, 9, *from->GetDbID(), *from->GetOptID1(), NoKey(), standIn));
    }
    return valResSet;
}

VValidationResultSet VSgbDatabase::TransferVirtNodeRxSignalAttributes(
    VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter)
{
    VValidationResultSet valResSet;
    for (const VVirtNodeRxSignalAd* from : SelectForTransfer(source.GetVirtNodeRxSignalList(),
             [&](const VVirtNodeRxSignalAd& v) { return filter(v) && secondFilter(v); })) {
        // The same method with three keys, under type 7 like the real receptions of
        // TransferNodeRxSignals. Refused values are recorded and the next object follows.
        VVirtNodeRxSignalAd standIn(*from);
        valResSet.Append(
            CopyAttrValues(source, 7, *from->GetDbID(), *from->GetOptID1(), *from->GetOptID2(), standIn));
    }
    return valResSet;
}

// The database-information row.

VValidationResultSet VSgbDatabase::TransferDbInfo(VSgbDatabase& source, const VSgbFilter& /*filter*/)
{
    // The row is asked for only if its table exists. With no table or no row there is nothing to
    // stamp, and the result is empty, not an error.
    VDbInfoAd* info = mSigbaseSession->GetRowsetDbInfo().GetRowset() ? GetDbInfoAd() : nullptr;
    if (!info)
        return VValidationResultSet();
    // The fields are changed on a copy, and AssignDataAdImp then brings the listed object into
    // line with it. The row belongs to this database and is not replaced by the source's: of the
    // source, only its name enters, as text1.
    VDbInfoAd stamped(*info);
    VDbInfo& row = stamped.GetRow();
    row.value4 = { -1, DBSTATUS_S_OK };
    row.text2.Set("Unspecified", DBSTATUS_S_OK);
    row.text1.Set(source.GetName(), DBSTATUS_S_OK);
    return VValidationResultSet(AssignDataAdImp(*info, stamped, true));
}

// The whole transfer.

VValidationResultSet VSgbDatabase::TransferFrom(
    VSgbDatabase& source, const VSgbFilter& filter, const VSgbFilter& secondFilter)
{
    // A named object, so that it lasts until the method returns, on the early return too. The
    // index scope below is named for the same reason: as a temporary it would end before the first
    // kind is copied.
    const VSgbWaitCursor wait;
    VValidationResultSet valResSet;
    // The source is only read: its values are found through an index.
    const VAttributeValueIndexScope sourceValues(source);
    // The check asks just the first filter, so it also covers messages that the second filter will
    // hold back.
    CheckMessages(valResSet, source, [&filter](const VMessageAd& m) { return filter(m, true); });
    // At this point nothing has been transferred, so giving up leaves this database as it was. The
    // results of the check stay in the set, with 122 added to them.
    if (valResSet.Type() >= 120) {
        valResSet.Add(VValidationResult(122));
        return valResSet;
    }
    // The order from here on carries the transfer: a kind may look up only objects of kinds above
    // it. Definitions come first because nearly all that follow copy attribute values. When adding
    // a kind, place it below everything its make step looks up.
    valResSet.Append(TransferAttrDefs(source, filter));
    valResSet.Append(TransferEnvVars(source, filter));
    valResSet.Append(TransferValueTables(source, filter));
    valResSet.Append(TransferSignals(source, filter, secondFilter));
    // Ahead of the messages, which look for their sender among the nodes already here.
    valResSet.Append(TransferNodes(source, filter));
    // A message that the second filter refuses stays behind with its signals: a control unit's
    // network export holds the unit's messages, not every message of the network without its signals.
    valResSet.Append(TransferMessages(source, filter, secondFilter));
    valResSet.Append(TransferNetworks(source, filter));
    valResSet.Append(TransferVehicles(source, filter));
    valResSet.Append(TransferControlUnits(source, filter, secondFilter));
    // Needs messages and signals. The receptions directly below, and later the signal group
    // members, node and signal relations, value table entries and multiplex extensions, find their
    // ends among these message signals.
    valResSet.Append(TransferMessageSignals(source, filter, secondFilter));
    valResSet.Append(TransferNodeRxSignals(source, filter, secondFilter));
    valResSet.Append(TransferNetworkNodes(source, filter));
    valResSet.Append(TransferVehicleNetworks(source, filter));
    valResSet.Append(TransferVehicleControlUnits(source, filter));
    valResSet.Append(TransferControlUnitEnvVars(source, filter, secondFilter));
    valResSet.Append(TransferControlUnitNodes(source, filter, secondFilter));
    // Groups precede their members: the next line needs vehicles and these groups. The node groups
    // and signal groups below follow the same pattern, each before the kinds that name them as
    // parent or object.
    valResSet.Append(TransferControlUnitGroups(source, filter, secondFilter));
    valResSet.Append(TransferVehicleControlUnitGroups(source, filter, secondFilter));
    valResSet.Append(TransferNodeGroups(source, filter));
    valResSet.Append(TransferNetworkNodeGroups(source, filter));
    valResSet.Append(TransferNodeGroupNodes(source, filter));
    valResSet.Append(TransferSignalGroups(source, filter));
    valResSet.Append(TransferMessageSignalGroups(source, filter));
    valResSet.Append(TransferSignalGroupSignalGroups(source, filter));
    valResSet.Append(TransferSignalGroupSignals(source, filter, secondFilter));
    valResSet.Append(TransferValueDescriptions(source, filter));
    valResSet.Append(TransferObjectValueTables(source, filter, true, true));
    // After the receptions, since without a table of its own this kind writes its values to
    // message signals that are already here.
    valResSet.Append(TransferNodeRxSigs(source, filter, secondFilter));
    valResSet.Append(TransferNodeTxSigs(source, filter, secondFilter));
    valResSet.Append(TransferNodeTxMsgs(source, filter));
    valResSet.Append(TransferDbInfo(source, filter));
    valResSet.Append(TransferSignalSubsignals(source, filter, secondFilter));
    // Needs signals, networks, nodes and control units, all of them well above.
    valResSet.Append(TransferGatewaySignals(source, filter, secondFilter));
    valResSet.Append(TransferVirtMessageSignalAttributes(source, filter, secondFilter));
    valResSet.Append(TransferVirtNodeRxSignalAttributes(source, filter, secondFilter));
    // Needs the value descriptions as well as nodes, message signals and value tables.
    valResSet.Append(TransferVTEntries(source, filter, secondFilter));
    valResSet.Append(TransferMultiplexExts(source, filter, secondFilter));
    // Comes last, when the message signals and value tables are in place. The two filters are
    // passed as separate tests instead of one joined test, so the conversion can tell which of
    // them refuses a message signal.
    valResSet.Append(ConvertMultiplexorGroupsToValueTables(source,
        [&filter](const VMessageSignalAd& ms) { return filter(ms); },
        [&secondFilter](const VMessageSignalAd& ms) { return secondFilter(ms); }));
    TraceValidationResult(valResSet.ValidationResult(), "valResSet", kDatabaseSource, __LINE__);
    return valResSet;
}

} // namespace editor
