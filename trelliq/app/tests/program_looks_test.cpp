// The started program as a user sees it in its theme: every text of every page and dialog readable
// against its background, the toolkit's own widgets in the same theme.
#include "trelliq/app/tests/program_harness.h"
#include "trelliq/app/tests/text_contrast.h"
#include "trelliq/app/tests/x_popups.h"

#include "platform/ui/ui.h"
#include "trelliq/app/about_box.h"
#include "trelliq/app/action_config_dialog.h"
#include "trelliq/app/configure/config_page_sidebar.h"
#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/app/configure/screens_tab.h"
#include "trelliq/app/panels/setup_check_frame.h"
#include "trelliq/app/panels/undo_history_panel.h"
#include "trelliq/screens/gui/library_panel.h"
#include "trelliq/screens/gui/screen_editor.h"
#include "trelliq/screens/gui/tags_filter_selector.h"
#include "vork/grid/model_grid.h"
#include <wx/stattext.h>
#include "trelliq/screens/gui/screen_panel.h"
#include "trelliq/app/unit_preferences_dialog.h"
#include "trelliq/can/gui/can_tab.h"
#include "trelliq/can/gui/import_dialogs.h"
#include "trelliq/channels/unit_selector.h"
#include "trelliq/settings/themes.h"
#include "vork/grid/header_view.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/toolkit_theme.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>
#include <cctype>
#include <map>
#include <optional>
#include <functional>

