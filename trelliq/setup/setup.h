// Setup: the abstract interface through which the program reaches an open setup (the setup document
// is its only implementation), the open modes and the exceptions of opening and editing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "trelliq/setup/setup_node.h"
#include "vork/base/exception.h"
#include "vork/base/string.h"
#include "vork/signals/guarded.h"

namespace vork {
class UndoHandler;
class MacroCommand;
struct UnitAndQuantity;
} // namespace vork

class Channel;
class ChannelFilterModel;
class DisplayModelInfo;
class Screen;
class ScreenGraphics;
class SetupCheckModel;
class UnitPreferences;
class UnitQuantityModel;
class UnifiedChannelModel;
class GraphicModel;
class GraphicInputModel;
class ShiftLightSetup;
class AlarmTriggerModel;
class TagDefinitionsModel;

enum class OpenMode : std::uint32_t { Edit = 0, New = 1, Preview = 2 };

VORK_DECLARE_EXCEPTION(InvalidSetupFileException, vork::Exception);
VORK_DECLARE_EXCEPTION(IncompatibleSetupFileException, vork::Exception);
VORK_DECLARE_EXCEPTION(UnknownSetupFileTypeException, vork::Exception);

/// An edit of a setup that may not be edited (the comparison default).
class EditingNotAllowedError : public vork::InternalException
{
public:
    /// The translated "Editing of this object is not allowed".
    EditingNotAllowedError();
};

/// The edits of a setup between two SetupModel::takeChanges calls when they only added items: the
/// items made, in order, and the reference entries written inside them.
struct SetupChanges
{
    std::vector<SetupItemPtr> inserted;
    std::vector<SetupItemPtr> references;
};

/// An open setup. GUI thread only. Operations that write open an undo macro first (SetupUndoScope).
/// The accessors of models that do not exist yet throw vork::InternalException "... not created yet.".
class Setup
{
public:
    virtual ~Setup();

    /// The root item's group of that type, created in memory when missing.
    virtual SetupGroupPtr rootChildren(std::uint16_t tid) = 0;
    virtual SetupItemPtr rootItem() const = 0;
    virtual SetupItemPtr setupItem() const = 0;
    /// The setup item's type is TID_SCREEN_PAGES.
    virtual bool isStripped() const = 0;
    virtual OpenMode openMode() const = 0;
    virtual void setDeferredUpdates(bool deferred) = 0;

    // --- undo
    /// Not owned; null detaches.
    virtual void setUndoHandler(vork::UndoHandler* handler) = 0;
    /// Takes the command; throws vork::InternalException while undo executes.
    virtual void beginUndoMacroCommand(vork::MacroCommand* command) = 0;
    virtual void beginUndoMacro(const vork::String& text) = 0;
    /// A non-empty text renames the macro.
    virtual void endUndoMacro(const vork::String& text = vork::String()) = 0;
    virtual bool openPriorUndoMacro() = 0;
    virtual void suspendUndo() = 0;
    virtual void resumeUndo() = 0;
    virtual vork::UndoHandler* undoHandler() const = 0;
    /// Recording suspended, or the handler replays.
    virtual bool isUndoExecuting() const = 0;
    /// -1 without handler.
    virtual int undoIndex() const = 0;
    virtual void revertToUndoIndex(int index) = 0;
    virtual void combineUndo(int index, const vork::String& text) = 0;
    virtual void acceptAutomaticFixes() = 0;
    /// True from the first store change that an undo or redo replays until the change bracket around
    /// it has been delivered; what runs meanwhile finds the recorded state and must not repair it.
    virtual bool isReplayingUndo() const = 0;

    // --- change brackets
    virtual void beginInsert() = 0;
    /// Throws vork::InternalException "SetupModel beginInsert/endInsert mismatch" without a bracket.
    virtual void endInsert() = 0;
    virtual bool isInInsert() const = 0;
    virtual bool isInitialized() const = 0;
    /// Not owned; one entry per listener.
    virtual void addSetupListener(SetupUpdateListener* listener) = 0;
    virtual void removeSetupListener(SetupUpdateListener* listener) = 0;

    virtual void setNotes(const vork::String& text) = 0;
    virtual vork::String notes() const = 0;

    // --- files
    /// False when the store could not write; vork::Exception for a failed verification or replacement.
    virtual bool save() = 0;
    virtual bool saveAs(const vork::String& path) = 0;
    virtual bool saveCopyTo(const vork::String& path) = 0;
    virtual void close() = 0;
    virtual bool isModified() const = 0;
    virtual bool canSave() const = 0;
    virtual vork::String path() const = 0;
    virtual vork::String fileName() const = 0;

