// The document of one open database: the gate every change passes (read-only documents refuse them),
// the deferred and merged update hints of an operation, opening, saving and closing, and the routing of
// the plug-ins' menu commands.
#pragma once

#include "editor/commands/command.h"
#include "editor/commands/document.h"
#include "editor/data/data_ad.h"
#include "editor/document/export_prompts.h"
#include "editor/validate/validation_result.h"

#include "mfc/document.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace editor {

class VSgbDatabase;
class VSgbPlugInManager;
class VSgbFilter;
class VSgbUserInfos;
class VInternalPlugIn;
class VAttrValAd;
class VValueTableAd;
class VAttrDefAd;
class VControlUnitAd;
class VEnvVarAd;
class VMessageAd;
class VNetworkAd;
class VNodeAd;
class VNodeGroupAd;
class VSignalAd;
class VSignalGroupAd;
class VVehicleAd;
class VControlUnitEnvVarAd;
class VControlUnitNodeAd;
class VMessageSignalAd;
class VMessageSignalGroupAd;
class VMultiplexExtAd;
class VNetworkNodeAd;
class VNetworkNodeGroupAd;
class VNodeRxSignalAd;
class VNodeTxMsgAd;
class VVTEntryAd;
class VNodeGroupNodeAd;
class VSignalSubsignalAd;
class VGatewaySignalAd;
class VSignalGroupSignalGroupAd;
class VSignalGroupSignalAd;
class VVehicleControlUnitAd;
class VVehicleNetworkAd;
class VObjectValueTableAd;
class VValueDescriptionAd;
class VSgbRowsetNodeRxSig;
class VSgbRowsetNodeTxSig;
template <typename Rowset, int N> class VNodeSigAd;
using VNodeRxSigAd = VNodeSigAd<VSgbRowsetNodeRxSig, 33>;
using VNodeTxSigAd = VNodeSigAd<VSgbRowsetNodeTxSig, 34>;
struct VSgbKey;
struct VSgbDataSourceDesc;
class VSgbDiffListViewImportHistory;
class VSgbListTexts;
class VSourceSafeInterface;

/// Told first whenever a database document is destroyed (the clipboard drops its copies of the
/// document's objects, which must not outlive it).
class VSgbDatabaseDocument;
using DocumentDestroyObserver = std::function<void(const VSgbDatabaseDocument& document)>;
void AddDocumentDestroyObserver(DocumentDestroyObserver observer);

/// The application's read-only switch of the command line: every database opens read-only.
void SetOpenDatabasesReadOnly(bool readOnly);
bool OpensDatabasesReadOnly();

/// A command-interface object of the framework: what an update query decides for a menu item.
class CCmdUI
{
public:
    virtual ~CCmdUI() = default;
    virtual void Enable(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }

private:
    bool mEnabled = true;
};

class VSgbDatabaseDocument : public CDocument, public VRefHandler, public VSgbDocument
{
public:
    /// The first and last command ids of the plug-ins' File-menu features.
    enum : unsigned { kFirstPlugInCommand = 33756, kLastPlugInCommand = 33771, kUndoCommand = 57643 };
    /// Titles longer than this are shortened with "...".
    static constexpr std::size_t kMaxTitleLength = 120;

    /// A document over a database of its own (tests hand in one of theirs).
    explicit VSgbDatabaseDocument(std::unique_ptr<VSgbDatabase> database = nullptr);
    /// Drops every undo step of the document, then closes the database. Not throwing, as the command
    /// interface's destructor is not: an assertion here ends the program.
    ~VSgbDatabaseDocument() noexcept override;

    /// 204 while read-only, else 0: the first test of every changing operation.
    int CanModify() const;
    bool IsReadOnly() const { return mReadOnly; }
    bool ProviderCanSave() const;
    VSgbDatabase& GetDatabase() override { return *mDatabase; }
    const VSgbDatabase& GetDatabase() const { return *mDatabase; }
    /// The stored flag, but only while a provider with the save interface is behind the database.
    bool IsModified() const override;
    /// Clearing the flag outside an undo marks the save point: the state the file now holds.
    void SetModifiedFlag(bool modified = true) override;

    /// Switches between passing updates straight on and deferring them; the previous mode. Turning
    /// them back on delivers what was requested meanwhile as one update.
    bool EnableImmediateUpdates(bool immediate);
    /// Passes the update on, or merges it into the pending one while updates are deferred. A hint is
    /// a VSgbUpdateHint.
    void UpdateAllViews(CView* sender, long kind = 0, CObject* hint = nullptr);
    void UpdateAllViews(const VSgbUpdateHint& hint) override;
    bool HasPendingUpdate() const { return mUpdateRequest; }
    bool TakesObjectHints() const override { return mImmediateUpdates || !mUpdateRequest || mUpdateHint; }
    const VSgbUpdateHint* GetPendingHint() const { return mUpdateHint.get(); }

