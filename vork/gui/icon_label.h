// A small panel with an icon and a line of text side by side that reports a left click anywhere on
// it.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/signal.h"
#include "vork/widgets/icon.h"
#include "vork/widgets/panel.h"

class wxMouseEvent;

namespace vork::gui::wx {

class ImageWidget;

class IconLabel : public Panel
{
public:
    /// The icon at the window's resolution, a 5-pixel gap, then the text (stretching, centred
    /// vertically).
    IconLabel(wxWindow* parent, const Icon& icon, const String& text);
    ~IconLabel() override;

    /// The panel's font and, when that succeeds, the text's; the text's result.
    bool SetFont(const wxFont& font) override;

    Label* label() const { return label_; }
    ImageWidget* image() const { return image_; }

    /// A left button press on the icon, the text or the free area of the panel.
    Signal<> clicked;

private:
    void onLeftDown(wxMouseEvent& event);

    ImageWidget* image_ = nullptr;
    Label* label_ = nullptr;
};

} // namespace vork::gui::wx
