// The grid's own cell tip: a popup that never takes the mouse, placed above the pointer's row.
#include "vork/grid/cell_tip.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/eventfilter.h>
#include <wx/modalhook.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <dlfcn.h>
#include <vector>

namespace vork::gui::wx {

namespace {

/// Every live tip, for the modal-dialog hook.
std::vector<CellTip*>& liveTips()
{
    static std::vector<CellTip*> tips;
    return tips;
}

/// A dialog's modal run begins: every tip goes before the dialog shows.
class ModalTipHook : public wxModalDialogHook
{
public:
    static void install()
    {
        static ModalTipHook* hook = nullptr;
        if (!hook) {
            hook = new ModalTipHook; // lives with the process, as the toolkit's hook list does
            hook->Register();
        }
    }

protected:
    int Enter(wxDialog*) override
    {
        for (CellTip* tip : liveTips())
            tip->hide();
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

/// Watches, for the shown tips, what takes a tip away without an event of its owner: another
/// top-level window showing, the owner hidden or disabled (checked once the program has handled what
/// came, when it goes idle) and the pointer moving over another of the program's windows. While the
/// pointer rests and nothing happens, it costs nothing: no timer wakes the program.
class ShownTipWatch : public wxEventFilter
{
public:
    static void install()
    {
        // lives with the process, as the toolkit's filter list does
        [[maybe_unused]] static const bool added = [] {
            wxEvtHandler::AddFilter(new ShownTipWatch);
            return true;
        }();
    }
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType type = event.GetEventType();
        if (type == wxEVT_IDLE && event.GetEventObject() == wxAppConsole::GetInstance()) {
            for (CellTip* tip : std::vector<CellTip*>(liveTips()))
                if (tip->isShown())
                    tip->checkShown();
        } else if (type == wxEVT_MOTION || type == wxEVT_ENTER_WINDOW) {
            const auto shown = [](const CellTip* tip) { return tip->isShown(); };
            auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
            if (!window || std::none_of(liveTips().begin(), liveTips().end(), shown))
                return Event_Skip;
            const wxPoint at = window->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition());
            for (CellTip* tip : std::vector<CellTip*>(liveTips()))
                if (tip->isShown())
                    tip->pointerMovedTo(window, at);
        }
        return Event_Skip;
    }
};

/// Gives the window an empty input shape, so that the pointer's events go to the windows under it.
void letTheMouseThrough(wxWindow* window)
{
    using WidgetWindow = void* (*)(void*);
    using RegionCreate = void* (*)();
    using RegionDestroy = void (*)(void*);
    using InputShape = void (*)(void*, const void*, int, int);
    static const auto widgetWindow = reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto regionCreate = reinterpret_cast<RegionCreate>(dlsym(RTLD_DEFAULT, "cairo_region_create"));
    static const auto regionDestroy = reinterpret_cast<RegionDestroy>(dlsym(RTLD_DEFAULT, "cairo_region_destroy"));
    static const auto inputShape
        = reinterpret_cast<InputShape>(dlsym(RTLD_DEFAULT, "gdk_window_input_shape_combine_region"));
    if (!widgetWindow || !regionCreate || !regionDestroy || !inputShape || !window->GetHandle())
        return;
    void* gdkWindow = widgetWindow(window->GetHandle());
    if (!gdkWindow)
        return;
    void* empty = regionCreate();
    inputShape(gdkWindow, empty, 0, 0);
    regionDestroy(empty);
}

/// The tip whose owner last had the pointer.
CellTip* pointerTip = nullptr;

/// The toolkit asks a widget above a tip's owner for its tooltip: while the pointer is over that
/// owner, the answer is none (the owner shows its own tip), so the query goes on upwards unanswered.
int onAncestorQueryTooltip(void* widget, int, int, int keyboard, void*, void*)
{
    using Stop = void (*)(void*, const char*);
    static const auto stop = reinterpret_cast<Stop>(dlsym(RTLD_DEFAULT, "g_signal_stop_emission_by_name"));
    if (!keyboard && pointerTip && pointerTip->pointerOverOwner() && stop)
        stop(widget, "query-tooltip");
    return 0;
}

/// Keeps the toolkit's tips of the widgets above owner from showing over it.
void blockToolkitTipsAbove(wxWindow* owner)
{
    using Parent = void* (*)(void*);
    using Connect = unsigned long (*)(void*, const char*, void (*)(), void*, void*, int);
    using GetData = void* (*)(void*, const char*);
    using SetData = void (*)(void*, const char*, void*);
    static const auto parent = reinterpret_cast<Parent>(dlsym(RTLD_DEFAULT, "gtk_widget_get_parent"));
    static const auto connect = reinterpret_cast<Connect>(dlsym(RTLD_DEFAULT, "g_signal_connect_data"));
    static const auto getData = reinterpret_cast<GetData>(dlsym(RTLD_DEFAULT, "g_object_get_data"));
    static const auto setData = reinterpret_cast<SetData>(dlsym(RTLD_DEFAULT, "g_object_set_data"));
    if (!parent || !connect || !getData || !setData)
        return;
    static const char* const key = "vork-cell-tip-blocker";
    for (void* widget = owner->GetHandle(); widget; widget = parent(widget)) {
        if (getData(widget, key))
            continue;
        connect(widget, "query-tooltip", reinterpret_cast<void (*)()>(&onAncestorQueryTooltip), nullptr, nullptr, 0);
        setData(widget, key, widget);
    }
}

/// The lines of text broken at spaces so that none is wider than width (a longer word stays whole).
wxString wrapped(wxDC& dc, const wxString& text, int width)
{
    wxString out;
    wxString line;
    auto flush = [&] {
        if (!out.empty())
            out += '\n';
        out += line;
        line.clear();
    };
    const wxArrayString paragraphs = wxSplit(text, '\n', '\0');
    for (const wxString& paragraph : paragraphs) {
        const wxArrayString words = wxSplit(paragraph, ' ', '\0');
        for (const wxString& word : words) {
            const wxString longer = line.empty() ? word : line + ' ' + word;
            if (!line.empty() && dc.GetTextExtent(longer).x > width)
                flush(), line = word;
            else
                line = longer;
        }
        flush();
    }
    return out;
}

} // namespace

/// The popup that draws the tip's text in the theme's tooltip colours.
class CellTipWindow : public wxPopupWindow
{
public:
    explicit CellTipWindow(wxWindow* parent)
        : wxPopupWindow(parent, wxBORDER_NONE)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetName("celltip");
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) { paint(); });
        // where the toolkit cannot let the mouse through, a press on the tip still takes it away
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { Hide(); });
        Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent&) { Hide(); });
    }

    /// Takes the text and the font and sizes the window to them.
    void setText(const wxString& text, const wxFont& font)
    {
        SetFont(font);
        wxClientDC dc(this);
        dc.SetFont(font);
        lines_ = wrapped(dc, text, FromDIP(420));
        const wxSize extent = dc.GetMultiLineTextExtent(lines_);
        SetSize(extent + 2 * padding());
        Refresh();
    }

    bool Show(bool show = true) override
    {
        const bool changed = wxPopupWindow::Show(show);
        if (show && !shaped_) {
            letTheMouseThrough(this);
            shaped_ = true;
        }
        return changed;
    }

