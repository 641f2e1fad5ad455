// The page canvas: setup, page and selection following, view, painting and editing.
#include "trelliq/screens/gui/screen_panel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>

#include <unistd.h>

#include <wx/dcbuffer.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/weakref.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "trelliq/screens/gui/screen_actions.h"
#include "trelliq/gauges/gauge.h"
#include "trelliq/gauges/gauge_group.h"
#include "trelliq/gauges/gauge_model.h"
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/gauges/page_properties.h"
#include "trelliq/gauges/screen_graphics.h"
#include "platform/ui/ui.h"
#include "trelliq/screens/gui/library_dialog.h"
#include "trelliq/screens/screen_image.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_undo_scope.h"
#include "vork/base/exception.h"
#include "vork/base/format.h"
#include "vork/gui/anim_timer.h"
#include "vork/gui/menu.h"
#include "vork/gui/native_image.h"
#include "vork/gui/ui_action.h"
#include "vork/files/paths.h"
#include "vork/thread/app.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/text_edit.h"

namespace {

// Stands in when there is no page or no gauge model, so that selection() can return a reference
// and its callers need no null check. One object serves all panels; it is not deleted, so it stays
// usable while windows are torn down at exit.
GaugeSelection& emptySelection()
{
    static GaugeSelection* selection = new GaugeSelection();
    return *selection;
}

// Converts a length given for 96 DPI to the window's DPI, dropping the fraction: 8 pixels stay 8
// at 96 DPI and become 12 at 144.
int scaledPixels(const wxWindow* window, int pixels)
{
    return static_cast<int>(pixels * vork::gui::wx::getDpi(window) / 96u);
}

} // namespace

// The panel starts without a setup or page. setSetup brings both; until then the canvas paints its
// background, and commands that need a page return early.
ScreenPanel::ScreenPanel(wxWindow* parent, CacheContext* context)
    : AppPanel(parent, wxBORDER_NONE | wxWANTS_CHARS | wxTAB_TRAVERSAL, "AppPanel")
    , context_(context)
    , shadow_(0, 1.0)
{
    // The panel paints its whole area itself through a buffered DC, which needs this background
    // style. Together with the empty erase handler below it prevents flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxColour(128, 128, 128));
    // The selection's bulk commands freeze the application's top window unless it is frozen.
    if (!TopWindowFreeze::hasHook())
        TopWindowFreeze::setHook([]() -> std::function<void()> {
            wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
            // An empty function tells the caller that there is nothing to undo. Because a window
            // that is already frozen is left alone, its Freeze and Thaw calls stay paired.
            if (!top || top->IsFrozen())
                return {};
            top->Freeze();
            // The window may be destroyed before the returned function runs, so it is held weakly.
            wxWeakRef<wxWindow> held(top);
            return [held] {
                if (held)
                    held->Thaw();
            };
        });
    shadow_.setRadius(scaledPixels(this, 8));
    rubberBand_.setWindow(this);
    rubberBand_.rectChanged.connect(this, [this](wxRect band) {
        const wxPoint a = toPage(band.GetTopLeft());
        // Built from position plus size, because GetBottomRight is one pixel short: a band at 10
        // with width 40 ends at 50, while GetRight gives 49.
        const wxPoint b = toPage(wxPoint(band.x + band.width, band.y + band.height));
        selection().selectInRect({ a.x, a.y, b.x - a.x, b.y - a.y });
    });
    Bind(wxEVT_SIZE, &ScreenPanel::onSize, this);
    Bind(wxEVT_PAINT, &ScreenPanel::onPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) { });
    Bind(wxEVT_LEFT_DOWN, &ScreenPanel::onLeftDown, this);
    Bind(wxEVT_MOTION, &ScreenPanel::onMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &ScreenPanel::onLeave, this);
    Bind(wxEVT_KEY_DOWN, &ScreenPanel::onKeyDown, this);
    Bind(wxEVT_KEY_UP, &ScreenPanel::onKeyUp, this);
    Bind(vork::gui::wx::EVT_DRAG_QUERY, &ScreenPanel::onDragQuery, this);
    Bind(vork::gui::wx::EVT_DRAG_DROP, &ScreenPanel::onDrop, this);
}

ScreenPanel::~ScreenPanel()
{
    // A running drag is ended as cancelled first, while the selection, the rubber band and the
    // undo scope still exist.
    if (vork::gui::wx::DragEventHandler::isDragging(this))
        vork::gui::wx::DragEventHandler::endDragNow(true);
    // An exception that left a destructor would end the program, so failures while closing the
    // undo step and the recording are dropped and the rest of the teardown still runs.
    try {
        endPendingMacro();
        if (bandScopeOpen_) {
            bandScopeOpen_ = false;
            selection().endRecording();
        }
    } catch (...) {
    }
    if (listening_ && setup())
        setup()->removeSetupListener(this);
    selectionConnection_.disconnect();
    pagesConnection_.disconnect();
    pageConnection_.disconnect();
    if (animation_)
        animation_->tick.disconnect(static_cast<const vork::GuardedObject*>(this));
    properties_.reset();
    pageProperties_.reset();
}

// --- setup and page

void ScreenPanel::setSetup(std::shared_ptr<Setup> setup)
{
    if (setup == this->setup())
        return;
    // The listener has to be removed from the old setup before AppPanel::setSetup replaces it,
    // since setup() returns the new one afterwards.
    if (listening_ && this->setup()) {
        this->setup()->removeSetupListener(this);
        listening_ = false;
    }
    pagesConnection_.disconnect();
    pageConnection_.disconnect();
    selectionConnection_.disconnect();
    // The selection signal is already disconnected here, so clearing the old page's selection does
    // not call onSelectionChanged halfway through the switch.
    if (page_ && page_->hasGaugeModel())
        page_->gaugeModel().selection().clear();
    // Both property sets were built with the old setup's pointer, so they are released before that
    // setup is let go.
    properties_.reset();
    pageProperties_.reset();
    screen_ = nullptr;
    // With page_ null, showPage below does not return early, even if the new setup's first page
    // has the number that was shown before.
    page_ = nullptr;
    pageNumber_ = 0;
    AppPanel::setSetup(setup);
    if (setup) {
        screen_ = &setup->screen();
        properties_ = std::make_unique<MultiProperties>(setup.get());
        image_ = std::make_unique<ScreenImage>(*setup->screenGraphics());
        image_->allocate(*screen_);
        // A setup without pages leaves page_ null; render then draws just the background.
        if (!screen_->numbers().empty())
            showPage(screen_->numbers().front());
        pagesConnection_ = screen_->pagesChanged.connect(this, [this] { onContentChanged(); });
        // Changes to other pages are ignored here; pagesChanged above is followed whatever page is
        // shown.
        pageConnection_ = screen_->pageChanged.connect(this, [this](unsigned short n) {
            if (n == pageNumber_)
                onContentChanged();
        });
        setup->addSetupListener(this);
        listening_ = true;
    } else {
        image_.reset();
    }
    recomputeView();
    imageDirty_ = true;
    updateAnimationTimer();
    refresh();
}

