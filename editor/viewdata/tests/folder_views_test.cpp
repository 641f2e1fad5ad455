// The node and message folders (captions, Ctrl-drags and pastes) and the plug-in events that let a
// plug-in take over a node's links and pastes.
#include "editor/viewdata/attr_def_views.h"
#include "editor/viewdata/folder_views.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/adapters/sigbase_automation.h"
#include "editor/viewdata/node_relation_data.h"
#include "editor/viewdata/node_views.h"

#include "editor/adapters/plugin_events.h"
#include "editor/plugins/plugin_interfaces.h"
#include "editor/viewdata/tests/recording_list.h"
#include "editor/viewdata/tests/view_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

namespace editor {
namespace {

namespace com = platform::com;

// The counts in the tests come from this body. Seven BO_ lines give "7 Message(s)". N1 sends M1
// and M3 to M7, which is six, and N2 sends M2. N3 sends and receives nothing, so it is free to be
// linked. Speed in M1 is the one mapped signal, with N2 as its receiver. Adding a message or a
// sender here changes the expected captions.
constexpr char kFolderBody[] = R"(BU_: N1 N2 N3
BO_ 100 M1: 8 N1
 SG_ Speed : 0|8@1+ (1,0) [0|255] "km/h" N2
BO_ 200 M2: 8 N2
BO_ 300 M3: 8 N1
BO_ 400 M4: 8 N1
BO_ 500 M5: 8 N1
BO_ 600 M6: 8 N1
BO_ 700 M7: 8 N1
BA_DEF_ SG_ "Level" INT 0 100;
BA_DEF_DEF_ "Level" 1;
)";

/// A database whose row copy is a new default row of the source's table (the database's own row copy
/// is not built yet): the folders' part of a paste does not depend on the columns.
class FolderCopyingDatabase : public VSgbDatabase
{
public:
    using VSgbDatabase::CreateDataAdImp;
    // Takes just the object type from the source, so a pasted row has none of the source's values.
    // Tests over this database can count rows after a paste but cannot compare names or columns.
    VValidationResult CopyDataAdImp(const VDataAdRoot& source, VDataAdRoot*& newObject) override
    {
        VSgbCreateRequest request;
        request.objectType = source.GetObjectType();
        return CreateDataAdImp(request, newObject);
    }
};

// Opens a new document for each test and manages one plug-in handler. The handler is global and
// captures this fixture, so it must be put back before the fixture goes away.
class FolderViewTest : public testing::ViewFixture
{
protected:
    // A fatal failure in here keeps the test body from running. That is why the two roots are
    // checked at the end: the tests dereference them without a check of their own.
    void SetUp() override
    {
        ViewFixture::SetUp();
        path = testing::WriteDbc(std::string(testing::kHeader) + kFolderBody, "folders.dbc");
        document = std::make_unique<VSgbDatabaseDocument>(std::make_unique<FolderCopyingDatabase>());
        ASSERT_TRUE(document->OpenReadOnly(path, false));
        ASSERT_NE(db().GetNodesRoot(), nullptr);
        ASSERT_NE(db().GetMessagesRoot(), nullptr);
    }
    void TearDown() override
    {
        // Runs even when a test stopped early at an ASSERT, so a handler that points into this
        // fixture is not left behind for the next test.
        UninstallPlugIn();
        ViewFixture::TearDown();
    }
    /// Puts back the handler found before the first InstallPlugIn.
    void UninstallPlugIn()
    {
        // mPrevious holds nothing useful until InstallPlugIn has run. Without this check, a test
        // that installed no plug-in would replace the current handler with an empty one in
        // TearDown.
        if (mInstalled)
            SetPlugInEventHandler(mPrevious);
        mInstalled = false;
    }
    /// A plug-in of the suite: records the events and answers Succeeded for the given kind.
    void InstallPlugIn(int answeredKind, com::LONG succeeded)
    {
        // The kind and the answer are captured by value because the handler is called after
        // InstallPlugIn has returned.
        VSgbPlugInEventHandler found = SetPlugInEventHandler([this, answeredKind, succeeded](int kind, com::IUnknown* argument) {
            // Recorded before the kind is looked at, so an event the test did not expect also
            // shows up in the list.
            events.push_back(kind);
            if (kind != answeredKind)
                return;
            // The interface to ask the argument for depends on the kind: node data for a pasted
            // node, message data for the two sent-message events, mapped-signal data for the two
            // reception events. A failing ASSERT in these branches leaves the handler only, and
            // the test goes on.
            if (kind == kEventInsertNode) {
                com::ComPtr<ISigbaseNodeData> data;
                ASSERT_EQ(argument->QueryInterface(ISigbaseNodeData::iid, data.putVoid()), com::S_OK);
                data->put_Succeeded(succeeded);
            } else if (kind == kEventAssignTxMsg) {
                com::ComPtr<ISigbaseNodeTxMessageData> data;
                ASSERT_EQ(argument->QueryInterface(ISigbaseNodeTxMessageData::iid, data.putVoid()), com::S_OK);
                // the data object names the message through the automation objects
                ISigbaseMessage* message = nullptr;
                // The message comes back with a reference that the caller owns, hence the Release
                // by hand. The null check before it is needed because a failed EXPECT does not
                // stop the handler.
                EXPECT_EQ(data->get_Message(&message), com::S_OK);
                EXPECT_NE(message, nullptr);
                if (message)
                    message->Release();
                data->put_Succeeded(succeeded);
            } else if (kind == kEventRemoveTxMsg) {
                com::ComPtr<ISigbaseNodeTxMessageData> data;
                ASSERT_EQ(argument->QueryInterface(ISigbaseNodeTxMessageData::iid, data.putVoid()), com::S_OK);
                data->put_Succeeded(succeeded);
            } else if (kind == kEventAssignRxSignal || kind == kEventRemoveRxSignal) {
                com::ComPtr<ISigbaseNodeRxMappedSignalData> data;
                ASSERT_EQ(argument->QueryInterface(ISigbaseNodeRxMappedSignalData::iid, data.putVoid()), com::S_OK);
                data->put_Succeeded(succeeded);
            }
        });
        // Only the first of several installs saves what it found. The reception test installs
        // twice in a row: the second call finds the suite's own handler, and saving that one would
        // make UninstallPlugIn put back a handler bound to this fixture.
        if (!mInstalled)
            mPrevious = std::move(found);
        mInstalled = true;
    }

