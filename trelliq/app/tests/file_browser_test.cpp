// The file browser and its tool strip: history, the name field's patterns and selections, the
// path chosen with a default extension, new folders, favourites, and the strip's art.
#include "trelliq/app/panels/file_browser.h"
#include "trelliq/app/tests/file_browser_wait.h"
#include "trelliq/app/tests/splitter_panes.h"

#include "testing/testsupport.h"
#include "trelliq/app/panels/favourite_links.h"
#include "trelliq/app/panels/file_browser_art.h"
#include "trelliq/app/panels/file_places.h"
#include "vork/widgets/toolkit_theme.h"
#include "vork/model/sort_proxy.h"
#include "vork/files/paths.h"
#include "vork/grid/standard_item_grid.h"
#include "vork/widgets/combo_box.h"
#include "vork/gui/splitter.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/settings/settings_property.h"
#include "vork/shell/shell_path.h"
#include "vork/gui/ui_action.h"
#include "vork/shell/gui/file_address_bar.h"
#include "vork/shell/gui/file_grids.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>
#include <map>
#include <wx/artprov.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Each test gets a new fixture object, so history, filter and favourites start afresh. SetUp lays
// out the folders and files, shows a frame and links a tool strip to a browser panel; the tests
// then drive either side and read the result from the other. The frame owns both controls as their
// wx parent, which is why the plain pointers are never deleted here.
struct Browser : ::testing::Test
{
    // Set when the fixture is constructed, so SetUp and path() can already build on it.
    fs::path root = qor::testing::scratchFolder();
    wxFrame* frame = nullptr;
    FileBrowserToolBar* tools = nullptr;
    FileBrowserPanel* browser = nullptr;
    // A wxLogNull silences wx logging for as long as it lives. As a member it covers SetUp, the
    // test body and TearDown, so a wx message about a bad path cannot open a log box in the middle
    // of simulated input.
    wxLogNull quiet;

    void SetUp() override
    {
        // The counts in the tests rest on this layout. A holds one folder and three files, so its
        // list has four entries under "All files" and three under the screens filter, because
        // folders stay listed. B, C and D start empty.
        for (const char* folder : { "A", "B", "C", "D", "A/sub" })
            fs::create_directories(root / folder);
        // Each file's content is its own relative name; only existence and extension matter to the
        // tests.
        for (const char* file : { "A/race.vxscreen", "A/lap.vxscreen", "A/notes.txt", "A/sub/x.txt", "A/sub/y.vxscreen" })
            qor::testing::writeFile(root / file, file);
        frame = new wxFrame(nullptr, wxID_ANY, "File browser", wxDefaultPosition, wxSize(760, 420));
        tools = new FileBrowserToolBar(frame);
        browser = new FileBrowserPanel(frame);
        auto* box = new wxBoxSizer(wxVERTICAL);
        box->Add(tools, 0, wxEXPAND);
        box->Add(browser, 1, wxEXPAND);
        frame->SetSizer(box);
        // Linked once both controls exist. The favourites folder and the filter are set
        // afterwards, so they reach a strip that already has its browser.
        tools->link(browser);
        tools->setFavouritesFolder(path(".favourites"));
        // The text is a row of name|pattern pairs, here two choices: index 0 the screens, index 1
        // all files. The first is in force when a test starts, so a test that needs notes.txt in
        // the list has to pick index 1.
        tools->setFilter("Screens (*.vxscreen)|*.vxscreen|All files|*");
        frame->Show();
        frame->Layout();
    }
    void TearDown() override
    {
        // wx deletes a top-level window some time after Destroy, from the event loop. The short
        // pump lets that happen before the next test opens its own frame.
        frame->Destroy();
        qor::testing::pumpFor(20);
    }
    // Expected paths go through the same conversion from native form as the folders on disk, so
    // they can be compared as plain text with what the browser reports.
    vork::String path(const char* relative) const { return vork::fromNativePath(root / relative); }
    // Sends the strip the command event a click would cause, without moving the mouse. The id is
    // looked up from the action because each strip has ids of its own. If the action is absent,
    // the ASSERT leaves only this helper and the calling test runs on.
    void clickTool(int tool)
    {
        ASSERT_TRUE(tools->action(tool));
        wxCommandEvent event(wxEVT_TOOL, tools->action(tool)->id());
        event.SetEventObject(tools);
        tools->ProcessWindowEvent(event);
    }
    // Types through real key events, so it needs the focus and a visible frame. The simulator's
    // Text takes plain ASCII only. After Enter it waits for the field to change, which is the sign
    // that the browser took the text; that wait's result is not checked, so a name that stays in
    // the field costs the full five seconds but does not fail here.
    void typeInName(const std::string& text)
    {
        // Emptied first, because the typed characters join whatever the field holds and the wait
        // below asks for exactly the typed text.
        browser->setFileName(vork::String());
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(browser->nameField()));
        wxUIActionSimulator sim;
        sim.Text(text.c_str());
        // a slow machine delivers the keys late: Return only once the whole text is in the field
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return browser->fileName() == vork::String(text); }, 5000));
        sim.Char(WXK_RETURN);
        qor::testing::pumpUntil([&] { return browser->fileName() != vork::String(text); }, 5000);
        qor::testing::pumpFor(50);
    }
};

using BrowserHistory = Browser;
using BrowserNameField = Browser;
using BrowserFavourites = Browser;

// Builds an opaque colour from the three channels, so it compares equal to an opaque theme colour.
// The position must lie inside the image.
wxColour pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

} // namespace

TEST_F(Browser, ANewBrowserHasNoPlaces)
{
    // The model of places is there even when no pane shows it, so the test checks both: no rows in
    // the model and no places panel among the browser's children.
    EXPECT_EQ(browser->places()->rowCount(vork::ModelIndex()), 0);
    bool pane = false;
    for (wxWindow* child : browser->GetChildren())
        pane = pane || dynamic_cast<FilePlacesPanel*>(child);
    EXPECT_FALSE(pane);
}

// The history traced: visits to A, B, C and C again give [A, B, C] at index 2. Two steps back
// reach A at index 0, one forward reaches B, one back returns to A. Going to D from there cuts off
// B and C and appends, leaving [A, D] at index 1.
TEST_F(BrowserHistory, BackBackThenElsewhereDropsTheForwardEntries)
{
    ASSERT_TRUE(browser->navigateTo(path("A")));
    ASSERT_TRUE(browser->navigateTo(path("B")));
    ASSERT_TRUE(browser->navigateTo(path("C")));
    ASSERT_TRUE(browser->navigateTo(path("C"))); // the same folder is not recorded twice
    EXPECT_EQ(browser->history().size(), 3u);
    clickTool(FileBrowserToolBar::ToolBack);
    clickTool(FileBrowserToolBar::ToolBack);
    EXPECT_EQ(browser->folder(), path("A"));
    EXPECT_TRUE(browser->canGoForward());
    EXPECT_FALSE(browser->canGoBack());
    // At the oldest entry back() returns false and leaves the position alone; the forward click
    // that follows still lands on B.
    EXPECT_FALSE(browser->back());
    clickTool(FileBrowserToolBar::ToolForward);
    EXPECT_EQ(browser->folder(), path("B"));
    ASSERT_TRUE(browser->back());

    ASSERT_TRUE(browser->navigateTo(path("D")));
    EXPECT_EQ(browser->history(), (std::vector<vork::String> { path("A"), path("D") }));
    EXPECT_FALSE(browser->canGoForward());
    EXPECT_FALSE(browser->forward());
    // The address bar and the tree are asked as well as the folder, since a history change must
    // carry them along.
    EXPECT_EQ(browser->addressBar()->path().fileSystemPath(), path("D"));
    EXPECT_EQ(browser->folderTree()->currentPath().fileSystemPath(), path("D"));

    clickTool(FileBrowserToolBar::ToolUp);
    EXPECT_EQ(browser->folder(), vork::fromNativePath(root));
    // Going up is recorded like any other visit: [A, D, root], so the index is 2.
    EXPECT_EQ(browser->historyIndex(), 2);
    // a file goes to its folder with its name in the field; a missing path changes nothing
    ASSERT_TRUE(browser->navigateTo(path("A/race.vxscreen")));
    EXPECT_EQ(browser->folder(), path("A"));
    EXPECT_EQ(browser->fileName(), vork::String("race.vxscreen"));
    EXPECT_FALSE(browser->navigateTo(path("missing")));
    EXPECT_EQ(browser->folder(), path("A"));
}

