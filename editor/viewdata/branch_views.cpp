/*
 * Implements the explorer folders that belong to one node, control unit or network: their counts,
 * lists, columns, clones and the links dropped on them. The owner is kept as a general object in
 * mOwner, and each folder casts it back to the type its constructor demanded. Counts are taken
 * from the database on each call, so they follow changes without being updated. Where a folder
 * takes drops, GetDropEffect asks CanInsertLink and Drop calls InsertLink; the folders of received
 * message signals and environment variables leave both to a temporary view of their owner.
 * Received and sent direct signal links share one template, whose differences lie in small
 * overloads chosen by the folder number.
 */
#include "editor/viewdata/branch_views.h"

#include "editor/viewdata/control_unit_views.h"
#include "editor/viewdata/internal/network_counts.h"

#include "editor/adapters/message_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/network_ad.h"
#include "editor/adapters/node_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/strings/res_string.h"
#include "editor/userinfo/column_manager.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/message_views.h"
#include "editor/viewdata/column_sets.h"
#include "editor/viewdata/message_signal_views.h"
#include "editor/viewdata/node_views.h"
#include "editor/viewdata/signal_views.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

namespace editor {

namespace {

// The clone refers to the same folder data, network and document; nothing of the database is
// copied. It takes a document reference of its own if the source has one, so the two can be
// released separately.
template <typename Folder> std::unique_ptr<VSgbViewDataRoot> CloneNetworkFolder(const Folder& folder)
{
    auto clone = std::make_unique<Folder>(folder.GetData(), folder.GetNetwork(), folder.GetDocument());
    if (folder.HasDocRef())
        clone->AddDocRef();
    return clone;
}


// Twin of CloneNetworkFolder for folders that answer GetNode. The folder type is a template
// argument so that the clone has the concrete class and not a base.
template <typename Folder> std::unique_ptr<VSgbViewDataRoot> CloneNodeFolder(const Folder& folder)
{
    auto clone = std::make_unique<Folder>(folder.GetData(), folder.GetNode(), folder.GetDocument());
    if (folder.HasDocRef())
        clone->AddDocRef();
    return clone;
}

/// The number of distinct messages the node receives signals of.
int CountReceivedMessages(VSgbDatabase& database, const VNodeAd& node)
{
    std::vector<const VMessageAd*> messages;
    // A node has one relation for each received signal, so a message turns up once per signal.
    // Messages are told apart by address: three signals of one message and one of another give 2.
    // The linear search makes the cost grow with relations times messages.
    for (VNodeRxSignalAd* relation : database.CollectNodeRxSignalsOfNode(node)) {
        const VMessageAd* message = &relation->GetMessageSignalAd().GetMessageAd();
        if (std::find(messages.begin(), messages.end(), message) == messages.end())
            messages.push_back(message);
    }
    return static_cast<int>(messages.size());
}

int CountSentMessageSignals(VSgbDatabase& database, const VNodeAd& node)
{
    std::vector<VMessageSignalAd*> sent;
    database.CollectSignalsOfNodeTxMessages(node, sent);
    return static_cast<int>(sent.size());
}

// What differs between the received (26) and the sent (24) direct links.
int CountLinks(VSgbDatabase& database, const VNodeAd& node, std::integral_constant<int, 26>)
{
    // The number is passed as a type, so the overload is picked at compile time. A folder number
    // without its own overloads fails to compile instead of falling into a wrong branch, and a new
    // link folder needs one of each function in this group.
    return static_cast<int>(database.CollectNodeRxSigsMatching(node).size());
}
int CountLinks(VSgbDatabase& database, const VNodeAd& node, std::integral_constant<int, 24>)
{
    return static_cast<int>(database.CollectNodeTxSigsMatching(node).size());
}
bool HasLink(VSgbDatabase& database, const VNodeAd& node, const VSignalAd& signal, std::integral_constant<int, 26>)
{
    return database.FindNodeRxSig(node, signal) != nullptr;
}
bool HasLink(VSgbDatabase& database, const VNodeAd& node, const VSignalAd& signal, std::integral_constant<int, 24>)
{
    return database.FindNodeTxSig(node, signal) != nullptr;
}
VSgbColumnSet LinkColumnSet(std::integral_constant<int, 26>) { return VSgbColumnSet::NodeRxSigs; }
VSgbColumnSet LinkColumnSet(std::integral_constant<int, 24>) { return VSgbColumnSet::NodeTxSigs; }
VValidationResultSet CreateLink(VSgbDatabaseDocument& document, VNodeAd& node, VSignalAd& signal,
    VSgbDoneCommands* doneCommands, std::integral_constant<int, 26>)
{
    // The type of this pointer selects the CreateDataAd overload that makes a receive relation.
    // The new object isn't passed on; callers see the result and the commands.
    VNodeRxSigAd* created = nullptr;
    VValidationResultSet result = document.CreateDataAd(node, signal, created, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CreateDataAd( GetData().GetNode(), aLinkSignal.GetData(), nodeRxSig, doneCommands)", 5100);
    return result;
}
VValidationResultSet CreateLink(VSgbDatabaseDocument& document, VNodeAd& node, VSignalAd& signal,
    VSgbDoneCommands* doneCommands, std::integral_constant<int, 24>)
{
    // Same arguments as in the receive overload; the pointer type alone turns this into a send
    // relation.
    VNodeTxSigAd* created = nullptr;
    VValidationResultSet result = document.CreateDataAd(node, signal, created, doneCommands);
    TraceViewResult(33165, result, "GetDocument().CreateDataAd( GetData().GetNode(), aLinkSignal.GetData(), nodeTxSig, doneCommands)", 5110);
    return result;
}

// Shows the reason at once and returns type 3. InsertLink uses it before anything is created, so a
// refusal leaves database and doneCommands as they were.
VValidationResultSet RefuseSignalLink(const std::string& text)
{
    platform::ui::messageBox(text, {}, platform::ui::MB_OK | platform::ui::MB_ICONWARNING);
    return VValidationResultSet(VValidationResult(3));
}

} // namespace

// Counts messages, not relations, sent by the nodes of the network. If two nodes send M1 and one
// of them also sends M2, there are three relations but the answer is 2.
int CountNetworkMessages(VSgbDatabase& database, const VNetworkAd& network)
{
    std::vector<const VMessageAd*> messages;
    auto add = [&messages](const VMessageAd* message) {
        // Both branches can bring the same message again, once for each node that sends it, so the
        // duplicates are removed here in one place.
        if (std::find(messages.begin(), messages.end(), message) == messages.end())
            messages.push_back(message);
    };
    // With the table the relations of the network can be collected directly. Without it the
    // transmitters have to be asked of the messages themselves.
    if (database.HasNodeTxMsgTable()) {
        std::vector<VNodeTxMsgAd*> sent;
        for (VNodeTxMsgAd* relation : database.CollectNodeTxMsgsOfNetwork(network, sent))
            add(&relation->GetMessageAd());
    } else {
        // Collected once before the loops, as each message is tested against the whole set. A
        // network without nodes gives 0.
        const std::vector<VNodeAd*> nodes = database.CollectNodesOfNetwork(network);
        for (VMessageAd* message : database.GetMessageList())
            for (const VNodeAd* node : nodes)
                if (message->IsTransmitter(*node))
                    add(message);
    }
    return static_cast<int>(messages.size());
}

// The base class opens the window, and the title and rows are set here because they depend on the
// owner. If no list comes back, neither is attempted and the caller gets null.
template <int N> VSgbExplorerList* VSgbViewOwnedFolder<N>::OpenView()
{
    VSgbExplorerList* list = VSgbViewDataRoot::OpenView();
    if (!list)
        return nullptr;
    list->SetWindowTitle(VResString(WindowTitleId(), mOwner.GetName()).str());
    // No hint means a complete fill, and the virtual call reaches the concrete folder's rows.
    this->FillListView(*list, nullptr);
    return list;
}

// OpenView's body is in this source file, so each folder number in use has to be instantiated
// here. A new number without its line compiles but fails to link.
template class VSgbViewOwnedFolder<8>;
template class VSgbViewOwnedFolder<46>;
template class VSgbViewOwnedFolder<12>;
template class VSgbViewOwnedFolder<20>;
template class VSgbViewOwnedFolder<22>;
template class VSgbViewOwnedFolder<24>;
template class VSgbViewOwnedFolder<26>;

// Received messages.

VSgbViewNodeRxMessages::VSgbViewNodeRxMessages(VDataAdRoot& folder, VNodeAd& node, VSgbDatabaseDocument& document)
    : VSgbViewOwnedFolder(folder, node, document)
{
}

VNodeAd& VSgbViewNodeRxMessages::GetNode() const
{
    // The cast is unchecked and rests on the constructor, which takes nothing but a node as owner.
    // The same holds for the owner getters of the other folders.
    return static_cast<VNodeAd&>(mOwner);
}

// Gives the number of distinct messages, while the folder of received signals counts each signal.
std::string VSgbViewNodeRxMessages::GetDescription() const
{
    return VResString(33276, CountReceivedMessages(GetDatabase(), GetNode())).str();
}

void VSgbViewNodeRxMessages::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    // The callback gets its owner as the general view, so it casts back to this folder's class to
    // reach the FillObjectList overload for it. Each folder needs its own copy of these lines
    // because the overload depends on that class.
    FillListWith(list, *this, [](VSgbExplorerList& rows, VSgbViewDataRoot& owner) {
        return rows.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNodeRxMessages&>(owner), nullptr);
    });
}

