// The difference list in a real window over two databases read from DBC files: levels, the filter
// of differences, the take-over commands, the export command and the colours of its lines.
#include "editor/compare/gui/diff_list_view.h"

#include "editor/commands/command.h"
#include "editor/compare/gui/export_diff_dialog.h"
#include "editor/compare/gui/info_pane.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/document/sgb_document.h"
#include "editor/settings/editor_settings.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <filesystem>

namespace editor {
namespace {

namespace wxt = vork::gui::wx::testing;

// Drives the difference list in a real frame, from DBC text to the changed document. The fixture
// writes two texts to files, opens each as a document and puts the pane and the view over them;
// the tests then send commands and read back rows, levels, files and documents. This text is the
// side that copies change, the other one the side they take from. They differ in the unit of S1,
// in M2, which only this side has, and in M3, which only the reference has. The documents have to
// outlive the view that watches them, which sets the order in Open and TearDown.
constexpr char kDatabase[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "km" N2
 SG_ S2 : 8|8@1+ (2,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ S3 : 0|8@1+ (1,0) [0|255] "" N1
)";
// M3 has the identifier 300, which the list and the export show as 0x12C.
constexpr char kReference[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "mi" N2
 SG_ S2 : 8|8@1+ (2,0) [0|255] "" N2
BO_ 300 M3: 8 N2
)";

// SetUp makes only the frame; each test calls Open with the contents it needs, or builds just the
// pane. The view and the pane are child windows that the frame destroys, so they are held as plain
// pointers, while the fixture owns the documents.
class DiffListViewTest : public testing::DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        frame = new wxFrame(nullptr, wxID_ANY, "Difference", wxDefaultPosition, wxSize(760, 420));
    }
    void TearDown() override
    {
        frame->Destroy();
        // A frame is deleted later from the event loop, not inside Destroy. Events are therefore
        // pumped before the documents are released, so that the view is gone first.
        qor::testing::pumpFor(20);
        database.reset();
        reference.reset();
        DatabaseFixture::TearDown();
    }
    std::unique_ptr<VSgbDatabaseDocument> OpenDocument(const std::string& body, const std::string& folder,
        bool readOnly = false)
    {
        // The bodies hold only the part after the common header. Both files have the same name, so
        // the folder keeps the database and the reference apart.
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + body, folder + "/bus.dbc");
        auto document = std::make_unique<VSgbDatabaseDocument>();
        // EXPECT is used because the ASSERT macros return without a value and don't compile in a
        // function that returns a document.
        EXPECT_TRUE(readOnly ? document->OpenReadOnly(path, true) : document->OnOpenDocument(path));
        return document;
    }
    void Open(const char* databaseBody = kDatabase, const char* referenceBody = kReference, bool readOnly = false)
    {
        // a second open in one test: the last view goes before the documents it watches
        if (view) {
            // Detaching the sizer deletes it before its windows go. Child windows, unlike the
            // frame, are deleted inside Destroy, so no events need pumping before the documents
            // are replaced below.
            frame->SetSizer(nullptr);
            view->Destroy();
            pane->Destroy();
            view = nullptr;
            pane = nullptr;
        }
        // Only the database can be opened read-only, since it is the target of the copies.
        database = OpenDocument(databaseBody, "db", readOnly);
        reference = OpenDocument(referenceBody, "ref");
        pane = new VSgbDiffListViewDialog(frame);
        view = new VSgbDiffListView(frame, *database, *reference);
        view->SetInfoPane(pane);
        view->SetExportSettings(&exportSettings);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(pane, 0, wxEXPAND);
        sizer->Add(view, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Layout();
        // The list is filled last, when the pane and the export settings are already attached, so
        // the first level reaches the pane too.
        view->ShowDatabases();
    }
    /// The list row whose third column holds the name.
    int RowOf(const std::string& name) const
    {
        // The first match counts. A missing name is reported as a failure and gives -1, so a check
        // on that row can't pass unnoticed.
        for (int row = 0; row < view->GetItemCount(); ++row)
            if (view->GetItemText(row, 2) == name)
                return row;
        ADD_FAILURE() << "no row " << name;
        return -1;
    }
    void Select(const std::string& name)
    {
        // Setting the state of one row leaves the others selected, and the commands work on the
        // whole selection, so every row is cleared first.
        for (int row = 0; row < view->GetItemCount(); ++row)
            view->SetItemState(row, 0, LVIS_SELECTED);
        view->SetItemState(RowOf(name), LVIS_SELECTED, LVIS_SELECTED);
    }
    void DrillInto(const std::string& name)
    {
        Select(name);
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(view->OnCommand(VSgbDiffListView::ID_COMPARE));
    }

    wxFrame* frame = nullptr;
    VSgbDiffListView* view = nullptr;
    VSgbDiffListViewDialog* pane = nullptr;
    // The view gets the address of these settings, so they have to live longer than the view.
    VSgbEditorSettings exportSettings;
    std::unique_ptr<VSgbDatabaseDocument> database;
    std::unique_ptr<VSgbDatabaseDocument> reference;
    platform::ui::ScriptedUi ui;
};

TEST_F(DiffListViewTest, TheDatabaseLevelListsTheObjectListsWithTheirStatus)
{
    Open();
    EXPECT_EQ(view->GetLevelCount(), 1u);
    ASSERT_EQ(view->GetColumnCount(), 5);
    EXPECT_EQ(view->GetColumnTitle(0), "Comparison");
    EXPECT_EQ(view->GetColumnTitle(1), "Type Of Object");
    EXPECT_EQ(view->GetColumnTitle(2), "Object /Attribute Name");
    EXPECT_EQ(view->GetColumnTitle(3), "Database: Database 1");
    EXPECT_EQ(view->GetColumnTitle(4), "Reference: Database 2");
    // The status joins what lies below: M1 differs through the unit of S1, while M2 and M3 each
    // exist on one side only.
    EXPECT_EQ(view->GetItemText(RowOf("Messages"), 0), "Difference Missing");
    EXPECT_EQ(view->GetItemText(RowOf("Messages"), 1), "List");
    // Neither body adds attribute definitions to the common header, so the two lists are equal and
    // the status stays empty.
    EXPECT_EQ(view->GetItemText(RowOf("Attribute Definitions"), 0), "");
    EXPECT_EQ(pane->GetShownText(VSgbDiffListViewDialog::kCompareMode), "by Name");
    frame->Show();
    wxt::saveScreenshot(frame, "diff-list-databases");
}

// The pane over a difference list as the user sees it, wider than its form, with short texts that need
// no shortening.
TEST_F(DiffListViewTest, InfoPaneLayoutTable)
{
    // This test doesn't call Open: the pane needs no documents, and without them its texts are
    // just those set here.
    pane = new VSgbDiffListViewDialog(frame);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(pane, 0, wxEXPAND);
    frame->SetSizer(sizer);
    pane->SetDatabaseText("/data/db/bus.dbc");
    pane->SetReferenceText("/data/ref/bus.dbc");
    pane->SetDisplayPath("Messages (List) \\ M1 (Message)");
    frame->Show();
    frame->Layout();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*pane, QOR_TEST_DATA "/layouts/diff_info_pane.txt"));
}

