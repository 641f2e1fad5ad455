// The table adapter class of a polymorphic adapter, for the entry points that take any adapter.
#pragma once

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
#include "editor/database/db_info_ad.h"

#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace editor::writes {

template <typename... Ads> struct AdList
{
};

/// Every adapter class with a table row of its own (the virtual objects have none).
using TableAdapters = AdList<VAttrDefAd, VAttrValAd, VControlUnitAd, VControlUnitEnvVarAd, VControlUnitGroupAd,
    VControlUnitGroupControlUnitAd, VControlUnitNodeAd, VDbInfoAd, VEnvVarAd, VGatewaySignalAd, VMessageAd,
    VMessageSignalAd, VMessageSignalGroupAd, VMultiplexExtAd, VNetworkAd, VNetworkNodeAd, VNetworkNodeGroupAd,
    VNodeAd, VNodeGroupAd, VNodeGroupNodeAd, VNodeRxSigAd, VNodeRxSignalAd, VNodeTxMsgAd, VNodeTxSigAd,
    VObjectValueTableAd, VSignalAd, VSignalGroupAd, VSignalGroupSignalAd, VSignalGroupSignalGroupAd,
    VSignalSubsignalAd, VVTEntryAd, VValueDescriptionAd, VValueTableAd, VVehicleAd, VVehicleControlUnitAd,
    VVehicleControlUnitGroupAd, VVehicleNetworkAd>;

/// The place in the list of the first class the object is, -1 for none; what a class is does not
/// change, so it is asked of the list once per class of object.
template <typename... Ads> int FirstClassOf(VDataAdRoot& object, AdList<Ads...>)
{
    thread_local std::unordered_map<std::type_index, int> known;
    const std::type_index type(typeid(object));
    if (const auto found = known.find(type); found != known.end())
        return found->second;
    int place = 0;
    int first = -1;
    ((first < 0 && dynamic_cast<Ads*>(&object) ? first = place : 0, ++place), ...);
    known.emplace(type, first);
    return first;
}

template <typename F, typename... Ads> bool DispatchIn(VDataAdRoot& object, F&& f, AdList<Ads...> list)
{
    const int first = FirstClassOf(object, list);
    if (first < 0)
        return false;
    int place = 0;
    ((place++ == first ? (f(*dynamic_cast<Ads*>(&object)), 0) : 0), ...);
    return true;
}

/// Calls f with the object as its table adapter class; false (f not called) for a virtual object or
/// an adapter without a table.
template <typename F> bool DispatchWritable(VDataAdRoot& object, F&& f)
{
    if (dynamic_cast<VVirtMessageSignalAd*>(&object))
        return false;
    return DispatchIn(object, f, TableAdapters());
}

} // namespace editor::writes
