#include "editor/exports/exact_number.h"

#include <charconv>

namespace editor {

std::string ExactNumberText(double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end.ptr);
}

} // namespace editor
