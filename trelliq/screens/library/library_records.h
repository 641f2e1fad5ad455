// The records of the screen library: one page as the library shows it, the cached description of
// one setup or screen file with its XML form, and the height at which a page is shown.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "vork/base/string.h"

class wxSize;

namespace vork {
class Archive;
}

struct ScreenLibraryPageData
{
    std::uint16_t page = 0;
    /// Object hash of the page's full-size image in the disk cache; empty without one.
    std::string image_hash;
    vork::String name;
    vork::String comment;
    /// Tags separated by ";".
    vork::String tags;
    bool favourite = false;
    bool used = false;
    bool is_default = false;
    bool has_events = false;
    bool enabled = true;

    void serialize(vork::Archive& archive);
    friend bool operator==(const ScreenLibraryPageData& a, const ScreenLibraryPageData& b);
};

struct ScreenLibraryScreenSize
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    void serialize(vork::Archive& archive);
};

/// Always held by std::shared_ptr; never changed once handed to a source.
struct ScreenLibraryCacheData
{
    vork::String path;
    /// Last-write time of the file when the record was built (Windows file time).
    std::uint64_t modified = 0;
    /// Content key of the file.
    std::string hash;
    vork::String notes;
    ScreenLibraryScreenSize screen_size;
    std::vector<ScreenLibraryPageData> pages;

    /// The element "TrelSetupCacheData"; a document without it leaves the record as it is.
    void serialize(vork::Archive& archive);
    /// Reads the record file. Throws what the XML reader throws, and vork::InternalException
    /// "Invalid screen_size in cache file" for a width or height of 0.
    void load(const vork::String& path);
    /// Writes the record file (atomically); refuses a width or height of 0 with the same error and
    /// writes nothing then.
    void save(const vork::String& path);
    /// load and save over streams.
    void read(std::istream& input);
    void write(std::ostream& output);
    /// Throws "Invalid screen_size in cache file" for a width or height of 0.
    void checkScreenSize() const;
};

/// The height at which a page of a screen of that size is shown for a requested size: a width keeps
/// the screen's aspect, -1 sets no limit, 0 x 0 gives the full height; never above the screen height.
int thumbnailHeight(const wxSize& requested, const wxSize& screen);

/// Three-way comparison of two texts with letters folded to lower case (a fixed table, not the
/// locale): negative, 0 or positive; a text that begins the other comes first.
int compareFolded(const vork::String& a, const vork::String& b);
/// One character folded to lower case.
wchar_t foldCase(wchar_t c);
