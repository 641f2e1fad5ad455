// The index of reference entries: which TID_REFERENCE items point at an item, found by the hash of
// the key value they copied from it.
#include "trelliq/setup/internal/setup_tree.h"

#include <cstring>
#include <string>

#include "vork/base/hash.h"

namespace {

// Files each item that holds a copied key value in a bucket chosen by that value's hash, so the
// items pointing at a target are found without walking the setup. update() unlinks the old entry,
// reads the item again and files it anew; referrers() hashes the target's own value the same way
// and lets getReference() confirm each match. The item's indexEntry() owns the entry while buckets
// hold bare pointers, so unlink() has to run before an entry is freed or its hash changes.
bool readU16(StoreItem* item, std::uint16_t vid, std::uint16_t& out)
{
    return CBX_getValue(item, vid, &out, 2) == 2;
}

/// The first value id other than VID_RID and VID_REF; 0 when none.
std::uint16_t keyVidOf(StoreItem* item)
{
    std::vector<std::uint16_t> vids(CBX_getValueList(item, nullptr, 0));
    if (!vids.empty())
        vids.resize(CBX_getValueList(item, vids.data(), static_cast<std::uint32_t>(vids.size())));
    for (std::uint16_t vid : vids)
        if (vid != VID_RID && vid != VID_REF)
            return vid;
    return 0;
}

} // namespace

// Hashes the referrer's copy in update() and the target's original in referrers(), so both must be
// read alike or matches are missed. 0 means no item, no value or a failed read, yet such an entry
// is still filed, in bucket 0.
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
        // A count above 256 is taken as the size needed: 300 leads to a second read into 300
        // bytes.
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

void ReferenceIndex::unlink(ReferenceEntry& entry)
{
    if (!entry.indexed)
        return;
    // The mask equals hash modulo kBuckets only when kBuckets is a power of two.
    auto& bucket = buckets_[entry.hash & (kBuckets - 1)];
    bucket.erase(std::remove(bucket.begin(), bucket.end(), &entry), bucket.end());
    entry.indexed = false;
}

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
    // The entry was unlinked above, so freeing it here leaves no pointer in a bucket.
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
    buckets_[entry->hash & (kBuckets - 1)].push_back(entry.get());
    entry->indexed = true;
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

void ReferenceIndex::referrers(SetupItemImpl& target, std::vector<SetupItemPtr>& out)
{
    StoreItem* store = target.storeItem();
    if (!store)
        return;
    for (std::uint16_t keyVid : keyVids_) {
        // Skipping a value the target lacks also avoids hash 0, which entries with empty or
        // unreadable keys share.
        if (!CBX_valueHandle(store, keyVid))
            continue;
        const std::uint32_t hash = keyHash(store, keyVid);
        // the candidates are copied: resolving does not change the index, but listeners of later code
        // might
        std::vector<ReferenceEntry*> candidates;
        for (ReferenceEntry* entry : buckets_[hash & (kBuckets - 1)])
            if (entry->hash == hash && entry->keyVid == keyVid && entry->targetTid == target.tid())
                candidates.push_back(entry);
        for (ReferenceEntry* entry : candidates) {
            SetupItemPtr owner = entry->item->parentItem();
            // Several items can carry the same key and hashes can collide, so only a reference
            // that resolves to this very target counts.
            if (owner && owner->getReference(entry->rid).get() == static_cast<SetupItem*>(&target))
                out.push_back(SetupItemPtr(entry->item));
        }
    }
}
