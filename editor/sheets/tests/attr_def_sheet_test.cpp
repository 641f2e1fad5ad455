// The attribute definition sheet in real windows: the protocol of an entity sheet (one undo step per
// opening, the handed-in creation, the read-only gate), the checks of the definition page and what a
// DBC database offers.
#include "editor/sheets/attr_def_sheet.h"

#include "editor/sheets/tests/sheet_test_support.h"

#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/globals/code_texts.h"
#include "editor/settings/editor_settings.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/attr_def_views.h"

#include "testing/layout_table.h"
#include "vork/gui/tests/dialog_answerer.h"
#include "vork/widgets/tests/gui_util.h"

#include <wx/choice.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace editor {
namespace {

using namespace vork::gui::wx::testing;

// Runs the attribute definition sheet as a real dialog over a small DBC text. A test opens the
// text through the fixture, puts a view on one definition and a sheet on the view, and works the
// controls in a callback that DialogAnswerer calls once the dialog is up. The callback has to
// close the dialog with a button, because RunObjectSheet and DoModal block until then. Afterwards
// the test compares the answer, the stored definition, the undo step count and the message boxes
// gathered in ui. Expected numbers come from this body: Cycle has the default 100, Delay 0, and
// both have the range 0 to 1000.
constexpr char kAttrDefBody[] = R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_ BO_ "Cycle" INT 0 1000;
BA_DEF_ BO_ "Delay" INT 0 1000;
BA_DEF_DEF_ "Cycle" 100;
BA_DEF_DEF_ "Delay" 0;
)";

