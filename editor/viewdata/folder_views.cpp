/*
 * Implements the views of database folders: how a folder fills and refreshes a list, which columns
 * it shows, and what may be dropped or pasted on it. CreateViewFor picks the view class by
 * comparing the folder's address with the folders the database, its networks and its nodes hold.
 * Filling goes through FillListWith, which hands the list a clone of the view, while updates go
 * straight to the list's FillObjectList with the hint. The folders of nodes, messages and
 * attribute definitions copy what is dropped on them; a node's folder of sent messages links the
 * message to its node instead.
 */
#include "editor/viewdata/folder_views.h"

#include "editor/plugins/plugin_interfaces.h"
#include "editor/strings/res_string.h"
#include "editor/viewdata/attr_def_views.h"
#include "editor/viewdata/branch_views.h"
#include "editor/viewdata/set_folder_views.h"
#include "editor/adapters/network_ad.h"
#include "editor/userinfo/column_manager.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/env_var_views.h"
#include "editor/viewdata/group_views.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/node_relation_data.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/value_table_views.h"
#include "editor/viewdata/vehicle_views.h"

namespace editor {

namespace {

// Has the plain function signature FillListWith expects. The downcast holds because
// VSgbViewNodes::FillListView passes itself as the owner. The null hint asks for the rows to be
// collected anew rather than refreshed in place.
int FillNodeFolderRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNodes&>(owner), nullptr);
}

int FillMessageFolderRows(VSgbExplorerList& list, VSgbViewDataRoot& owner)
{
    return list.FillObjectList(owner.GetDocument(), static_cast<VSgbViewMessages&>(owner), nullptr);
}

// Works for folder views that are fully described by their folder and document. The clone is built
// afresh, so a document reference held by the source has to be taken again for the clone;
// otherwise the two would differ in what HasDocRef answers. A view with further state, such as
// VSgbViewNodeTxMessages, needs its own Clone.
template <typename Folder> std::unique_ptr<VSgbViewDataRoot> CloneFolder(const Folder& folder)
{
    auto clone = std::make_unique<Folder>(folder.GetData(), folder.GetDocument());
    if (folder.HasDocRef())
        clone->AddDocRef();
    return clone;
}

} // namespace

VSgbViewNodes::VSgbViewNodes(VDataAdRoot& folder, VSgbDatabaseDocument& document)
    : VSgbViewDataSet(folder, document)
{
}

// The count is read from the database at each call, so a caption made from this text keeps its old
// number until the description is asked for again.
std::string VSgbViewNodes::GetDescription() const
{
    return VResString(33275, static_cast<int>(GetDatabase().GetNodeList().size())).str();
}

// The hint is ignored because this path clears the list first, which leaves no rows to refresh in
// place.
void VSgbViewNodes::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillNodeFolderRows);
}

// Skips FillListWith, so this path itself neither clears the list nor changes its owner or
// caption. The hint decides whether the shown rows are refreshed or collected again.
void VSgbViewNodes::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

// The columns are those of a single node's view, since the folder's rows are nodes.
void VSgbViewNodes::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    VSgbViewNode::GetNodeColumns(GetDocument(), titles, 30);
}

void VSgbViewNodes::StoreColumnWidths(const std::vector<int>& widths)
{
    ListColumnManagerOfType(kNodesListType, GetDocument()).SetColumnWidths(widths);
}

// A drop here makes a copy, so it is offered just while Control is the key held; any other key
// state gives DropNone before CanPaste is asked.
int VSgbViewNodes::GetDropEffect(unsigned keyState, VSgbViewNode& dragged)
{
    return OnlyControlHeld(keyState) && CanPaste(dragged) ? DropCopy : DropNone;
}

VValidationResultSet VSgbViewNodes::Drop(VSgbViewNode& dropped, VSgbDoneCommands* doneCommands)
{
    return Paste(dropped, doneCommands);
}

// Documents are compared by identity, so a node from another open document is refused even if its
// contents are equal. Drop and Paste don't repeat this test, so it has to be asked before them.
bool VSgbViewNodes::CanPaste(VSgbViewNode& pasted)
{
    return &pasted.GetDocument() == &GetDocument() && IsChildCreatable();
}

