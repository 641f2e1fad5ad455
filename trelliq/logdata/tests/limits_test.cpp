// Channel limits: range normalisation, decimal places, envelope buckets and entries, when limits are
// published, the exact scan, cache folder and file names (names from logs stay inside the cache
// folder), and the limits cache file with its checks.
#include "trelliq/logdata/channel_limits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "testing/testsupport.h"
#include "trelliq/logdata/channel_cache_paths.h"
#include "trelliq/logdata/channel_proxy.h"
#include "trelliq/logdata/data_channels.h"
#include "trelliq/logdata/memory_source.h"
#include "vork/crypto/gost.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"

namespace {

using namespace zdm;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ChannelLimits, NormalisingRanges)
{
    const struct
    {
        std::array<double, 2> in;
        std::array<double, 2> out;
    } cases[] = {
        { { 5, 5 }, { 4, 6 } },
        { { 0.5, 0.5 }, { 0, 1.5 } },
        { { -0.5, -0.5 }, { -1.5, 0 } },
        { { 1, 2 }, { 1, 2 } },
        { { 0, 0 }, { 0, 1 } },
        { { -3, -3 }, { -4, -2 } },
        { { 7, 2 }, { 3, 6 } }, // inverted: each end moves by one, then sorted
        { { -1, -3 }, { -2, -2 } }, // from -1 down both ends move, as from 1 up
    };
    for (const auto& c : cases) {
        // normaliseRange changes its argument in place, so it works on a copy and the row stays
        // intact for the failure text.
        std::array<double, 2> r = c.in;
        normaliseRange(r);
        EXPECT_EQ(r, c.out) << c.in[0] << " " << c.in[1];
    }
    // A NaN end stays NaN rather than being widened or sorted into a number. With NaN at the low
    // end nothing is asserted about the high one; with NaN at the high end the low one must keep
    // its 1.0.
    std::array<double, 2> withNaN { kNaN, 1.0 };
    normaliseRange(withNaN);
    EXPECT_TRUE(std::isnan(withNaN[0]));
    std::array<double, 2> highNaN { 1.0, kNaN };
    normaliseRange(highNaN);
    EXPECT_EQ(highNaN[0], 1.0);
    EXPECT_TRUE(std::isnan(highNaN[1]));
}

