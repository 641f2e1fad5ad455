// The models of the CAN transmit page: CanTransmitModel (the port's transmit messages: sending on or
// off, name, rate, id and length) and CanTransmitSignalsModel (the values packed into the selected
// message: source channel, type, byte position, scaling and units). Every edit is an undoable
// operation of the transmit handles.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/weakref.h>

#include "trelliq/can/can_transmit.h"
#include "vork/grid/grid_interfaces_wx.h"
#include "vork/model/list_model.h"
#include "vork/widgets/icon.h"

class AppCanIdEdit;
class CanTransmitTab;
class ChannelFilterModel;
class Setup;

namespace vork::gui::wx {
class IGridCellRenderer;
}

/// What a transmit column's editor is given.
struct CanTransmitEditRequest
{
    wxWindow* parent = nullptr;
    vork::Model* model = nullptr;
    vork::ModelIndex index;
    vork::EditorAlignment alignment;
    vork::ModelEditorHost* host = nullptr;
};

/// The columns' shared bookkeeping: samples, help ids, editors and the commit frame.
template <class Row> class CanTransmitTraitsBase : public vork::FieldTraits<Row>
{
public:
    using EditorFunction = std::function<wxWindow*(Row&, const CanTransmitEditRequest&)>;

    /// 0 hexadecimal ids, 2 decimal ones (the message table's id column).
    std::uint8_t idFormat = 2;
    /// After a committed value the editor is closed.
    bool closeAfterCommit = true;
    /// Set while a commit handler runs.
    bool committing = false;

    std::vector<vork::String> samples;
    std::vector<const char*> helpIds;
    std::vector<EditorFunction> editors;

    /// The flag set for the call; the row redrawn; the editor closed when asked and allowed.
    void runCommit(const CanTransmitEditRequest& request, bool close, const std::function<void()>& call);
};

/// The type codes the type editor offers, in its order.
const std::vector<std::uint16_t>& transmitTypeEditorOrder();

class CanTransmitModelTraits : public CanTransmitTraitsBase<CanTransmitMsg>
{
public:
    CanTransmitModelTraits();
    CanTransmitTab* owner = nullptr;
    vork::GuardedPtr<AppCanIdEdit> keptIdEdit;
    std::vector<wxWeakRef<wxWindow>> created;

private:
    wxWindow* idEditor(CanTransmitMsg& message, const CanTransmitEditRequest& request);
};

class CanTransmitSignalsModelTraits : public CanTransmitTraitsBase<CanTransmitSignal>
{
public:
    CanTransmitSignalsModelTraits();
    vork::gui::wx::Icon rowIcon;
    vork::gui::wx::Icon infoIcon;
    /// The channels the channel editor offers (filter 5120); empty without a setup.
    vork::RefCountedGuardedPtr<ChannelFilterModel> channels;
};

/// Rows, editors, renderer and sorting of either table.
template <class Row, class Traits>
class CanTransmitListModel : public vork::VectorModel<Row, Traits>,
                             public vork::gui::wx::ModelEditorFactory,
                             public vork::ModelSortPolicy
{
public:
    /// Replaces the rows when they differ by identity; true when it did.
    bool replaceRows(const std::vector<Row>& rows);
    /// The row of the same item, or -1.
    int indexOf(const Row& row) const;
    vork::RCPtr<vork::gui::wx::IGridCellRenderer> cellRenderer();

    std::uint32_t flags(const vork::ModelIndex& index) const override;
    wxWindow* createEditor(wxWindow* parent, vork::Model* model, const vork::ModelIndex& index,
        const vork::EditorAlignment& alignment, vork::ModelEditorHost* host) override;
    void destroyEditor(wxWindow* editor, vork::Model* model, const vork::ModelIndex& index,
        const vork::EditorAlignment& alignment, vork::ModelEditorHost* host) override;
    void sort(vork::Model* source, vork::ModelRowMap& rowMap, int column, vork::ModelSortMode mode) override;

protected:
    virtual bool keepsEditor(wxWindow*) const { return false; }
    static const void* identity(const Row& row);

private:
    vork::RCPtr<vork::gui::wx::IGridCellRenderer> renderer_;
};

extern template class CanTransmitTraitsBase<CanTransmitMsg>;
extern template class CanTransmitTraitsBase<CanTransmitSignal>;
extern template class CanTransmitListModel<CanTransmitMsg, CanTransmitModelTraits>;
extern template class CanTransmitListModel<CanTransmitSignal, CanTransmitSignalsModelTraits>;

class CanTransmitModel final : public CanTransmitListModel<CanTransmitMsg, CanTransmitModelTraits>
{
public:
    CanTransmitModel();
    ~CanTransmitModel() override;

protected:
    bool keepsEditor(wxWindow* editor) const override;
};

class CanTransmitSignalsModel final : public CanTransmitListModel<CanTransmitSignal, CanTransmitSignalsModelTraits>
{
public:
    CanTransmitSignalsModel();
    ~CanTransmitSignalsModel() override;
    /// The channel list of the channel editor: the setup's filter 5120, or none.
    void setSetup(Setup* setup);
};
