// The index of reference entries: which TID_REFERENCE items point at an item, found by the hash of
// the key value they copied from it.
#include "trelliq/document/internal/setup_tree.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "trelliq/document/setup_model.h"

#include "vork/base/hash.h"

namespace {

// True only when the store returns exactly two bytes. Callers preset out to 0, so an item without
// the value reads as 0.
bool readU16(StoreItem* item, std::uint16_t vid, std::uint16_t& out)
{
    return CBX_getValue(item, vid, &out, 2) == 2;
}

/// The first value id other than VID_RID and VID_REF; 0 when none.
std::uint16_t keyVidOf(StoreItem* item)
{
    // Called without a buffer the store returns the number of ids. The second call fills the
    // vector and trims it to what was written.
    std::vector<std::uint16_t> vids(CBX_getValueList(item, nullptr, 0));
    if (!vids.empty())
        vids.resize(CBX_getValueList(item, vids.data(), static_cast<std::uint32_t>(vids.size())));
    for (std::uint16_t vid : vids)
        if (vid != VID_RID && vid != VID_REF)
            return vid;
    return 0;
}

} // namespace

// 0 stands for "no key": a null item, an absent value, a short read or an empty text. Text is
// hashed without its terminator and with seed 0, exactly as findChild hashes the text it looks
// for; the two must stay alike or no child is found.
std::uint32_t ReferenceIndex::keyHash(StoreItem* item, std::uint16_t vid)
{
    if (!item)
        return 0;
    if (CBX_isVariableSize(vid) || CBX_isLongVariableSize(vid)) {
        // most keys are names that fit the buffer on the stack; longer ones are read again
        char small[256];
        std::string large;
        char* text = small;
        std::uint32_t count = CBX_getUtf8(item, vid, small, sizeof small);
        // A count above 256 is the size the whole text needs. A count of 300, for example, leads
        // to a second read into 300 bytes.
        if (count > sizeof small) {
            large.assign(count, '\0');
            count = CBX_getUtf8(item, vid, large.data(), count);
            text = large.data();
        }
        if (count == 0)
            return 0;
        const std::size_t length = std::strlen(text);
        return length == 0 ? 0 : vork::xxh32(text, length, 0);
    }
    const std::uint32_t size = CBX_getValueSize(item, vid);
    if (size == 0)
        return 0;
    std::vector<std::uint8_t> bytes(size);
    if (CBX_getValue(item, vid, bytes.data(), size) != size)
        return 0;
    return vork::xxh32(bytes.data(), bytes.size(), 0);
}

// Finds the bucket by the stored hash, so it must run before the entry's hash is changed and
// before the entry is freed. An entry that is not linked is left alone.
void ReferenceIndex::unlink(ReferenceEntry& entry)
{
    if (!entry.indexed)
        return;
    Bucket& bucket = bucketOf(entry.hash);
    (entry.prev ? entry.prev->next : bucket.first) = entry.next;
    (entry.next ? entry.next->prev : bucket.last) = entry.prev;
    entry.prev = entry.next = nullptr;
    // Several entries may share one bit, so the removed entry's bit cannot simply be cleared. The
    // mask is rebuilt from the entries that remain.
    bucket.hashBits = 0;
    for (const ReferenceEntry* e = bucket.first; e; e = e->next)
        bucket.hashBits |= Bucket::bitOf(e->hash);
    entry.indexed = false;
    --indexed_;
}

void ReferenceIndex::Bucket::append(ReferenceEntry* entry)
{
    entry->prev = last;
    entry->next = nullptr;
    (last ? last->next : first) = entry;
    last = entry;
    hashBits |= bitOf(entry->hash);
}

// Each bucket's entries go to one of two buckets, in the order they had.
void ReferenceIndex::growBuckets()
{
    std::vector<Bucket> grown(buckets_.size() * 2);
    // Masking picks a bucket only while the count is a power of two, which doubling keeps. Going
    // from 8 to 16 buckets, hashes 0x13 and 0x1B, both in bucket 3 under mask 7, go to buckets 3
    // and 11 under mask 15.
    const std::size_t mask = grown.size() - 1;
    for (const Bucket& bucket : buckets_)
        for (ReferenceEntry* entry = bucket.first; entry;) {
            // Read first, because append sets the entry's next to null.
            ReferenceEntry* next = entry->next;
            grown[entry->hash & mask].append(entry);
            entry = next;
        }
    buckets_.swap(grown);
}

