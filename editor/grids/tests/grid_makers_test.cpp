// Plain list rows write their typed cells through the grid of their class once the grid makers are
// installed: own columns, attribute columns past plug-in columns, undo steps, saved; 282 without them.
#include "editor/grids/grid_makers.h"

#include "editor/data/attribute_ad.h"
#include "editor/userinfo/column_manager.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/tests/view_fixture.h"
#include "editor/viewdata/value_table_views.h"
#include "editor/viewdata/view_factory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace editor {
namespace {

// M2 carries no signals, so its length can drop from 8 to 4 without cutting one off. Neither
// attribute has a value line, so the cells first show the defaults, 5 for the network and 7 for a
// message.
constexpr char kMakerBody[] = R"(BU_: N1 N2
VAL_TABLE_ Gears 1 "first" 0 "idle" ;
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
BA_DEF_ "NetLevel" INT 0 100;
BA_DEF_ BO_ "MsgLevel" INT 0 100;
BA_DEF_DEF_ "NetLevel" 5;
BA_DEF_DEF_ "MsgLevel" 7;
)";

// The makers are installed for the process and not for one document, so TearDown removes them
// again. Otherwise tests that expect plain rows to refuse writes would depend on the order in
// which tests run.
class GridMakerTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kMakerBody, "makers.dbc");
        InstallGridMakers();
    }
    void TearDown() override
    {
        RemoveGridMakers();
        ViewFixture::TearDown();
    }
    VMessageAd& Message(const char* name)
    {
        VMessageAd* message = db().FindMessage(name);
        EXPECT_NE(message, nullptr) << name;
        return *message;
    }
    // Columns run in the order own, plug-in, attribute. A row with 4 own columns and 1 plug-in
    // column therefore has its first attribute at index 5.
    static unsigned FirstAttribute(VSgbViewDataRoot& view)
    {
        return static_cast<unsigned>(view.GetPropertyColumnCount() + view.GetPlugInColumnCount());
    }
};

struct PlainRowCase
{
    const char* name;
    // A function, because the table is written without naming a document and each case builds its
    // row only when its turn comes.
    std::function<VSgbViewPtr(VSgbDatabaseDocument&)> row;
    unsigned column;
    std::string typed;
    /// The saved file holds this text afterwards.
    std::string saved;
};

TEST_F(GridMakerTest, PlainRowsWriteOwnColumnsThroughTheirGridAsUndoSteps)
{
    const PlainRowCase cases[] = {
        { "message name", [](VSgbDatabaseDocument& d) { return CreateViewFor(d, *d.GetDatabase().FindMessage("M2"), 30); }, 0, "Climate",
            "BO_ 200 Climate: 8 N2" },
        { "message length", [](VSgbDatabaseDocument& d) { return CreateViewFor(d, *d.GetDatabase().FindMessage("M2"), 30); }, 3, "4",
            "BO_ 200 M2: 4 N2" },
        { "signal unit",
            [](VSgbDatabaseDocument& d) { return CreateViewFor(d, *d.GetDatabase().GetSignalList().front(), 30); }, 9, "km/h",
            "\"km/h\"" },
        { "network comment",
            [](VSgbDatabaseDocument& d) { return CreateViewFor(d, *d.GetDatabase().GetNetworkList().front(), 30); }, 3,
            "body bus", "body bus" },
        { "value table name",
            [](VSgbDatabaseDocument& d) -> VSgbViewPtr {
                return std::make_unique<VSgbViewValueTable>(*d.GetDatabase().GetValueTableList().front(), d, 30);
            },
            0, "Ratios", "VAL_TABLE_ Ratios" },
    };
    for (const PlainRowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case ends with an undo, so the next row is built on the unchanged file. That is why
        // two cases can both start from M2 under its old name and length.
        VSgbViewPtr row = c.row(*document);
        ASSERT_NE(row, nullptr);
        const std::string before = row->GetColumnText(c.column);
        const std::size_t steps = UndoSteps();
        ASSERT_LT(row->SetColumnText(c.column, c.typed, nullptr).Type(), 120);
        EXPECT_EQ(UndoSteps(), steps + 1);
        EXPECT_EQ(row->GetColumnText(c.column), c.typed);
        auto reopened = SaveAndReopen();
        // The raw file text is searched, not the reopened database, so the test pins what is
        // really written. For the length case "BO_ 200 M2: 8 N2" must have become "BO_ 200 M2: 4
        // N2".
        EXPECT_NE(qor::testing::readFile(path).find(c.saved), std::string::npos) << qor::testing::readFile(path);
        Undo();
        EXPECT_EQ(row->GetColumnText(c.column), before);
    }
}

