// The message sheet in real windows: the Definition page's frame format, DLC, identifier and
// transmitter rules, the apply as one undo step with the signal mappings and sender relations, and
// the view-only form.
#include "editor/msgsheet/message_sheet.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/plugin_events.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/msgsheet/definition_page.h"
#include "editor/msgsheet/id_dialogs.h"
#include "editor/msgsheet/layout_page.h"
#include "editor/gui/editor_lists.h"
#include "editor/gui/number_controls.h"
#include "editor/gui/resize_window.h"
#include "editor/msgsheet/message_id_text.h"
#include "editor/matrix/id_dialogs.h"
#include "editor/msgsheet/message_node_pages.h"
#include "editor/selection/data_select_dialog.h"
#include "editor/sheets/comment_page.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "mfc/list_ctrl.h"
#include "mfc/tests/list_layout_words.h"
#include "testing/layout_table.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// The tests take their numbers from this file. M1 has identifier 100 (0x64), is sent by A and maps
// S1 to byte 0 and S2 to byte 1. M2 has identifier 200 (0xC8), is sent by B and, through
// BO_TX_BU_, by C as well. Both messages map a signal called S1, so that name alone does not say
// which signal is meant.
constexpr char kMessages[] = R"(BU_: A B C
BO_ 100 M1: 8 A
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" B
 SG_ S2 : 8|8@1+ (1,0) [0|255] "" B
BO_ 200 M2: 8 B
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" A
BO_TX_BU_ 200 : B,C;
)";

// Each test opens a file, runs the sheet through Run with a body that works on the pages, and then
// checks the database. The sheet lives only inside Run, so whatever a test compares later has to
// be copied into locals of the test while the body runs.
class MessageSheetTest : public testing::ViewFixture
{
protected:
    // The base fixture is set up first because the opening of the file builds on it. Number format
    // 2 shows identifiers in hexadecimal, as "0x64" for 100; tests that type identifiers made with
    // std::to_string switch to format 1.
    void SetUp() override
    {
        ViewFixture::SetUp();
        SetNumberFormat(2);
        OpenBody(kMessages, "sheet.dbc");
    }
    VMessageAd* Message(const std::string& name) { return db().FindMessage(name); }
    /// The same file through the test provider: no saving provider, every frame format offered.
    void OpenWithoutSavingProvider()
    {
        // The document is dropped before the same path is opened again. The path is that of the
        // file opened last, so a test that needs other contents calls OpenBody with them first and
        // this method second.
        document.reset();
        testing::TestTableContent content;
        content.overDbc = true;
        content.writable = true;
        testing::SetTestTableContent(path, content);
        VSgbDataSourceDesc desc;
        desc.clsid = testing::CLSID_TestTables;
        desc.dataSourceName = platform::com::Variant(std::u16string_view(platform::com::Utf16FromUtf8(path)));
        document = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(document->OpenDatabase(desc, false));
    }
    /// Runs the sheet of the message; body runs while it is shown and ends it.
    void Run(const std::string& message, const std::string& shot, const std::function<void(VSgbMessageSheet&, wxDialog*)>& body,
        bool viewOnly = false)
    {
        // The message is looked up by name and dereferenced, so the name must exist in the open
        // document. View and sheet are locals: pointers to pages, controls or working copies of
        // mappings end with this call.
        VSgbViewMessage view(*Message(message), *document, 30);
        VSgbMessageSheet sheet(view, "Message '" + message + "'", nullptr, 0, nullptr, !viewOnly);
        // The handler gets nested dialogs too. The object chooser goes to onChoose, or is
        // cancelled when a test has set none, and does not reach the body. Any other nested dialog
        // reaches the body with the outer sheet still passed as the first argument, so a body that
        // opens an editor has to tell the windows apart by type or title.
        DialogAnswerer answerer(shot, [&](wxDialog* shown) {
            if (shown->GetTitle() == "Choose Objects") {
                if (onChoose)
                    onChoose(shown);
                else
                    clickButton(shown, wxID_CANCEL);
                return;
            }
            body(sheet, shown);
            // A failed ASSERT inside the body returns from the body alone. Without this click the
            // modal loop would go on waiting and the test would hang instead of failing.
            if (shown->IsModal()) // a failed assertion left it open
                clickButton(shown, wxID_CANCEL);
        });
        if (viewOnly)
            sheet.DoModal();
        else
            RunObjectSheet(sheet);
    }
    // Answers the "Choose Objects" dialog. It has to be set before Run and stays in force for the
    // rest of the test, for every chooser that opens.
    std::function<void(wxDialog*)> onChoose;
};

TEST_F(MessageSheetTest, AnFdFormatShowsTheDlcListAndJudgesItsValues)
{
    OpenWithoutSavingProvider();
    Run("M1", "message-sheet", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
        VSgbMessageDialog& page = sheet.DefinitionPage();
        EXPECT_TRUE(page.DlcEdit()->IsShown());
        EXPECT_FALSE(page.DlcCombo()->IsShown());
        EXPECT_EQ(page.DlcEdit()->GetValue(), "8");
        // The typed 6 differs from the stored 8, so the value found in the list after the format
        // change can only have come from the edit field and not from the message.
        page.DlcEdit()->SetValue("6");
        // Selecting an entry from code sends no event in wxWidgets, so the handler for a committed
        // format is called by hand on the next line. The other tests that change the format do the
        // same.
        ASSERT_TRUE(page.TypeCombo()->SetStringSelection("CAN FD Standard"));
        page.OnFrameFormatOrIdCommitted();
        EXPECT_FALSE(page.DlcEdit()->IsShown());
        EXPECT_TRUE(page.DlcCombo()->IsShown());
        EXPECT_EQ(page.DlcCombo()->GetValue(), "6"); // carried over
        EXPECT_EQ(page.DlcCombo()->GetSelection(), page.DlcCombo()->FindString("6")) << "and chosen in the list";
        EXPECT_EQ(sheet.Dlc(), 6);
        // CAN FD has the lengths 0 to 8 and then 12, 16, 20, 24, 32, 48 and 64 bytes, so 9 falls
        // into the first gap and must be refused, with the allowed values listed in the message.
        page.DlcCombo()->SetValue("9");
        ui.clear();
        EXPECT_FALSE(sheet.OnApplyNow()); // "ValidateMessageLen" is on
        ASSERT_FALSE(ui.texts().empty());
        EXPECT_NE(ui.texts().back().find("Following values are allowed"), std::string::npos);
        clickButton(shown, wxID_CANCEL);
    });
    // After the refused apply and Cancel the message still has the format and the length from the
    // file; the edits lived only in the page.
    EXPECT_EQ(Message("M1")->GetIdFormat(), 0);
    EXPECT_EQ(Message("M1")->GetDlc(), 8);
}

