// The timing analysis as the program runs it on a file that keeps its cycle times and send types in
// attributes: the network's context command, the options, the scenario editor and the results.
#include "editor/app/tests/program_fixture.h"

#include "editor/app/editor_app.h"
#include "editor/busload/busload_run.h"
#include "editor/data/database.h"
#include "editor/explorer/gui/explorer_window.h"
#include "editor/gui/editor_lists.h"
#include "editor/tooldialogs/busload_dialogs.h"
#include "editor/tooldialogs/fast_list_ctrl.h"
#include "editor/tooldialogs/scenario_dialog.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/listbox.h>

#include <cstdlib>
#include <set>

namespace editor {
namespace {

namespace fs = std::filesystem;
using testing::ProgramTest;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

const char kTimingDbc[] = R"(VERSION ""
NS_ :
BS_:
BU_: Engine Brake Dash
BO_ 256 EngineData: 8 Engine
 SG_ Speed : 0|16@1+ (1,0) [0|65535] "" Brake,Dash
BO_ 512 BrakeData: 8 Brake
 SG_ Pressure : 0|8@1+ (1,0) [0|255] "" Engine
BO_ 768 DashData: 8 Dash
 SG_ Lamp : 0|8@1+ (1,0) [0|255] "" Engine
BO_ 1024 Event: 2 Dash
 SG_ Press : 0|8@1+ (1,0) [0|255] "" Engine
BA_DEF_ BO_ "GenMsgCycleTime" INT 0 10000;
BA_DEF_ BO_ "GenMsgSendType" ENUM "Cyclic","Spontaneous";
BA_DEF_DEF_ "GenMsgCycleTime" 0;
BA_DEF_DEF_ "GenMsgSendType" "Cyclic";
BA_ "GenMsgCycleTime" BO_ 256 10;
BA_ "GenMsgCycleTime" BO_ 512 20;
BA_ "GenMsgCycleTime" BO_ 768 100;
BA_ "GenMsgSendType" BO_ 1024 1;
)";

/// What one run of the command showed.
struct Shown
{
    std::string baudRate;
    std::string load;
    std::vector<std::string> listed; // the message list's names
    std::vector<std::string> titles;
};

class TimingAnalysisProgram : public ProgramTest
{
protected:
    /// Runs "&Timing Analysis..." on the network with the built-in scenarios of the mask selected.
    Shown Run(unsigned builtIns)
    {
        Shown shown;
        DialogAnswerer answerer("program_timing", [&](wxDialog* dialog) {
            shown.titles.push_back(dialog->GetTitle().utf8_string());
            if (auto* options = dynamic_cast<VSgbBusloadOptionsDialog*>(dialog)) {
                shown.baudRate = options->GetControlText(kIdcBaudRate);
                for (unsigned i = 0; i < options->Scenarios().GetCount(); ++i)
                    if ((builtIns >> i) & 1u)
                        options->Scenarios().SetSelection(static_cast<int>(i));
                    else
                        options->Scenarios().Deselect(static_cast<int>(i));
                vork::gui::wx::testing::saveScreenshot(options, "program_timing_options");
                options->Start();
                dialog->EndModal(wxID_CANCEL);
            } else if (auto* results = dynamic_cast<VSgbBusloadResultsDialog*>(dialog)) {
                shown.load = results->FieldText(1307);
                clickButton(results, 1317);
                dialog->EndModal(wxID_CANCEL);
            } else if (auto* list = dynamic_cast<VSgbBusloadMessageListDialog*>(dialog)) {
                for (int row = 0; row < list->List().GetItemCount(); ++row)
                    shown.listed.push_back(list->List().GetItemText(row, 0).utf8_string());
                dialog->EndModal(wxID_OK);
            } else {
                dialog->EndModal(wxID_CANCEL);
            }
        });
        RunOnNetwork();
        return shown;
    }
    void RunOnNetwork()
    {
        ASSERT_TRUE(SelectTreeItem("Networks"));
        VSgbExplListView* list = ExplorerList();
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->GetItemCount(), 0);
        list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list->Commands().Execute(33674);
        wxTheApp->ProcessPendingEvents();
    }
};

