// The database item and the folders of control units, networks and signals, and a network's sent
// messages and signals: captions, menus, copies by Ctrl-drag (refused for networks where the provider
// saves), the database item without a list, and the folders the view factory makes.
#include "editor/viewdata/set_folder_views.h"
#include "editor/viewdata/vehicle_views.h"
#include "editor/viewdata/value_table_views.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/env_var_views.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/data/data_ad_templates.h"
#include "editor/viewdata/branch_views.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/key_state.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/tests/recording_list.h"
#include "editor/viewdata/tests/view_fixture.h"
#include "editor/viewdata/view_factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <string>
#include <vector>

namespace editor {
namespace {

// Checks the folder items of the explorer tree against a small database: three messages, three
// signals, two listed nodes and one sender missing from the node list. The fixture opens this text
// for each test and insists on a provider that saves, because the rules for networks depend on it.
// Make puts a folder view over the matching branch of that database. The tests then read captions,
// menus and icons, open windows through a recording host, and run drags and pastes whose effect on
// the database is counted and undone.
constexpr char kSetBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
 SG_ Level : 8|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ Other : 0|8@1+ (1,0) [0|255] "" N1
BO_ 300 M3: 8 Unlisted
)";

// The document is opened again for each test, so a copy made in one test cannot shift the counts
// expected in another.
class SetFolderViewTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kSetBody, "sets.dbc");
        // Checked up front, since refusing to make or paste networks is expected only where the
        // provider saves.
        ASSERT_TRUE(document->ProviderCanSave());
    }
    /// The folder view over the database's branch of its kind.
    template <typename Folder> std::unique_ptr<Folder> Make()
    {
        VDataAdRoot* branch = nullptr;
        // The branch is chosen at compile time from the folder type. A type not named here falls
        // through to the control unit branch, so a new folder needs its own case.
        if constexpr (std::is_same_v<Folder, VSgbViewNetworks>)
            branch = db().GetNetworksRoot();
        else if constexpr (std::is_same_v<Folder, VSgbViewSignals>)
            branch = db().GetSignalsRoot();
        else if constexpr (std::is_same_v<Folder, VSgbViewDatabase>)
            branch = db().GetDatabaseRoot();
        else
            // The view holds its own branch adapter.
            branch = new VControlUnitsAd(db());
        EXPECT_NE(branch, nullptr);
        return std::make_unique<Folder>(*branch, *document);
    }
};

TEST_F(SetFolderViewTest, CaptionsAndMenusCountTheDatabase)
{
    auto units = Make<VSgbViewControlUnits>();
    auto networks = Make<VSgbViewNetworks>();
    auto signals = Make<VSgbViewSignals>();
    struct Case
    {
        VSgbViewDataRoot* folder;
        std::string caption;
        int menu;
        int icon;
    };
    // The ECU count is taken from the database, with N1 and N2 as the least expected. The other
    // two counts follow from the text: Speed, Level and Other make 3 signals.
    const std::string ecus = std::to_string(db().GetControlUnitList().size()) + " ECU(s)";
    ASSERT_GE(db().GetControlUnitList().size(), 2u);
    const Case cases[] = { { units.get(), ecus, 150, 28 }, { networks.get(), "1 Network(s)", 142, 16 },
        { signals.get(), "3 Signal(s)", 138, 12 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.folder->GetDescription(), c.caption);
        EXPECT_EQ(c.folder->GetTreeMenuId(), c.menu);
        EXPECT_EQ(c.folder->GetListMenuId(), c.menu);
        EXPECT_EQ(c.folder->GetIconIndex(false), c.icon);
        EXPECT_TRUE(c.folder->CanOpenView());
        testing::RecordingList list;
        c.folder->FillListView(list, nullptr);
        EXPECT_EQ(list.caption, c.caption);
        // The clone is a temporary, but it lives until the end of the full expression and so
        // through the comparison.
        EXPECT_TRUE(c.folder->CanCompare(*c.folder->Clone()));
    }
    // Two folders of different kinds must not be comparable; the cast hands the networks folder
    // over as a plain view.
    EXPECT_FALSE(units->CanCompare(static_cast<VSgbViewDataRoot&>(*networks)));
}

