// The setup image's structure check: sound images of every part pass, cut and damaged ones are refused
// with what is wrong and where; the image format's value sizes are the store's widths.
#include "setupvocab/setup_image.h"

#include "calbrin/calbrin.h"
#include "setupvocab/vocabulary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string le16(std::uint16_t v)
{
    // The low byte goes first: 1002 (0x03EA) becomes EA 03. The braces build a string of exactly
    // two chars, so a zero byte stays in it as data and does not end it.
    return { static_cast<char>(v & 0xFF), static_cast<char>(v >> 8) };
}
std::string le32(std::uint32_t v)
{
    // The low half goes first, so 279 (0x0117) is written as 17 01 00 00.
    return le16(static_cast<std::uint16_t>(v)) + le16(static_cast<std::uint16_t>(v >> 16));
}

// Values of a record, in the order given.
struct Values
{
    // Each setter appends here and returns the object, so chained calls lay out the bytes in call
    // order. No terminator is kept here: record() adds one and bare() leaves it out.
    std::string bytes;
    // Writes the same bytes as u16(). The separate name tells a reader that n is a number of
    // nested records and no plain value.
    Values& count(std::uint16_t tag, std::uint16_t n) { return raw(le16(tag) + le16(n)); }
    Values& u8(std::uint16_t tag, std::uint8_t v) { return raw(le16(tag) + std::string(1, static_cast<char>(v))); }
    Values& u16(std::uint16_t tag, std::uint16_t v) { return raw(le16(tag) + le16(v)); }
    Values& u32(std::uint16_t tag, std::uint32_t v) { return raw(le16(tag) + le32(v)); }
    // Just the width of 8 matters to these cases, so the content is an arbitrary filler.
    Values& f64(std::uint16_t tag) { return raw(le16(tag) + std::string(8, '\x01')); }
    Values& text(std::uint16_t tag, const std::string& t)
    {
        // The count byte includes the closing zero: "Zeta" gives the tag, 5, four letters and a
        // zero, 8 bytes in all. One byte holds the count, so t may have at most 254 characters.
        return raw(le16(tag) + std::string(1, static_cast<char>(t.size() + 1)) + t + std::string(1, '\0'));
    }
    // Unlike text(), the count takes two bytes and there is no closing zero to include, so 300
    // letters are counted as 300.
    Values& longText(std::uint16_t tag, const std::string& t) { return raw(le16(tag) + le16(static_cast<std::uint16_t>(t.size())) + t); }
    // The size has to be written first, because the data tag is followed directly by the bytes,
    // with no count of its own. A block of 70 bytes takes 6 + 2 + 70 = 78.
    Values& block(const std::string& data) { return u32(VID_DATA_SIZE, static_cast<std::uint32_t>(data.size())).raw(le16(VID_DATA) + data); }
    Values& raw(const std::string& b)
    {
        bytes += b;
        return *this;
    }
};

std::string record(const Values& values, const std::vector<std::string>& nested = {})
{
    // The zero tag ends the record's own values, and the nested records follow it. They still lie
    // inside the outer record's length.
    std::string body = values.bytes + le16(0);
    for (const std::string& r : nested)
        body += r;
    // The length leaves out its own four bytes. connection() has 3 bytes of values and 2 of
    // terminator, so its field says 5 and the whole record takes 9.
    return le32(static_cast<std::uint32_t>(body.size())) + body;
}

// A record of these bytes alone, without a terminator after them.
std::string bare(const Values& values)
{
    // Without the closing tag the values run right up to the record's end, which lets a case end
    // in the middle of a tag's count or size.
    return le32(static_cast<std::uint32_t>(values.bytes.size())) + values.bytes;
}

// Three 16-bit values take 12 bytes and the 8-byte one takes 10; with the terminator and the
// length field a gauge is 28 bytes long. The offsets in the damage cases build on this layout.
std::string gauge(std::uint16_t code) { return record(Values().u16(VID_GAUGE, code).u16(1022, 10).u16(1023, 20).f64(1005)); }