    /// Opens the described database; the path name and title become the database's name.
    virtual bool OpenDatabase(const VSgbDataSourceDesc& description, bool readOnly);
    /// The provider remembered for the path, else the one of its extension; then OpenDatabase.
    bool OnOpenDocument(const std::string& path) override;
    /// Sets the read-only flag, then opens the path.
    virtual bool OpenReadOnly(const std::string& path, bool readOnly);
    /// Refused while read-only (33774); otherwise the database's save with the provider's
    /// CompatibleDbcFormat profile value off for the write and restored afterwards. A failed save shows
    /// 33452 and keeps the document modified; one whose question the user answered No (E_ABORT) keeps
    /// it modified without the box.
    bool DoFileSave() override;
    void DeleteContents() override;
    /// Writes the list layouts back (when mSaveListLayouts), then closes.
    void OnCloseDocument() override;

    /// The protocol add-in chosen when the database opened (ARINC 825 version 2 or 3, else the plain
    /// one); null before.
    VInternalPlugIn* GetInternalPlugIn() const { return mInternalPlugIn.get(); }
    /// The column sets of every list kind of this database.
    VSgbUserInfos& GetUserInfos() { return *mUserInfos; }
    /// Keeps the list columns of some attribute definitions out of sight in every column set: with a
    /// provider that can save "DBName", "Baud Rate" and, while the first network is J1939 or CAN FD,
    /// "VFrameFormat"; in every database the definitions whose names contain "_Sgb_Sc_". Columns of
    /// definitions no longer named come back. One full update of the views when anything changed.
    void UpdateHiddenColumns();
    /// With a provider that can save: the attribute definition list starts without its "Comment"
    /// column (the user may show it again).
    void HideOpeningColumns();
    /// Whether the definition's columns are hidden only in the object lists ("Baud Rate"), so that
    /// the definition itself stays in the attribute definitions list.
    bool IsAttrDefHiddenInListsOnly(long definitionId) const { return mListsOnlyHidden.count(definitionId) != 0; }
    /// The layouts of the database's settings file (its path with the profile's Extension).
    void LoadListLayouts();
    void SaveListLayouts();

    /// Plug-in feature commands (33756 to 33771) go to the plug-in manager: a command runs the feature,
    /// an update query asks whether it is enabled (extra is then the CCmdUI). Undo (57643) takes back
    /// the newest command. Everything else goes to the framework.
    bool OnCmdMsg(unsigned id, int code, void* extra, AFX_CMDHANDLERINFO* handlerInfo) override;
    void RunPlugInFeature(unsigned id);
    void SetPlugInManager(VSgbPlugInManager* manager) { mPlugInManager = manager; }
    /// Takes back the newest command of any document with the views' updates merged; a result from
    /// warnings on is shown. Taking back a step of this document done before the save point leaves
    /// the document modified (there is no redo to reach the saved state again).
    VValidationResultSet OnEditUndo();

    /// The steps every changing operation runs: refused (the code alone) when CanModify is 120 or more;
    /// otherwise, with updates deferred, the built sub-commands run as one composed command, registered
    /// for Undo or, when a done-commands list is given, appended to it. One merged update at the end.
    VValidationResultSet RunOperation(
        const std::function<void(VSgbComposedCommand&)>& build, VSgbDoneCommands* doneCommands = nullptr);

    /// Writes the edited copy's columns onto the object, then brings its attribute values in line with
    /// the copy's (changed ones assigned, removed ones deleted, new ones created), every step a command of
    /// one undo step (doneCommands, or a list of its own registered first). The first refused step ends
    /// it, the steps before it staying done. One kind-1 hint at the end. Defined in assign_object.h.
    template <typename Ad>
    VValidationResultSet AssignObject(const Ad& orgObject, const Ad& newObject, VSgbDoneCommands* doneCommands = nullptr);
    /// The same after moving the object's value-table link from orgValueTable to newValueTable (either
    /// may be null).
    template <typename Ad>
    VValidationResultSet AssignObject(const Ad& orgObject, const Ad& newObject, const VValueTableAd* orgValueTable,
        const VValueTableAd* newValueTable, VSgbDoneCommands* doneCommands = nullptr);
    /// Where initial values live in the start-value attribute and the database has no such definition:
    /// makes it (a signal float without limits, default 0) in doneCommands, so an initial value other
    /// than 0 can be kept. Nothing when the definition exists or the column holds the values.
    VValidationResultSet EnsureInitialValueAttrDef(VSgbDoneCommands& doneCommands);
    /// Creates an attribute value as a command of doneCommands; anything but 0 is returned (81 when the
    /// database has no table for the value, before any command is made).
    VValidationResultSet CreateDataAd(const VSgbKey& objectKey, const VSgbKey& attrDefKey, double number,
        const std::string& text, VAttrValAd*& created, const VSgbKey& optKey1, const VSgbKey& optKey2,
        VSgbDoneCommands& doneCommands);