// every page of a message with two signals, one transmitter and one receiver, as it opens
TEST_F(MessageSheetTest, LayoutTable)
{
    // The order of the tables is the order of the pages: the index of a table is also the page on
    // which the sheet opens, so a new page has to be entered here at its own position.
    const char* const tables[] = { QOR_TEST_DATA "/layouts/message_definition.txt",
        QOR_TEST_DATA "/layouts/message_signals.txt", QOR_TEST_DATA "/layouts/message_transmitters.txt",
        QOR_TEST_DATA "/layouts/message_receivers.txt", QOR_TEST_DATA "/layouts/message_layout.txt",
        QOR_TEST_DATA "/layouts/message_attributes.txt", QOR_TEST_DATA "/layouts/message_comment.txt" };
    VSgbViewMessage view(*Message("M1"), *document, 30);
    for (unsigned page = 0; page < std::size(tables); ++page) {
        SCOPED_TRACE(tables[page]);
        VSgbMessageSheet sheet(view, "Message 'M1'", nullptr, page, nullptr, true);
        sheet.SetSavePlacement(false); // the size of the sheet as made, not as an earlier one left it
        DialogAnswerer answerer("message-sheet-layout", [&](wxDialog* shown) {
            EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, tables[page]));
            clickButton(shown, wxID_CANCEL);
        });
        RunObjectSheet(sheet);
        // The comparison stands inside the handler, so a sheet that did not show would compare
        // nothing and pass. The count proves that exactly one dialog was answered for this page.
        EXPECT_EQ(answerer.count(), 1);
    }
}

// A stored size smaller than the sheet's least one in either direction grows to it there only.
TEST_F(MessageSheetTest, AStoredSizeGrowsToTheLeastSizeInEachDirection)
{
    // The least size is 675 by 530 and each direction is judged alone. 700 by 300 keeps its width
    // and grows to 530 in height, 400 by 600 grows to 675 in width and keeps its height, and 720
    // by 560 is above both and stays.
    const struct
    {
        wxSize stored;
        wxSize shown;
    } cases[] = { { wxSize(700, 300), wxSize(700, 530) }, { wxSize(400, 600), wxSize(675, 600) },
        { wxSize(720, 560), wxSize(720, 560) } };
    VSgbViewMessage view(*Message("M1"), *document, 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::make_pair(c.stored.x, c.stored.y)));
        // The frame is not shown. It only carries the wanted size into the stored placement, from
        // which the sheet then takes its own size.
        auto* placed = new wxFrame(nullptr, wxID_ANY, "placed", wxPoint(20, 20), c.stored);
        SaveWindowPlacement(placed, 0);
        placed->Destroy();
        VSgbMessageSheet sheet(view, "Message 'M1'", nullptr, 0, nullptr, true);
        sheet.SetSavePlacement(true);
        // Starts as 0 by 0, which matches no case, so a sheet that does not open fails the
        // comparison.
        wxSize shown;
        DialogAnswerer answerer("message-sheet-size", [&](wxDialog* dialog) {
            shown = dialog->GetSize();
            clickButton(dialog, wxID_CANCEL);
        });
        RunObjectSheet(sheet);
        EXPECT_EQ(shown, c.shown);
    }
}

// the definition page where the provider does not save the file: every frame format offered, the
// transmission method and cycle time open for typing
TEST_F(MessageSheetTest, DefinitionPageWithoutTheSavingProviderLayoutTable)
{
    OpenWithoutSavingProvider();
    VSgbViewMessage view(*Message("M2"), *document, 30);
    VSgbMessageSheet sheet(view, "Message 'M2'", nullptr, 0, nullptr, true);
    sheet.SetSavePlacement(false); // the size of the sheet as made, not as an earlier one left it
    DialogAnswerer answerer("message-definition-provider-layout", [&](wxDialog* shown) {
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/message_definition_provider.txt"));
        clickButton(shown, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
    EXPECT_EQ(answerer.count(), 1);
}

TEST_F(MessageSheetTest, TheFrameFormatDecidesTheControls)
{
    OpenWithoutSavingProvider();
    // One row for each situation: the format, the length in the fields before the change, and the
    // controls expected after it. ARINC429 stands twice because its length field is locked only
    // when it already holds 4; with 8 it stays open, so that the value can still be corrected.
    const struct
    {
        const char* format;
        int dlc;
        bool dlcList;
        bool dlcEditEnabled;
        bool idEnabled;
        bool idEditorShown;
    } cases[] = {
        { "CAN Standard", 8, false, true, true, false },
        { "CAN FD Extended", 8, true, false, true, false },
        { "Qb extended CAN", 8, false, true, false, true }, // edited only through "..."
        { "J1939 PG", 8, false, true, true, true },
        { "ARINC429", 4, false, false, true, false }, // DLC 4 is the only one
        { "ARINC429", 8, false, true, true, false },
    };
    Run("M1", "message-sheet-formats", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
        VSgbMessageDialog& page = sheet.DefinitionPage();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.format) + " DLC " + std::to_string(c.dlc));
            // Both length controls get the value, because the one in use depends on the format
            // left by the row before. ChangeValue sends no text event, so the page reacts only to
            // the commit below.
            page.DlcEdit()->ChangeValue(std::to_string(c.dlc));
            page.DlcCombo()->ChangeValue(std::to_string(c.dlc));
            ASSERT_TRUE(page.TypeCombo()->SetStringSelection(c.format));
            page.OnFrameFormatOrIdCommitted();
            EXPECT_EQ(page.DlcCombo()->IsShown(), c.dlcList);
            EXPECT_EQ(page.DlcEdit()->IsShown(), !c.dlcList);
            // With the list showing, the edit field is hidden and its enabled state says nothing,
            // so the false in the CAN FD row is not compared.
            if (!c.dlcList)
                EXPECT_EQ(page.DlcEdit()->IsEnabled(), c.dlcEditEnabled);
            EXPECT_EQ(page.IdEdit()->IsEnabled(), c.idEnabled);
            EXPECT_EQ(page.IdEditorButton()->IsShown(), c.idEditorShown);
            for (int id : { VSgbMessageDialog::kLongName, VSgbMessageDialog::kUseLongNames }) {
                ASSERT_NE(shown->FindWindow(id), nullptr) << id; // in the layout, never shown
                EXPECT_FALSE(shown->FindWindow(id)->IsShown()) << id;
            }
        }
        clickButton(shown, wxID_CANCEL);
    });
}