    // Neither installing nor uninstalling empties this list, so a test that compares it clears it
    // before each case.
    std::vector<int> events;
    // Meaningful while mInstalled is true; the next first install overwrites it.
    VSgbPlugInEventHandler mPrevious;
    bool mInstalled = false;
};

TEST_F(FolderViewTest, CaptionsMenusAndLists)
{
    VSgbViewNodes nodes(*db().GetNodesRoot(), *document);
    VSgbViewMessages messages(*db().GetMessagesRoot(), *document);
    EXPECT_EQ(nodes.GetDescription(), std::to_string(db().GetNodeList().size()) + " Node(s)");
    EXPECT_EQ(messages.GetDescription(), "7 Message(s)");
    EXPECT_EQ(nodes.GetTreeMenuId(), 126);
    EXPECT_EQ(messages.GetListMenuId(), 136);
    testing::RecordingList list;
    messages.FillListView(list, nullptr);
    EXPECT_EQ(list.caption, "7 Message(s)");
    EXPECT_NE(dynamic_cast<const VSgbViewMessages*>(list.GetListOwner()), nullptr);
    // Made from the row alone: the factory has to pick the folder's view class by the kind of data
    // it is given.
    VSgbViewPtr made = CreateViewFor(*document, *db().GetNodesRoot(), 30);
    EXPECT_NE(dynamic_cast<VSgbViewNodes*>(made.get()), nullptr);
    VSgbColumnTitles titles;
    nodes.GetAllColumnTitles(titles);
    // Stops the test before titles[1] could read past the end of a shorter list.
    ASSERT_GE(titles.size(), 3u);
    EXPECT_EQ(titles[1].title, "Address");
}

// A top folder opens one list window of its own, titled after the folder where it has a title, owned
// by the folder and filled once with its caption; a host that opens no window gives no list.
TEST_F(FolderViewTest, ATopFolderOpensItsOwnFilledList)
{
    VSgbViewNodes nodes(*db().GetNodesRoot(), *document);
    VSgbViewMessages messages(*db().GetMessagesRoot(), *document);
    VSgbViewAttrDefs definitions(*db().GetAttrDefsRoot(), *document);
    // The folder is held as its base class, so one loop runs the OpenView of three different view
    // classes. The name is more than a label: the expected "fill" entry is built from it, so
    // renaming a case breaks the call check.
    struct Case
    {
        const char* name;
        VSgbViewDataRoot& folder;
        const char* title;
        const char* caption; // not looked at where null
    };
    const Case cases[] = {
        { "nodes", nodes, "Network nodes", "3 Node(s)" },
        { "messages", messages, "Messages", "7 Message(s)" },
        { "attribute definitions", definitions, "", nullptr },
    };
    testing::RecordingHost host;
    // Puts the former host back on each way out, a failed ASSERT included. It is declared after
    // the host and so destroyed first, which means the global pointer does not outlast the host it
    // points to.
    struct HostGuard
    {
        VSgbExplorerHost* previous;
        ~HostGuard() { SetExplorerHost(previous); }
    } guard { SetExplorerHost(&host) };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.opens = true;
        // Counted anew for each case because the host keeps the earlier lists: the first case goes
        // from 0 to 1, the second from 1 to 2.
        const std::size_t lists = host.lists.size();
        VSgbExplorerList* opened = nullptr;
        EXPECT_NO_THROW(opened = c.folder.OpenView());
        ASSERT_EQ(host.lists.size(), lists + 1);
        EXPECT_EQ(opened, host.lists.back().get());
        EXPECT_EQ(host.lists.back()->title, c.title);
        if (c.caption) {
            EXPECT_EQ(host.lists.back()->caption, c.caption);
        }
        // The whole sequence is compared, so a second fill or a changed order fails. The owner is
        // set before anything is filled, and the filling happens between "redraw off" and "redraw
        // on".
        EXPECT_EQ(host.lists.back()->calls, (std::vector<std::string> { "owner", "clear", "redraw off", "prepare",
                                                std::string("fill ") + c.name, "invalidate", "redraw on" }));
        // Needed before the typeid below, which throws std::bad_typeid on a dereferenced null
        // pointer. typeid compares the exact class, so an owner of a derived class would not pass.
        ASSERT_NE(host.lists.back()->GetListOwner(), nullptr);
        EXPECT_EQ(typeid(*host.lists.back()->GetListOwner()), typeid(c.folder));
        host.opens = false;
        EXPECT_EQ(c.folder.OpenView(), nullptr);
        EXPECT_EQ(host.lists.size(), lists + 1);
    }
}

