// VSgbSimpleArray: the growable row cache of a rowset. Rows are plain records stored by value in one
// block and moved bytewise; new rows get the initial values of their row type. Removed rows leave a
// gap in the block that later removals move along, so that removing rows one after another near
// each other moves only the rows between them.
#pragma once

#include "provider/internal/row_memory.h"

#include "platform/com/types.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <type_traits>

namespace provider {

/// An HRESULT raised by the row cache (E_INVALIDARG, E_OUTOFMEMORY).
class VSigbaseHresultException : public std::exception
{
public:
    explicit VSigbaseHresultException(platform::com::HRESULT hr)
        : mHr(hr)
    {
    }
    platform::com::HRESULT GetErrNum() const { return mHr; }
    const char* what() const noexcept override { return "row cache error"; }

private:
    platform::com::HRESULT mHr;
};

template <class Row> class VSgbSimpleArray
{
    static_assert(std::is_trivially_copyable_v<Row>, "rows are moved bytewise");

public:
    VSgbSimpleArray() = default;
    ~VSgbSimpleArray() { FreeRowBlock(mData, std::size_t(mCapacity) * sizeof(Row)); }
    VSgbSimpleArray(const VSgbSimpleArray&) = delete;
    VSgbSimpleArray& operator=(const VSgbSimpleArray&) = delete;

    std::uint32_t GetCount() const { return mCount; }
    std::uint32_t GetCapacity() const { return mCapacity; }
    std::int32_t GetGrowBy() const { return mGrowBy; }

    /// The row at position; E_INVALIDARG is raised for a position at or beyond the count.
    Row& operator[](std::uint32_t position)
    {
        if (position >= mCount)
            throw VSigbaseHresultException(platform::com::E_INVALIDARG);
        return mData[Slot(position)];
    }
    const Row& operator[](std::uint32_t position) const
    {
        if (position >= mCount)
            throw VSigbaseHresultException(platform::com::E_INVALIDARG);
        return mData[Slot(position)];
    }

    /// Appends a copy; E_OUTOFMEMORY is raised (nothing changed) when the block cannot grow.
    void Add(const Row& row)
    {
        if (mCount + mGapLen == mCapacity) {
            if (mGapLen)
                CloseGap();
            else if (!grow(mCount + 1))
                throw VSigbaseHresultException(platform::com::E_OUTOFMEMORY);
        }
        std::memcpy(static_cast<void*>(&mData[mCount + mGapLen]), &row, sizeof(Row));
        ++mCount;
    }

    /// Sets the count; new positions get fresh rows. growBy -1 keeps the step. False (nothing changed)
    /// when the block cannot grow.
    bool SetCount(std::uint32_t count, std::int32_t growBy = -1)
    {
        if (growBy != -1)
            mGrowBy = growBy;
        if (count == 0) {
            RemoveAll();
            return true;
        }
        CloseGap();
        if (count > mCapacity && !grow(count))
            return false;
        for (std::uint32_t i = mCount; i < count; ++i)
            new (&mData[i]) Row();
        mCount = count;
        return true;
    }

    /// Makes room for count rows without making any (the count stays); false when the block cannot
    /// grow (nothing changed).
    bool Reserve(std::uint32_t count)
    {
        CloseGap();
        return count <= mCapacity || grow(count);
    }

    /// Removes count rows from position; later rows move up. E_INVALIDARG is raised (nothing removed)
    /// for a range outside the rows.
    void RemoveAt(std::uint32_t position, std::uint32_t count = 1)
    {
        const std::uint64_t end = std::uint64_t(position) + count;
        if (end > mCount)
            throw VSigbaseHresultException(platform::com::E_INVALIDARG);
        if (count == 0)
            return;
        // The gap moves to the position, then takes in the removed rows.
        if (mGapLen == 0)
            mGapAt = position;
        else if (position < mGapAt)
            MoveRows(position + mGapLen, position, mGapAt - position);
        else if (position > mGapAt)
            MoveRows(mGapAt, mGapAt + mGapLen, position - mGapAt);
        mGapAt = position;
        mGapLen += count;
        mCount -= count;
        if (mCount == 0)
            mGapAt = mGapLen = 0;
    }

    /// Frees the block.
    void RemoveAll()
    {
        FreeRowBlock(mData, std::size_t(mCapacity) * sizeof(Row));
        mData = nullptr;
        mCount = 0;
        mCapacity = 0;
        mGapAt = mGapLen = 0;
    }

private:
    /// The block index of a position.
    std::size_t Slot(std::uint32_t position) const
    {
        return position < mGapAt ? position : std::size_t(position) + mGapLen;
    }
    void MoveRows(std::uint32_t to, std::uint32_t from, std::uint32_t count)
    {
        std::memmove(static_cast<void*>(&mData[to]), &mData[from], std::size_t(count) * sizeof(Row));
    }
    /// Moves the rows after the gap up to it: the rows are then at their positions.
    void CloseGap()
    {
        if (mGapLen == 0)
            return;
        MoveRows(mGapAt, mGapAt + mGapLen, mCount - mGapAt);
        mGapAt = mGapLen = 0;
    }

    bool grow(std::uint32_t needed)
    {
        std::uint64_t capacity = 0;
        if (!mData) {
            capacity = std::max<std::int64_t>(needed, mGrowBy);
        } else {
            std::uint64_t step = mGrowBy != 0 ? std::uint64_t(mGrowBy)
                                              : std::max<std::uint64_t>(mCapacity / 2, needed - mCapacity);
            capacity = std::max<std::uint64_t>(needed, mCapacity + step);
        }
        if (capacity > 0xFFFFFFFFu || capacity * sizeof(Row) > (std::uint64_t(1) << 40))
            return false;
        // The block grows in place or is remapped; the gap closes in the grown block.
        auto* block = static_cast<Row*>(
            ResizeRowBlock(mData, std::size_t(mCapacity) * sizeof(Row), std::size_t(capacity) * sizeof(Row)));
        if (!block)
            return false;
        mData = block;
        CloseGap();
        mCapacity = static_cast<std::uint32_t>(capacity);
        return true;
    }

    Row* mData = nullptr;
    std::uint32_t mCount = 0;
    std::uint32_t mCapacity = 0;
    std::int32_t mGrowBy = 0;
    std::uint32_t mGapAt = 0; ///< the position of the first row after the gap
    std::uint32_t mGapLen = 0; ///< the rows' room in the gap
};

} // namespace provider
