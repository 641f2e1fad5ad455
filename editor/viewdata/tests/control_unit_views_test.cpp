// Control-unit and network views: nodes, environment variables and node groups linked by drop or
// Insert Link, what a saving provider refuses, and an ECU or a network copied into another document
// with what hangs below it.
#include "editor/viewdata/control_unit_views.h"

#include "editor/commands/document.h"
#include "editor/data/data_ad_templates.h"
#include "editor/viewdata/explorer_list.h"
#include "editor/viewdata/branch_views.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/tests/recording_list.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace editor {
namespace {

// The shared source body, without the header, which the fixture puts in front. The tests rely on
// three things in it: the ECU N1 already uses EnvInt, EnvText belongs to N2 alone, and N3 is
// linked to neither of the other two ECUs. Adding a variable or moving one to another node changes
// the counts and the refusals expected below.
constexpr char kEcuBody[] = R"(BU_: N1 N2 N3
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
EV_ EnvInt: 0 [10|100] "C" 20 1 DUMMY_NODE_KORVID0 N1;
EV_ EnvText: 0 [0|0] "" 0 3 DUMMY_NODE_KORVID8000 N2;
)";

// Helpers over the fixture's current `document`. Both ways of opening put the new database into
// that one member, so a test with several documents must move the earlier one out before it opens
// the next.
class EcuViewTest : public testing::ViewFixture
{
protected:
    /// The body through the test provider over the file: a database whose provider does not save.
    void OpenWithoutSaving(const std::string& body, const std::string& name)
    {
        // The header goes in front here, so a test body starts directly at its BU_ line. The full
        // path is kept in the fixture.
        path = testing::WriteDbc(std::string(testing::kHeader) + body, name);
        testing::TestTableContent content;
        // Being writable and being able to save are separate matters: the tests edit this database
        // freely while ProviderCanSave() answers false.
        content.writable = true;
        auto database = std::make_unique<VSgbDatabase>();
        // A failed ASSERT returns from this helper and not from the calling test, and `document`
        // then keeps the value it had before the call.
        ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
        document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    }
    // The name must exist in the open database, since the result is a reference. A test that
    // expects something to be absent calls the Find method itself and compares the pointer with
    // null.
    VControlUnitAd& Unit(const std::string& name)
    {
        VControlUnitAd* unit = db().FindControlUnit(name);
        EXPECT_NE(unit, nullptr) << name;
        return *unit;
    }
    VNodeAd& Node(const std::string& name)
    {
        VNodeAd* node = db().FindNode(name);
        EXPECT_NE(node, nullptr) << name;
        return *node;
    }
    VEnvVarAd& Var(const std::string& name)
    {
        VEnvVarAd* variable = db().FindEnvVar(name);
        EXPECT_NE(variable, nullptr) << name;
        return *variable;
    }
};

// The drop and the Insert Link command are two ways to the same link, so the test makes the link
// by the first and tries to repeat it by the second.
TEST_F(EcuViewTest, ANodeIsLinkedOnceAsOneUndoStepWhereTheProviderDoesNotSave)
{
    OpenWithoutSaving(kEcuBody, "ecu_links.dbc");
    ASSERT_FALSE(document->ProviderCanSave());
    VSgbViewControlUnit unitView(Unit("N1"), *document, 30);
    VSgbViewDataRoot& unit = unitView; // the target as any view: the dragged object dispatches to it
    VSgbViewNode node(Node("N3"), *document, 30);
    // The pair must be unlinked at the start; otherwise the lookup after the drop would prove
    // nothing.
    ASSERT_EQ(db().FindControlUnitNode(Unit("N1"), Node("N3")), nullptr);
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(node).GetDropEffect(0, unit), DropLink);
    const std::size_t steps = UndoSteps();
    // The refusal of a duplicate has type 3, which is below 120 as well. This check alone
    // therefore does not show that a link was made; the lookup and the undo count that follow do.
    ASSERT_LT(static_cast<VSgbViewDataRoot&>(node).Drop(unit, nullptr).Type(), 120);
    EXPECT_NE(db().FindControlUnitNode(Unit("N1"), Node("N3")), nullptr);
    EXPECT_EQ(UndoSteps(), steps + 1);

    // The pair again: refused with 3 after the box, nothing recorded.
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(node).InsertLink(unit, nullptr).Type(), 3);
    // Calling back() on an empty list is undefined, so the test stops here if no box was shown.
    ASSERT_FALSE(ui.texts().empty());
    // The text is compared exactly, including the blank before the first line break and the one
    // before the empty line.
    EXPECT_EQ(ui.texts().back(), "The node 'N3' is already being used \nin the ECU 'N1'. \n\nThe link cannot be created.");
    EXPECT_EQ(UndoSteps(), steps + 1);

    // Only the pair counts: a node of another ECU joins this one too.
    VSgbViewControlUnit otherView(Unit("N2"), *document, 30);
    VSgbViewDataRoot& other = otherView;
    EXPECT_LT(static_cast<VSgbViewDataRoot&>(node).InsertLink(other, nullptr).Type(), 120);

    // Two links were made and the refused one left no step, so the first undo takes back N3 in N2
    // and the second takes back N3 in N1.
    Undo();
    Undo();
    EXPECT_EQ(db().FindControlUnitNode(Unit("N1"), Node("N3")), nullptr);
}

