// Page records, file records with their XML form, thumbnail heights and folded comparison.
#include "trelliq/screens/library/library_records.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include <wx/gdicmn.h>

#include "vork/base/exception.h"
#include "vork/stream/archive.h"
#include "vork/xml/archive_xml.h"

namespace {

// Turns the library's records into XML and back through one serialize per type, which serves both
// directions, so one change to a field's element covers loading and saving. load and read parse
// first and check the screen size afterwards; save and write check before an output archive
// exists. Hashes are narrow strings and pass through a wide copy, which replaces the value only
// when loading found the element. The rest works out thumbnail heights and compares text with case
// folded.
void exchangeNarrow(vork::Archive& archive, const wchar_t* name, std::string& value)
{
    vork::String text = vork::String::fromUtf8(value.data(), value.size());
    if (archive.exchangeElement(name, text) && archive.isLoading())
        value = vork::toUtf8(text);
}

} // namespace

void ScreenLibraryPageData::serialize(vork::Archive& archive)
{
    archive.exchangeElement(L"page", page);
    exchangeNarrow(archive, L"image_hash", image_hash);
    archive.exchangeElement(L"name", name);
    archive.exchangeElement(L"favourite", favourite);
    archive.exchangeElement(L"enabled", enabled);
    archive.exchangeElement(L"used", used);
    archive.exchangeElement(L"is_default", is_default);
    archive.exchangeElement(L"has_events", has_events);
    archive.exchangeGroup(L"comment", comment);
    archive.exchangeGroup(L"tags", tags);
}

bool operator==(const ScreenLibraryPageData& a, const ScreenLibraryPageData& b)
{
    // Compares all the fields that serialize exchanges; a new field has to be added in both
    // places.
    return a.page == b.page && a.image_hash == b.image_hash && a.name == b.name && a.comment == b.comment
        && a.tags == b.tags && a.favourite == b.favourite && a.used == b.used && a.is_default == b.is_default
        && a.has_events == b.has_events && a.enabled == b.enabled;
}

void ScreenLibraryScreenSize::serialize(vork::Archive& archive)
{
    archive.exchangeElement(L"width", width);
    archive.exchangeElement(L"height", height);
}

void ScreenLibraryCacheData::serialize(vork::Archive& archive)
{
    if (!archive.beginGroup(L"TrelSetupCacheData")) {
        // endGroup is called even though beginGroup failed, to keep the calls paired.
        archive.endGroup();
        return;
    }
    vork::ArchiveGroupGuard guard(archive);
    archive.exchangeElement(L"path", path);
    archive.exchangeElement(L"modified", modified);
    exchangeNarrow(archive, L"hash", hash);
    archive.exchangeGroup(L"notes", notes);
    archive.exchangeGroup(L"screen_size", screen_size);
    if (!archive.beginGroup(L"pages")) {
        archive.endGroup();
        return;
    }
    // Destroyed before the outer guard, so the groups close from the inside out.
    vork::ArchiveGroupGuard pagesGuard(archive);
    archive.exchangeSequence(pages);
}

void ScreenLibraryCacheData::checkScreenSize() const
{
    if (screen_size.width == 0 || screen_size.height == 0)
        throw vork::InternalException(vork::String("Invalid screen_size in cache file"));
}

void ScreenLibraryCacheData::load(const vork::String& file)
{
    {
        vork::ArchiveXml archive(file, vork::ArchiveLoad);
        serialize(archive);
    }
    // Runs after the fields were filled, so a record that fails here has already been changed. A
    // fresh record read from a document without the root element still has size 0 x 0 and fails
    // too.
    checkScreenSize();
}

void ScreenLibraryCacheData::save(const vork::String& file)
{
    // Comes before the archive is made, so a refused record does not touch an existing file.
    checkScreenSize();
    vork::ArchiveXml archive(file, vork::ArchiveSaveFile);
    serialize(archive);
}

void ScreenLibraryCacheData::read(std::istream& input)
{
    {
        vork::ArchiveXml archive(&input, vork::ArchiveLoad);
        serialize(archive);
    }
    checkScreenSize();
}

void ScreenLibraryCacheData::write(std::ostream& output)
{
    checkScreenSize();
    vork::ArchiveXml archive(&output, 0);
    serialize(archive);
}

int thumbnailHeight(const wxSize& requested, const wxSize& screen)
{
    int h = requested.y;
    if (requested.x >= 0) {
        // On a 640 x 480 screen a width of 160 gives 160 * 480 / 640 = 120. The product is formed
        // in 64 bits so that it cannot overflow.
        int t = screen.x != 0 ? static_cast<int>(static_cast<long long>(requested.x) * screen.y / screen.x) : 0;
        // The tighter limit wins: 160 x 100 on that screen gives 100 rather than 120.
        if (requested.y >= 0 && requested.y < t)
            t = requested.y;
        h = t;
    }
    // Reached with 0 for 0 x 0 and with -1 for -1 x -1; both mean the full height.
    if (h <= 0)
        h = screen.y;
    return std::min(h, screen.y);
}

wchar_t foldCase(wchar_t c)
{
    const unsigned u = static_cast<unsigned>(c);
    if (u < 0x80)
        return (u >= 'A' && u <= 'Z') ? static_cast<wchar_t>(u + 32) : c;
    // Latin-1 capitals lie 0x20 below their small letters; 0xD7 is the multiplication sign, not a
    // letter.
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7)
        return static_cast<wchar_t>(u + 0x20);
    // Here capitals are even and the small letter follows, so setting the low bit folds a capital
    // and keeps a small letter.
    if (u >= 0x100 && u <= 0x137)
        return static_cast<wchar_t>(u | 1);
    // In these two ranges the capitals are odd instead, so 0x139 becomes 0x13A and 0x13A stays.
    if ((u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E))
        return (u & 1) ? static_cast<wchar_t>(u + 1) : c;
    if (u >= 0x14A && u <= 0x177)
        return static_cast<wchar_t>(u | 1);
    if (u == 0x178)
        return static_cast<wchar_t>(0xFF);
    if (u >= 0x391 && u <= 0x3A9 && u != 0x3A2)
        return static_cast<wchar_t>(u + 0x20);
    if (u >= 0x410 && u <= 0x42F)
        return static_cast<wchar_t>(u + 0x20);
    if (u >= 0x400 && u <= 0x40F)
        return static_cast<wchar_t>(u + 0x50);
    return c;
}

int compareFolded(const vork::String& a, const vork::String& b)
{
    const std::size_t n = std::min(a.length(), b.length());
    for (std::size_t i = 0; i < n; ++i) {
        const wchar_t x = foldCase(static_cast<wchar_t>(a[i]));
        const wchar_t y = foldCase(static_cast<wchar_t>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // The common part is equal: "Main" against "main 2" matches over 4 characters, and the shorter
    // text goes first.
    if (a.length() == b.length())
        return 0;
    return a.length() < b.length() ? -1 : 1;
}