private:
    wxSize padding() const { return FromDIP(wxSize(6, 4)); }

    void paint()
    {
        wxAutoBufferedPaintDC dc(this);
        const wxColour back = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
        const wxColour fore = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT);
        dc.SetBrush(wxBrush(back));
        dc.SetPen(wxPen(fore.ChangeLightness(back.GetLuminance() < 0.5 ? 60 : 140)));
        dc.DrawRectangle(wxRect(GetClientSize()));
        dc.SetFont(GetFont());
        dc.SetTextForeground(fore);
        dc.DrawText(lines_, wxPoint(padding().x, padding().y));
    }

    wxString lines_;
    bool shaped_ = false;
};

CellTip::CellTip(wxWindow* owner)
    : owner_(owner)
{
    liveTips().push_back(this);
    ModalTipHook::install();
    ShownTipWatch::install();
    blockToolkitTipsAbove(owner);
    delay_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { show(); });
}

CellTip::~CellTip()
{
    auto& tips = liveTips();
    tips.erase(std::remove(tips.begin(), tips.end(), this), tips.end());
    if (pointerTip == this)
        pointerTip = nullptr;
    delay_.Stop();
    unwatchTop();
    if (wxWindow* window = window_.get())
        window->Destroy();
}

CellTipWindow* CellTip::tipWindow() const
{
    return static_cast<CellTipWindow*>(window_.get());
}

wxRect CellTip::placement(const wxSize& size, const wxRect& cell, const wxPoint& pointer, const wxRect& display)
{
    constexpr int gap = 2;
    wxRect r(wxPoint(pointer.x - size.x / 2, cell.GetTop() - gap - size.y), size);
    r.x = std::max(display.GetLeft(), std::min(r.x, display.GetRight() + 1 - size.x));
    if (r.y < display.GetTop())
        r.y = cell.GetBottom() + 1 + cell.height + gap;
    return r;
}

