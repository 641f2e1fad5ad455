// The images every list and tree of the editor shares, drawn at start-up: the object images (an
// even index is the object's own picture, the odd one after it its variant) and the validation status
// images (state index n of a list row shows image n - 1; a tree's list has a blank first).
#pragma once

#include <wx/bitmap.h>

#include <vector>

namespace editor {

class VSgbImageListObject
{
public:
    /// The 72 object images, 16 x 16 pixels with transparency.
    VSgbImageListObject();
    const std::vector<wxBitmap>& Images() const { return mImages; }

private:
    std::vector<wxBitmap> mImages;
};

class VSgbImageListStatus
{
public:
    /// The 17 status images, after a blank one when leadingBlank is set.
    explicit VSgbImageListStatus(bool leadingBlank);
    const std::vector<wxBitmap>& Images() const { return mImages; }

private:
    std::vector<wxBitmap> mImages;
};

/// The application's object images (built on first use).
const std::vector<wxBitmap>& GetObjectImages();

} // namespace editor
