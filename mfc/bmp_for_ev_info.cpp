#include "mfc/bmp_for_ev_info.h"

#include "platform/resource/resource_table.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/mstream.h>

namespace editor {

namespace {

constexpr int kImageWidth = 32;

/// The strip of the resource, or an empty bitmap when there is none.
wxBitmap LoadStrip(int bitmapId)
{
    const auto* resource = platform::resource::findResource(std::to_string(bitmapId), "BITMAP");
    if (!resource)
        return wxBitmap();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryInputStream stream(resource->data, resource->size);
    wxImage image(stream, wxBITMAP_TYPE_PNG);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}

} // namespace

VBmpForEvInfo::VBmpForEvInfo(int bitmapId)
{
    const wxBitmap strip = LoadStrip(bitmapId);
    const int height = strip.IsOk() ? strip.GetHeight() : kImageWidth;
    mImages.Create(kImageWidth, height, true, 1);
    if (strip.IsOk())
        mImages.Add(strip, *wxWHITE);
}

bool VBmpForEvInfo::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    if (!wxControl::Create(parent, id, pos, size, wxBORDER_NONE))
        return false;
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &VBmpForEvInfo::OnPaint, this);
    return true;
}

void VBmpForEvInfo::SetImageIndex(int index)
{
    mImageIndex = index;
    Refresh();
}

void VBmpForEvInfo::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // The static part first: the parent's background over the whole client area.
    dc.SetBackground(wxBrush(GetParent() ? GetParent()->GetBackgroundColour() : GetBackgroundColour()));
    dc.Clear();
    if (mImageIndex >= 0 && mImageIndex < mImages.GetImageCount())
        // The list was made with a mask: its white pixels let the background through.
        mImages.Draw(mImageIndex, dc, 0, 0, wxIMAGELIST_DRAW_TRANSPARENT);
}

} // namespace editor
