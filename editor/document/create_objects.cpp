// The document's create operations: one per kind of object or relation, each a create command left
// for Undo, some with the further rows that keep the database consistent.
#include "editor/document/sgb_document.h"

#include "editor/adapters/group_ad.h"
#include "editor/adapters/message_signal_ad.h"
#include "editor/adapters/relation_ad.h"
#include "editor/adapters/signal_ad.h"
#include "editor/commands/assignment_command.h"
#include "editor/commands/create_command.h"
#include "editor/data/attribute_ad.h"
#include "editor/data/database.h"
#include "editor/document/assign_object.h"
#include "editor/profile/profile.h"
#include "editor/settings/accessors.h"
#include "editor/shell/assertion.h"
#include "editor/strings/res_string.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace editor {
namespace {

// Builds, runs and lists the commands that add objects and relations to a document's database,
// answering with a result set in which a type of 120 or more is a refusal. The CreateDataAd
// overloads are told apart by their argument types, above all by the type of the newObject
// pointer. Single creations go through CreatePlain or CreateWrapped, while operations that touch
// several rows run their commands in turn and append the answers to one running result. The
// CreateJoinedDataAd functions extend the newest command of the list where they can, instead of
// adding one per object. Steps already listed when a later one is refused stay in the list;
// nothing here takes them back.
constexpr char kCreateSource[] = "Database\\SgbDocument";

/// CanModify's refusal, or an empty set when the document may change.
bool RefusedByCanModify(const VSgbDatabaseDocument& document, VValidationResultSet& refusal)
{
    // A code of 119 lets the change go on and leaves refusal untouched; 120 is traced and copied
    // into it. Callers test this before they build a command, so a refused call has nothing to
    // delete.
    const int code = document.CanModify();
    if (code < 120)
        return false;
    TraceCommandResult(33155, code, "CanModify()", kCreateSource, 1000);
    refusal = VValidationResultSet(VValidationResult(code));
    return true;
}

/// The caller's list, or a new one registered with the manager at once.
VSgbDoneCommands& ListForCreate(VSgbDoneCommands*& doneCommands)
{
    // The pointer is a reference so that the new list is written back, and it is set after
    // registration, so a throw there leaves it null. The create functions pass their own by-value
    // parameter or a local copy, so a list made here does not show up in the pointer their caller
    // holds.
    if (!doneCommands) {
        auto* list = new VSgbDoneCommands(TheCommandManager());
        list->RegisterWithManager();
        doneCommands = list;
    }
    return *doneCommands;
}

/// Does the command, registered as its own step or for the list; a refusal drops a listed command.
template <typename Ad>
VValidationResultSet DoPlainCreate(VSgbCreateCommand<Ad>* command, Ad*& newObject, VSgbDoneCommands* doneCommands)
{
    // The command arrives already built and must not be null. With a list, this function owns it
    // until AddCommand, and so deletes it on a throw or a refusal.
    SgbAssert(command != nullptr, "command", kCreateSource, 1020);
    VValidationResultSet result;
    try {
        // The flag is true exactly when there is no list: the command then registers itself and is
        // not deleted here on either failure path. With a list it is false, because the list takes
        // the command once it has succeeded.
        result = command->Do(doneCommands == nullptr);
    } catch (...) {
        if (doneCommands)
            delete command;
        throw;
    }
    // result is a copy of the answer, so it outlives the deleted command. newObject keeps the
    // value it came in with on this path.
    if (result.Type() >= 120) {
        TraceCommandResult(33164, result.Type(), "valResSet", kCreateSource, 1030);
        if (doneCommands)
            delete command;
        return result;
    }
    // The command is listed only after it has passed the refusal test, so a list never receives a
    // refused command from here. DoListedCreate and CreateWrapped do list refused ones.
    if (doneCommands)
        doneCommands->AddCommand(*command);
    newObject = command->GetNewObject();
    TraceCommandResult(33165, result.Type(), "valResSet", kCreateSource, 1040);
    return result;
}

/// Group P: the common start, then the plain command.
template <typename Ad, typename Build>
VValidationResultSet CreatePlain(VSgbDatabaseDocument& document, bool hasTable, int missingCode, Ad*& newObject,
    VSgbDoneCommands* doneCommands, const Build& build)
{
    // The order of the tests fixes which answer wins: a document that refuses changes answers
    // CanModify's code even when the table is absent too. build runs last, so neither refusal
    // creates a command, and a builder that clears newObject does so only past both tests.
    VValidationResultSet refusal;
    if (RefusedByCanModify(document, refusal))
        return refusal;
    if (!hasTable)
        return VValidationResultSet(VValidationResult(missingCode));
    return DoPlainCreate<Ad>(build(), newObject, doneCommands);
}

/// Group W: the command inside a composed command, which joins the list whatever it answers.
template <typename Ad, typename Build>
VValidationResultSet CreateWrapped(VSgbDatabaseDocument& document, bool hasTable, int missingCode, Ad*& newObject,
    VSgbDoneCommands* doneCommands, const Build& build)
{
    VValidationResultSet refusal;
    if (RefusedByCanModify(document, refusal))
        return refusal;
    // Cleared after the CanModify test but before the table test: a refusal by CanModify leaves
    // the caller's pointer as it was, while an absent table leaves it null.
    newObject = nullptr;
    if (!hasTable)
        return VValidationResultSet(VValidationResult(missingCode));
    auto* composed = new VSgbComposedCommand(TheCommandManager());
    VSgbCreateCommand<Ad>* command = nullptr;
    VValidationResultSet result;
    // build, the list's creation and Do share one try block, so a throw from any of them deletes
    // the composed command. command is declared outside it because its new object is read
    // afterwards.
    try {
        command = build();
        SgbAssert(command != nullptr, "command", kCreateSource, 1060);
        composed->AddCommand(*command);
        VSgbDoneCommands& list = ListForCreate(doneCommands);
        // Run with false, since the list made or found just above is what holds the composed
        // command. A refused one is listed as well, so the caller must look at the result and not
        // at the list to learn whether the creation worked.
        result = composed->Do(false);
        list.AddCommand(*composed);
    } catch (...) {
        delete composed;
        throw;
    }
    // Read from the inner command, as the composed one is a general wrapper without a typed
    // object. This also happens after a refusal, so newObject then holds whatever the command
    // reports.
    newObject = command->GetNewObject();
    TraceCommandResult(33165, result.Type(), "valResSet", kCreateSource, 1070);
    return result;
}

/// Does a command for the list; it joins the list whatever it answers.
template <typename Ad> VValidationResultSet DoListedCreate(VSgbCreateCommand<Ad>& command, VSgbDoneCommands& list)
{
    // Until AddCommand the command belongs to this function, which is why a throw from Do deletes
    // it. Afterwards it belongs to the list, and callers may still read its new object even when
    // the result is a refusal.
    VValidationResultSet result;
    try {
        result = command.Do(false);
    } catch (...) {
        delete &command;
        throw;
    }
    list.AddCommand(command);
    return result;
}

/// The list's newest command when it is a joined command of the kind that takes the next object; else
/// a new one, kept in made for the caller to list.
template <typename Joined>
Joined& JoinedCommandOf(VSgbDatabaseDocument& document, VSgbDoneCommands& doneCommands, std::unique_ptr<Joined>& made)
{
    // Only the last command is looked at, which keeps the list in the order the changes were made.
    // If a mapping is followed by a listed transmission command, the next mapping finds that
    // command last and starts a new joined one.
    auto* joined = doneCommands.Size() > 0 ? dynamic_cast<Joined*>(&doneCommands.LastCommand()) : nullptr;
    if (joined && joined->Takes(document))
        return *joined;
    // made stays null when an existing command is reused, and callers rely on that: they add the
    // command to the list only if made is set, so a reused one is not listed twice.
    made = std::make_unique<Joined>(document);
    return *made;
}

/// The generated name of a new signal group of the type.
std::string NewSignalGroupName(int groupType, int dbId)
{
    // Types 2 and 3 have texts of their own, and any other type falls back to 33185. For type 3
    // and id 17 the name is text 33413 with 17 filled in.
    const unsigned text = groupType == 2 ? 33412 : groupType == 3 ? 33413 : 33185;
    return VResString(text, dbId).str();
}

/// Does the command for the list (it joins the list first); true when the running result is refused.
bool DoGroupStep(VSgbCommand* command, VSgbDoneCommands& list, VValidationResultSet& result)
{
    // Listing comes before Do, so a throw from Do leaves the command in the list and nothing is
    // deleted here. The test then looks at the running result, so what earlier steps answered
    // counts as well.
    list.AddCommand(*command);
    result.Append(command->Do(false));
    if (result.Type() < 120)
        return false;
    TraceCommandResult(33164, result.Type(), "valResSet", kCreateSource, 1700);
    return true;
}

/// The group, its name and type, then the relation the callback builds for it.
template <typename Relation, typename BuildRelation>
VValidationResultSet CreateNamedSignalGroup(VSgbDatabaseDocument& document, int groupType, int missingLinkCode,
    const char* groupExpression, Relation*& relation, VSgbDoneCommands* doneCommands,
    const BuildRelation& buildRelation)
{
    // Runs three steps in a fixed order: create the group, assign its name and type, create the
    // relation. The group has to exist first because its database id goes into the name and the
    // relation refers to it. A refusal at a later step returns with the earlier commands still in
    // the list.
    VValidationResultSet result;
    if (RefusedByCanModify(document, result))
        return result;
    VSgbDatabase& database = document.GetDatabase();
    // Both tables are tested before the first step, so that no group is created that could not be
    // linked afterwards. Code 74 stands for the group table; the link table's code differs by
    // relation and is passed in.
    if (!database.HasGroupTable())
        return VValidationResultSet(VValidationResult(74));
    if (!database.HasGroupObjectTable())
        return VValidationResultSet(VValidationResult(missingLinkCode));
    // Lives until the function returns, so it spans the three steps and the view update at the
    // end.
    VSgbDeferredUpdates deferred(document);
    // Unlike the other creations, this one makes no list of its own: the three steps need one list
    // to gather in, and the caller has to supply it.
    SgbAssert(doneCommands != nullptr, "doneCommands", kCreateSource, 1710);
    auto* groupCommand = new VSgbCreateSignalGroupCommand(document);
    if (DoGroupStep(groupCommand, *doneCommands, result))
        return result;
    VSignalGroupAd* group = groupCommand->GetNewObject();
    SgbAssert(group != nullptr, groupExpression, kCreateSource, 1720);
    // The edits go into a copy, and the assignment command gets both the group and the copy.
    // Setting the name on the group directly would change it without a command in the list.
    VSignalGroupAd named(*group);
    named.SetGroupKind(groupType);
    // The type is read back from the copy, so SetGroupKind must come first; otherwise the name
    // would be chosen for the type the group was created with.
    named.SetName(NewSignalGroupName(named.GetGroupType(), group->GetDbID()->id));
    if (DoGroupStep(new VSgbAssignmentCommand<VSignalGroupAd>(*group, named, document, true), *doneCommands, result))
        return result;
    // The callback returns its concrete command type, not the base pointer DoGroupStep takes,
    // because GetNewObject is needed on it further down.
    auto* relationCommand = buildRelation(*group);
    if (DoGroupStep(relationCommand, *doneCommands, result))
        return result;
    relation = relationCommand->GetNewObject();
    SgbAssert(relation != nullptr, "dataAd", kCreateSource, 1730);
    document.UpdateAllViews(nullptr);
    TraceCommandResult(33165, result.Type(), "valResSet", kCreateSource, 1740);
    return result;
}

// The message's transmitters transmit a signal mapped into it too, whatever the mapping answered.
void TransmitWithItsMessage(VSgbDatabaseDocument& document, VMessageAd& message, VSignalAd& signal,
    VSgbDoneCommands& list, VValidationResultSet& result)
{
    // Called after a mapping, by both the single and the joined form. It walks the message's
    // transmissions and adds a node-to-signal row for each node that has none, so a message sent
    // by two nodes, one of which already transmits the signal, gains one row.
    VSgbDatabase& database = document.GetDatabase();
    if (!database.HasNodeTxSigTable())
        return;
    std::vector<VNodeTxMsgAd*> transmissions;
    database.CollectNodeTxMsgsOfMessage(message, transmissions);
    for (VNodeTxMsgAd* transmission : transmissions) {
        VNodeAd& node = transmission->GetNodeAd();
        // Looked up again on each pass, so a node already linked to the signal does not get a
        // second row.
        if (database.FindNodeTxSig(node, signal))
            continue;
        // The pointer's type picks the overload: with VNodeTxSigAd the call creates a
        // transmission, with VNodeRxSigAd the same node and signal would create a reception. The
        // object itself is not used afterwards.
        VNodeTxSigAd* scratch = nullptr;
        result.Append(document.CreateDataAd(node, signal, scratch, &list));
    }
}

} // namespace

