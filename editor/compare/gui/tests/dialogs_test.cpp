// The export dialog of the difference list and the overwrite question of copies, in real windows.
#include "editor/compare/gui/export_diff_dialog.h"
#include "editor/compare/gui/import_dialog.h"

#include "editor/gui/help.h"
#include "editor/settings/editor_settings.h"
#include "editor/viewdata/view_data_templates.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace editor {
namespace {

namespace wxt = vork::gui::wx::testing;

/// The folder part of a path with its separator.
std::string FolderOfTest(const std::string& path)
{
    // The + 1 keeps the slash: "/a/b" gives "/a/". Without a slash, npos + 1 wraps to 0 and the
    // result is empty.
    return path.substr(0, path.find_last_of('/') + 1);
}

wxComboBox* SeparatorOf(wxDialog& dialog)
{
    // The cast gives null when the id is missing or belongs to another kind of control, and the
    // tests use the result without asking.
    return dynamic_cast<wxComboBox*>(dialog.FindWindow(VSgbExportDiffDialog::kSeparator));
}

TEST(ExportDiffDialog, OpensWithTheFolderTheNameAndTheRememberedChoices)
{
    VSgbEditorSettings settings;
    // One option is switched off and the others keep their defaults, so the checks below see a
    // checked and an unchecked box.
    settings.exportDiffNetworkIncMessageChanges = false;
    VSgbExportDiffDialog dialog(nullptr, "Export Change Index for one Network", "Network N1 differences", "/data/", true,
        true, true, settings);
    EXPECT_EQ(dialog.GetTitle(), "Export Change Index for one Network");
    EXPECT_EQ(dialog.GetFileName(), "/data/Network N1 differences.csv");
    EXPECT_EQ(SeparatorOf(dialog)->GetValue(), ";");
    EXPECT_EQ(SeparatorOf(dialog)->GetCount(), 3u);
    EXPECT_EQ(SeparatorOf(dialog)->GetString(2), "Tab");
    EXPECT_TRUE(dialog.IsIncludeNodes());
    EXPECT_FALSE(dialog.IsIncludeMessages());
    dialog.Show();
    wxt::saveScreenshot(&dialog, "export-diff-dialog");

    // A remembered folder wins over the database's.
    settings.exportDiffNetworkDestPath = "/exports/";
    // An empty caption selects the dialog's own title, which the last check expects.
    VSgbExportDiffDialog again(nullptr, "", "ECUs differences", "/data/", true, true, false, settings);
    EXPECT_EQ(again.GetFileName(), "/exports/ECUs differences.csv");
    EXPECT_EQ(again.GetTitle(), "Export Change Index For Network");
}

// Return (and the keypad's Enter) in the file name field, in the separator field and on an option
// presses OK.
TEST(ExportDiffDialog, ReturnInTheFileFieldPressesOk)
{
    struct Case
    {
        const char* name;
        int control;
        int key;
    };
    const Case cases[] = {
        { "file field", VSgbExportDiffDialog::kFileEdit, WXK_RETURN },
        { "file field, keypad", VSgbExportDiffDialog::kFileEdit, WXK_NUMPAD_ENTER },
        { "separator", VSgbExportDiffDialog::kSeparator, WXK_RETURN },
        { "option", VSgbExportDiffDialog::kIncludeNodes, WXK_RETURN },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbEditorSettings settings;
        // The slash is added because defaultFolder has to end with a separator.
        const std::string folder = qor::testing::scratchFolder().string() + "/";
        VSgbExportDiffDialog dialog(nullptr, "", "x", folder, true, true, true, settings);
        // Return on a check box could also toggle it; the state taken here shows afterwards that
        // it only pressed OK.
        const bool nodes = dialog.IsIncludeNodes();
        // ShowModal doesn't return until the dialog ends, so the key press has to come from this
        // callback, which gets the dialog while it is modal.
        wxt::DialogAnswerer answerer("export-return", [&](wxDialog* shown) {
            wxWindow* control = shown->FindWindow(c.control);
            ASSERT_NE(control, nullptr);
            ASSERT_TRUE(wxt::focusForTyping(control));
            wxUIActionSimulator sim;
            sim.Char(c.key);
            // When the key doesn't end the dialog within two seconds it is cancelled, so the test
            // fails on the wxID_OK check instead of waiting in ShowModal for ever.
            if (!qor::testing::pumpUntil([shown] { return !shown->IsModal(); }, 2000))
                shown->EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
        EXPECT_EQ(dialog.IsIncludeNodes(), nodes) << "the option is left as it was";
    }
}

TEST(ExportDiffDialog, TheTypedSeparator)
{
    struct Case
    {
        const char* typed;
        const char* separator;
        const char* stored;
    };
    // Each case holds the typed text, the separator used and the text stored. "tAB" is stored in
    // the normal spelling "Tab", an empty field counts as Tab too, and " | " keeps its blanks
    // because the text isn't trimmed.
    for (const Case& c : { Case { "Tab", "\t", "Tab" }, Case { "tAB", "\t", "Tab" }, Case { "", "\t", "Tab" },
             Case { "|", "|", "|" }, Case { " | ", " | ", " | " }, Case { ",", ",", "," } }) {
        SCOPED_TRACE(c.typed);
        VSgbEditorSettings settings;
        VSgbExportDiffDialog dialog(nullptr, "", "x", "/d/", true, true, true, settings);
        SeparatorOf(dialog)->SetValue(c.typed);
        // The separator follows the field at once, while the setting is compared only after OK has
        // ended the dialog.
        EXPECT_EQ(dialog.GetSeparator(), c.separator);
        wxt::DialogAnswerer answerer("export-separator", [](wxDialog* shown) { wxt::clickButton(shown, wxID_OK); });
        EXPECT_EQ(dialog.ShowModal(), wxID_OK);
        EXPECT_EQ(settings.exportDiffNetworkDelimiterString, c.stored);
    }
    // "Tab" shows as it was stored the next time.
    VSgbEditorSettings settings;
    settings.exportDiffNetworkDelimiterString = "Tab";
    VSgbExportDiffDialog dialog(nullptr, "", "x", "/d/", true, true, true, settings);
    EXPECT_EQ(SeparatorOf(dialog)->GetValue(), "Tab");
    EXPECT_EQ(dialog.GetSeparator(), "\t");
}

TEST(ExportDiffDialog, HiddenOptionsCloseUpTheDialog)
{
    VSgbEditorSettings settings;
    VSgbExportDiffDialog all(nullptr, "", "x", "/d/", true, true, true, settings);
    VSgbExportDiffDialog node(nullptr, "", "x", "/d/", false, true, true, settings);
    VSgbExportDiffDialog signal(nullptr, "", "x", "/d/", false, false, false, settings);
    const auto top = [](wxDialog& dialog, int id) { return dialog.FindWindow(id)->GetPosition().y; };
    // The height of one option row is measured in the dialog that shows every option, so the test
    // holds for any font or theme. Each hidden option must move what lies below it up by one step.
    const int step = top(all, VSgbExportDiffDialog::kIncludeMessages) - top(all, VSgbExportDiffDialog::kIncludeNodes);
    ASSERT_GT(step, 0);
    EXPECT_FALSE(node.FindWindow(VSgbExportDiffDialog::kIncludeNodes)->IsShown());
    // With the node option hidden, the message option takes its place and the packet option takes
    // the place of the message option.
    EXPECT_EQ(top(node, VSgbExportDiffDialog::kIncludeMessages), top(all, VSgbExportDiffDialog::kIncludeNodes));
    EXPECT_EQ(top(node, VSgbExportDiffDialog::kIncludePacketSignals), top(all, VSgbExportDiffDialog::kIncludeMessages));
    EXPECT_EQ(top(node, wxID_OK), top(all, wxID_OK) - step);
    // All three options are hidden here, so the OK button rises by three steps and the dialog gets
    // lower by the same amount.
    EXPECT_EQ(top(signal, wxID_OK), top(all, wxID_OK) - 3 * step);
    EXPECT_EQ(signal.GetSize().y, all.GetSize().y - 3 * step);
    // Hidden options still answer their state.
    EXPECT_TRUE(signal.IsIncludeNodes());
    node.Show();
    wxt::saveScreenshot(&node, "export-diff-dialog-node");
}

TEST(ExportDiffDialog, BrowseAddsTheExtensionAndRemembersTheFolder)
{
    VSgbEditorSettings settings;
    VSgbExportDiffDialog dialog(nullptr, "", "Nodes differences", "/d/", true, true, true, settings);
    std::string askedFolder;
    std::string askedName;
    dialog.SetBrowseQuestion([&](const std::string& folder, const std::string& name) {
        askedFolder = folder;
        askedName = name;
        // The answer has no extension on purpose, so the ".csv" in the resulting name can only
        // come from Browse.
        return std::string("/chosen/place/out");
    });
    dialog.Browse();
    EXPECT_EQ(askedFolder, "/d/");
    EXPECT_EQ(askedName, "Nodes differences.csv");
    EXPECT_EQ(dialog.GetFileName(), "/chosen/place/out.csv");
    EXPECT_EQ(dialog.GetFolder(), "/chosen/place/");
    // Cancel keeps every setting; OK stores the folder.
    wxt::DialogAnswerer cancel("export-cancel", [](wxDialog* shown) { wxt::clickButton(shown, wxID_CANCEL); });
    // Browse has already changed the folder inside the dialog; the empty setting afterwards shows
    // that the settings are written by OK and not by Browse.
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(settings.exportDiffNetworkDestPath, "");
}

// A dot counts as an extension only in the last part of a path.
TEST(ExportDiffDialog, DottedNamesAndFolders)
{
    struct Case
    {
        const char* defaultName;
        const char* chosen;
        const char* asked;
        const char* file;
        const char* folder;
    };
    // "report.txt" has an extension and stays as it is, both as the proposed name and as the
    // answer. In "/chosen.dir/out" the dot belongs to the folder, so ".csv" is still added.
    // "relative.csv" has no folder part, so the remembered folder becomes empty.
    const Case cases[] = {
        { "report.txt", "/out/report.txt", "report.txt", "/out/report.txt", "/out/" },
        { "plain", "/chosen.dir/out", "plain.csv", "/chosen.dir/out.csv", "/chosen.dir/" },
        { "plain", "relative.csv", "plain.csv", "relative.csv", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        VSgbEditorSettings settings;
        VSgbExportDiffDialog dialog(nullptr, "", c.defaultName, "/d/", true, true, true, settings);
        std::string askedName;
        dialog.SetBrowseQuestion([&](const std::string&, const std::string& name) {
            askedName = name;
            return std::string(c.chosen);
        });
        dialog.Browse();
        EXPECT_EQ(askedName, c.asked);
        EXPECT_EQ(dialog.GetFileName(), c.file);
        EXPECT_EQ(dialog.GetFolder(), c.folder);
    }
}

// Without a question of the test's own the button asks the file dialog: a confirmed name is taken with
// its extension, a cancelled dialog leaves the name.
TEST(ExportDiffDialog, BrowseAsksTheFileDialog)
{
    VSgbEditorSettings settings;
    VSgbExportDiffDialog dialog(nullptr, "", "Nodes differences", "/d/", true, true, true, settings);
    const std::string typed = dialog.GetFileName();
    struct Case
    {
        bool confirmed;
        std::string file;
        std::string folder;
    };
    const std::string chosen = (qor::testing::scratchFolder() / "picked").string();
    // Both cases use the same dialog, so the cancelled one has to come first: after the confirmed
    // one the name and the folder would no longer be those it started with.
    for (const Case& c : { Case { false, typed, "/d/" }, Case { true, chosen + ".csv", FolderOfTest(chosen) } }) {
        SCOPED_TRACE(c.confirmed);
        std::vector<std::string> titles;
        wxt::DialogAnswerer answerer("export-browse", [&](wxDialog* shown) {
            auto* files = dynamic_cast<wxFileDialog*>(shown);
            if (!files) {
                ADD_FAILURE() << "not the file dialog";
                // An unexpected dialog is closed as well, since its modal loop would otherwise
                // keep the test waiting.
                shown->EndModal(wxID_CANCEL);
                return;
            }
            titles.push_back(files->GetMessage().utf8_string());
            if (c.confirmed) {
                // The native dialog takes the folder of a path a little later.
                files->SetPath(wxString::FromUTF8(chosen));
                // Ending the dialog before the path has arrived could hand back the former one, so
                // the callback waits up to five seconds for it.
                qor::testing::pumpUntil([&] { return files->GetPath().utf8_string() == chosen; }, 5000);
            }
            shown->EndModal(c.confirmed ? wxID_OK : wxID_CANCEL);
        });
        wxCommandEvent click(wxEVT_BUTTON, VSgbExportDiffDialog::kBrowse);
        // The click goes to the button as an event, so the dialog itself needn't be shown. The
        // call returns after the file dialog has ended, which lets the checks follow directly.
        dialog.FindWindow(VSgbExportDiffDialog::kBrowse)->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(titles, std::vector<std::string> { "Export Change Index To File" });
        EXPECT_EQ(dialog.GetFileName(), c.file);
        EXPECT_EQ(dialog.GetFolder(), c.folder);
    }
}

TEST(ExportDiffDialog, OkStoresTheOptionsAndTheFolder)
{
    VSgbEditorSettings settings;
    // The node option is hidden, yet OK stores its state as well, and the default folder "/d/" is
    // stored although Browse was never used.
    VSgbExportDiffDialog dialog(nullptr, "", "x", "/d/", false, true, true, settings);
    dynamic_cast<wxCheckBox*>(dialog.FindWindow(VSgbExportDiffDialog::kIncludeMessages))->SetValue(false);
    wxt::DialogAnswerer answerer("export-ok", [](wxDialog* shown) { wxt::clickButton(shown, wxID_OK); });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_FALSE(settings.exportDiffNetworkIncMessageChanges);
    EXPECT_TRUE(settings.exportDiffNetworkIncNodeChanges);
    EXPECT_EQ(settings.exportDiffNetworkDestPath, "/d/");
}

// Each dialog's Help button asks for its own topic of the editor's help.
TEST(CompareDialogs, HelpShowsTheTopicOfTheDialog)
{
    std::vector<std::string> shown;
    // The handler writes to a local vector, so it must not stay installed after this test; the
    // former one is kept here and put back before the result is compared.
    const HelpHandler previous = SetHelpHandler([&shown](const std::string& file, unsigned context) {
        shown.push_back(file + "#" + std::to_string(context));
    });
    VSgbEditorSettings settings;
    VSgbExportDiffDialog exportDialog(nullptr, "", "x", "/d/", true, true, true, settings);
    VSgbDiffListViewImportDialog importDialog("Engine", nullptr);
    // The element type is written out because the two addresses have different types, from which
    // no common list type can be deduced.
    for (wxDialog* dialog : std::initializer_list<wxDialog*> { &exportDialog, &importDialog }) {
        wxWindow* button = dialog->FindWindow(wxID_HELP);
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, wxID_HELP);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    SetHelpHandler(previous);
    // Both dialogs pass an empty file name, so each entry holds only "#" and the topic number.
    EXPECT_EQ(shown, (std::vector<std::string> { "#270", "#273" }));
}

TEST(ImportDialog, AnswersAsTheButtonsAndTheCheckBoxSay)
{
    struct Case
    {
        int button;
        bool applyToAll;
        int state;
    };
    // No counts 1 and the checked box counts 2, so No with the box checked gives 3.
    for (const Case& c : { Case { VSgbDiffListViewImportDialog::kYes, false, 0 },
             Case { VSgbDiffListViewImportDialog::kNo, false, 1 }, Case { VSgbDiffListViewImportDialog::kYes, true, 2 },
             Case { VSgbDiffListViewImportDialog::kNo, true, 3 } }) {
        SCOPED_TRACE(c.state);
        InstallImportQuestion(nullptr);
        std::string question;
        wxt::DialogAnswerer answerer("import-question", [&](wxDialog* shown) {
            question = shown->FindWindow(VSgbDiffListViewImportDialog::kQuestion)->GetLabel().utf8_string();
            dynamic_cast<wxCheckBox*>(shown->FindWindow(VSgbDiffListViewImportDialog::kApplyToAll))->SetValue(c.applyToAll);
            wxt::clickButton(shown, c.button);
        });
        // The mode carries the answer from one call to the next: 0 makes AskOverwrite ask, and the
        // state of the dialog is written back into it.
        int mode = 0;
        AskOverwrite("Engine", mode);
        EXPECT_EQ(mode, c.state);
        EXPECT_EQ(question, "Object 'Engine' already exists.\nOverwrite object?");
        EXPECT_EQ(answerer.titles(), std::vector<std::string> { "Import Sigbase++ Data" });
        // A state of "to all" asks no more.
        AskOverwrite("Brake", mode);
        // After state 0 or 1 the question for "Brake" opens a second dialog, so the count is 2;
        // after 2 or 3 it stays 1.
        EXPECT_EQ(answerer.count(), c.state >= 2 ? 1 : 2);
        // The installed question outlives the loop body, so an empty one replaces it before the
        // next case or test.
        SetOverwriteQuestion({});
    }
}

TEST(ImportDialog, ClosedOtherwiseItAnswersNo)
{
    VSgbDiffListViewImportDialog dialog("Engine", nullptr);
    // Ending the dialog from outside passes by Answer, so both flags keep their initial false,
    // which reads as state 1.
    wxt::DialogAnswerer answerer("import-closed", [](wxDialog* shown) { shown->EndModal(wxID_CANCEL); });
    dialog.ShowModal();
    EXPECT_FALSE(dialog.GetAnswer());
    EXPECT_FALSE(dialog.IsApplyToAll());
    EXPECT_EQ(dialog.GetAnswerState(), 1);
}

// every control's place, size and words as the user sees them, with all options and with the node
// option hidden
TEST(ExportDiffDialog, LayoutTable)
{
    struct Case
    {
        bool showNodes;
        const char* table;
    };
    // Hiding the node option moves the controls below it, so each case has a table of its own.
    for (const Case& c : { Case { true, QOR_TEST_DATA "/layouts/export_diff_dialog.txt" },
             Case { false, QOR_TEST_DATA "/layouts/export_diff_dialog_no_nodes.txt" } }) {
        SCOPED_TRACE(c.table);
        VSgbEditorSettings settings;
        // The comma differs from the default ";", so the table also proves that the remembered
        // separator is shown.
        settings.exportDiffNetworkDelimiterString = ",";
        settings.exportDiffNetworkIncPacketSignalsChanges = false;
        VSgbExportDiffDialog dialog(nullptr, "Export Change Index for one Network", "Network N1 differences",
            "/data/", c.showNodes, true, true, settings);
        wxt::DialogAnswerer answerer("export-layout", [&](wxDialog* shown) {
            // The comparison runs inside the callback, while the dialog is on the screen with its
            // final sizes.
            EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, c.table));
            wxt::clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        // A count of 1 proves that the callback ran; without it the table might never have been
        // compared.
        EXPECT_EQ(answerer.count(), 1);
    }
}

TEST(ImportDialog, LayoutTable)
{
    VSgbDiffListViewImportDialog dialog("Engine", nullptr);
    wxt::DialogAnswerer answerer("import-layout", [&](wxDialog* shown) {
        // The table is compared before the click, since No ends the dialog.
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/import_dialog.txt"));
        wxt::clickButton(shown, VSgbDiffListViewImportDialog::kNo);
    });
    dialog.ShowModal();
    EXPECT_EQ(answerer.count(), 1);
}

} // namespace
} // namespace editor
