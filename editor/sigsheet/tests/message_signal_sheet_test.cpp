// The sheet of a signal placed in a message, in real windows over DBC files: classic multiplexing
// with one multiplexor per message, extended multiplexing (SG_MUL_VAL_) with typed value ranges and
// their checks, the multiplexor chain, and the start bit kept on its bits across a byte-order change.
#include "editor/sigsheet/message_signal_sheet.h"

#include "editor/sheets/tests/sheet_test_support.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/data/database.h"
#include "editor/gui/editor_lists.h"
#include "editor/settings/accessors.h"
#include "editor/settings/editor_settings.h"
#include "editor/msgsheet/definition_page.h"
#include "editor/selection/data_select_dialog.h"
#include "editor/sheets/object_sheet.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/virt_signal_views.h"
#include "editor/tests/subsignal_rows.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/viewdata/message_signal_views.h"

#include "editor/tests/page_layout_tables.h"
#include "testing/layout_table.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <map>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// One message with a single multiplexor: Sel on bits 0 to 7, Data on bits 8 to 15 present only
// when Sel is 1, and Plain on bits 16 to 23 in every frame. The tests change Plain mostly, and
// move it onto Data's bits to provoke overlaps.
constexpr char kClassicBody[] = R"(BU_: N1 N2
BO_ 400 Classic: 8 N1
 SG_ Sel M : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Data m1 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ Plain : 16|8@1+ (1,0) [0|255] "" N2
)";

// A chain of multiplexors: Switch selects Second with value 1, and Second, a multiplexor itself,
// selects Payload with value 2. Other is independent of both. The SG_MUL_VAL_ lines give the
// ranges 1-1 and 2-2 that later checks expect. The value descriptions of Switch are listed with 3
// before 1 on purpose of no check but the one on the selected entry, which expects value 1 first.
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

// Helpers shared by the tests: look up a placed signal or its extended multiplexing row by name,
// run the sheet with a callback, and imitate user input on the placement page.
class MessageSignalSheetTest : public testing::ViewFixture
{
protected:
    // Searches the rows afresh on each call, so a test sees the state after an apply or an undo.
    // An unknown name records a failure and returns the first row, because a reference has to be
    // returned; this needs a database with at least one placed signal.
    VMessageSignalAd& placed(const std::string& signal)
    {
        for (VMessageSignalAd* row : db().GetMessageSignalList())
            if (row->GetSignalAd().GetName() == signal)
                return *row;
        ADD_FAILURE() << signal;
        return *db().GetMessageSignalList().front();
    }
    // Null when the signal has no extended row, which is how the tests see that a multiplexor was
    // cleared.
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
        // The answerer is set up before the modal call, which blocks until the dialog closes. A
        // failing ASSERT inside the work callback returns from that callback only, so the button
        // is still clicked and the sheet does not stay open.
        DialogAnswerer answerer(shot, [&](wxDialog* dialog) {
            work(sheet, dialog);
            clickButton(dialog, ok ? wxID_OK : wxID_CANCEL);
        });
        return RunObjectSheet(sheet);
    }
    // Selecting an entry from code sends no event in wxWidgets, so the choice event is built and
    // processed by hand; without it the page would not react to the new type.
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
        // Drops the boxes recorded earlier, so that shown() afterwards looks only at what this
        // apply brought up.
        ui.clear();
        return sheet.OnApplyNow();
    }
    // Looks for a part of the text, so a test can name the telling words and leave out the rest of
    // the message.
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
            // This file has no SG_MUL_VAL_ lines, so the page offers the classic types by name and
            // not a list of multiplexors.
            EXPECT_FALSE(page.UsesExtendedMultiplexing());
            EXPECT_EQ(page.TypeChoice()->GetStringSelection(), "Signal");
            // both pages can be edited
            EXPECT_TRUE(page.Edit(VSgbMessageSignalDialog::kStartBit)->IsEnabled());
            EXPECT_TRUE(page.TypeChoice()->IsEnabled());
            ASSERT_TRUE(sheet.SetActivePage(2)); // the signal page, after the message page
            EXPECT_TRUE(sheet.SignalPage().Edit(VSgbSignalDialog::kName)->IsEnabled());
            ASSERT_TRUE(sheet.SetActivePage(0));
            // Sel is the multiplexor of this message already, so the apply has to fail and name
            // it.
            chooseType(page, "Multiplexor Signal");
            EXPECT_FALSE(apply(sheet));
            EXPECT_TRUE(shown("There is already a multiplexor signal defined ('Sel')")) << ui.texts().size();
        },
        false);
    // The failed apply and the Cancel after it must leave the stored placement as it was.
    EXPECT_FALSE(placed("Plain").IsMultiplexor());
}

