// The Attributes page in real windows, on a sheet of a message: categories, defaults with "*", edits
// and resets that reach the database only when the sheet applies, the default question, the stored
// layout, and a golden image.
#include "editor/sheets/attribute_page.h"

#include "editor/sheets/internal/apply_entity.h"
#include "editor/sheets/tests/sheet_test_support.h"

#include "editor/adapters/message_ad.h"
#include "editor/data/attribute_ad.h"
#include "editor/settings/editor_settings.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/message_views.h"

#include "mfc/grid_list_ctrl.h"
#include "mfc/tests/list_layout_words.h"
#include "testing/layout_table.h"
#include "testing/testsupport.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <algorithm>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// Runs the Attributes page in real sheets, mostly on the message of this body. The page works on
// its own copy of the attributes: cell() reads what it shows, stored() what the database holds,
// and the two meet when the sheet applies. AttributesSheet applies through the entity protocol,
// while RelationLessSheet merely hosts a page. Open categories and column widths are read from the
// profile, so tests write them before a sheet opens. GenMsgCycle has a value of its own, 20 over
// the default 100, and the other attributes start on their defaults. Two fixtures at the end link
// the page to a bus type text and a priority number kept outside it.
constexpr char kMessageBody[] = R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_ BO_ "GenMsgCycle" INT 0 1000;
BA_DEF_ BO_ "GenMsgSendType" ENUM "cyclic","spontaneous";
BA_DEF_ BO_ "Delay" INT 0 1000;
BA_DEF_ BO_ "Note" STRING;
BA_DEF_DEF_ "GenMsgCycle" 100;
BA_DEF_DEF_ "GenMsgSendType" "cyclic";
BA_DEF_DEF_ "Delay" 0;
BA_DEF_DEF_ "Note" "none";
BA_ "GenMsgCycle" BO_ 100 20;
)";

// A message's sheet with only the Attributes page, applied through the entity protocol.
class AttributesSheet : public VSgbEntitySheet
{
public:
    AttributesSheet(VSgbViewMessage& view, VSgbAttrCategories categories)
        : VSgbEntitySheet(view.GetDocument(), "Message 'M1'", nullptr, 0, nullptr)
        , mView(view)
        , page(view, std::move(categories))
    {
        // The sheet gets the address of its own member, so page and sheet live equally long.
        AddPage(&page);
    }
    // Passes ApplyEntity a function that writes the page's values into a copy of the message. The
    // stored message is left to the protocol, which compares, assigns and records the undo step.
    VValidationResultSet ApplyChanges() override
    {
        return sheet_apply::ApplyEntity(
            *this, mView.GetData(), [this](VMessageAd& copy) { page.ApplyAttributesTo(copy); }, { &page },
            "GetDocument().AssignObject(mViewMessage.GetData(), newMessage, doneCommands)", "test", 1);
    }

    VSgbViewMessage& mView;
    VSgbUserAttributeListDialog page;
};

// A sheet that only shows a page; nothing is applied.
class RelationLessSheet : public VSgbObjectSheet
{
public:
    explicit RelationLessSheet(CPropertyPage& page)
        : VSgbObjectSheet("Network", nullptr, 0)
    {
        // The page belongs to the caller and has to outlive the sheet, which is why the tests
        // declare it first.
        AddPage(&page);
    }
    // An empty result reports no error, so OK closes the sheet. What a test then finds changed was
    // done by the page and not by an apply.
    VValidationResultSet ApplyChanges() override { return VValidationResultSet(); }
};

// The text of an attribute's value column. An attribute in a collapsed category has no row (RowOf
// gives -1), so a marker text is returned and a failed comparison shows the reason.
std::string cell(VSgbUserAttributeListDialog& page, const std::string& name)
{
    const int row = page.RowOf(name);
    return row < 0 ? "<not shown>" : page.Grid()->GetItemText(row, 1);
}

class AttributePageTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kMessageBody, "attributes.dbc");
        view = std::make_unique<VSgbViewMessage>(*db().GetMessageList().front(), *document, 30);
    }
    void TearDown() override
    {
        // The view refers to the document and its message, so it has to go before the base class
        // tears them down.
        view.reset();
        ViewFixture::TearDown();
    }
    // Reads through the view's message, so it shows the state of the database and not the page's
    // copy. This is how the tests tell an edit on the page from an applied one.
    VSgbAttribute& stored(const std::string& name)
    {
        for (const VSgbAttribute& attribute : view->GetData().GetAttributeList())
            if (attribute.GetAttrDefAd()->GetName() == name)
                return const_cast<VSgbAttribute&>(attribute);
        ADD_FAILURE() << name;
        // The failure is already recorded. The first attribute is returned just so that the
        // reference is a valid one.
        return const_cast<VSgbAttribute&>(view->GetData().GetAttributeList().front());
    }
    /// Opens the sheet, lets the test work on its page, then OK (applied) or Cancel.
    int run(const VSgbAttrCategories& categories, const std::function<void(VSgbUserAttributeListDialog&)>& work,
        bool ok, const char* shot)
    {
        AttributesSheet sheet(*view, categories);
        DialogAnswerer answerer(shot, [&](wxDialog* shown) {
            // The work comes before the button, so its edits are on the page when OK applies or
            // Cancel drops them.
            work(sheet.page);
            clickButton(shown, ok ? wxID_OK : wxID_CANCEL);
        });
        return RunObjectSheet(sheet);
    }

    std::unique_ptr<VSgbViewMessage> view;
};

