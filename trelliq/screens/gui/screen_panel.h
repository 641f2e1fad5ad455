// ScreenPanel: the canvas on which one page of the setup's screen is shown and edited: zoom and fit,
// the page image, selection outlines and resize handles; clicks, rubber bands, moves, resizes,
// keyboard nudges, dropped gauge types and the main window's editing commands.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>

#include "trelliq/dock/app_panel.h"
#include "trelliq/gauges/gauge_geometry.h"
#include "trelliq/screens/gui/rubber_band.h"
#include "trelliq/screens/gui/selection_handles.h"
#include "trelliq/screens/gui/zoom_controls.h"
#include "trelliq/screens/gui/zoom_painter.h"
#include "trelliq/setup/setup_node.h"
#include "vork/gui/drag_drop.h"
#include "vork/gui/native_image.h"
#include "vork/gui/shadow.h"
#include "vork/signals/guarded.h"

class CacheContext;
class wxImage;
class Gauge;
class GaugeSelection;
class MultiProperties;
class Properties;
class Screen;
class ScreenImage;
class ScreenPage;
class SetupUndoScope;

namespace vork::gui::wx {
class AnimTimer;
class UiAction;
} // namespace vork::gui::wx

namespace vork {
class Settings;
}

/// One page number, the argument of the page signals.
struct PageEventArgs
{
    std::uint16_t page = 0;
};