TEST_F(FolderViewTest, OnlyCtrlAloneCopiesOntoAFolder)
{
    VSgbViewNodes nodes(*db().GetNodesRoot(), *document);
    VSgbViewMessages messages(*db().GetMessagesRoot(), *document);
    VSgbViewNode node(*db().FindNode("N3"), *document, 30);
    VSgbViewMessage message(*db().FindMessage("M1"), *document, 30);
    struct Case
    {
        const char* name;
        unsigned keyState;
        int effect;
    };
    // The key state has to be Ctrl and nothing more. Testing the Ctrl bit alone would let the
    // Ctrl+Shift and Ctrl+Alt cases through as copies.
    for (const Case& c : { Case { "Ctrl", kKeyStateControl, DropCopy }, Case { "none", 0, DropNone },
             Case { "Ctrl+Shift", kKeyStateControl | kKeyStateShift, DropNone },
             Case { "Ctrl+Alt", kKeyStateControl | kKeyStateAlt, DropNone } }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<VSgbViewDataRoot&>(node).GetDropEffect(c.keyState, nodes), c.effect);
        EXPECT_EQ(static_cast<VSgbViewDataRoot&>(message).GetDropEffect(c.keyState, messages), c.effect);
    }
    const std::size_t count = db().GetMessageList().size();
    EXPECT_LT(static_cast<VSgbViewDataRoot&>(message).Drop(messages, nullptr).Type(), 120);
    EXPECT_EQ(db().GetMessageList().size(), count + 1);
    // Reads the count from the saved file, which shows that the copy was written and not just held
    // in memory. The Undo after it works on the document that is still open.
    std::unique_ptr<VSgbDatabase> reopened = SaveAndReopen();
    EXPECT_EQ(reopened->GetMessageList().size(), count + 1);
    Undo();
    EXPECT_EQ(db().GetMessageList().size(), count);

    // A node of another document is not pasted.
    auto other = std::make_unique<VSgbDatabaseDocument>();
    // The same body is used on purpose: N3 and M1 exist in both documents, so the refusals below
    // can come only from the views belonging to another document.
    ASSERT_TRUE(other->OnOpenDocument(testing::WriteDbc(std::string(testing::kHeader) + kFolderBody, "other.dbc")));
    VSgbViewNode foreign(*other->GetDatabase().FindNode("N3"), *other, 30);
    EXPECT_FALSE(nodes.CanPaste(foreign));
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(foreign).GetDropEffect(kKeyStateControl, nodes), DropNone);
    // Nor a message of another document.
    VSgbViewMessage foreignMessage(*other->GetDatabase().FindMessage("M1"), *other, 30);
    EXPECT_FALSE(messages.CanPaste(foreignMessage));
    EXPECT_EQ(static_cast<VSgbViewDataRoot&>(foreignMessage).GetDropEffect(kKeyStateControl, messages), DropNone);
}

