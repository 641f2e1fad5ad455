// The export dialogs on screen over a database read from a DBC file: the option boxes and their
// enabling rule, the provider section they write (compared as text), the network targets and the
// control-unit export with its skipped and failed units, and a screenshot of each dialog.
#include "editor/options/export_dialogs.h"

#include "editor/database/tests/database_fixture.h"
#include "editor/document/export_objects.h"
#include "editor/document/export_prompts.h"
#include "editor/document/sgb_document.h"
#include "mfc/menu_resource.h"

#include "testing/layout_table.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <filesystem>

namespace editor {
namespace {

namespace wxt = vork::gui::wx::testing;
namespace fs = std::filesystem;

// Three units and one message, sent by Engine and received by the other two. The "DBName"
// definition for nodes is what keeps the DBName box disabled in the network dialog. The file names
// Engine first, while the unit list starts with Brake.
const char kUnitsDbc[] = R"(BU_: Engine Brake Dash
BO_ 256 EngineData: 8 Engine
 SG_ Speed : 0|16@1+ (1,0) [0|65535] "" Brake,Dash
BA_DEF_ BU_ "DBName" STRING ;
)";

// Takes the dialog's own control id and converts it to the toolkit's. The result is null when the
// control is missing or is not a check box.
wxCheckBox* box(wxWindow* dialog, int id)
{
    return dynamic_cast<wxCheckBox*>(dialog->FindWindow(ToToolkitId(id)));
}

// SetValue changes the box without sending an event, so the event is sent by hand to make the
// dialog react as to a real click. The box is toggled, so the outcome depends on its state before
// the call.
void clickBox(wxWindow* dialog, int id)
{
    wxCheckBox* target = box(dialog, id);
    // In a helper this ends only the helper; the test goes on with the failure recorded.
    ASSERT_NE(target, nullptr);
    target->SetValue(!target->GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, target->GetId());
    event.SetEventObject(target);
    target->ProcessWindowEvent(event);
}

class ExportDialogs : public testing::DatabaseFixture
{
protected:
    void SetUp() override
    {
        testing::DatabaseFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kUnitsDbc, "units.dbc");
        ASSERT_TRUE(document.OpenDatabase(DescribeDataSource(path), false));
        // The profile starts with a foreign section and no provider section. The dialogs therefore
        // open with the default options, and a later comparison can show that the foreign section
        // survives the writing.
        qor::testing::writeFile(profile, "[System]\r\nMaxSignalNameLen=64\r\n");
        fs::create_directories(folder);
    }
    VSgbDatabase& database() { return document.GetDatabase(); }
    std::string path;
    VSgbDatabaseDocument document;
    std::string profile = (qor::testing::scratchFolder() / "sigbase.ini").string();
    std::string folder = (qor::testing::scratchFolder() / "out").string();
};

TEST_F(ExportDialogs, NetworkDialogCompatibleFormatHoldsTheRemovalAndWritesIt)
{
    VSgbDbcExportRequest request;
    // One target per network of the database, each named after its network.
    for (VNetworkAd* network : database().GetNetworkList()) {
        VSgbDbcExportEntry entry;
        entry.network = network;
        entry.path = folder + "/" + network->GetName() + ".dbc";
        request.networks.push_back(entry);
    }
    ASSERT_FALSE(request.networks.empty());
    VSgbExportDbcNetworkDialog dialog(request, database(), profile, nullptr);
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.Show();
    wxt::saveScreenshot(&dialog, "export_networks");
    using C = VProviderOptionControls;
    EXPECT_TRUE(box(&dialog, C::kCompatible)->GetValue());
    EXPECT_FALSE(box(&dialog, C::kRemoveExtMux)->IsEnabled());
    // The default of this option is off; the tick comes from the compatible format, which also
    // locks the box.
    EXPECT_TRUE(box(&dialog, C::kRemoveExtMux)->GetValue()) << "shown checked while compatible";
    EXPECT_FALSE(box(&dialog, C::kDbName)->IsEnabled()) << "a DBName definition of nodes exists";
    EXPECT_FALSE(box(&dialog, C::kDbName)->GetValue());
    EXPECT_FALSE(dialog.FindWindow(VSgbExportDbcNetworkDialog::kFile)->IsEnabled()) << "nothing focused yet";
    // The File button acts on the control last focused. Setting that directly keeps the test
    // independent of whether the window really gets the keyboard focus.
    dialog.SetLastFocus(VSgbExportDbcNetworkDialog::kList);
    EXPECT_TRUE(dialog.FindWindow(VSgbExportDbcNetworkDialog::kFile)->IsEnabled());

    // The first network's file exists, but its path is removed: no question, nothing kept.
    qor::testing::writeFile(request.networks[0].path, "old");
    dialog.List()->Select(0);
    wxCommandEvent remove(wxEVT_BUTTON, VSgbExportDbcNetworkDialog::kRemove);
    dialog.FindWindow(VSgbExportDbcNetworkDialog::kRemove)->ProcessWindowEvent(remove);
    EXPECT_TRUE(request.networks[0].path.empty());
    // The file of the first network exists, but an emptied path is no target any more, so OK has
    // nothing to ask about overwriting.
    dialog.OnOK();
    EXPECT_TRUE(ui.boxes().empty()) << ::testing::PrintToString(ui.texts());
    // The whole file is compared, which covers the untouched [System] section, the order of the
    // keys and the line ends. RemoveExtMultiplexingInfo is 1 because the locked, ticked box is
    // written as it is shown.
    EXPECT_EQ(qor::testing::readFile(profile),
        "[System]\r\nMaxSignalNameLen=64\r\n"
        "[SigbasePrv]\r\nStoreEcuNameWithNode=1\r\nCompatibleDbcFormat=1\r\nUseEcuAttribute=1\r\n"
        "CreateDbNameAttribute=0\r\nCreateGatewayAttribute=1\r\nCreateBusspecificAttributes=0\r\n"
        "RemoveExtMultiplexingInfo=1\r\nZodExport=1\r\n");
}

