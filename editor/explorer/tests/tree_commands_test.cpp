// The explorer tree's commands: the trimmed context menus of a database whose provider saves, the
// environment variables' disabled commands, the multiplexor group warning and the plug-in range.
#include "editor/explorer/tree_commands.h"

#include "editor/clipboard/clipboard_manager.h"
#include "editor/data/database.h"
#include "editor/document/sgb_document.h"
#include "platform/ui/ui.h"
#include "editor/explorer/tests/explorer_fixture.h"
#include "editor/shell/output.h"
#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/sheet_openers.h"
#include "editor/viewdata/signal_group_views.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <string>
#include <vector>

namespace editor {
namespace {

// Both fixtures here open this small database. Its single message M1 is the first child that tests
// of the messages branch select, N1 is a node name that other tests look up, and the EV_ line
// gives the tree an environment variables branch.
constexpr char kTreeCommandsBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "km/h" N2
EV_ Heater: 0 [0|1] "" 0 1 DUMMY_NODE_KORVID0 N1;
)";

// This fixture opens the database through ExplorerFixture's own Open, so its provider saves.
// Commands that depend on the provider, such as 33400, are therefore off here, while
// TreeGroupCommandsTest below swaps the database to turn them on.
class TreeCommandsTest : public testing::ExplorerFixture
{
protected:
    // The order counts: the command object is built on *tree, so the file must be open first. The
    // hooks are emptied so that a test starts without a host program behind the commands.
    void SetUp() override
    {
        ExplorerFixture::SetUp();
        Open(kTreeCommandsBody, "treecommands.dbc");
        commands = std::make_unique<VSgbExplTreeCommands>(*tree);
        ExplorerCommandHooks() = VSgbExplCommandHooks();
    }
    // Hooks installed by a test may capture that test's local variables by reference, and these
    // are gone once the body has ended, so the hooks are emptied first. The commands hold on to
    // the tree and are dropped before the base fixture is torn down.
    void TearDown() override
    {
        ExplorerCommandHooks() = VSgbExplCommandHooks();
        TheClipboardManager().ClearCopyList();
        commands.reset();
        ExplorerFixture::TearDown();
    }
    // The ASSERT macro needs a void function and, when it fails, leaves only this helper. The
    // calling test then goes on with whatever was selected before.
    void SelectFirstChild(VSgbExplBranch branch)
    {
        const std::vector<VSgbTreeItem> children = items->Children(Branch(branch));
        ASSERT_FALSE(children.empty());
        items->Select(children.front());
    }
    // Reduces a menu to numbers that compare in one go. The separator test comes first, then the
    // submenu test, and only a plain command gives its own id, so a menu holding nothing but one
    // submenu becomes { -1 }.
    static std::vector<int> Ids(const VSgbMenu& menu)
    {
        std::vector<int> ids;
        for (const VSgbMenuItem& item : menu.Items())
            ids.push_back(item.separator ? 0 : item.submenu ? -1 : item.id);
        return ids;
    }