void ScreenPanel::showPage(std::uint16_t number)
{
    // The page_ test lets a number that was not found earlier be looked up again.
    if (number == pageNumber_ && page_)
        return;
    // What is typed in the focused field of the shown page's form is committed first: the page
    // buttons and the page button's wheel take no focus, so the field would keep it while the form
    // is built anew for the other page, and its text would be lost with it.
    if (page_)
        if (auto* edit = dynamic_cast<vork::gui::wx::TextEdit*>(wxWindow::FindFocus()))
            edit->commit();
    pageNumber_ = number;
    // The form and the selection are cleared while page_ still points to the old page, because
    // selection() returns the selection of whichever page is current. The signal is moved to the
    // new page's selection after that.
    clearProperties();
    selection().clear();
    selectionConnection_.disconnect();
    // An unknown number gives a null page. The canvas is then empty, yet currentPageChanged is
    // still emitted with that number.
    page_ = screen_ ? screen_->page(number) : nullptr;
    connectSelection();
    pageProperties_.reset();
    if (page_) {
        pageProperties_ = std::make_unique<Properties>(setup().get());
        buildPageProperties(*page_, *pageProperties_);
    }
    updateProperties();
    invalidate();
    currentPageChanged.emit(number);
}

void ScreenPanel::connectSelection()
{
    if (!page_ || !page_->hasGaugeModel())
        return;
    selectionConnection_ = page_->gaugeModel().selection().selectionChanged.connect(
        this, [this](const vork::ModelSelection&) { onSelectionChanged(); });
}

// The reference belongs to the page shown at the time of the call. After a page or setup change it
// must be fetched again.
GaugeSelection& ScreenPanel::selection()
{
    if (page_ && page_->hasGaugeModel())
        return page_->gaugeModel().selection();
    return emptySelection();
}

wxSize ScreenPanel::screenSize() const
{
    // A plausible size without a setup, so that the fit calculation has real dimensions to work
    // with.
    if (!screen_)
        return { 320, 240 };
    const auto [width, height] = screen_->displaySize();
    return { width, height };
}

vork::String ScreenPanel::pageDisplayName() const
{
    // Without a page or setup the name is the bare page number.
    if (!page_ || !setup())
        return vork::FormatArgs(vork::String("%0")).argNumber(pageNumber_).str();
    return Screen::displayName(*setup(), pageNumber_);
}

bool ScreenPanel::selectGaugeOfItem(SetupItem* item)
{
    // On either failure the present selection is left untouched; it is cleared only once the gauge
    // has been found.
    if (!page_ || !page_->hasGaugeModel())
        return false;
    std::shared_ptr<Gauge> gauge = page_->gaugeModel().gaugeForItem(item);
    if (!gauge)
        return false;
    selection().clear();
    selection().add(gauge);
    return true;
}

void ScreenPanel::onSelectionChanged()
{
    invalidate();
    // Paints the new outlines at once, before the property form is rebuilt, so the canvas does not
    // wait for the form.
    Update();
    updateProperties();
    selectionChanged.emit(&selection());
}

void ScreenPanel::onContentChanged()
{
    invalidate();
    // Gauges that the change deleted must leave the selection before the form, the listeners and
    // the transform bounds use it.
    if (selection().dropDeletedGauges())
        updateProperties();
    pageContentChanged.emit(PageEventArgs { pageNumber_ });
    // refresh places the handles from the transform bounds, so the bounds are worked out anew
    // first.
    selection().recomputeTransformBounds();
    refresh();
}

void ScreenPanel::endUpdate(bool changed)
{
    if (!changed)
        return;
    if (selection().dropDeletedGauges())
        updateProperties();
    if (properties_) {
        // The form may still show an object that the update removed. Reading it then throws, and
        // the form is emptied instead of passing the error on.
        try {
            properties_->refresh();
        } catch (const vork::ObjectExpiredException&) {
            clearProperties();
        }
    }
    imageDirty_ = true;
    Refresh(false);
}

void ScreenPanel::updateProperties()
{
    if (!properties_)
        return;
    // The form combines the page's own properties with the selection's, so without a page it is
    // emptied.
    if (page_ && pageProperties_)
        properties_->showSelection(*pageProperties_, selection());
    else
        clearProperties();
}

void ScreenPanel::clearProperties()
{
    // A form that is already empty returns here, so repeated calls emit no further change signal.
    if (!properties_ || properties_->empty())
        return;
    properties_->clear();
    properties_->changed.emit();
}

// --- view

void ScreenPanel::fitView(const wxSize& client, const wxSize& screen, int margin, double& scale, double& x, double& y)
{
    const int cw = client.x;
    const int ch = client.y;
    double aw = cw;
    double ah = ch;
    // The margin is the total for both sides, so 20 leaves 10 on each. A client area no larger
    // than the margin is used whole, which keeps the available size from turning negative.
    if (margin < cw && margin < ch) {
        aw = cw - margin;
        ah = ch - margin;
    }
    // The smaller ratio makes the whole screen fit, and the rest is split evenly. A client of 1000
    // x 600 with margin 20 and a 320 x 240 screen gives min(980/320, 580/240) = 2.417, x = 113.3
    // and y = 10. The lower bound of 1 avoids a division by zero.
    scale = std::min(aw / std::max(screen.x, 1), ah / std::max(screen.y, 1));
    x = (cw - scale * screen.x) / 2.0;
    y = (ch - scale * screen.y) / 2.0;
}