// Only the Qb extended format has its priority in "Prio" (J1939 has one of its own): with "Prio"
// alone defined, that format alone has a priority attribute.
// The "..." button of a Qb extended identifier opens the Qb dialog on the typed identifier; its OK
// puts the dialog's identifier into the page and its box, Cancel keeps both.
TEST_F(MessageSheetTest, TheQbIdentifierDialogEditsTheTypedIdentifier)
{
    OpenWithoutSavingProvider();
    // Decimal display, because the identifiers are typed and compared as decimal texts from
    // std::to_string.
    SetNumberFormat(1);
    for (const bool ok : { true, false }) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        std::vector<std::string> opened;
        std::string paramShown;
        std::int32_t id = -1;
        std::string shownId;
        Run("M1", "message-sheet-qb-editor", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
            // The body is entered twice, first for the sheet and then, while OnIdEditor below is
            // still running, for the identifier dialog. The inner call must return before the page
            // code, or it would open the editor again from within itself.
            if (auto* qb = dynamic_cast<VSgbQbExtendedIdDlg*>(shown)) {
                opened.push_back(shown->GetTitle().utf8_string());
                paramShown = qb->Edit(VSgbQbExtendedIdDlg::kParamId)->GetValue().utf8_string();
                // The fields are changed in the Cancel run as well, so that there is something for
                // Cancel to drop.
                qb->Edit(VSgbQbExtendedIdDlg::kPriority)->SetValue("2");
                qb->Edit(VSgbQbExtendedIdDlg::kParamId)->SetValue("9");
                clickButton(shown, ok ? wxID_OK : wxID_CANCEL);
                return;
            }
            VSgbMessageDialog& page = sheet.DefinitionPage();
            ASSERT_TRUE(page.TypeCombo()->SetStringSelection("Qb extended CAN"));
            page.OnFrameFormatOrIdCommitted();
            // The priority starts at bit 26 and the parameter number at bit 13. Priority 1,
            // parameter 5 and low bits 3 give 67108864 + 40960 + 3 = 67149827, and the dialog has
            // to open with 5 as its parameter.
            page.IdEdit()->ChangeValue(std::to_string((1u << 26) | (5u << 13) | 3u));
            page.OnIdEditor();
            id = page.GetCanId();
            shownId = page.IdEdit()->GetValue().utf8_string();
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(opened, (std::vector<std::string> { "CAN-ID" }));
        EXPECT_EQ(paramShown, "5") << "opened on the typed identifier";
        if (ok) {
            // Priority 2 and parameter 9 give 134217728 + 73728 + 3 = 134291459. The low bits 3
            // were not edited in the dialog and have to come through unchanged.
            EXPECT_EQ(id, static_cast<std::int32_t>((2u << 26) | (9u << 13) | 3u));
            EXPECT_EQ(shownId, std::to_string((2u << 26) | (9u << 13) | 3u));
        } else {
            EXPECT_EQ(shownId, std::to_string((1u << 26) | (5u << 13) | 3u));
        }
    }
}

// The page hands a J1939 PG identifier to the message as it holds it, of a Qb extended identifier
// only its parameter number.
TEST_F(MessageSheetTest, TheWrittenIdentifierOfTheJ1939AndQbFormats)
{
    OpenWithoutSavingProvider();
    SetNumberFormat(1);
    // Priority 1, parameter 5 and low bits 3, together 67149827. The three parts differ, so the
    // result shows which of them were written.
    constexpr std::int32_t kTyped = (1 << 26) | (5 << 13) | 3;
    // Gives the expected value without the sheet: it sets format and identifier on a copy of M1
    // and reads back what the message makes of them. Codes from 120 up are refusals, so anything
    // below counts as accepted. The format is set first, as the identifier is then set for that
    // format.
    const auto setDirectly = [&](int format, std::int32_t id) {
        VMessageAd direct(*Message("M1"));
        EXPECT_LT(direct.SetIdFormat(format).Code(), 120);
        EXPECT_LT(direct.SetCanId(id, db()).Code(), 120);
        return direct.GetCanId();
    };
    std::vector<std::int32_t> held;
    std::vector<std::int32_t> written;
    Run("M1", "message-sheet-written-id", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
        VSgbMessageDialog& page = sheet.DefinitionPage();
        for (const char* format : { "J1939 PG", "Qb extended CAN" }) {
            SCOPED_TRACE(format);
            ASSERT_TRUE(page.TypeCombo()->SetStringSelection(format));
            page.OnFrameFormatOrIdCommitted();
            page.IdEdit()->ChangeValue(std::to_string(kTyped));
            // The handler runs twice for each format: once after the format is chosen and once
            // here, so that the page takes over the identifier typed in between.
            page.OnFrameFormatOrIdCommitted();
            held.push_back(page.GetCanId());
            // The page writes into a copy, so the stored M1 keeps its format and identifier for
            // the next round and for setDirectly afterwards.
            VMessageAd copy(*Message("M1"));
            page.WriteToMessage(copy);
            written.push_back(copy.GetCanId());
        }
        clickButton(shown, wxID_CANCEL);
    });
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[1], kTyped);
    // For J1939 the expected value is made from whatever the page held. For Qb it is made from 5
    // alone: 67149827 shifted right by 13 is 8197, which is 8192 for the priority plus 5 for the
    // parameter, and the low bits 3 fall away.
    EXPECT_EQ(written, (std::vector<std::int32_t> { setDirectly(kFrameJ1939Pg, held[0]), setDirectly(kFrameQbExtended, 5) }));
    EXPECT_NE(written[0], written[1]);
}

TEST_F(MessageSheetTest, OnlyTheQbFormatTakesItsPriorityFromPrio)
{
    // The file is opened the normal way first because that sets the path; the second call then
    // opens this same file, with its "Prio" definition, through the test provider.
    OpenBody(std::string(kMessages) + "BA_DEF_ BO_ \"Prio\" INT 0 7;\n", "prio.dbc");
    OpenWithoutSavingProvider();
    const struct
    {
        const char* format;
        bool priority;
    } cases[] = { { "CAN Standard", false }, { "Qb extended CAN", true }, { "J1939 PG", false } };
    Run("M1", "message-sheet-prio", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
        VSgbMessageDialog& page = sheet.DefinitionPage();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.format);
            ASSERT_TRUE(page.TypeCombo()->SetStringSelection(c.format));
            page.OnFrameFormatOrIdCommitted();
            EXPECT_EQ(page.IsPriorityAttributeDefined(), c.priority);
        }
        clickButton(shown, wxID_CANCEL);
    });
}

