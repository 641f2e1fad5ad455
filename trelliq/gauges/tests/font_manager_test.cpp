// The font manager: the ClearType list from the two cleartype.ini files, the font cache, metrics,
// the fonts handed to the system.
#include "trelliq/gauges/font_manager_wx.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "testing/testsupport.h"
#include "trelliq/gauges/gauge_renderer_gdi.h"
#include "trelliq/gauges/screen_graphics_wx.h"
#include "vork/base/exception.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"

namespace {

namespace fs = std::filesystem;

// Checks which faces FontManagerWx draws with ClearType, how it caches fonts and metrics, and what
// the drawn pixels look like as a result. In listed mode the faces are a built-in one plus the
// section names of two cleartype.ini files, found through iniIn; the tests write these files
// before they construct a manager. The ClearTypeList fixture deletes both files after each of its
// tests, so that one test's list does not reach the next. greyLevels closes the loop by drawing
// real text through GaugeRendererGdi and counting the shades.
fs::path iniIn(int folder)
{
    return fs::path(vork::toUtf8(vork::getSpecialFolder(folder, true))) / "cleartype.ini";
}

/// UTF-16 little-endian with its byte-order mark.
std::string utf16(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        // Low byte first: "A", which is 0x0041, becomes the bytes 41 00.
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

class ClearTypeList : public ::testing::Test
{
protected:
    // Runs after a failed assertion too, since these files lie in folders shared by the tests.
    // remove_all accepts a path that does not exist, and it also removes the directory that one
    // test puts in the file's place.
    ~ClearTypeList() override
    {
        fs::remove_all(iniIn(vork::FolderCommonAppData));
        fs::remove_all(iniIn(vork::FolderAppData));
    }
};

TEST_F(ClearTypeList, BuiltInFaceOnly)
{
    FontManagerWx listed(FontManagerWx::ClearTypeListed);
    // The lookup ignores case. Without a cleartype.ini the built-in face is the one found, and in
    // listed mode a face outside the list gets no antialiasing at all.
    EXPECT_TRUE(listed.isClearTypeFace(vork::String("Vizora")));
    EXPECT_TRUE(listed.isClearTypeFace(vork::String("VIZORA")));
    EXPECT_FALSE(listed.isClearTypeFace(vork::String("Arial")));
    EXPECT_EQ(listed.quality(vork::String("Vizora")), FontManagerWx::ClearTypeNatural);
    EXPECT_EQ(listed.quality(vork::String("Arial")), FontManagerWx::NonAntialiased);
    FontManagerWx all(FontManagerWx::ClearTypeAll);
    EXPECT_EQ(all.quality(vork::String("Arial")), FontManagerWx::ClearTypeNatural);
}

TEST_F(ClearTypeList, SectionsOfBothFiles)
{
    // all users: UTF-16 with a mark; the user: ANSI, with keys before any section
    qor::testing::writeFile(
        iniIn(vork::FolderCommonAppData), utf16(u"[Arial]\r\nkey=1\r\n[Courier New]\r\n"));
    // This file has no byte-order mark and holds the single byte E9 for the accented letter. Read
    // as UTF-8 it would be malformed, because E9 there begins a sequence of three bytes.
    qor::testing::writeFile(iniIn(vork::FolderAppData), "stray=1\r\n[Caf\xE9 Sans]\r\nx=y\r\n");
    FontManagerWx fonts(FontManagerWx::ClearTypeListed);
    struct Case
    {
        const wchar_t* face;
        bool listed;
    };
    // Only section names count as faces: "key" and "stray" are keys, and the empty name must not
    // match. Arial and Courier New come from one file, the accented name from the other, and
    // Vizora from neither.
    for (const Case& c : { Case { L"Arial", true }, Case { L"arial", true }, Case { L"Courier New", true },
             Case { L"Caf\u00E9 Sans", true }, Case { L"Vizora", true }, Case { L"key", false },
             Case { L"stray", false }, Case { L"", false }, Case { L"Times", false } }) {
        SCOPED_TRACE(vork::toUtf8(vork::String(c.face)));
        EXPECT_EQ(fonts.isClearTypeFace(vork::String(c.face)), c.listed);
        EXPECT_EQ(fonts.quality(vork::String(c.face)),
            c.listed ? FontManagerWx::ClearTypeNatural : FontManagerWx::NonAntialiased);
    }
}

TEST_F(ClearTypeList, AFolderInPlaceOfAFileIsSkipped)
{
    // The user's path now exists but cannot be read as a file. The faces from the file for all
    // users must still be listed.
    fs::create_directories(iniIn(vork::FolderAppData));
    qor::testing::writeFile(iniIn(vork::FolderCommonAppData), "[Arial]\r\n");
    FontManagerWx fonts(FontManagerWx::ClearTypeListed);
    EXPECT_TRUE(fonts.isClearTypeFace(vork::String("Arial")));
}

TEST_F(ClearTypeList, ScreenGraphicsDrawEveryFaceWithClearType)
{
    ScreenGraphicsWxGdi graphics;
    // The screen graphics use the mode for all faces, so the quality does not depend on a
    // cleartype.ini here.
    EXPECT_EQ(graphics.fontManager().mode(), FontManagerWx::ClearTypeAll);
    EXPECT_EQ(graphics.fontManager().quality(vork::String("Anything")), FontManagerWx::ClearTypeNatural);
    // Through the base class the very same manager must come back, not a second one with a mode
    // and a cache of its own.
    ScreenGraphics& base = graphics;
    EXPECT_EQ(&base.fontManager(), &graphics.fontManager());
    std::unique_ptr<GaugeRenderer> renderer = base.createRenderer();
    EXPECT_TRUE(dynamic_cast<GaugeRendererGdi*>(renderer.get()));
}

TEST_F(ClearTypeList, ASectionDifferingInCaseMatches)
{
    qor::testing::writeFile(iniIn(vork::FolderAppData), "[dejavu SANS]\r\n");
    FontManagerWx fonts(FontManagerWx::ClearTypeListed);
    // The section is spelt like neither query, so both answers rest on a comparison that ignores
    // case.
    EXPECT_TRUE(fonts.isAntialiased(vork::String("DejaVu Sans")));
    EXPECT_TRUE(fonts.isAntialiased(vork::String("DEJAVU SANS")));
}

// --- the font cache

const GaugeFont dejavu { vork::String("DejaVu Sans"), 14, 0 };

TEST(FontCache, FaceCutTo31CharactersButKeyKeepsAll)
{
    FontManagerWx fonts(FontManagerWx::ClearTypeAll);
    // 26 letters, 10 digits and 4 more letters make 40 characters. A GDI font record has room for
    // 31 and a terminator, so the font's name is cut. The cache key stays whole, or two long names
    // that begin with the same 31 characters would share one entry.
    const vork::String face("Abcdefghijklmnopqrstuvwxyz0123456789ABCD");
    ASSERT_EQ(face.length(), 40u);
    const wxFont font = fonts.font(GaugeFont { face, 12, 0 });
    ASSERT_TRUE(font.IsOk());
    EXPECT_EQ(font.GetFaceName(), face.mid(0, 31));
    ASSERT_EQ(fonts.cachedFonts().size(), 1u);
    EXPECT_EQ(fonts.cachedFonts()[0].face, face);
}

TEST(FontCache, EntriesByExactRecord)
{
    FontManagerWx fonts(FontManagerWx::ClearTypeAll);
    // Unlike the ClearType list, the cache tells upper from lower case. The third call finds the
    // first entry again and moves it ahead of "arial", and the fourth adds size 13, which gives
    // the order Arial 13, Arial 12, arial 12.
    fonts.font(GaugeFont { vork::String("Arial"), 12, 0 });
    fonts.font(GaugeFont { vork::String("arial"), 12, 0 });
    fonts.font(GaugeFont { vork::String("Arial"), 12, 0 });
    fonts.font(GaugeFont { vork::String("Arial"), 13, 0 });
    const std::vector<GaugeFont> keys = fonts.cachedFonts();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].pointSize, 13); // most recently used first
    EXPECT_EQ(keys[1].face, vork::String("Arial"));
    EXPECT_EQ(keys[2].face, vork::String("arial"));
    // no font for an empty record, and nothing cached for it
    EXPECT_FALSE(fonts.font(GaugeFont { vork::String(""), 12, 0 }).IsOk());
    EXPECT_FALSE(fonts.font(GaugeFont { vork::String("Arial"), 0, 0 }).IsOk());
    EXPECT_EQ(fonts.cachedFonts().size(), 3u);
}

