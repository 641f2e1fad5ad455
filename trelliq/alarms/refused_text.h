// The box for a text a field refuses, and the wiring that makes a number field say it.
#pragma once

namespace vork {
class String;
namespace gui::wx {
class TextEdit;
}
}

namespace alarms {

/// Shows vork::refusedValueText in an error box.
void reportRefusedText(const vork::String& text, const vork::String& field);

/// Lets `edit` take any typed text and, when its validator refuses the text at the end of the edit,
/// says so in a box after the edit has shown its last committed text again. Only a typed text ended
/// by the user is said; a value the program sets that the field refuses is dropped without a word.
/// The edit keeps the wrapped validator; call once, after the edit has its own validator.
void sayRefusedText(vork::gui::wx::TextEdit& edit, const vork::String& field);

} // namespace alarms