// A click on a column title sorts the rows by it; a second click on the same title turns the order
// round, a click on another title sorts by that one in the direction last chosen.
TEST_F(DiffListViewTest, ColumnClicksSortTheRows)
{
    Open();
    DrillInto("Messages");
    const auto column = [this](int index) {
        std::vector<std::string> texts;
        for (int row = 0; row < view->GetItemCount(); ++row)
            texts.push_back(view->GetItemText(row, index));
        return texts;
    };
    struct Step
    {
        int clicked;
        int shown;
        std::vector<std::string> texts;
    };
    // The direction carries over from one column to the next. The first click sorts the names
    // upwards and the second downwards; the first click on column 0 keeps downwards, so "Missing"
    // comes before "Difference". The next click turns the order upwards, which the last click on
    // column 2 keeps.
    const Step steps[] = {
        { 2, 2, { "M1", "M2", "M3" } },
        { 2, 2, { "M3", "M2", "M1" } },
        { 0, 0, { "Missing", "Missing", "Difference" } },
        { 0, 0, { "Difference", "Missing", "Missing" } },
        { 2, 2, { "M1", "M2", "M3" } },
    };
    for (const Step& step : steps) {
        view->onColumnClick(step.clicked);
        EXPECT_EQ(column(step.shown), step.texts) << "after a click on " << step.clicked;
    }
}

