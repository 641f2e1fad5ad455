// Text edits: a text field that keeps a committed text apart from what is being typed, checks input
// with a validator and reports each stage of an edit; number fields, the hex-option field, the
// selectable label, the button edit and the CAN identifier edit.
#pragma once

#include "vork/base/string.h"
#include "vork/signals/guarded.h"
#include "vork/signals/refcount.h"
#include "vork/signals/signal.h"
#include "vork/widgets/editing_keys.h"
#include "vork/widgets/panel.h"
#include "vork/widgets/pending_edit.h"
#include "vork/widgets/validators.h"

#include <wx/accel.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace vork::gui::wx {

class Button;
class CheckBox;

/// A key-down (or char-hook) event of a key that edits text: Home, End, Insert or Delete without modifiers,
/// or, without Control, a key that types one printable character. Never with Alt, Tab, Enter or arrows.
bool isTextEditingKey(const wxKeyEvent& event);

struct BuddyRange
{
    double minimum;
    double maximum;
    double step;
};

/// A number another control can read, set and bound without knowing the edit's type.
class Buddyable
{
public:
    virtual ~Buddyable() = default;
    virtual double buddyValue() const = 0;
    virtual void setBuddyValue(double x) = 0;
    virtual BuddyRange buddyRange() const = 0;
};

class TextEdit : public wxTextCtrl, public GuardedObject, public PendingEdit
{
public:
    TextEdit(wxWindow* parent, const String& text, long style = 0);
    ~TextEdit() override;

    /// Programmatic set through the validator; moves the committed text, never makes the edit dirty.
    virtual void setValue(const String& text);
    void SetValue(const wxString& text) override { setValue(text); }
    String getValue() const { return GetValue(); }
    void setValidator(RCPtr<Validator> validator);
    const RCPtr<Validator>& validator() const { return validator_; }
    /// Ends the edit: validates, and reports a changed text when the user edited it.
    void commit();
    void commitPendingEdit() override { commit(); }
    /// Drops the edit: the committed text shows again and nothing is reported.
    void takeBack();
    void setPassword(bool on);
    void setVerticalAlignment(int align);
    void setMargins(int left, int top, int right, int bottom);
    void updateBorderMargins();
    void clearCommittedText() { committedText_.clear(); }
    const String& committedText() const { return committedText_; }
    bool Destroy() override;
    bool TransferDataFromWindow() override;

    Signal<int, int> lengthChanged;
    Signal<String> editingFinished;
    Signal<String> enterPressed;
    Signal<> selectionChanged;
    Signal<String> textChanged;
    Signal<String> textCommitted;
    Signal<String> textEdited;
    Signal<> escapePressed;
    Signal<> focusGained;
    Signal<> focusLost;

protected:
    /// The toolkit's measure of the box, taken once per font: the toolkit counts where the text
    /// lies in the box as it is laid out, so a box measured again once shown would measure taller
    /// at each layout.
    wxSize DoGetBestSize() const override;
    virtual void giveFocusAway();
    /// What Enter does.
    virtual void acceptInput();
    void checkSelection();

private:
    void applyValidator(bool final);
    void onText(wxCommandEvent& event);
    void onKillFocus(wxFocusEvent& event);
    void onSetFocus(wxFocusEvent& event);
    void onMouse(wxMouseEvent& event);
    void onKeyDown(wxKeyEvent& event);
    void onClose(wxCloseEvent& event);
    void onCharHook(wxKeyEvent& event);
    void postCheckSelection();

    bool settingText_ = false;
    bool dirty_ = false;
    int selectionFrom_ = -1;
    int selectionTo_ = -1;
    long lastLength_ = -1;
    String lastGoodText_;
    String committedText_;
    int wheelAccumulator_ = 0;
    int verticalAlignment_ = 0;
    mutable int keptBestHeight_ = 0;
    mutable wxString keptFont_; ///< the font the kept height was measured in
    int margins_[4] { 0, 0, 0, 0 };
    RCPtr<Validator> validator_;
    EditingKeyAccelerators accelerators_;
};

class IntEdit : public TextEdit, public Buddyable
{
public:
    IntEdit(wxWindow* parent, long long value, int base = 10, long style = 0);
    /// The text read in the base within the 32-bit range of the validator; 0 when it does not read.
    long long value() const;
    void setValue(long long v);
    using TextEdit::setValue;
    double buddyValue() const override { return double(value()); }
    void setBuddyValue(double x) override;
    BuddyRange buddyRange() const override;
    Signal<long long> valueChanged;

private:
    int base_;
};

