/*
 * Walks and builds size-prefixed item runs by byte arithmetic: one function copies the size out,
 * another adds it to the pointer, and the measuring, counting and last-item loops rest on these
 * two. No loop knows the length of the block; each stops at a zero size, so a list must be
 * terminated before it comes here. New lists are allocated through ILAlloc and belong to the
 * caller, who releases them with ILFree.
 */
#include "platform/shell/idlist.h"

#include "platform/com/activation.h"

#include <cstring>

namespace platform::shell {
namespace {

const std::uint8_t* bytes(const ITEMIDLIST* list)
{
    return reinterpret_cast<const std::uint8_t*>(list);
}

// Copies bytewise, because an item that follows one of odd size starts at an odd address.
void putSize(std::uint8_t* at, std::uint16_t size)
{
    std::memcpy(at, &size, sizeof size);
}

} // namespace

std::uint16_t ILItemSize(const ITEMIDLIST* item)
{
    if (!item)
        return 0;
    std::uint16_t size = 0;
    std::memcpy(&size, item, sizeof size);
    return size;
}

std::size_t ILGetSize(const ITEMIDLIST* list)
{
    if (!list)
        return 0;
    std::size_t size = 0;
    // The terminator is visited too and adds 0; ILGetNext then gives null. Items of 5 and 3 bytes
    // yield 5 + 3 + 0, plus 2, so 10.
    for (const ITEMIDLIST* item = list; item; item = ILGetNext(item))
        size += ILItemSize(item);
    return size + 2;
}

std::size_t ILGetCount(const ITEMIDLIST* list)
{
    std::size_t count = 0;
    for (const ITEMIDLIST* item = list; item && ILItemSize(item) != 0; item = ILGetNext(item))
        ++count;
    return count;
}

const ITEMIDLIST* ILGetNext(const ITEMIDLIST* item)
{
    const std::uint16_t size = ILItemSize(item);
    if (size == 0)
        return nullptr;
    return reinterpret_cast<const ITEMIDLIST*>(bytes(item) + size);
}

const ITEMIDLIST* ILFindLastID(const ITEMIDLIST* list)
{
    if (!list)
        return nullptr;
    const ITEMIDLIST* last = list;
    for (const ITEMIDLIST* item = list; ILItemSize(item) != 0; item = ILGetNext(item))
        last = item;
    return last;
}

ITEMIDLIST* ILAlloc(std::size_t size)
{
    void* block = com::CoTaskMemAlloc(size);
    if (block)
        std::memset(block, 0, size);
    return static_cast<ITEMIDLIST*>(block);
}

void ILFree(ITEMIDLIST* list)
{
    com::CoTaskMemFree(list);
}

ITEMIDLIST* ILClone(const ITEMIDLIST* list)
{
    if (!list)
        return nullptr;
    const std::size_t size = ILGetSize(list);
    ITEMIDLIST* copy = ILAlloc(size);
    if (copy)
        std::memcpy(copy, list, size);
    return copy;
}

ITEMIDLIST* ILCloneParent(const ITEMIDLIST* list)
{
    ITEMIDLIST* copy = ILClone(list);
    ILRemoveLastID(copy);
    return copy;
}

bool ILRemoveLastID(ITEMIDLIST* list)
{
    if (!list || ILItemSize(list) == 0)
        return false;
    auto* last = const_cast<ITEMIDLIST*>(ILFindLastID(list));
    // A zero size turns the last item into the terminator; the block keeps its length.
    putSize(reinterpret_cast<std::uint8_t*>(last), 0);
    return true;
}

ITEMIDLIST* ILCombine(const ITEMIDLIST* first, const ITEMIDLIST* second)
{
    if (!first && !second)
        return nullptr;
    // A null second list counts as a bare terminator, whose two zero bytes ILAlloc has already
    // filled in.
    const std::size_t firstSize = first ? ILGetSize(first) - 2 : 0;
    const std::size_t secondSize = second ? ILGetSize(second) : 2;
    ITEMIDLIST* combined = ILAlloc(firstSize + secondSize);
    if (!combined)
        return nullptr;
    auto* out = reinterpret_cast<std::uint8_t*>(combined);
    if (first)
        std::memcpy(out, first, firstSize);
    if (second)
        std::memcpy(out + firstSize, second, secondSize);
    return combined;
}

ITEMIDLIST* ILMakeItem(std::string_view data)
{
    // The 16-bit size counts its own two bytes, so an item holds at most 65533 bytes of data.
    if (data.size() > 0xFFFF - 2)
        return nullptr;
    const auto itemSize = static_cast<std::uint16_t>(data.size() + 2);
    ITEMIDLIST* list = ILAlloc(itemSize + 2u);
    if (!list)
        return nullptr;
    auto* out = reinterpret_cast<std::uint8_t*>(list);
    putSize(out, itemSize);
    std::memcpy(out + 2, data.data(), data.size());
    return list;
}

std::string_view ILItemBytes(const ITEMIDLIST* item)
{
    const std::uint16_t size = ILItemSize(item);
    // Below 2 there is no whole size field, and size - 2 would wrap around.
    if (size < 2)
        return {};
    return std::string_view(reinterpret_cast<const char*>(item) + 2, size - 2u);
}

} // namespace platform::shell