TEST_F(DiffListViewTest, DrillDownBackAndANewDrillDownDropsTheLaterLevels)
{
    Open();
    DrillInto("Messages");
    EXPECT_EQ(view->GetDisplayPath(), "Messages (List)");
    DrillInto("M1");
    // The three levels are the databases, the message list and M1.
    EXPECT_EQ(view->GetLevelCount(), 3u);
    EXPECT_EQ(view->GetDisplayPath(), "Messages (List) \\ M1 (Message)");
    EXPECT_EQ(pane->GetShownText(VSgbDiffListViewDialog::kDisplayPath), view->GetDisplayPath());
    ASSERT_TRUE(view->OnCommand(VSgbDiffListView::ID_BACK));
    EXPECT_EQ(view->GetLevelIndex(), 1u);
    // Back moves only the index, so the level of M1 is still held behind the current one. Drilling
    // into M3 drops it and adds a new one, which gives 3 again.
    EXPECT_EQ(view->GetLevelCount(), 3u);
    // The row of M1 is selected again, as it was left.
    EXPECT_EQ(view->GetNextSelectedItem(-1), RowOf("M1"));
    DrillInto("M3");
    EXPECT_EQ(view->GetLevelCount(), 3u);
    EXPECT_EQ(view->GetLevelIndex(), 2u);
    EXPECT_EQ(view->GetDisplayPath(), "Messages (List) \\ M3 (Message)");
    ASSERT_TRUE(view->OnCommand(VSgbDiffListView::ID_BACK));
    // The two steps lead from index 2 over 1 to 0, where nothing is left to go back to.
    ASSERT_TRUE(view->OnCommand(VSgbDiffListView::ID_BACK));
    EXPECT_FALSE(view->IsCommandEnabled(VSgbDiffListView::ID_BACK));
}

TEST_F(DiffListViewTest, DifferencesOnlyOverAnAllEqualRecordIsEmpty)
{
    // Both files get the same text, so no line of the record can differ.
    Open(kDatabase, kDatabase);
    DrillInto("Signals");
    const int all = view->GetItemCount();
    // With an empty list to begin with, the zero after the filter would prove nothing.
    EXPECT_GT(all, 0);
    ASSERT_TRUE(view->OnCommand(VSgbDiffListView::ID_SHOW_DIFF_ONLY));
    EXPECT_TRUE(view->IsCommandChecked(VSgbDiffListView::ID_SHOW_DIFF_ONLY));
    EXPECT_EQ(view->GetItemCount(), 0);
    // The command is a switch: sending it a second time turns the filter off.
    ASSERT_TRUE(view->OnCommand(VSgbDiffListView::ID_SHOW_DIFF_ONLY));
    EXPECT_EQ(view->GetItemCount(), all);
}

TEST_F(DiffListViewTest, ADrillDownAfterTheFilterChangedShowsTheNestedStatuses)
{
    Open();
    DrillInto("Messages");
    // The filter is set one level above M1, so the record opened next has to take it over while it
    // is built.
    ASSERT_TRUE(view->OnCommand(VSgbDiffListView::ID_SHOW_DIFF_ONLY));
    DrillInto("M1");
    // Only S1 differs (its unit); S2 is equal and filtered out.
    ASSERT_EQ(view->GetItemCount(), 1);
    EXPECT_EQ(view->GetItemText(0, 2), "S1");
    EXPECT_EQ(view->GetItemText(0, 0), "Difference");
    // With the filter off, the equal S2 comes back with an empty status beside the unchanged
    // status of S1.
    ASSERT_TRUE(view->OnCommand(VSgbDiffListView::ID_SHOW_DIFF_ONLY));
    EXPECT_EQ(view->GetItemText(RowOf("S1"), 0), "Difference");
    EXPECT_EQ(view->GetItemText(RowOf("S2"), 0), "");
    DrillInto("S1");
    // From a message two steps lead to the signal's attributes: the first opens a record that has
    // a line named S1 again, the second opens that line. From the list of signals one step is
    // enough.
    DrillInto("S1");
    EXPECT_EQ(view->GetItemText(RowOf("Unit"), 0), "Difference");
    EXPECT_EQ(view->GetItemText(RowOf("Unit"), 3), "km");
    EXPECT_EQ(view->GetItemText(RowOf("Unit"), 4), "mi");
    EXPECT_EQ(view->GetItemText(RowOf("Factor"), 0), "");
}

