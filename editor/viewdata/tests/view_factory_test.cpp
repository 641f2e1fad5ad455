// The view factory as a table: for each adapter the class it makes, the kind and the list kind the
// view keeps; and the database's folders and a node's signal folders: caption, icon, the column set
// their lists keep their widths in, and what a folder refuses.
#include "editor/viewdata/view_factory.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/adapters/value_table_ad.h"
#include "editor/adapters/vt_entry_ad.h"
#include "editor/data/data_ad_templates.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"
#include "editor/userinfo/column_manager.h"
#include "editor/userinfo/user_infos.h"
#include "editor/viewdata/attr_def_views.h"
#include "editor/viewdata/branch_views.h"
#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/folder_views.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/network_views.h"
#include "editor/viewdata/node_rx_signal_views.h"
#include "editor/viewdata/node_sig_views.h"
#include "editor/viewdata/node_tx_msg_view.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/set_folder_views.h"
#include "editor/viewdata/signal_views.h"
#include "editor/viewdata/tests/view_fixture.h"
#include "editor/viewdata/value_table_views.h"
#include "editor/viewdata/vehicle_views.h"
#include "editor/viewdata/virt_signal_views.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace editor {
namespace {

// The two messages cross over: N1 sends Speed to N2 and N2 sends Level to N1, so both nodes
// transmit and receive. The tests take the first member of many adapter lists, so an object
// removed here can leave one of those lists empty. The file has no lines for networks or control
// units; their adapters come from opening it.
constexpr char kFactoryBody[] = R"(BU_: N1 N2
VAL_TABLE_ Gears 0 "P" 1 "R" ;
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "" N2
BO_ 200 M2: 8 N2
 SG_ Level : 0|8@1+ (1,0) [0|255] "" N1
EV_ EnvTemp: 0 [0|100] "C" 0 1 DUMMY_NODE_KORVID0 N1;
BA_DEF_ BO_ "MsgLevel" INT 0 100;
BA_DEF_DEF_ "MsgLevel" 5;
)";

class ViewFactoryTest : public testing::ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        OpenBody(kFactoryBody, "factory.dbc");
    }
    // The name must be a node of the open file, N1 or N2 for the body above, because the result is
    // dereferenced at once.
    VNodeAd& Node(const std::string& name) { return *db().FindNode(name); }
    // Returns the list's own adapter without taking a reference. The list must not be empty. The
    // check is an EXPECT because a fatal gtest assertion can stand only in a function that returns
    // void.
    template <typename Ad> Ad& First(VSgbDataAdList<Ad>& list)
    {
        EXPECT_FALSE(list.empty());
        return *list.front();
    }
    // Finds a column manager by the section name its widths are kept under: the section gives the
    // type number, and the type number gives the manager. A set may have no section, so the
    // pointer is tested before it is compared. When nothing matches, the test is marked as failed
    // and the first manager is returned only because a reference needs a target.
    VSgbColumnManager& ManagerOfSection(const std::string& section)
    {
        for (const VSgbColumnSetInfo& info : ColumnSets())
            if (info.section && section == info.section)
                if (VSgbColumnManager* manager = document->GetUserInfos().GetColumnManager(info.typeNumber))
                    return *manager;
        ADD_FAILURE() << "no column set " << section;
        return *document->GetUserInfos().GetAllColumnManagers().front();
    }
    // Copies the widths of all managers, so a later call can be compared with it to show that
    // nothing changed in any set.
    std::vector<std::vector<int>> AllWidths()
    {
        std::vector<std::vector<int>> all;
        for (VSgbColumnManager* manager : document->GetUserInfos().GetAllColumnManagers())
            all.push_back(manager->GetColumns());
        return all;
    }
};

// What one view of the table is: its exact class, the kind of its template and its list kind.
struct Made
{
    // The starting values match no table row: a null type means there was no view, and -1 means
    // the view is not of the expected class.
    const std::type_info* type = nullptr;
    int kind = -1;
    int listKind = -1;
};

// Reads a view in two ways. typeid gives the exact class of the object behind the base pointer,
// while the cast also succeeds for a class derived from View. Kind and list kind therefore do not
// prove the class, and callers compare the type separately.
template <typename View> Made Probe(const VSgbViewDataRoot* view)
{
    Made made;
    if (!view)
        return made;
    made.type = &typeid(*view);
    if (const auto* typed = dynamic_cast<const View*>(view)) {
        // The kind is a constant of the class View and is not read from the object, so it is
        // filled in only after the cast has succeeded.
        made.kind = View::kImage;
        made.listKind = typed->GetListKind();
    }
    return made;
}

