// Where the program's dialogs open: each one, opened twice with the main window elsewhere each time,
// shows centred on the main window, at the size it had, never smaller than its content and title.
#include "trelliq/app/tests/program_harness.h"
#include "trelliq/app/tests/text_contrast.h"

#include "platform/ui/ui.h"
#include "trelliq/alarms/add_channel_dialog.h"
#include "trelliq/alarms/timer_quick_setup_dialogs.h"
#include "trelliq/app/action_config_dialog.h"
#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/app/configure/screens_tab.h"
#include "trelliq/app/new_setup_dialog.h"
#include "trelliq/app/panels/browse_setup_dialog.h"
#include "trelliq/app/setup_pages/tags_definitions_dialog.h"
#include "trelliq/app/unit_preferences_dialog.h"
#include "trelliq/can/gui/can_tab.h"
#include "trelliq/can/gui/import_dialogs.h"
#include "trelliq/screens/gui/library_dialog.h"
#include "trelliq/channels/calculate_scalar_dialog.h"
#include "trelliq/channels/channel_selection_dialog.h"
#include "trelliq/channels/unit_selector.h"
#include "trelliq/settings/themes.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/setup.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"
#include "vork/grid/model_grid.h"

#include "vork/gui/colour_picker.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/modalhook.h>
#include <wx/html/helpdlg.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>

namespace {

using namespace programtest;
using vork::gui::wx::testing::DialogAnswerer;

/// What a user sees of a window when it has opened.
struct Opened
{
    // Stays false when the window never came up or went away before it was looked at. The other
    // members are then empty, so the tests assert this one before they compare anything else.
    bool shown = false;
    wxRect rect;
    // Taken at the same moment as rect, so the expected place is worked out from where the main
    // window really stood and not from where it was asked to go.
    wxRect owner;
    wxSize least; // what its content needs (its size hints)
    int title = 0; // the width of its title text
    std::string cutFields; // one-line fields too narrow for their text
};

// Walks the child windows depth first and appends each cut text in quotes with a space after it,
// so an empty result means that nothing is cut. Top-level children are windows of their own and
// are left out; a hidden child is skipped with everything inside it.
void findCutFields(wxWindow* window, std::string& out)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen())
            continue;
        // Multi-line fields wrap or scroll, so a text wider than the field is no fault there. For
        // a one-line field at 100% scale, a text 96 pixels wide needs 96 + 4 = 100, so a client
        // area of 98 counts as cut.
        if (auto* field = dynamic_cast<wxTextCtrl*>(child); field && !field->IsMultiLine()) {
            const wxString text = field->GetValue();
            // the text and a caret's room
            if (field->GetTextExtent(text).x + field->FromDIP(4) > field->GetClientSize().x)
                out += "\"" + text.utf8_string() + "\" ";
        }
        findCutFields(child, out);
    }
}

/// The name of the screenshot of the window that opens next.
std::string shotName = "dialogs";

// Waits for the window to show, then records its geometry, its cut fields and a screenshot under
// shotName. It works for modal and modeless windows alike, since it neither opens nor closes
// anything.
Opened openedAs(wxTopLevelWindow* shown)
{
    // The window may be destroyed during the waits below. The weak reference turns null in that
    // case, where the plain pointer would dangle, so the code uses only the reference from here
    // on.
    wxWeakRef<wxTopLevelWindow> window(shown);
    // A window that has gone also ends the wait, so it does not use up the whole timeout.
    waitUntil([&window] { return !window || window->IsShownOnScreen(); }, 2000);
    // A condition that never holds makes waitUntil a plain pause. The rectangle is then read a
    // little after the window showed, when late moves and size changes have had time to arrive.
    waitUntil([] { return false; }, 50);
    Opened seen;
    if (!window)
        return seen;
    seen.shown = window->IsShownOnScreen();
    seen.rect = window->GetScreenRect();
    seen.owner = frame().GetScreenRect();
    // A dimension without a minimum comes back as -1, which a real width or height always exceeds.
    seen.least = window->GetMinSize();
    seen.title = window->GetTextExtent(window->GetTitle()).x;
    findCutFields(window, seen.cutFields);
    vork::gui::wx::testing::saveScreenshot(window, shotName);
    return seen;
}

/// Runs a modal dialog's opening and looks at the dialog it shows, then cancels it.
Opened lookAtModal(const std::function<void()>& open)
{
    // Filled in by the callback while open() is still running. If no dialog comes, it keeps its
    // defaults and the caller sees shown as false.
    Opened seen;
    // Has to exist before open() is called: open() does not return until the modal dialog has
    // ended, so nothing after that call could answer the dialog.
    DialogAnswerer answer(shotName + "-answer", [&](wxDialog* d) {
        seen = openedAs(d);
        // Ending the modal run is what lets open() return. Cancel keeps the action behind the
        // dialog from being carried out, so no setup is saved or replaced by looking.
        d->EndModal(wxID_CANCEL);
    });
    open();
    return seen;
}

/// Opens a window that stays open beside the main window, looks at it and closes it.
template <class T> Opened lookAtModeless(const std::function<void()>& open, const std::function<void(T*)>& close)
{
    // Returns while the window is still open, unlike the call in lookAtModal, so the window is
    // then searched for by its type. An action that runs its dialog modally would block here with
    // nobody to answer it.
    open();
    T* window = nullptr;
    // Without a window there is nothing to look at or close; the empty result makes the caller's
    // check of shown fail in place of a null pointer being used.
    if (!waitUntil([&] { return (window = shownTopLevel<T>()) != nullptr; }))
        return Opened {};
    // The waits inside openedAs can see the window go, so it is closed only if it is still there.
    wxWeakRef<T> alive(window);
    const Opened seen = openedAs(window);
    if (alive)
        close(window);
    // The next opening searches by type again. If this window were still showing, that search
    // would find the old one and measure it in place of the new one.
    waitUntil([] { return shownTopLevel<T>() == nullptr; }, 3000);
    waitUntil([&alive] { return !alive; }, 1000); // a window that goes when it closes
    return seen;
}

