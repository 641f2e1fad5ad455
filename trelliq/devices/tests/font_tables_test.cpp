// Font tables: the run-length code of the sheets, the stored code page, font numbers of gauges and
// groups on used screens, and texts written through the code page.
#include "trelliq/devices/font_tables.h"

#include <gtest/gtest.h>

#include <random>

#include "../../setup/tests/store_helpers.h"
#include "image_test_util.h"
#include "platform/codepage/codepage.h"
#include "trelliq/devices/setup_image_writer.h"
#include "trelliq/setup/calbrin_session.h"
#include "vork/base/log.h"

namespace {

using namespace imagetest;
using setuptest::add;

Bytes coded(const Bytes& sheet)
{
    const Bytes all = compressFontSheet(sheet);
    EXPECT_EQ(dword(all, 0), sheet.size());
    EXPECT_EQ(dword(all, 4), all.size() - 8);
    return Bytes(all.begin() + 8, all.end());
}

TEST(FontSheetCode, RunsOfEqualBytes)
{
    struct Case
    {
        const char* name;
        Bytes sheet;
        Bytes code;
    };
    const std::uint8_t a = 0xA5, b = 0x01;
    const std::vector<Case> cases {
        { "empty", {}, {} },
        { "one byte", { a }, { a } },
        { "two different", { a, b }, { a, b } },
        { "a pair", { a, a }, { a, a, 1 } },
        { "ends with a single different byte", { a, a, a, b }, { a, a, 2, b } },
        { "255 equal", Bytes(255, a), { a, a, 254 } },
        { "256 equal: one full triple", Bytes(256, a), { a, a, 255 } },
        { "257 equal: the triple and a literal", Bytes(257, a), { a, a, 255, a } },
        { "258 equal: a new run after the triple", Bytes(258, a), { a, a, 255, a, a, 1 } },
        { "512 equal", Bytes(512, a), { a, a, 255, a, a, 255 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(coded(c.sheet), c.code);
    }
    Bytes mixed(256, a);
    mixed.push_back(b);
    EXPECT_EQ(coded(mixed), (Bytes { a, a, 255, b }));
}

TEST(FontSheetCode, ExpandsToTheSheet)
{
    std::mt19937 random(57);
    for (int round = 0; round < 50; ++round) {
        Bytes sheet;
        const int runs = int(random() % 40);
        for (int r = 0; r < runs; ++r)
            sheet.insert(sheet.end(), random() % 600 + 1, static_cast<std::uint8_t>(random() % 3));
        SCOPED_TRACE(round);
        EXPECT_EQ(expandFontSheet(compressFontSheet(sheet)), sheet);
    }
}

/// A display root with screens, built item by item.
struct FontSetup
{
    FontSetup() { display = add(session.root(), EQUIP_VX24); }
    StoreItem* page(std::uint16_t number)
    {
        StoreItem* p = add(display, TID_SCREEN_PAGES);
        put<std::uint16_t>(p, VID_IDNUM, number);
        return p;
    }
    StoreItem* gauge(StoreItem* page, const char* face, std::uint16_t size, std::uint32_t style = 0)
    {
        StoreItem* g = add(page, TID_GAUGE);
        put<std::uint16_t>(g, VID_GAUGE, 7);
        if (face)
            putText(g, VID_FONT, face);
        put<std::uint16_t>(g, VID_FONT_POINT_SIZE, size);
        if (style)
            put<std::uint32_t>(g, VID_FONT_STYLE, style);
        return g;
    }
    Display::Error build(bool antiAliased = false)
    {
        FontTableBuilder builder(session, renderer);
        builder.antiAliasedFonts = antiAliased;
        const Display::Error error = builder.build();
        total = builder.total;
        return error;
    }
    std::optional<std::uint32_t> fontIndex(StoreItem* item) const
    {
        std::uint32_t v = 0;
        if (CBX_getValue(item, VID_FONT_ADDR, &v, 4) != 4)
            return std::nullopt;
        return v;
    }

    Calbrin5::LegacySession session;
    StoreItem* display;
    FakeRenderer renderer;
    std::uint32_t total = 0;
};

TEST(FontTables, GaugesWithOneFontShareOneTable)
{
    FontSetup s;
    StoreItem* p = s.page(1);
    StoreItem* a = s.gauge(p, "DejaVu Sans", 14);
    StoreItem* b = s.gauge(p, "DejaVu Sans", 14);
    StoreItem* bold = s.gauge(p, "DejaVu Sans", 14, 1);
    StoreItem* noFace = s.gauge(p, nullptr, 14);
    StoreItem* group = add(a, TID_GROUP);
    putText(group, VID_FONT, "DejaVu Sans Mono"); // size absent: 14
    StoreItem* onPageZero = s.gauge(s.page(0), "Other", 9);
    put<std::uint32_t>(onPageZero, VID_FONT_ADDR, 77);
    StoreItem* onFontPage = s.gauge(s.page(0x7FFF), "Other", 10);
    StoreItem* old = add(s.display, TID_FONT_TABLE);
    put<std::uint32_t>(old, VID_DATA_SIZE, 0);

    ASSERT_TRUE(s.build().ok());
    EXPECT_EQ(s.fontIndex(a), 0u);
    EXPECT_EQ(s.fontIndex(b), 0u);
    EXPECT_EQ(s.fontIndex(group), 1u) << "a gauge's groups come right after it";
    EXPECT_EQ(s.fontIndex(bold), 2u);
    EXPECT_EQ(s.fontIndex(noFace), std::nullopt);
    EXPECT_EQ(s.fontIndex(onPageZero), 77u) << "unused screens keep what they had";
    EXPECT_EQ(s.fontIndex(onFontPage), std::nullopt);

    ASSERT_EQ(s.renderer.rendered.size(), 3u);
    EXPECT_EQ(s.renderer.rendered[1].face, vork::String("DejaVu Sans Mono"));
    EXPECT_EQ(s.renderer.rendered[1].pointSize, 14);
    ASSERT_EQ(CBX_getItemCount(s.display, TID_FONT_TABLE), 3u) << "the old table is gone";
    std::uint32_t sizes = 0;
    for (std::uint32_t i = 0; i < 3; ++i) {
        StoreItem* table = CBX_getItem(s.display, TID_FONT_TABLE, i);
        Bytes data(CBX_getValueSize(table, VID_DATA));
        CBX_getValue(table, VID_DATA, data.data(), static_cast<std::uint32_t>(data.size()));
        const Bytes sheet = expandFontSheet(data);
        EXPECT_EQ(sheet.back(), s.renderer.rendered[i].pointSize);
        sizes += static_cast<std::uint32_t>(sheet.size());
    }
    EXPECT_EQ(s.total, sizes);

    // In the image both gauges point at the same aligned table.
    ScratchFolder folder;
    ASSERT_TRUE(SetupExporter::exportToFile(folder.path("i.bin"), s.session));
    const Bytes image = readFile(folder.path("i.bin"));
    std::vector<std::uint32_t> addresses;
    for (std::size_t i = 20; i + 6 <= 20 + dword(image, 16); ++i)
        if (word(image, i) == VID_FONT_ADDR)
            addresses.push_back(dword(image, i + 2));
    ASSERT_GE(addresses.size(), 3u);
    EXPECT_EQ(addresses[0] % 4, 0u);
    EXPECT_GE(addresses[0], 20 + dword(image, 16));
    EXPECT_EQ(addresses[0], addresses[2]) << "gauges a and b (the group of a comes between them)";
    EXPECT_NE(addresses[0], addresses[1]);
}

TEST(FontTables, AntiAliasedItemsGetNoTable)
{
    FontSetup s;
    StoreItem* p = s.page(1);
    StoreItem* smooth = s.gauge(p, "Smooth", 12);
    put<std::uint8_t>(smooth, VID_ANTI_ALIASED_FONT, 1);
    put<std::uint32_t>(smooth, VID_FONT_ADDR, 3);
    StoreItem* plain = s.gauge(p, "Plain", 12);
    ASSERT_TRUE(s.build(true).ok());
    EXPECT_EQ(s.fontIndex(smooth), std::nullopt);
    EXPECT_EQ(s.fontIndex(plain), 0u);
    EXPECT_EQ(s.renderer.rendered.size(), 1u);
}

TEST(FontTables, WithoutDisplayRootNothingChanges)
{
    Calbrin5::LegacySession session;
    add(session.root(), TID_SCREEN_PAGES);
    const std::uint64_t before = CBX_getRootHash(session.handle());
    FakeRenderer renderer;
    const Display::Error error = FontTableBuilder(session, renderer).build();
    EXPECT_EQ(error.code, Display::Failed);
    EXPECT_EQ(error.message, vork::String("Could not open display root"));
    EXPECT_EQ(CBX_getRootHash(session.handle()), before);
}

TEST(FontTables, AsciiSetupStillGetsItsCodePage)
{
    FontSetup s;
    s.gauge(s.page(1), "Face", 10);
    ASSERT_TRUE(s.build().ok());
    StoreItem* item = CBX_getItem(s.display, TID_CODEPAGE_DEF, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(get<std::uint32_t>(item, VID_CODEPAGE), 1252u);
    Bytes data(CBX_getValueSize(item, VID_DATA));
    ASSERT_EQ(data.size(), 648u);
    CBX_getValue(item, VID_DATA, data.data(), 648);
    EXPECT_EQ(dword(data, 0), 128u);
    EXPECT_EQ(dword(data, 4), 1252u);
    // The sheet draws each byte as the base code page's own character.
    const std::wstring upper = platform::codepage::toWide(1252, "\x80\xE9\xFF");
    EXPECT_EQ(s.renderer.lastCodePoints[0x80 - 32], std::uint32_t(upper[0]));
    EXPECT_EQ(s.renderer.lastCodePoints[0xE9 - 32], std::uint32_t(upper[1]));
    EXPECT_EQ(s.renderer.lastCodePoints[0xFF - 32], std::uint32_t(upper[2]));
    EXPECT_EQ(s.renderer.lastCodePoints['A' - 32], std::uint32_t('A'));
}

class LogLines : public vork::logging::LoggerPolicy
{
public:
    explicit LogLines(std::vector<std::string>& lines)
        : lines_(lines)
    {
    }
    void write(const std::string& line) override { lines_.push_back(line); }
    void flush() override { }

private:
    std::vector<std::string>& lines_;
};

TEST(FontTables, CharactersBeyondTheFreeBytesBecomeSpaces)
{
    std::vector<std::string> lines;
    vork::logging::setLogStream(std::make_unique<vork::logging::LogStream>(std::make_unique<LogLines>(lines)));
    FontSetup s;
    StoreItem* p = s.page(1);
    // 200 distinct characters that no base code page holds, 80 to a text.
    std::vector<StoreItem*> gauges;
    for (int text = 0; text < 3; ++text) {
        std::string utf8;
        for (int i = 0; i < 80 && text * 80 + i < 200; ++i)
            appendUtf8(0x4E00 + std::uint32_t(text * 80 + i), utf8);
        StoreItem* g = s.gauge(p, "Face", 10);
        CBX_setUtf8(g, VID_VARSTR, utf8.c_str());
        gauges.push_back(g);
    }
    ASSERT_TRUE(s.build().ok());
    vork::logging::setLogStream(nullptr);
    const auto warned = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("<Warning>") != std::string::npos
            && line.find("Can't fit all glyphs into custom font code page") != std::string::npos;
    });
    EXPECT_EQ(warned, 1);

    ScratchFolder folder;
    ASSERT_TRUE(SetupExporter::exportToFile(folder.path("i.bin"), s.session));
    const Bytes image = readFile(folder.path("i.bin"));
    std::size_t texts = 0, spaces = 0, high = 0;
    for (std::size_t i = 20; i + 3 < image.size(); ++i) {
        if (word(image, i) != VID_VARSTR || image[i + 2] < 40)
            continue;
        ++texts;
        const std::size_t n = image[i + 2];
        EXPECT_EQ(image[i + 2 + n], 0) << "terminated";
        for (std::size_t k = i + 3; k < i + 2 + n; ++k) {
            spaces += image[k] == ' ';
            high += image[k] >= 0x80;
        }
        i += n;
    }
    EXPECT_EQ(texts, 3u);
    EXPECT_EQ(high, 128u);
    EXPECT_EQ(spaces, 72u);
}

TEST(FontTables, TextsWithoutCodePageGoOutInTheAnsiCodePage)
{
    // Without a stored code page a UTF-8 text is converted and an ANSI text kept as it is.
    Calbrin5::LegacySession session;
    StoreItem* display = add(session.root(), EQUIP_VX24);
    StoreItem* page = add(display, TID_SCREEN_PAGES);
    StoreItem* a = add(page, TID_GAUGE);
    CBX_setUtf8(a, VID_VARSTR, "caf\xC3\xA9");
    StoreItem* b = add(page, TID_GAUGE);
    putText(b, VID_UNITS, "\xB0" "C");
    ScratchFolder folder;
    ASSERT_TRUE(SetupExporter::exportToFile(folder.path("i.bin"), session));
    const Bytes image = readFile(folder.path("i.bin"));
    const Bytes utf8Text { 0xEF, 0x03, 5, 'c', 'a', 'f', 0xE9, 0 };
    const Bytes ansiText { 0xEC, 0x03, 3, 0xB0, 'C', 0 };
    EXPECT_NE(std::search(image.begin(), image.end(), utf8Text.begin(), utf8Text.end()), image.end());
    EXPECT_NE(std::search(image.begin(), image.end(), ansiText.begin(), ansiText.end()), image.end());
}

} // namespace

TEST(FontTables, AFullTextThroughTheCodePageIsCutToFitWithAWarning)
{
    // A stored text as long as a value holds, without room for its zero: through the code page it
    // needs one byte more, so it loses its last character.
    FontSetup s;
    StoreItem* g = s.gauge(s.page(1), "Face", 10);
    const std::string full(300, 'x');
    putText(g, VID_VARSTR, full.c_str());
    ASSERT_EQ(CBX_getValueSize(g, VID_VARSTR), 255u);
    ASSERT_TRUE(s.build().ok());
    ScratchFolder folder;
    std::vector<std::string> warnings;
    ASSERT_TRUE(SetupExporter::exportToFile(
        folder.path("i.bin"), s.session, [&](const vork::String& text) { warnings.push_back(vork::toUtf8(text)); }));
    const Bytes image = readFile(folder.path("i.bin"));
    Bytes entry { 0xEF, 0x03, 0xFF };
    entry.insert(entry.end(), 254, 'x');
    entry.push_back(0);
    EXPECT_NE(std::search(image.begin(), image.end(), entry.begin(), entry.end()), image.end());
    EXPECT_EQ(warnings, std::vector<std::string> { "Text cut to 255 bytes: " + std::string(254, 'x') });
}

TEST(FontTables, ALongTextGoesOutAsStoredOrThroughTheCodePageCutTo0xFFFFBytesWithItsZero)
{
    // A long text on an output's input, stored as `stored` bytes of 'x' (the last
    // one a zero when `zero`). Without a code page the bytes go out as they are, even without a zero;
    // through the code page the text gains a zero and one that no longer fits loses its last character.
    struct Case
    {
        bool codePage;
        std::size_t stored;
        bool zero;
        std::size_t written; // 'x' bytes, then a zero when `writtenZero`
        bool writtenZero;
    };
    const Case cases[] = {
        { false, 0xFFFE, true, 0xFFFD, true },
        { false, 0xFFFE, false, 0xFFFE, false },
        { false, 0xFFFF, true, 0xFFFE, true },
        { false, 0xFFFF, false, 0xFFFF, false },
        { true, 0xFFFE, true, 0xFFFD, true },
        { true, 0xFFFE, false, 0xFFFE, true },
        { true, 0xFFFF, true, 0xFFFE, true },
        { true, 0xFFFF, false, 0xFFFE, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.codePage ? "code page, " : "as stored, ") << c.stored
                                        << (c.zero ? " bytes ending with zero" : " bytes"));
        FontSetup s;
        StoreItem* g = s.gauge(s.page(1), "Face", 10);
        StoreItem* input = add(add(s.session.root(), EQUIP_EXTERNAL, "Serial"), TID_SOURCE, "In");
        std::string stored(c.stored, 'x');
        if (c.zero)
            stored.back() = 0;
        const auto length = static_cast<std::uint32_t>(stored.size());
        ASSERT_EQ(CBX_setValue(input, VID_LONG_VARSTR, stored.data(), length), 0);
        StoreItem* output = add(s.display, TID_OUTPUT, "Pic");
        CBX_createReference(output, 65, VID_NAME, input);
        CBX_createReference(g, 1, VID_NAME, output);
        if (c.codePage)
            ASSERT_TRUE(s.build().ok());
        ScratchFolder folder;
        ASSERT_TRUE(SetupExporter::exportToFile(folder.path("i.bin"), s.session));
        const Bytes image = readFile(folder.path("i.bin"));

        const std::size_t count = c.written + (c.writtenZero ? 1 : 0);
        Bytes entry { std::uint8_t(VID_LONG_VARSTR & 0xFF), std::uint8_t(VID_LONG_VARSTR >> 8),
            std::uint8_t(count & 0xFF), std::uint8_t(count >> 8) };
        entry.insert(entry.end(), c.written, 'x');
        if (c.writtenZero)
            entry.push_back(0);
        const auto at = std::search(image.begin(), image.end(), entry.begin(), entry.end());
        EXPECT_NE(at, image.end()) << "the long text with its count";
    }
}
