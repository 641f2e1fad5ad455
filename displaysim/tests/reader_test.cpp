// The setup image reader: the copy from flash, the header, the finders, the value walk and the sizes
// of values, against images written by the tests' own writer.
#include "firmware_fixture.h"
#include "image_writer.h"

#include "displaysim/setup_reader.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace displaysim;
using dstest::FirmwareTest;
using dstest::record;
using dstest::setupImage;
using dstest::TagList;

// Turns a flash block number into a byte offset: block 11 starts at 11 * 131072.
constexpr std::uint32_t kBlockBytes = 131072;

// Three long texts, about 180 KiB: more than one block; the image's own length written at byte 10.
std::string largeImage()
{
    // The texts total 180000 bytes, more than one block of 131072 and less than two, so the tests
    // can split the image into one full block and a rest. Each text stays below 65536 bytes
    // because its length prefix has 16 bits.
    TagList top;
    top.longText(4002, std::string(60000, 'a')).longText(4003, std::string(60000, 'b'))
        .longText(4004, std::string(60000, 'c')).count(105, 0);
    std::string image = setupImage(top, {});
    // The length is patched in after the image is built, overwriting four bytes in place so the
    // size stays the same. The lowest byte goes first: a length of 0x0002BF40 is stored as 40 BF
    // 02 00.
    const auto length = static_cast<std::uint32_t>(image.size());
    for (int i = 0; i < 4; ++i)
        image[10 + i] = static_cast<char>(length >> (8 * i));
    return image;
}

// Two screens (1 and 253), three outputs, one CAN port; the counts in the order 143, 105, 107.
std::string sampleImage()
{
    // The record groups handed to setupImage below follow the order of these counts: ports for
    // 143, screens for 105, outputs for 107. Tag 163 has count 0 and so no group. A change to a
    // count needs the same change in its group.
    TagList top;
    top.bytes(1003, "12345").count(143, 1).count(105, 2).count(107, 3).count(163, 0);
    const std::string ports = record(TagList().u8(1091, 1).u8(6054, 1).u16(1067, 5));
    std::string screens = dstest::screenRecord(1, 0x001F, {}) + dstest::screenRecord(253, 0xF800, {});
    std::string outputs;
    // Output i carries 100 + i under tag 1040, so a test can tell which record it landed on:
    // output 2 reads 102.
    for (std::uint16_t i = 0; i < 3; ++i)
        outputs += record(TagList().u16(1040, static_cast<std::uint16_t>(100 + i)).f64(1005, i * 1.5));
    return setupImage(top, { ports, screens, outputs });
}

// The tests put an image into memory 1, the flash, and boot; the firmware's copy is then read back
// from the start of memory 0 through regionBytes.
class ReaderTest : public FirmwareTest
{
protected:
    std::string regionBytes(std::uint32_t length)
    {
        const auto bytes = host.read(0, 0, length);
        return { bytes.begin(), bytes.end() };
    }
};

TEST_F(ReaderTest, TheHeaderComparesTheFirstTenBytesOnly)
{
    // The tail covers bytes 10 to 15, and its first four lie where largeImage stores the length.
    // The header must pass with that field all ones, zero or text. The explicit length 6 on the
    // zero string is needed, since a plain literal would end at its first zero byte.
    for (const std::string& tail : { std::string("\xFF\xFF\xFF\xFF\xFF\xFF", 6), std::string(6, '\0'), std::string("abcdef") }) {
        SCOPED_TRACE(tail);
        std::string image = "Vx99 v3.00" + tail + std::string(64, '\0');
        host.memoryAllocate(1, 0x10000000);
        host.write(1, dstest::kSetupOffset, std::vector<std::uint8_t>(image.begin(), image.end()));
        boot();
        SetupReader reader;
        EXPECT_TRUE(reader.checkHeader());
        EXPECT_EQ(reader.position(), 20u);
        // Each pass needs a fresh host and boot, so the fixture is restarted by hand. The last
        // SetUp leaves a live fixture for the TearDown that GoogleTest runs itself.
        TearDown();
        SetUp();
    }
}

