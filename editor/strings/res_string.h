// VResString: a text of the editor's string table, fetched by number, with its numbered placeholders
// "<VarArg1>", "<VarArg2>" ... filled one after the other by the Arg calls.
#pragma once

#include "editor/strings/placeholder_text.h"

#include <iosfwd>
#include <string>

namespace editor {

class VResString
{
public:
    /// Loads the text with that number; the empty text when the table has none. Without any string
    /// table the editor's assertion "hResourceModule" is raised (it throws VSgbAssertException).
    /// exactSize is accepted for callers that ask for an exactly sized copy; the text is the same.
    explicit VResString(unsigned id, bool exactSize = false);
    /// Loads the text and fills <VarArg1> with the value.
    VResString(unsigned id, const char* first);
    VResString(unsigned id, const std::string& first);
    VResString(unsigned id, int first);
    VResString(unsigned id, unsigned int first);
    VResString(unsigned id, unsigned long first);
    VResString(unsigned id, double first);

    /// Loads a text anew; the placeholder count starts again at 0.
    void Load(unsigned id, bool exactSize = false);

    /// Fill the next placeholder (<VarArg1> first) with a text. When the text has no such placeholder
    /// the assertion "patternPos" is raised; the text stays as it was and the count stays raised.
    VResString& Arg(const std::string& text);
    VResString& ArgText(const char* text);
    /// Signed decimal.
    VResString& ArgInt(int value);
    /// Unsigned decimal.
    VResString& ArgUInt(unsigned int value);
    VResString& ArgUInt(unsigned long value);
    /// Six decimals, as "%f" writes them (0.5 gives 0.500000).
    VResString& ArgDouble(double value);

    const char* c_str() const { return mText.Text().c_str(); }
    const std::string& str() const { return mText.Text(); }
    operator const char*() const { return c_str(); }
    /// Placeholders asked for since the text was loaded.
    unsigned ArgCount() const { return mArgCount; }

private:
    PlaceholderText mText;
    unsigned mArgCount = 0;
};

std::ostream& operator<<(std::ostream& stream, const VResString& text);

} // namespace editor