// Over a provider that does not save, an editable placement keeps its start bit open but its
// multiplexing closed while the database cannot store it.
TEST_F(MessageSignalSheetTest, WithoutASavingProviderTheMultiplexingStaysClosed)
{
    // extended multiplexing off for providers that do not save
    VSgbEditorSettings& settings = GetEditorAppSettings().Settings();
    // The application settings are shared by all tests in the process, so the old values are kept
    // and written back.
    const VSgbEditorSettings before = settings;
    settings.enableExtMultiplexingZOD = false;
    // Writes the settings back on every way out, including a failing ASSERT. It is declared after
    // the saved copy and so is destroyed before it, which keeps its reference valid.
    struct Restore
    {
        VSgbEditorSettings& settings;
        const VSgbEditorSettings& before;
        ~Restore() { settings = before; }
    } restore { settings, before };
    path = testing::WriteDbc(std::string(testing::kHeader) + R"(BU_: N1 N2
BO_ 400 Plain: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Level : 8|8@1+ (1,0) [0|255] "" N2
)", "unsaved.dbc");
    // Opens the file's content through test tables instead of as a DBC file, which gives a
    // provider that cannot save. The asserts after opening confirm that precondition and that
    // extended multiplexing is off.
    testing::TestTableContent content;
    content.writable = true;
    auto database = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*database, path, content), 0) << ::testing::PrintToString(ui.texts());
    document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    ASSERT_FALSE(db().ProviderCanSave());
    ASSERT_FALSE(db().HasExtendedMultiplexing());
    for (const char* signal : { "Speed", "Level" }) {
        SCOPED_TRACE(signal);
        run(signal,
            [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
                VSgbMessageSignalDialog& page = sheet.PlacementPage();
                // The start bit must stay open for editing, which shows that the closed
                // multiplexing boxes are not just the effect of a read-only page.
                EXPECT_TRUE(page.Edit(VSgbMessageSignalDialog::kStartBit)->IsEnabled());
                EXPECT_FALSE(page.TypeChoice()->IsEnabled());
                EXPECT_FALSE(page.Edit(VSgbMessageSignalDialog::kMultiplexValue)->IsEnabled());
            },
            false, "message-signal-unsaved");
    }
}

// On a LIN network a signal of the "range" kind must stay unsigned: the sheet checks the type shown.
TEST_F(MessageSignalSheetTest, TheSignalKindOfALinNetworkChecksTheValueType)
{
    // R is signed (@1-) and S unsigned (@1+); otherwise both have the same size and the same
    // "range" kind, so a different result can only come from the sign.
    OpenBody("BU_: N1 N2\nBO_ 100 M: 8 N1\n SG_ R : 0|8@1- (1,0) [0|0] \"\" N2\n SG_ S : 8|8@1+ (1,0) [0|0] \"\" N2\n"
             "BA_DEF_ SG_ \"SigType\" STRING ;\nBA_ \"SigType\" SG_ 100 R \"range\";\nBA_ \"SigType\" SG_ 100 S \"range\";\n",
        "lin_kinds.dbc");
    // The protocol is set directly in the network's row after opening, before a sheet is built.
    db().GetNetworkList().front()->GetRow().protocol.Set(3, DBSTATUS_S_OK);
    struct Case
    {
        const char* signal;
        int code;
    };
    for (const Case& c : { Case { "R", 115 }, Case { "S", 0 } }) {
        SCOPED_TRACE(c.signal);
        // Starts at a value that neither case expects, so a callback that never ran cannot pass
        // for a result of 0.
        int code = -1;
        run(c.signal, [&](VSgbMessageSignalSheet& sheet, wxDialog*) { code = sheet.ValidateObject().Type(); }, false,
            "message-signal-sheet-lin");
        EXPECT_EQ(code, c.code);
    }
}

TEST_F(MessageSignalSheetTest, AClassicMultiplexValueIsStored)
{
    OpenBody(kClassicBody, "classic.dbc");
    run("Plain",
        [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
            VSgbMessageSignalDialog& page = sheet.PlacementPage();
            // Plain has no multiplex value at first; choosing this type has to bring up the value
            // box before 4 can be typed.
            chooseType(page, "Multiplexed Signal");
            EXPECT_TRUE(page.Edit(VSgbMessageSignalDialog::kMultiplexValue)->IsShown());
            page.Edit(VSgbMessageSignalDialog::kMultiplexValue)->SetValue("4");
        },
        true);
    // Read after the sheet has closed with OK, so this checks the stored placement and not the
    // page.
    EXPECT_TRUE(placed("Plain").IsMultiplexedSignal());
    EXPECT_EQ(placed("Plain").GetMultiplexValue(), 4);
}

