// The J1939 message dialog and the environment variable list on screen.
#include "plugins/j1939/j1939_envvar_dialog.h"
#include "plugins/j1939/j1939_message_dialog.h"
#include "plugins/j1939/j1939_texts.h"

#include "editor/automation/automation.h"
#include "editor/commands/command.h"
#include "editor/database/tests/database_fixture.h"
#include "editor/document/sgb_document.h"
#include "platform/ui/scripted_ui.h"
#include "testing/layout_table.h"
#include "vork/gui/tests/dialog_answerer.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace j1939 {
namespace {

using vork::gui::wx::testing::clickButton;
using vork::gui::wx::testing::DialogAnswerer;

// EEC1 (PDU2) and TSC1 (PDU1 to 0x21) with the editor's number formats.
constexpr char kMessagesBody[] = "BU_: Eng\n"
                                 "BO_ 2566844672 EEC1: 8 Eng\n"
                                 "BO_ 2348818720 TSC1: 8 Eng\n"
                                 "BA_DEF_ \"ProtocolType\" STRING ;\n"
                                 "BA_DEF_DEF_ \"ProtocolType\" \"\";\n"
                                 "BA_ \"ProtocolType\" \"J1939\";\n";

// Loads the two messages above from a DBC file. There bit 31 marks a 29-bit identifier: 2566844672
// is 0x80000000 + 0x18FEF100 for EEC1, and 2348818720 is 0x80000000 + 0x0C002120 for TSC1.
class J1939MessageDialogTest : public editor::testing::DatabaseFixture
{
protected:
    void SetUp() override
    {
        DatabaseFixture::SetUp();
        const std::string path
            = editor::testing::WriteDbc(std::string(editor::testing::kHeader) + kMessagesBody, "messages.dbc");
        // Created before the first assertion because TearDown dereferences the document, and it
        // runs even when loading fails and the test body is skipped.
        document = std::make_unique<editor::VSgbDatabaseDocument>();
        ASSERT_TRUE(document->OnOpenDocument(path));
        // The object the dialogs work on is made from the loaded document, so it can't be had
        // before OnOpenDocument succeeds.
        database = editor::CreateDatabaseObject(document->GetDatabase(), *document);
    }
    void TearDown() override
    {
        editor::automation::ResetSequenceForTests();
        // The order matters: the database object goes before the document it was made from, and
        // the document's commands are removed while there is still a document to name them by.
        database.reset();
        editor::TheCommandManager().RemoveCommandsOf(*document);
        document.reset();
        DatabaseFixture::TearDown();
    }
    /// Opens the dialog modally; answer works on it and ends it.
    int Run(const char* shot, std::uint32_t id, bool hex, const std::function<void(MessageDialog*)>& answer,
        std::uint32_t* result = nullptr, bool legacy = false)
    {
        // Must exist before ShowModal, which blocks until the dialog ends; the lambda runs inside
        // that call.
        DialogAnswerer answerer(shot, [&](wxDialog* dialog) {
            auto* messageDialog = dynamic_cast<MessageDialog*>(dialog);
            // A fatal assertion in a lambda leaves just the lambda, so Run itself goes on after a
            // failure here.
            ASSERT_NE(messageDialog, nullptr);
            // Copied while the dialog is open, so tests can compare the title after Run has
            // returned.
            title = std::string(dialog->GetTitle().utf8_str());
            answer(messageDialog);
        });
        // The name is fixed, so a test with another identifier still sees "EEC1" in the title.
        MessageDialog dialog(nullptr, database.get(), id, "EEC1", legacy, hex);
        const int code = dialog.ShowModal();
        // Read after the modal loop but before the dialog object leaves its scope. It is fetched
        // for a cancelled dialog too, so the caller has to look at the return code.
        if (result)
            *result = dialog.ResultId();
        return code;
    }
    // Copies into a std::string because the buffer from utf8_str is a temporary.
    static std::string TextOf(wxComboBox* box) { return std::string(box->GetValue().utf8_str()); }
    static std::string TextOf(wxTextCtrl* edit) { return std::string(edit->GetValue().utf8_str()); }

