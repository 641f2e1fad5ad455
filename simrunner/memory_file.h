// SimMemoryFile: a large simulated memory region kept in an unlinked temporary file, in blocks of
// 1 MiB that take file space only once something other than the erased value is stored in them.
#pragma once

#include <cstdint>
#include <vector>

namespace simrunner {

/// Creates an unlinked temporary file ("orpin" prefix) in the temporary folder, open for reading and
/// writing; the caller closes the descriptor. Throws std::runtime_error("CreateTempFile failed").
int createTempFile();

class SimMemoryFile
{
public:
    static constexpr std::uint32_t kBlockSize = 0x100000;
    static constexpr std::uint32_t kNotStored = 0xFFFFFFFF;

    SimMemoryFile() = default;
    ~SimMemoryFile();
    SimMemoryFile(const SimMemoryFile&) = delete;
    SimMemoryFile& operator=(const SimMemoryFile&) = delete;

    /// Opens a store of at least size bytes (rounded up to whole blocks) that reads as erasedValue.
    /// No store may be open. Throws std::runtime_error when the file cannot be made.
    void open(std::uint32_t size, std::uint8_t erasedValue);
    /// Closes the file, which the system then deletes; the size becomes 0.
    void close();
    /// Closes and frees the block table.
    void release();

    // The owner checks offsets and lengths against size(). A failed file access throws
    // std::runtime_error; the bytes of a failed read or write are undefined then.
    void read(std::uint32_t offset, std::uint8_t* buffer, std::uint32_t length);
    void fill(std::uint32_t offset, std::uint8_t value, std::uint32_t length);
    void write(std::uint32_t offset, const std::uint8_t* data, std::uint32_t length);

    /// The region size in bytes (a multiple of the block size); 0 while closed.
    std::uint64_t size() const { return size_; }
    bool isOpen() const { return fd_ >= 0; }
    std::uint8_t erasedValue() const { return erased_; }
    /// Where a block starts in the file, or kNotStored.
    std::uint32_t blockPosition(std::uint32_t block) const { return blocks_.at(block); }
    /// Bytes the file holds (stored blocks times the block size).
    std::uint64_t fileSize() const { return fileEnd_; }

private:
    // The block's file position, storing the block (erased) first when asked.
    std::uint32_t storedBlock(std::uint32_t block, bool store);
    void pwriteAll(const std::uint8_t* data, std::size_t count, std::uint64_t position);

    std::uint64_t size_ = 0;
    std::uint8_t erased_ = 0xFF;
    int fd_ = -1;
    std::vector<std::uint32_t> blocks_;
    std::uint64_t fileEnd_ = 0;
};

/// Fault injection for tests: every read and write call of any store is one step, counted from 1
/// after reset(); failAt(n) makes step n fail with EIO.
namespace memory_fault {
void failAt(int step);
void reset();
} // namespace memory_fault

} // namespace simrunner
