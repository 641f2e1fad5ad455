// Attribute-definition and control-unit views: columns by list kind, typed edits, what may change,
// the DBC rules of control units, creating through views and sets, and taking values over.
#include "editor/viewdata/attr_def_views.h"

#include "editor/data/attribute_ad.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/tests/recording_list.h"
#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace editor {

/// The folder of every attribute definition, as far as the set template makes it.
class TestAttrDefFolder : public VSgbViewDataSet<VAttrDefsAd, VAttrDefAd, 38>
{
public:
    using VSgbViewDataSet::VSgbViewDataSet;
    // Empty bodies are enough: the tests use the folder for creating, comparing and cloning, and
    // never fill a list with it.
    void FillListView(VSgbExplorerList&, const VSgbUpdateHint*) override { }
    void UpdateListView(VSgbExplorerList&, const VSgbUpdateHint*) override { }
    void GetAllColumnTitles(VSgbColumnTitles&) override { }
};

// Stands in the namespace of its argument types, outside the unnamed one, so that templates can
// find it by argument-dependent lookup. The clone of a folder is expected to be a
// TestAttrDefFolder again.
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VAttrDefsAd& adapter, int /*listKind*/)
{
    return std::make_unique<TestAttrDefFolder>(adapter, document);
}

namespace {

// The tests rest on these numbers: NetLevel runs from 0 to 100 with default 5, NetScale from 0 to
// 10 with default 1, and NetOwner is a text with an empty default. The order matters too, as
// attribute values are read by position, NetLevel at 0 and NetOwner at 2.
constexpr char kDefinitionBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
BA_DEF_ "NetLevel" INT 0 100;
BA_DEF_ "NetScale" FLOAT 0 10;
BA_DEF_ "NetOwner" STRING ;
BA_DEF_DEF_ "NetLevel" 5;
BA_DEF_DEF_ "NetScale" 1;
BA_DEF_DEF_ "NetOwner" "";
)";

class DefinitionViewTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the file is opened. Each test gets a newly opened
        // document, so no edit reaches the next one.
        ViewFixture::SetUp();
        OpenBody(kDefinitionBody, "definitions.dbc");
    }
    VAttrDefAd& Definition(const std::string& name)
    {
        VAttrDefAd* definition = db().FindAttrDef(name);
        // EXPECT and not ASSERT, because ASSERT can only be used in functions that return void.
        EXPECT_NE(definition, nullptr) << name;
        return *definition;
    }
    std::unique_ptr<VSgbViewAttrDef> View(const std::string& name, int listKind = 30)
    {
        // Each call makes a new view on the same definition, so an edit through one view can be
        // read back through the next.
        return std::make_unique<VSgbViewAttrDef>(Definition(name), *document, listKind);
    }
};

TEST_F(DefinitionViewTest, ColumnsByListKind)
{
    // Columns add up with the list kind: three at 10, three more at 20 and a seventh at 30.
    EXPECT_EQ(View("NetLevel", 10)->GetPropertyColumnCount(), 3);
    EXPECT_EQ(View("NetLevel", 20)->GetPropertyColumnCount(), 6);
    EXPECT_EQ(View("NetLevel", 30)->GetPropertyColumnCount(), 7);
    VSgbTextList texts;
    View("NetLevel")->GetPropertyTexts(texts, 30);
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0], "Network");
    EXPECT_EQ(texts[1], "NetLevel");
    EXPECT_EQ(texts[2], "Integer");
    EXPECT_EQ(texts[5], "5");
    EXPECT_EQ(View("NetLevel")->GetIconIndex(false), 38);
}

// Each list kind's texts are the first of the full row, as many as it has columns.
TEST_F(DefinitionViewTest, TheTextsOfEachListKindMatchItsColumns)
{
    const std::vector<std::string> full = { "Network", "NetLevel", "Integer", "0", "100", "5", "" };
    for (int listKind : { 10, 20, 30 }) {
        SCOPED_TRACE(listKind);
        const auto view = View("NetLevel", listKind);
        VSgbTextList texts;
        view->GetPropertyTexts(texts, listKind);
        // The expected row is cut to the view's own count: at kind 10 that is Network, NetLevel
        // and Integer, and kind 20 adds 0, 100 and 5. A text too many or too few fails just like a
        // wrong one.
        const auto count = static_cast<std::ptrdiff_t>(view->GetPropertyColumnCount());
        EXPECT_EQ(texts, std::vector<std::string>(full.begin(), full.begin() + count));
    }
}

