#include "trelliq/ecu/bit_mask_storage.h"

#include "calbrin/calbrin.h"
#include "trelliq/setup/value_interface.h"
#include "setupvocab/vocabulary.h"

#include <boost/numeric/conversion/cast.hpp>

#include <array>
#include <string>

namespace vork {

namespace {

constexpr std::int32_t storeOk = 0;
constexpr std::int32_t valueMissing = 7;
constexpr std::int32_t groupMissing = 5;

template <std::size_t N> std::array<std::uint8_t, N> littleEndian(std::uint64_t value)
{
    std::array<std::uint8_t, N> bytes {};
    for (std::size_t i = 0; i < N; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

template <std::size_t N> bool setNumber(StoreItem* item, std::uint32_t vid, std::uint64_t value)
{
    const auto bytes = littleEndian<N>(value);
    return CBX_setValue(item, vid, bytes.data(), static_cast<std::uint32_t>(N)) == storeOk;
}

/// The value when the store holds exactly N bytes for it, else 0; present tells which.
template <std::size_t N> std::uint64_t getNumber(StoreItem* item, std::uint32_t vid, bool* present = nullptr)
{
    std::array<std::uint8_t, N> bytes {};
    const bool found = CBX_getValue(item, vid, bytes.data(), static_cast<std::uint32_t>(N)) == N;
    if (present)
        *present = found;
    if (!found)
        return 0;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < N; ++i)
        value |= std::uint64_t(bytes[i]) << (8 * i);
    return value;
}

bool setMasks(StoreItem* item, std::uint64_t mask)
{
    bool ok = setNumber<2>(item, VID_BITMASK, mask & 0xFFFF);
    ok = setNumber<4>(item, VID_LONG_BITMASK, mask & 0xFFFFFFFF) && ok;
    ok = setNumber<8>(item, VID_BITMASK_64, mask) && ok;
    return ok;
}

bool deleted(std::int32_t result)
{
    return result == storeOk || result == valueMissing;
}

String textOf(StoreItem* item, std::uint32_t vid)
{
    std::u16string buffer(64, u'\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        const std::uint32_t n
            = CBX_getUtf16(item, vid, buffer.data(), static_cast<std::uint32_t>(buffer.size()));
        if (n == 0)
            return String();
        if (n <= buffer.size()) {
            buffer.resize(n > 0 ? n - 1 : 0); // the count holds the terminating zero
            return clbrn::fromStoreUtf16(buffer);
        }
        buffer.assign(n, u'\0');
    }
    return String();
}

} // namespace

bool saveBitMaskNames(const BitMaskNameTable& table, StoreItem* item)
{
    // Checked first: the count goes into 16 bits, and a table that cannot be stored must not
    // cost the one already there.
    const std::uint16_t n = boost::numeric_cast<std::uint16_t>(table.entries.size());
    bool ok = setNumber<1>(item, VID_KEY_ID, table.exact ? 1 : 0);
    if (table.mask != 0) {
        ok = setMasks(item, table.mask) && ok;
    } else {
        ok = deleted(CBX_deleteValue(item, VID_BITMASK)) && ok;
        ok = deleted(CBX_deleteValue(item, VID_LONG_BITMASK)) && ok;
        ok = deleted(CBX_deleteValue(item, VID_BITMASK_64)) && ok;
    }
    const std::int32_t removed = CBX_deleteItems(item, TID_GROUP);
    ok = (removed == storeOk || removed == groupMissing) && ok;
    if (n == 0)
        return ok;
    if (CBX_appendItems(item, TID_GROUP, n) != storeOk)
        return false;
    for (std::uint16_t i = 0; i < n; ++i) {
        StoreItem* child = CBX_getItem(item, TID_GROUP, i);
        if (!child)
            return false;
        const BitMaskName& entry = table.entries[i];
        ok = setNumber<2>(child, VID_PRIORITY, entry.priority) && ok;
        ok = setMasks(child, entry.mask) && ok;
        const std::u16string name = clbrn::toStoreUtf16(entry.name);
        ok = CBX_setUtf16(child, VID_VARSTR, name.c_str()) == storeOk && ok;
    }
    return ok;
}

bool loadBitMaskNames(BitMaskNameTable& table, StoreItem* item)
{
    bool present = false;
    const std::uint64_t flag = getNumber<1>(item, VID_KEY_ID, &present);
    table.exact = present && flag != 0;
    std::uint64_t mask = 0;
    bool found = false;
    std::uint64_t v = getNumber<2>(item, VID_BITMASK, &found);
    if (found)
        mask = v;
    v = getNumber<4>(item, VID_LONG_BITMASK, &found);
    if (found)
        mask = v;
    v = getNumber<8>(item, VID_BITMASK_64, &found);
    if (found)
        mask = v;
    table.mask = mask;

    const std::uint32_t n = CBX_getItemCount(item, TID_GROUP) & 0xFFFF;
    if (n == 0)
        return false;
    table.entries.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        StoreItem* child = CBX_getItem(item, TID_GROUP, i);
        BitMaskName entry;
        if (child) {
            entry.priority = static_cast<std::uint16_t>(getNumber<2>(child, VID_PRIORITY));
            const std::uint64_t m16 = getNumber<2>(child, VID_BITMASK);
            const std::uint64_t m32 = getNumber<4>(child, VID_LONG_BITMASK);
            const std::uint64_t m64 = getNumber<8>(child, VID_BITMASK_64);
            entry.mask = m64 != 0 ? m64 : m32 != 0 ? m32 : m16;
            entry.name = textOf(child, VID_VARSTR);
        }
        table.entries[i] = entry;
    }
    table.rebuildSorted();
    return true;
}

} // namespace vork
