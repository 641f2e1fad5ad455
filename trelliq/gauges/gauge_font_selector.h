// Editors of a gauge's font: the compact selector row of the property editor (face with completion,
// bold, italic, a "..." button and the size) and the dialog that lists every installed face.
#pragma once

#include <memory>

#include "trelliq/gauges/gauge_font.h"
#include "vork/gui/dialog.h"
#include "vork/signals/signal.h"
#include "vork/widgets/panel.h"

class wxStaticText;
class GaugeFontFacesModel;

namespace vork::gui::wx {
class AutoCompleteHandler;
class BitmapToggleButton;
class Button;
class AbstractModelGrid;
class GridKbdFindController;
class SpinBox;
class TextEdit;
} // namespace vork::gui::wx

class GaugeFontSelector : public vork::gui::wx::Panel
{
public:
    /// Main thread only (the faces model).
    GaugeFontSelector(
        wxWindow* parent, const vork::String& dialogTitle, const GaugeFont& font, long style = 0);
    ~GaugeFontSelector() override;

    /// Shows and stores the font, the size clamped to 2 .. 999; false (nothing stored) for a font
    /// without face or size. Emits nothing.
    bool setGaugeFont(const GaugeFont& font);
    const GaugeFont& gaugeFont() const { return font_; }
    /// A text in grey in the face field (fonts that differ across selected gauges).
    void showGreyedText(const vork::String& text);
    /// The "..." button: the font dialog; an accepted usable font is taken and announced.
    void pickFont();
    /// The face of that row of the faces model, taken and announced; other rows are ignored.
    void chooseFace(int row);
    /// Committing the face field: empty puts the stored font back, an installed face (exact name)
    /// is chosen, anything else changes nothing.
    void commitFace(const vork::String& text);

    vork::gui::wx::TextEdit* faceEdit() const { return face_; }
    vork::gui::wx::BitmapToggleButton* boldButton() const { return bold_; }
    vork::gui::wx::BitmapToggleButton* italicButton() const { return italic_; }
    vork::gui::wx::SpinBox* sizeBox() const { return size_; }
    vork::gui::wx::Button* pickerButton() const { return picker_; }
    vork::gui::wx::AutoCompleteHandler* completion() const { return completion_.get(); }

    vork::Signal<GaugeFont> fontChanged;

private:
    void styleToggled();
    void showCompletion(const vork::String& text);

    vork::String title_;
    GaugeFont font_;
    GaugeFontFacesModel& faces_;
    vork::gui::wx::TextEdit* face_ = nullptr;
    vork::gui::wx::BitmapToggleButton* bold_ = nullptr;
    vork::gui::wx::BitmapToggleButton* italic_ = nullptr;
    vork::gui::wx::Button* picker_ = nullptr;
    vork::gui::wx::SpinBox* size_ = nullptr;
    std::unique_ptr<vork::gui::wx::AutoCompleteHandler> completion_;
};

class GaugeFontDialog : public vork::gui::wx::Dialog
{
public:
    /// Main thread only (the faces model).
    GaugeFontDialog(wxWindow* parent, const vork::String& title, const GaugeFont& font);
    ~GaugeFontDialog() override;

    /// Selects the face's row (when installed), shows size and style and updates the preview.
    void setGaugeFont(const GaugeFont& font);
    /// The edited font.
    const GaugeFont& font() const { return font_; }

    vork::gui::wx::AbstractModelGrid* facesGrid() const { return grid_; }
    vork::gui::wx::SpinBox* sizeBox() const { return size_; }
    vork::gui::wx::BitmapToggleButton* boldButton() const { return bold_; }
    vork::gui::wx::BitmapToggleButton* italicButton() const { return italic_; }
    wxStaticText* preview() const { return preview_; }
    /// The face of the grid's first selected row; empty when none is selected.
    vork::String selectedFace() const;

private:
    void updatePreview();
    void styleToggled();

    GaugeFont font_;
    GaugeFontFacesModel& faces_;
    vork::gui::wx::AbstractModelGrid* grid_ = nullptr;
    vork::gui::wx::SpinBox* size_ = nullptr;
    vork::gui::wx::BitmapToggleButton* bold_ = nullptr;
    vork::gui::wx::BitmapToggleButton* italic_ = nullptr;
    wxStaticText* preview_ = nullptr;
    /// A face typed in the list chooses the row that starts with it; Return there answers Ok.
    std::unique_ptr<vork::gui::wx::GridKbdFindController> find_;
};
