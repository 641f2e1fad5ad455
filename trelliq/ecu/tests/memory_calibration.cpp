/*
 * Serves calibration reads and writes from sparse maps keyed by address extension and address, in
 * which a byte nobody stored reads as 0. Word reads gather bytes into an EcuRaw; word writes split
 * one into bytes again and pass them to writeBytes, so writeCount and lastFlag cover both ways of
 * writing. set and setReference fill the maps directly and leave those two records alone. Writes
 * do not touch the reference bytes.
 */
#include "memory_calibration.h"

namespace ecutest {

using vorkcom::EcuDataRef;
using vorkcom::EcuRaw;

namespace {

// The lowest address gives the lowest byte: 0x34 followed by 0x12 reads as 0x1234. The limit of
// eight bytes keeps the shift below the 64 bits of the word.
std::uint64_t wordOf(
    const std::map<std::pair<std::uint16_t, std::uint32_t>, std::uint8_t>& bytes, const EcuDataRef& location)
{
    std::uint64_t word = 0;
    for (std::uint32_t i = 0; i < location.byteCount && i < 8; ++i) {
        const auto found = bytes.find({ location.addressExtension, location.address + i });
        if (found != bytes.end())
            word |= std::uint64_t(found->second) << (8 * i);
    }
    return word;
}

} // namespace

EcuRaw MemoryCalibration::rawAt(const EcuDataRef& location, std::uint8_t* flag)
{
    const EcuRaw raw(wordOf(bytes_, location), location.byteCount);
    if (flag)
        *flag = this->flag(location.address);
    return raw;
}

EcuRaw MemoryCalibration::referenceRawAt(const EcuDataRef& location)
{
    return EcuRaw(wordOf(reference_, location), location.byteCount);
}

bool MemoryCalibration::writeRawAt(
    const EcuDataRef& location, const EcuRaw& value, const EcuRaw& mask, std::uint8_t flag)
{
    EcuRaw written = value;
    // A mask without bytes means that the whole value is written. Otherwise only the bits set in
    // the mask change: 0xABCD with mask 0x00F0 and value 0x0050 becomes 0xAB5D.
    if (mask.count != 0) {
        const EcuRaw current = rawAt(location, nullptr);
        written = EcuRaw((current.word & ~mask.word) | (value.word & mask.word), value.count);
    }
    std::uint8_t data[8];
    for (std::uint32_t i = 0; i < written.count; ++i)
        data[i] = written.byte(i);
    return writeBytes({ location.address, written.count, location.addressExtension }, data, flag);
}

bool MemoryCalibration::readBytes(const EcuDataRef& location, std::uint8_t* data, std::uint8_t* flags)
{
    for (std::uint32_t i = 0; i < location.byteCount; ++i) {
        const auto found = bytes_.find({ location.addressExtension, location.address + i });
        data[i] = found == bytes_.end() ? 0 : found->second;
        if (flags)
            flags[i] = flag(location.address + i);
    }
    return true;
}

bool MemoryCalibration::writeBytes(const EcuDataRef& location, const std::uint8_t* data, std::uint8_t flag)
{
    // Counts calls, not bytes, so a test can tell one large write from several small ones.
    ++writeCount;
    lastFlag = flag;
    for (std::uint32_t i = 0; i < location.byteCount; ++i) {
        bytes_[{ location.addressExtension, location.address + i }] = data[i];
        // With 127 the bytes change but their flags stay as they were; lastFlag still records the
        // 127.
        if (flag != 127)
            flags_[{ location.addressExtension, location.address + i }] = flag;
    }
    return true;
}

void MemoryCalibration::set(std::uint32_t address, std::vector<std::uint8_t> bytes, std::uint16_t extension)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes_[{ extension, address + static_cast<std::uint32_t>(i) }] = bytes[i];
}

std::vector<std::uint8_t> MemoryCalibration::get(
    std::uint32_t address, std::uint32_t count, std::uint16_t extension) const
{
    std::vector<std::uint8_t> out;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto found = bytes_.find({ extension, address + i });
        out.push_back(found == bytes_.end() ? 0 : found->second);
    }
    return out;
}

void MemoryCalibration::setReference(std::uint32_t address, std::vector<std::uint8_t> bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i)
        reference_[{ 0, address + static_cast<std::uint32_t>(i) }] = bytes[i];
}

std::uint8_t MemoryCalibration::flag(std::uint32_t address) const
{
    const auto found = flags_.find({ 0, address });
    return found == flags_.end() ? 0 : found->second;
}

} // namespace ecutest
