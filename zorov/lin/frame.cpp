// LIN unconditional frames over message records, associated-frame entries.
#include "zorov/lin/frame.h"

#include "zorov/core/heap.h"
#include "zorov/core/record_functions.h"
#include "zorov/db/write_manager.h"
#include "zorov/lin/checker.h"
#include "zorov/lin/internal/access.h"
#include "zorov/lin/internal/uniq_data.h"
#include "zorov/lin/signal.h"

#include <cstring>
#include <string>

using zorov_lin::DatabaseAccess;

namespace {

V_lin_db_sig_t_ext* object(sigblk* record)
{
    return record ? static_cast<V_lin_db_sig_t_ext*>(static_cast<I_lin_db_sig_t_ext*>(record)) : nullptr;
}

} // namespace

V_lin_db_uncond_frame_t::V_lin_db_uncond_frame_t(const char* frameName, int frameId, LINdbDatabase* database)
    : VListOperations<sigblk>(&signals)
    , mDatabase(database)
{
    setRecord(frameName, frameId, 1);
}

V_lin_db_uncond_frame_t::V_lin_db_uncond_frame_t(
    const char* frameName, int frameId, int size, LINdbDatabase* database)
    : VListOperations<sigblk>(&signals)
    , mDatabase(database)
{
    setRecord(frameName, frameId, size >= 1 && size <= 65534 ? size : 1);
}

void V_lin_db_uncond_frame_t::setRecord(const char* frameName, int frameId, int size)
{
    static_cast<msgblk&>(*this) = msgblk {};
    SigbaseWriteManager::SetName(static_cast<msgblk&>(*this), frameName);
    id = static_cast<std::uint32_t>(frameId);
    dlc = static_cast<std::uint16_t>(size);
    signal_count = 0;
}

V_lin_db_uncond_frame_t::~V_lin_db_uncond_frame_t()
{
    sig_db_mfree(name);
    sig_db_mfree(comment);
    sig_db_free_attr_list(attrs);
    sig_db_free_rx_list(transmitters);
    for (siggroupblk* group = groups; group;) {
        siggroupblk* following = group->next;
        can_deallocate_siggroup(group);
        group = following;
    }
}

unsigned V_lin_db_uncond_frame_t::SetName(const char* newName)
{
    if (!newName)
        return VGeneralConflicts::kInvalidParameter;
    if (mDatabase) {
        if (!GetLINConsistencyChecker().IsFrameNameFree(newName, *mDatabase))
            return VInvalidDBErrors::kObjectNotUnique;
        LINdbUniqData::rename<I_lin_db_uncond_frame_t>(
            DatabaseAccess::index(*mDatabase).uncondFrameNames, name, newName, this);
    }
    SetOwnName(newName);
    return 0;
}

void V_lin_db_uncond_frame_t::SetOwnName(const char* newName)
{
    SigbaseWriteManager::SetName(static_cast<msgblk&>(*this), newName);
}

const char* V_lin_db_uncond_frame_t::Protocol() const
{
    const I_lin_db_sym_t* publisher = GetPublisher();
    const char* text = nullptr;
    if (publisher)
        publisher->GetProtocolVersion(&text);
    return text ? text : "";
}

unsigned V_lin_db_uncond_frame_t::SetFrameID(int frameId)
{
    if (mDatabase)
        LINdbUniqData::eraseFirst(DatabaseAccess::index(*mDatabase).frameIds, static_cast<int>(id));
    id = static_cast<std::uint32_t>(frameId);
    // The frame's own identifier is listed before the uniqueness test, so that a second frame of
    // the identifier is reported at once.
    if (mDatabase)
        DatabaseAccess::index(*mDatabase).frameIds.push_back(frameId);
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (!checker.IsValidFrameID(this, Protocol()))
        result |= VUnconditionalFrameConflicts::kLDFWrongUnconditionalFrameID;
    if (mDatabase && !checker.IsFrameIDUnique(this, *mDatabase))
        result |= VUnconditionalFrameConflicts::kLDFFrameIDNotUniq;
    return result;
}

unsigned V_lin_db_uncond_frame_t::SetFrameSize(int size)
{
    if (size < 1 || size > 65534)
        return VUnconditionalFrameConflicts::kLINWrongUnconditionalFrameSize;
    dlc = static_cast<std::uint16_t>(size);
    return GetLINConsistencyChecker().IsValidFrameSize(this)
        ? 0
        : VUnconditionalFrameConflicts::kLINWrongUnconditionalFrameSize;
}

