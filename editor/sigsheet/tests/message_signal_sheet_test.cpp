// The sheet of a signal placed in a message, in real windows over DBC files: classic multiplexing
// with one multiplexor per message, extended multiplexing (SG_MUL_VAL_) with typed value ranges and
// their checks, the multiplexor chain, and the start bit kept on its bits across a byte-order change.
#include "editor/sigsheet/message_signal_sheet.h"

#include "editor/sheets/tests/sheet_test_support.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/database.h"
#include "editor/viewdata/message_signal_views.h"

#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/choice.h>
#include <wx/combobox.h>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

constexpr char kClassicBody[] = R"(BU_: N1 N2
BO_ 400 Classic: 8 N1
 SG_ Sel M : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Data m1 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ Plain : 16|8@1+ (1,0) [0|255] "" N2
)";

constexpr char kExtendedBody[] = R"(BU_: N1 N2
BO_ 300 Mux: 8 N1
 SG_ Switch M : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Second m1M : 8|8@1+ (1,0) [0|255] "" N2
 SG_ Payload m2 : 16|8@1+ (1,0) [0|255] "" N2
 SG_ Other : 24|8@1+ (1,0) [0|255] "" N2
VAL_ 300 Switch 3 "Third" 1 "One" ;
SG_MUL_VAL_ 300 Second Switch 1-1;
SG_MUL_VAL_ 300 Payload Second 2-2;
)";