// A stored Qb priority above the three bits of the identifier opens as the highest one, 7.
TEST_F(MessageSheetTest, AQbPriorityAboveSevenOpensAsSeven)
{
    // The definition allows 0 to 15, so 9 is a valid attribute value, though it needs four bits
    // where the identifier has three.
    OpenBody(std::string(kMessages) + "BA_DEF_ BO_ \"Prio\" INT 0 15;\nBA_ \"Prio\" BO_ 100 9;\n", "prio9.dbc");
    OpenWithoutSavingProvider();
    VMessageAd& m1 = *Message("M1");
    // The file describes M1 as a standard message, so a changed copy is assigned back to give it
    // the Qb format and parameter 5 before the sheet opens. The priority stays outside this and
    // still comes from the attribute, as the check for 9 shows.
    VMessageAd copy(m1);
    ASSERT_LT(copy.SetIdFormat(kFrameQbExtended).Code(), 120);
    ASSERT_LT(copy.SetCanId(5, db()).Code(), 120);
    ASSERT_EQ(db().AssignDataAdImp(m1, copy, true).Code(), 0);
    ASSERT_EQ(m1.GetPriority(), 9);
    std::int32_t held = -1;
    Run("M1", "message-sheet-prio9", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
        held = sheet.DefinitionPage().GetCanId();
        clickButton(shown, wxID_CANCEL);
    });
    // Priority 7 and parameter 5 give 469762048 + 40960 = 469803008. Cutting 9 to its low three
    // bits would give priority 1 instead, so this value proves that the priority is limited and
    // not masked.
    EXPECT_EQ(held, static_cast<std::int32_t>((7u << 26) | (5u << 13)));
    EXPECT_TRUE(ui.boxes().empty()) << ::testing::PrintToString(ui.texts());
}

// The name check compares with the other messages only: M2 is taken and the apply fails with a
// text that names it, while M1's own name goes through. The recorded texts are cleared before each
// apply, so the last text belongs to the attempt being checked.
TEST_F(MessageSheetTest, ANameOfAnotherMessageFails193)
{
    Run("M1", "message-sheet-name", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
        VSgbMessageDialog& page = sheet.DefinitionPage();
        page.NameEdit()->SetValue("M2");
        ui.clear();
        EXPECT_FALSE(sheet.OnApplyNow());
        ASSERT_FALSE(ui.texts().empty());
        EXPECT_NE(ui.texts().back().find("M2"), std::string::npos);
        page.NameEdit()->SetValue("M1"); // its own name passes
        ui.clear();
        EXPECT_TRUE(sheet.OnApplyNow());
        clickButton(shown, wxID_CANCEL);
    });
}

TEST_F(MessageSheetTest, TheRelationSheetsPageIsReadOnly)
{
    // The smallest sheet that can hold the Definition page on its own, built from a message and a
    // document instead of a message view. Its ApplyChanges has nothing to write and returns an
    // empty result, so OK can close it.
    class RelationSheet : public VSgbObjectSheet
    {
    public:
        RelationSheet(VMessageAd& message, VSgbDatabaseDocument& document)
            : VSgbObjectSheet("Message Signal 'S1'", nullptr, 0)
            , page(message, document, 0)
        {
            // The base class is constructed before the member, so the page can be added only here,
            // once it exists. The sheet works with the address of its own member, which therefore
            // lives as long as the sheet needs it.
            AddPage(&page);
        }
        VValidationResultSet ApplyChanges() override { return VValidationResultSet(); }
        VSgbMessageDialog page;
    };
    RelationSheet sheet(*Message("M2"), *document);
    DialogAnswerer answerer("message-definition-readonly", [&](wxDialog* shown) {
        EXPECT_EQ(sheet.page.GetCaption(), "Definition");
        EXPECT_EQ(sheet.page.NameEdit()->GetValue(), "M2");
        EXPECT_EQ(sheet.page.IdEdit()->GetValue(), "0xC8");
        // The element type is spelled out because the controls are of different classes, and a
        // plain braced list of them would have no common type to deduce.
        for (wxWindow* control : std::initializer_list<wxWindow*> { sheet.page.NameEdit(), sheet.page.TypeCombo(),
                 sheet.page.IdEdit(), sheet.page.DlcEdit(), sheet.page.TxMethodCombo(), sheet.page.CycleTimeEdit() })
            EXPECT_FALSE(control->IsEnabled());
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
}

TEST_F(MessageSheetTest, TwoTransmittersShowMultipleTransmittersDisabled)
{
    ASSERT_TRUE(db().HasNodeTxMsgTable());
    Run("M2", "message-sheet-senders", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
        wxChoice* combo = sheet.DefinitionPage().TransmitterCombo();
        EXPECT_EQ(combo->GetStringSelection(), "-- Multiple Transmitters --");
        EXPECT_FALSE(combo->IsEnabled());
        // B comes from the BO_ line of M2 and C from its BO_TX_BU_ line. Neither can stand for the
        // message alone, so the combo box shows the fixed text and is locked; the senders are
        // edited on the Transmitters page.
        EXPECT_EQ(sheet.TxNodes().size(), 2u);
        clickButton(shown, wxID_CANCEL);
    });
}

// The message's own transmitter taken off the Transmitters page stays off: only the other sender is
// left after OK.
TEST_F(MessageSheetTest, TheTransmitterTakenOffThePageIsNoLongerASender)
{
    ASSERT_TRUE(db().HasNodeTxMsgTable());
    VNodeAd* own = db().FindNode("B");
    ASSERT_NE(own, nullptr);
    Run("M2", "message-sheet-sender-off", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
        // This is a reference to the sheet's own list, so erasing B changes the sheet directly and
        // goes past the page's remove command. That is why the page has to be marked as modified
        // by hand below, to give OK a change to apply.
        std::vector<VNodeAd*>& nodes = sheet.TxNodes();
        nodes.erase(std::remove(nodes.begin(), nodes.end(), own), nodes.end());
        EXPECT_EQ(nodes.size(), 1u);
        sheet.TransmittersPage().SetModified(1);
        clickButton(shown, wxID_OK);
    });
    // Collected from the relations in the database after the sheet has closed, not from the
    // sheet's list, so it shows what OK really stored.
    std::vector<std::string> senders;
    for (VNodeTxMsgAd* relation : db().GetNodeTxMsgList())
        if (&relation->GetMessageAd() == Message("M2"))
            senders.push_back(relation->GetNodeAd().GetName());
    EXPECT_EQ(senders, std::vector<std::string> { "C" });
}