VValidationResultSet VSgbViewNodes::Paste(VSgbViewNode& pasted, VSgbDoneCommands* doneCommands)
{
    // A plug-in may handle the insertion itself. In that case nothing is copied here and the
    // caller gets a default-constructed result, and doneCommands is not touched by this method.
    if (PlugInTookOverNodeLink(kEventInsertNode, GetDocument(), pasted.GetData(), nullptr, nullptr))
        return VValidationResultSet();
    // Receives the copy from CopyDataAd; callers learn the outcome through the result and
    // doneCommands, not through this pointer.
    VNodeAd* newNode = nullptr;
    VValidationResultSet result = GetDocument().CopyDataAd(pasted.GetData(), newNode, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CopyDataAd(aViewNode.GetData(), lNewNode, doneCommands)", 2900);
    return result;
}

// The base class opens the window and this override titles and fills it. Filling gives the list
// its own clone as owner, so the list doesn't depend on how long this view lives.
VSgbExplorerList* VSgbViewNodes::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    // Without a window there is nothing to title or fill, so callers must be ready for null.
    if (!list)
        return nullptr;
    SgbAssert(GetDatabase().GetNodesRoot() != nullptr, "mNodesRoot", "ViewData\\SgbViewNode", 2910);
    list->SetWindowTitle(GetName());
    FillListView(*list, nullptr);
    return list;
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewNodes::Clone() const
{
    return CloneFolder(*this);
}

VSgbViewMessages::VSgbViewMessages(VDataAdRoot& folder, VSgbDatabaseDocument& document)
    : VSgbViewDataSet(folder, document)
{
}

std::string VSgbViewMessages::GetDescription() const
{
    return VResString(33276, static_cast<int>(GetDatabase().GetMessageList().size())).str();
}

// Same path as the node folder: FillListWith prepares the list, and the callback picks the
// overload for messages.
void VSgbViewMessages::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, &FillMessageFolderRows);
}

void VSgbViewMessages::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewMessages::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    VSgbViewMessage::GetMessageColumns(GetDocument(), titles, 30);
}

void VSgbViewMessages::StoreColumnWidths(const std::vector<int>& widths)
{
    ListColumnManagerOfType(kMessagesListType, GetDocument()).SetColumnWidths(widths);
}

// As with nodes, Control alone must be held and the message must come from this very document.
int VSgbViewMessages::GetDropEffect(unsigned keyState, VSgbViewMessage& dragged)
{
    return OnlyControlHeld(keyState) && CanPaste(dragged) ? DropCopy : DropNone;
}

VValidationResultSet VSgbViewMessages::Drop(VSgbViewMessage& dropped, VSgbDoneCommands* doneCommands)
{
    return Paste(dropped, doneCommands);
}

bool VSgbViewMessages::CanPaste(VSgbViewMessage& pasted)
{
    return &pasted.GetDocument() == &GetDocument() && IsChildCreatable();
}

// Unlike pasting a node, this goes straight to the document's copy without first asking a plug-in.
VValidationResultSet VSgbViewMessages::Paste(VSgbViewMessage& pasted, VSgbDoneCommands* doneCommands)
{
    VMessageAd* newMessage = nullptr;
    VValidationResultSet result = GetDocument().CopyDataAd(pasted.GetData(), newMessage, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CopyDataAd(viewMessage.GetData(), newMessage, doneCommands)", 2920);
    return result;
}

VSgbExplorerList* VSgbViewMessages::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    SgbAssert(GetDatabase().GetMessagesRoot() != nullptr, "mMessagesRoot", "ViewData\\SgbViewMessage", 2930);
    list->SetWindowTitle(GetName());
    FillListView(*list, nullptr);
    return list;
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewMessages::Clone() const
{
    return CloneFolder(*this);
}

VSgbViewAttrDefs::VSgbViewAttrDefs(VDataAdRoot& folder, VSgbDatabaseDocument& document)
    : VSgbViewDataSet(folder, document)
{
}

void VSgbViewAttrDefs::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    // A lambda without captures converts to the function pointer FillListWith takes. It must stay
    // free of captures, which is why the owner comes in as a parameter and is cast back.
    FillListWith(list, *this, [](VSgbExplorerList& rows, VSgbViewDataRoot& owner) {
        return rows.FillObjectList(owner.GetDocument(), static_cast<VSgbViewAttrDefs&>(owner), nullptr);
    });
}

void VSgbViewAttrDefs::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewAttrDefs::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildListColumns(VSgbColumnSet::AttrDefs, GetDocument(), titles);
}

// Widths are stored under the same column set that GetAllColumnTitles builds from; the two must
// name the same set, or saved widths would go to another list's columns.
void VSgbViewAttrDefs::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreListColumnWidths(VSgbColumnSet::AttrDefs, GetDocument(), widths);
}