struct CreatorCase
{
    const char* name;
    // A function rather than a finished view, so that each view is made inside the loop, under the
    // trace that names its row.
    std::function<VSgbViewPtr()> make;
    std::function<Made(const VSgbViewDataRoot*)> probe;
    // A type_info cannot be copied, so the row refers to it. The object lives as long as the
    // program.
    const std::type_info& type;
    int kind;
    int listKind;
};

// View is named once and supplies both the probe and the expected type, so the two cannot disagree
// within a row.
template <typename View>
CreatorCase Row(const char* name, int kind, int listKind, std::function<VSgbViewPtr()> make)
{
    return { name, std::move(make), &Probe<View>, typeid(View), kind, listKind };
}

TEST_F(ViewFactoryTest, EachAdapterGetsItsClassKindAndListKind)
{
    // The lambdas of the table capture this and the other locals by reference, so the rows can be
    // used only inside this test.
    VSgbDatabaseDocument& doc = *document;
    VNodeAd& sender = Node("N1");
    // Checked up front because the first row dereferences the result of the same search.
    ASSERT_NE(db().FindAttrDef("MsgLevel"), nullptr);
    VControlUnitAd& unit = First(db().GetControlUnitList());
    // Every row is asked at list kind 10: only the rows that keep the caller's kind show 10.
    const std::vector<CreatorCase> cases = {
        Row<VSgbViewAttrDef>("attribute definition", 38, 30, [&] { return CreateViewFor(doc, *db().FindAttrDef("MsgLevel"), 10); }),
        Row<VSgbViewControlUnit>("control unit", 28, 30, [&] { return CreateViewFor(doc, unit, 10); }),
        Row<VSgbViewControlUnitNode>("control unit node", 6, 30, [&] { return CreateViewFor(doc, First(db().GetControlUnitNodeList()), 10); }),
        Row<VSgbViewEnvVar>("environment variable", 46, 30, [&] { return CreateViewFor(doc, First(db().GetEnvVarList()), 10); }),
        Row<VSgbViewMessage>("message", 8, 10, [&] { return CreateViewFor(doc, First(db().GetMessageList()), 10); }),
        Row<VSgbViewMessageSignal>("message signal", 14, 30, [&] { return CreateViewFor(doc, First(db().GetMessageSignalList()), 10); }),
        Row<VSgbViewNetwork>("network", 16, 30, [&] { return CreateViewFor(doc, First(db().GetNetworkList()), 10); }),
        Row<VSgbViewNetworkNode>("network node", 6, 30, [&] { return CreateViewFor(doc, First(db().GetNetworkNodeList()), 10); }),
        Row<VSgbViewNode>("node", 4, 30, [&] { return CreateViewFor(doc, sender, 10); }),
        Row<VSgbViewNodeRxSignal>("node rx signal", 22, 30, [&] { return CreateViewFor(doc, First(db().GetNodeRxSignalList()), 10); }),
        Row<VSgbViewSignal>("signal", 12, 30, [&] { return CreateViewFor(doc, First(db().GetSignalList()), 10); }),
        Row<VSgbViewValueTable>("value table", 50, 30, [&] { return CreateViewFor(doc, First(db().GetValueTableList()), 10); }),
        Row<VSgbViewValueDescription>("value description", 52, 30, [&] { return CreateViewFor(doc, First(db().GetValueDescriptionList()), 10); }),
        Row<VSgbViewControlUnitEnvVar>("control unit env var", 46, 30, [&] { return CreateViewFor(doc, First(db().GetControlUnitEnvVarList()), 10); }),
        Row<VSgbViewNodeTxMsg>("node tx msg", 8, 30, [&] { return CreateViewFor(doc, First(db().GetNodeTxMsgList()), 10); }),
        // The folders: always list kind 30.
        Row<VSgbViewDatabase>("database", 2, 30, [&] { return CreateViewFor(doc, *db().GetDatabaseRoot(), 10); }),
        Row<VSgbViewAttrDefs>("attribute definitions", 38, 30, [&] { return CreateViewFor(doc, *db().GetAttrDefsRoot(), 10); }),
        Row<VSgbViewControlUnits>("control units", 28, 30, [&] { return CreateViewFor(doc, *db().GetControlUnitsRoot(), 10); }),
        Row<VSgbViewEnvVars>("environment variables", 46, 30, [&] { return CreateViewFor(doc, *db().GetEnvVarsRoot(), 10); }),
        Row<VSgbViewMessages>("messages", 8, 30, [&] { return CreateViewFor(doc, *db().GetMessagesRoot(), 10); }),
        Row<VSgbViewNetworks>("networks", 16, 30, [&] { return CreateViewFor(doc, *db().GetNetworksRoot(), 10); }),
        Row<VSgbViewNodeGroups>("node groups", 40, 30, [&] { return CreateViewFor(doc, *db().GetNodeGroupsRoot(), 10); }),
        Row<VSgbViewNodes>("nodes", 4, 30, [&] { return CreateViewFor(doc, *db().GetNodesRoot(), 10); }),
        Row<VSgbViewSignals>("signals", 12, 30, [&] { return CreateViewFor(doc, *db().GetSignalsRoot(), 10); }),
        Row<VSgbViewValueTables>("value tables", 50, 30, [&] { return CreateViewFor(doc, *db().GetValueTablesRoot(), 10); }),
        Row<VSgbViewVehicles>("vehicles", 32, 30, [&] { return CreateViewFor(doc, *db().GetVehiclesRoot(), 10); }),
        Row<VSgbViewNetworkTxMessages>("network tx messages", 8, 30,
            [&] { return CreateViewFor(doc, *First(db().GetNetworkList()).GetTxMessagesAd(), 10); }),
        Row<VSgbViewNetworkTxSignals>("network tx signals", 12, 30,
            [&] { return CreateViewFor(doc, *First(db().GetNetworkList()).GetTxSignalsAd(), 10); }),
        Row<VSgbViewNodeRxMessages>("node rx messages", 8, 30, [&] { return CreateViewFor(doc, *sender.GetRxMessagesAd(), 10); }),
        Row<VSgbViewNodeTxMessages>("node tx messages", 8, 30, [&] { return CreateViewFor(doc, *sender.GetTxMessagesAd(), 10); }),
        Row<VSgbViewNodeRxSignals>("node mapped rx signals", 22, 30, [&] { return CreateViewFor(doc, *sender.GetMappedRxSignalsAd(), 10); }),
        Row<VSgbViewNodeTxSignals>("node mapped tx signals", 20, 30, [&] { return CreateViewFor(doc, *sender.GetMappedTxSignalsAd(), 10); }),
        Row<VSgbViewNodeRxSigs>("node rx sigs", 26, 30, [&] { return CreateViewFor(doc, *sender.GetRxSignalsAd(), 10); }),
        Row<VSgbViewNodeTxSigs>("node tx sigs", 24, 30, [&] { return CreateViewFor(doc, *sender.GetTxSignalsAd(), 10); }),
        Row<VSgbViewControlUnitEnvVars>("control unit env vars", 46, 30, [&] {
            // As the tree makes it: the view's reference keeps the folder adapter alive.
            auto* folder = new VControlUnitEnvVarsAd(unit);
            // The view takes its reference on the new adapter here, and from then on the adapter
            // lives and dies with the views over it.
            VSgbViewPtr view = CreateViewFor(doc, *folder, 10);
            // With no view nobody has taken a reference, so the adapter would never be released
            // and is deleted by hand.
            if (!view)
                delete folder;
            return view;
        }),
    };
    for (const CreatorCase& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbViewPtr view = c.make();
        // Has to stop the test: for a null view the probe leaves the type null, and the comparison
        // below dereferences it.
        ASSERT_NE(view, nullptr);
        const Made made = c.probe(view.get());
        // The type_info objects are compared by value, not by address, since a class may have more
        // than one of them in a program. This check is also what tells rows of equal kind apart:
        // message, node tx msg and messages are all kind 8.
        EXPECT_EQ(*made.type, c.type) << made.type->name();
        EXPECT_EQ(made.kind, c.kind);
        // The message row was asked at 10 and keeps 10. The node row was asked at 10 as well and
        // shows 30.
        EXPECT_EQ(made.listKind, c.listKind);
        // A clone is the same class over the same adapter and keeps the list kind.
        VSgbViewPtr clone = view->Clone();
        ASSERT_NE(clone, nullptr);
        const Made cloned = c.probe(clone.get());
        EXPECT_EQ(*cloned.type, c.type);
        EXPECT_EQ(cloned.listKind, c.listKind);
        // Compared by address: the clone is another view on the same adapter, not on a copy of it.
        EXPECT_EQ(&clone->GetData(), &view->GetData());
    }
}

