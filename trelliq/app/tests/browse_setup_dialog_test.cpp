// The setup browser's remembered layout: stored per mode when the dialog goes, restored when the
// next one of the same kind is built, and left at its defaults by damaged stored texts. Its use by
// keyboard: the name field follows the highlighted file, Enter saves that file, Tab reaches every
// control; and what the list shows of each file.
#include "trelliq/app/panels/browse_setup_dialog.h"

#include "trelliq/app/cache_context.h"
#include "trelliq/app/setup_file_dialog.h"
#include "trelliq/document/setup_model.h"
#include "trelliq/screens/gui/library_panel.h"
#include "trelliq/screens/gui/library_tile_renderer.h"
#include "trelliq/screens/library/library_source.h"

#include "testing/testsupport.h"
#include "trelliq/app/panels/file_browser.h"
#include "trelliq/app/tests/file_browser_wait.h"
#include "trelliq/app/tests/splitter_panes.h"
#include "trelliq/settings/user_settings.h"
#include "vork/files/paths.h"
#include "vork/gui/rich_text_edit.h"
#include "vork/gui/splitter.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/shell/gui/file_address_bar.h"
#include "vork/widgets/icon.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

namespace {

// The five settings a browser dialog keeps under its prefix. The same names serve to wipe the
// layouts and, in SavedAndRestoredPerMode, to prove that the open dialog wrote nothing under the
// save prefix. A setting the dialog gains has to be added here, or its stored value leaks from one
// test into the next.
const char* const kKeys[] = { "show_folders", "geometry", "splitter/notes", "splitter/preview", "browser" };

// The settings object is shared by the whole test program and a dialog writes its layout there
// when it is destroyed, so a test that depends on default or self-written layouts has to wipe both
// prefixes first. An empty Variant is stored in place of a removal; stored() then gives an empty
// text for the key.
void forgetLayouts()
{
    for (const char* prefix : { "OpenSetupDialog/", "SaveSetupDialog/" })
        for (const char* key : kKeys)
            UserSettings::instance().setValue(vork::String(prefix) + key, vork::Variant());
}

vork::String stored(const std::string& key)
{
    // A key without a valid value and a key holding an empty text both come back as empty, so
    // callers can't tell them apart.
    const vork::Variant value = UserSettings::instance().getValue(vork::String(key));
    return value.isValid() ? value.toString() : vork::String();
}

// Width and height fields of a geometry text "x,y,width,height,...".
std::pair<int, int> storedSize(const std::string& key)
{
    // For "220,170,700,500,0,0,0" the fields are 220, 170, 700, 500 and so on, and the result is
    // the pair 700, 500. Every field has to begin with a number: std::stoi throws on an empty one,
    // so the geometry must have been stored before this is called.
    const std::string text = vork::toUtf8(stored(key));
    std::vector<int> fields;
    std::size_t start = 0;
    while (start <= text.size()) {
        // At the last field find() gives npos; substr() cuts the then huge length to the end of
        // the text, and the loop leaves after that field.
        const std::size_t comma = text.find(',', start);
        fields.push_back(std::stoi(text.substr(start, comma - start)));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // A text of fewer than four numbers, such as "10,10", gives -1, -1, which equals no size a
    // test expects.
    return fields.size() >= 4 ? std::make_pair(fields[2], fields[3]) : std::make_pair(-1, -1);
}

// A folder with one setup file for the browser to list.
vork::String folderWithAFile()
{
    const vork::String folder = vork::fromNativePath(qor::testing::scratchFolder());
    // The content is no real setup. That is enough for tests that need a listed name; the preview
    // tests write true setups with SetupModel.
    qor::testing::writeFile(vork::nativePath(vork::joinPath(folder, "a.qorvx7")), "x");
    return folder;
}

// A folder with the setup files a, b and c.
vork::String folderWithThreeFiles()
{
    const vork::String folder = vork::fromNativePath(qor::testing::scratchFolder());
    for (const char* name : { "a.qorvx7", "b.qorvx7", "c.qorvx7" })
        qor::testing::writeFile(vork::nativePath(vork::joinPath(folder, name)), std::string(name));
    return folder;
}

// Presses a key where the keyboard focus is and lets the dialog handle it.
void press(int key)
{
    // The simulator sends input to whichever window holds the focus, not to a given control, so
    // the caller must have placed the focus first.
    wxUIActionSimulator sim;
    sim.Char(key);
    // The key arrives as an event. Without running the event loop for a moment the caller would
    // look at the dialog before it had handled the key.
    qor::testing::pumpFor(60);
}

} // namespace

// ShowModal() blocks, so the steps run in the answerer's callback, which is handed the browser
// dialog and later the overwrite question. The results go into locals and are compared once the
// dialog has ended.
TEST(SetupBrowserKeys, TheNameFollowsTheArrowKeysAndEnterSavesTheHighlightedFile)
{
    forgetLayouts();
    const vork::String folder = folderWithThreeFiles();
    BrowseSetupDialog dialog(nullptr, "Save Setup", 1, 8);
    dialog.navigateTo(folder);
    bool focusInName = false;
    std::vector<std::string> seen; // name field | highlighted row, after each key
    std::string asked;
    vork::gui::wx::testing::DialogAnswerer answerer("setup-browser-keys", [&](wxDialog* d) {
        // The Enter at the end of this callback brings up the overwrite question, which comes to
        // the same callback. It has to be told apart first, or the browser steps would run again
        // for the message box.
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(d)) {
            asked = box->GetMessage().utf8_string();
            d->EndModal(wxID_YES);
            return;
        }
        FileBrowserPanel* browser = dialog.browser();
        // the focus arrives with the dialog's first activation, which may follow its showing
        focusInName = qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == browser->nameField(); }, 5000);
        // Selecting a row by code gives the arrow keys a known start; the focus then has to move
        // from the name field to the list, or Down would not reach the rows.
        browser->select("a.qorvx7");
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(browser->list()->viewport()));
        // Name field and highlighted row are joined into one entry, so a single comparison shows
        // both that they agree and in which order they changed.
        auto note = [&] { seen.push_back(vork::toUtf8(browser->fileName()) + "|" + vork::toUtf8(browser->selectedName())); };
        note();
        for (int key : { WXK_DOWN, WXK_DOWN, WXK_UP }) {
            press(key);
            note();
        }
        press(WXK_RETURN); // asks about the highlighted file, answered Yes
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(focusInName);
    // Start at a, Down to b, Down to c, Up to b: four entries for three keys, the first one taken
    // before any key. Going back up shows that the name follows in both directions, and that Enter
    // takes b and not the last row reached.
    EXPECT_EQ(seen, (std::vector<std::string> { "a.qorvx7|a.qorvx7", "b.qorvx7|b.qorvx7", "c.qorvx7|c.qorvx7",
                        "b.qorvx7|b.qorvx7" }));
    EXPECT_EQ(asked, "\"b.qorvx7\" already exists.  Overwrite?");
    EXPECT_EQ(dialog.selectedPath(), vork::joinPath(folder, "b.qorvx7"));
}

