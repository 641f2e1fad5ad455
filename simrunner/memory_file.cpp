// The file-backed store of large simulated memory regions (pread and pwrite on an unlinked file).
#include "simrunner/memory_file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace simrunner {
namespace {

// Both hook values are shared by all stores in the process and are atomic, so stores used on
// different threads can count their accesses together.
std::atomic<int> faultStep { 0 };
std::atomic<int> faultAt { 0 };

// Counts one file access; true when the test hook makes it fail.
bool injectedFault()
{
    const int at = faultAt.load();
    // While faultAt is 0 the test stops early and nothing is counted. After failAt(3) the first
    // two accesses pass, the third fails, and later ones pass again because the counter has moved
    // beyond 3.
    return at > 0 && ++faultStep == at;
}

// The error number is passed in instead of being read from errno, because injected faults and
// transfers of zero bytes do not set errno.
[[noreturn]] void fail(const char* what, int error)
{
    throw std::runtime_error(std::string("SimMemoryFile ") + what + " failed: " + std::strerror(error));
}

// The bytes kept for writing erased or filled pieces.
constexpr std::size_t kFillChunk = 64 * 1024;

} // namespace

namespace memory_fault {
void failAt(int step)
{
    // The counter restarts before the new step is armed, so that counting begins at 1 and not at
    // an old value.
    faultStep = 0;
    faultAt = step;
}
void reset()
{
    faultStep = 0;
    faultAt = 0;
}
} // namespace memory_fault

int createTempFile()
{
    const char* folder = std::getenv("TMPDIR");
    // An unset, empty or relative TMPDIR falls back to /tmp, so the file does not depend on the
    // current directory.
    std::string pattern = (folder && folder[0] == '/') ? folder : "/tmp";
    pattern += "/orpinXXXXXX";
    // mkostemp replaces the X characters in place, so pattern holds the real name for the unlink
    // that follows. Once unlinked, the file lives as long as its descriptor, and the system frees
    // it even after a crash. O_CLOEXEC closes the descriptor in programs started by exec.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("CreateTempFile failed");
    ::unlink(pattern.c_str());
    return fd;
}

SimMemoryFile::~SimMemoryFile()
{
    close();
}

void SimMemoryFile::open(std::uint32_t size, std::uint8_t erasedValue)
{
    if (fd_ >= 0)
        throw std::logic_error("SimMemoryFile already open");
    // Created first: when this throws, fd_ is still -1 and the store stays closed.
    fd_ = createTempFile();
    erased_ = erasedValue;
    // In 64 bits, so that a size near 4 GiB does not wrap to nothing.
    const std::uint64_t count = (std::uint64_t(size) + kBlockSize - 1) / kBlockSize;
    // The table has one entry per block and nothing is written yet. A size of 0x180000 gives two
    // blocks and a size_ of 0x200000.
    blocks_.assign(count, kNotStored);
    size_ = count * kBlockSize;
    fileEnd_ = 0;
}

// May be called repeatedly, as the destructor does after an explicit close. The block table stays
// until release() or the next open().
void SimMemoryFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

void SimMemoryFile::release()
{
    close();
    blocks_.clear();
    // clear() keeps the vector's capacity; this asks for that memory to be given back.
    blocks_.shrink_to_fit();
}

void SimMemoryFile::pwriteAll(const std::uint8_t* data, std::size_t count, std::uint64_t position)
{
    // pwrite may store fewer bytes than asked or be interrupted, so the loop carries on from where
    // the last call ended. Each pass, a retry included, counts as one step for the test hook.
    while (count > 0) {
        if (injectedFault())
            fail("write", EIO);
        const ssize_t n = ::pwrite(fd_, data, count, static_cast<off_t>(position));
        if (n < 0 && errno == EINTR)
            continue;
        // A result of 0 sets no errno, so it is reported as a full disk; going on would loop
        // forever.
        if (n <= 0)
            fail("write", n < 0 ? errno : ENOSPC);
        data += n;
        count -= static_cast<std::size_t>(n);
        position += static_cast<std::uint64_t>(n);
    }
}