namespace {

using namespace programtest;
using vork::gui::wx::testing::DialogAnswerer;

std::string themeName()
{
    return isDarkTheme() ? "dark" : "light";
}

TEST(ProgramLooks, ContrastIsMeasuredFromThePixels)
{
    struct Row
    {
        const char* name;
        wxColour back, text;
        double low, high;
    };
    const Row rows[] = {
        { "black on white", *wxWHITE, *wxBLACK, 20.9, 21.0 },
        { "dark grey on dark grey", wxColour(0x2D, 0x2D, 0x30), wxColour(0x2E, 0x34, 0x36), 1.0, 1.2 },
        { "light grey on dark grey", wxColour(0x2D, 0x2D, 0x30), wxColour(0xF1, 0xF1, 0xF1), 12.1, 12.2 },
        { "mid grey on white", *wxWHITE, wxColour(0x76, 0x76, 0x76), 4.4, 4.6 },
        { "one colour", wxColour(10, 20, 30), wxColour(10, 20, 30), 1.0, 1.0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const double ratio = contrastRatio(row.back, row.text);
        EXPECT_GE(ratio, row.low);
        EXPECT_LE(ratio, row.high);
        // a patch of background with a short stroke of text in it, and one pixel half way between
        wxImage patch(20, 10);
        patch.SetRGB(wxRect(0, 0, 20, 10), row.back.Red(), row.back.Green(), row.back.Blue());
        patch.SetRGB(wxRect(5, 2, 4, 5), row.text.Red(), row.text.Green(), row.text.Blue());
        patch.SetRGB(15, 5, (row.back.Red() + row.text.Red()) / 2, (row.back.Green() + row.text.Green()) / 2,
            (row.back.Blue() + row.text.Blue()) / 2);
        EXPECT_NEAR(textContrast(patch), ratio, 1e-9);
    }
    EXPECT_EQ(textContrast(wxImage()), 1.0);
}

TEST(ProgramLooks, TheToolkitsWidgetsTakeTheProgramsTheme)
{
    EXPECT_EQ(vork::gui::wx::toolkitDarkTheme(), isDarkTheme());
    // an entry and the window colours the toolkit gives its own widgets
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    EXPECT_EQ(window.GetLuminance() < 0.5, isDarkTheme()) << window.GetAsString().utf8_string();
    EXPECT_GE(contrastRatio(window, text), 4.5);
    const wxColour menu = wxSystemSettings::GetColour(wxSYS_COLOUR_MENU);
    EXPECT_EQ(menu.GetLuminance() < 0.5, isDarkTheme()) << menu.GetAsString().utf8_string();
}

TEST(ProgramLooks, EveryPageIsReadable)
{
    newSetup();
    ConfigureTab& tab = configureTab();
    const ConfigureItemModel& items = tab.items();
    int measured = 0;
    for (int row = 0; row < items.size(); ++row) {
        wxWindow* page = items.at(row).page;
        if (!page)
            continue;
        tab.selectPage(page);
        if (!waitUntil([&] { return page->IsShownOnScreen(); }, 3000))
            continue; // a page the model's setup hides
        std::string name = vork::toUtf8(items.at(row).caption);
        SCOPED_TRACE(name);
        EXPECT_EQ(unreadableTexts(&frame()), "");
        const std::vector<TextContrast> texts = textContrasts(&frame());
        std::string found;
        for (const TextContrast& t : texts)
            found += t.what + "\n";
        EXPECT_GT(texts.size(), 3u) << "too few texts found to measure:\n" << found;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '-';
        vork::gui::wx::testing::saveScreenshot(&frame(), "looks-" + themeName() + "-page-" + name);
        ++measured;
    }
    EXPECT_GE(measured, 10);
}

/// The picture's most common colour.
wxColour commonColour(const wxImage& image)
{
    std::map<unsigned, int> counts;
    const unsigned char* p = image.GetData();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i, p += 3)
        ++counts[(unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2]];
    const auto most = std::max_element(
        counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? wxColour() : wxColour(most->first >> 16, (most->first >> 8) & 0xFF, most->first & 0xFF);
}

// The File menu as the toolkit draws it: the shortcut texts beside the items and the highlighted
// item's texts reach 4.5:1 against their ground, read from the screen's pixels.
TEST(ProgramLooks, TheMenusShortcutsAndHighlightedItemAreReadable)
{
    newSetup();
    ConfigureTab& tab = configureTab();
    tab.selectPage(tab.designTab());
    ASSERT_TRUE(waitUntil([&] { return tab.designTab()->IsShownOnScreen(); }));
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(&tab.designTab()->editor()->canvas()));
    wxUIActionSimulator sim;
    sim.Char('f', wxMOD_ALT);
    ASSERT_TRUE(waitUntil([] { return !viewablePopups().empty(); }, 5000)) << "the File menu did not open";
    waitUntil([] { return false; }, 300);
    // the pointer over the second item highlights it
    std::vector<PopupRect> popups = viewablePopups();
    const PopupRect menu = *std::max_element(popups.begin(), popups.end(),
        [](const PopupRect& a, const PopupRect& b) { return a.width * a.height < b.width * b.height; });
    sim.MouseMove(menu.x + menu.width / 3, menu.y + 12);
    waitUntil([] { return false; }, 100);
    sim.MouseMove(menu.x + menu.width / 3, menu.y + 44);
    // the same picture twice
    wxImage shown, last;
    waitUntil([&] {
        last = shown;
        shown = vork::gui::wx::testing::grabScreen(wxRect(menu.x, menu.y, menu.width, menu.height));
        return last.IsOk() && shown.IsOk()
            && std::equal(shown.GetData(), shown.GetData() + shown.GetWidth() * shown.GetHeight() * 3, last.GetData());
    }, 3000);
    for (int more = 0; more < 3 && !viewablePopups().empty(); ++more) {
        sim.Char(WXK_ESCAPE);
        waitUntil([] { return viewablePopups().empty(); }, 1000);
    }
    ASSERT_TRUE(shown.IsOk());
    vork::gui::wx::testing::saveImage(shown, "looks-" + themeName() + "-file-menu");
    const wxColour ground = commonColour(shown);
    // the highlighted item: the rows whose most common colour is not the menu's
    // (the longest run of them: a border or a separator is a line or two)
    int top = -1, bottom = -1;
    for (int y = 0, start = -1; y <= shown.GetHeight(); ++y) {
        const bool other = y < shown.GetHeight() && [&] {
            const wxColour row = commonColour(shown.GetSubImage(wxRect(0, y, shown.GetWidth(), 1)));
            return contrastRatio(row, ground) > 1.3;
        }();
        if (other && start < 0)
            start = y;
        if (!other && start >= 0) {
            if (y - 1 - start > bottom - top)
                top = start, bottom = y - 1;
            start = -1;
        }
    }
    ASSERT_GE(top, 0) << "no highlighted item";
    ASSERT_GT(bottom - top, 8) << "no highlighted item";
    const int w = shown.GetWidth();
    const wxImage highlighted = shown.GetSubImage(wxRect(2, top + 1, w - 4, bottom - top - 1));
    EXPECT_GE(textContrast(highlighted.GetSubImage(wxRect(0, 0, w / 2, highlighted.GetHeight()))), 4.5)
        << "the highlighted item's name";
    EXPECT_GE(textContrast(highlighted.GetSubImage(wxRect(w / 2, 0, highlighted.GetWidth() - w / 2, highlighted.GetHeight()))), 4.5)
        << "the highlighted item's shortcut";
    // the other items row by row: where the name reads (a disabled item's does not), the shortcut
    // beside it reads too
    const auto inked = [&](int y) {
        for (int x = 4; x < w - 4; ++x)
            if (contrastRatio(wxColour(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y)), ground) > 1.5)
                return true;
        return false;
    };
    int rows = 0, keyed = 0;
    std::string weak;
    for (int y = 0, start = -1; y <= shown.GetHeight(); ++y) {
        const bool ink = y < shown.GetHeight() && (y < top || y > bottom) && inked(y);
        if (ink && start < 0)
            start = y;
        if (ink || start < 0)
            continue;
        const wxRect band(4, start, w - 8, y - start);
        start = -1;
        if (band.height < 6)
            continue; // a separator
        const double name = textContrast(shown.GetSubImage(wxRect(band.x, band.y, w / 2, band.height)));
        if (name < 4.5)
            continue; // a disabled item
        ++rows;
        const wxImage key = shown.GetSubImage(wxRect(w * 3 / 5, band.y, band.GetRight() - w * 3 / 5, band.height));
        const double ratio = textContrast(key);
        if (ratio <= 1.0)
            continue; // no shortcut
        ++keyed;
        if (ratio < 4.5)
            weak += "the shortcut of the row at " + std::to_string(band.y) + ": " + std::to_string(ratio) + "\n";
    }
    EXPECT_GE(rows, 5) << "too few items found";
    EXPECT_GE(keyed, 4) << "too few shortcuts found";
    EXPECT_EQ(weak, "");
}