TEST_F(BrowserNameField, PatternsFilterTheListAndMayMoveToAFolder)
{
    // Without this pick the fixture's screens filter would hide notes.txt from the start, and the
    // typed pattern below would have nothing to take away.
    tools->typesChoice()->notifySelection(1); // all files, as the user picks it
    ASSERT_TRUE(browser->navigateTo(path("A")));
    // folder() is right as soon as navigateTo returns, but the names are read only after
    // waitListed has seen the listing through.
    ASSERT_TRUE(waitListed(browser));
    EXPECT_EQ(browser->listedNames(),
        (std::vector<vork::String> { "sub", "lap.vxscreen", "notes.txt", "race.vxscreen" }));

    // A text with a wildcard is taken as a filter, not as a file name: the field is emptied, the
    // folder stays, and the pattern replaces the "All files" choice. The folder "sub" remains
    // listed although it does not match, since patterns apply to files only.
    typeInName("*.vxscreen");
    EXPECT_EQ(browser->fileName(), vork::String());
    ASSERT_TRUE(waitListed(browser));
    EXPECT_EQ(browser->listedNames(), (std::vector<vork::String> { "sub", "lap.vxscreen", "race.vxscreen" }));
    EXPECT_EQ(browser->folder(), path("A"));

    // The part before the last slash is a folder relative to the one shown, the rest is the
    // pattern. From A this leads to A/sub with "*.txt", which keeps x.txt and hides y.vxscreen.
    typeInName("sub/*.txt");
    EXPECT_EQ(browser->folder(), path("A/sub"));
    ASSERT_TRUE(waitListed(browser));
    EXPECT_EQ(browser->listedNames(), (std::vector<vork::String> { "x.txt" }));
    EXPECT_EQ(browser->fileName(), vork::String());
    vork::gui::wx::testing::saveScreenshot(frame, "file-browser-pattern");
}

TEST_F(BrowserNameField, SelectedFilesFillTheNameField)
{
    ASSERT_TRUE(browser->navigateTo(path("A")));
    ASSERT_TRUE(waitListed(browser));
    // With several files selected, each name is put in double quotes with a space between them. A
    // single file is written bare, as the next selection shows once its folder is skipped.
    ASSERT_TRUE(browser->select(std::vector<vork::String> { "lap.vxscreen", "race.vxscreen" }));
    EXPECT_EQ(browser->fileName(), vork::String("\"lap.vxscreen\" \"race.vxscreen\""));
    ASSERT_TRUE(browser->select(std::vector<vork::String> { "sub", "race.vxscreen" }));
    EXPECT_EQ(browser->fileName(), vork::String("race.vxscreen")); // folders are skipped
    // select() returns false when no entry bears the name.
    EXPECT_FALSE(browser->select(std::vector<vork::String> { "nothing" }));
    vork::gui::wx::testing::saveScreenshot(frame, "file-browser-selection");
}

