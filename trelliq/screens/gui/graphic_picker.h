// Graphic pickers: a panel that shows the graphic source a property or a selector entry names and
// offers to choose one of the setup's graphics, to load a picture file, to reload it from its file
// or to clear it. GraphicPicker is the one-line form for property editors, GraphicPickerLarge the
// drawn form for the selector table; GraphicPickerDialog is the "Select Graphic" dialog. Also the
// picture file dialogs and the reload helpers of the graphics page.
#pragma once

#include <functional>
#include <memory>

#include "trelliq/gauges/graphic_source.h"
#include "trelliq/setup/setup_node.h"
#include "vork/gui/dialog.h"
#include "vork/signals/signal.h"
#include "vork/widgets/panel.h"

class Graphic;
class GraphicListModel;
class GraphicModel;
class GraphicModelRenderer;
class GraphicSourceModel;
class Setup;

namespace vork::gui::wx {
class BitmapButton;
class Button;
class ButtonEdit;
class CheckBox;
class ReflowGrid;
} // namespace vork::gui::wx

/// What a picture file dialog is asked.
struct ImageFileRequest
{
    bool save = false;
    vork::String title;
    vork::String filter;
    vork::String folder;
    vork::String fileName;
};
/// Shows the file dialog and answers the chosen path (empty when cancelled); tests replace it.
using ImageFileChooser = std::function<vork::String(const ImageFileRequest&)>;
ImageFileChooser& imageFileChooser();

/// The open dialog "Select Image File" and the save dialog "Save Image File". They start in the
/// folder of the current path, else the folder last chosen ("GraphicPickerBase/folder"), else the
/// documents folder; the chosen file's folder is remembered.
vork::String askImageFileToOpen(const vork::String& currentPath);
vork::String askImageFileToSave(const vork::String& currentPath);

/// Runs the action; its exceptions end in an error message box on the window. False when it threw.
bool runReportingErrors(wxWindow* window, const std::function<void()>& action);

/// Reloads the graphic from its source file, or warns "Source file could not be found: %0".
void reloadGraphicFromSource(Graphic& graphic, wxWindow* window);
/// The setup's graphic of that file name reloaded, else the file added; empty for an empty path.
vork::GuardedPtr<Graphic> loadOrReloadGraphicFile(Setup& setup, const vork::String& path, wxWindow* window);

class GraphicPickerBase : public vork::gui::wx::Panel, public SetupNodeListener
{
public:
    explicit GraphicPickerBase(wxWindow* parent);
    ~GraphicPickerBase() override;

    /// The source the user picked or cleared; the owner writes it.
    vork::Signal<const vork::GuardedPtr<GraphicSource>&> sourcePicked;

    /// The model the dialog offers: the given one, else the setup's graphic model.
    virtual void setSetup(std::shared_ptr<Setup> setup, GraphicSourceModel* model = nullptr);
    /// An empty or dead source shows the null source.
    virtual void setSource(const vork::GuardedPtr<GraphicSource>& source);
    virtual void showMultipleValues() { }
    virtual void browse();
    virtual void reload();
    virtual void clear();
    virtual void selectFromDialog();
    virtual void updateEnabled();

    /// The setup's graphic of that file name, else the null source.
    void selectByPath(const vork::String& path);
    /// Loads a picture file into the setup and picks it (see the header comment of the class).
    void loadFile(const vork::String& path);
    vork::GuardedPtr<Graphic> currentGraphic() const;
    const vork::GuardedPtr<GraphicSource>& source() const { return source_; }
    const std::shared_ptr<Setup>& setup() const { return setup_; }
    GraphicSourceModel* model() const { return model_.get(); }

    vork::gui::wx::BitmapButton* reloadButton() const { return reload_; }
    vork::gui::wx::BitmapButton* openButton() const { return open_; }
    vork::gui::wx::BitmapButton* clearButton() const { return clear_; }

    /// Width and height a picked graphic should have; 0 x 0 for any.
    int requiredWidth = 0;
    int requiredHeight = 0;

    void onNodeEvent(const SetupNodeEvent& event) override;

protected:
    void createActionButtons();
    void pick(const vork::GuardedPtr<GraphicSource>& source);

private:
    std::shared_ptr<Setup> setup_;
    vork::GuardedPtr<GraphicSource> source_;
    SetupItemPtr listened_;
    vork::GuardedPtr<GraphicSourceModel> model_;
    vork::gui::wx::BitmapButton* reload_ = nullptr;
    vork::gui::wx::BitmapButton* open_ = nullptr;
    vork::gui::wx::BitmapButton* clear_ = nullptr;
};

/// A read-only text field with "..." and the three action buttons.
class GraphicPicker : public GraphicPickerBase
{
public:
    explicit GraphicPicker(wxWindow* parent);
    void setSource(const vork::GuardedPtr<GraphicSource>& source) override;
    void showMultipleValues() override;
    void updateEnabled() override;
    vork::gui::wx::ButtonEdit* edit() const { return edit_; }

private:
    vork::gui::wx::ButtonEdit* edit_ = nullptr;
};

/// A drawn preview of the graphic with the more, reload, open and clear buttons beside it.
class GraphicPickerLarge : public GraphicPickerBase
{
public:
    explicit GraphicPickerLarge(wxWindow* parent);
    void setSource(const vork::GuardedPtr<GraphicSource>& source) override;
    void showMultipleValues() override;
    void updateEnabled() override;
    vork::gui::wx::Panel* preview() const { return preview_; }
    vork::gui::wx::BitmapButton* moreButton() const { return more_; }

private:
    vork::gui::wx::BitmapButton* more_ = nullptr;
    vork::gui::wx::Panel* preview_ = nullptr;
};

/// "Select Graphic": the model's graphics as tiles; with a filter size, only the graphics of that
/// size while "Show %0x%1 only" is ticked.
class GraphicPickerDialog : public vork::gui::wx::Dialog
{
public:
    GraphicPickerDialog(
        wxWindow* parent, GraphicSourceModel* model, const vork::String& title, int filterWidth, int filterHeight);
    ~GraphicPickerDialog() override;

    void selectSource(const vork::GuardedPtr<GraphicSource>& source);
    /// The source chosen with OK.
    const vork::GuardedPtr<GraphicSource>& choice() const { return choice_; }
    /// Both take the grid's current cell as the choice, then close with OK.
    void accept() override;
    void runGuarded(wxCommandEvent& event) override;
    void applyFilter();

    GraphicSourceModel* shownModel() const;
    vork::gui::wx::CheckBox* sizeFilter() const { return sizeFilter_; }
    vork::gui::wx::ReflowGrid* grid() const { return grid_; }
    vork::gui::wx::Button* okButton() const { return ok_; }
    /// The shown model's row of the grid's current cell; -1 when none.
    int currentRow() const;

private:
    void rebuildFilteredList();
    void takeChoice();

    vork::GuardedPtr<GraphicSourceModel> model_;
    vork::RefCountedGuardedPtr<GraphicListModel> filtered_;
    bool showingFiltered_ = false;
    vork::GuardedPtr<GraphicSource> choice_;
    int filterWidth_;
    int filterHeight_;
    vork::gui::wx::CheckBox* sizeFilter_ = nullptr;
    vork::gui::wx::ReflowGrid* grid_ = nullptr;
    vork::gui::wx::Button* ok_ = nullptr;
    vork::gui::wx::Button* cancel_ = nullptr;
};