// The direct links of nodes and signals (tables a DBC file lacks) get their views at list kind 30,
// whatever is asked.
TEST_F(ViewFactoryTest, DirectSignalLinksGetTheirViewsAtListKindThirty)
{
    // SetUp has already opened a document over the plain file. It is dropped first, because this
    // test builds its own from the file and the link tables together.
    document.reset();
    path = testing::WriteDbc(std::string(testing::kHeader) + kFactoryBody, "links.dbc");
    // A link row stores keys, not names, so the ids of the nodes and signals are looked up by name
    // first. A name missing from the file makes at() throw.
    const std::map<std::string, DB_ID> ids = IdsOf(path);
    testing::TestTableContent content;
    // The node is the first key and the signal the second. The two rows follow the file: N1 sends
    // Speed and N2 receives it.
    VNodeSig tx;
    tx.first = testing::Key(ids.at("N1"));
    tx.second = testing::Key(ids.at("Speed"));
    content.nodeTxSignals = { tx };
    VNodeSig rx;
    rx.first = testing::Key(ids.at("N2"));
    rx.second = testing::Key(ids.at("Speed"));
    content.nodeRxSignals = { rx };
    auto database = std::make_unique<VSgbDatabase>();
    ASSERT_EQ(OpenOverDbc(*database, path, content), 0);
    // The document takes over the opened database and the local pointer is empty afterwards, which
    // is why the lines below go through db().
    document = std::make_unique<VSgbDatabaseDocument>(std::move(database));
    // Exactly one link each way, as put into the content above. The table below takes the front of
    // both lists.
    ASSERT_EQ(db().GetNodeRxSigList().size(), 1u);
    ASSERT_EQ(db().GetNodeTxSigList().size(), 1u);
    // Bound only now, after the document has been replaced; a reference taken at the start of the
    // test would refer to the one that was reset.
    VSgbDatabaseDocument& doc = *document;
    const std::vector<CreatorCase> cases = {
        Row<VSgbViewNodeRxSig>("node rx sig", 26, 30, [&] { return CreateViewFor(doc, First(db().GetNodeRxSigList()), 10); }),
        Row<VSgbViewNodeTxSig>("node tx sig", 24, 30, [&] { return CreateViewFor(doc, First(db().GetNodeTxSigList()), 10); }),
    };
    for (const CreatorCase& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbViewPtr view = c.make();
        ASSERT_NE(view, nullptr);
        const Made made = c.probe(view.get());
        EXPECT_EQ(*made.type, c.type) << made.type->name();
        EXPECT_EQ(made.kind, c.kind);
        EXPECT_EQ(made.listKind, c.listKind);
    }
}