TEST_F(BrowserNameField, ResultPathAddsTheExtensionOnlyWhereNeeded)
{
    ASSERT_TRUE(browser->navigateTo(path("A")));
    qor::testing::writeFile(vork::toUtf8(path("A/bare")), "a file the list's filter hides");
    // The table below keeps only a pointer to the characters, so this string needs a name of its
    // own and must outlive the loop.
    const std::string absolute = vork::toUtf8(path("D/new"));
    // The rules, by example. A typed extension that matches one of the list is kept, whatever its
    // case. Otherwise the first of the list is appended, so "x" with ".a;.b" gives x.a, while
    // "x.b" stays. "notes.txt" is kept because that file exists, but "race2.txt" does not exist
    // and becomes race2.txt.vxscreen. Existing is not enough for "bare": having no extension, it
    // still gets one. An existing folder is returned as it is, and an empty field gives an empty
    // path, not the folder.
    const struct Case
    {
        const char* name;
        const char* typed;
        const char* extension;
        vork::String expected;
    } cases[] = {
        { "plain name", "race2", ".vxscreen", path("A/race2.vxscreen") },
        { "has the extension", "race2.vxscreen", ".vxscreen", path("A/race2.vxscreen") },
        { "other case", "race2.VXSCREEN", ".vxscreen", path("A/race2.VXSCREEN") },
        { "other extension", "race2.txt", ".vxscreen", path("A/race2.txt.vxscreen") },
        { "existing file", "notes.txt", ".vxscreen", path("A/notes.txt") },
        { "existing file without an extension", "bare", ".vxscreen", path("A/bare.vxscreen") },
        { "existing folder", "sub", ".vxscreen", path("A/sub") },
        { "no extension asked", "race2", "", path("A/race2") },
        { "several, second matches", "x.b", ".a;.b", path("A/x.b") },
        { "several, none matches", "x", ".a;.b", path("A/x.a") },
        { "absolute", absolute.c_str(), ".vxscreen", path("D/new.vxscreen") },
        { "nothing typed", "", ".vxscreen", vork::String() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the text into the field directly, with no Enter, so a row is not acted on as typed
        // input; resultPath only reads it.
        browser->setFileName(vork::String::fromUtf8(c.typed, std::strlen(c.typed)));
        EXPECT_EQ(browser->resultPath(c.extension), c.expected);
    }
}

// The selection and the field are separate. Selecting a file fills the field, but once the field
// holds another text that text alone decides, even when it is empty: that row expects an empty
// path although race.vxscreen is still selected.
TEST_F(BrowserNameField, ResultPathIsTheTypedNameWhateverIsSelected)
{
    ASSERT_TRUE(browser->navigateTo(path("A")));
    ASSERT_TRUE(waitListed(browser));
    const std::string absolute = vork::toUtf8(path("D/new"));
    const struct Case
    {
        const char* name;
        const char* typed;
        vork::String expected;
    } cases[] = {
        { "the selected file", "race.vxscreen", path("A/race.vxscreen") },
        { "its bare name", "race", path("A/race.vxscreen") },
        { "the file next to it", "lap.vxscreen", path("A/lap.vxscreen") },
        { "a new name", "new", path("A/new.vxscreen") },
        { "another existing file", "notes.txt", path("A/notes.txt") },
        { "a folder", "sub", path("A/sub") },
        { "absolute", absolute.c_str(), path("D/new.vxscreen") },
        { "nothing typed", "", vork::String() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Selected anew in each round and before setFileName, because selecting writes the file's
        // name into the field. The other way round, the typed text of the row would be lost.
        ASSERT_TRUE(browser->select(vork::String("race.vxscreen")));
        ASSERT_EQ(browser->selectedName(), vork::String("race.vxscreen"));
        browser->setFileName(vork::String::fromUtf8(c.typed, std::strlen(c.typed)));
        EXPECT_EQ(browser->resultPath(".vxscreen"), c.expected);
        // Neither setting the name nor asking for the result may move the selection.
        EXPECT_EQ(browser->selectedName(), vork::String("race.vxscreen"));
    }
}

// The first folder gets the plain name; the second call finds it taken and must pick another. The
// test asks only that the two paths differ and that the second exists, so the form of the number
// is left open.
TEST_F(Browser, NewFoldersAreNumberedWhenTheNameIsTaken)
{
    ASSERT_TRUE(browser->navigateTo(path("B")));
    const vork::String first = browser->newFolder();
    const vork::String second = browser->newFolder();
    EXPECT_EQ(first, path("B/New Folder"));
    EXPECT_TRUE(vork::isDirectory(second));
    EXPECT_NE(first, second);
    ASSERT_TRUE(waitListed(browser)); // the new folder is selected once the list shows it
    EXPECT_EQ(browser->selectedName(), vork::fileNameOf(second));
    // Both new folders are listed although the screens filter is on, since the filter does not
    // hide folders.
    EXPECT_EQ(browser->listedNames().size(), 2u);
}

// A favourite stores the folder being shown, under the name given, as a link file in the
// favourites folder. The selector's choice follows the browser: adding C selects entry 0, moving
// to D clears the choice, and choosing entry 0 goes back to C and selects it again.
TEST_F(BrowserFavourites, AddChooseFollowAndRemove)
{
    ASSERT_TRUE(browser->navigateTo(path("C")));
    ASSERT_TRUE(tools->addFavourite("Third"));
    EXPECT_EQ(tools->favouritesChoice()->GetCount(), 1u);
    EXPECT_EQ(tools->favouritesChoice()->GetSelection(), 0);
    EXPECT_EQ(tools->favouritesChoice()->GetString(0), "Third");
    EXPECT_TRUE(fs::exists(vork::nativePath(tools->favourites().link(0)->linkFile())));

    ASSERT_TRUE(browser->navigateTo(path("D")));
    EXPECT_EQ(tools->favouritesChoice()->GetSelection(), wxNOT_FOUND);
    tools->chooseFavourite(0);
    EXPECT_EQ(browser->folder(), path("C"));
    EXPECT_EQ(tools->favouritesChoice()->GetSelection(), 0);

    // the favourites come back with a new strip
    FileBrowserToolBar other(frame);
    // This strip has no browser; it fills its selector from the link files alone. It is a local
    // object with the frame as parent, so it is gone at the end of the test body, before TearDown
    // destroys the frame. A parent that outlived by it would otherwise try to delete it.
    other.setFavouritesFolder(path(".favourites"));
    EXPECT_EQ(other.favouritesChoice()->GetCount(), 1u);

    // Removes the chosen favourite, here the one for C, together with its link file, so the folder
    // ends up empty. With nothing left to remove the second call returns false.
    EXPECT_TRUE(tools->removeFavourite());
    EXPECT_EQ(tools->favouritesChoice()->GetCount(), 0u);
    EXPECT_FALSE(tools->removeFavourite());
    EXPECT_TRUE(fs::is_empty(root / ".favourites"));
}

// Favourites are listed in the order added. Third is at index 0 and leads to C, Fourth is at index
// 1 and leads to D.
TEST_F(BrowserFavourites, TheSelectorsListTheirEntriesAndAPickAppliesIt)
{
    ASSERT_TRUE(browser->navigateTo(path("C")));
    ASSERT_TRUE(tools->addFavourite("Third"));
    ASSERT_TRUE(browser->navigateTo(path("D")));
    ASSERT_TRUE(tools->addFavourite("Fourth"));
    ASSERT_TRUE(browser->navigateTo(path("A")));
    vork::gui::wx::ComboBox* box = tools->favouritesChoice();
    EXPECT_EQ(box->GetSelection(), wxNOT_FOUND) << "A is no favourite";
    ASSERT_EQ(box->GetCount(), 2u);
    EXPECT_EQ(box->GetString(0), "Third");
    EXPECT_EQ(box->GetString(1), "Fourth");
    // the user's pick goes to the favourite's folder
    box->notifySelection(1);
    EXPECT_EQ(browser->folder(), path("D"));
    EXPECT_EQ(box->GetSelection(), 1);
    // the list follows the model, whoever changes it
    FavouriteLinks& links = tools->favourites();
    // Removed through the model, not through the strip, and the selector must still follow: Fourth
    // moves up from index 1 to index 0.
    ASSERT_TRUE(links.removeLink(0));
    ASSERT_EQ(box->GetCount(), 1u);
    EXPECT_EQ(box->GetString(0), "Fourth");
    // Loading the folder again replaces the entries instead of adding to them. The count stays 1,
    // so Fourth is not doubled and Third has not come back from disk.
    links.loadFolder(path(".favourites"));
    EXPECT_EQ(box->GetCount(), 1u);
    box->notifySelection(0);
    EXPECT_EQ(browser->folder(), path("D"));

    // the filter selector lists the filter texts; a pick applies its pattern
    vork::gui::wx::ComboBox* types = tools->typesChoice();
    ASSERT_EQ(types->GetCount(), 2u);
    EXPECT_EQ(types->GetString(0), "Screens (*.vxscreen)");
    EXPECT_EQ(types->GetString(1), "All files");
    EXPECT_EQ(types->GetSelection(), 0);
    // The extension comes from the pattern, not from the filter's name: "*.vxscreen" gives
    // ".vxscreen", while "*" has none and gives an empty text.
    EXPECT_EQ(tools->currentExtension(), ".vxscreen");
    ASSERT_TRUE(browser->navigateTo(path("A")));
    ASSERT_TRUE(waitListed(browser));
    // The folder sub and the two screens lap and race. Picking "All files" below adds notes.txt
    // and makes it four, with no navigation needed to list the folder again.
    EXPECT_EQ(browser->listedNames().size(), 3u) << "screens only";
    types->notifySelection(1);
    EXPECT_EQ(tools->currentExtension(), "");
    ASSERT_TRUE(waitListed(browser));
    EXPECT_EQ(browser->listedNames().size(), 4u) << "all files listed";
}

// The extension a saved name gets: every extension of the chosen filter, none for "*.*" or a
// pattern without one; a filter name without its pattern is no choice.
TEST_F(Browser, TheSaveExtensionHoldsEveryExtensionOfTheChosenFilter)
{
    // The bars split this into seven parts, which make three pairs; "Odd" is left without a
    // pattern and is dropped. The space after the semicolon in the first pattern must not show up
    // in the extensions, which are expected as ".qorvx7;.qorvx6".
    tools->setFilter("Setups (*.qorvx7;*.qorvx6)|*.qorvx7; *.qorvx6|Any|*.*|Named|screen*|Odd");
    vork::gui::wx::ComboBox* types = tools->typesChoice();
    ASSERT_EQ(types->GetCount(), 3u);
    EXPECT_EQ(types->GetSelection(), 0);
    const char* const extensions[] = { ".qorvx7;.qorvx6", "", "" };
    for (int choice = 0; choice < 3; ++choice) {
        SCOPED_TRACE(choice);
        types->notifySelection(choice);
        EXPECT_EQ(tools->currentExtension(), extensions[choice]);
    }
}

// The type box shows the longest filter name whole beside its arrow, and keeps its width for short ones.
TEST_F(Browser, TheTypeBoxShowsItsLongestFilterWhole)
{
    vork::gui::wx::ComboBox* types = tools->typesChoice();
    // Measured while the fixture's short filter is set. It is the lower bound for each filter that
    // follows, and it matters most for the last one, whose name is a single letter.
    const int narrow = types->GetSize().x;
    const char* const filters[] = {
        "Screen Packages (*.vxscreen)|*.vxscreen|All files|*",
        "Setups and their older forms (*.qorvx7;*.qorvx6)|*.qorvx7;*.qorvx6",
        "A|*.a",
    };
    // From long to longer to very short, so the box has to grow and then come back without falling
    // below its first width. Entry 0 is the longest name in each of these filters, which is why
    // the checks measure only that one.
    for (const char* filter : filters) {
        SCOPED_TRACE(filter);
        tools->setFilter(filter);
        frame->Layout();
        qor::testing::pumpFor(20);
        const int name = types->GetTextExtent(types->GetString(0)).x;
        EXPECT_GE(types->GetSize().x, name + static_cast<int>(vork::gui::wx::dpiScale(types, 40))) << "the name is cut";
        // as the toolkit measures a box around the text: its frame, padding and arrow button
        EXPECT_GE(types->GetSize().x, types->GetSizeFromTextSize(name).x) << "the name is cut";
        EXPECT_GE(types->GetSize().x, narrow) << "narrower than the box was";
        // the strip places what follows the box after it
        const wxRect box = types->GetRect();
        // Only visible controls that start to the right of the box's left edge are checked. A box
        // that grew without a new layout of the strip would run into them.
        for (wxWindow* child : tools->GetChildren())
            if (child != types && child->IsShown() && child->GetRect().GetLeft() > box.GetLeft())
                EXPECT_GE(child->GetRect().GetLeft(), box.GetRight()) << "a control overlaps the box";
    }
}

// The bitmap starts out red, so a pixel the art leaves unpainted differs from the face colour and
// is counted. All 37 x 13 = 481 pixels must match, the edge rows and columns included.
TEST(BrowserArt, PlainBackgroundIsFilledEdgeToEdge)
{
    FileBrowserToolBarArt art;
    wxBitmap bitmap(37, 13, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxRED_BRUSH);
    dc.Clear();
    art.DrawPlainBackground(dc, nullptr, wxRect(0, 0, 37, 13));
    // A bitmap has to be taken out of its memory DC before it is used elsewhere, so this comes
    // before the conversion to an image.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = bitmap.ConvertToImage();
    const wxColour face = vork::gui::wx::SmartColour(15).colour();
    int wrong = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            wrong += pixel(image, x, y) != face;
    EXPECT_EQ(wrong, 0);
}

// Labels in the button text colour of the theme at the time of drawing, cut one pixel before the
// right edge; the golden images show the same label in the light and the dark theme.
TEST(BrowserArt, LabelsFollowTheThemeAndAreCutBeforeTheRightEdge)
{
    FileBrowserToolBarArt art;
    wxAuiToolBarItem item;
    item.SetLabel("Favourite folders");
    // Draws background and label into a bitmap of the given width. The font is named here and not
    // taken from a window, because the golden images depend on its size.
    auto draw = [&](int width) {
        wxBitmap bitmap(width, 18, 24);
        wxMemoryDC dc(bitmap);
        dc.SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_SWISS)));
        art.DrawPlainBackground(dc, nullptr, wxRect(0, 0, width, 18));
        art.DrawLabel(dc, nullptr, item, wxRect(0, 0, width, 18));
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    // Looks for the exact text colour. The blended pixels of smoothed letter edges do not count,
    // so a column holds text only where a stroke reaches the full colour.
    auto columnHasText = [](const wxImage& image, int x, const wxColour& text) {
        for (int y = 0; y < image.GetHeight(); ++y)
            if (pixel(image, x, y) == text)
                return true;
        return false;
    };
    struct Case
    {
        const char* name;
        bool dark;
    } cases[] = { { "file-browser-label-light.png", false }, { "file-browser-label-dark.png", true } };
    // the program may run dark already: put back what was there
    const bool wasDark = vork::gui::wx::SmartColour(15).colour() == wxColour(0x2D, 0x2D, 0x30)
        && vork::gui::wx::SmartColour(18).colour() == wxColour(0xF1, 0xF1, 0xF1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // the theme's colours with the toolkit's own in the same variant
        vork::gui::wx::setDarkSystemColours(c.dark);
        const bool toolkitWasDark = vork::gui::wx::toolkitDarkTheme();
        vork::gui::wx::setToolkitDarkTheme(c.dark);
        // Read after both switches: SmartColour answers for the theme in force, so an earlier read
        // would search the image for the colour of the other variant.
        const wxColour text = vork::gui::wx::SmartColour(18).colour();
        const wxImage cut = draw(48);
        // Put back as soon as the image exists and before any check, so a failing comparison does
        // not leave the other variant on for later tests. The image is a finished copy and is not
        // affected.
        vork::gui::wx::setToolkitDarkTheme(toolkitWasDark);
        vork::gui::wx::setDarkSystemColours(wasDark);
        // the last column holds no text: the clip ends one pixel before the edge
        bool textSeen = false;
        // The label is far wider than 48 pixels, so it must be cut. Columns 0 to 46 may hold text
        // and one of them has to; without that, an empty drawing would pass the check of column
        // 47.
        for (int x = 0; x < 47; ++x)
            textSeen = textSeen || columnHasText(cut, x, text);
        EXPECT_TRUE(textSeen);
        EXPECT_FALSE(columnHasText(cut, 47, text));
        // Cuts the four characters of ".png" off the golden name for the saved copy:
        // "file-browser-label-light.png" is saved as "file-browser-label-light". compareGolden
        // answers with an empty text when the images agree.
        vork::gui::wx::testing::saveImage(cut, std::string(c.name).substr(0, std::strlen(c.name) - 4));
        EXPECT_EQ(vork::gui::wx::testing::compareGolden(cut, c.name), "");
    }
}

