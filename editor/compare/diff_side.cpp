// Comparison sides: names, pairing keys and the view-data objects the copies run through.
#include "editor/compare/diff_side.h"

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
#include "editor/compare/diff_record.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "editor/settings/accessors.h"
#include "editor/viewdata/attr_def_views.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/subsignal_view.h"
#include "editor/viewdata/value_table_views.h"
#include "editor/viewdata/vehicle_views.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <type_traits>

namespace editor {

// Wraps one object, one list or a whole database of an open document as a side of a comparison,
// and derives from its kind the name, the pairing key, the cache identity and the view object. The
// kind decides which adapter type the static casts assume, so kind and adapter must match when a
// side is built. Names and keys are appended to a caller's string: AppendKey treats the special
// pairings and leaves the rest to AppendNameOf, while NameOf and IdentTextOf wrap these for a
// single result. The side counts its references on adapter and node, but holds the document by
// plain pointer, so the document must outlive it.
std::unique_ptr<VSgbDiffDataRoot> CreateDiffRecord(int kind, VSgbDatabase& database);

VSgbDiffSide::VSgbDiffSide(int kind, VSgbDatabaseDocument& document, VDataAdRoot* adapter)
    : mKind(kind)
    , mDocument(&document)
    , mAdapter(adapter)
{
    // The database and list sides come without an adapter, so null is a normal value here and in
    // the destructor.
    if (mAdapter)
        mAdapter->AddRef();
}

VSgbDiffSide::VSgbDiffSide(int kind, VSgbDatabaseDocument& document, VDataAdRoot* adapter, VDataAdRoot* node)
    : VSgbDiffSide(kind, document, adapter)
{
    // Delegation has already taken the adapter's reference, and mNode was null until now. Each
    // pointer therefore gets exactly one AddRef, matched by one Release in the destructor.
    mNode = node;
    if (mNode)
        mNode->AddRef();
}

VSgbDiffSide::~VSgbDiffSide()
{
    if (mNode)
        mNode->Release();
    if (mAdapter)
        mAdapter->Release();
}

VSgbDatabase& VSgbDiffSide::GetDatabase() const
{
    return mDocument->GetDatabase();
}

// The result is compared as an address and never read through. The kind is not part of it for
// objects: a node as kind 6 and the same node as DiffKindTxNode give the same pointer.
const void* VSgbDiffSide::Identity() const
{
    if (mAdapter)
        return mAdapter;
    // A list stands for itself within its database: a distinct address inside the database object.
    const auto* base = reinterpret_cast<const char*>(&GetDatabase());
    // The database takes the base address and each list an offset from the last two digits of its
    // kind: 1000 gives base + 1, 1004 gives base + 5, 1022 gives base + 23. A new list kind needs
    // last two digits that no other list uses.
    return mKind == DiffKindDatabase ? static_cast<const void*>(base) : base + 1 + mKind % 100;
}

std::string VSgbDiffSide::GetName() const
{
    switch (mKind) {
    case DiffKindDatabase: return GetDatabase().GetName();
    case DiffKindVehicles: return "Vehicles";
    case DiffKindNetworks: return "Networks";
    case DiffKindControlUnits: return "ECUs";
    case DiffKindEnvVars: return "Environment Variables";
    case DiffKindNodeGroups: return "Node Groups";
    case DiffKindNodes: return "Nodes";
    case DiffKindMessages: return "Messages";
    case DiffKindSignals: return "Signals";
    case DiffKindValueTables: return "Value Tables";
    case DiffKindAttrDefs: return "Attribute Definitions";
    default: break;
    }
    // Object kinds end up here. A kind without a fixed title and without an adapter yields the
    // empty string.
    return mAdapter ? NameOf(mKind, *mAdapter) : std::string();
}

// Hands out a view into the row's own string, valid only while that row's text stays unchanged.
// The status decides, so text left in a null column never reaches a key.
std::string_view DiffRowName(const VTextColumn& name)
{
    return name.status != DBSTATUS_S_ISNULL ? std::string_view(name.value) : std::string_view();
}

namespace {

// Keys are built from the rows' names without the copies of the virtual GetName. That holds only
// while these adapters answer GetName with their row's name (or, for a message signal, its
// signal's): the types below change as soon as one of them overrides it.
using DiffNodeNameFn = std::string (VDataAdEntityImp<VNode, VSgbRowsetNode, 6>::*)() const;
using DiffMessageNameFn = std::string (VDataAdEntityImp<VMessage, VSgbRowsetMessage, 8>::*)() const;
using DiffSignalNameFn = std::string (VDataAdEntityImp<VSignal, VSgbRowsetSignal, 10>::*)() const;
using DiffMappingNameFn = std::string (VMessageSignalAd::*)() const;
// The type of a pointer to an inherited member names the class that declares it, not the class
// written before the colons. An override in VNodeAd would turn the type into a VNodeAd member
// pointer and stop the build here, before keys and GetName could drift apart.
static_assert(std::is_same_v<decltype(&VNodeAd::GetName), DiffNodeNameFn>);
static_assert(std::is_same_v<decltype(&VTxNodeAd::GetName), DiffNodeNameFn>);
static_assert(std::is_same_v<decltype(&VMessageAd::GetName), DiffMessageNameFn>);
static_assert(std::is_same_v<decltype(&VSignalAd::GetName), DiffSignalNameFn>);
static_assert(std::is_same_v<decltype(&VMessageSignalAdSubst::GetName), DiffMappingNameFn>);

void AppendDiffRowName(std::string& out, const VTextColumn& name)
{
    out += DiffRowName(name);
}

// Gives "message::signal" from the mapping behind the reception. A null name contributes nothing,
// but the two colons are still written.
void AppendDiffReceptionKey(std::string& out, const VNodeRxSignalAd& reception)
{
    // Hundreds of thousands of these keys in a large comparison: written in one step.
    const VMessageSignalAd& mapping = reception.GetMessageSignalAd();
    const std::string_view message = DiffRowName(mapping.GetMessageAd().GetRow().name);
    const std::string_view signal = DiffRowName(mapping.GetSignalAd().GetRow().name);
    // The caller's string may already hold text, so writing starts at its old end.
    const std::size_t at = out.size();
    // One resize covers both names and the colons: "Msg" and "Sig" add 3 + 2 + 3 = 8 characters.
    // The views point into the rows, not into out, so growing out leaves them valid. The pointer
    // must be taken after the resize, which may move the buffer.
    out.resize(at + message.size() + 2 + signal.size());
    char* to = out.data() + at;
    to = std::copy(message.begin(), message.end(), to);
    *to++ = ':';
    *to++ = ':';
    std::copy(signal.begin(), signal.end(), to);
}

} // namespace

// Reads the row directly for the frequent kinds and falls back to the virtual GetName for the
// others. The casts are unchecked, so an adapter of another type than the kind says is undefined
// behaviour.
void VSgbDiffSide::AppendNameOf(std::string& out, int kind, const VDataAdRoot& adapter)
{
    switch (kind) {
    case 6:
    case DiffKindTxNode: AppendDiffRowName(out, static_cast<const VNodeAd&>(adapter).GetRow().name); return;
    // A reception is named by its receiving node (a message signal pairs its receivers by name).
    case 7:
    case DiffKindNodeRxSignalWithTxNode:
        AppendDiffRowName(out, static_cast<const VNodeRxSignalAd&>(adapter).GetNodeAd().GetRow().name);
        return;
    case 8: AppendDiffRowName(out, static_cast<const VMessageAd&>(adapter).GetRow().name); return;
    case 9:
    case DiffKindMessageSignalTx:
        AppendDiffRowName(out, static_cast<const VMessageSignalAd&>(adapter).GetSignalAd().GetRow().name);
        return;
    case 10: AppendDiffRowName(out, static_cast<const VSignalAd&>(adapter).GetRow().name); return;
    // Written without padding, unlike the message identifier in AppendKey, so as text 10 sorts
    // before 9.
    case 23: out += std::to_string(static_cast<const VValueDescriptionAd&>(adapter).GetValue()); return;
    default: out += adapter.GetName(); return;
    }
}

std::string VSgbDiffSide::NameOf(int kind, const VDataAdRoot& adapter)
{
    std::string name;
    AppendNameOf(name, kind, adapter);
    return name;
}

std::string VSgbDiffSide::GetIdentText() const
{
    // The setting is looked up only for messages, because AppendKey ignores it for other kinds.
    // Sides without an object pair by their title.
    return mAdapter ? IdentTextOf(mKind, *mAdapter, mKind == 8 ? GetCompareMessages() : 0) : GetName();
}

std::string VSgbDiffSide::IdentTextOf(int kind, const VDataAdRoot& adapter, int compareMessages)
{
    std::string key;
    AppendKey(key, kind, adapter, compareMessages, false);
    return key;
}

// With byName both special cases are skipped and the plain name is used, even for messages
// otherwise paired by identifier.
void VSgbDiffSide::AppendKey(std::string& out, int kind, const VDataAdRoot& adapter, int compareMessages, bool byName)
{
    if (!byName) {
        if (kind == 8 && compareMessages == 2) {
            char key[32];
            // Padding with leading blanks makes text order equal numeric order for non-negative
            // identifiers: 256 becomes eight blanks and "256", and sorts before 1024. The buffer
            // has room for a 64-bit long, which takes at most 20 characters and the terminator.
            std::snprintf(
                key, sizeof key, "%11ld", static_cast<long>(static_cast<const VMessageAd&>(adapter).GetCanId()));
            out += key;
            return;
        }
        // A node pairs its receptions by message and signal.
        if (kind == 7 || kind == DiffKindNodeRxSignalWithTxNode) {
            // AppendNameOf would give the receiving node's name, which is the same for all
            // receptions of one node and could not tell them apart.
            AppendDiffReceptionKey(out, static_cast<const VNodeRxSignalAd&>(adapter));
            return;
        }
    }
    AppendNameOf(out, kind, adapter);
}

std::unique_ptr<VSgbDiffSide> VSgbDiffSide::Clone() const
{
    // The copy shares the adapter and node and takes its own references, so either side may be
    // destroyed first.
    return std::make_unique<VSgbDiffSide>(mKind, *mDocument, mAdapter, mNode);
}

std::unique_ptr<VSgbDiffDataRoot> VSgbDiffSide::CreateDiffData() const
{
    return CreateDiffRecord(mKind, GetDatabase());
}

// The kind picks the view class and the unchecked cast that goes with it. A new kind needs a case
// here as well as in AppendNameOf if its name is not the adapter's GetName.
std::unique_ptr<VSgbViewDataRoot> VSgbDiffSide::CreateView() const
{
    if (!mAdapter)
        return nullptr;
    VSgbDatabaseDocument& doc = *mDocument;
    constexpr int kList = 30;
    switch (mKind) {
    case 0: return std::make_unique<VSgbViewVehicle>(*static_cast<VVehicleAd*>(mAdapter), doc, kList);
    case 1: return std::make_unique<VSgbViewVehicleNetwork>(*static_cast<VVehicleNetworkAd*>(mAdapter), doc, kList);
    case 2: return std::make_unique<VSgbViewNetwork>(*static_cast<VNetworkAd*>(mAdapter), doc, kList);
    case 3: return std::make_unique<VSgbViewNetworkNode>(*static_cast<VNetworkNodeAd*>(mAdapter), doc, kList);
    case 4: return std::make_unique<VSgbViewControlUnit>(*static_cast<VControlUnitAd*>(mAdapter), doc, kList);
    case 5: return std::make_unique<VSgbViewControlUnitNode>(*static_cast<VControlUnitNodeAd*>(mAdapter), doc, kList);
    case 6:
    case DiffKindTxNode: return std::make_unique<VSgbViewNode>(*static_cast<VNodeAd*>(mAdapter), doc, kList);
    case 8: return std::make_unique<VSgbViewMessage>(*static_cast<VMessageAd*>(mAdapter), doc, kList);
    case 9:
        return std::make_unique<VSgbViewMessageSignal>(*static_cast<VMessageSignalAd*>(mAdapter), doc, 0, kList);
    case DiffKindMessageSignalTx:
        // The transmit-side row with the node that sends it.
        return std::make_unique<VSgbViewMessageSignalTx>(
            *static_cast<VMessageSignalAd*>(mAdapter), doc, dynamic_cast<VNodeAd*>(mNode));
    case 10: return std::make_unique<VSgbViewSignal>(*static_cast<VSignalAd*>(mAdapter), doc, kList);
    case 11: return std::make_unique<VSgbViewAttrDef>(*static_cast<VAttrDefAd*>(mAdapter), doc, kList);
    case 13:
        return std::make_unique<VSgbViewVehicleControlUnit>(*static_cast<VVehicleControlUnitAd*>(mAdapter), doc, kList);
    case 14: return std::make_unique<VSgbViewNodeGroup>(*static_cast<VNodeGroupAd*>(mAdapter), doc, kList);
    case 20: return std::make_unique<VSgbViewEnvVar>(*static_cast<VEnvVarAd*>(mAdapter), doc, kList);
    case 22: return std::make_unique<VSgbViewValueTable>(*static_cast<VValueTableAd*>(mAdapter), doc, kList);
    case 23:
        return std::make_unique<VSgbViewValueDescription>(*static_cast<VValueDescriptionAd*>(mAdapter), doc, kList);
    case 35: return std::make_unique<VSgbViewNodeTxMsg>(*static_cast<VNodeTxMsgAd*>(mAdapter), doc, kList);
    case 39:
        return std::make_unique<VSgbViewSignalSubsignal>(*static_cast<VSignalSubsignalAd*>(mAdapter), doc, 0, kList);
    // The reception kinds 7 and 2007 have no case and end here, so callers must expect null even
    // when the side has an object.
    default: return nullptr;
    }
}

} // namespace editor
