// The timing analysis as the program runs it on a file that keeps its cycle times and send types in
// attributes: the network's context command, the options, the scenario editor and the results.
#include "editor/app/tests/program_fixture.h"

#include "editor/app/editor_app.h"
#include "editor/adapters/message_ad.h"
#include "editor/msgsheet/definition_page.h"
#include "editor/viewdata/message_views.h"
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
#include <wx/propdlg.h>
#include <wx/textctrl.h>

#include <cstdlib>
#include <map>
#include <set>

namespace editor {
namespace {

namespace fs = std::filesystem;
using testing::ProgramTest;
using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

// Event has no GenMsgCycleTime line, so it takes the default of 0, and its send type 1 is the
// index of "Spontaneous" in the ENUM. The other three give a cycle time and fall back to the
// default send type "Cyclic". The tests rely on this mix of three periodic messages and one event.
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
    // Read before a typed rate replaces it, so it is the value the dialog itself offered.
    std::string baudRate;
    std::string load;
    // A vector, so a message listed twice stays visible as a duplicate.
    std::vector<std::string> listed; // the message list's names
    // Joined with single spaces, as in "MOTOR_CMD Periodic 100".
    std::vector<std::string> rows; // the message list's name, Tx behaviour and cycle time
    // In the order the dialogs opened, including those that are just cancelled.
    std::vector<std::string> titles;
    // Stays empty when the results dialog never opens, so check for a key before calling at().
    std::map<int, std::string> figures; // the results' fields by id
};

// Drives the whole dialog chain from one callback: the options dialog starts the analysis, the
// results dialog opens the message list, and each branch records what it sees before closing its
// dialog. The order of the titles therefore tells which path the program took.
class TimingAnalysisProgram : public ProgramTest
{
protected:
    /// Runs "&Timing Analysis..." on the network with the built-in scenarios of the mask selected.
    Shown Run(unsigned builtIns, const std::string& typedBaudRate = std::string())
    {
        // Declared before the answerer, whose callback fills it by reference, so it outlives the
        // callback.
        Shown shown;
        DialogAnswerer answerer("program_timing", [&](wxDialog* dialog) {
            shown.titles.push_back(dialog->GetTitle().utf8_string());
            if (auto* options = dynamic_cast<VSgbBusloadOptionsDialog*>(dialog)) {
                shown.baudRate = options->GetControlText(kIdcBaudRate);
                // An empty argument leaves the dialog's own rate in place.
                if (!typedBaudRate.empty())
                    options->SetControlText(kIdcBaudRate, typedBaudRate);
                // Bit i of the mask decides row i: 1u selects the first scenario only, 0xF the
                // first four. Every other row is deselected explicitly, so the selection the
                // dialog opens with has no influence.
                for (unsigned i = 0; i < options->Scenarios().GetCount(); ++i)
                    if ((builtIns >> i) & 1u)
                        options->Scenarios().SetSelection(static_cast<int>(i));
                    else
                        options->Scenarios().Deselect(static_cast<int>(i));
                vork::gui::wx::testing::saveScreenshot(options, "program_timing_options");
                // The analysis is started while the options dialog is still open; the cancel that
                // follows only closes the dialog.
                options->Start();
                dialog->EndModal(wxID_CANCEL);
            } else if (auto* results = dynamic_cast<VSgbBusloadResultsDialog*>(dialog)) {
                shown.load = results->FieldText(1307);
                // These ten fields are kept apart from the load in 1307, because on an overload
                // the load still shows an estimate while these show "-".
                for (int id : { 1308, 1309, 1310, 1311, 1312, 1313, 1314, 1315, 1328, 1395 })
                    shown.figures[id] = results->FieldText(id);
                // Opens the list of considered messages, which this same callback answers in its
                // next branch. It has to happen before the results dialog is ended.
                clickButton(results, 1317);
                dialog->EndModal(wxID_CANCEL);
            } else if (auto* list = dynamic_cast<VSgbBusloadMessageListDialog*>(dialog)) {
                // Column 0 is the name, 2 the Tx behaviour and 3 the cycle time.
                for (int row = 0; row < list->List().GetItemCount(); ++row) {
                    shown.listed.push_back(list->List().GetItemText(row, 0).utf8_string());
                    shown.rows.push_back(list->List().GetItemText(row, 0).utf8_string() + " "
                        + list->List().GetItemText(row, 2).utf8_string() + " " + list->List().GetItemText(row, 3).utf8_string());
                }
                dialog->EndModal(wxID_OK);
            } else {
                // The "Timing Analysis - Status" dialog of an overload ends up here. Its title is
                // already recorded, and the results still follow after the cancel.
                dialog->EndModal(wxID_CANCEL);
            }
        });
        // The answerer must be alive during this call, since the dialogs open from it.
        RunOnNetwork();
        return shown;
    }
    // Returns void because the ASSERT macros need that. A failed assertion leaves only this
    // function, so Run then returns an empty or partly filled Shown and the caller's own
    // expectations fail too.
    void RunOnNetwork()
    {
        ASSERT_TRUE(SelectTreeItem("Networks"));
        VSgbExplListView* list = ExplorerList();
        ASSERT_NE(list, nullptr);
        ASSERT_GT(list->GetItemCount(), 0);
        // The command works on the network selected in the list, so the first item is selected and
        // focused before it is executed.
        list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        list->Commands().Execute(33674);
        // Handles events the command has queued while the caller's answerer still exists.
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
        // A 133-bit frame takes 0.266 ms at 500 kbit/s, which is 2.66 % every 10 ms, 1.33 % every
        // 20 ms and 0.27 % every 100 ms, 4.26 % together. The bounds leave room around that sum
        // for rounding and for the event.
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
        // atof stops at the first character that is not part of a number, so a trailing " %" does
        // no harm. An empty text gives 0 and fails the lower bound.
        const double load = std::atof(shown.load.c_str());
        EXPECT_GE(load, c.lowest) << shown.load;
        EXPECT_LE(load, c.highest) << shown.load;
        // A multiset ignores the order of the rows but still counts them, so a message repeated
        // for each selected scenario would fail the comparison.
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
            // The click returns only after the scenario editor has been answered in the branch
            // below, so the loop that follows already sees the new scenario.
            clickButton(options, VSgbBusloadOptionsDialog::kDefineScenarios);
            for (unsigned i = 0; i < options->Scenarios().GetCount(); ++i)
                listed.push_back(options->Scenarios().GetString(i).utf8_string());
            dialog->EndModal(wxID_CANCEL);
        } else if (auto* editor = dynamic_cast<VSgbScenarioEditDialog*>(dialog)) {
            // The rows are read before the scenario is changed, so they show the times a new
            // scenario starts with.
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
    // Four built-in scenarios and the new one. The assertion also keeps back() from being called
    // on an empty vector.
    ASSERT_EQ(listed.size(), 5u);
    EXPECT_EQ(listed.back(), "Quiet");
    VSgbDatabaseDocument& document = *Editor().GetFirstDocument();
    // The scenario's name is the last part of the attribute definition's name, so renaming the
    // scenario here means changing both lookups.
    EXPECT_NE(document.GetDatabase().FindAttrDefsByName(8, "_Sgb_Sc_CTm_Quiet"), nullptr);
    EXPECT_TRUE(document.IsModified());
    // The undo is carried out inside this expectation; the lookup after it sees the database as it
    // is once the step is taken back.
    EXPECT_LT(document.OnEditUndo().Type(), 120);
    EXPECT_EQ(document.GetDatabase().FindAttrDefsByName(8, "_Sgb_Sc_CTm_Quiet"), nullptr) << "one step takes it all back";
    document.SetModifiedFlag(false);
}

// A scenario defined in the run is offered at once and its times are the next analysis's: BrakeData
// every 500 ms instead of its 20 ms, the other messages at their own times.
TEST_F(TimingAnalysisProgram, AScenarioDefinedInTheRunGivesItsTimesToTheNextAnalysis)
{
    const fs::path dbc = qor::testing::scratchFolder() / "scenario_run.dbc";
    qor::testing::writeFile(dbc, kTimingDbc);
    ASSERT_TRUE(Start({ dbc.string() }));
    std::vector<std::string> rows;
    bool defined = false, started = false;
    DialogAnswerer answerer("program_scenario_run", [&](wxDialog* dialog) {
        if (auto* options = dynamic_cast<VSgbBusloadOptionsDialog*>(dialog)) {
            clickButton(options, VSgbBusloadOptionsDialog::kDefineScenarios);
            // The new scenario is found by name and selected alone, so its times are the only ones
            // the analysis uses.
            for (unsigned i = 0; i < options->Scenarios().GetCount(); ++i)
                if (options->Scenarios().GetString(i) == "Slow")
                    options->Scenarios().SetSelection(static_cast<int>(i));
                else
                    options->Scenarios().Deselect(static_cast<int>(i));
            // Kept in a variable and checked after the dialogs are gone, as is the flag set by the
            // editor's branch.
            started = options->Start();
            dialog->EndModal(wxID_CANCEL);
        } else if (auto* editor = dynamic_cast<VSgbScenarioEditDialog*>(dialog)) {
            defined = true;
            editor->Current()->SetName("Slow");
            editor->Current()->SetCycleTime(*Editor().GetFirstDocument()->GetDatabase().FindMessage("BrakeData"), 500);
            clickButton(editor, wxID_OK);
        } else if (auto* results = dynamic_cast<VSgbBusloadResultsDialog*>(dialog)) {
            clickButton(results, 1317);
            dialog->EndModal(wxID_CANCEL);
        } else if (auto* list = dynamic_cast<VSgbBusloadMessageListDialog*>(dialog)) {
            for (int row = 0; row < list->List().GetItemCount(); ++row)
                rows.push_back(list->List().GetItemText(row, 0).utf8_string() + " " + list->List().GetItemText(row, 3).utf8_string());
            dialog->EndModal(wxID_OK);
        } else {
            dialog->EndModal(wxID_CANCEL);
        }
    });
    RunOnNetwork();
    ASSERT_TRUE(defined);
    EXPECT_TRUE(started) << "the analysis did not start";
    const std::multiset<std::string> listed(rows.begin(), rows.end());
    // A row still at the file's 20 ms would read "BrakeData 20" and leave this count at 0.
    EXPECT_EQ(listed.count("BrakeData 500"), 1u) << ::testing::PrintToString(rows);
    EXPECT_EQ(listed.count("EngineData 10"), 1u) << ::testing::PrintToString(rows);
    Editor().GetFirstDocument()->SetModifiedFlag(false);
}

// A file keeps its cycle times and send types in the messages' attributes: the sheet's Cycle Time
// field cannot take one outside attribute mode, and OK after another field's edit (here the DLC)
// writes neither into the row. Every message stays periodic at its GenMsgCycleTime value.
TEST_F(TimingAnalysisProgram, AMessageCommittedInItsSheetLeavesEveryMessagePeriodic)
{
    ASSERT_TRUE(Start({ CopyOfSample("cantools/socialledge.dbc").string() }));
    VSgbDatabaseDocument& document = *Editor().GetFirstDocument();
    VMessageAd* edited = document.GetDatabase().FindMessage("MOTOR_CMD");
    ASSERT_NE(edited, nullptr);
    bool sheet = false;
    // Starts as true so that the check below fails if the sheet or its field is never found.
    bool cycleEnabled = true;
    {
        // The inner block ends this answerer before Run installs its own.
        DialogAnswerer answerer("program_timing_sheet", [&](wxDialog* dialog) {
            if (dynamic_cast<wxPropertySheetDialog*>(dialog)) {
                auto* cycle = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(VSgbMessageDialog::kCycleTime));
                auto* dlc = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(VSgbMessageDialog::kDlcEdit));
                sheet = cycle && dlc;
                if (cycle)
                    cycleEnabled = cycle->IsEnabled();
                // SetValue sends a text event as typing would, so the sheet notices the edit.
                if (dlc)
                    dlc->SetValue("2");
            }
            clickButton(dialog, wxID_OK);
        });
        VSgbViewMessage view(*edited, document, 30);
        view.EditProperties();
    }
    EXPECT_TRUE(sheet);
    EXPECT_FALSE(cycleEnabled);
    // Looked up again rather than reusing the pointer from before the commit, which need not be
    // the message's object any more.
    edited = document.GetDatabase().FindMessage("MOTOR_CMD");
    if (edited) {
        EXPECT_EQ(edited->GetDlc(), 2) << "the edit is kept";
        // Null status means the row itself holds no value, so the periods expected below have to
        // come from the attributes.
        EXPECT_EQ(edited->GetRow().cycletime.status, DBSTATUS_S_ISNULL);
        EXPECT_EQ(edited->GetRow().transmissionType.status, DBSTATUS_S_ISNULL);
    }
    const Shown shown = Run(1u);
    EXPECT_EQ(shown.titles, (std::vector<std::string> { "Timing Analysis", "Timing Analysis - Results",
                                "Timing Analysis - Considered Messages" }));
    const std::set<std::string> rows(shown.rows.begin(), shown.rows.end());
    for (const char* row : { "MOTOR_CMD Periodic 100", "DRIVER_HEARTBEAT Periodic 1000", "SENSOR_SONARS Periodic 100",
             "MOTOR_STATUS Periodic 100", "IO_DEBUG Periodic 100" })
        EXPECT_EQ(rows.count(row), 1u) << row << " in " << ::testing::PrintToString(shown.rows);
    // at() throws on a missing key, so the figure is compared only when the results were shown.
    if (shown.figures.count(1309)) {
        EXPECT_NE(shown.figures.at(1309), "0.00");
    }
    document.SetModifiedFlag(false);
}

// A bus rate too low for the file's messages: the status names the estimate, and the results show it
// with no figure of a simulation that did not run.
TEST_F(TimingAnalysisProgram, AnOverloadShowsTheEstimateWithoutMeasuredFigures)
{
    ASSERT_TRUE(Start({ CopyOfSample("cantools/socialledge.dbc").string() }));
    // 1000 bit/s replaces the offered rate. The 377.2 % expected below means the messages ask for
    // about 3772 bits in each second.
    const Shown shown = Run(1u, "1000");
    EXPECT_EQ(shown.titles, (std::vector<std::string> { "Timing Analysis", "Timing Analysis - Status",
                                "Timing Analysis - Results", "Timing Analysis - Considered Messages" }));
    EXPECT_EQ(shown.load, "377.2 %");
    for (const auto& [id, text] : shown.figures)
        EXPECT_EQ(text, "-") << id;
    // The loop above passes on an empty map, so the count proves that all ten fields were read.
    EXPECT_EQ(shown.figures.size(), 10u);
}

} // namespace
} // namespace editor
