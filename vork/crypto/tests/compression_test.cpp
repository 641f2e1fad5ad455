// zlib buffers: round trips across chunk sizes, interoperation with zlib itself, and damaged, cut and
// dictionary streams failing cleanly; minizip holders writing and reading archives, whole and damaged.
#include "vork/crypto/compression.h"

#include "testing/testsupport.h"

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives the same bytes for the same size and seed, so a failing case can be repeated. The
// multiplication wraps modulo 2^32, which is defined for unsigned values.
std::vector<std::uint8_t> sample(std::size_t size, unsigned seed)
{
    std::vector<std::uint8_t> out(size);
    unsigned x = seed;
    for (std::size_t i = 0; i < size; ++i) {
        // The state advances on even positions too, although only odd ones use it; the noise takes
        // bits 16 to 23 because the low bits of such a generator repeat quickly.
        x = x * 1103515245u + 12345u;
        // half predictable, half noise: compresses, but not to nothing
        out[i] = (i % 2) ? std::uint8_t(x >> 16) : std::uint8_t(i / 7);
    }
    return out;
}

// Uses EXPECT and not ASSERT because a fatal assertion returns without a value, which a function
// with a result does not allow. After a failure the caller still gets whatever is in out.
std::vector<std::uint8_t> deflated(const std::vector<std::uint8_t>& in)
{
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(vork::deflateBuffer(in.data(), in.size(), out));
    return out;
}

} // namespace

TEST(Compression, RoundTripsAcrossChunkBoundaries)
{
    // The sizes cover nothing, one byte, a small buffer, exactly 0x20000 (131072) bytes, one byte
    // more, and inputs that span several such blocks.
    for (std::size_t size : { 0u, 1u, 1000u, 0x20000u, 0x20001u, 700000u, 5000000u }) {
        SCOPED_TRACE(size);
        // The five million equal bytes shrink to a tiny stream, so inflating has to produce far
        // more output than it is given input. The other sizes use the mixed sample.
        auto input = size == 5000000u ? std::vector<std::uint8_t>(size, 'z') : sample(size, unsigned(size));
        auto packed = deflated(input);
        // The two header bytes are read next, so a shorter result has to stop the test here.
        ASSERT_GE(packed.size(), 2u);
        EXPECT_EQ(packed[0], 0x78);
        // Read as one big-endian number, a zlib header must be a multiple of 31: 0x78DA is 30938,
        // or 31 * 998. The top two bits of 0xDA mark the strongest compression class.
        EXPECT_EQ(packed[1], 0xDA) << "level 9 header";
        // The output starts with three stale bytes to show that inflateBuffer replaces the
        // contents and does not append to them.
        std::vector<std::uint8_t> output { 1, 2, 3 };
        ASSERT_TRUE(vork::inflateBuffer(packed.data(), packed.size(), output));
        EXPECT_EQ(output, input);
        // zlib itself reads our stream, and we read its.
        std::vector<std::uint8_t> check(input.size() + 1);
        // uncompress takes the capacity in length and returns the number of bytes written there.
        // The one spare byte keeps the buffer from being empty for size 0 and would reveal a
        // stream that yields too much.
        uLongf length = uLongf(check.size());
        ASSERT_EQ(uncompress(check.data(), &length, packed.data(), uLong(packed.size())), Z_OK);
        EXPECT_EQ(length, input.size());
        // compressBound is the worst case for this input size, so compress cannot run out of room;
        // theirLength then shrinks to the real size, and only that many bytes are passed on.
        std::vector<std::uint8_t> theirs(compressBound(uLong(input.size())));
        uLongf theirLength = uLongf(theirs.size());
        ASSERT_EQ(compress(theirs.data(), &theirLength, input.data(), uLong(input.size())), Z_OK);
        ASSERT_TRUE(vork::inflateBuffer(theirs.data(), theirLength, output));
        EXPECT_EQ(output, input);
    }
}

