// The rotary knob, turned by dragging up or down, whose position 0..1 maps linearly to a value, and
// the knob edits: a text field with a square knob beside it (and, in the spin knob edit, a step
// button), working on their own or through an EditValue that converts value, text and position.
#pragma once

#include "vork/base/string.h"
#include "vork/gui/canvas.h"
#include "vork/gui/knob_renderer.h"
#include "vork/signals/guarded.h"
#include "vork/signals/refcount.h"
#include "vork/signals/signal.h"
#include "vork/widgets/panel.h"

#include <wx/control.h>
#include <wx/textentry.h>

namespace vork::gui::wx {

class SpinButton;
class TextEdit;
class Validator;

class Knob : public wxControl, public GuardedObject
{
public:
    /// An empty renderer gives a SimpleKnobRenderer.
    explicit Knob(wxWindow* parent, RCPtr<gfx::KnobRenderer> renderer = RCPtr<gfx::KnobRenderer>());
    /// Ends a drag in progress.
    ~Knob() override;

    /// Clamped to [0, 1]; a change repaints and, unless silent, emits valueChanged.
    void setPosition(double p);
    double position() const { return position_; }
    /// setPosition((v - minimum) / range).
    void setValue(double v);
    double value() const { return minimum_ + range_ * position_; }
    void setMinimum(double minimum) { minimum_ = minimum; }
    double minimum() const { return minimum_; }
    /// 0 is ignored.
    void setRange(double range);
    double range() const { return range_; }
    /// setPosition(position + n x step size).
    void stepBy(int n);
    double stepSize() const { return stepSize_; }
    int dragPixels() const { return dragPixels_; }
    /// Raises (on) or lowers the silence count (not below 0); returns the new count.
    int setSilent(bool on);
    int silent() const { return silent_; }
    bool dragging() const { return dragging_; }
    bool hovering() const { return hover_; }
    bool fine() const { return fine_; }
    wxPoint dragStart() const { return dragStart_; }
    /// Fills the client area with the background the knob stands on.
    void paintBackground(wxDC& dc);
    /// Ends a drag: normal cursor, pointer back where the drag began, capture released, dragEnded.
    void endDrag();
    gfx::KnobRenderer* renderer() const { return renderer_.get(); }
    Canvas& canvas() { return canvas_; }
    /// Draws what the window shows into a bitmap of any size.
    void paintInto(wxBitmap& bitmap);

    bool ShouldInheritColours() const override { return true; }
    /// The knob is turned with the mouse: Tab passes it by.
    bool AcceptsFocusFromKeyboard() const override { return false; }

    Signal<double> valueChanged;
    Signal<> dragStarted;
    Signal<> dragEnded;
    /// The mouse button of a double click.
    Signal<int> doubleClicked;

private:
    void onMouse(wxMouseEvent& event);
    void onCaptureLost(wxMouseCaptureLostEvent& event);
    void markHover();

    Canvas canvas_;
    RCPtr<gfx::KnobRenderer> renderer_;
    double position_ = 0.0;
    double stepSize_ = 1.0 / 256;
    int dragPixels_ = 256;
    bool dragging_ = false;
    bool hover_ = false;
    bool fine_ = false;
    wxPoint dragStart_ { 0, 0 };
    double minimum_ = 0.0;
    double range_ = 1.0;
    int silent_ = 0;

    wxDECLARE_EVENT_TABLE();
};

/// Converts between an edited value, its text and a knob position; supplied by the caller.
class EditValue : public RCObject
{
public:
    ~EditValue() override = default;
    virtual void setText(const String& text) = 0;
    /// Takes the value of a knob position 0..1.
    virtual void setPosition(double position) = 0;
    virtual void setValue(double value) = 0;
    virtual String text() = 0;
    virtual double position() = 0;
    virtual double value() = 0;
    /// One spin step up (+1) or down (-1).
    virtual void step(int step) = 0;
};

/// A text field with a square knob at its right. Every text-entry operation acts on the field.
class AbstractKnobEdit : public Panel, public wxTextEntry
{
public:
    explicit AbstractKnobEdit(wxWindow* parent);
    ~AbstractKnobEdit() override;

    /// Takes the converter (a counted reference) and shows its text.
    void setEditValue(const RCPtr<EditValue>& editValue);
    const RCPtr<EditValue>& editValue() const { return editValue_; }
    void setValidator(RCPtr<Validator> validator);
    /// Shows the text and moves the knob to it.
    void setText(const String& text);
    /// Sets the value without valueChanged through the converter; without one the knob turns
    /// (emitting when it moved) and the field shows x itself.
    void setValue(double x);
    double value() const;
    void setMinimum(double minimum);
    void setRange(double range);
    TextEdit* edit() const { return edit_; }
    Knob* knob() const { return knob_; }

    bool SetBackgroundColour(const wxColour& colour) override;
    void SetFocus() override;
    bool AcceptsFocus() const override { return true; }
    bool AcceptsFocusFromKeyboard() const override { return true; }
    bool SetFont(const wxFont& font) override;

    Signal<double> valueChanged;

protected:
    void DoSetValue(const wxString& value, int flags) override;
    wxString DoGetValue() const override;
    wxWindow* GetEditableWindow() override;

private:
#ifdef __WXGTK__
    GtkEditable* GetEditable() const override;
    GtkEntry* GetEntry() const override;
#endif
    void commitText(const String& text);
    void onKnobChanged(double v);
    void onSize(wxSizeEvent& event);
    void onNavigationKey(wxNavigationKeyEvent& event);
    void forwardKey(wxKeyEvent& event);
    void moveKnobSilently(double position);

    TextEdit* edit_;
    Knob* knob_;
    RCPtr<EditValue> editValue_;

    wxDECLARE_EVENT_TABLE();
};

class KnobEdit : public AbstractKnobEdit
{
public:
    explicit KnobEdit(wxWindow* parent);
};

/// A knob edit with a step button at its right end: each step is 1/256 of the range (or the
/// converter's step).
class SpinKnobEdit : public AbstractKnobEdit
{
public:
    explicit SpinKnobEdit(wxWindow* parent);
    void onStep(int step);
    SpinButton* spinButton() const { return spinButton_; }

private:
    SpinButton* spinButton_;
};

} // namespace vork::gui::wx
