// Toasters.
#include "vork/gui/toaster.h"

#include "vork/thread/delegate_server.h"
#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"

#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/frame.h>

#include <algorithm>

namespace vork::gui::wx {

namespace {

wxFrame* makeToasterFrame(wxWindow* owner)
{
    return new wxFrame(owner, wxID_ANY, "ToasterFrame", wxDefaultPosition, wxDefaultSize,
        wxBORDER_NONE | wxFRAME_FLOAT_ON_PARENT | wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR, "ToasterFrame");
}

constexpr const char* toasterCloseCross
    = "M 4.7089844,3.2949219 3.2929688,4.7050781 6.5878906,8 3.2929688,11.291016 "
      "4.7089844,12.707031 8,9.4121094 11.294922,12.707031 12.705078,11.291016 "
      "9.4140625,8 12.705078,4.7050781 11.294922,3.2949219 8,6.5859375 Z";

wxBitmap& toasterPaintBuffer()
{
    static wxBitmap buffer;
    return buffer;
}

} // namespace

// ---- AbstractToaster

AbstractToaster::AbstractToaster(wxWindow* owner)
    : Panel(makeToasterFrame(owner), 0)
    , frame_(static_cast<wxFrame*>(GetParent()))
    , owner_(owner)
{
    setBackgroundSmartColour(SmartColour(5));
    setForegroundSmartColour(SmartColour(8));
    timer_.SetOwner(this);
    Bind(wxEVT_TIMER, &AbstractToaster::onTimer, this);
    if (owner_) {
        owner_->Bind(wxEVT_SIZE, &AbstractToaster::onOwnerSize, this);
        owner_->Bind(wxEVT_SIZING, &AbstractToaster::onOwnerSizing, this);
        owner_->Bind(wxEVT_MOVE, &AbstractToaster::onOwnerMove, this);
        owner_->Bind(wxEVT_ACTIVATE, &AbstractToaster::onOwnerActivate, this);
        owner_->Bind(wxEVT_PAINT, &AbstractToaster::onOwnerPaint, this);
    }
    repositionRequest.connect(this, &AbstractToaster::reposition);
}

AbstractToaster::~AbstractToaster()
{
    timer_.Stop();
    if (owner_) {
        owner_->Unbind(wxEVT_SIZE, &AbstractToaster::onOwnerSize, this);
        owner_->Unbind(wxEVT_SIZING, &AbstractToaster::onOwnerSizing, this);
        owner_->Unbind(wxEVT_MOVE, &AbstractToaster::onOwnerMove, this);
        owner_->Unbind(wxEVT_ACTIVATE, &AbstractToaster::onOwnerActivate, this);
        owner_->Unbind(wxEVT_PAINT, &AbstractToaster::onOwnerPaint, this);
    }
}

void AbstractToaster::makeTranslucent()
{
    maxAlpha_ = 239;
    if (!animating_ && frame_->IsShown())
        setAlpha(maxAlpha_);
}

void AbstractToaster::setPlacement(const wxPoint& margins, int directions)
{
    marginX_ = margins.x;
    marginY_ = margins.y;
    directions_ = directions;
}

wxPoint AbstractToaster::targetPosition() const
{
    const wxSize size = GetSize();
    const int w = size.x;
    const int h = size.y;
    wxRect area;
    if (frame_->GetParent()) {
        wxWindow* parent = frame_->GetParent();
        area = wxRect(parent->GetScreenPosition(), parent->GetSize());
    } else {
        area = wxDisplay(0u).GetClientArea();
    }
    int x, y;
    if (directions_ & wxTOP) {
        if (directions_ & wxBOTTOM)
            y = marginY_ + (2 * area.y + area.height - 1) / 2 - h / 2;
        else
            y = marginY_ + area.y;
    } else {
        y = area.y + area.height - marginY_ - h - 1;
    }
    if (directions_ & wxLEFT) {
        if (directions_ & wxRIGHT)
            x = marginX_ + (2 * area.x - 1 + area.width) / 2 - w / 2;
        else
            x = marginX_ + area.x;
    } else {
        x = area.x + area.width - marginX_ - w - 1;
    }
    return wxPoint(x, y);
}

void AbstractToaster::reposition()
{
    repositionPending_ = false;
    const wxPoint target = targetPosition();
    if (frame_->GetPosition() != target)
        frame_->Move(target);
}

void AbstractToaster::scheduleReposition()
{
    if (repositionPending_)
        return;
    repositionPending_ = true;
    MessageDelegateServer::instance().postSignal(repositionRequest.impl());
}

void AbstractToaster::onOwnerSize(wxSizeEvent& event)
{
    event.Skip();
    scheduleReposition();
}

void AbstractToaster::onOwnerSizing(wxSizeEvent& event)
{
    event.Skip();
    reposition();
}

void AbstractToaster::onOwnerMove(wxMoveEvent& event)
{
    event.Skip();
    reposition();
}

void AbstractToaster::onOwnerActivate(wxActivateEvent& event)
{
    event.Skip();
    reposition();
}

void AbstractToaster::onOwnerPaint(wxPaintEvent& event)
{
    event.Skip();
    reposition();
    if (frame_->GetPosition() != targetPosition())
        scheduleReposition();
}

void AbstractToaster::showToast(int duration, int effect)
{
    Show();
    frame_->SetSize(GetSize());
    reposition();
    if (duration != 0 && effect != 0) {
        animating_ = true;
        fadingIn_ = true;
        duration_ = duration;
        effect_ = effect;
        setAlpha(effect == 1 ? 0 : maxAlpha_);
        frame_->Show();
        stopwatch_.Start();
        timer_.Start(30);
    } else {
        animating_ = false;
        setAlpha(maxAlpha_);
        frame_->Show();
    }
}

void AbstractToaster::hideToast(int duration, int effect)
{
    if (duration != 0 && effect != 0) {
        animating_ = true;
        fadingIn_ = false;
        duration_ = duration;
        effect_ = effect;
        stopwatch_.Start();
        timer_.Start(30);
    } else {
        animating_ = false;
        hideNow();
    }
}

void AbstractToaster::dismiss()
{
    if (shown())
        hideToast(800, effect_);
    else
        hideToast(0, 1);
}

bool AbstractToaster::shown() const
{
    return frame_->IsShown();
}

void AbstractToaster::hideNow()
{
    timer_.Stop();
    Hide();
    frame_->Hide();
    if (destroyOnHide_)
        destroyLater(frame_);
}

void AbstractToaster::onTimer(wxTimerEvent&)
{
    if (!animating_)
        return;
    const long t = stopwatch_.Time();
    if (effect_ == 1)
        setAlpha(alphaAt(t));
    if (t >= duration_) {
        timer_.Stop();
        animating_ = false;
        stopwatch_.Start();
        if (!fadingIn_)
            hideNow();
    }
}

int AbstractToaster::alphaAt(long t) const
{
    if (t >= duration_)
        return fadingIn_ ? maxAlpha_ : 0;
    const double part = fadingIn_ ? double(t) : double(duration_ - t);
    return int(part * maxAlpha_ / duration_);
}

int AbstractToaster::currentAlpha() const
{
    if (!frame_->IsShown())
        return 0;
    if (animating_ && effect_ == 1)
        return alphaAt(stopwatch_.Time());
    return maxAlpha_;
}

void AbstractToaster::setAlpha(int alpha)
{
    if (alpha != alpha_)
        frame_->SetTransparent(wxByte(alpha));
    alpha_ = alpha;
}

// ---- SimpleToaster

SimpleToaster::SimpleToaster(wxWindow* owner)
    : AbstractToaster(owner)
{
    closeButton_ = new Button(
        this, iconFromSvgPath(toasterCloseCross, 0, 0, 16, 16, SmartColour(18).colour()), String(), wxBORDER_NONE);
    closeButton_->SetBackgroundColour(SmartColour(15).colour());
    const wxSize buttonSize = dpiScaleSize(this, 32, 20);
    closeButton_->SetMinSize(buttonSize);
    closeButton_->SetSize(buttonSize);
    closeButton_->clicked.connect(this, &SimpleToaster::onClose);

    messageFont_ = GetFont();
    titleFont_ = wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS).FaceName("Segoe UI").Light());
    if (!titleFont_.IsOk())
        titleFont_ = wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS).Light());
    if (!titleFont_.IsOk())
        titleFont_ = GetFont().Larger().Bold();

    titleColour_ = SmartColour(13).colour();
    messageColour_ = SmartColour(8).colour();
    backgroundTop_ = SmartColour(5).colour();
    backgroundBottom_ = backgroundTop_;
    borderColour_ = SmartColour(16).colour();
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

