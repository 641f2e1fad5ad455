// Import of the older loggers' setup and data files.
#include "calbrin/tests/store_fixture.h"

#include <gtest/gtest.h>

using namespace storetest;

namespace {

// Builds a legacy file image: fixed offsets, little-endian numbers, 12-byte names.
class LegacyFile
{
public:
    // The image starts as zero bytes, then gets the header and the default names. The size must be
    // at least 4321, because Table 10 has its name at 3349 + 960 = 4309 and nothing checks the
    // offsets.
    LegacyFile(const char* header, size_t size)
        : b_(size, '\0')
    {
        // The header must have at least 19 characters. They are copied without the ending zero,
        // since the image is raw bytes.
        std::memcpy(b_.data(), header, 19);
        // Sensor 1 starts at 1584 and sensor 60 at 3295. The default names matter because the
        // import lists a sensor that was renamed even when no channel uses it.
        for (int s = 1; s <= 60; ++s)
            name(1555 + 29 * s, "Sensor " + std::to_string(s));
        for (int t = 1; t <= 10; ++t)
            name(3349 + 96 * t, "Table " + std::to_string(t));
    }
    void name(size_t off, const std::string& n)
    {
        // A name may have at most 12 characters. "Pressure" gets 4 spaces; with 13 characters the
        // subtraction would wrap to a huge count and the string constructor would throw.
        std::string field = n + std::string(12 - n.size(), ' ');
        std::memcpy(&b_[off], field.data(), 12);
    }
    void u8(size_t off, uint8_t v) { b_[off] = static_cast<char>(v); }
    void u16(size_t off, uint16_t v) { std::memcpy(&b_[off], &v, 2); }
    // Copying the bytes lets a number stand at an odd offset, as sensor 5's first float does at
    // 1713.
    void f32(size_t off, float v) { std::memcpy(&b_[off], &v, 4); }
    // A record is 12 bytes of name and one byte of sensor number, so code 1 fills 21 to 33. Code 0
    // would start at 8 and overwrite part of the header.
    void channelRecord(int code, const std::string& n, uint8_t sensor)
    {
        name(8 + 13 * code, n);
        u8(20 + 13 * code, sensor);
    }
    // The record is 29 bytes: name, flag at 12, and four floats from 13 on. Sensor 5 therefore
    // starts at 1700.
    void sensor(int s, const std::string& n, uint8_t sizeFlag, float a, float b, float c, float d)
    {
        size_t off = 1555 + 29 * s;
        name(off, n);
        u8(off + 12, sizeFlag);
        f32(off + 13, a);
        f32(off + 17, b);
        f32(off + 21, c);
        f32(off + 25, d);
    }
    const std::string& bytes() const { return b_; }

private:
    std::string b_;
};

std::vector<uint16_t> types(StoreItem* item)
{
    // The first call passes no buffer and serves to learn the length; the second fills the vector.
    // The order is kept, because the tests compare it too.
    std::vector<uint16_t> out(CBX_getTypeList(item, nullptr, 0));
    CBX_getTypeList(item, out.data(), static_cast<uint32_t>(out.size()));
    return out;
}

double real(StoreItem* item, uint32_t vid)
{
    // Starting from zero means that a read which stores nothing gives 0, so these helpers suit
    // values whose expected number is not 0.
    double d = 0;
    CBX_getValue(item, vid, &d, 8);
    return d;
}

uint32_t number(StoreItem* item, uint32_t vid)
{
    uint32_t v = 0;
    CBX_getValue(item, vid, &v, 4);
    return v;
}

// Builds the image that the data tests share: two channels, three sensors, one filled table, two
// outputs and two lap marks. The size must reach 4627, the end of the second mark.
LegacyFile dataFile(const char* header, size_t size)
{
    LegacyFile f(header, size);
    f.channelRecord(1, "Pressure", 5);
    f.channelRecord(40, "Speed", 6);
    // This sensor leads to table 3, the number in its second float. Its last two floats, 10 and
    // 90, come back as the table's values 1005 and 1006.
    f.sensor(5, "Oil", 0, 0.0f, 3.0f, 10.0f, 90.0f);
    f.sensor(6, "Sensor 6", 1, 2.0f, 1.0f, 0.0f, 100.0f);
    // No channel uses sensor 7. It is listed after the import because its name differs from the
    // default "Sensor 7".
    f.sensor(7, "Boost", 0, 1.0f, 0.0f, -1.0f, 1.0f);
    size_t t3 = 3349 + 96 * 3;
    f.name(t3, "OilTab");
    f.u16(t3 + 12 + 2, 100); // second input
    f.u16(t3 + 52 + 4, 7); // third output
    // This factor scales the table's outputs: the 7 above becomes 7 x 0.5 = 3.5 in the third row.
    f.f32(t3 + 92, 0.5f);
    f.u8(1581, 3);
    // 1234 is 0x04D2, which the data file test expects as the bytes D2 04 in value 1013.
    f.u16(1582, 1234);
    // The count of outputs is followed by a pair of bytes for each: channel code, then rate code.
    // Here the pairs are 1 with 6, and 40 with 9.
    f.u8(3324, 2);
    f.u8(3325, 1);
    f.u8(3326, 6);
    f.u8(3327, 40);
    f.u8(3328, 9);
    f.u8(4405 + 3 + 1, 1); // channel 1 at record address 256 + 5376
    f.u8(4598, 0);
    f.u8(4599, 1);
    // The milliseconds have their high byte first: 0x01F4 is 500. With the one minute before them
    // the run time is 60000 + 500 = 60500.
    f.u8(4600, 0x01);
    f.u8(4601, 0xF4); // run time 1 minute 500 ms
    f.u8(4602, 2);
    // In the first mark the last four bytes are 0, 2 minutes and 10 ms, giving 120010. Its year
    // byte 0x93 becomes 2093, while 0x95 in the second becomes 1995, so the century changes
    // between those two.
    const uint8_t marks[2][12] = { { 0x12, 0x34, 0x56, 0x07, 0x15, 0x08, 0x93, 5, 0, 2, 0, 10 },
        { 0, 0, 0, 0, 1, 1, 0x95, 6, 0, 0, 0, 1 } };
    for (int j = 0; j < 2; ++j)
        for (int k = 0; k < 12; ++k)
            f.u8(4603 + 12 * j + k, marks[j][k]);
    return f;
}

} // namespace