TEST_F(ReaderTest, AnotherMagicFails)
{
    std::string image = sampleImage();
    // Index 9 is the last of the ten compared bytes, so a comparison that stopped one byte short
    // would let this image through.
    image[9] = '1';
    boot(image);
    SetupReader reader;
    EXPECT_FALSE(reader.checkHeader());
    EXPECT_FALSE(reader.headerChecked());
    // The sample image does hold a screen 1; it is not found because the header check failed.
    EXPECT_FALSE(reader.findScreen(1));
}

TEST_F(ReaderTest, NoImageInFlash)
{
    boot();
    SetupReader reader;
    EXPECT_FALSE(reader.checkHeader());
    EXPECT_EQ(setupImageLength(), 0u);
}

TEST_F(ReaderTest, TheCopyStartsAtTheNextGoodBlockAndSkipsBadBlocksInside)
{
    // An image of 200 KiB: the first 128 KiB in block 11, the rest in block 13.
    const std::string image = largeImage();
    const auto length = static_cast<std::uint32_t>(image.size());
    ASSERT_GT(length, kBlockBytes);
    // The image would start in block 10. With 10 bad the copy has to begin at 11, and with 12 bad
    // it has to go on at 13, so both kinds of skip are met in one image.
    host.markBadBlocks({ 10, 12 });
    host.memoryAllocate(1, 0x10000000);
    host.write(1, 11 * kBlockBytes, std::vector<std::uint8_t>(image.begin(), image.begin() + kBlockBytes));
    host.write(1, 13 * kBlockBytes, std::vector<std::uint8_t>(image.begin() + kBlockBytes, image.end()));
    boot();
    SetupReader reader;
    EXPECT_TRUE(reader.checkHeader());
    EXPECT_EQ(setupImageLength(), length);
    // Comparing the whole region shows that the second part follows the first directly, with no
    // gap left for the skipped block.
    EXPECT_EQ(regionBytes(length), image);
}

// The setup region ends with block 222: past it nothing is read, even with every block before bad.
TEST_F(ReaderTest, TheCopyEndsWithBlock222)
{
    const std::string image = largeImage();
    const auto length = static_cast<std::uint32_t>(image.size());
    ASSERT_GT(length, kBlockBytes);
    // Block 223 first: the host's copy of the image stays from one boot to the next.
    for (const int restAt : { 223, 222 }) {
        SCOPED_TRACE(testing::Message() << "the rest in block " << restAt);
        // Every block between the first part and the rest is bad: 11 to 222 when the rest is in
        // 223, 11 to 221 when it is in 222. The copy can thus reach the rest only by stepping over
        // all of them.
        std::vector<int> bad;
        for (int b = 11; b < restAt; ++b)
            bad.push_back(b);
        host.markBadBlocks(bad);
        host.memoryAllocate(1, 0x10000000);
        host.write(1, 10 * kBlockBytes, std::vector<std::uint8_t>(image.begin(), image.begin() + kBlockBytes));
        host.write(1, std::uint32_t(restAt) * kBlockBytes,
            std::vector<std::uint8_t>(image.begin() + kBlockBytes, image.end()));
        boot();
        // The first block arrives in both passes, so the difference checked next lies in the rest
        // alone.
        EXPECT_EQ(regionBytes(kBlockBytes), image.substr(0, kBlockBytes));
        EXPECT_EQ(regionBytes(length) == image, restAt == 222);
        TearDown();
        SetUp();
    }
}

TEST_F(ReaderTest, AnOversizedLengthStopsTheCopyAfterTheFirstPage)
{
    std::string image = sampleImage();
    // The padding makes sure the flash holds image data at byte 2048, the start of the second
    // page; otherwise the check for 0xFF below would prove nothing.
    image += std::string(5000, 'z');
    host.placeSetupImage(image);
    // Overwrites the length after the image is placed. Lowest byte first, the four bytes read
    // 0x01000001, one more than 16 MiB.
    host.write(1, dstest::kSetupOffset + 10, { 0x01, 0x00, 0x00, 0x01 });
    boot();
    EXPECT_EQ(setupImageLength(), 0u);
    EXPECT_EQ(host.read(0, 2048, 1)[0], 0xFF) << "the second page was not copied";
}

