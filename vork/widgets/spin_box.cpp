// Spin controls.
#include "vork/widgets/spin_box.h"

#include "vork/widgets/controls.h"
#include "vork/widgets/dpi.h"
#include "vork/widgets/icon.h"

#include <wx/sizer.h>
#include <wx/tooltip.h>

#include <locale>
#include <mutex>
#include <sstream>

namespace vork::gui::wx {

namespace {

constexpr long borderBits = 0x1F200000; // wxBORDER_MASK
constexpr long editStyleBits = 0x0F00; // alignment and entry bits the caller may pass on
constexpr long borderlessWantsChars = 0x240000; // wxBORDER_NONE | wxWANTS_CHARS

struct ArrowIcons
{
    Icon up;
    Icon down;
};

/// Made once, in the button-text colour of that moment, and shared by every spin button.
const ArrowIcons& arrowIcons()
{
    static ArrowIcons icons;
    static std::once_flag once;
    std::call_once(once, [] {
        const wxColour text = SmartColour(18).colour();
        icons.up = iconFromSvgPath("M 8,4 H 2 L 5,1 Z", 0, 0, 10, 5, text);
        icons.down = iconFromSvgPath("M 2,1 H 8 L 5,4 Z", 0, 0, 10, 5, text);
    });
    return icons;
}

void setToolTipText(wxWindow* window, wxToolTip* tip)
{
    window->SetToolTip(tip ? tip->GetTip() : wxString());
}

/// The panel set-up every spin box shares: plain colours taken once, the themed border shown
/// focused while the focus is inside.
void preparePanel(Panel* panel)
{
    panel->SetBackgroundColour(SmartColour(5).colour());
    panel->SetForegroundColour(SmartColour(8).colour());
    panel->enableThemedBorder();
    panel->enableFocusWithinBorder();
}

void layOut(Panel* panel, wxWindow* edit, wxWindow* spinButton)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(edit, 1, wxEXPAND | wxTOP, 2);
    sizer->Add(spinButton, 0, wxEXPAND, 0);
    panel->SetSizer(sizer);
    panel->SetMinSize(wxSize(80, -1));
}

/// +1 for Up, -1 for Down, 0 for any other key.
int arrowStep(const wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_UP:
        return 1;
    case WXK_DOWN:
        return -1;
    default:
        return 0;
    }
}

/// An arrow of a spin button. The platform's buttons keep a padding wider than the arrows' 20 x 5
/// pixels; it is taken away so that the arrows show in a box as high as one text line. (The toolkit
/// may lay a button out with its theme's padding before that style reaches it: 20 pixels hold the
/// theme's padding too, where 16 or 18 had it complain of a negative content width.)
class ArrowButton : public Button
{
public:
    ArrowButton(wxWindow* parent, const Icon& icon, const String& label, long style, wxWindowID id)
        : Button(parent, icon, label, style, id)
    {
#ifdef __WXGTK3__
        GTKApplyCssStyle("* { padding: 0; min-height: 0; min-width: 0; }");
#endif
    }
};

template <class T> String streamTextOf(T value)
{
    std::wostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return String(stream.str());
}

} // namespace

String streamText(int value)
{
    return streamTextOf(value);
}

String streamText(double value)
{
    return streamTextOf(value);
}

// ---- spin button

SpinButton::SpinButton(wxWindow* parent, long style)
    : Panel(parent, style)
{
    const ArrowIcons& icons = arrowIcons();
    upButton_ = new ArrowButton(this, icons.up, String(), 0, wxID_ANY);
    downButton_ = new ArrowButton(this, icons.down, String(), 0, wxID_ANY);
    const wxSize minimum = dpiScaleSize(this, 20, 5);
    upButton_->SetMinSize(minimum);
    downButton_->SetMinSize(minimum);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(upButton_, 1, wxEXPAND, 0);
    sizer->Add(downButton_, 1, wxEXPAND, 0);
    SetSizer(sizer);
    upButton_->clicked.connect(this, [this] { stepped.emit(1); });
    downButton_->clicked.connect(this, [this] { stepped.emit(-1); });
}

void SpinButton::setFocusPolicy(int policy)
{
    if (policy == -1)
        policy = 0;
    upButton_->acceptsFocus = policy == 0;
    downButton_->acceptsFocus = policy == 0;
    Panel::setFocusPolicy(policy);
}

// ---- what the spin boxes share

SpinBoxBase::SpinBoxBase(wxWindow* parent, long style)
    : Panel(parent, style)
{
    preparePanel(this);
}

void SpinBoxBase::attach(TextEdit* edit)
{
    textEdit_ = edit;
    spinButton_ = new SpinButton(this, 0);
    spinButton_->setFocusPolicy(1);
    spinButton_->stepped.connect(this, [this](int step) { stepBy(step); });
    edit->editingFinished.connect(this, [this] { commitText(); });
    edit->enterPressed.connect(this, [this] { onEnter(); });
    layOut(this, edit, spinButton_);
    edit->Bind(wxEVT_CHAR, &SpinBoxBase::onChar, this);
    spinButton_->Bind(wxEVT_CHAR, &SpinBoxBase::onChar, this);
    Bind(wxEVT_CHAR, &SpinBoxBase::onChar, this);
}