// The labels take the button text colour (system colour 18) and the face (15), whatever the
// neighbouring system colours are.
TEST(BrowserArt, LabelsTakeTheButtonTextColourAndTheButtonFace)
{
    using vork::gui::wx::ColourGroupSystem;
    using vork::gui::wx::ColourSourceSystem;
    using vork::gui::wx::Rgba;
    struct Override
    {
        int index;
        Rgba colour;
    };
    // Six clearly different colours, two expected in the drawing and four on neighbouring indexes.
    // If the art took a wrong index, that index's own colour would turn up in the counts.
    const Override overrides[] = {
        { 18, Rgba { 200, 0, 0, 255 } }, { 19, Rgba { 0, 200, 0, 255 } }, { 17, Rgba { 0, 0, 200, 255 } },
        { 15, Rgba { 250, 250, 250, 255 } }, { 16, Rgba { 0, 100, 100, 255 } }, { 14, Rgba { 100, 0, 100, 255 } },
    };
    // Runs parallel to overrides: before[i] is what overrides[i] replaced. Since the indexes
    // differ from one another, none is read after it has been changed.
    std::vector<Rgba> before;
    for (const Override& o : overrides) {
        before.push_back(static_cast<ColourSourceSystem*>(ColourGroupSystem::instance().get(o.index))->overrideValue());
        ColourGroupSystem::setOverride(o.index, o.colour);
    }
    // Called once after the whole batch and before the art is created, and again after the old
    // values are back.
    ColourGroupSystem::notifyAll();
    FileBrowserToolBarArt art;
    wxAuiToolBarItem item;
    item.SetLabel("Places");
    wxBitmap bitmap(60, 18, 24);
    {
        // The inner block ends the DC's life, which releases the bitmap, so it can be converted to
        // an image further down.
        wxMemoryDC dc(bitmap);
        dc.SetFont(wxFont(wxFontInfo(9).Family(wxFONTFAMILY_SWISS)));
        art.DrawPlainBackground(dc, nullptr, wxRect(0, 0, 60, 18));
        art.DrawLabel(dc, nullptr, item, wxRect(0, 0, 60, 18));
    }
    // The old colours return before the first check, so a failure cannot carry these overrides
    // into another test. The image still shows the colours it was drawn with.
    for (std::size_t i = 0; i < std::size(overrides); ++i)
        ColourGroupSystem::setOverride(overrides[i].index, before[i]);
    ColourGroupSystem::notifyAll();
    const wxImage image = bitmap.ConvertToImage();
    std::map<int, int> counts; // override index: pixels of its colour
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            for (const Override& o : overrides)
                if (pixel(image, x, y) == wxColour(o.colour.red, o.colour.green, o.colour.blue))
                    ++counts[o.index];
    EXPECT_GT(counts[18], 0) << "the text";
    // The bitmap has 60 x 18 = 1080 pixels and more than 540 of them must be the plain face, so a
    // label drawn over some other background would not pass.
    EXPECT_GT(counts[15], 30 * 18) << "the face";
    for (int other : { 19, 17, 16, 14 })
        EXPECT_EQ(counts[other], 0) << other;
}

