// The item tree: items, child groups, appending, deleting, moving, retyping and copying.
#include "calbrin/internal/core.h"

#include <algorithm>
#include <cstring>

namespace calbrin {

StoreItem* newItem(StoreSession* s, StoreChildGroup* parentGroup)
{
    StoreItem* it = s->itemPool.take();
    std::memset(static_cast<void*>(it), 0, sizeof(StoreItem));
    it->session = s;
    it->parentGroup = parentGroup;
    it->blockSize = 2;
    return it;
}

StoreChildGroup* addGroup(StoreItem* item, uint16_t tid)
{
    StoreChildGroup* g = item->session->groupPool.take();
    std::memset(static_cast<void*>(g), 0, sizeof(StoreChildGroup));
    g->owner = item;
    g->tid = tid;
    if (item->lastGroup)
        item->lastGroup->next = g;
    else
        item->firstGroup = g;
    item->lastGroup = g;
    ++item->groupCount;
    return g;
}

namespace {

Storage arrayStorage(uint32_t capacity)
{
    return capacity * sizeof(StoreItem*) <= 4096 ? kClass : kBig;
}

void releaseGroup(StoreSession* s, StoreChildGroup* g)
{
    s->groupHint.store(nullptr, std::memory_order_relaxed);
    if (g->capacity)
        s->arena.release(reinterpret_cast<uint8_t*>(g->children), g->capacity * sizeof(StoreItem*),
            arrayStorage(g->capacity));
    s->groupPool.give(g);
}

void unlinkGroup(StoreItem* item, StoreChildGroup* g)
{
    StoreChildGroup* prev = nullptr;
    for (StoreChildGroup* x = item->firstGroup; x; prev = x, x = x->next)
        if (x == g) {
            if (prev)
                prev->next = g->next;
            else
                item->firstGroup = g->next;
            if (item->lastGroup == g)
                item->lastGroup = prev;
            --item->groupCount;
            return;
        }
}

} // namespace

void groupReserve(StoreSession* s, StoreChildGroup* g, uint32_t capacity)
{
    if (capacity <= g->capacity)
        return;
    Block b = s->arena.allocate(uint64_t(capacity) * sizeof(StoreItem*));
    uint32_t newCap = b.capacity / sizeof(StoreItem*);
    if (g->count)
        std::memcpy(b.ptr, g->children, g->count * sizeof(StoreItem*));
    if (g->capacity)
        s->arena.release(reinterpret_cast<uint8_t*>(g->children), g->capacity * sizeof(StoreItem*),
            arrayStorage(g->capacity));
    g->children = reinterpret_cast<StoreItem**>(b.ptr);
    g->capacity = newCap;
}

void groupPush(StoreChildGroup* g, StoreItem* child)
{
    if (g->count == g->capacity)
        groupReserve(g->owner->session, g, std::max<uint32_t>(2, g->capacity * 2));
    g->children[g->count++] = child;
}

StoreItem* parentOf(const StoreItem* item)
{
    return item->parentGroup ? item->parentGroup->owner : nullptr;
}

uint16_t tidOf(const StoreItem* item)
{
    return item->parentGroup ? item->parentGroup->tid : 0;
}

int32_t indexOf(const StoreItem* item)
{
    if (!item->parentGroup)
        return 0;
    const StoreChildGroup* g = item->parentGroup;
    for (uint32_t i = 0; i < g->count; ++i)
        if (g->children[i] == item)
            return static_cast<int32_t>(i);
    return -1;
}

bool isInSubtree(const StoreItem* item, const StoreItem* top)
{
    for (const StoreItem* x = item; x; x = parentOf(x))
        if (x == top)
            return true;
    return false;
}

void addBlockSize(StoreItem* item, int64_t delta)
{
    if (delta == 0)
        return;
    for (StoreItem* x = item; x; x = parentOf(x))
        x->blockSize += static_cast<uint64_t>(delta);
}

uint64_t computeBlockSize(const StoreItem* item)
{
    uint64_t size = 2;
    for (StoreChildGroup* g = item->firstGroup; g; g = g->next) {
        size += 4;
        for (uint32_t i = 0; i < g->count; ++i)
            size += g->children[i]->blockSize + 4;
    }
    for (StoreValue* v = item->firstValue; v; v = v->next)
        size += storedSizeOnFile(v) + 2;
    return size;
}

void appendItems(StoreItem* item, uint16_t tid, uint32_t count)
{
    StoreSession* s = item->session;
    StoreChildGroup* g = findGroup(item, tid);
    int64_t delta = 0;
    if (!g) {
        g = addGroup(item, tid);
        delta += 4;
    }
    if (count) {
        groupReserve(s, g, g->count + count);
        for (uint32_t i = 0; i < count; ++i)
            g->children[g->count++] = newItem(s, g);
        delta += int64_t(count) * 6;
    }
    addBlockSize(item, delta);
    g->hash = 0;
    markTreeStale(item);
}

void freeItem(StoreItem* item)
{
    StoreSession* s = item->session;
    if (item->refEntry)
        mapForgetEntry(s, item);
    if (!s->bookmarks.empty())
        for (auto& [number, target] : s->bookmarks)
            if (target == item)
                target = nullptr;
    for (StoreValue* v = item->firstValue; v;) {
        StoreValue* next = v->next;
        releaseValueStorage(s, v);
        s->valuePool.give(v);
        v = next;
    }
    for (StoreChildGroup* g = item->firstGroup; g;) {
        StoreChildGroup* next = g->next;
        for (uint32_t i = 0; i < g->count; ++i)
            freeItem(g->children[i]);
        releaseGroup(s, g);
        g = next;
    }
    s->itemPool.give(item);
}

void freeTree(StoreSession* s)
{
    if (s->root)
        freeItem(s->root);
    s->root = nullptr;
}

int32_t deleteChild(StoreItem* item, uint16_t tid, uint32_t index)
{
    markTreeStale(item);
    StoreChildGroup* g = findGroup(item, tid);
    if (!g)
        return kTypeNotFound;
    g->hash = 0;
    if (g->count == 0) {
        // An empty group has nothing to delete but itself.
        unlinkGroup(item, g);
        releaseGroup(item->session, g);
        addBlockSize(item, -4);
        return kOk;
    }
    if (index >= g->count)
        index = g->count - 1;
    StoreItem* child = g->children[index];
    if (item->session->referenceMap)
        mapSubtreeRemoved(child);
    int64_t delta = -int64_t(child->blockSize + 4);
    freeItem(child);
    std::memmove(g->children + index, g->children + index + 1, (g->count - index - 1) * sizeof(StoreItem*));
    --g->count;
    if (g->count == 0) {
        unlinkGroup(item, g);
        releaseGroup(item->session, g);
        delta -= 4;
    }
    addBlockSize(item, delta);
    return kOk;
}

int32_t deleteType(StoreItem* item, uint16_t tid)
{
    markTreeStale(item);
    StoreChildGroup* g = findGroup(item, tid);
    if (!g)
        return kTypeNotFound;
    int64_t delta = -4;
    if (item->session->referenceMap)
        for (uint32_t i = 0; i < g->count; ++i)
            mapSubtreeRemoved(g->children[i]);
    for (uint32_t i = 0; i < g->count; ++i) {
        delta -= int64_t(g->children[i]->blockSize + 4);
        freeItem(g->children[i]);
    }
    unlinkGroup(item, g);
    releaseGroup(item->session, g);
    addBlockSize(item, delta);
    if (item->session->referenceMap)
        mapTypeDeleted(item->session, tid);
    return kOk;
}

void copyChildren(StoreItem* source, StoreItem* target)
{
    for (StoreChildGroup* g = source->firstGroup; g; g = g->next) {
        StoreChildGroup* tg = findGroup(target, g->tid);
        uint32_t k = tg ? tg->count : 0;
        uint32_t n = g->count;
        if (k + n > 0xFFFF)
            throw StoreError { kBadCount };
        appendItems(target, g->tid, n);
        tg = findGroup(target, g->tid);
        for (uint32_t i = 0; i < n; ++i) {
            StoreItem* from = g->children[i];
            StoreItem* to = tg->children[k + i];
            int32_t rc = copyValues(from, to);
            if (rc != kOk)
                throw StoreError { rc };
            copyChildren(from, to);
        }
    }
}

namespace {

// Copies through a serialised snapshot, for targets inside the source's own subtree.
StoreItem* copyBySnapshot(StoreItem* source, StoreItem* target)
{
    StoreSession* s = target->session;
    std::vector<uint8_t> block;
    writeBlock(source->session, source, block);
    StoreItem* tmp = newItem(s, nullptr);
    StoreItem* into = target;
    try {
        readBlockContent(s, tmp, block.data() + 4, block.size() - 4);
        if (source->parentGroup) {
            uint16_t tid = tidOf(source);
            StoreChildGroup* g = findGroup(target, tid);
            if (g && g->count >= 0xFFFF)
                throw StoreError { kBadCount };
            appendItems(target, tid, 1);
            g = findGroup(target, tid);
            into = g->children[g->count - 1];
        }
        int32_t rc = copyValues(tmp, into);
        if (rc != kOk)
            throw StoreError { rc };
        copyChildren(tmp, into);
    } catch (...) {
        freeItem(tmp);
        throw;
    }
    freeItem(tmp);
    return into;
}

} // namespace

StoreItem* copyItem(StoreItem* source, StoreItem* target)
{
    if (isInSubtree(target, source))
        return copyBySnapshot(source, target);
    if (!source->parentGroup) {
        int32_t rc = copyValues(source, target);
        if (rc != kOk)
            throw StoreError { rc };
        copyChildren(source, target);
        return target;
    }
    uint16_t tid = tidOf(source);
    StoreChildGroup* g = findGroup(target, tid);
    if (g && g->count >= 0xFFFF)
        throw StoreError { kBadCount };
    appendItems(target, tid, 1);
    g = findGroup(target, tid);
    StoreItem* copy = g->children[g->count - 1];
    int32_t rc = copyValues(source, copy);
    if (rc != kOk)
        throw StoreError { rc };
    copyChildren(source, copy);
    return copy;
}

} // namespace calbrin
