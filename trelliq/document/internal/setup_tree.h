// The setup document's item tree: SetupItemImpl and SetupGroupImpl over the store session, the
// listener lists and the index of reference entries.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "trelliq/setup/hash_slots.h"
#include "trelliq/setup/node_memory.h"
#include "trelliq/setup/setup_node.h"

class SetupModel;
class SetupGroupImpl;
class SetupItemImpl;

/// Listener pointers (not owned) with a dispatching flag: removals during a dispatch only clear the
/// entry, which the outermost dispatch unlinks afterwards.
template <class L> class ListenerList
{
public:
    void add(L* listener)
    {
        if (!listener)
            return;
        for (L* l : entries_)
            if (l == listener)
                return;
        entries_.push_back(listener);
    }
    void remove(L* listener)
    {
        for (L*& l : entries_) {
            if (l == listener) {
                if (dispatching_)
                    l = nullptr;
                else
                    entries_.erase(std::find(entries_.begin(), entries_.end(), listener));
                return;
            }
        }
    }
    /// Calls every entry in order; listeners added meanwhile are called in the same pass.
    template <class F> void dispatch(F&& call)
    {
        struct Restore
        {
            ListenerList& list;
            bool saved;
            ~Restore()
            {
                list.dispatching_ = saved;
                if (!saved)
                    list.prune();
            }
        } restore { *this, dispatching_ };
        dispatching_ = true;
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (L* l = entries_[i])
                call(l);
    }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

private:
    void prune() { entries_.erase(std::remove(entries_.begin(), entries_.end(), nullptr), entries_.end()); }

    std::vector<L*> entries_;
    bool dispatching_ = false;
};

/// One indexed reference entry: an item of type TID_REFERENCE with its role, target type, key value
/// id and the XXH32 of its key value.
struct ReferenceEntry
{
    NODE_MEMORY_OPERATORS

    SetupItemImpl* item = nullptr;
    std::uint16_t rid = 0;
    std::uint16_t targetTid = 0;
    std::uint16_t keyVid = 0;
    std::uint32_t hash = 0;
    bool indexed = false;
    // neighbours in the entry's bucket, in the order they were added
    ReferenceEntry* prev = nullptr;
    ReferenceEntry* next = nullptr;
};

/// A remembered resolution of one of an item's references. It holds while the reference item and
/// the target were not written since (write stamps), no value with the key was written anywhere
/// (key writes), and nothing moved, was retyped or replayed (epoch).
struct ResolvedReference
{
    std::uint16_t rid = 0;
    const SetupItemImpl* entry = nullptr;
    SetupItemPtr target; ///< null when nothing matched
    std::uint64_t at = 0;
    std::uint16_t keyVid = 0;
    std::uint32_t keyHash = 0;
    std::uint32_t keyWrites = 0;
    std::uint64_t epoch = 0;
};

/// All complete reference entries of a setup, in buckets by the low bits of the key hash: 2048 at
/// first, twice as many whenever they hold more than two entries each.
class ReferenceIndex
{
public:
    static constexpr std::size_t kFirstBuckets = 2048;

    /// Recomputes the entry of a reference item: out of its bucket, recomputed, back in when complete.
    void update(SetupItemImpl& item);
    /// Takes the item's entry out and frees it.
    void remove(SetupItemImpl& item);
    /// The reference entries whose reference resolves to the item, in bucket order.
    void referrers(SetupItemImpl& target, std::vector<SetupItemPtr>& out);
    const std::vector<std::uint16_t>& keyVids() const { return keyVids_; }
    /// A value of the item was written or deleted: resolutions by a key it now holds are stale.
    void valueWritten(SetupItemImpl& item);
    /// Children of the group were removed (and expired), nothing else changed: an answer can only
    /// have changed where it named one of them (which no longer counts as valid) or where a reference
    /// entry went, whose owner therefore resolves afresh.
    void childrenRemoved(SetupGroupImpl& group);
    /// Something moved, was retyped or replayed: every remembered resolution is stale.
    void forgetResolutions()
    {
        ++epoch_;
        childIndexes_.clear();
    }
    /// The answer of a shallow find under parent for children of type tid whose text value vid is
    /// text (UTF-8) into out; false when the index cannot tell (a small group, several matches).
    bool findChild(SetupItemImpl& parent, std::uint16_t tid, std::uint16_t vid, const std::string& text,
        SetupItemPtr& out);
    /// The item's reference rid, remembered while it holds (see ResolvedReference).
    SetupItemPtr resolve(SetupItemImpl& owner, std::uint16_t rid);
    /// XXH32 (seed 0) of the key value: UTF-8 text without terminator for variable-size ids, else
    /// the bytes; 0 for an empty or missing value.
    static std::uint32_t keyHash(StoreItem* item, std::uint16_t vid);

private:
    void unlink(ReferenceEntry& entry);

    std::uint32_t keyWrites(std::uint16_t vid, std::uint32_t hash) const;

