/*
 * Judges typed text as a tag name, taking blank text as unfinished instead of wrong, and never
 * alters it.
 */
#include "trelliq/setup/tag_name_validator.h"

#include "trelliq/setup/tag_list.h"

TagNameValidator::State TagNameValidator::validate(vork::String& text, int&) const
{
    vork::String trimmed = text;
    trimmed.Trim(true).Trim(false);
    if (trimmed.empty())
        return Intermediate;
    return isValidTagName(text) ? Acceptable : Invalid;
}

void TagNameValidator::fixup(vork::String&) const { }
