// Find, references with the session's reference map, holders of a value, integrity and bookmarks.
#pragma once

#include "calbrin/internal/session.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace calbrin {

/// Cached resolution of one reference item.
struct ReferenceEntry
{
    StoreItem* refItem;
    StoreItem* target;
    uint16_t number;
    uint16_t tid;
    uint16_t keyVid;
    bool valid;
    uint64_t keyHash;
    ReferenceEntry* next;
};

/// The session's reference cache: 2048 chains picked by the key hash, and each entry by its item.
struct ReferenceMap
{
    ReferenceEntry* chains[2048] = {};
    std::unordered_map<const StoreItem*, ReferenceEntry*> byItem;
    ReferenceMap() = default;
    ReferenceMap(const ReferenceMap&) = delete;
    ReferenceMap& operator=(const ReferenceMap&) = delete;
    ~ReferenceMap()
    {
        for (ReferenceEntry*& head : chains)
            while (head) {
                ReferenceEntry* next = head->next;
                delete head;
                head = next;
            }
    }
};

/// The children of a large group by the hash of their key value, for the searches of reference
/// resolution. Built for a (group, vid) once linear scans of it have read eight times its children.
/// It follows the writes that leave the children where they are: children appended to the group are
/// searched one by one until there are enough of them to join the index, and children whose values
/// changed are checked one by one until there are enough of them to build it afresh. Any other change
/// (removing, moving or retyping items, opening a file) moves the change stamp and drops it whole.
struct FindIndex
{
    struct Slot
    {
        uint64_t scanned = 0; // children read by linear scans before the slot was built
        bool built = false;
        bool rebuild = false; // too many changed children: built afresh at the next search
        uint32_t indexed = 0; // children [0, indexed) are in byHash; later ones were appended since
        std::vector<std::pair<uint64_t, uint32_t>> byHash; // (key hash, child position), sorted
        std::vector<StoreItem*> changed; // indexed children whose values changed since the build
    };
    uint64_t stamp = 0;
    std::unordered_map<uint64_t, Slot> slots; // by group address and vid
};

/// The first holder of each key among the children of one type at the root and one level below, in
/// the order a reference search meets them, for one (type, vid). Built when a tree state has asked for
/// it a few times; any change of the tree or of a value (the change and edit stamps) drops it whole.
struct RootKeyIndex
{
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view v) const { return std::hash<std::string_view> {}(v); }
    };
    struct Slot
    {
        uint32_t asked = 0; // searches at this tree state before the slot was built
        bool built = false;
        std::unordered_map<std::string, StoreItem*, Hash, std::equal_to<>> first;
    };
    uint64_t stamp = 0;
    uint64_t edits = 0;
    std::unordered_map<uint32_t, Slot> slots; // by type << 16 | vid
};

/// Tells the find index that a value of item changed, was added or deleted: vid 0 for any of them.
void findIndexValueChanged(StoreItem* item, uint16_t vid);
/// Tells the find index that the item's groups array moved: the groups in [first, first + count) are
/// gone from there.
void findIndexGroupsMoved(StoreSession* s, const StoreChildGroup* first, uint32_t count);

/// Invalidates the entries a changed or removed value of item could satisfy, or item's own entry.
void mapValueChanged(StoreItem* item, const ValueView& v);
void mapTypeDeleted(StoreSession* s, uint16_t tid);
void mapInvalidateAll(StoreSession* s);
/// Invalidates the entries that every value of the subtree could satisfy (before it is freed).
void mapSubtreeRemoved(StoreItem* item);
void mapForgetEntry(StoreSession* s, StoreItem* referenceItem);
/// A new empty map in place of the session's, when it has one.
void resetReferenceMap(StoreSession* s);
void enableReferenceMap(StoreSession* s, uint32_t option);

bool isQuickFind(uint32_t tid);
/// mode 0: narrow key; 1: UTF-8 key.
StoreItem* find(StoreItem* item, uint32_t tid, uint32_t vid, const void* key, bool deep, int mode);
StoreItem* createReference(StoreItem* x, uint16_t number, uint16_t vid, StoreItem* target);
int32_t removeReference(StoreItem* x, uint16_t number);
StoreItem* resolveReference(StoreItem* x, uint16_t number);
/// The reference item of that number below x, null when none.
StoreItem* findRefItem(const StoreItem* x, uint16_t number);
/// The vid of a reference item's key (its first value other than VID_REF and VID_RID), 0 when none.
uint16_t referenceKeyVid(const StoreItem* refItem);
/// mode 0 lists holders into array, 1 renames with ANSI text, 2 with UTF-8 text.
int32_t holders(StoreItem* item, uint16_t vid, int mode, const char* text, StoreItem** array,
    uint32_t capacity, uint32_t& count);
int32_t checkIntegrity(StoreSession* s, int32_t& count);

} // namespace calbrin
