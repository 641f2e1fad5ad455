// Blocks of consecutive samples that a log channel fills and a cursor reads: time stamps, values,
// raw bytes and the per-sample readers that turn raw bytes into tagged numbers. Plain data: one
// block is used by one thread at a time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "trelliq/mathbase/sample_format.h"
#include "vork/value/number.h"

namespace zdm {

/// A growable array of plain elements: pointer, length and capacity. Elements that are not
/// trivially copyable (arrays of arrays) are copied one by one.
template <class T> class PlainArray
{
public:
    PlainArray() = default;
    PlainArray(const PlainArray& other) { *this = other; }
    PlainArray(PlainArray&& other) noexcept { swap(other); }
    PlainArray& operator=(const PlainArray& other)
    {
        if (this != &other) {
            data_.reset(other.size_ ? new T[other.size_] : nullptr);
            if constexpr (std::is_trivially_copyable_v<T>) {
                if (other.size_)
                    std::memcpy(static_cast<void*>(data_.get()), other.data_.get(), other.size_ * sizeof(T));
            } else {
                std::copy(other.data_.get(), other.data_.get() + other.size_, data_.get());
            }
            size_ = capacity_ = other.size_;
        }
        return *this;
    }
    PlainArray& operator=(PlainArray&& other) noexcept
    {
        PlainArray(std::move(other)).swap(*this);
        return *this;
    }

    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }

    /// Beyond the capacity a new buffer of exactly n elements replaces the old one, whose contents
    /// are dropped (new number elements are empty numbers); the length becomes n in every case.
    void resize(std::size_t n)
    {
        if (n > capacity_) {
            data_.reset(new T[n]);
            capacity_ = n;
        }
        size_ = n;
    }
    /// Beyond the capacity a buffer of exactly n elements receives the old elements; the length stays.
    void reserve(std::size_t n)
    {
        if (n <= capacity_)
            return;
        std::unique_ptr<T[]> bigger(new T[n]);
        if constexpr (std::is_trivially_copyable_v<T>) {
            if (size_)
                std::memcpy(static_cast<void*>(bigger.get()), data_.get(), size_ * sizeof(T));
        } else {
            std::move(data_.get(), data_.get() + size_, bigger.get());
        }
        data_ = std::move(bigger);
        capacity_ = n;
    }
    /// Length 0, memory kept.
    void clear() { size_ = 0; }
    /// Length and capacity 0, memory freed.
    void release()
    {
        data_.reset();
        size_ = capacity_ = 0;
    }
    void swap(PlainArray& other) noexcept
    {
        data_.swap(other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

private:
    std::unique_ptr<T[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

/// The raw bytes of a block: an array of its own like PlainArray, or bytes a channel lends from its
/// own memory instead of copying them (lend). Reads through the const accessors see the lent bytes;
/// writing through data() or operator[] first copies them into the array's own memory. Lent bytes
/// act as an array whose capacity is their length: resize within it keeps them lent, beyond it drops
/// them as PlainArray drops its contents.
class RawBytes
{
public:
    RawBytes() = default;
    RawBytes(const RawBytes& other) { *this = other; }
    RawBytes(RawBytes&& other) noexcept { swap(other); }
    /// A copy holds the bytes in its own memory, lent or not.
    RawBytes& operator=(const RawBytes& other);
    RawBytes& operator=(RawBytes&& other) noexcept
    {
        RawBytes(std::move(other)).swap(*this);
        return *this;
    }

    /// Shows n bytes at bytes, which the lender keeps alive and unchanged while they are read; the
    /// array's own memory is kept for later.
    void lend(const std::uint8_t* bytes, std::size_t n)
    {
        lent_ = bytes;
        lentSize_ = n;
    }
    bool isLent() const { return lent_ != nullptr; }

    const std::uint8_t* data() const { return lent_ ? lent_ : own_.data(); }
    std::uint8_t* data()
    {
        if (lent_)
            ownCopy();
        return own_.data();
    }
    std::size_t size() const { return lent_ ? lentSize_ : own_.size(); }
    std::size_t capacity() const { return lent_ ? lentSize_ : own_.capacity(); }
    bool empty() const { return size() == 0; }
    const std::uint8_t& operator[](std::size_t i) const { return data()[i]; }
    std::uint8_t& operator[](std::size_t i) { return data()[i]; }

    void resize(std::size_t n);
    void reserve(std::size_t n);
    void clear();
    void release();
    void swap(RawBytes& other) noexcept
    {
        own_.swap(other.own_);
        std::swap(lent_, other.lent_);
        std::swap(lentSize_, other.lentSize_);
    }

private:
    /// Lent bytes become the array's own.
    void ownCopy();

    PlainArray<std::uint8_t> own_;
    const std::uint8_t* lent_ = nullptr;
    std::size_t lentSize_ = 0;
};

class SampleBlock;

/// Reads sample i of the block's raw bytes into a tagged number.
using SampleReader = vork::Number (*)(const SampleBlock& block, std::uint64_t index);

/// The reader of a type code; null for 0, 72 and every code without one.
SampleReader readerForType(std::int32_t typeCode);

class SampleBlock
{
public:
    static constexpr std::uint64_t kNoBlock = ~0ull;

    /// Copies the format; selects the reader, the element size (low four bits of the code, or the
    /// width of a raw container) and the element bits (the bit count, or the size times 8).
    void setFormat(const SampleFormat& format);
    const SampleFormat& format() const { return format_; }
    SampleReader reader() const { return reader_; }
    std::uint32_t elementSize() const { return elementSize_; }
    std::uint32_t elementBits() const { return elementBits_; }

    /// Frees the three arrays; lengths, capacities and count 0; the start index is left.
    void release();
    /// Lengths and count 0, start index none; memory kept.
    void empty();
    void swap(SampleBlock& other) noexcept;

    /// Reads sample i through the reader (which must be set).
    vork::Number readSample(std::uint64_t i) const { return reader_(*this, i); }
    /// Sample i through the reader; the empty number without one.
    vork::Number sample(std::uint64_t i) const { return reader_ ? reader_(*this, i) : vork::Number(); }
    /// Decodes each of the count raw elements through the reader, then the format's value class
    /// (class 3: 32 bits a float, 64 a double, 16 a half widened to a float, others NaN; class 2:
    /// integers become signed), into values. Nothing without a reader.
    void decodeRawBytes();

    std::uint64_t startIndex = kNoBlock;
    PlainArray<std::int64_t> times; ///< empty for fixed-rate channels
    PlainArray<vork::Number> values;
    RawBytes rawBytes;
    std::uint64_t count = 0;
    /// Set by the block's user: a channel whose raw samples lie in its source's memory may lend
    /// them (rawBytes.lend) instead of copying them. Lent bytes stay valid only until the source's
    /// next change under its write lock (its channels, the samples it holds in memory, a cache it
    /// drops, a close or a reopen): read them before, or copy them (a copy of the block owns them).
    bool acceptsLentBytes = false;

private:
    SampleFormat format_;
    SampleReader reader_ = nullptr;
    std::uint32_t elementSize_ = 0;
    std::uint32_t elementBits_ = 0;
};

} // namespace zdm
