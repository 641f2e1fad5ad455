// The screen editor: canvas, toolbar, zoom and snap rules and their settings.
#include "trelliq/screens/gui/screen_editor.h"

#include <algorithm>
#include <cmath>

#include <wx/combobox.h>
#include <wx/sizer.h>

#include "trelliq/common/help_ids.h"
#include "trelliq/gauges/gauge_selection.h"
#include "trelliq/setup/screen.h"
#include "trelliq/setup/setup.h"
#include "vork/base/format.h"
#include "vork/gui/window_help.h"
#include "vork/settings/settings.h"
#include "vork/thread/app.h"
#include "vork/widgets/bitmap_button.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/text_edit.h"
#include "vork/widgets/toolkit_theme.h"

namespace {

// shared by all editors
int wheelAccumulator = 0;
// Wheel rotation not yet spent on page steps, kept apart from the zoom's so that turning over one
// control does not add to the other.
int pageWheelAccumulator = 0;

// Pixels per scroll unit. GetViewStart() and Scroll() count in units, so positions are multiplied
// or divided by this on the way to and from the canvas.
constexpr int kScrollRate = 16;

// Takes decimal digits only, with no sign or blanks. Nine digits at most keep the result
// (999999999) within 32 bits, so the sum cannot overflow. On failure the value is left untouched.
bool parseUnsigned(const std::string& text, std::uint32_t& value)
{
    if (text.empty() || text.size() > 9)
        return false;
    std::uint32_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<std::uint32_t>(c - '0');
    }
    value = v;
    return true;
}

// The picture in the theme's colours; the plain one where no application runs (nor its theme).
vork::gui::wx::Icon themedIcon(const char* name)
{
    try {
        return vork::gui::wx::App::findThemedIcon(vork::String(name));
    } catch (...) {
        return screenEditorIcon(name);
    }
}

} // namespace