TEST(FontCache, StyleBitsAndPixelHeight)
{
    FontManagerWx fonts(FontManagerWx::ClearTypeAll);
    struct Case
    {
        std::uint32_t style;
        bool bold;
        bool italic;
        bool underline;
    };
    // Bits 1, 2 and 4 are bold, italic and underline, so style 3 is bold and italic. 8 and 0xFFF8
    // have only higher bits set, and these must not change the font.
    for (const Case& c : { Case { 0, false, false, false }, Case { 3, true, true, false }, Case { 4, false, false, true },
             Case { 8, false, false, false }, Case { 0xFFF8, false, false, false } }) {
        SCOPED_TRACE(c.style);
        const wxFont font = fonts.font(GaugeFont { dejavu.face, 20, c.style });
        EXPECT_EQ(font.GetWeight() == wxFONTWEIGHT_BOLD, c.bold);
        EXPECT_EQ(font.GetStyle() == wxFONTSTYLE_ITALIC, c.italic);
        EXPECT_EQ(font.GetUnderlined(), c.underline);
        EXPECT_NEAR(font.GetPixelSize().y, 20, 1); // the toolkit reports it back through points
        // A font made directly from the record, without a manager, has to agree with the cached
        // one on weight.
        const wxFont plain = GaugeFont { dejavu.face, 20, c.style }.toWxFont();
        EXPECT_EQ(plain.GetWeight(), font.GetWeight());
    }
}

