// A static picture control showing an icon at its window's resolution.
#pragma once

#include "vork/widgets/icon.h"

#include <wx/statbmp.h>

namespace vork::gui::wx {

class ImageWidget : public wxStaticBitmap
{
public:
    /// The icon's bitmap at the parent's scale; an empty control for the null icon.
    ImageWidget(wxWindow* parent, const Icon& icon);
    const Icon& icon() const { return icon_; }

private:
    Icon icon_;
};

} // namespace vork::gui::wx