// A message that no node sends by name but two nodes transmit takes the first sender as its
// transmitter. Taking that sender off the Transmitters page leaves the message without one: no other
// sender is made its transmitter in its place; taking the other off, or none, keeps the first.
TEST_F(MessageSheetTest, TheSendersLeftOnThePageDecideTheTransmitterOfAMessageWithoutOne)
{
    const struct
    {
        const char* name;
        const char* removed; ///< taken off the page, nullptr for none
        std::vector<std::string> senders;
        const char* transmitter; ///< after OK
    } cases[] = {
        { "the second taken off", "C", { "B" }, "B" },
        { "the first taken off", "B", { "C" }, "<none>" },
        { "both kept", nullptr, { "B", "C" }, "B" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The OK of the case before has changed the relations in the open document, so each case
        // starts from a newly opened file.
        document.reset();
        OpenBody(R"(BU_: A B C
BO_ 300 M3: 8 Korvid__XXX
 SG_ S3 : 0|8@1+ (1,0) [0|255] "" A
BO_TX_BU_ 300 : B,C;
)", "no_sender.dbc");
        ASSERT_TRUE(db().HasNodeTxMsgTable());
        // The starting point of the test: two nodes transmit M3, yet the message has no
        // transmitter of its own. If the file already gave it one, the cases would prove nothing
        // about how it gets one.
        ASSERT_EQ(Message("M3")->GetTransmitterAd(db()), nullptr);
        Run("M3", "message-sheet-no-transmitter", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
            sheet.SetActivePage(2);
            VSgbTxNodeListDialog& page = sheet.TransmittersPage();
            ASSERT_EQ(page.List()->GetItemCount(), 2);
            if (c.removed) {
                // Rows are found by node name, not by position, so the test does not depend on the
                // order in which the page lists the senders.
                for (int row = 0; row < page.List()->GetItemCount(); ++row)
                    if (page.List()->GetItemText(row, 0) == c.removed)
                        page.List()->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
                page.RemoveNodes();
                ASSERT_EQ(page.List()->GetItemCount(), 1);
            }
            // In the case where both are kept nothing was edited, so this mark alone makes OK
            // apply the page. Only then can B become the transmitter.
            page.SetModified(1);
            clickButton(shown, wxID_OK);
        });
        std::vector<std::string> senders;
        for (VNodeTxMsgAd* relation : db().GetNodeTxMsgList())
            if (&relation->GetMessageAd() == Message("M3"))
                senders.push_back(relation->GetNodeAd().GetName());
        // The order of the relations is not part of the rule under test, so the names are sorted
        // before they are compared with the expected list.
        std::sort(senders.begin(), senders.end());
        EXPECT_EQ(senders, c.senders);
        VDataAdRoot* transmitter = Message("M3")->GetTransmitterAd(db());
        EXPECT_EQ(transmitter ? transmitter->GetName() : std::string("<none>"), c.transmitter);
    }
}

TEST_F(MessageSheetTest, IdentifierTextsInBothForms)
{
    Run("M1", "message-sheet-id", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
        VSgbMessageDialog& page = sheet.DefinitionPage();
        EXPECT_EQ(page.IdEdit()->GetValue(), "0x64");
        // In hexadecimal display the prefix is optional when typing: both texts mean 2047, and
        // after the commit the field shows the form with the prefix.
        for (const char* text : { "7FF", "0x7FF" }) {
            SCOPED_TRACE(text);
            page.IdEdit()->SetValue(text);
            page.OnFrameFormatOrIdCommitted();
            EXPECT_EQ(page.GetCanId(), 0x7FF);
            EXPECT_EQ(page.IdEdit()->GetValue(), "0x7FF");
        }
        // 0x800 is 2048, one above the highest 11-bit identifier 2047, so it is the first value
        // that a standard frame cannot have.
        page.IdEdit()->SetValue("0x800");
        ui.clear();
        EXPECT_FALSE(sheet.OnApplyNow()); // out of the standard range
        EXPECT_FALSE(ui.texts().empty());
        clickButton(shown, wxID_CANCEL);
    });
}

TEST_F(MessageSheetTest, AnUnchangedSheetAppliesNothing)
{
    const std::size_t before = UndoSteps();
    Run("M1", "message-sheet-unchanged", [&](VSgbMessageSheet&, wxDialog* shown) { clickButton(shown, wxID_OK); });
    EXPECT_EQ(UndoSteps(), before);
}

// A DBC file keeps a message's cycle time and send type only in its attributes: the rows stay
// empty. OK on its sheet, untouched or after another field's edit, writes neither into the row, so
// the timing analysis and attribute mode still read the file's values.
TEST_F(MessageSheetTest, OkLeavesACycleTimeAndSendTypeTheRowDoesNotHold)
{
    // M1's own values, 100 and "Cyclic" (index 0), differ from the defaults 20 and "Spontaneous"
    // (index 1). Reading 100 and 0 afterwards therefore proves that the message's own attribute
    // values are still there and that no default took their place.
    OpenBody(std::string(kMessages)
            + "BA_DEF_ BO_ \"GenMsgCycleTime\" INT 0 10000;\n"
              "BA_DEF_ BO_ \"GenMsgSendType\" ENUM \"Cyclic\",\"Spontaneous\";\n"
              "BA_DEF_DEF_ \"GenMsgCycleTime\" 20;\nBA_DEF_DEF_ \"GenMsgSendType\" \"Spontaneous\";\n"
              "BA_ \"GenMsgCycleTime\" BO_ 100 100;\nBA_ \"GenMsgSendType\" BO_ 100 0;\n",
        "timed.dbc");
    struct Case
    {
        const char* name;
        const char* dlc; ///< typed into the DLC field, null for none
        int dlcAfter;
    };
    // The cases run one after the other on the same document. The second one makes a real change,
    // the length 6, so the message is assigned and the timing columns could be written along with
    // it.
    for (const Case& c : { Case { "untouched", nullptr, 8 }, Case { "another field", "6", 6 } }) {
        SCOPED_TRACE(c.name);
        Run("M1", "message-sheet-timing", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
            if (c.dlc)
                sheet.DefinitionPage().DlcEdit()->SetValue(c.dlc);
            clickButton(shown, wxID_OK);
        });
        VMessageAd& message = *Message("M1");
        EXPECT_EQ(message.GetDlc(), c.dlcAfter);
        // The columns must still be null, not merely zero: a stored zero would count as a value of
        // the row.
        EXPECT_EQ(message.GetRow().cycletime.status, DBSTATUS_S_ISNULL);
        EXPECT_EQ(message.GetRow().transmissionType.status, DBSTATUS_S_ISNULL);
        // Within this scope the message takes its timing from the attributes instead of the row,
        // so the same getters have to return the values from the file.
        const VScopedAttributeMode attributes(true);
        EXPECT_EQ(message.GetCycleTime(), 100);
        EXPECT_EQ(message.GetTxType(), 0);
    }
}

