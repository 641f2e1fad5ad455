// Native logs read in memory lend their samples to blocks that take them. Every read must give the
// same counts, next indices, raw samples, values and times as the copying read and the streamed
// read, checked against the stored bytes over widths, byte orders, block sizes, channel counts,
// odd and cut data, cut files and files changed while a block holds lent samples.
#include "trelliq/logdata/stf_data_source.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "testing/testsupport.h"
#include "trelliq/logdata/memory_source.h"
#include "trelliq/logdata/sample_block.h"
#include "trelliq/logdata/tests/stf_test_items.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"

namespace {

using namespace zdm;
namespace fs = std::filesystem;
using stf_test::Input;
using stf_test::writeLog;

/// How a channel's samples are stored: its data type code, raw width and byte order.
struct Kind
{
    const char* name;
    std::uint8_t dataType;
    std::uint32_t width;
    bool bigEndian;
    bool doubles; ///< delivered as values (type 72), never as raw bytes
};

const Kind kKinds[] = {
    { "1 byte", 11, 1, false, false },
    { "1 byte signed", 10, 1, false, false },
    { "2 bytes", 7, 2, false, false },
    { "2 bytes big-endian", 6, 2, true, false },
    { "2 bytes signed", 9, 2, false, false },
    { "3 bytes", 24, 3, false, false },
    { "3 bytes big-endian", 23, 3, true, false },
    { "4 bytes", 3, 4, false, false },
    { "4 bytes big-endian", 2, 4, true, false },
    { "float", 1, 4, false, false },
    { "8 bytes", 20, 8, false, false },
    { "8 bytes big-endian", 19, 8, true, false },
    { "double", 0, 8, false, true },
};

/// How many mappings of the file this process holds (by device and inode, from /proc/self/maps).
int mappingsOf(const fs::path& path)
{
    struct stat file {};
    if (::stat(path.c_str(), &file) != 0)
        return -1;
    std::ifstream maps("/proc/self/maps");
    int n = 0;
    for (std::string line; std::getline(maps, line);) {
        char dev[32] = {};
        unsigned long long inode = 0;
        unsigned major = 0, minor = 0;
        if (std::sscanf(line.c_str(), "%*s %*s %*s %31s %llu", dev, &inode) == 2
            && std::sscanf(dev, "%x:%x", &major, &minor) == 2 && major == major(file.st_dev)
            && minor == minor(file.st_dev) && inode == file.st_ino)
            ++n;
    }
    return n;
}

/// Whether samples of the kind held in memory are lent: raw samples in the block's byte order.
bool lendable(const Kind& kind)
{
    return !kind.doubles && (!kind.bigEndian || kind.width == 1);
}

/// One stored channel: its kind, period and bytes (a trailing part sample when the length says so).
struct Channel
{
    const Kind* kind;
    std::int64_t periodMs;
    std::vector<std::uint8_t> bytes;
};

std::vector<std::uint8_t> patterned(std::size_t n, std::uint32_t seed)
{
    std::vector<std::uint8_t> bytes(n);
    std::uint32_t x = seed * 2654435761u + 1;
    for (std::uint8_t& b : bytes) {
        x = x * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(x >> 16);
    }
    return bytes;
}

/// The log's run time in milliseconds: long enough for every sample.
std::int32_t runTimeOf(const std::vector<Channel>& channels)
{
    std::int64_t longest = 1;
    for (const Channel& c : channels)
        longest = std::max<std::int64_t>(longest, std::int64_t(c.bytes.size() / c.kind->width) * c.periodMs);
    return std::int32_t(longest);
}

vork::String writeChannels(const fs::path& file, const std::vector<Channel>& channels, std::int32_t runTime = 0)
{
    std::vector<std::string> names;
    for (std::size_t c = 0; c < channels.size(); ++c)
        names.push_back("In" + std::to_string(c));
    std::vector<Input> inputs;
    for (std::size_t c = 0; c < channels.size(); ++c)
        inputs.push_back({ names[c].c_str(), channels[c].kind->dataType, channels[c].periodMs, channels[c].bytes });
    return writeLog(file, inputs, runTime > 0 ? runTime : runTimeOf(channels));
}

/// What one whole read of a channel gave, block by block.
struct Read
{
    std::vector<std::uint64_t> counts;
    std::vector<std::uint64_t> nexts;
    std::vector<std::uint8_t> raw; ///< raw samples in the block's order
    std::vector<std::uint64_t> values; ///< double channels: each value's tag 72 and bits
    std::vector<std::int64_t> times;
    bool lent = false; ///< some block held lent bytes
};

/// Each part of two reads alike, named when not.
void expectSame(const Read& got, const Read& expected)
{
    EXPECT_EQ(got.counts, expected.counts);
    EXPECT_EQ(got.nexts, expected.nexts);
    EXPECT_TRUE(got.raw == expected.raw) << "raw bytes: " << got.raw.size() << " against " << expected.raw.size();
    EXPECT_EQ(got.values, expected.values);
    EXPECT_TRUE(got.times == expected.times) << "times: " << got.times.size() << " against " << expected.times.size()
                                             << (got.times.empty() || expected.times.empty() ? "" : ", last " + std::to_string(got.times.back()) + " against " + std::to_string(expected.times.back()));
    EXPECT_EQ(got.lent, expected.lent);
}

/// The channel's samples as the stored bytes say, read in blocks of blockSize: an independent model.
/// A run time (milliseconds) ends the samples where it is shorter than the data.
Read expectedRead(const Channel& channel, std::uint64_t blockSize, std::int64_t runTime = 0)
{
    Read read;
    const std::uint32_t w = channel.kind->width;
    std::uint64_t total = channel.bytes.size() / w;
    if (runTime > 0)
        total = std::min<std::uint64_t>(total, std::uint64_t(runTime / channel.periodMs));
    for (std::uint64_t s = 0; s < total; s += blockSize) {
        const std::uint64_t n = std::min(blockSize, total - s);
        read.counts.push_back(n);
        read.nexts.push_back(s + n);
    }
    read.counts.push_back(0);
    read.nexts.push_back(total);
    for (std::uint64_t i = 0; i < total; ++i) {
        const std::uint8_t* sample = channel.bytes.data() + i * w;
        if (channel.kind->doubles) {
            std::uint64_t bits;
            std::memcpy(&bits, sample, 8);
            read.values.push_back(bits);
        } else {
            for (std::uint32_t b = 0; b < w; ++b)
                read.raw.push_back(channel.kind->bigEndian ? sample[w - 1 - b] : sample[b]);
        }
        read.times.push_back(std::int64_t(i) * channel.periodMs * 1000);
    }
    return read;
}

/// Reads the whole channel in blocks of blockSize through one reused block.
Read readAll(LogDataSourceStf& source, std::uint64_t channel, const Kind& kind, std::uint64_t blockSize, bool lend)
{
    Read read;
    SampleBlock block;
    SampleFormat format;
    format.typeCode = kind.doubles ? 72 : std::int32_t(kind.width);
    block.setFormat(format);
    block.acceptsLentBytes = lend;
    std::uint64_t next = 0;
    for (;;) {
        block.startIndex = next;
        block.count = blockSize;
        block.times.resize(std::size_t(std::min<std::uint64_t>(blockSize, 1u << 20)));
        const std::uint64_t got = source.readSamples(channel, block, next);
        read.counts.push_back(got);
        read.nexts.push_back(next);
        if (got == 0)
            break;
        const SampleBlock& seen = block;
        read.lent = read.lent || seen.rawBytes.isLent();
        if (kind.doubles) {
            for (std::uint64_t i = 0; i < got; ++i) {
                EXPECT_EQ(seen.values[i].type(), 72u);
                read.values.push_back(seen.values[i].payload());
            }
        } else {
            EXPECT_GE(seen.rawBytes.size(), got * kind.width);
            read.raw.insert(read.raw.end(), seen.rawBytes.data(), seen.rawBytes.data() + got * kind.width);
        }
        read.times.insert(read.times.end(), seen.times.data(), seen.times.data() + got);
    }
    return read;
}

vork::RCPtr<LogDataSourceStf> openSource(const vork::String& path, bool streamed, vork::String* error = nullptr)
{
    vork::RCPtr<LogDataSourceStf> source(new LogDataSourceStf);
    source->setStreamedMode(streamed);
    vork::String text;
    if (!source->open(path, &text)) {
        if (error)
            *error = text;
        return nullptr;
    }
    return source;
}

/// A log of count channels whose kinds, lengths and periods differ; some end in a part sample.
std::vector<Channel> channelsOf(std::size_t count, std::size_t samples)
{
    std::vector<Channel> channels;
    for (std::size_t c = 0; c < count; ++c) {
        const Kind& kind = kKinds[(c * 5 + count) % std::size(kKinds)];
        const std::size_t n = samples + 37 * c + (c % 2); // odd lengths among them
        const std::size_t part = kind.width > 1 && c % 3 == 1 ? kind.width - 1 : 0;
        channels.push_back({ &kind, std::int64_t(1 + c % 4), patterned(n * kind.width + part, std::uint32_t(c + count)) });
    }
    return channels;
}

class StfLentSamples : public ::testing::Test
{
protected:
    /// Every channel read streamed, copied from memory and lent from memory, in every block size,
    /// against the stored bytes. Lending happens exactly for little-endian raw samples in memory.
    void checkEveryWay(const vork::String& path, const std::vector<Channel>& channels,
        const std::vector<std::uint64_t>& blockSizes, std::int64_t runTime = 0)
    {
        auto streamed = openSource(path, true);
        auto memory = openSource(path, false);
        ASSERT_TRUE(streamed && memory);
        for (std::size_t c = 0; c < channels.size(); ++c) {
            const Kind& kind = *channels[c].kind;
            for (std::uint64_t size : blockSizes) {
                SCOPED_TRACE(std::string(kind.name) + ", channel " + std::to_string(c) + ", blocks of "
                    + std::to_string(size));
                Read expected = expectedRead(channels[c], size, runTime);
                expectSame(readAll(*streamed, c, kind, size, true), expected);
                expectSame(readAll(*memory, c, kind, size, false), expected);
                expected.lent = lendable(kind) && !expected.times.empty();
                expectSame(readAll(*memory, c, kind, size, true), expected);
            }
        }
        EXPECT_EQ(memory->handlesInUse(), 0u);
        streamed->close();
        memory->close();
    }
    const fs::path folder = qor::testing::scratchFolder();
};

TEST_F(StfLentSamples, EveryWidthOrderBlockSizeAndChannelCount)
{
    for (std::size_t count : { std::size_t(1), std::size_t(3), std::size_t(7), std::size(kKinds) }) {
        SCOPED_TRACE("channels: " + std::to_string(count));
        const std::vector<Channel> channels = channelsOf(count, 301);
        const vork::String path = writeChannels(folder / ("log" + std::to_string(count) + ".stf"), channels);
        checkEveryWay(path, channels, { 1, 2, 7, 64, 300, 301, 1000, 1u << 20 });
    }
    // A run time shorter than the data ends every channel's samples early.
    const std::vector<Channel> channels = channelsOf(5, 400);
    const vork::String path = writeChannels(folder / "short.stf", channels, 555);
    checkEveryWay(path, channels, { 1, 64, 1000 }, 555);
}

TEST_F(StfLentSamples, ALargeLogReadInPlace)
{
    // Large enough to be mapped from the file cache rather than copied at open.
    std::vector<Channel> channels;
    channels.push_back({ &kKinds[2], 1, patterned(2 * 400001, 1) });
    channels.push_back({ &kKinds[3], 1, patterned(2 * 150000 + 1, 2) });
    channels.push_back({ &kKinds[7], 2, patterned(4 * 99999, 3) });
    const vork::String path = writeChannels(folder / "large.stf", channels);
    ASSERT_GT(fs::file_size(vork::nativePath(path)), std::uintmax_t(1) << 20);
    {
        auto memory = openSource(path, false);
        ASSERT_TRUE(memory);
        EXPECT_EQ(mappingsOf(vork::nativePath(path)), 1);
        memory->close();
    }
    checkEveryWay(path, channels, { 4096, 65536, 65537, 1u << 20 });
}

TEST_F(StfLentSamples, StreamedDataCachedInMemoryIsLentToo)
{
    const std::vector<Channel> channels = channelsOf(6, 5000);
    const vork::String path = writeChannels(folder / "cached.stf", channels);
    auto source = openSource(path, true);
    ASSERT_TRUE(source);
    source->setDataCached(true);
    for (std::size_t c = 0; c < channels.size(); ++c) {
        const Kind& kind = *channels[c].kind;
        SCOPED_TRACE(std::string(kind.name) + ", channel " + std::to_string(c));
        Read expected = expectedRead(channels[c], 999);
        expectSame(readAll(*source, c, kind, 999, false), expected);
        expected.lent = lendable(kind);
        expectSame(readAll(*source, c, kind, 999, true), expected);
    }
    // Without the cache the samples come through the store again, copied.
    source->setDataCached(false);
    for (std::size_t c = 0; c < channels.size(); ++c) {
        SCOPED_TRACE(c);
        expectSame(readAll(*source, c, *channels[c].kind, 999, true), expectedRead(channels[c], 999));
    }
    source->close();
}

TEST_F(StfLentSamples, CutFilesFailAlikeInMemoryAndStreamed)
{
    // A small log, copied at open, and a large one, read in place.
    const std::vector<std::vector<Channel>> logs = { channelsOf(4, 2000), channelsOf(3, 200000) };
    int row = 0;
    for (const std::vector<Channel>& channels : logs) {
        const fs::path whole = vork::nativePath(writeChannels(folder / ("whole" + std::to_string(row++) + ".stf"), channels));
        const std::string bytes = qor::testing::readFile(whole);
        std::vector<std::size_t> cuts;
        for (std::size_t cut = 0; cut < bytes.size(); cut += bytes.size() / 23)
            cuts.push_back(cut);
        for (std::size_t back : { 1, 2, 7, 64, 1000 })
            cuts.push_back(bytes.size() - back);
        cuts.push_back(bytes.size());
        for (std::size_t cut : cuts) {
            SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(bytes.size()));
            const fs::path file = folder / "cut.stf";
            qor::testing::writeFile(file, bytes.substr(0, cut));
            const vork::String path = vork::fromNativePath(file);
            vork::String errorMemory, errorStreamed;
            auto memory = openSource(path, false, &errorMemory);
            auto streamed = openSource(path, true, &errorStreamed);
            if (cut < bytes.size()) {
                EXPECT_FALSE(memory);
                EXPECT_FALSE(streamed);
                EXPECT_EQ(errorMemory, "Calbrin Error 1: Error accessing file");
                EXPECT_EQ(errorStreamed, errorMemory);
                continue;
            }
            ASSERT_TRUE(memory && streamed);
            for (std::uint64_t c = 0; c < channels.size(); ++c) {
                SCOPED_TRACE(c);
                const Kind& kind = *channels[c].kind;
                const Read lent = readAll(*memory, c, kind, 4096, true);
                const Read fromDisk = readAll(*streamed, c, kind, 4096, true);
                Read want = expectedRead(channels[c], 4096);
                want.lent = lendable(kind) && !want.times.empty();
                expectSame(lent, want);
                EXPECT_EQ(lent.raw, fromDisk.raw);
                EXPECT_EQ(lent.values, fromDisk.values);
            }
        }
    }
}