// The tracker keeps the largest number of decimals that any value fed so far needed: 1.5 needs
// one, 2.25 two and 3 none, which gives 2. A result of -1 means it has given up, and that state
// lasts, so 0.25 after 1e-9 does not bring it back.
TEST(ChannelLimits, DecimalPlaces)
{
    const struct
    {
        const char* name;
        std::vector<double> values;
        std::int32_t decimals;
    } cases[] = {
        { "quarters", { 1.5, 2.25, 3 }, 2 },
        { "tiny values give up", { 1e-9, 2e-9 }, -1 },
        { "after giving up, later values change nothing", { 1e-9, 1.5, 0.25 }, -1 },
        { "integers", { 1, 2, 30000 }, 0 },
        { "one place", { 0.1, -7.5 }, 1 },
        { "NaN ignored", { kNaN, 2.5 }, 1 },
        // from 1e-12 up a value counts by its first eight decimals
        { "1e-12 lies below the band that gives up", { 1e-12 }, 0 },
        { "and so does 5e-13", { 5e-13 }, 0 },
        { "large values keep their decimals", { 30.25 }, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // State builds up over the values fed, so each row starts with a fresh tracker; one shared
        // tracker would stay at -1 after the second row.
        DecimalTracker tracker;
        for (double v : c.values)
            tracker.feed(v);
        EXPECT_EQ(tracker.decimals(), c.decimals);
    }
}

// A size of 0 means too few samples for an envelope. In the other rows the size is the largest
// power of two that still leaves at least 1024 buckets: 100000 samples in buckets of 64 give 1563,
// while 128 would give 782. The count is the whole quotient plus one, even for an exact division:
// 8184 / 8 is 1023 and the count is 1024.
TEST(ChannelLimits, EnvelopeBucketsAndEntries)
{
    const struct
    {
        std::uint64_t samples;
        std::uint64_t size;
        std::uint64_t buckets;
    } cases[] = {
        { 8183, 0, 0 },
        { 8184, 8, 1024 },
        { 262143, 256, 1024 },
        { 300000, 256, 1172 },
        { 100000, 64, 1563 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples);
        EXPECT_EQ(envelopeBucketSize(c.samples), c.size);
        // Without an envelope there is no bucket size to divide by, so the count is asked for only
        // with a size above 0.
        if (c.size) {
            EXPECT_EQ(envelopeBucketCount(c.samples, c.size), c.buckets);
        }
    }

    // NaN and infinity are both left out. A bucket that saw no finite value reports a NaN centre,
    // which tells a gap from a stretch lying at zero.
    EnvelopeBucket nothing;
    nothing.feed(kNaN);
    nothing.feed(std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(nothing.entry().centre));
    EXPECT_EQ(nothing.entry().halfRange, 0.0f);
    // Half of 1e-300 is too small for a float and would round to 0, making the bucket look flat.
    // Since its two values differ, the half range is raised to 2^-23 instead; the centre may round
    // to 0.
    EnvelopeBucket tiny;
    tiny.feed(0.0);
    tiny.feed(1e-300);
    EXPECT_EQ(tiny.entry().centre, 0.0f);
    EXPECT_EQ(tiny.entry().halfRange, std::ldexp(1.0f, -23));
    // The entry comes from the smallest and largest value, whatever their order: 1 and 3 give the
    // centre (1 + 3) / 2 = 2 and the half range (3 - 1) / 2 = 1.
    EnvelopeBucket plain;
    for (double v : { 3.0, 1.0, 2.0 })
        plain.feed(v);
    EXPECT_EQ(plain.entry().centre, 2.0f);
    EXPECT_EQ(plain.entry().halfRange, 1.0f);
    // A flat stretch: its value with no range.
    EnvelopeBucket flat;
    for (double v : { 4.5, 4.5 })
        flat.feed(v);
    EXPECT_EQ(flat.entry().centre, 4.5f);
    EXPECT_EQ(flat.entry().halfRange, 0.0f);
}

// An opened in-memory source with one channel named "speed", closed again at the end of the scope.
// The cache tests need the log to exist on disk, because a cache file is tied to the log's write
// time; the samples themselves come from memory and not from that file.
struct Source
{
    Source(const std::vector<double>& values, std::int64_t period = 1000)
    {
        // A real file, so the source's log has a write time.
        logPath = qor::testing::scratchFolder() / "x.log";
        qor::testing::writeFile(logPath, "log");
        source->addDoubles("speed", period, values);
        EXPECT_TRUE(source->open(vork::fromNativePath(logPath), nullptr));
        channel = source->findChannel(vork::String("speed"));
    }
    ~Source() { source->close(); }

    std::filesystem::path logPath;
    vork::RCPtr<MemoryLogDataSource> source { new MemoryLogDataSource };
    // Belongs to the opening made in the constructor. After a close and a new open the source has
    // another channel object, so a test that reopens must look the channel up again.
    LogChannelPtr channel;
};

// The steps build on each other: each record is compared with what the step before left in the
// channel, so their order matters. setLimits returns whether it published, and the revision must
// move in just those cases. Two NaN means count as equal here, although NaN compares unequal to
// itself; otherwise a channel without a mean would publish on every call.
TEST(ChannelLimits, WhenLimitsArePublished)
{
    Source s({ 1, 2, 3 });
    LogChannel& c = *s.channel;
    const struct
    {
        const char* name;
        std::array<double, 2> range;
        double mean;
        double deviation;
        std::int32_t decimals;
        bool isFinal;
        bool published;
    } steps[] = {
        { "first record", { 1, 3 }, 2, 0.8, 0, false, true },
        { "identical record", { 1, 3 }, 2, 0.8, 0, false, false },
        { "only the mean differs", { 1, 3 }, 2.5, 0.8, 0, false, true },
        { "only the decimals differ", { 1, 3 }, 2.5, 0.8, 1, false, true },
        { "final with a new final range", { 1, 3 }, 2.5, 0.8, 1, true, true },
        { "the same final record", { 1, 3 }, 2.5, 0.8, 1, true, false },
        { "NaN mean twice", { 1, 3 }, kNaN, 0.8, 1, true, true },
        { "NaN mean again", { 1, 3 }, kNaN, 0.8, 1, true, false },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        {
            LogChannelLock guard(c);
            LogChannelInfoPtr copy = c.info()->cloneDeep();
            // A marker that publishing must replace with -1. It is put back before each step,
            // since an earlier published step has already cleared it.
            copy->displayWord.store(5);
            c.setInfo(copy);
        }
        // Read after setInfo, so that a change of revision below can come only from setLimits.
        const std::uint32_t revision = c.infoRevision();
        EXPECT_EQ(c.setLimits(step.range, step.mean, step.deviation, step.decimals, step.isFinal), step.published);
        EXPECT_EQ(c.infoRevision() != revision, step.published);
        const LogChannelInfoConstPtr info = c.info();
        EXPECT_EQ(info->currentRange, step.range);
        if (step.published) {
            // Limits that are not final leave the final range at 0, 0, the sign that the range has
            // not been settled. This is why the fifth step publishes although its numbers equal
            // those of the step before: the final range goes from 0, 0 to 1, 3.
            const std::array<double, 2> expectedFinal = step.isFinal ? step.range : std::array<double, 2> { 0, 0 };
            EXPECT_EQ(info->finalRange, expectedFinal);
            EXPECT_EQ(info->displayWord.load(), -1);
        }
    }
}

// NaN samples are skipped in every figure: 1.5, 2.25 and 3 give the mean 6.75 / 3 = 2.25. The
// deviation divides the squared differences by the number of values, 3, and not by one less. The
// scan stores its range as both the current and the final one.
TEST(ChannelLimits, ExactScan)
{
    Source s({ 1.5, kNaN, 2.25, 3 });
    s.channel->computeLimits();
    LogChannelInfoConstPtr info = s.channel->info();
    EXPECT_EQ(info->finalRange, (std::array<double, 2> { 1.5, 3 }));
    EXPECT_EQ(info->currentRange, info->finalRange);
    EXPECT_DOUBLE_EQ(info->mean, 2.25);
    EXPECT_NEAR(info->standardDeviation, std::sqrt((0.5625 + 0 + 0.5625) / 3), 1e-12);
    EXPECT_EQ(info->decimals, 2);

    // Limits that are not final (a current range and mean from elsewhere) are scanned.
    Source provisional({ 1.5, 2.5 });
    // The range and mean set here fit none of the samples, so finding 1.5, 2.5 and the mean 2.0
    // afterwards proves that the samples were read.
    ASSERT_TRUE(provisional.channel->setLimits({ 4, 9 }, 7, 1, 0, false));
    provisional.channel->computeLimits();
    EXPECT_EQ(provisional.channel->info()->finalRange, (std::array<double, 2> { 1.5, 2.5 }));
    EXPECT_EQ(provisional.channel->info()->mean, 2.0);

    // Final limits are not computed again.
    const std::uint32_t revision = s.channel->infoRevision();
    // A second scan would find the same numbers, so the unchanged revision is what shows that
    // nothing was published again.
    s.channel->computeLimits();
    EXPECT_EQ(s.channel->infoRevision(), revision);

    // With no usable sample the scan falls back to zeros rather than leaving NaN in the mean or
    // deviation. The final range 0, 0 is then the same as that of a channel not yet scanned.
    Source empty({ kNaN, kNaN });
    empty.channel->computeLimits();
    info = empty.channel->info();
    EXPECT_EQ(info->finalRange, (std::array<double, 2> { 0, 0 }));
    EXPECT_EQ(info->mean, 0.0);
    EXPECT_EQ(info->standardDeviation, 0.0);
    EXPECT_EQ(info->decimals, 0);

    // Without auto range the configured range stands: nothing is scanned.
    Source fixed({ 1, 2 });
    LogChannelInfoPtr copy = fixed.channel->info()->cloneDeep();
    // The flag is cleared in a clone, which then replaces the channel's info under the channel's
    // lock; the info already published is not edited.
    copy->setFlag(LogChannelInfo::FlagAutoRange, false);
    {
        LogChannelLock guard(*fixed.channel);
        fixed.channel->setInfo(copy);
    }
    // Taken after setInfo, so that installing the new info is not mistaken for a scan.
    const std::uint32_t before = fixed.channel->infoRevision();
    fixed.channel->computeLimits();
    EXPECT_EQ(fixed.channel->infoRevision(), before);
}

// The nine characters that have a meaning in paths or are refused by Windows become underscores
// one for one. A name made up of dots alone has its dots replaced too, because "." and ".." would
// name folders. Dots in other names stay: in "../up" replacing the slash is enough. An empty name
// becomes "_", so there is a file name in every case.
TEST(ChannelCachePaths, FileNamesStayInsideTheFolder)
{
    const struct
    {
        const char* name;
        const char* file;
    } cases[] = {
        { "a/b:c", "a_b_c" },
        { "\"*/:<>?\\|", "_________" },
        { "Speed", "Speed" },
        { ".", "_" },
        { "..", "__" },
        { "...", "___" },
        { "", "_" },
        { ".hidden", ".hidden" },
        { "../up", ".._up" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cacheFileName(vork::String(c.name)), vork::String(c.file));
    }

    // Long names are cut to 200 bytes (on a character boundary) and kept apart by a digest word.
    const vork::String longA(300, L'\u00e9');
    // The names differ only in their last character, far behind the cut: 300 two-byte characters
    // make 600 bytes, of which 200 are kept. Just the digest word after the '~' can tell them
    // apart.
    vork::String longB = longA;
    longB += L"x";
    const std::string a = vork::toUtf8(cacheFileName(longA));
    const std::string b = vork::toUtf8(cacheFileName(longB));
    // 255 bytes is the usual longest file name on common file systems, so the kept 200 bytes, the
    // '~' and the digest word must fit in it together.
    EXPECT_LE(a.size(), 255u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.substr(0, 200), vork::toUtf8(longA).substr(0, 200));
    EXPECT_EQ(a[200], '~');
    // 200 bytes are kept whole; one more and the name is cut.
    const vork::String exact(200, L'x');
    EXPECT_EQ(cacheFileName(exact), exact);
    const std::string over = vork::toUtf8(cacheFileName(vork::String(201, L'x')));
    EXPECT_EQ(over.substr(0, 201), std::string(200, 'x') + "~");
    // Something must follow the '~'. Without the digest word, names that share their first 200
    // bytes would share one cache file.
    EXPECT_GT(over.size(), 201u);
}

// A log's cache folder is named by a digest of its whole path, a hyphen and the log's file name.
// The digest keeps logs of the same name in different folders apart, and the file name keeps the
// folder recognisable. Asking for a path also makes the folder, as the directory checks show.
TEST(ChannelCachePaths, FoldersOfSourcesAndChannels)
{
    const vork::String folder = cacheFolder();
    EXPECT_EQ(folder, vork::joinPath(vork::getSpecialFolder(vork::FolderAppData, false), "cache"));
    EXPECT_TRUE(vork::isDirectory(folder));
    EXPECT_TRUE(sourceCachePath(vork::String()).empty());

    const vork::String source = sourceCachePath(vork::String("D:\\logs\\x.log"));
    EXPECT_EQ(vork::parentPathOf(source), folder);
    const std::string name = vork::toUtf8(vork::fileNameOf(source));
    // Guards the substr calls below: "-x.log" has six characters, and for a shorter name the
    // unsigned subtraction would wrap round.
    ASSERT_GT(name.size(), 6u);
    EXPECT_EQ(name.substr(name.size() - 6), "-x.log");
    // Eight blank-separated upper-case hexadecimal words of 1 to 8 digits.
    std::size_t words = 0;
    std::size_t at = 0;
    const std::string digest = name.substr(0, name.size() - 6);
    // Running up to and including the size lets a trailing blank show up as an empty word, which
    // then fails the length check. After the last word, at is one past the size and the loop ends.
    while (at <= digest.size()) {
        // find gives npos for the last word; the minimum turns that into the end of the digest.
        const std::size_t blank = std::min(digest.find(' ', at), digest.size());
        const std::string word = digest.substr(at, blank - at);
        EXPECT_GE(word.size(), 1u);
        EXPECT_LE(word.size(), 8u);
        EXPECT_EQ(word.find_first_not_of("0123456789ABCDEF"), std::string::npos) << word;
        ++words;
        at = blank + 1;
    }
    EXPECT_EQ(words, 8u);
    EXPECT_TRUE(vork::isDirectory(source));
    EXPECT_EQ(sourceCachePath(vork::String("D:\\logs\\x.log")), source) << "the same log, the same folder";
    EXPECT_NE(sourceCachePath(vork::String("D:\\logs2\\x.log")), source);
    // Folders whose names differ only above the low byte of a character keep their own caches.
    EXPECT_NE(sourceCachePath(vork::String(L"D:\\l\u0141gs\\x.log")), sourceCachePath(vork::String(L"D:\\lAgs\\x.log")));
    // The digest is taken over the path's UTF-16 code units, low byte first: a character beyond
    // U+FFFF counts as its two surrogates.
    const struct
    {
        const wchar_t* path;
        // The expected bytes, written out by hand. U+1F600 is the pair D83D DE00, so 3D D8 00 DE
        // with the low byte first. They hold whether wchar_t has 16 or 32 bits, so a log finds the
        // same cache folder on either kind of platform.
        std::vector<unsigned char> units;
    } wideCases[] = {
        { L"D:\\\U0001F600.l", { 'D', 0, ':', 0, '\\', 0, 0x3D, 0xD8, 0x00, 0xDE, '.', 0, 'l', 0 } },
        // the last character of one unit and the first of two
        { L"D:\\\uFFFF.l", { 'D', 0, ':', 0, '\\', 0, 0xFF, 0xFF, '.', 0, 'l', 0 } },
        { L"D:\\\U00010000.l", { 'D', 0, ':', 0, '\\', 0, 0x00, 0xD8, 0x00, 0xDC, '.', 0, 'l', 0 } },
    };
    for (const auto& c : wideCases) {
        const std::string digest = vork::gostDigestText(vork::gostDigest(c.units.data(), c.units.size()));
        const vork::String wide = sourceCachePath(vork::String(c.path));
        SCOPED_TRACE(vork::toUtf8(wide));
        EXPECT_EQ(
            vork::toUtf8(vork::fileNameOf(wide)), digest + "-" + vork::toUtf8(vork::fileNameOf(c.path)));
    }

    // A long log name leaves a folder name of 250 bytes, cut on a character boundary.
    const std::string ascii
        = vork::toUtf8(vork::fileNameOf(sourceCachePath("D:\\logs\\" + vork::String(300, L'x'))));
    EXPECT_EQ(ascii.size(), 250u);
    // The digest varies in length because its words do, so the hyphen is searched for; hexadecimal
    // words and blanks cannot contain one. What is left of the 250 bytes after digest and hyphen
    // is filled with the name.
    EXPECT_EQ(ascii.substr(ascii.find('-')), "-" + std::string(249 - ascii.find('-'), 'x'));
    const std::string twoByte
        = vork::toUtf8(vork::fileNameOf(sourceCachePath("D:\\logs\\" + vork::String(300, L'\u00e9'))));
    const std::string cut = twoByte.substr(twoByte.find('-') + 1);
    // Two-byte characters may not fill the space exactly. If one byte would be left over, the half
    // character is dropped and the name ends at 249.
    EXPECT_GE(twoByte.size(), 249u);
    EXPECT_LE(twoByte.size(), 250u);
    EXPECT_EQ(cut, vork::toUtf8(vork::String(cut.size() / 2, L'\u00e9')));

    // A channel named ".." of a log lands inside that log's folder.
    Source s({ 1, 2 });
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = "..";
    info->ownTimeBase = { 1000, -2 };
    info->sampleCount = 2;
    NullChannel bare(info);
    EXPECT_TRUE(channelCachePath(bare).empty()) << "no source";
    // Built directly on the open source under a name that "speed" does not use; the channel need
    // not be listed in the source to get a cache path.
    LogDataChannel dots(s.source.get(), info, 0);
    const vork::String path = channelCachePath(dots);
    EXPECT_EQ(vork::parentPathOf(path), sourceCachePath(s.source->path()));
    EXPECT_EQ(vork::fileNameOf(path), vork::String("__"));
    // Resolves any ".." as the file system would and, unlike canonical, accepts a file that does
    // not exist yet. The text comparison above could miss a path that leads out of the folder.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(vork::nativePath(path));
    EXPECT_EQ(canonical.parent_path(), std::filesystem::weakly_canonical(vork::nativePath(sourceCachePath(s.source->path()))));
}

/// A channel's limits and envelope set as a calculation would leave them.
void fillLimits(LogChannel& channel, std::uint64_t entries)
{
    ChannelEnvelope envelope;
    envelope.bucketSize = 8;
    envelope.store.allocate(entries);
    // Entry i has i as its centre, so a reader can tell from one entry whether it sits at the
    // right place.
    for (std::uint64_t i = 0; i < entries; ++i)
        envelope.store.write(i, EnvelopeEntry { float(i), 0.5f });
    // These figures do not fit the samples of the tests that use them. Where they turn up later
    // they came from the cache file and not from a scan.
    channel.setLimits({ -2, 9 }, 3.5, 1.25, 2, true);
    channel.swapEnvelope(envelope);
}

TEST(LimitsCache, SavedAndLoadedAgain)
{
    Source s({ 1, 2, 3 });
    fillLimits(*s.channel, 3000);
    s.channel->saveLimitsCache();
    const vork::String path = channelCachePath(*s.channel);
    ASSERT_TRUE(vork::isRegularFile(path));
    const std::size_t digest = vork::toNarrow(s.channel->info()->definitionDigest()).size();
    // In order: 8 bytes of log time, 4 of version, 4 of digest length, the digest at one byte a
    // character, four 8-byte values, three 4-byte numbers and then the entries, two floats each.
    // That is 60 bytes besides the digest and 24000 for the entries.
    EXPECT_EQ(std::filesystem::file_size(vork::nativePath(path)), 8 + 4 + 4 + digest + 4 * 8 + 4 + 4 + 4 + 3000 * 8);

    // The log opened again: limits (not final) and the envelope come from the file.
    s.source->close();
    ASSERT_TRUE(s.source->open(vork::fromNativePath(s.logPath), nullptr));
    const LogChannelPtr again = s.source->findChannel(vork::String("speed"));
    // Makes sure the limits below were not simply left over in the old channel object.
    ASSERT_NE(again, s.channel);
    EXPECT_TRUE(again->loadLimitsCache());
    const LogChannelInfoConstPtr info = again->info();
    EXPECT_EQ(info->currentRange, (std::array<double, 2> { -2, 9 }));
    // Loaded limits can be shown at once but count as provisional, so a later computeLimits still
    // scans the samples.
    EXPECT_EQ(info->finalRange, (std::array<double, 2> { 0, 0 }));
    EXPECT_EQ(info->mean, 3.5);
    EXPECT_EQ(info->standardDeviation, 1.25);
    EXPECT_EQ(info->decimals, 2);
    EXPECT_EQ(again->envelopeBucketSize(), 8u);
    EnvelopeEntry entries[3000];
    ASSERT_EQ(again->readEnvelope(0, entries, 3000), 3000u);
    EXPECT_EQ(entries[2999].centre, 2999.0f);
    EXPECT_EQ(entries[2999].halfRange, 0.5f);
}

// A channel with the math flag neither reads nor writes a cache file. The flag is set only after a
// normal save, so that a valid file is there to be refused.
TEST(LimitsCache, AComputedChannelKeepsNone)
{
    Source s({ 1, 2, 3 });
    fillLimits(*s.channel, 10);
    const vork::String path = channelCachePath(*s.channel);
    ASSERT_FALSE(path.empty());
    s.channel->saveLimitsCache();
    ASSERT_TRUE(vork::isRegularFile(path));
    {
        LogChannelLock guard(*s.channel);
        LogChannelInfoPtr copy = s.channel->info()->cloneDeep();
        copy->setFlag(LogChannelInfo::FlagMath, true);
        s.channel->setInfo(copy);
    }
    // a cache file there is not read, and none is written
    EXPECT_FALSE(s.channel->loadLimitsCache());
    // Removed first, so that a file found afterwards could only have been written by the save that
    // follows.
    std::filesystem::remove(vork::nativePath(path));
    s.channel->saveLimitsCache();
    EXPECT_FALSE(vork::pathExists(path));
}

// A file of another version or log time is out of date for good and is deleted by the load. One
// that is damaged or describes another definition is refused but left in place. Either way the
// load returns false and the channel keeps its limits.
TEST(LimitsCache, StaleFilesAreDeletedOthersIgnored)
{
    Source s({ 1, 2, 3 });
    fillLimits(*s.channel, 10);
    s.channel->saveLimitsCache();
    const vork::String path = channelCachePath(*s.channel);
    const std::string good = qor::testing::readFile(vork::nativePath(path));

    struct Case
    {
        const char* name;
        std::string bytes;
        bool kept;
    };
    std::string version7 = good;
    // The bytes are changed by position: the log time starts at 0, the version at 8, the digest
    // length at 12 and the digest at 16.
    version7[8] = 7;
    std::string otherTime = good;
    otherTime[0] ^= 1;
    std::string otherDigest = good;
    otherDigest[16] ^= 1;
    std::string cut = good.substr(0, good.size() - 5);
    std::string hugeCount = good;
    // The entry count lies 36 bytes behind the digest: four 8-byte values and one 4-byte number.
    // All bits set claim over four thousand million entries, far more than the file holds. Reading
    // the digest length from one char relies on it staying below 128.
    std::memset(hugeCount.data() + 16 + good[12] + 36, 0xFF, 4);
    const Case cases[] = {
        { "version 7", version7, false },
        { "another log time", otherTime, false },
        { "another definition", otherDigest, true },
        { "too many entries", hugeCount, true },
        { "cut short", cut, true },
        { "too short for its version", good.substr(0, 6), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since the load before may have deleted the file.
        qor::testing::writeFile(vork::nativePath(path), c.bytes);
        const std::uint32_t revision = s.channel->infoRevision();
        EXPECT_FALSE(s.channel->loadLimitsCache());
        EXPECT_EQ(s.channel->infoRevision(), revision) << "nothing published";
        EXPECT_EQ(vork::isRegularFile(path), c.kept);
    }

    // No cache without a log file on disk.
    std::filesystem::remove(vork::nativePath(path));
    std::filesystem::remove(s.logPath);
    // The last case left its file behind, so it was removed along with the log; a file found now
    // would come from this save.
    s.channel->saveLimitsCache();
    EXPECT_FALSE(vork::isRegularFile(path));
}

// Limits are saved and loaded by the target, and the proxy must then show them in its own info.
// The source is closed and reopened in between, so the second proxy and target start without
// limits.
TEST(LimitsCache, AProxyTakesTheLimitsItsTargetLoads)
{
    const std::filesystem::path logPath = qor::testing::scratchFolder() / "proxied.log";
    qor::testing::writeFile(logPath, "log");
    vork::RCPtr<MemoryLogDataSource> source(new MemoryLogDataSource);
    LogChannelInfoPtr info = LogChannelInfo::create();
    info->name = "Pressure";
    info->format.typeCode = 72;
    info->format.size = 8;
    info->ownTimeBase = { 1000, -2 };
    info->zeroTriggerIndex = 0; // such a channel is shown through a proxy
    std::vector<std::uint8_t> raw(3 * 8);
    const double values[] = { 1.5, 2.5, 3.5 };
    std::memcpy(raw.data(), values, raw.size());
    source->addData(info, raw);
    // The cast gives null when the channel is missing or is not a proxy. The returned pointer owns
    // nothing: it stays good while the source holds the channel, so it is fetched again after the
    // reopening.
    const auto proxyOf = [&source]() {
        return dynamic_cast<LogChannelProxy*>(source->findChannel(vork::String("Pressure")).get());
    };
    ASSERT_TRUE(source->open(vork::fromNativePath(logPath), nullptr));
    ASSERT_NE(proxyOf(), nullptr);
    fillLimits(*proxyOf()->target(), 10);
    proxyOf()->target()->saveLimitsCache();
    source->close();

    ASSERT_TRUE(source->open(vork::fromNativePath(logPath), nullptr));
    LogChannelProxy* proxy = proxyOf();
    ASSERT_NE(proxy, nullptr);
    EXPECT_TRUE(proxy->loadLimitsCache());
    EXPECT_EQ(proxy->info()->currentRange, (std::array<double, 2> { -2, 9 }));
    EXPECT_EQ(proxy->info()->mean, 3.5);
    EXPECT_EQ(proxy->info()->standardDeviation, 1.25);
    EXPECT_EQ(proxy->info()->decimals, 2);
    source->close();
}

} // namespace