void VSgbViewNodeRxMessages::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    // The hint is passed on to the list, and FillListWith is left out, unlike in a first fill.
    list.FillObjectList(GetDocument(), *this, hint);
}

// The received messages are listed as all messages are, in the columns of that list.
void VSgbViewNodeRxMessages::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    VSgbViewMessage::GetMessageColumns(GetDocument(), titles, 30);
}

void VSgbViewNodeRxMessages::StoreColumnWidths(const std::vector<int>& widths)
{
    // The widths go to the list type of the messages, as the titles come from there. Resizing a
    // column here therefore changes the stored widths of the general message list too.
    ListColumnManagerOfType(kMessagesListType, GetDocument()).SetColumnWidths(widths);
}

// An ECU's environment variables.

VSgbViewControlUnitEnvVars::VSgbViewControlUnitEnvVars(VDataAdRoot& folder, VControlUnitAd& unit, VSgbDatabaseDocument& document)
    : VSgbViewOwnedFolder(folder, unit, document)
{
}

VControlUnitAd& VSgbViewControlUnitEnvVars::GetControlUnit() const
{
    return static_cast<VControlUnitAd&>(mOwner);
}

std::string VSgbViewControlUnitEnvVars::GetDescription() const
{
    std::vector<VControlUnitEnvVarAd*> relations;
    GetDatabase().CollectControlUnitEnvVars(GetControlUnit(), relations);
    // One relation stands for one variable linked to this control unit, so the number of relations
    // is shown as the count.
    return VResString(33269, static_cast<int>(relations.size())).str();
}