TEST_F(MessageSignalSheetTest, TheStartBitIsCheckedWithThePendingMultiplexing)
{
    // Plain moved onto Data's bits (8, switched on by value 1)
    struct Case
    {
        const char* name;
        const char* type;
        const char* value;
        bool overlaps;
    };
    // Plain is 8 bits long, so start bit 8 puts it on bits 8 to 15, the same as Data. As a plain
    // signal it is present in every frame and collides; with value 1 it appears together with
    // Data; with value 2 the two are never in the same frame.
    const Case cases[] = {
        { "plain signal", "Signal", nullptr, true },
        { "same multiplex value", "Multiplexed Signal", "1", true },
        { "another multiplex value", "Multiplexed Signal", "2", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens the file again for each case, so that no case starts from what an earlier one
        // left.
        OpenBody(kClassicBody, "pending.dbc");
        run("Plain",
            [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
                VSgbMessageSignalDialog& page = sheet.PlacementPage();
                chooseType(page, c.type);
                if (c.value)
                    page.Edit(VSgbMessageSignalDialog::kMultiplexValue)->SetValue(c.value);
                // The type and the value are only pending on the page at this point. The overlap
                // check must use them and not the stored placement, otherwise the third case would
                // fail as well.
                page.Edit(VSgbMessageSignalDialog::kStartBit)->SetValue("8");
                ui.clear();
                ui.answer(platform::ui::IDCANCEL); // a warning is not accepted
                EXPECT_EQ(page.OnKillActive(), !c.overlaps); // the full exchange, with its checks
                EXPECT_EQ(shown("Overlapping with the message signal"), c.overlaps) << ::testing::PrintToString(ui.texts());
            },
            false);
        // Leaving the page only exchanges and checks the values. With Cancel afterwards the old
        // start bit 16 and the plain type remain, even in the case that passed.
        EXPECT_EQ(placed("Plain").GetLinearStartBit(), 16);
        EXPECT_FALSE(placed("Plain").IsMultiplexedSignal());
    }
}

TEST_F(MessageSignalSheetTest, TheStartBitIsCheckedWithThePendingExtendedRanges)
{
    // Other moved onto Payload's bits (16, switched on by Second's value 2)
    struct Case
    {
        const char* name;
        const char* multiplexor;
        const char* ranges;
        bool overlaps;
    };
    // Payload lies on bits 16 to 23 while Second is 2. Other moved there collides when it has no
    // multiplexor or the same value 2, and does not when Second has to be 3.
    const Case cases[] = {
        { "no multiplexor", "", nullptr, true },
        { "the same value of the same multiplexor", "Second", "2", true },
        { "another value of the same multiplexor", "Second", "3", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBody(kExtendedBody, "pending_extended.dbc");
        // Counted before the sheet opens, to notice an extended row that the check added and left
        // behind.
        const std::size_t rows = db().GetMultiplexExtList().size();
        run("Other",
            [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
                VSgbMessageSignalDialog& page = sheet.PlacementPage();
                ASSERT_TRUE(page.UsesExtendedMultiplexing());
                // The empty entry of the type list stands for no multiplexor.
                chooseType(page, c.multiplexor);
                if (c.ranges)
                    typeRanges(page, c.ranges);
                page.Edit(VSgbMessageSignalDialog::kStartBit)->SetValue("16");
                ui.clear();
                ui.answer(platform::ui::IDCANCEL);
                EXPECT_EQ(page.OnKillActive(), !c.overlaps); // the full exchange, with its checks
                EXPECT_EQ(shown("Overlapping with the message signal"), c.overlaps) << ::testing::PrintToString(ui.texts());
                // Links the rows to their signals again before looking, so a pending row that was
                // not removed would show up on Other.
                db().LinkMultiplexExtensions();
                EXPECT_EQ(placed("Other").GetMultiplexExtAd(), nullptr); // the pending row was taken back
            },
            false);
        // Neither the check nor the Cancel may change the number of extended rows.
        EXPECT_EQ(db().GetMultiplexExtList().size(), rows);
    }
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
    // Single values are stored as pairs and the typed order is kept: "5-7;1;2" becomes
    // "5-7;1-1;2-2". The others must fail: 7-5 runs backwards, 2 lies inside 1-3, and x is no
    // number.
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
                // Applies without closing the sheet, so the Cancel that follows closes it with the
                // applied ranges already stored.
                EXPECT_EQ(apply(sheet), c.passes);
                if (c.message)
                    EXPECT_TRUE(shown(c.message));
            },
            false);
        if (c.stored) {
            ASSERT_NE(extendedRow("Payload"), nullptr);
            EXPECT_EQ(extendedRow("Payload")->GetValueRangesText(), c.stored);
            // Only the passing case has changed the row, so only that one is undone; each case
            // then starts from 2-2 again, which the check below confirms.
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
            // 40000 is above the limit of 32767 named in the question, so the page asks before it
            // accepts the value.
            typeRanges(sheet.PlacementPage(), "40000");
            ui.clear();
            ui.answer(platform::ui::IDNO);
            EXPECT_FALSE(sheet.OnApplyNow());
            // Exactly one box: the question itself. Answering No must fail the apply without a
            // further error message.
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
            // Second would then depend on Payload, which depends on Second. The range 1 is valid
            // in itself, so the refusal has to come from the loop in the chain.
            chooseType(page, "Payload"); // Payload is switched by Second
            typeRanges(page, "1");
            EXPECT_FALSE(apply(sheet));
            EXPECT_TRUE(shown("The multiplexor signal 'Payload' is used recursively"));
        },
        false);
    // The stored chain still has Switch as the multiplexor of Second.
    EXPECT_EQ(&extendedRow("Second")->GetMultiplexorAd(), &placed("Switch"));
}

TEST_F(MessageSignalSheetTest, ClearingTheMultiplexorDeletesTheRowAnotherReplacesIt)
{
    OpenBody(kExtendedBody, "extended.dbc");
    // Confirming with the empty entry removes the extended row and also makes the signal a plain
    // one, which the two checks below look at separately.
    run("Payload", [&](VSgbMessageSignalSheet& sheet, wxDialog*) { chooseType(sheet.PlacementPage(), ""); }, true);
    EXPECT_EQ(extendedRow("Payload"), nullptr);
    EXPECT_FALSE(placed("Payload").IsMultiplexedSignal());
    // Brings the deleted row back, so that the second half can test the replacement of an existing
    // multiplexor.
    Undo();
    ASSERT_NE(extendedRow("Payload"), nullptr);
    run("Payload",
        [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
            chooseType(sheet.PlacementPage(), "Switch");
            // The ranges are typed after the multiplexor is chosen, as a user would do it.
            typeRanges(sheet.PlacementPage(), "4;6-7");
        },
        true);
    ASSERT_NE(extendedRow("Payload"), nullptr);
    EXPECT_EQ(&extendedRow("Payload")->GetMultiplexorAd(), &placed("Switch"));
    // The single value 4 is stored as the pair 4-4. The signal's ordinary multiplex value holds
    // the start of the first range, so it becomes 4 as well.
    EXPECT_EQ(extendedRow("Payload")->GetValueRangesText(), "4-4;6-7");
    EXPECT_EQ(placed("Payload").GetMultiplexValue(), 4);
}

TEST_F(MessageSignalSheetTest, AValueChosenFromTheDescriptionsIsStoredAsARange)
{
    OpenBody(kExtendedBody, "extended.dbc");
    run("Second",
        [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
            // Second is switched by Switch, so its ranges box lists the value descriptions of
            // Switch.
            wxComboBox* combo = sheet.PlacementPage().RangesCombo();
            int third = wxNOT_FOUND;
            // Finds the entry by its ending, so the test does not depend on how the number before
            // the description is written.
            for (unsigned i = 0; i < combo->GetCount(); ++i)
                if (combo->GetString(i).EndsWith(" (Third)"))
                    third = static_cast<int>(i);
            ASSERT_NE(third, wxNOT_FOUND) << combo->GetCount();
            combo->SetSelection(third);
            // Selecting in code sends no event, so the one a user's pick would cause is processed
            // by hand.
            wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
            event.SetEventObject(combo);
            combo->GetEventHandler()->ProcessEvent(event);
        },
        true);
    // The entry described as Third has the value 3, stored as the single-value range 3-3.
    EXPECT_EQ(extendedRow("Second")->GetValueRangesText(), "3-3");
}

