// The shared parts of sources and items.
#include "trelliq/screens/library/library_source.h"

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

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
