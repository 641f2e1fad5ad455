#include "editor/adapters/group_ad.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vehicle_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/shell/settings.h"
#include "editor/strings/res_string.h"

#include <map>

namespace editor {

VSgbKey& LastGroupDbId()
{
    static VSgbKey last { 0, DBSTATUS_S_OK };
    return last;
}

void VNodeGroupAd::MarkModified(VSgbDatabase& database)
{
    for (VNetworkNodeGroupAd* link : database.GetNetworkNodeGroupAds())
        if (link->IsObject(*this))
            link->GetNetworkAd().MarkModified(database);
}

void VSignalGroupAd::MarkModified(VSgbDatabase& database)
{
    for (VMessageSignalGroupAd* link : database.GetMessageSignalGroupAds())
        if (link->IsObject(*this))
            link->GetMessageAd().MarkModified(database);
}

std::string VSignalGroupAd::GetGroupTypeText() const
{
    switch (GetGroupType()) {
    case Multiplexor:
        return VResString(33423).str();
    case Multiplexed:
        return VResString(33424).str();
    default:
        return VResString(33267).str();
    }
}

void VControlUnitGroupAd::MarkModified(VSgbDatabase& database)
{
    for (VVehicleControlUnitGroupAd* link : database.GetVehicleControlUnitGroupAds())
        if (link->IsObject(*this))
            link->GetVehicleAd().MarkModified(database);
}

VNodeAd& VNodeGroupNodeAd::GetNodeAd() const
{
    return static_cast<VNodeAd&>(*mMember);
}

VNetworkAd& VNetworkNodeGroupAd::GetNetworkAd() const
{
    return static_cast<VNetworkAd&>(*mParent);
}

std::string VSignalGroupSignalGroupAd::GetDisplayName() const
{
    std::string text = GetChildGroupAd().GetName();
    if (GetChildGroupAd().GetGroupType() == VSignalGroupAd::Multiplexed)
        text += " (" + FormatIdValue(static_cast<std::uint32_t>(GetObjectValue()), GetNumberFormat()) + ")";
    return text;
}

VValidationResult VSignalGroupSignalGroupAd::SetObjectValue(int value)
{
    mRow.optObjectValue.Set(value, DBSTATUS_S_OK);
    return VValidationResult();
}

VMessageSignalAd& VSignalGroupSignalAd::GetMessageSignalAd() const
{
    return static_cast<VMessageSignalAd&>(*mMember);
}

VMessageAd& VMessageSignalGroupAd::GetMessageAd() const
{
    return static_cast<VMessageAd&>(*mParent);
}

VValidationResult VMessageSignalGroupAd::SetObjectValue(int value)
{
    mRow.optObjectValue.Set(value, DBSTATUS_S_OK);
    return VValidationResult();
}

VValidationResult VMessageSignalGroupAd::SetMultiplexorSignal(const VMessageSignalAd* signal)
{
    if (signal) {
        rows::CopyColumn(mRow.optObjectRef1, *signal->GetDbID());
        rows::CopyColumn(mRow.optObjectRef2, *signal->GetOptID1());
    } else {
        mRow.optObjectRef1 = NullKey();
        mRow.optObjectRef2 = NullKey();
    }
    return VValidationResult();
}

VMessageSignalAd* VMessageSignalGroupAd::LookupMultiplexorSignal(VSgbDatabase& database) const
{
    return database.FindItem(mRow.optObjectRef1, mRow.optObjectRef2);
}

bool VMessageSignalGroupAd::IsMultiplexorSignal(const VMessageSignalAd& signal) const
{
    return mRow.optObjectRef1 == *signal.GetDbID() && mRow.optObjectRef2 == *signal.GetOptID1();
}

VControlUnitAd& VControlUnitGroupControlUnitAd::GetControlUnitAd() const
{
    return static_cast<VControlUnitAd&>(*mMember);
}

VVehicleAd& VVehicleControlUnitGroupAd::GetVehicleAd() const
{
    return static_cast<VVehicleAd&>(*mParent);
}

// Subsignals.

namespace {

/// The bit number counted the other way inside its byte.
int Reflect(int x)
{
    return (x / 8) * 8 + 7 - (x % 8);
}

int EndBitOf(int offset, const VSignalAd& signal)
{
    return offset + signal.GetBitsize() - 1;
}

/// The subsignals keyed by their end bit, reflected where the byte order differs from byteOrder; of
/// equal keys the first wins.
std::map<int, const VSignalSubsignalAd*> ByEndBit(const std::vector<VSignalSubsignalAd*>& list, int byteOrder)
{
    std::map<int, const VSignalSubsignalAd*> out;
    for (const VSignalSubsignalAd* link : list) {
        int k = link->GetEndBit();
        if (link->GetSignalAd().GetByteOrder() != byteOrder)
            k = Reflect(k);
        out.try_emplace(k, link);
    }
    return out;
}

} // namespace

VSignalAd& VSignalSubsignalAd::GetPacketSignalAd() const
{
    return static_cast<VSignalAd&>(*mParent);
}

VSignalAd& VSignalSubsignalAd::GetSignalAd() const
{
    return static_cast<VSignalAd&>(*mMember);
}

int VSignalSubsignalAd::GetEndBit() const
{
    return EndBitOf(GetBitOffset(), GetSignalAd());
}

VValidationResult VSignalSubsignalAd::SetBitOffset(int offset)
{
    VValidationResult entry = CheckSubsignalRange(offset, GetSignalAd());
    if (entry.Code() < 120)
        mRow.optObjectValue.Set(offset, DBSTATUS_S_OK);
    return entry;
}

std::string VSignalSubsignalAd::GetLayoutText() const
{
    return GetPacketSignalAd().GetName() + " : " + GetSignalAd().GetName();
}

void VSignalSubsignalAd::GetListRow(std::vector<std::string>& texts) const
{
    texts.push_back(GetSignalAd().GetDisplayName());
    texts.push_back(GetPacketSignalAd().GetDisplayName());
    texts.push_back(std::to_string(GetBitOffset()));
    texts.push_back(std::to_string(GetSignalAd().GetBitsize()));
}

VValidationResultSet VSignalSubsignalAd::Validate(VSgbDatabase& database)
{
    VValidationResultSet result = ValidateColumns();
    result.Add(CheckSubsignalRange(GetBitOffset(), GetSignalAd()));
    result.Append(ValidateSubsignalPlacement(GetBitOffset(), *this, database));
    if (result.Type() >= 244)
        TraceValidationResult(result.Type(), "valRes", "Data\\SigbaseDataAdGroup", 900);
    return result;
}

VValidationResult CheckSubsignalRange(int offset, const VSignalAd& signal)
{
    return offset < 0 || EndBitOf(offset, signal) > 63 ? VValidationResult(224) : VValidationResult();
}

VValidationResultSet CheckSubsignalOverlap(
    int offset, const VSignalSubsignalAd& subsignal, const std::vector<VSignalSubsignalAd*>& list)
{
    VValidationResultSet result;
    const VSignalAd& signal = subsignal.GetSignalAd();
    const int start = offset;
    const int end = EndBitOf(offset, signal);
    for (const VSignalSubsignalAd* other : list) {
        if (*other->GetSignalAd().GetDbID() == *signal.GetDbID())
            continue;
        for (int e = start; e <= end; ++e) {
            const int x = signal.GetByteOrder() == 1 ? Reflect(e) : e;
            const int y = other->GetSignalAd().GetByteOrder() == 1 ? Reflect(x) : x;
            if (other->GetStartBit() <= y && y <= other->GetEndBit()) {
                result.Add(VValidationResult(100).AddParam(other->GetQualifiedName()));
                break;
            }
        }
    }
    return result;
}

VValidationResultSet ValidateSubsignalPlacement(
    int offset, const VSignalSubsignalAd& subsignal, VSgbDatabase& database)
{
    std::vector<VSignalSubsignalAd*> list;
    for (VSignalSubsignalAd* link : database.GetSignalSubsignalAds())
        if (link->IsParent(subsignal.GetPacketSignalAd()))
            list.push_back(link);
    return CheckSubsignalOverlap(offset, subsignal, list);
}

int SubsignalUsedBits(const std::vector<VSignalSubsignalAd*>& list, int packetByteOrder)
{
    const auto keyed = ByEndBit(list, packetByteOrder);
    if (keyed.empty())
        return 0;
    const auto& [k, link] = *keyed.rbegin();
    const VSignalAd& signal = link->GetSignalAd();
    if (signal.GetByteOrder() == packetByteOrder)
        return k + 1;
    return k + std::min(Reflect(k) % 8 + 1, signal.GetBitsize());
}

int NextFreeBitOffset(const std::vector<VSignalSubsignalAd*>& list, const VSignalAd& signal)
{
    const int byteOrder = signal.GetByteOrder();
    const auto keyed = ByEndBit(list, byteOrder);
    if (keyed.empty())
        return 0;
    const auto& [k, link] = *keyed.rbegin();
    int offset = link->GetSignalAd().GetByteOrder() == byteOrder
        ? link->GetBitOffset() + link->GetSignalAd().GetBitsize()
        : k - (k % 8) + 8;
    if (CheckSubsignalRange(offset, signal).Code() != 0)
        offset = 64 - signal.GetBitsize();
    return offset;
}

} // namespace editor
