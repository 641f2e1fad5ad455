// Decompression of untrusted bytes: as a zlib stream, deciphered and then inflated (as stored log
// blocks are), and as a zip archive read in memory entry by entry. Every path must end in a result.
#include "vork/crypto/blowfish.h"
#include "vork/crypto/compression.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Memory
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

voidpf ZCALLBACK memOpen(voidpf opaque, const char*, int)
{
    static_cast<Memory*>(opaque)->at = 0;
    return opaque;
}

uLong ZCALLBACK memRead(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* m = static_cast<Memory*>(stream);
    std::size_t n = std::min<std::size_t>(size, m->size - m->at);
    std::memcpy(buf, m->data + m->at, n);
    m->at += n;
    return uLong(n);
}

uLong ZCALLBACK memWrite(voidpf, voidpf, const void*, uLong)
{
    return 0;
}

long ZCALLBACK memTell(voidpf, voidpf stream)
{
    return long(static_cast<Memory*>(stream)->at);
}

long ZCALLBACK memSeek(voidpf, voidpf stream, uLong offset, int origin)
{
    auto* m = static_cast<Memory*>(stream);
    std::size_t base = origin == ZLIB_FILEFUNC_SEEK_SET ? 0
        : origin == ZLIB_FILEFUNC_SEEK_CUR              ? m->at
                                                        : m->size;
    if (base > m->size || offset > m->size - base)
        return -1;
    m->at = base + offset;
    return 0;
}

int ZCALLBACK memClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK memError(voidpf, voidpf)
{
    return 0;
}

void readArchive(const std::uint8_t* data, std::size_t size)
{
    Memory memory { data, size, 0 };
    zlib_filefunc_def functions { memOpen, memRead, memWrite, memTell, memSeek, memClose, memError, &memory };
    vork::ZipReaderHolder reader(unzOpen2("memory", &functions));
    if (!reader.get())
        return;
    char buffer[4096];
    std::size_t total = 0;
    int entries = 0;
    for (int r = unzGoToFirstFile(reader.get()); r == UNZ_OK && entries < 64;
         r = unzGoToNextFile(reader.get())) {
        ++entries;
        if (unzOpenCurrentFile(reader.get()) != UNZ_OK)
            continue;
        int n;
        while ((n = unzReadCurrentFile(reader.get(), buffer, sizeof buffer)) > 0 && total < (16u << 20))
            total += std::size_t(n);
        unzCloseCurrentFile(reader.get());
    }
    reader.close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> sink;
    vork::inflateBuffer(data, size, sink);

    if (size >= 8) {
        static const std::uint8_t key[vork::Blowfish::storedKeyLength] = { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
        static const vork::Blowfish cipher(key, sizeof key);
        std::vector<std::uint8_t> block(data, data + size / 8 * 8);
        cipher.decrypt(block.data(), block.size());
        vork::inflateBuffer(block.data(), block.size(), sink);
    }

    readArchive(data, size);
    return 0;
}