ScreenEditor::ScreenEditor(wxWindow* parent, vork::Settings* settings, CacheContext* context)
    : vork::gui::wx::Panel(parent, wxTAB_TRAVERSAL, "ScreenEditor")
    , settings_(settings)
{
    using namespace vork::gui::wx;
    scrolled_ = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL, "panel");
    canvas_ = new ScreenPanel(scrolled_, context);
    canvas_->setDialogSettings(settings);
    // The scrolled window keeps the bars, but the canvas is the window they act on.
    scrolled_->SetTargetWindow(canvas_);
    scrolled_->SetScrollRate(kScrollRate, kScrollRate);
    // a screen larger than the view shows that it goes on: bars beside it, not ones that show only
    // while the pointer moves over it
    showScrollBarsBesideContents(scrolled_);

    auto* bar = new vork::gui::wx::Panel(this, wxTAB_TRAVERSAL, "toolbar");
    bar_ = bar;
    // the arrows in the theme's text colour: drawn in their own grey they look disabled on a dark face
    prev_ = new BitmapButton(bar, themedIcon("chevron-left.png"));
    pageButton_ = new Button(bar, vork::translate("Screen 1"));
    pageButton_->SetMinSize(wxSize(pageButton_->GetTextExtent("88888888888888888").x, -1));
    next_ = new BitmapButton(bar, themedIcon("chevron-right.png"));
    snapToggle_ = new BitmapToggleButton(bar);
    snapToggle_->addItem(0, screenEditorIcon("snap.png"));
    snapToggle_->addItem(1, screenEditorIcon("snap.png"));
    snapToggle_->selectValue(1);
    const wxString sizes[] = { "5", "10", "15", "20", "50" };
    snapBox_ = new wxComboBox(bar, wxID_ANY, "5", wxDefaultPosition, wxDefaultSize, 5, sizes, wxTE_PROCESS_ENTER);
    fitToggle_ = new BitmapToggleButton(bar);
    fitToggle_->addItem(0, screenEditorIcon("fit-bounds.png"));
    fitToggle_->addItem(1, screenEditorIcon("fit-bounds.png"));
    zoomText_ = new TextEdit(bar, vork::String("100%"));
    zoomText_->SetMinSize(wxSize(zoomText_->GetTextExtent("99999%").x + 8, -1));
    zoomOut_ = new BitmapButton(bar, screenEditorIcon("zoom-out.png"));
    slider_ = new Slider(bar);
    slider_->SetRange(0, 1000);
    zoomIn_ = new BitmapButton(bar, screenEditorIcon("zoom-in.png"));

    trelliq_help::helpIds(); // the ids are registered before the first window asks
    setWindowHelp("ScreenEditor/Screen", canvas_);
    setWindowHelp("ScreenEditor/PrevPage", prev_);
    setWindowHelp("ScreenEditor/PageButton", pageButton_);
    setWindowHelp("ScreenEditor/NextPage", next_);
    setWindowHelp("ScreenEditor/SnapEnable", snapToggle_);
    setWindowHelp("ScreenEditor/SnapSize", snapBox_);
    setWindowHelp("ScreenEditor/ZoomFit", fitToggle_);
    setWindowHelp("ScreenEditor/ZoomText", zoomText_);
    setWindowHelp("ScreenEditor/ZoomOut", zoomOut_);
    setWindowHelp("ScreenEditor/ZoomSlider", slider_);
    setWindowHelp("ScreenEditor/ZoomIn", zoomIn_);

    const int gap = FromDIP(5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* w : std::initializer_list<wxWindow*> { prev_, pageButton_, next_ })
        row->Add(w, 0, wxALL | wxALIGN_CENTER_VERTICAL, gap);
    row->AddStretchSpacer(1);
    for (wxWindow* w : std::initializer_list<wxWindow*> { snapToggle_, snapBox_ })
        row->Add(w, 0, wxALL | wxALIGN_CENTER_VERTICAL, gap);
    row->AddSpacer(gap);
    for (wxWindow* w : std::initializer_list<wxWindow*> { fitToggle_, zoomText_, zoomOut_, slider_, zoomIn_ })
        row->Add(w, 0, wxALL | wxALIGN_CENTER_VERTICAL, gap);
    bar->SetSizer(row);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(scrolled_, 1, wxEXPAND);
    column->Add(bar, 0, wxEXPAND);
    SetSizer(column);

    canvas_->selectionChanged.connect(this, [this](GaugeSelection* s) { selectionChanged.emit(s); });
    canvas_->pageContentChanged.connect(this, [this](PageEventArgs a) { pageContentChanged.emit(a); });
    // The selection is asked for again after a page change and given the snap settings before
    // listeners hear of the new page.
    canvas_->currentPageChanged.connect(this, [this](std::uint16_t page) {
        applySnapToSelection();
        updatePageButton(page);
        currentPageChanged.emit(page);
    });
    canvas_->autoScaleChanged.connect(this, [this] { updateZoomControls(); });
    pageButton_->clicked.connect(this, [this] { pageButtonClicked.emit(); });
    prev_->clicked.connect(this, [this] { stepPage(-1); });
    next_->clicked.connect(this, [this] { stepPage(1); });
    zoomIn_->clicked.connect(this, [this] { zoomIn(); });
    zoomOut_->clicked.connect(this, [this] { zoomOut(); });
    fitToggle_->valueChanged.connect(this, [this](int v) { setAutoScale(v != 0); });
    slider_->fractionChanged.connect(this, [this](double x) { onSliderMoved(x); });
    zoomText_->textCommitted.connect(this, [this](vork::String text) { onZoomTextEntered(text); });
    snapToggle_->valueChanged.connect(this, [this](int v) { setSnapEnabled(v != 0); });
    snapBox_->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { onSnapSizeEntered(); });
    snapBox_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { onSnapSizeEntered(); });
    // Leaving the box commits its text like Enter does. The event is skipped so that the control
    // can finish its own handling of the lost focus.
    snapBox_->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        onSnapSizeEntered();
        e.Skip();
    });
    scrolled_->Bind(wxEVT_SIZE, &ScreenEditor::onCanvasSize, this);
    for (wxEventType t : { wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
             wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
             wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE })
        scrolled_->Bind(static_cast<wxEventTypeTag<wxScrollWinEvent>>(t), [this](wxScrollWinEvent& e) {
            // Skipping lets the scrolled window do the scroll itself. CallAfter then waits until
            // that is done, because centreCanvas() reads the new view start; called directly it
            // would still see the old one.
            e.Skip();
            CallAfter([this] {
                centreCanvas();
                canvas_->refresh();
            });
        });
    scrolled_->Bind(wxEVT_MOUSEWHEEL, &ScreenEditor::onCanvasWheel, this);
    canvas_->Bind(wxEVT_MOUSEWHEEL, &ScreenEditor::onCanvasWheel, this);
    pageButton_->Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) { onPageButtonWheel(e.GetWheelRotation(), e.GetWheelDelta()); });

    // Settings are loaded only now because their setters write to the canvas and the toolbar
    // controls, which must all exist by then.
    layoutCanvas();
    loadSettings();
    refreshViewControls();
}

