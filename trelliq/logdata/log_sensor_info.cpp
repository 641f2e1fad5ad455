// Logged-sensor descriptions: defaults, copies and the description of an ECU item; single-value
// conversions; the block conversion and the bulk decoder with one loop per combination of the
// description's choices; the stored form on a log item.
#include "trelliq/logdata/log_sensor_info.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "calbrin/calbrin.h"
#include "trelliq/logdata/sample_block.h"
#include "setupvocab/vocabulary.h"

namespace zdm {

namespace {

// The width test comes first because a shift by 64 is undefined; a width of 8 or more returns the
// word whole. With width 2, 0x12345 becomes 0x2345.
std::uint64_t lowBytes(std::uint64_t word, std::uint32_t width)
{
    return width >= 8 ? word : word & ((std::uint64_t(1) << (8 * width)) - 1);
}

// Takes the given bit as the sign and drops whatever stands above it, so the caller need not clear
// the upper bits. With bit 7, 0xFE gives (0xFE ^ 0x80) - 0x80 = -2, while 0x7E stays 126. From bit
// 63 up there is nothing to extend, and the shifts below would overflow the word.
std::uint64_t signExtendFrom(std::uint64_t word, unsigned bit)
{
    if (bit >= 63)
        return word;
    const std::uint64_t sign = std::uint64_t(1) << bit;
    word &= (sign << 1) - 1;
    return (word ^ sign) - sign;
}

// Bytes above width are lost and the result is zero-extended, so a signed value must be
// sign-extended again afterwards. With width 2, 0x1234 becomes 0x3412.
std::uint64_t reverseBytes(std::uint64_t word, std::uint32_t width)
{
    std::uint64_t out = 0;
    for (std::uint32_t i = 0; i < width; ++i)
        out |= ((word >> (8 * i)) & 0xFF) << (8 * (width - 1 - i));
    return out;
}

/// The tag of a decoded integer of the element size.
std::uint32_t integerTag(std::uint32_t size, bool isSigned)
{
    // Sizes without a tag of their own are widened: 3 becomes 4, and 5 to 7 become 8. A signed
    // 3-byte element therefore gets 0x84.
    std::uint32_t width = size <= 2 ? size : size <= 4 ? 4 : 8;
    return isSigned ? 0x80 | width : width;
}

/// The number as a double: tag 72 directly, 68 widened, signed tags signed, others unsigned.
double asDouble(const vork::Number& n)
{
    const std::uint32_t tag = n.type();
    if (tag == 72)
        return std::bit_cast<double>(n.payload());
    if (tag == 68)
        return double(std::bit_cast<float>(std::uint32_t(n.payload())));
    // The real tags 68 and 72 were handled above, so bit 0x80 can be read here as the sign mark.
    // 64-bit integers beyond 2^53 are rounded by the cast.
    if (tag & 0x80)
        return double(std::int64_t(n.payload()));
    return double(n.payload());
}

// --- store access

bool readExact(StoreItem* item, std::uint16_t vid, void* out, std::uint32_t size)
{
    // The size is compared before anything is copied, so a value of another size leaves out
    // untouched. Callers rely on this: they preset a default and often ignore the result.
    return CBX_getValueSize(item, vid) == size && CBX_getValue(item, vid, out, size) == size;
}

bool has(StoreItem* item, std::uint16_t vid)
{
    return CBX_valueHandle(item, vid) != nullptr;
}

vork::String readText(StoreItem* item, std::uint16_t vid)
{
    // The first call, without a buffer, asks for the size; the second fills the buffer. The size
    // includes the terminator, which is why the text ends at got - 1.
    const std::uint32_t needed = CBX_getUtf8(item, vid, nullptr, 0);
    if (needed == 0)
        return vork::String();
    std::string bytes(needed, '\0');
    // A result of 0 would make got - 1 wrap around, and one above needed would reach past the
    // buffer; both give the empty text.
    const std::uint32_t got = CBX_getUtf8(item, vid, bytes.data(), needed);
    if (got == 0 || got > needed)
        return vork::String();
    return vork::String::fromUtf8Bytes(bytes.data(), bytes.data() + got - 1);
}

void writeText(StoreItem* item, std::uint16_t vid, const vork::String& text)
{
    CBX_setUtf8(item, vid, vork::toUtf8(text).c_str());
}

// Deleting on empty text keeps an earlier text from surviving on an item that is saved again.
void writeTextOrDelete(StoreItem* item, std::uint16_t vid, const vork::String& text)
{
    if (text.empty())
        CBX_deleteValue(item, vid);
    else
        writeText(item, vid, text);
}

// The stored size is sizeof(T), and readExact accepts nothing but the exact size. The type passed
// here is thus part of the stored form, hence the casts at the calls.
template <class T> void writeValue(StoreItem* item, std::uint16_t vid, const T& value)
{
    CBX_setValue(item, vid, &value, sizeof(T));
}

// Splits at the first colon: "a: b" gives the quantity id "a" and the key "b". Without a colon the
// whole text is the key and the quantity id keeps its default.
UnitReference parseUnits(const vork::String& text)
{
    UnitReference units;
    const std::size_t colon = text.find(L':');
    if (colon == vork::String::npos) {
        units.key = text.trimmed();
    } else {
        units.quantityId = text.mid(0, colon).trimmed();
        units.key = text.mid(colon + 1).trimmed();
    }
    return units;
}

// Replaces the table's rows by those of the item. The mask may be stored in 16, 32 or 64 bits; the
// widths are read in rising order, so the widest one present wins.
void loadBitStrings(StoreItem* item, vork::BitStringTable& table)
{
    table.items.clear();
    const std::uint32_t n = CBX_getItemCount(item, TID_GROUP);
    for (std::uint32_t i = 0; i < n; ++i) {
        StoreItem* row = CBX_getItem(item, TID_GROUP, i);
        if (!row)
            continue;
        vork::BitStringItem entry;
        readExact(row, VID_PRIORITY, &entry.code, 2);
        std::uint16_t mask16 = 0;
        std::uint32_t mask32 = 0;
        if (readExact(row, VID_BITMASK, &mask16, 2))
            entry.value = mask16;
        if (readExact(row, VID_LONG_BITMASK, &mask32, 4))
            entry.value = mask32;
        readExact(row, VID_BITMASK_64, &entry.value, 8);
        entry.text = readText(row, VID_VARSTR);
        table.add(entry);
    }
    // Sorting waits until the rows are complete, as they are added in stored order.
    table.sort();
}

// The old rows are removed first, so saving twice does not double them. When a row cannot be
// appended or fetched, the function stops and the rows written so far remain.
void saveBitStrings(StoreItem* item, const vork::BitStringTable& table)
{
    CBX_deleteItems(item, TID_GROUP);
    for (const vork::BitStringItem& entry : table.items) {
        if (CBX_appendItems(item, TID_GROUP, 1) != 0)
            return;
        // The appended row is the last one, so its index is the new count minus one.
        StoreItem* row = CBX_getItem(item, TID_GROUP, CBX_getItemCount(item, TID_GROUP) - 1);
        if (!row)
            return;
        writeValue(row, VID_PRIORITY, entry.code);
        writeValue(row, VID_BITMASK_64, entry.value);
        writeText(row, VID_VARSTR, entry.text);
    }
}

// A number without a type counts as 0.0; the constructor below uses that zero to recognise a
// missing gain or numerator.
double numberAsDouble(const vork::Number& n)
{
    return n.type() == vork::Number::None ? 0.0 : asDouble(n);
}

} // namespace

vork::Number scaleNumber(double multiplier, double offset, const vork::Number& number)
{
    // The identity returns the number with its type, so integers stay integers and 64-bit values
    // lose no digits. Any other scaling yields a double: multiplier 0.5 and offset 10 turn 4 into
    // 12.0.
    if (multiplier == 1.0 && offset == 0.0)
        return number;
    const double product = multiplier * asDouble(number);
    return vork::Number::fromDouble(product + offset);
}

// Looks the stored code up in the table. A result of 0 means an unknown code; it cannot be
// confused with code 0, which yields type 72.
std::uint32_t decodeDataType(std::uint8_t code, bool& swap)
{
    struct Entry
    {
        std::uint8_t code;
        std::uint32_t type;
        bool swap;
    };
    static constexpr Entry table[] = {
        { 0, 72, false }, { 33, 72, true }, { 1, 68, false }, { 34, 68, true }, { 2, 4, true }, { 3, 4, false },
        { 4, 0x84, true }, { 5, 0x84, false }, { 6, 2, true }, { 7, 2, false }, { 8, 0x82, true },
        { 9, 0x82, false }, { 10, 0x81, false }, { 11, 1, false }, { 19, 8, true }, { 20, 8, false },
        { 21, 0x88, true }, { 22, 0x88, false }, { 23, 3, true }, { 24, 3, false }, { 25, 0x83, true },
        { 26, 0x83, false }, { 27, 34, false }, { 30, 34, true }, { 28, 35, false }, { 31, 35, true },
        { 29, 36, false }, { 32, 36, true }, { 35, 17, false },
    };
    for (const Entry& e : table)
        if (e.code == code) {
            swap = e.swap;
            return e.type;
        }
    swap = false;
    return 0;
}

// Of the two codes that many types have in the decoding table, this picks the one whose swap is
// false: type 0x84 is written as 5, not as 4.
std::uint8_t encodeDataType(std::uint32_t type)
{
    switch (type) {
    case 72: return 0;
    case 68: return 1;
    case 4: return 3;
    case 0x84: return 5;
    case 2: return 7;
    case 0x82: return 9;
    case 0x81: return 10;
    case 1: return 11;
    case 8: return 20;
    case 0x88: return 22;
    case 3: return 24;
    case 0x83: return 26;
    case 34: return 27;
    case 35: return 28;
    case 36: return 29;
    case 17: return 35;
    default: return 0;
    }
}

// --- construction

LogSensorInfo::LogSensorInfo() = default;

// The copy belongs to no stored item, so its bookmark is -1 and the base is built afresh. Of the
// flags, the low 13 bits are taken over; the 0x800 term is masked to zero. As the list is written
// by hand, a new member must be added here or copies will lose it.
LogSensorInfo::LogSensorInfo(const LogSensorInfo& other)
    : SensorRecord()
    , bookmark(-1)
    , reductionCode(other.reductionCode)
    , name(other.name)
    , comment(other.comment)
    , widthClass(other.widthClass)
    , bitMask(other.bitMask)
    , minimum(other.minimum)
    , maximum(other.maximum)
    , multiplier(other.multiplier)
    , offset(other.offset)
    , flags((0x800 & ~0x1FFFu) | (other.flags & 0x1FFFu))
    , dataType(other.dataType)
    , functionTable(other.functionTable)
    , functionStrings(other.functionStrings)
    , bitStrings(other.bitStrings)
    , count(other.count)
    , itemType(other.itemType)
    , itemTypeStatus(other.itemTypeStatus)
    , formatText(other.formatText)
    , formatter(other.formatter)
    , maths(other.maths)
    , mathText(other.mathText)
    , unit(other.unit)
    , extra(other.extra)
{
}

// Works in three steps that build on each other: the kind with its own scaling, then the reduction
// code from the storage size, and last the bit position and extra gain, folded into mask,
// multiplier, offset or table. The last step needs the reduction code and the flags set before it.
LogSensorInfo::LogSensorInfo(const EcuValueStorage& storage, const EcuSensorItem& item)
{
    name = item.name;
    dataType = item.numberType;
    flags = (flags & ~std::uint32_t(FlagSigned)) | (item.signedIndicator & 1u);
    bitMask = item.bitMask;
    minimum = numberAsDouble(item.minimum);
    maximum = numberAsDouble(item.maximum);
    // The order sets the precedence: a function table wins over bit strings, and scaling is read
    // when the item has neither.
    if (item.functionTable) {
        itemType = TID_FUNCTION;
        flags = (flags & ~std::uint32_t(FlagScalar)) | FlagFunctionTable;
        // The cast assigns the base part alone, since the item holds the plain table type.
        static_cast<vorkcom::FunctionTable&>(functionTable) = *item.functionTable;
    } else if (item.hasBitStrings) {
        itemType = TID_BIT_STRING;
        flags |= FlagBitString;
        bitStrings = item.bitStrings;
    } else {
        itemType = TID_SCALAR;
        flags |= FlagScalar;
        if (item.hasScaling) {
            const double numerator = numberAsDouble(item.scaling.numerator);
            const double denominator = numberAsDouble(item.scaling.denominator);
            // A zero denominator leaves the numerator as the factor, and a factor of zero becomes
            // 1.0, so that a missing scaling does not flatten the channel. 1 over 8 gives 0.125.
            double m = denominator != 0.0 ? numerator / denominator : numerator;
            multiplier = m == 0.0 ? 1.0 : m;
            offset = numberAsDouble(item.scaling.offset);
        }
    }

    // A single byte is described as a slice of a 16-bit word: code 9 takes the upper byte, code 1
    // the lower. With storage kind 2, byte index 4 and byte order 2, an item at byte position 4
    // gets code 9.
    if (storage.size == 1) {
        const std::int32_t position = storage.byteIndex + (item.byteOrder == 2 ? 0 : 1);
        reductionCode = item.storageKind == 2 && position == item.bytePosition ? 9 : 1;
    } else if (storage.size == 2) {
        // Code 0 stands for the full 16-bit word, and 10 for a value that is not sliced.
        reductionCode = 0;
    } else {
        reductionCode = 10;
    }

    vork::Number gain = item.extraGain;
    const std::int16_t b = item.bitPosition;
    // Moves the bit position out of the mask and into the gain. Position 2 turns mask 0xFC into
    // 0x3F and multiplies the gain by 4; position -3 turns 0x1F into 0xF8 and divides it by 8. A
    // mask of 0, meaning unmasked, stays 0. Distances of 64 or more are caught because such shifts
    // are undefined.
    if (b > 0) {
        bitMask = b >= 64 ? 0 : bitMask >> b;
        const vork::Number scale = vork::Number::fromUnsigned(b >= 64 ? 0 : std::uint64_t(1) << b);
        gain = gain * scale;
    } else if (b < 0) {
        bitMask = -b >= 64 ? 0 : bitMask << -b;
        gain = gain / vork::Number::fromDouble(std::ldexp(1.0, -b));
    }
    // For tables, convert() returns the lookup and ignores multiplier and offset, so gain and
    // extra offset have to go into the output points themselves.
    if (flags & FlagFunctionTable) {
        for (auto& point : functionTable.points)
            point.output = point.output * gain + item.extraOffset;
    } else if (flags & FlagScalar) {
        double a = numberAsDouble(gain);
        if (a == 0.0)
            a = 1.0;
        const double extraOffset = numberAsDouble(item.extraOffset);
        // Folds two linear steps into one: a * (m * x + o) + e equals (a * m) * x + (a * o + e).
        // With m 0.5, o 10, a 2 and e 1 the result is multiplier 1 and offset 21. An upper byte
        // (code 9) also gets the factor 256, which restores its weight in the word.
        multiplier = binaryScale(reductionCode) * multiplier * a;
        offset = a * offset + extraOffset;
    }
}

LogSensorInfo::~LogSensorInfo() = default;

// Same copy as copy(), but returned as the base type; in both the bookmark is reset by the copy
// constructor.
vork::RCPtr<SensorRecord> LogSensorInfo::clone() const
{
    return vork::RCPtr<SensorRecord>(new LogSensorInfo(*this));
}

vork::RCPtr<LogSensorInfo> LogSensorInfo::copy() const
{
    return vork::RCPtr<LogSensorInfo>(new LogSensorInfo(*this));
}

// The weight of a slice's lowest bit: code 1 gives 1, code 9 gives 256, and codes outside 1 to 9
// give 1.0.
double LogSensorInfo::binaryScale(std::int8_t code)
{
    return code >= 1 && code <= 9 ? std::ldexp(1.0, code - 1) : 1.0;
}

// --- single values

std::uint64_t LogSensorInfo::sliceWord(std::uint64_t word) const
{
    // Code 0 keeps 16 bits. A slice starts at bit code - 1, so from 0x1234 code 9 takes 0x12, code
    // 5 takes 0x23 and code 1 takes 0x34. Other codes pass the word through.
    if (reductionCode == 0)
        return isSigned() ? signExtendFrom(word, 15) : word & 0xFFFF;
    if (isByteSlice()) {
        const std::uint64_t byte = (word >> (reductionCode - 1)) & 0xFF;
        return isSigned() ? signExtendFrom(byte, 7) : byte;
    }
    return word;
}

// A swapped word comes back zero-extended, so callers fit it to its width again to recover the
// sign. Widths 1 and 5 to 7 are passed through unchanged.
std::uint64_t LogSensorInfo::swapBytes(std::uint64_t word, std::uint32_t width) const
{
    if (!isLittleEndian())
        return word;
    switch (width) {
    case 2:
    case 3:
    case 4:
    case 8:
        return reverseBytes(lowBytes(word, width), width);
    default:
        return word;
    }
}

// Extends the low bytes to 64 bits by the description's sign: with width 2, 0xFF80 is -128 when
// signed and 65408 when not. A width outside 1 to 8 gives 0.
std::uint64_t LogSensorInfo::fitWidth(std::uint64_t word, std::uint32_t width) const
{
    if (width == 8)
        return word;
    if (width < 1 || width > 7)
        return 0;
    return isSigned() ? signExtendFrom(word, 8 * width - 1) : lowBytes(word, width);
}

// Applies the mask without testing it: a mask of 0 gives 0 here, while rawToWord takes it as
// unmasked.
std::uint64_t LogSensorInfo::maskAndFit(std::uint64_t word, std::uint32_t width) const
{
    return fitWidth(word & bitMask, width);
}

std::uint64_t LogSensorInfo::rawToWord(std::uint64_t word, std::uint32_t width) const
{
    // Bytes are swapped before slicing, because the reduction code counts bits in the word's final
    // order.
    std::uint64_t w = swapBytes(word, width);
    if (width == 2)
        w = sliceWord(w);
    // An empty mask must leave here: the line that finds its highest bit would otherwise compute
    // 63 - 64.
    if (bitMask == 0)
        return fitWidth(w, width);
    w = fitWidth(w & bitMask, width);
    // The sign is the top bit of the mask, not of the element. With mask 0x0FFF that is bit 11, so
    // 0x0FFE becomes -2.
    if (isSigned())
        w = signExtendFrom(w, 63 - std::countl_zero(bitMask));
    return w;
}

// Runs the conversion backwards: undo table or scaling, turn the result into an integer, mask it,
// and move a byte slice back into place. With multiplier 0.5 and offset 10, 12 gives 4.
vork::Number LogSensorInfo::valueToRaw(const vork::Number& value, std::uint32_t width) const
{
    vork::Number v = value;
    if (flags & FlagFunctionTable) {
        v = functionTable.inverseLookup(value);
    } else if (multiplier != 1.0 || offset != 0.0) {
        const double m = multiplier == 0.0 ? 1.0 : multiplier;
        v = vork::Number::fromDouble((asDouble(value) - offset) / m);
    }
    // With neither mask nor reduction the number keeps its type and may stay a double. Otherwise
    // it becomes an integer first, since the mask works on the payload's bits.
    if (bitMask != 0 || reductionCode != 10) {
        std::uint32_t target;
        if (isSigned())
            target = width == 1 ? vork::Number::S8 : reductionCode != 0 ? vork::Number::S64 : vork::Number::S16;
        else
            target = width == 1 ? vork::Number::U8 : vork::Number::U64;
        v.convertTo(target);
        if (bitMask != 0)
            v = vork::Number::fromBits(v.type(), v.payload() & bitMask);
    }
    const bool integer = v.type() != vork::Number::None && !v.isFloating() && !v.isPacked();
    // Undoes the shift of sliceWord: for code 9, 0x12 becomes 0x1200. A cell one byte wide holds
    // the slice itself, so nothing is shifted.
    if (integer && isByteSlice() && width != 1)
        v = vork::Number::fromBits(v.type(), v.payload() << (reductionCode - 1));
    return v;
}

// The table has precedence; multiplier and offset are not applied on top of it.
vork::Number LogSensorInfo::convert(const vork::Number& raw) const
{
    if (flags & FlagFunctionTable)
        return functionTable.lookup(raw);
    return scaleNumber(multiplier, offset, raw);
}

// --- blocks

void LogSensorInfo::convertBlock(SampleBlock& block) const
{
    // Works in place on values that are already decoded, and stops at the shorter of count and
    // values; it does not grow the block.
    const std::uint64_t n = std::min<std::uint64_t>(block.count, block.values.size());
    const unsigned top = bitMask ? 63 - std::countl_zero(bitMask) : 0;
    const std::uint32_t elementBits = block.elementBits();
    for (std::uint64_t i = 0; i < n; ++i) {
        vork::Number v = block.values[i];
        if (bitMask != 0) {
            // Masking needs integer bits, so a real is cut towards zero, e.g. -3.7 to -3. The
            // limits are tested first because casting an out-of-range double is undefined; such
            // values are clamped, and NaN becomes 0.
            if (v.isFloating()) {
                const double x = asDouble(v);
                std::int64_t whole = 0;
                if (x >= 9.2233720368547758e18)
                    whole = std::numeric_limits<std::int64_t>::max();
                else if (x <= -9.2233720368547758e18)
                    whole = std::numeric_limits<std::int64_t>::min();
                else if (!std::isnan(x))
                    whole = std::int64_t(x);
                v = vork::Number::fromBits(136, std::uint64_t(whole));
            }
            std::uint32_t tag = v.type();
            std::uint64_t payload = v.payload() & bitMask;
            // For a signed description the masked field carries its own sign in the mask's top
            // bit, and a plain unsigned tag such as 2 becomes 0x82. Tags with a bit of 0xE0 set
            // are kept.
            if (isSigned()) {
                if ((tag & 0xE0) == 0)
                    tag |= 0x80;
                payload = signExtendFrom(payload, top);
            } else if (v.isSigned() && elementBits >= 1) {
                payload = signExtendFrom(payload, elementBits - 1);
            }
            v = vork::Number::fromBits(tag, payload);
        }
        block.values[i] = convert(v);
    }
}

namespace {

/// Decodes integers of one element size with the choices fixed: signed, masked, table.
template <bool Signed, bool Masked, bool Table>
void decodeIntegers(const LogSensorInfo& sensor, SampleBlock& block, std::uint32_t size)
{
    const std::uint32_t tag = integerTag(size, Signed);
    // Slicing applies to 16-bit elements; at other sizes the reduction code is ignored.
    const bool slice = size == 2 && sensor.isByteSlice();
    const int code = sensor.reductionCode;
    const std::uint64_t mask = Masked ? lowBytes(sensor.bitMask, size) : 0;
    const double m = sensor.multiplier;
    const double o = sensor.offset;
    const unsigned signBit = 8 * size - 1;
    auto fit = [&](std::uint64_t w) {
        if constexpr (Signed)
            return signExtendFrom(w, signBit);
        else
            return lowBytes(w, size);
    };
    const SampleReader reader = block.reader();
    for (std::uint64_t i = 0; i < block.count; ++i) {
        // Without a reader the samples decode as 0. Fitting first clears or sign-extends whatever
        // the reader left above the element size.
        std::uint64_t r = fit(reader ? reader(block, i).payload() : 0);
        // Swapping drops the sign extension, hence the second fit.
        r = fit(sensor.swapBytes(r, size));
        if (slice) {
            const std::uint64_t byte = (r >> (code - 1)) & 0xFF;
            r = Signed ? signExtendFrom(byte, 7) : byte;
        }
        // The mask acts on the sliced byte, not on the full word: a signed slice 0xFE is -2, and
        // mask 0x0F makes it 14.
        if constexpr (Masked)
            r = fit(r & mask);
        const vork::Number v = vork::Number::fromBits(tag, r);
        if constexpr (Table)
            block.values[i] = sensor.functionTable.lookup(v);
        else
            block.values[i] = scaleNumber(m, o, v);
    }
}

// Turns the run-time table choice into a template argument, so the sample loop does not test it.
template <bool Signed, bool Masked>
void decodeIntegersWith(const LogSensorInfo& sensor, SampleBlock& block, std::uint32_t size, bool table)
{
    if (table)
        decodeIntegers<Signed, Masked, true>(sensor, block, size);
    else
        decodeIntegers<Signed, Masked, false>(sensor, block, size);
}

/// The bits of sample i of a double block, which has no reader: its eight raw bytes (little-endian)
/// when the block holds them, else the value the channel filled in.
std::uint64_t doubleSample(const SampleBlock& block, std::uint64_t i)
{
    // The test covers the whole sample, so a short raw buffer falls back to the value. That path
    // needs values to hold index i, which decodeBlock ensures by resizing beforehand.
    if (block.rawBytes.size() >= (i + 1) * 8) {
        std::uint64_t w = 0;
        for (unsigned b = 0; b < 8; ++b)
            w |= std::uint64_t(block.rawBytes[i * 8 + b]) << (8 * b);
        return w;
    }
    return std::bit_cast<std::uint64_t>(asDouble(block.values[i]));
}

/// Floats (width 4, tag 68) and doubles (width 8, tag 72).
template <std::uint32_t Width, bool Table> void decodeReals(const LogSensorInfo& sensor, SampleBlock& block)
{
    constexpr std::uint32_t tag = Width == 4 ? 68 : 72;
    // Here an absent mask becomes all ones, so the loop can apply it without a test. The mask
    // works on the bit pattern of the real, not on its numeric value.
    const std::uint64_t mask = sensor.bitMask == 0 ? ~std::uint64_t(0) : lowBytes(sensor.bitMask, Width);
    const SampleReader reader = block.reader();
    for (std::uint64_t i = 0; i < block.count; ++i) {
        std::uint64_t raw = 0;
        // A block without a reader still yields data for doubles, through doubleSample; floats
        // decode as 0. The sample is read before its slot in values is overwritten.
        if (reader)
            raw = reader(block, i).payload();
        else if constexpr (Width == 8)
            raw = doubleSample(block, i);
        std::uint64_t w = lowBytes(raw, Width);
        w = lowBytes(sensor.swapBytes(w, Width), Width) & mask;
        const vork::Number v = vork::Number::fromBits(tag, w);
        if constexpr (Table)
            block.values[i] = sensor.functionTable.lookup(v);
        else
            block.values[i] = scaleNumber(sensor.multiplier, sensor.offset, v);
    }
}

} // namespace

// Chooses among three routes by the block's type code: raw bytes decoded by the block and then
// converted, the loops for reals, and the integer loops specialised by sign, mask and table.
void LogSensorInfo::decodeBlock(SampleBlock& block) const
{
    const auto t = std::uint32_t(block.format().typeCode);
    // On this route the description adds mask and scaling through convertBlock; its byte swap and
    // slicing are not applied.
    if (t >= 0x8000 && t <= 0x8008) {
        block.decodeRawBytes();
        convertBlock(block);
        return;
    }
    if (block.count == 0)
        return;
    const bool table = (flags & FlagFunctionTable) != 0;
    if (t == 68 || t == 72) {
        // The loops write by index up to count, so values must be large enough. It is grown but
        // not shrunk.
        if (block.values.size() < block.count)
            block.values.resize(block.count);
        if (t == 68)
            table ? decodeReals<4, true>(*this, block) : decodeReals<4, false>(*this, block);
        else
            table ? decodeReals<8, true>(*this, block) : decodeReals<8, false>(*this, block);
        return;
    }
    // Elements outside 1 to 8 bytes do not fit the 64-bit word of the integer loops; the block is
    // left as it is.
    const std::uint32_t size = block.elementSize();
    if (size < 1 || size > 8)
        return;
    if (block.values.size() < block.count)
        block.values.resize(block.count);
    const bool masked = bitMask != 0;
    if (isSigned())
        masked ? decodeIntegersWith<true, true>(*this, block, size, table)
               : decodeIntegersWith<true, false>(*this, block, size, table);
    else
        masked ? decodeIntegersWith<false, true>(*this, block, size, table)
               : decodeIntegersWith<false, false>(*this, block, size, table);
}

// --- stored form

bool LogSensorInfo::load(StoreItem* item)
{
    // The kind is rebuilt from the item's type id, and the flags set here decide which parts are
    // read further down. An unknown type id returns false with item type and bookmark already
    // replaced.
    flags &= ~std::uint32_t(KindFlags);
    std::int32_t index = -1;
    itemType = std::uint16_t(CBX_getTid(item, &index));
    bookmark = CBX_createBookmark(item);
    switch (itemType) {
    case TID_SCALAR: flags |= FlagScalar; break;
    case TID_INTEGRATE:
    case TID_INTEGRATOR: flags |= FlagIntegrator; break;
    case TID_BITMASK: flags |= FlagBitMask; break;
    case TID_FUNCTION: flags |= FlagFunctionTable; break;
    case TID_FUNCTION_STRING: flags |= FlagFunctionString; break;
    case TID_COMSTR: flags |= FlagCountedString; break;
    case TID_BIT_STRING: flags |= FlagBitString; break;
    case TID_MATHS: flags |= FlagMaths; break;
    default: return false;
    }

    name = readText(item, VID_NAME);
    comment = readText(item, VID_COMMENT);
    unit = parseUnits(readText(item, VID_UNITS));
    formatText = readText(item, VID_FORMAT);
    formatter = formatText.empty() ? vork::RCPtr<const Formatter>() : vork::RCPtr<const Formatter>(new UserFormatter(formatText));

    widthClass = 1;
    // A missing gain leaves 0, which selects the full 16-bit word and width class 2.
    std::uint8_t gain = 0;
    readExact(item, VID_GAIN, &gain, 1);
    reductionCode = std::int8_t(gain);
    widthClass = reductionCode == 0 ? 2 : 1;
    std::uint8_t isSignedByte = 0;
    if (readExact(item, VID_SIGNED, &isSignedByte, 1) && isSignedByte != 0)
        flags |= FlagSigned;
    else
        flags &= ~std::uint32_t(FlagSigned);

    // A known data type overrules what gain and the signed byte said; with a missing or unknown
    // one their settings stand.
    std::uint8_t typeByte = 0;
    if (readExact(item, VID_DATA_TYPE, &typeByte, 1)) {
        bool swap = false;
        dataType = decodeDataType(typeByte, swap);
        if (dataType != 0) {
            // The low four bits of a type are its width: 0x84 and 68 give 4, 72 gives 8.
            widthClass = std::int32_t(dataType & 0xF);
            flags = (dataType & 0x80) ? flags | FlagSigned : flags & ~std::uint32_t(FlagSigned);
            // Keeps reduction code and width in step: two-byte types take the full word, and other
            // widths may not keep code 0, so it becomes 10.
            if (widthClass == 2)
                reductionCode = 0;
            else if (reductionCode == 0)
                reductionCode = 10;
        }
    }

    // A value that is missing or of another size leaves the member as it was before the call.
    readExact(item, VID_MIN, &minimum, 8);
    readExact(item, VID_MAX, &maximum, 8);
    readExact(item, VID_MULTIPLIER, &multiplier, 8);
    readExact(item, VID_OFFSET, &offset, 8);
    if (flags & FlagCountedString)
        readExact(item, VID_COUNT, &count, 2);

    // The widest stored mask wins, as the wider ones are read later. The 16-bit form counts for
    // bit mask items alone.
    bitMask = 0;
    if (flags & FlagBitMask) {
        std::uint16_t mask16 = 0;
        if (readExact(item, VID_BITMASK, &mask16, 2))
            bitMask = mask16;
    }
    std::uint32_t mask32 = 0;
    if (readExact(item, VID_LONG_BITMASK, &mask32, 4))
        bitMask = mask32;
    readExact(item, VID_BITMASK_64, &bitMask, 8);

    // Two flags tell "stored as not little-endian" from "not stored", so save() can reproduce
    // either case.
    std::uint8_t little = 0;
    if (readExact(item, VID_LITTLE_ENDIAN, &little, 1)) {
        flags |= FlagByteOrderGiven;
        flags = little ? flags | FlagLittleEndian : flags & ~std::uint32_t(FlagLittleEndian);
    } else {
        flags &= ~std::uint32_t(FlagByteOrderGiven | FlagLittleEndian);
    }

    if (flags & FlagFunctionTable)
        functionTable.load(item);
    if (flags & FlagFunctionString)
        functionStrings.load(item);
    if (flags & FlagBitString)
        loadBitStrings(item, bitStrings);
    if (flags & FlagMaths) {
        // A maths item holding this value is refused, although the common fields have been loaded
        // by then.
        if (has(item, VID_LONG_VARSTR))
            return false;
        mathText = readText(item, VID_MATH_FUNCTION);
    }
    return true;
}

bool LogSensorInfo::save(StoreItem* item) const
{
    writeText(item, VID_NAME, name);
    writeTextOrDelete(item, VID_COMMENT, comment);
    writeTextOrDelete(item, VID_UNITS, unit.text());
    writeValue(item, VID_GAIN, std::uint8_t(reductionCode));
    // Fits a byte because FlagSigned is bit 0, as the constructor's use of signedIndicator & 1
    // shows.
    writeValue(item, VID_SIGNED, std::uint8_t(flags & FlagSigned));
    writeValue(item, VID_MIN, minimum);
    writeValue(item, VID_MAX, maximum);
    writeValue(item, VID_MULTIPLIER, multiplier);
    writeValue(item, VID_OFFSET, offset);
    writeTextOrDelete(item, VID_FORMAT, formatText);
    // No mask is stored as no value, which load() reads back as 0. The 32-bit form keeps the low
    // half; load() prefers the 64-bit one, so higher bits survive.
    if (bitMask != 0) {
        writeValue(item, VID_LONG_BITMASK, std::uint32_t(bitMask));
        writeValue(item, VID_BITMASK_64, bitMask);
    } else {
        CBX_deleteValue(item, VID_LONG_BITMASK);
        CBX_deleteValue(item, VID_BITMASK_64);
    }
    if (flags & FlagBitMask)
        writeValue(item, VID_BITMASK, std::uint16_t(bitMask));
    else
        CBX_deleteValue(item, VID_BITMASK);
    if (flags & FlagByteOrderGiven)
        writeValue(item, VID_LITTLE_ENDIAN, std::uint8_t((flags & FlagLittleEndian) ? 1 : 0));
    else
        CBX_deleteValue(item, VID_LITTLE_ENDIAN);
    // The kind flags choose the parts to write, matching the tests in load().
    if (flags & FlagFunctionTable)
        functionTable.save(item);
    if (flags & FlagFunctionString)
        functionStrings.save(item);
    if (flags & FlagBitString)
        saveBitStrings(item, bitStrings);
    if (flags & FlagCountedString)
        writeValue(item, VID_COUNT, count);
    if (flags & FlagMaths)
        writeTextOrDelete(item, VID_MATH_FUNCTION, mathText);
    // Without a known type the value is removed, so that load() falls back to gain and the signed
    // byte.
    if (dataType != 0)
        writeValue(item, VID_DATA_TYPE, encodeDataType(dataType));
    else
        CBX_deleteValue(item, VID_DATA_TYPE);
    return true;
}

// --- descriptors

void decodeSamples(const LogChannelInfo& info, SampleBlock& block)
{
    // Decoding starts at the nearest channel up the chain that is a maths channel, has no parent,
    // or has a parent flagged available. From there the recursion returns downwards and each
    // description on the way converts the result.
    const LogChannelInfoConstPtr source = info.parent();
    const LogSensorInfo* sensor = sensorOf(info);
    if (info.hasFlag(LogChannelInfo::FlagMath) || !source || source->hasFlag(LogChannelInfo::FlagAvailable)) {
        if (sensor)
            sensor->decodeBlock(block);
        else if (block.reader())
            block.decodeRawBytes();
        return;
    }
    // The source has already turned the cells into numbers, so this channel applies convertBlock;
    // decodeBlock would read the raw cells again.
    decodeSamples(*source, block);
    if (sensor)
        sensor->convertBlock(block);
}

// Uses the channel's own description, else that of its direct parent; it does not climb further.
// With neither, the number is returned unchanged.
vork::Number convertRaw(const LogChannelInfo& info, const vork::Number& raw)
{
    if (const LogSensorInfo* sensor = sensorOf(info))
        return sensor->convert(raw);
    if (const LogChannelInfoConstPtr source = info.parent())
        if (const LogSensorInfo* sensor = sensorOf(*source))
            return sensor->convert(raw);
    return raw;
}

} // namespace zdm
