// The archive explorer over a fake archive kept in a folder (one file per version of each item): the
// checks before it opens, the tree, the version rows, the View, Edit and Comment buttons, and the
// comparison of a document with an archived version.
#include "editor/options/archive_explorer.h"

#include "editor/database/tests/database_fixture.h"
#include "editor/document/export_prompts.h"
#include "editor/document/sgb_document.h"
#include "platform/ui/scripted_ui.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <filesystem>
#include <map>

namespace editor {
namespace {

namespace fs = std::filesystem;
namespace wxt = vork::gui::wx::testing;

// Projects are folders below the root ("$/" is the root); each file item is a folder holding one file
// per version, named by its number.
class FolderArchive : public VArchiveLink
{
public:
    // The root is only remembered, not created. Until AddVersion makes a folder below it,
    // selecting "$/" answers ItemNotFound, which one test uses as its unreadable archive.
    explicit FolderArchive(fs::path root)
        : mRoot(std::move(root))
    {
    }
    // One switch for the whole connection: it answers IsInitialized and IsConnected and decides
    // whether Connect returns 0.
    bool initialized = true;
    // Keyed by the full item name, such as "$/Car/Car.zod". It is filled apart from the version
    // files, so a test has to keep the two in step.
    std::map<std::string, VSourceSafeHistory> histories;
    // The check-out state and the success of asking for it are set separately: statusAnswer can
    // report a failure whatever checkoutStatus holds.
    int checkoutStatus = 0;
    int statusAnswer = VSourceSafeInterface::OK;
    int checkOutAnswer = VSourceSafeInterface::OK;
    // Counts the attempts, refused ones included.
    int checkOuts = 0;
    std::string outUser = "bob";
    std::string outMachine = "PC7";
    std::string outFolder = "/elsewhere";

