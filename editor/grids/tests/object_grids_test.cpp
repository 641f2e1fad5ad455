// The object grids against their column tables: texts, typing, choices and writes, row by row.
#include "editor/grids/object_grids.h"

#include "editor/data/attribute_ad.h"
#include "editor/globals/editor_context.h"
#include "editor/shell/assertion.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace editor {
namespace {

// Checks the grids for networks, control units, signals and attribute definitions against a small
// DBC body that the fixture opens before each test. A test builds a grid over one data object,
// compares its columns with expected texts and edit rights, then writes through SetColumnText and
// looks at the object, the undo count or the saved file. Result types below 120 count as accepted,
// and 193 is the refusal of a name already in use. The current protocol outlives a single test, so
// the fixture saves it and puts it back.
constexpr char kObjectBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "km/h" N2
 SG_ Carrier : 8|16@1+ (1,0) [0|65535] "" N2
BA_DEF_ "NetLevel" INT 0 100;
BA_DEF_ SG_ "SigMode" ENUM "Off","On";
BA_DEF_ BU_ "NodeOwner" STRING ;
BA_DEF_DEF_ "NetLevel" 5;
BA_DEF_DEF_ "SigMode" "On";
BA_DEF_DEF_ "NodeOwner" "";
BA_ "SigMode" SG_ 100 Carrier 0;
)";

/// One row of a column table: text, typed, offers choices.
struct ColumnCase
{
    unsigned column;
    std::string text;
    bool editable;
    // Typing and choosing are independent: a name is {true, false}, a byte order {false, true},
    // and the minimum of an enumeration has neither.
    bool choices;
};

// Checks just the columns listed in the cases, so a test may leave some out; the column count is
// asserted separately by the callers that care.
void ExpectColumns(VSgbViewDataRoot& grid, const std::vector<ColumnCase>& cases)
{
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(grid.GetColumnText(c.column), c.text);
        EXPECT_EQ(grid.CanEditColumn(c.column), c.editable);
        VSgbTextList list;
        EXPECT_EQ(grid.GetColumnValueList(c.column, list, false), c.choices);
        // These grids fill the list even though the last argument is false, so the return value
        // and the list's content have to agree.
        EXPECT_EQ(list.empty(), !c.choices);
    }
}

// Drops the return value, so a column without choices simply comes back as an empty list.
VSgbTextList Choices(VSgbViewDataRoot& grid, unsigned column)
{
    VSgbTextList list;
    grid.GetColumnValueList(column, list, false);
    return list;
}

class ObjectGridTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kObjectBody, "objects.dbc");
    }
    void TearDown() override
    {
        // The protocol lives in the global editor context. Restoring it here, not at the end of a
        // test, also covers a test that stops early at a failed ASSERT.
        GetEditorContext().SetCurrentProtocol(savedProtocol);
        ViewFixture::TearDown();
    }
    // Returns the first signal with the name in list order, which matters because signals may
    // share names. A miss is recorded as a failure, and the first signal is returned so that the
    // caller still has an object to refer to.
    VSignalAd& Signal(const std::string& name)
    {
        for (VSignalAd* signal : db().GetSignalList())
            if (signal->GetName() == name)
                return *signal;
        ADD_FAILURE() << "no signal " << name;
        return *db().GetSignalList().front();
    }
    VControlUnitAd& ControlUnit(const std::string& name)
    {
        for (VControlUnitAd* unit : db().GetControlUnitList())
            if (unit->GetName() == name)
                return *unit;
        ADD_FAILURE() << "no control unit " << name;
        return *db().GetControlUnitList().front();
    }
    VAttrDefAd& Definition(const std::string& name)
    {
        VAttrDefAd* definition = db().FindAttrDef(name);
        EXPECT_NE(definition, nullptr) << name;
        return *definition;
    }

    // Initialized when the fixture is constructed, hence before SetUp opens a document or a test
    // changes the protocol.
    int savedProtocol = GetEditorContext().GetCurrentProtocol();
};

