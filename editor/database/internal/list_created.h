// Listing a new adapter of this database with the links of its kind: the creations and the transfers
// share it.
#pragma once

#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/message_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"

#include <type_traits>

namespace editor {

// Puts the adapter into the list of its class, then picks the linking steps at compile time by the
// exact type. A class without a branch is only listed. The adapters it refers to must already be
// set, since the link steps reach them through its getters.
template <typename Ad> void VSgbDatabase::ListCreated(Ad& dataAd)
{
    DataAdList(dataAd).AddDataAd(dataAd);
    if constexpr (std::is_same_v<Ad, VAttrDefAd>) {
        // Sorting after the add puts the new definition in its place by operator<; positions taken
        // earlier may then name other definitions.
        mAttrDefs->Sort([](const VAttrDefAd& a, const VAttrDefAd& b) { return a < b; });
        MoveAttributes(dataAd, dataAd.GetAttrObjectType(), true);
    } else if constexpr (std::is_same_v<Ad, VMessageSignalAd>) {
        dataAd.GetMessageAd().AddMessageSignal(&dataAd);
        dataAd.GetSignalAd().AddMessageSignal(&dataAd);
        // Also run for a new multiplex extension, so it happens whichever of the two kinds is
        // listed last.
        UnlinkMultiplexExtensions();
    } else if constexpr (std::is_same_v<Ad, VMultiplexExtAd>) {
        UnlinkMultiplexExtensions();
    } else if constexpr (std::is_same_v<Ad, VNodeRxSignalAd>) {
        dataAd.GetNodeAd().AddRxSignal(&dataAd);
        dataAd.GetMessageSignalAd().AddRxSignal(&dataAd);
    }
}

} // namespace editor
