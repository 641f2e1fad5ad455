// Text edits, number fields, button edit and CAN identifier edit.
#include "vork/widgets/text_edit.h"

#include "vork/base/format.h"
#include "vork/widgets/can_id.h"
#include "vork/widgets/controls.h"

#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include <cmath>
#include <limits>

namespace vork::gui::wx {

// The first text counts as committed and as good without being checked, as there is no validator
// yet. The handlers are bound only in the body, after the base class has taken the text.
// wxTE_PROCESS_ENTER is needed for wxEVT_TEXT_ENTER to arrive.
TextEdit::TextEdit(wxWindow* parent, const String& text, long style)
    : wxTextCtrl(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize,
        themedDefaultBorder(style) | wxTE_PROCESS_ENTER, wxDefaultValidator, "text")
    , lastGoodText_(text)
    , committedText_(text)
{
    SetInsertionPointEnd();
    Bind(wxEVT_TEXT, &TextEdit::onText, this);
    Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { acceptInput(); });
    Bind(wxEVT_KILL_FOCUS, &TextEdit::onKillFocus, this);
    Bind(wxEVT_SET_FOCUS, &TextEdit::onSetFocus, this);
    // In the list the event types are plain numbers that no longer carry their event class. The
    // cast gives it back so that Bind accepts a mouse handler, which is right only as long as
    // every type listed is a mouse event.
    for (wxEventType t : { wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
             wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MOTION, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DCLICK,
             wxEVT_RIGHT_DCLICK, wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOUSEWHEEL })
        Bind(static_cast<wxEventTypeTag<wxMouseEvent>>(t), &TextEdit::onMouse, this);
    Bind(wxEVT_KEY_DOWN, &TextEdit::onKeyDown, this);
    Bind(wxEVT_CHAR_HOOK, &TextEdit::onCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &TextEdit::onClose, this);
    // its height measured now, before the box is laid out
    keptBestHeight_ = wxTextCtrl::DoGetBestSize().y;
    keptFont_ = GetFont().GetNativeFontInfoDesc();
    // The call runs later from the event loop, when the edit may already be gone.
    GuardedPtr<TextEdit> self(this);
    CallAfter([self] {
        if (TextEdit* e = self.get()) {
            // show the text from its start while the caret stays where it is
            long from, to;
            e->GetSelection(&from, &to);
            long caret = e->GetInsertionPoint();
            e->SetInsertionPoint(0);
            e->SetInsertionPoint(caret);
            // Moving the insertion point drops the selection, so it has to be set again.
            if (from != to)
                e->SetSelection(from, to);
        }
    });
}

// Tables still set aside go back to the windows above, which may outlive the edit. Otherwise those
// windows would be left without their accelerators.
TextEdit::~TextEdit()
{
    accelerators_.restore();
}

// The width is measured anew on each call, but the height stays the one first measured for the
// font. A change of font, seen in its description, measures the height again.
wxSize TextEdit::DoGetBestSize() const
{
    wxSize best = wxTextCtrl::DoGetBestSize();
    const wxString font = GetFont().GetNativeFontInfoDesc();
    if (keptBestHeight_ > 0 && font == keptFont_) {
        best.y = keptBestHeight_;
    } else {
        keptBestHeight_ = best.y;
        keptFont_ = font;
    }
    return best;
}

// Tells whether a key belongs to the text rather than to an accelerator. A letter with or without
// Shift does, and so does a plain Home. Anything with Alt or Ctrl does not, nor do the arrows, Tab
// and Enter.
bool isTextEditingKey(const wxKeyEvent& event)
{
    if (event.GetEventType() != wxEVT_KEY_DOWN && event.GetEventType() != wxEVT_CHAR_HOOK)
        return false;
    // Meta is left out: some systems report Num Lock as Meta
    int modifiers = event.GetModifiers() & (wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT);
    if (modifiers & wxMOD_ALT)
        return false;
    switch (event.GetKeyCode()) {
    case WXK_HOME:
    case WXK_END:
    case WXK_INSERT:
    case WXK_DELETE:
    case WXK_NUMPAD_HOME:
    case WXK_NUMPAD_END:
    case WXK_NUMPAD_INSERT:
    case WXK_NUMPAD_DELETE:
        // With Shift or Ctrl these keys are left to the accelerators: Home counts as editing,
        // Ctrl+Home does not.
        return modifiers == wxMOD_NONE;
    case WXK_TAB:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_UP:
    case WXK_DOWN:
    case WXK_NUMPAD_LEFT:
    case WXK_NUMPAD_RIGHT:
    case WXK_NUMPAD_UP:
    case WXK_NUMPAD_DOWN:
        return false;
    default:
        break;
    }
    if (modifiers & wxMOD_CONTROL)
        return false;
    // one printable character: anything but the C0 and C1 controls and DEL
    wxChar c = event.GetUnicodeKey();
    return c >= 0x20 && !(c >= 0x7F && c < 0xA0);
}

