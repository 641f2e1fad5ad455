// The main window's finish: themes, toolbar, menus, status bar, setup check summary and the frame's
// own commands.
#include "trelliq/app/main_frame.h"

#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "trelliq/app/app_actions.h"
#include "trelliq/app/attached_display_panel.h"
#include "trelliq/app/command_history.h"
#include "trelliq/app/custom_toolbar_art.h"
#include "trelliq/app/main_window_keys.h"
#include "trelliq/app/panels/setup_check_frame.h"
#include "trelliq/app/panels/undo_history_panel.h"
#include "trelliq/app/status_bar.h"
#include "trelliq/app/tests/shell_test_util.h"
#include "trelliq/dock/dock_caption.h"
#include "trelliq/dock/dock_panel.h"
#include "trelliq/dock/docked_window.h"
#include "trelliq/settings/settings_event.h"
#include "trelliq/settings/shell_messages.h"
#include "trelliq/settings/themes.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_check_model.h"
#include "vork/files/paths.h"
#include "vork/files/special_folders.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/action_handler.h"
#include "vork/gui/help.h"
#include "vork/gui/menu.h"
#include "vork/gui/toaster.h"
#include "vork/gui/ui_action.h"
#include "vork/model/model_selection.h"
#include "vork/settings/settings.h"
#include "vork/undo/command_history.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/gradient.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/html/helpdlg.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/hyperlink.h>
#include <wx/weakref.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdio>
#include <dlfcn.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <fstream>
#include <memory>

using qor::testing::pumpFor;
using qor::testing::pumpUntilSteady;
using qor::testing::pumpUntil;
using vork::gui::wx::testing::DialogAnswerer;
using vork::gui::wx::Rgba;
using vork::gui::wx::SmartColour;
using vork::gui::wx::SmartGradient;
using vork::gui::wx::UiAction;

namespace {

// Gives a test a main frame of its own. The frame has to be gone again before the next test
// starts, since other tests check AppMainFrame::instance() for null and look through the program's
// top-level windows.
struct WindowFixture : ::testing::Test
{
    void SetUp() override { frame = shelltest::makeFrame(); }
    void TearDown() override
    {
        // Destroy() on a top-level window only queues it for deletion from the event loop, so the
        // pump after it is what really removes the frame. The null check covers a frame that SetUp
        // did not get.
        if (frame)
            frame->Destroy();
        pumpFor(50);
    }
    // Looks the action up by its id, such as "actions/undo". The pointer is the frame's own, so a
    // test may not keep it past TearDown.
    UiAction* action(const char* id) { return frame->actions()->find(id); }
    AppMainFrame* frame = nullptr;
};

// Holds an accelerator's two numbers by value, so that a test can change an action's accelerator
// and put the earlier one back afterwards.
struct ActionAcceleratorCopy
{
    int modifiers;
    int keyCode;
};

std::string idOf(const UiAction* action)
{
    return action ? vork::toUtf8(action->helpId()) : "<none>";
}

// The labels of a menu's items, "-" for a separator, ">" before a submenu's label.
std::vector<std::string> itemsOf(wxMenu* menu)
{
    // GetItemLabelText() leaves out mnemonic marks and the accelerator part, so an item made as
    // "E&xit\tCtrl+Q" would be compared as "Exit". The order of the result is the order in the
    // menu.
    std::vector<std::string> items;
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->IsSeparator())
            items.push_back("-");
        else
            items.push_back((item->GetSubMenu() ? ">" : "") + item->GetItemLabelText().utf8_string());
    }
    return items;
}

} // namespace

TEST_F(WindowFixture, ThemeSwitchAsksFirst)
{
    std::string seen;
    // The answerer has to exist before the command runs, because onDarkTheme() does not return
    // until its question is answered. The text is read before EndModal(), while the dialog is
    // certain to be there.
    DialogAnswerer no("theme-no", [&](wxDialog* d) {
        seen = shelltest::dialogText(d);
        d->EndModal(wxID_NO);
    });
    frame->onDarkTheme();
    EXPECT_EQ(no.count(), 1);
    EXPECT_EQ(seen, "Changing the theme will require restarting Qor Trelliq Studio\n\nContinue?");
    // Answering No must leave no theme settings file behind. The check also relies on no such file
    // being there when the test begins.
    EXPECT_FALSE(vork::pathExists(themeSettingsFilePath()));
}

// --- toolbar

TEST_F(WindowFixture, ToolbarOrder)
{
    wxAuiToolBar* bar = frame->toolBar();
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> tools;
    for (std::size_t i = 0; i < bar->GetToolCount(); ++i) {
        wxAuiToolBarItem* item = bar->FindToolByIndex(static_cast<int>(i));
        UiAction* owner = vork::gui::wx::ActionHandler::instance().findAction(item->GetId());
        // The order of the questions decides the word: a separator first, then an embedded
        // control, then a tool owned by an action. What is left is the spacer, known by its
        // proportion of 1; anything else becomes "?" and fails the comparison at its place in the
        // list.
        if (item->GetKind() == wxITEM_SEPARATOR)
            tools.push_back("-");
        else if (item->GetWindow())
            tools.push_back("control");
        else if (owner)
            tools.push_back(owner->helpId().utf8_string());
        else
            tools.push_back(item->GetProportion() == 1 ? "stretch" : "?");
    }
    const std::vector<std::string> expected { "actions/fileNew", "actions/fileOpen", "actions/fileSave", "-",
        "actions/uploadToDisplay", "-", "actions/editCut", "actions/editCopy", "actions/editPaste", "-",
        "actions/undo", "actions/redo", "-", "actions/unitPreferences", "stretch" };
    EXPECT_EQ(tools, expected);
    // A fixed frame size makes the width check and the picture repeatable; the pump lets the
    // layout and the painting finish before the screen is read.
    frame->SetSize(900, 500);
    pumpFor(200);
    EXPECT_EQ(bar->GetSize().x, frame->GetClientSize().x);
    vork::gui::wx::testing::saveScreenshot(frame, "main-window-toolbar");
    // Only the left part of the bar, at most 420 pixels, goes into the picture. The stretch at the
    // right end, whose width follows the frame, is mostly left out. The std::min keeps the
    // rectangle inside a narrower bar.
    const wxImage image = vork::gui::wx::testing::grabScreen(
        wxRect(bar->GetScreenPosition(), wxSize(std::min(bar->GetSize().x, 420), bar->GetSize().y)));
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "main_toolbar.png", 8), "");
}

TEST(ToolbarArt, CheckedToolsUseTheCheckedColour)
{
    CustomToolBarArt art;
    const wxColour highlight = art.highlightColour();
    const wxColour checked = art.checkedColour();
    // Moves each channel of a towards b by the share t and cuts the fraction off. From 10 to 15
    // with t = 0.5 gives 12.5, stored as 12. Rounding here instead would put the expected colour
    // one step off in such cases.
    auto mix = [](const wxColour& a, const wxColour& b, double t) {
        auto c = [t](int x, int y) { return static_cast<unsigned char>(static_cast<int>(x + (y - x) * t)); };
        return wxColour(c(a.Red(), b.Red()), c(a.Green(), b.Green()), c(a.Blue(), b.Blue()));
    };
    // The expected hover colour takes two steps: 70% of the way from highlight to checked, then
    // 20% of the way to white. With a highlight channel of 0 and a checked channel of 100 that is
    // 70, then 70 + 185 * 0.2 = 107. Each step cuts its fraction, so the steps can't be merged
    // into one.
    const wxColour hovered = mix(mix(highlight, checked, 0.7), *wxWHITE, 0.2);
    struct Case
    {
        const char* name;
        int state;
        bool sticky;
        wxColour expected;
    };
    // The checked colour and its hover variant hold only while the tool is neither pressed nor
    // disabled; with either of those bits the art goes back to the highlight. Sticky counts like
    // hovering, and hovering alone changes nothing.
    const Case cases[] = {
        { "plain", 0, false, highlight },
        { "checked", wxAUI_BUTTON_STATE_CHECKED, false, checked },
        { "checked and hovered", wxAUI_BUTTON_STATE_CHECKED | wxAUI_BUTTON_STATE_HOVER, false, hovered },
        { "checked and sticky", wxAUI_BUTTON_STATE_CHECKED, true, hovered },
        { "hovered only", wxAUI_BUTTON_STATE_HOVER, false, highlight },
        { "checked and pressed", wxAUI_BUTTON_STATE_CHECKED | wxAUI_BUTTON_STATE_PRESSED, false, highlight },
        { "checked and disabled", wxAUI_BUTTON_STATE_CHECKED | wxAUI_BUTTON_STATE_DISABLED, false, highlight },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxAuiToolBarItem item;
        item.SetState(c.state);
        item.SetSticky(c.sticky);
        EXPECT_EQ(art.buttonColour(item), c.expected);
    }
    EXPECT_EQ(checked, SmartColour(13).colour());
}

namespace {

/// The toolkit's own art with a given base colour: what the main bar should draw.
struct GenericArtOnBase : wxAuiGenericToolBarArt
{
    // The base colour is a protected member of the toolkit's class, which is why a derived type is
    // needed to set it.
    explicit GenericArtOnBase(const wxColour& base) { m_baseColour = base; }
};

// Draws an art's background into a small bitmap and returns the pixels, so two arts can be
// compared byte by byte without any window.
wxImage drawnBackground(wxAuiToolBarArt& art)
{
    wxBitmap bitmap(40, 24, 24);
    {
        // The red ground makes unpainted spots show up as differences. The block ends the DC's
        // life before the conversion, because a bitmap still selected into a DC must not be used
        // elsewhere.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxRED_BRUSH);
        dc.Clear();
        art.DrawBackground(dc, nullptr, wxRect(0, 0, 40, 24));
    }
    return bitmap.ConvertToImage();
}

} // namespace