// A vehicle (the file keeps none: made here) gets the vehicle view at list kind 30, whatever is asked.
TEST_F(ViewFactoryTest, AVehicleGetsTheVehicleViewAtListKindThirty)
{
    auto* car = new VVehicleAd(nullptr, db());
    // The test's own reference keeps the vehicle alive past the view. The count runs from 0 to 1
    // here, to 2 with the view, back to 1 at the end of the block, and to 0 at the Release, which
    // deletes it. Without this line the view would take the vehicle with it and the Release would
    // touch a deleted object.
    car->AddRef();
    {
        VSgbViewPtr view = CreateViewFor(*document, *car, 10);
        const auto* typed = dynamic_cast<const VSgbViewVehicle*>(view.get());
        // The cast gives null both for a missing view and for a view of another class, so one
        // check covers both before view is used.
        ASSERT_NE(typed, nullptr);
        EXPECT_EQ(&view->GetData(), car);
        EXPECT_EQ(typed->GetListKind(), 30);
    }
    car->Release();
}

struct BranchCase
{
    const char* name;
    std::function<VSgbViewPtr()> make;
    std::function<Made(const VSgbViewDataRoot*)> probe;
    const std::type_info& type;
    int kind;
    int objectType;
    // The caption is kept twice, as a resource id and as text, so that a wrong id and a changed
    // resource text both show up.
    unsigned captionId;
    const char* caption;
    /// Empty: the folder keeps no widths.
    const char* columnSet;
};