std::uint32_t SimMemoryFile::storedBlock(std::uint32_t block, bool store)
{
    // A reference into the table, so that the assignment below records the block. at() throws
    // std::out_of_range for a block beyond the region.
    std::uint32_t& position = blocks_.at(block);
    if (position != kNotStored || !store)
        return position;
    // Append the block to the file, erased, and only then record it.
    static thread_local std::vector<std::uint8_t> erased;
    // The buffer is reused between calls on a thread, but refilled each time because another store
    // may have a different erased value.
    erased.assign(kFillChunk, erased_);
    const std::uint64_t start = fileEnd_;
    for (std::uint64_t done = 0; done < kBlockSize; done += kFillChunk)
        pwriteAll(erased.data(), kFillChunk, start + done);
    // Moved on after the whole block is written. If a write throws, the end and the table entry
    // are unchanged, and the next attempt writes over the partial block. Blocks lie in the file in
    // the order of first storing: storing block 5 and then block 0 puts them at 0 and 0x100000.
    fileEnd_ = start + kBlockSize;
    position = static_cast<std::uint32_t>(start);
    return position;
}

void SimMemoryFile::read(std::uint32_t offset, std::uint8_t* buffer, std::uint32_t length)
{
    std::uint64_t at = offset;
    while (length > 0) {
        const auto block = static_cast<std::uint32_t>(at / kBlockSize);
        const auto inBlock = static_cast<std::uint32_t>(at % kBlockSize);
        // Cuts the request at block boundaries, since neighbouring blocks may lie far apart in the
        // file. Offset 0xFFFF0 with length 0x30 gives 0x10 bytes from block 0 and then 0x20 from
        // the start of block 1.
        const std::uint32_t piece = std::min(kBlockSize - inBlock, length);
        const std::uint32_t position = storedBlock(block, false);
        // A block that was not stored has no file bytes; its content is the erased value by
        // definition. Reading does not store it.
        if (position == kNotStored) {
            std::memset(buffer, erased_, piece);
        } else {
            std::size_t done = 0;
            while (done < piece) {
                if (injectedFault())
                    fail("read", EIO);
                const ssize_t n = ::pread(fd_, buffer + done, piece - done,
                    static_cast<off_t>(std::uint64_t(position) + inBlock + done));
                if (n < 0 && errno == EINTR)
                    continue;
                // End of file inside a stored block is an error, because storedBlock writes a
                // block in full before recording it.
                if (n <= 0)
                    fail("read", n < 0 ? errno : EIO);
                done += static_cast<std::size_t>(n);
            }
        }
        buffer += piece;
        at += piece;
        length -= piece;
    }
}

void SimMemoryFile::fill(std::uint32_t offset, std::uint8_t value, std::uint32_t length)
{
    std::vector<std::uint8_t> chunk;
    std::uint64_t at = offset;
    while (length > 0) {
        const auto block = static_cast<std::uint32_t>(at / kBlockSize);
        const auto inBlock = static_cast<std::uint32_t>(at % kBlockSize);
        const std::uint32_t piece = std::min(kBlockSize - inBlock, length);
        // Filling an unstored block with the erased value changes nothing, so it is skipped and
        // takes no file space. A stored block must be overwritten even with that value, as it may
        // hold other data.
        if (value != erased_ || storedBlock(block, false) != kNotStored) {
            const std::uint64_t position = storedBlock(block, true);
            // Built on first need, so a fill that skips all its blocks allocates nothing.
            if (chunk.empty())
                chunk.assign(kFillChunk, value);
            for (std::uint32_t done = 0; done < piece;) {
                const auto n = static_cast<std::uint32_t>(std::min<std::size_t>(kFillChunk, piece - done));
                pwriteAll(chunk.data(), n, position + inBlock + done);
                done += n;
            }
        }
        at += piece;
        length -= piece;
    }
}

void SimMemoryFile::write(std::uint32_t offset, const std::uint8_t* data, std::uint32_t length)
{
    std::uint64_t at = offset;
    while (length > 0) {
        const auto block = static_cast<std::uint32_t>(at / kBlockSize);
        const auto inBlock = static_cast<std::uint32_t>(at % kBlockSize);
        const std::uint32_t piece = std::min(kBlockSize - inBlock, length);
        // Unlike fill, this stores the block without looking at the data, even if the data equals
        // the erased value. The rest of a new block is already erased when the piece is written
        // over it.
        const std::uint64_t position = storedBlock(block, true);
        pwriteAll(data, piece, position + inBlock);
        data += piece;
        at += piece;
        length -= piece;
    }
}

} // namespace simrunner
