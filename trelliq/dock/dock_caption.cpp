#include "trelliq/dock/dock_caption.h"

#include "trelliq/dock/dock_geometry.h"
#include "trelliq/dock/docked_window.h"

#include "vork/thread/app.h"
#include "vork/widgets/colour.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/gradient.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include <algorithm>

// --- button

DockButton::DockButton(vork::gui::wx::Icon icon, std::function<void()> c)
    : clicked(std::move(c))
    , icon_(std::move(icon))
{
}

DockButton::DockButton(vork::gui::wx::Icon icon, vork::gui::wx::Icon toggledIcon, std::function<void(bool)> t)
    : toggledChanged(std::move(t))
    , icon_(std::move(icon))
    , toggledIcon_(std::move(toggledIcon))
{
}

void DockButton::setToggled(bool on)
{
    toggled_ = on;
    changed.emit();
}

void DockButton::setVisible(bool on)
{
    visible_ = on;
    changed.emit();
}

void DockButton::setColour(const wxColour& colour)
{
    if (colour != colour_)
        colour_ = colour;
}

void DockButton::mouseUp(const wxPoint& point)
{
    if (!pressed_)
        return;
    pressed_ = false;
    if (!rect_.Contains(point))
        return;
    if (toggledChanged) {
        toggled_ = !toggled_;
        auto callback = toggledChanged;
        callback(toggled_);
    }
    if (clicked) {
        auto callback = clicked;
        callback();
    }
}

void DockButton::paint(wxDC& dc, wxWindow* window, const wxColour& background)
{
    const wxColour contrast = vork::gui::wx::contrastColour(colour_);
    auto blend = [&](unsigned char c, unsigned char b) { return static_cast<unsigned char>(c + (b - c) * 0.2); };
    const wxColour highlight(blend(contrast.Red(), background.Red()), blend(contrast.Green(), background.Green()),
        blend(contrast.Blue(), background.Blue()));
    dc.SetPen(*wxTRANSPARENT_PEN);
    if (pressed_ && hover_) {
        dc.SetBrush(wxBrush(wxColour(102, 153, 204)));
        dc.DrawRectangle(rect_);
    } else if (hover_ || pressed_) {
        dc.SetBrush(wxBrush(highlight));
        dc.DrawRectangle(rect_);
    }
    const vork::gui::wx::Icon& icon = toggled_ && !toggledIcon_.isNull() ? toggledIcon_ : icon_;
    if (!icon.isNull()) {
        wxBitmap b = vork::gui::wx::IconSource::bitmapForWindow(*icon.source(), window);
        if (b.IsOk()) {
            dc.DrawBitmap(b, rect_.x, rect_.y, true);
            return;
        }
    }
    // drawn glyphs stand in for missing icons
    const int m = std::max(rect_.width / 4, 2);
    const wxRect r = wxRect(rect_).Deflate(m);
    dc.SetPen(wxPen(colour_.Alpha() == 0 ? wxColour(*wxBLACK) : colour_, std::max(rect_.width / 10, 1)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    if (glyph_ == 'x') {
        dc.DrawLine(r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1);
        dc.DrawLine(r.GetLeft(), r.GetBottom(), r.GetRight() + 1, r.GetTop() - 1);
    } else if (glyph_ == 'p') {
        if (toggled_) {
            // pinned: the pin points down
            dc.DrawRectangle(r.x + r.width / 4, r.y, r.width / 2, r.height / 2);
            dc.DrawLine(r.x, r.y + r.height / 2, r.GetRight() + 1, r.y + r.height / 2);
            dc.DrawLine(r.x + r.width / 2, r.y + r.height / 2, r.x + r.width / 2, r.GetBottom() + 1);
        } else {
            dc.DrawRectangle(r.x + r.width / 2, r.y + r.height / 4, r.width / 2, r.height / 2);
            dc.DrawLine(r.x + r.width / 2, r.y, r.x + r.width / 2, r.GetBottom() + 1);
            dc.DrawLine(r.x, r.y + r.height / 2, r.x + r.width / 2, r.y + r.height / 2);
        }
    }
}

// --- caption

namespace {

wxColour namedOr(const char* path, const wxColour& fallback)
{
    vork::gui::wx::SmartColour c;
    if (vork::gui::wx::SmartColour::fromString(path, c) && c.source())
        return c.colour();
    return fallback;
}

/// The middle of a theme's caption gradient (the caption fills with one colour), else fallback.
wxColour gradientOr(const char* path, const wxColour& fallback)
{
    vork::gui::wx::SmartGradient g;
    if (vork::gui::wx::SmartGradient::fromString(path, g) && g.source() && g.value().stopCount() > 0) {
        const vork::gui::wx::Rgba v = g.value().colourAt(0.5);
        return wxColour(v.red, v.green, v.blue);
    }
    return namedOr(path, fallback);
}

} // namespace

wxColour DockCaption::background(bool active)
{
    // the themes keep the caption backgrounds as gradients
    return active ? gradientOr("Preferences/FrameCaption", wxColour(61, 90, 128))
                  : gradientOr("Preferences/FrameCaptionInactive", wxColour(214, 219, 233));
}

wxColour DockCaption::textColour(bool active)
{
    return active ? namedOr("Preferences/FrameCaptionText", *wxWHITE)
                  : namedOr("Preferences/FrameCaptionTextInactive", wxColour(30, 30, 30));
}

DockCaption::DockCaption(wxWindow* parent, const vork::String& title, DockedWindow* dockedWindow)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE, "panel")
    , title_(title)
    , dockedWindow_(dockedWindow)
{
    updateHeight();
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &DockCaption::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &DockCaption::onLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &DockCaption::onDoubleClick, this);
    Bind(wxEVT_LEFT_UP, &DockCaption::onLeftUp, this);
    Bind(wxEVT_MOTION, &DockCaption::onMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &DockCaption::onLeave, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &DockCaption::onCaptureLost, this);
    if (vork::gui::wx::theApp)
        vork::gui::wx::theApp->focusChangedSignal().connect(this, [this](wxWindow*, wxWindow* gained) {
            if (GetParent() && gained)
                updateActiveFrom(gained);
        });
    updateActiveFrom(wxWindow::FindFocus());
}