TEST_F(DefinitionViewTest, TypedEdits)
{
    const std::size_t steps = UndoSteps();
    // -3 lies below the minimum 0 and also below the default 5. The second alone would give 198,
    // so 196 shows that crossed limits are reported first.
    const VValidationResultSet below = View("NetLevel")->SetMaximumText("-3", nullptr);
    EXPECT_EQ(below.Type(), 196);
    EXPECT_EQ(Definition("NetLevel").GetMaximum(), 100);
    EXPECT_EQ(UndoSteps(), steps);

    // The text the definition already has makes no command.
    EXPECT_LT(View("NetLevel")->SetMaximumText("50", nullptr).Type(), 120);
    EXPECT_EQ(Definition("NetLevel").GetMaximum(), 50);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_LT(View("NetLevel")->SetMaximumText("50", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), steps + 1);
    Undo();
    EXPECT_EQ(Definition("NetLevel").GetMaximum(), 100);

    EXPECT_LT(View("NetScale")->SetMinimumText("0.5", nullptr).Type(), 120); // below the default 1
    EXPECT_EQ(Definition("NetScale").GetMinimum(), 0.5);
    // The undo above took the count back to its start, so this single edit makes it one more
    // again.
    EXPECT_EQ(UndoSteps(), steps + 1);
    Undo();
    EXPECT_EQ(Definition("NetScale").GetMinimum(), 0);

    EXPECT_LT(View("NetLevel")->SetDefaultText("7", nullptr).Type(), 120);
    EXPECT_EQ(View("NetLevel")->GetDefaultText(), "7");
    // Reading the default back from a saved file shows that it is written out and not just held in
    // memory.
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    ASSERT_NE(reopened->FindAttrDef("NetLevel"), nullptr);
    EXPECT_EQ(reopened->FindAttrDef("NetLevel")->GetNumberValue(), 7);
}

// A typed limit that is no number, or that would leave the default outside the range, is refused
// and changes nothing.
TEST_F(DefinitionViewTest, LimitsThatAreNoNumberOrLeaveOutTheDefaultAreRefused)
{
    // The codes tell the reasons apart: 191 for a text that is no integer, 190 for one that is no
    // floating-point number, 197 for a minimum above the default and 198 for a maximum below it.
    // The texts "12x" and "5 x" begin with a number and are still refused, so the text must be a
    // number to its end.
    const struct
    {
        const char* definition;
        bool minimum;
        const char* text;
        int code;
    } cases[] = {
        { "NetLevel", true, "6", 197 }, // the default is 5
        { "NetLevel", false, "4", 198 },
        { "NetLevel", true, "abc", 191 },
        { "NetLevel", false, "12x", 191 },
        { "NetLevel", true, "", 191 },
        { "NetScale", true, "1.5", 197 }, // the default is 1
        { "NetScale", false, "0.5", 198 },
        { "NetScale", false, "ten", 190 },
        { "NetScale", false, "5 x", 190 }, // a number, then more
        { "NetScale", true, "", 190 },
        { "NetScale", true, "  ", 190 },
    };
    // Taken once before the loop: if any of the cases recorded a command, the comparison at the
    // end would fail.
    const std::size_t steps = UndoSteps();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.definition) + " " + c.text);
        // Read anew for each case and compared after the edit, since a refusal must leave both
        // limits alone, not only the one typed.
        const double low = Definition(c.definition).GetMinimum(), high = Definition(c.definition).GetMaximum();
        const auto view = View(c.definition);
        const VValidationResultSet result = c.minimum ? view->SetMinimumText(c.text, nullptr) : view->SetMaximumText(c.text, nullptr);
        EXPECT_EQ(result.Type(), c.code);
        EXPECT_EQ(Definition(c.definition).GetMinimum(), low);
        EXPECT_EQ(Definition(c.definition).GetMaximum(), high);
    }
    EXPECT_EQ(UndoSteps(), steps);
    // the default's own value is still a limit
    EXPECT_LT(View("NetLevel")->SetMinimumText("5", nullptr).Type(), 120);
    EXPECT_EQ(Definition("NetLevel").GetMinimum(), 5);
}