    // Creating objects and relations (create_objects.cpp). Each refuses with CanModify's code while
    // read-only and with the kind's missing-table code when the database lacks the table, builds the
    // create command and leaves it for Undo: registered as its own step, or appended to doneCommands.
    // The out pointer receives the new object once it exists. Node, message-signal and reception
    // overloads collect their commands in one list (their own one, registered first, when none is
    // given); the multiplexing, VT-entry, subsignal and gateway overloads wrap theirs in a composed
    // command that stays in the list even when refused.
    VValidationResultSet CreateDataAd(VAttrDefAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VControlUnitAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VEnvVarAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VMessageAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VNetworkAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    /// With a provider that can save, the node also gets a control unit of its own and joins the
    /// first network (assertion "network" when there is none).
    VValidationResultSet CreateDataAd(VNodeAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VNodeGroupAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VSignalAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VSignalGroupAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VValueTableAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VVehicleAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VControlUnitAd& unit, VEnvVarAd& envVar, VControlUnitEnvVarAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VControlUnitAd& unit, VNodeAd& node, VControlUnitNodeAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    /// Also makes every transmitter of the message transmit the signal, whatever the mapping answers,
    /// and (adaptDlc, the setting on and a clean mapping) adapts the message's DLC. With values the
    /// mapping is written with their layout and multiplexing columns instead of at a free start bit.
    VValidationResultSet CreateDataAd(VMessageAd& message, VSignalAd& signal, bool adaptDlc,
        VMessageSignalAd*& newObject, VSgbDoneCommands* doneCommands = nullptr,
        const VMessageSignalAd* values = nullptr);
    VValidationResultSet CreateDataAd(VMessageAd& message, VSignalGroupAd& group, VMessageSignalGroupAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VMessageSignalAd& multiplexed, VMessageSignalAd& multiplexor,
        const std::string& valueRanges, VMultiplexExtAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VNetworkAd& network, VNodeAd& node, VNetworkNodeAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VNetworkAd& network, VNodeGroupAd& group, VNetworkNodeGroupAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    /// The reception limited to one transmitting node.
    VValidationResultSet CreateDataAd(VNodeAd& txNode, VNodeAd& rxNode, VMessageSignalAd& messageSignal,
        VNodeRxSignalAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    /// withSignals: the node also transmits every signal of the message it does not transmit yet.
    VValidationResultSet CreateDataAd(VNodeAd& node, VMessageAd& message, bool withSignals, VNodeTxMsgAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VNodeAd& txNode, VMessageSignalAd& messageSignal,
        VValueDescriptionAd& description, VNodeAd& rxNode, VVTEntryAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    /// withSignal: the node also receives the message signal's signal when it does not yet.
    VValidationResultSet CreateDataAd(VNodeAd& node, VMessageSignalAd& messageSignal, bool withSignal,
        VNodeRxSignalAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    /// As the reception's create above into the list, but a reception made right after another made
    /// this way joins that one's command instead of a command of its own (for runs of many).
    VValidationResultSet CreateJoinedDataAd(VNodeAd& node, VMessageSignalAd& messageSignal, bool withSignal,
        VNodeRxSignalAd*& newObject, VSgbDoneCommands& doneCommands);
    /// As the mapping's create above into the list (no DLC adaption), joining the command of the
    /// mapping made right before this way.
    VValidationResultSet CreateJoinedDataAd(VMessageAd& message, VSignalAd& signal, VMessageSignalAd*& newObject,
        VSgbDoneCommands& doneCommands, const VMessageSignalAd* values = nullptr);
    /// What a signal's create command given values does, into the list (no check of the document or
    /// the table first, as that command), joining the command of the signal made right before this way;
    /// the command joins the list whatever it answers.
    VValidationResultSet CreateJoinedDataAd(const VSignalAd& values, VSignalAd*& newObject, VSgbDoneCommands& doneCommands);
    VValidationResultSet CreateDataAd(
        VNodeAd& node, VSignalAd& signal, VNodeRxSigAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(
        VNodeAd& node, VSignalAd& signal, VNodeTxSigAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VNodeGroupAd& group, VNodeAd& node, VNodeGroupNodeAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VSignalAd& packetSignal, VSignalAd& subSignal, VSignalSubsignalAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    /// The seven ends in the order of VGatewaySignalAd::Parts.
    VValidationResultSet CreateDataAd(VSignalAd& destSignal, VNetworkAd& destNetwork, VNodeAd& destTransmitter,
        VControlUnitAd& gatewayEcu, VSignalAd& sourceSignal, VNetworkAd& sourceNetwork, VNodeAd& sourceReceiver,
        VGatewaySignalAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VSignalGroupAd& parent, VSignalGroupAd& child,
        VSignalGroupSignalGroupAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VSignalGroupAd& group, VMessageSignalAd& messageSignal,
        VSignalGroupSignalAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VVehicleAd& vehicle, VControlUnitAd& unit, VVehicleControlUnitAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VVehicleAd& vehicle, VNetworkAd& network, VVehicleNetworkAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VValueTableAd& valueTable, VDataAdRoot& object, VObjectValueTableAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CreateDataAd(VValueTableAd& valueTable, std::int32_t value, const std::string& text,
        VValueDescriptionAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    /// An attribute value (81 without the attribute-value table, tested for relations too); the
    /// optional keys name a relation's further ends.
    VValidationResultSet CreateDataAd(const VSgbKey& objectKey, const VSgbKey& attrDefKey, double number,
        const std::string& text, VAttrValAd*& newObject, const VSgbKey& optKey1, const VSgbKey& optKey2,
        VSgbDoneCommands* doneCommands);
    VValidationResultSet CreateDataAd(const VSgbKey& objectKey, const VSgbKey& attrDefKey, double number,
        const std::string& text, VAttrValAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);

    // Copying objects (copy_objects.cpp). The copy and everything made for it go into doneCommands, or
    // into a list of the operation's own registered first: one undo step.

    /// Copies the object's row, then creates the source's set attribute values for the copy; every value
    /// is tried, and the failures come back in the result. newObject is the copy, or null.
    template <typename Ad>
    VValidationResultSet CopyObject(const Ad& srcObject, Ad*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    /// CopyObject, then the source's relations for the copy in table order; the first refused relation
    /// ends it. A node of a saving provider also gets a copy of its control unit (with that unit's
    /// environment-variable links) and a place on the first network; every node copy receives and
    /// transmits what the source does.
    VValidationResultSet CopyDataAd(const VControlUnitAd& source, VControlUnitAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CopyDataAd(const VEnvVarAd& source, VEnvVarAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    /// The message row, then its signal mappings, extended multiplexing and signal groups.
    VValidationResultSet CopyDataAd(const VMessageAd& source, VMessageAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CopyDataAd(const VNetworkAd& source, VNetworkAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CopyDataAd(const VNodeAd& source, VNodeAd*& newObject, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CopyDataAd(const VNodeGroupAd& source, VNodeGroupAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CopyDataAd(const VSignalAd& source, VSignalAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CopyDataAd(const VValueTableAd& source, VValueTableAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet CopyDataAd(const VVehicleAd& source, VVehicleAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);

    /// A new signal group under the message (nested: under the parent group), with the type (2
    /// multiplexor, 3 multiplexed, else plain) and the name of its type with its database id: the group,
    /// its naming and the relation, each a command of doneCommands (required). 74 without the group
    /// table, 76 (nested 77) without the group-object table; views are updated once at the end.
    VValidationResultSet CreateMessageSignalGroupAd(VMessageAd& message, int groupType,
        VMessageSignalGroupAd*& messageSignalGroup, VSgbDoneCommands* doneCommands);
    VValidationResultSet CreateSignalGroupSignalGroupAd(VSignalGroupAd& parent, int groupType,
        VSignalGroupSignalGroupAd*& signalGroupSignalGroup, VSgbDoneCommands* doneCommands);
    /// A value of the definition's defaults for the object, not stored: the caller owns it.
    VValidationResultSet NewAttrValAd(const VSgbKey& objectKey, const VSgbKey& attrDefKey, VAttrValAd*& newObject,
        const VSgbKey& optKey1, const VSgbKey& optKey2);

    /// The nodes that receive the message signal (its receptions with no transmitter of their own),
    /// each once, in reception order; those of the signal's placements in other messages than
    /// `besides` for a signal: what a copy or a new placement of the signal is received by.
    std::vector<VNodeAd*> ReceiversOf(const VMessageSignalAd& messageSignal) const;
    std::vector<VNodeAd*> ReceiversOf(const VSignalAd& signal, const VMessageAd* besides) const;
    /// Each node that does not receive the message signal yet receives it, into doneCommands; the
    /// first refusal ends it.
    VValidationResultSet AddReceivers(
        VMessageSignalAd& messageSignal, const std::vector<VNodeAd*>& nodes, VSgbDoneCommands* doneCommands);
    /// Maps every signal of the source into the target at the same start bit with the same multiplexing
    /// settings and the same receivers, then copies the extended multiplexing (its warnings and refusals
    /// are carried in the result, the copy goes on) and the signal groups with their nested groups. A
    /// refused mapping,
    /// assignment or group step ends it.
    VValidationResultSet CopyMessageSignals(VMessageAd& source, VMessageAd& target, VSgbDoneCommands* doneCommands);
    /// The extended-multiplexing rows of the source between the target's corresponding message signals:
    /// 84 without the table, 119 when the two messages do not map the same signals. The results of all
    /// rows are merged.
    VValidationResultSet CopyMultiplexExtensions(
        VMessageAd& source, VMessageAd& target, VSgbDoneCommands* doneCommands);

    /// Sets the message's DLC to the bytes its signals occupy (0 without signals) as a command of
    /// doneCommands, when the setting AutomaticDlcAdaption is on and the first question of the run was
    /// answered Yes (No turns the setting off). A length the identifier format refuses is returned.
    VValidationResultSet AdaptMessageDlc(VMessageAd& message, VSgbDoneCommands& doneCommands);

    // Attribute values between databases and attribute definitions with their values
    // (attribute_take_over.cpp).

    /// Equal object and value types and, for enumerations, the same value texts; otherwise 86 joins
    /// the result and the answer is false.
    bool IsAttrDefCompatible(const VAttrDefAd& other, const VAttrDefAd& own, VValidationResultSet& result) const;
    /// Gives the target object, for every attribute of the source object (of another document) whose
    /// definition this database has by name and compatible, the source's effective value, set or
    /// default: new values created, differing ones assigned, every step a command of doneCommands. The
    /// history first brings missing definitions over. A refused creation ends it. Neither asks CanModify
    /// nor defers updates: the caller's operation does. Returns result.
    VValidationResultSet& TakeOverAttributeValues(VValidationResultSet& result, VDataAdRoot& target,
        VDataAdRoot& source, int sourceObjectType, VSgbDoneCommands& doneCommands,
        VSgbDatabaseDocument& sourceDocument, VSgbDiffListViewImportHistory& history);
    /// Copies the definition with the values it carries (values of definitions for attribute
    /// definitions): one undo step in doneCommands, or in a list of its own registered first. Read-only:
    /// 204, newObject untouched. A refused copy is returned as it is; a refused value does not stop the
    /// others. newObject is the copy, or null. Returns result.
    VValidationResultSet& CopyDataAdDeep(VValidationResultSet& result, const VAttrDefAd& source, VAttrDefAd*& newObject,
        VSgbDoneCommands* doneCommands = nullptr);
    // Deleting objects and relations (delete_objects.cpp, delete_relations.cpp, delete_dependents.cpp).
    // Each refuses with CanModify's code while read-only; otherwise, with view updates deferred, the
    // object's dependents and then the object are deleted as one undo step: registered by itself, or
    // appended to doneCommands. A user who answers No to a confirmation gets 3 and nothing changes.
    VValidationResultSet DeleteDataAd(VAttrDefAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VControlUnitAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VEnvVarAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VNetworkAd& object, VSgbDoneCommands* doneCommands = nullptr);
    /// Always one list of commands (its own, registered first, when none is given).
    VValidationResultSet DeleteDataAd(VNodeAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VNodeGroupAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VValueTableAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VVehicleAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VMessageAd& object, VSgbDoneCommands* doneCommands = nullptr);
    /// A refusal of the user undoes the whole list the deletion worked in.
    VValidationResultSet DeleteDataAd(VSignalAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VSignalGroupAd& object, VSgbDoneCommands* doneCommands = nullptr);
    /// These two delete the relation's (child) signal group as its own undo step; doneCommands is unused.
    VValidationResultSet DeleteDataAd(VMessageSignalGroupAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VSignalGroupSignalGroupAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VAttrValAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VControlUnitEnvVarAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VControlUnitNodeAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VGatewaySignalAd& object, VSgbDoneCommands* doneCommands = nullptr);
    /// noConfirm: no question about the receiving nodes.
    VValidationResultSet DeleteDataAd(
        VMessageSignalAd& object, VSgbDoneCommands* doneCommands = nullptr, bool noConfirm = false);
    VValidationResultSet DeleteDataAd(VMultiplexExtAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VNetworkNodeAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VNetworkNodeGroupAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VNodeGroupNodeAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VNodeRxSigAd& object, VSgbDoneCommands* doneCommands = nullptr);
    /// The reception's entry for one transmitting node.
    VValidationResultSet DeleteDataAd(
        VNodeRxSignalAd& object, VNodeAd& txNode, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VNodeRxSignalAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VNodeTxMsgAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VNodeTxSigAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VObjectValueTableAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VSignalGroupSignalAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VSignalSubsignalAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VVTEntryAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VValueDescriptionAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VVehicleControlUnitAd& object, VSgbDoneCommands* doneCommands = nullptr);
    VValidationResultSet DeleteDataAd(VVehicleNetworkAd& object, VSgbDoneCommands* doneCommands = nullptr);

    /// The entry of the views' generic delete: the kind's DeleteDataAd, except that a message also
    /// takes along each of its signals that no other message maps (answering an empty result).
    template <typename Ad> VValidationResultSet DeleteObject(Ad& object, VSgbDoneCommands* doneCommands = nullptr);
    /// Appends, per relation in list order, its attribute values (when asked) and its delete command
    /// to composed, which the caller runs. CanModify's code (nothing appended) or 0.
    template <typename Ad>
    VValidationResult DeleteRelations(
        const std::vector<Ad*>& objects, VSgbComposedCommand& composed, bool withAttributeValues);
    /// Appends one delete command per attribute value of the object (by type, key and optional keys).
    void DeleteAttributeValues(int objectType, const VSgbKey& objectKey, VSgbComposedCommand& composed,
        const VSgbKey& optKey1, const VSgbKey& optKey2);
    /// Brings the table's value descriptions in line with the edited set (removed ones with their VT
    /// entries, changed texts, new values; 219 for new values without the description table), then
    /// assigns the edited copy: one undo step. The first refused step ends it.
    /// The value descriptions a signal's sheet shows, into doneCommands: onto the table when there is
    /// one; otherwise, when there are any, into a new table of the signal's own ("VtSig_" and its name),
    /// which the table pointer then names (the sheet links it).
    VValidationResultSet ApplySignalValueDescriptions(const std::string& signalName, VValueTableAd*& table,
        VValueDescriptionRows descriptions, VSgbDoneCommands& doneCommands);
    VValidationResultSet AssignValueTableWithDescriptions(VValueTableAd& valueTable,
        const VValueTableAd& newValueTable, bool updateDescriptions, VValueDescriptionRows descriptions,
        VSgbDoneCommands* doneCommands = nullptr);
    /// The message or signal with everything that refers to it, into doneCommands (or registered when
    /// none); false when the user refused a confirmation, nothing changed then. A non-interactive signal
    /// delete asks no message question and leaves group memberships and VT entries to the caller.
    bool DeleteMessageWithDependents(VMessageAd& message, VSgbDoneCommands* doneCommands);
    bool DeleteSignalWithDependents(VSignalAd& signal, VSgbDoneCommands* doneCommands, bool interactive);
    /// Appends the deletes of the group, its members, message links and nested groups to composed;
    /// the members' multiplexing is reset at once (undone with composed).
    void AddSignalGroupDeletes(VSignalGroupAd& group, VSgbComposedCommand& composed);
    /// The extended-multiplexing rows of the message signal (or of every message signal of the signal),
    /// deleted at once.
    VValidationResultSet RemoveMessageSignalExtMultiplexing(
        VMessageSignalAd& messageSignal, VSgbDoneCommands* doneCommands);
    VValidationResultSet RemoveSignalMultiplexing(VSignalAd& signal, VSgbDoneCommands* doneCommands);
    /// Without extended multiplexing: the message's multiplexor groups that name the message signal as
    /// their multiplexor lose that reference.
    VValidationResultSet RemoveMultiplexorReferences(VMessageSignalAd& messageSignal, VSgbDoneCommands* doneCommands);

    // Exports into new database files (export_objects.cpp). Every export copies the program's empty
    // template of the kind (1 DBC, 2 ZOD) to the target, opens it, copies what its filters pass, shows
    // the problems in the object status dialog, saves and closes it; this database never changes. "No
    // problem" below means the collected result is 0.

    /// Main filter: the DBC network filter for a target whose provider can save (its signals are then
    /// prepared for DBC), else the network filter; true when saved and no problem.
    bool ExportNetwork(VNetworkAd& network, const std::string& path, int kind, const VSgbFilter& extra);
    bool ExportControlUnit(VControlUnitAd& unit, const std::string& path, int kind, const VSgbFilter& extra);
    /// ExportControlUnit with the control unit's own filter as the extra filter.
    bool ExportControlUnitAlone(VControlUnitAd& unit, const std::string& path, int kind);
    /// A DBC file (kind 1) of the control unit with its diagnostic partners: the network's values of
    /// the definitions the selection lists go onto the target's network, and messages the unit neither
    /// exchanges for diagnosis nor sends lose a transmitter outside the unit. A missing value table or
    /// a refused value ends it with false, unsaved.
    bool ExportControlUnitForQb(VControlUnitAd& unit, const std::string& path, int kind, const VSgbFilter& extra);
    /// True when saved, problems or not.
    bool ExportVehicle(VVehicleAd& vehicle, const std::string& path, int kind);
    bool ExportNode(VNodeAd& node, const std::string& path, int kind);
    /// The environment variables with what they hang on, table by table.
    bool ExportEnvVars(const std::string& path, int kind);
    /// The same tables with the filter first; true when saved.
    bool ExportEnvVarsFiltered(const VSgbFilter& filter, const std::string& path, int kind);
    /// Everything of this database into a new database of the kind; problems shown under "Export
    /// Under". True when saved and no problem.
    bool ExportDatabase(const std::string& path, int kind);
    /// The whole database into a DBC target through the message filter of that export.
    bool ExportDatabaseForTormund(const std::string& path);
    /// One DBC file per network (listed twice: once) and one of the environment variables that pass the
    /// filter, the files asked through the DBC export prompt. Cancel: true; else the AND of the exports.
    bool ExportNetworksToDbc(const std::vector<VNetworkAd*>& networks, const VSgbFilter& filter);
    /// The target files proposed for the networks: LastExportDir's folder, the name and ".dbc".
    VSgbDbcExportRequest ProposeDbcExport(const std::vector<VNetworkAd*>& networks, const VSgbFilter& filter);

    // The explorer's export commands: each asks for the target (Cancel: false) and runs the export.
    bool OnExportControlUnitToZod(VControlUnitAd& unit);
    bool OnExportVehicleControlUnitToZod(VVehicleControlUnitAd& relation);
    bool OnExportNetworkToZod(VNetworkAd& network);
    bool OnExportVehicleNetworkToZod(VVehicleNetworkAd& relation);
    bool OnExportVehicleToZod(VVehicleAd& vehicle);
    bool OnExportEnvVarsToDbc();
    bool OnExportControlUnitNetworksToDbc(VControlUnitAd& unit);
    bool OnExportNetworkToDbc(VNetworkAd& network);
    bool OnExportVehicleNetworksToDbc(VVehicleAd& vehicle);
    bool OnExportVehicleControlUnitNetworksToDbc(VVehicleControlUnitAd& relation);
    bool OnExportVehicleNetworkToDbc(VVehicleNetworkAd& relation);

    // The displayed list into CSV, a network into XML, a comparison (list_exports.cpp).

    /// Asks through the CSV prompt, then writes the header and every row of the given columns (an
    /// empty list: every header column); the system's text is shown when the file cannot be written.
    /// False when cancelled or failed.
    bool ExportListToCsv(const VSgbListTexts& list, const std::vector<int>& columns);
    /// Asks for the XML file (the network's name and ".xml" proposed) and writes the network; 33949
    /// when the file cannot be written, 33950 when writing fails. True when written.
    bool ExportNetworkToXml(VNetworkAd& network);
    /// The networks of the database when there is exactly one (command 313), else nothing.
    bool ExportSingleNetworkToXml();
    /// Opens the difference window of this database against other's through the comparison opener.
    void CompareWith(VSgbDatabaseDocument& other, const std::string& first, const std::string& second);
    /// The same with a document opened for the comparison: this document is its only owner and keeps
    /// it until the difference window lets it go (ReleaseComparedDocument) or this one goes.
    void CompareWithOwned(std::unique_ptr<VSgbDatabaseDocument> other, const std::string& first, const std::string& second);
    /// The difference window of other closed: a document kept for it is deleted; others are not
    /// this document's and stay.
    void ReleaseComparedDocument(const VSgbDatabaseDocument& other);
    /// The documents kept for open comparisons.
    std::size_t ComparedDocumentCount() const { return mComparedDocuments.size(); }

    // The database menu (document_commands.cpp): command and update-interface queries of the
    // database's own commands, answered from OnCmdMsg.

    /// Runs the command; false when the id is not one of the database menu's.
    bool OnDatabaseCommand(unsigned id);
    /// Whether the command is enabled; false for an id that is not the menu's (enabled then says nothing).
    bool OnUpdateDatabaseCommand(unsigned id, bool& enabled);
    /// Save As: the DBC file asked, written there, which becomes the document's file.
    bool OnFileSaveAs();
    /// Writes the database as it stands into a DBC file at the path as Save As does, leaving the
    /// document's own file, name and modified flag alone; false when it cannot be written.
    bool WriteCopyTo(const std::string& path);
    /// The backup file beside a database file: its extension replaced by ".bak".
    static std::string BackupPathOf(const std::string& databasePath);
    /// The document, opened from `keptCopy` (the work a session's end kept), becomes the document
    /// of `origin`: it names it, is modified, and its next save writes the origin, which then is
    /// its file. The kept copy goes once the work is saved (Save or Save As) or the document closes.
    void TakeOverFile(const std::string& origin, const std::string& keptCopy);
    /// The kept copy the document was opened from; empty for a document of its own file.
    const std::string& KeptCopy() const { return mKeptCopy; }
    /// Asks for the script, backs the database file up, starts the script with the database and the
    /// argument and acts on its exit code (bit 1: reload, bit 0 or no start: the restore question).
    void ExecuteScript(const std::string& argument = {});
    /// The command line of ExecuteScript: "wscript" in quotes first unless the script ends in ".exe".
    static std::string BuildScriptCommandLine(
        const std::string& script, const std::string& database, const std::string& argument);
    /// How a script ended, for the restore question: its exit code (bit 0 reports a failure), or the
    /// signal that ended it.
    static std::string ScriptEndText(std::uint32_t exitCode);
    /// The restore question after a failed script: the script, how it ended and the backup it was
    /// made over.
    static std::string ScriptFailureQuestion(const std::string& script, const std::string& end, const std::string& backup);
    /// Copies every attribute definition of the source file this database lacks as one undo step.
    void OnImportAttrDefs();
    /// The title: the database's name, " (read only)" appended while read-only.
    void UpdateTitle();
    /// A new database from a template: its first network takes the file's name, and so does its
    /// "DBName" value where it has one of its own (one undo step). Only for a provider that saves.
    void NameNetworkAfterFile();

    // Column sets, attribute categories, DBC preparation and versions (document_services.cpp).

    /// Reads sections "AttributeCategory1", "AttributeCategory2", ... of the editor's profile up to the
    /// first without a name.
    void LoadAttrCategories();
    const std::map<std::string, std::vector<std::string>>& GetAttrCategories() const { return mAttrCategories; }
    /// The version of an object: exported into a ZOD file and archived; 2 for any failure of version
    /// control, 3 when cancelled or without a temporary folder; CanModify's code while read-only.
    VValidationResultSet CreateVehicleVersion(VVehicleAd& vehicle);
    VValidationResultSet CreateNetworkVersion(VNetworkAd& network);
    VValidationResultSet CreateControlUnitVersion(VControlUnitAd& unit);
    VValidationResultSet ArchiveFile(const std::string& path, const std::string& subProject, const std::string& comment);
    /// Whether the version-control link is there and connected (connecting it first with the
    /// settings' archive path and user name).
    virtual bool VersionControlAvailable();
    /// What the version-control link says about why it cannot serve.
    std::string VersionControlProblem() const;
    /// Lets the link go, so that the next command connects with new settings; true when it was connected.
    bool ResetVersionControl();
    /// The object's version label (its next number when it changed), then a kind-1 hint; true.
    bool LabelControlUnitVersion(VControlUnitAd& unit);
    bool LabelNetworkVersion(VNetworkAd& network);
    bool LabelVehicleVersion(VVehicleAd& vehicle);
    /// The check-in comment of the whole database: the version texts of vehicles, networks, ECUs.
    std::string& BuildDatabaseVersionComment(std::string& text);

    /// Keeps the filter for the next list that opens (asserts "filterIn"), deleting one still pending.
    void SetPendingFilter(std::unique_ptr<VSgbFilter> filter);
    /// Hands the pending filter over, or a new pass-all filter over the database when none is pending.
    std::unique_ptr<VSgbFilter> TakePendingFilter();

    bool mSourceControlBound = false;
    bool mSaveListLayouts = true;
    /// The database file is a temporary copy, deleted with the document (33366 when it cannot be).
    bool mDeleteFileOnClose = false;
    std::string mArchivePath;

private:
    void SetTitleFromName(const std::string& name);
    void ChooseInternalPlugIn();
    void DiscardKeptCopy();

    bool mImmediateUpdates = true;
    bool mReadOnly = false;
    bool mUndoing = false;
    // The command manager's registration count when the file last matched the document.
    std::uint64_t mSavePoint = 0;
    std::unique_ptr<VSgbDatabase> mDatabase;
    bool mUpdateRequest = false;
    std::unique_ptr<VSgbUpdateHint> mUpdateHint;
    VSgbPlugInManager* mPlugInManager = nullptr;
    std::unique_ptr<VSgbFilter> mPendingFilter;
    std::unique_ptr<VSgbUserInfos> mUserInfos;
    std::unique_ptr<VInternalPlugIn> mInternalPlugIn;
    std::map<std::string, std::vector<std::string>> mAttrCategories;
    std::set<long> mListsOnlyHidden;
    std::unique_ptr<VSourceSafeInterface> mSourceSafeInterface;
    /// The databases this one's difference windows compare with; they go with this document.
    std::vector<std::unique_ptr<VSgbDatabaseDocument>> mComparedDocuments;
    bool mSourceSafeTried = false;
    // Taken-over kept work: the file the next save writes, and the kept copy to discard.
    std::string mSaveTarget;
    std::string mKeptCopy;
};

/// Restores the update mode an operation found, also when it leaves through an exception.
class VSgbDeferredUpdates
{
public:
    explicit VSgbDeferredUpdates(VSgbDatabaseDocument& document)
        : mDocument(document)
        , mPrevious(document.EnableImmediateUpdates(false))
    {
    }
    ~VSgbDeferredUpdates() noexcept(false) { mDocument.EnableImmediateUpdates(mPrevious); }
    VSgbDeferredUpdates(const VSgbDeferredUpdates&) = delete;
    VSgbDeferredUpdates& operator=(const VSgbDeferredUpdates&) = delete;

private:
    VSgbDatabaseDocument& mDocument;
    bool mPrevious;
};

} // namespace editor
