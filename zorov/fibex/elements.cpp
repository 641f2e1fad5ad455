// Element objects of the FIBEX import: ownership, record links and the setters of the readers.
#include "zorov/fibex/internal/elements.h"

#include "zorov/core/heap.h"
#include "zorov/core/record_functions.h"
#include "zorov/fibex/internal/xcp.h"

#include <cstring>

namespace {
char* heapText(const char* text)
{
    return text ? sig_db_strdup(text) : nullptr;
}
} // namespace

// ---- ECUs ----

VFibexExportedECU::VFibexExportedECU(Fibex::XmlNode* node, FrameByTriggeringId* frames)
    : mNode(node)
    , mFrames(frames)
{
    static_cast<symblk&>(*this) = symblk {};
}

VFibexExportedECU::~VFibexExportedECU()
{
    sig_db_mfree(name);
    sig_db_mfree(comment);
    sig_db_free_attr_list(attrs);
}

VFibexExportedECU* VFibexExportedECU::FromRecord(symblk* record)
{
    return record ? static_cast<VFibexExportedECU*>(static_cast<IFibexExportedECU*>(record)) : nullptr;
}

IFibexExportedECU* VFibexExportedECU::GetNext()
{
    return FromRecord(symblk::next);
}

IFibexController* VFibexExportedECU::GetFirstController()
{
    return mControllers.empty() ? nullptr : mControllers.front().get();
}

IXCPECUExtension* VFibexExportedECU::GetXCPECUExtension()
{
    if (!mXcpRead) {
        mXcpRead = true;
        static const FrameByTriggeringId noFrames;
        mXcpExtension = Fibex::ReadXcpEcuExtension(mNode, mFrames ? *mFrames : noFrames);
    }
    return mXcpExtension.get();
}

void VFibexExportedECU::SetNext(VFibexExportedECU* next)
{
    symblk::next = next;
}

// ---- signal types ----

VFibexSignalType::VFibexSignalType()
{
    static_cast<sigtype&>(*this) = sigtype {};
    flags = kSigFlagSigned;
    factor = 1.0;
    max = 1.0;
}

VFibexSignalType::~VFibexSignalType()
{
    sig_db_mfree(comment);
    sig_db_free_attr_list(attrs);
}

VFibexSignalType* VFibexSignalType::FromRecord(sigtype* record)
{
    return record ? static_cast<VFibexSignalType*>(static_cast<IFibexSignalType*>(record)) : nullptr;
}

IFibexSignalType* VFibexSignalType::GetNext()
{
    return FromRecord(sigtype::next);
}

void VFibexSignalType::SetShortName(const char* text)
{
    mShortName = text ? text : "";
    std::memset(name, 0, sizeof name);
    std::strncpy(name, mShortName.c_str(), kSigDbNameMax);
}

void VFibexSignalType::SetUnit(const char* text)
{
    std::memset(unit, 0, sizeof unit);
    std::strncpy(unit, text ? text : "", kSigDbNameMax);
}

// ---- signal instances ----

VFibexFlexRaySignalInstance::VFibexFlexRaySignalInstance()
{
    static_cast<sigblk&>(*this) = sigblk {};
    factor = 1.0;
}

VFibexFlexRaySignalInstance::~VFibexFlexRaySignalInstance()
{
    sig_db_mfree(name);
    sig_db_free_rx_list(receivers);
    sig_db_free_val_list(value_list);
    sig_db_mfree(comment);
    sig_db_free_attr_list(attrs);
    sig_db_free_muxor_val_range_list(mux_ranges);
}

VFibexFlexRaySignalInstance* VFibexFlexRaySignalInstance::FromRecord(sigblk* record)
{
    return record
        ? static_cast<VFibexFlexRaySignalInstance*>(static_cast<IFibexFlexRaySignalInstance*>(record))
        : nullptr;
}

IFibexFlexRaySignalInstance* VFibexFlexRaySignalInstance::GetNext()
{
    return FromRecord(sigblk::next);
}

// ---- signal groups ----

VFlexRaySignalGroup::VFlexRaySignalGroup()
{
    static_cast<siggroupblk&>(*this) = siggroupblk {};
}

VFlexRaySignalGroup::~VFlexRaySignalGroup()
{
    sig_db_free_siglist_entries(signals);
    sig_db_free_siglist_entries(aux_list);
    sig_db_mfree(mComment);
    message = nullptr;
    next = nullptr;
}

VFlexRaySignalGroup* VFlexRaySignalGroup::FromRecord(siggroupblk* record)
{
    return record ? static_cast<VFlexRaySignalGroup*>(static_cast<IFlexRaySignalGroup*>(record)) : nullptr;
}

void VFlexRaySignalGroup::SetName(const char* text)
{
    if (!text)
        return;
    mFullName = text;
    std::memset(name, 0, sizeof name);
    std::strncpy(name, text, kSigDbNameMax);
}

void VFlexRaySignalGroup::SetComment(const char* text)
{
    if (!text)
        return;
    sig_db_mfree(mComment);
    mComment = heapText(text);
}

// ---- frames ----

VFibexFlexRayFrame::VFibexFlexRayFrame(Fibex::XmlNode* node)
    : mNode(node)
{
    static_cast<msgblk&>(*this) = msgblk {};
}

VFibexFlexRayFrame::~VFibexFlexRayFrame()
{
    sig_db_mfree(name);
    sig_db_free_attr_list(attrs);
    sig_db_free_rx_list(transmitters);
    sig_db_free_rx_list(mReceivers);
    while (siggroupblk* group = groups) {
        groups = group->next;
        delete VFlexRaySignalGroup::FromRecord(group);
    }
    while (sigblk* signal = signals) {
        signals = signal->next;
        delete VFibexFlexRaySignalInstance::FromRecord(signal);
    }
    sig_db_mfree(comment);
    mContainedPdus.clear();
    mContainingFrames.clear();
    mAbsolutelyScheduledTimings.clear();
    mCyclicTimings.clear();
    mEventControlledTimings.clear();
}

