// File and memory streams over POSIX descriptors and plain buffers.
#include "vork/stream/tstream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error_text/error_text.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/base/regular_file.h"

namespace vork {
namespace {

// Gives files, temporary files, borrowed memory and a growing buffer the same exact-count reading
// and writing. File streams leave the descriptor's lifetime to FileHandle and rely on the kernel's
// file offset, while the memory streams keep their own position and check moves with seekTarget.
// Transfers either finish or throw, which lets the integer helpers at the end work on any stream
// without looking at a result. On system failures the error code is taken before the message is
// built.
std::string osPath(const String& path)
{
    std::string bytes = toUtf8(path);
    // Replacing single bytes is enough, because in UTF-8 no multi-byte character contains the byte
    // of a backslash. For example, dir\a.txt becomes dir/a.txt.
    for (char& c : bytes) {
        if (c == '\\')
            c = '/';
    }
    return bytes;
}

// Reads errno, so it must run before any other call that could change it; callers store the result
// first and translate their message afterwards.
std::uint32_t lastErrorCode()
{
    return platform::error_text::fromErrno(errno);
}

// Access and creation disposition follow the Win32 rules the flag bits were made for.
int openMode(FileOpenFlags flags)
{
    // Either read bit counts as reading. Without one the access is write even if FileOpenWrite is
    // absent, so no combination ends up with neither.
    const bool read = (flags & (FileOpenRead | FileOpenReadAccess)) != 0;
    const bool create = (flags & FileOpenCreate) != 0;
    const bool write = !read || (flags & (FileOpenWrite | FileOpenCreate)) != 0;
    int mode = read && write ? O_RDWR : read ? O_RDONLY : O_WRONLY;
    // Three cases follow. Create makes or empties the file. Read with write creates a missing file
    // but keeps existing content. Write alone empties an existing file and fails when there is
    // none, since O_CREAT is not set. TempFileOpenFlags (237) has the read and create bits, so it
    // gives O_RDWR with O_CREAT and O_TRUNC.
    if (create)
        mode |= O_CREAT | O_TRUNC;
    else if (read && (flags & FileOpenWrite))
        mode |= O_CREAT;
    else if (!read)
        mode |= O_TRUNC;
    return mode | O_CLOEXEC;
}

// Computes a new position for the memory streams and accepts 0 up to and including size. With size
// 10 and position 4, an offset of 6 from the current position gives 10 and succeeds, while 7
// fails. The target is written even on failure, so callers pass a temporary.
bool seekTarget(std::int64_t position, std::int64_t size, std::int64_t offset, int origin, std::int64_t& target)
{
    switch (origin) {
    case SeekBegin: target = offset; break;
    case SeekCurrent: target = position + offset; break;
    case SeekEnd: target = size + offset; break;
    // An unknown origin leaves the position where it is and counts as success, whereas
    // FileHandle::seek returns false for it.
    default: target = position; return true;
    }
    return target >= 0 && target <= size;
}

[[noreturn]] void throwMemoryReadError()
{
    throw EReadError(translate("Failed to read from stream"));
}

} // namespace

TStream::~TStream() = default;

// The base versions of flush, isOpen and close suit streams with nothing to flush or close; the
// memory streams inherit them, so they stay open and usable after close.
void TStream::flush() {}

bool TStream::isOpen() const
{
    return true;
}

void TStream::close() {}

// ---------------------------------------------------------------------------------------------

FileHandle::~FileHandle()
{
    if (owns_)
        close();
}

void FileHandle::open(const String& path, FileOpenFlags flags)
{
    const std::string native = osPath(path);
    // Opened without waiting, then kept only as a regular file: a FIFO, a socket, a device or a
    // folder is refused at once.
    int fd = ::open(native.c_str(), openMode(flags) | O_NONBLOCK | O_NOCTTY, 0666);
    // A reader's lease on the file answers a non-waiting write open with EWOULDBLOCK while the
    // reader lets go: that wait is short and wanted (FIFOs and devices say ENXIO or open at once).
    if (fd < 0 && errno == EWOULDBLOCK)
        fd = ::open(native.c_str(), openMode(flags) | O_NOCTTY, 0666);
    if (fd >= 0) {
        struct stat info;
        // Both checks feed one error value, where 0 means the descriptor is a regular file and may
        // be kept.
        int error = ::fstat(fd, &info) != 0 ? errno : notRegularFileError(info.st_mode);
        const int mode = error == 0 ? ::fcntl(fd, F_GETFL) : 0;
        // Takes the non-waiting mode off again, leaving the other status flags as they were, so
        // that later reads and writes run in the normal blocking mode.
        if (error == 0 && (mode < 0 || ::fcntl(fd, F_SETFL, mode & ~O_NONBLOCK) != 0))
            error = errno;
        if (error != 0) {
            ::close(fd);
            fd = -1;
            // Closing the rejected descriptor may overwrite errno, so the saved error is put back
            // for the common failure path below.
            errno = error;
        }
    }
    if (fd < 0) {
        // the error number first: making the message may change errno
        const std::uint32_t code = lastErrorCode();
        throw WinApiException(translate("Failed to open file"), code);
    }
    ::posix_fadvise(fd, 0, 0, (flags & FileOpenSequential) ? POSIX_FADV_SEQUENTIAL : POSIX_FADV_RANDOM);
    // A file deleted on close loses its name at once: the descriptor keeps its data until it
    // closes, and a process that is killed or crashes leaves nothing behind either.
    if (flags & FileOpenDeleteOnClose)
        ::unlink(native.c_str());
    // The previous file is released only now, so an open that throws leaves the handle on the file
    // it had before.
    close();
    fd_ = fd;
    owns_ = true;
}

void FileHandle::close()
{
    if (fd_ < 0)
        return;
    ::close(fd_);
    // Marks the handle closed, which makes a second close, or the destructor after a close, do
    // nothing. The number could otherwise already belong to another file.
    fd_ = -1;
}

bool FileHandle::flush()
{
    return fd_ >= 0 && ::fsync(fd_) == 0;
}

std::int64_t FileHandle::tell() const
{
    const off_t at = fd_ >= 0 ? ::lseek(fd_, 0, SEEK_CUR) : -1;
    return at < 0 ? 0 : static_cast<std::int64_t>(at);
}

std::int64_t FileHandle::size() const
{
    struct stat info;
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
        // With no descriptor fstat is never called and errno would be left over from something
        // else, so a closed handle reports EBADF explicitly.
        const std::uint32_t code = fd_ < 0 ? platform::error_text::fromErrno(EBADF) : lastErrorCode();
        throw EReadError(translate("Failed to get file size: ") + winErrorText(code));
    }
    return static_cast<std::int64_t>(info.st_size);
}

