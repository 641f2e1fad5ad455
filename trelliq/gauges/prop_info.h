// PropInfo: the shared description of a property key ("gauge/name", "gaugeClass/Group"): its label
// and description texts from the help registry, and the group it is listed under.
#pragma once

#include <cstdint>
#include <memory>

#include "vork/base/string.h"

struct PropInfo
{
    vork::String key;
    vork::String label;
    vork::String description;
    vork::String groupKey; ///< "design", "layout", ...; empty for class keys
    vork::String groupCaption;
    std::uint32_t flags = 0;

    /// Flag bit: the property edits one object at a time (no combined property for several).
    static constexpr std::uint32_t SingleObjectOnly = 0x1;
    bool combinesObjects() const { return (flags & SingleObjectOnly) == 0; }

    /// The one record of the key, made on first use from the help registry (its title and tip); an
    /// unknown key gives a record with empty texts. GUI thread only.
    static std::shared_ptr<PropInfo> find(const vork::String& key);
};
