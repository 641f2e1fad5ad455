// Drawing the simulated display's frames, the overlay texts, button presses, and the zoomed frame
// with its settings.
#include "trelliq/simulator/gui/simulator_screen.h"

#include "simrunner/frame_layout.h"
#include "trelliq/screens/gui/zoom_painter.h"
#include "trelliq/simulator/frame_memory.h"
#include "trelliq/simulator/simulator.h"
#include "vork/base/format.h"
#include "vork/gui/anim_timer.h"
#include "vork/gui/icon_lookup.h"
#include "vork/settings/settings.h"
#include "vork/widgets/colour.h"

#include <wx/dcbuffer.h>
#include <wx/rawbmp.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include <chrono>
#include <cstring>

namespace {

wxBitmap iconBitmap(const char* name, const wxWindow* window)
{
    try {
        return vork::gui::wx::FindPng(name).bitmapForWindow(window);
    } catch (const std::exception&) {
        return wxBitmap(); // no application resources (tests, tools)
    }
}

std::uint64_t steadyMilliseconds()
{
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
}

} // namespace

SimulatorScreen::SimulatorScreen(SimulatorScreenScrolled* owner)
    : vork::gui::wx::Panel(owner, wxWANTS_CHARS, "SimulatorScreen")
    , owner_(owner)
    , clock_(steadyMilliseconds)
{
    setBackgroundSmartColour(vork::gui::wx::SmartColour(12));
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_MOTION, &SimulatorScreen::onMouse, this);
    Bind(wxEVT_LEFT_DOWN, &SimulatorScreen::onMouse, this);
    Bind(wxEVT_LEFT_UP, &SimulatorScreen::onMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &SimulatorScreen::onCaptureLost, this);
    blank_ = iconBitmap("trel_blank_qor.png", this);
    if (blank_.IsOk())
        displaySize_ = blank_.GetSize();
    lastRateUpdate_ = clock_();
}

SimulatorScreen::~SimulatorScreen()
{
    tickConnection_.disconnect();
    if (HasCapture())
        ReleaseMouse();
}

void SimulatorScreen::setClock(Clock clock)
{
    clock_ = std::move(clock);
    lastRateUpdate_ = clock_();
    paintedFrames_ = 0;
    frameRate_ = 0.0;
}

vork::String SimulatorScreen::frameRateText() const
{
    return vork::FormatArgs(vork::String("FPS: %0")).argReal(frameRate_, 'f', 1).str();
}

void SimulatorScreen::setSimulator(Simulator* simulator)
{
    if (!simulator && ticking_) {
        tickConnection_.disconnect();
        timer_ = {};
        ticking_ = false;
    }
    for (vork::Connection& c : simulatorConnections_)
        c.disconnect();
    simulatorConnections_.clear();
    frame_ = wxBitmap();
    buttons_.clear();
    hovered_ = -1;
    pressed_ = -1;
    lastFrame_ = 0;
    simulator_ = vork::GuardedPtr<Simulator>(simulator);
    if (simulator) {
        if (simulator->frameMemory()) {
            loadLayout();
        } else {
            simulatorConnections_.push_back(simulator->memoryReady.connect(this, [this] { loadLayout(); }));
            simulatorConnections_.push_back(simulator->stopped.connect(this, [this] { Refresh(); }));
            simulatorConnections_.push_back(simulator->layoutReceived.connect(this, [this] { refreshButtonNames(); }));
        }
    }
    Refresh();
}

vork::String SimulatorScreen::buttonName(std::size_t index) const
{
    if (Simulator* simulator = simulator_.get()) {
        const std::string name = simulator->layoutButtonName(index);
        if (!name.empty())
            return vork::String::fromUtf8(name.data(), name.size());
    }
    return vork::translate("Button");
}

void SimulatorScreen::loadLayout()
{
    if (!ticking_) {
        timer_ = vork::gui::wx::AnimTimer::addClient();
        tickConnection_ = timer_->tick.connect(this, [this] { onTick(); });
        ticking_ = true;
    }
    buttons_.clear();
    Simulator* simulator = simulator_.get();
    if (!simulator)
        return;
    const std::uint8_t* block = simulator->frameMemory();
    const std::size_t size = simulator->frameMemorySize();
    for (const FrameButton& b : readButtonTable(block, size))
        buttons_.push_back(SimButton { b.index, wxRect(b.x, b.y, b.width, b.height), buttonName(b.index) });
    int width = 0, height = 0;
    if (!readDisplaySize(block, size, width, height) || wxSize(width, height) == displaySize_)
        return;
    displaySize_ = wxSize(width, height);
    Refresh();
    displaySizeChanged.emit();
    for (wxWindow* w = this; w; w = w->GetParent()) {
        w->InvalidateBestSize();
        if (w->IsTopLevel())
            break;
    }
}