// Each folder opens one list window titled with its name and filled with its objects.
TEST_F(SetFolderViewTest, EachFolderOpensAFilledWindowOfItsName)
{
    auto units = Make<VSgbViewControlUnits>();
    auto networks = Make<VSgbViewNetworks>();
    auto signals = Make<VSgbViewSignals>();
    const std::pair<VSgbViewDataRoot*, const char*> cases[] = { { units.get(), "ECUs" },
        { networks.get(), "Networks" }, { signals.get(), "Signals" } };
    for (const auto& [folder, title] : cases) {
        SCOPED_TRACE(title);
        testing::RecordingHost host;
        // The earlier host is put back right after OpenView and ahead of the checks: a failing
        // ASSERT returns at once and would otherwise leave a pointer to the local host installed.
        VSgbExplorerHost* previous = SetExplorerHost(&host);
        VSgbExplorerList* opened = folder->OpenView();
        SetExplorerHost(previous);
        ASSERT_EQ(host.lists.size(), 1u);
        // OpenView must hand back the very list the host made, not another one.
        EXPECT_EQ(opened, host.lists.front().get());
        EXPECT_EQ(host.lists.front()->title, title);
        EXPECT_FALSE(host.lists.front()->calls.empty()) << "filled";
    }
}

TEST_F(SetFolderViewTest, WhereTheProviderSavesNetworksAreNeitherMadeNorPastedWhileControlUnitsArePasted)
{
    auto units = Make<VSgbViewControlUnits>();
    auto networks = Make<VSgbViewNetworks>();
    // Targets are typed as the base class, so the drag and paste calls run through the general
    // view interface.
    VSgbViewDataRoot& networksFolder = *networks;
    VSgbViewDataRoot& unitsFolder = *units;
    EXPECT_FALSE(networks->CanCreateChild(true));
    EXPECT_FALSE(networks->IsChildCreatable());
    // The argument decides for control units: refused with true, allowed with false.
    EXPECT_FALSE(units->CanCreateChild(true));
    EXPECT_TRUE(units->CanCreateChild(false));
    EXPECT_FALSE(units->CanCopy(true));

    VSgbViewNetwork network(*db().GetNetworkList().front(), *document, 30);
    VSgbViewDataRoot& draggedNetwork = network;
    // Ctrl is the key state that copies a control unit further down, so this refusal comes from
    // the networks folder and not from the keys.
    EXPECT_EQ(draggedNetwork.GetDropEffect(kKeyStateControl, networksFolder), DropNone);
    EXPECT_FALSE(draggedNetwork.CanPaste(networksFolder));

    VSgbViewControlUnit unit(*db().FindControlUnit("N1"), *document, 30);
    VSgbViewDataRoot& draggedUnit = unit;
    struct Case
    {
        const char* name;
        unsigned keys;
        int effect;
    };
    // Ctrl copies only when held alone. Adding Shift or Alt gives no effect, so the code must
    // judge the whole modifier state and not just test the Ctrl bit.
    const Case cases[] = { { "ctrl", kKeyStateControl, DropCopy }, { "none", 0, DropNone },
        { "ctrl shift", kKeyStateControl | kKeyStateShift, DropNone }, { "ctrl alt", kKeyStateControl | kKeyStateAlt, DropNone } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(draggedUnit.GetDropEffect(c.keys, unitsFolder), c.effect);
    }
    // Taken before the drop: one more unit must exist afterwards, the existing folder view must
    // show the new count without being rebuilt, and a single Undo must bring the old count back.
    const std::size_t count = db().GetControlUnitList().size();
    ASSERT_LT(draggedUnit.Drop(unitsFolder, nullptr).Type(), 120);
    EXPECT_EQ(db().GetControlUnitList().size(), count + 1);
    EXPECT_EQ(units->GetDescription(), std::to_string(count + 1) + " ECU(s)");
    Undo();
    EXPECT_EQ(db().GetControlUnitList().size(), count);
}

