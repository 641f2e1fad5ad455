// Where the program's dialogs open: each one, opened twice with the main window elsewhere each time,
// shows centred on the main window, at the size it had, never smaller than its content and title.
#include "trelliq/app/tests/program_harness.h"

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
#include "trelliq/channels/calculate_scalar_dialog.h"
#include "trelliq/channels/channel_selection_dialog.h"
#include "trelliq/channels/unit_selector.h"
#include "trelliq/settings/themes.h"
#include "trelliq/settings/user_settings.h"
#include "trelliq/setup/setup.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cctype>
#include <functional>

namespace {

using namespace programtest;
using vork::gui::wx::testing::DialogAnswerer;

/// What a user sees of a window when it has opened.
struct Opened
{
    bool shown = false;
    wxRect rect;
    wxRect owner;
    wxSize least; // what its content needs (its size hints)
    int title = 0; // the width of its title text
    std::string cutFields; // one-line fields too narrow for their text
};

void findCutFields(wxWindow* window, std::string& out)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen())
            continue;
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

Opened openedAs(wxTopLevelWindow* shown)
{
    wxWeakRef<wxTopLevelWindow> window(shown);
    waitUntil([&window] { return !window || window->IsShownOnScreen(); }, 2000);
    waitUntil([] { return false; }, 50);
    Opened seen;
    if (!window)
        return seen;
    seen.shown = window->IsShownOnScreen();
    seen.rect = window->GetScreenRect();
    seen.owner = frame().GetScreenRect();
    seen.least = window->GetMinSize();
    seen.title = window->GetTextExtent(window->GetTitle()).x;
    findCutFields(window, seen.cutFields);
    vork::gui::wx::testing::saveScreenshot(window, shotName);
    return seen;
}

/// Runs a modal dialog's opening and looks at the dialog it shows, then cancels it.
Opened lookAtModal(const std::function<void()>& open)
{
    Opened seen;
    DialogAnswerer answer(shotName + "-answer", [&](wxDialog* d) {
        seen = openedAs(d);
        d->EndModal(wxID_CANCEL);
    });
    open();
    return seen;
}

/// Opens a window that stays open beside the main window, looks at it and closes it.
template <class T> Opened lookAtModeless(const std::function<void()>& open, const std::function<void(T*)>& close)
{
    open();
    T* window = nullptr;
    if (!waitUntil([&] { return (window = shownTopLevel<T>()) != nullptr; }))
        return Opened {};
    wxWeakRef<T> alive(window);
    const Opened seen = openedAs(window);
    if (alive)
        close(window);
    waitUntil([] { return shownTopLevel<T>() == nullptr; }, 3000);
    waitUntil([&alive] { return !alive; }, 1000); // a window that goes when it closes
    return seen;
}

template <class T> Opened lookAtDialog(std::function<T*()> make)
{
    return lookAtModal([&] {
        T* dialog = make();
        dialog->ShowModal();
        dialog->Destroy();
    });
}

/// The main window away from the screen's middle, elsewhere at each opening.
void placeMainWindow(int place)
{
    const wxPoint at(40 + 90 * place, 30 + 50 * place);
    frame().SetSize(wxRect(at, wxSize(900, 640)));
    waitUntil([at] { return frame().GetScreenRect().GetTopLeft() == at; }, 2000);
}

/// Where a window of that size centred on the owner lands, kept on the owner's display.
wxPoint expectedPlace(const wxRect& owner, const wxSize& size)
{
    const int index = wxDisplay::GetFromWindow(&frame());
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : unsigned(index)).GetClientArea();
    const int x = owner.x + (owner.width - size.x) / 2;
    const int y = owner.y + (owner.height - size.y) / 2;
    return wxPoint(std::clamp(x, area.x, std::max(area.x, area.GetRight() + 1 - size.x)),
        std::clamp(y, area.y, std::max(area.y, area.GetBottom() + 1 - size.y)));
}

std::string slug(std::string name)
{
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '-';
    return name;
}

wxWindow* dialogParent()
{
    return &configureTab();
}