// For dialogs that are built directly and not through an action. The maker runs inside the
// callback given to lookAtModal, so the answerer is in place before the dialog exists.
template <class T> Opened lookAtDialog(std::function<T*()> make)
{
    // ShowModal returns once the answerer has cancelled the dialog, and Destroy follows because
    // ending a modal run only hides a dialog made with new.
    return lookAtModal([&] {
        T* dialog = make();
        dialog->ShowModal();
        dialog->Destroy();
    });
}

/// The main window away from the screen's middle, elsewhere at each opening.
void placeMainWindow(int place)
{
    // Place 0 is 40,30 and place 1 is 130,80. The steps of 90 and 50 pixels are far above the one
    // pixel the tests tolerate, so a dialog that ignores the main window's move is noticed.
    const wxPoint at(40 + 90 * place, 30 + 50 * place);
    frame().SetSize(wxRect(at, wxSize(900, 640)));
    // A window manager carries out a move some time after it is asked. The outcome is not checked:
    // openedAs reads the main window's real rectangle, and the expected place follows from that.
    waitUntil([at] { return frame().GetScreenRect().GetTopLeft() == at; }, 2000);
}

/// Where a window of that size centred on the owner lands, kept on the owner's display.
wxPoint expectedPlace(const wxRect& owner, const wxSize& size)
{
    // GetFromWindow gives wxNOT_FOUND for a window on no display; the first display then stands
    // in. The client area leaves out panels and task bars, so the expected place keeps clear of
    // them.
    const int index = wxDisplay::GetFromWindow(&frame());
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
    // For a main window at 40,30 of 900x640 and a dialog of 500x300, x is 40 + (900 - 500) / 2 =
    // 240 and y is 30 + (640 - 300) / 2 = 200.
    const int x = owner.x + (owner.width - size.x) / 2;
    const int y = owner.y + (owner.height - size.y) / 2;
    // GetRight is the last column inside the area, hence the + 1: on an area from 0 to 1279, a
    // dialog 500 wide may start at 780 at most. The inner max keeps the upper bound from falling
    // below the lower one, which std::clamp does not allow; a dialog wider than the area starts at
    // its left edge.
    return wxPoint(std::clamp(x, area.x, std::max(area.x, area.GetRight() + 1 - size.x)),
        std::clamp(y, area.y, std::max(area.y, area.GetBottom() + 1 - size.y)));
}

// Makes a row's name fit for a file name: "the screen's corner" becomes "the-screen-s-corner".
std::string slug(std::string name)
{
    // The cast matters because isalnum is undefined for the negative values a plain char can have.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '-';
    return name;
}

// A panel inside the main window and not the frame itself. Dialogs given this parent must still
// centre on the frame, which is what the expected place is worked out from.
wxWindow* dialogParent()
{
    return &configureTab();
}

/// Where the dialogs below keep their geometry.
const char* const kGeometryKeys[] = { "SaveSetupDialog/geometry", "OpenSetupDialog/geometry",
    "UnitSelectorDialog/geometry/withQuantity", "UnitSelectorDialog/geometry/unitsOnly", "CalculateScalarDialog/geometry",
    "ChannelSelectionDialog/geometry", "DistanceTimerDialog/geometry", "SpeedTimerDialog/geometry",
    "TagsDefinitionsDialog/geometry", "UnitPreferencesDialog/geometry", "ImportDbcDialog/geometry" };