// Derives effScale_, effX_ and effY_, which drawing and hit testing use. scale_ and the offsets
// hold the fixed zoom and survive while fitting is on. Call this after changing any of them, the
// fit flag or the client size.
void ScreenPanel::recomputeView()
{
    if (!fit_) {
        effScale_ = scale_;
        effX_ = offsetX_;
        effY_ = offsetY_;
        return;
    }
    fitView(GetClientSize(), screenSize(), scaledPixels(this, 20), effScale_, effX_, effY_);
    // An empty client area gives a scale of 0, and toPage divides by effScale_, so the fixed zoom
    // takes its place.
    if (effScale_ <= 0.0)
        effScale_ = scale_;
}

void ScreenPanel::setScale(double scale)
{
    // A fixed zoom ends fitting. Unlike setAutoScale, this emits no autoScaleChanged.
    fit_ = false;
    scale_ = scale;
    recomputeView();
    imageDirty_ = true;
    refresh();
}

void ScreenPanel::setAutoScale(bool on)
{
    if (on == fit_)
        return;
    fit_ = on;
    imageDirty_ = true;
    // Has to follow the change of fit_, which decides where the view comes from. Turning fitting
    // off returns to the last fixed zoom, not to the fitted one.
    recomputeView();
    if (!fit_)
        scale_ = effScale_ > 0.0 ? scale_ : 1.0;
    refresh();
    autoScaleChanged.emit();
}

void ScreenPanel::setViewOffset(double x, double y)
{
    // While fitting is on, the offset is merely stored; it takes effect when a fixed zoom is used
    // again.
    offsetX_ = x;
    offsetY_ = y;
    recomputeView();
    imageDirty_ = true;
    refresh();
}

void ScreenPanel::setScrollOrigin(const wxPoint& viewStart)
{
    // The origin is kept negated: a view scrolled to (30, 10) stores (-30, -10), which toWindow
    // adds and toPage subtracts. Nothing is repainted here.
    scrollOrigin_ = wxPoint(-viewStart.x, -viewStart.y);
}

wxPoint ScreenPanel::toPage(const wxPoint& p) const
{
    // Undoes toWindow. With scale 2, effX_ 10 and origin -30, window x 50 becomes (50 + 30 - 10) /
    // 2 = 35. The cast cuts towards zero, so a point less than one page pixel left of or above the
    // page also gives 0.
    const double inverse = 1.0 / effScale_;
    return { static_cast<int>((p.x - scrollOrigin_.x - effX_) * inverse),
        static_cast<int>((p.y - scrollOrigin_.y - effY_) * inverse) };
}

wxRect ScreenPanel::toWindow(const GaugeRect& r) const
{
    // The scroll origin is added after the cast to whole pixels. drawWholeZoom places the page by
    // the same rule, so the shadow and the page line up.
    return { static_cast<int>(r.x * effScale_ + effX_) + scrollOrigin_.x,
        static_cast<int>(r.y * effScale_ + effY_) + scrollOrigin_.y, static_cast<int>(r.width * effScale_),
        static_cast<int>(r.height * effScale_) };
}

bool ScreenPanel::pageAnimated() const
{
    return page_ && page_->hasGaugeModel() && page_->gaugeModel().root().isAnimated();
}

// Connects to the shared timer while something moves: the selection outline or an animated gauge.
// Acting only when the need changes keeps the tick from being connected twice and ensures that
// animation_ is set when it is disconnected.
void ScreenPanel::updateAnimationTimer()
{
    const bool wanted = !selection().isEmpty() || pageAnimated();
    if (wanted == animating_)
        return;
    animating_ = wanted;
    if (wanted) {
        if (!animation_)
            animation_ = vork::gui::wx::AnimTimer::shared();
        animation_->tick.connect(this, [this] { onAnimationTick(); });
    } else {
        animation_->tick.disconnect(static_cast<const vork::GuardedObject*>(this));
        animation_ = nullptr;
    }
}

void ScreenPanel::onAnimationTick()
{
    if (!selection().isEmpty()) {
        outline_.advance();
        // The outline is a one-pixel frame around each gauge: only those strips are drawn again.
        for (const std::shared_ptr<Gauge>& gauge : selection().gauges()) {
            wxRect r = toWindow(gauge->rect());
            // Must match the rectangle that render outlines. For a gauge of 200 x 100 window
            // pixels, the four strips cover about 600 pixels instead of more than 20,000.
            r.Inflate(1, 1);
            RefreshRect(wxRect(r.x, r.y, r.width, 1), false);
            RefreshRect(wxRect(r.x, r.GetBottom(), r.width, 1), false);
            RefreshRect(wxRect(r.x, r.y, 1, r.height), false);
            RefreshRect(wxRect(r.GetRight(), r.y, 1, r.height), false);
        }
    }
    // An animated page changes inside its gauges too, so its image is rendered anew on every tick.
    if (pageAnimated())
        invalidate();
}

// For changes to what the page shows: the image is marked stale and rendered at the next paint.
// refresh alone is enough when just the view or the handles changed.
void ScreenPanel::invalidate()
{
    updateAnimationTimer();
    imageDirty_ = true;
    refresh();
}

void ScreenPanel::refresh()
{
    wxRect r = toWindow(selection().transformBounds());
    r.Inflate(4, 4);
    // The handles are laid out in window pixels, 4 outside the selection. Painting and hit testing
    // both use this layout, so it has to follow each change of view or selection.
    handles_.layout(r, this);
    Refresh(false);
}