// Generates one CreateDataAd per object kind that needs no parent. Flag names the database method
// that tells whether the table exists, and Code is the answer when it does not. Flag is called
// while the arguments are evaluated, before CanModify is asked, but its answer counts only after
// that test.
#define SGB_CREATE_ENTITY(Ad, Command, Flag, Code)                                                          \
    VValidationResultSet VSgbDatabaseDocument::CreateDataAd(Ad*& newObject, VSgbDoneCommands* doneCommands)  \
    {                                                                                                        \
        return CreatePlain<Ad>(*this, GetDatabase().Flag(), Code, newObject, doneCommands,                   \
            [this] { return new Command(*this); });                                                          \
    }
// One table can serve several kinds with different codes: node groups and signal groups both need
// the group table but answer 71 and 74. VNodeAd is absent because its creation takes several
// commands and is written out further down. The pair macro works the same way for relations,
// passing both parents to the command in parameter order.
SGB_CREATE_ENTITY(VAttrDefAd, VSgbCreateAttrDefCommand, HasAttrDefTable, 206)
SGB_CREATE_ENTITY(VControlUnitAd, VSgbCreateControlUnitCommand, HasControlUnitTable, 208)
SGB_CREATE_ENTITY(VEnvVarAd, VSgbCreateEnvVarCommand, HasEnvVarTable, 207)
SGB_CREATE_ENTITY(VMessageAd, VSgbCreateMessageCommand, HasMessageTable, 211)
SGB_CREATE_ENTITY(VNetworkAd, VSgbCreateNetworkCommand, HasNetworkTable, 213)
SGB_CREATE_ENTITY(VNodeGroupAd, VSgbCreateNodeGroupCommand, HasGroupTable, 71)
SGB_CREATE_ENTITY(VSignalAd, VSgbCreateSignalCommand, HasSignalTable, 218)
SGB_CREATE_ENTITY(VSignalGroupAd, VSgbCreateSignalGroupCommand, HasGroupTable, 74)
SGB_CREATE_ENTITY(VValueTableAd, VSgbCreateValueTableCommand, HasValueTableTable, 220)
SGB_CREATE_ENTITY(VVehicleAd, VSgbCreateVehicleCommand, HasVehicleTable, 221)
#undef SGB_CREATE_ENTITY