// The first opening, with the main window at place 0, sets the size to compare with. The second,
// at place 1, must show the same size and stand either centred on the moved window or, for rows
// that keep their place, at the first opening's corner.
TEST(ProgramLooks, EveryDialogOpensCentredOnTheMainWindowAtItsSize)
{
    KeepMainWindowPlace keep;
    // dialogs that keep their geometry come back where they were last: first opened here, whatever
    // an earlier test left remembered
    for (const char* key : kGeometryKeys)
        UserSettings::instance().setValue(key, vork::String());
    // Several rows capture this setup by reference, so it has to remain the open one until the
    // loop is done. That holds as long as the rows cancel or close what they open.
    newSetup();
    ::Setup& setup = *frame().setup();
    struct Row
    {
        const char* name;
        // Opens the window, looks at it and closes it again before returning, so the loop can move
        // the main window with no dialog of the last opening in the way.
        std::function<Opened()> open;
        bool keepsPlace = false; // comes back where it was last
    };
    // Actions that run a dialog modally go through lookAtModal, dialogs built here through
    // lookAtDialog, and windows that stay open through lookAtModeless. A new row has to pick the
    // one that fits: a modal dialog without an answerer blocks the test.
    const Row rows[] = {
        { "About", [] { return lookAtModal([] { trigger("actions/about"); }); } },
        { "Save Setup As", [] { return lookAtModal([] { trigger("actions/fileSaveAs"); }); }, true },
        { "Save Screen Package",
            [] {
                // Brings up the design page and refreshes the action states before the trigger, as
                // they would be for a user working on that page. The wait comes in between so that
                // the states are computed with the page on the screen.
                ConfigureTab& tab = configureTab();
                tab.selectPage(tab.designTab());
                waitUntil([&] { return tab.designTab()->IsShownOnScreen(); });
                frame().updateActionStates();
                // The place test lists the same SaveSetupDialog/geometry key for this action as
                // for Save Setup As, so the first opening here can find the place that row left.
                // That row ended where it was centred over the main window at place 0, which is
                // also the place expected here, so the order of the two rows matters.
                return lookAtModal([] { trigger("actions/screenExport"); });
            },
            true },
        { "Import Screen",
            [] {
                ConfigureTab& tab = configureTab();
                tab.selectPage(tab.designTab());
                waitUntil([&] { return tab.designTab()->IsShownOnScreen(); });
                frame().updateActionStates();
                // This dialog is modeless, so it has no modal run to end; it is closed through its
                // own Cancel button.
                return lookAtModeless<ScreenLibraryDialog>([] { trigger("actions/screenImport"); },
                    [](ScreenLibraryDialog* d) { vork::gui::wx::testing::clickButton(d, wxID_CANCEL); });
            } },
        { "Open Setup", [] { return lookAtModal([] { trigger("actions/fileOpen"); }); }, true },
        { "New Setup", [] { return lookAtDialog<NewSetupDialog>([] { return new NewSetupDialog(&frame()); }); } },
        { "Select Units",
            [&] {
                return lookAtDialog<UnitSelectorDialog>(
                    [&] { return new UnitSelectorDialog(dialogParent(), "Select Units", setup.unitQuantityModel(), ""); });
            } },
        { "Calculate",
            [] { return lookAtDialog<CalculateScalarDialog>([] { return new CalculateScalarDialog(dialogParent()); }); } },
        { "Channel Selection",
            [&] {
                return lookAtDialog<ChannelSelectionDialog>([&] {
                    return new ChannelSelectionDialog(
                        dialogParent(), vork::RefCountedGuardedPtr<ChannelFilterModel>(&setup.channelFilterModel(0)), 0);
                });
            } },
        { "Speed Timer",
            [&] { return lookAtDialog<SpeedTimerDialog>([&] { return new SpeedTimerDialog(dialogParent(), setup); }); } },
        { "Distance Timer",
            [] { return lookAtDialog<DistanceTimerDialog>([] { return new DistanceTimerDialog(dialogParent()); }); } },
        { "Add Channel",
            [] {
                return lookAtDialog<AddChannelDialog>(
                    [] { return new AddChannelDialog(dialogParent(), frame().setup(), AddChannelDialog::alarmKind); });
            } },
        { "Edit Tag Definitions",
            [&] {
                return lookAtDialog<TagsDefinitionsDialog>([&] { return new TagsDefinitionsDialog(dialogParent(), setup); });
            } },
        { "message box",
            [] {
                // messageBox returns only when the box has been answered, so it needs the answerer
                // just as a dialog opened by an action does.
                return lookAtModal([] {
                    platform::ui::messageBox("A message for the user.", "Check",
                        platform::ui::MB_OK | platform::ui::MB_ICONWARNING, static_cast<wxWindow*>(&frame()));
                });
            } },
        { "Unit Preferences",
            [] {
                return lookAtModeless<UnitPreferencesDialog>(
                    [] { trigger("actions/unitPreferences"); }, [](UnitPreferencesDialog* d) { d->Close(); });
            } },
        { "Keyboard Shortcuts",
            [] {
                return lookAtModeless<ActionConfigDialog>(
                    [] { trigger("actions/keyboardShortcuts"); }, [](ActionConfigDialog* d) { d->Close(); });
            } },
        { "Import CAN",
            [] {
                return lookAtModeless<ImportDbcDialog>(
                    [] {
                        // The dialog is opened by importing a file, so this row depends on the
                        // shared test data. The folder is a string literal macro, joined to the
                        // rest of the path at compile time.
                        configureTab().canTab()->importCanFile(
                            vork::String(QOR_SHARED_TESTDATA "/dbc/opendbc/hongqi_hs5.dbc"));
                    },
                    [](ImportDbcDialog* d) { vork::gui::wx::testing::clickButton(d, wxID_CANCEL); });
            } },
        { "Help",
            [] {
                return lookAtModeless<wxHtmlHelpFrame>(
                    [] { trigger("actions/help"); }, [](wxHtmlHelpFrame* f) { f->Close(); });
            } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared outside the inner loop because the second opening is compared with it.
        Opened first;
        for (int opening = 0; opening < 2; ++opening) {
            SCOPED_TRACE("opening " + std::to_string(opening + 1));
            placeMainWindow(opening);
            // openedAs and lookAtModal read this name while they run, so it is set before open().
            // The second opening of "Save Setup As" in the light theme gives
            // "dialogs-light-Save-Setup-As-2".
            shotName = "dialogs-" + std::string(isDarkTheme() ? "dark-" : "light-") + slug(row.name) + "-"
                + std::to_string(opening + 1);
            const Opened seen = row.open();
            // Stops the test here, since the checks below would otherwise compare empty
            // rectangles.
            ASSERT_TRUE(seen.shown) << "it did not open";
            if (opening == 0)
                first = seen;
            const wxSize size = seen.rect.GetSize();
            // At the first opening this compares the size with itself; it tells something from the
            // second one on.
            EXPECT_EQ(size, first.rect.GetSize()) << "it changed its size";
            EXPECT_GE(size.x, seen.least.x) << "narrower than its content";
            EXPECT_GE(size.y, seen.least.y) << "lower than its content";
            // Strictly wider, because the title bar has to hold more than the text.
            EXPECT_GT(size.x, seen.title) << "its title does not fit";
            EXPECT_EQ(seen.cutFields, "") << "fields too narrow for their text";
            // A dialog of 500x300 is expected at 240,200 first. With the main window then at
            // 130,80, it should come at 130 + 200 = 330 and 80 + 170 = 250, while one that keeps
            // its place should still be at 240,200.
            const wxPoint expected
                = row.keepsPlace && opening > 0 ? first.rect.GetTopLeft() : expectedPlace(seen.owner, size);
            const wxPoint at = seen.rect.GetTopLeft();
            // One pixel is allowed for rounding: an odd difference such as 900 - 501 = 399 halves
            // to 199 or 200, depending on who divides.
            EXPECT_LE(std::abs(at.x - expected.x), 1) << "at " << at.x << "," << at.y << ", not " << expected.x
                                                      << "," << expected.y;
            EXPECT_LE(std::abs(at.y - expected.y), 1) << "at " << at.x << "," << at.y << ", not " << expected.x
                                                      << "," << expected.y;
        }
    }
}

// The setup browser comes back where it was left only when that place is a sane one: wholly on a
// display and not the screen's corner (the place a window manager's frame leaves in the settings);
// otherwise it is centred on the main window. Its size comes back either way.
TEST(ProgramLooks, TheSetupBrowserKeepsOnlyASaneStoredPlace)
{
    KeepMainWindowPlace keep;
    newSetup();
    // With the main window at 130,80, a browser of 798x573 is centred at 130 + 51 = 181 and 80 +
    // 33 = 113. That is well away from both the kept place 120,90 and the corner 0,0, so the
    // outcomes cannot be mistaken for each other.
    placeMainWindow(1);
    const struct
    {
        const char* name;
        // The texts hold x, y, width and height. The case partly off the display would reach to
        // 900 + 798 = 1698 and 700 + 573 = 1273, so it needs a test display smaller than that in
        // at least one direction.
        const char* stored;
        bool kept;
    } cases[] = {
        { "the screen's corner", "0,0,798,573", false },
        { "off every display", "5000,4000,798,573", false },
        { "partly off the display", "900,700,798,573", false },
        { "a place on the display", "120,90,798,573", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so that no case depends on what the dialog before it left in
        // the settings.
        UserSettings::instance().setValue("SaveSetupDialog/geometry", vork::String(c.stored));
        shotName = std::string("dialogs-stored-place-") + slug(c.name);
        const Opened seen = lookAtModal([] { trigger("actions/fileSaveAs"); });
        ASSERT_TRUE(seen.shown);
        // The literal place repeats the one in the last case's stored text; the two have to be
        // changed together.
        const wxPoint expected = c.kept ? wxPoint(120, 90) : expectedPlace(seen.owner, seen.rect.GetSize());
        EXPECT_LE(std::abs(seen.rect.x - expected.x), 1) << "at " << seen.rect.x << "," << seen.rect.y;
        EXPECT_LE(std::abs(seen.rect.y - expected.y), 1) << "at " << seen.rect.x << "," << seen.rect.y;
        // Compared exactly and in every case: a rejected place must not cost the dialog its stored
        // size.
        EXPECT_EQ(seen.rect.GetSize(), wxSize(798, 573)) << "the stored size";
    }
    // The settings are one shared object, so the last stored place is emptied here for the tests
    // that run after this one.
    UserSettings::instance().setValue("SaveSetupDialog/geometry", vork::String());
}

/// The help window of the main window, once it shows.
wxHtmlHelpFrame* shownHelp()
{
    return shownTopLevel<wxHtmlHelpFrame>();
}

/// The help book running modally over a dialog, once it shows.
wxHtmlHelpDialog* shownModalHelp()
{
    // The main window's help is a wxHtmlHelpFrame and this one a wxHtmlHelpDialog, so the type
    // tells the two apart. A dialog that is hidden but not yet destroyed can still be in the list,
    // hence the checks of IsShown and IsModal.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<wxHtmlHelpDialog*>(window); found && found->IsShown() && found->IsModal())
            return found;
    return nullptr;
}

// Closes the main window's help and waits until it is gone. With no help open it does nothing, so
// it can be called before a check as well as after one.
void closeHelp()
{
    if (wxHtmlHelpFrame* help = shownHelp())
        help->Close();
    waitUntil([] { return shownHelp() == nullptr; }, 3000);
}

// F1 in a modal dialog runs the help book modally over it, at the dialog's page where the book has
// one; its close box, its Close button and Escape each give the dialog back, which then takes its
// keys again (Escape ends it). F1 in a modeless dialog opens the main window's help.
TEST(ProgramKeys, F1InADialogOpensItsHelp)
{
    newSetup();
    ::Setup& setup = *frame().setup();
    struct Row
    {
        const char* name;
        std::function<wxDialog*()> make; // a modal dialog, or null for a modeless one the trigger opened
        const char* page; // the help page's title, or null for any
    };
    const Row rows[] = {
        { "Channel Selection",
            [&]() -> wxDialog* {
                return new ChannelSelectionDialog(
                    dialogParent(), vork::RefCountedGuardedPtr<ChannelFilterModel>(&setup.channelFilterModel(0)), 0);
            },
            "Channel Selection" },
        { "Select Units",
            [&]() -> wxDialog* { return new UnitSelectorDialog(dialogParent(), "Select Units", setup.unitQuantityModel(), ""); },
            "Select Units" },
        { "Calculate", []() -> wxDialog* { return new CalculateScalarDialog(dialogParent()); }, "Calculate Scaling Function" },
        { "Speed Timer", [&]() -> wxDialog* { return new SpeedTimerDialog(dialogParent(), setup); }, "Distance Timer and Speed Timer" },
        { "New Setup", []() -> wxDialog* { return new NewSetupDialog(&frame()); }, "New Setup" },
        { "Pick Color", []() -> wxDialog* { return new vork::gui::wx::ColourPickerDialog(dialogParent(), "Pick Color"); }, "Pick Color" },
        { "Unit Preferences", nullptr, "Unit Preferences" },
    };
    enum class HelpClose { CloseBox, CloseButton, Escape };
    for (const Row& row : rows) {
        // The six modal rows run once for each way of closing the help. The modeless row runs only
        // once, as its branch tries Escape and the close box itself, which makes 6 * 3 + 1 = 19
        // runs.
        for (HelpClose how : { HelpClose::CloseBox, HelpClose::CloseButton, HelpClose::Escape }) {
            SCOPED_TRACE(std::string(row.name) + ", help closed by "
                + (how == HelpClose::CloseBox ? "its close box" : how == HelpClose::CloseButton ? "Close" : "Escape"));
            // The check further down that the main window's help did not open counts on starting
            // with none, and the modeless branch leaves one open at its end.
            closeHelp();
            // A std::function made from nullptr is empty and tests as false, which marks the
            // modeless row.
            if (!row.make) {
                if (how != HelpClose::CloseBox)
                    continue;
                trigger("actions/unitPreferences");
                UnitPreferencesDialog* units = nullptr;
                ASSERT_TRUE(waitUntil([&] { return (units = shownTopLevel<UnitPreferencesDialog>()) != nullptr; }));
                // The dialog is modeless, so F1 leads to the main window's help. That is a frame
                // with no modal run, and the branch needs no answerer.
                vork::gui::wx::testing::pressKey(units, WXK_F1);
                EXPECT_TRUE(waitUntil([] { return shownHelp() != nullptr; }, 3000)) << "F1 opened no help";
                if (wxHtmlHelpFrame* help = shownHelp()) {
                    const std::string page = help->GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle().utf8_string();
                    EXPECT_NE(page.find(row.page), std::string::npos) << "the help shows \"" << page << "\"";
                    // Escape closes the main window's help as well
                    vork::gui::wx::testing::pressKey(reinterpret_cast<wxDialog*>(help), WXK_ESCAPE);
                    EXPECT_TRUE(waitUntil([] { return shownHelp() == nullptr; }, 3000)) << "Escape left the help";
                }
                // once closed (as by its close box), it opens again
                vork::gui::wx::testing::pressKey(units, WXK_F1);
                EXPECT_TRUE(waitUntil([] { return shownHelp() != nullptr; }, 3000)) << "F1 opened no help the second time";
                if (wxHtmlHelpFrame* help = shownHelp())
                    help->Close();
                EXPECT_TRUE(waitUntil([] { return shownHelp() == nullptr; }, 3000)) << "the close box left the help";
                vork::gui::wx::testing::pressKey(units, WXK_F1);
                EXPECT_TRUE(waitUntil([] { return shownHelp() != nullptr; }, 3000)) << "F1 opened no help the third time";
                // The third help is still open when the dialog closes; closeHelp at the start of
                // the next pass ends it.
                units->Close();
                continue;
            }
            // The callback records what it saw in these variables, and the checks follow after
            // ShowModal has returned. They start at false, so a step that was not reached counts
            // as failed.
            bool helped = false;
            bool helpGone = false;
            bool dialogBack = false;
            std::string page;
            std::string helpTitle;
            wxWeakRef<wxDialog> running;
            // The callback is entered twice, the second time inside the first. The dialog arrives
            // first and gets F1; the help then runs modally within that key press and arrives here
            // itself, taking the branch above the return. When it has ended, the first call goes
            // on behind pressKey.
            DialogAnswerer answer("keys-f1", [&](wxDialog* d) {
                if (auto* help = dynamic_cast<wxHtmlHelpDialog*>(d)) {
                    helped = true;
                    page = help->GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle().utf8_string();
                    helpTitle = help->GetTitle().utf8_string();
                    // Closing the help may destroy it during the wait below, so it is watched
                    // through a weak reference; gone and hidden both count as closed.
                    wxWeakRef<wxDialog> book(help);
                    if (how == HelpClose::CloseBox)
                        help->Close();
                    else if (how == HelpClose::CloseButton)
                        vork::gui::wx::testing::clickButton(help, wxID_OK);
                    else
                        vork::gui::wx::testing::pressKey(help, WXK_ESCAPE);
                    helpGone = waitUntil([&book] { return !book || !book->IsShown(); }, 3000);
                    // If the help did not close in the way under test, it is ended here all the
                    // same. The dialog's ShowModal can then return, and helpGone reports the
                    // failure in place of a test that hangs.
                    if (book && book->IsModal()) {
                        book->EndModal(wxID_CANCEL);
                    }
                    return;
                }
                running = d;
                vork::gui::wx::testing::pressKey(d, WXK_F1);
                // the help's modal run returns into the key's handling: the dialog runs on
                dialogBack = running && running->IsModal() && running->IsShown() && shownModalHelp() == nullptr;
                // wxID_ABORT is the result that stands for a dialog Escape could not end. The
                // check after ShowModal therefore asks for any other result.
                vork::gui::wx::testing::escapeOrEnd(d, wxID_ABORT);
            });
            wxDialog* dialog = row.make();
            const int ended = dialog->ShowModal();
            dialog->Destroy();
            EXPECT_TRUE(helped) << "F1 opened no help";
            EXPECT_TRUE(helpGone) << "the help stayed";
            EXPECT_TRUE(dialogBack) << "the dialog did not come back";
            EXPECT_NE(ended, wxID_ABORT) << "Escape did not end the dialog after the help";
            // In a modal dialog the help has to be the modal book over it; the main window's help
            // must not have opened beside or instead of it.
            EXPECT_EQ(shownHelp(), nullptr) << "the main window's help opened";
            if (row.page) {
                EXPECT_NE(page.find(row.page), std::string::npos) << "the help shows \"" << page << "\"";
                // The window's title carries the full title of the opened page, as in "Help:
                // Select Units", so it is compared exactly, while the page itself need only
                // contain the row's text.
                EXPECT_EQ(helpTitle, "Help: " + page) << "the help's window is not titled by its page";
            }
        }
    }
    closeHelp();
}

// F1 on a field of a page opens the help at that page; with the keyboard outside the pages, at the
// book's start.
TEST(ProgramKeys, F1OnAPageOpensThatPagesHelp)
{
    newSetup();
    ConfigureTab& tab = configureTab();
    for (const auto& [place, title] : { std::pair { ConfigurePage::Channels, "Channels" },
             std::pair { ConfigurePage::Timers, "Timers" }, std::pair { ConfigurePage::Design, "Design" } }) {
        SCOPED_TRACE(title);
        // The help of the page before has to go first: the wait after the trigger would otherwise
        // be satisfied at once by the old window.
        closeHelp();
        AppPanel* page = tab.page(place);
        ASSERT_NE(page, nullptr);
        tab.selectPage(page);
        // The search below skips controls that are not on the screen, so on a page not yet shown
        // it would find no field.
        ASSERT_TRUE(waitUntil([&] { return page->IsShownOnScreen(); }));
        // the first field of the page that takes the keyboard
        wxWindow* field = nullptr;
        // A depth-first search that captures itself by reference, which a lambda can do through a
        // std::function. It takes a window without children only, so a composite control is
        // searched and not chosen, and once a field is found the loops of the outer calls stop as
        // well.
        std::function<void(wxWindow*)> find = [&](wxWindow* w) {
            for (wxWindow* child : w->GetChildren()) {
                if (field)
                    return;
                if (child->IsShownOnScreen() && child->IsEnabled() && child->AcceptsFocus() && !child->GetChildren().size())
                    field = child;
                else
                    find(child);
            }
        };
        find(page);
        ASSERT_NE(field, nullptr);
        field->SetFocus();
        // Focus can change some time after SetFocus, and the help picks its page by where the
        // keyboard is. The wait accepts a focus on any window but the frame, so a field that hands
        // the focus on to a part of itself passes too.
        ASSERT_TRUE(waitUntil([&] { return wxWindow::FindFocus() && wxWindow::FindFocus() != &frame(); }));
        trigger("actions/help");
        ASSERT_TRUE(waitUntil([] { return shownHelp() != nullptr; }, 3000)) << "no help";
        EXPECT_EQ(shownHelp()->GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle().utf8_string(), title);
    }
    closeHelp();
}

// What an exit request does first, with Select Units and its help running: both modal runs end,
// the help's first, and the step after them runs once neither runs; the field that opened the
// dialog is still there and whole.
/// The titles of the modal dialogs in the order their runs end.
class EndOrder : public wxModalDialogHook
{
public:
    // The hook hears of modal runs only between Register and Unregister, so the object has to be
    // created before the first dialog opens and outlive the last one.
    EndOrder() { Register(); }
    ~EndOrder() override { Unregister(); }
    std::vector<std::string> titles;

protected:
    // wxID_NONE lets the dialog run as usual; another value would become the result of ShowModal
    // without the dialog being shown.
    int Enter(wxDialog*) override { return wxID_NONE; }
    void Exit(wxDialog* dialog) override
    {
        const std::string title = dialog->GetTitle().utf8_string();
        // The same title reported twice in a row is kept once, so Help, Help, Select Units gives
        // two entries. It would be kept again after a different title.
        if (titles.empty() || titles.back() != title)
            titles.push_back(title);
    }
};

TEST(ProgramKeys, TheModalDialogsEndOneAfterTheOtherBeforeTheStepAfterThem)
{
    newSetup();
    ::Setup& setup = *frame().setup();
    // The parent owns the control, and the test wants to know whether it outlives the dialog, so
    // it holds a weak reference that turns null if the control is destroyed.
    wxWeakRef<UnitSelector> selector(new UnitSelector(dialogParent()));
    selector->setCatalogue(setup.unitQuantityModel());
    EndOrder order;
    bool stepRan = false;
    // Starts as true, so that a step that did not run fails this check too.
    bool runningWhenStepRan = true;
    // Entered first for Select Units, where F1 starts the help, and then for the help inside that
    // call. The help's branch asks for the step and returns without closing anything, so it is
    // left to afterModalDialogs to end both runs.
    DialogAnswerer answer("modal-ending", [&](wxDialog* d) {
        if (dynamic_cast<wxHtmlHelpDialog*>(d)) {
            frame().afterModalDialogs([&] {
                stepRan = true;
                runningWhenStepRan = frame().modalDialogRunning();
            });
            return;
        }
        vork::gui::wx::testing::pressKey(d, WXK_F1);
    });
    selector->openDialog();
    // The step may come after openDialog has returned. The wait also keeps the local variables
    // alive that the step writes through its references.
    EXPECT_TRUE(waitUntil([&] { return stepRan; }, 5000)) << "the step after the dialogs did not run";
    EXPECT_FALSE(runningWhenStepRan) << "the step ran while a modal dialog ran";
    // Asserted, not just expected, because the next lines index both entries.
    ASSERT_EQ(order.titles.size(), 2u);
    EXPECT_NE(order.titles[0].find("Help"), std::string::npos) << "the help's run did not end first";
    EXPECT_EQ(order.titles[1], "Select Units");
    EXPECT_EQ(answer.count(), 2);
    ASSERT_TRUE(selector) << "the field went with the dialog";
    EXPECT_EQ(selector->dialog(), nullptr);
    EXPECT_EQ(shownModalHelp(), nullptr);
    EXPECT_EQ(shownTopLevel<UnitSelectorDialog>(), nullptr);
    // The control was added to a page of the running program; it is destroyed here so that later
    // tests do not find it there.
    selector->Destroy();
}

/// Types the text on the X server while the pointer rests on the dialog.
void typeInto(wxDialog* dialog, const std::string& text)
{
    // wxWidgets gives letter keys the code of their capital, so 'e' is sent as 'E'; digits and
    // punctuation pass through toupper unchanged. The cast to unsigned char keeps toupper defined
    // for bytes above 127.
    for (char c : text)
        vork::gui::wx::testing::pressKey(dialog, static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(c))));
}

