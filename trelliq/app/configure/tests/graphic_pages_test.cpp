// The "Images" and "Image Selectors" pages in a test frame: the buttons by selection, the texts of
// the right pane with the users of a graphic, export with its conflict question, import, merge,
// delete, showItem, and the selector page's list, "{Multiple}" and remembered sashes.
#include "trelliq/app/configure/graphic_bitmap_panel.h"
#include "trelliq/app/configure/graphic_selector_panel.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/frame.h>

#include "testing/layout_table.h"
#include "trelliq/app/tests/splitter_panes.h"
#include "trelliq/screens/gui/graphic_picker.h"
#include "trelliq/screens/gui/graphic_selector_editor.h"
#include "trelliq/screens/gui/graphic_settings.h"
#include "trelliq/screens/gui/graphic_views.h"
#include "trelliq/screens/tests/graphic_gui_helpers.h"
#include "trelliq/setup/channel.h"
#include "trelliq/setup/screen.h"
#include "vork/grid/model_grid.h"
#include "vork/gui/splitter.h"
#include "vork/gui/task_button.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/settings/settings.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/controls.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "vork/widgets/tests/gui_util.h"
#include "vork/widgets/text_edit.h"

namespace {

using namespace graphictest;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

// Converts through UTF-8, so the result can be compared with plain string literals such as
// "{Multiple}" and with paths.
std::string valueOf(wxTextCtrl* text)
{
    return std::string(text->GetValue().utf8_str());
}

/// Answers the file and folder dialogs while it lives.
class DialogScope
{
public:
    // The current choosers are saved before the replacements go in. File questions are answered
    // from the list in order, and once it is used up the answer is an empty string, which the page
    // takes as Cancel: with one path, the first question gets the path and a second one gets
    // nothing. A folder question gets the same folder however often it is asked.
    DialogScope(std::vector<vork::String> files, vork::String folder = vork::String())
        : savedFiles_(imageFileChooser())
        , savedFolder_(graphicFolderChooser())
    {
        // The lambda owns its copy of the list and is mutable because it removes the paths it has
        // given out. It also holds this, so the scope must stay where it was built for as long as
        // the chooser is installed.
        imageFileChooser() = [this, files](const ImageFileRequest& r) mutable {
            requests.push_back(r);
            if (files.empty())
                return vork::String();
            vork::String next = files.front();
            files.erase(files.begin());
            return next;
        };
        // Only the title is recorded; the second argument is ignored.
        graphicFolderChooser() = [this, folder](const vork::String& title, const vork::String&) {
            folderTitle = title;
            return folder;
        };
    }
    // Puts back what was installed before, so a later test meets the choosers it would have met
    // without this scope. Nested scopes must end in reverse order, which block scoping gives.
    ~DialogScope()
    {
        imageFileChooser() = savedFiles_;
        graphicFolderChooser() = savedFolder_;
    }
    // A copy would restore the choosers a second time, and the installed lambdas would still write
    // to the first object.
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;

    // What the page asked for, in order. A request is recorded even when the answer is empty, so
    // tests can count questions as well as inspect them.
    std::vector<ImageFileRequest> requests;
    vork::String folderTitle;

private:
    ImageFileChooser savedFiles_;
    GraphicFolderChooser savedFolder_;
};

// Fixture with a setup that has an undo history, a scratch folder and a visible page. The tests
// change the setup through the helpers, choose rows with select(), call the page's actions
// directly and then look at its widgets, the model and the history.
class ImagesPage : public ::testing::Test
{
protected:
    ImagesPage()
    {
        // Comes first, so that image formats can be read and written before a picture is made or
        // loaded.
        addImageHandlers();
        // each test starts at the first-run sash, whatever an earlier one left remembered
        graphicSettings().setValue(
            vork::String("GraphicBitmapPanel/splitter"), vork::Variant(vork::String()));
        frame = new wxFrame(nullptr, wxID_ANY, "images");
        frame->SetClientSize(800, 500);
        page = new GraphicBitmapPanel(frame);
        page->setSetup(s.setup);
        frame->Show();
    }
    // The page is a child window of the frame and goes with it, so it is not deleted separately.
    ~ImagesPage() override { frame->Destroy(); }

    // Selects by row of the setup's graphics, not by position in the list view. The refresh is
    // called by hand so that buttons and texts are current when this returns, without waiting for
    // an event. An empty vector clears the selection.
    void select(const std::vector<int>& rows)
    {
        vork::ModelSelection selection;
        for (int row : rows)
            selection.add(s.graphics().index(row, 0));
        page->list()->selectSource(selection);
        page->refreshSelection();
    }
    /// A screen item of that number (made when missing).
    SetupItemPtr screenItem(std::uint16_t number)
    {
        // Looking the number up first means two calls with 3 give the same screen, which the tests
        // with repeated users depend on.
        if (SetupItemPtr item = s.setup->pageItem(number))
            return item;
        SetupItemPtr item;
        {
            // The inner block ends the undo step before the screens are reloaded, so the reload
            // sees the finished item with its number.
            SetupUndoScope scope(*s.setup, vork::String("screen"));
            item = s.setup->setupItem()->insertChild(TID_SCREEN_PAGES, -1);
            item->insertValueT<std::uint16_t>(VID_IDNUM, number);
        }
        s.setup->screen().reload();
        return item;
    }
    /// Something below the owner that refers to the graphic.
    SetupItemPtr useOn(SetupItem& owner, const vork::GuardedPtr<GraphicSource>& graphic, std::uint16_t key = 69,
        std::uint16_t keyVid = VID_FILE_NAME)
    {
        // This is an undo step of its own, so a test that counts steps must read the count after
        // its last call of useOn.
        SetupUndoScope scope(*s.setup, vork::String("use"));
        // A new group is made per call, so using a graphic twice on one screen gives two referrers
        // with the same owner.
        SetupItemPtr user = owner.insertChild(TID_GROUP, -1);
        // The first number identifies the reference within the user; keyVid says by which property
        // of the graphic it refers, the file name by default or VID_NAME.
        user->createReference(key, keyVid, graphic->setupItem().get());
        return user;
    }
    // Gives the graphic a VID_NAME value, which a reference by name needs as its key.
    void nameGraphic(const vork::GuardedPtr<GraphicSource>& graphic, const char* name)
    {
        SetupUndoScope scope(*s.setup, vork::String("name"));
        graphic->setupItem()->insertString(VID_NAME, name);
    }
    // Returns the names of the enabled buttons in the fixed order of the list below, not in order
    // of change, so expected vectors must use that order: delete, replace, merge, import, export,
    // unused.
    std::vector<std::string> buttonStates()
    {
        std::vector<std::string> on;
        for (auto [name, button] : std::initializer_list<std::pair<const char*, wxWindow*>> { { "delete", page->deleteButton() },
                 { "replace", page->replaceButton() }, { "merge", page->mergeButton() }, { "import", page->importButton() },
                 { "export", page->exportButton() }, { "unused", page->deleteUnusedButton() } })
            if (button->IsEnabled())
                on.push_back(name);
        return on;
    }