    // Declared before database so that, even without TearDown, members destroyed in reverse order
    // would release the database object first.
    std::unique_ptr<editor::VSgbDatabaseDocument> document;
    com::ComPtr<editor::ISigbaseDatabase2> database;
    // Stands in for message boxes and collects their texts, which the tests read through texts().
    platform::ui::ScriptedUi ui;
    std::string title;
};

TEST_F(J1939MessageDialogTest, OpensWithTheFieldsOfABroadcastInDecimal)
{
    // Widget contents are copied out inside the lambda and checked after Run, since the dialog no
    // longer exists by then.
    std::string pgn, source, destination, priority;
    std::vector<std::string> sources, destinations, priorities;
    // Starts as the opposite of the expected value, so the check fails if the lambda doesn't run.
    bool destinationEnabled = true;
    const int code = Run("j1939-message-decimal", 0x18FEF100, false, [&](MessageDialog* dialog) {
        for (unsigned i = 0; i < dialog->Priority()->GetCount(); ++i)
            priorities.push_back(std::string(dialog->Priority()->GetString(i).utf8_str()));
        for (unsigned i = 0; i < dialog->Source()->GetCount(); ++i)
            sources.push_back(std::string(dialog->Source()->GetString(i).utf8_str()));
        for (unsigned i = 0; i < dialog->Destination()->GetCount(); ++i)
            destinations.push_back(std::string(dialog->Destination()->GetString(i).utf8_str()));
        pgn = TextOf(dialog->Pgn());
        source = TextOf(dialog->Source());
        destination = TextOf(dialog->Destination());
        priority = TextOf(dialog->Priority());
        destinationEnabled = dialog->Destination()->IsEnabled();
        clickButton(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(code, wxID_CANCEL);
    // The title shows the identifier in the dialog's base: 0x18FEF100 is 419361024.
    EXPECT_EQ(title, "Message 'EEC1 (419361024)'");
    EXPECT_EQ(pgn, "65265");
    EXPECT_EQ(source, "0");
    EXPECT_EQ(destination, "All");
    // PGN 65265 is 0xFEF1, a broadcast group whose low byte belongs to the PGN, so there is no
    // destination to choose.
    EXPECT_FALSE(destinationEnabled);
    EXPECT_EQ(priority, "6");
    EXPECT_EQ(priorities, (std::vector<std::string> {"0", "1", "2", "3", "4", "5", "6", "7"}));
    // Null, then the addresses 0 to 253; the destinations also offer All (254 and 255 are Null and All).
    ASSERT_EQ(sources.size(), 1u + 254u);
    // The size assertion above comes first because indexing a shorter list would be undefined.
    EXPECT_EQ(sources[0], "* (Null Address)");
    EXPECT_EQ(sources[1], "0");
    EXPECT_EQ(sources.back(), "253");
    ASSERT_EQ(destinations.size(), 2u + 254u);
    EXPECT_EQ(destinations[0], "* (Null Address)");
    EXPECT_EQ(destinations[1], "All");
    EXPECT_EQ(destinations[2], "0");
    EXPECT_EQ(destinations.back(), "253");
}

// In the legacy form only a proprietary A message (PF 239) has a destination; it and a proprietary B
// message (PF 255) have a source.
TEST_F(J1939MessageDialogTest, TheLegacyFormOffersAddressesOnlyForProprietaryMessages)
{
    // Identifiers are given in their 29-bit form; the legacy flag handed to Run switches the
    // rules.
    const struct
    {
        const char* name;
        std::uint32_t id;
        bool destination;
        bool source;
    } cases[] = {
        { "proprietary A", 0x18EF2110, true, true },
        { "proprietary B", 0x18FF3410, false, true },
        { "broadcast", 0x18FEF110, false, false },
        { "request", 0x18EA2110, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start inverted, so a field state that was not read can't pass as the expected one.
        bool destination = !c.destination;
        bool source = !c.source;
        Run(
            "j1939-message-legacy", c.id, false,
            [&](MessageDialog* dialog) {
                destination = dialog->Destination()->IsEnabled();
                source = dialog->Source()->IsEnabled();
                clickButton(dialog, wxID_CANCEL);
            },
            nullptr, true);
        EXPECT_EQ(destination, c.destination);
        EXPECT_EQ(source, c.source);
    }
}

// The labels stand in one column, one under the other; each field lies right of its label, on its row.
TEST_F(J1939MessageDialogTest, LabelsAndFieldsStandInTwoColumns)
{
    std::vector<wxRect> labels, fields;
    Run("j1939-message-layout", 0x18FEF100, false, [&](MessageDialog* dialog) {
        for (const char* text : {"PGN:", "Priority:", "Source:", "Destination:"}) {
            // A label that isn't found adds an empty rectangle, which then fails the width check
            // below instead of crashing on a null pointer.
            const wxWindow* label = wxWindow::FindWindowByLabel(text, dialog);
            labels.push_back(label ? label->GetRect() : wxRect());
        }
        // Same order as the label texts, because the checks pair labels and fields by index. The
        // element type is spelled out since the accessors return different control classes.
        for (const wxWindow* field : std::initializer_list<const wxWindow*>{
                 dialog->Pgn(), dialog->Priority(), dialog->Source(), dialog->Destination()})
            fields.push_back(field->GetRect());
        clickButton(dialog, wxID_CANCEL);
    });
    // The loop indexes both lists, so a dialog that was never answered must stop the test here.
    ASSERT_EQ(labels.size(), 4u);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(labels[i].width, 0);
        EXPECT_EQ(labels[i].x, labels[0].x);
        EXPECT_EQ(fields[i].x, fields[0].x);
        // GetRight is the last column inside the label, so the field has to begin beyond it.
        EXPECT_GT(fields[i].x, labels[i].GetRight());
        // Compares the label's middle instead of its top, which lets label and field differ in
        // height and still count as one row.
        const int middle = labels[i].y + labels[i].height / 2;
        EXPECT_TRUE(middle >= fields[i].y && middle <= fields[i].GetBottom()) << "on the field's row";
        // The first label has no predecessor; from the second on, each must lie lower than the one
        // before.
        if (i > 0) {
            EXPECT_GT(labels[i].y, labels[i - 1].y);
        }
    }
}

// Every control's place, size and words as the dialog opens: a broadcast in decimal, and a message
// to one node in hex under the old identifier rules, which leave both addresses open.
TEST_F(J1939MessageDialogTest, LayoutTables)
{
    // One opening state and the name of the table file that describes it.
    struct Case
    {
        const char* table;
        std::uint32_t id;
        bool legacy;
        bool hex;
    };
    // 0x18EF2133 is group 0xEF00 to 0x21 from 0x33, a proprietary A message, for which the legacy
    // rules leave both address fields enabled.
    const Case cases[] = {
        {"message_decimal", 0x18FEF100, false, false},
        {"message_hex_legacy", 0x18EF2133, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Doesn't go through Run, which fixes the name to "EEC1"; here the second case opens as
        // "TSC1".
        DialogAnswerer answerer(std::string("j1939-layout-") + c.table, [&](wxDialog* dialog) {
            // The data directory is joined to the literal behind it by the preprocessor rules for
            // adjacent strings, so QOR_TEST_DATA must be a string literal.
            EXPECT_TRUE(qor::testing::matchesLayoutTable(
                *dialog, std::string(QOR_TEST_DATA "/layouts/j1939_") + c.table + ".txt"));
            clickButton(dialog, wxID_CANCEL);
        });
        MessageDialog dialog(nullptr, database.get(), c.id, c.id == 0x18FEF100 ? "EEC1" : "TSC1", c.legacy, c.hex);
        EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
        // The comparison sits in the lambda; without this count a dialog that was never answered
        // would go unnoticed.
        EXPECT_EQ(answerer.count(), 1);
    }
}

TEST_F(J1939MessageDialogTest, TypedPgnHandsItsLowByteToTheDestination)
{
    std::string pgn, destination;
    bool destinationEnabled = false;
    std::uint32_t result = 0;
    const int code = Run(
        "j1939-message-hex", 0x18FEF100, true,
        [&](MessageDialog* dialog) {
            dialog->Pgn()->SetValue("0xEA21");
            // SetValue only fills in the text. Leaving the field applies the PGN rules: 0xEA is
            // below 240, so the low byte 0x21 moves to the destination and 0xEA00 remains.
            dialog->Pgn()->LeaveField();
            pgn = TextOf(dialog->Pgn());
            destination = TextOf(dialog->Destination());
            destinationEnabled = dialog->Destination()->IsEnabled();
            clickButton(dialog, wxID_OK);
        },
        &result);
    EXPECT_EQ(code, wxID_OK);
    EXPECT_EQ(pgn, "0xEA00");
    EXPECT_EQ(destination, "0x21");
    EXPECT_TRUE(destinationEnabled);
    // Priority 6 and source 0 come from the identifier the dialog opened with; only the group and
    // destination are new.
    EXPECT_EQ(result, 0x18EA2100u);
    // An accepted dialog must close without having shown a message.
    EXPECT_TRUE(ui.texts().empty());
}

// The typed name of the global address selects its entry, and the identifier goes to all.
TEST_F(J1939MessageDialogTest, TypedAllSelectsTheGlobalDestination)
{
    int selection = wxNOT_FOUND;
    std::uint32_t result = 0;
    const int code = Run(
        "j1939-message-all", 0x18FEF100, true,
        [&](MessageDialog* dialog) {
            // The broadcast has its destination disabled, so a PDU1 group goes in first; this also
            // sets the destination to 0x21, which "All" must then replace.
            dialog->Pgn()->SetValue("0xEA21");
            dialog->Pgn()->LeaveField();
            dialog->Destination()->SetValue("All");
            dialog->Destination()->LeaveField();
            selection = dialog->Destination()->GetSelection();
            clickButton(dialog, wxID_OK);
        },
        &result);
    EXPECT_EQ(code, wxID_OK);
    // Entry 0 is the null address and entry 1 is "All".
    EXPECT_EQ(selection, 1);
    // The global address 0xFF lands in the byte that held 0x21 in the previous test.
    EXPECT_EQ(result, 0x18EAFF00u);
}

// Typed address numbers: 254 is the null address in both boxes, 255 the global one as a destination
// only; a source of 255 stays as typed (and is refused on OK).
TEST_F(J1939MessageDialogTest, TypedNullAndGlobalNumbersSelectTheirEntries)
{
    // Which box to type into, the typed text and what the box must show after it is left.
    struct Typing
    {
        bool destination;
        const char* typed;
        std::string shown;
    };
    // Entry texts are fetched by number, 1000 for the null address and 1001 for "All", so the
    // table holds no copy of the wording. 300 is no address and stays as typed; refusing it is
    // left to the check on OK.
    const Typing typings[] = {
        {false, "254", Text(1000)},
        {false, "255", "255"},
        {true, "254", Text(1000)},
        {true, "255", Text(1001)},
        {false, "7", "7"},
        {true, "300", "300"},
    };
    std::vector<std::string> shown;
    // Opens with a PDU1 identifier, whose destination is enabled. The rows share one dialog, which
    // works because each sets the box anew before leaving it.
    Run("j1939-message-address-numbers", 0x18EA2100, false, [&](MessageDialog* dialog) {
        for (const Typing& typing : typings) {
            NumberCombo* box = typing.destination ? dialog->Destination() : dialog->Source();
            box->SetValue(typing.typed);
            box->LeaveField();
            shown.push_back(TextOf(box));
        }
        clickButton(dialog, wxID_CANCEL);
    });
    // Guards the paired indexing below.
    ASSERT_EQ(shown.size(), std::size(typings));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(typings[i].typed);
        EXPECT_EQ(shown[i], typings[i].shown);
    }
}

// A typed priority selects the entry of its number, in the dialog's base; other texts stay as typed.
TEST_F(J1939MessageDialogTest, TypedPrioritiesSelectTheirEntries)
{
    struct Typing
    {
        const char* typed;
        const char* shown;
        int selected;
    };
    // "07" and "0x3" select 7 and 3 in decimal and are replaced by the entry's own text; in
    // hexadecimal "5" becomes "0x5". Numbers above 7 match no entry and aren't reformatted, so "9"
    // gets no prefix.
    const struct
    {
        bool hex;
        std::vector<Typing> typings;
    } dialogs[] = {
        {false, {{"7", "7", 7}, {"07", "7", 7}, {"0x3", "3", 3}, {"0", "0", 0}, {"8", "8", wxNOT_FOUND}, {"x", "x", wxNOT_FOUND}}},
        {true, {{"5", "0x5", 5}, {"0x2", "0x2", 2}, {"9", "9", wxNOT_FOUND}}},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.hex ? "hex" : "decimal");
        std::vector<std::pair<std::string, int>> seen;
        Run("j1939-message-priorities", 0x18FEF100, d.hex, [&](MessageDialog* dialog) {
            for (const Typing& typing : d.typings) {
                // Clears the choice left by the previous text; otherwise a row that should select
                // nothing could inherit one, or a broken match could pass.
                dialog->Priority()->SetSelection(wxNOT_FOUND);
                // ChangeValue sets the text without sending a text event, so what follows is the
                // work of LeaveField.
                dialog->Priority()->ChangeValue(typing.typed);
                dialog->Priority()->LeaveField();
                seen.emplace_back(TextOf(dialog->Priority()), dialog->Priority()->GetSelection());
            }
            clickButton(dialog, wxID_CANCEL);
        });
        ASSERT_EQ(seen.size(), d.typings.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(d.typings[i].typed);
            EXPECT_EQ(seen[i].first, d.typings[i].shown);
            EXPECT_EQ(seen[i].second, d.typings[i].selected);
        }
    }
}

TEST_F(J1939MessageDialogTest, RefusesFieldsOutsideTheirRanges)
{
    struct Case
    {
        const char* name;
        // Window id of the control that gets the text.
        int field;
        const char* text;
        const char* message;
    };
    // Each row breaks one limit. 0x40000 is 262144, one above the highest PGN 0x3FFFF or 262143,
    // and the message gives its limits in decimal.
    const Case cases[] = {
        {"source 255", kIdSource, "255", "Please enter a value between 0 and 254."},
        {"All as source", kIdSource, "All", "Please enter a value between 0 and 254."},
        {"priority -1", kIdPriority, "-1", "Please enter a value between 0 and 7."},
        {"PGN 0x40000", kIdPgn, "0x40000", "Please enter a value between 0 and 262143."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one recorder, so texts of the previous row must go before the next
        // comparison.
        ui.clear();
        bool stayedOpen = false;
        Run("j1939-message-refused", 0x18FEF100, false, [&](MessageDialog* dialog) {
            wxWindow* field = dialog->FindWindow(c.field);
            // The fields are of two kinds, combo boxes and a text field, and the id alone doesn't
            // tell which.
            if (auto* box = dynamic_cast<wxComboBox*>(field))
                box->ChangeValue(c.text);
            else if (auto* edit = dynamic_cast<wxTextCtrl*>(field))
                edit->ChangeValue(c.text);
            // Calls the check directly instead of pressing OK: a refusal must return false and
            // leave the modal loop running. LeaveField is not called, so the check gets the raw
            // text.
            stayedOpen = !dialog->CheckFields() && dialog->IsModal();
            clickButton(dialog, wxID_CANCEL);
        });
        EXPECT_TRUE(stayedOpen);
        // Comparing the whole list also rules out a second message for the same mistake.
        EXPECT_EQ(ui.texts(), (std::vector<std::string>{c.message}));
    }
}

TEST_F(J1939MessageDialogTest, AnIdentifierOfAnotherMessageIsRefused)
{
    bool accepted = true;
    Run("j1939-message-taken", 0x18FEF100, true, [&](MessageDialog* dialog) {
        // TSC1 is 0x0C000021 (priority 3, PGN 0, destination 0x21... source 0x20).
        dialog->Pgn()->ChangeValue("0x0");
        // PGN 0 is a PDU1 group, so leaving this field enables the destination that is typed
        // further down. Doing it later would let the PGN rules overwrite the typed address.
        dialog->Pgn()->LeaveField();
        // Entries are the priorities in order, so index 3 is priority 3, or 0x0C in the top byte.
        // With PGN 0, destination 0x21 and source 0x20 the identifier becomes 0x0C002120, the one
        // TSC1 has in the database.
        dialog->Priority()->SetSelection(3);
        dialog->Source()->ChangeValue("0x20");
        dialog->Source()->LeaveField();
        dialog->Destination()->ChangeValue("0x21");
        dialog->Destination()->LeaveField();
        // Each field is within its range, so the refusal can come only from the comparison with
        // the other messages.
        accepted = dialog->CheckFields();
        clickButton(dialog, wxID_CANCEL);
    });
    EXPECT_FALSE(accepted);
    EXPECT_EQ(ui.texts(),
        (std::vector<std::string>{"Message ID '0xC002120' is already used by message 'TSC1'. Please use another ID."}));
}

TEST(J1939NumberFields, ComboRewritesItsEntriesAndSelectsATypedNumber)
{
    // The frame is never shown. It is the parent of the controls made with new, which are freed
    // together with it by Destroy.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "numbers");
    auto* box = new NumberCombo(frame, wxID_ANY, 2, 2);
    for (const char* entry : {"* (Null Address)", "All", "5", "300"})
        box->Append(entry);
    // Set ahead of the base because the base change rewrites the entries, and 300 must come out as
    // 0x012C with a capital C.
    box->SetUpperCase(true);
    box->SetBase(16);
    std::vector<std::string> entries;
    for (unsigned i = 0; i < box->GetCount(); ++i)
        entries.push_back(std::string(box->GetString(i).utf8_str()));
    EXPECT_EQ(entries, (std::vector<std::string>{"* (Null Address)", "All", "0x0005", "0x012C"}));
    EXPECT_EQ(std::string(box->GetValue().utf8_str()), "0x0000"); // empty text, nothing selected: 0, padded
    int reported = 0;
    // Counts how often leaving the box reports a value.
    box->onValue = [&] { ++reported; };
    // Behind a text entry no number matches by value; equal text does.
    box->ChangeValue("0x0005");
    box->LeaveField();
    EXPECT_EQ(box->GetSelection(), 2);
    // The value 5 equals that of entry 2, but the first entry is text, so numbers are not compared
    // and "5" differs from "0x0005" as text.
    box->ChangeValue("5");
    box->LeaveField();
    EXPECT_EQ(box->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(std::string(box->GetValue().utf8_str()), "5");
    box->ChangeValue("* (null address)");
    box->LeaveField();
    EXPECT_EQ(box->GetSelection(), 0) << "the first entry, typed in another case";
    // Three times left, three reports, including the one that selected nothing.
    EXPECT_EQ(reported, 3);

    // A box of mode 1 selects the first entry the typed text starts.
    auto* names = new NumberCombo(frame, wxID_ANY, 1, 0);
    for (const char* entry : {"Alpha", "Beta", "Bet"})
        names->Append(entry);
    // "Bet" selects Beta although an equal entry follows, because the first entry that begins with
    // the text wins. Empty text would begin any entry and is therefore expected to select none.
    const struct
    {
        const char* typed;
        int selected;
    } typings[] = {{"Be", 1}, {"Al", 0}, {"Bet", 1}, {"x", wxNOT_FOUND}, {"", wxNOT_FOUND}};
    for (const auto& typing : typings) {
        SCOPED_TRACE(typing.typed);
        names->ChangeValue(typing.typed);
        names->LeaveField();
        EXPECT_EQ(names->GetSelection(), typing.selected);
    }

    auto* edit = new NumberEdit(frame, wxID_ANY, 65);
    // The edit starts in decimal, but the prefix makes the text hexadecimal: 0x1F is rewritten as
    // 31, and the base change below turns it back.
    edit->ChangeValue("0x1F");
    edit->LeaveField();
    EXPECT_EQ(std::string(edit->GetValue().utf8_str()), "31");
    edit->SetUpperCase(true);
    edit->SetBase(16);
    EXPECT_EQ(std::string(edit->GetValue().utf8_str()), "0x1F");
    auto* fixed = new NumberEdit(frame, wxID_ANY, 0xFFFF);
    // This edit keeps a text that is no clean number just as it was typed.
    fixed->ChangeValue("0x1AG5");
    fixed->LeaveField();
    EXPECT_EQ(std::string(fixed->GetValue().utf8_str()), "0x1AG5");
    // Deletes the boxes and edits along with the frame, so none of the pointers may be used after
    // this.
    frame->Destroy();
}

// A base change keeps what the box shows: a typed text that starts an entry selects that entry in
// the new base; one that starts none is rewritten itself.
TEST(J1939NumberFields, ABaseChangeSelectsTheEntryATypedTextStarts)
{
    struct Case
    {
        const char* typed;
        int selected;
        const char* shown;
    };
    // "30" begins the entry "300", so index 3 is selected and shown as 0x012C. "7" begins none and
    // is itself converted, padded to four digits like the entries.
    const Case cases[] = {
        {"30", 3, "0x012C"},
        {"7", wxNOT_FOUND, "0x0007"},
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, "numbers");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A fresh box for each case, since SetBase has rewritten the entries of the previous one.
        auto* box = new NumberCombo(frame, wxID_ANY, 2, 2);
        for (const char* entry : {"* (Null Address)", "All", "5", "300"})
            box->Append(entry);
        box->SetUpperCase(true);
        box->ChangeValue(c.typed);
        // Confirms that typing alone selects nothing, so a selection found later stems from
        // SetBase.
        ASSERT_EQ(box->GetSelection(), wxNOT_FOUND);
        // The match has to be made with the old entries: "30" begins "300" but not "0x012C".
        box->SetBase(16);
        EXPECT_EQ(box->GetSelection(), c.selected);
        EXPECT_EQ(std::string(box->GetValue().utf8_str()), c.shown);
    }
    frame->Destroy();
}

TEST(J1939EnvVarDialog, ListsTheCandidatesWithExistingOnesGrey)
{
    // The first candidate is new and the second already exists; the rows must come out in this
    // order.
    const std::vector<EnvVarCandidate> candidates{
        {"Speed", "ev_Eng_EEC1_Speed_tx", false, 0}, {"Torque", "ev_Eng_EEC1_Torque_tx", true, 0}};
    std::vector<std::string> rows;
    std::vector<std::string> headers;
    std::vector<wxUIntPtr> existsFlags;
    wxColour normal;
    wxColour existing;
    wxSize minimum;
    DialogAnswerer answerer("j1939-envvars", [&](wxDialog* dialog) {
        auto* list = dynamic_cast<wxListCtrl*>(dialog->FindWindow(kIdEnvVarList));
        // A missing list ends the lambda before OK is pressed.
        ASSERT_NE(list, nullptr);
        for (long row = 0; row < list->GetItemCount(); ++row) {
            rows.push_back(std::string((list->GetItemText(row, 0) + "|" + list->GetItemText(row, 1)).utf8_str()));
            existsFlags.push_back(list->GetItemData(row));
        }
        for (int column = 0; column < list->GetColumnCount(); ++column) {
            wxListItem item;
            // GetColumn fills in only the parts named in the mask, so without this the header text
            // would stay empty.
            item.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(column, item);
            headers.push_back(std::string(item.GetText().utf8_str()));
        }
        // Row 0 is the new variable and row 1 the existing one.
        normal = list->GetItemTextColour(0);
        existing = list->GetItemTextColour(1);
        // AskToCreateEnvVars makes and destroys the dialog itself, so its size limit has to be
        // read in here.
        minimum = dialog->GetMinSize();
        clickButton(dialog, wxID_OK);
    });
    // Blocks until the lambda presses OK, which makes the answer true; the vectors and colours are
    // filled by then.
    EXPECT_TRUE(AskToCreateEnvVars(candidates));
    EXPECT_EQ(rows, (std::vector<std::string>{"Speed|ev_Eng_EEC1_Speed_tx", "Torque|ev_Eng_EEC1_Torque_tx"}));
    EXPECT_EQ(headers, (std::vector<std::string>{"Mapped Signals", "Environment Variables to create"}));
    EXPECT_EQ(existsFlags, (std::vector<wxUIntPtr>{0, 1})) << "each row's data: its candidate's exists flag";
    EXPECT_EQ(existing, wxColour(125, 125, 125));
    // The normal colour depends on the platform, so it is merely required to differ from the grey.
    EXPECT_NE(normal, existing);
    // Lower bounds, as the minimum size may grow with the font.
    EXPECT_GE(minimum.x, 300);
    EXPECT_GE(minimum.y, 200);
}

} // namespace
} // namespace j1939
