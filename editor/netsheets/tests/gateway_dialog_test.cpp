// The gateway signal dialog in real windows over a vehicle with one gateway: no gateway, Define
// towards two destinations and OK as one undo step, and Cancel that writes nothing but keeps the
// choices and the list widths.
#include "editor/netsheets/gateway_dialog.h"

#include "editor/netsheets/tests/gateway_fixture.h"
#include "editor/netsheets/tests/undo_probe.h"

#include "editor/adapters/env_var_ad.h"
#include "editor/gui/editor_lists.h"

#include "mfc/tests/list_layout_words.h"
#include "testing/layout_table.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/choice.h>

#include <cstdint>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

class GatewayDialogTest : public testing::GatewayFixture
{
protected:
    std::size_t stored()
    {
        // Counts what the database holds for the vehicle, not the dialog's working list, so it
        // stays 0 until OK has written.
        std::vector<VGatewaySignalAd*> list;
        db().CollectGatewaySignalsOfVehicle(*car, list);
        return list.size();
    }
    static int rowNamed(VSgbListCtrlEx* list, const std::string& name)
    {
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == name)
                return row;
        // Rows move when a list is sorted, so the tests look them up by the text of column 0 just
        // before use; -1 means no such row.
        return -1;
    }
};

TEST_F(GatewayDialogTest, AVehicleWithoutGatewaySaysSoAndEnds)
{
    // Without Body the control unit GwA is on one network only, which makes no gateway. The
    // recorded boxes are cleared after opening, so the one counted below comes from the call
    // itself.
    OpenCar(false, "gwd_none.dbc");
    ui.clear();
    // 0 is neither IDOK nor IDCANCEL: the function ends with the message box and opens no dialog.
    EXPECT_EQ(EditGatewaySignals(*document, *car), 0);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "No gateway defined!");
}

