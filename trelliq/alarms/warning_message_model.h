// WarningMessageModel: the message grid of the warning message page, one row per label item of the
// warning text channel's sensor: Input, Warning Label, Label Input, Label Input Format. The channel
// columns write the row's entry item, the text columns the label item, each as one undo step.
#pragma once

#include <cstdint>
#include <functional>

#include "trelliq/setup/setup_node.h"
#include "vork/grid/grid_interfaces_wx.h"
#include "vork/model/model.h"
#include "vork/signals/guarded.h"

class Channel;
class SetupChannel;
class TidModel;

class WarningMessageModel final : public vork::Model,
                                  public vork::gui::wx::ModelEditorFactory,
                                  public SetupNodeListener
{
public:
    enum Column : int { Input = 0, WarningLabel, LabelInput, LabelInputFormat, ColumnCount };
    using RemoveHandler = std::function<void(const vork::ModelSelection&)>;

    WarningMessageModel();
    ~WarningMessageModel() override;

    /// The label items of the sensor (none without one).
    void setSensor(const SetupItemPtr& sensor);
    void setEditedChannel(const vork::GuardedPtr<Channel>& channel) { editedChannel_ = channel; }
    /// The stored channel whose item holds the entries.
    void setSetupChannel(const vork::GuardedPtr<SetupChannel>& channel);
    void setRemoveHandler(RemoveHandler handler) { removeHandler_ = std::move(handler); }

    SetupItemPtr labelAt(int row) const;
    static vork::String sizingText(int column);
    static const char* helpId(int column);
    /// Reference 68 (Input) or 1 (Label Input) of a channel column.
    static std::uint16_t keyOf(int column);

    /// "Set condition input channel" on the row's entry; nothing for none, a gone channel or the
    /// edited channel itself.
    void setReferencedChannel(int row, int column, const vork::GuardedPtr<Channel>& channel);
    /// VID_VARSTR (Warning Label) or VID_FORMAT (Label Input Format) of the row's label.
    void setLabelText(int row, int column, const vork::String& text);

    // --- vork::Model
    vork::String text(const vork::ModelIndex& index, int kind) const override;
    vork::Variant data(const vork::ModelIndex& index, int role) const override;
    vork::Variant headerData(const vork::ModelIndex& index, int kind) const override;
    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    int columnCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    vork::String columnTitle(int column, const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    std::uint32_t flags(const vork::ModelIndex& index) const override;
    bool removeSelection(const vork::ModelSelection& selection) override;

    wxWindow* createEditor(wxWindow* parent, vork::Model* model, const vork::ModelIndex& index,
        const vork::EditorAlignment& alignment, vork::ModelEditorHost* host) override;
    bool wantsSourceIndexes() const override { return false; }

    void onNodeEvent(const SetupNodeEvent& event) override;

private:
    SetupItemPtr channelItem() const;
    SetupItemPtr referencedItem(int row, int column) const;

    vork::RefCountedGuardedPtr<TidModel> source_;
    vork::Connection sourceChanged_;
    vork::GuardedPtr<Channel> editedChannel_;
    vork::GuardedPtr<SetupChannel> setupChannel_;
    SetupItemPtr listened_;
    RemoveHandler removeHandler_;
};
