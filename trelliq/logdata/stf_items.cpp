/*
 * Converts between items of the store tree and plain C++ values: positions become paths, and
 * stored UTF-8 becomes strings or GUIDs. pathOf and resolvePath are inverses, so a path taken from
 * an item leads back to it while the tree keeps its shape. Text reads go through readNarrowText,
 * whose bytes readText decodes and readGuid parses. Nothing is kept between calls; the state lives
 * in the items passed in.
 */
#include "trelliq/logdata/stf_items.h"

#include <algorithm>

#include "setupvocab/vocabulary.h"

namespace zdm::stf {

ItemPath pathOf(StoreItem* item)
{
    ItemPath path;
    for (StoreItem* at = item; at != nullptr; at = CBX_getParent(at)) {
        if (CBX_getParent(at) == nullptr)
            break; // the root adds no step
        std::int32_t index = 0;
        const std::uint32_t tid = CBX_getTid(at, &index);
        // Steps are collected from the item upwards, so they come out deepest first and are
        // reversed after the loop.
        path.push_back({ static_cast<std::uint16_t>(tid), index });
    }
    std::reverse(path.begin(), path.end());
    return path;
}

StoreItem* resolvePath(StoreSession* session, const ItemPath& path)
{
    StoreItem* item = CBX_getRoot(session);
    for (const PathStep& step : path) {
        if (item == nullptr || step.index < 0 || static_cast<std::uint32_t>(step.index) >= CBX_getItemCount(item, step.tid))
            return nullptr;
        item = CBX_getItem(item, step.tid, static_cast<std::uint32_t>(step.index));
    }
    return item;
}

StoreItem* findLogItem(StoreItem* root, int* modelCode)
{
    for (std::uint32_t tid = 1; tid <= 32; ++tid) {
        if (tid == 9 || CBX_getItemCount(root, tid) == 0)
            continue;
        if (modelCode != nullptr)
            *modelCode = static_cast<int>(tid);
        return CBX_getItem(root, tid, 0);
    }
    return nullptr;
}

std::string readNarrowText(StoreItem* item, std::uint32_t vid)
{
    const std::uint32_t needed = CBX_getUtf8(item, vid, nullptr, 0);
    if (needed == 0)
        return {};
    std::string bytes(needed, '\0');
    const std::uint32_t got = CBX_getUtf8(item, vid, bytes.data(), needed);
    if (got == 0 || got > needed)
        return {};
    // got counts the terminating zero, which the string must not keep: for "RPM" got is 4 and the
    // size becomes 3. The check above excludes 0, where got - 1 would wrap.
    bytes.resize(got - 1);
    return bytes;
}

vork::String readText(StoreItem* item, std::uint32_t vid)
{
    const std::string bytes = readNarrowText(item, vid);
    return vork::String::fromUtf8Bytes(bytes.data(), bytes.data() + bytes.size());
}

void writeText(StoreItem* item, std::uint32_t vid, const vork::String& text)
{
    CBX_setUtf8(item, vid, vork::toUtf8(text).c_str());
}

void writeTextOrDelete(StoreItem* item, std::uint32_t vid, const vork::String& text)
{
    if (text.empty())
        CBX_deleteValue(item, vid);
    else
        writeText(item, vid, text);
}

bool readGuid(StoreItem* item, vork::Uuid& guid)
{
    const std::string text = readNarrowText(item, VID_UUID_STR);
    if (text.empty())
        return false;
    // Parsing fills a local, so a parse that fails partway cannot leave guid half written.
    vork::Uuid parsed;
    if (text.size() > 32) {
        if (!vork::Uuid::parse(parsed, text))
            return false;
    } else {
        if (text.size() != 32 || !vork::uuidFromHex(parsed.data(), text.c_str()))
            return false;
    }
    guid = parsed;
    return true;
}

void writeGuid(StoreItem* item, const vork::Uuid& guid)
{
    char hex[33] = {};
    vork::uuidToHex(guid.data(), hex);
    CBX_setUtf8(item, VID_UUID_STR, hex);
}

} // namespace zdm::stf