TEST_F(AttributePageTest, CategoriesTakeTheirPatternsAndDefaultsShowWithAStar)
{
    // 1 stores the category as open, 0 as collapsed.
    WriteAppProfileInt(kAttributeGridSection, "Generic", 1);
    run({ { "Generic", { "Gen*" } }, { "Nothing", { "Absent" } } },
        [](VSgbUserAttributeListDialog& page) {
            std::vector<std::string> rows;
            for (const VSgbTreeRows::Node* node : page.Rows().Rows())
                rows.push_back(node->text);
            // "Nothing" has no row because its pattern matches no attribute. The attributes that
            // no pattern takes follow at the end under a group of their own.
            EXPECT_EQ(rows, (std::vector<std::string> { "Generic", "GenMsgCycle", "GenMsgSendType",
                                "No category assigned", "Delay", "Note" }));
            EXPECT_EQ(cell(page, "GenMsgCycle"), "20"); // its own value
            EXPECT_EQ(cell(page, "Delay"), "0*");
            EXPECT_EQ(cell(page, "GenMsgSendType"), "cyclic*");
            page.Select(page.RowOf("GenMsgCycle"));
            // The definition line gives the default 100, although the row itself shows the
            // attribute's own value 20.
            EXPECT_EQ(page.GetDefinitionText(), "Integer [ 0 ... 1000 ] - 100*");
            EXPECT_TRUE(page.ResetButton()->IsEnabled());
            EXPECT_FALSE(page.ReadButton()->IsEnabled());
        },
        false, "attribute-page");
}

TEST_F(AttributePageTest, SelectingTheCategoryRowAboveClearsTheDefinitionAndTheButtons)
{
    // Without categories all attributes stand under a single group row, which is row 0.
    run({},
        [](VSgbUserAttributeListDialog& page) {
            ASSERT_EQ(page.Grid()->GetItemText(0, 0), "No category assigned");
            page.Select(page.RowOf("GenMsgCycle"));
            // Makes sure that text and button are set first. Otherwise the empty state expected
            // below could simply be the state on opening.
            ASSERT_EQ(page.GetDefinitionText(), "Integer [ 0 ... 1000 ] - 100*");
            ASSERT_TRUE(page.ResetButton()->IsEnabled());
            page.Select(0);
            EXPECT_EQ(page.GetDefinitionText(), "");
            EXPECT_FALSE(page.ResetButton()->IsEnabled());
        },
        false, "attribute-page-category-row");
}

// The definition line names each row's value type, the range only for numbers, and the default.
TEST_F(AttributePageTest, TheDefinitionLineNamesTheValueTypeOfEachRow)
{
    run({},
        [](VSgbUserAttributeListDialog& page) {
            const struct
            {
                const char* row;
                const char* definition;
            } rows[] = {
                { "Delay", "Integer [ 0 ... 1000 ] - 0*" },
                { "GenMsgSendType", "Enumeration - cyclic*" },
                { "Note", "String - none*" },
            };
            for (const auto& r : rows) {
                SCOPED_TRACE(r.row);
                // A state of 0 with the selected bit as mask takes the selection from every row.
                // The row selected next is then the only one, and the line describes that row
                // alone.
                for (int row = 0; row < page.Grid()->GetItemCount(); ++row)
                    page.Grid()->SetItemState(row, 0, LVIS_SELECTED);
                page.Select(page.RowOf(r.row));
                EXPECT_EQ(page.GetDefinitionText(), r.definition);
                EXPECT_FALSE(page.ReadButton()->IsEnabled()) << "not a file";
            }
        },
        false, "attribute-page-definitions");
}

