// Simulated memory regions.
#include "simrunner/sim_memory.h"

#include <cstring>
#include <stdexcept>

namespace simrunner {

std::uint8_t SimMemory::erasedValueFor(std::uint32_t region)
{
    return (region == 2 || region == 3) ? 0x00 : 0xFF;
}

std::uint64_t SimMemory::size() const
{
    return file_.size() != 0 ? file_.size() : bytes_.size();
}

void SimMemory::allocate(std::uint32_t size, std::uint8_t erasedValue)
{
    // A request for 0 bytes on a fresh region also returns here, with neither store opened.
    if (this->size() >= size)
        return;
    // Both stores are emptied first so that at most one holds the region. Access is routed by
    // whether the vector is empty, so leftover bytes would hide the file.
    bytes_.clear();
    bytes_.shrink_to_fit();
    file_.close();
    if (size > kMemoryLimit)
        file_.open(size, erasedValue);
    else
        bytes_.assign(size, erasedValue);
}

void SimMemory::check(std::uint32_t offset, std::uint32_t length, const char* error) const
{
    // The sum needs 64 bits: offset 0xFFFFFFFF plus length 2 would wrap to 1 in 32 bits and pass.
    if (std::uint64_t(offset) + length > size())
        throw std::runtime_error(error);
}

void SimMemory::read(std::uint32_t offset, std::uint8_t* buffer, std::uint32_t length)
{
    check(offset, length, "SimMemory::read overrun");
    // A zero length at offset == size passes the check; returning here keeps an empty region from
    // falling through to the unopened file.
    if (length == 0)
        return;
    if (heldInMemory())
        std::memcpy(buffer, bytes_.data() + offset, length);
    else
        file_.read(offset, buffer, length);
}

void SimMemory::write(std::uint32_t offset, const std::uint8_t* data, std::uint32_t length)
{
    check(offset, length, "SimMemory::write overrun");
    if (length == 0)
        return;
    if (heldInMemory())
        std::memcpy(bytes_.data() + offset, data, length);
    else
        file_.write(offset, data, length);
}

void SimMemory::set(std::uint32_t offset, std::uint8_t value, std::uint32_t length)
{
    check(offset, length, "SimMemory::set overrun");
    if (length == 0)
        return;
    if (heldInMemory())
        std::memset(bytes_.data() + offset, value, length);
    else
        file_.fill(offset, value, length);
}

std::uint8_t* SimMemory::pointer()
{
    // This also throws for a region not yet allocated, since its vector is empty too.
    if (!heldInMemory())
        throw std::runtime_error("File based NAND simulation does not allow pointer access");
    return bytes_.data();
}

} // namespace simrunner