bool ScreenEditor::Layout()
{
    const bool done = Panel::Layout();
    if (!bar_)
        return done;
    // A bar narrower than its controls need is widened past the editor's edge, so the controls at
    // the right are cut off rather than squeezed together.
    const int least = bar_->GetSizer() ? bar_->GetSizer()->GetMinSize().x : 0;
    if (bar_->GetSize().x < least)
        bar_->SetSize(least, bar_->GetSize().y);
    return done;
}

ScreenEditor::~ScreenEditor()
{
    // Nothing may be thrown out of a destructor, so a failure to store the settings is dropped.
    try {
        saveSettings();
    } catch (...) {
    }
    previews_.setSetup(nullptr);
}

// --- settings

vork::String ScreenEditor::zoomKey() const
{
    // The key contains the screen size, so each size remembers its own zoom: 800 by 480 is kept
    // under "ScreenEditor/zoom/scale/800x480".
    const wxSize size = canvas_->screenSize();
    return vork::String("ScreenEditor/zoom/scale/")
        + vork::FormatArgs(vork::String("%0x%1")).argInt(size.x).argInt(size.y).str();
}

void ScreenEditor::saveSettings()
{
    if (!settings_)
        return;
    settings_->setValue(vork::String("ScreenEditor/snap/enable"), vork::Variant(snapEnabled_));
    settings_->setValue(vork::String("ScreenEditor/snap/size"), vork::Variant(snapSize_));
    settings_->setValue(vork::String("ScreenEditor/zoom/autoScale"), vork::Variant(canvas_->autoScale()));
    settings_->setValue(zoomKey(), vork::Variant(static_cast<std::int32_t>(zoomPercent())));
}

void ScreenEditor::loadSettings()
{
    if (!settings_)
        return;
    // A value that is absent or does not convert leaves the present state alone. The others go
    // through the normal setters, so controls and canvas follow.
    bool ok = false;
    const vork::Variant snap = settings_->getValue(vork::String("ScreenEditor/snap/enable"));
    if (!snap.isNull()) {
        const bool on = snap.toBool(&ok);
        if (ok)
            setSnapEnabled(on);
    }
    const vork::Variant size = settings_->getValue(vork::String("ScreenEditor/snap/size"));
    if (!size.isNull()) {
        const std::uint32_t n = size.toUInt(&ok);
        if (ok)
            setSnapSize(n);
    }
    const vork::Variant fit = settings_->getValue(vork::String("ScreenEditor/zoom/autoScale"));
    if (!fit.isNull()) {
        const bool on = fit.toBool(&ok);
        if (ok)
            setAutoScale(on);
    }
    // Must come after the auto scale setting, since a stored zoom is applied only while auto scale
    // is off.
    const vork::Variant zoom = settings_->getValue(zoomKey());
    if (!zoom.isNull() && !canvas_->autoScale() && !zoom.toString().empty()) {
        const std::int32_t percent = zoom.toInt(&ok);
        if (ok)
            setZoomPercent(percent);
    }
}

