/*
 * Runs the main window's status bar and its setup check panel, which sums up a model's messages by
 * severity. Model signals are gathered into one posted update, which picks the worst severity,
 * rebuilds text, icon and tooltip, and restarts a one-second colour fade driven by a shared
 * animation timer. Painting reads the state that update left behind. The bar lays its child
 * controls over four fields and mirrors the text of field 0 into a label.
 */
#include "trelliq/app/status_bar.h"

#include <algorithm>

#include "trelliq/app/attached_display_panel.h"
#include "trelliq/app/main_frame.h"
#include "trelliq/settings/themes.h"
#include "trelliq/setup/setup.h"
#include "trelliq/setup/setup_check_model.h"
#include "vork/base/format.h"
#include "vork/gui/anim_timer.h"
#include "vork/gui/help.h"
#include "vork/gui/menu.h"
#include "vork/gui/window_help.h"
#include "vork/thread/app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"

#include <algorithm>
#include <wx/dcbuffer.h>
#include <wx/dcscreen.h>
#include <wx/gauge.h>
#include <wx/time.h>

#include <array>

namespace {

SetupCheckStatusPanel* g_panel = nullptr;

// The function-local static is built on first use, so a source can be set before any panel exists.
SetupCheckStatusPanel::TickSource& tickSource()
{
    static SetupCheckStatusPanel::TickSource source;
    return source;
}

// Milliseconds cut to 32 bits, so the value wraps about every 49.7 days; clock() undoes the wrap.
std::uint32_t readTick()
{
    if (tickSource())
        return tickSource()();
    return static_cast<std::uint32_t>(wxGetLocalTimeMillis().GetValue());
}

// 5 pixels at the window's DPI.
int margin(const wxWindow* window)
{
    return static_cast<int>(vork::gui::wx::dpiScale(window, 5));
}

// Falls back when the name doesn't parse and also when it parses but the result has no source.
wxColour named(const char* name, const wxColour& fallback)
{
    vork::gui::wx::SmartColour colour;
    if (vork::gui::wx::SmartColour::fromString(name, colour) && colour.source())
        return colour.colour();
    return fallback;
}

// Indexed by severity: entry 0 is for no messages, and %0 takes the count.
const char* const kSummaries[] = { "No Issues", "%0 Error(s)", "%0 Warning(s)", "%0 Messages(s)", "%0 Debug(s)" };

} // namespace

// --- SetupCheckStatusPanel

SetupCheckStatusPanel::SetupCheckStatusPanel(wxWindow* parent)
    : vork::gui::wx::Panel(parent, wxTAB_TRAVERSAL | wxNO_BORDER, "setupCheckPanel")
{
    // wxAutoBufferedPaintDC in onPaint requires this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Seeding from the current tick keeps the first difference in clock() small; starting
    // elsewhere would add a large false jump.
    clock_ = readTick();
    lastUpdate_ = clock_;
    g_panel = this;
    Bind(wxEVT_CONTEXT_MENU, &SetupCheckStatusPanel::onContextMenu, this);
    Bind(wxEVT_LEFT_DCLICK, [](wxMouseEvent&) {
        if (AppMainFrame* frame = AppMainFrame::instance())
            frame->showSetupCheck();
    });
    // Must be connected before a model change can post the signal, since the posted signal is what
    // calls update().
    updateSignal_.connect(this, &SetupCheckStatusPanel::update);
    update();
}

SetupCheckStatusPanel::~SetupCheckStatusPanel()
{
    // A newer panel may have registered itself since, and its pointer must survive this one's
    // destruction.
    if (g_panel == this)
        g_panel = nullptr;
    for (vork::Connection& c : modelConnections_)
        c.disconnect();
    animation_ = nullptr;
}

SetupCheckStatusPanel* SetupCheckStatusPanel::instance()
{
    return g_panel;
}

// An empty source brings back the system time, because readTick tests it on each call.
void SetupCheckStatusPanel::setTickSource(TickSource source)
{
    tickSource() = std::move(source);
}