// The list dialogs take the keyboard at once: the list has the focus, typing selects the row that
// starts with the text, the arrows move, Return takes the row; Return with nothing chosen chooses
// nothing and leaves the dialog open.
TEST(ProgramKeys, ListDialogsTakeTheKeyboard)
{
    newSetup();
    ::Setup& setup = *frame().setup();
    {
        SCOPED_TRACE("Channel Selection");
        auto* dialog = new ChannelSelectionDialog(
            dialogParent(), vork::RefCountedGuardedPtr<ChannelFilterModel>(&setup.channelFilterModel(0)), 0);
        // The third row's text is typed below. It is a row further down so that a list that just
        // selects its first row is not taken for one that follows the typing.
        ASSERT_GE(dialog->grid()->rowCount(), 3);
        const std::string third = dialog->grid()->cellText(2, 0).utf8_string();
        bool focused = false, stayedOpen = false;
        std::string typed, afterDown;
        DialogAnswerer answer("keys-channels", [&](wxDialog* d) {
            auto* channels = static_cast<ChannelSelectionDialog*>(d);
            // Read before the first key is sent, since the point is where the focus is when the
            // dialog opens. The grid's viewport is the window in it that holds the keyboard focus.
            focused = wxWindow::FindFocus() == channels->grid()->viewport();
            vork::gui::wx::testing::pressKey(d, WXK_RETURN);
            // Nothing is expected to happen, so there is no condition to wait for; the pause gives
            // a wrongly ending dialog time to end before IsModal is read.
            waitUntil([] { return false; }, 200);
            stayedOpen = d->IsModal();
            // Four letters at most, as substr stops at the end of a shorter name. Another row may
            // begin with the same four, so the check below compares just that part and not the
            // whole name.
            typeInto(d, third.substr(0, 4));
            waitUntil([&] { return !channels->grid()->selection().isEmpty(); }, 2000);
            if (!channels->grid()->selection().isEmpty())
                typed = channels->grid()->cellText(channels->grid()->selection().at(0).row(), 0).utf8_string();
            // The selection is read anew at each call, and an empty one gives an empty text, as
            // at(0) needs an entry.
            const auto selected = [channels] {
                return channels->grid()->selection().isEmpty()
                    ? std::string()
                    : channels->grid()->cellText(channels->grid()->selection().at(0).row(), 0).utf8_string();
            };
            vork::gui::wx::testing::pressKey(d, WXK_DOWN);
            waitUntil([] { return false; }, 200);
            afterDown = selected();

            vork::gui::wx::testing::pressKey(d, WXK_RETURN);
            // If Return did not end the dialog, it is ended with wxID_ABORT. ShowModal then
            // returns and the check for wxID_OK fails, where the test would otherwise hang.
            if (!waitUntil([d] { return !d->IsModal(); }, 2000))
                d->EndModal(wxID_ABORT);
        });
        const int ended = dialog->ShowModal();
        // Read before Destroy, and kept as a plain bool so that nothing of the dialog is needed by
        // the checks after it.
        const bool chosen = dialog->chosenChannel().get() != nullptr;
        dialog->Destroy();
        EXPECT_TRUE(focused) << "the list has no focus";
        EXPECT_TRUE(stayedOpen) << "Return with nothing chosen ended the dialog";
        EXPECT_EQ(typed.substr(0, 4), third.substr(0, 4)) << "typing selected \"" << typed << "\"";
        EXPECT_NE(afterDown, typed) << "Down did not move the selection";
        EXPECT_EQ(ended, wxID_OK);
        EXPECT_TRUE(chosen) << "Return chose no channel";
    }
    {
        SCOPED_TRACE("Select Units");
        auto* dialog = new UnitSelectorDialog(dialogParent(), "Select Units", setup.unitQuantityModel(), "");
        ASSERT_GE(dialog->quantitiesGrid()->rowCount(), 3);
        const std::string third = dialog->quantitiesGrid()->cellText(2, 0).utf8_string();
        bool focused = false;
        std::string typed, unitAfterDown, unitFirst;
        DialogAnswerer answer("keys-units", [&](wxDialog* d) {
            auto* units = static_cast<UnitSelectorDialog*>(d);
            const wxWindow* focus = wxWindow::FindFocus();
            // Either of the two lists may start with the keyboard, so this asks only that one of
            // them has it.
            focused = focus == units->quantitiesGrid()->viewport() || focus == units->unitsGrid()->viewport();
            // The typing has to reach the quantities whichever list had the focus; the units list
            // gets it further down.
            units->quantitiesGrid()->viewport()->SetFocus();
            typeInto(d, third.substr(0, 4));
            waitUntil([&] { return false; }, 300);
            if (!units->quantitiesGrid()->selection().isEmpty())
                typed = units->quantitiesGrid()->cellText(units->quantitiesGrid()->selection().at(0).row(), 0).utf8_string();
            // the units of that quantity: Down moves to the second one
            units->unitsGrid()->viewport()->SetFocus();
            // Read after the quantity has been chosen, so that the change Down makes is measured
            // within that quantity's units and not against those of the one before.
            unitFirst = units->result().unit.utf8_string();
            vork::gui::wx::testing::pressKey(d, WXK_DOWN);
            // An unchanged unit lets the wait run out, and the comparison after ShowModal reports
            // it.
            waitUntil([&] { return units->result().unit.utf8_string() != unitFirst; }, 2000);
            unitAfterDown = units->result().unit.utf8_string();
            vork::gui::wx::testing::pressKey(d, WXK_RETURN);
            if (!waitUntil([d] { return !d->IsModal(); }, 2000))
                d->EndModal(wxID_ABORT);
        });
        const int ended = dialog->ShowModal();
        dialog->Destroy();
        EXPECT_TRUE(focused) << "no list has the focus";
        EXPECT_EQ(typed.substr(0, 4), third.substr(0, 4)) << "typing selected \"" << typed << "\"";
        EXPECT_NE(unitAfterDown, unitFirst) << "Down did not move to the next unit";
        EXPECT_EQ(ended, wxID_OK);
    }
    {
        SCOPED_TRACE("Speed Timer");
        auto* dialog = new SpeedTimerDialog(dialogParent(), setup);
        DialogAnswerer answer("keys-speed-timer", [&](wxDialog* d) {
            // Return in a number field presses Ok
            for (wxWindow* child : d->GetChildren())
                if (auto* field = dynamic_cast<vork::gui::wx::DoubleEdit*>(child)) {
                    // The first number field among the dialog's direct children will do, as Return
                    // should work the same way from there.
                    field->SetFocus();
                    break;
                }
            // Gives the focus change time to take effect, so that Return goes to the field.
            waitUntil([] { return false; }, 100);
            vork::gui::wx::testing::pressKey(d, WXK_RETURN);
            if (!waitUntil([d] { return !d->IsModal(); }, 2000))
                d->EndModal(wxID_ABORT);
        });
        EXPECT_EQ(dialog->ShowModal(), wxID_OK) << "Return in a field did not press Ok";
        dialog->Destroy();
    }
}