void VSgbViewControlUnitEnvVars::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, [](VSgbExplorerList& rows, VSgbViewDataRoot& owner) {
        return rows.FillObjectList(owner.GetDocument(), static_cast<VSgbViewControlUnitEnvVars&>(owner), nullptr);
    });
}

void VSgbViewControlUnitEnvVars::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewControlUnitEnvVars::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // Titles and widths must name the same column set. If this one changes, StoreColumnWidths has
    // to change with it, or widths would be stored under another list's columns.
    BuildListColumns(VSgbColumnSet::EnvVar, GetDocument(), titles);
}

void VSgbViewControlUnitEnvVars::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreListColumnWidths(VSgbColumnSet::EnvVar, GetDocument(), widths);
}

int VSgbViewControlUnitEnvVars::GetDropEffect(unsigned /*keyState*/, VSgbViewEnvVar& dragged)
{
    // A link is the single effect offered; the key state is ignored, so holding a key doesn't turn
    // the drop into a copy or a move.
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

VValidationResultSet VSgbViewControlUnitEnvVars::Drop(VSgbViewEnvVar& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

bool VSgbViewControlUnitEnvVars::CanInsertLink(VSgbViewEnvVar& linked)
{
    // A short-lived view of the owner decides, so the folder accepts the same variables as the
    // control unit itself and the rule is kept in one place.
    VSgbViewControlUnit unit(GetControlUnit(), GetDocument(), 30);
    return unit.CanInsertLink(linked);
}

VValidationResultSet VSgbViewControlUnitEnvVars::InsertLink(VSgbViewEnvVar& linked, VSgbDoneCommands* doneCommands)
{
    // The relation is made by the control unit's view. The temporary view may go at the end of the
    // call, since the unit and the document it refers to live outside it.
    VSgbViewControlUnit unit(GetControlUnit(), GetDocument(), 30);
    return unit.InsertLink(linked, doneCommands);
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewControlUnitEnvVars::Clone() const
{
    // Written out because the clone helpers ask for GetNode or GetNetwork, and this folder's owner
    // is a control unit.
    auto clone = std::make_unique<VSgbViewControlUnitEnvVars>(GetData(), GetControlUnit(), GetDocument());
    if (HasDocRef())
        clone->AddDocRef();
    return clone;
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewNodeRxMessages::Clone() const
{
    return CloneNodeFolder(*this);
}

// Received message signals.

VSgbViewNodeRxSignals::VSgbViewNodeRxSignals(VDataAdRoot& folder, VNodeAd& node, VSgbDatabaseDocument& document)
    : VSgbViewOwnedFolder(folder, node, document)
{
}

VNodeAd& VSgbViewNodeRxSignals::GetNode() const
{
    return static_cast<VNodeAd&>(mOwner);
}

std::string VSgbViewNodeRxSignals::GetDescription() const
{
    // Counts relations, so three received signals of one message count as 3 here but as 1 in the
    // folder of received messages.
    return VResString(33274, static_cast<int>(GetDatabase().CollectNodeRxSignalsOfNode(GetNode()).size())).str();
}

void VSgbViewNodeRxSignals::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, [](VSgbExplorerList& rows, VSgbViewDataRoot& owner) {
        return rows.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNodeRxSignals&>(owner), nullptr);
    });
}

void VSgbViewNodeRxSignals::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewNodeRxSignals::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // Uses the column set of received message signals, which StoreColumnWidths below has to share.
    BuildListColumns(VSgbColumnSet::NodeRxSignals, GetDocument(), titles);
}