    // Version 2 of "$/Car/Car.zod" becomes the file Car/Car.zod/2 below the root. Creating the
    // parent folders also creates the projects, so these need no call of their own.
    void AddVersion(const std::string& spec, long version, const std::string& text)
    {
        const fs::path folder = Folder(spec);
        fs::create_directories(folder);
        qor::testing::writeFile(folder / std::to_string(version), text);
    }
    bool IsInitialized() const override { return initialized; }
    bool IsConnected() const override { return initialized; }
    int Connect(const std::string&, const std::string&) override { return initialized ? 0 : 16; }
    // Sets the item that ListProject, GetHistory and Get work on afterwards. An item that does not
    // exist leaves the earlier one current.
    int SelectItem(const std::string& spec, const std::string&) override
    {
        if (!fs::exists(Folder(spec)))
            return VSourceSafeInterface::ItemNotFound;
        mCurrent = spec;
        return VSourceSafeInterface::OK;
    }
    int ListProject(VSourceSafeProjectList& list) override
    {
        list.name = mCurrent;
        std::vector<std::pair<std::string, bool>> entries;
        for (const auto& entry : fs::directory_iterator(Folder(mCurrent))) {
            const std::string name = entry.path().filename().string();
            // On disk an item with versions is a folder just like a project, so the dot in the
            // name has to tell them apart: "Car.zod" is a file, "Car" a project. Project names in
            // these tests must therefore contain no dot.
            const bool isFile = name.find('.') != std::string::npos;
            // The root name already ends in a slash: below "$/" the entry is "$/Car", below
            // "$/Car" it is "$/Car/Networks".
            entries.emplace_back((mCurrent == "$/" ? "$/" : mCurrent + "/") + name, !isFile);
        }
        // A directory iterator gives no fixed order; sorting makes the listing the same on every
        // run.
        std::sort(entries.begin(), entries.end());
        list.entries = entries;
        return VSourceSafeInterface::OK;
    }
    int GetHistory(VSourceSafeHistory& list) override
    {
        // An item without a history gets an empty one from the map's operator[], and the call
        // still succeeds.
        list = histories[mCurrent];
        return VSourceSafeInterface::OK;
    }
    int Get(long version, const std::string& localPath) override
    {
        // With an error code copy_file does not throw, so a missing version or a missing target
        // folder comes back as GetFailed. Overwriting is allowed because several versions may be
        // fetched to the same local path in turn.
        std::error_code error;
        fs::copy_file(Folder(mCurrent) / std::to_string(version), localPath, fs::copy_options::overwrite_existing, error);
        return error ? VSourceSafeInterface::GetFailed : VSourceSafeInterface::OK;
    }
    // The output values are filled in even when statusAnswer is a failure, so a caller that
    // ignores the result would see a plausible state.
    int GetCheckoutStatus(int& status, std::string& user, std::string& machine, std::string& folder) override
    {
        status = checkoutStatus;
        user = outUser;
        machine = outMachine;
        folder = outFolder;
        return statusAnswer;
    }
    // Only counts and answers: no file reaches the working folder and checkoutStatus stays as it
    // was.
    int CheckOut() override
    {
        ++checkOuts;
        return checkOutAnswer;
    }

private:
    fs::path Folder(const std::string& spec) const
    {
        // Dropping the two characters "$/" leaves a path relative to the root, so "$/Car/Car.zod"
        // becomes Car/Car.zod. Names have to start with "$/".
        return spec == "$/" ? mRoot : mRoot / spec.substr(2);
    }
    fs::path mRoot;
    std::string mCurrent = "$/";
};

// A history row by the fixed user "ann"; the fields not set here keep their defaults.
VSourceSafeHistoryEntry entry(const char* action, long version, const char* comment)
{
    VSourceSafeHistoryEntry e;
    e.userName = "ann";
    e.action = action;
    e.versionNumber = version;
    e.comment = comment;
    return e;
}

class ArchiveExplorer : public ::testing::Test
{
protected:
    // Car has two versions but three history rows, as the label is a row of its own with version
    // number 0. Its comment has two lines, for the tests of the shortened and the full text.
    // Body.dbc lies in a project below Car and has no history, which gives the tree a file below a
    // database.
    std::unique_ptr<FolderArchive> MakeArchive()
    {
        auto archive = std::make_unique<FolderArchive>(qor::testing::scratchFolder() / "archive");
        archive->AddVersion("$/Car/Car.zod", 1, "first");
        archive->AddVersion("$/Car/Car.zod", 2, "second");
        archive->AddVersion("$/Car/Networks/Body.dbc", 1, "body");
        archive->histories["$/Car/Car.zod"].entries = { entry("Labeled \"Release\"", 0, "Release 2\r\nall green"),
            entry("Checked in", 2, "second"), entry("Created", 1, "") };
        return archive;
    }
    // Lives for the whole test, so its texts pile up over several actions. Tests either expect the
    // running total or remember the count before an action.
    platform::ui::ScriptedUi ui;
    std::string working = (qor::testing::scratchFolder() / "work").string();
};

TEST_F(ArchiveExplorer, AnUninitializedInterfaceEndsBeforeTheDialog)
{
    auto archive = MakeArchive();
    // Has to be set before the archive is moved into the explorer.
    archive->initialized = false;
    VSgbArchiveExplorer explorer(std::move(archive), working, VSgbArchiveExplorer::kOpenFromArchive, nullptr);
    EXPECT_FALSE(explorer.Prepare());
    EXPECT_EQ(ui.texts(), (std::vector<std::string> { "The interface to SourceSafe could not be initialized." }));
}

TEST_F(ArchiveExplorer, AnArchiveThatCannotBeReadEndsBeforeTheDialog)
{
    // No version is added, so the root folder does not exist. The interface itself reports that it
    // is initialized, which makes this a different failure from the test above.
    auto archive = std::make_unique<FolderArchive>(qor::testing::scratchFolder() / "no_archive");
    VSgbArchiveExplorer explorer(std::move(archive), working, VSgbArchiveExplorer::kOpenFromArchive, nullptr);
    EXPECT_FALSE(explorer.Prepare());
    EXPECT_EQ(ui.texts(), (std::vector<std::string> { "Error when accessing the archive." }));
}

TEST_F(ArchiveExplorer, RowsViewAndEdit)
{
    auto archive = MakeArchive();
    // Moving the unique_ptr does not move the object, so the reference stays good while the
    // explorer owns the archive.
    FolderArchive& fake = *archive;
    VSgbArchiveExplorer explorer(std::move(archive), working, VSgbArchiveExplorer::kOpenFromArchive, nullptr);
    std::vector<std::string> opened;
    // A temporary file is read at once, so its text proves which version was fetched. For an edit
    // only the path is noted, since the fake's check-out writes no file that could be read.
    explorer.openDocument = [&](const std::string& file, const std::string& local, bool temporary) {
        opened.push_back((temporary ? qor::testing::readFile(file) : std::string("edit")) + "@" + local);
        return true;
    };
    ASSERT_TRUE(explorer.Prepare());
    ASSERT_TRUE(explorer.CreateModeless());
    explorer.Show();
    ASSERT_TRUE(explorer.SelectDatabase("Car"));
    wxListView* rows = explorer.Versions();
    std::vector<std::string> headings;
    for (int column = 0; column < rows->GetColumnCount(); ++column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        rows->GetColumn(column, item);
        headings.push_back(item.GetText().utf8_string());
    }
    EXPECT_EQ(headings, (std::vector<std::string> { "User", "Date", "Action", "Comment" }));
    ASSERT_EQ(rows->GetItemCount(), 3);
    // The history numbers are 0, 2 and 1, while the rows carry 2, 2 and 1: the label row takes
    // over the 2 of the row after it.
    EXPECT_EQ(rows->GetItemData(0), 2) << "a label takes the version below it";
    EXPECT_EQ(rows->GetItemData(1), 2);
    EXPECT_EQ(rows->GetItemData(2), 1);
    // The list shows the first line of "Release 2\r\nall green" and marks the rest with dots.
    EXPECT_EQ(rows->GetItemText(0, 3), "Release 2...");
    wxt::saveScreenshot(&explorer, "archive_explorer");

    // Edit on the second row: the warning, nothing checked out or opened.
    rows->Select(1);
    explorer.OnEdit();
    EXPECT_EQ(ui.texts(), (std::vector<std::string> { "Please choose a data version to open." }));
    EXPECT_EQ(fake.checkOuts, 0);
    EXPECT_TRUE(opened.empty());

    // View of the third row retrieves version 1.
    rows->Select(1, false);
    // The list allows several selected rows, so the earlier one was cleared first; otherwise two
    // would be chosen here.
    rows->Select(2);
    explorer.OnView();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "first@" + working + "/Car.zod");