/// The first control of the window's keyboard order that is shown and takes the keyboard.
wxWindow* firstShownControl(wxWindow* parent)
{
    // Children come in the order they were created, which is the Tab order unless it has been
    // changed.
    for (wxWindow* child : parent->GetChildren()) {
        // (the address bar's keyboard stand-in is a pixel: the bar shows a focus only once Tab enters it)
        if (child->IsTopLevel() || !child->IsShown() || !child->IsEnabled() || child->GetSize().x < 4
            || child->GetSize().y < 4)
            continue;
        // A window with children is searched and not taken itself. If it holds no usable control,
        // the search goes on with its next sibling; null comes back when nothing in the whole tree
        // fits.
        if (!child->GetChildren().empty()) {
            if (wxWindow* inner = firstShownControl(child))
                return inner;
        } else if (child->CanAcceptFocus())
            return child;
    }
    return nullptr;
}

// Text for failure messages. The focus can be null, which gives "none"; otherwise it reads like
// wxButton "Cancel", with a note when the window is not on the screen.
std::string windowName(const wxWindow* window)
{
    if (!window)
        return "none";
    return wxString(window->GetClassInfo()->GetClassName()).utf8_string() + " \"" + window->GetLabel().utf8_string() + "\""
        + (window->IsShownOnScreen() ? "" : " (not shown)");
}