TEST_F(ReaderTest, FindScreenByNumber)
{
    boot(sampleImage());
    SetupReader reader;
    ASSERT_TRUE(reader.checkHeader());
    // The argument is the screen's number, not its index: 253 is the second of two records, so the
    // first has to be stepped over.
    ASSERT_TRUE(reader.findScreen(253));
    EXPECT_EQ(reader.state(), SetupReader::StateScreen);
    TagValue value;
    // A successful find leaves the position at the record's first value, so the screen's number
    // itself is read again here.
    ASSERT_TRUE(reader.next(value));
    EXPECT_EQ(value.tag, 1029);
    EXPECT_EQ(value.u16(), 253);
    ASSERT_TRUE(reader.next(value));
    EXPECT_EQ(value.tag, 1060);
    EXPECT_EQ(value.u16(), 0xF800);
}

// A screen's number need not come first in its record: counts and other values before it are
// stepped over.
TEST_F(ReaderTest, AScreenNumberAfterCountsAndValuesIsFound)
{
    TagList top;
    top.count(143, 0).count(105, 2);
    std::string screens;
    // Tag 1060 holds sixteen times the number, so screen 5 is recognised by 80 and screen 4 would
    // give 64.
    for (std::uint16_t number : { 4, 5 })
        screens += record(TagList().count(109, 0).count(152, 0).u16(1060, static_cast<std::uint16_t>(number * 16)).u16(1029, number));
    boot(setupImage(top, { "", screens }));
    SetupReader reader;
    ASSERT_TRUE(reader.checkHeader());
    ASSERT_TRUE(reader.findScreen(5));
    TagValue value;
    // Although the search had to read as far as tag 1029, the walk begins at the record's first
    // value; the two counts before it are not returned.
    ASSERT_TRUE(reader.next(value));
    EXPECT_EQ(value.tag, 1060);
    EXPECT_EQ(value.u16(), 80);
    EXPECT_FALSE(reader.findScreen(6));
}

TEST_F(ReaderTest, AMissingScreenLeavesTheStateAsItWas)
{
    boot(sampleImage());
    SetupReader reader;
    ASSERT_TRUE(reader.checkHeader());
    // Puts the reader into a state and position that a failed search could visibly disturb; a
    // fresh reader would show less.
    ASSERT_TRUE(reader.findOutput(1));
    const std::uint32_t position = reader.position();
    EXPECT_FALSE(reader.findScreen(4));
    EXPECT_EQ(reader.state(), SetupReader::StateOutput);
    EXPECT_EQ(reader.position(), position);
}

// A screen is looked for among the screen records only, not in the list that follows them.
TEST_F(ReaderTest, AScreenNumberInTheNextListIsNoScreen)
{
    TagList top;
    top.count(143, 0).count(105, 2).count(107, 1);
    const std::string screens = dstest::screenRecord(1, 0x001F, {}) + dstest::screenRecord(253, 0xF800, {});
    // The output record carries tag 1029 with 4, the tag of a screen's number. A search that ran
    // past the two records counted by tag 105 would take it for screen 4.
    const std::string outputs = record(TagList().u16(1029, 4).u16(1040, 100));
    boot(setupImage(top, { "", screens, outputs }));
    SetupReader reader;
    ASSERT_TRUE(reader.checkHeader());
    EXPECT_TRUE(reader.findScreen(253));
    EXPECT_FALSE(reader.findScreen(4));
}

TEST_F(ReaderTest, FindOutputAndItsCache)
{
    boot(sampleImage());
    SetupReader reader;
    ASSERT_TRUE(reader.checkHeader());
    // The order jumps forward, back to the start, one step on, and ends on an index found before,
    // so a remembered position must serve every direction. The read after each find also moves the
    // position away from the record's start.
    for (int index : { 2, 0, 1, 2 }) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(reader.findOutput(index));
        EXPECT_EQ(reader.state(), SetupReader::StateOutput);
        TagValue value;
        ASSERT_TRUE(reader.next(value));
        EXPECT_EQ(value.tag, 1040);
        EXPECT_EQ(value.u16(), 100 + index);
    }
    EXPECT_FALSE(reader.findOutput(3)) << "an index equal to the output count";
    EXPECT_FALSE(reader.findOutput(-1));
}