int VSgbViewAttrDefs::GetDropEffect(unsigned keyState, VSgbViewAttrDef& dragged)
{
    return OnlyControlHeld(keyState) && CanPaste(dragged) ? DropCopy : DropNone;
}

VValidationResultSet VSgbViewAttrDefs::Drop(VSgbViewAttrDef& dropped, VSgbDoneCommands* doneCommands)
{
    return Paste(dropped, doneCommands);
}

bool VSgbViewAttrDefs::CanPaste(VSgbViewAttrDef& pasted)
{
    return &pasted.GetDocument() == &GetDocument() && IsChildCreatable();
}

VValidationResultSet VSgbViewAttrDefs::Paste(VSgbViewAttrDef& pasted, VSgbDoneCommands* doneCommands)
{
    VAttrDefAd* newDefinition = nullptr;
    // The deep copy reports through its first argument instead of a return value, so the result
    // has to exist before the call.
    VValidationResultSet result;
    GetDocument().CopyDataAdDeep(result, pasted.GetData(), newDefinition, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CopyDataAdDeep(aViewAttrDef.GetData(), lNewAttrDef, doneCommands)", 2940);
    return result;
}

// Differs from the node and message folders in that no window title is set here.
VSgbExplorerList* VSgbViewAttrDefs::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    SgbAssert(GetDatabase().GetAttrDefsRoot() != nullptr, "mAttrDefsRoot", "viewData\\SgbViewdata", 2950);
    FillListView(*list, nullptr);
    return list;
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewAttrDefs::Clone() const
{
    return CloneFolder(*this);
}

// The node is kept by reference, not copied, so it must outlive this view and its clones.
VSgbViewNodeTxMessages::VSgbViewNodeTxMessages(VDataAdRoot& folder, VNodeAd& node, VSgbDatabaseDocument& document)
    : VSgbViewDataBranch(folder, document)
    , mNode(node)
{
}

// Counts the messages this node sends by walking the whole message list. Where the database has a
// node/message relation table, a message counts if a relation to the node is found; otherwise the
// message's own transmitter test decides. Each test adds 0 or 1: with five messages of which two
// are related to the node, the text is built with 2.
std::string VSgbViewNodeTxMessages::GetDescription() const
{
    int count = 0;
    for (VMessageAd* message : GetDatabase().GetMessageList()) {
        if (GetDatabase().HasNodeTxMsgTable())
            count += GetDatabase().FindRelationByIds(mNode, *message) != nullptr;
        else
            count += message->IsTransmitter(mNode);
    }
    return VResString(33276, count).str();
}

void VSgbViewNodeTxMessages::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, [](VSgbExplorerList& rows, VSgbViewDataRoot& owner) {
        return rows.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNodeTxMessages&>(owner), nullptr);
    });
}

void VSgbViewNodeTxMessages::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewNodeTxMessages::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    BuildListColumns(VSgbColumnSet::NodeTxMessages, GetDocument(), titles);
}

void VSgbViewNodeTxMessages::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreListColumnWidths(VSgbColumnSet::NodeTxMessages, GetDocument(), widths);
}

