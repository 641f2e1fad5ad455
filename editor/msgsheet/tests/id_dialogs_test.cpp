// The ARINC 825 and Qb identifier dialogs in real windows.
#include "editor/msgsheet/id_dialogs.h"

#include "editor/shell/settings.h"
#include "editor/viewdata/tests/view_fixture.h"

#include "mfc/grid_list_ctrl.h"
#include "mfc/tests/list_layout_words.h"
#include "testing/layout_table.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <algorithm>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// Drives the two identifier dialogs through real modal runs: a test builds a dialog, loads an
// identifier, registers a DialogAnswerer and then calls DoModal, whose callback inspects or edits
// the shown dialog and clicks a button to end it. Results are read back from the dialog afterwards
// and compared bit by bit with the loaded identifier. The number format set beforehand decides how
// values are written and read, 2 for hexadecimal with 0x and 1 for decimal, so tests that compare
// or type value texts set it first. One test opens no dialog and checks the RCI bit size taken
// from a DBC body.
class IdDialogsTest : public testing::ViewFixture
{
protected:
    // Reads column 0 from top to bottom, so comparing the result with a vector checks the names,
    // their order and the number of rows at once. Column 1 holds the values.
    static std::vector<std::string> RowNames(CGridListCtrlEx& list)
    {
        std::vector<std::string> names;
        for (int row = 0; row < list.GetItemCount(); ++row)
            names.push_back(list.GetItemText(row, 0));
        return names;
    }
};