TEST_F(ReaderTest, FindCanPort)
{
    boot(sampleImage());
    SetupReader reader;
    ASSERT_TRUE(reader.checkHeader());
    // Ports are found by index from 0. The sample image has one, so index 1 further down equals
    // the count and must fail.
    ASSERT_TRUE(reader.findCanPort(0));
    EXPECT_EQ(reader.state(), SetupReader::StateCanPort);
    TagValue value;
    ASSERT_TRUE(reader.next(value));
    EXPECT_EQ(value.tag, 1091);
    EXPECT_FALSE(reader.findCanPort(1));
}

TEST_F(ReaderTest, ValueSizes)
{
    // Several rows sit on either side of a change in width: 1164 takes one byte and 1165 two,
    // 13998 takes eight and 13999 two. A shifted range limit in valueSizeOf shows up there.
    const struct {
        std::uint16_t tag;
        ValueSizeKind kind;
        std::uint32_t size;
    } rows[] = {
        { 1000, ValueSizeKind::Fixed, 0 },
        { 1003, ValueSizeKind::Fixed, 5 },
        { 1028, ValueSizeKind::Fixed, 3 },
        { 1005, ValueSizeKind::Fixed, 8 },
        { 1014, ValueSizeKind::Fixed, 1 },
        { 1061, ValueSizeKind::Fixed, 2 },
        { 1062, ValueSizeKind::Fixed, 1 },
        { 1029, ValueSizeKind::Fixed, 2 },
        { 1040, ValueSizeKind::Fixed, 2 },
        { 1075, ValueSizeKind::Fixed, 4 },
        { 1164, ValueSizeKind::Fixed, 1 },
        { 1165, ValueSizeKind::Fixed, 2 },
        { 1499, ValueSizeKind::Fixed, 2 },
        { 1500, ValueSizeKind::Fixed, 2 },
        { 4000, ValueSizeKind::Fixed, 4 },
        { 6013, ValueSizeKind::Fixed, 1 },
        { 8000, ValueSizeKind::Fixed, 2 },
        { 10045, ValueSizeKind::Fixed, 4 },
        { 12000, ValueSizeKind::Fixed, 8 },
        { 13998, ValueSizeKind::Fixed, 8 },
        { 13999, ValueSizeKind::Fixed, 2 },
        { 1007, ValueSizeKind::Prefix8, 0 },
        { 1039, ValueSizeKind::Prefix8, 0 },
        { 2001, ValueSizeKind::Prefix8, 0 },
        { 1135, ValueSizeKind::Prefix16, 0 },
        { 4002, ValueSizeKind::Prefix16, 0 },
        { 1066, ValueSizeKind::RawLength, 4 },
        { 1063, ValueSizeKind::RawBlock, 0 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tag);
        const ValueSize size = valueSizeOf(row.tag);
        EXPECT_EQ(size.kind, row.kind);
        // For the other kinds the table does not fix the length in bytes, so the size column is
        // not compared.
        if (row.kind == ValueSizeKind::Fixed) {
            EXPECT_EQ(size.size, row.size);
        }
    }
}

