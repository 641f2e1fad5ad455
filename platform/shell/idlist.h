// Item identifier lists: runs of items, each beginning with its own size as a 16-bit number (the
// size field included), closed by a 16-bit zero. Lists are task memory (platform::com::CoTaskMemAlloc).
// Every helper accepts null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace platform::shell {

struct SHITEMID
{
    std::uint16_t cb; ///< read and written through the helpers: items are not aligned
    std::uint8_t abID[1];
};

struct ITEMIDLIST
{
    SHITEMID mkid;
};

/// The size of the item at the start of a list (0 at the terminator).
std::uint16_t ILItemSize(const ITEMIDLIST* item);
/// Sum of the item sizes plus 2 for the terminator; 0 for null.
std::size_t ILGetSize(const ITEMIDLIST* list);
/// Number of items before the terminator.
std::size_t ILGetCount(const ITEMIDLIST* list);
/// The item after the given one; null at the terminator.
const ITEMIDLIST* ILGetNext(const ITEMIDLIST* item);
/// The last item (the list itself for one item or none); null for null.
const ITEMIDLIST* ILFindLastID(const ITEMIDLIST* list);
/// A copy of the whole list; null for null or when memory runs out.
ITEMIDLIST* ILClone(const ITEMIDLIST* list);
/// A copy without the last item.
ITEMIDLIST* ILCloneParent(const ITEMIDLIST* list);
/// Cuts the last item off; false for null or an empty list.
bool ILRemoveLastID(ITEMIDLIST* list);
/// The first list without its terminator followed by the second with it; either may be null (both
/// null give null).
ITEMIDLIST* ILCombine(const ITEMIDLIST* first, const ITEMIDLIST* second);
/// A zero-filled list block of the given size; null when memory runs out.
ITEMIDLIST* ILAlloc(std::size_t size);
void ILFree(ITEMIDLIST* list);
/// A list of one item holding the bytes.
ITEMIDLIST* ILMakeItem(std::string_view bytes);
/// The bytes of the item at the start of a list, without its size field.
std::string_view ILItemBytes(const ITEMIDLIST* item);

struct IdListFree
{
    void operator()(ITEMIDLIST* list) const { ILFree(list); }
};
using IdListPtr = std::unique_ptr<ITEMIDLIST, IdListFree>;

} // namespace platform::shell
