// The pictures of the program's buttons as the screen shows them, in the program's theme: every
// button of every page that shows a picture shows a glyph that stands out from its face, a button
// with only a picture says what it does in its tooltip, and add and remove read as + and -.
#include "trelliq/app/tests/program_harness.h"
#include "trelliq/app/tests/text_contrast.h"

#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/app/configure/logger_tab.h"
#include "vork/grid/model_grid.h"
#include "trelliq/settings/themes.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/icon.h"
#include "vork/widgets/spin_box.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/anybutton.h>
#include <wx/image.h>
#include <wx/statbmp.h>
#include <wx/tooltip.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace programtest;

void buttonsBelow(wxWindow* window, std::vector<wxAnyButton*>& out)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen())
            continue;
        if (auto* button = dynamic_cast<wxAnyButton*>(child))
            out.push_back(button);
        buttonsBelow(child, out);
    }
}

void picturesBelow(wxWindow* window, std::vector<wxStaticBitmap*>& out)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen())
            continue;
        if (auto* picture = dynamic_cast<wxStaticBitmap*>(child))
            out.push_back(picture);
        picturesBelow(child, out);
    }
}

/// Which pixels of the button's picture, drawn as it is on the button's face, stand out from it.
struct Glyph
{
    int width = 0;
    int height = 0;
    std::vector<bool> ink;
    int count = 0;
    bool at(int x, int y) const { return ink[std::size_t(y * width + x)]; }
};

/// The most common colour of the image.
wxColour commonColour(const wxImage& image)
{
    std::map<unsigned long, int> counts;
    const unsigned char* p = image.GetData();
    const int n = image.GetWidth() * image.GetHeight();
    for (int i = 0; i < n; ++i, p += 3)
        ++counts[(unsigned long)(p[0]) << 16 | (unsigned long)(p[1]) << 8 | p[2]];
    unsigned long best = 0;
    int most = -1;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            most = count;
            best = colour;
        }
    return wxColour((best >> 16) & 0xFF, (best >> 8) & 0xFF, best & 0xFF);
}

Glyph glyphOn(const wxImage& picture, const wxColour& face)
{
    Glyph glyph;
    glyph.width = picture.GetWidth();
    glyph.height = picture.GetHeight();
    glyph.ink.assign(std::size_t(glyph.width * glyph.height), false);
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            const double alpha = picture.HasAlpha() ? picture.GetAlpha(x, y) / 255.0 : 1.0;
            // the picture's pixel blended over the face, as the button draws it
            auto mix = [&](unsigned char c, unsigned char f) { return (unsigned char)(c * alpha + f * (1 - alpha) + 0.5); };
            const wxColour shown(mix(picture.GetRed(x, y), face.Red()), mix(picture.GetGreen(x, y), face.Green()),
                mix(picture.GetBlue(x, y), face.Blue()));
            if (contrastRatio(shown, face) >= 2.0) {
                glyph.ink[std::size_t(y * glyph.width + x)] = true;
                ++glyph.count;
            }
        }
    return glyph;
}

/// The share of inked pixels in a rectangle of the glyph, given as fractions of its size.
double inkIn(const Glyph& g, double x0, double y0, double x1, double y1)
{
    int inked = 0, all = 0;
    for (int y = int(y0 * g.height); y < int(y1 * g.height + 0.5); ++y)
        for (int x = int(x0 * g.width); x < int(x1 * g.width + 0.5); ++x) {
            ++all;
            inked += g.at(x, y) ? 1 : 0;
        }
    return all ? double(inked) / all : 0;
}

/// A plus: ink across the middle both ways, none in the corners.
bool readsAsPlus(const Glyph& g)
{
    return inkIn(g, 0.2, 0.45, 0.8, 0.55) > 0.6 && inkIn(g, 0.45, 0.2, 0.55, 0.8) > 0.6
        && inkIn(g, 0, 0, 0.3, 0.3) < 0.1 && inkIn(g, 0.7, 0.7, 1, 1) < 0.1;
}