    /// The children of one type of an item by the hash of one text value; an entry may be stale
    /// (written since), never missing.
    struct ChildIndex
    {
        std::uint16_t tid = 0;
        std::uint16_t vid = 0;
        HashSlots<std::uint32_t, SetupItemImpl*> byHash;
    };
    std::unordered_map<const SetupItemImpl*, std::vector<ChildIndex>> childIndexes_;

    /// The entries of one bucket, a list through the entries themselves, and one bit for each
    /// entry's top five hash bits, so that a search for a hash no entry has reads none of them.
    struct Bucket
    {
        ReferenceEntry* first = nullptr;
        ReferenceEntry* last = nullptr;
        std::uint32_t hashBits = 0;
        static std::uint32_t bitOf(std::uint32_t hash) { return std::uint32_t(1) << (hash >> 27); }
        bool mayHold(std::uint32_t hash) const { return (hashBits & bitOf(hash)) != 0; }
        void append(ReferenceEntry* entry);
    };
    Bucket& bucketOf(std::uint32_t hash) { return buckets_[hash & (buckets_.size() - 1)]; }
    void growBuckets();

    std::vector<Bucket> buckets_ = std::vector<Bucket>(kFirstBuckets);
    std::size_t indexed_ = 0; // entries in the buckets
    std::vector<std::uint16_t> keyVids_;
    /// Writes of each key value by (vid << 32 | hash).
    HashSlots<std::uint64_t, std::uint32_t> keyWrites_;
    std::uint64_t epoch_ = 0;
};

class SetupItemImpl final : public SetupItem
{
public:
    NODE_MEMORY_OPERATORS

    /// Registers as the store item's client pointer. A null group throws vork::InternalException
    /// "SetupItemImpl must have a parent.".
    SetupItemImpl(SetupGroupImpl* group, StoreItem* storeItem);
    ~SetupItemImpl() override;

    // SetupNode
    Setup& setup() const override;
    SetupItemPtr parentItem() const override;
    void addListener(SetupNodeListener* listener) override { listeners_.add(listener); }
    void removeListener(SetupNodeListener* listener) override { listeners_.remove(listener); }
    void notify(const SetupNodeEvent& event) override;

    // ValueInterface
    bool getValue(std::uint16_t vid, void* buffer, std::uint32_t size) override;
    bool insertValue(std::uint16_t vid, const void* data, std::uint32_t size) override;
    bool hasValue(std::uint16_t vid) override;
    bool getVids(std::vector<std::uint16_t>& out) override;
    std::uint32_t vidSize(std::uint16_t vid, std::uint32_t length) override;
    std::uint32_t getValueSize(std::uint16_t vid) override;
    bool isVariableSize(std::uint16_t vid) override;
    bool isLongVariableSize(std::uint16_t vid) override;
    bool deleteValue(std::uint16_t vid) override;
    bool insertString(std::uint16_t vid, const char* text) override;
    bool insertUtf8(std::uint16_t vid, const char* text) override;
    bool insertUtf16(std::uint16_t vid, const char16_t* text) override;
    bool insertData(std::uint32_t size, const void* data) override;
    bool insertDataText(const char16_t* text) override;
    bool getString(std::uint16_t vid, std::string& out) override;
    bool getUtf8(std::uint16_t vid, std::string& out) override;
    bool getUtf16(std::uint16_t vid, std::u16string& out) override;
    std::uint32_t getUtf8(std::uint16_t vid, char* buffer, std::uint32_t size) override;
    std::uint32_t getUtf16(std::uint16_t vid, char16_t* buffer, std::uint32_t size) override;
    using SetupItem::getString;
    using SetupItem::insertUtf16;
    using SetupItem::removeReference;

    // SetupItem
    SetupGroupPtr group() const override;
    bool isValid() const override { return store_ != nullptr; }
    std::uint16_t tid() const override;
    int index() const override;
    bool setIndex(int index) override;
    SetupItemPtr getReference(std::uint16_t rid) override;
    void createReference(std::uint16_t rid, std::uint16_t keyVid, SetupItem* target) override;
    void removeReference(std::uint16_t rid) override;
    std::uint16_t getReferenceVid(std::uint16_t rid) override;
    SetupGroupPtr childGroup(std::uint16_t tid, bool create = false) override;
    int childGroupCount() const override { return static_cast<int>(groups_.size()); }
    SetupGroupPtr childGroupAt(int index) const override;
    void remove() override;
    SetupItemPtr findLocalUInt8(std::uint16_t tid, std::uint16_t vid, std::uint8_t value) override;
    SetupItemPtr findLocalUInt16(std::uint16_t tid, std::uint16_t vid, std::uint16_t value) override;
    SetupItemPtr findShallowUtf8(std::uint16_t tid, std::uint16_t vid, const std::string& text) override;
    SetupItemPtr findShallowUtf16(std::uint16_t tid, std::uint16_t vid, const vork::String& text) override;
    SetupItemPtr findUtf8(std::uint16_t tid, std::uint16_t vid, const std::string& text) override;
    SetupItemPtr findUtf16(std::uint16_t tid, std::uint16_t vid, const vork::String& text) override;
    SetupItemPtr appendCopyOf(StoreItem* storeItem) override;
    void copyContentsFrom(StoreItem* storeItem) override;
    void copyTo(StoreItem* storeItem) override;
    void copyValuesFrom(SetupItem& other) override;
    void copyFrom(SetupItem& other) override;
    void childTids(std::vector<std::uint16_t>& out) override;
    void referrers(std::vector<SetupItemPtr>& out) override;
    bool isValueEqual(std::uint16_t vid, SetupItem& other) override;
    bool areValuesEqual(SetupItem& other) override;
    bool isEqual(SetupItem& other) override;
    bool isSubtreeEqual(SetupItem& other) override;
    std::uint64_t getValueHash(std::uint16_t vid) override;
    int childCount(std::uint16_t tid) override;
    SetupItemPtr childItem(std::uint16_t tid, int index) override;
    SetupItemPtr insertChild(std::uint16_t tid, int index) override;
    void removeChild(std::uint16_t tid, int index) override;
    bool isPredefined(const std::string& name) override;
    StoreItem* storeItem() const override { return store_; }

