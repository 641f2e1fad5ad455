// The validator of the tag editors' text fields.
#pragma once

#include "vork/widgets/validators.h"

/// Intermediate while the text is blank, Acceptable for a valid tag name, Invalid otherwise.
class TagNameValidator final : public vork::gui::wx::Validator
{
public:
    State validate(vork::String& text, int& position) const override;
    /// Nothing to correct.
    void fixup(vork::String& text) const override;
};