// The key is passed on in every case; only the accelerator tables change. Ctrl+A is asked for
// separately because isTextEditingKey turns down everything with Ctrl.
void EditingKeyAccelerators::onCharHook(wxWindow* window, wxKeyEvent& event)
{
    event.Skip();
    bool selectAll = event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() == 'A';
    if (!selectAll && !isTextEditingKey(event))
        return;
    setAside(window);
}

void EditingKeyAccelerators::setAside(wxWindow* window)
{
    // GTK looks up the windows' accelerator tables before the focused control sees the key: set
    // them aside until the key has reached the edit
    restore();
    for (wxWindow* w = window; w; w = w->GetParent()) {
        wxAcceleratorTable* table = w->GetAcceleratorTable();
        if (table && table->IsOk()) {
            // The table is copied before the window gets the null table, as the pointer refers to
            // the window's own.
            held_.emplace_back(w, *table);
            w->SetAcceleratorTable(wxNullAcceleratorTable);
        }
        // The walk ends at the top-level window, so a dialog leaves the tables of the frame that
        // owns it alone.
        if (w->IsTopLevel())
            break;
    }
    // If the key never reaches the edit, onKeyDown does not run and the tables come back here
    // instead. The weak reference guards this object as well: in TextEdit it is a member of the
    // window.
    if (!held_.empty()) {
        wxWeakRef<wxWindow> alive(window);
        window->CallAfter([alive, this] {
            if (alive)
                restore();
        });
    }
}

// Windows destroyed in the meantime are passed over. The list is emptied afterwards, so a second
// call does nothing, and onKeyDown, the posted call and the destructor may all call it.
void EditingKeyAccelerators::restore()
{
    for (auto& [window, table] : held_)
        if (wxWindow* w = window.get())
            w->SetAcceleratorTable(table);
    held_.clear();
}

void TextEdit::onCharHook(wxKeyEvent& event)
{
    // Escape takes back a change not yet committed, here, before a window above takes the key: an
    // accelerator or a grid closing its cell's editor moves the focus, which would commit the change
    if (dirty_ && event.GetKeyCode() == WXK_ESCAPE && (event.GetModifiers() & (wxMOD_ALT | wxMOD_CONTROL | wxMOD_SHIFT)) == 0) {
        event.Skip();
        takeBack();
        // isTextEditingKey does not count Escape, so the tables are set aside directly. The key
        // then reaches onKeyDown, which gives the focus away.
        accelerators_.setAside(this);
        return;
    }
    accelerators_.onCharHook(this, event);
}

// The way for the program to set the text. A text the validator does not accept gets one attempt
// at fixup, and if that fails too, the committed text takes its place. The new text counts as
// committed and does not make the edit dirty.
void TextEdit::setValue(const String& text)
{
    if (text == GetValue())
        return;
    String copy = text;
    if (validator_) {
        int pos = 0;
        if (validator_->validate(copy, pos) != Validator::Acceptable) {
            validator_->fixup(copy);
            if (validator_->validate(copy, pos) != Validator::Acceptable)
                copy = committedText_;
        }
        if (copy == GetValue())
            return;
    }
    // Set before the control's text, because the text event leads to onText, which compares the
    // field with the committed text.
    committedText_ = copy;
    // Tells onText that the change comes from the program, so it is neither validated again nor
    // reported as typed. onText clears the flag.
    settingText_ = true;
    wxTextCtrl::SetValue(copy);
}

void TextEdit::setValidator(RCPtr<Validator> validator)
{
    validator_ = std::move(validator);
    applyValidator(true);
}

// While typing (final false) only Invalid text is replaced, by the last good one, and unfinished
// text may stay. On commit (final true) the text must be Acceptable: it is fixed up, or else the
// committed text returns. In a field for 10 to 99, a 5 stays while typing but does not pass as
// final.
void TextEdit::applyValidator(bool final)
{
    if (!validator_)
        return;
    String text = GetValue();
    // Read before the text is set, which moves the caret. It is put back at the end, no further
    // than the end of a text that has become shorter.
    long caret = GetInsertionPoint();
    int pos = int(caret);
    Validator::State state = validator_->validate(text, pos);
    if (final && state != Validator::Acceptable) {
        validator_->fixup(text);
        if (validator_->validate(text, pos) != Validator::Acceptable)
            text = committedText_;
    }
    if (!final && state == Validator::Invalid)
        text = lastGoodText_;
    setValue(text);
    SetInsertionPoint(std::min(caret, GetLastPosition()));
}