VFibexFlexRayFrame* VFibexFlexRayFrame::FromRecord(msgblk* record)
{
    return record ? static_cast<VFibexFlexRayFrame*>(static_cast<IFibexFlexRayFrame*>(record)) : nullptr;
}

IFibexFlexRayFrame* VFibexFlexRayFrame::GetNext()
{
    return FromRecord(msgblk::next);
}

IFibexCyclicTiming* VFibexFlexRayFrame::GetCyclicTiming(unsigned index)
{
    return index < mCyclicTimings.size() ? mCyclicTimings[index].get() : nullptr;
}

IFibexAbsolutelyScheduledTiming* VFibexFlexRayFrame::GetAbsolutelyScheduledTiming(unsigned index)
{
    return index < mAbsolutelyScheduledTimings.size() ? mAbsolutelyScheduledTimings[index].get() : nullptr;
}

IFlexRayFrameList* VFibexFlexRayFrame::GetFirstPdu()
{
    return mContainedPdus.empty() ? nullptr : mContainedPdus.front().get();
}

IFlexRayFrameList* VFibexFlexRayFrame::GetFirstContainingFrame()
{
    return mContainingFrames.empty() ? nullptr : mContainingFrames.front().get();
}

IXCPFrameExtension* VFibexFlexRayFrame::GetXCPFrameExtension()
{
    if (!mXcpRead) {
        mXcpRead = true;
        mXcpExtension = Fibex::ReadXcpFrameExtension(mNode);
    }
    return mXcpExtension.get();
}

void VFibexFlexRayFrame::AddAbsolutelyScheduledTiming(std::unique_ptr<VFibexAbsolutelyScheduledTiming> timing)
{
    mAbsolutelyScheduledTimings.push_back(std::move(timing));
}

void VFibexFlexRayFrame::AddCyclicTiming(std::unique_ptr<VFibexCyclicTiming> timing)
{
    mCyclicTimings.push_back(std::move(timing));
}

void VFibexFlexRayFrame::AddEventControlledTiming(std::unique_ptr<VFibexEventControlledTiming> timing)
{
    mEventControlledTimings.push_back(std::move(timing));
}

void VFibexFlexRayFrame::SetName(char* heapName, const char* shortName)
{
    sig_db_mfree(name);
    name = heapName;
    mShortName = shortName ? shortName : "";
}

void VFibexFlexRayFrame::SetNameAndShortName(const char* text)
{
    sig_db_mfree(name);
    name = heapText(text);
    mShortName = text ? text : "";
}

void VFibexFlexRayFrame::chain(std::vector<std::unique_ptr<VFlexRayFrameList>>& list)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->SetNext(i + 1 < list.size() ? list[i + 1].get() : nullptr);
}

void VFibexFlexRayFrame::SetContainedPdus(const std::vector<VFlexRayFrameList*>& entries)
{
    mContainedPdus.clear();
    for (VFlexRayFrameList* entry : entries)
        mContainedPdus.push_back(std::make_unique<VFlexRayFrameList>(*entry));
    chain(mContainedPdus);
}

void VFibexFlexRayFrame::AddContainingFrame(
    IFibexFlexRayFrame* frame, std::int32_t first, std::int32_t second)
{
    // The carrying frame's entry keeps (update bit, byte offset); this one mirrors it.
    mContainingFrames.push_back(std::make_unique<VFlexRayFrameList>(frame, second, first));
    chain(mContainingFrames);
}

void VFibexFlexRayFrame::AddTransmitter(IFibexExportedECU* ecu)
{
    if (!ecu)
        return;
    rxblk* entry = sig_db_create_rx(ecu);
    if (!entry)
        return;
    rxblk** link = &transmitters;
    while (*link)
        link = &(*link)->next;
    *link = entry;
}

void VFibexFlexRayFrame::SetReceivers(const std::vector<IFibexExportedECU*>& ecus)
{
    rxblk** link = &mReceivers;
    while (*link)
        link = &(*link)->next;
    for (IFibexExportedECU* ecu : ecus) {
        rxblk* entry = sig_db_create_rx(ecu);
        if (!entry)
            continue;
        *link = entry;
        link = &entry->next;
    }
}

std::vector<VFibexEventControlledTiming*> VFibexFlexRayFrame::EventControlledTimings() const
{
    std::vector<VFibexEventControlledTiming*> timings;
    for (const auto& timing : mEventControlledTimings)
        timings.push_back(timing.get());
    return timings;
}

void VFibexFlexRayFrame::AddContainedPdu(
    IFibexFlexRayFrame* pdu, std::int32_t updateBit, std::int32_t byteOffset)
{
    mContainedPdus.push_back(std::make_unique<VFlexRayFrameList>(pdu, updateBit, byteOffset));
    chain(mContainedPdus);
}

std::vector<VFlexRayFrameList*> VFibexFlexRayFrame::ContainedPdus() const
{
    std::vector<VFlexRayFrameList*> entries;
    for (const auto& entry : mContainedPdus)
        entries.push_back(entry.get());
    return entries;
}

VFlexRayFrameList* VFibexFlexRayFrame::FindContainingFrame(IFibexFlexRayFrame* frame) const
{
    for (const auto& entry : mContainingFrames) {
        if (entry->GetFrame() == frame)
            return entry.get();
    }
    return nullptr;
}