// Counterpart of the test above with the same body and the same pair, N3 on N1. What differs is
// the provider, so the changed answer for nodes comes from ProviderCanSave(). Variables are linked
// in spite of it.
TEST_F(EcuViewTest, ASavingProviderRefusesNodeLinksButLinksVariables)
{
    OpenBody(kEcuBody, "ecu_dbc_links.dbc");
    ASSERT_TRUE(document->ProviderCanSave());
    VSgbViewControlUnit unitView(Unit("N1"), *document, 30);
    VSgbViewDataRoot& unit = unitView;
    VSgbViewNode node(Node("N3"), *document, 30);
    // The refusal has to show in both questions, the one asked while dragging and the one asked
    // for the Insert Link command.
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(node).GetDropEffect(0, unit), DropNone);
    EXPECT_FALSE(static_cast<VSgbViewDataRoot&>(node).CanInsertLink(unit));

    VSgbViewEnvVar linked(Var("EnvInt"), *document, 30);
    VSgbViewEnvVar unlinked(Var("EnvText"), *document, 30);
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(unlinked).GetDropEffect(0, unit), DropLink);
    ASSERT_LT(static_cast<VSgbViewDataRoot&>(unlinked).Drop(unit, nullptr).Type(), 120);
    EXPECT_NE(db().FindControlUnitEnvVar(Unit("N1"), Var("EnvText")), nullptr);
    // EnvInt is linked to N1 by the file itself, not by an earlier step of this test, so links
    // that were read in count as duplicates too.
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(linked).InsertLink(unit, nullptr).Type(), 3);
    ASSERT_FALSE(ui.texts().empty());
    EXPECT_EQ(ui.texts().back(),
        "The environment variable 'EnvInt' is already being used \nin the ECU 'N1'. \n\nThe link cannot be created.");
    {
        // The new link must survive the file. The reopened database has adapters of its own, so
        // both ends are looked up there by name instead of reusing those of the open document.
        auto reopened = SaveAndReopen();
        VControlUnitAd* saved = reopened->FindControlUnit("N1");
        VEnvVarAd* variable = reopened->FindEnvVar("EnvText");
        ASSERT_TRUE(saved && variable);
        EXPECT_NE(reopened->FindControlUnitEnvVar(*saved, *variable), nullptr);
    }
    // One undo is enough, because the refused link recorded nothing on top of the drop.
    Undo();
    EXPECT_EQ(db().FindControlUnitEnvVar(Unit("N1"), Var("EnvText")), nullptr);
}

