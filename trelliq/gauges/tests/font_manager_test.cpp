// The font manager's ClearType list from the two cleartype.ini files, and the screen graphics' manager.
#include "trelliq/gauges/font_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/testsupport.h"
#include "trelliq/gauges/screen_graphics.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"

namespace {

namespace fs = std::filesystem;

fs::path iniIn(int folder)
{
    return fs::path(vork::toUtf8(vork::getSpecialFolder(folder, true))) / "cleartype.ini";
}

/// UTF-16 little-endian with its byte-order mark.
std::string utf16(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

class ClearTypeList : public ::testing::Test
{
protected:
    ~ClearTypeList() override
    {
        fs::remove_all(iniIn(vork::FolderCommonAppData));
        fs::remove_all(iniIn(vork::FolderAppData));
    }
};

TEST_F(ClearTypeList, BuiltInFaceOnly)
{
    FontManagerWx listed(FontManagerWx::ClearTypeListed);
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
    qor::testing::writeFile(iniIn(vork::FolderAppData), "stray=1\r\n[Caf\xE9 Sans]\r\nx=y\r\n");
    FontManagerWx fonts(FontManagerWx::ClearTypeListed);
    struct Case
    {
        const wchar_t* face;
        bool listed;
    };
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
    fs::create_directories(iniIn(vork::FolderAppData));
    qor::testing::writeFile(iniIn(vork::FolderCommonAppData), "[Arial]\r\n");
    FontManagerWx fonts(FontManagerWx::ClearTypeListed);
    EXPECT_TRUE(fonts.isClearTypeFace(vork::String("Arial")));
}

TEST_F(ClearTypeList, ScreenGraphicsDrawEveryFaceWithClearType)
{
    ScreenGraphicsWxGdi graphics;
    EXPECT_EQ(graphics.fontManager().mode(), FontManagerWx::ClearTypeAll);
    EXPECT_EQ(graphics.fontManager().quality(vork::String("Anything")), FontManagerWx::ClearTypeNatural);
    ScreenGraphics& base = graphics;
    EXPECT_EQ(&base.fontManager(), &graphics.fontManager());
}

TEST(GaugeFont, SameFont)
{
    const GaugeFont a { vork::String("Arial"), 12, GaugeFont::Bold };
    EXPECT_TRUE(a == (GaugeFont { vork::String("Arial"), 12, 1 }));
    EXPECT_FALSE(a == (GaugeFont { vork::String("arial"), 12, 1 }));
    EXPECT_FALSE(a == (GaugeFont { vork::String("Arial"), 13, 1 }));
    EXPECT_FALSE(a == (GaugeFont { vork::String("Arial"), 12, 3 }));
}

} // namespace