class MessageSignalSheetTest : public testing::ViewFixture
{
protected:
    VMessageSignalAd& placed(const std::string& signal)
    {
        for (VMessageSignalAd* row : db().GetMessageSignalList())
            if (row->GetSignalAd().GetName() == signal)
                return *row;
        ADD_FAILURE() << signal;
        return *db().GetMessageSignalList().front();
    }
    VMultiplexExtAd* extendedRow(const std::string& signal)
    {
        for (VMultiplexExtAd* row : db().GetMultiplexExtList())
            if (row->GetMultiplexedSignalAd().GetSignalAd().GetName() == signal)
                return row;
        return nullptr;
    }
    /// Opens the sheet of the placed signal, works on it, then OK or Cancel.
    int run(const std::string& signal, const std::function<void(VSgbMessageSignalSheet&, wxDialog*)>& work, bool ok,
        const char* shot = "message-signal-sheet")
    {
        VSgbViewMessageSignal view(placed(signal), *document, 20, 30);
        VSgbMessageSignalSheet sheet(view, view.GetCaption(), nullptr, 0, nullptr);
        DialogAnswerer answerer(shot, [&](wxDialog* dialog) {
            work(sheet, dialog);
            clickButton(dialog, ok ? wxID_OK : wxID_CANCEL);
        });
        return RunObjectSheet(sheet);
    }
    static void chooseType(VSgbMessageSignalDialog& page, const std::string& entry)
    {
        wxChoice* choice = page.TypeChoice();
        ASSERT_NE(choice->FindString(entry), wxNOT_FOUND) << entry;
        choice->SetStringSelection(entry);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(event);
    }
    static void typeRanges(VSgbMessageSignalDialog& page, const std::string& text) { page.RangesCombo()->SetValue(text); }
    /// Apply on the placement page: whether it passed, and the boxes shown.
    bool apply(VSgbMessageSignalSheet& sheet)
    {
        ui.clear();
        return sheet.OnApplyNow();
    }
    bool shown(const std::string& part) const
    {
        for (const std::string& text : ui.texts())
            if (text.find(part) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(MessageSignalSheetTest, ASecondClassicMultiplexorFailsNamingTheFirst)
{
    OpenBody(kClassicBody, "classic.dbc");
    run("Plain",
        [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
            VSgbMessageSignalDialog& page = sheet.PlacementPage();
            EXPECT_FALSE(page.UsesExtendedMultiplexing());
            EXPECT_EQ(page.TypeChoice()->GetStringSelection(), "Signal");
            // both pages can be edited
            EXPECT_TRUE(page.Edit(VSgbMessageSignalDialog::kStartBit)->IsEnabled());
            EXPECT_TRUE(page.TypeChoice()->IsEnabled());
            ASSERT_TRUE(sheet.SetActivePage(1));
            EXPECT_TRUE(sheet.SignalPage().Edit(VSgbSignalDialog::kName)->IsEnabled());
            ASSERT_TRUE(sheet.SetActivePage(0));
            chooseType(page, "Multiplexor Signal");
            EXPECT_FALSE(apply(sheet));
            EXPECT_TRUE(shown("There is already a multiplexor signal defined ('Sel')")) << ui.texts().size();
        },
        false);
    EXPECT_FALSE(placed("Plain").IsMultiplexor());
}

TEST_F(MessageSignalSheetTest, AClassicMultiplexValueIsStored)
{
    OpenBody(kClassicBody, "classic.dbc");
    run("Plain",
        [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
            VSgbMessageSignalDialog& page = sheet.PlacementPage();
            chooseType(page, "Multiplexed Signal");
            EXPECT_TRUE(page.Edit(VSgbMessageSignalDialog::kMultiplexValue)->IsShown());
            page.Edit(VSgbMessageSignalDialog::kMultiplexValue)->SetValue("4");
        },
        true);
    EXPECT_TRUE(placed("Plain").IsMultiplexedSignal());
    EXPECT_EQ(placed("Plain").GetMultiplexValue(), 4);
}

TEST_F(MessageSignalSheetTest, TypedRangesAreCheckedAndStoredAsPairs)
{
    OpenBody(kExtendedBody, "extended.dbc");
    struct Case
    {
        const char* typed;
        bool passes;
        const char* message;
        const char* stored;
    };
    const Case cases[] = {
        { "5-7;1;2", true, nullptr, "5-7;1-1;2-2" },
        { "7-5", false, "the start value is smaller than the end value", nullptr },
        { "1-3;2", false, "is overlapping with value range", nullptr },
        { "x", false, "is invalid", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        run("Payload",
            [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
                VSgbMessageSignalDialog& page = sheet.PlacementPage();
                ASSERT_TRUE(page.UsesExtendedMultiplexing());
                EXPECT_EQ(page.TypeChoice()->GetStringSelection(), "Second");
                typeRanges(page, c.typed);
                EXPECT_EQ(apply(sheet), c.passes);
                if (c.message)
                    EXPECT_TRUE(shown(c.message));
            },
            false);
        if (c.stored) {
            ASSERT_NE(extendedRow("Payload"), nullptr);
            EXPECT_EQ(extendedRow("Payload")->GetValueRangesText(), c.stored);
            Undo();
        }
        ASSERT_NE(extendedRow("Payload"), nullptr);
        EXPECT_EQ(extendedRow("Payload")->GetValueRangesText(), "2-2");
    }
}

TEST_F(MessageSignalSheetTest, ALargeValueAsksAndNoFailsWithoutAnotherMessage)
{
    OpenBody(kExtendedBody, "extended.dbc");
    run("Payload",
        [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
            typeRanges(sheet.PlacementPage(), "40000");
            ui.clear();
            ui.answer(platform::ui::IDNO);
            EXPECT_FALSE(sheet.OnApplyNow());
            ASSERT_EQ(ui.texts().size(), 1u);
            EXPECT_NE(ui.texts()[0].find("bigger than 32767"), std::string::npos);
        },
        false);
    EXPECT_EQ(extendedRow("Payload")->GetValueRangesText(), "2-2");
}

TEST_F(MessageSignalSheetTest, AMultiplexorThatThisSignalSwitchesIsRefused)
{
    OpenBody(kExtendedBody, "extended.dbc");
    run("Second",
        [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
            VSgbMessageSignalDialog& page = sheet.PlacementPage();
            chooseType(page, "Payload"); // Payload is switched by Second
            typeRanges(page, "1");
            EXPECT_FALSE(apply(sheet));
            EXPECT_TRUE(shown("The multiplexor signal 'Payload' is used recursively"));
        },
        false);
    EXPECT_EQ(&extendedRow("Second")->GetMultiplexorAd(), &placed("Switch"));
}

TEST_F(MessageSignalSheetTest, ClearingTheMultiplexorDeletesTheRowAnotherReplacesIt)
{
    OpenBody(kExtendedBody, "extended.dbc");
    run("Payload", [&](VSgbMessageSignalSheet& sheet, wxDialog*) { chooseType(sheet.PlacementPage(), ""); }, true);
    EXPECT_EQ(extendedRow("Payload"), nullptr);
    EXPECT_FALSE(placed("Payload").IsMultiplexedSignal());
    Undo();
    ASSERT_NE(extendedRow("Payload"), nullptr);
    run("Payload",
        [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
            chooseType(sheet.PlacementPage(), "Switch");
            typeRanges(sheet.PlacementPage(), "4;6-7");
        },
        true);
    ASSERT_NE(extendedRow("Payload"), nullptr);
    EXPECT_EQ(&extendedRow("Payload")->GetMultiplexorAd(), &placed("Switch"));
    EXPECT_EQ(extendedRow("Payload")->GetValueRangesText(), "4-4;6-7");
    EXPECT_EQ(placed("Payload").GetMultiplexValue(), 4);
}

TEST_F(MessageSignalSheetTest, AValueChosenFromTheDescriptionsIsStoredAsARange)
{
    OpenBody(kExtendedBody, "extended.dbc");
    run("Second",
        [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
            wxComboBox* combo = sheet.PlacementPage().RangesCombo();
            int third = wxNOT_FOUND;
            for (unsigned i = 0; i < combo->GetCount(); ++i)
                if (combo->GetString(i).EndsWith(" (Third)"))
                    third = static_cast<int>(i);
            ASSERT_NE(third, wxNOT_FOUND) << combo->GetCount();
            combo->SetSelection(third);
            wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
            event.SetEventObject(combo);
            combo->GetEventHandler()->ProcessEvent(event);
        },
        true);
    EXPECT_EQ(extendedRow("Second")->GetValueRangesText(), "3-3");
}

TEST_F(MessageSignalSheetTest, IntelToMotorolaKeepsTheSignalOnItsBits)
{
    OpenBody(kClassicBody, "classic.dbc");
    const int first = placed("Plain").GetLinearStartBit();
    const int last = placed("Plain").GetEndBit();
    run("Plain",
        [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
            const int before = sheet.PlacementPage().GetStartBit();
            ASSERT_TRUE(sheet.SetActivePage(1));
            wxChoice* order = sheet.SignalPage().Choice(VSgbSignalDialog::kByteOrder);
            order->SetStringSelection("Motorola");
            wxCommandEvent event(wxEVT_CHOICE, order->GetId());
            event.SetEventObject(order);
            order->GetEventHandler()->ProcessEvent(event);
            (void)before;
        },
        true);
    EXPECT_EQ(placed("Plain").GetSignalAd().GetByteOrder(), 1);
    EXPECT_EQ(placed("Plain").GetLinearStartBit() / 8, first / 8);
    EXPECT_EQ(placed("Plain").GetEndBit() / 8, last / 8);
    // the same byte is covered whole: 16..23 in both numberings
    const int low = std::min(placed("Plain").GetLinearStartBit(), placed("Plain").GetEndBit());
    const int high = std::max(placed("Plain").GetLinearStartBit(), placed("Plain").GetEndBit());
    EXPECT_EQ(high - low, last - first);
}

} // namespace
} // namespace editor
