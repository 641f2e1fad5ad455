// The input of one LIN description read: a file's bytes, or a text that the library registered in
// memory (named "DMP::" and a number), with the source lines around a read position for error reports.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zorov_ldf {

class TextSource
{
public:
    /// Reads the whole regular file at path. False (and an empty text) when it cannot be opened or
    /// read, or is not a regular file (a FIFO, a folder, a device: refused without waiting).
    /// Throws std::bad_alloc when the text does not fit in memory.
    bool loadFile(const std::string& path);
    /// Copies the memory text registered as sourceName ("DMP::" and a number). False when no text
    /// has that name; an address is never taken.
    bool loadMemory(std::string_view sourceName);
    void clear();
    /// Hands the text over and leaves the source empty.
    std::string takeText();

    std::string_view text() const { return mText; }
    bool inMemory() const { return mInMemory; }

    /// The line that ends at pos (the part read so far) and the four lines before it, newest first;
    /// lines that do not exist are empty. Lines are split at every line feed.
    std::array<std::string_view, 5> contextLines(std::size_t pos) const;

private:
    std::string mText;
    bool mInMemory = false;
};

/// Hands over a file text that is no longer needed: the next file read of about its size takes its
/// memory, so that a process reading files one after another writes into pages it has instead of
/// asking the system for fresh ones. The last one handed over is kept if its room is 64 KiB to
/// 64 MiB; any other is freed.
void recycleFileText(std::string&& text) noexcept;

/// The room of the text kept for the next read, 0 without one.
std::size_t recycledTextCapacity() noexcept;

} // namespace zorov_ldf
