/*
 * Scales dialog units to pixels with a base measured from the default GUI font. DialogPoint and
 * DialogSize fetch that base and round each coordinate through the same helper. The first call
 * measures on a screen DC, so wxWidgets must be initialised by then; later calls reuse the stored
 * result.
 */
#include "editor/gui/dialog_units.h"

#include <wx/dcscreen.h>
#include <wx/settings.h>

#include <algorithm>

namespace editor {

namespace {

// the font the templates were drawn for: 6 pixels wide and 14 high on average
constexpr DialogUnitBase kTemplateBase { 6, 14 };

int scaled(int units, int base, int per)
{
    // rounded like the system's unit conversion, and symmetric around zero
    const long long product = static_cast<long long>(units) * base;
    return static_cast<int>(product >= 0 ? (product + per / 2) / per : -((-product + per / 2) / per));
}

} // namespace

DialogUnitBase DialogUnitBaseOf(int latinLettersWidth, int charHeight)
{
    // Dividing by 26 gives twice the average width of the 52 letters, which leaves a bit to round
    // with: 390 / 26 = 15, then 16 / 2 = 8 for a mean of 7.5.
    const int average = (latinLettersWidth / 26 + 1) / 2;
    return DialogUnitBase { std::max(kTemplateBase.x4, average), std::max(kTemplateBase.y8, charHeight) };
}

DialogUnitBase DialogFontBase()
{
    static const DialogUnitBase base = [] {
        wxScreenDC dc;
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        const wxSize letters = dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        return DialogUnitBaseOf(letters.x, dc.GetCharHeight());
    }();
    return base;
}

wxPoint DialogPoint(int x, int y)
{
    const DialogUnitBase base = DialogFontBase();
    return wxPoint(scaled(x, base.x4, 4), scaled(y, base.y8, 8));
}

wxSize DialogSize(int width, int height)
{
    const DialogUnitBase base = DialogFontBase();
    return wxSize(scaled(width, base.x4, 4), scaled(height, base.y8, 8));
}

} // namespace editor