DockCaption::~DockCaption()
{
    if (hot_ && HasCapture())
        ReleaseMouse();
    visible_.clear();
    own_.clear();
    extra_.clear();
}

int DockCaption::scalePercent() const
{
    if (scaleOverride_ > 0)
        return scaleOverride_;
    return static_cast<int>(vork::gui::wx::dpiScalePercent(this));
}

void DockCaption::setScaleOverride(int percent)
{
    scaleOverride_ = percent;
    updateHeight();
    Refresh();
}

void DockCaption::updateHeight()
{
    wxString printable;
    for (wchar_t c = 33; c <= 126; ++c)
        printable += c;
    const int text = GetTextExtent(printable).y;
    const int h = std::max(16 * scalePercent() / 100, text + 4);
    SetMinSize(wxSize(-1, h));
    SetMaxSize(wxSize(-1, h));
}

bool DockCaption::SetFont(const wxFont& font)
{
    if (!wxWindow::SetFont(font))
        return false;
    updateHeight();
    if (GetParent())
        GetParent()->Layout();
    return true;
}

void DockCaption::connectButton(DockButton& b)
{
    b.changed.connect(this, [this] { Refresh(); });
}

DockButtonRef DockCaption::addButton(vork::gui::wx::Icon icon, std::function<void()> clicked, const vork::String& toolTip)
{
    DockButtonRef b(new DockButton(std::move(icon), std::move(clicked)));
    b->toolTip = toolTip;
    own_.push_back(b);
    connectButton(*b);
    rebuildVisibleButtons();
    return b;
}

DockButtonRef DockCaption::addToggleButton(vork::gui::wx::Icon icon, vork::gui::wx::Icon toggledIcon,
    std::function<void(bool)> toggledChanged, const vork::String& toolTip)
{
    DockButtonRef b(new DockButton(std::move(icon), std::move(toggledIcon), std::move(toggledChanged)));
    b->toolTip = toolTip;
    own_.push_back(b);
    connectButton(*b);
    rebuildVisibleButtons();
    return b;
}

void DockCaption::setExtraButtons(const std::vector<DockButtonRef>& buttons)
{
    for (const DockButtonRef& b : extra_)
        b->changed.disconnect(static_cast<const vork::GuardedObject*>(this));
    extra_ = buttons;
    for (const DockButtonRef& b : extra_)
        connectButton(*b);
    rebuildVisibleButtons();
}

void DockCaption::rebuildVisibleButtons()
{
    visible_.clear();
    for (const DockButtonRef& b : own_)
        if (b->visible())
            visible_.push_back(b);
    for (const DockButtonRef& b : extra_)
        if (b->visible())
            visible_.push_back(b);
    Refresh();
}

DockButton* DockCaption::buttonAt(const wxPoint& point) const
{
    for (const DockButtonRef& b : visible_)
        if (b->rect().Contains(point))
            return b.get();
    return nullptr;
}

void DockCaption::setTitle(const vork::String& title)
{
    title_ = title;
    Refresh();
}

void DockCaption::setIcon(const DockIcon& icon)
{
    icon_ = icon;
    Refresh();
}