TEST_F(FolderViewTest, APluginMayTakeANodePasteOver)
{
    VSgbViewNodes nodes(*db().GetNodesRoot(), *document);
    VSgbViewNode node(*db().FindNode("N3"), *document, 30);
    const std::size_t count = db().GetNodeList().size();
    // The plug-in of the suite creates no node itself. When it answers 1 the count therefore stays
    // at 3, while without it or with the answer 0 the editor pastes and the count becomes 4.
    struct Case
    {
        const char* name;
        bool plugIn;
        com::LONG succeeded;
        std::size_t added;
    };
    for (const Case& c : { Case { "no plug-in", false, 0, 1 }, Case { "plug-in declines", true, 0, 1 },
             Case { "plug-in pastes", true, 1, 0 } }) {
        SCOPED_TRACE(c.name);
        events.clear();
        if (c.plugIn)
            InstallPlugIn(kEventInsertNode, c.succeeded);
        ASSERT_TRUE(nodes.CanPaste(node));
        // The result is the same whether the editor or the plug-in did the paste, so the node
        // count is what tells the cases apart.
        EXPECT_EQ(static_cast<VSgbViewDataRoot&>(node).Paste(nodes, nullptr).Type(), 0);
        EXPECT_EQ(db().GetNodeList().size(), count + c.added);
        EXPECT_EQ(events, c.plugIn ? std::vector<int> { kEventInsertNode } : std::vector<int> {});
        // With nothing added there is no step of this paste to take back. The check after the
        // uninstall then proves that the next case starts from the same count.
        if (c.added)
            Undo();
        UninstallPlugIn();
        EXPECT_EQ(db().GetNodeList().size(), count);
    }
}