void VSgbViewNodeRxSignals::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreListColumnWidths(VSgbColumnSet::NodeRxSignals, GetDocument(), widths);
}

int VSgbViewNodeRxSignals::GetDropEffect(unsigned /*keyState*/, VSgbViewMessageSignal& dragged)
{
    // The cursor follows the same test that the node's view applies, so a signal the node wouldn't
    // take shows no drop.
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

VValidationResultSet VSgbViewNodeRxSignals::Drop(VSgbViewMessageSignal& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

bool VSgbViewNodeRxSignals::CanInsertLink(VSgbViewMessageSignal& linked)
{
    // The node's own view answers, which keeps a drop on this folder and a drop on the node under
    // the same rules.
    VSgbViewNode node(GetNode(), GetDocument(), 30);
    return node.CanInsertLink(linked);
}

VValidationResultSet VSgbViewNodeRxSignals::InsertLink(VSgbViewMessageSignal& linked, VSgbDoneCommands* doneCommands)
{
    // Whatever the node's view checks, asks or refuses applies here unchanged, and its commands
    // land in the caller's doneCommands.
    VSgbViewNode node(GetNode(), GetDocument(), 30);
    return node.InsertLink(linked, doneCommands);
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewNodeRxSignals::Clone() const
{
    return CloneNodeFolder(*this);
}

// Sent message signals.

VSgbViewNodeTxSignals::VSgbViewNodeTxSignals(VDataAdRoot& folder, VNodeAd& node, VSgbDatabaseDocument& document)
    : VSgbViewOwnedFolder(folder, node, document)
{
}

VNodeAd& VSgbViewNodeTxSignals::GetNode() const
{
    return static_cast<VNodeAd&>(mOwner);
}

std::string VSgbViewNodeTxSignals::GetDescription() const
{
    // Shares its text with the folder of received signals, but the signals are reached through the
    // messages the node sends.
    return VResString(33274, CountSentMessageSignals(GetDatabase(), GetNode())).str();
}

void VSgbViewNodeTxSignals::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, [](VSgbExplorerList& rows, VSgbViewDataRoot& owner) {
        return rows.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNodeTxSignals&>(owner), nullptr);
    });
}

void VSgbViewNodeTxSignals::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewNodeTxSignals::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // The sent signals have a column set of their own, so their widths are stored apart from those
    // of the received ones.
    BuildListColumns(VSgbColumnSet::NodeTxSignals, GetDocument(), titles);
}