// --- setup

void ScreenEditor::setSetup(std::shared_ptr<Setup> setup)
{
    // The order matters. Saving comes first because zoomKey() depends on the screen size of the
    // setup still shown. The zoom then goes to 100 before loading, so that a screen size without a
    // stored zoom does not start with the zoom of the previous setup.
    saveSettings();
    canvas_->setSetup(setup);
    previews_.setSetup(setup);
    updatePageButton(canvas_->currentPage());
    setZoomPercent(100);
    loadSettings();
    refreshCanvas();
    applySnapToSelection();
    updateSnapControls();
}

void ScreenEditor::updatePageButton(std::uint16_t page)
{
    const std::shared_ptr<Setup>& setup = canvas_->setup();
    if (!setup)
        return;
    // A page number the setup does not know empties the button. Without any setup the old text
    // stays.
    pageButton_->SetLabel(setup->screen().page(page) ? wxString(Screen::displayName(*setup, page)) : wxString());
}

// --- zoom

int ScreenEditor::zoomPercent() const
{
    // The fraction is cut, not rounded: a scale of 0.758 reads as 75.
    return static_cast<int>(canvas_->effectiveScale() * 100.0);
}

void ScreenEditor::setZoomPercent(double percent)
{
    // Every manual zoom passes through here, so this clamp is what keeps slider, text, wheel and
    // stored values within the limits.
    canvas_->setScale(zoomsteps::clampPercent(percent) / 100.0);
    updateZoomControls();
    refreshCanvas();
}

void ScreenEditor::zoomIn()
{
    setZoomPercent(zoomsteps::zoomIn(zoomPercent()));
}

void ScreenEditor::zoomOut()
{
    setZoomPercent(zoomsteps::zoomOut(zoomPercent()));
}

void ScreenEditor::setAutoScale(bool on)
{
    // Telling the canvas only about a real change avoids a needless signal, but the layout below
    // is redone in either case.
    if (on != canvas_->autoScale())
        canvas_->setAutoScale(on);
    if (fitToggle_->selectedValue() != (on ? 1 : 0))
        fitToggle_->selectValue(on ? 1 : 0);
    refreshCanvas();
}

void ScreenEditor::setSlider(double position)
{
    // The position is remembered as given, while the slider can only show the part from 0 to 1.
    sliderPosition_ = position;
    slider_->setFraction(std::clamp(position, 0.0, 1.0));
}

void ScreenEditor::onSliderMoved(double position)
{
    // True while refreshViewControls() writes to the controls. Without this test a slider set by
    // the program could come back as a new zoom.
    if (updating_)
        return;
    setZoomPercent(zoomsteps::percentAt(position));
    zoomText_->setValue(zoomsteps::percentText(zoomPercent()));
}

void ScreenEditor::onZoomTextEntered(const vork::String& text)
{
    if (updating_)
        return;
    double value = 0.0;
    // Zero or a negative number puts the slider at its start, and the zoom itself is clamped. Text
    // without a leading number changes nothing: the box goes back to the current zoom.
    if (zoomsteps::parseLeadingNumber(text, value)) {
        setSlider(value > 0.0 ? zoomsteps::sliderPosition(value) : 0.0);
        setZoomPercent(value);
    } else {
        updateZoomControls();
    }
}

void ScreenEditor::refreshViewControls()
{
    // The former flag is put back rather than cleared, so a nested call does not end the
    // protection of the outer one. The catch block does the same before it passes the exception
    // on.
    const bool was = updating_;
    updating_ = true;
    try {
        fitToggle_->selectValue(canvas_->autoScale() ? 1 : 0);
        // A zoom below one percent is cut to 0 by zoomPercent(); the floor of 1 keeps the argument
        // positive.
        setSlider(zoomsteps::sliderPosition(std::max(zoomPercent(), 1)));
        zoomText_->setValue(zoomsteps::percentText(zoomPercent()));
    } catch (...) {
        updating_ = was;
        throw;
    }
    updating_ = was;
    updateSnapControls();
}

