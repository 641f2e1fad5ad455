// Helpers over the item tree of a native log file: item paths, the log item and its model code,
// fixed-size values and texts, and the identity (GUID) value.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "calbrin/calbrin.h"
#include "vork/base/string.h"
#include "vork/sys/uuid.h"

namespace zdm::stf {

/// One step of an item path: the item's type id and its index among the children of that type.
struct PathStep
{
    std::uint16_t tid = 0;
    std::int32_t index = 0;
    friend bool operator==(const PathStep&, const PathStep&) = default;
};

/// The steps from a child of the root down to an item; the root itself has the empty path.
using ItemPath = std::vector<PathStep>;

ItemPath pathOf(StoreItem* item);
/// The item at path, or null when a step's index is past the children of its type. The empty path
/// gives the root.
StoreItem* resolvePath(StoreSession* session, const ItemPath& path);

/// The log item: the first child of root with a type id from 1 to 32 (9 excepted), trying the type
/// ids in ascending order; null when there is none. modelCode gets the type id found.
StoreItem* findLogItem(StoreItem* root, int* modelCode = nullptr);

/// The value when it is stored with exactly sizeof(T) bytes.
template <class T> std::optional<T> readFixed(StoreItem* item, std::uint32_t vid)
{
    T value {};
    if (CBX_getValueSize(item, vid) != sizeof(T) || CBX_getValue(item, vid, &value, sizeof(T)) != sizeof(T))
        return std::nullopt;
    return value;
}

template <class T> T readFixedOr(StoreItem* item, std::uint32_t vid, T fallback)
{
    return readFixed<T>(item, vid).value_or(fallback);
}

template <class T> void writeFixed(StoreItem* item, std::uint32_t vid, T value)
{
    CBX_setValue(item, vid, &value, sizeof(T));
}

/// A text value; empty when absent.
vork::String readText(StoreItem* item, std::uint32_t vid);
std::string readNarrowText(StoreItem* item, std::uint32_t vid);
void writeText(StoreItem* item, std::uint32_t vid, const vork::String& text);
/// writeText, or removes the value when the text is empty.
void writeTextOrDelete(StoreItem* item, std::uint32_t vid, const vork::String& text);

/// Reads VID_UUID_STR into guid: standard UUID text when longer than 32 characters, else 32
/// hexadecimal digits, one pair per byte in storage order. False (guid unchanged) when the value is
/// absent or not a GUID.
bool readGuid(StoreItem* item, vork::Uuid& guid);
/// Writes guid as 32 hexadecimal digits.
void writeGuid(StoreItem* item, const vork::Uuid& guid);

} // namespace zdm::stf