// Draws from back to front: background, shadow, page, selection outlines, handles. The painter
// lives in its own block so that it is finished before the outlines and handles go straight to the
// DC.
void ScreenPanel::render(wxDC& dc)
{
    {
        ZoomPainter painter(dc);
        painter.clear(GetBackgroundColour());
        if (image_ && image_->bitmap().IsOk() && page_) {
            // Rendering waits until a paint needs it, so several invalidations in a row cost one
            // rendering. The enlarged copy is marked stale along with it.
            if (imageDirty_) {
                image_->renderEditing(*page_);
                imageDirty_ = false;
                zoomedStale_ = true;
            }
            const wxSize size = screenSize();
            // the page covers the shadow's middle
            shadow_.draw(dc, toWindow({ 0, 0, size.x, size.y }), false);
            if (!drawWholeZoom(painter, dc)) {
                painter.setTransform(effScale_, effX_ + scrollOrigin_.x, effY_ + scrollOrigin_.y);
                painter.drawBitmap(image_->bitmap());
            }
        }
        painter.endGraphics();
    }
    // Outlines are drawn in window pixels on top of the page, so they keep their thickness at
    // every zoom.
    for (const std::shared_ptr<Gauge>& gauge : selection().gauges()) {
        wxRect r = toWindow(gauge->rect());
        r.Inflate(1, 1);
        outline_.draw(dc, r);
    }
    // A locked layout still shows what is selected but offers no handles.
    if (!locked_ && selection().hasResizableGauge())
        handles_.paint(dc);
}

bool ScreenPanel::drawWholeZoom(ZoomPainter& painter, wxDC& dc)
{
    // A whole-number zoom of 2 or more shows every page pixel as a square: the page image is
    // enlarged by repeating pixels once per change and then copied unscaled, much cheaper than a
    // scaled draw of the toolkit. Enlargements above 16 M pixels are left to the scaled draw. The
    // enlargement is made in the toolkit's own pixel format where the DC draws through one, so
    // that no conversion runs when it is shown.
    const int zoom = static_cast<int>(effScale_);
    const wxBitmap& page = image_->bitmap();
    // A zoom of 2.5 fails because it differs from its whole part 2. For a page of 320 x 240, zoom
    // 14 gives 15.1 million pixels and passes, while 15 gives 17.3 million and is refused. The
    // product is formed in long long, so it does not overflow int.
    if (effScale_ < 2.0 || effScale_ != zoom || zoom > 64
        || static_cast<long long>(page.GetWidth()) * page.GetHeight() * zoom * zoom > 16LL * 1024 * 1024)
        return false;
    const bool native = vork::gui::wx::hasNativeContext(dc);
    const bool ready = native ? zoomedNative_.isOk() : zoomed_.IsOk();
    // The enlarged copy is reused until the page image or the zoom changes, or until the DC needs
    // the other kind of bitmap. Scrolling therefore costs one copy.
    if (zoomedStale_ || zoomedFactor_ != zoom || !ready) {
        const wxImage small = page.ConvertToImage();
        if (native)
            enlargeNative(small, zoom);
        else
            enlargeBitmap(small, zoom);
        zoomedFactor_ = zoom;
        zoomedStale_ = false;
    }
    // The page goes straight to the DC from here on, so the painter's own drawing is ended first.
    painter.endGraphics();
    const int x = static_cast<int>(effX_) + scrollOrigin_.x;
    const int y = static_cast<int>(effY_) + scrollOrigin_.y;
    if (!native || !zoomedNative_.draw(dc, x, y))
        dc.DrawBitmap(zoomed_, x, y, false);
    return true;
}

void ScreenPanel::enlargeBitmap(const wxImage& small, int zoom)
{
    const int w = small.GetWidth();
    const int h = small.GetHeight();
    // The new image is not cleared, since the loops below write every byte of it.
    wxImage large(w * zoom, h * zoom, false);
    const unsigned char* from = small.GetData();
    unsigned char* to = large.GetData();
    const std::size_t rowBytes = static_cast<std::size_t>(w) * zoom * 3;
    for (int y = 0; y < h; ++y) {
        // Each source row fills zoom target rows: with w = 320 and zoom 3 a target row has 2880
        // bytes, and source row 2 starts at 2 * 3 * 2880 = 17280.
        unsigned char* row = to + static_cast<std::size_t>(y) * zoom * rowBytes;
        unsigned char* out = row;
        for (int x = 0; x < w; ++x, from += 3)
            for (int k = 0; k < zoom; ++k, out += 3) {
                out[0] = from[0];
                out[1] = from[1];
                out[2] = from[2];
            }
        // The first target row is built pixel by pixel and the others are copies of it, so k
        // starts at 1.
        for (int k = 1; k < zoom; ++k)
            std::memcpy(row + static_cast<std::size_t>(k) * rowBytes, row, rowBytes);
    }
    zoomed_ = wxBitmap(large, 24);
    // One of the two enlarged copies is kept at a time, which limits memory and makes the ready
    // test in drawWholeZoom choose the right one.
    zoomedNative_.reset();
}

void ScreenPanel::enlargeNative(const wxImage& small, int zoom)
{
    const int w = small.GetWidth();
    const int h = small.GetHeight();
    // An image of the right size is written over, so an animated page does not allocate a new one
    // for each frame.
    if (zoomedNative_.width() != w * zoom || zoomedNative_.height() != h * zoom || zoomedNative_.hasAlpha())
        zoomedNative_.create(w * zoom, h * zoom, false);
    // If the native image cannot be created, the ordinary bitmap is filled instead, and
    // drawWholeZoom falls back to it.
    if (!zoomedNative_.isOk()) {
        enlargeBitmap(small, zoom);
        return;
    }
    const unsigned char* from = small.GetData();
    const std::size_t rowBytes = static_cast<std::size_t>(w) * zoom * sizeof(std::uint32_t);
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = zoomedNative_.row(y * zoom);
        std::uint32_t* out = row;
        for (int x = 0; x < w; ++x, from += 3) {
            // Packs one opaque pixel with alpha in the top byte, then red, green and blue: 0x12,
            // 0x34, 0x56 become 0xFF123456.
            const std::uint32_t pixel = 0xFF000000u | (std::uint32_t { from[0] } << 16)
                | (std::uint32_t { from[1] } << 8) | from[2];
            for (int k = 0; k < zoom; ++k)
                *out++ = pixel;
        }
        for (int k = 1; k < zoom; ++k)
            std::memcpy(zoomedNative_.row(y * zoom + k), row, rowBytes);
    }
    zoomedNative_.changed();
    zoomed_ = wxBitmap();
}

wxBitmap ScreenPanel::renderToBitmap()
{
    const wxSize size = GetClientSize();
    // A bitmap needs at least one pixel each way, so an empty client area still gives a valid
    // result.
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1), 24);
    {
        // The DC has to let go of the bitmap before it is returned, hence the inner block.
        wxMemoryDC dc(bitmap);
        render(dc);
    }
    return bitmap;
}