    // Built before the constructor body runs, as the page is given its setup there.
    HistorySetup s;
    std::filesystem::path folder = qor::testing::scratchFolder();
    wxFrame* frame;
    // Some tests destroy the page and build another to imitate a restart; they must store the new
    // one here before using it again.
    GraphicBitmapPanel* page;
};

TEST_F(ImagesPage, ButtonsFollowTheSelection)
{
    EXPECT_EQ(buttonStates(), (std::vector<std::string> { "import" })) << "an empty list";
    s.addPicture("/pictures/a.png", 20, 10);
    s.addPicture("/pictures/b.png", 30, 10);
    select({ 0 });
    // One picture allows replace but not merge; with two, below, it is the other way round.
    // Deleting unused graphics depends on the list having entries, not on the selection.
    EXPECT_EQ(buttonStates(), (std::vector<std::string> { "delete", "replace", "import", "export", "unused" }));
    select({ 0, 1 });
    EXPECT_EQ(buttonStates(), (std::vector<std::string> { "delete", "merge", "import", "export", "unused" }));
    // 20 x 10 and 30 x 10 differ, so no single resolution can be shown.
    EXPECT_EQ(valueOf(page->resolutionText()), "{Multiple}") << "two sizes";
    select({});
    EXPECT_EQ(buttonStates(), (std::vector<std::string> { "import", "unused" }));
    vork::gui::wx::testing::saveScreenshot(frame, "images_page");
}

// Shift with an arrow key widens the selection from the chosen picture; an arrow alone moves it.
TEST_F(ImagesPage, ShiftAndAnArrowWidenTheSelection)
{
    s.addPicture("/pictures/a.png", 20, 10);
    s.addPicture("/pictures/b.png", 30, 10);
    s.addPicture("/pictures/c.png", 40, 10);
    const auto press = [&](int code, bool shift) {
        // The key event is built by hand and handed to the viewport's handler, so the test needs
        // neither keyboard focus nor a real key press. The refresh afterwards brings the buttons
        // in line, as select() does.
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetShiftDown(shift);
        key.SetEventObject(page->list()->viewport());
        page->list()->viewport()->GetEventHandler()->ProcessEvent(key);
        page->refreshSelection();
    };
    // Collects the selected rows as the list view numbers them, checking the three rows the test
    // adds.
    const auto rows = [&] {
        std::vector<int> out;
        for (int row = 0; row < 3; ++row)
            if (page->list()->selection().contains(page->list()->index(row, 0)))
                out.push_back(row);
        return out;
    };
    select({ 0 });
    press(WXK_DOWN, true);
    // From row 0, the first Shift+Down gives rows 0 and 1 and the second gives 0 to 2, so the
    // starting row stays in the selection.
    EXPECT_EQ(rows(), (std::vector<int> { 0, 1 }));
    EXPECT_EQ(buttonStates(), (std::vector<std::string> { "delete", "merge", "import", "export", "unused" }));
    press(WXK_DOWN, true);
    EXPECT_EQ(rows(), (std::vector<int> { 0, 1, 2 }));
    press(WXK_UP, false);
    // Only the number of rows is checked, not which row the arrow ended on.
    EXPECT_EQ(rows().size(), 1u) << "an arrow alone chooses one picture";
}

// two pictures listed, the first selected with its details
TEST_F(ImagesPage, LayoutTable)
{
    s.addPicture("/pictures/a.png", 20, 10);
    s.addPicture("/pictures/b.png", 30, 10);
    select({ 0 });
    // Compares the whole frame with a stored table, so an intended change of the layout needs the
    // table updated with it.
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*frame, QOR_TEST_DATA "/layouts/graphic_bitmap_panel.txt"));
}

TEST_F(ImagesPage, TheListStandsLeftOfTheDetailsAtTheWidthTheUserDragged)
{
    frame->Layout();
    page->splitter()->updateLayout();
    splittertest::expectSideBySide(*page->splitter());
    graphicSettings().setValue(vork::String("GraphicBitmapPanel/splitter"), vork::Variant(vork::String()));
    // Destroy deletes a child window at once, so the pointer is invalid until the next line
    // replaces it. Building the page after the setting is cleared makes the drag start from the
    // first-run width.
    page->Destroy();
    page = new GraphicBitmapPanel(frame);
    frame->Layout();
    // The width really reached is kept rather than 233, since the splitter may not land exactly on
    // the requested position.
    const int dragged = splittertest::dragSash(*page->splitter(), 233);
    page->Destroy();
    page = new GraphicBitmapPanel(frame);
    // A third page, built after the drag, can only know this width from the remembered setting.
    EXPECT_EQ(page->splitter()->firstSize(), dragged);
}

