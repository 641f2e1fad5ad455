// The node, control-unit node and variable grids against their column tables: texts, typing, choices,
// owners and writes (undo steps, saved and read back, undone), and read-only documents.
#include "editor/grids/env_var_grids.h"
#include "editor/grids/grid_factory.h"
#include "editor/grids/node_grids.h"

#include "editor/shell/assertion.h"
#include "editor/shell/settings.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace editor {
namespace {

// The tests' expected values come straight from this text. N1 has its own address, 31, while N2
// has none and so takes the attribute default 0. EnvInt is an integer variable with the range 10
// to 100, and EnvText is a string variable. The defaults of VarScale (2) and SigScale (1) are what
// the attribute columns show until a value is written, so changing a number here means changing
// the expectations that repeat it.
constexpr char kNodeGridBody[] = R"(BU_: N1 N2
VAL_TABLE_ Levels 1 "high" 0 "low" ;
BO_ 291 M1: 8 N1
 SG_ S1 : 0|8@1+ (1,0) [0|255] "" N2
EV_ EnvInt: 0 [10|100] "C" 20 1 DUMMY_NODE_KORVID1 N1;
EV_ EnvText: 0 [0|0] "" 0 3 DUMMY_NODE_KORVID8000 N2;
CM_ BU_ N1 "first";
BA_DEF_ BU_ "NmStationAddress" HEX 0 255;
BA_DEF_ EV_ "VarScale" INT 0 9;
BA_DEF_ SG_ "SigScale" INT 0 9;
BA_DEF_DEF_ "SigScale" 1;
BA_DEF_DEF_ "NmStationAddress" 0;
BA_DEF_DEF_ "VarScale" 2;
BA_ "NmStationAddress" BU_ N1 31;
)";

// The expected state of one column. The two flags are independent: editable stands for typing into
// the cell, choices for picking from a list. A choice column such as the value type is { false,
// true }, yet SetColumnText still writes it.
struct GridCell
{
    unsigned column;
    std::string text;
    bool editable;
    bool choices;
};

// Checks the text, the typing flag and the choice list of each listed column. Columns left out of
// the list are not looked at, so a complete check needs one entry per own column.
void ExpectGridCells(VSgbViewDataRoot& grid, const std::vector<GridCell>& cells)
{
    for (const GridCell& c : cells) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(grid.GetColumnText(c.column), c.text);
        EXPECT_EQ(grid.CanEditColumn(c.column), c.editable);
        // A new list for each cell, so that the emptiness check below can't be met by entries left
        // from the column before.
        VSgbTextList list;
        EXPECT_EQ(grid.GetColumnValueList(c.column, list, false), c.choices);
        EXPECT_EQ(list.empty(), !c.choices);
    }
}

// The position in the vector is the column number. A vector longer than the own columns therefore
// also checks the columns that follow them.
void ExpectOwners(VSgbViewDataRoot& grid, const std::vector<int>& owners)
{
    for (std::size_t column = 0; column < owners.size(); ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(grid.GetColumnOwner(static_cast<unsigned>(column)), owners[column]);
    }
}

class NodeGridTest : public testing::ViewFixture
{
protected:
    // The number format is not part of the document, so it is saved here and put back in TearDown.
    // Format 0 makes the grids show addresses in decimal, which the expected texts such as "31"
    // rely on.
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kNodeGridBody, "nodegrids.dbc");
        mFormat = GetNumberFormat();
        SetNumberFormat(0);
    }
    void TearDown() override
    {
        SetNumberFormat(mFormat);
        ViewFixture::TearDown();
    }
    // Finds the relation by the name of its node. On a miss it records a failure without stopping
    // the test and returns the first relation, because a reference has to be returned; the list
    // must therefore hold at least one entry. The three lookups below follow the same pattern.
    VNetworkNodeAd& NetworkNode(const std::string& node)
    {
        for (VNetworkNodeAd* relation : db().GetNetworkNodeList())
            if (relation->GetNodeAd().GetName() == node)
                return *relation;
        ADD_FAILURE() << "no network node " << node;
        return *db().GetNetworkNodeList().front();
    }
    VControlUnitNodeAd& ControlUnitNode(const std::string& node)
    {
        for (VControlUnitNodeAd* relation : db().GetControlUnitNodeList())
            if (relation->GetNodeAd().GetName() == node)
                return *relation;
        ADD_FAILURE() << "no control unit node " << node;
        return *db().GetControlUnitNodeList().front();
    }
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