// The Screens page emptied by its tag filter says so, readable in the theme.
TEST(ProgramLooks, TheScreenListSaysThatItsFilterHidesEveryScreen)
{
    newSetup();
    ConfigureTab& tab = configureTab();
    auto* screens = dynamic_cast<ScreensTab*>(tab.page(ConfigurePage::Screens));
    ASSERT_NE(screens, nullptr);
    tab.selectPage(screens);
    ASSERT_TRUE(waitUntil([&] { return screens->IsShownOnScreen(); }));
    ScreenLibraryPanel& library = *screens->libraryPanel();
    ASSERT_TRUE(waitUntil([&] { return library.grid()->model() && library.grid()->model()->rowCount() > 0; }, 5000));
    TagFilterState off = library.tagFilterSelector()->state();
    TagFilterState none = off;
    none.enabled = true;
    none.untagged = false;
    none.favourites = false;
    none.tags = { vork::String("No Such Tag") };
    library.tagFilterSelector()->setState(none);
    ASSERT_TRUE(waitUntil([&] { return library.hiddenNote()->IsShownOnScreen(); }, 3000));
    EXPECT_EQ(unreadableTexts(library.hiddenNote()), "");
    vork::gui::wx::testing::saveScreenshot(&frame(), "looks-" + themeName() + "-screens-filter-hides-all");
    library.tagFilterSelector()->setState(off);
    EXPECT_TRUE(waitUntil([&] { return !library.hiddenNote()->IsShown(); }, 3000));
}

/// Every header below the window, in window order.
void headersBelow(wxWindow* window, std::vector<VorkWxHeaderCtrl*>& out)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* header = dynamic_cast<VorkWxHeaderCtrl*>(child); header && header->IsShownOnScreen())
            out.push_back(header);
        headersBelow(child, out);
    }
}