TEST_F(DiffListViewTest, AOneSidedRecordShowsOneValueColumnAndOffersNoTakeOver)
{
    Open();
    DrillInto("Messages");
    DrillInto("M3");
    // M3 exists on one side only, so one of the five columns falls away.
    EXPECT_EQ(view->GetColumnCount(), 4);
    EXPECT_EQ(view->GetColumnTitle(3), "Database: M3 (0x12C)");
    // Every line is selected, so the commands can't be disabled merely because nothing is
    // selected.
    view->SelectAll();
    for (int id : { VSgbDiffListView::ID_COPY_ATTR_VALUE, VSgbDiffListView::ID_COPY_OBJECT,
             VSgbDiffListView::ID_COPY_HIERARCHY, VSgbDiffListView::ID_EXPORT_CHANGE_INDEX }) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(view->IsCommandEnabled(id));
    }
}

TEST_F(DiffListViewTest, CopyAttributeValueTakesTheUnitOverAsOneUndoStep)
{
    Open();
    DrillInto("Signals");
    DrillInto("S1");
    Select("Unit");
    EXPECT_EQ(view->GetItemText(RowOf("Unit"), 0), "Difference");
    // The command manager is reached through a global function and may already hold steps, so the
    // test compares the growth and not the total.
    const std::size_t held = TheCommandManager().Size();
    ASSERT_TRUE(view->OnCommand(VSgbDiffListView::ID_COPY_ATTR_VALUE));
    EXPECT_EQ(TheCommandManager().Size(), held + 1);
    EXPECT_EQ(database->GetDatabase().FindSignal("S1")->GetUnit(), "mi");
    // The document's update refreshed the list.
    EXPECT_EQ(view->GetItemText(RowOf("Unit"), 0), "");
    EXPECT_EQ(view->GetItemText(RowOf("Unit"), 3), "mi");
    // Undo restores the unit in the document, and the list follows without a call to refresh it.
    ASSERT_TRUE(view->OnCommand(VSgbDiffListView::ID_UNDO));
    EXPECT_EQ(database->GetDatabase().FindSignal("S1")->GetUnit(), "km");
    EXPECT_EQ(view->GetItemText(RowOf("Unit"), 0), "Difference");
}

TEST_F(DiffListViewTest, CopyObjectIntoAReadOnlyDatabaseIsRefused)
{
    Open(kDatabase, kReference, true);
    DrillInto("Messages");
    Select("M3");
    // Write protection doesn't disable the command; the refusal comes when the copy runs, as
    // result 204 with a message.
    ASSERT_TRUE(view->IsCommandEnabled(VSgbDiffListView::ID_COPY_OBJECT));
    // Messages from opening the documents are dropped, so the last text below belongs to the copy.
    ui.clear();
    EXPECT_EQ(view->CopyObjectOrLink().Type(), 204);
    ASSERT_FALSE(ui.texts().empty());
    EXPECT_NE(ui.texts().back().find("Database is write-protected."), std::string::npos) << ui.texts().back();
    EXPECT_EQ(database->GetDatabase().FindMessage("M3"), nullptr);
}

TEST_F(DiffListViewTest, EveryCopyIntoAReadOnlyDatabaseIsRefusedAsWriteProtected)
{
    struct Case
    {
        const char* name;
        VValidationResultSet (VSgbDiffListView::*copy)();
    };
    // Pointers to the methods let both copies run through the same checks.
    for (const Case& c : { Case { "object", &VSgbDiffListView::CopyObjectOrLink },
             Case { "hierarchy", &VSgbDiffListView::CopyHierarchy } }) {
        SCOPED_TRACE(c.name);
        // The second pass opens again in the same test, so it also goes through the branch of Open
        // that removes the former view.
        Open(kDatabase, kReference, true);
        DrillInto("Messages");
        Select("M3");
        ui.clear();
        EXPECT_EQ(((*view).*c.copy)().Type(), 204);
        // Exactly one message is expected, so a copy that reports its refusal twice fails here.
        ASSERT_EQ(ui.texts().size(), 1u);
        EXPECT_NE(ui.texts().back().find("Database is write-protected."), std::string::npos) << ui.texts().back();
        EXPECT_EQ(database->GetDatabase().FindMessage("M3"), nullptr);
    }
}

TEST_F(DiffListViewTest, CopyObjectBringsTheMissingMessage)
{
    Open();
    DrillInto("Messages");
    Select("M3");
    ASSERT_TRUE(view->OnCommand(VSgbDiffListView::ID_COPY_OBJECT));
    EXPECT_NE(database->GetDatabase().FindMessage("M3"), nullptr);
    // The "+" in the database column shows that M3 now exists there, and the list has taken the
    // change over from the document by itself.
    EXPECT_EQ(view->GetItemText(RowOf("M3"), 3), "+");
}

