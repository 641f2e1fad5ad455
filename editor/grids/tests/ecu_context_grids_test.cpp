// The context grids of the control-unit and variable lists: headers, texts with "-" where a value
// does not apply, per-column checks, owners, the two attribute ranges and the writes.
#include "editor/grids/ecu_context_grids.h"
#include "editor/grids/grid_factory.h"

#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace editor {
namespace {

// EnvInt shows as an Integer with Read access and EnvText as an unrestricted String, so number
// columns can be compared with columns that do not apply. N1 stores both of its node attributes,
// while VarScale and EvLevel start at their defaults 2 and 3. There is no definition for the pair
// of control unit and node, so that list shows the node's attributes alone.
constexpr char kEcuContextBody[] = R"(BU_: N1 N2
VAL_TABLE_ Levels 1 "high" 0 "low" ;
VAL_TABLE_ Modes 2 "auto" 0 "off" ;
BO_ 291 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
EV_ EnvInt: 0 [10|100] "C" 20 1 DUMMY_NODE_KORVID1 N1;
EV_ EnvText: 0 [0|0] "" 0 3 DUMMY_NODE_KORVID8000 N1;
BA_DEF_ BU_ "NmStationAddress" HEX 0 255;
BA_DEF_ BU_ "NodeLongName" STRING ;
BA_DEF_ EV_ "VarScale" INT 0 9;
BA_DEF_REL_ BU_EV_REL_ "EvLevel" INT 0 50;
BA_DEF_DEF_ "NmStationAddress" 0;
BA_DEF_DEF_ "NodeLongName" "";
BA_DEF_DEF_ "VarScale" 2;
BA_DEF_DEF_ "EvLevel" 3;
BA_ "NmStationAddress" BU_ N1 31;
BA_ "NodeLongName" BU_ N1 "Engine Node";
)";

// The expected answers for one column. The flags editable and choices tell whether the cell is
// typed or picked from a list; check is the result type of CheckModifiable and is independent of
// them: a column may be editable and still answer 205.
struct ContextCell
{
    unsigned column;
    std::string text;
    bool editable;
    bool choices;
    int check;
    int owner;
};

// Compares without stopping, so one run reports every wrong column, and the trace names the column
// a failure belongs to.
void ExpectContextCells(VSgbViewDataRoot& grid, const std::vector<ContextCell>& cells)
{
    for (const ContextCell& c : cells) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(grid.GetColumnText(c.column), c.text);
        EXPECT_EQ(grid.CanEditColumn(c.column), c.editable);
        VSgbTextList list;
        EXPECT_EQ(grid.GetColumnValueList(c.column, list, false), c.choices);
        EXPECT_EQ(grid.CheckModifiable(static_cast<int>(c.column)).Type(), c.check);
        EXPECT_EQ(grid.GetColumnOwner(c.column), c.owner);
    }
}

// Reduces titles to their texts so that a whole header row is compared in one step; widths are
// checked separately.
std::vector<std::string> TitlesOf(const VSgbColumnTitles& titles)
{
    std::vector<std::string> texts;
    for (const VSgbColumnTitle& title : titles)
        texts.push_back(title.title);
    return texts;
}

class EcuContextGridTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kEcuContextBody, "ecucontext.dbc");
        // The number format is not part of the document, so the previous one is kept here and put
        // back in TearDown, or it would leak into other tests. The expected texts, such as 31 for
        // the address, are those of format 0.
        mFormat = GetNumberFormat();
        SetNumberFormat(0);
    }
    void TearDown() override
    {
        SetNumberFormat(mFormat);
        ViewFixture::TearDown();
    }
    // Finds the row by its node's name. The reference points into the open document, so it must
    // not be used after another one is opened.
    VControlUnitNodeAd& ControlUnitNode(const std::string& node)
    {
        for (VControlUnitNodeAd* relation : db().GetControlUnitNodeList())
            if (relation->GetNodeAd().GetName() == node)
                return *relation;
        // The failure does not end the test and a reference has to be returned, so the caller goes
        // on with the first row. This needs a list that is not empty.
        ADD_FAILURE() << "no control unit node " << node;
        return *db().GetControlUnitNodeList().front();
    }
    // Matches the variable's name alone, which is enough here because each variable of the body
    // lists one node, N1.
    VControlUnitEnvVarAd& ControlUnitVariable(const std::string& variable)
    {
        for (VControlUnitEnvVarAd* relation : db().GetControlUnitEnvVarList())
            if (relation->GetEnvVarAd().GetName() == variable)
                return *relation;
        ADD_FAILURE() << "no control unit variable " << variable;
        return *db().GetControlUnitEnvVarList().front();
    }
    VEnvVarAd& Variable(const std::string& name)
    {
        for (VEnvVarAd* variable : db().GetEnvVarList())
            if (variable->GetName() == name)
                return *variable;
        ADD_FAILURE() << "no variable " << name;
        return *db().GetEnvVarList().front();
    }

    int mFormat = 0;
};