TEST_F(GridMakerTest, AttributeColumnsLandPastThePlugInColumnsOfTheRow)
{
    // The column has to be registered before the row is counted. Manager 2 is the one that network
    // rows consult, as the count of 1 below shows.
    document->GetUserInfos().GetColumnManager(2)->AddPlugInColumn("Owner", false);
    VSgbViewPtr row = CreateViewFor(*document, *db().GetNetworkList().front(), 30);
    ASSERT_EQ(row->GetPlugInColumnCount(), 1);
    const unsigned first = FirstAttribute(*row);
    ASSERT_EQ(row->GetColumnText(first), "5");

    const std::size_t steps = UndoSteps();
    // The plug-in column answers 0 and changes nothing.
    EXPECT_EQ(row->SetColumnText(first - 1, "anything", nullptr).Type(), 0);
    EXPECT_EQ(UndoSteps(), steps);
    ASSERT_LT(row->SetColumnText(first, "42", nullptr).Type(), 120);
    EXPECT_EQ(row->GetColumnText(first), "42");
    auto reopened = SaveAndReopen();
    VAttrDefAd* level = reopened->FindAttrDef("NetLevel");
    ASSERT_NE(level, nullptr);
    // The lookup uses the ids of the reopened database's own network and definition. A network
    // value needs only the first object key, so the other two are passed as empty.
    const VAttrValAd* saved = reopened->FindAttributeValue(
        *reopened->GetNetworkList().front()->GetDbID(), *level->GetDbID(), NoKey(), NoKey());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetNumberValue(), 42);
    Undo();
    // With the write undone the cell falls back to the definition's default.
    EXPECT_EQ(row->GetColumnText(first), "5");
}

TEST_F(GridMakerTest, GridRefusalsReachTheRowAndChangeNothing)
{
    VSgbViewPtr row = CreateViewFor(*document, Message("M2"), 30);
    const std::size_t steps = UndoSteps();
    // The other message's name: the grid's 193.
    EXPECT_EQ(row->SetColumnText(0, "M1", nullptr).Type(), 193);
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(row->GetColumnText(0), "M2");
}

struct EditableCase
{
    const char* name;
    std::function<VSgbViewPtr(VSgbDatabaseDocument&)> row;
    unsigned column;
    bool editable;
    const char* firstChoice; ///< "" for none
};

// A plain row opens the cell editors its grid opens: a text box where the grid types, the grid's
// choices where it chooses; without the makers, neither.
TEST_F(GridMakerTest, PlainRowsEditInPlaceAsTheirGrid)
{
    const auto message = [](VSgbDatabaseDocument& d) { return CreateViewFor(d, *d.GetDatabase().FindMessage("M2"), 30); };
    const auto signal = [](VSgbDatabaseDocument& d) { return CreateViewFor(d, *d.GetDatabase().GetSignalList().front(), 30); };
    // A column is either typed or chosen in these cases, not both: where a first choice is given,
    // editable is false. The transmitter is neither.
    const EditableCase cases[] = {
        { "message name", message, 0, true, "" },
        { "message format", message, 2, false, "CAN Standard" },
        { "message length", message, 3, true, "" },
        // A file keeps the transmitters as relations: no choices.
        { "message transmitter", message, 6, false, "" },
        { "signal value type", signal, 3, false, "Signed" },
        { "message comment", message, 7, true, "" },
        { "signal unit", signal, 9, true, "" },
        { "signal byte order", signal, 2, false, "Intel" },
    };
    // The installed pass must come first, because the second one removes the makers and they stay
    // removed until the line after the loop.
    for (bool installed : { true, false }) {
        if (!installed)
            RemoveGridMakers();
        for (const EditableCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (installed ? "" : ", no makers"));
            VSgbViewPtr row = c.row(*document);
            EXPECT_EQ(row->CanEditColumn(c.column), installed && c.editable);
            VSgbTextList choices;
            const bool offered = row->GetColumnValueList(c.column, choices, true);
            // Tests the first character: an empty string starts with the terminator, which counts
            // as false, so "" means that no list is expected.
            EXPECT_EQ(offered, installed && *c.firstChoice);
            EXPECT_EQ(choices.empty() ? std::string() : choices.front(), installed ? c.firstChoice : "");
        }
    }
    // Past the own columns the attribute columns answer for themselves.
    InstallGridMakers();
    VSgbViewPtr row = message(*document);
    EXPECT_TRUE(row->CanEditColumn(FirstAttribute(*row)));
}

TEST_F(GridMakerTest, WithoutTheMakersPlainRowsAnswer282)
{
    RemoveGridMakers();
    VSgbViewPtr row = CreateViewFor(*document, Message("M2"), 30);
    const std::size_t steps = UndoSteps();
    // Covers a text column, a numeric column and an attribute column, so that no kind of cell is
    // left with a way to write on its own.
    for (unsigned column : { 0u, 3u, FirstAttribute(*row) }) {
        SCOPED_TRACE(column);
        EXPECT_EQ(row->SetColumnText(column, "9", nullptr).Type(), 282);
    }
    EXPECT_EQ(UndoSteps(), steps);
    EXPECT_EQ(row->GetColumnText(0), "M2");
    InstallGridMakers();
    // The row was created while no makers were installed and is still able to write now. The
    // makers are therefore looked up at the time of the write and not stored when the row is made.
    ASSERT_LT(row->SetColumnText(FirstAttribute(*row), "9", nullptr).Type(), 120);
    EXPECT_EQ(row->GetColumnText(FirstAttribute(*row)), "9");
}

} // namespace
} // namespace editor
