/*
 * Turns a mouse press into either a click or a drag, and lets windows exchange data through drag
 * events. beginDrag pushes one process-wide handler on the application's top window and captures
 * the pointer there; elapsed time and distance then decide whether the press has become a drag.
 * Motion, button, key, timer and capture events drive the callbacks of the IDragHandler, while the
 * window under the pointer gets enter and leave events. All of them work on one shared DragState,
 * which the events only point to. Each way out goes through endDrag, which detaches from the
 * window before it calls back.
 */
#include "vork/gui/drag_drop.h"

#include "vork/base/exception.h"
#include "vork/gui/custom_dialog.h"

#include <chrono>
#include <cstdlib>
#include <vector>

#include <wx/app.h>
#include <wx/dataobj.h>
#include <wx/settings.h>

namespace vork::gui::wx {

// The drag handler below sends only enter and leave, from setHoverWindow. Query and drop go out
// through sendDragQuery and sendDrop, so the end of a drag delivers no drop event unless
// something, such as an onDrop callback, calls sendDrop or dropAt.
wxDEFINE_EVENT(EVT_DRAG_ENTER, DragDropEvent);
wxDEFINE_EVENT(EVT_DRAG_LEAVE, DragDropEvent);
wxDEFINE_EVENT(EVT_DRAG_QUERY, DragDropEvent);
wxDEFINE_EVENT(EVT_DRAG_DROP, DragDropEvent);

// --- events

DragDropEvent::DragDropEvent(wxEventType type, const DragState* state)
    : wxEvent(0, type)
    , state_(state)
{
}

wxDataObject* DragDropEvent::getDataObject() const
{
    return state_ && state_->source ? state_->source->getDataObject() : nullptr;
}

bool DragDropEvent::hasFormat(const String& formatId) const
{
    return state_ && state_->source && state_->source->hasFormat(formatId);
}

// An empty result can mean no source, no text format, a failed copy or a text that is itself
// empty; the caller cannot tell these apart.
String DragDropEvent::getText() const
{
    wxDataObject* data = getDataObject();
    if (!data
        || !(data->IsSupported(wxDF_TEXT, wxDataObject::Get)
            || data->IsSupported(wxDF_UNICODETEXT, wxDataObject::Get)))
        return String();
    wxTextDataObject text;
    if (!copyDataObject(data, &text))
        return String();
    return String(text.GetText());
}

// Copies one format only, through a temporary buffer. False when either object is null, nothing is
// offered, no format is common to both, or either side refuses the data.
bool copyDataObject(wxDataObject* from, wxDataObject* to)
{
    if (!from || !to)
        return false;
    std::vector<wxDataFormat> offered(from->GetFormatCount(wxDataObject::Get));
    if (offered.empty())
        return false;
    from->GetAllFormats(offered.data(), wxDataObject::Get);
    const auto isOffered = [&](const wxDataFormat& f) {
        for (const wxDataFormat& o : offered)
            if (o == f)
                return true;
        return false;
    };
    // The target's preferred format wins if it is offered. Otherwise the source's order decides:
    // with A, B offered and a target that prefers C but also takes B and A, the copy uses A.
    wxDataFormat format = to->GetPreferredFormat(wxDataObject::Set);
    if (!isOffered(format)) {
        std::vector<wxDataFormat> accepted(to->GetFormatCount(wxDataObject::Set));
        if (!accepted.empty())
            to->GetAllFormats(accepted.data(), wxDataObject::Set);
        bool found = false;
        for (const wxDataFormat& o : offered) {
            for (const wxDataFormat& a : accepted)
                if (a == o) {
                    format = o;
                    found = true;
                    break;
                }
            if (found)
                break;
        }
        if (!found)
            return false;
    }
    const std::size_t size = from->GetDataSize(format);
    // The spare byte keeps the buffer non-empty for data of size 0, and zero-terminated if the
    // source writes just its size; SetData is still given the real size.
    std::vector<char> buffer(size + 1);
    if (!from->GetDataHere(format, buffer.data()))
        return false;
    return to->SetData(format, size, buffer.data());
}

namespace {

DragDropEvent makeEvent(wxEventType type, const DragState& state, wxWindow* target)
{
    // The event holds the address of the state, so the state must outlive it; send keeps to that
    // by using the event only during its own call.
    DragDropEvent event(type, &state);
    event.SetEventObject(target);
    return event;
}

// ProcessEvent runs the target's handlers before it returns, so the result read afterwards is what
// they left in the event. A null target, as for a point over none of the program's windows, gives
// wxDragNone.
wxDragResult send(wxEventType type, const DragState& state, wxWindow* target)
{
    if (!target)
        return wxDragNone;
    DragDropEvent event = makeEvent(type, state, target);
    target->GetEventHandler()->ProcessEvent(event);
    return event.getResult();
}

} // namespace

wxDragResult sendDragQuery(const DragState& state, wxWindow* target)
{
    return send(EVT_DRAG_QUERY, state, target);
}

wxDragResult queryDropAt(const DragState& state, const wxPoint& screenPoint)
{
    return sendDragQuery(state, wxFindWindowAtPoint(screenPoint));
}

bool canDropAt(const DragState& state, const wxPoint& screenPoint)
{
    return isDropResultOk(queryDropAt(state, screenPoint));
}

wxDragResult sendDrop(const DragState& state, wxWindow* target)
{
    return send(EVT_DRAG_DROP, state, target);
}

wxDragResult dropAt(const DragState& state, const wxPoint& screenPoint)
{
    return sendDrop(state, wxFindWindowAtPoint(screenPoint));
}

bool isDropResultOk(wxDragResult result)
{
    return result == wxDragCopy || result == wxDragMove || result == wxDragLink;
}

// --- the drag event handler

DragEventHandler& DragEventHandler::instance()
{
    static DragEventHandler* one = new DragEventHandler; // lives as long as the process
    return *one;
}

DragEventHandler::DragEventHandler()
    : timer_(this)
{
    setClock(nullptr);
    Bind(wxEVT_TIMER, &DragEventHandler::onTimer, this);
    Bind(wxEVT_MOTION, &DragEventHandler::onMotion, this);
    for (const auto& type : { wxEVT_LEFT_UP, wxEVT_MIDDLE_UP, wxEVT_RIGHT_UP })
        Bind(type, &DragEventHandler::onButtonUp, this);
    // the focused window gets the keys; the char hook travels up to the top window
    Bind(wxEVT_CHAR_HOOK, &DragEventHandler::onKey, this);
    Bind(wxEVT_KEY_UP, &DragEventHandler::onKey, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &DragEventHandler::onCaptureLost, this);
    // pushed on the window, this handler sees the window's own destruction first
    Bind(wxEVT_DESTROY, &DragEventHandler::onWindowDestroyed, this);
}

DragEventHandler::~DragEventHandler() = default;

// The clock counts microseconds, and null brings back the steady clock, which changes of the
// system time do not move. Change it between drags only: begun_ was read from the old clock.
void DragEventHandler::setClock(Clock clock)
{
    if (clock) {
        clock_ = std::move(clock);
        return;
    }
    clock_ = [] {
        return std::int64_t(std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
                                .count());
    };
}

void DragEventHandler::beginDrag(
    IDragHandler* handler, int button, const wxPoint& screenPosition, IDragSource* source)
{
    instance().begin(handler, button, screenPosition, source);
}

// True from the press on, before the drag has really started, until just before onDragEnd. The
// null test matters because handler_ is null while idle and would match.
bool DragEventHandler::isDragging(const IDragHandler* handler)
{
    return handler && instance().handler_ == handler;
}

// The numbers match wxMouseEvent::GetButton, with which onButtonUp compares them. With several
// buttons down the left one wins, then the middle one; 0 makes the release of any button end the
// drag.
int DragEventHandler::pressedButton(const wxMouseEvent& event)
{
    if (event.LeftIsDown())
        return 1;
    if (event.MiddleIsDown())
        return 2;
    if (event.RightIsDown())
        return 3;
    return 0;
}

std::int64_t DragEventHandler::elapsedMs() const
{
    return (clock_() - begun_) / 1000;
}

void DragEventHandler::begin(
    IDragHandler* handler, int button, const wxPoint& screenPosition, IDragSource* source)
{
    // One drag at a time: a second request is dropped silently, and its source gets no
    // dragFinished call.
    if (handler_ || !handler)
        return;
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (!top)
        return;
    // Pushing a handler that is already in the chain would corrupt the chain. The test comes
    // before any member is changed, so the exception leaves no half-begun drag.
    for (wxEvtHandler* h = top->GetEventHandler(); h; h = h->GetNextHandler())
        if (h == this)
            throw Exception(String("Drag event handler already registered with window"));
    handler_ = handler;
    state_ = DragState();
    state_.source = source;
    state_.button = button;
    state_.position = state_.startPosition = screenPosition;
    started_ = false;
    window_ = top;
    window_->PushEventHandler(this);
    // The window that was pressed may hold the pointer itself: the top window's capture would
    // stack on it and hand it back at the drag's end, after its button release was eaten here,
    // leaving that window holding the pointer for good.
    while (wxWindow* held = wxWindow::GetCapture()) {
        if (held == window_)
            break;
        held->ReleaseMouse();
    }
    if (!window_->HasCapture())
        window_->CaptureMouse();
    // A release the toolkit had already taken in with the press still goes to the pressed window,
    // past the top window's capture: the drag ends there too, or the pointer stays held and the
    // next click is lost to the top window.
    pressedWindow_ = wxFindWindowAtPoint(screenPosition);
    if (wxWindow* pressed = pressedWindow_.get(); pressed && pressed != window_)
        for (const auto& type : { wxEVT_LEFT_UP, wxEVT_MIDDLE_UP, wxEVT_RIGHT_UP })
            pressed->Bind(type, &DragEventHandler::onPressedWindowButtonUp, this);
    else
        pressedWindow_ = nullptr;
    // while the pointer is grabbed the focused window's keys do not always pass the top window's
    // char hook: Escape is also taken from the focused window's key-down
    focusWindow_ = wxWindow::FindFocus();
    if (focusWindow_ && focusWindow_ != window_)
        focusWindow_->Bind(wxEVT_KEY_DOWN, &DragEventHandler::onKey, this);
    begun_ = clock_();
    // A handler that starts at once needs no timer, but its drag still begins only with the first
    // motion; a release before that is a click.
    if (!handler_->startsAtOnce(state_))
        timer_.Start(50);
}

// Starts the drag once 200 ms have passed and the pointer is far enough from the press on either
// axis. With a threshold of 4, going from (100,100) to (103,103) is not enough, but (104,100) is.
// An unknown metric of -1 also ends up as 4.
void DragEventHandler::checkDragStart(const wxPoint& p)
{
    if (!handler_)
        return;
    bool start = handler_->startsAtOnce(state_);
    if (!start) {
        if (elapsedMs() < 200)
            return;
        const int dx = std::max(4, std::abs(wxSystemSettings::GetMetric(wxSYS_DRAG_X)));
        const int dy = std::max(4, std::abs(wxSystemSettings::GetMetric(wxSYS_DRAG_Y)));
        start = std::abs(p.x - state_.startPosition.x) >= dx || std::abs(p.y - state_.startPosition.y) >= dy;
    }
    started_ = start;
    // started_ is set before the enter event goes out, so a drag that ends during that event ends
    // through onDrop and not as a click. handler_ is then null, hence the second test.
    if (started_) {
        setHoverWindow(wxFindWindowAtPoint(state_.position));
        if (handler_)
            handler_->onDragStart(state_);
    }
}

// The old window gets its leave before the new one gets its enter; null only leaves. hoverWindow_
// is cleared before the leave is sent, so a nested call cannot send it twice.
void DragEventHandler::setHoverWindow(wxWindow* window)
{
    if (window == hoverWindow_)
        return;
    if (wxWindow* old = hoverWindow_) {
        old->Unbind(wxEVT_DESTROY, &DragEventHandler::onHoverDestroyed, this);
        hoverWindow_ = nullptr;
        send(EVT_DRAG_LEAVE, state_, old);
    }
    hoverWindow_ = window;
    if (window) {
        send(EVT_DRAG_ENTER, state_, window);
        // the enter handler may have destroyed it
        if (hoverWindow_ == window)
            window->Bind(wxEVT_DESTROY, &DragEventHandler::onHoverDestroyed, this);
    }
}

void DragEventHandler::onHoverDestroyed(wxWindowDestroyEvent& event)
{
    event.Skip();
    // destruction events of children travel up to the hover window too
    if (event.GetEventObject() == hoverWindow_ && hoverWindow_) {
        // Forgetting the window here keeps setHoverWindow from sending a leave to a destroyed one
        // later.
        hoverWindow_->Unbind(wxEVT_DESTROY, &DragEventHandler::onHoverDestroyed, this);
        hoverWindow_ = nullptr;
    }
}

void DragEventHandler::onMotion(wxMouseEvent& event)
{
    state_.mouseEvent = &event;
    if (window_ && window_->HasCapture()) {
        state_.position = window_->ClientToScreen(event.GetPosition());
        if (started_) {
            state_.moved = true;
            // The callback may let other events run that end the drag, so handler_ is tested again
            // before the hover window is updated.
            handler_->onDragMove(state_);
            if (handler_)
                setHoverWindow(wxFindWindowAtPoint(state_.position));
        } else {
            checkDragStart(state_.position);
        }
    } else if (window_) {
        // Motion without the capture ends the drag as a release would: onDrop if it had started,
        // onClick if not.
        state_.mouseEvent = nullptr;
        endDrag(false);
    }
    state_.mouseEvent = nullptr;
}

void DragEventHandler::onButtonUp(wxMouseEvent& event)
{
    // The event stays in the state while endDrag runs, so the callbacks can read it, and is
    // cleared afterwards because it dies with this call.
    state_.mouseEvent = &event;
    const int released = event.GetButton();
    if (state_.button == 0 || released == state_.button) {
        if (window_ && window_->HasCapture())
            window_->ReleaseMouse();
        endDrag(false);
    }
    state_.mouseEvent = nullptr;
}

void DragEventHandler::onPressedWindowButtonUp(wxMouseEvent& event)
{
    // the pressed window sees its release as well
    event.Skip();
    // The drag may already have ended by another route.
    if (window_)
        onButtonUp(event);
}

void DragEventHandler::unbindPressedWindow()
{
    if (wxWindow* pressed = pressedWindow_.get())
        for (const auto& type : { wxEVT_LEFT_UP, wxEVT_MIDDLE_UP, wxEVT_RIGHT_UP })
            pressed->Unbind(type, &DragEventHandler::onPressedWindowButtonUp, this);
    pressedWindow_ = nullptr;
}

void DragEventHandler::onKey(wxKeyEvent& event)
{
    state_.mouseEvent = nullptr;
    // Other keys go on to the focused control; only Escape is consumed, and it cancels.
    if (event.GetKeyCode() != WXK_ESCAPE) {
        event.Skip();
        return;
    }
    if (window_ && window_->HasCapture())
        window_->ReleaseMouse();
    endDrag(true);
}

void DragEventHandler::onCaptureLost(wxMouseCaptureLostEvent&)
{
    state_.mouseEvent = nullptr;
    endDrag(true);
}

void DragEventHandler::onWindowDestroyed(wxWindowDestroyEvent& event)
{
    event.Skip();
    // a window that goes while a button is held takes the drag with it: its capture and this
    // handler must be off it before it dies
    if (window_ && event.GetEventObject() == window_)
        endDrag(true);
}

void DragEventHandler::onTimer(wxTimerEvent&)
{
    if (!handler_) {
        timer_.Stop();
        return;
    }
    // Covers a pointer that moved early and then rests: 10 pixels at 80 ms are refused by
    // checkDragStart, and no further motion would come. This looks once; if the distance is still
    // too short, later motions decide.
    if (elapsedMs() > 200) {
        timer_.Stop();
        if (!started_)
            checkDragStart(wxGetMousePosition());
    }
}

// A started drag gets onDrop, even when cancelled; an unstarted one gets onClick, or neither if
// cancelled. A release after 120 ms thus gives onClick, dragFinished(true) and onDragEnd(true).
void DragEventHandler::endDrag(bool cancel)
{
    timer_.Stop();
    if (!window_)
        return;
    if (window_->HasCapture())
        window_->ReleaseMouse();
    // Takes this handler out wherever it stands in the chain, even if another was pushed after it.
    // Clearing window_ next makes a nested endDrag return early.
    window_->RemoveEventHandler(this);
    window_ = nullptr;
    unbindPressedWindow();
    if (focusWindow_) {
        focusWindow_->Unbind(wxEVT_KEY_DOWN, &DragEventHandler::onKey, this);
        focusWindow_ = nullptr;
    }
    IDragHandler* handler = handler_;
    bool nothingDropped = true;
    if (started_) {
        started_ = false;
        nothingDropped = !handler->onDrop(cancel, state_);
    } else if (!cancel) {
        handler->onClick(state_);
    }
    // The leave comes after onDrop, so the target is still the hover window during the drop.
    setHoverWindow(nullptr);
    if (IDragSource* source = state_.source) {
        state_.source = nullptr;
        source->dragFinished(nothingDropped);
    }
    // Cleared before the last callback: within onDragEnd, isDragging is already false and a new
    // drag can begin, while during onDrop and dragFinished begin still refuses.
    handler_ = nullptr;
    handler->onDragEnd(nothingDropped, state_);
}

} // namespace vork::gui::wx