#define SGB_CREATE_PAIR(FirstType, SecondType, Ad, Command, Flag, Code)                                     \
    VValidationResultSet VSgbDatabaseDocument::CreateDataAd(                                                 \
        FirstType& first, SecondType& second, Ad*& newObject, VSgbDoneCommands* doneCommands)                \
    {                                                                                                        \
        return CreatePlain<Ad>(*this, GetDatabase().Flag(), Code, newObject, doneCommands,                   \
            [&] { return new Command(*this, first, second); });                                              \
    }
SGB_CREATE_PAIR(VControlUnitAd, VEnvVarAd, VControlUnitEnvVarAd, VSgbCreateControlUnitEnvVarCommand,
    HasControlUnitEnvVarTable, 209)
SGB_CREATE_PAIR(VControlUnitAd, VNodeAd, VControlUnitNodeAd, VSgbCreateControlUnitNodeCommand,
    HasControlUnitNodeTable, 210)
SGB_CREATE_PAIR(VMessageAd, VSignalGroupAd, VMessageSignalGroupAd, VSgbCreateMessageSignalGroupCommand,
    HasGroupObjectTable, 76)
SGB_CREATE_PAIR(VNetworkAd, VNodeAd, VNetworkNodeAd, VSgbCreateNetworkNodeCommand, HasNetworkNodeTable, 214)
SGB_CREATE_PAIR(VNetworkAd, VNodeGroupAd, VNetworkNodeGroupAd, VSgbCreateNetworkNodeGroupCommand,
    HasGroupObjectTable, 73)
SGB_CREATE_PAIR(VNodeAd, VSignalAd, VNodeRxSigAd, VSgbCreateNodeRxSigCommand, HasNodeRxSigTableFlag, 79)
SGB_CREATE_PAIR(VNodeAd, VSignalAd, VNodeTxSigAd, VSgbCreateNodeTxSigCommand, HasNodeTxSigTableFlag, 80)
SGB_CREATE_PAIR(VNodeGroupAd, VNodeAd, VNodeGroupNodeAd, VSgbCreateNodeGroupNodeCommand, HasGroupObjectTable, 72)
SGB_CREATE_PAIR(VSignalGroupAd, VSignalGroupAd, VSignalGroupSignalGroupAd, VSgbCreateSignalGroupSignalGroupCommand,
    HasGroupObjectTable, 77)
