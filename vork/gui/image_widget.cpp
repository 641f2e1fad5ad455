// A static picture control over an icon.
#include "vork/gui/image_widget.h"

namespace vork::gui::wx {

ImageWidget::ImageWidget(wxWindow* parent, const Icon& icon)
    : wxStaticBitmap(parent, wxID_ANY, icon.bitmapForWindow(parent))
    , icon_(icon)
{
}

} // namespace vork::gui::wx