void CellTip::pointerAt(const wxString& text, const wxRect& cell, const wxPoint& pointer)
{
    if (text.empty()) {
        leave();
        return;
    }
    pointer_ = pointer;
    pointerTip = this;
    if (cell == cell_ && text == text_) {
        // the same tip: shown, waiting, or away after a dismissal
        if (!dismissed_ && !isShown() && !delay_.IsRunning())
            delay_.StartOnce(delayMs);
        return;
    }
    text_ = text;
    cell_ = cell;
    dismissed_ = false;
    if (isShown())
        show();
    else
        delay_.StartOnce(delayMs);
}

void CellTip::dismiss()
{
    hide();
    dismissed_ = true;
}

bool CellTip::pointerOverOwner() const
{
    wxWindow* owner = owner_.get();
    return owner && owner->IsShownOnScreen() && owner->GetScreenRect().Contains(wxGetMousePosition());
}

void CellTip::leave()
{
    hide();
    text_.clear();
    cell_ = wxRect();
    dismissed_ = false;
}

void CellTip::hide()
{
    delay_.Stop();
    if (window_ && window_->IsShown())
        window_->Hide();
}

bool CellTip::isShown() const
{
    return window_ && window_->IsShown();
}

wxRect CellTip::shownRect() const
{
    return isShown() ? window_->GetScreenRect() : wxRect();
}

void CellTip::show()
{
    wxWindow* owner = owner_.get();
    if (!owner || text_.empty() || dismissed_ || !owner->IsShownOnScreen()
        || !owner->GetScreenRect().Contains(wxGetMousePosition()) || !owner->IsEnabled()) {
        hide();
        return;
    }
    wxWindow* top = wxGetTopLevelParent(owner);
    if (window_ && window_->GetParent() != top) {
        window_->Destroy();
        window_ = nullptr;
    }
    if (!window_)
        window_ = new CellTipWindow(top);
    tipWindow()->setText(text_, owner->GetFont());
    const int index = wxDisplay::GetFromPoint(pointer_);
    const wxRect display = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetGeometry();
    window_->SetSize(placement(window_->GetSize(), cell_, pointer_, display));
    watchTop();
    if (!window_->IsShown())
        windowsWhenShown_ = shownWindows();
    window_->Show();
    window_->Refresh();
}

std::vector<const wxWindow*> CellTip::shownWindows() const
{
    std::vector<const wxWindow*> shown;
    for (const wxWindow* w : wxTopLevelWindows)
        if (w->IsShown() && dynamic_cast<const wxTopLevelWindow*>(w))
            shown.push_back(w);
    return shown;
}

void CellTip::checkShown()
{
    wxWindow* owner = owner_.get();
    // the window went, was hidden or disabled, or another window opened
    if (!owner || !owner->IsShownOnScreen() || !owner->IsEnabled()) {
        hide();
        return;
    }
    for (const wxWindow* w : shownWindows())
        if (std::find(windowsWhenShown_.begin(), windowsWhenShown_.end(), w) == windowsWhenShown_.end()) {
            hide();
            return;
        }
}

void CellTip::pointerMovedTo(const wxWindow* window, const wxPoint& screen)
{
    wxWindow* owner = owner_.get();
    // the owner's own moves come to its grid; a move elsewhere without a leave event ends the tip
    if (window == owner || window == window_.get())
        return;
    if (!owner || !owner->GetScreenRect().Contains(screen))
        hide();
}

void CellTip::watchTop()
{
    wxWindow* top = owner_ ? wxGetTopLevelParent(owner_.get()) : nullptr;
    if (top == top_.get())
        return;
    unwatchTop();
    top_ = top;
    if (top) {
        top->Bind(wxEVT_ACTIVATE, &CellTip::onTopActivate, this);
        top->Bind(wxEVT_MOVE, &CellTip::onTopMove, this);
    }
}

void CellTip::unwatchTop()
{
    if (wxWindow* top = top_.get()) {
        top->Unbind(wxEVT_ACTIVATE, &CellTip::onTopActivate, this);
        top->Unbind(wxEVT_MOVE, &CellTip::onTopMove, this);
    }
    top_ = nullptr;
}

void CellTip::onTopActivate(wxActivateEvent& event)
{
    event.Skip();
    if (!event.GetActive())
        hide();
}

void CellTip::onTopMove(wxMoveEvent& event)
{
    event.Skip();
    hide();
}

} // namespace vork::gui::wx