// Extends the 32-bit tick to 64 bits by adding the unsigned difference to the low half of clock_.
// With clock_ at 0xFFFFFFF0 and a tick of 0x10 the difference is 0x20, so clock_ becomes
// 0x100000010 and keeps rising. It must be called at least once per wrap, or whole periods are
// lost.
std::uint64_t SetupCheckStatusPanel::clock()
{
    const std::uint32_t tick = readTick();
    clock_ += static_cast<std::uint32_t>(tick - static_cast<std::uint32_t>(clock_));
    return clock_;
}

void SetupCheckStatusPanel::setSetup(Setup* setup)
{
    setModel(setup ? &setup->setupCheckModel() : nullptr);
}

void SetupCheckStatusPanel::setModel(SetupCheckModel* model)
{
    // Setting the same model again is a no-op, with one exception: model_ can read null while
    // connections are still held, and a null argument must then go on to drop them.
    if (model == model_.get() && !(model == nullptr && !modelConnections_.empty()))
        return;
    // The old model has to be cut off first, or its changes would go on triggering updates for the
    // new one.
    for (vork::Connection& c : modelConnections_)
        c.disconnect();
    modelConnections_.clear();
    model_ = model;
    if (model) {
        auto changed = [this] { onModelChanged(); };
        const auto* guard = static_cast<const vork::GuardedObject*>(this);
        modelConnections_.push_back(model->dataChanged.connect(guard, [changed](auto&&...) { changed(); }));
        modelConnections_.push_back(model->rowsInserted.connect(guard, [changed](auto&&...) { changed(); }));
        modelConnections_.push_back(model->rowsRemoved.connect(guard, [changed](auto&&...) { changed(); }));
        modelConnections_.push_back(model->modelReset.connect(guard, [changed] { changed(); }));
    }
    update();
}

// Collapses a burst of model signals into one refresh: the first sets the flag and posts, the rest
// return early until update() clears it. Inserting 50 rows one by one before the main thread gets
// to the post costs one update.
void SetupCheckStatusPanel::onModelChanged()
{
    if (updatePending_)
        return;
    updatePending_ = true;
    if (vork::gui::wx::theApp)
        vork::gui::wx::theApp->postToMainThread(updateSignal_.impl());
}

// Rebuilds everything shown from the model's current counts; without a model the counts stay zero
// and the panel reads "No Issues". It can be called directly or through the posted signal.
void SetupCheckStatusPanel::update()
{
    ++updates_;
    // Restarts the fade on every update, even when text and icon turn out the same.
    lastUpdate_ = clock();
    // A held animation_ means the tick is already connected; connecting again would run the
    // handler twice per tick.
    if (!animation_) {
        animation_ = vork::gui::wx::AnimTimer::shared();
        if (animation_)
            animation_->tick.connect(this, &SetupCheckStatusPanel::onAnimationTick);
    }
    updatePending_ = false;

    std::array<int, 5> counts {};
    if (SetupCheckModel* model = model_.get())
        counts = model->countBySeverity();
    int severity = 0;
    // Lower numbers are worse, so the first non-zero count wins. Counts of {0, 3, 5, 0, 0} give
    // severity 2 and "3 Warning(s)", and the five messages go unmentioned.
    for (int s = 1; s <= 4; ++s)
        if (counts[static_cast<std::size_t>(s - 1)] > 0) {
            severity = s;
            break;
        }
    vork::String text = vork::translate(kSummaries[severity]);
    if (severity > 0)
        text = vork::FormatArgs(text).argInt(counts[static_cast<std::size_t>(severity - 1)]).str();
    bool changed = false;
    if (severity != severity_) {
        severity_ = severity;
        iconName_ = SetupCheckModelTraits::severityIcon(severity);
        icon_ = vork::gui::wx::App::findThemedIcon(iconName_);
        changed = true;
    }
    if (text != text_) {
        text_ = text;
        changed = true;
    }
    if (changed)
        Refresh();

    vork::String tip = vork::translate(vork::gui::wx::helpEntryFor("StatusBar/SetupCheck").tip);
    if (SetupCheckModel* model = model_.get(); model && model->size() > 0) {
        tip += "\n\n";
        int listed = 0;
        for (int row = 0; row < model->size() && listed < 6; ++row) {
            const SetupCheckItem& item = *model->at(row);
            // Only rows of the severity on display are listed; others are skipped without using up
            // one of the six places.
            if (item.severity != severity_)
                continue;
            tip += item.message + "\n";
            ++listed;
        }
    }
    // Setting the tooltip only when it differs leaves an unchanged one alone.
    if (GetToolTipText() != tip)
        SetToolTip(tip);
}