/// A minus: ink across the middle, none above or below it.
bool readsAsMinus(const Glyph& g)
{
    return inkIn(g, 0.2, 0.45, 0.8, 0.55) > 0.6 && inkIn(g, 0.4, 0, 0.6, 0.3) < 0.1
        && inkIn(g, 0.4, 0.7, 0.6, 1) < 0.1;
}

std::string iconName(wxAnyButton* button)
{
    auto* own = dynamic_cast<vork::gui::wx::Button*>(button);
    return own ? vork::toUtf8(own->icon().name()) : std::string();
}

std::string describe(wxAnyButton* button)
{
    std::string tip;
    if (wxToolTip* t = button->GetToolTip())
        tip = t->GetTip().utf8_string();
    const std::string icon = iconName(button);
    return wxString(button->GetClassInfo()->GetClassName()).utf8_string() + " " + icon + " in "
        + wxString(button->GetParent()->GetClassInfo()->GetClassName()).utf8_string() + " at "
        + std::to_string(button->GetScreenPosition().x) + "," + std::to_string(button->GetScreenPosition().y) + " \"" + button->GetLabel().utf8_string()
        + "\" tip \"" + tip + "\"";
}

TEST(ProgramLooks, EveryButtonShowsItsPicture)
{
    newSetup();
    ConfigureTab& tab = configureTab();
    const ConfigureItemModel& items = tab.items();
    const std::string theme = isDarkTheme() ? "dark" : "light";
    int pictures = 0, pluses = 0, minuses = 0, clickable = 0;
    for (int row = 0; row < items.size(); ++row) {
        wxWindow* page = items.at(row).page;
        if (!page)
            continue;
        tab.selectPage(page);
        if (!waitUntil([&] { return page->IsShownOnScreen(); }, 3000))
            continue;
        std::string name = vork::toUtf8(items.at(row).caption);
        SCOPED_TRACE(name);
        waitUntil([] { return false; }, 150);
        std::vector<wxAnyButton*> buttons;
        buttonsBelow(page, buttons);
        for (wxAnyButton* button : buttons) {
            const std::string what = describe(button);
            SCOPED_TRACE(what);
            const wxBitmap bitmap = button->GetBitmap();
            const bool pictureOnly = button->GetLabel().empty();
            // the arrows of a spin field are part of the field, which has the tooltip
            const bool spinArrow = dynamic_cast<vork::gui::wx::SpinButton*>(button->GetParent()) != nullptr;
            if (pictureOnly && !spinArrow) {
                EXPECT_TRUE(bitmap.IsOk()) << "a button with neither text nor picture";
                wxToolTip* tip = button->GetToolTip();
                EXPECT_TRUE(tip && !tip->GetTip().empty()) << "a picture button without a tooltip";
            }
            if (!bitmap.IsOk())
                continue;
            ++pictures;
            wxRect r = button->GetScreenRect();
            const wxImage shown = vork::gui::wx::testing::grabScreen(r.Deflate(3));
            ASSERT_TRUE(shown.IsOk());
            const wxColour face = commonColour(shown);
            const Glyph glyph = glyphOn(bitmap.ConvertToImage(), face);
            EXPECT_GE(glyph.count, bitmap.GetWidth() * bitmap.GetHeight() / 12)
                << "the picture does not stand out from the face " << face.GetAsString(wxC2S_HTML_SYNTAX);
            wxToolTip* tip = button->GetToolTip();
            const std::string tipText = tip ? tip->GetTip().utf8_string() : std::string();
            const std::string icon = iconName(button);
            if (pictureOnly && (tipText == "Add" || icon.find("plus") != std::string::npos)) {
                ++pluses;
                EXPECT_TRUE(readsAsPlus(glyph)) << "Add does not show a +";
            }
            if (pictureOnly && (tipText == "Remove" || icon.find("minus") != std::string::npos)) {
                ++minuses;
                EXPECT_TRUE(readsAsMinus(glyph)) << "Remove does not show a -";
            }
        }
        // pictures that act as buttons (the layout lock)
        std::vector<wxStaticBitmap*> pictures;
        picturesBelow(page, pictures);
        for (wxStaticBitmap* shownPicture : pictures) {
            const wxBitmap bitmap = shownPicture->GetBitmap();
            if (!bitmap.IsOk() || shownPicture->GetCursor().IsOk() == false)
                continue;
            SCOPED_TRACE("clickable picture");
            wxRect r = shownPicture->GetScreenRect();
            const wxImage around = vork::gui::wx::testing::grabScreen(r.Inflate(2));
            ASSERT_TRUE(around.IsOk());
            const Glyph glyph = glyphOn(bitmap.ConvertToImage(), commonColour(around));
            EXPECT_GE(glyph.count, bitmap.GetWidth() * bitmap.GetHeight() / 12) << "the picture does not stand out";
            ++clickable;
        }
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '-';
        vork::gui::wx::testing::saveScreenshot(&frame(), "buttons-" + theme + "-page-" + name);
    }
    EXPECT_GT(pictures, 10);
    EXPECT_GT(pluses, 3);
    EXPECT_GT(minuses, 3);
    EXPECT_GE(clickable, 1) << "the layout lock";
}