void ScreenPanel::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    render(dc);
}

void ScreenPanel::onSize(wxSizeEvent& event)
{
    // A fitted view depends on the client size, and the handles depend on the view, so both are
    // updated before the event is passed on.
    recomputeView();
    refresh();
    event.Skip();
}

// --- layout lock and placement

void ScreenPanel::setLayoutLocked(bool locked)
{
    // Moving, resizing, cut, paste and delete check this flag. Selecting and copying stay
    // possible.
    locked_ = locked;
    Refresh(false);
}

void ScreenPanel::setPlacementType(std::uint16_t type)
{
    // A type other than 0 makes the next press on the canvas place a gauge, after which armAt sets
    // it back to 0.
    placementType_ = type;
    Refresh(false);
}

// --- editing

std::shared_ptr<Gauge> ScreenPanel::addGaugeAt(std::uint16_t type, GaugePoint point, bool centred)
{
    if (!setup())
        return nullptr;
    // Adding the gauge and setting its rectangle belong to one undo step. The step gets a more
    // exact text once the gauge's class is known.
    SetupUndoScope macro(*setup(), vork::translate("Add Gauge"));
    std::shared_ptr<Gauge> gauge;
    if (page_ && page_->hasGaugeModel()) {
        selection().clear();
        // at the type's own size: a needle centres itself and takes its length from it
        gauge = page_->gaugeModel().addGauge(type, { point.x, point.y, 0, 0 });
        if (gauge) {
            selection().clear();
            selection().add(gauge);
        }
    }
    if (gauge) {
        const GaugeSize size = gauge->defaultSize();
        gauge->setRect({ point.x, point.y, size.width, size.height });
        if (centred) {
            // the gauge may keep another size than its default: centre the one it took
            const GaugeRect r = gauge->rect();
            // With the point at (160, 120), a gauge of 101 x 60 goes to (110, 90). One 400 wide
            // would start at -40 and is held at 0, so the top left corner stays on the page.
            gauge->setRect({ std::max<std::int32_t>(0, point.x - r.width / 2),
                std::max<std::int32_t>(0, point.y - r.height / 2), r.width, r.height });
        }
        macro.setText(vork::FormatArgs(vork::translate("Add %0 Gauge")).arg(gauge->classDisplayName()).str());
    }
    return gauge;
}

std::shared_ptr<Gauge> ScreenPanel::addGaugeOfType(std::uint16_t type)
{
    GaugePoint point;
    if (std::shared_ptr<Gauge> last = selection().last()) {
        const GaugeRect r = last->rect();
        // The new gauge starts on the bottom pixel row of the last selected one: with y = 10 and
        // height 21 that is y = 30.
        point = { r.x, r.y + r.height - 1 };
    } else {
        // in the middle of the screen: the gauge's own size about the screen's centre
        const wxSize size = screenSize();
        return addGaugeAt(type, { size.x / 2, size.y / 2 }, true);
    }
    return addGaugeAt(type, point);
}

// Accepts the create text as a whole, with spaces allowed around it. On false, type is left
// unchanged.
bool ScreenPanel::parseCreateGauge(const vork::String& text, std::uint16_t& type)
{
    static const std::regex pattern(R"re(^\s*<tq:create_gauge\s+type\s*=\s*"([0-9]{1,5})"\s*/>\s*$)re");
    std::smatch match;
    const std::string utf8 = vork::toUtf8(text);
    if (!std::regex_match(utf8, match, pattern))
        return false;
    // The pattern allows at most five digits, so the conversion cannot overflow. 65535 passes,
    // while 99999 matches the pattern but is refused by the range check.
    const unsigned long value = std::stoul(match[1].str());
    if (value > 0xFFFF)
        return false;
    type = static_cast<std::uint16_t>(value);
    return true;
}

void ScreenPanel::clickAt(const wxPoint& window, bool ctrl)
{
    GaugeSelection& s = selection();
    // The recording must be closed on each path, so the catch block ends it before passing the
    // exception on.
    s.beginRecording();
    try {
        // A plain click replaces the selection, and one on an empty spot leaves nothing selected.
        // With Ctrl the hit gauge is added to what is there.
        if (!ctrl)
            s.clear();
        if (page_ && page_->hasGaugeModel()) {
            const wxPoint p = toPage(window);
            if (Gauge* hit = page_->gaugeModel().hitTest({ p.x, p.y }, vork::ModelIndex()).get())
                s.add(hit->shared_from_this());
        }
    } catch (...) {
        s.endRecording();
        throw;
    }
    s.endRecording();
}

void ScreenPanel::keyPressed(int key, bool ctrl, bool alt)
{
    GaugeSelection& s = selection();
    // An arrow key moves by the snap size, such as 5 pixels, or by 1 when snapping is off or Ctrl
    // is held.
    const int step = ctrl ? 1 : (s.snapEnabled() ? static_cast<int>(s.snapSize()) : 1);
    GaugePoint delta;
    switch (key) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        enterPressed.emit();
        return;
    case WXK_ESCAPE:
        if (vork::gui::wx::DragEventHandler::isDragging(this))
            vork::gui::wx::DragEventHandler::endDragNow(true);
        return;
    case WXK_LEFT:
        // Alt with left or right walks through the gauges and returns before anything is moved.
        if (alt) {
            s.selectPrevious();
            return;
        }
        delta.x = -step;
        break;
    case WXK_RIGHT:
        if (alt) {
            s.selectNext();
            return;
        }
        delta.x = step;
        break;
    case WXK_UP:
        delta.y = -step;
        break;
    case WXK_DOWN:
        delta.y = step;
        break;
    default:
        break;
    }
    // Keys without a direction leave delta at zero and end here, as do a locked layout and an
    // empty selection.
    if (locked_ || s.isEmpty() || (delta.x == 0 && delta.y == 0))
        return;
    const bool snap = s.snapEnabled();
    const std::uint32_t size = s.snapSize();
    // Snapping is switched off for a Ctrl step so that the single pixel is not tied to the grid.
    // The saved settings are put back on success and on failure alike.
    if (ctrl)
        s.setSnapSettings(false, 5);
    try {
        s.reportChangeAll();
        s.beginTransform();
        s.moveBy(delta);
        s.refreshTransform();
        s.reportChangeAll();
    } catch (...) {
        s.setSnapSettings(snap, size);
        throw;
    }
    s.setSnapSettings(snap, size);
    refresh();
}

