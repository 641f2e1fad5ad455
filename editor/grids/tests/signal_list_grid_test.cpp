// The row of the list of all signals: its twelve columns, value tables, checks per column and the
// signal's attribute columns.
#include "editor/grids/signal_list_grid.h"

#include "editor/data/attribute_ad.h"
#include "editor/shell/assertion.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace editor {
namespace {

// Checks the row that stands for one signal in the list of all signals, from its columns to its
// writes and its behaviour in a read-only document. Columns are numbered straight through: 0 to 11
// are the row's own, 12 comes from the plug-in, and 13 and 14 are the two signal attributes
// defined in the body. Calls named after columns accept the whole range, while those named after
// properties stop at 11. Writes go through the document's undo history and are then looked up in
// the saved DBC text.
constexpr char kSignalListBody[] = R"(BU_: N1 N2
VAL_TABLE_ Gears 0 "P" 1 "R";
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "km/h" N2
 SG_ Carrier : 8|16@1+ (1,0) [0|65535] "" N2
BA_DEF_ SG_ "SignalLongName" STRING ;
BA_DEF_ SG_ "SigLevel" INT 0 9;
BA_DEF_DEF_ "SignalLongName" "";
BA_DEF_DEF_ "SigLevel" 1;
)";

class SignalListGridTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kSignalListBody, "signal_list.dbc");
    }
    VSignalAd& Signal(const std::string& name)
    {
        for (VSignalAd* signal : db().GetSignalList())
            if (signal->GetName() == name)
                return *signal;
        ADD_FAILURE() << "no signal " << name;
        return *db().GetSignalList().front();
    }
    // Builds a fresh grid over the named signal; the caller owns the grid, and the signal stays
    // with the database.
    std::unique_ptr<VSgbGridSignalForSignals> Grid(const std::string& name)
    {
        return CreateGridSignalForSignals(*document, Signal(name));
    }
};

TEST_F(SignalListGridTest, ColumnsRowByRow)
{
    auto grid = Grid("Speed");
    ASSERT_EQ(grid->GetPropertyColumnCount(), 12);
    VSgbColumnTitles titles;
    grid->GetColumnTitles(titles, 30);
    // 12 own columns, 1 plug-in column and 2 attribute columns make 15.
    ASSERT_EQ(titles.size(), 15u);
    // The internal plug-in's signal column comes before the attribute columns.
    ASSERT_EQ(grid->GetPlugInColumnCount(), 1);
    EXPECT_EQ(titles[12].title, "Message(s)");
    EXPECT_EQ(titles[10].title, "Value Table");
    EXPECT_EQ(titles[11].title, "Comment");
    EXPECT_EQ(titles[13].title, "SignalLongName");

    const struct
    {
        unsigned column;
        const char* text;
        bool editable;
        bool choices;
        // Left at 0 in every row below, including column 12, which cannot be edited:
        // CheckModifiable and CanEditColumn answer different questions.
        int check = 0;
    } cases[] = { { 0, "Speed", true, false }, { 1, "8", true, false }, { 2, "Intel", false, true },
        { 3, "Unsigned", false, true }, { 4, "0", true, false }, { 5, "1", true, false }, { 6, "0", true, false },
        { 7, "0", true, false }, { 8, "255", true, false }, { 9, "km/h", true, false }, { 10, "<none>", false, true },
        { 11, "", true, false }, { 12, "M1", false, false }, { 13, "", true, false }, { 14, "1", true, false } };
    VSgbTextList row;
    grid->GetItemTexts(row, 30);
    // Has to stop the test on failure, since the loop indexes the row up to 14.
    ASSERT_EQ(row.size(), 15u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(grid->GetColumnText(c.column), c.text);
        EXPECT_EQ(row[c.column], c.text);
        EXPECT_EQ(grid->CanEditColumn(c.column), c.editable);
        VSgbTextList unfilled;
        EXPECT_EQ(grid->GetColumnValueList(c.column, unfilled, false), c.choices);
        // With false as last argument this grid only reports whether choices exist and leaves the
        // list alone; the calls with true further down fill it.
        EXPECT_TRUE(unfilled.empty());
        EXPECT_EQ(grid->GetColumnOwner(c.column), ColumnOwnerSelf);
        // A DBC file keeps a signal's initial value in the start-value attribute: every cell is open.
        EXPECT_EQ(grid->CheckModifiable(static_cast<int>(c.column)).Type(), c.check);
    }
    VSgbTextList tables;
    EXPECT_TRUE(grid->GetColumnValueList(10, tables, true));
    EXPECT_EQ(tables, (VSgbTextList { "<none>", "Gears" }));
    // The choices of the byte order and of the value types a DBC file can hold.
    VSgbTextList orders;
    EXPECT_TRUE(grid->GetColumnValueList(2, orders, true));
    EXPECT_EQ(orders, (VSgbTextList { "Intel", "Motorola" }));
    VSgbTextList types;
    EXPECT_TRUE(grid->GetColumnValueList(3, types, true));
    EXPECT_EQ(types, (VSgbTextList { "Signed", "Unsigned", "IEEE Float", "IEEE Double" }));
    // Column 12 is valid for GetColumnText but is the first one past the row's own properties.
    EXPECT_THROW(grid->GetPropertyText(12), VSgbAssertException);
    VSgbTextList past;
    EXPECT_THROW(grid->GetPropertyValueList(12, past, false), VSgbAssertException);
    EXPECT_THROW(grid->SetAttrValueFixed(12, "x", nullptr), VSgbAssertException);
}