// The column titles of the Alarms and Image Selectors lists show whole: as wide and as tall as their
// lines.
TEST(ProgramLooks, ColumnTitlesAreWhole)
{
    newSetup();
    ConfigureTab& tab = configureTab();
    for (ConfigurePage place : { ConfigurePage::Alarms, ConfigurePage::ImageSelectors, ConfigurePage::Channels }) {
        AppPanel* page = tab.page(place);
        ASSERT_NE(page, nullptr);
        tab.selectPage(page);
        ASSERT_TRUE(waitUntil([&] { return page->IsShownOnScreen(); }));
        SCOPED_TRACE(page->GetName().utf8_string() + " " + std::to_string(int(place)));
        std::vector<VorkWxHeaderCtrl*> headers;
        headersBelow(page, headers);
        ASSERT_FALSE(headers.empty());
        int titles = 0;
        for (VorkWxHeaderCtrl* header : headers) {
            wxClientDC dc(header);
            dc.SetFont(header->GetFont());
            for (int column = 0; column < header->GetItemCount(); ++column) {
                VorkWxHeaderItem item;
                item.flags = 0xFF;
                ASSERT_TRUE(header->GetItem(column, item));
                if (item.text.empty())
                    continue;
                SCOPED_TRACE(item.text.utf8_string());
                ++titles;
                const wxSize text = dc.GetMultiLineTextExtent(item.text);
                EXPECT_LE(text.x + 8, header->GetItemWidth(column)) << "the title is cut at the side";
                EXPECT_LE(text.y, header->GetClientSize().y) << "the title is cut at the bottom";
            }
        }
        EXPECT_GT(titles, 0);
    }
}

/// Opens a modal dialog with `open` and measures it when it shows; then ends it.
std::string unreadableInModal(const std::string& shot, const std::function<void()>& open)
{
    std::string found = "<no dialog>";
    DialogAnswerer answer("looks-" + themeName() + "-" + shot, [&](wxDialog* d) {
        found = unreadableTexts(d);
        d->EndModal(wxID_CANCEL);
    });
    open();
    return found;
}

TEST(ProgramLooks, EveryDialogIsReadable)
{
    newSetup();
    // modal dialogs
    EXPECT_EQ(unreadableInModal("about", [] { trigger("actions/about"); }), "") << "About";
    EXPECT_EQ(unreadableInModal("box", [] { platform::ui::messageBox("A message for the user.", "Check", platform::ui::MB_OK | platform::ui::MB_ICONWARNING, static_cast<wxWindow*>(&frame())); }), "")
        << "message box";

    // the windows that stay open beside the main window
    trigger("actions/unitPreferences");
    UnitPreferencesDialog* units = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (units = shownTopLevel<UnitPreferencesDialog>()) != nullptr; }));
    EXPECT_EQ(unreadableTexts(units), "") << "Unit Preferences";
    vork::gui::wx::testing::saveScreenshot(units, "looks-" + themeName() + "-unit-preferences");
    units->Close();
    trigger("actions/keyboardShortcuts");
    ActionConfigDialog* keys = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (keys = shownTopLevel<ActionConfigDialog>()) != nullptr; }));
    EXPECT_EQ(unreadableTexts(keys), "") << "Keyboard Shortcuts";
    vork::gui::wx::testing::saveScreenshot(keys, "looks-" + themeName() + "-shortcuts");
    keys->Close();

    CanTab* can = configureTab().canTab();
    ASSERT_NE(can, nullptr);
    can->importCanFile(vork::String(QOR_SHARED_TESTDATA "/dbc/opendbc/hongqi_hs5.dbc"));
    ImportDbcDialog* import = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (import = shownTopLevel<ImportDbcDialog>()) != nullptr; }));
    EXPECT_EQ(unreadableTexts(import), "") << "Import CAN";
    vork::gui::wx::testing::saveScreenshot(import, "looks-" + themeName() + "-import-can");
    vork::gui::wx::testing::clickButton(import, wxID_CANCEL);
    waitUntil([] { return shownTopLevel<ImportDbcDialog>() == nullptr; });
}

/// A window's place on the screen with a few pixels around it, where a focus ring may lie.
wxRect aroundOnScreen(wxWindow* window)
{
    return wxRect(window->GetScreenPosition(), window->GetSize()).Inflate(3);
}

/// How many pixels of two pictures of one place differ.
int differingPixels(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return -1;
    int count = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i, p += 3, q += 3)
        if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24)
            ++count;
    return count;
}

