// POSIX file and memory streams.
#include "calbrin/internal/stream.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace calbrin {

// Implements two byte streams with one interface, the first over a POSIX descriptor and the second
// over a memory block owned by the caller. File reads and writes loop until the full count has
// moved, so a failure can leave part of the transfer done; the memory versions check the range
// first and then copy once. Sequential calls and seek share one position, while readAt leaves it
// alone. A cloned file stream has a descriptor of its own and starts at offset 0, whereas a cloned
// memory stream uses the same bytes and takes over the current position.
TFileStream::TFileStream(const std::string& path, uint32_t flags)
    : owned_(true)
    , path_(path)
    , flags_(flags)
{
    int mode;
    // kCreateAlways is tested first and wins over kReadOnly. With neither bit the file must
    // already exist and is emptied by the open.
    if (flags & kCreateAlways)
        mode = O_RDWR | O_CREAT | O_TRUNC;
    else if (flags & kReadOnly)
        mode = O_RDONLY;
    else
        mode = O_RDWR | O_TRUNC;
    // Non-blocking, so that a FIFO or a device cannot stall the open; only regular files are read.
    fd_ = ::open(path.c_str(), mode | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd_ < 0)
        throw EOpenError(errno);
    struct stat st
    {
    };
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        // st starts zeroed, so a failed fstat gives EINVAL. The descriptor is closed by hand
        // because the destructor does not run for a constructor that throws.
        int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd_);
        fd_ = -1;
        throw EOpenError(err);
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

TFileStream::TFileStream(int fd)
    : fd_(fd)
    , owned_(false)
{
}

TFileStream::~TFileStream()
{
    if (owned_ && fd_ >= 0)
        ::close(fd_);
}

std::unique_ptr<TStream> TFileStream::clone() const
{
    if (fd_ < 0)
        return std::unique_ptr<TStream>(new TFileStream());
    std::string path = path_;
    uint32_t flags = flags_;
    if (path.empty()) {
        // A caller's descriptor: open the same file again through its process link.
        path = "/proc/self/fd/" + std::to_string(fd_);
        // If the access mode cannot be read, the reopen is tried as read-write.
        int acc = ::fcntl(fd_, F_GETFL);
        flags = (acc >= 0 && (acc & O_ACCMODE) == O_RDONLY) ? kReadOnly : 0;
    }
    // A clone never truncates or recreates the file it shares.
    uint32_t cloneFlags = (flags & kReadOnly) ? kReadOnly : 0;
    // Built through the private constructor because the public one would truncate the file for
    // flags of 0.
    auto s = std::unique_ptr<TFileStream>(new TFileStream());
    int mode = (cloneFlags & kReadOnly) ? O_RDONLY : O_RDWR;
    s->fd_ = ::open(path.c_str(), mode | O_CLOEXEC | O_NONBLOCK);
    if (s->fd_ < 0)
        throw EOpenError(errno);
    ::fcntl(s->fd_, F_SETFL, ::fcntl(s->fd_, F_GETFL) & ~O_NONBLOCK);
    // The clone owns its new descriptor even when the source only borrowed one. path_ stays empty
    // in that case, so cloning the clone goes through the process link again.
    s->owned_ = true;
    s->path_ = path_;
    s->flags_ = flags_;
    return s;
}

bool TFileStream::seek(int64_t offset, int origin)
{
    int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    return fd_ >= 0 && ::lseek(fd_, offset, whence) >= 0;
}

void TFileStream::read(void* buffer, uint64_t count)
{
    auto* p = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        ssize_t n = ::read(fd_, p, count);
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 means the file ended before count bytes arrived; it is reported with error
        // 0.
        if (n <= 0)
            throw EReadError(n < 0 ? errno : 0);
        p += n;
        count -= static_cast<uint64_t>(n);
    }
}

void TFileStream::readAt(uint64_t offset, void* buffer, uint64_t count)
{
    auto* p = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        // pread takes the offset as an argument, so the descriptor's own position does not move.
        ssize_t n = ::pread(fd_, p, count, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw EReadError(n < 0 ? errno : 0);
        p += n;
        offset += static_cast<uint64_t>(n);
        count -= static_cast<uint64_t>(n);
    }
}

void TFileStream::write(const void* buffer, uint64_t count)
{
    auto* p = static_cast<const uint8_t*>(buffer);
    while (count > 0) {
        ssize_t n = ::write(fd_, p, count);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a failure, otherwise the loop could spin without progress.
        if (n <= 0)
            throw EWriteError(n < 0 ? errno : 0);
        p += n;
        count -= static_cast<uint64_t>(n);
    }
}

uint64_t TFileStream::size() const
{
    struct stat st
    {
    };
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return 0;
    return static_cast<uint64_t>(st.st_size);
}

uint64_t TFileStream::position() const
{
    off_t p = fd_ < 0 ? -1 : ::lseek(fd_, 0, SEEK_CUR);
    return p < 0 ? 0 : static_cast<uint64_t>(p);
}

std::unique_ptr<TStream> TMemRefStream::clone() const
{
    auto s = std::make_unique<TMemRefStream>(data_, size_);
    s->pos_ = pos_;
    return s;
}

bool TMemRefStream::seek(int64_t offset, int origin)
{
    int64_t base;
    if (origin == 0)
        base = 0;
    else if (origin == 1)
        base = static_cast<int64_t>(pos_);
    else if (origin == 2)
        base = static_cast<int64_t>(size_);
    else
        return true;
    int64_t p = base + offset;
    // A position equal to size_ is allowed and means the end of the data.
    if (p < 0 || static_cast<uint64_t>(p) > size_)
        return false;
    pos_ = static_cast<uint64_t>(p);
    return true;
}

void TMemRefStream::read(void* buffer, uint64_t count)
{
    // seek keeps pos_ at or below size_, so the subtraction cannot wrap; adding count to pos_
    // could overflow.
    if (count > size_ - pos_)
        throw EReadError();
    if (count)
        std::memcpy(buffer, data_ + pos_, count);
    pos_ += count;
}

void TMemRefStream::readAt(uint64_t offset, void* buffer, uint64_t count)
{
    // The offset is tested first so that size_ - offset cannot wrap.
    if (offset > size_ || count > size_ - offset)
        throw EReadError();
    if (count)
        std::memcpy(buffer, data_ + offset, count);
}

void TMemRefStream::write(const void* buffer, uint64_t count)
{
    if (count > size_ - pos_)
        throw EWriteError();
    if (count)
        std::memcpy(data_ + pos_, buffer, count);
    pos_ += count;
}

} // namespace calbrin
