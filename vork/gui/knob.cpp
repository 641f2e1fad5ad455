// The rotary knob and the knob edits.
#include "vork/gui/knob.h"

#include "vork/widgets/spin_box.h"
#include "vork/widgets/text_edit.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/sizer.h>

#include <algorithm>
#include <mutex>

namespace vork::gui::wx {

namespace {

/// Nothing shows while dragging: one black pixel whose mask colour is black.
const wxCursor& blankCursor()
{
    static wxCursor* cursor = nullptr;
    static std::once_flag once;
    // The cursor is built at the first drag, when the GUI library is already running, and then
    // shared by all knobs.
    std::call_once(once, [] {
        wxImage image(1, 1);
        image.SetRGB(0, 0, 0, 0, 0);
        image.SetMaskColour(0, 0, 0);
        cursor = new wxCursor(image); // lives as long as the process
    });
    return *cursor;
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(Knob, wxControl)
    EVT_MOUSE_EVENTS(Knob::onMouse)
    EVT_MOUSE_CAPTURE_LOST(Knob::onCaptureLost)
wxEND_EVENT_TABLE()
    // clang-format on

    Knob::Knob(wxWindow* parent, RCPtr<gfx::KnobRenderer> renderer)
    : wxControl(
        parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxDefaultValidator, "control")
    , renderer_(renderer ? renderer : RCPtr<gfx::KnobRenderer>(new gfx::SimpleKnobRenderer))
{
    SetCursor(wxCursor(wxCURSOR_HAND));
    SetMinSize(wxSize(16, 16));
    InheritAttributes();
    renderer_->attach(canvas_, this);
}

// Ending the drag first releases the mouse, because a window must not be destroyed while it holds
// the capture; dragEnded is still emitted in that case. The canvas is detached afterwards, since
// endDrag may still invalidate it and the canvas's paint callback refers to the renderer.
Knob::~Knob()
{
    endDrag();
    canvas_.attach(nullptr, {}, {});
}

void Knob::setPosition(double p)
{
    p = std::clamp(p, 0.0, 1.0);
    // An unchanged position neither repaints nor emits, which also stops two controls that follow
    // each other from looping. The comparison comes after clamping, so pushing past an end that is
    // already reached does nothing.
    if (p == position_)
        return;
    position_ = p;
    canvas_.invalidate();
    // The signal goes last because a handler may destroy the knob; no member may be touched after
    // it.
    if (silent_ == 0)
        valueChanged.emit(value());
}

void Knob::setValue(double v)
{
    // With minimum 10 and range 40, a value of 20 gives position 0.25, while 60 gives 1.25 and is
    // clamped to 1.
    setPosition((v - minimum_) / range_);
}

void Knob::setRange(double range)
{
    // setValue divides by the range, so it must never become 0. The position stays as it is, so
    // value() changes here without a valueChanged.
    if (range != 0.0)
        range_ = range;
}

void Knob::stepBy(int n)
{
    setPosition(position_ + n * stepSize_);
}

int Knob::setSilent(bool on)
{
    // This is a count and not a flag, so silent sections can nest: signals resume only when each
    // "on" has had its "off". A surplus "off" is ignored.
    if (on)
        ++silent_;
    else if (silent_ > 0)
        --silent_;
    return silent_;
}

void Knob::paintBackground(wxDC& dc)
{
    // the platform's theme has no separate parent background to draw: the colour the knob
    // inherited from its parent is what shows behind it
    const wxSize client = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(GetBackgroundColour()));
    dc.DrawRectangle(0, 0, client.x, client.y);
}

void Knob::paintInto(wxBitmap& bitmap)
{
    BitmapBuffer buffer;
    // The buffer is 24-bit whatever the target's depth, because the renderer writes 3-byte pixels
    // straight into it; the blit then converts.
    buffer.ensureSize(bitmap.GetWidth(), bitmap.GetHeight(), 24);
    if (auto* simple = dynamic_cast<gfx::SimpleKnobRenderer*>(renderer_.get()))
        simple->paint(buffer);
    wxMemoryDC to(bitmap);
    wxMemoryDC from(buffer.bitmap());
    to.Blit(0, 0, bitmap.GetWidth(), bitmap.GetHeight(), &from, 0, 0);
}

void Knob::markHover()
{
    // Only the first event repaints, so a stream of mouse moves over the knob costs nothing.
    if (!hover_) {
        hover_ = true;
        canvas_.invalidate();
    }
}

void Knob::onMouse(wxMouseEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_UP) {
        event.Skip(); // for the parent's context menu
        return;
    }
    // Handlers of the signals emitted below may destroy the knob, so self is tested after an
    // emission before any member is used again.
    GuardedPtr<Knob> self(this);
    if (event.ButtonDClick()) {
        doubleClicked.emit(event.GetButton());
        if (!self)
            return;
    }
    // Read on every event, so pressing or releasing Ctrl in the middle of a drag takes effect at
    // the next move.
    fine_ = event.ControlDown();
    if (event.ButtonDown()) {
        // A second button pressed during a drag leaves the start point and capture alone. The
        // first button released, whichever it is, ends the drag.
        if (!dragging_) {
            dragStart_ = event.GetPosition();
            dragging_ = true;
            dragStarted.emit();
            if (!self)
                return;
            SetCursor(blankCursor());
            if (!HasCapture())
                CaptureMouse();
        }
        canvas_.invalidate();
    } else if (event.ButtonUp()) {
        if (dragging_)
            endDrag();
        if (self)
            canvas_.invalidate();
    } else if (type == wxEVT_MOTION && dragging_) {
        const int dy = event.GetPosition().y - dragStart_.y;
        // Besides sideways moves, this drops the motion event that the WarpPointer call below can
        // cause, as that one arrives exactly at the start point.
        if (dy == 0)
            return;
        // Screen y grows downwards, so dragging up gives a negative delta and raises the position.
        // With 256 drag pixels, 64 pixels up from 0.5 gives 0.75, or 0.525 with Ctrl held.
        double delta = double(dy) / dragPixels_;
        if (fine_)
            delta /= 10;
        // The pointer returns to the start after each move, so dy is the distance since the last
        // event and the screen's edge does not limit a drag.
        WarpPointer(dragStart_.x, dragStart_.y);
        const double p = std::clamp(position_ - delta, 0.0, 1.0);
        if (p != position_) {
            setPosition(p);
            // Paints at once, so the knob keeps up with the hand instead of waiting for the queued
            // motion events.
            if (self)
                Update();
        }
    } else if (type != wxEVT_LEAVE_WINDOW) {
        markHover();
    }
    if (self && type == wxEVT_LEAVE_WINDOW) {
        hover_ = false;
        canvas_.invalidate();
    }
}

void Knob::onCaptureLost(wxMouseCaptureLostEvent&)
{
    // The capture is already gone here, which is why endDrag asks HasCapture before releasing it.
    endDrag();
}

void Knob::endDrag()
{
    if (!dragging_)
        return;
    // Cleared before anything else so that a nested call returns at once, for instance from the
    // destructor when a dragEnded handler destroys the knob. The signal itself comes last for the
    // same reason.
    dragging_ = false;
    SetCursor(wxCursor(wxCURSOR_HAND));
    markHover();
    WarpPointer(dragStart_.x, dragStart_.y);
    if (HasCapture())
        ReleaseMouse();
    dragEnded.emit();
}

// ---- knob edits

// clang-format off
wxBEGIN_EVENT_TABLE(AbstractKnobEdit, Panel)
    EVT_SIZE(AbstractKnobEdit::onSize)
    EVT_NAVIGATION_KEY(AbstractKnobEdit::onNavigationKey)
wxEND_EVENT_TABLE()
    // clang-format on