// The main bar's gradient starts from the theme's button face, also in a copy of the art.
// The toolbar's link shows the address's host in bold 10-point type without underline, in the
// theme's colour in every state, and asks for room for its whole text.
TEST(ToolbarLink, TheHostInBoldTenPointsInTheThemesColour)
{
    // An address without a host, such as mailto:help, is shown whole, since there is no shorter
    // part to show. The dark flag alone decides between white and the dark text colour.
    const struct
    {
        const char* name;
        const char* url;
        bool dark;
        const char* label;
        wxColour colour;
    } cases[] = {
        { "an address with a host", "https://example.org/downloads/", false, "example.org", wxColour(44, 59, 62) },
        { "on a dark theme", "https://example.org/downloads/", true, "example.org", wxColour(255, 255, 255) },
        { "an address without a host", "mailto:help", false, "mailto:help", wxColour(44, 59, 62) },
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "link", wxPoint(40, 40), wxSize(300, 100));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        wxGenericHyperlinkCtrl* link = createToolbarLink(frame, vork::String(c.url), c.dark);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->GetParent(), frame);
        EXPECT_EQ(link->GetLabel().utf8_string(), c.label);
        EXPECT_EQ(link->GetURL().utf8_string(), c.url);
        const wxFont font = link->GetFont();
        EXPECT_EQ(font.GetPointSize(), 10);
        EXPECT_EQ(font.GetWeight(), wxFONTWEIGHT_BOLD);
        EXPECT_FALSE(font.GetUnderlined());
        EXPECT_EQ(link->GetNormalColour(), c.colour);
        EXPECT_EQ(link->GetVisitedColour(), c.colour);
        EXPECT_EQ(link->GetHoverColour(), c.colour);
        // The width is measured with the link's own bold font; a measurement in the default font
        // would come out different. The link asks for 8 pixels more than the text.
        wxScreenDC dc;
        dc.SetFont(font);
        EXPECT_EQ(link->GetMinSize().x, dc.GetTextExtent(c.label).x + 8);
        EXPECT_GT(link->GetBestSize().y, 0);
        // GetEffectiveMinSize() fills a minimum left unset with the best size, so equal heights
        // show that the link fixes its width and leaves its height to the font.
        EXPECT_EQ(link->GetEffectiveMinSize().y, link->GetBestSize().y) << "as high as its text";
        // A child window is deleted at once by Destroy(), so the next case starts with an empty
        // frame.
        link->Destroy();
    }
    frame->Destroy();
    qor::testing::pumpFor(20);
}

TEST(ToolbarArt, TheBarsGradientStartsFromTheButtonFace)
{
    CustomToolBarArt art;
    // The toolkit works with clones of an art, so the copy must be of the same class. A Clone()
    // inherited from the generic art would return the base type and lose the colours; the cast
    // below finds that.
    std::unique_ptr<wxAuiToolBarArt> copy(art.Clone());
    ASSERT_NE(dynamic_cast<CustomToolBarArt*>(copy.get()), nullptr);
    GenericArtOnBase reference(SmartColour(15).colour());
    const wxImage expected = drawnBackground(reference);
    GenericArtOnBase other(SmartColour(16).colour());
    // A check of the test itself: another base colour has to give other pixels. Without it, the
    // comparisons below would prove nothing if the base colour had no influence on the drawing.
    // The size is 40 by 24 pixels of three bytes each.
    ASSERT_NE(0, std::memcmp(drawnBackground(other).GetData(), expected.GetData(), 40 * 24 * 3));
    for (wxAuiToolBarArt* a : { static_cast<wxAuiToolBarArt*>(&art), copy.get() }) {
        const wxImage drawn = drawnBackground(*a);
        EXPECT_EQ(0, std::memcmp(drawn.GetData(), expected.GetData(), 40 * 24 * 3));
    }
    EXPECT_EQ(static_cast<CustomToolBarArt*>(copy.get())->checkedColour(), art.checkedColour());
}

// --- menus

TEST(Menus, HelpMenuShowsTheTestCheckOnlyWithItsAddress)
{
    // The items counted here leave out separators. An empty value counts as no address, the same
    // as an unset variable; only a real value adds the fourth item.
    struct Case
    {
        const char* value; // null: unset
        std::size_t items;
    };
    for (const Case& c : { Case { nullptr, 3 }, Case { "", 3 }, Case { "http://updates.test/feed", 4 } }) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        if (c.value)
            setenv("QEL_UPDATES_TESTING_URL", c.value, 1);
        else
            unsetenv("QEL_UPDATES_TESTING_URL");
        // The frame is made anew for each case, after the environment is changed, so that its menu
        // is built with that value. This is why the test does not use the window fixture, whose
        // frame exists before the body runs.
        AppMainFrame* frame = shelltest::makeFrame();
        const std::vector<std::string> items = itemsOf(frame->topMenu(6));
        // count_if gives a signed number, hence the cast of the expected size.
        EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const std::string& i) { return i != "-"; }),
            static_cast<long>(c.items));
        EXPECT_EQ(std::count(items.begin(), items.end(), "-"), 1);
        frame->Destroy();
        pumpFor(20);
    }
    // The environment belongs to the whole process; a value left set would reach the menus of
    // later tests.
    unsetenv("QEL_UPDATES_TESTING_URL");
}

TEST_F(WindowFixture, EveryActionHasAToolkitIdOfItsOwn)
{
    struct Stock
    {
        const char* action;
        int id;
    };
    // These commands must carry the toolkit's standard ids. The table is used twice: to check the
    // ids by name, and below to tell standard actions from the rest.
    const Stock stock[] = {
        { "actions/fileNew", wxID_NEW }, { "actions/fileOpen", wxID_OPEN }, { "actions/fileSave", wxID_SAVE },
        { "actions/fileSaveAs", wxID_SAVEAS }, { "actions/closeSetup", wxID_CLOSE }, { "actions/exit", wxID_EXIT },
        { "actions/selectAll", wxID_SELECTALL }, { "actions/help", wxID_HELP }, { "actions/about", wxID_ABOUT },
    };
    for (const Stock& s : stock) {
        SCOPED_TRACE(s.action);
        ASSERT_NE(action(s.action), nullptr);
        EXPECT_EQ(action(s.action)->id(), s.id);
    }
    // every other action takes an id the toolkit reserved for it: never a separator's or "any"
    std::set<int> seen;
    std::size_t fresh = 0;
    for (const auto& a : frame->actions()->all()) {
        SCOPED_TRACE(idOf(a.get()));
        const int id = a->id();
        // Menu and toolbar events carry nothing but the id, so two actions sharing one could not
        // be told apart.
        EXPECT_TRUE(seen.insert(id).second) << "the id " << id << " is shared";
        const bool isStock = std::any_of(std::begin(stock), std::end(stock), [&](const Stock& s) { return s.id == id; });
        if (!isStock) {
            ++fresh;
            // The toolkit hands out automatic ids from this negative range. wxID_ANY (-1) and
            // wxID_SEPARATOR (-2) lie above it, so an action without an id of its own fails here.
            EXPECT_GE(id, wxID_AUTO_LOWEST);
            EXPECT_LE(id, wxID_AUTO_HIGHEST);
        }
    }
    // With no id appearing twice, the sum comes out right only if each standard id is found
    // exactly once among the actions.
    EXPECT_EQ(fresh + std::size(stock), frame->actions()->size());
    // A lower bound, so that a nearly empty table of actions can't pass. New actions don't need a
    // change here.
    EXPECT_GE(fresh, 50u);
}

