// The item tree: making and freeing items, child groups, block sizes, moving and copying subtrees.
#pragma once

#include "calbrin/internal/session.h"

#include <cstdint>

namespace calbrin {

/// A new empty item in the session's current store (not yet listed in a group).
StoreItem* newItem(StoreSession* s, StoreItem* parent, uint16_t tid);
/// The same from a given store, for trees built before they replace the session's.
StoreItem* newItem(TreeStore& store, StoreSession* s, StoreItem* parent, uint16_t tid);

/// findGroup for the navigation functions: callers mostly ask for the same or the next group again.
StoreChildGroup* findGroupHinted(const StoreItem* item, uint16_t tid);
/// Appends an empty group (the item has none of that tid). The item's other groups may move.
StoreChildGroup* addGroup(StoreItem* item, uint16_t tid);
/// Room for capacity children in a group (at most kMaxChildren).
void groupReserve(ByteArena& arena, StoreChildGroup* g, uint32_t capacity);
/// Appends count new empty children of type tid, adding the group when the item has none.
void appendItems(StoreItem* item, uint16_t tid, uint32_t count);
/// Deletes the child at index (the last one for an index past the end); 5 when there is no such group.
int32_t deleteChild(StoreItem* item, uint16_t tid, uint32_t index);
/// Deletes a whole group with its subtrees; 5 when there is none.
int32_t deleteType(StoreItem* item, uint16_t tid);
/// Moves the item inside its group; 5 for the root, 12 for an index past the end.
int32_t moveItem(StoreItem* item, uint32_t index);
/// Moves the item to the end of its parent's group of tid; 0, 23 for an id that names no type, 12 when
/// that group is full.
int32_t changeTid(StoreItem* item, uint32_t tid);
/// Frees an item with its whole subtree (it must be unlisted or about to be), without recursion.
void freeItem(StoreItem* item);

inline StoreItem* parentOf(const StoreItem* item)
{
    return item->parent;
}
inline uint16_t tidOf(const StoreItem* item)
{
    return item->tid;
}
/// Position in its group; 0 for the root, -1 when it is not listed.
int32_t indexOf(const StoreItem* item);
bool isInSubtree(const StoreItem* item, const StoreItem* top);

/// Adds delta to the block size of the item and of every ancestor.
void addBlockSize(StoreItem* item, int64_t delta);
/// Block size from the item's values and its children's kept block sizes.
uint64_t computeBlockSize(const StoreItem* item);

/// Copies source (values and subtree) below target as a new child of the source's type, or into
/// target itself when source is a root. Throws StoreError.
StoreItem* copyItem(StoreItem* source, StoreItem* target);
/// Copies the values and the subtree of source into target. Throws StoreError.
void copyContents(StoreItem* source, StoreItem* target);

} // namespace calbrin
