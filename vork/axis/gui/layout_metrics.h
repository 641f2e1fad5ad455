// Standard sizes for grids, panels and dialogs: text and row heights in the default GUI font,
// DPI-scaled gaps, text widths and conversions to and from the 96-dpi base.
#pragma once

#include <initializer_list>
#include <memory>

#include <wx/font.h>

#include "vork/base/string.h"

class wxDC;
class wxScreenDC;
class wxWindow;

namespace vork::gui::wx {

/// Each window keeps as its least size the size it measures now. Call it before the toolkit first
/// shows them: a text field measured once it is on the screen includes the room it was given and
/// measures higher each time, so a page measured again (in one run and not in the next) would move.
void keepMeasuredSizes(std::initializer_list<wxWindow*> windows);

/// The system's default GUI font.
wxFont defaultGuiFont();
/// A screen device context with the default GUI font selected.
std::unique_ptr<wxScreenDC> screenDcWithDefaultFont();
std::unique_ptr<wxScreenDC> screenDcWithFont(const wxFont& font);

/// Height of "Tp" in the default GUI font; measured on the first call, then cached (GUI thread).
int textHeight();
/// textHeight() + 6.
int rowHeight();
/// textHeight() + 8.
int tallRowHeight();
int textWidth(wxDC& dc, const String& text);
/// textWidth() + 8.
int paddedTextWidth(wxDC& dc, const String& text);

/// 5 pixels scaled by the DPI of the application's top window (the screen's without one); computed
/// once, thread-safely.
int standardGap();
/// The same value as standardGap().
int defaultSpacing();
/// 4 pixels scaled by the window's DPI (the screen's for null).
int smallGap(wxWindow* window);
/// The larger of 20 scaled pixels and textHeight() plus twice 4 scaled pixels.
int minimumRowHeight(wxWindow* window);

struct CellMargins
{
    int left;
    int top;
    int right;
    int bottom;
};

constexpr CellMargins cellMargins()
{
    return { 3, 4, 3, 2 };
}
constexpr int defaultIndent()
{
    return 8;
}
constexpr int unitSpan()
{
    return 1;
}
/// Width of a vertical scroll bar.
int scrollBarWidth();

/// a x b / 100 in integer arithmetic.
constexpr int percentOf(int a, int b)
{
    return a * b / 100;
}
/// a x 100 / 96 in integer arithmetic.
constexpr int toPercentOfBaseDpi(int a)
{
    return a * 100 / 96;
}
/// The device context's vertical resolution as a percentage of 96 dpi.
int screenScalePercent(wxDC& dc);

} // namespace vork::gui::wx