TEST_F(WindowFixture, MenusInOrderAndRefilling)
{
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const char* const labels[] = { "File", "Edit", "Screen", "View", "Tools", "Configure", "Help" };
    ASSERT_EQ(bar->GetMenuCount(), std::size(labels));
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        EXPECT_EQ(bar->GetMenuLabelText(i), labels[i]);
        // topMenu() goes from place to menu and findTopMenu() from menu to place; each has to undo
        // the other.
        EXPECT_EQ(findTopMenu(bar, frame->topMenu(static_cast<int>(i))), static_cast<int>(i));
    }
    EXPECT_EQ(itemsOf(frame->topMenu(3)),
        (std::vector<std::string> { "Toggle Fullscreen Mode", "-", "Reset Workspace Layout", "-", "Hexadecimal CAN IDs",
            "-", "Setup Check" }))
        << "View menu";
    // Separators are included in this count, unlike in the Help menu test.
    EXPECT_EQ(itemsOf(frame->topMenu(5)).size(), 3u);
    // no menu before the first or past the last
    EXPECT_EQ(frame->topMenu(-1), nullptr);
    EXPECT_EQ(frame->topMenu(static_cast<int>(std::size(labels))), nullptr);

    // Filling twice shows that the menu is emptied before it is filled. If the entries were
    // appended, the counts below would be too high and a second submenu would appear.
    for (int round = 0; round < 2; ++round)
        frame->fillFileMenu();
    const std::vector<std::string> file = itemsOf(frame->topMenu(0));
    EXPECT_EQ(std::count_if(file.begin(), file.end(), [](const std::string& i) { return i.starts_with(">"); }), 1);
    // All entries count here, separators too. A command added to the File menu changes this
    // number, while the two checks at the end go by distance from the last entry.
    EXPECT_EQ(file.size(), 16u);
    EXPECT_EQ(file[3], ">Recent Files");
    EXPECT_EQ(file[file.size() - 2], "Close Setup");
    EXPECT_EQ(file.back(), "Exit");

    // a menu that is not on the bar, or nothing at all
    vork::gui::wx::MenuPopup stray;
    EXPECT_EQ(findTopMenu(bar, &stray), -1);
    EXPECT_EQ(findTopMenu(nullptr, frame->topMenu(0)), -1);
    EXPECT_EQ(findTopMenu(bar, nullptr), -1);
    // Neither a menu that is not on the bar nor a missing bar may switch anything; the loop below
    // checks that the other menus stayed enabled.
    enableTopMenu(bar, &stray, false);
    enableTopMenu(nullptr, &stray, false);
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
        // The Screen menu at place 2 is left out because its state follows the screen commands,
        // which the end of this test looks at.
        if (i != 2) {
            EXPECT_TRUE(bar->IsEnabledTop(i)) << i;
        }
    }
    // any menu of the bar by its place, the first one too
    for (const std::size_t i : { std::size_t(0), std::size_t(6) }) {
        SCOPED_TRACE(i);
        enableTopMenu(bar, frame->topMenu(static_cast<int>(i)), false);
        EXPECT_FALSE(bar->IsEnabledTop(i));
        enableTopMenu(bar, frame->topMenu(static_cast<int>(i)), true);
        EXPECT_TRUE(bar->IsEnabledTop(i));
    }
    // without a panel no screen command can run: the whole Screen menu is off
    frame->updateActionStates();
    EXPECT_FALSE(bar->IsEnabledTop(2));
}

// --- status bar

namespace {

// The summary panel's words (it draws them itself).
const bool kSummaryWords = qor::testing::addLayoutDescriber([](const wxWindow& window) -> std::optional<std::string> {
    // Registered while the program's static objects are set up, before any test runs; the constant
    // exists just to make that call. For windows of other classes the describer returns nullopt
    // and so adds nothing to the table.
    if (const auto* summary = dynamic_cast<const SetupCheckStatusPanel*>(&window))
        return " text=\"" + vork::toUtf8(summary->text()) + "\" icon=" + vork::toUtf8(summary->iconName());
    return std::nullopt;
});

} // namespace

// the message, the hidden gauge and the two panels each in its field, as a person sees them
TEST(StatusBarTest, LayoutTable)
{
    std::uint32_t tick = 1000;
    // The summary takes its time from this function, so the flash depends on the test's own
    // counter and not on the machine's speed. The function refers to a local variable and must
    // therefore be taken out before the test returns.
    SetupCheckStatusPanel::setTickSource([&] { return tick; });
    auto* host = new wxFrame(nullptr, wxID_ANY, "status", wxDefaultPosition, wxSize(700, 200));
    auto* bar = new StatusBar(host);
    host->SetStatusBar(bar);
    host->Show();
    bar->SetStatusText("Ready");
    // 2000 ms is beyond the one second the flash lasts. The tick that follows lets the panel see
    // the new time, so the layout is taken in the resting state.
    tick += 2000;
    bar->setupCheckPanel()->onAnimationTick();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*host, QOR_TEST_DATA "/layouts/status_bar.txt"));
    // The window goes first and the time source after it, so a late tick of the panel still finds
    // the test's clock.
    host->Destroy();
    pumpFor(20);
    SetupCheckStatusPanel::setTickSource(nullptr);
}

TEST(StatusBarTest, FieldsAndMessages)
{
    // This part needs a process without a main frame, so it relies on earlier tests having really
    // deleted theirs.
    ASSERT_EQ(AppMainFrame::instance(), nullptr);
    showStatusMessage("before any frame"); // nothing to show it in, nothing happens

    std::uint32_t tick = 1000;
    SetupCheckStatusPanel::setTickSource([&] { return tick; });
    auto* host = new wxFrame(nullptr, wxID_ANY, "status", wxDefaultPosition, wxSize(700, 200));
    auto* bar = new StatusBar(host);
    host->SetStatusBar(bar);
    host->Show();
    pumpFor(50);
    ASSERT_EQ(bar->GetFieldsCount(), 4);
    wxRect fields[4];
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(bar->GetFieldRect(i, fields[i]));
    // The three right-hand fields have one fixed width and the first one takes the rest.
    EXPECT_EQ(fields[1].width, fields[2].width);
    EXPECT_EQ(fields[2].width, fields[3].width);
    EXPECT_GT(fields[0].width, fields[1].width);
    const int wide = fields[0].width;
    bar->SetStatusText("A much longer message than before, to see the fixed fields stay as they are");
    host->SetSize(500, 200);
    pumpFor(50);
    wxRect after[4];
    for (int i = 0; i < 4; ++i) {
        bar->GetFieldRect(i, after[i]);
    }
    EXPECT_EQ(after[3].width, fields[3].width);
    // The window shrinks from 700 to 500 pixels, and the message field alone gives up those 200.
    // The long message must not push the others aside.
    EXPECT_EQ(after[0].width, wide - 200);
    EXPECT_EQ(bar->label()->GetLabel(), "A much longer message than before, to see the fixed fields stay as they are");
    EXPECT_FALSE(bar->gauge()->IsShown());
    // Controls sit 3 pixels in from the sides of their field and 1 pixel from top and bottom. The
    // gauge is placed even while it is hidden, so that showing it needs no new layout.
    EXPECT_EQ(bar->gauge()->GetPosition(), wxPoint(after[1].x + 3, after[1].y + 1));
    // Deflate() on a non-constant rectangle shrinks the rectangle itself, so after[3] no longer
    // holds the field's size from here on. A field of 100 by 20 would give a panel of 94 by 18.
    EXPECT_EQ(bar->setupCheckPanel()->GetRect(), after[3].Deflate(3, 1));
    bar->SetStatusText("Ready");
    tick += 2000; // the summary's flash is over
    bar->setupCheckPanel()->onAnimationTick();
    vork::gui::wx::testing::saveScreenshot(host, "main-window-status-bar");
    const wxImage image = vork::gui::wx::testing::grabScreen(wxRect(bar->GetScreenPosition(), bar->GetSize()));
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(vork::gui::wx::testing::compareGolden(image, "main_status_bar.png", 8), "");
    host->Destroy();
    pumpFor(20);
    SetupCheckStatusPanel::setTickSource(nullptr);
}

// A bar without its height yet (a window shown before its layout) or squeezed to none gives the
// controls of its fields no room, never a negative size (which the toolkit refuses with a complaint).
TEST(StatusBarTest, ABarWithoutHeightGivesItsControlsNoNegativeSize)
{
    auto* host = new wxFrame(nullptr, wxID_ANY, "status", wxDefaultPosition, wxSize(700, 200));
    auto* bar = new StatusBar(host);
    host->SetStatusBar(bar);
    host->Show();
    ASSERT_TRUE(pumpUntil([&] { return bar->IsShownOnScreen(); }));
    // These controls get their size from their field less a margin, the part that can go below
    // zero.
    const std::vector<wxWindow*> controls { bar->label(), bar->attachedDisplayPanel(), bar->setupCheckPanel() };
    // Height 1 is the interesting edge: one pixel of margin above and below would leave 1 - 2 = -1
    // if the result were not held at zero.
    for (const int height : { 1, 0 }) {
        SCOPED_TRACE(height);
        bar->SetSize(bar->GetSize().x, height);
        // Sends a size event even when the toolkit sees no change worth reporting, so the bar's
        // layout runs for each height.
        bar->SendSizeEvent();
        for (wxWindow* control : controls) {
            EXPECT_GE(control->GetSize().x, 0);
            EXPECT_GE(control->GetSize().y, 0);
        }
    }
    host->Destroy();
    // Waits for the frame to leave the toolkit's list, which happens at its real deletion, instead
    // of trusting a fixed time.
    ASSERT_TRUE(pumpUntil([&] { return wxTopLevelWindows.Find(host) == nullptr; }));
}

TEST_F(WindowFixture, StatusMessagesReachTheFrame)
{
    ASSERT_NE(frame->statusBar(), nullptr);
    // The caller names no window; the message has to find the running frame by itself. Both the
    // stored text and the visible label are checked, since the bar shows its message in a control
    // of its own.
    showStatusMessage("Importing screens");
    EXPECT_EQ(frame->statusBar()->GetStatusText(0), "Importing screens");
    EXPECT_EQ(frame->statusBar()->label()->GetLabel(), "Importing screens");
}

// --- setup check summary

