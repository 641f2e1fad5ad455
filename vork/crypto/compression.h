// Whole-buffer zlib streams in fixed 128 KiB chunks, and holders that close minizip handles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vork {

/// Decompresses one zlib stream (header and trailer) into sink, which is emptied first. False for no
/// input, a damaged stream, a stream that needs a dictionary or one cut short; sink then holds what was
/// produced before the failure. Bytes after the end of the stream are ignored.
bool inflateBuffer(const void* data, std::size_t size, std::vector<std::uint8_t>& sink);

/// Compresses a buffer into one zlib stream at level 9; sink is emptied first. False when zlib cannot
/// start.
bool deflateBuffer(const void* data, std::size_t size, std::vector<std::uint8_t>& sink);

/// Holds a minizip reader handle (unzFile) and closes it when asked or when destroyed.
class ZipReaderHolder
{
public:
    explicit ZipReaderHolder(void* handle = nullptr) noexcept
        : handle_(handle)
    {
    }
    ~ZipReaderHolder() { close(); }
    ZipReaderHolder(const ZipReaderHolder&) = delete;
    ZipReaderHolder& operator=(const ZipReaderHolder&) = delete;

    /// Closes the current entry, then the archive; true when the archive closed cleanly (an empty holder
    /// reports success). The holder is empty afterwards.
    bool close() noexcept;
    void* get() const noexcept { return handle_; }
    /// Closes any held handle and holds another.
    void reset(void* handle) noexcept;

private:
    void* handle_;
};

/// Holds a minizip writer handle (zipFile) and closes it, without a global comment, when asked or when
/// destroyed.
class ZipWriterHolder
{
public:
    explicit ZipWriterHolder(void* handle = nullptr) noexcept
        : handle_(handle)
    {
    }
    ~ZipWriterHolder() { close(); }
    ZipWriterHolder(const ZipWriterHolder&) = delete;
    ZipWriterHolder& operator=(const ZipWriterHolder&) = delete;

    /// True when the archive was written out cleanly (an empty holder reports success). The holder is
    /// empty afterwards.
    bool close() noexcept;
    void* get() const noexcept { return handle_; }
    void reset(void* handle) noexcept;

private:
    void* handle_;
};

} // namespace vork