// Runs for typed and for programmed changes, told apart by settingText_. If the validator corrects
// a typed text, setValue brings control here a second time with the flag set; that inner call
// clears the flag, and the outer one goes on with the corrected text as typed.
void TextEdit::onText(wxCommandEvent&)
{
    if (!settingText_) {
        // a refused key puts the last good text back, which commits nothing
        const String committed = committedText_;
        applyValidator(false);
        committedText_ = committed;
    }
    String text = GetValue();
    lastGoodText_ = text;
    // A listener may destroy the edit, so no member is touched after the signal until the guard
    // has been asked.
    GuardedPtr<TextEdit> self(this);
    textChanged.emit(text);
    if (!self)
        return;
    if (settingText_) {
        settingText_ = false;
        // setValue has already stored the committed text, so this differs only when the control
        // holds something other than it was given.
        if (text != committedText_)
            textCommitted.emit(text);
    } else {
        dirty_ = true;
        textEdited.emit(text);
    }
}

// Called on focus loss, close, Destroy and data transfer, often several times for one edit. The
// signals go out only if something was typed since the last commit and the text really differs, so
// typing a letter and deleting it again reports nothing.
void TextEdit::commit()
{
    // compared with the text committed before: the validator's completion (a number padded) sets the
    // field's text, and with it the committed one
    const String before = committedText_;
    applyValidator(true);
    String text = GetValue();
    bool changed = text != before;
    committedText_ = text;
    lastGoodText_ = text;
    if (!dirty_)
        return;
    // Cleared before the signals: a listener that moves the focus leads back here through
    // onKillFocus, and the second call then ends early.
    dirty_ = false;
    if (!changed)
        return;
    GuardedPtr<TextEdit> self(this);
    editingFinished.emit(text);
    if (self)
        textCommitted.emit(text);
}

// Clearing dirty_ keeps the loss of focus that usually follows from reporting an edit.
void TextEdit::takeBack()
{
    setValue(committedText_);
    dirty_ = false;
}

// Unlike commit, Enter reports enterPressed and editingFinished even for an unchanged text; only
// textCommitted depends on a change. dirty_ is cleared first, so the loss of focus at the end does
// not report the same edit again. Each signal may destroy the edit, hence the check before every
// step.
void TextEdit::acceptInput()
{
    GuardedPtr<TextEdit> self(this);
    dirty_ = false;
    const String before = committedText_;
    applyValidator(true);
    String text = GetValue();
    bool changed = text != before;
    committedText_ = text;
    // the focus goes once the edit is taken: a box that refuses it finds the focus where it was and
    // gives it back there (a box shown while the focus moves leaves the toolkit's focus tracking
    // behind: the next field clicked takes no focus event and so commits nothing)
    if (self)
        enterPressed.emit(text);
    if (self)
        editingFinished.emit(text);
    if (self && changed)
        textCommitted.emit(text);
    if (self)
        giveFocusAway();
}

// The focus goes to the parent or, for an edit without one, to the application's top window. The
// edit gets its kill-focus event from this and commits, so callers settle the text first.
void TextEdit::giveFocusAway()
{
    wxWindow* target = GetParent();
    if (!target && wxTheApp)
        target = wxTheApp->GetTopWindow();
    if (target)
        target->SetFocus();
}

void TextEdit::onKillFocus(wxFocusEvent& event)
{
    event.Skip();
    GuardedPtr<TextEdit> self(this);
    // Committing comes before focusLost, so its listeners find the final text.
    commit();
    if (self)
        focusLost.emit();
}

void TextEdit::onSetFocus(wxFocusEvent& event)
{
    event.Skip();
    focusGained.emit();
}

void TextEdit::onClose(wxCloseEvent& event)
{
    event.Skip();
    commit();
    GuardedPtr<TextEdit> self(this);
    // Destruction is put off until the close event has been handled, as the edit's own handler is
    // still running.
    CallAfter([self] {
        if (TextEdit* e = self.get())
            e->Destroy();
    });
}

