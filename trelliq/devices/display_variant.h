// DisplayVariant: a display version text of the form <number><letter><number>, such as "1X200".
#pragma once

#include <string>

struct DisplayVariant
{
    std::string text;
    int first = 0;
    int second = 0;
    char separator = 0;

    /// Skips to the first digit, then reads digits, one separator character and digits. Anything
    /// after them or a missing part gives false, both numbers -1 and an empty text; on success the
    /// record keeps the text.
    bool parse(const std::string& value);
    bool isValid() const { return first >= 0 && second >= 0; }

    /// Invalid versions order before valid ones (two invalid ones by text); then by first number,
    /// second number and separator.
    static bool less(const DisplayVariant& a, const DisplayVariant& b);
    /// The record of an unreadable version: numbers -1, no text, no separator.
    static DisplayVariant invalid();

    friend bool operator==(const DisplayVariant&, const DisplayVariant&) = default;
};