TEST(ProgramLooks, EveryDialogOpensCentredOnTheMainWindowAtItsSize)
{
    KeepMainWindowPlace keep;
    // the setup browsers come back where they were last: first opened here, whatever an earlier test
    // left remembered
    for (const char* key : { "SaveSetupDialog/geometry", "OpenSetupDialog/geometry" })
        UserSettings::instance().setValue(key, vork::String());
    newSetup();
    ::Setup& setup = *frame().setup();
    struct Row
    {
        const char* name;
        std::function<Opened()> open;
        bool keepsPlace = false; // comes back where it was last
    };
    const Row rows[] = {
        { "About", [] { return lookAtModal([] { trigger("actions/about"); }); } },
        { "Save Setup As", [] { return lookAtModal([] { trigger("actions/fileSaveAs"); }); }, true },
        { "Save Screen Package",
            [] {
                ConfigureTab& tab = configureTab();
                tab.selectPage(tab.designTab());
                waitUntil([&] { return tab.designTab()->IsShownOnScreen(); });
                frame().updateActionStates();
                return lookAtModal([] { trigger("actions/screenExport"); });
            },
            true },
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
        Opened first;
        for (int opening = 0; opening < 2; ++opening) {
            SCOPED_TRACE("opening " + std::to_string(opening + 1));
            placeMainWindow(opening);
            shotName = "dialogs-" + std::string(isDarkTheme() ? "dark-" : "light-") + slug(row.name) + "-"
                + std::to_string(opening + 1);
            const Opened seen = row.open();
            ASSERT_TRUE(seen.shown) << "it did not open";
            if (opening == 0)
                first = seen;
            const wxSize size = seen.rect.GetSize();
            EXPECT_EQ(size, first.rect.GetSize()) << "it changed its size";
            EXPECT_GE(size.x, seen.least.x) << "narrower than its content";
            EXPECT_GE(size.y, seen.least.y) << "lower than its content";
            EXPECT_GT(size.x, seen.title) << "its title does not fit";
            EXPECT_EQ(seen.cutFields, "") << "fields too narrow for their text";
            const wxPoint expected
                = row.keepsPlace && opening > 0 ? first.rect.GetTopLeft() : expectedPlace(seen.owner, size);
            const wxPoint at = seen.rect.GetTopLeft();
            EXPECT_LE(std::abs(at.x - expected.x), 1) << "at " << at.x << "," << at.y << ", not " << expected.x
                                                      << "," << expected.y;
            EXPECT_LE(std::abs(at.y - expected.y), 1) << "at " << at.x << "," << at.y << ", not " << expected.x
                                                      << "," << expected.y;
        }
    }
}

/// The help window, once it shows.
wxHtmlHelpFrame* shownHelp()
{
    return shownTopLevel<wxHtmlHelpFrame>();
}

void closeHelp()
{
    if (wxHtmlHelpFrame* help = shownHelp())
        help->Close();
    waitUntil([] { return shownHelp() == nullptr; }, 3000);
}

// F1 in a dialog opens the help book, at the dialog's page where the book has one.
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
            nullptr },
        { "Select Units",
            [&]() -> wxDialog* { return new UnitSelectorDialog(dialogParent(), "Select Units", setup.unitQuantityModel(), ""); },
            nullptr },
        { "Calculate", []() -> wxDialog* { return new CalculateScalarDialog(dialogParent()); }, nullptr },
        { "Unit Preferences", nullptr, "Unit Preferences" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        closeHelp();
        bool helped = false;
        std::string page;
        auto pressF1 = [&](wxDialog* d) {
            vork::gui::wx::testing::pressKey(d, WXK_F1);
            helped = waitUntil([] { return shownHelp() != nullptr; }, 3000);
            if (wxHtmlHelpFrame* help = shownHelp())
                page = help->GetHelpWindow()->GetHtmlWindow()->GetOpenedPageTitle().utf8_string();
        };
        if (row.make) {
            DialogAnswerer answer("keys-f1", [&](wxDialog* d) {
                pressF1(d);
                d->EndModal(wxID_CANCEL);
            });
            wxDialog* dialog = row.make();
            dialog->ShowModal();
            dialog->Destroy();
        } else {
            trigger("actions/unitPreferences");
            UnitPreferencesDialog* units = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (units = shownTopLevel<UnitPreferencesDialog>()) != nullptr; }));
            pressF1(units);
            units->Close();
        }
        EXPECT_TRUE(helped) << "F1 opened no help";
        if (row.page)
            EXPECT_NE(page.find(row.page), std::string::npos) << "the help shows \"" << page << "\"";
    }
    closeHelp();
}

} // namespace