// Integer limits are typed in the number format the lists show: hexadecimal digits in the hex format.
TEST_F(DefinitionViewTest, IntegerLimitsAreReadInTheShownNumberFormat)
{
    // Both settings outlive the test, so they are kept here and put back at the end.
    const int format = GetNumberFormat();
    const bool ownFormat = app.Settings().intAttribDisplayFormat;
    app.Settings().intAttribDisplayFormat = false; // integers follow the general number format
    // The same text "40" is 4 * 16 = 64 in format 2, which is hexadecimal, and 40 in format 0.
    // Both lie above the default 5, so neither is refused for leaving it out.
    const std::pair<int, double> cases[] = { { 2, 64 }, { 0, 40 } };
    for (const auto& [shown, maximum] : cases) {
        SCOPED_TRACE(shown);
        SetNumberFormat(shown);
        // Makes sure that the attribute format really follows the general one; otherwise the
        // limits below would prove nothing.
        ASSERT_EQ(IntegerAttributeFormat(), shown);
        EXPECT_LT(View("NetLevel")->SetMaximumText("40", nullptr).Type(), 120);
        EXPECT_EQ(Definition("NetLevel").GetMaximum(), maximum);
    }
    SetNumberFormat(format);
    app.Settings().intAttribDisplayFormat = ownFormat;
}

TEST_F(DefinitionViewTest, WhatMayChange)
{
    auto view = View("NetLevel");
    // The seven columns of the full row can all be changed; 7 is the first index past them and has
    // its own code, 280.
    for (int column = 0; column <= 6; ++column)
        EXPECT_EQ(view->CheckModifiable(column).Type(), 0);
    EXPECT_EQ(view->CheckModifiable(7).Type(), 280);
    EXPECT_TRUE(view->CanDelete());
    testing::RecordingList list;
    view->FillListView(list, nullptr);
    // Redrawing must be switched on again as the last call, or the list would stay frozen after
    // being filled.
    EXPECT_EQ(list.calls.back(), "redraw on");
    // One definition has no list of columns below it, so asking for them is a fault of the caller
    // and ends in the assertion.
    EXPECT_THROW(view->GetAllColumnTitles(*std::make_unique<VSgbColumnTitles>()), VSgbAssertException);
}

TEST_F(DefinitionViewTest, ColumnPositionChoices)
{
    EXPECT_EQ(GetColumnPositionTexts(db(), 2, 0),
        (std::vector<std::string> { "<hidden>", "Column 1", "Column 2", "Column 3" }));
    // The hidden choice is offered even where there is no column to choose. Raising the last
    // argument from 0 to 1 then adds one position.
    EXPECT_EQ(GetColumnPositionTexts(db(), 20, 0), (std::vector<std::string> { "<hidden>" }));
    EXPECT_EQ(GetColumnPositionTexts(db(), 20, 1).size(), 2u);
}