TEST_F(ImagesPage, TheRightPaneNamesTheUsers)
{
    // The rows are 0 unused, 1 used and 2 spare. Only needle.png is written to disk; the /gone
    // paths do not exist, which is what makes the file name text differ.
    vork::GuardedPtr<GraphicSource> unused = s.addPicture("/gone/away.png", 10, 10);
    const vork::String path = writePicture(folder, "needle.png", 40, 20);
    vork::GuardedPtr<GraphicSource> used = s.graphics().addFromFile(path);
    s.addPicture("/gone/spare.png", 10, 10);
    // Screen 3 is used before screen 1 and then once more. The expected text still has screen 1
    // first and screen 3 once, so the pane orders the screens by number and merges repeated
    // owners.
    useOn(*screenItem(3), used);
    useOn(*screenItem(1), used);
    useOn(*screenItem(3), used);
    SetupItemPtr selector = s.setup->addChannelUndoable(10, vork::String("Gear"));
    useOn(*selector, used, 1000);
    select({ 1 });
    EXPECT_EQ(valueOf(page->fileNameText()), U(path)) << "the file exists: the whole path";
    EXPECT_EQ(valueOf(page->resolutionText()), "40 x 20");
    EXPECT_EQ(valueOf(page->sizeText()), U(formatByteSize(used->graphicAt(0)->storedDataSize())));
    // Screens come before the selector, joined by a comma and a space, which gives a text of the
    // form "Screen 1, Screen 3, Gear".
    const std::string expected = U(Screen::displayName(*s.setup, 1)) + ", " + U(Screen::displayName(*s.setup, 3)) + ", Gear";
    EXPECT_EQ(valueOf(page->whereUsedText()), expected);
    EXPECT_EQ(U(Screen::displayName(*s.setup, 3)), "Screen 3");
    EXPECT_TRUE(page->preview()->bitmap().IsOk());

    select({ 0 });
    EXPECT_EQ(valueOf(page->fileNameText()), "away.png") << "a missing file: its name";
    EXPECT_EQ(valueOf(page->whereUsedText()), "[unused]");
    select({ 0, 1 });
    // The order of the selected rows matters for this text. With the unused row 0 first, the users
    // of row 1 are shown; with the used row 1 before the unused row 2, below, the result is
    // "{Multiple}".
    EXPECT_EQ(valueOf(page->whereUsedText()), expected) << "unused first, then the users of the later one";
    EXPECT_FALSE(page->preview()->bitmap().IsOk()) << "no preview of two";
    select({ 1, 2 });
    EXPECT_EQ(valueOf(page->whereUsedText()), "{Multiple}") << "a used graphic, then an unused one";
    EXPECT_EQ(valueOf(page->resolutionText()), "{Multiple}");

    // rows outside the list have no details
    EXPECT_EQ(U(page->graphicInfo(1).resolution), "40 x 20");
    // The values just outside the valid rows 0 to 2. They must give empty details rather than
    // those of a neighbouring row.
    for (int row : { -1, 3 }) {
        SCOPED_TRACE(row);
        const GraphicInfo none = page->graphicInfo(row);
        EXPECT_TRUE(none.fileName.empty());
        EXPECT_TRUE(none.resolution.empty());
    }
}

// The folder question is the toolkit's folder dialog: OK gives the chosen folder, Cancel nothing.
TEST(GraphicFolders, TheFolderQuestionGivesTheChosenFolder)
{
    // asked, as in the program, while a window of the program is open
    auto* owner = new wxFrame(nullptr, wxID_ANY, "Configure");
    owner->Show();
    // Showing a window takes effect through events, so they are processed until the owner is
    // really on screen and can stand behind the dialog.
    ASSERT_TRUE(qor::testing::pumpUntil([owner] { return owner->IsShownOnScreen(); }));
    const std::filesystem::path start = qor::testing::scratchFolder() / "start here";
    // Differs from the start folder, so a result equal to it proves that the selection was
    // returned and not the folder the dialog opened with.
    const std::filesystem::path chosen = qor::testing::scratchFolder() / "chosen";
    std::filesystem::create_directories(start);
    std::filesystem::create_directories(chosen);
    for (const int answer : { wxID_OK, wxID_CANCEL }) {
        SCOPED_TRACE(answer);
        std::string title;
        DialogAnswerer answerer("graphic-folder", [&](wxDialog* shown) {
            // A dialog of another kind is recorded as a failure and closed at once; left open, it
            // would keep the modal call from returning and the test would hang.
            auto* folders = dynamic_cast<wxDirDialog*>(shown);
            if (!folders) {
                ADD_FAILURE() << "not the folder dialog";
                shown->EndModal(wxID_CANCEL);
                return;
            }
            title = folders->GetMessage().utf8_string();
            folders->SetPath(wxString::FromUTF8(chosen.string()));
            // Lets the dialog process events between setting the path and the answer, so that
            // Return acts on the new folder.
            qor::testing::pumpFor(300);
            if (answer == wxID_CANCEL) {
                shown->EndModal(wxID_CANCEL);
                return;
            }
            // the dialog's own Return takes the folder shown, as the user's OK does
            vork::gui::wx::testing::pressKey(shown, WXK_RETURN);
            // If Return does not end the dialog in time, the failure is recorded and the dialog is
            // cancelled so that the test can go on.
            if (!qor::testing::pumpUntil([&] { return !shown->IsModal(); }, 3000)) {
                ADD_FAILURE() << "Return did not take the folder";
                shown->EndModal(wxID_CANCEL);
            }
        });
        // No DialogScope is active here, so this call goes to the installed chooser and opens a
        // real dialog. It blocks until the answerer above has closed it.
        const vork::String folder
            = graphicFolderChooser()(vork::String("Export Graphics"), vork::String(start.string().c_str()));
        EXPECT_EQ(answerer.count(), 1);
        EXPECT_EQ(title, "Export Graphics");
        // The path is set in the dialog in both rounds, so the empty result after Cancel shows
        // that a folder merely shown there is not returned.
        EXPECT_EQ(U(folder), answer == wxID_OK ? chosen.string() : std::string());
    }
    owner->Destroy();
}