template <typename View>
BranchCase Branch(const char* name, int kind, int objectType, unsigned captionId, const char* caption,
    const char* columnSet, std::function<VSgbViewPtr()> make)
{
    return { name, std::move(make), &Probe<View>, typeid(View), kind, objectType, captionId, caption, columnSet };
}

// The folders are asked at list kind 30 here; that they also answer 30 when asked for another kind
// is covered by the table of all adapters.
TEST_F(ViewFactoryTest, TheBranchFoldersCaptionIconAndColumnSet)
{
    VSgbDatabaseDocument& doc = *document;
    VNodeAd& sender = Node("N1");
    const std::vector<BranchCase> cases = {
        Branch<VSgbViewDatabase>("database", 2, 38, 33170, "Databases", "", [&] { return CreateViewFor(doc, *db().GetDatabaseRoot(), 30); }),
        Branch<VSgbViewMessages>("messages", 8, 1006, 32872, "Messages", "View_Messages",
            [&] { return CreateViewFor(doc, *db().GetMessagesRoot(), 30); }),
        Branch<VSgbViewNetworks>("networks", 16, 1001, 32874, "Networks", "View_Networks",
            [&] { return CreateViewFor(doc, *db().GetNetworksRoot(), 30); }),
        Branch<VSgbViewNodes>("nodes", 4, 1005, 32871, "Network nodes", "View_Nodes", [&] { return CreateViewFor(doc, *db().GetNodesRoot(), 30); }),
        Branch<VSgbViewSignals>("signals", 12, 1007, 32873, "Signals", "View_Signals", [&] { return CreateViewFor(doc, *db().GetSignalsRoot(), 30); }),
        Branch<VSgbViewVehicles>("vehicles", 32, 1000, 32875, "Vehicles", "View_Vehicles",
            [&] { return CreateViewFor(doc, *db().GetVehiclesRoot(), 30); }),
        Branch<VSgbViewNodeRxSignals>("mapped rx signals", 22, 1020, 32869, "Mapped Rx Signals", "View_NodeRxSignals",
            [&] { return CreateViewFor(doc, *sender.GetMappedRxSignalsAd(), 30); }),
        Branch<VSgbViewNodeRxSigs>("rx signals", 26, 1025, 33556, "Rx Signals", "View_NodeRxSigs",
            [&] { return CreateViewFor(doc, *sender.GetRxSignalsAd(), 30); }),
        Branch<VSgbViewNodeTxSigs>("tx signals", 24, 1024, 33557, "Tx Signals", "View_NodeTxSigs",
            [&] { return CreateViewFor(doc, *sender.GetTxSignalsAd(), 30); }),
    };
    for (const BranchCase& c : cases) {
        SCOPED_TRACE(c.name);
        VSgbViewPtr view = c.make();
        ASSERT_NE(view, nullptr);
        const Made made = c.probe(view.get());
        EXPECT_EQ(*made.type, c.type) << made.type->name();
        EXPECT_EQ(made.kind, c.kind);
        EXPECT_EQ(made.listKind, 30);
        EXPECT_EQ(view->GetData().GetObjectType(), c.objectType);
        EXPECT_EQ(view->GetName(), VResString(c.captionId).str());
        EXPECT_EQ(view->GetName(), c.caption);
        // A folder's icon is the number of its kind, and with true the one after it: 8 and 9 for
        // messages, 16 and 17 for networks.
        EXPECT_EQ(view->GetIconIndex(false), c.kind);
        EXPECT_EQ(view->GetIconIndex(true), c.kind + 1);
        EXPECT_EQ(view->GetPropertyColumnCount(), 0);
        // A branch is never deleted, and no cell of it is written.
        EXPECT_THROW(view->Delete(nullptr), VSgbAssertException);
        // Deleting is an assertion, but writing a cell is refused with an ordinary result, code
        // 282. The folder has no property columns, so column 0 is already behind its own.
        EXPECT_EQ(view->SetColumnText(0, "x", nullptr).Type(), 282);
        VSgbViewPtr clone = view->Clone();
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(*c.probe(clone.get()).type, c.type);
        EXPECT_EQ(c.probe(clone.get()).listKind, 30);
        EXPECT_EQ(&clone->GetData(), &view->GetData());
        // The view holds no document reference here, so its clone must not take one either. The
        // next test covers a view that does.
        EXPECT_FALSE(clone->HasDocRef());

        if (std::string(c.columnSet).empty()) {
            // Only the database row comes here. As it names no column set to look at, the widths
            // of all sets are compared before and after.
            const std::vector<std::vector<int>> before = AllWidths();
            view->StoreColumnWidths({ 11, 22 });
            EXPECT_EQ(AllWidths(), before);
            continue;
        }
        // The list's widths land in the folder's column set, by position; more widths than the set
        // has columns are refused.
        VSgbColumnManager& manager = ManagerOfSection(c.columnSet);
        // Gives the set a known shape, three columns of width 70, so the result does not depend on
        // the columns it had before.
        std::vector<int> widths(3, 70);
        manager.Setup(3, {}, widths);
        view->StoreColumnWidths({ 111, 222 });
        // Two widths for three columns replace the first two, and the third keeps its 70.
        EXPECT_EQ(manager.GetColumns(), (std::vector<int> { 111, 222, 70 }));
        EXPECT_THROW(view->StoreColumnWidths({ 1, 2, 3, 4 }), VSgbAssertException);
        // The refused call changed nothing, not even the three columns it had widths for: the
        // number is checked before the first width is written.
        EXPECT_EQ(manager.GetColumns(), (std::vector<int> { 111, 222, 70 }));
    }
}