// The folder stands for its ECU as a drop target: what is dropped on it is linked to N1, and the
// same duplicate rule holds as for a drop on the ECU's own view.
TEST_F(EcuViewTest, TheVariablesFolderCountsAndLinksThroughItsEcu)
{
    OpenBody(kEcuBody, "ecu_folder.dbc");
    // The folder's view holds its branch adapter as the explorer's tree does: made with new.
    auto* branch = new VControlUnitEnvVarsAd(Unit("N1"));
    VSgbViewControlUnitEnvVars folder(*branch, Unit("N1"), *document);
    // The count is that of the ECU's links, not of the database's variables: the file has two
    // variables and N1 uses one. After EnvText is dropped, the same view answers 2 without being
    // made anew.
    EXPECT_EQ(folder.GetDescription(), "1 Environment Variable(s)");
    EXPECT_EQ(folder.GetTreeMenuId(), 252);
    EXPECT_FALSE(folder.CanCopy(document->ProviderCanSave()));
    VSgbViewEnvVar linked(Var("EnvInt"), *document, 30);
    VSgbViewEnvVar unlinked(Var("EnvText"), *document, 30);
    VSgbViewDataRoot& target = folder;
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(unlinked).GetDropEffect(0, target), DropLink);
    const std::size_t steps = UndoSteps();
    ASSERT_LT(static_cast<VSgbViewDataRoot&>(unlinked).Drop(target, nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), steps + 1);
    EXPECT_EQ(folder.GetDescription(), "2 Environment Variable(s)");
    // EnvInt is already in N1, so the folder refuses it with the 3 that the ECU view gives, and
    // the undo count stays where it was.
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(linked).Drop(target, nullptr).Type(), 3);
    EXPECT_EQ(UndoSteps(), steps + 1);
    // The clone must keep its own class and refer to the very same ECU adapter; the addresses are
    // compared, so an equal copy would not pass.
    auto clone = folder.Clone();
    auto* copy = dynamic_cast<VSgbViewControlUnitEnvVars*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(&copy->GetControlUnit(), &Unit("N1"));
}

TEST_F(EcuViewTest, TheHierarchyCopyBringsTheNodesAndVariablesWithTheirLinks)
{
    // Each open replaces `document`, so the source is moved aside, the target is opened and moved
    // out, and the source is put back. Unit() and db() work on `document`, which is why the source
    // has to be the one in place for the copy.
    OpenWithoutSaving(kEcuBody, "ecu_source.dbc");
    auto source = std::move(document);
    // The target knows just N3, so an N1 or an EnvInt found there later can have come from the
    // copy alone.
    OpenWithoutSaving("BU_: N3\n", "ecu_target.dbc");
    auto target = std::move(document);
    document = std::move(source);
    VSgbViewControlUnit unit(Unit("N1"), *document, 30);
    // The copy records its steps in this command instead of leaving them to the fixture's undo, so
    // the whole hierarchy can be taken back with one call below.
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    const VValidationResultSet result = unit.CopyHierarchyToDocument(*target, command, state);
    EXPECT_LT(result.Type(), 120) << result.ValidationResult().Code();
    VSgbDatabase& other = target->GetDatabase();
    VControlUnitAd* copied = other.FindControlUnit("N1");
    ASSERT_NE(copied, nullptr);
    VNodeAd* node = other.FindNode("N1");
    VEnvVarAd* variable = other.FindEnvVar("EnvInt");
    ASSERT_TRUE(node && variable);
    // Having both ends is not enough; the rows that join them to the copied ECU must have been
    // made as well.
    EXPECT_NE(other.FindControlUnitNode(*copied, *node), nullptr);
    EXPECT_NE(other.FindControlUnitEnvVar(*copied, *variable), nullptr);
    EXPECT_EQ(other.FindEnvVar("EnvText"), nullptr) << "another ECU's variable stays behind";
    // Undoing the composed command must remove the ECU from the target again.
    EXPECT_LT(command.Undo().Type(), 120);
    EXPECT_EQ(other.FindControlUnit("N1"), nullptr);
    // The target is destroyed here, while the command and the view still exist; left to the end of
    // the scope it would go after them. The adapters found in it must not be used from here on.
    target.reset();
}

TEST_F(EcuViewTest, ANetworkLinksANewNodeOnceWhereTheProviderDoesNotSave)
{
    OpenWithoutSaving(kEcuBody, "network_links.dbc");
    VNetworkAd* network = db().GetFirstNetwork();
    ASSERT_NE(network, nullptr);
    // The nodes read from the file are already members of the network, as the refusal of N1 below
    // shows. A node that can still be linked has to be created first.
    VNodeAd* created = nullptr;
    ASSERT_LT(document->CreateDataAd(created, nullptr).Type(), 120);
    ASSERT_NE(created, nullptr);
    VSgbViewNetwork networkView(*network, *document, 30);
    VSgbViewDataRoot& target = networkView;
    VSgbViewNode fresh(*created, *document, 30);
    VSgbViewNode member(Node("N1"), *document, 30);
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(fresh).GetDropEffect(0, target), DropLink);
    // Counted after the node was created, so the difference measures the drop alone.
    const std::size_t steps = UndoSteps();
    ASSERT_LT(static_cast<VSgbViewDataRoot&>(fresh).Drop(target, nullptr).Type(), 120);
    EXPECT_EQ(UndoSteps(), steps + 1);
    // Network membership is looked up by the two database ids, unlike the ECU links, which are
    // looked up by their adapters.
    EXPECT_NE(db().FindNetworkNode(*network->GetDbID(), *created->GetDbID()), nullptr);
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(member).InsertLink(target, nullptr).Type(), 3);
    ASSERT_FALSE(ui.texts().empty());
    // The network's name is read from the database and not written out, because the body does not
    // give one.
    EXPECT_EQ(ui.texts().back(), "The network node 'N1' is already being used \nin the network '" + network->GetName()
            + "'. \n\nThe link cannot be created.");
    EXPECT_EQ(UndoSteps(), steps + 1);
    // This takes back the link and not the creation, so `created` can still be asked for its id in
    // the next line.
    Undo();
    EXPECT_EQ(db().FindNetworkNode(*network->GetDbID(), *created->GetDbID()), nullptr);
}