// Import Screen opens with the keyboard on its first shown control, never on one it hides.
TEST(ProgramKeys, ImportScreenStartsOnItsFirstShownControl)
{
    newSetup();
    ConfigureTab& tab = configureTab();
    tab.selectPage(tab.designTab());
    waitUntil([&] { return tab.designTab()->IsShownOnScreen(); });
    frame().updateActionStates();
    trigger("actions/screenImport");
    ScreenLibraryDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = shownTopLevel<ScreenLibraryDialog>()) != nullptr; }));
    wxWeakRef<ScreenLibraryDialog> alive(dialog);
    // A window can get the keyboard some time after it shows. The result is not checked here: if
    // the focus does not arrive in the dialog, the comparisons below fail and name where it is.
    waitUntil([&] { return wxWindow::FindFocus() && wxGetTopLevelParent(wxWindow::FindFocus()) == dialog; }, 3000);
    wxWindow* focus = wxWindow::FindFocus();
    wxWindow* first = firstShownControl(dialog);
    ASSERT_NE(first, nullptr);
    // Checked apart from the comparison below, so that a focus on a hidden or pixel-sized control
    // is reported as such.
    EXPECT_TRUE(focus && focus->IsShownOnScreen() && focus->GetSize().x >= 4 && focus->GetSize().y >= 4)
        << "the keyboard is on " << windowName(focus);
    EXPECT_EQ(focus, first)
        << "the keyboard is on " << windowName(focus) << ", the first shown control is " << windowName(first);
    if (alive)
        vork::gui::wx::testing::clickButton(dialog, wxID_CANCEL);
    waitUntil([] { return shownTopLevel<ScreenLibraryDialog>() == nullptr; }, 3000);
}