class AttrDefSheetTest : public testing::ViewFixture
{
protected:
    // The base set-up has to run before OpenBody, which relies on the document it prepares. The
    // display setting is switched on so that integer boxes show and read decimal text, which
    // expectations such as "100" depend on.
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kAttrDefBody, "attrdefs.dbc");
        GetEditorAppSettings().Settings().intAttribDisplayFormat = true;
    }
    // Looks the definition up by its current name on each call. A test that renames Cycle to
    // Period therefore reads it through its view or under the new name afterwards.
    VAttrDefAd& definition(const std::string& name)
    {
        VAttrDefAd* found = db().FindAttrDef(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    /// Runs the sheet of the definition: edit changes the page's controls, then OK.
    int runWithOK(VSgbViewAttrDef& view, const std::function<void(VSgbAttrDefSheet&)>& edit, const char* shot)
    {
        VSgbAttrDefSheet sheet(view, "Attribute Definition", nullptr, 0, nullptr);
        // Counts the OK clicks that the sheet refused, so that the result can tell a refusal from
        // an ordinary cancel.
        int attempts = 0;
        DialogAnswerer answerer(shot, [&](wxDialog* shown) {
            edit(sheet);
            clickButton(shown, wxID_OK);
            if (shown->IsModal()) { // a refused check keeps it open
                ++attempts;
                // Without this cancel the refused sheet would stay modal and RunObjectSheet below
                // would not return.
                clickButton(shown, wxID_CANCEL);
            }
        });
        const int answer = RunObjectSheet(sheet);
        // A refused OK ends in the cancel above, so the sheet's own answer would hide the refusal.
        // It is reported as -1, which callers compare with IDOK for an accepted one.
        return attempts ? -1 : answer;
    }
    static wxTextCtrl* box(VSgbAttrDefSheet& sheet, int id) { return testing::TextBox(sheet.DefinitionPage(), id); }
    static void chooseValueType(VSgbAttrDefSheet& sheet, const char* text)
    {
        auto* choice = dynamic_cast<wxChoice*>(sheet.DefinitionPage().GetSafeWnd()->FindWindow(VSgbAttrDefDialog::kValueType));
        ASSERT_TRUE(choice->SetStringSelection(text));
        // Selecting an item of a wxChoice from code sends no event, so the page's handler is
        // called by hand. Without it the fields of the former value type would stay on show.
        sheet.DefinitionPage().OnValueTypeChanged();
    }
};

// Three edits are saved in three goes, two by Apply and one by OK, and must still form a single
// undo step. A second sheet on the same view is then closed with OK and no edits.
TEST_F(AttrDefSheetTest, ApplyTwiceThenOKIsOneUndoStepAndUnchangedOKLeavesAnEmptyOne)
{
    VSgbViewAttrDef cycle(definition("Cycle"), *document, 30);
    const std::size_t before = UndoSteps();
    {
    // The sheet gets a block of its own, so it is destroyed before another one is opened on the
    // same view below.
    VSgbAttrDefSheet sheet(cycle, "Attribute Definition 'Cycle'", nullptr, 0, nullptr);
    DialogAnswerer answerer("attr-def-sheet", [&](wxDialog* shown) {
        box(sheet, VSgbAttrDefDialog::kDefaultInt)->SetValue("200");
        // 200 lies within the range 0 to 1000, so this first Apply passes the checks with the old
        // maximum still in place.
        EXPECT_TRUE(sheet.OnApplyNow());
        box(sheet, VSgbAttrDefDialog::kMaximum)->SetValue("2000");
        EXPECT_TRUE(sheet.OnApplyNow());
        box(sheet, VSgbAttrDefDialog::kName)->SetValue("Period");
        clickButton(shown, wxID_OK);
    });
    ASSERT_EQ(RunObjectSheet(sheet), IDOK);
    // The definition is renamed by now, so it is read through the view and not by looking up
    // "Cycle".
    EXPECT_EQ(cycle.GetData().GetName(), "Period");
    EXPECT_EQ(cycle.GetData().GetNumberValue(), 200.0);
    EXPECT_EQ(cycle.GetData().GetMaximum(), 2000.0);
    EXPECT_EQ(UndoSteps(), before + 1);
    // A single Undo has to bring back all three values, those from the two applies as well as the
    // name saved by OK.
    Undo();
    EXPECT_EQ(cycle.GetData().GetName(), "Cycle");
    EXPECT_EQ(cycle.GetData().GetNumberValue(), 100.0);
    EXPECT_EQ(cycle.GetData().GetMaximum(), 1000.0);
    }

    // kept as the protocol has it: an unchanged entity sheet's OK still leaves its (empty) list
    EXPECT_EQ(runWithOK(cycle, [](VSgbAttrDefSheet&) { }, "attr-def-unchanged"), IDOK);
    // The first sheet's step was undone above, so the step counted here is the one left by the
    // unchanged OK.
    EXPECT_EQ(UndoSteps(), before + 1);
}

// A range edited at either end alone, or at both, is kept after OK and goes back in one undo step.
TEST_F(AttrDefSheetTest, EitherEndOfTheRangeEditedAloneIsKept)
{
    const struct
    {
        const char* name;
        const char* minimum; // nullptr: left as shown
        const char* maximum;
        // The range expected after OK. The end not typed must keep its old value: with the minimum
        // alone set to -5, the maximum stays 1000.
        double keptMinimum;
        double keptMaximum;
    } cases[] = {
        { "minimum alone", "-5", nullptr, -5, 1000 },
        { "maximum alone", nullptr, "999", 0, 999 },
        { "both", "-3", "700", -3, 700 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The Undo at the end of the previous round restored 0 to 1000, so this view starts on the
        // original range again.
        VSgbViewAttrDef delay(definition("Delay"), *document, 30);
        const std::size_t before = UndoSteps();
        const int answer = runWithOK(
            delay,
            [&c](VSgbAttrDefSheet& sheet) {
                // A null text leaves the control untouched, which differs from typing the old
                // value again: the box gets no change event.
                if (c.minimum)
                    box(sheet, VSgbAttrDefDialog::kMinimum)->SetValue(c.minimum);
                if (c.maximum)
                    box(sheet, VSgbAttrDefDialog::kMaximum)->SetValue(c.maximum);
            },
            "attr-def-range-end");
        // A refusal would come back as -1. The assertion ends the test there, because the Undo
        // below would otherwise take back some other step.
        ASSERT_EQ(answer, IDOK);
        EXPECT_EQ(definition("Delay").GetMinimum(), c.keptMinimum);
        EXPECT_EQ(definition("Delay").GetMaximum(), c.keptMaximum);
        // The default 0 lies in all three ranges (-5 to 1000, 0 to 999, -3 to 700), so editing the
        // range neither changes it nor makes the check refuse it.
        EXPECT_EQ(definition("Delay").GetNumberValue(), 0.0);
        EXPECT_EQ(UndoSteps(), before + 1);
        Undo();
        EXPECT_EQ(definition("Delay").GetMinimum(), 0.0);
        EXPECT_EQ(definition("Delay").GetMaximum(), 1000.0);
    }
}

// OpenAttrDefSheet builds its sheet itself, so the test has no sheet object to ask. It finds the
// name box through the dialog instead.
TEST_F(AttrDefSheetTest, TheOpenerShowsTheCaptionAndAppliesOnOK)
{
    std::string caption;
    // The answerer has to exist before the opener is called, because that call blocks until the
    // dialog closes.
    DialogAnswerer answerer("attr-def-opener", [&](wxDialog* shown) {
        // The title is copied while the dialog is up, since the opener's sheet is gone when the
        // expectations run.
        caption = shown->GetTitle().utf8_string();
        wxTextCtrl* name = dynamic_cast<wxTextCtrl*>(shown->FindWindow(VSgbAttrDefDialog::kName));
        ASSERT_NE(name, nullptr);
        name->SetValue("Period");
        clickButton(shown, wxID_OK);
    });
    EXPECT_EQ(OpenAttrDefSheet(*document, definition("Cycle")), IDOK);
    EXPECT_EQ(caption, "Attribute Definition 'Cycle'");
    EXPECT_NE(db().FindAttrDef("Period"), nullptr);
}

// The definition is created before its sheet opens, and the commands of that creation are handed
// to the sheet. Cancel then takes the creation back, unless an Apply has already made it part of
// the document.
TEST_F(AttrDefSheetTest, AHandedInCreationIsUndoneOnCancelButKeptAfterOneApply)
{
    const struct
    {
        const char* name;
        bool applyFirst;
        bool kept;
    } cases[] = { { "cancel at once", false, false }, { "apply, then cancel", true, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same command list goes first to CreateDataAd, which records the creation, and then
        // to the sheet, which decides whether to keep or undo it. The test does not delete it.
        auto* creation = new VSgbDoneCommands(TheCommandManager());
        VAttrDefAd* created = nullptr;
        ASSERT_EQ(document->CreateDataAd(created, creation).Type(), 0);
        // Taken after the creation, so the new definition is included. With a count of 3, a plain
        // cancel has to leave 2 and a cancel after Apply has to leave 3.
        const std::size_t count = db().GetAttrDefList().size();
        {
            // The view refers to the created definition, which the cancel can take back. The block
            // ends view and sheet before the list is counted.
            VSgbViewAttrDef view(*created, *document, 30);
            VSgbAttrDefSheet sheet(view, "Attribute Definition", nullptr, 0, creation);
            DialogAnswerer answerer("attr-def-new", [&](wxDialog* shown) {
                if (c.applyFirst)
                    EXPECT_TRUE(sheet.OnApplyNow());
                clickButton(shown, wxID_CANCEL);
            });
            // The answer is IDCANCEL in both cases, even after a successful Apply, so it does not
            // tell whether the definition was kept. The list size below does.
            EXPECT_EQ(RunObjectSheet(sheet), IDCANCEL);
        }
        EXPECT_EQ(db().GetAttrDefList().size(), c.kept ? count : count - 1);
    }
}

TEST_F(AttrDefSheetTest, AReadOnlyDocumentAnswers204AndRecordsNothing)
{
    // Replaces the document that SetUp opened and loads the same file again, this time read-only.
    document = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(document->OpenReadOnly(path, true));
    // The definition is looked up after the replacement, because it has to belong to the new
    // document.
    VSgbViewAttrDef cycle(definition("Cycle"), *document, 30);
    const std::size_t before = UndoSteps();
    VSgbAttrDefSheet sheet(cycle, "Attribute Definition 'Cycle'", nullptr, 0, nullptr);
    DialogAnswerer answerer("attr-def-readonly", [&](wxDialog* shown) {
        // The name box is locked, so a user has no way to make a difference here. OK still closes
        // the sheet, since there is nothing to save.
        EXPECT_FALSE(box(sheet, VSgbAttrDefDialog::kName)->IsEnabled());
        clickButton(shown, wxID_OK);
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    // The mark stands in for an edit that the locked controls do not allow. ApplyChanges is then
    // called directly on the closed sheet and has to answer 204 instead of recording a step.
    sheet.DefinitionPage().SetModified(1);
    // the page kept its values, so the copy equals the stored object: force a difference
    EXPECT_EQ(sheet.ApplyChanges().Type(), 204);
    EXPECT_EQ(UndoSteps(), before);
}

// Each row types one text into one box and clicks OK. The rows share the definition Cycle, so its
// range and default are set afresh before each of them.
TEST_F(AttrDefSheetTest, TheDefinitionChecksStopOrPassAsTheirCodesSay)
{
    const struct
    {
        const char* name;
        // "range" means that both ends of the range are set to 0 before the text is typed. An
        // empty text leaves the range at 0 to 1000.
        const char* field;
        int id;
        const char* text;
        bool passes;
        // For a refused text this is the old default 100. For "0x1f" it is 1 * 16 + 15 = 31, while
        // "1F" lacks the prefix and is no decimal number.
        double stored; // the default after OK
    } cases[] = {
        { "range 0 to 0 takes any default", "range", VSgbAttrDefDialog::kDefaultInt, "5000", true, 5000 },
        { "above the maximum", "", VSgbAttrDefDialog::kDefaultInt, "5000", false, 100 },
        { "0x1f in a decimal field", "", VSgbAttrDefDialog::kDefaultInt, "0x1f", true, 31 },
        { "1F in a decimal field is refused, the old default kept", "", VSgbAttrDefDialog::kDefaultInt, "1F", false, 100 },
        { "an empty default is refused", "", VSgbAttrDefDialog::kDefaultInt, "", false, 100 },
        { "the name of another definition", "", VSgbAttrDefDialog::kName, "Delay", false, 100 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VAttrDefAd& cycle = definition("Cycle");
        // The first row leaves the range 0 to 0 and the default 5000 behind. Without this reset
        // the next row, which expects 5000 to be refused as above 1000, would pass the check.
        ASSERT_EQ(cycle.SetMinMax(0, 1000).Code(), 0);
        ASSERT_EQ(cycle.SetNumberValue(100).Code(), 0);
        VSgbViewAttrDef view(cycle, *document, 30);
        // Drops the boxes of the former row, as the check below takes any box as the sign of a
        // refusal.
        ui.clear();
        const int answer = runWithOK(view, [&](VSgbAttrDefSheet& sheet) {
            if (std::string(c.field) == "range") {
                box(sheet, VSgbAttrDefDialog::kMinimum)->SetValue("0");
                box(sheet, VSgbAttrDefDialog::kMaximum)->SetValue("0");
            }
            box(sheet, c.id)->SetValue(c.text);
        }, "attr-def-checks");
        EXPECT_EQ(answer, c.passes ? IDOK : -1);
        // An accepted text must bring up no box and a refused one at least one. The first box's
        // text is printed when this does not hold.
        EXPECT_EQ(ui.boxes().empty(), c.passes) << (ui.boxes().empty() ? "" : ui.boxes()[0].text);
        EXPECT_EQ(definition("Cycle").GetNumberValue(), c.stored);
    }
}

// The one-line boxes of the definition page form one column: the same left edge, width and height.
TEST_F(AttrDefSheetTest, TheOneLineBoxesFormOneColumn)
{
    using D = VSgbAttrDefDialog;
    VSgbViewAttrDef cycle(definition("Cycle"), *document, 30);
    VSgbAttrDefSheet sheet(cycle, "Attribute Definition 'Cycle'", nullptr, 0, nullptr);
    // Filled while the dialog is up and compared after it has closed, so the rectangles are copied
    // out of the windows.
    std::map<int, wxRect> boxes;
    DialogAnswerer answerer("attr-def-boxes", [&](wxDialog* shown) {
        // An integer definition shows just one of the default boxes, but the hidden ones are
        // measured too. They have to stand in the same column for the moment when the value type
        // is switched.
        for (int id : { D::kName, D::kDefaultInt, D::kDefaultHex, D::kDefaultFloat, D::kDefaultString, D::kMinimum,
                 D::kMaximum })
            boxes[id] = sheet.DefinitionPage().GetSafeWnd()->FindWindow(id)->GetRect();
        clickButton(shown, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
    // The map is filled in the callback. Fewer than seven entries would mean that the comparisons
    // below check less than they seem to.
    ASSERT_EQ(boxes.size(), 7u);
    const wxRect& name = boxes[D::kName];
    for (const auto& [id, rect] : boxes) {
        SCOPED_TRACE(id);
        EXPECT_EQ(rect.x, name.x);
        EXPECT_EQ(rect.width, name.width);
        EXPECT_EQ(rect.height, name.height);
    }
    // GetBottom is the last pixel row inside a rectangle: a box at y 100 with height 22 ends at
    // 121, so the next one may start at 122.
    EXPECT_LT(boxes[D::kMinimum].GetBottom(), boxes[D::kMaximum].y) << "the range boxes do not overlap";
}

// The five value types are chosen one after another on the same open sheet. That checks both that
// a type's own fields appear and that those of the type before it are hidden again.
TEST_F(AttrDefSheetTest, EachValueTypeShowsItsDefaultFieldAndItsRangeOrValues)
{
    using D = VSgbAttrDefDialog;
    struct Case
    {
        const char* type;
        int defaultField;
        bool range;
        // Whether the list of values is shown. An enumeration has it in place of the range, and a
        // string has neither.
        bool values;
    };
    const Case cases[] = {
        { "Integer", D::kDefaultInt, true, false },
        { "Float", D::kDefaultFloat, true, false },
        { "String", D::kDefaultString, false, false },
        { "Enumeration", D::kDefaultEnum, false, true },
        { "Hex", D::kDefaultHex, true, false },
    };
    VSgbViewAttrDef cycle(definition("Cycle"), *document, 30);
    VSgbAttrDefSheet sheet(cycle, "Attribute Definition 'Cycle'", nullptr, 0, nullptr);
    int checked = 0;
    DialogAnswerer answerer("attr-def-value-types", [&](wxDialog* shown) {
        wxWindow* page = sheet.DefinitionPage().GetSafeWnd();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.type);
            chooseValueType(sheet, c.type);
            // Goes through all five default fields for each type, so a second field left visible
            // is noticed as well as a missing one.
            for (int id : { D::kDefaultInt, D::kDefaultHex, D::kDefaultFloat, D::kDefaultString, D::kDefaultEnum })
                EXPECT_EQ(page->FindWindow(id)->IsShown(), id == c.defaultField) << id;
            EXPECT_TRUE(page->FindWindow(c.defaultField)->IsEnabled()) << "the shown default can be typed";
            EXPECT_TRUE(page->FindWindow(D::kDefaultLabel)->IsShown());
            for (int id : { D::kMinimumLabel, D::kMinimum, D::kMaximumLabel, D::kMaximum })
                EXPECT_EQ(page->FindWindow(id)->IsShown(), c.range) << id;
            EXPECT_EQ(page->FindWindow(D::kValueRangeLabel)->IsShown(), c.values);
            EXPECT_EQ(page->FindWindow(D::kValueRange)->IsShown(), c.values);
            // Counted at the end of a round, so that the comparison with 5 after the dialog shows
            // whether the loop ran through.
            ++checked;
        }
        clickButton(shown, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
    EXPECT_EQ(checked, 5);
    // The switches were made on the page alone. Cancel has to leave the stored definition an
    // integer.
    EXPECT_EQ(definition("Cycle").GetValueType(), AttrValueType_Integer) << "cancelled";
}

// the definition page of an integer definition, the same page switched to an enumeration, and
// the comment page
TEST_F(AttrDefSheetTest, LayoutTable)
{
    struct Case
    {
        // The page the sheet opens on: 0 is the definition page, 1 the comment page.
        unsigned page;
        const char* valueType; ///< chosen before the table, none: as opened
        const char* table;
    };
    const Case cases[] = { { 0, nullptr, QOR_TEST_DATA "/layouts/attr_def_sheet.txt" },
        { 0, "Enumeration", QOR_TEST_DATA "/layouts/attr_def_sheet_enumeration.txt" },
        { 1, nullptr, QOR_TEST_DATA "/layouts/attr_def_sheet_comment.txt" } };
    VSgbViewAttrDef cycle(definition("Cycle"), *document, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        VSgbAttrDefSheet sheet(cycle, "Attribute Definition 'Cycle'", nullptr, c.page, nullptr);
        sheet.SetSavePlacement(false); // the size of the sheet as made, not as an earlier one left it
        DialogAnswerer answerer("attr-def-layout", [&](wxDialog* shown) {
            // The switch comes after the sheet has opened as an integer definition, so the table
            // describes a page rearranged in place and not one opened as an enumeration.
            if (c.valueType)
                chooseValueType(sheet, c.valueType);
            EXPECT_TRUE(qor::testing::matchesLayoutTable(*shown, c.table));
            clickButton(shown, wxID_CANCEL);
        });
        RunObjectSheet(sheet);
        // The table is compared inside the callback. If no dialog had come up, that comparison
        // would be skipped unnoticed, and this count catches it.
        EXPECT_EQ(answerer.count(), 1);
    }
}

// Switches Delay to an enumeration and clicks OK without typing values. The sheet asks about the
// missing value range first and the missing default second, and saves when both are confirmed.
TEST_F(AttrDefSheetTest, AnEnumerationWithoutValuesAsksTwiceAndOKSavesIt)
{
    VSgbViewAttrDef delay(definition("Delay"), *document, 30);
    // The answers are queued before the sheet runs, one for each expected box, because the boxes
    // come up while the OK click is being handled.
    ui.answer(platform::ui::IDOK);
    ui.answer(platform::ui::IDOK);
    const int answer = runWithOK(delay, [](VSgbAttrDefSheet& sheet) { chooseValueType(sheet, "Enumeration"); },
        "attr-def-enum");
    EXPECT_EQ(answer, IDOK);
    // An assertion, because the texts of both boxes are read by index next.
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_NE(ui.boxes()[0].text.find("No value range was entered."), std::string::npos) << ui.boxes()[0].text;
    EXPECT_NE(ui.boxes()[1].text.find("No default value selected."), std::string::npos) << ui.boxes()[1].text;
    EXPECT_EQ(definition("Delay").GetValueType(), AttrValueType_Enum);
    // The definition is stored as an enumeration with no values, which the second sheet below
    // needs in order to be asked the same question again.
    EXPECT_TRUE(definition("Delay").GetEnumValuesText().empty());

    // Cancel in the first box keeps the sheet open
    VSgbViewAttrDef again(definition("Delay"), *document, 30);
    ui.clear();
    ui.answer(platform::ui::IDCANCEL);
    // Cancel refuses the save, so the sheet is still modal after the OK click and the helper
    // reports -1.
    EXPECT_EQ(runWithOK(again, [](VSgbAttrDefSheet&) { }, "attr-def-enum-cancel"), -1);
}

TEST_F(AttrDefSheetTest, ADbcDatabaseOffersNoFileVehicleOrControlUnitAndNoComment)
{
    VSgbViewAttrDef cycle(definition("Cycle"), *document, 30);
    VSgbAttrDefSheet sheet(cycle, "Attribute Definition 'Cycle'", nullptr, 0, nullptr);
    DialogAnswerer answerer("attr-def-dbc", [&](wxDialog* shown) {
        wxWindow* page = sheet.DefinitionPage().GetSafeWnd();
        auto* objectTypes = dynamic_cast<wxChoice*>(page->FindWindow(VSgbAttrDefDialog::kObjectType));
        auto* valueTypes = dynamic_cast<wxChoice*>(page->FindWindow(VSgbAttrDefDialog::kValueType));
        for (const char* absent : { "Vehicle", "Control Unit (ECU)" })
            EXPECT_EQ(objectTypes->FindString(absent), wxNOT_FOUND) << absent;
        EXPECT_NE(objectTypes->FindString("Message"), wxNOT_FOUND);
        EXPECT_EQ(valueTypes->FindString("File"), wxNOT_FOUND);
        EXPECT_NE(valueTypes->FindString("Hex"), wxNOT_FOUND);
        EXPECT_EQ(objectTypes->GetStringSelection(), "Message");
        // Each object type once, in the page's order: the database first, then what it holds.
        const std::vector<int> offered = sheet.DefinitionPage().OfferedObjectTypes();
        // A set drops duplicates, so equal sizes prove that no type is offered twice: 2, 6, 6
        // would give a set of 2 against a list of 3.
        EXPECT_EQ(std::set<int>(offered.begin(), offered.end()).size(), offered.size());
        // The choice and the page's own list must have the same length, so each offered type has
        // one entry on show.
        EXPECT_EQ(objectTypes->GetCount(), offered.size());
        std::set<wxString> names;
        // insert reports false for a text already in the set. Two different types shown under the
        // same name would be caught here, which the size check on the numbers would miss.
        for (unsigned i = 0; i < objectTypes->GetCount(); ++i)
            EXPECT_TRUE(names.insert(objectTypes->GetString(i)).second) << objectTypes->GetString(i);
        for (int type : { 2, 6, 8, 10, 20 })
            EXPECT_NE(std::find(offered.begin(), offered.end(), type), offered.end()) << type;
        // Compares positions in the offered list: the type 2 has to stand before 6, wherever the
        // others are.
        EXPECT_LT(std::find(offered.begin(), offered.end(), 2), std::find(offered.begin(), offered.end(), 6));
        clickButton(shown, wxID_CANCEL);
    });
    sheet.DoModal();
    // Read after the dialog has closed, as the sheet object still holds its pages.
    EXPECT_FALSE(sheet.CommentPage().IsEditable());
}

/// A database whose provider keeps its rows in memory and writes no file.
class InMemoryDatabase : public VSgbDatabase
{
public:
    // This answer is what the next test varies: the comment page allows edits when the provider
    // cannot save, while for the plain DBC database of the test before it does not.
    bool ProviderCanSave() const override { return false; }
};

// Over a provider that writes no file, a definition's comment may be edited (a DBC file keeps none).
TEST_F(AttrDefSheetTest, WithoutASavingProviderTheCommentIsEditable)
{
    // The document takes ownership of the database handed to it. It then opens the file that SetUp
    // wrote, so the definitions are the usual ones.
    document = std::make_unique<VSgbDatabaseDocument>(std::make_unique<InMemoryDatabase>());
    ASSERT_TRUE(document->OnOpenDocument(path));
    // Makes sure that the document really works on the handed-in database. Otherwise the
    // expectation at the end would judge the ordinary one.
    ASSERT_FALSE(db().ProviderCanSave());
    VSgbViewAttrDef cycle(definition("Cycle"), *document, 30);
    VSgbAttrDefSheet sheet(cycle, "Attribute Definition 'Cycle'", nullptr, 0, nullptr);
    // No dialog is run, so the page has to know whether it is editable before its window is shown.
    EXPECT_TRUE(sheet.CommentPage().IsEditable());
}

// Typing into the comment marks its page changed; the text put there when the page opens does not.
TEST_F(AttrDefSheetTest, TypingInTheCommentMarksItsPageChanged)
{
    VSgbViewAttrDef cycle(definition("Cycle"), *document, 30);
    // Opens on page 1, so that the comment page and its edit box are up when the callback asks for
    // them.
    VSgbAttrDefSheet sheet(cycle, "Attribute Definition 'Cycle'", nullptr, 1, nullptr);
    // Both flags start with the opposite of what is expected, so the test fails if the callback
    // does not run.
    bool before = true;
    bool after = false;
    DialogAnswerer answerer("attr-def-comment-typed", [&](wxDialog* shown) {
        wxTextCtrl* comment = sheet.CommentPage().CommentEdit();
        // Read before anything is typed: the text the page itself put there on opening must not
        // count as a change.
        before = sheet.CommentPage().IsModified();
        comment->SetEditable(true);
        // SetValue sends the same change event as typing does, and that event is what marks the
        // page.
        comment->SetValue("typed");
        after = sheet.CommentPage().IsModified();
        clickButton(shown, wxID_CANCEL);
    });
    sheet.DoModal();
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
}

// Typing into any field of the definition page, or choosing a default item or an object type, marks
// the page changed; what the page puts there as it opens does not.
TEST_F(AttrDefSheetTest, EditingAFieldMarksTheDefinitionPageChanged)
{
    VSgbViewAttrDef cycle(definition("Cycle"), *document, 30);
    VSgbAttrDefSheet sheet(cycle, "Attribute Definition 'Cycle'", nullptr, 0, nullptr);
    // Gathers the fields that failed to mark the page, so that one run names all of them instead
    // of stopping at the first.
    std::vector<std::string> unmarked;
    bool openedUnchanged = false;
    DialogAnswerer answerer("attr-def-fields-typed", [&](wxDialog* shown) {
        VSgbAttrDefDialog& page = sheet.DefinitionPage();
        // Has to be read before the loops, which clear and set the mark themselves.
        openedUnchanged = !page.IsModified();
        for (const int id : { VSgbAttrDefDialog::kName, VSgbAttrDefDialog::kMinimum, VSgbAttrDefDialog::kMaximum,
                 VSgbAttrDefDialog::kDefaultString, VSgbAttrDefDialog::kDefaultInt, VSgbAttrDefDialog::kDefaultFloat,
                 VSgbAttrDefDialog::kDefaultHex }) {
            // Clears the mark left by the field before, so that each field is judged alone.
            page.SetModified(0);
            // "7" suits all of these boxes: it is a possible name as well as an integer, a float
            // and a hexadecimal number.
            box(sheet, id)->SetValue("7");
            if (!page.IsModified())
                unmarked.push_back("text " + std::to_string(id));
        }
        for (const int id : { VSgbAttrDefDialog::kDefaultEnum, VSgbAttrDefDialog::kObjectType }) {
            page.SetModified(0);
            auto* choice = dynamic_cast<wxChoice*>(page.GetSafeWnd()->FindWindow(id));
            ASSERT_NE(choice, nullptr) << id;
            // Selecting an item from code would send no event, so the event of a user's choice is
            // built and sent to the control by hand.
            wxCommandEvent chosen(wxEVT_CHOICE, id);
            chosen.SetEventObject(choice);
            choice->GetEventHandler()->ProcessEvent(chosen);
            if (!page.IsModified())
                unmarked.push_back("choice " + std::to_string(id));
        }
        clickButton(shown, wxID_CANCEL);
    });
    sheet.DoModal();
    EXPECT_TRUE(openedUnchanged);
    EXPECT_EQ(unmarked, std::vector<std::string> {});
}

// The length is judged when OK is clicked and not while typing: the box takes all 300 characters,
// then the sheet refuses to close and shows the message.
TEST_F(AttrDefSheetTest, ACommentOf300CharactersTypesButIsRefusedWith187)
{
    VSgbViewAttrDef cycle(definition("Cycle"), *document, 30);
    VSgbAttrDefSheet sheet(cycle, "Attribute Definition 'Cycle'", nullptr, 1, nullptr);
    bool stayed = false;
    DialogAnswerer answerer("attr-def-comment", [&](wxDialog* shown) {
        wxTextCtrl* comment = sheet.CommentPage().CommentEdit();
        comment->SetEditable(true); // as in a database that keeps comments
        comment->SetValue(std::string(300, 'c'));
        EXPECT_EQ(comment->GetValue().size(), 300u); // the box takes up to 511
        clickButton(shown, wxID_OK);
        // Read right after the OK click and before the cancel. A refused OK leaves the dialog
        // modal, an accepted one would have ended it.
        stayed = shown->IsModal();
        clickButton(shown, wxID_CANCEL);
    });
    sheet.DoModal();
    EXPECT_TRUE(stayed);
    ASSERT_FALSE(ui.boxes().empty());
    EXPECT_NE(ui.boxes()[0].text.find("Text is too long"), std::string::npos) << ui.boxes()[0].text;
}

// Typing the values of an enumeration refills the default choice: the chosen default keeps its
// place, and without one the first value is taken.
TEST_F(AttrDefSheetTest, TypedEnumerationValuesKeepTheChosenDefaultOrTakeTheFirst)
{
    // Replaces the body from SetUp, because this test needs an enumeration with a default. "Auto"
    // is the third value, so keeping it can be told from taking the first.
    OpenBody(R"(BU_: N1
BO_ 100 M1: 8 N1
BA_DEF_ BO_ "Delay" INT 0 1000;
BA_DEF_ BO_ "Mode" ENUM "Off","On","Auto";
BA_DEF_DEF_ "Delay" 0;
BA_DEF_DEF_ "Mode" "Auto";
)",
        "attrdefs_enum.dbc");
    const struct
    {
        const char* name;
        const char* definition;
        // Delay is an integer, so it is switched to an enumeration first and then has no chosen
        // default. Mode is one already.
        bool makeEnumeration;
        const char* typed;
        std::vector<std::string> offered;
        const char* chosen;
    } cases[] = {
        { "a default chosen", "Mode", false, "Off\nOn\nAuto\nEco", { "Off", "On", "Auto", "Eco" }, "Auto" },
        { "none chosen", "Delay", true, "Low\nHigh", { "Low", "High" }, "Low" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbViewAttrDef view(definition(c.definition), *document, 30);
        VSgbAttrDefSheet sheet(view, "Attribute Definition", nullptr, 0, nullptr);
        std::vector<std::string> offered;
        std::string chosen;
        DialogAnswerer answerer("attr-def-enum-values", [&](wxDialog* shown) {
            if (c.makeEnumeration)
                chooseValueType(sheet, "Enumeration");
            auto* defaults = dynamic_cast<wxChoice*>(
                sheet.DefinitionPage().GetSafeWnd()->FindWindow(VSgbAttrDefDialog::kDefaultEnum));
            // Setting the text sends a change event, and the page refills the default choice in
            // answer to it. The entries are therefore read after this line.
            box(sheet, VSgbAttrDefDialog::kValueRange)->SetValue(c.typed);
            for (unsigned i = 0; i < defaults->GetCount(); ++i)
                offered.push_back(defaults->GetString(i).utf8_string());
            // For Mode the selection stays on "Auto" although "Eco" was added behind it. For Delay
            // nothing was chosen before, so the first value "Low" is taken.
            chosen = defaults->GetStringSelection().utf8_string();
            clickButton(shown, wxID_CANCEL);
        });
        RunObjectSheet(sheet);
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(chosen, c.chosen);
    }
}

// With integer attributes always shown in decimal, choosing another value type and Integer again
// keeps the default the user sees (it came back read in the program's hexadecimal format: 256, then 598).
TEST_F(AttrDefSheetTest, ChoosingAnotherValueTypeAndBackKeepsTheIntegerDefault)
{
    VSgbViewAttrDef cycle(definition("Cycle"), *document, 30);
    VSgbAttrDefSheet sheet(cycle, "Attribute Definition 'Cycle'", nullptr, 0, nullptr);
    std::vector<std::string> shown;
    DialogAnswerer answerer("attr-def-value-type-back", [&](wxDialog* dialog) {
        shown.push_back(box(sheet, VSgbAttrDefDialog::kDefaultInt)->GetValue().utf8_string());
        // Two round trips in a row, since a wrong conversion adds up: "100" read as hexadecimal is
        // 256, and "256" read that way is 2 * 256 + 5 * 16 + 6 = 598.
        for (const char* type : { "Enumeration", "Integer", "Hex", "Integer" }) {
            chooseValueType(sheet, type);
            if (std::string(type) == "Integer")
                shown.push_back(box(sheet, VSgbAttrDefDialog::kDefaultInt)->GetValue().utf8_string());
        }
        clickButton(dialog, wxID_CANCEL);
    });
    RunObjectSheet(sheet);
    // Three readings: one on opening and one after each return to Integer.
    EXPECT_EQ(shown, (std::vector<std::string> { "100", "100", "100" }));
}

} // namespace
} // namespace editor