TEST(StoreLegacy, SetupKinds)
{
    struct Case
    {
        const char* header;
        uint32_t kind;
    } cases[]
        = { { "QZ97 V1.00 STUP FIL", 1 }, { "QZ98 V1.00 STUP FIL", 13 }, { "qz98 v2.00 stup fil", 13 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        LegacyFile f(c.header, 4700);
        Session s;
        ASSERT_EQ(openMemory(s, f.bytes()), 0);
        EXPECT_EQ(CBX_fileType(s), c.kind);
        EXPECT_EQ(CBX_getItemCount(CBX_getItem(s.root(), 2, 0), 100), 124u);
    }
}

TEST(StoreLegacy, SetupWithoutChannels)
{
    LegacyFile f("QZ97 V1.00 STUP FIL", 4700);
    Session s;
    ASSERT_EQ(openMemory(s, f.bytes()), 0);
    EXPECT_EQ(CBX_fileType(s), 1u);
    EXPECT_FALSE(CBX_isStreamed(s));
    StoreItem* doc = CBX_getItem(s.root(), 2, 0);
    ASSERT_NE(doc, nullptr);
    // The list is compared in order as well as in content, so an import that makes the same groups
    // in another sequence fails here.
    EXPECT_EQ(types(doc), (std::vector<uint16_t> { 104, 120, 125, 107, 100 }));
    // one distance, one bit string and one text item, whatever else the file holds
    for (uint16_t single : { 104, 120, 125 })
        EXPECT_EQ(CBX_getItemCount(doc, single), 1u) << single;
    EXPECT_EQ(CBX_getItemCount(doc, 107), 4u);
    EXPECT_EQ(CBX_getItemCount(doc, 100), 124u);
    EXPECT_EQ(text(CBX_getItem(doc, 100, 0), 1002), "Analogue 1");
    // The length 2 has to be given, because a string made from the literal alone would stop at its
    // leading zero byte.
    EXPECT_EQ(bytes(CBX_getItem(doc, 100, 0), 1015), std::string("\x00\xFC", 2));
    EXPECT_EQ(bytes(CBX_getItem(doc, 100, 120), 1015), std::string("\x9C\xD9", 2));
    EXPECT_EQ(text(CBX_getItem(doc, 100, 118), 1002), "Maths 10 ");
    EXPECT_EQ(text(CBX_getItem(doc, 100, 123), 1002), "ECU String 3");
    StoreItem* bits = CBX_getItem(doc, 120, 0);
    EXPECT_EQ(text(bits, 1002), "Logger Status");
    EXPECT_EQ(CBX_getItemCount(bits, 110), 6u);
    EXPECT_EQ(text(CBX_getItem(bits, 110, 4), 1007), "Card Write Protected");
    EXPECT_EQ(text(CBX_getItem(doc, 125, 0), 1002), "8 byte string");
    int32_t count = 0;
    EXPECT_EQ(CBX_checkIntegrity(s, &count), 0);
    EXPECT_EQ(count, 8);
}

// A setup's channels are named by their code's band: the first and last of each band.
TEST(StoreLegacy, EveryChannelBandNamesItsFirstAndLastChannel)
{
    LegacyFile f("QZ97 V1.00 STUP FIL", 4700);
    Session s;
    ASSERT_EQ(openMemory(s, f.bytes()), 0);
    StoreItem* doc = CBX_getItem(s.root(), 2, 0);
    // Indexes count from 0 across all bands, so 23 is the last of 24 analogue channels and 24 the
    // first temperature. The space after "Maths 10 " and "Maths 11 " belongs to the name.
    const std::pair<uint32_t, const char*> cases[] = { { 0, "Analogue 1" }, { 23, "Analogue 24" },
        { 24, "Temperature 1" }, { 31, "Temperature 8" }, { 32, "Speed 1" }, { 37, "Speed 6" }, { 38, "Distance" },
        { 39, "CAN 1" }, { 78, "CAN 40" }, { 79, "Serial 1" }, { 98, "Serial 20" }, { 99, "Internal 1" },
        { 108, "Internal 10" }, { 109, "Maths 1" }, { 117, "Maths 9" }, { 118, "Maths 10 " }, { 119, "Maths 11 " },
        { 120, "Logger Status Raw" }, { 121, "ECU String 1" }, { 123, "ECU String 3" } };
    for (const auto& [index, name] : cases)
        EXPECT_EQ(text(CBX_getItem(doc, 100, index), 1002), name) << index;
}

TEST(StoreLegacy, DataFileWithChannelsTablesAndLapMarks)
{
    LegacyFile f = dataFile("qz97 v1.00 data fil", 5376 + 1000);
    Session s;
    ASSERT_EQ(openMemory(s, f.bytes()), 0);
    EXPECT_EQ(CBX_fileType(s), 2u);
    StoreItem* doc = CBX_getItem(s.root(), 2, 0);
    EXPECT_EQ(types(doc), (std::vector<uint16_t> { 104, 120, 125, 106, 107, 101, 102, 100, 135, 133, 137 }));
    EXPECT_EQ(number(doc, 1018), 60500u);

    StoreItem* out0 = CBX_getItem(doc, 107, 0);
    EXPECT_EQ(text(out0, 1002), "Pressure");
    EXPECT_EQ(bytes(out0, 1050), "\x06");
    EXPECT_EQ(text(CBX_getItem(out0, 112, 0), 1002), "OilTab");
    // 0x66 is 102, the type of the table. Channel 1 uses sensor 5, which leads to a table, so the
    // first reference names the table and not the sensor.
    EXPECT_EQ(bytes(CBX_getItem(out0, 112, 0), 1024), std::string("\x66\0", 2));
    // The second reference carries the channel's fixed name and not "Pressure", the name that the
    // file gives it.
    EXPECT_EQ(text(CBX_getItem(out0, 112, 1), 1002), "Analogue 1");
    StoreItem* out1 = CBX_getItem(doc, 107, 1);
    EXPECT_EQ(text(CBX_getItem(out1, 112, 0), 1002), "Sensor 6");
    EXPECT_EQ(text(CBX_getItem(out1, 112, 1), 1002), "CAN 1");
    EXPECT_EQ(text(CBX_getItem(doc, 107, 2), 1002), "Logger Status");

    // Sensor 6 is used, sensor 7 renamed; sensor 5 feeds a table.
    ASSERT_EQ(CBX_getItemCount(doc, 101), 2u);
    EXPECT_EQ(text(CBX_getItem(doc, 101, 0), 1002), "Sensor 6");
    EXPECT_EQ(real(CBX_getItem(doc, 101, 0), 1011), 2.0);
    EXPECT_EQ(text(CBX_getItem(doc, 101, 1), 1002), "Boost");

    ASSERT_EQ(CBX_getItemCount(doc, 102), 1u);
    StoreItem* table = CBX_getItem(doc, 102, 0);
    EXPECT_EQ(text(table, 1002), "OilTab");
    EXPECT_EQ(real(table, 1005), 10.0);
    EXPECT_EQ(real(table, 1006), 90.0);
    ASSERT_EQ(CBX_getItemCount(table, 108), 3u);
    EXPECT_EQ(bytes(CBX_getItem(table, 108, 1), 1025), std::string("\x64\0", 2));
    EXPECT_EQ(real(CBX_getItem(table, 108, 2), 1031), 3.5);

    EXPECT_EQ(bytes(CBX_getItem(doc, 104, 0), 1013), std::string("\xD2\x04", 2));
    EXPECT_EQ(bytes(CBX_getItem(doc, 106, 1), 1028), std::string("\0\x01\0", 3));

    // 2 bytes x (605 + 1) samples wanted; the file holds 1000 bytes from the record address.
    EXPECT_EQ(number(CBX_getItem(doc, 135, 0), 1066), 1000u);
    // The count is odd, so these samples take one byte each: sensor 6 has flag 1, where sensor 5
    // with flag 0 takes two.
    EXPECT_EQ(number(CBX_getItem(doc, 135, 1), 1066), 61u);
    EXPECT_EQ(text(CBX_getItem(doc, 135, 1), 1002), "CAN 1");
    EXPECT_EQ(bytes(CBX_getItem(doc, 133, 1), 1010), "\x01");

    StoreItem* lap = CBX_getItem(doc, 137, 0);
    EXPECT_EQ(bytes(lap, 1067), std::string("\x78\0", 2));
    EXPECT_EQ(bytes(lap, 1068), "\x22");
    EXPECT_EQ(bytes(lap, 1073), std::string("\x2D\x08", 2)); // 2093
    EXPECT_EQ(number(lap, 1018), 120010u);
    EXPECT_EQ(bytes(CBX_getItem(doc, 137, 1), 1073), std::string("\xCB\x07", 2)); // 1995

    int32_t count = 0;
    EXPECT_EQ(CBX_checkIntegrity(s, &count), 0);
    EXPECT_EQ(count, 12);
    // The imported document saves as an ordinary store file.
    Session t;
    ASSERT_EQ(openMemory(t, saveMemory(s)), 0);
    EXPECT_EQ(CBX_getRootHash(t), CBX_getRootHash(s));
}

// The image is the same as in the data file test except for the letter case of the header. That
// alone makes the import leave out the sample blocks and the run time.
TEST(StoreLegacy, UpperCaseDataTagMeansSetup)
{
    LegacyFile f = dataFile("QZ97 V1.00 DATA FIL", 5376 + 1000);
    Session s;
    ASSERT_EQ(openMemory(s, f.bytes()), 0);
    StoreItem* doc = CBX_getItem(s.root(), 2, 0);
    EXPECT_EQ(CBX_getItemCount(doc, 135), 0u);
    EXPECT_EQ(CBX_getValueSize(doc, 1018), 0u);
}

TEST(StoreLegacy, RecordAddressShiftDependsOnKind)
{
    struct Case
    {
        const char* name;
        const char* header;
        uint32_t kind;
        // 1212 is the whole block, 2 bytes x 606 samples. 0 means that the 40000-byte file holds
        // nothing from the address that the other shift gives for the same bytes.
        uint32_t firstBlock;
    } cases[] = {
        { "7-bit shift", "qz97 v1.00 data fil", 2, 1212 },
        { "8-bit shift", "qz98 v1.00 data fil", 14, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LegacyFile f = dataFile(c.header, 40000);
        f.u8(4405, 1); // channel 0: bytes 01 00 00
        Session s;
        ASSERT_EQ(openMemory(s, f.bytes()), 0);
        EXPECT_EQ(CBX_fileType(s), c.kind);
        StoreItem* doc = CBX_getItem(s.root(), 2, 0);
        EXPECT_EQ(number(CBX_getItem(doc, 135, 0), 1066), c.firstBlock);
    }
}

TEST(StoreLegacy, BadFilesFailCleanly)
{
    LegacyFile good = dataFile("qz97 v1.00 data fil", 5376 + 1000);
    LegacyFile badRate = good;
    // Byte 3326 is the first output's rate code. The image is otherwise the good one, so the code
    // 15 can come only from this byte.
    badRate.u8(3326, 17);
    struct Case
    {
        const char* name;
        std::string bytes;
        int32_t code;
    } cases[] = {
        { "rate code out of range", badRate.bytes(), 15 },
        { "cut before the lap marks", good.bytes().substr(0, 4000), 1 },
        { "header only", good.bytes().substr(0, 19), 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        // The session gets contents before the failing open, to show that a refused file leaves
        // what was there untouched.
        CBX_setUtf8(s.root(), 1002, "previous");
        EXPECT_EQ(openMemory(s, c.bytes), c.code);
        EXPECT_EQ(text(s.root(), 1002), "previous");
    }
}

// An output's source is named by its channel's code, the status and string codes past the maths
// channels included; a code past the last named one, or 0, names no source.
TEST(StoreLegacy, AnOutputsSourceIsNamedByItsChannelCode)
{
    // A code is the channel's index plus 1: code 118 is index 117, "Maths 9". Code 131 names the
    // text item, and 132 and 255 lie past the last name.
    const std::pair<uint8_t, const char*> cases[] = { { 0, "" }, { 1, "Analogue 1" }, { 39, "Distance" },
        { 118, "Maths 9" }, { 119, "Maths 10 " }, { 121, "Logger Status Raw" }, { 122, "Logger Status" },
        { 127, "Setup Failure" }, { 128, "ECU String 1" }, { 130, "ECU String 3" }, { 131, "8 byte string" },
        { 132, "" }, { 255, "" } };
    for (const auto& [code, name] : cases) {
        SCOPED_TRACE(static_cast<int>(code));
        LegacyFile f("QZ97 V1.00 STUP FIL", 12000);
        f.u8(3324, 1);
        f.u8(3325, code);
        f.sensor(60, "Gauge", 1, 2.0f, 1.0f, 0.0f, 100.0f);
        // Code 121 writes byte 1593, inside sensor 1's name. Code 255 writes 3335, beyond the
        // record of sensor 60 and the output bytes at 3324 and 3325, so the data under test
        // survives.
        f.u8(20 + 13 * code, 60); // a scalar sensor, written after it: the channel records overlap

        Session s;
        ASSERT_EQ(openMemory(s, f.bytes()), 0);
        StoreItem* doc = CBX_getItem(s.root(), 2, 0);
        StoreItem* out = CBX_getItem(doc, 107, 0);
        ASSERT_NE(out, nullptr);
        // The sensor reference must be right for every code, also where the source stays unnamed,
        // so an empty source name does not mean that the output was skipped.
        EXPECT_EQ(text(CBX_getItem(out, 112, 0), 1002), "Gauge");
        EXPECT_EQ(text(CBX_getItem(out, 112, 1), 1002), name);
    }
}