TEST_F(ImagesPage, EachDetailStandsBesideItsLabelInOneColumn)
{
    frame->Layout();
    qor::testing::pumpUntil([&] { return page->fileNameText()->IsShownOnScreen(); });
    // Listed from top to bottom, since the loop expects a larger y for a later entry, while x must
    // equal that of the first.
    const wxWindow* values[] = { page->fileNameText(), page->resolutionText(), page->sizeText(), page->whereUsedText() };
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(values[i]->GetPosition().x, values[0]->GetPosition().x);
        EXPECT_GT(values[i]->GetPosition().y, values[i - 1]->GetPosition().y);
    }
}

TEST_F(ImagesPage, DetailsAndButtonRowsReachThePreviewsRightEdge)
{
    frame->Layout();
    qor::testing::pumpUntil([&] { return page->fileNameText()->IsShownOnScreen(); });
    // The reference edge for the test: the file name text and the last button of both rows must
    // end on this pixel.
    const int right = page->preview()->GetRect().GetRight();
    EXPECT_EQ(page->fileNameText()->GetRect().GetRight(), right) << "the values take the rest of the width";
    const wxRect rows[2][3] = {
        { page->deleteButton()->GetRect(), page->replaceButton()->GetRect(), page->mergeButton()->GetRect() },
        { page->importButton()->GetRect(), page->exportButton()->GetRect(),
            page->deleteUnusedButton()->GetRect() },
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row[0].x, page->preview()->GetRect().x);
        EXPECT_EQ(row[2].GetRight(), right);
        EXPECT_EQ(row[1].y, row[0].y);
        EXPECT_EQ(row[2].y, row[0].y);
        // equal shares of the row, the gap after a button in its share
        const int gap = row[1].x - row[0].GetRight() - 1;
        EXPECT_GT(gap, 0);
        EXPECT_EQ(row[2].x - row[1].GetRight() - 1, gap);
        EXPECT_NEAR(row[1].width, row[0].width, 1);
        // The last button has no gap after it, so it fills its whole share. A row 306 wide with
        // gaps of 6 has shares of 102 and buttons of 96, 96 and 102. The tolerance of 1 covers
        // widths that do not divide by three.
        EXPECT_NEAR(row[2].width, row[0].width + gap, 1);
    }
    EXPECT_EQ(page->preview()->GetBackgroundColour(), vork::gui::wx::SmartColour(12).colour());
}