SGB_CREATE_PAIR(VSignalGroupAd, VMessageSignalAd, VSignalGroupSignalAd, VSgbCreateSignalGroupSignalCommand,
    HasGroupObjectTable, 75)
SGB_CREATE_PAIR(VVehicleAd, VControlUnitAd, VVehicleControlUnitAd, VSgbCreateVehicleControlUnitCommand,
    HasVehicleControlUnitTable, 222)
SGB_CREATE_PAIR(VVehicleAd, VNetworkAd, VVehicleNetworkAd, VSgbCreateVehicleNetworkCommand,
    HasVehicleNetworkTable, 223)
#undef SGB_CREATE_PAIR

VValidationResultSet VSgbDatabaseDocument::CreateDataAd(
    VValueTableAd& valueTable, VDataAdRoot& object, VObjectValueTableAd*& newObject, VSgbDoneCommands* doneCommands)
{
    // The builder clears newObject, so it is null if Do then refuses, while a refusal by CanModify
    // or an absent table leaves it unchanged. The command takes the object before the value table,
    // the reverse of this function's parameters.
    return CreatePlain<VObjectValueTableAd>(*this, GetDatabase().HasObjectValueTableTable(), 217, newObject,
        doneCommands, [&] {
            auto* command = new VSgbCreateObjectValueTableCommand(*this, object, valueTable);
            newObject = nullptr;
            return command;
        });
}

// Adds one value with its text to a value table. As with the object's value table, newObject is
// cleared only once the command has been built.
VValidationResultSet VSgbDatabaseDocument::CreateDataAd(VValueTableAd& valueTable, std::int32_t value,
    const std::string& text, VValueDescriptionAd*& newObject, VSgbDoneCommands* doneCommands)
{
    return CreatePlain<VValueDescriptionAd>(*this, GetDatabase().HasValueDescriptionTable(), 219, newObject,
        doneCommands, [&] {
            auto* command = new VSgbCreateValueDescriptionCommand(*this, valueTable, value, text);
            newObject = nullptr;
            return command;
        });
}

// Objects are named by key here, not by reference. The two optional keys are handed on to the
// command as they come; the shorter overload fills them with NoKey().
VValidationResultSet VSgbDatabaseDocument::CreateDataAd(const VSgbKey& objectKey, const VSgbKey& attrDefKey,
    double number, const std::string& text, VAttrValAd*& newObject, const VSgbKey& optKey1, const VSgbKey& optKey2,
    VSgbDoneCommands* doneCommands)
{
    return CreatePlain<VAttrValAd>(*this, GetDatabase().HasAttrValTable(), 81, newObject, doneCommands, [&] {
        auto* command = new VSgbCreateAttrValCommand(*this, objectKey, attrDefKey, number, text, optKey1, optKey2);
        newObject = nullptr;
        return command;
    });
}

VValidationResultSet VSgbDatabaseDocument::CreateDataAd(const VSgbKey& objectKey, const VSgbKey& attrDefKey,
    double number, const std::string& text, VAttrValAd*& newObject, VSgbDoneCommands* doneCommands)
{
    // Passing the two extra keys selects the longer overload; without them the call would resolve
    // to this function again.
    return CreateDataAd(objectKey, attrDefKey, number, text, newObject, NoKey(), NoKey(), doneCommands);
}

VValidationResultSet VSgbDatabaseDocument::CreateDataAd(VNodeAd*& newObject, VSgbDoneCommands* doneCommands)
{
    // Decides how far the creation goes: without a saving provider it ends after the node itself.
    // With one, up to four commands are listed: node, control unit, the link between them, and the
    // link to the network.
    const bool canSave = GetDatabase().ProviderCanSave();
    VValidationResultSet result;
    if (RefusedByCanModify(*this, result))
        return result;
    if (!GetDatabase().HasNodeTable())
        return VValidationResultSet(VValidationResult(215));
    // Several commands have to end up together, so a list is made if the caller has none. This
    // waits until both refusals are past, so a refused call registers no empty list.
    VSgbDoneCommands& list = ListForCreate(doneCommands);

    auto* createNodeCommand = new VSgbCreateNodeCommand(*this);
    result = DoListedCreate<VNodeAd>(*createNodeCommand, list);
    // The refused command is in the list already, as DoListedCreate puts it there, and newObject
    // has not been touched. The steps below would need a node, so they are not tried.
    if (result.Type() >= 120) {
        TraceCommandResult(33165, result.Type(), "valResSet", kCreateSource, 1100);
        return result;
    }
    VNodeAd* dataAd = createNodeCommand->GetNewObject();
    // Set before the follow-up steps, so if the control unit or a link is refused the caller gets
    // a refusal together with a pointer to the node that was made.
    newObject = dataAd;
    if (!canSave) {
        TraceCommandResult(33165, result.Type(), "valResSet", kCreateSource, 1110);
        return result;
    }

    // A node of a saving provider is a control unit of its own, on the first network.
    auto* createControlUnitCommand = new VSgbCreateControlUnitCommand(*this);
    // Appended rather than assigned, so that a notice from the node's creation survives in the
    // final answer.
    result.Append(DoListedCreate<VControlUnitAd>(*createControlUnitCommand, list));
    if (result.Type() >= 120) {
        TraceCommandResult(33165, result.Type(), "valResSet", kCreateSource, 1120);
        return result;
    }
    VControlUnitAd* controlUnit = createControlUnitCommand->GetNewObject();
    SgbAssert(controlUnit != nullptr, "controlUnit", kCreateSource, 1125);
    SgbAssert(dataAd != nullptr, "dataAd", kCreateSource, 1126);
    // Both ends of the link must exist by now, which is why the control unit and the node are
    // created first and asserted above.
    auto* createControlUnitNodeCommand = new VSgbCreateControlUnitNodeCommand(*this, *controlUnit, *dataAd);
    result.Append(DoListedCreate<VControlUnitNodeAd>(*createControlUnitNodeCommand, list));
    if (result.Type() >= 120) {
        TraceCommandResult(33165, result.Type(), "valResSet", kCreateSource, 1130);
        return result;
    }

    const std::vector<VNetworkAd*> networks = GetDatabase().GetNetworkAds();
    // A database whose provider can save needs at least one network before a node is added;
    // front() on an empty vector would be undefined. With several networks, the node is linked to
    // the first one alone.
    SgbAssert(!networks.empty(), "network", kCreateSource, 1140);
    auto* createNetworkNodeCommand = new VSgbCreateNetworkNodeCommand(*this, *networks.front(), *dataAd);
    result.Append(DoListedCreate<VNetworkNodeAd>(*createNetworkNodeCommand, list));
    TraceCommandResult(33165, result.Type(), "valResSet", kCreateSource, 1150);
    return result;
}