void SpinBoxBase::onEnter()
{
    GuardedPtr<SpinBoxBase> self(this);
    commitText();
    if (self)
        emitEntered();
}

void SpinBoxBase::onChar(wxKeyEvent& event)
{
    if (const int step = arrowStep(event))
        stepBy(step);
    else
        event.Skip();
}

void SpinBoxBase::DoSetToolTip(wxToolTip* tip)
{
    Panel::DoSetToolTip(tip);
    setToolTipText(textEdit_, tip);
}

// ---- integer spin box

SpinBox::SpinBox(wxWindow* parent, int minimum, int maximum, int value, long style)
    : SpinBoxBase(parent, style & borderBits)
    , value_(value)
    , minimum_(minimum)
    , maximum_(maximum)
{
    edit_ = new IntEdit(this, value, 10, (style & editStyleBits) | borderlessWantsChars);
    attach(edit_);
}

void SpinBox::setValue(int value)
{
    if (value > maximum_)
        value = maximum_;
    else if (value < minimum_)
        value = minimum_;
    if (value == value_)
        return;
    value_ = value;
    edit_->TextEdit::setValue(streamText(value));
    valueChanged.emit(value);
}

void SpinBox::stepBy(int step)
{
    GuardedPtr<SpinBox> self(this);
    setValue(value_ + step);
    if (self)
        stepped.emit(step);
}

void SpinBox::setBuddyValue(double x)
{
    GuardedPtr<SpinBox> self(this);
    setValue(static_cast<int>(x));
    if (!self)
        return;
    Update();
    valueChanged.emit(value_);
}

void SpinBox::commitText()
{
    bool ok = false;
    const int v = edit_->getValue().toInt(&ok, -1);
    if (ok)
        setValue(v);
    else
        edit_->TextEdit::setValue(streamText(value_));
}

void SpinBox::emitEntered()
{
    valueEntered.emit(value_);
}

// ---- double spin box

SpinBoxDouble::SpinBoxDouble(wxWindow* parent, double minimum, double maximum, double value, double step)
    : SpinBoxBase(parent, wxBORDER_THEME)
    , value_(value)
    , minimum_(minimum)
    , maximum_(maximum)
    , step_(step)
{
    edit_ = new DoubleEdit(this, value, borderlessWantsChars | wxTE_RIGHT);
    attach(edit_);
}

void SpinBoxDouble::setValue(double value)
{
    if (value > maximum_)
        value = maximum_;
    else if (value < minimum_)
        value = minimum_;
    if (value == value_)
        return;
    value_ = value;
    edit_->setValue(value);
    valueChanged.emit(value);
}

void SpinBoxDouble::stepBy(int step)
{
    GuardedPtr<SpinBoxDouble> self(this);
    setValue(value_ + step * step_);
    if (self)
        stepped.emit(step);
}

void SpinBoxDouble::setBuddyValue(double x)
{
    GuardedPtr<SpinBoxDouble> self(this);
    setValue(x);
    if (!self)
        return;
    Update();
    valueChanged.emit(value_);
}

void SpinBoxDouble::commitText()
{
    bool ok = false;
    const double v = edit_->getValue().toDouble(&ok);
    if (ok)
        setValue(v);
    else
        edit_->setValue(value_);
}

void SpinBoxDouble::emitEntered()
{
    valueEntered.emit(value_);
}

// ---- generic spin box

SpinBoxGeneric::SpinBoxGeneric(wxWindow* parent, std::unique_ptr<SpinBoxDelegate>& delegate)
    : SpinBoxBase(parent, wxBORDER_THEME)
    , delegate_(std::move(delegate))
{
    edit_ = new TextEdit(this, delegate_->text(), borderlessWantsChars);
    attach(edit_);
}

SpinBoxGeneric::~SpinBoxGeneric() = default;

void SpinBoxGeneric::setValue(const Variant& value)
{
    if (!delegate_->setValue(value))
        return;
    refreshText();
    valueChanged.emit(delegate_->value());
}

void SpinBoxGeneric::stepBy(int step)
{
    GuardedPtr<SpinBoxGeneric> self(this);
    if (!delegate_->step(step) || !self)
        return;
    refreshText();
    valueChanged.emit(delegate_->value());
}

bool SpinBoxGeneric::applyText()
{
    const bool taken = delegate_->setText(edit_->getValue());
    if (taken)
        valueChanged.emit(delegate_->value());
    return taken;
}

void SpinBoxGeneric::refreshText()
{
    edit_->setValue(delegate_->text());
}

void SpinBoxGeneric::commitText()
{
    GuardedPtr<SpinBoxGeneric> self(this);
    if (!applyText() && self)
        refreshText();
}

void SpinBoxGeneric::emitEntered()
{
    valueEntered.emit(delegate_->value());
}

} // namespace vork::gui::wx
