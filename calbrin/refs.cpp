// Find, references with their resolution cache, holders of a value, integrity check and bookmarks.
#include "calbrin/internal/refs.h"

#include "calbrin/internal/hashes.h"
#include "calbrin/internal/text.h"
#include "calbrin/internal/tree.h"
#include "calbrin/internal/values.h"

#include <algorithm>
#include <cstring>

namespace calbrin {

namespace {

uint16_t readU16(StoreSession* s, const ValueView& v)
{
    uint16_t x = 0;
    if (v.size >= 2)
        readView(s, v, 0, &x, 2);
    else if (v.size == 1)
        readView(s, v, 0, &x, 1);
    return x;
}

/// A search key: raw bytes, compared as text up to the first zero for text vids.
struct Key
{
    const uint8_t* data;
    size_t size;
    bool utf8; // compare after turning ANSI candidates into UTF-8
};

size_t textLength(const uint8_t* p, size_t n)
{
    const void* z = std::memchr(p, 0, n);
    return z ? static_cast<const uint8_t*>(z) - p : n;
}

bool isUtf8Payload(const uint8_t* p, size_t n)
{
    size_t z = textLength(p, n);
    return z + 1 < n && p[z + 1] == 3;
}

// The bytes of a value after its class's prefix: in place, or read into buf. False when unreadable.
bool payloadOf(StoreItem* item, const ValueView& v, VidClass c, std::vector<uint8_t>& buf, const uint8_t*& p,
    size_t& n)
{
    uint32_t prefix = prefixSize(c);
    if (v.bytes) {
        p = v.bytes + std::min<uint64_t>(prefix, v.size);
        n = v.size > prefix ? v.size - prefix : 0;
        return true;
    }
    if (readPayload(item, v.vid, buf) != kOk)
        return false;
    p = buf.data();
    n = buf.size();
    return true;
}

bool matches(StoreItem* candidate, uint16_t vid, const Key& key)
{
    ValueView v = viewValue(candidate, vid);
    if (!v)
        return false;
    VidClass c = vidClass(vid);
    if (c == kRawData)
        return true;
    const uint8_t* p;
    size_t n;
    if (!payloadOf(candidate, v, c, sessionOf(candidate)->scratch[2], p, n))
        return false;
    if (c == kText || c == kLongText) {
        size_t len = textLength(p, n);
        if (key.utf8 && !isUtf8Payload(p, n)) {
            std::string u = ansiToUtf8(reinterpret_cast<const char*>(p), len);
            return u.size() == key.size && std::memcmp(u.data(), key.data, key.size) == 0;
        }
        return len == key.size && std::memcmp(p, key.data, len) == 0;
    }
    size_t fixed = fixedSize(c);
    if (n < fixed || key.size < fixed)
        return false;
    return std::memcmp(p, key.data, fixed) == 0;
}

// Groups smaller than this are always scanned.
constexpr uint32_t kIndexMinChildren = 16;

// The hash of the bytes of a child's value that matches() compares with a narrow key: a text up to its
// first zero, else the fixed size. False when the child cannot match any key.
bool candidateKey(StoreItem* candidate, uint16_t vid, VidClass c, std::vector<uint8_t>& buf, uint64_t& out)
{
    ValueView v = viewValue(candidate, vid);
    const uint8_t* p;
    size_t n;
    if (!v || !payloadOf(candidate, v, c, buf, p, n))
        return false;
    if (c == kText || c == kLongText) {
        out = hashStored(p, textLength(p, n));
        return true;
    }
    size_t fixed = fixedSize(c);
    if (n < fixed)
        return false;
    out = hashStored(p, fixed);
    return true;
}

// Children appended to an indexed group that are searched one by one before they join its index.
constexpr uint32_t kIndexTail = 32;
// Indexed children with changed values that are checked one by one before the index is built afresh.
constexpr size_t kIndexChanged = 32;

uint64_t slotKey(const StoreChildGroup* g, uint16_t vid)
{
    return (uint64_t(reinterpret_cast<uintptr_t>(g)) << 16) | vid;
}

const StoreChildGroup* slotGroup(uint64_t key)
{
    return reinterpret_cast<const StoreChildGroup*>(static_cast<uintptr_t>(key >> 16));
}

// The session's find index, emptied first when the change stamp moved since it was last used.
FindIndex& currentFindIndex(StoreSession* s)
{
    if (!s->findIndex)
        s->findIndex = std::make_unique<FindIndex>();
    FindIndex& index = *s->findIndex;
    if (index.stamp != s->changeStamp) {
        if (!index.slots.empty())
            index.slots.clear();
        index.stamp = s->changeStamp;
    }
    return index;
}

// Adds the children [from, to) of g to the slot's sorted entries.
void indexChildren(FindIndex::Slot& slot, StoreItem* const* kids, uint32_t from, uint32_t to, uint16_t vid)
{
    VidClass c = vidClass(vid);
    std::vector<uint8_t> buf;
    const size_t old = slot.byHash.size();
    for (uint32_t i = from; i < to; ++i)
        if (uint64_t h = 0; candidateKey(kids[i], vid, c, buf, h))
            slot.byHash.emplace_back(h, i);
    std::sort(slot.byHash.begin() + static_cast<ptrdiff_t>(old), slot.byHash.end());
    std::inplace_merge(
        slot.byHash.begin(), slot.byHash.begin() + static_cast<ptrdiff_t>(old), slot.byHash.end());
    slot.indexed = to;
}

// The first child of g matching a narrow key, as the linear scan finds it. The scan runs until scans of
// the group have read eight times its children; then the group's index answers.
StoreItem* indexedFind(StoreSession* s, StoreChildGroup* g, uint16_t vid, const Key& key)
{
    FindIndex& index = currentFindIndex(s);
    FindIndex::Slot& slot = index.slots[slotKey(g, vid)];
    StoreItem* const* kids = g->children();
    const uint32_t count = g->count;
    if (!slot.built && slot.scanned < 8 * uint64_t(count)) {
        for (uint32_t i = 0; i < count; ++i)
            if (matches(kids[i], vid, key)) {
                slot.scanned += i + 1;
                return kids[i];
            }
        slot.scanned += count;
        return nullptr;
    }
    if (!slot.built || slot.rebuild || slot.indexed > count) {
        slot.byHash.clear();
        slot.byHash.reserve(count);
        slot.changed.clear();
        indexChildren(slot, kids, 0, count, vid);
        slot.built = true;
        slot.rebuild = false;
    } else if (count - slot.indexed > kIndexTail) {
        indexChildren(slot, kids, slot.indexed, count, vid);
    }
    VidClass c = vidClass(vid);
    size_t n = key.size;
    if (c != kText && c != kLongText) {
        n = fixedSize(c);
        if (key.size < n)
            return nullptr;
    }
    // Children of equal hash in position order: the first that really matches. A changed child may
    // still stand under its old hash; matches() reads its value as it is now.
    uint32_t best = UINT32_MAX;
    const uint64_t h = hashStored(key.data, n);
    auto it = std::lower_bound(slot.byHash.begin(), slot.byHash.end(), std::make_pair(h, uint32_t(0)));
    for (; it != slot.byHash.end() && it->first == h; ++it)
        if (matches(kids[it->second], vid, key)) {
            best = it->second;
            break;
        }
    // Changed children may match under their new value, wherever they stand in the group.
    for (StoreItem* x : slot.changed)
        if (matches(x, vid, key)) {
            int32_t at = indexOf(x);
            if (at >= 0 && uint32_t(at) < best)
                best = uint32_t(at);
        }
    if (best != UINT32_MAX)
        return kids[best];
    // Children appended since the index was built come after every indexed one.
    for (uint32_t i = slot.indexed; i < count; ++i)
        if (matches(kids[i], vid, key))
            return kids[i];
    return nullptr;
}

// indexed: the search of a reference (narrow key), which may use the session's find index.
StoreItem* shallowFind(StoreItem* x, uint16_t tid, uint16_t vid, const Key& key, bool indexed = false)
{
    StoreChildGroup* g = findGroup(x, tid);
    if (!g)
        return nullptr;
    StoreItem* const* kids = g->children();
    if (vid == 0)
        return g->count ? kids[0] : nullptr;
    if (indexed && !key.utf8 && g->count >= kIndexMinChildren && vidClass(vid) != kRawData)
        return indexedFind(sessionOf(x), g, vid, key);
    for (uint32_t i = 0; i < g->count; ++i)
        if (matches(kids[i], vid, key))
            return kids[i];
    return nullptr;
}

// A shallow find at x and then at each item below it, in file order.
StoreItem* deepFind(StoreItem* x, uint16_t tid, uint16_t vid, const Key& key, bool indexed = false)
{
    StoreItem* hit = nullptr;
    walkSubtree(x, [&](StoreItem* y) {
        if (!hit)
            hit = shallowFind(y, tid, vid, key, indexed);
        return !hit;
    });
    return hit;
}

bool isQuick(uint32_t tid)
{
    return (tid >= 100 && tid <= 105) || tid == 107 || (tid >= 114 && tid <= 127) || tid == 130 || tid == 131
        || tid == 145 || tid == 146 || tid == 161 || tid == 188 || tid == 189;
}

// Key bytes of a stored value: the payload, cut at the first zero for texts.
bool keyFromValue(StoreItem* holder, uint16_t vid, std::vector<uint8_t>& bytes, Key& key)
{
    if (readPayload(holder, vid, bytes) != kOk)
        return false;
    VidClass c = vidClass(vid);
    size_t n = bytes.size();
    if (c == kText || c == kLongText)
        n = textLength(bytes.data(), n);
    key = Key { bytes.data(), n, false };
    return true;
}

// Searches of one tree state before the root key index of their (type, vid) is built.
constexpr uint32_t kRootKeysAfter = 4;

// The first child of type t holding key at the root, else below one of the root's children, as the two
// shallow steps of a quick search find it. False when the root key index does not answer (yet).
bool rootKeyFind(StoreSession* s, uint16_t t, uint16_t vid, const Key& key, StoreItem*& hit)
{
    const VidClass c = vidClass(vid);
    if (vid == 0 || key.utf8 || c == kRawData)
        return false;
    const bool text = c == kText || c == kLongText;
    if (!text && key.size < fixedSize(c))
        return false;
    if (!s->rootKeys)
        s->rootKeys = std::make_unique<RootKeyIndex>();
    RootKeyIndex& index = *s->rootKeys;
    if (index.stamp != s->changeStamp || index.edits != s->editStamp) {
        index.slots.clear();
        index.stamp = s->changeStamp;
        index.edits = s->editStamp;
    }
    RootKeyIndex::Slot& slot = index.slots[(uint32_t(t) << 16) | vid];
    if (!slot.built) {
        if (++slot.asked < kRootKeysAfter)
            return false;
        std::vector<uint8_t> buf;
        auto add = [&](StoreItem* parent) {
            StoreChildGroup* g = findGroup(parent, t);
            if (!g)
                return;
            StoreItem* const* kids = g->children();
            for (uint32_t i = 0; i < g->count; ++i) {
                ValueView v = viewValue(kids[i], vid);
                const uint8_t* p;
                size_t n;
                if (!v || !payloadOf(kids[i], v, c, buf, p, n))
                    continue;
                if (text)
                    n = textLength(p, n);
                else if (n < fixedSize(c))
                    continue;
                else
                    n = fixedSize(c);
                // the first holder of a key is the one the search meets first
                slot.first.try_emplace(std::string(reinterpret_cast<const char*>(p), n), kids[i]);
            }
        };
        add(s->root);
        forEachChild(s->root, add);
        slot.built = true;
    }
    const size_t n = text ? key.size : fixedSize(c);
    auto it = slot.first.find(std::string_view(reinterpret_cast<const char*>(key.data), n));
    hit = it == slot.first.end() ? nullptr : it->second;
    return true;
}

StoreItem* searchFrom(StoreItem* x, uint16_t t, uint16_t vid, const Key& key)
{
    StoreItem* root = sessionOf(x)->root;
    if (isQuick(t)) {
        if (StoreItem* hit = nullptr; rootKeyFind(sessionOf(x), t, vid, key, hit))
            return hit ? hit : deepFind(x, t, vid, key, true);
        if (StoreItem* hit = shallowFind(root, t, vid, key, true))
            return hit;
        StoreItem* hit = nullptr;
        forEachChild(root, [&](StoreItem* child) {
            if (!hit)
                hit = shallowFind(child, t, vid, key, true);
        });
        return hit ? hit : deepFind(x, t, vid, key, true);
    }
    for (StoreItem* y = x; y; y = parentOf(y))
        if (StoreItem* hit = deepFind(y, t, vid, key, true))
            return hit;
    return nullptr;
}

StoreItem* search(StoreItem* x, StoreItem* refItem, uint16_t t, uint16_t keyVid)
{
    StoreSession* s = sessionOf(x);
    std::vector<uint8_t> bytes;
    Key key;
    StoreItem* target = nullptr;
    if (keyFromValue(refItem, keyVid, bytes, key))
        target = searchFrom(x, t, keyVid, key);
    if (target && refItem->groupCount) {
        // A sub-reference: its first value holds the next type, its second value the next key.
        const StoreChildGroup& g = refItem->groups[0];
        StoreItem* sub = g.count ? g.children()[0] : nullptr;
        ValueView first, second;
        int seen = 0;
        if (sub)
            forEachValue(sub, [&](const ValueView& v) {
                if (seen == 0)
                    first = v;
                else if (seen == 1)
                    second = v;
                ++seen;
            });
        if (seen < 2) {
            s->setError(kNoReference);
            return nullptr;
        }
        uint16_t t2 = readU16(s, first);
        std::vector<uint8_t> bytes2;
        Key key2;
        target = keyFromValue(sub, second.vid, bytes2, key2) ? searchFrom(target, t2, second.vid, key2)
                                                             : nullptr;
    }
    s->setError(target ? kOk : kNoReference);
    return target;
}

void unlinkEntry(ReferenceMap& map, ReferenceEntry* e)
{
    ReferenceEntry** link = &map.chains[e->keyHash & 2047];
    while (*link && *link != e)
        link = &(*link)->next;
    if (*link)
        *link = e->next;
    map.byItem.erase(e->refItem);
    delete e;
}

ReferenceEntry* entryOf(StoreSession* s, const StoreItem* refItem)
{
    if (!s->referenceMap || s->referenceMap->byItem.empty())
        return nullptr;
    auto it = s->referenceMap->byItem.find(refItem);
    return it == s->referenceMap->byItem.end() ? nullptr : it->second;
}

ValueView referenceKey(const StoreItem* refItem)
{
    ValueView key;
    forEachValue(refItem, [&](const ValueView& v) {
        if (!key && v.vid != kVidRef && v.vid != kVidRid)
            key = v;
    });
    return key;
}

} // namespace

void findIndexValueChanged(StoreItem* item, uint16_t vid)
{
    StoreSession* s = sessionOf(item);
    FindIndex* index = s->findIndex.get();
    if (!index || index->slots.empty() || index->stamp != s->changeStamp || !item->parent)
        return;
    const StoreChildGroup* g = findGroup(item->parent, item->tid);
    if (!g)
        return;
    auto note = [&](FindIndex::Slot& slot) {
        if (!slot.built || slot.rebuild)
            return;
        // Children appended since the slot was built are searched one by one anyway; the child
        // written is mostly the one appended last.
        StoreItem* const* kids = g->children();
        for (uint32_t i = g->count, seen = 0; i > slot.indexed && seen < kIndexTail; --i, ++seen)
            if (kids[i - 1] == item)
                return;
        if (g->count > slot.indexed + kIndexTail) {
            // Many children were appended without a search: the next one builds the slot afresh.
            slot.rebuild = true;
            slot.changed.clear();
            return;
        }
        for (uint32_t i = slot.indexed; i < g->count; ++i)
            if (kids[i] == item)
                return;
        if (std::find(slot.changed.begin(), slot.changed.end(), item) != slot.changed.end())
            return;
        if (slot.changed.size() >= kIndexChanged) {
            slot.rebuild = true;
            slot.changed.clear();
            return;
        }
        slot.changed.push_back(item);
    };
    if (vid) {
        auto it = index->slots.find(slotKey(g, vid));
        if (it != index->slots.end())
            note(it->second);
        return;
    }
    for (auto& entry : index->slots)
        if (slotGroup(entry.first) == g)
            note(entry.second);
}

void findIndexGroupsMoved(StoreSession* s, const StoreChildGroup* first, uint32_t count)
{
    FindIndex* index = s->findIndex.get();
    if (!index || index->slots.empty() || count == 0)
        return;
    for (auto it = index->slots.begin(); it != index->slots.end();) {
        const StoreChildGroup* g = slotGroup(it->first);
        if (g >= first && g < first + count)
            it = index->slots.erase(it);
        else
            ++it;
    }
}

StoreItem* findRefItem(const StoreItem* x, uint16_t number)
{
    StoreChildGroup* g = findGroup(x, kTidReference);
    if (!g)
        return nullptr;
    StoreItem* const* kids = g->children();
    for (uint32_t i = 0; i < g->count; ++i) {
        ValueView rid = viewValue(kids[i], kVidRid);
        if (rid && readU16(sessionOf(x), rid) == number)
            return kids[i];
    }
    return nullptr;
}

uint16_t referenceKeyVid(const StoreItem* refItem)
{
    return referenceKey(refItem).vid;
}

StoreItem* resolveReference(StoreItem* x, uint16_t number)
{
    StoreSession* s = sessionOf(x);
    StoreItem* r = findRefItem(x, number);
    ValueView refTid = r ? viewValue(r, kVidRef) : ValueView {};
    uint16_t t = refTid ? readU16(s, refTid) : 0;
    ValueView key = r ? referenceKey(r) : ValueView {};
    if (!r || t == 0 || !key) {
        s->setError(kNoReference);
        return nullptr;
    }
    if (s->referenceMapOption == 0 || !s->referenceMap)
        return search(x, r, t, key.vid);
    ReferenceEntry* e = entryOf(s, r);
    if (!e) {
        StoreItem* target = search(x, r, t, key.vid);
        // Two-step references are not cached: the second step's target is not tracked by the map.
        if (r->groupCount)
            return target;
        if (number == 0)
            return nullptr;
        e = new ReferenceEntry { r, target, number, t, key.vid, true, valueHash(s, key), nullptr };
        ReferenceEntry*& head = s->referenceMap->chains[e->keyHash & 2047];
        e->next = head;
        head = e;
        s->referenceMap->byItem[r] = e;
        return target;
    }
    if (!e->valid) {
        e->target = search(x, r, t, key.vid);
        e->valid = true;
        return e->target;
    }
    return e->target;
}

void mapValueChanged(StoreItem* item, const ValueView& v)
{
    StoreSession* s = sessionOf(item);
    if (!s->referenceMap)
        return;
    if (ReferenceEntry* own = entryOf(s, item)) {
        unlinkEntry(*s->referenceMap, own);
        return;
    }
    uint64_t h = valueHash(s, v);
    uint16_t tid = tidOf(item);
    for (ReferenceEntry* e = s->referenceMap->chains[h & 2047]; e; e = e->next)
        if (e->tid == tid && e->keyVid == v.vid && e->keyHash == h) {
            e->valid = false;
            e->target = nullptr;
        }
}

void mapInvalidateAll(StoreSession* s)
{
    if (!s->referenceMap)
        return;
    for (ReferenceEntry* head : s->referenceMap->chains)
        for (ReferenceEntry* e = head; e; e = e->next) {
            e->valid = false;
            e->target = nullptr;
        }
}

void mapSubtreeRemoved(StoreItem* item)
{
    walkSubtree(item, [](StoreItem* x) {
        forEachValue(x, [x](const ValueView& v) { mapValueChanged(x, v); });
        return true;
    });
}

void mapTypeDeleted(StoreSession* s, uint16_t tid)
{
    if (!s->referenceMap)
        return;
    for (ReferenceEntry* head : s->referenceMap->chains)
        for (ReferenceEntry* e = head; e; e = e->next)
            if (e->tid == tid) {
                e->valid = false;
                e->target = nullptr;
            }
}

void mapForgetEntry(StoreSession* s, StoreItem* referenceItem)
{
    if (ReferenceEntry* e = entryOf(s, referenceItem))
        unlinkEntry(*s->referenceMap, e);
}

void resetReferenceMap(StoreSession* s)
{
    if (s->referenceMap)
        s->referenceMap = std::make_unique<ReferenceMap>();
}

void enableReferenceMap(StoreSession* s, uint32_t option)
{
    s->referenceMapOption = static_cast<uint8_t>(option);
    if (!s->referenceMap)
        s->referenceMap = std::make_unique<ReferenceMap>();
}

bool isQuickFind(uint32_t tid)
{
    return isQuick(tid);
}

StoreItem* find(StoreItem* item, uint32_t tid, uint32_t vid, const void* key, bool deep, int mode)
{
    // mode 0: narrow key; 1: UTF-8 key.
    StoreSession* s = sessionOf(item);
    s->setError(kOk);
    Key k { nullptr, 0, mode == 1 };
    VidClass c = vidClass(vid);
    if (vid != 0) {
        if (!key)
            return nullptr;
        k.data = static_cast<const uint8_t*>(key);
        if (c == kText || c == kLongText || mode == 1)
            k.size = std::strlen(static_cast<const char*>(key));
        else
            k.size = fixedSize(c);
    }
    auto t = static_cast<uint16_t>(tid);
    auto v = static_cast<uint16_t>(vid);
    return deep ? deepFind(item, t, v, k) : shallowFind(item, t, v, k);
}

StoreItem* createReference(StoreItem* x, uint16_t number, uint16_t vid, StoreItem* target)
{
    StoreSession* s = sessionOf(x);
    if (!viewValue(target, vid)) {
        s->setError(kValueNotFound);
        return nullptr;
    }
    if (StoreItem* old = findRefItem(x, number))
        deleteChild(x, kTidReference, static_cast<uint32_t>(indexOf(old)));
    StoreChildGroup* g = findGroup(x, kTidReference);
    if (g && g->count >= kMaxChildren) {
        s->setError(kBadCount);
        return nullptr;
    }
    appendItems(x, kTidReference, 1);
    g = findGroup(x, kTidReference);
    StoreItem* r = g->children()[g->count - 1];
    uint16_t targetTid = tidOf(target);
    setStored(r, kVidRid, &number, 2);
    setStored(r, kVidRef, &targetTid, 2);
    s->setError(copyValue(vid, target, r));
    return r;
}

int32_t removeReference(StoreItem* x, uint16_t number)
{
    StoreChildGroup* g = findGroup(x, kTidReference);
    if (g)
        for (uint32_t i = 0; i < g->count; ++i) {
            ValueView rid = viewValue(g->children()[i], kVidRid);
            uint16_t n = rid ? readU16(sessionOf(x), rid) : 0;
            if (n == number)
                return deleteChild(x, kTidReference, i);
        }
    return kBlockNotFound;
}

namespace {

template <typename F> void walk(StoreItem* item, F&& f)
{
    walkSubtree(item, [&f](StoreItem* x) {
        f(x);
        return true;
    });
}

bool payloadsMatch(const std::vector<uint8_t>& a, bool aUtf8, const std::vector<uint8_t>& b, uint16_t vid)
{
    VidClass c = vidClass(vid);
    if (c == kRawData)
        return true;
    if (c != kText && c != kLongText) {
        size_t fixed = fixedSize(c);
        return a.size() >= fixed && b.size() >= fixed && std::memcmp(a.data(), b.data(), fixed) == 0;
    }
    bool bUtf8 = isUtf8Payload(b.data(), b.size());
    size_t la = textLength(a.data(), a.size());
    size_t lb = textLength(b.data(), b.size());
    if (aUtf8 == bUtf8)
        return la == lb && std::memcmp(a.data(), b.data(), la) == 0;
    std::string ua = aUtf8 ? std::string(reinterpret_cast<const char*>(a.data()), la)
                           : ansiToUtf8(reinterpret_cast<const char*>(a.data()), la);
    std::string ub = bUtf8 ? std::string(reinterpret_cast<const char*>(b.data()), lb)
                           : ansiToUtf8(reinterpret_cast<const char*>(b.data()), lb);
    return ua == ub;
}

} // namespace

/// Holders of item's value: mode 0 lists them, 1 renames with an ANSI text, 2 with a UTF-8 text,
/// 3 only counts.
int32_t holders(StoreItem* item, uint16_t vid, int mode, const char* text, StoreItem** array,
    uint32_t capacity, uint32_t& count)
{
    count = 0;
    std::vector<uint8_t> own;
    int32_t rc = readPayload(item, vid, own);
    if (rc != kOk)
        return rc;
    bool ownUtf8 = isUtf8Payload(own.data(), own.size());
    bool rename = (mode == 1 || mode == 2) && text;
    if (rename) {
        rc = mode == 1 ? setValue(item, vid, text, 0) : setUtf8(item, vid, text);
        if (rc != kOk && rc != kSizeUnknown)
            return rc;
    }
    if (mode != 0 && !item->parent)
        return kOk;
    std::vector<StoreItem*> matched;
    std::vector<uint8_t> other;
    auto visit = [&](StoreItem* x) {
        if (tidOf(x) != kTidReference || !viewValue(x, vid))
            return;
        if (readPayload(x, vid, other) != kOk || other.empty())
            return;
        if (payloadsMatch(own, ownUtf8, other, vid))
            matched.push_back(x);
    };
    walk(sessionOf(item)->root, visit);
    for (StoreItem* r : matched) {
        if (mode == 0 && count < capacity && array)
            array[count] = parentOf(r);
        ++count;
        if (rename)
            mode == 1 ? setValue(r, vid, text, 0) : setUtf8(r, vid, text);
    }
    return kOk;
}

int32_t checkIntegrity(StoreSession* s, int32_t& count)
{
    count = 0;
    bool failed = false;
    std::vector<StoreItem*> refs;
    auto visit = [&](StoreItem* x) {
        if (tidOf(x) == kTidReference && viewValue(x, kVidRid))
            refs.push_back(x);
    };
    walk(s->root, visit);
    for (StoreItem* r : refs) {
        uint16_t number = readU16(s, viewValue(r, kVidRid));
        if (!resolveReference(parentOf(r), number)) {
            failed = true;
            break;
        }
        ++count;
    }
    return failed ? kNoReference : kOk;
}

} // namespace calbrin