void ScreenEditor::updateZoomControls()
{
    refreshViewControls();
}

void ScreenEditor::wheelZoom(int rotation, int delta, const wxPoint& point)
{
    if (delta <= 0)
        return;
    // Fine wheels send less than a full notch at a time, so rotation is collected: with a delta of
    // 120, three events of 40 make one step. A rotation of 300 makes two steps and leaves 60 for
    // the next event.
    wheelAccumulator += rotation;
    if (std::abs(wheelAccumulator) < delta)
        return;
    scrolled_->Freeze();
    const int steps = wheelAccumulator / delta;
    wheelAccumulator %= delta;
    const int p = zoomPercent();
    // Each step changes the zoom by a tenth of its present value, fraction cut: from 75 one step
    // up gives 82 (82.5) and one step down gives 67 (67.5). Several steps add up and do not
    // compound.
    const double wanted = zoomsteps::clampPercent(std::trunc(p / 10.0 * steps + p));
    // The page point under the pointer has to be read before the zoom changes, because the
    // conversion uses the current scale.
    const wxPoint pagePoint = canvas_->toPage(point);
    setZoomPercent(wanted);
    // Brings offset and scroll origin in line with the new scale, so that the conversion on the
    // next line is right.
    centreCanvas();
    const wxRect now = canvas_->toWindow({ pagePoint.x, pagePoint.y, 0, 0 });
    const wxPoint start = scrolled_->GetViewStart();
    // Scrolls by the distance the page point has moved from the pointer, in whole units: 40 pixels
    // make 2 units, or 32 pixels, so a remainder of less than one unit stays.
    scrolled_->Scroll(start.x + (now.x - point.x) / kScrollRate, start.y + (now.y - point.y) / kScrollRate);
    // Called again to hand the new view start to the canvas.
    centreCanvas();
    scrolled_->Thaw();
}

void ScreenEditor::onCanvasWheel(wxMouseEvent& event)
{
    // Without Ctrl the wheel is left to the normal scrolling.
    if (!event.ControlDown()) {
        event.Skip();
        return;
    }
    // The handler is bound to two windows whose event coordinates may differ, so the pointer is
    // taken from the screen and converted for the canvas.
    const wxPoint point = canvas_->ScreenToClient(wxGetMousePosition());
    wheelZoom(event.GetWheelRotation(), event.GetWheelDelta(), point);
}

// --- snap

void ScreenEditor::applySnapToSelection()
{
    canvas_->selection().setSnapSettings(snapEnabled_, snapSize_);
}

void ScreenEditor::setSnapEnabled(bool on)
{
    snapEnabled_ = on;
    applySnapToSelection();
    if (snapToggle_->selectedValue() != (on ? 1 : 0))
        snapToggle_->selectValue(on ? 1 : 0);
}

void ScreenEditor::setSnapSize(std::uint32_t size)
{
    if (size == 0)
        size = 5;
    // Returning here also leaves the box's text alone, which is why onSnapSizeEntered() corrects
    // it itself.
    if (size == snapSize_)
        return;
    snapSize_ = size;
    applySnapToSelection();
    const wxString text = wxString::Format("%u", size);
    // ChangeValue() sends no text event, unlike SetValue().
    if (snapBox_->GetValue() != text)
        snapBox_->ChangeValue(text);
}

void ScreenEditor::onSnapSizeEntered()
{
    std::uint32_t value = 0;
    // Unreadable text counts as 5: "abc" typed while the size is 10 sets it to 5. Typed while the
    // size is already 5, it is only replaced by "5" below.
    if (!parseUnsigned(snapBox_->GetValue().ToStdString(), value))
        value = 5;
    const std::uint32_t before = snapSize_;
    setSnapSize(value);
    // a typed text of the stored size ("07") shows the number
    const wxString text = wxString::Format("%u", snapSize_);
    if (before == snapSize_ && snapBox_->GetValue() != text)
        snapBox_->ChangeValue(text);
}