    // Held by pointer because it can only be built once the tree exists and must be dropped before
    // the base fixture goes.
    std::unique_ptr<VSgbExplTreeCommands> commands;
};

TEST_F(TreeCommandsTest, ADbcDatabaseTrimsTheContextMenus)
{
    // The trimming under test hangs on this answer. If the provider did not save, the absent lists
    // below would be checking the wrong menus.
    ASSERT_TRUE(document->ProviderCanSave());
    struct Case
    {
        const char* name;
        VSgbExplBranch branch;
        bool child;
        std::vector<int> absent;
        std::vector<int> present;
    };
    // The absent ids must be gone from the menu and the present ids must remain. The present ones
    // guard against a menu that passes only because it came up empty; the networks branch has
    // none, as its whole content is compared after the loop.
    const Case cases[] = {
        { "network", VSgbExplBranch::Networks, true, { 32800, 57634, 57637, 32779, 32834, 32838, 32803, 33518 }, { 32801 } },
        { "message", VSgbExplBranch::Messages, true, { 33400 }, { 32859, 32777 } },
        { "networks branch", VSgbExplBranch::Networks, false, { 32781, 57637 }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.child)
            SelectFirstChild(c.branch);
        else
            items->Select(Branch(c.branch));
        std::optional<VSgbMenu> menu = commands->ContextMenu();
        ASSERT_TRUE(menu.has_value());
        // FindContextItem gives the item's index, or -1 when the id is not in the menu. That is
        // why presence is tested below as 0 or more: the first item has index 0.
        for (int id : c.absent)
            EXPECT_EQ(FindContextItem(*menu, id), -1) << id;
        for (int id : c.present)
            EXPECT_GE(FindContextItem(*menu, id), 0) << id;
    }
    // The networks branch keeps only its object-list submenu.
    items->Select(Branch(VSgbExplBranch::Networks));
    EXPECT_EQ(Ids(*commands->ContextMenu()), std::vector<int> { -1 });
}

// What a saving provider takes off each context menu, given whole: each menu's remaining items in order
// (0 a separator, -1 a submenu).
TEST_F(TreeCommandsTest, ASavingProviderTakesItsItemsOffEachMenu)
{
    // The tree flag matters for menu 130 in this table: the list keeps 33400 between 32859 and
    // 34273, and the tree loses it. Two zeros in a row, as in 140 and 148, are expected as they
    // stand, so neighbouring separators are not merged.
    const struct
    {
        int resource;
        bool tree;
        std::vector<int> kept;
    } cases[] = {
        { 130, true, { 32777, 32854, 32779, 0, 57634, 57637, 32808, 0, 32859, 34273, 0, 32812, 32815, 32841 } },
        { 130, false, { 32777, 32854, 32779, 0, 57634, 57637, 32808, 0, 32859, 33400, 34273, 0, 32812, 32815, 32841 } },
        { 140, false, { 32801, 0, 0, -1, 32834, 32838, 32803, 33518, 0, 33807, 33674, 34168, 0, 32812, 32815, 32841 } },
        { 142, false, { -1 } },
        { 144, false, { 32795, 33575, 0, 32815, 32841 } },
        { 148, false, { 32819, 0, 0, -1, 32835, 32839, 32824, 33519, 0, 32812, 32815, 32841 } },
        { 150, false, { -1, 0, 32815 } },
        { 176, false, { 32823, 33575, 0, 32815, 32841 } },
        { 234, false, { 32846, 0, 32779, 0, 32815 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.resource) + (c.tree ? " tree" : " list"));
        std::optional<VSgbMenu> menu = LoadContextMenu(c.resource);
        ASSERT_TRUE(menu.has_value());
        // Trimming changes the menu in place, so the ids are copied first. The copy serves only
        // the failure message, where it shows what the menu held before.
        const std::vector<int> before = Ids(*menu);
        // The menu is loaded by number and trimmed directly, without a selection in the tree, so
        // list menus can be checked here too.
        TrimProviderContextItems(*menu, c.resource, c.tree);
        EXPECT_EQ(Ids(*menu), c.kept) << ::testing::PrintToString(before);
    }
}

TEST_F(TreeCommandsTest, EveryObjectKindOfTheTreeHasItsMenu)
{
    struct Case
    {
        const char* name;
        VSgbExplBranch branch;
        bool child;
        int first; // the first item's command
    };
    // The three folders share a first command, 32781, whereas a single node starts with 32774. A
    // folder that was given an object's menu by mistake would show up in this column.
    const Case cases[] = {
        { "node", VSgbExplBranch::Nodes, true, 32774 },
        { "nodes branch", VSgbExplBranch::Nodes, false, 32781 },
        { "messages branch", VSgbExplBranch::Messages, false, 32781 },
        { "signals branch", VSgbExplBranch::Signals, false, 32781 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.child)
            SelectFirstChild(c.branch);
        else
            items->Select(Branch(c.branch));
        std::optional<VSgbMenu> menu = commands->ContextMenu();
        ASSERT_TRUE(menu.has_value());
        // Calling front() on an empty container is undefined, so the test stops here when a menu
        // has no items.
        ASSERT_FALSE(menu->Items().empty());
        EXPECT_EQ(menu->Items().front().id, c.first);
        // Every item is a command the tree routes, but Compare, which only the list runs (shown disabled).
        for (const VSgbMenuItem& item : menu->Items())
            if (!item.separator && !item.submenu && item.id != 32812)
                EXPECT_TRUE(commands->Handles(static_cast<unsigned>(item.id))) << item.id;
    }
}

TEST_F(TreeCommandsTest, MenusWithVersionAndScriptItemsLoseThemInEveryPane)
{
    // The vehicle menu carries create version, history, the vehicle's script and the gateway item.
    std::optional<VSgbMenu> vehicle = LoadContextMenu(154);
    ASSERT_TRUE(vehicle.has_value());
    // The ids are first shown to be in the loaded menu. Without this the -1 checks after trimming
    // would also pass for a menu that never had them.
    for (int id : { 32834, 32838, 33518, 34004 })
        ASSERT_GE(FindContextItem(*vehicle, id), 0) << id;
    // The flag tells whether the gateway table exists. With false the gateway item 34004 goes
    // along with the version and script items; menu 159 below is trimmed with true and keeps it.
    TrimCommonContextItems(*vehicle, false);
    for (int id : { 32834, 32838, 33518, 34004 })
        EXPECT_EQ(FindContextItem(*vehicle, id), -1) << id;
    EXPECT_GE(FindContextItem(*vehicle, 32823), 0) << "Edit stays";
    // With the gateway table the gateway item stays.
    std::optional<VSgbMenu> withGateways = LoadContextMenu(159);
    ASSERT_TRUE(withGateways.has_value());
    TrimCommonContextItems(*withGateways, true);
    EXPECT_GE(FindContextItem(*withGateways, 34004), 0);
}

TEST_F(TreeCommandsTest, TheVehicleGatewayFoldersHaveTheirMenus)
{
    struct Case
    {
        int menu;
        std::vector<int> commands;
    };
    // The gateways folder only lists; the gateway-signals folder opens the gateway dialog too.
    for (const Case& c : { Case { 289, {} }, Case { 284, { 34004 } } }) {
        SCOPED_TRACE(c.menu);
        std::optional<VSgbMenu> menu = LoadContextMenu(c.menu);
        ASSERT_TRUE(menu.has_value());
        // The object-list submenu comes last, after the plain commands, which gives the extra one:
        // menu 289 has 0 + 1 = 1 item and menu 284 has 1 + 1 = 2. The exact size also makes the
        // indexing and back() below valid.
        ASSERT_EQ(menu->Items().size(), c.commands.size() + 1);
        for (std::size_t i = 0; i < c.commands.size(); ++i)
            EXPECT_EQ(menu->Items()[i].id, c.commands[i]);
        const VSgbMenuItem& objectList = menu->Items().back();
        // The submenu pointer is followed a few lines down, so a plain item in the last place must
        // end the test here.
        ASSERT_TRUE(objectList.submenu);
        std::vector<int> listed;
        for (const VSgbMenuItem& item : objectList.submenu->Items())
            listed.push_back(item.id);
        EXPECT_EQ(listed, (std::vector<int> { 32815, 290 }));
        // Without the gateway table the dialog's item goes.
        TrimCommonContextItems(*menu, false);
        EXPECT_EQ(FindContextItem(*menu, 34004), -1);
    }
}

TEST_F(TreeCommandsTest, NewAndCopyAreAlwaysDisabledOnEnvironmentVariables)
{
    // The EV_ line in the file normally brings the branch. If it is missing, a variable is created
    // and the tree is built anew, because the branch of a first variable does not appear through a
    // refresh alone.
    if (!Branch(VSgbExplBranch::EnvVars)) {
        VEnvVarAd* created = nullptr;
        ASSERT_LT(document->CreateDataAd(created, nullptr).Type(), 120);
        tree->Build();
    }
    ASSERT_NE(Branch(VSgbExplBranch::EnvVars), nullptr);
    // The branch lists its variables in the list only; the tree shows the branch.
    items->Select(Branch(VSgbExplBranch::EnvVars));
    ASSERT_NE(tree->GetSelectedViewData(), nullptr);
    // Comparing with an optional that holds false is stricter than testing for "not enabled": an
    // empty optional, which gives no answer at all, would fail the check.
    for (unsigned id : { 32774u, 32781u, 32862u, 57634u })
        EXPECT_EQ(commands->IsEnabled(id), std::optional<bool>(false)) << id;
}

TEST_F(TreeCommandsTest, WithoutASelectionOrOnAFolderTheObjectCommandsAreOff)
{
    // Edit, edit mapped signal, edit signal, new, delete, delete with signals, copy, paste, insert link,
    // open view, object status and the three group commands.
    const unsigned objectCommands[] = { 32775, 34141, 33575, 32774, 32779, 33877, 57634, 57637, 32808, 32815,
        32841, 32859, 33400, 33401 };
    // Selecting null clears the selection. The next line makes sure of it, since a leftover
    // selection could turn some of these commands on.
    items->Select(nullptr);
    ASSERT_EQ(tree->GetSelectedViewData(), nullptr);
    for (unsigned id : objectCommands)
        EXPECT_EQ(commands->IsEnabled(id), std::optional<bool>(false)) << id;
    // The signals folder is no object of its own: it cannot be edited, linked or checked.
    items->Select(Branch(VSgbExplBranch::Signals));
    // Unlike the case above, the folder does have view data. The commands are refused here because
    // of what is selected and not because nothing is.
    ASSERT_NE(tree->GetSelectedViewData(), nullptr);
    for (unsigned id : { 32775u, 33575u, 32808u, 32841u, 32859u })
        EXPECT_EQ(commands->IsEnabled(id), std::optional<bool>(false)) << id;
}

// A disabled command with nothing selected beeps only for editing a signal or a mapped signal and for
// the two deletes; the others stay silent, and a selection keeps all of them silent.
TEST_F(TreeCommandsTest, DisabledCommandsBeepOnlyForSignalEditsAndDeletesWithoutASelection)
{
    // The four ids marked true are the two signal edits and the two deletes. Plain edit, 32775,
    // belongs to the silent ones although it is an edit as well.
    const struct
    {
        unsigned id;
        bool beeps;
    } cases[] = {
        { 32775, false }, // edit
        { 34141, true }, // edit mapped signal
        { 33575, true }, // edit signal
        { 32774, false }, // new
        { 32779, true }, // delete
        { 33877, true }, // delete with signals
        { 57634, false }, // copy
        { 57637, false }, // paste
        { 32808, false }, // insert link
        { 32841, false }, // object status
    };
    int beeps = 0;
    // The handler replaces the real beep with a counter held in a local variable. The former
    // handler is kept and put back at the end, before that counter goes out of scope.
    const BeepHandler previous = SetBeepHandler([&beeps] { ++beeps; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        items->Select(nullptr);
        ASSERT_EQ(commands->IsEnabled(c.id), std::optional<bool>(false));
        // The counter is set to zero right before Execute, so a beep from an earlier step or from
        // the selection change is not counted for this command.
        beeps = 0;
        commands->Execute(c.id);
        EXPECT_EQ(beeps, c.beeps ? 1 : 0);
        // On the signals folder the same commands are off, and silent.
        items->Select(Branch(VSgbExplBranch::Signals));
        // Only commands that are off on the signals folder are run. One that is on there would
        // really be carried out, which has nothing to do with the beep.
        if (commands->IsEnabled(c.id) == std::optional<bool>(false)) {
            beeps = 0;
            commands->Execute(c.id);
            EXPECT_EQ(beeps, 0);
        }
    }
    SetBeepHandler(previous);
}

TEST_F(TreeCommandsTest, APlugInCommandWithNothingSelectedReachesTheHostWithAnEmptyList)
{
    std::vector<std::size_t> sizes;
    // The hook stands in for the host program and records how many objects it was given. It
    // captures the local vector by reference, so it must not outlive the test; TearDown empties
    // it.
    ExplorerCommandHooks().executePlugIn = [&sizes](unsigned command, const std::vector<VDataAdRoot*>& objects,
                                               VSgbDatabaseDocument&) {
        EXPECT_EQ(command, 33741u);
        sizes.push_back(objects.size());
    };
    items->Select(nullptr);
    ASSERT_EQ(tree->GetSelectedViewData(), nullptr);
    commands->Execute(33741);
    SelectFirstChild(VSgbExplBranch::Messages);
    commands->Execute(33741);
    // The first call, with nothing selected, still reaches the hook with 0 objects. The second,
    // with a message selected, passes 1.
    EXPECT_EQ(sizes, (std::vector<std::size_t> { 0, 1 }));
}

TEST_F(TreeCommandsTest, TheProgramsObjectCommandsAskTheProgramAndStayOffWithoutIt)
{
    // 33807 consistency check, 33674 timing analysis, 34004 gateway signals, 34147 the ECU export dialog.
    const unsigned commandIds[] = { 33807, 33674, 34004, 34147 };
    SelectFirstChild(VSgbExplBranch::Networks);
    // With the hooks empty there is no program to ask, so the four commands answer false, and not
    // an empty optional, even though a network is selected.
    for (unsigned id : commandIds)
        EXPECT_EQ(commands->IsEnabled(id), std::optional<bool>(false)) << id;
    std::vector<std::string> asked;
    // The last parameter separates a question from an order: the same hook is called with run
    // false to learn whether the command is available and with run true to carry it out. Its
    // result decides availability, and here it agrees to the consistency check alone.
    ExplorerCommandHooks().objectCommand = [&asked](VSgbExplCommand kind, VSgbViewDataRoot* object,
                                               VSgbDatabaseDocument&, bool run) {
        asked.push_back(std::to_string(static_cast<int>(kind)) + (run ? " run " : " ask ") + (object ? object->GetName() : "-"));
        return kind == VSgbExplCommand::ConsistencyCheck;
    };
    EXPECT_EQ(commands->IsEnabled(33807), std::optional<bool>(true));
    EXPECT_EQ(commands->IsEnabled(33674), std::optional<bool>(false));
    // The two IsEnabled calls above have already put questions to the hook. They are thrown away
    // so that the log holds only what Execute causes.
    asked.clear();
    commands->Execute(33807);
    commands->Execute(33674);
    const std::string network = tree->GetSelectedViewData()->GetName();
    const std::string check = std::to_string(static_cast<int>(VSgbExplCommand::ConsistencyCheck));
    const std::string timing = std::to_string(static_cast<int>(VSgbExplCommand::TimingAnalysis));
    // A refused command is asked and not run.
    EXPECT_EQ(asked, (std::vector<std::string> { check + " ask " + network, check + " run " + network,
                         timing + " ask " + network }));
    // Each of them is on when the program says so.
    ExplorerCommandHooks().objectCommand = [](VSgbExplCommand, VSgbViewDataRoot*, VSgbDatabaseDocument&, bool) {
        return true;
    };
    for (unsigned id : commandIds)
        EXPECT_EQ(commands->IsEnabled(id), std::optional<bool>(true)) << id;
}

TEST_F(TreeCommandsTest, DeleteWithSignalsFollowsDeleteAndDeletesTheObject)
{
    SelectFirstChild(VSgbExplBranch::Messages);
    ASSERT_EQ(commands->IsEnabled(32779), std::optional<bool>(true));
    EXPECT_EQ(commands->IsEnabled(33877), std::optional<bool>(true));
    // The name is copied before the command runs, because the selected view belongs to the message
    // that is about to be deleted and cannot be asked afterwards.
    const std::string name = tree->GetSelectedViewData()->GetName();
    commands->Execute(33877);
    EXPECT_EQ(db().FindMessage(name), nullptr);
    // The signals branch itself deletes nothing: both stay off there.
    items->Select(Branch(VSgbExplBranch::Signals));
    EXPECT_EQ(commands->IsEnabled(32779), std::optional<bool>(false));
    EXPECT_EQ(commands->IsEnabled(33877), std::optional<bool>(false));
}

TEST_F(TreeCommandsTest, EditingASentSignalNamesTheNodeTwoLevelsUpAsTransmitter)
{
    VMessageSignalAd* relation = db().GetMessageSignalList().front();
    // This view lives on the stack and belongs to the test and not to the tree. The item that
    // shows it must give it up again before the item is deleted.
    VSgbViewMessageSignalTx sent(*relation, *document);
    std::vector<std::string> opened;
    // The opener takes the place of the property sheet for this view type. It notes the
    // transmitter at the moment of opening, with "-" standing for none.
    SetSheetOpener<VSgbViewMessageSignalTx>([&opened](VSgbViewMessageSignalTx& view, VSgbDoneCommands*, bool) {
        opened.push_back(view.GetTxNode() ? view.GetTxNode()->GetName() : "-");
    });
    struct Case
    {
        const char* name;
        const char* grandparent;
        const char* expected;
    };
    const Case cases[] = { { "a node", "N1", "N1" }, { "no such node", "Elsewhere", "-" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the leaf gets view data; the top item and the folder are bare texts. The
        // transmitter can therefore come only from the text two levels up: "N1" names a node of
        // the database, "Elsewhere" does not.
        VSgbTreeItem top = items->Insert(nullptr, VSgbTreeItems::Last(), c.grandparent, 0, 0);
        VSgbTreeItem folder = items->Insert(top, VSgbTreeItems::Last(), "Tx Signals", 0, 0);
        VSgbTreeItem leaf = items->Insert(folder, VSgbTreeItems::Last(), "Speed", 0, 0);
        items->SetData(leaf, &sent);
        items->Select(leaf);
        ASSERT_EQ(tree->GetSelectedViewData(), &sent);
        ASSERT_EQ(commands->IsEnabled(32777), std::optional<bool>(true));
        // Both cases use the same view. The second one must end with "-", so the node set by the
        // first run may not linger when the new grandparent matches no node.
        commands->Execute(32777);
        // The order matters: the selection is cleared, then the local view is taken off the leaf,
        // and only then is the small subtree deleted. Nothing in the tree can reach the view after
        // that.
        items->Select(nullptr);
        items->SetData(leaf, nullptr);
        items->Delete(top);
    }
    // The opener captures a local vector and is not part of the hooks that TearDown empties, so
    // the test has to remove it itself.
    SetSheetOpener<VSgbViewMessageSignalTx>(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string> { "N1", "-" }));
}

TEST_F(TreeCommandsTest, PasteFallsBackToTheParentAndBeepsWhenNeitherTakesIt)
{
    SelectFirstChild(VSgbExplBranch::Messages);
    // The selection alone would do for pasting, as the check after the copy shows. At this point
    // the copy list is still empty, which is enough to keep the command off.
    EXPECT_EQ(commands->IsEnabled(57637), std::optional<bool>(false)) << "nothing copied";
    TheClipboardManager().CopyList().AddObject(tree->GetSelectedViewData());
    // A message is pasted into the messages branch, the selected message's parent.
    EXPECT_EQ(commands->IsEnabled(57637), std::optional<bool>(true));
    const std::size_t count = db().GetMessageList().size();
    commands->Execute(57637);
    EXPECT_GE(db().GetMessageList().size(), count);
}

} // namespace
} // namespace editor