TEST(Compression, DamagedStreamsFailWithoutLooping)
{
    const auto input = sample(400000, 7);
    const auto packed = deflated(input);
    std::vector<std::uint8_t> sink;

    EXPECT_FALSE(vork::inflateBuffer(packed.data(), 0, sink)) << "no input";
    EXPECT_TRUE(sink.empty());

    // A cut of 1 splits the two-byte header, 2 leaves the header alone, the half ends inside the
    // data, and size - 1 loses only the last byte of the Adler-32 trailer.
    for (std::size_t cut : { std::size_t(1), std::size_t(2), packed.size() / 2, packed.size() - 1 }) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(vork::inflateBuffer(packed.data(), cut, sink)) << "cut short";
        EXPECT_LE(sink.size(), input.size());
        // This form of std::equal reads as many bytes of input as sink holds, so it relies on the
        // size bound checked just before.
        EXPECT_TRUE(std::equal(sink.begin(), sink.end(), input.begin())) << "what came out is a prefix";
    }

    auto flipped = packed;
    // XOR with a nonzero value is certain to change the byte, whatever the compressor put there.
    flipped[packed.size() / 3] ^= 0x55;
    EXPECT_FALSE(vork::inflateBuffer(flipped.data(), flipped.size(), sink)) << "damaged data";

    auto badChecksum = packed;
    // The last byte belongs to the Adler-32 checksum, so the compressed data itself still decodes
    // in full and only the final comparison can fail.
    badChecksum.back() ^= 1;
    EXPECT_FALSE(vork::inflateBuffer(badChecksum.data(), badChecksum.size(), sink)) << "damaged trailer";

    // The low four bits of the first zlib byte must be 8 for deflate; 'P' is 0x50, so they are 0
    // here.
    const std::uint8_t notZlib[] = { 'P', 'K', 3, 4, 0, 0, 0, 0 };
    EXPECT_FALSE(vork::inflateBuffer(notZlib, sizeof notZlib, sink)) << "no zlib header";

    auto trailing = packed;
    trailing.insert(trailing.end(), { 'x', 'y', 'z' });
    EXPECT_TRUE(vork::inflateBuffer(trailing.data(), trailing.size(), sink))
        << "bytes after the end are ignored";
    EXPECT_EQ(sink, input);
}

TEST(Compression, AStreamThatNeedsADictionaryFails)
{
    // Zeroed zalloc, zfree and opaque members make zlib use its own allocator; deflateInit reads
    // them, so they must be set before it.
    z_stream stream {};
    ASSERT_EQ(deflateInit(&stream, 9), Z_OK);
    const char dictionary[] = "dictionary words";
    // The dictionary has to be set after deflateInit and before the first deflate call. It sets a
    // flag in the header, and inflate then stops with Z_NEED_DICT until it is given the same
    // dictionary.
    ASSERT_EQ(
        deflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(dictionary), sizeof dictionary), Z_OK);
    const char text[] = "dictionary words in a message";
    std::uint8_t out[256];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text));
    stream.avail_in = sizeof text;
    stream.next_out = out;
    stream.avail_out = sizeof out;
    // With Z_FINISH, Z_STREAM_END means that the whole stream fitted into out. Any other result
    // would leave a cut stream, which would fail below for the wrong reason.
    ASSERT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // avail_out counts the bytes still unused, so the difference is the length of the stream.
    std::size_t size = sizeof out - stream.avail_out;
    deflateEnd(&stream);
    std::vector<std::uint8_t> sink;
    EXPECT_FALSE(vork::inflateBuffer(out, size, sink));
}

// Gives each test its own archive path and content; writeArchive must run before readEntry has
// anything to open.
class ZipArchive : public ::testing::Test
{
protected:
    fs::path dir = qor::testing::scratchFolder();
    // Built from dir, which must stay declared first because members are initialized in
    // declaration order.
    fs::path archive = dir / "a.zip";
    // 50004 bytes, so readEntry needs several passes with its 4096-byte buffer, and the different
    // tail shows a lost end.
    std::string content = std::string(50000, 'q') + "tail";

