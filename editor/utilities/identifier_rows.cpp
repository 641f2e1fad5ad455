#include "editor/utilities/identifier_rows.h"

#include "editor/shell/settings.h"

#include <cstdio>

namespace editor {

std::string FormatIdentifierNumber(unsigned long value)
{
    char text[24];
    std::snprintf(text, sizeof text, GetNumberFormat() == 2 ? "0x%lX" : "%lu", value);
    return text;
}

} // namespace editor
