// Packet signals: the virtual message signals and virtual receptions of their subsignals, kept in step
// when mappings, subsignals and messages change. None of them is ever written to the provider.
#include "editor/data/database.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/database/internal/source_name.h"
#include "editor/shell/assertion.h"

#include <algorithm>
#include <set>
#include <vector>

namespace editor {

void VSgbDatabase::AddVirtMessageSignals(VMessageSignalAd& messageSignal)
{
    SgbAssert(messageSignal.GetSignalAd().IsPacketSignal(), "signal.IsPacketSignal()", kDatabaseSource, __LINE__);
    std::vector<VVirtMessageSignalAd*> present;
    std::set<DB_ID> subsignals;
    for (VVirtMessageSignalAd* virt : CollectVirtMessageSignalsOf(messageSignal, present))
        subsignals.insert(virt->GetObjectKey().id);
    std::vector<VSignalSubsignalAd*> rows;
    for (VSignalSubsignalAd* row : CollectMembersOf(messageSignal.GetSignalAd(), rows)) {
        SgbAssert(row != nullptr, "pSigSubsig", kDatabaseSource, __LINE__);
        if (!subsignals.insert(row->GetObjectKey().id).second)
            continue;
        VVirtMessageSignalAd* virt = MakeVirtMessageSignal(*row, messageSignal.GetMessageAd());
        SgbAssert(virt != nullptr, "pVirtMsgSig", kDatabaseSource, __LINE__);
        mVirtMessageSignals->AddDataAd(*virt);
    }
}

void VSgbDatabase::AddVirtMessageSignalsOfMessage(VMessageAd& message)
{
    const std::vector<VMessageSignalAd*> mappings = message.GetMessageSignals();
    for (VMessageSignalAd* ms : mappings)
        if (ms->GetSignalAd().IsPacketSignal())
            AddVirtMessageSignals(*ms);
}

void VSgbDatabase::AddVirtMessageSignalsOfSubsignal(VSignalAd& packetSignal, VSignalAd& subSignal)
{
    SgbAssert(packetSignal.IsPacketSignal(), "true == packetSignal.IsPacketSignal()", kDatabaseSource, __LINE__);
    if (VSignalSubsignalAd* row = FindSignalSubsignal(packetSignal, subSignal))
        AddVirtMessageSignalsOfSubsignal(*row);
}

void VSgbDatabase::AddVirtMessageSignalsOfSubsignal(VSignalSubsignalAd& subsignal)
{
    std::vector<VMessageSignalAd*> mappings;
    CollectReferencing(subsignal.GetPacketSignalAd(), mappings);
    // One per message, in the order the mappings name them.
    std::vector<VMessageAd*> messages;
    for (VMessageSignalAd* ms : mappings)
        if (std::find(messages.begin(), messages.end(), &ms->GetMessageAd()) == messages.end())
            messages.push_back(&ms->GetMessageAd());
    for (VMessageAd* message : messages) {
        VVirtMessageSignalAd* virt = MakeVirtMessageSignal(subsignal, *message);
        SgbAssert(virt != nullptr, "pNewVirtMsgSig", kDatabaseSource, __LINE__);
        mVirtMessageSignals->AddDataAd(*virt);
    }
}

void VSgbDatabase::AddVirtNodeRxSignalsOfSubsignal(VSignalAd& packetSignal, VSignalAd& subSignal)
{
    SgbAssert(packetSignal.IsPacketSignal(), "true == packetSignal.IsPacketSignal()", kDatabaseSource, __LINE__);
    if (VSignalSubsignalAd* row = FindSignalSubsignal(packetSignal, subSignal))
        AddVirtNodeRxSignalsOfSubsignal(*row);
}

void VSgbDatabase::AddVirtNodeRxSignalsOfSubsignal(VSignalSubsignalAd& subsignal)
{
    for (VNodeRxSignalAd* rx : CollectNodeRxSignalsBySignal(subsignal.GetPacketSignalAd())) {
        SgbAssert(rx != nullptr, "pNodeRxSignal", kDatabaseSource, __LINE__);
        VMessageSignalAd& packetMapping = rx->GetMessageSignalAd();
        SgbAssert(packetMapping.GetSignalAd().IsPacketSignal(), "true == msgPacketSig.IsPacketSignal()",
            kDatabaseSource, __LINE__);
        std::vector<VVirtMessageSignalAd*> virtuals;
        for (VVirtMessageSignalAd* virt : CollectVirtMessageSignalsOf(packetMapping, virtuals)) {
            SgbAssert(virt != nullptr, "pVirtMsgSig", kDatabaseSource, __LINE__);
            if (virt->GetObjectKey() != subsignal.GetObjectKey())
                continue;
            auto* received = new VVirtNodeRxSignalAd(*virt, rx->GetNodeAd());
            mVirtNodeRxSignals->AddDataAd(*received);
            break;
        }
    }
}

void VSgbDatabase::RemoveVirtMessageSignals(VMessageSignalAd& messageSignal)
{
    SgbAssert(messageSignal.GetSignalAd().IsPacketSignal(), "signal.IsPacketSignal()", kDatabaseSource, __LINE__);
    std::vector<VVirtMessageSignalAd*> virtuals;
    RemoveVirtMessageSignals(CollectVirtMessageSignalsOf(messageSignal, virtuals));
}

void VSgbDatabase::RemoveVirtMessageSignalsOfMessage(VMessageAd& message)
{
    std::vector<VVirtMessageSignalAd*> gone;
    for (VVirtMessageSignalAd* virt : *mVirtMessageSignals)
        if (*virt->GetMessageAd().GetDbID() == *message.GetDbID())
            gone.push_back(virt);
    const std::size_t sizeAll = mVirtMessageSignals->size();
    RemoveVirtMessageSignals(gone);
    const std::size_t sizeNew = mVirtMessageSignals->size();
    SgbAssert(sizeNew == sizeAll - gone.size(), "sizeNew == (sizeAll - sizeDel)", kDatabaseSource, __LINE__);
}

void VSgbDatabase::RemoveVirtMessageSignalsOfSubsignal(VSignalAd& packetSignal, VSignalAd& subSignal)
{
    SgbAssert(packetSignal.IsPacketSignal(), "true == packetSignal.IsPacketSignal()", kDatabaseSource, __LINE__);
    if (VSignalSubsignalAd* row = FindSignalSubsignal(packetSignal, subSignal))
        RemoveVirtMessageSignalsOfSubsignal(*row);
}

void VSgbDatabase::RemoveVirtMessageSignalsOfSubsignal(const VSignalSubsignalAd& subsignal)
{
    std::vector<VVirtMessageSignalAd*> virtuals;
    RemoveVirtMessageSignals(CollectVirtMessageSignalsOfSubsignal(subsignal, virtuals));
}

void VSgbDatabase::RemoveVirtNodeRxSignalsOfSubsignal(VSignalAd& packetSignal, VSignalAd& subSignal)
{
    SgbAssert(packetSignal.IsPacketSignal(), "true == packetSignal.IsPacketSignal()", kDatabaseSource, __LINE__);
    if (VSignalSubsignalAd* row = FindSignalSubsignal(packetSignal, subSignal))
        RemoveVirtNodeRxSignalsOfSubsignal(*row);
}

void VSgbDatabase::RemoveVirtNodeRxSignalsOfSubsignal(const VSignalSubsignalAd& subsignal)
{
    std::vector<VVirtNodeRxSignalAd*> gone;
    CollectVirtNodeRxSignalsOfSubsignal(subsignal, gone);
    for (VVirtNodeRxSignalAd* virt : gone)
        mVirtNodeRxSignals->RemoveDataAd(*virt);
}

// The hooks of the subsignal commands.

void VSgbDatabase::AddSubsignalMessageSignals(VSignalAd& packetSignal, VSignalAd& subSignal)
{
    AddVirtMessageSignalsOfSubsignal(packetSignal, subSignal);
}

void VSgbDatabase::AddSubsignalNodeRxSignals(VSignalAd& packetSignal, VSignalAd& subSignal)
{
    AddVirtNodeRxSignalsOfSubsignal(packetSignal, subSignal);
}

void VSgbDatabase::RemoveSubsignalMessageSignals(VSignalSubsignalAd& link)
{
    RemoveVirtMessageSignalsOfSubsignal(link);
}

void VSgbDatabase::RemoveSubsignalNodeRxSignals(VSignalSubsignalAd& link)
{
    RemoveVirtNodeRxSignalsOfSubsignal(link);
}

} // namespace editor