TEST_F(StfLentSamples, LentSamplesOutliveChangesToTheFile)
{
    const std::vector<Channel> channels = { { &kKinds[2], 1, patterned(2 * 700000, 9) } };
    const Read expected = expectedRead(channels[0], 4096);
    const std::pair<const char*, void (*)(const fs::path&)> changes[] = {
        { "cut short", [](const fs::path& file) { fs::resize_file(file, 4096); } },
        { "rewritten in place",
            [](const fs::path& file) {
                std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
                f.seekp(0);
                f << std::string(std::size_t(fs::file_size(file)), 'W');
            } },
        { "written anew", [](const fs::path& file) { std::ofstream(file, std::ios::binary) << "short"; } },
    };
    int row = 0;
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const fs::path file = folder / ("changed" + std::to_string(row++) + ".stf");
        const vork::String path = writeChannels(file, channels);
        auto source = openSource(path, false);
        ASSERT_TRUE(source);
        SampleBlock block;
        SampleFormat format;
        format.typeCode = 2;
        block.setFormat(format);
        block.acceptsLentBytes = true;
        block.startIndex = 100000;
        block.count = 4096;
        std::uint64_t next = 0;
        ASSERT_EQ(source->readSamples(0, block, next), 4096u);
        ASSERT_TRUE(block.rawBytes.isLent());
        ASSERT_EQ(mappingsOf(file), 1);
        const std::vector<std::uint8_t> want(expected.raw.begin() + 200000, expected.raw.begin() + 200000 + 8192);
        change(file);
        const SampleBlock& held = block;
        // The source holds a copy of its own now, at the same place.
        EXPECT_EQ(mappingsOf(file), 0);
        EXPECT_TRUE(held.rawBytes.isLent());
        EXPECT_TRUE(std::equal(want.begin(), want.end(), held.rawBytes.data()));
        EXPECT_EQ(readAll(*source, 0, kKinds[2], 4096, true).raw, expected.raw);
        source->close();
    }
}

