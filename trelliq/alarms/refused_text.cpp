// A validator that lets every keystroke in and tells about a text its wrapped validator refuses.
#include "trelliq/alarms/refused_text.h"

#include <wx/app.h>
#include <wx/toplevel.h>

#include "vork/base/string.h"
#include "vork/base/format.h"
#include "vork/base/refused_value.h"
#include "vork/widgets/text_edit.h"
#include "vork/widgets/validators.h"

namespace alarms {

using vork::gui::wx::TextEdit;
using vork::gui::wx::Validator;

namespace {

// What a number field takes, said beside its refusal ("a whole number from 0 to 59"); empty for a
// validator that names no range.
vork::String takenRange(const Validator& validator)
{
    if (const auto* whole = dynamic_cast<const vork::gui::wx::UIntValidator*>(&validator); whole && whole->base() == 10)
        return vork::FormatArgs(vork::translate("a whole number from %0 to %1"))
            .arg(vork::String::number(whole->minimum))
            .arg(vork::String::number(whole->maximum))
            .str();
    if (const auto* whole = dynamic_cast<const vork::gui::wx::IntValidator*>(&validator))
        return vork::FormatArgs(vork::translate("a whole number from %0 to %1"))
            .arg(vork::String::number(whole->minimum))
            .arg(vork::String::number(whole->maximum))
            .str();
    if (const auto* real = dynamic_cast<const vork::gui::wx::DoubleValidator*>(&validator); real && real->rangeEnabled)
        return vork::FormatArgs(vork::translate("a number from %0 to %1"))
            .arg(vork::String::number(real->minimum))
            .arg(vork::String::number(real->maximum))
            .str();
    return vork::String();
}

class TellingValidator : public Validator
{
public:
    TellingValidator(TextEdit& edit, vork::RCPtr<Validator> inner, const vork::String& field)
        : edit_(&edit)
        , inner_(std::move(inner))
        , field_(field)
    {
        if (const vork::String range = takenRange(*inner_); !range.empty())
            field_ += vork::String(", ") + range;
    }

    State validate(vork::String& text, int& position) const override
    {
        const State state = inner_->validate(text, position);
        // a text being typed may pass through forms the field refuses: judged when the edit ends
        return state == Invalid ? Intermediate : state;
    }

    void fixup(vork::String& text) const override
    {
        const vork::String typed = text;
        inner_->fixup(text);
        int position = 0;
        if (inner_->validate(text, position) == Acceptable)
            return;
        // only a text the user typed, ended now, is said: a value the program sets arrives here
        // before it is in the field, and the field then keeps its text without a word
        if (!typing_ || typed != edit_->getValue() || typed != typed_)
            return;
        typing_ = false;
        // the edit goes back to its committed text first; a box shown inside its focus handling
        // would leave the toolkit's focus tracking behind
        // (through the application: a cell's editor is gone by then)
        vork::String field = field_;
        vork::noteRefusedValue();
        if (wxTheApp)
            wxTheApp->CallAfter([typed, field] { reportRefusedText(typed, field); });
    }

    /// The text as the user last typed it.
    void typed(const vork::String& text)
    {
        typed_ = text;
        typing_ = true;
    }

private:
    TextEdit* edit_;
    vork::RCPtr<Validator> inner_;
    vork::String field_;
    mutable vork::String typed_;
    mutable bool typing_ = false;
};

} // namespace

void reportRefusedText(const vork::String& text, const vork::String& field)
{
    // over the window the field is in; the box hands the keyboard back to it once answered
    wxWindow* focused = wxWindow::FindFocus();
    vork::sayRefusedValue(text, field, focused ? wxGetTopLevelParent(focused) : nullptr);
}

void sayRefusedText(TextEdit& edit, const vork::String& field)
{
    vork::RCPtr<Validator> inner = edit.validator();
    if (!inner)
        return;
    edit.setValidator(vork::RCPtr<Validator>(new TellingValidator(edit, inner, field)));
    TextEdit* watched = &edit;
    edit.textEdited.connect(&edit, [watched](const vork::String& text) {
        if (auto* telling = dynamic_cast<TellingValidator*>(watched->validator().get()))
            telling->typed(text);
    });
}

} // namespace alarms