// A stored single value that a description names is shown as that entry, the lowest one too.
TEST_F(MessageSignalSheetTest, AStoredValueIsShownAsItsDescription)
{
    OpenBody(kExtendedBody, "extended_shown.dbc");
    run("Second",
        [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
            wxComboBox* combo = sheet.PlacementPage().RangesCombo();
            // The stored range of Second is 1-1, and 1 is described as One. It is the first entry
            // although the file lists 3 before it.
            EXPECT_TRUE(combo->GetValue().EndsWith(" (One)")) << combo->GetValue().utf8_string();
            EXPECT_EQ(combo->GetSelection(), 0);
        },
        false);
}

TEST_F(MessageSignalSheetTest, IntelToMotorolaKeepsTheSignalOnItsBits)
{
    OpenBody(kClassicBody, "classic.dbc");
    // Taken before the change, as the reference for the bits the signal must still cover
    // afterwards.
    const int first = placed("Plain").GetLinearStartBit();
    const int last = placed("Plain").GetEndBit();
    run("Plain",
        [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
            const int before = sheet.PlacementPage().GetStartBit();
            ASSERT_TRUE(sheet.SetActivePage(2)); // the signal page, after the message page
            wxChoice* order = sheet.SignalPage().Choice(VSgbSignalDialog::kByteOrder);
            order->SetStringSelection("Motorola");
            wxCommandEvent event(wxEVT_CHOICE, order->GetId());
            event.SetEventObject(order);
            order->GetEventHandler()->ProcessEvent(event);
            (void)before;
        },
        true);
    // The stored byte order is compared first, so the position checks below are known to be made
    // on a signal that has really changed.
    EXPECT_EQ(placed("Plain").GetSignalAd().GetByteOrder(), 1);
    // Bit numbers may differ between the two byte orders, so only the byte is compared: bits 16
    // and 23 both give 2 when divided by 8.
    EXPECT_EQ(placed("Plain").GetLinearStartBit() / 8, first / 8);
    EXPECT_EQ(placed("Plain").GetEndBit() / 8, last / 8);
    // the same byte is covered whole: 16..23 in both numberings
    const int low = std::min(placed("Plain").GetLinearStartBit(), placed("Plain").GetEndBit());
    // Start and end can swap roles with the byte order. Taking the smaller and the larger makes
    // the length comparable, 23 - 16 = 7 before the change.
    const int high = std::max(placed("Plain").GetLinearStartBit(), placed("Plain").GetEndBit());
    EXPECT_EQ(high - low, last - first);
}

// A sheet around one page; nothing is applied.
class TxMessagePageSheet : public VSgbObjectSheet
{
public:
    // The page is passed by reference and not owned, so the caller has to declare it before the
    // sheet.
    explicit TxMessagePageSheet(CPropertyPage& page)
        : VSgbObjectSheet("Node Tx Message", nullptr, 0)
    {
        AddPage(&page);
    }
    VValidationResultSet ApplyChanges() override { return VValidationResultSet(); }
};

// Sorted, so that tests compare the set of nodes and not the order in which the database lists
// them.
std::vector<std::string> nodeNames(const std::vector<VNodeAd*>& nodes)
{
    std::vector<std::string> names;
    for (const VNodeAd* node : nodes)
        names.push_back(node->GetName());
    std::sort(names.begin(), names.end());
    return names;
}

/// Chooses the named rows in "Choose Objects" and confirms.
void chooseRows(wxDialog* shown, std::initializer_list<const char*> names)
{
    // The list is found by its control ID in whichever dialog is passed in. The rows named are
    // added to the selection; the others are left as they are.
    auto* list = dynamic_cast<CListCtrl*>(shown->FindWindow(VSgbDataSelectDialog::kList));
    ASSERT_NE(list, nullptr);
    for (int row = 0; row < list->GetItemCount(); ++row)
        for (const char* name : names)
            if (list->GetItemText(row, 0) == name)
                list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    clickButton(shown, wxID_OK);
}

void selectNode(VSgbNodeListDialog& page, const std::string& name)
{
    // Sets or clears the selected state of each row, so exactly the rows of the named node end up
    // selected.
    for (int row = 0; row < page.List()->GetItemCount(); ++row)
        page.List()->SetItemState(row, page.RowNode(row)->GetName() == name ? LVIS_SELECTED : 0, LVIS_SELECTED);
    // The buttons depend on the selection, so their state is brought up to date before a test
    // reads it.
    page.UpdateButtons();
}