struct SummaryFixture : ::testing::Test
{
    // The clock is set before the panel is made, so the panel never reads the system's time. The
    // model is a member and outlives the panel, which TearDown removes while the model is still
    // there.
    void SetUp() override
    {
        SetupCheckStatusPanel::setTickSource([this] { return tick; });
        host = new wxFrame(nullptr, wxID_ANY, "summary", wxDefaultPosition, wxSize(400, 80));
        panel = new SetupCheckStatusPanel(host);
        host->Show();
    }
    void TearDown() override
    {
        host->Destroy();
        pumpFor(20);
        // The time source refers to this fixture, so it must not stay behind for the next test.
        SetupCheckStatusPanel::setTickSource(nullptr);
    }
    // Stands for one run of a check: the messages are added between beginUpdate() and endUpdate(),
    // numbered from 1. report(2, 1) adds "Error 1", "Error 2" and "Warning 1". Calling it again
    // adds to what is there.
    void report(int errors, int warnings)
    {
        SetupCheckAlgorithmAdhoc& adhoc = model.algorithm<SetupCheckAlgorithmAdhoc>();
        model.beginUpdate(adhoc);
        for (int i = 0; i < errors; ++i)
            model.addError(vork::String::Format("Error %d", i + 1), nullptr, true);
        for (int i = 0; i < warnings; ++i)
            model.addWarning(vork::String::Format("Warning %d", i + 1), nullptr, true);
        model.endUpdate(adhoc);
    }
    // 0xFFFFFF00 is 256 ticks short of the wrap to zero, so any test that moves time by more than
    // that crosses it.
    std::uint32_t tick = 0xFFFFFF00u; // close to the wrap of the system tick
    SetupCheckModel model { nullptr };
    wxFrame* host = nullptr;
    SetupCheckStatusPanel* panel = nullptr;
};

// The program finds the newest summary; one that goes leaves another in place.
TEST_F(SummaryFixture, TheNewestPanelIsTheInstanceUntilItGoes)
{
    EXPECT_EQ(SetupCheckStatusPanel::instance(), panel);
    auto* second = new SetupCheckStatusPanel(host);
    EXPECT_EQ(SetupCheckStatusPanel::instance(), second);
    // Deleted directly, so the panel is gone at once and the instance can be asked without turning
    // the event loop. The member is cleared because its pointer is no longer valid.
    delete panel;
    panel = nullptr;
    EXPECT_EQ(SetupCheckStatusPanel::instance(), second) << "an older panel going keeps the newest";
    delete second;
    EXPECT_EQ(SetupCheckStatusPanel::instance(), nullptr);
}

TEST_F(SummaryFixture, NoModelShowsNoIssues)
{
    EXPECT_EQ(panel->text(), "No Issues");
    EXPECT_EQ(panel->severity(), 0);
    EXPECT_EQ(panel->iconName(), "tick.png");
    // Without messages the tip is the help entry alone; with messages, that entry comes first and
    // the list follows.
    EXPECT_EQ(panel->GetToolTipText(), vork::gui::wx::helpEntryFor("StatusBar/SetupCheck").tip);
}

TEST_F(SummaryFixture, ErrorsComeFirstAndTheTipListsAtMostSix)
{
    // Eight errors are more than the six the tip has room for. The warnings must not appear at all
    // while there are errors, neither in the text nor in the tip.
    report(8, 5);
    panel->setModel(&model);
    EXPECT_EQ(panel->text(), "8 Error(s)");
    EXPECT_EQ(panel->severity(), 1);
    EXPECT_EQ(panel->iconName(), "error.png");
    const std::string tip = panel->GetToolTipText().utf8_string();
    // The line break after the number makes sure that each message ends its own line.
    for (int i = 1; i <= 6; ++i)
        EXPECT_NE(tip.find("Error " + std::to_string(i) + "\n"), std::string::npos) << i;
    EXPECT_EQ(tip.find("Error 7"), std::string::npos);
    EXPECT_EQ(tip.find("Warning"), std::string::npos);
    // rfind() with position 0 can match only at the very start, so this asks whether the tip
    // begins with the help text and a blank line.
    EXPECT_EQ(tip.rfind(vork::gui::wx::helpEntryFor("StatusBar/SetupCheck").tip.utf8_string() + "\n\n", 0), 0u);
}

TEST_F(SummaryFixture, ABurstOfChangesGivesOneUpdate)
{
    panel->setModel(&model);
    // Read after setModel(), since attaching the model may itself count as an update.
    const int before = panel->updateCount();
    // Both reports are made before the event loop runs again, so the panel has to put its update
    // off and gather them. An update made at once for each report would raise the count by two.
    report(2, 5);
    report(0, 3);
    EXPECT_TRUE(pumpUntil([&] { return panel->updateCount() > before; }));
    // The first wait ends at the first update; this one gives a wrong second update time to show
    // itself.
    pumpFor(100);
    EXPECT_EQ(panel->updateCount(), before + 1);
    EXPECT_EQ(panel->text(), "2 Error(s)") << "messages of the second run join the first";
}

TEST_F(SummaryFixture, TheFlashFadesOverOneSecond)
{
    // The error is in the model before the panel gets it, so the flash starts inside setModel() at
    // the current tick.
    report(1, 0);
    panel->setModel(&model);
    const wxColour bg = panel->GetBackgroundColour();
    const wxColour flash = SetupCheckStatusPanel::flashColour(1);
    EXPECT_EQ(panel->fillColour(), flash);
    // The counter goes from 0xFFFFFF00 to 0xF4. Unsigned subtraction still gives 500, while a
    // plain comparison of the two values would take the start to be in the future.
    tick += 500; // across the wrap of the 32-bit tick
    const wxColour half = panel->fillColour();
    // Halfway, each channel lies in the middle between flash and background, with the fraction cut
    // off: from 170 to 240 it would be 170 + 70 * 0.5 = 205.
    EXPECT_EQ(half.Red(), static_cast<unsigned char>(static_cast<int>(flash.Red() + (bg.Red() - flash.Red()) * 0.5)));
    EXPECT_TRUE(panel->flashing());
    // 500 + 501 = 1001 ms, just past the second. The flash is over once the panel's own tick has
    // noticed it, hence the call.
    tick += 501;
    panel->onAnimationTick();
    EXPECT_FALSE(panel->flashing());
    EXPECT_EQ(panel->fillColour(), wxColour(bg.Red(), bg.Green(), bg.Blue()));
}