TEST_F(EcuContextGridTest, NodesOfAControlUnit)
{
    // Has to exist before the grid is made and stay until the test ends. With this setting the
    // address and the NmStationAddress attribute are seen to move together further down.
    testing::TestProfile profile("[Attribute_Settings]\nPropsFromUserAttrs=1\n");
    VControlUnitNodeAd& relation = ControlUnitNode("N1");
    std::unique_ptr<VSgbGridEcuNodeForEcu> grid = CreateGridEcuNodeForEcu(*document, relation);
    ASSERT_EQ(grid->GetPropertyColumnCount(), 4);
    ASSERT_EQ(grid->GetPlugInColumnCount(), 0);
    VSgbColumnTitles titles;
    grid->GetColumnTitles(titles, 30);
    // No definitions of the pair: the node's follow the own columns.
    EXPECT_EQ(TitlesOf(titles),
        (std::vector<std::string> { "Node", "ECU", "Address", "Comment", "NmStationAddress", "NodeLongName" }));
    EXPECT_EQ(titles[0].width, 250);
    EXPECT_EQ(titles[2].width, 150);
    EXPECT_EQ(titles[3].width, -1);

    const std::string unit = relation.GetControlUnitAd().GetName();
    // Columns 2 and 4 show the same number, 31, in decimal and as 0x1F, since the attribute is
    // defined as HEX. The names belong to the row (1), the rest to the node (2). The long name in
    // column 5 is editable but its check answers 205.
    ExpectContextCells(*grid,
        { { 0, "N1", false, false, 205, 1 }, { 1, unit, false, false, 205, 1 }, { 2, "31", true, false, 0, 2 },
            { 3, "", true, false, 0, 2 }, { 4, "0x1F", true, false, 0, 2 }, { 5, "Engine Node", true, false, 205, 2 } });
    VSgbTextList texts;
    grid->GetItemTexts(texts, 30);
    EXPECT_EQ(texts, (VSgbTextList { "N1", unit, "31", "", "0x1F", "Engine Node" }));

    const std::size_t before = UndoSteps();
    ASSERT_EQ(grid->SetColumnText(2, "40", nullptr).Type(), 0);
    ASSERT_LT(grid->SetColumnText(3, "engine", nullptr).Type(), 120);
    // Two writes make two undo steps, although the address write also changes what column 4 shows:
    // 40 is 2 * 16 + 8, so 0x28.
    EXPECT_EQ(UndoSteps(), before + 2);
    EXPECT_EQ(relation.GetNodeAd().GetAddress(), 40);
    EXPECT_EQ(grid->GetColumnText(4), "0x28");
    // Saved while both changes stand; the undos that follow work on the document still open, not
    // on the reopened copy.
    auto reopened = SaveAndReopen();
    EXPECT_EQ(reopened->FindNode("N1")->GetComment(), "engine");
    Undo();
    Undo();
    EXPECT_EQ(relation.GetNodeAd().GetAddress(), 31);
    EXPECT_THROW(grid->SetColumnText(0, "X", nullptr), VSgbAssertException);
    // The own columns are 0 to 3, so 4 is already an attribute column and asserts when asked for
    // as a property.
    EXPECT_THROW(grid->GetPropertyText(4), VSgbAssertException);
}

// The node's long name is refused in a control unit's node list also as its first attribute column.
TEST_F(EcuContextGridTest, TheLongNameAsTheFirstAttributeColumnIsRefused)
{
    // Replaces the document from SetUp by one with a single node definition. The long name moves
    // from column 5 to column 4, which shows that the refusal follows the attribute and not a
    // fixed column number.
    OpenBody("BU_: N1 N2\nBA_DEF_ BU_ \"NodeLongName\" STRING ;\nBA_DEF_DEF_ \"NodeLongName\" \"\";\n"
             "BA_ \"NodeLongName\" BU_ N1 \"Engine Node\";\n",
        "ecu_long_name.dbc");
    std::unique_ptr<VSgbGridEcuNodeForEcu> grid = CreateGridEcuNodeForEcu(*document, ControlUnitNode("N1"));
    // Attribute columns start after the own and the plug-in columns.
    const unsigned first = static_cast<unsigned>(grid->GetPropertyColumnCount() + grid->GetPlugInColumnCount());
    VSgbColumnTitles titles;
    grid->GetColumnTitles(titles, 30);
    ASSERT_EQ(titles.size(), first + 1);
    EXPECT_EQ(titles[first].title, "NodeLongName");
    EXPECT_EQ(grid->GetColumnText(first), "Engine Node");
    EXPECT_EQ(grid->CheckModifiable(static_cast<int>(first)).Type(), 205);
    // The column just before stays open, so the refusal does not reach into the own columns.
    EXPECT_EQ(grid->CheckModifiable(static_cast<int>(first) - 1).Type(), 0) << "the comment";
}

