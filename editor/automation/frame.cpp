// The collection and its enumerator, the generic data object, the process-wide command sequence and
// the creation of objects by object type number.
#include "editor/automation/automation.h"

#include "editor/automation/internal/object_impl.h"
#include "editor/automation/internal/topology_objects.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/commands/command.h"
#include "editor/adapters/plugin_events.h"
#include "editor/plugins/modify_rights.h"
#include "editor/plugins/plugin_manager.h"

#include "platform/com/enum_variant.h"

#include <map>

namespace editor::automation {

namespace {

// Counts the creations still to fail. Returning the function-local static by reference lets
// FailNextCreations and ConsumeCreationFailure work on the same counter. It starts at zero, so
// creations run normally until a test sets it.
int& pendingCreationFailures()
{
    static int count = 0;
    return count;
}

/// The open sequence and the document whose view updates it holds back.
struct SequencePlace
{
    std::unique_ptr<VSgbDoneCommands> open;
    // True from BeginSequenceOn until EndSequence or the test reset. It means that the document's
    // immediate updates were switched off and that previousImmediate has still to be given back to
    // it.
    bool held = false;
    // Not owned. The document may close while a sequence is open, so link.Alive() must be asked
    // before this pointer is used.
    VSgbDatabaseDocument* document = nullptr;
    DocumentLink link;
    bool previousImmediate = true;
};

// One place serves the whole process and is built on first use. A sequence begun through one
// database object is therefore also the one seen through every other.
SequencePlace& sequencePlace()
{
    static SequencePlace place;
    return place;
}

} // namespace

// Replaces the pending count and does not add to it: a call with 2 followed by a call with 1
// leaves one failure. Zero cancels what is pending.
void FailNextCreations(int count)
{
    pendingCreationFailures() = count;
}

// The count goes down before the throw, so with 2 pending the first two calls throw and the third
// returns. CreateObject turns the throw into E_OUTOFMEMORY, which MakeBoundObject then reports
// through Require.
void ConsumeCreationFailure()
{
    if (pendingCreationFailures() > 0) {
        --pendingCreationFailures();
        throw std::bad_alloc();
    }
}

// A null object is reported with the text of a failed HRESULT check, under the file name given to
// the builder.
void CollectionBuilder::Add(pcom::IUnknown* object)
{
    Require(object != nullptr, "(((HRESULT)(hr)) >= 0)", mFile);
    pcom::Variant item;
    item.v.vt = pcom::VT_UNKNOWN;
    // This reference belongs to the VT_UNKNOWN item. The caller keeps its own, so a ComPtr passed
    // to the other Add overload can go out of scope without harm to the collection.
    object->AddRef();
    item.v.punkVal = object;
    mItems.push_back(std::move(item));
}

// Moves the items into the new collection, so a builder is good for one successful call. detach
// passes the single reference on to the caller, who has to release it.
void CollectionBuilder::HandOut(ISigbaseCollection** collection)
{
    Require(collection != nullptr, "collection != 0", mFile);
    *collection = MakeObject<VSgbCOMCollection, ISigbaseCollection>(mFile, std::move(mItems)).detach();
}

// Asks through the interface and not through the adapter, so a client's own implementation of
// ISigbaseDataRoot works as well. The file argument names the calling class in the assertion
// report.
pcom::LONG IdOf(ISigbaseDataRoot* object, const char* file)
{
    Require(object != nullptr, "(((HRESULT)(hr)) >= 0)", file);
    pcom::LONG id = 0;
    Require(SUCCEEDED(object->get_Id(&id)), "(((HRESULT)(hr)) >= 0)", file);
    return id;
}

// The tolerant counterpart of IdOf: a null object, a missing interface and a failing get_Id all
// give false without an assertion. The caller must not use id after false.
bool IdOfAny(pcom::IUnknown* object, pcom::LONG& id)
{
    if (!object)
        return false;
    pcom::ComPtr<ISigbaseDataRoot> root;
    if (FAILED(object->QueryInterface(ISigbaseDataRoot::iid, root.putVoid())))
        return false;
    return SUCCEEDED(root->get_Id(&id));
}

VSgbDatabase* DatabaseOf(pcom::IUnknown* object)
{
    // The dynamic_cast crosses from the COM side of an object to DataObjectRoot, which is no COM
    // interface. It finds classes built on DataObject; attribute, collection and database objects
    // do not derive from it and give null here. No reference is taken.
    const auto* made = object ? dynamic_cast<const DataObjectRoot*>(object) : nullptr;
    VDataAdRoot* row = made ? made->RootAd() : nullptr;
    return row ? row->GetDatabase() : nullptr;
}

// An id has meaning only within one database, so an object known to belong to another database is
// refused. When DatabaseOf gives null the owner is unknown and the object is let through.
bool MayNameRowOf(pcom::IUnknown* object, const VSgbDatabase& database)
{
    const VSgbDatabase* owner = DatabaseOf(object);
    return !owner || owner == &database;
}

// Lends the pointer without giving up ownership. It becomes invalid at EndSequence, at the next
// BeginSequenceOn and at the test reset, so callers ask again for each change, as AssignChanged
// does.
VSgbDoneCommands* OpenSequence()
{
    return sequencePlace().open.get();
}

void BeginSequenceOn(VSgbDatabaseDocument& document)
{
    SequencePlace& place = sequencePlace();
    // The address alone is not enough: a new document may be allocated where a closed one stood.
    // The life token tells the two apart.
    const bool sameDocument = place.held && place.document == &document && place.link.Alive();
    if (place.held && !sameDocument && place.link.Alive()) {
        // The document held back by the replaced sequence gets its own setting back.
        place.document->EnableImmediateUpdates(place.previousImmediate);
    }
    // Returns the setting found. With updates on, a first Begin finds true; a second on the same
    // document finds the false set by the first. Storing that would leave updates off after
    // EndSequence.
    const bool previous = document.EnableImmediateUpdates(false);
    // A second Begin on the same document keeps the setting found by the first.
    if (!sameDocument)
        place.previousImmediate = previous;
    place.held = true;
    place.document = &document;
    // Must follow the Alive() tests above, which ask about the previously bound document.
    place.link.Bind(&document);
    // Replaces a sequence that is still open. The replaced one is destroyed here without
    // RegisterWithManager, which EndSequence alone calls.
    place.open = std::make_unique<VSgbDoneCommands>(TheCommandManager());
}

// Gives the document its update setting back first and registers the commands afterwards. Without
// an open sequence neither branch runs, so an extra call has no effect.
void EndSequence()
{
    SequencePlace& place = sequencePlace();
    if (place.held) {
        place.held = false;
        if (place.link.Alive())
            place.document->EnableImmediateUpdates(place.previousImmediate);
        place.document = nullptr;
    }
    // release() empties the place before RegisterWithManager runs, so OpenSequence already answers
    // null during the registration and the unique_ptr does not delete the registered object.
    if (place.open)
        place.open.release()->RegisterWithManager();
}

// Drops the open sequence unregistered and calls no document. The old link and previousImmediate
// may stay, because with held false the next BeginSequenceOn takes both afresh.
void ResetSequenceForTests()
{
    SequencePlace& place = sequencePlace();
    place.open.reset();
    place.held = false;
    place.document = nullptr;
}

// The collection.

pcom::HRESULT VSgbCOMCollection::get__NewEnum(pcom::IUnknown** enumerator)
{
    if (!enumerator)
        return pcom::E_POINTER;
    *enumerator = nullptr;
    // The enumerator is built in a local pointer and detached on success, so a failed creation
    // leaves the caller's pointer null. This path bypasses CreateObject and uses up no pending
    // test failure.
    pcom::ComPtr<pcom::IEnumVARIANT> created;
    const pcom::HRESULT hr = pcom::Object<pcom::VariantListEnum>::CreateInstance(nullptr, pcom::IEnumVARIANT::iid,
        created.putVoid(), mItems, static_cast<ISigbaseCollection*>(this));
    if (FAILED(hr))
        return hr;
    *enumerator = created.detach();
    return pcom::S_OK;
}

// Positions count from 1. In a collection of three, index 1 gives the first stored item and index
// 3 the last; 0 answers E_INVALIDARG and 4 answers E_FAIL.
pcom::HRESULT VSgbCOMCollection::get_Item(pcom::LONG index, pcom::VARIANT* item)
{
    if (!item)
        return pcom::E_POINTER;
    // Must come before the cast to size_t: a negative index would turn into a huge number and
    // answer E_FAIL.
    if (index < 1)
        return pcom::E_INVALIDARG;
    if (static_cast<std::size_t>(index) > mItems.size())
        return pcom::E_FAIL;
    // VariantCopy clears its destination first, so the variant is initialised to keep it from
    // freeing whatever bytes the caller passed in. Earlier contents are therefore not released.
    pcom::VariantInit(item);
    return pcom::VariantCopy(item, mItems[static_cast<std::size_t>(index) - 1].get());
}

// Needs no document check, as the collection owns its items; it still answers after the document
// has closed.
pcom::HRESULT VSgbCOMCollection::get_Count(pcom::LONG* count)
{
    if (!count)
        return pcom::E_POINTER;
    *count = static_cast<pcom::LONG>(mItems.size());
    return pcom::S_OK;
}

// The generic data object.

pcom::HRESULT VSgbCOMDataAdRoot::get_Name(pcom::BSTR* name)
{
    return Op([&]() -> pcom::HRESULT {
        Require(name != nullptr, "name != 0", kFile);
        *name = ToBstr(mAd->GetName());
        return pcom::S_OK;
    });
}

// A null name is reported before the answer E_NOTIMPL, so the two cases give different codes. The
// accepted flag is not written in either.
pcom::HRESULT VSgbCOMDataAdRoot::SetName(pcom::BSTR name, pcom::LONG*)
{
    return Op([&]() -> pcom::HRESULT {
        Require(name != nullptr, "name != 0", kFile);
        return pcom::E_NOTIMPL;
    });
}

// Creation by type.

pcom::ComPtr<ISigbaseSignal> SignalObject(VSignalAd& adapter, VSgbDatabaseDocument* document, const char* file)
{
    // Hands out ISigbaseSignal although the class is built on ISigbaseSignal2; a client reaches
    // the newer interface by QueryInterface.
    return MakeObject<VSgbCOMSignal, ISigbaseSignal>(file, &adapter, document);
}
pcom::ComPtr<ISigbaseMessage> MessageObject(VMessageAd& adapter, VSgbDatabaseDocument* document, const char* file)
{
    return MakeObject<VSgbCOMMessage, ISigbaseMessage>(file, &adapter, document);
}
pcom::ComPtr<ISigbaseMessageSignal> MessageSignalObject(
    VMessageSignalAd& adapter, VSgbDatabaseDocument* document, const char* file)
{
    return MakeObject<VSgbCOMMessageSignal, ISigbaseMessageSignal>(file, &adapter, document);
}
// Binds with InitVirtual, whose adapter type differs from that of Init, so the general
// MakeBoundObject is used with a lambda in place of MakeObject.
pcom::ComPtr<ISigbaseMessageSignal> VirtualMessageSignalObject(
    VVirtMessageSignalAd& adapter, VSgbDatabaseDocument* document, const char* file)
{
    return MakeBoundObject<VSgbCOMMessageSignal, ISigbaseMessageSignal>(
        file, [&](pcom::Object<VSgbCOMMessageSignal>& object) { object.InitVirtual(&adapter, document); });
}
pcom::ComPtr<ISigbaseValueTable> ValueTableObject(VValueTableAd& adapter, VSgbDatabaseDocument* document, const char* file)
{
    return MakeObject<VSgbCOMValueTable, ISigbaseValueTable>(file, &adapter, document);
}
pcom::ComPtr<ISigbaseAttrDef> AttrDefObject(
    VAttrDefAd& adapter, VSgbDatabase* database, VSgbDatabaseDocument* document, const char* file)
{
    return MakeObject<VSgbCOMAttrDef, ISigbaseAttrDef>(file, &adapter, database, document);
}

} // namespace editor::automation

