/*
 * Turns a com code into the list of items whose bytes it touches, each paired with a 16-bit pack
 * of item size and covered bytes. resolveComCode drives the resolver: resolve takes the
 * overlapping items from the Qin, puts an exactly located channel first and then builds one pack
 * per item. The remaining functions read finished packs and need no resolver.
 */
#include "trelliq/ecu/com_code_resolver.h"

#include <algorithm>
#include <bit>

#include "trelliq/ecu/qin.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"

namespace vorkcom {

namespace {

std::uint32_t itemSize(BytePack pack)
{
    return pack >> 8;
}

// The mask bits that name bytes of the item.
std::uint32_t validBits(BytePack pack)
{
    const std::uint32_t size = std::min<std::uint32_t>(itemSize(pack), 8);
    // Bits beyond the item's size are dropped: 0x020F describes a 2-byte item, so 0x03 is left.
    return (pack & 0xFFu) & ((1u << size) - 1);
}

} // namespace

EcuComCodeResolver::EcuComCodeResolver(const EcuComCode& code, Qin& owner)
    : comCodeToResolve(code)
    , qin(owner)
{
}

BytePack EcuComCodeResolver::makeBytePack(const EcuDataRef& location) const
{
    const std::uint32_t order = qin.defaultByteOrder;
    if (order != 1 && order != 2)
        throw vork::Exception(vork::translate("EcuComCodeResolver::makeBytePack: Unsupported Endian Mode"));
    const std::uint32_t a = location.address;
    const std::uint32_t s = location.byteCount;
    std::uint32_t mask = 0;
    const std::uint32_t start = comCodeToResolve.code;
    const std::uint32_t end = start + comCodeToResolve.byteCount();
    if (location.addressExtension == 0 && s != 0 && a != kNoAddress) {
        for (std::uint32_t i = start; i < end; ++i) {
            if (i == kNoAddress || i < a || i > a + s - 1)
                continue;
            // Order 1 counts significance up from the item's address, order 2 down from its last
            // byte. For a 4-byte item at 0x1000 and a 2-byte code at 0x1002, order 1 gives 0x040C
            // and order 2 gives 0x0403. Bytes from significance 8 up have no bit.
            const std::uint32_t k = order == 1 ? i - a : s - 1 - (i - a);
            if (k < 8)
                mask |= 1u << k;
        }
    }
    return static_cast<BytePack>(((s & 0xFFu) << 8) | mask);
}

void EcuComCodeResolver::moveExactChannelFirst()
{
    Parameter* exact = qin.channelForComCode(comCodeToResolve);
    if (!exact || candidates.empty() || candidates.front() == exact)
        return;
    // Erasing before inserting keeps the channel from being listed twice, and also adds it if it
    // was not a candidate.
    candidates.erase(std::remove(candidates.begin(), candidates.end(), exact), candidates.end());
    candidates.insert(candidates.begin(), exact);
}

void EcuComCodeResolver::appendCandidates()
{
    for (EcuObject* item : candidates)
        results.emplace_back(item, makeBytePack(item->dataRef()));
}

void EcuComCodeResolver::resolve()
{
    results.clear();
    // A size code of 0 covers no bytes, so both lists end up empty.
    if (comCodeToResolve.sizeCode() == 0) {
        candidates.clear();
        return;
    }
    candidates = qin.itemsOverlapping(comCodeToResolve.toDataRef());
    moveExactChannelFirst();
    appendCandidates();
}

ComCodeResolution resolveComCode(const EcuComCode& code, Qin& qin)
{
    EcuComCodeResolver resolver(code, qin);
    resolver.resolve();
    return { code, std::move(resolver.results) };
}

void moveToFront(ComCodeResolution& resolution, const MetaObject* item)
{
    if (!item)
        return;
    auto& entries = resolution.entries;
    const auto found
        = std::find_if(entries.begin(), entries.end(), [item](const auto& e) { return e.first == item; });
    // Rotating keeps the others in order: A, B, C with C found becomes C, A, B.
    if (found != entries.end())
        std::rotate(entries.begin(), found, found + 1);
}

std::uint32_t coveredByteCount(BytePack pack)
{
    return static_cast<std::uint32_t>(std::popcount(validBits(pack)));
}

bool isComplete(BytePack pack)
{
    // Items larger than 8 bytes are not complete, since at most 8 bytes can be counted.
    return coveredByteCount(pack) == itemSize(pack);
}

std::uint32_t lowestCoveredByte(BytePack pack)
{
    const std::uint32_t bits = pack & 0xFFu;
    const std::uint32_t lowest = bits ? static_cast<std::uint32_t>(std::countr_zero(bits)) : 8;
    return std::min(lowest, itemSize(pack));
}

bool isContiguous(BytePack pack)
{
    std::uint32_t bits = validBits(pack);
    if (bits == 0)
        return true;
    // Once shifted down, an unbroken run plus one shares no bit with itself: 0b11 & 0b100 is 0,
    // but 0b101 & 0b110 is not.
    bits >>= std::countr_zero(bits);
    return (bits & (bits + 1)) == 0;
}

vork::String bytePackText(BytePack pack)
{
    const std::uint32_t count = coveredByteCount(pack);
    const std::uint32_t lowest = lowestCoveredByte(pack);
    // LSB is tested before MSB, so a covered 1-byte item reads as LSB.
    if (count == 1) {
        if (lowest == 0)
            return vork::String(L"LSB");
        if (lowest == itemSize(pack) - 1)
            return vork::String(L"MSB");
        return vork::FormatArgs(vork::translate("B%0")).argNumber(lowest).str();
    }
    if (isContiguous(pack))
        return vork::FormatArgs(vork::translate("B%0-B%1"))
            .argNumber(lowest)
            .argNumber(lowest + count - 1)
            .str();
    vork::String text(L"B{");
    bool first = true;
    const std::uint32_t bits = validBits(pack);
    for (std::uint32_t k = 0; k < 8; ++k) {
        if (!(bits & (1u << k)))
            continue;
        if (!first)
            text += L",";
        text += vork::String::number(k);
        first = false;
    }
    text += L"}";
    return text;
}

} // namespace vorkcom