TEST_F(EcuContextGridTest, VariablesOfAControlUnit)
{
    VControlUnitEnvVarAd& relation = ControlUnitVariable("EnvInt");
    std::unique_ptr<VSgbGridEcuEnvVarForEcuEnvVars> grid = CreateGridEcuEnvVarForEcuEnvVars(*document, relation);
    // Eleven own columns put EvLevel at 11 and VarScale at 12.
    ASSERT_EQ(grid->GetPropertyColumnCount(), 11);
    VSgbColumnTitles titles;
    grid->GetColumnTitles(titles, 30);
    EXPECT_EQ(TitlesOf(titles),
        (std::vector<std::string> { "Environment Variable", "ECU", "Type", "Unit", "Minimum", "Maximum", "Initial Value",
            "Length [Byte]", "Access", "Value Table", "Comment", "EvLevel", "VarScale" }));
    // Widths of the own columns; the two attribute columns are left out.
    const int widths[] = { 250, 250, 100, 100, 50, 50, 50, 50, 100, 100, 150 };
    for (std::size_t i = 0; i < std::size(widths); ++i)
        EXPECT_EQ(titles[i].width, widths[i]) << i;

    const std::string unit = relation.GetControlUnitAd().GetName();
    // The names say they are editable but answer 205, and so does the length, which does not apply
    // to an integer. Column 11 belongs to the row because EvLevel is a value of the pair; column
    // 12 is the variable's own VarScale and answers 2.
    ExpectContextCells(*grid,
        { { 0, "EnvInt", true, false, 205, 1 }, { 1, unit, true, false, 205, 1 }, { 2, "Integer", false, true, 0, 2 },
            { 3, "C", true, false, 0, 2 }, { 4, "10", true, false, 0, 2 }, { 5, "100", true, false, 0, 2 },
            { 6, "20", true, false, 0, 2 }, { 7, "-", true, false, 205, 2 }, { 8, "Read", false, true, 0, 2 },
            { 9, "<none>", false, true, 0, 2 }, { 10, "", true, false, 0, 2 }, { 11, "3", true, false, 0, 1 },
            { 12, "2", true, false, 0, 2 } });
    VSgbTextList tables;
    grid->GetColumnValueList(9, tables, true);
    EXPECT_EQ(tables.front(), "<none>");
    // The entry for no table plus Levels and Modes.
    EXPECT_EQ(tables.size(), 3u);

    const std::size_t before = UndoSteps();
    ASSERT_LT(grid->SetColumnText(9, "Modes", nullptr).Type(), 120);
    ASSERT_LT(grid->SetColumnText(11, "9", nullptr).Type(), 120);
    ASSERT_LT(grid->SetColumnText(12, "5", nullptr).Type(), 120);
    // A table, a value of the pair and a value of the variable: three kinds of write, one undo
    // step apiece.
    EXPECT_EQ(UndoSteps(), before + 3);
    EXPECT_EQ(grid->GetColumnText(9), "Modes");
    auto reopened = SaveAndReopen();
    const std::string saved = qor::testing::readFile(path);
    EXPECT_NE(saved.find("BA_REL_ \"EvLevel\" BU_EV_REL_ N1 EnvInt 9;"), std::string::npos) << saved;
    EXPECT_NE(saved.find("BA_ \"VarScale\" EV_ EnvInt 5;"), std::string::npos) << saved;
    // The chosen table reaches the file as the variable's own VAL_ line, with the descriptions of
    // Modes written out.
    EXPECT_NE(saved.find("VAL_ EnvInt 2 \"auto\" 0 \"off\" ;"), std::string::npos) << saved;
    // Undone in reverse order: VarScale, EvLevel, then the table.
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(grid->GetColumnText(9), "<none>");
    EXPECT_EQ(grid->GetColumnText(11), "3");

    // A string variable shows "-" in its number and length columns, which refuse with 205.
    std::unique_ptr<VSgbGridEcuEnvVarForEcuEnvVars> text = CreateGridEcuEnvVarForEcuEnvVars(*document, ControlUnitVariable("EnvText"));
    // Minimum, maximum, initial value and length. The length is closed for the integer above as
    // well; the test of all variables sees it open once the type is Data.
    for (unsigned column = 4; column <= 7; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(text->GetColumnText(column), "-");
        EXPECT_EQ(text->CheckModifiable(static_cast<int>(column)).Type(), 205);
    }
    // its other columns stay open as the number variable's
    for (int column : { 2, 3, 8, 9, 10 }) {
        SCOPED_TRACE(column);
        EXPECT_EQ(text->CheckModifiable(column).Type(), grid->CheckModifiable(column).Type());
        EXPECT_EQ(text->CheckModifiable(column).Type(), 0);
    }
    // These columns answer true to CanEditColumn, yet a write asserts, so a caller has to ask
    // CheckModifiable first.
    for (unsigned column : { 0u, 1u }) {
        SCOPED_TRACE(column);
        EXPECT_THROW(grid->SetColumnText(column, "X", nullptr), VSgbAssertException);
    }
    // The row has two attributes, 0 and 1, so index 2 is past the end.
    EXPECT_THROW(grid->GetAttributeValueText(2), VSgbAssertException);
}