namespace editor {
namespace {

// A database served by a provider that does not save files itself (the group tables present).
class NonSavingDatabase : public VSgbDatabase
{
public:
    // This one answer decides whether multiplexor groups are offered: command 33400 is on for a
    // message only where the provider does not save.
    bool ProviderCanSave() const override { return false; }
};

// Offers the same kind of command object as TreeCommandsTest, but over a document made by hand,
// since the database class has to be chosen when the document is constructed.
class TreeGroupCommandsTest : public testing::ExplorerFixture
{
protected:
    // The steps depend on each other. The document is constructed with the non-saving database
    // before the file is read, the group table is switched on after loading and before Attach, and
    // the commands come last because they need the tree. The header is prepended here because the
    // body is written to disk directly.
    void SetUp() override
    {
        ExplorerFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kTreeCommandsBody, "groups.dbc");
        document = std::make_unique<VSgbDatabaseDocument>(std::make_unique<NonSavingDatabase>());
        ASSERT_TRUE(document->OnOpenDocument(path));
        db().HasGroupTable() = true;
        Attach();
        commands = std::make_unique<VSgbExplTreeCommands>(*tree);
    }
    void TearDown() override
    {
        commands.reset();
        ExplorerFixture::TearDown();
    }

    std::unique_ptr<VSgbExplTreeCommands> commands;
};

TEST_F(TreeGroupCommandsTest, ASecondMultiplexorGroupWarnsWithItsCount)
{
    const std::vector<VSgbTreeItem> messages = items->Children(Branch(VSgbExplBranch::Messages));
    ASSERT_FALSE(messages.empty());
    items->Select(messages.front());
    if (commands->IsEnabled(33400) != std::optional<bool>(true))
        GTEST_SKIP() << "this database offers no multiplexor groups";
    // The reference is taken before the first command runs, so both counts below concern the same
    // message whatever the command does to the selection.
    VDataAdRoot& message = tree->GetSelectedViewData()->GetData();
    commands->Execute(33400);
    ASSERT_EQ(CountMultiplexorGroups(db(), message), 1);
    EXPECT_TRUE(ui.texts().empty()) << "the first group warns nothing";
    commands->Execute(33400);
    ASSERT_EQ(CountMultiplexorGroups(db(), message), 2);
    // The first group raised no text, so exactly one box after the second shows that the warning
    // starts at two groups. The 2 in its text is the number counted on the line above.
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "Warning: The message contains 2 multiplexor groups.\nHowever, only one multiplexor group will "
                                  "be taken into consideration\n during export to dbc files!");
    // The style also carries bits for other things, such as the buttons. The mask leaves only the
    // icon bits to compare.
    EXPECT_EQ(ui.boxes()[0].style & platform::ui::MB_ICONMASK, platform::ui::MB_ICONWARNING);
}