TEST_F(TimingAnalysisProgram, TheFilesCycleTimesGiveSaneLoadsWithEachMessageOnce)
{
    const fs::path dbc = qor::testing::scratchFolder() / "timing.dbc";
    qor::testing::writeFile(dbc, kTimingDbc);
    ASSERT_TRUE(Start({ dbc.string() }));
    struct Case
    {
        const char* name;
        unsigned builtIns;
        double lowest; // %
        double highest;
    };
    // 133-bit frames at 500 kbit/s every 10, 20 and 100 ms: 4.3 %; the event once a second adds 0.01 %.
    const Case cases[] = { { "periodic", 1u, 4.0, 4.6 }, { "all four", 0xFu, 4.0, 4.7 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown shown = Run(c.builtIns);
        EXPECT_EQ(shown.titles, (std::vector<std::string> { "Timing Analysis", "Timing Analysis - Results",
                                    "Timing Analysis - Considered Messages" }));
        EXPECT_EQ(shown.baudRate, "500000") << "the network's";
        const double load = std::atof(shown.load.c_str());
        EXPECT_GE(load, c.lowest) << shown.load;
        EXPECT_LE(load, c.highest) << shown.load;
        const std::multiset<std::string> listed(shown.listed.begin(), shown.listed.end());
        EXPECT_EQ(listed, (std::multiset<std::string> { "EngineData", "BrakeData", "DashData", "Event" }))
            << "each message once";
    }
}

TEST_F(TimingAnalysisProgram, DefinedScenariosAreStoredInTheDatabaseAsOneUndoStep)
{
    const fs::path dbc = qor::testing::scratchFolder() / "scenarios.dbc";
    qor::testing::writeFile(dbc, kTimingDbc);
    ASSERT_TRUE(Start({ dbc.string() }));
    std::vector<std::string> titles;
    std::vector<std::string> rows;
    std::vector<std::string> listed;
    DialogAnswerer answerer("program_scenarios", [&](wxDialog* dialog) {
        titles.push_back(dialog->GetTitle().utf8_string());
        if (auto* options = dynamic_cast<VSgbBusloadOptionsDialog*>(dialog)) {
            clickButton(options, VSgbBusloadOptionsDialog::kDefineScenarios);
            for (unsigned i = 0; i < options->Scenarios().GetCount(); ++i)
                listed.push_back(options->Scenarios().GetString(i).utf8_string());
            dialog->EndModal(wxID_CANCEL);
        } else if (auto* editor = dynamic_cast<VSgbScenarioEditDialog*>(dialog)) {
            for (int row = 0; row < editor->List().GetItemCount(); ++row)
                rows.push_back(editor->List().GetItemText(row, 0) + " " + editor->List().GetItemText(row, 1));
            vork::gui::wx::testing::saveScreenshot(editor, "program_scenario_editor");
            editor->Current()->SetName("Quiet");
            editor->Current()->SetInactive(*Editor().GetFirstDocument()->GetDatabase().FindMessage("EngineData"));
            clickButton(editor, wxID_OK);
        } else {
            dialog->EndModal(wxID_CANCEL);
        }
    });
    RunOnNetwork();
    EXPECT_EQ(titles, (std::vector<std::string> { "Timing Analysis", "Timing Analysis - Scenarios" }));
    EXPECT_EQ(rows, (std::vector<std::string> { "EngineData 10*", "BrakeData 20*", "DashData 100*", "Event 0*" }));
    ASSERT_EQ(listed.size(), 5u);
    EXPECT_EQ(listed.back(), "Quiet");
    VSgbDatabaseDocument& document = *Editor().GetFirstDocument();
    EXPECT_NE(document.GetDatabase().FindAttrDefsByName(8, "_Sgb_Sc_CTm_Quiet"), nullptr);
    EXPECT_TRUE(document.IsModified());
    EXPECT_LT(document.OnEditUndo().Type(), 120);
    EXPECT_EQ(document.GetDatabase().FindAttrDefsByName(8, "_Sgb_Sc_CTm_Quiet"), nullptr) << "one step takes it all back";
    document.SetModifiedFlag(false);
}

} // namespace
} // namespace editor