// A control's label is drawn only with text below the tools, and only when it fits: centred one
// pixel right of the middle, its text box ending one pixel above the bottom.
TEST(BrowserArt, ControlLabelsOnlyBelowTheToolsAndOnlyWhereTheyFit)
{
    const wxFont font(wxFontInfo(9).Family(wxFONTFAMILY_SWISS));
    wxCoord labelWidth = 0, lineHeight = 0;
    {
        // A throwaway bitmap, only there to measure with the same font. The line height comes from
        // a sample with tall and hanging letters, the width from the label itself.
        wxBitmap probe(8, 8, 24);
        wxMemoryDC dc(probe);
        dc.SetFont(font);
        wxCoord unused = 0;
        dc.GetTextExtent("ABCDHgj", &unused, &lineHeight);
        dc.GetTextExtent("Places", &labelWidth, &unused);
    }
    const int width = labelWidth + 20;
    // The rectangle starts at (3, 4) and not at the corner, so a drawing that forgot the origin
    // would land elsewhere. It ends inside the bitmap on both sides: labelWidth + 14 of labelWidth
    // + 20 across, lineHeight + 13 of lineHeight + 16 down.
    const wxRect rect(3, 4, labelWidth + 11, lineHeight + 9);
    // Makes both the picture under test and its reference. By hand it draws the text straight at
    // the expected place and ignores flags and orientation; otherwise it goes through the art.
    // Both start from the same white canvas and use the same font, so equal placement gives equal
    // pixels.
    auto draw = [&](unsigned flags, int orientation, const char* label, const wxRect& where, bool byHand) {
        wxBitmap bitmap(width, lineHeight + 16, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        if (byHand) {
            dc.SetFont(font);
            dc.SetTextForeground(vork::gui::wx::SmartColour(18).colour());
            dc.DrawText(label, where.x + where.width / 2 - labelWidth / 2 + 1, where.y + where.height - lineHeight - 1);
        } else {
            FileBrowserToolBarArt art;
            art.SetFlags(flags);
            art.SetTextOrientation(orientation);
            art.SetFont(font);
            wxAuiToolBarItem item;
            item.SetLabel(label);
            art.DrawControlLabel(dc, nullptr, item, where);
        }
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    };
    auto blank = [&](const wxImage& image) {
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (pixel(image, x, y) != *wxWHITE)
                    return false;
        return true;
    };
    auto same = [](const wxImage& a, const wxImage& b) {
        // The sizes are compared first, since memcmp reads the same number of bytes from both:
        // three for each pixel.
        return a.GetSize() == b.GetSize() && std::memcmp(a.GetData(), b.GetData(), a.GetWidth() * a.GetHeight() * 3) == 0;
    };
    struct Case
    {
        const char* name;
        unsigned flags;
        int orientation;
        const char* label;
        int rectWidth;
        bool drawn;
    };
    // The second and third rows mark the limit: a rectangle exactly as wide as the label still
    // shows it, one pixel less drops it whole instead of cutting it. The last three rows each
    // change one condition of the first: the orientation, the text flag or the label.
    const Case cases[] = {
        { "text below", wxAUI_TB_TEXT, wxAUI_TBTOOL_TEXT_BOTTOM, "Places", rect.width, true },
        { "exactly as wide as the label", wxAUI_TB_TEXT, wxAUI_TBTOOL_TEXT_BOTTOM, "Places", labelWidth, true },
        { "one pixel narrower", wxAUI_TB_TEXT, wxAUI_TBTOOL_TEXT_BOTTOM, "Places", labelWidth - 1, false },
        { "text right of the tools", wxAUI_TB_TEXT, wxAUI_TBTOOL_TEXT_RIGHT, "Places", rect.width, false },
        { "no text", 0, wxAUI_TBTOOL_TEXT_BOTTOM, "Places", rect.width, false },
        { "empty label", wxAUI_TB_TEXT, wxAUI_TBTOOL_TEXT_BOTTOM, "", rect.width, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxRect where(rect.x, rect.y, c.rectWidth, rect.height);
        const wxImage drawn = draw(c.flags, c.orientation, c.label, where, false);
        if (!c.drawn) {
            EXPECT_TRUE(blank(drawn));
            continue;
        }
        EXPECT_FALSE(blank(drawn));
        EXPECT_TRUE(same(drawn, draw(0, 0, c.label, where, true))) << "the label's place";
    }
}

// The places pane, built here with the option the browser keeps off.
TEST(BrowserPlaces, SortIgnoresCase)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Places");
    auto* places = new FilePlacesPanel(frame);
    const fs::path folder = qor::testing::scratchFolder();
    for (const char* name : { "b", "A", "c" })
        places->addPlace(FilePlacePtr(new FilePlaceItem(name, vork::ShellPath(vork::fromNativePath(folder)))));
    // A place without a name. It lands in row 3 and is shown under the last part of its folder's
    // path.
    places->addPlace(FilePlacePtr(new FilePlaceItem("", vork::ShellPath(vork::fromNativePath(folder)))));
    FilePlacesModel* model = places->placesModel();
    EXPECT_EQ(model->text(model->index(3, 0), vork::RoleDisplay), vork::fromNativePath(folder.filename()));
    EXPECT_EQ(model->text(model->index(0, 0), 6), vork::fromNativePath(folder));
    EXPECT_EQ(model->columnTitle(0), vork::String("Places"));
    // Taken out again before the sorting is checked, because its scratch folder name would
    // otherwise appear in the expected lists.
    model->removeAt(3);
    // place() answers null past the last row, which ends the loop.
    for (int row = 0; model->place(row); ++row)
        EXPECT_EQ(model->rowOf(model->place(row).get()), row) << "each place has its own row";
    EXPECT_EQ(model->rowOf(nullptr), -1);
    // Reads the names through the sort proxy, so they come in the order the pane shows and not in
    // the order they were added.
    auto shown = [&] {
        std::vector<std::string> names;
        vork::ModelProxySort* proxy = places->sortProxy();
        for (int row = 0; row < proxy->rowCount(vork::ModelIndex()); ++row)
            names.push_back(vork::toUtf8(proxy->text(proxy->index(row, 0, vork::ModelIndex()), vork::RoleDisplay)));
        return names;
    };
    places->sortProxy()->setSort(0, vork::ModelSortMode::Ascending);
    EXPECT_EQ(shown(), (std::vector<std::string> { "A", "b", "c" }));
    places->sortProxy()->setSort(0, vork::ModelSortMode::Descending);
    EXPECT_EQ(shown(), (std::vector<std::string> { "c", "b", "A" }));

    std::vector<vork::ShellPath> chosen;
    places->placeChosen.connect(nullptr, [&](vork::ShellPath path) { chosen.push_back(path); });
    places->choose(0);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].fileSystemPath(), vork::fromNativePath(folder));
    // Destroyed and pumped while "chosen" still exists, as the connected handler refers to it.
    frame->Destroy();
    qor::testing::pumpFor(20);
}

TEST(BrowserPlaces, IconsArriveInQueueOrderAndNeverAfterThePaneIsGone)
{
    const fs::path folder = qor::testing::scratchFolder();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Places");
    {
        auto* places = new FilePlacesPanel(frame);
        std::vector<std::string> order;
        // Notes the names in the order the answers come in. The list belongs to this block, so the
        // pane has to be destroyed inside the block too; otherwise the handler could outlive what
        // it writes to.
        places->iconThread()->requestDone.connect(nullptr, [&](std::shared_ptr<FilePlacesIconThreadRequest> r) {
            if (FilePlaceItem* place = r->place.get())
                order.push_back(vork::toUtf8(place->name));
        });
        for (const char* name : { "one", "two", "three" })
            places->addPlace(FilePlacePtr(new FilePlaceItem(name, vork::ShellPath(vork::fromNativePath(folder)))));
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return order.size() == 3; }));
        EXPECT_EQ(order, (std::vector<std::string> { "one", "two", "three" }));
        // Once the answers are in, the place in the model has its icon, although it was added
        // without one.
        EXPECT_FALSE(places->placesModel()->place(0)->icon.isNull());
        places->Destroy();
        qor::testing::pumpFor(20);
    }
    {
        auto* places = new FilePlacesPanel(frame);
        // Shared and captured by value, so an answer that came after the pane was gone would still
        // find a live counter and be counted.
        auto delivered = std::make_shared<int>(0);
        places->iconThread()->requestDone.connect(nullptr, [delivered](std::shared_ptr<FilePlacesIconThreadRequest>) {
            ++*delivered;
        });
        for (int i = 0; i < 20; ++i)
            places->addPlace(FilePlacePtr(new FilePlaceItem("p", vork::ShellPath(vork::fromNativePath(folder)))));
        // Deleted at once, before any event is pumped, with twenty requests just queued. The 200
        // ms that follow give a late answer the time to show itself; the count must stay 0.
        delete places;
        qor::testing::pumpFor(200);
        EXPECT_EQ(*delivered, 0);
    }
    frame->Destroy();
    qor::testing::pumpFor(20);
}

