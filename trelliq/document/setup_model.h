// SetupModel: the setup document. It owns the store session (through the undo proxy), the item tree
// and the models of one open setup; it opens, validates, saves and creates setups, routes every write
// through the undo proxy and delivers node events in batches.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "trelliq/setup/calbrin_undo_proxy.h"
#include "trelliq/setup/setup.h"
#include "vork/signals/signal.h"
#include "vork/undo/undo_handler.h"

class ReferenceIndex;
class SetupGroupImpl;
class SetupItemImpl;
class SetupUndoScope;

/// Always owned by a shared pointer made by one of the three creation functions.
class SetupModel final : public Setup,
                         public std::enable_shared_from_this<Setup>,
                         public CalbrinUndoListener,
                         public vork::UndoHandlerListener
{
public:
    /// Opens a file. Throws InvalidSetupFileException "Could not open setup file\n<path>\n\n<store
    /// text>" when the store cannot read it, and the texts of validation and compatibility.
    static std::shared_ptr<SetupModel> openForEditing(const vork::String& path);
    /// The same, read-only for showing its screens; refuses an incompatible setup.
    static std::shared_ptr<SetupModel> openForPreview(const vork::String& path);
    /// The default setup of a display type.
    static std::shared_ptr<SetupModel> createNew(std::int16_t displayType);

    /// The end of the process after a runaway notification; tests and fuzzing replace it with one
    /// that throws. The default aborts. An empty function restores the default.
    using FatalStop = std::function<void()>;
    static FatalStop setFatalStop(FatalStop stop);

    ~SetupModel() override;
    SetupModel(const SetupModel&) = delete;
    SetupModel& operator=(const SetupModel&) = delete;

    // --- Setup
    SetupGroupPtr rootChildren(std::uint16_t tid) override;
    SetupItemPtr rootItem() const override;
    SetupItemPtr setupItem() const override;
    bool isStripped() const override { return setupItemType_ == TID_SCREEN_PAGES; }
    OpenMode openMode() const override { return openMode_; }
    void setDeferredUpdates(bool deferred) override { deferredUpdates_ = deferred; }
    void setUndoHandler(vork::UndoHandler* handler) override;
    void beginUndoMacroCommand(vork::MacroCommand* command) override;
    void beginUndoMacro(const vork::String& text) override;
    void endUndoMacro(const vork::String& text = vork::String()) override;
    bool openPriorUndoMacro() override;
    void suspendUndo() override;
    void resumeUndo() override;
    vork::UndoHandler* undoHandler() const override { return undoHandler_; }
    bool isUndoExecuting() const override;
    int undoIndex() const override;
    void revertToUndoIndex(int index) override;
    void combineUndo(int index, const vork::String& text) override;
    void acceptAutomaticFixes() override;
    void beginInsert() override;
    void endInsert() override;
    bool isInInsert() const override { return bracketDepth_ != 0; }
    bool isReplayingUndo() const override { return replaying_; }
    bool isInitialized() const override { return initialized_; }
    void addSetupListener(SetupUpdateListener* listener) override;
    void removeSetupListener(SetupUpdateListener* listener) override;
    void setNotes(const vork::String& text) override;
    vork::String notes() const override;
    bool save() override;
    bool saveAs(const vork::String& path) override;
    bool saveCopyTo(const vork::String& path) override;
    void close() override;
    bool isModified() const override { return seenRevision_ != savedRevision_; }
    bool canSave() const override { return !path_.empty() && !mustRename_; }
    vork::String path() const override { return path_; }
    vork::String fileName() const override;
    const DisplayModelInfo& displayModel() const override { return *displayModel_; }
    std::vector<std::uint16_t> externalEquipmentTypes() override;
    bool isReservedChannelName(const std::string& name) const override;
    Channel* channelByName(const vork::String& name) override;
    UnifiedChannelModel& channelModel() override;
    ChannelFilterModel& channelFilterModel(std::uint32_t flags) override;
    SetupItemPtr addChannelUndoable(int kind, const vork::String& name) override;
    vork::GuardedPtr<Channel> channelGuardByName(const vork::String& name, std::uint32_t flags) override;
    vork::GuardedPtr<Channel> channelForItem(SetupItem* item) override;
    GraphicModel& graphicModel() override;
    GraphicInputModel& graphicInputModel() override;
    vork::String inputDescription(SetupItem* item) override;
    vork::RefCountedGuardedPtr<UnitQuantityModel> unitQuantityModel() const override;
    std::shared_ptr<UnitPreferences> unitPreferences() const override { return unitPreferences_; }
    vork::UnitAndQuantity preferredUnit(const vork::UnitAndQuantity& unit) const override;
    void applyUnitPreferences() override;
    void applyUnitPreferencesIfAuto() override;
    bool unitPreferencesAutoApply() const override;
    SetupItemPtr pageItem(std::uint16_t pageNumber) override;
    Screen& screen() override;
    std::shared_ptr<ScreenGraphics> screenGraphics() const override { return screenGraphics_; }
    bool deferredUpdates() const override { return deferredUpdates_; }
    void flushNodeEvents() override;
    std::int64_t changeStamp() const override { return seenRevision_; }
    bool takeChanges(SetupChanges& out) override;
    std::uint64_t reshapeCount() const override { return reshapes_; }
    std::shared_ptr<Setup> defaultSetupForComparison() override;
    ShiftLightSetup& shiftLightSetup() override;
    SetupCheckModel& setupCheckModel() override;
    AlarmTriggerModel& alarmTriggerModel() override;
    TagDefinitionsModel& tagDefinitionsModel() override;
    /// Keeps what one display needs: page sets 0 and displayId, the channels that must stay or are
    /// referenced (and what they reference), referenced sources and bitmaps; the setup item becomes a
    /// TID_SCREEN_PAGES item. Each step is one undo step; fixes are no longer reported.
    void reduceToDisplay(std::uint16_t displayId) override;
    void beginAdjustValue() override;
    void endAdjustValue() override;

    // --- document helpers
    bool isPreview() const { return openMode_ == OpenMode::Preview; }
    bool isFixed() const { return fixed_; }
    bool reportsFixes() const { return reportFixes_; }
    std::uint16_t setupItemType() const { return setupItemType_; }
    /// "3R005": the setup version of page 0; "Unknown version" without page 0.
    vork::String setupVersionText();
    /// The four numbers of VID_EDITOR_VERSION (0.0.0.0 when absent).
    const std::array<int, 4>& editorVersion() const { return editorVersion_; }
    /// Writes the text to the program log (Error) and shows it in an error box.
    void reportError(const vork::String& text) const;
    /// The page's name as the screen model holds it; empty when there is no such page.
    vork::String pageName(std::uint16_t pageNumber);
    /// The symbol of the unit with that text in the quantity of the setup's unit model; empty when
    /// either is not found or both texts are empty.
    vork::String unitSymbol(const vork::String& unitText, const vork::String& quantityId) const;
    /// Where a save keeps a copy of what it wrote when that cannot replace the file at path (it
    /// failed the verification, or the file cannot be replaced): ".NAME.~tmp" beside it, a name that
    /// folder listings hide. Earlier versions also wrote every save there first.
    static vork::String saveCopyPath(const vork::String& path);
    /// Writes the setup into a file beside path that has no name, verifies it and only then puts it
    /// in path's place, so that a save cut short at any moment leaves nothing beside the setup.
    /// False when nothing could be written (saveError() then says why); vork::Exception when the
    /// verification failed or the file at path cannot be replaced (with the kept copy's path).
    bool saveFile(const vork::String& path);
    /// Why the last save that returned false wrote nothing: the system's reason (a missing or
    /// read-only folder, a full disk), else the store's error text. Empty after a save that worked.
    const vork::String& saveError() const { return saveError_; }
    /// Whether the file at path() is no longer the one this setup last read or wrote there: another
    /// program (another window of this one) saved it since. False without a path and for a file that
    /// is gone.
    bool changedOnDisk() const;
    /// Writes a backup copy beside the setup (in the documents folder for a setup on a drive that is
    /// not fixed, or without a path) and returns its path; written tells whether that worked.
    vork::String writeBackup(bool* written = nullptr);
    /// Seen and saved revision := the proxy's revision.
    void markSaved();
    /// The setup item of a store item of this session; null for one outside it.
    SetupItemPtr itemForStoreItem(StoreItem* storeItem);
    StoreItem* storeRoot() const { return proxy_.root(); }
    /// The translated "setups" extension, "qorvx7".
    vork::String setupFileExtension() const;
    CalbrinUndoProxy& undoProxy() { return proxy_; }
    /// Set when the file may only be saved under a new name; save() then refuses.
    void setMustRename(bool mustRename) { mustRename_ = mustRename; }
    /// The setup, opened from a copy of kept work, becomes the setup of `origin` (empty: a setup
    /// that was never saved): it names the origin and stays modified until it is saved.
    void takeOverFile(const vork::String& origin);
    /// Where a Save As offers to save a copy that was opened from a temporary file (folder and
    /// name); empty: its own path.
    void setProposedPath(const vork::String& path) { proposedPath_ = path; }
    const vork::String& proposedPath() const { return proposedPath_; }
    /// Test hook: called with the path after the verifying reopen and before every value is read.
    static void setVerifyHook(std::function<void(const vork::String&)> hook);
    /// Nested node event deliveries (limit 128).
    std::uint32_t notificationDepth() const { return notificationDepth_; }

    /// The name of the channel of a channel item, or empty.
    vork::String channelNameForItem(SetupItem* item);
    vork::GuardedPtr<Channel> channelGuardForItem(SetupItem* item) { return channelForItem(item); }
    /// channelGuardByName, then that channel's member that passes the flags; empty when either fails.
    vork::GuardedPtr<Channel> channelQueryByName(const vork::String& name, std::uint32_t flags);

    // --- CAN ports and the monitor page
    /// The setup item's TID_CONNECTION child of that index, or null.
    SetupItemPtr canPort(int index);
    /// 0 without port, 2 (OBD-II) when the port holds VID_OBDII_PID, else 1.
    int canPortMode(int index);
    /// Switches a port to mode 1 or 2, deleting its channels, as one undo step "Delete Can Port %0"
    /// (%0 = index + 1); nothing without port or in the current mode. Other modes throw
    /// vork::InternalException "Invalid port mode".
    void setCanPortMode(int index, int mode);
    /// Removes the channel model's channels on the port, in one undo step "Delete Can Port %0".
    void deleteCanPortChannels(int index);
    /// A monitor entry on page 0 for the channel item, unless one names it already (undo macro "Add
    /// monitor channel").
    void addMonitorChannel(SetupItem* channelItem) override;
    /// The setup item's TID_OUTPUT child named "EVENT MGR", or null.
    SetupItemPtr eventManagerItem();
    /// prefix + n + suffix for the smallest n >= 1 that no item of the type (anywhere) uses.
    vork::String uniqueItemName(std::uint16_t tid, const std::string& prefix, const std::string& suffix);
    vork::String uniqueChannelName(const std::string& prefix, const std::string& suffix);
    /// A TID_OUTPUT of that name under the first EQUIP_EMS item, else under the setup item; or null.
    SetupItemPtr findChannelItem(const vork::String& name);
    /// A TID_SOURCE of that name anywhere below the root, or null.
    SetupItemPtr findSourceItem(const vork::String& name);

    // --- channel operations (callers open the undo macro)
    /// A channel of a kind: 1 a TID_SOURCE, 2 and 3 a CAN source of external equipment 0 or 1, 4 a
    /// bare output, 5-16 an output with a source of the kind's type. Other kinds throw vork::Exception
    /// "SetupModel::addChannel: Unhandled channel type"; a taken name "Duplicate channel name: <name>".
    SetupItemPtr addChannel(int kind, const vork::String& name);
    /// addChannelUndoable with VID_AUTO 1 on the new item, in the same undo step.
    SetupItemPtr addAutoChannel(int kind, const vork::String& name);
    /// The channel model exists (from the document's initialisation on).
    bool hasChannelModel() const { return static_cast<bool>(channelModel_); }
    /// A TID_OUTPUT child of the setup item with the name and output type; throws vork::Exception
    /// "Duplicate channel name: <name>" when a direct child has the name.
    SetupItemPtr createChannelItem(const vork::String& name, std::uint16_t outputType);
    /// The source item for a new channel: the shared colour map source for TID_COLOUR_GRADIENT,
    /// otherwise a new sensor item of the type under the setup item.
    SetupItemPtr sourceItemForKind(const vork::String& name, std::uint16_t tid);
    /// A TID_SOURCE with VID_CAN_OUTPUT 0 under the external equipment of that index; throws
    /// vork::Exception "addCanSource: Invalid source external equipment index" when there is none.
    SetupItemPtr addCanSource(const vork::String& name, int equipmentIndex);
    /// The external equipment item of a running index over the types of externalEquipmentTypes.
    SetupItemPtr externalEquipment(int index);
    /// The running index of the external equipment that holds the item; -1 when its parent is none.
    int externalEquipmentIndexOf(SetupItem& item);

    // --- called by the item tree
    void raiseEvent(const SetupNodeEvent& event);
    /// A new, empty item was inserted (its values and children follow as events).
    void noteAddedItem(SetupItemImpl& item);
    /// A change that only a full refresh follows (replayed or copied subtrees, a retype); unless
    /// keepAnswers, every remembered reference answer is dropped as well.
    void noteReshaped(bool keepAnswers = false);
    /// Items or a group's children went, nothing was inserted or moved.
    static bool isPlainRemoval(const SetupNodeEvent& event);
    void queueNodeEvent(const SetupNodeEvent& event);
    /// Beyond 128 nested deliveries: log, backup, message, fatal stop.
    void checkNotificationDepth();
    ReferenceIndex* referenceIndex() { return referenceIndex_.get(); }
    bool insertItemValue(SetupItemImpl& item, std::uint16_t vid, const void* bytes, std::uint32_t size);
    bool insertItemData(SetupItemImpl& item, std::uint32_t size, const void* data);
    bool insertItemStringUtf16(SetupItemImpl& item, std::uint16_t vid, const char16_t* text);
    bool insertItemStringUtf8(SetupItemImpl& item, std::uint16_t vid, const char* text);
    bool insertItemStringRaw(SetupItemImpl& item, std::uint16_t vid, const char* text);
    bool deleteItemValue(SetupItemImpl& item, std::uint16_t vid);
    /// Throws vork::InternalException "Failed to delete calbrin item" when the proxy refused.
    void deleteItem(StoreItem* parent, std::uint16_t tid, int index);
    void deleteItems(StoreItem* parent, std::uint16_t tid);
    /// The new child, or null.
    StoreItem* appendItem(StoreItem* parent, std::uint16_t tid);
    bool moveItem(StoreItem* storeItem, int index);
    /// Copies the store item as the last child of its type under parent.
    bool copyStoreItem(StoreItem* parent, StoreItem* source);

    // --- CalbrinUndoListener
    void valueChanged(const CalbrinLocation& location, std::uint16_t vid) override;
    void itemsRemoved(const CalbrinLocation& location, const CalbrinRange& range) override;
    void itemsInserted(const CalbrinLocation& location, const CalbrinRange& range) override;
    void itemMoved(const CalbrinLocation& location, const CalbrinMove& move) override;

    // --- vork::UndoHandlerListener: a whole undo or redo is one change bracket
    void beginNotify() override { beginInsert(); }
    void endNotify() override { endInsert(); }

private:
    /// The checks that follow batches run: an initialised document with checks, outside undo and
    /// replay, not inside a batch the checks made, with algorithms in service.
    bool batchChecksEnabled() const;

    /// Undoes the edits a failed save made in its scope; an unmodified setup stays unmodified.
    void takeBackFailedSave(SetupUndoScope& scope, bool wasModified);

    SetupModel(const vork::String& path, OpenMode mode);
    explicit SetupModel(std::int16_t displayType);

    void initMembers();
    void init();
    void initSetupChecker();
    void loadNodeStructure();
    void loadVersion();
    void removeFontTables();
    void fixGaugeGroupReferences();
    void createUnitQuantityModel();
    void validate();
    std::uint16_t findSetupItemType() const;
    StoreItem* setupItemOrThrow() const;
    std::uint32_t compatibilityVersion() const;
    bool checkUpgradeRequired() const;
    bool isCompatible() const { return compatibilityVersion() == 0; }
    bool hasSupportedDisplayType() const;
    void setDisplayType(std::int16_t code);
    void reportAutomaticFixes();
    void addFixMessage(const vork::String& text);
    void expectUndoMacro() const;
    SetupItemImpl* resolve(const CalbrinLocation& location);
    SetupGroupImpl* resolveGroup(const CalbrinLocation& location, std::uint16_t tid);
    void deliverQueue();
    void recordChange(const SetupNodeEvent& event);
    bool isAddedItem(SetupItemImpl* item) const;
    void detachTree();
    template <class F> void walkSetupListeners(F&& call);
    /// Runs an operation; when it throws after it moved the undo position (no macro of a caller open),
    /// its steps are undone and dropped before the exception goes on.
    template <class F> auto revertingOnFailure(F&& operation) -> decltype(operation());
    void runOpeningChecks();

    std::unique_ptr<ReferenceIndex> referenceIndex_;
    vork::RCPtr<SetupGroupImpl> rootGroup_;
    vork::RCPtr<SetupItemImpl> rootItem_;
    SetupItemPtr setupItem_;
    vork::UndoHandler* undoHandler_ = nullptr;
    CalbrinUndoProxy proxy_;
    std::uint16_t setupItemType_ = EQUIP_VX24;
    std::int64_t seenRevision_ = 1;
    std::int64_t savedRevision_ = 1;
    vork::String path_;
    bool mustRename_ = false;
    vork::String proposedPath_;
    vork::String saveError_;
    /// What the file at path_ was when this setup last read or wrote it: device, inode, size and
    /// modification time; all 0 when unknown.
    std::array<std::int64_t, 5> diskStamp_ {};
    static std::array<std::int64_t, 5> diskStampOf(const vork::String& path);
    std::unique_ptr<DisplayModelInfo> displayModel_;
    std::uint64_t bracketDepth_ = 0;
    std::vector<SetupNodeEvent> eventQueue_;
    /// The queue's position of each queued node (a node is queued once; later events combine).
    std::unordered_map<const SetupNode*, std::size_t> eventIndex_;
    std::int32_t executionSuspend_ = 0;
    std::int32_t recordingSuspend_ = 0;
    bool deferredUpdates_ = false;
    bool itemsChanged_ = false;
    bool replaying_ = false; ///< an undo or redo changed the store inside the open bracket
    bool fixed_ = false;
    bool reportFixes_ = true;
    bool initialized_ = false;
    std::uint32_t notificationDepth_ = 0;
    std::int32_t flushDepth_ = 0;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<ShiftLightSetup> shiftLightSetup_;
    vork::RefCountedGuardedPtr<AlarmTriggerModel> alarmTriggerModel_;
    std::unique_ptr<GraphicModel> graphicModel_;
    std::unique_ptr<GraphicInputModel> graphicInputModel_;
    vork::RefCountedGuardedPtr<TagDefinitionsModel> tagDefinitions_;
    vork::RefCountedGuardedPtr<UnifiedChannelModel> channelModel_;
    vork::Connection channelsChanged_;
    vork::RefCountedGuardedPtr<UnitQuantityModel> unitQuantityModel_;
    std::shared_ptr<UnitPreferences> unitPreferences_;
    vork::RefCountedGuardedPtr<SetupCheckModel> setupCheckModel_;
    std::vector<SetupUpdateListener*> setupListeners_;
    bool walkingListeners_ = false;
    bool runningBatchChecks_ = false;
    /// Queued by edits other than the checks' own repairs: any change, a removed item.
    bool userEditsQueued_ = false;
    bool userRemovalQueued_ = false;
    std::shared_ptr<ScreenGraphics> screenGraphics_;
    std::shared_ptr<Setup> comparisonDefault_;
    OpenMode openMode_ = OpenMode::Edit;
    std::array<int, 4> editorVersion_ {};
    std::uint64_t creationTicks_ = 0;
    vork::MacroCommand* adjustValueMacro_ = nullptr;
    vork::Connection afterCommand_;
    // the additions since the last takeChanges (see there); nothing is kept once a change reshaped
    std::vector<SetupItemPtr> addedItems_;
    std::vector<SetupItemPtr> addedReferences_;
    std::unordered_set<const SetupItemImpl*> addedSet_;
    bool changesRecorded_ = false;
    bool onlyAdditions_ = true;
    std::uint64_t reshapes_ = 0;
    std::int64_t revisionAtTake_ = -1;
};
