// The font manager's ClearType list, and the screen graphics that own a manager.
#include "trelliq/gauges/font_manager.h"

#include <algorithm>
#include <cwctype>

#include "platform/ini/ini.h"
#include "trelliq/gauges/screen_graphics.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"

FontManager::~FontManager() = default;

// Orders faces without regard to case, so "Arial" and "ARIAL" are one key in the list.
bool FontManagerWx::NoCase::operator()(const vork::String& a, const vork::String& b) const
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
        [](wchar_t x, wchar_t y) { return std::towlower(x) < std::towlower(y); });
}

FontManagerWx::FontManagerWx(std::int32_t mode)
    : mode_(mode)
{
    // Listed whether or not an ini file exists.
    clearType_[vork::String("Vizora")] = true;
    // The faces of both folders add up: the second file can add to the first one's list but not
    // remove from it.
    for (int folder : { vork::FolderCommonAppData, vork::FolderAppData }) {
        const vork::String path = vork::joinPath(vork::getSpecialFolder(folder, true), "cleartype.ini");
        if (!vork::pathExists(path) || vork::isDirectory(path))
            continue;
        try {
            // Only the section names matter, each being a face name; the entries inside a section
            // are not read.
            for (const std::string& section :
                platform::ini::IniFile::fromFile(vork::nativePath(path)).sectionNames())
                if (!section.empty())
                    clearType_[vork::String::fromUtf8(section.data(), section.size())] = true;
        } catch (...) {
            // an unreadable file adds nothing
        }
    }
}

FontManagerWx::~FontManagerWx() = default;

bool FontManagerWx::isClearTypeFace(const vork::String& face) const
{
    // count looks without inserting; the index operator would add the face it was asked for.
    return clearType_.count(face) != 0;
}

int FontManagerWx::quality(const vork::String& face) const
{
    if (mode_ == ClearTypeAll || isClearTypeFace(face))
        return ClearTypeNatural;
    return NonAntialiased;
}

ScreenGraphics::~ScreenGraphics() = default;

// In this mode quality() answers ClearTypeNatural for any face, so the list makes no difference to
// it.
ScreenGraphicsWxGdi::ScreenGraphicsWxGdi()
    : fonts_(FontManagerWx::ClearTypeAll)
{
}

ScreenGraphicsWxGdi::~ScreenGraphicsWxGdi() = default;
