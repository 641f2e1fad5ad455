// The signal object and the signal group object.
#include "editor/automation/internal/object_impl.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vt_entry_ad.h"

namespace editor::automation {

// The setters of this class all end here. The setter is not run on mAd directly: AssignChanged
// gets it together with the document and the signal, and its result goes to *accepted. The call
// answers S_OK whatever that result is, so a client learns from accepted, not from the HRESULT,
// whether its value was taken.
template <class Setter> pcom::HRESULT VSgbCOMSignal::Change(pcom::LONG* accepted, Setter&& setter)
{
    return DocOp([&]() -> pcom::HRESULT {
        *accepted = AssignChanged(*mDocument, *mAd, setter);
        return pcom::S_OK;
    });
}

// The text is converted before Change starts, and the lambda holds it by reference. Like the other
// setters' lambdas, it must therefore run before Change returns.
pcom::HRESULT VSgbCOMSignal::SetName(pcom::BSTR name, pcom::LONG* accepted)
{
    const std::string text = FromBstr(name);
    return Change(accepted, [&](VSignalAd& copy) { return copy.SetName(text); });
}

pcom::HRESULT VSgbCOMSignal::get_Length(pcom::LONG* length)
{
    return Op([&]() -> pcom::HRESULT {
        *length = mAd->GetBitsize();
        return pcom::S_OK;
    });
}
// length is an input despite being a pointer: it is read when the setter runs and is not written.
// The outcome goes to accepted alone.
pcom::HRESULT VSgbCOMSignal::SetLength(pcom::LONG* length, pcom::LONG* accepted)
{
    return Change(accepted, [&](VSignalAd& copy) { return copy.SetBitsize(*length); });
}
pcom::HRESULT VSgbCOMSignal::get_ByteOrder(pcom::LONG* byteOrder)
{
    return Op([&]() -> pcom::HRESULT {
        *byteOrder = mAd->GetByteOrder();
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMSignal::SetByteOrder(pcom::LONG byteOrder, pcom::LONG* accepted)
{
    return Change(accepted, [&](VSignalAd& copy) { return copy.SetByteorder(byteOrder); });
}
pcom::HRESULT VSgbCOMSignal::get_ValueType(pcom::LONG* valueType)
{
    return Op([&]() -> pcom::HRESULT {
        *valueType = mAd->GetValueType();
        return pcom::S_OK;
    });
}
// The raw number goes straight to SetValuetype with no range check here. The value type also
// decides what get_IsPacketSignal answers, so a change made here can turn a packet signal into a
// plain one or the reverse.
pcom::HRESULT VSgbCOMSignal::SetValueType(pcom::LONG valueType, pcom::LONG* accepted)
{
    return Change(accepted, [&](VSignalAd& copy) { return copy.SetValuetype(valueType); });
}
pcom::HRESULT VSgbCOMSignal::get_Factor(double* factor)
{
    return Op([&]() -> pcom::HRESULT {
        *factor = mAd->GetFactor();
        return pcom::S_OK;
    });
}
// The double comes in by pointer and is only read, as in SetOffset, SetMinimum and SetMaximum.
pcom::HRESULT VSgbCOMSignal::SetFactor(double* factor, pcom::LONG* accepted)
{
    return Change(accepted, [&](VSignalAd& copy) { return copy.SetFormulaFactor(*factor); });
}
pcom::HRESULT VSgbCOMSignal::get_Offset(double* offset)
{
    return Op([&]() -> pcom::HRESULT {
        *offset = mAd->GetOffset();
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMSignal::SetOffset(double* offset, pcom::LONG* accepted)
{
    return Change(accepted, [&](VSignalAd& copy) { return copy.SetFormulaOffset(*offset); });
}
pcom::HRESULT VSgbCOMSignal::get_Minimum(double* minimum)
{
    return Op([&]() -> pcom::HRESULT {
        *minimum = mAd->GetMinimum();
        return pcom::S_OK;
    });
}
// Minimum and maximum are changed by separate calls, each with its own accepted, and neither
// setter here compares the two.
pcom::HRESULT VSgbCOMSignal::SetMinimum(double* minimum, pcom::LONG* accepted)
{
    return Change(accepted, [&](VSignalAd& copy) { return copy.SetMinValue(*minimum); });
}
pcom::HRESULT VSgbCOMSignal::get_Maximum(double* maximum)
{
    return Op([&]() -> pcom::HRESULT {
        *maximum = mAd->GetMaximum();
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMSignal::SetMaximum(double* maximum, pcom::LONG* accepted)
{
    return Change(accepted, [&](VSignalAd& copy) { return copy.SetMaxValue(*maximum); });
}
pcom::HRESULT VSgbCOMSignal::get_Unit(pcom::BSTR* unit)
{
    return Op([&]() -> pcom::HRESULT {
        *unit = ToBstr(mAd->GetUnit());
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMSignal::SetUnit(pcom::BSTR unit, pcom::LONG* accepted)
{
    const std::string text = FromBstr(unit);
    return Change(accepted, [&](VSignalAd& copy) { return copy.SetUnit(text); });
}

// Gathers two kinds of placement: first the signal's own, then, if it is a subsignal, those it has
// through its packets. For a signal placed directly in one message and belonging to a packet that
// two messages carry, with one virtual placement in each, the collection holds three items, the
// direct one first.
pcom::HRESULT VSgbCOMSignal::get_MessageSignals(ISigbaseCollection** collection)
{
    return DocOp([&]() -> pcom::HRESULT {
        CollectionBuilder builder(kFile);
        // The loop walks a vector of its own, so it does not depend on the signal's list staying
        // unchanged while objects are built.
        for (VMessageSignalAd* placement : std::vector<VMessageSignalAd*>(mAd->GetMessageSignals()))
            builder.Add(MessageSignalObject(*placement, mDocument, kFile));
        VSgbDatabase& database = *mAd->GetDatabase();
        if (database.IsSubsignal(*mAd)) {
            std::vector<VSignalAd*> packets;
            database.CollectPacketSignalsOfSignal(*mAd, packets);
            for (VSignalAd* packet : packets) {
                for (VMessageSignalAd* packetPlacement : std::vector<VMessageSignalAd*>(packet->GetMessageSignals())) {
                    std::vector<VVirtMessageSignalAd*> virtuals;
                    database.CollectVirtMessageSignalsOf(*packetPlacement, virtuals);
                    for (VVirtMessageSignalAd* place : virtuals) {
                        // The virtual placements are collected for the packet's placement, not for
                        // this signal, so those of the packet's other members have to be filtered
                        // out.
                        if (place->GetSignalAd().IsEqual(*mAd))
                            builder.Add(VirtualMessageSignalObject(*place, mDocument, kFile));
                    }
                }
            }
        }
        builder.HandOut(collection);
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMSignal::get_IsSubsignal(pcom::LONG* isSubsignal)
{
    return Op([&]() -> pcom::HRESULT {
        *isSubsignal = Flag(mAd->GetDatabase()->IsSubsignal(*mAd));
        return pcom::S_OK;
    });
}

// A signal that is no packet is not an error: the builder stays empty and is still handed out with
// S_OK.
pcom::HRESULT VSgbCOMSignal::get_Subsignals(ISigbaseCollection** collection)
{
    return DocOp([&]() -> pcom::HRESULT {
        CollectionBuilder builder(kFile);
        if (mAd->IsPacketSignal()) {
            std::vector<VSignalSubsignalAd*> members;
            mAd->GetDatabase()->CollectMembersOf(*mAd, members);
            for (VSignalSubsignalAd* member : members)
                builder.Add(SignalObject(member->GetSignalAd(), mDocument, kFile));
        }
        builder.HandOut(collection);
        return pcom::S_OK;
    });
}

pcom::HRESULT VSgbCOMSignal::get_Comment(pcom::BSTR* comment)
{
    return Op([&]() -> pcom::HRESULT {
        *comment = ToBstr(mAd->GetComment());
        return pcom::S_OK;
    });
}
pcom::HRESULT VSgbCOMSignal::SetComment(pcom::BSTR comment, pcom::LONG* accepted)
{
    const std::string text = FromBstr(comment);
    return Change(accepted, [&](VSignalAd& copy) { return copy.SetComment(text); });
}

// Here value type 8 makes a signal a packet. get_Subsignals asks the adapter's IsPacketSignal
// instead, so the two tests have to agree.
pcom::HRESULT VSgbCOMSignal::get_IsPacketSignal(pcom::LONG* isPacket)
{
    return Op([&]() -> pcom::HRESULT {
        *isPacket = Flag(mAd->GetValueType() == 8);
        return pcom::S_OK;
    });
}

// The reverse direction of get_Subsignals: from a member to the packets that contain it. A signal
// that is in no packet gets the collection without items.
pcom::HRESULT VSgbCOMSignal::get_PacketSignals(ISigbaseCollection** collection)
{
    return DocOp([&]() -> pcom::HRESULT {
        CollectionBuilder builder(kFile);
        VSgbDatabase& database = *mAd->GetDatabase();
        if (database.IsSubsignal(*mAd)) {
            std::vector<VSignalAd*> packets;
            database.CollectPacketSignalsOfSignal(*mAd, packets);
            for (VSignalAd* packet : packets)
                builder.Add(SignalObject(*packet, mDocument, kFile));
        }
        builder.HandOut(collection);
        return pcom::S_OK;
    });
}

// The outputs start as -1 and 0, so whichever condition fails later, the caller reads "not found".
// With a link at bit 16 the answer is 16 and 1. A packet that does not contain this signal is a
// normal answer with S_OK and found 0.
pcom::HRESULT VSgbCOMSignal::GetBitOffsetInPacket(ISigbaseSignal2* packet, pcom::LONG* bitOffset, pcom::LONG* found)
{
    return Op([&]() -> pcom::HRESULT {
        *bitOffset = -1;
        *found = 0;
        // Checked after the outputs are preset, so a null packet also leaves -1 and 0 behind.
        Require(packet != nullptr, "packet != 0", kFile);
        pcom::LONG isPacket = 0;
        VSgbDatabase& database = *mAd->GetDatabase();
        // The order matters: the packet is matched against this signal's database before it is
        // asked anything, and its id is looked up only once all the conditions hold.
        if (MayNameRowOf(packet, database) && SUCCEEDED(packet->get_IsPacketSignal(&isPacket)) && isPacket == 1
            && database.IsSubsignal(*mAd)) {
            // The client's interface pointer is turned back into a signal of this database by its
            // id. If no such signal exists, link becomes null and the preset answer stands.
            VSignalAd* packetAd = database.FindSignalByKey(VSgbKey { IdOf(packet, kFile), 0 });
            if (VSignalSubsignalAd* link = packetAd ? database.FindSignalSubsignal(*packetAd, *mAd) : nullptr) {
                *bitOffset = link->GetBitOffset();
                *found = 1;
            }
        }
        return pcom::S_OK;
    });
}

// The signal group object.

pcom::HRESULT VSgbCOMSignalGroup::get_Reserved1(pcom::LONG*)
{
    // The reserved members answer E_NOTIMPL and leave their output arguments unwritten.
    return Op([&]() { return pcom::E_NOTIMPL; });
}
pcom::HRESULT VSgbCOMSignalGroup::SetReserved1(pcom::LONG, pcom::LONG*)
{
    return Op([&]() { return pcom::E_NOTIMPL; });
}
pcom::HRESULT VSgbCOMSignalGroup::SetComment(pcom::BSTR, pcom::LONG*)
{
    // A group's comment can be read but not set through this interface; accepted stays unwritten.
    return Op([&]() { return pcom::E_NOTIMPL; });
}
pcom::HRESULT VSgbCOMSignalGroup::get_Comment(pcom::BSTR* comment)
{
    return Op([&]() -> pcom::HRESULT {
        *comment = ToBstr(mAd->GetComment());
        return pcom::S_OK;
    });
}
// A group's members are placements in a message, but the client gets the signals behind them.
// Nothing here removes duplicates: two member placements of one signal give two items.
pcom::HRESULT VSgbCOMSignalGroup::get_Signals(ISigbaseCollection** collection)
{
    return DocOp([&]() -> pcom::HRESULT {
        std::vector<VMessageSignalAd*> members;
        mAd->GetDatabase()->CollectSignalGroupSignals(*mAd, members);
        CollectionBuilder builder(kFile);
        for (VMessageSignalAd* member : members)
            builder.Add(SignalObject(member->GetSignalAd(), mDocument, kFile));
        builder.HandOut(collection);
        return pcom::S_OK;
    });
}

} // namespace editor::automation
