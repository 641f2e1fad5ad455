// The main window's commands reach the window they are for, wherever the focus is: Export Screen
// from the Screen menu and the Screens page, and the sensor copy and paste of the Channels and
// Alarms pages as their shortcuts and automation trigger them.
#include "trelliq/app/tests/program_harness.h"

#include "setupvocab/vocabulary.h"
#include "trelliq/alarms/alarm_trigger_model.h"
#include "trelliq/alarms/alarm_trigger_model_editor.h"
#include "trelliq/alarms/on_change_trigger_editor.h"
#include "trelliq/app/app_actions.h"
#include "trelliq/app/configure/alarms_tab.h"
#include "trelliq/app/configure/channels_tab.h"
#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/app/configure/screens_tab.h"
#include "trelliq/app/configure/simulator_tab.h"
#include "trelliq/simulator/gui/sim_channels_panel.h"
#include "trelliq/app/panels/browse_setup_dialog.h"
#include "trelliq/app/tests/shell_test_util.h"
#include "trelliq/app/devices/device_dialogs.h"
#include "trelliq/app/tests/text_contrast.h"
#include "trelliq/settings/themes.h"
#include "vork/widgets/controls.h"
#include "trelliq/channels/channel_editor.h"
#include "trelliq/channels/channel_list_panel.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/screens/gui/library_panel.h"
#include "trelliq/screens/library/library_model.h"
#include "vork/grid/model_grid.h"
#include "trelliq/screens/gui/tags_filter_selector.h"
#include "trelliq/screens/gui/property_form.h"
#include "trelliq/screens/gui/screen_editor.h"
#include "trelliq/screens/gui/screen_panel.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/unified_channel_model.h"
#include "vork/files/paths.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/gui/ui_action.h"
#include "vork/undo/command_history.h"
#include "vork/widgets/tests/gui_util.h"

#include "vork/gui/ui_action.h"
#include <gtest/gtest.h>
#include <iterator>
#include <fstream>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filename.h>
#include <wx/fs_arc.h>
#include <wx/html/helpdata.h>
#include <wx/html/helpfrm.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <memory>
#include <set>

