// Store helpers of the setup tests.
#include "store_helpers.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace setuptest {

// Null is returned only when the append fails. A failure to set the name is not reported, so a
// test that depends on the name has to check it.
StoreItem* add(StoreItem* parent, std::uint16_t tid, const char* name)
{
    if (CBX_appendItems(parent, tid, 1) != 0)
        return nullptr;
    // The append adds one item at the end of its type group, so the new item is the one at count -
    // 1.
    StoreItem* item = CBX_getItem(parent, tid, CBX_getItemCount(parent, tid) - 1);
    if (name)
        CBX_setUtf8(item, 1002, name);
    return item;
}

StoreItem* child(StoreItem* parent, std::uint16_t tid, const char* name)
{
    // 1002 is the value id that add() writes and nameOf() reads, so the three have to keep the
    // same id.
    return CBX_findShallowUtf8(parent, tid, 1002, name);
}

std::string nameOf(StoreItem* item)
{
    char buf[300] = {};
    // A null item and an item without a readable name both give an empty string, so callers cannot
    // tell them apart.
    if (!item || CBX_getUtf8(item, 1002, buf, sizeof buf) == 0)
        return std::string();
    return buf;
}

std::vector<std::string> childNames(StoreItem* parent, std::uint16_t tid)
{
    std::vector<std::string> names;
    const std::uint32_t n = CBX_getItemCount(parent, tid);
    for (std::uint32_t i = 0; i < n; ++i)
        names.push_back(nameOf(CBX_getItem(parent, tid, i)));
    return names;
}

namespace {

// An item with value 5 holding the bytes 01 ff and one empty child of type 12 gives
// "{5=01ff;[12:{}]}".
void dumpInto(StoreItem* item, std::string& out, int depth)
{
    // The first call, without a buffer, only returns the count that sizes the vector; the second
    // fills it. The type list below is read the same way.
    std::vector<std::uint16_t> vids(CBX_getValueList(item, nullptr, 0));
    if (!vids.empty())
        CBX_getValueList(item, vids.data(), static_cast<std::uint32_t>(vids.size()));
    std::sort(vids.begin(), vids.end());
    out += "{";
    for (std::uint16_t vid : vids) {
        std::vector<std::uint8_t> bytes(CBX_getValueSize(item, vid));
        if (!bytes.empty())
            CBX_getValue(item, vid, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        out += std::to_string(vid) + "=";
        for (std::uint8_t b : bytes) {
            // Two digits and the terminator. The fixed width keeps byte 10 as "0a", so
            // neighbouring bytes cannot run together into the same text.
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", b);
            out += hex;
        }
        out += ";";
    }
    std::vector<std::uint16_t> tids(CBX_getTypeList(item, nullptr, 0));
    if (!tids.empty())
        CBX_getTypeList(item, tids.data(), static_cast<std::uint32_t>(tids.size()));
    std::sort(tids.begin(), tids.end());
    for (std::uint16_t tid : tids) {
        out += "[" + std::to_string(tid) + ":";
        const std::uint32_t n = CBX_getItemCount(item, tid);
        for (std::uint32_t i = 0; i < n; ++i)
            dumpInto(CBX_getItem(item, tid, i), out, depth + 1);
        out += "]";
    }
    out += "}";
}

} // namespace

std::string dump(StoreItem* item)
{
    std::string out;
    // Null gives an empty text, which differs from the "{}" of an item that holds nothing.
    if (item)
        dumpInto(item, out, 0);
    return out;
}

std::vector<std::uint8_t> saveToMemory(StoreSession* session)
{
    StoreOpenParams p {};
    p.flags = CBX_TARGET_MEMORY;
    // The size is asked for with the memory flag already set and before there is a target; the
    // buffer is then made to that size. A failed save returns no bytes.
    std::vector<std::uint8_t> bytes(CBX_saveSize(session, &p));
    p.target = bytes.data();
    p.memorySize = bytes.size();
    if (CBX_save(session, &p) != 0)
        bytes.clear();
    return bytes;
}

} // namespace setuptest