TEST_F(SetFolderViewTest, SignalsAreCopiedWithCtrlAloneAndNotFromAnotherDocument)
{
    auto signals = Make<VSgbViewSignals>();
    VSgbViewDataRoot& folder = *signals;
    VSgbViewSignal speed(*db().FindSignal("Speed"), *document, 30);
    VSgbViewDataRoot& dragged = speed;
    EXPECT_EQ(dragged.GetDropEffect(kKeyStateControl, folder), DropCopy);
    EXPECT_EQ(dragged.GetDropEffect(0, folder), DropNone);
    const std::size_t count = db().GetSignalList().size();
    // Speed is pasted into the document it comes from. The name is already taken there, yet the
    // paste must add a second signal and not be refused.
    ASSERT_LT(dragged.Paste(folder, nullptr).Type(), 120);
    EXPECT_EQ(db().GetSignalList().size(), count + 1);
    Undo();
    EXPECT_EQ(db().GetSignalList().size(), count);

    auto other = std::make_unique<VSgbDatabaseDocument>();
    // The body is the same but the file name differs, so the fixture's own sets.dbc is not
    // overwritten while it is in use.
    ASSERT_TRUE(other->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kSetBody, "other_sets.dbc")));
    VSgbViewSignal foreign(*other->GetDatabase().FindSignal("Speed"), *other, 30);
    // The same signal with the same key gave a copy above; the other document alone turns it into
    // no effect.
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(foreign).GetDropEffect(kKeyStateControl, folder), DropNone);
    EXPECT_FALSE(signals->CanPaste(foreign));
}

TEST_F(SetFolderViewTest, TheDatabaseItemHasNoListAndNoWindow)
{
    auto item = Make<VSgbViewDatabase>();
    EXPECT_EQ(item->GetAdName(), document->GetTitle());
    EXPECT_EQ(item->GetTreeMenuId(), 165);
    EXPECT_FALSE(item->CanOpenView());
    EXPECT_EQ(item->GetIconIndex(false), 2);
    testing::RecordingList list;
    // The exception comes after the list has already changed: by then the log holds the new owner
    // and one clear. A caller that catches it is left with an emptied list owned by a database
    // item.
    EXPECT_THROW(item->FillListView(list, nullptr), VSgbAssertException);
    EXPECT_EQ(std::count(list.calls.begin(), list.calls.end(), "clear"), 1);
    // The list was taken over by a copy of the item before it was cleared.
    EXPECT_NE(dynamic_cast<const VSgbViewDatabase*>(list.GetListOwner()), nullptr);
    ASSERT_FALSE(list.calls.empty());
    EXPECT_EQ(list.calls.front(), "owner");
    // Updating and asking for column titles raise the same assertion as filling, so code that
    // lists views of any kind must leave this item out.
    EXPECT_THROW(item->UpdateListView(list, nullptr), VSgbAssertException);
    VSgbColumnTitles titles;
    EXPECT_THROW(item->GetAllColumnTitles(titles), VSgbAssertException);
    EXPECT_TRUE(item->CanCompare(*item->Clone()));
}

TEST_F(SetFolderViewTest, ANetworksFoldersCountWhatItsNodesSend)
{
    VNetworkAd& network = *db().GetNetworkList().front();
    // These two views are built by hand because they need the network besides the branch adapter,
    // and Make passes no network.
    VSgbViewNetworkTxMessages messages(*network.GetTxMessagesAd(), network, *document);
    VSgbViewNetworkTxSignals signals(*network.GetTxSignalsAd(), network, *document);
    // M3's sender, missing from the node list, is a node of the network too.
    ASSERT_NE(db().FindNode("Unlisted"), nullptr);
    // M1, M2 and M3 make 3 messages. Speed and Level from M1 and Other from M2 make 3 signals, as
    // M3 carries none.
    EXPECT_EQ(messages.GetDescription(), "3 Message(s)");
    EXPECT_EQ(signals.GetDescription(), "3 Signal(s)");
    EXPECT_EQ(messages.GetTreeMenuId(), 182);
    EXPECT_EQ(signals.GetTreeMenuId(), 251);
    std::unique_ptr<VSgbViewDataRoot> clone = messages.Clone();
    ASSERT_NE(dynamic_cast<VSgbViewNetworkTxMessages*>(clone.get()), nullptr);
    // Addresses are compared: the clone must refer to the same network object and not to a copy of
    // it.
    EXPECT_EQ(&static_cast<VSgbViewNetworkTxMessages&>(*clone).GetNetwork(), &network);
}

