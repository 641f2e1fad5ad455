// Byte streams: one small interface over files, self-deleting temporary files, caller-owned memory
// and a growing owned buffer. Every read and write moves exactly the bytes asked for or throws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vork/base/string.h"

namespace vork {

/// Open flags of FileHandle::open and TFileStream (a plain bit set).
using FileOpenFlags = unsigned;
enum : FileOpenFlags {
    FileOpenRead = 0x01,            ///< read access (without it the access is write)
    FileOpenWrite = 0x02,           ///< adds write access
    FileOpenShare = 0x04,           ///< others may open the file too (no effect on this platform)
    FileOpenCreate = 0x08,          ///< create or truncate; adds write access
    FileOpenReadAccess = 0x10,      ///< read access, as FileOpenRead
    FileOpenShareNoDelete = 0x20,   ///< with FileOpenShare: no delete sharing (no effect here)
    FileOpenTemporary = 0x40,       ///< a short-lived file (a hint only)
    FileOpenDeleteOnClose = 0x80,   ///< the file is deleted: its name at open, its data at close
    FileOpenSequential = 0x8000000, ///< sequential access hint; random access without it
};

/// The flags of a temporary file stream: read, share, create, no delete sharing, temporary,
/// delete on close.
constexpr FileOpenFlags TempFileOpenFlags = 237;

/// Origins of TStream::seek.
enum SeekOrigin : int { SeekBegin = 0, SeekCurrent = 1, SeekEnd = 2 };

/// The stream interface. A stream belongs to one thread at a time.
class TStream
{
public:
    virtual ~TStream();
    /// Moves the position; false when the target is not reachable (position unchanged).
    virtual bool seek(std::int64_t offset, int origin) = 0;
    /// Reads exactly count bytes or throws vork::EReadError.
    virtual void read(void* destination, std::uint64_t count) = 0;
    /// Writes exactly count bytes or throws vork::EWriteError.
    virtual void write(const void* source, std::uint64_t count) = 0;
    virtual std::int64_t size() const = 0;
    virtual std::int64_t position() const = 0;
    virtual void flush();
    virtual bool isOpen() const;
    virtual void close();
};

/// An owned or borrowed file descriptor with the operations other parts of the library use.
class FileHandle
{
public:
    FileHandle() = default;
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    /// Opens path with the flags; throws vork::WinApiException "Failed to open file" with the error code.
    void open(const String& path, FileOpenFlags flags);
    void close();
    /// Writes buffered data through to the disk; false on failure or when closed.
    bool flush();
    /// The current offset; 0 when it cannot be read.
    std::int64_t tell() const;
    /// The file size; throws vork::EReadError "Failed to get file size: ..." on failure.
    std::int64_t size() const;
    bool seek(std::int64_t offset, int origin);
    /// Empties the file; false when closed or on failure.
    bool truncate();
    /// Cuts the file at offset and flushes; false when the move fails.
    bool truncateAt(std::int64_t offset);
    /// Closes, then opens path for reading and writing (created when missing); false instead of throwing.
    bool reopenReadWrite(const String& path);
    /// Closes, then creates or truncates path for writing; throws as open.
    void recreate(const String& path);

    bool isOpen() const { return fd_ >= 0; }
    bool owns() const { return owns_; }
    int descriptor() const { return fd_; }

private:
    int fd_ = -1;
    bool owns_ = false;
};

/// A stream over a file.
class TFileStream : public TStream
{
public:
    /// Closed and not owning.
    TFileStream();
    /// Opens at once; throws as FileHandle::open and then holds nothing open.
    TFileStream(const String& path, FileOpenFlags flags);
    ~TFileStream() override;

    bool seek(std::int64_t offset, int origin) override;
    /// Throws "Failed to read from stream: " with the system's text, or "...: End of stream".
    void read(void* destination, std::uint64_t count) override;
    /// Throws "Failed to write to stream: " with the system's text, or "...: Did not complete write.".
    void write(const void* source, std::uint64_t count) override;
    std::int64_t size() const override;
    std::int64_t position() const override;
    void flush() override;
    bool isOpen() const override;
    void close() override;

    FileHandle& handle() { return handle_; }

private:
    FileHandle handle_;
};

/// A temporary file, deleted on close: its name is gone once it is open (path keeps the name it had).
class TempFileStream : public TFileStream
{
public:
    /// Creates or truncates path; throws as FileHandle::open.
    explicit TempFileStream(const String& path);
    ~TempFileStream() override;
    const String& path() const { return path_; }

private:
    String path_;
};

/// A stream over memory that the caller owns and keeps alive; never allocates.
class TMemRefStream : public TStream
{
public:
    TMemRefStream(void* data, std::int64_t size);

    bool seek(std::int64_t offset, int origin) override;
    /// Throws vork::EReadError "Failed to read from stream" past the end.
    void read(void* destination, std::uint64_t count) override;
    /// Throws vork::EWriteError "Failed to write to stream" past the end.
    void write(const void* source, std::uint64_t count) override;
    std::int64_t size() const override { return size_; }
    std::int64_t position() const override { return position_; }

private:
    std::uint8_t* data_;
    std::int64_t size_;
    std::int64_t position_ = 0;
};

/// A stream over a buffer it owns, growing on writes up to maxSize bytes.
class TDynamicMemStream : public TStream
{
public:
    static constexpr std::int64_t maxSize = 0xFFFFFF;

    TDynamicMemStream() = default;

    bool seek(std::int64_t offset, int origin) override;
    /// Throws vork::EReadError "Failed to read from stream" past the end.
    void read(void* destination, std::uint64_t count) override;
    /// Throws std::domain_error "Resize of buffer exceeds size limit" beyond maxSize (size unchanged).
    void write(const void* source, std::uint64_t count) override;
    std::int64_t size() const override { return static_cast<std::int64_t>(buffer_.size()); }
    std::int64_t position() const override { return position_; }

    const std::uint8_t* data() const { return buffer_.data(); }
    std::size_t capacity() const { return buffer_.capacity(); }

private:
    std::vector<std::uint8_t> buffer_;
    std::int64_t position_ = 0;
};

/// Little-endian values through any stream; each moves exactly the value's width or throws.
std::uint8_t readU8(TStream& stream);
std::uint16_t readU16(TStream& stream);
std::uint32_t readU32(TStream& stream);
void writeU8(TStream& stream, std::uint8_t value);
void writeU16(TStream& stream, std::uint16_t value);
void writeU32(TStream& stream, std::uint32_t value);
/// High byte first.
void writeU16BE(TStream& stream, std::uint16_t value);

} // namespace vork