void SetupCheckStatusPanel::onAnimationTick()
{
    // Once the fade is over the panel lets go of the timer, and the next update() fetches it
    // again. The repaint below still runs on this last tick, and it is what leaves the panel in
    // its plain background colour.
    if (clock() - lastUpdate_ > 1000 && animation_) {
        animation_->tick.disconnect(static_cast<const vork::GuardedObject*>(this));
        animation_ = nullptr;
    }
    Refresh();
    Update();
}

wxColour SetupCheckStatusPanel::flashColour(int severity)
{
    switch (severity) {
    case 1:
        return wxColour(170, 127, 127);
    case 2:
        return wxColour(170, 170, 127);
    case 3:
        return wxColour(127, 127, 170);
    // Covers severity 0 as well as 4, so a clean result flashes grey.
    default:
        return wxColour(127, 127, 127);
    }
}

// Blends linearly from the flash colour to the background over one second. For severity 1 on a
// background with red 50, halfway through at 500 ms, red is 170 + (50 - 170) * 0.5 = 110. From
// 1000 ms on x is held at 1, so the mix never runs past the background.
wxColour SetupCheckStatusPanel::fillColour()
{
    const wxColour bg = GetBackgroundColour();
    const wxColour flash = flashColour(severity_);
    const std::uint64_t elapsed = clock() - lastUpdate_;
    const double x = elapsed > 999 ? 1.0 : static_cast<double>(elapsed) / 1000.0;
    auto mix = [x](int from, int to) { return static_cast<unsigned char>(static_cast<int>(from + (to - from) * x)); };
    return wxColour(mix(flash.Red(), bg.Red()), mix(flash.Green(), bg.Green()), mix(flash.Blue(), bg.Blue()), 255);
}

void SetupCheckStatusPanel::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const int h = GetClientSize().y;
    const wxBitmap bitmap = icon_.bitmapForWindow(this);
    // Without a usable icon the width counts as 0 and the text moves to the left edge.
    const int iw = bitmap.IsOk() ? bitmap.GetWidth() : 0;
    dc.SetBackground(wxBrush(fillColour()));
    dc.Clear();
    dc.SetTextForeground(GetForegroundColour());
    dc.SetFont(GetFont());
    if (bitmap.IsOk())
        dc.DrawBitmap(bitmap, 0, 0, true);
    dc.DrawText(text_, iw + margin(this) - 1, (h - dc.GetCharHeight()) / 2);
}

void SetupCheckStatusPanel::onContextMenu(wxContextMenuEvent&)
{
    vork::gui::wx::MenuPopup menu;
    // The menu action holds a guarded copy instead of the panel, and tests it again when chosen in
    // case the model has gone by then.
    vork::GuardedPtr<SetupCheckModel> model = model_;
    menu.append(vork::translate("Refresh"), vork::translate("Clear setup check messages and re-check the setup"),
        vork::gui::wx::App::findThemedIcon("refresh.png"), [model] {
            if (SetupCheckModel* m = model.get())
                m->recheck();
        });
    PopupMenu(&menu);
}

// --- StatusBar

