// Read access to a whole file through memory-mapped views, and a guard that turns a page that cannot
// be read (the file shrank, its volume went away) into an ordinary failure instead of a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vork/base/string.h"
#include "vork/stream/tstream.h"

namespace vork {

/// System exception codes that the filter tells apart.
inline constexpr std::uint32_t statusAccessViolation = 0xC0000005u;
inline constexpr std::uint32_t statusInPageError = 0xC0000006u;

class MemoryMappedFile
{
public:
    /// The stream flags of the file: read, shared.
    static constexpr FileOpenFlags openMode = FileOpenReadAccess | FileOpenShare;

    /// Opens the file (a failure throws the stream's vork::WinApiException) and runs init().
    explicit MemoryMappedFile(const String& path);
    /// Runs close().
    ~MemoryMappedFile();
    MemoryMappedFile(const MemoryMappedFile&) = delete;
    MemoryMappedFile& operator=(const MemoryMappedFile&) = delete;

    /// Reads the size and, for a non-empty file, prepares the mapping. Throws vork::InternalException
    /// "MemoryMappedFile::init: File is not open" / "...: Mapping already open", and
    /// vork::WinApiException "Could not duplicate file handle:" or "Could not create file mapping
    /// object:" (the file is closed then).
    void init();
    /// A read-only view of length bytes at offset (length 0: to the end of the file); flags bit 0 asks
    /// for a private copy-on-write view. Null when the range lies beyond the file or the system refuses.
    /// Throws vork::InternalException "MemoryMappedFile::map: File is not open" / "...: Invalid offset
    /// alignment" and vork::Exception "MemoryMappedFile::map: File is zero size".
    void* map(std::uint64_t offset, std::size_t length, unsigned flags = 0);
    /// Unmaps a view made by map; throws vork::InternalException "Address is not mapped" otherwise.
    void unmap(void* address);
    /// Unmaps every view and drops the mapping.
    void unmapAll();
    /// Unmaps everything and closes the file; size 0 afterwards.
    void close();

    bool isOpen() const { return file_.isOpen(); }
    std::uint64_t size() const { return size_; }
    const String& path() const { return path_; }
    std::size_t viewCount() const { return views_.size(); }
    /// offset rounded down to a multiple of the granularity.
    std::uint64_t alignDown(std::uint64_t offset) const { return offset - offset % granularity_; }
    /// View offsets are multiples of this: 64 KiB.
    static std::uint32_t allocationGranularity() { return 0x10000; }

private:
    struct View
    {
        void* address;
        std::size_t length;
    };

    String path_;
    TFileStream file_;
    FileOpenFlags mode_ = openMode;
    int mapping_ = -1; ///< duplicate descriptor the views are made from; -1 when none
    bool writable_ = false;
    std::vector<View> views_;
    std::uint64_t size_ = 0;
    std::uint32_t granularity_ = allocationGranularity();
};

/// Unmaps one view (writes through a shared view stay in the file).
void unmapView(void* address, std::size_t length);

/// True exactly for an in-page error whose faulting address lies in [base, base + length).
bool inPageErrorFilter(const void* base, std::size_t length, std::uint32_t code, const void* faultAddress);

/// Runs work(context), which reads mapped memory. A page of [base, base + length) that cannot be read
/// abandons work at once and gives false; faults elsewhere take their usual course. work must not own
/// anything that needs destroying on its stack, since its frames are abandoned. Not nestable per thread.
bool guardMappedRead(const void* base, std::size_t length, void (*work)(void*), void* context);

} // namespace vork