// The picture at the start of each of the Logger's rows is a drawing in either theme, not a block of
// one colour.
TEST(ProgramLooks, TheLoggersRowPicturesAreDrawings)
{
    newSetup();
    ConfigureTab& tab = configureTab();
    LoggerTab* logger = nullptr;
    const ConfigureItemModel& items = tab.items();
    for (int row = 0; row < items.size() && !logger; ++row)
        logger = dynamic_cast<LoggerTab*>(items.at(row).page);
    ASSERT_NE(logger, nullptr);
    tab.selectPage(logger);
    ASSERT_TRUE(waitUntil([&] { return logger->grid()->IsShownOnScreen(); }, 3000));
    vork::gui::wx::ModelGridAuto& grid = *logger->grid();
    wxWindow* view = grid.viewport();
    const wxRect cell = grid.clientCellRect(0, 0);
    ASSERT_FALSE(cell.IsEmpty());
    const wxPoint at = view->ClientToScreen(cell.GetTopLeft());
    // the picture: the first run of columns at the cell's left whose pixels stand apart from its
    // background; grabbed again until the row is painted (a slow build paints late)
    wxImage shown;
    int left = -1, right = -1, top = 0, bottom = -1;
    // a block of one colour has little but that colour inside it: the share of the picture's other pixels
    auto inkedShare = [&] {
        const wxImage picture = shown.GetSubImage(wxRect(left, top, right - left + 1, bottom - top + 1));
        const wxColour most = commonColour(picture);
        int other = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
                other += contrastRatio(wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)), most) >= 2.0;
        return static_cast<double>(other) / (picture.GetWidth() * picture.GetHeight());
    };
    auto findPicture = [&] {
        shown = vork::gui::wx::testing::grabScreen(wxRect(at, cell.GetSize()));
        if (!shown.IsOk())
            return false;
        const wxColour back = commonColour(shown);
        auto inked = [&](int x, int y) {
            const wxColour c(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y));
            return contrastRatio(c, back) >= 1.5;
        };
        left = -1, right = -1, top = shown.GetHeight(), bottom = -1;
        for (int x = 0; x < shown.GetWidth(); ++x) {
            bool any = false;
            for (int y = 0; y < shown.GetHeight(); ++y)
                if (inked(x, y)) {
                    any = true;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            if (any && left < 0)
                left = x;
            if (any)
                right = x;
            else if (left >= 0)
                break;
        }
        if (right - left < 6 || bottom - top < 6)
            return false;
        return inkedShare() >= 1.0 / 6;
    };
    waitUntil(findPicture, 5000);
    ASSERT_TRUE(shown.IsOk());
    vork::gui::wx::testing::saveImage(shown, std::string("buttons-") + (isDarkTheme() ? "dark" : "light") + "-logger-row");
    ASSERT_GE(right - left, 6) << "no picture drawn";
    ASSERT_GE(bottom - top, 6) << "no picture drawn";
    EXPECT_GE(inkedShare(), 1.0 / 6) << "the picture is a block of "
                                    << commonColour(shown.GetSubImage(wxRect(left, top, right - left + 1, bottom - top + 1)))
                                           .GetAsString(wxC2S_HTML_SYNTAX);
}

} // namespace