// Only a place without an icon of its own waits for the icon thread; one that brings its icon keeps it.
TEST(BrowserPlaces, APlaceThatBringsItsIconIsNotSentForOne)
{
    const fs::path folder = qor::testing::scratchFolder();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Places");
    auto* places = new FilePlacesPanel(frame);
    std::vector<std::string> asked;
    places->iconThread()->requestDone.connect(nullptr, [&](std::shared_ptr<FilePlacesIconThreadRequest> r) {
        if (FilePlaceItem* place = r->place.get())
            asked.push_back(vork::toUtf8(place->name));
    });
    FilePlacePtr own(new FilePlaceItem("own", vork::ShellPath(vork::fromNativePath(folder))));
    // The icon is set before addPlace, because adding a place is what sends for an icon when there
    // is none.
    own->icon = vork::gui::wx::Icon::fixed(wxBitmap(16, 16, 24));
    const auto ownSource = own->icon.source();
    places->addPlace(own);
    // Added second on purpose. Answers come in the order asked, so if "own" had been sent for, its
    // answer would arrive before this one. Seeing "bare" first is therefore enough, and there is
    // no need to wait for something that should not happen.
    places->addPlace(FilePlacePtr(new FilePlaceItem("bare", vork::ShellPath(vork::fromNativePath(folder)))));
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return !asked.empty(); }));
    EXPECT_EQ(asked, (std::vector<std::string> { "bare" })) << "answers come in the order asked";
    EXPECT_EQ(own->icon.source(), ownSource);
    places->Destroy();
    frame->Destroy();
    qor::testing::pumpFor(20);
}

// Enter and the keypad's Enter choose the place clicked last, whatever the sort; other keys do not,
// nor does Enter before any place was clicked.
TEST(BrowserPlaces, EnterChoosesTheClickedPlace)
{
    const fs::path folder = qor::testing::scratchFolder();
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Places", wxDefaultPosition, wxSize(320, 200));
    auto* places = new FilePlacesPanel(frame);
    for (const char* name : { "one", "two" }) {
        // Each place has a folder of its own, so the chosen path tells which place was meant.
        fs::create_directories(folder / name);
        places->addPlace(FilePlacePtr(new FilePlaceItem(name, vork::ShellPath(vork::fromNativePath(folder / name)))));
    }
    // "two" comes first in the pane, second in the model
    places->sortProxy()->setSort(0, vork::ModelSortMode::Descending);
    frame->Show();
    // The second row must have a height before it can be clicked; cellRect gives the click
    // positions below.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return places->IsShownOnScreen() && places->cellRect(1, 0).height > 0; }));
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(places->viewport()));
    // each choice with the key that made it
    int lastKey = 0;
    // The hook sees a key before the normal key handling, so lastKey is already set when a choice
    // is made. Skip() passes the event on; without it the key would stop here and nothing would be
    // chosen.
    places->Bind(wxEVT_CHAR_HOOK, [&lastKey](wxKeyEvent& event) {
        lastKey = event.GetKeyCode();
        event.Skip();
    });
    std::vector<std::pair<int, vork::String>> chosen;
    places->placeChosen.connect(nullptr, [&](vork::ShellPath path) { chosen.push_back({ lastKey, path.fileSystemPath() }); });
    wxUIActionSimulator sim;
    sim.Char(WXK_RETURN);
    // Waiting for the key to arrive gives the next check its meaning: nothing was chosen although
    // Enter did reach the pane.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return lastKey == WXK_RETURN; }));
    EXPECT_TRUE(chosen.empty()) << "no place clicked yet";
    struct Case
    {
        const char* name;
        int key;
        bool chooses;
    };
    const Case cases[] = {
        { "Enter", WXK_RETURN, true },
        { "keypad Enter", WXK_NUMPAD_ENTER, true },
        { "space", WXK_SPACE, false },
        { "Escape", WXK_ESCAPE, false },
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // rows in turn: two clicks on one spot would be a double click
        row = 1 - row;
        const wxRect cell = places->cellRect(row, 0);
        // The cell is given in the viewport's coordinates, the simulator needs screen coordinates.
        // The point lies 10 pixels in from the left and halfway down the row.
        sim.MouseMove(places->viewport()->ClientToScreen(cell.GetPosition() + wxPoint(10, cell.height / 2)));
        sim.MouseClick();
        // The key must not overtake the click, or it would act on the row of the round before.
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return places->currentIndex().row() == row; }));
        // Emptied only after the click has been handled, so nothing chosen earlier is taken for
        // the work of this round's key.
        chosen.clear();
        sim.Char(c.key);
        // Enter chooses the place unless the key did: only one of them can
        sim.Char(WXK_RETURN);
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return !chosen.empty(); }));
        ASSERT_EQ(chosen.size(), 1u);
        // Tells by the recorded key who made the choice. For space and Escape it has to be the
        // Enter sent after them, which shows that they arrived and chose nothing.
        EXPECT_EQ(chosen[0].first, c.chooses ? c.key : int(WXK_RETURN));
        EXPECT_EQ(chosen[0].second, vork::fromNativePath(folder / (row == 0 ? "two" : "one")));
    }
    frame->Destroy();
    qor::testing::pumpFor(20);
}

// A place shows its icon; one without an icon shows none.
TEST(BrowserPlaces, APlaceShowsItsIconOrNone)
{
    const vork::ShellPath path(vork::fromNativePath(qor::testing::scratchFolder()));
    // The model is used alone, with no pane and so no icon thread; the place without an icon keeps
    // none. Having no owner, the model is deleted by hand at the end.
    auto* model = new FilePlacesModel;
    model->addPlace(FilePlacePtr(new FilePlaceItem("bare", path)));
    FilePlacePtr withIcon(new FilePlaceItem("with", path));
    withIcon->icon = vork::gui::wx::IconSourceScaled::create(wxArtProvider::GetBitmap(wxART_FOLDER, wxART_LIST, wxSize(16, 16)));
    model->addPlace(withIcon);
    EXPECT_TRUE(model->data(model->index(0, 0), vork::RoleIcon).isNull());
    EXPECT_FALSE(model->data(model->index(1, 0), vork::RoleIcon).isNull());
    delete model;
}

// The address bar and the folder tree show the folder the list shows; a choice in either moves the
// list there, and Up goes through the tree.
TEST_F(Browser, AddressBarAndTreeFollowTheListAndLeadIt)
{
    ASSERT_TRUE(browser->navigateTo(path("A/sub")));
    EXPECT_EQ(browser->addressBar()->path().fileSystemPath(), path("A/sub"));
    EXPECT_EQ(browser->folderTree()->currentPath().fileSystemPath(), path("A/sub"));

    // Here the tree leads: the list and the address bar must follow. The next step does the same
    // from the address bar.
    browser->folderTree()->setPath(vork::ShellPath(path("B")), false);
    EXPECT_EQ(browser->folder(), path("B"));
    EXPECT_EQ(browser->addressBar()->path().fileSystemPath(), path("B"));
    browser->addressBar()->selectPath(vork::ShellPath(path("C")));
    EXPECT_EQ(browser->folder(), path("C"));
    EXPECT_EQ(browser->folderTree()->currentPath().fileSystemPath(), path("C"));
    // The bar, the tree and the list inform each other, yet each move leaves a single entry. Going
    // up to the root then adds the fourth.
    EXPECT_EQ(browser->history(), (std::vector<vork::String> { path("A/sub"), path("B"), path("C") }));

    ASSERT_TRUE(browser->up());
    EXPECT_EQ(browser->folder(), vork::fromNativePath(root));
    EXPECT_EQ(browser->folderTree()->currentPath().fileSystemPath(), vork::fromNativePath(root));
    EXPECT_EQ(browser->history().size(), 4u);
}

namespace {

// The question and error boxes ensureFolder shows, answered in turn.
struct BoxAnswers
{
    std::vector<int> answers;
    std::vector<vork::String> texts;
    vork::gui::wx::testing::DialogAnswerer answerer { "file-browser-ensure", [this](wxDialog* dialog) {
        auto* box = dynamic_cast<wxGenericMessageDialog*>(dialog);
        // A dialog of another kind is noted as "?", so it still counts in the number of boxes a
        // test expects.
        texts.push_back(box ? vork::String(box->GetMessage()) : vork::String("?"));
        const int answer = answers.empty() ? wxID_CANCEL : answers.front();
        if (!answers.empty())
            answers.erase(answers.begin());
        dialog->EndModal(answer);
    } };
};

} // namespace