// A press that placed a gauge is used up. Otherwise a possible drag begins; what armAt found under
// the pointer decides later whether it moves, resizes or draws a rubber band.
void ScreenPanel::pressAt(const wxPoint& window)
{
    if (armAt(window))
        return;
    if (!vork::gui::wx::DragEventHandler::isDragging(this))
        vork::gui::wx::DragEventHandler::beginDrag(this, 1, ClientToScreen(window), nullptr);
}

bool ScreenPanel::armAt(const wxPoint& window)
{
    if (placementType_ != 0) {
        const wxPoint p = toPage(window);
        addGaugeAt(placementType_, { p.x, p.y });
        SetFocus();
        // One press places one gauge; the mode ends even if none could be added.
        placementType_ = 0;
        Refresh(false);
        placementDone.emit();
        return true;
    }
    SetFocus();
    // Leftovers from an earlier press are cleared, so that after this at most one of the two modes
    // is set. Handles are tested first and win over the gauge beneath them.
    moveArmed_ = false;
    resizeEdges_ = 0;
    GaugeSelection& s = selection();
    if (!locked_ && !s.isEmpty()) {
        const int handle = s.hasResizableGauge() ? handles_.hitTest(window) : -1;
        if (handle >= 0) {
            resizeEdges_ = handles_.handles()[static_cast<std::size_t>(handle)].edges;
        } else {
            const wxPoint p = toPage(window);
            moveArmed_ = static_cast<bool>(s.gaugeAt({ p.x, p.y }));
        }
    }
    return false;
}

void ScreenPanel::endPendingMacro()
{
    // Destroying the scope closes the undo step; without a pending one this does nothing.
    pendingMacro_.reset();
}

bool ScreenPanel::startsAtOnce(const vork::gui::wx::DragState&)
{
    return moveArmed_ || resizeEdges_ != 0;
}

void ScreenPanel::onDragStart(const vork::gui::wx::DragState& state)
{
    GaugeSelection& s = selection();
    s.beginTransform();
    // The origin is where the button went down, not where the drag was recognised, so the first
    // movement is not lost.
    const wxPoint origin = toPage(toWindowPoint(state.startPosition));
    dragOrigin_ = { origin.x, origin.y };
    if (moveArmed_ || resizeEdges_ != 0) {
        // A step left over from before is closed first, so that two drags do not end up nested in
        // one undo step.
        endPendingMacro();
        if (setup() && setup()->undoHandler())
            pendingMacro_ = std::make_unique<SetupUndoScope>(
                *setup(), vork::translate(moveArmed_ ? "Move Gauges" : "Resize Gauges"));
        moving_ = true;
        return;
    }
    rubberBandRunning_ = true;
    s.beginRecording();
    // Remembers that the recording is open, so that either onDragEnd or the destructor closes it,
    // and just once.
    bandScopeOpen_ = true;
    rubberBand_.onDragStart(state);
}

void ScreenPanel::moveStep(const wxPoint& window)
{
    if (locked_)
        return;
    GaugeSelection& s = selection();
    const wxPoint p = toPage(window);
    s.reportChangeAll();
    const GaugePoint applied = s.moveBy({ p.x - dragOrigin_.x, p.y - dragOrigin_.y });
    s.reportChangeAll();
    // The origin advances by what was really applied. If the mouse moved 7 and snapping allowed 5,
    // the other 2 stay in the difference and count towards the next step.
    dragOrigin_.x += applied.x;
    dragOrigin_.y += applied.y;
}

void ScreenPanel::resizeStep(const wxPoint& window, const wxPoint& start)
{
    if (locked_ || !page_)
        return;
    GaugeSelection& s = selection();
    const GaugeRect b = s.bounds();
    // Measured from the press rather than from the previous step, so rounding to page pixels does
    // not add up during the drag.
    const int dx = static_cast<int>((window.x - start.x) / effScale_);
    const int dy = static_cast<int>((window.y - start.y) / effScale_);
    int left = b.x;
    int top = b.y;
    int width = b.width;
    int height = b.height;
    if (resizeEdges_ & EdgeTop) {
        // The opposite edge stays put: with y = 50, height 40 and dy = 10, the height is 30 and
        // the top 60, so the bottom remains at 90. With dy = 60 the height stops at 1 and the top
        // at 89.
        height = std::max(b.height - dy, 1);
        top = b.y + b.height - height;
    }
    if (resizeEdges_ & EdgeLeft) {
        width = std::max(b.width - dx, 1);
        left = b.x + b.width - width;
    }
    if (resizeEdges_ & EdgeBottom)
        height = std::max(b.height + dy, 1);
    if (resizeEdges_ & EdgeRight)
        width = std::max(b.width + dx, 1);
    const wxSize size = screenSize();
    wxRect wanted(left, top, width, height);
    // The result is cut to the screen; if nothing of it is left, this step is skipped.
    wanted.Intersect(wxRect(0, 0, size.x, size.y));
    if (wanted.width <= 0 || wanted.height <= 0)
        return;
    s.reportChangeAll();
    s.resizeTo({ wanted.x, wanted.y, wanted.width, wanted.height }, resizeEdges_);
    s.reportChangeAll();
}

void ScreenPanel::onDragMove(const vork::gui::wx::DragState& state)
{
    const wxPoint p = toWindowPoint(state.position);
    if (resizeEdges_ != 0)
        resizeStep(p, toWindowPoint(state.startPosition));
    else if (moveArmed_)
        moveStep(p);
    else if (rubberBandRunning_)
        rubberBand_.onDragMove(state);
    refresh();
    // Paints at once, so the gauges or the band keep up with the mouse.
    Update();
}

bool ScreenPanel::onDrop(bool cancelled, const vork::gui::wx::DragState& state)
{
    // While a band runs, it decides about the drop itself; otherwise a move or resize counts as
    // dropped unless it was cancelled.
    if (rubberBandRunning_)
        return rubberBand_.onDrop(cancelled, state);
    return moving_ && !cancelled;
}

