// The display's custom code page: choosing, placing, the stored form; and the command packets.
#include "trelliq/common/code_page.h"

#include "platform/codepage/codepage.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Gives an empty string for a code point that appendUtf8 refuses.
std::string utf8(std::uint32_t c)
{
    std::string text;
    appendUtf8(c, text);
    return text;
}

// Success also yields a text, so a table accepted by mistake shows up as a mismatch in the
// comparison.
std::string errorOf(const std::vector<std::uint8_t>& bytes)
{
    try {
        readCustomCodePage(bytes.data(), bytes.size());
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no error";
}

// Every byte stands for one code point and back.
void expectConsistent(const CustomCodePage& table)
{
    EXPECT_TRUE(std::is_sorted(table.codePoints.begin(), table.codePoints.end()));
    const std::array<std::uint32_t, 128> glyphs = glyphCodePoints(table);
    // Only the bytes from 0x80 up depend on the table; each of them must show some character, even
    // where the text needed none.
    for (unsigned b = 0x80; b < 0x100; ++b) {
        const std::uint32_t c = codePointForByte(glyphs, static_cast<std::uint8_t>(b));
        EXPECT_NE(c, 0u) << b;
    }
}

// Without a character above ASCII the table is marked with kSystemCodePage, and its upper half
// matches Windows-1252.
TEST(CodePage, AsciiTextsKeepTheSystemCodePage)
{
    CodePageBuilder builder;
    builder.addText("Oil pressure 12.5 bar");
    const CustomCodePage table = builder.build();
    EXPECT_EQ(table.codePage, kSystemCodePage);
    expectConsistent(table);
    const std::array<std::uint32_t, 128> glyphs = glyphCodePoints(table);
    for (unsigned b = 0x80; b < 0x100; ++b) {
        const std::wstring own = platform::codepage::toWide(1252, std::string(1, char(b)));
        // The glyph array begins at byte 0x80, so byte 0x80 has index 0 and byte 0xFF index 127.
        EXPECT_EQ(glyphs[b - 0x80], std::uint32_t(own[0])) << b;
    }
    EXPECT_EQ(encodeText(table, "A\xE2\x82\xAC"), "A\x80"); // the euro sign at its own byte
}

// Windows-1252 has é at 0xE9 but no alpha. Alpha is given the lowest free byte, 0x80, which is
// free because the text has no euro sign.
TEST(CodePage, CharactersNoCodePageHoldsTakeFreeBytes)
{
    CodePageBuilder builder;
    builder.addText("Caf\xC3\xA9 \xCE\xB1"); // é and alpha
    const CustomCodePage table = builder.build();
    EXPECT_EQ(table.codePage, 1252);
    EXPECT_EQ(table.byteFor(0xE9), 0xE9);
    EXPECT_EQ(table.byteFor(0x3B1), 0x80);
    EXPECT_EQ(table.byteFor('A'), 'A');
    EXPECT_EQ(table.byteFor(0x20AC), ' '); // the euro sign gave its byte to alpha
    // Traced: alpha gives 0x80, the equals sign itself, é gives 0xE9, and the euro sign, now
    // without a byte, a space.
    EXPECT_EQ(encodeText(table, "\xCE\xB1=\xC3\xA9\xE2\x82\xAC"), "\x80=\xE9 ");
    expectConsistent(table);
}

// The edges above ASCII: U+0080 is collected like any other character; a character whose own byte
// is 0x80 keeps it ahead of those that need a free byte; byte 0x80 shows its glyph.
TEST(CodePage, TheFirstCodePointAndByteAboveAscii)
{
    CodePageBuilder plain;
    plain.addText("A");
    // byteFor takes a code point, so 0x80 means the control character U+0080 here, not the byte
    // that shows the euro sign in Windows-1252.
    EXPECT_EQ(plain.build().byteFor(0x80), ' ') << "U+0080 is not ASCII";

    CodePageBuilder del;
    del.addText("A\x7F");
    const CustomCodePage withDel = del.build();
    EXPECT_EQ(withDel.byteFor(0x7F), 0x7F) << "U+007F is ASCII, no byte above it";
    // The upper half must equal that of a plain ASCII text, which shows that U+007F used up no
    // byte there.
    EXPECT_EQ(glyphCodePoints(withDel), glyphCodePoints(plain.build()));

    CodePageBuilder control;
    control.addText("\xC2\x80");
    // Which byte it gets is left open; a space would mean that it had been dropped.
    EXPECT_NE(control.build().byteFor(0x80), ' ') << "U+0080 is collected";

    CodePageBuilder both;
    // Alpha comes first on purpose: if bytes were handed out in text order, it would take 0x80
    // before the euro sign could claim it.
    both.addText("\xCE\xB1\xE2\x82\xAC"); // alpha, then the euro sign
    const CustomCodePage table = both.build();
    EXPECT_EQ(table.byteFor(0x20AC), 0x80) << "the euro sign at its own byte";
    EXPECT_EQ(table.byteFor(0x3B1), 0x81) << "alpha at the next free one";
    const std::array<std::uint32_t, 128> glyphs = glyphCodePoints(table);
    EXPECT_EQ(codePointForByte(glyphs, 0x80), 0x20ACu);
    // Bytes below 0x80 have no place in the glyph array and stand for themselves.
    EXPECT_EQ(codePointForByte(glyphs, 0x7F), 0x7Fu);
}

TEST(CodePage, CyrillicTextPicksItsCodePage)
{
    CodePageBuilder builder;
    builder.addText("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"); // "Привет"
    const CustomCodePage table = builder.build();
    EXPECT_EQ(table.codePage, 1251);
    // Windows-1251 keeps U+0410 to U+044F in one run from 0xC0, so U+041F lies at 0xC0 + 0x0F =
    // 0xCF.
    EXPECT_EQ(table.byteFor(0x41F), 0xCF);
    expectConsistent(table);
}

TEST(CodePage, MoreCharactersThanBytes)
{
    CodePageBuilder builder;
    std::string text;
    // 200 ideographs compete for the 128 bytes above ASCII, so 72 of them go without.
    for (std::uint32_t c = 0x4E00; c < 0x4E00 + 200; ++c)
        text += utf8(c);
    builder.addText(text);
    const CustomCodePage table = builder.build();
    // The 128 lowest find a byte, the rest print as spaces.
    EXPECT_EQ(table.byteFor(0x4E00), 0x80);
    // Bytes are given out in ascending order of code point: the 128th character gets 0x80 + 127 =
    // 0xFF, the last one.
    EXPECT_EQ(table.byteFor(0x4E00 + 127), 0xFF);
    EXPECT_EQ(table.byteFor(0x4E00 + 128), ' ');
    expectConsistent(table);
}

TEST(CodePage, InvalidSequencesEndTheText)
{
    CodePageBuilder builder;
    // é is collected, 0xFF can't begin a sequence, and the alpha behind it is never reached.
    builder.addText("\xC3\xA9\xFF\xCE\xB1");
    const CustomCodePage table = builder.build();
    EXPECT_EQ(table.byteFor(0x3B1), ' '); // never collected
    // 0xC3 announces a second byte, but the bracket is not a continuation byte. The output ends
    // before it, with no space put in its place.
    EXPECT_EQ(encodeText(table, "ab\xC3(cd"), "ab");
    const char* p = "\xE2\x82";
    // 0xE2 announces three bytes and the end comes after two; the end pointer must stop the
    // decoder from reading on.
    EXPECT_EQ(decodeUtf8(p, p + 2), 0u); // cut short
    std::string out;
    // The first value above the Unicode range writes nothing at all.
    appendUtf8(0x110000, out);
    EXPECT_TRUE(out.empty());
    appendUtf8(0x1F600, out);
    const char* q = out.data();
    EXPECT_EQ(decodeUtf8(q, out.data() + out.size()), 0x1F600u);
    // decodeUtf8 moves the pointer it is given past what it has read, here the four bytes of
    // U+1F600.
    EXPECT_EQ(q, out.data() + 4);
}

// Each sequence length at its first and last lead byte, continuation bytes at their limits, and
// what is refused; a refused or cut sequence leaves the position where it was.
TEST(CodePage, Utf8SequencesAtTheirLimits)
{
    struct Case
    {
        const char* name;
        // A string made from a literal ends at its first zero byte, so a case with one inside
        // would need an explicit length.
        std::string bytes;
        std::uint32_t code; // 0: refused
        std::size_t used;
    };
    // A sequence is put together from the low bits of its bytes: E0 A0 80 gives 0 << 12 | 0x20 <<
    // 6 | 0 = 0x800.
    const Case cases[] = {
        { "last single byte", "\x7F", 0x7F, 1 },
        { "first two-byte lead", "\xC0\x81", 0x01, 2 },
        { "lowest two-byte character", "\xC2\x80", 0x80, 2 },
        { "last two-byte lead", "\xDF\xBF", 0x7FF, 2 },
        { "first three-byte lead", "\xE0\xA0\x80", 0x800, 3 },
        { "last three-byte lead", "\xEF\xBF\xBF", 0xFFFF, 3 },
        { "first four-byte lead", "\xF0\x90\x80\x80", 0x10000, 4 },
        { "last four-byte lead", "\xF7\xBF\xBF\xBF", 0x1FFFFF, 4 },
        { "a five-byte lead", "\xF8\x88\x80\x80\x80", 0, 0 },
        { "a continuation byte first", "\x80", 0, 0 },
        { "lowest continuation byte", "\xC3\x80", 0xC0, 2 },
        { "highest continuation byte", "\xC3\xBF", 0xFF, 2 },
        { "a continuation below its range", "\xC3\x7F", 0, 0 },
        { "a continuation above its range", "\xC3\xC0", 0, 0 },
        { "a second byte missing", "\xC3", 0, 0 },
        { "a fourth byte missing", "\xF0\x90\x80", 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* p = c.bytes.data();
        EXPECT_EQ(decodeUtf8(p, c.bytes.data() + c.bytes.size()), c.code);
        EXPECT_EQ(static_cast<std::size_t>(p - c.bytes.data()), c.used);
    }
    struct Written
    {
        std::uint32_t code;
        const char* bytes;
    };
    // The pairs lie on both sides of each change of length: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF
    // and 0x10000. The last entry is the highest code point there is.
    const Written written[] = {
        { 0x7F, "\x7F" }, { 0x80, "\xC2\x80" }, { 0x7FF, "\xDF\xBF" }, { 0x800, "\xE0\xA0\x80" },
        { 0xFFFF, "\xEF\xBF\xBF" }, { 0x10000, "\xF0\x90\x80\x80" }, { 0x10FFFF, "\xF4\x8F\xBF\xBF" },
    };
    for (const Written& w : written) {
        SCOPED_TRACE(w.code);
        EXPECT_EQ(utf8(w.code), std::string(w.bytes));
    }
}

// The stored form is 162 words, or 648 bytes, led by the count 128 and the code page.
TEST(CodePage, StoredFormReadsBack)
{
    CodePageBuilder builder;
    builder.addText("\xC3\xA9\xCE\xB1");
    const CustomCodePage table = builder.build();
    const std::vector<std::uint32_t> words = table.store();
    ASSERT_EQ(words.size(), 162u);
    EXPECT_EQ(words[0], 128u);
    EXPECT_EQ(words[1], 1252u);
    std::vector<std::uint8_t> bytes(words.size() * 4);
    // Written low byte first whatever the host's own order: 1252 is 0x04E4 and becomes E4 04 00
    // 00.
    for (std::size_t i = 0; i < words.size(); ++i)
        for (int k = 0; k < 4; ++k)
            bytes[4 * i + k] = static_cast<std::uint8_t>(words[i] >> (8 * k));
    ASSERT_EQ(bytes.size(), kCustomCodePageBytes);
    const CustomCodePage read = readCustomCodePage(bytes.data(), bytes.size());
    EXPECT_EQ(read.codePage, table.codePage);
    EXPECT_EQ(read.codePoints, table.codePoints);
    EXPECT_EQ(read.bytes, table.bytes);

    // The count is judged before the length: four bytes holding 127 are already an unsupported
    // format, while two bytes can't hold a count and are a read error.
    struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        { "one byte short", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1), "read error" },
        { "no count", { 128, 0 }, "read error" },
        { "empty", {}, "read error" },
        { "other count", [&] { auto b = bytes; b[0] = 127; return b; }(), "Unsupported codepage table format" },
        { "only another count", { 127, 0, 0, 0 }, "Unsupported codepage table format" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorOf(c.bytes), c.error);
    }
}