VValidationResultSet VSgbDatabaseDocument::CreateDataAd(VMessageAd& message, VSignalAd& signal, bool adaptDlc,
    VMessageSignalAd*& newObject, VSgbDoneCommands* doneCommands, const VMessageSignalAd* values)
{
    VValidationResultSet result;
    if (RefusedByCanModify(*this, result))
        return result;
    // Cleared once modification is allowed, so the caller sees null, not an old pointer, when the
    // table is absent.
    newObject = nullptr;
    if (!GetDatabase().HasMessageSignalTable())
        return VValidationResultSet(VValidationResult(212));
    // The command exists before the list does, so a throw while the list is being made has to
    // delete it. Once DoListedCreate is called, that function takes over the cleanup.
    auto* command = new VSgbCreateMessageSignalCommand(*this, message, signal, values);
    VSgbDoneCommands* listPointer = doneCommands;
    try {
        ListForCreate(listPointer);
    } catch (...) {
        delete command;
        throw;
    }
    VSgbDoneCommands& list = *listPointer;
    result = DoListedCreate<VMessageSignalAd>(*command, list);

    // Stricter than the usual limit of 120: the length is adapted only if the mapping answered
    // exactly 0. A mapping that answers 40 is not refused, yet it leaves the DLC alone.
    if (adaptDlc && GetAutomaticDlcAdaption() && result.Type() == 0)
        result.Append(AdaptMessageDlc(message, list));
    newObject = command->GetNewObject();

    // Uses the same list as the mapping, so the added transmissions are gathered with it even when
    // the caller passed no list.
    TransmitWithItsMessage(*this, message, signal, list, result);
    TraceCommandResult(33165, result.Type(), "valResSet", kCreateSource, 1200);
    return result;
}

VValidationResultSet VSgbDatabaseDocument::CreateDataAd(
    VNodeAd& node, VMessageAd& message, bool withSignals, VNodeTxMsgAd*& newObject, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet refusal;
    if (RefusedByCanModify(*this, refusal))
        return refusal;
    if (!GetDatabase().HasNodeTxMsgTable())
        return VValidationResultSet(VValidationResult(78));
    // Without a list this command is registered as a step of its own. The null pointer is passed
    // on below too, so each signal row then becomes a separate step as well.
    VValidationResultSet result
        = DoPlainCreate<VNodeTxMsgAd>(new VSgbCreateNodeTxMsgCommand(*this, node, message), newObject, doneCommands);
    if (result.Type() >= 120 || !withSignals)
        return result;
    VSgbDatabase& database = GetDatabase();
    std::vector<VMessageSignalAd*> messageSignals;
    database.CollectSignalsOfMessage(message, messageSignals);
    for (VMessageSignalAd* messageSignal : messageSignals) {
        VSignalAd& signal = messageSignal->GetSignalAd();
        // Signals the node already transmits are skipped, for instance one it also sends in
        // another message. A refusal on one signal does not end the loop; it is appended and the
        // next signal is tried.
        if (!database.HasNodeTxSigTable() || database.FindNodeTxSig(node, signal))
            continue;
        VNodeTxSigAd* scratch = nullptr;
        result.Append(CreateDataAd(node, signal, scratch, doneCommands));
    }
    TraceCommandResult(33165, result.Type(), "valResSet", kCreateSource, 1300);
    return result;
}

VValidationResultSet VSgbDatabaseDocument::CreateJoinedDataAd(VNodeAd& node, VMessageSignalAd& messageSignal,
    bool withSignal, VNodeRxSignalAd*& newObject, VSgbDoneCommands& doneCommands)
{
    VValidationResultSet result;
    if (RefusedByCanModify(*this, result))
        return result;
    if (!GetDatabase().HasNodeRxSignalTable())
        return VValidationResultSet(VValidationResult(216));
    // The list's newest command when it holds receptions made here; else a new one.
    auto* joined = doneCommands.Size() > 0 ? dynamic_cast<VSgbCreateNodeRxSignalsCommand*>(&doneCommands.LastCommand())
                                           : nullptr;
    // A command that does not take more for this document is treated as if none were there, and a
    // new one is started.
    if (joined && !joined->Takes(*this))
        joined = nullptr;
    std::unique_ptr<VSgbCreateNodeRxSignalsCommand> made;
    if (!joined) {
        made = std::make_unique<VSgbCreateNodeRxSignalsCommand>(*this);
        joined = made.get();
    }
    // On a refusal a new command is destroyed with made and never reaches the list. A reused one
    // stays listed with the receptions it gathered before.
    result = joined->Add(node, messageSignal, newObject);
    if (result.Type() >= 120) {
        TraceCommandResult(33164, result.Type(), "valResSet", kCreateSource, 1400);
        return result;
    }
    // release() passes ownership to the list. This comes before the signal's own reception is
    // created, so the list keeps the order in which the rows were made.
    if (made)
        doneCommands.AddCommand(*made.release());
    VSgbDatabase& database = GetDatabase();
    if (withSignal && database.HasNodeRxSigTable()) {
        VSignalAd& signal = messageSignal.GetSignalAd();
        // When a row is added here, its command becomes the newest in the list, so the next joined
        // reception starts a new command. While the node already receives the signals, successive
        // calls keep extending the same one.
        if (!database.FindNodeRxSig(node, signal)) {
            VNodeRxSigAd* scratch = nullptr;
            result.Append(CreateDataAd(node, signal, scratch, &doneCommands));
        }
    }
    TraceCommandResult(33165, result.Type(), "valResSet", kCreateSource, 1410);
    return result;
}