TEST_F(MessageSignalSheetTest, ThePagesComeInOrderWithTheMessageReadOnly)
{
    OpenBody(kClassicBody, "pages.dbc");
    run("Plain",
        [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
            // The captions are collected in page order, so this check fails for a missing or added
            // page as well as for a moved one. Other tests use these positions as fixed indexes: 0
            // for the placement, 2 for the signal and 3 for the receivers.
            std::vector<std::string> captions;
            for (int i = 0; i < sheet.GetPageCount(); ++i)
                captions.push_back(sheet.GetPage(i)->GetCaption());
            EXPECT_EQ(captions, (std::vector<std::string> { "Definition", "Message", "Signal", "Receivers",
                                    "Value Descriptions", "Attributes", "Signal Attributes", "Comment" }));
            EXPECT_EQ(sheet.TxSignalReceiversPage(), nullptr); // no transmitter column in a file
            ASSERT_TRUE(sheet.SetActivePage(1));
            VSgbMessageDialog& message = sheet.MessagePage();
            // Checked on the page and on its name box: the message is shown with its name but
            // cannot be changed from the sheet of a placed signal.
            EXPECT_FALSE(message.IsModifiable());
            EXPECT_EQ(message.NameEdit()->GetValue(), "Classic");
            EXPECT_FALSE(message.NameEdit()->IsEnabled());
            ASSERT_TRUE(sheet.SetActivePage(3));
            // Plain names N2 as its only receiver in the file.
            EXPECT_EQ(nodeNames(sheet.ReceiversPage().GetNodes()), (std::vector<std::string> { "N2" }));
            EXPECT_TRUE(sheet.ReceiversPage().AddButton()->IsShown()); // shown even where the provider saves
        },
        true, "message-signal-pages");
}