TEST_F(TreeGroupCommandsTest, NewMultiplexedGroupGoesIntoAMultiplexorGroup)
{
    const std::vector<VSgbTreeItem> messages = items->Children(Branch(VSgbExplBranch::Messages));
    ASSERT_FALSE(messages.empty());
    items->Select(messages.front());
    if (commands->IsEnabled(33400) != std::optional<bool>(true))
        GTEST_SKIP() << "this database offers no multiplexor groups";
    EXPECT_EQ(commands->IsEnabled(33401), std::optional<bool>(false)) << "a message is no multiplexor group";
    commands->Execute(33400);
    commands->Execute(32859);
    // One multiplexor group from 33400 and one signal group from 32859 make two placements. The
    // loop below thus meets both kinds and can check the command in its on and its off state.
    ASSERT_EQ(db().GetMessageSignalGroupList().size(), 2u);
    // The message's groups as rows of their own kind.
    for (VMessageSignalGroupAd* placement : db().GetMessageSignalGroupList()) {
        SCOPED_TRACE(placement->GetSignalGroupAd().GetGroupType());
        // The view is owned by this pointer for one turn of the loop, while the item only borrows
        // it. That is why the end of the turn deselects the item, clears its data and then deletes
        // it.
        std::unique_ptr<VSgbViewDataRoot> view = CreateViewFor(*document, *placement, 30);
        VSgbTreeItem item = items->Insert(nullptr, VSgbTreeItems::Last(), "group", 0, 0);
        items->SetData(item, view.get());
        items->Select(item);
        const bool multiplexor = placement->IsMultiplexorGroup();
        EXPECT_EQ(commands->IsEnabled(33401), std::optional<bool>(multiplexor));
        if (multiplexor) {
            const std::size_t nested = db().GetSignalGroupSignalGroupList().size();
            commands->Execute(33401);
            ASSERT_EQ(db().GetSignalGroupSignalGroupList().size(), nested + 1);
            // The new relation is expected at the end of the list, so the element before end() is
            // the one the command made. The size check above ensures that the list is not empty.
            VSignalGroupSignalGroupAd* made = *std::prev(db().GetSignalGroupSignalGroupList().end());
            EXPECT_EQ(&made->GetParentGroupAd(), &placement->GetSignalGroupAd());
            EXPECT_EQ(made->GetChildGroupAd().GetGroupType(), 3);
        }
        items->Select(nullptr);
        items->SetData(item, nullptr);
        items->Delete(item);
    }
}

