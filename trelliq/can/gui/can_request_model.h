// CanRequestModel: the grid model of the CAN request page, one row per request item of the selected
// port (the frames the display sends at start-up, periodically or in answer to a received id), with
// its name, when it is sent, its id, length and eight data bytes. Edits go through the request
// item's undoable setters and the channel's rename.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/weakref.h>

#include "trelliq/can/can_transmit.h"
#include "vork/grid/grid_interfaces_wx.h"
#include "vork/gui/dialog.h"
#include "vork/model/list_model.h"
#include "vork/widgets/icon.h"

class AppCanIdEdit;

namespace vork::gui::wx {
class IGridCellRenderer;
}

class CanRequestModelTraits : public vork::FieldTraits<CanRequestItem>
{
public:
    CanRequestModelTraits();

    struct Choice
    {
        vork::String text;
        int value;
    };
    /// "Startup Only", "Every 20ms" ... "Every 1000ms", "Respond To..." (-1).
    static std::vector<Choice> whenChoices();
    /// "Rsp: <id>", "Startup Only" or "Every <n>ms".
    vork::String whenText(const CanRequestItem& item) const;

    std::vector<vork::String> widthSamples() const;

    /// 0 hexadecimal ids, 2 decimal ones.
    std::uint8_t idFormat = 2;
    bool closeAfterCommit = true;
    bool updating = false;
    vork::gui::wx::Icon rowIcon;
    vork::GuardedPtr<AppCanIdEdit> keptIdEdit;
    std::vector<wxWeakRef<wxWindow>> reusable;

    /// Asks for a respond-to id: (OK, id). The respond-to dialog unless a test replaces it.
    std::function<std::pair<bool, std::uint32_t>(wxWindow* parent, std::uint32_t id)> askRespondTo;

    struct Request
    {
        wxWindow* parent = nullptr;
        vork::Model* model = nullptr;
        vork::ModelIndex index;
        vork::EditorAlignment alignment;
        vork::ModelEditorHost* host = nullptr;
    };
    using EditorFunction = std::function<wxWindow*(CanRequestItem&, const Request&)>;
    std::vector<EditorFunction> editors;
    std::vector<vork::String> samples;
    std::vector<int> alignments;

    void runEdit(const Request& request, bool close, const std::function<void()>& call);

private:
    wxWindow* idEditor(CanRequestItem& item, const Request& request);
};

class CanRequestModel final : public vork::VectorModel<CanRequestItem, CanRequestModelTraits>,
                              public vork::gui::wx::ModelEditorFactory,
                              public vork::ModelSortPolicy
{
public:
    CanRequestModel();
    ~CanRequestModel() override;

    /// The row of the item's channel, or -1.
    int indexOf(const CanRequestItem& item) const;
    /// Replaces the rows when they hold other channels or another order; true when it did.
    bool replaceRows(const std::vector<CanRequestItem>& items);
    vork::RCPtr<vork::gui::wx::IGridCellRenderer> cellRenderer();

    std::uint32_t flags(const vork::ModelIndex& index) const override;
    wxWindow* createEditor(wxWindow* parent, vork::Model* model, const vork::ModelIndex& index,
        const vork::EditorAlignment& alignment, vork::ModelEditorHost* host) override;
    void destroyEditor(wxWindow* editor, vork::Model* model, const vork::ModelIndex& index,
        const vork::EditorAlignment& alignment, vork::ModelEditorHost* host) override;
    void sort(vork::Model* source, vork::ModelRowMap& rowMap, int column, vork::ModelSortMode mode) override;

private:
    vork::RCPtr<vork::gui::wx::IGridCellRenderer> renderer_;
};

/// The modal question for the id a request answers.
class RespondToDialog final : public vork::gui::wx::Dialog
{
public:
    RespondToDialog(wxWindow* parent, std::uint32_t id);
    AppCanIdEdit* edit() const { return edit_; }
    /// (OK pressed, the entered id).
    static std::pair<bool, std::uint32_t> ask(wxWindow* parent, std::uint32_t id);

private:
    AppCanIdEdit* edit_ = nullptr;
};