// Every value tag of 1000-1164 in one record, each with a value of its width: the walk meets them
// all in turn with their sizes, so no width is off (a wrong one would lose the tags after it).
TEST_F(ReaderTest, TheWalkStepsOverEveryValueTagByItsWidth)
{
    // Lists the exceptions only: a tag that is in none of these rows, nor a text or raw block tag,
    // is expected to be two bytes wide.
    const struct
    {
        std::uint32_t width;
        std::vector<std::uint16_t> tags;
    } widths[] = {
        { 0, { 1000, 1001 } },
        { 1, { 1008, 1009, 1010, 1014, 1017, 1050, 1057, 1058, 1062, 1068, 1069, 1070, 1071, 1072, 1074, 1082,
                 1083, 1085, 1086, 1090, 1091, 1092, 1095, 1096, 1097, 1104, 1105, 1106, 1107, 1117, 1125, 1136,
                 1138, 1139, 1141, 1142, 1164 } },
        { 3, { 1028 } },
        { 4, { 1018, 1065, 1075, 1143, 1144, 1145, 1147 } },
        { 5, { 1003 } },
        { 8, { 1005, 1006, 1011, 1012, 1026, 1031, 1035, 1045, 1046, 1047, 1056, 1078, 1079, 1080, 1081, 1087,
                 1088, 1100, 1101, 1102, 1103, 1140, 1146, 1148, 1149, 1150, 1158, 1159, 1160, 1161 } },
    };
    const std::set<std::uint16_t> texts { 1002, 1004, 1007, 1016, 1027, 1037, 1039, 1064, 1135 };
    // These two belong together, one giving the length of the other's bytes, so they cannot be
    // written as single values here; TheValueWalk covers them.
    const std::set<std::uint16_t> rawBlock { 1063, 1066 };
    std::map<std::uint16_t, std::uint32_t> widthOf;
    for (const auto& w : widths)
        for (std::uint16_t tag : w.tags)
            widthOf[tag] = w.width;
    TagList values;
    std::vector<std::pair<std::uint16_t, std::uint32_t>> expected;
    for (std::uint16_t tag = 1000; tag <= 1164; ++tag) {
        if (rawBlock.count(tag))
            continue;
        if (texts.count(tag)) {
            // Tag 1135 has a 16-bit length prefix and the other texts an 8-bit one. Either way the
            // reported size is that of the text, 2 for "ab", without the prefix.
            if (tag == 1135)
                values.longText(tag, "ab");
            else
                values.text(tag, "ab");
            expected.emplace_back(tag, 2);
            continue;
        }
        const auto found = widthOf.find(tag);
        const std::uint32_t width = found == widthOf.end() ? 2 : found->second;
        // The filler makes a wrong width visible: two bytes left over from a value would read as
        // tag 0x1111, or 4369, which is not in the expected list.
        values.bytes(tag, std::string(width, static_cast<char>(0x11)));
        expected.emplace_back(tag, width);
    }
    boot(setupImage(TagList().count(107, 1), { record(values) }));
    SetupReader reader;
    ASSERT_TRUE(reader.checkHeader());
    ASSERT_TRUE(reader.findOutput(0));
    std::vector<std::pair<std::uint16_t, std::uint32_t>> walked;
    TagValue value;
    // One value more than expected may be collected, so a walk that runs past the terminator fails
    // the comparison, yet the loop stays bounded.
    while (walked.size() < expected.size() + 1 && reader.next(value))
        walked.emplace_back(value.tag, value.size);
    EXPECT_EQ(walked, expected);
}

TEST_F(ReaderTest, TheValueWalk)
{
    TagList values;
    // The single block call yields two values in the walk: tag 1066 with the length 5, then tag
    // 1063 with the five raw bytes. The text, the f64 and the last value come after it, so they
    // are read correctly only if the raw bytes were stepped over exactly.
    values.u16(1040, 9).count(500, 77).u32(10045, 0xABCDEF01).text(1007, "text").block("BLOCK").f64(1005, 2.5)
        .bytes(1003, "12345");
    boot(setupImage(TagList().count(107, 1), { record(values) }));
    SetupReader reader;
    ASSERT_TRUE(reader.checkHeader());
    ASSERT_TRUE(reader.findOutput(0));
    TagValue value;
    std::vector<std::uint16_t> tags;
    ASSERT_TRUE(reader.next(value));
    EXPECT_EQ(value.u16(), 9);
    ASSERT_TRUE(reader.next(value)) << "the count tag 500 is stepped over";
    EXPECT_EQ(value.tag, 10045);
    EXPECT_EQ(value.u32(), 0xABCDEF01u);
    ASSERT_TRUE(reader.next(value));
    EXPECT_STREQ(value.text(), "text");
    ASSERT_TRUE(reader.next(value));
    EXPECT_EQ(value.tag, 1066);
    EXPECT_EQ(value.u32(), 5u);
    ASSERT_TRUE(reader.next(value));
    EXPECT_EQ(value.tag, 1063);
    EXPECT_EQ(std::string(value.block.begin(), value.block.end()), "BLOCK");
    ASSERT_TRUE(reader.next(value));
    EXPECT_EQ(value.f64(), 2.5);
    ASSERT_TRUE(reader.next(value));
    EXPECT_EQ(value.size, 5u);
    EXPECT_FALSE(reader.next(value)) << "the terminator ends the list";
    // Rewinding works after the end of the list has been reached, and returns to the record found
    // by findOutput.
    EXPECT_TRUE(reader.rewind());
    ASSERT_TRUE(reader.next(value));
    EXPECT_EQ(value.tag, 1040);
}

