// A small static control that shows one 32-pixel image of an image strip at its top-left corner.
#pragma once

#include <wx/control.h>
#include <wx/imaglist.h>

#include <string>

namespace editor {

/// The strip the long-name options dialog shows its option icons from.
inline constexpr int kEvInfoBitmap = 301;

class VBmpForEvInfo : public wxControl
{
public:
    /// The strip of the bitmap resource (named by its number, type BITMAP); white is transparent.
    explicit VBmpForEvInfo(int bitmapId = kEvInfoBitmap);
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
        const wxSize& size = wxDefaultSize);

    int GetImageIndex() const { return mImageIndex; }
    void SetImageIndex(int index);
    int GetImageCount() const { return mImages.GetImageCount(); }

private:
    void OnPaint(wxPaintEvent& event);

    wxImageList mImages;
    int mImageIndex = 0;
};

} // namespace editor
