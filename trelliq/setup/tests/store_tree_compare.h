// Compares two store item trees: type ids, every value byte for byte (in id order), and the child
// groups in order. Header only, for the tests and the fuzz targets.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "calbrin/calbrin.h"

namespace storetest {

inline std::vector<std::uint16_t> valueIds(StoreItem* item)
{
    std::vector<std::uint16_t> ids(CBX_getValueList(item, nullptr, 0));
    if (!ids.empty())
        CBX_getValueList(item, ids.data(), static_cast<std::uint32_t>(ids.size()));
    std::sort(ids.begin(), ids.end());
    return ids;
}

inline std::vector<std::uint16_t> typeIds(StoreItem* item)
{
    std::vector<std::uint16_t> ids(CBX_getTypeList(item, nullptr, 0));
    if (!ids.empty())
        CBX_getTypeList(item, ids.data(), static_cast<std::uint32_t>(ids.size()));
    return ids;
}

inline std::vector<std::uint8_t> valueBytes(StoreItem* item, std::uint16_t vid)
{
    std::vector<std::uint8_t> bytes(CBX_getValueSize(item, vid));
    if (!bytes.empty())
        bytes.resize(CBX_getValue(item, vid, bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    return bytes;
}

/// Empty when the trees are equal, else where they differ first ("/12:0 value 1011").
inline std::string treeDifference(StoreItem* a, StoreItem* b, const std::string& at = std::string())
{
    if (CBX_getTid(a, nullptr) != CBX_getTid(b, nullptr))
        return at + " type";
    const std::vector<std::uint16_t> values = valueIds(a);
    if (values != valueIds(b))
        return at + " value ids";
    for (std::uint16_t vid : values)
        if (valueBytes(a, vid) != valueBytes(b, vid))
            return at + " value " + std::to_string(vid);
    const std::vector<std::uint16_t> types = typeIds(a);
    if (types != typeIds(b))
        return at + " child types";
    for (std::uint16_t tid : types) {
        const std::uint32_t count = CBX_getItemCount(a, tid);
        if (count != CBX_getItemCount(b, tid))
            return at + " child count " + std::to_string(tid);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::string d = treeDifference(CBX_getItem(a, tid, i), CBX_getItem(b, tid, i),
                at + "/" + std::to_string(tid) + ":" + std::to_string(i));
            if (!d.empty())
                return d;
        }
    }
    return std::string();
}

} // namespace storetest