TEST_F(DiffListViewTest, CtrlASelectsEveryLineOnce)
{
    Open();
    DrillInto("Messages");
    frame->Show();
    // Simulated keys go to the window that has the focus, so the frame is shown and the list's
    // viewport is focused first.
    ASSERT_TRUE(wxt::focusForTyping(view->viewport()));
    wxUIActionSimulator sim;
    sim.KeyDown('A', wxMOD_CONTROL);
    sim.KeyUp('A', wxMOD_CONTROL);
    // The key press arrives through the event loop, so the selection has to be waited for.
    ASSERT_TRUE(qor::testing::pumpUntil([this] { return view->GetSelectedCount() == view->GetItemCount(); }));
    // The selected lines are counted apart from the selected rows, so a line that is listed twice
    // would show here.
    EXPECT_EQ(view->SelectedLines().size(), static_cast<std::size_t>(view->GetItemCount()));
}

TEST_F(DiffListViewTest, ExportChangeIndexOfTheMessagesWritesTheFile)
{
    Open();
    Select("Messages");
    ASSERT_TRUE(view->IsCommandEnabled(VSgbDiffListView::ID_EXPORT_CHANGE_INDEX));
    const std::string target = (qor::testing::scratchFolder() / "changes.csv").string();
    std::string title;
    // It starts with the opposite of the expected value, so the test also fails when the callback
    // never runs.
    bool nodesShown = true;
    // ExportChangeIndex returns only after its dialog has ended, so the answer has to be prepared
    // before the call.
    wxt::DialogAnswerer answerer("export-messages", [&](wxDialog* shown) {
        title = shown->GetTitle().utf8_string();
        nodesShown = shown->FindWindow(VSgbExportDiffDialog::kIncludeNodes)->IsShown();
        EXPECT_EQ(dynamic_cast<wxTextCtrl*>(shown->FindWindow(VSgbExportDiffDialog::kFileEdit))->GetValue().utf8_string(),
            (std::filesystem::path(database->GetPathName()).parent_path() / "Messages differences.csv").string());
        // The proposed name lies beside the database; a file in the scratch folder is typed in its
        // place before OK.
        dynamic_cast<wxTextCtrl*>(shown->FindWindow(VSgbExportDiffDialog::kFileEdit))->SetValue(target);
        wxt::clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(view->ExportChangeIndex().Type(), 0);
    EXPECT_EQ(title, "Export Change Index for Messages");
    EXPECT_FALSE(nodesShown);
    const std::string written = qor::testing::readFile(target);
    // With position 0, rfind looks only at the start of the text, so this checks that the file
    // begins with an empty line and the database line.
    EXPECT_EQ(written.rfind("\r\nDatabase: ", 0), 0u) << written;
    // M3 is missing in the database and present in the reference, so it is written as removed,
    // with "-" before "+". The fields are parted by the default ";".
    EXPECT_NE(written.find("\r\nM3 (0x12C);Message removed;;-;+;"), std::string::npos) << written;
}

// An object line of a list offers the export of its own changes, under the caption of its kind.
TEST_F(DiffListViewTest, AnObjectLineExportsTheChangesOfThatObject)
{
    struct Case
    {
        const char* list;
        const char* object;
        const char* title;
    };
    const Case cases[] = {
        { "Networks", "bus", "Export Change Index for one Network" },
        { "Nodes", "N1", "Export Change Index for one Node" },
        { "Messages", "M1", "Export Change Index for one Message" },
        { "Signals", "S1", "Export Change Index for one Signal" },
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        // The case before left the view inside its list, so each one starts again from the level
        // of the databases.
        view->ShowDatabases();
        DrillInto(c.list);
        Select(c.object);
        ASSERT_TRUE(view->IsCommandEnabled(VSgbDiffListView::ID_EXPORT_CHANGE_INDEX));
        std::string title;
        wxt::DialogAnswerer answerer("export-object", [&](wxDialog* shown) {
            title = shown->GetTitle().utf8_string();
            wxt::clickButton(shown, wxID_CANCEL);
        });
        // Cancelling the dialog isn't an error: the export returns 0, just as it does after a file
        // was written.
        EXPECT_EQ(view->ExportChangeIndex().Type(), 0);
        EXPECT_EQ(title, c.title);
    }
}

// A list line offers the export of the whole list's changes, under the caption of the list and with
// the options that list has.
TEST_F(DiffListViewTest, AListLineExportsTheChangesOfTheList)
{
    struct Case
    {
        const char* list;
        const char* title;
        const char* file;
        bool nodes;
        bool messages;
    };
    // Each list offers only the options that apply to it: Nodes hides the node option, Signals
    // hides nodes and messages, ECUs shows both.
    const Case cases[] = {
        { "Nodes", "Export Change Index for Nodes", "Nodes differences.csv", false, true },
        { "Signals", "Export Change Index for Signals", "Signals differences.csv", false, false },
        { "ECUs", "Export Change Index for ECUs", "ECUs differences.csv", true, true },
    };
    Open();
    std::vector<std::string> lists;
    for (int row = 0; row < view->GetItemCount(); ++row)
        lists.push_back(view->GetItemText(row, 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        Select(c.list);
        ASSERT_TRUE(view->IsCommandEnabled(VSgbDiffListView::ID_EXPORT_CHANGE_INDEX));
        std::string title;
        std::string file;
        bool nodes = false;
        bool messages = false;
        wxt::DialogAnswerer answerer("export-list", [&](wxDialog* shown) {
            title = shown->GetTitle().utf8_string();
            file = dynamic_cast<wxTextCtrl*>(shown->FindWindow(VSgbExportDiffDialog::kFileEdit))->GetValue().utf8_string();
            nodes = shown->FindWindow(VSgbExportDiffDialog::kIncludeNodes)->IsShown();
            messages = shown->FindWindow(VSgbExportDiffDialog::kIncludeMessages)->IsShown();
            wxt::clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(view->ExportChangeIndex().Type(), 0);
        EXPECT_EQ(title, c.title);
        // Only the last part of the path is compared, since the folder depends on where the test
        // files were written.
        EXPECT_EQ(std::filesystem::path(file).filename().string(), c.file);
        EXPECT_EQ(nodes, c.nodes);
        EXPECT_EQ(messages, c.messages);
    }
}

TEST_F(DiffListViewTest, AnExportIntoAFolderThatIsMissingReports281)
{
    Open();
    Select("Messages");
    // The folder "no" isn't created, so the export can't open the file and has to report it.
    const std::string target = (qor::testing::scratchFolder() / "no" / "changes.csv").string();
    wxt::DialogAnswerer answerer("export-missing-folder", [&](wxDialog* shown) {
        dynamic_cast<wxTextCtrl*>(shown->FindWindow(VSgbExportDiffDialog::kFileEdit))->SetValue(target);
        wxt::clickButton(shown, wxID_OK);
    });
    ui.clear();
    EXPECT_EQ(view->ExportChangeIndex().Type(), 281);
    ASSERT_FALSE(ui.texts().empty());
    // The message has to name the file that couldn't be written.
    EXPECT_NE(ui.texts().back().find(target), std::string::npos) << ui.texts().back();
}

TEST_F(DiffListViewTest, TheLinesShowTheirStatusColours)
{
    // One line of every status: equal, different, missing, different and missing, not compared.
    Open(R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
 SG_ S2 : 8|8@1+ (1,0) [0|255] "" N1
BA_DEF_ BO_ "Changed" INT 0 9;
BA_DEF_ BO_ "Same" INT 0 9;
BA_DEF_ BO_ "Typed" INT 0 9;
BA_DEF_DEF_ "Changed" 1;
BA_DEF_DEF_ "Same" 1;
BA_DEF_DEF_ "Typed" 1;
)",
        R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N1
 SG_ S2 : 8|8@1+ (1,0) [0|255] "" N1
 SG_ S3 : 16|8@1+ (1,0) [0|255] "" N1
BA_DEF_ BO_ "Changed" INT 0 9;
BA_DEF_ BO_ "RefOnly" INT 0 9;
BA_DEF_ BO_ "Same" INT 0 9;
BA_DEF_ BO_ "Typed" STRING;
BA_DEF_DEF_ "Changed" 2;
BA_DEF_DEF_ "RefOnly" 1;
BA_DEF_DEF_ "Same" 1;
BA_DEF_DEF_ "Typed" "1";
)");
    DrillInto("Messages");
    DrillInto("M1");
    // "Changed" has the default 1 against 2, and "Typed" is INT on one side and STRING on the
    // other, so its values can't be compared. "RefOnly" and S3 exist only in the reference. S1 has
    // the receiver N2 on one side and N1 on the other, which makes it different and missing at
    // once.
    for (const auto& [name, status] : { std::pair { "Same", "" }, std::pair { "Changed", "Difference" },
             std::pair { "RefOnly", "Missing" }, std::pair { "S1", "Difference Missing" },
             std::pair { "Typed", "No Comparison" }, std::pair { "S3", "Missing" } }) {
        SCOPED_TRACE(name);
        EXPECT_EQ(view->GetItemText(RowOf(name), 0), status);
    }
    // A first column wide enough for "Difference Missing", as a user would make it.
    std::vector<int>& widths = VSgbDiffListView::ColumnWidths();
    // ColumnWidths returns a reference to a static member's list, so a change stays for views made
    // later. The former widths are kept here and put back as soon as FillList has used the new
    // ones.
    const std::vector<int> saved = widths;
    widths[0] = 160;
    widths[1] = 170;
    view->FillList();
    widths = saved;
    frame->SetSize(wxSize(760, 440));
    frame->Show();
    ASSERT_TRUE(qor::testing::pumpUntil([this] { return view->IsShownOnScreen(); }));
    view->viewport()->Refresh();
    // Update paints at once what Refresh has only marked, so the buffer read below holds the
    // finished lines.
    view->viewport()->Update();
    qor::testing::pumpFor(100);
    wxt::saveScreenshot(frame, "diff-list-message");
    const wxImage image = view->bufferImage().ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    // An empty text means that the picture matches; otherwise the text goes into the failure
    // report.
    EXPECT_EQ(wxt::compareGoldenIn(COMPARE_GUI_TEST_DATA, image, "diff_list_statuses.png", 8), "");
}

TEST_F(DiffListViewTest, APaneNarrowerThanItsFormKeepsItsLayoutAndTexts)
{
    Open();
    const std::string longPath = "/data/projects/vehicles/line-one/bodies/front/doors/left/comfort/body.dbc";
    pane->SetDatabaseText(longPath);
    // The size handler compares the pane with this minimum size, so the test takes its limits from
    // the sizer and not from fixed numbers.
    const int form = pane->GetSizer()->CalcMin().x;
    const int height = pane->GetSizer()->CalcMin().y;
    pane->SetSize(900, height);
    // The texts follow a resize in a later event, so the test waits for the full path and doesn't
    // read it at once.
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return pane->GetShownText(VSgbDiffListViewDialog::kDatabase) == longPath; }));
    // This width passes the limit of the handler, yet the long path doesn't fit, so the label has
    // to shorten it.
    pane->SetSize(form + 120, height);
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return pane->GetShownText(VSgbDiffListViewDialog::kDatabase) != longPath; }));
    const std::string shortened = pane->GetShownText(VSgbDiffListViewDialog::kDatabase);
    ASSERT_NE(shortened, longPath);
    EXPECT_NE(shortened.find("[..]"), std::string::npos) << shortened;
    wxWindow* value = pane->FindWindow(VSgbDiffListViewDialog::kDatabase);
    ASSERT_NE(value, nullptr);
    const wxRect laidOut = value->GetRect();
    const struct
    {
        const char* name;
        int width;
        int height;
    } cases[] = { { "narrower", form - 10, height }, { "lower", form + 60, height - 5 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pane->SetSize(c.width, c.height);
        // No change is expected, so there is nothing to wait for; a fixed time gives an unwanted
        // refresh the chance to show.
        qor::testing::pumpFor(30);
        EXPECT_EQ(pane->GetShownText(VSgbDiffListViewDialog::kDatabase), shortened);
        EXPECT_EQ(value->GetRect(), laidOut);
    }
    // as wide as its form again, the texts follow the width
    pane->SetSize(900, height);
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return pane->GetShownText(VSgbDiffListViewDialog::kDatabase) == longPath; }));
    // exactly as large as its form, they follow it too
    pane->SetSize(form, height);
    // The handler stops only below the form's size, so an equal size still refreshes the texts.
    EXPECT_TRUE(qor::testing::pumpUntil([&] { return pane->GetShownText(VSgbDiffListViewDialog::kDatabase) != longPath; }));
}