TEST_F(FolderViewTest, APluginMayTakeATransmitterLinkOver)
{
    // The body has N2 as the sender of M2, so N3 and M2 start without a relation and a relation
    // found later was made by the call under test.
    VSgbViewMessage message(*db().FindMessage("M2"), *document, 30);
    VSgbViewNode node(*db().FindNode("N3"), *document, 30);
    struct Case
    {
        const char* name;
        bool plugIn;
        com::LONG succeeded;
        bool linked;
    };
    for (const Case& c : { Case { "no plug-in", false, 0, true }, Case { "plug-in declines", true, 0, true },
             Case { "plug-in links", true, 1, false } }) {
        SCOPED_TRACE(c.name);
        if (c.plugIn)
            InstallPlugIn(kEventAssignTxMsg, c.succeeded);
        EXPECT_EQ(message.AddTransmitterNode(node, nullptr).Type(), 0);
        EXPECT_EQ(db().FindRelationByIds(node.GetData(), message.GetData()) != nullptr, c.linked);
        if (c.linked)
            Undo();
        UninstallPlugIn();
        EXPECT_EQ(db().FindRelationByIds(node.GetData(), message.GetData()), nullptr);
    }
}

TEST_F(FolderViewTest, APluginMayTakeAReceptionOver)
{
    // The only SG_ line of the body makes this the mapping of Speed in M1.
    VMessageSignalAd* relation = db().GetMessageSignalList().front();
    VSgbViewMessageSignal mapping(*relation, *document, 14, 30);
    VSgbViewNode node(*db().FindNode("N3"), *document, 30);
    InstallPlugIn(kEventAssignRxSignal, 1);
    EXPECT_EQ(mapping.AddReceiverNode(node, nullptr).Type(), 0);
    EXPECT_EQ(db().FindSubObject(node.GetData(), *relation), nullptr);
    // The same call is repeated with the plug-in declining. The order matters: the first call must
    // leave no reception, otherwise the row found after the second would prove nothing.
    InstallPlugIn(kEventAssignRxSignal, 0);
    EXPECT_LT(mapping.AddReceiverNode(node, nullptr).Type(), 120);
    EXPECT_NE(db().FindSubObject(node.GetData(), *relation), nullptr);
}

