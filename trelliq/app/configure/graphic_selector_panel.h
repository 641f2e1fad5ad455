// GraphicSelectorPanel: the "Image Selectors" page of the configure tab: the list of the setup's
// graphic selectors beside the selector editor. The list is a small one of its own (add, delete,
// select) until the channel list panel exists.
#pragma once

#include "trelliq/dock/app_panel.h"

class Channel;
class ChannelFilterModel;
class GraphicSelectorEditor;

namespace vork::gui::wx {
class Button;
class ModelGridAuto;
class Splitter;
} // namespace vork::gui::wx

class GraphicSelectorPanel : public AppPanel
{
public:
    /// The channel filter word of graphic selectors and the channel kind the list adds.
    static constexpr std::uint32_t kSelectorFilter = 0x4000;
    static constexpr int kSelectorKind = 10;

    explicit GraphicSelectorPanel(wxWindow* parent);
    /// Stores both sash positions.
    ~GraphicSelectorPanel() override;

    void setSetup(std::shared_ptr<Setup> setup) override;
    /// A listed selector's item (or its channel's) becomes the selected row (true).
    bool showItem(const void* item) override;
    void onSelectionChanged();
    /// A new selector, selected.
    void addSelector();
    void deleteSelected();
    /// The selectors of the selected rows, in row order.
    std::vector<vork::GuardedPtr<Channel>> selectedSelectors() const;

    vork::gui::wx::ModelGridAuto* list() const { return list_; }
    GraphicSelectorEditor* editor() const { return editor_; }
    vork::gui::wx::Splitter* mainSplitter() const { return main_; }
    vork::gui::wx::Splitter* editorSplitter() const { return editorSplitter_; }
    vork::gui::wx::Button* addButton() const { return add_; }
    vork::gui::wx::Button* deleteButton() const { return delete_; }

private:
    ChannelFilterModel* selectors() const;

    vork::gui::wx::Splitter* main_ = nullptr;
    vork::gui::wx::Splitter* editorSplitter_ = nullptr;
    vork::gui::wx::ModelGridAuto* list_ = nullptr;
    vork::gui::wx::Button* add_ = nullptr;
    vork::gui::wx::Button* delete_ = nullptr;
    GraphicSelectorEditor* editor_ = nullptr;
    vork::RefCountedGuardedPtr<ChannelFilterModel> model_;
};
