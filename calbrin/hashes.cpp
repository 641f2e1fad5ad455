// Content hashes of values, items, groups and trees, cached until a change marks them stale.
#include "calbrin/internal/core.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <algorithm>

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

} // namespace

uint64_t hashStored(const void* data, uint64_t n)
{
    return nonZero(XXH64(data, n, 0));
}

namespace {
void clearCaches(StoreItem* item)
{
    item->valuesHash = 0;
    item->treeHash = 0;
    for (StoreChildGroup* g = item->firstGroup; g; g = g->next) {
        g->hash = 0;
        for (uint32_t i = 0; i < g->count; ++i)
            clearCaches(g->children[i]);
    }
}
} // namespace

void settleHashes(StoreSession* s)
{
    if (!s->hashesDirty)
        return;
    clearCaches(s->root);
    s->hashesDirty = false;
}

void markTreeStale(StoreItem* item)
{
    for (StoreItem* x = item; x;) {
        if (x->treeHash == 0)
            return;
        x->treeHash = 0;
        StoreChildGroup* g = x->parentGroup;
        if (!g || g->hash == 0)
            return;
        g->hash = 0;
        x = g->owner;
    }
}

void markValuesStale(StoreItem* item)
{
    item->valuesHash = 0;
    markTreeStale(item);
}

uint64_t valueHash(StoreSession* s, StoreValue* v)
{
    auto cached = s->valueHashes.find(v);
    if (cached != s->valueHashes.end())
        return cached->second;
    XXH64_state_t st;
    XXH64_reset(&st, 0);
    if (StoreExternalRef* ext = v->external()) {
        const StoreExternalRef& e = *ext;
        put64(&st, e.length);
        put64(&st, e.offset);
        XXH64_update(&st, e.narrowPath.data(), e.narrowPath.size());
        for (char16_t c : e.widePath)
            put16(&st, c);
    } else if (v->inMemory()) {
        XXH64_update(&st, v->data(), v->size);
    } else {
        // Still in the file: hash the stored bytes as they are read, without loading them.
        uint8_t buf[4096];
        try {
            for (uint64_t off = 0; off < v->size; off += sizeof buf) {
                uint64_t take = std::min<uint64_t>(sizeof buf, v->size - off);
                s->file.readAt(v->bytes.offset + off, buf, take);
                XXH64_update(&st, buf, take);
            }
        } catch (const EFileError&) {
            return 1; // unreadable: not cached, so a later call tries again
        }
    }
    uint64_t h = nonZero(XXH64_digest(&st));
    s->valueHashes[v] = h;
    return h;
}

uint64_t valuesHash(StoreItem* item)
{
    if (item->valuesHash)
        return item->valuesHash;
    XXH64_state_t st;
    XXH64_reset(&st, 0);
    for (StoreValue* v = item->firstValue; v; v = v->next) {
        put16(&st, v->vid);
        put64(&st, valueHash(item->session, v));
    }
    item->valuesHash = nonZero(XXH64_digest(&st));
    return item->valuesHash;
}

uint64_t groupHash(StoreChildGroup* g)
{
    if (g->hash)
        return g->hash;
    XXH64_state_t st;
    XXH64_reset(&st, 0);
    put16(&st, g->tid);
    for (uint32_t i = 0; i < g->count; ++i)
        put64(&st, treeHash(g->children[i]));
    g->hash = nonZero(XXH64_digest(&st));
    return g->hash;
}

uint64_t treeHash(StoreItem* item)
{
    if (item->treeHash)
        return item->treeHash;
    XXH64_state_t st;
    XXH64_reset(&st, 0);
    put64(&st, valuesHash(item));
    for (StoreChildGroup* g = item->firstGroup; g; g = g->next)
        put64(&st, groupHash(g));
    item->treeHash = nonZero(XXH64_digest(&st));
    return item->treeHash;
}

} // namespace calbrin