// Each event answers whether the plug-in set Succeeded, the removals too (their callers go on either way).
TEST_F(FolderViewTest, EachNodeLinkEventAnswersThePlugInsSucceeded)
{
    VNodeAd& n1 = *db().FindNode("N1");
    VMessageAd& m1 = *db().FindMessage("M1");
    VMessageSignalAd& speed = *db().GetMessageSignalList().front();
    VNodeTxMsgAd* sent = db().FindRelationByIds(n1, m1);
    ASSERT_NE(sent, nullptr);
    ASSERT_FALSE(db().GetNodeRxSignalList().empty());
    // The receiver is taken from the reception row itself, so node, mapping and row passed to the
    // event belong together.
    VNodeRxSignalAd& received = *db().GetNodeRxSignalList().front();
    VNodeAd& receiver = received.GetNodeAd();
    struct Case
    {
        const char* name;
        int event;
        VDataAdRoot& node;
        VDataAdRoot* other;
        VDataAdRoot* relation;
    };
    // The removals pass the existing relation, and the assignments pass null because there is none
    // yet. A pasted node has neither a partner nor a relation.
    const Case cases[] = {
        { "assign sent message", kEventAssignTxMsg, n1, &m1, nullptr },
        { "remove sent message", kEventRemoveTxMsg, n1, &m1, sent },
        { "assign received signal", kEventAssignRxSignal, receiver, &speed, nullptr },
        { "remove received signal", kEventRemoveRxSignal, receiver, &speed, &received },
        { "paste node", kEventInsertNode, n1, nullptr, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With no plug-in of the suite in place the answer is false, which leaves the work to the
        // editor.
        EXPECT_FALSE(PlugInTookOverNodeLink(c.event, *document, c.node, c.other, c.relation));
        for (const com::LONG succeeded : { 0, 1 }) {
            SCOPED_TRACE(succeeded);
            events.clear();
            InstallPlugIn(c.event, succeeded);
            // Asks the event function directly. No link is made or removed here, so the test needs
            // no Undo between the cases.
            EXPECT_EQ(PlugInTookOverNodeLink(c.event, *document, c.node, c.other, c.relation), succeeded != 0);
            EXPECT_EQ(events, std::vector<int> { c.event });
            UninstallPlugIn();
        }
    }
}

TEST_F(FolderViewTest, ANodesTransmittedMessagesFolder)
{
    VNodeAd& n1 = *db().FindNode("N1");
    ASSERT_NE(n1.GetTxMessagesAd(), nullptr);
    VSgbViewPtr made = CreateViewFor(*document, *n1.GetTxMessagesAd(), 30);
    auto* folder = dynamic_cast<VSgbViewNodeTxMessages*>(made.get());
    ASSERT_NE(folder, nullptr);
    // Compares addresses: the folder refers to the node row itself, not to an equal one.
    EXPECT_EQ(&folder->GetNode(), &n1);
    testing::RecordingList list;
    folder->FillListView(list, nullptr);
    EXPECT_EQ(list.caption, "6 Message(s)");
    EXPECT_EQ(folder->GetTreeMenuId(), 182);
    // A message dropped on the folder is sent by the node.
    VSgbViewMessage m2(*db().FindMessage("M2"), *document, 30);
    VSgbViewDataRoot& dragged = m2;
    // A plain drag links here, while the same drag onto the general messages folder has no effect
    // without Ctrl.
    EXPECT_EQ(dragged.GetDropEffect(0, *folder), DropLink);
    EXPECT_LT(dragged.Drop(*folder, nullptr).Type(), 120);
    // The same view object reads 6, then 7, then 6 again, so the caption has to be counted at each
    // call and not kept from the first.
    EXPECT_EQ(folder->GetDescription(), "7 Message(s)");
    Undo();
    EXPECT_EQ(folder->GetDescription(), "6 Message(s)");
    testing::RecordingHost host;
    VSgbExplorerHost* previous = SetExplorerHost(&host);
    ASSERT_NE(folder->OpenView(), nullptr);
    EXPECT_EQ(host.lists.back()->title, "Tx Messages from node 'N1'");
    SetExplorerHost(previous);
}

TEST_F(FolderViewTest, ADefinitionCtrlDraggedOntoItsFolderIsCopiedWithItsValues)
{
    ASSERT_NE(db().GetAttrDefsRoot(), nullptr);
    VSgbViewPtr made = CreateViewFor(*document, *db().GetAttrDefsRoot(), 30);
    auto* folder = dynamic_cast<VSgbViewAttrDefs*>(made.get());
    ASSERT_NE(folder, nullptr);
    VAttrDefAd* level = db().FindAttrDef("Level");
    ASSERT_NE(level, nullptr);
    VSgbViewAttrDef dragged(*level, *document, 30);
    VSgbViewDataRoot& source = dragged;
    EXPECT_EQ(source.GetDropEffect(kKeyStateControl | kKeyStateShift, *folder), DropNone);
    ASSERT_EQ(source.GetDropEffect(kKeyStateControl, *folder), DropCopy);
    const std::size_t definitions = db().GetAttrDefList().size();
    const std::size_t steps = UndoSteps();
    EXPECT_LT(source.Drop(*folder, nullptr).Type(), 120);
    EXPECT_EQ(db().GetAttrDefList().size(), definitions + 1);
    // The copy is a single undo step, which is why one Undo is enough to bring back the former
    // count.
    EXPECT_EQ(UndoSteps(), steps + 1);
    Undo();
    EXPECT_EQ(db().GetAttrDefList().size(), definitions);
}

} // namespace
} // namespace editor