void SimulatorScreen::refreshButtonNames()
{
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i].name = buttonName(i);
}

void SimulatorScreen::onTick()
{
    if (IsShownOnScreen()) {
        Refresh(false);
        Update();
    }
}

void SimulatorScreen::countFrame()
{
    ++paintedFrames_;
    const std::uint64_t now = clock_();
    const std::uint64_t elapsed = now - lastRateUpdate_;
    if (elapsed > 1000) {
        frameRate_ = paintedFrames_ / (elapsed / 1000.0);
        lastRateUpdate_ = now;
        paintedFrames_ = 0;
    }
}

bool copyFrameToBitmap(std::uint8_t* block, std::size_t size, std::uint32_t& lastFrame, wxBitmap& bitmap)
{
    FramePixels pixels;
    if (!copyNewFrame(block, size, lastFrame, pixels) || pixels.width == 0 || pixels.height == 0)
        return false;
    if (!bitmap.IsOk() || bitmap.GetWidth() != int(pixels.width) || bitmap.GetHeight() != int(pixels.height))
        bitmap.Create(int(pixels.width), int(pixels.height), 32);
    wxAlphaPixelData data(bitmap);
    if (!data)
        return false;
    wxAlphaPixelData::Iterator row(data);
    for (std::uint32_t y = 0; y < pixels.height; ++y) {
        wxAlphaPixelData::Iterator p = row;
        const std::uint32_t* source = pixels.pixels.data() + std::size_t(y) * pixels.width;
        for (std::uint32_t x = 0; x < pixels.width; ++x, ++p) {
            const std::uint32_t v = source[x];
            p.Red() = static_cast<unsigned char>(v >> 16);
            p.Green() = static_cast<unsigned char>(v >> 8);
            p.Blue() = static_cast<unsigned char>(v);
            p.Alpha() = static_cast<unsigned char>(v >> 24);
        }
        row.OffsetY(data, 1);
    }
    return true;
}

bool SimulatorScreen::drawFrame(wxDC&, ZoomPainter& painter)
{
    Simulator* simulator = simulator_.get();
    if (!simulator || !simulator->running() || !simulator->frameMemory())
        return false;
    copyFrameToBitmap(simulator->frameMemory(), simulator->frameMemorySize(), lastFrame_, frame_);
    if (!frame_.IsOk())
        return false;
    painter.drawBitmap(frame_);
    return true;
}

namespace {

// The text with every line broken at spaces so that it fits the width in the DC's font (a word
// wider than that stays whole).
wxString wrappedToWidth(wxDC& dc, const wxString& text, int width)
{
    wxString out;
    const wxArrayString lines = wxSplit(text, '\n', '\0');
    for (std::size_t n = 0; n < lines.size(); ++n) {
        if (n > 0)
            out += '\n';
        wxString line;
        for (const wxString& word : wxSplit(lines[n], ' ', '\0')) {
            const wxString longer = line.empty() ? word : line + ' ' + word;
            if (!line.empty() && dc.GetTextExtent(longer).x > width) {
                out += line + '\n';
                line = word;
            } else {
                line = longer;
            }
        }
        out += line;
    }
    return out;
}

} // namespace

void SimulatorScreen::drawMessage(wxDC& dc, const wxBitmap& icon, const vork::String& message)
{
    wxFont font = GetFont();
    font.MakeBold();
    dc.SetFont(font);
    // a long reason (the host's refusal of an image) goes on as many lines as the window needs
    const wxString text = wrappedToWidth(dc, message, std::max(GetClientSize().x - 20, 100));
    const wxPoint scroll = owner_->scrollOffset();
    wxRect r = owner_->toWindow(wxRect(0, 0, displaySize_.x, displaySize_.y));
    r.Offset(scroll);
    const int iconWidth = icon.IsOk() ? icon.GetWidth() : 0;
    const int iconHeight = icon.IsOk() ? icon.GetHeight() : 0;
    const int c = r.y + (r.height - iconHeight) / 2;
    if (icon.IsOk())
        dc.DrawBitmap(icon, r.x + (r.width - iconWidth) / 2, c - iconHeight, true);
    const int lineHeight = dc.GetTextExtent("XX").y;
    const wxSize extent = dc.GetMultiLineTextExtent(text);
    dc.DrawText(text, std::max(0, r.x + (r.width - extent.x) / 2), c + lineHeight - 1);
}

bool SimulatorScreen::drawWarning(wxDC& dc)
{
    Simulator* simulator = simulator_.get();
    if (!simulator || simulator->errorText().empty())
        return false;
    // white where the background is dark; on a light one (the light theme's) white would not show
    const wxColour background = GetBackgroundColour();
    dc.SetTextForeground(background.GetLuminance() < 0.5 ? *wxWHITE : GetForegroundColour());
    drawMessage(dc, iconBitmap("warning.48x48.png", this), simulator->errorText());
    return true;
}