// The key state plays no part, because a drop here creates a link and never a copy.
int VSgbViewNodeTxMessages::GetDropEffect(unsigned /*keyState*/, VSgbViewMessage& dragged)
{
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

VValidationResultSet VSgbViewNodeTxMessages::Drop(VSgbViewMessage& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

// Looks at the document alone; IsChildCreatable is not asked, as no new message is created.
bool VSgbViewNodeTxMessages::CanInsertLink(VSgbViewMessage& linked)
{
    return &linked.GetDocument() == &GetDocument();
}

// The link is made from the message's side: the message gets this folder's node as a transmitter.
// AddTransmitterNode takes a view, so one is built around the node just for this call.
VValidationResultSet VSgbViewNodeTxMessages::InsertLink(VSgbViewMessage& linked, VSgbDoneCommands* doneCommands)
{
    VSgbViewNode node(mNode, GetDocument(), 30);
    return linked.AddTransmitterNode(node, doneCommands);
}

VSgbExplorerList* VSgbViewNodeTxMessages::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    // The title is formed from the node's name, which tells apart the windows of different nodes'
    // folders.
    list->SetWindowTitle(VResString(33469, mNode.GetName()).str());
    FillListView(*list, nullptr);
    return list;
}

// CloneFolder can't serve here, because the constructor also needs the node. The clone refers to
// the same node object, and the document reference is carried over in the same way.
std::unique_ptr<VSgbViewDataRoot> VSgbViewNodeTxMessages::Clone() const
{
    auto clone = std::make_unique<VSgbViewNodeTxMessages>(GetData(), mNode, GetDocument());
    if (HasDocRef())
        clone->AddDocRef();
    return clone;
}

// Finds the view class by the folder's identity, not by its type. A folder object that is absent
// is harmless in these tests, since a null pointer never equals the address of folder. The static
// casts rely on the match just made: the folder is the very object the database returned for that
// root. Null is returned when nothing matches, so callers must check.
VSgbViewPtr CreateViewFor(VSgbDatabaseDocument& document, VDataAdRoot& folder, int /*listKind*/)
{
    VSgbDatabase& database = document.GetDatabase();
    if (&folder == database.GetNodesRoot())
        return std::make_unique<VSgbViewNodes>(folder, document);
    if (&folder == database.GetMessagesRoot())
        return std::make_unique<VSgbViewMessages>(folder, document);
    if (&folder == database.GetAttrDefsRoot())
        return std::make_unique<VSgbViewAttrDefs>(folder, document);
    if (&folder == database.GetNetworksRoot())
        return std::make_unique<VSgbViewNetworks>(folder, document);
    if (&folder == database.GetSignalsRoot())
        return std::make_unique<VSgbViewSignals>(folder, document);
    if (&folder == database.GetControlUnitsRoot())
        return std::make_unique<VSgbViewControlUnits>(folder, document);
    if (&folder == database.GetValueTablesRoot())
        return std::make_unique<VSgbViewValueTables>(static_cast<VValueTablesAd&>(folder), document);
    if (&folder == database.GetVehiclesRoot())
        return std::make_unique<VSgbViewVehicles>(static_cast<VVehiclesAd&>(folder), document);
    if (&folder == database.GetEnvVarsRoot())
        return std::make_unique<VSgbViewEnvVars>(static_cast<VEnvVarsAd&>(folder), document);
    if (&folder == database.GetNodeGroupsRoot())
        return std::make_unique<VSgbViewNodeGroups>(static_cast<VNodeGroupsAd&>(folder), document);
    if (&folder == database.GetDatabaseRoot())
        return std::make_unique<VSgbViewDatabase>(folder, document);
    // An ECU's variables folder is made by the tree for the ECU it stands under.
    if (auto* envVars = dynamic_cast<VControlUnitEnvVarsAd*>(&folder))
        if (auto* unit = dynamic_cast<VControlUnitAd*>(envVars->GetParentAd()))
            return std::make_unique<VSgbViewControlUnitEnvVars>(folder, *unit, document);
    // Reached when the folder is neither a database root nor the variables folder of an ECU. The
    // owning network is found by search, as its view needs the network as well as the folder.
    for (VNetworkAd* network : database.GetNetworkList()) {
        if (&folder == network->GetTxMessagesAd())
            return std::make_unique<VSgbViewNetworkTxMessages>(folder, *network, document);
        if (&folder == network->GetTxSignalsAd())
            return std::make_unique<VSgbViewNetworkTxSignals>(folder, *network, document);
    }
    // Searched last, with up to six comparisons per node. For the received-messages folder of the
    // third node, the first two nodes fail all six tests, then the third matches on its second.
    for (VNodeAd* node : database.GetNodeList()) {
        if (&folder == node->GetTxMessagesAd())
            return std::make_unique<VSgbViewNodeTxMessages>(folder, *node, document);
        if (&folder == node->GetRxMessagesAd())
            return std::make_unique<VSgbViewNodeRxMessages>(folder, *node, document);
        // Mind the similar names: the mapped folders get the RxSignals and TxSignals views, which
        // list message signals, while the unmapped ones below get RxSigs and TxSigs, which list
        // direct signal links.
        if (&folder == node->GetMappedRxSignalsAd())
            return std::make_unique<VSgbViewNodeRxSignals>(folder, *node, document);
        if (&folder == node->GetMappedTxSignalsAd())
            return std::make_unique<VSgbViewNodeTxSignals>(folder, *node, document);
        if (&folder == node->GetRxSignalsAd())
            return std::make_unique<VSgbViewNodeRxSigs>(folder, *node, document);
        if (&folder == node->GetTxSignalsAd())
            return std::make_unique<VSgbViewNodeTxSigs>(folder, *node, document);
    }
    return nullptr;
}

} // namespace editor
