// The import dialogs: the OBD-II dialog's checks before it imports, staying open after an error and
// importing afresh, titles, the CAN id question and the geometry kept between dialogs.
#include "trelliq/can/gui/import_dialogs.h"

#include <gtest/gtest.h>
#include <wx/display.h>

#include <functional>

#include <wx/dialog.h>
#include <wx/weakref.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include "trelliq/can/gui/app_can_id_edit.h"
#include "trelliq/can/gui/tests/can_gui_fixture.h"
#include "trelliq/can/import_tree_models.h"
#include "trelliq/can/obdii_import.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "testing/layout_table.h"
#include "vork/grid/tests/grid_layout_words.h"
#include "setupvocab/vocabulary.h"
#include "vork/grid/tree_grid.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

namespace {

using cangui_test::String;
using cangui_test::utf8;
using vork::gui::wx::testing::DialogAnswerer;

// GoogleTest builds this fixture anew for each test, so the signals, port marks and undo steps
// made on one host do not reach the next test.
struct DialogFixture : ::testing::Test
{
    cangui_test::Host host;

    void SetUp() override { cangui_test::installObdiiDefinitions(); }
    vork::RefCountedGuardedPtr<ImportObdiiModel> scanModel(int port)
    {
        return loadObdiiScanModel(host.frame,
            String(cangui_test::scanLogFile("scan.obdiilog", { 500, 500 }, 0x7E8).c_str()), port);
    }
    // Ports count from zero. The returned dialog destroys itself once it hides, so after a
    // successful OK the pointer must not be used without a guard, and a test that leaves the
    // dialog open has to destroy it.
    ImportObdiiDialog* obdiiDialog(int port)
    {
        auto* dialog = new ImportObdiiDialog(host.frame, port, host.setup());
        dialog->setDestroyOnHide(true);
        dialog->setModel(scanModel(port));
        dialog->Show();
        return dialog;
    }
    static void pressOk(wxDialog* dialog) { vork::gui::wx::testing::clickButton(dialog, wxID_OK); }
};

TEST_F(DialogFixture, APortWithoutSignalsImportsWithoutAsking)
{
    ImportObdiiDialog* dialog = obdiiDialog(1);
    EXPECT_EQ(utf8(String(dialog->GetTitle())), "Import OBDII on Port 2");
    vork::gui::wx::testing::saveScreenshot(dialog, "import_obdii_dialog");
    vork::GuardedPtr<vork::gui::wx::Dialog> alive(dialog);
    // No question is expected. If one came up, this would answer No instead of leaving the test
    // stuck in a modal loop, and the count below would show it.
    DialogAnswerer none("obdii-no-question", [](wxDialog* d) { d->EndModal(wxID_NO); });
    pressOk(dialog);
    EXPECT_EQ(none.count(), 0);
    EXPECT_TRUE(host.port(1)->hasValue(VID_OBDII_PID));
    EXPECT_EQ(host.doc.lastUndo(), "Import CAN data");
    // wxWidgets deletes a destroyed top-level window in idle time, not inside the click, so events
    // have to run before the guard can turn empty.
    qor::testing::pumpFor(20);
    EXPECT_FALSE(alive) << "the dialog closes after the import";
}

TEST_F(DialogFixture, NoToTheRemovalQuestionChangesNothing)
{
    host.signal(0, "Existing", 0x100);
    ImportObdiiDialog* dialog = obdiiDialog(0);
    // Counted after the signal and the dialog are made, so the later comparison covers the OK
    // press alone.
    const int steps = host.doc.steps();
    std::string question;
    // The text is copied out while the box exists, since the box is gone once pressOk returns. A
    // dialog of another class leaves the text empty, which fails the comparison below instead of
    // using a null cast.
    DialogAnswerer no("obdii-removal-no", [&question](wxDialog* d) {
        if (auto* box = dynamic_cast<wxGenericMessageDialog*>(d))
            question = box->GetMessage().utf8_string();
        d->EndModal(wxID_NO);
    });
    pressOk(dialog);
    ASSERT_EQ(no.count(), 1);
    EXPECT_EQ(question, "Existing channels on Port 1 will be removed.\n\nContinue?") << "the port as the user counts";
    EXPECT_EQ(host.doc.steps(), steps);
    EXPECT_FALSE(host.port(0)->hasValue(VID_OBDII_PID));
    EXPECT_TRUE(dialog->IsShown());
    dialog->Destroy();
}

TEST_F(DialogFixture, OkWithoutAScanOrFileClosesTheDialogAndImportsNothing)
{
    struct Case
    {
        const char* name;
        std::function<vork::gui::wx::Dialog*()> make;
    };
    const Case cases[] = {
        { "OBD-II", [&] { return new ImportObdiiDialog(host.frame, 1, host.setup()); } },
        { "DBC", [&] { return new ImportDbcDialog(host.frame, 1, host.setup()); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vork::gui::wx::Dialog* dialog = c.make();
        dialog->setDestroyOnHide(true);
        dialog->Show();
        // The dialog may be destroyed while events are pumped. The weak reference turns null then,
        // which is why the condition below tests it before calling IsShown; hidden and destroyed
        // both count as closed.
        wxWeakRef<wxWindow> alive(dialog);
        const std::string before = host.doc.lastUndo();
        pressOk(dialog);
        EXPECT_TRUE(qor::testing::pumpUntil([&] { return !alive || !alive->IsShown(); }));
        EXPECT_FALSE(host.port(1)->hasValue(VID_OBDII_PID));
        EXPECT_EQ(host.doc.lastUndo(), before) << "no import step";
        if (alive)
            alive->Destroy();
    }
}

TEST_F(DialogFixture, AnotherObdiiPortStopsTheImport)
{
    {
        // Marks port 0 as the OBD-II port. The block ends the undo scope before the steps are
        // counted, so the mark is not taken for a step of the import.
        SetupUndoScope scope(host.model(), String("obd"));
        host.port(0)->insertValueT<std::uint8_t>(VID_OBDII_PID, 1);
    }
    ImportObdiiDialog* dialog = obdiiDialog(1);
    const int steps = host.doc.steps();
    // The refusal arrives as a text in the document's ui, so no DialogAnswerer is needed around
    // this press.
    pressOk(dialog);
    EXPECT_EQ(host.doc.steps(), steps);
    EXPECT_FALSE(host.port(1)->hasValue(VID_OBDII_PID));
    EXPECT_EQ(host.doc.ui.texts().size(), 1u) << "the one-port rule's error";
    EXPECT_TRUE(dialog->IsShown());
    dialog->Destroy();
}

TEST_F(DialogFixture, ASecondOkAfterAnErrorImportsAfresh)
{
    ImportObdiiDialog* dialog = obdiiDialog(1);
    // With this handler in place the model refuses edits, so the import ends in an error dialog.
    host.model().setUndoHandler(&DisallowEditingUndoHandler::instance());
    {
        DialogAnswerer error("obdii-import-error", [](wxDialog* d) { d->EndModal(wxID_OK); });
        pressOk(dialog);
        EXPECT_EQ(error.count(), 1);
    }
    // The history has to be back before the second OK, or that import would fail in the same way
    // and leave no undo step to check.
    host.model().setUndoHandler(&host.doc.doc.history);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_FALSE(host.port(1)->hasValue(VID_OBDII_PID));
    pressOk(dialog);
    EXPECT_TRUE(host.port(1)->hasValue(VID_OBDII_PID));
    EXPECT_EQ(host.doc.lastUndo(), "Import CAN data");
}

TEST_F(DialogFixture, TheDbcDialogLoadsAndImports)
{
    auto* dialog = new ImportDbcDialog(host.frame, 0, host.setup());
    EXPECT_EQ(utf8(String(dialog->GetTitle())), "Import CAN");
    ASSERT_TRUE(dialog->loadFile(String(cangui_test::dbcFile().c_str())));
    EXPECT_GT(dialog->tree()->rowCount(), 0);
    dialog->Show();
    pressOk(dialog);
    EXPECT_TRUE(host.doc.setup().channelByName(String("RPM")));
    {
        // The dialog is used again after its OK, so this test does not ask for destruction on
        // hide. A failing load shows one error and returns false.
        DialogAnswerer error("dbc-load-error", [](wxDialog* d) { d->EndModal(wxID_OK); });
        EXPECT_FALSE(dialog->loadFile(String("/nonexistent/file.dbc")));
        EXPECT_EQ(error.count(), 1);
    }
    dialog->Destroy();
}

TEST_F(DialogFixture, EnterInTheCanIdEditActsAsOk)
{
    std::uint32_t id = 0x123;
    {
        // Enter is played by emitting idEntered after the edit has been given the same id, so the
        // value shown and the value reported agree.
        DialogAnswerer enter("can-id-enter", [](wxDialog* d) {
            auto* dialog = dynamic_cast<CanIdDialog*>(d);
            ASSERT_TRUE(dialog);
            dialog->edit()->setCanId(0x7E8);
            dialog->edit()->idEntered.emit(0x7E8);
        });
        EXPECT_TRUE(askCanId(host.frame, String("ECU 1"), &id));
        ASSERT_EQ(enter.count(), 1);
        EXPECT_EQ(enter.titles()[0], "Qor Trelliq Studio");
    }
    EXPECT_EQ(id, 0x7E8u);
    {
        // The edit holds 0x100 when Cancel is pressed, yet id must still be the 0x7E8 of the first
        // question: a cancelled askCanId leaves the caller's value alone.
        DialogAnswerer cancel("can-id-cancel", [](wxDialog* d) {
            dynamic_cast<CanIdDialog*>(d)->edit()->setCanId(0x100);
            vork::gui::wx::testing::clickButton(d, wxID_CANCEL);
        });
        EXPECT_FALSE(askCanId(host.frame, String("ECU 2"), &id));
    }
    EXPECT_EQ(id, 0x7E8u);
}

// every control's place, size and words as the user sees them: the OBD-II dialog over a scan and the
// CAN id question
TEST_F(DialogFixture, LayoutTables)
{
    auto* dialog = new ImportObdiiDialog(host.frame, 1, host.setup());
    // the log keeps the response id as the controller's register holds it
    dialog->setModel(loadObdiiScanModel(host.frame,
        String(cangui_test::scanLogFile("layout.obdiilog", { 500, 250 }, 0x7E8 << 5).c_str()), 1));
    dialog->Show();
    EXPECT_TRUE(qor::testing::matchesLayoutTable(*dialog, QOR_TEST_DATA "/layouts/import_obdii_dialog.txt"));
    dialog->Destroy();
    // The question is modal and exists only while askCanId runs, so its layout is compared inside
    // the answerer. The count afterwards proves that the answerer ran.
    DialogAnswerer question("can-id-layout", [](wxDialog* d) {
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*d, QOR_TEST_DATA "/layouts/can_id_dialog.txt"));
        vork::gui::wx::testing::clickButton(d, wxID_CANCEL);
    });
    std::uint32_t id = 0;
    EXPECT_FALSE(askCanId(host.frame, String("ECU 1"), &id));
    EXPECT_EQ(question.count(), 1);
}

// The size is kept; the dialog opens over its window wherever that window is now.
TEST_F(DialogFixture, AReopenedDialogComesBackAtItsSavedSizeAndPlace)
{
    {
        auto* first = new ImportDbcDialog(host.frame, 0, host.setup());
        first->Show();
        first->SetSize(wxRect(40, 50, 520, 430));
        // Lets the size and move events arrive while the dialog still exists. The pump after
        // Destroy carries out the deferred deletion, so the next dialog opens when the first is
        // really gone.
        qor::testing::pumpFor(20);
        first->Destroy();
        qor::testing::pumpFor(20);
    }
    auto* again = new ImportDbcDialog(host.frame, 0, host.setup());
    EXPECT_EQ(again->GetSize(), wxSize(520, 430));
    const wxRect over = host.frame->GetScreenRect();
    const wxRect shown(again->GetPosition(), again->GetSize());
    // The halves are cut to whole pixels, so an odd size can move a middle by a fraction of a
    // pixel; hence the tolerance of 1 below. For 520 by 430 the offset is 260 and 215.
    const wxPoint middle = shown.GetTopLeft() + shown.GetSize() / 2;
    const wxPoint parentMiddle = over.GetTopLeft() + over.GetSize() / 2;
    const wxRect screen = wxDisplay(0u).GetClientArea();
    // centred over the window, unless the screen's edge holds it back
    if (screen.Contains(wxRect(parentMiddle - shown.GetSize() / 2, shown.GetSize()))) {
        EXPECT_LE(std::abs(middle.x - parentMiddle.x), 1);
        EXPECT_LE(std::abs(middle.y - parentMiddle.y), 1);
    }
    EXPECT_TRUE(screen.Contains(shown));
    again->Destroy();
}

} // namespace