// Back shows the level again with the same line at the top, wherever the list was scrolled, also
// in its last page and when the level below was scrolled further.
TEST_F(DiffListViewTest, BackRestoresTheTopLineTheLevelWasLeftWith)
{
    // Each message's own record is long enough to scroll too.
    // Each message's own record is long enough to scroll too; the second half differs in its DLC.
    std::string body[2] = { "BU_: N1 N2\n", "BU_: N1 N2\n" };
    for (int side = 0; side < 2; ++side) {
        for (int m = 0; m < 60; ++m) {
            // The leading zero makes the order by name equal to the order by number, so row n
            // holds message n. On the reference side the messages from 30 on get the length 7
            // instead of 8, which makes 30 of the 60 differ.
            body[side] += "BO_ " + std::to_string(100 + m) + " Msg" + (m < 10 ? "0" : "") + std::to_string(m) + ": "
                + (side == 1 && m >= 30 ? "7" : "8") + " N1\n";
            for (int s = 0; s < 30; ++s)
                body[side] += " SG_ S" + std::to_string(m) + "_" + std::to_string(s) + " : " + std::to_string(s * 2)
                    + "|2@1+ (1,0) [0|3] \"\" N2\n";
        }
    }
    Open(body[0].c_str(), body[1].c_str());
    frame->Show();
    ASSERT_TRUE(qor::testing::pumpUntil([&] { return view->IsShownOnScreen(); }));
    DrillInto("Messages");
    ASSERT_EQ(view->GetItemCount(), 60);
    const int rowHeight = view->rowRect(1).y - view->rowRect(0).y;
    ASSERT_GT(rowHeight, 0);
    int first = 0;
    int last = 0;
    view->visibleRows(first, last);
    const int page = last - first;
    // The limits make sure that the window shows a few rows but not the whole list, so there is
    // something to scroll.
    ASSERT_GT(page, 3);
    ASSERT_LT(page, 50);
    // The top line the list can show at most: its last page.
    view->scrollTo(wxPoint(0, view->rowRect(59).y));
    view->visibleRows(first, last);
    const int lastTop = first;
    ASSERT_GT(lastTop, 30);
    // The tops cover both ends, the line just before the last page and some in between, and they
    // jump in both directions, so a value left from the step before would be noticed.
    for (const int top : { 7, 1, 20, lastTop, lastTop - 1, 0 }) {
        SCOPED_TRACE(top);
        view->scrollTo(wxPoint(0, top * rowHeight));
        view->visibleRows(first, last);
        ASSERT_EQ(first, top);
        // The line is taken two below the top, so it is inside the visible page; min keeps it
        // within the 60 rows.
        const int row = std::min(top + 2, 59);
        const std::string name = view->GetItemText(row, 2);
        Select(name);
        ASSERT_TRUE(view->OnCommand(VSgbDiffListView::ID_COMPARE));
        ASSERT_EQ(view->GetLevelIndex(), 2u);
        ASSERT_GT(view->GetItemCount(), page + 10);
        // The lower level is scrolled to its end, so Back would show a wrong top line if it kept
        // that position.
        view->scrollTo(wxPoint(0, view->rowRect(view->GetItemCount() - 1).y));
        ASSERT_TRUE(view->OnCommand(VSgbDiffListView::ID_BACK));
        qor::testing::pumpFor(10);
        view->visibleRows(first, last);
        EXPECT_EQ(first, top);
        // The row index alone would accept a list that stands between two lines; the pixel
        // position has to match exactly.
        EXPECT_EQ(view->viewStartPixels().y, top * rowHeight);
        EXPECT_EQ(view->GetNextSelectedItem(-1), row);
        EXPECT_EQ(view->GetItemText(row, 2), name);
    }
    // Left at line 40, then only the 30 differing lines are shown: Back shows their last page.
    view->scrollTo(wxPoint(0, 40 * rowHeight));
    // Row 42 is Msg42, one of the differing messages, so its line is still there when the filter
    // has hidden Msg00 to Msg29.
    Select(view->GetItemText(42, 2));
    ASSERT_TRUE(view->OnCommand(VSgbDiffListView::ID_COMPARE));
    ASSERT_TRUE(view->OnCommand(VSgbDiffListView::ID_SHOW_DIFF_ONLY));
    ASSERT_TRUE(view->OnCommand(VSgbDiffListView::ID_BACK));
    ASSERT_EQ(view->GetItemCount(), 30);
    view->visibleRows(first, last);
    EXPECT_EQ(last, 29);
    EXPECT_GT(first, 0);
    EXPECT_EQ(view->GetItemText(29, 2), "Msg59");
    wxt::saveScreenshot(frame, "diff-list-back-last-page");
}

} // namespace
} // namespace editor
