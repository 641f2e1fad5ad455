// The row models of the CAN receive page: CanSignalsModel (a port in normal mode: name, id, bit
// position, value type, byte order, multiplexing, scaling and units) and ObdiiSignalsModel (a port
// in OBD-II mode: name and request rate). Rows are CanSetupSignal handles; every edit goes through
// the signal's undoable setters.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/weakref.h>

#include "trelliq/can/can_items.h"
#include "vork/grid/grid_interfaces_wx.h"
#include "vork/model/list_model.h"
#include "vork/widgets/icon.h"

class AppCanIdEdit;
class CanReceiveTab;
class wxWindow;

namespace vork::gui::wx {
class IGridCellRenderer;
}

/// What a column's editor function is given.
struct CanCellEditRequest
{
    wxWindow* parent = nullptr;
    vork::Model* model = nullptr;
    vork::ModelIndex index;
    vork::EditorAlignment alignment;
    vork::ModelEditorHost* host = nullptr;
};

class CanSignalsModelTraits : public vork::FieldTraits<CanSetupSignal>
{
public:
    using EditorFunction = std::function<wxWindow*(CanSetupSignal&, const CanCellEditRequest&)>;
    struct ColumnInfo
    {
        const char* helpId = "";
        vork::String widthSample;
        int alignment = -1; ///< -1: the table's default
        EditorFunction editor;
    };

    enum Kind { Normal, Obdii };
    /// The columns of the kind, in display order.
    void build(Kind kind);

    const ColumnInfo* column(int column) const;
    std::vector<vork::String> widthSamples() const;
    int alignmentOf(int column) const;

    /// Runs one edit: the flag set meanwhile, the setter, the cell announced, then the edit ended
    /// when it commits.
    void runEdit(const CanCellEditRequest& request, bool commit, const std::function<void()>& call);

    int defaultAlignment = 0;
    vork::String placeholder = "-";
    vork::gui::wx::Icon signalIcon;
    vork::gui::wx::Icon infoIcon;
    /// 2 decimal ids, 0 hexadecimal.
    std::uint8_t idFormat = 2;
    bool closeAfterCommit = true;
    bool editInProgress = false;
    CanReceiveTab* owner = nullptr;
    vork::GuardedPtr<AppCanIdEdit> keptIdEdit;
    std::vector<wxWeakRef<wxWindow>> reusable;

private:
    void addSignalColumn(std::int32_t number, const char* helpId, const char* title);
    void addNormalColumns();
    wxWindow* idEditor(CanSetupSignal& signal, const CanCellEditRequest& request);

    std::vector<ColumnInfo> info_;
};

/// Shared by both row models.
class ReceiveSignalsModel : public vork::VectorModel<CanSetupSignal, CanSignalsModelTraits>,
                            public vork::gui::wx::ModelEditorFactory,
                            public vork::ModelSortPolicy
{
public:
    ~ReceiveSignalsModel() override;

    /// The first row with the same channel, or -1.
    int indexOf(const CanSetupSignal& signal) const;
    /// Whether the rows hold other channels than the list, or in another order.
    bool differsFrom(const std::vector<vork::GuardedPtr<Channel>>& channels) const;
    /// Empties the rows, announcing their removal.
    void clearRows();
    /// Replaces the rows; announces nothing.
    void assignRows(const std::vector<vork::GuardedPtr<Channel>>& channels);
    /// The sorted multiplex indexes of the rows of that id whose source holds one.
    std::vector<std::uint32_t> multiplexIndexes(vork::CanId id) const;
    /// The renderer of the rows (made once, shared afterwards).
    vork::RCPtr<vork::gui::wx::IGridCellRenderer> cellRenderer();

    std::uint32_t flags(const vork::ModelIndex& index) const override;

    // --- vork::gui::wx::ModelEditorFactory
    wxWindow* createEditor(wxWindow* parent, vork::Model* model, const vork::ModelIndex& index,
        const vork::EditorAlignment& alignment, vork::ModelEditorHost* host) override;
    void destroyEditor(wxWindow* editor, vork::Model* model, const vork::ModelIndex& index,
        const vork::EditorAlignment& alignment, vork::ModelEditorHost* host) override;

    // --- vork::ModelSortPolicy: by display text, ignoring case
    void sort(vork::Model* source, vork::ModelRowMap& rowMap, int column, vork::ModelSortMode mode) override;

protected:
    explicit ReceiveSignalsModel(CanSignalsModelTraits::Kind kind);

private:
    vork::RCPtr<vork::gui::wx::IGridCellRenderer> renderer_;
};

class CanSignalsModel final : public ReceiveSignalsModel
{
public:
    CanSignalsModel();
};

class ObdiiSignalsModel final : public ReceiveSignalsModel
{
public:
    ObdiiSignalsModel();
};

/// The value type's name ("Signed Integer", ...; empty for other values).
vork::String dbcDataTypeText(std::uint8_t type);
/// "Fast", "Medium", "Slow", "Very Slow"; empty for other values.
vork::String requestRateText(std::uint8_t rate);