void SimulatorScreen::drawNotRunning(wxDC& dc)
{
    dc.SetTextForeground(wxColour(214, 156, 86, 255));
    drawMessage(dc, iconBitmap("info.48x48.png", this), vork::translate("Simulator is not running"));
}

void SimulatorScreen::render(wxDC& dc)
{
    {
        ZoomPainter painter(dc);
        painter.clear(GetBackgroundColour());
        const vork::gui::wx::ZoomedWindow::Transform& t = owner_->transform();
        const wxPoint scroll = owner_->scrollOffset();
        painter.setTransform(t.scale, t.x + scroll.x, t.y + scroll.y);
        if (!drawFrame(dc, painter) && blank_.IsOk())
            painter.drawBitmap(blank_);
        painter.endGraphics();
    }
    countFrame();
    wxFont small = GetFont();
    small.SetPointSize(7);
    dc.SetFont(small);
    dc.SetTextForeground(GetForegroundColour());
    const int height = dc.GetCharHeight();
    dc.DrawText(frameRateText(), 10, GetClientSize().y - height - 10);
    if (!drawWarning(dc) && (!simulator_.get() || !simulator_.get()->running()))
        drawNotRunning(dc);
}

void SimulatorScreen::onPaint(wxPaintEvent&)
{
    wxBufferedPaintDC dc(this);
    render(dc);
}

const SimButton* SimulatorScreen::hitTest(const wxPoint& display) const
{
    for (const SimButton& b : buttons_)
        if (b.rect.Contains(display))
            return &b;
    return nullptr;
}

void SimulatorScreen::onMouse(wxMouseEvent& event)
{
    if (event.LeftUp())
        releaseButton();
    if (pressed_ >= 0)
        return;
    const SimButton* hit = hitTest(owner_->toContent(event.GetPosition()));
    const int index = hit ? static_cast<int>(hit - buttons_.data()) : -1;
    if (index != hovered_) {
        hovered_ = index;
        if (hit) {
            SetToolTip(hit->name);
            SetCursor(wxCursor(wxCURSOR_HAND));
        } else {
            UnsetToolTip();
            SetCursor(wxCursor(wxCURSOR_ARROW));
        }
    }
    if (event.LeftDown()) {
        pressed_ = index;
        if (hit) {
            SetCursor(wxCursor(wxCURSOR_HAND));
            CaptureMouse();
            buttonEvent.emit(hit->index, true);
        }
    }
}

void SimulatorScreen::onCaptureLost(wxMouseCaptureLostEvent&)
{
    releaseButton();
}

void SimulatorScreen::releaseButton()
{
    if (pressed_ < 0)
        return;
    if (HasCapture())
        ReleaseMouse();
    SetCursor(wxCursor(wxCURSOR_ARROW));
    const std::uint32_t index = buttons_[static_cast<std::size_t>(pressed_)].index;
    pressed_ = -1;
    buttonEvent.emit(index, false);
}

SimulatorScreenScrolled::SimulatorScreenScrolled(wxWindow* parent, vork::Settings* settings)
    : ZoomedWindow(parent, 0)
    , screen_(nullptr)
    , settings_(settings)
{
    screen_ = new SimulatorScreen(this);
    setTargetWindow(screen_);
    screen_->displaySizeChanged.connect(this, [this] { applyDisplaySize(); });
    SetScrollRate(16, 16);
    SetBackgroundColour(screen_->GetBackgroundColour());
    transformChanged.connect(this, [this] { screen_->Refresh(false); });
    applyDisplaySize();
    if (settings_)
        loadSettings(*settings_);
}

SimulatorScreenScrolled::~SimulatorScreenScrolled()
{
    if (settings_)
        storeSettings(*settings_);
}

void SimulatorScreenScrolled::applyDisplaySize()
{
    setContentSize(screen_->displaySize());
}

void SimulatorScreenScrolled::setAutoScale(bool on)
{
    if (on == fit())
        return;
    setFit(on);
    screen_->Refresh(false);
}

void SimulatorScreenScrolled::loadSettings(const vork::Settings& settings)
{
    const vork::Variant scale = settings.getValue(scaleKey);
    const int type = static_cast<int>(scale.type());
    if (type >= 3 && type <= 11)
        setScale(scale.toDouble());
    const vork::Variant fit = settings.getValue(autoFitKey);
    if (fit.type() == vork::Variant::Type::Bool)
        setAutoScale(fit.toBool());
}

void SimulatorScreenScrolled::storeSettings(vork::Settings& settings) const
{
    settings.setValue(scaleKey, vork::Variant(scale()));
    settings.setValue(autoFitKey, vork::Variant(autoScale()));
}
