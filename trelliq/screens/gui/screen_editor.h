// ScreenEditor: the page canvas in a scrolled window above a toolbar with page stepping, snap and
// zoom controls; zoom (per screen size) and snap choices are kept in the user settings.
#pragma once

#include <cstdint>
#include <memory>

#include <wx/scrolwin.h>

#include "trelliq/screens/gui/screen_panel.h"
#include "trelliq/screens/gui/screen_preview_model.h"
#include "vork/widgets/panel.h"

class CacheContext;
class wxComboBox;
class wxMouseEvent;

namespace vork {
class Settings;
namespace gui::wx {
class BitmapButton;
class BitmapToggleButton;
class Button;
class Slider;
class TextEdit;
} // namespace gui::wx
} // namespace vork

class ScreenEditor : public vork::gui::wx::Panel
{
public:
    /// settings may be null (nothing is loaded or saved).
    /// The cache context goes to the canvas (the screen library's dialogs).
    ScreenEditor(wxWindow* parent, vork::Settings* settings, CacheContext* context = nullptr);
    ~ScreenEditor() override;

    ScreenPanel& canvas() const { return *canvas_; }
    ScreenPreviewModel& previews() { return previews_; }
    void setSetup(std::shared_ptr<Setup> setup);

    // --- zoom
    int zoomPercent() const;
    void setZoomPercent(double percent);
    void zoomIn();
    void zoomOut();
    void setAutoScale(bool on);
    void onSliderMoved(double position);
    void onZoomTextEntered(const vork::String& text);
    /// Ctrl + wheel: rotation and delta of the wheel event, the mouse point in canvas pixels.
    void wheelZoom(int rotation, int delta, const wxPoint& canvasPoint);
    void updateZoomControls();
    /// Fit toggle and slider from the canvas (re-entry guarded), then the zoom text and snap controls.
    void refreshViewControls();
    double sliderPosition() const { return sliderPosition_; }

    // --- snap (the grid settings)
    bool snapEnabled() const { return snapEnabled_; }
    std::uint32_t snapSize() const { return snapSize_; }
    void setSnapEnabled(bool on);
    /// 0 becomes 5; the box text is rewritten only when it differs from the number.
    void setSnapSize(std::uint32_t size);
    /// The box's text as an unsigned decimal number, 5 when it is none.
    void onSnapSizeEntered();
    void updateSnapControls();
    std::uint32_t gridSize() const { return snapSize(); }
    void setGridSize(std::uint32_t size) { setSnapSize(size); }
    bool snapToGrid() const { return snapEnabled(); }
    void setSnapToGrid(bool on) { setSnapEnabled(on); }

    // --- pages
    /// To the page delta places away in the screen's page order; nothing past either end.
    void stepPage(int delta);
    void onPageButtonWheel(int rotation, int delta);
    std::shared_ptr<Gauge> addGaugeOfType(std::uint16_t type) { return canvas_->addGaugeOfType(type); }

    // --- canvas layout
    void layoutCanvas();
    void centreCanvas();
    void refreshCanvas();

    // --- settings
    void loadSettings();
    void saveSettings();

    vork::gui::wx::BitmapToggleButton* snapToggle() const { return snapToggle_; }
    wxComboBox* snapSizeBox() const { return snapBox_; }
    vork::gui::wx::BitmapToggleButton* fitToggle() const { return fitToggle_; }
    vork::gui::wx::TextEdit* zoomText() const { return zoomText_; }
    vork::gui::wx::Button* pageButton() const { return pageButton_; }
    vork::gui::wx::BitmapButton* previousPageButton() const { return prev_; }
    vork::gui::wx::BitmapButton* nextPageButton() const { return next_; }
    wxScrolledWindow* scrolledWindow() const { return scrolled_; }
    /// The row of page and zoom controls below the canvas.
    wxWindow* toolbar() const { return bar_; }
    /// Narrower than its controls need, the editor cuts its toolbar at the right instead of
    /// squeezing the controls below their own least sizes.
    bool Layout() override;

    vork::Signal<GaugeSelection*> selectionChanged;
    vork::Signal<PageEventArgs> pageContentChanged;
    vork::Signal<std::uint16_t> currentPageChanged;
    vork::Signal<> pageButtonClicked;

private:
    void updatePageButton(std::uint16_t page);
    void applySnapToSelection();
    void setSlider(double position);
    vork::String zoomKey() const;
    void onCanvasSize(wxSizeEvent& event);
    void onCanvasWheel(wxMouseEvent& event);

    vork::Settings* settings_;
    wxScrolledWindow* scrolled_ = nullptr;
    wxWindow* bar_ = nullptr;
    ScreenPanel* canvas_ = nullptr;
    vork::gui::wx::BitmapButton* prev_ = nullptr;
    vork::gui::wx::Button* pageButton_ = nullptr;
    vork::gui::wx::BitmapButton* next_ = nullptr;
    vork::gui::wx::BitmapToggleButton* snapToggle_ = nullptr;
    wxComboBox* snapBox_ = nullptr;
    vork::gui::wx::BitmapToggleButton* fitToggle_ = nullptr;
    vork::gui::wx::TextEdit* zoomText_ = nullptr;
    vork::gui::wx::BitmapButton* zoomOut_ = nullptr;
    vork::gui::wx::Slider* slider_ = nullptr;
    vork::gui::wx::BitmapButton* zoomIn_ = nullptr;
    ScreenPreviewModel previews_;
    double sliderPosition_ = 0.5;
    bool updating_ = false;
    bool snapEnabled_ = true;
    std::uint32_t snapSize_ = 5;
};