TEST_F(MessageSignalSheetTest, ReceiversReplacedOnThePageAreOneUndoStep)
{
    OpenBody(kClassicBody, "receivers.dbc");
    // Counted before the sheet opens, so the number of steps added can be checked at the end.
    const std::size_t before = UndoSteps();
    VSgbViewMessageSignal view(placed("Plain"), *document, 20, 30);
    VSgbMessageSignalSheet sheet(view, view.GetCaption(), nullptr, 0, nullptr);
    // One callback serves two dialogs. OnAdd opens the selection dialog while the callback is
    // still working on the sheet, so it is entered a second time and tells the dialogs apart by
    // title.
    DialogAnswerer answerer("message-signal-receivers", [&](wxDialog* shown) {
        if (shown->GetTitle() == "Choose Objects") {
            chooseRows(shown, { "N1" });
            return;
        }
        ASSERT_TRUE(sheet.SetActivePage(3));
        VSgbMessageSignalRxNodeListDialog& page = sheet.ReceiversPage();
        EXPECT_FALSE(page.RemoveButton()->IsEnabled()) << "nothing selected";
        selectNode(page, "N2");
        EXPECT_TRUE(page.RemoveButton()->IsEnabled());
        page.OnRemove();
        page.OnAdd();
        // N2 was removed and N1 added, so one row must remain.
        EXPECT_EQ(page.List()->GetItemCount(), 1);
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    EXPECT_EQ(nodeNames(db().CollectRxNodesOfMessageSignal(placed("Plain"))), (std::vector<std::string> { "N1" }));
    // Removing one receiver and adding another are two changes, but the sheet must put them into a
    // single step, which one Undo below takes back completely.
    EXPECT_EQ(UndoSteps(), before + 1);
    Undo();
    EXPECT_EQ(nodeNames(db().CollectRxNodesOfMessageSignal(placed("Plain"))), (std::vector<std::string> { "N2" }));
}

TEST_F(MessageSignalSheetTest, AnUnchangedSheetAppliesNothing)
{
    OpenBody(kClassicBody, "unchanged.dbc");
    const std::size_t before = UndoSteps();
    // The sheet still reports OK when there was nothing to apply; only the undo list shows that no
    // command was made.
    EXPECT_EQ(run("Plain", [](VSgbMessageSignalSheet&, wxDialog*) {}, true), IDOK);
    EXPECT_EQ(UndoSteps(), before);
}

// An extended placement page opened and closed with OK changes nothing: neither the multiplexor's
// values filled at opening nor the hidden ranges box of a signal without one count as a change.
TEST_F(MessageSignalSheetTest, AnUnchangedExtendedSheetAppliesNothing)
{
    // with its multiplexor kept, shown as a description, and without one
    for (const char* signal : { "Payload", "Second", "Other" }) {
        SCOPED_TRACE(signal);
        OpenBody(kExtendedBody, std::string("unchanged_") + signal + ".dbc");
        const std::size_t before = UndoSteps();
        // Looks at the modified flag before OK is clicked, so a false change is traced to the
        // opening of the page and not to the exchange on closing.
        EXPECT_EQ(run(signal,
                      [](VSgbMessageSignalSheet& sheet, wxDialog*) { EXPECT_FALSE(sheet.PlacementPage().IsModified()); },
                      true),
            IDOK);
        EXPECT_EQ(UndoSteps(), before);
    }
}

// A multiplexed signal's placement page opens with its multiplex value ready to be typed (a plain
// signal's and a multiplexor's value box is not), and the typed value is stored.
TEST_F(MessageSignalSheetTest, AMultiplexedSignalsValueCanBeTypedAtOnce)
{
    struct Case
    {
        const char* signal;
        bool typeable;
    };
    // Data is switched by Sel and has a value to type; Sel is the multiplexor and Plain is always
    // present, so their boxes are hidden and disabled.
    for (const Case& c : { Case { "Data", true }, Case { "Sel", false }, Case { "Plain", false } }) {
        SCOPED_TRACE(c.signal);
        OpenBody(kClassicBody, std::string("opened_") + c.signal + ".dbc");
        run(c.signal,
            [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
                wxTextCtrl* value = sheet.PlacementPage().Edit(VSgbMessageSignalDialog::kMultiplexValue);
                EXPECT_EQ(value->IsShown(), c.typeable);
                EXPECT_EQ(value->IsEnabled(), c.typeable);
                // Types straight into the box without choosing a type first, which is the point of
                // the test. The stored value goes from 1 to 3.
                if (c.typeable)
                    value->SetValue("3");
            },
            true);
        if (c.typeable)
            EXPECT_EQ(placed(c.signal).GetMultiplexValue(), 3);
    }
}

// Typing in any box of the placement page marks it changed at once, before anything is exchanged.
TEST_F(MessageSignalSheetTest, TypingInABoxMarksThePlacementPageChanged)
{
    struct Case
    {
        const char* body;
        const char* signal;
        int box; // 0 is the ranges box
        const char* typed;
    };
    // Each typed text differs from what is stored: the ranges from 2-2, the start bit from 16 and
    // the multiplex value from 1.
    const Case cases[] = {
        { kExtendedBody, "Payload", 0, "2;4" },
        { kExtendedBody, "Payload", VSgbMessageSignalDialog::kStartBit, "17" },
        { kClassicBody, "Data", VSgbMessageSignalDialog::kMultiplexValue, "3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.signal) + " " + c.typed);
        OpenBody(c.body, std::string("typed_") + c.signal + ".dbc");
        run(c.signal,
            [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
                VSgbMessageSignalDialog& page = sheet.PlacementPage();
                // Without this check a page that is already modified on opening would pass the
                // test.
                ASSERT_FALSE(page.IsModified());
                if (c.box == 0)
                    typeRanges(page, c.typed);
                else
                    page.Edit(c.box)->SetValue(c.typed);
                EXPECT_TRUE(page.IsModified());
                // The flag is read right after typing, with no apply and no page change in
                // between.
                EXPECT_EQ(page.GetModifiedFlag(), 1);
            },
            false);
    }
}

// Receptions that name their transmitter: N2 receives Plain from N1, N3 receives it too.
class TxSignalReceiversTest : public MessageSignalSheetTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the rest builds on the fixture. A failing ASSERT in
        // here keeps the test body from running.
        MessageSignalSheetTest::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + R"(BU_: N1 N2 N3
BO_ 400 Classic: 8 N1
 SG_ Plain : 16|8@1+ (1,0) [0|255] "" N2,N3
)",
            "tx_receivers.dbc");
        // The rows below refer to objects by ID, so the IDs the written file leads to are looked
        // up by name first.
        const std::map<std::string, DB_ID> ids = IdsOf(path);
        // Builds one reception of Plain. The last argument is either the ID of a real transmitter
        // or one of the two constants that mark a base reception.
        auto reception = [&ids](const char* node, DB_ID txNode) {
            VNodeRxSignal row;
            row.node = testing::Key(ids.at(node));
            row.message = testing::Key(ids.at("Classic"));
            row.signal = testing::Key(ids.at("Plain"));
            row.txNode = testing::Key(txNode);
            return row;
        };
        testing::TestTableContent content;
        content.writable = true;
        // Two base receptions, one marked as having transmitters (N2) and one as having none (N3),
        // and one that names N1 as the transmitter for N2.
        content.nodeRxSignalsWithTxNode = std::vector<VNodeRxSignal> {
            reception("N2", VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithTxNodes),
            reception("N3", VNodeRxSignalAd::cDBIDBaseNodeRxSignalWithoutTxNodes),
            reception("N2", ids.at("N1")),
        };
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0) << ::testing::PrintToString(ui.texts());
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        ASSERT_TRUE(db().NodeRxSignalTableHasTxNode());
    }
    /// The receivers of Plain from N1.
    std::vector<std::string> fromN1()
    {
        std::vector<std::string> names;
        const VNodeAd* n1 = db().FindNode("N1");
        // Comparing with N1's ID leaves out the base receptions, whose transmitter field holds one
        // of the marker constants.
        for (VNodeRxSignalAd* rx : db().GetNodeRxSignalSubObjList())
            if (rx->GetTxNodeDbID() == *n1->GetDbID())
                names.push_back(rx->GetNodeAd().GetName());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(TxSignalReceiversTest, TheReceiversFromTheTransmitterAreReplacedOnTheirPage)
{
    ASSERT_EQ(fromN1(), (std::vector<std::string> { "N2" }));
    VSgbViewMessageSignal view(placed("Plain"), *document, 20, 30);
    // The last argument is the transmitter; with it the sheet gets the extra page tested here.
    VSgbMessageSignalSheet sheet(view, view.GetCaption(), nullptr, 0, nullptr, db().FindNode("N1"));
    std::vector<std::string> offered;
    DialogAnswerer answerer("message-signal-tx-receivers", [&](wxDialog* shown) {
        if (shown->GetTitle() == "Choose Objects") {
            auto* list = dynamic_cast<CListCtrl*>(shown->FindWindow(VSgbDataSelectDialog::kList));
            // Records every offered row before choosing, so the list can be checked after the
            // dialogs have closed.
            for (int row = 0; row < list->GetItemCount(); ++row)
                offered.push_back(list->GetItemText(row, 0));
            chooseRows(shown, { "N3" });
            return;
        }
        VSgbTxMessageSignalRxNodeListDialog* page = sheet.TxSignalReceiversPage();
        ASSERT_NE(page, nullptr);
        // The page is the last one, which is why it is activated by the page count and not by a
        // fixed index.
        EXPECT_EQ(sheet.GetPage(sheet.GetPageCount() - 1), page);
        EXPECT_EQ(page->GetCaption(), "Rx-Nodes of Mapped Tx-Sig");
        ASSERT_TRUE(sheet.SetActivePage(sheet.GetPageCount() - 1));
        // N3 receives the signal but does not name N1, so only N2 is listed.
        EXPECT_EQ(nodeNames(page->GetNodes()), (std::vector<std::string> { "N2" }));
        selectNode(*page, "N2");
        page->OnRemove();
        page->OnAdd();
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(RunObjectSheet(sheet), IDOK);
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<std::string> { "N2", "N3" })); // the signal's receivers only
    // N2's reception from N1 is gone and N3 has one in its place.
    EXPECT_EQ(fromN1(), (std::vector<std::string> { "N3" }));
}

// The receivers page lists each node by its base reception once: receptions from a transmitter, read
// (N2 from N1) or made afterwards (N3 from N1), add no row.
TEST_F(TxSignalReceiversTest, TheReceiversPageListsEachBaseReceptionOnce)
{
    VNodeRxSignalAd* made = nullptr;
    // Adds a fourth reception, so that N2 and N3 each have a base reception and one from N1. A
    // page that listed all rows would show four entries instead of two.
    ASSERT_EQ(db().CreateDataAdImp(*db().FindNode("N3"), placed("Plain"), *db().FindNode("N1"), made).Code(), 0);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(fromN1(), (std::vector<std::string> { "N2", "N3" }));
    VSgbViewMessageSignal view(placed("Plain"), *document, 20, 30);
    // Opened without a transmitter; the receivers page is the ordinary one.
    VSgbMessageSignalSheet sheet(view, view.GetCaption(), nullptr, 0, nullptr, nullptr);
    std::vector<std::string> receivers;
    DialogAnswerer answerer("message-signal-base-receivers", [&](wxDialog* shown) {
        receivers = nodeNames(sheet.ReceiversPage().GetNodes());
        clickButton(shown, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
    std::sort(receivers.begin(), receivers.end());
    EXPECT_EQ(receivers, (std::vector<std::string> { "N2", "N3" }));
}

TEST_F(TxSignalReceiversTest, TheTransmittedMessagesReceiversFollowTheTransmitterColumn)
{
    VNodeTxMsgAd* sent = nullptr;
    // Looks for the relation by the node's name, since the test is about what N1 sends.
    for (VNodeTxMsgAd* relation : db().GetNodeTxMsgList())
        if (relation->GetNodeAd().GetName() == "N1")
            sent = relation;
    ASSERT_NE(sent, nullptr);
    // with the column: only the node that names N1
    EXPECT_EQ(nodeNames(GetTxMessageRxNodes(*sent)), (std::vector<std::string> { "N2" }));
}

// Each signal has a different receiver, so both nodes are found only if all signals of the message
// are looked at.
constexpr char kTwoReceiversBody[] = R"(BU_: N1 N2 N3
BO_ 400 Classic: 8 N1
 SG_ Plain : 16|8@1+ (1,0) [0|255] "" N2
 SG_ Other : 24|8@1+ (1,0) [0|255] "" N3
)";

TEST_F(MessageSignalSheetTest, WithoutTheTransmitterColumnEveryReceiverOfTheMessageCounts)
{
    // The set of receivers must be the same in both modes; only the buttons depend on whether the
    // document may be changed.
    for (const bool readOnly : { false, true }) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        path = testing::WriteDbc(std::string(testing::kHeader) + kTwoReceiversBody, "tx_message.dbc");
        document = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(document->OpenReadOnly(path, readOnly));
        // Confirms the precondition: a plain DBC file has no column for the transmitter.
        ASSERT_FALSE(db().NodeRxSignalTableHasTxNode());
        ASSERT_EQ(db().GetNodeTxMsgList().size(), 1u);
        VNodeTxMsgAd& sent = **db().GetNodeTxMsgList().begin();
        EXPECT_EQ(nodeNames(GetTxMessageRxNodes(sent)), (std::vector<std::string> { "N2", "N3" }));
        // the page of the relation: Add and Remove shown, enabled only where the document may change
        VSgbViewNodeTxMsg view(sent, *document, 30);
        VSgbTxMessageRxNodeListDialog page(view, 34253u);
        TxMessagePageSheet sheet(page);
        DialogAnswerer answerer("tx-message-receivers", [&](wxDialog* shown) {
            EXPECT_EQ(page.GetCaption(), "Rx-Nodes of Tx-Msg");
            EXPECT_EQ(page.List()->GetItemCount(), 2);
            // A row is selected so that Remove is not disabled merely for lack of a selection;
            // what remains is the effect of the read-only mode.
            selectNode(page, "N3");
            EXPECT_TRUE(page.AddButton()->IsShown());
            EXPECT_EQ(page.AddButton()->IsEnabled(), !readOnly);
            EXPECT_EQ(page.RemoveButton()->IsEnabled(), !readOnly);
            // Viewing a node changes nothing, so the button stays enabled in both modes.
            EXPECT_TRUE(page.ViewButton()->IsEnabled());
            clickButton(shown, wxID_CANCEL);
        });
        sheet.DoModal();
        document.reset();
    }
}

TEST_F(MessageSignalSheetTest, ASubsignalAtItsPlaceShowsThePacketsStartBitPlusItsOffsetReadOnly)
{
    path = testing::WriteDbc(std::string(testing::kHeader) + R"(BU_: N1 N2
BO_ 500 Pk: 8 N1
 SG_ Carrier : 8|32@1+ (1,0) [0|0] "" N2
BO_ 600 Parts: 8 N1
 SG_ Low : 0|8@1+ (1,0) [0|255] "" N2
)",
        "virtual.dbc");
    const std::map<std::string, DB_ID> ids = IdsOf(path);
    testing::TestTableContent content;
    content.writable = true;
    // Makes Low a member of Carrier at offset 4. In the file itself the two are unrelated signals
    // in different messages.
    content.groupObjects = testing::SubsignalRows(ids.at("Carrier"), { { ids.at("Low"), 4 } });
    auto database = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*database, path, content), 0) << ::testing::PrintToString(ui.texts());
    document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    VSignalAd* carrier = db().FindSignal("Carrier");
    // The value type is changed in a copy of the row, which is then set back on the signal.
    VSignal row = carrier->GetRow();
    row.valuetype.Set(8, DBSTATUS_S_OK);
    carrier->SetRow(row);
    VSignalSubsignalAd* member = db().FindSignalSubsignal(*carrier, *db().FindSignal("Low"));
    ASSERT_NE(member, nullptr);
    auto* virt = new VVirtMessageSignalAd(*member, *db().FindMessage("Pk"));
    // Holds a reference of the test's own until the Release after the block, so the object
    // outlives the view, the page and the sheet that use it.
    virt->AddRef();
    // Points to the placement of Carrier in the message, whose start bit 8 is the base for the
    // position shown.
    virt->SetMessageSignalHint(&placed("Carrier"));
    {
        VSgbViewVirtMessageSignal view(*virt, *document, 56);
        VSgbVirtMessageSignalDialog page(view);
        EXPECT_EQ(page.GetStartBit(), 12); // 8 + 4
        TxMessagePageSheet sheet(page);
        DialogAnswerer answerer("virtual-message-signal", [&](wxDialog* shown) {
            // The message shown is the one carrying the packet, Pk, and not Parts, where Low is
            // placed itself.
            EXPECT_EQ(page.Edit(VSgbVirtMessageSignalDialog::kMessageName)->GetValue(), "Pk");
            EXPECT_EQ(page.Edit(VSgbVirtMessageSignalDialog::kSignalName)->GetValue(), "Low");
            EXPECT_EQ(page.Edit(VSgbVirtMessageSignalDialog::kStartBit)->GetValue(), "12");
            EXPECT_EQ(page.TypeChoice()->GetStringSelection(), "Signal");
            for (int id : { VSgbVirtMessageSignalDialog::kMessageName, VSgbVirtMessageSignalDialog::kSignalName,
                     VSgbVirtMessageSignalDialog::kStartBit })
                EXPECT_FALSE(page.Edit(id)->IsEnabled()) << id;
            EXPECT_FALSE(page.TypeChoice()->IsEnabled());
            EXPECT_FALSE(page.Edit(VSgbVirtMessageSignalDialog::kMultiplexValue)->IsShown());
            EXPECT_FALSE(page.IsModified());
            clickButton(shown, wxID_OK);
        });
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }
    virt->Release();
    // Confirming the read-only page must not move the packet: it still starts at 8.
    EXPECT_EQ(placed("Carrier").GetLinearStartBit(), 8);
}