    virtual const DisplayModelInfo& displayModel() const = 0;
    /// The external equipment types (EQUIP_QZ97, _QZ99, _EMS, _EXTERNAL, _QZ99L2, _QZ1) among the
    /// root's child types, in the root's order.
    virtual std::vector<std::uint16_t> externalEquipmentTypes() = 0;
    virtual bool isReservedChannelName(const std::string& name) const = 0;

    // --- models
    /// The channel model's (unified) channel of that name, or null.
    virtual Channel* channelByName(const vork::String& name) = 0;
    virtual UnifiedChannelModel& channelModel() = 0;
    /// The channel model's filter model for a channel filter word, made once per word.
    virtual ChannelFilterModel& channelFilterModel(std::uint32_t flags) = 0;
    /// A channel of the kind (as SetupModel::addChannel) inside the undo macro "Add Channel %0". When
    /// it fails after it changed the setup, its own changes are taken back (not those of an enclosing
    /// macro) and the exception goes on.
    virtual SetupItemPtr addChannelUndoable(int kind, const vork::String& name) = 0;
    /// A monitor entry on page 0 for the channel (undo macro "Add monitor channel"); nothing when
    /// the page is missing or the channel is monitored already.
    virtual void addMonitorChannel(SetupItem* channelItem) = 0;
    /// The channel of that name among the channels of the filter model for the flags; empty when none.
    virtual vork::GuardedPtr<Channel> channelGuardByName(const vork::String& name, std::uint32_t flags) = 0;
    /// The channel of an item: the channel associated with it while that lives, else the channel
    /// model's. Empty for no item and for an item that is no channel item.
    virtual vork::GuardedPtr<Channel> channelForItem(SetupItem* item) = 0;
    virtual GraphicModel& graphicModel() = 0;
    virtual GraphicInputModel& graphicInputModel() = 0;
    /// What the item's input (its reference 66) shows: "No input", "No sensor", the longest text of a
    /// text source, a status flag's text, ... or "Error in Input" (translated).
    virtual vork::String inputDescription(SetupItem* item) = 0;
    virtual vork::RefCountedGuardedPtr<UnitQuantityModel> unitQuantityModel() const = 0;
    /// Null for a preview.
    virtual std::shared_ptr<UnitPreferences> unitPreferences() const = 0;
    /// The preferred units of the unit's quantity; the unit itself without preferences.
    virtual vork::UnitAndQuantity preferredUnit(const vork::UnitAndQuantity& unit) const = 0;
    virtual void applyUnitPreferences() = 0;
    virtual void applyUnitPreferencesIfAuto() = 0;
    virtual bool unitPreferencesAutoApply() const = 0;
    /// The item of a screen page, or null.
    virtual SetupItemPtr pageItem(std::uint16_t pageNumber) = 0;
    virtual Screen& screen() = 0;
    virtual std::shared_ptr<ScreenGraphics> screenGraphics() const = 0;
    virtual bool deferredUpdates() const = 0;
    virtual void flushNodeEvents() = 0;
    /// The seen revision.
    virtual std::int64_t changeStamp() const = 0;
    /// Moves the additions recorded since the last call into out and true; false with out empty when
    /// only a full refresh is sound: an item was removed or moved, a value of an older item changed,
    /// an undo or redo replayed, or nothing was recorded at all.
    virtual bool takeChanges(SetupChanges& out) = 0;
    /// Counts the edits that were more than additions of new items (removals, moves, values of older
    /// items, replays); a consumer that saw the same count may place only what was added.
    virtual std::uint64_t reshapeCount() const = 0;
    /// A read-only new setup of the same display type, made once.
    virtual std::shared_ptr<Setup> defaultSetupForComparison() = 0;
    virtual ShiftLightSetup& shiftLightSetup() = 0;
    virtual SetupCheckModel& setupCheckModel() = 0;
    virtual AlarmTriggerModel& alarmTriggerModel() = 0;
    virtual TagDefinitionsModel& tagDefinitionsModel() = 0;
    virtual void reduceToDisplay(std::uint16_t displayId) = 0;
    /// The open-ended "Adjust Value" macro.
    virtual void beginAdjustValue() = 0;
    virtual void endAdjustValue() = 0;

    // --- built on the operations above
    /// A name for an item of the type: base when no item of the type (with VID_NAME, anywhere below
    /// the root) is named base or prefix + decimal number + suffix; else prefix + n + suffix with the
    /// smallest n >= 1 that no such item uses. A name that is prefix + suffix counts as number 0.
    vork::String uniqueName(
        std::uint16_t tid, const vork::String& base, const vork::String& prefix, const vork::String& suffix);
    /// The CAN port of a CAN source item: the index of its parent among the root's EQUIP_EXTERNAL
    /// children (one per CAN port); -1 when the parent is none of them.
    int canPortOf(SetupItem& item);
};
