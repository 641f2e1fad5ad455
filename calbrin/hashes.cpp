// Content hashes of values, items, groups and trees, cached in the session until a change marks them
// stale. Item hashes live beside the items, so items stay small.
#include "calbrin/internal/hashes.h"

#include "calbrin/internal/refs.h"

#include "calbrin/internal/values.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace calbrin {
namespace {

uint64_t nonZero(uint64_t h)
{
    return h ? h : 1;
}

void put16(XXH64_state_t* st, uint16_t v)
{
    uint8_t b[2] = { uint8_t(v), uint8_t(v >> 8) };
    XXH64_update(st, b, 2);
}

void put64(XXH64_state_t* st, uint64_t v)
{
    uint8_t b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = uint8_t(v >> (8 * i));
    XXH64_update(st, b, 8);
}

uint64_t cachedTree(const StoreSession* s, const StoreItem* item)
{
    auto it = s->itemHashes.find(item);
    return it == s->itemHashes.end() ? 0 : it->second.tree;
}

} // namespace

uint64_t hashStored(const void* data, uint64_t n)
{
    return nonZero(XXH64(data, n, 0));
}

void settleHashes(StoreSession* s)
{
    if (!s->hashesDirty)
        return;
    s->itemHashes.clear();
    s->hashesDirty = false;
}

void markTreeStale(StoreItem* item)
{
    ++sessionOf(item)->changeStamp;
    markTreeGrown(item);
}

void markTreeGrown(StoreItem* item)
{
    StoreSession* s = sessionOf(item);
    ++s->editStamp;
    if (s->itemHashes.empty())
        return;
    // A stale item has stale ancestors: the walk ends at the first one already stale.
    for (StoreItem* x = item; x; x = x->parent) {
        auto it = s->itemHashes.find(x);
        if (it == s->itemHashes.end() || it->second.tree == 0)
            return;
        it->second.tree = 0;
    }
}

void markValuesStale(StoreItem* item, uint16_t vid)
{
    StoreSession* s = sessionOf(item);
    ++s->editStamp;
    findIndexValueChanged(item, vid);
    if (s->itemHashes.empty())
        return;
    auto it = s->itemHashes.find(item);
    if (it != s->itemHashes.end())
        it->second.values = 0;
    markTreeGrown(item);
}

// Values in memory up to this size are hashed again rather than looked up: hashing them costs less
// than a search of the cache, which then stays small.
constexpr uint64_t kCachedValueHash = 256;

uint64_t valueHash(StoreSession* s, const ValueView& v)
{
    const bool cache = v.record && (v.size > kCachedValueHash || !v.inMemory() || v.record->external());
    if (cache) {
        auto cached = s->valueHashes.find(v.record);
        if (cached != s->valueHashes.end())
            return cached->second;
    }
    XXH64_state_t st;
    XXH64_reset(&st, 0);
    if (StoreExternalRef* ext = v.record ? v.record->external() : nullptr) {
        const StoreExternalRef& e = *ext;
        put64(&st, e.length);
        put64(&st, e.offset);
        XXH64_update(&st, e.narrowPath.data(), e.narrowPath.size());
        for (char16_t c : e.widePath)
            put16(&st, c);
    } else if (v.bytes || v.size == 0) {
        XXH64_update(&st, v.bytes, v.size);
    } else {
        // Still in the file: hash the stored bytes as they are read, without loading them.
        uint8_t buf[4096];
        try {
            for (uint64_t off = 0; off < v.size; off += sizeof buf) {
                uint64_t take = std::min<uint64_t>(sizeof buf, v.size - off);
                readView(s, v, off, buf, take);
                XXH64_update(&st, buf, take);
            }
        } catch (const EFileError&) {
            return 1; // unreadable: not cached, so a later call tries again
        }
    }
    uint64_t h = nonZero(XXH64_digest(&st));
    if (cache)
        s->valueHashes[v.record] = h;
    return h;
}

uint64_t valuesHash(StoreItem* item)
{
    StoreSession* s = sessionOf(item);
    ItemHashes& cached = s->itemHashes[item];
    if (cached.values)
        return cached.values;
    XXH64_state_t st;
    XXH64_reset(&st, 0);
    forEachValue(item, [&](const ValueView& v) {
        put16(&st, v.vid);
        put64(&st, valueHash(s, v));
    });
    uint64_t h = nonZero(XXH64_digest(&st));
    s->itemHashes[item].values = h; // the entry may have moved while value hashes were cached
    return h;
}

namespace {

// Hash of a group whose children's tree hashes are all cached.
uint64_t groupHashOfCached(const StoreSession* s, const StoreChildGroup& g)
{
    XXH64_state_t st;
    XXH64_reset(&st, 0);
    put16(&st, g.tid);
    StoreItem* const* kids = g.children();
    for (uint32_t i = 0; i < g.count; ++i)
        put64(&st, cachedTree(s, kids[i]));
    return nonZero(XXH64_digest(&st));
}

} // namespace

uint64_t treeHash(StoreItem* top)
{
    StoreSession* s = sessionOf(top);
    if (uint64_t h = cachedTree(s, top))
        return h;
    // Children first, each item once its children's hashes are known.
    std::vector<std::pair<StoreItem*, bool>> stack { { top, false } };
    while (!stack.empty()) {
        StoreItem* item = stack.back().first;
        if (cachedTree(s, item)) {
            stack.pop_back();
            continue;
        }
        if (!stack.back().second) {
            stack.back().second = true;
            forEachChild(item, [&](StoreItem* child) {
                if (!cachedTree(s, child))
                    stack.emplace_back(child, false);
            });
            continue;
        }
        XXH64_state_t st;
        XXH64_reset(&st, 0);
        put64(&st, valuesHash(item));
        for (uint32_t g = 0; g < item->groupCount; ++g)
            put64(&st, groupHashOfCached(s, item->groups[g]));
        s->itemHashes[item].tree = nonZero(XXH64_digest(&st));
        stack.pop_back();
    }
    return cachedTree(s, top);
}

uint64_t groupHash(StoreItem* item, const StoreChildGroup& g)
{
    StoreItem* const* kids = g.children();
    for (uint32_t i = 0; i < g.count; ++i)
        treeHash(kids[i]);
    return groupHashOfCached(sessionOf(item), g);
}

} // namespace calbrin