TEST_F(EcuContextGridTest, AllVariables)
{
    VEnvVarAd& variable = Variable("EnvText");
    std::unique_ptr<VSgbGridEnvVarForEnvVars> grid = CreateGridEnvVarForEnvVars(*document, variable);
    // Without the ECU column each property sits one place further left than in a control unit's
    // list: the type is column 1 here and column 2 there.
    ASSERT_EQ(grid->GetPropertyColumnCount(), 10);
    VSgbColumnTitles titles;
    grid->GetColumnTitles(titles, 30);
    EXPECT_EQ(TitlesOf(titles),
        (std::vector<std::string> { "Name", "Type", "Unit", "Minimum", "Maximum", "Initial Value", "Length [Byte]",
            "Access", "Value Table", "Comment", "VarScale" }));
    // The row is the variable itself, so the owner is 1 throughout, even for VarScale in column
    // 10. The name answers 0 and can be changed here, unlike in a control unit's list.
    ExpectContextCells(*grid,
        { { 0, "EnvText", true, false, 0, 1 }, { 1, "String", false, true, 0, 1 }, { 2, "", true, false, 0, 1 },
            { 3, "-", true, false, 205, 1 }, { 4, "-", true, false, 205, 1 }, { 5, "-", true, false, 205, 1 },
            { 6, "-", true, false, 205, 1 }, { 7, "unrestricted", false, true, 0, 1 }, { 8, "<none>", false, true, 0, 1 },
            { 9, "", true, false, 0, 1 }, { 10, "2", true, false, 0, 1 } });

    const std::size_t before = UndoSteps();
    // EnvInt is the name of the other variable, so the rename is refused with 193 and leaves no
    // undo step.
    EXPECT_EQ(grid->SetColumnText(0, "EnvInt", nullptr).Type(), 193);
    EXPECT_EQ(UndoSteps(), before);
    // The type has to change before the length can be written: as a String the variable refuses
    // column 6 with 205, as Data it accepts it. The minimum in column 3 stays refused.
    ASSERT_LT(grid->SetColumnText(1, "Data", nullptr).Type(), 120);
    EXPECT_EQ(grid->CheckModifiable(6).Type(), 0);
    EXPECT_EQ(grid->CheckModifiable(3).Type(), 205);
    ASSERT_LT(grid->SetColumnText(6, "8", nullptr).Type(), 120);
    EXPECT_EQ(grid->GetColumnText(6), "8");
    ASSERT_LT(grid->SetColumnText(10, "4", nullptr).Type(), 120);
    // Type, length and VarScale count; the refused rename does not.
    EXPECT_EQ(UndoSteps(), before + 3);
    auto reopened = SaveAndReopen();
    EXPECT_NE(qor::testing::readFile(path).find("BA_ \"VarScale\" EV_ EnvText 4;"), std::string::npos);
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(grid->GetColumnText(1), "String");
    EXPECT_EQ(grid->GetColumnText(10), "2");
    EXPECT_EQ(grid->GetColumnOwner(10), ColumnOwnerSelf);
    // VarScale is the one attribute of this row, at index 0.
    EXPECT_THROW(grid->GetAttributeValueText(1), VSgbAssertException);
}

