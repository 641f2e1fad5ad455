// Searches over the adapter lists that several query sources share.
#pragma once

#include "editor/data/data_ad_list.h"

namespace editor::detail {

/// The first adapter of the list that satisfies the predicate; null when none does.
template <typename Ad, typename Pred> Ad* FirstOf(const VSgbDataAdList<Ad>& list, Pred&& pred)
{
    for (Ad* ad : list)
        if (pred(*ad))
            return ad;
    return nullptr;
}

} // namespace editor::detail