// A clone of a folder that holds its document takes a document reference of its own.
TEST_F(ViewFactoryTest, ACloneOfAFolderHoldingItsDocumentHoldsItToo)
{
    // Made with new and not deleted here: the references of the view and the clone keep the
    // document, and the last of them to go deletes it.
    auto* owned = new VSgbDatabaseDocument();
    ASSERT_TRUE(owned->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kFactoryBody, "owned.dbc")));
    VSgbViewPtr view = CreateViewFor(*owned, *owned->GetDatabase().GetSignalsRoot(), 30);
    ASSERT_NE(view, nullptr);
    // Taken before the clone is made, since the clone follows what the view holds at that moment.
    view->AddDocRef();
    VSgbViewPtr clone = view->Clone();
    ASSERT_NE(dynamic_cast<VSgbViewSignals*>(clone.get()), nullptr);
    EXPECT_TRUE(clone->HasDocRef());
    EXPECT_EQ(static_cast<VRefHandler&>(*owned).RefCount(), 2);
    // The original goes first. The count falls from 2 to 1 and the clone still holds the document,
    // so its reference is its own and not a share in the view's.
    view.reset();
    EXPECT_EQ(static_cast<VRefHandler&>(*owned).RefCount(), 1);
    clone.reset();
}

// The plug-in columns of a folder are counted when its view is made; the view's cells of them show
// "<n.a.>" where nobody supplies a text.
TEST_F(ViewFactoryTest, AFolderCountsItsPlugInColumnsOnceAtConstruction)
{
    // 1006 is the object type of the messages folder, the same number its row in the branch table
    // expects.
    VSgbColumnManager& messages = *document->GetUserInfos().GetColumnManager(1006);
    VSgbViewPtr before = CreateViewFor(*document, *db().GetMessagesRoot(), 30);
    EXPECT_EQ(before->GetPlugInColumnCount(), 0);
    // Added between the making of the two views, so the first one is from before the column and
    // the second from after it.
    messages.AddPlugInColumn("Owner", false);
    VSgbViewPtr after = CreateViewFor(*document, *db().GetMessagesRoot(), 30);
    EXPECT_EQ(after->GetPlugInColumnCount(), 1);
    // The older view still answers 0 although the column set has grown. A view has to be made anew
    // to show a column added later.
    EXPECT_EQ(before->GetPlugInColumnCount(), 0);
    // The folder has no property columns, so its first plug-in column is column 0.
    EXPECT_EQ(after->GetColumnText(0), "<n.a.>");
    EXPECT_FALSE(after->CanEditColumn(0));
    VSgbTextList texts;
    after->GetItemTexts(texts, 30);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "<n.a.>");
}

