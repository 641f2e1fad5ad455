/*
 * Composes the start-up splash bitmap, picks the screen for it and shows the frame. createSplash
 * runs the whole chain: buildSplashImage measures the title, sizes the picture from it, paints
 * title and logo, then adds the version line; splashDisplayArea turns the stored setting into a
 * screen rectangle. The font, size and index helpers work on their arguments without window state.
 */
#include "trelliq/app/splash_image.h"

#include "trelliq/settings/user_settings.h"
#include "vork/gui/icon_lookup.h"
#include "vork/gui/splash.h"
#include "vork/widgets/dpi.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/font.h>
#include <wx/fontenum.h>

#include <algorithm>

namespace {

constexpr const char* kTitle = "Qor Trelliq Studio";

} // namespace

wxFont splashFont(const char* face, int points, wxFontWeight fallbackWeight)
{
    // the toolkit takes any face name and reports it back, installed or not: the font list decides
    wxFont font(wxFontInfo(points).FaceName(face));
    if (font.IsOk() && wxFontEnumerator::IsValidFacename(face))
        return font;
    return wxFont(wxFontInfo(points).Family(wxFONTFAMILY_SWISS).Style(wxFONTSTYLE_NORMAL).Weight(fallbackWeight));
}

wxSize splashImageSize(int titleWidth, int logoWidth, int minimum)
{
    // A title of 300, a logo of 100 and a minimum of 320 compare as 300, 110 and 320, which gives
    // 320 by 452.
    const int w = std::max({ titleWidth, static_cast<int>(logoWidth * 1.1), minimum });
    return wxSize(w, static_cast<int>(w * 1.414));
}

unsigned splashDisplayIndex(unsigned count, int setting)
{
    if (count < 2)
        return 0;
    // The cast turns a negative setting into a huge number, so this one comparison rejects both -1
    // and an index past the last display.
    return static_cast<unsigned>(setting) < count ? static_cast<unsigned>(setting) : 0;
}

wxBitmap buildSplashImage()
{
    const vork::gui::wx::Icon logoIcon = vork::gui::wx::FindPng(std::string("qor_logo_150.png"));
    const wxBitmap logo = logoIcon.isNull() ? wxBitmap() : logoIcon.bitmap(100);
    const wxSize logoSize = logo.IsOk() ? logo.GetSize() : wxSize(0, 0);
    const wxFont title = splashFont("Segoe UI Light", 20, wxFONTWEIGHT_LIGHT);

    wxScreenDC screen;
    screen.SetFont(title);
    // Text has to be measured before the bitmap exists, hence the screen context; the six extra
    // digits reserve side margins around the title.
    const int titleWidth = screen.GetTextExtent(wxString(kTitle) + "888888").x;
    const wxSize size = splashImageSize(titleWidth, logoSize.x, int(vork::gui::wx::dpiScale(nullptr, 320)));
    const int w = size.x;
    const int h = size.y;

    wxBitmap picture(w, h, 32);
    {
        wxMemoryDC dc(picture);
        dc.SetBrush(wxBrush(wxColour(22, 29, 31)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(0, 0, w, h);
        dc.SetTextForeground(*wxWHITE);
        dc.SetFont(title);
        dc.DrawText(kTitle, (w - dc.GetTextExtent(kTitle).x) / 2, h / 4);
        // Centres the logo in the band above the title: with h 452 the band is 113 high, so a logo
        // 100 high starts at y 6.
        if (logo.IsOk())
            dc.DrawBitmap(logo, (w - logoSize.x) / 2, (h / 4 - logoSize.y) / 2, true);
        // The bitmap must leave the memory context before other code draws on it or copies it.
        dc.SelectObject(wxNullBitmap);
    }
    const wxFont versionFont = splashFont("Segoe UI SemiLight", 9, wxFONTWEIGHT_NORMAL);
    screen.SetFont(versionFont);
    const int lineHeight = screen.GetTextExtent("8").y;
    vork::gui::wx::SplashBitmap text(picture);
    text.setTextColour(*wxWHITE);
    // Starting two line heights above the bottom edge leaves one empty line under the version.
    text.drawVersion(wxRect(0, h - 2 * lineHeight, w, lineHeight));
    return text.finish();
}

wxRect splashDisplayArea()
{
    const unsigned count = wxDisplay::GetCount();
    const int setting = UserSettings::instance().getValue("display_index", 0).toInt();
    return wxDisplay(splashDisplayIndex(count, setting)).GetClientArea();
}

vork::gui::wx::SplashFrame* createSplash()
{
    const wxBitmap picture = buildSplashImage();
    auto* splash = new vork::gui::wx::SplashFrame(picture, splashDisplayArea());
    // drawn and faded in now: the start-up that follows holds the event loop for a while
    splash->present();
    return splash;
}