TEST_F(SetFolderViewTest, TheFactoryMakesTheFoldersOfTheTree)
{
    VSgbDatabase& database = db();
    struct Case
    {
        const char* name;
        VDataAdRoot* folder;
        // The class to test for cannot be stored in a table as data, so each row brings its own
        // dynamic_cast, as a lambda without captures that converts to a plain function pointer.
        bool (*is)(const VSgbViewDataRoot&);
    };
    const Case cases[] = {
        { "networks", database.GetNetworksRoot(), [](const VSgbViewDataRoot& v) { return dynamic_cast<const VSgbViewNetworks*>(&v) != nullptr; } },
        { "signals", database.GetSignalsRoot(), [](const VSgbViewDataRoot& v) { return dynamic_cast<const VSgbViewSignals*>(&v) != nullptr; } },
        { "ECUs", database.GetControlUnitsRoot(), [](const VSgbViewDataRoot& v) { return dynamic_cast<const VSgbViewControlUnits*>(&v) != nullptr; } },
        { "database", database.GetDatabaseRoot(), [](const VSgbViewDataRoot& v) { return dynamic_cast<const VSgbViewDatabase*>(&v) != nullptr; } },
        { "value tables", database.GetValueTablesRoot(), [](const VSgbViewDataRoot& v) { return dynamic_cast<const VSgbViewValueTables*>(&v) != nullptr; } },
        { "vehicles", database.GetVehiclesRoot(), [](const VSgbViewDataRoot& v) { return dynamic_cast<const VSgbViewVehicles*>(&v) != nullptr; } },
        { "variables", database.GetEnvVarsRoot(), [](const VSgbViewDataRoot& v) { return dynamic_cast<const VSgbViewEnvVars*>(&v) != nullptr; } },
        { "node groups", database.GetNodeGroupsRoot(), [](const VSgbViewDataRoot& v) { return dynamic_cast<const VSgbViewNodeGroups*>(&v) != nullptr; } },
        { "tx messages", database.GetNetworkList().front()->GetTxMessagesAd(),
            [](const VSgbViewDataRoot& v) { return dynamic_cast<const VSgbViewNetworkTxMessages*>(&v) != nullptr; } },
        { "tx signals", database.GetNetworkList().front()->GetTxSignalsAd(),
            [](const VSgbViewDataRoot& v) { return dynamic_cast<const VSgbViewNetworkTxSignals*>(&v) != nullptr; } },
        { "received signals", database.FindNode("N2")->GetMappedRxSignalsAd(),
            [](const VSgbViewDataRoot& v) { return dynamic_cast<const VSgbViewNodeRxSignals*>(&v) != nullptr; } },
        { "received messages", database.FindNode("N2")->GetRxMessagesAd(),
            [](const VSgbViewDataRoot& v) { return dynamic_cast<const VSgbViewNodeRxMessages*>(&v) != nullptr; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing branch must stop the test here, before it is dereferenced for the factory.
        ASSERT_NE(c.folder, nullptr);
        // The factory gets the branch as a base reference, so it has to find the folder's kind
        // from the adapter itself.
        VSgbViewPtr view = CreateViewFor(*document, *c.folder, 30);
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(c.is(*view));
    }
    // The ECU folder made for the database's own branch counts the database's ECUs.
    VSgbViewPtr units = CreateViewFor(*document, *database.GetControlUnitsRoot(), 30);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units->GetDescription(), std::to_string(database.GetControlUnitList().size()) + " ECU(s)");
    EXPECT_EQ(units->GetTreeMenuId(), 150);
}

} // namespace
} // namespace editor