TEST(SetupCheckFlash, EachSeverityFlashesInItsOwnHue)
{
    struct Case
    {
        const char* name;
        int severity;
        // A channel stands out when it is above the smallest of the three. For (170, 170, 127) the
        // smallest is 127, so red and green stand out; a grey has none.
        bool red, green, blue; ///< the channels that stand out
        wxColour colour;
    };
    const Case cases[] = {
        { "error: red", 1, true, false, false, wxColour(170, 127, 127) },
        { "warning: yellow", 2, true, true, false, wxColour(170, 170, 127) },
        { "information: blue", 3, false, false, true, wxColour(127, 127, 170) },
        { "none: grey", 0, false, false, false, wxColour(127, 127, 127) },
        { "unknown: grey", 7, false, false, false, wxColour(127, 127, 127) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxColour flash = SetupCheckStatusPanel::flashColour(c.severity);
        const int low = std::min({ flash.Red(), flash.Green(), flash.Blue() });
        EXPECT_EQ(flash.Red() > low, c.red);
        EXPECT_EQ(flash.Green() > low, c.green);
        EXPECT_EQ(flash.Blue() > low, c.blue);
        EXPECT_GE(low, 100) << "a light colour";
        EXPECT_EQ(flash, c.colour);
    }
}

// --- frame commands

TEST_F(WindowFixture, HexCanIdsChangeOnlyWithANewValue)
{
    int events = 0;
    frame->Bind(EVT_SETTINGS_CHANGED, [&](SettingsChangedEvent& e) {
        ++events;
        // Skip() passes the event on, so the frame's own handling still runs and the test only
        // counts along.
        e.Skip();
    });
    const bool stored = AppMainFrame::hexCanIds();
    EXPECT_TRUE(stored);
    // Setting the value it already has must not announce a change, or each listener would redo its
    // work for nothing.
    AppMainFrame::setHexCanIds(stored);
    EXPECT_EQ(events, 0);
    AppMainFrame::setHexCanIds(!stored);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(AppMainFrame::hexCanIds(), !stored);
    EXPECT_EQ(action("actions/hexCanIDs")->isChecked(), !stored);
    // the menu's toggle goes the same way
    vork::gui::wx::ActionEventArgs args(action("actions/hexCanIDs"));
    action("actions/hexCanIDs")->trigger(args);
    EXPECT_EQ(AppMainFrame::hexCanIds(), stored);
    EXPECT_EQ(events, 2);
}

// The full screen command switches the window into full screen and back.
TEST_F(WindowFixture, TheFullScreenCommandTogglesFullScreen)
{
    UiAction* toggle = action("actions/toggleFullscreen");
    ASSERT_TRUE(toggle);
    ASSERT_FALSE(frame->IsFullScreen());
    // Two full rounds show that leaving full screen restores a state from which it can be entered
    // again. The pump lets the window system act on each change before the next.
    for (bool expected : { true, false, true, false }) {
        SCOPED_TRACE(expected);
        vork::gui::wx::ActionEventArgs args(toggle);
        toggle->trigger(args);
        EXPECT_EQ(frame->IsFullScreen(), expected);
        pumpFor(30);
    }
}

TEST_F(WindowFixture, LayoutLockLabelFollowsItsState)
{
    UiAction* lock = action("actions/lockLayout");
    // The label names what the command would do next, so a checked lock offers to unlock.
    lock->setChecked(true);
    EXPECT_EQ(lock->label(), "Unlock Layout");
    lock->setChecked(false);
    EXPECT_EQ(lock->label(), "Lock Layout");
}

TEST_F(WindowFixture, QuitWithAModifiedSetupAndCancelKeepsRunning)
{
    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    // Changing the notes marks the setup as modified; without that there would be no question to
    // cancel.
    frame->setup()->setNotes("edited");
    DialogAnswerer cancel("quit-cancel", [](wxDialog* d) { d->EndModal(wxID_CANCEL); });
    // A guarded pointer turns null when the frame is deleted, so the test can ask whether the
    // frame still lives without touching freed memory.
    vork::GuardedPtr<AppMainFrame> alive(frame);
    vork::gui::wx::ActionEventArgs args(action("actions/exit"));
    action("actions/exit")->trigger(args);
    // Closing a frame deletes it later from the event loop. A wrongly accepted quit would show
    // only after this pump.
    pumpFor(100);
    EXPECT_EQ(cancel.count(), 1);
    ASSERT_TRUE(alive.get());
    EXPECT_FALSE(frame->IsBeingDeleted());
    EXPECT_TRUE(frame->setup()->isModified());
}

TEST_F(WindowFixture, FullScreenToasterOnlyOutsideAutomationCalls)
{
    // A depth above zero means the program is inside an automation call. The counter has to come
    // down again at once, or the second half of the test would still count as such a call.
    ++comCallDepth();
    frame->setFullScreen(true);
    --comCallDepth();
    EXPECT_TRUE(frame->IsFullScreen());
    EXPECT_EQ(frame->fullScreenToaster(), nullptr);
    EXPECT_FALSE(frame->toolBar()->IsShown());
    // Leaving full screen brings the toolbar back, and the next entry starts from the normal
    // state.
    frame->setFullScreen(false);
    EXPECT_TRUE(frame->toolBar()->IsShown());

    frame->setFullScreen(true);
    vork::gui::wx::SimpleToaster* toaster = frame->fullScreenToaster();
    ASSERT_NE(toaster, nullptr);
    EXPECT_EQ(toaster->title(), "Fullscreen Mode");
    EXPECT_TRUE(toaster->message().StartsWith("Press '")) << toaster->message();
    EXPECT_TRUE(toaster->message().EndsWith("' to exit full screen mode.")) << toaster->message();
    EXPECT_EQ(toaster->maxAlpha(), 239);
    // it fades in over 800 ms from clear, and out again over 800 ms
    EXPECT_TRUE(toaster->fadingIn());
    EXPECT_EQ(toaster->alpha(), 0);
    EXPECT_EQ(toaster->alphaAt(799), 238);
    EXPECT_EQ(toaster->alphaAt(800), 239);
    frame->setFullScreen(false);
    EXPECT_FALSE(toaster->fadingIn());
    // On the way out the same line runs backwards: 797 ms in, 239 * 3 / 800 = 0.9 is left, cut to
    // 0. It stays at 0 at the end instead of going negative.
    EXPECT_EQ(toaster->alphaAt(797), 0);
    EXPECT_EQ(toaster->alphaAt(800), 0);
    // The toaster removes itself after its fade, so the pointer taken above must not be used from
    // here on.
    EXPECT_TRUE(pumpUntil([&] { return frame->fullScreenToaster() == nullptr; }));
}

TEST_F(WindowFixture, HelpBookFailures)
{
    const vork::String saved = vork::appFolder();
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "help-book";
    std::filesystem::create_directories(folder);
    // A book left by an earlier run would turn the first case, a missing file, into the second.
    std::filesystem::remove(folder / "QorTQ.htb");
    vork::setAppFolder(vork::String(folder.string()));
    {
        std::vector<std::string> seen;
        DialogAnswerer ok("help", [&](wxDialog* d) {
            seen.push_back(shelltest::dialogText(d));
            d->EndModal(wxID_OK);
        });
        frame->onHelp();
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the help is asked for. The file now exists but can't be read as a book, which has a
        // message of its own.
        std::ofstream(folder / "QorTQ.htb") << "not a help book";
        frame->onHelp();
        EXPECT_EQ(seen,
            (std::vector<std::string> { "Cannot find help file.", "An error occurred when initializing the Help system." }));
    }
    // The program folder is shared by the whole process and has to point back to the real one for
    // later tests.
    vork::setAppFolder(saved);
}

namespace {

/// Writes a help book as the program ships it: a zip of its project, its contents and two pages.
void writeHelpBook(const std::filesystem::path& file)
{
    wxFFileOutputStream out(wxString::FromUTF8(file.string()));
    wxZipOutputStream zip(out);
    // Builds one entry of the contents list in the HTML Help sitemap form: Name is the title that
    // showHelpFor() is asked with, Local the page it leads to.
    const auto item = [](const char* name, const char* page) {
        return std::string("<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"") + name
            + "\"><param name=\"Local\" value=\"" + page + "\"></object>";
    };
    const std::string contents = "<html><body><ul>" + item("Start", "start.html") + item("Sensors", "sensors.html")
        + "</ul></body></html>";
    const std::pair<std::string, std::string> entries[] = {
        { "book.hhp", "[OPTIONS]\nContents file=toc.hhc\nDefault topic=start.html\nTitle=Test Book\n" },
        { "toc.hhc", contents },
        { "start.html", "<html><head><title>Start</title></head><body>the start</body></html>" },
        { "sensors.html", "<html><head><title>Sensors</title></head><body>the sensors</body></html>" },
    };
    for (const auto& e : entries) {
        zip.PutNextEntry(e.first);
        zip.Write(e.second.data(), e.second.size());
    }
    // Closing writes the zip's directory at the end of the file, which a reader needs to find the
    // entries. The zip stream sits on top of the file stream and is finished first.
    zip.Close();
}

/// A help book in its own program folder while it lives.
struct HelpBookScope
{
    HelpBookScope()
        : saved(vork::appFolder())
    {
        // The folder differs from the one used for the failure cases, so a broken book there can't
        // be picked up here. The old program folder is saved before it is replaced, and comes back
        // even when a failed assertion leaves the test early.
        const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "help-book-pages";
        std::filesystem::create_directories(folder);
        writeHelpBook(folder / "QorTQ.htb");
        vork::setAppFolder(vork::String(folder.string()));
    }
    ~HelpBookScope() { vork::setAppFolder(saved); }
    vork::String saved;
};

wxHtmlHelpFrame* shownHelpFrame()
{
    // Goes through the program's top-level windows. A closed help window can stay in that list
    // until it is deleted, so only one that is shown counts.
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* help = dynamic_cast<wxHtmlHelpFrame*>(w); help && help->IsShown())
            return help;
    return nullptr;
}

/// The file name of the page the help window shows.
std::string helpPage(wxHtmlHelpFrame* help)
{
    // A page inside a zip has an address such as "book.htb#zip:sensors.html"; what follows the
    // last colon or slash is the file name. An address with neither is returned whole.
    const std::string page = help->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().utf8_string();
    const std::size_t colon = page.find_last_of(":/");
    return colon == std::string::npos ? page : page.substr(colon + 1);
}

wxPoint centreOf(const wxRect& r)
{
    // Whole-number halves: a window at (60, 40) of 900 by 700 has its centre at (510, 390).
    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
}

/// The widget holding the toolkit's input grab, or null.
void* currentGrab()
{
    using Current = void* (*)();
    // Looks the GTK function up by name at run time, once, so the test needs no GTK headers. Where
    // the function is not loaded, the result is null.
    static const auto current = reinterpret_cast<Current>(dlsym(RTLD_DEFAULT, "gtk_grab_get_current"));
    return current ? current() : nullptr;
}

} // namespace

// A title names the page of the book's contents; none or an unknown one shows the contents' start.
// The window opens centred over the main window and stays where the user put it while it is open.
TEST_F(WindowFixture, HelpShowsTheNamedPageAndOpensOverTheMainWindow)
{
    HelpBookScope book;
    frame->SetSize(wxRect(60, 40, 900, 700));
    pumpFor(50);
    const struct
    {
        const char* title;
        const char* page;
    } steps[] = {
        { "", "start.html" },
        { "Sensors", "sensors.html" },
        { "No such page", "start.html" },
        { "Sensors", "sensors.html" },
        { "Start", "start.html" },
    };
    wxHtmlHelpFrame* help = nullptr;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.title);
        frame->showHelpFor(vork::String(step.title));
        help = shownHelpFrame();
        ASSERT_TRUE(help);
        // The page is waited for, since it may load after the call has returned.
        EXPECT_TRUE(pumpUntil([&] { return helpPage(help) == step.page; })) << helpPage(help);
    }
    const wxPoint middle = centreOf(frame->GetRect());
    // The 30 pixels leave room for the window manager, which may shift a window a little for its
    // frame and title.
    EXPECT_NEAR(centreOf(help->GetRect()).x, middle.x, 30);
    EXPECT_NEAR(centreOf(help->GetRect()).y, middle.y, 30);

    help->Move(5, 7);
    pumpFor(50);
    // The position is read back after the move, because the window manager need not grant exactly
    // (5, 7).
    const wxPoint moved = help->GetPosition();
    frame->showHelpFor(vork::String("Sensors"));
    pumpFor(50);
    EXPECT_EQ(help->GetPosition(), moved) << "open already: it stays where it was put";
    EXPECT_EQ(helpPage(help), "sensors.html");

    help->Close(); // as its close button does
    pumpFor(50);
    ASSERT_EQ(shownHelpFrame(), nullptr);
    frame->showHelpFor(vork::String());
    help = shownHelpFrame();
    ASSERT_TRUE(help);
    pumpFor(50);
    EXPECT_NEAR(centreOf(help->GetRect()).x, middle.x, 30) << "opened again: over the main window";
    EXPECT_NEAR(centreOf(help->GetRect()).y, middle.y, 30);
    EXPECT_EQ(helpPage(help), "start.html");
    // Closed so that no help window is left for the tests that look for one.
    help->Close();
}

