/*
 * Keeps one byte vector that is either appended to or read from front to back, as the constructor
 * used decides.
 */
#include "mfc/archive.h"

#include <cstring>
#include <utility>

namespace editor {

CArchive::CArchive()
    : mLoading(false)
{
}

CArchive::CArchive(std::vector<std::uint8_t> bytes)
    : mBytes(std::move(bytes))
    , mLoading(true)
{
}

void CArchive::Write(const void* block, std::size_t size)
{
    if (mLoading)
        throw CArchiveException("the archive loads: nothing can be written");
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    mBytes.insert(mBytes.end(), bytes, bytes + size);
}

void CArchive::Read(void* block, std::size_t size)
{
    if (!mLoading)
        throw CArchiveException("the archive stores: nothing can be read");
    // Comparing with the remainder avoids adding size to the position, a sum that could wrap for a
    // huge size.
    if (size > Remaining())
        throw CArchiveException("the archive ends before the block");
    // An empty vector may have a null data pointer, which memcpy must not get.
    if (size != 0)
        std::memcpy(block, mBytes.data() + mPosition, size);
    mPosition += size;
}

} // namespace editor