// The same kind of pair as above, but with a provider that saves: both questions are answered with
// a refusal, and nothing is dropped.
TEST_F(EcuViewTest, ADbcNetworkTakesNoNodeByDrop)
{
    OpenBody(kEcuBody, "network_dbc.dbc");
    VNetworkAd* network = db().GetFirstNetwork();
    ASSERT_NE(network, nullptr);
    VSgbViewNetwork networkView(*network, *document, 30);
    VSgbViewDataRoot& target = networkView;
    VSgbViewNode node(Node("N3"), *document, 30);
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(node).GetDropEffect(0, target), DropNone);
    EXPECT_FALSE(static_cast<VSgbViewDataRoot&>(node).CanInsertLink(target));
}

TEST_F(EcuViewTest, TheNetworkHierarchyCopyBringsItsNodesWithTheirLinks)
{
    OpenWithoutSaving(kEcuBody, "network_source.dbc");
    auto source = std::move(document);
    // A file of the same name in another folder: its one network has the source network's name.
    std::filesystem::create_directories(qor::testing::scratchFolder() / "other");
    // The folder must exist before the file is written into it. N7 is a node the source does not
    // have, which lets the undo check tell the target's own nodes from the copied ones.
    OpenWithoutSaving("BU_: N7\n", "other/network_source.dbc");
    auto target = std::move(document);
    document = std::move(source);
    VNetworkAd* network = db().GetFirstNetwork();
    ASSERT_NE(network, nullptr);
    VSgbDatabase& other = target->GetDatabase();
    // The copied nodes are expected to join this network, which was in the target before the copy,
    // so it is looked up first and its id is used for the checks below.
    VNetworkAd* counterpart = other.FindNetwork(network->GetName());
    ASSERT_NE(counterpart, nullptr);
    VSgbViewNetwork networkView(*network, *document, 30);
    VSgbComposedCommand command(TheCommandManager());
    VSgbTakeOverState state;
    state.mode = 3; // the network that is there already stays as it is
    const VValidationResultSet result = networkView.CopyHierarchyToDocument(*target, command, state);
    EXPECT_LT(result.Type(), 120) << result.ValidationResult().Code();
    for (const char* name : { "N1", "N2", "N3" }) {
        SCOPED_TRACE(name);
        VNodeAd* node = other.FindNode(name);
        ASSERT_NE(node, nullptr);
        EXPECT_NE(other.FindNetworkNode(*counterpart->GetDbID(), *node->GetDbID()), nullptr);
    }
    EXPECT_LT(command.Undo().Type(), 120);
    // The undo removes what the copy brought and nothing else: N1 is gone again, while N7, the
    // target's own node, is still there.
    EXPECT_EQ(other.FindNode("N1"), nullptr);
    EXPECT_NE(other.FindNode("N7"), nullptr);
    target.reset();
}

/// A tree that keeps the comparison of its last ordered sort.
class OrderingTree : public VSgbExplorerTree
{
public:
    void SortChildren(void*) override { ++plainSorts; }
    // The comparison is a plain function pointer without captured state, so it can be kept and
    // called after the sort has returned.
    void SortChildren(void*, int (*compare)(const VSgbViewDataRoot&, const VSgbViewDataRoot&)) override
    {
        ++orderedSorts;
        lastCompare = compare;
    }
    int plainSorts = 0;
    int orderedSorts = 0;
    int (*lastCompare)(const VSgbViewDataRoot&, const VSgbViewDataRoot&) = nullptr;
};

