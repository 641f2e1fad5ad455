// The common attributes dialog and the relation definition page in real windows.
#include "editor/sheets/common_attributes_dialog.h"
#include "editor/sheets/relation_definition_page.h"

#include "editor/sheets/object_sheet.h"
#include "editor/sheets/tests/sheet_test_support.h"

#include "editor/adapters/message_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/grids/grid_makers.h"
#include "editor/viewdata/message_views.h"

#include "mfc/grid_list_ctrl.h"
#include "mfc/tests/list_layout_words.h"
#include "testing/layout_table.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>
#include <string>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// Runs the dialog modally over a two-message database and checks what it shows, stores and undoes.
// The fixture opens the file and wraps each message in a view, and those views are the selection
// the dialog works on. A DialogAnswerer has to exist before DoModal, because its callback does the
// work while the modal loop runs, and the button it clicks at the end lets DoModal return. Values
// copied out in the callback are compared afterwards. The relation page tests follow the same path
// with a page in a small sheet and open no database.
constexpr char kTwoMessages[] = R"(BU_: N1
BO_ 100 M1: 8 N1
BO_ 200 M2: 4 N1
BA_DEF_ BO_ "Delay" INT 0 1000;
BA_DEF_DEF_ "Delay" 0;
BA_ "Delay" BO_ 200 9;
)";

class CommonAttributesTest : public testing::ViewFixture
{
protected:
    // M1 has no stored Delay and stands on the default 0, while M2 stores 9, so the selection
    // mixes a default with an explicit value. The views are rebuilt on each call, one per message
    // in list order.
    void open(bool readOnly)
    {
        path = testing::WriteDbc(std::string(testing::kHeader) + kTwoMessages, "common.dbc");
        document = std::make_unique<VSgbDatabaseDocument>();
        ASSERT_TRUE(document->OpenReadOnly(path, readOnly));
        views.clear();
        for (VMessageAd* message : db().GetMessageList())
            views.push_back(std::make_unique<VSgbViewMessage>(*message, *document, 30));
    }
    // The pointers are borrowed from views and hold until it is next cleared, by open or TearDown.
    // Their order follows the message list, which makes views.back() the last selected object.
    std::vector<VSgbViewDataRoot*> selection()
    {
        std::vector<VSgbViewDataRoot*> selected;
        for (auto& view : views)
            selected.push_back(view.get());
        return selected;
    }
    void TearDown() override
    {
        // The views go first, as each was built on a message and the document that the base
        // fixture provides.
        views.clear();
        ViewFixture::TearDown();
    }
    std::vector<std::unique_ptr<VSgbViewMessage>> views;
};