unsigned V_lin_db_uncond_frame_t::SetIDDynamic(bool dynamic)
{
    mDynamic = dynamic;
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (!checker.IsDynamicFramePublisher2x(this))
        result |= VUnconditionalFrameConflicts::kLDFDynamicFramePublishedBy1xNode;
    if (!checker.AreDynamicFrameSubscribers2x(this))
        result |= VUnconditionalFrameConflicts::kLDFDynamicFrameSubscribedBy1xNode;
    return result;
}

unsigned V_lin_db_uncond_frame_t::GetConflicts() const
{
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (!checker.IsValidFrameID(this, Protocol()))
        result |= VUnconditionalFrameConflicts::kLDFWrongUnconditionalFrameID;
    if (!checker.IsValidFrameSize(this))
        result |= VUnconditionalFrameConflicts::kLINWrongUnconditionalFrameSize;
    if (!checker.HaveAllSignalsFramePublisher(this))
        result |= VUnconditionalFrameConflicts::kLDFNotAllFrameSignalsSamePublisher;
    if (!checker.AreSignalsNotOverlapping(this))
        result |= VUnconditionalFrameConflicts::kLINSignalsOverlapInFrame;
    if (std::strcmp(Protocol(), "2.1") != 0 && !checker.AreByteBoundariesRespected(this))
        result |= VUnconditionalFrameConflicts::kLINWrongByteBoundryCrossing;
    if (!checker.AreSignalsInsideFrame(this))
        result |= VUnconditionalFrameConflicts::kLINSignalOutOfFrameSpace;
    if (!checker.HasSignals(this))
        result |= VUnconditionalFrameConflicts::kLDFEmptyUncFrameInFile;
    if (!checker.IsDynamicFramePublisher2x(this))
        result |= VUnconditionalFrameConflicts::kLDFDynamicFramePublishedBy1xNode;
    if (!checker.AreDynamicFrameSubscribers2x(this))
        result |= VUnconditionalFrameConflicts::kLDFDynamicFrameSubscribedBy1xNode;
    if (mDatabase && !checker.IsFrameIDUnique(this, *mDatabase))
        result |= VUnconditionalFrameConflicts::kLDFFrameIDNotUniq;
    if (mDatabase && !checker.IsFrameScheduled(this, *mDatabase))
        result |= VUnconditionalFrameConflicts::kLDFFrameNotScheduled;
    return result;
}

I_lin_db_sym_t* V_lin_db_uncond_frame_t::GetPublisher()
{
    return station ? static_cast<I_lin_db_sym_t*>(station) : nullptr;
}

const I_lin_db_sym_t* V_lin_db_uncond_frame_t::GetPublisher() const
{
    return station ? static_cast<const I_lin_db_sym_t*>(station) : nullptr;
}

unsigned V_lin_db_uncond_frame_t::SetPublisher(I_lin_db_sym_t* node)
{
    if (!node)
        return VGeneralConflicts::kInvalidParameter;
    station = node;
    if (!transmitters)
        transmitters = sig_db_create_tx(node);
    else
        transmitters->symbol = node;
    return 0;
}

void V_lin_db_uncond_frame_t::ForgetPublisher()
{
    station = nullptr;
    if (transmitters)
        transmitters->symbol = nullptr;
}

int V_lin_db_uncond_frame_t::GetSignalOffset(const char* signalName) const
{
    if (!signalName)
        return -1;
    for (const sigblk* record = signals; record; record = record->next) {
        if (record->name && std::strcmp(record->name, signalName) == 0)
            return record->start_bit;
    }
    return -1;
}

unsigned V_lin_db_uncond_frame_t::SetSignalOffset(const char* signalName, int offset)
{
    for (sigblk* record = signals; record && signalName; record = record->next) {
        if (record->name && std::strcmp(record->name, signalName) == 0) {
            if (offset < 0 || offset > 65535)
                return VGeneralConflicts::kInvalidParameter;
            record->start_bit = static_cast<std::uint16_t>(offset);
            break;
        }
    }
    const VLINConsistencyChecker& checker = GetLINConsistencyChecker();
    unsigned result = 0;
    if (!checker.AreSignalsNotOverlapping(this))
        result |= VUnconditionalFrameConflicts::kLINSignalsOverlapInFrame;
    if (std::strcmp(Protocol(), "2.1") != 0 && !checker.AreByteBoundariesRespected(this))
        result |= VUnconditionalFrameConflicts::kLINWrongByteBoundryCrossing;
    return result;
}

I_lin_db_sig_t_ext* V_lin_db_uncond_frame_t::GetSignals()
{
    return object(signals);
}

const I_lin_db_sig_t_ext* V_lin_db_uncond_frame_t::GetSignals() const
{
    return object(signals);
}

