// A long session in the started program, as a user's afternoon goes: channels, a CAN import, every
// gauge type on a screen with copy, paste, undo and groups, the windows and dialogs of the menus,
// the simulator started and stopped twice, saves and reopens, and at the end File > Exit. The run
// ends cleanly: the process gets through the main window's close and the program's shut-down (a
// fault there fails the whole test program).
#include "trelliq/app/tests/program_harness.h"

#include "trelliq/app/configure/configure_tab.h"
#include "trelliq/app/configure/screens_tab.h"
#include "trelliq/app/configure/simulator_tab.h"
#include "trelliq/app/panels/browse_setup_dialog.h"
#include "trelliq/app/tests/shell_test_util.h"
#include "trelliq/can/gui/can_tab.h"
#include "trelliq/can/gui/import_dialogs.h"
#include "trelliq/gauges/gauge.h"
#include "trelliq/gauges/gauge_group.h"
#include "trelliq/gauges/gauge_model.h"
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/screens/gui/screen_editor.h"
#include "trelliq/screens/gui/screen_panel.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "trelliq/simulator/simulator.h"
#include "vork/gui/task_dialog.h"
#include "vork/gui/tests/dialog_answerer.h"

#include <gtest/gtest.h>
#include <wx/html/helpfrm.h>

#include <filesystem>

namespace {

using namespace programtest;
using vork::gui::wx::testing::DialogAnswerer;
namespace fs = std::filesystem;

/// Every modal dialog of the session: file browsers get the path, questions their first answer,
/// the rest are closed.
struct SessionAnswers
{
    fs::path savePath;
    int dialogs = 0;
    DialogAnswerer answerer { "program-long-run", [this](wxDialog* d) {
                                 ++dialogs;
                                 if (dynamic_cast<BrowseSetupDialog*>(d) && !savePath.empty())
                                     shelltest::answerFileDialog(d, wxString::FromUTF8(savePath.string()));
                                 else if (auto* task = dynamic_cast<vork::gui::wx::TaskDialog*>(d))
                                     task->EndModal(5032); // a CAN import's repeated name: keep both
                                 else
                                     d->EndModal(d->GetAffirmativeId() == wxID_YES ? wxID_NO : wxID_CANCEL);
                             } };
};

void runSimulatorFor(SimulatorTab& simulator, int frames)
{
    simulator.startSimulator();
    ASSERT_TRUE(waitUntil([&] { return simulator.running(); }, 60000)) << "the simulator did not start";
    waitUntil([] { return false; }, 100 * frames);
    simulator.stopSimulator();
    EXPECT_TRUE(waitUntil([&] { return !simulator.running(); }, 30000));
}

TEST(ProgramLongRun, AnAfternoonOfWorkEndsWithACleanExit)
{
    SessionAnswers answers;
    ConfigureTab& tab = configureTab();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        newSetup();
        ::Setup& setup = *frame().setup();
        for (int i = 0; i < 6; ++i)
            setup.addChannelUndoable(7, vork::String::Format("Input %d", i));
        setup.addChannelUndoable(8, "Alarm");

        // a CAN import
        tab.canTab()->importCanFile(vork::String(QOR_SHARED_TESTDATA "/dbc/opendbc/hongqi_hs5.dbc"));
        ImportDbcDialog* import = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (import = shownTopLevel<ImportDbcDialog>()) != nullptr; }));
        vork::gui::wx::testing::clickButton(import, wxID_OK);
        waitUntil([] { return !shownTopLevel<ImportDbcDialog>(); });

        // every gauge type on the first screen, then copy, paste, group, undo and redo
        tab.selectPage(tab.designTab());
        ScreenPanel& canvas = tab.designTab()->editor()->canvas();
        const std::uint16_t types[] = { 5, 6, 7, 28, 9, 12, 13, 4, 3, 2, 1, 14, 8, 15, 23, 11 };
        int x = 5;
        for (std::uint16_t type : types) {
            ASSERT_NE(canvas.addGaugeAt(type, GaugePoint { x, 20 + (x % 3) * 60 }), nullptr) << type;
            x += 30;
        }
        canvas.SetFocus();
        for (const char* action : { "actions/selectAll", "actions/editCopy", "actions/editPaste", "actions/group",
                 "actions/undo", "actions/redo", "actions/ungroup", "actions/raiseToTop", "actions/editDelete",
                 "actions/undo", "actions/undo", "actions/redo" }) {
            SCOPED_TRACE(action);
            frame().updateActionStates();
            trigger(action);
            waitUntil([] { return false; }, 20);
        }

        // the windows and dialogs of the menus
        frame().onAbout();
        frame().onActionConfig();
        frame().showUnitPreferences();
        frame().onUndoHistory();
        frame().showSetupCheck();
        trigger("actions/help");
        waitUntil([] { return shownTopLevel<wxHtmlHelpFrame>() != nullptr; });
        if (wxHtmlHelpFrame* help = shownTopLevel<wxHtmlHelpFrame>())
            help->Close();
        for (ConfigurePage page : { ConfigurePage::Screens, ConfigurePage::Channels, ConfigurePage::Alarms,
                 ConfigurePage::Warnings, ConfigurePage::Timers, ConfigurePage::Can, ConfigurePage::Logger,
                 ConfigurePage::Images, ConfigurePage::ImageSelectors, ConfigurePage::Setup })
            if (AppPanel* shown = tab.page(page)) {
                tab.selectPage(shown);
                waitUntil([] { return false; }, 30);
            }

        // the simulator, twice
        auto* simulator = dynamic_cast<SimulatorTab*>(tab.page(ConfigurePage::Simulator));
        ASSERT_NE(simulator, nullptr);
        tab.selectPage(simulator);
        runSimulatorFor(*simulator, 10);
        runSimulatorFor(*simulator, 5);

        // saved, then opened again
        answers.savePath = fs::path(std::getenv("HOME")) / ("afternoon-" + std::to_string(round) + ".qorvx7");
        trigger("actions/fileSaveAs");
        ASSERT_TRUE(fs::exists(answers.savePath));
        ASSERT_TRUE(frame().openSetupFile(vork::String::FromUTF8(answers.savePath.string())));
    }
    EXPECT_GT(answers.dialogs, 4);
    // File > Exit with the simulator running and the dialogs that stay open
    auto* simulator = dynamic_cast<SimulatorTab*>(tab.page(ConfigurePage::Simulator));
    tab.selectPage(simulator);
    simulator->startSimulator();
    waitUntil([&] { return simulator->running(); }, 60000);
    frame().showUnitPreferences();
    trigger("actions/exit");
    EXPECT_TRUE(waitUntil([] { return AppMainFrame::instance() == nullptr; }, 30000)) << "the main window stayed";
}

} // namespace