// Writes through a row that stands for the relation of a node to its network, and checks that the
// change lands in the node itself, in the saved file and in the undo history.
TEST_F(NodeGridTest, NetworkNodeRowsWriteTheNode)
{
    testing::TestProfile profile("[Attribute_Settings]\nPropsFromUserAttrs=1\n");
    VNetworkNodeAd& relation = NetworkNode("N1");
    std::unique_ptr<VSgbGridNetworkNode> grid = CreateGridNetworkNode(*document, relation);
    ASSERT_EQ(grid->GetPropertyColumnCount(), 4);
    const std::string network = relation.GetNetworkAd().GetName();
    ExpectGridCells(*grid, { { 0, "N1", false, false }, { 1, network, false, false }, { 2, "31", true, false },
                               { 3, "first", true, false } });
    // Owner 2 is expected where the cell belongs to the linked node (address and comment), owner 1
    // for the first two columns. The fifth entry reaches one column past the four own ones.
    ExpectOwners(*grid, { 1, 1, 2, 2, 1 });
    // The format is looked up when the text is asked for, so the existing grid follows the change:
    // 31 is 0x1F in format 2. It goes back to 0 at once because the later texts are decimal.
    SetNumberFormat(2);
    EXPECT_EQ(grid->GetColumnText(2), "0x1F");
    SetNumberFormat(0);

    const std::size_t before = UndoSteps();
    ASSERT_EQ(grid->SetColumnText(2, "42", nullptr).Type(), 0);
    // Results with a type below 120 count as a completed write in these tests. The assertion stops
    // the test here, since the step count and the values below mean nothing if the write did not
    // happen.
    ASSERT_LT(grid->SetColumnText(3, "the engine", nullptr).Type(), 120);
    // One undo step per written cell: two writes, so two more steps.
    EXPECT_EQ(UndoSteps(), before + 2);
    EXPECT_EQ(relation.GetNodeAd().GetAddress(), 42);
    EXPECT_EQ(relation.GetNodeAd().GetComment(), "the engine");
    // Every other list of the node shows the change.
    EXPECT_EQ(CreateGridNode(*document, relation.GetNodeAd())->GetColumnText(1), "42");

    // The reopened copy is read from the file, so it shows what was really saved. The document
    // under test stays open and is still used for the undo below.
    auto reopened = SaveAndReopen();
    VNodeAd* saved = reopened->FindNode("N1");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetComment(), "the engine");
    EXPECT_NE(qor::testing::readFile(path).find("BA_ \"NmStationAddress\" BU_ N1 42;"), std::string::npos);
    // Undo goes backwards: the first call takes back the comment, the second the address.
    Undo();
    Undo();
    EXPECT_EQ(relation.GetNodeAd().GetAddress(), 31);
    EXPECT_EQ(relation.GetNodeAd().GetComment(), "first");

    // The node name and the network are fixed in this row. Writing them raises an assertion
    // instead of returning a result, so callers have to ask CanEditColumn or CheckModifiable
    // first.
    for (unsigned column : { 0u, 1u }) {
        SCOPED_TRACE(column);
        EXPECT_THROW(grid->SetColumnText(column, "X", nullptr), VSgbAssertException);
    }
    EXPECT_THROW(grid->GetPropertyText(4), VSgbAssertException);
    // Asking about a fixed column is allowed and answers 205, where writing it throws.
    EXPECT_EQ(grid->CheckModifiable(0).Type(), 205);
}