TEST_F(ReaderTest, AValueThatDoesNotFitItsDestinationIsRefused)
{
    TagList values;
    // The long text sits between two short values: the first shows that the walk works up to it,
    // the last that it goes on once the text has been read.
    values.u16(1040, 9).longText(4002, std::string(300, 'x')).u32(10045, 7);
    boot(setupImage(TagList().count(107, 1), { record(values) }));
    SetupReader reader;
    ASSERT_TRUE(reader.checkHeader());
    ASSERT_TRUE(reader.findOutput(0));
    TagValue value;
    ASSERT_TRUE(reader.next(value));
    const std::uint32_t before = reader.position();
    EXPECT_FALSE(reader.next(value)) << "300 bytes and a terminator do not fit 256";
    // A refused value is not consumed, which is what lets the same text be read next into a larger
    // buffer.
    EXPECT_EQ(reader.position(), before);

    std::array<std::uint8_t, 512> large {};
    std::uint16_t tag = 0;
    std::vector<std::uint8_t> block;
    ASSERT_TRUE(reader.readTagValue(tag, large, &block));
    EXPECT_EQ(tag, 4002);
    EXPECT_EQ(large[299], 'x');
    EXPECT_EQ(large[300], 0);
    // The same rule at the smallest margin: tag 10045 takes four bytes, so two are refused without
    // moving on, and a buffer of exactly four is then accepted.
    std::array<std::uint8_t, 2> small {};
    EXPECT_FALSE(reader.readTagValue(tag, small, &block)) << "a u32 does not fit two bytes";
    std::array<std::uint8_t, 4> exact {};
    EXPECT_TRUE(reader.readTagValue(tag, exact, &block));
}

TEST_F(ReaderTest, ReadsStopAtTheEndOfTheImage)
{
    std::string image = setupImage(TagList().count(107, 1), { record(TagList().u16(1040, 1).text(1007, "abc")) });
    // Cut the image inside its last text and give it that length.
    image.resize(image.size() - 4);
    boot(image);
    SetupReader reader;
    ASSERT_TRUE(reader.checkHeader());
    // The find itself fails, although the record's first value, tag 1040, is still whole: a record
    // is checked against the image's end before any of it is handed out.
    EXPECT_FALSE(reader.findOutput(0)) << "the record's length reaches past the image";
}

TEST_F(ReaderTest, ACanPortRecordCutByTheEndOfTheImageIsNotFound)
{
    std::string image = setupImage(TagList().count(143, 1), { record(TagList().u8(1091, 1).u16(1067, 5)) });
    boot(image);
    // The uncut image is read first to show that the port can be found, so the failure below comes
    // from the one missing byte.
    SetupReader whole;
    ASSERT_TRUE(whole.checkHeader());
    ASSERT_TRUE(whole.findCanPort(0));
    TearDown();
    SetUp();
    // Cut inside the record's last value.
    image.resize(image.size() - 1);
    boot(image);
    SetupReader reader;
    ASSERT_TRUE(reader.checkHeader());
    EXPECT_FALSE(reader.findCanPort(0)) << "the record's length reaches past the image";
}