TEST_F(SignalListGridTest, WritesAreUndoableAndSaved)
{
    auto grid = Grid("Speed");
    const std::size_t before = UndoSteps();
    // Another signal's name is not refused here.
    ASSERT_LT(grid->SetColumnText(0, "Carrier", nullptr).Type(), 120);
    ASSERT_LT(grid->SetColumnText(10, "Gears", nullptr).Type(), 120);
    ASSERT_LT(grid->SetColumnText(11, "front axle", nullptr).Type(), 120);
    // The message column takes no text: the call reports type 0 and changes nothing, which is why
    // five writes add only four undo steps.
    EXPECT_EQ(grid->SetColumnText(12, "M2", nullptr).Type(), 0);
    ASSERT_LT(grid->SetColumnText(13, "Vehicle speed", nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), before + 4);
    EXPECT_EQ(grid->GetColumnText(10), "Gears");

    auto reopened = SaveAndReopen();
    const std::string saved = qor::testing::readFile(path);
    // The entries of Gears are written out for the signal under its new name, with message id 100.
    EXPECT_NE(saved.find("VAL_ 100 Carrier 0 \"P\" 1 \"R\" ;"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"front axle\""), std::string::npos);
    EXPECT_NE(saved.find("BA_ \"SignalLongName\" SG_ 100 Carrier \"Vehicle speed\";"), std::string::npos) << saved;

    // Steps come back in reverse order: first the long name, then the comment, and with the third
    // Undo the value table. The new name stays.
    Undo();
    Undo();
    EXPECT_EQ(grid->GetColumnText(11), "");
    EXPECT_EQ(grid->GetColumnText(13), "");
    Undo();
    EXPECT_EQ(grid->GetColumnText(10), "<none>");
}

TEST_F(SignalListGridTest, PacketSignalsAndReadOnlyDocuments)
{
    VSignalAd& carrier = Signal("Carrier");
    VSignal row = carrier.GetRow();
    row.valuetype.Set(8, DBSTATUS_S_OK);
    carrier.SetRow(row);
    // Created after the row was changed, so the grid meets the signal with its new value type.
    auto packet = Grid("Carrier");
    for (unsigned column = 0; column < 12; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(packet->CanEditColumn(column), column == 0 || column == 11);
    }
    // The unit is refused for such a signal even in a writable document, while the comment stays
    // open.
    EXPECT_EQ(packet->CheckModifiable(9).Type(), 205);
    EXPECT_EQ(packet->CheckModifiable(11).Type(), 0);

    auto readOnly = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(readOnly->OpenReadOnly(testing::WriteDbc(std::string(testing::kHeader) + kSignalListBody, "locked.dbc"), true));
    // Declared after the document it refers to, so it is destroyed first.
    VSgbGridSignalForSignals locked(*readOnly->GetDatabase().GetSignalList().front(), *readOnly);
    for (int column = 0; column < 12; ++column) {
        SCOPED_TRACE(column);
        EXPECT_EQ(locked.CheckModifiable(column).Type(), 205);
    }
    // Past the own columns the answer is 204 and not 205, and a negative column is treated the
    // same way.
    EXPECT_EQ(locked.CheckModifiable(12).Type(), 204);
    EXPECT_EQ(locked.CheckModifiable(13).Type(), 204);
    EXPECT_EQ(locked.CheckModifiable(-1).Type(), 204);
}

} // namespace
} // namespace editor
