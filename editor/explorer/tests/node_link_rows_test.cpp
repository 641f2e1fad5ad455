// The explorer over a node's direct signal links and over the rows that stand for subsignals: the
// link folders under a node and their lists, the hints that reach virtual message signals and their
// substitute rows, and the status icons of checks the user switched off.
#include "editor/explorer/tree_pane.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_subst_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/commands/document.h"
#include "editor/explorer/tests/explorer_fixture.h"
#include "editor/viewdata/branch_views.h"
#include "editor/viewdata/folder_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/virt_signal_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace editor {
namespace {

// In this text GW receives both Speed and Level, but the link rows added by OpenWithLinks give it
// Speed alone. The expected lists thus show that the link folders follow the link rows and not the
// receivers named in the signal lines.
constexpr char kLinkBody[] = R"(BU_: N1 GW
BO_ 100 M1: 8 N1
 SG_ Speed : 0|12@1+ (0.5,0) [0|2047] "km/h" GW
BO_ 200 M2: 8 N1
 SG_ Level : 0|8@1+ (1,0) [0|255] "" GW
BO_ 400 M4: 8 GW
)";

// Opens the same DBC text either with link rows laid over it or plainly through Open, so that the
// tests can compare a node with and without link folders.
class NodeLinkFolderTest : public testing::ExplorerFixture
{
protected:
    // GW receives Speed; N1 sends Speed and Level.
    void OpenWithLinks()
    {
        // The file is written and its ids are read before the real open, because the link rows
        // refer to nodes and signals by database key and not by name. In each row the first key is
        // the node and the second the signal.
        const std::string path = testing::WriteDbc(std::string(testing::kHeader) + kLinkBody, "nodelinks.dbc");
        const std::map<std::string, DB_ID> ids = IdsOf(path);
        testing::TestTableContent content;
        content.writable = true;
        VNodeSig rx;
        rx.first = testing::Key(ids.at("GW"));
        rx.second = testing::Key(ids.at("Speed"));
        content.nodeRxSignals = { rx };
        for (const char* name : { "Speed", "Level" }) {
            VNodeSig tx;
            tx.first = testing::Key(ids.at("N1"));
            tx.second = testing::Key(ids.at(name));
            content.nodeTxSignals.push_back(tx);
        }
        // The database is opened with the extra table content first and then handed to the
        // document, which owns it from there on. Attach comes last, when there is a document for
        // the explorer to show.
        auto database = std::make_unique<VSgbDatabase>();
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
        Attach();
    }
    // Finds a node's item directly below the Nodes branch by its adapter's name. Returns null when
    // there is none, so callers assert before they use the item.
    VSgbTreeItem NodeItem(const std::string& name) const
    {
        for (VSgbTreeItem child : items->Children(Branch(VSgbExplBranch::Nodes)))
            if (items->GetData(child)->GetData().GetName() == name)
                return child;
        return nullptr;
    }
    // The signals at the far end of the listed links, sorted.
    std::vector<std::string> LinkedSignals() const
    {
        // Each row's adapter is told apart by its type and gets a prefix for its direction, so a
        // received Speed cannot pass for a sent one. A row of another type becomes an "other"
        // entry and breaks the comparison instead of being skipped. Sorting makes the result
        // independent of the row order in the list.
        std::vector<std::string> names;
        for (const auto& row : rows->rows) {
            VDataAdRoot& adapter = row->GetData();
            if (auto* rx = dynamic_cast<VNodeRxSigAd*>(&adapter))
                names.push_back("rx " + rx->GetSecondAd()->GetName());
            else if (auto* tx = dynamic_cast<VNodeTxSigAd*>(&adapter))
                names.push_back("tx " + tx->GetSecondAd()->GetName());
            else
                names.push_back("other " + adapter.GetName());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(NodeLinkFolderTest, ANodeShowsItsLinkFoldersAfterTheMappedSignals)
{
    OpenWithLinks();
    struct Case
    {
        const char* node;
        std::vector<std::string> sent;
        std::vector<std::string> received;
    };
    // Each node has one filled and one empty direction, so a folder that showed links of the wrong
    // direction or of the other node would fail in one of the cases.
    const std::vector<Case> cases = {
        { "GW", {}, { "rx Speed" } },
        { "N1", { "tx Level", "tx Speed" }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        VSgbTreeItem node = NodeItem(c.node);
        ASSERT_NE(node, nullptr);
        VNodeAd* adapter = db().FindNode(c.node);
        const auto children = items->Children(node);
        // The positions matter: children 2 and 3 are the mapped signal folders and 4 and 5 the
        // link folders. The first two children are counted but not looked at.
        ASSERT_EQ(children.size(), 6u);
        auto* mappedTx = dynamic_cast<VSgbViewNodeTxSignals*>(items->GetData(children[2]));
        auto* mappedRx = dynamic_cast<VSgbViewNodeRxSignals*>(items->GetData(children[3]));
        auto* txSigs = dynamic_cast<VSgbViewNodeTxSigs*>(items->GetData(children[4]));
        auto* rxSigs = dynamic_cast<VSgbViewNodeRxSigs*>(items->GetData(children[5]));
        ASSERT_NE(mappedTx, nullptr);
        ASSERT_NE(mappedRx, nullptr);
        ASSERT_NE(txSigs, nullptr);
        ASSERT_NE(rxSigs, nullptr);
        // Each folder over its own branch of the node, named by it.
        EXPECT_EQ(&mappedTx->GetData(), adapter->GetMappedTxSignalsAd());
        EXPECT_EQ(&mappedRx->GetData(), adapter->GetMappedRxSignalsAd());
        EXPECT_EQ(&txSigs->GetData(), adapter->GetTxSignalsAd());
        EXPECT_EQ(&rxSigs->GetData(), adapter->GetRxSignalsAd());
        EXPECT_EQ(&txSigs->GetNode(), adapter);
        EXPECT_EQ(&rxSigs->GetNode(), adapter);
        EXPECT_EQ(items->GetText(children[2]), "Mapped Tx Signals");
        EXPECT_EQ(items->GetText(children[3]), "Mapped Rx Signals");
        EXPECT_EQ(items->GetText(children[4]), "Tx Signals");
        EXPECT_EQ(items->GetText(children[5]), "Rx Signals");
        EXPECT_TRUE(items->Children(children[4]).empty()) << "link folders list their content only";

        // Selecting a folder fills the list pane, which LinkedSignals then reads. The second
        // selection must replace the rows of the first, or GW would still show what the sent
        // folder listed.
        items->Select(children[4]);
        EXPECT_EQ(LinkedSignals(), c.sent);
        items->Select(children[5]);
        EXPECT_EQ(LinkedSignals(), c.received);
        EXPECT_EQ(list->GetRowCount(), static_cast<int>(c.received.size()));
    }
}

TEST_F(NodeLinkFolderTest, ASignalLinkedThroughTheFolderJoinsItsList)
{
    OpenWithLinks();
    VSgbTreeItem gw = NodeItem("GW");
    ASSERT_NE(gw, nullptr);
    const auto children = items->Children(gw);
    ASSERT_EQ(children.size(), 6u);
    items->Select(children[5]);
    ASSERT_EQ(LinkedSignals(), std::vector<std::string> { "rx Speed" });
    auto& folder = static_cast<VSgbViewNodeRxSigs&>(*items->GetData(children[5]));
    // A view on Level plays the part of the signal being linked. GW has no link row for it yet,
    // though the DBC text names GW as its receiver, so the insert creates a new link.
    VSgbViewSignal level(*db().FindSignal("Level"), *document, 30);
    ASSERT_LT(folder.InsertLink(level, nullptr).Type(), 120);
    // The received folder is still selected, so the new row has to arrive through the refresh that
    // follows the insert, without another selection.
    EXPECT_EQ(LinkedSignals(), (std::vector<std::string> { "rx Level", "rx Speed" }));
    // Items are compared by handle, so this fails if the refresh deletes the folders and creates
    // equal ones in their place.
    EXPECT_EQ(items->Children(gw), children) << "the folders stay";
    // Undone, the link leaves the list again.
    Undo();
    EXPECT_EQ(LinkedSignals(), std::vector<std::string> { "rx Speed" });
}

TEST_F(NodeLinkFolderTest, WithoutTheLinkTablesANodeHasNoLinkFolders)
{
    // The plain Open brings no link content, so the database reports no received-signal table. A
    // node then has 4 children instead of 6: the two link folders are missing, and the casts below
    // make sure that none of the remaining ones is a link folder.
    Open(kLinkBody, "nolinks.dbc");
    ASSERT_FALSE(db().HasNodeRxSigTable());
    for (const char* name : { "GW", "N1" }) {
        SCOPED_TRACE(name);
        VSgbTreeItem node = NodeItem(name);
        ASSERT_NE(node, nullptr);
        const auto children = items->Children(node);
        ASSERT_EQ(children.size(), 4u);
        for (VSgbTreeItem child : children) {
            EXPECT_EQ(dynamic_cast<VSgbViewNodeRxSigs*>(items->GetData(child)), nullptr);
            EXPECT_EQ(dynamic_cast<VSgbViewNodeTxSigs*>(items->GetData(child)), nullptr);
        }
    }
}

// The subsignals belong to M1 and the packet signal to M2, so a change to PartA has to reach
// across messages to be seen under M2.
constexpr char kPacketBody[] = R"(BU_: N1 N2
BO_ 100 M1: 8 N1
 SG_ PartA : 0|4@1+ (1,0) [0|15] "" N2
 SG_ PartB : 4|4@1+ (1,0) [0|15] "" N2
BO_ 200 M2: 8 N1
 SG_ Carrier : 12|16@1+ (1,0) [0|65535] "" N2
 SG_ Plain : 0|8@1+ (1,0) [0|255] "" N2
)";

// M2's Carrier is a packet signal with PartA and PartB as its subsignals.
class VirtualSignalHintTest : public testing::ExplorerFixture
{
protected:
    void SetUp() override
    {
        // The steps depend on each other: Carrier must be a packet signal before parts can be
        // dropped on it, and the tree is updated once both drops have made their virtual signals.
        // A failed assertion here keeps the test body from running, so the tests can count on two
        // virtual signals.
        ExplorerFixture::SetUp();
        Open(kPacketBody, "virtualhints.dbc");
        VSignalAd& carrier = *db().FindSignal("Carrier");
        // The value type is changed on a copy of the row and written back with SetRow. The
        // assertion confirms that this is enough to turn the loaded signal into a packet signal.
        VSignal row = carrier.GetRow();
        row.valuetype.Set(8, DBSTATUS_S_OK);
        carrier.SetRow(row);
        ASSERT_TRUE(carrier.IsPacketSignal());
        for (const char* part : { "PartA", "PartB" }) {
            VSgbViewSignal target(carrier, *document, 30);
            VSgbViewSignal dragged(*db().FindSignal(part), *document, 30);
            // The Yes is prepared before each drop, since a question asked during the drop has to
            // find its answer waiting.
            ui.answer(platform::ui::IDYES);
            ASSERT_LT(dragged.Drop(static_cast<VSgbViewDataRoot&>(target), nullptr).Type(), 120);
        }
        tree->Update(nullptr);
        ASSERT_EQ(db().GetVirtMessageSignalList().size(), 2u);
    }
    // Finds a virtual signal by the name of the signal it stands for. As a reference must be
    // returned, a miss records a failure and gives back the first list entry; SetUp has made sure
    // that the list is not empty.
    VVirtMessageSignalAd& Virtual(const std::string& name)
    {
        for (VVirtMessageSignalAd* virt : db().GetVirtMessageSignalList())
            if (virt->GetSignalAd().GetName() == name)
                return *virt;
        ADD_FAILURE() << "no virtual signal " << name;
        return *db().GetVirtMessageSignalList().front();
    }
    // The virtual signal's item below the packet signal's item of M2.
    VSgbTreeItem VirtualItem(const VVirtMessageSignalAd& virt) const
    {
        // Walks the tree below the Messages branch with a stack of items still to open. The match
        // is by adapter identity and not by name, so the item is found again after its signal has
        // been renamed. Null means that no item shows this virtual signal.
        std::vector<VSgbTreeItem> stack { Branch(VSgbExplBranch::Messages) };
        while (!stack.empty()) {
            VSgbTreeItem item = stack.back();
            stack.pop_back();
            for (VSgbTreeItem child : items->Children(item)) {
                if (&items->GetData(child)->GetData() == &virt)
                    return child;
                stack.push_back(child);
            }
        }
        return nullptr;
    }
    // The rows of the shown list that stand for a virtual signal.
    std::vector<int> SubstituteRows() const
    {
        // Row numbers come out in ascending order, so two results can be compared directly to see
        // whether the substitute rows kept their places.
        std::vector<int> found;
        for (int row = 0; row < rows->RowCount(); ++row)
            if (dynamic_cast<VMessageSignalAdSubst*>(&rows->GetViewData(row)->GetData()))
                found.push_back(row);
        return found;
    }
    // The set holds pointers to non-const objects, so the const is cast away for the lookup alone;
    // the object is not changed.
    static bool Holds(const VSgbUpdateHint::AdapterSet& set, const VDataAdRoot& object)
    {
        return set.count(const_cast<VDataAdRoot*>(&object)) != 0;
    }
};

TEST_F(VirtualSignalHintTest, HintsReachTheVirtualSignalsOfTheirObjects)
{
    VMessageAd& m2 = *db().FindMessage("M2");
    VVirtMessageSignalAd& partA = Virtual("PartA");
    VVirtMessageSignalAd& partB = Virtual("PartB");
    VMessageSignalAdSubst* substitute = nullptr;
    std::vector<VDataAdRoot*> proxies;
    // The proxies are collected for PartA alone, which must give exactly one object. That is the
    // substitute the cases below use, and its link back to PartA's virtual signal is checked
    // first.
    std::vector<VVirtMessageSignalAd*> both { &partA };
    db().CollectMessageSignalProxies(both, proxies);
    ASSERT_EQ(proxies.size(), 1u);
    substitute = dynamic_cast<VMessageSignalAdSubst*>(proxies.front());
    ASSERT_NE(substitute, nullptr);
    ASSERT_EQ(substitute->GetVirtMessageSignalAd(), &partA);

    struct Case
    {
        const char* name;
        int action;
        VDataAdRoot* object;
        std::vector<const VDataAdRoot*> held;
        std::vector<const VDataAdRoot*> notHeld;
    };
    // The cases run in both directions: from a message or signal down to its virtual signals, and
    // from a virtual signal or substitute up to the message. The notHeld entries guard against
    // reaching too far; a change to PartA, for instance, must leave PartB's virtual signal alone.
    // The deleted case has empty lists because its objects are looked up in the deleted set
    // further down.
    const std::vector<Case> cases = {
        { "a changed message: its virtual signals and their rows", VSgbUpdateHint::Modified, &m2,
            { &partA, &partB, substitute }, {} },
        { "a deleted message: the same, deleted", VSgbUpdateHint::Deleted, &m2, {}, {} },
        { "a changed subsignal: its virtual signal only", VSgbUpdateHint::Modified, db().FindSignal("PartA"),
            { &partA }, { &partB } },
        { "a changed virtual signal: its message", VSgbUpdateHint::Modified, &partB, { &m2, &partB }, { &partA } },
        { "a changed substitute: the virtual signal and its message", VSgbUpdateHint::Modified, substitute,
            { &partA, &m2 }, { &partB } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Building the hint is what gathers the related objects. It is not sent to the tree or the
        // list here, so the test sees the sets and no refresh.
        VSgbUpdateHint hint(c.action, *c.object, db());
        for (const VDataAdRoot* object : c.held)
            EXPECT_TRUE(Holds(hint.GetModifiedObjects(), *object)) << object->GetName();
        for (const VDataAdRoot* object : c.notHeld)
            EXPECT_FALSE(Holds(hint.GetModifiedObjects(), *object)) << object->GetName();
        if (c.action == VSgbUpdateHint::Deleted) {
            for (const VDataAdRoot* object : std::vector<const VDataAdRoot*> { &partA, &partB, substitute })
                EXPECT_TRUE(Holds(hint.GetDeletedObjects(), *object)) << object->GetName();
        }
        EXPECT_TRUE(hint.GetRebuildTypes().empty()) << "a virtual signal is no packet signal";
    }
}

TEST_F(VirtualSignalHintTest, ARenamedSubsignalRenamesItsTreeItemAndSubstituteRow)
{
    VVirtMessageSignalAd& partA = Virtual("PartA");
    // The item is taken before the rename, so that the check afterwards can tell a relabelled item
    // from a new one.
    VSgbTreeItem item = VirtualItem(partA);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(items->GetText(item), "PartA");
    VSgbViewMessage message(*db().FindMessage("M2"), *document, 30);
    // The message view fills the list directly, without a selection in the tree. M2's list then
    // holds a substitute row for PartA and one for PartB.
    message.FillListView(*list, nullptr);
    const std::vector<int> substitutes = SubstituteRows();
    ASSERT_EQ(substitutes.size(), 2u);
    // The row is picked by its text because the order of the two substitutes is not assumed. It
    // stays at -1 when no text matches, which the assertion below catches.
    int partARow = -1;
    for (int row : substitutes)
        if (list->GetCellText(row, 0) == "PartA")
            partARow = row;
    ASSERT_GE(partARow, 0);
    const VSgbViewDataRoot* rowBefore = rows->GetViewData(partARow);

    VSgbViewSignal signal(*db().FindSignal("PartA"), *document, 30);
    // The rename is made on the signal itself, which lives in M1. The tree item and the list row
    // under M2 must follow through the hint.
    ASSERT_LT(signal.SetName("PartX", true, nullptr).Type(), 120);

    EXPECT_EQ(VirtualItem(partA), item) << "the item stays";
    EXPECT_EQ(items->GetText(item), "PartX");
    // This must hold before the counter is read, since the old row's pointer is the key. A count
    // of 1 then means that the one rename updated the row once.
    ASSERT_EQ(rows->GetViewData(partARow), rowBefore) << "the row stays";
    EXPECT_EQ(rows->updates[rowBefore], 1);
    EXPECT_EQ(list->GetCellText(partARow, 0), "PartX");
}

TEST_F(VirtualSignalHintTest, AMessageHintRefreshesItsSubstituteRowsInPlace)
{
    VSgbViewMessage message(*db().FindMessage("M2"), *document, 30);
    message.FillListView(*list, nullptr);
    const std::vector<int> substitutes = SubstituteRows();
    ASSERT_EQ(substitutes.size(), 2u);
    std::vector<const VSgbViewDataRoot*> before;
    for (int row : substitutes) {
        before.push_back(rows->GetViewData(row));
        // The counters must start at zero, so that the 1 expected at the end comes from the hint
        // alone.
        ASSERT_EQ(rows->updates[before.back()], 0);
    }
    // Insertions made by the fill are already in this count, so only a change after this point
    // shows that rows were built again.
    const int inserts = rows->inserts;
    VSgbUpdateHint hint(VSgbUpdateHint::Modified, *db().FindMessage("M2"), db());
    // The hint goes straight to the list, so neither the tree nor a change to the document takes
    // part.
    list->OnUpdate(&hint);
    EXPECT_EQ(rows->inserts, inserts) << "re-labelled, not rebuilt";
    // The same row numbers must come back before the loop indexes with them; the loop then checks
    // that the same view objects still sit in those rows.
    ASSERT_EQ(SubstituteRows(), substitutes);
    for (std::size_t i = 0; i < substitutes.size(); ++i) {
        EXPECT_EQ(rows->GetViewData(substitutes[i]), before[i]);
        EXPECT_EQ(rows->updates[before[i]], 1) << list->GetCellText(substitutes[i], 0);
    }
}

// Wide's 16 bits do not fit into Short's single byte, while Small's 8 bits fit easily into the 8
// bytes of Fits. The cases below still expect the same icon for both messages.
constexpr char kCheckBody[] = R"(BU_: N1 N2
BO_ 100 Fits: 8 N1
 SG_ Small : 0|8@1+ (1,0) [0|255] "" N2
BO_ 200 Short: 1 N1
 SG_ Wide : 0|16@1+ (1,0) [0|65535] "" N2
)";

class StatusIconTest : public testing::ExplorerFixture
{
protected:
    // The icon is asked for by row, so the message is first searched by name. A miss records a
    // failure and returns -1, which matches neither of the expected icons, 0 and 0x1000.
    int IconOf(const std::string& name)
    {
        for (int row = 0; row < rows->RowCount(); ++row)
            if (rows->GetViewData(row)->GetData().GetName() == name)
                return list->GetStatusIcon(row);
        ADD_FAILURE() << "no row " << name;
        return -1;
    }
};

// Both messages carry an information of the value checks (code 10) and nothing else.
TEST_F(StatusIconTest, AChecksSwitchedOffInTheOptionsGivesNoStatusIcon)
{
    using Flag = ConsistencyCheckViewOptions::Flag;
    struct Case
    {
        const char* name;
        std::vector<Flag> off;
        int icon;
    };
    // The icon needs both switches of its finding: the one for its severity, Info, and the one for
    // its check type, AttributeValue. Turning off either gives 0, while turning off the others
    // leaves 0x1000.
    const std::vector<Case> cases = {
        { "every check shown", {}, 0x1000 },
        { "information switched off", { Flag::Info }, 0 },
        { "its check type switched off", { Flag::AttributeValue }, 0 },
        { "warnings and errors switched off", { Flag::Warning, Flag::Error }, 0x1000 },
        { "other check types switched off", { Flag::System, Flag::RxTxRelation, Flag::SignalMapping }, 0x1000 },
    };
    Open(kCheckBody, "checks.dbc");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& flags = app.Settings().consistencyCheckViewOptions.flags;
        // All flags are set again first, so a case does not inherit what the one before it
        // switched off.
        flags.fill(true);
        for (Flag flag : c.off)
            flags[flag] = false;
        // The check still reports 10 whatever the flags say: the options hide the icon and do not
        // change the result of the validation.
        ASSERT_EQ(db().FindMessage("Short")->Validate(db()).Type(), 10);
        // Filled again: the icons are taken once per fill.
        items->Select(Branch(VSgbExplBranch::Nodes));
        items->Select(Branch(VSgbExplBranch::Messages));
        ASSERT_EQ(rows->RowCount(), 2);
        EXPECT_EQ(IconOf("Short"), c.icon);
        EXPECT_EQ(IconOf("Fits"), c.icon);
    }
    // Leaves the options with all checks shown, the state each case began with.
    app.Settings().consistencyCheckViewOptions.flags.fill(true);
}

} // namespace
} // namespace editor