// The help window gives the keyboard back to the control it was asked from when it closes. Opened
// again before the program's loop has turned since the close (F1 pressed at once on a busy
// machine), the new window keeps the keyboard, and gives it back at its own close.
TEST_F(WindowFixture, HelpOpenedAgainAtOnceKeepsTheKeyboardUntilItCloses)
{
    HelpBookScope book;
    frame->SetSize(wxRect(60, 40, 900, 700));
    // The dialog is a local object and goes at the end of the test, before TearDown destroys the
    // frame that is its parent.
    wxDialog dialog(frame, wxID_ANY, "asking for help", wxPoint(100, 100), wxSize(300, 200));
    auto* field = new wxTextCtrl(&dialog, wxID_ANY, "Qwil");
    dialog.Show();
    // Asks for the window that holds the focus and not for one control, since the help window
    // gives the focus to a child of its own choice.
    const auto focusIn = [](wxWindow* top) {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && wxGetTopLevelParent(focus) == top;
    };
    const auto focusOnField = [&] {
        field->SetFocus();
        return pumpUntil([&] { return wxWindow::FindFocus() == field; });
    };
    ASSERT_TRUE(focusOnField());

    frame->showHelpFor(vork::String("Sensors"));
    wxHtmlHelpFrame* first = shownHelpFrame();
    ASSERT_TRUE(first);
    ASSERT_TRUE(pumpUntil([&] { return focusIn(first); })) << "the help window has no keyboard";
    // closed, and the keyboard taken back by the dialog's field; the loop's queued calls held back
    // until the help is opened once more
    wxTheApp->SuspendProcessingOfPendingEvents();
    first->Close();
    // From here to the resume the results are only stored. An assertion that left the test in
    // between would leave the whole program with its pending events suspended.
    const bool backOnField = focusOnField();
    frame->showHelpFor(vork::String("Sensors"));
    wxHtmlHelpFrame* again = shownHelpFrame();
    const bool helpHasKeyboard = again && pumpUntil([&] { return focusIn(again); });
    wxTheApp->ResumeProcessingOfPendingEvents();
    ASSERT_TRUE(backOnField);
    ASSERT_TRUE(again);
    ASSERT_TRUE(helpHasKeyboard) << "the help window opened again has no keyboard";
    // the calls the close queued have run, and the focus events they brought are handled
    wxTheApp->ProcessPendingEvents();
    // There is no single event to wait for when the right outcome is that nothing changes. The
    // focused window's address is watched until it stops changing, and only then is the focus
    // judged.
    pumpUntilSteady([] { return std::to_string(reinterpret_cast<std::uintptr_t>(wxWindow::FindFocus())); });
    EXPECT_TRUE(focusIn(again)) << "the first close took the keyboard from the help opened again";

    again->Close();
    EXPECT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == field; }))
        << "its close did not give the keyboard back to the field";
    EXPECT_EQ(shownHelpFrame(), nullptr);
}