TEST_F(NodeGridTest, ControlUnitNodeRowsWriteTheNode)
{
    // Without the profile setting a DBC file keeps the address in its address attribute (N2 has
    // the definition's default), so its cell is typed into and the file keeps what was typed.
    VControlUnitNodeAd& relation = ControlUnitNode("N2");
    std::unique_ptr<VSgbGridControlUnitNode> grid = CreateGridControlUnitNode(*document, relation);
    ASSERT_EQ(grid->GetPropertyColumnCount(), 4);
    const std::string unit = relation.GetControlUnitAd().GetName();
    // States the condition the editable address cell below depends on, so that a change in it
    // shows up here and not as a puzzling cell mismatch.
    ASSERT_TRUE(db().CanWriteNodeAddress());
    ExpectGridCells(*grid, { { 0, "N2", false, false }, { 1, unit, false, false }, { 2, "0", true, false },
                               { 3, "", true, false } });
    ExpectOwners(*grid, { 1, 1, 2, 2 });
    const std::size_t before = UndoSteps();
    // Typed input may be hexadecimal even while the display is decimal: 0x10 is stored as 16, and
    // the cell then reads "16".
    ASSERT_EQ(grid->SetColumnText(2, "0x10", nullptr).Type(), 0);
    ASSERT_LT(grid->SetColumnText(3, "rear", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 2);
    EXPECT_EQ(grid->GetColumnText(2), "16");
    EXPECT_EQ(relation.GetNodeAd().GetComment(), "rear");
    auto reopened = SaveAndReopen();
    ASSERT_NE(reopened->FindNode("N2"), nullptr);
    EXPECT_EQ(reopened->FindNode("N2")->GetComment(), "rear");
    EXPECT_EQ(reopened->FindNode("N2")->GetAddress(), 16);
    // The file holds the plain decimal value, although the attribute is defined as HEX and the
    // input was typed with 0x. N2 had no such line before the write.
    EXPECT_NE(qor::testing::readFile(path).find("BA_ \"NmStationAddress\" BU_ N2 16;"), std::string::npos);
    // A single undo takes back only the last write, the comment. The address stays at 16.
    Undo();
    EXPECT_EQ(relation.GetNodeAd().GetComment(), "");
    EXPECT_THROW(grid->SetColumnText(1, "ECU", nullptr), VSgbAssertException);
}

TEST_F(NodeGridTest, NodeRowsMayShareNames)
{
    testing::TestProfile profile("[Attribute_Settings]\nPropsFromUserAttrs=1\n");
    VNodeAd& node = *db().FindNode("N2");
    std::unique_ptr<VSgbGridNode> grid = CreateGridNode(*document, node);
    ASSERT_EQ(grid->GetPropertyColumnCount(), 3);
    ExpectGridCells(*grid, { { 0, "N2", true, false }, { 1, "0", true, false }, { 2, "", true, false } });
    ExpectOwners(*grid, { 1, 1, 1, 1 });
    // The attribute column follows the own columns (nodes have no plug-in columns).
    ASSERT_EQ(grid->GetPlugInColumnCount(), 0);
    // The address shows up twice in this grid. The own column 1 follows the number format and
    // reads "0", while the attribute column keeps the notation of its HEX definition and reads
    // "0x0".
    EXPECT_EQ(grid->GetColumnText(3), "0x0");
    const std::size_t before = UndoSteps();
    // N1 already exists, and the rename still succeeds with its own undo step. Variables behave
    // differently: there a name in use is refused with 193.
    EXPECT_LT(grid->SetColumnText(0, "N1", nullptr).Type(), 120);
    EXPECT_EQ(node.GetName(), "N1");
    EXPECT_EQ(UndoSteps(), before + 1);
    Undo();
    EXPECT_EQ(node.GetName(), "N2");
    EXPECT_THROW(grid->GetPropertyText(3), VSgbAssertException);
}

TEST_F(NodeGridTest, ControlUnitVariableRowsWriteTheVariable)
{
    VControlUnitEnvVarAd& relation = ControlUnitVariable("EnvInt");
    std::unique_ptr<VSgbGridControlUnitEnvVar> grid = CreateGridControlUnitEnvVar(*document, relation);
    ASSERT_EQ(grid->GetPropertyColumnCount(), 10);
    const std::string unit = relation.GetControlUnitAd().GetName();
    // The length in column 7 reads "-" because an integer variable has none. Type and access
    // (columns 2 and 8) can't be typed into but offer choices.
    ExpectGridCells(*grid,
        { { 0, "EnvInt", false, false }, { 1, unit, false, false }, { 2, "Integer", false, true }, { 3, "C", true, false },
            { 4, "10", true, false }, { 5, "100", true, false }, { 6, "20", true, false }, { 7, "-", false, false },
            { 8, "Read", false, true }, { 9, "", true, false } });
    // Eleven entries for ten own columns; the last one checks the column after them.
    ExpectOwners(*grid, { 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 1 });
    // Past its ten own columns there is no property of its own to read, edit or list.
    EXPECT_THROW(grid->GetPropertyText(10), VSgbAssertException);
    EXPECT_THROW(grid->CanEditProperty(10), VSgbAssertException);
    VSgbTextList types;
    grid->GetColumnValueList(2, types, true);
    EXPECT_EQ(types, (VSgbTextList { "Integer", "Float", "String", "Data" }));
    VSgbTextList access;
    grid->GetColumnValueList(8, access, true);
    EXPECT_EQ(access, (VSgbTextList { "unrestricted", "Read", "Write", "ReadWrite" }));

    const std::size_t before = UndoSteps();
    ASSERT_LT(grid->SetColumnText(5, "250", nullptr).Type(), 120);
    // Access is a choice column, so CanEditColumn is false for it, but one of its listed texts is
    // accepted as a write.
    ASSERT_LT(grid->SetColumnText(8, "ReadWrite", nullptr).Type(), 120);
    ASSERT_LT(grid->SetColumnText(9, "cabin", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 3);
    EXPECT_EQ(relation.GetEnvVarAd().GetMaximum(), 250);
    EXPECT_EQ(grid->GetColumnText(8), "ReadWrite");
    auto reopened = SaveAndReopen();
    const std::string saved = qor::testing::readFile(path);
    // Only the maximum was written, so the file must show it next to the untouched minimum 10.
    EXPECT_NE(saved.find("EV_ EnvInt: 0 [10|250]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("CM_ EV_ EnvInt \"cabin\";"), std::string::npos) << saved;
    // Three writes were made, so three undos are needed to get back to maximum 100 and access
    // "Read".
    Undo();
    Undo();
    Undo();
    EXPECT_EQ(relation.GetEnvVarAd().GetMaximum(), 100);
    EXPECT_EQ(grid->GetColumnText(8), "Read");

    // A string variable is typed into only in Unit and Comment.
    std::unique_ptr<VSgbGridControlUnitEnvVar> text = CreateGridControlUnitEnvVar(*document, ControlUnitVariable("EnvText"));
    // Type and access come out false here as well, since CanEditColumn answers for typing only.
    for (unsigned column = 0; column < 10; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(text->CanEditColumn(column), column == 3 || column == 9);
    }
    // A stored type out of 0..3 is taken as an integer: its range is typed into, not a length.
    VEnvVarAd& variable = ControlUnitVariable("EnvText").GetEnvVarAd();
    for (const int stored : { 4, -1 }) {
        SCOPED_TRACE(stored);
        // The type is set directly on the row because the choice list offers no text for 4 or -1.
        // The grid made earlier is asked again without being rebuilt, so its answers must follow
        // the row's current type.
        variable.GetRow().type.Set(stored, DBSTATUS_S_OK);
        EXPECT_TRUE(text->CanEditColumn(4));
        EXPECT_TRUE(text->CanEditColumn(6));
        EXPECT_FALSE(text->CanEditColumn(7));
    }
    // A data variable has a length and no range.
    variable.GetRow().type.Set(3, DBSTATUS_S_OK);
    EXPECT_TRUE(text->CanEditColumn(7));
    EXPECT_FALSE(text->CanEditColumn(4));
    EXPECT_FALSE(text->CanEditColumn(6));
    // Puts the string type back. The stored numbers follow the order of the choice list: 0
    // Integer, 1 Float, 2 String, 3 Data.
    variable.GetRow().type.Set(2, DBSTATUS_S_OK);
    for (unsigned column : { 0u, 1u }) {
        SCOPED_TRACE(column);
        EXPECT_THROW(grid->SetColumnText(column, "X", nullptr), VSgbAssertException);
    }
}

TEST_F(NodeGridTest, VariableGridShowsEveryValueAndTypesByKind)
{
    VEnvVarAd& variable = Variable("EnvText");
    std::unique_ptr<VSgbGridEnvVar> grid = CreateGridEnvVar(*document, variable);
    ASSERT_EQ(grid->GetPropertyColumnCount(), 9);
    // No "-" in the cells that do not apply.
    ExpectGridCells(*grid,
        { { 0, "EnvText", true, false }, { 1, "String", false, true }, { 2, "", true, false }, { 3, "0", false, false },
            { 4, "0", false, false }, { 5, "0", false, false }, { 6, grid->GetLengthText(), false, false },
            { 7, "unrestricted", false, true }, { 8, "", true, false } });
    VSgbTextList texts;
    grid->GetItemTexts(texts, 30);
    ASSERT_GE(texts.size(), 9u);
    EXPECT_EQ(texts[3], "0");
    // The two choice columns offer exactly the value types and the access kinds.
    VSgbTextList types;
    EXPECT_TRUE(grid->GetColumnValueList(1, types, false));
    EXPECT_EQ(types, (VSgbTextList { "Integer", "Float", "String", "Data" }));
    VSgbTextList access;
    EXPECT_TRUE(grid->GetColumnValueList(7, access, false));
    EXPECT_EQ(access, (VSgbTextList { "unrestricted", "Read", "Write", "ReadWrite" }));
    VSgbTextList none;
    EXPECT_FALSE(grid->GetColumnValueList(0, none, false));

    const std::size_t before = UndoSteps();
    // EnvInt is the name of the other variable, so the rename is refused with 193 and must leave
    // no undo step behind.
    EXPECT_EQ(grid->SetColumnText(0, "EnvInt", nullptr).Type(), 193);
    EXPECT_EQ(UndoSteps(), before);
    ASSERT_LT(grid->SetColumnText(1, "Data", nullptr).Type(), 120);
    EXPECT_EQ(variable.GetVarType(), 3);
    // By column for a data variable: name, unit, length and comment can be typed into; the range
    // and the initial value can't, and type and access are chosen.
    const bool dataEditable[] = { true, false, true, false, false, false, true, false, true };
    for (unsigned column = 0; column < 9; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(grid->CanEditColumn(column), dataEditable[column]);
    }
    // The length can be written only after the change to Data above, because a string variable
    // does not let column 6 be typed into.
    ASSERT_LT(grid->SetColumnText(6, "12", nullptr).Type(), 120);
    EXPECT_EQ(grid->GetColumnText(6), "12");
    EXPECT_EQ(UndoSteps(), before + 2);
    auto reopened = SaveAndReopen();
    EXPECT_NE(qor::testing::readFile(path).find("ENVVAR_DATA_ EnvText: 12;"), std::string::npos)
        << qor::testing::readFile(path);
    // The first undo removes the length, the second returns the type to 2, String.
    Undo();
    Undo();
    EXPECT_EQ(variable.GetVarType(), 2);
    // A stored type out of 0..3 is taken as an integer: its range is typed into, not a length.
    for (const int stored : { 4, -1 }) {
        SCOPED_TRACE(stored);
        variable.GetRow().type.Set(stored, DBSTATUS_S_OK);
        EXPECT_TRUE(grid->CanEditColumn(3));
        EXPECT_TRUE(grid->CanEditColumn(5));
        EXPECT_FALSE(grid->CanEditColumn(6));
    }
    variable.GetRow().type.Set(2, DBSTATUS_S_OK);
    // The attribute column comes right after the own ones.
    EXPECT_EQ(grid->GetColumnText(9), "2");
    EXPECT_THROW(grid->GetPropertyText(9), VSgbAssertException);
}

// A gateway row is built from a record and not from a database relation. Its seven own columns
// only display texts, while the attribute columns behind them still write to the signal the record
// points to.
TEST_F(NodeGridTest, GatewaySignalRowsAreReadOnlyButWriteAttributes)
{
    VSignalAd& signal = *db().GetSignalList().front();
    VSgbVehicleGatewaySignalRecord record;
    record.mSignalAd = &signal;
    record.destinationNetwork = db().GetNetworkList().front();
    // Gives every text of the record a visible value, so no cell is compared as an empty string.
    for (std::string& text : record.texts)
        text = "-";
    std::unique_ptr<VSgbGridVehicleGatewaySignal> grid = CreateGridVehicleGatewaySignal(*document, record);
    EXPECT_EQ(grid->GetListKind(), 30) << "the list kind of every grid row";
    ASSERT_EQ(grid->GetPropertyColumnCount(), 7);
    VSgbTextList texts;
    grid->GetPropertyTexts(texts, 30);
    ASSERT_EQ(texts.size(), 7u);
    for (unsigned column = 0; column < 7; ++column) {
        SCOPED_TRACE(column);
        EXPECT_FALSE(grid->CanEditColumn(column));
        VSgbTextList list;
        EXPECT_FALSE(grid->GetColumnValueList(column, list, true));
        EXPECT_EQ(grid->GetColumnText(column), texts[column]);
        EXPECT_THROW(grid->SetColumnText(column, "X", nullptr), VSgbAssertException);
    }
    // Attribute columns start after the own and the plug-in columns, so the plug-in count is added
    // instead of assuming it is zero.
    const unsigned attribute = 7 + static_cast<unsigned>(grid->GetPlugInColumnCount());
    EXPECT_TRUE(grid->CanEditColumn(attribute));
    const std::size_t before = UndoSteps();
    ASSERT_LT(grid->SetColumnText(attribute, "6", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 1);
    EXPECT_EQ(grid->GetColumnText(attribute), "6");
    auto reopened = SaveAndReopen();
    // The attribute is stored for the signal itself, under message 291, and not for the gateway
    // row.
    EXPECT_NE(qor::testing::readFile(path).find("BA_ \"SigScale\" SG_ 291 S1 6;"), std::string::npos);
    Undo();
    // With the written value gone, the cell falls back to the default 1.
    EXPECT_EQ(grid->GetColumnText(attribute), "1");
}

TEST_F(NodeGridTest, ReadOnlyDocumentsRefuseTheNodeAndVariableWrites)
{
    auto readOnly = std::make_unique<VSgbDatabaseDocument>();
    // The second document is opened from its own file, so the fixture's document and its undo
    // history stay out of the way.
    ASSERT_TRUE(readOnly->OpenReadOnly(testing::WriteDbc(std::string(testing::kHeader) + kNodeGridBody, "locked.dbc"), true));
    VNodeAd& node = *readOnly->GetDatabase().FindNode("N1");
    VEnvVarAd& variable = *readOnly->GetDatabase().GetEnvVarList().front();
    const std::size_t before = UndoSteps();
    VSgbGridNode nodeGrid(node, *readOnly);
    VSgbGridEnvVar variableGrid(variable, *readOnly);
    // Column 2 is the node's comment and the variable's unit, both typed into in a writable
    // document. Here the write returns 204 and does not throw, unlike a write to a fixed column.
    EXPECT_EQ(nodeGrid.SetColumnText(2, "changed", nullptr).Type(), 204);
    EXPECT_EQ(variableGrid.SetColumnText(2, "changed", nullptr).Type(), 204);
    EXPECT_EQ(nodeGrid.CheckModifiable(2).Type(), 204);
    // A refused write must not leave an empty undo step.
    EXPECT_EQ(UndoSteps(), before);
    EXPECT_EQ(node.GetComment(), "first");
}

} // namespace
} // namespace editor