TEST_F(DefinitionViewTest, CreatingThroughTheViewAndTheFolder)
{
    // Both ways of creating are measured against this count: the view brings it to one more, the
    // folder to two more.
    const std::size_t before = db().GetAttrDefList().size();
    VValidationResultSet result;
    // The null stands for the list of done commands, which a caller may leave out.
    VSgbViewPtr created = View("NetLevel")->CreateNew(result, nullptr);
    EXPECT_EQ(result.Type(), 0);
    ASSERT_NE(dynamic_cast<VSgbViewAttrDef*>(created.get()), nullptr);
    EXPECT_EQ(db().GetAttrDefList().size(), before + 1);

    auto* branch = static_cast<VAttrDefsAd*>(db().GetAttrDefsRoot());
    ASSERT_NE(branch, nullptr);
    TestAttrDefFolder folder(*branch, *document);
    EXPECT_TRUE(folder.IsChildCreatable());
    EXPECT_FALSE(folder.CanSerialize());
    VSgbViewPtr child = folder.CreateChild(result, nullptr);
    EXPECT_EQ(result.Type(), 0);
    EXPECT_NE(dynamic_cast<VSgbViewAttrDef*>(child.get()), nullptr);
    EXPECT_EQ(db().GetAttrDefList().size(), before + 2);
    // The folder is a fixed branch of the tree: deleting or comparing it is a fault of the caller,
    // not a refusal with a code.
    EXPECT_THROW(folder.Delete(nullptr), VSgbAssertException);
    EXPECT_THROW(folder.IsSameObject(folder), VSgbAssertException);
    // The folder's icon number is its template argument 38, plus one when it is selected.
    EXPECT_EQ(folder.GetIconIndex(true), 39);
    std::unique_ptr<VSgbViewDataRoot> folderClone = folder.Clone();
    EXPECT_NE(dynamic_cast<TestAttrDefFolder*>(folderClone.get()), nullptr);
    // Definitions compare their keys.
    VSgbViewAttrDef first(Definition("NetLevel"), *document, 30);
    // Differs from the first view only in the list kind, which must play no part in the identity.
    VSgbViewAttrDef again(Definition("NetLevel"), *document, 10);
    VSgbViewAttrDef other(Definition("NetScale"), *document, 30);
    EXPECT_TRUE(first.IsSameObject(again));
    EXPECT_FALSE(first.IsSameObject(other));

    auto readOnly = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(readOnly->OpenReadOnly(testing::WriteDbc(std::string(testing::kHeader) + kDefinitionBody, "locked.dbc"), true));
    VSgbViewAttrDef locked(*readOnly->GetDatabase().FindAttrDef("NetLevel"), *readOnly, 30);
    // In a read-only document the answer is a null view with code 204, so a caller has to test the
    // view before using it. The result variable still held 0 from the last creation and is
    // overwritten.
    EXPECT_EQ(locked.CreateNew(result, nullptr), nullptr);
    EXPECT_EQ(result.Type(), 204);
    TestAttrDefFolder lockedFolder(*static_cast<VAttrDefsAd*>(readOnly->GetDatabase().GetAttrDefsRoot()), *readOnly);
    EXPECT_EQ(lockedFolder.CreateChild(result, nullptr), nullptr);
    EXPECT_EQ(result.Type(), 204);
}

TEST_F(DefinitionViewTest, TakingAValueOver)
{
    VNetworkAd& network = *db().GetNetworkList().front();
    VSgbViewNetwork view(network, *document, 30);
    const std::size_t steps = UndoSteps();
    EXPECT_LT(view.SetAttributeValue(Definition("NetLevel"), 9, "", nullptr).Type(), 120);
    // The position counts attribute columns: 0 is NetLevel, the first definition in the file.
    EXPECT_EQ(view.GetAttributeValueText(0), "9");
    EXPECT_EQ(UndoSteps(), steps + 1);
    // Changing a value the network already has is again a single undo step, just like giving it
    // the first one.
    EXPECT_LT(view.SetAttributeValue(Definition("NetLevel"), 11, "", nullptr).Type(), 120);
    EXPECT_EQ(view.GetAttributeValueText(0), "11");
    EXPECT_EQ(UndoSteps(), steps + 2);

    // A value of its own whose number passes but whose text is refused: nothing is stored.
    ASSERT_LT(view.SetAttributeValue(Definition("NetOwner"), 0, "Body", nullptr).Type(), 120);
    EXPECT_EQ(view.GetAttributeValueText(2), "Body");
    // Counted after "Body" is stored, so an equal count below proves that the refused text left no
    // command behind.
    const std::size_t owned = UndoSteps();
    const VValidationResultSet refused = view.SetAttributeValue(Definition("NetOwner"), 0, "a \"quoted\" text", nullptr);
    EXPECT_GE(refused.Type(), 120);
    EXPECT_EQ(view.GetAttributeValueText(2), "Body");
    EXPECT_EQ(UndoSteps(), owned);
    EXPECT_EQ(view.GetObjectTypeName(), "Network");
}

