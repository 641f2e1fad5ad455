// GraphicResizeDialog: the options of a resized copy of a graphic with a live preview. The caller
// adds the copy with the options the dialog hands back after OK.
#pragma once

#include <memory>

#include "trelliq/gauges/graphic_rescale.h"
#include "vork/gui/dialog.h"
#include "vork/signals/guarded.h"

// Lets the user set up a rescale and see its result before accepting it. The caller creates the
// dialog, passes a GraphicResizeRequest to setRequest() and reads options() after OK. A changed
// option goes through onOptionChanged() or onScaleChanged() to updateEnabled() and
// updatePreview(), which renders with the very settings options() returns. The dialog only reads
// the graphic and leaves the setup alone.
class Graphic;
class Setup;
class ZoomControls;
class ZoomedBitmapView;

namespace vork::gui::wx {
class Button;
class CheckBox;
class ColourPicker;
class SpinBoxDouble;
} // namespace vork::gui::wx

struct GraphicResizeRequest
{
    // A guarded pointer, as the graphic can be deleted while the dialog is open; updatePreview()
    // checks it at each rendering.
    vork::GuardedPtr<Graphic> graphic;
    // Not used by the dialog itself. It travels with the request for the caller and keeps the
    // setup alive as long as the request is held.
    std::shared_ptr<Setup> setup;
    int width = 0;
    int height = 0;
};

class GraphicResizeDialog : public vork::gui::wx::Dialog
{
public:
    GraphicResizeDialog(wxWindow* parent, const vork::String& title);
    /// Stores the geometry.
    ~GraphicResizeDialog() override;

    void setRequest(const GraphicResizeRequest& request);
    const GraphicResizeRequest& request() const { return request_; }
    /// What the controls say, sized to the request.
    GraphicRescaleSettings options() const;

    void updateEnabled();
    void updatePreview();

    vork::gui::wx::CheckBox* autoFitBox() const { return autoFit_; }
    vork::gui::wx::CheckBox* aspectBox() const { return aspect_; }
    vork::gui::wx::SpinBoxDouble* scaleXBox() const { return scaleX_; }
    vork::gui::wx::SpinBoxDouble* scaleYBox() const { return scaleY_; }
    vork::gui::wx::SpinBoxDouble* offsetXBox() const { return offsetX_; }
    vork::gui::wx::SpinBoxDouble* offsetYBox() const { return offsetY_; }
    vork::gui::wx::ColourPicker* colourPicker() const { return colour_; }
    vork::gui::wx::CheckBox* transparentBox() const { return transparent_; }
    ZoomedBitmapView* preview() const { return preview_; }
    ZoomControls* zoomControls() const { return zoom_; }

private:
    void onScaleChanged(bool x);
    void onOptionChanged();

    GraphicResizeRequest request_;
    // True while onScaleChanged() runs, so that copying a scale to the other box does not start a
    // second pass.
    bool updating_ = false;
    // This and the controls below are child windows: wxWidgets destroys them with the dialog, so
    // they are never deleted here.
    vork::gui::wx::CheckBox* autoFit_ = nullptr;
    vork::gui::wx::CheckBox* aspect_ = nullptr;
    vork::gui::wx::SpinBoxDouble* scaleX_ = nullptr;
    vork::gui::wx::SpinBoxDouble* scaleY_ = nullptr;
    vork::gui::wx::SpinBoxDouble* offsetX_ = nullptr;
    vork::gui::wx::SpinBoxDouble* offsetY_ = nullptr;
    vork::gui::wx::ColourPicker* colour_ = nullptr;
    vork::gui::wx::CheckBox* transparent_ = nullptr;
    ZoomedBitmapView* preview_ = nullptr;
    ZoomControls* zoom_ = nullptr;
    vork::gui::wx::Button* ok_ = nullptr;
    vork::gui::wx::Button* cancel_ = nullptr;
};