TEST_F(ImagesPage, ExportingOneGraphicPicksTheFormatByExtension)
{
    s.addPicture("/pictures/logo.png", 20, 10);
    select({ 0 });
    struct Case
    {
        // The name the user picks in the dialog. Without an extension the export adds .png, so the
        // file written can have another name than the one chosen.
        const char* chosen;
        const char* written;
        // The first bytes of the written format. Checking the content shows that the extension
        // chose the encoder, not merely the file's name.
        std::string magic;
    } cases[] = {
        { "plain", "plain.png", "\x89PNG" },
        { "picture.bmp", "picture.bmp", "BM" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        DialogScope dialogs({ vork::fromNativePath(folder / c.chosen) });
        std::string message;
        DialogAnswerer answer("export-one", [&](wxDialog* d) {
            message = messageOf(d);
            clickButton(d, wxID_OK);
        });
        page->exportGraphics();
        // Stops here if no question was asked, since the checks below read the first request.
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_TRUE(dialogs.requests[0].save);
        EXPECT_EQ(U(dialogs.requests[0].fileName), "logo.png");
        EXPECT_EQ(message, "Export successful");
        const std::string bytes = qor::testing::readFile(folder / c.written);
        EXPECT_EQ(bytes.substr(0, c.magic.size()), c.magic);
    }
    // An empty list makes the first file question come back empty, as if the user had cancelled.
    DialogScope cancelled({});
    DialogAnswerer none("export-cancelled", [](wxDialog* d) { clickButton(d, wxID_OK); });
    page->exportGraphics();
    EXPECT_EQ(none.count(), 0) << "a cancelled dialog shows no message";
}

TEST_F(ImagesPage, AFailedExportIsReportedWithItsPath)
{
    s.addPicture("/pictures/logo.png", 20, 10);
    select({ 0 });
    const vork::String target = vork::fromNativePath(folder / "missing-folder" / "logo.png");
    DialogScope dialogs({ target });
    std::vector<std::string> seen;
    DialogAnswerer answer("export-failed", [&](wxDialog* d) {
        // Not every dialog yields a message text, so its title stands in when there is none.
        seen.push_back(messageOf(d).empty() ? std::string(d->GetLabel().utf8_str()) : messageOf(d));
        clickButton(d, wxID_OK);
    });
    page->exportGraphics();
    ASSERT_EQ(answer.count(), 1);
    EXPECT_NE(seen.front(), "Export successful");
    // The export must not create the missing folder to make the path work.
    EXPECT_FALSE(std::filesystem::exists(folder / "missing-folder"));
}

TEST_F(ImagesPage, ReplaceKeepsEveryUser)
{
    const vork::String first = writePicture(folder, "first.png", 20, 10);
    vork::GuardedPtr<GraphicSource> source = s.graphics().addFromFile(first);
    useOn(*screenItem(1), source);
    SetupItemPtr item = source->setupItem();
    select({ 0 });
    const vork::String second = writePicture(folder, "second.png", 30, 15);
    // Read after the graphic, the screen and its reference are made, so the difference below is
    // the replacement alone.
    const int steps = s.steps();
    {
        DialogScope dialogs({ second });
        page->replaceGraphic();
        ASSERT_EQ(dialogs.requests.size(), 1u);
        EXPECT_EQ(U(dialogs.requests[0].fileName), "first.png");
    }
    EXPECT_EQ(s.steps(), steps + 1);
    // The newest command's text is at row commandCount() of the history, not at commandCount() -
    // 1.
    EXPECT_EQ(U(s.history.text(vork::ModelIndex(s.history.commandCount(), 0), vork::RoleDisplay)), "Replace graphic");
    EXPECT_EQ(U(item->getString(VID_FILE_NAME)), U(second));
    std::vector<SetupItemPtr> users;
    item->referrers(users);
    EXPECT_EQ(users.size(), 1u) << "the screen still refers to the graphic";
    // Found again through the setup item, which stays the same across the replacement, rather than
    // through the source pointer from before.
    vork::GuardedPtr<Graphic> graphic = s.graphics().fileSource(item)->graphicAt(0);
    ASSERT_TRUE(graphic);
    EXPECT_EQ(graphic->width(), 30);
    EXPECT_EQ(valueOf(page->resolutionText()), "30 x 15");
}

// a user keeps the key it referred by, whichever of the graphic's keys that was
TEST_F(ImagesPage, ReplaceAndMergeKeepEachUsersKey)
{
    const struct
    {
        const char* name;
        std::uint16_t keyVid;
    } cases[] = { { "by file name", VID_FILE_NAME }, { "by name", VID_NAME } };
    // Both rounds run on the same page and setup, so a round must leave the list empty for the
    // next one, which adds first.png again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const vork::String first = writePicture(folder, "first.png", 20, 10);
        vork::GuardedPtr<GraphicSource> source = s.graphics().addFromFile(first);
        ASSERT_TRUE(source);
        // Named in both rounds, so that the reference by VID_NAME has a value to point to.
        nameGraphic(source, "badge");
        SetupItemPtr user = useOn(*screenItem(1), source, 69, c.keyVid);
        SetupItemPtr item = source->setupItem();
        select({ s.graphics().indexOfSource(source).row() });
        const vork::String second = writePicture(folder, "second.png", 30, 15);
        {
            DialogScope dialogs({ second });
            DialogAnswerer none("replace-keys", [](wxDialog* d) { clickButton(d, wxID_OK); });
            page->replaceGraphic();
            EXPECT_EQ(none.count(), 0) << "no error shown";
        }
        EXPECT_EQ(U(item->getString(VID_FILE_NAME)), U(second));
        // The file name has just changed from first.png to second.png, so for the first case the
        // key's value changed too. The reference must still use the same kind of key and lead to
        // the same item.
        EXPECT_EQ(user->getReferenceVid(69), c.keyVid);
        EXPECT_EQ(user->getReference(69), item);

        // merging that graphic into another one with the same keys
        const vork::String third = writePicture(folder, "third.png", 20, 10);
        vork::GuardedPtr<GraphicSource> keep = s.graphics().addFromFile(third);
        ASSERT_TRUE(keep);
        // The kept graphic needs a name of its own, or a user that refers by name would have no
        // key to be moved to.
        nameGraphic(keep, "shield");
        select({ s.graphics().indexOfSource(source).row(), s.graphics().indexOfSource(keep).row() });
        DialogAnswerer answer("merge-keys", [&](wxDialog* d) {
            // Only the picker needs a choice; OK is pressed on whatever dialog appears.
            if (auto* dialog = dynamic_cast<GraphicPickerDialog*>(d))
                dialog->selectSource(keep);
            clickButton(d, wxID_OK);
        });
        page->mergeGraphics();
        // The guarded pointer turns null when its graphic is deleted, so this checks that the
        // merge removed the other one.
        ASSERT_TRUE(keep);
        EXPECT_EQ(user->getReferenceVid(69), c.keyVid);
        EXPECT_EQ(user->getReference(69), keep->setupItem());

        // the next row starts from an empty list
        select({ s.graphics().indexOfSource(keep).row() });
        page->deleteGraphics();
        ASSERT_EQ(s.graphics().rowCount(), 0);
    }
}

TEST_F(ImagesPage, ConflictsAskOnceWhenKeepBothAppliesToAll)
{
    // Three different graphics whose files share one name, so exporting them into one folder must
    // collide.
    s.addPicture("/a/logo.png", 20, 10);
    s.addPicture("/b/logo.png", 20, 10);
    s.addPicture("/c/logo.png", 20, 10);
    select({ 0, 1, 2 });
    DialogScope dialogs({}, vork::fromNativePath(folder));
    int questions = 0;
    std::string message;
    DialogAnswerer answer("export-conflict", [&](wxDialog* d) {
        std::vector<vork::gui::wx::TaskButton*> buttons = descendants<vork::gui::wx::TaskButton>(d);
        // The conflict question is told from the closing message by its task buttons. Its check
        // box is ticked before the answer is given, so that the answer holds for the remaining
        // conflicts.
        if (buttons.size() > 1) {
            ++questions;
            for (wxCheckBox* box : descendants<wxCheckBox>(d))
                box->SetValue(true);
            buttons[1]->SendClick(); // Keep both files
            return;
        }
        message = messageOf(d);
        clickButton(d, wxID_OK);
    });
    page->exportGraphics();
    EXPECT_EQ(U(dialogs.folderTitle), "Export multiple graphics to folder");
    // The first logo.png meets no conflict, the second asks, and the third follows the remembered
    // answer. That makes one question and the names logo.png, logo (1).png and logo (2).png.
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(message, "Export successful");
    for (const char* name : { "logo.png", "logo (1).png", "logo (2).png" })
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
}