SimpleToaster::~SimpleToaster() = default;

void SimpleToaster::onClose()
{
    dismiss();
}

void SimpleToaster::setText(const String& title, const String& message)
{
    title_ = title;
    message_ = message;
    Refresh();
}

void SimpleToaster::setIcon(const Icon& icon)
{
    icon_ = icon;
    Refresh();
}

void SimpleToaster::setTitleColour(const wxColour& colour)
{
    titleColour_ = colour;
    Refresh();
}

int SimpleToaster::gap() const
{
    return int(dpiScale(this, 5));
}

wxBitmap SimpleToaster::iconBitmap() const
{
    if (icon_.isNull())
        return wxBitmap();
    return IconSource::bitmapForWindow(*icon_.source(), this);
}

void SimpleToaster::fitToContents()
{
    const int p = gap();
    wxScreenDC dc;
    wxCoord w = 0, h = 0;
    dc.GetMultiLineTextExtent(message_, &w, &h, nullptr, &messageFont_);
    if (!title_.empty()) {
        wxCoord tw = 0, th = 0;
        dc.GetMultiLineTextExtent(title_, &tw, &th, nullptr, &titleFont_);
        const wxSize button = closeButton_->GetSize();
        w = std::max(w, tw + p + button.x);
        h = std::max(button.y, th) + h + p;
    }
    const wxBitmap bitmap = iconBitmap();
    if (bitmap.IsOk()) {
        w += bitmap.GetWidth() + p;
        h = std::max(h, bitmap.GetHeight());
    }
    int height = h + 2 * p;
    if (link_)
        height += p + link_->GetSize().y;
    const int width = w + 2 * p;
    SetSize(width, height);
    SetMinSize(wxSize(width, height));
    closeButton_->Move(width - closeButton_->GetSize().x - 1, 1);
    if (link_) {
        const int bw = bitmap.IsOk() ? bitmap.GetWidth() : 0;
        link_->Move(2 * p + bw, GetClientSize().y - link_->GetSize().y - p);
    }
}

