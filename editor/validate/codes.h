// The string-table texts of the validation codes: the title and explanation ids of each code that has
// texts of its own.
#pragma once

#include <cstdint>

namespace editor {

struct ValidationCodeTexts
{
    std::int32_t code;
    unsigned titleId;
    unsigned textId;
};

/// The ids of a code's title and explanation; null for a code without texts of its own (the codes of
/// the manufacturer-specific rules, 31, 106 and 229, take theirs from the parameters).
const ValidationCodeTexts* FindValidationCodeTexts(std::int32_t code);

/// The upper bound that the explanation of codes 146 to 150 names (the lower bound is 0); -1 for
/// other codes.
long long ValidationCodeUpperBound(std::int32_t code);

} // namespace editor