TEST_F(GatewayDialogTest, DefiningTwoDestinationsAndOkMakesThemInOneUndoStep)
{
    OpenCar(true, "gwd_define.dbc");
    const VSgbCommand* before = testing::NewestStep();
    // The answerer has to exist before EditGatewaySignals is called: that call blocks in the modal
    // dialog, and this lambda runs meanwhile and must close it.
    DialogAnswerer answerer("gateway-dialog", [&](wxDialog* shown) {
        auto* dialog = dynamic_cast<VSgbGatewaySignalDialog*>(shown);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(shown->GetTitle().utf8_string(), "Gateway Signals of \"Car\"");
        auto* source = dynamic_cast<wxChoice*>(shown->FindWindow(VSgbGatewaySignalDialog::kSourceNetwork));
        ASSERT_EQ(source->GetStringSelection(), "Body");
        // The network read from the DBC file is named after the file. Once it is the source, the
        // destination is expected to be Body, the vehicle's other network.
        dialog->ChooseIn(VSgbGatewaySignalDialog::kSourceNetwork, source->FindString("gwd_define"));
        EXPECT_EQ(dynamic_cast<wxChoice*>(shown->FindWindow(VSgbGatewaySignalDialog::kDestNetwork))->GetStringSelection(),
            "Body");
        const int s = rowNamed(dialog->SourceList(), "S");
        ASSERT_GE(s, 0);
        dialog->SelectRows(VSgbGatewaySignalDialog::kSourceList, { s });
        VSgbListCtrlEx* destinations = dialog->DestList();
        // a header sort moves the rows with their colours, and a row still names its own signal
        destinations->SortByColumn(0);
        // The first sort is ascending, the second on the same column turns it round, which puts S
        // from row 0 to row 2. Its grey has to travel with it.
        destinations->SortByColumn(0); // descending: Y, W, S
        ASSERT_EQ(rowNamed(destinations, "S"), 2);
        EXPECT_EQ(destinations->GetItemTextColour(2), 0x808080u);
        EXPECT_EQ(destinations->GetItemTextColour(0), CLR_DEFAULT);
        // Both rows are looked up again after the sorting: W is now row 1 and Y row 0.
        dialog->SelectRows(VSgbGatewaySignalDialog::kDestList, { rowNamed(destinations, "W"), rowNamed(destinations, "Y") });
        EXPECT_TRUE(shown->FindWindow(VSgbGatewaySignalDialog::kDefine)->IsEnabled());
        // S reaches Body already (a derived row): grey and not selected; W and Y are chosen
        const struct
        {
            const char* name;
            unsigned selected;
            std::uint32_t colour;
        } before[] = { { "S", 0u, 0x808080u }, { "W", LVIS_SELECTED, CLR_DEFAULT }, { "Y", LVIS_SELECTED, CLR_DEFAULT } };
        // Inside the lambda this table hides the command pointer of the same name, which is
        // compared only after the dialog has closed.
        for (const auto& c : before) {
            SCOPED_TRACE(c.name);
            const int row = rowNamed(destinations, c.name);
            ASSERT_GE(row, 0);
            EXPECT_EQ(destinations->GetItemState(row, LVIS_SELECTED), c.selected);
            EXPECT_EQ(destinations->GetItemTextColour(row), c.colour);
        }
        EXPECT_EQ(dialog->SourceList()->GetItemState(s, LVIS_SELECTED), unsigned(LVIS_SELECTED));
        // Nothing has been defined yet, so all rows counted here are derived ones. Define must add
        // exactly two: S to W and S to Y.
        const int derived = dialog->GatewayList()->GetItemCount();
        clickButton(shown, VSgbGatewaySignalDialog::kDefine);
        EXPECT_EQ(dialog->GatewayList()->GetItemCount(), derived + 2);
        EXPECT_FALSE(shown->FindWindow(VSgbGatewaySignalDialog::kDefine)->IsEnabled());
        // both destinations are used now: grey and no longer selectable
        for (const char* name : { "W", "Y" }) {
            SCOPED_TRACE(name);
            const int row = rowNamed(destinations, name);
            ASSERT_GE(row, 0);
            EXPECT_EQ(destinations->GetItemTextColour(row), 0x808080u);
            // Selecting a used row is tried on purpose; the list has to turn it down and leave its
            // state at 0.
            dialog->SelectRows(VSgbGatewaySignalDialog::kDestList, { row });
            EXPECT_EQ(destinations->GetItemState(rowNamed(destinations, name), LVIS_SELECTED), 0u);
        }
        // the working list in the list's colour, the derived rows below it grey
        VSgbListCtrlEx* gateways = dialog->GatewayList();
        // Working rows come first, so their number is also the index of the first derived row,
        // here 2. The check that derived rows exist keeps the colour loop from passing without
        // meeting one.
        const int working = static_cast<int>(dialog->Model().WorkingList().size());
        ASSERT_EQ(working, 2);
        ASSERT_GT(derived, 0);
        for (int row = 0; row < gateways->GetItemCount(); ++row)
            EXPECT_EQ(gateways->GetItemTextColour(row), row < working ? CLR_DEFAULT : 0x808080u) << row;
        // only the chosen rows become selected, and a derived row never does
        dialog->SelectRows(VSgbGatewaySignalDialog::kGatewayList, { 0, working });
        for (int row = 0; row < gateways->GetItemCount(); ++row)
            EXPECT_EQ(gateways->GetItemState(row, LVIS_SELECTED), row == 0 ? unsigned(LVIS_SELECTED) : 0u)
                << row;
        saveScreenshot(shown, "gateway-dialog-used-destinations");
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(EditGatewaySignals(*document, *car), IDOK);
    EXPECT_EQ(stored(), 2u);
    EXPECT_NE(testing::NewestStep(), before);
    // One undo must bring the count from 2 to 0; with a step for each signal, one would remain.
    Undo();
    EXPECT_EQ(stored(), 0u);
}

// Remove takes the selected rows of the working list out; OK stores the others.
TEST_F(GatewayDialogTest, RemoveTakesTheSelectedWorkingRowOut)
{
    OpenCar(true, "gwd_remove.dbc");
    DialogAnswerer answerer("gateway-dialog-remove", [&](wxDialog* shown) {
        auto* dialog = dynamic_cast<VSgbGatewaySignalDialog*>(shown);
        if (!dialog) {
            ADD_FAILURE() << shown->GetTitle();
            // The modal loop must be ended even when the cast fails, or EditGatewaySignals would
            // not return and the test would hang.
            shown->EndModal(wxID_CANCEL);
            return;
        }
        // ASSERT macros return from the function they stand in. The inner lambda confines that
        // return, so the click on OK below is reached and the dialog closes even after a failed
        // check.
        [&] {
        auto* source = dynamic_cast<wxChoice*>(shown->FindWindow(VSgbGatewaySignalDialog::kSourceNetwork));
        dialog->ChooseIn(VSgbGatewaySignalDialog::kSourceNetwork, source->FindString("gwd_remove"));
        dialog->SelectRows(VSgbGatewaySignalDialog::kSourceList, { rowNamed(dialog->SourceList(), "S") });
        VSgbListCtrlEx* destinations = dialog->DestList();
        dialog->SelectRows(VSgbGatewaySignalDialog::kDestList, { rowNamed(destinations, "W"), rowNamed(destinations, "Y") });
        const int derived = dialog->GatewayList()->GetItemCount();
        clickButton(shown, VSgbGatewaySignalDialog::kDefine);
        ASSERT_EQ(dialog->Model().WorkingList().size(), 2u);
        VSgbListCtrlEx* gateways = dialog->GatewayList();
        constexpr int kDestinationSignal = 4;
        // Both texts are read before Remove, because afterwards the kept row has moved up from 1
        // to 0. They must differ, or the last comparison could not tell which row went.
        const auto removed = gateways->GetItemText(0, kDestinationSignal);
        const auto kept = gateways->GetItemText(1, kDestinationSignal);
        ASSERT_NE(removed, kept);
        // Defining leaves no row of the gateway list selected, so Remove becomes available only
        // with the selection made next.
        EXPECT_FALSE(shown->FindWindow(VSgbGatewaySignalDialog::kRemove)->IsEnabled());
        dialog->SelectRows(VSgbGatewaySignalDialog::kGatewayList, { 0 });
        EXPECT_TRUE(shown->FindWindow(VSgbGatewaySignalDialog::kRemove)->IsEnabled());
        clickButton(shown, VSgbGatewaySignalDialog::kRemove);
        EXPECT_EQ(gateways->GetItemCount(), derived + 1);
        ASSERT_EQ(dialog->Model().WorkingList().size(), 1u);
        EXPECT_EQ(gateways->GetItemText(0, kDestinationSignal), kept);
        }();
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(EditGatewaySignals(*document, *car), IDOK);
    EXPECT_EQ(stored(), 1u);
}

TEST_F(GatewayDialogTest, CancelWritesNothingButKeepsTheChoicesAndWidths)
{
    OpenCar(true, "gwd_cancel.dbc");
    DialogAnswerer answerer("gateway-dialog-cancel", [&](wxDialog* shown) {
        auto* dialog = dynamic_cast<VSgbGatewaySignalDialog*>(shown);
        ASSERT_NE(dialog, nullptr);
        // SetUp forgets earlier choices, so the dialog opens on Body and the changes are made;
        // with another source it is just cancelled.
        if (dialog->Model().SourceNetwork() == body) {
            // Entry 1 is the network of the DBC file, as the model at the end of the test
            // confirms.
            dialog->ChooseIn(VSgbGatewaySignalDialog::kSourceNetwork, 1);
            dialog->SelectRows(VSgbGatewaySignalDialog::kSourceList, { rowNamed(dialog->SourceList(), "S") });
            dialog->SelectRows(VSgbGatewaySignalDialog::kDestList, { rowNamed(dialog->DestList(), "W") });
            clickButton(shown, VSgbGatewaySignalDialog::kDefine);
            dialog->SourceList()->SetColumnWidth(0, 140);
        }
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(EditGatewaySignals(*document, *car), IDCANCEL);
    EXPECT_EQ(stored(), 0u);
    // The widths live outside the dialog, so the 140 set on the first source column can be read
    // after it has closed.
    EXPECT_EQ(GatewayDialogWidths().source.front(), 140);
    // A new model starts from the remembered choice, so the source is the file's network and no
    // longer Body, although Cancel stored no signals.
    VGatewaySignalModel again(*document, *car, nullptr, true);
    EXPECT_EQ(again.SourceNetwork(), gw);
}

// The dialog as it opens over the gateway's vehicle: choices, the three lists and their columns.
TEST_F(GatewayDialogTest, LayoutTable)
{
    // Widths outlive a dialog and SetUp resets only the choices; the 140 left by the cancel test
    // would otherwise change the layout compared here.
    GatewayDialogWidths() = {};
    ForgetGatewayChoices();
    OpenCar(true, "gwd_layout.dbc");
    DialogAnswerer answerer("gateway-dialog-layout", [&](wxDialog* shown) {
        // Compared before anything is touched, so this table describes the opening state; the
        // second one below describes the state after the choice of source and signal.
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/gateway_dialog.txt"));
        // the other source network fills the source list and greys the destinations already reached
        auto* dialog = dynamic_cast<VSgbGatewaySignalDialog*>(shown);
        ASSERT_NE(dialog, nullptr);
        auto* source = dynamic_cast<wxChoice*>(shown->FindWindow(VSgbGatewaySignalDialog::kSourceNetwork));
        dialog->ChooseIn(VSgbGatewaySignalDialog::kSourceNetwork, source->FindString("gwd_layout"));
        dialog->SelectRows(VSgbGatewaySignalDialog::kSourceList, { rowNamed(dialog->SourceList(), "S") });
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/gateway_dialog_source.txt"));
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(EditGatewaySignals(*document, *car), IDCANCEL);
    // Ensures that the dialog was really shown, and just once, since the layout checks run only
    // inside the answerer.
    EXPECT_EQ(answerer.count(), 1);
}

} // namespace
} // namespace editor