// Help asked for from a modal dialog runs modally over it, at the page asked for: the help holds the
// input while it runs, and its close box, its Close button and Escape each end it and give the
// dialog back, which then runs on and ends as it is asked to.
TEST_F(WindowFixture, HelpFromAModalDialogRunsOverItAndGivesItBack)
{
    HelpBookScope book;
    wxDialog dialog(frame, wxID_ANY, "asking for help", wxPoint(100, 100), wxSize(300, 200));
    // The answerer runs deep inside nested modal loops, so it notes what went wrong and the test
    // reports it after all dialogs have ended.
    std::vector<std::string> failures;
    std::vector<std::string> pages;
    int helpRuns = 0;
    enum class Close { Box, Button, Escape };
    Close how = Close::Box;
    const auto expect = [&](bool ok, const std::string& what) {
        if (!ok)
            failures.push_back(what);
    };
    // The same answerer meets both dialogs. It is first called for the asking dialog and, while
    // that call waits in showHelpFor(), again for the help dialog. The type decides which part
    // runs.
    DialogAnswerer answerer("help-over-modal", [&](wxDialog* d) {
        if (auto* help = dynamic_cast<wxHtmlHelpDialog*>(d)) {
            ++helpRuns;
            expect(help->IsModal(), "the help runs modally");
            expect(help->GetParent() == &dialog, "the help belongs to the dialog");
            // The toolkit's grab tells which dialog really gets the input, which being modal alone
            // does not show.
            expect(currentGrab() == help->m_widget, "the help holds the input");
            const std::string page = help->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage().utf8_string();
            pages.push_back(page.substr(page.find_last_of(":/") + 1));
            if (how == Close::Box)
                help->Close();
            else if (how == Close::Button)
                vork::gui::wx::testing::clickButton(help, wxID_OK);
            else
                vork::gui::wx::testing::pressKey(help, WXK_ESCAPE);
            // The help dialog may be deleted as soon as its run ends, so it is watched through a
            // weak reference; null counts as closed just like a finished modal run.
            wxWeakRef<wxDialog> ending(help);
            if (!pumpUntil([&] { return !ending || !ending->IsModal(); }, 3000)) {
                failures.push_back("the help stayed open");
                // Ends a dialog that did not react, since otherwise showHelpFor() would never
                // return and the test would hang instead of failing.
                ending->EndModal(wxID_CANCEL);
            }
            return;
        }
        for (Close way : { Close::Box, Close::Button, Close::Escape }) {
            // Set before the call, because the help's part of this answerer reads it while
            // showHelpFor() is still running.
            how = way;
            frame->showHelpFor(vork::String("Sensors"), d);
            // the help's run has returned: the dialog runs on, with the input again
            expect(d->IsModal() && d->IsShown(), "the dialog runs on after the help");
            expect(currentGrab() == d->m_widget, "the dialog has the input again");
        }
        d->EndModal(wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    pumpFor(30);
    EXPECT_EQ(failures, std::vector<std::string>());
    EXPECT_EQ(helpRuns, 3);
    EXPECT_EQ(pages, std::vector<std::string>(3, "sensors.html"));
    EXPECT_EQ(shownHelpFrame(), nullptr) << "the main window's help opened as well";
}

// --- undo history window

namespace {

// Counts docked windows below a component. A docked window is one however many tabs it holds, so
// the walk stops there; other components give the sum of their children, and a split with two
// docked windows gives 2. Null, an empty dock, gives 0.
int dockedWindowsIn(DockComponent* c)
{
    if (!c)
        return 0;
    if (c->asDockedWindow())
        return 1;
    std::vector<DockComponent*> kids;
    c->children(kids);
    int n = 0;
    for (DockComponent* k : kids)
        n += dockedWindowsIn(k);
    return n;
}

} // namespace

// A panel the command opened once comes to the front of its tabs when asked for again.
TEST_F(WindowFixture, AskingAgainForADockedPanelBringsItsTabToTheFront)
{
    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    struct Case
    {
        const char* name;
        void (AppMainFrame::*command)();
        // Returns the panel only if it already exists. Asking this way can't create the panel that
        // the command was supposed to open.
        wxWindow* (*existing)();
    };
    const Case cases[] = {
        { "setup check", &AppMainFrame::showSetupCheck,
            [] { return static_cast<wxWindow*>(SetupCheckFrame::existing()); } },
        { "undo history", &AppMainFrame::onUndoHistory,
            [] { return static_cast<wxWindow*>(UndoHistoryPanel::existing()); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (frame->*c.command)();
        wxWindow* panel = c.existing();
        ASSERT_NE(panel, nullptr);
        auto* window = dynamic_cast<DockedWindow*>(frame->dockPanel()->findPanel(panel));
        ASSERT_NE(window, nullptr);
        // A second tab in the same docked window pushes the panel to the back. The two checks
        // after it make sure of that state, since otherwise the repeated command would have
        // nothing to do.
        auto* other = new wxPanel(frame->dockPanel()->contentWindow());
        window->addTab(DockedWindowInfoRef(
            new DockedWindowInfo(DockedWindowTargetRef(new DockedWindowTargetWindow(other)), "Other")));
        ASSERT_EQ(window->tabs().active()->window(), other);
        EXPECT_FALSE(panel->IsShown());
        (frame->*c.command)();
        EXPECT_EQ(c.existing(), panel) << "the same panel";
        EXPECT_EQ(window->tabs().active()->window(), panel);
        EXPECT_TRUE(panel->IsShown());
    }
}

TEST_F(WindowFixture, UndoHistoryMovesToTheSelectedEntry)
{
    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    vork::CommandHistory& history = appCommandHistory();
    for (const char* notes : { "one", "two", "three" })
        frame->setup()->setNotes(notes);
    // Three changes of the notes are three commands, and the position after them is 3: it counts
    // the commands currently done.
    ASSERT_EQ(history.commandCount(), 3);
    ASSERT_EQ(history.position(), 3);

    frame->onUndoHistory();
    UndoHistoryPanel* panel = UndoHistoryPanel::existing();
    ASSERT_NE(panel, nullptr);
    const int docked = dockedWindowsIn(frame->dockPanel()->root());
    EXPECT_EQ(docked, 1);
    // The number of docked windows must stay the same; a second window around the same panel would
    // raise it.
    frame->onUndoHistory(); // docked already: nothing more
    EXPECT_EQ(UndoHistoryPanel::existing(), panel);
    EXPECT_EQ(dockedWindowsIn(frame->dockPanel()->root()), docked);
    // The grid shows one row per entry with the current (last) one selected: on screen, the right
    // end of the last row has another colour than that of the row above it.
    vork::gui::wx::ModelGrid* grid = panel->grid();
    // One row more than there are commands: row 0 is the state before the first, so a row's number
    // equals the position it leads to.
    ASSERT_EQ(grid->rowCount(), 4);
    const int rowHeight = static_cast<int>(grid->rowAxis()->size(0));
    ASSERT_GT(rowHeight, 4);
    const auto shownSelected = [&] {
        const wxRect view = grid->viewport()->GetScreenRect();
        // Reads the real screen, as the selection is painted and not held in a control that could
        // be asked. The strip covers exactly the four rows.
        const wxImage shot = vork::gui::wx::testing::grabScreen(wxRect(view.x, view.y, view.width, 4 * rowHeight));
        if (!shot.IsOk())
            return false;
        const int x = view.width - 8;
        const auto rgb = [&shot, x](int y) {
            return (shot.GetRed(x, y) << 16) | (shot.GetGreen(x, y) << 8) | shot.GetBlue(x, y);
        };
        // Compares the middle of the last row with the middle of the one above, 8 pixels from the
        // right edge and away from the text. With rows 20 pixels high these are y = 70 and y = 50.
        return rgb(3 * rowHeight + rowHeight / 2) != rgb(2 * rowHeight + rowHeight / 2);
    };
    // The grid paints when the event loop gets to it, so the comparison is repeated until it holds
    // or five seconds have passed.
    EXPECT_TRUE(qor::testing::pumpUntil(shownSelected, 5000));
    vork::gui::wx::testing::saveScreenshot(frame, "main-window-undo-history");

    struct Step
    {
        const char* name;
        int row; // -1: an empty selection
        int position;
        const char* notes;
    };
    // The steps build on each other, each starting where the last one ended. The empty selection
    // comes right after the jump to the start, where doing nothing leaves position 0 and empty
    // notes.
    const Step steps[] = {
        { "the current entry", 3, 3, "three" },
        { "the first entry undoes every later command", 0, 0, "" },
        { "an empty selection", -1, 0, "" },
        { "the last entry redoes every undone command", 3, 3, "three" },
        { "one step back", 2, 2, "two" },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        panel->onRowActivated(s.row < 0 ? vork::ModelSelection() : vork::ModelSelection(history.index(s.row, 0)));
        EXPECT_EQ(history.position(), s.position);
        // Moving back must not drop the undone commands, or the later step to row 3 could not redo
        // them.
        EXPECT_EQ(history.commandCount(), 3);
        EXPECT_EQ(frame->setup()->notes(), s.notes);
    }
}

TEST_F(WindowFixture, TheHistoryPanelIsOneWhileItLivesAndANewOneAfterwards)
{
    auto* other = new wxFrame(nullptr, wxID_ANY, "history holder");
    UndoHistoryPanel* first = UndoHistoryPanel::instance(frame);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(UndoHistoryPanel::existing(), first);
    // Asking with another parent moves the one panel there instead of making a second.
    EXPECT_EQ(UndoHistoryPanel::instance(other), first) << "the same panel, moved";
    EXPECT_EQ(first->GetParent(), other);
    // The panel is deleted while the program still remembers it. The remembered pointer has to be
    // cleared by that, or the next request would hand out freed memory.
    delete first;
    EXPECT_EQ(UndoHistoryPanel::existing(), nullptr) << "a destroyed panel is not handed out again";
    UndoHistoryPanel* second = UndoHistoryPanel::instance(frame);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetParent(), frame);
    EXPECT_EQ(UndoHistoryPanel::existing(), second);
    delete second;
    other->Destroy();
}

// --- keyboard

TEST_F(WindowFixture, KeysFindTheirActionsAndTextEntriesKeepTheirEditingKeys)
{
    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    const AppActions& actions = *frame->actions();
    // the edit commands wait for a selection; here they take their keys as when one is there
    for (const char* id : { "actions/undo", "actions/redo", "actions/editCut", "actions/editCopy", "actions/editPaste",
             "actions/selectAll", "actions/selectNone", "actions/group", "actions/ungroup" })
        action(id)->setEnabled(true);
    struct Row
    {
        const char* name;
        int modifiers;
        int key;
        // Whether the key was pressed in a text entry. This changes the answer only for the
        // editing keys tested further down.
        bool inEntry;
        const char* action;
    };
    // Small letters count as capitals, checked in the middle and at both ends of the alphabet.
    // Control, Shift and Alt have to match exactly, while the Meta bit is ignored, and a key
    // without modifiers counts only when it is a function key.
    const Row rows[] = {
        { "a small letter", wxMOD_CONTROL, 'h', false, "actions/undoHistory" },
        { "the first small letter", wxMOD_CONTROL, 'a', false, "actions/selectAll" },
        { "the last small letter", wxMOD_CONTROL, 'z', false, "actions/undo" },
        { "other modifier bits are left out", wxMOD_CONTROL | wxMOD_META, 'H', false, "actions/undoHistory" },
        { "the first function key alone", wxMOD_NONE, WXK_F1, false, "actions/help" },
        { "a function key with Shift", wxMOD_SHIFT, WXK_F1, false, "actions/about" },
        { "F11", wxMOD_NONE, WXK_F11, false, "actions/toggleFullscreen" },
        { "a plain key is no shortcut", wxMOD_NONE, WXK_ESCAPE, false, "<none>" },
        { "the modifiers must match", wxMOD_CONTROL, 'G', false, "actions/group" },
        { "with Shift another action", wxMOD_CONTROL | wxMOD_SHIFT, 'G', false, "actions/ungroup" },
        { "one modifier too many", wxMOD_CONTROL | wxMOD_ALT, 'G', false, "<none>" },
        { "a main action before a context one", wxMOD_CONTROL, 'Q', false, "actions/exit" },
        { "a key only a context action has", wxMOD_CONTROL, 'R', false, "actions/context/renameView" },
        { "Ctrl+Shift in an entry that is no editing key", wxMOD_CONTROL | wxMOD_SHIFT, 'S', true, "actions/fileSaveAs" },
        { "Ctrl in an entry that is no editing key", wxMOD_CONTROL, 'H', true, "actions/undoHistory" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(idOf(shortcutAction(actions, row.modifiers, row.key, row.inEntry)), row.action);
    }
    // the editing keys of a text entry: the entry's own there, the window's elsewhere
    struct EditingKey
    {
        int key;
        const char* action;
    };
    // Each key is tried twice. Inside an entry the lookup must give nothing, so that Ctrl+Z there
    // undoes the typing and not the last change of the setup.
    for (const EditingKey& k : { EditingKey { 'A', "actions/selectAll" }, EditingKey { 'C', "actions/editCopy" },
             EditingKey { 'V', "actions/editPaste" }, EditingKey { 'X', "actions/editCut" },
             EditingKey { 'Y', "actions/redo" }, EditingKey { 'Z', "actions/undo" } }) {
        SCOPED_TRACE(std::string("Ctrl+") + char(k.key));
        EXPECT_EQ(idOf(shortcutAction(actions, wxMOD_CONTROL, k.key, false)), k.action);
        EXPECT_EQ(idOf(shortcutAction(actions, wxMOD_CONTROL, k.key, true)), "<none>");
    }
    action("actions/undo")->setEnabled(false);
    EXPECT_EQ(shortcutAction(actions, wxMOD_CONTROL, 'Z', false), nullptr) << "a disabled action takes no key";
}

// Every function key from F1 to F24 is a shortcut without a modifier; the keys past them are not.
TEST_F(WindowFixture, FunctionKeysUpToF24AreShortcutsAlone)
{
    const AppActions& actions = *frame->actions();
    UiAction* help = action("actions/help");
    ASSERT_TRUE(help);
    // Copied as numbers before the loop gives the action other accelerators.
    const ActionAcceleratorCopy saved { help->accelerator().modifiers, help->accelerator().keyCode };
    const struct
    {
        int key;
        bool shortcut;
    } rows[] = { { WXK_F2, true }, { WXK_F23, true }, { WXK_F24, true }, { WXK_F24 + 1, false }, { WXK_F1 - 1, false } };
    // One action gets each key in turn, so the result depends on the key alone. The two keys just
    // outside the range, before F1 and after F24, show that the limits are exact.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        help->setAccelerator(wxMOD_NONE, row.key);
        EXPECT_EQ(shortcutAction(actions, wxMOD_NONE, row.key, false) == help, row.shortcut);
        EXPECT_EQ(shortcutAction(actions, wxMOD_NONE, row.key, true) == help, row.shortcut) << "in a text entry too";
    }
    help->setAccelerator(saved.modifiers, saved.keyCode);
}

TEST_F(WindowFixture, MenuLettersFindTheirMenus)
{
    struct Row
    {
        int key;
        int menu;
    };
    // Capital and small letters work alike. Letters without a menu, digits, signs, zero, negative
    // codes and codes above ASCII all give -1.
    const Row rows[] = { { 'F', 0 }, { 'e', 1 }, { 'S', 2 }, { 'v', 3 }, { 'T', 4 }, { 'C', 5 }, { 'H', 6 },
        { 'Z', -1 }, { '1', -1 }, { '#', -1 }, { 0, -1 }, { -70, -1 }, { 0xC6, -1 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(vork::gui::wx::menuOfMnemonic(frame->GetMenuBar(), row.key), row.menu);
    }
    wxFrame bare(nullptr, wxID_ANY, "no menus");
    // A frame without menus has a null bar, which counts as having no match.
    EXPECT_EQ(vork::gui::wx::menuOfMnemonic(bare.GetMenuBar(), 'F'), -1);
}

TEST_F(WindowFixture, AShortcutFromAnyWindowOfTheFrameRunsItsAction)
{
    ASSERT_TRUE(frame->newSetup(AppMainFrame::defaultModel()));
    frame->setup()->setNotes("typed");
    UiAction* undo = action("actions/undo");
    // The action's enabled state follows the change from the event loop. The key presses below
    // would find Undo disabled without this wait, and a disabled action takes no key.
    ASSERT_TRUE(pumpUntil([undo] { return undo->isEnabled(); }, 5000)) << "Undo never followed the change";
    // Sends the event straight to the window's handler. It travels up through the parents as a
    // typed key would, but depends neither on the focus nor on the window system.
    const auto press = [](wxWindow* from, wxEventType type, int modifiers, int key) {
        wxKeyEvent event(type);
        event.SetEventObject(from);
        event.m_keyCode = key;
        event.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
        event.SetAltDown((modifiers & wxMOD_ALT) != 0);
        from->GetEventHandler()->ProcessEvent(event);
    };
    wxFrame other(nullptr, wxID_ANY, "another window");
    auto* entry = new wxTextCtrl(frame, wxID_ANY, "text");
    struct Row
    {
        const char* name;
        wxWindow* from;
        wxEventType type;
        int modifiers;
        int key;
    };
    // None of these may undo, so the notes stay "typed" and the single change is still there to be
    // undone by the last press of the test.
    const Row ignored[] = {
        { "another top-level window", &other, wxEVT_CHAR_HOOK, wxMOD_CONTROL, 'Z' },
        { "a text entry's own editing key", entry, wxEVT_CHAR_HOOK, wxMOD_CONTROL, 'Z' },
        { "a key-down event", frame->dockPanel(), wxEVT_KEY_DOWN, wxMOD_CONTROL, 'Z' },
        { "no shortcut and no menu letter", frame->dockPanel(), wxEVT_CHAR_HOOK, wxMOD_ALT, 'Q' },
    };
    for (const Row& row : ignored) {
        SCOPED_TRACE(row.name);
        press(row.from, row.type, row.modifiers, row.key);
        EXPECT_EQ(frame->setup()->notes(), "typed");
    }
    press(frame->dockPanel(), wxEVT_CHAR_HOOK, wxMOD_CONTROL, 'Z');
    EXPECT_EQ(frame->setup()->notes(), "") << "Ctrl+Z from a window of the frame undoes";
    entry->Destroy();
}

TEST_F(WindowFixture, AltAndAMenuLetterOpensThatMenu)
{
    int opened = 0, closed = 0;
    auto onOpen = [&](wxMenuEvent& event) {
        // Skip() lets the frame's own menu handling go on; the test just counts.
        ++opened;
        event.Skip();
    };
    auto onClose = [&](wxMenuEvent& event) {
        ++closed;
        event.Skip();
    };
    frame->Bind(wxEVT_MENU_OPEN, onOpen);
    frame->Bind(wxEVT_MENU_CLOSE, onClose);
    ASSERT_TRUE(pumpUntil([this] { return frame->IsShownOnScreen(); }, 5000));
    // a text entry of the frame has the focus: the letter is the menu's, not the entry's
    wxWindow* focused = new wxTextCtrl(frame, wxID_ANY, "text");
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(focused));
    int seenByFocused = 0;
    auto onKey = [&](wxKeyEvent& event) {
        // The Alt key itself may arrive at the focused window, so only the letter counts.
        if (event.GetKeyCode() == 'E')
            ++seenByFocused;
        event.Skip();
    };
    focused->Bind(wxEVT_KEY_DOWN, onKey);
    // Real simulated input is used here, since the test is about who gets the key first; an event
    // sent to one window directly would skip that choice.
    wxUIActionSimulator sim;
    sim.Char('e', wxMOD_ALT);
    EXPECT_TRUE(pumpUntil([&] { return opened > 0; }, 5000)) << "Alt+E opened no menu";
    focused->Unbind(wxEVT_KEY_DOWN, onKey);
    EXPECT_EQ(seenByFocused, 0) << "the letter is taken before the focused window";
    EXPECT_EQ(static_cast<wxTextCtrl*>(focused)->GetValue(), "text");
    // An open menu holds the input, so it must be closed before the test ends. Escape is sent up
    // to ten times with a wait of half a second for each, until the close event comes.
    for (int i = 0; i < 10 && closed == 0; ++i) {
        sim.Char(WXK_ESCAPE);
        pumpUntil([&] { return closed > 0; }, 500);
    }
    // The handlers refer to local variables and the frame lives on until TearDown, so they have to
    // come off here. Unbinding a lambda needs the very object that was bound, hence the named
    // ones.
    frame->Unbind(wxEVT_MENU_OPEN, onOpen);
    frame->Unbind(wxEVT_MENU_CLOSE, onClose);
    focused->Destroy();
}

// While one of the bar's menus is open the bar has the keys: Escape there closes the menu. Escape
// from another window of the frame, or with a modifier, is not the bar's to take.
TEST_F(WindowFixture, EscapeOnTheBarClosesItsOpenMenu)
{
    int opened = 0, closed = 0;
    auto onOpen = [&](wxMenuEvent& event) {
        ++opened;
        event.Skip();
    };
    auto onClose = [&](wxMenuEvent& event) {
        ++closed;
        event.Skip();
    };
    frame->Bind(wxEVT_MENU_OPEN, onOpen);
    frame->Bind(wxEVT_MENU_CLOSE, onClose);
    ASSERT_TRUE(pumpUntil([this] { return frame->IsShownOnScreen(); }, 5000));
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_TRUE(bar);
    // Returns whether some handler took the event, which is how the test tells the bar's own key
    // from one that it leaves alone.
    const auto press = [](wxWindow* from, int key, int modifiers) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.SetEventObject(from);
        event.m_keyCode = key;
        event.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
        event.SetAltDown((modifiers & wxMOD_ALT) != 0);
        return from->GetEventHandler()->ProcessEvent(event);
    };
    auto* entry = new wxTextCtrl(frame, wxID_ANY, "text");
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(entry));
    wxUIActionSimulator sim;
    sim.Char('e', wxMOD_ALT);
    ASSERT_TRUE(pumpUntil([&] { return opened > 0; }, 5000)) << "Alt+E opened no menu";
    // The two presses that must not close the menu come first, while it is open; the one that does
    // comes last.
    press(frame->dockPanel(), WXK_ESCAPE, wxMOD_NONE);
    EXPECT_FALSE(press(bar, WXK_ESCAPE, wxMOD_SHIFT)) << "Shift+Escape is not the bar's";
    // Gives a wrongly triggered close time to arrive before the count is read.
    pumpFor(100);
    EXPECT_EQ(closed, 0) << "Escape from elsewhere left the menu open";
    EXPECT_TRUE(press(bar, WXK_ESCAPE, wxMOD_NONE)) << "the bar's Escape is taken";
    EXPECT_TRUE(pumpUntil([&] { return closed > 0; }, 5000)) << "the menu stayed open";
    frame->Unbind(wxEVT_MENU_OPEN, onOpen);
    frame->Unbind(wxEVT_MENU_CLOSE, onClose);
    entry->Destroy();
}

TEST(Themes, CaptionTextStandsOutFromItsBackground)
{
    UserSettings::instance();
    // The usual weighting of the channels by how bright the eye finds them, from 0 to 255. White
    // is 255 and (44, 59, 62) about 55, a distance of 200; the check asks for more than 90, in
    // either direction.
    const auto luminance = [](const wxColour& c) { return 0.299 * c.Red() + 0.587 * c.Green() + 0.114 * c.Blue(); };
    for (bool active : { true, false }) {
        SCOPED_TRACE(active ? "active" : "inactive");
        // the background is the theme's caption gradient, not a fixed fallback
        SmartGradient gradient;
        ASSERT_TRUE(SmartGradient::fromString(active ? "Preferences/FrameCaption" : "Preferences/FrameCaptionInactive", gradient));
        // The caption's single background colour is the middle of its gradient, so the text is
        // compared with the average of what lies behind it and not with either end.
        const Rgba middle = gradient.value().colourAt(0.5);
        EXPECT_EQ(DockCaption::background(active), wxColour(middle.red, middle.green, middle.blue));
        EXPECT_GT(std::abs(luminance(DockCaption::textColour(active)) - luminance(DockCaption::background(active))), 90.0)
            << "background " << DockCaption::background(active).GetAsString().ToStdString() << ", text "
            << DockCaption::textColour(active).GetAsString().ToStdString();
    }
}