TEST_F(ObjectGridTest, NetworkColumns)
{
    VNetworkAd& network = *db().GetNetworkList().front();
    VSgbGridNetwork grid(network, *document);
    ASSERT_EQ(grid.GetPropertyColumnCount(), 4);
    // Protocol and baud rate are compared with the grid's own getters, so these rows check that
    // the column number reaches the right getter, along with the edit rights, and not a fixed
    // text.
    ExpectColumns(grid,
        { { 0, network.GetName(), true, false }, { 1, grid.GetProtocolText(), false, true },
            { 2, grid.GetBaudrateText(), true, false }, { 3, network.GetComment(), true, false } });
    EXPECT_EQ(Choices(grid, 1),
        (VSgbTextList { "Unspecified", "CAN", "VAN", "LIN", "MOST", "FlexRay", "BEAN", "Ethernet", "J1708", "AFDX",
            "CAN FD", "ARINC429" }));
    EXPECT_EQ(grid.GetColumnOwner(2), ColumnOwnerSelf);

    const std::size_t before = UndoSteps();
    ASSERT_LT(grid.SetColumnText(3, "the bus", nullptr).Type(), 120);
    // The name is written last on purpose: the single Undo below takes back only the latest step,
    // so it must be the name that reverts.
    ASSERT_LT(grid.SetColumnText(0, "Body", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 2);
    EXPECT_EQ(network.GetName(), "Body");
    EXPECT_EQ(network.GetComment(), "the bus");
    Undo();
    EXPECT_NE(network.GetName(), "Body");
    EXPECT_THROW(grid.GetPropertyText(4), VSgbAssertException);
}

TEST_F(ObjectGridTest, NetworkNamesAreUnique)
{
    // A DBC file holds one network: a second one is added as a fixture would.
    VNetwork row = db().GetNetworkList().front()->GetRow();
    // The copied row needs an id of its own, or both networks would carry the same one.
    row.dbId.id += 1000;
    row.name.Set("Chassis", DBSTATUS_S_OK);
    db().GetNetworkList().Append(*new VNetworkAd(row, nullptr, db()));
    VNetworkAd& network = *db().GetNetworkList().front();
    const std::string name = network.GetName();
    VSgbGridNetwork grid(network, *document);
    // Counted after the second network is in place, so the comparison below covers the refused
    // write alone.
    const std::size_t before = UndoSteps();
    const VValidationResultSet refused = grid.SetColumnText(0, "Chassis", nullptr);
    EXPECT_EQ(refused.Type(), 193);
    EXPECT_EQ(network.GetName(), name);
    EXPECT_EQ(UndoSteps(), before);
    ASSERT_LT(grid.SetColumnText(0, "chassis", nullptr).Type(), 120) << "names compare byte for byte";
}

TEST_F(ObjectGridTest, ControlUnitNamesAreUnique)
{
    VSgbGridControlUnit grid(ControlUnit("N1"), *document);
    ASSERT_EQ(grid.GetPropertyColumnCount(), 2);
    ExpectColumns(grid, { { 0, "N1", true, false }, { 1, ControlUnit("N1").GetComment(), true, false } });
    const std::size_t before = UndoSteps();
    EXPECT_EQ(grid.SetColumnText(0, "N2", nullptr).Type(), 193);
    EXPECT_EQ(UndoSteps(), before);
    ASSERT_LT(grid.SetColumnText(0, "Gateway", nullptr).Type(), 120);
    ASSERT_LT(grid.SetColumnText(1, "front", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 2);
    // Finding the unit under its new name shows that the rename reached the data object as well as
    // the grid.
    EXPECT_EQ(ControlUnit("Gateway").GetComment(), "front");
    EXPECT_THROW(grid.GetPropertyText(2), VSgbAssertException);
}

TEST_F(ObjectGridTest, SignalColumnsAndSharedNames)
{
    VSignalAd& speed = Signal("Speed");
    VSgbGridSignal grid(speed, *document);
    ASSERT_EQ(grid.GetPropertyColumnCount(), 11);
    // The first texts follow from "0|8@1+" in the body: length 8, @1 for Intel byte order and +
    // for unsigned.
    ExpectColumns(grid,
        { { 0, "Speed", true, false }, { 1, "8", true, false }, { 2, "Intel", false, true },
            { 3, "Unsigned", false, true }, { 4, grid.GetInitialValueText(), true, false },
            { 5, grid.GetFactorText(), true, false }, { 6, grid.GetOffsetText(), true, false },
            { 7, grid.GetMinimumText(), true, false }, { 8, grid.GetMaximumText(), true, false },
            { 9, "km/h", true, false }, { 10, speed.GetComment(), true, false } });
    EXPECT_EQ(Choices(grid, 2), (VSgbTextList { "Intel", "Motorola" }));
    EXPECT_EQ(Choices(grid, 3), (VSgbTextList { "Signed", "Unsigned", "IEEE Float", "IEEE Double" }));

    // Signals may share a name.
    ASSERT_LT(grid.SetColumnText(0, "Carrier", nullptr).Type(), 120);
    EXPECT_EQ(speed.GetName(), "Carrier");
    ASSERT_LT(grid.SetColumnText(9, "m/s", nullptr).Type(), 120);
    ASSERT_LT(grid.SetColumnText(3, "Signed", nullptr).Type(), 120);
    // Writes the document to the file that the next checks read as text.
    auto reopened = SaveAndReopen();
    // Two signals are now called Carrier, so the search includes the position: 0|8 is the former
    // Speed, while the other one sits at 8|16. The minus sign comes from choosing "Signed".
    EXPECT_NE(qor::testing::readFile(path).find("SG_ Carrier : 0|8@1- (1,0)"), std::string::npos)
        << qor::testing::readFile(path);
    EXPECT_NE(qor::testing::readFile(path).find("\"m/s\""), std::string::npos);
    EXPECT_THROW(grid.GetPropertyText(11), VSgbAssertException);
}

TEST_F(ObjectGridTest, PacketSignalsAreTypedOnlyInNameAndComment)
{
    VSignalAd& carrier = Signal("Carrier");
    // The value type is changed in a copy of the row and set back on the signal directly, before
    // the grid is built, so no grid write is involved.
    VSignal row = carrier.GetRow();
    row.valuetype.Set(8, DBSTATUS_S_OK);
    carrier.SetRow(row);
    VSgbGridSignal grid(carrier, *document);
    for (unsigned column = 0; column < 11; ++column) {
        SCOPED_TRACE(column);
        // Name (0) and comment (10) stay open. Length, initial value, factor, offset, limits and
        // unit, which can be typed for Speed, are closed here.
        EXPECT_EQ(grid.CanEditColumn(column), column == 0 || column == 10);
    }
}

TEST_F(ObjectGridTest, ValueTypeChoicesFollowTheProtocolMode)
{
    // One grid serves both protocols: its choices are worked out on each call from the current
    // protocol, so a list kept from an earlier call would fail here.
    VSgbGridSignal grid(Signal("Speed"), *document);
    GetEditorContext().SetCurrentProtocol(11);
    EXPECT_EQ(Choices(grid, 3), (VSgbTextList { "Signed", "Unsigned", "BCD Signed", "BCD Unsigned" }));
    GetEditorContext().SetCurrentProtocol(0);
    EXPECT_EQ(Choices(grid, 3), (VSgbTextList { "Signed", "Unsigned", "IEEE Float", "IEEE Double" }));
}

TEST_F(ObjectGridTest, AttributeDefinitionColumnsByValueType)
{
    VSgbGridAttrDef level(Definition("NetLevel"), *document);
    ASSERT_EQ(level.GetPropertyColumnCount(), 7);
    ExpectColumns(level,
        { { 0, "Network", false, true }, { 1, "NetLevel", true, false }, { 2, "Integer", false, true },
            { 3, "0", true, false }, { 4, "100", true, false }, { 5, "5", true, false },
            { 6, Definition("NetLevel").GetComment(), true, false } });
    EXPECT_EQ(Choices(level, 2), (VSgbTextList { "Integer", "Float", "String", "Enumeration", "Hex" }));
    const VSgbTextList objectTypes = Choices(level, 0);
    EXPECT_NE(std::find(objectTypes.begin(), objectTypes.end(), "Signal"), objectTypes.end());
    // "Vehicle" must not be among the object types offered for a definition in this DBC document.
    EXPECT_EQ(std::find(objectTypes.begin(), objectTypes.end(), "Vehicle"), objectTypes.end());

    // An enumeration in use: its texts under Default, no type choices, nothing typed there.
    VSgbGridAttrDef mode(Definition("SigMode"), *document);
    // SigMode counts as in use because the body sets it on Carrier. That closes the object type
    // and value type, which NetLevel, set on no object, still offers.
    ExpectColumns(mode,
        { { 0, "Signal", false, false }, { 2, "Enumeration", false, false }, { 3, mode.GetMinimumText(), false, false },
            { 5, "On", false, true } });
    EXPECT_EQ(Choices(mode, 5), (VSgbTextList { "Off", "On" }));

    VSgbGridAttrDef owner(Definition("NodeOwner"), *document);
    ExpectColumns(owner,
        { { 3, owner.GetMinimumText(), false, false }, { 4, owner.GetMaximumText(), false, false },
            { 5, "", true, false } });

    const std::size_t before = UndoSteps();
    // Definition names are unique across object types: SigMode belongs to signals, yet a network
    // attribute may not take its name.
    EXPECT_EQ(level.SetColumnText(1, "SigMode", nullptr).Type(), 193);
    ASSERT_LT(level.SetColumnText(5, "7", nullptr).Type(), 120);
    // The maximum is written last so that the Undo further down reverts it from 90 to 100. The new
    // default of 7 lies within both ranges.
    ASSERT_LT(level.SetColumnText(4, "90", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 2);
    auto reopened = SaveAndReopen();
    ASSERT_NE(reopened->FindAttrDef("NetLevel"), nullptr);
    EXPECT_EQ(reopened->FindAttrDef("NetLevel")->GetMaximum(), 90);
    // The undo history survives saving, and the reopened database is separate from the one being
    // undone.
    Undo();
    EXPECT_EQ(level.GetColumnText(4), "100");
}

// Integer, Float and Hex definitions have limits typed in; String only a default, Enumeration neither.
TEST_F(ObjectGridTest, TheLimitsOfADefinitionAreTypedOnlyForNumberTypes)
{
    std::string body = kObjectBody;
    // The line has to occur in the body word for word, including its newline, because the insert
    // position is computed from where it is found.
    const auto insertAfter = [&body](const std::string& line, const std::string& added) {
        body.insert(body.find(line) + line.size(), added);
    };
    // New definitions go in ahead of the default lines, so each default still follows the
    // definition it refers to.
    insertAfter("BA_DEF_ BU_ \"NodeOwner\" STRING ;\n",
        "BA_DEF_ BO_ \"MsgMask\" HEX 0 255;\nBA_DEF_ BO_ \"MsgGain\" FLOAT 0 2.5;\nBA_DEF_ BO_ \"MsgKind\" ENUM \"A\",\"B\";\n");
    insertAfter("BA_DEF_DEF_ \"NodeOwner\" \"\";\n",
        "BA_DEF_DEF_ \"MsgMask\" 0;\nBA_DEF_DEF_ \"MsgGain\" 1;\nBA_DEF_DEF_ \"MsgKind\" \"A\";\n");
    // SetUp has already opened the plain body, so that document is dropped before the extended one
    // takes its place.
    document.reset();
    OpenBody(body, "limits.dbc");
    const struct
    {
        const char* name;
        const char* type;
        bool limits;
        bool typedDefault;
    } cases[] = { { "NetLevel", "Integer", true, true }, { "MsgGain", "Float", true, true }, { "MsgMask", "Hex", true, true },
        { "NodeOwner", "String", false, true }, { "MsgKind", "Enumeration", false, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbGridAttrDef grid(Definition(c.name), *document);
        EXPECT_EQ(grid.GetColumnText(2), c.type);
        EXPECT_EQ(grid.CanEditColumn(3), c.limits);
        EXPECT_EQ(grid.CanEditColumn(4), c.limits);
        EXPECT_EQ(grid.CanEditColumn(5), c.typedDefault);
    }
}

} // namespace
} // namespace editor