void DockCaption::updateActiveFrom(wxWindow* focused)
{
    bool now = false;
    wxWindow* parent = GetParent();
    for (wxWindow* w = focused; w && parent; w = w->GetParent())
        if (w == parent) {
            now = true;
            break;
        }
    if (now == active_)
        return;
    active_ = now;
    Refresh();
    Update();
}

void DockCaption::paintTo(wxDC& dc)
{
    const wxSize client = GetClientSize();
    const wxColour text = textColour(active_);
    for (const DockButtonRef& b : extra_)
        b->setColour(text);
    for (const DockButtonRef& b : own_)
        b->setColour(text);
    const wxColour back = background(active_);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(back));
    dc.DrawRectangle(0, 0, client.x, client.y);
    dc.SetFont(GetFont());
    dc.SetTextForeground(text);
    const auto rects = captionButtonRects(0, client.x, client.y, scalePercent(), visible_.size());
    int leftmost = client.x - 1;
    for (std::size_t i = 0; i < visible_.size(); ++i) {
        const DockRect& r = rects[i];
        visible_[i]->setRect(wxRect(r.x, r.y, r.width, r.height));
        visible_[i]->paint(dc, this, back);
        leftmost = r.x;
    }
    int iconWidth = 0;
    if (icon_.source) {
        wxBitmap b = vork::gui::wx::IconSource::bitmapForWindow(*icon_.source, this);
        if (b.IsOk()) {
            dc.DrawBitmap(b, 2, (client.y - b.GetHeight()) / 2, true);
            iconWidth = b.GetWidth();
        }
    }
    const CaptionTitle t = captionTitle(title_, iconWidth, leftmost, [&](const vork::String& s) { return dc.GetTextExtent(s).x; });
    drawnTitle_ = t.drawn ? t.text : vork::String();
    if (t.drawn) {
        const int th = dc.GetTextExtent(title_).y;
        wxDCClipper clip(dc, wxRect(t.x, (client.y - th) / 2, leftmost - t.x, th));
        dc.DrawText(t.text, t.x, (client.y - th) / 2);
    }
}

void DockCaption::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    paintTo(dc);
}

void DockCaption::forgetHot()
{
    if (hot_) {
        hot_->setHover(false);
        hot_ = nullptr;
        Refresh();
    }
}

void DockCaption::onLeftDown(wxMouseEvent& event)
{
    if (DockButton* b = buttonAt(event.GetPosition())) {
        b->mouseDown();
        if (!HasCapture())
            CaptureMouse();
        if (hot_ && hot_ != b)
            hot_->setHover(false);
        hot_ = b;
        Refresh();
        return;
    }
    if (dockedWindow_) {
        vork::GuardedPtr<DockCaption> self(this);
        dockedWindow_->activate();
        if (self && dockedWindow_)
            dockedWindow_->startDrag(1, ClientToScreen(event.GetPosition()));
    }
    event.Skip();
}

void DockCaption::onDoubleClick(wxMouseEvent& event)
{
    // a double click on the title floats the window, or docks a floating one back
    if (buttonAt(event.GetPosition()) || !dockedWindow_) {
        onLeftDown(event);
        return;
    }
    if (dockedWindow_->isFloating())
        dockedWindow_->dockBack();
    else
        dockedWindow_->floatAt(ClientToScreen(wxPoint(0, 0)) + wxPoint(24, 24));
}

void DockCaption::fitTitleWidth()
{
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const int wanted = dc.GetTextExtent(title_).x + 4;
    const wxSize min = GetMinSize();
    if (wanted > min.x)
        SetMinSize(wxSize(wanted, min.y));
}

void DockCaption::onLeftUp(wxMouseEvent& event)
{
    if (!hot_)
        return;
    Refresh();
    if (HasCapture())
        ReleaseMouse();
    vork::GuardedPtr<DockCaption> self(this);
    DockButtonRef button(hot_);
    button->mouseUp(event.GetPosition());
    if (!self)
        return;
    button->setHover(false);
    button->setPressed(false);
    hot_ = nullptr;
    Refresh();
}

void DockCaption::onMotion(wxMouseEvent& event)
{
    DockButton* under = buttonAt(event.GetPosition());
    SetToolTip(under ? wxString(under->toolTip) : wxString());
    if (hot_ && hot_ != under)
        hot_->setHover(false);
    if (!(hot_ && hot_->pressed() && HasCapture()))
        hot_ = under;
    if (!hot_ && HasCapture())
        ReleaseMouse();
    if (hot_)
        hot_->setHover(hot_->rect().Contains(event.GetPosition()));
    Refresh();
}

void DockCaption::onLeave(wxMouseEvent&)
{
    if (hot_ && hot_->pressed() && HasCapture())
        return;
    forgetHot();
}

void DockCaption::onCaptureLost(wxMouseCaptureLostEvent&)
{
    if (hot_)
        hot_->setPressed(false);
    forgetHot();
}
