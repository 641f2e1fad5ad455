// SimMemory: one numbered memory region of the simulated display, held in process memory up to
// 16 MiB and in a SimMemoryFile above, with bounds-checked reads, writes and fills.
#pragma once

#include "simrunner/memory_file.h"

#include <cstdint>
#include <vector>

namespace simrunner {

class SimMemory
{
public:
    /// Regions up to this size live in process memory.
    static constexpr std::uint32_t kMemoryLimit = 0x1000000;

    /// The erased value the host chooses for a region number: 0 for regions 2 and 3, else 0xFF.
    static std::uint8_t erasedValueFor(std::uint32_t region);

    /// The region size in bytes; 0 before the first allocation.
    std::uint64_t size() const;
    bool heldInMemory() const { return !bytes_.empty(); }
    bool heldInFile() const { return file_.isOpen(); }

    /// Makes the region at least size bytes. A region already that large is kept as it is; otherwise
    /// the old contents are dropped and every byte reads as erasedValue. Throws std::runtime_error
    /// when the temporary file of a large region cannot be made (the region is left empty).
    void allocate(std::uint32_t size, std::uint8_t erasedValue);

    /// Bounds-checked access: offset + length beyond the size throws std::runtime_error
    /// "SimMemory::read overrun" (write, set) and changes nothing.
    void read(std::uint32_t offset, std::uint8_t* buffer, std::uint32_t length);
    void write(std::uint32_t offset, const std::uint8_t* data, std::uint32_t length);
    void set(std::uint32_t offset, std::uint8_t value, std::uint32_t length);

    /// The first byte of a region held in memory, valid until it is allocated larger. Throws
    /// std::runtime_error "File based NAND simulation does not allow pointer access" otherwise.
    std::uint8_t* pointer();

    /// The file store, for tests.
    const SimMemoryFile& file() const { return file_; }

private:
    void check(std::uint32_t offset, std::uint32_t length, const char* error) const;

    std::vector<std::uint8_t> bytes_;
    SimMemoryFile file_;
};

} // namespace simrunner