bool FileHandle::seek(std::int64_t offset, int origin)
{
    // The origin is used as an array index below, so it must be 0 to 2 here. Unlike the memory
    // streams, a file may be moved past its end.
    if (fd_ < 0 || origin < SeekBegin || origin > SeekEnd)
        return false;
    static constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    return ::lseek(fd_, static_cast<off_t>(offset), whence[origin]) >= 0;
}

bool FileHandle::truncate()
{
    // ftruncate does not move the offset. Without the move to 0 first, the next write would land
    // at the old offset and leave a gap of zeros before it.
    return fd_ >= 0 && ::lseek(fd_, 0, SEEK_SET) == 0 && ::ftruncate(fd_, 0) == 0;
}

bool FileHandle::truncateAt(std::int64_t offset)
{
    if (fd_ < 0 || ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0)
        return false;
    const bool cut = ::ftruncate(fd_, static_cast<off_t>(offset)) == 0;
    // The sync runs even when the cut failed, and both must succeed for true. The offset is left
    // at the cut, so a following write appends there.
    const bool synced = ::fsync(fd_) == 0;
    return cut && synced;
}

bool FileHandle::reopenReadWrite(const String& path)
{
    // The old file is closed before the attempt, so after false the handle is closed and does not
    // fall back to the earlier file.
    close();
    owns_ = true;
    try {
        open(path, FileOpenRead | FileOpenWrite);
    } catch (const Exception&) {
        return false;
    }
    return true;
}

void FileHandle::recreate(const String& path)
{
    close();
    owns_ = true;
    open(path, FileOpenCreate);
}

// ---------------------------------------------------------------------------------------------

TFileStream::TFileStream() = default;

TFileStream::TFileStream(const String& path, FileOpenFlags flags)
{
    handle_.open(path, flags);
}

TFileStream::~TFileStream() = default;

bool TFileStream::seek(std::int64_t offset, int origin)
{
    return handle_.seek(offset, origin);
}

void TFileStream::read(void* destination, std::uint64_t count)
{
    auto* out = static_cast<std::uint8_t*>(destination);
    // One system call may deliver fewer bytes than asked, so the loop continues until all have
    // arrived. With 10 wanted and 6 left in the file, the first call gives 6, the next gives 0 and
    // the method throws, with the offset already at the end.
    while (count > 0) {
        const ssize_t got = ::read(handle_.descriptor(), out, count);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const std::uint32_t code = lastErrorCode();
            throw EReadError(translate("Failed to read from stream: ") + winErrorText(code));
        }
        if (got == 0)
            throw EReadError(translate("Failed to read from stream: End of stream"));
        out += got;
        count -= static_cast<std::uint64_t>(got);
    }
}

void TFileStream::write(const void* source, std::uint64_t count)
{
    const auto* in = static_cast<const std::uint8_t*>(source);
    while (count > 0) {
        const ssize_t put = ::write(handle_.descriptor(), in, count);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            const std::uint32_t code = lastErrorCode();
            throw EWriteError(translate("Failed to write to stream: ") + winErrorText(code));
        }
        // No progress without an error is treated as a failure; repeating the call could loop
        // forever.
        if (put == 0)
            throw EWriteError(translate("Failed to write to stream: Did not complete write."));
        in += put;
        count -= static_cast<std::uint64_t>(put);
    }
}

