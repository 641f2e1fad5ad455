// The import dialog and its results window on screen: the boxes a DBC destination cannot use, the
// select-all buttons, the saved choices, and a run shown in the results window that closes the
// dialog with OK; a screenshot of each window.
#include "editor/options/import_dialog.h"

#include "editor/adapters/message_ad.h"
#include "editor/gui/help.h"
#include "editor/options/archive_explorer.h"
#include "editor/options/export_dialogs.h"
#include "editor/options/template_dialog.h"
#include "editor/commands/command.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/document/sgb_document.h"
#include "mfc/menu_resource.h"

#include "testing/layout_table.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>

namespace editor {
namespace {

namespace wxt = vork::gui::wx::testing;

// M1 is a name the destination lacks, so finding it there after OK shows that the import really
// ran, and losing it again shows that the undo worked.
constexpr char kImportSource[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (2,0) [0|510] "mph" N2
)";

// Gives nullptr both when no window has the id and when the window found is not a check box,
// because dynamic_cast fails on either. The tests that go through a list of boxes assert on the
// result first; the others dereference it at once and rely on the box being there.
wxCheckBox* importBox(wxWindow* dialog, int id)
{
    return dynamic_cast<wxCheckBox*>(dialog->FindWindow(ToToolkitId(id)));
}

// Holds a writable DBC destination and a read-only DBC source. They are members so that they
// outlive the dialogs, which the tests build on their own stacks from references to both. The
// destination knows N1 but no message, while the source brings N2 and M1.
class ImportDialogs : public testing::DatabaseFixture
{
protected:
    void SetUp() override
    {
        testing::DatabaseFixture::SetUp();
        ASSERT_TRUE(destination.OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + "BU_: N1\n", "into.dbc")));
        ASSERT_TRUE(source.OpenReadOnly(testing::WriteDbc(std::string(testing::kHeader) + kImportSource, "from.dbc"), true));
    }
    VSgbDatabaseDocument destination;
    VSgbDatabaseDocument source;
};

TEST_F(ImportDialogs, ADbcDestinationLeavesOutWhatItCannotHoldAndSelectAllClearsFirst)
{
    VSgbImportConfigurationDialog dialog(destination, source, nullptr);
    // Created modeless so that the test goes on in the same flow and can query and click the boxes
    // itself. The run through DoModal further down needs an answerer instead.
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.Show();
    wxt::saveScreenshot(&dialog, "import_dialog");
    using D = VSgbImportConfigurationDialog;
    struct Case
    {
        int id;
        bool enabled;
    };
    // Taken from the database rather than written as a constant, because the environment variable
    // box depends on what the destination can hold and the expected state has to follow it.
    const bool envVars = destination.GetDatabase().HasEnvVars();
    // Vehicles are off in both columns, but a network loses just its object box: its attributes
    // can still arrive. This makes the network the row that tells a check per column from a check
    // per kind.
    const Case cases[] = { { D::ObjectBox(ImportKind::Vehicle), false }, { D::AttributeBox(ImportKind::Vehicle), false },
        { D::ObjectBox(ImportKind::Network), false }, { D::AttributeBox(ImportKind::Network), true },
        { D::ObjectBox(ImportKind::EnvVar), envVars }, { D::ObjectBox(ImportKind::Message), true },
        { D::AttributeBox(ImportKind::Signal), true }, { D::kReplaceObjects, true }, { D::kReplaceValues, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_NE(importBox(&dialog, c.id), nullptr);
        EXPECT_EQ(importBox(&dialog, c.id)->IsEnabled(), c.enabled);
        // Without saved choices every usable box starts on, both replace boxes included.
        EXPECT_EQ(importBox(&dialog, c.id)->GetValue(), c.enabled);
    }

    wxWindow* selectObjects = dialog.FindWindow(ToToolkitId(D::kSelectObjects));
    // The event is built by hand and sent twice. The label names what the next click will do: with
    // the usable boxes on, the first click clears the column and leaves "&Select All", and the
    // second fills it again.
    wxCommandEvent click(wxEVT_BUTTON, selectObjects->GetId());
    click.SetEventObject(selectObjects);
    selectObjects->ProcessWindowEvent(click);
    EXPECT_EQ(selectObjects->GetLabel(), "&Select All");
    EXPECT_FALSE(importBox(&dialog, D::ObjectBox(ImportKind::Message))->GetValue());
    EXPECT_TRUE(importBox(&dialog, D::AttributeBox(ImportKind::Message))->GetValue()) << "the other column stays";
    selectObjects->ProcessWindowEvent(click);
    EXPECT_EQ(selectObjects->GetLabel(), "&Unselect All");
    EXPECT_TRUE(importBox(&dialog, D::ObjectBox(ImportKind::Message))->GetValue());
    EXPECT_FALSE(importBox(&dialog, D::ObjectBox(ImportKind::Vehicle))->GetValue()) << "held off for a DBC file";
}

// every box, button and frame where the user sees it, with a DBC destination's boxes held off
TEST_F(ImportDialogs, LayoutTable)
{
    VSgbImportConfigurationDialog dialog(destination, source, nullptr);
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.Show();
    // Compared before the clicks below, since they change the button's label and the state of the
    // boxes, which the table would otherwise see.
    EXPECT_TRUE(qor::testing::matchesLayoutTable(dialog, QOR_TEST_DATA "/layouts/import_dialog.txt"));
    // the attributes column's button toggles its own label
    wxWindow* selectAttributes = dialog.FindWindow(ToToolkitId(VSgbImportConfigurationDialog::kSelectAttributes));
    ASSERT_NE(selectAttributes, nullptr);
    ASSERT_TRUE(wxt::clickButton(&dialog, selectAttributes->GetId()));
    EXPECT_EQ(selectAttributes->GetLabel(), "S&elect All");
    EXPECT_FALSE(importBox(&dialog, VSgbImportConfigurationDialog::AttributeBox(ImportKind::Message))->GetValue());
    EXPECT_TRUE(importBox(&dialog, VSgbImportConfigurationDialog::ObjectBox(ImportKind::Message))->GetValue());
    ASSERT_TRUE(wxt::clickButton(&dialog, selectAttributes->GetId()));
    EXPECT_EQ(selectAttributes->GetLabel(), "U&nselect All");
    EXPECT_TRUE(importBox(&dialog, VSgbImportConfigurationDialog::AttributeBox(ImportKind::Message))->GetValue());
    EXPECT_FALSE(importBox(&dialog, VSgbImportConfigurationDialog::AttributeBox(ImportKind::Vehicle))->GetValue())
        << "held off for a DBC file";
    EXPECT_TRUE(importBox(&dialog, VSgbImportConfigurationDialog::AttributeBox(ImportKind::Network))->GetValue());
}

// the results window as it waits for the end of a run: its log and a disabled OK
TEST_F(ImportDialogs, ResultsLayoutTable)
{
    // The text is appended before the window is created, so the layout comparison also shows that
    // text given early reaches the log once the window exists. The comparison has to come before
    // ReportCompleted(), which enables OK.
    VSgbImportLogDialog results(nullptr, nullptr);
    results.AppendText("Messages: 1 added\n");
    ASSERT_TRUE(results.CreateModeless());
    results.Show();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(results, QOR_TEST_DATA "/layouts/import_results.txt"));
    results.ReportCompleted();
    EXPECT_TRUE(results.FindWindow(wxID_OK)->IsEnabled());
}