// Typed text is committed while the control still exists and its listeners can read from it.
bool TextEdit::Destroy()
{
    commit();
    return wxTextCtrl::Destroy();
}

bool TextEdit::TransferDataFromWindow()
{
    commit();
    return wxTextCtrl::TransferDataFromWindow();
}

// Mouse and key handlers run before the control has acted on the event, so the selection is
// compared only afterwards, from the event loop.
void TextEdit::postCheckSelection()
{
    GuardedPtr<TextEdit> self(this);
    CallAfter([self] {
        if (TextEdit* e = self.get())
            e->checkSelection();
    });
}

void TextEdit::checkSelection()
{
    long from, to;
    GetSelection(&from, &to);
    // Every empty selection is stored as -1, -1. A caret that moves from 3 to 4 without selecting
    // anything is therefore no change of selection.
    if (from == to)
        from = to = -1;
    if (from != selectionFrom_ || to != selectionTo_) {
        selectionFrom_ = int(from);
        selectionTo_ = int(to);
        selectionChanged.emit();
    }
    long last = GetLastPosition();
    if (last != lastLength_) {
        int old = int(lastLength_);
        lastLength_ = last;
        lengthChanged.emit(old, int(last));
    }
}

// A multi-line edit scrolls by itself: rotation is added up until it makes a whole line, and the
// rest is kept. With a delta of 120, three turns of 50 make 150, which scrolls one line and leaves
// 30. The wheel event is not passed on, or the control would scroll as well.
void TextEdit::onMouse(wxMouseEvent& event)
{
    if (event.GetEventType() == wxEVT_MOUSEWHEEL && IsMultiLine()) {
        wheelAccumulator_ += event.GetWheelRotation();
        // A delta of zero would divide by zero below, so 120 stands in.
        int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
        int lines = wheelAccumulator_ / delta;
        if (lines != 0) {
            wheelAccumulator_ -= lines * delta;
            ScrollLines(-lines);
        }
        return;
    }
    event.Skip();
    postCheckSelection();
}

void TextEdit::onKeyDown(wxKeyEvent& event)
{
    event.Skip();
    // The key has arrived, so the accelerators set aside for it are no longer in its way.
    accelerators_.restore();
    int key = event.GetKeyCode();
    if (key == WXK_ESCAPE) {
        // The text goes back before the focus moves; the other way round, the loss of focus would
        // commit what Escape is meant to drop.
        takeBack();
        GuardedPtr<TextEdit> self(this);
        giveFocusAway();
        if (self)
            escapePressed.emit();
    } else if (key == WXK_BACK && event.GetModifiers() == wxMOD_CONTROL) {
        // The word is deleted here, so the control must not act on the key as well.
        event.Skip(false);
        // the word before the caret
        long caret = GetInsertionPoint();
        String text = GetRange(0, caret);
        long start = caret;
        // First the spaces before the caret, then the word in front of them. With "ab cd" and two
        // spaces, the caret at 7 goes to 5 and then to 3, and "ab " is left.
        while (start > 0 && wxIsspace(text[std::size_t(start - 1)]))
            --start;
        while (start > 0 && !wxIsspace(text[std::size_t(start - 1)]))
            --start;
        if (start < caret)
            Remove(start, caret);
    } else if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER) {
        postCheckSelection();
    }
}

void TextEdit::setPassword(bool on)
{
    // GTK has no settable password character: the style bit alone switches the entry's visibility.
    long style = GetWindowStyleFlag();
    SetWindowStyleFlag(on ? style | wxTE_PASSWORD : style & ~long(wxTE_PASSWORD));
    Refresh();
}

void TextEdit::setVerticalAlignment(int align)
{
    verticalAlignment_ = align;
    Refresh(true);
}

void TextEdit::setMargins(int left, int top, int right, int bottom)
{
    margins_[0] = left;
    margins_[1] = top;
    margins_[2] = right;
    margins_[3] = bottom;
    // The control takes only a left and a top margin; the right and bottom ones are merely stored.
    SetMargins(left, top);
    Refresh(true);
}

void TextEdit::updateBorderMargins()
{
    if (GetWindowStyleFlag() & wxBORDER_NONE)
        setMargins(-3, 2, 0, 0);
    else
        setMargins(0, 0, 0, 0);
}

// ---- number fields

IntEdit::IntEdit(wxWindow* parent, long long value, int base, long style)
    : TextEdit(parent, String::number(value, base), style)
    , base_(base)
{
    setValidator(RCPtr<Validator>(new IntValidator(base)));
    // The number is reported when an edit is finished, not at every key. A value set by the
    // program does not pass through here.
    editingFinished.connect(this, [this](const String&) { valueChanged.emit(this->value()); });
}