// Brings an item's entry in line with the store: the old link is taken out, the values are read
// again, and the entry is linked under its new hash or dropped.
void ReferenceIndex::update(SetupItemImpl& item)
{
    std::unique_ptr<ReferenceEntry>& entry = item.indexEntry();
    if (entry)
        unlink(*entry);
    StoreItem* store = item.storeItem();
    std::uint16_t rid = 0;
    std::uint16_t targetTid = 0;
    if (store) {
        readU16(store, VID_RID, rid);
        readU16(store, VID_REF, targetTid);
    }
    const std::uint16_t keyVid = store ? keyVidOf(store) : 0;
    // An entry needs its number, its target type and a key value. Lacking one of them, the item is
    // no usable reference and keeps no entry; it was unlinked above, so freeing it leaves no
    // pointer in a bucket.
    if (rid == 0 || targetTid == 0 || keyVid == 0) {
        entry.reset();
        return;
    }
    if (!entry)
        entry = std::make_unique<ReferenceEntry>();
    entry->item = &item;
    entry->rid = rid;
    entry->targetTid = targetTid;
    entry->keyVid = keyVid;
    entry->hash = keyHash(store, keyVid);
    // Keeps the average at two entries a bucket or fewer: with 8 buckets the 17th entry doubles
    // them. This comes before bucketOf, whose answer depends on the number of buckets.
    if ((indexed_ + 1) > 2 * buckets_.size())
        growBuckets();
    bucketOf(entry->hash).append(entry.get());
    entry->indexed = true;
    ++indexed_;
    // Lists each key value id once. referrers and valueWritten look only at the ids in this list.
    if (std::find(keyVids_.begin(), keyVids_.end(), keyVid) == keyVids_.end())
        keyVids_.push_back(keyVid);
}

void ReferenceIndex::remove(SetupItemImpl& item)
{
    if (std::unique_ptr<ReferenceEntry>& entry = item.indexEntry()) {
        unlink(*entry);
        entry.reset();
    }
}

// Appends to out without clearing it. Equal hashes only propose candidates; an item counts as a
// referrer when its owner's reference really resolves to the target.
void ReferenceIndex::referrers(SetupItemImpl& target, std::vector<SetupItemPtr>& out)
{
    StoreItem* store = target.storeItem();
    if (!store)
        return;
    for (std::uint16_t keyVid : keyVids_) {
        if (!CBX_valueHandle(store, keyVid))
            continue;
        const std::uint32_t hash = keyHash(store, keyVid);
        // the candidates are copied: resolving does not change the index, but listeners of later code
        // might
        std::vector<ReferenceEntry*> candidates;
        const Bucket& bucket = bucketOf(hash);
        // A bucket whose bits rule the hash out is skipped without walking its list.
        if (!bucket.mayHold(hash))
            continue;
        for (ReferenceEntry* entry = bucket.first; entry; entry = entry->next)
            if (entry->hash == hash && entry->keyVid == keyVid && entry->targetTid == target.tid())
                candidates.push_back(entry);
        for (ReferenceEntry* entry : candidates) {
            SetupItemPtr owner = entry->item->parentItem();
            // Another item of the same type may hold the same key value, so the owner is asked
            // which one the reference means.
            if (owner && owner->getReference(entry->rid).get() == static_cast<SetupItem*>(&target))
                out.push_back(SetupItemPtr(entry->item));
        }
    }
}

// --- remembered resolutions

std::uint32_t ReferenceIndex::keyWrites(std::uint16_t vid, std::uint32_t hash) const
{
    // The value id fills the upper 32 bits and the hash the lower: id 7 with hash 0x1234 gives
    // 0x700001234.
    const std::uint32_t* writes = keyWrites_.find((std::uint64_t(vid) << 32) | hash);
    return writes ? *writes : 0;
}