TEST(CommandPackets, ClockAndPlainCommands)
{
    CommandPacket packet;
    // Filled with a pattern so that any byte the packet maker leaves alone fails the comparison;
    // the expected packet is zero after its seventh byte.
    packet.fill(0xAA);
    makeSetClockPacket(LocalTime { 7, 5, 9, 31, 12, 2021 }, packet);
    // Each number is written with one decimal digit per half byte, so 31 becomes 0x31, not 0x1F.
    const CommandPacket expected { 0x03, 0x07, 0x05, 0x09, 0x31, 0x12, 0x21 };
    EXPECT_EQ(packet, expected);
    makeSetClockPacket(LocalTime { 0, 0, 0, 1, 1, 2101 }, packet);
    EXPECT_EQ(packet[6], 0x01) << "two digits of the year";

    makeCommandPacket(17, packet);
    CommandPacket plain {};
    plain[0] = 17;
    EXPECT_EQ(packet, plain);
    CommandPacket copy;
    copy.fill(1);
    copyCommandPacket(packet, copy);
    EXPECT_EQ(copy, plain);

    const LocalTime now = localTimeNow();
    // Only loose bounds are possible against a running clock. They still show that the year is a
    // full one and that months count from 1, unlike the fields of the C library's tm.
    EXPECT_GE(now.year, 2020);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
}

} // namespace