// Text that is no number, such as an empty field or a lone minus, reads as 0.
long long IntEdit::value() const
{
    bool ok = true;
    int v = getValue().toInt(&ok, base_);
    return ok ? v : 0;
}

void IntEdit::setValue(long long v)
{
    TextEdit::setValue(String::number(v, base_));
}

// The fraction is cut off toward zero: 3.9 becomes 3 and -3.9 becomes -3. setValue does not emit
// editingFinished, so valueChanged is sent from here, after the field has been repainted at once.
void IntEdit::setBuddyValue(double x)
{
    setValue(static_cast<long long>(x));
    Update();
    valueChanged.emit(value());
}

BuddyRange IntEdit::buddyRange() const
{
    return { double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()), 1 };
}

UIntEdit::UIntEdit(wxWindow* parent, unsigned long long value, int base, long style)
    : TextEdit(parent, String::number(value, base), style)
    , base_(base)
{
    setValidator(RCPtr<Validator>(new UIntValidator(base)));
    connectValue();
}

UIntEdit::UIntEdit(
    wxWindow* parent, unsigned long long value, unsigned maximum, unsigned minDigits, int base, long style)
    : TextEdit(parent, String::number(value, base), style)
    , base_(base)
{
    // Setting the validator also checks the text already there. With base 16 and two digits, a
    // first value of 5 is put in as "5" and comes out as "05".
    setValidator(RCPtr<Validator>(new UIntValidator(maximum, base, minDigits)));
    connectValue();
}

// Shared by both constructors. Text that does not parse reports nothing instead of a 0.
void UIntEdit::connectValue()
{
    editingFinished.connect(this, [this](const String& text) {
        bool ok = true;
        std::int64_t v = text.toInt64(&ok, base_);
        if (ok)
            valueChanged.emit(static_cast<unsigned long long>(v));
    });
}

unsigned long long UIntEdit::value() const
{
    bool ok = true;
    auto v = getValue().toUInt64(&ok, base_);
    return ok ? v : 0;
}

void UIntEdit::setValue(unsigned long long v)
{
    TextEdit::setValue(String::number(v, base_));
}

void UIntEdit::setBuddyValue(double x)
{
    setValue(static_cast<unsigned long long>(x));
    Update();
    valueChanged.emit(value());
}

// value_ holds the number itself and the text is only its display, so decimals that are not shown
// are not lost.
DoubleEdit::DoubleEdit(wxWindow* parent, double value, long style)
    : TextEdit(parent, String::number(value), style)
    , value_(value)
{
    setValidator(RCPtr<Validator>(new DoubleValidator()));
    editingFinished.connect(this, &DoubleEdit::onEditingFinished);
}

// A fixed number of decimals takes precedence over a maximum. With at most three, 2.5 is written
// as "2.500" and trimmed to "2.5", and 4 becomes "4", losing the point too.
String DoubleEdit::formatValue() const
{
    if (allowEmpty_ && std::isnan(value_))
        return String();
    if (decimals_ >= 0)
        return String::number(value_, 'f', decimals_);
    if (maxDecimals_ < 0)
        return String::number(value_);
    String text = String::number(value_, 'f', maxDecimals_);
    // Without a point the zeros belong to the number: with no decimals, 100 would be trimmed to 1.
    if (text.find(L'.') != String::npos) {
        while (text.EndsWith("0"))
            text.RemoveLast();
        if (text.EndsWith("."))
            text.RemoveLast();
    }
    return text;
}

// Rounds halves away from zero and clamps afterwards, so rounding cannot carry a value out of the
// range. With one decimal, 0.25 becomes 0.3 and -0.25 becomes -0.3. NaN passes through, as it
// stands for an empty field.
double DoubleEdit::roundAndClamp(double x) const
{
    if (std::isnan(x))
        return x;
    if (roundingDecimals_ >= 0) {
        double f = std::pow(10.0, roundingDecimals_);
        x = f * x < 0 ? std::ceil(f * x - 0.5) / f : std::floor(f * x + 0.5) / f;
    }
    // The lowest double means that no minimum is set, and then only the maximum is looked at.
    if (minimum_ != std::numeric_limits<double>::lowest())
        x = std::min(std::max(x, minimum_), maximum_);
    else if (maximum_ != std::numeric_limits<double>::max() && x > maximum_)
        x = maximum_;
    return x;
}