namespace {

using namespace programtest;
using vork::gui::wx::testing::DialogAnswerer;
namespace fs = std::filesystem;

/// Answers the screen package browser with a file of the home folder; counts what else it saw.
struct PackageAnswer
{
    // HOME must be set in the environment, since its value goes straight into the path.
    explicit PackageAnswer(const std::string& name)
        : path(fs::path(std::getenv("HOME")) / name)
    {
    }
    // The order of these members matters: path and titles are built before the answerer whose
    // handler uses them, and they outlive it on destruction.
    fs::path path;
    std::vector<std::string> titles;
    DialogAnswerer answerer { "program-export", [this](wxDialog* d) {
                                 // The title is recorded before the kind of dialog is looked at,
                                 // so an unexpected dialog is cancelled but still shows up when a
                                 // test compares the list with the single title it expects.
                                 titles.push_back(d->GetTitle().utf8_string());
                                 if (dynamic_cast<BrowseSetupDialog*>(d))
                                     shelltest::answerFileDialog(d, wxString::FromUTF8(path.string()));
                                 else
                                     d->EndModal(wxID_CANCEL);
                             } };
};

/// The gauges of page 1 of a saved package, and its page count.
std::pair<int, int> packageContent(const fs::path& file)
{
    // The exported file is opened again as a setup model of its own, so the checks read what was
    // written to disk and not the state of the running program.
    std::shared_ptr<SetupModel> package = SetupModel::openForEditing(vork::fromNativePath(file));
    int gauges = 0;
    // The gauge count is a sum over all pages of the package. A number without a page adds no
    // gauges but still counts as a page in the result.
    for (std::uint16_t number : package->screen().numbers())
        if (ScreenPage* page = package->screen().page(number))
            gauges += page->item()->childCount(TID_GAUGE);
    // Page count first, gauge count second: a package of one screen holding three gauges gives {
    // 1, 3 }.
    return { static_cast<int>(package->screen().numbers().size()), gauges };
}

// The same export runs three times with the focus in a different part of the Design page. The
// result has to be the canvas's screen each time, with exactly one dialog on the way.
TEST(ProgramCommands, ExportScreenSavesTheDesignPagesScreenWhateverHasTheFocus)
{
    newSetup();
    ConfigureTab& tab = configureTab();
    tab.selectPage(tab.designTab());
    ScreensTabPanel& design = *tab.designTab();
    ScreenPanel& canvas = design.editor()->canvas();
    ASSERT_NE(canvas.addGaugeAt(4, GaugePoint { 10, 10 }), nullptr);
    struct Case
    {
        // Names the case in the trace of a failure; the window beside it takes the focus before
        // the command runs.
        const char* name;
        wxWindow* focus;
    };
    const Case cases[] = {
        { "the property form", design.propertyForm() },
        { "the page sidebar", tab.sidebar() },
        { "the canvas", &canvas },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.focus->SetFocus();
        // A condition that never holds turns waitUntil into a plain pause of 50 ms, in which the
        // event loop can deliver the focus change. The same idiom serves as a pause throughout
        // these tests.
        waitUntil([] { return false; }, 50);
        // The counter gives design-1, design-2 and design-3, so a case cannot pass its file check
        // on the package written by the case before it.
        PackageAnswer answer("design-" + std::to_string(++n) + ".vxscreen");
        // The enabled state is brought up to date by hand before it is read, because it has to
        // reflect the focus just set.
        frame().updateActionStates();
        ASSERT_TRUE(frame().actions()->find("actions/screenExport")->isEnabled());
        trigger("actions/screenExport");
        // Comparing the whole list checks two things at once: the package browser came up, and no
        // second dialog, such as an error box, followed it.
        EXPECT_EQ(answer.titles, std::vector<std::string> { "Save Screen Package" });
        ASSERT_TRUE(fs::exists(answer.path));
        const auto [pages, gauges] = packageContent(answer.path);
        EXPECT_EQ(pages, 1) << "the one screen";
        EXPECT_GE(gauges, 1) << "with its gauge";
    }
}

TEST(ProgramCommands, ExportScreenOnTheScreensPageSavesTheChosenScreen)
{
    newSetup();
    ConfigureTab& tab = configureTab();
    tab.selectPage(tab.screensTab());
    ScreensTab& screens = *tab.screensTab();
    ScreenLibraryPanel& library = *screens.libraryPanel();
    // The list may not be filled yet when the page is selected. Waiting for more than one entry
    // also guarantees that index 1 exists for the selection that follows.
    ASSERT_TRUE(waitUntil([&] { return library.source() && library.source()->count() > 1; }));
    // The second entry is chosen rather than the first, so that the selection differs from a plain
    // default to the top of the list.
    library.selectItem(library.source()->getItem(1).get());
    library.SetFocus();
    PackageAnswer answer("screens.vxscreen");
    frame().updateActionStates();
    ASSERT_TRUE(frame().actions()->find("actions/screenExport")->isEnabled());
    trigger("actions/screenExport");
    EXPECT_EQ(answer.titles, std::vector<std::string> { "Save Screen Package" });
    ASSERT_TRUE(fs::exists(answer.path));
    EXPECT_EQ(packageContent(answer.path).first, 1);
}

// Clear on the Screens page names the screen in its undo step by its number, as the Design page
// does, whether the user named it or not.
TEST(ProgramCommands, ClearOnTheScreensPageNamesTheScreenInItsUndoStep)
{
    // The empty string stands for the unnamed screen: *name is then the terminating zero, so the
    // test leaves the name alone and picks the other trace text.
    for (const char* name : { "", "Dash" }) {
        SCOPED_TRACE(*name ? "a named screen" : "an unnamed screen");
        newSetup();
        ConfigureTab& tab = configureTab();
        tab.selectPage(tab.screensTab());
        ScreensTab& screens = *tab.screensTab();
        ScreenLibraryPanel& library = *screens.libraryPanel();
        ASSERT_TRUE(waitUntil([&] { return library.source() && library.source()->count() > 1; }));
        library.selectItem(library.source()->getItem(1).get());
        ScreenPage* page = nullptr;
        // The condition assigns page on every try, so once the wait succeeds the pointer holds the
        // page of the selected tile and needs no second lookup.
        ASSERT_TRUE(waitUntil([&] { return (page = screens.selectedPage()) != nullptr; }));
        if (*name)
            page->setName(vork::String(name));
        // The setup hands out its undo handler under a more general type; the count and the texts
        // of the steps are read through the concrete history.
        auto* history = dynamic_cast<vork::CommandHistory*>(frame().setup()->undoHandler());
        ASSERT_NE(history, nullptr);
        // Counted after the screen was named, so that a step recorded for the naming cannot be
        // mistaken for the one Clear makes.
        const int before = history->commandCount();
        frame().updateActionStates();
        ASSERT_TRUE(frame().actions()->find("actions/screenClear")->isEnabled());
        trigger("actions/screenClear");
        ASSERT_TRUE(waitUntil([&] { return history->commandCount() > before; })) << "Clear made no step";
        // The newest step is read at the row equal to the count, not one below it: with 3 commands
        // it is row 3, because the rows start one place before the first command.
        EXPECT_EQ(vork::toUtf8(history->text(vork::ModelIndex(history->commandCount(), 0), vork::RoleDisplay)),
            "Clear Screen " + std::to_string(page->number()));
        // Clear has to empty the gauge root altogether, including whatever the screen held to
        // begin with.
        EXPECT_EQ(page->gaugeModel().root().childCount(), 0);
    }
}

// Gives an empty string both when the clipboard cannot be opened and when it holds no text, so
// callers compare with a text they expect.
std::string clipboardText()
{
    std::string text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->GetData(data))
            text = data.GetText().utf8_string();
        // Close belongs to a successful Open only, hence its place inside the branch. Left open,
        // the clipboard would be unavailable to the copy and paste commands under test.
        wxTheClipboard->Close();
    }
    return text;
}

