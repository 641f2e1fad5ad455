/*
 * Joins expression, source and line into one message, a null string counting as empty, and shows
 * it in an error box.
 */
#include "zorov/core/check.h"

#include "platform/ui/ui.h"

#include <string>

void sig_db_assert_failed(const char* expression, const char* source, int line)
{
    const std::string text = std::string("Assertion failed: ") + (expression ? expression : "")
        + "\nFile: " + (source ? source : "") + "\nLine: " + std::to_string(line);
    platform::ui::messageBox(text, {}, platform::ui::MB_OK | platform::ui::MB_ICONERROR);
}