void DoubleEdit::refreshText()
{
    String text = formatValue();
    if (text != getValue())
        TextEdit::setValue(text);
}

// value_ is set directly and not read back from the text, which may show fewer decimals.
void DoubleEdit::setValue(double x)
{
    value_ = roundAndClamp(x);
    TextEdit::setValue(formatValue());
}

void DoubleEdit::setDecimals(int n)
{
    decimals_ = n;
    refreshText();
}

void DoubleEdit::setMaxDecimals(int n)
{
    if (n == maxDecimals_)
        return;
    maxDecimals_ = n;
    TextEdit::setValue(formatValue());
}

// The present value is rounded at once and shown again, without a valueChanged signal.
void DoubleEdit::setRoundingDecimals(int n)
{
    if (n == roundingDecimals_)
        return;
    roundingDecimals_ = n;
    double v = roundAndClamp(value_);
    if (v != value_) {
        value_ = v;
        refreshText();
    }
}

// Only stores the bounds; they are applied the next time a value is set or an edit finishes.
void DoubleEdit::setRange(double minimum, double maximum)
{
    minimum_ = minimum;
    maximum_ = maximum;
}

void DoubleEdit::setAllowEmpty(bool on)
{
    allowEmpty_ = on;
    // The validator has to agree, or commit would treat the empty text as unfinished and bring the
    // old one back. A validator of another type is left as it is.
    if (auto* v = dynamic_cast<DoubleValidator*>(validator().get()))
        v->emptyAcceptable = on;
}

// The typed number is rounded and clamped before it is kept, and the field is then rewritten from
// it: with a maximum of 10, a typed 12 becomes 10 in the value and in the text. A listener may
// destroy the edit, hence the guard.
void DoubleEdit::onEditingFinished(const String& text)
{
    GuardedPtr<TextEdit> self(this);
    if (!(text.empty() && allowEmpty_)) {
        bool ok = false;
        double v = roundAndClamp(text.toDouble(&ok));
        if (ok) {
            value_ = v;
            valueChanged.emit(value_);
        }
    }
    if (self)
        refreshText();
}

void DoubleEdit::setBuddyValue(double x)
{
    // No change means no signal, so two controls that set each other come to rest.
    if (x == value_)
        return;
    setValue(x);
    Update();
    valueChanged.emit(value_);
}

// The last number follows the finer of the two decimal settings: 2 gives 0.01, and with neither
// above zero it is 0.1.
BuddyRange DoubleEdit::buddyRange() const
{
    int n = std::max(roundingDecimals_, decimals_);
    return { minimum_, maximum_, n > 0 ? std::pow(10.0, -n) : 0.1 };
}

UIntEditWithHexOption::UIntEditWithHexOption(wxWindow* parent, unsigned long long value, long style)
    : Panel(parent, 0)
{
    edit_ = new UIntEdit(this, value, 10, style);
    hexBox_ = new CheckBox(this, translate("hex"));
    hexBox_->toggled.connect(this, &UIntEditWithHexOption::setHex);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    int gap = 5;
    row->Add(edit_, 1, wxEXPAND);
    row->AddSpacer(gap);
    row->Add(hexBox_, 0, wxEXPAND);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(row, 1, wxEXPAND | wxALL, gap);
    SetSizer(outer);
    validator_ = RCPtr<UIntValidator>(new UIntValidator(10));
    // The edit and the panel hold the same validator, which replaces the one UIntEdit made for
    // itself. A base set through validator_ therefore applies at once to what the edit accepts.
    edit_->setValidator(RCPtr<Validator>(validator_.get()));
    edit_->editingFinished.connect(this, [this](const String& text) {
        bool ok = true;
        // The base comes from the validator, because the edit's own base stays 10 after a switch
        // to hex.
        std::int64_t v = text.toInt64(&ok, validator_->base());
        if (ok)
            valueChanged.emit(static_cast<unsigned long long>(v));
    });
}

unsigned long long UIntEditWithHexOption::value() const
{
    bool ok = true;
    auto v = edit_->getValue().toUInt64(&ok, validator_->base());
    return ok ? v : 0;
}

void UIntEditWithHexOption::setValue(unsigned long long v)
{
    // Calls the text version on purpose: UIntEdit::setValue would write the number in the edit's
    // fixed base 10.
    edit_->TextEdit::setValue(String::number(v, validator_->base()));
}

bool UIntEditWithHexOption::isHex() const
{
    return hexBox_->GetValue();
}

