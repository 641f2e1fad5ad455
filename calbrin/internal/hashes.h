// Content hashes of values, items, groups and trees, cached until a change marks them stale.
#pragma once

#include "calbrin/internal/session.h"

#include <cstdint>

namespace calbrin {

/// Marks the item's values hash and its tree hash stale (and the tree hashes above it), and tells the
/// find index that the value vid changed (0: any of the item's values).
void markValuesStale(StoreItem* item, uint16_t vid = 0);
/// Marks the item's tree hash stale, and its ancestors' up to the first one that is stale already; the
/// session's change stamp moves on (the find index is dropped).
void markTreeStale(StoreItem* item);
/// The same after children were appended to a group the item had already: the find index stays.
void markTreeGrown(StoreItem* item);
/// Hash of a value's stored bytes; cached for value records.
uint64_t valueHash(StoreSession* s, const ValueView& v);
/// Forgets the cached hash of a value record whose bytes change or that is freed.
inline void forgetValueHash(StoreSession* s, const StoreValue* v)
{
    if (!s->valueHashes.empty())
        s->valueHashes.erase(v);
}
uint64_t valuesHash(StoreItem* item);
/// Tree hash of the item, computed without recursion.
uint64_t treeHash(StoreItem* item);
/// Hash of the item's group of children.
uint64_t groupHash(StoreItem* item, const StoreChildGroup& g);
/// XXH64 (seed 0) of stored bytes; never 0.
uint64_t hashStored(const void* data, uint64_t n);
/// Drops every cached item hash after a change whose item is not known (a partial write).
void settleHashes(StoreSession* s);

} // namespace calbrin