    // --- tree internals
    /// Builds the child groups from the store; an item that has groups already throws
    /// vork::InternalException "SetupItemImpl: Can't load into an existing structure.".
    void load(std::vector<std::uint16_t>& scratch);
    /// Clears the store handles of this subtree and takes its reference entries out of the index.
    void expire();
    /// As expire, without touching the index (the document is closing).
    void detach();
    SetupGroupImpl* groupImpl() const { return group_; }
    void forgetGroup() { group_ = nullptr; }
    SetupGroupImpl* findGroup(std::uint16_t tid) const;
    /// The document, or null once the tree was detached.
    SetupModel* model() const;
    std::unique_ptr<ReferenceEntry>& indexEntry() { return entry_; }
    /// Stamps from one process-wide clock: made or last written.
    std::uint64_t written() const { return written_; }
    void noteWritten();
    static std::uint64_t stampNow();
    std::vector<ResolvedReference>& resolved() { return resolved_; }
    void raise(std::uint32_t flags);

protected:
    void retype(std::uint16_t tid) override;

private:
    friend class SetupGroupImpl;

    void requireValid() const;
    /// Builds this item's own groups from the store's type list (no items yet).
    void createGroups(std::vector<std::uint16_t>& scratch);

    SetupGroupImpl* group_;
    StoreItem* store_;
    std::vector<vork::RCPtr<SetupGroupImpl>> groups_; ///< sorted by type id
    ListenerList<SetupNodeListener> listeners_;
    std::unique_ptr<ReferenceEntry> entry_;
    std::uint64_t written_;
    std::vector<ResolvedReference> resolved_;
};

class SetupGroupImpl final : public SetupGroup
{
public:
    NODE_MEMORY_OPERATORS

    /// parent is null for the root group.
    SetupGroupImpl(SetupModel* model, SetupItemImpl* parent, std::uint16_t tid);
    ~SetupGroupImpl() override;

    // SetupNode
    Setup& setup() const override;
    SetupItemPtr parentItem() const override;
    void addListener(SetupNodeListener* listener) override { listeners_.add(listener); }
    void removeListener(SetupNodeListener* listener) override { listeners_.remove(listener); }
    void notify(const SetupNodeEvent& event) override;

    // SetupGroup
    std::uint16_t tid() const override { return tid_; }
    int size() const override { return static_cast<int>(items_.size()); }
    SetupItemPtr item(int index) override;
    SetupItemPtr insert(int index) override;
    void remove(int index) override;
    void clear() override;
    SetupItemPtr insertCopyOf(StoreItem* storeItem) override;

    // --- tree internals
    void load(std::vector<std::uint16_t>& scratch);
    /// Wraps and loads the store's children first..last and places them at first; flag 4.
    void loadRange(int first, int last);
    /// Expires and erases items first..last; flag 8 on each, then on the group.
    void expireRange(int first, int last);
    /// Moves the item at from to to; flag 16.
    void reorder(int from, int to);
    /// Puts the entries back in step with the store after a refused change.
    void resync();
    void detach();
    /// The root group's one item.
    void adoptRoot(const vork::RCPtr<SetupItemImpl>& root) { items_.assign(1, root); }
    int indexOf(const SetupItemImpl* item) const;
    SetupItemImpl* itemImpl(int index) const;
    SetupModel* model() const { return model_; }
    SetupItemImpl* parentImpl() const { return parent_; }
    void forgetParent() { parent_ = nullptr; }
    void setTid(std::uint16_t tid) { tid_ = tid; }
    StoreItem* parentStore() const;
    void raise(std::uint32_t flags);
    /// Delivers to the group's listeners, then its parent item's, and so on up to the root group.
    static void passUp(SetupGroupImpl* start, const SetupNodeEvent& event);

private:
    friend class SetupItemImpl;

    /// A new item over the store's child at index (not loaded); null when there is none.
    vork::RCPtr<SetupItemImpl> wrap(int index);

    SetupModel* model_;
    SetupItemImpl* parent_;
    std::uint16_t tid_;
    ListenerList<SetupNodeListener> listeners_;
    std::vector<vork::RCPtr<SetupItemImpl>> items_;
};