// The number is read before the base changes and written after it. Read too late, the decimal text
// "255" would count as hex and turn into 597.
void UIntEditWithHexOption::setHex(bool hex)
{
    hexBox_->SetValue(hex);
    unsigned long long v = value();
    validator_->setBase(hex ? 16 : 10);
    validator_->setMinDigits(0);
    setValue(v);
}

void UIntEditWithHexOption::showMultipleValues()
{
    // A hint is visible only while the field is empty.
    edit_->Clear();
    edit_->SetHint("{Multiple}");
}

void UIntEditWithHexOption::setBuddyValue(double x)
{
    setValue(static_cast<unsigned long long>(x));
    Update();
    valueChanged.emit(value());
}

LabelSelectable::LabelSelectable(wxWindow* parent)
    : TextEdit(parent, String(), wxBORDER_NONE | wxTE_READONLY)
{
    // The colour is copied once, so a later change of the parent's background does not reach the
    // label.
    SetBackgroundColour(parent->GetBackgroundColour());
}

// ---- button edit

ButtonEdit::ButtonEdit(wxWindow* parent, const String& text, const String& buttonLabel, long editStyle)
    : Panel(parent, 0)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    edit_ = new TextEdit(this, text, editStyle);
    sizer->Add(edit_, 1, wxEXPAND);
    edit_->setMargins(2, 2, 0, 0);
    button_ = new Button(this, buttonLabel, wxBU_EXACTFIT, wxID_ANY);
    sizer->Add(button_, 0, wxEXPAND);
    button_->InvalidateBestSize();
    button_->SetSize(button_->GetBestSize());
    button_->SetMinSize(button_->GetBestSize());
    SetSizerAndFit(sizer);
}

void ButtonEdit::setValue(const String& text)
{
    edit_->setValue(text);
}

String ButtonEdit::getValue() const
{
    return edit_->getValue();
}

void ButtonEdit::DoSetToolTip(wxToolTip* tip)
{
    Panel::DoSetToolTip(tip);
    // The edit covers its part of the panel and takes the mouse there, so it needs the tip itself.
    // A null tip clears it with an empty text.
    edit_->SetToolTip(tip ? tip->GetTip() : wxString());
}

// Children that already exist do not take over a new font, so it is passed on to both, but only if
// the panel really changed its own.
bool ButtonEdit::SetFont(const wxFont& font)
{
    bool ok = Panel::SetFont(font);
    if (ok) {
        edit_->SetFont(font);
        button_->SetFont(font);
    }
    return ok;
}

// ---- CAN identifier edit

CanIdEdit::CanIdEdit(wxWindow* parent, std::uint32_t id, std::uint8_t format, long style)
    : Panel(parent, 0)
    , canId_(id)
    , lastExtendedId_((id & canIdMask) | canExtendedBit)
    , format_(format)
{
    modeButton_ = new Button(this, (id & canExtendedBit) ? " E " : " S ", wxBU_EXACTFIT, wxID_ANY);
    modeButton_->SetToolTip(translate("ID: Standard (S) / Extended (E)"));
    wxScreenDC dc;
    dc.SetFont(modeButton_->GetFont());
    wxSize size(dc.GetTextExtent(modeButton_->GetLabel()).x + 8, dc.GetCharHeight() + 8);
    // GTK draws the label inside padding of its own: the button is never smaller than the toolkit
    // needs to show it (either label), or the letter is cut away
    for (const char* label : { " S ", " E " }) {
        // Each label is put in only to be measured and then taken out again. Measuring both gives
        // a size that holds whichever letter is shown, so switching the mode never changes the
        // layout.
        const wxString shown = modeButton_->GetLabel();
        modeButton_->SetLabel(label);
        modeButton_->InvalidateBestSize();
        size.IncTo(modeButton_->GetBestSize());
        modeButton_->SetLabel(shown);
        modeButton_->InvalidateBestSize();
    }
    edit_ = new TextEdit(this, formatCanId(id, format), style);
    // as tall as the edit beside it: a shorter button shows its frame cut at the edit's edge; and at
    // least as wide as tall, the letter not pressed between its sides
    size.IncTo(wxSize(size.x, edit_->GetBestSize().y));
    // IncTo only enlarges, so the width is raised to the height but never reduced.
    size.IncTo(wxSize(size.y, size.y));
    modeButton_->SetMaxSize(size);
    modeButton_->SetMinSize(size);
    modeButton_->SetSize(size);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(edit_, 1, wxEXPAND);
    sizer->Add(modeButton_, 0, wxEXPAND);
    SetSizer(sizer);
    modeButton_->clicked.connect(this, &CanIdEdit::toggleExtended);
    edit_->editingFinished.connect(this, &CanIdEdit::applyText);
    // Enter makes the edit emit enterPressed and then editingFinished, so the text is applied
    // twice. The second time finds the identifier unchanged and sends no idChanged.
    edit_->enterPressed.connect(this, &CanIdEdit::onEnter);
    refreshDisplay();
}