VValidationResultSet VSgbDatabaseDocument::CreateJoinedDataAd(VMessageAd& message, VSignalAd& signal,
    VMessageSignalAd*& newObject, VSgbDoneCommands& doneCommands, const VMessageSignalAd* values)
{
    VValidationResultSet result;
    if (RefusedByCanModify(*this, result))
        return result;
    newObject = nullptr;
    if (!GetDatabase().HasMessageSignalTable())
        return VValidationResultSet(VValidationResult(212));
    std::unique_ptr<VSgbCreateMessageSignalsCommand> made;
    // made is set only if a new command was needed. It owns that command until it is listed below,
    // so a throw from Add frees it.
    VSgbCreateMessageSignalsCommand& joined = JoinedCommandOf(*this, doneCommands, made);
    VSgbCreateRequest request;
    // The two parents go in as message, then signal. values may be null and is passed on as a
    // pointer.
    request.parts = { &message, &signal };
    request.integer = -1;
    request.values = values;
    result = joined.Add(std::move(request), "GetDatabase().CreateDataAdImp(mMessage, mSignal, -1, newDataAd )", newObject);
    // The list holds the command whatever it answered, as a mapping's own command.
    if (made)
        doneCommands.AddCommand(*made.release());

    // Runs after the mapping is listed, so any transmission commands follow it in the list. The
    // message's DLC is not adapted by this function, unlike in the single form with adaptDlc set.
    TransmitWithItsMessage(*this, message, signal, doneCommands, result);
    TraceCommandResult(33165, result.Type(), "valResSet", kCreateSource, 1200);
    return result;
}

VValidationResultSet VSgbDatabaseDocument::CreateJoinedDataAd(
    const VSignalAd& values, VSignalAd*& newObject, VSgbDoneCommands& doneCommands)
{
    // Gathers new signals in one command. A signal has no parents, so the request carries just the
    // values to start from and its parts are left unset.
    std::unique_ptr<VSgbCreateSignalsCommand> made;
    VSgbCreateSignalsCommand& joined = JoinedCommandOf(*this, doneCommands, made);
    VSgbCreateRequest request;
    request.values = &values;
    // Cleared before Add, which receives it as the output, so a value left from an earlier call
    // cannot be taken for the new signal.
    newObject = nullptr;
    VValidationResultSet result
        = joined.Add(std::move(request), "mDocument.GetDatabase().CreateDataAdImp( newObject )", newObject);
    // As with joined mappings, a new command is listed whatever Add answered, while joined
    // receptions drop a refused one.
    if (made)
        doneCommands.AddCommand(*made.release());
    return result;
}

VValidationResultSet VSgbDatabaseDocument::CreateDataAd(VNodeAd& node, VMessageSignalAd& messageSignal,
    bool withSignal, VNodeRxSignalAd*& newObject, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet result;
    if (RefusedByCanModify(*this, result))
        return result;
    if (!GetDatabase().HasNodeRxSignalTable())
        return VValidationResultSet(VValidationResult(216));
    auto* command = new VSgbCreateNodeRxSignalCommand(*this, node, messageSignal);
    VSgbDoneCommands* listPointer = doneCommands;
    try {
        // The list is made before the command runs, because the follow-up row further down has to
        // go into the same one. On a refusal the command is deleted and not listed.
        ListForCreate(listPointer);
        result = command->Do(false);
    } catch (...) {
        delete command;
        throw;
    }
    if (result.Type() >= 120) {
        TraceCommandResult(33164, result.Type(), "valResSet", kCreateSource, 1400);
        delete command;
        return result;
    }
    listPointer->AddCommand(*command);
    newObject = command->GetNewObject();
    VSgbDatabase& database = GetDatabase();
    if (withSignal && database.HasNodeRxSigTable()) {
        VSignalAd& signal = messageSignal.GetSignalAd();
        if (!database.FindNodeRxSig(node, signal)) {
            VNodeRxSigAd* scratch = nullptr;
            // Passes listPointer, not doneCommands: with a null doneCommands the row would
            // otherwise be registered as a separate step, apart from the reception it belongs to.
            result.Append(CreateDataAd(node, signal, scratch, listPointer));
        }
    }
    TraceCommandResult(33165, result.Type(), "valResSet", kCreateSource, 1410);
    return result;
}

