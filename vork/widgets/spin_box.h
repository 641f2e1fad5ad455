// Spin controls: the two-arrow step button, and the spin boxes for integers, doubles and values
// supplied by a delegate (a text edit beside a step button).
#pragma once

#include "vork/base/string.h"
#include "vork/signals/signal.h"
#include "vork/value/variant.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/text_edit.h"

#include <memory>

namespace vork::gui::wx {

class Button;

/// The text of an integer or a double as a default-formatted stream writes it ("1.1", "0.00390625",
/// six significant digits), in the C locale.
String streamText(int value);
String streamText(double value);

/// Two stacked arrow buttons; each click emits one step.
class SpinButton : public Panel
{
public:
    SpinButton(wxWindow* parent, long style);
    /// -1 counts as 0: the arrows take the focus only with policy 0.
    void setFocusPolicy(int policy) override;
    Button* upButton() const { return upButton_; }
    Button* downButton() const { return downButton_; }

    /// +1 from the up arrow, -1 from the down arrow.
    Signal<int> stepped;

private:
    Button* upButton_;
    Button* downButton_;
};

/// What the spin boxes share: an edit beside a step button; Up and Down step, Enter commits the text
/// and reports the value, leaving the edit commits it.
class SpinBoxBase : public Panel
{
public:
    SpinButton* spinButton() const { return spinButton_; }
    virtual void stepBy(int step) = 0;

protected:
    explicit SpinBoxBase(wxWindow* parent, long style);
    /// Puts the edit beside a new step button and binds the steps, keys, focus loss and Enter.
    void attach(TextEdit* edit);
    void DoSetToolTip(wxToolTip* tip) override;
    virtual void commitText() = 0;
    virtual void emitEntered() = 0;

private:
    void onEnter();
    void onChar(wxKeyEvent& event);

    TextEdit* textEdit_ = nullptr;
    SpinButton* spinButton_ = nullptr;
};

/// A 32-bit integer in [minimum, maximum] in an integer edit with a step button. Values are clamped,
/// never refused; an unreadable text shows the current value again.
class SpinBox : public SpinBoxBase, public Buddyable
{
public:
    /// The value is stored unclamped until its first change.
    SpinBox(wxWindow* parent, int minimum, int maximum, int value, long style = 0);

    void setValue(int value);
    /// setValue(value + step), then stepped (step) while the box lives.
    void stepBy(int step) override;
    int value() const { return value_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    IntEdit* edit() const { return edit_; }

    double buddyValue() const override { return value_; }
    /// setValue (truncated), a repaint, then valueChanged once more whatever happened.
    void setBuddyValue(double x) override;
    BuddyRange buddyRange() const override { return { double(minimum_), double(maximum_), 1.0 }; }

    Signal<int> valueChanged;
    /// At every Enter, also when nothing changed.
    Signal<int> valueEntered;
    Signal<int> stepped;

private:
    void commitText() override;
    void emitEntered() override;

    IntEdit* edit_;
    int value_;
    int minimum_;
    int maximum_;
};

/// The same for a double with a step size.
class SpinBoxDouble : public SpinBoxBase, public Buddyable
{
public:
    SpinBoxDouble(wxWindow* parent, double minimum, double maximum, double value, double step);

    void setValue(double value);
    /// setValue(value + step x step size), then stepped (step) while the box lives.
    void stepBy(int step) override;
    double value() const { return value_; }
    double minimum() const { return minimum_; }
    double maximum() const { return maximum_; }
    double step() const { return step_; }
    DoubleEdit* edit() const { return edit_; }

    double buddyValue() const override { return value_; }
    void setBuddyValue(double x) override;
    /// The resolution is 0.1 whatever the step.
    BuddyRange buddyRange() const override { return { minimum_, maximum_, 0.1 }; }

    Signal<double> valueChanged;
    Signal<double> valueEntered;
    Signal<int> stepped;

private:
    void commitText() override;
    void emitEntered() override;

    DoubleEdit* edit_;
    double value_;
    double minimum_;
    double maximum_;
    double step_;
};

/// The value, text and steps of a generic spin box; the program implements it.
class SpinBoxDelegate
{
public:
    virtual ~SpinBoxDelegate() = default;
    virtual String text() = 0;
    /// True only when the text was read and the value changed.
    virtual bool setText(const String& text) = 0;
    /// True when the value changed.
    virtual bool step(int step) = 0;
    virtual Variant value() = 0;
    /// Limits the value to the delegate's range; true when it changed.
    virtual bool setValue(const Variant& value) = 0;
};

class SpinBoxGeneric : public SpinBoxBase
{
public:
    /// Takes the delegate over (the caller's pointer is emptied); it dies with the box.
    SpinBoxGeneric(wxWindow* parent, std::unique_ptr<SpinBoxDelegate>& delegate);
    ~SpinBoxGeneric() override;

    void setValue(const Variant& value);
    Variant value() const { return delegate_->value(); }
    /// The delegate's step; on a change the text follows and valueChanged is emitted (no step
    /// signal).
    void stepBy(int step) override;
    /// The delegate reads the edit's text; valueChanged when it took it.
    bool applyText();
    void refreshText();
    TextEdit* edit() const { return edit_; }
    SpinBoxDelegate* delegate() const { return delegate_.get(); }

    Signal<Variant> valueChanged;
    Signal<Variant> valueEntered;

private:
    void commitText() override;
    void emitEntered() override;

    TextEdit* edit_;
    std::unique_ptr<SpinBoxDelegate> delegate_;
};

} // namespace vork::gui::wx