// Copied into another document, a definition it lacks arrives whole whatever the answer to
// overwriting; one it has is overwritten only under Yes and Yes to all.
TEST_F(DefinitionViewTest, ACopiedDefinitionArrivesWholeAndOverwritesOnlyWhenAllowed)
{
    struct Case
    {
        const char* name;
        bool there;
        int mode;
        double maximum;
    };
    // The modes are the answers to the overwrite question: 0 Yes, 1 No, 2 Yes to all, 3 No to all.
    // A maximum of 100 comes from the source, while 50 is the target's own and shows that it was
    // left alone.
    const Case cases[] = {
        { "new, Yes", false, 0, 100 },
        { "new, No", false, 1, 100 },
        { "new, Yes to all", false, 2, 100 },
        { "new, No to all", false, 3, 100 },
        { "there, Yes to all", true, 2, 100 },
        { "there, No to all", true, 3, 50 },
    };
    auto view = View("NetLevel");
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target's own definition differs from the source in its maximum, 50 against 100, and
        // in its default, 0 against 5; without a difference an overwrite could not be seen.
        const std::string body = c.there ? "BU_: N1\nBA_DEF_ \"NetLevel\" INT 0 50;\nBA_DEF_DEF_ \"NetLevel\" 0;\n" : "BU_: N1\n";
        auto target = std::make_unique<VSgbDatabaseDocument>();
        // The running number gives each case a file of its own.
        ASSERT_TRUE(target->OnOpenDocument(
            testing::WriteDbc(std::string(testing::kHeader) + body, "definition_copy" + std::to_string(++file) + ".dbc")));
        VSgbComposedCommand command(TheCommandManager());
        // New for each case, because the state carries the answer and what has been handled; kept
        // over the loop, it would let one case decide the next.
        VSgbTakeOverState state;
        state.mode = c.mode;
        EXPECT_LT(view->CopyToDocument(*target, command, state).Type(), 120);
        VAttrDefAd* copy = target->GetDatabase().FindAttrDef("NetLevel");
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetValueType(), Definition("NetLevel").GetValueType());
        EXPECT_EQ(copy->GetMinimum(), 0);
        EXPECT_EQ(copy->GetMaximum(), c.maximum);
    }
}

// Updating the counterpart in another document gives it this definition's columns; a counterpart
// that is no definition is a fault of the caller.
TEST_F(DefinitionViewTest, UpdatingTheCounterpartGivesItTheColumns)
{
    auto view = View("NetLevel");
    auto target = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(target->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader)
            + "BU_: N1\nBA_DEF_ \"NetLevel\" INT 0 50;\nBA_DEF_DEF_ \"NetLevel\" 0;\n",
        "definition_update.dbc")));
    VAttrDefAd* there = target->GetDatabase().FindAttrDef("NetLevel");
    ASSERT_NE(there, nullptr);
    // Checked before the update, so that the 100 found afterwards must have come from it.
    ASSERT_EQ(there->GetMaximum(), 50);
    VSgbComposedCommand command(TheCommandManager());
    EXPECT_LT(view->UpdateInDatabase(*target, command, *there).Type(), 120);
    VAttrDefAd* updated = target->GetDatabase().FindAttrDef("NetLevel");
    ASSERT_NE(updated, nullptr);
    EXPECT_EQ(updated->GetMinimum(), 0);
    EXPECT_EQ(updated->GetMaximum(), 100);
    // The columns come over together as one command, not as one for each column.
    EXPECT_EQ(command.Size(), 1u);
    VNodeAd* node = target->GetDatabase().FindNode("N1");
    ASSERT_NE(node, nullptr);
    EXPECT_THROW(view->UpdateInDatabase(*target, command, *node), VSgbAssertException);
    target.reset();
}