TEST_F(StfLentSamples, ABlockHoldingLentSamplesIsFilledAgainByOtherReads)
{
    std::vector<Channel> channels;
    channels.push_back({ &kKinds[2], 1, patterned(2 * 600000, 4) }); // lent
    channels.push_back({ &kKinds[3], 1, patterned(2 * 600000, 5) }); // big-endian: copied
    const vork::String path = writeChannels(folder / "mixed.stf", channels);
    auto memory = openSource(path, false);
    auto streamed = openSource(path, true);
    ASSERT_TRUE(memory && streamed);
    const Read little = expectedRead(channels[0], 1000);
    const Read big = expectedRead(channels[1], 1000);
    SampleBlock block;
    SampleFormat format;
    format.typeCode = 2;
    block.setFormat(format);
    block.acceptsLentBytes = true;
    auto rawOf = [&](std::uint64_t n) {
        const SampleBlock& seen = block;
        return std::vector<std::uint8_t>(seen.rawBytes.data(), seen.rawBytes.data() + n * 2);
    };
    auto slice = [](const Read& r, std::uint64_t first, std::uint64_t n) {
        return std::vector<std::uint8_t>(r.raw.begin() + std::ptrdiff_t(first * 2), r.raw.begin() + std::ptrdiff_t((first + n) * 2));
    };
    struct Step
    {
        const char* name;
        LogDataSourceStf* source;
        std::uint64_t channel;
        std::uint64_t start;
        std::uint64_t count;
        const Read* model;
        bool lent;
    };
    const Step steps[] = {
        { "lent", memory.get(), 0, 10, 1000, &little, true },
        { "copied after lent, same length", memory.get(), 1, 10, 1000, &big, false },
        { "lent again", memory.get(), 0, 5000, 3000, &little, true },
        { "streamed after lent, shorter", streamed.get(), 0, 7, 500, &little, false },
        { "lent once more", memory.get(), 0, 0, 2000, &little, true },
        { "streamed after lent, longer", streamed.get(), 1, 70000, 4000, &big, false },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        block.startIndex = s.start;
        block.count = s.count;
        std::uint64_t next = 0;
        ASSERT_EQ(s.source->readSamples(s.channel, block, next), s.count);
        EXPECT_EQ(block.rawBytes.isLent(), s.lent);
        EXPECT_EQ(rawOf(s.count), slice(*s.model, s.start, s.count));
    }
    // A source that writes into the block's own bytes after a lent read: the mapping is never
    // written, and the block holds the new samples.
    vork::RCPtr<MemoryLogDataSource> other(new MemoryLogDataSource);
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = "Other";
    info->format.typeCode = 2;
    info->format.size = 2;
    info->ownTimeBase = { 1000, -2 };
    other->addData(info, { 1, 0, 2, 0, 3, 0 });
    ASSERT_TRUE(other->open("memory", nullptr));
    block.startIndex = 0;
    block.count = 3;
    std::uint64_t next = 0;
    ASSERT_EQ(memory->readSamples(0, block, next), 3u);
    ASSERT_TRUE(block.rawBytes.isLent());
    ASSERT_EQ(other->readSamples(0, block, next), 3u);
    EXPECT_FALSE(block.rawBytes.isLent());
    EXPECT_EQ(rawOf(3), (std::vector<std::uint8_t> { 1, 0, 2, 0, 3, 0 }));
    EXPECT_EQ(readAll(*memory, 0, kKinds[2], 65536, true).raw, little.raw);
    memory->close();
    streamed->close();
}

} // namespace