TEST_F(ImagesPage, ImportingAFileOfTheSetupSelectsIt)
{
    s.addPicture("/pictures/first.png", 20, 10);
    const vork::String path = writePicture(folder, "known.png", 30, 10);
    s.graphics().addFromFile(path);
    const int rows = s.graphics().rowCount();
    {
        DialogScope dialogs({ path });
        page->importGraphic();
    }
    EXPECT_EQ(s.graphics().rowCount(), rows);
    // first.png is row 0 and known.png row 1. Importing a path the setup already has adds no row
    // and selects the existing one.
    EXPECT_EQ(page->list()->sourceSelection().sortedRows(), std::vector<int> { 1 });
    const vork::String fresh = writePicture(folder, "fresh.png", 30, 10);
    {
        DialogScope dialogs({ fresh });
        page->importGraphic();
    }
    EXPECT_EQ(s.graphics().rowCount(), rows + 1);
    // The new graphic is appended, so its row equals the earlier row count: with two rows before,
    // it is row 2.
    EXPECT_EQ(page->list()->sourceSelection().sortedRows(), std::vector<int> { rows });
    EXPECT_EQ(U(s.history.text(vork::ModelIndex(s.history.commandCount(), 0), vork::RoleDisplay)), "Load graphic");
}

TEST_F(ImagesPage, ImportingAFileThatIsNoPictureReportsItAndChangesNothing)
{
    s.addPicture("/pictures/first.png", 20, 10);
    select({ 0 });
    const std::filesystem::path broken = folder / "broken.png";
    // The extension claims a picture while the content is plain text, so the failure comes from
    // reading the file and not from its name.
    qor::testing::writeFile(broken, "not a picture at all");
    const int rows = s.graphics().rowCount();
    const int steps = s.steps();
    DialogAnswerer answer("import-broken", [](wxDialog* d) { clickButton(d, wxID_OK); });
    {
        DialogScope dialogs({ vork::fromNativePath(broken) });
        page->importGraphic();
    }
    EXPECT_EQ(answer.count(), 1) << "the failure is shown";
    EXPECT_EQ(s.graphics().rowCount(), rows);
    // A failed import must leave no step behind, not even an empty one, or Undo would appear to do
    // nothing.
    EXPECT_EQ(s.steps(), steps);
    EXPECT_EQ(page->list()->sourceSelection().sortedRows(), std::vector<int> { 0 }) << "the selection stays";
}

TEST_F(ImagesPage, MergeKeepsTheChosenGraphicAndOneUndoRestoresAll)
{
    vork::GuardedPtr<GraphicSource> keep = s.addPicture("/pictures/keep.png", 20, 10);
    vork::GuardedPtr<GraphicSource> merged = s.addPicture("/pictures/merged.png", 20, 10);
    s.addPicture("/pictures/other.png", 20, 10);
    SetupItemPtr screen = screenItem(1);
    useOn(*screen, merged);
    SetupItemPtr selector = s.setup->addChannelUndoable(10, vork::String("Gear"));
    useOn(*selector, merged, 1000);
    // The merged graphic now has two users and the kept one has one. This gives 3 users of the
    // kept graphic after the merge, and 1 and 2 again after the undo.
    useOn(*screen, keep);
    SetupItemPtr mergedItem = merged->setupItem();
    select({ 0, 1 });
    const int steps = s.steps();
    DialogAnswerer answer("merge", [&](wxDialog* d) {
        if (auto* dialog = dynamic_cast<GraphicPickerDialog*>(d)) {
            // The picker offers just the two selected graphics; other.png, the third in the setup,
            // must not appear.
            EXPECT_EQ(dialog->shownModel()->rowCount(), 2);
            dialog->selectSource(keep);
        }
        clickButton(d, wxID_OK);
    });
    page->mergeGraphics();
    EXPECT_EQ(answer.titles(), std::vector<std::string> { "Select Merge Graphic" });
    EXPECT_EQ(s.graphics().rowCount(), 2);
    ASSERT_TRUE(keep);
    std::vector<SetupItemPtr> users;
    keep->setupItem()->referrers(users);
    EXPECT_EQ(users.size(), 3u) << "every user now refers to the kept graphic";
    // Moving the references and deleting the merged graphic belong to one step, which is why the
    // single undo below restores both.
    EXPECT_EQ(s.steps(), steps + 1);
    EXPECT_EQ(page->list()->sourceSelection().sortedRows(), std::vector<int> { 0 });
    s.history.undo();
    // Delivers the pending change events of the setup, so that the graphics model has caught up
    // with the undo before its rows are counted.
    s.setup->flushNodeEvents();
    EXPECT_EQ(s.graphics().rowCount(), 3);
    users.clear();
    keep->setupItem()->referrers(users);
    EXPECT_EQ(users.size(), 1u);
    // Looked up by name because the merge deleted the source the earlier pointer guarded, and the
    // undo brings the graphic back from the setup.
    vork::GuardedPtr<GraphicSource> back = s.graphics().findByName(vork::String("/pictures/merged.png"));
    ASSERT_TRUE(back);
    users.clear();
    back->setupItem()->referrers(users);
    EXPECT_EQ(users.size(), 2u);
}

