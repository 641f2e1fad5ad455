// PropInfo: the shared description of a property key ("gauge/name", "gaugeClass/Group"): its label
// and description texts from the help registry, and the group it is listed under.
#pragma once

#include <memory>

#include "vork/base/string.h"

struct PropInfo
{
    vork::String key;
    vork::String label;
    vork::String description;
    vork::String groupKey; ///< "design", "layout", ...; empty for class keys
    vork::String groupCaption;

    /// The one record of the key, made on first use from the help registry (its title and tip); an
    /// unknown key gives a record with empty texts. GUI thread only.
    static std::shared_ptr<PropInfo> find(const vork::String& key);
};
