// AlarmConditionModel: the condition grid of the alarm page, one row per condition of the alarm
// (Input, Condition, Limit, Logic), each cell edited in place as one undoable step. Removing rows is
// left to a handler the page sets.
#pragma once

#include <cstdint>
#include <functional>

#include "trelliq/setup/setup_node.h"
#include "vork/grid/grid_interfaces_wx.h"
#include "vork/model/model.h"
#include "vork/signals/guarded.h"
#include "vork/signals/signal.h"

class AlarmInfo;
class Channel;
class SetupChannel;
class TidModel;

class AlarmConditionModel final : public vork::Model,
                                  public vork::gui::wx::ModelEditorFactory,
                                  public SetupNodeListener
{
public:
    enum Column : int { Input = 0, Condition, Limit, Logic, ColumnCount };
    using RemoveHandler = std::function<void(const vork::ModelSelection&)>;

    AlarmConditionModel();
    ~AlarmConditionModel() override;

    /// Shows the conditions of the info's alarm item (none without one).
    void setAlarm(const AlarmInfo& info);
    /// The alarm itself, hidden from the input picker.
    void setEditedChannel(const vork::GuardedPtr<Channel>& channel) { editedChannel_ = channel; }
    /// The stored channel whose item holds the input references.
    void setSetupChannel(const vork::GuardedPtr<SetupChannel>& channel);
    void setRemoveHandler(RemoveHandler handler) { removeHandler_ = std::move(handler); }

    SetupItemPtr conditionAt(int row) const;
    /// The sample text an auto-sizing grid measures a column by.
    static vork::String sizingText(int column);
    /// The help id of a column's header.
    static const char* helpId(int column);

    // --- the cells' writes, each one undo step; nothing for a row that does not exist
    /// "Set condition input channel"; nothing for none, a gone channel or the alarm itself. The
    /// row's limit is in the row's units: in the same step they become the new input's display
    /// units, and a limit in other units that the catalogue converts is converted (limitConverted
    /// says so; a limit without units keeps its number).
    void setInput(int row, const vork::GuardedPtr<Channel>& channel);
    /// After setInput converted a row's limit: the row and a sentence for the user.
    vork::Signal<int, const vork::String&> limitConverted;
    /// "Set alarm comparison operator".
    void setComparator(int row, std::uint8_t code);
    /// "Set alarm limit value".
    void setLimit(int row, double value);
    /// "Set alarm logical operator".
    void setLogic(int row, std::uint8_t code);

    // --- vork::Model
    vork::String text(const vork::ModelIndex& index, int kind) const override;
    vork::Variant data(const vork::ModelIndex& index, int role) const override;
    /// Kind 5 the title, kind 6 the column's help tip.
    vork::Variant headerData(const vork::ModelIndex& index, int kind) const override;
    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    int columnCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    vork::String columnTitle(int column, const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    std::uint32_t flags(const vork::ModelIndex& index) const override;
    /// Hands the rows to the remove handler; false without one.
    bool removeSelection(const vork::ModelSelection& selection) override;

    /// The channel picker, the comparison and logic choices (the logic only on a row that joins the
    /// next one) and the limit edit.
    wxWindow* createEditor(wxWindow* parent, vork::Model* model, const vork::ModelIndex& index,
        const vork::EditorAlignment& alignment, vork::ModelEditorHost* host) override;
    bool wantsSourceIndexes() const override { return false; }

    /// Reference changes of the channel item show in the Input column.
    void onNodeEvent(const SetupNodeEvent& event) override;

private:
    SetupItemPtr channelItem() const;
    /// The condition's units made the input's, its limit converted; the sentence saying so, or empty.
    vork::String followInputUnits(SetupItem& condition, Channel& input, int row);

    vork::RefCountedGuardedPtr<TidModel> source_;
    vork::Connection sourceChanged_;
    vork::GuardedPtr<Channel> editedChannel_;
    vork::GuardedPtr<SetupChannel> setupChannel_;
    SetupItemPtr listened_;
    RemoveHandler removeHandler_;
};