// A set folder makes its new member through the document and the member's view through the factory.
TEST_F(ViewFactoryTest, ASetFolderCreatesItsMemberAndItsView)
{
    VSgbViewPtr messages = CreateViewFor(*document, *db().GetMessagesRoot(), 30);
    // Taken before the member is made; the database must hold one message more afterwards, which
    // shows that the folder made an object and not just a view.
    const std::size_t count = db().GetMessageList().size();
    ASSERT_TRUE(messages->IsChildCreatable());
    VValidationResultSet result;
    VSgbViewPtr created = messages->CreateChild(result, nullptr);
    ASSERT_EQ(result.Type(), 0);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(typeid(*created), typeid(VSgbViewMessage));
    // A message view keeps the list kind it is asked for, so 30 here shows that the folder itself
    // asks the factory for 30.
    EXPECT_EQ(static_cast<VSgbViewMessage&>(*created).GetListKind(), 30);
    EXPECT_EQ(db().GetMessageList().size(), count + 1);

    // A read-only document refuses the member: its code, and no view.
    auto readOnly = std::make_unique<VSgbDatabaseDocument>();
    ASSERT_TRUE(readOnly->OpenReadOnly(testing::WriteDbc(std::string(testing::kHeader) + kFactoryBody, "locked.dbc"), true));
    VSgbViewPtr locked = CreateViewFor(*readOnly, *readOnly->GetDatabase().GetMessagesRoot(), 30);
    ASSERT_NE(locked, nullptr);
    // The result object still holds the 0 of the creation that succeeded, so the 204 read below
    // can only have been written by this call.
    EXPECT_EQ(locked->CreateChild(result, nullptr), nullptr);
    EXPECT_EQ(result.Type(), 204);
}

// A packet member's virtual mapping and reception get their views at list kind 30, whatever is asked.
TEST_F(ViewFactoryTest, VirtualSignalsGetTheirViewsAtListKindThirty)
{
    // Replaces the document that SetUp opened. Part has 4 bits and Carrier 16, so Part fits into
    // Carrier at bit 0. Both are sent by N1 and received by N2.
    OpenBody("BU_: N1 N2\nBO_ 100 M1: 8 N1\n SG_ Part : 0|4@1+ (1,0) [0|15] \"\" N2\n"
             "BO_ 200 M2: 8 N1\n SG_ Carrier : 12|16@1+ (1,0) [0|65535] \"\" N2\n",
        "virtual_views.dbc");
    VSignalAd& packet = *db().FindSignal("Carrier");
    // The row is a copy: the change takes effect only when SetRow puts it back, which happens
    // before the member is made.
    VSignal row = packet.GetRow();
    row.valuetype.Set(8, DBSTATUS_S_OK);
    packet.SetRow(row);
    VSignalSubsignalAd* member = nullptr;
    // On success the call fills in member, which is dereferenced right below. Types below 120
    // count as success, so the check has to stop the test otherwise.
    ASSERT_LT(db().CreateDataAdImp(packet, *db().FindSignal("Part"), 0, member).Type(), 120);
    // The virtual objects are added by these two calls. Carrier lies in one message, M2, and has
    // one receiver, N2, so one mapping and one reception result.
    db().AddVirtMessageSignalsOfSubsignal(*member);
    db().AddVirtNodeRxSignalsOfSubsignal(*member);
    ASSERT_EQ(db().GetVirtMessageSignalList().size(), 1u);
    ASSERT_EQ(db().GetVirtNodeRxSignalList().size(), 1u);
    // Neither value is 30, so the 30 expected below cannot be the caller's own kind handed
    // through.
    for (const int asked : { 10, 20 }) {
        SCOPED_TRACE(asked);
        VSgbViewPtr mapping = CreateViewFor(*document, *db().GetVirtMessageSignalList().front(), asked);
        // A cast from a null view is null as well, so the check below catches a missing view and a
        // wrong class alike.
        const auto* typedMapping = dynamic_cast<const VSgbViewVirtMessageSignal*>(mapping.get());
        ASSERT_NE(typedMapping, nullptr);
        EXPECT_EQ(typedMapping->GetListKind(), 30);
        VSgbViewPtr reception = CreateViewFor(*document, *db().GetVirtNodeRxSignalList().front(), asked);
        const auto* typedReception = dynamic_cast<const VSgbViewVirtNodeRxSignal*>(reception.get());
        ASSERT_NE(typedReception, nullptr);
        EXPECT_EQ(typedReception->GetListKind(), 30);
    }
}

} // namespace
} // namespace editor