TEST_F(ImportDialogs, TheBoxesOfEachColumnStandApartAboveTheirSelectButton)
{
    VSgbImportConfigurationDialog dialog(destination, source, nullptr);
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.Show();
    using D = VSgbImportConfigurationDialog;
    // Listed from top to bottom as the dialog shows them. The loop compares neighbours in this
    // order, so a kind put elsewhere in the list would fail although the dialog is right.
    const ImportKind kinds[] = { ImportKind::Vehicle, ImportKind::Network, ImportKind::ControlUnit, ImportKind::EnvVar,
        ImportKind::NodeGroup, ImportKind::Node, ImportKind::Message, ImportKind::Signal };
    struct Column
    {
        const char* name;
        // A function pointer from kind to box id lets one loop check both columns against their
        // own button.
        int (*box)(ImportKind);
        int button;
    };
    const Column columns[] = { { "objects", &D::ObjectBox, D::kSelectObjects },
        { "attributes", &D::AttributeBox, D::kSelectAttributes } };
    for (const Column& column : columns) {
        SCOPED_TRACE(column.name);
        wxWindow* button = dialog.FindWindow(ToToolkitId(column.button));
        ASSERT_NE(button, nullptr);
        // Starts empty for each column, so the first box has nothing above it to be compared with.
        // GetBottom() is the last row inside a rectangle: after a box at 10 with height 20 it is
        // 29, and the next box must start at 30 or lower.
        wxRect above;
        for (ImportKind kind : kinds) {
            wxCheckBox* box = importBox(&dialog, column.box(kind));
            ASSERT_NE(box, nullptr);
            const wxRect rect = box->GetRect();
            SCOPED_TRACE(box->GetLabel().utf8_string());
            if (!above.IsEmpty())
                EXPECT_GT(rect.GetTop(), above.GetBottom()) << "below the box before it";
            EXPECT_LT(rect.GetBottom(), button->GetRect().GetTop()) << "clear of the select button";
            above = rect;
        }
    }
}