VValidationResultSet VSgbDatabaseDocument::CreateDataAd(VNodeAd& txNode, VNodeAd& rxNode,
    VMessageSignalAd& messageSignal, VNodeRxSignalAd*& newObject, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet result;
    if (RefusedByCanModify(*this, result))
        return result;
    if (!GetDatabase().HasNodeRxSignalTable())
        return VValidationResultSet(VValidationResult(216));
    VSgbDoneCommands& list = ListForCreate(doneCommands);
    // The command takes the receiver first and the transmitter last, while this function takes the
    // transmitter first. Both are VNodeAd, so a swap would compile unnoticed. No node-to-signal
    // reception is added here.
    auto* command = new VSgbCreateNodeRxSignalWithTxNodeCommand(*this, rxNode, messageSignal, txNode);
    try {
        result = command->Do(false);
    } catch (...) {
        delete command;
        throw;
    }
    if (result.Type() >= 120) {
        TraceCommandResult(33164, result.Type(), "valResSet", kCreateSource, 1500);
        delete command;
        return result;
    }
    list.AddCommand(*command);
    newObject = command->GetNewObject();
    TraceCommandResult(33165, result.Type(), "valResSet", kCreateSource, 1510);
    return result;
}

VValidationResultSet VSgbDatabaseDocument::CreateDataAd(VMessageSignalAd& multiplexed, VMessageSignalAd& multiplexor,
    const std::string& valueRanges, VMultiplexExtAd*& newObject, VSgbDoneCommands* doneCommands)
{
    // The multiplexed signal comes first and the multiplexor second; they share a type, so the
    // compiler does not catch an exchange. Being wrapped, the command is listed even if it is
    // refused.
    return CreateWrapped<VMultiplexExtAd>(*this, GetDatabase().HasMultiplexExtTable(), 84, newObject, doneCommands,
        [&] { return new VSgbCreateMultiplexExtCommand(*this, multiplexed, multiplexor, valueRanges); });
}

VValidationResultSet VSgbDatabaseDocument::CreateDataAd(VNodeAd& txNode, VMessageSignalAd& messageSignal,
    VValueDescriptionAd& description, VNodeAd& rxNode, VVTEntryAd*& newObject, VSgbDoneCommands* doneCommands)
{
    return CreateWrapped<VVTEntryAd>(*this, GetDatabase().HasVTEntryTable(), 83, newObject, doneCommands,
        [&] { return new VSgbCreateVTEntryCommand(*this, txNode, messageSignal, description, rxNode); });
}

VValidationResultSet VSgbDatabaseDocument::CreateDataAd(
    VSignalAd& packetSignal, VSignalAd& subSignal, VSignalSubsignalAd*& newObject, VSgbDoneCommands* doneCommands)
{
    // These rows depend on the group object table, the same one the group relations need, but its
    // absence is answered with 82.
    return CreateWrapped<VSignalSubsignalAd>(*this, GetDatabase().HasGroupObjectTable(), 82, newObject,
        doneCommands, [&] { return new VSgbCreateSignalSubsignalCommand(*this, packetSignal, subSignal); });
}

VValidationResultSet VSgbDatabaseDocument::CreateDataAd(VSignalAd& destSignal, VNetworkAd& destNetwork,
    VNodeAd& destTransmitter, VControlUnitAd& gatewayEcu, VSignalAd& sourceSignal, VNetworkAd& sourceNetwork,
    VNodeAd& sourceReceiver, VGatewaySignalAd*& newObject, VSgbDoneCommands* doneCommands)
{
    // The order is destination signal, network and transmitter, then the gateway, then the
    // source's signal, network and receiver. The builder captures parts by reference, which holds
    // because CreateWrapped calls it before returning.
    const VGatewaySignalAd::Parts parts
        = { &destSignal, &destNetwork, &destTransmitter, &gatewayEcu, &sourceSignal, &sourceNetwork, &sourceReceiver };
    return CreateWrapped<VGatewaySignalAd>(*this, GetDatabase().HasGatewaySignalTable(), 85, newObject,
        doneCommands, [&] { return new VSgbCreateGatewaySignalCommand(*this, parts); });
}

VValidationResultSet VSgbDatabaseDocument::CreateMessageSignalGroupAd(VMessageAd& message, int groupType,
    VMessageSignalGroupAd*& messageSignalGroup, VSgbDoneCommands* doneCommands)
{
    // The list is required, as CreateNamedSignalGroup asserts it. The callback gets the group only
    // after it has been created and named.
    return CreateNamedSignalGroup(*this, groupType, 76, "signalGroup", messageSignalGroup, doneCommands,
        [&](VSignalGroupAd& group) { return new VSgbCreateMessageSignalGroupCommand(*this, message, group); });
}

VValidationResultSet VSgbDatabaseDocument::CreateSignalGroupSignalGroupAd(VSignalGroupAd& parent, int groupType,
    VSignalGroupSignalGroupAd*& signalGroupSignalGroup, VSgbDoneCommands* doneCommands)
{
    // parent comes before the new group in the command. Both have the same type, so an exchange
    // would compile and turn the nesting around.
    return CreateNamedSignalGroup(*this, groupType, 77, "subSignalGroup", signalGroupSignalGroup, doneCommands,
        [&](VSignalGroupAd& group) { return new VSgbCreateSignalGroupSignalGroupCommand(*this, parent, group); });
}

VValidationResultSet VSgbDatabaseDocument::NewAttrValAd(const VSgbKey& objectKey, const VSgbKey& attrDefKey,
    VAttrValAd*& newObject, const VSgbKey& optKey1, const VSgbKey& optKey2)
{
    // Goes straight to the database: no command is built and no list is involved, unlike the
    // attribute value overloads of CreateDataAd.
    return GetDatabase().MakeDefaultAttrValAd(objectKey, attrDefKey, newObject, optKey1, optKey2);
}

std::vector<VNodeAd*> VSgbDatabaseDocument::ReceiversOf(const VMessageSignalAd& messageSignal) const
{
    std::vector<VNodeAd*> nodes;
    // Receptions tied to a particular transmitter are left out. The rest give each node once, in
    // the order of its first reception, so receptions by N1, N2 and N1 return N1 and N2.
    for (VNodeRxSignalAd* reception : GetDatabase().CollectNodeRxSignalsOfMessageSignal(messageSignal))
        if (!reception->HasTxNode() && std::find(nodes.begin(), nodes.end(), &reception->GetNodeAd()) == nodes.end())
            nodes.push_back(&reception->GetNodeAd());
    return nodes;
}

