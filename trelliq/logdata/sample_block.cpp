// Per-sample readers of raw little-endian samples, block formats and raw block decoding.
#include "trelliq/logdata/sample_block.h"

#include <bit>
#include <cmath>
#include <limits>

namespace zdm {

namespace {

std::uint64_t loadBytes(const std::uint8_t* p, unsigned n)
{
    std::uint64_t v = 0;
    for (unsigned i = 0; i < n; ++i)
        v |= std::uint64_t(p[i]) << (8 * i);
    return v;
}

std::uint64_t signExtend(std::uint64_t v, unsigned bits)
{
    const std::uint64_t sign = std::uint64_t(1) << (bits - 1);
    return (v ^ sign) - sign;
}

template <unsigned Bytes, bool Signed, std::uint32_t Tag>
vork::Number readInteger(const SampleBlock& block, std::uint64_t index)
{
    std::uint64_t word = loadBytes(block.rawBytes.data() + index * block.elementSize(), Bytes);
    if constexpr (Signed && Bytes < 8)
        word = signExtend(word, 8 * Bytes);
    return vork::Number::fromBits(Tag, applyExtractSteps(block.format(), word));
}

float halfToFloat(std::uint16_t h)
{
    const std::uint32_t sign = std::uint32_t(h & 0x8000) << 16;
    const std::uint32_t exponent = (h >> 10) & 0x1F;
    std::uint32_t mantissa = h & 0x3FF;
    std::uint32_t bits;
    if (exponent == 0) {
        if (mantissa == 0) {
            bits = sign;
        } else { // subnormal: normalise
            int e = -1;
            do {
                ++e;
                mantissa <<= 1;
            } while ((mantissa & 0x400) == 0);
            bits = sign | (std::uint32_t(127 - 15 - e) << 23) | ((mantissa & 0x3FF) << 13);
        }
    } else if (exponent == 31) {
        bits = sign | 0x7F800000u | (mantissa << 13);
    } else {
        bits = sign | ((exponent + 127 - 15) << 23) | (mantissa << 13);
    }
    return std::bit_cast<float>(bits);
}

} // namespace

SampleReader readerForType(std::int32_t typeCode)
{
    switch (typeCode) {
    case 1:
        return &readInteger<1, false, 1>;
    case 2:
        return &readInteger<2, false, 2>;
    case 3:
        return &readInteger<3, false, 4>;
    case 4:
        return &readInteger<4, false, 4>;
    case 8:
        return &readInteger<8, false, 8>;
    case 68:
        return &readInteger<4, false, 68>;
    case 129:
        return &readInteger<1, true, 129>;
    case 130:
        return &readInteger<2, true, 130>;
    case 131:
        return &readInteger<3, true, 132>;
    case 132:
        return &readInteger<4, true, 132>;
    case 136:
        return &readInteger<8, true, 136>;
    case 0x8001:
        return &readInteger<1, false, 8>;
    case 0x8002:
        return &readInteger<2, false, 8>;
    case 0x8003:
        return &readInteger<3, false, 8>;
    case 0x8004:
        return &readInteger<4, false, 8>;
    case 0x8005:
        return &readInteger<5, false, 8>;
    case 0x8006:
        return &readInteger<6, false, 8>;
    case 0x8007:
        return &readInteger<7, false, 8>;
    case 0x8008:
        return &readInteger<8, false, 8>;
    default:
        return nullptr;
    }
}

void SampleBlock::setFormat(const SampleFormat& format)
{
    if (&format != &format_)
        format_ = format;
    reader_ = format.typeCode == 0 ? nullptr : readerForType(format.typeCode);
    const auto code = std::uint32_t(format.typeCode);
    if (code >= 0x8001 && code <= 0x8008)
        elementSize_ = code - 0x8000;
    else
        elementSize_ = code & 0x0F;
    elementBits_ = format.bitCount != 0 ? format.bitCount : elementSize_ * 8;
}

RawBytes& RawBytes::operator=(const RawBytes& other)
{
    if (this == &other)
        return *this;
    if (other.lent_) {
        PlainArray<std::uint8_t> copy;
        copy.resize(other.lentSize_);
        if (other.lentSize_)
            std::memcpy(copy.data(), other.lent_, other.lentSize_);
        own_ = std::move(copy);
    } else {
        own_ = other.own_;
    }
    lent_ = nullptr;
    lentSize_ = 0;
    return *this;
}

void RawBytes::resize(std::size_t n)
{
    if (lent_ && n <= lentSize_) {
        lentSize_ = n;
        return;
    }
    lent_ = nullptr;
    own_.resize(n);
}

void RawBytes::reserve(std::size_t n)
{
    if (lent_)
        ownCopy();
    own_.reserve(n);
}

void RawBytes::clear()
{
    lent_ = nullptr;
    own_.clear();
}

void RawBytes::release()
{
    lent_ = nullptr;
    own_.release();
}

void RawBytes::ownCopy()
{
    const std::uint8_t* from = lent_;
    lent_ = nullptr;
    own_.resize(lentSize_);
    if (lentSize_)
        std::memcpy(own_.data(), from, lentSize_);
}

void SampleBlock::release()
{
    times.release();
    values.release();
    rawBytes.release();
    count = 0;
}

void SampleBlock::empty()
{
    startIndex = kNoBlock;
    times.clear();
    values.clear();
    rawBytes.clear();
    count = 0;
}

void SampleBlock::swap(SampleBlock& other) noexcept
{
    std::swap(startIndex, other.startIndex);
    times.swap(other.times);
    values.swap(other.values);
    rawBytes.swap(other.rawBytes);
    std::swap(count, other.count);
    std::swap(format_, other.format_);
    std::swap(reader_, other.reader_);
    std::swap(elementSize_, other.elementSize_);
    std::swap(elementBits_, other.elementBits_);
    std::swap(acceptsLentBytes, other.acceptsLentBytes);
}

void SampleBlock::decodeRawBytes()
{
    if (!reader_)
        return;
    if (values.size() < count)
        values.resize(count);
    const std::uint32_t valueClass = format_.valueClass;
    const std::uint32_t bits = format_.bitCount;
    for (std::uint64_t i = 0; i < count; ++i) {
        vork::Number v = reader_(*this, i);
        if (valueClass == 3) {
            const std::uint64_t word = v.payload();
            if (bits == 32)
                v = vork::Number::fromFloat(std::bit_cast<float>(std::uint32_t(word)));
            else if (bits == 64)
                v = vork::Number::fromDouble(std::bit_cast<double>(word));
            else if (bits == 16)
                v = vork::Number::fromFloat(halfToFloat(std::uint16_t(word)));
            else
                v = vork::Number::fromDouble(std::numeric_limits<double>::quiet_NaN());
        } else if (valueClass == 2 && (v.type() & 0xE0) == 0) {
            // Signed of the same width: the payload is sign-extended from the width's top bit.
            v = vork::Number::fromSigned(static_cast<std::int64_t>(v.payload()), v.type() | 0x80);
        }
        values[i] = v;
    }
}

} // namespace zdm