class ScreenPanel : public AppPanel,
                    public vork::gui::wx::IDragHandler,
                    public SetupUpdateListener,
                    public ZoomControlsTarget
{
public:
    /// The cache context is what the screen library's duplicate and import dialogs use (may be
    /// null: no import, duplicate without previews from the cache).
    explicit ScreenPanel(wxWindow* parent, CacheContext* context = nullptr);
    ~ScreenPanel() override;

    // --- what the screen library commands need of the owner
    /// Where the library dialogs keep their settings; null: the user settings.
    void setDialogSettings(vork::Settings* settings) { dialogSettings_ = settings; }
    /// Saves a page copied out as a screen package (asking where); true when saved.
    using PackageSaver = std::function<bool(std::shared_ptr<Setup>)>;
    void setPackageSaver(PackageSaver saver) { packageSaver_ = std::move(saver); }
    /// The page as a screen package through the package saver; false without page or saver, when
    /// the saver declines, or when the copy fails (the user is told).
    bool exportScreenPage();

    // --- setup and page
    void setSetup(std::shared_ptr<Setup> setup) override;
    void showPage(std::uint16_t number);
    std::uint16_t currentPage() const { return pageNumber_; }
    ScreenPage* page() const { return page_; }
    /// The shown page's selection; without a page one process-wide empty selection.
    GaugeSelection& selection();
    /// The setup's screen size, 320 x 240 without a setup.
    wxSize screenSize() const;
    vork::String pageDisplayName() const;
    /// Selects the page's gauge of the item; false when there is none.
    bool selectGaugeOfItem(SetupItem* item);

    // --- view
    double scale() const override { return scale_; }
    void setScale(double scale) override;
    bool autoScale() const override { return fit_; }
    void setAutoScale(bool on) override;
    void setViewOffset(double x, double y);
    /// The scrolled window's view start in pixels.
    void setScrollOrigin(const wxPoint& viewStart);
    double effectiveScale() const { return effScale_; }
    double effectiveOffsetX() const { return effX_; }
    double effectiveOffsetY() const { return effY_; }
    /// Fit, margin and client size as the fit mode computes them (scale, offset x, offset y).
    static void fitView(const wxSize& client, const wxSize& screen, int margin, double& scale, double& x, double& y);
    wxPoint toPage(const wxPoint& window) const;
    wxRect toWindow(const GaugeRect& rect) const;
    void refresh();
    /// Draws what the canvas shows into the DC (the client area's size).
    void render(wxDC& dc);
    wxBitmap renderToBitmap();

    // --- properties
    /// The property set the property form shows: the page's properties with nothing selected,
    /// else the selected gauges'; null without a setup.
    MultiProperties* properties() const { return properties_.get(); }

    // --- animation
    /// Subscribed to the shared animation clock (while gauges are selected or the page animates).
    bool animating() const { return animating_; }
    /// One clock tick: the selection outlines march on (only they are redrawn); an animated page
    /// is drawn again.
    void onAnimationTick();
    int outlinePhase() const { return outline_.phase(); }

    // --- status text and context menu
    /// "x, y" of the page point under a window point inside the screen, else empty; shown in the
    /// main window's status bar.
    void updateStatusText(const wxPoint& window);
    const vork::String& statusText() const { return statusText_; }
    /// The context menu's actions come through `findScreenAction` (screen_actions.h).
    /// The context menu's action ids in order, "-" for a separator.
    static const std::vector<const char*>& contextMenuActions();
    void fillContextMenu(vork::gui::wx::MenuPopup& menu, int second, wxContextMenuEvent* event) override;

    // --- layout lock and placement
    void setLayoutLocked(bool locked);
    bool layoutLocked() const { return locked_; }
    void setPlacementType(std::uint16_t type);
    std::uint16_t placementType() const { return placementType_; }
    const SelectionHandles& handles() const { return handles_; }

    // --- editing
    /// "Add Gauge" / "Add %0 Gauge": a gauge of the type at the page point with its default size
    /// (centred on the point when asked), then selected.
    std::shared_ptr<Gauge> addGaugeAt(std::uint16_t type, GaugePoint point, bool centred = false);
    /// Below the last selected gauge, else in the middle of the screen.
    std::shared_ptr<Gauge> addGaugeOfType(std::uint16_t type);
    /// The type of a "<tq:create_gauge type="N"/>" text; false for any other text.
    static bool parseCreateGauge(const vork::String& text, std::uint16_t& type);
    /// A click at a window point: the top-most top-level gauge there is selected (added with Ctrl).
    void clickAt(const wxPoint& window, bool ctrl);
    /// A key press as the canvas answers it.
    void keyPressed(int keyCode, bool ctrl, bool alt);
    /// Presses the left button at a window point: armAt, then the drag registry takes the press.
    void pressAt(const wxPoint& window);
    /// Places an armed gauge type (true), else arms a resize on a handle or a move on a selected gauge.
    bool armAt(const wxPoint& window);
    bool moveArmed() const { return moveArmed_; }
    std::uint32_t resizeEdges() const { return resizeEdges_; }

    // --- IDragHandler (points in screen coordinates)
    bool startsAtOnce(const vork::gui::wx::DragState& state) override;
    void onDragStart(const vork::gui::wx::DragState& state) override;
    void onDragMove(const vork::gui::wx::DragState& state) override;
    bool onDrop(bool cancelled, const vork::gui::wx::DragState& state) override;
    void onDragEnd(bool cancelled, const vork::gui::wx::DragState& state) override;
    void onClick(const vork::gui::wx::DragState& state) override;

    // --- the main window's commands
    void selectAll() override;
    void selectNone() override;
    void cut() override;
    void copy() override;
    void paste() override;
    bool deleteSelection(bool checkState) override;
    void group() override;
    void ungroup() override;
    void raiseSelection() override;
    void lowerSelection() override;
    void raiseSelectionToTop() override;
    void lowerSelectionToBottom() override;
    void selectPrevious() override;
    void selectNext() override;
    void clearScreen() override;
    void duplicateScreen() override;
    void importScreen() override;
    void exportScreen() override;
    void enableScreen() override;
    bool canCut() override;
    bool canCopy() override;
    bool canPaste() override;
    bool canDelete() override;
    bool canSelectAll() override { return true; }
    bool canSelectNone() override { return true; }
    bool canGroup() override;
    bool canUngroup() override;
    bool canRaise() override;
    bool canLower() override;
    bool canRaiseToTop() override;
    bool canLowerToBottom() override;
    bool canSelectNextPrevious() override { return true; }
    bool canClearScreen() override { return page_ != nullptr; }
    bool canDuplicateScreen() override { return page_ != nullptr; }
    bool canImportScreen() override { return page_ != nullptr && context_ != nullptr; }
    bool canExportScreen() override { return page_ != nullptr && packageSaver_ != nullptr; }
    bool canEnableScreen() override;

    // --- SetupUpdateListener
    void beginUpdate() override { }
    void endUpdate(bool changed) override;

    vork::Signal<GaugeSelection*> selectionChanged;
    vork::Signal<PageEventArgs> pageContentChanged;
    vork::Signal<std::uint16_t> currentPageChanged;
    vork::Signal<> autoScaleChanged;
    vork::Signal<> enterPressed;
    vork::Signal<> placementDone;

private:
    void recomputeView();
    void invalidate();
    void onSelectionChanged();
    void onContentChanged();
    void connectSelection();
    wxPoint toWindowPoint(const wxPoint& screen) const { return ScreenToClient(screen); }
    void moveStep(const wxPoint& window);
    void resizeStep(const wxPoint& window, const wxPoint& start);
    void updateCursor(const wxPoint& window);
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeave(wxMouseEvent& event);
    void setStatus(const vork::String& text);
    void onKeyDown(wxKeyEvent& event);
    void onKeyUp(wxKeyEvent& event);
    void onDragQuery(vork::gui::wx::DragDropEvent& event);
    void onDrop(vork::gui::wx::DragDropEvent& event);
    void endPendingMacro();
    void updateAnimationTimer();
    /// The page image at a whole-number zoom of 2 or more, enlarged once per change; false when
    /// the zoom is not such a one (the caller draws scaled).
    bool drawWholeZoom(ZoomPainter& painter, wxDC& dc);
    void enlargeBitmap(const wxImage& small, int zoom);
    void enlargeNative(const wxImage& small, int zoom);
    void updateProperties();
    void clearProperties();
    bool pageAnimated() const;

    CacheContext* context_ = nullptr;
    vork::Settings* dialogSettings_ = nullptr;
    PackageSaver packageSaver_;
    Screen* screen_ = nullptr;
    ScreenPage* page_ = nullptr;
    std::uint16_t pageNumber_ = 0;
    std::unique_ptr<ScreenImage> image_;
    bool imageDirty_ = true;
    wxBitmap zoomed_;
    vork::gui::wx::NativeImage zoomedNative_;
    int zoomedFactor_ = 0;
    bool zoomedStale_ = true;
    bool fit_ = false;
    double scale_ = 1.0;
    double offsetX_ = 0.0;
    double offsetY_ = 0.0;
    double effScale_ = 1.0;
    double effX_ = 0.0;
    double effY_ = 0.0;
    wxPoint scrollOrigin_;
    RubberBandSelect rubberBand_;
    bool rubberBandRunning_ = false;
    bool moveArmed_ = false;
    bool moving_ = false;
    GaugePoint dragOrigin_;
    SelectionHandles handles_;
    std::uint32_t resizeEdges_ = 0;
    vork::gui::wx::DropShadow shadow_;
    vork::Connection selectionConnection_;
    vork::Connection pagesConnection_;
    vork::Connection pageConnection_;
    std::unique_ptr<SetupUndoScope> pendingMacro_;
    bool bandScopeOpen_ = false;
    SelectionOutline outline_;
    std::uint16_t placementType_ = 0;
    bool locked_ = false;
    bool listening_ = false;
    vork::RefCountedGuardedPtr<vork::gui::wx::AnimTimer> animation_;
    bool animating_ = false;
    vork::String statusText_;
    std::unique_ptr<MultiProperties> properties_;
    std::unique_ptr<Properties> pageProperties_;
};