std::string screen(std::uint16_t number, std::uint16_t gauges, std::uint16_t keys)
{
    std::vector<std::string> nested;
    // Codes count up from 6, so the first gauge of a screen has the same bytes as gauge(6), which
    // an expected message below measures.
    for (std::uint16_t i = 0; i < gauges; ++i)
        nested.push_back(gauge(static_cast<std::uint16_t>(6 + i)));
    for (std::uint16_t i = 0; i < keys; ++i)
        nested.push_back(record(Values().u16(1021, i).text(VID_STR_REF, "Key")));
    // The two counts announce the nested records, so they must match them in number and in order,
    // gauges before keys. screen(1, 3, 2) takes 4 + 16 + 2 bytes, then 3 gauges of 28 and 2 keys
    // of 17, which makes 140.
    return record(Values().count(TID_GAUGE, gauges).count(TID_KEYPAD_EVENT, keys).u16(VID_IDNUM, number).u16(1060, 0x1F), nested);
}

std::string connection() { return record(Values().u8(VID_CONNECTION, 3)); }
// A four-letter name makes a record of 28 bytes, so the two items of the sample image are equally
// long.
std::string item(const std::string& name) { return record(Values().u16(1040, 17).text(VID_NAME, name).f64(1045)); }

// A font table: its head and its run-length code; headCounted as the display's reader counts it.
std::string fontTable(const std::string& code, std::uint32_t unpacked, bool headCounted = false)
{
    // In the code, two equal bytes are followed by a count of further repeats less one: "cc" and 2
    // stand for three c, and two zeros and 0xFF for 256 zeros. The head takes 8 bytes, and its
    // second number may or may not include them; the check has to take both forms.
    return le32(unpacked) + le32(static_cast<std::uint32_t>(code.size() + (headCounted ? 8 : 0))) + code;
}

std::string padTo4(std::string image)
{
    // An image that already ends on a multiple of 4 gets nothing added; one of 279 bytes gets a
    // single zero.
    while (image.size() % 4 != 0)
        image += '\0';
    return image;
}

// The image followed by its font tables, each after zero bytes up to a multiple of 4.
std::string withFonts(std::string image, const std::vector<std::string>& tables)
{
    // Padding goes in front of a table and never behind the last one, so the result ends with the
    // last table's final byte. A case can then append bytes and know exactly where they start.
    for (const std::string& table : tables)
        image = padTo4(image) + table;
    return image;
}

// The magic, the length field, the header of the lists' counts and the lists.
std::string image(const std::vector<std::pair<std::uint16_t, std::vector<std::string>>>& lists)
{
    // Built apart from the magic because the length field in front of it needs its size.
    std::string body;
    for (const auto& [tag, records] : lists)
        body += le16(tag) + le16(static_cast<std::uint16_t>(records.size()));
    // A zero tag closes the header, so the first record starts at 20 + 4 * lists + 2: byte 26 with
    // one list, byte 38 with four.
    body += le16(0);
    // The records must follow in the order of the header entries, since nothing in a record says
    // which list it belongs to.
    for (const auto& list : lists)
        for (const std::string& r : list.second)
            body += r;
    // The explicit 16 takes in the magic's last byte, 0x1A. The length counts from byte 20, so the
    // records end at 20 plus the field's value.
    return std::string("Vx99 v3.00 file\x1A", 16) + le32(static_cast<std::uint32_t>(body.size())) + body;
}

std::string typical()
{
    // The sample that the damage cases cut and overwrite. Its header has four entries, at bytes
    // 20, 24, 28 and 32. The records start at 38 (connection), 47 (backup), 61 and 201 (screens),
    // 223 and 251 (items), and the image ends at 279. Changing a record here shifts the fixed
    // offsets and the gap before the font tables.
    return image({ { TID_CONNECTION, { connection() } }, { TID_BACKUP, { record(Values().text(VID_NAME, "Zeta")) } },
        { TID_SCREEN_PAGES, { screen(1, 3, 2), screen(2, 0, 0) } }, { TID_OUTPUT, { item("Qwil"), item("Vost") } } });
}