    // Edit with the newest row checks the item out and opens the working copy.
    rows->Select(2, false);
    // Row 0 is the label, yet it carries version 2, the newest, so Edit accepts it.
    rows->Select(0);
    explorer.OnEdit();
    EXPECT_EQ(fake.checkOuts, 1);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], "edit@" + working + "/Car.zod");
    EXPECT_EQ(ui.texts().size(), 1u) << "the status was read: no warning";

    // A check-out status the server cannot tell is warned about; the check-out still follows.
    fake.statusAnswer = VSourceSafeInterface::ItemNotFound;
    // Row 0 is still selected, so the failed status query is the only difference from the Edit
    // before.
    explorer.OnEdit();
    ASSERT_EQ(ui.texts().size(), 2u);
    EXPECT_EQ(ui.texts()[1], "The check-out state of $/Car/Car.zod could not be read.");
    EXPECT_EQ(fake.checkOuts, 2);
}

// the tree of checked-in data and the version rows of a selected database, in each mode's buttons
TEST_F(ArchiveExplorer, LayoutTable)
{
    const struct
    {
        VSgbArchiveExplorer::Mode mode;
        const char* table;
    } cases[] = { { VSgbArchiveExplorer::kOpenFromArchive, QOR_TEST_DATA "/layouts/archive_explorer.txt" },
        { VSgbArchiveExplorer::kDifferenceToArchive, QOR_TEST_DATA "/layouts/archive_difference.txt" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // The explorer takes the archive over, so each mode gets a new one.
        VSgbArchiveExplorer explorer(MakeArchive(), working, c.mode, nullptr);
        ASSERT_TRUE(explorer.Prepare());
        ASSERT_TRUE(explorer.CreateModeless());
        explorer.Show();
        ASSERT_TRUE(explorer.SelectDatabase("Car"));
        // An older version is chosen, so the tables record the buttons in that state.
        explorer.Versions()->Select(1);
        EXPECT_TRUE(qor::testing::matchesLayoutTable(explorer, c.table));
    }
}

// Edit is offered for a database with no version row or its newest one chosen, never for a file
// below it; Comment once a row is chosen.
TEST_F(ArchiveExplorer, EditIsOfferedForADatabaseAndItsNewestVersionOnly)
{
    VSgbArchiveExplorer explorer(MakeArchive(), working, VSgbArchiveExplorer::kOpenFromArchive, nullptr);
    ASSERT_TRUE(explorer.Prepare());
    ASSERT_TRUE(explorer.CreateModeless());
    explorer.Show();
    wxWindow* edit = explorer.FindWindow(VSgbArchiveExplorer::kEdit);
    wxWindow* comment = explorer.FindWindow(VSgbArchiveExplorer::kComment);
    EXPECT_FALSE(edit->IsEnabled()) << "nothing chosen";
    ASSERT_TRUE(explorer.SelectDatabase("Car"));
    EXPECT_TRUE(edit->IsEnabled()) << "the database, no row";
    EXPECT_FALSE(comment->IsEnabled());
    wxListView* rows = explorer.Versions();
    rows->Select(0);
    EXPECT_TRUE(edit->IsEnabled()) << "the newest row";
    EXPECT_TRUE(comment->IsEnabled());
    rows->Select(0, false);
    rows->Select(1);
    EXPECT_FALSE(edit->IsEnabled()) << "an older row";
    // Row 1 is still selected, so the newest row is now one of two, and that is enough to withdraw
    // Edit.
    rows->Select(0);
    EXPECT_FALSE(edit->IsEnabled()) << "two rows";
    // a file below the database: its group, then the file
    wxTreeCtrl* tree = explorer.Tree();
    wxTreeItemIdValue cookie;
    // The way down the tree is root, database, group, file: Car, its group, then Body. Each level
    // needs a cookie of its own.
    wxTreeItemId car = tree->GetFirstChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(car.IsOk());
    tree->Expand(car);
    wxTreeItemIdValue groupCookie;
    wxTreeItemId group = tree->GetFirstChild(car, groupCookie);
    ASSERT_TRUE(group.IsOk());
    wxTreeItemIdValue leafCookie;
    wxTreeItemId leaf = tree->GetFirstChild(group, leafCookie);
    ASSERT_TRUE(leaf.IsOk());
    tree->SelectItem(leaf);
    EXPECT_EQ(tree->GetItemText(leaf).utf8_string(), "Body");
    EXPECT_FALSE(edit->IsEnabled()) << "a file below the database";
    EXPECT_FALSE(comment->IsEnabled());
}

// Edit follows the item's check-out state: it checks out what nobody has, opens what this user has
// here or in another folder, and warns about the rest without opening anything.
TEST_F(ArchiveExplorer, EditFollowsTheCheckOutState)
{
    // Here checkOuts is the number of calls expected, and an empty opened means that no document
    // may be opened. A refused check-out still counts as one call but opens nothing. For the
    // folder "/elsewhere" the expected document is "/elsewhere/Car.zod" and not the working copy.
    const struct
    {
        const char* name;
        int status;
        int checkOutAnswer;
        int checkOuts;
        std::string opened;
        std::vector<std::string> texts;
    } cases[] = {
        { "not checked out", VSourceSafeInterface::NotCheckedOutByYou, VSourceSafeInterface::OK, 1,
            "edit@" + working + "/Car.zod", {} },
        { "refused check-out", VSourceSafeInterface::NotCheckedOutByYou, VSourceSafeInterface::GeneralError, 1, "",
            { "$/Car/Car.zod could not be checked out." } },
        { "checked out by you", VSourceSafeInterface::CheckedOutByYou, VSourceSafeInterface::OK, 0,
            "edit@" + working + "/Car.zod", {} },
        { "by you on another computer", VSourceSafeInterface::CheckedOutByYouElsewhere, VSourceSafeInterface::OK, 0,
            "", { "$/Car/Car.zod is checked out by you on the computer PC7." } },
        { "by you to another folder", VSourceSafeInterface::CheckedOutByYouToAnotherFolder, VSourceSafeInterface::OK,
            0, "edit@/elsewhere/Car.zod", {} },
        { "by another user", VSourceSafeInterface::CheckedOutByAnother, VSourceSafeInterface::OK, 0, "",
            { "$/Car/Car.zod is checked out by bob." } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto archive = MakeArchive();
        FolderArchive& fake = *archive;
        // The state is set through the reference before the explorer gets the archive, so it holds
        // from Prepare on.
        fake.checkoutStatus = c.status;
        fake.checkOutAnswer = c.checkOutAnswer;
        VSgbArchiveExplorer explorer(std::move(archive), working, VSgbArchiveExplorer::kOpenFromArchive, nullptr);
        std::vector<std::string> opened;
        explorer.openDocument = [&](const std::string&, const std::string& local, bool temporary) {
            opened.push_back((temporary ? "view@" : "edit@") + local);
            return true;
        };
        ASSERT_TRUE(explorer.Prepare());
        ASSERT_TRUE(explorer.CreateModeless());
        explorer.Show();
        ASSERT_TRUE(explorer.SelectDatabase("Car"));
        explorer.Versions()->Select(0);
        // All cases share one ScriptedUi, so only the texts added after this point belong to the
        // current case.
        const std::size_t told = ui.texts().size();
        explorer.OnEdit();
        EXPECT_EQ(fake.checkOuts, c.checkOuts);
        EXPECT_EQ(opened, c.opened.empty() ? std::vector<std::string> {} : std::vector<std::string> { c.opened });
        // Kept in a variable so that both iterators below come from the same vector.
        const std::vector<std::string> texts = ui.texts();
        EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(told), texts.end()), c.texts);
    }
}

