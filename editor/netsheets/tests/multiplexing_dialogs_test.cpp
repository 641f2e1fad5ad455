// The multiplexing dialogs in real windows over DBC files with extended and with standard
// multiplexing and a value table on the multiplexor: the values field's checks on OK, the rows
// written after it, the value description selection, a read-only document, and the simple dialog's
// one value.
#include "editor/netsheets/multiplexing_dialogs.h"

#include "editor/netsheets/tests/undo_probe.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/multiplex_ext_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/data/database.h"
#include "editor/gui/combo_boxes.h"
#include "editor/gui/editor_lists.h"
#include "editor/gui/report_lists.h"
#include "editor/selection/data_select_dialog.h"
#include "editor/shell/settings.h"

#include "mfc/tests/list_layout_words.h"
#include "testing/layout_table.h"
#include "vork/gui/tests/dialog_answerer.h"

#include <wx/textctrl.h>

#include <algorithm>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// Runs the multiplexing dialogs modally and checks what they refuse, what they show and what they
// write. A DialogAnswerer callback receives each shown dialog, fills its controls and clicks a
// button; it has to exist before the dialog is run, because the run returns only after the dialog
// has closed. When one dialog opens another, the same callback is entered again and tells them
// apart by their type. A refused OK leaves the dialog open, so the callback must cancel it or the
// run would not end. Afterwards the tests compare the answer, the collected message boxes and the
// data objects.
constexpr char kExtended[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Mux M : 0|8@1+ (1,0) [0|255] "" N2
 SG_ A m0 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ B m1 : 16|8@1+ (1,0) [0|255] "" N2
 SG_ Sel : 24|8@1+ (1,0) [0|255] "" N2
VAL_ 100 Sel 1 "one" 5 "five" 12 "twelve" ;
SG_MUL_VAL_ 100 A Mux 0-3;
SG_MUL_VAL_ 100 B Mux 1-1;
)";

// Without SG_MUL_VAL_ lines the database keeps one value per signal. The value table sits on Mux
// itself here, and its two entries, 5 and 31, are what the simple dialog's value field lists.
constexpr char kStandard[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Mux M : 0|8@1+ (1,0) [0|255] "" N2
 SG_ A m0 : 8|8@1+ (1,0) [0|255] "" N2
 SG_ B m1 : 16|8@1+ (1,0) [0|255] "" N2
VAL_ 100 Mux 5 "five" 31 "last" ;
)";