    AbstractKnobEdit::AbstractKnobEdit(wxWindow* parent)
    : Panel(parent, 0, "vorkpanel")
{
    edit_ = new TextEdit(this, String(), wxBORDER_NONE);
    edit_->SetName("AbstractKnobEdit::edit_");
    knob_ = new Knob(this);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(edit_, 1, wxEXPAND, 0);
    // The 1:1 ratio keeps the knob square while the field takes the remaining width.
    sizer->Add(knob_, 0, wxEXPAND, 0)->SetRatio(1.0f);
    SetSizer(sizer);
    sizer->SetSizeHints(this);
    edit_->editingFinished.connect(this, &AbstractKnobEdit::commitText);
    knob_->valueChanged.connect(this, &AbstractKnobEdit::onKnobChanged);
    for (wxWindow* w : { static_cast<wxWindow*>(edit_), static_cast<wxWindow*>(knob_) }) {
        // Keys reach whichever child has the focus, so both children pass them on to handlers
        // bound to the whole edit.
        w->Bind(wxEVT_KEY_DOWN, &AbstractKnobEdit::forwardKey, this);
        w->Bind(wxEVT_KEY_UP, &AbstractKnobEdit::forwardKey, this);
    }
    SetInitialSize(edit_->GetBestSize());
    Fit();
}

AbstractKnobEdit::~AbstractKnobEdit() = default;

// Used when the converter is the source of the new position. Without the silence, valueChanged
// would run onKnobChanged, which would write the knob's position back into the converter and emit
// the edit's own signal.
void AbstractKnobEdit::moveKnobSilently(double position)
{
    knob_->setSilent(true);
    knob_->setPosition(position);
    knob_->setSilent(false);
}

void AbstractKnobEdit::setEditValue(const RCPtr<EditValue>& editValue)
{
    if (editValue.get() != editValue_.get())
        editValue_ = editValue;
    if (editValue_)
        setText(editValue_->text());
}

void AbstractKnobEdit::setValidator(RCPtr<Validator> validator)
{
    edit_->setValidator(std::move(validator));
    // The present text is set again under the new validator, which also brings the converter and
    // the knob into line with the field.
    setText(edit_->getValue());
}

void AbstractKnobEdit::setText(const String& text)
{
    edit_->setValue(text);
    if (editValue_) {
        // The converter receives what the field holds after setValue, and its own wording of the
        // text is then shown, so the field, converter and knob end up agreeing.
        if (editValue_->text() != text)
            editValue_->setText(edit_->getValue());
        edit_->setValue(editValue_->text());
        moveKnobSilently(editValue_->position());
        return;
    }
    bool ok = false;
    const double x = text.toDouble(&ok);
    // Text that is not a number stays in the field and leaves the knob alone. The knob is not
    // silenced here, so a move comes back through onKnobChanged, which rewrites the field from the
    // knob's value.
    if (ok)
        knob_->setValue(x);
}

void AbstractKnobEdit::setValue(double x)
{
    if (editValue_) {
        editValue_->setValue(x);
        edit_->setValue(editValue_->text());
        moveKnobSilently(editValue_->position());
        return;
    }
    GuardedPtr<AbstractKnobEdit> self(this);
    knob_->setValue(x);
    // Written after the knob has moved, because onKnobChanged has by then put the clamped value in
    // the field. With range 0..1 and x = 2 the knob stops at 1 and the field shows 2.
    if (self)
        edit_->setValue(streamText(x));
}

double AbstractKnobEdit::value() const
{
    return editValue_ ? editValue_->value() : knob_->value();
}

void AbstractKnobEdit::setMinimum(double minimum)
{
    knob_->setMinimum(minimum);
}

void AbstractKnobEdit::setRange(double range)
{
    knob_->setRange(range);
}

void AbstractKnobEdit::onKnobChanged(double v)
{
    if (editValue_) {
        // The converter gets the position and not v, because its mapping need not be linear; the
        // value emitted below is then the converter's own.
        editValue_->setPosition(knob_->position());
        edit_->setValue(editValue_->text());
    } else {
        edit_->setValue(streamText(v));
    }
    valueChanged.emit(value());
}

void AbstractKnobEdit::commitText(const String& text)
{
    GuardedPtr<AbstractKnobEdit> self(this);
    const double old = value();
    if (editValue_) {
        editValue_->setText(text);
        edit_->setValue(editValue_->text());
        // The knob moves silently, so the comparison with the old value decides whether the change
        // is reported; committing an equal value emits nothing on this path.
        moveKnobSilently(editValue_->position());
    } else {
        bool ok = false;
        const double x = edit_->getValue().toDouble(&ok);
        if (ok)
            knob_->setValue(x);
        if (!self)
            return;
    }
    const double now = value();
    if (now != old)
        valueChanged.emit(now);
}

void AbstractKnobEdit::onSize(wxSizeEvent& event)
{
    event.Skip();
    const int h = event.GetSize().y;
    knob_->SetSize(h, h);
    // Setting the initial size also fixes the minimum, without which the following Layout could
    // give the knob a width from an earlier height.
    knob_->SetInitialSize(wxSize(h, h));
    Layout();
}

void AbstractKnobEdit::onNavigationKey(wxNavigationKeyEvent& event)
{
    // Tab leaves the whole edit: the parent moves on from here
    wxWindow* parent = GetParent();
    if (!parent) {
        event.Skip();
        return;
    }
    // Names the whole edit as the current position, so the parent searches from this panel and not
    // from the inner field.
    event.SetCurrentFocus(this);
    parent->GetEventHandler()->ProcessEvent(event);
}

void AbstractKnobEdit::forwardKey(wxKeyEvent& event)
{
    // An unhandled key is skipped so that the child still processes it; otherwise typing in the
    // field would stop working.
    if (!GetEventHandler()->ProcessEventLocally(event))
        event.Skip();
}

bool AbstractKnobEdit::SetBackgroundColour(const wxColour& colour)
{
    // The knob paints its background from its own colour, so it has to be told as well as the
    // panel.
    knob_->SetBackgroundColour(colour);
    return Panel::SetBackgroundColour(colour);
}

void AbstractKnobEdit::SetFocus()
{
    edit_->SetFocus();
}

bool AbstractKnobEdit::SetFont(const wxFont& font)
{
    if (!Panel::SetFont(font))
        return false;
    edit_->SetFont(font);
    return true;
}

void AbstractKnobEdit::DoSetValue(const wxString& value, int flags)
{
    // SetValue sends a text event and ChangeValue does not, which is how the caller's flag is
    // honoured.
    if (flags & SetValue_SendEvent)
        edit_->SetValue(value);
    else
        edit_->ChangeValue(value);
}

wxString AbstractKnobEdit::DoGetValue() const
{
    return edit_->GetValue();
}

wxWindow* AbstractKnobEdit::GetEditableWindow()
{
    return edit_;
}

#ifdef __WXGTK__
GtkEditable* AbstractKnobEdit::GetEditable() const
{
    // a single-line field's widget is an entry, which is editable
    return reinterpret_cast<GtkEditable*>(edit_->GetHandle());
}

GtkEntry* AbstractKnobEdit::GetEntry() const
{
    return reinterpret_cast<GtkEntry*>(edit_->GetHandle());
}
#endif

KnobEdit::KnobEdit(wxWindow* parent)
    : AbstractKnobEdit(parent)
{
}

SpinKnobEdit::SpinKnobEdit(wxWindow* parent)
    : AbstractKnobEdit(parent)
{
    spinButton_ = new SpinButton(this, wxTAB_TRAVERSAL);
    GetSizer()->Add(spinButton_, 0, wxEXPAND, 0);
    spinButton_->SetMinSize(wxSize(-1, edit()->GetSize().y));
    Layout();
    // The base constructor computed the size hints without the button, so they are taken again now
    // that the row is wider.
    GetSizer()->SetSizeHints(this);
    spinButton_->stepped.connect(this, &SpinKnobEdit::onStep);
}

void SpinKnobEdit::onStep(int step)
{
    if (const RCPtr<EditValue>& ev = editValue()) {
        ev->step(step);
        // Passing the converter's value back through setValue refreshes the field's text and moves
        // the knob silently.
        setValue(ev->value());
        return;
    }
    // stepBy may emit valueChanged, whose handler may destroy this edit.
    GuardedPtr<SpinKnobEdit> self(this);
    knob()->stepBy(step);
    if (self)
        setValue(knob()->value());
}

} // namespace vork::gui::wx