// the network list with its targets, the option frame and the buttons as the dialog opens
TEST_F(ExportDialogs, NetworkDialogLayoutTable)
{
    VSgbDbcExportRequest request;
    for (VNetworkAd* network : database().GetNetworkList()) {
        VSgbDbcExportEntry entry;
        entry.network = network;
        // Relative paths keep the scratch folder, which can differ between runs, out of the table.
        entry.path = "out/" + network->GetName() + ".dbc";
        request.networks.push_back(entry);
    }
    request.envVarPath = "out/variables.csv";
    VSgbExportDbcNetworkDialog dialog(request, database(), profile, nullptr);
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.Show();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(dialog, QOR_TEST_DATA "/layouts/export_networks.txt"));
}

// the units with the preselected one checked, the folder, the option frame and the buttons
TEST_F(ExportDialogs, EcuDialogLayoutTable)
{
    // The dialog takes this shared folder when its controls are created, so it has to be set
    // before CreateModeless.
    LastEcuExportFolder() = "exports";
    VSgbExportECUDialog dialog(database(), document, profile, nullptr, "Dash");
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.Show();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(dialog, QOR_TEST_DATA "/layouts/export_units.txt"));
}

TEST_F(ExportDialogs, EcuDialogRefusesABadAppendixAndReportsSkippedAndFailedUnits)
{
    VSgbExportECUDialog dialog(database(), document, profile, nullptr, "Brake");
    std::vector<std::string> exported;
    // Takes the place of the real export: it notes each target and reports a failure for Dash, so
    // no file is written.
    dialog.exportUnit = [&](const std::string& name, const std::string& target) {
        exported.push_back(target);
        return name != "Dash";
    };
    LastEcuExportFolder() = folder;
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.Show();
    wxCheckListBox* units = dialog.Units();
    ASSERT_EQ(units->GetCount(), 3u);
    EXPECT_EQ(units->GetString(0), "Brake");
    EXPECT_TRUE(units->IsChecked(0)) << "preselected";
    EXPECT_EQ(dialog.GetControlText(ToToolkitId(VSgbExportECUDialog::kFolder)), folder);
    wxt::saveScreenshot(&dialog, "export_ecus");

    struct Case
    {
        const char* appendix;
        bool refused;
    };
    // A dot and a blank are each refused before any unit is exported, which the empty list after
    // the loop confirms.
    const Case cases[] = { { "v.2", true }, { "with blank", true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appendix);
        ui.clear();
        dialog.SetControlText(ToToolkitId(VSgbExportECUDialog::kAppendix), c.appendix);
        EXPECT_FALSE(dialog.Export());
        EXPECT_EQ(ui.texts(), (std::vector<std::string> { "The appendix may only contain letters, digits, '-' and '_'." }));
    }
    EXPECT_TRUE(exported.empty());

    // Compatible format on: the removal box keeps the user's own last choice (off).
    dialog.SetControlText(ToToolkitId(VSgbExportECUDialog::kAppendix), "v2");
    for (unsigned i = 0; i < units->GetCount(); ++i)
        units->Check(i);
    // Engine's target already exists and overwriting is off, so Engine is passed over without
    // reaching exportUnit.
    qor::testing::writeFile(folder + "/Engine_v2.dbc", "old");
    ui.clear();
    // False because units were left out or failed; the message lists them, and no question about
    // closing is asked.
    EXPECT_FALSE(dialog.Export());
    EXPECT_EQ(exported, (std::vector<std::string> { folder + "/Brake_v2.dbc", folder + "/Dash_v2.dbc" }))
        << "database order, the existing file skipped";
    // The skipped unit is listed with its reason in brackets, the failed one by its name alone.
    EXPECT_EQ(ui.texts(),
        (std::vector<std::string> { "Export of following ECUs failed: \nEngine (File already exists)\nDash\n" }));
    // The network dialog writes 1 here while the format is compatible; the unit dialog writes the
    // user's own choice.
    EXPECT_NE(qor::testing::readFile(profile).find("RemoveExtMultiplexingInfo=0\r\n"), std::string::npos);
    EXPECT_EQ(qor::testing::readFile(folder + "/Engine_v2.dbc"), "old");

    // With overwriting and no failures, the question whether to close.
    clickBox(&dialog, VSgbExportECUDialog::kOverwrite);
    // Now all three units succeed, the existing Engine file included. The Yes answers the question
    // about closing, and Export passes it on as true.
    dialog.exportUnit = [&](const std::string&, const std::string&) { return true; };
    ui.clear();
    ui.answer(platform::ui::IDYES);
    EXPECT_TRUE(dialog.Export());
    ASSERT_EQ(ui.texts().size(), 1u);
    // rfind with position 0 can only match at the start, so this compares the beginning and leaves
    // the rest of the text open.
    EXPECT_EQ(ui.texts()[0].rfind("The ECUs were exported.", 0), 0u);
}

