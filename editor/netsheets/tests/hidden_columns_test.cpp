// The attribute columns the document keeps out of its lists, seen in the explorer's lists: the frame
// format column goes when the first network becomes CAN FD and the definition is made, and comes back
// once the network is plain CAN again; the provider's own definitions stay hidden throughout.
#include "editor/netsheets/frame_format_defs.h"

#include "editor/explorer/tests/explorer_fixture.h"

#include "editor/adapters/network_ad.h"
#include "editor/commands/command.h"
#include "editor/data/database.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/data_ad_list.h"
#include "editor/document/assign_object.h"
#include "editor/userinfo/column_manager.h"
#include "editor/userinfo/user_infos.h"
#include "editor/viewdata/folder_views.h"

#include <algorithm>
#include <string>
#include <vector>

namespace editor {
namespace {

constexpr char kBody[] = R"(BU_: N1
BO_ 100 M1: 8 N1
 SG_ A : 0|8@1+ (1,0) [0|255] "" N1
BA_DEF_ BO_ "Shown" INT 0 10;
BA_DEF_ BO_ "_Sgb_Sc_CTm_Fast" INT 0 10;
BA_DEF_ "DBName" STRING ;
BA_DEF_ "Baud Rate" INT 0 1000000;
BA_DEF_ "Owner" STRING ;
)";

class HiddenColumnsTest : public testing::ExplorerFixture
{
protected:
    /// The column titles of the list of a node's sent messages, or of the networks.
    std::vector<std::string> MessageColumns() { return ColumnsOf(items->Children(ChildNamed(Branch(VSgbExplBranch::Nodes), "N1")).at(0)); }
    std::vector<std::string> NetworkColumns() { return ColumnsOf(Branch(VSgbExplBranch::Networks)); }
    std::vector<std::string> ColumnsOf(VSgbTreeItem item)
    {
        items->Select(Branch(VSgbExplBranch::Signals));
        items->Select(item);
        return rows->columns;
    }
    /// How many columns have the title (the networks list has a "Baud Rate" column of its own).
    static long Count(const std::vector<std::string>& columns, const std::string& title)
    {
        return std::count(columns.begin(), columns.end(), title);
    }
    /// The first network with another protocol type, as the network sheet writes it; then, like the
    /// sheet, the definitions a CAN FD network needs.
    void MakeFirstNetwork(int protocolType)
    {
        VNetworkAd& network = *db().GetFirstNetwork();
        const int old = network.GetProtocolType();
        VNetworkAd copy(network);
        ASSERT_EQ(copy.SetProtocolType(protocolType).Code(), 0);
        auto* done = new VSgbDoneCommands(TheCommandManager());
        done->RegisterWithManager();
        ASSERT_LT(document->AssignObject(network, copy, done).Type(), 120);
        ASSERT_LT(EnsureCanFdDefinitions(*document, old, protocolType, false, *done).Type(), 120);
    }
};

TEST_F(HiddenColumnsTest, TheFrameFormatColumnGoesWithCanFdAndComesBackWithCan)
{
    Open(kBody, "hidden_columns.dbc");
    ASSERT_TRUE(db().ProviderCanSave());
    ASSERT_NE(db().GetFirstNetwork(), nullptr);
    // the open already keeps the rule's columns out; the network's own baud rate column stays
    EXPECT_EQ(Count(MessageColumns(), "_Sgb_Sc_CTm_Fast"), 0);
    EXPECT_EQ(Count(NetworkColumns(), "Baud Rate"), 1);
    EXPECT_EQ(Count(MessageColumns(), "VFrameFormat"), 0);

    MakeFirstNetwork(10);
    ASSERT_NE(db().FindAttrDef("VFrameFormat"), nullptr);
    const struct
    {
        const char* title;
        long canFd; ///< columns of that title while the network is CAN FD
        long can; ///< and once it is CAN again
    } messageCases[] = {
        { "VFrameFormat", 0, 1 },
        { "_Sgb_Sc_CTm_Fast", 0, 0 },
        { "Shown", 1, 1 },
    }, networkCases[] = {
        { "DBName", 0, 0 },
        { "Baud Rate", 1, 1 }, // the network's own column stays
        { "Owner", 1, 1 },
    };
    const auto check = [&](bool canFd) {
        const std::vector<std::string> messages = MessageColumns();
        for (const auto& c : messageCases) {
            SCOPED_TRACE(c.title);
            EXPECT_EQ(Count(messages, c.title), canFd ? c.canFd : c.can);
        }
        const std::vector<std::string> networks = NetworkColumns();
        for (const auto& c : networkCases) {
            SCOPED_TRACE(c.title);
            EXPECT_EQ(Count(networks, c.title), canFd ? c.canFd : c.can);
        }
    };
    {
        SCOPED_TRACE("CAN FD");
        check(true);
    }
    // plain CAN again: only the frame format column returns
    MakeFirstNetwork(0);
    document->UpdateHiddenColumns();
    {
        SCOPED_TRACE("CAN");
        check(false);
    }
}

TEST_F(HiddenColumnsTest, AColumnIsHiddenInASetThatHasNotListedItYet)
{
    Open(kBody, "hidden_columns_late.dbc");
    document->UpdateHiddenColumns();
    // the list is filled for the first time after the rule was set
    const std::vector<std::string> messages = MessageColumns();
    EXPECT_EQ(Count(messages, "_Sgb_Sc_CTm_Fast"), 0);
    EXPECT_EQ(Count(messages, "Shown"), 1);
    // an unchanged rule sends no update
    const int seen = updatesSeen;
    document->UpdateHiddenColumns();
    EXPECT_EQ(updatesSeen, seen);
}


TEST_F(HiddenColumnsTest, TheDefinitionListOpensWithoutItsCommentAndKeepsTheBaudRateDefinition)
{
    Open(kBody, "hidden_definitions.dbc");
    const auto listDefinitions = [this] {
        VSgbViewAttrDefs definitions(*db().GetAttrDefsRoot(), *document);
        definitions.FillListView(*list, nullptr);
    };
    listDefinitions();
    EXPECT_EQ(Count(rows->columns, "Comment"), 0);
    EXPECT_EQ(Count(rows->columns, "Default"), 1);
    const struct
    {
        const char* name;
        long rows; ///< rows of that name in the attribute definition list
    } cases[] = {
        { "Baud Rate", 1 }, // its columns leave only the object lists
        { "DBName", 0 },
        { "_Sgb_Sc_CTm_Fast", 0 },
        { "Shown", 1 },
        { "Owner", 1 },
    };
    const std::vector<std::string> names = RowNames();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Count(names, c.name), c.rows);
    }
    // the other lists keep their comments; the networks list shows its own baud rate only
    EXPECT_EQ(Count(NetworkColumns(), "Comment"), 1);
    EXPECT_EQ(Count(NetworkColumns(), "Baud Rate"), 1);

    // shown again by the user, the comment stays through a change of the rule
    VSgbColumnManager* manager = document->GetUserInfos().GetColumnManager(1022);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->ShowColumn(6));
    MakeFirstNetwork(10);
    listDefinitions();
    EXPECT_EQ(Count(rows->columns, "Comment"), 1);
}

} // namespace
} // namespace editor