void CanIdEdit::DoSetToolTip(wxToolTip* tip)
{
    Panel::DoSetToolTip(tip);
    edit_->SetToolTip(tip ? tip->GetTip() : wxString());
}

// Returns whether the identifier changed. The last extended one is remembered, so a switch to
// standard can be undone: after 0x12345, a standard 0x345 has the same low 11 bits and leaves the
// memory alone, while 0x100 replaces it with an extended 0x100.
bool CanIdEdit::setCanId(std::uint32_t id)
{
    if (!extendedAllowed_)
        id &= canStandardKeep;
    if (id == canId_)
        return false;
    canId_ = id;
    if (id & canExtendedBit)
        lastExtendedId_ = id;
    else if (id != (lastExtendedId_ & 0x7FFu))
        lastExtendedId_ = (id & canIdMask) | canExtendedBit;
    refreshDisplay();
    return true;
}

void CanIdEdit::setCanIdAndNotify(std::uint32_t id)
{
    if (setCanId(id))
        idChanged.emit(canId_);
}

void CanIdEdit::setFormat(std::uint8_t format)
{
    // Only the two lowest bits count; a format that differs elsewhere is neither stored nor shown.
    if ((format ^ format_) & 3) {
        format_ = format;
        refreshDisplay();
    }
}

// The present identifier is cut to a standard one as well, without idChanged being sent.
void CanIdEdit::disableExtendedIds()
{
    extendedAllowed_ = false;
    if (GetSizer())
        GetSizer()->Show(modeButton_, false);
    setCanId(canId_ & canStandardKeep);
}

void CanIdEdit::refreshDisplay()
{
    modeButton_->SetLabel((canId_ & canExtendedBit) ? " E " : " S ");
    // Setting the text this way does not emit editingFinished, so showing an identifier does not
    // lead back into applyText.
    edit_->setValue(formatCanId(canId_, format_));
}

// An extended identifier stays extended however small the typed number is. A standard one turns
// extended when the number needs it: hex 7FF stays standard, 800 is 2048 and does not. Text that
// is refused or cannot be parsed brings the old identifier back.
void CanIdEdit::applyText(const String& text)
{
    bool extended = false;
    bool refused = false;
    bool decimal = format_ & canFormatDecimal;
    bool ok = true;
    // Parsed here only to learn how large the number is; the identifier itself comes from the
    // functions below, which follow the format.
    unsigned plain = text.toUInt(&ok, decimal ? -1 : 16);
    if (text.empty())
        ok = false;
    bool large = ok && ((plain & canExtendedBit) || (plain & canIdMask) >= 2048);
    if ((canId_ & canExtendedBit) && extendedAllowed_)
        extended = true;
    else if (extendedAllowed_)
        extended = large;
    else
        refused = large; // a number that needs an extended identifier is not cut to 11 bits
    std::uint32_t id = 0;
    if (!refused)
        id = extended ? parseExtendedCanId(edit_->getValue(), format_, &ok)
                      : parseStandardCanId(edit_->getValue(), format_, &ok);
    if (!refused && ok)
        setCanIdAndNotify(id);
    else
        refreshDisplay();
}

// idEntered goes out even if the identifier is unchanged or the text was refused; it then carries
// the old one. The guard is for a listener of idChanged that destroys the control.
void CanIdEdit::onEnter()
{
    GuardedPtr<CanIdEdit> self(this);
    applyText(edit_->getValue());
    if (self)
        idEntered.emit(canId_);
}

// From extended to standard, the extra bits are cut off. Back again, the remembered extended
// identifier returns if the standard one still matches it; otherwise only the extended bit is
// added. Toggling twice thus gives back the identifier it started from.
void CanIdEdit::toggleExtended()
{
    std::uint32_t next;
    if (canId_ & canExtendedBit)
        next = canId_ & canStandardKeep;
    else if (canId_ == (lastExtendedId_ & canStandardKeep))
        next = lastExtendedId_;
    else
        next = canId_ | canExtendedBit;
    setCanIdAndNotify(next);
}

} // namespace vork::gui::wx