void VSgbViewNodeTxSignals::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreListColumnWidths(VSgbColumnSet::NodeTxSignals, GetDocument(), widths);
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewNodeTxSignals::Clone() const
{
    return CloneNodeFolder(*this);
}

// Direct signal links.

template <int N>
VSgbViewNodeSigFolder<N>::VSgbViewNodeSigFolder(VDataAdRoot& folder, VNodeAd& node, VSgbDatabaseDocument& document)
    : VSgbViewOwnedFolder<N>(folder, node, document)
{
}

template <int N> VNodeAd& VSgbViewNodeSigFolder<N>::GetNode() const
{
    // The base depends on N, so mOwner is found only through this; the plain name wouldn't compile
    // in the template.
    return static_cast<VNodeAd&>(this->mOwner);
}

template <int N> std::string VSgbViewNodeSigFolder<N>::GetDescription() const
{
    // An object of the number's type is made just to choose the overload: 26 counts receive links,
    // 24 send links.
    return VResString(33274, CountLinks(this->GetDatabase(), GetNode(), std::integral_constant<int, N>())).str();
}

template <int N> void VSgbViewNodeSigFolder<N>::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // LinkColumnSet is asked here and in StoreColumnWidths, so the titles and the stored widths
    // can't drift apart for either number.
    BuildListColumns(LinkColumnSet(std::integral_constant<int, N>()), this->GetDocument(), titles);
}

template <int N> void VSgbViewNodeSigFolder<N>::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreListColumnWidths(LinkColumnSet(std::integral_constant<int, N>()), this->GetDocument(), widths);
}

template <int N> int VSgbViewNodeSigFolder<N>::GetDropEffect(unsigned /*keyState*/, VSgbViewSignal& dragged)
{
    return CanInsertLink(dragged) ? DropLink : DropNone;
}

template <int N>
VValidationResultSet VSgbViewNodeSigFolder<N>::Drop(VSgbViewSignal& dropped, VSgbDoneCommands* doneCommands)
{
    return InsertLink(dropped, doneCommands);
}

// Asks no more than that both views belong to the same document, as a link can't reach into
// another database. A signal that is already linked, or one inside a packet, still shows the link
// cursor; InsertLink then refuses it and tells the user why.
template <int N> bool VSgbViewNodeSigFolder<N>::CanInsertLink(VSgbViewSignal& linked)
{
    return &linked.GetDocument() == &this->GetDocument();
}

// Checks first and creates last: an existing link is refused before a subsignal, so a signal that
// is both is reported as already linked. The same-document test isn't repeated here; callers ask
// CanInsertLink beforehand.
template <int N>
VValidationResultSet VSgbViewNodeSigFolder<N>::InsertLink(VSgbViewSignal& linked, VSgbDoneCommands* doneCommands)
{
    VSgbDatabase& database = this->GetDatabase();
    VNodeAd& node = GetNode();
    VSignalAd& signal = linked.GetData();
    if (HasLink(database, node, signal, std::integral_constant<int, N>()))
        return RefuseSignalLink(VResString(33558).Arg(linked.GetAdName()).Arg(node.GetName()).str());
    // A subsignal isn't linked by itself, and the message points the user to the packet signal
    // that holds it.
    if (database.IsSubsignal(signal)) {
        std::vector<VSignalAd*> packets;
        database.CollectPacketSignalsOfSignal(signal, packets);
        // With exactly one packet its name goes into the message. With none or several no single
        // name would be right, so a general text takes its place.
        const std::string packet = packets.size() == 1 ? packets.front()->GetName() : VResString(33993).str();
        return RefuseSignalLink(VResString(33904).Arg(linked.GetAdName()).Arg(packet).str());
    }
    return CreateLink(this->GetDocument(), node, signal, doneCommands, std::integral_constant<int, N>());
}

// These lines have to stay below the member definitions: an explicit instantiation covers just the
// members whose bodies are known at that point.
template class VSgbViewNodeSigFolder<26>;
template class VSgbViewNodeSigFolder<24>;

void VSgbViewNodeRxSigs::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    // Not part of the shared template, because the cast has to name the concrete folder class that
    // FillObjectList is overloaded for.
    FillListWith(list, *this, [](VSgbExplorerList& rows, VSgbViewDataRoot& owner) {
        return rows.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNodeRxSigs&>(owner), nullptr);
    });
}