TEST_F(ReaderTest, GaugeAndEventListsOfAScreen)
{
    std::vector<std::string> gauges = { record(TagList().u16(1019, 10).u16(1022, 5)),
        record(TagList().u16(1019, 27)) };
    std::vector<std::string> events = { record(TagList().u16(1029, 1).u16(1041, 2).u8(1138, 6).u8(1139, 1)) };
    boot(setupImage(TagList().count(105, 1), { dstest::screenRecord(2, 0, gauges, events) }));
    SetupReader reader;
    ASSERT_TRUE(reader.checkHeader());
    ASSERT_TRUE(reader.findScreen(2));
    // Saves the place in the screen record. Finding the gauge list leaves that record, and the
    // event list can be reached only from it.
    ASSERT_TRUE(reader.pushPosition());
    ASSERT_TRUE(reader.findGaugeList());
    EXPECT_EQ(reader.state(), SetupReader::StateGaugeList);
    TagValue value;
    ASSERT_TRUE(reader.next(value));
    EXPECT_EQ(value.u16(), 10);
    // Moves on although tag 1022 of the first gauge was not read; the caller need not finish a
    // record.
    ASSERT_TRUE(reader.nextGauge());
    ASSERT_TRUE(reader.next(value));
    EXPECT_EQ(value.u16(), 27);
    EXPECT_FALSE(reader.nextGauge());
    EXPECT_FALSE(reader.findEventList()) << "only from a screen record";
    // Back at the screen record, the event list can be found. One position was pushed, so a second
    // pop has nothing to return to and fails.
    ASSERT_TRUE(reader.popPosition());
    EXPECT_FALSE(reader.popPosition());
    ASSERT_TRUE(reader.findEventList());
    ASSERT_TRUE(reader.next(value));
    EXPECT_EQ(value.tag, 1029);
    ASSERT_TRUE(reader.next(value));
    EXPECT_EQ(value.tag, 1041);
    // There is a single event, so there is no next one, even with tags 1138 and 1139 still unread.
    EXPECT_FALSE(reader.nextEvent());
}

// Raw bytes at the position: copied and stepped over; a read past the image copies nothing.
TEST_F(ReaderTest, ReadBytesCopiesAtThePositionUpToTheImagesEnd)
{
    const std::string image = setupImage(TagList().count(107, 1), { record(TagList().u16(1040, 0x0A0B)) });
    boot(image);
    SetupReader reader;
    ASSERT_TRUE(reader.checkHeader());
    ASSERT_TRUE(reader.findOutput(0));
    const std::uint32_t start = reader.position();
    std::uint8_t bytes[4] = { 0xEE, 0xEE, 0xEE, 0xEE };
    ASSERT_TRUE(reader.readBytes(bytes, 4));
    // Tag 1040 is 0x0410, stored as 10 04, and the value 0x0A0B is stored as 0B 0A. Raw reading
    // starts at the tag, not at the value.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + 4), (std::vector<std::uint8_t> { 0x10, 0x04, 0x0B, 0x0A }))
        << "tag 1040 and its value, low bytes first";
    EXPECT_EQ(reader.position(), start + 4);
    std::uint8_t rest[8] = {};
    // Everything from here to the image's end. It has to fit the eight bytes of rest, so a longer
    // record in this test needs a larger buffer.
    const std::uint32_t left = static_cast<std::uint32_t>(image.size()) - reader.position();
    // One byte too many refuses the whole read instead of shortening it: the position stays and
    // rest keeps its zero. Reading exactly what is left then succeeds.
    EXPECT_FALSE(reader.readBytes(rest, left + 1));
    EXPECT_EQ(reader.position(), start + 4);
    EXPECT_EQ(rest[0], 0);
    EXPECT_TRUE(reader.readBytes(rest, left));
}

// In a list, a rewind goes back to the first value of the current record, not of the list.
TEST_F(ReaderTest, ARewindInAListStartsTheCurrentRecordAgain)
{
    // The first record ends in bytes that read as a value's tag (5000), not as a count's.
    std::vector<std::string> gauges = { record(TagList().u16(1019, 10).u16(1022, 5000)),
        record(TagList().u16(1019, 27).u16(1022, 6)) };
    boot(setupImage(TagList().count(105, 1), { dstest::screenRecord(2, 0, gauges) }));
    SetupReader reader;
    ASSERT_TRUE(reader.checkHeader());
    ASSERT_TRUE(reader.findScreen(2));
    ASSERT_TRUE(reader.findGaugeList());
    TagValue value;
    // Goes to the second record before any value of the first is read. Its tag 1019 holds 27 where
    // the first record has 10, so the value read after the rewind tells which record was started
    // again.
    ASSERT_TRUE(reader.nextGauge());
    ASSERT_TRUE(reader.next(value));
    ASSERT_TRUE(reader.next(value));
    EXPECT_EQ(value.u16(), 6);
    ASSERT_TRUE(reader.rewind());
    ASSERT_TRUE(reader.next(value));
    EXPECT_EQ(value.tag, 1019);
    EXPECT_EQ(value.u16(), 27);
}

} // namespace