TEST_F(DefinitionViewTest, ControlUnitsOfADbcFile)
{
    // The body has no line for control units, yet the database is expected to hold some once the
    // file is read.
    ASSERT_FALSE(db().GetControlUnitList().empty());
    VControlUnitAd& unit = *db().GetControlUnitList().front();
    VSgbViewControlUnit view(unit, *document, 30);
    // The refusals below are those of a document whose provider can save, so this is made sure of
    // first.
    ASSERT_TRUE(document->ProviderCanSave());
    EXPECT_EQ(view.CheckModifiable(0).Type(), 205);
    // The comment is the one column whose answer depends on the database: open where it can write
    // comments of control units, otherwise 205 like the name.
    EXPECT_EQ(view.CheckModifiable(1).Type(), db().CanWriteControlUnitComment() ? 0 : 205);
    EXPECT_FALSE(view.CanEdit(true));
    EXPECT_FALSE(view.CanDelete(true));
    EXPECT_FALSE(view.CanCreateNew(true));
    EXPECT_FALSE(view.CanCopy(true));
    EXPECT_EQ(view.GetIconIndex(false), 28);
    EXPECT_EQ(view.GetDescription(), "ECU: " + unit.GetName());
    // Starts as a real object, so the null found afterwards shows that the call clears it when it
    // finds no counterpart.
    VDataAdRoot* counterpart = &unit;
    EXPECT_FALSE(view.FindCounterpart(*document, counterpart));
    EXPECT_EQ(counterpart, nullptr);

    const std::size_t steps = UndoSteps();
    EXPECT_EQ(view.SetComment("Engine unit", nullptr).Type(), 0);
    EXPECT_EQ(unit.GetComment(), "Engine unit");
    EXPECT_EQ(UndoSteps(), steps + 1);
    Undo();
    EXPECT_EQ(unit.GetComment(), "");
}

TEST_F(DefinitionViewTest, ControlUnitColumnsTakeWidthsByPosition)
{
    // A definition of control units, made through the definition view.
    VValidationResultSet result;
    VSgbViewPtr created = View("NetLevel")->CreateNew(result, nullptr);
    // Only a pointer into the created view, which must therefore live to the end of the test.
    auto* definition = dynamic_cast<VSgbViewAttrDef*>(created.get());
    ASSERT_NE(definition, nullptr);
    // DBC files keep no definitions of control units: the row is set as a fixture would.
    definition->GetData().GetRow().objectType.Set(4, DBSTATUS_S_OK);
    ASSERT_EQ(definition->GetObjectTypeName(), "Control Unit (ECU)");
    VSgbColumnTitles titles;
    VSgbViewControlUnit::GetControlUnitColumns(*document, titles, 20);
    // Kind 20 gives the fixed column, 250 wide, and then the one attribute column, 150 wide. At
    // kind 10 below, the attribute column drops out and one is left.
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].width, 250);
    EXPECT_EQ(titles[1].title, definition->GetAdName());
    EXPECT_EQ(titles[1].width, 150);
    VSgbColumnTitles narrow;
    VSgbViewControlUnit::GetControlUnitColumns(*document, narrow, 10);
    EXPECT_EQ(narrow.size(), 1u);
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// EnvTemp names N1 as its access node at the end of its line, which ties the variable to a unit;
// the tests of variable rows need that relation.
constexpr char kUnitBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
EV_ EnvTemp: 0 [0|100] "C" 0 1 DUMMY_NODE_KORVID0 N1;
)";

class ControlUnitRelationTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kUnitBody, "units.dbc");
    }
};

