// Editors of a colour map: the gradient strip, the compact picker row of the property editor and
// the dialog that chooses the preset and the start and end values.
#pragma once

#include <memory>

#include "trelliq/gauges/colour_map.h"
#include "vork/gui/canvas.h"
#include "vork/gui/dialog.h"
#include "vork/signals/signal.h"
#include "vork/widgets/panel.h"

#include <wx/bitmap.h>

class wxChoice;

namespace vork::gui::wx {
class Button;
class DoubleEdit;
} // namespace vork::gui::wx

/// A preset drawn as a horizontal strip: one row of pixels, recomputed only when the width or the
/// preset changes, stretched over the panel.
class ColourGradientPanel : public vork::gui::wx::Panel
{
public:
    explicit ColourGradientPanel(wxWindow* parent, long style = 0);
    ~ColourGradientPanel() override;

    /// Takes the map's preset (start and end play no part in the drawing) and repaints.
    void setColourMap(const ColourMap& map);
    const ColourMapGradient& gradient() const { return gradient_; }
    /// Draws the strip stretched over an area of that size.
    void drawStrip(wxDC& dc, const wxSize& size);
    /// The cached row of pixels; null before the first drawing and after a change of the map.
    const wxBitmap& strip() const { return strip_; }

    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    ColourMapGradient gradient_;
    wxBitmap strip_;
    vork::gui::wx::Canvas canvas_;
};

/// A row with the map's strip (or a text instead of it) and a "..." button that opens the dialog.
class ColourMapPicker : public vork::gui::wx::Panel
{
public:
    ColourMapPicker(wxWindow* parent, const ColourMap& map = ColourMap(), long style = 0);
    ~ColourMapPicker() override;

    /// Shows the strip of a preset, or "{None}" for preset 0.
    void setColourMap(const ColourMap& map);
    const ColourMap& colourMap() const { return map_; }
    /// Shows "{Multiple}" instead of the strip.
    void showMultiple();
    /// What the "..." button does: the dialog with the map (preset 0 offered as preset 1); a map
    /// confirmed with a change is taken and announced.
    void pickColourMap();

    ColourGradientPanel* stripPanel() const { return strip_; }
    vork::gui::wx::Label* label() const { return label_; }
    vork::gui::wx::Button* button() const { return button_; }

    vork::Signal<ColourMap> colourMapChanged;

private:
    ColourMap map_;
    ColourGradientPanel* strip_ = nullptr;
    vork::gui::wx::Label* label_ = nullptr;
    vork::gui::wx::Button* button_ = nullptr;
};

/// "Configure Colour Map": the preset list, the start and end values and a preview strip.
class ColourMapPickerDialog : public vork::gui::wx::Dialog
{
public:
    explicit ColourMapPickerDialog(wxWindow* parent);
    ~ColourMapPickerDialog() override;

    void setColourMap(const ColourMap& map);
    /// The edited map.
    const ColourMap& colourMap() const { return map_; }

    wxChoice* presetList() const { return presets_; }
    vork::gui::wx::DoubleEdit* startEdit() const { return start_; }
    vork::gui::wx::DoubleEdit* endEdit() const { return end_; }
    ColourGradientPanel* preview() const { return preview_; }

private:
    /// The map from the controls; the preview follows it.
    void takeControls();

    ColourMap map_;
    wxChoice* presets_ = nullptr;
    vork::gui::wx::DoubleEdit* start_ = nullptr;
    vork::gui::wx::DoubleEdit* end_ = nullptr;
    ColourGradientPanel* preview_ = nullptr;
};