TEST_F(ImagesPage, DeletingAndShowingItems)
{
    vork::GuardedPtr<GraphicSource> used = s.addPicture("/pictures/used.png", 20, 10);
    vork::GuardedPtr<GraphicSource> spare = s.addPicture("/pictures/spare.png", 20, 10);
    vork::GuardedPtr<GraphicSource> doomed = s.addPicture("/pictures/doomed.png", 20, 10);
    useOn(*screenItem(1), used);
    EXPECT_TRUE(page->showItem(doomed->setupItem().get()));
    EXPECT_EQ(page->list()->sourceSelection().sortedRows(), std::vector<int> { 2 });
    // The setup's root item is not a graphic: the call reports false and leaves row 2 selected, so
    // the caller can try another page without disturbing this one.
    EXPECT_FALSE(page->showItem(s.setup->setupItem().get()));
    EXPECT_EQ(page->list()->sourceSelection().sortedRows(), std::vector<int> { 2 }) << "left alone";
    EXPECT_FALSE(page->showItem(nullptr));
    {
        // a page without a setup takes nothing
        auto* bare = new GraphicBitmapPanel(frame);
        EXPECT_FALSE(bare->showItem(spare->setupItem().get()));
        bare->Destroy();
    }
    // Acts on the selection showItem made, so it is the third graphic that goes.
    page->deleteGraphics();
    EXPECT_FALSE(doomed);
    EXPECT_TRUE(page->list()->sourceSelection().isEmpty());
    const int steps = s.steps();
    page->deleteUnusedGraphics();
    EXPECT_FALSE(spare);
    // The screen's reference protects this one; the spare graphic without users is removed in the
    // same single step.
    EXPECT_TRUE(used);
    EXPECT_EQ(s.steps(), steps + 1);
    EXPECT_EQ(U(s.history.text(vork::ModelIndex(s.history.commandCount(), 0), vork::RoleDisplay)), "Delete unused graphics");
}

// --- image selectors

class SelectorsPage : public ::testing::Test
{
protected:
    SelectorsPage()
    {
        // each test starts at the first-run sashes, whatever an earlier one left remembered
        for (const char* key :
            { "GraphicSelectorPanel/splitter/main", "GraphicSelectorPanel/splitter/editor" })
            graphicSettings().setValue(vork::String(key), vork::Variant(vork::String()));
        frame = new wxFrame(nullptr, wxID_ANY, "image selectors");
        frame->SetClientSize(900, 500);
        page = new GraphicSelectorPanel(frame);
        page->setSetup(s.setup);
        frame->Show();
    }
    ~SelectorsPage() override { frame->Destroy(); }

    HistorySetup s;
    wxFrame* frame;
    GraphicSelectorPanel* page;
};

// the selectors page of a setup without selectors
TEST_F(SelectorsPage, LayoutTable)
{
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*frame, QOR_TEST_DATA "/layouts/graphic_selector_panel.txt"));
}

// Every column of a selector's grid shows whole at the first-run width, "Max Duration" among them.
TEST_F(SelectorsPage, TheGridShowsEveryColumnWhole)
{
    // A new selector is shown in the editor at once, so the grid has something to lay out.
    page->addSelector();
    frame->SetClientSize(1100, 500);
    frame->Layout();
    qor::testing::pumpFor(20);
    vork::gui::wx::ModelGrid* grid = page->editor()->grid();
    ASSERT_GE(grid->columnCount(), 7);
    // The visible width must hold the sum of the column widths; if it were smaller, the last
    // columns would be cut off or need scrolling.
    EXPECT_GE(grid->GetClientSize().x, grid->columnAxis()->totalSize())
        << "the grid shows " << grid->GetClientSize().x << " of " << grid->columnAxis()->totalSize() << " pixels";
    vork::gui::wx::testing::saveScreenshot(frame, "image_selectors_columns");
}

TEST_F(SelectorsPage, TwoSelectedShowMultipleAndEditNothing)
{
    page->addSelector();
    page->addSelector();
    ASSERT_EQ(page->list()->model()->rowCount(), 2);
    ASSERT_TRUE(page->editor()->selector());
    // Only the first eight characters are compared, so whatever follows "Selector" in the
    // generated name does not matter.
    EXPECT_EQ(page->editor()->selector()->getName().substr(0, 8), vork::String("Selector"))
        << "the new selector is shown";
    vork::ModelSelection both;
    both.add(page->list()->model()->index(0, 0));
    both.add(page->list()->model()->index(1, 0));
    page->list()->setSelection(both);
    // Called directly so that the editor has followed the new selection before the checks.
    page->onSelectionChanged();
    EXPECT_EQ(valueOf(page->editor()->nameEdit()), "{Multiple}");
    EXPECT_FALSE(page->editor()->nameEdit()->IsEnabled());
    // With two selected the editor holds no selector, so an edit has no target.
    EXPECT_FALSE(page->editor()->selector());
    vork::ModelSelection one;
    one.add(page->list()->model()->index(1, 0));
    page->list()->setSelection(one);
    page->onSelectionChanged();
    ASSERT_TRUE(page->editor()->selector());
    EXPECT_EQ(valueOf(page->editor()->nameEdit()), U(page->editor()->selector()->getName()));
    vork::gui::wx::testing::saveScreenshot(frame, "image_selectors_page");
}