std::int64_t TFileStream::size() const
{
    return handle_.size();
}

std::int64_t TFileStream::position() const
{
    return handle_.tell();
}

void TFileStream::flush()
{
    // The result is not passed on, as the interface returns nothing. A caller that must know
    // whether the sync worked uses handle().flush().
    handle_.flush();
}

bool TFileStream::isOpen() const
{
    return handle_.isOpen();
}

void TFileStream::close()
{
    handle_.close();
}

// ---------------------------------------------------------------------------------------------

TempFileStream::TempFileStream(const String& path) : TFileStream(path, TempFileOpenFlags), path_(path) {}

// The file lost its name when it was opened; a file made at that name since is another's.
TempFileStream::~TempFileStream() = default;

// ---------------------------------------------------------------------------------------------

TMemRefStream::TMemRefStream(void* data, std::int64_t size)
    : data_(static_cast<std::uint8_t*>(data)), size_(size < 0 ? 0 : size)
{
}

bool TMemRefStream::seek(std::int64_t offset, int origin)
{
    std::int64_t target;
    if (!seekTarget(position_, size_, offset, origin, target))
        return false;
    position_ = target;
    return true;
}

void TMemRefStream::read(void* destination, std::uint64_t count)
{
    // The position never exceeds the size, so the difference is not negative, and comparing this
    // way avoids adding a huge count to the position. A request that does not fit copies nothing
    // and leaves the position alone.
    if (count > static_cast<std::uint64_t>(size_ - position_))
        throwMemoryReadError();
    // The data pointer may be null for an empty stream, and memcpy must not get a null pointer
    // even for zero bytes.
    if (count > 0)
        std::memcpy(destination, data_ + position_, count);
    position_ += static_cast<std::int64_t>(count);
}

void TMemRefStream::write(const void* source, std::uint64_t count)
{
    if (count > static_cast<std::uint64_t>(size_ - position_))
        throw EWriteError(translate("Failed to write to stream"));
    if (count > 0)
        std::memcpy(data_ + position_, source, count);
    position_ += static_cast<std::int64_t>(count);
}

// ---------------------------------------------------------------------------------------------

bool TDynamicMemStream::seek(std::int64_t offset, int origin)
{
    std::int64_t target;
    if (!seekTarget(position_, size(), offset, origin, target))
        return false;
    position_ = target;
    return true;
}

void TDynamicMemStream::read(void* destination, std::uint64_t count)
{
    if (count > static_cast<std::uint64_t>(size() - position_))
        throwMemoryReadError();
    if (count > 0)
        std::memcpy(destination, buffer_.data() + position_, count);
    position_ += static_cast<std::int64_t>(count);
}

void TDynamicMemStream::write(const void* source, std::uint64_t count)
{
    // Checked before anything changes, so a refused write leaves content and position intact. At
    // position 16777210 at most 5 more bytes fit under maxSize, 16777215.
    if (count > static_cast<std::uint64_t>(maxSize - position_))
        throw std::domain_error("Resize of buffer exceeds size limit");
    const auto end = static_cast<std::size_t>(position_) + static_cast<std::size_t>(count);
    // Only the part past the current end grows the buffer: with size 10 and position 8, writing 5
    // bytes overwrites 2 and adds 3.
    if (end > buffer_.size()) {
        // At least doubling keeps many small writes from copying the buffer each time: capacity
        // 100 becomes 200 for an end of 101, but 500 for an end of 500. Growth can move the
        // storage, so source must not point into this buffer, and pointers from data() become
        // stale.
        if (buffer_.capacity() < end)
            buffer_.reserve(std::max(buffer_.capacity() * 2, end));
        buffer_.resize(end);
    }
    if (count > 0)
        std::memcpy(buffer_.data() + position_, source, count);
    position_ = static_cast<std::int64_t>(end);
}

// ---------------------------------------------------------------------------------------------

std::uint8_t readU8(TStream& stream)
{
    std::uint8_t b;
    stream.read(&b, 1);
    return b;
}

std::uint16_t readU16(TStream& stream)
{
    std::uint8_t b[2];
    stream.read(b, 2);
    // Building the value by shifts gives the same result on any host byte order: bytes 34 12 (hex)
    // become 0x1234.
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t readU32(TStream& stream)
{
    std::uint8_t b[4];
    stream.read(b, 4);
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more would be shifted into the sign bit.
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8)
        | (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void writeU8(TStream& stream, std::uint8_t value)
{
    stream.write(&value, 1);
}

void writeU16(TStream& stream, std::uint16_t value)
{
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)};
    stream.write(b, 2);
}

void writeU32(TStream& stream, std::uint32_t value)
{
    const std::uint8_t b[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    stream.write(b, 4);
}

void writeU16BE(TStream& stream, std::uint16_t value)
{
    // The reverse order of writeU16: 0x1234 is stored as 12 34.
    const std::uint8_t b[2] = {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
    stream.write(b, 2);
}

} // namespace vork