TEST_F(MessageSheetTest, ChangingOnlyTheCommentAssignsTheMessageAndNoRelation)
{
    const std::size_t before = UndoSteps();
    // The counts are taken before the edit, so that a mapping or sender relation added or lost by
    // the apply would show afterwards.
    const std::size_t mappings = Message("M1")->GetMessageSignals().size();
    const std::size_t senders = db().GetNodeTxMsgList().size();
    Run("M1", "message-sheet-comment", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
        sheet.SetActivePage(sheet.GetPageCount() - 1);
        sheet.CommentPage().CommentEdit()->SetValue("A remark");
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(Message("M1")->GetComment(), "A remark");
    // One step more means that the comment was applied as one unit, which the single Undo below
    // takes back.
    EXPECT_EQ(UndoSteps(), before + 1);
    EXPECT_EQ(Message("M1")->GetMessageSignals().size(), mappings);
    EXPECT_EQ(db().GetNodeTxMsgList().size(), senders);
    Undo();
    EXPECT_EQ(Message("M1")->GetComment(), "");
}

TEST_F(MessageSheetTest, AMoveInTheLayoutIsOneAssignmentOfThatMapping)
{
    const std::size_t before = UndoSteps();
    Run("M1", "message-sheet-move", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
        sheet.SetActivePage(4); // Definition, Signals, Transmitters, Receivers, Layout
        VSgbMessageLayoutDialog& layout = sheet.LayoutPage();
        // The sheet edits copies of the mappings and not the stored ones. The copy for S2 is found
        // through its signal's name and can be used only while the sheet exists.
        VMessageSignalAd* s2 = nullptr;
        for (VMessageSignalAd* copy : sheet.MessageSignals())
            if (copy->GetSignalAd().GetName() == "S2")
                s2 = copy;
        ASSERT_NE(s2, nullptr);
        layout.SetSelectedSignal(s2);
        layout.OnToBack(); // no signal after it: nothing
        EXPECT_FALSE(layout.IsModified());
        // Bit 24 is the start of byte 3, so S2 moves there from byte 1. The copy is changed
        // directly and not through the layout page, which is why the page is marked as modified on
        // the next line.
        s2->SetLinearStartBit(24);
        layout.SetModified(1);
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(UndoSteps(), before + 1);
    // The mapping is looked up again in the database, so this reads the stored start bit and not
    // the sheet's copy.
    EXPECT_EQ(Message("M1")->FindMessageSignal(*db().FindSignal("S2"))->GetLinearStartBit(), 24);
    Undo();
    EXPECT_EQ(Message("M1")->FindMessageSignal(*db().FindSignal("S2"))->GetLinearStartBit(), 8);
}

TEST_F(MessageSheetTest, MappingASignalNameTwiceWarns67)
{
    onChoose = [](wxDialog* shown) {
        auto* list = dynamic_cast<CListCtrl*>(shown->FindWindow(VSgbDataSelectDialog::kList));
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == "S1")
                list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED); // M2's S1
        clickButton(shown, wxID_OK);
    };
    VValidationResultSet applied;
    Run("M1", "message-sheet-twice", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
        sheet.SetActivePage(4);
        sheet.LayoutPage().OnAdd();
        // The two mappings from the file and the new one. At this point the third exists only in
        // the sheet.
        EXPECT_EQ(sheet.MessageSignals().size(), 3u);
        // Called directly and not through the Apply button, so that the code of the result can be
        // read.
        applied = sheet.ApplyChanges();
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(applied.Type(), 67);
    // Code 67 lies below the refusals, which begin at 120, so the mapping was stored despite the
    // warning. Cancel afterwards does not take back what has already been applied.
    EXPECT_EQ(Message("M1")->GetMessageSignals().size(), 3u);
}

/// A database whose message assignments are refused with the given code.
class RefusingMessageDatabase : public VSgbDatabase
{
public:
    explicit RefusingMessageDatabase(int code)
        : mCode(code)
    {
    }
    VValidationResult AssignDataAdImp(VDataAdRoot& lhs, const VDataAdRoot& rhs, bool setPrimaryKeys) override
    {
        // Only assignments to messages are refused; the other object types go on to the base
        // class. The refusal in the test thus comes from writing the message itself.
        if (lhs.GetObjectType() == ObjectTypeOf<VMessageAd>())
            return VValidationResult(mCode);
        return VSgbDatabase::AssignDataAdImp(lhs, rhs, setPrimaryKeys);
    }

private:
    int mCode;
};

// A refused rename, from the lowest refusal code up, keeps the pages changed and the name as it was.
TEST_F(MessageSheetTest, ARefusedApplyKeepsThePagesChanged)
{
    for (const int code : { 120, 130 }) {
        SCOPED_TRACE(code);
        // The document takes ownership of the refusing database, which has to be in place before
        // the file is opened. The path is still that of the file from SetUp.
        document = std::make_unique<VSgbDatabaseDocument>(std::make_unique<RefusingMessageDatabase>(code));
        ASSERT_TRUE(document->OnOpenDocument(path));
        VValidationResultSet applied;
        bool definitionChanged = false;
        bool commentChanged = false;
        Run("M1", "message-sheet-refused", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
            sheet.DefinitionPage().NameEdit()->SetValue("M9");
            ASSERT_TRUE(sheet.DefinitionPage().UpdateData(true)); // the page takes the new name
            sheet.CommentPage().SetModified(1);
            // Two pages are marked as changed before this call. The refusal must leave both marks
            // set, since a cleared one would make the sheet treat the lost edit as stored. The
            // marks are copied out because the pages are gone after Run.
            applied = sheet.ApplyChanges();
            definitionChanged = sheet.DefinitionPage().IsModified();
            commentChanged = sheet.CommentPage().IsModified();
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(applied.Type(), code);
        EXPECT_TRUE(definitionChanged);
        EXPECT_TRUE(commentChanged);
        EXPECT_NE(Message("M1"), nullptr);
        EXPECT_EQ(Message("M9"), nullptr);
        // Closes this document before the next round opens the same file with another code.
        document.reset();
    }
}

TEST_F(MessageSheetTest, AReplacedTransmitterIsAskedAboutAndNoRemovesIt)
{
    ASSERT_NE(db().FindRelationByIds(*db().FindNode("A"), *Message("M1")), nullptr);
    std::string chosen;
    // The name is captured by reference, so the one handler serves both additions: each time the
    // chooser opens, it selects the name that the loop below has just set.
    onChoose = [&chosen](wxDialog* shown) {
        auto* list = dynamic_cast<CListCtrl*>(shown->FindWindow(VSgbDataSelectDialog::kList));
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == chosen)
                list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        clickButton(shown, wxID_OK);
    };
    // The answer is queued before the sheet runs, because the question comes up inside OK, where
    // the test has no chance to step in.
    ui.answer(platform::ui::IDNO);
    Run("M1", "message-sheet-replace", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
        // the Transmitters page lists another node first
        sheet.SetActivePage(2);
        VSgbTxNodeListDialog& senders = sheet.TransmittersPage();
        senders.List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        // A is taken off and then C and A are added, so A is still a sender on the page but no
        // longer the first one. This replaces the message's transmitter and leads to the question
        // about A.
        senders.RemoveNodes();
        for (const char* name : { "C", "A" }) {
            chosen = name;
            senders.AddNodes();
        }
        sheet.SetActivePage(0); // the Definition page follows the list: C sends it now
        EXPECT_EQ(sheet.DefinitionPage().TransmitterCombo()->GetStringSelection(), "-- Multiple Transmitters --");
        clickButton(shown, wxID_OK);
    });
    const auto questions = ui.texts();
    ASSERT_FALSE(questions.empty());
    EXPECT_NE(questions.front().find("Shall node 'A' still remain as sender"), std::string::npos);
    // The answer No outweighs the page's list: A was added again there, yet its relation is
    // removed, and only the one of C remains.
    EXPECT_EQ(db().FindRelationByIds(*db().FindNode("A"), *Message("M1")), nullptr);
    EXPECT_NE(db().FindRelationByIds(*db().FindNode("C"), *Message("M1")), nullptr);
}