TEST_F(ArchiveExplorer, CommentShowsTheWholeCommentOfTheOneSelectedRow)
{
    VSgbArchiveExplorer explorer(MakeArchive(), working, VSgbArchiveExplorer::kOpenFromArchive, nullptr);
    ASSERT_TRUE(explorer.Prepare());
    ASSERT_TRUE(explorer.CreateModeless());
    explorer.Show();
    ASSERT_TRUE(explorer.SelectDatabase("Car"));
    wxListView* rows = explorer.Versions();
    wxWindow* comment = explorer.FindWindow(VSgbArchiveExplorer::kComment);
    EXPECT_FALSE(comment->IsEnabled());
    std::vector<std::string> shown;
    // The text's four margins, then the OK button's right and bottom ones: one width all round.
    std::vector<std::vector<int>> margins;
    // Runs while OnComment has its dialog open and has to close it, or OnComment would not return.
    // Each dialog adds one "title|text" entry; a "?" in place of the text means that the expected
    // dialog or its text control was not found.
    wxt::DialogAnswerer answerer("archive_comment", [&shown, &margins](wxDialog* dialog) {
        auto* viewer = dynamic_cast<VArchiveCommentDialog*>(dialog);
        auto* text = viewer ? dynamic_cast<wxTextCtrl*>(viewer->FindWindow(VArchiveCommentDialog::kText)) : nullptr;
        shown.push_back(dialog->GetTitle().utf8_string() + "|" + (text ? text->GetValue().utf8_string() : std::string("?")));
        wxWindow* ok = dialog->FindWindow(wxID_OK);
        if (text && ok) {
            const wxSize client = dialog->GetClientSize();
            const wxRect box = text->GetRect();
            const wxRect button = ok->GetRect();
            // wxRect::GetRight and GetBottom name the last pixel inside the rectangle, hence the
            // extra 1. With a client width of 300 and a text box at x 10 that is 280 wide,
            // GetRight is 289 and the margin 300 - 289 - 1 = 10.
            margins.push_back({ box.x, box.y, client.x - box.GetRight() - 1, button.y - box.GetBottom() - 1,
                client.x - button.GetRight() - 1, client.y - button.GetBottom() - 1 });
        }
        wxt::clickButton(dialog, wxID_OK);
    });
    struct Case
    {
        const char* name;
        std::vector<long> selected;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        // A label's comment in full, under the item and the version it carries.
        { "first row", { 0 }, { "Comment of $/Car/Car.zod, version 2|Release 2\nall green" } },
        { "third row", { 2 }, { "Comment of $/Car/Car.zod, version 1|" } },
        { "two rows", { 0, 1 }, {} },
        { "no row", {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        // Every row is set or cleared explicitly, so no selection is left over from the case
        // before.
        for (long row = 0; row < rows->GetItemCount(); ++row)
            rows->Select(row, std::find(c.selected.begin(), c.selected.end(), row) != c.selected.end());
        // The button is enabled for two rows as well; it is OnComment that then shows nothing.
        EXPECT_EQ(comment->IsEnabled(), !c.selected.empty());
        explorer.OnComment();
        // Line breaks are compared as plain "\n", whether or not the text control hands back the
        // "\r" of the stored comment.
        for (std::string& text : shown)
            text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
        EXPECT_EQ(shown, c.shown);
    }
    // Two of the four cases open a dialog, the ones with exactly one row.
    ASSERT_EQ(margins.size(), 2u);
    for (const std::vector<int>& each : margins) {
        // Six margins of zero would also pass the comparison below, so zero is ruled out first.
        EXPECT_GT(each[0], 0);
        // between the text and the button both margins add up
        EXPECT_EQ(each, (std::vector<int> { each[0], each[0], each[0], 2 * each[0], each[0], each[0] }));
    }
}

// Replaces the function that opens a comparison with one that only records its arguments, so the
// tests see what would be compared without a comparison window. The open document has no messages
// while the archived versions have one and two, so the message count tells which version was
// loaded.
class ArchiveDifference : public testing::DatabaseFixture
{
protected:
    void SetUp() override
    {
        testing::DatabaseFixture::SetUp();
        // The opener is shared beyond this test and the lambda captures the fixture, so the
        // previous one is kept and put back in TearDown.
        previous = SetComparisonOpener([this](VSgbDatabaseDocument& document, VSgbDatabaseDocument& other,
                                           const std::string& first, const std::string& second) {
            // One line per comparison: both titles, 1 if the first document is the open one, the
            // other document's message count, and whether its file is deleted on closing. Version
            // 1 gives "…/Body; 1 | <own path> | 1 | 1 | temporary".
            compared.push_back(first + " | " + second + " | "
                + std::to_string(&document == &active) + " | " + std::to_string(other.GetDatabase().GetMessageList().size())
                + " | " + (other.mDeleteFileOnClose ? "temporary" : "kept"));
        });
        ASSERT_TRUE(active.OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1\n", "Body.dbc")));
    }
    void TearDown() override
    {
        SetComparisonOpener(previous);
        testing::DatabaseFixture::TearDown();
    }
    std::unique_ptr<FolderArchive> MakeArchive()
    {
        auto archive = std::make_unique<FolderArchive>(qor::testing::scratchFolder() / "diff_archive");
        archive->AddVersion("$/Body/Body.dbc", 1, std::string(testing::kHeader) + "BU_: N1\nBO_ 1 A: 8 N1\n");
        archive->AddVersion("$/Body/Body.dbc", 2, std::string(testing::kHeader) + "BU_: N1\nBO_ 1 A: 8 N1\nBO_ 2 B: 8 N1\n");
        archive->histories["$/Body/Body.dbc"].entries = { entry("Checked in", 2, "two"), entry("Created", 1, "one") };
        return archive;
    }
    VSgbComparisonOpener previous;
    std::vector<std::string> compared;
    VSgbDatabaseDocument active;
    std::string working = (qor::testing::scratchFolder() / "diff_work").string();
};

TEST_F(ArchiveDifference, TheChosenVersionIsComparedWithTheDocument)
{
    struct Case
    {
        const char* name;
        long row; ///< -1: none selected (the newest version)
        bool chooseDatabase;
        std::vector<std::string> compared;
        int dialogs;
    };
    const std::string own = active.GetPathName();
    const Case cases[] = {
        { "older version", 1, true, { working + "/Body; 1 | " + own + " | 1 | 1 | temporary" }, 1 },
        { "no row: the newest", -1, true, { working + "/Body; 2 | " + own + " | 1 | 2 | temporary" }, 1 },
        // Without a database node the warning comes and the explorer stays until closed.
        { "no database", -1, false, {}, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        compared.clear();
        // New for each case, so the check of its texts at the end sees this case alone.
        platform::ui::ScriptedUi ui;
        // Acts as the user while RunArchiveDifference waits in its modal dialog: chooses the
        // database and the row, then asks for the difference.
        wxt::DialogAnswerer answerer("archive_difference", [&c](wxDialog* dialog) {
            auto* explorer = dynamic_cast<VSgbArchiveExplorer*>(dialog);
            ASSERT_NE(explorer, nullptr);
            EXPECT_FALSE(explorer->FindWindow(VSgbArchiveExplorer::kView)->IsShown());
            EXPECT_TRUE(explorer->FindWindow(VSgbArchiveExplorer::kDifference)->IsShown());
            if (c.chooseDatabase)
                explorer->SelectDatabase("Body");
            if (c.row >= 0)
                explorer->Versions()->Select(c.row);
            explorer->OnDifference();
            // A successful comparison ends the dialog by itself. After the warning it is still
            // open, and RunArchiveDifference would not return unless it is cancelled here.
            if (explorer->IsModal())
                explorer->EndModal(wxID_CANCEL);
        });
        const bool done = RunArchiveDifference(active, MakeArchive(), "archive", "ann", working, nullptr);
        // The result is true exactly in the cases that reach the comparison opener.
        EXPECT_EQ(done, !c.compared.empty());
        EXPECT_EQ(compared, c.compared);
        EXPECT_EQ(answerer.count(), c.dialogs);
        EXPECT_EQ(answerer.titles(), (std::vector<std::string> { "Difference To Archive" }));
        // A text is expected only where no database was chosen.
        EXPECT_EQ(ui.texts().empty(), c.chooseDatabase) << ::testing::PrintToString(ui.texts());
    }
}

TEST_F(ArchiveDifference, WithoutTheServerTheMissingInterfaceIsToldAndNothingOpens)
{
    platform::ui::ScriptedUi ui;
    auto archive = MakeArchive();
    archive->initialized = false;
    // No dialog is expected. Should one open after all, it is cancelled, so the test fails on the
    // count instead of waiting for input.
    wxt::DialogAnswerer answerer("archive_difference_none", [](wxDialog* dialog) { dialog->EndModal(wxID_CANCEL); });
    EXPECT_FALSE(RunArchiveDifference(active, std::move(archive), "archive", "ann", working, nullptr));
    EXPECT_EQ(answerer.count(), 0);
    EXPECT_EQ(ui.texts(), (std::vector<std::string> { "The interface to SourceSafe could not be initialized." }));
    EXPECT_TRUE(compared.empty());
}

} // namespace
} // namespace editor