// To be called after the write, since it hashes the values the store holds now. Counting writes
// per key makes remembered resolutions of that key stale, including those that found nothing;
// resolutions to this item under its former key fail on its written stamp.
void ReferenceIndex::valueWritten(SetupItemImpl& item)
{
    item.noteWritten();
    StoreItem* store = item.storeItem();
    if (!store)
        return;
    // a reference item's owner resolves differently now
    if (item.tid() == TID_REFERENCE)
        if (SetupGroupImpl* group = item.groupImpl())
            if (SetupItemImpl* owner = group->parentImpl())
                owner->noteWritten();
    for (std::uint16_t vid : keyVids_)
        if (CBX_valueHandle(store, vid)) {
            const std::uint64_t key = (std::uint64_t(vid) << 32) | keyHash(store, vid);
            if (std::uint32_t* writes = keyWrites_.find(key))
                ++*writes;
            else
                keyWrites_.add(key, 1);
        }
    // the indexes of the parent's children learn the new value
    SetupGroupImpl* group = item.groupImpl();
    SetupItemImpl* parent = group ? group->parentImpl() : nullptr;
    const auto indexes = parent ? childIndexes_.find(parent) : childIndexes_.end();
    if (indexes == childIndexes_.end())
        return;
    for (ChildIndex& index : indexes->second) {
        if (index.tid != group->tid() || !CBX_valueHandle(store, index.vid))
            continue;
        const std::uint32_t hash = keyHash(store, index.vid);
        // An item may get back a value it had before, so it is added only once under a hash.
        // Entries under its former hashes stay, and findChild sorts them out by comparing the
        // text.
        if (!index.byHash.any(hash, [&](SetupItemImpl* entry) { return entry == &item; }))
            index.byHash.add(hash, &item);
    }
}

namespace {

/// Groups smaller than this are scanned by the store.
constexpr int kIndexedChildren = 64;

bool holdsText(StoreItem* item, std::uint16_t vid, const std::string& text)
{
    // One byte more than the text, for the terminator. Looking for "RPM" takes 4 bytes: a value
    // "RP" fails on its length, "RPX" on the comparison.
    std::string value(text.size() + 1, '\0');
    const std::uint32_t count
        = CBX_getUtf8(item, vid, value.data(), static_cast<std::uint32_t>(value.size()));
    if (count == 0 || count > value.size())
        return false;
    return std::strlen(value.c_str()) == text.size() && value.compare(0, text.size(), text) == 0;
}

} // namespace

// True means the index has answered, and out is then the child or null when no child holds the
// text. False means the index cannot tell and the caller must ask the store.
bool ReferenceIndex::findChild(
    SetupItemImpl& parent, std::uint16_t tid, std::uint16_t vid, const std::string& text, SetupItemPtr& out)
{
    if (text.empty() || !(CBX_isVariableSize(vid) || CBX_isLongVariableSize(vid)))
        return false;
    SetupGroupImpl* group = parent.findGroup(tid);
    if (!group || group->size() < kIndexedChildren)
        return false;
    std::vector<ChildIndex>& indexes = childIndexes_[&parent];
    auto index = std::find_if(
        indexes.begin(), indexes.end(), [&](const ChildIndex& i) { return i.tid == tid && i.vid == vid; });
    if (index == indexes.end()) {
        ChildIndex made;
        made.tid = tid;
        made.vid = vid;
        made.byHash.reserve(static_cast<std::size_t>(group->size()));
        for (int i = 0; i < group->size(); ++i) {
            SetupItemImpl* child = group->itemImpl(i);
            StoreItem* store = child ? child->storeItem() : nullptr;
            // One child without a store item would leave the index incomplete, so none is kept.
            if (!store)
                return false;
            if (CBX_valueHandle(store, vid))
                made.byHash.add(keyHash(store, vid), child);
        }
        indexes.push_back(std::move(made));
        // push_back may move the vector's elements, so the iterator is taken anew.
        index = indexes.end() - 1;
    }
    SetupItemImpl* found = nullptr;
    const bool several = index->byHash.any(
        vork::xxh32(text.data(), text.size(), 0), [&](SetupItemImpl* child) {
            // The index is not cleaned when a child changes its value, so each hit is checked
            // against the group and the text held now.
            if (!child->isValid() || child->groupImpl() != group || !holdsText(child->storeItem(), vid, text))
                return false;
            if (found && found != child)
                return true; // the first in order is the store's to tell
            found = child;
            return false;
        });
    if (several)
        return false;
    out = SetupItemPtr(found);
    return true;
}