StatusBar::StatusBar(wxWindow* frame)
    : wxStatusBar(frame, wxID_ANY, wxSTB_DEFAULT_STYLE | wxFULL_REPAINT_ON_RESIZE, "statusBar")
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    label_ = new vork::gui::wx::Label(this, vork::translate(" "));
    gauge_ = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL | wxGA_SMOOTH,
        wxDefaultValidator, "gauge");
    setupCheckPanel_ = new SetupCheckStatusPanel(this);
    attachedDisplayPanel_ = new AttachedDisplayPanel(this);
    {
        // Sixteen digits in the bar's own font set the width of the three fixed fields, so they
        // follow font and DPI; field 0, given as -1, takes the remaining space.
        wxScreenDC dc;
        dc.SetFont(GetFont());
        fixedWidth_ = dc.GetTextExtent("8888888888888888").x + 6;
    }
    const int widths[4] = { -1, fixedWidth_, fixedWidth_, fixedWidth_ };
    SetFieldsCount(4, widths);
    gauge_->SetSize(fixedWidth_ - 6, 15);
    gauge_->Hide();
    // The bar's colours come first because the label and the check panel copy them below.
    if (isDarkTheme()) {
        SetBackgroundColour(named("Preferences/StatusBar", GetBackgroundColour()));
        SetForegroundColour(named("Preferences/StatusText", GetForegroundColour()));
    }
    label_->SetForegroundColour(named("Preferences/StatusText", GetForegroundColour()));
    label_->SetBackgroundColour(GetBackgroundColour());
    setupCheckPanel_->SetBackgroundColour(GetBackgroundColour());
    setupCheckPanel_->SetForegroundColour(label_->GetForegroundColour());
    vork::gui::wx::setWindowHelp("StatusBar/SetupCheck", setupCheckPanel_);
    vork::gui::wx::setWindowHelp("StatusBar/attachedDisplay", attachedDisplayPanel_);
    Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) { });
    Bind(wxEVT_PAINT, &StatusBar::onPaint, this);
    Bind(wxEVT_SIZE, &StatusBar::onSize, this);
    setupCheckPanel_->update();
    placeChildren();
}

StatusBar::~StatusBar() = default;

void StatusBar::setDeviceModel(Display::DeviceModel* model)
{
    attachedDisplayPanel_->setDeviceModel(model);
}

// onPaint replaces the stock painting and draws no field text, so field 0 is visible only through
// the label, which has to be kept in step here.
void StatusBar::DoUpdateStatusText(int field)
{
    wxStatusBar::DoUpdateStatusText(field);
    if (field == 0 && label_)
        label_->SetLabel(GetStatusText(0));
}

void StatusBar::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
}

void StatusBar::onSize(wxSizeEvent& event)
{
    placeChildren();
    // Skipping lets the base class handle the resize too.
    event.Skip();
}

void StatusBar::placeChildren()
{
    const int m = margin(this);
    wxRect rect;
    // at the window's least size, or before the bar has its height, a field has no room left: its
    // control gets none, not less
    if (GetFieldRect(0, rect))
        label_->SetSize(rect.x + m, rect.y, std::max(rect.width, 0), std::max(rect.height, 0));
    if (GetFieldRect(1, rect))
        gauge_->Move(rect.x + 3, rect.y + 1);
    if (GetFieldRect(2, rect))
        attachedDisplayPanel_->SetSize(rect.x + m, rect.y, std::max(rect.width, 0), std::max(rect.height, 0));
    // The field's border is taken off before clamping: a width of 5 would give -1, which wxWidgets
    // treats as a default rather than a size, so it becomes 0.
    if (GetFieldRect(3, rect))
        setupCheckPanel_->SetSize(rect.x + 3, rect.y + 1, std::max(rect.width - 6, 0), std::max(rect.height - 2, 0));
}

// Does nothing while there is no main frame or it has no status bar, so it can be called early in
// start-up.
void showStatusMessage(const vork::String& text)
{
    AppMainFrame* frame = AppMainFrame::instance();
    wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
    if (!bar)
        return;
    bar->SetStatusText(text, 0);
    bar->Refresh();
    // Paints at once, so the bar is redrawn even if the caller goes on to keep the event loop
    // busy.
    bar->Update();
}
