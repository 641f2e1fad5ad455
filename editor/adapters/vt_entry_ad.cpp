/*
 * Implements an entry that ties a node, a message signal, a value description and a receiving node
 * together by their keys, and two virtual adapters that present a subsignal inside a message and
 * at a receiving node. The entry takes its names from the description, while the virtual adapters
 * reuse the subsignal's data and answer with keys of the message or node instead. Constructors
 * take a reference on the adapters they store and destructors release it, so a newly added held
 * pointer needs both sides.
 */
#include "editor/adapters/vt_entry_ad.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/shell/assertion.h"

namespace editor {

VVTEntryAd::VVTEntryAd(VSgbRowsetVTEntry* rowset, VNodeAd& node, VMessageSignalAd& messageSignal,
    VValueDescriptionAd& description, VNodeAd& rxNode, VSgbDatabase& database)
    : Base(database, rowset)
    , mNode(&node)
    , mMessageSignal(&messageSignal)
    , mDescription(&description)
    , mRxNode(&rxNode)
{
    // The keys are copied out of the adapters once, so these must already have their ids. The
    // mapping supplies two of them: its own id is the message and its first optional id the
    // signal.
    rows::CopyColumn(mRow.node, *node.GetDbID());
    rows::CopyColumn(mRow.message, *messageSignal.GetDbID());
    rows::CopyColumn(mRow.signal, *messageSignal.GetOptID1());
    rows::CopyColumn(mRow.rxNode, *rxNode.GetDbID());
    rows::CopyColumn(mRow.valueTable, *description.GetValueTableKey());
    mRow.value = { description.GetValue(), DBSTATUS_S_OK };
    // The cast gives the braced list a single element type, VDataAdRoot*, without which the loop
    // would not compile.
    for (VDataAdRoot* held : { mNode, mMessageSignal, static_cast<VDataAdRoot*>(mDescription), mRxNode })
        held->AddRef();
}

VVTEntryAd::VVTEntryAd(const VVTEntry& row, VNodeAd& node, VMessageSignalAd& messageSignal,
    VValueDescriptionAd& description, VNodeAd& rxNode, VSgbRowsetVTEntry* rowset, VSgbDatabase& database)
    : Base(database, row, rowset)
    , mNode(&node)
    , mMessageSignal(&messageSignal)
    , mDescription(&description)
    , mRxNode(&rxNode)
{
    VSgbKey& counter = NewKeyCounter(41);
    // Keeps the counter from falling behind loaded rows. With a valid counter at 12, a row with id
    // 7 leaves it at 12, and a row with id 20 moves it to 20.
    if (!(counter.status == DBSTATUS_S_OK && row.dbId.status == DBSTATUS_S_OK && row.dbId.id < counter.id))
        counter = row.dbId;
    for (VDataAdRoot* held : { mNode, mMessageSignal, static_cast<VDataAdRoot*>(mDescription), mRxNode })
        held->AddRef();
}

VVTEntryAd::VVTEntryAd(const VVTEntryAd& other)
    : Base(other)
    , mNode(other.mNode)
    , mMessageSignal(other.mMessageSignal)
    , mDescription(other.mDescription)
    , mRxNode(other.mRxNode)
{
    for (VDataAdRoot* held : { mNode, mMessageSignal, static_cast<VDataAdRoot*>(mDescription), mRxNode })
        held->AddRef();
}

VVTEntryAd::~VVTEntryAd() noexcept(false)
{
    for (VDataAdRoot* held : { mNode, mMessageSignal, static_cast<VDataAdRoot*>(mDescription), mRxNode })
        held->Release();
}

VVTEntryAd& VVTEntryAd::operator=(const VVTEntryAd& other)
{
    if (&other == this)
        return *this;
    // Only the row is assigned, so no references change hands and the names still come from the
    // description held here.
    mRow = other.mRow;
    SgbAssert(IsEqual(other), "*this == other", "Data\\SigbaseDataAdVTEntry", 120);
    return *this;
}

std::string VVTEntryAd::GetName() const
{
    return mDescription->GetName();
}

std::string VVTEntryAd::GetOwnerName() const
{
    return mDescription->GetOwnerName();
}

std::string VVTEntryAd::GetQualifiedName() const
{
    return mDescription->GetQualifiedName();
}

std::string VVTEntryAd::GetDisplayName() const
{
    return mDescription->GetDisplayName();
}

std::string VVTEntryAd::GetDisplayText() const
{
    return mDescription->GetDescription() + " [" + FormatIdValueStd(mRow.value.value, 2) + "]";
}

// Virtual message signals.

VVirtMessageSignalAd::VVirtMessageSignalAd(const VSignalSubsignalAd& subsignal, VMessageAd& message)
    : VSignalSubsignalAd(subsignal)
    , mMessage(&message)
{
    mMessage->AddRef();
}

VVirtMessageSignalAd::VVirtMessageSignalAd(const VVirtMessageSignalAd& other)
    : VSignalSubsignalAd(other)
    , mMessage(other.mMessage)
{
    // The hint is not copied. It starts as null here, and also in a VVirtNodeRxSignalAd, whose
    // base part is built through this constructor, until SetMessageSignalHint is called.
    mMessage->AddRef();
}

VVirtMessageSignalAd::~VVirtMessageSignalAd() noexcept(false)
{
    mMessage->Release();
}

const VSgbKey* VVirtMessageSignalAd::GetDbID() const
{
    // The message key stands in for the subsignal's own; together with the signal key from
    // GetOptID1 it identifies the mapping.
    return mMessage->GetDbID();
}

void VVirtMessageSignalAd::LoadAttributes()
{
    LoadAttributesFor(9, *mMessage->GetDbID(), mRow.objectDbId, NoKey());
}

void VVirtMessageSignalAd::MarkModified(VSgbDatabase& database)
{
    // The change counts for the subsignal and for the message that shows it. VVirtNodeRxSignalAd
    // overrides this and marks its node alone.
    VSignalSubsignalAd::MarkModified(database);
    mMessage->MarkModified(database);
}

VMessageSignalAd* VVirtMessageSignalAd::GetPacketMessageSignalAd() const
{
    SgbAssert(GetDatabase() != nullptr, "mDatabase != 0", "Data\\SigbaseDataAdVirtual", 80);
    // The lookup uses the message and the subsignal's parent, which is the packet signal. The hint
    // serves when the database has no such mapping; no reference is taken on it, so whoever sets
    // it must keep it alive.
    if (VMessageSignalAd* found = GetDatabase()->FindItem(*mMessage->GetDbID(), mRow.parentDbId))
        return found;
    return mHint;
}

int VVirtMessageSignalAd::GetStartBit() const
{
    const VMessageSignalAd* packet = GetPacketMessageSignalAd();
    // A bit offset of 5 in a packet signal that starts at bit 16 gives 21, and 5 when there is no
    // mapping.
    return GetBitOffset() + (packet ? packet->GetStartBit() : 0);
}

std::string VVirtMessageSignalAd::GetPacketSignalName() const
{
    return GetPacketSignalAd().GetName();
}

bool VVirtMessageSignalAd::IsEqual(const VVirtMessageSignalAd& other) const
{
    // Hints are compared by address, so two adapters for the same message and signal differ when
    // their hints do.
    return mMessage->IsEqual(*other.mMessage) && mHint == other.mHint && VSignalSubsignalAd::IsEqual(other);
}

bool VVirtMessageSignalAd::Matches(const VSgbKey& message, const VSgbKey& signal) const
{
    return *mMessage->GetDbID() == message && mRow.objectDbId == signal;
}

VVirtNodeRxSignalAd::VVirtNodeRxSignalAd(VVirtMessageSignalAd& source, VNodeAd& node)
    : VVirtMessageSignalAd(source)
    , mSource(&source)
    , mNode(&node)
{
    mSource->AddRef();
    mNode->AddRef();
    // Attributes that came along with the copied source belong to the message mapping. This object
    // loads its own set under type 7 and three keys, so it starts without any.
    ResetAttributes();
}

VVirtNodeRxSignalAd::VVirtNodeRxSignalAd(const VVirtNodeRxSignalAd& other)
    : VVirtMessageSignalAd(other)
    , mSource(other.mSource)
    , mNode(other.mNode)
{
    mSource->AddRef();
    mNode->AddRef();
}

VVirtNodeRxSignalAd::~VVirtNodeRxSignalAd() noexcept(false)
{
    // Only the node and the source are released here; the message reference belongs to the base
    // class, whose destructor runs afterwards.
    mNode->Release();
    mSource->Release();
}

std::string VVirtNodeRxSignalAd::GetOwnerName() const
{
    return mNode->GetName();
}

const VSgbKey* VVirtNodeRxSignalAd::GetDbID() const
{
    return mNode->GetDbID();
}

const VSgbKey* VVirtNodeRxSignalAd::GetOptID1() const
{
    // The identity has three parts in the order node, message, signal, and LoadAttributes and
    // Matches use the same order.
    return mMessage->GetDbID();
}

void VVirtNodeRxSignalAd::LoadAttributes()
{
    LoadAttributesFor(7, *mNode->GetDbID(), *mMessage->GetDbID(), mRow.objectDbId);
}

void VVirtNodeRxSignalAd::MarkModified(VSgbDatabase& database)
{
    mNode->MarkModified(database);
}

void VVirtNodeRxSignalAd::ResetAttributes()
{
    SetAttributeList(VSgbAttributeList());
    MarkAttributesUnloaded();
}

bool VVirtNodeRxSignalAd::IsEqual(const VVirtNodeRxSignalAd& other) const
{
    // The attribute lists come last, so they are fetched only when node and signal already agree.
    // The casts are needed because GetAttributeList cannot be called on a const object.
    return mNode->IsEqual(*other.mNode) && VVirtMessageSignalAd::IsEqual(other)
        && const_cast<VVirtNodeRxSignalAd&>(*this).GetAttributeList().IsEqual(
            const_cast<VVirtNodeRxSignalAd&>(other).GetAttributeList(), false, false, true);
}

bool VVirtNodeRxSignalAd::Matches(const VSgbKey& node, const VSgbKey& message, const VSgbKey& signal) const
{
    return *mNode->GetDbID() == node && *mMessage->GetDbID() == message && mRow.objectDbId == signal;
}

} // namespace editor
