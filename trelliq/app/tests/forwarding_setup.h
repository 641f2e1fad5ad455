// A Setup for tests that hands every call to a SetupModel: a test derives from it and overrides the
// calls whose answers it wants to choose (a save that fails, say), with a setup that is not a
// SetupModel.
#pragma once

#include "trelliq/document/setup_model.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/units.h"

#include <memory>
#include <utility>

namespace shelltest {

// Passes every call on to the one model it was built with and adds no state or logic of its own,
// so an object of this class behaves like that model until a derived class overrides something.
// Overrides are seen only by callers that hold this object: the model knows nothing of the
// wrapper, and calls it makes on itself run its own methods. Two calls that depend on each other
// may therefore both need an override to stay consistent.
class ForwardingSetup : public ::Setup
{
public:
    // The model must not be null: the pointer is stored unchecked and the first forwarded call
    // dereferences it. Ownership is shared, so a test can keep its own pointer and look at the
    // same state that calls through this object change.
    explicit ForwardingSetup(std::shared_ptr<SetupModel> model)
        : inner(std::move(model))
    {
    }

    // Each forward is marked override, so a signature that changes in Setup stops the build here.
    // A new pure virtual in Setup makes this class impossible to instantiate until a forward is
    // added, but a new virtual with a body would quietly run that body instead of reaching the
    // model.
    SetupGroupPtr rootChildren(std::uint16_t tid) override { return inner->rootChildren(tid); }
    // A const method may call any method of the model, const or not, because a const shared_ptr
    // does not make the object it points to const.
    SetupItemPtr rootItem() const override { return inner->rootItem(); }
    SetupItemPtr setupItem() const override { return inner->setupItem(); }
    bool isStripped() const override { return inner->isStripped(); }
    OpenMode openMode() const override { return inner->openMode(); }
    void setDeferredUpdates(bool deferred) override { inner->setDeferredUpdates(deferred); }
    void setUndoHandler(vork::UndoHandler* handler) override { inner->setUndoHandler(handler); }
    // The begin and end calls of macros, inserts and value adjustments reach the model one by one,
    // and nothing here pairs them. An override that swallows a begin must swallow its end too, or
    // the model gets an end it saw no begin for.
    void beginUndoMacroCommand(vork::MacroCommand* command) override
    {
        inner->beginUndoMacroCommand(command);
    }
    void beginUndoMacro(const vork::String& text) override { inner->beginUndoMacro(text); }
    void endUndoMacro(const vork::String& text) override { inner->endUndoMacro(text); }
    bool openPriorUndoMacro() override { return inner->openPriorUndoMacro(); }
    void suspendUndo() override { inner->suspendUndo(); }
    void resumeUndo() override { inner->resumeUndo(); }
    vork::UndoHandler* undoHandler() const override { return inner->undoHandler(); }
    bool isUndoExecuting() const override { return inner->isUndoExecuting(); }
    int undoIndex() const override { return inner->undoIndex(); }
    void revertToUndoIndex(int index) override { inner->revertToUndoIndex(index); }
    void combineUndo(int index, const vork::String& text) override { inner->combineUndo(index, text); }
    void acceptAutomaticFixes() override { inner->acceptAutomaticFixes(); }
    bool isReplayingUndo() const override { return inner->isReplayingUndo(); }
    void beginInsert() override { inner->beginInsert(); }
    void endInsert() override { inner->endInsert(); }
    bool isInInsert() const override { return inner->isInInsert(); }
    bool isInitialized() const override { return inner->isInitialized(); }
    // The listener is registered with the model itself, not with this object, so it also hears of
    // changes made directly on the model. Removal has to reach the same model.
    void addSetupListener(SetupUpdateListener* listener) override { inner->addSetupListener(listener); }
    void removeSetupListener(SetupUpdateListener* listener) override { inner->removeSetupListener(listener); }
    void setNotes(const vork::String& text) override { inner->setNotes(text); }
    vork::String notes() const override { return inner->notes(); }
    // The three ways of saving are forwarded separately. If a test overrides only this one to
    // return false, saveAs and saveCopyTo still run in the model, and isModified still gives the
    // model's own answer.
    bool save() override { return inner->save(); }
    bool saveAs(const vork::String& path) override { return inner->saveAs(path); }
    bool saveCopyTo(const vork::String& path) override { return inner->saveCopyTo(path); }
    void close() override { inner->close(); }
    bool isModified() const override { return inner->isModified(); }
    bool canSave() const override { return inner->canSave(); }
    vork::String path() const override { return inner->path(); }
    vork::String fileName() const override { return inner->fileName(); }
    // References returned here and below are the model's own objects, not copies. This object's
    // share of the model keeps the model alive, so don't use them after the last owner is gone.
    const DisplayModelInfo& displayModel() const override { return inner->displayModel(); }
    std::vector<std::uint16_t> externalEquipmentTypes() override { return inner->externalEquipmentTypes(); }
    bool isReservedChannelName(const std::string& name) const override
    {
        return inner->isReservedChannelName(name);
    }
    Channel* channelByName(const vork::String& name) override { return inner->channelByName(name); }
    UnifiedChannelModel& channelModel() override { return inner->channelModel(); }
    ChannelFilterModel& channelFilterModel(std::uint32_t flags) override
    {
        return inner->channelFilterModel(flags);
    }
    SetupItemPtr addChannelUndoable(int kind, const vork::String& name) override
    {
        return inner->addChannelUndoable(kind, name);
    }
    void addMonitorChannel(SetupItem* channelItem) override { inner->addMonitorChannel(channelItem); }
    vork::GuardedPtr<Channel> channelGuardByName(const vork::String& name, std::uint32_t flags) override
    {
        return inner->channelGuardByName(name, flags);
    }
    vork::GuardedPtr<Channel> channelForItem(SetupItem* item) override { return inner->channelForItem(item); }
    GraphicModel& graphicModel() override { return inner->graphicModel(); }
    GraphicInputModel& graphicInputModel() override { return inner->graphicInputModel(); }
    vork::String inputDescription(SetupItem* item) override { return inner->inputDescription(item); }
    vork::RefCountedGuardedPtr<UnitQuantityModel> unitQuantityModel() const override
    {
        return inner->unitQuantityModel();
    }
    std::shared_ptr<UnitPreferences> unitPreferences() const override { return inner->unitPreferences(); }
    vork::UnitAndQuantity preferredUnit(const vork::UnitAndQuantity& unit) const override
    {
        return inner->preferredUnit(unit);
    }
    void applyUnitPreferences() override { inner->applyUnitPreferences(); }
    // Overriding unitPreferencesAutoApply does not change what this does, since the model cannot
    // see that override. A test that wants another outcome has to override this call as well.
    void applyUnitPreferencesIfAuto() override { inner->applyUnitPreferencesIfAuto(); }
    bool unitPreferencesAutoApply() const override { return inner->unitPreferencesAutoApply(); }
    SetupItemPtr pageItem(std::uint16_t pageNumber) override { return inner->pageItem(pageNumber); }
    Screen& screen() override { return inner->screen(); }
    std::shared_ptr<ScreenGraphics> screenGraphics() const override { return inner->screenGraphics(); }
    bool deferredUpdates() const override { return inner->deferredUpdates(); }
    void flushNodeEvents() override { inner->flushNodeEvents(); }
    std::int64_t changeStamp() const override { return inner->changeStamp(); }
    bool takeChanges(SetupChanges& out) override { return inner->takeChanges(out); }
    std::uint64_t reshapeCount() const override { return inner->reshapeCount(); }
    // The result is handed over as the model gives it, not wrapped again, so overrides in a
    // derived class do not apply to that setup.
    std::shared_ptr<Setup> defaultSetupForComparison() override { return inner->defaultSetupForComparison(); }
    ShiftLightSetup& shiftLightSetup() override { return inner->shiftLightSetup(); }
    SetupCheckModel& setupCheckModel() override { return inner->setupCheckModel(); }
    AlarmTriggerModel& alarmTriggerModel() override { return inner->alarmTriggerModel(); }
    TagDefinitionsModel& tagDefinitionsModel() override { return inner->tagDefinitionsModel(); }
    void reduceToDisplay(std::uint16_t displayId) override { inner->reduceToDisplay(displayId); }
    void beginAdjustValue() override { inner->beginAdjustValue(); }
    void endAdjustValue() override { inner->endAdjustValue(); }

protected:
    // Protected so that an override can still reach the model, for example to count a call and
    // then pass it on, or to bypass its own chosen answer.
    std::shared_ptr<SetupModel> inner;
};

} // namespace shelltest