// The dialog's own export: each checked unit into a DBC file made from the program's DBC template,
// with or without the TP messages.
TEST_F(ExportDialogs, EcuExportWritesTheCheckedUnitIntoAFileFromTheDbcTemplate)
{
    const fs::path templates = qor::testing::scratchFolder() / "templates";
    fs::create_directories(templates);
    // The template has a header and an empty node list, so the message looked for below can only
    // come from the export.
    qor::testing::writeFile((templates / "ProgTemplate.dbc").string(), std::string(testing::kHeader) + "BU_:\n");
    SetProgramTemplateFolder(templates.string());
    // The template folder applies to the whole program. The destructor resets it even when an
    // ASSERT leaves the test early, so later tests do not find this one's folder.
    struct ProgramTemplates
    {
        ~ProgramTemplates() { SetProgramTemplateFolder({}); }
    } programFolderAfterwards;
    LastEcuExportFolder() = folder;
    VSgbExportECUDialog dialog(database(), document, profile, nullptr, "Engine");
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.Show();
    const std::string target = folder + "/Engine.dbc";
    for (const bool withTp : { false, true }) {
        SCOPED_TRACE(withTp ? "with the TP messages" : "the unit alone");
        // The file of the pass before is removed, so finding it again proves a new export. It
        // would otherwise also be skipped as existing, since overwriting is off.
        fs::remove(target);
        // clickBox toggles, so it is called only when the box is not yet in the wanted state.
        if (box(&dialog, VSgbExportECUDialog::kWithTp)->GetValue() != withTp)
            clickBox(&dialog, VSgbExportECUDialog::kWithTp);
        ui.clear();
        ui.answer(platform::ui::IDNO); // stay open
        // The export succeeds, but Export returns false because the answer No keeps the dialog
        // open. Success shows in the single text and in the file.
        EXPECT_FALSE(dialog.Export());
        EXPECT_EQ(ui.texts().size(), 1u) << ::testing::PrintToString(ui.texts());
        ASSERT_TRUE(fs::exists(target));
        const std::string written = qor::testing::readFile(target);
        EXPECT_NE(written.find("BO_ 256 EngineData: 8 Engine"), std::string::npos) << written;
    }
}