void VSgbViewNodeRxSigs::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewNodeRxSigs::Clone() const
{
    // The helper makes an object of the class it is given, so the clone is a VSgbViewNodeRxSigs
    // and not its template base.
    return CloneNodeFolder(*this);
}

void VSgbViewNodeTxSigs::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    // Differs from the receive folder in the class of the cast alone, which leads to the rows of
    // the sent links.
    FillListWith(list, *this, [](VSgbExplorerList& rows, VSgbViewDataRoot& owner) {
        return rows.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNodeTxSigs&>(owner), nullptr);
    });
}

void VSgbViewNodeTxSigs::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewNodeTxSigs::Clone() const
{
    return CloneNodeFolder(*this);
}

// Network folders.

VSgbViewNetworkTxMessages::VSgbViewNetworkTxMessages(VDataAdRoot& folder, VNetworkAd& network, VSgbDatabaseDocument& document)
    : VSgbViewOwnedFolder(folder, network, document)
{
}

VNetworkAd& VSgbViewNetworkTxMessages::GetNetwork() const
{
    return static_cast<VNetworkAd&>(mOwner);
}

std::string VSgbViewNetworkTxMessages::GetDescription() const
{
    // A message sent by several nodes of the network counts once, as CountNetworkMessages removes
    // the repeats.
    return VResString(33276, CountNetworkMessages(GetDatabase(), GetNetwork())).str();
}

void VSgbViewNetworkTxMessages::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    FillListWith(list, *this, [](VSgbExplorerList& rows, VSgbViewDataRoot& owner) {
        return rows.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNetworkTxMessages&>(owner), nullptr);
    });
}

void VSgbViewNetworkTxMessages::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewNetworkTxMessages::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // The network's messages have their own column set, unlike a node's received messages, which
    // borrow that of the general message list.
    BuildListColumns(VSgbColumnSet::NetworkTxMessages, GetDocument(), titles);
}

void VSgbViewNetworkTxMessages::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreListColumnWidths(VSgbColumnSet::NetworkTxMessages, GetDocument(), widths);
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewNetworkTxMessages::Clone() const
{
    return CloneNetworkFolder(*this);
}

VSgbViewNetworkTxSignals::VSgbViewNetworkTxSignals(VDataAdRoot& folder, VNetworkAd& network, VSgbDatabaseDocument& document)
    : VSgbViewOwnedFolder(folder, network, document)
{
}

VNetworkAd& VSgbViewNetworkTxSignals::GetNetwork() const
{
    return static_cast<VNetworkAd&>(mOwner);
}

// The database does the classifying and counting, so this number stays equal to the rows as long
// as the list uses the same classification.
std::string VSgbViewNetworkTxSignals::GetDescription() const
{
    // as many as the list shows: sent, received and unmapped signals
    return VResString(33274, static_cast<int>(GetDatabase().CountClassifiedNetworkSignals(GetNetwork()))).str();
}

void VSgbViewNetworkTxSignals::FillListView(VSgbExplorerList& list, const VSgbUpdateHint* /*hint*/)
{
    // The first fill runs without a hint, so all rows are built; later changes come through
    // UpdateListView with one.
    FillListWith(list, *this, [](VSgbExplorerList& rows, VSgbViewDataRoot& owner) {
        return rows.FillObjectList(owner.GetDocument(), static_cast<VSgbViewNetworkTxSignals&>(owner), nullptr);
    });
}

void VSgbViewNetworkTxSignals::UpdateListView(VSgbExplorerList& list, const VSgbUpdateHint* hint)
{
    list.FillObjectList(GetDocument(), *this, hint);
}

void VSgbViewNetworkTxSignals::GetAllColumnTitles(VSgbColumnTitles& titles)
{
    // Has to name the same set as StoreColumnWidths, or the widths the user sets wouldn't come
    // back in this list.
    BuildListColumns(VSgbColumnSet::NetworkTxSignals, GetDocument(), titles);
}

void VSgbViewNetworkTxSignals::StoreColumnWidths(const std::vector<int>& widths)
{
    StoreListColumnWidths(VSgbColumnSet::NetworkTxSignals, GetDocument(), widths);
}

std::unique_ptr<VSgbViewDataRoot> VSgbViewNetworkTxSignals::Clone() const
{
    return CloneNetworkFolder(*this);
}

} // namespace editor