// The page of the receivers from the transmitter comes only with a transmitter and a reception table
// that names transmitters.
TEST_F(TxSignalReceiversTest, ThePageNeedsATransmitterAndTheTransmitterColumn)
{
    struct Case
    {
        const char* name;
        bool column;
        bool transmitter;
        bool page;
    };
    // Both conditions are needed, so each is left out once while the other is met.
    const Case cases[] = { { "both", true, true, true }, { "no transmitter", true, false, false },
        { "no transmitter column", false, true, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture opens a database with the column, so this case replaces the document with a
        // plain file.
        if (!c.column) {
            path = testing::WriteDbc(std::string(testing::kHeader) + kTwoReceiversBody, "no_tx_column.dbc");
            document = std::make_unique<VSgbDatabaseDocument>();
            ASSERT_TRUE(document->OpenReadOnly(path, false));
        }
        ASSERT_EQ(db().NodeRxSignalTableHasTxNode(), c.column);
        VSgbViewMessageSignal view(placed("Plain"), *document, 20, 30);
        VSgbMessageSignalSheet sheet(
            view, view.GetCaption(), nullptr, 0, nullptr, c.transmitter ? db().FindNode("N1") : nullptr);
        EXPECT_EQ(sheet.TxSignalReceiversPage() != nullptr, c.page);
        // Eight pages are always there; the page of the transmitter's receivers is the ninth.
        EXPECT_EQ(sheet.GetPageCount(), c.page ? 9 : 8);
    }
}

void showPlacement(VSgbMessageSignalSheet& sheet)
{
    // Finds the page by its address, so the helper does not depend on its position in the sheet.
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        if (sheet.GetPage(i) == &sheet.PlacementPage())
            ASSERT_TRUE(sheet.SetActivePage(i));
    // Layout is measured on the real window, so the page must be visible before sizes and
    // positions are read.
    ASSERT_TRUE(sheet.PlacementPage().GetSafeWnd()->IsShownOnScreen());
}

// The placement page as the user sees it, for a classic multiplexed signal with its value.
TEST_F(MessageSignalSheetTest, PlacementPageLayoutTable)
{
    editor::testing::ForgetSheetPlacement(); // the sheet at its own size, whatever tests ran before
    OpenBody(kClassicBody, "placement.dbc");
    run("Data",
        [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
            showPlacement(sheet);
            // Compares the controls with a stored table. Data is used because a classic
            // multiplexed signal also shows the box for its value.
            EXPECT_TRUE(qor::testing::matchesLayoutTable(
                *sheet.PlacementPage().GetSafeWnd(), QOR_TEST_DATA "/layouts/placement_page_classic.txt"));
        },
        false, "placement-page-layout");
}

// The hint below the ranges of an extended multiplexed signal wraps inside the page's controls (it
// stood on one line of about 600 pixels and widened the page and the sheet past their form).
TEST_F(MessageSignalSheetTest, TheRangesHintWrapsInsideThePage)
{
    OpenBody(kExtendedBody, "hint.dbc");
    run("Payload",
        [&](VSgbMessageSignalSheet& sheet, wxDialog*) {
            showPlacement(sheet);
            wxWindow* page = sheet.PlacementPage().GetSafeWnd();
            wxWindow* hint = page->FindWindow(VSgbMessageSignalDialog::kHint);
            ASSERT_TRUE(hint->IsShown());
            // The right edge of the type list serves as the limit, so a hint that no longer wraps
            // and sticks out past it fails the test.
            EXPECT_LE(hint->GetRect().GetRight(), sheet.PlacementPage().TypeChoice()->GetRect().GetRight());
        },
        false, "placement-page-hint");
}

} // namespace
} // namespace editor