TEST_F(Browser, EnsureFolderAsksCreatesOrFallsBackToTheNearestFolder)
{
    ASSERT_TRUE(browser->navigateTo(path("B")));
    const vork::String fresh = path("A/new");
    {
        // Each block has its own answers, so the number of texts starts at zero and one case
        // cannot use up an answer meant for another.
        BoxAnswers boxes;
        boxes.answers = { wxID_YES };
        EXPECT_TRUE(browser->ensureFolder(fresh));
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], "The folder \"" + fresh + "\" does not exist.  Create it?");
        EXPECT_TRUE(vork::isDirectory(fresh));
        EXPECT_EQ(browser->folder(), fresh);
    }
    {
        BoxAnswers boxes;
        boxes.answers = { wxID_NO };
        // Declining is still a success: nothing is created, and the browser shows C, the nearest
        // folder that exists.
        EXPECT_TRUE(browser->ensureFolder(path("C/later")));
        EXPECT_FALSE(vork::pathExists(path("C/later")));
        EXPECT_EQ(browser->folder(), path("C"));
    }
    {
        // a missing parent: nothing is asked and nothing changes
        BoxAnswers boxes;
        // The question is asked only when the parent exists. "missing" does not, so the call fails
        // without a box, and the empty answer list is never needed.
        EXPECT_FALSE(browser->ensureFolder(path("missing/deeper")));
        EXPECT_TRUE(boxes.texts.empty());
        EXPECT_EQ(browser->folder(), path("C"));
        // an existing folder is simply shown
        EXPECT_TRUE(browser->ensureFolder(path("D")));
        EXPECT_EQ(browser->folder(), path("D"));
        EXPECT_TRUE(boxes.texts.empty());
    }
    {
        // a folder that cannot be made (a file is in the way): the error, and the browser stays
        qor::testing::writeFile(root / "D" / "blocker", "x");
        BoxAnswers boxes;
        boxes.answers = { wxID_YES, wxID_OK };
        EXPECT_FALSE(browser->ensureFolder(path("D/blocker/sub")));
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_EQ(boxes.texts[1], "Failed to create \"" + path("D/blocker/sub") + "\".");
        EXPECT_EQ(browser->folder(), path("D"));
    }
}

// A text read as the shell reads an address: a folder's path goes to that folder; the folder shown
// already, or nothing, goes nowhere.
TEST_F(Browser, EnsureFolderReadsAnAddressAsTheShellDoes)
{
    // With the second argument true the result tells whether the browser moved: true for C and for
    // D, false for D again and for an empty text. None of these may open a box, which the last
    // line checks.
    ASSERT_TRUE(browser->navigateTo(path("B")));
    BoxAnswers boxes;
    EXPECT_TRUE(browser->ensureFolder(path("C"), true));
    EXPECT_EQ(browser->folder(), path("C"));
    EXPECT_TRUE(browser->ensureFolder(path("D"), true));
    EXPECT_EQ(browser->folder(), path("D"));
    EXPECT_FALSE(browser->ensureFolder(path("D"), true)) << "already there";
    EXPECT_FALSE(browser->ensureFolder(vork::String(), true));
    EXPECT_EQ(browser->folder(), path("D"));
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(Browser, RootToolsOnlyWithRootCommandsAndTheyAskTheHolder)
{
    // this strip's browser has no root commands
    EXPECT_TRUE(tools->action(FileBrowserToolBar::ToolRefresh));
    EXPECT_FALSE(tools->action(FileBrowserToolBar::ToolGotoRoot));
    EXPECT_FALSE(tools->action(FileBrowserToolBar::ToolSetRoot));
    // a strip without a browser has no Refresh either
    FileBrowserToolBar bare(frame);
    // Not linked to a browser, so its tools are built by this explicit call; the strip further
    // down gets its tools through link() alone.
    bare.buildTools();
    EXPECT_FALSE(bare.action(FileBrowserToolBar::ToolRefresh));
    EXPECT_TRUE(bare.action(FileBrowserToolBar::ToolBack));

    auto* rooted = new FileBrowserPanel(frame);
    // Set before the strip is linked, as the strip's tools are looked up right after linking.
    rooted->setRootCommands(true);
    FileBrowserToolBar strip(frame);
    strip.link(rooted);
    ASSERT_TRUE(strip.action(FileBrowserToolBar::ToolGotoRoot));
    ASSERT_TRUE(strip.action(FileBrowserToolBar::ToolSetRoot));
    int goTo = 0, set = 0;
    rooted->goToRootRequested.connect(nullptr, [&] { ++goTo; });
    rooted->setRootRequested.connect(nullptr, [&] { ++set; });
    // One click on the first root tool and two on the second, so the counters must end at 1 and 2.
    // Unequal numbers would show up a mix-up of the two signals.
    for (int tool : { FileBrowserToolBar::ToolGotoRoot, FileBrowserToolBar::ToolSetRoot, FileBrowserToolBar::ToolSetRoot }) {
        wxCommandEvent click(wxEVT_TOOL, strip.action(tool)->id());
        click.SetEventObject(&strip);
        strip.ProcessWindowEvent(click);
    }
    EXPECT_EQ(goTo, 1);
    EXPECT_EQ(set, 2);
    // the two strips' tools do not answer for each other
    EXPECT_NE(strip.action(FileBrowserToolBar::ToolBack)->id(), tools->action(FileBrowserToolBar::ToolBack)->id());
}

TEST_F(Browser, F5RefreshesTheListInTheWindow)
{
    ASSERT_TRUE(browser->navigateTo(path("B")));
    // The list is empty before the file is written, so a single name later on can only be the new
    // file.
    EXPECT_TRUE(browser->listedNames().empty());
    qor::testing::writeFile(root / "B" / "late.vxscreen", "x");
    // F5 has to work while the name field has the focus, which is where a user usually is.
    ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(browser->nameField()));
    // the accelerators arrive with the action handler's next refresh
    qor::testing::pumpFor(50);
    wxUIActionSimulator sim;
    sim.Char(WXK_F5);
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return browser->listedNames().size() == 1; }));
}

TEST(BrowserLayout, FoldersOnlyShowsTheTreeAndAnswersTheFolder)
{
    const fs::path root = qor::testing::scratchFolder();
    fs::create_directories(root / "X" / "Y");
    qor::testing::writeFile(root / "X" / "file.vxscreen", "x");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Folders", wxDefaultPosition, wxSize(400, 300));
    // The second argument asks for folders only: the list and the name field are then null, and
    // the tree is what remains.
    auto* browser = new FileBrowserPanel(frame, true);
    frame->Show();
    EXPECT_FALSE(browser->list());
    EXPECT_FALSE(browser->nameField());
    ASSERT_TRUE(browser->folderTree());
    ASSERT_TRUE(browser->navigateTo(vork::fromNativePath(root / "X")));
    // X holds a file and a folder, but without a list no names are reported. The result is the
    // folder itself, and no extension is added to it.
    EXPECT_TRUE(browser->listedNames().empty());
    EXPECT_EQ(browser->resultPath(".vxscreen"), vork::fromNativePath(root / "X"));
    EXPECT_EQ(browser->folderTree()->currentPath().fileSystemPath(), vork::fromNativePath(root / "X"));
    frame->Destroy();
    qor::testing::pumpFor(20);
}

