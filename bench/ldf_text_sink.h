// The DBC text of an LDF conversion kept in memory, as a caller that holds the whole text does: room
// for it made once, and lent to the writer so that its lines are made in place.
#pragma once

#include "zorov/ldf/internal/write_interface.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace bench {

class TextSink final : public zorov_ldf::OutputSink
{
public:
    void write(const std::string& part) override { append(part); }
    void begin(std::size_t size) override { reserve(mSize + size); }
    void writePieces(std::span<const std::string_view> pieces) override
    {
        for (const std::string_view piece : pieces)
            append(piece);
    }
    std::span<char> lend(std::size_t size) override
    {
        reserve(mSize + size);
        return { mData.get() + mSize, mCapacity - mSize };
    }
    void commit(std::size_t used) override { mSize += used; }

    std::string_view text() const { return { mData.get(), mSize }; }

private:
    void append(std::string_view piece)
    {
        reserve(mSize + piece.size());
        std::memcpy(mData.get() + mSize, piece.data(), piece.size());
        mSize += piece.size();
    }
    void reserve(std::size_t size)
    {
        if (size <= mCapacity)
            return;
        const std::size_t capacity = std::max(size, 2 * mCapacity);
        auto data = std::make_unique_for_overwrite<char[]>(capacity);
        if (mSize > 0)
            std::memcpy(data.get(), mData.get(), mSize);
        mData = std::move(data);
        mCapacity = capacity;
    }

    std::unique_ptr<char[]> mData;
    std::size_t mSize = 0, mCapacity = 0;
};

} // namespace bench