// Below a control unit the environment-variables branch comes first, then the rest by name without
// regard to case; the children are sorted again when objects changed or came, or without a hint.
TEST_F(EcuViewTest, TheEnvironmentVariablesComeFirstThenTheNodesByName)
{
    OpenBody(kEcuBody, "sorted.dbc");
    VControlUnitAd& unit = Unit("N1");
    VSgbViewControlUnit view(unit, *document, 30);
    OrderingTree tree;
    // Sorted without a hint, the children must be ordered exactly once and through the comparison,
    // not by the tree's plain sort.
    view.SortTreeChildren(tree, nullptr, nullptr);
    ASSERT_EQ(tree.orderedSorts, 1);
    EXPECT_EQ(tree.plainSorts, 0);
    // The rule is tested by calling the comparison directly, so no tree with real items is needed.
    const auto compare = tree.lastCompare;
    ASSERT_NE(compare, nullptr);
    auto* folder = new VControlUnitEnvVarsAd(unit);
    // The view is made by the general factory from the adapter.
    VSgbViewPtr variables = CreateViewFor(*document, *folder, 30);
    ASSERT_NE(variables, nullptr);
    VSgbViewNode n2(Node("N2"), *document, 30);
    VSgbViewNode n3(Node("N3"), *document, 30);
    // The branch is placed by its kind and must come first on whichever side it stands: negative
    // as the first argument, positive as the second, and zero against itself. A sort needs this
    // symmetry to give a stable result.
    EXPECT_LT(compare(*variables, n3), 0);
    EXPECT_GT(compare(n2, *variables), 0);
    EXPECT_EQ(compare(*variables, *variables), 0);
    EXPECT_LT(compare(n2, n3), 0);
    EXPECT_GT(compare(n3, n2), 0);
    EXPECT_EQ(compare(n2, n2), 0);

    VSgbUpdateHint modified(VSgbUpdateHint::Modified, Node("N2"), db());
    // The hint must carry a modified object and no created one, so that the sort below can be put
    // down to the modification alone.
    ASSERT_FALSE(modified.GetModifiedObjects().empty());
    ASSERT_TRUE(modified.GetCreatedObjects().empty());
    view.SortTreeChildren(tree, nullptr, &modified);
    EXPECT_EQ(tree.orderedSorts, 2);
    VSgbUpdateHint created(VSgbUpdateHint::Created, Node("N3"), db());
    // A hint about a created object may list it as modified too. It would then not show that
    // creation by itself causes a sort, so the check runs only if the modified list is empty.
    if (created.GetModifiedObjects().empty()) {
        view.SortTreeChildren(tree, nullptr, &created);
        EXPECT_EQ(tree.orderedSorts, 3);
    }
}