TEST_F(MessageSheetTest, Arinc429ShowsOneLabelRowAndOtherFormatsNone)
{
    OpenWithoutSavingProvider();
    Run("M1", "message-sheet-arinc429", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
        VSgbMessageDialog& page = sheet.DefinitionPage();
        EXPECT_TRUE(page.InfoRows().empty());
        // Remembered before the change because the label row is inserted above this control. The
        // row must push it down, and without the row it has to return to exactly this place.
        const wxPoint transmitter = page.TransmitterCombo()->GetPosition();
        ASSERT_TRUE(page.TypeCombo()->SetStringSelection("ARINC429"));
        page.OnFrameFormatOrIdCommitted();
        ASSERT_EQ(page.InfoRows().size(), 1u);
        EXPECT_EQ(page.InfoRows()[0].first, "Label:");
        // ARINC 429 labels are written in octal: 0x64 is 100, which is 1 * 64 + 4 * 8 + 4, so 144.
        EXPECT_EQ(page.InfoRows()[0].second, "144o"); // 0x64
        EXPECT_GT(page.TransmitterCombo()->GetPosition().y, transmitter.y);
        saveScreenshot(shown, "message-sheet-definition-arinc429");
        ASSERT_TRUE(page.TypeCombo()->SetStringSelection("CAN Extended"));
        page.OnFrameFormatOrIdCommitted();
        EXPECT_TRUE(page.InfoRows().empty());
        EXPECT_EQ(page.TransmitterCombo()->GetPosition(), transmitter); // moved back
        clickButton(shown, wxID_CANCEL);
    });
}

TEST_F(MessageSheetTest, RemovingEveryTransmitterClearsTheMessagesTransmitter)
{
    ASSERT_NE(Message("M1")->GetTransmitterAd(db()), nullptr);
    const std::size_t before = UndoSteps();
    Run("M1", "message-sheet-no-sender", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
        sheet.SetActivePage(2);
        VSgbTxNodeListDialog& senders = sheet.TransmittersPage();
        ASSERT_EQ(senders.List()->GetItemCount(), 1);
        senders.List()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        senders.RemoveNodes();
        sheet.SetActivePage(0);
        // The Definition page reads the sender list again when it is activated, so the removal on
        // the other page already shows here, before anything is applied.
        EXPECT_EQ(sheet.DefinitionPage().TransmitterCombo()->GetSelection(), 0); // "-- No Transmitter --"
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(Message("M1")->GetTransmitterAd(db()), nullptr);
    EXPECT_EQ(db().FindRelationByIds(*db().FindNode("A"), *Message("M1")), nullptr);
    // The transmitter is cleared and the sender relation is removed in one undo step, so the
    // single Undo below brings A back.
    EXPECT_EQ(UndoSteps(), before + 1);
    Undo();
    ASSERT_NE(Message("M1")->GetTransmitterAd(db()), nullptr);
    EXPECT_EQ(Message("M1")->GetTransmitterAd(db())->GetName(), "A");
}

TEST_F(MessageSheetTest, TheViewOnlyFormAppliesNothing)
{
    const std::size_t before = UndoSteps();
    Run("M1", "message-sheet-view", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
        EXPECT_TRUE(sheet.IsViewOnly());
        EXPECT_FALSE(sheet.DefinitionPage().NameEdit()->IsEnabled());
        // The page is marked as changed on purpose. A sheet that merely had no changes would also
        // apply nothing, so without the mark the test would not show that the view-only form holds
        // changes back.
        sheet.DefinitionPage().SetModified(1);
        EXPECT_EQ(sheet.ApplyChanges().Type(), 0);
        clickButton(shown, wxID_OK);
    }, true);
    EXPECT_EQ(UndoSteps(), before);
}

TEST_F(MessageSheetTest, TheMessageViewOpensTheInstalledSheet)
{
    // Registers the sheet as the one that a message view opens. The registration outlasts this
    // test, so it is taken back at the end and later tests start without it.
    InstallMessageSheet();
    int shown = 0;
    DialogAnswerer answerer("message-sheet-opened", [&](wxDialog* dialog) {
        ++shown;
        EXPECT_EQ(dialog->GetTitle(), "Message 'M1'");
        // An applied rename shows in the title at once.
        if (auto* sheet = dynamic_cast<VSgbMessageSheet*>(dialog)) {
            sheet->DefinitionPage().NameEdit()->SetValue("Renamed");
            EXPECT_TRUE(sheet->OnApplyNow());
            EXPECT_EQ(dialog->GetTitle(), "Message 'Renamed'");
        } else {
            ADD_FAILURE() << "not the message sheet";
        }
        clickButton(dialog, wxID_CANCEL);
    });
    VSgbViewMessage view(*Message("M1"), *document, 30);
    view.EditProperties();
    // If no dialog had opened, the checks in the handler would not have run at all; the count
    // makes that a failure.
    EXPECT_EQ(shown, 1);
    SetMessageSheetOpener(nullptr);
}

