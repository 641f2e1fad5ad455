// The file side of the sample cache: temporary paths, the free space of their folder, and the
// positioned transfers of a cache file.
#include "trelliq/mathbase/sample_cache.h"

#include <sys/statvfs.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/files/file_ops.h"
#include "vork/stream/tstream.h"
#include "vork/sys/uuid.h"

namespace zdm {

namespace {

// Guards both hooks below. It is held just long enough to copy or replace one, never while a hook
// runs.
std::mutex gHooksLock;
std::function<vork::String(const vork::String&)> gPathMaker;
std::function<bool(const vork::String&, std::uint64_t&)> gFreeSpace;

vork::String defaultTempFilePath(const vork::String& prefix)
{
    const vork::String folder = vork::tempFolder();
    std::error_code error;
    const std::filesystem::path native(folder.utf8_string());
    // A failure here is not examined by itself; the directory check that follows decides, so a
    // folder that already exists is fine.
    std::filesystem::create_directories(native, error);
    if (!std::filesystem::is_directory(native, error))
        throw vork::Exception(vork::translate("Failed to generate temporary file name"));
    return folder + prefix + L"-" + vork::uuidToString(vork::Uuid(true)) + L".tmp";
}

bool statvfsFreeSpace(const vork::String& folder, std::uint64_t& bytes)
{
    struct statvfs info
    {
    };
    if (::statvfs(folder.utf8_string().c_str(), &info) != 0)
        return false;
    // Counts the blocks open to unprivileged users, in units of the fragment size: 1000 blocks of
    // 4096 bytes give 4096000. Both factors are widened first so that the product is computed in
    // 64 bits.
    bytes = std::uint64_t(info.f_bavail) * std::uint64_t(info.f_frsize);
    return true;
}

/// The folder part of a path, without the separator.
vork::String folderOf(const vork::String& path)
{
    // Accepts either separator. "/tmp/a.tmp" gives "/tmp", "/a.tmp" gives "/" because the root
    // would otherwise become empty, and a bare "a.tmp" gives ".".
    const std::size_t cut = path.find_last_of(L"/\\");
    if (cut == vork::String::npos)
        return vork::String(L".");
    return cut == 0 ? vork::String(L"/") : path.mid(0, cut);
}

/// "%.10g": up to ten significant digits, trailing zeros dropped.
vork::String general(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    return vork::String(text);
}

} // namespace

vork::String makeTempFilePath(const vork::String& prefix)
{
    // The maker is copied under the lock and called after its release, so it may take its time or
    // install another maker without deadlocking.
    std::function<vork::String(const vork::String&)> maker;
    {
        std::lock_guard<std::mutex> hold(gHooksLock);
        maker = gPathMaker;
    }
    return maker ? maker(prefix) : defaultTempFilePath(prefix);
}

void setTempFilePathMaker(std::function<vork::String(const vork::String& prefix)> maker)
{
    std::lock_guard<std::mutex> hold(gHooksLock);
    gPathMaker = std::move(maker);
}

bool queryFreeSpace(const vork::String& folder, std::uint64_t& bytes)
{
    std::function<bool(const vork::String&, std::uint64_t&)> query;
    {
        std::lock_guard<std::mutex> hold(gHooksLock);
        query = gFreeSpace;
    }
    // Works on a copy outside the lock, as makeTempFilePath does; an empty function selects the
    // statvfs query.
    return query ? query(folder, bytes) : statvfsFreeSpace(folder, bytes);
}

void setFreeSpaceQuery(std::function<bool(const vork::String& folder, std::uint64_t& bytes)> query)
{
    std::lock_guard<std::mutex> hold(gHooksLock);
    gFreeSpace = std::move(query);
}

namespace sample_cache_detail {

void FileCloser::operator()(vork::TempFileStream* file) const
{
    // The delete sits in this source file because the header only forward-declares the stream, and
    // its destructor has to be visible here.
    delete file;
}

CacheFile openCacheFile(std::uint64_t byteSize)
{
    // The path comes first because an installed maker may choose any folder, and the space has to
    // be checked in the folder the file will really use.
    const vork::String path = makeTempFilePath(L"SampleCache");
    const vork::String folder = folderOf(path);
    std::uint64_t free = 0;
    if (!queryFreeSpace(folder, free))
        throw vork::Exception(
            vork::FormatArgs(vork::translate("Error getting free space for temp folder: %0"))
                .arg(folder)
                .str());
    // The margin must remain free on top of the request: 2097152 bytes need at least 12582912
    // free. The message reports the request without the margin, so it can show 2MB requested and
    // 11MB free.
    if (free < byteSize + kFreeSpaceMargin)
        throw vork::Exception(vork::FormatArgs(
            vork::translate("Insufficient space in temp folder: %0, Requested: %1MB, Free: (%2MB)"))
                                  .arg(folder)
                                  .arg(general(double(byteSize) / 1048576.0))
                                  .arg(general(double(free) / 1048576.0))
                                  .str());
    // Created only after the space check, so a refused request leaves no file behind. From here
    // the owner destroys the stream if the next step throws.
    CacheFile file(new vork::TempFileStream(path));
    // The full length is set at once, so later transfers can go to any offset below byteSize in
    // any order.
    if (!file->handle().truncateAt(std::int64_t(byteSize)))
        throw vork::Exception(
            vork::FormatArgs(vork::translate("Failed to create temporary cache file of %0 bytes, '%1'."))
                .argNumber(static_cast<unsigned long long>(byteSize))
                .arg(path)
                .str());
    return file;
}

bool readAt(vork::TempFileStream& file, std::uint64_t offset, void* destination, std::uint64_t bytes)
{
    // Seek and transfer share the stream's single position and must not be interleaved with
    // another thread's; SampleCache holds its file lock around the call. False means the seek
    // failed and destination was not touched.
    if (!file.seek(std::int64_t(offset), vork::SeekBegin))
        return false;
    file.read(destination, bytes);
    return true;
}

bool writeAt(vork::TempFileStream& file, std::uint64_t offset, const void* source, std::uint64_t bytes)
{
    // Follows the same rule as readAt: the caller holds the lock across both steps, and false
    // means nothing was written.
    if (!file.seek(std::int64_t(offset), vork::SeekBegin))
        return false;
    file.write(source, bytes);
    return true;
}

// Called by SampleCache::read when readAt returns false. Keeping the throw here spares the
// template header the exception and translation headers.
void throwReadSeek()
{
    throw vork::Exception(vork::translate("Seek failed in SampleCache read"));
}

void throwWriteSeek()
{
    throw vork::Exception(vork::translate("Failed to seek sample cache file"));
}

} // namespace sample_cache_detail

} // namespace zdm
