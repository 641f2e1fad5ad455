// File digests: each 64 MiB view is hashed under the mapped-read guard.
#include "vork/crypto/file_digest.h"

#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/crypto/sha1.h"
#include "vork/crypto/sha256.h"
#include "vork/sys/mapped_file.h"

namespace vork {

namespace {

constexpr std::uint64_t viewSize = 0x4000000;

template <class Hash> struct Feed
{
    Hash* hash;
    const void* data;
    std::size_t size;

    static void run(void* context)
    {
        auto* f = static_cast<Feed*>(context);
        if constexpr (requires(Hash h) { h.add(f->data, f->size); })
            f->hash->add(f->data, f->size);
        else
            f->hash->update(f->data, f->size);
    }
};

template <class Hash> void hashFile(const String& path, Hash& hash)
{
    MemoryMappedFile file(path);
    const std::uint64_t size = file.size();
    for (std::uint64_t offset = 0; offset < size;) {
        std::size_t length = std::size_t(std::min<std::uint64_t>(size - offset, viewSize));
        void* view = file.map(offset, length);
        if (!view)
            throw EReadError("FileHash: failed to map memory from file");
        Feed<Hash> feed { &hash, view, length };
        bool read = guardMappedRead(view, length, &Feed<Hash>::run, &feed);
        file.unmap(view);
        if (!read)
            throw EReadError(translate("Mapped memory access violation."));
        offset += length;
    }
}

} // namespace

std::array<std::uint8_t, 32> fileSha256(const String& path)
{
    Sha256 hash;
    hashFile(path, hash);
    std::array<std::uint8_t, 32> digest;
    hash.finish(digest.data());
    return digest;
}

std::array<std::uint8_t, 20> fileSha1(const String& path)
{
    Sha1 hash;
    hash.init();
    hashFile(path, hash);
    std::array<std::uint8_t, 20> digest;
    hash.final(digest.data());
    return digest;
}

} // namespace vork