// On an ARINC 825 network the identifier editor needs an extended identifier: a standard one is
// refused with a warning, an extended one opens the ARINC 825 dialog, whose Cancel keeps it.
TEST_F(MessageSheetTest, TheIdentifierEditorOfAnArinc825NetworkWantsAnExtendedIdentifier)
{
    // In a DBC file the highest bit of the identifier marks an extended one: 2147484672 is
    // 0x80000400, so MX has the extended identifier 0x400. M1 with 100 is a standard one, which
    // gives the test both kinds in one network.
    OpenBody(R"(BU_: A B
BO_ 100 M1: 8 A
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" B
BO_ 2147484672 MX: 8 A
 SG_ SX : 0|8@1+ (1,0) [0|255] "" B
BA_DEF_ "ProtocolType" STRING ;
BA_DEF_DEF_ "ProtocolType" "";
BA_ "ProtocolType" "ARINC825";
)",
        "arinc825.dbc");
    const struct
    {
        const char* message;
        bool warned;
        bool dialog;
    } cases[] = { { "M1", true, false }, { "MX", false, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ui.clear();
        std::vector<std::string> nested;
        // The two start values differ, so the comparison after Run fails if the body did not get
        // as far as reading them.
        std::int32_t before = -1;
        std::int32_t after = -2;
        Run(c.message, "message-sheet-arinc825", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
            // A window without the sheet's title must be the identifier editor. It is noted and
            // cancelled, and the return keeps the code for the page from running a second time in
            // the nested call.
            if (shown->GetTitle() != "Message '" + std::string(c.message) + "'") {
                nested.push_back(shown->GetTitle().utf8_string());
                clickButton(shown, wxID_CANCEL);
                return;
            }
            VSgbMessageDialog& page = sheet.DefinitionPage();
            before = page.GetCanId();
            // Returns only when the editor has been closed or the warning given, so the identifier
            // read next is the final one.
            page.OnIdEditor();
            after = page.GetCanId();
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(after, before);
        EXPECT_EQ(nested.size(), c.dialog ? 1u : 0u) << ::testing::PrintToString(nested);
        EXPECT_EQ(!ui.texts().empty() && ui.texts()[0].find("ARINC 825 requires") != std::string::npos, c.warned)
            << ::testing::PrintToString(ui.texts());
    }
}

// The "Add. Info:" rows of an extended identifier follow the ARINC 825 version of the network's
// protocol: "ARINC825" gives the second version's rows, "ARINC825V3" the third's.
TEST_F(MessageSheetTest, TheInfoRowsFollowTheArinc825VersionOfTheProtocol)
{
    for (const auto& protocolCase : { std::pair<const char*, int> { "ARINC825", 2 }, { "ARINC825V3", 3 } }) {
        const char* protocol = protocolCase.first;
        const int version = protocolCase.second;
        SCOPED_TRACE(protocol);
        OpenBody(std::string(R"(BU_: A B
BO_ 2147484672 MX: 8 A
 SG_ SX : 0|8@1+ (1,0) [0|255] "" B
BA_DEF_ "ProtocolType" STRING ;
BA_DEF_DEF_ "ProtocolType" "";
BA_ "ProtocolType" ")") + protocol + "\";\n",
            std::string("arinc-") + protocol + ".dbc");
        Run("MX", "message-sheet-arinc825-rows", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
            VSgbMessageDialog& page = sheet.DefinitionPage();
            IdInfoContext context;
            context.arinc825Version = version;
            context.arinc825RciBits = GetArinc825RciBitSize(db());
            const auto expected = IdInfoRows(page.GetFrameFormat(), static_cast<std::uint32_t>(page.GetCanId()), context);
            // Turns 2 into 3 and 3 into 2. The rows of the other version are needed to show that
            // the two differ for this identifier; if they were equal, the last comparison would
            // pass with the wrong version too.
            context.arinc825Version = 5 - version;
            const auto other = IdInfoRows(page.GetFrameFormat(), static_cast<std::uint32_t>(page.GetCanId()), context);
            EXPECT_NE(expected, other); // the versions' rows differ for this identifier
            EXPECT_FALSE(page.InfoRows().empty());
            EXPECT_EQ(page.InfoRows(), expected);
            clickButton(shown, wxID_CANCEL);
        });
    }
}

// Where the "..." button shows, it stands beside the identifier field on the page, clear of it and
// of the page's edge, at the sheet's first size and after the sheet is made wider.
TEST_F(MessageSheetTest, TheIdentifierButtonStandsBesideTheField)
{
    OpenWithoutSavingProvider();
    for (const char* format : { "J1939 PG", "Qb extended CAN" }) {
        SCOPED_TRACE(format);
        Run("M1", "message-sheet-id-button", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
            VSgbMessageDialog& page = sheet.DefinitionPage();
            ASSERT_TRUE(page.TypeCombo()->SetStringSelection(format));
            page.OnFrameFormatOrIdCommitted();
            // 0 stands for the size as first shown and 160 for the pixels added to the width. The
            // same checks run for both, so a button that stays behind or runs past the edge when
            // the fields stretch is found.
            for (int widen : { 0, 160 }) {
                SCOPED_TRACE(widen);
                if (widen != 0) {
                    shown->SetSize(shown->GetSize() + wxSize(widen, 0));
                    // Lets pending size events be handled, so that the positions read below are
                    // those of the new width.
                    wxYield();
                }
                const wxRect field = page.IdEdit()->GetRect();
                const wxRect button = page.IdEditorButton()->GetRect();
                const wxRect name = page.NameEdit()->GetRect();
                ASSERT_TRUE(page.IdEditorButton()->IsShown());
                EXPECT_FALSE(field.Intersects(button));
                // The right edge of a wxRect is the last pixel inside it, so a button that starts
                // at any greater x lies fully beside the field.
                EXPECT_GT(button.x, field.GetRight());
                EXPECT_LE(button.GetRight(), name.GetRight()) << "within the fields' right edge";
                EXPECT_EQ(button.y + button.height / 2, field.y + field.height / 2);
                const wxSize asked = page.IdEditorButton()->GetBestSize();
                EXPECT_GE(button.width, asked.x) << "room for its label";
                EXPECT_GE(button.height, asked.y) << "room for its label";
            }
            clickButton(shown, wxID_CANCEL);
        });
    }
}

// The "..." button opens the J1939 identifier editor in PG mode for the PG format only: there a PGN
// of PDU format 0 offers neither address, with the extended identifier both.
TEST_F(MessageSheetTest, TheJ1939IdentifierEditorIsInPgModeForThePgFormatOnly)
{
    OpenWithoutSavingProvider();
    const struct
    {
        const char* format;
        bool addresses;
    } cases[] = { { "J1939 PG", false }, { "J1939 PG (ext. ID)", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        int opened = 0;
        // Both flags start as the opposite of what the case expects, so an editor that does not
        // open cannot leave them right by chance.
        bool source = !c.addresses;
        bool destination = !c.addresses;
        Run("M1", "message-sheet-j1939-editor", [&](VSgbMessageSheet& sheet, wxDialog* shown) {
            // While OnIdEditor below runs, the body is entered again for the editor itself. It is
            // told apart by its class, its two boxes are read while it is still open, and Cancel
            // leaves the identifier as it was.
            if (auto* editor = dynamic_cast<VJ1939MsgDlg*>(shown)) {
                ++opened;
                source = editor->SourceBox()->IsEnabled();
                destination = editor->DestinationBox()->IsEnabled();
                clickButton(shown, wxID_CANCEL);
                return;
            }
            VSgbMessageDialog& page = sheet.DefinitionPage();
            ASSERT_TRUE(page.TypeCombo()->SetStringSelection(c.format));
            page.OnFrameFormatOrIdCommitted();
            page.OnIdEditor();
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(source, c.addresses);
        EXPECT_EQ(destination, c.addresses);
    }
}

} // namespace
} // namespace editor
