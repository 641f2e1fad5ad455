// ShiftLightModel: the grid of the shift light panel, one fixed row per light ("1 - Green" ...
// "All Flash") with its limit, edited in place; and the source channel the lights share.
#pragma once

#include <memory>

#include "trelliq/setup/setup_node.h"
#include "vork/grid/grid_interfaces_wx.h"
#include "vork/model/model.h"
#include "vork/signals/guarded.h"

class Channel;
class Setup;
class ShiftLightSetup;

class ShiftLightModel final : public vork::Model, public vork::gui::wx::ModelEditorFactory
{
public:
    enum Column : int { Led = 0, Limit, ColumnCount };
    static constexpr int rowCountFixed = 8;

    ShiftLightModel();
    ~ShiftLightModel() override;

    /// The setup's shift light setup is taken along (none without a setup); then refreshSource.
    void setSetup(const std::shared_ptr<Setup>& setup);
    ShiftLightSetup* shiftLightSetup() const { return lights_; }
    /// The first light's source; else the source picked before any light had one; else the channel
    /// "EngineSpeed", else "Engine Speed" (shown and used for later writes only, nothing is written).
    void refreshSource();
    /// "Set shift light source": every light with a limit takes the channel (none deletes them).
    /// False, and nothing changes, for a channel the shift lights make (ShiftLightSetup::isOwnChannelName).
    bool setSource(const vork::GuardedPtr<Channel>& channel);
    const SetupItemPtr& sourceItem() const { return source_; }
    /// "Set shift light limit": the light's own source, else the model's; without either the
    /// light's channel goes.
    void setLimit(int row, double limit);
    /// The translated label of a row ("1 - Green" ... "All Flash").
    static vork::String rowLabel(int row);

    vork::String text(const vork::ModelIndex& index, int kind) const override;
    int rowCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    int columnCount(const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    vork::String columnTitle(int column, const vork::ModelIndex& parent = vork::ModelIndex()) const override;
    vork::Variant headerData(const vork::ModelIndex& index, int kind) const override;
    std::uint32_t flags(const vork::ModelIndex& index) const override;

    wxWindow* createEditor(wxWindow* parent, vork::Model* model, const vork::ModelIndex& index,
        const vork::EditorAlignment& alignment, vork::ModelEditorHost* host) override;
    bool wantsSourceIndexes() const override { return false; }

private:
    std::shared_ptr<Setup> setup_;
    ShiftLightSetup* lights_ = nullptr;
    SetupItemPtr source_;
};