void setClipboardText(const std::string& text)
{
    if (wxTheClipboard->Open()) {
        // The clipboard takes ownership of the data object, so it is allocated with new and must
        // not be deleted here.
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
        wxTheClipboard->Close();
    }
}

// One path through both pages: mark the first channel's sensor, copy it, paste it on the second
// channel and read the mark back there. Only the final check, on pasting plain words, differs
// between the pages.
TEST(ProgramCommands, TheSensorActionsCopyAndPasteOnTheChannelsAndAlarmsPages)
{
    struct Case
    {
        const char* name;
        // Chooses the page that is shown, and on which the copy and paste act.
        ConfigurePage place;
        int kind; ///< of the channels added
        bool refusesWords; ///< pasting plain words says why it cannot (the alarm page ignores them)
    };
    const Case cases[] = { { "channels", ConfigurePage::Channels, 7, true },
        { "alarms", ConfigurePage::Alarms, 8, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh setup, and the reference below is taken only afterwards,
        // so that it names the setup now in the window.
        newSetup();
        ::Setup& setup = *frame().setup();
        SetupItemPtr first = setup.addChannelUndoable(c.kind, "First");
        SetupItemPtr second = setup.addChannelUndoable(c.kind, "Second");
        ConfigureTab& tab = configureTab();
        AppPanel* page = tab.page(c.place);
        ASSERT_NE(page, nullptr);
        tab.selectPage(page);
        // the first channel's sensor is told apart by a value of its own
        vork::GuardedPtr<Channel> firstChannel = setup.channelForItem(first.get());
        ASSERT_TRUE(firstChannel && firstChannel->getSensor());
        firstChannel->getSensor()->insertValueT<double>(VID_MIN, 12.5);
        // Copy and paste act on the item the page shows, so the right channel has to be shown
        // before each command.
        ASSERT_TRUE(page->showItem(first.get()));
        waitUntil([] { return false; }, 50);
        // A known text that does not begin with "<" goes in first. If the copy command did
        // nothing, the check below would find this text and fail.
        setClipboardText("nothing yet");
        trigger("actions/context/copySensor");
        const std::string copied = clipboardText();
        // Searching backwards from position 0 can match at position 0 alone, so the result is 0
        // exactly when the text begins with "<".
        EXPECT_EQ(copied.rfind("<", 0), 0u) << "the sensor as the text of a store tree: " << copied;

        ASSERT_TRUE(page->showItem(second.get()));
        waitUntil([] { return false; }, 50);
        std::vector<std::string> boxes;
        // The answerer is in place before the first paste, so a message box cannot block the test,
        // and it stays for the second. The count in boxes therefore runs on: none after the good
        // paste, one after the refused one.
        DialogAnswerer refusal("program-paste-sensor", [&](wxDialog* d) {
            boxes.push_back(dialogText(d));
            d->EndModal(wxID_OK);
        });
        trigger("actions/context/pasteSensor");
        // The message after the check is evaluated only when the check fails, that is when boxes
        // has an element, so front() is never called on an empty list.
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        vork::GuardedPtr<Channel> secondChannel = setup.channelForItem(second.get());
        ASSERT_TRUE(secondChannel && secondChannel->getSensor());
        // The fallback of 0.0 differs from the marked 12.5, so a sensor without the value cannot
        // pass for the pasted one.
        EXPECT_EQ(secondChannel->getSensor()->getValueT<double>(VID_MIN, 0.0), 12.5) << "the first one's sensor";
        if (c.refusesWords) {
            setClipboardText("plain words");
            trigger("actions/context/pasteSensor");
            EXPECT_EQ(boxes.size(), 1u) << "the refusal is shown";
        }
    }
}

TEST(ProgramCommands, TheAlarmAndOnChangeScreensEditTheirTriggersInTheForm)
{
    newSetup();
    ::Setup& setup = *frame().setup();
    setup.addChannelUndoable(8, "Oil Pressure Low");
    setup.addChannelUndoable(8, "Water Hot");
    ConfigureTab& tab = configureTab();
    tab.selectPage(tab.designTab());
    ScreensTabPanel& design = *tab.designTab();
    // Zero means not found yet; the asserts after the loop rely on no screen having that number.
    std::uint16_t alarmScreen = 0, onChangeScreen = 0;
    for (std::uint16_t number : setup.screen().numbers()) {
        // The two screens are found by their special names instead of fixed numbers, so the test
        // does not depend on where a new setup places them.
        const vork::String special = Screen::specialName(setup, number);
        if (special == vork::String("Alarm Screen"))
            alarmScreen = number;
        if (special == vork::String("On Change Screen"))
            onChangeScreen = number;
    }
    ASSERT_NE(alarmScreen, 0);
    ASSERT_NE(onChangeScreen, 0);

    design.showPage(alarmScreen);
    AlarmTriggerModelEditor* alarms = nullptr;
    // The form may be filled some time after the screen is shown, so the search through its child
    // windows is repeated until the editor turns up.
    ASSERT_TRUE(waitUntil([&] { return (alarms = descendant<AlarmTriggerModelEditor>(design.propertyForm())) != nullptr; }))
        << "no alarm trigger editor in the form";
    ASSERT_NE(alarms->model(), nullptr);
    // Matches the two alarms added at the top; adding another there means changing this number.
    EXPECT_EQ(alarms->model()->rowCount(), 2) << "a box for each alarm";
    vork::gui::wx::testing::saveScreenshot(&frame(), "program-alarm-screen-form");

    design.showPage(onChangeScreen);
    OnChangeTriggerEditor* triggers = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (triggers = descendant<OnChangeTriggerEditor>(design.propertyForm())) != nullptr; }))
        << "no on-change trigger editor in the form";
    EXPECT_NE(triggers->model(), nullptr);
    // Showing the other screen has to replace the form's content, not add to it. The alarms
    // pointer belongs to the earlier content and is not used past this point.
    EXPECT_EQ(descendant<AlarmTriggerModelEditor>(design.propertyForm()), nullptr);

    // the list with its delay fields stands under its label across the form, each field with room
    // for a value beside its label (laid out by the toolkit within the test)
    waitUntil([] { return false; }, 300);
    // Points into the form's own list of rows, so it holds only while the form keeps showing this
    // screen.
    const PropertyForm::PropertyRow* row = nullptr;
    for (const auto& category : design.propertyForm()->categories())
        for (const auto& r : category->properties)
            if (r->editor == triggers)
                row = r.get();
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->label, nullptr);
    // Both positions are relative to the parent window. For a label covering x 0 to 120, an editor
    // starting at x 0 below it passes, while one starting at x 130, in a column beside the label,
    // fails the second check.
    EXPECT_GE(triggers->GetPosition().y, row->label->GetRect().GetBottom()) << "under its label";
    EXPECT_LT(triggers->GetPosition().x, row->label->GetRect().GetRight()) << "across both columns";
    // The casts give both edits one common type, which the braced list needs.
    for (wxWindow* field : { static_cast<wxWindow*>(triggers->initialDelayEdit()),
             static_cast<wxWindow*>(triggers->revertTimeoutEdit()) }) {
        SCOPED_TRACE(field == triggers->initialDelayEdit() ? "initial delay" : "revert timeout");
        // The best size is the width the toolkit asks for to show the field whole, so anything
        // less would squeeze it.
        EXPECT_GE(field->GetSize().x, field->GetBestSize().x);
        EXPECT_LE(field->GetRect().GetRight(), triggers->GetClientSize().x) << "inside the editor";
    }
    vork::gui::wx::testing::saveScreenshot(&frame(), "program-on-change-screen-form");
}

