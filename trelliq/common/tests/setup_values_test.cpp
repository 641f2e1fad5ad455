// Typed value access, compound values of setup items and text reads of raw store items.
#include "trelliq/common/setup_values.h"

#include "trelliq/setup/sensor_library.h"
#include "vork/base/exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

// One session with one item under its root.
class StoreItemTest : public testing::Test
{
protected:
    // The fixture holds the session by the one reference taken here and gives it back in TearDown.
    // The item belongs to the session and is not released by itself.
    void SetUp() override
    {
        session_ = CBX_newSession();
        CBX_addRefCount(session_);
        CBX_appendItems(CBX_getRoot(session_), TID_GAUGE, 1);
        item_ = CBX_getItem(CBX_getRoot(session_), TID_GAUGE, 0);
        ASSERT_NE(item_, nullptr);
    }
    void TearDown() override { CBX_remRefCount(session_); }

    // Returns the stored bytes of a value just as they lie in the store, past the typed readers
    // under test. The size is asked first, and a size of 0 gives an empty vector without a read.
    std::vector<std::uint8_t> raw(std::uint16_t vid)
    {
        std::vector<std::uint8_t> bytes(CBX_getValueSize(item_, vid));
        if (!bytes.empty())
            CBX_getValue(item_, vid, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        return bytes;
    }

    StoreSession* session_ = nullptr;
    StoreItem* item_ = nullptr;
};

TEST_F(StoreItemTest, TypedAccessChecksTheWidth)
{
    SetupItemAdaptor values(item_);
    // Four different bytes, so a partial or swapped read would show.
    ASSERT_TRUE(values.insertValueT<std::uint32_t>(VID_FONT_STYLE, 0x01020304));
    try {
        // A two-byte write to a four-byte id throws, and does not just return false. The later
        // read shows that the old value survived.
        values.insertValueT<std::uint16_t>(VID_FONT_STYLE, 7);
        ADD_FAILURE() << "no exception";
    } catch (const vork::InternalException& e) {
        EXPECT_STREQ(e.what(), "ValueInterface::insertValueT: incorrect sizeof");
    }
    std::uint16_t narrow = 0;
    EXPECT_THROW(values.getValueTP(VID_FONT_STYLE, &narrow), vork::InternalException);
    EXPECT_EQ(values.getValueT<std::uint32_t>(VID_FONT_STYLE, 0), 0x01020304u);

    // Starts as true so that the check proves the call cleared it. An absent value is no error as
    // long as the width is right: the fallback comes back.
    bool found = true;
    EXPECT_EQ(values.getValueT<std::uint16_t>(VID_FONT_POINT_SIZE, 42, &found), 42);
    EXPECT_FALSE(found);
    std::uint32_t wide = 0;
    EXPECT_TRUE(values.getValueTP(VID_FONT_STYLE, &wide));
    EXPECT_EQ(wide, 0x01020304u);
}

TEST_F(StoreItemTest, ColoursKeepRedGreenBlue)
{
    SetupItemAdaptor values(item_);
    // The alpha of 0x10 is dropped: the bytes are stored as red, green, blue and a zero.
    ASSERT_TRUE(SetupValues::writeColour(values, VID_GRADIENT_START_COLOUR_RGB, ColourRgba { 0x12, 0x34, 0x56, 0x10 }));
    EXPECT_EQ(raw(VID_GRADIENT_START_COLOUR_RGB), (std::vector<std::uint8_t> { 0x12, 0x34, 0x56, 0x00 }));
    struct Case
    {
        const char* name;
        std::uint16_t vid;
        ColourRgba expected;
    } cases[] = {
        { "stored", VID_GRADIENT_START_COLOUR_RGB, { 0x12, 0x34, 0x56, 255 } },
        { "absent", VID_GRADIENT_END_COLOUR_RGB, { 1, 2, 3, 255 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fallback's alpha of 9 does not come through either. Colours read back opaque, with
        // alpha 255, whether stored or absent.
        const ColourRgba read = SetupValues::readColour(values, c.vid, ColourRgba { 1, 2, 3, 9 });
        EXPECT_EQ(read.red, c.expected.red);
        EXPECT_EQ(read.green, c.expected.green);
        EXPECT_EQ(read.blue, c.expected.blue);
        EXPECT_EQ(read.alpha, c.expected.alpha);
    }
    // The top byte of a stored value is ignored.
    const std::uint32_t withTop = 0xFF030201;
    // On a little-endian machine the bytes lie as 01 02 03 FF, so red is the lowest byte, 1, and
    // the FF on top does not become alpha.
    CBX_setValue(item_, VID_GRADIENT_START_COLOUR_RGB, &withTop, 4);
    EXPECT_EQ(SetupValues::readColour(values, VID_GRADIENT_START_COLOUR_RGB, ColourRgba {}).red, 1);
    EXPECT_EQ(SetupValues::readColour(values, VID_GRADIENT_START_COLOUR_RGB, ColourRgba {}).alpha, 255);
    // Colour ids of two bytes are refused before anything is written.
    EXPECT_THROW(SetupValues::writeColour(values, VID_LINE_COLOUR, ColourRgba {}), vork::InternalException);
    // The width check comes before the write, so the refused id has no value afterwards, not even
    // an empty one.
    EXPECT_FALSE(CBX_valueHandle(item_, VID_LINE_COLOUR));
}

TEST_F(StoreItemTest, FontsWriteNoStyleForZero)
{
    SetupItemAdaptor values(item_);
    // An item without font values reads as an empty face, 18 points and style 0.
    const FontChoice empty = SetupValues::readFont(values);
    EXPECT_TRUE(empty.face.empty());
    EXPECT_EQ(empty.pointSize, 18);
    EXPECT_EQ(empty.style, 0u);

    SetupValues::writeFont(values, FontChoice { L"Sans", 12, 3 });
    EXPECT_TRUE(CBX_valueHandle(item_, VID_FONT_STYLE));
    // The style of 3 must be in place first: writing 0 has to delete the stored value, since
    // merely skipping it would leave the old 3 to be read with the new face.
    SetupValues::writeFont(values, FontChoice { L"Mono", 9, 0 });
    EXPECT_FALSE(CBX_valueHandle(item_, VID_FONT_STYLE));
    const FontChoice read = SetupValues::readFont(values);
    EXPECT_EQ(read.face, vork::String(L"Mono"));
    EXPECT_EQ(read.pointSize, 9);
    EXPECT_EQ(read.style, 0u);

    // With the stored 9 gone the size falls back to 18.
    CBX_deleteValue(item_, VID_FONT_POINT_SIZE);
    EXPECT_EQ(SetupValues::readFont(values).pointSize, 18);
}

TEST_F(StoreItemTest, DataBlocks)
{
    SetupItemAdaptor values(item_);
    // Filled beforehand to show that a failed read leaves the caller's buffer alone, and that a
    // good one replaces it and resizes it from 2 to 5 bytes.
    std::vector<std::uint8_t> buffer { 9, 9 };
    EXPECT_FALSE(SetupValues::readData(values, buffer));
    EXPECT_EQ(buffer, (std::vector<std::uint8_t> { 9, 9 }));

    const std::uint8_t data[] = { 1, 2, 3, 4, 5 };
    ASSERT_TRUE(values.insertData(5, data));
    EXPECT_TRUE(SetupValues::readData(values, buffer));
    EXPECT_EQ(buffer, (std::vector<std::uint8_t> { 1, 2, 3, 4, 5 }));

    // A size of 0 reads nothing.
    StoreItem* other = CBX_getRoot(session_);
    const std::uint32_t zero = 0;
    ASSERT_EQ(CBX_setValue(other, VID_DATA_SIZE, &zero, 4), 0);
    SetupItemAdaptor otherValues(other);
    buffer = { 7 };
    EXPECT_FALSE(SetupValues::readData(otherValues, buffer));
    EXPECT_EQ(buffer, (std::vector<std::uint8_t> { 7 }));
}

TEST_F(StoreItemTest, IdentifiersFromTheirTexts)
{
    SetupItemAdaptor values(item_);
    struct Case
    {
        const char* name;
        const char* text; // null: absent
        // Members left out of a list are zero, so { 0x01 } means 01 and fifteen zero bytes, and {}
        // is the all-zero id expected for unreadable and absent texts. In the plain form every two
        // characters make one byte, the high digit first, and a character that is no hex digit
        // counts as 0: G1 gives 0x01.
        std::array<std::uint8_t, 16> expected;
    } cases[] = {
        { "digit pairs", "00112233445566778899AABBCCDDEEFF",
            { 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF } },
        { "lower case", "0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f0f",
            { 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15 } },
        { "lower case from a", "a0b1c2d3e4a0b1c2d3e4a0b1c2d3e4a0",
            { 0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xA0 } },
        { "non-digit is zero", "G1000000000000000000000000000000", { 0x01 } },
        // Just outside each digit range, and far outside them, in the low place and the high one.
        { "non-digits beside the digits", "0/0:0@0G0`0g0~0 9FF9a00af99f0000",
            { 0, 0, 0, 0, 0, 0, 0, 0, 0x9F, 0xF9, 0xA0, 0x0A, 0xF9, 0x9F, 0, 0 } },
        { "non-digits high", "/0:0@0G0`0g0~0 0AaAfAFA9A0A0A0A0",
            { 0, 0, 0, 0, 0, 0, 0, 0, 0xAA, 0xAF, 0xAF, 0xA9, 0xA0, 0xA0, 0xA0, 0xA0 } },
        // The platform's parser gives the first three groups in the machine's byte order.
        { "grouped form", "00112233-4455-6677-8899-aabbccddeeff",
            { 0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF } },
        { "unreadable", "not an id", {} },
        { "absent", nullptr, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one item, so the absent one must delete the text left by the case before
        // it. The stored length includes the closing null.
        if (c.text)
            CBX_setValue(item_, VID_UUID_STR, c.text, static_cast<std::uint32_t>(std::strlen(c.text) + 1));
        else
            CBX_deleteValue(item_, VID_UUID_STR);
        EXPECT_EQ(SetupValues::readUuid(values), c.expected);
    }
}

TEST_F(StoreItemTest, TextsOfRawItems)
{
    CalbrinItemRef ref { item_ };
    const std::u16string longText(300, u'x');
    CBX_setUtf16(item_, VID_LONG_VARSTR, longText.c_str());
    std::u16string wide;
    // Room for far fewer than 300 characters, so the read has to grow the string and must not cut
    // the text to the capacity it finds.
    wide.reserve(4);
    EXPECT_TRUE(ref.getUtf16(VID_LONG_VARSTR, wide));
    EXPECT_EQ(wide, longText);

    CBX_setUtf8(item_, VID_NAME, "");
    // An empty text is still a present value: the call returns true and clears what the string
    // held.
    std::string narrow = "old";
    EXPECT_TRUE(ref.getUtf8(VID_NAME, narrow));
    EXPECT_EQ(narrow, "");
    EXPECT_TRUE(ref.getUtf16(VID_NAME, wide));
    EXPECT_TRUE(wide.empty());

    CBX_setUtf8(item_, VID_NAME, "Öl");
    EXPECT_TRUE(ref.getUtf8(VID_NAME, narrow));
    EXPECT_EQ(narrow, "Öl");

    EXPECT_FALSE(ref.getUtf16(VID_FONT, wide));
    EXPECT_TRUE(wide.empty());
    try {
        // An id that does not hold text is refused with an exception naming it, unlike an absent
        // text, which only returns false.
        ref.getUtf8(VID_VERSION, narrow);
        ADD_FAILURE() << "no exception";
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "getUtf8(VID_VERSION) not allowed");
    }
    EXPECT_THROW(ref.getUtf16(VID_VERSION, wide), std::domain_error);

    CalbrinItemRef root { CBX_getRoot(session_) };
    // Old contents must be replaced, not added to: the item has no children yet, so the list comes
    // back empty.
    std::vector<std::uint16_t> types { 1, 2, 3 };
    CalbrinItemRef { item_ }.getTypeList(types);
    EXPECT_TRUE(types.empty());
    // The groups lie one level below the gauge, and the root's list must not show them: only the
    // types of direct children count.
    CBX_appendItems(item_, TID_GROUP, 2);
    root.getTypeList(types);
    EXPECT_EQ(types, (std::vector<std::uint16_t> { TID_GAUGE }));
}

} // namespace
