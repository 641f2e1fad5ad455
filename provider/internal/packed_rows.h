// The rows of one table kept packed: each row's bytes with every text cut after its terminator and the
// column statuses in a byte each where they fit, in chunks that only grow, and unpacked into a whole
// row when read. A signal row of 1.6 KB packs into about 100 bytes, so a large database loads
// without touching a hundred megabytes of row memory.
#pragma once

#include "provider/internal/row_memory.h"
#include "provider/internal/short_bytes.h"
#include "provider/table_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace provider {

template <class Row> class VSigbasePackedRows
{
public:
    VSigbasePackedRows() = default;
    ~VSigbasePackedRows()
    {
        for (std::size_t i = 0; i < mChunks.size(); ++i)
            FreeRowBlock(mChunks[i], chunkSize(i));
    }
    VSigbasePackedRows(const VSigbasePackedRows&) = delete;
    VSigbasePackedRows& operator=(const VSigbasePackedRows&) = delete;

    std::size_t size() const { return mStarts.size(); }
    /// Rows whose status summary was not 0 when they were added.
    std::size_t RowsWithErrors() const { return mRowsWithErrors; }

    /// Appends a packed copy of row. Throws std::bad_alloc (nothing appended) when memory runs out.
    void push_back(const Row& row)
    {
        if (mStarts.size() == mStarts.capacity())
            mStarts.reserve(std::max<std::size_t>(64, mStarts.capacity() * 2));
        mStarts.push_back(packBehind(row));
    }

    /// Writes the row at position (below size()) into row. Text bytes behind a terminator are left as
    /// row held them; nothing reads them.
    void unpack(std::size_t position, Row& row) const
    {
        const Layout& layout = layoutOf();
        const std::uint32_t start = mStarts[position];
        const unsigned char* in = mChunks[start >> kOffsetBits] + (start & kOffsetMask);
        auto* out = reinterpret_cast<unsigned char*>(&row);
        if (*in++) {
            for (std::size_t i = 0; i < Row::kStatusCount; ++i)
                row.mStatus[i] = in[i];
            in += Row::kStatusCount;
        } else {
            std::memcpy(out, in, kStatusBytes);
            in += kStatusBytes;
        }
        std::size_t pos = kStatusBytes;
        for (std::size_t t = 0; t < layout.textCount; ++t) {
            const Text& text = layout.texts[t];
            CopyShortBytes(out + pos, in, text.offset - pos);
            in += text.offset - pos;
            std::uint16_t length;
            std::memcpy(&length, in, sizeof length);
            in += sizeof length;
            CopyShortBytes(out + text.offset, in, length);
            if (length < text.size)
                out[text.offset + length] = '\0';
            in += length;
            pos = text.offset + text.size;
        }
        CopyShortBytes(out + pos, in, sizeof(Row) - pos);
    }

    /// Packs row as the row at position (below size()). The newest packed row is packed anew over its
    /// own bytes (a row written just after it was added takes no more room); another row is packed
    /// behind the others and the bytes it had stay unused until the rows go. Throws std::bad_alloc
    /// (nothing changed) when memory runs out.
    void replace(std::size_t position, const Row& row)
    {
        Row old;
        unpack(position, old);
        unsigned char* const next = mNext;
        if (mHasNewest && mStarts[position] == mNewest)
            mNext = mChunks[mNewest >> kOffsetBits] + (mNewest & kOffsetMask);
        try {
            mStarts[position] = packBehind(row);
        } catch (...) {
            mNext = next;
            throw;
        }
        if (old.GetColStatusSummary() != 0)
            --mRowsWithErrors;
    }

    /// Bytes the packed rows take in their chunks (the unused bytes of replaced rows included).
    std::size_t packedBytes() const
    {
        std::size_t bytes = 0;
        for (std::size_t i = 0; i + 1 < mChunks.size(); ++i)
            bytes += chunkSize(i);
        return mChunks.empty() ? 0 : bytes + static_cast<std::size_t>(mNext - mChunks.back());
    }

    /// Makes these rows a copy of other's (their packed bytes as they are). Throws std::bad_alloc
    /// (these rows then empty) when memory runs out.
    void assign(const VSigbasePackedRows& other)
    {
        clear();
        mStarts = other.mStarts;
        mChunks.reserve(other.mChunks.size());
        for (std::size_t i = 0; i < other.mChunks.size(); ++i) {
            const bool last = i + 1 == other.mChunks.size();
            const std::size_t used = last ? static_cast<std::size_t>(other.mNext - other.mChunks[i]) : chunkSize(i);
            auto* chunk = static_cast<unsigned char*>(AllocateRowBlock(chunkSize(i)));
            if (!chunk) {
                clear();
                throw std::bad_alloc();
            }
            mChunks.push_back(chunk);
            std::memcpy(chunk, other.mChunks[i], used);
            if (last) {
                mNext = chunk + used;
                mEnd = chunk + chunkSize(i);
            }
        }
        mRowsWithErrors = other.mRowsWithErrors;
    }

    /// Prefetches the first bytes of the packed row at position, when there is one.
    void prefetch(std::size_t position) const
    {
        if (position < mStarts.size()) {
            const std::uint32_t start = mStarts[position];
            __builtin_prefetch(mChunks[start >> kOffsetBits] + (start & kOffsetMask));
        }
    }

    /// Removes every row and frees the chunks.
    void clear()
    {
        for (std::size_t i = 0; i < mChunks.size(); ++i)
            FreeRowBlock(mChunks[i], chunkSize(i));
        mChunks.clear();
        mStarts.clear();
        mNext = mEnd = nullptr;
        mRowsWithErrors = 0;
        mHasNewest = false;
    }

private:
    // Chunks grow from 16 KB by four times, then take the large blocks of AllocateRowBlock, so that
    // small tables stay small and large ones take huge pages.
    static constexpr unsigned kOffsetBits = 21;
    static constexpr std::uint32_t kOffsetMask = (std::uint32_t(1) << kOffsetBits) - 1;
    static constexpr std::size_t kFirstChunk = std::size_t(16) << 10;
    static_assert(kLargeRowBlock == std::size_t(1) << kOffsetBits, "offsets span a large block");
    static_assert(sizeof(Row) + 64 < kFirstChunk, "a packed row fits a chunk");

    static std::size_t chunkSize(std::size_t index)
    {
        return index < 3 ? kFirstChunk << (2 * index) : kLargeRowBlock;
    }

    // The statuses open every row.
    static constexpr std::size_t kStatusBytes = sizeof(DBSTATUS) * Row::kStatusCount;
    static_assert(offsetof(Row, mStatus) == 0 && sizeof(Row::mStatus) == kStatusBytes);

    struct Text
    {
        std::size_t offset;
        std::size_t size;
    };
    struct Layout
    {
        std::vector<Text> texts;
        std::size_t textCount = 0;
        std::size_t packedMax = sizeof(Row);
    };

    // The text fields in the order they lie in the row.
    static const Layout& layoutOf()
    {
        static const Layout layout = [] {
            Layout l;
            for (const VSigbaseColumn& column : SigbaseTable(Row::kTable).columns) {
                if (column.type != platform::oledb::DBTYPE_STR)
                    continue;
                l.texts.push_back({ column.offset, column.size });
            }
            std::sort(l.texts.begin(), l.texts.end(),
                [](const Text& a, const Text& b) { return a.offset < b.offset; });
            l.textCount = l.texts.size();
            l.packedMax = sizeof(Row) + 1 + l.textCount * sizeof(std::uint16_t);
            return l;
        }();
        return layout;
    }

    /// Packs row at the end of the last chunk (a new chunk when it may not fit) and answers where it
    /// starts; it becomes the newest row. Throws std::bad_alloc (nothing packed) when memory runs out.
    std::uint32_t packBehind(const Row& row)
    {
        const Layout& layout = layoutOf();
        if (mEnd - mNext < static_cast<std::ptrdiff_t>(layout.packedMax))
            addChunk();
        const auto* in = reinterpret_cast<const unsigned char*>(&row);
        unsigned char* out = mNext;
        // Statuses are small numbers: one byte each when they all are.
        DBSTATUS high = 0;
        for (std::size_t i = 0; i < Row::kStatusCount; ++i)
            high |= row.mStatus[i];
        const bool small = high < 0x100;
        *out++ = small ? 1 : 0;
        if (small) {
            for (std::size_t i = 0; i < Row::kStatusCount; ++i)
                out[i] = static_cast<unsigned char>(row.mStatus[i]);
            out += Row::kStatusCount;
        } else {
            std::memcpy(out, in, kStatusBytes);
            out += kStatusBytes;
        }
        std::size_t pos = kStatusBytes;
        for (std::size_t t = 0; t < layout.textCount; ++t) {
            const Text& text = layout.texts[t];
            CopyShortBytes(out, in + pos, text.offset - pos);
            out += text.offset - pos;
            const auto length = static_cast<std::uint16_t>(ShortTextLength(in + text.offset, text.size));
            std::memcpy(out, &length, sizeof length);
            out += sizeof length;
            CopyShortBytes(out, in + text.offset, length);
            out += length;
            pos = text.offset + text.size;
        }
        CopyShortBytes(out, in + pos, sizeof(Row) - pos);
        out += sizeof(Row) - pos;
        const std::uint32_t start = static_cast<std::uint32_t>((mChunks.size() - 1) << kOffsetBits)
            | static_cast<std::uint32_t>(mNext - mChunks.back());
        mNext = out;
        mNewest = start;
        mHasNewest = true;
        if (row.GetColStatusSummary() != 0)
            ++mRowsWithErrors;
        return start;
    }

    void addChunk()
    {
        const std::size_t size = chunkSize(mChunks.size());
        if (mChunks.size() >= (std::size_t(1) << (32 - kOffsetBits)))
            throw std::bad_alloc();
        mChunks.reserve(mChunks.size() + 1);
        auto* chunk = static_cast<unsigned char*>(AllocateRowBlock(size));
        if (!chunk)
            throw std::bad_alloc();
        mChunks.push_back(chunk);
        mNext = chunk;
        mEnd = chunk + size;
    }

    std::vector<unsigned char*> mChunks;
    std::vector<std::uint32_t> mStarts; ///< chunk index and offset of each row
    unsigned char* mNext = nullptr;
    unsigned char* mEnd = nullptr;
    std::size_t mRowsWithErrors = 0;
    std::uint32_t mNewest = 0; ///< start of the row packed last, when mHasNewest
    bool mHasNewest = false;
};

} // namespace provider