TEST_F(CommonAttributesTest, ARowWithoutCheckedBoxesRecordsNothing)
{
    const struct
    {
        const char* name;
        bool readOnly;
    } cases[] = { { "writable", false }, { "read-only: no row has a box", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.readOnly);
        // Read after open, which replaces the document, so the comparison at the end covers the
        // dialog alone.
        const std::size_t before = UndoSteps();
        VSgbCommonAttributesDialog dialog(selection(), !c.readOnly);
        int boxes = 0;
        DialogAnswerer answerer("common-attributes", [&](wxDialog* shown) {
            ASSERT_GT(dialog.RowCount(), 1);
            EXPECT_FALSE(dialog.HasCheckBox(0)); // the first column never
            for (int row = 0; row < dialog.RowCount(); ++row)
                boxes += dialog.HasCheckBox(row) ? 1 : 0;
            clickButton(shown, wxID_OK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        if (c.readOnly)
            EXPECT_EQ(boxes, 0);
        EXPECT_EQ(UndoSteps(), before);
    }
}

TEST_F(CommonAttributesTest, CheckingARowShowsTheLastObjectsValue)
{
    open(false);
    VSgbCommonAttributesDialog dialog(selection(), true);
    DialogAnswerer answerer("common-attributes-check", [&](wxDialog* shown) {
        // Row 0 has no box, so the search starts at 1. If no row has one, row ends equal to
        // RowCount and the assertion reports that before the row is used.
        int row = 1;
        while (row < dialog.RowCount() && !dialog.HasCheckBox(row))
            ++row;
        ASSERT_LT(row, dialog.RowCount());
        dialog.SetChecked(row, true);
        // A dialog row number is also the column number in the message view: row 3 shows what
        // GetColumnText(3) gives. Checking takes the text from the last selected view, and
        // unchecking empties the cell again.
        EXPECT_EQ(dialog.List()->GetItemText(row, 1), views.back()->GetColumnText(static_cast<unsigned>(row)));
        dialog.SetChecked(row, false);
        EXPECT_EQ(dialog.List()->GetItemText(row, 1), "");
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// A second click on the focused row's name works its box; one on its value opens the value's edit
// box once the box is checked.
TEST_F(CommonAttributesTest, ClicksOnTheFocusedRowWorkItsBoxAndOpenItsValue)
{
    open(false);
    VSgbCommonAttributesDialog dialog(selection(), true);
    DialogAnswerer answerer("common-attributes-clicks", [&](wxDialog* shown) {
        int row = 1;
        while (row < dialog.RowCount() && !dialog.HasCheckBox(row))
            ++row;
        ASSERT_LT(row, dialog.RowCount());
        CGridListCtrlEx& list = *dialog.List();
        list.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
        // A pair of clicks must change the box once. Were both to toggle it, the box would end as
        // it began and the IsChecked expectations after clickTwice(0) would fail.
        const auto clickTwice = [&](int column) {
            list.HandleCellClick(row, column);
            list.HandleCellClick(row, column);
        };
        clickTwice(0);
        EXPECT_TRUE(dialog.IsChecked(row));
        EXPECT_EQ(list.GetInPlaceEdit(), nullptr);
        clickTwice(1);
        CInPlaceEdit* edit = list.GetInPlaceEdit();
        ASSERT_NE(edit, nullptr);
        // over the value cell (right of the name column), holding the value shown
        EXPECT_GE(edit->GetPosition().x, list.GetColumnWidth(0) - 2);
        EXPECT_EQ(edit->GetValue().utf8_string(), list.GetItemText(row, 1));
        list.EndListLabelEdit();
        clickTwice(0);
        EXPECT_FALSE(dialog.IsChecked(row));
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// The list and the buttons keep one margin to the dialog's left, right and bottom edges.
TEST_F(CommonAttributesTest, TheListAndButtonsKeepOneMarginToTheEdges)
{
    open(false);
    VSgbCommonAttributesDialog dialog(selection(), true);
    wxRect list;
    wxRect ok;
    wxRect help;
    wxSize client;
    DialogAnswerer answerer("common-attributes-margins", [&](wxDialog* shown) {
        list = dialog.List()->GetRect();
        ok = shown->FindWindow(wxID_OK)->GetRect();
        help = shown->FindWindow(wxID_HELP)->GetRect();
        client = shown->GetClientSize();
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const int left = list.x;
    // A margin of 0 would let controls flush with the edges agree with each other, so the left gap
    // has to be positive.
    EXPECT_GT(left, 0);
    // x plus width is the first pixel right of Help, so the difference is the full gap: a client
    // width of 400 with Help at 310 and 80 wide gives 400 - 390 = 10. One pixel of difference from
    // the left gap is accepted.
    EXPECT_NEAR(client.x - (help.x + help.width), left, 1) << "right of Help";
    EXPECT_NEAR(client.y - (ok.y + ok.height), left, 1) << "below the buttons";
    EXPECT_EQ(ok.y, help.y);
}

// Dark pixels of a row's icon as '#', the rest as '.'; an empty list for a row without one.
std::vector<std::string> iconPixels(CGridListCtrlEx& list, int row)
{
    // The picture comes from the list's model, under the icon role of column 0, not from the
    // screen. A blank value means no icon and gives no lines, which differs from an empty picture,
    // whose lines would be all dots.
    const vork::Variant value = list.model()->data(list.index(row, 0), vork::RoleIcon);
    std::vector<std::string> lines;
    if (vork::isBlank(value))
        return lines;
    const wxImage image = value.toBitmap().ConvertToImage();
    for (int y = 0; y < image.GetHeight(); ++y) {
        std::string line;
        // The red channel alone decides: 127 gives '#', 128 gives '.'. That suits a dark drawing
        // on a light ground; a bright red pixel would count as light.
        for (int x = 0; x < image.GetWidth(); ++x)
            line += image.GetRed(x, y) < 128 ? '#' : '.';
        lines.push_back(line);
    }
    return lines;
}

// A row's box is a 16 by 16 picture: a square two pixels in from each edge, with a tick when checked;
// the name row shows none.
TEST_F(CommonAttributesTest, TheBoxPictureIsASquareWithATickWhenChecked)
{
    open(false);
    VSgbCommonAttributesDialog dialog(selection(), true);
    std::vector<std::string> unchecked;
    std::vector<std::string> checked;
    std::vector<std::string> nameRow;
    DialogAnswerer answerer("common-attributes-pictures", [&](wxDialog* shown) {
        int row = 1;
        while (row < dialog.RowCount() && !dialog.HasCheckBox(row))
            ++row;
        ASSERT_LT(row, dialog.RowCount());
        unchecked = iconPixels(*dialog.List(), row);
        dialog.SetChecked(row, true);
        checked = iconPixels(*dialog.List(), row);
        nameRow = iconPixels(*dialog.List(), 0);
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const std::string blank(16, '.');
    const std::string edge = "..############..";
    const std::string side = "..#..........#..";
    std::vector<std::string> square { blank, blank, edge };
    // Two blank lines and the edge, ten sides, then the edge and two blank lines make 3 + 10 + 3 =
    // 16, so the comparison fixes the picture's height, and the length of each line its width.
    square.insert(square.end(), 10, side);
    square.insert(square.end(), { edge, blank, blank });
    EXPECT_EQ(unchecked, square);
    EXPECT_TRUE(nameRow.empty());
    // the tick from the left, down to its bend and up to the top right corner inside the square
    const std::vector<std::string> ticked {
        blank,
        blank,
        edge,
        side,
        "..#.........##..",
        "..#........#.#..",
        "..#.......##.#..",
        "..#.......#..#..",
        "..#.#....#...#..",
        "..#..#..##...#..",
        "..#...###....#..",
        "..#....#.....#..",
        side,
        edge,
        blank,
        blank,
    };
    EXPECT_EQ(checked, ticked);
}

// the attribute rows of two messages with their values, and the buttons
TEST_F(CommonAttributesTest, LayoutTable)
{
    open(false);
    VSgbCommonAttributesDialog dialog(selection(), true);
    DialogAnswerer answerer("common-attributes-layout", [&](wxDialog* shown) {
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/common_attributes_dialog.txt"));
        clickButton(shown, wxID_CANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // A count of 1 shows that the callback ran, without which the layout comparison would have
    // been skipped unnoticed.
    EXPECT_EQ(answerer.count(), 1);
}

TEST_F(CommonAttributesTest, OkStoresTheCheckedValueOnEverySelectedRow)
{
    InstallGridMakers();
    open(false);
    const std::size_t before = UndoSteps();
    VSgbCommonAttributesDialog dialog(selection(), true);
    DialogAnswerer answerer("common-attributes-store", [&](wxDialog* shown) {
        int row = 0;
        while (row < dialog.RowCount() && dialog.List()->GetItemText(row, 0) != "Delay")
            ++row;
        ASSERT_LT(row, dialog.RowCount());
        ASSERT_TRUE(dialog.HasCheckBox(row));
        EXPECT_FALSE(dialog.CanEditValue(row)) << "not before the box is checked";
        dialog.SetChecked(row, true);
        EXPECT_TRUE(dialog.CanEditValue(row)) << "a value the messages may change";
        dialog.SetValueText(row, "77");
        clickButton(shown, wxID_OK);
    });
    // With EXPECT, a wrong result still reaches RemoveGridMakers below; an ASSERT would return
    // from the test and leave the makers installed.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    RemoveGridMakers();
    EXPECT_EQ(UndoSteps(), before + 1) << "one undo step for the whole dialog";
    for (VMessageAd* message : db().GetMessageList()) {
        SCOPED_TRACE(message->GetName());
        const VSgbAttribute* delay = message->FindAttribute(*db().FindAttrDef("Delay"));
        ASSERT_NE(delay, nullptr);
        EXPECT_EQ(delay->GetValueText(false), "77");
    }
    auto reopened = SaveAndReopen();
    const std::string saved = qor::testing::readFile(path);
    EXPECT_NE(saved.find("BA_ \"Delay\" BO_ 100 77;"), std::string::npos) << saved;
    EXPECT_NE(saved.find("BA_ \"Delay\" BO_ 200 77;"), std::string::npos) << saved;
    // A single undo takes back both messages. M2 returns to 9, while M1 must lose its value object
    // altogether; a stored 0 would read the same as the default but would not be the former state.
    Undo();
    EXPECT_EQ(db().FindMessage("M2")->FindAttribute(*db().FindAttrDef("Delay"))->GetValueText(false), "9");
    EXPECT_EQ(db().FindMessage("M1")->FindAttribute(*db().FindAttrDef("Delay"))->GetAttrValAd(), nullptr);
}

// Smallest concrete sheet around the page. The page is a member, so it is already constructed when
// the constructor body passes its address to AddPage, and it lives as long as the sheet.
class RelationSheet : public VSgbObjectSheet
{
public:
    RelationSheet()
        : VSgbObjectSheet("ECU - Node 'E1'", nullptr, 0)
    {
        AddPage(&page);
    }
    // An empty result set reports nothing against the changes, so OK can close the sheet and
    // DoModal returns IDOK.
    VValidationResultSet ApplyChanges() override { return VValidationResultSet(); }
    // Three labels, then three values, then one flag per row; the false hides the third row, whose
    // texts are empty.
    VSgbRelationDefinitionDialog page { "ECU:", "Node:", "", "E1", "N1", "", true, true, false };
};

TEST(RelationDefinitionPage, TwoEndsShownDisabledTheThirdRowHidden)
{
    RelationSheet sheet;
    DialogAnswerer answerer("relation-definition", [&](wxDialog* shown) {
        wxWindow* page = sheet.page.GetSafeWnd();
        for (std::size_t row = 0; row < 3; ++row) {
            SCOPED_TRACE(row);
            wxWindow* value = page->FindWindow(VSgbRelationDefinitionDialog::kValueIds[row]);
            EXPECT_EQ(value->IsShown(), row < 2);
            EXPECT_FALSE(value->IsEnabled());
        }
        EXPECT_EQ(testing::TextBox(sheet.page, VSgbRelationDefinitionDialog::kValueIds[1])->GetValue(), "N1");
        EXPECT_EQ(page->FindWindow(VSgbRelationDefinitionDialog::kLabelIds[0])->GetLabel(), "ECU:");
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
}

// Each row shows its own label and value, read-only; a row not asked for is hidden with its label.
TEST(RelationDefinitionPage, EachRowShowsItsLabelAndValueOrIsHidden)
{
    struct Case
    {
        const char* name;
        std::array<bool, 3> shown;
    };
    // The flags are independent of each other. The middle-hidden case would fail if rows were
    // shown by a count from the top, as { true, false, true } would then look like two leading
    // rows.
    const Case cases[] = {
        { "all three", { true, true, true } },
        { "first only", { true, false, false } },
        { "last two", { false, true, true } },
        { "middle hidden", { true, false, true } },
    };
    const std::array<std::string, 3> labels = { "Signal:", "Message:", "Network:" };
    const std::array<std::string, 3> values = { "Speed", "M1", "Body" };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A class local to a function cannot use the function's automatic variables, so the texts
        // and flags come in through the constructor, which spreads the three arrays over the
        // page's nine arguments.
        struct Sheet : public VSgbObjectSheet
        {
            Sheet(const std::array<std::string, 3>& l, const std::array<std::string, 3>& v,
                const std::array<bool, 3>& s)
                : VSgbObjectSheet("Relation", nullptr, 0)
                , page(l[0], l[1], l[2], v[0], v[1], v[2], s[0], s[1], s[2])
            {
                AddPage(&page);
            }
            VValidationResultSet ApplyChanges() override { return VValidationResultSet(); }
            VSgbRelationDefinitionDialog page;
        } sheet(labels, values, c.shown);
        sheet.SetSavePlacement(false);
        DialogAnswerer answerer("relation-definition-rows", [&](wxDialog* shown) {
            wxWindow* page = sheet.page.GetSafeWnd();
            for (std::size_t row = 0; row < 3; ++row) {
                SCOPED_TRACE(row);
                wxWindow* label = page->FindWindow(VSgbRelationDefinitionDialog::kLabelIds[row]);
                wxTextCtrl* value = testing::TextBox(sheet.page, VSgbRelationDefinitionDialog::kValueIds[row]);
                ASSERT_NE(label, nullptr);
                ASSERT_NE(value, nullptr);
                // Texts are compared for hidden rows too: with the middle row hidden, row 1 still
                // has to hold "Message:" and "M1".
                EXPECT_EQ(label->GetLabel(), labels[row]);
                EXPECT_EQ(value->GetValue(), values[row]);
                EXPECT_EQ(label->IsShown(), c.shown[row]);
                EXPECT_EQ(value->IsShown(), c.shown[row]);
                EXPECT_FALSE(value->IsEnabled());
            }
            clickButton(shown, wxID_OK);
        });
        EXPECT_EQ(sheet.DoModal(), IDOK);
        EXPECT_EQ(answerer.count(), 1);
    }
}

// the page of a relation between three ends: every row shown, each label by its value
TEST(RelationDefinitionPage, LayoutTable)
{
    struct ThreeEnds : public VSgbObjectSheet
    {
        ThreeEnds()
            : VSgbObjectSheet("Signal - Message - Network", nullptr, 0)
        {
            AddPage(&page);
        }
        VValidationResultSet ApplyChanges() override { return VValidationResultSet(); }
        VSgbRelationDefinitionDialog page { "Signal:", "Message:", "Network:", "Speed", "M1", "Body", true, true,
            true };
    } sheet;
    sheet.SetSavePlacement(false); // the size of the sheet as made, not as an earlier one left it
    DialogAnswerer answerer("relation-definition-layout", [&](wxDialog* shown) {
        // The whole sheet window is compared, not the page alone, so what the sheet puts around
        // the page is covered as well.
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/relation_definition_page.txt"));
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(answerer.count(), 1);
}

} // namespace
} // namespace editor