// A new browser: the panes at their default widths, the address bar on top with a gap of 2 below,
// the name row 4 below the list with its label 4 left of the field; the tool bar's selectors at
// their widths and a height 8 above the font's.
TEST(BrowserLayout, DefaultPanesGapsAndSelectorSizes)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Layout", wxDefaultPosition, wxSize(700, 400));
    auto* tools = new FileBrowserToolBar(frame);
    // The third argument adds the places pane, and with it the left splitter that stacks two
    // panes.
    auto* panel = new FileBrowserPanel(frame, false, true);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(tools, 0, wxEXPAND);
    box->Add(panel, 1, wxEXPAND);
    frame->SetSizer(box);
    frame->Show();
    frame->Layout();
    qor::testing::pumpUntil([&] { return panel->IsShownOnScreen(); });
    // the toolkit may size the frame late: wait until the panes fill the panel and the list its area
    qor::testing::pumpUntil([&] {
        // The wait repeats conditions the checks below rely on. Its result is not tested: if the
        // time runs out, the checks report the actual sizes. GetBottom and GetRight give the last
        // pixel inside the rectangle, hence the size minus 1.
        const wxRect split = panel->mainSplitter()->GetRect();
        const wxWindow* area = panel->list()->GetParent();
        return split.GetBottom() == panel->GetClientSize().y - 1 && split.width == panel->GetClientSize().x
            && panel->nameField()->GetRect().GetRight() == area->GetClientSize().x - 1;
    }, 3000);
    // Pane and selector widths grow with the display's scale. The gaps of 2 and 4 are compared as
    // plain pixels, and so is the 8 added to the font's height.
    const auto px = [&](unsigned n) { return static_cast<int>(vork::gui::wx::dpiScale(panel, n)); };
    EXPECT_EQ(panel->mainSplitter()->saveState(), vork::String::number(px(230)) + L",-1");
    EXPECT_EQ(panel->leftSplitter()->saveState(), vork::String::number(px(120)) + L",-1");

    const wxSize client = panel->GetClientSize();
    const wxRect bar = panel->addressBar()->GetRect();
    const wxRect split = panel->mainSplitter()->GetRect();
    EXPECT_EQ(bar, wxRect(0, 0, client.x, bar.height));
    // For a panel 300 high with a bar of 24, the splitter starts at 26 and is 274 high, so it
    // reaches the bottom edge exactly.
    EXPECT_EQ(split, wxRect(0, bar.height + 2, client.x, client.y - bar.height - 2));

    const wxSize area = panel->list()->GetParent()->GetClientSize();
    const wxRect list = panel->list()->GetRect();
    const wxRect label = panel->nameLabel()->GetRect();
    const wxRect name = panel->nameField()->GetRect();
    EXPECT_EQ(list.GetTopLeft(), wxPoint(0, 0));
    EXPECT_EQ(list.width, area.x);
    // The taller of label and field sets the height of the row. With an area 200 high and a row of
    // 24 the list gets 172, and the row starts at 176.
    const int row = std::max(label.height, name.height);
    EXPECT_EQ(list.height, area.y - row - 4) << "the name row 4 below the list";
    EXPECT_EQ(label.x, 0);
    EXPECT_EQ(name.x, label.width + 4);
    EXPECT_EQ(name.GetRight(), area.x - 1) << "the field takes the rest of the row";
    // The middles are compared with the same whole-number halving on both sides, for the label
    // here and for the field below.
    EXPECT_EQ(label.y + label.height / 2, list.height + 4 + row / 2) << "centred in the row";
    EXPECT_EQ(name.y + name.height / 2, list.height + 4 + row / 2);

    const int height = tools->GetFont().GetPixelSize().GetHeight() + 8;
    EXPECT_EQ(tools->typesChoice()->GetMinSize(), wxSize(px(220), height));
    EXPECT_EQ(tools->favouritesChoice()->GetMinSize(), wxSize(px(120), height));
    frame->Destroy();
    qor::testing::pumpFor(20);
}

// With folders only, the tree fills the panel 2 below the address bar.
TEST(BrowserLayout, FoldersOnlyTheTreeFillsThePanelBelowTheAddressBar)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Folders", wxDefaultPosition, wxSize(400, 300));
    auto* panel = new FileBrowserPanel(frame, true);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(panel, 1, wxEXPAND);
    frame->SetSizer(box);
    frame->Show();
    frame->Layout();
    qor::testing::pumpUntil([&] { return panel->IsShownOnScreen(); });
    // As in the test above, waits until the tree has reached the panel's right and bottom edges
    // before anything is measured.
    qor::testing::pumpUntil([&] {
        return panel->folderTree()->GetRect().GetBottom() == panel->GetClientSize().y - 1
            && panel->folderTree()->GetRect().width == panel->GetClientSize().x;
    }, 3000);
    const wxSize client = panel->GetClientSize();
    const wxRect bar = panel->addressBar()->GetRect();
    EXPECT_EQ(bar, wxRect(0, 0, client.x, bar.height));
    EXPECT_EQ(panel->folderTree()->GetRect(), wxRect(0, bar.height + 2, client.x, client.y - bar.height - 2));
    frame->Destroy();
    qor::testing::pumpFor(20);
}

// The splitters' states go into the settings with the sort mode and come back.
TEST(BrowserLayout, SplittersAreSavedAndRestored)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Layout", wxDefaultPosition, wxSize(700, 400));
    auto* first = new FileBrowserPanel(frame, false, true);
    auto* box = new wxBoxSizer(wxVERTICAL);
    box->Add(first, 1, wxEXPAND);
    frame->SetSizer(box);
    frame->Show();
    frame->Layout();
    ASSERT_TRUE(first->mainSplitter());
    ASSERT_TRUE(first->leftSplitter());
    ASSERT_TRUE(first->placesPanel());
    // Sizes other than the defaults of 230 and 120, so a second panel that ignored the stored text
    // would not match at normal scale.
    first->mainSplitter()->setSizes(300, -1);
    first->leftSplitter()->setSizes(90, -1);
    first->mainSplitter()->updateLayout();
    first->leftSplitter()->updateLayout();
    splittertest::expectSideBySide(*first->mainSplitter());
    splittertest::expectStacked(*first->leftSplitter());
    // The same serialize() writes here and reads below; the archive it is given decides the
    // direction. That keeps the names in both directions the same.
    const vork::String text = vork::SettingsPropertySerializeXml::writeXml([&](vork::Archive& a) { first->serialize(a); });
    EXPECT_NE(text.find("main_splitter"), vork::String::npos);
    EXPECT_NE(text.find("left_splitter"), vork::String::npos);

    auto* second = new FileBrowserPanel(frame, false, true);
    box->Add(second, 1, wxEXPAND);
    frame->Layout();
    // Read only after the second panel has been laid out in the frame. The sizes are compared with
    // the first panel's actual ones and not with 300 and 90.
    vork::SettingsPropertySerializeXml::readXml(text, [&](vork::Archive& a) { second->serialize(a); });
    EXPECT_EQ(second->mainSplitter()->firstSize(), first->mainSplitter()->firstSize());
    EXPECT_EQ(second->leftSplitter()->firstSize(), first->leftSplitter()->firstSize());
    frame->Destroy();
    qor::testing::pumpFor(20);
}

// A stored sort mode is taken when it is one of the three; another number or a damaged one keeps
// the sort shown.
TEST(BrowserLayout, AStoredSortModeIsTakenOnlyWhenItIsOne)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Sort", wxDefaultPosition, wxSize(700, 400));
    auto* panel = new FileBrowserPanel(frame);
    frame->Show();
    // the panel's own text with another sort value
    const std::string written = vork::toUtf8(
        vork::SettingsPropertySerializeXml::writeXml([&](vork::Archive& a) { panel->serialize(a); }));
    const std::size_t from = written.find("<sort>"), to = written.find("</sort>");
    // If "<sort>" is absent, "from" is npos, the largest value, and this check stops the test
    // before the text is cut up.
    ASSERT_LT(from, to);
    auto restore = [&](const std::string& sort) {
        // Keeps the panel's own text and swaps only the value: "<sort>" has six characters, so
        // from + 6 is where the value begins, and the closing tag is where the rest goes on.
        const std::string text = written.substr(0, from + 6) + sort + written.substr(to);
        vork::SettingsPropertySerializeXml::readXml(vork::String::fromUtf8(text.data(), text.size()),
            [&](vork::Archive& a) { panel->serialize(a); });
    };
    struct Case
    {
        const char* stored;
        int before;
        int after;
    };
    // Each row starts from a mode that tells the outcomes apart. "3" from mode 1 must leave 1,
    // where limiting it to the range would give 2. "-1" from mode 2 must leave 2 and not 0. "x"
    // from mode 1 must leave 1, where reading it as zero would give 0.
    const Case cases[] = {
        { "0", 2, 0 }, { "1", 0, 1 }, { "2", 1, 2 }, { "3", 1, 1 }, { "-1", 2, 2 }, { "x", 1, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        restore(std::to_string(c.before));
        // The starting mode is set through the same restore and confirmed, so an unchanged result
        // afterwards means that the stored value was refused.
        ASSERT_EQ(panel->sortMode(), c.before);
        restore(c.stored);
        EXPECT_EQ(panel->sortMode(), c.after);
    }
    frame->Destroy();
    qor::testing::pumpFor(20);
}