TEST(FontCache, MetricsAreSharedAndNeedAFont)
{
    FontManagerWx fonts(FontManagerWx::ClearTypeAll);
    std::shared_ptr<FontMetricsImpl> a = fonts.metrics(dejavu);
    // The same pointer comes back: callers with equal records share one metrics object.
    EXPECT_EQ(fonts.metrics(dejavu), a);
    EXPECT_EQ(a->textExtent(vork::String("")), (GaugeSize { 0, 0 }));
    const GaugeSize wide = a->textExtent(vork::String("WWWW"));
    EXPECT_GT(wide.width, a->textExtent(vork::String("ii")).width);
    // Asked again after another text was measured in between, the answer must be unchanged.
    EXPECT_EQ(a->textExtent(vork::String("WWWW")), wide);
    // a text of the same length right after it is measured anew
    EXPECT_LT(a->textExtent(vork::String("iiii")).width, wide.width);
    EXPECT_GT(a->charHeight(), 10);
    EXPECT_EQ(a->lineHeight(), a->charHeight());
    // font() answers such a record with a font that is not Ok, but metrics has nothing to measure
    // with and throws.
    for (const GaugeFont& empty : { GaugeFont { vork::String(""), 14, 0 }, GaugeFont { dejavu.face, 0, 0 } }) {
        try {
            fonts.metrics(empty);
            // Reached only when metrics returned normally, which would otherwise go unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const std::domain_error& e) {
            EXPECT_STREQ(e.what(), "FontManagerWx unexpected cache fail");
        }
    }
}

/// The number of distinct grey levels of text drawn in white on black.
std::size_t greyLevels(FontManagerWx& fonts, const vork::String& face)
{
    // White text on black without antialiasing leaves just the values 0 and 255, two levels.
    // Blended edges add values in between, so a count above 2 means smoothed text.
    wxBitmap bitmap(80, 30, 24);
    GaugeRendererGdi renderer(fonts);
    renderer.beginDrawUnclipped(bitmap);
    renderer.setBrush({ 0, 0, 0, 255 });
    renderer.clear();
    renderer.setFont(GaugeFont { face, 18, 0 }, { 255, 255, 255, 255 });
    renderer.drawText(vork::String("Hgw"), { 2, 2 });
    renderer.endDraw();
    // Taken after endDraw, when the renderer has finished with the bitmap.
    const wxImage image = bitmap.ConvertToImage();
    // The red channel alone is enough, since blended edge pixels show red values between the two
    // extremes.
    std::set<int> levels;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            levels.insert(image.GetRed(x, y));
    return levels.size();
}

TEST_F(ClearTypeList, AntialiasingPerFace)
{
    FontManagerWx listed(FontManagerWx::ClearTypeListed);
    // "Vizora" is listed without any cleartype.ini (the system draws it in a stand-in face)
    EXPECT_GT(greyLevels(listed, vork::String("Vizora")), 2u);
    // The same face and text give exactly 2 levels here and more with ClearTypeAll below, so the
    // difference comes from the mode alone.
    EXPECT_EQ(greyLevels(listed, dejavu.face), 2u);
    FontManagerWx all(FontManagerWx::ClearTypeAll);
    EXPECT_GT(greyLevels(all, dejavu.face), 2u);
}

TEST(GaugeFont, SameFont)
{
    const GaugeFont a { vork::String("Arial"), 12, GaugeFont::Bold };
    // Equality is exact in the face with its case, in the size and in the whole style value: 3
    // differs from 1 by the italic bit and is another font. The cache keys above are told apart in
    // the same way.
    EXPECT_TRUE(a == (GaugeFont { vork::String("Arial"), 12, 1 }));
    EXPECT_FALSE(a == (GaugeFont { vork::String("arial"), 12, 1 }));
    EXPECT_FALSE(a == (GaugeFont { vork::String("Arial"), 13, 1 }));
    EXPECT_FALSE(a == (GaugeFont { vork::String("Arial"), 12, 3 }));
}

} // namespace