    void writeArchive()
    {
        vork::ZipWriterHolder writer(zipOpen(archive.c_str(), APPEND_STATUS_CREATE));
        ASSERT_NE(writer.get(), nullptr);
        ASSERT_EQ(zipOpenNewFileInZip(
                      writer.get(), "inner.txt", nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9),
            ZIP_OK);
        // minizip accepts data only between opening and closing an entry, and the entry must be
        // closed before the archive.
        ASSERT_EQ(zipWriteInFileInZip(writer.get(), content.data(), unsigned(content.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(writer.get()), ZIP_OK);
        EXPECT_TRUE(writer.close());
        EXPECT_EQ(writer.get(), nullptr);
        EXPECT_TRUE(writer.close()) << "an empty holder reports success";
    }

    // Reads the one entry; the minizip result of the first failing step, or UNZ_OK.
    int readEntry(std::string& out)
    {
        vork::ZipReaderHolder reader(unzOpen(archive.c_str()));
        // unzOpen reports failure only as a null handle, so a fixed error code stands in for the
        // missing one.
        if (!reader.get())
            return UNZ_BADZIPFILE;
        int r = unzGoToFirstFile(reader.get());
        if (r != UNZ_OK)
            return r;
        unz_file_info info;
        // Only the sizes are wanted, so name, extra field and comment get null buffers of length
        // 0. The info is kept for the size comparison after reading.
        if ((r = unzGetCurrentFileInfo(reader.get(), &info, nullptr, 0, nullptr, 0, nullptr, 0)) != UNZ_OK)
            return r;
        if ((r = unzOpenCurrentFile(reader.get())) != UNZ_OK)
            return r;
        char buffer[4096];
        out.clear();
        // A positive result is a byte count, 0 is the end of the entry and a negative value is an
        // error, which is why r is tested again after the loop.
        while ((r = unzReadCurrentFile(reader.get(), buffer, sizeof buffer)) > 0)
            out.append(buffer, std::size_t(r));
        if (r < 0)
            return r;
        // minizip compares the CRC when the entry is closed, and only if all of its bytes were
        // read.
        if ((r = unzCloseCurrentFile(reader.get())) != UNZ_OK)
            return r;
        // A stream that ends early skips the CRC check: the size tells.
        if (out.size() != info.uncompressed_size)
            return UNZ_CRCERROR;
        return reader.close() ? UNZ_OK : UNZ_INTERNALERROR;
    }
};

TEST_F(ZipArchive, WrittenAndReadThroughTheHolders)
{
    writeArchive();
    std::string out;
    ASSERT_EQ(readEntry(out), UNZ_OK);
    EXPECT_EQ(out, content);
    vork::ZipReaderHolder empty;
    EXPECT_TRUE(empty.close());
}

TEST_F(ZipArchive, DamagedArchivesGiveErrorsNotCrashes)
{
    writeArchive();
    const std::string good = qor::testing::readFile(archive);
    // Each case is a full replacement for the archive file. Cutting 10 bytes breaks the end
    // record, which takes at least 22 bytes at the end of a ZIP file.
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        { "empty file", "" },
        { "not an archive", std::string(3000, 'x') },
        { "cut in the middle", good.substr(0, good.size() / 2) },
        { "central directory cut", good.substr(0, good.size() - 10) },
        { "entry data damaged",
            [&] {
                std::string s = good;
                // The local header takes 30 bytes and "inner.txt" another 9, so the entry data
                // starts at offset 39 and the run from 60 begins past the header.
                for (std::size_t i = 60; i < 90; ++i)
                    s[i] = char(s[i] ^ 0xA5);
                return s;
            }() },
        { "entry size damaged",
            [&] {
                std::string s = good;
                // In a local header the four bytes from offset 22 hold the uncompressed size, low
                // byte first. 50004 is 0xC354, so the low half changes from 54 C3 to FF FF, or
                // 65535, while the central directory keeps the true value.
                s[22] = char(0xFF); // compressed size in the local header
                s[23] = char(0xFF);
                return s;
            }() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qor::testing::writeFile(archive, c.bytes);
        std::string out;
        int result = readEntry(out);
        EXPECT_TRUE(result != UNZ_OK || out != content) << "damage went unnoticed";
        // Stricter than the line before: wrong content is not enough, the damage must also come
        // back as an error code.
        EXPECT_NE(result, UNZ_OK);
    }
}