// Taken into another document, the ECU's rows are found and made by the names of their two ends;
// where an end is missing nothing is made.
TEST_F(EcuViewTest, RowsAreFoundAndMadeByTheNamesOfTheirEnds)
{
    // Five databases cover the cases. This one has neither N1, N3 nor EnvInt; the next has the ECU
    // alone, the third both other ends alone, and the fourth all ends but not the two rows. The
    // last is the source and stays in `document`.
    OpenWithoutSaving("BU_: N2\n", "ecu_rows_bare.dbc");
    auto bare = std::move(document);
    // the ECU without the other end
    OpenWithoutSaving("BU_: N1 N2\n", "ecu_rows_half.dbc");
    auto half = std::move(document);
    // both other ends without the ECU
    OpenWithoutSaving("BU_: N2 N3\nEV_ EnvInt: 0 [10|100] \"C\" 20 1 DUMMY_NODE_KORVID0 N3;\n", "ecu_rows_other.dbc");
    auto unitless = std::move(document);
    // EnvInt belongs to N3 here, so the target has every end the rows need while N1 is linked to
    // neither N3 nor EnvInt.
    OpenWithoutSaving("BU_: N1 N3\nEV_ EnvInt: 0 [10|100] \"C\" 20 1 DUMMY_NODE_KORVID0 N3;\n", "ecu_rows_target.dbc");
    auto target = std::move(document);
    OpenWithoutSaving(kEcuBody, "ecu_rows.dbc");
    // The file links N1 to EnvInt but not to the node N3, so the first row has to be made and the
    // second can be looked up.
    VControlUnitNodeAd* hosts = nullptr;
    ASSERT_LT(document->CreateDataAd(Unit("N1"), Node("N3"), hosts, nullptr).Type(), 120);
    ASSERT_NE(hosts, nullptr);
    VControlUnitEnvVarAd* uses = db().FindControlUnitEnvVar(Unit("N1"), Var("EnvInt"));
    ASSERT_NE(uses, nullptr);
    VSgbViewControlUnit unit(Unit("N1"), *document, 30);
    VSgbViewControlUnitNode hostsView(*hosts, *document, 30);
    VSgbViewControlUnitEnvVar usesView(*uses, *document, 30);

    // A pointer that is not null and is never dereferenced. If it reads null after a failed
    // search, the call itself must have cleared it.
    VDataAdRoot* found = reinterpret_cast<VDataAdRoot*>(1);
    EXPECT_FALSE(unit.FindInDatabase(*bare, found));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(unit.FindInDatabase(*target, found));
    EXPECT_EQ(found, target->GetDatabase().FindControlUnit("N1"));
    struct Row
    {
        const char* name;
        VSgbViewDataRoot& view;
    };
    // Both kinds of row go through the root class and have to keep the same rules, so a single
    // loop serves them.
    const Row rows[] = { { "node", hostsView }, { "variable", usesView } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VSgbComposedCommand command(TheCommandManager());
        VDataAdRoot* created = reinterpret_cast<VDataAdRoot*>(1);
        // With both ends missing, any failure is accepted; where one end is there, the exact type
        // is checked below.
        EXPECT_GE(row.view.CreateInDatabase(*bare, command, created).Type(), 120);
        EXPECT_EQ(created, nullptr);
        // a missing end is refused here, before the database sees a relation to nothing
        for (VSgbDatabaseDocument* partial : { half.get(), unitless.get() }) {
            // The failure text tells which of the two partial databases was in use, judged by
            // whether it has the ECU N1.
            SCOPED_TRACE(partial->GetDatabase().FindControlUnit("N1") ? "ECU only" : "other end only");
            created = reinterpret_cast<VDataAdRoot*>(1);
            EXPECT_EQ(row.view.CreateInDatabase(*partial, command, created).Type(),
                VValidationResult::RuntimeError_UnexpectedCase);
            EXPECT_EQ(created, nullptr);
            EXPECT_FALSE(row.view.FindInDatabase(*partial, found));
        }
        EXPECT_FALSE(row.view.FindInDatabase(*bare, found));
        // Both ends are in the target but the row is not, so finding nothing here proves that the
        // row found further down is the one just made.
        EXPECT_FALSE(row.view.FindInDatabase(*target, found));
        EXPECT_LT(row.view.CreateInDatabase(*target, command, created).Type(), 120);
        ASSERT_NE(created, nullptr);
        EXPECT_TRUE(row.view.FindInDatabase(*target, found));
        // The search must return the same adapter that the creation handed out, not another one
        // for the same row.
        EXPECT_EQ(found, created);
    }
    VSgbDatabase& other = target->GetDatabase();
    EXPECT_NE(other.FindControlUnitNode(*other.FindControlUnit("N1"), *other.FindNode("N3")), nullptr);
    VControlUnitEnvVarAd* made = other.FindControlUnitEnvVar(*other.FindControlUnit("N1"), *other.FindEnvVar("EnvInt"));
    ASSERT_NE(made, nullptr);
    VSgbTextList texts;
    // The made row must show the same texts as its source in the widest of the lists tested here,
    // so its columns were taken over along with the two ends.
    CreateViewFor(*target, *made, 30)->GetItemTexts(texts, 30);
    VSgbTextList expected;
    usesView.GetItemTexts(expected, 30);
    EXPECT_EQ(texts, expected);
    target.reset();
    unitless.reset();
    half.reset();
    bare.reset();
}