// The answerer is called for both windows, first the import dialog and then the results window
// that OK leads to, which is why the count at the end is 2. What the results window showed is
// copied into locals, as the window is closed by the time the expectations run.
TEST_F(ImportDialogs, OkRunsTheImportIntoTheResultsWindowAndKeepsTheChoices)
{
    int result = 0;
    std::string shown;
    bool okEnabled = false;
    bool dialogDisabled = false;
    wxt::DialogAnswerer answerer("import_run", [&](wxDialog* opened) {
        if (auto* dialog = dynamic_cast<VSgbImportConfigurationDialog*>(opened)) {
            // One box is turned off so that the saved list differs from the defaults; otherwise a
            // dialog that ignored the saved choices would pass too.
            importBox(dialog, VSgbImportConfigurationDialog::kReplaceValues)->SetValue(false);
            dialog->OnOK();
            return;
        }
        // The results window waits for its OK once the run is over.
        auto* results = dynamic_cast<VSgbImportLogDialog*>(opened);
        ASSERT_NE(results, nullptr);
        dialogDisabled = !results->GetParent()->IsEnabled();
        auto* edit = dynamic_cast<wxTextCtrl*>(results->FindWindow(ToToolkitId(VSgbImportLogDialog::kLog)));
        ASSERT_NE(edit, nullptr);
        shown = edit->GetValue().utf8_string();
        okEnabled = results->FindWindow(wxID_OK)->IsEnabled();
        wxt::saveScreenshot(results, "import_results");
        wxt::clickButton(results, wxID_OK);
    });
    {
        // The inner block destroys the dialog before the checks, so the saved choices and the
        // imported message are seen as they stand once the dialog is gone.
        VSgbImportConfigurationDialog dialog(destination, source, nullptr);
        result = dialog.DoModal();
    }
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown, "Import completed.");
    EXPECT_TRUE(okEnabled);
    EXPECT_TRUE(dialogDisabled);
    EXPECT_EQ(answerer.count(), 2);
    // In the saved list below, the one pair reading 1, 0 belongs to the network, whose object box
    // is held off. The closing 0, 1 is the replace pair: values off, as unticked above, and
    // objects on.
    EXPECT_NE(destination.GetDatabase().FindMessage("M1"), nullptr);
    // The 18 choices in the saved order: per kind attributes then objects, then the replace pair.
    EXPECT_EQ(app.ColumnWidths("Settings_ImportConfigurationDialog"),
        (std::vector<int> { 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1 }));
    // The next dialog starts from them.
    VSgbImportConfigurationDialog again(destination, source, nullptr);
    // This dialog is neither created nor shown; its choices come from the saved list without any
    // window.
    EXPECT_FALSE(again.Choices().replaceAttributeValues);
    EXPECT_TRUE(again.Choices().replaceObjects);
    EXPECT_LT(destination.OnEditUndo().Type(), 120);
    EXPECT_EQ(destination.GetDatabase().FindMessage("M1"), nullptr);
}

TEST_F(ImportDialogs, EveryHelpButtonAsksForTheTopicOfItsDialog)
{
    std::vector<unsigned> topics;
    // The handler records the topic instead of opening help. The one it replaces is kept and put
    // back at the end, as topics is a local that the handler refers to.
    const HelpHandler previous = SetHelpHandler([&topics](const std::string& file, unsigned context) {
        EXPECT_TRUE(file.empty());
        topics.push_back(context);
    });
    VSgbDbcExportRequest request;
    const std::string profile = (qor::testing::scratchFolder() / "help.ini").string();
    const std::string templates = qor::testing::scratchFolder().string();
    struct Case
    {
        const char* name;
        // A factory rather than a ready dialog, so that one dialog exists at a time and is built
        // inside the case that names it.
        std::function<std::unique_ptr<CDialog>()> make;
        unsigned topic;
    };
    const Case cases[] = {
        { "import", [&] { return std::make_unique<VSgbImportConfigurationDialog>(destination, source, nullptr); }, 248 },
        { "ECU export", [&] { return std::make_unique<VSgbExportECUDialog>(destination.GetDatabase(), destination, profile, nullptr); }, 1464 },
        { "network export", [&] { return std::make_unique<VSgbExportDbcNetworkDialog>(request, destination.GetDatabase(), profile, nullptr); }, 220 },
        { "template list", [&] { return std::make_unique<VTemplateListDialog>(templates, nullptr); }, 246 },
        { "archive explorer",
            [] { return std::make_unique<VSgbArchiveExplorer>(nullptr, "work", VSgbArchiveExplorer::kOpenFromArchive, nullptr); }, 205 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied per case, so the comparison also catches a button that asks twice. For the
        // import dialog the one entry must be 0x20000 + 248, which is 131320.
        topics.clear();
        std::unique_ptr<CDialog> dialog = c.make();
        ASSERT_TRUE(dialog->CreateModeless());
        ASSERT_TRUE(wxt::clickButton(dialog.get(), wxID_HELP));
        EXPECT_EQ(topics, (std::vector<unsigned> { 0x20000u + c.topic }));
    }
    SetHelpHandler(previous);
}

} // namespace
} // namespace editor
