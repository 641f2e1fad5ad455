// zlib streams over whole buffers and the minizip handle holders.
#include "vork/crypto/compression.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <climits>

namespace vork {

namespace {

constexpr std::size_t chunkSize = 0x20000;
// zlib counts input in 32-bit units; larger buffers are fed in parts.
constexpr std::size_t maxFeed = std::size_t(1) << 30;

void feed(z_stream& stream, const std::uint8_t*& next, std::size_t& remaining)
{
    if (stream.avail_in == 0 && remaining) {
        std::size_t n = std::min(remaining, maxFeed);
        stream.next_in = const_cast<Bytef*>(next);
        stream.avail_in = uInt(n);
        next += n;
        remaining -= n;
    }
}

} // namespace

bool inflateBuffer(const void* data, std::size_t size, std::vector<std::uint8_t>& sink)
{
    sink.clear();
    if (size == 0)
        return false;
    std::vector<std::uint8_t> chunk(chunkSize);
    z_stream stream {};
    if (inflateInit(&stream) != Z_OK)
        return false;
    auto next = static_cast<const std::uint8_t*>(data);
    std::size_t remaining = size;
    bool ok = false;
    for (;;) {
        feed(stream, next, remaining);
        uInt inBefore = stream.avail_in;
        stream.next_out = chunk.data();
        stream.avail_out = uInt(chunkSize);
        int result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_DATA_ERROR || result == Z_MEM_ERROR || result == Z_STREAM_ERROR
            || result == Z_NEED_DICT)
            break;
        std::size_t produced = chunkSize - stream.avail_out;
        sink.insert(sink.end(), chunk.data(), chunk.data() + produced);
        if (result == Z_STREAM_END) {
            ok = true;
            break;
        }
        // The input ended inside the stream: no progress is possible.
        if (produced == 0 && stream.avail_in == inBefore && remaining == 0)
            break;
    }
    inflateEnd(&stream);
    return ok;
}

bool deflateBuffer(const void* data, std::size_t size, std::vector<std::uint8_t>& sink)
{
    sink.clear();
    std::vector<std::uint8_t> chunk(chunkSize);
    z_stream stream {};
    if (deflateInit(&stream, 9) != Z_OK)
        return false;
    auto next = static_cast<const std::uint8_t*>(data);
    std::size_t remaining = size;
    stream.next_out = chunk.data();
    stream.avail_out = uInt(chunkSize);
    auto flushFull = [&] {
        if (stream.avail_out == 0) {
            sink.insert(sink.end(), chunk.begin(), chunk.end());
            stream.next_out = chunk.data();
            stream.avail_out = uInt(chunkSize);
        }
    };
    bool ok = true;
    while (remaining || stream.avail_in) {
        feed(stream, next, remaining);
        if (deflate(&stream, Z_NO_FLUSH) == Z_STREAM_ERROR) {
            ok = false;
            break;
        }
        flushFull();
    }
    for (int result = Z_OK; ok && result != Z_STREAM_END;) {
        result = deflate(&stream, Z_FINISH);
        if (result == Z_STREAM_ERROR)
            ok = false;
        flushFull();
    }
    if (ok)
        sink.insert(sink.end(), chunk.data(), chunk.data() + (chunkSize - stream.avail_out));
    deflateEnd(&stream);
    return ok;
}

bool ZipReaderHolder::close() noexcept
{
    if (!handle_)
        return true;
    unzCloseCurrentFile(handle_);
    bool ok = unzClose(handle_) == UNZ_OK;
    handle_ = nullptr;
    return ok;
}

void ZipReaderHolder::reset(void* handle) noexcept
{
    close();
    handle_ = handle;
}

bool ZipWriterHolder::close() noexcept
{
    if (!handle_)
        return true;
    bool ok = zipClose(handle_, nullptr) == ZIP_OK;
    handle_ = nullptr;
    return ok;
}

void ZipWriterHolder::reset(void* handle) noexcept
{
    close();
    handle_ = handle;
}

} // namespace vork