std::vector<VNodeAd*> VSgbDatabaseDocument::ReceiversOf(const VSignalAd& signal, const VMessageAd* besides) const
{
    // Merges the receivers of the signal's placements without repeats. If message A is received by
    // N1 and N2 and message B by N2 and N3, the result is N1, N2, N3; with besides pointing at A
    // it is N2, N3.
    std::vector<VNodeAd*> nodes;
    for (const VMessageSignalAd* placement : signal.GetMessageSignals()) {
        // Messages are compared by address, so besides must be the very object the placement
        // refers to. Null matches none, and no placement is skipped.
        if (&placement->GetMessageAd() == besides)
            continue;
        for (VNodeAd* node : ReceiversOf(*placement))
            if (std::find(nodes.begin(), nodes.end(), node) == nodes.end())
                nodes.push_back(node);
    }
    return nodes;
}

VValidationResultSet VSgbDatabaseDocument::AddReceivers(
    VMessageSignalAd& messageSignal, const std::vector<VNodeAd*>& nodes, VSgbDoneCommands* doneCommands)
{
    VValidationResultSet result;
    // Read once, before the loop, so nodes should hold no repeats of its own. The lists returned
    // by both ReceiversOf functions meet that.
    const std::vector<VNodeAd*> already = ReceiversOf(messageSignal);
    for (VNodeAd* node : nodes) {
        if (std::find(already.begin(), already.end(), node) != already.end())
            continue;
        VNodeRxSignalAd* reception = nullptr;
        // false leaves out the node-to-signal row. The first refusal ends the loop, and receptions
        // made before it remain; lower answers are gathered and the loop goes on.
        result.Append(CreateDataAd(*node, messageSignal, false, reception, doneCommands));
        if (result.Type() >= 120)
            break;
    }
    return result;
}

VValidationResultSet VSgbDatabaseDocument::AdaptMessageDlc(VMessageAd& message, VSgbDoneCommands& doneCommands)
{
    if (!GetAutomaticDlcAdaption())
        return VValidationResultSet();
    std::vector<VMessageSignalAd*> messageSignals;
    GetDatabase().CollectSignalsOfMessage(message, messageSignals);
    const int numBytesUsed = BytesUsedByMappings(messageSignals);
    // The comparison is for inequality, so the length can shrink as well as grow: with 6 bytes
    // used, a DLC of 8 is brought down to 6 and one of 4 is raised to 6.
    if (numBytesUsed == message.GetDlc())
        return VValidationResultSet();
    // Asked only once a change is known to be needed. Declining gives an empty result, not a
    // refusal, so the mapping that led here still counts as done.
    if (!ConfirmAutomaticDlcAdaption(false))
        return VValidationResultSet();
    // Tested before anything is changed, against the message's id format. An answer below 120 is
    // kept and returned at the end, so a notice about the new length reaches the caller.
    const VValidationResult check = CheckDlc(numBytesUsed, message.GetIdFormat());
    if (check.Code() >= 120)
        return VValidationResultSet(check);
    // The length is set on a copy and carried over by AssignObject with the caller's list. A
    // refusal from SetDlc therefore leaves the message itself as it was.
    VMessageAd newMessage(message);
    const VValidationResult set = newMessage.SetDlc(numBytesUsed);
    if (set.Code() >= 120) {
        TraceCommandResult(33164, set.Code(), "newMessage.SetDLC(numBytesUsed)", kCreateSource, 1600);
        return VValidationResultSet(set);
    }
    const VValidationResultSet assigned = AssignObject(message, newMessage, &doneCommands);
    if (assigned.Type() >= 120) {
        TraceCommandResult(
            33164, assigned.Type(), "AssignObject(message, newMessage, &doneCommands)", kCreateSource, 1610);
        return assigned;
    }
    return VValidationResultSet(check);
}

VValidationResultSet VSgbDatabaseDocument::EnsureInitialValueAttrDef(VSgbDoneCommands& doneCommands)
{
    VSgbDatabase& database = GetDatabase();
    // Nothing to do if the initial value is not kept in an attribute or the definition is already
    // there, so repeated calls do no harm.
    if (!database.KeepsInitialValueInAttribute() || database.InitialValueAttrDef())
        return VValidationResultSet();
    const std::string& name = GetSgbProfile().GetAttrSigInitialStartValue();
    // Another definition of that name (another object or value type) leaves no place for the value.
    if (name.empty() || database.FindAttrDef(name))
        return VValidationResultSet();
    VAttrDefAd* created = nullptr;
    VValidationResultSet result = CreateDataAd(created, &doneCommands);
    // created is tested as well as the result, because it is dereferenced next.
    if (result.Type() >= 120 || !created)
        return result;
    // Type, name, value type and limits go into a copy and are assigned together. The setters'
    // answers are gathered and judged once; if one is refused, the new definition stays in the
    // list without these edits.
    VAttrDefAd edited(*created);
    result.Append(VValidationResultSet(edited.SetObjectType(10)));
    result.Append(edited.SetName(name));
    result.Append(VValidationResultSet(edited.SetValueType(AttrValueType_Float)));
    result.Append(VValidationResultSet(edited.SetMinMax(0, 0)));
    result.Append(VValidationResultSet(edited.SetDefaultNumber(0)));
    if (result.Type() >= 120)
        return result;
    // The answer is appended but not tested, so the steps after it run even when the assignment is
    // refused.
    result.Append(AssignObject(*created, edited, &doneCommands));
    database.ClearChangeFlags();
    // Signals read their attributes again, the new definition among them.
    for (VSignalAd* signal : database.GetSignalList())
        signal->UnloadAttributes();
    return result;
}

} // namespace editor