TEST(ProgramCommands, HelpOpensTheBookWithAPageForEveryMenuPageAndDialog)
{
    newSetup();
    std::vector<std::string> errors;
    // Help is expected in a frame of its own and not in a dialog, so whatever dialog arrives here
    // is kept as an error and closed to let the test go on.
    DialogAnswerer none("program-help", [&](wxDialog* d) {
        errors.push_back(dialogText(d));
        d->EndModal(wxID_OK);
    });
    trigger("actions/help");
    EXPECT_TRUE(errors.empty()) << errors.front();
    wxHtmlHelpFrame* shown = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (shown = shownTopLevel<wxHtmlHelpFrame>()) != nullptr; })) << "no help window";
    vork::gui::wx::testing::saveScreenshot(shown, "program-help");

    // the book beside the program: one contents entry for each menu, page and dialog, each page in it
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
    // The archive handler registered just before has to be in place first, as it is what lets
    // pages inside an archive be opened. The file system classes own it from then on.
    wxHtmlHelpData book;
    ASSERT_TRUE(book.AddBook(wxString(AppMainFrame::helpBookPath())));
    std::set<std::string> names;
    const wxHtmlHelpDataItems& contents = book.GetContentsArray();
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const wxHtmlHelpDataItem& item = contents[i];
        names.insert(item.name.utf8_string());
        wxFileSystem files;
        // OpenFile gives the caller ownership, or null when the page cannot be found; the
        // unique_ptr covers both.
        std::unique_ptr<wxFSFile> page(files.OpenFile(item.GetFullPath()));
        EXPECT_NE(page, nullptr) << item.name << ": " << item.GetFullPath();
    }
    wxMenuBar* bar = frame().GetMenuBar();
    // The label text comes without its mnemonic mark, so a menu written "&File" is looked up as
    // "File menu".
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
        EXPECT_TRUE(names.count(bar->GetMenuLabelText(i).utf8_string() + " menu")) << bar->GetMenuLabelText(i);
    // The page names come from the running program, so a newly added page fails here until the
    // book has an entry with exactly its caption. The size check keeps the loop from passing on an
    // empty list.
    const ConfigureItemModel& pages = configureTab().items();
    ASSERT_GT(pages.size(), 10);
    for (int row = 0; row < pages.size(); ++row)
        EXPECT_TRUE(names.count(vork::toUtf8(pages.at(row).caption))) << vork::toUtf8(pages.at(row).caption);
    // The dialogs, unlike the pages, are listed by hand: a new one has to be added here as well as
    // to the book. Each text must equal a contents entry in full, also where one entry covers two
    // dialogs.
    for (const char* dialog : { "New Setup", "Open Setup and Save Setup", "Unit Preferences", "Keyboard Shortcuts",
             "About", "Check for Update", "Import CAN", "Duplicate Screen and Import Screen", "Save Screen Package",
             "Add Channel", "Edit Tag Definitions", "Configure Colour Map", "Select Graphic and Resize Graphic",
             "Select Trigger and On Change Triggers", "Distance Timer and Speed Timer", "Password Required",
             "Setup Check", "Undo History", "Channel Selection", "Select Units", "Calculate Scaling Function" })
        EXPECT_TRUE(names.count(dialog)) << dialog;
    // Closed so that the help window is not left over the main window for the tests that follow.
    shown->Close();
}