TEST_F(ControlUnitRelationTest, NodeRowsBorrowTheirEndsTexts)
{
    ASSERT_FALSE(db().GetControlUnitNodeList().empty());
    VControlUnitNodeAd& relation = *db().GetControlUnitNodeList().front();
    // Taken before any view exists: a living view adds exactly one reference to the unit and must
    // give it back when it goes.
    const int unitReferences = relation.GetControlUnitAd().RefCount();
    {
        VSgbViewControlUnitNode held(relation, *document, 30);
        EXPECT_EQ(relation.GetControlUnitAd().RefCount(), unitReferences + 1);
    }
    EXPECT_EQ(relation.GetControlUnitAd().RefCount(), unitReferences);
    {
        // Without a node view the relation holds none.
        const VSgbViewCreator<VNodeAd> previous
            = SetNodeViewCreator([](VSgbDatabaseDocument&, VNodeAd&, int) -> VSgbViewPtr { return nullptr; });
        // Has to be built while the empty creator is installed, as this is when the relation view
        // gets its node view.
        VSgbViewControlUnitNode bare(relation, *document, 30);
        EXPECT_EQ(bare.GetNodeView(), nullptr);
        SetNodeViewCreator(previous);
    }
    VSgbViewControlUnitNode view(relation, *document, 30);
    // Addresses are compared, not names: the borrowed views must work on the relation's own unit
    // and node, not on copies.
    EXPECT_EQ(&view.GetControlUnitView().GetData(), &relation.GetControlUnitAd());
    ASSERT_NE(view.GetNodeView(), nullptr);
    EXPECT_EQ(&view.GetNodeView()->GetData(), &relation.GetNodeAd());
    VSgbTextList texts;
    view.GetPropertyTexts(texts, 30);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], relation.GetNodeAd().GetName());
    EXPECT_EQ(texts[1], relation.GetControlUnitAd().GetName());
    EXPECT_EQ(view.GetPropertyColumnCount(), 4);
    EXPECT_EQ(view.GetIconIndex(false), 6);
    // The node in column 0 may be changed, the unit in column 1 may not.
    EXPECT_EQ(view.CheckModifiable(0).Type(), 0);
    EXPECT_EQ(view.CheckModifiable(1).Type(), 205);
    // With a provider that can save, editing and deleting are refused; the form without an
    // argument does not look at the provider and allows editing.
    EXPECT_FALSE(view.CanEdit(true));
    EXPECT_FALSE(view.CanDelete(true));
    EXPECT_TRUE(view.CanEdit());
    EXPECT_EQ(view.GetDescription(), "ECU - Node: " + texts[0] + " [" + texts[1] + "]");
    VDataAdRoot* found = nullptr;
    // Searched in its own document, the relation must find itself, which the address below
    // confirms.
    EXPECT_TRUE(view.FindInDatabase(*document, found));
    EXPECT_EQ(found, &relation);
}

TEST_F(ControlUnitRelationTest, VariableRowsStartWithTheVariable)
{
    ASSERT_FALSE(db().GetControlUnitEnvVarList().empty());
    VControlUnitEnvVarAd& relation = *db().GetControlUnitEnvVarList().front();
    VSgbViewControlUnitEnvVar view(relation, *document, 30);
    VSgbTextList texts;
    view.GetPropertyTexts(texts, 30);
    // At least two texts are needed before the first two can be read; what follows them is left
    // open here.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "EnvTemp");
    EXPECT_EQ(texts[1], relation.GetControlUnitAd().GetName());
    // The variable and the unit are the two ends of the relation and stay fixed; column 2 is the
    // first that may change.
    EXPECT_EQ(view.CheckModifiable(0).Type(), 205);
    EXPECT_EQ(view.CheckModifiable(1).Type(), 205);
    EXPECT_EQ(view.CheckModifiable(2).Type(), 0);
    EXPECT_FALSE(view.CanCopy(true));
    VSgbColumnTitles titles;
    VSgbViewControlUnitEnvVar::GetControlUnitEnvVarColumns(*document, titles, 20);
    // The titles and the property count of a view must agree for the same list kind, so the next
    // line builds a view of kind 20 instead of using the one of kind 30.
    EXPECT_EQ(titles.size(), 9u);
    EXPECT_EQ(VSgbViewControlUnitEnvVar(relation, *document, 20).GetPropertyColumnCount(), 9);
    EXPECT_EQ(view.GetDescription(), "ECU - Env. Variable: EnvTemp [" + texts[1] + "]");
    // No variable view exists yet: the row cannot act as its member.
    EXPECT_FALSE(view.CanInsertLink(view));
}

} // namespace
} // namespace editor