// The drop-down columns offer exactly the four types, the four accesses and "<none>" plus the tables,
// and each offered text written back reads back as itself.
TEST_F(EcuContextGridTest, ChoiceColumnsOfferExactlyTheirValues)
{
    // The two grids stand on different variables, so the writes of one do not disturb the texts of
    // the other.
    std::unique_ptr<VSgbGridEcuEnvVarForEcuEnvVars> ecu = CreateGridEcuEnvVarForEcuEnvVars(*document, ControlUnitVariable("EnvInt"));
    std::unique_ptr<VSgbGridEnvVarForEnvVars> all = CreateGridEnvVarForEnvVars(*document, Variable("EnvText"));
    const VSgbTextList types { "Integer", "Float", "String", "Data" };
    const VSgbTextList accesses { "unrestricted", "Read", "Write", "ReadWrite" };
    const VSgbTextList tables { "<none>", "Levels", "Modes" };
    // The same three kinds of column in both grids, one place apart because of the ECU column.
    const struct
    {
        const char* name;
        VSgbViewDataRoot* grid;
        unsigned column;
        const VSgbTextList* choices;
    } cases[] = { { "control unit type", ecu.get(), 2, &types }, { "control unit access", ecu.get(), 8, &accesses },
        { "control unit table", ecu.get(), 9, &tables }, { "all type", all.get(), 1, &types },
        { "all access", all.get(), 7, &accesses }, { "all table", all.get(), 8, &tables } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbTextList list;
        ASSERT_TRUE(c.grid->GetColumnValueList(c.column, list, true));
        EXPECT_EQ(list, *c.choices);
        // The starting text is kept and written back at the end, so the next case on the same
        // variable begins from the original state, whatever type or table was tried last.
        const std::string before = c.grid->GetColumnText(c.column);
        for (const std::string& choice : *c.choices) {
            SCOPED_TRACE(choice);
            ASSERT_LT(c.grid->SetColumnText(c.column, choice, nullptr).Type(), 120);
            EXPECT_EQ(c.grid->GetColumnText(c.column), choice);
        }
        ASSERT_LT(c.grid->SetColumnText(c.column, before, nullptr).Type(), 120);
        EXPECT_EQ(c.grid->GetColumnText(c.column), before);
    }
}

TEST_F(EcuContextGridTest, ReadOnlyDocumentsAnswer204ButTheNamesStay205)
{
    // A second document beside the fixture's own; it has to outlive the grids made on it below.
    auto readOnly = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(readOnly->OpenReadOnly(testing::WriteDbc(std::string(testing::kHeader) + kEcuContextBody, "locked.dbc"), true));
    VSgbDatabase& locked = readOnly->GetDatabase();
    // Searched by hand because ControlUnitVariable looks in the fixture's document.
    VControlUnitEnvVarAd* relation = nullptr;
    for (VControlUnitEnvVarAd* candidate : locked.GetControlUnitEnvVarList())
        if (candidate->GetEnvVarAd().GetName() == "EnvInt")
            relation = candidate;
    ASSERT_NE(relation, nullptr);
    VSgbGridEcuEnvVarForEcuEnvVars variables(*relation, *readOnly);
    VSgbGridEnvVarForEnvVars all(relation->GetEnvVarAd(), *readOnly);
    VSgbGridEcuNodeForEcu nodes(*locked.GetControlUnitNodeList().front(), *readOnly);
    // Shows which refusal wins. In a control unit's variable list the name answers 205 even when
    // the document is locked. Elsewhere the lock comes first: the node's name, 205 in a writable
    // document, answers 204 here.
    const struct
    {
        VSgbViewDataRoot* grid;
        int column;
        int check;
    } cases[] = { { &variables, 0, 205 }, { &variables, 2, 204 }, { &variables, 4, 204 }, { &variables, 11, 204 },
        { &all, 3, 204 }, { &all, 0, 204 }, { &nodes, 2, 204 }, { &nodes, 0, 204 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(c.grid->CheckModifiable(c.column).Type(), c.check);
    }
    const std::size_t before = UndoSteps();
    // A locked document refuses the write with a result and does not assert, and the unit keeps
    // its old text C.
    EXPECT_EQ(variables.SetColumnText(3, "K", nullptr).Type(), 204);
    EXPECT_EQ(all.SetColumnText(9, "note", nullptr).Type(), 204);
    EXPECT_EQ(UndoSteps(), before);
    EXPECT_EQ(relation->GetEnvVarAd().GetUnit(), "C");
}

} // namespace
} // namespace editor