void ReferenceIndex::childrenRemoved(SetupGroupImpl& group)
{
    // the name indexes hold the removed children
    childIndexes_.clear();
    // every item above that holds a reference entry on the way down to the removed children
    std::uint16_t below = group.tid();
    for (SetupItemImpl* item = group.parentImpl(); item;) {
        // The walk covers more than direct removal: an owner is also marked when the removed
        // children lie deeper inside one of its reference entries.
        if (below == TID_REFERENCE)
            item->noteWritten();
        SetupGroupImpl* up = item->groupImpl();
        if (!up)
            break;
        below = up->tid();
        item = up->parentImpl();
    }
}

// Gives back a remembered target while nothing it rests on has changed, otherwise asks the store
// and remembers the answer if its entry allows that.
SetupItemPtr ReferenceIndex::resolve(SetupItemImpl& owner, std::uint16_t rid)
{
    SetupModel* model = owner.model();
    StoreItem* store = owner.storeItem();
    if (!model || !store)
        return nullptr;
    std::vector<ResolvedReference>& resolved = owner.resolved();
    for (auto it = resolved.begin(); it != resolved.end(); ++it) {
        if (it->rid != rid)
            continue;
        SetupItemImpl* target = static_cast<SetupItemImpl*>(it->target.get());
        // A remembered answer holds while the epoch is the same, neither owner nor target was
        // written since, and no item received the key value. A null target is remembered too and
        // falls only to the other tests.
        if (it->epoch == epoch_ && owner.written() < it->at
            && keyWrites(it->keyVid, it->keyHash) == it->keyWrites
            && (!target || (target->isValid() && target->written() < it->at)))
            return it->target;
        resolved.erase(it);
        break;
    }
    SetupItemPtr target = model->itemForStoreItem(CBX_getReference(store, rid));
    // remembered only for a single, complete, one-step reference entry of that number
    const SetupItemImpl* entry = nullptr;
    if (SetupGroupImpl* refs = owner.findGroup(TID_REFERENCE))
        for (int i = 0; i < refs->size(); ++i) {
            SetupItemImpl* candidate = refs->itemImpl(i);
            StoreItem* candidateStore = candidate ? candidate->storeItem() : nullptr;
            if (!candidateStore)
                return target;
            std::uint16_t number = 0;
            if (!readU16(candidateStore, VID_RID, number) || number != rid)
                continue;
            // Two entries with the same number make it unclear which key decides, so the answer is
            // returned but not remembered.
            if (entry)
                return target;
            entry = candidate;
        }
    // Child types below the entry mean more than one step, and one key hash would not cover the
    // later steps.
    if (!entry || CBX_getTypeList(entry->storeItem(), nullptr, 0) != 0)
        return target;
    const std::unique_ptr<ReferenceEntry>& indexed = const_cast<SetupItemImpl*>(entry)->indexEntry();
    if (!indexed || !indexed->indexed || indexed->rid != rid)
        return target;
    // valueWritten counts only the ids listed here; without this one, a write of the key would
    // leave the remembered answer standing.
    if (std::find(keyVids_.begin(), keyVids_.end(), indexed->keyVid) == keyVids_.end())
        keyVids_.push_back(indexed->keyVid);
    ResolvedReference r;
    r.rid = rid;
    r.entry = entry;
    r.target = target;
    r.keyVid = indexed->keyVid;
    r.keyHash = indexed->hash;
    r.keyWrites = keyWrites(r.keyVid, r.keyHash);
    r.epoch = epoch_;
    r.at = SetupItemImpl::stampNow();
    resolved.push_back(std::move(r));
    return target;
}