TEST(ProgramCommands, CheckForUpdateWithoutAServerSaysSo)
{
    std::vector<std::string> shown;
    DialogAnswerer box("program-update", [&](wxDialog* d) {
        shown.push_back(dialogText(d));
        d->EndModal(wxID_OK);
    });
    trigger("actions/checkForUpdate");
    // There is no wait after the command: the box has to have been shown and answered by the time
    // trigger returns.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("no update server"), std::string::npos) << shown[0];
}

} // namespace

namespace {

/// A new setup's Screens page shown; its library panel.
ScreenLibraryPanel& shownScreensPage(ScreensTab*& screens)
{
    newSetup();
    ConfigureTab& tab = configureTab();
    // The page is handed back through the reference parameter. Its check is an EXPECT because a
    // fatal assertion can be used only in a function that returns void.
    screens = dynamic_cast<ScreensTab*>(tab.page(ConfigurePage::Screens));
    EXPECT_NE(screens, nullptr);
    tab.selectPage(screens);
    waitUntil([&] { return screens->IsShownOnScreen(); });
    return *screens->libraryPanel();
}

/// A filter on the tag "Race", which no screen of a new setup has.
TagFilterState raceOnly()
{
    // The other switches are turned off so that the tag is the one thing left to match; the
    // callers rely on the list becoming empty.
    TagFilterState race;
    race.enabled = true;
    race.untagged = false;
    race.favourites = false;
    race.tags.insert(vork::String("Race"));
    return race;
}

// A tag filter of one setup does not carry into a new setup, where it would hide every screen.
TEST(ProgramCommands, ANewSetupStartsWithoutTheTagFilter)
{
    ScreensTab* screens = nullptr;
    ScreenLibraryPanel& library = shownScreensPage(screens);
    ASSERT_TRUE(screens->IsShownOnScreen());
    ASSERT_NE(library.tagFilterSelector(), nullptr);
    // Two counts are in play: the grid's model holds the rows left by the filter, while
    // library.model() used further down still counts all the screens.
    vork::gui::wx::ModelGrid* tiles = library.grid();
    ASSERT_TRUE(waitUntil([&] { return tiles->model() && tiles->model()->rowCount() > 0; }, 5000));
    library.tagFilterSelector()->setState(raceOnly());
    ASSERT_TRUE(waitUntil([&] { return tiles->model()->rowCount() == 0; }, 5000)) << "the filter hides nothing";
    // the empty list says why it is empty
    wxStaticText* note = library.hiddenNote();
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(waitUntil([&] { return note->IsShownOnScreen(); }, 3000)) << "no word that the filter hides them";
    const std::string said = note->GetLabel().utf8_string();
    EXPECT_NE(said.find("tag filter hides every screen"), std::string::npos) << said;
    // With five screens in the setup the note has to contain "(5 in all)", so the total is taken
    // from the unfiltered model.
    EXPECT_NE(said.find("(" + std::to_string(library.model().rowCount()) + " in all)"), std::string::npos) << said;
    EXPECT_GT(note->GetSize().x, 0);
    EXPECT_EQ(unreadableTexts(note), "");
    vork::gui::wx::testing::saveScreenshot(
        &frame(), std::string("program-screens-filter-hides-all-") + (isDarkTheme() ? "dark" : "light"));
    // The panel, grid and note are the same objects after this call; the checks below depend on
    // the page outliving the setup it shows.
    newSetup();
    EXPECT_FALSE(library.tagFilterSelector()->state().enabled);
    EXPECT_TRUE(waitUntil([&] { return tiles->model() && tiles->model()->rowCount() > 0; }, 5000))
        << "the new setup's screens are hidden";
    EXPECT_FALSE(note->IsShown()) << "the note stays over shown screens";
}

// Every command a script can run is named in the program's README, by the id it is run by.
TEST(ProgramCommands, EveryActionIdIsListedInTheReadme)
{
    // The path is fixed when the test is compiled, so the source tree has to be present where the
    // test runs.
    std::ifstream in(std::string(QOR_SOURCE_DIR) + "/trelliq/README.md");
    // The extra parentheses around the first iterator keep the line from being read as the
    // declaration of a function.
    const std::string readme((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(readme.empty());
    int listed = 0;
    for (const auto& action : frame().actions()->all()) {
        const std::string id = action->helpId().utf8_string();
        // Actions whose id lacks the prefix are passed over and not counted as listed.
        if (id.rfind("actions/", 0) != 0)
            continue;
        ++listed;
        // The backquotes make the match exact: without them "actions/undo" would be found inside
        // "actions/undoHistory" and count as documented.
        EXPECT_NE(readme.find("`" + id + "`"), std::string::npos) << id;
    }
    // Guards against a loop that passes because it met hardly any action.
    EXPECT_GT(listed, 50);
}

// The chosen screen stays chosen, its tile highlighted wherever a new order puts it; a filter that
// hides it leaves no screen chosen, so the Screen menu acts on none.
TEST(ProgramCommands, TheChosenScreenFollowsEverySortingAndNoHiddenScreenStaysChosen)
{
    ScreensTab* screens = nullptr;
    ScreenLibraryPanel& library = shownScreensPage(screens);
    vork::gui::wx::ModelGrid* tiles = library.grid();
    ASSERT_TRUE(waitUntil([&] { return tiles->model() && tiles->model()->rowCount() > 2; }, 5000));
    // The item itself is kept, since its address identifies the screen however the tiles are
    // ordered later.
    ScreenLibraryItemPtr chosen = library.source()->getItem(1);
    library.selectItem(chosen.get());
    const int number = static_cast<int>(chosen->pageId());
    // Each mode differs from the one before it, so every pass really changes the order, and the
    // unsorted order is entered from a sorted one.
    for (ScreenLibrarySortMode mode : { ScreenLibrarySortMode::NameDesc, ScreenLibrarySortMode::NameAsc,
             ScreenLibrarySortMode::None, ScreenLibrarySortMode::NameDesc }) {
        SCOPED_TRACE(sortModeName(mode).utf8_string());
        library.sortSelector()->selectValue(mode);
        // The handler is called directly after the value is set, so the test does not rely on a
        // selection made in code sending its own event.
        library.onSortChanged();
        EXPECT_EQ(library.selectedPageNumber(), number);
        ASSERT_EQ(tiles->sourceSelection().size(), 1u);
        EXPECT_EQ(library.source()->getItem(tiles->sourceSelection().at(0).row()).get(), chosen.get());
        // the highlighted tile is the chosen screen's
        ASSERT_EQ(tiles->selection().size(), 1u);
        // One selection counts rows as displayed, the other as stored. With four screens in
        // reverse order, stored row 1 is displayed at row 2, and mapToBase has to lead from 2 back
        // to 1.
        EXPECT_EQ(tiles->model()->mapToBase(tiles->selection().at(0)).row(), tiles->sourceSelection().at(0).row());
    }
    library.tagFilterSelector()->setState(raceOnly());
    ASSERT_TRUE(waitUntil([&] { return tiles->model()->rowCount() == 0; }, 5000));
    // -1 is the panel's answer when no screen is chosen; the page lookup and the menu command have
    // to agree with it.
    EXPECT_EQ(library.selectedPageNumber(), -1) << "a hidden screen stays chosen";
    EXPECT_EQ(screens->selectedPage(), nullptr);
    frame().updateActionStates();
    EXPECT_FALSE(frame().actions()->find("actions/screenClear")->isEnabled());
    // A new setup drops the tag filter, so later tests do not start with an empty list.
    newSetup();
}

// A value editor of the simulated channels left open in one setup goes with it: after Ctrl+N the
// panel shows none of the setup before's values, and nothing of it reaches the new setup.
TEST(ProgramCommands, ANewSetupTakesTheSimulatedValueEditorOfTheSetupBefore)
{
    newSetup();
    ConfigureTab& tab = configureTab();
    auto* simulator = dynamic_cast<SimulatorTab*>(tab.page(ConfigurePage::Simulator));
    ASSERT_NE(simulator, nullptr);
    tab.selectPage(simulator);
    ASSERT_TRUE(waitUntil([&] { return simulator->IsShownOnScreen(); }));
    SimChannelsPanel* panel = simulator->channelsPanel();
    // every channel, the predefined ones too, ticked as a user ticks them
    wxUIActionSimulator sim;
    const auto click = [&](wxWindow* box) {
        // Aims 8 pixels in from the left edge at half height, where the box itself is rather than
        // its text. The pauses let the program handle the move before the click, and the click
        // before the state is read.
        sim.MouseMove(box->GetScreenRect().GetPosition() + wxPoint(8, box->GetSize().y / 2));
        waitUntil([] { return false; }, 80);
        sim.MouseClick();
        waitUntil([] { return false; }, 150);
    };
    // A click toggles, so it is made only when the box is not yet in the wanted state; the two
    // checks below confirm the outcome.
    if (!simulator->showPredefinedBox()->GetValue())
        click(simulator->showPredefinedBox());
    if (simulator->showUsedOnlyBox()->GetValue())
        click(simulator->showUsedOnlyBox());
    EXPECT_TRUE(simulator->showPredefinedBox()->GetValue());
    EXPECT_FALSE(simulator->showUsedOnlyBox()->GetValue());
    ASSERT_TRUE(waitUntil([&] { return panel->model().rowCount() > 0; }, 3000)) << "no channel listed";
    vork::gui::wx::ModelGridAuto* grid = panel->grid();
    int row = -1;
    // The condition on row ends the search at the first match, and -1 remains if there is none.
    for (int r = 0; r < panel->model().rowCount() && row < 0; ++r)
        if (panel->model().at(r)->editorKind() == SimEditorKind::Number || panel->model().at(r)->editorKind() == SimEditorKind::Knob)
            row = r;
    ASSERT_GE(row, 0) << "no channel with a number or knob editor";
    // The name is kept because the row number may mean another channel once the list is rebuilt
    // for the new setup.
    const vork::String name = panel->model().at(row)->name();
    // A real value is stored first, so that anything carried over would show as something other
    // than the "-" of a channel without a value.
    panel->model().at(row)->setValue(vork::Variant(42.0));
    grid->setSelection(vork::ModelSelection(grid->index(row, 1)));
    grid->beginEdit(true);
    ASSERT_TRUE(waitUntil([&] { return grid->editor() && grid->editor()->IsShown(); }, 2000));
    // The setup is replaced by the command itself while the editor is still open, which is the
    // situation under test.
    trigger("actions/fileNew");
    waitUntil([] { return false; }, 300);
    tab.selectPage(tab.page(ConfigurePage::Simulator));
    ASSERT_TRUE(waitUntil([&] { return panel->IsShownOnScreen() && panel->model().rowCount() > 0; }, 3000));
    // Asked for again instead of reusing the earlier window, which may be gone by now; null simply
    // means that no editor is left.
    wxWindow* editor = grid->editor();
    EXPECT_TRUE(!editor || !editor->IsShown()) << "the editor of the setup before is still open";
    for (int r = 0; r < panel->model().rowCount(); ++r)
        if (panel->model().at(r)->name() == name) {
            EXPECT_EQ(vork::toUtf8(panel->model().at(r)->valueText()), "-") << "the value of the setup before";
        }
    // Return on what stands there now gives the new setup nothing of the old one
    if (editor && editor->IsShown() && vork::gui::wx::testing::focusForTyping(editor))
        sim.Char(WXK_RETURN);
    waitUntil([] { return false; }, 200);
    // The same check again, now after the Return key had its chance to commit a leftover editor's
    // value.
    for (int r = 0; r < panel->model().rowCount(); ++r)
        if (panel->model().at(r)->name() == name) {
            EXPECT_EQ(vork::toUtf8(panel->model().at(r)->valueText()), "-") << "the old value reached the new setup";
        }
    vork::gui::wx::testing::saveScreenshot(&frame(), "program-simulated-channels-after-new-setup");
}

// Without a display the dialogs' Upload and Download buttons are off and look it: text and picture
// dimmer than the Cancel beside them, in either theme.
TEST(ProgramLooks, WithoutADisplayUploadAndDownloadLookDisabled)
{
    newSetup();
    for (const char* id : { "actions/uploadToDisplay", "actions/downloadFromDisplay" }) {
        SCOPED_TRACE(id);
        trigger(id);
        Display::DeviceTaskDialog* dialog = nullptr;
        // The dialog is found among the top-level windows after trigger has returned, so it runs
        // without blocking the test, unlike those handled by an answerer.
        ASSERT_TRUE(waitUntil([&] { return (dialog = shownTopLevel<Display::DeviceTaskDialog>()) != nullptr; }));
        waitUntil([&] { return dialog->IsShownOnScreen(); }, 2000);
        waitUntil([] { return false; }, 300);
        EXPECT_FALSE(dialog->actionButton()->IsEnabled());
        // Measures the pixels on the screen, so the dialog must be fully drawn first, hence the
        // waits above. Deflating by 4 trims the border on every side: a button of 80 by 30 is
        // measured over 72 by 22.
        auto shownContrast = [](wxWindow* button) {
            wxRect r = button->GetScreenRect();
            return textContrast(vork::gui::wx::testing::grabScreen(r.Deflate(4)));
        };
        const double off = shownContrast(dialog->actionButton());
        const double on = shownContrast(dialog->cancelButton());
        // The limit is relative, so it serves dark and light themes alike: if Cancel measures 8,
        // the disabled button has to stay below 6.
        EXPECT_LT(off, on * 0.75) << "the disabled button stands out as much as Cancel: " << off << " to " << on;
        // Adding 8 to id skips the prefix "actions/", which gives names such as
        // display-dialog-dark-uploadToDisplay.
        vork::gui::wx::testing::saveScreenshot(
            dialog, std::string("display-dialog-") + (isDarkTheme() ? "dark-" : "light-") + (id + 8));
        // Destruction may be deferred, so the test waits for the window to go; otherwise the
        // second pass could pick up the first dialog.
        dialog->Destroy();
        waitUntil([] { return shownTopLevel<Display::DeviceTaskDialog>() == nullptr; }, 2000);
    }
}

} // namespace