// Sends the button's event straight to its window, so the handlers run before the call returns. It
// works on hidden dialogs too, as in the next test, which does not call Show.
void pressButton(wxWindow* dialog, int id)
{
    wxWindow* button = dialog->FindWindow(ToToolkitId(id));
    ASSERT_NE(button, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

// "Select all" and "Deselect all" check or clear every unit; "..." takes the folder chosen, and a
// cancelled choice keeps the folder shown.
TEST_F(ExportDialogs, EcuDialogSelectsAllOrNoneAndBrowsesForItsFolder)
{
    VSgbExportECUDialog dialog(database(), document, profile, nullptr, "Brake");
    LastEcuExportFolder() = folder;
    ASSERT_TRUE(dialog.CreateModeless());
    wxCheckListBox* units = dialog.Units();
    ASSERT_EQ(units->GetCount(), 3u);
    // Reads the ticks of all units in list order, so one comparison covers the whole list.
    const auto checked = [units] {
        std::vector<bool> states;
        for (unsigned i = 0; i < units->GetCount(); ++i)
            states.push_back(units->IsChecked(i));
        return states;
    };
    EXPECT_EQ(checked(), (std::vector<bool> { true, false, false }));
    pressButton(&dialog, VSgbExportECUDialog::kSelectAll);
    EXPECT_EQ(checked(), (std::vector<bool> { true, true, true }));
    pressButton(&dialog, VSgbExportECUDialog::kDeselectAll);
    EXPECT_EQ(checked(), (std::vector<bool> { false, false, false }));

    const std::string chosen = (qor::testing::scratchFolder() / "chosen").string();
    const struct
    {
        const char* name;
        bool answer;
        std::string shown;
    } cases[] = { { "cancelled", false, folder }, { "chosen", true, chosen } };
    // The cancelled case has to come first: the second one changes the remembered folder, and both
    // expect to be offered the original.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string offered;
        // The dialog passes its current folder in and takes the new one from the same string, but
        // only when the answer is true.
        dialog.chooseFolder = [&](std::string& asked) {
            offered = asked;
            if (c.answer)
                asked = chosen;
            return c.answer;
        };
        pressButton(&dialog, VSgbExportECUDialog::kBrowse);
        EXPECT_EQ(offered, folder);
        EXPECT_EQ(dialog.GetControlText(ToToolkitId(VSgbExportECUDialog::kFolder)), c.shown);
        EXPECT_EQ(LastEcuExportFolder(), c.shown);
    }
}

// "Include &TP messages" decides, at each "Export", which export the units get.
TEST_F(ExportDialogs, EcuDialogHandsTheTpChoiceToEachExport)
{
    VSgbExportECUDialog dialog(database(), document, profile, nullptr, "Brake");
    std::vector<bool> withTp;
    dialog.exportUnit = [&](const std::string&, const std::string&) {
        // Asked during the export itself, so the list records the setting in force at each Export
        // and not the one the dialog opened with.
        withTp.push_back(dialog.WithTpMessages());
        return true;
    };
    LastEcuExportFolder() = folder;
    ASSERT_TRUE(dialog.CreateModeless());
    clickBox(&dialog, VSgbExportECUDialog::kOverwrite);
    // No keeps the dialog open for the second export.
    ui.answer(platform::ui::IDNO);
    dialog.Export();
    clickBox(&dialog, VSgbExportECUDialog::kWithTp);
    ui.answer(platform::ui::IDNO);
    dialog.Export();
    // Only Brake is ticked, so each Export adds one value.
    EXPECT_EQ(withTp, (std::vector<bool> { false, true }));
}

// Directory moves every chosen target into the folder asked for, keeping the file names (an empty
// path stays empty); File asks for the focused target under its own title; a cancelled question
// changes nothing.
TEST_F(ExportDialogs, NetworkDialogDirectoryAndFileChangeTheTargets)
{
    VSgbDbcExportRequest request;
    VSgbDbcExportEntry entry;
    entry.network = *database().GetNetworkList().begin();
    entry.path = "/old/place/body.dbc";
    // Two rows for the same network, the second without a path, to show that Directory does not
    // invent a target for it.
    request.networks = { entry, entry };
    request.networks[1].path.clear();
    request.envVarPath = "/old/place/vars.dbc";
    VSgbExportDbcNetworkDialog dialog(request, database(), profile, nullptr);
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.Show();
    const auto press = [&dialog](int id) {
        wxCommandEvent event(wxEVT_BUTTON, id);
        dialog.FindWindow(id)->ProcessWindowEvent(event);
    };
    // An empty answer stands for a cancelled question in both hooks below.
    std::string answer;
    std::vector<std::string> asked;
    dialog.chooseFolder = [&](std::string& chosen) {
        asked.push_back("folder");
        if (answer.empty())
            return false;
        chosen = answer;
        return true;
    };
    // The title and the path offered are both noted, since the two kinds of target differ in their
    // title.
    dialog.chooseFile = [&](const std::string& title, std::string& chosen) {
        asked.push_back(title + ": " + chosen);
        if (answer.empty())
            return false;
        chosen = answer;
        return true;
    };
    press(VSgbExportDbcNetworkDialog::kDirectory); // cancelled
    EXPECT_EQ(request.networks[0].path, "/old/place/body.dbc");
    answer = "/new/out";
    press(VSgbExportDbcNetworkDialog::kDirectory);
    // Only the folder is exchanged: "/old/place/body.dbc" becomes "/new/out/body.dbc".
    EXPECT_EQ(request.networks[0].path, "/new/out/body.dbc");
    EXPECT_TRUE(request.networks[1].path.empty());
    EXPECT_EQ(request.envVarPath, "/new/out/vars.dbc");
    EXPECT_EQ(dialog.List()->GetFirstSelected(), 0) << "the first row stays selected when the list is filled again";

    press(VSgbExportDbcNetworkDialog::kFile); // nothing focused: no question
    answer = "/chosen/net.dbc";
    dialog.SetLastFocus(VSgbExportDbcNetworkDialog::kList);
    dialog.List()->Select(0);
    press(VSgbExportDbcNetworkDialog::kFile);
    EXPECT_EQ(request.networks[0].path, "/chosen/net.dbc");
    EXPECT_EQ(dialog.List()->GetFirstSelected(), 0) << "the row stays selected when the list is filled again";
    answer = "/chosen/env.dbc";
    dialog.SetLastFocus(VSgbExportDbcNetworkDialog::kEnvVars);
    press(VSgbExportDbcNetworkDialog::kFile);
    EXPECT_EQ(request.envVarPath, "/chosen/env.dbc");
    // With the answer cleared, the last File question is cancelled: it still appears in the list
    // below, but the path stays.
    answer.clear();
    press(VSgbExportDbcNetworkDialog::kFile);
    EXPECT_EQ(request.envVarPath, "/chosen/env.dbc");
    // Six presses but five questions: File without a focused control asks nothing. Each path
    // offered is the one that the step before left behind.
    EXPECT_EQ(asked, (std::vector<std::string> { "folder", "folder", "Save Network Under: /new/out/body.dbc",
                         "Save Environment Variables Under: /new/out/vars.dbc",
                         "Save Environment Variables Under: /chosen/env.dbc" }));
}

// OK with the open database among the targets (by any path) says why and keeps the dialog open,
// writing no options; with another file it ends as before.
TEST_F(ExportDialogs, NetworkDialogRefusesTheOpenFileAsATarget)
{
    // Both files are read before the dialog exists, to show later that a refusal writes no options
    // and that no OK touches the open database.
    const std::string before = qor::testing::readFile(profile);
    const std::string dbcBytes = qor::testing::readFile(path);
    VSgbDbcExportRequest request;
    VSgbDbcExportEntry entry;
    entry.network = *database().GetNetworkList().begin();
    request.networks = { entry };
    // The refusal compares the targets with this path, so it has to name the file the document was
    // opened from.
    request.openPath = fs::absolute(path).string();
    request.offersEnvVars = true;
    const struct
    {
        const char* name;
        // The two targets and the path the message has to name. The second case adds a "." folder
        // to the path: the text differs from openPath but the file is the same, and the message
        // repeats the path as it was given.
        std::string network;
        std::string variables;
        std::string named;
    } cases[] = {
        { "the network's file", path, "", path },
        { "the variables' file", folder + "/net.dbc", (fs::path(path).parent_path() / "." / "units.dbc").string(),
            (fs::path(path).parent_path() / "." / "units.dbc").string() },
    };
    VSgbExportDbcNetworkDialog dialog(request, database(), profile, nullptr);
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        // The dialog works on the caller's request and keeps no copy of the targets, so they can
        // be changed between two presses of OK.
        request.networks[0].path = c.network;
        request.envVarPath = c.variables;
        dialog.OnOK();
        ASSERT_EQ(ui.boxes().size(), 1u);
        EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
        EXPECT_EQ(ui.boxes()[0].text, OpenFileTargetRefusal({ c.named }));
        EXPECT_TRUE(ui.boxes()[0].text.starts_with("This target file is the open database:\n\n" + c.named + "\n\n"))
            << ui.boxes()[0].text;
        EXPECT_TRUE(dialog.IsShown());
        // The options are written only once the targets have passed, so a refused OK leaves the
        // profile as it was.
        EXPECT_EQ(qor::testing::readFile(profile), before);
    }
    ui.clear();
    // Neither target is the open file or exists yet, so this OK asks nothing and closes the
    // dialog.
    request.networks[0].path = folder + "/net.dbc";
    request.envVarPath = folder + "/vars.dbc";
    dialog.OnOK();
    EXPECT_TRUE(ui.boxes().empty()) << ::testing::PrintToString(ui.texts());
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(qor::testing::readFile(path), dbcBytes);
}

} // namespace
} // namespace editor