std::string check(const std::string& bytes)
{
    // The span looks into the string without copying it, so it is valid just for this call. An
    // empty result means that the image is sound.
    return setup_image::problem(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

// Each image has to give an empty problem text. The cases cover what the check must tolerate:
// empty lists, another list order, overwritten bytes after the first ten of the magic, and tag
// 1118 with a value of either 8 or 2 bytes.
TEST(SetupImageCheck, SoundImagesPass)
{
    const std::string base = typical();
    // "ab" four times, then "c", then 300 zeros: a b a b a b a b c, then 256 and 44 zeros
    const std::string code = std::string("abababab") + "c" + std::string("\0\0\xFF", 3) + std::string("\0\0\x2B", 3);
    // The unpacked sizes follow from the codes: nine single bytes and 256 + 44 zeros make 309,
    // "zz" with 2 makes 3. In "abb" the code ends right after the pair, which then stands for just
    // its two bytes, so 3 again.
    const struct
    {
        const char* name;
        std::string image;
    } cases[] = {
        { "no records but a connection", image({ { TID_CONNECTION, { connection() } }, { TID_SCREEN_PAGES, {} }, { TID_OUTPUT, {} } }) },
        { "every kind of record", base },
        { "bytes 10 to 13 overwritten with the total length", std::string(base).replace(10, 4, le32(static_cast<std::uint32_t>(base.size()))) },
        { "the lists in another order", image({ { TID_OUTPUT, { item("Qwil") } }, { TID_SCREEN_PAGES, { screen(4, 1, 1) } }, { TID_CONNECTION, { connection() } } }) },
        { "a data block after its size", image({ { TID_OUTPUT, { record(Values().u16(1040, 17).block(std::string(70, 'd'))) } } }) },
        { "texts of both lengths and a counted tag", image({ { TID_OUTPUT, { record(Values().u16(1040, 3).count(500, 7).longText(1135, std::string(300, 't')).text(2001, "x")) } } }) },
        { "a value wider in the store than in the reader's table", image({ { TID_OUTPUT, { record(Values().u16(1040, 3).raw(le16(1118) + std::string(8, '\x02'))) } } }) },
        { "a value of the reader's width", image({ { TID_OUTPUT, { record(Values().u16(1040, 3).u16(1118, 9)) } } }) },
        { "one font table", withFonts(base, { fontTable(code, 9 + 300) }) },
        { "two font tables", withFonts(base, { fontTable(code, 309), fontTable("zz\x02", 3) }) },
        { "font tables counting their head", withFonts(base, { fontTable(code, 309, true), fontTable("zz\x02", 3, true) }) },
        { "a font table ending in a pair without its count", withFonts(base, { fontTable("abb", 3) }) },
    };
    for (const auto& c : cases) {
        // Names the case in a failure message, as the images themselves are not readable there.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check(c.image), "");
    }
}

// Each case damages one thing and expects the whole message, byte offsets included. The offsets
// are computed from the same builders that make the image, so that they follow a change in a
// record's size.
TEST(SetupImageCheck, DamagedImagesAreRefusedWithWhatIsWrongAndWhere)
{
    const std::string base = typical();
    const auto at = [](std::size_t offset) { return std::to_string(offset); };
    const std::string size = std::to_string(base.size());
    // Magic and length field take 20 bytes, the four header entries 4 each and the closing tag 2,
    // which gives 38.
    const std::size_t firstRecord = 20 + 4 * 4 + 2;
    const std::size_t connectionEnd = firstRecord + connection().size();
    const std::size_t backupEnd = connectionEnd + record(Values().text(VID_NAME, "Zeta")).size();
    const std::size_t screenEnd = backupEnd + screen(1, 3, 2).size();
    // Skips the screen's length field, its four 4-byte values and its terminator: 61 + 22 = 83.
    const std::size_t firstGauge = backupEnd + 4 + 4 * 4 + 2;
    // Overwrites in place and keeps the size, so the offsets above and the length field still hold
    // for everything the case did not change.
    const auto changed = [&](std::size_t offset, const std::string& bytes) { return std::string(base).replace(offset, bytes.size(), bytes); };
    // Unpacks to 5 bytes, so a head that says 6 is wrong. The table itself is 8 + 5 = 13 bytes
    // long.
    const std::string code("abcc\x02", 5); // a, b and three c
    // The cases follow the order in which an image is laid out: magic, length field, header,
    // records, font tables. One wrong number may show up later than where it was made: a gauge
    // count of 4 instead of 3 takes the first key as a gauge, so the message names key 2 of 2, at
    // the screen's end.
    const struct
    {
        const char* name;
        // The length field is set as total size less 20, so less 24 puts the end 4 bytes too early
        // and less 18 puts it 2 bytes too late. The latter case adds two bytes, or the image would
        // count as cut short instead.
        std::string image;
        // Bytes after a table are reported by what they look like. Forty bytes of 0x5A right after
        // a table that ends on a multiple of 4 are read as the head of table 2, with a huge size;
        // after a table that leaves a gap they are no font table.
        std::string problem;
    } cases[] = {
        { "empty", "", "empty" },
        { "14 bytes", base.substr(0, 14), "cut short: 14 bytes, a setup image has more than 14" },
        { "no magic", "Vx98" + base.substr(4), "not a setup image: it does not start with \"Vx99 v3.00\"" },
        { "cut at 15 bytes", base.substr(0, 15), "cut short: its 15 bytes end before its length field (bytes 16 to 19)" },
        { "cut at 64 bytes", base.substr(0, 64), "cut short: its length field says its records end at byte " + size + ", but it holds only 64 bytes" },
        { "cut in half", base.substr(0, base.size() / 2),
            "cut short: its length field says its records end at byte " + size + ", but it holds only " + std::to_string(base.size() / 2) + " bytes" },
        { "a length field short of the records", changed(16, le32(static_cast<std::uint32_t>(base.size() - 24))),
            "damaged: its item record 2 of 2 (at byte " + at(base.size() - item("Vost").size()) + "): it is "
                + std::to_string(item("Vost").size() - 4) + " bytes long and runs past the end of the records (byte " + at(base.size() - 4) + ")" },
        { "a length field past the records", changed(16, le32(static_cast<std::uint32_t>(base.size() - 18))) + "\x01\x02",
            "damaged: its records end at byte " + size + ", its length field says byte " + at(base.size() + 2) },
        { "a header tag that counts no records", changed(24, le16(1003)), "damaged: its header entry at byte 24 has the tag 1003, which counts no records" },
        { "a header counting a kind twice", changed(28, le16(TID_CONNECTION)), "damaged: its header counts the connection records twice (at byte 28)" },
        { "a header count one too many", changed(34, le16(3)),
            "damaged: its item record 3 of 3 (at byte " + size + "): its length field runs past the end of the records (byte " + size + ")" },
        { "a header count one too few", changed(34, le16(1)), "damaged: its records end at byte " + at(base.size() - item("Vost").size()) + ", its length field says byte " + size },
        { "garbage after a sound header", base.substr(0, firstRecord) + std::string(base.size() - firstRecord, '\x5A'),
            "damaged: its connection record 1 of 1 (at byte " + at(firstRecord) + "): it is 1515870810 bytes long and runs past the end of the records (byte " + size + ")" },
        { "a record's terminator overwritten", changed(connectionEnd - 2, le16(1091)),
            "damaged: its connection record 1 of 1 (at byte " + at(firstRecord) + "): the value of tag 1091 at byte "
                + at(connectionEnd - 2) + " runs past its end (byte " + at(connectionEnd) + ")" },
        { "a screen's first value overwritten to end its values", changed(backupEnd + 4, le16(0xFFFF)),
            "damaged: its screen record 1 of 2 (at byte " + at(backupEnd) + "): its values and its gauge and key records end at byte "
                + at(backupEnd + 6) + ", " + std::to_string(screenEnd - backupEnd - 6) + " bytes before its end" },
        { "a gauge's value overwritten to end its values", changed(firstGauge + 8, le16(0xFFFF)),
            "damaged: its screen record 1 of 2 (at byte " + at(backupEnd) + "): its gauge record 1 of 3 (at byte " + at(firstGauge)
                + "): its values end at byte " + at(firstGauge + 10) + ", " + std::to_string(gauge(6).size() - 10) + " bytes before its end" },
        { "a screen's gauge count one too many", changed(backupEnd + 6, le16(4)),
            "damaged: its screen record 1 of 2 (at byte " + at(backupEnd) + "): its key record 2 of 2 (at byte " + at(screenEnd)
                + "): its length field runs past the end of the records (byte " + at(screenEnd) + ")" },
        { "a text's length overwritten", changed(connectionEnd + 6, std::string(1, '\x40')),
            "damaged: its backup record 1 of 1 (at byte " + at(connectionEnd) + "): the value of tag 1002 at byte " + at(connectionEnd + 4)
                + " runs past its end (byte " + at(backupEnd) + ")" },
        // a record whose last bytes are a tag without the count or size after it, the file ending there
        { "a text's tag without its count at the end", image({ { TID_OUTPUT, { bare(Values().u16(1040, 17).raw(le16(VID_NAME))) } } }),
            "damaged: its item record 1 of 1 (at byte 26): its values run past its end (byte 36)" },
        { "a long text's tag without its count at the end", image({ { TID_OUTPUT, { bare(Values().u16(1040, 17).raw(le16(1135) + "\x01")) } } }),
            "damaged: its item record 1 of 1 (at byte 26): its values run past its end (byte 37)" },
        { "a data size's tag without its value at the end", image({ { TID_OUTPUT, { bare(Values().u16(1040, 17).raw(le16(VID_DATA_SIZE) + "\x01\x02\x03")) } } }),
            "damaged: its item record 1 of 1 (at byte 26): its values run past its end (byte 39)" },
        { "records nested in an item", image({ { TID_OUTPUT, { record(Values().u16(1040, 17).count(TID_GAUGE, 1), { gauge(7) }) } } }),
            "damaged: its item record 1 of 1 (at byte 26): its values end at byte 40, " + std::to_string(gauge(7).size()) + " bytes before its end" },
        { "a data block without its size", image({ { TID_OUTPUT, { record(Values().u16(1040, 17).raw(le16(VID_DATA) + "dd")) } } }),
            "damaged: its item record 1 of 1 (at byte 26): its data block at byte 34 (tag 1063) has no size (tag 1066) before it" },
        { "a font table cut short", padTo4(base) + fontTable(code, 5).substr(0, 10),
            "cut short: its font table 1 (at byte " + at(padTo4(base).size()) + ") runs to byte " + at(padTo4(base).size() + 13) + ", but it holds only "
                + at(padTo4(base).size() + 10) + " bytes" },
        { "a font table head cut short", padTo4(base) + "\x01\x02\x03", "cut short: its font table 1 (at byte " + at(padTo4(base).size()) + ") ends inside its 8-byte head, but it holds only " + at(padTo4(base).size() + 3) + " bytes" },
        { "a font table unpacking to another size", padTo4(base) + fontTable(code, 6),
            "damaged: its font table 1 (at byte " + at(padTo4(base).size()) + ") unpacks to 5 bytes, not the 6 it gives" },
        { "a gap before a font table that is not zero", base + std::string(padTo4(base).size() - base.size(), '\x07') + fontTable(code, 5),
            padTo4(base).size() > base.size() ? "damaged: the gap before its font table 1 holds a byte that is not zero (byte " + size + ")" : "" },
        { "garbage after the last record", base + std::string(40, '\x5A'),
            "damaged: it holds 40 bytes after its records (from byte " + size + ") that are no font table" },
        { "garbage in the gap after two font tables", withFonts(base, { fontTable("abcdefgh", 8), fontTable("abcde", 5) }) + std::string(40, '\x5A'),
            "damaged: it holds 40 bytes after its last font table (from byte " + at(padTo4(base).size() + 16 + 13)
                + ") that are no font table" },
        { "a byte after the last font table", withFonts(base, { fontTable("abcde", 5) }) + "\x01",
            "damaged: it holds 1 byte after its last font table (from byte " + at(padTo4(base).size() + 13)
                + ") that is no font table" },
        { "a gap that is not zero between two font tables", withFonts(base, { fontTable("abcde", 5) }) + "\x07\x07\x07" + fontTable("abcdefgh", 8),
            "damaged: the gap before its font table 2 holds a byte that is not zero (byte " + at(padTo4(base).size() + 13) + ")" },
        { "garbage after the last font table", withFonts(base, { fontTable("abcdefgh", 8) }) + std::string(40, '\x5A'),
            "cut short: its font table 2 (at byte " + at(padTo4(base).size() + 16) + ") runs to byte "
                + at(padTo4(base).size() + 16 + 8 + 0x5A5A5A5Au) + ", but it holds only " + at(padTo4(base).size() + 16 + 40) + " bytes" },
    };
    // Without a gap the cases about its bytes would test nothing: 279 bytes need one zero to reach
    // 280. An assertion stops the test here, before misleading failures.
    ASSERT_NE(padTo4(base).size(), base.size()) << "the sample needs a gap before its font tables";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(check(c.image), c.problem);
    }
}

// Every value id the store knows is written in the image with the width the store gives it (texts
// with their one-byte count, long texts with a two-byte one).
TEST(SetupImageCheck, TheImageFormatsValueSizesAreTheStoresWidths)
{
    using K = setup_image::ValueSizeKind;
    // Counts the ids really compared, so that a store which knows no ids cannot let the loop pass
    // without a check.
    int compared = 0;
    for (std::uint32_t vid = 1000; vid < 14000; ++vid) {
        // Skips ids unknown to the store and those whose form in the image differs from the
        // store's. Of these, the data block, its size, 4000 and 4001 are checked after the loop.
        if (CBX_vidType(vid) == 0 || vid == VID_DATA || vid == VID_DATA_SIZE || vid == 2006 || vid == 2009 || vid == 4000 || vid == 4001)
            continue;
        SCOPED_TRACE(vid);
        // The cast loses nothing, as the loop stays below 14000.
        const setup_image::ValueSize size = setup_image::imageValueSize(static_cast<std::uint16_t>(vid));
        if (CBX_isVariableSize(vid)) {
            EXPECT_EQ(size.kind, K::Prefix8);
        } else if (CBX_isLongVariableSize(vid)) {
            EXPECT_EQ(size.kind, K::Prefix16);
        } else {
            EXPECT_EQ(size.kind, K::Fixed);
            // A fixed width does not depend on a text's length, so 0 is passed for it.
            EXPECT_EQ(size.size, CBX_vidSize(vid, 0));
        }
        ++compared;
    }
    // A floor and not an exact number, so the store can gain or lose a few ids without breaking
    // the test.
    EXPECT_GT(compared, 1000);
    // The rest as the image format gives them: a data block after its size, the two values without a
    // count as the display reads them.
    EXPECT_EQ(setup_image::imageValueSize(VID_DATA_SIZE).kind, K::RawLength);
    // The block has no count of its own; its length comes from the size value that precedes it.
    EXPECT_EQ(setup_image::imageValueSize(VID_DATA).kind, K::RawBlock);
    EXPECT_EQ(setup_image::imageValueSize(4000).size, 4u);
    EXPECT_EQ(setup_image::imageValueSize(4001).size, 4u);
}

} // namespace