class UIntEdit : public TextEdit, public Buddyable
{
public:
    UIntEdit(wxWindow* parent, unsigned long long value, int base = 10, long style = 0);
    UIntEdit(wxWindow* parent, unsigned long long value, unsigned maximum, unsigned minDigits, int base,
        long style);
    unsigned long long value() const;
    void setValue(unsigned long long v);
    using TextEdit::setValue;
    double buddyValue() const override { return double(value()); }
    void setBuddyValue(double x) override;
    BuddyRange buddyRange() const override { return { 0, 4294967295.0, 1 }; }
    Signal<unsigned long long> valueChanged;

private:
    void connectValue();
    int base_;
};

class DoubleEdit : public TextEdit, public Buddyable
{
public:
    DoubleEdit(wxWindow* parent, double value, long style = 0);
    double value() const { return value_; }
    void setValue(double x);
    using TextEdit::setValue;
    void setDecimals(int n);
    void setMaxDecimals(int n);
    void setAllowEmpty(bool on);
    void setRoundingDecimals(int n);
    void setRange(double minimum, double maximum);
    double buddyValue() const override { return value_; }
    void setBuddyValue(double x) override;
    BuddyRange buddyRange() const override;
    Signal<double> valueChanged;

private:
    String formatValue() const;
    double roundAndClamp(double x) const;
    void refreshText();
    void onEditingFinished(const String& text);

    double value_;
    int decimals_ = -1;
    int roundingDecimals_ = -1;
    int maxDecimals_ = -1;
    bool allowEmpty_ = false;
    double minimum_ = -1.7976931348623157e308;
    double maximum_ = 1.7976931348623157e308;
};

class UIntEditWithHexOption : public Panel, public Buddyable
{
public:
    UIntEditWithHexOption(wxWindow* parent, unsigned long long value, long style = 0);
    unsigned long long value() const;
    void setValue(unsigned long long v);
    int base() const { return validator_->base(); }
    bool isHex() const;
    void setHex(bool hex);
    void showMultipleValues();
    double buddyValue() const override { return double(value()); }
    void setBuddyValue(double x) override;
    BuddyRange buddyRange() const override { return { 0, 4294967295.0, 1 }; }
    UIntEdit* edit() const { return edit_; }
    CheckBox* hexBox() const { return hexBox_; }
    Signal<unsigned long long> valueChanged;

private:
    UIntEdit* edit_;
    CheckBox* hexBox_;
    RCPtr<UIntValidator> validator_;
};

/// A read-only, borderless edit that looks like a label.
class LabelSelectable : public TextEdit
{
public:
    explicit LabelSelectable(wxWindow* parent);
};

/// A text field with a button at its right end; derived classes give the button its action.
class ButtonEdit : public Panel
{
public:
    ButtonEdit(wxWindow* parent, const String& text, const String& buttonLabel, long editStyle = 0);
    virtual void setValue(const String& text);
    String getValue() const;
    bool SetFont(const wxFont& font) override;
    TextEdit* edit() const { return edit_; }
    Button* button() const { return button_; }

protected:
    void DoSetToolTip(wxToolTip* tip) override;

private:
    TextEdit* edit_;
    Button* button_;
};

class CanIdEdit : public Panel
{
public:
    CanIdEdit(wxWindow* parent, std::uint32_t id, std::uint8_t format, long style = 0);
    std::uint32_t canId() const { return canId_; }
    /// Sets the identifier without a signal; true when it changed.
    bool setCanId(std::uint32_t id);
    void setCanIdAndNotify(std::uint32_t id);
    void setFormat(std::uint8_t format);
    void disableExtendedIds();
    void refreshDisplay();
    Button* modeButton() const { return modeButton_; }
    TextEdit* edit() const { return edit_; }

    Signal<std::uint32_t> idChanged;
    Signal<std::uint32_t> idEntered;

protected:
    void DoSetToolTip(wxToolTip* tip) override;

private:
    void applyText(const String& text);
    void onEnter();
    void toggleExtended();

    std::uint32_t canId_;
    std::uint32_t lastExtendedId_;
    std::uint8_t format_;
    Button* modeButton_;
    TextEdit* edit_;
    bool extendedAllowed_ = true;
};

} // namespace vork::gui::wx