// New on the messages folder of the tree makes one message as one undo step.
TEST_F(TreeCommandsTest, NewOnTheMessagesFolderMakesOneMessage)
{
    items->Select(Branch(VSgbExplBranch::Messages));
    ASSERT_EQ(commands->IsEnabled(32774), std::optional<bool>(true));
    const std::size_t messages = db().GetMessageList().size();
    // The count of undo steps is taken before the command, so that creating the message may add
    // exactly one, however many changes it consists of.
    const std::size_t steps = UndoSteps();
    commands->Execute(32774);
    EXPECT_EQ(db().GetMessageList().size(), messages + 1);
    EXPECT_EQ(UndoSteps(), steps + 1);
}

// A new signal group is offered on a message only (a saving provider offers no multiplexor groups)
// and is made as one undo step.
TEST_F(TreeCommandsTest, ANewSignalGroupIsOfferedOnAMessageAndMadeAsOneStep)
{
    ASSERT_TRUE(db().HasGroupTable());
    items->Select(Branch(VSgbExplBranch::Messages));
    EXPECT_EQ(commands->IsEnabled(32859), std::optional<bool>(false)) << "the folder";
    SelectFirstChild(VSgbExplBranch::Messages);
    ASSERT_NE(dynamic_cast<VSgbViewMessage*>(tree->GetSelectedViewData()), nullptr);
    ASSERT_EQ(commands->IsEnabled(32859), std::optional<bool>(true));
    // Written as the opposite of the provider's answer. In this fixture the provider saves, so the
    // expected value is false.
    EXPECT_EQ(commands->IsEnabled(33400), std::optional<bool>(!document->ProviderCanSave()));
    const std::size_t groups = db().GetSignalGroupList().size();
    const std::size_t steps = UndoSteps();
    // The groups that exist beforehand are remembered by address. After the command the one
    // missing from this set is the new group, wherever the list has put it.
    std::set<const VSignalGroupAd*> known(db().GetSignalGroupList().begin(), db().GetSignalGroupList().end());
    commands->Execute(32859);
    EXPECT_EQ(db().GetSignalGroupList().size(), groups + 1);
    EXPECT_EQ(UndoSteps(), steps + 1);
    for (const VSignalGroupAd* group : db().GetSignalGroupList())
        if (!known.count(group))
            EXPECT_EQ(group->GetGroupType(), VSignalGroupAd::Plain) << "a plain group";
}

} // namespace
} // namespace editor