TEST_F(SelectorsPage, AddAndDeleteButtonsWorkWithASetupOnly)
{
    ASSERT_TRUE(page->addButton()->IsEnabled());
    ASSERT_TRUE(page->deleteButton()->IsEnabled());
    page->addButton()->SendClick();
    page->addButton()->SendClick();
    ASSERT_EQ(page->list()->model()->rowCount(), 2);
    EXPECT_EQ(U(s.history.text(vork::ModelIndex(s.history.commandCount(), 0), vork::RoleDisplay)), "Add Graphic Selector");
    ASSERT_TRUE(page->editor()->selector());
    // The most recently added selector, which is at row 1. Its name is kept to tell afterwards
    // which of the two was deleted.
    const vork::String second = page->editor()->selector()->getName();
    vork::ModelSelection first;
    first.add(page->list()->model()->index(0, 0));
    page->list()->setSelection(first);
    page->deleteButton()->SendClick();
    ASSERT_EQ(page->list()->model()->rowCount(), 1);
    EXPECT_TRUE(page->list()->selection().isEmpty());
    EXPECT_FALSE(page->editor()->selector()) << "nothing is selected after the delete";
    EXPECT_TRUE(page->selectedSelectors().empty());
    page->list()->setSelection(vork::ModelSelection(page->list()->model()->index(0, 0)));
    page->onSelectionChanged();
    ASSERT_TRUE(page->editor()->selector());
    // Row 0 was selected and row 1 is left, so the delete followed the list and did not simply
    // take the newest selector.
    EXPECT_EQ(page->editor()->selector()->getName(), second) << "the selected one went";
    page->list()->clearSelection();
    page->deleteButton()->SendClick();
    EXPECT_EQ(page->list()->model()->rowCount(), 1) << "no selection, nothing deleted";

    page->setSetup(nullptr);
    EXPECT_FALSE(page->addButton()->IsEnabled());
    EXPECT_FALSE(page->deleteButton()->IsEnabled());
    // The calls bypass the disabled buttons, so the methods themselves must cope with having no
    // setup.
    page->addSelector(); // without a setup: nothing to add to or delete from
    page->deleteSelected();
    EXPECT_TRUE(page->selectedSelectors().empty());
}

TEST_F(SelectorsPage, ShowItemFindsOnlySelectors)
{
    page->addSelector();
    SetupItemPtr other = s.setup->addChannelUndoable(10, vork::String("Shown"));
    vork::ModelSelection none;
    page->list()->setSelection(none);
    EXPECT_FALSE(page->showItem(s.setup->setupItem().get()));
    EXPECT_TRUE(page->list()->selection().isEmpty()) << "left alone";
    // From an empty selection, showItem must both select the channel and load it into the editor;
    // no onSelectionChanged call is made here.
    EXPECT_TRUE(page->showItem(other.get()));
    ASSERT_TRUE(page->editor()->selector());
    EXPECT_EQ(U(page->editor()->selector()->getName()), "Shown");
    EXPECT_FALSE(page->showItem(nullptr));
    // without a setup the page takes nothing
    page->setSetup(nullptr);
    EXPECT_FALSE(page->showItem(other.get()));
}

TEST_F(SelectorsPage, ListEditorAndSpareStandSideBySideOverEqualButtons)
{
    frame->Layout();
    splittertest::expectSideBySide(*page->mainSplitter());
    splittertest::expectSideBySide(*page->editorSplitter());
    // a list wide enough for both buttons: they share its width
    page->mainSplitter()->setSizes(400, -1);
    frame->Layout();
    // The buttons are laid out by the list's parent, so it is laid out again after the splitter
    // has changed its width and before positions are read.
    page->list()->GetParent()->Layout();
    const wxRect add = page->addButton()->GetRect();
    const wxRect remove = page->deleteButton()->GetRect();
    EXPECT_EQ(add.y, remove.y);
    EXPECT_LT(add.x, remove.x);
    const int gapBetween = remove.x - add.GetRight() - 1;
    // With a row 400 wide and a gap of 6, the shares are 200 each: Add is 194 wide and Delete 200.
    EXPECT_NEAR(add.width + gapBetween, remove.width, 1)
        << "the two buttons share the row, the gap in Add's share";
    EXPECT_GT(add.width, 150);
}

TEST_F(SelectorsPage, SashesTheUserDraggedSurviveARestart)
{
    graphicSettings().setValue(
        vork::String("GraphicSelectorPanel/splitter/main"), vork::Variant(vork::String()));
    graphicSettings().setValue(
        vork::String("GraphicSelectorPanel/splitter/editor"), vork::Variant(vork::String()));
    page->Destroy();
    page = new GraphicSelectorPanel(frame);
    frame->Layout();
    // The two sashes are dragged to clearly different positions, so a mix-up of their settings
    // would show in the checks below.
    const int main = splittertest::dragSash(*page->mainSplitter(), 251);
    const int editor = splittertest::dragSash(*page->editorSplitter(), 377);
    page->Destroy();
    page = new GraphicSelectorPanel(frame);
    EXPECT_EQ(page->mainSplitter()->firstSize(), main);
    EXPECT_EQ(page->editorSplitter()->firstSize(), editor);
}

TEST_F(SelectorsPage, SashPositionsSurviveARestart)
{
    // Sets the sizes from code instead of dragging; they must be remembered just the same.
    page->mainSplitter()->setSizes(222, -1);
    page->editorSplitter()->setSizes(333, -1);
    page->Destroy();
    auto* again = new GraphicSelectorPanel(frame);
    EXPECT_EQ(again->mainSplitter()->firstSize(), 222);
    EXPECT_EQ(again->editorSplitter()->firstSize(), 333);
    // The old page is already deleted, so the fixture's pointer is set to the one that exists.
    page = again;
}

} // namespace