void SimpleToaster::setLink(const String& text)
{
    if (link_) {
        link_->SetLabel(text);
        return;
    }
    fitToContents();
    link_ = new Hyperlink(this, text);
    link_->Bind(wxEVT_ERASE_BACKGROUND, &SimpleToaster::onLinkErase, this);
    const int p = gap();
    const wxBitmap bitmap = iconBitmap();
    const int bw = bitmap.IsOk() ? bitmap.GetWidth() : 0;
    const int width = GetClientSize().x - 3 * p - bw;
    const wxSize size(width, link_->GetSize().y);
    link_->SetMinSize(size);
    link_->SetSize(size);
    link_->Move(2 * p + bw, GetClientSize().y - link_->GetSize().y - p);
    link_->clicked.connect(static_cast<GuardedObject*>(this), [this] { linkClicked.emit(); });
}

void SimpleToaster::onLinkErase(wxEraseEvent& event)
{
    auto draw = [this](wxDC& dc) {
        const wxPoint at = link_->GetPosition();
        dc.SetDeviceOrigin(-at.x, -at.y);
        paintContents(dc);
        dc.SetDeviceOrigin(0, 0);
    };
    if (wxDC* dc = event.GetDC()) {
        draw(*dc);
    } else {
        wxClientDC client(link_);
        draw(client);
    }
}

void SimpleToaster::onEraseBackground(wxEraseEvent&) { }

void SimpleToaster::onPaint(wxPaintEvent&)
{
    BufferedPaintDC dc(toasterPaintBuffer(), this);
    paintContents(dc);
}

void SimpleToaster::paintContents(wxDC& dc)
{
    const wxSize client = GetClientSize();
    const wxRect all(0, 0, client.x, client.y);
    if (backgroundTop_ == backgroundBottom_) {
        dc.SetBrush(wxBrush(backgroundTop_));
    } else {
        dc.GradientFillLinear(all, backgroundTop_, backgroundBottom_, wxDOWN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
    }
    dc.SetPen(wxPen(borderColour_, 1));
    dc.DrawRectangle(all);

    const int p = gap();
    int x = p;
    int y = p;
    const wxBitmap bitmap = iconBitmap();
    if (bitmap.IsOk()) {
        dc.DrawBitmap(bitmap, x, y, false);
        x += bitmap.GetWidth() + p;
    }
    if (!title_.empty()) {
        dc.SetFont(titleFont_);
        dc.SetTextForeground(titleColour_);
        dc.DrawText(title_, x, y);
        wxCoord tw = 0, th = 0;
        dc.GetMultiLineTextExtent(title_, &tw, &th, nullptr, &titleFont_);
        y += std::max(closeButton_->GetSize().y, th) + p;
    }
    if (!message_.empty()) {
        dc.SetFont(messageFont_);
        dc.SetTextForeground(messageColour_);
        dc.DrawText(message_, x, y);
    }
}

} // namespace vork::gui::wx