// A number definition turned float or hex names that type in the definition line with its range.
TEST_F(AttributePageTest, TheDefinitionLineNamesFloatAndHexDefinitions)
{
    const struct
    {
        const char* name;
        int type;
        // What the definition line has to start with. For float and hex the way the range is
        // written is left open, while the integer row gives the whole line.
        const char* prefix;
    } cases[] = {
        { "float", AttrValueType_Float, "Float [ " },
        { "hex", AttrValueType_Hex, "Hex [ " },
        { "integer", AttrValueType_Integer, "Integer [ 0 ... 1000 ] - 0*" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VAttrDefAd* delay = db().FindAttrDef("Delay");
        ASSERT_NE(delay, nullptr);
        // The change is made on a copy and assigned through the document, as a sheet would do it.
        // The pointer to the stored definition stays usable, as the assertion on its type shows.
        VAttrDefAd changed(*delay);
        ASSERT_EQ(changed.SetValueType(c.type).Code(), 0);
        // Result types below 120 are accepted here, so a mere notice about the changed type does
        // not end the test.
        ASSERT_LT(document->AssignObject(*delay, changed).Type(), 120);
        ASSERT_EQ(delay->GetValueType(), c.type);
        std::string definition;
        run({},
            [&](VSgbUserAttributeListDialog& page) {
                page.Select(page.RowOf("Delay"));
                definition = page.GetDefinitionText();
            },
            false, "attribute-page-number-types");
        // rfind with position 0 can match only at the very start, so this asks whether the line
        // begins with the prefix.
        EXPECT_EQ(definition.rfind(c.prefix, 0), 0u) << definition;
        EXPECT_NE(definition.find(" ... "), std::string::npos) << definition;
    }
}

// One validation observer at a time: a second is refused, and only the attached one detaches.
TEST_F(AttributePageTest, OnlyTheAttachedValidationObserverDetaches)
{
    struct Observer : IValidationObserver
    {
        VValidationResultSet ValidateObject() override { return {}; }
    } first, second;
    // The page is used without a sheet or window, since the observer's slot does not depend on
    // them.
    VSgbUserAttributeListDialog page(*view, {});
    EXPECT_FALSE(page.DetachValidationObserver(&first));
    EXPECT_TRUE(page.AttachValidationObserver(&first));
    EXPECT_FALSE(page.AttachValidationObserver(&second));
    // The refused second observer must not be able to remove the first one, which the next line
    // shows to be still attached.
    EXPECT_FALSE(page.DetachValidationObserver(&second));
    EXPECT_TRUE(page.DetachValidationObserver(&first));
    EXPECT_FALSE(page.DetachValidationObserver(&first));
    // The slot is free again after the detach, so the observer refused earlier is taken now.
    EXPECT_TRUE(page.AttachValidationObserver(&second));
    EXPECT_TRUE(page.DetachValidationObserver(&second));
}

// A file attribute shows its value in its row like the other types do.
TEST_F(AttributePageTest, AFileAttributeShowsItsValue)
{
    VAttrDefAd* note = db().FindAttrDef("Note");
    ASSERT_NE(note, nullptr);
    // Turns the string attribute into a file attribute, again through a copy. The default "none"
    // survives the change of type and is what the row has to show.
    VAttrDefAd asFile(*note);
    ASSERT_EQ(asFile.SetValueType(AttrValueType_File).Code(), 0);
    ASSERT_LT(document->AssignObject(*note, asFile).Type(), 120);
    ASSERT_EQ(note->GetValueType(), AttrValueType_File);
    run({},
        [](VSgbUserAttributeListDialog& page) {
            EXPECT_EQ(cell(page, "Note"), "none*");
            EXPECT_EQ(cell(page, "Delay"), "0*");
        },
        false, "attribute-page-file");
}

TEST_F(AttributePageTest, ResetAndNewValuesReachTheDatabaseOnlyWhenTheSheetApplies)
{
    const std::size_t before = UndoSteps();
    ASSERT_EQ(run({},
                  [&](VSgbUserAttributeListDialog& page) {
                      page.Select(page.RowOf("GenMsgCycle"));
                      page.OnReset();
                      // Reset drops the own value 20, so the row falls back to the default 100,
                      // marked with a star.
                      EXPECT_EQ(cell(page, "GenMsgCycle"), "100*");
                      EXPECT_TRUE(page.IsModified());
                      EXPECT_TRUE(page.CommitValue(page.RowOf("Delay"), "7"));
                      EXPECT_EQ(cell(page, "Delay"), "7");
                      // nothing in the database yet
                      EXPECT_NE(stored("GenMsgCycle").GetAttrValAd(), nullptr);
                      // No stored value means that the attribute is on its default. The 7 is on
                      // the page so far and nowhere else.
                      EXPECT_EQ(stored("Delay").GetAttrValAd(), nullptr);
                  },
                  true, "attribute-page-apply"),
        IDOK);
    EXPECT_EQ(stored("GenMsgCycle").GetAttrValAd(), nullptr); // deleted
    ASSERT_NE(stored("Delay").GetAttrValAd(), nullptr); // created
    EXPECT_EQ(stored("Delay").GetAttrValAd()->GetNumberValue(), 7.0);
    // One value deleted and one created, both by the same OK, make a single step.
    EXPECT_EQ(UndoSteps(), before + 1);
    Undo();
    ASSERT_NE(stored("GenMsgCycle").GetAttrValAd(), nullptr);
    // Undo brings back the deleted value with its number 20 and removes the created one.
    EXPECT_EQ(stored("GenMsgCycle").GetAttrValAd()->GetNumberValue(), 20.0);
    EXPECT_EQ(stored("Delay").GetAttrValAd(), nullptr);

    // Cancel leaves everything as it was
    run({}, [](VSgbUserAttributeListDialog& page) { EXPECT_TRUE(page.CommitValue(page.RowOf("Delay"), "9")); },
        false, "attribute-page-cancel");
    // Same state as after the Undo: the 9 typed on the cancelled page left nothing behind.
    EXPECT_EQ(stored("Delay").GetAttrValAd(), nullptr);
}

// Unlike an entity sheet, which joins its applies into one step, a relation records a step for
// each apply that changes something.
TEST_F(AttributePageTest, ARelationSheetsApplyIsAnUndoStepOfItsOwnEachTime)
{
    const std::size_t before = UndoSteps();
    VSgbUserAttributeListDialog page(*view, true, {});
    RelationLessSheet sheet(page);
    // Stands in for the apply of a relation's sheet. The page writes into a copy, and the page is
    // passed along so that its changed mark can be read and cleared.
    const auto apply = [&] {
        return sheet_apply::ApplyRelation(*document, view->GetData(), [&](VMessageAd& copy) { page.ApplyAttributesTo(copy); },
            &page, "GetDocument().AssignObject(mViewMessage.GetData(), modMessage)", "test", 1);
    };
    DialogAnswerer answerer("attribute-page-relation", [&](wxDialog* shown) {
        EXPECT_EQ(apply().Type(), 0); // unchanged: nothing recorded
        EXPECT_EQ(UndoSteps(), before);
        EXPECT_TRUE(page.CommitValue(page.RowOf("Delay"), "3"));
        EXPECT_EQ(apply().Type(), 0);
        // The cleared mark lets the next edit count as a new change, which then gives the second
        // step.
        EXPECT_FALSE(page.IsModified());
        EXPECT_TRUE(page.CommitValue(page.RowOf("Delay"), "4"));
        EXPECT_EQ(apply().Type(), 0);
        clickButton(shown, wxID_CANCEL);
    });
    sheet.DoModal();
    // Two edits, to 3 and then to 4, give two steps. The unchanged apply added none, and the
    // cancel takes neither of them back.
    EXPECT_EQ(UndoSteps(), before + 2);
    ASSERT_NE(stored("Delay").GetAttrValAd(), nullptr);
    EXPECT_EQ(stored("Delay").GetAttrValAd()->GetNumberValue(), 4.0);
}

TEST_F(AttributePageTest, TypingTheDefaultAsksAndTheAnswerBecomesTheNextDefaultButton)
{
    namespace pui = platform::ui;
    run({},
        [&](VSgbUserAttributeListDialog& page) {
            const struct
            {
                const char* name;
                int answer;
                const char* shown;
                bool ownValue;
            } cases[] = {
                { "Yes: back to the default", pui::IDYES, "100*", false },
                { "No: an own value equal to the default", pui::IDNO, "100", true },
                { "Yes again", pui::IDYES, "100*", false },
            };
            // The button expected as the default in the next question. It starts with Yes and then
            // follows the last answer.
            bool expectYesDefault = true;
            for (const auto& c : cases) {
                SCOPED_TRACE(c.name);
                // The boxes are cleared for each round, so that the count of 1 and the index 0
                // mean this round's question.
                ui.clear();
                ui.answer(c.answer);
                const int row = page.RowOf("GenMsgCycle");
                EXPECT_TRUE(page.CommitValue(row, "100"));
                ASSERT_EQ(ui.boxes().size(), 1u);
                EXPECT_NE(ui.boxes()[0].text.find("corresponds to the attribute default"), std::string::npos);
                // Yes is the first button, so it is the default when the flag for the second one
                // is not set. After the No of the second round, the third question has to carry
                // the flag.
                EXPECT_EQ((ui.boxes()[0].style & pui::MB_DEFBUTTON2) == 0, expectYesDefault);
                EXPECT_EQ(cell(page, "GenMsgCycle"), c.shown);
                // Yes leaves no value object and the text "100*", No leaves one with the same
                // number and the text "100". The star is thus the visible sign of that difference.
                EXPECT_EQ(page.AttributeAt(row)->GetAttrValAd() != nullptr, c.ownValue);
                expectYesDefault = c.answer == pui::IDYES;
            }
            ui.clear();
            // 5000 is over the maximum 1000, so it is refused with a message, and the row keeps
            // its value.
            EXPECT_FALSE(page.CommitValue(page.RowOf("GenMsgCycle"), "5000")); // above the maximum
            EXPECT_FALSE(ui.boxes().empty());
        },
        false, "attribute-page-default");
}

TEST_F(AttributePageTest, TheLayoutIsRestoredFromTheProfile)
{
    const struct
    {
        const char* name;
        int stored; // -1: no stored value
        int attrWidth;
        int valueWidth;
    } cases[] = { { "narrow widths", 5, 20, 20 }, { "normal widths", 150, 150, 150 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both columns get the same stored width. 5 is too narrow and comes back as 20, 150 is
        // kept.
        WriteAppProfileInt(kAttributeGridSection, "AttrColWidth", c.stored);
        WriteAppProfileInt(kAttributeGridSection, "ValueColWidth", c.stored);
        // 0 stores the category as collapsed.
        WriteAppProfileInt(kAttributeGridSection, "Folded", 0);
        run({ { "Folded", { "Gen*" } }, { "Fresh category", { "Delay" } } },
            [&](VSgbUserAttributeListDialog& page) {
                EXPECT_EQ(page.Grid()->GetColumnWidth(0), c.attrWidth);
                EXPECT_EQ(page.Grid()->GetColumnWidth(1), c.valueWidth);
                EXPECT_EQ(page.RowOf("GenMsgCycle"), -1); // collapsed category
                EXPECT_GE(page.RowOf("Delay"), 0); // never seen: expanded
                // Row 0 is the collapsed category "Folded". It is opened here and closed again
                // below, so that it is collapsed when the sheet saves its layout.
                page.Toggle(0);
                EXPECT_GE(page.RowOf("GenMsgCycle"), 0);
                page.Toggle(0);
                // Rows outside the list and an attribute's row have nothing to toggle.
                const int rowCount = page.Grid()->GetItemCount();
                const int delay = page.RowOf("Delay");
                // -1 and the row count lie just outside the list, before the first and after the
                // last row. Each must leave the rows as they were.
                for (const int row : { -1, rowCount, delay }) {
                    SCOPED_TRACE(row);
                    page.Toggle(row);
                    EXPECT_EQ(page.Grid()->GetItemCount(), rowCount);
                    EXPECT_EQ(page.RowOf("Delay"), delay);
                    EXPECT_EQ(page.RowOf("GenMsgCycle"), -1);
                }
            },
            false, "attribute-page-layout");
        // The fallback 1 is the opposite of the expected 0, so an entry missing from the profile
        // would fail the check. The next line does the same the other way round.
        EXPECT_EQ(GetAppProfileInt(kAttributeGridSection, "Folded", 1), 0); // saved collapsed again
        EXPECT_EQ(GetAppProfileInt(kAttributeGridSection, "Fresh category", 0), 1);
    }
}

// The widths and both categories' states are stored first, so that the picture does not depend on
// what an earlier test left in the profile.
TEST_F(AttributePageTest, GoldenImageOfCollapsedAndExpandedCategories)
{
    WriteAppProfileInt(kAttributeGridSection, "AttrColWidth", 180);
    WriteAppProfileInt(kAttributeGridSection, "ValueColWidth", 100);
    WriteAppProfileInt(kAttributeGridSection, "Generic", 0);
    WriteAppProfileInt(kAttributeGridSection, "No category assigned", 1);
    run({ { "Generic", { "Gen*" } } },
        [](VSgbUserAttributeListDialog& page) {
            CGridListCtrlEx* grid = page.Grid();
            // Delay selected with the tree column current: its frame keeps clear of the lines.
            page.Select(2);
            grid->SetCurColumn(0);
            grid->Refresh();
            grid->Update();
            // Lets pending paint events run, so that the buffer copied next shows the new
            // selection.
            qor::testing::pumpFor(100);
            const wxImage image = grid->bufferImage().ConvertToImage();
            ASSERT_TRUE(image.IsOk());
            // An empty text means that the picture matches. Otherwise the text says what differs
            // and is printed by the failed check.
            EXPECT_EQ(compareGolden(image, "attribute_page_categories.png", 8), "");
        },
        false, "attribute-page-golden");
}

// A second click on a value opens its editor: an edit box holding the value, the values of an
// enumeration in a choice; the name column opens nothing, and after a refused value the next click
// is taken for the refusal's and opens nothing either.
TEST_F(AttributePageTest, ASecondClickOnAValueOpensItsEditorAndAfterARefusalTheNextOneDoesNot)
{
    run({},
        [&](VSgbUserAttributeListDialog& page) {
            CGridListCtrlEx& grid = *page.Grid();
            // a click in another column than the last one only moves there; the next one asks for an edit
            const auto click = [&](const char* name, int column) {
                const int row = page.RowOf(name);
                page.Select(row);
                // The handler is called directly, without a mouse event, so the row gets focus and
                // selection by hand as a real click would give them.
                grid.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
                grid.HandleCellClick(row, column);
            };
            const auto clickTwice = [&](const char* name, int column) {
                click(name, column);
                click(name, column);
            };
            // Looks for the combo box among the children of the grid and then of its viewport, and
            // takes a visible one only, since a closed box may still exist hidden.
            const auto choice = [&]() -> wxComboBox* {
                for (wxWindow* child : grid.GetChildren())
                    if (auto* box = dynamic_cast<wxComboBox*>(child); box && box->IsShown())
                        return box;
                for (wxWindow* child : grid.viewport()->GetChildren())
                    if (auto* box = dynamic_cast<wxComboBox*>(child); box && box->IsShown())
                        return box;
                return nullptr;
            };
            clickTwice("GenMsgCycle", 0);
            EXPECT_EQ(grid.GetInPlaceEdit(), nullptr) << "the name column";
            clickTwice("GenMsgCycle", 1);
            ASSERT_NE(grid.GetInPlaceEdit(), nullptr);
            EXPECT_EQ(grid.GetInPlaceEdit()->GetValue().utf8_string(), "20");
            // Closes the editor, so that what the next clicks open can be told from what was open
            // already.
            grid.EndListLabelEdit();
            EXPECT_EQ(choice(), nullptr);

            ui.clear();
            // The refused value sets up the state under test: the click that follows is used up
            // and opens nothing.
            EXPECT_FALSE(page.CommitValue(page.RowOf("Delay"), "5000"));
            EXPECT_FALSE(ui.boxes().empty());
            click("Delay", 1);
            EXPECT_EQ(grid.GetInPlaceEdit(), nullptr) << "taken for the refusal";
            click("Delay", 1);
            ASSERT_NE(grid.GetInPlaceEdit(), nullptr);
            // The editor holds the value in force, neither the refused 5000 nor the star that the
            // row shows behind a default.
            EXPECT_EQ(grid.GetInPlaceEdit()->GetValue().utf8_string(), "0");
            grid.EndListLabelEdit();

            clickTwice("GenMsgSendType", 1);
            EXPECT_EQ(grid.GetInPlaceEdit(), nullptr);
            wxComboBox* values = choice();
            ASSERT_NE(values, nullptr);
            // The two values that the body gives the enumeration. The current one is preset
            // without its star.
            EXPECT_EQ(values->GetCount(), 2u);
            EXPECT_EQ(values->GetString(1), "spontaneous");
            EXPECT_EQ(values->GetValue(), "cyclic");
        },
        false, "attribute-page-clicks");
}

// A value typed into its edit box and committed with the keyboard, Return or Tab, as a user does:
// the box goes only after the key's event is over, the page shows the value and OK stores it. In
// both themes, photographed with the committed value.
TEST_F(AttributePageTest, AValueCommittedWithReturnOrTabIsKeptAndStored)
{
    const struct
    {
        const char* name;
        int key;
        int theme;
        // Differs from row to row, so a value left over from an earlier round cannot pass for the
        // one just typed.
        const char* value;
    } cases[] = {
        { "return-light", WXK_RETURN, 0, "50" },
        { "tab-light", WXK_TAB, 0, "60" },
        { "return-dark", WXK_RETURN, 1, "70" },
        { "tab-dark", WXK_TAB, 1, "80" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThemeScope theme(c.theme);
        run({},
            [&](VSgbUserAttributeListDialog& page) {
                CGridListCtrlEx& grid = *page.Grid();
                const int row = page.RowOf("GenMsgCycle");
                page.Select(row);
                grid.SetItemState(row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
                // The simulated keys go to whatever window has the focus, so the grid needs it
                // before its editor opens.
                ASSERT_TRUE(focusForTyping(grid.viewport()));
                // The first click makes the value column current, the second asks for the edit.
                grid.HandleCellClick(row, 1);
                grid.HandleCellClick(row, 1);
                // A weak reference turns null when the window is destroyed. It allows a check on
                // the box itself after the grid has stopped reporting it.
                wxWeakRef<wxWindow> box(grid.GetInPlaceEdit());
                ASSERT_TRUE(box);
                ASSERT_TRUE(qor::testing::pumpUntil([&] { return wxWindow::FindFocus() == box.get(); }));
                // Selects the old value, so that the typed digits replace it. Otherwise 50 could
                // end up beside the existing number.
                grid.GetInPlaceEdit()->SelectAll();
                wxUIActionSimulator sim;
                sim.Text(c.value);
                // Simulated keys arrive through the event loop, so the commit key has to wait
                // until the whole text is in the box.
                ASSERT_TRUE(qor::testing::pumpUntil([&] { return grid.GetInPlaceEdit() && grid.GetInPlaceEdit()->GetValue() == c.value; }));
                sim.Char(c.key);
                ASSERT_TRUE(qor::testing::pumpUntil([&] { return grid.GetInPlaceEdit() == nullptr; }));
                // A separate wait from the one before: the grid gives up its editor first, and the
                // window is destroyed later, once the key's event is over.
                ASSERT_TRUE(qor::testing::pumpUntil([&] { return !box; }));
                EXPECT_EQ(cell(page, "GenMsgCycle"), c.value);
                saveScreenshot(page.GetSafeWnd(), std::string("attribute-page-committed-") + c.name);
            },
            true, (std::string("attribute-page-commit-") + c.name).c_str());
        // Read after the sheet was closed with OK, so this is the database's value and not the
        // page's.
        EXPECT_EQ(stored("GenMsgCycle").GetValueText(false), c.value);
    }
}

// the rows of one open category and the rest, a selected row's definition and the buttons
TEST_F(AttributePageTest, LayoutTable)
{
    // Widths and open categories decide positions in the table, so they are fixed before the sheet
    // is made.
    WriteAppProfileInt(kAttributeGridSection, "AttrColWidth", 180);
    WriteAppProfileInt(kAttributeGridSection, "ValueColWidth", 100);
    WriteAppProfileInt(kAttributeGridSection, "Generic", 1);
    AttributesSheet sheet(*view, { { "Generic", { "Gen*" } } });
    sheet.SetSavePlacement(false); // the size of the sheet as made, not as an earlier one left it
    DialogAnswerer answerer("attribute-page-layout", [&](wxDialog* shown) {
        sheet.page.Select(sheet.page.RowOf("GenMsgCycle"));
        EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, QOR_TEST_DATA "/layouts/attribute_page.txt"));
        clickButton(shown, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
    // The comparison runs inside the callback, so the count proves that it took place.
    EXPECT_EQ(answerer.count(), 1);
}

// Names longer than a narrow attribute column end in dots within it.
TEST_F(AttributePageTest, GoldenImageOfNamesCutToANarrowColumn)
{
    WriteAppProfileInt(kAttributeGridSection, "AttrColWidth", 90);
    WriteAppProfileInt(kAttributeGridSection, "ValueColWidth", 60);
    WriteAppProfileInt(kAttributeGridSection, "Generic", 1);
    WriteAppProfileInt(kAttributeGridSection, "No category assigned", 1);
    run({ { "Generic", { "Gen*" } } },
        [](VSgbUserAttributeListDialog& page) {
            CGridListCtrlEx* grid = page.Grid();
            // Checks that the stored width was taken. At a wider column the names would fit and
            // the picture would not show the dots.
            ASSERT_EQ(grid->GetColumnWidth(0), 90);
            grid->Refresh();
            grid->Update();
            const wxImage image = grid->bufferImage().ConvertToImage();
            ASSERT_TRUE(image.IsOk());
            EXPECT_EQ(compareGolden(image, "attribute_page_narrow.png", 8), "");
        },
        false, "attribute-page-narrow");
}

// The current tree cell frames its name whole while the name and a margin of two pixels fit right of
// the picture; one pixel less and the name ends in dots.
TEST_F(AttributePageTest, TheCurrentTreeCellShowsItsNameWholeWhileItFitsWithItsMargin)
{
    WriteAppProfileInt(kAttributeGridSection, "AttrColWidth", 240);
    WriteAppProfileInt(kAttributeGridSection, "ValueColWidth", 60);
    WriteAppProfileInt(kAttributeGridSection, "Generic", 0);
    WriteAppProfileInt(kAttributeGridSection, "No category assigned", 1);
    run({ { "Generic", { "Gen*" } } },
        [](VSgbUserAttributeListDialog& page) {
            CGridListCtrlEx* grid = page.Grid();
            const int row = page.RowOf("Delay");
            ASSERT_GE(row, 0);
            // Delay is selected and column 0 made current, since the frame under test is drawn for
            // the current cell.
            page.Select(row);
            grid->SetCurColumn(0);
            int textWidth = 0;
            {
                // Measured with the grid's own font. The block releases the device context before
                // the grid is drawn again.
                wxClientDC dc(grid);
                dc.SetFont(grid->GetFont());
                textWidth = dc.GetTextExtent("Delay").x;
            }
            ASSERT_GT(textWidth, 10);
            // The frame starts right of the row's picture: a category's row is one level deep, its
            // attribute's two, each level an image width, and the picture another.
            const wxRect cell = grid->CellClientRect(row, 0);
            // Two levels and the picture take three image widths of 16, so the frame starts 3 * 16
            // + 2 = 50 pixels right of the cell's edge.
            const int textLeft = cell.x + 3 * 16 + 2;
            // The name's pixels inside the frame at a column width.
            const auto name = [&](int width) {
                // Draws the grid at the given width and cuts out the inside of the frame, without
                // its border. The cut stays the same for all widths, so two pictures can be
                // compared directly.
                grid->SetColumnWidth(0, width);
                grid->Refresh();
                grid->Update();
                qor::testing::pumpFor(50);
                const wxImage image = grid->bufferImage().ConvertToImage();
                return image.GetSubImage(wxRect(textLeft + 2, cell.y + 1, textWidth - 1, cell.height - 2));
            };
            const auto same = [](const wxImage& a, const wxImage& b) {
                // A wxImage keeps three bytes per pixel, hence the factor 3. The sizes are
                // compared first, so the second buffer is not read past its end.
                return a.GetSize() == b.GetSize()
                    && std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
            };
            // The reference is taken at 240 pixels, where the name has plenty of room.
            const wxImage whole = name(240);
            ASSERT_TRUE(whole.IsOk());
            // 50 pixels before the frame, a margin of 2 and the name: a name 30 pixels wide needs
            // a column of 82, and at 81 it has to end in dots.
            const int fits = textLeft - cell.x + 2 + textWidth; // the frame is exactly name and margin wide
            const struct
            {
                int width;
                bool whole;
            } cases[] = { { fits + 10, true }, { fits + 1, true }, { fits, true }, { fits - 1, false }, { fits - 4, false } };
            for (const auto& c : cases) {
                SCOPED_TRACE(c.width - fits);
                EXPECT_EQ(same(name(c.width), whole), c.whole);
            }
        },
        false, "attribute-page-current-name");
}

TEST_F(AttributePageTest, TheBoxADoubleClickAndTheNumberPadOpenAndCloseACategory)
{
    WriteAppProfileInt(kAttributeGridSection, "Generic", 0);
    WriteAppProfileInt(kAttributeGridSection, "No category assigned", 1);
    run({ { "Generic", { "Gen*" } } },
        [](VSgbUserAttributeListDialog& page) {
            CGridListCtrlEx* grid = page.Grid();
            grid->Update();
            qor::testing::pumpFor(50);
            // The simulator wants screen positions. x counts from the left edge of the cell, and
            // the height is the middle of the row.
            const auto screenOf = [grid](int row, int x) {
                const wxRect cell = grid->CellClientRect(row, 0);
                return grid->viewport()->ClientToScreen(wxPoint(cell.x + x, cell.y + cell.height / 2));
            };
            ASSERT_EQ(grid->GetItemCount(), 4); // Generic (closed), No category assigned with Delay, Note
            wxUIActionSimulator sim;
            // The box of a first-level row sits in the middle of the first image width.
            sim.MouseMove(screenOf(0, 8));
            qor::testing::pumpFor(30);
            sim.MouseClick();
            // The click is handled by the event loop, so the test waits for the row count: 4 rows
            // and the two attributes of Generic make 6.
            ASSERT_TRUE(qor::testing::pumpUntil([grid] { return grid->GetItemCount() == 6; }))
                << "the box opens Generic";
            EXPECT_EQ(cell(page, "GenMsgCycle"), "20");
            // A click on the text does not toggle.
            sim.MouseMove(screenOf(0, 60));
            qor::testing::pumpFor(30);
            sim.MouseClick();
            qor::testing::pumpFor(50);
            EXPECT_EQ(grid->GetItemCount(), 6);
            // The pointer has not moved since the single click, so the same spot ignores one click
            // and answers a double click.
            sim.MouseDblClick();
            ASSERT_TRUE(qor::testing::pumpUntil([grid] { return grid->GetItemCount() == 4; }))
                << "a double click closes it";

            // Sends the key straight to the viewport's handler. It is processed before the call
            // returns, so no waiting is needed after it.
            const auto key = [grid](int code) {
                wxKeyEvent event(wxEVT_KEY_DOWN);
                event.m_keyCode = code;
                grid->viewport()->GetEventHandler()->ProcessEvent(event);
            };
            // The keys act on the selected row, which has to be the category.
            page.Select(0);
            key(WXK_NUMPAD_SUBTRACT);
            EXPECT_EQ(grid->GetItemCount(), 4) << "closing a closed category does nothing";
            key(WXK_NUMPAD_ADD);
            EXPECT_EQ(grid->GetItemCount(), 6);
            key(WXK_NUMPAD_ADD);
            EXPECT_EQ(grid->GetItemCount(), 6) << "opening an open category does nothing";
            key(WXK_NUMPAD_SUBTRACT);
            EXPECT_EQ(grid->GetItemCount(), 4);
            // The multiply key opens the collapsed category as the plus key does, back to 6 rows.
            key(WXK_NUMPAD_MULTIPLY);
            EXPECT_EQ(grid->GetItemCount(), 6);
        },
        false, "attribute-page-tree-keys");
}

} // namespace
} // namespace editor

#include "editor/adapters/network_ad.h"
#include "editor/viewdata/network_views.h"

namespace editor {
namespace {

// BusType belongs to the network and has no value of its own, so its row shows the default "CAN"
// with a star unless a linked text replaces it.
constexpr char kNetworkBody[] = R"(BU_: N1
BO_ 100 M1: 8 N1
BA_DEF_ "BusType" STRING;
BA_DEF_DEF_ "BusType" "CAN";
)";

class BusTypeTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kNetworkBody, "bustype.dbc");
    }
};

TEST_F(BusTypeTest, OnlyARealBusTypeTextChangesTheAttribute)
{
    ASSERT_FALSE(db().GetNetworkList().empty());
    VSgbViewNetwork network(*db().GetNetworkList().front(), *document, 30);
    const struct
    {
        const char* name;
        // The text outside the page that the page is linked to. A star, "Unspecified" and an empty
        // text are not taken as bus types, so the row keeps its default.
        std::string target;
        const char* shown;
        std::string afterSave;
    } cases[] = {
        { "a star", "*", "CAN*", "CAN*" },
        { "unspecified", "Unspecified", "CAN*", "CAN*" },
        { "empty", "", "CAN*", "CAN*" },
        { "a protocol", "CAN FD", "CAN FD", "CAN FD" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the page writes into its target. It is declared before the page, which
        // keeps its address.
        std::string busType = c.target;
        VSgbUserAttributeListDialog page(network, true, {});
        // The link is made before the sheet opens, as the row is filled from the text when the
        // page comes up.
        page.SetBusTypeTarget(&busType);
        RelationLessSheet sheet(page);
        DialogAnswerer answerer("attribute-page-bustype", [&](wxDialog* shown) {
            EXPECT_EQ(cell(page, "BusType"), c.shown);
            // Taking over the linked text does not count as an edit, even where the row now shows
            // "CAN FD" instead of its default.
            EXPECT_FALSE(page.IsModified());
            clickButton(shown, wxID_OK); // leaving the page writes the text back
        });
        EXPECT_EQ(sheet.DoModal(), IDOK);
        // On leaving, the row's text is written back. For the three texts not taken this is
        // "CAN*", so the target changes although the user did nothing.
        EXPECT_EQ(busType, c.afterSave);
        EXPECT_EQ(network.GetData().GetAttributeList().front().GetAttrValAd(), nullptr); // the database is untouched
    }
}

constexpr char kPriorityBody[] = R"(BU_: N1
BO_ 100 M1: 8 N1
BA_DEF_ BO_ "Prio" INT 0 7;
BA_DEF_ BO_ "Delay" INT 0 1000;
BA_DEF_DEF_ "Prio" 3;
BA_DEF_DEF_ "Delay" 0;
)";

class PriorityLinkTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // The former setting is kept and put back in TearDown, since it belongs to the application
        // and would carry over into other tests.
        mIntFormat = GetEditorAppSettings().Settings().intAttribDisplayFormat;
        GetEditorAppSettings().Settings().intAttribDisplayFormat = true;
        OpenBody(kPriorityBody, "priority.dbc");
    }
    void TearDown() override
    {
        GetEditorAppSettings().Settings().intAttribDisplayFormat = mIntFormat;
        ViewFixture::TearDown();
    }
    bool mIntFormat = true;
};