class MultiplexingDialogsTest : public testing::ViewFixture
{
protected:
    VMessageAd& message() { return *db().GetMessageList().front(); }
    // Returned as a pointer because the dialogs take their edited signals that way.
    VMessageSignalAd* signal(const std::string& name) { return FindMultiplexorByName(message(), name); }
    std::string rowText(const std::string& name)
    {
        const VMultiplexExtAd* row = signal(name)->GetMultiplexExtAd();
        return row ? row->GetValueRangesText() : "<none>";
    }
    // The cast gives null for any control that is not a plain text field, so use it only with ids
    // of such fields. The value field of the simple dialog is reached through ValueField()
    // instead.
    static wxTextCtrl* text(wxDialog* dialog, int id) { return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id)); }
    bool anyBoxSays(const std::string& part)
    {
        // Looks through all boxes collected so far, which is why the loops clear them for each
        // case: a message left from an earlier case would otherwise satisfy a later one.
        for (const auto& box : ui.boxes())
            if (box.text.find(part) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(MultiplexingDialogsTest, TheValuesFieldIsCheckedOnOkAndAcceptedValuesAreWrittenAsRows)
{
    const struct
    {
        const char* name;
        const char* multiplexor;
        const char* values;
        const char* message; ///< a part of the message that keeps the dialog open, "" when it closes
    } cases[] = {
        { "a list of values and a range", "Sel", "1;2;5-7", "" },
        { "a range without its end", "Sel", "5-", "StartValue-EndValue" },
        { "a range without its start", "Sel", "-5", "StartValue-EndValue" },
        { "two hyphens", "Sel", "1-2-3", "Only one '-'" },
        { "a comma", "Sel", "1,2", "invalid chararaters" },
        { "an empty field", "Sel", "", "No multiplexor value defined" },
        { "no multiplexor", "", "1", "No multiplexor signal defined" },
        { "a circular choice", "Mux", "1", "multiplexing recursion" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened anew for each case, since the accepted case rewrites the rows of A and B and the
        // circular one moves A under Sel.
        OpenBody(kExtended, "mux_dialog.dbc");
        ASSERT_TRUE(db().HasExtendedMultiplexing());
        ui.clear();
        // The circle: Mux is edited towards A, which Mux itself multiplexes.
        const bool circle = std::string(c.multiplexor) == "Mux";
        // In the circular case "Mux" is only a marker from the table: the dialog edits Sel and
        // gets A typed in as its multiplexor.
        const VMessageSignalList edited = circle ? VMessageSignalList { signal("Sel") } : VMessageSignalList { signal("A"), signal("B") };
        bool stayedOpen = false;
        DialogAnswerer answerer("multiplexing-dialog", [&](wxDialog* shown) {
            text(shown, VMultiplexingDialog::kMultiplexor)->ChangeValue(circle ? "A" : c.multiplexor);
            text(shown, VMultiplexingDialog::kValues)->ChangeValue(c.values);
            clickButton(shown, wxID_OK);
            // An accepted OK has ended the modal state by now, while a refused one leaves the
            // dialog modal and visible. Checking both tells the two apart before Cancel is
            // clicked.
            stayedOpen = shown->IsModal() && shown->IsShown();
            if (stayedOpen)
                clickButton(shown, wxID_CANCEL);
        });
        if (circle) {
            // make Sel the multiplexor of A first, so that choosing A for Sel closes a circle
            VMultiplexValueRanges one;
            one.Add(1, 1);
            auto* done = new VSgbDoneCommands(TheCommandManager());
            done->RegisterWithManager();
            // Written directly, without the dialog, before it opens. A moves from Mux with 0-3 to
            // Sel with value 1, and the dialog is then asked to put Sel under A.
            ASSERT_EQ(ApplyExtendedMultiplexing(*document, signal("Sel"), { signal("A") }, one, *done).Type(), 0);
        }
        const int answer = RunMultiplexingDialog(*document, message(), edited);
        EXPECT_EQ(stayedOpen, *c.message != 0);
        if (*c.message) {
            EXPECT_EQ(answer, IDCANCEL);
            EXPECT_TRUE(anyBoxSays(c.message)) << ::testing::PrintToString(ui.texts());
            continue;
        }
        EXPECT_EQ(answer, IDOK);
        // The typed "1;2;5-7" is stored with both ends of each range written out, in the row of
        // each edited signal, and its lowest start, 1, becomes the signal's own value.
        EXPECT_EQ(rowText("A"), "1-1;2-2;5-7");
        EXPECT_EQ(rowText("B"), "1-1;2-2;5-7");
        EXPECT_EQ(signal("A")->GetMultiplexValue(), 1);
        EXPECT_TRUE(signal("Sel")->IsMultiplexor());
    }
}

TEST_F(MultiplexingDialogsTest, ValueDescriptionsAreTickedIntoTheFieldRangesFirst)
{
    OpenBody(kExtended, "mux_descriptions.dbc");
    std::string field;
    bool checked = false;
    // Entered twice, the second time from within the first: adding value descriptions opens the
    // selection while the multiplexing dialog is still waiting in its own callback.
    DialogAnswerer answerer("multiplexing-descriptions", [&](wxDialog* shown) {
        if (auto* select = dynamic_cast<VSelectValueDescriptionDlg*>(shown)) {
            const auto& entries = select->Entries();
            ASSERT_EQ(entries.size(), 3u);
            // the tests' number format is hexadecimal; the entries in text order
            EXPECT_EQ(entries[0].text, "0x1 (one)");
            EXPECT_EQ(entries[1].text, "0x5 (five)");
            EXPECT_EQ(entries[2].text, "0xC (twelve)");
            EXPECT_TRUE(entries[1].ticked); // inside 1-10
            EXPECT_FALSE(entries[1].enabled);
            // The typed range 1-10 covers 1 and 5, so their entries are ticked and locked; a
            // single value cannot be taken out of a range here. 12 lies outside and stays free to
            // choose.
            EXPECT_FALSE(entries[0].enabled);
            EXPECT_FALSE(entries[2].ticked);
            select->SetTicked(1, false); // fixed: stays ticked
            EXPECT_TRUE(select->Entries()[1].ticked);
            select->SetTicked(2, true);
            // A failed ASSERT leaves only this callback, not the test, so the flag records that
            // the checks above were reached and passed through.
            checked = true;
            clickButton(shown, wxID_OK);
            return;
        }
        text(shown, VMultiplexingDialog::kMultiplexor)->ChangeValue("Sel");
        // The 10 is read as decimal although the display is hexadecimal: the field comes back with
        // 0x1-0xA. Read as 0x10 it would reach 16 and already cover 12.
        text(shown, VMultiplexingDialog::kValues)->ChangeValue("3;1-10");
        auto* dialog = dynamic_cast<VMultiplexingDialog*>(shown);
        ASSERT_NE(dialog, nullptr);
        // Returns only after the nested selection has closed, so the field can be read right after
        // it.
        dialog->OnAddValueDescriptions();
        field = text(shown, VMultiplexingDialog::kValues)->GetValue().utf8_string();
        clickButton(shown, wxID_CANCEL);
    });
    const std::string before = rowText("A");
    EXPECT_EQ(RunMultiplexingDialog(*document, message(), { signal("A") }), IDCANCEL);
    EXPECT_TRUE(checked);
    // Ranges come before single values. The 3 is kept although 1-10 contains it, the ticked 12
    // follows as 0xC, and the text ends with a semicolon.
    EXPECT_EQ(field, "0x1-0xA;0x3;0xC;");
    EXPECT_EQ(rowText("A"), before); // Cancel writes nothing
}

TEST_F(MultiplexingDialogsTest, InDecimalTheEntriesStillFollowTheirTexts)
{
    OpenBody(kExtended, "mux_decimal.dbc");
    const int saved = GetNumberFormat();
    // The number format is shared by the whole program, so it is put back after the run; other
    // tests here compare hexadecimal texts. The dialog is both made and run between the two calls,
    // so all its texts are built in decimal.
    SetNumberFormat(0);
    std::vector<std::string> texts;
    DialogAnswerer answerer("value-description-decimal", [&](wxDialog* shown) {
        for (const auto& entry : dynamic_cast<VSelectValueDescriptionDlg*>(shown)->Entries())
            texts.push_back(entry.text);
        clickButton(shown, wxID_CANCEL);
    });
    VMultiplexValueRanges none;
    VSelectValueDescriptionDlg select(*document, *signal("Sel"), none);
    EXPECT_EQ(select.DoModal(), IDCANCEL);
    SetNumberFormat(saved);
    // Sorted as text, "12" comes before "5" because its first character is smaller; sorted by
    // value, 5 would come second.
    EXPECT_EQ(texts, (std::vector<std::string> { "1 (one)", "12 (twelve)", "5 (five)" }));
}

TEST_F(MultiplexingDialogsTest, CancelInTheSelectionKeepsTheField)
{
    OpenBody(kExtended, "mux_descriptions_cancel.dbc");
    std::string field;
    DialogAnswerer answerer("multiplexing-descriptions-cancel", [&](wxDialog* shown) {
        if (dynamic_cast<VSelectValueDescriptionDlg*>(shown)) {
            clickButton(shown, wxID_CANCEL);
            return;
        }
        text(shown, VMultiplexingDialog::kMultiplexor)->ChangeValue("Sel");
        text(shown, VMultiplexingDialog::kValues)->ChangeValue("1");
        dynamic_cast<VMultiplexingDialog*>(shown)->OnAddValueDescriptions();
        field = text(shown, VMultiplexingDialog::kValues)->GetValue().utf8_string();
        clickButton(shown, wxID_CANCEL);
    });
    RunMultiplexingDialog(*document, message(), { signal("A") });
    // The text stays exactly as typed. An accepted selection would have rewritten it in the
    // display format, as 0x1.
    EXPECT_EQ(field, "1");
}

// Where the database keeps one value per multiplexed signal, the dialog says so above the field and
// refuses a list of values on OK; where it keeps ranges, the list is taken.
TEST_F(MultiplexingDialogsTest, ADatabaseWithoutRangesAsksForOneValue)
{
    const struct
    {
        const char* name;
        const char* body;
        bool extended;
    } cases[] = {
        { "one value per signal", kStandard, false },
        { "value ranges", kExtended, true },
    };
    const std::string oneValueHint = "Only one multiplexor value per multiplexed signal is allowed in this database";
    const std::string oneValueWarning = "This database allows only one single value as multiplexor value";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBody(c.body, std::string(c.extended ? "mux_ranges" : "mux_single") + ".dbc");
        ASSERT_EQ(db().HasExtendedMultiplexing(), c.extended);
        ui.clear();
        // Built directly instead of through RunMultiplexingDialog, which opens the simple dialog
        // for a standard database. This way the same dialog meets both kinds of database.
        VMultiplexingDialog dialog(*document, message(), { signal("A"), signal("B") }, true);
        std::string hint;
        std::string label;
        bool openAfterList = false;
        DialogAnswerer answerer("multiplexing-one-value", [&](wxDialog* shown) {
            hint = shown->FindWindow(VMultiplexingDialog::kHint)->GetLabel().utf8_string();
            label = shown->FindWindow(VMultiplexingDialog::kValuesLabel)->GetLabel().utf8_string();
            text(shown, VMultiplexingDialog::kMultiplexor)->ChangeValue("Mux");
            // Two values, which the database with ranges accepts and the other refuses, so the
            // outcome of OK depends on the database alone.
            text(shown, VMultiplexingDialog::kValues)->ChangeValue("1;2");
            clickButton(shown, wxID_OK);
            openAfterList = shown->IsModal() && shown->IsShown();
            if (openAfterList)
                clickButton(shown, wxID_CANCEL);
        });
        dialog.DoModal();
        // Comparing two truth values checks both directions: the hint has to be there for the
        // standard body and has to be absent for the extended one.
        EXPECT_EQ(hint == oneValueHint, !c.extended) << hint;
        EXPECT_EQ(label == "Multiplexor Value:", !c.extended) << label;
        EXPECT_EQ(anyBoxSays(oneValueWarning), !c.extended) << ::testing::PrintToString(ui.texts());
        EXPECT_EQ(openAfterList, !c.extended);
    }
}

TEST_F(MultiplexingDialogsTest, SelectSignalOffersTheOtherSignalsOfTheMessageOneAtATime)
{
    OpenBody(kExtended, "mux_select.dbc");
    struct Case
    {
        const char* name;
        const char* picked; ///< the row chosen in the chooser, "" to cancel it
        const char* field; ///< the multiplexor field afterwards
    };
    const Case cases[] = { { "one picked", "Sel", "Sel" }, { "cancelled", "", "Mux" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VMultiplexingDialog dialog(*document, message(), { signal("A"), signal("B") }, true);
        std::vector<std::string> offered;
        bool single = false;
        std::string field;
        DialogAnswerer answerer("multiplexing-select-signal", [&](wxDialog* shown) {
            if (auto* chooser = dynamic_cast<VSgbDataSelectDialog*>(shown)) {
                single = !chooser->IsMultipleSelection();
                VSgbListCtrlEx* list = chooser->List();
                for (int row = 0; row < list->GetItemCount(); ++row) {
                    offered.push_back(list->GetItemText(row, 0));
                    // The row is picked by its text, not its position, since the test does not
                    // rely on the order in which the chooser lists the signals.
                    if (offered.back() == c.picked)
                        list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
                }
                clickButton(shown, *c.picked ? wxID_OK : wxID_CANCEL);
                return;
            }
            // Filled before the chooser opens, so that cancelling it can be seen to leave "Mux" in
            // place while a pick replaces it with "Sel".
            text(shown, VMultiplexingDialog::kMultiplexor)->ChangeValue("Mux");
            dialog.OnSelectSignal();
            field = text(shown, VMultiplexingDialog::kMultiplexor)->GetValue().ToStdString();
            clickButton(shown, wxID_CANCEL);
        });
        dialog.DoModal();
        // Starts as false and is set only inside the chooser, so this also fails when the chooser
        // never opened.
        EXPECT_TRUE(single);
        std::sort(offered.begin(), offered.end());
        EXPECT_EQ(offered, (std::vector<std::string> { "Mux", "Sel" })); // A and B are being edited
        EXPECT_EQ(field, c.field);
    }
}

TEST_F(MultiplexingDialogsTest, TheSignalListBelowTheDialogCarriesTheEditedSignals)
{
    OpenBody(kExtended, "mux_signal_list.dbc");
    const int saved = GetNumberFormat();
    // Decimal, so that the value column reads "0-3" and "1" in the comparison below.
    SetNumberFormat(0);
    std::vector<std::vector<std::string>> rows;
    std::vector<VMessageSignalAd*> data;
    VMessageSignalList taken;
    DialogAnswerer answerer("multiplexing-signal-list", [&](wxDialog* shown) {
        auto* dialog = dynamic_cast<VMultiplexingDialog*>(shown);
        ASSERT_NE(dialog, nullptr);
        VSortableListCtrl* list = dialog->SignalList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetId(), VMultiplexingDialog::kSignalList);
        // The list lies at or below the lower edge of the client area, yet it is a working
        // control: its rows decide which signals are edited.
        EXPECT_GE(list->GetPosition().y, shown->GetClientSize().y); // never seen
        for (int id : { VMultiplexingDialog::kAdd, VMultiplexingDialog::kRemove })
            EXPECT_FALSE(shown->FindWindow(id)->IsEnabled());
        ASSERT_EQ(list->GetColumnCount(), 3);
        EXPECT_EQ(list->GetColumnTitle(2), "Multiplexor values");
        for (int row = 0; row < list->GetItemCount(); ++row) {
            rows.push_back({ list->GetItemText(row, 0), list->GetItemText(row, 1), list->GetItemText(row, 2) });
            // Each row carries the address of its signal as item data. The addresses are compared
            // with the signals passed in, which also fixes the order of the rows.
            data.push_back(reinterpret_cast<VMessageSignalAd*>(list->GetItemData(row)));
        }
        // Sel has no multiplexor, so the rows have no common one
        EXPECT_EQ(text(shown, VMultiplexingDialog::kMultiplexor)->GetValue(), "");
        // a row that leaves the list is no longer edited
        list->DeleteItem(1);
        text(shown, VMultiplexingDialog::kMultiplexor)->ChangeValue("Mux");
        text(shown, VMultiplexingDialog::kValues)->ChangeValue("4");
        clickButton(shown, wxID_OK);
        // Read while the dialog still exists; RunMultiplexingDialog makes it, and the test has no
        // access to it once that call has returned.
        taken = dialog->GetEditedSignals();
    });
    EXPECT_EQ(RunMultiplexingDialog(*document, message(), { signal("A"), signal("B"), signal("Sel") }), IDOK);
    SetNumberFormat(saved);
    const std::vector<std::vector<std::string>> expected
        = { { "A", "Mux", "0-3" }, { "B", "Mux", "1" }, { "Sel", "", "" } };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(data, (std::vector<VMessageSignalAd*> { signal("A"), signal("B"), signal("Sel") }));
    EXPECT_EQ(taken, (VMessageSignalList { signal("A"), signal("Sel") }));
    EXPECT_EQ(rowText("A"), "4-4");
    EXPECT_EQ(rowText("Sel"), "4-4");
    // B left the list before OK, so it keeps its former row although it was passed to the dialog.
    EXPECT_EQ(rowText("B"), "1-1");
}

TEST_F(MultiplexingDialogsTest, AReadOnlyDocumentDisablesTheFieldsAndWritesNothing)
{
    OpenBody(kExtended, "mux_readonly.dbc");
    // The file is first opened normally to have it on disk under the fixture's path, then opened
    // again read-only in a new document. Signals must be looked up after this point.
    document = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(document->OpenReadOnly(path, true));
    const VSgbCommand* before = testing::NewestStep();
    DialogAnswerer answerer("multiplexing-readonly", [&](wxDialog* shown) {
        EXPECT_FALSE(shown->FindWindow(VMultiplexingDialog::kValues)->IsEnabled());
        EXPECT_FALSE(shown->FindWindow(VMultiplexingDialog::kSelect)->IsEnabled());
        // Setting the text from code works on a disabled field too, so OK meets a valid and
        // changed input and the write itself has to be held back.
        text(shown, VMultiplexingDialog::kMultiplexor)->ChangeValue("Sel");
        text(shown, VMultiplexingDialog::kValues)->ChangeValue("4");
        clickButton(shown, wxID_OK);
    });
    // The answer is IDOK although nothing was written, so a caller cannot take it as proof of a
    // change. The unchanged row and the unchanged newest step show that.
    EXPECT_EQ(RunMultiplexingDialog(*document, message(), { signal("A") }), IDOK);
    EXPECT_EQ(rowText("A"), "0-3");
    EXPECT_EQ(testing::NewestStep(), before);
}

TEST_F(MultiplexingDialogsTest, TheSimpleDialogReadsOneValue)
{
    // A number may be followed by its description, and digits without a prefix are read as
    // hexadecimal here, so "1F" gives 31. A bare "0x" counts as 0. Ranges and lists get one
    // message, a leading blank or an empty field another.
    const struct
    {
        const char* typed;
        std::uint32_t value;
        const char* message; ///< "" when accepted
    } cases[] = {
        { "5 (five)", 5, "" }, { "0x5 (five)", 5, "" }, { "1F", 31, "" }, { "0x", 0, "" },
        { "1-2", 0, "numerical multiplexor value" }, { "1;2", 0, "numerical multiplexor value" },
        { " 5", 0, "enter a numeric value" }, { "", 0, "enter a numeric value" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        OpenBody(kStandard, "mux_simple.dbc");
        ASSERT_FALSE(db().HasExtendedMultiplexing());
        ui.clear();
        bool listed = false;
        DialogAnswerer answerer("simple-multiplexing", [&](wxDialog* shown) {
            auto* dialog = dynamic_cast<VSimpleMultiplexingDialog*>(shown);
            ASSERT_NE(dialog, nullptr);
            // Already filled in on opening, because A and B share Mux as their multiplexor.
            EXPECT_EQ(text(shown, VSimpleMultiplexingDialog::kMultiplexor)->GetValue(), "Mux");
            // One entry for each of the two value descriptions on Mux. The count is taken before
            // the typed text goes in.
            listed = dialog->ValueField()->GetCount() == 2;
            dialog->ValueField()->SetValue(c.typed);
            clickButton(shown, wxID_OK);
            if (shown->IsModal() && shown->IsShown())
                clickButton(shown, wxID_CANCEL);
        });
        const int answer = RunMultiplexingDialog(*document, message(), { signal("A"), signal("B") });
        EXPECT_TRUE(listed);
        if (*c.message) {
            EXPECT_EQ(answer, IDCANCEL);
            EXPECT_TRUE(anyBoxSays(c.message)) << ::testing::PrintToString(ui.texts());
            continue;
        }
        ASSERT_EQ(answer, IDOK);
        EXPECT_EQ(static_cast<std::uint32_t>(signal("A")->GetMultiplexValue()), c.value);
        EXPECT_EQ(static_cast<std::uint32_t>(signal("B")->GetMultiplexValue()), c.value);
        EXPECT_EQ(rowText("A"), "<none>"); // every row of the edited signals goes
        EXPECT_EQ(rowText("B"), "<none>");
        EXPECT_TRUE(signal("Mux")->IsMultiplexor());
    }
}

// The extended dialog over two multiplexed signals, its value description choice for Sel, and the
// simple dialog of a standard multiplexed message, each as a person sees it.
TEST_F(MultiplexingDialogsTest, LayoutTables)
{
    {
        OpenBody(kExtended, "mux_layout.dbc");
        int tables = 0;
        DialogAnswerer answerer("multiplexing-layout", [&](wxDialog* shown) {
            ++tables;
            if (dynamic_cast<VSelectValueDescriptionDlg*>(shown)) {
                EXPECT_TRUE(qor::testing::matchesLayoutTable(
                    *shown, QOR_TEST_DATA "/layouts/value_description_dialog.txt"));
                clickButton(shown, wxID_CANCEL);
                return;
            }
            // Compared before anything is typed, so the table describes the dialog as it opens for
            // A and B.
            EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/multiplexing_dialog.txt"));
            text(shown, VMultiplexingDialog::kMultiplexor)->ChangeValue("Sel");
            text(shown, VMultiplexingDialog::kValues)->ChangeValue("5");
            dynamic_cast<VMultiplexingDialog*>(shown)->OnAddValueDescriptions();
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(RunMultiplexingDialog(*document, message(), { signal("A"), signal("B") }), IDCANCEL);
        // Two windows: the multiplexing dialog and the value description choice opened from it.
        // Without the count, a choice that never opened would leave its table unchecked and the
        // test would still pass.
        EXPECT_EQ(tables, 2);
    }
    {
        OpenBody(kStandard, "mux_simple_layout.dbc");
        DialogAnswerer answerer("simple-multiplexing-layout", [&](wxDialog* shown) {
            EXPECT_TRUE(
                qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/simple_multiplexing_dialog.txt"));
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(RunMultiplexingDialog(*document, message(), { signal("A"), signal("B") }), IDCANCEL);
        // Guards the same way against a dialog that never appeared, in which case no layout would
        // have been compared.
        EXPECT_EQ(answerer.count(), 1);
    }
}

} // namespace
} // namespace editor
