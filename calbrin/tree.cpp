// The item tree: items, child groups, appending, deleting, moving, retyping and copying, all without
// recursion so that deep trees need no deep stack.
#include "calbrin/internal/tree.h"

#include "calbrin/internal/fileio.h"
#include "calbrin/internal/hashes.h"
#include "calbrin/internal/refs.h"
#include "calbrin/internal/values.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

namespace calbrin {

StoreItem* newItem(TreeStore& store, StoreSession* s, StoreItem* parent, uint16_t tid)
{
    (void)s; // the store's chunks name the session
    StoreItem* it = store.items.take();
    std::memset(static_cast<void*>(it), 0, sizeof(StoreItem));
    it->parent = parent;
    it->tid = tid;
    it->blockSize = 2;
    return it;
}

StoreItem* newItem(StoreSession* s, StoreItem* parent, uint16_t tid)
{
    return newItem(*s->store, s, parent, tid);
}

namespace {

Storage blockStorage(uint64_t bytes)
{
    return bytes <= 4096 ? kClass : kBig;
}

void releaseChildren(ByteArena& arena, StoreChildGroup& g)
{
    if (g.capacity > 1)
        arena.release(reinterpret_cast<uint8_t*>(g.kids.many), g.capacity * sizeof(StoreItem*),
            blockStorage(g.capacity * sizeof(StoreItem*)));
}

void releaseGroups(ByteArena& arena, StoreItem* item)
{
    if (item->groupCapacity) {
        uint64_t bytes = uint64_t(item->groupCapacity) * sizeof(StoreChildGroup);
        arena.release(
            reinterpret_cast<uint8_t*>(item->groups), static_cast<uint32_t>(bytes), blockStorage(bytes));
    }
}

void forgetHints(StoreSession* s)
{
    s->groupHint.store(nullptr, std::memory_order_relaxed);
    s->readHint.store(nullptr, std::memory_order_relaxed);
    s->packedHintItem = nullptr;
}

// Removes the group at position index of the item's groups (its children are gone already).
void removeGroupAt(StoreItem* item, uint32_t index)
{
    StoreSession* s = sessionOf(item);
    forgetHints(s);
    releaseChildren(s->store->arena, item->groups[index]);
    std::memmove(item->groups + index, item->groups + index + 1,
        (item->groupCount - index - 1) * sizeof(StoreChildGroup));
    --item->groupCount;
}

uint32_t groupIndex(const StoreItem* item, const StoreChildGroup* g)
{
    return static_cast<uint32_t>(g - item->groups);
}

} // namespace

StoreChildGroup* findGroupHinted(const StoreItem* item, uint16_t tid)
{
    StoreSession* s = sessionOf(item);
    StoreChildGroup* hint = s->groupHint.load(std::memory_order_relaxed);
    auto at = reinterpret_cast<uintptr_t>(hint);
    auto first = reinterpret_cast<uintptr_t>(item->groups);
    StoreChildGroup* g = nullptr;
    if (hint && at >= first && at < first + item->groupCount * sizeof(StoreChildGroup)) {
        if (hint->tid == tid)
            g = hint;
        else if (hint + 1 < item->groups + item->groupCount && hint[1].tid == tid)
            g = hint + 1;
    }
    if (!g)
        g = findGroup(item, tid);
    if (g)
        s->groupHint.store(g, std::memory_order_relaxed);
    return g;
}

StoreChildGroup* addGroup(StoreItem* item, uint16_t tid)
{
    ByteArena& arena = sessionOf(item)->store->arena;
    if (item->groupCount == item->groupCapacity) {
        uint32_t want = item->groupCapacity < 4 ? item->groupCapacity + 1u : item->groupCapacity * 3u / 2u;
        Block b = arena.allocate(uint64_t(want) * sizeof(StoreChildGroup));
        uint32_t capacity = std::min<uint32_t>(b.capacity / sizeof(StoreChildGroup), 0xFFFF);
        if (item->groupCount)
            std::memcpy(b.ptr, item->groups, item->groupCount * sizeof(StoreChildGroup));
        findIndexGroupsMoved(sessionOf(item), item->groups, item->groupCount);
        releaseGroups(arena, item);
        item->groups = reinterpret_cast<StoreChildGroup*>(b.ptr);
        item->groupCapacity = static_cast<uint16_t>(capacity);
        forgetHints(sessionOf(item));
    }
    StoreChildGroup* g = &item->groups[item->groupCount++];
    std::memset(static_cast<void*>(g), 0, sizeof(StoreChildGroup));
    g->tid = tid;
    return g;
}

void groupReserve(ByteArena& arena, StoreChildGroup* g, uint32_t capacity)
{
    capacity = std::min(capacity, kMaxChildren);
    if (capacity <= g->capacity)
        return;
    // A group that grows a few children at a time grows by half again: past the arena's size classes
    // every block is exact, and a copy per child would make appending quadratic.
    if (g->count > 0)
        capacity = std::min(std::max(capacity, uint32_t(g->count) + uint32_t(g->count) / 2), kMaxChildren);
    if (capacity == 1) {
        g->capacity = 1;
        return;
    }
    Block b = arena.allocate(uint64_t(capacity) * sizeof(StoreItem*));
    uint32_t newCap = std::min<uint32_t>(b.capacity / sizeof(StoreItem*), kMaxChildren);
    if (g->count)
        std::memcpy(b.ptr, g->children(), g->count * sizeof(StoreItem*));
    releaseChildren(arena, *g);
    g->kids.many = reinterpret_cast<StoreItem**>(b.ptr);
    g->capacity = static_cast<uint16_t>(newCap);
}

int32_t indexOf(const StoreItem* item)
{
    if (!item->parent)
        return 0;
    const StoreChildGroup* g = findGroup(item->parent, item->tid);
    if (!g)
        return -1;
    StoreItem* const* kids = g->children();
    // Children are mostly asked for in order: the one found last, or the one after it. Readers on
    // several threads may ask at once (streamed sessions), so the hint is read and written whole.
    std::atomic_ref<uint16_t> hint(const_cast<uint16_t&>(g->lastFound));
    const uint32_t last = hint.load(std::memory_order_relaxed);
    for (uint32_t i = last; i < last + 2 && i < g->count; ++i)
        if (kids[i] == item) {
            hint.store(static_cast<uint16_t>(i), std::memory_order_relaxed);
            return static_cast<int32_t>(i);
        }
    for (uint32_t i = 0; i < g->count; ++i)
        if (kids[i] == item) {
            hint.store(static_cast<uint16_t>(i), std::memory_order_relaxed);
            return static_cast<int32_t>(i);
        }
    return -1;
}

bool isInSubtree(const StoreItem* item, const StoreItem* top)
{
    for (const StoreItem* x = item; x; x = x->parent)
        if (x == top)
            return true;
    return false;
}

void addBlockSize(StoreItem* item, int64_t delta)
{
    if (delta == 0)
        return;
    for (StoreItem* x = item; x; x = x->parent)
        x->blockSize += static_cast<uint64_t>(delta);
}

uint64_t computeBlockSize(const StoreItem* item)
{
    uint64_t size = 2;
    for (uint32_t g = 0; g < item->groupCount; ++g) {
        const StoreChildGroup& group = item->groups[g];
        size += 4;
        StoreItem* const* kids = group.children();
        for (uint32_t i = 0; i < group.count; ++i)
            size += kids[i]->blockSize + 4;
    }
    forEachValue(item, [&size](const ValueView& v) { size += v.size + 2; });
    return size;
}

void appendItems(StoreItem* item, uint16_t tid, uint32_t count)
{
    StoreSession* s = sessionOf(item);
    StoreChildGroup* g = findGroup(item, tid);
    int64_t delta = 0;
    if (!g) {
        g = addGroup(item, tid);
        delta += 4;
    }
    if (count) {
        groupReserve(s->store->arena, g, g->count + count);
        StoreItem** kids = g->children();
        for (uint32_t i = 0; i < count; ++i)
            kids[g->count++] = newItem(s, item, tid);
        delta += int64_t(count) * 6;
    }
    addBlockSize(item, delta);
    // New children go after the old ones, which keep their places: the find index stays.
    markTreeGrown(item);
}

void freeItem(StoreItem* top)
{
    StoreSession* s = sessionOf(top);
    TreeStore& store = *s->store;
    forgetHints(s);
    ++s->changeStamp; // the find index may name freed items or groups
    std::vector<StoreItem*> stack { top };
    while (!stack.empty()) {
        StoreItem* item = stack.back();
        stack.pop_back();
        forEachChild(item, [&stack](StoreItem* child) { stack.push_back(child); });
        if (s->referenceMap)
            mapForgetEntry(s, item);
        if (!s->bookmarks.empty())
            for (auto& [number, target] : s->bookmarks)
                if (target == item)
                    target = nullptr;
        if (!s->itemHashes.empty())
            s->itemHashes.erase(item);
        if (void** client = clientSlot(item))
            *client = nullptr;
        if (!item->packed)
            for (StoreValue* v = item->values.first; v;) {
                StoreValue* next = v->next;
                releaseValueStorage(s, v);
                store.values.give(v);
                v = next;
            }
        for (uint32_t g = 0; g < item->groupCount; ++g)
            releaseChildren(store.arena, item->groups[g]);
        releaseGroups(store.arena, item);
        store.items.give(item);
    }
}

int32_t deleteChild(StoreItem* item, uint16_t tid, uint32_t index)
{
    markTreeStale(item);
    StoreChildGroup* g = findGroup(item, tid);
    if (!g)
        return kTypeNotFound;
    if (g->count == 0) {
        // An empty group has nothing to delete but itself.
        removeGroupAt(item, groupIndex(item, g));
        addBlockSize(item, -4);
        return kOk;
    }
    if (index >= g->count)
        index = g->count - 1u;
    StoreItem** kids = g->children();
    StoreItem* child = kids[index];
    if (sessionOf(item)->referenceMap)
        mapSubtreeRemoved(child);
    int64_t delta = -int64_t(child->blockSize + 4);
    freeItem(child);
    std::memmove(kids + index, kids + index + 1, (g->count - index - 1) * sizeof(StoreItem*));
    --g->count;
    if (g->count == 0) {
        removeGroupAt(item, groupIndex(item, g));
        delta -= 4;
    }
    addBlockSize(item, delta);
    return kOk;
}

int32_t deleteType(StoreItem* item, uint16_t tid)
{
    StoreSession* s = sessionOf(item);
    markTreeStale(item);
    StoreChildGroup* g = findGroup(item, tid);
    if (!g)
        return kTypeNotFound;
    int64_t delta = -4;
    StoreItem** kids = g->children();
    if (s->referenceMap)
        for (uint32_t i = 0; i < g->count; ++i)
            mapSubtreeRemoved(kids[i]);
    for (uint32_t i = 0; i < g->count; ++i) {
        delta -= int64_t(kids[i]->blockSize + 4);
        freeItem(kids[i]);
    }
    g->count = 0;
    removeGroupAt(item, groupIndex(item, g));
    addBlockSize(item, delta);
    if (s->referenceMap)
        mapTypeDeleted(s, tid);
    return kOk;
}

int32_t moveItem(StoreItem* item, uint32_t index)
{
    if (!item->parent)
        return kTypeNotFound;
    StoreChildGroup* g = findGroup(item->parent, item->tid);
    if (!g)
        return kTypeNotFound;
    if (index >= g->count)
        return kBadCount;
    StoreItem** kids = g->children();
    uint32_t p = static_cast<uint32_t>(indexOf(item));
    if (p == index)
        return kOk;
    if (index < p)
        std::memmove(kids + index + 1, kids + index, (p - index) * sizeof(StoreItem*));
    else
        std::memmove(kids + p, kids + p + 1, (index - p) * sizeof(StoreItem*));
    kids[index] = item;
    markTreeStale(item->parent);
    return kOk;
}

int32_t changeTid(StoreItem* item, uint32_t tid)
{
    StoreSession* s = sessionOf(item);
    StoreItem* parent = item->parent;
    if (!parent || item->tid == tid)
        return kOk;
    if (!isTypeId(tid))
        return kInvalidParameter;
    auto newTid = static_cast<uint16_t>(tid);
    StoreChildGroup* g = findGroup(parent, newTid);
    if (g && g->count >= kMaxChildren)
        return kBadCount;
    if (s->referenceMap)
        mapSubtreeRemoved(item);
    if (!g) {
        g = addGroup(parent, newTid);
        addBlockSize(parent, 4);
    }
    groupReserve(s->store->arena, g, g->count + 1u);
    g->children()[g->count++] = item;
    uint16_t oldTid = item->tid;
    StoreChildGroup* old = findGroup(parent, oldTid);
    StoreItem** kids = old->children();
    uint32_t i = 0;
    while (kids[i] != item)
        ++i;
    std::memmove(kids + i, kids + i + 1, (old->count - i - 1) * sizeof(StoreItem*));
    --old->count;
    item->tid = newTid;
    markTreeStale(parent);
    if (old->count == 0)
        deleteType(parent, oldTid);
    if (s->referenceMap)
        mapSubtreeRemoved(item);
    return kOk;
}

namespace {

// Copies the values and the subtree of source into target, pair by pair without recursion. Target must
// not lie inside source's subtree (see viaSnapshot).
void copyTree(StoreItem* source, StoreItem* target)
{
    std::vector<std::pair<StoreItem*, StoreItem*>> pending { { source, target } };
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        int32_t rc = copyValues(from, to);
        if (rc != kOk)
            throw StoreError { rc };
        for (uint32_t gi = 0; gi < from->groupCount; ++gi) {
            uint16_t tid = from->groups[gi].tid;
            uint32_t n = from->groups[gi].count;
            StoreChildGroup* tg = findGroup(to, tid);
            uint32_t k = tg ? tg->count : 0;
            if (k + n > kMaxChildren)
                throw StoreError { kBadCount };
            appendItems(to, tid, n);
            tg = findGroup(to, tid);
            StoreItem* const* fromKids = from->groups[gi].children();
            StoreItem** toKids = tg->children();
            for (uint32_t i = 0; i < n; ++i)
                pending.emplace_back(fromKids[i], toKids[k + i]);
        }
    }
}

// The new child of target that a copy of source goes into: one more child of source's type.
StoreItem* appendCopyTarget(StoreItem* target, uint16_t tid)
{
    StoreChildGroup* g = findGroup(target, tid);
    if (g && g->count >= kMaxChildren)
        throw StoreError { kBadCount };
    appendItems(target, tid, 1);
    g = findGroup(target, tid);
    return g->children()[g->count - 1];
}

// Runs a copy from a snapshot of source taken before target changes: for targets inside the source's
// own subtree.
template <typename F> StoreItem* viaSnapshot(StoreItem* source, StoreItem* target, F&& copy)
{
    StoreSession* s = sessionOf(target);
    std::vector<uint8_t> block;
    writeBlock(sessionOf(source), source, block);
    StoreItem* tmp = readBlock(s, block.data(), block.size());
    StoreItem* result;
    try {
        result = copy(tmp);
    } catch (...) {
        freeItem(tmp);
        throw;
    }
    freeItem(tmp);
    return result;
}

} // namespace

StoreItem* copyItem(StoreItem* source, StoreItem* target)
{
    uint16_t tid = source->tid;
    bool asChild = source->parent != nullptr;
    auto copy = [&](StoreItem* from) {
        StoreItem* into = asChild ? appendCopyTarget(target, tid) : target;
        copyTree(from, into);
        return into;
    };
    if (isInSubtree(target, source))
        return viaSnapshot(source, target, copy);
    return copy(source);
}

void copyContents(StoreItem* source, StoreItem* target)
{
    auto copy = [&](StoreItem* from) {
        copyTree(from, target);
        return target;
    };
    if (isInSubtree(target, source))
        viaSnapshot(source, target, copy);
    else
        copy(source);
}

} // namespace calbrin