TEST_F(PriorityLinkTest, TheSheetsPriorityReachesThePrioRowAndEditsAndResetsComeBack)
{
    VSgbViewMessage message(*db().GetMessageList().front(), *document, 30);
    const struct
    {
        const char* name;
        int priority;
        const char* shown;
        // Also true where the priority equals the default 3: the linked number sets the mark as
        // such, whether or not the row's text changes.
        bool modified;
    } cases[] = {
        { "another priority", 6, "6", true },
        { "the default shows as the default", 3, "3*", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int priority = c.priority;
        VSgbUserAttributeListDialog page(message, true, {});
        // The page gets the number's address, so edits of the Prio row can be followed in the
        // variable while the dialog is still open.
        page.SetPriorityTarget(&priority);
        RelationLessSheet sheet(page);
        DialogAnswerer answerer("attribute-page-priority", [&](wxDialog* shown) {
            EXPECT_EQ(cell(page, "Prio"), c.shown);
            EXPECT_EQ(page.IsModified(), c.modified);
            EXPECT_EQ(cell(page, "Delay"), "0*") << "other rows keep their text";
            EXPECT_TRUE(page.CommitValue(page.RowOf("Prio"), "5"));
            // The committed value reaches the linked number at once, without an apply.
            EXPECT_EQ(priority, 5);
            page.Select(page.RowOf("Prio"));
            page.OnReset();
            EXPECT_EQ(priority, 3) << "a reset gives the default";
            EXPECT_TRUE(page.CommitValue(page.RowOf("Delay"), "4"));
            // The link belongs to the Prio row alone, so the 4 typed for Delay must not end up in
            // the priority.
            EXPECT_EQ(priority, 3) << "another attribute leaves it";
            clickButton(shown, wxID_CANCEL);
        });
        sheet.DoModal();
    }
}

// The counterpart to the linked test: the row shows the same "3*", but without a linked number the
// page opens unchanged.
TEST_F(PriorityLinkTest, WithoutTheLinkThePrioRowShowsItsOwnValue)
{
    VSgbViewMessage message(*db().GetMessageList().front(), *document, 30);
    VSgbUserAttributeListDialog page(message, true, {});
    RelationLessSheet sheet(page);
    DialogAnswerer answerer("attribute-page-no-priority", [&](wxDialog* shown) {
        EXPECT_EQ(cell(page, "Prio"), "3*");
        EXPECT_FALSE(page.IsModified());
        clickButton(shown, wxID_CANCEL);
    });
    sheet.DoModal();
}

} // namespace
} // namespace editor
