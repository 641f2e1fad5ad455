// The shared parts of sources and items.
#include "trelliq/screens/library/library_source.h"

#include "trelliq/screens/library/internal/bitmaps.h"

#include <algorithm>
#include <cmath>

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/gdicmn.h>

// Holds what the kinds of item and source share: a full image is a thumbnail asked for at 0 x 0,
// and a screen file is told by its path's ending.
ScreenLibraryItem::~ScreenLibraryItem() = default;

bool ScreenLibraryItem::isDefault() const
{
    return false;
}

bool ScreenLibraryItem::getImage(wxBitmap& out)
{
    return getThumbnail(out, wxSize(0, 0));
}

ScreenLibrarySource::~ScreenLibrarySource() = default;

ScreenLibrarySourceNull::~ScreenLibrarySourceNull() = default;

bool isScreenFile(const ScreenLibraryItem& item)
{
    return item.path().endsWith(vork::String(".vxscreen"));
}

wxBitmap scaledToHeight(const wxBitmap& bitmap, int height)
{
    if (!bitmap.IsOk() || height <= 0)
        return wxBitmap();
    if (bitmap.GetHeight() == height)
        return bitmap;
    // 640 x 480 at height 96 becomes 128 wide; 1 x 1000 at height 100 rounds to 0 and is raised to
    // 1, since an image needs some width.
    const int width = std::max(1, static_cast<int>(std::lround(double(bitmap.GetWidth()) * height / bitmap.GetHeight())));
    return wxBitmap(bitmap.ConvertToImage().Scale(width, height, wxIMAGE_QUALITY_HIGH));
}