TEST_F(IdDialogsTest, Arinc825LccChangesTheRowsAndOnlyItsBits)
{
    SetNumberFormat(2);
    // Packs LCC 2 from bit 26, FID 0x35 from bit 19, bit 18, DOC 0x1234 from bit 2 and RCI 1 in
    // the lowest two bits, which gives 0x09AC48D1. Several fields are non-zero so that a stray
    // write to them would show.
    const std::uint32_t start = (2u << 26) | (0x35u << 19) | (1u << 18) | (0x1234u << 2) | 1u;
    VSgbARINC825ExtIDDlg dialog(2, 2, true, nullptr);
    dialog.SetCanId(Arinc825Id(start, 2, 2));
    // Must exist before DoModal, which does not return until the dialog ends; the callback
    // therefore does the work while the dialog is open and has to close it itself.
    DialogAnswerer answerer("arinc825-id", [&](wxDialog* shown) {
        CGridListCtrlEx& list = *dialog.FieldList();
        EXPECT_EQ(RowNames(list), (std::vector<std::string> { "LCC", "Source FID", "RSD", "LCL", "PVT", "DOC", "RCI" }));
        EXPECT_EQ(list.GetItemText(0, 1), "0x2 - NOC - Normal Operation Channel");
        EXPECT_TRUE(dialog.EditField(Arinc825Id::kLcc, "0x4 - NSC - Node Service Channel"));
        EXPECT_EQ(RowNames(list), (std::vector<std::string> { "LCC", "Client FID", "SMT", "LCL", "PVT",
                                      "NID: Server FID", "NID: SID", "NID: RCI" }));
        // XOR leaves just the bits that changed: 2 ^ 4 is 6, so bits 28 and 27 flip. The rows
        // below LCC have new names by now, yet the bits under them must be the old ones.
        EXPECT_EQ(dialog.GetIdValue() ^ start, (2u ^ 4u) << 26); // only bits 28-26
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Starts from zero, so the 4 found below can only have come out of the dialog.
    Arinc825Id result(0, 2, 2);
    dialog.GetCanId(result);
    EXPECT_EQ(result.GetId() >> 26, 4u);
}

// The same LCC value has a different meaning and a different set of rows depending on the version
// given to both the dialog and the identifier.
TEST_F(IdDialogsTest, Arinc825Lcc3ByVersion)
{
    SetNumberFormat(2);
    const struct
    {
        int version;
        const char* text;
        std::vector<std::string> rows;
    } cases[] = {
        { 2, "0x3 - Reserved", { "LCC", "Reserved" } },
        { 3, "0x3 - DMC - Directed Message Channel", { "LCC", "Src Adr", "Dst Adr", "Src Port", "Dst Port" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        VSgbARINC825ExtIDDlg dialog(2, c.version, true, nullptr);
        dialog.SetCanId(Arinc825Id(3u << 26, c.version, 2));
        DialogAnswerer answerer("arinc825-lcc3", [&](wxDialog* shown) {
            EXPECT_EQ(dialog.FieldList()->GetItemText(0, 1), c.text);
            EXPECT_EQ(RowNames(*dialog.FieldList()), c.rows);
            clickButton(shown, wxID_CANCEL);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
}

// EditField works here on a dialog that is never shown. A refused entry must leave the identifier
// alone and report the allowed range in the current number format.
TEST_F(IdDialogsTest, Arinc825EntriesAreReadByTheNumberFormat)
{
    const struct
    {
        int format;
        const char* text;
        bool taken;
        // Part of the message expected for a refused entry, empty for one that is taken. FID has
        // seven bits, hence 0x7F or 127 as the upper bound, and 128 is the first decimal value
        // refused.
        const char* bounds;
    } cases[] = {
        { 2, "0x1F", true, "" },
        { 2, "1F", false, "from 0x0 to 0x7F" },
        { 2, "0X1F", false, "from 0x0 to 0x7F" },
        { 2, "0x1F junk", true, "" }, // cut at the blank
        { 1, "128", false, "from 0 to 127" },
        { 1, "127", true, "" },
        { 1, "12a", false, "from 0 to 127" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.format));
        SetNumberFormat(c.format);
        // The recorded messages would otherwise add up over the cases, and the count of one below
        // would fail from the second refusal on.
        ui.clear();
        VSgbARINC825ExtIDDlg dialog(2, 2, true, nullptr);
        dialog.SetCanId(Arinc825Id(2u << 26, 2, 2));
        const std::uint32_t before = dialog.GetIdValue();
        EXPECT_EQ(dialog.EditField(Arinc825Id::kFid, c.text), c.taken);
        if (c.taken) {
            EXPECT_TRUE(ui.texts().empty());
        } else {
            EXPECT_EQ(dialog.GetIdValue(), before);
            // Stops the test here when nothing was recorded, because the next line reads the first
            // element.
            ASSERT_EQ(ui.texts().size(), 1u);
            EXPECT_NE(ui.texts()[0].find(c.bounds), std::string::npos) << ui.texts()[0];
        }
    }
}

// the identifier's fields with their values and bits, and the Qb dialog's boxes
TEST_F(IdDialogsTest, LayoutTable)
{
    SetNumberFormat(2);
    {
        const std::uint32_t id = (2u << 26) | (0x35u << 19) | (1u << 18) | (0x1234u << 2) | 1u;
        VSgbARINC825ExtIDDlg dialog(2, 2, true, nullptr);
        dialog.SetCanId(Arinc825Id(id, 2, 2));
        DialogAnswerer answerer("arinc825-id-layout", [&](wxDialog* shown) {
            EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/arinc825_id_dialog.txt"));
            clickButton(shown, wxID_CANCEL);
        });
        dialog.DoModal();
        // The layout comparison sits inside the callback, so a callback that never ran would let
        // the test pass without comparing anything.
        EXPECT_EQ(answerer.count(), 1);
    }
    VSgbQbExtendedIdDlg dialog(true, true, nullptr);
    // Priority 3 starts at bit 26 and parameter 100 at bit 13; 5 from bit 8 and 7 from bit 0 fill
    // the two remaining fields.
    dialog.SetExtId((3u << 26) | (100u << 13) | (5u << 8) | 7u);
    DialogAnswerer answerer("qb-id-layout", [&](wxDialog* shown) {
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/qb_id_dialog.txt"));
        clickButton(shown, wxID_CANCEL);
    });
    dialog.DoModal();
    EXPECT_EQ(answerer.count(), 1);
}

// A second click on a field's value opens an edit box, or the field's named values in a choice; the
// name column opens nothing, nor does a dialog that may not change the identifier. The edit's end
// writes the value column's text into the identifier.
TEST_F(IdDialogsTest, ClicksOnAValueOpenItsEditorAndItsEndWritesTheField)
{
    SetNumberFormat(2);
    const std::uint32_t start = (2u << 26) | (0x35u << 19) | (1u << 18) | (0x1234u << 2) | 1u;
    for (const bool editable : { true, false }) {
        SCOPED_TRACE(editable ? "editable" : "fixed");
        VSgbARINC825ExtIDDlg dialog(2, 2, editable, nullptr);
        dialog.SetCanId(Arinc825Id(start, 2, 2));
        DialogAnswerer answerer("arinc825-id-clicks", [&](wxDialog* shown) {
            CGridListCtrlEx& list = *dialog.FieldList();
            // An unknown name yields the number of rows, one past the last index, which the
            // ASSERT_LT after each lookup catches before the row is used.
            const auto rowOf = [&](const std::string& name) {
                const std::vector<std::string> names = RowNames(list);
                return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
            };
            // Focuses and selects the row first, then clicks the same cell twice, as it is the
            // second click that opens an editor.
            const auto clickTwice = [&](int row, int column) {
                list.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
                list.HandleCellClick(row, column);
                list.HandleCellClick(row, column);
            };
            // Looks among the children of the list and then of its viewport, since the box may
            // hang on either. Hidden boxes are skipped, so null means that no choice is open.
            const auto choice = [&]() -> wxComboBox* {
                for (wxWindow* child : list.GetChildren())
                    if (auto* box = dynamic_cast<wxComboBox*>(child); box && box->IsShown())
                        return box;
                for (wxWindow* child : list.viewport()->GetChildren())
                    if (auto* box = dynamic_cast<wxComboBox*>(child); box && box->IsShown())
                        return box;
                return nullptr;
            };
            const int doc = rowOf("DOC");
            ASSERT_LT(doc, list.GetItemCount());
            clickTwice(doc, 0);
            EXPECT_EQ(list.GetInPlaceEdit(), nullptr) << "the name column";
            clickTwice(doc, 1);
            EXPECT_EQ(list.GetInPlaceEdit() != nullptr, editable);
            if (list.GetInPlaceEdit()) {
                EXPECT_EQ(list.GetInPlaceEdit()->GetValue().utf8_string(), "0x1234");
                // Ends the open edit with its text untouched. The identifier must still equal the
                // start value in the checks that follow.
                list.EndListLabelEdit();
            }
            const std::string typed = "0x42";
            // Calls the end-of-edit handler directly, without an open editor. A null text, as used
            // further down, stands for a cancelled edit.
            list.onEndLabelEdit(doc, 0, &typed);
            EXPECT_EQ(dialog.GetIdValue(), start) << "the name column writes nothing";
            list.onEndLabelEdit(doc, 1, nullptr);
            EXPECT_EQ(dialog.GetIdValue(), start) << "a cancelled edit writes nothing";
            if (editable) {
                // Selects the DOC row and deselects the others, so the selection found after the
                // edit can be told from one left over on another row.
                for (int row = 0; row < list.GetItemCount(); ++row)
                    list.SetItemState(row, row == doc ? LVIS_SELECTED : 0, LVIS_SELECTED);
                list.onEndLabelEdit(doc, 1, &typed);
                // 0x1234 ^ 0x42 is 0x1276, and shifted by the two RCI bits 0x49D8; a difference
                // anywhere else means that a neighbouring field was touched.
                EXPECT_EQ(dialog.GetIdValue() ^ start, (0x1234u ^ 0x42u) << 2);
                EXPECT_EQ(list.GetItemText(doc, 1), "0x42");
                // the refilled list keeps the edited field, and only it, selected
                EXPECT_EQ(list.GetNextSelectedItem(-1), doc);
                EXPECT_EQ(list.GetNextSelectedItem(doc), -1);
            }
            const int rsd = rowOf("RSD");
            ASSERT_LT(rsd, list.GetItemCount());
            // RSD has two named values, so it opens a choice and not the in-place edit that DOC
            // gets.
            clickTwice(rsd, 1);
            EXPECT_EQ(list.GetInPlaceEdit(), nullptr);
            wxComboBox* values = choice();
            EXPECT_EQ(values != nullptr, editable);
            if (values) {
                ASSERT_EQ(values->GetCount(), 2u);
                EXPECT_EQ(values->GetString(0), "0x0 - Off");
                EXPECT_EQ(values->GetString(1), "0x1 - On");
            }
            clickButton(shown, wxID_CANCEL);
        });
        dialog.DoModal();
        EXPECT_EQ(answerer.count(), 1);
    }
}

// An OK with a value that does not fit must show a message and keep the dialog modal; a second OK
// with valid values then ends the same run.
TEST_F(IdDialogsTest, QbPriority8Gives146AndTheDialogStaysOpen)
{
    SetNumberFormat(1);
    VSgbQbExtendedIdDlg dialog(true, true, nullptr);
    dialog.SetExtId((3u << 26) | (100u << 13) | (5u << 8) | 7u);
    bool stayedOpen = false;
    DialogAnswerer answerer("qb-id", [&](wxDialog* shown) {
        EXPECT_EQ(dialog.Edit(VSgbQbExtendedIdDlg::kParamId)->GetValue(), "100");
        // Source and reserved stay disabled even in a dialog opened for editing, so their bits can
        // only pass through unchanged.
        EXPECT_FALSE(dialog.Edit(VSgbQbExtendedIdDlg::kSourceId)->IsEnabled());
        EXPECT_FALSE(dialog.Edit(VSgbQbExtendedIdDlg::kReserved)->IsEnabled());
        // Priority starts at bit 26 of a 29-bit extended CAN identifier, which leaves three bits
        // and a largest value of 7.
        dialog.Edit(VSgbQbExtendedIdDlg::kPriority)->SetValue("8");
        clickButton(shown, wxID_OK);
        // Read straight after the click, while the callback still runs: a dialog that had accepted
        // the 8 would no longer be modal.
        stayedOpen = shown->IsModal();
        ASSERT_FALSE(ui.texts().empty());
        dialog.Edit(VSgbQbExtendedIdDlg::kPriority)->SetValue("6");
        // 8191 is 2^13 - 1, the largest parameter value; it fills bits 25 to 13 right up to the
        // priority.
        dialog.Edit(VSgbQbExtendedIdDlg::kParamId)->SetValue("8191");
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(stayedOpen);
    // The low 13 bits, 0x507, come from the loaded identifier, since neither of their boxes could
    // be edited.
    EXPECT_EQ(dialog.GetExtId(), (6u << 26) | (8191u << 13) | (5u << 8) | 7u);
}

TEST_F(IdDialogsTest, NotEditableQbEditsAreDisabledAndOkKeepsTheIdentifier)
{
    VSgbQbExtendedIdDlg dialog(false, true, nullptr);
    dialog.SetExtId(0x1ABCDEF);
    DialogAnswerer answerer("qb-id-readonly", [&](wxDialog* shown) {
        // Includes priority and parameter, which are enabled when the first constructor argument
        // is true.
        for (int id : { VSgbQbExtendedIdDlg::kPriority, VSgbQbExtendedIdDlg::kParamId, VSgbQbExtendedIdDlg::kSourceId,
                 VSgbQbExtendedIdDlg::kReserved })
            EXPECT_FALSE(dialog.Edit(id)->IsEnabled()) << id;
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetExtId(), 0x1ABCDEFu);
}

// The RCI bit size of the ARINC 825 identifier: the network's value when it lies in 0 to 2, else
// the definition's default when that does, else 2, as without any definition.
TEST_F(IdDialogsTest, TheRciBitSizeComesFromTheNetworkThenTheDefaultThenTwo)
{
    const struct
    {
        const char* name;
        // DBC lines appended to a small network: BA_DEF_ defines the attribute, BA_DEF_DEF_ gives
        // its default and BA_ the network's own value. The definition's range of 0 to 10 admits 5
        // and 7, so it is the lookup that has to reject them. With value 5 and default 0 the
        // result is 0, a valid size and not a sign of a missing default.
        const char* attributes;
        int bits;
    } cases[] = {
        { "no definition", "", 2 },
        { "the network's", "BA_DEF_ \"A825RCIBitSize\" INT 0 10;\nBA_DEF_DEF_ \"A825RCIBitSize\" 0;\nBA_ \"A825RCIBitSize\" 1;\n", 1 },
        { "the default's", "BA_DEF_ \"A825RCIBitSize\" INT 0 10;\nBA_DEF_DEF_ \"A825RCIBitSize\" 0;\nBA_ \"A825RCIBitSize\" 5;\n", 0 },
        { "neither", "BA_DEF_ \"A825RCIBitSize\" INT 0 10;\nBA_DEF_DEF_ \"A825RCIBitSize\" 7;\nBA_ \"A825RCIBitSize\" 5;\n", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenBody(std::string("BU_: A\nBO_ 100 M: 8 A\n") + c.attributes, "rci.dbc");
        EXPECT_EQ(GetArinc825RciBitSize(db()), c.bits);
    }
}

} // namespace
} // namespace editor