namespace editor {

using namespace automation;

// Builds a new object on each call. Two calls for the same database give two COM identities, so
// clients cannot compare pointers to recognise a database.
pcom::ComPtr<ISigbaseDatabase2> CreateDatabaseObject(VSgbDatabase& database, VSgbDatabaseDocument& document)
{
    return MakeObject<VSgbCOMDatabase, ISigbaseDatabase2>(VSgbCOMDatabase::kFile, &database, &document);
}

// The number picks the class and dynamic_cast picks the adapter. When they disagree, as with 8 and
// an adapter that is no VMessageAd, the object is still created but holds a null adapter, and its
// operations answer E_UNEXPECTED through the check in Op.
pcom::ComPtr<pcom::IUnknown> CreateObjectOfType(int objectType, VDataAdRoot& adapter, VSgbDatabaseDocument& document)
{
    constexpr const char* file = "SgbCOMObjects";
    switch (objectType) {
    case 8:
        return MakeObject<VSgbCOMMessage, pcom::IUnknown>(file, dynamic_cast<VMessageAd*>(&adapter), &document);
    case 9:
        // The virtual adapter is tried first because it needs the other binding; any other adapter
        // goes on to the ordinary cast.
        if (auto* virtualAd = dynamic_cast<VVirtMessageSignalAd*>(&adapter)) {
            pcom::ComPtr<ISigbaseMessageSignal> object = VirtualMessageSignalObject(*virtualAd, &document, file);
            return pcom::ComPtr<pcom::IUnknown>(object.get());
        }
        return MakeObject<VSgbCOMMessageSignal, pcom::IUnknown>(file, dynamic_cast<VMessageSignalAd*>(&adapter), &document);
    case 10:
        return MakeObject<VSgbCOMSignal, pcom::IUnknown>(file, dynamic_cast<VSignalAd*>(&adapter), &document);
    case 11: {
        auto* definition = dynamic_cast<VAttrDefAd*>(&adapter);
        // Checked at once and not left to Op, since the definition is dereferenced on the next
        // line to find its database.
        Require(definition != nullptr, "mpAttrDefAd != 0", file);
        pcom::ComPtr<ISigbaseAttrDef> object = AttrDefObject(*definition, definition->GetDatabase(), &document, file);
        return pcom::ComPtr<pcom::IUnknown>(object.get());
    }
    case 17:
        return MakeObject<VSgbCOMSignalGroup, pcom::IUnknown>(file, dynamic_cast<VSignalGroupAd*>(&adapter), &document);
    case 0:
        return MakeObject<VSgbCOMVehicle, pcom::IUnknown>(file, dynamic_cast<VVehicleAd*>(&adapter), &document);
    case 1:
        return MakeObject<VSgbCOMVehicleNetwork, pcom::IUnknown>(
            file, dynamic_cast<VVehicleNetworkAd*>(&adapter), &document);
    case 2:
        return MakeObject<VSgbCOMNetwork, pcom::IUnknown>(file, dynamic_cast<VNetworkAd*>(&adapter), &document);
    case 3:
        return MakeObject<VSgbCOMNetworkNode, pcom::IUnknown>(file, dynamic_cast<VNetworkNodeAd*>(&adapter), &document);
    case 4:
        return MakeObject<VSgbCOMControlUnit, pcom::IUnknown>(file, dynamic_cast<VControlUnitAd*>(&adapter), &document);
    case 5:
        return MakeObject<VSgbCOMControlUnitNode, pcom::IUnknown>(
            file, dynamic_cast<VControlUnitNodeAd*>(&adapter), &document);
    case 6:
        return MakeObject<VSgbCOMNode, pcom::IUnknown>(file, dynamic_cast<VNodeAd*>(&adapter), &document);
    case 7:
        // The same choice as for message signals: virtual adapter first, then the ordinary one.
        if (auto* virtualAd = dynamic_cast<VVirtNodeRxSignalAd*>(&adapter)) {
            pcom::ComPtr<ISigbaseNodeRxMappedSignal> object = VirtualMappedRxSignalObject(*virtualAd, &document, file);
            return pcom::ComPtr<pcom::IUnknown>(object.get());
        }
        return MakeObject<VSgbCOMNodeRxMappedSignal, pcom::IUnknown>(
            file, dynamic_cast<VNodeRxSignalAd*>(&adapter), &document);
    case 13:
        return MakeObject<VSgbCOMVehicleControlUnit, pcom::IUnknown>(
            file, dynamic_cast<VVehicleControlUnitAd*>(&adapter), &document);
    case 14:
        return MakeObject<VSgbCOMNodeGroup, pcom::IUnknown>(file, dynamic_cast<VNodeGroupAd*>(&adapter), &document);
    case 20:
        return MakeObject<VSgbCOMEnvVar, pcom::IUnknown>(file, dynamic_cast<VEnvVarAd*>(&adapter), &document);
    case 33:
        return MakeObject<VSgbCOMNodeRxSignal, pcom::IUnknown>(file, dynamic_cast<VNodeRxSigAd*>(&adapter), &document);
    case 34:
        return MakeObject<VSgbCOMNodeTxSignal, pcom::IUnknown>(file, dynamic_cast<VNodeTxSigAd*>(&adapter), &document);
    case 35:
        return MakeObject<VSgbCOMNodeTxMessage, pcom::IUnknown>(file, dynamic_cast<VNodeTxMsgAd*>(&adapter), &document);
    // Needs no cast: the generic object takes an adapter of any type and offers just the data-root
    // operations.
    case -1:
        return MakeObject<VSgbCOMDataAdRoot, pcom::IUnknown>(file, &adapter, &document);
    default:
        // Numbers without a case, such as 12, end in an assertion report.
        Require(false, "0", file);
        return nullptr;
    }
}

// Registers two sets of callbacks. The creators work on the document passed to them and let
// exceptions reach their caller; the event callbacks look up the first document and answer an
// HRESULT through Guarded.
void InstallPlugInAutomation()
{
    VSgbPlugInAutomation creators;
    creators.createDatabase = [](VSgbDatabase& database, VSgbDocument& document) {
        // The callback signature has the base document type, while the automation objects need the
        // database document.
        auto* full = dynamic_cast<VSgbDatabaseDocument*>(&document);
        SgbAssert(full != nullptr, "pDocument", "SgbCOMObjects", 0);
        return CreateDatabaseObject(database, *full);
    };
    creators.createObject = [](int objectType, VDataAdRoot& adapter, VSgbDocument& document) {
        auto* full = dynamic_cast<VSgbDatabaseDocument*>(&document);
        SgbAssert(full != nullptr, "pDocument", "SgbCOMObjects", 0);
        return CreateObjectOfType(objectType, adapter, *full);
    };
    creators.createConfiguration = [](VSgbDocument& document) {
        auto* full = dynamic_cast<VSgbDatabaseDocument*>(&document);
        SgbAssert(full != nullptr, "pDocument", "SgbCOMObjects", 0);
        pcom::ComPtr<ISigbaseConfigurate> configuration = CreateConfigurationObject(*full);
        return pcom::ComPtr<pcom::IUnknown>(configuration.get());
    };
    SetPlugInAutomation(std::move(creators));

    // Event arguments hand out objects bound to the editor's first document.
    VSgbEventObjects objects;
    objects.database = [](VDataAdRoot& adapter, const pcom::IID& iid, void** out) {
        return Guarded([&]() -> pcom::HRESULT {
            // Looked up when the event fires and not at installation, so an event without an open
            // database document answers E_UNEXPECTED.
            auto* document = dynamic_cast<VSgbDatabaseDocument*>(GetFirstDocument());
            Require(document != nullptr, "mpDocument != 0", "SgbCOMEventObjects");
            Require(adapter.GetDatabase() != nullptr, "mpDatabase != 0", "SgbCOMEventObjects");
            pcom::ComPtr<ISigbaseDatabase2> database = CreateDatabaseObject(*adapter.GetDatabase(), *document);
            // The query adds the reference the caller receives; the local pointer drops its own on
            // return.
            const pcom::HRESULT hr = database->QueryInterface(iid, out);
            Require(SUCCEEDED(hr), "(((HRESULT)(hr)) >= 0)", "SgbCOMEventObjects");
            return hr;
        });
    };
    objects.object = [](VDataAdRoot& adapter, const pcom::IID& iid, void** out) {
        return Guarded([&]() -> pcom::HRESULT {
            auto* document = dynamic_cast<VSgbDatabaseDocument*>(GetFirstDocument());
            Require(document != nullptr, "mpDocument != 0", "SgbCOMEventObjects");
            // The adapter itself reports the type number, so the class is chosen as for a creation
            // by a plug-in.
            pcom::ComPtr<pcom::IUnknown> object = CreateObjectOfType(adapter.GetObjectType(), adapter, *document);
            const pcom::HRESULT hr = object->QueryInterface(iid, out);
            Require(SUCCEEDED(hr), "(((HRESULT)(hr)) >= 0)", "SgbCOMEventObjects");
            return hr;
        });
    };
    SetEventObjects(std::move(objects));
}

} // namespace editor
