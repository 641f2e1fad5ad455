// Values: the value id table, stored forms, texts in both encodings, raw data, copies and comparisons.
#include "calbrin/tests/store_fixture.h"

#include "platform/codepage/codepage.h"
#include "testing/testsupport.h"

#include <gtest/gtest.h>

using namespace storetest;

TEST(StoreValues, VidClassesAndSizes)
{
    // Asking for the size of 9 bytes tells the classes apart. Fixed ones ignore the 9 (1003 stays
    // at 5), short variable ones add one length byte (1002 gives 10), long ones add two (4000
    // gives 11), and 1063 adds none. Class 0 with size 0 means the id holds no value. Such ids
    // also lie inside the value range, like 1169 and 1499.
    struct Case
    {
        uint32_t vid;
        int32_t cls;
        uint32_t sizeFor9;
    } cases[] = {
        { 999, 0, 0 },
        { 1169, 0, 0 },
        { 1499, 0, 0 },
        { 14000, 0, 0 },
        { 1000, 6, 8 },
        { 1500, 6, 8 },
        { 1002, 7, 10 },
        { 1151, 7, 10 },
        { 1155, 7, 10 },
        { 3999, 7, 10 },
        { 1135, 8, 11 },
        { 4000, 8, 11 },
        { 6000, 2, 1 },
        { 8000, 3, 2 },
        { 10000, 4, 4 },
        { 12000, 5, 8 },
        { 1005, 5, 8 },
        { 1063, 9, 9 },
        { 1028, 10, 3 },
        { 1003, 11, 5 },
        { 1113, 1, 1 },
        { 1024, 3, 2 },
        { 1066, 4, 4 },
        { 1168, 4, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vid);
        EXPECT_EQ(CBX_vidType(c.vid), c.cls);
        EXPECT_EQ(CBX_vidSize(c.vid, 9), c.sizeFor9);
        // The two helpers have to agree with the class: 7 is the short variable form and 8 the
        // long one. 1063 has a free length too, but counts as neither.
        EXPECT_EQ(CBX_isVariableSize(c.vid), c.cls == 7);
        EXPECT_EQ(CBX_isLongVariableSize(c.vid), c.cls == 8);
    }
}

TEST(StoreValues, Utf8TextRoundTrip)
{
    Session s;
    StoreItem* root = s.root();
    EXPECT_EQ(CBX_setUtf8(root, 1002, "abc"), 0);
    // Three letters, a zero byte and the mark 0x03, which says that the text is UTF-8.
    EXPECT_EQ(CBX_getValueSize(root, 1002), 5u);
    EXPECT_EQ(bytes(root, 1002), std::string("abc\0\x03", 5));
    char buf[16];
    // Reading as text gives the letters and the zero without the mark, so the result is 4 although
    // 5 bytes are stored. For UTF-16 the result counts units, not bytes.
    EXPECT_EQ(CBX_getUtf8(root, 1002, buf, sizeof buf), 4u);
    EXPECT_STREQ(buf, "abc");
    char16_t wide[16];
    EXPECT_EQ(CBX_getUtf16(root, 1002, wide, 16), 4u);
    EXPECT_EQ(std::u16string(wide), u"abc");
    const auto* stored = static_cast<const uint8_t*>(CBX_getValuePtr(root, 1002));
    ASSERT_NE(stored, nullptr);
    // The pointer leads to the stored form, which starts with the length byte; the text begins one
    // byte later. The bytes compared above come without that prefix.
    EXPECT_EQ(stored[0], 5);
}

TEST(StoreValues, AnsiTextIsConvertedOnRead)
{
    Session s;
    StoreItem* root = s.root();
    // With length 0 the text is measured up to its zero byte. That gives 4 bytes and no mark, and
    // without the mark a text is read as Windows-1252.
    EXPECT_EQ(CBX_setValue(root, 1002, "abc", 0), 0);
    EXPECT_EQ(CBX_getValueSize(root, 1002), 4u);
    char buf[16];
    EXPECT_EQ(CBX_getUtf8(root, 1002, buf, sizeof buf), 4u);
    // Windows-1252 letters become UTF-8 and UTF-16.
    CBX_setValue(root, 1004, "\xE9t\xE9 \x80", 0);
    EXPECT_EQ(text(root, 1004), "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC");
    char16_t wide[16];
    EXPECT_EQ(CBX_getUtf16(root, 1004, wide, 16), 6u);
    EXPECT_EQ(std::u16string(wide), u"\u00e9t\u00e9 \u20ac");
}