// The help book follows the program's theme: its page has the theme's window colours and its text
// reads at a contrast of 4.5:1 at least.
TEST(ProgramLooks, TheHelpPageFollowsTheTheme)
{
    // Starts from a newly opened help and not from one that an earlier test left on another page.
    closeHelp();
    trigger("actions/help");
    wxHtmlHelpFrame* help = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (help = shownHelp()) != nullptr; }, 5000));
    wxHtmlWindow* page = help->GetHelpWindow()->GetHtmlWindow();
    // A window counts as shown before it is painted; the pause lets the page draw before its
    // pixels are read.
    waitUntil([] { return false; }, 500);
    // Taken from the screen, so it holds the colours really painted and not those the page was
    // told to use.
    const wxImage shot = vork::gui::wx::testing::grabScreen(page->GetScreenRect());
    ASSERT_TRUE(shot.IsOk());
    // the most common colour of the page is its background
    std::map<unsigned long, int> counts;
    // Each pixel's colour is packed into one number as red, green and blue bytes: 30,30,30 becomes
    // 0x1E1E1E. The smoothed edges of letters spread over many shades, so the background has by
    // far the largest count.
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x)
            ++counts[(unsigned long)shot.GetRed(x, y) << 16 | (unsigned long)shot.GetGreen(x, y) << 8 | shot.GetBlue(x, y)];
    // A valid image has at least one pixel, so the map is not empty and the iterator can be read.
    const auto most = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; });
    const wxColour background((most->first >> 16) & 0xFF, (most->first >> 8) & 0xFF, most->first & 0xFF);
    const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    // Two equally light colours have a ratio of 1. The limit of 1.3 allows a slight difference,
    // while a white page under a dark theme lies far above it.
    EXPECT_LT(contrastRatio(background, window), 1.3)
        << "the page's background " << background.GetAsString(wxC2S_HTML_SYNTAX) << " is not the theme's "
        << window.GetAsString(wxC2S_HTML_SYNTAX);
    EXPECT_GE(textContrast(shot), 4.5);
    closeHelp();
}