void ScreenPanel::onDragEnd(bool cancelled, const vork::gui::wx::DragState& state)
{
    GaugeSelection& s = selection();
    // The first failure is kept and thrown again at the end. The drag flags, the undo step and the
    // recording must be cleaned up even when finishing the transform or the band throws.
    std::exception_ptr failure;
    try {
        if (moving_) {
            if (cancelled) {
                // a cancelled move or resize puts the gauges back where the drag began
                s.reportChangeAll();
                s.cancelTransform();
                s.reportChangeAll();
            } else {
                s.refreshTransform();
            }
        }
        if (rubberBandRunning_)
            rubberBand_.onDragEnd(cancelled, state);
    } catch (...) {
        failure = std::current_exception();
    }
    moving_ = false;
    rubberBandRunning_ = false;
    moveArmed_ = false;
    resizeEdges_ = 0;
    // The flags are reset before this, and the cursor then shows what lies under the pointer after
    // the change.
    updateCursor(toWindowPoint(state.position));
    try {
        // a cancelled move or resize leaves no step behind
        if (cancelled && pendingMacro_)
            pendingMacro_->cancel();
        endPendingMacro();
        // The flag is cleared before the call, so if ending the recording throws, the destructor
        // does not try it again.
        if (bandScopeOpen_) {
            bandScopeOpen_ = false;
            s.endRecording();
        }
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    refresh();
    if (failure)
        std::rethrow_exception(failure);
}

void ScreenPanel::onClick(const vork::gui::wx::DragState& state)
{
    // The press armed a move or resize that did not become a drag, so both are dropped before the
    // click selects.
    moveArmed_ = false;
    resizeEdges_ = 0;
    // Without a mouse event in the state, the current state of the Ctrl key is asked for instead.
    const bool ctrl = state.mouseEvent ? state.mouseEvent->ControlDown() : wxGetKeyState(WXK_CONTROL);
    clickAt(toWindowPoint(state.position), ctrl);
}

void ScreenPanel::updateCursor(const wxPoint& window)
{
    if (locked_)
        return;
    // Checked in the order in which armAt acts: placement first, then a handle, then a selected
    // gauge, so the cursor announces what a press would do.
    if (placementType_ != 0) {
        SetCursor(wxCursor(wxCURSOR_CROSS));
        return;
    }
    GaugeSelection& s = selection();
    const int handle = s.hasResizableGauge() ? handles_.hitTest(window) : -1;
    if (handle >= 0) {
        handles_.setCursor(this, handle);
        return;
    }
    const wxPoint p = toPage(window);
    SetCursor(wxCursor(s.gaugeAt({ p.x, p.y }) ? wxCURSOR_SIZING : wxCURSOR_ARROW));
}

// --- events

void ScreenPanel::onLeftDown(wxMouseEvent& event)
{
    // The press is also passed on to the window's default handling.
    event.Skip();
    pressAt(event.GetPosition());
}

void ScreenPanel::onMotion(wxMouseEvent& event)
{
    updateCursor(event.GetPosition());
    updateStatusText(event.GetPosition());
    if (placementType_ != 0)
        Refresh(false);
    event.Skip();
}

void ScreenPanel::onLeave(wxMouseEvent& event)
{
    setStatus(vork::String());
    event.Skip();
}

void ScreenPanel::updateStatusText(const wxPoint& window)
{
    if (!screen_) {
        setStatus(vork::String());
        return;
    }
    const wxPoint p = toPage(window);
    const wxSize size = screenSize();
    // Points outside the page show no position: on a 320 x 240 page, x runs from 0 to 319.
    if (wxRect(0, 0, size.x, size.y).Contains(p))
        setStatus(vork::FormatArgs(vork::String("%0, %1")).argNumber(static_cast<long>(p.x)).argNumber(static_cast<long>(p.y)).str());
    else
        setStatus(vork::String());
}

void ScreenPanel::setStatus(const vork::String& text)
{
    // Mouse moves arrive often, so the status bar is touched only when the text differs from the
    // last one set.
    if (text == statusText_)
        return;
    statusText_ = text;
    // The main window's status bar: the own top window's when it has one, else the application's.
    auto* frame = dynamic_cast<wxFrame*>(wxGetTopLevelParent(this));
    if ((!frame || !frame->GetStatusBar()) && wxTheApp)
        frame = dynamic_cast<wxFrame*>(wxTheApp->GetTopWindow());
    if (frame && frame->GetStatusBar())
        frame->SetStatusText(text);
}

const std::vector<const char*>& ScreenPanel::contextMenuActions()
{
    // A dash marks a group boundary, and the other entries are the ids that fillContextMenu looks
    // up. The order here is the menu order.
    static const std::vector<const char*> ids = { "actions/lockLayout", "-", "actions/editCut", "actions/editCopy",
        "actions/editPaste", "actions/editDelete", "-", "actions/group", "actions/ungroup", "-", "actions/raise",
        "actions/lower", "actions/raiseToTop", "actions/lowerToBottom", "-", "actions/selectPrevious",
        "actions/selectNext", "-", "actions/screenClear", "actions/screenDuplicate", "actions/screenImport",
        "actions/screenExport", "-", "actions/screenEnable" };
    return ids;
}

void ScreenPanel::fillContextMenu(vork::gui::wx::MenuPopup& menu, int, wxContextMenuEvent*)
{
    // A separator only between items: none first, last or twice when an action is missing.
    bool separatorDue = false;
    for (const char* id : contextMenuActions()) {
        if (id[0] == '-') {
            separatorDue = menu.GetMenuItemCount() > 0;
            continue;
        }
        vork::gui::wx::UiAction* action = findScreenAction(id);
        if (!action)
            continue;
        if (separatorDue)
            menu.appendSeparator();
        separatorDue = false;
        action->addToMenu(menu);
    }
}

void ScreenPanel::onKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    switch (key) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_ESCAPE:
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_UP:
    case WXK_DOWN:
        // These keys are used up here even when nothing moves, so they do not go on to default
        // handling such as keyboard navigation. Other keys are passed on.
        keyPressed(key, event.ControlDown(), event.AltDown());
        break;
    default:
        event.Skip();
        break;
    }
}

void ScreenPanel::onKeyUp(wxKeyEvent& event)
{
    // Escape is consumed on release just when it ends a running drag.
    if (event.GetKeyCode() == WXK_ESCAPE && vork::gui::wx::DragEventHandler::isDragging(this)) {
        vork::gui::wx::DragEventHandler::endDragNow(true);
        return;
    }
    event.Skip();
}