// The typed name has no extension and the chosen path has one: "fresh" becomes "fresh.qorvx7" in
// the browser's folder. No such file exists there, so no overwrite question is expected and the
// callback doesn't look for one.
TEST(SetupBrowserKeys, EnterInTheNameFieldSaves)
{
    forgetLayouts();
    const vork::String folder = folderWithThreeFiles();
    BrowseSetupDialog dialog(nullptr, "Save Setup", 1, 8);
    dialog.navigateTo(folder);
    vork::gui::wx::testing::DialogAnswerer answerer("setup-browser-enter", [&](wxDialog*) {
        wxTextCtrl* name = dialog.browser()->nameField();
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(name));
        // ChangeValue() sends no text event, unlike SetValue(), so the dialog has to take the name
        // from the field itself when Enter comes.
        name->ChangeValue("fresh");
        name->SetInsertionPointEnd();
        press(WXK_RETURN);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.selectedPath(), vork::joinPath(folder, "fresh.qorvx7"));
}

// A name of no file in the open mode: the box names the file and the dialog stays for another. A
// file whose name is not UTF-8 is listed with U+FFFD for the byte: its shown name is refused with the
// reason, not as a missing file.
TEST(SetupBrowserKeys, AMissingFileToOpenIsNamedAndTheDialogStays)
{
    const vork::String folder = folderWithThreeFiles();
    // The lone byte E9 followed by a plain letter is not valid UTF-8. It is appended to the native
    // path directly, so that the byte reaches the file system as it stands.
    qor::testing::writeFile(vork::nativePath(folder) / "r\xe9glage.qorvx7", "setup");
    const struct
    {
        const char* name;
        const char* typed;
        // The beginning of the expected message; what follows it in the box is not compared.
        std::string said;
    } cases[] = {
        { "a missing file", "gone.qorvx7", "Selected file does not exist.\n" + vork::toUtf8(vork::joinPath(folder, "gone.qorvx7")) },
        { "a name that is not UTF-8", "r\xef\xbf\xbdglage.qorvx7",
            "Selected file cannot be opened:\n" + vork::toUtf8(vork::joinPath(folder, vork::String(wxString::FromUTF8("r\xef\xbf\xbdglage.qorvx7"))))
                + "\n\nits name holds bytes that are not UTF-8 text" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog of the previous case stored its layout when it went, so the wipe belongs
        // inside the loop.
        forgetLayouts();
        BrowseSetupDialog dialog(nullptr, "Open Setup", SetupOpen, 0);
        dialog.navigateTo(folder);
        std::string told;
        bool stayed = false;
        vork::gui::wx::testing::DialogAnswerer answerer("setup-browser-missing", [&](wxDialog* d) {
            // This branch runs while the outer call of the same callback, made for the browser, is
            // still waiting further down; it hands the message over through told.
            if (auto* box = dynamic_cast<wxMessageDialogBase*>(d)) {
                told = box->GetMessage().utf8_string();
                d->EndModal(wxID_OK);
                return;
            }
            wxTextCtrl* name = dialog.browser()->nameField();
            ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(name));
            name->ChangeValue(wxString::FromUTF8(c.typed));
            name->SetInsertionPointEnd();
            press(WXK_RETURN);
            // Two things are needed: the box was seen, and the browser is still modal after it. A
            // dialog that accepted the name would already have left its modal state.
            stayed = qor::testing::pumpUntil([&] { return !told.empty(); }, 5000) && dialog.IsModal();
            // The refused name keeps the dialog open, so the test has to end it itself;
            // ShowModal() would not return otherwise.
            d->EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_TRUE(stayed);
        // Cutting the message to the length of the expected text compares the beginning alone.
        // substr() copes with a shorter message, which then simply fails to match.
        EXPECT_EQ(told.substr(0, c.said.size()), c.said);
    }
}

// The system's own file dialog, asked from the browser: OK ends the browser with that file chosen;
// Cancel ends it with nothing taken from the system dialog.
TEST(SetupBrowserKeys, TheSystemDialogsAnswerEndsTheBrowser)
{
    forgetLayouts();
    const vork::String folder = folderWithThreeFiles();
    const std::string picked = vork::toUtf8(vork::joinPath(folder, "b.qorvx7"));
    // The browser has to end with the same code as the system dialog, which is why the answer
    // serves as the expected result of ShowModal() too.
    for (const int answer : { wxID_OK, wxID_CANCEL }) {
        SCOPED_TRACE(answer);
        BrowseSetupDialog dialog(nullptr, "Open Setup", SetupOpen, 0);
        dialog.navigateTo(folder);
        std::string openedIn;
        int systemDialogs = 0;
        vork::gui::wx::testing::DialogAnswerer answerer("setup-browser-system", [&](wxDialog* d) {
            // The callback is called for the browser first, where it clicks the button, and then
            // for the system dialog which that click opens.
            if (auto* files = dynamic_cast<wxFileDialog*>(d)) {
                ++systemDialogs;
                // Read before SetPath(), so that it is the folder the browser passed on and not
                // one that came with the path set here.
                openedIn = files->GetDirectory().utf8_string();
                // The path is set for Cancel as well: otherwise the check that a cancelled choice
                // is not taken over would have nothing to refuse. The dialog may need some time to
                // report the new path, so the test waits for it before ending the dialog.
                files->SetPath(wxString::FromUTF8(picked));
                EXPECT_TRUE(qor::testing::pumpUntil([&] { return files->GetPath().utf8_string() == picked; }, 5000));
                d->EndModal(answer);
                return;
            }
            // Without the click no system dialog would come and the browser would stay open.
            // Ending it with wxID_ABORT, which is neither of the two answers, lets ShowModal()
            // return and makes its check fail too.
            if (!vork::gui::wx::testing::clickButton(d, dialog.osDialogButton()->GetId())) {
                ADD_FAILURE() << "no system dialog button";
                d->EndModal(wxID_ABORT);
            }
        });
        EXPECT_EQ(dialog.ShowModal(), answer);
        EXPECT_EQ(systemDialogs, 1);
        EXPECT_EQ(openedIn, vork::toUtf8(folder)) << "in the browser's folder";
        if (answer == wxID_OK)
            EXPECT_EQ(vork::toUtf8(dialog.selectedPath()), picked);
        else
            EXPECT_NE(vork::toUtf8(dialog.selectedPath()), picked);
    }
}

// Tab goes round every control of the dialog, each of them able to show that it has the focus.
TEST(SetupBrowserKeys, TabReachesEveryControl)
{
    forgetLayouts();
    const vork::String folder = folderWithThreeFiles();
    BrowseSetupDialog dialog(nullptr, "Open Setup", 0, 0);
    dialog.navigateTo(folder);
    // The windows are children of the dialog on the stack, so the pointers stay valid for the
    // checks after ShowModal() has returned.
    std::vector<wxWindow*> visited;
    vork::gui::wx::testing::DialogAnswerer answerer("setup-browser-tab", [&](wxDialog* d) {
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(dialog.browser()->nameField()));
        // The focus is noted before the key, so the name field is the first entry. Thirty presses
        // are meant to cover a full round; a control added to the dialog may call for more.
        for (int i = 0; i < 30; ++i) {
            visited.push_back(wxWindow::FindFocus());
            press(WXK_TAB);
        }
        d->EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    // The focus often sits in a child of the control asked about, as with the viewport inside the
    // file list, so the search climbs from the focused window through its parents. An entry
    // without a focused window is null and is passed over.
    auto reached = [&](wxWindow* window) {
        for (wxWindow* w : visited)
            for (wxWindow* p = w; p; p = p->GetParent())
                if (p == window)
                    return true;
        return false;
    };
    EXPECT_TRUE(reached(dialog.browser()->list())) << "file list";
    EXPECT_TRUE(reached(dialog.browser()->nameField())) << "name";
    EXPECT_TRUE(reached(dialog.osDialogButton())) << "OS File Dialog";
    EXPECT_TRUE(reached(dialog.mainButton())) << "Open";
    EXPECT_TRUE(reached(dialog.cancelButton())) << "Cancel";
    EXPECT_TRUE(reached(dialog.toolBar())) << "tool bar";
    // the notes pane takes the focus as well
    bool notes = false;
    // The notes pane is recognised by its type, on the focused window itself or on its parent. A
    // null entry fails the first cast and is kept from GetParent() by the test before it.
    for (wxWindow* w : visited)
        notes = notes || dynamic_cast<vork::gui::wx::RichTextEdit*>(w) || (w && dynamic_cast<vork::gui::wx::RichTextEdit*>(w->GetParent()));
    EXPECT_TRUE(notes) << "notes";
}

// The address bar stands between the tool strip (and the notes splitter's sash) and the main
// splitter: Tab from the strip opens its edit, Shift+Tab leaves it backwards, Tab comes back into
// it and the next Tab goes on to the splitter; edit mode ends each time the focus leaves.
TEST(SetupBrowserKeys, TabStopsAtTheAddressBarBetweenTheToolStripAndTheSplitter)
{
    forgetLayouts();
    const vork::String folder = folderWithThreeFiles();
    BrowseSetupDialog dialog(nullptr, "Open Setup", 0, 0);
    dialog.navigateTo(folder);
    vork::gui::wx::FileAddressBar* bar = dialog.browser()->addressBar();
    // Counts the ancestor itself as inside, and gives false for a null window, so a walk that
    // never stored a window fails its expectation without a crash.
    auto inside = [](wxWindow* w, wxWindow* ancestor) {
        for (; w; w = w->GetParent())
            if (w == ancestor)
                return true;
        return false;
    };
    // Hides the press() above within this test: it takes a modifier for Shift+Tab and does not run
    // the event loop, because the walk waits for a definite focus change after each key.
    auto press = [](int key, int modifiers) {
        wxUIActionSimulator sim;
        sim.Char(key, modifiers);
    };
    auto sash = [](wxWindow* w) { return dynamic_cast<vork::gui::wx::SplitterSash*>(w) != nullptr; };
    wxWindow* beforeBar = nullptr;
    wxWindow* backFromBar = nullptr;
    wxWindow* afterBar = nullptr;
    // The start values are the opposite of what is expected at the end. A walk that stops early
    // therefore fails these checks and can't pass by leaving them untouched.
    bool editingOnArrival = false, editingAfterBack = true, editingOnReturn = false, editingAfterLeaving = true;
    // A lambda of its own, because a failed ASSERT returns from the function it stands in. It then
    // ends the walk alone, and the caller still closes the dialog.
    auto walk = [&] {
        ASSERT_TRUE(vork::gui::wx::testing::focusForTyping(dialog.browser()->nameField()));
        for (int i = 0; i < 30 && !inside(wxWindow::FindFocus(), bar); ++i) {
            wxWindow* was = wxWindow::FindFocus();
            // A splitter sash can take the focus between the tool strip and the bar. It is left
            // out here, so beforeBar is the last real control before the bar.
            if (!sash(was))
                beforeBar = was;
            press(WXK_TAB, wxMOD_NONE);
            // Waits for the focus to move, at most a second. A timeout is no failure by itself:
            // the loop presses Tab again until its thirty tries are used up.
            qor::testing::pumpUntil([&] { return wxWindow::FindFocus() != was; }, 1000);
        }
        ASSERT_TRUE(inside(wxWindow::FindFocus(), bar)) << "Tab never reached the address bar";
        // The focus may be inside the bar before it has reached the edit, so arrival in the bar is
        // not yet the state to judge.
        qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == bar->edit(); }, 2000);
        editingOnArrival = bar->isEditing() && wxWindow::FindFocus() == bar->edit();
        vork::gui::wx::testing::saveScreenshot(&dialog, "setup-browser-address-bar-tab");

        press(WXK_TAB, wxMOD_SHIFT);
        // Waits for both conditions, as the end of edit mode need not coincide with the focus
        // leaving the bar.
        qor::testing::pumpUntil([&] { return !inside(wxWindow::FindFocus(), bar) && !bar->isEditing(); }, 2000);
        backFromBar = wxWindow::FindFocus();
        editingAfterBack = bar->isEditing();

        // One Tab from wherever Shift+Tab stopped, strip or sash, must lead straight back into the
        // edit; there is no loop here to hide an extra stop.
        press(WXK_TAB, wxMOD_NONE);
        qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == bar->edit(); }, 2000);
        editingOnReturn = bar->isEditing() && wxWindow::FindFocus() == bar->edit();

        press(WXK_TAB, wxMOD_NONE);
        qor::testing::pumpUntil([&] { return !inside(wxWindow::FindFocus(), bar) && !bar->isEditing(); }, 2000);
        afterBar = wxWindow::FindFocus();
        editingAfterLeaving = bar->isEditing();
    };
    vork::gui::wx::testing::DialogAnswerer answerer("setup-browser-tab-address-bar", [&](wxDialog* d) {
        walk();
        d->EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(inside(beforeBar, dialog.toolBar())) << "the tool strip comes before the bar";
    EXPECT_TRUE(editingOnArrival) << "the bar's edit takes the keyboard";
    // Either stop is accepted on the way back, the tool strip or a sash in front of the bar, but
    // none inside the browser panel.
    EXPECT_TRUE(backFromBar && !inside(backFromBar, dialog.browser())
        && (inside(backFromBar, dialog.toolBar()) || sash(backFromBar)))
        << "Shift+Tab goes back towards the tool strip";
    EXPECT_FALSE(editingAfterBack);
    EXPECT_TRUE(editingOnReturn);
    EXPECT_TRUE(inside(afterBar, dialog.browser()->mainSplitter())) << "the splitter comes after the bar";
    EXPECT_FALSE(editingAfterLeaving);
}

// Checks the list through its model and the panel's accessors, without a modal run; the dialog is
// shown at the end just for the picture.
TEST(SetupBrowserKeys, TheListShowsIconNameAndDateAndTheNameHasItsLabel)
{
    forgetLayouts();
    const vork::String folder = folderWithThreeFiles();
    // Shows that folders are listed before files: by name alone "older" would come after a, b and
    // c.
    std::filesystem::create_directory(vork::nativePath(vork::joinPath(folder, "older")));
    BrowseSetupDialog dialog(nullptr, "Open Setup", 0, 0);
    dialog.navigateTo(folder);
    FileBrowserPanel* browser = dialog.browser();
    // The listing arrives some time after navigateTo(), so the rows may be read only once this has
    // succeeded.
    ASSERT_TRUE(waitListed(browser));
    EXPECT_EQ(browser->nameLabel()->GetLabel(), "Name:");
    vork::gui::wx::FileListModel* model = browser->list()->fileModel();
    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->columnTitle(0), "Name");
    EXPECT_EQ(model->columnTitle(1), "Date Modified");
    ASSERT_EQ(browser->listedNames(), (std::vector<vork::String> { "older", "a.qorvx7", "b.qorvx7", "c.qorvx7" }));
    for (int row = 0; row < model->rowCount(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(model->icon(row).isNull());
    }
    // The date depends on when the test runs, so it is enough that there is a text; a name that is
    // not in the list gives an empty one.
    const vork::String date = browser->dateText("a.qorvx7");
    EXPECT_FALSE(date.empty());
    EXPECT_TRUE(browser->dateText("missing.qorvx7").empty());
    browser->select("b.qorvx7");
    dialog.Show();
    qor::testing::pumpFor(100);
    vork::gui::wx::testing::saveScreenshot(&dialog, "setup-browser-open-list");
}

// The dialog comes back where the user left it, in the next run as well.
// A screen package is proposed under the setup's name with the package's extension; a setup to save
// keeps the setup's; a folder given afterwards keeps the proposed name.
TEST(SetupBrowserKeys, AScreenPackageIsProposedUnderTheSetupsNameAsAPackage)
{
    const vork::String folder = folderWithAFile();
    // This file is never written: the proposal comes from the path's name, and the folder holds
    // just a.qorvx7.
    const vork::String setupPath = vork::joinPath(folder, "race day.qorvx7");
    // For mode 3 the extension is replaced, "race day.qorvx7" to "race day.vxscreen", while mode 1
    // leaves the name as it is.
    const struct
    {
        const char* name;
        int mode;
        const char* proposed;
    } cases[] = {
        { "screen package", 3, "race day.vxscreen" },
        { "setup", 1, "race day.qorvx7" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BrowseSetupDialog dialog(nullptr, "Save", c.mode, 8);
        dialog.navigateTo(setupPath);
        // A path naming a folder changes where the browser stands and must not clear the name
        // proposed by the call before.
        dialog.navigateTo(vork::fromNativePath(qor::testing::scratchFolder()));
        EXPECT_EQ(vork::toUtf8(dialog.browser()->fileName()), c.proposed);
        EXPECT_EQ(vork::toUtf8(vork::fileNameOf(dialog.selectedPath())), c.proposed);
    }
}

// Shows the dialog at a chosen place, lets it go, sends the settings through their file and
// expects a second dialog at the same place and size.
TEST(SetupBrowserLayout, PositionComesBack)
{
    forgetLayouts();
    wxPoint shownAt;
    {
        BrowseSetupDialog first(nullptr, "Save Setup", 1, 8);
        first.SetSize(wxRect(220, 170, 700, 500));
        vork::gui::wx::testing::DialogAnswerer answerer("setup-browser-position", [&](wxDialog* d) {
            // The position is read while the dialog is on screen, as showing it could still move
            // it.
            shownAt = d->GetScreenPosition();
            d->EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(first.ShowModal(), wxID_CANCEL);
    }
    EXPECT_EQ(shownAt, wxPoint(220, 170));
    // The stored text begins with x, y, width and height as set above; more fields follow, hence
    // the comparison of the beginning.
    EXPECT_TRUE(stored("SaveSetupDialog/geometry").startsWith("220,170,700,500")) << vork::toUtf8(stored("SaveSetupDialog/geometry"));
    // a new run reads the stored settings from the file
    UserSettings::instance().saveDefault();
    // Loading after saving replaces what is in memory by what the file holds, so the second dialog
    // depends on the geometry having really been written. It must be built after this line, since
    // the constructor restores the layout.
    UserSettings::instance().loadDefault();
    BrowseSetupDialog again(nullptr, "Save Setup", 1, 8);
    wxPoint againAt;
    vork::gui::wx::testing::DialogAnswerer answerer("setup-browser-position-again", [&](wxDialog* d) {
        againAt = d->GetScreenPosition();
        d->EndModal(wxID_CANCEL);
    });
    again.ShowModal();
    EXPECT_EQ(againAt, wxPoint(220, 170));
    EXPECT_EQ(again.GetSize(), wxSize(700, 500));
}

// Without a stored layout the notes take eighty pixels (at this scale) at the bottom, in either mode,
// whatever size the dialog gets.
TEST(SetupBrowserLayout, TheFirstLayoutGivesTheNotesEightyPixels)
{
    // One wipe is enough for both passes: mode 0 stores under the open prefix when it goes, and
    // mode 1 reads the save prefix.
    forgetLayouts();
    for (int mode : { 0, 1 }) {
        SCOPED_TRACE(mode);
        BrowseSetupDialog dialog(nullptr, mode == 1 ? "Save Setup" : "Open Setup", mode, 8);
        EXPECT_EQ(dialog.GetSize(), dialog.FromDIP(wxSize(800, 600))) << "the first size";
        for (const wxSize size : { wxSize(640, 480), wxSize(720, 560) }) {
            dialog.SetSize(size);
            // The dialog is never shown here, so the layout is asked for explicitly; the
            // rectangles checked below come from it.
            dialog.Layout();
            EXPECT_EQ(dialog.notesSplitter()->secondSize(), dialog.FromDIP(80));
            // The upper part keeps -1, no fixed size of its own, and so takes what is left.
            // Changing the dialog's height then changes the upper part and not the notes.
            EXPECT_EQ(dialog.notesSplitter()->firstSize(), -1);
            // secondSize() is the size asked for; this checks the height the layout really gave.
            EXPECT_EQ(dialog.notesSplitter()->layout()->secondRect().height, dialog.FromDIP(80));
        }
    }
}

// Changes size, notes height and sort mode of an open dialog, lets it go, checks the stored texts
// one by one, and then builds a second dialog from them.
TEST(SetupBrowserLayout, SavedAndRestoredPerMode)
{
    forgetLayouts();
    const vork::String folder = folderWithAFile();
    {
        BrowseSetupDialog open(nullptr, "Open Setup", 0, 0);
        EXPECT_EQ(open.previewSplitter(), nullptr); // no preview cache yet
        open.SetSize(640, 480);
        open.notesSplitter()->setSizes(-1, 150);
        open.navigateTo(folder);
        // The sort mode is brought in by way of the settings: the text is written and loaded
        // again. The other keys are still empty at this point, so loading leaves the size and the
        // notes height set above alone.
        UserSettings::instance().setValue("OpenSetupDialog/browser", vork::String("<v><sort>2</sort></v>"));
        open.loadSettings();
        ASSERT_EQ(open.browser()->sortMode(), 2);
        vork::gui::wx::testing::saveScreenshot(&open, "setup-browser-layout-open");
    }
    EXPECT_TRUE(UserSettings::instance().getValue("OpenSetupDialog/show_folders").toBool());
    EXPECT_EQ(storedSize("OpenSetupDialog/geometry"), std::make_pair(640, 480));
    EXPECT_EQ(stored("OpenSetupDialog/splitter/notes"), vork::String("-1,150"));
    // Without a preview there is no preview splitter, so nothing may be stored for it.
    EXPECT_TRUE(stored("OpenSetupDialog/splitter/preview").empty());
    EXPECT_NE(vork::toUtf8(stored("OpenSetupDialog/browser")).find("<v>"), std::string::npos);
    EXPECT_NE(vork::toUtf8(stored("OpenSetupDialog/browser")).find("<sort>2</sort>"), std::string::npos);
    // Nothing of the save dialog's settings was written by the open dialog.
    for (const char* key : kKeys)
        EXPECT_TRUE(stored(std::string("SaveSetupDialog/") + key).empty()) << key;

    BrowseSetupDialog again(nullptr, "Open Setup", 0, 0);
    EXPECT_EQ(again.GetSize(), wxSize(640, 480));
    EXPECT_EQ(again.notesSplitter()->secondSize(), 150);
    EXPECT_EQ(again.notesSplitter()->firstSize(), -1);
}

// Gives the two kinds of dialog different sizes in turn and checks that neither sees the other's.
// The open dialog goes first, so the save dialog built after it must still show the defaults.
TEST(SetupBrowserLayout, OpenAndSaveKeepSeparateSettings)
{
    forgetLayouts();
    int defaultNotes = 0;
    wxSize defaultSize;
    {
        BrowseSetupDialog open(nullptr, "Open Setup", 0, 0);
        // The defaults are measured and not written down as numbers, so the test holds at another
        // screen scale.
        defaultNotes = open.notesSplitter()->secondSize();
        defaultSize = open.GetSize();
        open.SetSize(700, 500);
        open.notesSplitter()->setSizes(-1, 130);
    }
    {
        BrowseSetupDialog save(nullptr, "Save Setup", 1, 8);
        EXPECT_EQ(save.notesSplitter()->secondSize(), defaultNotes);
        EXPECT_EQ(save.GetSize(), defaultSize);
        save.SetSize(720, 520);
        save.notesSplitter()->setSizes(-1, 170);
    }
    EXPECT_EQ(stored("OpenSetupDialog/splitter/notes"), vork::String("-1,130"));
    EXPECT_EQ(stored("SaveSetupDialog/splitter/notes"), vork::String("-1,170"));
    EXPECT_EQ(storedSize("SaveSetupDialog/geometry"), std::make_pair(720, 520));
    // Export shares the save dialog's settings; open stays with its own.
    BrowseSetupDialog exportDialog(nullptr, "Save Screen Package", 3, 8);
    // 170 and 720 by 520 are the save dialog's last values, so mode 3 reads the save prefix. This
    // dialog stores its own layout only at the end of the test, after these checks.
    EXPECT_EQ(exportDialog.notesSplitter()->secondSize(), 170);
    EXPECT_EQ(exportDialog.GetSize(), wxSize(720, 520));
    BrowseSetupDialog open(nullptr, "Open Setup", 0, 0);
    EXPECT_EQ(open.notesSplitter()->secondSize(), 130);
    EXPECT_EQ(open.GetSize(), wxSize(700, 500));
    // Mode 2 has no dialog built here; its prefix alone shows that it belongs with the open
    // settings.
    EXPECT_EQ(BrowseSetupDialog::settingsPrefix(2), vork::String("OpenSetupDialog/"));
}

// Two rules: a dialog writes its current sort mode when it goes, over whatever was stored
// meanwhile, and a new dialog starts with the stored mode.
TEST(SetupBrowserLayout, BrowserSortModeComesBack)
{
    forgetLayouts();
    const vork::String folder = folderWithAFile();
    int defaultMode = 0;
    {
        BrowseSetupDialog first(nullptr, "Save Setup", 1, 8);
        first.navigateTo(folder);
        defaultMode = first.browser()->sortMode();
        // Has to differ from the mode in use: a default of 2 gives 1, another default gives 2.
        // With equal values the check below could not tell which of the two texts survived.
        const int changed = defaultMode == 2 ? 1 : 2;
        UserSettings::instance().setValue("SaveSetupDialog/browser",
            vork::String("<v><sort>") + vork::String(std::to_string(changed)) + "</sort></v>");
    }
    // The first dialog stored its own (unchanged) mode when it went.
    EXPECT_NE(vork::toUtf8(stored("SaveSetupDialog/browser")).find("<sort>" + std::to_string(defaultMode) + "</sort>"),
        std::string::npos);
    UserSettings::instance().setValue("SaveSetupDialog/browser", vork::String("<v><sort>2</sort></v>"));
    BrowseSetupDialog second(nullptr, "Save Setup", 1, 8);
    EXPECT_EQ(second.browser()->sortMode(), 2);
    // The second dialog is still alive here and writes its mode 2 at the end of the test, so it
    // can't overwrite this text before the third one reads it. Trying 2 and then 1 also rules out
    // a default that happens to match.
    UserSettings::instance().setValue("SaveSetupDialog/browser", vork::String("<v><sort>1</sort></v>"));
    BrowseSetupDialog third(nullptr, "Save Setup", 1, 8);
    EXPECT_EQ(third.browser()->sortMode(), 1);
}

// Takes the defaults from a dialog without stored settings, then damages one key at a time and
// expects size, notes height and sort mode to be those defaults.
TEST(SetupBrowserLayout, DamagedTextsChangeNothing)
{
    forgetLayouts();
    const vork::String folder = folderWithAFile();
    int defaultNotes = 0;
    wxSize defaultSize;
    int defaultSort = 0;
    {
        BrowseSetupDialog clean(nullptr, "Open Setup", 0, 0);
        clean.navigateTo(folder);
        defaultNotes = clean.notesSplitter()->secondSize();
        defaultSize = clean.GetSize();
        defaultSort = clean.browser()->sortMode();
    }
    ASSERT_NE(defaultSort, 2); // the damaged rows below name 2
    struct Row
    {
        const char* name;
        const char* key;
        const char* text;
    };
    // Several rows would give a plausible value if read leniently: "400x" as 400, "12x" as 12, or
    // the sort mode 2 under the wrong root element. They must be refused as a whole, not read up
    // to the first bad character.
    const Row rows[] = {
        { "geometry not numbers", "geometry", "left,top,wide,high,0,0,0" },
        { "geometry too short", "geometry", "10,10" },
        { "geometry zero width", "geometry", "10,10,0,400,0,0,0" },
        { "geometry unreadable height", "geometry", "10,10,300,x,0,0,0" },
        { "geometry empty", "geometry", "" },
        { "geometry trailing junk", "geometry", "10,10,300,400x,0,0,0" },
        { "splitter not numbers", "splitter/notes", "a,b" },
        { "splitter below -1", "splitter/notes", "-1,-40" },
        { "splitter half a number", "splitter/notes", "-1,12x" },
        { "browser not xml", "browser", "<v><sort>" },
        { "browser without v", "browser", "<w><sort>2</sort></w>" },
        { "browser mode not a number", "browser", "<v><sort>wide</sort></v>" },
        { "browser mode below range", "browser", "<v><sort>-5</sort></v>" },
        { "browser mode above range", "browser", "<v><sort>3</sort></v>" },
        { "show_folders text", "show_folders", "maybe" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The dialog of the row before stored a sound layout when it went; without the wipe its
        // values would stand beside the damaged key.
        forgetLayouts();
        UserSettings::instance().setValue(vork::String("OpenSetupDialog/") + row.key, vork::String(row.text));
        BrowseSetupDialog dialog(nullptr, "Open Setup", 0, 0);
        dialog.navigateTo(folder);
        // The constructor has already read the text once. Loading again with the folder open
        // checks that damaged texts change nothing at that point either.
        dialog.loadSettings();
        // All three values are checked for each row, so that damage under one key can't disturb
        // what belongs to another.
        EXPECT_EQ(dialog.notesSplitter()->secondSize(), defaultNotes);
        EXPECT_EQ(dialog.GetSize(), defaultSize);
        EXPECT_EQ(dialog.browser()->sortMode(), defaultSort);
    }
}

// A geometry's numbers are whole decimal integers of at most nine digits, a minus sign aside.
TEST(SetupBrowserLayout, GeometryNumbersOfUpToNineDigitsAreRead)
{
    forgetLayouts();
    const vork::String folder = folderWithAFile();
    wxSize defaultSize;
    {
        BrowseSetupDialog clean(nullptr, "Open Setup", 0, 0);
        defaultSize = clean.GetSize();
    }
    // If the default were 610 by 470, a geometry that was applied and one that was refused would
    // look the same.
    ASSERT_NE(defaultSize, wxSize(610, 470));
    struct Row
    {
        const char* name;
        const char* text;
        bool applied;
    };
    // Leading zeros change the length and not the value: "000000610" and "0000000610" both mean
    // 610, but the second has ten digits and is refused. The minus is not counted, so "-000000010"
    // with nine digits passes. In the last two rows just x is bad, yet the size stays at its
    // default: one bad number drops the whole geometry.
    const Row rows[] = {
        { "small numbers", "20,30,610,470,0,0,0", true },
        { "nine digits", "20,30,000000610,470,0,0,0", true },
        { "ten digits", "20,30,0000000610,470,0,0,0", false },
        { "minus and eight digits", "-00000010,30,610,470,0,0,0", true },
        { "minus and nine digits", "-000000010,30,610,470,0,0,0", true },
        { "minus and ten digits", "-0000000010,30,610,470,0,0,0", false },
        { "a minus alone", "-,30,610,470,0,0,0", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        forgetLayouts();
        UserSettings::instance().setValue("OpenSetupDialog/geometry", vork::String(row.text));
        BrowseSetupDialog dialog(nullptr, "Open Setup", 0, 0);
        dialog.navigateTo(folder);
        dialog.loadSettings();
        EXPECT_EQ(dialog.GetSize(), row.applied ? wxSize(610, 470) : defaultSize);
    }
}

// With the program's preview cache published, the open mode shows the selected setup's screens
// beside the notes (no header, default pages hidden); the save modes show none.
TEST(SetupBrowserPreview, TheOpenModeShowsTheSelectedSetupsScreens)
{
    forgetLayouts();
    CacheContextDefault cache(vork::fromNativePath(qor::testing::scratchFolder() / "cache"));
    // The dialog decides on its preview by the current cache, so the cache has to be published
    // before a dialog is built.
    CacheContext::setCurrent(&cache);
    const vork::String folder = vork::fromNativePath(qor::testing::scratchFolder());
    // A real setup, unlike the text files of the other tests, because its screens have to be read
    // for the preview.
    ASSERT_TRUE(SetupModel::createNew(8)->saveAs(vork::joinPath(folder, "race.qorvx7")));
    {
        BrowseSetupDialog save(nullptr, "Save Setup", 1, 8);
        EXPECT_EQ(save.preview(), nullptr);
        EXPECT_EQ(save.previewSplitter(), nullptr);
    }
    {
        BrowseSetupDialog open(nullptr, "Open Setup", 0, 0);
        ASSERT_NE(open.preview(), nullptr);
        ASSERT_NE(open.previewSplitter(), nullptr);
        EXPECT_EQ(open.preview()->sortSelector(), nullptr) << "no header";
        EXPECT_FALSE(open.preview()->renderer().layout().showFileDetails) << "no file names and dates";
        EXPECT_EQ(open.previewSplitter()->secondSize(), open.FromDIP(260)) << "the first width of the preview";
        EXPECT_EQ(open.previewSplitter()->firstSize(), -1);
        open.navigateTo(folder);
        ASSERT_TRUE(waitListed(open.browser()));
        open.browser()->select("race.qorvx7");
        // The preview is filled after the selection, in its own time. The source may still be
        // null, so it is tested before its count is asked for.
        ASSERT_TRUE(qor::testing::pumpUntil(
            [&] { return open.preview()->source() && open.preview()->source()->count() > 0; }, 20000));
        EXPECT_EQ(open.preview()->source()->getItem(0)->path(), vork::joinPath(folder, "race.qorvx7"));
        // The panes get their final rectangles once the dialog is shown and has handled its
        // events; the side by side and stacked checks depend on that.
        open.Show();
        qor::testing::pumpFor(300);
        splittertest::expectSideBySide(*open.previewSplitter());
        splittertest::expectStacked(*open.notesSplitter());
        vork::gui::wx::testing::saveScreenshot(&open, "setup-browser-preview");
    }
    // The cache is a local of this test, so it must not stay current after the test. The dialogs
    // above are in blocks of their own and are gone by now.
    CacheContext::setCurrent(nullptr);
}

// A listed setup that another program deleted since is no setup: the preview before it goes.
TEST(SetupBrowserPreview, AFileGoneSinceTheListingClearsThePreview)
{
    forgetLayouts();
    CacheContextDefault cache(vork::fromNativePath(qor::testing::scratchFolder() / "cache"));
    CacheContext::setCurrent(&cache);
    const vork::String folder = vork::fromNativePath(qor::testing::scratchFolder());
    ASSERT_TRUE(SetupModel::createNew(8)->saveAs(vork::joinPath(folder, "race.qorvx7")));
    // Both files have to exist before the folder is listed, as the second is to be a row whose
    // file disappears later.
    ASSERT_TRUE(SetupModel::createNew(8)->saveAs(vork::joinPath(folder, "gone.qorvx7")));
    {
        BrowseSetupDialog open(nullptr, "Open Setup", 0, 0);
        ASSERT_NE(open.preview(), nullptr);
        open.navigateTo(folder);
        ASSERT_TRUE(waitListed(open.browser()));
        ASSERT_TRUE(open.browser()->select("race.qorvx7"));
        // A preview has to be there first: a null source at the end would otherwise prove nothing.
        ASSERT_TRUE(qor::testing::pumpUntil([&] { return open.preview()->source() != nullptr; }, 20000));
        std::filesystem::remove(vork::nativePath(vork::joinPath(folder, "gone.qorvx7")));
        // The row can still be selected although its file is gone, because the list was read
        // before the removal.
        ASSERT_TRUE(open.browser()->select("gone.qorvx7"));
        // Checked without running the event loop, so the old preview has to be cleared during the
        // selection itself and not some time later.
        EXPECT_EQ(open.preview()->source(), nullptr);
    }
    CacheContext::setCurrent(nullptr);
}