// The help page of a dialog title: its own name, or the page that describes it.
TEST(ProgramKeys, DialogTitlesFindTheirHelpPages)
{
    // Several titles share a page, and a title with a changing part, such as a port number, still
    // finds its page. The last two rows show that a bare "Select" or "Trigger" is not taken for
    // the longer titles that contain it: it comes back as it is.
    const struct
    {
        const char* title;
        const char* page;
    } cases[] = {
        { "Unit Preferences", "Unit Preferences" },
        { "Configure Keyboard Shortcuts", "Keyboard Shortcuts" },
        { "Upload Setup", "Upload Setup and the display's tasks" },
        { "Upload Firmware", "Upload Setup and the display's tasks" },
        { "Select Start Trigger", "Select Trigger and On Change Triggers" },
        { "Select Stop Trigger", "Select Trigger and On Change Triggers" },
        { "Select  Trigger", "Select Trigger and On Change Triggers" },
        { "Speed Timer", "Distance Timer and Speed Timer" },
        { "Save Setup", "Open Setup and Save Setup" },
        { "Import OBDII on Port 1", "Import CAN" },
        { "Select CAN Port", "Simulator" },
        { "About Qor Trelliq Studio", "About" },
        { "Select Units", "Select Units" },
        { "Channel Selection", "Channel Selection" },
        { "Calculate Scaling Function", "Calculate Scaling Function" },
        { "Configure Color Map", "Configure Colour Map" },
        { "Configure Colour Map", "Configure Colour Map" },
        { "Select Graphic", "Select Graphic and Resize Graphic" },
        { "Resize to fit screen", "Select Graphic and Resize Graphic" },
        { "Resize Graphic for Selector", "Select Graphic and Resize Graphic" },
        { "Font", "Design" },
        { "Pick Color", "Pick Color" },
        { "Pick Colour", "Pick Color" },
        { "Text Channel", "Channels" },
        { "Configure Filter", "Channels" },
        { "Select", "Select" },
        { "Trigger", "Trigger" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Called on the class, so the mapping is tested from the title alone, with no dialog or
        // help window open.
        EXPECT_EQ(vork::toUtf8(AppMainFrame::helpPageNameFor(c.title)), c.page);
    }
}

} // namespace