TEST(StoreValues, LongTextsAreCut)
{
    // The limits come from the length prefix, which also counts the zero and the mark. One byte
    // holds up to 255, so 253 letters fit; two bytes hold 65535, so 65533 letters fit.
    struct Case
    {
        const char* name;
        uint32_t vid;
        size_t length;
        int32_t code;
        uint32_t size;
    } cases[] = {
        { "short text fits", 1002, 253, 0, 255 },
        { "short text cut", 1002, 300, 16, 255 },
        { "long text fits", 4000, 300, 0, 302 },
        { "long text cut", 4000, 70000, 16, 65535 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s;
        std::string t(c.length, 'q');
        // Code 16 tells that the text was cut, but the value is stored all the same, as the full
        // size below shows.
        EXPECT_EQ(CBX_setUtf8(s.root(), c.vid, t.c_str()), c.code);
        EXPECT_EQ(s.error(), c.code);
        EXPECT_EQ(CBX_getValueSize(s.root(), c.vid), c.size);
        std::u16string w(c.length, u'q');
        // Writes over the value just set. The UTF-16 way has to cut at the same place and give the
        // same code.
        EXPECT_EQ(CBX_setUtf16(s.root(), c.vid, w.c_str()), c.code);
        EXPECT_EQ(CBX_getValueSize(s.root(), c.vid), c.size);
    }
}

TEST(StoreValues, CutTextsKeepTheirEndMarker)
{
    // A text cut to its limit is stored as the length, the kept bytes, a zero byte and the UTF-8 mark
    // 0x03, and reads back as the kept text, in memory and after a save.
    struct Case
    {
        const char* name;
        uint32_t vid;
        size_t kept;
        // The length in front is 255 for the short form and 65535 for the long one, so its bytes
        // are all 0xFF: the kept letters plus two.
        std::string prefix;
    } cases[] = {
        { "short text", 1002, 253, std::string("\xFF", 1) },
        { "long text", 4000, 65533, std::string("\xFF\xFF", 2) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string kept;
        // A changing pattern is used because a text of equal letters would hide a shift by one
        // byte.
        for (size_t i = 0; i < c.kept; ++i)
            kept += static_cast<char>('a' + i % 26);
        const std::string stored = c.prefix + kept + std::string("\0\x03", 2);
        const std::string longer = kept + "XYZ";
        for (int encoding = 0; encoding < 2; ++encoding) {
            SCOPED_TRACE(encoding ? "UTF-16" : "UTF-8");
            Session s;
            if (encoding == 0) {
                EXPECT_EQ(CBX_setUtf8(s.root(), c.vid, longer.c_str()), 16);
            } else {
                // The letters are ASCII, so widening each char gives a correct UTF-16 text of the
                // same length.
                std::u16string wide(longer.begin(), longer.end());
                EXPECT_EQ(CBX_setUtf16(s.root(), c.vid, wide.c_str()), 16);
            }
            Session t;
            ASSERT_EQ(openMemory(t, saveMemory(s)), 0);
            for (StoreItem* item : { s.root(), t.root() }) {
                auto* p = static_cast<const char*>(CBX_getValuePtr(item, c.vid));
                ASSERT_NE(p, nullptr);
                // The string is built from the pointer and an explicit size, so the comparison
                // also covers the prefix, the zero and the mark behind it.
                EXPECT_EQ(std::string(p, stored.size()), stored);
                EXPECT_EQ(text(item, c.vid), kept);
                std::vector<char16_t> wide(c.kept + 1);
                // The buffer has room for exactly the kept letters and the zero, so a read that
                // asked for space for the mark as well would fail.
                EXPECT_EQ(
                    CBX_getUtf16(item, c.vid, wide.data(), static_cast<uint32_t>(wide.size())), c.kept + 1);
                EXPECT_EQ(std::u16string(wide.data()), std::u16string(kept.begin(), kept.end()));
            }
        }
    }
}

TEST(StoreValues, UnpairedSurrogateCountsAsEmpty)
{
    Session s;
    // The high surrogate 0xD800 is followed by b and not by a low one. The whole text is then
    // dropped, not just cut after a: what remains is a zero and the mark, size 2, and the call
    // still returns 0.
    const char16_t bad[] = { u'a', 0xD800, u'b', 0 };
    EXPECT_EQ(CBX_setUtf16(s.root(), 1002, bad), 0);
    EXPECT_EQ(CBX_getValueSize(s.root(), 1002), 2u);
    EXPECT_EQ(text(s.root(), 1002), "");
}

// The three- and five-byte values keep Windows-1252 bytes (no room for the UTF-8 mark), so a text
// beyond ASCII reads back as it was given, as far as the bytes hold it; ASCII keeps its bytes and mark.
TEST(StoreValues, ShortFixedTextsBeyondAsciiReadBackAsGiven)
{
    // What follows the letters depends on the room left in five bytes: "1.5" has space for zero
    // and mark, "1.50" for the zero alone, and six letters are cut to five with no zero at all. A
    // character that Windows-1252 does not have becomes a question mark. The literals are split
    // before C because it would otherwise be read as another hex digit.
    const struct
    {
        uint32_t vid;
        const char* given; // UTF-8
        std::string stored;
        const char* read; // UTF-8
    } cases[] = {
        { 1003, "1.5", std::string("1.5\0\3", 5), "1.5" },
        { 1003, "1.50", std::string("1.50\0", 5), "1.50" },
        { 1003, "1.5\xC2\xB0", std::string("1.5\xB0\0", 5), "1.5\xC2\xB0" },
        { 1003, "v\xC3\xBC\xE2\x80\x93x", std::string("v\xFC\x96x\0", 5), "v\xC3\xBC\xE2\x80\x93x" },
        { 1003, "1.5\xE4\xB8\xAD", std::string("1.5?\0", 5), "1.5?" },
        { 1003, "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA9\xC3\xA8", std::string("\xE4\xF6\xFC\xDF\xE9", 5),
            "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\xA9" },
        { 1028, "\xC2\xB0" "C", std::string("\xB0" "C\0", 3), "\xC2\xB0" "C" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        Session s;
        EXPECT_EQ(CBX_setUtf8(s.root(), c.vid, c.given), 0);
        EXPECT_EQ(bytes(s.root(), c.vid), c.stored);
        EXPECT_EQ(text(s.root(), c.vid), c.read);
        char16_t wide[16] = {};
        const uint32_t n = CBX_getUtf16(s.root(), c.vid, wide, 16);
        std::string back;
        // The count includes the closing zero, which is skipped here. Writing i + 1 < n also ends
        // the loop at once for n = 0, where n - 1 would wrap around.
        for (uint32_t i = 0; i + 1 < n; ++i)
            platform::codepage::appendUtf8(back, wide[i]);
        EXPECT_EQ(back, c.read);
    }
}

TEST(StoreValues, FixedSizesIgnoreTheLength)
{
    Session s;
    const char data[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    // Value 1028 takes three bytes though four are offered. Value 1005 takes eight though the
    // length says 1, so the caller's buffer must hold the full size of a fixed value whatever
    // length is passed.
    EXPECT_EQ(CBX_setValue(s.root(), 1028, data, 4), 0);
    EXPECT_EQ(bytes(s.root(), 1028), std::string(data, 3));
    EXPECT_EQ(CBX_setValue(s.root(), 1005, data, 1), 0);
    EXPECT_EQ(CBX_getValueSize(s.root(), 1005), 8u);
    // Ids that are no value ids cannot be stored: the file would read them as types.
    EXPECT_EQ(CBX_setValue(s.root(), 1200, data, 4), 23);
    EXPECT_EQ(CBX_setValue(s.root(), 500, data, 4), 23);
}

TEST(StoreValues, TextBufferTooSmall)
{
    Session s;
    CBX_setUtf8(s.root(), 1002, "abcdef");
    // Filled beforehand to show that a text too long for the buffer is not written in part: the
    // call returns the 7 bytes needed, sets 21 and leaves the x bytes alone.
    char buf[4] = { 'x', 'x', 'x', 'x' };
    EXPECT_EQ(CBX_getUtf8(s.root(), 1002, buf, 4), 7u);
    EXPECT_EQ(s.error(), 21);
    EXPECT_EQ(std::string(buf, 4), "xxxx");
    char16_t wide[4] = {};
    EXPECT_EQ(CBX_getUtf16(s.root(), 1002, wide, 4), 7u);
    EXPECT_EQ(s.error(), 21);
    // An absent value gives 0 and code 7, so a caller can tell it from a buffer that is too small.
    EXPECT_EQ(CBX_getUtf8(s.root(), 1004, buf, 4), 0u);
    EXPECT_EQ(s.error(), 7);
}

TEST(StoreValues, GetValueErrors)
{
    Session s;
    StoreItem* root = s.root();
    setU32(root, 10000, 0x01020304);
    char buf[4] = { 'x', 'x', 'x', 'x' };
    // One byte too little gives the size needed and code 21, again with nothing written.
    EXPECT_EQ(CBX_getValue(root, 10000, buf, 3), 4u);
    EXPECT_EQ(s.error(), 21);
    EXPECT_EQ(std::string(buf, 4), "xxxx");
    EXPECT_EQ(CBX_getValue(root, 10001, buf, 4), 0u);
    EXPECT_EQ(s.error(), 7);
    EXPECT_EQ(CBX_getValuePtr(root, 10001), nullptr);
    EXPECT_EQ(s.error(), 7);
    EXPECT_EQ(CBX_valueHandle(root, 10001), nullptr);
    EXPECT_EQ(s.error(), 7);
    EXPECT_NE(CBX_valueHandle(root, 10000), nullptr);
    // A call that succeeds sets the last error back to 0, so the 7 from the call before does not
    // linger.
    EXPECT_EQ(s.error(), 0);
    EXPECT_EQ(CBX_deleteValue(root, 10001), 7);
    // Asking for the count with no buffer also sets 21. After such a question the code means that
    // there was no room, not that the list could not be read.
    EXPECT_EQ(CBX_getValueList(root, nullptr, 0), 1u);
    EXPECT_EQ(s.error(), 21);
}

TEST(StoreValues, RawDataBlock)
{
    Session s;
    StoreItem* root = s.root();
    const char block[10] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    // Describes ten bytes that start at block. Inserting them writes two values: the block under
    // 1063 and its size under 1066, here 0x0A as four bytes with the lowest first.
    StoreDataDescriptor d { 8, 10, block, nullptr, nullptr };
    EXPECT_EQ(CBX_insertData(root, &d, 0), 0);
    EXPECT_EQ(CBX_getValueSize(root, 1066), 4u);
    EXPECT_EQ(bytes(root, 1066), std::string("\x0A\0\0\0", 4));
    EXPECT_EQ(bytes(root, 1063), std::string(block, 10));
    // The size and the block change together; a lone size change is refused.
    setU32(root, 1066, 12);
    EXPECT_EQ(s.error(), 23);
    EXPECT_EQ(CBX_deleteValue(root, 1066), 23);
    // The same block with 0 in the first field is refused with 11, so that field decides whether
    // the descriptor is accepted.
    StoreDataDescriptor none { 0, 10, block, nullptr, nullptr };
    EXPECT_EQ(CBX_insertData(root, &none, 0), 11);
    // Replaces the ten-byte block on the same item; the new size shows without a delete in
    // between.
    EXPECT_EQ(CBX_allocData(root, 20), 0);
    EXPECT_EQ(CBX_getValueSize(root, 1063), 20u);
    // Setting the block directly keeps its size value in step, so the file reads back.
    Session t;
    // The size value was not set by the caller; storing the five bytes created it. It is needed on
    // reading back, since a block without it has an unknown size.
    EXPECT_EQ(CBX_setValue(t.root(), 1063, "hello", 5), 0);
    EXPECT_EQ(bytes(t.root(), 1066), std::string("\x05\0\0\0", 4));
    Session u;
    ASSERT_EQ(openMemory(u, saveMemory(t)), 0);
    EXPECT_EQ(bytes(u.root(), 1063), "hello");
}

namespace {

// One value as CBX_getValue should give it: id and payload (texts without their length prefix).
struct Expected
{
    uint32_t vid;
    std::string payload;
};

// Checks CBX_getValue and CBX_getValueSize for one value: the exact size, its bytes and code 0; one byte
// less of room gives the size and code 21.
void expectValue(StoreSession* s, StoreItem* item, const Expected& e)
{
    SCOPED_TRACE(e.vid);
    const uint32_t n = static_cast<uint32_t>(e.payload.size());
    // Four extra bytes of 0x55 follow the room that is announced, so a write past the end shows up
    // as a changed tail.
    std::string out(n + 4, '\x55');
    EXPECT_EQ(CBX_getValue(item, e.vid, out.data(), n), n);
    EXPECT_EQ(CBX_lastError(s), 0);
    EXPECT_EQ(out.substr(0, n), e.payload);
    EXPECT_EQ(out.substr(n), "\x55\x55\x55\x55");
    EXPECT_EQ(CBX_getValueSize(item, e.vid), n);
    EXPECT_EQ(CBX_lastError(s), 0);
}

} // namespace

TEST(StoreValues, EveryValueReadsBackInEveryOpenForm)
{
    // Items with raw data among values of every class; each value read in list order (after
    // CBX_getValueList), backwards, and alone, in every form the tree can be opened in.
    const char block[10] = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    const std::string raw(block, 10);
    const std::string rawSize("\x0A\0\0\0", 4);
    const std::vector<std::vector<Expected>> items = {
        // Raw data alone.
        { { 1066, rawSize }, { 1063, raw } },
        // Raw data first, a text after it.
        { { 1066, rawSize }, { 1063, raw }, { 1002, "abc" } },
        // Values of each class around the raw data.
        {
            { 10000, std::string("\x04\x03\x02\x01", 4) },
            { 1002, "text" },
            { 1066, rawSize },
            { 1063, raw },
            { 1005, std::string("\0\0\0\0\0\0\xF0\x3F", 8) },
            { 8000, std::string("\x34\x12", 2) },
            { 1135, "long text" },
            { 1028, std::string("\x01\x02\x03", 3) },
            { 1003, std::string("\x01\x02\x03\x04\x05", 5) },
            { 1113, std::string("\x01", 1) },
            { 6000, std::string("\x7F", 1) },
            { 1000, std::string("\x11\x22\x33\x44\x55\x66\x77\x08", 8) },
            { 1151, "z" },
        },
    };

    Session built;
    CBX_appendItems(built.root(), 120, static_cast<uint32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        StoreItem* item = CBX_getItem(built.root(), 120, static_cast<uint32_t>(i));
        for (const Expected& e : items[i]) {
            // The size value is not set by itself, because inserting the block two lines further
            // on writes it too. The expected list still names it, directly before 1063, since that
            // is where the store puts it.
            if (e.vid == 1066)
                continue;
            if (e.vid == 1063) {
                StoreDataDescriptor d { 8, e.payload.size(), e.payload.data(), nullptr, nullptr };
                ASSERT_EQ(CBX_insertData(item, &d, 0), 0);
            } else {
                // The length is passed on, so a text such as "abc" is stored as three bytes
                // without a zero, and reading it as a raw value must give exactly these three.
                ASSERT_EQ(CBX_setValue(item, e.vid, e.payload.data(), static_cast<uint32_t>(e.payload.size())), 0);
            }
        }
    }
    const std::string saved = saveMemory(built);
    const auto file = qor::testing::scratchFolder() / "values.cbs";
    qor::testing::writeFile(file, saved);

    enum Source { kBuilt, kMemory, kPath };
    const struct
    {
        const char* name;
        Source source;
        uint32_t extra;
    } forms[] = {
        { "as built", kBuilt, 0 },
        { "memory", kMemory, 0 },
        { "memory, streamed", kMemory, CBX_KEEP_ATTACHED },
        { "path", kPath, 0 },
        { "path, streamed", kPath, CBX_KEEP_ATTACHED },
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(form.name);
        for (const char* order : { "list order", "backwards", "alone" }) {
            SCOPED_TRACE(order);
            // Stays unopened for the form "as built", where s points to the session that made the
            // tree.
            Session opened;
            if (form.source == kMemory)
                ASSERT_EQ(openMemory(opened, saved, form.extra), 0);
            else if (form.source == kPath)
                ASSERT_EQ(openPath(opened, file, form.extra), 0);
            StoreSession* s = form.source == kBuilt ? built.get() : opened.get();
            // Proves that the flag took effect; otherwise the streamed rows could pass by running
            // the same way as the plain ones.
            EXPECT_EQ(CBX_isStreamed(s), form.extra != 0);
            for (size_t i = 0; i < items.size(); ++i) {
                SCOPED_TRACE(i);
                StoreItem* item = CBX_getItem(CBX_getRoot(s), 120, static_cast<uint32_t>(i));
                // The next item, with the last one wrapping round to the first. There are three
                // items, so it is never the one being read.
                StoreItem* other = CBX_getItem(CBX_getRoot(s), 120, static_cast<uint32_t>((i + 1) % items.size()));
                const std::vector<Expected>& values = items[i];
                // One slot more than expected, so that a surplus id would appear in the returned
                // count.
                std::vector<uint16_t> ids(values.size() + 1);
                ASSERT_EQ(CBX_getValueList(item, ids.data(), static_cast<uint32_t>(ids.size())), values.size());
                for (size_t k = 0; k < values.size(); ++k)
                    EXPECT_EQ(ids[k], values[k].vid);
                // The comparison goes through std::string because comparing the two pointers would
                // compare addresses and not letters.
                if (order == std::string("list order")) {
                    for (const Expected& e : values)
                        expectValue(s, item, e);
                } else if (order == std::string("backwards")) {
                    // Going backwards asks for each value before those in front of it, so a reader
                    // that just moves forward from its last position would fail here.
                    for (auto e = values.rbegin(); e != values.rend(); ++e)
                        expectValue(s, item, *e);
                } else {
                    for (const Expected& e : values) {
                        uint16_t otherIds[16];
                        CBX_getValueList(other, otherIds, 16); // moves the read cursor to another item
                        expectValue(s, item, e);
                    }
                }
            }
        }
    }
}

TEST(StoreValues, ValuesAroundTheInlineSizeReadBackAfterReopening)
{
    // Raw data and texts whose stored forms take 1 to 17 bytes, each ending in a byte other than its
    // length, read back from a reopened store as read and after the item was changed.
    Session built;
    // The sizes lie close around 8 and 16 bytes, where an off-by-one in choosing the place of the
    // stored bytes would show.
    const uint32_t sizes[] = { 1, 7, 8, 9, 10, 16, 17 };
    const auto count = static_cast<uint32_t>(std::size(sizes));
    CBX_appendItems(built.root(), 120, count);
    std::vector<std::string> blocks;
    std::vector<std::string> texts;
    for (uint32_t i = 0; i < count; ++i) {
        std::string block;
        // The bytes start at 0x41 and rise by 3 up to 0x71 for the seventeenth. All are ASCII, so
        // the same bytes serve as a text, and none equals a length used here.
        for (uint32_t k = 0; k < sizes[i]; ++k)
            block.push_back(static_cast<char>(0x41 + k * 3));
        blocks.push_back(block);
        // One letter fewer than the block has bytes: 17 gives 16 letters, and 1 gives the empty
        // text, which is still stored with its zero and mark.
        texts.push_back(block.substr(0, sizes[i] - 1));
        StoreItem* item = CBX_getItem(built.root(), 120, i);
        StoreDataDescriptor d { 8, block.size(), blocks.back().data(), nullptr, nullptr };
        ASSERT_EQ(CBX_insertData(item, &d, 0), 0);
        ASSERT_EQ(CBX_setUtf8(item, 1002, texts.back().c_str()), 0);
    }
    const std::string saved = saveMemory(built);
    for (bool change : { false, true }) {
        SCOPED_TRACE(change ? "after a change" : "as read");
        Session opened;
        ASSERT_EQ(openMemory(opened, saved), 0);
        for (uint32_t i = 0; i < count; ++i) {
            SCOPED_TRACE(sizes[i]);
            StoreItem* item = CBX_getItem(opened.root(), 120, i);
            StoreItem* original = CBX_getItem(built.root(), 120, i);
            // Adding an unrelated value changes the item after it was read, and the values that
            // came from the file have to survive that.
            if (change)
                ASSERT_EQ(CBX_setUtf8(item, 1151, "other"), 0);
            EXPECT_EQ(CBX_getValueSize(item, 1063), sizes[i]);
            EXPECT_EQ(bytes(item, 1063), blocks[i]);
            EXPECT_EQ(text(item, 1002), texts[i]);
            // Compares with the item that was never saved, so a lost or doubled mark would be
            // found even where the letters agree.
            EXPECT_EQ(CBX_getValueSize(item, 1002), CBX_getValueSize(original, 1002));
            EXPECT_TRUE(CBX_isValueEqual(1063, item, original));
            EXPECT_TRUE(CBX_isValueEqual(1002, item, original));
        }
    }
}

TEST(StoreValues, RawDataWithoutSizeValue)
{
    // A file may hold VID_DATA without VID_DATA_SIZE: its size is then unknown.
    std::string file("CALBRIN v1.00 file\x1A", 19);
    file += std::string("\x04\0\0\0"
                        "\x27\x04"
                        "\0\0",
        8); // block of 4 bytes: vid 1063 with length 0, end
    Session s;
    // Opening succeeds. The unknown size shows when it is asked for, as size 0 with code 16.
    ASSERT_EQ(openMemory(s, file), 0);
    EXPECT_EQ(CBX_getValueSize(s.root(), 1063), 0u);
    EXPECT_EQ(s.error(), 16);
}

TEST(StoreValues, ExternalFileData)
{
    auto path = qor::testing::scratchFolder() / "blob.bin";
    {
        FILE* f = fopen(path.c_str(), "wb");
        fputs("0123456789ABCDEF", f);
        fclose(f);
    }
    Session s;
    StoreDataDescriptor d { 1, 6, path.c_str(), nullptr, nullptr };
    // The last argument is where the data starts in the file and the descriptor gives the length:
    // six bytes from position 4 of "0123456789ABCDEF" are "456789".
    EXPECT_EQ(CBX_insertData(s.root(), &d, 4), 0);
    // Data that is still outside has no address to give, so the pointer is null. The last error is
    // 0, which sets this apart from an absent value, where it is 7.
    EXPECT_EQ(CBX_getValuePtr(s.root(), 1063), nullptr);
    EXPECT_EQ(s.error(), 0);
    EXPECT_EQ(bytes(s.root(), 1063), "456789");
    // Saving copies the referenced bytes into the store file.
    Session t;
    ASSERT_EQ(openMemory(t, saveMemory(s)), 0);
    EXPECT_EQ(bytes(t.root(), 1063), "456789");
}

// A copied reference to outside data reads the same bytes, whether its path was given narrow or wide.
TEST(StoreValues, CopiedExternalDataReadsTheSameBytes)
{
    auto path = qor::testing::scratchFolder() / "blob \u00e9.bin";
    {
        FILE* f = fopen(path.c_str(), "wb");
        fputs("0123456789ABCDEF", f);
        fclose(f);
    }
    const std::u16string wide = path.u16string();
    for (bool widePath : { false, true }) {
        SCOPED_TRACE(widePath ? "wide path" : "narrow path");
        Session s;
        StoreItem* root = s.root();
        CBX_appendItems(root, 120, 3);
        StoreItem* source = CBX_getItem(root, 120, 0);
        // The first field tells a narrow path (1) from a wide one (2). Both pointers are cast to
        // const void* because the two arms of the conditional need one common type.
        StoreDataDescriptor d { widePath ? 2u : 1u, 5, widePath ? static_cast<const void*>(wide.c_str())
                                                             : static_cast<const void*>(path.c_str()),
            nullptr, nullptr };
        // Five bytes from position 10 are "ABCDE".
        ASSERT_EQ(CBX_insertData(source, &d, 10), 0);
        // copied while still outside, before anything reads them
        EXPECT_EQ(CBX_copyValue(1063, source, CBX_getItem(root, 120, 1)), 0);
        EXPECT_EQ(CBX_copyValues(source, CBX_getItem(root, 120, 2)), 0);
        // The copies are read before the source, so they have to find the file by themselves.
        EXPECT_EQ(bytes(CBX_getItem(root, 120, 1), 1063), "ABCDE");
        EXPECT_EQ(bytes(CBX_getItem(root, 120, 2), 1063), "ABCDE");
        EXPECT_EQ(bytes(source, 1063), "ABCDE");
        Session t;
        ASSERT_EQ(openMemory(t, saveMemory(s)), 0);
        for (uint32_t i = 0; i < 3; ++i)
            EXPECT_EQ(bytes(CBX_getItem(t.root(), 120, i), 1063), "ABCDE") << i;
    }
}

TEST(StoreValues, CopyAndCompare)
{
    Session s;
    StoreItem* root = s.root();
    CBX_appendItems(root, 120, 3);
    StoreItem* a = CBX_getItem(root, 120, 0);
    StoreItem* b = CBX_getItem(root, 120, 1);
    StoreItem* c = CBX_getItem(root, 120, 2);
    CBX_setUtf8(a, 1002, "abc");
    setU32(a, 10000, 5);
    setU32(b, 10000, 5);
    // The values of b are set in the opposite order from those of a; the items still count as
    // equal.
    CBX_setUtf8(b, 1002, "abc");
    EXPECT_TRUE(CBX_areValuesEqual(a, b));
    EXPECT_TRUE(CBX_isValueEqual(1002, a, b));
    setU16(b, 8000, 1);
    // b now has one value more. Both directions are asked because a check that walks just the
    // values of the first item would miss the extra one in the second.
    EXPECT_FALSE(CBX_areValuesEqual(a, b));
    EXPECT_FALSE(CBX_areValuesEqual(b, a));
    CBX_setValue(c, 1002, "abc", 0);
    EXPECT_FALSE(CBX_isValueEqual(1002, a, c)); // UTF-8 and ANSI forms differ
    // Neither item has value 1005, and that counts as not equal.
    EXPECT_FALSE(CBX_isValueEqual(1005, a, b));
    // Replaces the ANSI form in c by the stored form of a, mark included, so the comparison that
    // failed before now holds.
    EXPECT_EQ(CBX_copyValue(1002, a, c), 0);
    EXPECT_TRUE(CBX_isValueEqual(1002, a, c));
    EXPECT_EQ(CBX_copyValue(1005, a, c), 7);
    EXPECT_EQ(CBX_lastError(s), 7);
    EXPECT_EQ(CBX_copyValues(b, c), 0);
    // c already had 1002, which is overwritten and not doubled; with 10000 and 8000 that makes
    // three values.
    EXPECT_EQ(CBX_getValueList(c, nullptr, 0), 3u);
}

// Texts read as UTF-8 and UTF-16 give the same in every stored form (ANSI letters, UTF-8, plain ASCII,
// only a zero, bytes after the zero) and buffer size, in memory and read back from a saved file.
TEST(StoreValues, TextReadsGiveTheSameInEveryStoredForm)
{
    struct Case
    {
        const char* name;
        std::string stored; // the value's bytes as written
        std::string utf8; // what a read gives
        std::u16string utf16;
    };
    // The mark counts when it stands right behind the zero. Other bytes there are ignored, even a
    // high one such as 0xE9, and reading stops at the zero: "ab", zero, "cd" gives "ab". A value
    // stored without a zero still reads as a complete text with one.
    const Case cases[] = {
        { "ASCII as ANSI", std::string("Oil Temp\0", 9), "Oil Temp", u"Oil Temp" },
        { "ASCII as UTF-8", std::string("Oil Temp\0\x03", 10), "Oil Temp", u"Oil Temp" },
        { "ANSI letters", std::string("\xE9t\xE9 \x80\0", 6), "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC",
            u"\u00e9t\u00e9 \u20ac" },
        { "only one ANSI letter, the lowest", std::string("\x80 5\0", 4), "\xE2\x82\xAC 5", u"\u20ac 5" },
        { "UTF-8 letters", std::string("caf\xC3\xA9\0\x03", 7), "caf\xC3\xA9", u"caf\u00e9" },
        { "bytes after the zero", std::string("ab\0cd", 5), "ab", u"ab" },
        { "a high byte after the zero", std::string("ab\0\xE9", 4), "ab", u"ab" },
        { "no zero", std::string("abc", 3), "abc", u"abc" },
        { "only a zero", std::string("\0", 1), "", u"" },
    };
    const char* const sources[] = { "in memory", "read back", "read back, streamed" };
    for (int source = 0; source < 3; ++source) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + sources[source]);
            Session made;
            // The length is passed because some forms contain a zero in the middle, and a text
            // measured up to its zero would lose the bytes behind it.
            ASSERT_EQ(CBX_setValue(made.root(), 1002, c.stored.data(), static_cast<uint32_t>(c.stored.size())),
                0);
            const std::string saved = saveMemory(made); // a streamed session reads it later
            // Declared after the saved bytes and therefore destroyed before them, so they outlive
            // a session that still reads from them.
            Session read;
            StoreSession* s = made;
            if (source > 0) {
                ASSERT_EQ(openMemory(read, saved, source == 2 ? CBX_KEEP_ATTACHED : 0), 0);
                s = read;
            }
            StoreItem* item = CBX_getRoot(s);
            // Both counts include the closing zero but use different units: for the ANSI letters
            // it is 10 bytes of UTF-8 against 6 units of UTF-16.
            const auto count8 = static_cast<uint32_t>(c.utf8.size() + 1);
            const auto count16 = static_cast<uint32_t>(c.utf16.size() + 1);
            // Ample room, exactly enough, and one too little. For the text that is only a zero the
            // last is a room of 0, which still has to return 1 and code 21.
            for (const uint32_t room : { count8 + 4, count8, count8 - 1 }) {
                std::string buf(room, 'x');
                EXPECT_EQ(CBX_getUtf8(item, 1002, buf.data(), room), count8) << "room " << room;
                if (room >= count8) {
                    EXPECT_EQ(CBX_lastError(s), 0);
                    EXPECT_EQ(buf.substr(0, count8), c.utf8 + '\0');
                } else {
                    EXPECT_EQ(CBX_lastError(s), 21);
                    // A buffer that is too small keeps its old contents; no part of the text is
                    // written to it.
                    EXPECT_EQ(buf, std::string(room, 'x'));
                }
            }
            // With no buffer and room 0 the call just measures, and the count is the same as for a
            // real read.
            EXPECT_EQ(CBX_getUtf8(item, 1002, nullptr, 0), count8);
            for (const uint32_t room : { count16 + 4, count16, count16 - 1 }) {
                std::u16string buf(room, u'x');
                EXPECT_EQ(CBX_getUtf16(item, 1002, buf.data(), room), count16) << "room " << room;
                if (room >= count16) {
                    EXPECT_EQ(CBX_lastError(s), 0);
                    EXPECT_EQ(buf.substr(0, count16), c.utf16 + u'\0');
                } else {
                    EXPECT_EQ(CBX_lastError(s), 21);
                    EXPECT_EQ(buf, std::u16string(room, u'x'));
                }
            }
        }
    }
}
