// GraphicBitmapPanel: the "Images" page of the configure tab: the setup's graphics as a list of
// thumbnails beside their file name, resolution, stored size, users and a zoomable preview, with
// delete, replace, merge, import, export and delete-unused commands (each one undo step).
#pragma once

#include <functional>
#include <vector>

#include "trelliq/dock/app_panel.h"
#include "trelliq/gauges/graphic_source.h"

class Graphic;
class GraphicGrid;
class GraphicModel;
class ZoomControls;
class ZoomedBitmapView;

namespace vork::gui::wx {
class Button;
class LabelSelectable;
class Splitter;
} // namespace vork::gui::wx

/// The texts the right pane shows.
struct GraphicInfo
{
    vork::String fileName;
    vork::String resolution;
    vork::String size;
    vork::String whereUsed;
};

/// The folder dialog of a multiple export (title, start folder; empty when cancelled); tests replace it.
using GraphicFolderChooser = std::function<vork::String(const vork::String&, const vork::String&)>;
GraphicFolderChooser& graphicFolderChooser();

class GraphicBitmapPanel : public AppPanel
{
public:
    explicit GraphicBitmapPanel(wxWindow* parent);
    /// Stores the sash position.
    ~GraphicBitmapPanel() override;

    void setSetup(std::shared_ptr<Setup> setup) override;
    /// A graphic element of the setup: its row becomes the only selection (true).
    bool showItem(const void* item) override;

    void refreshSelection();
    void updateButtons();
    void updatePreview();
    std::vector<vork::GuardedPtr<GraphicSource>> selectedGraphics() const;
    vork::GuardedPtr<Graphic> singleSelectedGraphic() const;
    GraphicInfo graphicInfo(int row) const;
    GraphicInfo selectionInfo() const;
    void selectRow(int row);

    void deleteGraphics();
    void replaceGraphic();
    void mergeGraphics();
    void importGraphic();
    void exportGraphics();
    void deleteUnusedGraphics();

    GraphicGrid* list() const { return list_; }
    vork::gui::wx::Splitter* splitter() const { return splitter_; }
    ZoomedBitmapView* preview() const { return preview_; }
    vork::gui::wx::LabelSelectable* fileNameText() const { return values_[0]; }
    vork::gui::wx::LabelSelectable* resolutionText() const { return values_[1]; }
    vork::gui::wx::LabelSelectable* sizeText() const { return values_[2]; }
    vork::gui::wx::LabelSelectable* whereUsedText() const { return values_[3]; }
    vork::gui::wx::Button* deleteButton() const { return delete_; }
    vork::gui::wx::Button* replaceButton() const { return replace_; }
    vork::gui::wx::Button* mergeButton() const { return merge_; }
    vork::gui::wx::Button* importButton() const { return import_; }
    vork::gui::wx::Button* exportButton() const { return export_; }
    vork::gui::wx::Button* deleteUnusedButton() const { return deleteUnused_; }

private:
    GraphicModel* graphics() const;
    /// False when the image could not be written.
    static bool saveGraphicImage(const Graphic& graphic, vork::String& path);
    void dropDeadRows();

    vork::GuardedPtr<GraphicModel> model_;
    vork::gui::wx::Splitter* splitter_ = nullptr;
    GraphicGrid* list_ = nullptr;
    vork::gui::wx::LabelSelectable* values_[4] = {};
    vork::gui::wx::Button* delete_ = nullptr;
    vork::gui::wx::Button* replace_ = nullptr;
    vork::gui::wx::Button* merge_ = nullptr;
    vork::gui::wx::Button* import_ = nullptr;
    vork::gui::wx::Button* export_ = nullptr;
    vork::gui::wx::Button* deleteUnused_ = nullptr;
    ZoomedBitmapView* preview_ = nullptr;
    ZoomControls* zoom_ = nullptr;
    vork::Connection modelChanged_;
    vork::Connection rowsInserted_;
    vork::Connection rowsRemoved_;
};

/// Points every reference entry that points at from at to instead (same key).
void redirectGraphicReferences(SetupItem& from, SetupItem& to);
