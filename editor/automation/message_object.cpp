// The message object and the message signal object.
#include "editor/automation/internal/object_impl.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vt_entry_ad.h"

namespace editor::automation {

// Common path of the message setters. The setter edits the copy it is handed, not mAd, and what
// AssignChanged returns goes to accepted while the HRESULT stays S_OK.
template <class Setter> pcom::HRESULT VSgbCOMMessage::Change(pcom::LONG* accepted, Setter&& setter)
{
    // DocOp rather than Op, because the body dereferences mDocument; the plain getters read only
    // the adapter and use Op.
    return DocOp([&]() -> pcom::HRESULT {
        *accepted = AssignChanged(*mDocument, *mAd, setter);
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMMessage::SetName(pcom::BSTR name, pcom::LONG* accepted)
{
    // The lambda captures this string by reference, so the setter must have run before the method
    // returns.
    const std::string text = FromBstr(name);
    return Change(accepted, [&](VMessageAd& copy) { return copy.SetName(text); });
}
pcom::HRESULT VSgbCOMMessage::get_CanId(pcom::LONG* id)
{
    return Op([&]() -> pcom::HRESULT {
        *id = mAd->GetCanId();
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMMessage::SetCanId(pcom::LONG id, pcom::LONG* accepted)
{
    // The database comes from mAd, not from the copy. As the expression stands inside the lambda,
    // mAd is not touched until DocOp runs the body.
    return Change(accepted, [&](VMessageAd& copy) { return copy.SetCanId(id, *mAd->GetDatabase()); });
}
pcom::HRESULT VSgbCOMMessage::get_IdFormat(pcom::LONG* format)
{
    return Op([&]() -> pcom::HRESULT {
        *format = mAd->GetIdFormat();
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMMessage::SetIdFormat(pcom::LONG format, pcom::LONG* accepted)
{
    return Change(accepted, [&](VMessageAd& copy) { return copy.SetIdFormat(format); });
}
pcom::HRESULT VSgbCOMMessage::get_Dlc(pcom::LONG* dlc)
{
    return Op([&]() -> pcom::HRESULT {
        *dlc = mAd->GetDlc();
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMMessage::SetDlc(pcom::LONG dlc, pcom::LONG* accepted)
{
    return Change(accepted, [&](VMessageAd& copy) { return copy.SetDlc(dlc); });
}
pcom::HRESULT VSgbCOMMessage::get_TxMethod(pcom::BSTR* method)
{
    // By COM convention the caller owns the returned string and frees it.
    return Op([&]() -> pcom::HRESULT {
        *method = ToBstr(mAd->GetTxMethodText());
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMMessage::get_CycleTime(pcom::LONG* cycleTime)
{
    return Op([&]() -> pcom::HRESULT {
        *cycleTime = mAd->GetCycleTime();
        return pcom::S_OK;
    });
}

// Each placement is followed directly by its virtual ones: placements A and B, where A has virtual
// places A1 and A2, give the order A, A1, A2, B.
pcom::HRESULT VSgbCOMMessage::get_MessageSignals(ISigbaseCollection** collection)
{
    return DocOp([&]() -> pcom::HRESULT {
        CollectionBuilder builder(kFile);
        VSgbDatabase& database = *mAd->GetDatabase();
        // The loop runs over its own copy of the list, so a change to the message's list while
        // objects are being made cannot invalidate the iteration.
        for (VMessageSignalAd* placement : std::vector<VMessageSignalAd*>(mAd->GetMessageSignals())) {
            builder.Add(MessageSignalObject(*placement, mDocument, kFile));
            // Declared inside the loop so that each placement starts with an empty list and places
            // of the previous one are not added again.
            std::vector<VVirtMessageSignalAd*> virtuals;
            database.CollectVirtMessageSignalsOf(*placement, virtuals);
            for (VVirtMessageSignalAd* place : virtuals)
                builder.Add(VirtualMessageSignalObject(*place, mDocument, kFile));
        }
        builder.HandOut(collection);
        return pcom::S_OK;
    });
}

// Collects the groups that contain the message and then their direct child groups, two levels in
// all. Nothing filters repeats, so a group found on both levels appears twice.
pcom::HRESULT VSgbCOMMessage::get_SignalGroups(ISigbaseCollection** collection)
{
    return DocOp([&]() -> pcom::HRESULT {
        VSgbDatabase& database = *mAd->GetDatabase();
        std::vector<VSignalGroupAd*> groups;
        for (VMessageSignalGroupAd* relation : database.CollectGroupsContaining(*mAd))
            groups.push_back(&relation->GetSignalGroupAd());
        // Fixed before the loop appends to the same vector, so appended groups are not expanded
        // themselves. With G1 and G2 found first and G3 a child of G1, the count stays 2 and the
        // children of G3 are not visited. The index stays valid when push_back reallocates, which
        // an iterator would not.
        const std::size_t firstLevel = groups.size();
        for (std::size_t i = 0; i < firstLevel; ++i) {
            for (VSignalGroupSignalGroupAd* nested : database.CollectGroupsOf(*groups[i]))
                groups.push_back(&nested->GetChildGroupAd());
        }
        CollectionBuilder builder(kFile);
        for (VSignalGroupAd* group : groups)
            builder.Add(MakeObject<VSgbCOMSignalGroup, ISigbaseSignalGroup>(kFile, group, mDocument));
        builder.HandOut(collection);
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMMessage::get_Comment(pcom::BSTR* comment)
{
    return Op([&]() -> pcom::HRESULT {
        *comment = ToBstr(mAd->GetComment());
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMMessage::SetComment(pcom::BSTR comment, pcom::LONG* accepted)
{
    const std::string text = FromBstr(comment);
    return Change(accepted, [&](VMessageAd& copy) { return copy.SetComment(text); });
}

// With layout set it copies the message signals, otherwise the multiplex extensions, from source
// into this message.
pcom::HRESULT VSgbCOMMessage::Copy(ISigbaseMessage* source, pcom::LONG* ok, bool layout)
{
    return DocOp([&]() -> pcom::HRESULT {
        Require(source != nullptr, "source != 0", kFile);
        // The source is looked up by its id in the database of this message, so the foreign
        // interface pointer is never cast to an object class. The lines below dereference the
        // result and rely on Require not returning when it is null.
        VMessageAd* sourceAd = mAd->GetDatabase()->FindMessageByKey(VSgbKey { IdOf(source, kFile), 0 });
        Require(sourceAd != nullptr, "pSourceMessageAd", kFile);
        // The lookup went by id alone, so the source object itself is tested as well. This is the
        // one case that answers with ok 0 and S_OK.
        if (!MayNameRowOf(source, *mAd->GetDatabase())) {
            *ok = 0;
            return pcom::S_OK;
        }
        const VValidationResultSet result = layout ? mDocument->CopyMessageSignals(*sourceAd, *mAd, nullptr)
                                                   : mDocument->CopyMultiplexExtensions(*sourceAd, *mAd, nullptr);
        // A failed copy goes through Require and not through ok, so a caller must not expect 0 for
        // it.
        Require(result.Type() == 0, "res.IsOk()", kFile);
        *ok = 1;
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMMessage::CopyExtendedMultiplexing(ISigbaseMessage* source, pcom::LONG* ok)
{
    return Copy(source, ok, false);
}
pcom::HRESULT VSgbCOMMessage::CopyLayout(ISigbaseMessage* source, pcom::LONG* ok)
{
    return Copy(source, ok, true);
}

// The message signal object.

void VSgbCOMMessageSignal::InitVirtual(VVirtMessageSignalAd* adapter, VSgbDatabaseDocument* document)
{
    // The null base adapter makes the methods below take their mVirtualAd branch.
    Init(nullptr, document);
    mVirtualAd = adapter;
}

VDataAdRoot* VSgbCOMMessageSignal::RootAd() const
{
    // The two adapter pointers have different types, so both are cast to the common base to give
    // the conditional one type. With neither set the result is null.
    return mAd ? static_cast<VDataAdRoot*>(mAd) : static_cast<VDataAdRoot*>(mVirtualAd);
}

template <class Body> pcom::HRESULT VSgbCOMMessageSignal::BoundOp(Body&& body)
{
    return DocOp(std::forward<Body>(body));
}

// A virtual placement cannot be changed: accepted becomes 0 and the setter is not called, which is
// why the setters may use mAd without a test. overlapPasses is handed on to AssignChanged; the two
// position setters pass true, the multiplex setters false.
template <class Setter>
pcom::HRESULT VSgbCOMMessageSignal::Change(pcom::LONG* accepted, bool overlapPasses, Setter&& setter)
{
    return DocOp([&]() -> pcom::HRESULT {
        *accepted = mAd ? AssignChanged(*mDocument, *mAd, setter, overlapPasses) : 0;
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMMessageSignal::get_Message(ISigbaseMessage** message)
{
    return BoundOp([&]() -> pcom::HRESULT {
        // Both branches yield a reference, so no adapter is copied.
        VMessageAd& messageAd = mAd ? mAd->GetMessageAd() : mVirtualAd->GetMessageAd();
        *message = MessageObject(messageAd, mDocument, kFile).detach();
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMMessageSignal::get_Signal(ISigbaseSignal** signal)
{
    return BoundOp([&]() -> pcom::HRESULT {
        VSignalAd& signalAd = mAd ? mAd->GetSignalAd() : mVirtualAd->GetSignalAd();
        *signal = SignalObject(signalAd, mDocument, kFile).detach();
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMMessageSignal::get_StartBit(pcom::LONG* startBit)
{
    return Op([&]() -> pcom::HRESULT {
        *startBit = mAd ? mAd->GetStartBit() : mVirtualAd->GetStartBit();
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMMessageSignal::SetStartBit(pcom::LONG startBit, pcom::LONG* accepted)
{
    return Change(accepted, true, [&](VMessageSignalAd& copy) { return copy.SetOffset(startBit, *mAd->GetDatabase()); });
}
pcom::HRESULT VSgbCOMMessageSignal::get_BitPosition(pcom::LONG* position)
{
    return Op([&]() -> pcom::HRESULT {
        // Reads the offset stored in the row, while get_StartBit asks the adapter. Its counterpart
        // is SetBitPosition, which uses SetStoredStartBit; SetStartBit goes through SetOffset
        // instead.
        if (mAd)
            *position = mAd->GetRow().offset.value;
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMMessageSignal::SetBitPosition(pcom::LONG position, pcom::LONG* accepted)
{
    // This step runs before Change and thus outside the checks of DocOp, so it tests the adapter
    // and the link itself. Guarded has its own result, which is not used, so Change follows
    // whatever happens here.
    if (mAd && mLink.Alive())
        Guarded([&]() -> pcom::HRESULT {
            mAd->GetDatabase()->LinkMultiplexExtensions();
            return pcom::S_OK;
        });
    return Change(accepted, true, [&](VMessageSignalAd& copy) { return copy.SetStoredStartBit(position); });
}
pcom::HRESULT VSgbCOMMessageSignal::get_MultiplexValue(pcom::LONG* value)
{
    return Op([&]() -> pcom::HRESULT {
        if (mAd) {
            *value = mAd->GetMultiplexValue();
        } else if (VMessageSignalAd* packet = mVirtualAd->GetPacketMessageSignalAd()) {
            // A virtual placement takes its value from the packet's message signal, and only if
            // that one has a multiplexor.
            if (packet->GetMultiplexor())
                *value = packet->GetMultiplexValue();
        }
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMMessageSignal::SetMultiplexValue(pcom::LONG value, pcom::LONG* accepted)
{
    return Change(accepted, false, [&](VMessageSignalAd& copy) {
        // Setting a value also marks the signal as multiplexed, even for the value 0. The adapter
        // calls give no result to pass on, so a default one is returned.
        copy.SetMultiplexValue(value);
        copy.SetMultiplexed(true);
        return VValidationResult();
    });
}
pcom::HRESULT VSgbCOMMessageSignal::get_IsMultiplexed(pcom::LONG* multiplexed)
{
    return Op([&]() -> pcom::HRESULT {
        if (mAd) {
            *multiplexed = Flag(mAd->IsMultiplexedSignal());
        } else {
            VMessageSignalAd* packet = mVirtualAd->GetPacketMessageSignalAd();
            *multiplexed = Flag(packet && packet->GetMultiplexor());
        }
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMMessageSignal::SetMultiplexed(pcom::LONG flag, pcom::LONG* accepted)
{
    return Change(accepted, false, [&](VMessageSignalAd& copy) {
        // Only the flag is passed on; this method does not set a multiplex value, so turning the
        // flag on with a chosen value is the job of SetMultiplexValue.
        copy.SetMultiplexed(flag != 0);
        return VValidationResult();
    });
}
pcom::HRESULT VSgbCOMMessageSignal::get_IsMultiplexor(pcom::LONG* multiplexor)
{
    // A virtual placement has no mAd and therefore always answers no.
    return Op([&]() -> pcom::HRESULT {
        *multiplexor = Flag(mAd && mAd->IsMultiplexor());
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMMessageSignal::get_Multiplexor(ISigbaseMessageSignal** multiplexor)
{
    return BoundOp([&]() -> pcom::HRESULT {
        if (mAd) {
            // Having no multiplexor is a normal case and gives a null pointer with S_OK, so
            // clients must test the pointer.
            VMessageSignalAd* found = mAd->GetMultiplexor();
            *multiplexor = found ? MessageSignalObject(*found, mDocument, kFile).detach() : nullptr;
        } else if (VMessageSignalAd* packet = mVirtualAd->GetPacketMessageSignalAd()) {
            if (VMessageSignalAd* found = packet->GetMultiplexor())
                *multiplexor = MessageSignalObject(*found, mDocument, kFile).detach();
        }
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMMessageSignal::SetMultiplexor(pcom::LONG flag, pcom::LONG* accepted)
{
    return Change(accepted, false, [&](VMessageSignalAd& copy) {
        // Takes a flag and marks this signal itself, so it pairs with get_IsMultiplexor and not
        // with get_Multiplexor, which returns another message signal.
        copy.SetMultiplexor(flag != 0);
        return VValidationResult();
    });
}

} // namespace editor::automation
