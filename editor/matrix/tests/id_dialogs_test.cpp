// The J1939 and J1587 message dialogs in real windows: opened modally and answered, typed into, and
// refusing bad input with a box while staying open.
#include "editor/matrix/id_dialogs.h"

#include "editor/adapters/message_ad.h"
#include "editor/gui/number_controls.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "platform/ui/scripted_ui.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/uiaction.h>

namespace editor {
namespace {

using qor::testing::pumpFor;
using qor::testing::pumpUntil;
using namespace vork::gui::wx::testing;

// Works for edits and combo boxes alike, since both derive from wxTextEntry, and returns UTF-8 so
// the result compares directly with the string literals below.
std::string valueOf(wxTextEntry* entry)
{
    return entry->GetValue().utf8_string();
}

// Starts at 0x18EF2080, which splits into priority 6, group 0xEF00, destination 0x20 and source
// 0x80. Choosing destination 0x21 and priority 3 changes two of these: 3 << 26 gives 0x0C000000,
// and with 0xEF, 0x21 and 0x80 behind it the result is 0x0CEF2180.
TEST(J1939MsgDlg, ComposesTheIdentifierInAModalRun)
{
    platform::ui::ScriptedUi ui;
    VJ1939MsgDlg dialog(true, nullptr, nullptr);
    dialog.SetIds(0x18EF2080, 0x18EF2080);
    dialog.SetMessageName("PropA");
    std::string title;
    std::string pgn;
    std::string destination;
    // ShowModal blocks until the dialog ends, so the fields are read and answered from this
    // callback. It has to be registered before ShowModal, and it copies the texts out so they can
    // be compared after the run.
    DialogAnswerer answerer("j1939-message", [&](wxDialog* shown) {
        title = shown->GetTitle().utf8_string();
        auto* self = dynamic_cast<VJ1939MsgDlg*>(shown);
        pgn = valueOf(self->PgnEdit());
        destination = valueOf(self->DestinationBox());
        // The selection texts carry the 0x prefix because the dialog was constructed with true as
        // its first argument; with false the same boxes show decimal entries.
        self->DestinationBox()->SetStringSelection("0x21");
        self->PriorityBox()->SetStringSelection("0x3");
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(title, "Message 'PropA (0x18EF2080)'");
    EXPECT_EQ(pgn, "0xEF00");
    EXPECT_EQ(destination, "0x20");
    EXPECT_EQ(dialog.GetId(), 0x0CEF2180u);
    EXPECT_TRUE(ui.boxes().empty());
}

// Return in the identifier field presses OK, as in every dialog.
TEST(J1939MsgDlg, ReturnInTheFieldPressesOk)
{
    platform::ui::ScriptedUi ui;
    VJ1939MsgDlg dialog(true, nullptr, nullptr);
    dialog.SetIds(0x18EF2080, 0x18EF2080);
    DialogAnswerer answerer("j1939-message-return", [&](wxDialog* shown) {
        auto* self = dynamic_cast<VJ1939MsgDlg*>(shown);
        ASSERT_TRUE(focusForTyping(self->PgnEdit()));
        wxUIActionSimulator sim;
        sim.Char(WXK_RETURN);
        // If Return does not close the dialog, ending it with Cancel lets ShowModal come back, so
        // the test fails on the wxID_OK check instead of hanging in the modal loop.
        if (!pumpUntil([shown] { return !shown->IsModal(); }, 2000))
            shown->EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    // Nothing was edited, so accepting has to compose the same identifier the dialog was opened
    // with.
    EXPECT_EQ(dialog.GetId(), 0x18EF2080u);
}

// A group whose high byte is below 0xF0 is sent to a destination, so the low byte of the typed
// number is an address and not part of the group. From 0xF0 up the low byte extends the group and
// no destination exists.
TEST(J1939MsgDlg, TypedPgnMovesItsLowByteAndAPduTwoGroupDisablesTheDestination)
{
    platform::ui::ScriptedUi ui;
    VJ1939MsgDlg dialog(true, nullptr, nullptr);
    dialog.SetIds(0x18EF2080, 0);
    // Without ShowModal the controls have to be built explicitly before they are used. The dialog
    // is then shown modeless, because keyboard focus needs a window that is really on the screen.
    ASSERT_TRUE(dialog.Build());
    dialog.Show();
    ASSERT_TRUE(pumpUntil([&] { return dialog.IsShownOnScreen(); }));

    VEditCtrl* pgn = dialog.PgnEdit();
    ASSERT_TRUE(focusForTyping(pgn));
    // Selecting the old text first makes the typed characters replace it instead of being inserted
    // into it.
    pgn->SelectAll();
    wxUIActionSimulator sim;
    sim.Text("0xEF20");
    // Simulated keys arrive through the event loop. The focus may move on once the whole text is
    // there, otherwise the field would be evaluated with part of the number.
    ASSERT_TRUE(pumpUntil([&] { return valueOf(pgn) == "0xEF20"; }));
    // Moving the focus away is what triggers the split: 0xEF20 becomes group 0xEF00 in the edit
    // and address 0x20 in the destination box.
    dialog.PriorityBox()->SetFocus();
    ASSERT_TRUE(pumpUntil([&] { return valueOf(pgn) == "0xEF00"; }));
    EXPECT_EQ(valueOf(dialog.DestinationBox()), "0x20");
    EXPECT_TRUE(dialog.DestinationBox()->IsEnabled());
    saveScreenshot(&dialog, "j1939-message-typed");

    // ChangeValue sets the text without sending a text event and the focus is elsewhere, so the
    // handler for leaving the field is called by hand. 0xFE is at least 0xF0, so 0xFEF1 stays
    // whole and the destination turns to "All".
    pgn->ChangeValue("0xFEF1");
    dialog.PgnEditLeft();
    EXPECT_EQ(valueOf(dialog.DestinationBox()), "All");
    EXPECT_FALSE(dialog.DestinationBox()->IsEnabled());
    dialog.SourceBox()->SetStringSelection("0x0");
    dialog.PriorityBox()->SetStringSelection("0x6");
    EXPECT_TRUE(dialog.TryAccept());
    // Priority 6 gives 0x18000000, the group fills the two middle bytes with 0xFEF1 and the source
    // is 0, so the disabled destination leaves no trace in the identifier.
    EXPECT_EQ(dialog.GetId(), 0x18FEF100u);
    EXPECT_TRUE(ui.boxes().empty());
}

// A refused OK has three effects checked together here: one box with the permitted range, the
// focus in the offending field, and a dialog that is still open.
TEST(J1939MsgDlg, RefusedInputShowsTheRangeAndKeepsTheFocus)
{
    platform::ui::ScriptedUi ui;
    VJ1939MsgDlg dialog(true, nullptr, nullptr);
    dialog.SetIds(0x18EF2080, 0);
    ASSERT_TRUE(dialog.Build());
    dialog.Show();
    ASSERT_TRUE(pumpUntil([&] { return dialog.IsShownOnScreen(); }));

    // Each row spoils one field and keeps the other two valid, so the message and the focus can be
    // tied to that field. The values lie just past the limits: 0x40000 needs a 19th bit, 8 a
    // fourth one, and "All" stands for 255 where a source may be at most 0xFE.
    const struct
    {
        const char* name;
        const char* pgn;
        const char* priority;
        const char* source;
        wxWindow* focus;
        const char* text;
    } cases[] = {
        { "PGN too large", "0x40000", "0x6", "0x80", dialog.PgnEdit(),
            "Please enter a value between 0x0 and 0x3FFFF." },
        { "priority 8", "0xEF00", "8", "0x80", dialog.PriorityBox(),
            "Please enter a value between 0x0 and 0x7." },
        { "source All", "0xEF00", "0x6", "All", dialog.SourceBox(),
            "Please enter a value between 0x0 and 0xFE." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Boxes accumulate in the scripted interface, so the previous row's text has to go before
        // exactly one is expected.
        ui.clear();
        dialog.PgnEdit()->ChangeValue(c.pgn);
        dialog.PriorityBox()->ChangeValue(c.priority);
        dialog.SourceBox()->ChangeValue(c.source);
        EXPECT_FALSE(dialog.TryAccept());
        EXPECT_EQ(ui.texts(), (std::vector<std::string> { c.text }));
        // The focus may settle after the box has closed, hence the pumping. Either way of asking
        // is accepted, by the focused window or by the control itself.
        EXPECT_TRUE(pumpUntil([&] { return wxWindow::FindFocus() == c.focus || c.focus->HasFocus(); }));
        EXPECT_TRUE(dialog.IsShown());
    }

    // A PGN text that does not read: the range message, and the focus stays in the PGN edit.
    ui.clear();
    // The edit must own the focus first, otherwise focusing the source box would not count as
    // leaving it and no check would run.
    ASSERT_TRUE(focusForTyping(dialog.PgnEdit()));
    dialog.PgnEdit()->ChangeValue("zz");
    dialog.SourceBox()->SetFocus();
    ASSERT_TRUE(pumpUntil([&] { return !ui.boxes().empty(); }));
    EXPECT_EQ(ui.texts(), (std::vector<std::string> { "Please enter a value between 0x0 and 0x3FFFF." }));
    EXPECT_TRUE(pumpUntil([&] { return dialog.PgnEdit()->HasFocus(); }));
    // The unreadable text is kept, so the user can correct it in place.
    EXPECT_EQ(valueOf(dialog.PgnEdit()), "zz");
}

// The low byte 0xFF is the global address, which cannot send. SetIds itself reports it, before any
// control exists, and replaces it with 0. Both identifiers passed in carry the bad source, yet one
// box is expected.
TEST(J1939MsgDlg, SourceAddress255IsReportedAndResetBeforeOpening)
{
    platform::ui::ScriptedUi ui;
    VJ1939MsgDlg dialog(false, nullptr, nullptr);
    dialog.SetIds(0x18FEF1FF, 0x18FEF1FF);
    ASSERT_EQ(ui.texts().size(), 1u);
    // The text is compared character for character, including the blank at its end.
    EXPECT_EQ(ui.texts()[0],
        "Source address of the message is invalid (value 255). It is reseted to address 0 in the dialog. ");
    ASSERT_TRUE(dialog.Build());
    // Shown as "0" and not "0x0", since this dialog works in decimal. The destination is "All"
    // because 0xFEF1 is a broadcast group.
    EXPECT_EQ(valueOf(dialog.SourceBox()), "0");
    EXPECT_EQ(valueOf(dialog.DestinationBox()), "All");
}

// Typed text is matched to an entry by meaning, not by spelling: "all" finds "All", and 0x20 finds
// the decimal entry 32. What matches no entry stays as typed with nothing selected, as 255 does in
// the source box.
TEST(J1939MsgDlg, TypedAddressesSelectTheirEntries)
{
    platform::ui::ScriptedUi ui;
    VJ1939MsgDlg dialog(false, nullptr, nullptr);
    dialog.SetIds(0x18EF2080, 0);
    ASSERT_TRUE(dialog.Build());
    const struct
    {
        const char* typed;
        bool destination;
        const char* shown;
        bool selected;
    } cases[] = {
        { "*", false, "* (Null Address)", true },
        { "all", true, "All", true },
        { "0x20", true, "32", true },
        { "255", false, "255", false },
        { "abc", true, "abc", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        VComboBox* box = c.destination ? dialog.DestinationBox() : dialog.SourceBox();
        // Clearing the selection first ensures that a selection found afterwards was made by
        // AddressTyped and is not left over from the previous row.
        box->SetSelection(wxNOT_FOUND);
        box->ChangeValue(c.typed);
        dialog.AddressTyped(box);
        EXPECT_EQ(valueOf(box), c.shown);
        EXPECT_EQ(box->GetSelection() != wxNOT_FOUND, c.selected);
    }
    // A number typed into the priority box selects its entry when the box is left.
    VComboBox* priority = dialog.PriorityBox();
    priority->SetSelection(wxNOT_FOUND);
    priority->ChangeValue("0x5");
    // Called directly in place of a real focus change. The hexadecimal 0x5 selects the decimal
    // entry "5".
    priority->OnFocusLeft();
    EXPECT_NE(priority->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(priority->GetValue(), "5");
}

// Both identifier dialogs as they open over a message: fields, choices and buttons.
TEST(IdDialogs, LayoutTables)
{
    platform::ui::ScriptedUi ui;
    {
        VJ1939MsgDlg dialog(true, nullptr, nullptr);
        dialog.SetIds(0x18EF2080, 0x18EF2080);
        dialog.SetMessageName("PropA");
        // The comparison runs inside the callback, while the dialog is laid out and visible.
        // Cancel then ends the run without the checks of OK.
        DialogAnswerer answerer("j1939-message-layout", [&](wxDialog* shown) {
            EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/j1939_message_dialog.txt"));
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        // The layout is checked in the callback, so the count confirms that the comparison took
        // place exactly once.
        EXPECT_EQ(answerer.count(), 1);
    }
    {
        VJ1587MsgDlg dialog(false, nullptr, true, nullptr);
        // The top byte 1 makes this a PPID and 0x12C is number 300, so the table covers a dialog
        // with kind, number and page filled in.
        dialog.SetIds(0x0100012C, 0x0100012C);
        DialogAnswerer answerer("j1587-message-layout", [&](wxDialog* shown) {
            EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/j1587_message_dialog.txt"));
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        EXPECT_EQ(answerer.count(), 1);
    }
    EXPECT_TRUE(ui.boxes().empty());
}

// Starts as PID 16 and ends as PPID 300: the kind goes into the top byte as 1 and the number into
// the low bits as 0x12C, giving 0x0100012C.
TEST(J1587MsgDlg, PidPageAndProprietaryIdentifier)
{
    platform::ui::ScriptedUi ui;
    VJ1587MsgDlg dialog(false, nullptr, true, nullptr);
    dialog.SetIds(0x00000010, 0x00000010);
    DialogAnswerer answerer("j1587-message", [&](wxDialog* shown) {
        auto* self = dynamic_cast<VJ1587MsgDlg*>(shown);
        self->NumberEdit()->ChangeValue("300");
        // Setting texts and selections from code raises no events, so the handlers for the number
        // and the kind are called by hand. Number 300 lies in 256 to 511 and therefore on page 2;
        // the page is derived, so its field stays disabled.
        self->NumberEditLeft();
        EXPECT_EQ(valueOf(self->PageEdit()), "2");
        EXPECT_FALSE(self->PageEdit()->IsEnabled());
        self->KindBox()->SetStringSelection("PPID");
        self->KindChanged();
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.GetId(), 0x0100012Cu);
    int format = 0;
    ASSERT_TRUE(dialog.GetIdFormat(format));
    EXPECT_EQ(format, 12);
}

// The top byte 5 is none of the kinds 0, 1 and 2, so the dialog opens as "INVALID" with the number
// locked. OK then complains about the kind, and choosing a real kind unlocks the number.
TEST(J1587MsgDlg, InvalidKindAndRangesAreRefused)
{
    platform::ui::ScriptedUi ui;
    VJ1587MsgDlg dialog(false, nullptr, true, nullptr);
    dialog.SetIds(0x05000001, 0);
    ASSERT_TRUE(dialog.Build());
    dialog.Show();
    ASSERT_TRUE(pumpUntil([&] { return dialog.IsShownOnScreen(); }));
    EXPECT_EQ(valueOf(dialog.KindBox()), "INVALID");
    EXPECT_FALSE(dialog.NumberEdit()->IsEnabled());
    saveScreenshot(&dialog, "j1587-message-invalid");
    EXPECT_FALSE(dialog.TryAccept());
    EXPECT_EQ(ui.texts(), (std::vector<std::string> { "Please enter a valid type." }));

    // Both numbers are one past the limit of their kind, a PCMD taking 8 bits and a PID 11.
    const struct
    {
        const char* kind;
        const char* number;
        const char* text;
    } cases[] = {
        { "PCMD", "256", "Please enter a value between 0 and 255." },
        { "PID", "2048", "Please enter a value between 0 and 2047." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        ui.clear();
        dialog.KindBox()->SetStringSelection(c.kind);
        dialog.KindChanged();
        EXPECT_TRUE(dialog.NumberEdit()->IsEnabled());
        dialog.NumberEdit()->ChangeValue(c.number);
        EXPECT_FALSE(dialog.TryAccept());
        EXPECT_EQ(ui.texts(), (std::vector<std::string> { c.text }));
        EXPECT_TRUE(pumpUntil([&] { return dialog.NumberEdit()->HasFocus(); }));
    }
}

// The page follows the number once the number field is left, not while it is typed into.
TEST(J1587MsgDlg, ThePageFollowsTheNumberWhenItsFieldIsLeft)
{
    platform::ui::ScriptedUi ui;
    VJ1587MsgDlg dialog(false, nullptr, true, nullptr);
    dialog.SetIds(0x00000010, 0x00000010);
    ASSERT_TRUE(dialog.Build());
    const std::string page = valueOf(dialog.PageEdit());
    // Guards the test's premise: number 16 must start on another page than 300, or a page that
    // failed to change could not be told from one that did.
    ASSERT_NE(page, "2");
    dialog.NumberEdit()->ChangeValue("300");
    // Each row misses one half of the condition, either the kind of message or the control it
    // comes from, and so must leave the page alone.
    const struct
    {
        const char* name;
        int message;
        bool fromNumber;
    } others[] = {
        { "a character typed", kMsgCharTyped, true },
        { "the text changed", kMsgTextUpdated, true },
        { "another field left", kMsgEditLeft, false },
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.name);
        VUserMessageEvent event(other.message, other.fromNumber ? dialog.NumberEdit() : dialog.PageEdit(), '0');
        dialog.ProcessWindowEvent(event);
        EXPECT_EQ(valueOf(dialog.PageEdit()), page);
    }
    // Now both halves match, the leaving message and the number field as its source, and the page
    // moves to 2.
    VUserMessageEvent left(kMsgEditLeft, dialog.NumberEdit(), 0);
    dialog.ProcessWindowEvent(left);
    EXPECT_EQ(valueOf(dialog.PageEdit()), "2");
}

// Adds nothing to the view fixture and exists to group the test under its own name.
class MessageUsingId : public testing::ViewFixture
{
};

TEST_F(MessageUsingId, NamesTheMessageWithExactlyThatIdentifier)
{
    // DBC files mark a 29-bit identifier by setting bit 31, so 2364539904 is 0x8CF00400 and the
    // message is looked up as 0x0CF00400 without that bit.
    OpenBody("BU_: Eng\n"
             "BO_ 2364539904 EEC1: 8 Eng\n"
             "BO_ 2348875264 TSC1: 8 Eng\n"
             "BO_ 2566844672 Bare: 8 Eng\n");
    // 0x0CF00401 differs from EEC1 in the source address alone and must not match: the whole
    // identifier counts, not the parameter group.
    const std::vector<std::pair<std::uint32_t, std::optional<std::string>>> cases = {
        { 0x0CF00400u, "EEC1" },
        { 0x0C00FE00u, "TSC1" },
        { 0x18FEF100u, "Bare" },
        { 0x0CF00401u, std::nullopt },
        { 0u, std::nullopt },
    };
    for (const auto& [id, name] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(FindMessageUsingId(&db(), id), name);
    }
    // Without a database there is nothing to search, and the answer is the same as for an unused
    // identifier.
    EXPECT_EQ(FindMessageUsingId(nullptr, 0x0CF00400u), std::nullopt);
}

} // namespace
} // namespace editor