unsigned V_lin_db_uncond_frame_t::InsertSignalRecord(I_lin_db_sig_t_ext* signal, int position)
{
    if (!signal)
        return VGeneralConflicts::kInvalidParameter;
    unsigned result = 0;
    const I_lin_db_sym_t* signalPublisher = signal->GetPublisher();
    const I_lin_db_sym_t* framePublisher = GetPublisher();
    if (signalPublisher && framePublisher) {
        const char* a = signalPublisher->GetName();
        const char* b = framePublisher->GetName();
        if (!a || !b || std::strcmp(a, b) != 0)
            result |= VUnconditionalFrameConflicts::kLDFNotAllFrameSignalsSamePublisher;
    }
    Insert(signal, static_cast<unsigned>(position < 0 ? 0 : position));
    ++signal_count;
    signal->message = this;
    return result;
}

unsigned V_lin_db_uncond_frame_t::SetNext(I_lin_db_uncond_frame_t* frame)
{
    if (frame && mDatabase)
        DatabaseAccess::enterMessageList(*mDatabase, frame);
    mNext = frame;
    return 0;
}

unsigned V_lin_db_uncond_frame_t::AddSignal(I_lin_db_sig_t_ext* signal, int position)
{
    if (!signal)
        return VGeneralConflicts::kInvalidParameter;
    if (!mDatabase)
        return InsertSignalRecord(signal, position);
    LINdbUniqData& index = DatabaseAccess::index(*mDatabase);
    const char* signalName = signal->name ? signal->name : "";
    if (!LINdbUniqData::contains(index.frameSignalNames, signalName)) {
        index.frameSignalNames.emplace(signalName, signal);
        return InsertSignalRecord(signal, position);
    }
    // The signal is in another frame already: this frame gets an object of its own.
    auto* source = static_cast<V_lin_db_sig_t_ext*>(signal);
    auto* copy = new V_lin_db_sig_t_ext(*source);
    const unsigned result = InsertSignalRecord(copy, position);
    VFrameSignalDirector& director = DatabaseAccess::director(*mDatabase);
    if (!source->IsShared()) {
        source->SetShared(true);
        source->SetFirstPlacement(true);
        director.Register(source);
    }
    copy->SetShared(true);
    director.Register(copy);
    const sigblk* before = nullptr;
    for (const sigblk* record = signals; record; before = record, record = record->next) {
        if (record == copy) {
            if (before)
                copy->start_bit = static_cast<std::uint16_t>(before->start_bit + copy->length + 1);
            break;
        }
    }
    return result;
}

void V_lin_db_uncond_frame_t::RemoveSignal(I_lin_db_sig_t_ext* signal)
{
    if (!signal)
        return;
    bool listed = false;
    for (const sigblk* record = signals; record && !listed; record = record->next)
        listed = record == signal;
    if (!listed)
        return;
    auto* placed = static_cast<V_lin_db_sig_t_ext*>(signal);
    if (placed->IsShared() && mDatabase)
        DatabaseAccess::director(*mDatabase).Unregister(placed);
    Remove(signal);
    // The object is in no frame now; when no frame holds the signal any more, placing it again puts
    // the signal itself into the frame.
    signal->message = nullptr;
    signal->next = nullptr;
    if (mDatabase && signal->name && !DatabaseAccess::placedInAFrame(*mDatabase, signal->name))
        DatabaseAccess::index(*mDatabase).frameSignalNames.erase(std::string(signal->name));
}

void V_lin_db_uncond_frame_t::RemoveAllSignals()
{
    while (signals)
        RemoveSignal(object(signals));
}

int V_lin_db_uncond_frame_t::GetOptionalValue1(int* value) const
{
    if (value)
        *value = mOptionalValue1.value_or(0);
    return mOptionalValue1 ? 1 : 0;
}

unsigned V_lin_db_uncond_frame_t::SetOptionalValue1(int value)
{
    mOptionalValue1 = value;
    return 0;
}

int V_lin_db_uncond_frame_t::GetOptionalValue2(int* value) const
{
    if (value)
        *value = mOptionalValue2.value_or(0);
    return mOptionalValue2 ? 1 : 0;
}

unsigned V_lin_db_uncond_frame_t::SetOptionalValue2(int value)
{
    mOptionalValue2 = value;
    return 0;
}

// ---- associated frame ----

unsigned V_lin_db_associated_frame::SetNext(I_lin_db_associated_frame* entry)
{
    mNext = entry;
    return 0;
}

unsigned V_lin_db_associated_frame::SetFrame(I_lin_db_uncond_frame_t* frame)
{
    if (!frame)
        return VGeneralConflicts::kInvalidParameter;
    mFrame = frame;
    return 0;
}