std::string describe(wxWindow* window)
{
    if (!window)
        return "<nothing>";
    auto type = [](wxWindow* w) {
        int status = 0;
        char* name = abi::__cxa_demangle(typeid(*w).name(), nullptr, nullptr, &status);
        std::string text = status == 0 ? name : typeid(*w).name();
        std::free(name);
        return text;
    };
    std::string text = type(window) + " \"" + window->GetName().utf8_string() + "\"";
    for (wxWindow* up = window->GetParent(); up && !up->IsTopLevel(); up = up->GetParent())
        text += " in " + type(up);
    const wxRect r = window->GetScreenRect();
    return text + " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x"
        + std::to_string(r.height);
}

// The first Tab presses in the main window on the page it starts on: each lands on a control that is shown
// and looks different while it has the keyboard. Each control is photographed with the focus and
// again once the next Tab took it away. A stop inside a toolkit control (the button of a combo box)
// is that control's.
/// Tab after Tab from the sidebar's list: each stop draws the focus (a part of the window that
/// changes when the keyboard leaves it again); with the undo history and the setup check docked, the
/// round passes through them too.
void tabRoundDrawsEveryFocus(bool panelsDocked, int presses)
{
    const ClosePanelsAtEnd closed;
    newSetup();
    if (panelsDocked) {
        trigger("actions/undoHistory");
        trigger("actions/setupCheck");
        ASSERT_TRUE(waitUntil([] {
            return UndoHistoryPanel::existing() && UndoHistoryPanel::existing()->IsShownOnScreen()
                && SetupCheckFrame::existing() && SetupCheckFrame::existing()->IsShownOnScreen();
        }, 3000)) << "the panels do not show";
    }
    // the page the program starts on, the keyboard in the sidebar's list (one stop of the round)
    ConfigureTab& tab = configureTab();
    tab.selectPage(tab.screensTab());
    ASSERT_TRUE(waitUntil([&] { return tab.screensTab()->IsShownOnScreen(); }));
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(tab.sidebar()->list()->viewport()));
    // the pointer away from the window, so that no hover look comes and goes
    wxUIActionSimulator sim;
    const wxRect whole = frame().GetScreenRect();
    const wxPoint away(whole.GetRight() + 40, whole.GetBottom() + 40);
    sim.MouseMove(away);
    waitUntil([&] { return wxGetMousePosition() == away; }, 1000);
    struct Stop
    {
        std::string what;
        wxRect place;
        wxImage focused;
    };
    std::optional<Stop> last;
    wxWindow* lastWindow = nullptr;
    for (int press = 1; press <= presses + 1; ++press) {
        sim.Char(WXK_TAB);
        waitUntil([] { return false; }, 250);
        wxWindow* focus = wxWindow::FindFocus();
        const std::string what = focus ? describe(focus) : "a part of " + describe(lastWindow);
        if (last) {
            // the last stop without the focus
            SCOPED_TRACE("Tab " + std::to_string(press - 1) + ": " + last->what);
            EXPECT_GE(differingPixels(last->focused, vork::gui::wx::testing::grabScreen(last->place)), 6)
                << "no focus is drawn";
        }
        if (press > presses)
            break;
        SCOPED_TRACE("Tab " + std::to_string(press) + ": " + what);
        wxWindow* owner = focus ? focus : lastWindow;
        ASSERT_NE(owner, nullptr) << "the focus is on no window of the program";
        EXPECT_EQ(wxGetTopLevelParent(owner), &frame());
        EXPECT_TRUE(owner->IsShownOnScreen());
        const wxRect place = aroundOnScreen(owner).Intersect(frame().GetScreenRect());
        EXPECT_FALSE(place.IsEmpty());
        last = Stop { what, place, vork::gui::wx::testing::grabScreen(place) };
        lastWindow = owner;
        if (press == 1 || press == 5 || press == 6)
            vork::gui::wx::testing::saveScreenshot(&frame(),
                "looks-" + themeName() + (panelsDocked ? "-docked" : "") + "-tab-" + std::to_string(press));
    }
}

TEST(ProgramLooks, EveryTabLandsWhereTheFocusIsDrawn)
{
    tabRoundDrawsEveryFocus(false, 9);
}

TEST(ProgramLooks, EveryTabLandsWhereTheFocusIsDrawnBesideDockedPanels)
{
    tabRoundDrawsEveryFocus(true, 14);
}
} // namespace