void ScreenPanel::onDragQuery(vork::gui::wx::DragDropEvent& event)
{
    const std::string text = vork::toUtf8(event.getText());
    // While the pointer hovers, only the start of the text is compared; onDrop parses it in full
    // and may still refuse it.
    if (text.rfind("<tq:create_gauge", 0) == 0)
        event.setResult(wxDragCopy);
}

void ScreenPanel::onDrop(vork::gui::wx::DragDropEvent& event)
{
    std::uint16_t type = 0;
    if (!parseCreateGauge(event.getText(), type))
        return;
    const vork::gui::wx::DragState& state = event.getState();
    // The position (-1, -1) stands for no known point, and the window's top left corner is used.
    const wxPoint window = state.position == wxPoint(-1, -1) ? wxPoint(0, 0) : toWindowPoint(state.position);
    const wxPoint p = toPage(window);
    if (addGaugeAt(type, { p.x, p.y }))
        event.setResult(wxDragCopy);
    SetFocus();
}

// --- the main window's commands

void ScreenPanel::selectAll()
{
    if (page_)
        selection().selectAll();
}

void ScreenPanel::selectNone()
{
    // A running drag works on the same selection, so it is cancelled before the selection is
    // emptied.
    if (vork::gui::wx::DragEventHandler::isDragging(this))
        vork::gui::wx::DragEventHandler::endDragNow(true);
    selection().clear();
}

void ScreenPanel::cut()
{
    if (locked_)
        return;
    selection().cut();
}

void ScreenPanel::copy()
{
    selection().copy();
}

void ScreenPanel::paste()
{
    // a locked layout takes no gauges
    if (locked_)
        return;
    selection().paste();
}

bool ScreenPanel::deleteSelection(bool)
{
    if (locked_)
        return false;
    // The form is emptied first, so it does not hold on to gauges that are about to be deleted.
    clearProperties();
    return selection().deleteSelected();
}

void ScreenPanel::group()
{
    // This and the following stacking and selection commands go straight to selection(). Without a
    // page they reach the shared empty selection, so no check is needed.
    selection().group();
}

void ScreenPanel::ungroup()
{
    selection().ungroup();
}

void ScreenPanel::raiseSelection()
{
    selection().raise();
}

void ScreenPanel::lowerSelection()
{
    selection().lower();
}

void ScreenPanel::raiseSelectionToTop()
{
    selection().raiseToTop();
}

void ScreenPanel::lowerSelectionToBottom()
{
    selection().lowerToBottom();
}

void ScreenPanel::selectPrevious()
{
    selection().selectPrevious();
}

void ScreenPanel::selectNext()
{
    selection().selectNext();
}

void ScreenPanel::clearScreen()
{
    if (!page_ || !page_->hasGaugeModel() || !setup())
        return;
    // The gauges leave the selection before the model drops them. The undo step that follows
    // closes when the function returns.
    selection().clear();
    SetupUndoScope macro(*setup(), vork::FormatArgs(vork::translate("Clear Screen %0")).argNumber(pageNumber_).str());
    page_->gaugeModel().clear();
}

void ScreenPanel::duplicateScreen()
{
    if (!page_ || !setup())
        return;
    // The call below needs its leading colons: without them the name would find this member
    // function instead of the free function. The same holds in importScreen.
    selection().clear();
    ::duplicateScreen(this, *page_, context_, dialogSettings_);
}

void ScreenPanel::importScreen()
{
    // The cache context may be null in this panel, but the import takes it by reference, so it is
    // checked here.
    if (!page_ || !setup() || !context_)
        return;
    selection().clear();
    ::importScreen(this, *page_, *context_, dialogSettings_);
}

void ScreenPanel::exportScreen()
{
    exportScreenPage();
}

bool ScreenPanel::exportScreenPage()
{
    // Returns false when there is no page, setup or saver, and also after an error has been shown
    // to the user.
    if (!page_ || !setup() || !packageSaver_)
        return false;
    try {
        // Without an application to name the temporary copy, one in the system's temporary folder.
        vork::String temp;
        if (!vork::gui::wx::theApp) {
            // The process id separates running programs and the counter separates exports within
            // one, giving names such as screen-4711-1.tmp and then screen-4711-2.tmp.
            static int serial = 0;
            temp = vork::fromNativePath(std::filesystem::temp_directory_path()
                / ("screen-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".tmp"));
        }
        return saveScreenPackage(*page_, packageSaver_, temp);
    } catch (const vork::Exception& error) {
        platform::ui::messageBox(vork::toUtf8(error.message()), vork::toUtf8(vork::translate("Export Screen")),
            platform::ui::MB_ICONERROR | platform::ui::MB_OK, this);
    }
    return false;
}

void ScreenPanel::enableScreen()
{
    if (page_)
        page_->toggleEnabled();
}

bool ScreenPanel::canCut()
{
    // Repeats the lock check of cut and also wants a selection, so a command shown as available
    // has something to work on.
    return !locked_ && !selection().isEmpty();
}

bool ScreenPanel::canCopy()
{
    return !selection().isEmpty();
}

bool ScreenPanel::canPaste()
{
    // Besides an unlocked layout and a page, this depends on GaugeSelection::canPaste, which is
    // asked without reference to the current selection.
    return !locked_ && page_ && GaugeSelection::canPaste();
}

bool ScreenPanel::canDelete()
{
    return !locked_ && !selection().isEmpty();
}

bool ScreenPanel::canGroup()
{
    return selection().canGroup();
}

bool ScreenPanel::canUngroup()
{
    return selection().canUngroup();
}

bool ScreenPanel::canRaise()
{
    return selection().canRaise();
}

bool ScreenPanel::canLower()
{
    return selection().canLower();
}

bool ScreenPanel::canRaiseToTop()
{
    return selection().canRaiseToTop();
}

bool ScreenPanel::canLowerToBottom()
{
    return selection().canLowerToBottom();
}

bool ScreenPanel::canEnableScreen()
{
    // Pages that cannot be enabled or disabled report false, as does a canvas without a page.
    return page_ && page_->supportsEnable();
}