void ScreenEditor::updateSnapControls()
{
    snapToggle_->selectValue(snapEnabled_ ? 1 : 0);
    const wxString text = wxString::Format("%u", snapSize_);
    if (snapBox_->GetValue() != text)
        snapBox_->ChangeValue(text);
}

// --- pages

void ScreenEditor::stepPage(int delta)
{
    const int index = previews_.rowOfPage(canvas_->currentPage()) + delta;
    // A step past either end does nothing, and a step of several pages is not shortened to reach
    // the end.
    if (index >= 0 && index < previews_.size())
        canvas_->showPage(static_cast<std::uint16_t>(previews_.at(index)->page));
}

void ScreenEditor::onPageButtonWheel(int rotation, int delta)
{
    if (delta <= 0)
        return;
    pageWheelAccumulator += rotation;
    if (std::abs(pageWheelAccumulator) < delta)
        return;
    // The full sum is kept for the division, since the next line leaves only the remainder. The
    // sign is turned round because a positive rotation goes back: 240 with a delta of 120 steps by
    // -2.
    const int before = pageWheelAccumulator;
    pageWheelAccumulator %= delta;
    stepPage(-(before / delta));
}

// --- canvas layout

void ScreenEditor::layoutCanvas()
{
    const wxSize screen = canvas_->screenSize();
    const double scale = canvas_->effectiveScale();
    // Rounded up so that a partly covered last pixel is not lost: 801 at scale 0.5 takes 401.
    const wxSize scaled(static_cast<int>(std::ceil(screen.x * scale)), static_cast<int>(std::ceil(screen.y * scale)));
    // The scroll bars follow the target's virtual size: the canvas stays as large as the view and
    // draws the page shifted by the scroll position.
    const wxSize extent = canvas_->autoScale() ? scrolled_->GetClientSize() : scaled;
    // With auto scale the extent equals the view, so there is nothing to scroll.
    canvas_->SetVirtualSize(extent);
    scrolled_->SetVirtualSize(extent);
}

void ScreenEditor::centreCanvas()
{
    const wxSize client = scrolled_->GetClientSize();
    if (canvas_->GetSize() != client)
        canvas_->SetSize(client);
    if (canvas_->autoScale()) {
        canvas_->setScrollOrigin(wxPoint(0, 0));
        return;
    }
    const wxSize screen = canvas_->screenSize();
    const double scale = canvas_->effectiveScale();
    // Rounded as in layoutCanvas(), so both agree on whether the page fits the view.
    const int sw = static_cast<int>(std::ceil(screen.x * scale));
    const int sh = static_cast<int>(std::ceil(screen.y * scale));
    // A page smaller than the view is centred, each direction for itself: 600 in a view of 1000
    // starts at 200. A larger one starts at 0 and is moved by the scroll origin instead.
    canvas_->setViewOffset(sw < client.x ? (client.x - sw) / 2 : 0, sh < client.y ? (client.y - sh) / 2 : 0);
    const wxPoint start = scrolled_->GetViewStart();
    canvas_->setScrollOrigin(wxPoint(start.x * kScrollRate, start.y * kScrollRate));
}

void ScreenEditor::refreshCanvas()
{
    // The virtual size comes first because changing it can move the view start, which
    // centreCanvas() then reads.
    layoutCanvas();
    centreCanvas();
    canvas_->refresh();
}

void ScreenEditor::onCanvasSize(wxSizeEvent& event)
{
    event.Skip();
    canvas_->SetSize(scrolled_->GetClientSize());
    layoutCanvas();
    centreCanvas();
    canvas_->refresh();
    // With auto scale on, a new view size means a new effective scale, so the zoom text and slider
    // must follow.
    updateZoomControls();
}