TEST_F(EcuViewTest, EcuWindowsAreTitledByWhatTheyList)
{
    // A title names what the window lists, not what was opened: the ECU lists nodes, the node row
    // lists signals, and the variable row lists the ECUs using it.
    OpenWithoutSaving(kEcuBody, "ecu_windows.dbc");
    VControlUnitNodeAd* hosts = nullptr;
    ASSERT_LT(document->CreateDataAd(Unit("N1"), Node("N3"), hosts, nullptr).Type(), 120);
    VSgbViewControlUnit unit(Unit("N1"), *document, 30);
    VSgbViewControlUnitNode hostsView(*hosts, *document, 30);
    VSgbViewControlUnitEnvVar usesView(*db().FindControlUnitEnvVar(Unit("N1"), Var("EnvInt")), *document, 30);
    testing::RecordingHost host;
    // The host is installed globally, and the call returns the one that was there. It has to be
    // put back at the end, since `host` is a local object.
    VSgbExplorerHost* previous = SetExplorerHost(&host);
    struct Case
    {
        const char* name;
        VSgbViewDataRoot& view;
        const char* title;
    };
    const Case cases[] = { { "ecu", unit, "Nodes from ECU 'N1'" }, { "node", hostsView, "Signals from node 'N3'" },
        { "variable", usesView, "ECUs which use the environmental variable 'EnvInt'" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With `opens` set, the host supplies a list and OpenView() returns a window; without it,
        // OpenView() must return null instead of filling a list that is not there.
        host.opens = true;
        ASSERT_NE(c.view.OpenView(), nullptr);
        EXPECT_EQ(host.lists.back()->title, c.title);
        EXPECT_FALSE(host.lists.back()->calls.empty()) << "filled";
        host.opens = false;
        EXPECT_EQ(c.view.OpenView(), nullptr);
    }
    SetExplorerHost(previous);
}

// The ECU's rows show more columns in wider lists, each at its default width.
TEST_F(EcuViewTest, AControlUnitRowShowsItsCommentOnlyInTheFullList)
{
    OpenWithoutSaving(kEcuBody, "ecu_texts.dbc");
    VControlUnitAd& unit = Unit("N1");
    // GetRow() gives a copy, so the changed comment takes effect only once SetRow() has stored it.
    // The status marks the column as holding a value.
    VControlUnit row = unit.GetRow();
    row.comment.Set("gateway", DBSTATUS_S_OK);
    unit.SetRow(row);
    for (int listKind : { 20, 30 }) {
        SCOPED_TRACE(listKind);
        VSgbViewControlUnit view(unit, *document, listKind);
        VSgbTextList texts;
        view.GetPropertyTexts(texts, listKind);
        // At 20 the row is just the name; at 30 the comment follows it.
        const VSgbTextList expected = listKind == 30 ? VSgbTextList { "N1", "gateway" } : VSgbTextList { "N1" };
        EXPECT_EQ(texts, expected);
    }
}

TEST_F(EcuViewTest, EcuRowColumnsByListKind)
{
    OpenWithoutSaving(kEcuBody, "ecu_columns.dbc");
    VControlUnitNodeAd* hosts = db().FindControlUnitNode(Unit("N1"), Node("N1"));
    VControlUnitEnvVarAd* uses = db().FindControlUnitEnvVar(Unit("N1"), Var("EnvInt"));
    ASSERT_TRUE(hosts && uses);
    VSgbViewControlUnitNode hostsView(*hosts, *document, 30);
    VSgbViewControlUnitEnvVar usesView(*uses, *document, 30);
    // The widths alone are compared, in column order. A column that is added, dropped or moved
    // shows up as a changed list.
    const auto widths = [](VSgbViewDataRoot& view, int listKind) {
        VSgbColumnTitles titles;
        view.GetColumnTitles(titles, listKind);
        std::vector<int> list;
        for (const VSgbColumnTitle& title : titles)
            list.push_back(title.width);
        return list;
    };
    struct Case
    {
        const char* name;
        VSgbViewDataRoot& view;
        int listKind;
        std::vector<int> widths;
    };
    // The kinds just below a limit are paired with the limit itself: 29 gives a node row three
    // columns and 30 adds the one of width 150. For a variable row 9 gives two columns, 10 gives
    // four, 20 gives nine and 30 gives ten.
    const Case cases[] = {
        { "node", hostsView, 29, { 250, 250, 55 } },
        { "node", hostsView, 30, { 250, 250, 55, 150 } },
        { "variable", usesView, 9, { 250, 250 } },
        { "variable", usesView, 10, { 250, 250, 100, 100 } },
        { "variable", usesView, 20, { 250, 250, 100, 100, 50, 50, 50, 50, 100 } },
        { "variable", usesView, 30, { 250, 250, 100, 100, 50, 50, 50, 50, 100, 150 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.listKind));
        EXPECT_EQ(widths(c.view, c.listKind), c.widths);
    }
}

} // namespace
} // namespace editor
