// The framework's archive without files: a byte stream that is either stored into a memory buffer or
// loaded from one, in fixed-size blocks, as clipboard and drag data carry an object's row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace editor {

/// Reading past the end of the loaded bytes, or writing into an archive that loads.
class CArchiveException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class CArchive
{
public:
    /// An archive that stores into an empty buffer.
    CArchive();
    /// An archive that loads the bytes.
    explicit CArchive(std::vector<std::uint8_t> bytes);

    bool IsLoading() const { return mLoading; }
    bool IsStoring() const { return !mLoading; }

    /// Appends the block; throws CArchiveException while loading.
    void Write(const void* block, std::size_t size);
    /// Fills the block from the next bytes; throws CArchiveException (reading nothing) when fewer
    /// than size remain or while storing.
    void Read(void* block, std::size_t size);
    /// The bytes stored, or the bytes being loaded.
    const std::vector<std::uint8_t>& GetBuffer() const { return mBytes; }
    /// Bytes not read yet.
    std::size_t Remaining() const { return mBytes.size() - mPosition; }

private:
    std::vector<std::uint8_t> mBytes;
    std::size_t mPosition = 0;
    bool mLoading;
};

} // namespace editor
